/*
 * Maintains the operators table through a list window and an edit dialog. The list keeps each
 * operator's id as text in its last column; editing, duplicating, deleting and label printing all
 * start from the id read back from there. New and edited operators go through a fresh dialog:
 * loadOperator() opens a record and ties it to the controls, the dialog is shown, and the list is
 * reloaded if something was saved. Save and Regenerate do nothing without an open record, so
 * loadOperator() has to come before the dialog is shown. Saving posts a copy of the record inside
 * a transaction.
 */
#include "admin/operatorlist.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "database/databaseerror.h"
#include "database/recordeditor.h"
#include "operators/operator.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "printing/labelprint.h"
#include "ui/controls.h"
#include "ui/listviewutils.h"
#include "ui/windowplace.h"

namespace {

constexpr int maxNumberLength = 16;

// Shows just an OK button unless other buttons are passed; the result matters only to callers that
// ask a question.
MsgButton box(QWidget* owner, const std::string& caption, const std::string& text, MsgIcon icon,
              unsigned buttons = MsgOk) { return showMessageBox(owner, caption, text, icon, buttons); }

// The values a new operator starts with besides its rights.
struct NewRight {
  const char* column;
  bool value;
};

}  // namespace

// ---- editor ----

const std::vector<TForm_Operator_Edit::Right>& TForm_Operator_Edit::rights() {
  // Each entry names a column of `operators` and the caption of its tick box. The position
  // matters: rightBoxes_ is filled in this order and rightBox() relies on equal indexes. The order
  // also decides where a box stands in the grid. A new entry is bound, given a starting value and
  // copied to duplicates without further code, but its column must exist in the table.
  static const std::vector<Right> list = {
      {"AllowInvoices", "Allow Invoices Tab Access"},
      {"AllowReports", "Allow Reports Access"},
      {"AllowGiftAid", "Allow Gift Aid Processing Access"},
      {"AllowFileAttachments", "Allow File Attachments Access"},
      {"AllowMoveUpStatusSequence", "Allow Move Up Item Status Sequence"},
      {"AllowDiscardItems", "Allow Discard Items (without invoice)"},
      {"AllowSellItems", "Allow Sell Items (checkout)"},
      {"AllowChangeItemsGiftAidStatus", "Allow Manually Change Item's Gift Aid Status"},
      {"AllowDeleteItems", "Allow Delete Items"},
      {"AllowEditAddresses", "Allow Edit Addresses"},
      {"AllowDeleteAddresses", "Allow Delete Addresses"},
      {"AllowEditContactCredit", "Allow Edit Contact Credit"},
      {"AllowDeleteContacts", "Allow Delete Contacts"},
      {"AllowAnonymiseContacts", "Allow Anonymise Contacts"},
      {"AllowAccessRestrictedContactData", "Allow Access Restricted Contact Data"},
      {"AllowAccessRestrictedContactNotes", "Allow Access Restricted Contact Notes"},
      {"AllowEditItemHistory", "Allow Edit Item's Status History"},
      {"AllowAddEditDayNotes", "Allow Adding, Editing and Deletion of Day Notes"},
      {"AllowSetDayOptions", "Allow Setting of Day Options"},
      {"AllowEditAvailableVans", "Allow Editing of Available Vans"},
      {"AllowUseUnavailableVans", "Allow Use of Unavailable Vans"},
      {"AllowMassDeleteDropSheets", "Allow Mass Delete Drop Sheets"},
      {"AllowDeleteInvoices", "Allow Delete Invoices and Transactions"},
      {"AllowOpenCashDrawerOnSale", "Allow Open Cash Drawer On Sale"},
      {"AllowOpenCashDrawerOnDemand", "Allow Open Cash Drawer On Demand"},
      {"AllowEditItemTypes", "Allow Edit Item Types"},
      {"AllowEditItemStatuses", "Allow Edit Item Statuses"},
      {"AllowViewOperatorLogs", "Allow View Operator Logs"},
      {"AllowChangeInvoiceItemStatus", "Allow Change Invoice Item Status"},
      {"AllowChangeInvoiceVatCode", "Allow Change Invoice VAT Code"},
      {"AllowEditItemNames", "Allow Edit Item Names"},
      {"AllowEditInvoiceLineDescriptions", "Allow Edit Invoice Line Descriptions"},
      {"AllowExportData", "Allow Export Data (CSV Export)"},
      {"AllowAppendItemNames", "Allow Append Item Names"},
      {"AllowBulkEditItemProperties", "Allow Bulk Edit Item Properties"},
      {"AllowScriptConsole", "Alow Script Console access (enable access to Script Console from View menu)"},
  };
  return list;
}

namespace {

// Ticked for a new operator that copies nobody.
const std::vector<std::string>& newOperatorRights() {
  // A right not named here starts unticked. The names are compared with the columns in rights(),
  // so a misspelt one would simply have no effect.
  static const std::vector<std::string> ticked = {
      "AllowInvoices",           "AllowReports",           "AllowGiftAid",
      "AllowFileAttachments",    "AllowSellItems",         "AllowEditContactCredit",
      "AllowAddEditDayNotes",    "AllowSetDayOptions",     "AllowOpenCashDrawerOnSale",
      "AllowChangeInvoiceItemStatus", "AllowChangeInvoiceVatCode", "AllowEditItemNames",
      "AllowEditInvoiceLineDescriptions"};
  return ticked;
}

}  // namespace

TForm_Operator_Edit::TForm_Operator_Edit(QWidget* owner) : QDialog(owner) {
  setObjectName("TForm_Operator_Edit");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

  auto* details = new QGridLayout;
  // Returns the label so that a caller can keep it, as is done for the login barcode, whose label
  // is hidden for new operators.
  auto addRow = [&](int row, const char* labelName, const char* caption, QWidget* control) {
    auto* label = makeControl<QLabel>(this, labelName, caption);
    label->setBuddy(control);
    details->addWidget(label, row, 0);
    details->addWidget(control, row, 1);
    return label;
  };
  DBEdit_OperatorName = makeControl<QLineEdit>(this, "DBEdit_OperatorName");
  Edit_Password1 = makeControl<QLineEdit>(this, "Edit_Password1");
  Edit_Password1->setEchoMode(QLineEdit::Password);
  Edit_Password1->setMaxLength(maxNumberLength);
  DBMemo_OperatorNotes = makeControl<QPlainTextEdit>(this, "DBMemo_OperatorNotes");
  DBMemo_OperatorNotes->setFixedHeight(60);
  DBEdit_UserLevel = makeControl<QLineEdit>(this, "DBEdit_UserLevel");
  DBCheckBox_OperatorDisabled = makeControl<QCheckBox>(this, "DBCheckBox_OperatorDisabled", "Account Disabled");
  DBEdit_LoginBarcode = makeControl<QLineEdit>(this, "DBEdit_LoginBarcode");
  // The code is not typed in: it changes through Regenerate, or is made when a new operator is
  // saved.
  DBEdit_LoginBarcode->setReadOnly(true);
  Button_RegenerateLoginBarcode = makeControl<QPushButton>(this, "Button_RegenerateLoginBarcode", "Regenerate");
  // Enter pressed while this button has the focus goes to Save, the default button, instead of
  // replacing the code.
  Button_RegenerateLoginBarcode->setAutoDefault(false);
  addRow(0, "Label_OperatorName", "Name", DBEdit_OperatorName);
  addRow(1, "Label_Password1", "Login Number", Edit_Password1);
  addRow(2, "Label_OperatorNotes", "Notes", DBMemo_OperatorNotes);
  addRow(3, "Label_UserLevel", "User Level", DBEdit_UserLevel);
  details->addWidget(DBCheckBox_OperatorDisabled, 4, 1);
  Label_LoginBarcode = addRow(5, "Label_LoginBarcode", "Login Barcode", DBEdit_LoginBarcode);
  details->addWidget(Button_RegenerateLoginBarcode, 5, 2);
  Label_LoginBarcode_Help = makeControl<QLabel>(
      this, "Label_LoginBarcode_Help",
      "Regenerate a barcode to stop the previous login barcode from working for lost/stolen operator cards etc.");
  Label_LoginBarcode_Help->setWordWrap(true);
  details->addWidget(Label_LoginBarcode_Help, 6, 1, 1, 2);

  GroupBox_Permissions = makeControl<QGroupBox>(this, "GroupBox_Permissions");
  GroupBox_Permissions->setTitle("Permissions");
  auto* rightsGrid = new QGridLayout(GroupBox_Permissions);
  int n = 0;
  QCheckBox* scriptConsole = nullptr;
  for (const Right& r : rights()) {
    const std::string name = std::string("DBCheckBox_") + r.column;
    // This one right stands outside the group box, in a row of its own below it, so its parent is
    // the dialog.
    const bool outside = std::string(r.column) == "AllowScriptConsole";
    auto* check = makeControl<QCheckBox>(outside ? static_cast<QWidget*>(this) : GroupBox_Permissions, name.c_str(),
                                         r.caption);
    // Done before the `continue` below, so that the box outside the grid also takes its place and
    // the indexes keep matching rights().
    rightBoxes_.push_back(check);
    binder_.bindCheck(check, r.column);
    if (outside) {
      scriptConsole = check;
      continue;
    }
    // Fills the grid downwards, 18 boxes to a column: n = 17 goes to row 17 of column 0, and n =
    // 18 to row 0 of column 1. n counts only the boxes inside the group, so the one outside leaves
    // no gap.
    rightsGrid->addWidget(check, n % 18, n / 18);
    ++n;
  }
  ComboBox_EditExistingInvoices = makeControl<QComboBox>(GroupBox_Permissions, "ComboBox_EditExistingInvoices");
  // The index of an entry is the value stored in EditExistingInvoices: 0 is "Always", 3 is "Today
  // and Future". Reordering the entries would change the meaning of rows already stored.
  ComboBox_EditExistingInvoices->addItems({"Always", "Never", "Today Only", "Today and Future"});
  auto* invoicesRow = new QHBoxLayout;
  auto* invoicesLabel =
      makeControl<QLabel>(GroupBox_Permissions, "Label_EditExistingInvoices", "Edit Invoices/Transactions");
  invoicesLabel->setBuddy(ComboBox_EditExistingInvoices);
  invoicesRow->addWidget(invoicesLabel);
  invoicesRow->addWidget(ComboBox_EditExistingInvoices);
  invoicesRow->addStretch(1);
  // Row 18 is the first one below the boxes, which use rows 0 to 17; it spans both columns.
  rightsGrid->addLayout(invoicesRow, 18, 0, 1, 2);

  Label_PermissionsInfo = makeControl<QLabel>(
      this, "Label_PermissionsInfo", "Changes to permissions may not take effect until the next time the operator logs on.");
  Button_Save = makeControl<QPushButton>(this, "Button_Save", "Save");
  Button_Save->setDefault(true);
  Button_Cancel = makeControl<QPushButton>(this, "Button_Cancel", "Cancel");
  Button_Cancel->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Label_PermissionsInfo, 1);
  buttons->addWidget(Button_Save);
  buttons->addWidget(Button_Cancel);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(details);
  layout->addWidget(GroupBox_Permissions);
  layout->addWidget(scriptConsole);
  layout->addLayout(buttons);

  // The bindings are made once here and get their record in loadOperator(). The login number and
  // the invoice choice are not bound: loading and saving handle them by hand.
  binder_.bindText(DBEdit_OperatorName, "OperatorName");
  binder_.bindText(DBMemo_OperatorNotes, "OperatorNotes");
  // The only binding of the integer kind. Button_SaveClick() counts on that when it treats an
  // invalid control as a line edit.
  binder_.bindText(DBEdit_UserLevel, "UserLevel", RecordBinder::Kind::Integer);
  binder_.bindCheck(DBCheckBox_OperatorDisabled, "OperatorDisabled");
  binder_.bindText(DBEdit_LoginBarcode, "LoginBarcode");

  // `toggled` also fires when the box is changed from code, so the dependent box follows while a
  // record is being loaded and not just on a click.
  connect(rightBox("AllowEditItemNames"), &QCheckBox::toggled, this, [this] { updateAppendItemNamesVisibility(); });
  connect(Button_RegenerateLoginBarcode, &QPushButton::clicked, this, [this] { Button_RegenerateLoginBarcodeClick(); });
  connect(Button_Save, &QPushButton::clicked, this, [this] { Button_SaveClick(); });
  connect(Button_Cancel, &QPushButton::clicked, this, [this] { Button_CancelClick(); });
  centreOverOwner(this, owner);
}

// Detaches the binder while the record still exists, so that it is not left referring to a
// destroyed one.
TForm_Operator_Edit::~TForm_Operator_Edit() { binder_.setRecord(nullptr); }

// Gives null for a column that is not in rights().
QCheckBox* TForm_Operator_Edit::rightBox(const std::string& column) const {
  const auto& list = rights();
  for (size_t i = 0; i < list.size(); ++i)
    if (column == list[i].column) return rightBoxes_[i];
  return nullptr;
}

// An id of -1 prepares a new operator, and only then does copyFromId count: -1 there means the
// standard starting values, any other id the operator to copy from. Nothing is written to the
// table here.
void TForm_Operator_Edit::loadOperator(int operatorId, int copyFromId) {
  editedOperatorId = operatorId;
  // The binder lets go of the previous record before the assignment to record_ destroys it.
  binder_.setRecord(nullptr);
  TDataModule_SQLServer& database = mainDatabase();
  record_ = std::make_unique<RecordEditor>(database.openSession(), "operators", "OperatorId");
  const bool isNew = operatorId == -1;
  if (isNew) {
    setWindowTitle("New Operator");
    // -1 stands for "no operator yet", so this query is there to give the editor the table's
    // columns, not a row to change.
    record_->openQuery("select * from operators where OperatorId=-1");
    record_->setValue("OperatorName", db::Value("New operator"));
    // Stays empty for now: the real code is made from the operator's id, which is known only once
    // the row has been inserted.
    record_->setValue("LoginBarcode", db::Value(""));
    if (copyFromId == -1) {
      for (const Right& r : rights()) {
        // Every right gets an explicit value, true for those in newOperatorRights() and false for
        // the rest.
        bool ticked = false;
        for (const std::string& c : newOperatorRights()) ticked = ticked || c == r.column;
        record_->setValue(r.column, db::Value(ticked));
      }
      record_->setValue("OperatorDisabled", db::Value(false));
      record_->setValue("UserLevel", db::Value(int64_t{1}));
      // Value 2 is the entry "Today Only" of the combo box.
      record_->setValue("EditExistingInvoices", db::Value(int64_t{2}));
    } else {
      // Rights, levels and the disabled flag only: never the name, notes, number or card code.
      DataSet source;
      if (database.selectRow(source, "select * from operators where OperatorId=" + std::to_string(copyFromId))) {
        record_->setValue("OperatorDisabled", db::Value(source.fieldByName("OperatorDisabled").asBoolean()));
        record_->setValue("UserLevel", db::Value(source.fieldByName("UserLevel").asLargeInt()));
        for (const Right& r : rights()) record_->setValue(r.column, db::Value(source.fieldByName(r.column).asBoolean()));
        record_->setValue("EditExistingInvoices", db::Value(source.fieldByName("EditExistingInvoices").asLargeInt()));
      }
    }
    // Login numbers must be unique, so a duplicate starts without one too, and Save insists that
    // one is entered.
    Edit_Password1->clear();
  } else {
    setWindowTitle("Edit Operator");
    record_->openQuery("select * from operators where OperatorId=" + std::to_string(operatorId));
    Edit_Password1->setText(toQ(record_->asString("OperatorPassword")));
  }
  // A new operator has no login code to show or replace until it is saved, so the whole row and
  // its help text are hidden.
  for (QWidget* w : std::initializer_list<QWidget*>{Label_LoginBarcode, DBEdit_LoginBarcode,
                                                      Button_RegenerateLoginBarcode, Label_LoginBarcode_Help})
    w->setVisible(!isNew);
  // Attached only after the starting values are in the record, so that the controls show them.
  binder_.setRecord(record_.get());
  // Remembers what was stored so that Save can tell a real change. Null becomes -1, and a value
  // outside 0 to 3 leaves the combo box without a choice: a stored 7 shows as blank, and Save
  // leaves it alone unless an entry is picked.
  loadedEditExistingInvoices_ = record_->isNull("EditExistingInvoices")
                                    ? -1
                                    : static_cast<int>(record_->asLargeInt("EditExistingInvoices"));
  ComboBox_EditExistingInvoices->setCurrentIndex(
      loadedEditExistingInvoices_ >= 0 && loadedEditExistingInvoices_ < 4 ? loadedEditExistingInvoices_ : -1);
  // Called directly as well, because `toggled` does not fire when loading leaves the box in the
  // state it already had.
  updateAppendItemNamesVisibility();
  saved = false;
}

void TForm_Operator_Edit::updateAppendItemNamesVisibility() {
  // The append right is offered only while the edit right is unticked. Hiding the box does not
  // clear its tick; it stays bound and keeps its value.
  if (QCheckBox* append = rightBox("AllowAppendItemNames")) append->setVisible(!rightBox("AllowEditItemNames")->isChecked());
}

void TForm_Operator_Edit::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  DBEdit_OperatorName->setFocus();
}

void TForm_Operator_Edit::Button_RegenerateLoginBarcodeClick() {
  if (!record_ || !record_->isOpen()) return;
  // Changes only the record being edited; the table gets the new code with Save. The button is
  // hidden for new operators, so the id here is that of an existing row.
  record_->setValue("LoginBarcode", db::Value(Operator::makeLoginBarcode(editedOperatorId)));
  // The value was set in the record and not in the control, so the control has to be told to show
  // it.
  binder_.refreshField("LoginBarcode");
}

// The checks run from the number being present, through its being free, to the integer fields
// being valid; each failure shows its message and leaves the dialog open. Only then is anything
// posted.
void TForm_Operator_Edit::Button_SaveClick() {
  if (!record_ || !record_->isOpen()) return;
  const std::string number = fromQ(Edit_Password1->text());
  if (number.empty()) {
    box(this, "Error", "No operator login number entered", MsgIcon::Error);
    return;
  }
  TDataModule_SQLServer& database = mainDatabase();
  DataSet others;
  // The operator's own row is left out, so keeping the same number is accepted. For a new operator
  // the excluded id is -1, which leaves out nobody.
  if (database.selectRow(others, "select OperatorId from operators where OperatorPassword=? and OperatorId<>?",
                         {db::Value(number), db::Value(int64_t{editedOperatorId})})) {
    box(this, "", "Operator login number is already in use", MsgIcon::Error);
    return;
  }
  if (QWidget* bad = binder_.firstInvalidControl()) {
    box(this, "", "'" + fromQ(static_cast<QLineEdit*>(bad)->text()) + "' is not a valid integer value", MsgIcon::Error);
    bad->setFocus();
    return;
  }
  // A refusal must leave the editor as typed: the row is posted from a copy kept until the
  // transaction commits.
  auto attempt = std::make_unique<RecordEditor>(*record_);
  // The number is not bound to the record, so it is carried over here, for an existing operator
  // only if it differs from the one loaded.
  if (record_->isNew() || record_->asString("OperatorPassword") != number)
    attempt->setValue("OperatorPassword", db::Value(number));
  const int level = ComboBox_EditExistingInvoices->currentIndex();
  // No choice (-1) and an unchanged choice are not written. Loaded 2 and chosen 2 sets nothing;
  // loaded 2 and chosen 3 sets 3.
  if (level >= 0 && level != loadedEditExistingInvoices_) attempt->setValue("EditExistingInvoices", db::Value(int64_t{level}));
  try {
    TransactionGuard transaction(database);
    // Gives the row's id, which for a new operator is the first time it is known.
    const int64_t id = attempt->post();
    if (editedOperatorId == -1) {
      // The new operator's card code, in the same transaction as its row.
      database.RunExecQuery("update operators set LoginBarcode=? where OperatorId=?",
                            {db::Value(Operator::makeLoginBarcode(static_cast<int>(id))), db::Value(id)});
    }
    transaction.commit();
    // Set only after the commit. If the save fails, the id is still -1, so the next attempt
    // inserts the row again and does not try to update one that was never kept.
    if (editedOperatorId == -1) editedOperatorId = static_cast<int>(id);
  } catch (const std::exception& e) {
    // Nothing was written (a number saved meanwhile elsewhere is refused by the unique index).
    box(this, "Cannot Save Operator", e.what(), MsgIcon::Error);
    return;
  }
  // The move below destroys the record the binder refers to, so the binder is detached first.
  binder_.setRecord(nullptr);
  record_ = std::move(attempt);
  saved = true;
  accept();
}

void TForm_Operator_Edit::Button_CancelClick() { reject(); }

// QDialog's accept() and reject() both end here, so the record is dropped after Save and after
// Cancel alike, along with any unposted changes. The binder goes first because it refers to the
// record. From then on Save and Regenerate return at their first test until loadOperator() is
// called again.
void TForm_Operator_Edit::done(int result) {
  binder_.setRecord(nullptr);
  record_.reset();
  QDialog::done(result);
}

// ---- list ----

namespace {

// Without a caption the button shows its icon alone, and the tooltip has to come from the hint;
// with a caption and no hint, the caption serves as the tooltip. At least one of the two should be
// given.
QToolButton* toolButton(QToolBar* bar, QWidget* owner, const char* name, const char* caption, const char* hint,
                        QStyle::StandardPixmap icon) {
  auto* b = makeControl<QToolButton>(owner, name);
  b->setIcon(owner->style()->standardIcon(icon));
  if (caption) {
    b->setText(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  } else {
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
  }
  b->setToolTip(hint ? hint : caption);
  bar->addWidget(b);
  return b;
}

}  // namespace

TForm_OperatorList::TForm_OperatorList(QWidget* owner) : QDialog(owner) {
  setObjectName("TForm_OperatorList");
  setWindowTitle("Operator List");
  setSizeGripEnabled(true);

  Label1 = makeControl<QLabel>(this, "Label1",
                               "Operators logon using their operator number (password) only so each operator must have "
                               "a unique operator number.  This number can be changed without having to create new "
                               "operators.");
  Label1->setWordWrap(true);
  ToolBar1 = makeControl<QToolBar>(this, "ToolBar1");
  ToolButton_NewOperator =
      toolButton(ToolBar1, this, "ToolButton_NewOperator", "New Operator", nullptr, QStyle::SP_FileIcon);
  ToolButton_EditOperator =
      toolButton(ToolBar1, this, "ToolButton_EditOperator", "Edit Operator", nullptr, QStyle::SP_FileDialogDetailedView);
  ToolButton_DeleteOperator =
      toolButton(ToolBar1, this, "ToolButton_DeleteOperator", "Delete Operator", nullptr, QStyle::SP_TrashIcon);
  ToolButton_PrintLoginBarcode = toolButton(ToolBar1, this, "ToolButton_PrintLoginBarcode", nullptr,
                                            "Print Barcode Login Label", QStyle::SP_FileDialogContentsView);
  ToolButton_DuplicateOperator = toolButton(ToolBar1, this, "ToolButton_DuplicateOperator", "Duplicate Operator",
                                            nullptr, QStyle::SP_FileDialogNewFolder);
  ToolButton_Refresh = toolButton(ToolBar1, this, "ToolButton_Refresh", "Refresh List", nullptr, QStyle::SP_BrowserReload);
  ToolButton_Exit = toolButton(ToolBar1, this, "ToolButton_Exit", "Exit", nullptr, QStyle::SP_DialogCloseButton);

  ComboBox_FilterOperators = makeControl<QComboBox>(this, "ComboBox_FilterOperators");
  ComboBox_FilterOperators->addItems({"Show all operators", "Show enabled operators only", "Show disabled operators only"});
  ComboBox_FilterOperators->setCurrentIndex(0);

  ListView_Operators = makeControl<QTreeWidget>(this, "ListView_Operators");
  ListView_Operators->setHeaderLabels({"Name", "User Level", "Disabled", "Ident"});
  ListView_Operators->setRootIsDecorated(false);
  ListView_Operators->setUniformRowHeights(true);
  ListView_Operators->setSelectionBehavior(QAbstractItemView::SelectRows);
  // One row at a time, since the actions work on a single operator id.
  ListView_Operators->setSelectionMode(QAbstractItemView::SingleSelection);
  ListView_Operators->setEditTriggers(QAbstractItemView::NoEditTriggers);

  CheckBox_LogActivity = makeControl<QCheckBox>(this, "CheckBox_LogActivity", "Log operator activity on server");

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label1);
  layout->addWidget(ToolBar1);
  layout->addWidget(ComboBox_FilterOperators);
  layout->addWidget(ListView_Operators, 1);
  layout->addWidget(CheckBox_LogActivity);
  resize(560, 480);

  connect(ToolButton_NewOperator, &QToolButton::clicked, this, [this] { newOperator(-1); });
  connect(ToolButton_EditOperator, &QToolButton::clicked, this, [this] { editSelectedOperator(); });
  connect(ListView_Operators, &QTreeWidget::itemDoubleClicked, this, [this] { editSelectedOperator(); });
  connect(ToolButton_DeleteOperator, &QToolButton::clicked, this, [this] { deleteSelectedOperator(); });
  connect(ToolButton_PrintLoginBarcode, &QToolButton::clicked, this, [this] { ToolButton_PrintLoginBarcodeClick(); });
  connect(ToolButton_DuplicateOperator, &QToolButton::clicked, this, [this] { ToolButton_DuplicateOperatorClick(); });
  connect(ToolButton_Refresh, &QToolButton::clicked, this, [this] { loadOperators(true); });
  connect(ToolButton_Exit, &QToolButton::clicked, this, [this] { reject(); });
  // `activated` fires only when the user picks an entry, so resetting the filter in initialise()
  // does not load the list a second time.
  connect(ComboBox_FilterOperators, &QComboBox::activated, this, [this] { loadOperators(false); });
  // `clicked` does not fire on setChecked(), so showing the stored setting in initialise() does
  // not write it back to the server.
  connect(CheckBox_LogActivity, &QCheckBox::clicked, this, [this] { CheckBox_LogActivityClick(); });
  centreOverOwner(this, owner);
}

void TForm_OperatorList::initialise() {
  ComboBox_FilterOperators->setCurrentIndex(0);
  loadOperators(false);
  // The options are loaded before the box is set, so that it shows the server's setting.
  loadServerOptions();
  CheckBox_LogActivity->setChecked(remoteOptions.LogActivity);
}

// With keepView the state of the view is saved before the list is cleared and put back once it is
// filled again. A changed filter and a newly added operator load without it.
void TForm_OperatorList::loadOperators(bool keepView) {
  std::unique_ptr<ListViewState> state;
  if (keepView) {
    state = std::make_unique<ListViewState>(ListView_Operators);
    state->save();
  }
  // The filter's index picks the condition: 1 adds "where OperatorDisabled=0", 2 adds "where
  // OperatorDisabled=1", and 0 adds none. The entries of the combo box must keep that order.
  std::string sql = "select OperatorId, OperatorName, UserLevel, OperatorDisabled from operators";
  if (ComboBox_FilterOperators->currentIndex() == 1) sql += " where OperatorDisabled=0";
  else if (ComboBox_FilterOperators->currentIndex() == 2) sql += " where OperatorDisabled=1";
  sql += " order by OperatorName";
  // Cleared before the select, so the list stays empty if the select fails.
  ListView_Operators->clear();
  DataSet ds;
  if (mainDatabase().RunSelectQuery(ds, sql)) {
    // The rows are gathered first and handed over in one call, after which the tree owns them.
    QList<QTreeWidgetItem*> items;
    while (!ds.eof()) {
      auto* item = new QTreeWidgetItem;
      item->setText(0, toQ(ds.fieldByName("OperatorName").asString()));
      item->setText(1, QString::number(ds.fieldByName("UserLevel").asInteger()));
      item->setText(2, ds.fieldByName("OperatorDisabled").asBoolean() ? "True" : "False");
      // getSelectedOperatorId() reads the id back from this column, so moving it means changing
      // the index there as well.
      item->setText(3, QString::number(ds.fieldByName("OperatorId").asInteger()));
      items.push_back(item);
      ds.next();
    }
    ListView_Operators->addTopLevelItems(items);
  }
  if (state) state->restore();
  autoSizeListViewColumns(ListView_Operators, 1.0f, -1);
}

int TForm_OperatorList::getSelectedOperatorId() const {
  const int index = listViewItemIndex(ListView_Operators);
  // -1 means that nothing is selected, but to loadOperator() it means a new operator, so callers
  // must test for it before passing the id on.
  if (index < 0) return -1;
  return ListView_Operators->topLevelItem(index)->text(3).toInt();
}

// Serves both New, with -1, and Duplicate, with the id to copy from. The list is reloaded only
// after a save, so Cancel leaves it as it was.
void TForm_OperatorList::newOperator(int copyFromId) {
  TForm_Operator_Edit editor(this);
  editor.loadOperator(-1, copyFromId);
  showModal(editor);
  if (editor.wasSaved()) loadOperators(false);
}

void TForm_OperatorList::editSelectedOperator() {
  const int id = getSelectedOperatorId();
  if (id == -1) return;
  TForm_Operator_Edit editor(this);
  editor.loadOperator(id, -1);
  showModal(editor);
  if (editor.wasSaved()) loadOperators(true);
}

void TForm_OperatorList::deleteSelectedOperator() {
  const int id = getSelectedOperatorId();
  if (id == -1) return;
  // Refused before the question is asked: the operator who is logged in must keep a row.
  if (id == currentOperator.getOperatorId()) {
    box(this, "Cannot Delete", "Cannot delete the currently logged in operator", MsgIcon::Error);
    return;
  }
  if (box(this, "Confirm", "Are you sure that you want to delete this operator?", MsgIcon::Question, MsgYes | MsgNo) !=
      MsgYes)
    return;
  mainDatabase().RunExecQuery("delete from operators where OperatorId=" + std::to_string(id));
  // Read again from the table, so the list shows what is stored there and not what the delete was
  // expected to do.
  loadOperators(true);
}

void TForm_OperatorList::ToolButton_DuplicateOperatorClick() {
  const int id = getSelectedOperatorId();
  // Without this test the -1 would reach newOperator() and open an ordinary new operator with the
  // standard rights in place of a copy.
  if (id == -1) {
    box(this, "No Operator Selected", "Cannot duplicate because no operator is selected.", MsgIcon::Error);
    return;
  }
  newOperator(id);
}

void TForm_OperatorList::ToolButton_PrintLoginBarcodeClick() {
  const int id = getSelectedOperatorId();
  if (id == -1) {
    box(this, "Cannot Print Login Barcode Label",
        "Cannot print login barcode label because no operator is selected.  Select an operator from the list and try "
        "again.",
        MsgIcon::Error);
    return;
  }
  LabelClass label;
  // The label object supplies the reason for a failure; a successful print shows no message.
  if (!label.printOperatorLabel(id)) box(this, "Cannot Print Login Barcode Label", label.getLastError(), MsgIcon::Error);
}

void TForm_OperatorList::CheckBox_LogActivityClick() {
  const bool on = CheckBox_LogActivity->isChecked();
  // The copy in memory is changed along with the table, so code that reads remoteOptions sees the
  // new setting without loading the options again.
  remoteOptions.LogActivity = on;
  mainDatabase().RunExecQuery(on ? "update options set LogActivity=1" : "update options set LogActivity=0");
}
