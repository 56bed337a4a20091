#pragma once
// Picking one site location or one item status: two embeddable frames (a label over a pick-only
// drop-down list) and the dialog around the location frame that the log-in uses.
#include <QDialog>
#include <QFrame>

#include <string>

#include "ui/comboboxdata.h"

class QComboBox;
class QLabel;
class QPushButton;
class TFrame_TopBar;

class TFrame_LocationPicker : public QFrame {
  Q_OBJECT
 public:
  explicit TFrame_LocationPicker(QWidget* parent = nullptr);

  // Lists the site locations by name (built-in rows left out), headed by "(use current
  // location)" (id -1) when allowCurrent; selects locationId, or the first line when it is not
  // listed. enabledOnly leaves out disabled locations as well. Needs the main database open;
  // a failing read throws DatabaseError.
  void load(int locationId, bool allowCurrent, bool enabledOnly = false);
  // The selected location's LocationId; -1 for "(use current location)" or no selection.
  int getSelectedLocationId() const;
  void setLabel(const std::string& text);

  QLabel* Label_Location = nullptr;
  QComboBox* ComboBox_Location = nullptr;

 private:
  bool allowCurrentLocation = false;
  ComboBoxData locations;
};

class TFrame_StatusPicker : public QFrame {
  Q_OBJECT
 public:
  explicit TFrame_StatusPicker(QWidget* parent = nullptr);

  // Lists the item statuses in sort order and selects statusId, or the first line.
  void load(int statusId);
  int getSelectedStatusId() const;
  std::string getSelectedStatusName() const;
  void setLabel(const std::string& text);
  // Enables or disables the list only; the label keeps its look.
  void setEnabled(bool enabled);

  QLabel* Label_Status = nullptr;
  QComboBox* ComboBox_Status = nullptr;

 private:
  ComboBoxData statuses;
};

class TForm_LocationPicker : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_LocationPicker(QWidget* owner = nullptr);

  // Captions the window and its caption bar, lists the locations with locationId selected
  // (without "(use current location)") and clears the confirmation. Only enabled locations are
  // offered: this is where a workstation's location is chosen, and a disabled one would not
  // be accepted.
  void setup(const std::string& caption, int locationId);
  bool wasConfirmed() const { return confirmed; }
  int getSelectedLocationId() const;

  void Button_OKClick();
  void Button_CancelClick();

  TFrame_TopBar* Frame_TopBar1 = nullptr;
  TFrame_LocationPicker* Frame_LocationPicker1 = nullptr;
  QPushButton* Button_OK = nullptr;
  QPushButton* Button_Cancel = nullptr;

 private:
  bool confirmed = false;
};
