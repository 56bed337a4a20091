// Organisation options on a real database made by the creation code.
#include <gtest/gtest.h>

#include <string>

#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "core/remoteoptions.h"
#include "support/messageboxrecorder.h"
#include "support/testdatabase.h"

namespace {

// Each test writes rows into the options, ItemLocations or PaymentMethods tables and calls
// loadServerOptions(), which copies them into the globals remoteOptions and sitePostcode. The site
// postcode also depends on the location in localOptions' current profile, so that has to be set
// before the load. Payment methods travel with the same load and are then looked up by id through
// free functions that search the list in remoteOptions. A load reports failure by returning false
// and leaving a text in getServerOptionsError(), which the assertions print when a load goes
// wrong.
void exec(const std::string& sql) { DataModule_SQLServer->RunExecQuery(sql); }

// The current connection profile at a site location (-1: none).
void useSiteLocation(int locationId) {
  // Replaces the whole list, so index 0 is valid whatever profiles an earlier test left behind.
  localOptions.databaseConnections.assign(1, databaseConnection_t{});
  localOptions.currentConnectionIndex = 0;
  localOptions.databaseConnections[0].locationId = locationId;
}

// The db member is constructed before SetUp() runs, and opening a database already loads the
// options. SetUp() therefore blanks the globals afterwards, so a value seen in a test comes from
// that test's own load.
class RemoteOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    remoteOptions = remoteOptions_t{};
    sitePostcode.clear();
    useSiteLocation(-1);
  }
  testsupport::TestDatabase db;
};

TEST_F(RemoteOptionsTest, EachLoadSeesTheRowAsItIsNow) {
  exec("update options set LowestItemNumber=500, InvoiceCompanyName='First Trust', LogActivity=0, "
       "DropMixedBackColour=16777215");
  ASSERT_TRUE(loadServerOptions()) << getServerOptionsError();
  EXPECT_EQ(remoteOptions.LowestItemNumber, 500);
  EXPECT_EQ(remoteOptions.InvoiceCompanyName, "First Trust");
  EXPECT_FALSE(remoteOptions.LogActivity);
  EXPECT_EQ(remoteOptions.DropMixedBackColour, 0x00FFFFFFu);

  // As an unsigned 32-bit number, -16777201 is 4294967296 - 16777201 = 4278190095, which is
  // 0xFF00000F. The negative column value must keep its top byte through the conversion instead of
  // being clamped or masked to 24 bits.
  exec("update options set LowestItemNumber=900, InvoiceCompanyName='Second Trust', LogActivity=1, "
       "DropMixedBackColour=-16777201");
  ASSERT_TRUE(loadServerOptions()) << getServerOptionsError();
  EXPECT_EQ(remoteOptions.LowestItemNumber, 900);
  EXPECT_EQ(remoteOptions.InvoiceCompanyName, "Second Trust");
  EXPECT_TRUE(remoteOptions.LogActivity);
  EXPECT_EQ(remoteOptions.DropMixedBackColour, 0xFF00000Fu);  // a system colour keeps its bits
  EXPECT_TRUE(getServerOptionsError().empty());
}

TEST_F(RemoteOptionsTest, OpeningTheDatabaseLoadsThem) {
  exec("update options set InvoiceCompanyName='Opened Trust'");
  DataModule_SQLServer->closeDatabase();
  // Blanked while the database is closed, so the name checked below can only come from the load
  // that reopen() triggers; the test itself never calls loadServerOptions().
  remoteOptions = remoteOptions_t{};
  ASSERT_TRUE(db.reopen()) << DataModule_SQLServer->getLastError();
  EXPECT_EQ(remoteOptions.InvoiceCompanyName, "Opened Trust");
  EXPECT_EQ(getPaymentMethodCount(), 1);
}

TEST_F(RemoteOptionsTest, NullColumnsReadAsZeroFalseOrEmpty) {
  // Stale values are planted first: a load that merely skipped NULL columns would leave 77,
  // "stale" and 5 in place.
  remoteOptions.LowestBatchNumber = 77;
  remoteOptions.InvoiceFooter = "stale";
  remoteOptions.DefaultCollectionGap = 5;
  exec("update options set LowestBatchNumber=NULL, InvoiceFooter=NULL, DefaultCollectionGap=NULL");
  ASSERT_TRUE(loadServerOptions()) << getServerOptionsError();
  EXPECT_EQ(remoteOptions.LowestBatchNumber, 0);
  EXPECT_EQ(remoteOptions.InvoiceFooter, "");
  EXPECT_EQ(remoteOptions.DefaultCollectionGap, 0);
}

TEST_F(RemoteOptionsTest, PlaceholderIds) {
  // Before any database is opened, every placeholder id reads 1 once reset.
  remoteOptions_t fresh;
  EXPECT_EQ(fresh.NoItemId, 0);
  // The reset writes to the global remoteOptions, not to the local copy, whose ids start at 0.
  resetSystemPlaceholderIds();
  for (int id : {remoteOptions.NoItemId, remoteOptions.NoBatchId, remoteOptions.NoContactId,
                 remoteOptions.NoAddressId, remoteOptions.NoInvoiceId, remoteOptions.NoDiscountReasonId})
    EXPECT_EQ(id, 1);

  // The load takes the five stored ids and never touches the discount reason.
  remoteOptions.NoItemId = 42;
  remoteOptions.NoDiscountReasonId = 1;
  ASSERT_TRUE(loadServerOptions()) << getServerOptionsError();
  // The 42 planted above is overwritten by the id stored in the database.
  EXPECT_EQ(remoteOptions.NoItemId, 1);
  EXPECT_EQ(remoteOptions.NoInvoiceId, 1);
  EXPECT_EQ(remoteOptions.NoDiscountReasonId, 1);
}

TEST_F(RemoteOptionsTest, SitePostcodeFromTheProfilesLocationElseTheOrganisations) {
  exec("update options set InvoicePostCode='ORG 1AA'");
  exec("insert into ItemLocations (LocationName, LocationPostCode) values ('Shop', 'SHP 2BB')");
  // The id has to be fetched before the next insert, which would replace it.
  const int shop = static_cast<int>(DataModule_SQLServer->lastInsertId());
  exec("insert into ItemLocations (LocationName, LocationPostCode) values ('Store', '')");
  const int store = static_cast<int>(DataModule_SQLServer->lastInsertId());

  // In order: a location with its own postcode, one whose postcode is empty, no location at all,
  // and an id that matches no row. The last three fall back to the organisation's postcode.
  const struct {
    int location;
    const char* expected;
  } cases[] = {{shop, "SHP 2BB"}, {store, "ORG 1AA"}, {-1, "ORG 1AA"}, {999999, "ORG 1AA"}};
  for (const auto& c : cases) {
    useSiteLocation(c.location);
    ASSERT_TRUE(loadServerOptions()) << getServerOptionsError();
    EXPECT_EQ(sitePostcode, c.expected) << "location " << c.location;
    // The site's postcode goes to its own global and must not overwrite the invoice one.
    EXPECT_EQ(remoteOptions.InvoicePostCode, "ORG 1AA");
  }
}

class PaymentMethodsTest : public RemoteOptionsTest {
 protected:
  // Returns the new row's id. The two colours are fixed at 255 and 65280 so that a test can tell
  // background and text apart after loading.
  int addMethod(const std::string& name, bool disabled, bool cashDrawer, int sortOrder) {
    exec("insert into PaymentMethods (PaymentMethodName, paymentMethodBackColour, paymentMethodTextColour, "
         "OpenCashDrawer, disabled, SortOrder) values ('" + name + "', 255, 65280, " +
         (cashDrawer ? "1" : "0") + ", " + (disabled ? "1" : "0") + ", " + std::to_string(sortOrder) + ")");
    return static_cast<int>(DataModule_SQLServer->lastInsertId());
  }
  // The default is moved to -1 before the rows go, so options does not name a method that is being
  // deleted.
  void clearMethods() {
    exec("update options set DefaultPaymentMethodId=-1");
    exec("delete from PaymentMethods");
  }
};

// The methods are inserted as Card, Cash, Cheque with sort orders 2, 1, 3, so the loaded list must
// read Cash, Card, Cheque. Neither insertion order nor id order would give that.
TEST_F(PaymentMethodsTest, EveryMethodLoadedInOrderDisabledOnesIncluded) {
  clearMethods();
  const int card = addMethod("Card", false, false, 2);
  const int cash = addMethod("Cash", false, true, 1);
  const int cheque = addMethod("Cheque", true, false, 3);
  exec("update options set DefaultPaymentMethodId=" + std::to_string(cheque));
  ASSERT_TRUE(loadServerOptions()) << getServerOptionsError();

  ASSERT_EQ(getPaymentMethodCount(), 3);
  EXPECT_EQ(remoteOptions.paymentMethods[0].PaymentMethodId, cash);
  EXPECT_TRUE(remoteOptions.paymentMethods[0].OpenCashDrawer);
  EXPECT_EQ(remoteOptions.paymentMethods[0].paymentMethodBackColour, 255u);
  EXPECT_EQ(remoteOptions.paymentMethods[0].paymentMethodTextColour, 65280u);
  EXPECT_EQ(remoteOptions.paymentMethods[1].PaymentMethodId, card);
  EXPECT_EQ(findPaymentMethodIndex(cheque), 2);
  EXPECT_EQ(getPaymentMethodName(cheque), "Cheque");
  EXPECT_EQ(remoteOptions.DefaultPaymentMethodId, cheque);  // a disabled default stays
  // An id above those just inserted stands for an unknown method: the index is -1 and the name is
  // empty, with no exception.
  EXPECT_EQ(findPaymentMethodIndex(cheque + 100), -1);
  EXPECT_EQ(getPaymentMethodName(cheque + 100), "");
}

TEST_F(PaymentMethodsTest, UnknownDefaultBecomesTheFirstMethodUnlessThereIsNone) {
  clearMethods();
  const int first = addMethod("Voucher", false, false, 1);
  addMethod("Cash", false, true, 2);
  // No method has the id -1, so the load substitutes the first one in sort order, here Voucher.
  exec("update options set DefaultPaymentMethodId=-1");
  ASSERT_TRUE(loadServerOptions()) << getServerOptionsError();
  EXPECT_EQ(remoteOptions.DefaultPaymentMethodId, first);

  clearMethods();
  ASSERT_TRUE(loadServerOptions()) << getServerOptionsError();
  EXPECT_EQ(getPaymentMethodCount(), 0);
  EXPECT_EQ(remoteOptions.DefaultPaymentMethodId, -1);  // keeps the stored value
}

// Runs without the fixture: the lookups work on the list in memory and need no database.
TEST(PaymentMethodLookups, TheFirstOfTwoEqualIdsIsFound) {
  remoteOptions.paymentMethods = {{4, "Cash", 0, 0, true}, {7, "Card", 0, 0, false}, {4, "Cash again", 0, 0, false}};
  EXPECT_EQ(findPaymentMethodIndex(4), 0);
  EXPECT_EQ(getPaymentMethodName(4), "Cash");
  EXPECT_EQ(findPaymentMethodIndex(7), 1);
  remoteOptions.paymentMethods.clear();
  EXPECT_EQ(getPaymentMethodCount(), 0);
  EXPECT_EQ(findPaymentMethodIndex(4), -1);
}

// The steps run from a working load to ever more broken databases, so their order matters: the
// table is dropped, then recreated without a row, then the connection is closed.
TEST_F(RemoteOptionsTest, FailuresAreReportedNotThrown) {
  ASSERT_TRUE(loadServerOptions()) << getServerOptionsError();

  // A statement that fails, then a database that lost its options row: each is refused with
  // a clear text.
  db.changeSchema("drop table options");
  EXPECT_FALSE(loadServerOptions());
  const std::string failed = "The organisation options could not be read: Failed to execute query\n";
  // rfind with position 0 can only match at the start, so this is a starts-with test.
  EXPECT_EQ(getServerOptionsError().rfind(failed, 0), 0u) << getServerOptionsError();
  // The search begins after the prefix because the prefix itself contains the word "options".
  EXPECT_NE(getServerOptionsError().find("options", failed.size()), std::string::npos) << "the database's reason";
  // With the table back but empty the statement succeeds and returns nothing, which has a text of
  // its own.
  db.changeSchema("create table options (OptionsId int)");
  EXPECT_FALSE(loadServerOptions());
  EXPECT_EQ(getServerOptionsError(), "The specified database has no organisation options row.");

  // A closed database: the data layer's box, then false.
  DataModule_SQLServer->closeDatabase();
  // Created before the load so that it catches the box which the load raises.
  testsupport::MessageBoxRecorder boxes;
  EXPECT_FALSE(loadServerOptions());
  EXPECT_TRUE(boxes.sawText("RunSelectQuery: Database is not open"));
  EXPECT_FALSE(getServerOptionsError().empty());
}

}  // namespace

