/*
 * Lets the user move fields between two list boxes and reorder the shown ones. The button handlers
 * that edit the choice change fieldList first and then call refreshLists, which rebuilds both
 * boxes from it, so the boxes hold no state of their own beyond focus and selection. Two id
 * vectors run in step with the box lines and turn a line number back into a field id. A session
 * starts with setFieldList and ends with OK, which sets the confirmed flag, or with Cancel.
 */
#include "ui/fieldchooser.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/messagebox.h"
#include "platform/qtext.h"
#include "ui/controls.h"
#include "ui/windowplace.h"

namespace {

QPushButton* button(QWidget* parent, const char* name, const char* caption) {
  auto* b = makeControl<QPushButton>(parent, name, caption);
  // A push button in a dialog is auto-default unless told otherwise, and Enter could then click a
  // focused Add or Remove button.
  b->setAutoDefault(false);
  return b;
}

QListWidget* fieldBox(QWidget* parent, const char* name) {
  auto* box = makeControl<QListWidget>(parent, name);
  // Several lines can be selected for Add and Remove; moveShownField refuses more than one.
  box->setSelectionMode(QAbstractItemView::ExtendedSelection);
  box->setToolTip("Use Ctrl + left click to multiselect.");
  return box;
}

// The selected lines' positions, top to bottom.
std::vector<int> selectedRows(const QListWidget* box) {
  std::vector<int> rows;
  for (int row = 0; row < box->count(); ++row)
    if (box->item(row)->isSelected()) rows.push_back(row);
  return rows;
}

void focusRow(QListWidget* box, int row) {
  box->setCurrentRow(row);
  // The item is null for row -1, which happens when the box is empty or had no current line.
  if (QListWidgetItem* item = box->item(row)) item->setSelected(true);
}

}  // namespace

TForm_FieldChooser::TForm_FieldChooser(QWidget* owner) : QDialog(owner) {
  setObjectName("Form_FieldChooser");
  setWindowTitle(toQ(fieldList.getDescription()));
  setFixedSize(620, 400);

  ListBox_AvailableFields = fieldBox(this, "ListBox_AvailableFields");
  ListBox_ShowFields = fieldBox(this, "ListBox_ShowFields");
  Button_Add = button(this, "Button_Add", "Add >");
  Button_Remove = button(this, "Button_Remove", "< Remove");
  Button_AddAll = button(this, "Button_AddAll", "Add All >>");
  Button_RemoveAll = button(this, "Button_RemoveAll", "<< Remove All");
  Button_ResetToDefault = button(this, "Button_ResetToDefault", "Reset to Default");
  Button_MoveUp = button(this, "Button_MoveUp", "Move up");
  Button_MoveDown = button(this, "Button_MoveDown", "Move down");
  const OkCancelRow bottom = makeOkCancelRow(this);  // Escape rejects the dialog too
  Button_OK = bottom.ok;
  Button_Cancel = bottom.cancel;

  auto* middle = new QVBoxLayout;
  middle->addStretch(1);
  middle->addWidget(Button_Add);
  middle->addWidget(Button_Remove);
  middle->addSpacing(12);
  middle->addWidget(Button_AddAll);
  middle->addWidget(Button_RemoveAll);
  middle->addStretch(1);
  auto* moves = new QVBoxLayout;
  moves->addStretch(1);
  moves->addWidget(Button_MoveUp);
  moves->addWidget(Button_MoveDown);
  moves->addStretch(1);
  auto* lists = new QGridLayout;
  lists->addWidget(new QLabel("Available Fields", this), 0, 0);
  lists->addWidget(new QLabel("Show Fields", this), 0, 2);
  lists->addWidget(ListBox_AvailableFields, 1, 0);
  lists->addLayout(middle, 1, 1);
  lists->addWidget(ListBox_ShowFields, 1, 2);
  lists->addLayout(moves, 1, 3);
  bottom.layout->insertWidget(0, Button_ResetToDefault);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(lists, 1);
  layout->addLayout(bottom.layout);

  connect(Button_Add, &QPushButton::clicked, this, [this] { Button_AddClick(); });
  connect(Button_Remove, &QPushButton::clicked, this, [this] { Button_RemoveClick(); });
  connect(Button_AddAll, &QPushButton::clicked, this, [this] { Button_AddAllClick(); });
  connect(Button_RemoveAll, &QPushButton::clicked, this, [this] { Button_RemoveAllClick(); });
  connect(Button_ResetToDefault, &QPushButton::clicked, this, [this] { Button_ResetToDefaultClick(); });
  connect(Button_MoveUp, &QPushButton::clicked, this, [this] { Button_MoveUpClick(); });
  connect(Button_MoveDown, &QPushButton::clicked, this, [this] { Button_MoveDownClick(); });
  connect(Button_OK, &QPushButton::clicked, this, [this] { Button_OKClick(); });
  connect(Button_Cancel, &QPushButton::clicked, this, [this] { Button_CancelClick(); });

  centreOverOwner(this, owner);
}

void TForm_FieldChooser::setFieldList(const FieldList& list) {
  // Cleared for each new list, so a dialog used again does not report its previous answer.
  confirmed = false;
  fieldList = list;
  setWindowTitle(toQ(fieldList.getDescription()));
  refreshLists(false);
}

void TForm_FieldChooser::refreshLists(bool keepFocus) {
  // Read before the boxes are cleared, because clearing loses the current row.
  const int availableRow = ListBox_AvailableFields->currentRow();
  const int shownRow = ListBox_ShowFields->currentRow();

  // The box and its id vector are filled together: line r stands for availableFieldIds[r]. If they
  // got out of step, Add would show the wrong field. Lines follow the order of the fields in the
  // set, so a removed field returns to its old place there.
  ListBox_AvailableFields->clear();
  availableFieldIds.clear();
  for (int i = 0; i < fieldList.getFieldCount(); ++i) {
    const field_t field = fieldList.getField(i);
    if (fieldList.isFieldShown(field.id)) continue;
    ListBox_AvailableFields->addItem(toQ(field.caption));
    availableFieldIds.push_back(field.id);
  }
  ListBox_ShowFields->clear();
  shownFieldIds.clear();
  // This box follows the order of the shown columns, which is the order the user is editing.
  for (const showField_t& shown : fieldList.getShownFields()) {
    ListBox_ShowFields->addItem(toQ(fieldList.getField(shown.fieldIndex).caption));
    shownFieldIds.push_back(shown.fieldId);
  }

  if (!keepFocus) return;
  for (auto [box, row] : {std::pair{ListBox_AvailableFields, availableRow}, std::pair{ListBox_ShowFields, shownRow}}) {
    // With the focus on row 4 and two of five lines removed, count is 3 and the row becomes 2. An
    // empty box gives -1, and focusRow then selects nothing.
    if (row >= box->count()) row = box->count() - 1;
    focusRow(box, row);
  }
}

void TForm_FieldChooser::Button_AddClick() {
  // The rows are collected once, before the loop, and the id vector stays unchanged until
  // refreshLists, so the row numbers remain valid while fieldList changes.
  for (int row : selectedRows(ListBox_AvailableFields)) fieldList.showField(availableFieldIds[static_cast<size_t>(row)]);
  refreshLists(true);
}

void TForm_FieldChooser::Button_RemoveClick() {
  // Fields are hidden by id, so removing one does not shift the others still to be removed.
  for (int row : selectedRows(ListBox_ShowFields)) fieldList.hideField(shownFieldIds[static_cast<size_t>(row)]);
  refreshLists(true);
}

void TForm_FieldChooser::Button_AddAllClick() {
  fieldList.showAllFields();
  refreshLists(false);
}

void TForm_FieldChooser::Button_RemoveAllClick() {
  fieldList.hideAllFields();
  refreshLists(false);
}

void TForm_FieldChooser::Button_ResetToDefaultClick() {
  fieldList.resetToDefault();
  refreshLists(false);
}

void TForm_FieldChooser::moveShownField(int step, QPushButton* pressed) {
  const int count = ListBox_ShowFields->count();
  if (count < 2) return;
  // The focused line is the one that moves; the selection is looked at just to refuse several
  // lines.
  const int row = ListBox_ShowFields->currentRow();
  if (row < 0 || (step < 0 && row == 0)) {
    showMessageBox("No Fields Selected", "No fields are selected.", MsgIcon::Error, MsgOk);
    return;
  }
  if (step > 0 && row == count - 1) return;
  if (selectedRows(ListBox_ShowFields).size() >= 2) {
    showMessageBox("Too Many Fields Selected", "Too many fields are selected, select exactly one field and try again.",
                   MsgIcon::Error, MsgOk);
    return;
  }
  pressed->setEnabled(false);
  // From here row + step lies within 0 to count - 1, as the checks above turned away both ends.
  // Moving row 2 up swaps the ids at 2 and 1.
  fieldList.swapShownFields(shownFieldIds[static_cast<size_t>(row)], shownFieldIds[static_cast<size_t>(row + step)]);
  refreshLists(true);
  // refreshLists has put the focus back on the old row, which now holds the neighbour. Focus and
  // selection are moved to the column's new row, so pressing again moves the same column further.
  ListBox_ShowFields->clearSelection();
  focusRow(ListBox_ShowFields, row + step);
  pressed->setEnabled(true);
}

void TForm_FieldChooser::Button_MoveUpClick() { moveShownField(-1, Button_MoveUp); }
void TForm_FieldChooser::Button_MoveDownClick() { moveShownField(+1, Button_MoveDown); }

void TForm_FieldChooser::Button_OKClick() {
  confirmed = true;
  accept();
}

// Leaves the confirmed flag alone: setFieldList cleared it and OK alone sets it.
void TForm_FieldChooser::Button_CancelClick() { reject(); }
