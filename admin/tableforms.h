#pragma once
// The frame that the list and edit windows of the tables with more than a name share (VAT
// codes, payment methods, site locations, vans): a list window with a tool bar above a list
// view, refilled keeping its selection, that opens an edit dialog for New and Edit; and an edit
// dialog that edits one row through a RecordEditor whose fields its controls are bound to.
//
//   class TForm_Van_List : public TableListForm {
//     void fillRows() override;               // adds the lines, the id as "Ident" or data
//     ...
//   };
//   list.fillList(false);                      // refill, keepState keeps the selection
//   list.openEditor<TForm_Van_Edit>(id);       // load(id), modal, a refill when wasSaved()
//
// Statements the database refuses are not caught here: they leave the handler, and the window
// stays open as it was.
#include <QDialog>
#include <QStyle>
#include <QStyledItemDelegate>

#include <memory>
#include <string>

#include "platform/modal.h"
#include "ui/recordbinder.h"

class QLabel;
class QPushButton;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QVBoxLayout;
class RecordEditor;

// Draws a thin line under and right of every cell: a list view with grid lines.
class GridLinesDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class TableListForm : public QDialog {
  Q_OBJECT
 public:
  // The id is the text of column identColumn, or the line's data when identColumn is -1.
  TableListForm(QWidget* owner, const char* className, const char* caption, int identColumn);

  // Refills the list; keepState keeps the selected position and the scroll position.
  void fillList(bool keepState);
  // The selected line's id; -1 when none is selected.
  virtual int getSelectedId() const;

  QToolBar* ToolBar1 = nullptr;

 protected:
  // Adds the lines to the emptied list view.
  virtual void fillRows() = 0;
  // After a fill: sizes the columns to their texts.
  virtual void sizeColumns();

  QToolButton* addToolButton(const char* name, const char* caption, const char* hint, QStyle::StandardPixmap icon);
  void addToolSeparator();
  // The report-style list view, read-only, one whole line selectable; added under the tool bar.
  QTreeWidget* addListView(const char* name, const QStringList& columns);
  // A word-wrapped tip with its image, under the list.
  QLabel* addTip(const char* text);

  // Create, load(id), show modally; a refill keeping the selection when it was saved.
  template <typename Edit>
  void openEditor(int id) {
    Edit edit(this);
    edit.load(id);
    showModal(edit);
    if (edit.wasSaved()) fillList(true);
  }
  // The same for the selected line; nothing when none is selected.
  template <typename Edit>
  void editSelectedIn() {
    const int id = getSelectedId();
    if (id != -1) openEditor<Edit>(id);
  }

  QTreeWidget* listView_ = nullptr;

 private:
  QVBoxLayout* layout_ = nullptr;
  int identColumn_;
};

class TableEditForm : public QDialog {
  Q_OBJECT
 public:
  TableEditForm(QWidget* owner, const char* className);
  ~TableEditForm() override;

  bool wasSaved() const { return saved_; }
  int getId() const { return id_; }

  void Button_SaveClick();
  void Button_CancelClick();

  QPushButton* Button_Save = nullptr;
  QPushButton* Button_Cancel = nullptr;

  // Closing in any way drops a row that was not posted.
  void done(int result) override;

 protected:
  // Opens the row: for -1 the new-row select (it finds no row and gives the columns, so the
  // editor appends) with the new caption, else the edit select with the id appended.
  void openRow(int id, const std::string& table, const std::string& keyColumn, const std::string& newRowSelect,
               const std::string& editSelect, const char* newCaption, const char* editCaption);
  // Shows the fields in their bound controls, after the presets were set.
  void showRow();
  // The Save button's row of Save and Cancel, for the layout's foot.
  QLayout* buttonRow();
  // Called by Save before the post: false keeps the dialog open and posts nothing.
  virtual bool beforePost() { return true; }

  void showEvent(QShowEvent* event) override;

  std::unique_ptr<RecordEditor> record_;
  RecordBinder binder_;
  QWidget* firstEdit_ = nullptr;  // focused when the dialog shows

 private:
  int id_ = -1;
  bool saved_ = false;
};
