// The payment transactions browser on the Checkout tab: sp_checkout_transactionsList on fixture
// transactions over several days, sites, methods and contact types; the takings per method;
// and the panel in the real main window after a real log-in, driven by its control names: the
// query of each filter page, the list and its totals, the refusals, the tools, the daily
// summary's barcode and a sale made at the till.
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "contacts/addresspickerframe.h"
#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "core/remoteoptions.h"
#include "operators/operator.h"
#include "platform/printerchoice.h"
#include "platform/qtext.h"
#include "shell/mainwindow.h"
#include "support/listlines.h"
#include "support/loggedinwindow.h"
#include "support/messageboxrecorder.h"
#include "support/modaldriver.h"
#include "till/basket.h"
#include "till/transactionedit.h"
#include "till/transactionsbrowser.h"
#include "tillfixture.h"
#include "ui/checkedcombobox.h"
#include "ui/entrydialogs.h"
#include "ui/recordlist.h"
#include "ui/themes.h"
#include "values/currencytext.h"
#include "values/datetimetext.h"
#include "values/utilities.h"

using testsupport::click;

namespace {

// Transactions of May 2024 (the demo's lie in March 2025 and on the day it was made). Addresses
// 2, 5 and 6 belong to an individual, an organisation and a referred client; invoice 101 (dated
// 2 May) is paid on 3 May; payment method -1 is none that is loaded.
//   101  30 Apr 23:59:59  site 1  address 2  cash 7.00
//   102   1 May 00:00:00  site 1  address 2  cash 10.00, cheque -2.50
//   103   1 May 23:59:59  site 2  address 5  card 5.00
//   104   2 May 00:00:00  site 3  address 6  cheque 20.00, cash -20.00
//   105   3 May 12:00     site 1  address 2  cash 30.00 against invoice 101
//   106   3 May 13:00     site 2  address 5  card 8.00
//   107   3 May 14:00     site 2  address 5  card -8.00
//   108   3 May 15:00     site 1  address 2  method -1, 3.00
void addFixtureTransactions(TDataModule_SQLServer& dm) {
  // The invoice goes in before the payment that names it. Its date, 2 May, is what sets
  // transaction 105 apart: paid on 3 May, it is the fixture row whose InvoiceDateDiffers comes
  // back as 1.
  dm.RunExecQuery(
      "insert into invoices (InvoiceId, InvoiceNumber, InvoiceDate, fkInvoiceAddressId, fkCustomerAddressId, "
      "fkLocationId, fkInvoiceStatusId, SubTotal, InvoiceTotal, OutstandingBalance) "
      "values (101, 9101, '2024-05-02 15:00:00', 2, 2, 1, 3, 30.00, 30.00, 0)");
  // A transaction holds a list of method and amount pairs, each becoming its own InvoicePayments
  // row. Amounts are kept as text and go into the SQL unchanged, so no rounding can creep in
  // before the database reads them.
  const struct {
    int id;
    const char* date;
    int location, address;
    std::vector<std::pair<int, const char*>> payments;
    int invoiceId;
  } rows[] = {
      {101, "2024-04-30 23:59:59", 1, 2, {{1, "7.00"}}, 1},
      {102, "2024-05-01 00:00:00", 1, 2, {{1, "10.00"}, {3, "-2.50"}}, 1},
      {103, "2024-05-01 23:59:59", 2, 5, {{2, "5.00"}}, 1},
      {104, "2024-05-02 00:00:00", 3, 6, {{3, "20.00"}, {1, "-20.00"}}, 1},
      {105, "2024-05-03 12:00:00", 1, 2, {{1, "30.00"}}, 101},
      {106, "2024-05-03 13:00:00", 2, 5, {{2, "8.00"}}, 1},
      {107, "2024-05-03 14:00:00", 2, 5, {{2, "-8.00"}}, 1},
      {108, "2024-05-03 15:00:00", 1, 2, {{-1, "3.00"}}, 1},
  };
  // The id also serves as TransNumber, so a test that searches by number can be checked against
  // TransId directly.
  for (const auto& r : rows) {
    const std::string id = std::to_string(r.id);
    dm.RunExecQuery("insert into transactions (TransId, TransNumber, TransDate, fkLocationId, fkAddressId) values (" +
                    id + ", " + id + ", '" + r.date + "', " + std::to_string(r.location) + ", " +
                    std::to_string(r.address) + ")");
    // All payments of one transaction go against the same invoice. Row 102 becomes two rows, 10.00
    // by method 1 and -2.50 by method 3, which the list later shows as one line of 7.50.
    for (const auto& [method, amount] : r.payments)
      dm.RunExecQuery("insert into InvoicePayments (fkInvoiceId, fkPaymentMethodId, PaymentAmount, fkTransId) values (" +
                      std::to_string(r.invoiceId) + ", " + std::to_string(method) + ", " + amount + ", " + id + ")");
  }
}

// The procedure's rows: one text per row of the named columns joined by "|".
std::vector<std::string> procedureRows(const std::string& call, const std::vector<std::string>& columns) {
  // A failed query is reported with its call and the database's error but does not stop the test,
  // because GoogleTest's ASSERT macros need a function that returns nothing and this one returns
  // the rows.
  std::vector<std::string> out;
  DataSet ds;
  EXPECT_TRUE(DataModule_SQLServer->RunSelectQuery(ds, call)) << call << ": " << DataModule_SQLServer->getLastError();
  for (; !ds.eof(); ds.next()) {
    std::string line;
    // The separator is added only once the line has text, so the first column named should be one
    // that is never empty. Otherwise the later values would lose their fixed places.
    for (const std::string& c : columns) line += (line.empty() ? "" : "|") + ds.fieldByName(c).asString();
    out.push_back(line);
  }
  return out;
}

// The ids come in the procedure's own row order and are not sorted here, so each comparison with
// an expected list checks the order as well as the selection.
std::vector<std::string> transIds(const std::string& call) { return procedureRows(call, {"TransId"}); }

// A row's lists of payment method ids and amounts, paired and sorted: the order of the rows in
// a transaction is the database's, the pairing is fixed.
std::vector<std::string> paymentPairs(const std::string& ids, const std::string& amounts, const std::string& sep) {
  // Entry k of one list belongs to entry k of the other. Unequal lengths are reported, and the
  // loop then stops at the shorter list so that nothing is read past its end.
  StringList i, a;
  i.split(ids, sep);
  a.split(amounts, sep);
  std::vector<std::string> pairs;
  EXPECT_EQ(i.count(), a.count()) << ids << " / " << amounts;
  for (int k = 0; k < i.count() && k < a.count(); ++k)
    pairs.push_back(i.get(k) + ":" + formatCurrencyPlain(parseCurrency(a.get(k))));
  // The sort is by text, so with ids 3,1 and amounts 20.00,-20.00 the result is "1:-20.00" and
  // then "3:20.00", whichever payment the database returned first.
  std::sort(pairs.begin(), pairs.end());
  return pairs;
}

// Callers append their parameters with a leading space. A bare call, with no parameter at all, is
// also valid and lists every transaction.
const std::string kExec = "EXEC sp_checkout_transactionsList";

// ---- the procedure ---------------------------------------------------------------------------

class TransactionsListProcedure : public tillTest::TillTest {
 protected:
  // The base set-up has to come first, because the fixture rows are written through the connection
  // in DataModule_SQLServer.
  void SetUp() override {
    TillTest::SetUp();
    addFixtureTransactions(*DataModule_SQLServer);
  }
};

// The rows sit on the edges of the day on purpose: 101 is one second before 1 May, 102 on its
// first second, 103 on its last and 104 on the first second of 2 May. A day's range off by a
// second at either end would gain or lose one of them.
TEST_F(TransactionsListProcedure, ADayRunsFromMidnightToMidnightWithOrWithoutItsSite) {
  using V = std::vector<std::string>;
  EXPECT_EQ(transIds(kExec + " @startDate='2024-05-01'"), (V{"102", "103"}));
  EXPECT_EQ(transIds(kExec + " @startDate='2024-05-01',  @locationId=2"), (V{"103"}));
  // Site 3 has a transaction on 2 May but none on 1 May, so an empty result shows that the day and
  // the site are both applied.
  EXPECT_EQ(transIds(kExec + " @startDate='2024-05-01',  @locationId=3"), V{});
  EXPECT_EQ(transIds(kExec + " @startDate='2024-04-30'"), (V{"101"}));
  EXPECT_EQ(transIds(kExec + " @startDate='2024-05-02'"), (V{"104"}));
  // Rows by time, then number; the columns both callers read.
  EXPECT_EQ(procedureRows(kExec + " @startDate='2024-05-03'",
                          {"TransId", "TransNumber", "LocationID", "ContactTypeName", "InvoiceDateDiffers", "InvoiceIDs",
                           "AddressID"}),
            (V{"105|105|1|Individual|1|101|2", "106|106|2|Organisation|0|1|5", "107|107|2|Organisation|0|1|5",
               "108|108|1|Individual|0|1|2"}));
  // Transaction 104 takes 20.00 by cheque and gives 20.00 back in cash. Its total is zero, yet it
  // must still be listed, with both payments intact.
  DataSet ds;
  ASSERT_TRUE(DataModule_SQLServer->RunSelectQuery(ds, kExec + " @startDate='2024-05-02'"));
  ASSERT_FALSE(ds.eof());
  EXPECT_EQ(ds.fieldByName("TransTotal").asCurrency(), Currency());
  EXPECT_EQ(ds.fieldByName("TransDate").asDateTime(), DateTime(2024, 5, 2));
  EXPECT_EQ(paymentPairs(ds.fieldByName("PaymentMethodIDs").asString(), ds.fieldByName("PaymentMethodAmounts").asString(),
                         ","),
            (V{"1:-20.00", "3:20.00"}));
}

// Each check starts from a call in which every list admits the fixture's rows and then narrows one
// list, so a changed result can only come from that filter.
TEST_F(TransactionsListProcedure, TheAdvancedRangeIsInclusiveAndEachListFilters) {
  using V = std::vector<std::string>;
  const std::string range = kExec + " @startDate='2024-05-01',  @endDate='2024-05-02'";
  const std::string all = "@locationIdsList='1,2,3'", methods = "@paymentMethodIdsList='1,2,3'",
                    types = "@contactTypeIdsList='1,2,3'";
  // The three lists are passed whole, name included, so that a check can swap one and leave the
  // other two as they are.
  auto call = [&](const std::string& l, const std::string& m, const std::string& t) {
    return range + ",  " + l + ",  " + m + ",  " + t;
  };
  // 101 falls just before the range and 105 just after it. 104 lies at midnight on the end date
  // and would pass even if the end were taken as a bare midnight; the range ending on 3 May
  // further down, whose rows lie in the afternoon, proves that the whole last day counts.
  EXPECT_EQ(transIds(call(all, methods, types)), (V{"102", "103", "104"}));
  EXPECT_EQ(transIds(call("@locationIdsList='1'", methods, types)), (V{"102"}));
  EXPECT_EQ(transIds(call("@locationIdsList='2,3'", methods, types)), (V{"103", "104"}));
  EXPECT_EQ(transIds(call(all, "@paymentMethodIdsList='2'", types)), (V{"103"}));
  // One matching payment is enough. 102 and 104 each hold a cheque beside a cash payment, and each
  // comes back once, not once per payment.
  EXPECT_EQ(transIds(call(all, "@paymentMethodIdsList='3'", types)), (V{"102", "104"}));
  EXPECT_EQ(transIds(call(all, methods, "@contactTypeIdsList='2'")), (V{"103"}));
  // The order of ids inside a list does not matter: "3,1" finds the individual's 102 and the
  // referred client's 104, still in time order.
  EXPECT_EQ(transIds(call(all, methods, "@contactTypeIdsList='3,1'")), (V{"102", "104"}));
  // An empty list is a filter that nothing passes. It differs from leaving the parameter out,
  // which switches the filter off.
  EXPECT_EQ(transIds(call(all, methods, "@contactTypeIdsList=''")), V{});
  // A range of one day is that day; the whole of May 3 comes with a range ending on it.
  EXPECT_EQ(transIds(kExec + " @startDate='2024-05-03',  @endDate='2024-05-03'").size(), 4u);
  // All eight fixture rows come, including 108 with its unknown method -1, because no list of
  // methods is given. With the list 1,2,3 it would drop out.
  EXPECT_EQ(transIds(kExec + " @startDate='2024-04-30',  @endDate='2024-05-03'").size(), 8u);
  // Without dates every transaction comes; with an end alone, every one up to the end of that day.
  auto count = [](const std::string& where) {
    // The expected size is counted from the table instead of written as a number, since the demo's
    // own transactions are there besides the fixture's and may change.
    return static_cast<size_t>(tillTest::number("select count(*) from transactions" + where));
  };
  EXPECT_EQ(transIds(kExec).size(), count(""));
  // The count uses "before the next midnight", the same meaning of a day's end that the procedure
  // has to keep: an end of 1 May takes in 103 at 23:59:59 and leaves out 104 one second later.
  EXPECT_EQ(transIds(kExec + " @endDate='2024-05-01'").size(), count(" where TransDate < '2024-05-02'"));
  EXPECT_EQ(transIds(kExec + " @endDate='2024-05-03'").size(), count(" where TransDate < '2024-05-04'"));
}

// procedureRows also expects each call to succeed, so text that is no number must give an empty
// result and not a conversion error from the database.
TEST_F(TransactionsListProcedure, ATypedNumberIsComparedAsAValueAndNoNumberMatchesNothing) {
  // "0104" finds 104 because the values are compared, while "104 " with its trailing blank finds
  // nothing. The doubled quote in "10''4" is SQL's way of writing one quote inside a literal, so
  // the procedure receives 10'4. 99999999999 is too large for a 32-bit integer, and 2147483647 is
  // the largest that fits but belongs to no transaction.
  const struct {
    const char* typed;
    std::vector<std::string> ids;
  } cases[] = {
      {"104", {"104"}},   {"0104", {"104"}}, {"1.5", {}},         {"abc", {}},      {"10''4", {}},
      {"-104", {}},       {"104 ", {}},      {"99999999999", {}}, {"2147483647", {}}, {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(transIds(kExec + " @transactionNumber='" + c.typed + "'"), c.ids);
  }
}

// The script library's call: that day, its lists joined by the separator it names.
TEST_F(TransactionsListProcedure, TheScriptLibrarysCallJoinsItsListsByItsSeparator) {
  DataSet ds;
  // Only the separator differs from an ordinary call for one day. The same day with the default
  // comma is checked in the first test, so the two results can be compared.
  ASSERT_TRUE(DataModule_SQLServer->RunSelectQuery(ds, kExec + " @startDate='2024-05-02', @listSeparator=';'"));
  ASSERT_FALSE(ds.eof());
  EXPECT_EQ(ds.fieldByName("TransNumber").asInteger(), 104);
  EXPECT_EQ(ds.fieldByName("AddressID").asInteger(), 6);
  EXPECT_EQ(ds.fieldByName("InvoiceIDs").asString(), "1");
  EXPECT_EQ(ds.fieldByName("LocationID").asInteger(), 3);
  // The ids are kept because the order of the two payments is not fixed. The check on the names
  // below needs to know which order came this time.
  const std::string ids = ds.fieldByName("PaymentMethodIDs").asString();
  EXPECT_EQ(paymentPairs(ids, ds.fieldByName("PaymentMethodAmounts").asString(), ";"),
            (std::vector<std::string>{"1:-20.00", "3:20.00"}));
  // The names stand in the order of the ids.
  EXPECT_EQ(ds.fieldByName("PaymentMethodNames").asString(), ids == "3;1" ? "Cheque;Cash" : "Cash;Cheque") << ids;
  ds.close();
  // A transaction paying two invoices names each once, in either order.
  DataModule_SQLServer->RunExecQuery(
      "insert into InvoicePayments (fkInvoiceId, fkPaymentMethodId, PaymentAmount, fkTransId) values (101, 2, 1.00, 104)");
  // This second payment against invoice 101 is what tests the "once": transaction 104 now has four
  // payments, two to each invoice.
  DataModule_SQLServer->RunExecQuery(
      "insert into InvoicePayments (fkInvoiceId, fkPaymentMethodId, PaymentAmount, fkTransId) values (101, 1, 1.00, 104)");
  // The total is 20.00 - 20.00 + 1.00 + 1.00 = 2. InvoiceDateDiffers stays 0 although the invoice
  // is dated 15:00 and the transaction midnight, because both lie on 2 May: the days are compared
  // and not the times.
  const std::vector<std::string> invoices = procedureRows(kExec + " @startDate='2024-05-02', @listSeparator=';'",
                                                          {"InvoiceIDs", "InvoiceDateDiffers", "TransTotal"});
  // This stops the test when the count is wrong, since the next line reads the first element.
  ASSERT_EQ(invoices.size(), 1u);
  EXPECT_TRUE(invoices[0] == "1;101|0|2" || invoices[0] == "101;1|0|2") << invoices[0];
}

// ---- the takings per method -------------------------------------------------------------------

TEST_F(TransactionsListProcedure, TakingsGoToTheirMethodsInAndOut) {
  // Takings are stored by a method's position among the loaded methods, not by its id, so each id
  // is first turned into its index.
  const int cash = findPaymentMethodIndex(1), card = findPaymentMethodIndex(2), cheque = findPaymentMethodIndex(3);
  // An index below zero means the method is not loaded. It would turn into a huge number when cast
  // to size_t below, so the test stops here.
  ASSERT_GE(cash, 0);
  ASSERT_GE(cheque, 0);
  // The pairs are matched by position, with or without a blank after the comma. Lists of unequal
  // length add nothing at all, not even the pairs that do match. An unknown id is skipped with its
  // own amount: "99, 2" with "5.00, 1.25" still gives card 1.25. In and out are kept apart, so
  // 8.00 and -8.00 show on both sides while the total is 0.00.
  const struct {
    const char* name;
    const char* ids;
    const char* amounts;
    int method;
    const char* in;
    const char* out;
    const char* total;
  } cases[] = {
      {"cash in", "1, 3", "10.00, -2.50", cash, "10.00", "0.00", "10.00"},
      {"cheque out", "1, 3", "10.00, -2.50", cheque, "0.00", "-2.50", "-2.50"},
      {"lists of different lengths", "1,3", "10.00", cash, "0.00", "0.00", "0.00"},
      {"no lists", "", "", cash, "0.00", "0.00", "0.00"},
      {"a method not loaded", "99, 2", "5.00, 1.25", card, "1.25", "0.00", "1.25"},
      {"paid and refunded cancel", "2,2", "8.00,-8.00", card, "8.00", "-8.00", "0.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh object for each case, because add() accumulates. Its size is the number of loaded
    // methods, so that every index from findPaymentMethodIndex has a place.
    TransactionTakings takings(static_cast<size_t>(getPaymentMethodCount()));
    takings.add(c.ids, c.amounts);
    const size_t m = static_cast<size_t>(c.method);
    EXPECT_EQ(formatCurrencyPlain(takings.paid[m]), c.in);
    EXPECT_EQ(formatCurrencyPlain(takings.refunded[m]), c.out);
    EXPECT_EQ(formatCurrencyPlain(takings.net[m]), c.total);
  }
  // A thousand small amounts sum exactly.
  TransactionTakings many(static_cast<size_t>(getPaymentMethodCount()));
  // Each call adds 0.10 and 0.20 to the same method, 0.30 in all, and a thousand calls make
  // 300.00. Binary fractions cannot hold these amounts exactly, so this would be the place where a
  // drifting sum shows.
  for (int i = 0; i < 1000; ++i) many.add("1,1", "0.10,0.20");
  EXPECT_EQ(formatCurrencyPlain(many.net[static_cast<size_t>(cash)]), "300.00");
}

// ---- the panel in the main window ---------------------------------------------------------------

class TransactionsBrowserWindow : public testsupport::LoggedInMainWindow {
 protected:
  // A failed ASSERT in the base set-up only returns from that function, so it has to be asked
  // about here; otherwise the lines below would use a window that may not be ready.
  void SetUp() override {
    LoggedInMainWindow::SetUp();
    if (HasFatalFailure()) return;
    form->JvPageControl_Main->setCurrentWidget(form->TabSheet_Checkout);
    basket = mainWindowBasket();
    ASSERT_NE(basket, nullptr);
    // The program registers the daily summary at start; these tests register their own.
    TFrame_Basket::setDailySummaryOpener({});
    // The rows are added after the log-in has already filled the list, so a test sees them only
    // once it loads a day or runs a search.
    addFixtureTransactions(mainDatabase());
    localOptions.EPOS.printReceiptsByDefault = false;
  }
  // The summary opener and the test printers are static or program-wide and outlive the window, so
  // both are put back here, before the base class takes the window down.
  void TearDown() override {
    TFrame_Basket::setDailySummaryOpener(programSummaryOpener);
    printerchoice::setTestPrinters({}, "");
    LoggedInMainWindow::TearDown();
  }
  // Pass -1 for every site. A site id that the combo box does not hold has the same effect on the
  // list and leaves no site chosen.
  void showDay(int year, int month, int day, int locationId) {
    basket->showTransactionsForDay(DateTime(year, month, day), locationId);
  }
  // The transactions listed, in the list's order.
  std::vector<int> listed() const {
    // Ids are read through the frame's own row lookup, so a list whose lines and ids had come
    // apart would be noticed.
    std::vector<int> ids;
    for (int row = 0; row < basket->RzListView_TransactionsList->rowCount(); ++row)
      ids.push_back(basket->getTransactionIdAt(row));
    return ids;
  }
  // The totals list, a line "method|in|out|total" each.
  std::vector<std::string> totals() const {
    // Blank cells keep their separators, since the bar depends on the column number and not on the
    // text. A method that was only refunded reads "Cheque||-£2.50|-£2.50".
    std::vector<std::string> out;
    QTreeWidget* list = basket->RzListView_TransactionsTotals;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
      std::string line;
      for (int c = 0; c < 4; ++c) line += (c ? "|" : "") + fromQ(list->topLevelItem(i)->text(c));
      out.push_back(line);
    }
    return out;
  }
  std::string title() const { return fromQ(basket->Panel_TransactionsTitlebar->text()); }
  std::string grandTotal() const { return fromQ(basket->Label_TransactionsGrandTotal->text()); }
  void selectRow(int row) { basket->RzListView_TransactionsList->setCurrentRow(row); }
  void showPage(QWidget* page) { basket->RzPageControl_TransactionsFilters->setCurrentWidget(page); }
  // A query that yields no value gives -1, which cannot be mistaken for a true count of 0.
  int count(const std::string& sql) { return static_cast<int>(mainDatabase().selectInteger(sql).value_or(-1)); }
  // Types the code and its closing return as a scanner would, then calls the timer's handler
  // directly, so that the test need not wait for the timer to run out.
  void scan(const std::string& code) {
    QTest::keyClicks(form->JvPageControl_Main, toQ(code + "\r"));
    form->Timer_ScanTabBarcodeEndTimer();
  }

  testsupport::MessageBoxRecorder boxes;
  // A modal dialog blocks the click that opens it, so what to do with it has to be registered with
  // expect() beforehand. After the click, pending() must be 0; anything left means that an
  // expected dialog never appeared.
  testsupport::ModalDriver driver;
  TFrame_Basket* basket = nullptr;
  // Initialised when the fixture object is built, which is before SetUp clears the opener. That
  // order is what makes it the program's own opener and not the empty one.
  const TFrame_Basket::DailySummaryOpener programSummaryOpener = TFrame_Basket::getDailySummaryOpener();
};

// At log-in: today at this workstation's site (location 2), every filter reset, the tools
// ready, the list stretched down to the totals and the totals down to the grand total.
TEST_F(TransactionsBrowserWindow, TheLogInListsTodayAtThisSite) {
  // Three extra transactions tell the filters apart: 201 is now at this site and must be listed,
  // 202 is now at another site, and 203 is yesterday at this site.
  const std::string now = dateTimeToSqlText(DateTime::now());
  const std::string yesterday = dateTimeToSqlText(DateTime::now().addDays(-1));
  // The text closes the quote around the date and adds the site, so for 201 the insert ends in the
  // date, then 2 for the site and 2 for the address.
  const std::pair<int, std::string> extra[] = {{201, now + "', 2"}, {202, now + "', 1"}, {203, yesterday + "', 2"}};
  for (const auto& [id, dateAndSite] : extra) {
    const std::string n = std::to_string(id);
    mainDatabase().RunExecQuery("insert into transactions (TransId, TransNumber, TransDate, fkLocationId, fkAddressId) "
                                "values (" + n + ", " + n + ", '" + dateAndSite + ", 2)");
    mainDatabase().RunExecQuery("insert into InvoicePayments (fkInvoiceId, fkPaymentMethodId, PaymentAmount, fkTransId) "
                                "values (1, 1, 2.00, " + n + ")");
  }
  // The filters as they stand after any change: Reset List, and then a new log-in.
  basket->RzPageControl_TransactionsFilters->setCurrentWidget(basket->TabSheet_TransactionsNumber);
  basket->Edit_TransactionNumber->setText("12");
  // Both ways back to the starting state must end the same, so one set of checks serves the button
  // first and then a log-out followed by a log-in.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "Reset List" : "log-in");
    if (pass == 0) {
      click(*basket, "ToolButton_ResetTransactionsList");
    } else {
      form->logout();
      EXPECT_EQ(basket->RzListView_TransactionsList->rowCount(), 0) << "emptied at log-out";
      QTest::keyClicks(form->EPOS_Frame_NumberEdit_Login->Edit_Value, "1234\r");
      // Everything after this reads the panel as a logged-in operator sees it, so a failed log-in
      // ends the test here.
      ASSERT_EQ(form->JvPageControl_Login->currentWidget(), form->TabSheet_QVX);
      EXPECT_EQ(basket->Edit_TransactionNumber->text(), "");
    }
    EXPECT_EQ(basket->RzPageControl_TransactionsFilters->currentWidget(), basket->TabSheet_TransactionsByDay);
    EXPECT_EQ(basket->MonthCalendar_DayDate->selectedDate(), QDate::currentDate());
    EXPECT_EQ(basket->DateTimePicker_AdvancedStartDate->date(), QDate::currentDate());
    EXPECT_EQ(basket->DateTimePicker_AdvancedEndDate->date(), QDate::currentDate());
    EXPECT_EQ(fromQ(basket->ComboBox_DayLocation->currentText()), "Station Road Shop");
    EXPECT_EQ(basket->ComboBox_DayLocation->itemText(0), "(all)");
    const std::vector<int> ids = listed();
    // Single ids are looked for instead of comparing the whole list, because the demo data has
    // transactions of its own on the day it was made, and that may be today.
    EXPECT_NE(std::find(ids.begin(), ids.end(), 201), ids.end());
    EXPECT_EQ(std::find(ids.begin(), ids.end(), 202), ids.end()) << "another site";
    EXPECT_EQ(std::find(ids.begin(), ids.end(), 203), ids.end()) << "yesterday";
    EXPECT_EQ(title(), "Payment Transactions (" + std::to_string(ids.size()) + ")");
    for (TCheckedComboBox* c : {basket->JvCheckedComboBox_AdvancedLocations, basket->JvCheckedComboBox_AdvancedPaymentMethods,
                                basket->JvCheckedComboBox_AdvancedContactTypes})
      for (int i = 0; i < c->count(); ++i) EXPECT_TRUE(c->isChecked(i)) << fromQ(c->objectName()) << " " << i;
    EXPECT_TRUE(basket->ToolButton_NewTransaction->isEnabled());
    EXPECT_TRUE(basket->SpeedButton_RegisterTransaction->isEnabled());
    EXPECT_TRUE(basket->RegisterTransactionWithoutInvoice1->isEnabled());
    EXPECT_FALSE(basket->ToolButton_PrintSummary->isEnabled()) << "no daily summary registered";
  }
  // The site lists hold the visible, enabled sites by name; the methods those not system nor
  // disabled; the contact types every one.
  std::vector<std::string> sites, methods;
  // The texts are read in the order shown, so the comparison below also proves the sorting by
  // name. That order matters elsewhere: the query lists the ids in the order of the combo box.
  for (int i = 0; i < basket->JvCheckedComboBox_AdvancedLocations->count(); ++i)
    sites.push_back(fromQ(basket->JvCheckedComboBox_AdvancedLocations->itemText(i)));
  for (int i = 0; i < basket->JvCheckedComboBox_AdvancedPaymentMethods->count(); ++i)
    methods.push_back(fromQ(basket->JvCheckedComboBox_AdvancedPaymentMethods->itemText(i)));
  EXPECT_EQ(sites, (std::vector<std::string>{"Riverside Centre", "Station Road Shop", "Thornby Warehouse"}));
  EXPECT_EQ(methods, (std::vector<std::string>{"Card", "Cash", "Cheque"}));

  // The layout: 3 pixels between the list and the totals, and between the totals and the label.
  QTest::qWait(1);
  // The positions are read only after the short wait, which lets the event loop deal with layout
  // work still queued.
  const QRect list = basket->RzListView_TransactionsList->geometry();
  const QRect sums = basket->RzListView_TransactionsTotals->geometry();
  const QRect label = basket->Label_TransactionsGrandTotal->geometry();
  // QRect's bottom() is the last row inside the rectangle, hence the extra 1: a list ending on row
  // 99 and totals starting on row 103 leave rows 100 to 102, a gap of 3.
  EXPECT_EQ(sums.top() - list.bottom() - 1, 3);
  EXPECT_EQ(label.top() - sums.bottom() - 1, 3);
}

// The query each page builds, as the builder writes it.
TEST_F(TransactionsBrowserWindow, EachPageBuildsItsQuery) {
  // Site 3 has nothing on 1 May, so this step is about the text of the query alone. The rows are
  // compared once every site is chosen.
  showDay(2024, 5, 1, 3);
  EXPECT_EQ(basket->getTransactionsQueryText(), "EXEC sp_checkout_transactionsList @startDate='2024-05-01',  @locationId=3");
  EXPECT_TRUE(basket->isTransactionsQueryValid());
  basket->ComboBox_DayLocation->setCurrentIndex(0);  // "(all)", as the operator chooses it
  EXPECT_EQ(basket->getTransactionsQueryText(), "EXEC sp_checkout_transactionsList @startDate='2024-05-01'");
  // No search button is pressed: changing the site on the By Day page builds and runs the query at
  // once.
  EXPECT_EQ(listed(), (std::vector<int>{102, 103}));

  showPage(basket->TabSheet_TransactionsAdvanced);
  basket->DateTimePicker_AdvancedStartDate->setDate(QDate(2024, 5, 1));
  basket->DateTimePicker_AdvancedEndDate->setDate(QDate(2024, 5, 2));
  // The query is built by a direct call here, because the search button would refuse an empty
  // selection. The builder still has to write the empty list, which then matches nothing, instead
  // of dropping the parameter.
  basket->JvCheckedComboBox_AdvancedContactTypes->setAllChecked(false);
  basket->buildTransactionsQuery();
  // The methods read 2,1,3 because the ids follow the combo box, sorted by name: Card is 2, Cash
  // is 1 and Cheque is 3.
  EXPECT_EQ(basket->getTransactionsQueryText(),
            "EXEC sp_checkout_transactionsList @startDate='2024-05-01',  @endDate='2024-05-02',  "
            "@locationIdsList='1,2,3',  @paymentMethodIdsList='2,1,3',  @contactTypeIdsList=''");
  basket->JvCheckedComboBox_AdvancedContactTypes->setAllChecked(true);
  // Position 1 is Station Road Shop, whose id is 2. The list of sites becomes 1,3, and transaction
  // 103 drops out of the result below.
  basket->JvCheckedComboBox_AdvancedLocations->setChecked(1, false);
  click(*basket, "Button_AdvancedSearch");
  EXPECT_EQ(basket->getTransactionsQueryText(),
            "EXEC sp_checkout_transactionsList @startDate='2024-05-01',  @endDate='2024-05-02',  "
            "@locationIdsList='1,3',  @paymentMethodIdsList='2,1,3',  @contactTypeIdsList='1,2,3'");
  EXPECT_EQ(listed(), (std::vector<int>{102, 104}));

  showPage(basket->TabSheet_TransactionsNumber);
  testsupport::typeText(*basket, "Edit_TransactionNumber", "104");
  click(*basket, "Button_FindTransactionNumber");
  EXPECT_EQ(basket->getTransactionsQueryText(), "EXEC sp_checkout_transactionsList @transactionNumber='104'");
  EXPECT_EQ(listed(), (std::vector<int>{104}));

  // An empty number runs no query: the list, the totals and the counts are empty.
  basket->Edit_TransactionNumber->clear();
  // Built and loaded directly, since the Find button does nothing when the box is empty and would
  // leave the previous result standing.
  basket->buildTransactionsQuery();
  basket->loadPaymentTransactions(false);
  EXPECT_FALSE(basket->isTransactionsQueryValid());
  // The text is still a complete call, with a number that no transaction has, but the valid flag
  // is false and the load goes by that flag.
  EXPECT_EQ(basket->getTransactionsQueryText(), "EXEC sp_checkout_transactionsList @transactionNumber=-1");
  EXPECT_EQ(listed(), std::vector<int>{});
  EXPECT_EQ(basket->getTransactionsCount(), 0);
  EXPECT_EQ(totals(), std::vector<std::string>{});
  EXPECT_EQ(title(), "Payment Transactions (0)");
  EXPECT_EQ(grandTotal(), "Total Taken: \u00A30.00");
}

// The lines and the takings: a day of paid and refunded amounts, an unknown method, a red line.
TEST_F(TransactionsBrowserWindow, TheListShowsEachTransactionAndTheTakingsPerMethod) {
  // Two rows are listed for three payments, which lets the test tell the sums per transaction
  // (down the list) from the sums per method (in the totals).
  showDay(2024, 5, 1, -1);
  EXPECT_EQ(testsupport::columnTexts(basket->RzListView_TransactionsList, 0),
            (std::vector<std::string>{"01/05/24 00:00", "01/05/24 23:59"}));
  // 10.00 in cash less 2.50 by cheque makes 7.50 on the first line.
  EXPECT_EQ(testsupport::columnTexts(basket->RzListView_TransactionsList, 1),
            (std::vector<std::string>{"\u00A37.50", "\u00A35.00"}));
  EXPECT_EQ(testsupport::columnTexts(basket->RzListView_TransactionsList, 2),
            (std::vector<std::string>{"Riverside Centre", "Station Road Shop"}));
  EXPECT_EQ(testsupport::columnTexts(basket->RzListView_TransactionsList, 4),
            (std::vector<std::string>{"Individual", "Organisation"}));
  // The order of the two methods within a line is the database's, so either is accepted. The
  // single method of the second line can be compared directly.
  const std::vector<std::string> methods = testsupport::columnTexts(basket->RzListView_TransactionsList, 3);
  ASSERT_EQ(methods.size(), 2u);
  EXPECT_TRUE(methods[0] == "Cash,Cheque" || methods[0] == "Cheque,Cash") << methods[0];
  EXPECT_EQ(methods[1], "Card");
  // Loaded order of the methods: Cash, Card, Cheque.
  EXPECT_EQ(totals(), (std::vector<std::string>{"Cash|\u00A310.00||\u00A310.00", "Card|\u00A35.00||\u00A35.00",
                                                "Cheque||-\u00A32.50|-\u00A32.50"}));
  // Both ways of adding agree: 7.50 + 5.00 by transaction, and 10.00 + 5.00 - 2.50 by method.
  EXPECT_EQ(grandTotal(), "Total Taken: \u00A312.50");
  EXPECT_EQ(title(), "Payment Transactions (2)");

  // Card paid and refunded cancel (a line, its total blank), cheque took nothing (no line), the
  // unknown method is listed but adds nothing; the grand total is the stored payments' sum.
  showDay(2024, 5, 3, -1);
  EXPECT_EQ(listed(), (std::vector<int>{105, 106, 107, 108}));
  // The amount column does show the 3.00 of transaction 108, although its method is unknown; only
  // the takings leave it out.
  EXPECT_EQ(testsupport::columnTexts(basket->RzListView_TransactionsList, 1),
            (std::vector<std::string>{"\u00A330.00", "\u00A38.00", "-\u00A38.00", "\u00A33.00"}));
  EXPECT_EQ(totals(), (std::vector<std::string>{"Cash|\u00A330.00||\u00A330.00", "Card|\u00A38.00|-\u00A38.00|"}));
  // 30.00 + 8.00 - 8.00 = 30.00. Adding up the amount column would give 33.00, because of the 3.00
  // paid by the unknown method.
  EXPECT_EQ(grandTotal(), "Total Taken: \u00A330.00");
  EXPECT_EQ(title(), "Payment Transactions (4)");
  DataSet ds;
  // The same total is worked out a second time straight from the stored payments. The condition on
  // the method leaves out the -1 payment, as the takings do.
  ASSERT_TRUE(mainDatabase().RunSelectQuery(
      ds, "select sum(PaymentAmount) from InvoicePayments p join transactions t on t.TransId=p.fkTransId "
          "where t.TransDate >= '2024-05-03' and t.TransDate < '2024-05-04' and p.fkPaymentMethodId > 0"));
  EXPECT_EQ(grandTotal(), "Total Taken: " + formatCurrency(ds.field(0).asCurrency(), true));
  ds.close();

  // Paid on another day than its invoice: red in every column; the others in the list's colour.
  const RecordListModel* model = basket->RzListView_TransactionsList->recordModel();
  // Row 0 is transaction 105, paid on 3 May against an invoice of 2 May. For an ordinary row the
  // model must return no colour at all instead of black, so that the text follows the theme.
  for (int column = 0; column < 5; ++column) {
    EXPECT_EQ(model->data(model->index(0, column), Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0)) << column;
    EXPECT_FALSE(model->data(model->index(1, column), Qt::ForegroundRole).isValid()) << column;
  }
  // A site that is not listed lists every site.
  showDay(2024, 5, 3, 4);
  // Site 4 is not in the combo box, so nothing is selected there. The four rows listed are those
  // of the whole day, the same as for -1.
  EXPECT_EQ(basket->ComboBox_DayLocation->currentIndex(), -1);
  EXPECT_EQ(listed().size(), 4u);
}

TEST_F(TransactionsBrowserWindow, GridLinesGoWithADarkTheme) {
  // Both lists are read together, so a theme change that reached only one of them would fail.
  auto lines = [this] {
    basket->grab();  // painted, as the theme's change repaints the window
    return std::pair{basket->RzListView_TransactionsList->property("gridLines").toBool(),
                     basket->RzListView_TransactionsTotals->property("gridLines").toBool()};
  };
  EXPECT_EQ(lines(), std::pair(true, true));
  // The first dark entry of the theme table is taken, whatever its name, so the test survives a
  // renamed or reordered theme.
  auto dark = std::find_if(themes::themeTable.begin(), themes::themeTable.end(), [](auto& t) { return t.dark; });
  ASSERT_NE(dark, themes::themeTable.end());
  ASSERT_TRUE(themes::applyTheme(dark->name));
  EXPECT_EQ(lines(), std::pair(false, false));
  // Going back is part of the check, because the lines have to return as well as vanish. It also
  // keeps the dark theme from staying on for tests that run later in the same process.
  ASSERT_TRUE(themes::applyTheme(""));
  EXPECT_EQ(lines(), std::pair(true, true));
}

// The Advanced page's refusals in their order, and the Number page's keys.
TEST_F(TransactionsBrowserWindow, TheAdvancedSearchAndTheNumberPage) {
  showDay(2024, 5, 1, -1);
  showPage(basket->TabSheet_TransactionsAdvanced);
  // Taken after the page change, so that only a refused search could make the list differ from it.
  const std::vector<int> before = listed();
  // All three lists are emptied together, so that the order of the refusals shows. Each round
  // expects one message and then ticks an entry in that list alone, which must bring up the next
  // message: locations, then contact types, then payment methods.
  basket->JvCheckedComboBox_AdvancedLocations->setAllChecked(false);
  basket->JvCheckedComboBox_AdvancedContactTypes->setAllChecked(false);
  basket->JvCheckedComboBox_AdvancedPaymentMethods->setAllChecked(false);
  const std::pair<TCheckedComboBox*, std::pair<const char*, const char*>> steps[] = {
      {basket->JvCheckedComboBox_AdvancedLocations, {"No Locations Selected", "Please select one or more locations"}},
      {basket->JvCheckedComboBox_AdvancedContactTypes,
       {"No Contact Types Selected", "Please select one or more contact types"}},
      {basket->JvCheckedComboBox_AdvancedPaymentMethods,
       {"No Payment Methods Selected", "Please select one or more payment methods"}},
  };
  for (const auto& [combo, message] : steps) {
    tillTest::expectEposMessage(driver, message.first, message.second);
    click(*basket, "Button_AdvancedSearch");
    EXPECT_EQ(driver.pending(), 0u);
    EXPECT_EQ(listed(), before) << "the list stays";
    // Ticked only after the refusal was checked. After the last round every list has an entry, but
    // no search is made until the dates are set below.
    combo->setChecked(0, true);
  }
  basket->DateTimePicker_AdvancedStartDate->setDate(QDate(2024, 4, 30));
  basket->DateTimePicker_AdvancedEndDate->setDate(QDate(2024, 5, 3));
  basket->JvCheckedComboBox_AdvancedLocations->setAllChecked(true);
  basket->JvCheckedComboBox_AdvancedContactTypes->setAllChecked(true);
  basket->JvCheckedComboBox_AdvancedPaymentMethods->setAllChecked(true);
  click(*basket, "Button_AdvancedSearch");
  EXPECT_EQ(listed(), (std::vector<int>{101, 102, 103, 104, 105, 106, 107}));  // 108's method is none of them

  // The Number page empties the list until a number is searched; only number keys type.
  showPage(basket->TabSheet_TransactionsNumber);
  EXPECT_EQ(listed(), std::vector<int>{});
  EXPECT_EQ(title(), "Payment Transactions (0)");
  QLineEdit* edit = basket->Edit_TransactionNumber;
  // The letters are typed among the digits and must be dropped one by one, leaving 105 and not
  // cutting the text off at the first letter.
  QTest::keyClicks(edit, "1a0x5");
  EXPECT_EQ(fromQ(edit->text()), "105");
  // Typing alone does not search; the list stays empty until Return is pressed.
  EXPECT_EQ(listed(), std::vector<int>{});
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(listed(), std::vector<int>{105});
  // "Find Transaction" with nothing typed changes nothing.
  edit->clear();
  // The button checks for an empty box before it builds anything, so both the rows and the query
  // text of the search for 105 remain.
  click(*basket, "Button_FindTransactionNumber");
  EXPECT_EQ(listed(), std::vector<int>{105});
  EXPECT_EQ(basket->getTransactionsQueryText(), "EXEC sp_checkout_transactionsList @transactionNumber='105'");
  // A typed text that is no whole number finds nothing and raises nothing.
  testsupport::typeText(*basket, "Edit_TransactionNumber", "1.5");
  click(*basket, "Button_FindTransactionNumber");
  EXPECT_EQ(listed(), std::vector<int>{});
  // Holds for the whole test: the three refusals above were the till's own messages, handled by
  // the driver, and not message boxes.
  EXPECT_TRUE(boxes.empty());
}

// A payment without a sale: on the basket's address, or on one chosen first (none when the
// choice is cancelled); a saved one reloads the list, keeping its selection.
TEST_F(TransactionsBrowserWindow, ANewTransactionOpensOnTheBasketsAddressOrOnAChosenOne) {
  // The payments below are saved without an invoice and without a description, so the option that
  // demands one is switched off first.
  remoteOptions.RequireDescriptionForTransactionsWithNoInvoices = false;
  basket->Frame_AddressPicker1->setAddressId(5);
  // The editor knows the contact, whereas the basket holds an address, so the expected contact is
  // looked up through the address.
  const int contactOf5 = count("select fkContactId from addresses where AddressId=5");
  driver.expect("TForm_TransactionEdit", [contactOf5](QDialog& d) {
    EXPECT_EQ(static_cast<TForm_TransactionEdit&>(d).getContactId(), contactOf5);
    EXPECT_EQ(d.parentWidget()->objectName(), "Frame_Basket1");
    click(d, "SpeedButton_Cancel");
  });
  click(*basket, "ToolButton_NewTransaction");
  EXPECT_EQ(driver.pending(), 0u);

  // Without an address the picker comes first, the tool disabled meanwhile; cancelled, the
  // editor opens on no address. Saved: today's list shows the new one, the selection kept.
  basket->Frame_AddressPicker1->setAddressId(remoteOptions.NoAddressId);
  const int transactions = count("select count(*) from transactions");
  // The list is loaded again so that its row count is current before three new rows are counted
  // against it.
  basket->loadPaymentTransactions(false);
  const int shown = basket->RzListView_TransactionsList->rowCount();
  // Whether today has any transactions depends on the demo data, so a row is selected only when
  // there is one. The check on the selection further down allows for both cases.
  if (shown > 0) selectRow(0);
  // The tool button, the basket's button and the menu entry must all lead the same way, so each
  // goes through the full sequence and saves one transaction.
  for (const char* control : {"ToolButton_NewTransaction", "SpeedButton_RegisterTransaction", "menu"}) {
    SCOPED_TRACE(control);
    // Two dialogs follow from one click, first the picker and then the editor. Rejecting the
    // picker must not stop the editor from opening.
    driver.expect("TForm_AddressPicker", [this](QDialog& d) {
      EXPECT_EQ(fromQ(d.windowTitle()), "Search for Select Address/Contact for Transaction");
      EXPECT_FALSE(basket->ToolButton_NewTransaction->isEnabled());
      d.reject();
    });
    driver.expect("TForm_TransactionEdit", [](QDialog& d) {
      auto& w = static_cast<TForm_TransactionEdit&>(d);
      EXPECT_EQ(fromQ(w.Label_Contact->text()), " No contact has been specified for this transaction");
      // Setting a cell's text from code sends no key events, so the cell is made current and the
      // grid's key handler is called by hand, as if the amount had been typed.
      w.StringGrid_Payments->item(2, 1)->setText("2.25");
      w.StringGrid_Payments->setCurrentCell(2, 1);
      w.StringGrid_PaymentsKeyUp();
      click(d, "SpeedButton_Save");
      EXPECT_TRUE(w.wasSaved());
    });
    // Compared as strings, because comparing the two char pointers would not compare their text.
    // The menu entry is an action and is triggered directly instead of being clicked by name.
    if (std::string(control) == "menu")
      basket->RegisterTransactionWithoutInvoice1->trigger();
    else
      click(*basket, control);
    EXPECT_EQ(driver.pending(), 0u);
    EXPECT_TRUE(basket->ToolButton_NewTransaction->isEnabled());
  }
  // One transaction for each of the three ways; the payment cancelled at the start must not have
  // left a row.
  EXPECT_EQ(count("select count(*) from transactions"), transactions + 3);
  EXPECT_EQ(basket->RzListView_TransactionsList->rowCount(), shown + 3);
  EXPECT_EQ(basket->RzListView_TransactionsList->currentRow(), shown > 0 ? 0 : -1);
  // The newest transaction is found by the highest number. It must also be the last line of the
  // list, which runs by time.
  const int newest = count("select TransId from transactions where TransNumber=(select max(TransNumber) from transactions)");
  EXPECT_EQ(basket->getTransactionIdAt(basket->RzListView_TransactionsList->rowCount() - 1), newest);
  // Cancelling the picker stores the "no address" id and not the address 5 used in the first part.
  EXPECT_EQ(count("select fkAddressId from transactions where TransId=" + std::to_string(newest)),
            remoteOptions.NoAddressId);
  EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.last().text);
}

// Edit, by the tool and by a double click: a saved edit reloads keeping the selection.
TEST_F(TransactionsBrowserWindow, EditAndPrintTheReceiptOfTheSelectedTransaction) {
  showDay(2024, 5, 3, -1);
  click(*basket, "ToolButton_EditTransaction");  // no selection: nothing
  EXPECT_TRUE(driver.shown().empty());
  // The rows are 105, 106, 107 and 108, so row 2 is transaction 107. Its id and its number are the
  // same, which is why the window title can show 107.
  selectRow(2);
  EXPECT_EQ(basket->getSelectedTransactionId(), 107);
  driver.expect("TForm_TransactionEdit", [](QDialog& d) {
    EXPECT_EQ(fromQ(d.windowTitle()), "Editing Payment Transaction 107");
    click(d, "SpeedButton_Cancel");
  });
  click(*basket, "ToolButton_EditTransaction");
  driver.expect("TForm_TransactionEdit", [](QDialog& d) {
    EXPECT_EQ(fromQ(d.windowTitle()), "Editing Payment Transaction 107");
    click(d, "SpeedButton_Cancel");
  });
  // The double click's handler is called directly and must open the same transaction as the tool
  // did.
  basket->RzListView_TransactionsDblClick();
  EXPECT_EQ(driver.pending(), 0u);
  // The editor was cancelled both times, so the selection has to be where it was.
  EXPECT_EQ(basket->RzListView_TransactionsList->currentRow(), 2);

  // The receipt: refused without a selection, printed for the selected one.
  QTemporaryDir pdfs;
  // The test printer writes PDF files into a temporary folder, where a printed receipt can be
  // counted as a file. The folder is removed when the object goes out of scope.
  printerchoice::setTestPrinters({"Receipts"}, fromQ(pdfs.path()));
  localOptions.EPOS.receiptPrinterName = "Receipts";
  click(*basket, "ToolButton_PrintReceipt");
  EXPECT_EQ(QDir(pdfs.path()).entryList({"*.pdf"}).size(), 1);
  // Row -1 clears the selection, which the refusal below needs.
  basket->RzListView_TransactionsList->setCurrentRow(-1);
  tillTest::expectEposMessage(driver, "No Transaction Selected", "Cannot print receipt because no transaction is selected");
  click(*basket, "ToolButton_PrintReceipt");
  EXPECT_EQ(driver.pending(), 0u);
  // Still one file, the one from before, so the refused receipt printed nothing.
  EXPECT_EQ(QDir(pdfs.path()).entryList({"*.pdf"}).size(), 1);
}

TEST_F(TransactionsBrowserWindow, DeleteAsksTheRightAndAConfirmation) {
  showDay(2024, 5, 3, -1);
  click(*basket, "ToolButton_DeleteTransaction");  // no selection: nothing
  EXPECT_TRUE(boxes.empty());
  selectRow(1);
  // The test stops if another row is selected, because everything below deletes and counts by the
  // id 106.
  ASSERT_EQ(basket->getSelectedTransactionId(), 106);

  currentOperator.setRight(OperatorRight::AllowDeleteInvoices, false);
  // With the right taken away, the operator form comes up first. Cancelling it leads to the
  // "Access Denied" message, so the two are expected in that order.
  driver.expect("TForm_OperatorDenied", [](QDialog& d) { click(d, "SpeedButton_Cancel"); });
  tillTest::expectEposMessage(driver, "Access Denied",
                              "Access denied to current operator, please contact your network administrator or "
                              "supervisor.\n\nRequired Permission: Allow Delete Invoices and Transactions");
  click(*basket, "ToolButton_DeleteTransaction");
  EXPECT_EQ(driver.pending(), 0u);
  // No question was asked, which shows that the right is checked before the confirmation.
  EXPECT_TRUE(boxes.empty());
  currentOperator.setRight(OperatorRight::AllowDeleteInvoices, true);

  // The answer is set before the click, since the box is shown and answered while the click is
  // still running.
  boxes.answerNext(MsgNo);
  click(*basket, "ToolButton_DeleteTransaction");
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Confirm");
  EXPECT_EQ(boxes.last().text,
            "Deleting this transaction will affect the payment status of associated invoices.  Are you sure that you "
            "want to delete this transaction?");
  EXPECT_EQ(boxes.last().icon, MsgIcon::None);
  EXPECT_EQ(boxes.last().buttons, unsigned(MsgYes | MsgNo));
  EXPECT_EQ(count("select count(*) from transactions where TransId=106"), 1);

  // Deleted: the line below moves up into the selected place.
  boxes.answerNext(MsgYes);
  click(*basket, "ToolButton_DeleteTransaction");
  EXPECT_EQ(count("select count(*) from transactions where TransId=106"), 0);
  // The payments go with their transaction, so that none is left pointing to an id that no longer
  // exists.
  EXPECT_EQ(count("select count(*) from InvoicePayments where fkTransId=106"), 0);
  EXPECT_EQ(listed(), (std::vector<int>{105, 107, 108}));
  // The selection is kept by position and not by transaction: row 1 held 106 and now holds 107,
  // which the next delete below will act on.
  EXPECT_EQ(basket->RzListView_TransactionsList->currentRow(), 1);
  EXPECT_EQ(basket->getSelectedTransactionId(), 107);
  // With 106 gone its 8.00 no longer counts as taken, so the card line has a blank "in" and only
  // the -8.00 of transaction 107.
  EXPECT_EQ(totals(), (std::vector<std::string>{"Cash|\u00A330.00||\u00A330.00", "Card||-\u00A38.00|-\u00A38.00"}));

  // The database refuses: the message, and the list as it was.
  db.refuseStatements("InvoicePayments", "DELETE");
  boxes.answerNext(MsgYes);
  tillTest::expectEposMessage(driver, "Error Deleting Transaction", "The transaction could not be deleted");
  click(*basket, "ToolButton_DeleteTransaction");
  EXPECT_EQ(driver.pending(), 0u);
  // Only the delete on the payments table was refused, yet the transaction itself is still there:
  // either both go or neither does.
  EXPECT_EQ(count("select count(*) from transactions where TransId=107"), 1);
  EXPECT_EQ(listed(), (std::vector<int>{105, 107, 108}));
  EXPECT_EQ(basket->getSelectedTransactionId(), 107);
}

TEST_F(TransactionsBrowserWindow, ExportWritesTheTransactionsListOnly) {
  localOptions.openCSV = false;
  showDay(2024, 5, 1, -1);
  // The files go into a temporary folder that is deleted with the object, so each run starts
  // without a file of that name.
  QTemporaryDir dir;
  const QString path = dir.filePath("transactions.csv");

  // The right is checked before the save dialog opens. No such dialog is expected here, only the
  // operator form and the message.
  currentOperator.setRight(OperatorRight::AllowExportData, false);
  driver.expect("TForm_OperatorDenied", [](QDialog& d) { click(d, "SpeedButton_Cancel"); });
  tillTest::expectEposMessage(driver, "Access Denied",
                              "Access denied to current operator, please contact your network administrator or "
                              "supervisor.\n\nRequired Permission: Allow Export Data");
  click(*basket, "ToolButton_ExportCSV");
  EXPECT_EQ(driver.pending(), 0u);
  currentOperator.setRight(OperatorRight::AllowExportData, true);

  // Cancelling the dialog must end the export quietly, with no file left at the path.
  driver.expect("SaveDialog_ExportCSV", [](QDialog& d) { d.reject(); });
  click(*basket, "ToolButton_ExportCSV");
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_FALSE(QFile::exists(path));

  // The name is captured by value, because the handler runs later, when the click opens the dialog
  // and this call has long returned.
  auto choose = [this](const QString& name) {
    driver.expect("SaveDialog_ExportCSV", [name](QDialog& d) {
      auto& save = static_cast<QFileDialog&>(d);
      EXPECT_EQ(fromQ(save.windowTitle()), "Export List to CSV");
      EXPECT_EQ(fromQ(save.defaultSuffix()), "csv");
      EXPECT_EQ(fromQ(save.nameFilters().join(";;")), "CSV Files (*.csv);;All Files (*.*)");
      EXPECT_TRUE(save.testOption(QFileDialog::DontConfirmOverwrite));
      // "fileNameEdit" is the name of the text box inside Qt's own file dialog. A native dialog
      // has no such child, and the assertion then stops the handler before the pointer is used.
      auto* edit = d.findChild<QLineEdit*>("fileNameEdit");
      ASSERT_NE(edit, nullptr);
      edit->setText(name);
      d.accept();
    });
  };
  choose(path);
  click(*basket, "ToolButton_ExportCSV");
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_TRUE(boxes.empty());
  QFile written(path);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  const std::string csv = written.readAll().toStdString();
  // Taken from the list itself, since the order of the two methods in the first line is not fixed
  // and the file has to match what is shown.
  const std::string methods = fromQ(basket->RzListView_TransactionsList->text(0, 3));
  // The whole file is compared: a heading line, then one line per transaction, every field in
  // quotes and every line ended by CR LF. Anything from the totals list would make it longer and
  // fail here.
  EXPECT_EQ(csv, "\"Time\",\"Amount\",\"Location\",\"Methods\",\"Contact Type\"\r\n"
                 "\"01/05/24 00:00\",\"\u00A37.50\",\"Riverside Centre\",\"" + methods + "\",\"Individual\"\r\n"
                 "\"01/05/24 23:59\",\"\u00A35.00\",\"Station Road Shop\",\"Card\",\"Organisation\"\r\n");

  // A folder that does not exist: the file's own error text.
  const QString missing = dir.filePath("missing/transactions.csv");
  choose(missing);
  // The successful export raised no box, so the single box counted next belongs to this attempt.
  click(*basket, "ToolButton_ExportCSV");
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "");
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  EXPECT_EQ(boxes.last().text,
            "Unable to create " + fromQ(missing) + "\n\nThe file may be in use by another application.");
}

// "Print Summary" waits for the daily summary; it gets the By Day site (this workstation's for
// every site) and day whatever page is in front.
TEST_F(TransactionsBrowserWindow, PrintSummaryHandsOnTheDayAndSite) {
  EXPECT_FALSE(basket->ToolButton_PrintSummary->isEnabled());
  std::vector<std::pair<int, std::string>> calls;
  // The opener holds references to this test's own variables, so it must not outlive them. It is
  // cleared at the end of the test, and TearDown puts the program's opener back in any case.
  TFrame_Basket::setDailySummaryOpener([&calls, this](QWidget* owner, int locationId, DateTime day) {
    EXPECT_EQ(owner, basket);
    calls.emplace_back(locationId, dateToIsoText(day));
  });
  // Registering the opener enables the button at once, with no reload of the panel.
  ASSERT_TRUE(basket->ToolButton_PrintSummary->isEnabled());
  showDay(2024, 5, 1, 3);
  // The Advanced page is brought to the front with dates of its own, to show that the summary
  // still takes the day and site from the By Day page.
  showPage(basket->TabSheet_TransactionsAdvanced);
  click(*basket, "ToolButton_PrintSummary");
  showPage(basket->TabSheet_TransactionsByDay);
  basket->ComboBox_DayLocation->setCurrentIndex(0);
  click(*basket, "ToolButton_PrintSummary");
  // The first call carries the chosen site 3. The second was made with "(all)" selected, for which
  // this workstation's site 2 is handed on, with the same day.
  EXPECT_EQ(calls, (std::vector<std::pair<int, std::string>>{{3, "2024-05-01"}, {2, "2024-05-01"}}));
  TFrame_Basket::setDailySummaryOpener({});
  EXPECT_FALSE(basket->ToolButton_PrintSummary->isEnabled());
}

// A daily summary's barcode, scanned on the Scan Barcode page, brings that day back.
TEST_F(TransactionsBrowserWindow, ADailySummaryBarcodeShowsItsDayAtItsSite) {
  // Starting from the Number page, with another main tab in front, means that the scan has to
  // change both before the day can be seen.
  showPage(basket->TabSheet_TransactionsNumber);
  form->JvPageControl_Main->setCurrentWidget(form->TabSheet_ScanBarcode);
  // The digits are the date followed by the site: 20240501 is 1 May 2024 and the final 2 is
  // Station Road Shop.
  scan("DS-202405012");
  EXPECT_EQ(form->JvPageControl_Main->currentWidget(), form->TabSheet_Checkout);
  EXPECT_EQ(basket->RzPageControl_TransactionsFilters->currentWidget(), basket->TabSheet_TransactionsByDay);
  EXPECT_EQ(basket->MonthCalendar_DayDate->selectedDate(), QDate(2024, 5, 1));
  EXPECT_EQ(fromQ(basket->ComboBox_DayLocation->currentText()), "Station Road Shop");
  // 102 is on the same day but at site 1, so finding 103 alone shows that the site was read from
  // the code as well as the day.
  EXPECT_EQ(listed(), std::vector<int>{103});
  EXPECT_EQ(form->StatusBar1->panelText(3), "Opening transactions from 01/05/2024...");
}

// A sale completed through "Register Sale" is in the list afterwards, the selection kept.
TEST_F(TransactionsBrowserWindow, ASaleAtTheTillAppearsInTheList) {
  // These options live in the database and are held in memory by the program, so the change takes
  // effect only after loadServerOptions has read them again.
  mainDatabase().RunExecQuery("update options set ShowLogoutAfterSale=0");
  mainDatabase().RunExecQuery("update weights set PATEmptyWarning=0");
  loadServerOptions();
  localOptions.EPOS.printInvoicesByDefault = false;
  localOptions.EPOS.printSoldLabelsByDefault = false;
  click(*basket, "ToolButton_ResetTransactionsList");
  // The count before the sale is taken after the reset, with today and this site in the filter,
  // since the list has to be showing the day on which the sale will fall.
  const int before = basket->RzListView_TransactionsList->rowCount();
  if (before > 0) selectRow(0);
  driver.expect("TForm_EnterItemNumber", [](QDialog& d) {
    static_cast<TForm_EnterItemNumber&>(d).EPOS_Frame_NumberEdit1->Edit_Value->setText("1006");
    click(d, "SpeedButton_OK");
  });
  click(*basket, "SpeedButton_AddItemNumber");
  // Registering the sale brings up the invoice form, then the payment form, then the closing
  // message. All three are registered before the click, because it does not return until the last
  // one is closed.
  driver.expect("TForm_EditInvoice", [](QDialog& d) { click(d, "Button_DontDeliver"); });
  driver.expect("TForm_TransactionEdit", [](QDialog& d) {
    auto& w = static_cast<TForm_TransactionEdit&>(d);
    // The grid's double-click handler is called directly here, in place of typing an amount as the
    // payment test above does.
    w.StringGrid_PaymentsDblClick(2, 1);
    click(d, "SpeedButton_Save");
  });
  tillTest::expectEposMessage(driver, "", "Sale completed successfully");
  click(*basket, "SpeedButton_RegisterSale");
  EXPECT_EQ(driver.pending(), 0u);
  const int sale = count("select TransId from transactions where TransNumber=(select max(TransNumber) from transactions)");
  ASSERT_EQ(basket->RzListView_TransactionsList->rowCount(), before + 1);
  // Rows count from 0, so the index "before" is the line just added, at the end of the list, as
  // the latest in time.
  EXPECT_EQ(basket->getTransactionIdAt(before), sale);
  EXPECT_EQ(basket->RzListView_TransactionsList->currentRow(), before > 0 ? 0 : -1);
  EXPECT_EQ(title(), "Payment Transactions (" + std::to_string(before + 1) + ")");
}

}  // namespace
