// The seven label kinds printed from a small fixture into an in-memory spool: every golden label
// against its expected bytes, and the printer each kind chooses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "labelfixture.h"
#include "platform/memoryspool.h"
#include "printing/labelprint.h"
#include "support/messageboxrecorder.h"

namespace {

using namespace labelfixture;

// Names a label type as data, so a table row can choose the LabelClass method that print() calls.
// A new enumerator needs a case there as well; without one, print() falls through to its last
// return and the row looks like a refused print.
enum class Kind { Item, ElectricalTest, Sold, Service, ItemType, Contact, Operator };

// The id is the row's database key, not the number on the label: the oak table has ItemId 2 and
// prints number 1001. locationId reaches only the sold label, so rows of the other kinds can pass
// any value, mostly 0.
bool print(LabelClass& label, Kind kind, int id, int locationId) {
  switch (kind) {
    case Kind::Item: return label.printItemLabel(id);
    case Kind::ElectricalTest: return label.printElectricalTestLabel(id);
    case Kind::Sold: return label.printSoldLabel(id, locationId);
    case Kind::Service: return label.printServiceLabel(id);
    case Kind::ItemType: return label.printItemTypeLabel(id);
    case Kind::Contact: return label.printContactLabel(id);
    case Kind::Operator: return label.printOperatorLabel(id);
  }
  // Reached only when kind holds a value without a case above. The caller then sees a failed
  // print, although no print method ran.
  return false;
}

// What a golden file holds: for each job, a heading line with its printer and document name,
// then its bytes.
std::string describe(const std::vector<rawspool::MemorySpool::ReceivedJob>& jobs) {
  // A job's bytes are joined to the next heading with nothing between them. The heading starts on
  // its own line only because each label's bytes end with a line feed. The CUPS test splits golden
  // files at "=== " after a line feed, so a change to this heading must be made there and in the
  // stored files too.
  std::string text;
  for (const auto& job : jobs) text += "=== " + job.queue + " / " + job.documentName + "\n" + job.bytes;
  return text;
}

// The queues that the in-memory spool is given. The last two names are the ones that the printer
// choice tests bring in themselves: one through setPrinterName, the other by changing the sold
// label setting in the middle of a test.
std::vector<std::string> allPrinters() {
  return {kItemPrinter, kSoldPrinter, kRemotePrinter, kTestPrinter, kServicePrinter, kContactPrinter,
          kOperatorPrinter, "Chosen Printer", "Other Sold Printer"};
}

// GoogleTest builds a new fixture object for each test, so spool.jobs() starts empty in each one
// and can be indexed from 0. Within a test the jobs of all labels pile up in the order they were
// printed.
class Labels : public LabelDatabase {
 protected:
  // No test hands the spool to a LabelClass; being alive is enough for the jobs to land in it. As
  // a member it exists before SetUp runs and until after TearDown.
  rawspool::MemorySpool spool{allPrinters()};
};

// Exactly one of name and error is set. The loop takes the failure branch when error is set and
// uses the other pointer's text only when it is not null, so a row with both null would build a
// std::string from a null pointer.
struct GoldenCase {
  const char* name;  // the file tests/printing/labels/<name>.txt; an error case has none
  Kind kind;
  int id;
  int locationId;           // sold labels: the item's location
  int templateId;           // item and sold labels: the connection's template (2: one per part)
  const char* error;        // the last error of a print that fails
};

// All rows share one database and one spool. Each row sets its own templates, makes its own label
// object and looks only at the jobs added since it began, so it doesn't depend on where it stands
// in the table.
TEST_F(Labels, GoldenLabels) {
  const GoldenCase cases[] = {
      // VAT in the first price and out of the second, a batch, a donor, collected, passed; one
      // label although the item has three parts, as the template asks for one.
      {"item_oak_table", Kind::Item, kOakTable, 0, 1, nullptr},
      // The same through the template that prints one label per part: 1/3, 2/3, 3/3.
      {"item_oak_table_per_part", Kind::Item, kOakTable, 0, 2, nullptr},
      // A double quote in the name, the placeholder batch and supplier, prices 0 and 0.01,
      // result 0, empty dates, no parts: one label all the same.
      {"item_rocket_bike", Kind::Item, kRocketBike, 0, 2, nullptr},
      // A line feed and a trailing backslash in the name; 0.01 with VAT added; failed.
      {"item_lamp", Kind::Item, kLamp, 0, 1, nullptr},
      {"item_kettle", Kind::Item, kKettle, 0, 1, nullptr},
      {"electrical_test_oak_table", Kind::ElectricalTest, kOakTable, 0, 2, nullptr},
      // Two invoices (the later one counts; a later refund line does not), a delivery drop.
      {"sold_rocket_bike", Kind::Sold, kRocketBike, 2, 1, nullptr},
      // No delivery drop; the name unescaped; an unknown operator.
      {"sold_lamp", Kind::Sold, kLamp, 1, 1, nullptr},
      {"sold_oak_table_per_part", Kind::Sold, kOakTable, 1, 2, nullptr},
      {nullptr, Kind::Sold, kKettle, 1, 1, "Cannot print sold label because the specified item has no invoice."},
      {nullptr, Kind::Sold, 999, 1, 1, "Cannot print sold label because the specified item does not exist."},
      {"service_sofa_clean", Kind::Service, kService, 0, 1, nullptr},
      {"item_type_service_trolley", Kind::ItemType, kTrolleyType, 0, 1, nullptr},
      {"contact_donor", Kind::Contact, kDonor, 0, 1, nullptr},
      {"contact_member", Kind::Contact, kMember, 0, 1, nullptr},
      {"operator_alex", Kind::Operator, 1, 0, 1, nullptr},
      {nullptr, Kind::Item, 999, 0, 1, "Cannot print item label because the specified item was not found in the database."},
      {nullptr, Kind::ElectricalTest, 999, 0, 1,
       "Cannot print item label because the specified item was not found in the database."},
      {nullptr, Kind::Service, 999, 0, 1,
       "Cannot print service label because the specified service was not found in the database."},
      {nullptr, Kind::ItemType, 999, 0, 1,
       "Cannot print item type label because the specified item type was not found in the database."},
      {nullptr, Kind::Contact, 999, 0, 1,
       "Cannot print contact label because the specified contact was not found in the database."},
      {nullptr, Kind::Operator, 999, 0, 1,
       "Cannot print operator label because the specified operator was not found in the database."},
  };
  for (const GoldenCase& c : cases) {
    // Error rows have no name, and a std::string can't be built from a null pointer, so they are
    // traced by their error text.
    const std::string what = c.name ? c.name : c.error;
    SCOPED_TRACE(what);
    const size_t before = spool.jobs().size();
    // Both templates are set for every kind, which spares the loop a case distinction. This has to
    // come before the print, and with a new LabelClass, because a label object keeps the template
    // it read first.
    useItemTemplate(c.templateId);
    useSoldTemplate(c.templateId);
    LabelClass label;
    const bool printed = print(label, c.kind, c.id, c.locationId);
    // Copies only this row's jobs out of the growing list. The first row adds one job, so the
    // second starts with before at 1 and takes jobs 1 to 3, its three part labels. The cast is
    // there because iterator offsets are signed.
    const std::vector<rawspool::MemorySpool::ReceivedJob> jobs(spool.jobs().begin() + static_cast<long>(before),
                                                               spool.jobs().end());
    // A refused print must do three things: return false, leave the exact error text and open no
    // job. The continue also keeps the null name away from the golden file functions.
    if (c.error) {
      EXPECT_FALSE(printed);
      EXPECT_EQ(label.getLastError(), c.error);
      EXPECT_TRUE(jobs.empty());
      continue;
    }
    // A failed ASSERT leaves the whole test, so the rows after it don't run. It is used here
    // because comparing the bytes of a print that failed would only add noise.
    ASSERT_TRUE(printed) << label.getLastError();
    // The bytes alone don't show that a job was ended properly: a job whose end is refused stays
    // in the spool with finished false.
    for (const auto& job : jobs) EXPECT_TRUE(job.finished);
    // Writing comes before reading, so a run that writes the golden file then compares the label
    // with what it has just written. Such a run passes whatever the bytes are, and the changed
    // file has to be read by eye.
    writeGoldenIfAsked(c.name, describe(jobs));
    EXPECT_EQ(describe(jobs), readGolden(c.name));
  }
}

// setTemplateCode takes the place of the stored template, so the input is exactly what stands
// here. The CR LF pairs inside it survive, and sending adds a single line feed at the end. Tags
// match by exact spelling: capitals or a blank before the bracket leave the text as it is.
TEST_F(Labels, ATemplateWithoutTagsIsSentUnchangedAndCapitalTagsStay) {
  LabelClass label;
  label.setTemplateCode("N\r\nA10,10,0,3,1,1,N,\"Plain\"\r\nP1");
  ASSERT_TRUE(label.printOperatorLabel(1));
  label.setTemplateCode("[item_price] [item_price] [ITEM_PRICE] [Item_Price] [item_price ]");
  ASSERT_TRUE(label.printItemLabel(kOakTable));
  // The size is asserted first because operator[] on a vector doesn't check its index; with fewer
  // jobs the next lines would read past the end.
  ASSERT_EQ(spool.jobs().size(), 2u);
  EXPECT_EQ(spool.jobs()[0].bytes, "N\r\nA10,10,0,3,1,1,N,\"Plain\"\r\nP1\n");
  EXPECT_EQ(spool.jobs()[1].bytes, "12.50 12.50 [ITEM_PRICE] [Item_Price] [item_price ]\n");
}

TEST_F(Labels, CommonTagsGiveTheOrganisationTheDateAndTheTime) {
  LabelClass label;
  label.setTemplateCode("[company_name]|[date_today]|[date_now]|[time_now]");
  // The clock is read on both sides of the print, as the minute or the day can change in between.
  // If the print starts at 10:59:59 and ends at 11:00:00, the label may rightly carry either time,
  // so both are accepted.
  const QDateTime before = QDateTime::currentDateTime();
  ASSERT_TRUE(label.printOperatorLabel(1));
  const QDateTime after = QDateTime::currentDateTime();
  const std::string bytes = spool.jobs().at(0).bytes;
  const auto expected = [](const QDateTime& t) {
    const std::string day = t.toString("dd/MM/yyyy").toStdString();
    return "Riverside Service Point|" + day + "|" + day + "|" + t.toString("HH:mm").toStdString() + "\n";
  };
  EXPECT_TRUE(bytes == expected(before) || bytes == expected(after)) << bytes;
}

TEST_F(Labels, BlocksAreResolvedAfterTheValuesAndAtMost32OfANameGo) {
  std::string blocks;
  // The contents are numbered 0 to 32, so the one that remains tells which blocks went. A
  // surviving 32 shows that removal works from the front and stops after 32 blocks; with equal
  // contents this could not be seen.
  for (int i = 0; i < 33; ++i) blocks += "[not_item_priced]" + std::to_string(i) + "[/not_item_priced]";
  LabelClass label;
  // The oak table is priced: 32 not_item_priced blocks disappear, the 33rd stays; a block
  // without its closing marker stays with its opening marker; a kept block keeps its markers.
  label.setTemplateCode(blocks + "|[is_item_priced]kept[/is_item_priced]|[not_item_priced2]open");
  ASSERT_TRUE(label.printItemLabel(kOakTable));
  EXPECT_EQ(spool.jobs().at(0).bytes,
            "[not_item_priced]32[/not_item_priced]|[is_item_priced]kept[/is_item_priced]|[not_item_priced2]open\n");

  // Marker text that a value brings takes part like the template's own; values are replaced
  // again by later tags.
  DataModule_SQLServer->RunExecQuery(
      "update items set ItemNotes='', SerialNumber='[item_number]', ModelNumber='[not_item_priced]x' where ItemId=2");
  // Filling in the values gives "[item_number] [not_item_priced]xy[/not_item_priced]z". The item
  // has a price, so the block goes, from the marker that the model number brought to the
  // template's closing marker, and " z" is left. The [item_number] from the serial number stays
  // because that tag's turn was already over.
  LabelClass second;
  second.setTemplateCode("[item_serial_number] [item_model_number]y[/not_item_priced]z");
  ASSERT_TRUE(second.printItemLabel(kOakTable));
  EXPECT_EQ(spool.jobs().at(1).bytes, "[item_number] z\n");
}

TEST_F(Labels, ValuesCannotEndTheCommandTheyStandIn) {
  DataModule_SQLServer->RunExecQuery(
      "update items set SerialNumber='A\r\nP9\r\nB', ItemNotes='one\ntwo' where ItemId=2");
  DataModule_SQLServer->RunExecQuery("update operators set OperatorName='Alex\nP5' where OperatorId=1");
  LabelClass label;
  label.setTemplateCode("A1,\"[item_serial_number]\"\n[item_notes_line1_20]|[item_notes_line2_20]");
  ASSERT_TRUE(label.printItemLabel(kOakTable));
  LabelClass op;
  op.setTemplateCode("A1,\"[operator_name]\"");
  ASSERT_TRUE(op.printOperatorLabel(1));
  EXPECT_EQ(spool.jobs().at(0).bytes, "A1,\"A  P9  B\"\none|two\n");
  EXPECT_EQ(spool.jobs().at(1).bytes, "A1,\"Alex P5\"\n");
}

// ---- Printer choice ----

TEST_F(Labels, APrinterSetOnTheObjectServesEveryKindButTheSoldLabel) {
  // The order of the four prints matters. The contact label shows that the chosen printer lasts
  // beyond one print; the sold label then looks up its own printer and stores it over the chosen
  // one. The operator label after it therefore goes to the sold printer, not to the chosen one or
  // its own.
  LabelClass label;
  label.setPrinterName("Chosen Printer");
  ASSERT_TRUE(label.printItemLabel(kOakTable));
  ASSERT_TRUE(label.printContactLabel(kDonor));
  ASSERT_TRUE(label.printSoldLabel(kRocketBike, 1));
  ASSERT_TRUE(label.printOperatorLabel(1));  // the sold label's printer is kept from then on
  ASSERT_EQ(spool.jobs().size(), 4u);
  EXPECT_EQ(spool.jobs()[0].queue, "Chosen Printer");
  EXPECT_EQ(spool.jobs()[1].queue, "Chosen Printer");
  EXPECT_EQ(spool.jobs()[2].queue, kSoldPrinter);
  EXPECT_EQ(spool.jobs()[3].queue, kSoldPrinter);
}

TEST_F(Labels, TheSoldLabelLooksItsPrinterUpForEveryLabel) {
  LabelClass label;
  ASSERT_TRUE(label.printSoldLabel(kRocketBike, 1));
  // Changed between two prints of the same object. The template is read once per object, but the
  // sold label's printer is looked up again for each print, so the second job must follow the new
  // setting.
  localBarcodePrinters.soldLabelPrinterName = "Other Sold Printer";
  ASSERT_TRUE(label.printSoldLabel(kRocketBike, 1));
  ASSERT_EQ(spool.jobs().size(), 2u);
  EXPECT_EQ(spool.jobs()[0].queue, kSoldPrinter);
  EXPECT_EQ(spool.jobs()[1].queue, "Other Sold Printer");
}

// The rule behind the rows: if the sold printer and the remote one come out alike, the locations
// don't matter and even -1 prints. Otherwise -1 on either side fails. The remote printer is used
// only when the item's location differs from the current one and prints remotely. An empty setting
// stands for the default printer.
TEST_F(Labels, RemoteSoldLabels) {
  struct Case {
    const char* what;
    int currentLocation;
    int itemLocation;
    const char* remotePrinter;  // the remote sold label printer setting
    // Holds the queue if the print succeeds and the error text if it fails. A wrong outcome still
    // shows, because a printer name never equals an error text.
    const char* expected;       // the printer, or the last error
  };
  // Location 1 is this computer's, 2 prints its sold labels remotely, 3 prints its own.
  const Case cases[] = {
      {"the current location", 2, 2, kRemotePrinter, kSoldPrinter},
      {"another location", 1, 2, kRemotePrinter, kRemotePrinter},
      {"a location that prints its own", 1, 3, kRemotePrinter, kSoldPrinter},
      {"both printers alike", 1, 2, kSoldPrinter, kSoldPrinter},
      {"both following the default", 1, 2, "", kItemPrinter},
      {"location -1", 1, -1, kRemotePrinter, "Unable to determine item location from database (item was not found)."},
      {"no current location", -1, -1, kRemotePrinter,
       "Unable to determine item location from database (item was not found)."},
      {"location -1, printers alike", 1, -1, kSoldPrinter, kSoldPrinter},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The locations and printers are global settings that LabelClass reads when it prints, so each
    // row has to set all of them; whatever it leaves out would come from the row before.
    localOptions.databaseConnections[0].locationId = c.currentLocation;
    localBarcodePrinters.remoteSoldLabelPrinterName = c.remotePrinter;
    // The row is recognised by its text, so this string and the one in the table must stay equal.
    // The else branch restores the name that this row cleared.
    if (std::string(c.what) == "both following the default") localBarcodePrinters.soldLabelPrinterName.clear();
    else localBarcodePrinters.soldLabelPrinterName = kSoldPrinter;
    const size_t before = spool.jobs().size();
    LabelClass label;
    if (label.printSoldLabel(kRocketBike, c.itemLocation)) {
      ASSERT_EQ(spool.jobs().size(), before + 1);
      EXPECT_EQ(spool.jobs().back().queue, c.expected);
      EXPECT_EQ(spool.jobs().back().documentName, "Sold Label");
    } else {
      EXPECT_EQ(label.getLastError(), c.expected);
      EXPECT_EQ(spool.jobs().size(), before);
    }
  }
}

TEST_F(Labels, TheElectricalTestLabelOnItsPrinterThenAnItemLabelOnTheItemPrinter) {
  {
    // The inner block destroys this label before the next one is made, so nothing kept in the
    // object can reach the second print. Only shared settings could, and the item label must still
    // find the item printer.
    LabelClass label;
    ASSERT_TRUE(label.printElectricalTestLabel(kOakTable));
  }
  LabelClass label;
  ASSERT_TRUE(label.printItemLabel(kOakTable));
  ASSERT_EQ(spool.jobs().size(), 2u);
  EXPECT_EQ(spool.jobs()[0].queue, kTestPrinter);
  EXPECT_EQ(spool.jobs()[0].documentName, "Electrical Test Label");
  EXPECT_EQ(spool.jobs()[1].queue, kItemPrinter);
  EXPECT_EQ(spool.jobs()[1].documentName, "Item Label");
  // The first 17 characters are "N", a line feed, "number=1001", a blank and "bat". The cut falls
  // inside a word, but this is enough to show that the item template was used.
  EXPECT_EQ(spool.jobs()[1].bytes.substr(0, 17), "N\nnumber=1001 bat");
}

TEST_F(Labels, TheTemplateIsReadOnceWithItsOneLabelPerPartFlag) {
  DataModule_SQLServer->RunExecQuery(
      "insert into ItemLabelTemplates (ItemLabelTemplateId, ItemLabelTemplateName, ItemLabelTemplateCode, "
      "PrintOneLabelPerPart) values (3, 'Short', 'short [label_number]/[label_count]', 0)");
  useItemTemplate(2);
  LabelClass label;
  ASSERT_TRUE(label.printItemLabel(kRocketBike));
  // Comes too late for the first label, which has already read template 2 and its flag. The jobs
  // add up to 1 for the rocket bike without parts, 3 for the oak table and 1 for the fresh object,
  // so index 3 is part 3/3 and index 4 the short template.
  useItemTemplate(3);
  ASSERT_TRUE(label.printItemLabel(kOakTable));  // still template 2: three labels
  LabelClass fresh;
  ASSERT_TRUE(fresh.printItemLabel(kOakTable));
  ASSERT_EQ(spool.jobs().size(), 5u);
  EXPECT_NE(spool.jobs()[3].bytes.find("label=3/3"), std::string::npos);
  EXPECT_EQ(spool.jobs()[4].bytes, "short 1/1\n");
}

TEST_F(Labels, MissingPrintersAndTemplates) {
  const std::string noPrinter =
      "No barcode printer is configured for this type of label.  Please select a label printer in the Client "
      "Options.";
  // Default settings leave no printer for any kind and no default to fall back on, so both prints
  // must stop with the same message.
  localBarcodePrinters = localBarcodePrinters_t();
  LabelClass label;
  EXPECT_FALSE(label.printItemLabel(kOakTable));
  EXPECT_EQ(label.getLastError(), noPrinter);
  EXPECT_FALSE(label.printSoldLabel(kRocketBike, 1));
  EXPECT_EQ(label.getLastError(), noPrinter);
  // Only the default printer comes back. That is enough for every kind to get past the printer
  // check, so that the prints below fail on the template 77 that does not exist.
  localBarcodePrinters.defaultBarcodePrinterName = kItemPrinter;

  useItemTemplate(77);
  useSoldTemplate(77);
  LabelClass missing;
  EXPECT_FALSE(missing.printItemLabel(kOakTable));
  EXPECT_EQ(missing.getLastError(),
            "Cannot print label because the item label template setup for this connection does not exist in the "
            "database.  Set a valid item label template in the Client Options, if this workstation is set to use "
            "the server default template ensure that a valid default template is set in the Admin area for this "
            "database.");
  EXPECT_FALSE(missing.printSoldLabel(kRocketBike, 1));
  EXPECT_EQ(missing.getLastError(),
            "Cannot print label because the sold label template setup for this connection does not exist in the "
            "database.  Set a valid sold label template in the Client Options, if this workstation is set to use "
            "the server default template ensure that a valid default template is set in the Admin area for this "
            "database.");
  // A successful print leaves the last error as it was.
  EXPECT_TRUE(missing.printOperatorLabel(1));
  // The text of the earlier failure is still there after a success, so callers must go by the
  // return value and not by whether getLastError is empty.
  EXPECT_NE(missing.getLastError(), "");
  EXPECT_EQ(spool.jobs().size(), 1u);
}

TEST_F(Labels, AQueryThatCannotRunFailsThePrintNamingTheKind) {
  // The sold label's query needs this table, so only that query breaks while the database is still
  // open. This has to be done before the database is closed below, and it is why the sold label is
  // not in the list of kinds.
  db.changeSchema("DROP TABLE ItemDropLinks");
  LabelClass sold;
  EXPECT_FALSE(sold.printSoldLabel(kRocketBike, 1));
  EXPECT_EQ(sold.getLastError(), "Cannot print sold label because its data could not be read from the database.");
  // Must be in place before the database closes, since each failing query reports itself in a
  // message box as well as through the label's last error.
  testsupport::MessageBoxRecorder boxes;
  db.module().closeDatabase();
  const std::pair<Kind, const char*> kinds[] = {
      {Kind::Item, "item"}, {Kind::ElectricalTest, "electrical test"}, {Kind::Service, "service"},
      {Kind::ItemType, "item type"}, {Kind::Contact, "contact"}, {Kind::Operator, "operator"}};
  for (const auto& [kind, name] : kinds) {
    LabelClass label;
    // With code set here no kind has to fetch a template, so the failure can only come from
    // reading the label's data.
    label.setTemplateCode("x");
    EXPECT_FALSE(print(label, kind, 1, 1));
    EXPECT_EQ(label.getLastError(),
              "Cannot print " + std::string(name) + " label because its data could not be read from the database.");
  }
  EXPECT_TRUE(boxes.sawText("RunSelectQuery: Database is not open"));
  EXPECT_TRUE(spool.jobs().empty());
}

}  // namespace

namespace {

// The demo organisation's templates carry their tags: every kind prints from them in
// Windows-1252 with no value tag left.
TEST(DemoLabels, EveryTemplateOfTheDemoCarriesItsTags) {
  // Locals are destroyed in reverse order, so the saved program state outlives the database and
  // the spool made after it.
  testsupport::ProgramState state;
  testsupport::TestDatabase db(testsupport::TestDatabase::WithDemo);
  ASSERT_TRUE(loadServerOptions());
  DataModule_SQLServer->RunExecQuery(
      "insert into items (ItemId, ItemNumber, ItemName, fkItemTypeId, fkItemStatusId, fkLocationId, PartsCount, "
      "ItemPrice, ElecTestResult, PATNumber) values (900, 1900, 'Two-seat sofa', 2, 1, 1, 2, 45, 2, 'P-9')");
  DataModule_SQLServer->RunExecQuery(
      "insert into invoices (InvoiceId, InvoiceNumber, InvoiceDate, fkInvoiceAddressId, fkCustomerAddressId, "
      "fkLocationId, fkInvoiceStatusId, InvoiceAddedByOperatorId) values (900, 900, '2024-08-01', 2, 2, 1, 1, 1)");
  DataModule_SQLServer->RunExecQuery(
      "insert into InvoiceLines (fkInvoiceId, LineDescription, fkItemId, cLineTotal) values (900, 'Sofa', 900, 45)");
  localOptions.databaseConnections = {databaseConnection_t()};
  localOptions.databaseConnections[0].locationId = 1;
  // Every kind falls back to the one default printer, so all jobs land in a single queue and their
  // index is simply the order of printing.
  localBarcodePrinters = localBarcodePrinters_t();
  localBarcodePrinters.defaultBarcodePrinterName = "Labels";
  rawspool::MemorySpool spool({"Labels"});

  // Each print uses a temporary object, so neither the template nor the printer of one kind can
  // carry over to the next.
  EXPECT_TRUE(LabelClass().printItemLabel(900));
  EXPECT_TRUE(LabelClass().printElectricalTestLabel(900));
  EXPECT_TRUE(LabelClass().printSoldLabel(900, 1));
  EXPECT_TRUE(LabelClass().printServiceLabel(1));
  EXPECT_TRUE(LabelClass().printItemTypeLabel(2));
  EXPECT_TRUE(LabelClass().printContactLabel(2));
  EXPECT_TRUE(LabelClass().printOperatorLabel(1));
  ASSERT_EQ(spool.jobs().size(), 8u);  // the sofa's item label once per part
  // Fragments that must occur somewhere in the job with that index. The sofa's two part labels are
  // jobs 0 and 1, so the other kinds start at 2. The literals are split after \xA3 because a hex
  // escape would take in the digits that follow. Kept blocks keep their markers on semicolon
  // lines, while a dropped block leaves just its semicolon.
  const std::pair<size_t, const char*> expected[] = {
      {0, ";[is_item_priced]\nA360,100,0,4,1,1,N,\"\xA3" "45.00\"\n;[/is_item_priced]\n;[is_multiple_part_item]\n"
          "A360,140,0,3,1,1,N,\"Part 1 of 2\""},
      {1, "B20,100,0,1,2,4,56,B,\"1900\""},
      {2, "A10,8,0,3,1,1,N,\"PASS P-9\"\n;[item_elec_passed]\nA10,40,0,4,1,1,R,\" PASSED \"\n;[/item_elec_passed]\n;\n;\n"},
      {3, "A20,72,0,3,1,1,N,\"Mrs Ann Hollis QX1 1AA\""},
      {4, "A20,64,0,3,1,1,N,\"\xA3" "15.00\"\nB20,100,0,1,2,4,56,B,\"S-1\""},
      {5, "A20,32,0,4,1,1,N,\"Sofa\"\nA20,64,0,3,1,1,N,\"\xA3\"\nB20,100,0,1,2,4,56,B,\"ITID-2\""},
      {6, "A20,32,0,4,1,1,N,\"Mrs Ann Hollis\""},
      {7, "A20,8,0,2,1,1,N,\"Riverside Reuse Project\"\nA20,32,0,4,1,1,N,\"Alex Morgan\"\nB20,80,0,1,2,4,70,N,\"OP-KQWZRT-1\""},
  };
  for (const auto& [index, text] : expected) {
    const std::string& bytes = spool.jobs()[index].bytes;
    EXPECT_NE(bytes.find(text), std::string::npos) << bytes;
    // Each template opens with the command that selects the printer's character set. The
    // single-byte pound signs depend on it, so it has to be the first line.
    EXPECT_EQ(bytes.substr(0, 9), "I8,A,044\n");
    // Most of these are beginnings of tags without a bracket at the end, so that "[item_name" also
    // catches "[item_name_line1_18]". "[item_elec_test" is long enough not to match
    // "[item_elec_passed]", a block marker that rightly stays in the label.
    for (const char* tag : {"[company_name]", "[item_name", "[item_number]", "[item_price", "[item_pat", "[item_elec_test",
                            "[sold_", "[customer_", "[drop_", "[service_", "[contact_n", "[operator_", "[label_"})
      EXPECT_EQ(bytes.find(tag), std::string::npos) << tag << " in " << bytes;
  }
}

}  // namespace
