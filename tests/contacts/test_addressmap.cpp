// The map and directions links of an address, opened through the desktop's URL handling: the
// link recorder takes them instead of a browser. Demo address 9 has the post code "QX1 3EF".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contacts/addressmap.h"
#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "core/remoteoptions.h"
#include "support/linkrecorder.h"
#include "support/messageboxrecorder.h"
#include "support/programstate.h"
#include "support/testdatabase.h"

namespace {

// Members are built in declaration order and destroyed in reverse, so the program state is in
// place before the demo database opens and outlives it. SetUp runs once all of them exist.
class AddressMapTest : public ::testing::Test {
 protected:
  // The marker stands in the middle of the query, so an unencoded & or # in a post code would
  // change what follows it, here z=16.
  void SetUp() override { remoteOptions.MapURL = "https://maps.example/maps?f=q&q=<POST_CODE>&z=16"; }
  // The post code is bound as a parameter, so signs such as & and # reach the row unchanged. The
  // row keeps the last value written until the test ends.
  void setPostCode(const std::string& postCode) {
    DataModule_SQLServer->RunExecQuery("update addresses set PostCode=? where AddressId=9", {db::Value(postCode)});
  }

  testsupport::ProgramState state;
  testsupport::TestDatabase db{testsupport::TestDatabase::WithDemo};
  testsupport::MessageBoxRecorder boxes;
  testsupport::LinkRecorder recorder;
};

// In the second case & becomes %26, = becomes %3D and # becomes %23. Left as they are, they would
// start another parameter and turn the rest of the link into a fragment.
TEST_F(AddressMapTest, ThePostCodeReachesTheLinkEncoded) {
  struct Case {
    const char* postCode;
    const char* link;
  } cases[] = {
      {"AB1 2CD", "https://maps.example/maps?f=q&q=AB1%202CD&z=16"},
      {"AB1&q=x#y", "https://maps.example/maps?f=q&q=AB1%26q%3Dx%23y&z=16"},
      {"../../etc", "https://maps.example/maps?f=q&q=..%2F..%2Fetc&z=16"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.postCode);
    // Emptying the list for each case lets the comparison below also prove that one call opens
    // exactly one link.
    recorder.links.clear();
    setPostCode(c.postCode);
    openAddressMap(9);
    EXPECT_EQ(recorder.links, std::vector<std::string>{c.link});
  }
  // Address 9 still holds "../../etc" from the last case. Both markers must be filled in, and
  // plain http must be accepted as well as https.
  remoteOptions.MapURL = "http://maps.example/<POST_CODE>/<POST_CODE>";
  recorder.links.clear();
  openAddressMap(9);
  EXPECT_EQ(recorder.links, std::vector<std::string>{"http://maps.example/..%2F..%2Fetc/..%2F..%2Fetc"});
  EXPECT_TRUE(boxes.empty());
}

TEST_F(AddressMapTest, ALinkThatIsNotAWebAddressOpensNothing) {
  // The templates cover a missing scheme, a file link with and without slashes, a command line and
  // an empty setting.
  for (const char* link : {"maps.example/maps?q=<POST_CODE>", "file:///tmp/<POST_CODE>", "file:<POST_CODE>",
                           "xdg-open <POST_CODE>", ""}) {
    SCOPED_TRACE(link);
    boxes.clear();
    remoteOptions.MapURL = link;
    openAddressMap(9);
    // ASSERT stops the test here, because the lines below read the last box and need one to exist.
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().caption, "Cannot Display Map");
    EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
    EXPECT_NE(boxes.last().text.find("not a web address"), std::string::npos);
  }
  // The recorder is not cleared in the loop, so this one check covers all five templates.
  EXPECT_TRUE(recorder.links.empty());
}

TEST_F(AddressMapTest, AMissingAddressOrPostCodeIsReportedAndNoAddressDoesNothing) {
  openAddressMap(999);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Cannot Display Map");
  EXPECT_EQ(boxes.last().text, "Address not found in database.");
  setPostCode("");
  openAddressMap(9);
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.last().text, "No post code");
  // Both ids mean that no address is chosen, which is not an error: the count stays at the two
  // boxes from above.
  openAddressMap(-1);
  openAddressMap(remoteOptions.NoAddressId);
  EXPECT_EQ(boxes.count(), 2u);
  EXPECT_TRUE(recorder.links.empty());
}

TEST_F(AddressMapTest, DirectionsToAPostCodeTakeBothPostCodesEncoded) {
  // The destination marker appears twice, so the expected links also show that every occurrence is
  // replaced.
  remoteOptions.MapDirectionsURL = "https://maps.example/dir/<SOURCE_POST_CODE>/<DEST_POST_CODE>?to=<DEST_POST_CODE>";
  sitePostcode = "QX1 1AA";
  openPostCodeDirections("AB1&q=x#y");
  // The site post code is read at the time of the call, so a new value shows in the next link
  // without reloading options.
  sitePostcode = "../x";
  openPostCodeDirections("QX1 2BD");
  // The extra parentheses keep the macro from splitting the braced list at its comma.
  EXPECT_EQ(recorder.links, (std::vector<std::string>{"https://maps.example/dir/QX1%201AA/AB1%26q%3Dx%23y?to=AB1%26q%3Dx%23y",
                                                      "https://maps.example/dir/..%2Fx/QX1%202BD?to=QX1%202BD"}));
  EXPECT_TRUE(boxes.empty());
  // The empty site post code is named before the empty destination.
  sitePostcode.clear();
  openPostCodeDirections("");
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Cannot Display Directions");
  EXPECT_EQ(boxes.last().text, "No source post code specified.");
  // The two links from above are still the only ones: a refused request reports and opens nothing.
  EXPECT_EQ(recorder.links.size(), 2u);
}

TEST_F(AddressMapTest, DirectionsToAnAddressTakeItsPostCode) {
  remoteOptions.MapDirectionsURL = "https://maps.example/dir/<SOURCE_POST_CODE>/<DEST_POST_CODE>";
  sitePostcode = "QX1 1AA";
  // The post code has not been touched yet, so the link ends in the demo value QX1 3EF, encoded as
  // QX1%203EF.
  openAddressDirections(9);
  EXPECT_EQ(recorder.links, std::vector<std::string>{"https://maps.example/dir/QX1%201AA/QX1%203EF"});
  EXPECT_TRUE(boxes.empty());

  struct Case {
    int addressId;
    const char* sitePostCode;
    const char* postCode;  // of address 9
    const char* text;      // of the box; none for nullptr
  } cases[] = {
      {999, "QX1 1AA", "QX1 3EF", "Destination address not found in database."},
      {9, "QX1 1AA", "", "No post code entered."},
      {9, "", "", "No source post code specified."},  // before the missing destination
      {9, "", "QX1 3EF", "No source post code specified."},
      {remoteOptions.NoAddressId, "QX1 1AA", "QX1 3EF", nullptr},
      {-1, "QX1 1AA", "QX1 3EF", nullptr},
  };
  // Each case writes both post codes before the call, so no case depends on what the one before it
  // left behind.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.addressId) + " from '" + c.sitePostCode + "' to '" + c.postCode + "'");
    boxes.clear();
    sitePostcode = c.sitePostCode;
    setPostCode(c.postCode);
    openAddressDirections(c.addressId);
    // A null text marks the ids that stand for no address, where neither a box nor a link may
    // appear.
    if (!c.text) {
      EXPECT_TRUE(boxes.empty());
      continue;
    }
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().caption, "Cannot Display Directions");
    EXPECT_EQ(boxes.last().text, c.text);
    EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  }
  // The single link is the one opened before the table; none of the six cases adds another.
  EXPECT_EQ(recorder.links.size(), 1u);
}

TEST_F(AddressMapTest, TheSiteLocationsPostCodeTakesThePlaceOfTheInvoicePostCode) {
  // The settings are written to the database rather than to the globals, so they only count once
  // loadServerOptions has read them.
  DataModule_SQLServer->RunExecQuery(
      "update options set InvoicePostCode='QX9 9ZZ', "
      "MapDirectionsURL='https://maps.example/dir?from=<SOURCE_POST_CODE>&to=<DEST_POST_CODE>'");
  // Location 2 has its own post code and must win over QX9 9ZZ. Location 3 has an empty one and
  // must fall back to it.
  DataModule_SQLServer->RunExecQuery("update ItemLocations set LocationPostCode='QX2 7HT' where LocationId=2");
  DataModule_SQLServer->RunExecQuery("update ItemLocations set LocationPostCode='' where LocationId=3");
  databaseConnection_t profile;
  localOptions.databaseConnections = {profile};
  localOptions.currentConnectionIndex = 0;
  for (const int location : {2, 3}) {
    // The location has to be set before the reload, because the load is what works out the site
    // post code from it.
    localOptions.databaseConnections[0].locationId = location;
    ASSERT_TRUE(loadServerOptions()) << getServerOptionsError();
    openAddressDirections(9);
  }
  // Without either post code, even an address without one gives the missing source.
  DataModule_SQLServer->RunExecQuery("update options set InvoicePostCode=''");
  // The profile still points at location 3, whose post code is empty, so clearing the invoice post
  // code leaves no source at all.
  ASSERT_TRUE(loadServerOptions()) << getServerOptionsError();
  setPostCode("");
  openAddressDirections(9);
  EXPECT_EQ(recorder.links, (std::vector<std::string>{"https://maps.example/dir?from=QX2%207HT&to=QX1%203EF",
                                                          "https://maps.example/dir?from=QX9%209ZZ&to=QX1%203EF"}));
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().text, "No source post code specified.");
}

}  // namespace
