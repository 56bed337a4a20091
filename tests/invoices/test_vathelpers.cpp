// The VAT code cache, its texts and the price split, on a real database made by the creation
// code (reference codes: 1 "S" Standard rate 20 % flagged default, 2 "Z" Zero rate 0 %).
#include <gtest/gtest.h>

#include <QPlainTextEdit>

#include <string>
#include <vector>

#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "invoices/vathelpers.h"
#include "support/messageboxrecorder.h"
#include "support/programstate.h"
#include "support/testdatabase.h"
#include "ui/output.h"
#include "values/currencytext.h"
#include "values/datetime.h"

namespace {

// The adjacent literals join into one string, which must match the message box text exactly,
// function name included.
const char* const kNoCodesText =
    "vatHelpers::getDefaultVatCodeId: No VAT codes found in database, add a VAT code in Administration area or "
    "contact Ardmere IT to resolve this issue.";

void exec(const std::string& sql) { DataModule_SQLServer->RunExecQuery(sql); }

Currency money(const char* text) { return parseCurrency(text); }

// The code cache and its default index and id are globals, so they are put back to the unloaded
// state around each test. Being declared first, state is built before db and destroyed after it.
class VatHelpersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vatHelpers::vatCodes.clear();
    vatHelpers::defaultVatCodeIndex = -1;
    vatHelpers::defaultVatCodeId = -1;
  }
  // Reuses SetUp, so no cached code or default from this test reaches a later one in the same
  // process.
  void TearDown() override { SetUp(); }
  testsupport::ProgramState state;
  testsupport::TestDatabase db;
};

TEST_F(VatHelpersTest, TheLowestFlaggedIdIsTheDefaultElseTheLowestId) {
  // Clears the reference flag on code 1 first. That row becomes id 3 below, and still flagged it
  // would win over 5 as the lowest flagged id.
  exec("update VatCodes set VatCodeDefault=0");
  exec("update VatCodes set VatCodeId=9, VatCodeDefault=1 where VatCodeId=2");
  exec("insert into VatCodes (VatCodeId, VatCodeName, VatCode, VatRate, VatCodeDefault) values (5, 'Reduced', 'R', 5, 1)");
  exec("update VatCodes set VatCodeId=3 where VatCodeId=1");
  // The table now holds 3 (not flagged), 5 and 9 (both flagged). The cache is sorted by id, so the
  // default is id 5 at index 1, although row 9 was flagged before 5 was inserted.
  vatHelpers::getDefaultVatCodeId();
  ASSERT_EQ(vatHelpers::vatCodes.size(), 3u);
  EXPECT_EQ(vatHelpers::vatCodes[0].VatCodeId, 3);
  EXPECT_EQ(vatHelpers::vatCodes[1].VatCodeId, 5);
  EXPECT_EQ(vatHelpers::vatCodes[2].VatCodeId, 9);
  EXPECT_EQ(vatHelpers::defaultVatCodeIndex, 1);
  EXPECT_EQ(vatHelpers::defaultVatCodeId, 5);
  EXPECT_EQ(vatHelpers::vatCodes[1].VatRate, Currency(5));
  EXPECT_EQ(vatHelpers::vatCodes[1].VatCodeName, "Reduced");

  // With no flag left, the lowest id takes over: 3, at index 0.
  exec("update VatCodes set VatCodeDefault=0");
  vatHelpers::getDefaultVatCodeId();
  EXPECT_EQ(vatHelpers::defaultVatCodeIndex, 0);
  EXPECT_EQ(vatHelpers::defaultVatCodeId, 3);
}

TEST_F(VatHelpersTest, LookupsAndDescriptions) {
  exec("insert into VatCodes (VatCodeId, VatCodeName, VatCode, VatRate, VatCodeDefault) values (3, 'Reduced', 'R', 17.5, 0)");
  // The rename has to come before the load, because the lookups below read the cache and not the
  // table.
  exec("update VatCodes set VatCodeName='Standard' where VatCodeId=1");
  vatHelpers::getDefaultVatCodeId();
  // The second argument decides whether -1 may resolve to the default: true gives index 0 (code
  // 1), false gives -1 for not found. It does not help an unknown id, as 4 with true is still not
  // found.
  EXPECT_EQ(vatHelpers::findVatCodeIndex(-1, true), 0);
  EXPECT_EQ(vatHelpers::findVatCodeIndex(-1, false), -1);
  EXPECT_EQ(vatHelpers::findVatCodeIndex(3, false), 2);
  EXPECT_EQ(vatHelpers::findVatCodeIndex(4, true), -1);

  EXPECT_EQ(vatHelpers::getVatCodeDescription(1), "S: Standard (20.00%)");
  EXPECT_EQ(vatHelpers::getVatCodeDescription(-1), "(follow default): S: Standard (20.00%)");
  EXPECT_EQ(vatHelpers::getVatCodeDescription(3), "R: Reduced (17.50%)");
  EXPECT_EQ(vatHelpers::getVatCodeDescription(4), "Error: VAT code missing!");
  EXPECT_EQ(vatHelpers::getVatCodeName(-1), "S");
  EXPECT_EQ(vatHelpers::getVatCodeName(2), "Z");
  EXPECT_EQ(vatHelpers::getVatCodeName(4), "ERROR");

  std::string code;
  Currency rate;
  EXPECT_TRUE(vatHelpers::getVatCodeRate(3, code, rate));
  EXPECT_EQ(code, "R");
  EXPECT_EQ(rate, money("17.5"));
  // An unknown id gives the first code's values.
  EXPECT_FALSE(vatHelpers::getVatCodeRate(4, code, rate));
  // The outputs are filled even though the call returned false, so a caller that ignores the
  // result would go on with S at 20 %.
  EXPECT_EQ(code, "S");
  EXPECT_EQ(rate, Currency(20));
}

TEST_F(VatHelpersTest, AnEmptyTableShowsTheBoxAtEachLoadAndKeepsTheEarlierDefaultId) {
  // A good load first, so that there is an earlier default id (1) to be kept when the table is
  // emptied.
  vatHelpers::getDefaultVatCodeId();
  ASSERT_EQ(vatHelpers::defaultVatCodeId, 1);
  exec("delete from VatCodes");
  testsupport::MessageBoxRecorder boxes;
  // The box must appear at the second load as well: it is not limited to once per run.
  for (int load = 1; load <= 2; ++load) {
    vatHelpers::getDefaultVatCodeId();
    ASSERT_EQ(boxes.count(), static_cast<size_t>(load));
    EXPECT_EQ(boxes.last().caption, "No VAT Codes");
    EXPECT_EQ(boxes.last().text, kNoCodesText);
    EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  }
  EXPECT_TRUE(vatHelpers::vatCodes.empty());
  EXPECT_EQ(vatHelpers::defaultVatCodeIndex, -1);
  // The id keeps its old value while the index is -1 and the cache is empty, so a default id other
  // than -1 does not prove that such a code is cached. The lookups below fail for both -1 and 1.
  EXPECT_EQ(vatHelpers::defaultVatCodeId, 1);
  EXPECT_EQ(vatHelpers::getVatCodeName(-1), "ERROR");
  EXPECT_EQ(vatHelpers::getVatCodeName(1), "ERROR");
  EXPECT_EQ(vatHelpers::getVatCodeDescription(-1), "Error: VAT code missing!");
  EXPECT_EQ(vatHelpers::getVatCodeDescription(1), "Error: VAT code missing!");
  // Filled with other values beforehand, so the checks prove that the call clears both outputs
  // when there is no first code to fall back on.
  std::string code = "old";
  Currency rate = Currency(3);
  EXPECT_FALSE(vatHelpers::getVatCodeRate(-1, code, rate));
  EXPECT_EQ(code, "");
  EXPECT_EQ(rate, Currency());
}

TEST_F(VatHelpersTest, SplitPrice) {
  exec("insert into VatCodes (VatCodeId, VatCodeName, VatCode, VatRate, VatCodeDefault) values (3, 'Old standard', 'O', 17.5, 0)");
  exec("insert into VatCodes (VatCodeId, VatCodeName, VatCode, VatRate, VatCodeDefault) values (4, 'Odd', 'D', 12.345, 0)");
  vatHelpers::getDefaultVatCodeId();
  TForm_Output output;
  // The global points at a local window, so it has to be set back to null before this test
  // returns. The checks in between are EXPECT, which do not leave the function early.
  Form_Output = &output;
  // Amounts are kept as text and parsed by money, so the fourth decimal is compared exactly.
  // Method 0 adds VAT to the price; the others treat the price as gross.
  struct Case {
    const char* price;
    int code;
    int method;
    const char* net;
    const char* vat;
    const char* gross;
    bool reported;  // a line in the output window
  };
  // Results have four decimals, and excess digits are cut toward zero: 0.05 at 17.5 % is 0.00875,
  // expected as 0.0087, and -0.0087 for -0.05. Taking VAT out, 10.00 / 1.2 gives net 8.3333, and
  // the VAT is the remainder, 1.6667, so net and VAT add up to the gross. For code 4 the net
  // 8.9015 matches a factor of 1.1234; 1.12345 would give about 8.9012.
  const std::vector<Case> cases = {
      {"9.99", 1, 0, "9.99", "1.998", "11.988", false},
      {"0.05", 3, 0, "0.05", "0.0087", "0.0587", false},
      {"-0.05", 3, 0, "-0.05", "-0.0087", "-0.0587", false},
      {"10.00", 1, 1, "8.3333", "1.6667", "10", false},
      {"-10.00", 1, 1, "-8.3333", "-1.6667", "-10", false},
      {"11.75", 3, 1, "10", "1.75", "11.75", false},
      {"10.00", 4, 1, "8.9015", "1.0985", "10", false},
      {"5.00", 2, 1, "5", "0", "5", false},
      {"5.00", 2, 0, "5", "0", "5", false},
      // Any method but 0 takes the VAT out of the price.
      {"10.00", 1, 2, "8.3333", "1.6667", "10", false},
      {"-11.75", 3, 1, "-10", "-1.75", "-11.75", false},
      // -1 follows the default (S, 20 %).
      {"9.99", -1, 0, "9.99", "1.998", "11.988", false},
      // A code not cached splits at rate 0.
      {"7.50", 99, 0, "7.5", "0", "7.5", true},
      {"7.50", 99, 1, "7.5", "0", "7.5", true},
  };
  for (const Case& c : cases) {
    // Emptied for each case, otherwise a line reported by an earlier case would count for this
    // one.
    output.clearLines();
    Currency net, vat, gross;
    vatHelpers::splitPrice(money(c.price), c.code, c.method, net, vat, gross);
    // Names the failing row, since all cases share the same checks.
    const std::string what = std::string(c.price) + " code " + std::to_string(c.code) + " method " + std::to_string(c.method);
    EXPECT_EQ(net, money(c.net)) << what;
    EXPECT_EQ(vat, money(c.vat)) << what;
    EXPECT_EQ(gross, money(c.gross)) << what;
    EXPECT_EQ(!output.RichEdit1->toPlainText().isEmpty(), c.reported) << what;
  }

  // With nothing cached, -1 splits at rate 0 too.
  vatHelpers::vatCodes.clear();
  // Reset together with the cache, because an index of 0 would refer to an entry that is gone.
  vatHelpers::defaultVatCodeIndex = -1;
  output.clearLines();
  Currency net, vat, gross;
  vatHelpers::splitPrice(money("12.00"), -1, 1, net, vat, gross);
  EXPECT_EQ(net, Currency(12));
  EXPECT_EQ(vat, Currency());
  EXPECT_EQ(gross, Currency(12));
  EXPECT_FALSE(output.RichEdit1->toPlainText().isEmpty());
  Form_Output = nullptr;
}

TEST_F(VatHelpersTest, EachOptionsLoadReloadsTheCodesOnceConnected) {
  // Registers the VAT load as the step that loadServerOptions runs after a successful load. The
  // test does not call getDefaultVatCodeId itself, so the codes found below come from that step.
  setServerOptionsLoadedStep(&vatHelpers::getDefaultVatCodeId);
  ASSERT_TRUE(loadServerOptions()) << getServerOptionsError();
  EXPECT_EQ(vatHelpers::vatCodes.size(), 2u);
  EXPECT_EQ(vatHelpers::getVatCodeName(-1), "S");
  // A default flag changed in the table governs -1 after the next load.
  exec("update VatCodes set VatCodeDefault=(case when VatCodeId=2 then 1 else 0 end)");
  // Still S: the update touched just the table, and names come from the cache until the next load.
  EXPECT_EQ(vatHelpers::getVatCodeName(-1), "S");
  ASSERT_TRUE(loadServerOptions()) << getServerOptionsError();
  EXPECT_EQ(vatHelpers::getVatCodeName(-1), "Z");
  EXPECT_EQ(vatHelpers::defaultVatCodeId, 2);
  // A load that fails runs no step: the only box is the data module's.
  DataModule_SQLServer->closeDatabase();
  testsupport::MessageBoxRecorder boxes;
  EXPECT_FALSE(loadServerOptions());
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().text, "RunSelectQuery: Database is not open");
  // A failed load leaves the cached codes in place, so lookups keep working on the earlier values.
  EXPECT_EQ(vatHelpers::vatCodes.size(), 2u);
}

TEST_F(VatHelpersTest, PivotDates) {
  // Insertion order is 7, 3, 5 and id order 3, 5, 7, so only sorting by StartDate gives the
  // expected 5, 7, 3.
  exec("insert into VatRoundingPivotDates (VatRoundingPivotDateId, StartDate, RoundUp) values (7, '2021-01-04', 0)");
  exec("insert into VatRoundingPivotDates (VatRoundingPivotDateId, StartDate, RoundUp) values (3, '2023-06-01', 1)");
  exec("insert into VatRoundingPivotDates (VatRoundingPivotDateId, StartDate, RoundUp) values (5, '2019-11-30', 1)");
  vatHelpers::loadVatRoundingPivotDates();
  ASSERT_EQ(vatHelpers::getVatRoundingPivotDateCount(), 3);
  const std::vector<int> ids = {5, 7, 3};  // by StartDate
  for (int i = 0; i < 3; ++i) EXPECT_EQ(vatHelpers::getVatRoundingPivotDate(i).VatRoundingPivotDateId, ids[static_cast<size_t>(i)]);
  const vatHelpers::vatRoundingPivotDate_t first = vatHelpers::getVatRoundingPivotDate(0);
  EXPECT_EQ(first.StartDate.value(), DateTime(2019, 11, 30).value());
  EXPECT_TRUE(first.RoundUp);
  EXPECT_FALSE(vatHelpers::getVatRoundingPivotDate(1).RoundUp);
  // A reload replaces the earlier list: with the table empty the count falls from 3 to 0.
  exec("delete from VatRoundingPivotDates");
  vatHelpers::loadVatRoundingPivotDates();
  EXPECT_EQ(vatHelpers::getVatRoundingPivotDateCount(), 0);
}

}  // namespace
