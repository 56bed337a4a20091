#pragma once
// The VAT codes of the main database, cached for the whole program, with the default code
// that every VAT code id of -1 ("follow default") stands for; the split of a price into net,
// VAT and gross; and a separate cache of the VAT rounding pivot dates.
//
// The VAT code cache is refilled by getDefaultVatCodeId, which runs after every load of the
// organisation options; between loads it does not follow changes to the table.
//
//   const int index = vatHelpers::findVatCodeIndex(line.vatCodeId, true);
//   if (index >= 0) rate = vatHelpers::vatCodes[static_cast<size_t>(index)].VatRate;
#include <string>
#include <vector>

#include "values/currency.h"
#include "values/datetime.h"

namespace vatHelpers {

struct vatCode_t {
  int VatCodeId = 0;
  std::string VatCodeName;  // the long name
  std::string VatCode;      // the short code shown on lines, prints and pickers
  Currency VatRate;         // a percentage: 20 % is 20.0000
};

struct vatRoundingPivotDate_t {
  int VatRoundingPivotDateId = 0;
  DateTime StartDate;
  bool RoundUp = false;  // "Round Up"; false: "Round Down"
};

// Every row of VatCodes, ascending by VatCodeId.
extern std::vector<vatCode_t> vatCodes;
// Index of the default code in vatCodes; -1 while there is none.
extern int defaultVatCodeIndex;
// VatCodeId of the default code; -1 until a load found a code. A load that finds no rows
// leaves it as it was.
extern int defaultVatCodeId;
// Every row of VatRoundingPivotDates, ascending by StartDate.
extern std::vector<vatRoundingPivotDate_t> vatRoundingPivotDates;

// Reloads vatCodes and fixes the default: the lowest id flagged VatCodeDefault, else the
// lowest id. An empty table shows the "No VAT Codes" box.
void getDefaultVatCodeId();
// Index in vatCodes of the code with that id, -1 when none has it; -1 itself gives the
// default's index when followDefault is true and -1 when it is false.
int findVatCodeIndex(int vatCodeId, bool followDefault);
// "S: Standard (20.00%)", for -1 "(follow default): " and the default's description;
// "Error: VAT code missing!" for a code not cached.
std::string getVatCodeDescription(int vatCodeId);
// The short code (-1 follows the default); "ERROR" for a code not cached.
std::string getVatCodeName(int vatCodeId);
// Writes the code's short code and rate (-1 follows the default) and returns true. For a code
// not cached it writes the first cached code's values, or an empty code and rate 0 while
// nothing is cached, and returns false.
bool getVatCodeRate(int vatCodeId, std::string& vatCode, Currency& vatRate);
// Splits a price by its code (-1 follows the default) and calculation method: 0 adds VAT to
// the price, any other value takes it out. The results keep four decimals. A code not cached
// splits at rate 0 and says so in the output window.
void splitPrice(Currency price, int vatCodeId, int vatCalcMethod, Currency& net, Currency& vat, Currency& gross);

// Reloads vatRoundingPivotDates.
void loadVatRoundingPivotDates();
int getVatRoundingPivotDateCount();
// A copy of the cached pivot date at index (0 to count - 1).
vatRoundingPivotDate_t getVatRoundingPivotDate(int index);

}  // namespace vatHelpers
