// The invoices browser's analysis tabs: the daily totals and their graph, the items grouped by
// invoice with their selection totals, the breakdown and its graph (queried once per load), the
// payment methods and their graph; the chart view's zoom, copy and save; the CSV export of each
// tab; and the window that lists a breakdown entry's invoices.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QBarSet>
#include <QCheckBox>
#include <QChart>
#include <QClipboard>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QStackedBarSeries>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <string>
#include <vector>

#include "browserfixture.h"
#include "invoices/breakdowninvoiceslist.h"
#include "invoices/chartview.h"
#include "invoices/invoiceeditor.h"
#include "operators/operator.h"
#include "support/modaldriver.h"
#include "support/tracecounter.h"
#include "ui/checkedcombobox.h"
#include "ui/recordlist.h"

namespace {

using browsertest::BrowserFrame;
using browsertest::dayText;
using browsertest::PlantedInvoice;
using testsupport::click;

// The daily totals list spells out the weekday beside the date, so these have to be a real Monday
// and the day after it.
const QDate kMonday(2030, 6, 3);
const QDate kTuesday(2030, 6, 4);
// Demo items: 2 a sofa and 3 an armchair (Furniture), 4 a washing machine (Electrical).
constexpr int kSofa = 2, kArmchair = 3, kWasher = 4;
// The text that TraceCounter is asked to count, to tell how often the breakdown was looked up.
const char* const kBreakdownQuery = "sp_InvoiceLines_selectInvoicesBreakdownData";

// Reads one column from top to bottom. In the grouped items list the invoice heading rows are
// included, so an index here is the same as the list's row number.
std::vector<std::string> cells(const RecordListView* list, int c) {
  std::vector<std::string> out;
  for (int r = 0; r < list->rowCount(); ++r) out.push_back(fromQ(list->text(r, c)));
  return out;
}

// Plants invoices, runs a search and switches tabs, since showing a tab is what brings its list or
// graph up to date. The operator is a global that the tests change, so a copy is taken before each
// test and put back after it.
class InvoicesAnalysis : public BrowserFrame {
 protected:
  void SetUp() override {
    // Taken before the base set-up because TearDown runs even when SetUp fails, and it must have a
    // real operator to put back.
    savedOperator = currentOperator;
    BrowserFrame::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so the failure has to
    // be looked for here.
    if (HasFatalFailure()) return;
    currentOperator.setRight(OperatorRight::AllowExportData, true);
  }
  // A paid invoice of that day and time with its total.
  int invoice(int number, const QDate& day, const std::string& time, const std::string& net,
              const std::string& gross) {
    // The invoice's own tax total is 0 even where net and gross differ, as with 95 and 114. Tax
    // figures checked in these tests come from the lines added by addLine.
    const int id =
        plant(PlantedInvoice(number, dayText(day, time)).subTotal(net).taxTotal("0").total(gross).outstanding("0"));
    // One payment of the whole gross amount, to agree with the outstanding amount of 0 planted
    // above.
    pay(id, 1, gross);
    return id;
  }
  // Item id 1 is what these tests give a service line: it has no item to open and shows dashes in
  // the item columns. The amounts are stored as given, and the invoice's own totals are not
  // touched.
  void addLine(int invoiceId, const std::string& description, int itemId, const std::string& net,
               const std::string& tax, const std::string& gross) {
    exec("insert into InvoiceLines (fkInvoiceId, LineDescription, fkItemId, cSubTotal, cTaxTotal, cLineTotal) "
         "values (?, ?, ?, ?, ?, ?)",
         {invoiceId, description, itemId, net, tax, gross});
  }
  // Making the current tab current again signals no change in Qt, so a test that wants a tab
  // filled anew has to show another one first.
  void show(QWidget* tab) { frame->RzPageControl_InvoicesList->setCurrentWidget(tab); }
  // Both days are included: a search from Monday to Tuesday also lists Tuesday's 10:00 invoice.
  void searchDays(const QDate& from, const QDate& to) {
    frame->RzPageControl_Filter->setCurrentWidget(frame->TabSheet_Advanced);
    frame->DateTimePicker_StartDate->setDate(from);
    frame->DateTimePicker_EndDate->setDate(to);
    frame->JvCheckedComboBox_ItemCategories->setAllChecked(false);  // no line filter
    frame->Button_Advanced_SearchClick();
  }
  // Invoices 100 and 101 of Monday: five lines, one of them a service.
  void plantItems() {
    // The invoice totals are the sums of the lines below: 50 + 10 + 35 = 95 net and 60 + 12 + 42 =
    // 114 gross. Both invoices together come to 186 gross, the whole that the breakdown's shares
    // are taken from.
    const int a = invoice(100, kMonday, "09:00:00", "95", "114");
    addLine(a, "Sofa", kSofa, "50", "10", "60");
    addLine(a, "Delivery", 1, "10", "2", "12");
    addLine(a, "Armchair", kArmchair, "35", "7", "42");
    const int b = invoice(101, kMonday, "10:00:00", "60", "72");
    addLine(b, "Washing machine", kWasher, "50", "10", "60");
    // The same service in capitals, so that the breakdown has to merge it with "Delivery" of
    // invoice 100.
    addLine(b, "DELIVERY", 1, "10", "2", "12");
    searchDay(kMonday);
  }

  // The rights a test changes go back for the next.
  void TearDown() override {
    currentOperator = savedOperator;
    BrowserFrame::TearDown();
  }

  Operator savedOperator;
  // Each dialog's handler has to be registered before the action that opens it, because a modal
  // dialog holds up the test until it is closed. A pending count of 0 afterwards shows that the
  // dialog did appear.
  testsupport::ModalDriver driver;
  QTemporaryDir dir;
};

TEST_F(InvoicesAnalysis, DailyTotalsFromConsecutiveInvoices) {
  invoice(9801, kMonday, "09:00:00", "10", "12");
  invoice(9802, kMonday, "11:00:00", "20", "24");
  invoice(9803, kMonday, "17:30:00", "5", "6");
  invoice(9804, kTuesday, "10:00:00", "1", "1.20");
  {
    SCOPED_TRACE("a day's search: one row, one point on each line");
    searchDay(kMonday);
    show(frame->TabSheet_DailyTotals);
    // Comparing the whole column also checks that there is just one row.
    EXPECT_EQ(cells(frame->RzListView_DailyTotals, 0), std::vector<std::string>{"03/06/2030"});
    show(frame->TabSheet_DailyTotalsGraph);
    const QList<QAbstractSeries*> series = frame->Chart_Invoices->chart()->series();
    ASSERT_EQ(series.size(), 2);
    // The casts and the names below rely on the order in which the series are added: total first,
    // then subtotal.
    auto* total = static_cast<QLineSeries*>(series[0]);
    auto* subtotal = static_cast<QLineSeries*>(series[1]);
    EXPECT_EQ(fromQ(total->name()), "Daily Total");
    EXPECT_EQ(total->pen().color(), QColor(Qt::red));
    EXPECT_EQ(fromQ(subtotal->name()), "Daily Subtotal");
    EXPECT_EQ(subtotal->pen().color(), QColor(Qt::green));
    // Fatal, because at(0) below must not be called on an empty series.
    ASSERT_EQ(total->count(), 1);
    ASSERT_EQ(subtotal->count(), 1);
    // Monday's three invoices: 12 + 24 + 6 = 42 gross, and 10 + 20 + 5 = 35 net on the other line.
    EXPECT_DOUBLE_EQ(total->at(0).y(), 42.0);
    EXPECT_DOUBLE_EQ(subtotal->at(0).y(), 35.0);
  }
  {
    SCOPED_TRACE("two days: two rows, Monday's over three invoices");
    searchDays(kMonday, kTuesday);
    // Reports any message box the search raised with its text, which explains a wrong list better
    // than the assertion that follows.
    for (const auto& b : boxes.boxes()) ADD_FAILURE() << b.caption << ": " << b.text;
    ASSERT_EQ(listed(), (std::vector<int>{9801, 9802, 9803, 9804}));
    show(frame->TabSheet_DailyTotals);
    const RecordListView* list = frame->RzListView_DailyTotals;
    ASSERT_EQ(list->rowCount(), 2);
    std::vector<std::string> rows;
    for (int r = 0; r < 2; ++r)
      rows.push_back(fromQ(list->text(r, 0) + " " + list->text(r, 1) + " " + list->text(r, 2) + " " + list->text(r, 3)));
    EXPECT_EQ(rows, (std::vector<std::string>{"03/06/2030 Monday £35.00 £42.00", "04/06/2030 Tuesday £1.00 £1.20"}));
    show(frame->TabSheet_DailyTotalsGraph);
    EXPECT_EQ(static_cast<QLineSeries*>(frame->Chart_Invoices->chart()->series()[0])->count(), 2);
  }
}

TEST_F(InvoicesAnalysis, ItemsAreGroupedByInvoiceWithTheirOwnSums) {
  plantItems();
  show(frame->TabSheet_InvoicesItems);
  RecordListView* list = frame->RzListView_InvoicesItems;
  // Two invoice headings and five lines: row 0 heads invoice 100 with rows 1 to 3 under it, row 4
  // heads invoice 101 with rows 5 and 6. The row numbers used below follow from this.
  ASSERT_EQ(list->rowCount(), 7);
  EXPECT_EQ(cells(list, 0), (std::vector<std::string>{"Invoice 100 (£114.00)", "100", "100", "100",
                                                        "Invoice 101 (£72.00)", "101", "101"}));
  // The service line: "-" under the item's four columns.
  EXPECT_EQ(fromQ(list->text(2, 4)), "Delivery");
  for (int c : {2, 9, 10, 11}) EXPECT_EQ(fromQ(list->text(2, c)), "-") << fromQ(list->columnCaption(c));
  EXPECT_EQ(fromQ(list->text(1, 9)), "Furniture");
  EXPECT_EQ(fromQ(list->text(1, 10)), "SOF");
  EXPECT_EQ(fromQ(list->text(1, 16)), "£60.00");

  // The sofa of invoice 100 and the delivery of invoice 101: 50 + 10 = 60 net, 10 + 2 = 12 tax, 60
  // + 12 = 72 gross. The sums run across invoices.
  list->setRowSelected(1, true);
  list->setRowSelected(6, true);
  EXPECT_EQ(fromQ(frame->Label_InvoicesItemsTotals->text()),
            "2 of 5 lines selected        Totals | Subtotal £60.00 | Tax Total £12.00 | Line Total £72.00 |");
  {
    SCOPED_TRACE("two rows cannot be opened; a service line is no item");
    // Rows 1 and 6 are still selected from the totals check, so this ends in a message instead of
    // a window.
    frame->openSelectedItem();
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().caption, "Multiple Items Selected");
    list->clearSelection();
    // Row 2 is the delivery line of invoice 100. The Return key is used here, so the list's
    // keyboard route is covered too.
    list->setCurrentRow(2);
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_EQ(boxes.count(), 2u);
    EXPECT_EQ(boxes.last().caption, "No Item");
    EXPECT_EQ(boxes.last().text, "The selected row is not an item.");
  }
  {
    SCOPED_TRACE("an item line opens the item");
    list->setCurrentRow(1);
    std::string opened;
    driver.expect("TForm_EditItem", [&opened](QDialog& d) {
      opened = fromQ(d.windowTitle());
      d.reject();
    });
    frame->openSelectedItem();
    EXPECT_EQ(driver.pending(), 0u);
  }
  click(*frame, "Button_InvoicesItems_SelectAll");
  // The headings do not count as lines, so it is 5 of 5 although the list has 7 rows. The first 22
  // characters end just after "selected".
  EXPECT_EQ(fromQ(frame->Label_InvoicesItemsTotals->text()).substr(0, 22), "5 of 5 lines selected ");
  {
    SCOPED_TRACE("a heading click orders the lines within each invoice");
    // Emits the header's signal directly, as a click on the heading of column 16 would.
    list->header()->sectionClicked(16);  // "Line Total"
    // The empty cells are the headings, which stay at rows 0 and 4 while the lines move only
    // inside their own invoice.
    EXPECT_EQ(cells(list, 16), (std::vector<std::string>{"", "£12.00", "£42.00", "£60.00", "", "£12.00", "£60.00"}));
    EXPECT_EQ(fromQ(list->text(4, 0)), "Invoice 101 (£72.00)");
    EXPECT_EQ(list->selectedCount(), 5) << "the lines stay selected";
  }
}

TEST_F(InvoicesAnalysis, TheBreakdownIsQueriedOncePerLoad) {
  plantItems();
  // An entry whose amounts are all zero: its tax rate and its share of the whole must both read
  // 0.0% although its subtotal is zero.
  const int c = invoice(102, kMonday, "11:00:00", "0", "0");
  addLine(c, "Free gift", 1, "0", "0", "0");
  // Invoice 102 was planted after the search in plantItems, so the list has to be loaded again to
  // include it.
  frame->ToolButton_RefreshList->trigger();
  // Created after the refresh, so that only statements run from here on are counted.
  testsupport::TraceCounter trace;
  show(frame->TabSheet_InvoicesBreakdown);
  show(frame->TabSheet_BreakdownGraph);
  show(frame->TabSheet_InvoicesBreakdown);
  // Three showings but one query: the list and the graph work from the same loaded breakdown.
  EXPECT_EQ(trace.count(kBreakdownQuery), 1);
  RecordListView* list = frame->RzListView_BreakdownCategories;
  // By name, as the list shows them.
  ASSERT_EQ(cells(list, 0), (std::vector<std::string>{"Delivery", "Free gift", "[Electrical]", "[Furniture]"}));
  // Counts the item lines, here a sofa and an armchair under Furniture. Entries made of service
  // lines show a dash.
  EXPECT_EQ(cells(list, 1), (std::vector<std::string>{"-", "-", "1", "2"}));
  // Tax as a share of the subtotal: 4 of 20 for Delivery and 17 of 85 for Furniture are both 20%.
  EXPECT_EQ(cells(list, 4), (std::vector<std::string>{"20.0%", "0.0%", "20.0%", "20.0%"}));
  EXPECT_EQ(cells(list, 5), (std::vector<std::string>{"£24.00", "£0.00", "£60.00", "£102.00"}));
  EXPECT_EQ(cells(list, 6), (std::vector<std::string>{"100, 101", "102", "101", "100"}));
  // Delivery and Furniture: 20 + 85 = 105 net, 4 + 17 = 21 tax, 24 + 102 = 126 gross.
  list->setRowSelected(0, true);
  list->setRowSelected(3, true);
  EXPECT_EQ(fromQ(frame->Label_BreakdownCategoriesTotals->text()),
            "Selected Totals | Subtotal £105.00 | Tax Total £21.00 | Grand Total £126.00 |");
  // One bar per entry in the breakdown's order, each with its own set, marked with its share of
  // the whole.
  const QList<QAbstractSeries*> series = frame->Chart_Breakdown->chart()->series();
  ASSERT_EQ(series.size(), 1);
  const QList<QBarSet*> bars = static_cast<QStackedBarSeries*>(series[0])->barSets();
  ASSERT_EQ(bars.size(), 4);
  EXPECT_EQ(fromQ(bars[0]->label()), "[Furniture]");
  EXPECT_DOUBLE_EQ(bars[0]->at(0), 102.0);
  // A set has its amount at its own position and zero at the next entry's, so the stacked bars
  // appear as single ones.
  EXPECT_DOUBLE_EQ(bars[0]->at(1), 0.0);
  // Shares of 186: 102 gives 54.8%, 24 gives 12.9% and 60 gives 32.3%. The order is Furniture,
  // Delivery, Electrical, Free gift, which is neither the list's order by name nor an order by
  // amount.
  EXPECT_EQ(frame->Chart_Breakdown->markTexts(), (QStringList{"54.8%", "12.9%", "32.3%", "0.0%"}));
  click(*frame, "CheckBox_BreakdownPercentLabels");
  EXPECT_FALSE(frame->Chart_Breakdown->marksVisible());

  {
    SCOPED_TRACE("two entries cannot be opened; one lists its invoices");
    // Rows 0 and 3 are still selected from the totals check above.
    frame->openSelectedBreakdownEntry();
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().caption, "Multiple Categories Selected");
    list->clearSelection();
    list->setCurrentRow(0);
    std::string caption;
    std::vector<std::string> numbers;
    driver.expect("TForm_BreakdownInvoicesList", [&](QDialog& d) {
      caption = fromQ(d.windowTitle());
      // Read inside the handler, while the window is still open. The cast relies on the driver
      // calling it only for the window of that name.
      numbers = cells(static_cast<TForm_BreakdownInvoicesList&>(d).RzListView_Invoices, 0);
      d.reject();
    });
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(driver.pending(), 0u);
    EXPECT_EQ(caption, "Delivery Invoices Breakdown");
    // Sorted because the order of the window's rows is not what is checked here.
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, (std::vector<std::string>{"100", "101"}));
  }

  show(frame->TabSheet_Invoices);
  frame->ToolButton_RefreshList->trigger();
  show(frame->TabSheet_BreakdownGraph);
  EXPECT_EQ(trace.count(kBreakdownQuery), 2) << "a new load queries again";

  {
    SCOPED_TRACE("a look-up that cannot run: the error, and a fill at the next showing");
    show(frame->TabSheet_Invoices);
    // Loads once more so that the breakdown has to be looked up again. Without this the next
    // showing would reuse the one already loaded and never meet the missing table.
    frame->ToolButton_RefreshList->trigger();
    db.renameTable("ItemCategories", "ItemCategoriesGone");
    // Drops the earlier message about several categories, so that the count below is of the error
    // alone.
    boxes.clear();
    show(frame->TabSheet_InvoicesBreakdown);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().caption, "Error");
    // The flag has to stay false after a failure, or the next showing would take the empty list
    // for a finished one.
    EXPECT_FALSE(frame->breakdownLoaded);
    EXPECT_EQ(list->rowCount(), 0);
    // isVisibleTo asks whether the list would be seen if the frame were, so it does not depend on
    // the frame being on screen. A failed fill must not leave the list hidden.
    EXPECT_TRUE(list->isVisibleTo(frame.get()));
    db.renameTable("ItemCategoriesGone", "ItemCategories");
    // The breakdown tab is still current, so another has to be shown before it can be shown again.
    show(frame->TabSheet_Invoices);
    show(frame->TabSheet_InvoicesBreakdown);
    EXPECT_TRUE(frame->breakdownLoaded);
    EXPECT_EQ(list->rowCount(), 4);
  }
}

TEST_F(InvoicesAnalysis, PaymentMethodsListAndGraph) {
  // Paid with a gross amount of 0, so that every payment method sums to zero.
  const int id = invoice(9811, kMonday, "10:00:00", "0", "0");
  (void)id;
  searchDay(kMonday);
  // Taken from the frame's own summary, so the test does not depend on how many methods the demo
  // data has.
  const int methods = frame->getPaymentsSummary().getCount();
  ASSERT_GE(methods, 2);
  show(frame->TabSheet_PaymentMethodsBreakdown);
  EXPECT_EQ(frame->RzListView_PaymentMethodsBreakdown_List->rowCount(), methods);
  EXPECT_EQ(cells(frame->RzListView_PaymentMethodsBreakdown_List, 1), std::vector<std::string>(methods, "£0.00"));

  show(frame->TabSheet_PaymentMethodsGraph);
  // Returns -1 when the chart has no series at all, to tell that apart from a series without bars.
  auto bars = [this] {
    const QList<QAbstractSeries*> series = frame->Chart_PaymentMethods->chart()->series();
    return series.isEmpty() ? -1 : static_cast<int>(static_cast<QStackedBarSeries*>(series[0])->count());
  };
  EXPECT_EQ(bars(), 0) << "every amount zero and hidden";
  click(*frame, "CheckBox_HideZeroValues");
  EXPECT_EQ(bars(), methods);
  // The marks on this graph are amounts, where those on the breakdown graph are percentages.
  EXPECT_EQ(frame->Chart_PaymentMethods->markTexts(), QStringList(methods, "0.00"));
}

TEST_F(InvoicesAnalysis, TheChartZoomsCopiesAndSaves) {
  plantItems();
  show(frame->TabSheet_BreakdownGraph);
  // The chart needs a window on screen: its plot area is read below, and the mouse events are
  // aimed at points inside it.
  frame->show();
  ChartView* view = frame->Chart_Breakdown;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
  QChart* chart = view->chart();
  const QRect plot = chart->plotArea().toRect();
  // Points a quarter and three quarters of the way across and down. In a plot of 400 by 200 they
  // lie 100, 50 and 300, 150 from its corner, well inside the edges.
  const QPoint a = plot.topLeft() + QPoint(plot.width() / 4, plot.height() / 4);
  const QPoint b = plot.topLeft() + QPoint(plot.width() * 3 / 4, plot.height() * 3 / 4);
  QTest::mousePress(view->viewport(), Qt::LeftButton, {}, a);
  QTest::mouseMove(view->viewport(), b);
  QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, b);
  EXPECT_TRUE(chart->isZoomed()) << "left to right zooms in";
  // The same two points the other way round, so only the direction of the drag differs.
  QTest::mousePress(view->viewport(), Qt::LeftButton, {}, b);
  QTest::mouseMove(view->viewport(), a);
  QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, a);
  EXPECT_FALSE(chart->isZoomed()) << "right to left shows it whole";

  // Emptied first, so that an image found afterwards can only come from the copy button.
  QApplication::clipboard()->clear();
  click(*frame, "Button_BreakdownChartCopy");
  EXPECT_FALSE(QApplication::clipboard()->image().isNull());

  // Given without an extension: the file read back below is chart.bmp, so the dialog's default
  // suffix must have been added.
  const QString path = dir.filePath("chart");
  driver.expect("SaveDialog_SaveBitmap", [&path](QDialog& d) {
    auto& save = static_cast<QFileDialog&>(d);
    EXPECT_EQ(fromQ(save.windowTitle()), "Save Bitmap Image");
    EXPECT_EQ(fromQ(save.defaultSuffix()), "bmp");
    EXPECT_EQ(fromQ(save.nameFilters().join(";;")), "Bitmap Files (*.bmp);;All Files (*.*)");
    d.findChild<QLineEdit*>("fileNameEdit")->setText(path);
    d.accept();
  });
  click(*frame, "Button_BreakdownChartSave");
  EXPECT_EQ(driver.pending(), 0u);
  // Naming the format makes Qt read the file as a bitmap whatever its extension says, so other
  // contents would give a null image.
  const QImage saved(dir.filePath("chart.bmp"), "BMP");
  ASSERT_FALSE(saved.isNull());
  EXPECT_EQ(saved.size(), view->size());
}

TEST_F(InvoicesAnalysis, EachListTabExportsWhatItShows) {
  plantItems();
  // Shows the tab, exports it through the save dialog and returns the file's lines. Skipping empty
  // parts drops the empty piece after a final line break.
  auto exportTab = [this](QWidget* tab, const std::string& file) {
    show(tab);
    const QString path = dir.filePath(toQ(file));
    driver.expect("SaveDialog_ExportCSV", [path](QDialog& d) {
      d.findChild<QLineEdit*>("fileNameEdit")->setText(path);
      d.accept();
    });
    frame->ToolButton_ExportCSV->trigger();
    EXPECT_EQ(driver.pending(), 0u);
    QFile written(path);
    EXPECT_TRUE(written.open(QIODevice::ReadOnly)) << file;
    return QString::fromUtf8(written.readAll()).split("\r\n", Qt::SkipEmptyParts);
  };
  // Builds the lines expected in the file from the list itself: the captions, then each row, with
  // every cell in quotes and an empty cell as a dash.
  auto shown = [](const RecordListView* list) {
    QStringList lines;
    QStringList captions;
    for (int c = 0; c < list->columnCount(); ++c) captions << "\"" + list->columnCaption(c) + "\"";
    lines << captions.join(",");
    for (int r = 0; r < list->rowCount(); ++r) {
      // A negative payload marks a row that is no record, such as the invoice headings in the
      // items list, and those are not exported.
      if (list->payload(r) < 0) continue;
      QStringList cells;
      for (int c = 0; c < list->columnCount(); ++c)
        cells << "\"" + (list->text(r, c).isEmpty() ? QString("-") : list->text(r, c)) + "\"";
      lines << cells.join(",");
    }
    return lines;
  };
  const struct {
    QWidget* tab;
    const RecordListView* list;
    const char* file;
  } tabs[] = {
      {frame->TabSheet_Invoices, frame->RzListView_Invoices, "invoices.csv"},
      {frame->TabSheet_DailyTotals, frame->RzListView_DailyTotals, "days.csv"},
      {frame->TabSheet_InvoicesItems, frame->RzListView_InvoicesItems, "items.csv"},
      {frame->TabSheet_InvoicesBreakdown, frame->RzListView_BreakdownCategories, "breakdown.csv"},
      {frame->TabSheet_PaymentMethodsBreakdown, frame->RzListView_PaymentMethodsBreakdown_List, "methods.csv"},
  };
  for (const auto& t : tabs) {
    SCOPED_TRACE(t.file);
    // Has to come before shown() reads the list, because showing the tab is what fills it.
    const QStringList written = exportTab(t.tab, t.file);
    EXPECT_EQ(written, shown(t.list));
    if (t.list == frame->RzListView_InvoicesItems) {
      // One line of captions and five of items; the two invoice headings are left out.
      EXPECT_EQ(written.size(), 6) << "the five lines, no headers";
    }
  }
  // Counted now, so that the attempts below can be checked to have written no further file.
  const int files = static_cast<int>(QDir(dir.path()).entryList({"*.csv"}, QDir::Files).size());

  // A graph tab exports nothing, nor does an operator without the right.
  show(frame->TabSheet_BreakdownGraph);
  EXPECT_FALSE(frame->ToolButton_ExportCSV->isEnabled());
  // Called directly because triggering a disabled action does nothing in Qt. The function itself
  // must also turn a graph tab away.
  frame->exportActiveList();
  show(frame->TabSheet_Invoices);
  currentOperator.setRight(OperatorRight::AllowExportData, false);
  // Without the right, two dialogs follow: the refusal, cancelled here, and then a message. Both
  // handlers have to be in place before the trigger.
  driver.expect("TForm_OperatorDenied", [](QDialog& d) { click(d, "SpeedButton_Cancel"); });
  driver.expect("TEPOS_Form_Message", [](QDialog& d) { click(d, "SpeedButton_OK"); });
  frame->ToolButton_ExportCSV->trigger();
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_EQ(static_cast<int>(QDir(dir.path()).entryList({"*.csv"}, QDir::Files).size()), files);
}

// ---- the breakdown invoices window -------------------------------------------------------------

TEST_F(InvoicesAnalysis, TheBreakdownInvoicesWindowListsExactlyItsInvoices) {
  const int a = invoice(9821, kMonday, "09:00:00", "10", "10");
  const int b = invoice(9822, kMonday, "10:00:00", "20", "20");
  const int c = invoice(9823, kMonday, "11:00:00", "0", "0");
  invoice(9824, kMonday, "12:00:00", "5", "5");  // not asked for
  testsupport::TraceCounter trace;
  TForm_BreakdownInvoicesList window;
  {
    SCOPED_TRACE("no ids: no query");
    window.loadInvoices("[Empty]", {});
    // The text is part of the window's invoice look-up, so a count of 0 means that an empty id
    // list never reached the database.
    EXPECT_EQ(trace.count("inner join addresses"), 0);
    EXPECT_EQ(window.RzListView_Invoices->rowCount(), 0);
    EXPECT_EQ(fromQ(window.Label_InvoicesTotal->text()), "£0.00");
    EXPECT_EQ(fromQ(window.Label_InvoicesCount->text()), "0 invoice(s)");
  }
  // The ids are passed out of order on purpose: the ids text must keep the order given.
  window.loadInvoices("[Furniture]", {b, a, c});
  EXPECT_EQ(fromQ(window.windowTitle()), "[Furniture] Invoices Breakdown");
  EXPECT_EQ(window.getInvoiceIdsText(),
            std::to_string(b) + "," + std::to_string(a) + "," + std::to_string(c));
  std::vector<std::string> numbers = cells(window.RzListView_Invoices, 0);
  std::sort(numbers.begin(), numbers.end());
  EXPECT_EQ(numbers, (std::vector<std::string>{"9821", "9822", "9823"}));
  // 10 + 20 + 0. Invoice 9824 with its 5 is left out although it is of the same day.
  EXPECT_EQ(fromQ(window.Label_InvoicesSubtotal->text()), "£30.00");
  EXPECT_EQ(fromQ(window.Label_InvoicesCount->text()), "3 invoice(s)");

  // Edited and saved: its new totals at once, the same row selected.
  const int row = window.RzListView_Invoices->rowOfKey(b);
  window.RzListView_Invoices->setCurrentRow(row);
  driver.expect("TForm_EditInvoice", [this, b](QDialog& d) {
    auto& editor = static_cast<TForm_EditInvoice&>(d);
    // A fatal assertion here leaves only the handler, not the test around it.
    ASSERT_EQ(editor.getInvoiceId(), b);
    ASSERT_TRUE(editor.saveInvoice());
    d.accept();
  });
  // Gives the invoice planted with a subtotal of 20 a single line of 7, so its totals change once
  // the editor saves it.
  exec("insert into InvoiceLines (fkInvoiceId, LineDescription, fkItemId, price, qty, fkPriceVatCodeId, "
       "PriceVatCalcMethod, cSubTotal, cLineTotal) values (?, 'Repair', 1, 7, 1, 1, 1, 7, 7)",
       {b});
  window.RzListView_InvoicesDblClick();
  EXPECT_EQ(driver.pending(), 0u);
  // The list is brought up to date after the edit, and the same invoice must still be at the same
  // row and selected.
  EXPECT_EQ(window.RzListView_Invoices->currentRow(), row);
  EXPECT_EQ(window.RzListView_Invoices->key(row), b);
  EXPECT_NE(fromQ(window.Label_InvoicesSubtotal->text()), "£30.00") << "the saved invoice's new totals";
}

}  // namespace
