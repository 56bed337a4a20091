/*
 * Lists the contact types with their six minimum lengths, edits one of them in a dialog and copies
 * one type's minimums to the others. One constant table drives the dialog's spin boxes, the list's
 * columns after the name and the propagation's update, so the three share one order. The list
 * passes an id to the dialog, where -1 asks for a new type; in the list -1 means that nothing is
 * selected. Deletion and propagation write straight to the database and then refill the list.
 */
#include "admin/contacttypes.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <array>

#include "core/datamodule_sqlserver.h"
#include "database/recordeditor.h"
#include "platform/messagebox.h"
#include "platform/qtext.h"
#include "ui/controls.h"
#include "ui/listviewutils.h"
#include "ui/windowplace.h"

namespace {

// One minimum-length rule: its column in ContactTypes, the object name and caption of its spin
// box, and the largest value the box accepts. The column text goes into the propagation's SQL as
// it stands, so it must be a plain column name.
struct Minimum {
  const char* column;
  const char* control;
  const char* label;
  int highest;
};

// In the order of the list's columns and of the propagation.
constexpr std::array<Minimum, 6> kMinimums = {{
    {"MinTitleLen", "JvDBSpinEdit_MinTitleLen", "Min Title Length", 16},
    {"MinFirstNameLen", "JvDBSpinEdit_MinFirstNameLen", "Min First Name Length", 16},
    {"MinSurnameLen", "JvDBSpinEdit_MinSurnameLen", "Min Surname Length", 16},
    {"MinCompanyNameLen", "JvDBSpinEdit_MinCompanyNameLen", "Min Company Name Length", 16},
    {"MinAddressLen", "JvDBSpinEdit_MinAddressLen", "Min Address Length", 8},
    {"MinPostCodeLen", "JvDBSpinEdit_MinPostCodeLen", "Min Post Code Length", 8},
}};

constexpr const char* kSelect = "EXEC sp_ContactTypes_selectContactTypes";
// Ends at the equals sign because the id is appended as text: type 7 is read with
// "@contactTypeId=7".
constexpr const char* kSelectOne = "EXEC sp_ContactTypes_selectContactTypes @contactTypeId=";

}  // namespace

// ---- edit dialog ----

TForm_ContactType_Edit::TForm_ContactType_Edit(QWidget* owner) : TableEditForm(owner, "TForm_ContactType_Edit") {
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  auto* basic = makeControl<QGroupBox>(this, "GroupBox_BasicInformation", "Basic Information");
  auto* basicForm = new QFormLayout(basic);
  DBEdit_ContactTypeName = makeControl<QLineEdit>(basic, "DBEdit_ContactTypeName");
  basicForm->addRow("Contact Type Name", DBEdit_ContactTypeName);
  binder_.bindText(DBEdit_ContactTypeName, "ContactTypeName");

  auto* rules = makeControl<QGroupBox>(this, "GroupBox_ValidationRules", "Validation Rules");
  auto* rulesForm = new QFormLayout(rules);
  // The members' addresses in the order of kMinimums, since the loop stores the box made for entry
  // i through spins[i]. Entry 4 is MinAddressLen and so fills JvDBSpinEdit_MinAddressLen.
  // Reordering one list alone would leave members pointing at another column's box.
  QSpinBox** spins[] = {&JvDBSpinEdit_MinTitleLen,       &JvDBSpinEdit_MinFirstNameLen,
                        &JvDBSpinEdit_MinSurnameLen,     &JvDBSpinEdit_MinCompanyNameLen,
                        &JvDBSpinEdit_MinAddressLen,     &JvDBSpinEdit_MinPostCodeLen};
  for (size_t i = 0; i < kMinimums.size(); ++i) {
    const Minimum& m = kMinimums[i];
    auto* spin = makeControl<QSpinBox>(rules, m.control);
    // A spin box holds no value outside its range, so address and post code stop at 8 and the
    // other four at 16.
    spin->setRange(0, m.highest);
    rulesForm->addRow(m.label, spin);
    binder_.bindSpin(spin, m.column);
    *spins[i] = spin;
  }

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(basic);
  layout->addWidget(rules);
  layout->addStretch(1);
  layout->addLayout(buttonRow());
  // The height comes from the layout's hint, so this has to follow the last row and the buttons.
  resize(360, sizeHint().height());
  firstEdit_ = DBEdit_ContactTypeName;
  centreOverOwner(this, owner);
}

void TForm_ContactType_Edit::load(int id) {
  openRow(id, "ContactTypes", "ContactTypeId", "select * from ContactTypes where ContactTypeId=-1", kSelectOne,
          "New Contact Type", "Edit Contact Type");
  // Only a new type gets starting values, and it gets them before showRow, so that they are in the
  // record when the row is shown.
  if (id == -1 && record_) {
    record_->setValue("ContactTypeName", db::Value(std::string("New contact type")));
    for (const Minimum& m : kMinimums) record_->setValue(m.column, db::Value(int64_t{0}));
  }
  showRow();
}

// ---- list ----

TForm_ContactType_List::TForm_ContactType_List(QWidget* owner)
    : TableListForm(owner, "TForm_ContactType_List", "Manage Contact Types", -1) {
  setSizeGripEnabled(true);
  ToolButton_NewContactType =
      addToolButton("ToolButton_NewContactType", "New Contact Type", nullptr, QStyle::SP_FileIcon);
  ToolButton_EditContactType =
      addToolButton("ToolButton_EditContactType", nullptr, "Edit Contact Type", QStyle::SP_FileDialogDetailedView);
  ToolButton_DeleteContactType =
      addToolButton("ToolButton_DeleteContactType", nullptr, "Delete Contact Type", QStyle::SP_TrashIcon);
  addToolSeparator();
  ToolButton_PropagateValidation = addToolButton("ToolButton_PropagateValidation",
                                                 "Propagate Selected Validation Settings", nullptr,
                                                 QStyle::SP_ArrowRight);
  addToolSeparator();
  ToolButton_Refresh = addToolButton("ToolButton_Refresh", "Refresh List", nullptr, QStyle::SP_BrowserReload);
  addToolSeparator();
  ToolButton_Exit = addToolButton("ToolButton_Exit", nullptr, "Exit", QStyle::SP_DialogCloseButton);
  // fillRows writes by position: the name to column 0, the minimums to columns 1 to 6 in the order
  // of kMinimums. A changed heading order needs the same change there.
  ListView_ContactTypes = addListView("ListView_ContactTypes", {"Name", "Min Title", "Min First Name", "Min Surname",
                                                                "Min Company", "Min Address", "Min Post Code"});
  // The selected type stays marked while a tool button has the focus.
  setReportListStyle(ListView_ContactTypes);
  Label_Count = makeControl<QLabel>(this, "Label_Count", "0 entries");
  // The cast is unchecked and relies on the base form having installed a QVBoxLayout.
  static_cast<QVBoxLayout*>(layout())->addWidget(Label_Count, 0, Qt::AlignLeft);
  resize(680, 360);
  centreOverOwner(this, owner);

  connect(ToolButton_NewContactType, &QToolButton::clicked, this, [this] { newRecord(); });
  connect(ToolButton_EditContactType, &QToolButton::clicked, this, [this] { editSelected(); });
  connect(ListView_ContactTypes, &QTreeWidget::itemDoubleClicked, this, [this] { editSelected(); });
  connect(ToolButton_DeleteContactType, &QToolButton::clicked, this, [this] { deleteSelected(); });
  connect(ToolButton_PropagateValidation, &QToolButton::clicked, this,
          [this] { ToolButton_PropagateValidationClick(); });
  connect(ToolButton_Refresh, &QToolButton::clicked, this, [this] { fillList(true); });
  connect(ToolButton_Exit, &QToolButton::clicked, this, [this] { reject(); });
}

// Only appends: the old rows must be gone before this runs, or they would stay above the new ones.
void TForm_ContactType_List::fillRows() {
  int rows = 0;
  DataSet ds;
  // A select that fails leaves the list empty.
  if (DataModule_SQLServer && DataModule_SQLServer->RunSelectQuery(ds, kSelect)) {
    QList<QTreeWidgetItem*> items;
    for (; !ds.eof(); ds.next()) {
      auto* item = new QTreeWidgetItem;
      item->setText(0, toQ(ds.fieldByName("ContactTypeName").asString()));
      // Minimum i belongs in column i + 1, because the name takes column 0: MinSurnameLen is entry
      // 2 and lands in column 3, "Min Surname".
      for (size_t i = 0; i < kMinimums.size(); ++i)
        item->setText(static_cast<int>(i) + 1, toQ(ds.fieldByName(kMinimums[i].column).asString()));
      // No column shows the id, so it travels with the row as user data.
      item->setData(0, Qt::UserRole, ds.fieldByName("ContactTypeId").asInteger());
      items.push_back(item);
      ++rows;
    }
    // The tree takes ownership of the items here, and gets them in a single call instead of one
    // insertion per row.
    ListView_ContactTypes->addTopLevelItems(items);
  }
  // Also reached after a failed select, when rows is still 0 and the label reads "0 entries".
  Label_Count->setText(QString::number(rows) + " entries");
}

void TForm_ContactType_List::newRecord() { openEditor<TForm_ContactType_Edit>(-1); }

void TForm_ContactType_List::editSelected() { editSelectedIn<TForm_ContactType_Edit>(); }

void TForm_ContactType_List::deleteSelected() {
  const int id = getSelectedId();
  if (id == -1) return;
  if (showMessageBox(this, "Confirm",
                     "If a contact type has associated contacts the deletion will fail as it is in use.\n\nAttempt "
                     "to delete now?",
                     MsgIcon::None, MsgYes | MsgNo) != MsgYes)
    return;
  // A type that contacts or the options name is refused by the database: the error leaves here.
  mainDatabase().RunExecQuery("EXEC sp_ContactTypes_deleteContactType @contactTypeId=" + std::to_string(id));
  // Not reached when the delete throws, so a refused type keeps its row on screen.
  fillList(true);
}

// Reads the selected type's minimums first and then writes them with one update statement, so the
// other types change together or, if it fails, not at all.
void TForm_ContactType_List::ToolButton_PropagateValidationClick() {
  if (getSelectedId() == -1) {
    showMessageBox(this, "No Contact Type Selected",
                   "No contact type is selected.  Please select a contact type and try again.", MsgIcon::Error,
                   MsgOk);
    return;
  }
  if (showMessageBox(this, "Confirm Propagation",
                     "Validation rules for the current contact type will be propagated to all contact types.  "
                     "Continue?",
                     MsgIcon::None, MsgYes | MsgNo) != MsgYes)
    return;
  // Taken after the question is answered. This one value names both the row to read and the row
  // that the update leaves out.
  const int id = getSelectedId();
  const std::string idText = std::to_string(id);
  // The rules as stored now: a change saved elsewhere since the list was filled is what is copied.
  std::array<int, kMinimums.size()> values{};
  {
    // The block ends the data set's life before the update runs; only the numbers in values leave
    // it.
    DataSet ds;
    if (!mainDatabase().selectRow(ds, kSelectOne + idText)) {
      showMessageBox(this, "Record Not Found",
                     "The selected record was not found, it may have been removed by another user.  Refresh the "
                     "list and try again.",
                     MsgIcon::Error, MsgOk);
      return;
    }
    for (size_t i = 0; i < kMinimums.size(); ++i) values[i] = ds.fieldByName(kMinimums[i].column).asInteger();
  }
  std::string sql = "update ContactTypes set ";
  // The comma goes before each entry except the first. Minimums 1, 2, 2, 0, 4, 5 of type 3 give
  // "set
  // MinTitleLen=1,MinFirstNameLen=2,MinSurnameLen=2,MinCompanyNameLen=0,MinAddressLen=4,MinPostCodeLen=5
  // where ContactTypeId<>3".
  for (size_t i = 0; i < kMinimums.size(); ++i)
    sql += std::string(i ? "," : "") + kMinimums[i].column + "=" + std::to_string(values[i]);
  sql += " where ContactTypeId<>" + idText;
  mainDatabase().RunExecQuery(sql);
  fillList(true);
  showMessageBox(this, "Propagation Complete",
                 "The validation settings have been successfully propagated to all contact types.",
                 MsgIcon::Information, MsgOk);
}
