/*
 * Reads the VAT codes and rounding pivot dates into program-wide vectors and answers lookups from
 * them without going back to the database. Lookups by id go through findVatCodeIndex, which also
 * resolves -1 to the default, so getDefaultVatCodeId must have run before they find anything.
 * splitPrice takes its rate from the same vector and works on raw scaled integers, so no floating
 * point enters the amounts. An index is good only until the next reload, which clears and refills
 * the vector.
 */
#include "invoices/vathelpers.h"

#include <cstdint>

#include "core/datamodule_sqlserver.h"
#include "platform/messagebox.h"
#include "platform/outputsink.h"
#include "values/currencytext.h"

namespace vatHelpers {

std::vector<vatCode_t> vatCodes;
int defaultVatCodeIndex = -1;
int defaultVatCodeId = -1;
std::vector<vatRoundingPivotDate_t> vatRoundingPivotDates;

namespace {

__extension__ using Int128 = __int128;

// The rows of a select, or none when the main database is not there or the query failed (the
// data module has reported it).
bool runSelect(DataSet& ds, const std::string& sql) {
  // A null data module short-circuits to false, so a load before the database exists sees no rows
  // instead of crashing.
  return DataModule_SQLServer != nullptr && DataModule_SQLServer->RunSelectQuery(ds, sql);
}

std::string describe(const vatCode_t& code) {
  return code.VatCode + ": " + code.VatCodeName + " (" + formatCurrency(code.VatRate, false) + "%)";
}

// a / b cut toward zero, as every quotient of the split is.
int64_t truncatedQuotient(Int128 a, Int128 b) { return static_cast<int64_t>(a / b); }

// a / b to the nearest integer, an exact half to the even neighbour (b > 0).
int64_t roundedQuotient(Int128 a, Int128 b) {
  // 25 / 10 gives q 2 and twice 10, an exact half on an even q, so it stays 2; 35 / 10 goes from 3
  // to 4, and -35 / 10 from -3 to -4.
  Int128 q = a / b;
  Int128 r = a % b;  // the sign of a
  Int128 twice = (r < 0 ? -r : r) * 2;
  if (twice > b || (twice == b && q % 2 != 0)) q += (a < 0 ? -1 : 1);
  return static_cast<int64_t>(q);
}

}  // namespace

void getDefaultVatCodeId() {
  // Cleared before the select, so a failed query leaves an empty cache, not the old codes, and
  // ends in the same message box as an empty table.
  vatCodes.clear();
  defaultVatCodeIndex = -1;
  DataSet ds;
  runSelect(ds, "select VatCodeId, VatCodeName, VatCode, VatRate, VatCodeDefault from VatCodes order by VatCodeId");
  for (int row = 0; !ds.eof(); ds.next(), ++row) {
    vatCode_t code;
    code.VatCodeId = ds.fieldByName("VatCodeId").asInteger();
    code.VatCodeName = ds.fieldByName("VatCodeName").asString();
    code.VatCode = ds.fieldByName("VatCode").asString();
    code.VatRate = ds.fieldByName("VatRate").asCurrency();
    // Rows arrive in id order and the index test lets just the first flagged row in, so further
    // flagged rows are ignored. row counts in step with push_back and is therefore the index in
    // vatCodes.
    if (defaultVatCodeIndex == -1 && ds.fieldByName("VatCodeDefault").asBoolean()) {
      defaultVatCodeIndex = row;
      defaultVatCodeId = code.VatCodeId;
    }
    vatCodes.push_back(std::move(code));
  }
  ds.close();
  if (vatCodes.empty()) {
    showMessageBox("No VAT Codes",
                   "vatHelpers::getDefaultVatCodeId: No VAT codes found in database, add a VAT code in "
                   "Administration area or contact Ardmere IT to resolve this issue.",
                   MsgIcon::Error);
  } else if (defaultVatCodeIndex == -1) {
    defaultVatCodeIndex = 0;
    defaultVatCodeId = vatCodes.front().VatCodeId;
  }
}

int findVatCodeIndex(int vatCodeId, bool followDefault) {
  if (vatCodeId == -1) return followDefault ? defaultVatCodeIndex : -1;
  for (std::size_t i = 0; i < vatCodes.size(); ++i)
    if (vatCodes[i].VatCodeId == vatCodeId) return static_cast<int>(i);
  return -1;
}

std::string getVatCodeDescription(int vatCodeId) {
  // The flag is true just for -1; for other ids findVatCodeIndex does not look at it.
  const int index = findVatCodeIndex(vatCodeId, vatCodeId == -1);
  if (index < 0) return "Error: VAT code missing!";
  const std::string text = describe(vatCodes[static_cast<std::size_t>(index)]);
  return vatCodeId == -1 ? "(follow default): " + text : text;
}

std::string getVatCodeName(int vatCodeId) {
  const int index = findVatCodeIndex(vatCodeId, true);
  return index < 0 ? "ERROR" : vatCodes[static_cast<std::size_t>(index)].VatCode;
}

bool getVatCodeRate(int vatCodeId, std::string& vatCode, Currency& vatRate) {
  const int index = findVatCodeIndex(vatCodeId, true);
  if (index >= 0) {
    vatCode = vatCodes[static_cast<std::size_t>(index)].VatCode;
    vatRate = vatCodes[static_cast<std::size_t>(index)].VatRate;
    return true;
  }
  if (vatCodes.empty()) {
    vatCode.clear();
    vatRate = Currency();
  } else {
    // The fallback is the first code by id, which need not be the default; only the false result
    // tells the caller that the id was unknown.
    vatCode = vatCodes.front().VatCode;
    vatRate = vatCodes.front().VatRate;
  }
  return false;
}

// Net plus VAT equals gross exactly in each branch, because one of the three is derived from the
// other two and not rounded by itself.
void splitPrice(Currency price, int vatCodeId, int vatCalcMethod, Currency& net, Currency& vat, Currency& gross) {
  const int index = findVatCodeIndex(vatCodeId, true);
  if (index < 0)
    writeOutput("splitPrice: VAT code " + std::to_string(vatCodeId) + " is not known; the price is split at rate 0");
  const int64_t p = price.raw();
  const int64_t r = index < 0 ? 0 : vatCodes[static_cast<std::size_t>(index)].VatRate.raw();
  if (r == 0) {
    net = price;
    vat = Currency();
    gross = price;
  } else if (vatCalcMethod == 0) {
    // VAT added: the product of price and rate to four decimals, then a hundredth of it.
    const int64_t m = roundedQuotient(static_cast<Int128>(p) * r, Currency::kScale);
    // Price 0.0333 at 17.5 %: 333 * 175000 / 10000 is 5827.5, rounded to the even 5828, and a
    // hundredth of that is cut to 58, so the VAT is 0.0058. The products are formed in 128 bits so
    // that they cannot overflow before the division.
    const int64_t v = truncatedQuotient(static_cast<Int128>(m) * Currency::kScale, 1000000);
    net = price;
    vat = Currency::fromRaw(v);
    gross = Currency::fromRaw(p + v);
  } else {
    // VAT in the price: the net is the price over 1 + the rate's fraction cut to four decimals.
    const int64_t f = truncatedQuotient(static_cast<Int128>(r) * Currency::kScale, 1000000);
    // Price 12.00 at 20 %: f is 2000, so n is 120000 * 10000 / 12000 = 100000, a net of 10.00 with
    // 2.00 left as VAT.
    const int64_t n = truncatedQuotient(static_cast<Int128>(p) * Currency::kScale, Currency::kScale + f);
    net = Currency::fromRaw(n);
    vat = Currency::fromRaw(p - n);
    gross = price;
  }
}

void loadVatRoundingPivotDates() {
  vatRoundingPivotDates.clear();
  DataSet ds;
  runSelect(ds, "select * from VatRoundingPivotDates order by StartDate");
  for (; !ds.eof(); ds.next()) {
    vatRoundingPivotDate_t date;
    date.VatRoundingPivotDateId = ds.fieldByName("VatRoundingPivotDateId").asInteger();
    date.StartDate = ds.fieldByName("StartDate").asDateTime();
    date.RoundUp = ds.fieldByName("RoundUp").asBoolean();
    vatRoundingPivotDates.push_back(date);
  }
  ds.close();
}

int getVatRoundingPivotDateCount() { return static_cast<int>(vatRoundingPivotDates.size()); }

vatRoundingPivotDate_t getVatRoundingPivotDate(int index) {
  // Returned by value, so the caller's date outlives a reload that clears the vector.
  return vatRoundingPivotDates[static_cast<std::size_t>(index)];
}

}  // namespace vatHelpers
