// The invoices browser's search: the statement each state of the filter controls builds, the
// refusals of the advanced search and of "Find Invoice", the reset, and the procedure that
// answers the statement, against invoices planted in June 2030.
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "browserfixture.h"
#include "support/modaldriver.h"
#include "ui/checkedcombobox.h"
#include "ui/eposwidgets.h"
#include "values/currencytext.h"
#include "values/datetimetext.h"

namespace {

using browsertest::BrowserDatabase;
using browsertest::BrowserFrame;
using browsertest::PlantedInvoice;

// The expected statements are compared letter for letter, so the spacing counts: one space before
// the first parameter, then a comma and two spaces before each further one.
const std::string kCall = "EXEC sp_invoices_selectInvoicesData";

// Written year first, the form in which the statement and the date range text carry their dates.
std::string today() { return fromQ(QDate::currentDate().toString("yyyy-MM-dd")); }

// The numbers are positions in the drop-down list counted from 0, not database ids. The statuses
// are listed as ids 2, 4, 3, 1, so {3} ticks status 1. The first call clears whatever was ticked
// before, and an empty list leaves nothing ticked.
void tickOnly(TCheckedComboBox* box, const std::vector<int>& lines) {
  box->setAllChecked(false);
  for (int l : lines) box->setChecked(l, true);
}

// ---- the statement -----------------------------------------------------------------------------

class SearchStatement : public BrowserFrame {};

// One frame goes through all the cases in turn. Each starts from a fresh load and a search for 3
// June 2030, changes some controls, and compares both the statement and the date range text that
// result.
TEST_F(SearchStatement, EachStateOfTheControlsGivesItsStatement) {
  using Frame = TFrame_InvoicesList;
  // A reset puts both date pickers of the advanced page on the current day, so a case that leaves
  // them alone expects today twice.
  const std::string t = today();
  const std::string june3 = "2030-06-03";
  // The demo lists by name: sites 4, 1, 2, 3; statuses 2, 4, 3, 1; contact types 1, 2, 3;
  // categories 3, 2, 1, 4; payment methods 1 to 5 in display order.
  const std::string afterReset = kCall + " @startDate='" + t + "',  @endDate='" + t +
                                 "',  @daysOfWeek='2,3,4,5,6,7,1',  @contactTypeIdsList='1,2,3',  "
                                 "@locationIdsList='4,1,2,3',  @invoiceStatusIdsList='2,4,3,1',  "
                                 "@categoryIdsList='3,2,1,4'";
  // Only the weekday list differs between these cases. With an empty argument the parameter is
  // still expected, as @daysOfWeek='', because an empty weekday list is sent and not left out.
  auto advancedWithDays = [&](const std::string& days) {
    return kCall + " @startDate='" + t + "',  @endDate='" + t + "',  @daysOfWeek='" + days +
           "',  @contactTypeIdsList='1,2,3',  @locationIdsList='4,1,2,3',  @invoiceStatusIdsList='2,4,3,1',  "
           "@categoryIdsList='3,2,1,4'";
  };
  // The name appears in a failure's message, the function sets the controls, and the two texts are
  // what getSearchText and getDateRangeISOString must then give.
  const struct {
    const char* name;
    std::function<void(Frame&)> set;
    std::string statement;
    std::string dateRange;
  } cases[] = {
      {"a day, all sites", [](Frame& f) { f.MonthCalendar_InvoiceDate->setSelectedDate(QDate(2030, 6, 3)); },
       kCall + " @startDate='" + june3 + "'", june3},
      {"a day at a site",
       [](Frame& f) {
         f.MonthCalendar_InvoiceDate->setSelectedDate(QDate(2030, 6, 3));
         // The site is found by its name because "(all)" takes a line of this list as well. A
         // single site goes out as @locationId, while the advanced page sends @locationIdsList.
         f.ComboBox_DayLocation->setCurrentIndex(f.ComboBox_DayLocation->findText("Riverside Centre"));
       },
       kCall + " @startDate='" + june3 + "',  @locationId=1", june3},
      {"advanced after a reset", [](Frame& f) { f.RzPageControl_Filter->setCurrentWidget(f.TabSheet_Advanced); },
       afterReset, t + " to " + t},
      {"only Sunday",
       [](Frame& f) {
         f.RzPageControl_Filter->setCurrentWidget(f.TabSheet_Advanced);
         tickOnly(f.JvCheckedComboBox_Weekdays, {6});
       },
       advancedWithDays("1"), t + " to " + t},
      {"only Monday",
       [](Frame& f) {
         f.RzPageControl_Filter->setCurrentWidget(f.TabSheet_Advanced);
         tickOnly(f.JvCheckedComboBox_Weekdays, {0});
       },
       advancedWithDays("2"), t + " to " + t},
      {"Monday and Wednesday",
       [](Frame& f) {
         f.RzPageControl_Filter->setCurrentWidget(f.TabSheet_Advanced);
         tickOnly(f.JvCheckedComboBox_Weekdays, {0, 2});
       },
       advancedWithDays("2,4"), t + " to " + t},
      {"no day",
       [](Frame& f) {
         f.RzPageControl_Filter->setCurrentWidget(f.TabSheet_Advanced);
         tickOnly(f.JvCheckedComboBox_Weekdays, {});
       },
       advancedWithDays(""), t + " to " + t},
      {"advanced with every choice",
       [](Frame& f) {
         f.RzPageControl_Filter->setCurrentWidget(f.TabSheet_Advanced);
         // Both pickers are moved, so the range text must show the two chosen dates and not today.
         f.DateTimePicker_StartDate->setDate(QDate(2030, 6, 1));
         f.DateTimePicker_EndDate->setDate(QDate(2030, 6, 30));
         tickOnly(f.JvCheckedComboBox_ContactTypes, {1});
         // The apostrophe is doubled to stay inside the SQL text, while the percent sign goes out
         // unchanged. Taking it literally is left to the procedure, which the '50%' cases of
         // SearchProcedure cover.
         f.Edit_Address->setText("O'Neill 50%");
         f.Edit_InvoiceReference->setText("REF_1");
         tickOnly(f.JvCheckedComboBox_Locations, {1, 3});
         tickOnly(f.JvCheckedComboBox_InvoiceStatuses, {3});
         // In this and the next two boxes index 0 stands for no restriction and leaves the
         // parameter out, as the cases after a reset show. Here 2 gives noVat, then 2 gives unpaid
         // and 1 gives discounted. The next case takes the remaining choices.
         f.ComboBox_InvoiceVATFilter->setCurrentIndex(2);
         f.ComboBox_PaymentStatus->setCurrentIndex(2);
         f.ComboBox_InvoiceDiscountFilter->setCurrentIndex(1);
         f.ComboBox_LineDescription->setEditText("Local delivery");
         // Unlike the weekdays, a category list without a tick drops its parameter altogether, so
         // the expected statement ends with the line description.
         tickOnly(f.JvCheckedComboBox_ItemCategories, {});
       },
       kCall + " @startDate='2030-06-01',  @endDate='2030-06-30',  @daysOfWeek='2,3,4,5,6,7,1',  "
               "@contactTypeIdsList='2',  @addressSearchText='O''Neill 50%',  @referenceSearchText='REF_1',  "
               "@locationIdsList='1,3',  @invoiceStatusIdsList='1',  @vatType='noVat',  @paymentStatus='unpaid',  "
               "@discountFilter='discounted',  @lineDescriptionSearch='Local delivery'",
       "2030-06-01 to 2030-06-30"},
      {"the other choices",
       [](Frame& f) {
         f.RzPageControl_Filter->setCurrentWidget(f.TabSheet_Advanced);
         f.ComboBox_InvoiceVATFilter->setCurrentIndex(1);
         f.ComboBox_PaymentStatus->setCurrentIndex(1);
         f.ComboBox_InvoiceDiscountFilter->setCurrentIndex(2);
       },
       kCall + " @startDate='" + t + "',  @endDate='" + t +
           "',  @daysOfWeek='2,3,4,5,6,7,1',  @contactTypeIdsList='1,2,3',  @locationIdsList='4,1,2,3',  "
           "@invoiceStatusIdsList='2,4,3,1',  @vatType='vat',  @paymentStatus='paid',  "
           "@discountFilter='not-discounted',  @categoryIdsList='3,2,1,4'",
       t + " to " + t},
      {"a number",
       [](Frame& f) {
         f.RzPageControl_Filter->setCurrentWidget(f.TabSheet_Number);
         // A search by number sends no date, and its date range text is empty even though the
         // previous search had a day.
         f.Edit_InvoiceNumber->setText("502");
       },
       kCall + " @invoiceNumber='502'", ""},
      {"a number with the payment-method filter",
       [](Frame& f) {
         f.RzPageControl_Filter->setCurrentWidget(f.TabSheet_Number);
         f.Edit_InvoiceNumber->setText("502");
         // The ticked payment methods count only while this box is unticked. They are added last,
         // whichever page the rest of the statement comes from.
         f.CheckBox_ShowAllPaymentMethods->setChecked(false);
         tickOnly(f.JvCheckedComboBox_PaymentMethods, {0, 1});
       },
       kCall + " @invoiceNumber='502',  @paymentMethodIdsList='1,2'", ""},
      {"a day with the filter and nothing ticked",
       [](Frame& f) {
         f.MonthCalendar_InvoiceDate->setSelectedDate(QDate(2030, 6, 3));
         f.CheckBox_ShowAllPaymentMethods->setChecked(false);
         // With the filter on but nothing ticked the parameter is left out, so the statement is
         // the same as without the filter.
         tickOnly(f.JvCheckedComboBox_PaymentMethods, {});
       },
       kCall + " @startDate='" + june3 + "'", june3},
      {"Update on the Settings page", [](Frame& f) { f.RzPageControl_Filter->setCurrentWidget(f.TabSheet_Settings); },
       kCall, "2030-06-03"},
      {"Update on the Settings page with the filter",
       [](Frame& f) {
         // The Settings page adds no parameters of its own, so the payment filter becomes the
         // first and only one. The range text stays that of the day searched before.
         f.RzPageControl_Filter->setCurrentWidget(f.TabSheet_Settings);
         f.CheckBox_ShowAllPaymentMethods->setChecked(false);
         tickOnly(f.JvCheckedComboBox_PaymentMethods, {2});
       },
       kCall + " @paymentMethodIdsList='3'", "2030-06-03"},
  };
  for (const auto& c : cases) {
    // The steps before each case must undo the choices of the one before. "The other choices"
    // expects every contact type, site, status and category ticked, although the case ahead of it
    // left few of them.
    frame->loadFilterLists();
    // The previous search was a day's: the Settings page keeps its range.
    searchDay(QDate(2030, 6, 3));
    // The Settings cases expect this range to survive, so they would prove nothing if the day's
    // search had not set it.
    ASSERT_EQ(frame->getDateRangeISOString(), "2030-06-03");
    c.set(*frame);
    // Building the statement directly passes by the checks of the Search button. That is how "no
    // day" gets a statement here, while a click with no weekday ticked is refused.
    frame->buildSearch();
    EXPECT_EQ(frame->getSearchText(), c.statement) << c.name;
    EXPECT_EQ(frame->getDateRangeISOString(), c.dateRange) << c.name;
  }
  // The statements run: the procedure takes every parameter as built.
  frame->Button1Click();
  // A failed query would show up as a message box. The last box is read only if there is one, and
  // its text then explains the failure.
  EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.last().caption + ": " + boxes.last().text);
}

// The cast is valid only for a dialog of that class, so call this just from a handler expecting
// "TEPOS_Form_Message". Carriage returns are removed so that the text compares with a plain
// literal.
std::string eposText(QDialog& d) {
  std::string text = fromQ(static_cast<TEPOS_Form_Message&>(d).Memo_Message->toPlainText());
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  return text;
}

// All five lists start without a tick and get one each, in the order of the checks. In round i the
// lists before i have a tick, so list i must be the one named.
TEST_F(SearchStatement, TheAdvancedChecksInTheirOrder) {
  frame->RzPageControl_Filter->setCurrentWidget(frame->TabSheet_Advanced);
  const std::string before = frame->getSearchText();
  // The order here is the order in which the search checks the lists, and messages follows it
  // index by index. A changed order of checks needs both arrays changed.
  TCheckedComboBox* lists[] = {frame->JvCheckedComboBox_ContactTypes, frame->JvCheckedComboBox_Locations,
                               frame->JvCheckedComboBox_InvoiceStatuses, frame->JvCheckedComboBox_Weekdays,
                               frame->JvCheckedComboBox_PaymentMethods};
  const std::pair<const char*, const char*> messages[] = {
      {"No Contact Types Selected", "Please select one or more contact types"},
      {"No Locations Selected", "Please select one or more locations"},
      {"No Invoice Statuses Selected", "Please select one or more invoice statuses"},
      {"No Weekdays Selected", "Please select one or more weekdays"},
      {"No Payment Methods Selected", "Please select one or more payment methods"},
  };
  for (TCheckedComboBox* box : lists) box->setAllChecked(false);
  // Each refusal names the first list without a tick; the payment methods are checked while
  // "Show All Payment Methods" is ticked too. Enter in each of the three texts acts as Search.
  QWidget* enters[] = {frame->Edit_Address, frame->Edit_InvoiceReference, frame->ComboBox_LineDescription->lineEdit()};
  for (size_t i = 0; i < std::size(lists); ++i) {
    // Each round expects two dialogs, one for the button and one for Enter. The handler accepts
    // the dialog so that the click or key press can return.
    testsupport::ModalDriver dialogs;
    for (int press = 0; press < 2; ++press)
      dialogs.expect("TEPOS_Form_Message", [&, i](QDialog& d) {
        EXPECT_EQ(fromQ(d.windowTitle()), messages[i].first);
        EXPECT_EQ(eposText(d), messages[i].second);
        d.accept();
      });
    frame->Button_Advanced_Search->click();
    // One handler is still waiting after the click, so the click raised exactly one dialog. The
    // second is left for the Enter key.
    EXPECT_EQ(dialogs.pending(), 1u) << messages[i].first;
    // Five rounds share three texts: address, reference, line description, then address and
    // reference again.
    QTest::keyClick(enters[i % 3], Qt::Key_Return);
    EXPECT_EQ(dialogs.pending(), 0u) << messages[i].first << " " << i;
    // A refused search must leave the last statement alone, because Refresh List runs that one
    // again.
    EXPECT_EQ(frame->getSearchText(), before) << "no search after " << messages[i].first;
    // Ticking the first line satisfies this check, and the next round reaches the following one.
    lists[i]->setChecked(0, true);
  }
  EXPECT_TRUE(frame->CheckBox_ShowAllPaymentMethods->isChecked());
  // With a tick in each, no item category is needed: the parameter is left out.
  frame->JvCheckedComboBox_ItemCategories->setAllChecked(false);
  frame->Button_Advanced_Search->click();
  EXPECT_NE(frame->getSearchText(), before);
  EXPECT_EQ(frame->getSearchText().find("categoryIdsList"), std::string::npos);
  EXPECT_NE(frame->getSearchText().find("@daysOfWeek='2'"), std::string::npos);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(SearchStatement, FindInvoiceNeedsANumberAndTheKeysANumberHolds) {
  frame->RzPageControl_Filter->setCurrentWidget(frame->TabSheet_Number);
  const std::string before = frame->getSearchText();
  frame->Button_FindInvoiceNumber->click();
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "No Invoice Number Specified");
  EXPECT_EQ(boxes.last().text, "Please enter an invoice number");
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  // The refusal comes before the statement is built, so the earlier one stays.
  EXPECT_EQ(frame->getSearchText(), before);

  // Letters are dropped; Enter finds.
  QTest::keyClicks(frame->Edit_InvoiceNumber, "5a0x2");
  // The text is typed as key presses, since it is the typing that filters: "5a0x2" leaves 502.
  EXPECT_EQ(fromQ(frame->Edit_InvoiceNumber->text()), "502");
  QTest::keyClick(frame->Edit_InvoiceNumber, Qt::Key_Return);
  EXPECT_EQ(frame->getSearchText(), kCall + " @invoiceNumber='502'");
  // The list is compared by invoice number and not by id. Invoice 502 has the InvoiceId 4, as
  // TheColumnsOfARow shows.
  EXPECT_EQ(listed(), std::vector<int>{502});
  // The one box is still the earlier refusal, so the successful search added none.
  EXPECT_EQ(boxes.count(), 1u);
}

TEST_F(SearchStatement, RefreshRepeatsTheLastSearchAndResetRestoresEveryFilter) {
  const QDate june3(2030, 6, 3);
  plant(PlantedInvoice(9102, browsertest::dayText(june3)).outstanding("12"));
  searchDay(june3);
  // Kept to tell a repeated search from one built out of the controls, which are changed next.
  const std::string daySearch = frame->getSearchText();
  ASSERT_EQ(listed(), std::vector<int>{9102});

  // Filters changed without searching: Refresh List runs the day's search again.
  frame->MonthCalendar_InvoiceDate->setSelectedDate(QDate(2025, 3, 3));
  frame->RzPageControl_Filter->setCurrentWidget(frame->TabSheet_Advanced);
  frame->Edit_Address->setText("Hollis");
  frame->JvCheckedComboBox_Locations->setAllChecked(false);
  // Planted after the first search, so it can appear only if the refresh queries the database
  // again. Had the refresh read the controls, it would have built an advanced search instead of
  // the day's.
  plant(PlantedInvoice(9105, browsertest::dayText(june3, "15:00:00")).outstanding("12"));
  frame->ToolButton_RefreshList->trigger();
  EXPECT_EQ(frame->getSearchText(), daySearch);
  EXPECT_EQ(listed(), (std::vector<int>{9102, 9105}));

  // Unticking "Show All Payment Methods" shows the filter and does not search.
  ASSERT_FALSE(frame->JvCheckedComboBox_PaymentMethods->isVisibleTo(frame.get()));
  frame->CheckBox_ShowAllPaymentMethods->click();
  // isVisibleTo asks whether the control would show if the frame did, so the answer does not
  // depend on the frame being on screen.
  EXPECT_TRUE(frame->JvCheckedComboBox_PaymentMethods->isVisibleTo(frame.get()));
  EXPECT_TRUE(frame->Label_PaymentMethods->isVisibleTo(frame.get()));
  EXPECT_EQ(frame->getSearchText(), daySearch);
  // It takes effect at the next search.
  frame->RzPageControl_Filter->setCurrentWidget(frame->TabSheet_ByDay);
  tickOnly(frame->JvCheckedComboBox_PaymentMethods, {0});
  searchDay(june3);
  EXPECT_EQ(frame->getSearchText(), daySearch + ",  @paymentMethodIdsList='1'");
  EXPECT_TRUE(listed().empty()) << "neither invoice has a cash payment";

  // Reset List: every filter as at log-in, and a search for today.
  frame->ComboBox_LineDescription->setEditText("Delivery");
  frame->ComboBox_PaymentStatus->setCurrentIndex(2);
  frame->JvCheckedComboBox_Weekdays->setAllChecked(false);
  frame->Edit_InvoiceNumber->setText("12");
  // The reset starts from another page, with changes on several pages and the payment filter
  // switched on, so every check below has something to undo.
  frame->RzPageControl_Filter->setCurrentWidget(frame->TabSheet_Number);
  frame->ToolButton_ResetList->trigger();
  EXPECT_EQ(frame->RzPageControl_Filter->currentWidget(), frame->TabSheet_ByDay);
  EXPECT_EQ(frame->MonthCalendar_InvoiceDate->selectedDate(), QDate::currentDate());
  EXPECT_EQ(frame->DateTimePicker_StartDate->date(), QDate::currentDate());
  EXPECT_EQ(frame->DateTimePicker_EndDate->date(), QDate::currentDate());
  EXPECT_EQ(fromQ(frame->ComboBox_DayLocation->currentText()), "(all)");
  EXPECT_TRUE(frame->CheckBox_ShowAllPaymentMethods->isChecked());
  EXPECT_FALSE(frame->JvCheckedComboBox_PaymentMethods->isVisibleTo(frame.get()));
  for (TCheckedComboBox* box : {frame->JvCheckedComboBox_Weekdays, frame->JvCheckedComboBox_Locations,
                                frame->JvCheckedComboBox_PaymentMethods, frame->JvCheckedComboBox_ItemCategories})
    for (int i = 0; i < box->count(); ++i) EXPECT_TRUE(box->isChecked(i)) << fromQ(box->objectName()) << " " << i;
  EXPECT_TRUE(frame->Edit_Address->text().isEmpty());
  EXPECT_TRUE(frame->ComboBox_LineDescription->currentText().isEmpty());
  EXPECT_EQ(frame->ComboBox_PaymentStatus->currentIndex(), 0);
  EXPECT_TRUE(frame->Edit_InvoiceNumber->text().isEmpty());
  // The statement has neither a site nor payment methods, so the reset had put back the controls
  // before it searched.
  EXPECT_EQ(frame->getSearchText(), kCall + " @startDate='" + today() + "'");
  EXPECT_EQ(frame->getDateRangeISOString(), today());
  EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.last().caption + ": " + boxes.last().text);
}

TEST_F(SearchStatement, TheListsAndTheirCaptions) {
  const std::vector<std::string> days = {"Mon", "Tues", "Wed", "Thurs", "Fri", "Sat", "Sun"};
  std::vector<std::string> shown;
  for (int i = 0; i < frame->JvCheckedComboBox_Weekdays->count(); ++i)
    shown.push_back(fromQ(frame->JvCheckedComboBox_Weekdays->itemText(i)));
  EXPECT_EQ(shown, days);
  EXPECT_EQ(frame->ComboBox_DayLocation->count(), 5) << "(all) and the four sites";
  EXPECT_EQ(frame->JvCheckedComboBox_ContactTypes->maxVisibleItems(), 3);
  EXPECT_EQ(frame->JvCheckedComboBox_ItemCategories->maxVisibleItems(), 4);
  EXPECT_TRUE(frame->JvCheckedComboBox_ItemCategories->toolTip().isEmpty());
  EXPECT_EQ(fromQ(frame->JvCheckedComboBox_Locations->toolTip()), "Right click drop down list for options.");
  // The suggestions: the services first, then the item types; 30 lines shown.
  EXPECT_EQ(frame->ComboBox_LineDescription->maxVisibleItems(), 30);
  // The first line is read below, so an empty list has to stop the test here.
  ASSERT_GT(frame->ComboBox_LineDescription->count(), 0);
  DataSet ds;
  ASSERT_TRUE(DataModule_SQLServer->RunSelectQuery(
      ds, "select ServiceName from services where disabled=0 order by fkServiceCategoryId, SortOrder"));
  // The data set is filled again by the next query, so the count is kept now.
  const int services = ds.recordCount();
  if (services > 0) {
    EXPECT_EQ(frame->ComboBox_LineDescription->itemText(0), toQ(ds.field(0).asString()));
  }
  ASSERT_TRUE(DataModule_SQLServer->RunSelectQuery(
      ds, "select WeightDescription from weights where system=0 order by fkCategoryId, WeightDescription"));
  EXPECT_EQ(frame->ComboBox_LineDescription->count(), services + ds.recordCount());
  // The services take positions 0 to services - 1, so the first item type stands at position
  // services. With 12 services that is position 12.
  EXPECT_EQ(frame->ComboBox_LineDescription->itemText(services), toQ(ds.field(0).asString()));
  // The Custom page is hidden.
  EXPECT_FALSE(frame->RzPageControl_Filter->isTabVisible(frame->RzPageControl_Filter->indexOf(frame->TabSheet_Custom)));
  // The page is hidden but not removed, so it can still be found by its widget and keeps its
  // caption.
  EXPECT_EQ(fromQ(frame->RzPageControl_Filter->tabText(frame->RzPageControl_Filter->indexOf(frame->TabSheet_Custom))),
            "Custom");
}

// ---- the procedure -----------------------------------------------------------------------------

class SearchProcedure : public BrowserDatabase {
 protected:
  void SetUp() override {
    BrowserDatabase::SetUp();
    // A fatal failure in the base class ends only its own SetUp, so without this check the
    // planting would go on with no usable database.
    if (HasFatalFailure()) return;
    // The weekday cases rest on this: 2 June is day 1, 3 June day 2 and 5 June day 4.
    ASSERT_EQ(QDate(2030, 6, 2).dayOfWeek(), Qt::Sunday);
    // 9101: Sunday's last second at site 2, awaiting delivery, to the organisation contact, paid
    // by card, a line "Sofa, 50% off" without an item. 9102: Monday's first second, open, to an
    // individual, with tax, a discount and £5 unpaid, a furniture item's line, cash. 9103:
    // Wednesday, customer address of a referred client, no stored balance. 9104: a decoy reference.
    const int a = plant(PlantedInvoice(9101, "2030-06-02 23:59:59")
                            .invoiceAddressId(5)
                            .customerAddressId(5)
                            .locationId(2)
                            .statusId(2)
                            .taxTotal("0")
                            .total("10")
                            .reference("50% O'Brien"));
    line(a, "Sofa, 50% off");
    pay(a, 2, "10");
    const int b = plant(PlantedInvoice(9102, "2030-06-03 00:00:00").discountGross("1.5").outstanding("5"));
    line(b, "Armchair", 2);
    pay(b, 1, "7");
    // The NULL balance counts as paid: the 'paid' case expects this invoice and the 'unpaid' case
    // does not.
    plant(PlantedInvoice(9103, "2030-06-05 12:00:00")
              .invoiceAddressId(3)
              .customerAddressId(6)
              .locationId(3)
              .taxTotal("0")
              .total("10")
              .outstanding("NULL"));
    // This reference catches a search that reads its text as a pattern. With the percent sign as a
    // wildcard '50%' would match "500 OBrien" too, and '5_' or '[5]' would match where nothing is
    // expected.
    plant(PlantedInvoice(9104, "2030-06-04 09:00:00").reference("500 OBrien"));
    // The placeholder invoice dated inside the month all the same.
    exec("update invoices set InvoiceDate='2030-06-03 10:00:00' where InvoiceId=1");
  }
  // The extra parameters must begin with a comma, because they follow the end date. The numbers
  // are sorted here, so these cases say nothing about the order of the rows.
  std::vector<int> june(const std::string& parameters) {
    std::vector<int> got = numbers(kCall + " @startDate='2030-06-01',  @endDate='2030-06-30'" + parameters);
    std::sort(got.begin(), got.end());
    return got;
  }
};

TEST_F(SearchProcedure, EachFilterOnItsOwn) {
  using V = std::vector<int>;
  // A parameter left out restricts nothing, while an empty list matches nothing: no @daysOfWeek
  // gives all four invoices and @daysOfWeek='' gives none. A builder that sent the one for the
  // other would change the result.
  const struct {
    std::string parameters;
    V expected;
  } cases[] = {
      {"", {9101, 9102, 9103, 9104}},
      {",  @daysOfWeek='1'", {9101}},
      {",  @daysOfWeek='2'", {9102}},
      {",  @daysOfWeek='2,4'", {9102, 9103}},
      {",  @daysOfWeek='2,3,4,5,6,7,1'", {9101, 9102, 9103, 9104}},
      {",  @daysOfWeek=''", {}},
      {",  @locationId=2", {9101}},
      {",  @locationIdsList='1,3'", {9102, 9103, 9104}},
      {",  @locationIdsList=''", {}},
      {",  @invoiceStatusIdsList='2'", {9101}},
      {",  @contactTypeIdsList='2'", {9101}},
      {",  @contactTypeIdsList='1,3'", {9102, 9103, 9104}},
      {",  @addressSearchText='okafor'", {9103}},
      {",  @addressSearchText='thornby joinery'", {9101}},
      {",  @referenceSearchText='50% O''Brien'", {9101}},
      {",  @referenceSearchText='50%'", {9101}},
      {",  @referenceSearchText='5_'", {}},
      {",  @referenceSearchText='[5]'", {}},
      {",  @lineDescriptionSearch='50% off'", {9101}},
      {",  @lineDescriptionSearch='50_'", {}},
      {",  @vatType='vat'", {9102, 9104}},
      {",  @vatType='noVat'", {9101, 9103}},
      {",  @paymentStatus='paid'", {9101, 9103, 9104}},
      {",  @paymentStatus='unpaid'", {9102}},
      {",  @discountFilter='discounted'", {9102}},
      {",  @discountFilter='not-discounted'", {9101, 9103, 9104}},
      {",  @categoryIdsList='2'", {9102}},
      {",  @categoryIdsList='3,4'", {}},
      {",  @paymentMethodIdsList='2'", {9101}},
      {",  @paymentMethodIdsList='1,3'", {9102}},
      {",  @invoiceNumber='9102'", {9102}},
      {",  @invoiceNumber='009103'", {9103}},
      {",  @invoiceNumber='1.2'", {}},
      {",  @invoiceNumber='-'", {}},
      {",  @invoiceNumber='9102a'", {}},
      {",  @invoiceNumber=''", {}},
      {",  @invoiceNumber='1234567890'", {}},  // past a whole number
      {",  @invoiceNumber='499'", {}},
      {",  @locationIdsList='1',  @vatType='vat',  @referenceSearchText='obrien'", {9104}},
  };
  // An invoice number is compared as a number, so '009103' finds 9103, while '1.2', '-' and
  // '9102a' find nothing. The last case combines three filters, and 'obrien' reaches only 9104
  // because the reference of 9101 has an apostrophe after the O.
  for (const auto& c : cases) EXPECT_EQ(june(c.parameters), c.expected) << c.parameters;
  // The unusable numbers must give an empty result and not an SQL error, which would bring up a
  // box.
  EXPECT_TRUE(boxes.empty());
}

TEST_F(SearchProcedure, DatesAreWholeDaysAndANumberKeepsToThem) {
  using V = std::vector<int>;
  // Unlike june, this adds no dates, so each call shows what its own parameters do.
  auto sorted = [this](const std::string& parameters) {
    std::vector<int> got = numbers(kCall + parameters);
    std::sort(got.begin(), got.end());
    return got;
  };
  // A start date alone means that single day, not everything from it onwards.
  EXPECT_EQ(sorted(" @startDate='2030-06-02'"), V{9101}) << "the day's last second";
  EXPECT_EQ(sorted(" @startDate='2030-06-03'"), V{9102}) << "the day's first second";
  EXPECT_EQ(sorted(" @startDate='2030-06-02',  @endDate='2030-06-03'"), (V{9101, 9102}));
  EXPECT_EQ(sorted(" @startDate='2030-06-03',  @endDate='2030-06-05'"), (V{9102, 9103, 9104}));
  // The times are dropped from both ends. Taken literally, 18:00 to 08:00 would be a reversed
  // range and miss the invoice of 09:00.
  EXPECT_EQ(sorted(" @startDate='2030-06-04 18:00:00',  @endDate='2030-06-04 08:00:00'"), V{9104});
  // Reversed days are not swapped: the result is empty.
  EXPECT_EQ(sorted(" @startDate='2030-06-06',  @endDate='2030-06-05'"), V{});
  EXPECT_EQ(sorted(" @startDate='2030-06-03',  @invoiceNumber='9102'"), V{9102});
  // The dates and the number must both hold, so the right number on the wrong day finds nothing.
  EXPECT_EQ(sorted(" @startDate='2030-06-04',  @invoiceNumber='9102'"), V{});
  EXPECT_EQ(sorted(" @endDate='2030-06-02',  @invoiceNumber='9102'"), V{});
  EXPECT_EQ(sorted(" @invoiceNumber='502'"), V{502});
  // An end date alone is open towards the past and may bring in older invoices, so only the two at
  // the boundary are checked.
  const std::vector<int> upToSunday = sorted(" @endDate='2030-06-02'");
  EXPECT_TRUE(std::count(upToSunday.begin(), upToSunday.end(), 9101) == 1 &&
              std::count(upToSunday.begin(), upToSunday.end(), 9102) == 0);

  // Neither a date nor a number: every invoice but the placeholder, in date order then by id.
  DataSet ds;
  ASSERT_TRUE(DataModule_SQLServer->RunSelectQuery(ds, kCall));
  // A count gives one row even for an empty table, so there is a value to read.
  const int64_t all = *DataModule_SQLServer->selectInteger("select count(*) from invoices where system=0");
  EXPECT_EQ(ds.recordCount(), all);
  // An empty text sorts before any date, which lets the first row pass the order check.
  std::string previous;
  int previousId = 0;
  for (; !ds.eof(); ds.next()) {
    EXPECT_NE(ds.fieldByName("InvoiceId").asInteger(), 1);
    const std::string date = dateTimeToSqlText(ds.fieldByName("InvoiceDate").asDateTime());
    const int id = ds.fieldByName("InvoiceId").asInteger();
    // Dates are compared as text, which works while they are written year first at a fixed width.
    // On equal dates the id must grow, so a row repeated by a join would fail here as well.
    EXPECT_TRUE(date > previous || (date == previous && id > previousId)) << date << " " << id;
    previous = date;
    previousId = id;
  }
}

TEST_F(SearchProcedure, TheColumnsOfARow) {
  DataSet ds;
  ASSERT_TRUE(DataModule_SQLServer->RunSelectQuery(ds, kCall + " @invoiceNumber='502'"));
  ASSERT_EQ(ds.recordCount(), 1);
  EXPECT_EQ(ds.fieldByName("InvoiceId").asInteger(), 4);
  EXPECT_EQ(ds.fieldByName("AddressId").asInteger(), 5);
  EXPECT_EQ(ds.fieldByName("calc_FullName").asString(), "Dana Whitlow");
  EXPECT_EQ(ds.fieldByName("PostCode").asString(), "QX2 7HT");
  EXPECT_EQ(ds.fieldByName("Customer_PostCode").asString(), "QX2 7HT");
  EXPECT_EQ(ds.fieldByName("InvoiceStatusName").asString(), "Closed");
  EXPECT_EQ(ds.fieldByName("ContactTypeName").asString(), "Organisation");
  const std::string methods = ds.fieldByName("PaymentMethodNames").asString();
  // The order of the names within the text is not fixed, so both orders pass.
  EXPECT_TRUE(methods == "Cheque, Gift voucher" || methods == "Gift voucher, Cheque") << methods;
  EXPECT_EQ(ds.fieldByName("LocationName").asString(), "Station Road Shop");
  EXPECT_EQ(ds.fieldByName("InvoiceReference").asString(), "TJ-ORDERS");
  EXPECT_EQ(ds.fieldByName("InvoiceTotal").asCurrency(), Currency(60));
  EXPECT_FALSE(ds.fieldByName("OutstandingBalance").isNull());
  // For these columns only their presence is checked, not their values.
  for (const char* column :
       {"InvoiceNumber", "InvoiceDate", "SubTotal", "TaxTotal", "DiscountNetTotal", "DiscountGrossTotal", "address",
        "Customer_calc_FullName", "Customer_address", "calc_InvoiceItemNumbers"})
    EXPECT_TRUE(ds.hasField(column)) << column;
  // An invoice without payments: an empty text.
  ASSERT_TRUE(DataModule_SQLServer->RunSelectQuery(ds, kCall + " @invoiceNumber='9103'"));
  EXPECT_EQ(ds.fieldByName("PaymentMethodNames").asString(), "");
  // The missing balance must arrive as NULL and not as 0, which would read as a settled amount.
  EXPECT_TRUE(ds.fieldByName("OutstandingBalance").isNull());
}

TEST_F(SearchProcedure, PaymentsOfTheListedInvoicesAndTheFilterLists) {
  // Each payment becomes "method:amount". A multiset ignores the order of the rows but still
  // counts two equal payments twice.
  auto payments = [](const std::string& ids) {
    DataSet ds;
    // The lambda returns a value, so a fatal ASSERT cannot be used inside it.
    EXPECT_TRUE(DataModule_SQLServer->RunSelectQuery(
        ds, "EXEC sp_InvoicePayments_selectPaymentsForInvoiceIds @invoiceIds='" + ids + "'"));
    std::multiset<std::string> out;
    for (; !ds.eof(); ds.next())
      out.insert(std::to_string(ds.fieldByName("fkPaymentMethodId").asInteger()) + ":" +
                 formatCurrencyPlain(ds.fieldByName("PaymentAmount").asCurrency()));
    return out;
  };
  // These are invoice ids and not numbers. Id 4 is invoice 502, whose 50.00 by cheque and 10.00 by
  // gift voucher make up its total of 60.
  EXPECT_EQ(payments("2,4"), (std::multiset<std::string>{"1:10.00", "2:14.00", "3:50.00", "4:10.00"}));
  // An empty list of ids is a valid call that returns no rows, as happens when no invoice is
  // listed.
  EXPECT_TRUE(payments("").empty());
  EXPECT_TRUE(payments("999999").empty());

  // The rows are kept in the order they arrive, so the comparisons below check the sorting as well
  // as the names.
  auto column = [](const std::string& call, const char* field) {
    DataSet ds;
    EXPECT_TRUE(DataModule_SQLServer->RunSelectQuery(ds, call));
    std::vector<std::string> out;
    for (; !ds.eof(); ds.next()) out.push_back(ds.fieldByName(field).asString());
    return out;
  };
  // Every method, the disabled gift voucher too, in display order.
  EXPECT_EQ(column("EXEC sp_paymentMehods_selectMethodNames", "PaymentMethodName"),
            (std::vector<std::string>{"Cash", "Card", "Cheque", "Gift voucher", "Contact credit"}));
  // Sorted by name, these are ids 2, 4, 3, 1, the order in which the statements above list the
  // statuses.
  EXPECT_EQ(column("EXEC sp_itemLocations_selectInvoiceStatuses", "InvoiceStatusName"),
            (std::vector<std::string>{"Awaiting delivery", "Cancelled", "Closed", "Open"}));
}

}  // namespace
