// The invoice line editor and the discount frame and dialog on the demo database: loading and
// formatting, the key filter, the reasons an operator is offered, the totals, the linked item's
// prices and dual-price buttons, the checks and activity lines of Save, and Cancel, Escape and
// closing leaving the caller's line alone.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "invoicelines.h"
#include "invoices/linediscount.h"
#include "invoices/lineeditor.h"
#include "invoices/pricebox.h"
#include "invoices/vatcodeframes.h"
#include "platform/qtext.h"
#include "support/modaldriver.h"
#include "tests/items/itemsfixture.h"
#include "ui/entrydialogs.h"
#include "ui/eposwidgets.h"
#include "ui/pickers.h"
#include "values/currencytext.h"

using namespace itemsTest;
using testsupport::click;
using testsupport::ModalDriver;
using testsupport::typeText;

namespace {

// These are database ids, not the item numbers an operator types: entering "1006" in a dialog
// gives a line whose getItemId() is 8.
constexpr int kSofa = 2;      // item 1000
constexpr int kCrockery = 8;  // item 1006

// Expected texts go through the program's own formatter, so the tests do not spell out the
// currency symbol or the grouping.
std::string sign(const char* amount) { return formatCurrency(Currency::fromDouble(std::stod(amount)), true); }
// Goes through double, and std::stod throws on text that does not start with a number, so pass
// plain decimal literals. Input that is meant to be invalid goes into the edits instead.
Currency money(const char* amount) { return Currency::fromDouble(std::stod(amount)); }

// A free line of one unit at the gross price, on the standard rate (VAT in the price).
InvoiceLine freeLine(const char* price) {
  InvoiceLine line;
  // The -1 stands in the place of the item id, so the line is linked to no item and the editor
  // hides the item controls. At 20% VAT in the price, two units at 10 come to 20.00, made of 16.67
  // net and 3.33 VAT.
  line.assign("Gift wrap", 1.0f, money(price), 1, 1, Discount::kNone, Currency(), Currency(),
              remoteOptions.NoDiscountReasonId, -1, -2, "", "", false, 0);
  return line;
}

// Both figures are set whatever the type, so a caller passes "0" for the one that the type does
// not use.
Discount discountOf(int type, const char* percentage, const char* amount, int reasonId) {
  Discount d;
  d.set(type, money(percentage), money(amount), reasonId);
  return d;
}

// Keeps the combo's order, so a comparison checks the sequence of entries too.
std::vector<std::string> comboTexts(const QComboBox* combo) {
  std::vector<std::string> texts;
  for (int i = 0; i < combo->count(); ++i) texts.push_back(fromQ(combo->itemText(i)));
  return texts;
}

// Needs the exact text. When the entry is missing, the ASSERT leaves this helper only: the combo
// keeps its old choice and the test runs on, marked as failed.
void selectByText(QComboBox* combo, const std::string& text) {
  const int index = combo->findText(toQ(text));
  ASSERT_GE(index, 0) << text;
  combo->setCurrentIndex(index);
}

// Lets the tests pick a status by id and still compare the text shown. Gives an empty string when
// the query fails or the id has no row.
std::string statusName(int statusId) {
  DataSet ds;
  if (!DataModule_SQLServer->RunSelectQuery(ds, "select ItemStatusName from ItemStatus where ItemStatusId=" +
                                                    std::to_string(statusId)) ||
      ds.eof())
    return "";
  return ds.field(0).asString();
}

// The fields a save would change, for comparing a caller's line before and after.
std::string describe(const InvoiceLine& l) {
  // Prices and discounts are written to four decimals, so a change smaller than a penny still
  // shows. A field that Save comes to write has to be added here too, or the tests that expect an
  // untouched line will not notice it.
  const Discount& d = l.getDiscount();
  return l.getDescription() + "|" + std::to_string(l.getQuantity()) + "|" + formatCurrencyPlain4dp(l.getPrice()) +
         "|" + std::to_string(l.getVatCodeId()) + "|" + std::to_string(l.getVatCalcMethod()) + "|" +
         std::to_string(d.getType()) + "|" + formatCurrencyPlain4dp(d.getPercentage()) + "|" +
         formatCurrencyPlain4dp(d.getAmount()) + "|" + std::to_string(d.getReasonId()) + "|" +
         std::to_string(l.getItemId()) + "|" + std::to_string(l.getChangeItemStatus()) + "|" +
         std::to_string(l.getNewItemStatusId()) + "|" + formatCurrencyPlain(l.getLineTotal());
}

// Base for the tests of the discount frame, the discount dialog and the line editor. SetUp loads
// the options from the server for each test, so a test may change remoteOptions freely in its
// body. Error boxes are collected in boxes, and modal dialogs are answered by driver.
class LineEditorTest : public ItemsTest {
 protected:
  void SetUp() override {
    ItemsTest::SetUp();
    resetSystemPlaceholderIds();
    ASSERT_TRUE(loadServerOptions());
    // Set after the load, so that the loaded options cannot switch it off again. The tests that
    // read activityLines() depend on it.
    remoteOptions.LogActivity = true;
  }
  // The editor writes back to this very line on Save, so the line must outlive the editor; the
  // tests declare it first. The dialog is never run modally, so the test keeps control and can
  // change fields and press buttons step by step.
  std::unique_ptr<TForm_EditLine> open(InvoiceLine& line, bool isNew) {
    auto e = std::make_unique<TForm_EditLine>();
    e->loadLine(line, isNew);
    return e;
  }
  // The text of the last box, which must be an error box with an empty caption.
  std::string refusal() {
    // Answers with a readable text when no box came up, so that a comparison fails plainly rather
    // than reading the last entry of an empty list.
    if (boxes->empty()) return "(no box)";
    EXPECT_EQ(boxes->last().caption, "");
    EXPECT_EQ(boxes->last().icon, MsgIcon::Error);
    return boxes->last().text;
  }
  // Holds the queued answers for dialogs that the editor opens. An answer has to be queued before
  // the click that opens its dialog, since that click returns only when the dialog has closed.
  ModalDriver driver;
};

// ---- the discount frame ----

TEST_F(LineEditorTest, ThePercentageKeyFilterLooksAtTheWholeText) {
  // The filter sees the text and the key but not the cursor position. "12.5" already has its one
  // decimal, so '3' is dropped, while "12." still takes '5'. Six characters are the limit: "12345"
  // takes a '6', "123456" takes no '7'. Key 8, the ASCII backspace, passes even then, so a full
  // field can be corrected.
  const struct {
    const char* text;
    char key;
    bool passes;
  } cases[] = {{"12.5", '3', false}, {"12", '.', true},      {"12.", '5', true},     {"12.5", '0', false},
               {"12.", '.', false},  {"12.5", '.', false},   {"123456", '7', false}, {"12345", '6', true},
               {"123456", 8, true},  {"12.5", 8, true},      {"", 8, true},          {"12", 'a', false},
               {"", 'x', false},     {"", '5', true},        {"12.5", '-', true}};
  for (const auto& c : cases)
    EXPECT_EQ(TFrame_LineDiscount::percentageKeyPasses(c.text, c.key), c.passes)
        << "\"" << c.text << "\" + " << static_cast<int>(c.key);

  // The filter sits on the edit itself.
  TFrame_LineDiscount frame;
  frame.setDiscount(Discount());
  frame.show();
  // The page index equals the discount type: 0 is none, 1 percentage and 2 amount. The tests below
  // rely on this when they use a type as an index.
  frame.PageControl_DiscountType->setCurrentIndex(1);
  frame.Edit_DiscountPercentage->clear();
  // The keys 1, 2, point and 5 get through. The 3 would be a second decimal, x is a letter and the
  // last point would be a second one, which leaves "12.5".
  QTest::keyClicks(frame.Edit_DiscountPercentage, "12.53x.");
  EXPECT_EQ(fromQ(frame.Edit_DiscountPercentage->text()), "12.5");
  frame.Edit_DiscountAmount->clear();
  // The amount keeps two decimals where the percentage keeps one: a and b are dropped and "1.25"
  // remains.
  QTest::keyClicks(frame.Edit_DiscountAmount, "a1.2b5");
  EXPECT_EQ(fromQ(frame.Edit_DiscountAmount->text()), "1.25");
}

TEST_F(LineEditorTest, ADiscountLoadsFormattedWithItsReasonShownOnlyForADiscount) {
  const struct {
    int type;
    const char* percentage;
    const char* amount;
    const char* percentageText;
    const char* amountText;
  } cases[] = {{Discount::kPercentage, "10", "0", "10", "0.00"},
               {Discount::kPercentage, "12.5", "0", "12.500", "0.00"},
               {Discount::kPercentage, "10.005", "0", "10.005", "0.00"},
               {Discount::kAmount, "0", "1234.5", "0", "1,234.50"},
               {Discount::kNone, "0", "0", "0", "0.00"}};
  TFrame_LineDiscount frame;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.percentageText);
    // The reason goes with the type, because the frame gives a discount of type None the
    // no-discount reason whatever was chosen.
    const int reason = c.type == Discount::kNone ? remoteOptions.NoDiscountReasonId : 3;
    frame.setDiscount(discountOf(c.type, c.percentage, c.amount, reason));
    EXPECT_EQ(frame.PageControl_DiscountType->currentIndex(), c.type);
    EXPECT_EQ(fromQ(frame.Edit_DiscountPercentage->text()), c.percentageText);
    EXPECT_EQ(fromQ(frame.Edit_DiscountAmount->text()), c.amountText);
    EXPECT_EQ(frame.ComboBox_DiscountReasons->isHidden(), c.type == Discount::kNone);
    EXPECT_EQ(frame.Label_DiscountReason->isHidden(), c.type == Discount::kNone);
    EXPECT_EQ(frame.getReasonId(), reason);
    // Reading back has to undo the formatting: "1,234.50" must give 1234.5 despite its comma, and
    // "12.500" must give 12.5.
    const Discount back = frame.getDiscount();
    EXPECT_EQ(back.getType(), c.type);
    EXPECT_EQ(back.getPercentage(), money(c.percentage));
    EXPECT_EQ(back.getAmount(), money(c.amount));
  }
  // Changing the tab shows or hides the reason; the quick buttons set the percentage only.
  frame.PageControl_DiscountType->setCurrentIndex(1);
  EXPECT_FALSE(frame.ComboBox_DiscountReasons->isHidden());
  click(frame, "Button_Discount25");
  EXPECT_EQ(fromQ(frame.Edit_DiscountPercentage->text()), "25");
  click(frame, "Button_ClearDiscount");
  EXPECT_EQ(fromQ(frame.Edit_DiscountPercentage->text()), "0");
  // Clearing sets the percentage to 0 but stays on the percentage page, so the type is still a
  // percentage discount and not None.
  EXPECT_EQ(frame.PageControl_DiscountType->currentIndex(), 1);
  frame.PageControl_DiscountType->setCurrentIndex(0);
  EXPECT_TRUE(frame.ComboBox_DiscountReasons->isHidden());
  EXPECT_EQ(frame.getReasonId(), remoteOptions.NoDiscountReasonId) << "a discount of type None has no reason";
}

// The list depends on both the operator and the line being loaded, so each setDiscount() must
// build it afresh. In the loop below, loading reason 5 after reason 4 must not leave "Manager
// discretion" behind.
TEST_F(LineEditorTest, AReasonDisabledOrAboveTheOperatorsLevelIsOfferedOnlyAsTheLinesOwn) {
  const std::vector<std::string> everyone = {"(no discount reason)", "Damaged or marked", "Low-income referral"};
  TFrame_LineDiscount frame;
  // The manager (level 5) sees the manager's reason too, never the withdrawn one.
  frame.setDiscount(discountOf(Discount::kPercentage, "10", "0", 2));
  std::vector<std::string> manager = everyone;
  manager.push_back("Manager discretion");
  EXPECT_EQ(comboTexts(frame.ComboBox_DiscountReasons), manager);
  EXPECT_EQ(fromQ(frame.ComboBox_DiscountReasons->currentText()), "Damaged or marked");
  // The three common reasons and the manager's make 4 entries, and the drop-down has to show them
  // without scrolling.
  EXPECT_EQ(frame.ComboBox_DiscountReasons->maxVisibleItems(), 4) << "all entries at once";

  // From here a level 1 operator is logged in. Reason 2 is open to everyone and adds nothing, 4 is
  // above this level and 5 is withdrawn; the last two are added at the end only while the loaded
  // discount has them.
  loginAs(1, {});
  const struct {
    int reasonId;
    const char* extra;
  } cases[] = {{2, nullptr}, {4, "Manager discretion"}, {5, "Staff discount (withdrawn)"}};
  for (const auto& c : cases) {
    frame.setDiscount(discountOf(Discount::kPercentage, "10", "0", c.reasonId));
    std::vector<std::string> expected = everyone;
    if (c.extra) expected.push_back(c.extra);
    EXPECT_EQ(comboTexts(frame.ComboBox_DiscountReasons), expected) << c.reasonId;
    EXPECT_EQ(frame.getReasonId(), c.reasonId);
  }
}

// The dialog is tied to no single line, so the largest percentage it can allow is 100. Each bad
// entry has to bring its own message and leave the dialog unconfirmed.
TEST_F(LineEditorTest, TheLinesDiscountDialogRefusesWhatNoLineCouldTake) {
  TForm_LinesDiscount dialog;
  EXPECT_EQ(fromQ(dialog.windowTitle()), "Discount Selected Invoice Lines");
  const struct {
    int type;
    const char* text;
    const char* reason;
    const char* refusal;
  } cases[] = {{1, "150", "Damaged or marked", "The discount cannot be larger than the line"},
               {1, ".", "Damaged or marked", "Please enter a valid discount"},
               {1, "10", nullptr, "Please select a Discount Reason"},
               {1, "10", "(no discount reason)", "Please select a Discount Reason"},
               {2, "1.2.3", "Damaged or marked", "Please enter a valid discount"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Loading an empty discount first keeps the entries of one case from reaching the next. The
    // values are then put in with setText, which passes by the key filter, so that text such as
    // "1.2.3" can get as far as the OK check.
    dialog.setDiscount(Discount());
    dialog.Frame_LineDiscount1->PageControl_DiscountType->setCurrentIndex(c.type);
    (c.type == 1 ? dialog.Frame_LineDiscount1->Edit_DiscountPercentage : dialog.Frame_LineDiscount1->Edit_DiscountAmount)
        ->setText(c.text);
    if (c.reason)
      selectByText(dialog.Frame_LineDiscount1->ComboBox_DiscountReasons, c.reason);
    else
      dialog.Frame_LineDiscount1->ComboBox_DiscountReasons->setCurrentIndex(-1);
    // Cleared before each OK, so that refusal() reads the box of this case and not one left from
    // the case before.
    boxes->clear();
    click(dialog, "Button_OK");
    EXPECT_EQ(refusal(), c.refusal);
    EXPECT_FALSE(dialog.wasConfirmed());
  }

  dialog.setDiscount(Discount());
  dialog.Frame_LineDiscount1->PageControl_DiscountType->setCurrentIndex(1);
  // Exactly 100 is the largest percentage accepted; together with the refused 150 it shows that a
  // full discount is allowed.
  dialog.Frame_LineDiscount1->Edit_DiscountPercentage->setText("100");
  selectByText(dialog.Frame_LineDiscount1->ComboBox_DiscountReasons, "Low-income referral");
  click(dialog, "Button_OK");
  EXPECT_TRUE(dialog.wasConfirmed());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.getDiscount().getType(), Discount::kPercentage);
  EXPECT_EQ(dialog.getDiscount().getPercentage(), Currency(100));
  EXPECT_EQ(dialog.getDiscount().getReasonId(), 3);

  // One dialog object can serve several times, so loading a discount has to drop the earlier
  // confirmation. Otherwise a cancelled second use would still count as confirmed.
  dialog.setDiscount(Discount());
  EXPECT_FALSE(dialog.wasConfirmed()) << "setDiscount clears the mark";
  click(dialog, "Button_Cancel");
  EXPECT_FALSE(dialog.wasConfirmed());
}

// ---- the line editor ----

TEST_F(LineEditorTest, ANewLineShowsNoItemControlsPricesOrButtons) {
  // Switched on so that the price buttons are hidden for want of an item and not because the
  // option is off.
  remoteOptions.ShowDualPriceDiscountButtons = true;
  InvoiceLine line;
  line.assign("", 1.0f, Currency(), vatHelpers::defaultVatCodeId, 0, Discount::kNone, Currency(), Currency(),
              remoteOptions.NoDiscountReasonId, remoteOptions.NoItemId, -2, "", "", false, 0);
  auto e = open(line, true);
  EXPECT_EQ(fromQ(e->windowTitle()), "New Invoice Line");
  EXPECT_EQ(fromQ(e->Edit_Qty->text()), "1");
  EXPECT_EQ(fromQ(e->Frame_PriceBox_Price->Edit_Price->text()), "0.00");
  EXPECT_EQ(e->Edit_ItemNumber->text(), "");
  // The dialog is not shown, so isVisible() would be false for all of its children. isHidden()
  // tells whether the widget itself was hidden, which is what the editor decides.
  for (QWidget* w : std::initializer_list<QWidget*>{e->CheckBox_ChangeItemStatus, e->Frame_StatusPicker1,
                                                    e->Label_ItemPriceCaption, e->Label_ItemPrice,
                                                    e->Label_ItemPrice2Caption, e->Label_ItemPrice2,
                                                    e->Panel_UseFullPrice, e->Panel_UseDiscountedPrice,
                                                    e->Panel_Discount_Summary})
    EXPECT_TRUE(w->isHidden()) << fromQ(w->objectName());
  EXPECT_TRUE(e->Memo_LineDescription->isEnabled());
  EXPECT_TRUE(e->Button_Save->isDefault());
  EXPECT_EQ(fromQ(e->Label_LineTotal->text()), sign("0"));

  InvoiceLine existing = invoicetest::itemLine(kSofa, "60");
  EXPECT_EQ(fromQ(open(existing, false)->windowTitle()), "Edit Invoice Line");
  EXPECT_TRUE(boxes->empty());
  EXPECT_TRUE(driver.shown().empty());
}

// Follows one line through each control. Each step starts from the state the last one left, so the
// expected totals hold only in this order.
TEST_F(LineEditorTest, TheTotalsFollowEveryControlAndShowTheDiscount) {
  InvoiceLine line = freeLine("10");
  auto e = open(line, false);
  // Two units at 10.00 with VAT in the price make 20.00. Divided by 1.2 that is 16.67 net, and the
  // remaining 3.33 is VAT.
  typeText(*e, "Edit_Qty", "2");
  EXPECT_EQ(fromQ(e->Label_SubTotal->text()), sign("16.67"));
  EXPECT_EQ(fromQ(e->Label_VatTotal->text()), sign("3.33"));
  EXPECT_EQ(fromQ(e->Label_LineTotal->text()), sign("20"));
  EXPECT_TRUE(e->Panel_Discount_Summary->isHidden());

  e->Frame_LineDiscount1->PageControl_DiscountType->setCurrentIndex(1);
  // Ten per cent of 20.00 takes off 2.00 and leaves 18.00. The summary also names the full price,
  // so the operator sees both figures.
  click(*e, "Button_Discount10");
  EXPECT_EQ(fromQ(e->Label_LineTotal->text()), sign("18"));
  EXPECT_FALSE(e->Panel_Discount_Summary->isHidden());
  EXPECT_EQ(fromQ(e->Label_DiscountSummary->text()), "Includes gross discount of " + sign("2"));
  EXPECT_EQ(fromQ(e->Label_FullPriceSummary->text()), "Full price " + sign("20"));
  e->Frame_LineDiscount1->PageControl_DiscountType->setCurrentIndex(2);
  typeText(*e, "Edit_DiscountAmount", "5");
  EXPECT_EQ(fromQ(e->Label_LineTotal->text()), sign("15"));
  // Going back to the page without a discount brings the full 20.00 back, although the 5 still
  // stands in the amount field: the page chosen decides, not the text left on the others.
  e->Frame_LineDiscount1->PageControl_DiscountType->setCurrentIndex(0);
  EXPECT_EQ(fromQ(e->Label_LineTotal->text()), sign("20"));
  EXPECT_TRUE(e->Panel_Discount_Summary->isHidden());
  EXPECT_EQ(e->Label_DiscountSummary->text(), "");

  typeText(*e, "Edit_Price", "12");
  EXPECT_EQ(fromQ(e->Label_LineTotal->text()), sign("24"));
  // Index 0 treats the price as net: two at 12.00 make 24.00, and 20% VAT on top gives 28.80.
  e->Frame_PriceBox_Price->ComboBox_VatCalcMethod->setCurrentIndex(0);  // add VAT to the price
  EXPECT_EQ(fromQ(e->Label_LineTotal->text()), sign("28.80"));
  EXPECT_EQ(e->getWorkingLine().getVatCalcMethod(), 0);

  // Text that is no number (yet) shows zero totals and raises nothing.
  for (const char* qty : {".", "-", "1-2", ""}) {
    typeText(*e, "Edit_Qty", qty);
    EXPECT_EQ(fromQ(e->Label_LineTotal->text()), sign("0")) << qty;
  }
  // The quantity is made valid again, so that the zero total that follows comes from the bad price
  // alone.
  typeText(*e, "Edit_Qty", "1");
  typeText(*e, "Edit_Price", "1.2.3");
  EXPECT_EQ(fromQ(e->Label_LineTotal->text()), sign("0"));
  // Totals money cannot hold show zero too.
  typeText(*e, "Edit_Qty", "9999999");
  // Each entry is an acceptable number by itself, but their product is about 10 to the power 19,
  // far above what the SQL money type holds (about 922 trillion).
  typeText(*e, "Edit_Price", "999999999999");
  EXPECT_EQ(fromQ(e->Label_LineTotal->text()), sign("0"));
  EXPECT_TRUE(boxes->empty());
  EXPECT_EQ(describe(line), describe(freeLine("10"))) << "only Save writes the caller's line";
}

// The code is picked in a separate dialog and has to reach both the working line and the price
// box. If only one followed, the price box would show the VAT of one code beside totals worked out
// with another.
TEST_F(LineEditorTest, TheVatCodeChangeReachesThePriceBoxAndTheLine) {
  InvoiceLine line = freeLine("24");
  auto e = open(line, false);
  driver.expect("TForm_VatCodePicker", [](QDialog& d) {
    auto& picker = static_cast<TForm_VatCodePicker&>(d);
    QComboBox* list = picker.Frame_VatCodePicker1->ComboBox_VatCode;
    // Finds the entry by the helper's own description of code 2, so the test does not depend on
    // the wording or the order of the list.
    list->setCurrentIndex(list->findText(toQ(vatHelpers::getVatCodeDescription(2))));
    click(d, "Button_OK");
  });
  click(*e->Frame_VatCode1, "Button1");
  EXPECT_EQ(driver.pending(), 0u);
  // Code 2 has a zero rate. As the price already includes its VAT, the total stays at 24.00 and
  // only the VAT part falls to 0.
  EXPECT_EQ(e->getWorkingLine().getVatCodeId(), 2);
  EXPECT_EQ(fromQ(e->Label_VatTotal->text()), sign("0"));
  EXPECT_EQ(fromQ(e->Label_LineTotal->text()), sign("24"));
  EXPECT_EQ(fromQ(e->Frame_PriceBox_Price->Label_PriceVat->text()), sign("0")) << "the price box follows";
}

// All the fields are spoiled at once, so the message that comes up shows which check runs first.
// Mending one field per step then walks through description, price, quantity, discount and status.
TEST_F(LineEditorTest, SaveChecksInTheirOrder) {
  remoteOptions.RequireReasonForDiscounts = true;
  InvoiceLine line = invoicetest::itemLine(kSofa, "60");
  const std::string before = describe(line);
  auto e = open(line, false);
  // The price and the quantity are emptied here rather than given bad text, because an empty field
  // and an unreadable one have different messages.
  e->Memo_LineDescription->clear();
  typeText(*e, "Edit_Price", "");
  typeText(*e, "Edit_Qty", "");
  e->Frame_LineDiscount1->PageControl_DiscountType->setCurrentIndex(1);
  typeText(*e, "Edit_DiscountPercentage", "150");
  e->Frame_LineDiscount1->ComboBox_DiscountReasons->setCurrentIndex(-1);
  // Ticking the box makes a status compulsory, and the missing choice set up on the next line is
  // found only by the last check.
  e->CheckBox_ChangeItemStatus->setChecked(true);
  e->Frame_StatusPicker1->ComboBox_Status->setCurrentIndex(-1);

  // Each fix in turn brings the next refusal.
  const struct {
    // Changes a single field and leaves the others as the earlier steps made them, so the steps
    // cannot be reordered. The first does nothing, as the state prepared above is already refused.
    std::function<void(TForm_EditLine&)> fix;
    const char* refusal;
  } steps[] = {
      {[](TForm_EditLine&) {}, "Please enter a description"},
      {[](TForm_EditLine& d) { d.Memo_LineDescription->setPlainText("Sofa"); }, "Please enter a price"},
      {[](TForm_EditLine& d) { typeText(d, "Edit_Price", "1.2.3"); }, "Please enter a valid price"},
      {[](TForm_EditLine& d) { typeText(d, "Edit_Price", "25"); }, "Please enter a quantity"},
      {[](TForm_EditLine& d) { typeText(d, "Edit_Qty", "1-"); }, "Please enter a valid quantity"},
      {[](TForm_EditLine& d) { typeText(d, "Edit_Qty", "0"); }, "Quantity must be greater than zero"},
      {[](TForm_EditLine& d) { typeText(d, "Edit_Qty", "-1"); }, "Quantity must be greater than zero"},
      // The line keeps a single-precision quantity and counts it to four decimals.
      {[](TForm_EditLine& d) { typeText(d, "Edit_Qty", "16777217"); },
       "A quantity of 16777217 cannot be kept exactly; the line would hold 16777216.  Please enter a quantity of "
       "fewer digits."},
      {[](TForm_EditLine& d) { typeText(d, "Edit_Qty", "100000.1"); },
       "A quantity of 100000.1 cannot be kept exactly; the line would hold 100000.1016.  Please enter a quantity "
       "of fewer digits."},
      {[](TForm_EditLine& d) { typeText(d, "Edit_Qty", "1"); }, "Please select a Discount Reason"},
      {[](TForm_EditLine& d) { selectByText(d.Frame_LineDiscount1->ComboBox_DiscountReasons, "Damaged or marked"); },
       "The discount cannot be larger than the line"},
      {[](TForm_EditLine& d) { typeText(d, "Edit_DiscountPercentage", "."); }, "Please enter a valid discount"},
      {[](TForm_EditLine& d) { typeText(d, "Edit_DiscountPercentage", "10"); }, "Please select the new item status"},
  };
  // The refused quantities follow from single precision, whose whole numbers are exact up to
  // 16777216, so 16777217 falls back to that. Near 100000 the steps are 1/128 wide, and 100000.1
  // becomes 100000.1015625, shown as 100000.1016. The reason is checked before the size: the 150%
  // is still in place when the missing reason is reported.
  for (const auto& step : steps) {
    step.fix(*e);
    boxes->clear();
    click(*e, "Button_Save");
    EXPECT_EQ(refusal(), step.refusal);
    EXPECT_FALSE(e->wasSaved());
    // Checked after each refusal, since a Save that wrote some fields before a later check failed
    // would leave the caller with half an edit.
    EXPECT_EQ(describe(line), before);
  }
  e->Frame_StatusPicker1->ComboBox_Status->setCurrentIndex(
      e->Frame_StatusPicker1->ComboBox_Status->findText(toQ(statusName(6))));
  boxes->clear();
  click(*e, "Button_Save");
  EXPECT_TRUE(boxes->empty()) << refusal();
  ASSERT_TRUE(e->wasSaved());
  EXPECT_EQ(e->result(), QDialog::Accepted);
  EXPECT_EQ(line.getDescription(), "Sofa");
  EXPECT_EQ(line.getPrice(), Currency(25));
  EXPECT_EQ(line.getDiscount().getType(), Discount::kPercentage);
  EXPECT_EQ(line.getDiscount().getPercentage(), Currency(10));
  EXPECT_EQ(line.getDiscount().getReasonId(), 2);
  EXPECT_TRUE(line.getChangeItemStatus());
  EXPECT_EQ(line.getNewItemStatusId(), 6);
  // The 25.00 entered on the way, less the final 10%, is 22.50.
  EXPECT_EQ(line.getLineTotal(), money("22.50"));
}

// Sizes are compared without regard to sign. On a price of 25, a discount of 25 leaves nothing and
// passes, while 25.01 and -30 are refused; on -25, both 20 and -25 pass and 30 does not.
// Percentages stop at 100.
TEST_F(LineEditorTest, ADiscountMayNotTakeMoreThanItsLine) {
  remoteOptions.RequireReasonForDiscounts = true;
  const struct {
    const char* price;
    int type;
    const char* value;
    bool refused;
  } cases[] = {{"25", 2, "25", false},   {"25", 2, "25.01", true}, {"25", 2, "-30", true},
               {"-25", 2, "30", true},   {"-25", 2, "20", false},  {"-25", 2, "-25", false},
               {"25", 1, "100", false},  {"25", 1, "100.1", true}, {"25", 0, "0", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.price) + " " + c.value);
    InvoiceLine line = freeLine(c.price);
    auto e = open(line, false);
    e->Frame_LineDiscount1->PageControl_DiscountType->setCurrentIndex(c.type);
    // For type 0 the value goes into the amount field, which is not in use then, so the case also
    // shows that a line without a discount passes.
    typeText(*e, c.type == 1 ? "Edit_DiscountPercentage" : "Edit_DiscountAmount", c.value);
    selectByText(e->Frame_LineDiscount1->ComboBox_DiscountReasons, "Damaged or marked");
    boxes->clear();
    click(*e, "Button_Save");
    EXPECT_EQ(e->wasSaved(), !c.refused);
    if (c.refused) {
      EXPECT_EQ(refusal(), "The discount cannot be larger than the line");
    }
  }
}

// An empty choice is index -1, which must never reach the line as a reason. Where a reason is
// required Save refuses; otherwise it stores the no-discount reason and still takes the 10% off,
// giving 22.50.
TEST_F(LineEditorTest, ADiscountWithoutAChosenReasonHasNone) {
  for (bool required : {true, false}) {
    remoteOptions.RequireReasonForDiscounts = required;
    InvoiceLine line = freeLine("25");
    auto e = open(line, false);
    e->Frame_LineDiscount1->PageControl_DiscountType->setCurrentIndex(1);
    typeText(*e, "Edit_DiscountPercentage", "10");
    e->Frame_LineDiscount1->ComboBox_DiscountReasons->setCurrentIndex(-1);
    boxes->clear();
    click(*e, "Button_Save");
    EXPECT_EQ(e->wasSaved(), !required);
    if (required) {
      EXPECT_EQ(refusal(), "Please select a Discount Reason");
    } else {
      EXPECT_EQ(line.getDiscount().getReasonId(), remoteOptions.NoDiscountReasonId);
      EXPECT_EQ(line.getLineTotal(), money("22.50"));
    }
  }
}

// While typing, totals this large are just shown as zero; Save has to refuse them with a message.
// The quantity 9999999 is below 16777216 and so is kept exactly, which lets the entry pass the
// quantity check and fail on the total.
TEST_F(LineEditorTest, TotalsMoneyCannotHoldAreRefusedAtTheLine) {
  InvoiceLine line = freeLine("25");
  auto e = open(line, false);
  typeText(*e, "Edit_Qty", "9999999");
  typeText(*e, "Edit_Price", "999999999999");
  click(*e, "Button_Save");
  EXPECT_EQ(refusal(), "Amount too large.  Arithmetic overflow error converting expression to data type money.");
  EXPECT_FALSE(e->wasSaved());
  EXPECT_EQ(describe(line), describe(freeLine("25")));
}

TEST_F(LineEditorTest, SaveWritesTheStatusBackAndLogsWhatChanged) {
  const int sold = remoteOptions.DefaultSoldItemStatusId;
  // Picks a status that differs from the default whichever that is, so that the save really
  // changes it and the log line for a new status is due.
  const int other = sold == 6 ? 5 : 6;
  InvoiceLine line = invoicetest::itemLine(kSofa, "60");
  // The starting state matters to the log: the box must begin unticked and the status at the
  // default, or the first save would not report both changes.
  ASSERT_FALSE(line.getChangeItemStatus());
  ASSERT_EQ(line.getNewItemStatusId(), sold);
  {
    // Each block ends the life of its editor, so the next one has to load what was saved from the
    // line itself.
    auto e = open(line, false);
    EXPECT_FALSE(e->CheckBox_ChangeItemStatus->isHidden());
    EXPECT_TRUE(e->Frame_StatusPicker1->isHidden()) << "shown only while the box is ticked";
    e->CheckBox_ChangeItemStatus->setChecked(true);
    EXPECT_FALSE(e->Frame_StatusPicker1->isHidden());
    selectByText(e->Frame_StatusPicker1->ComboBox_Status, statusName(other));
    click(*e, "Button_Save");
    ASSERT_TRUE(e->wasSaved());
  }
  EXPECT_TRUE(line.getChangeItemStatus());
  EXPECT_EQ(line.getNewItemStatusId(), other);
  {
    auto e = open(line, false);
    EXPECT_TRUE(e->CheckBox_ChangeItemStatus->isChecked());
    EXPECT_EQ(e->Frame_StatusPicker1->getSelectedStatusId(), other);
    e->CheckBox_ChangeItemStatus->setChecked(false);
    click(*e, "Button_Save");
  }
  EXPECT_FALSE(line.getChangeItemStatus());
  // Saved unchanged, and a line without an item.
  open(line, false)->Button_SaveClick();
  // A line without an item is logged too, with "-" in place of the item number.
  InvoiceLine free = freeLine("5");
  open(free, false)->Button_SaveClick();

  // Each of the four saves logs an "Edited" line. The first adds two, for the ticked box and the
  // new status, and the second adds one for unticking, which makes seven.
  std::vector<std::string> expected = {
      "Edited invoice line for item 1000.",
      "Enabled 'change item status' for item 1000 in invoice line.",
      "Changed 'new item status' for item 1000 in invoice line.  This item's status will be changed to " +
          statusName(other) + " when the invoice is saved.",
      "Edited invoice line for item 1000.",
      "Disabled 'change item status' for item 1000 in invoice line.  This item's status will not be changed when "
      "invoice is saved.",
      "Edited invoice line for item 1000.",
      "Edited invoice line for item -."};
  // Sorted to match what activityLines() returns, so the contents and the number of lines are
  // checked but not the order in which they were logged.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(activityLines(), expected);
  EXPECT_TRUE(boxes->empty());
}

TEST_F(LineEditorTest, AStatusThatIsNotListedIsNotChosenForTheLine) {
  // Status 999 is not in the picker's list. Save refuses at once, so the helper's line already
  // asks for the change of status.
  InvoiceLine line = invoicetest::itemLine(kSofa, "60", 999);
  auto e = open(line, false);
  EXPECT_EQ(e->Frame_StatusPicker1->getSelectedStatusId(), -1);
  click(*e, "Button_Save");
  EXPECT_EQ(refusal(), "Please select the new item status");
  // Without the change asked for, the line keeps what it had.
  e->CheckBox_ChangeItemStatus->setChecked(false);
  boxes->clear();
  click(*e, "Button_Save");
  ASSERT_TRUE(e->wasSaved());
  EXPECT_FALSE(line.getChangeItemStatus());
  // The picker has nothing selected and reports -1, but with the box unticked that must not
  // overwrite the line's own 999.
  EXPECT_EQ(line.getNewItemStatusId(), 999);
}

// Makes as many changes as the editor allows, then leaves it in each of three ways. The edits must
// stay in the working line and the caller's line must come out as it went in.
TEST_F(LineEditorTest, CancelEscapeAndClosingLeaveTheCallersLineUntouched) {
  // Needed for the discounted price button pressed below, which is hidden while the option is off.
  remoteOptions.ShowDualPriceDiscountButtons = true;
  for (const char* way : {"Cancel", "Escape", "Close"}) {
    SCOPED_TRACE(way);
    InvoiceLine line = invoicetest::itemLine(kSofa, "60");
    const std::string before = describe(line);
    auto e = open(line, false);
    // Shown for real here, because closing a QDialog rejects it only while it is visible. Escape
    // is pressed in the description box and has to travel from there up to the dialog.
    e->show();
    e->Memo_LineDescription->setPlainText("Changed");
    typeText(*e, "Edit_Qty", "3");
    typeText(*e, "Edit_Price", "99");
    click(*e, "Button_UseDiscountedPrice");
    e->CheckBox_ChangeItemStatus->setChecked(true);
    driver.expect("TForm_EnterItemNumber", [](QDialog& d) {
      static_cast<TForm_EnterItemNumber&>(d).EPOS_Frame_NumberEdit1->Edit_Value->setText("1006");
      click(d, "SpeedButton_OK");
    });
    click(*e, "Button_ChangeItem");
    // Proves that the edits did reach the working line; without it, an unchanged caller's line
    // would prove little.
    ASSERT_EQ(e->getWorkingLine().getItemId(), kCrockery);
    if (std::string(way) == "Cancel")
      click(*e, "Button_Cancel");
    else if (std::string(way) == "Escape")
      QTest::keyClick(e->Memo_LineDescription, Qt::Key_Escape);
    else
      e->close();
    EXPECT_EQ(e->result(), QDialog::Rejected);
    EXPECT_FALSE(e->wasSaved());
    EXPECT_EQ(describe(line), before);
  }
  // Even changing the linked item logs nothing until the line is saved.
  EXPECT_TRUE(activityLines().empty());
}

TEST_F(LineEditorTest, TheLinkedItemsPricesOfferTheFullAndTheDiscountedPrice) {
  // Fixes both prices, their VAT methods and the code, so that the expected texts do not depend on
  // the demo item's own prices. The difference of 30 and 24 is the 6 offered as a discount.
  exec("update items set ItemPrice=30, ItemPrice2=24, ItemPriceVatCalcMethod=1, ItemPrice2VatCalcMethod=1, "
       "fkItemPriceVatCodeId=1 where ItemId=2");
  remoteOptions.ShowDualPriceDiscountButtons = true;
  InvoiceLine line = invoicetest::itemLine(kSofa, "30");
  auto e = open(line, false);
  EXPECT_EQ(fromQ(e->Label_ItemPrice->text()), sign("30") + " (includes 20.0% VAT)");
  EXPECT_EQ(fromQ(e->Label_ItemPrice2->text()), sign("24") + " (includes 20.0% VAT)");
  EXPECT_FALSE(e->Label_ItemPriceCaption->isHidden());
  EXPECT_FALSE(e->Panel_UseFullPrice->isHidden());
  EXPECT_FALSE(e->Panel_UseDiscountedPrice->isHidden());
  EXPECT_EQ(fromQ(e->Button_UseFullPrice->text()), "Use Full Price " + sign("30"));
  EXPECT_EQ(fromQ(e->Button_UseDiscountedPrice->text()),
            "Use Discounted Price " + sign("24") + " (apply " + sign("6") + " discount)");

  // Entering 28 first makes the effect visible: the button puts the full price of 30 back and
  // takes off an amount of 6. The line is not simply priced at 24, so the discount stays on
  // record.
  typeText(*e, "Edit_Price", "28");
  click(*e, "Button_UseDiscountedPrice");
  EXPECT_EQ(fromQ(e->Frame_PriceBox_Price->Edit_Price->text()), "30.00");
  EXPECT_EQ(e->Frame_LineDiscount1->PageControl_DiscountType->currentIndex(), Discount::kAmount);
  EXPECT_EQ(fromQ(e->Frame_LineDiscount1->Edit_DiscountAmount->text()), "6.00");
  EXPECT_EQ(e->getWorkingLine().getPrice(), Currency(30));
  // The button chooses no reason, so the operator still has to pick one if the options require it.
  EXPECT_EQ(e->getWorkingLine().getDiscount().getReasonId(), remoteOptions.NoDiscountReasonId);
  EXPECT_EQ(fromQ(e->Label_LineTotal->text()), sign("24"));
  click(*e, "Button_UseFullPrice");
  EXPECT_EQ(e->Frame_LineDiscount1->PageControl_DiscountType->currentIndex(), Discount::kNone);
  EXPECT_EQ(fromQ(e->Label_LineTotal->text()), sign("30"));
  EXPECT_EQ(e->getWorkingLine().getVatCodeId(), 1) << "neither changes the VAT code";

  // Equal totals offer the full price only; the option off offers neither.
  exec("update items set ItemPrice2=30 where ItemId=2");
  // The item's prices are read when a line is loaded, so a new editor is needed to see the changed
  // row. The caller's line was never saved and is still the one made above.
  e = open(line, false);
  EXPECT_FALSE(e->Panel_UseFullPrice->isHidden());
  EXPECT_TRUE(e->Panel_UseDiscountedPrice->isHidden());
  remoteOptions.ShowDualPriceDiscountButtons = false;
  e = open(line, false);
  EXPECT_TRUE(e->Panel_UseFullPrice->isHidden());
  EXPECT_TRUE(e->Panel_UseDiscountedPrice->isHidden());
  // The option governs the two buttons only; the item's prices are still shown as information.
  EXPECT_FALSE(e->Label_ItemPrice->isHidden());
  // A zero rate names no VAT.
  exec("update items set fkItemPriceVatCodeId=2 where ItemId=2");
  e = open(line, false);
  EXPECT_EQ(fromQ(e->Label_ItemPrice->text()), sign("30"));
}

// Linking another item changes which item the line refers to and nothing else: the text and price
// already entered stay, even though the new item has its own.
TEST_F(LineEditorTest, ChangingTheItemKeepsPriceAndDescriptionAndViewOpensIt) {
  InvoiceLine line = freeLine("12");
  auto e = open(line, false);
  EXPECT_TRUE(e->CheckBox_ChangeItemStatus->isHidden());
  click(*e, "Button_ViewItem");
  EXPECT_TRUE(driver.shown().empty()) << "View without an item opens nothing";

  // Cancelling the number dialog must leave the line without an item.
  driver.expect("TForm_EnterItemNumber", [](QDialog& d) { click(d, "SpeedButton_Cancel"); });
  click(*e, "Button_ChangeItem");
  EXPECT_EQ(e->Edit_ItemNumber->text(), "");

  driver.expect("TForm_EnterItemNumber", [](QDialog& d) {
    static_cast<TForm_EnterItemNumber&>(d).EPOS_Frame_NumberEdit1->Edit_Value->setText("1006");
    click(d, "SpeedButton_OK");
  });
  click(*e, "Button_ChangeItem");
  EXPECT_EQ(e->Edit_ItemNumber->text(), "1006");
  EXPECT_EQ(e->getWorkingLine().getItemId(), kCrockery);
  EXPECT_EQ(fromQ(e->Memo_LineDescription->toPlainText()), "Gift wrap");
  EXPECT_EQ(fromQ(e->Frame_PriceBox_Price->Edit_Price->text()), "12.00");
  // The item controls appear as soon as an item is linked, without loading the line again.
  EXPECT_FALSE(e->CheckBox_ChangeItemStatus->isHidden());
  EXPECT_FALSE(e->Label_ItemPrice->isHidden());

  // The title is checked inside the answer, while the item form is open. It shows the number 1006,
  // though the line holds the id 8.
  driver.expect("TForm_EditItem", [](QDialog& d) {
    EXPECT_EQ(fromQ(d.windowTitle()), "Editing Item 1006");
    click(d, "Button_Cancel");
  });
  click(*e, "Button_ViewItem");
  EXPECT_EQ(driver.pending(), 0u);
  click(*e, "Button_Save");
  ASSERT_TRUE(e->wasSaved());
  EXPECT_EQ(line.getItemId(), kCrockery);
  EXPECT_EQ(line.getPrice(), Currency(12));
  EXPECT_EQ(line.getDescription(), "Gift wrap");
}

// Missing rights only disable the controls. No box appears and no other operator is asked to log
// in.
TEST_F(LineEditorTest, TwoRightsAreCheckedWithoutAPrompt) {
  // The second argument lists the rights this operator lacks: with these two the fields are
  // locked, and with the empty list further down they are open.
  loginAs(5, {OperatorRight::AllowEditInvoiceLineDescriptions, OperatorRight::AllowChangeInvoiceItemStatus});
  InvoiceLine line = invoicetest::itemLine(kSofa, "60");
  auto existing = open(line, false);
  EXPECT_FALSE(existing->Memo_LineDescription->isEnabled());
  EXPECT_FALSE(existing->CheckBox_ChangeItemStatus->isEnabled());
  EXPECT_FALSE(existing->Frame_StatusPicker1->ComboBox_Status->isEnabled());
  auto added = open(line, true);
  EXPECT_TRUE(added->Memo_LineDescription->isEnabled()) << "a new line's description is always editable";
  loginAs(5, {});
  // A new editor is opened after the second log-in, so that the rights are looked up for the
  // operator who now has them.
  auto allowed = open(line, false);
  EXPECT_TRUE(allowed->Memo_LineDescription->isEnabled());
  EXPECT_TRUE(allowed->CheckBox_ChangeItemStatus->isEnabled());
  EXPECT_TRUE(boxes->empty());
  EXPECT_TRUE(driver.shown().empty());
}

}  // namespace
