/*
 * Fills drop-down lists with locations or item statuses from the main database and gives back the
 * id of the selected line. Each frame builds its controls once, in the constructor; load then
 * fills the list through a ComboBoxData member, which also maps between list lines and ids. The
 * getters use that same member, so load has to run before a selected id means anything. The dialog
 * wraps the location frame: setup loads it and clears the confirmation, which only OK sets again.
 */
#include "ui/pickers.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/datamodule_sqlserver.h"
#include "platform/qtext.h"
#include "ui/controls.h"
#include "database/databaseerror.h"
#include "ui/topbar.h"

namespace {

// A label over a drop-down list the user can only pick from.
void buildLabelledList(QFrame* frame, QLabel*& label, const char* labelName, const char* caption, QComboBox*& list,
                       const char* listName) {
  // The label and the list go back through the reference parameters into the frame's own fields.
  // Both are children of the frame, which deletes them.
  label = new QLabel(caption, frame);
  label->setObjectName(labelName);
  list = new QComboBox(frame);
  list->setObjectName(listName);
  list->setEditable(false);
  // Ties the label to the list, so a shortcut marked with & in the label text moves the focus
  // there.
  label->setBuddy(list);
  auto* layout = new QVBoxLayout(frame);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(label);
  layout->addWidget(list);
}

}  // namespace

// ---- location frame ----

TFrame_LocationPicker::TFrame_LocationPicker(QWidget* parent) : QFrame(parent) {
  setObjectName("TFrame_LocationPicker");
  buildLabelledList(this, Label_Location, "Label_Location", "Location", ComboBox_Location, "ComboBox_Location");
}

void TFrame_LocationPicker::load(int locationId, bool allowCurrent, bool enabledOnly) {
  allowCurrentLocation = allowCurrent;
  locations.setAllEntryText("(use current location)");
  // The field names and the query have to be in place before loadFromQuery, which reads the rows
  // with them.
  locations.setIdFieldName("LocationId");
  locations.setTextFieldName("LocationName");
  locations.setQuery(enabledOnly ? "select * from ItemLocations where system=0 and disabled=0 order by LocationName"
                                 : "select * from ItemLocations where system=0 order by LocationName");
  locations.loadFromQuery(mainDatabase(), allowCurrentLocation, *ComboBox_Location, false);
  // With "(use current location)" on top and locations 4 and 9 below it, id 9 is found at index 2.
  // An id that is not listed gives -1; the test then keeps the selection, as setCurrentIndex(-1)
  // would clear it.
  const int index = locations.indexOfId(locationId);
  if (index != -1) ComboBox_Location->setCurrentIndex(index);
}

int TFrame_LocationPicker::getSelectedLocationId() const { return locations.getSelectedId(*ComboBox_Location); }

void TFrame_LocationPicker::setLabel(const std::string& text) { Label_Location->setText(toQ(text)); }

// ---- status frame ----

TFrame_StatusPicker::TFrame_StatusPicker(QWidget* parent) : QFrame(parent) {
  setObjectName("TFrame_StatusPicker");
  buildLabelledList(this, Label_Status, "Label_Status", "Status", ComboBox_Status, "ComboBox_Status");
}

void TFrame_StatusPicker::load(int statusId) {
  statuses.setIdFieldName("ItemStatusId");
  statuses.setTextFieldName("ItemStatusName");
  statuses.setQuery("select * from ItemStatus order by SortOrder");
  // No extra line heads this list, so it holds statuses only.
  statuses.loadFromQuery(mainDatabase(), false, *ComboBox_Status, false);
  const int index = statuses.indexOfId(statusId);
  if (index != -1) ComboBox_Status->setCurrentIndex(index);
}

int TFrame_StatusPicker::getSelectedStatusId() const { return statuses.getSelectedId(*ComboBox_Status); }

// Taken from the text on screen; empty when nothing is selected.
std::string TFrame_StatusPicker::getSelectedStatusName() const { return fromQ(ComboBox_Status->currentText()); }

void TFrame_StatusPicker::setLabel(const std::string& text) { Label_Status->setText(toQ(text)); }

// Hides QWidget::setEnabled, which is not virtual: a call through a QWidget pointer acts on the
// whole frame, label included.
void TFrame_StatusPicker::setEnabled(bool enabled) { ComboBox_Status->setEnabled(enabled); }

// ---- location dialog ----

TForm_LocationPicker::TForm_LocationPicker(QWidget* owner) : QDialog(owner) {
  setObjectName("TForm_LocationPicker");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  Frame_TopBar1 = makeControl<TFrame_TopBar>(this, "Frame_TopBar1");
  Frame_TopBar1->setColours(kTopBarHostColour, Qt::white);
  Frame_LocationPicker1 = makeControl<TFrame_LocationPicker>(this, "Frame_LocationPicker1");
  const OkCancelRow row = makeOkCancelRow(this);
  Button_OK = row.ok;
  Button_Cancel = row.cancel;
  connect(Button_OK, &QPushButton::clicked, this, &TForm_LocationPicker::Button_OKClick);
  connect(Button_Cancel, &QPushButton::clicked, this, &TForm_LocationPicker::Button_CancelClick);
  QHBoxLayout* buttons = row.layout;
  auto* body = new QVBoxLayout;
  body->setContentsMargins(9, 9, 9, 9);
  body->addWidget(Frame_LocationPicker1);
  body->addStretch();
  body->addLayout(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Frame_TopBar1);
  layout->addLayout(body);
  setFixedSize(340, 150);
}

// Call this before each showing, so that an OK from an earlier use does not count for this one.
void TForm_LocationPicker::setup(const std::string& caption, int locationId) {
  setWindowTitle(toQ(caption));
  Frame_TopBar1->setCaption(fromQ(windowTitle()));
  confirmed = false;
  // A disabled locationId is not in this list, so the first line is selected in its place.
  Frame_LocationPicker1->load(locationId, false, true);
}

int TForm_LocationPicker::getSelectedLocationId() const { return Frame_LocationPicker1->getSelectedLocationId(); }

void TForm_LocationPicker::Button_OKClick() {
  // Set here only, so Cancel or closing the window leaves it false and the caller can tell a
  // choice from a mere preselection.
  confirmed = true;
  accept();
}

void TForm_LocationPicker::Button_CancelClick() { reject(); }
