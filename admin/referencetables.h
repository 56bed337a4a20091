#pragma once
// The list and edit windows of the short reference tables (agencies, benefits, contact GDPR
// statuses, contact statuses, countries, ethnicities, hear sources, invoice statuses, regions).
// One list window and one edit dialog do the work; each table is a member described by data
// (captions, control names, selects, presets, deletion guards and texts) and keeps classes of
// its own, so that its windows and controls carry their own names.
//
//   TForm_Agency_List list(panel);
//   list.fillList(false);
//   showModal(list);
//
// The list's New and Edit open the member's edit dialog: load(id) (-1 for a new row), modal
// show, and a refill keeping the selection when wasSaved(). The dialog edits one row of the
// member's table through a RecordEditor whose fields its edits are bound to; Save posts it.
// Statements the database refuses (a row still in use, a value a column refuses) are not
// caught here: they leave the handler, and the window stays open as it was.
#include <QDialog>

#include <memory>
#include <string>
#include <vector>

#include "database/value.h"
#include "platform/messagebox.h"
#include "ui/recordbinder.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;
class QToolButton;
class QTreeWidget;
class RecordEditor;

namespace referenceTables {

struct EditControl {
  std::string name;    // DBEdit_…
  std::string label;
  std::string column;
  bool integer = false;
};

struct Preset {
  std::string column;
  db::Value value;
};

// Which guards run before a deletion is asked, in which order.
enum class Guards {
  None,                 // the question only; the database refuses a row still in use
  LastInUseDefault,     // the status tables
  LastDefaultInUse,     // the hear sources
};

struct Member {
  // list window
  std::string listClass, listCaption, listView;
  std::string idColumn, nameColumn;
  bool userLevelColumn = false;  // a "User Level" column after the name
  bool identColumn = false;      // the id shown as "Ident"; otherwise kept as the line's data
  std::string listSelect;
  // tool bar
  std::string newButton, newCaption, editButton, editHint, deleteButton, deleteHint, refreshHint, exitButton;
  // edit dialog
  std::string editClass, newRowCaption, editRowCaption, newRowSelect, editSelect, table;
  bool sizeableEdit = false;
  std::vector<EditControl> controls;  // the first is the name edit, focused when shown
  std::vector<Preset> presets;
  // deletion
  Guards guards = Guards::None;
  MsgIcon refusalIcon = MsgIcon::None;
  std::string lastRowSelect, lastRowText;
  std::string inUseSelect, inUseStem, inUseTail;
  std::string defaultSelect, defaultColumn, defaultText;
  std::string question, questionCaption, deleteStatement;
  // regions: the " (default)" mark, Toggle Default and the tip
  bool defaultRegion = false;
};

const Member& agencies();
const Member& benefits();
const Member& contactGDPRStatuses();
const Member& contactStatuses();
const Member& countries();
const Member& ethnicities();
const Member& hearSources();
const Member& invoiceStatuses();
const Member& regions();
// The nine, in the order above.
std::vector<const Member*> allMembers();

}  // namespace referenceTables

class ReferenceTableEdit : public QDialog {
  Q_OBJECT
 public:
  ReferenceTableEdit(const referenceTables::Member& member, QWidget* owner);
  ~ReferenceTableEdit() override;

  // Prepares a new row (-1: the member's presets) or the row with that id.
  void load(int id);
  bool wasSaved() const { return saved_; }
  int getId() const { return id_; }

  void Button_SaveClick();
  void Button_CancelClick();

  QPushButton* Button_Save = nullptr;
  QPushButton* Button_Cancel = nullptr;
  std::vector<QLineEdit*> edits;  // in the member's order

  // Closing in any way drops a row that was not posted.
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  const referenceTables::Member& member_;
  std::unique_ptr<RecordEditor> record_;
  RecordBinder binder_;
  int id_ = -1;
  bool saved_ = false;
};

class ReferenceTableList : public QDialog {
  Q_OBJECT
 public:
  ReferenceTableList(const referenceTables::Member& member, QWidget* owner);

  // Refills the list from the member's select; keepState keeps the selected position and the
  // scroll position.
  void fillList(bool keepState);
  // The selected row's id; -1 when none is selected.
  int getSelectedId() const;
  void newRecord();
  void editSelected();
  void deleteSelected();
  // Regions: makes the selected region the organisation's default, or clears it when it is.
  void ToolButton_ToggleDefaultClick();

  const referenceTables::Member& member() const { return member_; }

  QToolBar* ToolBar1 = nullptr;
  QToolButton* ToolButton_New = nullptr;  // named as the member names them
  QToolButton* ToolButton_EditRow = nullptr;
  QToolButton* ToolButton_DeleteRow = nullptr;
  QToolButton* ToolButton_ToggleDefault = nullptr;  // regions only
  QToolButton* ToolButton_Refresh = nullptr;
  QToolButton* ToolButton_Exit = nullptr;
  QTreeWidget* ListView = nullptr;
  QLabel* Label_Tip = nullptr;  // regions only

 protected:
  virtual std::unique_ptr<ReferenceTableEdit> createEditForm() = 0;

 private:
  void openEditor(int id);
  bool guardRefuses(int id);
  int defaultRegionId();
  const referenceTables::Member& member_;
};

// ---- the members' windows ----

class TForm_Agency_Edit : public ReferenceTableEdit {
  Q_OBJECT
 public:
  explicit TForm_Agency_Edit(QWidget* owner = nullptr);
};
class TForm_Agency_List : public ReferenceTableList {
  Q_OBJECT
 public:
  explicit TForm_Agency_List(QWidget* owner = nullptr);

 protected:
  std::unique_ptr<ReferenceTableEdit> createEditForm() override;
};

class TForm_Benefit_Edit : public ReferenceTableEdit {
  Q_OBJECT
 public:
  explicit TForm_Benefit_Edit(QWidget* owner = nullptr);
};
class TForm_Benefit_List : public ReferenceTableList {
  Q_OBJECT
 public:
  explicit TForm_Benefit_List(QWidget* owner = nullptr);

 protected:
  std::unique_ptr<ReferenceTableEdit> createEditForm() override;
};

class TForm_ContactGDPRStatusEdit : public ReferenceTableEdit {
  Q_OBJECT
 public:
  explicit TForm_ContactGDPRStatusEdit(QWidget* owner = nullptr);
};
class TForm_ContactGDPRStatusList : public ReferenceTableList {
  Q_OBJECT
 public:
  explicit TForm_ContactGDPRStatusList(QWidget* owner = nullptr);

 protected:
  std::unique_ptr<ReferenceTableEdit> createEditForm() override;
};

class TForm_ContactStatusEdit : public ReferenceTableEdit {
  Q_OBJECT
 public:
  explicit TForm_ContactStatusEdit(QWidget* owner = nullptr);
};
class TForm_ContactStatusList : public ReferenceTableList {
  Q_OBJECT
 public:
  explicit TForm_ContactStatusList(QWidget* owner = nullptr);

 protected:
  std::unique_ptr<ReferenceTableEdit> createEditForm() override;
};

class TForm_Country_Edit : public ReferenceTableEdit {
  Q_OBJECT
 public:
  explicit TForm_Country_Edit(QWidget* owner = nullptr);
};
class TForm_Country_List : public ReferenceTableList {
  Q_OBJECT
 public:
  explicit TForm_Country_List(QWidget* owner = nullptr);

 protected:
  std::unique_ptr<ReferenceTableEdit> createEditForm() override;
};

class TForm_Ethnicity_Edit : public ReferenceTableEdit {
  Q_OBJECT
 public:
  explicit TForm_Ethnicity_Edit(QWidget* owner = nullptr);
};
class TForm_Ethnicity_List : public ReferenceTableList {
  Q_OBJECT
 public:
  explicit TForm_Ethnicity_List(QWidget* owner = nullptr);

 protected:
  std::unique_ptr<ReferenceTableEdit> createEditForm() override;
};

class TForm_HearSourceEdit : public ReferenceTableEdit {
  Q_OBJECT
 public:
  explicit TForm_HearSourceEdit(QWidget* owner = nullptr);
};
class TForm_HearSourcesList : public ReferenceTableList {
  Q_OBJECT
 public:
  explicit TForm_HearSourcesList(QWidget* owner = nullptr);

 protected:
  std::unique_ptr<ReferenceTableEdit> createEditForm() override;
};

class TForm_InvoiceStatusEdit : public ReferenceTableEdit {
  Q_OBJECT
 public:
  explicit TForm_InvoiceStatusEdit(QWidget* owner = nullptr);
};
class TForm_InvoiceStatusList : public ReferenceTableList {
  Q_OBJECT
 public:
  explicit TForm_InvoiceStatusList(QWidget* owner = nullptr);
  // The administration panel's first call: fillList(false).
  void initialise() { fillList(false); }

 protected:
  std::unique_ptr<ReferenceTableEdit> createEditForm() override;
};

class TForm_Region_Edit : public ReferenceTableEdit {
  Q_OBJECT
 public:
  explicit TForm_Region_Edit(QWidget* owner = nullptr);
};
class TForm_Region_List : public ReferenceTableList {
  Q_OBJECT
 public:
  explicit TForm_Region_List(QWidget* owner = nullptr);

 protected:
  std::unique_ptr<ReferenceTableEdit> createEditForm() override;
};
