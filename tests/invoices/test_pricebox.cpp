// The price box on the offscreen platform: what a line of one unit at the typed price charges.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <string>

#include "invoices/invoiceline.h"
#include "invoices/pricebox.h"
#include "invoices/vatfixture.h"
#include "platform/qtext.h"
#include "support/messageboxrecorder.h"
#include "support/modaldriver.h"

namespace {

using vattest::money;

// The three readers return the label text as shown, pound symbol and minus sign included, so the
// tests check rounding and formatting together. Input goes through the edit and combo widgets
// rather than setters, so the box has to recalculate by itself.
class PriceBoxTest : public vattest::VatCodesTest {
 protected:
  std::string net() const { return fromQ(box.Label_PriceNet->text()); }
  std::string vat() const { return fromQ(box.Label_PriceVat->text()); }
  std::string gross() const { return fromQ(box.Label_PriceGross->text()); }
  void type(const std::string& text) { testsupport::typeText(box, "Edit_Price", text); }
  void selectMethod(int index) { box.ComboBox_VatCalcMethod->setCurrentIndex(index); }

  TFrame_PriceBox box;
};

TEST_F(PriceBoxTest, ShowsTheNetVatAndGrossOfOneUnit) {
  box.setPrice(money("10.00"), 1, 0);
  EXPECT_EQ(fromQ(box.Edit_Price->text()), "10.00");
  EXPECT_EQ(fromQ(box.Label_VatCode->text()), "S 20.0%");
  EXPECT_FALSE(box.ComboBox_VatCalcMethod->isHidden());
  EXPECT_EQ(net(), "£10.00");
  EXPECT_EQ(vat(), "£2.00");
  EXPECT_EQ(gross(), "£12.00");

  // VAT is now taken out of the price: 10.00 × 20/120 is 1.667, shown as 1.67, which leaves 8.33
  // net.
  selectMethod(1);
  EXPECT_EQ(box.getVatCalcMethod(), 1);
  EXPECT_EQ(net(), "£8.33");
  EXPECT_EQ(vat(), "£1.67");
  EXPECT_EQ(gross(), "£10.00");

  // Typed prices follow the rules of an invoice line: 10.99 net gives 2.20 VAT, -10.99 gives -2.19.
  selectMethod(0);
  // 20% of 10.99 is 219.8 pence. Adding half a penny and cutting towards zero gives 220, but for
  // -219.8 it gives -219, so a refund is not the mirror image of a sale.
  type("10.99");
  EXPECT_EQ(vat(), "£2.20");
  type("-10.99");
  EXPECT_EQ(vat(), "-£2.19");
  EXPECT_EQ(gross(), "-£13.18");
  EXPECT_EQ(box.getPrice(), money("-10.99"));

  // The default code for -1, the first code for one that is not cached.
  box.setVatCodeId(-1);
  EXPECT_EQ(fromQ(box.Label_VatCode->text()), "R 5.0%");
  // 5% of -10.99 is -54.95 pence, which the same rounding turns into -54.
  EXPECT_EQ(vat(), "-£0.54");
  box.setVatCodeId(99);
  EXPECT_EQ(fromQ(box.Label_VatCode->text()), "S 20.0%");
  EXPECT_EQ(vat(), "-£2.19");
}

TEST_F(PriceBoxTest, AZeroRatedCodeHidesTheCalculation) {
  box.setPrice(money("1234.5"), 2, 1);
  EXPECT_EQ(fromQ(box.Edit_Price->text()), "1,234.50");
  EXPECT_EQ(fromQ(box.Label_VatCode->text()), "Z");
  EXPECT_EQ(box.Label_VatCode->palette().color(QPalette::WindowText), QColor(Qt::gray));
  EXPECT_TRUE(box.ComboBox_VatCalcMethod->isHidden());
  EXPECT_TRUE(box.Label_Calculation->isHidden());
  // At a zero rate both methods must agree, because the operator cannot see which one is selected.
  for (int method : {0, 1}) {
    SCOPED_TRACE(method);
    selectMethod(method);
    EXPECT_EQ(net(), "£1,234.50");
    EXPECT_EQ(vat(), "£0.00");
    EXPECT_EQ(gross(), "£1,234.50");
  }
  box.setVatCodeId(1);
  EXPECT_FALSE(box.ComboBox_VatCalcMethod->isHidden());
  EXPECT_EQ(box.Label_VatCode->palette().color(QPalette::WindowText), QColor(Qt::black));
}

TEST_F(PriceBoxTest, TextThatIsNoNumberShowsZeroTotalsAndNoBox) {
  testsupport::MessageBoxRecorder boxes;
  box.setPrice(money("10.00"), 1, 0);
  struct Case {
    const char* text;
    bool valid;
  };
  // Empty text and a lone minus count as valid and the others do not, yet getPrice is zero for all
  // five. Only hasValidPrice tells them apart.
  for (const Case c : {Case{"", true}, Case{"-", true}, Case{".", false}, Case{"1.2.3", false}, Case{"5-5", false}}) {
    SCOPED_TRACE(c.text);
    // Puts non-zero totals back first, so the zeros below must come from the new text.
    type("10.00");
    type(c.text);
    EXPECT_EQ(net(), "£0.00");
    EXPECT_EQ(vat(), "£0.00");
    EXPECT_EQ(gross(), "£0.00");
    EXPECT_EQ(box.getPrice(), Currency());
    EXPECT_EQ(box.hasValidPrice(), c.valid);
  }
  EXPECT_TRUE(boxes.empty());
}

TEST_F(PriceBoxTest, SetPriceSelectsTheMethodWithoutItsHandler) {
  int changes = 0;
  // An outside listener still hears one change for each setPrice call, 0 to 1 and then 1 to 0.
  QObject::connect(box.ComboBox_VatCalcMethod, &QComboBox::currentIndexChanged, [&changes] { ++changes; });
  box.setPrice(money("10.00"), 1, 1);
  EXPECT_EQ(box.ComboBox_VatCalcMethod->currentIndex(), 1);
  EXPECT_EQ(fromQ(box.ComboBox_VatCalcMethod->currentText()), "VAT already in price");
  EXPECT_EQ(gross(), "£10.00");
  // Method 5 does not exist, so the box falls back to 0 and adds VAT.
  box.setPrice(money("10.00"), 1, 5);
  EXPECT_EQ(box.ComboBox_VatCalcMethod->currentIndex(), 0);
  EXPECT_EQ(fromQ(box.ComboBox_VatCalcMethod->currentText()), "Add VAT to price");
  EXPECT_EQ(box.getVatCalcMethod(), 0);
  EXPECT_EQ(gross(), "£12.00");
  EXPECT_EQ(changes, 2);
}

TEST_F(PriceBoxTest, ThePriceTakesOnlyNumberKeys) {
  box.setPrice(Currency(), 1, 0);
  // Removes the text setPrice wrote, or the keys would be added to it.
  box.Edit_Price->clear();
  for (const char* key : {"1", "a", "2", "x", ".", "5", "-", "£"}) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8(key));
    QApplication::sendEvent(box.Edit_Price, &press);
  }
  // Characters are filtered one by one without regard to position, so a trailing minus gets
  // through.
  EXPECT_EQ(fromQ(box.Edit_Price->text()), "12.5-");
}

}  // namespace
