#include "admin/vatcodes.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/datamodule_sqlserver.h"
#include "database/recordeditor.h"
#include "invoices/vathelpers.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "ui/controls.h"
#include "ui/listviewutils.h"
#include "ui/messageslist.h"
#include "ui/validate.h"
#include "ui/windowplace.h"
#include "values/converterror.h"
#include "values/currencytext.h"
#include "values/datetimetext.h"

namespace {

constexpr int vatCodeIdentColumn = 4;

}  // namespace

// ---- VAT code dialog ----

TForm_VatCode_Edit::TForm_VatCode_Edit(QWidget* owner) : TableEditForm(owner, "TForm_VatCode_Edit") {
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  DBEdit_VatCodeName = makeControl<QLineEdit>(this, "DBEdit_VatCodeName");
  DBEdit_VatCode = makeControl<QLineEdit>(this, "DBEdit_VatCode");
  DBEdit_VatRate = makeControl<QLineEdit>(this, "DBEdit_VatRate");
  DBEdit_VatRate->installEventFilter(this);
  auto* grid = new QGridLayout;
  const std::pair<const char*, QLineEdit*> rows[] = {
      {"VAT Code Name", DBEdit_VatCodeName}, {"VAT Code", DBEdit_VatCode}, {"VAT Rate", DBEdit_VatRate}};
  int row = 0;
  for (const auto& [caption, edit] : rows) {
    auto* label = new QLabel(caption, this);
    label->setBuddy(edit);
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
    ++row;
  }
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addStretch(1);
  layout->addLayout(buttonRow());
  resize(457, 131);
  centreOverOwner(this, owner);

  binder_.bindText(DBEdit_VatCodeName, "VatCodeName");
  binder_.bindText(DBEdit_VatCode, "VatCode");
  firstEdit_ = DBEdit_VatCodeName;
}

void TForm_VatCode_Edit::load(int id) {
  openRow(id, "VatCodes", "VatCodeId", "select * from VatCodes where VatCodeId=-1",
          "select * from VatCodes where VatCodeId=", "New VAT Code", "Edit VAT Code");
  DBEdit_VatRate->clear();
  if (record_) {
    if (id == -1) record_->setValue("VatCodeName", db::Value("New code"));
    else if (!record_->isNull("VatRate")) DBEdit_VatRate->setText(toQ(boundNumberText(record_->value("VatRate").toReal())));
  }
  showRow();
}

bool TForm_VatCode_Edit::eventFilter(QObject* watched, QEvent* event) {
  if (watched == DBEdit_VatRate && event->type() == QEvent::KeyPress) {
    const char c = keyEventChar(static_cast<QKeyEvent*>(event));
    // Keys that type nothing, Tab and Escape are left to the dialog.
    if (c != 0 && c != 9 && c != 27 && !isNumericEntryKey(c)) return true;
  }
  return TableEditForm::eventFilter(watched, event);
}

bool TForm_VatCode_Edit::vatCodeUsedByOtherRow(const std::string& code, int id) {
  DataSet ds;
  return mainDatabase().selectRow(ds, "select VatCodeId from VatCodes where VatCode=? and VatCodeId<>" + std::to_string(id),
                                  {db::Value(code)});
}

bool TForm_VatCode_Edit::beforePost() {
  TForm_MessagesList messages(this);
  messages.reset("Validation Errors");
  if (DBEdit_VatCodeName->text().isEmpty()) messages.addMessage("VAT code name cannot be empty.");
  const std::string code = fromQ(DBEdit_VatCode->text());
  if (code.empty()) messages.addMessage("VAT code cannot be empty.");
  else if (vatCodeUsedByOtherRow(code, getId())) messages.addMessage("VAT code '" + code + "' is already in use.");
  const std::string rateText = fromQ(DBEdit_VatRate->text());
  Currency rate;
  if (rateText.empty()) {
    messages.addMessage("VAT rate cannot be empty.");
  } else {
    try {
      rate = parseCurrency(rateText);
      if (rate < Currency(0)) messages.addMessage("VAT rate cannot be negative.");
      else if (rate > Currency(100)) messages.addMessage("VAT rate cannot be greater than 100.");
    } catch (const ConvertError&) {
      // The key filter lets "1.2.3" through: a typing slip, told as one more problem.
      messages.addMessage("VAT rate must be a number.");
    }
  }
  if (messages.getMessageCount() > 0) {
    showModal(messages);
    return false;
  }
  record_->setCurrency("VatRate", rate);
  return true;
}

// ---- VAT codes list ----

TForm_VatCodeList::TForm_VatCodeList(QWidget* owner)
    : TableListForm(owner, "TForm_VatCodeList", "VAT Codes", vatCodeIdentColumn) {
  setSizeGripEnabled(true);
  ToolButton_NewVatCode = addToolButton("ToolButton_NewVatCode", "New VAT Code", nullptr, QStyle::SP_FileIcon);
  ToolButton_EditVatCode =
      addToolButton("ToolButton_EditVatCode", nullptr, "Edit VAT Code", QStyle::SP_FileDialogDetailedView);
  addToolSeparator();
  ToolButton_DeleteVatCode = addToolButton("ToolButton_DeleteVatCode", nullptr, "Delete VatCode", QStyle::SP_TrashIcon);
  addToolSeparator();
  ToolButton_SetAsDefault =
      addToolButton("ToolButton_SetAsDefault", "Set as Default", nullptr, QStyle::SP_DialogApplyButton);
  addToolSeparator();
  ToolButton_Refresh = addToolButton("ToolButton_Refresh", nullptr, "Refresh Current List", QStyle::SP_BrowserReload);
  addToolSeparator();
  ToolButton_Exit = addToolButton("ToolButton_Exit", nullptr, "Exit", QStyle::SP_DialogCloseButton);
  ListView_VatCodes = addListView("ListView_VatCodes", {"Name", "Code", "Rate", "Default", "Ident"});
  ListView_VatCodes->setItemDelegate(new GridLinesDelegate(ListView_VatCodes));
  resize(585, 441);
  centreOverOwner(this, owner);

  connect(ToolButton_NewVatCode, &QToolButton::clicked, this, [this] { newRecord(); });
  connect(ToolButton_EditVatCode, &QToolButton::clicked, this, [this] { editSelected(); });
  connect(ListView_VatCodes, &QTreeWidget::itemDoubleClicked, this, [this] { editSelected(); });
  connect(ToolButton_DeleteVatCode, &QToolButton::clicked, this, [this] { deleteSelected(); });
  connect(ToolButton_SetAsDefault, &QToolButton::clicked, this, [this] { ToolButton_SetAsDefaultClick(); });
  connect(ToolButton_Refresh, &QToolButton::clicked, this, [this] { fillList(true); });
  connect(ToolButton_Exit, &QToolButton::clicked, this, [this] { reject(); });
}

void TForm_VatCodeList::fillRows() {
  DataSet ds;
  // A select that fails leaves the list empty.
  if (!DataModule_SQLServer || !DataModule_SQLServer->RunSelectQuery(ds, "select * from VatCodes order by VatCodeName"))
    return;
  QList<QTreeWidgetItem*> items;
  while (!ds.eof()) {
    auto* item = new QTreeWidgetItem;
    item->setText(0, toQ(ds.fieldByName("VatCodeName").asString()));
    item->setText(1, toQ(ds.fieldByName("VatCode").asString()));
    item->setText(2, toQ(ds.fieldByName("VatRate").asString()));
    item->setText(3, ds.fieldByName("VatCodeDefault").asBoolean() ? "True" : "");
    item->setText(vatCodeIdentColumn, QString::number(ds.fieldByName("VatCodeId").asInteger()));
    items.push_back(item);
    ds.next();
  }
  ListView_VatCodes->addTopLevelItems(items);
}

void TForm_VatCodeList::sizeColumns() {
  TableListForm::sizeColumns();
  ListView_VatCodes->setColumnWidth(2, 80);
  ListView_VatCodes->setColumnWidth(3, 80);
}

void TForm_VatCodeList::newRecord() { openEditor<TForm_VatCode_Edit>(-1); }

void TForm_VatCodeList::editSelected() { editSelectedIn<TForm_VatCode_Edit>(); }

void TForm_VatCodeList::deleteSelected() {
  if (getSelectedId() == -1) return;
  fillList(true);
}

void TForm_VatCodeList::ToolButton_SetAsDefaultClick() {
  const int id = getSelectedId();
  if (id == -1) {
    showMessageBox(this, "No VAT Code Selected", "No VAT code selected", MsgIcon::Error, MsgOk);
    return;
  }
  // Both updates or neither: a failure between them would leave no default code, and every
  // new line would fall back to the first code.
  TDataModule_SQLServer& database = mainDatabase();
  TransactionGuard transaction(database);
  database.RunExecQuery("update VatCodes set VatCodeDefault=0");
  database.RunExecQuery("update VatCodes set VatCodeDefault=1 where VatCodeId=" + std::to_string(id));
  transaction.commit();
  fillList(true);
}

// ---- VAT rounding pivot date dialog ----

TForm_VatRoundingPivotEdit::TForm_VatRoundingPivotEdit(QWidget* owner) : QDialog(owner) {
  setObjectName("TForm_VatRoundingPivotEdit");
  setSizeGripEnabled(true);
  auto* label = new QLabel("Start Date", this);
  DateTimePicker_StartDate = makeControl<QDateEdit>(this, "DateTimePicker_StartDate");
  DateTimePicker_StartDate->setCalendarPopup(true);
  DateTimePicker_StartDate->setDisplayFormat("dd/MM/yyyy");
  label->setBuddy(DateTimePicker_StartDate);
  RadioButton_RoundUp = makeControl<QRadioButton>(this, "RadioButton_RoundUp", "Round VAT Up");
  RadioButton_RoundDown = makeControl<QRadioButton>(this, "RadioButton_RoundDown", "Round VAT Down");
  Button_OK = makeControl<QPushButton>(this, "Button_OK", "OK");
  Button_OK->setDefault(true);
  Button_Cancel = makeControl<QPushButton>(this, "Button_Cancel", "Cancel");
  Button_Cancel->setAutoDefault(false);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Button_OK);
  buttons->addWidget(Button_Cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(DateTimePicker_StartDate);
  layout->addWidget(RadioButton_RoundUp);
  layout->addWidget(RadioButton_RoundDown);
  layout->addStretch(1);
  layout->addLayout(buttons);
  resize(297, 203);
  centreOverOwner(this, owner);

  connect(Button_OK, &QPushButton::clicked, this, [this] { Button_OKClick(); });
  connect(Button_Cancel, &QPushButton::clicked, this, [this] { Button_CancelClick(); });
}

void TForm_VatRoundingPivotEdit::loadPivotDate(int id) {
  id_ = id;
  saved_ = false;
  QDate date = QDate::currentDate();
  bool roundUp = false;
  if (id == -1) {
    setWindowTitle("Add VAT Rounding Pivot Date");
  } else {
    setWindowTitle("Edit VAT Rounding Pivot Date");
    DataSet ds;
    if (mainDatabase().selectRow(ds, "select * from VatRoundingPivotDates where VatRoundingPivotDateId=" +
                                         std::to_string(id))) {
      date = ds.fieldByName("StartDate").asDateTime().toQDate();
      roundUp = ds.fieldByName("RoundUp").asBoolean();
    }
  }
  DateTimePicker_StartDate->setDate(date);
  (roundUp ? RadioButton_RoundUp : RadioButton_RoundDown)->setChecked(true);
}

bool TForm_VatRoundingPivotEdit::isStartDateTaken(DateTime date, int id) {
  vatHelpers::loadVatRoundingPivotDates();
  const DateTime day = date.date();
  for (int i = 0; i < vatHelpers::getVatRoundingPivotDateCount(); ++i) {
    const vatHelpers::vatRoundingPivotDate_t d = vatHelpers::getVatRoundingPivotDate(i);
    if (d.VatRoundingPivotDateId != id && d.StartDate.date() == day) return true;
  }
  return false;
}

void TForm_VatRoundingPivotEdit::Button_OKClick() {
  const DateTime date = DateTime::fromQDate(DateTimePicker_StartDate->date());
  if (isStartDateTaken(date, id_)) {
    showMessageBox(this, "Date Already Exists",
                   "Cannot use the specified date because an entry with this date already exists.", MsgIcon::Error,
                   MsgOk);
    return;
  }
  const std::string roundUp = RadioButton_RoundUp->isChecked() ? "1" : "0";
  if (id_ == -1)
    mainDatabase().RunExecQuery("insert into VatRoundingPivotDates(StartDate,RoundUp) values('" +
                                dateToSqlText(date) + "'," + roundUp + ")");
  else
    mainDatabase().RunExecQuery("update VatRoundingPivotDates set StartDate='" + dateToSqlText(date) +
                                "',RoundUp=" + roundUp + " where VatRoundingPivotDateId=" + std::to_string(id_));
  saved_ = true;
  accept();
}

void TForm_VatRoundingPivotEdit::Button_CancelClick() { reject(); }
