/*
 * Widgets for choosing a VAT code, which they pass around as an id and show by its description
 * from vatHelpers. TFrame_VatCode displays one code and opens TForm_VatCodePicker to change it;
 * that dialog wraps a TFrame_VatCodePicker, which can also be placed directly on a form. The
 * picker's list is empty until loadVatCodes runs, which setup does for the dialog.
 */
#include "invoices/vatcodeframes.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "invoices/vathelpers.h"
#include "operators/operator.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "ui/controls.h"

// ---- VAT code with "Change" ----

TFrame_VatCode::TFrame_VatCode(QWidget* parent) : QFrame(parent) {
  setObjectName("TFrame_VatCode");
  Label_VatCode = makeControl<QLabel>(this, "Label_VatCode", "VAT Code");
  Edit_VatCode = makeControl<QLineEdit>(this, "Edit_VatCode");
  // Display only: the code changes through the button or setVatCodeId, not by typing.
  Edit_VatCode->setEnabled(false);
  Label_VatCode->setBuddy(Edit_VatCode);
  Button1 = makeControl<QPushButton>(this, "Button1", "Change");
  auto* row = new QHBoxLayout;
  row->addWidget(Edit_VatCode, 1);
  row->addWidget(Button1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Label_VatCode);
  layout->addLayout(row);
  connect(Button1, &QPushButton::clicked, this, &TFrame_VatCode::Button1Click);
  showVatCode();
}

void TFrame_VatCode::setVatCodeId(int newVatCodeId, bool newRequireRight) {
  vatCodeId = newVatCodeId;
  requireRight = newRequireRight;
  showVatCode();
}

void TFrame_VatCode::showVatCode() { Edit_VatCode->setText(toQ(vatHelpers::getVatCodeDescription(vatCodeId))); }

void TFrame_VatCode::Button1Click() {
  // The operator's right is checked before the dialog opens, and only if the owner asked for it in
  // setVatCodeId.
  if (requireRight && !currentOperator.checkAllowChangeInvoiceVatCode(true)) return;
  TForm_VatCodePicker picker(this);
  picker.setup("VAT Code", vatCodeId);
  showModal(picker);
  // A cancelled dialog leaves the present code and its text untouched.
  if (!picker.wasPicked()) return;
  vatCodeId = picker.getVatCodeId();
  showVatCode();
}

// ---- VAT code list ----

TFrame_VatCodePicker::TFrame_VatCodePicker(QWidget* parent) : QFrame(parent) {
  setObjectName("TFrame_VatCodePicker");
  Label_VatCode = makeControl<QLabel>(this, "Label_VatCode", "VAT Code");
  ComboBox_VatCode = makeControl<QComboBox>(this, "ComboBox_VatCode");
  Label_VatCode->setBuddy(ComboBox_VatCode);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Label_VatCode);
  layout->addWidget(ComboBox_VatCode);
}

// Rebuilds the list from scratch, so it can be called repeatedly. The optional -1 entry is put
// first. An id that is not in the list leaves the selection as fillComboBox set it.
void TFrame_VatCodePicker::loadVatCodes(int vatCodeId, bool withFollowDefault) {
  vatCodes.clear();
  if (withFollowDefault) vatCodes.add(-1, vatHelpers::getVatCodeDescription(-1));
  for (const vatHelpers::vatCode_t& code : vatHelpers::vatCodes)
    vatCodes.add(code.VatCodeId, vatHelpers::getVatCodeDescription(code.VatCodeId));
  vatCodes.fillComboBox(*ComboBox_VatCode, false);
  const int index = vatCodes.indexOfId(vatCodeId);
  if (index >= 0) ComboBox_VatCode->setCurrentIndex(index);
}

int TFrame_VatCodePicker::getVatCodeId() const { return vatCodes.getSelectedId(*ComboBox_VatCode); }

// ---- VAT code dialog ----

TForm_VatCodePicker::TForm_VatCodePicker(QWidget* owner) : QDialog(owner) {
  setObjectName("TForm_VatCodePicker");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  Frame_VatCodePicker1 = makeControl<TFrame_VatCodePicker>(this, "Frame_VatCodePicker1");
  const OkCancelRow row = makeOkCancelRow(this);
  Button_OK = row.ok;
  Button_Cancel = row.cancel;
  connect(Button_OK, &QPushButton::clicked, this, &TForm_VatCodePicker::Button_OKClick);
  connect(Button_Cancel, &QPushButton::clicked, this, &TForm_VatCodePicker::Button_CancelClick);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Frame_VatCodePicker1);
  layout->addStretch();
  layout->addLayout(row.layout);
  setFixedSize(360, 120);
}

void TForm_VatCodePicker::setup(const std::string& caption, int vatCodeId) {
  setWindowTitle(toQ(caption));
  // No -1 entry is offered here, so the user can pick only a specific code.
  Frame_VatCodePicker1->loadVatCodes(vatCodeId, false);
  // Reset so that an earlier OK does not count when the same dialog is set up again.
  picked = false;
}

int TForm_VatCodePicker::getVatCodeId() const { return Frame_VatCodePicker1->getVatCodeId(); }

void TForm_VatCodePicker::Button_OKClick() {
  // Set before closing, because wasPicked() is how the caller tells OK from Cancel.
  picked = true;
  accept();
}

void TForm_VatCodePicker::Button_CancelClick() { reject(); }
