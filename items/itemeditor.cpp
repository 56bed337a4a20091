/*
 * Edits one row of the items table in a tabbed dialog. Simple columns travel through a binder that
 * ties controls to an open record, while dates, the test result, prices, VAT codes and the
 * supplier address are put into their controls by loadItem and read back by saveItem. loadItem
 * must succeed before the dialog is shown, because the handlers work on the record it opens. The
 * Save and label buttons all go through saveItem, which checks the input, then writes the row, its
 * status history and its drops' totals in one transaction. Closing the dialog detaches the binder
 * and discards the record.
 */
#include "items/itemeditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "attachments/attachmentsmanager.h"
#include "contacts/addresspickerframe.h"
#include "core/audittext.h"
#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "invoices/pricebox.h"
#include "invoices/vatcodeframes.h"
#include "invoices/vathelpers.h"
#include "items/appenditemname.h"
#include "items/batches.h"
#include "items/itemhistory.h"
#include "items/itemstatus.h"
#include "items/itemstatuspicker.h"
#include "items/itemtypepicker.h"
#include "operators/operator.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "printing/labelprint.h"
#include "printing/soldlabels.h"
#include "ui/controls.h"
#include "ui/entrydialogs.h"
#include "ui/recordbinder.h"
#include "ui/sections.h"
#include "ui/themes.h"
#include "ui/topbar.h"
#include "ui/validate.h"
#include "values/currency.h"
#include "values/datetime.h"

namespace {

// Stands for "no date" in this dialog: it is the lowest date the pickers accept, what unreadable
// stored dates become, what the Clear buttons set and what saveItem writes back for an empty test
// date.
const QDate kNullDate(1980, 1, 1);

// A date picker whose null date 1980-01-01 shows "None".
QDateEdit* makeTestDatePicker(QWidget* parent, const char* name) {
  auto* picker = makeControl<QDateEdit>(parent, name);
  picker->setCalendarPopup(true);
  picker->setDisplayFormat("dd/MM/yyyy");
  picker->setMinimumDate(kNullDate);
  // Qt shows this text while the date equals the minimum, so "None" depends on the minimum staying
  // at kNullDate.
  picker->setSpecialValueText("None");
  picker->setDate(kNullDate);
  return picker;
}

// Sets no special text, so the null date appears here as 01/01/1980 00:00:00.
QDateTimeEdit* makeDateTimePicker(QWidget* parent, const char* name) {
  auto* picker = makeControl<QDateTimeEdit>(parent, name);
  picker->setCalendarPopup(true);
  picker->setDisplayFormat("dd/MM/yyyy HH:mm:ss");
  picker->setMinimumDate(kNullDate);
  return picker;
}

// Stored date-times read "yyyy-mm-dd hh:nn:ss" (or the date alone); anything else is the
// null date.
QDateTime storedDateTime(const db::Value& v) {
  // Taking 19 characters drops a fraction of a second: "2024-03-05 14:30:00.250" is read as
  // 14:30:00. "2024-03-05" fails the first pattern and becomes midnight through the second.
  // Anything before 1980 is raised to the null date, since the pickers cannot hold it.
  const QString text = toQ(v.toText());
  QDateTime dt = QDateTime::fromString(text.left(19), "yyyy-MM-dd HH:mm:ss");
  if (!dt.isValid()) dt = QDateTime(QDate::fromString(text.left(10), "yyyy-MM-dd"), QTime(0, 0));
  if (!dt.isValid() || dt.date() < kNullDate) dt = QDateTime(kNullDate, QTime(0, 0));
  return dt;
}

Currency storedCurrency(const db::Value& v) { return Currency::fromDouble(v.toReal()); }

// Counts Unicode code points rather than UTF-16 units, so a character outside the basic plane
// counts as one where QString::size() gives two. The counter under the name and the check in
// saveItem both use it and therefore agree.
int characterCount(const QString& text) { return static_cast<int>(text.toUcs4().size()); }

QLabel* makeCaption(QWidget* parent, const char* text) { return new QLabel(text, parent); }

}  // namespace

// The pages must exist before the build methods fill them, and the status panels before the grid
// further down places them. The item itself comes later, through loadItem.
TForm_EditItem::TForm_EditItem(QWidget* owner) : ItemEditorDialog(owner) {
  setObjectName("TForm_EditItem");
  setWindowTitle("Form_EditItem");
  // Made before the build methods run, because they bind their controls to it.
  binder_ = new RecordBinder(this);

  Frame_TopBar1 = makeControl<TFrame_TopBar>(this, "Frame_TopBar1");
  Frame_TopBar1->setColours(kTopBarHostColour, Qt::white);
  PageControl1 = makeControl<QTabWidget>(this, "PageControl1");
  TabSheet_Basic = makeControl<QWidget>(PageControl1, "TabSheet_Basic");
  TabSheet_Specifics = makeControl<QWidget>(PageControl1, "TabSheet_Specifics");
  TabSheet_Supplier = makeControl<QWidget>(PageControl1, "TabSheet_Supplier");
  TabSheet_Drops = makeControl<QWidget>(PageControl1, "TabSheet_Drops");
  TabSheet_Invoices = makeControl<QWidget>(PageControl1, "TabSheet_Invoices");
  PageControl1->addTab(TabSheet_Basic, "Basic Information");
  PageControl1->addTab(TabSheet_Specifics, "Specifics and Testing");
  PageControl1->addTab(TabSheet_Supplier, "Supplier/Gift Aid");
  PageControl1->addTab(TabSheet_Drops, "Drops");
  PageControl1->addTab(TabSheet_Invoices, "Invoices");
  buildBasicTab();
  buildSpecificsTab();
  buildSupplierTab();

  buildDropsTab();
  buildInvoicesTab();
  buildStatusPanels();

  Button_PrintLabel = makeControl<QPushButton>(this, "Button_PrintLabel", "Print Item Label");
  Button_PrintElectricalTestLabel =
      makeControl<QPushButton>(this, "Button_PrintElectricalTestLabel", "Print Electrical Test Label");
  Button_Attachments = makeControl<QPushButton>(this, "Button_Attachments", "File Attachments");
  Button_PrintSoldLabel = makeControl<QPushButton>(this, "Button_PrintSoldLabel", "Print Sold Label");
  Button_Save = makeControl<QPushButton>(this, "Button_Save", "Save");
  // Enter in a text field saves. The other buttons in this row give up autoDefault, as Qt would
  // otherwise let a focused one take over the Enter key.
  Button_Save->setDefault(true);
  Button_Cancel = makeControl<QPushButton>(this, "Button_Cancel", "Cancel");
  Button_Cancel->setAutoDefault(false);
  for (QPushButton* b : {Button_PrintLabel, Button_PrintElectricalTestLabel, Button_Attachments, Button_PrintSoldLabel})
    b->setAutoDefault(false);
  StatusBar1 = makeControl<QStatusBar>(this, "StatusBar1");
  StatusBar1->setSizeGripEnabled(false);

  // The extended delivery panel stands below the delivery panel.
  auto* panels = new QGridLayout;
  panels->setVerticalSpacing(1);
  panels->addWidget(Panel_CollectionStatus, 0, 0);
  panels->addWidget(Panel_DeliveryStatus, 0, 1);
  panels->addWidget(Panel_DeliveryStatusExtended, 1, 1);
  panels->setColumnStretch(0, 1);
  panels->setColumnStretch(1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Button_PrintLabel);
  buttons->addWidget(Button_PrintElectricalTestLabel);
  buttons->addWidget(Button_Attachments);
  buttons->addWidget(Button_PrintSoldLabel);
  buttons->addStretch();
  buttons->addWidget(Button_Save);
  buttons->addWidget(Button_Cancel);
  auto* body = new QVBoxLayout;
  body->setContentsMargins(8, 4, 8, 4);
  body->addWidget(PageControl1, 1);
  body->addLayout(panels);
  body->addLayout(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(Frame_TopBar1);
  layout->addLayout(body, 1);
  layout->addWidget(StatusBar1);
  setFixedSize(820, 640);

  connect(Button_Save, &QPushButton::clicked, this, &TForm_EditItem::Button_SaveClick);
  connect(Button_Cancel, &QPushButton::clicked, this, &TForm_EditItem::Button_CancelClick);
  connect(Button_PrintLabel, &QPushButton::clicked, this, &TForm_EditItem::Button_PrintLabelClick);
  connect(Button_PrintElectricalTestLabel, &QPushButton::clicked, this,
          &TForm_EditItem::Button_PrintElectricalTestLabelClick);
  connect(Button_PrintSoldLabel, &QPushButton::clicked, this, &TForm_EditItem::Button_PrintSoldLabelClick);
  connect(Button_Attachments, &QPushButton::clicked, this, &TForm_EditItem::Button_AttachmentsClick);

  // Two fields have consequences beyond their own control: a new status must be vetted at once,
  // and a new Gift Aid status decides whether the supplier address may be changed.
  binder_->onEdited = [this](const std::string& field) {
    if (field == "fkItemStatusId") vetStatus();
    else if (field == "fkGiftAidStatusId") refreshGiftAidRights();
  };
}

// Defined here because destroying the owned record needs its complete type.
TForm_EditItem::~TForm_EditItem() = default;

void TForm_EditItem::buildBasicTab() {
  QWidget* t = TabSheet_Basic;
  DBMemo_Notes = makeControl<QPlainTextEdit>(t, "DBMemo_Notes");
  DBMemo_Notes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Edit_ItemTypeName = makeControl<QLineEdit>(t, "Edit_ItemTypeName");
  Edit_ItemTypeName->setReadOnly(true);
  // Reached by mouse, for selecting and copying the text, but skipped by the Tab key. The type
  // changes through the button beside it.
  Edit_ItemTypeName->setFocusPolicy(Qt::ClickFocus);
  Button_ChangeItemType = makeControl<QPushButton>(t, "Button_ChangeItemType", "Change");
  DBEdit_ItemName = makeControl<QLineEdit>(t, "DBEdit_ItemName");
  Label_ItemNameLength = makeControl<QLabel>(t, "Label_ItemNameLength");
  QFont bold = Label_ItemNameLength->font();
  bold.setBold(true);
  Label_ItemNameLength->setFont(bold);
  Panel_ItemNameTooLong = makeControl<QLabel>(t, "Panel_ItemNameTooLong", "Name is too long.");
  Panel_ItemNameTooLong->setFont(bold);
  Panel_ItemNameTooLong->setAlignment(Qt::AlignCenter);
  Panel_ItemNameTooLong->setStyleSheet("background-color: red; color: white;");
  Panel_ItemNameTooLong->hide();
  Button_AppendItemName = makeControl<QPushButton>(t, "Button_AppendItemName", "Append Name");
  DBEdit_ItemWeight = makeControl<QLineEdit>(t, "DBEdit_ItemWeight");
  DBLookupComboBox_Location = makeControl<QComboBox>(t, "DBLookupComboBox_Location");
  DBLookupComboBox_ItemStatus = makeControl<QComboBox>(t, "DBLookupComboBox_ItemStatus");
  DBLookupComboBox_ItemStatus->setMaxVisibleItems(10);
  Button_SelectStatus = makeControl<QPushButton>(t, "Button_SelectStatus", "...");
  Button_SelectStatus->setToolTip("Pick a new item status.");
  Button_ViewItemHistory = makeControl<QPushButton>(t, "Button_ViewItemHistory", "Status History");
  Frame_VatCode_ItemPrice = makeControl<TFrame_VatCode>(t, "Frame_VatCode_ItemPrice");
  Frame_PriceBox_ItemPrice = makeControl<TFrame_PriceBox>(t, "Frame_PriceBox_ItemPrice");
  Frame_PriceBox_ItemPrice2 = makeControl<TFrame_PriceBox>(t, "Frame_PriceBox_ItemPrice2");

  // The last widget of each grid row advances row, so a control added to a row must go before the
  // one with row++.
  auto* grid = new QGridLayout(t);
  int row = 0;
  grid->addWidget(makeCaption(t, "Item Type"), row, 0);
  grid->addWidget(Edit_ItemTypeName, row, 1, 1, 2);
  grid->addWidget(Button_ChangeItemType, row++, 3);
  grid->addWidget(makeCaption(t, "Item Name"), row, 0);
  grid->addWidget(DBEdit_ItemName, row, 1, 1, 2);
  grid->addWidget(Button_AppendItemName, row++, 3);
  grid->addWidget(Label_ItemNameLength, row, 1);
  grid->addWidget(Panel_ItemNameTooLong, row++, 2);
  grid->addWidget(makeCaption(t, "Weight"), row, 0);
  grid->addWidget(DBEdit_ItemWeight, row++, 1);
  grid->addWidget(makeCaption(t, "Location"), row, 0);
  grid->addWidget(DBLookupComboBox_Location, row, 1);
  grid->addWidget(makeCaption(t, "(or destination location for uncollected items)"), row++, 2, 1, 2);
  grid->addWidget(makeCaption(t, "Item Status"), row, 0);
  grid->addWidget(DBLookupComboBox_ItemStatus, row, 1);
  grid->addWidget(Button_SelectStatus, row, 2, Qt::AlignLeft);
  grid->addWidget(Button_ViewItemHistory, row++, 3);
  grid->addWidget(makeCaption(t, "Notes"), row, 0, Qt::AlignTop);
  grid->addWidget(DBMemo_Notes, row++, 1, 1, 3);
  grid->addWidget(Frame_VatCode_ItemPrice, row++, 0, 1, 4);
  auto* prices = new QHBoxLayout;
  prices->addWidget(Frame_PriceBox_ItemPrice);
  prices->addWidget(Frame_PriceBox_ItemPrice2);
  grid->addLayout(prices, row++, 0, 1, 4);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(2, 1);

  // A validator lets unfinished text stand in the field, so saveItem still asks the binder for an
  // invalid control before writing.
  DBEdit_ItemWeight->setValidator(new QDoubleValidator(0, 1e9, 4, DBEdit_ItemWeight));
  binder_->bindText(DBMemo_Notes, "ItemNotes");
  binder_->bindText(DBEdit_ItemName, "ItemName");
  binder_->bindText(DBEdit_ItemWeight, "ItemWeight", RecordBinder::Kind::Number);
  binder_->bindList(DBLookupComboBox_Location, "fkLocationId");
  binder_->bindList(DBLookupComboBox_ItemStatus, "fkItemStatusId");

  // textChanged also fires when the program sets the text, so names from the type picker and the
  // Append Name dialog update the counter just as typing does.
  connect(DBEdit_ItemName, &QLineEdit::textChanged, this, &TForm_EditItem::DBEdit_ItemNameChange);
  connect(Button_ChangeItemType, &QPushButton::clicked, this, &TForm_EditItem::Button_ChangeItemTypeClick);
  connect(Button_AppendItemName, &QPushButton::clicked, this, &TForm_EditItem::Button_AppendItemNameClick);
  connect(Button_SelectStatus, &QPushButton::clicked, this, &TForm_EditItem::Button_SelectStatusClick);
  connect(Button_ViewItemHistory, &QPushButton::clicked, this, &TForm_EditItem::Button_ViewItemHistoryClick);
  // Connected after the frame's own change: the frame's id is then the new one.
  connect(Frame_VatCode_ItemPrice->Button1, &QPushButton::clicked, this, [this] {
    // Both item prices share the column fkItemPriceVatCodeId, so the new code must reach both
    // boxes.
    Frame_PriceBox_ItemPrice->setVatCodeId(Frame_VatCode_ItemPrice->getVatCodeId());
    Frame_PriceBox_ItemPrice2->setVatCodeId(Frame_VatCode_ItemPrice->getVatCodeId());
  });
}

// Binds the plain columns of both groups; the four date pickers, the batch number and the result
// tabs stay unbound. Another unbound control here would need a line in loadItem to fill it and one
// in saveItem to store it.
void TForm_EditItem::buildSpecificsTab() {
  QWidget* t = TabSheet_Specifics;
  auto* specifics = new QGroupBox("Item Specifics", t);
  DBEdit_PartsCount = makeControl<QLineEdit>(specifics, "DBEdit_PartsCount");
  // Zero and negative numbers can be typed; saveItem turns anything below 1 into 1.
  DBEdit_PartsCount->setValidator(new QIntValidator(-999999, 999999, DBEdit_PartsCount));
  DBEdit_ModelNumber = makeControl<QLineEdit>(specifics, "DBEdit_ModelNumber");
  DBEdit_SerialNumber = makeControl<QLineEdit>(specifics, "DBEdit_SerialNumber");
  DateTimePicker_DateAdded = makeDateTimePicker(specifics, "DateTimePicker_DateAdded");
  DateTimePicker_DateDiscarded = makeDateTimePicker(specifics, "DateTimePicker_DateDiscarded");
  Label_DateDiscarded = makeControl<QLabel>(specifics, "Label_DateDiscarded", "Date Discarded");
  DBCheckBox_NumberMarked =
      makeControl<QCheckBox>(specifics, "DBCheckBox_NumberMarked", "Number Marked (this item has a label attached)");
  Edit_BatchNumber = makeControl<QLineEdit>(specifics, "Edit_BatchNumber");
  // For display alone: the Change and Remove buttons write fkBatchId to the record, and
  // refreshBatch then redraws this text.
  Edit_BatchNumber->setEnabled(false);
  Button_ChangeBatchNumber = makeControl<QPushButton>(specifics, "Button_ChangeBatchNumber", "Change");
  Button_RemoveFromBatch = makeControl<QPushButton>(specifics, "Button_RemoveFromBatch", "Remove");
  DBEdit_TransferPrice = makeControl<QLineEdit>(specifics, "DBEdit_TransferPrice");
  DBEdit_TransferPrice->installEventFilter(this);
  DBEdit_TransferCode = makeControl<QLineEdit>(specifics, "DBEdit_TransferCode");
  DBEdit_QualityChecked = makeControl<QLineEdit>(specifics, "DBEdit_QualityChecked");

  auto* form = new QFormLayout(specifics);
  form->addRow("Parts Count", DBEdit_PartsCount);
  form->addRow("Model Number", DBEdit_ModelNumber);
  form->addRow("Serial Number", DBEdit_SerialNumber);
  form->addRow("Date Added", DateTimePicker_DateAdded);
  form->addRow(Label_DateDiscarded, DateTimePicker_DateDiscarded);
  form->addRow(DBCheckBox_NumberMarked);
  auto* batch = new QHBoxLayout;
  batch->addWidget(Edit_BatchNumber, 1);
  batch->addWidget(Button_ChangeBatchNumber);
  batch->addWidget(Button_RemoveFromBatch);
  form->addRow("Batch Number", batch);
  form->addRow("Transfer Price", DBEdit_TransferPrice);
  form->addRow("Transfer Code", DBEdit_TransferCode);
  form->addRow("Quality Checked", DBEdit_QualityChecked);

  auto* test = new QGroupBox("Eletrical Test and Repair", t);
  DBEdit_PATNumber = makeControl<QLineEdit>(test, "DBEdit_PATNumber");
  JvDateTimePicker_ElecTestDate = makeTestDatePicker(test, "JvDateTimePicker_ElecTestDate");
  Button_ClearValidFromDate = makeControl<QPushButton>(test, "Button_ClearValidFromDate", "Clear");
  JvPageControl_ElectricalTestResult = makeControl<QTabWidget>(test, "JvPageControl_ElectricalTestResult");
  // The result tabs are drawn as buttons: raised, and pressed in while chosen.
  JvPageControl_ElectricalTestResult->tabBar()->setDrawBase(false);
  JvPageControl_ElectricalTestResult->setStyleSheet(
      "QTabWidget::pane { border: none; }"
      "QTabBar::tab { border: 2px outset palette(mid); border-radius: 3px; padding: 4px 12px; margin: 2px; "
      "background: palette(button); }"
      "QTabBar::tab:selected { border-style: inset; background: palette(midlight); font-weight: bold; }");
  TabSheet_ElecUntested = makeControl<QWidget>(JvPageControl_ElectricalTestResult, "TabSheet_ElecUntested");
  TabSheet_ElecPassed = makeControl<QWidget>(JvPageControl_ElectricalTestResult, "TabSheet_ElecPassed");
  TabSheet_ElecFailed = makeControl<QWidget>(JvPageControl_ElectricalTestResult, "TabSheet_ElecFailed");
  // The order of these tabs carries meaning: indexes 0, 1 and 2 are stored as ElecTestResult 1, 2
  // and 3. Adding or moving a tab means changing the mapping in both loadItem and saveItem.
  JvPageControl_ElectricalTestResult->addTab(TabSheet_ElecUntested, "No Test Recorded");
  JvPageControl_ElectricalTestResult->addTab(TabSheet_ElecPassed, "Pass");
  JvPageControl_ElectricalTestResult->addTab(TabSheet_ElecFailed, "Fail");
  auto* passed = new QLabel("PASSED DO NOT USE AFTER", TabSheet_ElecPassed);
  passed->setObjectName("Panel_Passed");
  passed->setAlignment(Qt::AlignCenter);
  passed->setStyleSheet("background-color: green; color: white; font-weight: bold;");
  JvDateTimePicker_ElecRetestDate = makeTestDatePicker(TabSheet_ElecPassed, "JvDateTimePicker_ElecRetestDate");
  Button_ClearRetestDate = makeControl<QPushButton>(TabSheet_ElecPassed, "Button_ClearRetestDate", "Clear");
  Button_AutoRetestDate = makeControl<QPushButton>(TabSheet_ElecPassed, "Button_AutoRetestDate", "Auto");
  auto* passLayout = new QGridLayout(TabSheet_ElecPassed);
  passLayout->addWidget(passed, 0, 0, 1, 3);
  passLayout->addWidget(JvDateTimePicker_ElecRetestDate, 1, 0);
  passLayout->addWidget(Button_ClearRetestDate, 1, 1);
  passLayout->addWidget(Button_AutoRetestDate, 1, 2);
  auto* failed = new QLabel("FAILED ELECTRICAL TEST", TabSheet_ElecFailed);
  failed->setObjectName("Panel_Failed");
  failed->setAlignment(Qt::AlignCenter);
  failed->setStyleSheet("background-color: red; color: white; font-weight: bold;");
  (new QVBoxLayout(TabSheet_ElecFailed))->addWidget(failed);
  new QVBoxLayout(TabSheet_ElecUntested);
  DBEdit_ElecTestedBy = makeControl<QLineEdit>(test, "DBEdit_ElecTestedBy");

  auto* testForm = new QFormLayout(test);
  testForm->addRow("External PAT No", DBEdit_PATNumber);
  auto* date = new QHBoxLayout;
  date->addWidget(JvDateTimePicker_ElecTestDate, 1);
  date->addWidget(Button_ClearValidFromDate);
  testForm->addRow("Test Date", date);
  testForm->addRow("Test Result", JvPageControl_ElectricalTestResult);
  testForm->addRow("Tested By", DBEdit_ElecTestedBy);

  auto* layout = new QHBoxLayout(t);
  layout->addWidget(specifics, 1);
  layout->addWidget(test, 1);

  binder_->bindText(DBEdit_PartsCount, "PartsCount", RecordBinder::Kind::Integer);
  binder_->bindText(DBEdit_ModelNumber, "ModelNumber");
  binder_->bindText(DBEdit_SerialNumber, "SerialNumber");
  binder_->bindCheck(DBCheckBox_NumberMarked, "NumberMarked");
  binder_->bindText(DBEdit_TransferPrice, "TransferPrice", RecordBinder::Kind::Number);
  binder_->bindText(DBEdit_TransferCode, "TransferCode");
  binder_->bindText(DBEdit_QualityChecked, "QualityChecked");
  binder_->bindText(DBEdit_PATNumber, "PATNumber");
  binder_->bindText(DBEdit_ElecTestedBy, "ElecTestedBy");

  connect(Button_ChangeBatchNumber, &QPushButton::clicked, this, &TForm_EditItem::Button_ChangeBatchNumberClick);
  connect(Button_RemoveFromBatch, &QPushButton::clicked, this, &TForm_EditItem::Button_RemoveFromBatchClick);
  connect(Button_AutoRetestDate, &QPushButton::clicked, this, &TForm_EditItem::Button_AutoRetestDateClick);
  connect(Button_ClearRetestDate, &QPushButton::clicked, this, &TForm_EditItem::Button_ClearRetestDateClick);
  connect(Button_ClearValidFromDate, &QPushButton::clicked, this, &TForm_EditItem::Button_ClearValidFromDateClick);
  connect(JvDateTimePicker_ElecTestDate, &QDateEdit::dateChanged, this, [this] {
    // Choosing a test date fills in the retest date. The flag keeps that from happening while
    // loadItem puts the stored dates into the pickers.
    if (!loading_) Button_AutoRetestDateClick();
  });
}

void TForm_EditItem::buildSupplierTab() {
  QWidget* t = TabSheet_Supplier;
  auto* giftAid = new QGroupBox("Gift Aid", t);
  DBLookupComboBox_GiftAidStatus = makeControl<QComboBox>(giftAid, "DBLookupComboBox_GiftAidStatus");
  auto* note =
      new QLabel("The Gift Aid status of items can only be changed directly by operators with supervisor access.", giftAid);
  note->setWordWrap(true);
  auto* g = new QFormLayout(giftAid);
  g->addRow("Item's Current Gift Aid Status", DBLookupComboBox_GiftAidStatus);
  g->addRow(note);
  // refreshGiftAidRights shows this notice for items under Gift Aid and hides it for the rest.
  Panel_GiftAidAddressInfo = makeControl<QLabel>(
      t, "Panel_GiftAidAddressInfo", "Only operators with supervisor access can change the donor of Gift Aid items.");
  Panel_GiftAidAddressInfo->setWordWrap(true);
  Frame_AddressPicker_SupplierAddress = makeControl<TFrame_AddressPicker>(t, "Frame_AddressPicker_SupplierAddress");
  Frame_PriceBox_CostPrice = makeControl<TFrame_PriceBox>(t, "Frame_PriceBox_CostPrice");
  Frame_VatCode_CostPrice = makeControl<TFrame_VatCode>(t, "Frame_VatCode_CostPrice");
  auto* layout = new QVBoxLayout(t);
  layout->addWidget(giftAid);
  layout->addWidget(Panel_GiftAidAddressInfo);
  layout->addWidget(Frame_AddressPicker_SupplierAddress, 1);
  layout->addWidget(Frame_VatCode_CostPrice);
  layout->addWidget(Frame_PriceBox_CostPrice);

  // An edit of this list reaches refreshGiftAidRights through onEdited, so the address lock
  // follows the status at once.
  binder_->bindList(DBLookupComboBox_GiftAidStatus, "fkGiftAidStatusId");
  // The cost price has its own VAT code, apart from the one the two item prices share.
  connect(Frame_VatCode_CostPrice->Button1, &QPushButton::clicked, this,
          [this] { Frame_PriceBox_CostPrice->setVatCodeId(Frame_VatCode_CostPrice->getVatCodeId()); });
}

// Shows one column of the query and keeps the other as the entry's data, where it identifies the
// row. A failed query leaves the list empty, since it is cleared first.
void TForm_EditItem::fillList(QComboBox* list, const std::string& sql, const char* key, const char* shown) {
  list->clear();
  DataSet ds;
  if (!DataModule_SQLServer->RunSelectQuery(ds, sql)) return;
  for (; !ds.eof(); ds.next())
    list->addItem(toQ(ds.fieldByName(shown).asString()), static_cast<qlonglong>(ds.fieldByName(key).asInteger()));
}

// Reads a column of the open record as it now stands, unsaved edits included. Without a record it
// gives -1, so a caller that needs a real value must check record_ first.
int TForm_EditItem::rowInteger(const char* field) const {
  return record_ ? static_cast<int>(record_->asLargeInt(field)) : -1;
}

// Returns true with the dialog ready to show, or false after an error message and done(Rejected).
// The order inside matters: server options first, then the lists, then the record, and the refresh
// methods last, as they read both the record and the options.
bool TForm_EditItem::loadItem(int itemId, bool isNewItem) {
  loading_ = true;
  clearDropsAndSales();
  // The refusals below leave by this path, which also lowers loading_; a flag left up would stop
  // the retest date from following the test date.
  auto refuse = [this] {
    loading_ = false;
    showMessageBox("Cannot Edit Item", "Invalid item", MsgIcon::Error);
    done(Rejected);
    return false;
  };
  if (itemId == -1) return refuse();

  // Comes before anything that depends on an option, such as dual pricing, the name limit or the
  // NoBatchId that refreshBatch compares with.
  loadServerOptions();
  Frame_PriceBox_ItemPrice2->setVisible(remoteOptions.UseDualPricing);
  itemId_ = itemId;
  newItem_ = isNewItem;

  // The lists are filled before the binder gets the record, so that the entry for a stored key
  // exists when a list is set to it.
  fillList(DBLookupComboBox_Location, "select * from ItemLocations where system=0 and disabled=0 order by LocationName",
           "LocationId", "LocationName");
  DBLookupComboBox_Location->setMaxVisibleItems(std::max(1, DBLookupComboBox_Location->count()));
  fillList(DBLookupComboBox_ItemStatus, "select * from ItemStatus order by SortOrder", "ItemStatusId",
           "ItemStatusName");
  const int statuses = DBLookupComboBox_ItemStatus->count();
  // Shows the whole list up to 24 entries: 12 statuses give 12 lines, 30 give 24, and an empty
  // list still gives 1.
  DBLookupComboBox_ItemStatus->setMaxVisibleItems(statuses > 23 ? 24 : std::max(1, statuses));
  fillList(DBLookupComboBox_GiftAidStatus, "select * from GiftAidStatus order by SortOrder", "GiftAidStatusId",
           "GiftAidStatusDescription");
  DBLookupComboBox_GiftAidStatus->setMaxVisibleItems(std::max(1, DBLookupComboBox_GiftAidStatus->count()));

  bool found = false;
  try {
    record_ = std::make_unique<RecordEditor>(mainDatabase().openSession(), "items", "ItemId");
    found = record_->open(itemId);
  } catch (const DatabaseError&) {
    // A database error while opening counts as a missing item, so both end in the same refusal.
    found = false;
  }
  if (!found) {
    record_.reset();
    binder_->setRecord(nullptr);
    return refuse();
  }
  // record_ owns the record and the binder gets a bare pointer to it, so the two must be changed
  // together.
  binder_->setRecord(record_.get());

  setWindowTitle(toQ("Editing Item " + record_->asString("ItemNumber")));
  DateTimePicker_DateAdded->setDateTime(storedDateTime(record_->value("DateAdded")));
  DateTimePicker_DateDiscarded->setDateTime(storedDateTime(record_->value("DateDiscarded")));
  Frame_AddressPicker_SupplierAddress->initialise(rowInteger("fkSupplierAddressId"), "Supplier Address");
  const int result = rowInteger("ElecTestResult");
  // Stored 2 opens the Pass tab, 3 the Fail tab, and any other value, 1 included, the untested
  // tab.
  JvPageControl_ElectricalTestResult->setCurrentIndex(result == 2 ? 1 : result == 3 ? 2 : 0);
  JvDateTimePicker_ElecTestDate->setDate(storedDateTime(record_->value("ElecTestDate")).date());
  JvDateTimePicker_ElecRetestDate->setDate(storedDateTime(record_->value("ElecRetestDate")).date());
  Frame_TopBar1->setCaption(fromQ(windowTitle()));
  PageControl1->setCurrentIndex(0);

  // Clears the results of an earlier use, so a caller that reads them after a cancel does not see
  // the previous item.
  saved_ = false;
  savedItemNumber_ = -1;
  savedItemId_ = -1;

  refreshItemTypeText();
  // Must follow the line that puts the stored date into the picker, because it replaces that date
  // when the status is not a discarded one.
  refreshDiscardedDate();
  refreshBatch();
  refreshGiftAidRights();
  // Called directly because textChanged stays silent when the new name equals the text already
  // there.
  DBEdit_ItemNameChange();
  // Below 1 means no limit. DBEdit_ItemNameChange returns early in that case and clears nothing,
  // so a counter or red colour left from a former limit is removed here.
  if (remoteOptions.MaxItemNameLength < 1) {
    Label_ItemNameLength->hide();
    Panel_ItemNameTooLong->hide();
    DBEdit_ItemName->setStyleSheet({});
  }
  // statusAtLoad_ keeps this value for saveItem, which compares it to decide on a history row.
  // lastAcceptedStatus_ moves on with each accepted change and is what a refused change falls back
  // to.
  statusAtLoad_ = lastAcceptedStatus_ = rowInteger("fkItemStatusId");
  showVatCodes();
  showPrices();

  const bool editNames = currentOperator.checkAllowEditItemNames(false);
  DBEdit_ItemName->setEnabled(editNames);
  // An operator who may edit names has no use for the button. One with just the append right sees
  // the name locked and the button shown; one with neither right gets a locked field and no
  // button.
  Button_AppendItemName->setVisible(!editNames && currentOperator.checkAllowAppendItemNames(false));

  StatusBar1->showMessage(toQ(makeAuditText(
      rowInteger("ItemAddedByOperatorId"), DateTime::fromQDateTime(storedDateTime(record_->value("ItemAddedDate"))),
      rowInteger("ItemEditedByOperatorId"), DateTime::fromQDateTime(storedDateTime(record_->value("ItemEditedDate"))))));
  refreshCollectionDeliveryPanels();
  loading_ = false;
  return true;
}

void TForm_EditItem::showVatCodes() {
  Frame_VatCode_ItemPrice->setVatCodeId(rowInteger("fkItemPriceVatCodeId"), true);
  Frame_VatCode_CostPrice->setVatCodeId(rowInteger("fkCostPriceVatCodeId"), true);
}

// Works from the record, so code that changes prices there, as changeItemType does, must call this
// for the boxes to show them. The two item prices take the same VAT code but each has its own
// calculation method.
void TForm_EditItem::showPrices() {
  Frame_PriceBox_ItemPrice->setCaption("Item Price");
  Frame_PriceBox_ItemPrice2->setCaption("Item Price 2");
  Frame_PriceBox_CostPrice->setCaption("Cost Price");
  const int itemVat = rowInteger("fkItemPriceVatCodeId");
  Frame_PriceBox_ItemPrice->setPrice(storedCurrency(record_->value("ItemPrice")), itemVat,
                                     rowInteger("ItemPriceVatCalcMethod"));
  Frame_PriceBox_ItemPrice2->setPrice(storedCurrency(record_->value("ItemPrice2")), itemVat,
                                      rowInteger("ItemPrice2VatCalcMethod"));
  Frame_PriceBox_CostPrice->setPrice(storedCurrency(record_->value("CostPrice")), rowInteger("fkCostPriceVatCodeId"),
                                     rowInteger("CostPriceVatCalcMethod"));
}

// Builds a text such as "Furniture - Armchair (A12)" from category, description and code. When the
// query fails or finds no row the text is cleared, so the field does not go on showing the former
// type.
void TForm_EditItem::refreshItemTypeText() {
  DataSet ds;
  if (!DataModule_SQLServer->RunSelectQuery(
          ds, "EXEC sp_itemEditor_selectItemTypeInfo @weightId=" + std::to_string(rowInteger("fkItemTypeId"))) ||
      ds.eof()) {
    Edit_ItemTypeName->clear();
    return;
  }
  Edit_ItemTypeName->setText(toQ(ds.fieldByName("CategoryName").asString() + " - " +
                                 ds.fieldByName("WeightDescription").asString() + " (" +
                                 ds.fieldByName("TypeCode").asString() + ")"));
}

// The date is visible under a status flagged as discarded. A failed query or an unknown status
// counts as not discarded.
void TForm_EditItem::refreshDiscardedDate() {
  DataSet ds;
  const bool discarded =
      DataModule_SQLServer->RunSelectQuery(
          ds, "select discarded from ItemStatus where ItemStatusId=" + std::to_string(rowInteger("fkItemStatusId"))) &&
      !ds.eof() && ds.fieldByName("discarded").asBoolean();
  DateTimePicker_DateDiscarded->setVisible(discarded);
  Label_DateDiscarded->setVisible(discarded);
  // Under any other status the hidden picker is set to the present, so a later change to a
  // discarded status starts from there rather than from an old stored date. saveItem writes the
  // picker's value in both cases.
  if (!discarded) DateTimePicker_DateDiscarded->setDateTime(QDateTime::currentDateTime());
}

// An item outside any batch holds the configured NoBatchId. There is then nothing to remove, so
// the Remove button is off.
void TForm_EditItem::refreshBatch() {
  const int batchId = rowInteger("fkBatchId");
  if (batchId == remoteOptions.NoBatchId) {
    Edit_BatchNumber->setText("Not in batch");
    Button_RemoveFromBatch->setEnabled(false);
  } else {
    Edit_BatchNumber->setText(QString::number(getBatchNumber(batchId)));
    Button_RemoveFromBatch->setEnabled(true);
  }
}

// With status 1 the notice is hidden and the address is open to any operator. With status 2 and no
// right, the notice shows and the address is locked; with the right, the notice shows but the
// address stays open. The status list itself follows the right alone.
void TForm_EditItem::refreshGiftAidRights() {
  const bool right = currentOperator.checkAllowChangeItemsGiftAidStatus(false);
  DBLookupComboBox_GiftAidStatus->setEnabled(right);
  const bool notGiftAid = rowInteger("fkGiftAidStatusId") == 1;
  Panel_GiftAidAddressInfo->setVisible(!notGiftAid);
  Frame_AddressPicker_SupplierAddress->setChangeAllowed(notGiftAid || right);
}

// Judges a change already written to the record, from the last accepted status to the present one.
// Returns true when it stands and false when it was taken back or there is no record.
bool TForm_EditItem::vetStatus() {
  if (!record_) return false;
  const int status = rowInteger("fkItemStatusId");
  if (canChangeItemStatus(lastAcceptedStatus_, status)) {
    // Later changes are measured from this status, not from the one loaded. Once 3 to 5 is
    // accepted, a move to 8 is checked as 5 to 8; if that is refused, the record returns to 5.
    lastAcceptedStatus_ = status;
    refreshDiscardedDate();
    return true;
  }
  record_->setValue("fkItemStatusId", lastAcceptedStatus_);
  // The list still shows the refused choice until it is redrawn from the record.
  binder_->refreshField("fkItemStatusId");
  return false;
}

// Resets the warnings first and raises them again if needed, so shortening the name clears them.
// With a limit of 30, 30 characters show a green "30/30" and 31 a red "31/30" with the warning
// panel; an empty name hides the counter.
void TForm_EditItem::DBEdit_ItemNameChange() {
  const int maximum = remoteOptions.MaxItemNameLength;
  if (maximum <= 0) return;
  DBEdit_ItemName->setStyleSheet({});
  Panel_ItemNameTooLong->hide();
  const int length = characterCount(DBEdit_ItemName->text());
  if (length == 0) {
    Label_ItemNameLength->hide();
    return;
  }
  Label_ItemNameLength->setText(QString("%1/%2").arg(length).arg(maximum));
  Label_ItemNameLength->show();
  if (length > maximum) {
    Label_ItemNameLength->setStyleSheet("color: red;");
    DBEdit_ItemName->setStyleSheet("background-color: rgb(255, 192, 192);");
    Panel_ItemNameTooLong->show();
  } else {
    Label_ItemNameLength->setStyleSheet("color: green;");
  }
}

void TForm_EditItem::Button_ChangeItemTypeClick() { changeItemType(); }

// Takes over the chosen type's name and weight, then its default prices, VAT codes and calculation
// methods. Everything stays in the record, unposted, until saveItem runs.
void TForm_EditItem::changeItemType() {
  if (!record_) return;
  int typeId = -1;
  {
    TForm_ItemTypePicker picker(this);
    picker.setup(-1, false, false, true);
    showModal(picker);
    typeId = picker.getItemTypeId();
    // A result of -1 means no type was chosen and leaves the item untouched.
    if (typeId == -1) return;
    record_->setValue("fkItemTypeId", typeId);
    record_->setValue("ItemName", picker.getItemTypeName());
    record_->setValue("ItemWeight", static_cast<double>(picker.getWeight()));
  }
  DataSet w;
  if (DataModule_SQLServer->RunSelectQuery(w, "select * from weights where WeightId=" + std::to_string(typeId)) &&
      !w.eof()) {
    // A default code that is not in the list keeps the item's code.
    auto vatCode = [&w, this](const char* typeField, const char* itemField) {
      // The lookup turns the type's VAT code id into a position in vatCodes, and the id given to
      // the item is taken from the entry found there.
      const int index = vatHelpers::findVatCodeIndex(w.fieldByName(typeField).asInteger(), true);
      if (index >= 0) record_->setValue(itemField, vatHelpers::vatCodes[static_cast<size_t>(index)].VatCodeId);
    };
    record_->setCurrency("ItemPrice", w.fieldByName("DefaultPrice").asCurrency());
    vatCode("fkDefaultPriceVatCodeId", "fkItemPriceVatCodeId");
    record_->setValue("ItemPriceVatCalcMethod", w.fieldByName("DefaultPriceVatCalcMethod").asInteger());
    record_->setCurrency("ItemPrice2", w.fieldByName("DefaultPrice2").asCurrency());
    record_->setValue("ItemPrice2VatCalcMethod", w.fieldByName("DefaultPrice2VatCalcMethod").asInteger());
    record_->setCurrency("CostPrice", w.fieldByName("DefaultCostPrice").asCurrency());
    vatCode("fkDefaultCostPriceVatCodeId", "fkCostPriceVatCodeId");
    record_->setValue("CostPriceVatCalcMethod", w.fieldByName("DefaultCostPriceVatCalcMethod").asInteger());
  }
  // Name and weight are bound controls and need a refresh each; the type text, VAT codes and
  // prices are unbound and are redrawn by the three calls that follow.
  binder_->refreshField("ItemName");
  binder_->refreshField("ItemWeight");
  refreshItemTypeText();
  showVatCodes();
  showPrices();
}

void TForm_EditItem::Button_SelectStatusClick() {
  if (!record_) return;
  TForm_ItemStatusPicker picker(this);
  picker.setup(rowInteger("fkItemStatusId"));
  showModal(picker);
  if (!picker.wasPicked()) return;
  // Set first and vetted afterwards, because vetStatus reads the new status from the record and
  // puts the old one back if the change is refused.
  record_->setValue("fkItemStatusId", picker.getHighlightedStatusId());
  binder_->refreshField("fkItemStatusId");
  vetStatus();
}

void TForm_EditItem::Button_ViewItemHistoryClick() {
  TForm_ItemHistory history(this);
  history.initialise(itemId_);
  showModal(history);
}

void TForm_EditItem::Button_ChangeBatchNumberClick() {
  if (!record_) return;
  TForm_EnterBatchNumber dialog(this);
  dialog.reset();
  showModal(dialog);
  if (!dialog.wasConfirmed()) return;
  record_->setValue("fkBatchId", dialog.getBatchId());
  refreshBatch();
}

void TForm_EditItem::Button_RemoveFromBatchClick() {
  if (!record_) return;
  // Leaving a batch means holding the configured NoBatchId; the change waits in the record for the
  // next save.
  record_->setValue("fkBatchId", remoteOptions.NoBatchId);
  refreshBatch();
}

void TForm_EditItem::Button_AppendItemNameClick() {
  if (!record_) return;
  TForm_AppendItemName dialog(this);
  // Starts from the text on screen, which may hold edits not yet saved.
  dialog.setup(fromQ(DBEdit_ItemName->text()));
  showModal(dialog);
  if (!dialog.wasConfirmed()) return;
  record_->setValue("ItemName", dialog.getNewItemName());
  binder_->refreshField("ItemName");
}

void TForm_EditItem::Button_AutoRetestDateClick() {
  // With a test date of 1 March 2024 and 365 days configured, the retest date becomes 1 March
  // 2025.
  JvDateTimePicker_ElecRetestDate->setDate(
      JvDateTimePicker_ElecTestDate->date().addDays(remoteOptions.DaysToElectricalRetest));
}

void TForm_EditItem::Button_ClearRetestDateClick() { JvDateTimePicker_ElecRetestDate->setDate(kNullDate); }

void TForm_EditItem::Button_ClearValidFromDateClick() { JvDateTimePicker_ElecTestDate->setDate(kNullDate); }

// Checks first, then copies the unbound controls into the record, then writes. A failed check
// returns false before the audit columns or the database are touched. Closing the dialog is left
// to Button_SaveClick, so the label buttons can save and keep it open.
bool TForm_EditItem::saveItem() {
  if (!record_) return false;
  const QString name = DBEdit_ItemName->text();
  if (name.isEmpty()) {
    showMessageBox("No Item Name", "Please enter an item name", MsgIcon::Error);
    return false;
  }
  const int maximum = remoteOptions.MaxItemNameLength;
  const int length = characterCount(name);
  if (maximum > 0 && length > maximum) {
    showMessageBox("Item Name Too Long",
                   "Item name is too long (" + std::to_string(length) +
                       " characters).  The maximum length allowed by your database administrator is " +
                       std::to_string(maximum) + " characters.\n\nPlease enter a shorter item name.",
                   MsgIcon::Error);
    return false;
  }
  // Every price must read as an amount before anything is written.
  const std::pair<TFrame_PriceBox*, const char*> prices[] = {
      {Frame_PriceBox_ItemPrice, "Item Price"}, {Frame_PriceBox_ItemPrice2, "Item Price 2"},
      {Frame_PriceBox_CostPrice, "Cost Price"}};
  for (const auto& [box, caption] : prices) {
    if (box->hasValidPrice()) continue;
    showMessageBox(caption, std::string("Please enter a valid price for ") + caption, MsgIcon::Error);
    return false;
  }
  if (QWidget* invalid = binder_->firstInvalidControl()) {
    // Weight, Parts Count and Transfer Price are the fields that the Basic and Specifics tabs bind
    // as numbers, so whatever is neither of the first two is named as the third.
    const char* caption = invalid == DBEdit_ItemWeight ? "Weight" : invalid == DBEdit_PartsCount ? "Parts Count" : "Transfer Price";
    showMessageBox(caption, std::string("Please enter a valid number for ") + caption, MsgIcon::Error);
    return false;
  }
  // A status that reached the row without being accepted is vetted now.
  if (rowInteger("fkItemStatusId") != lastAcceptedStatus_ && !vetStatus()) return false;

  record_->setValue("ItemEditedByOperatorId", currentOperator.getOperatorId());
  record_->setDateTime("ItemEditedDate", DateTime::now());
  if (DBEdit_ItemWeight->text().trimmed().isEmpty()) record_->setValue("ItemWeight", 0);
  // Empty, 0 and -4 all become 1, while 3 is left as the binder stored it.
  if (DBEdit_PartsCount->text().trimmed().isEmpty() || DBEdit_PartsCount->text().toInt() < 1)
    record_->setValue("PartsCount", 1);
  // The price and VAT frames are not bound, so without these lines their edits would be missing
  // from the post.
  record_->setCurrency("ItemPrice", Frame_PriceBox_ItemPrice->getPrice());
  record_->setValue("fkItemPriceVatCodeId", Frame_VatCode_ItemPrice->getVatCodeId());
  record_->setValue("ItemPriceVatCalcMethod", Frame_PriceBox_ItemPrice->getVatCalcMethod());
  record_->setCurrency("ItemPrice2", Frame_PriceBox_ItemPrice2->getPrice());
  record_->setValue("ItemPrice2VatCalcMethod", Frame_PriceBox_ItemPrice2->getVatCalcMethod());
  record_->setCurrency("CostPrice", Frame_PriceBox_CostPrice->getPrice());
  record_->setValue("fkCostPriceVatCodeId", Frame_VatCode_CostPrice->getVatCodeId());
  record_->setValue("CostPriceVatCalcMethod", Frame_PriceBox_CostPrice->getVatCalcMethod());
  const int tab = JvPageControl_ElectricalTestResult->currentIndex();
  // The reverse of the mapping in loadItem: tab 0 stores 1, tab 1 stores 2 and tab 2 stores 3.
  record_->setValue("ElecTestResult", tab == 1 ? 2 : tab == 2 ? 3 : 1);
  record_->setDateTime("ElecTestDate", DateTime::fromQDate(JvDateTimePicker_ElecTestDate->date()));
  record_->setDateTime("ElecRetestDate", DateTime::fromQDate(JvDateTimePicker_ElecRetestDate->date()));
  record_->setDateTime("DateAdded", DateTime::fromQDateTime(DateTimePicker_DateAdded->dateTime()));
  record_->setDateTime("DateDiscarded", DateTime::fromQDateTime(DateTimePicker_DateDiscarded->dateTime()));
  record_->setValue("fkSupplierAddressId", Frame_AddressPicker_SupplierAddress->getAddressId());

  const int status = rowInteger("fkItemStatusId");
  // A new item gets a first history row even when its status was left alone. For an existing one
  // the end state decides: loaded with 4, changed to 6 and back to 4, it gets none.
  const bool writeHistory = status != statusAtLoad_ || newItem_;
  const int itemNumber = rowInteger("ItemNumber");
  try {
    // The history row, the item row and the drop totals are kept together or not at all; an
    // exception leaves the block before the commit.
    TransactionGuard transaction(mainDatabase());
    if (writeHistory) writeItemStatusHistoryRow(DateTime::now(), itemId_, status);
    record_->post();
    // Runs after the post, so the recalculation can read the new values inside the same
    // transaction. An item linked to one drop for both collection and delivery gives that drop
    // once, thanks to distinct. Nothing is done when no recalculator is installed.
    if (const DropTotalsRecalculator& recalculate = dropTotalsRecalculator())
      for (int dropId : mainDatabase().selectIds("select distinct fkDropId from ItemDropLinks where fkItemId=?",
                                                 {db::Value(itemId_)}))
        recalculate(dropId);
    transaction.commit();
  } catch (const DatabaseError& e) {
    showMessageBox("Cannot Save Item", std::string("The item could not be saved.\n\n") + e.what(), MsgIcon::Error);
    // The dialog stays open with the input still in its controls.
    return false;
  }
  savedItemNumber_ = itemNumber;
  savedItemId_ = itemId_;
  // Logged after the commit, so the log does not speak of a change that was rolled back.
  if (writeHistory) logItemStatusChange(itemId_, status);
  currentOperator.logActivity("Edited item " + std::to_string(itemNumber));
  return true;
}

void TForm_EditItem::Button_SaveClick() {
  // A refused save leaves the dialog open for correction.
  if (!saveItem()) return;
  saved_ = true;
  accept();
}

void TForm_EditItem::Button_CancelClick() { reject(); }

// Saves first because the label code is given an id and not the edits on screen. A refused save
// prints nothing, and a printing failure leaves the saved item as it is.
void TForm_EditItem::printLabel(bool electricalTest) {
  if (!saveItem()) return;
  LabelClass label;
  const bool printed =
      electricalTest ? label.printElectricalTestLabel(savedItemId_) : label.printItemLabel(savedItemId_);
  if (!printed) showMessageBox("Unable to Print Label", label.getLastError(), MsgIcon::Error);
}

void TForm_EditItem::Button_PrintLabelClick() { printLabel(false); }

void TForm_EditItem::Button_PrintElectricalTestLabelClick() { printLabel(true); }

void TForm_EditItem::Button_PrintSoldLabelClick() {
  // Follows the same rule as printLabel: the sold label is made from an id, so the row must be up
  // to date before printing.
  if (!saveItem()) return;
  printSoldLabels(savedItemId_);
}

void TForm_EditItem::Button_AttachmentsClick() { openAttachmentsManager(this, itemId_, -1); }

void TForm_EditItem::showEvent(QShowEvent* event) {
  // Grid lines are drawn in light themes alone. The choice is made at each showing, so a theme
  // changed in between takes effect.
  const bool grid = !themes::isCurrentThemeDark();
  const QString gridStyle = grid ? "QTreeView::item { border-right: 1px solid palette(midlight); border-bottom: 1px "
                                   "solid palette(midlight); }"
                                 : QString();
  // Comparing first avoids setting an unchanged style sheet, which would make Qt restyle the list
  // for nothing.
  for (QTreeWidget* list : {RzListView_Drops, RzListView_Invoices})
    if (list->styleSheet() != gridStyle) list->setStyleSheet(gridStyle);
  // The field is disabled for operators who may not edit names, and a disabled control cannot take
  // the focus.
  if (DBEdit_ItemName->isEnabled()) DBEdit_ItemName->setFocus();
  ItemEditorDialog::showEvent(event);
}

// Accepting, rejecting and the refusals of loadItem all end here.
void TForm_EditItem::done(int result) {
  // Closing in any way drops the edits not yet posted.
  binder_->setRecord(nullptr);
  // Freed after the binder has let go, so the binder's pointer does not outlive the record.
  record_.reset();
  ItemEditorDialog::done(result);
}

bool TForm_EditItem::eventFilter(QObject* watched, QEvent* event) {
  if (watched == DBEdit_TransferPrice && event->type() == QEvent::KeyPress) {
    // Keys without text, such as the arrows, pass. ASCII characters must be ones a number can
    // contain, and anything from code 128 up, a pound sign for example, is dropped.
    const QString text = static_cast<QKeyEvent*>(event)->text();
    if (!text.isEmpty() && text.at(0).unicode() < 128 && !isNumericEntryKey(static_cast<char>(text.at(0).unicode())))
      return true;
    if (!text.isEmpty() && text.at(0).unicode() >= 128) return true;
  }
  return ItemEditorDialog::eventFilter(watched, event);
}

void openItemEditor(QWidget* owner, int itemId) {
  TForm_EditItem editor(owner);
  // loadItem has already told the operator about a failure, so the editor is simply not shown.
  if (editor.loadItem(itemId, false)) showModal(editor);
}

void addItemEditorOpeners(SectionOpeners& openers) {
  // This opener receives just an id, so the main window is captured as the owner; the one below
  // takes its owner from the caller.
  openers.scan.openItem = [owner = openers.mainWindow](int itemId) { openItemEditor(owner, itemId); };
  openers.itemEditor = openItemEditor;
}
