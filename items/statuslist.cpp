/*
 * Shows the ItemStatus table as an ordered list and edits its rows. The list window writes order
 * changes, deletions and the sequencing switch straight to the database, while adding and editing
 * run through a modal editor that binds its controls to one RecordEditor. That editor must be
 * loaded before it is shown, posts on Save and drops its record on closing; the list then asks it
 * whether something was saved. After a change of rows the list is read again instead of being
 * patched. The id -1 means both a new status and no selection.
 */
#include "items/statuslist.h"

#include <QCheckBox>
#include <QGridLayout>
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

#include <algorithm>

#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "database/recordeditor.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "ui/controls.h"
#include "ui/listviewutils.h"
#include "ui/recordbinder.h"
#include "ui/windowplace.h"
#include "values/sqlbuilders.h"

namespace {

// The id breaks ties, so statuses that share a SortOrder still have one fixed order.
// renumberSortOrders sorts by the same two columns; if the two differed, a move would swap the
// status with another row than the neighbour seen in the list.
const char* const kStatusesInOrder = "select * from ItemStatus order by SortOrder, ItemStatusId";
// Index of the "Ident" heading set in the list's constructor, counted from 0. fillStatuses writes
// the ItemStatusId there and getSelectedStatusId reads it back, so a column put in before it moves
// this number too.
constexpr int kIdentColumn = 8;

void errorBox(QWidget* owner, const std::string& caption, const std::string& text) {
  showMessageBox(owner, caption, text, MsgIcon::Error, MsgOk);
}

bool confirm(QWidget* owner, const std::string& question) {
  return showMessageBox(owner, "Confirm", question, MsgIcon::None, MsgYes | MsgNo) == MsgYes;
}

// The values go in the order of the question marks, the reverse of the parameters: setSortOrder(7,
// 3) sends {3, 7} and gives status 7 the place 3. It opens no transaction; that is left to
// callers, which change several rows.
void setSortOrder(int statusId, int sortOrder) {
  mainDatabase().RunExecQuery("update ItemStatus set SortOrder=? where ItemStatusId=?", {sortOrder, statusId});
}

}  // namespace

// ---- the editor ----

TForm_Status_Edit::TForm_Status_Edit(QWidget* owner) : QDialog(owner) {
  setObjectName("TForm_Status_Edit");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  binder_ = new RecordBinder(this);

  DBEdit_ItemStatusName = makeControl<QLineEdit>(this, "DBEdit_ItemStatusName");
  DBEdit_SequenceValue = makeControl<QLineEdit>(this, "DBEdit_SequenceValue");
  DBEdit_UserLevel = makeControl<QLineEdit>(this, "DBEdit_UserLevel");
  auto check = [this](const char* name, const char* text) { return makeControl<QCheckBox>(this, name, text); };
  DBCheckBox_discarded =
      check("DBCheckBox_discarded", "Discarded (tick if this is a discarded status i.e. Sold or Scrapped)");
  DBCheckBox_CountAsStock =
      check("DBCheckBox_CountAsStock", "Count as stock (include this status when monitoring stock levels)");
  DBCheckBox_NotStockAfterDelivery = check("DBCheckBox_NotStockAfterDelivery", "Don't count as stock after delivery");
  DBCheckBox_AvailableStock = check("DBCheckBox_AvailableStock", "Show as available stock");
  DBCheckBox_QuickPickList = check("DBCheckBox_QuickPickList", "Include in Quick Pick list");
  DBCheckBox_IsScrap =
      check("DBCheckBox_IsScrap", "Scrap (label action as \"Scrap\" instead of \"Collection\" in drops)");
  DBCheckBox_IsView = check("DBCheckBox_IsView", "View (label action as \"View\" instead of \"Collection\" in drops)");
  Button_Save = makeControl<QPushButton>(this, "Button_Save", "Save");
  Button_Save->setDefault(true);
  Button_Cancel = makeControl<QPushButton>(this, "Button_Cancel", "Cancel");
  // In a QDialog an auto-default button becomes the default one while it has the focus. Turned off
  // for Cancel, so that Enter stays with Save.
  Button_Cancel->setAutoDefault(false);

  binder_->bindText(DBEdit_ItemStatusName, "ItemStatusName");
  binder_->bindText(DBEdit_SequenceValue, "SequenceValue", RecordBinder::Kind::Integer);
  binder_->bindText(DBEdit_UserLevel, "UserLevel", RecordBinder::Kind::Integer);
  binder_->bindCheck(DBCheckBox_discarded, "discarded");
  binder_->bindCheck(DBCheckBox_CountAsStock, "CountAsStock");
  binder_->bindCheck(DBCheckBox_NotStockAfterDelivery, "NotStockAfterDelivery");
  binder_->bindCheck(DBCheckBox_AvailableStock, "AvailableStock");
  binder_->bindCheck(DBCheckBox_QuickPickList, "QuickPickList");
  binder_->bindCheck(DBCheckBox_IsScrap, "IsScrap");
  binder_->bindCheck(DBCheckBox_IsView, "IsView");
  // The isChecked tests limit the exclusion to a new tick: taking one away changes nothing else,
  // so both boxes may be off. CountAsStock instead shows or hides the two boxes that depend on it.
  binder_->onEdited = [this](const std::string& field) {
    if (field == "CountAsStock") applyStockVisibility();
    // Scrap and View exclude each other.
    else if (field == "IsScrap" && DBCheckBox_IsScrap->isChecked()) DBCheckBox_IsView->setChecked(false);
    else if (field == "IsView" && DBCheckBox_IsView->isChecked()) DBCheckBox_IsScrap->setChecked(false);
  };

  auto* grid = new QGridLayout;
  const std::pair<const char*, QLineEdit*> edits[] = {{"Status Type Name", DBEdit_ItemStatusName},
                                                      {"Sequence Value", DBEdit_SequenceValue},
                                                      {"User Level", DBEdit_UserLevel}};
  int row = 0;
  for (const auto& [caption, edit] : edits) {
    auto* label = new QLabel(caption, this);
    label->setBuddy(edit);
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row++, 1);
  }
  DBEdit_SequenceValue->setMaximumWidth(80);
  DBEdit_UserLevel->setMaximumWidth(80);
  auto* boxes = new QVBoxLayout;
  boxes->addWidget(DBCheckBox_discarded);
  boxes->addWidget(DBCheckBox_CountAsStock);
  // The two boxes that only matter for a count-as-stock status stand under it, indented.
  for (QCheckBox* dependent : {DBCheckBox_NotStockAfterDelivery, DBCheckBox_AvailableStock}) {
    auto* indented = new QHBoxLayout;
    indented->addSpacing(24);
    indented->addWidget(dependent);
    boxes->addLayout(indented);
  }
  boxes->addWidget(DBCheckBox_QuickPickList);
  boxes->addWidget(DBCheckBox_IsScrap);
  boxes->addWidget(DBCheckBox_IsView);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Button_Save);
  buttons->addWidget(Button_Cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(boxes);
  layout->addStretch(1);
  layout->addLayout(buttons);

  connect(Button_Save, &QPushButton::clicked, this, [this] { Button_SaveClick(); });
  connect(Button_Cancel, &QPushButton::clicked, this, [this] { Button_CancelClick(); });
  centreOverOwner(this, owner);
}

// record_ is destroyed as a member right after this body, while binder_ is a bare pointer that may
// still refer to it. Detaching first keeps the binder from holding a record that is gone.
TForm_Status_Edit::~TForm_Status_Edit() { binder_->setRecord(nullptr); }

// Can be called again on the same dialog: the saved mark is reset and the old record is replaced.
// On false there is no record and the binder stays detached, so a Save would return at once; the
// caller has to report it instead of showing the dialog.
bool TForm_Status_Edit::loadStatus(int statusId) {
  statusId_ = statusId;
  saved_ = false;
  // Must come before the next line, because assigning to record_ destroys the former RecordEditor,
  // to which the binder may still point.
  binder_->setRecord(nullptr);
  record_ = std::make_unique<RecordEditor>(mainDatabase().openSession(), "ItemStatus", "ItemStatusId");
  if (statusId == -1) {
    setWindowTitle("New Item Status Type");
    // No row: the editor appends one to the columns the select gives.
    record_->openQuery("select * from ItemStatus where ItemStatusId=-1");
    // AvailableStock starts ticked although CountAsStock does not, so its box is hidden at first
    // and already ticked once the operator turns CountAsStock on. SortOrder is not among these
    // defaults: Button_SaveClick sets it at the time of saving.
    record_->setValue("ItemStatusName", std::string("New status type"));
    for (const char* flag : {"discarded", "CountAsStock", "NotStockAfterDelivery", "QuickPickList", "IsScrap", "IsView"})
      record_->setValue(flag, false);
    record_->setValue("AvailableStock", true);
    record_->setValue("SequenceValue", 0);
    record_->setValue("UserLevel", 1);
  } else {
    setWindowTitle("Edit Item Status Type");
    if (!record_->open(statusId)) {
      record_.reset();
      return false;
    }
  }
  // The record is attached once its values are in place, and the visibility is worked out after
  // that, since applyStockVisibility reads the box and not the record.
  binder_->setRecord(record_.get());
  applyStockVisibility();
  return true;
}

void TForm_Status_Edit::applyStockVisibility() {
  // Hidden boxes keep their values.
  const bool counted = DBCheckBox_CountAsStock->isChecked();
  DBCheckBox_AvailableStock->setVisible(counted);
  DBCheckBox_NotStockAfterDelivery->setVisible(counted);
}

void TForm_Status_Edit::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  DBEdit_ItemStatusName->setFocus();
}

// Checks the texts first, then posts. After a refusal or a database error the dialog stays open
// with its record attached, so the operator can correct the input and press Save again.
void TForm_Status_Edit::Button_SaveClick() {
  if (!record_ || !record_->isOpen()) return;
  if (DBEdit_ItemStatusName->text().trimmed().isEmpty()) {
    errorBox(this, "Missing Status Type Name", "Please enter a name for this status type");
    return;
  }
  if (DBEdit_SequenceValue->text().trimmed().isEmpty()) DBEdit_SequenceValue->setText("0");
  for (const auto& [edit, caption] : {std::pair<QLineEdit*, const char*>{DBEdit_SequenceValue, "Sequence Value"},
                                      std::pair<QLineEdit*, const char*>{DBEdit_UserLevel, "User Level"}}) {
    if (binder_->firstInvalidControl() == edit || edit->text().trimmed().isEmpty()) {
      errorBox(this, caption, std::string("Please enter a valid number for ") + caption);
      return;
    }
  }
  try {
    // With a highest SortOrder of 7 a new status gets 8; in an empty table max gives null,
    // value_or turns that into 0 and the first status gets 1. The maximum is read here and not on
    // loading, so statuses added while the editor was open are counted.
    TransactionGuard transaction(mainDatabase());
    // A new status lists last: the next place after the highest.
    if (statusId_ == -1)
      record_->setValue("SortOrder", mainDatabase().selectInteger("select max(SortOrder) from ItemStatus").value_or(0) + 1);
    const int64_t key = record_->post();
    transaction.commit();
    statusId_ = static_cast<int>(key);
  } catch (const DatabaseError& e) {
    errorBox(this, "Cannot Save Status Type", std::string("The status type could not be saved.\n\n") + e.what());
    return;
  }
  saved_ = true;
  accept();
}

void TForm_Status_Edit::Button_CancelClick() { reject(); }

// accept and reject both end here, and so does the window's close button, which QDialog turns into
// a reject. The binder lets go before the record is destroyed. saved_ is left alone, so that
// openEditor can still ask wasSaved afterwards. Another use of the dialog needs a new loadStatus.
void TForm_Status_Edit::done(int result) {
  binder_->setRecord(nullptr);
  record_.reset();
  QDialog::done(result);
}

// ---- the list ----

TForm_StatusList::TForm_StatusList(QWidget* owner) : QDialog(owner) {
  setObjectName("TForm_StatusList");
  setWindowTitle("Edit Item Statuses");
  setSizeGripEnabled(true);

  Memo_Info = makeControl<QPlainTextEdit>(this, "Memo_Info");
  Memo_Info->setReadOnly(true);
  Memo_Info->setPlainText(
      "For improved security a Sequence Number can be applied to each status.\n"
      "\n"
      "Operators without the \"Move Up Status Sequence\" permisison enabled, can only change the status of items if \n"
      "the new status' sequence number is the same or greater than that of the item's current status (they cannot  \n"
      "move statuses \"upwards\").\n"
      "\n"
      "The same Sequence Value can be used for many statuses.  Negative values may be used.\n"
      "\n"
      "To enable this feature tick the box below and set \"Sequence\" values to each status type.");
  Memo_Info->setFixedHeight(Memo_Info->fontMetrics().lineSpacing() * 10);
  CheckBox_EnforceStatusSequencing =
      makeControl<QCheckBox>(this, "CheckBox_EnforceStatusSequencing", "Enforce Status Sequencing");

  ToolBar1 = makeControl<QToolBar>(this, "ToolBar1");
  ToolBar1->setIconSize(QSize(24, 24));
  ToolButton_NewType = makeToolButton(ToolBar1, this, "ToolButton_NewType", "New Type", {}, QStyle::SP_FileIcon);
  ToolButton_EditStatusType = makeToolButton(ToolBar1, this, "ToolButton_EditStatusType", {}, "Edit Status Type",
                                             QStyle::SP_FileDialogDetailedView);
  ToolButton_DeleteStatusType =
      makeToolButton(ToolBar1, this, "ToolButton_DeleteStatusType", {}, "Delete Status Type", QStyle::SP_TrashIcon);
  ToolBar1->addSeparator();
  ToolButton_MoveUp = makeToolButton(ToolBar1, this, "ToolButton_MoveUp", "Move Up", {}, QStyle::SP_ArrowUp);
  ToolButton_MoveDown = makeToolButton(ToolBar1, this, "ToolButton_MoveDown", "Move Down", {}, QStyle::SP_ArrowDown);
  ToolButton_SortByName =
      makeToolButton(ToolBar1, this, "ToolButton_SortByName", "Sort by Name", {}, QStyle::SP_FileDialogListView);
  ToolBar1->addSeparator();
  ToolButton_Refresh =
      makeToolButton(ToolBar1, this, "ToolButton_Refresh", {}, "Refresh Current List", QStyle::SP_BrowserReload);
  ToolBar1->addSeparator();
  ToolButton_Exit = makeToolButton(ToolBar1, this, "ToolButton_Exit", {}, "Exit", QStyle::SP_DialogCloseButton);

  ListView_Status = makeControl<QTreeWidget>(this, "ListView_Status");
  ListView_Status->setHeaderLabels(
      {"Name", "Discarded", "Count as Stock", "Sequence", "Quick Pick", "Scrap", "View", "User Level", "Ident"});
  ListView_Status->setRootIsDecorated(false);
  ListView_Status->setUniformRowHeights(true);
  ListView_Status->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListView_Status->setSelectionMode(QAbstractItemView::SingleSelection);
  ListView_Status->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Label_Tip = makeControl<QLabel>(this, "Label_Tip",
                                  "Tip: The default status used for selling items is set in the Organisation Options.");

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Memo_Info);
  layout->addWidget(CheckBox_EnforceStatusSequencing);
  layout->addWidget(ToolBar1);
  layout->addWidget(ListView_Status, 1);
  layout->addWidget(Label_Tip);
  resize(760, 560);

  connect(ToolButton_NewType, &QToolButton::clicked, this, [this] { newStatus(); });
  connect(ToolButton_EditStatusType, &QToolButton::clicked, this, [this] { editSelectedStatus(); });
  connect(ListView_Status, &QTreeWidget::itemDoubleClicked, this, [this] { editSelectedStatus(); });
  connect(ToolButton_DeleteStatusType, &QToolButton::clicked, this, [this] { deleteSelectedStatus(); });
  connect(ToolButton_MoveUp, &QToolButton::clicked, this, [this] { moveSelectedUp(); });
  connect(ToolButton_MoveDown, &QToolButton::clicked, this, [this] { moveSelectedDown(); });
  connect(ToolButton_SortByName, &QToolButton::clicked, this, [this] { ToolButton_SortByNameClick(); });
  connect(ToolButton_Refresh, &QToolButton::clicked, this, [this] { fillStatuses(true); });
  connect(ToolButton_Exit, &QToolButton::clicked, this, [this] { reject(); });
  // clicked: the operator's click only, never the fill's setChecked.
  connect(CheckBox_EnforceStatusSequencing, &QCheckBox::clicked, this,
          [this] { CheckBox_EnforceStatusSequencingClick(); });
  centreOverOwner(this, owner);
}

void TForm_StatusList::loadStatuses() { fillStatuses(false); }

// keepState saves the view before the clear and restores it once the new rows are in. The order
// matters, because clear also drops the current row that a restore is meant to bring back.
void TForm_StatusList::fillStatuses(bool keepState) {
  ListViewState state(ListView_Status);
  if (keepState) state.save();
  ListView_Status->clear();
  DataSet options;
  // The switch is read again with each fill, so a change made on another workstation shows up on
  // Refresh. With no row or a failed query the box keeps its tick.
  if (DataModule_SQLServer->RunSelectQuery(options, "select top 1 EnforceStatusSequencing from options") && !options.eof())
    CheckBox_EnforceStatusSequencing->setChecked(options.fieldByName("EnforceStatusSequencing").asBoolean());
  DataSet ds;
  if (DataModule_SQLServer->RunSelectQuery(ds, kStatusesInOrder)) {
    QList<QTreeWidgetItem*> rows;
    for (; !ds.eof(); ds.next()) {
      auto* row = new QTreeWidgetItem;
      auto flag = [&ds](const char* column) { return toQ(yesOrDash(ds.fieldByName(column).asBoolean())); };
      row->setText(0, toQ(ds.fieldByName("ItemStatusName").asString()));
      row->setText(1, flag("discarded"));
      row->setText(2, flag("CountAsStock"));
      row->setText(3, QString::number(ds.fieldByName("SequenceValue").asInteger()));
      row->setText(4, flag("QuickPickList"));
      row->setText(5, flag("IsScrap"));
      row->setText(6, flag("IsView"));
      row->setText(7, QString::number(ds.fieldByName("UserLevel").asInteger()));
      row->setText(kIdentColumn, QString::number(ds.fieldByName("ItemStatusId").asInteger()));
      rows.push_back(row);
    }
    ListView_Status->addTopLevelItems(rows);
  }
  if (keepState) state.restore();
  autoSizeListViewColumns(ListView_Status, 1.0f, -1);
}

int TForm_StatusList::getSelectedStatusId() const {
  const int index = listViewItemIndex(ListView_Status);
  if (index < 0) return -1;
  bool ok = false;
  const int id = ListView_Status->topLevelItem(index)->text(kIdentColumn).toInt(&ok);
  return ok ? id : -1;
}

// Closes gaps and ties: ids 4, 9 and 2 with the orders 5, 5 and 20 get 1, 2 and 3. The ids are
// read in full before the first update, so the loop is not disturbed by the orders it writes.
// There is no catch here; a DatabaseError goes on to the caller.
void TForm_StatusList::renumberSortOrders() {
  TransactionGuard transaction(mainDatabase());
  int n = 0;
  for (int id : mainDatabase().selectIds("select ItemStatusId from ItemStatus order by SortOrder, ItemStatusId"))
    setSortOrder(id, ++n);
  transaction.commit();
}

void TForm_StatusList::openEditor(int statusId) {
  TForm_Status_Edit editor(this);
  if (!editor.loadStatus(statusId)) {
    errorBox(this, "Status Not Found", "This status type no longer exists.");
    fillStatuses(true);
    return;
  }
  showModal(editor);
  if (editor.wasSaved()) fillStatuses(true);
}

void TForm_StatusList::newStatus() { openEditor(-1); }

void TForm_StatusList::editSelectedStatus() {
  const int id = getSelectedStatusId();
  // Without this test, having no row selected would open the editor for a new status, as
  // loadStatus takes -1 to mean that.
  if (id != -1) openEditor(id);
}

// Two counts come before the question, so the operator is asked only about a status that passed
// them and otherwise learns how many rows hold it. The delete itself is the last test, as the
// database can still refuse it.
void TForm_StatusList::deleteSelectedStatus() {
  const int id = getSelectedStatusId();
  if (id == -1) return;
  try {
    TDataModule_SQLServer& database = mainDatabase();
    DataSet ds;
    database.selectRow(ds, "select ItemId from items where system=0 and fkItemStatusId=?", {id});
    if (const int items = ds.recordCount(); items > 0) {
      errorBox(this, "Status in Use",
               "This status type cannot be deleted because it is being used by " + std::to_string(items) +
                   " existing items\n\n.The status of these items will need to changed before this status type can "
                   "be removed");
      return;
    }
    database.selectRow(ds, "select EntryId from LOG_ItemStatusHistory where fkItemStatusId=?", {id});
    if (const int entries = ds.recordCount(); entries > 0) {
      errorBox(this, "Status in Use",
               "This status type cannot be deleted because it is being used by " + std::to_string(entries) +
                   " status history entries.\n\nIt is recommended that this status type is disabled (instead of "
                   "deleted) to preserve historical data.");
      return;
    }
    if (!confirm(this, "Are you sure that you want to delete this status type?")) return;
    // Rows the checks above do not count (built-in items, the organisation's default statuses)
    // still hold it: the database refuses and nothing changes.
    database.RunExecQuery("delete from ItemStatus where ItemStatusId=?", {id});
  } catch (const DatabaseError& e) {
    errorBox(this, "Status in Use",
             std::string("This status type cannot be deleted because it is still in use.\n\n") + e.what());
    return;
  }
  fillStatuses(true);
}

// With ids 3, 5 and 7 at the orders 10, 10 and 40, moving id 5 up first renumbers them to 1, 2 and
// 3. Then place is 2 and target 1: id 5 gets 1, and the other status at 1, id 3, gets 2.
void TForm_StatusList::moveSelected(int step) {
  const int index = listViewItemIndex(ListView_Status);
  if (index < 0 || (step < 0 && index == 0)) return;
  const int id = getSelectedStatusId();
  if (id == -1) return;
  const int rows = ListView_Status->topLevelItemCount();
  try {
    TDataModule_SQLServer& database = mainDatabase();
    TransactionGuard transaction(database);
    renumberSortOrders();
    // Read from the table after the renumbering, as the row's index may be out of date if statuses
    // changed since the list was filled. A status deleted meanwhile gives 0, which fails the place
    // >= 1 test.
    const int place = static_cast<int>(
        database.selectInteger("select SortOrder from ItemStatus where ItemStatusId=?", {id}).value_or(0));
    const int target = place + step;
    // The last row moved down fails here: of 4 rows, place 4 gives target 5. Nothing is swapped
    // then, but the renumbering is still committed.
    if (place >= 1 && target >= 1 && target <= rows) {
      setSortOrder(id, target);
      // After the first update two statuses stand at target, so the id test keeps the moved one
      // from being sent back to its old place.
      database.RunExecQuery("update ItemStatus set SortOrder=? where SortOrder=? and ItemStatusId<>?",
                            {place, target, id});
    }
    transaction.commit();
  } catch (const DatabaseError& e) {
    errorBox(this, "Cannot Move Status Type", std::string("The status types could not be reordered.\n\n") + e.what());
    return;
  }
  // clamp covers the last row moved down: index 3 of 4 rows gives 4 and is brought back to 3. The
  // current row is set before the refill, so the state saved there is that of the new place.
  const int next = std::clamp(index + step, 0, rows - 1);
  ListView_Status->setCurrentItem(ListView_Status->topLevelItem(next));
  fillStatuses(true);
}

void TForm_StatusList::moveSelectedUp() { moveSelected(-1); }

void TForm_StatusList::moveSelectedDown() { moveSelected(+1); }

void TForm_StatusList::ToolButton_SortByNameClick() {
  if (!confirm(this, "Sort all by name (current sort order will be lost)?")) return;
  try {
    TDataModule_SQLServer& database = mainDatabase();
    TransactionGuard transaction(database);
    int n = 0;
    for (int id : database.selectIds("select ItemStatusId,ItemStatusName from ItemStatus order by ItemStatusName"))
      setSortOrder(id, ++n);
    transaction.commit();
  } catch (const DatabaseError& e) {
    errorBox(this, "Cannot Sort Status Types", std::string("The status types could not be sorted.\n\n") + e.what());
    return;
  }
  fillStatuses(false);
}

// clicked arrives after the box has changed, so isChecked is already the wanted value. A failed
// update puts the tick back with setChecked, which emits no clicked and so does not lead here
// again. remoteOptions changes only once the database has taken the value.
void TForm_StatusList::CheckBox_EnforceStatusSequencingClick() {
  const bool enforce = CheckBox_EnforceStatusSequencing->isChecked();
  try {
    mainDatabase().RunExecQuery("update options set EnforceStatusSequencing=" + boolToSqlText(enforce));
  } catch (const DatabaseError& e) {
    CheckBox_EnforceStatusSequencing->setChecked(!enforce);
    errorBox(this, "Cannot Save Option", std::string("The option could not be saved.\n\n") + e.what());
    return;
  }
  // The status rules on this workstation follow at once.
  remoteOptions.EnforceStatusSequencing = enforce;
}
