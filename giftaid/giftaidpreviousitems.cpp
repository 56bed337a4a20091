/*
 * Asks for a number of days and then marks the earlier items of the chosen donors with it. The
 * caller hands over the contact ids before showing the dialog, and each showing clears the
 * confirmed flag and loads the starting count afresh. OK walks the ids inside one transaction and
 * sets the flag after the commit, so a caller that finds it set knows that the marking went
 * through.
 */
#include "giftaid/giftaidpreviousitems.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <climits>

#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "giftaid/giftaiddeclarations.h"
#include "ui/controls.h"

TForm_GiftAidPreviousItems::TForm_GiftAidPreviousItems(QWidget* owner) : QDialog(owner) {
  setObjectName("Form_GiftAidPreviousItems");
  setWindowTitle("Gift Aid Donor Items Before Declaration Date");
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  row->addWidget(makeControl<QLabel>(this, "Label1", "Number of days before"));
  JvSpinEdit_PreviousDays = makeControl<QSpinBox>(this, "JvSpinEdit_PreviousDays");
  // A QSpinBox starts with the range 0 to 99 and setValue clamps to it, so without this a stored
  // count of 365 would show as 99.
  JvSpinEdit_PreviousDays->setRange(INT_MIN, INT_MAX);
  row->addWidget(JvSpinEdit_PreviousDays);
  layout->addLayout(row);
  const OkCancelRow buttons = makeOkCancelRow(this);
  Button_OK = buttons.ok;
  Button_Cancel = buttons.cancel;
  layout->addLayout(buttons.layout);
  connect(Button_OK, &QPushButton::clicked, this, [this] { Button_OKClick(); });
  connect(Button_Cancel, &QPushButton::clicked, this, [this] { Button_CancelClick(); });
}

void TForm_GiftAidPreviousItems::initialise(const std::vector<int>& ids) { contactIds = ids; }

void TForm_GiftAidPreviousItems::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TForm_GiftAidPreviousItems::FormShow() {
  confirmed = false;
  loadServerOptions();
  JvSpinEdit_PreviousDays->setValue(remoteOptions.GiftAidItemsBeforeDeclarationDays);
}

void TForm_GiftAidPreviousItems::Button_OKClick() {
  const int days = JvSpinEdit_PreviousDays->value();
  {
    // All the chosen donors or none: a refused statement rolls back the ones before it.
    TransactionGuard transaction(mainDatabase());
    for (int contactId : contactIds) {
      const DateTime declared = giftaid::getDeclarationDate(contactId);
      // A donor whose declaration date is not later than the empty date is passed over, and the
      // loop goes on with the next.
      if (declared > DateTime::emptyDate()) giftaid::markItemsBeforeDeclaration(contactId, declared, days);
    }
    transaction.commit();
  }
  confirmed = true;
  accept();
}

void TForm_GiftAidPreviousItems::Button_CancelClick() { reject(); }
