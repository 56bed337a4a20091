// The invoices browser's list on its own: what a load lists and totals, its checks of the stored
// balances and payments, the payment-method totals and the pie, the columns, the selection
// across a refresh, and the tool bar's rule.
#include <gtest/gtest.h>

#include <QAction>
#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QListWidget>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <string>
#include <vector>

#include "browserfixture.h"
#include "platform/messagebox.h"
#include "support/modaldriver.h"
#include "support/tracecounter.h"
#include "ui/checkedcombobox.h"
#include "ui/fieldchooser.h"
#include "ui/topbar.h"
#include "values/currencytext.h"

namespace {

using browsertest::BrowserFrame;
using browsertest::dayText;
using browsertest::PlantedInvoice;

// Days the tests plant their own invoices on. ASearchWithoutResult needs June 3rd to hold nothing
// until a test plants something there, and TotalsMoneyCannotHoldStopTheLoadWithoutWrapping uses
// June 4th the same way.
const QDate kJune3(2030, 6, 3);
const QDate kJune4(2030, 6, 4);

// Adds readers that turn what the frame shows into plain strings, so an expectation compares
// displayed text in one go and a failure prints both sides.
class InvoicesList : public BrowserFrame {
 protected:
  std::string caption() const { return fromQ(frame->Frame_TopBar_Invoices->Label_Caption->text()); }
  // The order is part of the contract, as tests read single entries by position: 4 is the invoiced
  // total, 5 the paid and 6 the outstanding one. A label put in between would shift them.
  std::vector<std::string> totals() const {
    std::vector<std::string> out;
    for (QLabel* l : {frame->Label_InvoicedSubtotal, frame->Label_InvoicedTaxTotal, frame->Label_DiscountNetTotal,
                      frame->Label_DiscountGrossTotal, frame->Label_TotalInvoiced, frame->Label_TotalPaid,
                      frame->Label_TotalOutstanding})
      out.push_back(fromQ(l->text()));
    return out;
  }
  // The row of the invoice with that number, in the list's present order.
  int rowOf(int number) const {
    // A row's place on screen and its record's place in getInvoiceRows() part ways once the list
    // is sorted. payload() gives the record's index for a row, so the lookup has to go through it.
    for (int r = 0; r < frame->RzListView_Invoices->rowCount(); ++r)
      if (frame->getInvoiceRows()[static_cast<size_t>(frame->RzListView_Invoices->payload(r))].invoiceNumber == number)
        return r;
    // Callers use the result as a row without testing it, so ask for invoices that the load lists.
    return -1;
  }
  // The model gives no foreground value for a row without a colour of its own. That becomes an
  // invalid QColor, so a normal row is recognised by isValid() being false and not by comparing it
  // with black.
  QColor rowColour(int row) const {
    const QVariant v = frame->RzListView_Invoices->recordModel()->data(
        frame->RzListView_Invoices->recordModel()->index(row, 0), Qt::ForegroundRole);
    return v.isValid() ? v.value<QBrush>().color() : QColor();
  }
  // Null unless the chart holds exactly one series, so a load that added a second one beside the
  // first would show up here. slices() and legend() need that one series to be there.
  QPieSeries* pie() const {
    const QList<QAbstractSeries*> series = frame->Chart_PaymentMethodsPie->chart()->series();
    return series.size() == 1 ? static_cast<QPieSeries*>(series.front()) : nullptr;
  }
  // In the order the series holds them, so the sorting is tested along with the values. A value of
  // 15.0 reads as "15", without pence.
  std::vector<std::string> slices() const {
    std::vector<std::string> out;
    for (QPieSlice* s : pie()->slices())
      out.push_back(fromQ(s->label()) + " " + QString::number(s->value()).toStdString());
    return out;
  }
  // Read from the markers because their text differs from the slices' own labels: the slice says
  // "Card" where its marker says "Card 55.6%".
  std::vector<std::string> legend() const {
    std::vector<std::string> out;
    for (QLegendMarker* m : frame->Chart_PaymentMethodsPie->chart()->legend()->markers(pie()))
      out.push_back(fromQ(m->label()));
    return out;
  }

  // June 3rd: two invoices to one address, paid by cash and in part by card.
  void plantJune3() {
    // plant() returns the stored invoice's id, which pay() needs; the 9201 is just the number
    // shown to users.
    const int a = plant(PlantedInvoice(9201, dayText(kJune3, "09:15:00"))
                            .subTotal("10")
                            .taxTotal("2")
                            .discountNet("1")
                            .discountGross("1.2")
                            .total("12"));
    // Method 1 is listed as Cash and method 2 as Card.
    pay(a, 1, "12");
    const int b = plant(PlantedInvoice(9202, dayText(kJune3, "11:40:00"))
                            .subTotal("20.83")
                            .taxTotal("4.17")
                            .total("25")
                            .outstanding("10"));
    // 15 is the total of 25 less the stored 10 outstanding. The payments have to agree with the
    // stored balance like this, or the load raises its mismatch box and the tests that expect no
    // box fail.
    pay(b, 2, "15");
  }
};

TEST_F(InvoicesList, ASearchWithoutResult) {
  EXPECT_EQ(caption(), "Invoices - 3 invoices found") << "the demo's takings of the day, at set-up";
  // Created after set-up has loaded the list once, so the count below covers this one search.
  testsupport::TraceCounter trace;
  searchDay(kJune3);
  EXPECT_TRUE(listed().empty());
  EXPECT_EQ(caption(), "Invoices - No invoices found");
  // An empty result resets the seven labels to a zero amount; the figures of the takings loaded at
  // set-up must not stay behind.
  EXPECT_EQ(totals(), std::vector<std::string>(7, "£0.00"));
  EXPECT_EQ(fromQ(frame->Label_UniqueAddresses->text()), "0 unique addresses");
  EXPECT_TRUE(frame->Label_UniqueAddresses->isVisibleTo(frame.get()));
  EXPECT_FALSE(frame->Panel_PaymentsOutstandingInfo->isVisibleTo(frame.get()));
  // The payments are still asked for, once, when the search lists no invoice.
  EXPECT_EQ(trace.count("EXEC sp_InvoicePayments_selectPaymentsForInvoiceIds @invoiceIds=''"), 1);
  EXPECT_TRUE(methodTotals().empty());
  EXPECT_FALSE(frame->Chart_PaymentMethodsPie->isVisibleTo(frame.get()));
  EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.last().caption);
}

TEST_F(InvoicesList, TotalsOfTheListedInvoicesToThePenny) {
  plantJune3();
  searchDay(kJune3);
  EXPECT_EQ(listed(), (std::vector<int>{9201, 9202}));
  EXPECT_EQ(caption(), "Invoices - 2 invoices found");
  // The subtotals are 10 + 20.83 = 30.83, the taxes 2 + 4.17 = 6.17, and the totals 12 + 25 = 37.
  // Paid is 12 + 15 = 27, which leaves the 10 of invoice 9202. The discounts come from 9201 alone.
  EXPECT_EQ(totals(), (std::vector<std::string>{"£30.83", "£6.17", "£1.00", "£1.20", "£37.00", "£27.00", "£10.00"}));
  EXPECT_EQ(fromQ(frame->Label_UniqueAddresses->text()), "1 unique address");
  // Both invoices go to address 2, which counts once.
  EXPECT_EQ(frame->getUniqueAddressIds(), std::vector<int>{2});
  EXPECT_TRUE(frame->Panel_PaymentsOutstandingInfo->isVisibleTo(frame.get()));
  EXPECT_EQ(methodTotals(), (std::vector<std::string>{"Cash £12.00", "Card £15.00"}));
  EXPECT_EQ(frame->getInvoiceIds().count(), 2);
  EXPECT_EQ(frame->getInvoiceNumbers()[1], 9202);

  // The row texts and records.
  const int r = rowOf(9202);
  EXPECT_EQ(cell(r, "Number"), "9202");
  // The planted time is 11:40:00; the list shows the day first and drops the seconds.
  EXPECT_EQ(cell(r, "Date and Time"), "03/06/2030 11:40");
  EXPECT_EQ(cell(r, "Name"), "Mrs Ann Hollis");
  EXPECT_EQ(cell(r, "Address"), "3 Mill Lane, Millbrook, Kestlebury");
  EXPECT_EQ(cell(r, "Post Code"), "QX1 1AA");
  EXPECT_EQ(cell(r, "Status"), "Open");
  EXPECT_EQ(cell(r, "Contact Type"), "Individual");
  EXPECT_EQ(cell(r, "Subtotal"), "£20.83");
  EXPECT_EQ(cell(r, "Invoice Total"), "£25.00");
  EXPECT_EQ(cell(r, "Paid Total"), "£15.00");
  EXPECT_EQ(cell(r, "Unpaid Total"), "£10.00");
  EXPECT_EQ(cell(r, "Payment Methods"), "Card");
  EXPECT_EQ(cell(r, "Site"), "Riverside Centre");
  // Held by reference and used again after the sort below, which works because sorting moves the
  // lines and leaves the records where they are. A new load must not come before its last use.
  const invoicesListViewEntryData_t& row =
      frame->getInvoiceRows()[static_cast<size_t>(frame->RzListView_Invoices->payload(r))];
  EXPECT_EQ(cell(r, "Invoice Ident"), std::to_string(row.invoiceId));
  EXPECT_EQ(row.dateText, "03/06/2030 11:40");
  EXPECT_EQ(row.postCodeText, "QX1 1AA");
  EXPECT_EQ(row.invoiceTotalText, "£25.00");
  EXPECT_EQ(row.textColour, QColor(Qt::red)) << "not paid in full";
  EXPECT_EQ(rowColour(r), QColor(Qt::red));
  EXPECT_FALSE(rowColour(rowOf(9201)).isValid()) << "the list's own colour";

  // The sums agree with the stored rows.
  const std::pair<const char*, size_t> storedColumns[] = {
      {"SubTotal", 0}, {"TaxTotal", 1}, {"DiscountNetTotal", 2}, {"InvoiceTotal", 4}, {"OutstandingBalance", 6}};
  // Each pair names a stored column and its place in totals(). Places 3 and 5, the gross discount
  // and the paid total, are not compared here.
  for (const auto& [column, at] : storedColumns) {
    DataSet ds;
    // An assertion that ends the test, because the next line reads the first field of the result.
    ASSERT_TRUE(DataModule_SQLServer->RunSelectQuery(
        ds, std::string("select sum(") + column + ") from invoices where InvoiceNumber in (9201, 9202)"));
    // Both sides go through the same currency text, so a difference of one penny fails. For
    // InvoiceTotal the database sums 12 and 25, which must read like the label, "£37.00".
    EXPECT_EQ(totals()[at], formatCurrency(ds.field(0).asCurrency(), true)) << column;
  }
  EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.last().caption);

  // Sorting by a heading reorders the lines; the records and ids follow them.
  emit frame->RzListView_Invoices->header()->sectionClicked(column("Invoice Total"));
  // The second click on the same heading turns the order round. Ascending by total is already the
  // loaded order, £12.00 before £25.00, so the descending one is what shows that the lines moved.
  emit frame->RzListView_Invoices->header()->sectionClicked(column("Invoice Total"));
  EXPECT_EQ(listed(), (std::vector<int>{9202, 9201}));
  EXPECT_EQ(frame->getInvoiceIdOfRow(0), row.invoiceId);
  // A row that does not exist gives -1, the same answer as no selection gives below.
  EXPECT_EQ(frame->getInvoiceIdOfRow(-1), -1);
  EXPECT_EQ(frame->getSelectedInvoiceId(), -1);
  EXPECT_TRUE(frame->getSelectedInvoiceIds().empty());
  frame->RzListView_Invoices->setRowSelected(1, true);
  frame->RzListView_Invoices->setRowSelected(0, true);
  // Row 1 was selected before row 0, yet the ids come back in the list's order. getInvoiceIds()
  // still has 9201 first, so it keeps the order of the load and ignores the sort.
  EXPECT_EQ(frame->getSelectedInvoiceIds(), (std::vector<int>{row.invoiceId, frame->getInvoiceIds()[0]}));
}

TEST_F(InvoicesList, OverPaidAndInvalidInvoices) {
  // The stored balance and the payment agree, as 30 less -5 is 35. The invoice is therefore
  // over-paid but consistent, and it must raise no box of its own.
  const int over = plant(PlantedInvoice(9203, dayText(kJune4, "10:00:00"))
                             .invoiceAddressId(4)
                             .customerAddressId(4)
                             .subTotal("25")
                             .taxTotal("5")
                             .total("30")
                             .outstanding("-5"));
  pay(over, 1, "35");
  // Stored with no balance at all, which is what the load reports as invalid. The other amounts
  // are sound, so the box can be traced to the missing balance.
  const int invalid = plant(
      PlantedInvoice(9204, dayText(kJune4, "12:00:00")).subTotal("8").taxTotal("0").total("8").outstanding("NULL"));
  pay(invalid, 2, "8");

  // The search controls stay disabled while the load's boxes are up.
  std::vector<bool> enabledDuringBox;
  // Setting a presenter returns the one before it. That one is called from inside the new one, so
  // the boxes are still recorded and answered as usual. The lambda refers to a variable this same
  // statement initialises, which works because no box comes up before the search.
  const MessageBoxPresenter recorder = setMessageBoxPresenter([&](const MessageBoxRequest& r) {
    // Overwritten at each box, so the last one counts; one box is expected here.
    enabledDuringBox = {frame->MonthCalendar_InvoiceDate->isEnabled(), frame->Button_Advanced_Search->isEnabled(),
                        frame->Button_FindInvoiceNumber->isEnabled(),
                        frame->JvCheckedComboBox_PaymentMethods->isEnabled()};
    return recorder ? recorder(r) : MsgOk;
  });
  searchDay(kJune4);
  // Put back before the test ends, as the lambda refers to local variables.
  setMessageBoxPresenter(recorder);
  // Had no box come up, the vector would be empty and this would fail too.
  EXPECT_EQ(enabledDuringBox, std::vector<bool>(4, false));
  EXPECT_TRUE(frame->MonthCalendar_InvoiceDate->isEnabled() && frame->Button_Advanced_Search->isEnabled() &&
              frame->Button_FindInvoiceNumber->isEnabled() && frame->JvCheckedComboBox_PaymentMethods->isEnabled());

  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Invalid Invoice");
  EXPECT_EQ(boxes.last().text,
            "Invoice 9204 is invalid.  Re-open and save the invoice to correct this.  This problem can be caused by "
            "network interruption when saving an invoice.  If the problem persists contact Ardmere IT support.");
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  EXPECT_EQ(listed(), (std::vector<int>{9203, 9204})) << "the load goes on";

  // Over-paid: red, and paid £5.00 above its total.
  const int r = rowOf(9203);
  EXPECT_EQ(rowColour(r), QColor(Qt::red));
  EXPECT_EQ(cell(r, "Invoice Total"), "£30.00");
  EXPECT_EQ(cell(r, "Paid Total"), "£35.00");
  EXPECT_EQ(cell(r, "Unpaid Total"), "-£5.00");
  // Without a stored balance: the normal colour, and paid in full.
  const int i = rowOf(9204);
  EXPECT_FALSE(rowColour(i).isValid());
  EXPECT_EQ(cell(i, "Paid Total"), "£8.00");
  // 35 + 8. The missing balance counts as nothing owed, so the whole 8 of invoice 9204 is taken as
  // paid.
  EXPECT_EQ(totals()[5], "£43.00");
  // The over-payment of 9203 alone. It is not cut off at zero, so the totals still agree: 38
  // invoiced less 43 paid is -5.
  EXPECT_EQ(totals()[6], "-£5.00");
  // Invoice 9203 is planted with address 4, while 9204 keeps the default one.
  EXPECT_EQ(fromQ(frame->Label_UniqueAddresses->text()), "2 unique addresses");
}

TEST_F(InvoicesList, APaymentOfAMethodTheSummaryLacksIsAMismatch) {
  // Paid in full as stored: £9 of cash and £3 by a method that is not among the payment methods.
  const int id = plant(PlantedInvoice(9201, dayText(kJune3)).total("12"));
  pay(id, 1, "9");
  // The summary has no line for method -1, so its lines add up to 9 while the stored balance says
  // 12 is paid. That gap of 3 is what the load reports.
  pay(id, -1, "3");
  searchDay(kJune3);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Payments total mismatch");
  EXPECT_EQ(boxes.last().text,
            "The payment methods breakdown total does not match the payments total.  This could mean that an "
            "invoice's stored outstanding balance is out of sync and needs to be opened and resaved (each invoice "
            "stores a copy of it's oustanding balance for fast access).  If this problem persists contact Ardmere IT "
            "support.");
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  EXPECT_EQ(listed(), std::vector<int>{9201}) << "the list stays as loaded";
}

TEST_F(InvoicesList, UnusedMethodsThePieAndItsSettings) {
  plantJune3();
  searchDay(kJune3);
  EXPECT_EQ(methodTotals(), (std::vector<std::string>{"Cash £12.00", "Card £15.00"}));
  ASSERT_NE(pie(), nullptr);
  EXPECT_TRUE(frame->Chart_PaymentMethodsPie->isVisibleTo(frame.get()));
  // Largest first, the legend with each share.
  EXPECT_EQ(slices(), (std::vector<std::string>{"Card 15", "Cash 12"}));
  // Shares of the 27 paid: 15 / 27 is 55.6% and 12 / 27 is 44.4%.
  EXPECT_EQ(legend(), (std::vector<std::string>{"Card 55.6%", "Cash 44.4%"}));
  EXPECT_TRUE(frame->Chart_PaymentMethodsPie->chart()->legend()->isVisible());
  // Card's stored colour (the toolkit's 0x00FF8000); Cash has none and takes the chart's own.
  EXPECT_EQ(pie()->slices()[0]->color(), QColor(0x00, 0x80, 0xFF));
  const QColor automatic = pie()->slices()[1]->color();
  EXPECT_TRUE(automatic.isValid());
  // A missing colour taken for the number 0 would be painted black.
  EXPECT_NE(automatic, QColor(Qt::black));
  EXPECT_NE(automatic, pie()->slices()[0]->color());

  // In entry order; without the legend.
  frame->CheckBox_SortPaymentsPieDesc->click();
  frame->CheckBox_ShowPaymentsPieLegend->click();
  // The boxes write straight to the options and redraw the pie; no search or save comes in
  // between.
  EXPECT_FALSE(localOptions.invoiceListOptions.sortPaymentsPieDesc);
  EXPECT_FALSE(localOptions.invoiceListOptions.showPaymentsPieLegend);
  EXPECT_EQ(slices(), (std::vector<std::string>{"Cash 12", "Card 15"}));
  EXPECT_FALSE(frame->Chart_PaymentMethodsPie->chart()->legend()->isVisible());
  // The 3D depth is kept and shown; the pie stays flat.
  frame->TrackBar_PaymentsPie3DPercentage->setValue(20);
  EXPECT_EQ(localOptions.invoiceListOptions.paymentsPie3DPercentage, 20);
  EXPECT_EQ(fromQ(frame->Label_PaymentsPie3DPercentageValue->text()), "20");

  // Unused methods shown: every method, zero ones too, in the list and the pie.
  remoteOptions.invoicesListUnusedPaymentMethods = true;
  // The option is set directly, with no widget to react to it, so a refresh is what applies it.
  frame->ToolButton_RefreshList->trigger();
  EXPECT_EQ(methodTotals(), (std::vector<std::string>{"Cash £12.00", "Card £15.00", "Cheque £0.00",
                                                      "Gift voucher £0.00", "Contact credit £0.00"}));
  // Sorting is still off from the step above, hence the entry order. Methods without payments stay
  // in the series as slices of zero.
  EXPECT_EQ(slices(),
            (std::vector<std::string>{"Cash 12", "Card 15", "Cheque 0", "Gift voucher 0", "Contact credit 0"}));

  // The pie off: hidden with its options.
  frame->CheckBox_showPaymentsPie->click();
  EXPECT_FALSE(localOptions.invoiceListOptions.showPaymentsPie);
  EXPECT_FALSE(frame->Panel_PaymentsPieOptions->isVisibleTo(frame.get()));
  EXPECT_FALSE(frame->Chart_PaymentMethodsPie->isVisibleTo(frame.get()));
  // Hiding the pie empties the series but leaves it in the chart, so pie() still returns it.
  EXPECT_TRUE(pie()->slices().isEmpty());
  // The settings return with the next log-in on this computer.
  frame->finalise();
  // finalise() and initialise() stand for a log-out and the next log-in. The widgets must take up
  // the stored settings again, not their designed defaults.
  frame->initialise();
  EXPECT_FALSE(frame->CheckBox_showPaymentsPie->isChecked());
  EXPECT_FALSE(frame->CheckBox_SortPaymentsPieDesc->isChecked());
  EXPECT_EQ(frame->TrackBar_PaymentsPie3DPercentage->value(), 20);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(InvoicesList, TheCustomerAddressColumnsByTheOrganisationOption) {
  // The two addresses differ, so the cells tell which one a load took: address 3 while the option
  // is off, address 7 once it is on.
  plant(PlantedInvoice(9205, dayText(kJune3)).invoiceAddressId(3).customerAddressId(7));
  searchDay(kJune3);
  EXPECT_EQ(cell(0, "Name"), "Mrs Ann Hollis");
  EXPECT_EQ(cell(0, "Address"), "Flat 2, Weaver House, 14 Station Road, Kestlebury");
  EXPECT_EQ(cell(0, "Post Code"), "QX1 2BD");
  remoteOptions.ShowCustomerAddressInInvoicesList = true;
  frame->ToolButton_RefreshList->trigger();
  EXPECT_EQ(cell(0, "Name"), "Mr George Pennington");
  EXPECT_EQ(cell(0, "Address"), "Orchard House, Church Street, Thornby Green");
  EXPECT_EQ(cell(0, "Post Code"), "QX2 7JB");
  // The record behind the row follows the option as well. A change that touched the cell texts
  // alone would leave the two telling different names.
  EXPECT_EQ(frame->getInvoiceRows()[0].nameText, "Mr George Pennington");
  EXPECT_EQ(frame->getInvoiceRows()[0].postCodeText, "QX2 7JB");
}

TEST_F(InvoicesList, RefreshKeepsTheSelectionAndScrollANewSearchDoesNot) {
  // The minutes start again after 59, so invoice 9365 has the same time as 9305, 10:05. Eighty
  // rows are planted to make the list longer than the window.
  for (int n = 0; n < 80; ++n)
    plant(PlantedInvoice(9300 + n, dayText(kJune3, fromQ(QString("10:%1:00").arg(n % 60, 2, 10, QChar('0'))))));
  // The frame needs a real size and has to be shown, or the scroll bar has no range to test. The
  // check that it scrolled above 0 guards this.
  frame->resize(1200, 700);
  frame->show();
  searchDay(kJune3);
  RecordListView* list = frame->RzListView_Invoices;
  ASSERT_EQ(list->rowCount(), 80);
  list->setRowSelected(50, true);
  list->setRowSelected(55, true);
  // Ids and not row numbers, so the comparison after the reload is about the same invoices.
  const std::vector<int> selected = frame->getSelectedInvoiceIds();
  list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
  const int scrolled = list->verticalScrollBar()->value();
  ASSERT_GT(scrolled, 0);

  frame->ToolButton_RefreshList->trigger();
  EXPECT_EQ(frame->getSelectedInvoiceIds(), selected);
  EXPECT_EQ(list->verticalScrollBar()->value(), scrolled);

  // The same day again, so the content is identical to the refresh's. What differs is that this is
  // a new search, which starts with nothing selected and at the top.
  searchDay(kJune3);
  EXPECT_TRUE(frame->getSelectedInvoiceIds().empty());
  EXPECT_EQ(list->verticalScrollBar()->value(), 0);
}

TEST_F(InvoicesList, AColumnChoiceAppliesAtOnceAndReturnsAtTheNextLogIn) {
  plantJune3();
  searchDay(kJune3);
  ASSERT_EQ(frame->RzListView_Invoices->columnCount(), 19);
  {
    // The dialog runs inside the button's click, so what to do with it has to be lined up before
    // the click. pending() at 0 afterwards shows that it did come up.
    testsupport::ModalDriver modal;
    modal.expect("Form_FieldChooser", [](QDialog& d) {
      auto& chooser = static_cast<TForm_FieldChooser&>(d);
      EXPECT_EQ(fromQ(d.windowTitle()), "Invoices list columns");
      chooser.ListBox_ShowFields->setCurrentRow(3);  // "Address"
      // The dialog's handlers are called directly: take the field out of the shown ones, then
      // accept.
      chooser.Button_RemoveClick();
      chooser.Button_OKClick();
    });
    frame->Button2->click();
    EXPECT_EQ(modal.pending(), 0u);
  }
  EXPECT_EQ(frame->RzListView_Invoices->columnCount(), 18);
  // column() gives -1 for a heading the list does not show.
  EXPECT_EQ(column("Address"), -1);
  // Post Code stands after the removed column. Had the texts kept their old positions, this cell
  // would show another column's text.
  EXPECT_EQ(cell(rowOf(9202), "Post Code"), "QX1 1AA") << "the texts follow their columns";
  frame->finalise();  // the log-out
  // Logging out empties both the lines and the records behind them, so neither is left pointing at
  // the other.
  EXPECT_EQ(frame->RzListView_Invoices->rowCount(), 0);
  EXPECT_TRUE(frame->getInvoiceRows().empty());

  // The next log-in, in a new frame, shows the choice.
  frame = std::make_unique<TFrame_InvoicesList>();
  // A new object shows that the choice comes back through initialise() and did not just survive in
  // the old frame's fields.
  frame->initialise();
  EXPECT_FALSE(frame->getFieldList().isFieldShown(TFrame_InvoicesList::kFieldAddress));
  EXPECT_EQ(frame->RzListView_Invoices->columnCount(), 18);
}

TEST_F(InvoicesList, AClickOnATotalCopiesItsText) {
  plantJune3();
  searchDay(kJune3);
  QTest::mouseClick(frame->Label_TotalPaid, Qt::LeftButton);
  EXPECT_EQ(fromQ(QApplication::clipboard()->text()), "£27.00");
  QTest::mouseClick(frame->Label_TotalOutstanding, Qt::LeftButton);
  EXPECT_EQ(fromQ(QApplication::clipboard()->text()), "£10.00");
  EXPECT_EQ(fromQ(frame->Label_TotalPaid->toolTip()), "Click to copy value to clipboard");
  // Item 1 is the second line, Card. The copied text joins the method's name and its amount with a
  // space.
  frame->ListView_PaymentMethodsSummaryClick(frame->ListView_PaymentMethodsSummary->topLevelItem(1));
  EXPECT_EQ(fromQ(QApplication::clipboard()->text()), "Card £15.00");
}

TEST_F(InvoicesList, TheToolButtonsFollowTheLowerTab) {
  QAction* all[] = {frame->ToolButton_NewInvoice,      frame->ToolButton_EditInvoice,
                    frame->ToolButton_SelectAll,       frame->ToolButton_PrintInvoice,
                    frame->ToolButton_DeleteSelectedInvoices, frame->ToolButton_RefreshList,
                    frame->ToolButton_ResetList,       frame->ToolButton_PrintList,
                    frame->ToolButton_ExportCSV};
  // Applies one expectation to the nine actions; the place's name goes into the message, because
  // the same check runs at several stages.
  auto check = [&](bool on, const char* where) {
    for (QAction* a : all) EXPECT_EQ(a->isEnabled(), on) << fromQ(a->objectName()) << " on " << where;
  };
  QTabWidget* tabs = frame->RzPageControl_InvoicesList;
  // The Invoices tab, the four list tabs and the three graph tabs used below. Ends the test if the
  // number differs, as the next line reads tab 7.
  ASSERT_EQ(tabs->count(), 8);
  EXPECT_EQ(fromQ(tabs->tabText(7)), "Payment Methods Graph");
  check(true, "Invoices");
  tabs->setCurrentWidget(frame->TabSheet_DailyTotalsGraph);
  check(false, "Daily Totals Graph");
  // A search shows the Invoices tab again.
  searchDay(kJune3);
  // The search started from a graph tab, with the buttons off, so it has to switch the tab and
  // bring the actions back.
  EXPECT_EQ(tabs->currentWidget(), frame->TabSheet_Invoices);
  check(true, "Invoices after a search");

  // The export button also works on the four list tabs, and alone there.
  for (QWidget* tab : {frame->TabSheet_DailyTotals, frame->TabSheet_InvoicesItems, frame->TabSheet_InvoicesBreakdown,
                       frame->TabSheet_PaymentMethodsBreakdown}) {
    tabs->setCurrentWidget(tab);
    EXPECT_TRUE(frame->ToolButton_ExportCSV->isEnabled()) << fromQ(tabs->tabText(tabs->currentIndex()));
    // Refresh and delete are the two checked here for the actions that belong to the invoice list.
    EXPECT_FALSE(frame->ToolButton_RefreshList->isEnabled());
    EXPECT_FALSE(frame->ToolButton_DeleteSelectedInvoices->isEnabled());
  }
  // Graph tabs have nothing to export, so here the export action goes off as well.
  for (QWidget* tab :
       {frame->TabSheet_DailyTotalsGraph, frame->TabSheet_BreakdownGraph, frame->TabSheet_PaymentMethodsGraph}) {
    tabs->setCurrentWidget(tab);
    EXPECT_FALSE(frame->ToolButton_ExportCSV->isEnabled()) << fromQ(tabs->tabText(tabs->currentIndex()));
  }
}

TEST_F(InvoicesList, TotalsMoneyCannotHoldStopTheLoadWithoutWrapping) {
  // The money type ends at about 922 trillion. One invoice of 900 trillion fits, but two make
  // 1,800 trillion, so it is the sum and not a stored value that overflows.
  plant(PlantedInvoice(9401, dayText(kJune3, "09:00:00"))
            .subTotal("900000000000000")
            .taxTotal("0")
            .total("900000000000000")
            .outstanding("0"));
  plant(PlantedInvoice(9402, dayText(kJune3, "10:00:00"))
            .subTotal("900000000000000")
            .taxTotal("0")
            .total("900000000000000")
            .outstanding("0"));
  searchDay(kJune3);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Amount too large");
  EXPECT_EQ(boxes.last().text, "Arithmetic overflow error converting expression to data type money.");
  // The invoices themselves could be read, but a load whose totals fail shows no lines and no
  // partial sums.
  EXPECT_TRUE(listed().empty());
  EXPECT_EQ(totals(), std::vector<std::string>(7, "£0.00"));
  // The controls disabled for the load come back on this way out too.
  EXPECT_TRUE(frame->MonthCalendar_InvoiceDate->isEnabled());
  // A search that fits loads as usual afterwards.
  searchDay(kJune4);
  // Still the one box from before: the second search raised none.
  EXPECT_EQ(boxes.count(), 1u);
}

TEST_F(InvoicesList, AFailingSearchLeavesTheListEmptyAndTheFrameUsable) {
  plantJune3();
  searchDay(kJune3);
  // With the table gone under its name, the load's own query fails in the database. The list was
  // filled first, so the checks show that the old lines and totals are cleared and not left
  // standing.
  db.renameTable("InvoiceStatus", "InvoiceStatusGone");
  frame->ToolButton_RefreshList->trigger();
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Error");
  EXPECT_TRUE(listed().empty());
  EXPECT_EQ(totals(), std::vector<std::string>(7, "£0.00"));
  EXPECT_TRUE(frame->Button_Advanced_Search->isEnabled());
  db.renameTable("InvoiceStatusGone", "InvoiceStatus");
  // The same search works again once the table is back, so the failure left nothing behind in the
  // frame.
  frame->ToolButton_RefreshList->trigger();
  EXPECT_EQ(listed(), (std::vector<int>{9201, 9202}));
}

// Records the top bar's caption each time the list's lines are painted.
class PaintWatch : public QObject {
 public:
  // An item view paints on its viewport, so the filter goes there and not on the list itself. Qt
  // drops the filter when this object is destroyed.
  PaintWatch(QWidget* viewport, const TFrame_TopBar* bar) : bar_(bar) { viewport->installEventFilter(this); }
  std::vector<std::string> captions;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    // The caption is stored, and not just a count, because it tells how far the load had come when
    // the list was painted.
    if (e->type() == QEvent::Paint) captions.push_back(fromQ(bar_->Label_Caption->text()));
    // False lets the event go on, so the list is still painted as usual.
    return false;
  }

 private:
  const TFrame_TopBar* bar_;
};

TEST_F(InvoicesList, TheListIsPaintedOnceLoadedNotAtEachCaption) {
  plantJune3();
  frame->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
  // Lets the first paints of the shown window pass before the watch starts; they would otherwise
  // count as paints during the load.
  QApplication::processEvents();
  PaintWatch watch(frame->RzListView_Invoices->viewport(), frame->Frame_TopBar_Invoices);
  searchDay(kJune3);
  // The load lets events run while it changes its captions, so a list that still took updates
  // would be painted half filled here.
  EXPECT_TRUE(watch.captions.empty()) << "painted during the load, at " << watch.captions.front();
  // The paint held back during the load is delivered now, with the final caption already set.
  QApplication::processEvents();
  EXPECT_EQ(listed(), (std::vector<int>{9201, 9202}));
  ASSERT_FALSE(watch.captions.empty()) << "the loaded list is never painted";
  EXPECT_EQ(watch.captions.back(), "Invoices - 2 invoices found");

  // A load that stops on an error leaves the emptied list painted behind its message.
  db.renameTable("InvoiceStatus", "InvoiceStatusGone");
  watch.captions.clear();
  frame->ToolButton_RefreshList->trigger();
  ASSERT_EQ(boxes.count(), 1u);
  // Painting is switched off for the load. If the error path left it off, the list would stay
  // frozen after the message.
  EXPECT_TRUE(frame->RzListView_Invoices->updatesEnabled());
  QApplication::processEvents();
  EXPECT_FALSE(watch.captions.empty());
  db.renameTable("InvoiceStatusGone", "InvoiceStatus");
}

// The pie after loads of other amounts reads as the pie a fresh frame makes for the same day:
// its slices, their colours and the legend, whether the methods' order changed or not.
TEST_F(InvoicesList, APieKeptAcrossLoadsReadsAsANewOne) {
  plantJune3();
  const QDate kJune5(2030, 6, 5);
  // June 4th: cash above card (the order changes); June 5th: card above cash again.
  pay(plant(PlantedInvoice(9301, dayText(kJune4)).total("30")), 1, "30");
  // Cash leads 30 to 10 on June 4th and card leads 8 to 7 on June 5th, while card leads 15 to 12
  // on June 3rd. Moving between the days gives both a changed and an unchanged order of the
  // slices.
  pay(plant(PlantedInvoice(9302, dayText(kJune4, "11:00:00")).total("10")), 2, "10");
  pay(plant(PlantedInvoice(9401, dayText(kJune5)).total("7")), 1, "7");
  pay(plant(PlantedInvoice(9402, dayText(kJune5, "11:00:00")).total("8")), 2, "8");
  // A copy of what the pie shows, as later loads change the slices themselves. The defaulted
  // comparison covers the texts, the legend and the colours together.
  struct Pie {
    std::vector<std::string> slices, legend;
    std::vector<QRgb> colours;
    bool operator==(const Pie&) const = default;
  };
  auto read = [this] {
    Pie p{slices(), legend(), {}};
    for (QPieSlice* s : pie()->slices()) p.colours.push_back(s->color().rgba());
    return p;
  };
  // The reference: after a log-out and log-in, the pie is made for this day without an earlier one
  // to build on.
  auto fresh = [&](const QDate& day) {
    frame->finalise();
    frame->initialise();
    searchDay(day);
    return read();
  };
  for (const QDate& first : {kJune3, kJune4}) {
    for (const QDate& day : {kJune5, kJune4, kJune5, kJune3}) {
      // Loaded again in each round, because fresh() of the round before has reset the frame. The
      // pie under test thus comes from this day followed by the next one.
      searchDay(first);
      searchDay(day);
      // Read before fresh() runs, which throws this pie away.
      const Pie kept = read();
      // Without this, two empty pies would pass as equal.
      EXPECT_EQ(kept.slices.size(), 2u);
      EXPECT_TRUE(kept == fresh(day)) << "after " << fromQ(first.toString()) << ", " << fromQ(day.toString());
    }
  }
  EXPECT_EQ(slices(), (std::vector<std::string>{"Card 15", "Cash 12"}));
  EXPECT_TRUE(boxes.empty());
}

// A click or key that reaches a search control while a load lets events run for its captions is
// held back: the calendar keeps the day the list shows.
TEST_F(InvoicesList, InputToTheSearchControlsDuringALoadIsHeldBack) {
  plantJune3();
  frame->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
  // Keys for the calendar go to the table inside it, found by the object name Qt gives it. The
  // null check tells at once if a Qt version names it differently.
  QAbstractItemView* days =
      frame->MonthCalendar_InvoiceDate->findChild<QAbstractItemView*>("qt_calendar_calendarview");
  ASSERT_NE(days, nullptr);
  QApplication::processEvents();

  bool pressedDuringLoad = false;
  // Queued, so the function does not run here but when events are next handled, which is inside
  // the load that follows. It refers to local variables and therefore has to run before the test
  // returns.
  QMetaObject::invokeMethod(
      frame.get(),
      [&] {
        pressedDuringLoad = frame->isLoading();
        // Right would move the calendar from June 3rd to June 4th if the key got through.
        QTest::keyClick(days, Qt::Key_Right);
        QTest::mouseClick(frame->Button_Advanced_Search, Qt::LeftButton);
      },
      Qt::QueuedConnection);
  searchDay(kJune3);
  // Without this the test could pass with no input ever sent during a load.
  ASSERT_TRUE(pressedDuringLoad) << "the load's captions let no events run";
  EXPECT_EQ(frame->MonthCalendar_InvoiceDate->selectedDate(), kJune3);
  EXPECT_EQ(listed(), (std::vector<int>{9201, 9202}));
  EXPECT_TRUE(frame->MonthCalendar_InvoiceDate->isEnabled() && frame->Button_Advanced_Search->isEnabled() &&
              frame->Button_FindInvoiceNumber->isEnabled() && frame->JvCheckedComboBox_PaymentMethods->isEnabled());
  EXPECT_TRUE(boxes.empty());

  // Once the load is done the same key moves the day.
  QTest::keyClick(days, Qt::Key_Right);
  // The counter-check: the key does move the day when no load is running, so it was the load that
  // held it back above.
  EXPECT_EQ(frame->MonthCalendar_InvoiceDate->selectedDate(), kJune3.addDays(1));
}

}  // namespace
