/*
 * Builds a small modal form by hand and hands its single text back to the caller. The caller runs
 * setup() before showing it, then reads wasConfirmed() and getCopyName(). OK sets the confirmed
 * flag and Cancel leaves it as setup() left it.
 */
#include "shell/invoicecopynameedit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/messagebox.h"
#include "platform/qtext.h"
#include "ui/controls.h"

TForm_InvoiceCopyNameEdit::TForm_InvoiceCopyNameEdit(QWidget* owner) : QDialog(owner) {
  setObjectName("TForm_InvoiceCopyNameEdit");
  setWindowTitle("Add Invoice Copy Name");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Invoice Copy Name", this));
  Edit_InvoiceCopyName = makeControl<QLineEdit>(this, "Edit_InvoiceCopyName");
  layout->addWidget(Edit_InvoiceCopyName);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  Button1 = makeControl<QPushButton>(this, "Button1", "OK");
  Button1->setDefault(true);
  Button_Cancel = makeControl<QPushButton>(this, "Button_Cancel", "Cancel");
  Button_Cancel->setAutoDefault(false);
  buttons->addWidget(Button1);
  buttons->addWidget(Button_Cancel);
  layout->addLayout(buttons);
  // The size is fixed at the layout's own hint but at least 320 pixels wide, so it has to be taken
  // after the last control is in the layout.
  setFixedSize(sizeHint().expandedTo(QSize(320, 0)));
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button_Cancel, &QPushButton::clicked, this, [this] { Button_CancelClick(); });
}

void TForm_InvoiceCopyNameEdit::setup(const std::string& name, bool editing) {
  setWindowTitle(editing ? "Edit Invoice Copy Name" : "Add Invoice Copy Name");
  Edit_InvoiceCopyName->setText(toQ(name));
  // Cleared here so that a reused form does not report the OK of its previous showing.
  confirmed = false;
}

std::string TForm_InvoiceCopyNameEdit::getCopyName() const { return fromQ(Edit_InvoiceCopyName->text()); }

void TForm_InvoiceCopyNameEdit::Button1Click() {
  if (Edit_InvoiceCopyName->text().isEmpty()) {
    showMessageBox("Name Empty", "Please enter a name for this invoice copy", MsgIcon::Error);
    return;
  }
  confirmed = true;
  accept();
}

void TForm_InvoiceCopyNameEdit::Button_CancelClick() { reject(); }

void TForm_InvoiceCopyNameEdit::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Focus is set at each showing, because a reused form would otherwise open with the focus on the
  // button last pressed.
  Edit_InvoiceCopyName->setFocus();
}
