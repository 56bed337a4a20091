/*
 * Lists, edits, deletes and reorders the rows of five small tables, using one list window and one
 * edit dialog driven by a description of each table. That description, a Member, holds the
 * captions, control names, columns and SQL, and the windows join row ids onto the ends of its
 * statements. A list window gets its dialog from createEditForm and refills itself when the dialog
 * has saved. Row order is kept in the SortOrder column: a new row is numbered after the highest
 * when it is posted, and a move either calls a stored procedure or renumbers the rows and swaps
 * two of them in one transaction.
 */
#include "admin/sortedreferencetables.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/datamodule_sqlserver.h"
#include "database/recordeditor.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "ui/controls.h"
#include "ui/listviewutils.h"
#include "ui/windowplace.h"

namespace sortedTables {

namespace {

// The parts every member shares: its table and columns, the list select, the tool bar's names.
Member member(std::string listClass, std::string listCaption, std::string listView, std::string table,
              std::string idColumn, std::string nameColumn, std::string listSelect) {
  // Fields not set here keep their defaults, and the windows test several of them for being empty:
  // note, inUseSelect and moveProcedure each switch a feature on when filled.
  Member m;
  m.listClass = std::move(listClass);
  m.listCaption = std::move(listCaption);
  m.listView = std::move(listView);
  m.table = std::move(table);
  m.idColumn = std::move(idColumn);
  m.nameColumn = std::move(nameColumn);
  m.listSelect = std::move(listSelect);
  return m;
}

// Only the New button gets a caption; the edit and delete buttons get a hint, and the list window
// passes a null caption for them.
void toolBar(Member& m, std::string newButton, std::string newCaption, std::string editButton, std::string editHint,
             std::string deleteButton, std::string deleteHint) {
  m.newButton = std::move(newButton);
  m.newCaption = std::move(newCaption);
  m.editButton = std::move(editButton);
  m.editHint = std::move(editHint);
  m.deleteButton = std::move(deleteButton);
  m.deleteHint = std::move(deleteHint);
}

// editSelect must end where the row id belongs, because the id is joined on as text. The presets
// are applied for a new row only, and maxSortOrderSelect must return a column called SortOrder,
// which beforePost reads by that name.
void editForm(Member& m, std::string editClass, std::string newCaption, std::string editCaption,
              std::string newRowSelect, std::string editSelect, std::vector<EditControl> controls,
              std::vector<Preset> presets, std::string maxSortOrderSelect) {
  m.editClass = std::move(editClass);
  m.newRowCaption = std::move(newCaption);
  m.editRowCaption = std::move(editCaption);
  m.newRowSelect = std::move(newRowSelect);
  m.editSelect = std::move(editSelect);
  m.controls = std::move(controls);
  m.presets = std::move(presets);
  m.maxSortOrderSelect = std::move(maxSortOrderSelect);
}

// Call it after member(), since the update statement is built from m.table. For DayOptions, moving
// id 7 from place 3 to 2 gives "update DayOptions set SortOrder=2 where DayOptionId=7" and then
// "update DayOptions set SortOrder=3 where SortOrder=2 and DayOptionId<>7". A description that
// sets moveProcedure does not need these parts.
void clientMoves(Member& m, std::string sortOrderSelect, const std::string& idColumn) {
  m.sortOrderSelect = std::move(sortOrderSelect);
  m.updateStem = "update " + m.table + " set SortOrder=";
  m.whereStem = " where " + idColumn + "=";
  m.exclusionStem = " and " + idColumn + "<>";
}

db::Value text(const char* s) { return db::Value(std::string(s)); }
db::Value integer(int64_t v) { return db::Value(v); }

}  // namespace

// The description is built on the first call and lives until the program ends, so references and
// pointers to it stay valid. This table is moved by a stored procedure, hence no clientMoves. It
// has no inUseSelect either, so deletion goes straight to the question.
const Member& attachmentDescriptions() {
  static const Member m = [] {
    Member m = member("TForm_AttachmentDescription_List", "Attachment Descriptions", "ListView_Descriptions",
                      "AttachmentDescriptions", "AttachmentDescriptionId", "AttachmentDescription",
                      "EXEC sp_AttachmentDescriptions_selectAttachmentDescriptions");
    // With no subItems the id follows the name directly. In each description the columns must
    // number the subItems plus two: the name first, the id last.
    m.columns = {{"Name", 380}, {"Ident", 80}};
    m.note = "Attachment descriptons appear in the auto complete drop down box when adding or editing attachments.";
    toolBar(m, "ToolButton_New", "New Description", "ToolButton_Edit", "Edit Description", "ToolButton_Delete",
            "Delete Description");
    editForm(m, "TForm_AttachmentDescription_Edit", "New Attachment Description", "Edit Attachment Description",
             "select * from AttachmentDescriptions where AttachmentDescriptionId=-1",
             "EXEC sp_AttachmentDescriptions_selectAttachmentDescriptions @attachmentDescriptionId=",
             {{"DBEdit_AttachmentDescription", "Image Description", "AttachmentDescription"}},
             {{"AttachmentDescription", text("New attachment description")}},
             "EXEC sp_AttachmentDescriptions_selectMaxAttachmentDescriptionSortOrder");
    m.question = "Delete description?";
    m.deleteStatement = "EXEC sp_AttachmentDescriptions_deleteAttachmentDescription @attachmentDescriptionId=";
    m.moveProcedure = "EXEC sp_AttachmentDescriptions_MoveAttachmentDescriptionSortOrder @moveUp=";
    m.moveIdParameter = ",@attachmentDescriptionId=";
    return m;
  }();
  return m;
}

// Moves are done by clientMoves' statements, and the list select doubles as the source of the
// numbering, so its order decides which row gets which place.
const Member& dayOptions() {
  static const Member m = [] {
    // Rows of one SortOrder are listed, and numbered, by id on both engines.
    Member m = member("TForm_DayOptions_List", "Manage Day Options", "ListView_Options", "DayOptions", "DayOptionId",
                      "DayOptionName", "select * from DayOptions order by SortOrder, DayOptionId");
    // A width of 0 leaves the column at its automatic size; see sizeColumns.
    m.columns = {{"Name", 0}, {"Disabled", 90}, {"Ident", 0}};
    m.subItems = {SubItem::DisabledText};
    toolBar(m, "ToolButton_NewOption", "New Option", "ToolButton_EditOption", "Edit Option", "ToolButton_DeleteOption",
            "Delete Option");
    // The SortOrder preset of 20000 is only a starting value: beforePost replaces it with the
    // highest in the table plus one.
    editForm(m, "TForm_DayOption_Edit", "New Day Option", "Edit Day Option",
             "select * from DayOptions where DayOptionId=-1", "select * from DayOptions where DayOptionId=",
             {{"DBEdit_DayOptionName", "Option Name", "DayOptionName"},
              {"DBCheckBox1", "Disabled", "disabled", EditControl::Check}},
             {{"DayOptionName", text("New day option")}, {"SortOrder", integer(20000)}, {"disabled", db::Value(false)}},
             "select top 1 SortOrder from DayOptions order by SortOrder desc");
    // One row comes back for each link, and the number of rows goes between stem and tail: three
    // links read "being used for 3 day(s)."
    m.inUseSelect = "select fkDayOptionId from DayOptionsLinks where fkDayOptionId=";
    m.inUseStem = "Cannot delete this day option because it is being used for ";
    m.inUseTail = " day(s).  This option needs to be removed from these days before it can be deleted.";
    m.inUseCaption = "Cannot Delete";
    m.question = "Are you sure that you want to delete this day option?";
    m.deleteStatement = "delete from DayOptions where DayOptionId=";
    clientMoves(m, "select SortOrder from DayOptions where DayOptionId=", "DayOptionId");
    return m;
  }();
  return m;
}

// Built-in reasons, those with system=1, are kept out of the list, the renumbering and the search
// for the highest SortOrder by the same system=0 condition. The condition has to stay in step in
// all of these selects, or places and list lines would no longer agree.
const Member& discountReasons() {
  static const Member m = [] {
    Member m = member("TForm_DiscountReasonList", "Discount Reasons", "ListView_DiscountReasons", "DiscountReasons",
                      "DiscountReasonId", "DiscountReasonName",
                      "select * from DiscountReasons where system=0 order by SortOrder, DiscountReasonId");
    m.columns = {{"Name", 0}, {"Status", 0}, {"User Level", 0}, {"Ident", 80}};
    m.subItems = {SubItem::HiddenActive, SubItem::UserLevel};
    toolBar(m, "ToolButton_NewDiscountReason", "New Discount Reason", "ToolButton_EditDiscountReason",
            "Edit Discount Reason", "ToolButton_DeleteDiscountReason", "Delete Discount Reason");
    // The system preset of false matters: a new row without system=0 would not be found by the
    // list select. The dialog has no control for that column.
    editForm(m, "TForm_DiscountReasonEdit", "New Discount Reason", "Edit Discount Reason",
             "select * from DiscountReasons where DiscountReasonId=-1",
             "select * from DiscountReasons where DiscountReasonId=",
             {{"DBEdit_DiscountReasonName", "Reason Name", "DiscountReasonName"},
              {"DBEdit_UserLevel", "User Level", "UserLevel", EditControl::Integer},
              {"DBCheckBox_disabled", "Hidden (will not be pickable for new discounts if this box is ticked)", "disabled",
               EditControl::Check}},
             {{"DiscountReasonName", text("New discount Reason")},
              {"UserLevel", integer(1)},
              {"disabled", db::Value(false)},
              {"system", db::Value(false)}},
             "select top 1 SortOrder from DiscountReasons where system=0 order by SortOrder desc");
    m.inUseSelect = "select fkDiscountReasonId from InvoiceLines where fkDiscountReasonId=";
    m.inUseStem = "This discount reason cannot be deleted because it is in use by ";
    m.inUseTail = " invoice(s).";
    m.inUseCaption = "Confirm";
    m.question =
        "As discount Reasons may be associated with existing invoices they can be hidden by ticking the \"Hidden\" "
        "box.\n\nAre you sure that you want to delete this discount reason?";
    m.deleteStatement = "delete from DiscountReasons where DiscountReasonId=";
    clientMoves(m, "select SortOrder from DiscountReasons where system=0 and DiscountReasonId=", "DiscountReasonId");
    // A built-in reason that shares the neighbour's place keeps it: the till's order stays.
    m.neighbourCondition = " and system=0";
    return m;
  }();
  return m;
}

// The same procedure serves the list and the dialog; for the dialog it ends in a parameter that
// takes the row id. The list form must return the rows in display order, because renumberSortOrder
// numbers them as they arrive.
const Member& dropOptions() {
  static const Member m = [] {
    Member m = member("TForm_DropOptions_List", "Manage Drop Options", "ListView_Options", "DropOptions",
                      "DropOptionId", "DropOptionName", "EXEC sp_DropOptions_selectDropOptions");
    m.columns = {{"Name", 0}, {"Disabled", 90}, {"Ident", 0}};
    m.subItems = {SubItem::DisabledText};
    toolBar(m, "ToolButton_NewOption", "New Option", "ToolButton_EditOption", "Edit Option", "ToolButton_DeleteOption",
            "Delete Option");
    editForm(m, "TForm_DropOption_Edit", "New Drop Option", "Edit Drop Option",
             "select * from DropOptions where DropOptionId=-1", "EXEC sp_DropOptions_selectDropOptions @dropOptionId=",
             {{"DBEdit_DropOptionName", "Option Name", "DropOptionName"},
              {"DBCheckBox1", "Disabled", "disabled", EditControl::Check}},
             {{"DropOptionName", text("New drop option")}, {"SortOrder", integer(20000)}, {"disabled", db::Value(false)}},
             "select top 1 SortOrder from DropOptions order by SortOrder desc");
    m.inUseSelect = "select fkDropOptionId from DropOptionsLinks where fkDropOptionId=";
    m.inUseStem = "Cannot delete this drop option because it is being used by ";
    m.inUseTail = " drop(s).  This option needs to be removed from these drops before it can be deleted.";
    m.inUseCaption = "Cannot Delete";
    m.question = "Are you sure that you want to delete this drop option?";
    m.deleteStatement = "delete from DropOptions where DropOptionId=";
    clientMoves(m, "select SortOrder from DropOptions where DropOptionId=", "DropOptionId");
    return m;
  }();
  return m;
}

// There is no inUseSelect here. The question warns that a slot in use cannot be deleted, and a
// refusal comes from the database when the delete runs.
const Member& dropSlots() {
  static const Member m = [] {
    Member m = member("TForm_DropSlot_List", "Manage Drop Time Slots", "ListView_Slots", "DropSlots", "DropSlotId",
                      "DropSlotName", "EXEC sp_DropSlots_selectDropSlots @excludeDisabled=0");
    m.columns = {{"Name", 0}, {"Status", 0}, {"Ident", 0}};
    m.subItems = {SubItem::HiddenActive};
    toolBar(m, "ToolButton_NewSlot", "New Slot", "ToolButton_EditSlot", "Edit Slot", "ToolButton_DeleteSlot",
            "Delete Slot");
    editForm(m, "TForm_DropSlot_Edit", "New Drop Slot", "Edit Drop Slot", "select * from DropSlots where DropSlotId=-1",
             "EXEC sp_DropSlots_selectDropSlots @excludeDisabled=0, @dropSlotId=",
             {{"DBEdit_DropSlotName", "Slot Name", "DropSlotName"},
              {"DBCheckBox_disabled", "Hidden (slot will not be pickable if this box is ticked)", "disabled",
               EditControl::Check}},
             {{"DropSlotName", text("New drop slot")}, {"disabled", db::Value(false)}},
             "EXEC sp_DropSlots_selectMaxDropSlotSortOrder");
    m.question =
        "As drop slots may be associated with existing data they can be hidden by editing then and ticking the "
        "\"Hidden\" box.\n\nIf a slot is associated with existing data it can not be deleted until these "
        "associations have been removed and the deletion will fail.\n\nAttempt to delete now?";
    m.deleteStatement = "EXEC sp_DropSlots_deleteDropSlot @dropSlotId=";
    // The current place is read through a procedure, but the two updates of a swap are still plain
    // statements on DropSlots.
    clientMoves(m, "EXEC sp_DropSlots_selectDropSlotSortOrder @dropSlotId=", "DropSlotId");
    return m;
  }();
  return m;
}

// The pointers refer to the functions' static objects, so they are never null and the caller must
// not delete them. Calling this builds any description not yet used. A new table has to be added
// here as well as to the form definitions at the end.
std::vector<const Member*> allMembers() {
  return {&attachmentDescriptions(), &dayOptions(), &discountReasons(), &dropOptions(), &dropSlots()};
}

}  // namespace sortedTables

using sortedTables::EditControl;
using sortedTables::Member;
using sortedTables::SubItem;

// ---- edit dialog ----

SortedTableEdit::SortedTableEdit(const Member& member, QWidget* owner)
    : TableEditForm(owner, member.editClass.c_str()), member_(member) {
  // The controls are made from the description in its order, one grid row each, and each is bound
  // to its column so that binder_ can carry values between control and record.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  auto* grid = new QGridLayout;
  int row = 0;
  for (const EditControl& c : member.controls) {
    // A check box carries its own text, so it sits in the edit column with nothing to its left.
    if (c.kind == EditControl::Check) {
      auto* box = makeControl<QCheckBox>(this, c.name.c_str(), toQ(c.label));
      grid->addWidget(box, row++, 1);
      binder_.bindCheck(box, c.column);
      controls.push_back(box);
      continue;
    }
    // The label takes its name from the part after the first underscore: "DBEdit_UserLevel" gives
    // "Label_UserLevel". Without an underscore find returns npos, which plus one wraps to 0, so
    // the whole name is used.
    auto* label = makeControl<QLabel>(this, ("Label_" + c.name.substr(c.name.find('_') + 1)).c_str(), toQ(c.label));
    auto* edit = makeControl<QLineEdit>(this, c.name.c_str());
    label->setBuddy(edit);
    grid->addWidget(label, row, 0);
    // The row advances only here, after both label and edit have been placed on it.
    grid->addWidget(edit, row++, 1);
    binder_.bindText(edit, c.column,
                     c.kind == EditControl::Integer ? RecordBinder::Kind::Integer : RecordBinder::Kind::Text);
    controls.push_back(edit);
  }
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addStretch(1);
  layout->addLayout(buttonRow());
  // The height comes from the size hint, so this must follow the building of the layout; centring
  // in turn needs the final size.
  resize(420, sizeHint().height());
  // The first control described is taken, so the order in the description decides it; in the five
  // tables here that is the name.
  firstEdit_ = controls.empty() ? nullptr : controls.front();
  centreOverOwner(this, owner);
}

// An id of -1 asks for a new row, any other for the row with that id.
void SortedTableEdit::load(int id) {
  openRow(id, member_.table, member_.idColumn, member_.newRowSelect, member_.editSelect,
          member_.newRowCaption.c_str(), member_.editRowCaption.c_str());
  // The presets go into the record before showRow, so that the dialog opens with them filled in.
  // record_ is tested because it may still be empty after openRow.
  if (id == -1 && record_)
    for (const sortedTables::Preset& p : member_.presets) record_->setValue(p.column, p.value);
  showRow();
}

// Numbers a new row so that it lands at the end of the list.
bool SortedTableEdit::beforePost() {
  if (getId() != -1) return true;  // an existing row keeps its place
  // Read now, not when the dialog opened: a row saved meanwhile elsewhere counts. A read that
  // fails throws and nothing is posted.
  DataSet ds;
  // Stays 0 when the table has no rows, so the first row gets place 1; with a highest of 7 the new
  // row gets 8. The sum is done in 64 bits, so adding one cannot overflow an int.
  int highest = 0;
  if (mainDatabase().selectRow(ds, member_.maxSortOrderSelect)) highest = ds.fieldByName("SortOrder").asInteger();
  record_->setValue("SortOrder", db::Value(int64_t{highest} + 1));
  return true;
}

// ---- list window ----

SortedTableList::SortedTableList(const Member& member, QWidget* owner)
    : TableListForm(owner, member.listClass.c_str(), member.listCaption.c_str(),
                    static_cast<int>(member.columns.size()) - 1),
      member_(member) {
  // The base class has been told that the id is in the last column, index columns.size() - 1,
  // which is where fillRows writes it. The list must exist before the connections below are made.
  setSizeGripEnabled(true);
  ToolButton_New = addToolButton(member.newButton.c_str(), member.newCaption.c_str(), nullptr, QStyle::SP_FileIcon);
  ToolButton_EditRow =
      addToolButton(member.editButton.c_str(), nullptr, member.editHint.c_str(), QStyle::SP_FileDialogDetailedView);
  ToolButton_DeleteRow =
      addToolButton(member.deleteButton.c_str(), nullptr, member.deleteHint.c_str(), QStyle::SP_TrashIcon);
  addToolSeparator();
  ToolButton_MoveUp = addToolButton("ToolButton_MoveUp", nullptr, "Move Up", QStyle::SP_ArrowUp);
  ToolButton_MoveDown = addToolButton("ToolButton_MoveDown", nullptr, "Move Down", QStyle::SP_ArrowDown);
  addToolSeparator();
  ToolButton_Refresh = addToolButton("ToolButton_Refresh", nullptr, "Refresh Current List", QStyle::SP_BrowserReload);
  addToolSeparator();
  ToolButton_Exit = addToolButton("ToolButton_Exit", nullptr, "Exit", QStyle::SP_DialogCloseButton);
  if (!member.note.empty()) {
    Label_Note = makeControl<QLabel>(this, "Label_Note", toQ(member.note));
    Label_Note->setWordWrap(true);
    // The cast is unchecked: it relies on the window's layout being a QVBoxLayout. The note is
    // added before the list is created.
    static_cast<QVBoxLayout*>(layout())->addWidget(Label_Note);
  }
  // One caption per described column, in the same order in which fillRows sets the texts.
  QStringList captions;
  for (const sortedTables::Column& c : member.columns) captions << toQ(c.caption);
  ListView = addListView(member.listView.c_str(), captions);
  resize(member.note.empty() ? 420 : 500, 400);
  centreOverOwner(this, owner);

  // The lambdas drop the arguments of the signals. A double click goes through the selection just
  // as the edit button does, so both open the same row.
  connect(ToolButton_New, &QToolButton::clicked, this, [this] { newRecord(); });
  connect(ToolButton_EditRow, &QToolButton::clicked, this, [this] { editSelected(); });
  connect(ListView, &QTreeWidget::itemDoubleClicked, this, [this] { editSelected(); });
  connect(ToolButton_DeleteRow, &QToolButton::clicked, this, [this] { deleteSelected(); });
  connect(ToolButton_MoveUp, &QToolButton::clicked, this, [this] { moveUp(); });
  connect(ToolButton_MoveDown, &QToolButton::clicked, this, [this] { moveDown(); });
  connect(ToolButton_Refresh, &QToolButton::clicked, this, [this] { fillList(true); });
  connect(ToolButton_Exit, &QToolButton::clicked, this, [this] { reject(); });
}

void SortedTableList::fillRows() {
  // The global is tested directly, so a missing data module also gives an empty list.
  DataSet ds;
  // A select that fails leaves the list empty.
  if (!DataModule_SQLServer || !DataModule_SQLServer->RunSelectQuery(ds, member_.listSelect)) return;
  // The items are collected first and handed over in one call, after which the tree owns them.
  QList<QTreeWidgetItem*> items;
  while (!ds.eof()) {
    auto* item = new QTreeWidgetItem;
    item->setText(0, toQ(ds.fieldByName(member_.nameColumn).asString()));
    // Runs over the cells between name and id. For discount reasons, column 1 is Hidden or Active,
    // 2 the user level and 3 the id. The order of subItems must match that of the captions.
    int column = 1;
    for (SubItem s : member_.subItems) {
      switch (s) {
        // DisabledText and HiddenActive read the same column and differ only in wording. A new
        // SubItem needs its own case; without one its cell would stay blank, although the column
        // still advances.
        case SubItem::DisabledText:
          item->setText(column, ds.fieldByName("disabled").asBoolean() ? "True" : "False");
          break;
        case SubItem::HiddenActive:
          item->setText(column, ds.fieldByName("disabled").asBoolean() ? "Hidden" : "Active");
          break;
        case SubItem::UserLevel:
          item->setText(column, toQ(ds.fieldByName("UserLevel").asString()));
          break;
      }
      ++column;
    }
    // Stored as text in the last column, so the id column must stay in the list even where users
    // have no need of it.
    item->setText(column, QString::number(ds.fieldByName(member_.idColumn).asInteger()));
    items.push_back(item);
    ds.next();
  }
  ListView->addTopLevelItems(items);
}

// Automatic sizing comes first, because the fixed widths have to override it. For discount reasons
// the first three columns keep their automatic width and the last is set to 80.
void SortedTableList::sizeColumns() {
  autoSizeListViewColumns(ListView, 1.0f, -1);
  for (size_t c = 0; c < member_.columns.size(); ++c)
    if (member_.columns[c].width > 0) ListView->setColumnWidth(static_cast<int>(c), member_.columns[c].width);
}

// The dialog is held by the unique_ptr although this window is its owner: destroying it takes it
// out of the owner's children, so it is not deleted twice. The list is read again only after a
// save, so cancelling leaves it untouched.
void SortedTableList::openEditor(int id) {
  std::unique_ptr<SortedTableEdit> edit = createEditForm();
  edit->load(id);
  showModal(*edit);
  if (edit->wasSaved()) fillList(true);
}

void SortedTableList::newRecord() { openEditor(-1); }

void SortedTableList::editSelected() {
  const int id = getSelectedId();
  // The test is needed because -1 means "new row" to openEditor: without it, Edit with nothing
  // selected would start a new record.
  if (id != -1) openEditor(id);
}

// The checks run from cheap to final: selection, use by other rows, the user's consent, then the
// delete. If the delete throws, the refill below is not reached.
void SortedTableList::deleteSelected() {
  const int id = getSelectedId();
  if (id == -1) return;
  TDataModule_SQLServer& database = mainDatabase();
  const std::string idText = std::to_string(id);
  // Tables without this select skip the count and go on to the question.
  if (!member_.inUseSelect.empty()) {
    // A count that cannot be read stops the deletion with the database's error.
    DataSet ds;
    database.selectRow(ds, member_.inUseSelect + idText);
    // The rows themselves are counted, so the select must return one row per use and not a single
    // total.
    if (const int n = ds.recordCount(); n > 0) {
      showMessageBox(this, member_.inUseCaption, member_.inUseStem + std::to_string(n) + member_.inUseTail,
                     MsgIcon::Error, MsgOk);
      return;
    }
  }
  // Anything but Yes, including closing the box, leaves the row alone.
  if (showMessageBox(this, "Confirm", member_.question, MsgIcon::None, MsgYes | MsgNo) != MsgYes) return;
  // A row still referred to is refused by the database: the error leaves this handler.
  database.RunExecQuery(member_.deleteStatement + idText);
  fillList(true);
}

// Gives the listed rows the places 1, 2, 3 and so on in list order, closing gaps and separating
// ties. Day options 4, 9 and 2 with SortOrder 5, 5 and 20000 become 1, 2 and 3. swapWithNeighbour
// depends on this, as it finds the neighbour at exactly one place away.
void SortedTableList::renumberSortOrder() {
  TDataModule_SQLServer& database = mainDatabase();
  TransactionGuard transaction(database);
  std::vector<int> ids;
  {
    // The ids are all read, and the data set gone, before the first update, so the updates cannot
    // disturb the order being read.
    DataSet ds;
    if (database.selectRow(ds, member_.listSelect)) {
      while (!ds.eof()) {
        ids.push_back(ds.fieldByName(member_.idColumn).asInteger());
        ds.next();
      }
    }
  }
  // Incremented before use, so the first row gets 1; 0 is left free to mean "no place" in
  // swapWithNeighbour.
  int k = 0;
  for (int id : ids)
    database.RunExecQuery(member_.updateStem + std::to_string(++k) + member_.whereStem + std::to_string(id));
  transaction.commit();
}

// Returns true when the row changed places. The step is -1 for up and +1 for down.
bool SortedTableList::swapWithNeighbour(int id, int step) {
  TDataModule_SQLServer& database = mainDatabase();
  // The renumbering and both updates together: a failure part way leaves the order as it was.
  TransactionGuard transaction(database);
  // Must come before the place is read: the old number may have been tied or followed by a gap.
  renumberSortOrder();
  const std::string idText = std::to_string(id);
  DataSet ds;
  // Remains 0 if the row is no longer there, which the test below treats as nothing to do.
  int place = 0;
  if (database.selectRow(ds, member_.sortOrderSelect + idText)) place = ds.fieldByName("SortOrder").asInteger();
  ds.close();
  // The number of lines shown stands for the last place: with 5 lines, place 4 can move down and
  // place 5 cannot.
  const int lines = ListView->topLevelItemCount();
  // The first or the last place; a row removed meanwhile has none.
  const bool atEnd = place < 1 || (step < 0 ? place == 1 : place >= lines);
  if (!atEnd) {
    const std::string target = std::to_string(place + step);
    // After this update two rows share the target place, so the second update must leave out the
    // moved id. Moving from 3 to 2, the row becomes 2, then the other row at 2 becomes 3.
    database.RunExecQuery(member_.updateStem + target + member_.whereStem + idText);
    database.RunExecQuery(member_.updateStem + std::to_string(place) + " where SortOrder=" + target +
                          member_.exclusionStem + idText + member_.neighbourCondition);
  }
  // Committed even when nothing was swapped, so the renumbering is kept at either end of the list
  // too.
  transaction.commit();
  return !atEnd;
}

// topLevelItem returns null for an index outside the list, and the selection then stays as it was.
void SortedTableList::selectLine(int index) {
  QTreeWidgetItem* item = ListView->topLevelItem(index);
  if (!item) return;
  ListView->clearSelection();
  ListView->setCurrentItem(item);
  item->setSelected(true);
}

// The procedure does the reordering itself, so nothing is renumbered here. Moving id 12 up sends a
// statement ending in "@moveUp=1,@attachmentDescriptionId=12"; down sends 0.
void SortedTableList::moveThroughProcedure(int step) {
  const int index = listViewItemIndex(ListView);
  const int id = getSelectedId();
  mainDatabase().RunExecQuery(member_.moveProcedure + (step < 0 ? "1" : "0") + member_.moveIdParameter +
                              std::to_string(id));
  // The selection follows the row only where there is a line to go to: from index 0 upwards, or
  // from the last line downwards, it stays. The list is refilled in either case.
  if (step < 0 ? index > 0 : index < ListView->topLevelItemCount() - 1) selectLine(index + step);
  fillList(true);
}

// Common to both directions; the description decides whether the procedure or the swap is used.
void SortedTableList::move(int step) {
  const int index = listViewItemIndex(ListView);
  // Up from the first line or with none selected, down from past the last: nothing.
  if (step < 0 ? index < 1 : index >= ListView->topLevelItemCount()) return;
  const int id = getSelectedId();
  // Still needed after the position test, which a downward move passes in a filled list when no
  // line is selected.
  if (id == -1) return;
  if (!member_.moveProcedure.empty()) {
    moveThroughProcedure(step);
    return;
  }
  // At the end of the order, or when the row has gone, the list is not read again and the
  // selection stays.
  if (!swapWithNeighbour(id, step)) return;
  // The selection is restored by position: the moved row's new one.
  selectLine(index + step);
  fillList(true);
}

// Up means towards the smaller SortOrder, hence -1.
void SortedTableList::moveUp() { move(-1); }

void SortedTableList::moveDown() { move(+1); }

// ---- the members ----

#define QUENLOW_SORTED_FORMS(List, Edit, member)                                                     \
  Edit::Edit(QWidget* owner) : SortedTableEdit(sortedTables::member(), owner) {}                     \
  List::List(QWidget* owner) : SortedTableList(sortedTables::member(), owner) {}                     \
  std::unique_ptr<SortedTableEdit> List::createEditForm() { return std::make_unique<Edit>(this); }

// Each line defines both constructors of a table's pair of forms and the createEditForm that joins
// them, so a list opens the dialog of its own table. The third name must be a function in
// sortedTables, and both forms must use the same one, since their ids and columns refer to that
// table.
QUENLOW_SORTED_FORMS(TForm_AttachmentDescription_List, TForm_AttachmentDescription_Edit, attachmentDescriptions)
QUENLOW_SORTED_FORMS(TForm_DayOptions_List, TForm_DayOption_Edit, dayOptions)
QUENLOW_SORTED_FORMS(TForm_DiscountReasonList, TForm_DiscountReasonEdit, discountReasons)
QUENLOW_SORTED_FORMS(TForm_DropOptions_List, TForm_DropOption_Edit, dropOptions)
QUENLOW_SORTED_FORMS(TForm_DropSlot_List, TForm_DropSlot_Edit, dropSlots)

#undef QUENLOW_SORTED_FORMS
