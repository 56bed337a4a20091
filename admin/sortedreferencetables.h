#pragma once
// The list and edit windows of the pick lists that are offered in an order the administrator
// sets: attachment descriptions, day options, discount reasons, drop options and drop time
// slots. Each table is a member described by data (captions, control names, selects, the
// statements of its moves, its delete guard and texts) and keeps classes of its own.
//
//   TForm_DropSlot_List list(panel);
//   list.fillList(false);
//   showModal(list);
//
// A new row goes last: Save reads the highest SortOrder at that moment and gives the row the
// next. Move Up and Move Down exchange the selected row with its neighbour; the attachment
// descriptions through a stored procedure, the other four by numbering the listed rows 1..n and
// swapping two places, all in one transaction, so a failure leaves the order as it was.
// Statements the database refuses are not caught here: they leave the handler, and the window
// stays open as it was.
#include <memory>
#include <string>
#include <vector>

#include "admin/referencetables.h"
#include "admin/tableforms.h"
#include "database/value.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace sortedTables {

// A list line's texts after the name, before the id.
enum class SubItem {
  DisabledText,  // "True" or "False"
  HiddenActive,  // "Hidden" or "Active"
  UserLevel,
};

struct Column {
  std::string caption;
  int width = 0;  // 0: sized to its texts
};

struct EditControl {
  enum Kind { Text, Integer, Check };
  std::string name;
  std::string label;  // the label, or the check box's caption
  std::string column;
  Kind kind = Text;
};

using Preset = referenceTables::Preset;

struct Member {
  // list window
  std::string listClass, listCaption, listView;
  std::string table, idColumn, nameColumn;
  std::vector<Column> columns;  // "Name" first, the id ("Ident") last
  std::vector<SubItem> subItems;
  std::string listSelect;
  std::string note;  // above the list, when given
  std::string newButton, newCaption, editButton, editHint, deleteButton, deleteHint;
  // edit dialog
  std::string editClass, newRowCaption, editRowCaption, newRowSelect, editSelect;
  std::vector<EditControl> controls;  // the first is the name edit, focused when shown
  std::vector<Preset> presets;
  std::string maxSortOrderSelect;  // its one column SortOrder
  // deletion: with an in-use select, a row it counts is refused
  std::string inUseSelect, inUseStem, inUseTail, inUseCaption;
  std::string question, deleteStatement;
  // moves: through a procedure (moveProcedure, "1" or "0", moveIdParameter and the id), or in
  // the client (the row's SortOrder select, the update stems and the neighbour's extra condition)
  std::string moveProcedure, moveIdParameter;
  std::string sortOrderSelect, updateStem, whereStem, exclusionStem, neighbourCondition;
};

const Member& attachmentDescriptions();
const Member& dayOptions();
const Member& discountReasons();
const Member& dropOptions();
const Member& dropSlots();
// The five, in the order above.
std::vector<const Member*> allMembers();

}  // namespace sortedTables

class SortedTableEdit : public TableEditForm {
  Q_OBJECT
 public:
  SortedTableEdit(const sortedTables::Member& member, QWidget* owner);

  // Prepares a new row (-1: the member's presets) or the row with that id.
  void load(int id);

  const sortedTables::Member& member() const { return member_; }
  std::vector<QWidget*> controls;  // in the member's order: line edits and check boxes

 protected:
  // A new row: its SortOrder is the highest at this moment plus one.
  bool beforePost() override;

 private:
  const sortedTables::Member& member_;
};

class SortedTableList : public TableListForm {
  Q_OBJECT
 public:
  SortedTableList(const sortedTables::Member& member, QWidget* owner);

  void newRecord();
  void editSelected();
  void deleteSelected();
  void moveUp();
  void moveDown();
  // Numbers the rows of the list select 1..n in the order it returns them.
  void renumberSortOrder();

  const sortedTables::Member& member() const { return member_; }

  QTreeWidget* ListView = nullptr;
  QLabel* Label_Note = nullptr;  // attachment descriptions only
  QToolButton* ToolButton_New = nullptr;  // named as the member names them
  QToolButton* ToolButton_EditRow = nullptr;
  QToolButton* ToolButton_DeleteRow = nullptr;
  QToolButton* ToolButton_MoveUp = nullptr;
  QToolButton* ToolButton_MoveDown = nullptr;
  QToolButton* ToolButton_Refresh = nullptr;
  QToolButton* ToolButton_Exit = nullptr;

 protected:
  void fillRows() override;
  void sizeColumns() override;
  virtual std::unique_ptr<SortedTableEdit> createEditForm() = 0;

 private:
  void openEditor(int id);
  void move(int step);
  void moveThroughProcedure(int step);
  // The renumbering and the swap with the neighbour step places away; false when the row is at
  // that end (the renumbering is kept, nothing else is written).
  bool swapWithNeighbour(int id, int step);
  void selectLine(int index);
  const sortedTables::Member& member_;
};

// ---- the members' windows ----

class TForm_AttachmentDescription_Edit : public SortedTableEdit {
  Q_OBJECT
 public:
  explicit TForm_AttachmentDescription_Edit(QWidget* owner = nullptr);
};
class TForm_AttachmentDescription_List : public SortedTableList {
  Q_OBJECT
 public:
  explicit TForm_AttachmentDescription_List(QWidget* owner = nullptr);

 protected:
  std::unique_ptr<SortedTableEdit> createEditForm() override;
};

class TForm_DayOption_Edit : public SortedTableEdit {
  Q_OBJECT
 public:
  explicit TForm_DayOption_Edit(QWidget* owner = nullptr);
};
class TForm_DayOptions_List : public SortedTableList {
  Q_OBJECT
 public:
  explicit TForm_DayOptions_List(QWidget* owner = nullptr);

 protected:
  std::unique_ptr<SortedTableEdit> createEditForm() override;
};

class TForm_DiscountReasonEdit : public SortedTableEdit {
  Q_OBJECT
 public:
  explicit TForm_DiscountReasonEdit(QWidget* owner = nullptr);
};
class TForm_DiscountReasonList : public SortedTableList {
  Q_OBJECT
 public:
  explicit TForm_DiscountReasonList(QWidget* owner = nullptr);

 protected:
  std::unique_ptr<SortedTableEdit> createEditForm() override;
};

class TForm_DropOption_Edit : public SortedTableEdit {
  Q_OBJECT
 public:
  explicit TForm_DropOption_Edit(QWidget* owner = nullptr);
};
class TForm_DropOptions_List : public SortedTableList {
  Q_OBJECT
 public:
  explicit TForm_DropOptions_List(QWidget* owner = nullptr);

 protected:
  std::unique_ptr<SortedTableEdit> createEditForm() override;
};

class TForm_DropSlot_Edit : public SortedTableEdit {
  Q_OBJECT
 public:
  explicit TForm_DropSlot_Edit(QWidget* owner = nullptr);
};
class TForm_DropSlot_List : public SortedTableList {
  Q_OBJECT
 public:
  explicit TForm_DropSlot_List(QWidget* owner = nullptr);

 protected:
  std::unique_ptr<SortedTableEdit> createEditForm() override;
};
