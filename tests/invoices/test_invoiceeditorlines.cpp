// The invoice editor's line commands on the demo database, with the real item number dialog,
// line editor, lines discount dialog and item editor driven by their control names, a stand-in
// service picker, and sold labels through a private CUPS: adding, editing, deleting and
// discounting lines, viewing items, printing sold labels, a read-only invoice, and an invoice
// changed line by line, saved and opened again.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <deque>

#include "invoicelines.h"
#include "contacts/addresspicker.h"
#include "contacts/addresspickerframe.h"
#include "invoices/invoiceeditor.h"
#include "invoices/linediscount.h"
#include "invoices/lineeditor.h"
#include "invoices/pricebox.h"
#include "invoices/servicepicker.h"
#include "items/itemstatus.h"
#include "platform/qtext.h"
#include "core/barcodeprinters.h"
#include "support/cupsserver.h"
#include "support/modaldriver.h"
#include "tests/items/itemsfixture.h"
#include "ui/entrydialogs.h"
#include "ui/eposwidgets.h"
#include "ui/scripthost.h"
#include "values/currencytext.h"

using namespace itemsTest;
using invoicetest::itemLine;
using invoicetest::serviceLine;
using invoicetest::listCells;
using testsupport::click;
using testsupport::ModalDriver;
using testsupport::typeText;

namespace {

// These are database row ids, not the numbers an operator keys: addItem types "1000", and the line
// it makes carries ItemId 2.
constexpr int kServicesInvoice = 2;  // number 500: two service lines
constexpr int kSofa = 2;             // item 1000
constexpr int kWashingMachine = 4;   // item 1002
constexpr int kCrockery = 8;         // item 1006

// Expected money cells go through the program's own formatter, so the tests hold no literal
// currency text. The argument must be numeric, as std::stod throws otherwise.
std::string sign(const char* amount) { return formatCurrency(Currency::fromDouble(std::stod(amount)), true); }

std::vector<std::string> descriptions(const TForm_EditInvoice& e) {
  std::vector<std::string> out;
  for (const InvoiceLine& line : e.getLines()) out.push_back(line.getDescription());
  return out;
}

// Clears first, so the rows given are the whole selection whatever was selected before. Each row
// must exist: topLevelItem returns null outside the list and is dereferenced here. An empty list
// is not needed to deselect; tests call clearSelection for that.
void select(TForm_EditInvoice& e, std::initializer_list<int> rows) {
  e.ListView_Lines->clearSelection();
  for (int row : rows) e.ListView_Lines->topLevelItem(row)->setSelected(true);
}

// Each test drives a real editor through its buttons. Modal dialogs block the click that opens
// them, so their answers are queued on the driver, and message box answers on boxes, before the
// click.
class InvoiceEditorLines : public ItemsTest {
 protected:
  void SetUp() override {
    ItemsTest::SetUp();
    resetSystemPlaceholderIds();
    ASSERT_TRUE(loadServerOptions());
    exec("update weights set PATEmptyWarning=0");
    ASSERT_TRUE(initialiseScripting()) << getScriptingLastError();
  }
  void TearDown() override {
    // The opener is static and outlives the test. One test registers a lambda holding a reference
    // to its local queue of answers, which would dangle if it stayed registered.
    TForm_EditInvoice::setServicePickerOpener(&pickService);  // as the program entry registers it
    closeScripting();
    TForm_AddressPicker::registerWithAddressFrame();
    ItemsTest::TearDown();
  }
  // Passing -1 gives a new invoice without lines; a positive id loads the stored one. The caller
  // owns the editor, and list items or line references taken from it die with it.
  std::unique_ptr<TForm_EditInvoice> open(int invoiceId) {
    auto e = std::make_unique<TForm_EditInvoice>();
    e->loadInvoice(invoiceId);
    return e;
  }
  // "Add Item" with that number keyed.
  void addItem(TForm_EditInvoice& e, const char* itemNumber) {
    // Queued before the click, because the click returns only once the dialog has closed. The cast
    // relies on the driver matching the class name given here.
    driver.expect("TForm_EnterItemNumber", [itemNumber](QDialog& d) {
      static_cast<TForm_EnterItemNumber&>(d).EPOS_Frame_NumberEdit1->Edit_Value->setText(itemNumber);
      click(d, "SpeedButton_OK");
    });
    click(e, "Button_AddItem");
    // Nothing pending means the dialog really opened and was answered; without this check a dead
    // button would leave the answer waiting for some later dialog.
    EXPECT_EQ(driver.pending(), 0u);
  }
  // The lines discount dialog answered with a percentage and a reason.
  void expectPercentage(const char* percentage) {
    // Only queues the answer; the caller then clicks the discount button. The lambda keeps the
    // bare pointer after this helper has returned, so the text must live until that click, as
    // string literals do.
    driver.expect("TForm_LinesDiscount", [percentage](QDialog& d) {
      auto& dialog = static_cast<TForm_LinesDiscount&>(d);
      // The discount type doubles as the tab index, so the order of the tabs has to match the
      // values of Discount's types.
      dialog.Frame_LineDiscount1->PageControl_DiscountType->setCurrentIndex(Discount::kPercentage);
      dialog.Frame_LineDiscount1->Edit_DiscountPercentage->setText(percentage);
      QComboBox* reasons = dialog.Frame_LineDiscount1->ComboBox_DiscountReasons;
      // Chosen by its text, so the order of the reasons doesn't matter. An unknown text gives -1,
      // which leaves the box with no reason selected.
      reasons->setCurrentIndex(reasons->findText("Damaged or marked"));
      click(d, "Button_OK");
    });
  }
  // A fresh driver per test: shown() grows over the whole test, so the counts checked at the end
  // cover each dialog opened since its start.
  ModalDriver driver;
};

// ---- adding ----

TEST_F(InvoiceEditorLines, AddItemRefusesWhatCannotBeSoldAndSetsTheSoldStatus) {
  // Gives the crockery the sold status before the editor sees it, which is what makes it
  // unsellable. The id comes from the loaded options, the same source the added lines take theirs
  // from.
  exec("update items set fkItemStatusId=" + std::to_string(remoteOptions.DefaultSoldItemStatusId) +
       " where ItemId=" + std::to_string(kCrockery));
  auto e = open(-1);
  addItem(*e, "1006");
  EXPECT_EQ(e->getLineCount(), 0);
  ASSERT_EQ(boxes->count(), 1u);
  // Asked directly here so that the error text read two lines down belongs to this item and can be
  // compared with what the box showed.
  EXPECT_FALSE(canSellItem(kCrockery));
  EXPECT_EQ(boxes->last().caption, "Cannot Add Item");
  EXPECT_EQ(boxes->last().text, getCanSellItemError());
  EXPECT_EQ(boxes->last().icon, MsgIcon::Error);

  // The same item twice gives two lines, each moving the item to the sold status.
  addItem(*e, "1000");
  // The second add is accepted because the new status is so far only noted on the first line; the
  // item itself changes when the invoice is saved.
  addItem(*e, "1000");
  ASSERT_EQ(e->getLineCount(), 2);
  for (const InvoiceLine& line : e->getLines()) {
    EXPECT_EQ(line.getItemId(), kSofa);
    EXPECT_TRUE(line.getChangeItemStatus());
    EXPECT_EQ(line.getNewItemStatusId(), remoteOptions.DefaultSoldItemStatusId);
  }
  EXPECT_EQ(listCells(*e)[1][1], "1000");
  // Only the line added last is selected, so a following Edit or Delete acts on it.
  EXPECT_EQ(e->ListView_Lines->selectedItems(), QList<QTreeWidgetItem*>{e->ListView_Lines->topLevelItem(1)});

  driver.expect("TForm_EnterItemNumber", [](QDialog& d) { click(d, "SpeedButton_Cancel"); });
  click(*e, "Button_AddItem");
  EXPECT_EQ(e->getLineCount(), 2);
  // Cancelling is silent: the one box counted is still the refusal of item 1006.
  EXPECT_EQ(boxes->count(), 1u);
}

TEST_F(InvoiceEditorLines, AddServiceTakesThePickedServicesRow) {
  // An empty opener stands for a program without a picker. The editor has to be built after the
  // opener is set for its button to show the right state.
  TForm_EditInvoice::setServicePickerOpener({});
  EXPECT_FALSE(open(-1)->Button_AddService->isEnabled()) << "disabled until a picker is registered";
  // One answer per click, in this order: a service that exists, an invalid id, an id with no row,
  // and nothing picked. The opener takes from the front without checking, so a fifth click would
  // read an empty queue.
  std::deque<std::optional<int>> answers = {1, -1, 999, std::nullopt};
  TForm_EditInvoice::setServicePickerOpener([&answers](QWidget*) {
    const std::optional<int> answer = answers.front();
    answers.pop_front();
    return answer;
  });
  auto e = open(-1);
  ASSERT_TRUE(e->Button_AddService->isEnabled());
  click(*e, "Button_AddService");
  ASSERT_EQ(e->getLineCount(), 1);
  // A reference into the editor's own lines, valid only until they change, so it is read before
  // the next click.
  const InvoiceLine& line = e->getLines()[0];
  EXPECT_EQ(line.getDescription(), "Local delivery");
  EXPECT_EQ(line.getQuantity(), 1.0f);
  EXPECT_EQ(line.getItemId(), remoteOptions.NoItemId);
  EXPECT_EQ(line.getDiscount().getType(), Discount::kNone);
  EXPECT_EQ(line.getDiscount().getReasonId(), remoteOptions.NoDiscountReasonId);
  const auto rows = listCells(*e);
  EXPECT_EQ(rows[0][1], "") << "a service has no item";
  EXPECT_EQ(rows[0][4], "1");
  EXPECT_EQ(rows[0][11], sign("15"));
  EXPECT_TRUE(boxes->empty());

  // The texts follow the queued answers: -1 gives the first message, 999 the second. Neither adds
  // a line.
  for (const char* text : {"Error getting ServiceId", "Unable to get service data from database"}) {
    click(*e, "Button_AddService");
    ASSERT_FALSE(boxes->empty());
    EXPECT_EQ(boxes->last().caption, "");
    EXPECT_EQ(boxes->last().text, text);
    EXPECT_EQ(boxes->last().icon, MsgIcon::Error);
  }
  // The empty answer counts as a cancel, so the box count stays at the two errors above.
  click(*e, "Button_AddService");  // nothing picked
  EXPECT_EQ(boxes->count(), 2u);
  EXPECT_EQ(e->getLineCount(), 1);
}

TEST_F(InvoiceEditorLines, AddLineOpensANewLineOnTheDefaultVatCode) {
  const int defaultCode = vatHelpers::defaultVatCodeId;
  auto e = open(-1);
  // Changes only the value in memory. If Add Line did not read the options again, the new line
  // would open with 3 instead of the code saved above.
  vatHelpers::defaultVatCodeId = 3;  // Add Line reads the options afresh
  driver.expect("TForm_EditLine", [defaultCode](QDialog& d) {
    auto& editor = static_cast<TForm_EditLine&>(d);
    EXPECT_EQ(fromQ(d.windowTitle()), "New Invoice Line");
    EXPECT_EQ(editor.getWorkingLine().getVatCodeId(), defaultCode);
    EXPECT_EQ(editor.getWorkingLine().getVatCalcMethod(), 0);
    EXPECT_EQ(editor.getWorkingLine().getItemId(), remoteOptions.NoItemId);
    EXPECT_EQ(fromQ(editor.Edit_Qty->text()), "1");
    editor.Memo_LineDescription->setPlainText("Gift wrap");
    typeText(d, "Edit_Price", "4");
    click(d, "Button_Save");
  });
  click(*e, "Button_AddLine");
  ASSERT_EQ(e->getLineCount(), 1);
  EXPECT_EQ(e->getLines()[0].getDescription(), "Gift wrap");
  EXPECT_EQ(e->getLines()[0].getVatCodeId(), defaultCode);
  // The price is entered without tax: 4 plus 20% on the default code gives 4.80.
  EXPECT_EQ(e->getInvoiceTotal(), Currency::fromDouble(4.80));
  EXPECT_EQ(e->ListView_Lines->selectedItems().size(), 1);

  // The blank line joins the invoice only on Save, so a cancelled dialog leaves the count at 1.
  driver.expect("TForm_EditLine", [](QDialog& d) { click(d, "Button_Cancel"); });
  click(*e, "Button_AddLine");
  EXPECT_EQ(e->getLineCount(), 1);
}

// ---- changing ----

TEST_F(InvoiceEditorLines, EditChangesTheCurrentLineFromTheButtonDoubleClickAndEnter) {
  auto e = open(-1);
  e->addLine(serviceLine("Delivery", "10"), false);
  // Only the last addLine passes true, which brings the list and totals up to date once. Tests
  // that pass false throughout call refreshLinesAndTotals themselves.
  e->addLine(serviceLine("Assembly", "20"), true);
  // Each trigger looks up its row when it runs, not when the array is built, so a list refilled by
  // the previous edit does no harm.
  const std::function<void()> triggers[] = {
      [&e] { click(*e, "Button_EditLine"); },
      [&e] { emit e->ListView_Lines->itemDoubleClicked(e->ListView_Lines->topLevelItem(0), 0); },
      [&e] { QTest::keyClick(e->ListView_Lines, Qt::Key_Return); }};
  int quantity = 1;
  for (const auto& trigger : triggers) {
    select(*e, {0});
    // The quantity differs on each pass (2, 3, 4), so a trigger that did nothing would leave the
    // old value and be noticed.
    ++quantity;
    driver.expect("TForm_EditLine", [quantity](QDialog& d) {
      EXPECT_EQ(fromQ(d.windowTitle()), "Edit Invoice Line");
      EXPECT_EQ(fromQ(static_cast<TForm_EditLine&>(d).Memo_LineDescription->toPlainText()), "Delivery");
      typeText(d, "Edit_Qty", std::to_string(quantity));
      click(d, "Button_Save");
    });
    trigger();
    EXPECT_EQ(driver.pending(), 0u);
    EXPECT_EQ(listCells(*e)[0][4], std::to_string(quantity));
    // Only the first line's quantity changes: on the first pass 10 * 2 + 20 = 40, then 50, then
    // 60.
    EXPECT_EQ(e->getInvoiceTotal(), Currency(10 * quantity + 20));
    EXPECT_EQ(e->ListView_Lines->selectedItems(), QList<QTreeWidgetItem*>{e->ListView_Lines->topLevelItem(0)})
        << "the selection stays";
  }
  // A cancelled edit changes nothing; without a current line nothing opens.
  const auto before = listCells(*e);
  driver.expect("TForm_EditLine", [](QDialog& d) {
    typeText(d, "Edit_Qty", "9");
    click(d, "Button_Cancel");
  });
  // The first row is still selected from the last pass of the loop, so this does open the dialog.
  click(*e, "Button_EditLine");
  EXPECT_EQ(listCells(*e), before);
  e->ListView_Lines->clearSelection();
  click(*e, "Button_EditLine");
  QTest::keyClick(e->ListView_Lines, Qt::Key_Return);
  // Three saved edits and one cancelled make four; the last click and key press opened none.
  EXPECT_EQ(driver.shown().size(), 4u);
}

TEST_F(InvoiceEditorLines, DeleteAsksThenDeletesTheSelectedLinesKeepingTheOthersInOrder) {
  auto e = open(-1);
  for (const char* name : {"L0", "L1", "L2", "L3", "L4"}) e->addLine(serviceLine(name, "1"), false);
  e->refreshLinesAndTotals(false);
  click(*e, "Button_DeleteLine");
  EXPECT_TRUE(boxes->empty()) << "no question without a current line";

  select(*e, {1, 3});
  // The answer must be waiting before the click, since the question is put and answered inside it.
  boxes->answerNext(MsgNo);
  click(*e, "Button_DeleteLine");
  ASSERT_EQ(boxes->count(), 1u);
  EXPECT_EQ(boxes->last().caption, "Confirm");
  EXPECT_EQ(boxes->last().text, "Are you sure that you want to delete the selected lines?");
  EXPECT_EQ(boxes->last().buttons, unsigned(MsgYes | MsgNo));
  EXPECT_EQ(e->getLineCount(), 5);
  // Selected in the other order on purpose. Removing row 1 first would move L3 to row 2, and
  // removing row 3 next would then take L4, so the result must not depend on the order of
  // selection.
  select(*e, {3, 1});
  boxes->answerNext(MsgYes);
  click(*e, "Button_DeleteLine");
  EXPECT_EQ(descriptions(*e), (std::vector<std::string>{"L0", "L2", "L4"}));
  EXPECT_EQ(listCells(*e).size(), 3u);
  EXPECT_EQ(e->getInvoiceTotal(), Currency(3));
  EXPECT_EQ(fromQ(e->PageControl1->tabText(0)), "Invoice Lines (3)");
  // Empties the stored lines and the list together, which the two counts below check separately.
  e->clearLines();
  EXPECT_EQ(e->getLineCount(), 0);
  EXPECT_EQ(e->ListView_Lines->topLevelItemCount(), 0);
}

TEST_F(InvoiceEditorLines, DeletingALineWhoseItemWasMadeForTheSaleDeletesTheItemAtOnce) {
  exec("insert into items (ItemNumber, ItemName, fkItemTypeId, fkItemStatusId, fkLocationId) values (99001, "
       "'Lamp', 1, 1, 2)");
  // The database assigns the id, so it is read back through the item number.
  const int lamp = number("select ItemId from items where ItemNumber=99001");
  InvoiceLine quick = itemLine(lamp, "5");
  // This mark is what ties the item's life to the line. The sofa's line lacks it, and so the sofa
  // outlives its line further down.
  quick.setQuickCreated(true);
  auto e = open(-1);
  e->addLine(itemLine(kSofa, "60"), false);
  e->addLine(quick, true);
  boxes->answerNext(MsgYes);
  // No row is selected by hand: adding the lamp with true left its line selected.
  click(*e, "Button_DeleteLine");
  EXPECT_EQ(count("items", "ItemId=" + std::to_string(lamp)), 0) << "gone before any save";
  EXPECT_EQ(count("items", "ItemId=" + std::to_string(kSofa)), 1);
  EXPECT_EQ(e->getLineCount(), 1);
  ASSERT_EQ(boxes->count(), 1u) << "the question only: neither asked again nor a right checked";
  e->deleteLine(0);
  EXPECT_EQ(count("items", "ItemId=" + std::to_string(kSofa)), 1) << "an item not made for the sale stays";
  EXPECT_EQ(e->getLineCount(), 0);
  // An index past the end is ignored, even with no lines left.
  e->deleteLine(5);  // outside the lines: nothing
}

TEST_F(InvoiceEditorLines, DiscountSelectedAndAllGiveOneDiscountToTheChosenLines) {
  auto e = open(-1);
  // Without lines "Discount All" still asks and changes nothing.
  expectPercentage("10");
  click(*e, "Button_DiscountAll");
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_EQ(e->getLineCount(), 0);
  EXPECT_EQ(e->getInvoiceTotal(), Currency());

  for (const char* price : {"10", "20", "30"}) e->addLine(serviceLine("Line", price), false);
  e->refreshLinesAndTotals(false);
  click(*e, "Button_DiscountSelected");
  ASSERT_EQ(boxes->count(), 1u);
  EXPECT_EQ(boxes->last().text, "No lines selected.  Please highlight one or more lines or use \"Discount All\".");
  EXPECT_EQ(boxes->last().icon, MsgIcon::Error);
  // Still the one dialog from the empty invoice: the selection is checked before the discount
  // dialog opens.
  EXPECT_EQ(driver.shown().size(), 1u);

  select(*e, {0, 2});
  expectPercentage("10");
  click(*e, "Button_DiscountSelected");
  const std::vector<InvoiceLine>& lines = e->getLines();
  // 10% off rows 0 and 2 gives 9 and 27; row 1 keeps 20, and together they make 56.
  EXPECT_EQ(lines[0].getLineTotal(), Currency(9));
  EXPECT_EQ(lines[1].getLineTotal(), Currency(20));
  EXPECT_EQ(lines[2].getLineTotal(), Currency(27));
  EXPECT_EQ(lines[2].getDiscount().getReasonId(), 2);
  EXPECT_EQ(e->getInvoiceTotal(), Currency(56));
  EXPECT_EQ(listCells(*e)[0][7], sign("1"));

  // A fixed amount larger than one of the lines is given to none of them.
  driver.expect("TForm_LinesDiscount", [](QDialog& d) {
    auto& dialog = static_cast<TForm_LinesDiscount&>(d);
    dialog.Frame_LineDiscount1->PageControl_DiscountType->setCurrentIndex(Discount::kAmount);
    dialog.Frame_LineDiscount1->Edit_DiscountAmount->setText("15");
    dialog.Frame_LineDiscount1->ComboBox_DiscountReasons->setCurrentIndex(2);
    click(d, "Button_OK");
  });
  click(*e, "Button_DiscountAll");
  EXPECT_EQ(boxes->last().text, "The discount cannot be larger than the line");
  EXPECT_EQ(e->getInvoiceTotal(), Currency(56));
  EXPECT_EQ(e->getLines()[1].getDiscount().getType(), Discount::kNone);

  driver.expect("TForm_LinesDiscount", [](QDialog& d) { click(d, "Button_Cancel"); });
  click(*e, "Button_DiscountAll");
  EXPECT_EQ(e->getInvoiceTotal(), Currency(56));
  expectPercentage("50");
  click(*e, "Button_DiscountAll");
  // A new discount replaces the old one: 5 + 10 + 15 = 30. Taken on top of the earlier 10% it
  // would have come to 28.50.
  EXPECT_EQ(e->getInvoiceTotal(), Currency(30));
}

TEST_F(InvoiceEditorLines, ViewItemOpensTheCurrentLinesItemOnly) {
  auto e = open(-1);
  e->addLine(serviceLine("Delivery", "10"), false);
  e->addLine(itemLine(kWashingMachine, "80"), true);
  driver.expect("TForm_EditItem", [](QDialog& d) {
    // The title shows the item number, while the line holds the row id 4.
    EXPECT_EQ(fromQ(d.windowTitle()), "Editing Item 1002");
    click(d, "Button_Cancel");
  });
  click(*e, "Button_ViewItem");
  EXPECT_EQ(driver.pending(), 0u);
  select(*e, {0});
  click(*e, "Button_ViewItem");
  e->ListView_Lines->clearSelection();
  click(*e, "Button_ViewItem");
  // Neither the service line nor the empty selection opened an item editor, and neither is an
  // error.
  EXPECT_EQ(driver.shown().size(), 1u);
}

TEST_F(InvoiceEditorLines, AReadOnlyInvoiceChangesNoLine) {
  loginAs(5, {});
  exec("update operators set EditExistingInvoices=1 where OperatorId=" + std::to_string(currentOperator.getOperatorId()));
  // The update above went straight to the table, so the operator has to log in again for it to
  // count in the session.
  ASSERT_TRUE(currentOperator.login(currentOperator.getOperatorCode()));
  // Registering a picker also makes the disabled button below meaningful: without one it would be
  // disabled on any invoice.
  TForm_EditInvoice::setServicePickerOpener([](QWidget*) -> std::optional<int> {
    ADD_FAILURE() << "no service is asked for";
    return 1;
  });
  auto e = open(kServicesInvoice);
  ASSERT_TRUE(e->isReadOnly());
  for (QWidget* w : std::initializer_list<QWidget*>{e->Button_AddLine, e->Button_AddItem, e->Button_AddService,
                                                    e->Button_EditLine, e->Button_DeleteLine, e->GroupBox_Discount})
    EXPECT_FALSE(w->isEnabled()) << fromQ(w->objectName());
  EXPECT_TRUE(e->Button_ViewItem->isEnabled());
  EXPECT_TRUE(e->GroupBox_SoldLabels->isEnabled());
  const auto before = listCells(*e);
  select(*e, {0, 1});
  // Called directly, since disabled buttons would swallow clicks. Each command must refuse by
  // itself, as the double click and the Enter key reach the editor without any button.
  e->addItem();
  e->addService();
  e->addBlankLine();
  e->editSelectedLine();
  emit e->ListView_Lines->itemDoubleClicked(e->ListView_Lines->topLevelItem(0), 0);
  QTest::keyClick(e->ListView_Lines, Qt::Key_Return);
  e->deleteSelectedLines();
  e->discountLines(true);
  e->discountLines(false);
  EXPECT_EQ(listCells(*e), before);
  EXPECT_TRUE(driver.shown().empty());
  EXPECT_TRUE(boxes->empty());

  // A writable invoice has them all.
  ASSERT_TRUE(currentOperator.login("1234"));
  e = open(kServicesInvoice);
  for (QWidget* w : std::initializer_list<QWidget*>{e->Button_AddLine, e->Button_AddItem, e->Button_AddService,
                                                    e->Button_EditLine, e->Button_DeleteLine, e->GroupBox_Discount})
    EXPECT_TRUE(w->isEnabled()) << fromQ(w->objectName());
  EXPECT_TRUE(e->GroupBox_Refund->isEnabled());
  EXPECT_TRUE(e->GroupBox_Credit->isEnabled());
}

// The operator's round: items and a blank line added, a line edited, lines discounted and
// deleted, saved, and the invoice opened again shows what the editor showed.
TEST_F(InvoiceEditorLines, AnInvoiceChangedLineByLineIsStoredAsShown) {
  exec("update items set fkLocationId=2 where ItemId in (2, 4)");
  auto e = open(kServicesInvoice);
  addItem(*e, "1000");
  addItem(*e, "1002");
  driver.expect("TForm_EditLine", [](QDialog& d) {
    static_cast<TForm_EditLine&>(d).Memo_LineDescription->setPlainText("Gift wrap");
    typeText(d, "Edit_Price", "3.50");
    click(d, "Button_Save");
  });
  click(*e, "Button_AddLine");
  // The stored services hold rows 0 and 1, so the sofa is row 2, the washing machine 3 and the
  // gift wrap 4.
  select(*e, {2});
  driver.expect("TForm_EditLine", [](QDialog& d) {
    auto& editor = static_cast<TForm_EditLine&>(d);
    editor.Memo_LineDescription->setPlainText("Sofa, green velvet, cushions included");
    editor.Frame_LineDiscount1->PageControl_DiscountType->setCurrentIndex(Discount::kAmount);
    typeText(d, "Edit_DiscountAmount", "5");
    QComboBox* reasons = editor.Frame_LineDiscount1->ComboBox_DiscountReasons;
    reasons->setCurrentIndex(reasons->findText("Damaged or marked"));
    click(d, "Button_Save");
  });
  click(*e, "Button_EditLine");
  // One line that was already stored and one that is new, so the save has to both update and
  // insert a discounted line.
  select(*e, {0, 4});
  expectPercentage("10");
  click(*e, "Button_DiscountSelected");
  // Removes the second stored service. The remaining lines move up, which puts the sofa at row 1
  // for the checks below.
  select(*e, {1});
  boxes->answerNext(MsgYes);
  click(*e, "Button_DeleteLine");
  ASSERT_EQ(e->getLineCount(), 4);
  // Copied before saving, to be compared cell by cell with what a second editor loads.
  const auto shown = listCells(*e);
  const Currency total = e->getInvoiceTotal();
  const std::string totals = fromQ(e->Label_SubTotal->text() + e->Label_TaxTotal->text() + e->Label_InvoiceTotal->text());
  EXPECT_EQ(boxes->count(), 1u) << "the question before the deletion only";
  EXPECT_NE(shown[1][3].find(" -> "), std::string::npos) << "the sofa is to be sold: " << shown[1][3];

  click(*e, "JvArrowButton_Save");
  ASSERT_TRUE(e->wasSaved());
  auto again = open(kServicesInvoice);
  auto stored = listCells(*again);
  ASSERT_EQ(stored.size(), shown.size());
  // Column 3 is left out because it shows the coming status change with an arrow before the save;
  // afterwards the change has been made and the text differs.
  for (size_t r = 0; r < shown.size(); ++r)
    for (size_t c = 0; c < shown[r].size(); ++c)
      if (c != 3) {
        EXPECT_EQ(stored[r][c], shown[r][c]) << "line " << r << " column " << c;
      }
  EXPECT_EQ(again->getInvoiceTotal(), total);
  EXPECT_EQ(fromQ(again->Label_SubTotal->text() + again->Label_TaxTotal->text() + again->Label_InvoiceTotal->text()),
            totals);
  EXPECT_EQ(stored[1][0], "Sofa, green velvet, cushions included");
  EXPECT_EQ(number("select fkItemStatusId from items where ItemId=2"), remoteOptions.DefaultSoldItemStatusId)
      << "the added item was sold";
  // The two percentage discounts share the reason, so the type is what singles out the sofa's
  // fixed amount.
  EXPECT_EQ(count("InvoiceLines", "fkInvoiceId=2 and DiscountType=2 and fkDiscountReasonId=2"), 1);
}

// ---- sold labels ----

class InvoiceEditorSoldLabels : public InvoiceEditorLines {
 protected:
  // Shared by the whole suite. The listener comes first because the queue needs its port, and the
  // teardown goes the other way so the queue never points at a deleted listener.
  static void SetUpTestSuite() {
    printer = new testsupport::RawListener;
    cups = new testsupport::CupsServer;
    cups->addRawQueue("SoldLabels", printer->port());
  }
  static void TearDownTestSuite() {
    delete cups;
    delete printer;
  }
  void SetUp() override {
    InvoiceEditorLines::SetUp();
    // Starts from default printer settings, so only the sold label printer is named. The name must
    // equal the queue added in SetUpTestSuite.
    localBarcodePrinters = localBarcodePrinters_t();
    localBarcodePrinters.soldLabelPrinterName = "SoldLabels";
    localOptions.confirmPrintingRemoteLabels = false;
    exec("update items set fkLocationId=2 where ItemId in (2, 4)");
  }
  static inline testsupport::RawListener* printer = nullptr;
  static inline testsupport::CupsServer* cups = nullptr;
};

TEST_F(InvoiceEditorSoldLabels, PrintSelectedPrintsTheSelectedItemsLabels) {
  auto e = open(-1);
  e->Frame_AddressPicker_CustomerAddress->setAddressId(2);
  e->addLine(serviceLine("Delivery", "10"), false);
  e->addLine(itemLine(kSofa, "60"), false);
  e->addLine(serviceLine("Assembly", "20"), false);
  e->addLine(itemLine(kWashingMachine, "80"), false);
  e->refreshLinesAndTotals(false);
  // A sold label tells of the item's sale: the invoice is stored first.
  ASSERT_TRUE(e->saveInvoice());
  // The listener keeps jobs for the whole suite, so new ones are counted from here.
  const size_t before = printer->received().size();

  click(*e, "Button_PrintSelectedSoldLabels");
  // Rows 0 and 2 are both services, so there is a selection but nothing to label: a different
  // refusal from the click before it.
  select(*e, {0, 2});
  click(*e, "Button_PrintSelectedSoldLabels");
  ASSERT_EQ(boxes->count(), 2u);
  EXPECT_EQ(boxes->boxes()[0].caption, "Cannot Print");
  EXPECT_EQ(boxes->boxes()[0].text, "No lines selected.  Please highlight one or more lines and try again.");
  EXPECT_EQ(boxes->boxes()[1].caption, "Cannot Print");
  EXPECT_EQ(boxes->boxes()[1].text, "No items are selected.  Cannot print sold labels for non-item invoice lines.");
  EXPECT_EQ(boxes->boxes()[1].icon, MsgIcon::Error);

  select(*e, {0, 1, 2, 3});
  click(*e, "Button_PrintSelectedSoldLabels");
  // Jobs reach the listener through the print server some time after the click, so the test waits
  // for the total. Four lines are selected, but only the two with items print.
  const auto jobs = printer->waitForJobs(before + 2);
  ASSERT_EQ(jobs.size(), before + 2);
  // The labels come in line order: the sofa's first, then the washing machine's.
  EXPECT_NE(jobs[before].find("1000 "), std::string::npos) << jobs[before];
  EXPECT_NE(jobs[before + 1].find("1002 "), std::string::npos) << jobs[before + 1];
  EXPECT_NE(jobs[before].find(" SOLD "), std::string::npos) << "the demo's sold label";
  EXPECT_EQ(boxes->count(), 2u);
}

}  // namespace
