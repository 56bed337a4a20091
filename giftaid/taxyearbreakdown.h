#pragma once
// One donor's dated sale proceeds put into UK tax years (6 April to 5 April of the next calendar
// year): the years that cover them, oldest first, each with its entries, total and label. A
// plain class, made for one donor, filled, built once, read by index and dropped.
//
//   TaxYearBreakdown breakdown;
//   breakdown.addTransaction(itemId, itemNumber, invoiceId, saleDate, salePrice);
//   breakdown.build(false);
//   for (int i = 0; i < breakdown.getTaxYearCount(); ++i) use(breakdown.getTaxYear(i));
#include <string>
#include <vector>

#include "values/currency.h"
#include "values/datetime.h"

struct taxYearTransactionEntry_t {
  int itemId = -1;
  int itemNumber = 0;
  int invoiceId = -1;
  DateTime date;  // the sale date: it alone decides the year
  Currency amount;
};

struct taxYear_t {
  DateTime startDate;  // 6 April, midnight
  DateTime endDate;    // 5 April of the next calendar year, midnight
  std::vector<taxYearTransactionEntry_t> entries;  // in the order they were added
  std::string label;   // "06/04/2023 to 05/04/2024 (3)"
  Currency total;      // the entries' amounts added exactly
};

class TaxYearBreakdown {
 public:
  void addTransaction(int itemId, int itemNumber, int invoiceId, DateTime date, Currency amount);
  // Makes the years from the first start to the last end, puts each entry into its year, drops
  // the years left empty unless keepEmptyYears, and labels the rest. Once, after every entry:
  // it does not clear the years first. An entry that fits no year is reported and left out.
  void build(bool keepEmptyYears);
  // The index of the first year holding the date (its start to the end of its last day); -1.
  int findTaxYear(DateTime date) const;
  int getTaxYearCount() const { return static_cast<int>(taxYears.size()); }
  // The index must lie in 0 .. count - 1.
  taxYear_t getTaxYear(int index) const { return taxYears[static_cast<size_t>(index)]; }

  std::vector<taxYearTransactionEntry_t> entries;
  std::vector<taxYear_t> taxYears;
  DateTime earliestDate;  // the zero date (1899-12-30) until the first entry
  DateTime latestDate;
};

// The Gift Aid claim on proceeds: 25 %, by money multiplication (the ten-thousandths times
// 2500 / 10000, nearest unit, halves to even).
Currency giftAidClaimOn(Currency proceeds);
