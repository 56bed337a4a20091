/*
 * Lets the operator type a price and shows at once what one unit at that price charges. The text
 * of the edit is the only store of the price, and the combo's selection the only store of the
 * method; the VAT code id is kept beside them. The setters for price and code and both change
 * handlers lead to refreshDisplay, which looks up the rate, reads the text and takes the three
 * amounts from a temporary invoice line.
 */
#include "invoices/pricebox.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/remoteoptions.h"
#include "invoices/invoiceline.h"
#include "invoices/vathelpers.h"
#include "platform/qtext.h"
#include "ui/controls.h"
#include "ui/validate.h"
#include "values/converterror.h"
#include "values/currencytext.h"

namespace {

void setTextColour(QLabel& label, const QColor& colour) {
  QPalette p = label.palette();
  p.setColor(QPalette::WindowText, colour);
  label.setPalette(p);
}

// The typed price, or nothing when the text does not read as a number.
bool readPrice(const std::string& text, Currency& price) {
  // Both paths set the price, so getPrice and refreshDisplay can ignore the result and still work
  // with 0, while hasValidPrice uses the result alone.
  try {
    price = parseCurrency(text);
    return true;
  } catch (const ConvertError&) {
    price = Currency();
    return false;
  }
}

}  // namespace

TFrame_PriceBox::TFrame_PriceBox(QWidget* parent) : QFrame(parent) {
  setObjectName("TFrame_PriceBox");
  Panel1 = makeControl<QLabel>(this, "Panel1", "Price");
  Panel1->setFrameShape(QFrame::StyledPanel);
  Panel1->setAlignment(Qt::AlignCenter);
  Label_Price = makeControl<QLabel>(this, "Label_Price", "Price");
  Edit_Price = makeControl<QLineEdit>(this, "Edit_Price");
  Label_Price->setBuddy(Edit_Price);
  Label_Calculation = makeControl<QLabel>(this, "Label_Calculation", "Calculation");
  ComboBox_VatCalcMethod = makeControl<QComboBox>(this, "ComboBox_VatCalcMethod");
  ComboBox_VatCalcMethod->addItems({"Add VAT to price", "VAT already in price"});
  Label_Calculation->setBuddy(ComboBox_VatCalcMethod);
  Label_VatCode = makeControl<QLabel>(this, "Label_VatCode", "VAT Code");
  Label_VatCode->setToolTip("VAT Code");
  Label_Net = makeControl<QLabel>(this, "Label_Net", "Net");
  Label_Vat = makeControl<QLabel>(this, "Label_Vat", "VAT");
  Label_Gross = makeControl<QLabel>(this, "Label_Gross", "Gross");
  Label_PriceNet = makeControl<QLabel>(this, "Label_PriceNet");
  Label_PriceVat = makeControl<QLabel>(this, "Label_PriceVat");
  Label_PriceGross = makeControl<QLabel>(this, "Label_PriceGross");
  for (QLabel* value : {Label_PriceNet, Label_PriceVat, Label_PriceGross})
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  auto* grid = new QGridLayout;
  grid->addWidget(Label_Price, 0, 0);
  grid->addWidget(Edit_Price, 0, 1);
  grid->addWidget(Label_VatCode, 0, 2);
  grid->addWidget(Label_Calculation, 1, 0);
  grid->addWidget(ComboBox_VatCalcMethod, 1, 1, 1, 2);
  auto* totals = new QGridLayout;
  totals->addWidget(Label_Net, 0, 0);
  totals->addWidget(Label_Vat, 0, 1);
  totals->addWidget(Label_Gross, 0, 2);
  totals->addWidget(Label_PriceNet, 1, 0);
  totals->addWidget(Label_PriceVat, 1, 1);
  totals->addWidget(Label_PriceGross, 1, 2);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Panel1);
  layout->addLayout(grid);
  layout->addLayout(totals);

  // The filter sees the edit's key presses before the edit does, which lets eventFilter drop a
  // character before it becomes text.
  Edit_Price->installEventFilter(this);
  connect(Edit_Price, &QLineEdit::textChanged, this, &TFrame_PriceBox::Edit_PriceChange);
  connect(ComboBox_VatCalcMethod, &QComboBox::currentIndexChanged, this,
          &TFrame_PriceBox::ComboBox_VatCalcMethodChange);
  // No signal has fired yet, so without this call the amounts would stay blank until the first
  // change.
  refreshDisplay();
}

void TFrame_PriceBox::setPrice(Currency price, int newVatCodeId, int vatCalcMethod) {
  // The id is stored before the text is set, because setText fires textChanged and so runs
  // refreshDisplay, which reads the id. At that moment the combo still has its former method, and
  // a host's slot on the edit sees that one too.
  vatCodeId = newVatCodeId;
  Edit_Price->setText(toQ(formatCurrency(price, false)));
  // The flag silences the box's own handler only; the combo's signal is not blocked, so a host's
  // slot connected to it still runs when the selection changes.
  settingPrice = true;
  ComboBox_VatCalcMethod->setCurrentIndex(vatCalcMethod == 1 ? 1 : 0);
  settingPrice = false;
  // Needed even after the refresh through setText: that one used the former method, and it does
  // not happen at all when the new text equals the old, as when only the VAT code differs.
  refreshDisplay();
}

void TFrame_PriceBox::setCaption(const std::string& text) { Panel1->setText(toQ(text)); }

void TFrame_PriceBox::setVatCodeId(int newVatCodeId) {
  vatCodeId = newVatCodeId;
  refreshDisplay();
}

Currency TFrame_PriceBox::getPrice() const {
  Currency price;
  readPrice(fromQ(Edit_Price->text()), price);
  return price;
}

bool TFrame_PriceBox::hasValidPrice() const {
  Currency price;
  return readPrice(fromQ(Edit_Price->text()), price);
}

int TFrame_PriceBox::getVatCalcMethod() const { return ComboBox_VatCalcMethod->currentIndex() == 1 ? 1 : 0; }

void TFrame_PriceBox::refreshDisplay() {
  std::string code;
  vatHelpers::getVatCodeRate(vatCodeId, code, vatRate);
  const bool zeroRated = vatRate.isZero();
  if (zeroRated) {
    Label_VatCode->setText(toQ(code));
    setTextColour(*Label_VatCode, Qt::gray);
  } else {
    Label_VatCode->setText(toQ(code + " " + formatCurrency1dp(vatRate) + "%"));
    setTextColour(*Label_VatCode, Qt::black);
  }
  // Without a rate there is no VAT to add or take out, so the choice is hidden. The selection
  // stays as it was and getVatCalcMethod goes on returning it.
  Label_Calculation->setVisible(!zeroRated);
  ComboBox_VatCalcMethod->setVisible(!zeroRated);

  // Text that is no number yet ("", "-", ".") or at all ("1.2.3") shows zero totals.
  Currency price;
  readPrice(fromQ(Edit_Price->text()), price);

  InvoiceLine line;
  // One undiscounted unit is put through the invoice line's own calculation, so that the box
  // agrees with the line. At a 20% rate, 120.00 shows 120.00, 24.00 and 144.00 when VAT is added,
  // and 100.00, 20.00 and 120.00 when it is already in the price.
  line.assign("", 1.0f, price, vatCodeId, getVatCalcMethod(), Discount::kNone, Currency(), Currency(),
              remoteOptions.NoDiscountReasonId, -1, -2, "", "", false, 0);
  Label_PriceNet->setText(toQ(formatCurrency(line.getSubTotal(), true)));
  Label_PriceVat->setText(toQ(formatCurrency(line.getTaxTotal(), true)));
  Label_PriceGross->setText(toQ(formatCurrency(line.getLineTotal(), true)));
}

void TFrame_PriceBox::Edit_PriceChange() { refreshDisplay(); }

void TFrame_PriceBox::ComboBox_VatCalcMethodChange() {
  if (!settingPrice) refreshDisplay();
}

bool TFrame_PriceBox::eventFilter(QObject* watched, QEvent* event) {
  // Returning true below swallows the key. Only key presses are checked here; text pasted from the
  // edit's context menu does not pass this test, so readPrice must still cope with text that is no
  // number.
  if (watched == Edit_Price && event->type() == QEvent::KeyPress) {
    const char c = keyEventChar(static_cast<QKeyEvent*>(event));
    // Keys that type nothing, Tab and Escape are left to the window.
    if (c != 0 && c != 9 && c != 27 && !isNumericEntryKey(c)) return true;
  }
  return QFrame::eventFilter(watched, event);
}
