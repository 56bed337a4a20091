// Tax years of a donor's sales: the years made around the dates (back to the zero date), the
// boundaries of 5 and 6 April, pruning and labels, an entry that fits no year, and the claim
// figure on proceeds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "giftaid/taxyearbreakdown.h"
#include "support/messageboxrecorder.h"
#include "values/currencytext.h"

namespace {

// Checks how dated amounts are gathered into tax years that run from 6 April to 5 April, and how
// the claim on proceeds is rounded. The table of sales is added entry by entry, build makes the
// years once, and the test then compares labels and works out each total again from the entries.
// Two single tests look at the date range kept while entries are added and at an entry that no
// year covers. A second table passes proceeds through giftAidClaimOn and compares the result at
// four decimals and at pence. Entries go in before build, since findTaxYear answers -1 until years
// exist.
struct Sale {
  DateTime date;
  const char* amount;
};

// Each expected label ends with the year's entry count in brackets, so one comparison of the label
// lists checks the order of the years, which of them were pruned and how many sales each one took.
struct YearsCase {
  const char* name;
  std::vector<Sale> sales;  // in the order added
  bool keepEmptyYears;
  std::vector<std::string> labels;
};

class TaxYears : public ::testing::TestWithParam<YearsCase> {};

TEST_P(TaxYears, MakesFillsPrunesAndLabelsTheYears) {
  TaxYearBreakdown breakdown;
  int itemId = 100;
  for (const Sale& s : GetParam().sales) {
    // The three ids come from one counter but differ: the first sale has item id 100, item number
    // 5100 and invoice id 101. Arguments stored in each other's place therefore show up in the
    // checks on the entries.
    breakdown.addTransaction(itemId, itemId + 5000, itemId + 1, s.date, parseCurrency(s.amount));
    ++itemId;
  }
  breakdown.build(GetParam().keepEmptyYears);
  std::vector<std::string> labels;
  for (int i = 0; i < breakdown.getTaxYearCount(); ++i) labels.push_back(breakdown.getTaxYear(i).label);
  EXPECT_EQ(labels, GetParam().labels);

  // Every entry sits in exactly one year, inside it, and each year's total is its entries' sum.
  size_t placed = 0;
  for (int i = 0; i < breakdown.getTaxYearCount(); ++i) {
    const taxYear_t year = breakdown.getTaxYear(i);
    EXPECT_EQ(year.startDate.month(), 4);
    EXPECT_EQ(year.startDate.day(), 6);
    EXPECT_EQ(year.endDate.month(), 4);
    EXPECT_EQ(year.endDate.day(), 5);
    EXPECT_EQ(year.endDate.year(), year.startDate.year() + 1);
    Currency sum;
    for (const taxYearTransactionEntry_t& e : year.entries) {
      sum += e.amount;
      // The lookup by date has to agree with the place build chose, which matters most for sales
      // next to midnight between 5 and 6 April.
      EXPECT_EQ(breakdown.findTaxYear(e.date), i);
      EXPECT_EQ(e.itemNumber, e.itemId + 5000);
      EXPECT_EQ(e.invoiceId, e.itemId + 1);
    }
    // The sum starts at zero, so a kept year without sales must also have a zero total.
    EXPECT_EQ(year.total, sum);
    placed += year.entries.size();
  }
  // The loops above only visit entries that were placed; this count is what catches a sale that
  // build left out.
  EXPECT_EQ(placed, GetParam().sales.size());
}

// The zero date falls in the year that starts on 6 April 1899, which is why an empty breakdown
// that keeps empty years yields exactly that one. The last case lies before the zero date: 06:00
// on 6 April must stay on the 6th and 23:00 on 5 April on the 5th, although both date values are
// negative.
INSTANTIATE_TEST_SUITE_P(
    Cases, TaxYears,
    ::testing::Values(
        YearsCase{"FifthAndSixthOfApril",
                  {{DateTime(2024, 4, 5), "1.00"}, {DateTime(2024, 4, 6), "2.00"}},
                  false,
                  {"06/04/2023 to 05/04/2024 (1)", "06/04/2024 to 05/04/2025 (1)"}},
        YearsCase{"FirstOfJanuary", {{DateTime(2024, 1, 1), "3.00"}}, false, {"06/04/2023 to 05/04/2024 (1)"}},
        YearsCase{"AYearWithoutSalesIsDroppedAndTheRestStayOldestFirst",
                  {{DateTime(2023, 6, 10), "4.00"}, {DateTime(2021, 5, 20), "5.00"}},
                  false,
                  {"06/04/2021 to 05/04/2022 (1)", "06/04/2023 to 05/04/2024 (1)"}},
        YearsCase{"AYearWithoutSalesIsKeptWhenAsked",
                  {{DateTime(2023, 6, 10), "4.00"}, {DateTime(2021, 5, 20), "5.00"}},
                  true,
                  {"06/04/2021 to 05/04/2022 (1)", "06/04/2022 to 05/04/2023 (0)", "06/04/2023 to 05/04/2024 (1)"}},
        YearsCase{"TwoSalesOnOneDay",
                  {{DateTime(2023, 11, 2, 9, 0), "1.50"}, {DateTime(2023, 11, 2, 16, 30), "2.25"}},
                  false,
                  {"06/04/2023 to 05/04/2024 (2)"}},
        YearsCase{"LateOnTheFifthAndMidnightOfTheSixth",
                  {{DateTime(2024, 4, 5, 23, 59, 59), "1.00"}, {DateTime(2024, 4, 6, 0, 0), "1.00"}},
                  false,
                  {"06/04/2023 to 05/04/2024 (1)", "06/04/2024 to 05/04/2025 (1)"}},
        YearsCase{"NoEntriesKeptGiveTheYearAroundTheZeroDate", {}, true, {"06/04/1899 to 05/04/1900 (0)"}},
        YearsCase{"NoEntriesPrunedGiveNoYear", {}, false, {}},
        YearsCase{"ASaleOnTheZeroDate", {{DateTime(), "7.00"}}, false, {"06/04/1899 to 05/04/1900 (1)"}},
        YearsCase{"BeforeTheZeroDateTheTimeOfDayCountsForward",
                  {{DateTime(1899, 4, 6, 6, 0), "1.00"}, {DateTime(1899, 4, 5, 23, 0), "1.00"}},
                  false,
                  {"06/04/1898 to 05/04/1899 (1)", "06/04/1899 to 05/04/1900 (1)"}}),
    [](const ::testing::TestParamInfo<YearsCase>& info) { return std::string(info.param.name); });

TEST(TaxYearBreakdown, StartsEmptyAndTracksTheRangeOfItsDates) {
  TaxYearBreakdown breakdown;
  EXPECT_EQ(breakdown.getTaxYearCount(), 0);
  EXPECT_EQ(breakdown.earliestDate.value(), 0.0);
  EXPECT_EQ(breakdown.latestDate.value(), 0.0);
  breakdown.addTransaction(1, 1, 1, DateTime(2022, 8, 1, 12, 0), Currency(1));
  EXPECT_EQ(breakdown.earliestDate, DateTime(2022, 8, 1, 12, 0)) << "the first entry sets both";
  EXPECT_EQ(breakdown.latestDate, DateTime(2022, 8, 1, 12, 0));
  // The same day at an earlier hour moves earliestDate, so the range keeps the time of day and not
  // just the day.
  breakdown.addTransaction(2, 2, 2, DateTime(2022, 8, 1, 9, 0), Currency(1));
  breakdown.addTransaction(3, 3, 3, DateTime(2024, 2, 1), Currency(1));
  EXPECT_EQ(breakdown.earliestDate, DateTime(2022, 8, 1, 9, 0));
  EXPECT_EQ(breakdown.latestDate, DateTime(2024, 2, 1));
  ASSERT_EQ(breakdown.entries.size(), 3u);
  EXPECT_EQ(breakdown.entries[1].itemId, 2) << "in the order added";
  EXPECT_EQ(breakdown.findTaxYear(DateTime(2023, 1, 1)), -1) << "no years before build";
}

TEST(TaxYearBreakdown, AnEntryThatFitsNoYearIsReportedAndLeftOut) {
  testsupport::MessageBoxRecorder boxes;
  TaxYearBreakdown breakdown;
  breakdown.addTransaction(1, 501, 9, DateTime(2023, 5, 1), parseCurrency("10.00"));
  // An entry put in beside addTransaction, outside the range the years are made for.
  breakdown.entries.push_back({2, 502, 9, DateTime(2030, 1, 1), parseCurrency("99.00")});
  breakdown.addTransaction(3, 503, 9, DateTime(2023, 7, 1), parseCurrency("5.00"));
  // The entry pushed in directly did not move latestDate, so the range is 1 May to 1 July 2023 and
  // only one year is made. 2030 lies outside it, which costs one message and not the whole build.
  breakdown.build(false);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().text, "Unable to allocate period for item");
  EXPECT_EQ(boxes.last().caption, "Error");
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  ASSERT_EQ(breakdown.getTaxYearCount(), 1);
  EXPECT_EQ(breakdown.getTaxYear(0).label, "06/04/2023 to 05/04/2024 (2)");
  EXPECT_EQ(formatCurrency(breakdown.getTaxYear(0).total, false), "15.00") << "the following entry was still placed";
}

struct ClaimCase {
  const char* proceeds;
  const char* claim4dp;
  const char* shown;
};

class ClaimFigure : public ::testing::TestWithParam<ClaimCase> {};

TEST_P(ClaimFigure, AQuarterOfTheProceedsHalvesToEvenThenShownToPence) {
  const Currency claim = giftAidClaimOn(parseCurrency(GetParam().proceeds));
  EXPECT_EQ(formatCurrencyPlain4dp(claim), GetParam().claim4dp);
  EXPECT_EQ(formatCurrency(claim, true), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClaimFigure,
                         ::testing::Values(ClaimCase{"0.02", "0.0050", "£0.01"}, ClaimCase{"0.01", "0.0025", "£0.00"},
                                           ClaimCase{"10.00", "2.5000", "£2.50"},
                                           ClaimCase{"0.0002", "0.0000", "£0.00"},
                                           ClaimCase{"0.0006", "0.0002", "£0.00"},
                                           ClaimCase{"640.00", "160.0000", "£160.00"}));

}  // namespace
