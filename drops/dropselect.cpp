/*
 * Lets the operator pick a day, van and slot on an embedded drops list and hands the choice back
 * once OK has accepted it. Call initialise before showing the dialog: it sets up the list, clears
 * any earlier choice and stores the reference day and van that OK compares with. The results are
 * copied from the list only on OK, so after Cancel they keep their reset values.
 */
#include "drops/dropselect.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/localoptions.h"
#include "drops/dropslist.h"
#include "operators/operator.h"
#include "platform/messagebox.h"
#include "platform/qtext.h"
#include "ui/controls.h"
#include "ui/windowplace.h"

TForm_DropSelect::TForm_DropSelect(QWidget* owner) : QDialog(owner) {
  setObjectName("TForm_DropSelect");
  setWindowTitle("Select Job");
  Frame_DropsList1 = makeControl<TFrame_DropsList>(this, "Frame_DropsList1");
  Button_OK = makeControl<QPushButton>(this, "Button_OK", "OK");
  Button_Cancel = makeControl<QPushButton>(this, "Button_Cancel", "Cancel");
  BitBtn_ViewMap = makeControl<QPushButton>(this, "BitBtn_ViewMap", "View Map");
  // Enter belongs to OK. Push buttons in a QDialog are auto-default, so without the next line
  // Cancel or View Map would take Enter while focused.
  Button_OK->setDefault(true);
  for (QPushButton* b : {Button_Cancel, BitBtn_ViewMap}) b->setAutoDefault(false);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(BitBtn_ViewMap);
  bottom->addStretch();
  bottom->addWidget(Button_OK);
  bottom->addWidget(Button_Cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Frame_DropsList1, 1);
  layout->addLayout(bottom);
  resize(1000, 680);

  connect(Button_OK, &QPushButton::clicked, this, &TForm_DropSelect::Button_OKClick);
  connect(Button_Cancel, &QPushButton::clicked, this, &TForm_DropSelect::Button_CancelClick);
  connect(BitBtn_ViewMap, &QPushButton::clicked, this, &TForm_DropSelect::BitBtn_ViewMapClick);
}

void TForm_DropSelect::initialise(DateTime date, int vanId, int slotId, DateTime referenceDateArg,
                                  int referenceVanIdArg) {
  Frame_DropsList1->hideToolbar();
  Frame_DropsList1->setup(true, date, vanId, slotId);
  // Wipes the result of an earlier use. Until OK the date is merely the current time and the ids
  // are -1, so ask wasConfirmed before reading them.
  chosenDate = DateTime::now();
  chosenVanId = -1;
  chosenSlotId = -1;
  confirmed = false;
  referenceDate = referenceDateArg;
  referenceVanId = referenceVanIdArg;
}

// Read from the selector at the time of the call, not kept with the chosen ids, so it follows
// later changes in the list.
std::string TForm_DropSelect::getVanName() const { return fromQ(Frame_DropsList1->ComboBox_Vans->currentText()); }

std::string TForm_DropSelect::getDropSlotName() const {
  return fromQ(Frame_DropsList1->ComboBox_DropSlots->currentText());
}

void TForm_DropSelect::Button_OKClick() {
  const DateTime date = Frame_DropsList1->getDisplayedDate();
  const int vanId = Frame_DropsList1->getSelectedVanId();
  // Only the day counts, not the time. With 3 June and van 2 as reference, choosing them again
  // skips the check even if van 2 is off that day; 4 June or van 3 is checked.
  if (date.date() != referenceDate.date() || vanId != referenceVanId) {
    // The list's day information, read again should the list not have been filled for that day.
    VansDayInfo day = Frame_DropsList1->getVansDayInfo();
    if (day.getDate().date() != date.date()) day.load(date);
    const bool allowed = currentOperator.checkAllowUseUnavailableVans(false) || day.allVansAvailable() ||
                         day.isVanAvailable(vanId);
    if (!allowed) {
      showMessageBox(this, "Van Not Available",
                     "The selected van is not available for the selected date, pick another van/date combination.",
                     MsgIcon::Error);
      // The dialog stays open with nothing chosen, so the operator can try another day or van.
      return;
    }
  }
  chosenDate = date;
  chosenVanId = vanId;
  chosenSlotId = Frame_DropsList1->getSelectedSlotId();
  confirmed = true;
  accept();
}

void TForm_DropSelect::Button_CancelClick() { reject(); }

void TForm_DropSelect::BitBtn_ViewMapClick() { Frame_DropsList1->viewSelectedDropMap(); }

void TForm_DropSelect::showEvent(QShowEvent* event) {
  // Qt sends a show event each time the dialog is shown. Placing it once keeps a window the
  // operator has moved from jumping back.
  if (!placed_) {
    placed_ = true;
    // A windowState of -1 means that no place has been stored yet.
    if (localOptions.jobSelectForm.windowState != -1) {
      applyWindowPosition(this, localOptions.jobSelectForm);
    } else {
      // Centred on the main window: the outermost window of the owners' chain.
      QWidget* main = parentWidget();
      while (main && main->window()->parentWidget()) main = main->window()->parentWidget();
      centreOverOwner(this, main);
    }
  }
  QDialog::showEvent(event);
}

// Accepting, rejecting and closing the window all end here, so the place is stored whichever way
// the dialog is left, and before the base class hides it.
void TForm_DropSelect::done(int result) {
  storeWindowPosition(this, localOptions.jobSelectForm);
  QDialog::done(result);
}
