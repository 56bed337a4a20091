/*
 * Asks the operator to pick one of two contacts and keeps the answer for the caller to read after
 * the dialog closes. initialise has to run before the dialog is shown: it reads both captions from
 * the database, forgets an earlier answer and leaves both choices unchecked. OK turns the checked
 * button back into the contact id that was handed to initialise, and keeps the dialog open while
 * neither is checked. Cancel closes it unconfirmed, so the caller tests wasConfirmed before using
 * the id.
 */
#include "invoices/invoicedeductcredit.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <string>

#include "core/datamodule_sqlserver.h"
#include "platform/messagebox.h"
#include "platform/qtext.h"
#include "ui/controls.h"
#include "ui/windowplace.h"

namespace {

// The contact's first address as one line; empty when it has none.
std::string firstNameAndAddress(int contactId) {
  // The conditions are tried from left to right, so a missing data module or a failed query ends
  // the test before ds is read. Each of them gives an empty caption, not an error.
  DataSet ds;
  if (!DataModule_SQLServer ||
      !DataModule_SQLServer->RunSelectQuery(
          ds, "select top 1 calc_NameAndAddress from addresses where fkContactId=? order by SortOrder",
          db::Values{db::Value(contactId)}) ||
      ds.eof())
    return "";
  return ds.fieldByName("calc_NameAndAddress").asString();
}

}  // namespace

TForm_InvoiceDeductCredit::TForm_InvoiceDeductCredit(QWidget* owner) : QDialog(owner) {
  setObjectName("TForm_InvoiceDeductCredit");
  setWindowTitle("Modify Contact Credit");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  GroupBox_SelectContact = makeControl<QGroupBox>(this, "GroupBox_SelectContact", "Select Contact to Modify Credit");
  RadioButton_InvoiceAddress = makeControl<QRadioButton>(GroupBox_SelectContact, "RadioButton_InvoiceAddress");
  RadioButton_DeliveryAddress = makeControl<QRadioButton>(GroupBox_SelectContact, "RadioButton_DeliveryAddress");
  // One of the two, or (until the operator chooses) neither.
  auto* choice = new QButtonGroup(this);
  choice->addButton(RadioButton_InvoiceAddress);
  choice->addButton(RadioButton_DeliveryAddress);
  auto* group = new QVBoxLayout(GroupBox_SelectContact);
  group->addWidget(RadioButton_InvoiceAddress);
  group->addWidget(RadioButton_DeliveryAddress);
  Label_Summary = makeControl<QLabel>(this, "Label_Summary");
  Label_Summary->setWordWrap(true);
  Button_OK = makeControl<QPushButton>(this, "Button_OK", "OK");
  Button_OK->setDefault(true);
  Button_Cancel = makeControl<QPushButton>(this, "Button_Cancel", "Cancel");
  // Without this, Cancel would become the default button while it has the focus, and Enter would
  // then cancel instead of pressing OK.
  Button_Cancel->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Button_OK);
  buttons->addWidget(Button_Cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(GroupBox_SelectContact);
  layout->addWidget(Label_Summary);
  layout->addStretch(1);
  layout->addLayout(buttons);
  resize(520, 200);

  connect(Button_OK, &QPushButton::clicked, this, [this] { Button_OKClick(); });
  connect(Button_Cancel, &QPushButton::clicked, this, [this] { Button_CancelClick(); });
  centreOverOwner(this, owner);
}

void TForm_InvoiceDeductCredit::initialise(int invoiceContactId, int customerContactId) {
  // The earlier answer goes first, so a dialog that is shown again and then cancelled reports -1
  // and not the old contact.
  confirmed_ = false;
  selectedContactId_ = -1;
  invoiceContactId_ = invoiceContactId;
  customerContactId_ = customerContactId;
  RadioButton_InvoiceAddress->setText(toQ(firstNameAndAddress(invoiceContactId)));
  RadioButton_DeliveryAddress->setText(toQ(firstNameAndAddress(customerContactId)));
  Label_Summary->clear();
  // Unchecking one of a group needs the group's exclusiveness off for a moment.
  auto* group = RadioButton_InvoiceAddress->group();
  if (group) group->setExclusive(false);
  RadioButton_InvoiceAddress->setChecked(false);
  RadioButton_DeliveryAddress->setChecked(false);
  if (group) group->setExclusive(true);
}

void TForm_InvoiceDeductCredit::Button_OKClick() {
  if (RadioButton_InvoiceAddress->isChecked()) {
    selectedContactId_ = invoiceContactId_;
  } else if (RadioButton_DeliveryAddress->isChecked()) {
    selectedContactId_ = customerContactId_;
  } else {
    showMessageBox(this, "", "Please select a contact", MsgIcon::Error);
    return;
  }
  confirmed_ = true;
  accept();
}

// Escape and the title bar's close button go to reject() without passing here; confirmed_ is false
// then as well, because initialise cleared it.
void TForm_InvoiceDeductCredit::Button_CancelClick() {
  confirmed_ = false;
  reject();
}
