#pragma once
// The job picker "Select Job": a drops list in picker mode on which the operator chooses a
// day, van and time slot, seeing the drops already booked there and the day's van availability
// and load first. OK refuses a van that does not work on the chosen day unless the operator
// may use unavailable vans, or the day and van are still those of the job being changed (the
// reference day and van).
//
//   TForm_DropSelect picker(this);
//   picker.initialise(date, vanId, slotId, referenceDate, referenceVanId);
//   showModal(picker);
//   if (picker.wasConfirmed()) use(picker.getDropDate(), picker.getVanId(), picker.getDropSlotId());
#include <QDialog>

#include <string>

#include "values/datetime.h"

class QPushButton;
class TFrame_DropsList;

class TForm_DropSelect : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_DropSelect(QWidget* owner = nullptr);

  // The list on that day, van and slot; the van check applies to any other day or van than the
  // reference ones (1980-01-01 and -1 make it apply to every choice).
  void initialise(DateTime date, int vanId, int slotId, DateTime referenceDate, int referenceVanId);
  bool wasConfirmed() const { return confirmed; }
  DateTime getDropDate() const { return chosenDate; }
  int getVanId() const { return chosenVanId; }
  int getDropSlotId() const { return chosenSlotId; }
  // The texts the list's van and slot selectors show.
  std::string getVanName() const;
  std::string getDropSlotName() const;

  void Button_OKClick();
  void Button_CancelClick();
  void BitBtn_ViewMapClick();

  TFrame_DropsList* Frame_DropsList1 = nullptr;
  QPushButton* Button_OK = nullptr;
  QPushButton* Button_Cancel = nullptr;
  QPushButton* BitBtn_ViewMap = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;  // the stored place, else centred on the main window
  void done(int result) override;              // the place stored

 private:
  DateTime referenceDate;
  int referenceVanId = -1;
  DateTime chosenDate;
  int chosenVanId = -1;
  int chosenSlotId = -1;
  bool confirmed = false;
  bool placed_ = false;
};
