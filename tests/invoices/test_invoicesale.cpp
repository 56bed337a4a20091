// Completing a sale in the real invoice editor on the demo database, with a stand-in for the
// payment's editor that saves the invoice inside its own transaction as the real one does; the
// invoice printed by a test printer into PDF, the sold labels through the in-memory raw spool,
// the script event in the Lua host and the closing dialogs through the modal driver. And the
// print entries of the save button.
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

#include "invoicelines.h"
#include "contacts/addresspickerframe.h"
#include "core/barcodeprinters.h"
#include "invoices/invoiceeditor.h"
#include "invoices/saletransactioneditor.h"
#include "drops/dropeditor.h"
#include "drops/dropsfixture.h"
#include "items/itemsfixture.h"
#include "platform/memoryspool.h"
#include "platform/printerchoice.h"
#include "platform/qtext.h"
#include "support/modaldriver.h"
#include "ui/operatordenied.h"
#include "ui/scripthost.h"
#include "values/currencytext.h"

using namespace itemsTest;
using testsupport::ModalDriver;

namespace {

// Drives the invoice editor by clicking its sale buttons and checks the database rows, the script
// event, the printed output and the way the window closes. The sale gets its payment editor from a
// factory; the fixture's factory supplies StandInPayment, which takes its behaviour from static
// answers and leaves what it saw in a static record. A click returns only after the dialogs it
// opens are done, so each expected dialog is queued with the modal driver beforehand. With
// "Arrange Delivery" a drop is booked first, then the payment opens, and only a saved payment
// leads on to printing, the event and closing.
constexpr int kSofa = 2;       // item 1000, in stock
constexpr int kTable = 7;      // item 1005, reserved
constexpr int kCrockery = 8;   // item 1006, in stock
constexpr int kSold = 2;       // status "Sold": discarded
constexpr int kScrapped = 7;   // status "Scrapped": discarded and scrap
constexpr int kAnnHollis = 2;  // demo address
constexpr int kServicesInvoice = 2;  // number 500

using invoicetest::itemLine;
using invoicetest::serviceLine;

// The payment's editor as the sale sees it. Paying saves the invoice first, when it is new,
// and then a transaction that pays it in full, all in one transaction.
// What the operator does in the payment's editor, and what the sale handed it.
struct PaymentAnswers {
  // By default the payment succeeds and nothing is printed; tests change only the answer they are
  // about.
  bool pay = true;
  bool printInvoice = false;
  bool printSoldLabels = false;
};
struct PaymentRecord {
  int made = 0;
  TForm_EditInvoice* owner = nullptr;
  TForm_EditInvoice* editedFor = nullptr;
  Currency total, balanceDue;
  // -2 means that no payment has been opened, since -1 is what the editor gives for an invoice not
  // yet stored.
  int invoiceId = -2;  // as the editor gave it when the payment opened
};

// The sale creates and owns this object, so a test has no pointer to it. Hence the static answers
// and record, which outlive the object and are reset in SetUp.
class StandInPayment : public invoices::SaleTransactionEditor {
 public:
  static inline PaymentAnswers answers;
  static inline PaymentRecord record;

  // Counted on construction, so a count of zero proves that the sale never even asked the factory
  // for an editor.
  explicit StandInPayment(TForm_EditInvoice* owner) {
    ++record.made;
    record.owner = owner;
  }
  // The amounts are taken here, before showModal() can save the invoice, so the record shows the
  // state the sale handed over.
  void editForInvoiceEditor(TForm_EditInvoice* editor) override {
    editor_ = editor;
    record.editedFor = editor;
    record.total = editor->getInvoiceTotal();
    record.balanceDue = editor->getBalanceDue();
    record.invoiceId = editor->getInvoiceId();
  }
  void showModal() override {
    // Leaves saved_ false and writes nothing, which the sale sees through wasSaved() as a payment
    // that was given up.
    if (!answers.pay) return;
    // Opened before saveInvoice() so that the invoice, the transaction and the payment are
    // committed together by the one commit below.
    TransactionGuard transaction(mainDatabase());
    int invoiceId = editor_->getInvoiceId();
    // Only a new invoice is saved here. Its id is then taken from getSavedInvoiceId() for the
    // payment row.
    if (invoiceId == -1) {
      editor_->saveInvoice();
      invoiceId = editor_->getSavedInvoiceId();
    }
    // Takes the next free transaction number; the row is then found again by that number to learn
    // its id.
    const int next = number("select max(TransNumber) from transactions") + 1;
    exec("insert into transactions (TransNumber, fkLocationId) values (" + std::to_string(next) + ", 1)");
    transactionId_ = number("select TransId from transactions where TransNumber=" + std::to_string(next));
    exec("insert into InvoicePayments (fkInvoiceId, fkPaymentMethodId, PaymentAmount, fkTransId) values (" +
         std::to_string(invoiceId) + ", 1, " + formatCurrencyPlain(editor_->getInvoiceTotal()) + ", " +
         std::to_string(transactionId_) + ")");
    transaction.commit();
    // Set after the commit, so a commit that throws doesn't leave the payment reported as saved.
    saved_ = true;
  }
  bool wasSaved() const override { return saved_; }
  bool getPrintInvoice() const override { return answers.printInvoice; }
  bool getPrintSoldLabels() const override { return answers.printSoldLabels; }
  int getTransactionId() const override { return transactionId_; }

 private:
  TForm_EditInvoice* editor_ = nullptr;
  bool saved_ = false;
  // Stays -1 until a payment has been written.
  int transactionId_ = -1;
};

// Fixture that puts everything a sale touches outside the editor into a known state: options,
// items, printers, script handler and log-out action. Its members collect what the sale produced.
class InvoiceSale : public dropsTest::DropsUiTest {
 protected:
  void SetUp() override {
    DropsUiTest::SetUp();
    resetSystemPlaceholderIds();
    exec("update weights set PATEmptyWarning=0");
    exec("update items set fkLocationId=2 where ItemId in (2, 7, 8)");  // all at this computer's site
    // With these options off, a sale ends with the plain closing message, and arranging a delivery
    // goes straight to the drop editor. Tests of the other ways switch them on themselves.
    exec("update options set ShowLogoutAfterSale=0, AutomaticLogoutAfterSale=0, UsePostCodeMatching=0");
    // Needed after the updates, because the program works with the loaded options and not with the
    // table.
    ASSERT_TRUE(loadServerOptions());
    // Static, so without this reset the answers and the count of one test would carry over to the
    // next.
    StandInPayment::answers = PaymentAnswers{};
    StandInPayment::record = PaymentRecord{};
    invoices::setSaleTransactionEditorFactory(
        [](TForm_EditInvoice* owner) { return std::make_unique<StandInPayment>(owner); });
    // Replaces the log-out itself with a counter, so a test can see that it was started without
    // the session ending.
    setLogoutPromptAction([this] { ++logoutsArmed; });
    printerchoice::setTestPrinters({"Office Laser"}, fromQ(pdfDir.path()));
    localOptions.regularPrinterName = "Office Laser";
    // One copy name, so a printed invoice adds one file to the folder that pdfCount() counts.
    localOptions.invoiceCopyNames = {"Invoice"};
    // Must be the name the spool below is created with, or the labels would not arrive there.
    localBarcodePrinters.soldLabelPrinterName = "Sold Labels";
    localOptions.confirmPrintingRemoteLabels = false;
    // The handler keeps one "transaction,invoice,drop" entry per event and readCompleted joins
    // them with semicolons, so a missing, doubled or wrongly filled event shows up in one text
    // comparison.
    ASSERT_TRUE(runScriptText(R"(
      completed = {}
      function onSaleCompleted(transactionId, invoiceId, dropId)
        completed[#completed + 1] = transactionId .. "," .. invoiceId .. "," .. dropId
      end
      function readCompleted() return table.concat(completed, ";") end)"));
  }
  void TearDown() override {
    printerchoice::setTestPrinters({}, "");
    DropsUiTest::TearDown();
  }

  // A new invoice as the till basket fills it.
  std::unique_ptr<TForm_EditInvoice> newSale(const std::vector<InvoiceLine>& lines, int addressId = kAnnHollis) {
    auto e = std::make_unique<TForm_EditInvoice>();
    // -1 loads an empty, new invoice.
    e->loadInvoice(-1);
    for (const InvoiceLine& line : lines) e->addLine(line, false);
    // One refresh after all lines are in; the totals a payment is given depend on it.
    e->refreshLinesAndTotals(false);
    // Both addresses are set alike; tests that need them to differ, or need none, change them
    // afterwards or pass the placeholder.
    e->Frame_AddressPicker_InvoiceAddress->setAddressId(addressId);
    e->Frame_AddressPicker_CustomerAddress->setAddressId(addressId);
    return e;
  }
  std::string completed() {
    std::string value;
    EXPECT_TRUE(callScriptEventString("readCompleted", value));
    return value;
  }
  // Files pile up during a test, so tests that print more than once compare counts from before and
  // after.
  int pdfCount() const { return static_cast<int>(QDir(pdfDir.path()).entryList(QDir::Files).size()); }
  // The sale's closing message, answered.
  void expectClosingMessage() {
    // Call this before the click that ends the sale. The handler runs while that click is still in
    // progress, keeps the text for later checks and closes the message with OK.
    modals.expect("TEPOS_Form_Message", [this](QDialog& d) {
      closingText = fromQ(testsupport::control<QPlainTextEdit>(d, "Memo_Message")->toPlainText());
      testsupport::click(d, "SpeedButton_OK");
    });
  }

  QTemporaryDir pdfDir;
  ModalDriver modals;
  rawspool::MemorySpool spool{{"Sold Labels"}};
  int logoutsArmed = 0;
  std::string closingText;
};

TEST_F(InvoiceSale, TheSaleButtonsWaitForAPaymentEditor) {
  // An empty factory stands for a program without a payment editor. It is set before the editor is
  // created, and a second editor is created after the factory is back. Cancelling needs no payment
  // and stays possible throughout.
  invoices::setSaleTransactionEditorFactory({});
  auto without = newSale({serviceLine("Delivery", "10")});
  EXPECT_FALSE(without->Button_ArrangeDelivery->isEnabled());
  EXPECT_FALSE(without->Button_DontDeliver->isEnabled());
  EXPECT_TRUE(without->Button_CancelSale->isEnabled());
  invoices::setSaleTransactionEditorFactory(
      [](TForm_EditInvoice* owner) { return std::make_unique<StandInPayment>(owner); });
  auto with = newSale({serviceLine("Delivery", "10")});
  EXPECT_TRUE(with->Button_ArrangeDelivery->isEnabled());
  EXPECT_TRUE(with->Button_DontDeliver->isEnabled());
}

TEST_F(InvoiceSale, AnInvoiceWithoutLinesOrRefusedByValidationGoesNoFurther) {
  auto empty = newSale({});
  testsupport::click(*empty, "Button_DontDeliver");
  // Exactly one message: the click must stop at the missing lines and not run into further checks.
  ASSERT_EQ(boxes->count(), 1u);
  EXPECT_EQ(boxes->last().caption, "No Invoice Lines");
  EXPECT_EQ(boxes->last().text, "Cannot continue because the invoice does not contain any lines");
  EXPECT_EQ(boxes->last().icon, MsgIcon::Error);

  // An operator without the right to sell, and no override.
  loginAs(1, {OperatorRight::AllowSellItems});
  OperatorPrompts prompts;
  // An empty optional means that nobody gave an override. The error prompt does nothing, so no
  // dialog holds up the test.
  prompts.askOverride = [](const std::string&) { return std::optional<std::string>(); };
  prompts.showError = [](const std::string&, const std::string&) {};
  setOperatorPrompts(prompts);
  auto refused = newSale({serviceLine("Delivery", "10")});
  testsupport::click(*refused, "Button_DontDeliver");
  EXPECT_EQ(StandInPayment::record.made, 0) << "no payment was opened";
  EXPECT_FALSE(refused->wasSaved());
}

TEST_F(InvoiceSale, APaymentNotSavedLeavesTheInvoiceOpenAndUnwritten) {
  const int invoicesBefore = count("invoices", "1=1");
  auto e = newSale({serviceLine("Delivery", "10"), itemLine(kSofa, "60", kSold)});
  // The payment editor opens but is left without paying.
  StandInPayment::answers.pay = false;
  testsupport::click(*e, "Button_DontDeliver");
  EXPECT_EQ(StandInPayment::record.made, 1);
  EXPECT_EQ(StandInPayment::record.owner, e.get());
  EXPECT_EQ(StandInPayment::record.editedFor, e.get());
  // -1 shows that the sale did not store the invoice before opening the payment; saving is left to
  // the payment editor.
  EXPECT_EQ(StandInPayment::record.invoiceId, -1);
  EXPECT_EQ(StandInPayment::record.total, Currency(70));  // both prices include their VAT
  EXPECT_EQ(StandInPayment::record.balanceDue, Currency(70));
  EXPECT_EQ(count("invoices", "1=1"), invoicesBefore);
  EXPECT_FALSE(e->wasSaved());
  EXPECT_EQ(e->result(), 0);
  // The lines are still in the editor, so the operator can go on with the same sale.
  EXPECT_EQ(e->getLines().size(), 2u);
  EXPECT_EQ(completed(), "");
  // The line would set the sofa to "Sold", but its item still has the old status: statuses change
  // only once the sale is paid.
  EXPECT_EQ(number("select fkItemStatusId from items where ItemId=2"), 1);

  // Paid at the second attempt: one invoice, the sale goes on.
  StandInPayment::answers.pay = true;
  // Queued only now, as the first attempt must not show a closing message.
  expectClosingMessage();
  testsupport::click(*e, "Button_DontDeliver");
  // Only one more invoice than at the start, although the payment was opened twice.
  EXPECT_EQ(count("invoices", "1=1"), invoicesBefore + 1);
  EXPECT_TRUE(e->wasSaved());
}

// A paid sale prints what was asked for, raises the event with the transaction, the invoice
// and no drop, and closes the window.
TEST_F(InvoiceSale, APaidSalePrintsWhatWasAskedForReportsAndCloses) {
  struct Case {
    bool printInvoice, printSoldLabels;
  } cases[] = {{true, true}, {false, false}, {false, true}};
  std::string events;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.printInvoice) + std::to_string(c.printSoldLabels));
    // The sale of the previous case changed these items, so each round puts them back to a status
    // in which they can be sold.
    exec("update items set fkItemStatusId=1 where ItemId in (2, 8)");
    exec("update items set fkItemStatusId=5 where ItemId=7");
    // The folder and the spool keep the output of earlier rounds, so only the difference belongs
    // to this case.
    const int pdfsBefore = pdfCount();
    const size_t labelsBefore = spool.jobs().size();
    StandInPayment::answers = PaymentAnswers{true, c.printInvoice, c.printSoldLabels};
    // Sold, kept in stock and scrapped.
    auto e = newSale({itemLine(kSofa, "60", kSold), itemLine(kCrockery, "5"), itemLine(kTable, "1", kScrapped),
                      serviceLine("Delivery", "10")});
    expectClosingMessage();
    testsupport::click(*e, "Button_DontDeliver");
    EXPECT_TRUE(e->wasSaved());
    EXPECT_EQ(e->result(), QDialog::Accepted);
    const int invoiceId = e->getSavedInvoiceId();
    ASSERT_GT(invoiceId, 0);
    // The payment has just written the newest transaction, so the highest id is the one of this
    // sale.
    const int transactionId = number("select max(TransId) from transactions");
    // The expected text grows with each case. Comparing the whole of it shows that each sale
    // raised the event once, with -1 where no drop was booked.
    events += (events.empty() ? "" : ";") + std::to_string(transactionId) + "," + std::to_string(invoiceId) + ",-1";
    EXPECT_EQ(completed(), events);

    EXPECT_EQ(pdfCount() - pdfsBefore, c.printInvoice ? 1 : 0);
    std::vector<std::string> labels;
    for (size_t i = labelsBefore; i < spool.jobs().size(); ++i) labels.push_back(spool.jobs()[i].bytes);
    if (c.printSoldLabels) {
      // Four lines but one label: the crockery stays in stock, the table is scrapped and the
      // delivery is a service.
      ASSERT_EQ(labels.size(), 1u) << "the sold sofa only";
      EXPECT_NE(labels[0].find("1000 "), std::string::npos) << labels[0];
      EXPECT_EQ(spool.jobs().back().documentName, "Sold Label");
    } else {
      EXPECT_TRUE(labels.empty());
    }
    EXPECT_EQ(closingText, "Sale completed successfully");
  }
}

// Three ways to end a sale. With ShowLogoutAfterSale off, the automatic option has no effect and
// the plain message appears. With both on, the log-out is started without a dialog. With only the
// first on, the operator is asked, and the success text appears in that prompt.
TEST_F(InvoiceSale, TheSaleEndsByTheLogOutOptions) {
  struct Case {
    int show, automatic;
    bool armed, prompt, message;
  } cases[] = {{0, 1, false, false, true}, {1, 1, true, false, false}, {1, 0, false, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.show) + std::to_string(c.automatic));
    exec("update options set ShowLogoutAfterSale=" + std::to_string(c.show) +
         ", AutomaticLogoutAfterSale=" + std::to_string(c.automatic));
    ASSERT_TRUE(loadServerOptions());
    // Reset for each case, so that the values of the previous one can't satisfy the checks.
    logoutsArmed = 0;
    closingText.clear();
    std::string prompt;
    if (c.message) expectClosingMessage();
    if (c.prompt)
      modals.expect("TForm_Logout", [&prompt](QDialog& d) {
        EXPECT_EQ(fromQ(d.windowTitle()), "Logout Prompt");
        prompt = fromQ(testsupport::control<QLabel>(d, "Panel_Message")->text());
        // Choosing to continue must not start the log-out, which the counter confirms below.
        testsupport::click(d, "SpeedButton_Login_QVX");  // "Continue Session"
      });
    auto e = newSale({serviceLine("Delivery", "10")});
    testsupport::click(*e, "Button_DontDeliver");
    EXPECT_TRUE(e->wasSaved());
    // No dialog may be left waiting: each one queued for this case has really been shown.
    EXPECT_EQ(modals.pending(), 0u);
    EXPECT_EQ(logoutsArmed, c.armed ? 1 : 0);
    EXPECT_EQ(prompt, c.prompt ? "Sale completed successfully" : "");
    EXPECT_EQ(closingText, c.message ? "Sale completed successfully" : "");
  }
}

TEST_F(InvoiceSale, CancelSaleClosesWithoutWriting) {
  const int invoicesBefore = count("invoices", "1=1");
  auto e = newSale({serviceLine("Delivery", "10")});
  testsupport::click(*e, "Button_CancelSale");
  EXPECT_EQ(e->result(), QDialog::Rejected);
  EXPECT_FALSE(e->wasSaved());
  // Cancelling goes round the payment altogether, rather than opening one and giving it up.
  EXPECT_EQ(StandInPayment::record.made, 0);
  EXPECT_EQ(count("invoices", "1=1"), invoicesBefore);
}

// ---- booking the delivery ----

// What the drop editor showed; then Save, or Cancel.
struct DropShown {
  std::string title;
  std::vector<int> items;
  std::vector<bool> delivery;
  std::string date;
  int van = 0, slot = 0, address = 0;
};

// The handler writes through the reference, so the DropShown must live until the click that opens
// the editor has returned.
ModalDriver::Handler dropEditor(DropShown& shown, bool save) {
  return [&shown, save](QDialog& d) {
    // Casting to a reference throws if another dialog turns up, instead of reading the wrong
    // window.
    auto& e = dynamic_cast<TForm_EditDrop&>(d);
    // Starts afresh, so a DropShown used for two dialogs holds only the items of the last one.
    shown = DropShown{};
    shown.title = fromQ(e.windowTitle());
    for (const auto& row : e.items) {
      shown.items.push_back(row.itemId);
      shown.delivery.push_back(row.delivery);
    }
    // Keeps only the date part, the first ten characters, in the form inDays() returns.
    shown.date = e.dropRecord()->asString("DropDate").substr(0, 10);
    shown.van = static_cast<int>(e.dropRecord()->asLargeInt("fkVanId"));
    shown.slot = static_cast<int>(e.dropRecord()->asLargeInt("fkDropSlotId"));
    shown.address = e.Frame_AddressPicker_DropAddress->getAddressId();
    // With save false the handler presses nothing, and the editor ends without a saved drop.
    if (save) testsupport::click(d, "Button_Save");
  };
}

// Counted from today, because the expected delivery date moves with the day the test runs.
std::string inDays(int days) { return fromQ(QDate::currentDate().addDays(days).toString("yyyy-MM-dd")); }

// A whole sale: the drop creator offers the drops already booked nearby, the operator books a
// new one, pays and is done.
TEST_F(InvoiceSale, ArrangeDeliveryBooksTheItemsAtTheInvoiceAddressThenPays) {
  exec("update options set UsePostCodeMatching=1");
  // A drop at the same address gives the drop creator something to offer. It is booked before the
  // count below, so the sale itself has to add exactly one more.
  const int bookedBefore = addDrop(kAnnHollis, 5);
  const int dropsBefore = number("select count(*) from drops");
  auto e = newSale({itemLine(kSofa, "60", kSold), serviceLine("Delivery", "10"), itemLine(kCrockery, "5")});
  // With the customer address set to the placeholder, the drop's address can only have come from
  // the invoice address.
  e->Frame_AddressPicker_CustomerAddress->setAddressId(remoteOptions.NoAddressId);
  // The operator passes over the offered drop, so a new one is made and the existing one is left
  // as it is.
  modals.expect("Form_DropCreate", [](QDialog& d) { testsupport::click(d, "Button_SkipMatching"); });
  DropShown shown;
  modals.expect("TForm_EditDrop", dropEditor(shown, true));
  expectClosingMessage();
  testsupport::click(*e, "Button_ArrangeDelivery");
  EXPECT_EQ(modals.pending(), 0u);

  EXPECT_EQ(shown.title, "New Drop");
  EXPECT_EQ(shown.address, kAnnHollis);
  // The service line between the two items is left out, and the items keep the order of the
  // invoice lines.
  EXPECT_EQ(shown.items, (std::vector<int>{kSofa, kCrockery}));
  EXPECT_EQ(shown.delivery, (std::vector<bool>{true, true}));
  EXPECT_EQ(shown.date, inDays(3));  // the organisation's delivery gap, van and slot
  EXPECT_EQ(shown.van, 2);
  EXPECT_EQ(shown.slot, 3);

  ASSERT_EQ(number("select count(*) from drops"), dropsBefore + 1);
  // Reliable as the new drop's id because the count above has just shown that one drop was added.
  const int dropId = number("select max(DropId) from drops");
  EXPECT_NE(dropId, bookedBefore);
  EXPECT_EQ(e->getSaleDropId(), dropId);
  EXPECT_EQ(links(dropId), (std::vector<std::pair<int, bool>>{{kSofa, true}, {kCrockery, true}}));
  EXPECT_EQ(StandInPayment::record.made, 1);
  EXPECT_TRUE(e->wasSaved());
  const int transactionId = number("select max(TransId) from transactions");
  // Here the event carries the drop's id in third place, where a sale without delivery gives -1.
  EXPECT_EQ(completed(), std::to_string(transactionId) + "," + std::to_string(e->getSavedInvoiceId()) + "," +
                             std::to_string(dropId));
  EXPECT_EQ(number("select fkItemStatusId from items where ItemId=2"), kSold);
}

TEST_F(InvoiceSale, WithoutAnAddressTheDropAddressIsAskedForAndCancellingStops) {
  // The placeholder address means there is nowhere to deliver to, so the sale has to ask before it
  // can open the drop editor.
  auto e = newSale({itemLine(kSofa, "60", kSold)}, remoteOptions.NoAddressId);
  const int dropsBefore = number("select count(*) from drops");
  modals.expect("Form_AddressPicker", [](QDialog& d) {
    EXPECT_EQ(fromQ(d.windowTitle()).find("Drop Address") != std::string::npos, true) << fromQ(d.windowTitle());
    testsupport::click(d, "SpeedButton_Cancel");
  });
  testsupport::click(*e, "Button_ArrangeDelivery");
  EXPECT_EQ(modals.pending(), 0u);
  // Cancelling the picker ends the whole attempt: no drop, no payment, and the invoice stays open.
  EXPECT_EQ(StandInPayment::record.made, 0);
  EXPECT_EQ(number("select count(*) from drops"), dropsBefore);
  EXPECT_FALSE(e->wasSaved());
  EXPECT_EQ(e->result(), 0);
}

TEST_F(InvoiceSale, ServicesOnlyStillOpenTheDropEditorAndADropNotSavedStops) {
  auto e = newSale({serviceLine("Delivery", "10"), serviceLine("Assembly", "15")});
  DropShown shown;
  modals.expect("TForm_EditDrop", dropEditor(shown, false));
  testsupport::click(*e, "Button_ArrangeDelivery");
  EXPECT_EQ(shown.title, "New Drop");
  EXPECT_TRUE(shown.items.empty());
  EXPECT_EQ(StandInPayment::record.made, 0) << "an unsaved drop stops the sale";
  // -1 again means no drop, so the next attempt starts with a new one.
  EXPECT_EQ(e->getSaleDropId(), -1);

  // The same invoice editor is used for a second attempt, this time saved.
  modals.expect("TForm_EditDrop", dropEditor(shown, true));
  expectClosingMessage();
  testsupport::click(*e, "Button_ArrangeDelivery");
  EXPECT_TRUE(e->wasSaved());
  // The drop exists but has no items linked to it, as services are not delivered goods.
  EXPECT_EQ(links(e->getSaleDropId()), (std::vector<std::pair<int, bool>>{}));
}

// One sale books one drop: a payment not saved leaves the drop booked; "Don't Deliver" then
// books nothing, and "Arrange Delivery" opens that drop again with the items it lacks.
TEST_F(InvoiceSale, ASaleBooksAtMostOneDrop) {
  struct Case {
    const char* name;
    bool secondDelivers;
    bool dropDeletedMeanwhile;
  } cases[] = {{"don't deliver", false, false}, {"arrange again", true, false}, {"the drop deleted", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case before may have linked these items to a drop, so each case starts with them free.
    exec("delete from ItemDropLinks where fkItemId in (2, 8)");
    const int dropsBefore = number("select count(*) from drops");
    auto e = newSale({itemLine(kSofa, "60", kSold)});
    DropShown shown;
    modals.expect("TForm_EditDrop", dropEditor(shown, true));
    // The drop is saved but the payment is given up, which leaves a booked drop without a stored
    // invoice.
    StandInPayment::answers.pay = false;
    testsupport::click(*e, "Button_ArrangeDelivery");
    const int booked = e->getSaleDropId();
    ASSERT_GT(booked, 0);
    EXPECT_EQ(number("select count(*) from drops"), dropsBefore + 1) << "the drop stays booked";
    EXPECT_FALSE(e->wasSaved());
    // The lower bound on the id leaves out the demo invoices. Earlier cases don't count either,
    // because their paid invoices include the crockery and total 65.
    EXPECT_EQ(count("invoices", "InvoiceId>7 and InvoiceTotal=60"), 0) << "no invoice row";

    // The operator adds a line and goes on.
    e->addLine(itemLine(kCrockery, "5"), true);
    if (c.dropDeletedMeanwhile) {
      // The rows that refer to the drop go first, then the drop itself.
      for (const char* table : {"ItemDropLinks", "DropOptionsLinks", "Log_DropHistory"})
        exec(std::string("delete from ") + table + " where fkDropId=" + std::to_string(booked));
      exec("delete from drops where DropId=" + std::to_string(booked));
    }
    StandInPayment::answers.pay = true;
    // Expected only when delivery is arranged again; "Don't Deliver" must reach the payment
    // without opening the drop editor.
    if (c.secondDelivers) modals.expect("TForm_EditDrop", dropEditor(shown, true));
    expectClosingMessage();
    testsupport::click(*e, c.secondDelivers ? "Button_ArrangeDelivery" : "Button_DontDeliver");
    EXPECT_EQ(modals.pending(), 0u);
    ASSERT_TRUE(e->wasSaved());
    const std::string event = completed();
    // The log holds all sales so far, but the drop id is the last value of the last entry:
    // "8,9,-1;10,11,5" gives "5".
    const std::string last = event.substr(event.rfind(',') + 1);
    if (!c.secondDelivers) {
      // The drop from the first attempt is still booked, but this sale was completed without
      // delivery, so the event names no drop.
      EXPECT_EQ(last, "-1");
      EXPECT_EQ(number("select count(*) from drops"), dropsBefore + 1);
    } else if (!c.dropDeletedMeanwhile) {
      EXPECT_EQ(shown.title, "Editing Drop Ident " + std::to_string(booked));
      // The sofa was already on the drop and the crockery is added to it, without the sofa
      // appearing twice.
      EXPECT_EQ(shown.items, (std::vector<int>{kSofa, kCrockery}));
      EXPECT_EQ(shown.delivery, (std::vector<bool>{true, true}));
      EXPECT_EQ(number("select count(*) from drops"), dropsBefore + 1);
      EXPECT_EQ(last, std::to_string(booked));
      EXPECT_EQ(links(booked), (std::vector<std::pair<int, bool>>{{kSofa, true}, {kCrockery, true}}));
    } else {
      EXPECT_EQ(shown.title, "New Drop");
      // The deleted drop is gone and one new one has taken its place, so the count is again one
      // above the start.
      EXPECT_EQ(number("select count(*) from drops"), dropsBefore + 1);
      EXPECT_EQ(last, std::to_string(e->getSaleDropId()));
      // The editor must drop the remembered id once its drop no longer exists, and report the new
      // one.
      EXPECT_NE(e->getSaleDropId(), booked);
    }
  }
}

// ---- the print entries of the save button ----

TEST_F(InvoiceSale, SaveAndPrintSavesThenPrintsOnceAndCloseAndPrintOnlyPrints) {
  auto e = std::make_unique<TForm_EditInvoice>();
  e->loadInvoice(kServicesInvoice);
  ASSERT_FALSE(e->isReadOnly());
  EXPECT_EQ(fromQ(e->SaveandPrintInvoice1->text()), "Save and Print Invoice");
  ASSERT_TRUE(e->SaveandPrintInvoice1->isEnabled());
  // Changes the stored invoice, so that printing has something to save first: two lines become
  // three.
  e->addLine(serviceLine("Late fee", "2"), true);
  e->SaveandPrintInvoice1->trigger();
  EXPECT_EQ(e->result(), QDialog::Accepted);
  EXPECT_EQ(pdfCount(), 1);
  EXPECT_EQ(count("InvoiceLines", "fkInvoiceId=2"), 3) << "saved before it was printed";
  // The order of the entries shows that the edit was stored before printing, and that each
  // happened once.
  EXPECT_EQ(activityLines(), (std::vector<std::string>{"Edited invoice 500", "Printed invoice 500"}));

  // An operator who may never edit stored invoices closes and prints without saving.
  loginAs(5, {});
  exec("update operators set EditExistingInvoices=1 where OperatorId=" + std::to_string(currentOperator.getOperatorId()));
  // Logging in again makes the current operator take up the right just changed in the table.
  ASSERT_TRUE(currentOperator.login(currentOperator.getOperatorCode()));
  auto readOnly = std::make_unique<TForm_EditInvoice>();
  readOnly->loadInvoice(kServicesInvoice);
  ASSERT_TRUE(readOnly->isReadOnly());
  EXPECT_EQ(fromQ(readOnly->SaveandPrintInvoice1->text()), "Close and Print Invoice");
  // The line is in the editor but must not reach the database: the stored count stays at three
  // although the invoice is printed.
  readOnly->addLine(serviceLine("Not kept", "1"), false);
  readOnly->SaveandPrintInvoice1->trigger();
  EXPECT_EQ(readOnly->result(), QDialog::Accepted);
  // One more file than before, so closing also prints exactly once.
  EXPECT_EQ(pdfCount(), 2);
  EXPECT_EQ(count("InvoiceLines", "fkInvoiceId=2"), 3);
  EXPECT_FALSE(readOnly->wasSaved());
}

}  // namespace
