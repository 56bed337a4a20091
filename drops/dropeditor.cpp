/*
 * Edits one drop: its job data, address, options, memos and list of items. loadDrop must run
 * before the dialog is shown; it opens the drops row, fills the item vector and the options, and
 * binds the memos and the flag. Date, van and slot live in that row, and each setter writes there
 * and then has updateVanAvailability decide whether saving is allowed. Items live in a vector that
 * the item commands change, after which refreshItemsList rebuilds the visible list in the same
 * order, so a row number is also a vector index. Cancel, Escape and the window's close button meet
 * in closeEvent, and done frees the row.
 */
#include "drops/dropeditor.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "attachments/attachmentsmanager.h"
#include "contacts/addresspickerframe.h"
#include "core/audittext.h"
#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "core/remoteoptions.h"
#include "database/recordeditor.h"
#include "drops/vansdayinfo.h"
#include "items/batches.h"
#include "items/itemduplicate.h"
#include "items/itemeditor.h"
#include "items/items.h"
#include "operators/operator.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "ui/controls.h"
#include "ui/entrydialogs.h"
#include "ui/listviewutils.h"
#include "ui/recordbinder.h"
#include "ui/windowplace.h"
#include "values/currencytext.h"

namespace {

// The ids of the items list's columns.
enum ItemColumn {
  // These ids tie the fields declared in loadDrop to the switch in refreshItemsList. A new column
  // needs an entry in all three places, otherwise its cells stay empty.
  COL_ACTION = 1,
  COL_ITEM,
  COL_BATCH,
  COL_TYPECODE,
  COL_ITEMNAME,
  COL_LOCATION,
  COL_ITEMSTATUS,
  COL_MODEL,
  COL_SERIAL,
  COL_SALEPRICE,
  COL_SOLDLABEL,
  COL_SUPPLIER
};

// Green stands for an available van, blue for an unavailable one that may still be used, and red
// for a drop that cannot be saved.
const QColor kVerdictGreen(0, 128, 0);
const QColor kVerdictBlue(0, 0, 255);
const QColor kVerdictRed(255, 0, 0);

// A stored date-time ("yyyy-mm-dd hh:nn:ss", or the date alone); the empty date otherwise.
DateTime storedDate(const db::Value& v) {
  const QString text = toQ(v.toText());
  // Cutting at 19 characters drops a fraction of a second, so "2024-03-05 14:30:00.000" still
  // parses.
  QDateTime dt = QDateTime::fromString(text.left(19), "yyyy-MM-dd HH:mm:ss");
  // "2024-03-05" alone fails the first format and becomes midnight of that day. NULL reads as an
  // empty text, fails both attempts and ends as the empty date.
  if (!dt.isValid()) dt = QDateTime(QDate::fromString(text.left(10), "yyyy-MM-dd"), QTime(0, 0));
  if (!dt.isValid()) return DateTime::emptyDate();
  return DateTime::fromQDateTime(dt);
}

std::string longDateText(DateTime date) { return fromQ(date.toQDate().toString("dddd d MMMM yyyy")); }

// The first column of the first row of the select, or "Error" when there is none.
std::string firstTextOr(const std::string& sql, const char* field) {
  DataSet ds;
  if (!DataModule_SQLServer->RunSelectQuery(ds, sql) || ds.eof()) return "Error";
  return ds.fieldByName(field).asString();
}

// Only an explicit Yes counts; any other result of the message is taken as a refusal.
bool isYes(const std::string& caption, const std::string& text) {
  return showMessageBox(caption, text, MsgIcon::None, MsgYes | MsgNo) == MsgYes;
}

// Shared by loading, adding and re-reading after an edit. It leaves the id, item number,
// direction, price, sold-label mark and supplier address alone, so an edit does not lose what the
// entry holds for this drop.
void fillFromItemData(dropEditorItemEntry_t& e, const DataSet& ds) {
  e.isScrap = ds.fieldByName("IsScrap").asBoolean();
  e.isView = ds.fieldByName("IsView").asBoolean();
  e.batchNumber = ds.fieldByName("BatchNumber").asInteger();
  e.typeCode = ds.fieldByName("TypeCode").asString();
  e.itemName = ds.fieldByName("ItemName").asString();
  e.itemStatusName = ds.fieldByName("ItemStatusName").asString();
  e.locationName = ds.fieldByName("LocationName").asString();
  e.modelNumber = ds.fieldByName("ModelNumber").asString();
  e.serialNumber = ds.fieldByName("SerialNumber").asString();
}

}  // namespace

TForm_EditDrop::TForm_EditDrop(QWidget* owner) : QDialog(owner) {
  setObjectName("TForm_EditDrop");
  setWindowTitle("Form_EditDrop");
  binder_ = new RecordBinder(this);

  // Both must run before the layout is put together further down, which places MainMenu1 and
  // ToolBar1.
  buildMenu();
  buildToolBar();

  ListView_Items = makeControl<QTreeWidget>(this, "ListView_Items");
  ListView_Items->setRootIsDecorated(false);
  ListView_Items->setUniformRowHeights(true);
  // Several rows may be marked for toggling, removing and deleting. Editing and duplicating work
  // on the focused row instead.
  ListView_Items->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ListView_Items->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListView_Items->setAllColumnsShowFocus(true);
  Label_DropsCount = makeControl<QLabel>(this, "Label_DropsCount");
  Label_DropRevenue = makeControl<QLabel>(this, "Label_DropRevenue");

  Frame_AddressPicker_DropAddress = makeControl<TFrame_AddressPicker>(this, "Frame_AddressPicker_DropAddress");

  Panel_JobSummaryTop = makeControl<QLabel>(this, "Panel_JobSummaryTop", "Job Summary");
  Panel_JobSummaryTop->setAlignment(Qt::AlignCenter);
  Panel_JobSummaryTop->setStyleSheet("background-color: palette(dark); color: white; font-weight: bold;");
  Panel_JobSummary = makeControl<QWidget>(this, "Panel_JobSummary");
  Label_Date = makeControl<QLabel>(Panel_JobSummary, "Label_Date");
  Label_Van = makeControl<QLabel>(Panel_JobSummary, "Label_Van");
  Label_DropSlot = makeControl<QLabel>(Panel_JobSummary, "Label_DropSlot");
  Label_VanNotAvailable = makeControl<QLabel>(Panel_JobSummary, "Label_VanNotAvailable", "Van not available");
  Label_VanNotAvailable->setStyleSheet("color: red; font-weight: bold;");
  Label_VanNotAvailable->hide();
  ToolButton_ChangeJob = makeControl<QPushButton>(Panel_JobSummary, "ToolButton_ChangeJob", "Change Date, Van or Drop Slot");
  ToolButton_ChangeJob->setAutoDefault(false);
  auto* job = new QGridLayout(Panel_JobSummary);
  job->addWidget(new QLabel("Date", Panel_JobSummary), 0, 0);
  job->addWidget(Label_Date, 0, 1);
  job->addWidget(new QLabel("Van", Panel_JobSummary), 1, 0);
  job->addWidget(Label_Van, 1, 1);
  job->addWidget(new QLabel("Drop Slot", Panel_JobSummary), 2, 0);
  job->addWidget(Label_DropSlot, 2, 1);
  job->addWidget(Label_VanNotAvailable, 3, 0, 1, 2);
  job->addWidget(ToolButton_ChangeJob, 4, 0, 1, 2);
  job->setColumnStretch(1, 1);

  Panel_SaveStatus = makeControl<QWidget>(this, "Panel_SaveStatus");
  // Without this the panel would not paint its own background, and the verdict colour that
  // updateVanAvailability puts in the palette would not show.
  Panel_SaveStatus->setAutoFillBackground(true);
  Label_SaveStatus = makeControl<QLabel>(Panel_SaveStatus, "Label_SaveStatus");
  Label_SaveStatus->setWordWrap(true);
  (new QVBoxLayout(Panel_SaveStatus))->addWidget(Label_SaveStatus);

  Panel_DropOptions = makeControl<QLabel>(this, "Panel_DropOptions", "Drop Options");
  Panel_DropOptions->setStyleSheet("font-weight: bold;");
  CheckListBox_DropOptions = makeControl<QListWidget>(this, "CheckListBox_DropOptions");

  Label_Instructions = makeControl<QLabel>(this, "Label_Instructions", "Instructions (printed on drop sheet)");
  DBMemo_Instructions = makeControl<QPlainTextEdit>(this, "DBMemo_Instructions");
  Label_Notes = makeControl<QLabel>(this, "Label_Notes", "Notes (not printed)");
  DBMemo_DropNotes = makeControl<QPlainTextEdit>(this, "DBMemo_DropNotes");
  DBCheckBox_FlagUpDrop = makeControl<QCheckBox>(this, "DBCheckBox_FlagUpDrop", "Flag Drop");
  DBCheckBox_FlagUpDrop->setToolTip("Shows a flag icon next to this drop in the Drops list.");
  // These three fields pass between widget and row through the binder alone, so the names must
  // match columns of the row opened in loadDrop.
  binder_->bindText(DBMemo_Instructions, "DropInstructions");
  binder_->bindText(DBMemo_DropNotes, "DropNotes");
  binder_->bindCheck(DBCheckBox_FlagUpDrop, "DropFlagged");

  Button_Save = makeControl<QPushButton>(this, "Button_Save", "Save");
  Button_SavePrintSummary = makeControl<QPushButton>(this, "Button_SavePrintSummary", "Save && Print Summary");
  Button_Cancel = makeControl<QPushButton>(this, "Button_Cancel", "Cancel");
  // Push buttons in a dialog are auto-default, so Enter in a field could press one of them.
  // Switching that off means that a save or a cancel takes a deliberate click.
  for (QPushButton* b : {Button_Save, Button_SavePrintSummary, Button_Cancel}) b->setAutoDefault(false);
  StatusBar1 = makeControl<QStatusBar>(this, "StatusBar1");
  StatusBar1->setSizeGripEnabled(false);

  // Left: address, job, verdict and options; right: memos and the flag; below: the items.
  auto* left = new QVBoxLayout;
  left->addWidget(Frame_AddressPicker_DropAddress);
  left->addWidget(Panel_JobSummaryTop);
  left->addWidget(Panel_JobSummary);
  left->addWidget(Panel_SaveStatus);
  auto* right = new QVBoxLayout;
  right->addWidget(Label_Instructions);
  right->addWidget(DBMemo_Instructions, 1);
  right->addWidget(Label_Notes);
  right->addWidget(DBMemo_DropNotes, 1);
  right->addWidget(DBCheckBox_FlagUpDrop);
  auto* options = new QVBoxLayout;
  options->addWidget(Panel_DropOptions);
  options->addWidget(CheckListBox_DropOptions, 1);
  auto* top = new QHBoxLayout;
  top->addLayout(left, 3);
  top->addLayout(right, 3);
  top->addLayout(options, 2);
  auto* totals = new QHBoxLayout;
  totals->addWidget(Label_DropsCount);
  totals->addStretch();
  totals->addWidget(Label_DropRevenue);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button_Save);
  buttons->addWidget(Button_SavePrintSummary);
  buttons->addWidget(Button_Cancel);
  auto* body = new QVBoxLayout;
  body->setContentsMargins(8, 4, 8, 4);
  body->addLayout(top);
  body->addWidget(ToolBar1);
  body->addWidget(ListView_Items, 1);
  body->addLayout(totals);
  body->addLayout(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setMenuBar(MainMenu1);
  layout->addLayout(body, 1);
  layout->addWidget(StatusBar1);
  resize(980, 700);

  connect(ListView_Items, &QTreeWidget::itemDoubleClicked, this, [this] { ListView_ItemsDblClick(); });
  // Goes to a handler that closes the window, and not straight to reject, so that the question
  // about discarding changes is asked.
  connect(Button_Cancel, &QPushButton::clicked, this, &TForm_EditDrop::Button_CancelClick);
  connect(Button_Save, &QPushButton::clicked, this, &TForm_EditDrop::Button_SaveClick);
  connect(Button_SavePrintSummary, &QPushButton::clicked, this, &TForm_EditDrop::Button_SavePrintSummaryClick);
  connectItemTools();
}

TForm_EditDrop::~TForm_EditDrop() {
  // The binder is a child object and is destroyed by the base class, after record_ has already
  // been freed as a member. Detaching it here keeps it from holding a dead pointer in between.
  binder_->setRecord(nullptr);
}

void TForm_EditDrop::buildMenu() {
  MainMenu1 = makeControl<QMenuBar>(this, "MainMenu1");
  Add1 = MainMenu1->addMenu("&Add");
  Add1->setObjectName("Add1");
  Item1 = MainMenu1->addMenu("&Item");
  Item1->setObjectName("Item1");
  // Builds one menu entry under a fixed object name. The window-wide context lets the key work
  // whichever widget of the form has the focus.
  auto entry = [this](QMenu* menu, const char* name, const char* text, const QKeySequence& keys) {
    QAction* a = menu->addAction(text);
    a->setObjectName(name);
    a->setShortcut(keys);
    a->setShortcutContext(Qt::WindowShortcut);
    addAction(a);  // the short cut works while the menu is closed
    return a;
  };
  NewCollectionItem1 = entry(Add1, "NewCollectionItem1", "New &Collection Item", QKeySequence(Qt::Key_F2));
  NewDeliveryItem1 = entry(Add1, "NewDeliveryItem1", "New &Delivery Item", QKeySequence(Qt::Key_F3));
  AddExistingitem1 = entry(Add1, "AddExistingitem1", "Add &Existing item", QKeySequence(Qt::Key_F4));
  EditItem1 = entry(Item1, "EditItem1", "Edit Item", QKeySequence(Qt::CTRL | Qt::Key_E));
  ToggleCollectionDelivery1 =
      entry(Item1, "ToggleCollectionDelivery1", "Toggle Collection/Delivery", QKeySequence(Qt::CTRL | Qt::Key_T));
  DuplicateItem1 = entry(Item1, "DuplicateItem1", "&Duplicate Item", QKeySequence(Qt::CTRL | Qt::Key_D));
  PrintItemLabel1 = entry(Item1, "PrintItemLabel1", "&Print Item Label", QKeySequence(Qt::CTRL | Qt::Key_P));
  PrintSoldLabel1 = entry(Item1, "PrintSoldLabel1", "Print &Sold Label", QKeySequence(Qt::CTRL | Qt::Key_S));
  SelectAll1 = entry(Item1, "SelectAll1", "Select &All", QKeySequence(Qt::CTRL | Qt::Key_A));
  connect(NewCollectionItem1, &QAction::triggered, this, [this] { ToolButton_NewCollectionItemClick(); });
  connect(NewDeliveryItem1, &QAction::triggered, this, [this] { ToolButton_NewDeliveryItemClick(); });
  connect(AddExistingitem1, &QAction::triggered, this, [this] { ToolButton_AddExistingItemClick(); });
  connect(EditItem1, &QAction::triggered, this, [this] { ToolButton_EditItemClick(); });
  connect(ToggleCollectionDelivery1, &QAction::triggered, this, [this] { ToolButton_ToggleDeliveryClick(); });
  connect(DuplicateItem1, &QAction::triggered, this, [this] { ToolButton_DuplicateItemClick(); });
}

void TForm_EditDrop::buildToolBar() {
  ToolBar1 = makeControl<QToolBar>(this, "ToolBar1");
  ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // Buttons are created by name and handed to the bar, which lays them out in the order of the
  // calls below.
  auto tool = [this](const char* name, const char* text) {
    auto* b = makeControl<QToolButton>(ToolBar1, name);
    b->setText(text);
    b->setToolTip(text);
    ToolBar1->addWidget(b);
    return b;
  };
  ToolButton_NewCollectionItem = tool("ToolButton_NewCollectionItem", "New Collection Item");
  ToolButton_NewDeliveryItem = tool("ToolButton_NewDeliveryItem", "New Delivery Item");
  ToolButton_BulkCreateItems = tool("ToolButton_BulkCreateItems", "Bulk Create Items");
  ToolButton_ToggleDelivery = tool("ToolButton_ToggleDelivery", "Toggle Collection/Delivery for Selected Items");
  ToolButton_EditItem = tool("ToolButton_EditItem", "Edit Selected Item");
  ToolButton_ChangeStatus = tool("ToolButton_ChangeStatus", "Change Status and/or Location of Selected Item(s)");
  ToolButton_DuplicateItem = tool("ToolButton_DuplicateItem", "Duplicate Selected Item");
  ToolButton_PrintBarcodeLabel = tool("ToolButton_PrintBarcodeLabel", "Print Barcode Labels for Selected Item(s)");
  ToolButton_PrintSoldLabels = tool("ToolButton_PrintSoldLabels", "Print sold labels for selected items");
  ToolButton_SelectAll = tool("ToolButton_SelectAll", "Select All");
  ToolButton_ExportCSV = tool("ToolButton_ExportCSV", "Export list to CSV");
  ToolButton_DeleteItem = tool("ToolButton_DeleteItem", "Delete Selected Items");
  ToolButton_DropHistory = tool("ToolButton_DropHistory", "Drop History");
  ToolButton_AddExistingItem = tool("ToolButton_AddExistingItem", "Add Existing Item");
  ToolButton_RemoveItemFromDrop = tool("ToolButton_RemoveItemFromDrop", "Remove Selected Items from Drop");
  ToolButton_CreateBatchFromItems = tool("ToolButton_CreateBatchFromItems", "Create New Batch Using Selected Items");
  ToolButton_AddItemsToExistingBatch = tool("ToolButton_AddItemsToExistingBatch", "Add Selected Items to Existing Batch");
  ToolButton_RemoveItemsFromBatch = tool("ToolButton_RemoveItemsFromBatch", "Remove Selected Items From Batch");
  ToolButton_ViewDayAttachments = tool("ToolButton_ViewDayAttachments", "View Day's Attachments");
  ToolButton_FieldChooser = tool("ToolButton_FieldChooser", "Field Chooser");

  connect(ToolButton_NewCollectionItem, &QToolButton::clicked, this, &TForm_EditDrop::ToolButton_NewCollectionItemClick);
  connect(ToolButton_NewDeliveryItem, &QToolButton::clicked, this, &TForm_EditDrop::ToolButton_NewDeliveryItemClick);
  connect(ToolButton_ToggleDelivery, &QToolButton::clicked, this, &TForm_EditDrop::ToolButton_ToggleDeliveryClick);
  connect(ToolButton_EditItem, &QToolButton::clicked, this, &TForm_EditDrop::ToolButton_EditItemClick);
  connect(ToolButton_DuplicateItem, &QToolButton::clicked, this, &TForm_EditDrop::ToolButton_DuplicateItemClick);
  connect(ToolButton_DeleteItem, &QToolButton::clicked, this, &TForm_EditDrop::ToolButton_DeleteItemClick);
  connect(ToolButton_AddExistingItem, &QToolButton::clicked, this, &TForm_EditDrop::ToolButton_AddExistingItemClick);
  connect(ToolButton_RemoveItemFromDrop, &QToolButton::clicked, this,
          &TForm_EditDrop::ToolButton_RemoveItemFromDropClick);
  connect(ToolButton_ViewDayAttachments, &QToolButton::clicked, this,
          &TForm_EditDrop::ToolButton_ViewDayAttachmentsClick);
}

// ---- loading ----

void TForm_EditDrop::loadDrop(int dropIdArg, int addressIdArg, bool offerReprint) {
  // The state of an earlier load is reset first, so a form that is loaded again does not start
  // with the old saved id or van verdict.
  vanAvailable = false;
  dropId = dropIdArg;
  savedDropId = -1;
  offerSoldLabelReprint = offerReprint;
  loadServerOptions();

  // The order matters: the fields are declared with their default widths, then the stored choice
  // is read over them, and only then are the columns put on the list. refreshItemsList further
  // down relies on that choice.
  itemColumns.clear();
  itemColumns.setDescription(fieldListSets::dropEditorItems.description);
  itemColumns.setRegistryKey(fieldListKeyPath(fieldListSets::dropEditorItems));
  itemColumns.addField("Action", true, 70, COL_ACTION);
  itemColumns.addField("Item", true, 70, COL_ITEM);
  itemColumns.addField("Batch", true, 60, COL_BATCH);
  itemColumns.addField("Type Code", true, 80, COL_TYPECODE);
  itemColumns.addField("Item Name", true, 140, COL_ITEMNAME);
  itemColumns.addField("Location", true, 120, COL_LOCATION);
  itemColumns.addField("Item Status", true, 70, COL_ITEMSTATUS);
  itemColumns.addField("Model No", true, 80, COL_MODEL);
  itemColumns.addField("Serial No", true, 100, COL_SERIAL);
  itemColumns.addField("Sale Price", true, 60, COL_SALEPRICE);
  itemColumns.addField("Sold Label Changed", false, 80, COL_SOLDLABEL);
  itemColumns.addField("Supplier Address", true, 140, COL_SUPPLIER);
  itemColumns.loadFromRegistry();
  applyItemColumns();

  // Without a receipt printer in the local options there is nothing to print the summary on, so
  // the button is not offered.
  Button_SavePrintSummary->setVisible(!localOptions.EPOS.receiptPrinterName.empty());

  // The options already ticked on the drop: a disabled option is offered only to a drop that has it.
  std::vector<int> linked;
  if (dropId != -1) {
    DataSet ds;
    // Read ahead of loadOptions, which needs the ids to decide which disabled options to keep. A
    // failed query leaves the vector empty, and the drop then shows no ticks.
    if (DataModule_SQLServer->RunSelectQuery(ds, "select fkDropOptionId from DropOptionsLinks where fkDropId=" +
                                                     std::to_string(dropId)))
      for (; !ds.eof(); ds.next()) linked.push_back(ds.field(0).asInteger());
  }
  loadOptions(linked);

  ListView_Items->clear();
  items.clear();
  updateSummaryLabels();

  // Replacing record_ below frees the row of an earlier load, so the binder has to let go of it
  // first.
  binder_->setRecord(nullptr);
  record_ = std::make_unique<RecordEditor>(mainDatabase().openSession(), "drops", "DropId");
  if (dropId != -1) {
    setWindowTitle(toQ("Editing Drop Ident " + std::to_string(dropId)));
    isExistingDrop = true;
    record_->openQuery("EXEC sp_drops_selectDropRecord @dropId=" + std::to_string(dropId));
    // Kept from the row as stored. updateVanAvailability compares against these values to let an
    // existing drop keep a van that is no longer available.
    loadedDropDate = rowDate("DropDate");
    loadedVanId = rowInteger("fkVanId");
    loadedSlotId = rowInteger("fkDropSlotId");
    // For an existing drop the address comes from the row and the address argument is ignored;
    // only a new drop uses the argument.
    addressId = rowInteger("fkDropAddressId");

    initialItemIds.clear();
    DataSet ds;
    if (DataModule_SQLServer->RunSelectQuery(ds, "EXEC sp_dropEditor_selectDropItems @dropId=" + std::to_string(dropId))) {
      for (; !ds.eof(); ds.next()) {
        dropEditorItemEntry_t e;
        e.itemId = ds.fieldByName("ItemId").asInteger();
        e.delivery = ds.fieldByName("delivery").asBoolean();
        e.itemNumber = ds.fieldByName("itemNumber").asInteger();
        e.lastInvoiceSalePrice = ds.fieldByName("LastInvoiceSalePrice").asCurrency();
        fillFromItemData(e, ds);
        // The mark records changes made in this session, so loaded items start without it.
        e.soldLabelChanged = false;
        e.supplierAddress = ds.fieldByName("calc_NameAndAddress").asString();
        items.push_back(e);
        // Remembers which items the drop had when it was loaded, apart from the vector that the
        // commands change.
        initialItemIds.push_back(e.itemId);
      }
    }
    refreshItemsList(false);

    // Runs parallel to optionIds. With options 4, 7 and 9 on show and 7 linked, the result is
    // false, true, false. A linked id without a row in the list gives index -1 and is passed over.
    initialOptionTicks.assign(optionIds.size(), false);
    for (int optionId : linked) {
      const int i = indexOfDropOption(optionId);
      if (i < 0) continue;
      CheckListBox_DropOptions->item(i)->setCheckState(Qt::Checked);
      initialOptionTicks[static_cast<size_t>(i)] = true;
    }

    // The snapshot holds the values as loaded, while the row and the address frame take the
    // operator's changes.
    initialAddressId = addressId;
    initialDropDate = loadedDropDate;
    initialVanId = loadedVanId;
    initialSlotId = loadedSlotId;
    initialInstructions = record_->asString("DropInstructions");
    StatusBar1->showMessage(toQ(makeAuditText(rowInteger("DropAddedByOperatorId"), rowDate("DropAddedDate"),
                                              rowInteger("DropEditedByOperatorId"), rowDate("DropEditedDate")) +
                                " (Drop Ident " + record_->asString("DropId") + ")"));
  } else {
    setWindowTitle("New Drop");
    isExistingDrop = false;
    // These only fill the members for a new drop. The "unchanged" rule of the verdict also asks
    // for isExistingDrop, so they cannot excuse an unavailable van.
    loadedDropDate = DateTime::now().date();
    loadedVanId = -1;
    loadedSlotId = -1;
    initialOptionTicks.assign(optionIds.size(), false);
    record_->openQuery("EXEC sp_drops_selectDropRecord @dropId=-1");
    record_->setValue("fkVanId", getDefaultCollectionVanId());
    record_->setValue("fkDropSlotId", remoteOptions.DefaultCollectionDropSlotId);
    // Counts from today: with a gap of 3, a drop created on 10 March is proposed for 13 March.
    record_->setDateTime("DropDate", DateTime::now().date().addDays(remoteOptions.DefaultCollectionGap));
    record_->setValue("DropFlagged", false);
    addressId = addressIdArg;
    StatusBar1->showMessage("New Drop");
  }
  // Bound only after the defaults are in the row, so the widgets work on a fully prepared record
  // on both paths.
  binder_->setRecord(record_.get());

  // Reads the date, van and slot back from the row, so it cannot come before the row is open and
  // filled.
  updateVanAvailability();
  Frame_AddressPicker_DropAddress->initialise(addressId, "Drop Address");
  saved = false;
}

void TForm_EditDrop::loadOptions(const std::vector<int>& linkedOptionIds) {
  optionIds.clear();
  CheckListBox_DropOptions->clear();
  DataSet ds;
  if (DataModule_SQLServer->RunSelectQuery(ds, "EXEC sp_DropOptions_selectDropOptions")) {
    for (; !ds.eof(); ds.next()) {
      const int id = ds.fieldByName("DropOptionId").asInteger();
      // A disabled option is left out unless this drop already has it. If option 7 is disabled, a
      // drop linked to 7 still shows it and can have it unticked, while another drop does not see
      // it.
      if (ds.fieldByName("disabled").asBoolean() &&
          std::find(linkedOptionIds.begin(), linkedOptionIds.end(), id) == linkedOptionIds.end())
        continue;
      auto* entry = new QListWidgetItem(toQ(ds.fieldByName("DropOptionName").asString()), CheckListBox_DropOptions);
      entry->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
      entry->setCheckState(Qt::Unchecked);
      // Pushed only together with a list row, after the skip above, so position i means the same
      // option in the vector and in the list.
      optionIds.push_back(id);
    }
  }
  // With nothing to tick, the heading goes along with the list, so no empty box is left on the
  // form.
  const bool any = !optionIds.empty();
  Panel_DropOptions->setVisible(any);
  CheckListBox_DropOptions->setVisible(any);
}

void TForm_EditDrop::applyItemColumns() { itemColumns.applyColumns(ListView_Items); }

// The result is valid as a list row as well, since loadOptions fills both in step. It is -1 for an
// option that is not on show.
int TForm_EditDrop::indexOfDropOption(int dropOptionId) const {
  for (size_t i = 0; i < optionIds.size(); ++i)
    if (optionIds[i] == dropOptionId) return static_cast<int>(i);
  return -1;
}

void TForm_EditDrop::refreshItemsList(bool keepSelection) {
  // The rows are destroyed and built again, so the selection can only survive by being saved
  // before the clear and restored at the very end. Callers that add or remove rows pass false, as
  // old positions would then mark other items.
  ListViewState state(ListView_Items);
  if (keepSelection) state.save();
  const std::vector<showField_t> shown = itemColumns.getShownFields();
  // Painting is held back until the rows are complete, which avoids flicker and repeated layout on
  // a long list.
  ListView_Items->setUpdatesEnabled(false);
  ListView_Items->clear();
  for (const dropEditorItemEntry_t& e : items) {
    auto* line = new QTreeWidgetItem(ListView_Items);
    // False only for the first shown column of a row, which supplies the main text; the others are
    // added as further columns. It depends on position and not on the field, because the operator
    // chooses which fields appear.
    bool sub = false;
    for (const showField_t& f : shown) {
      std::string text;
      switch (f.fieldId) {
        // The order of the tests sets the priority: an item marked as scrap that is being
        // delivered still reads "Delivery". Scrap comes before view, and "Collection" is what
        // remains.
        case COL_ACTION:
          text = e.delivery ? "Delivery"
                 : e.isScrap ? remoteOptions.ScrapText
                 : e.isView  ? remoteOptions.ViewText
                             : "Collection";
          break;
        case COL_ITEM: text = std::to_string(e.itemNumber); break;
        case COL_BATCH: text = formatBatchNumber(e.batchNumber); break;
        case COL_TYPECODE: text = e.typeCode; break;
        case COL_ITEMNAME: text = e.itemName; break;
        case COL_LOCATION: text = e.locationName; break;
        case COL_ITEMSTATUS: text = e.itemStatusName; break;
        case COL_MODEL: text = e.modelNumber; break;
        case COL_SERIAL: text = e.serialNumber; break;
        case COL_SALEPRICE: text = formatCurrency(e.lastInvoiceSalePrice, true); break;
        // The mark has a meaning only for deliveries, so a collection shows a dash even if its
        // entry still carries the flag from an earlier toggle.
        case COL_SOLDLABEL: text = e.delivery ? (e.soldLabelChanged ? "True" : "False") : "-"; break;
        case COL_SUPPLIER: text = e.supplierAddress; break;
        default: break;
      }
      addListItemText(line, text, sub);
      sub = true;
    }
  }
  ListView_Items->setUpdatesEnabled(true);
  autoSizeListViewColumns(ListView_Items, 1.0f, -1);
  // Has to follow the rebuild, because the item count is taken from the rows of the list.
  updateSummaryLabels();
  if (keepSelection) state.restore();
}

void TForm_EditDrop::updateSummaryLabels() {
  // The count comes from the list and the revenue from the vector, so the two agree only once
  // refreshItemsList has rebuilt the rows.
  Label_DropsCount->setText(toQ(std::to_string(ListView_Items->topLevelItemCount()) + " item(s) in drop"));
  // When the option is off the label is emptied and not just left alone, so a figure shown earlier
  // cannot remain.
  if (remoteOptions.ShowDropRevenue) {
    Currency total;
    for (const dropEditorItemEntry_t& e : items) total = total + e.lastInvoiceSalePrice;
    Label_DropRevenue->setText(toQ("Drop Revenue " + formatCurrency(total, true)));
  } else {
    Label_DropRevenue->clear();
  }
}

DateTime TForm_EditDrop::rowDate(const char* field) const { return storedDate(record_->value(field)); }

// A NULL field gives 0, which differs from the -1 that the setters below take as "no choice".
int TForm_EditDrop::rowInteger(const char* field) const {
  const db::Value v = record_->value(field);
  return v.isNull() ? 0 : static_cast<int>(v.toInteger());
}

// ---- the van verdict ----

void TForm_EditDrop::updateVanAvailability() {
  // Works from the row and not from the labels, so it must be called after each change of date,
  // van or slot. It refreshes those labels as well as the verdict.
  const DateTime date = rowDate("DropDate");
  const std::string dateText = longDateText(date);
  const int vanId = rowInteger("fkVanId");
  // Disabled vans are included here, since an existing drop may still use one and its name is
  // needed for the message.
  const std::string vanName =
      firstTextOr("EXEC sp_vans_selectVans @excludeDisabled=0, @vanId=" + std::to_string(vanId), "VanName");
  {
    VansDayInfo day;
    day.load(date);
    vanAvailable = day.isVanAvailable(vanId);
  }

  QColor colour;
  std::string text;
  bool allowed = true;
  // The tests run from the plain case to the exceptions. Say a drop was loaded with van 3 on 5 May
  // and van 3 is now unavailable: unchanged, it may be saved. Moved to van 4, also unavailable, it
  // depends on the operator's permission, and going back to van 3 allows it again.
  if (vanAvailable) {
    colour = kVerdictGreen;
    text = vanName + " is available on " + dateText + ".";
  } else if (isExistingDrop && date.date() == loadedDropDate.date() && vanId == loadedVanId) {
    colour = kVerdictBlue;
    text = "This drop can be saved using " + vanName + " on " + dateText +
           " because it is existing and both the date and van are unchanged.";
  } else if (currentOperator.checkAllowUseUnavailableVans(false)) {
    colour = kVerdictBlue;
    text = "This drop can be saved using " + vanName + " on " + dateText +
           " because the current operator can use unavailable vans.";
  } else {
    colour = kVerdictRed;
    text = "This drop cannot be saved because " + vanName + " is unavailable on " + dateText + ".";
    allowed = false;
  }
  QPalette palette = Panel_SaveStatus->palette();
  palette.setColor(QPalette::Window, colour);
  Panel_SaveStatus->setPalette(palette);
  Label_SaveStatus->setStyleSheet("color: white; font-weight: bold;");
  Label_SaveStatus->setText(toQ(text));
  // The two save buttons are switched together, so printing a summary is no way round a red
  // verdict.
  Button_Save->setEnabled(allowed);
  Button_SavePrintSummary->setEnabled(allowed);
  // Follows availability and not permission: the warning also appears when one of the exceptions
  // lets the drop be saved.
  Label_VanNotAvailable->setVisible(!vanAvailable);
  Label_Date->setText(toQ(dateText));
  Label_Van->setText(toQ(vanName));
  Label_DropSlot->setText(toQ(firstTextOr(
      "EXEC sp_DropSlots_selectDropSlotName @dropSlotId=" + std::to_string(rowInteger("fkDropSlotId")), "DropSlotName")));
}

// The date goes into the row first, because the check that follows reads it from there.
void TForm_EditDrop::setDropDate(DateTime date) {
  record_->setDateTime("DropDate", date);
  updateVanAvailability();
}

void TForm_EditDrop::setDropSlotId(int slotId) {
  // An id of -1 means that nothing was picked, and the row keeps the slot it has.
  if (slotId == -1) return;
  record_->setValue("fkDropSlotId", slotId);
  updateVanAvailability();
}

void TForm_EditDrop::setVanId(int vanId) {
  // As with the slot, -1 leaves the row and the current verdict untouched.
  if (vanId == -1) return;
  record_->setValue("fkVanId", vanId);
  updateVanAvailability();
}

// ---- the items ----

void TForm_EditDrop::addItem(int itemId, bool delivery, bool soldLabelChanged, bool refresh) {
  DataSet ds;
  // An item deleted meanwhile (at another workstation) has no row to add.
  if (!DataModule_SQLServer->RunSelectQuery(ds, "sp_dropEditor_selectDropItemData @itemId=" + std::to_string(itemId)) ||
      ds.eof()) {
    showMessageBox("Cannot Add Item", "Item not found", MsgIcon::Error);
    return;
  }
  const int number = ds.fieldByName("ItemNumber").asInteger();
  // The same item may be in a drop twice, once in each direction. With item 120 listed as a
  // collection, a second collection of 120 is refused but a delivery of 120 is accepted.
  for (const dropEditorItemEntry_t& e : items) {
    if (e.itemNumber == number && e.delivery == delivery) {
      showMessageBox("Cannot Add Item",
                     "Item " + std::to_string(number) + " already exists in list with same collection/delivery type.",
                     MsgIcon::Error);
      return;
    }
  }
  dropEditorItemEntry_t e;
  e.itemId = itemId;
  e.delivery = delivery;
  e.itemNumber = number;
  e.lastInvoiceSalePrice = ds.fieldByName("LastInvoiceSalePrice").asCurrency();
  fillFromItemData(e, ds);
  e.soldLabelChanged = soldLabelChanged;
  items.push_back(e);
  // A caller that adds several items passes true only for the last one, so the list is rebuilt
  // once. The new entry is at the end of the vector, which is why the last row is then selected.
  if (refresh) {
    updateSummaryLabels();
    refreshItemsList(false);
    selectLastListItem(ListView_Items);
  }
}

void TForm_EditDrop::newItem(bool delivery) {
  // A collected item's supplier (and so its Gift Aid donor) is the address the frame shows now,
  // not the one the drop was loaded with.
  const int itemId = delivery ? createNewItem(true)
                              : createItemFromType(true, -1, "", 1, Frame_AddressPicker_DropAddress->getAddressId(), -1,
                                                   true);
  // No item was created, so the drop stays as it is.
  if (itemId == -1) return;
  // The direction is passed twice on purpose: a new delivery also starts with its sold-label mark
  // set, a new collection does not.
  addItem(itemId, delivery, delivery, true);
}

int TForm_EditDrop::focusedRow() const { return listViewItemIndex(ListView_Items); }

// Returns the rows in ascending order, which the remove and delete commands depend on. The loop
// stops at the shorter of list and vector, so each result is a usable index into items.
std::vector<int> TForm_EditDrop::selectedRows() const {
  std::vector<int> rows;
  const int n = ListView_Items->topLevelItemCount();
  for (int i = 0; i < n && i < static_cast<int>(items.size()); ++i)
    if (ListView_Items->topLevelItem(i)->isSelected()) rows.push_back(i);
  return rows;
}

void TForm_EditDrop::editSelectedItem() {
  const int row = focusedRow();
  if (row < 0 || row >= static_cast<int>(items.size())) return;
  TForm_EditItem editor(this);
  // If the item cannot be loaded the editor is not shown. It then reports that nothing was saved,
  // and the next line leaves the entry alone.
  if (editor.loadItem(items[static_cast<size_t>(row)].itemId, false)) showModal(editor);
  if (!editor.wasSaved()) return;
  dropEditorItemEntry_t& e = items[static_cast<size_t>(row)];
  // Copies, not references: fillFromItemData overwrites these fields, and the old texts are needed
  // for the comparison afterwards.
  const std::string name = e.itemName, status = e.itemStatusName, location = e.locationName;
  DataSet ds;
  if (DataModule_SQLServer->RunSelectQuery(
          ds, "EXEC sp_dropEditor_selectDropItemData @itemId=" + std::to_string(editor.getSavedItemId())) &&
      !ds.eof())
    fillFromItemData(e, ds);
  // Only the name, status and location count here. A changed serial number, for example, updates
  // the row but does not set the mark.
  if (e.itemName != name || e.itemStatusName != status || e.locationName != location) e.soldLabelChanged = true;
  refreshItemsList(true);
}

void TForm_EditDrop::duplicateSelectedItem() {
  const int row = focusedRow();
  if (row < 0 || row >= static_cast<int>(items.size())) {
    showMessageBox("No Item Selected",
                   "Cannot duplicate item as there is no item selected.  Please select an item in the list and try "
                   "again",
                   MsgIcon::Error);
    return;
  }
  // The source is the focused row, which would be ambiguous while several rows are marked, so the
  // command refuses and explains.
  if (selectedRows().size() > 1) {
    showMessageBox("Multiple Items Selected",
                   "Multiple items are selected, duplicates may only be created from a one source item at a time.  "
                   "Select exactly one item and try again.  Please select an item in the list and try again",
                   MsgIcon::Error);
    return;
  }
  // A copy is needed because addItem appends to items, and a vector that grows may move its
  // elements and leave a reference dangling.
  const dropEditorItemEntry_t source = items[static_cast<size_t>(row)];
  TForm_Item_Duplicate dialog(this);
  if (!dialog.setup(source.itemId, false)) return;
  showModal(dialog);
  const int count = dialog.getCreatedCount();
  // The copies take over the direction of their source. With three copies the refresh argument is
  // false, false and true; with none the loop does nothing.
  for (int i = 0; i < count; ++i)
    addItem(dialog.getCreatedItemId(i), source.delivery, source.delivery, i == count - 1);
}

void TForm_EditDrop::toggleDeliveryOfSelectedItems() {
  for (int row : selectedRows()) {
    dropEditorItemEntry_t& e = items[static_cast<size_t>(row)];
    e.delivery = !e.delivery;
    // Becoming a delivery sets the mark. Toggling back does not clear it, but the list shows a
    // dash for a collection.
    if (e.delivery) e.soldLabelChanged = true;
  }
  refreshItemsList(true);
}

void TForm_EditDrop::removeSelectedItemsFromDrop() {
  const std::vector<int> rows = selectedRows();
  if (rows.empty()) return;
  const bool one = rows.size() == 1;
  const bool yes =
      one ? isYes("Remove Item",
                  "This disassociates the item from this drop (the item is not actually deleted).\n\nAre you sure that "
                  "you want to remove this item from this drop? (the item will not be deleted)")
          : isYes("Remove Multiple Items",
                  "This disassociates the selected items from this drop (the items are not actually deleted).\n\nAre "
                  "you sure that you want to remove all of the selected items from this drop?");
  // From here on only the vector changes. The database is not touched, so cancelling the form
  // leaves the stored drop with its items.
  if (!yes) return;
  // Goes from the highest row down, because an erase shifts the later elements. For rows 1 and 3,
  // erasing 1 first would move the old row 3 to index 2 and the second erase would hit the wrong
  // item.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) items.erase(items.begin() + *it);
  updateSummaryLabels();
  refreshItemsList(false);
}

void TForm_EditDrop::deleteSelectedItems() {
  // The permission is checked before the selection and the questions, so an operator without it is
  // not asked to confirm anything.
  if (!currentOperator.checkAllowDeleteItems(true)) return;
  const std::vector<int> rows = selectedRows();
  if (rows.empty()) return;
  if (!isYes("Confirm Permanent Deletion 1",
             "This completely removes the selected item(s) from the database and cannot be undone.\n\n** The item(s) "
             "will be completely deleted from the database. **\n\nAre you sure that you want to continue?"))
    return;
  // A second question, since this command is easily confused with removing an item from the drop.
  // Both must be answered with Yes.
  if (!isYes("Confirm Permanent Deletion 2",
             "This is NOT the same as removing an item from a drop.\n\nPERMANENTLY DELETE the selected item(s) from "
             "the entire system?"))
    return;
  // The id is read before its entry is erased, and the rows are taken from the end so that the
  // remaining indexes stay right. Unlike removal, the deletion is carried out at once and does not
  // wait for the drop to be saved.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    deleteItem(items[static_cast<size_t>(*it)].itemId, false, true);
    items.erase(items.begin() + *it);
  }
  updateSummaryLabels();
  refreshItemsList(false);
}

// Any index outside the vector gives -1, so the result of focusedRow can be passed in unchecked.
int TForm_EditDrop::itemIdAt(int index) const {
  if (index < 0 || index >= static_cast<int>(items.size())) return -1;
  return items[static_cast<size_t>(index)].itemId;
}

int TForm_EditDrop::selectedItemId() const { return itemIdAt(focusedRow()); }

// Looks at the id alone, so an item counts as listed whichever direction it has.
bool TForm_EditDrop::isItemListed(int itemId) const {
  return std::any_of(items.begin(), items.end(), [itemId](const dropEditorItemEntry_t& e) { return e.itemId == itemId; });
}

// ---- handlers ----

void TForm_EditDrop::ListView_ItemsDblClick() { editSelectedItem(); }
void TForm_EditDrop::ToolButton_NewCollectionItemClick() { newItem(false); }
void TForm_EditDrop::ToolButton_NewDeliveryItemClick() { newItem(true); }
void TForm_EditDrop::ToolButton_EditItemClick() { editSelectedItem(); }
void TForm_EditDrop::ToolButton_ToggleDeliveryClick() { toggleDeliveryOfSelectedItems(); }
void TForm_EditDrop::ToolButton_RemoveItemFromDropClick() { removeSelectedItemsFromDrop(); }

// Uses the day now in the row, so after a change of date the attachments are those of the new day
// even before saving.
void TForm_EditDrop::ToolButton_ViewDayAttachmentsClick() { openDropSheetAttachments(this, rowDate("DropDate")); }
void TForm_EditDrop::ToolButton_DuplicateItemClick() { duplicateSelectedItem(); }
void TForm_EditDrop::ToolButton_DeleteItemClick() { deleteSelectedItems(); }

void TForm_EditDrop::ToolButton_AddExistingItemClick() {
  TForm_EnterItemNumber dialog(this);
  dialog.setup();
  showModal(dialog);
  // An item picked by number always enters as a delivery with its sold-label mark set; the toggle
  // command can turn it into a collection.
  if (dialog.wasConfirmed()) addItem(dialog.getItemId(), true, true, true);
}

// close raises closeEvent, which asks before discarding. Calling reject here would skip that
// question.
void TForm_EditDrop::Button_CancelClick() { close(); }

// ---- life cycle ----

void TForm_EditDrop::showEvent(QShowEvent* event) {
  if (localOptions.dropEditorForm.windowState != -1) {
    // A copy is changed, so forcing the normal state does not alter the stored options themselves.
    // A stored state of -1 means that there is no place to apply.
    windowPosition_t place = localOptions.dropEditorForm;
    place.windowState = 0;  // always shown in the normal state
    applyWindowPosition(this, place);
  }
  QDialog::showEvent(event);
}

void TForm_EditDrop::keyPressEvent(QKeyEvent* event) {
  // QDialog answers Escape with reject, which hides the form without a close event. Sending the
  // key through the cancel handler makes Escape ask like the button does.
  if (event->key() == Qt::Key_Escape) {
    Button_CancelClick();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TForm_EditDrop::closeEvent(QCloseEvent* event) {
  // A saved drop closes without a question. Otherwise anything but Yes ignores the event, and the
  // form stays open with its edits.
  if (!saved && !isYes("Confirm", "Are you sure that you want to cancel and discard any changes made to this drop?")) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void TForm_EditDrop::done(int result) {
  // done can be reached more than once for the same form, and the clean-up may run only the first
  // time: later there is no row to release and the settings are already stored. The call to the
  // base class is made each time.
  if (!finished_) {
    finished_ = true;
    // The bound row's edits that were not posted are dropped.
    binder_->setRecord(nullptr);
    // Freed only after the binder has let go of it, the same order as in loadDrop and the
    // destructor.
    record_.reset();
    try {
      itemColumns.saveToRegistry();
    } catch (const std::exception&) {
      // The column choice is a convenience; a store that refuses it must not keep the form open.
    }
    storeWindowPosition(this, localOptions.dropEditorForm);
  }
  QDialog::done(result);
}

void openDropEditor(QWidget* owner, int dropId) {
  TForm_EditDrop editor(owner);
  // For an existing drop the -1 has no effect, as loadDrop takes the address from the row. The
  // editor lives on the stack, so showModal has to return before it goes out of scope.
  editor.loadDrop(dropId, -1, true);
  showModal(editor);
}
