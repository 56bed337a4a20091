// Post code shapes, postcode records as address lines, and whether the postcode lookup is on,
// through the real connect sequence against a real application server.
#include <gtest/gtest.h>

#include <string>

#include "contacts/paf.h"
#include "core/connectsequence.h"
#include "core/datamodule_datasnap.h"
#include "core/datamodule_sqlserver.h"
#include "support/programstate.h"
#include "support/testdatabase.h"
#include "support/testserver.h"

namespace {

// The table fixes one shape: two letters, one or two digits, one blank, a digit and two letters,
// in either case. A dot passes for the only digit before the blank and for the digit after it, so
// "AB. 2CD" and "AB1 .CD" are valid, while a hyphen in place of the blank or of a letter is not.
TEST(Postcodes, TheShapesAccepted) {
  struct Case {
    const char* text;
    bool valid;
  };
  const Case cases[] = {
      {"AB1 2CD", true},    {"AB12 3CD", true},   {"ab1 2cd", true},   {"AB. 2CD", true},
      {"AB12 .CD", true},   {"AB1 .CD", true},    {"AB1-2CD", false},  {"AB1 2C-", false},
      {"AB12CD", false},    {"AB123CD", false},   {"A1 2CD", false},   {"1B1 2CD", false},
      {"ABC 2CD", false},   {"AB1 2C4", false},   {"AB1 22D", false},  {"AB1A 2CD", false},
      {"AB12 3C", false},   {"AB12 3CDE", false}, {"", false},         {"AB1 X2CD", false},
      {"AB12 X3CD", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isValidPostcode(c.text), c.valid) << c.text;
}

// Fields come out in a fixed order, department first and post code last, and an empty field leaves
// no line or doubled separator. Where the building goes is the subtle part: a number, or a
// building name such as "27", "12-14" or "1.5", is put before the street, while "Rose Cottage"
// gets a line of its own.
TEST(Postcodes, ARecordAsAddressLines) {
  paf::PAFRecord_t full;
  full.DepartmentName = "Goods In";
  full.OrganisationName = "Thornby Joinery";
  full.SubBuildingName = "Unit 4";
  full.BuildingNumber = "12";
  full.BuildingName = "Mill House";
  full.ThoroughfareDescriptor = "Station Road";
  full.DependantLocality = "Upper Thornby";
  full.DoubleDependentLocality = "Mill End";
  full.PostTown = "KESTLEBURY";
  full.PostCode = "QX1 2AB";
  paf::PAFRecord_t plain;
  plain.BuildingNumber = "7";
  plain.ThoroughfareDescriptor = "Mill Lane";
  plain.PostTown = "KESTLEBURY";
  plain.PostCode = "QX1 1AA";
  // Copied from plain and then changed in the building fields only, so a different result can come
  // only from those.
  paf::PAFRecord_t numericName = plain;
  numericName.BuildingNumber = "";
  numericName.BuildingName = "27";
  paf::PAFRecord_t nameOnly = plain;
  nameOnly.BuildingNumber = "";
  nameOnly.BuildingName = "Rose Cottage";
  paf::PAFRecord_t rangeName = plain;
  rangeName.BuildingNumber = "";
  rangeName.BuildingName = "12-14";
  paf::PAFRecord_t pointName = rangeName;
  pointName.BuildingName = "1.5";
  paf::PAFRecord_t acme;
  acme.OrganisationName = "Acme Ltd";
  acme.BuildingNumber = "12";
  acme.ThoroughfareDescriptor = "High Street";
  acme.PostTown = "Newtown";
  acme.PostCode = "AB1 2CD";
  paf::PAFRecord_t acmeMill = acme;
  acmeMill.BuildingNumber = "";
  acmeMill.BuildingName = "Mill House";
  paf::PAFRecord_t department;
  department.DepartmentName = "Accounts";
  department.ThoroughfareDescriptor = "Mill Lane";
  department.PostTown = "KESTLEBURY";
  paf::PAFRecord_t noPremises;
  noPremises.ThoroughfareDescriptor = "Mill Lane";
  noPremises.PostTown = "KESTLEBURY";

  struct Case {
    const char* what;
    // A reference, so the records above must outlive the table. The empty record is a temporary
    // bound straight into the braced initialiser, which keeps it alive as long as the array.
    const paf::PAFRecord_t& record;
    // Governs OrganisationName only: with false, full loses "Thornby Joinery" but keeps its
    // department "Goods In".
    bool organisation;
    bool postCode;
    const char* expected;
  };
  // In full the sub-building, number and building name share one line, "Unit 4 12 Mill House", and
  // the street follows on the next; in plain the number 7 joins the street instead.
  const Case cases[] = {
      {"every part", full, true, true,
       "Goods In|Thornby Joinery|Unit 4 12 Mill House|Station Road|Upper Thornby|Mill End|KESTLEBURY|QX1 2AB"},
      {"without organisation and post code", full, false, false,
       "Goods In|Unit 4 12 Mill House|Station Road|Upper Thornby|Mill End|KESTLEBURY"},
      {"a number before the street", plain, true, true, "7 Mill Lane|KESTLEBURY|QX1 1AA"},
      {"a numeric building name before the street", numericName, false, true, "27 Mill Lane|KESTLEBURY|QX1 1AA"},
      {"a building name on its own line", nameOnly, false, false, "Rose Cottage|Mill Lane|KESTLEBURY"},
      {"only a street", noPremises, true, true, "Mill Lane|KESTLEBURY"},
      {"a range as building name before the street", rangeName, false, false, "12-14 Mill Lane|KESTLEBURY"},
      {"a decimal building name before the street", pointName, false, false, "1.5 Mill Lane|KESTLEBURY"},
      {"a department without organisation", department, false, false, "Accounts|Mill Lane|KESTLEBURY"},
      {"an empty record", paf::PAFRecord_t{}, true, true, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(formatPAFAddress(c.record, "|", c.organisation, c.postCode), c.expected) << c.what;
  EXPECT_EQ(formatPAFAddress(plain, "\r\n", false, false), "7 Mill Lane\r\nKESTLEBURY");
  EXPECT_EQ(formatPAFAddress(acme, ", ", true, true), "Acme Ltd, 12 High Street, Newtown, AB1 2CD");
  EXPECT_EQ(formatPAFAddress(acmeMill, ", ", true, true), "Acme Ltd, Mill House, High Street, Newtown, AB1 2CD");
  EXPECT_EQ(formatPAFAddress(acmeMill, "\r\n", false, false), "Mill House\r\nHigh Street\r\nNewtown");

  // A line break inside a field of the postcode database parts the address as the separator
  // does, the blanks around it dropped; an address of one line keeps no CR or LF.
  paf::PAFRecord_t broken;
  // CR and LF together make one break, giving "Thornby, Joinery" with no empty part between.
  broken.OrganisationName = "Thornby\r\nJoinery";
  broken.SubBuildingName = "Unit 4 \r\n";
  broken.BuildingNumber = "12";
  broken.ThoroughfareDescriptor = "Station Road\n";
  // Nothing is left once the break is taken out, so the field adds no line.
  broken.DependantLocality = "\r\n";
  broken.PostTown = "KESTLEBURY\rEAST";
  broken.PostCode = "QX1 2AB";
  EXPECT_EQ(formatPAFAddress(broken, ", ", true, true), "Thornby, Joinery, Unit 4, 12 Station Road, KESTLEBURY, EAST, QX1 2AB");
  EXPECT_EQ(formatPAFAddress(broken, "\r\n", false, false), "Unit 4\r\n12 Station Road\r\nKESTLEBURY\r\nEAST");
}

// Follows isPAFEnabled through four states: before connecting, connected with a postcode database,
// disconnected, and connected to a server without one.
TEST(Postcodes, TheLookupIsOnWhileConnectedToAServerWithThePostcodeDatabase) {
  testsupport::ProgramState state;
  testsupport::TestDatabase mainDb;
  testsupport::TestPafDatabase pafDb;
  testsupport::TestServer server;
  TDataModule_DataSnap dataSnap;
  // Points the global at the local module, which has to live until the last disconnect.
  DataModule_DataSnap = &dataSnap;
  // Both databases are closed first, so the check before connecting does not start from one
  // already open.
  DataModule_SQLServer->closeDatabase();
  DataModule_PAF->closeDatabase();
  server.setMainDatabase(mainDb.location().server, mainDb.location().instance, mainDb.location().database);

  EXPECT_FALSE(isPAFEnabled());
  server.setPostcodeDatabase(true, pafDb.location().server, pafDb.location().instance, pafDb.location().database);
  server.start();
  ASSERT_TRUE(connectToDatabases(server.host(), server.port())) << getConnectionError();
  EXPECT_TRUE(isPAFEnabled());
  disconnectFromDatabases();
  EXPECT_FALSE(isPAFEnabled());

  server.stop();
  server.setPostcodeDatabase(false, "", "", "");
  server.start();
  // The connection succeeds here as well, so the lookup being off comes from the server's setting
  // and not from a failed connect.
  ASSERT_TRUE(connectToDatabases(server.host(), server.port())) << getConnectionError();
  EXPECT_FALSE(isPAFEnabled());
  disconnectFromDatabases();
}

}  // namespace
