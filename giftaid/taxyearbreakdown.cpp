/*
 * Sorts sale proceeds into tax years and works out the Gift Aid claim on a sum. Adding a
 * transaction stores it and widens the span from earliest to latest date; the build turns that
 * span into an unbroken run of years, looks up each entry's year by its date and writes the labels
 * last, as they hold the entry counts.
 */
#include "giftaid/taxyearbreakdown.h"

#include <QApplication>
#include <QDate>

#include "platform/messagebox.h"
#include "platform/qtext.h"

namespace {

// A date-time as a point on one time line. Before the zero date the system's value counts the
// days back but the time of day forward, so values there do not order by time; this does.
double timeline(DateTime d) {
  // 29/12/1899 18:00 gives -1 + 0.75 = -0.25, which is later than that day's midnight at -1.
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
  d.decode(year, month, day, hour, minute, second, msec);
  return d.date().value() + (hour * 3600000.0 + minute * 60000.0 + second * 1000.0 + msec) / 86400000.0;
}

bool afterFifthOfApril(DateTime d) {
  const QDate date = d.toQDate();
  return date.dayOfYear() > QDate(date.year(), 4, 5).dayOfYear();
}

std::string dayText(DateTime d) { return fromQ(d.toQDate().toString("dd/MM/yyyy")); }

}  // namespace

void TaxYearBreakdown::addTransaction(int itemId, int itemNumber, int invoiceId, DateTime date, Currency amount) {
  if (entries.empty()) {
    earliestDate = date;
    latestDate = date;
  } else {
    if (timeline(date) < timeline(earliestDate)) earliestDate = date;
    if (timeline(date) > timeline(latestDate)) latestDate = date;
  }
  entries.push_back({itemId, itemNumber, invoiceId, date, amount});
}

void TaxYearBreakdown::build(bool keepEmptyYears) {
  const int firstYear = earliestDate.year();
  // Sales from 10/03/2023 to 06/04/2024 give a first start of 06/04/2022 and a last end of
  // 05/04/2025: three years.
  const DateTime firstStart(afterFifthOfApril(earliestDate) ? firstYear : firstYear - 1, 4, 6);
  const int lastYear = latestDate.year();
  const DateTime lastEnd(afterFifthOfApril(latestDate) ? lastYear + 1 : lastYear, 4, 5);

  DateTime end = firstStart.addDays(-1);
  for (;;) {
    taxYear_t year;
    year.startDate = end.addDays(1);
    year.endDate = DateTime(end.year() + 1, end.month(), end.day());
    end = year.endDate;
    taxYears.push_back(std::move(year));
    if (timeline(end) >= timeline(lastEnd)) break;
  }

  for (const taxYearTransactionEntry_t& entry : entries) {
    const int at = findTaxYear(entry.date);
    if (at < 0) {
      showMessageBox(QApplication::activeWindow(), "Error", "Unable to allocate period for item", MsgIcon::Error);
      continue;
    }
    taxYear_t& year = taxYears[static_cast<size_t>(at)];
    year.entries.push_back(entry);
    year.total += entry.amount;
  }

  if (!keepEmptyYears) {
    // Backwards, so that an erase shifts only years already looked at.
    for (size_t i = taxYears.size(); i-- > 0;)
      if (taxYears[i].entries.empty()) taxYears.erase(taxYears.begin() + static_cast<std::ptrdiff_t>(i));
  }

  for (taxYear_t& year : taxYears)
    year.label = dayText(year.startDate) + " to " + dayText(year.endDate) + " (" +
                 std::to_string(year.entries.size()) + ")";
}

int TaxYearBreakdown::findTaxYear(DateTime date) const {
  const double at = timeline(date);
  // The upper bound is the midnight after the last day, itself excluded: 5 April 23:59 still
  // belongs to the year ending that day.
  for (size_t i = 0; i < taxYears.size(); ++i)
    if (timeline(taxYears[i].startDate) <= at && at < timeline(taxYears[i].endDate.addDays(1)))
      return static_cast<int>(i);
  return -1;
}

// Raw 2500 is 0.25, so 80.00 gives 20.00.
Currency giftAidClaimOn(Currency proceeds) { return proceeds * Currency::fromRaw(2500); }
