/*
 * Supplies a gtest fixture that starts each test with the same small shop: SQL rows, label
 * templates and named printers. SetUp runs the rows through exec, stores the templates in the
 * database, loads the server options from it, and then points the global local options and printer
 * settings at those records. Tests derive from the fixture, use the id constants to pick a record,
 * and switch template with the two setters once SetUp has run. The golden helpers stand apart from
 * the fixture: they read or rewrite expected label bytes under the source tree.
 */
#pragma once
// The records the label tests print, inserted into a fresh database by the test: items in a batch
// and in the placeholder batch, with and without a supplier, priced at 0, 0.01 and with VAT in
// and out of the price, with every electrical test result, sold on invoices and delivered on
// drops; a service, the item type 12 "Service trolley", a member and a donor contact, and two
// operators. Templates that show every tag of their kind, one to a line.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <filesystem>
#include <string>

#include "core/barcodeprinters.h"
#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "core/remoteoptions.h"
#include "support/programstate.h"
#include "support/testdatabase.h"

namespace labelfixture {

// Item ids.
constexpr int kOakTable = 2;    // batch 7, donor 41, VAT in and out, passed, collected, 3 parts
// The bike is on three invoices: 500 for 20, 501 for 18 and 502 for -18, so its newest invoice by
// date is a refund and its newest sale is 501. It is also on three drops: delivered on 2024-04-20
// and 2024-05-03, collected on 2024-05-10. The newest drop is therefore not a delivery, and the
// drop with the highest id has the earliest date.
constexpr int kRocketBike = 3;  // placeholder batch and supplier, prices 0 and 0.01, result 0, 0 parts
constexpr int kLamp = 4;        // a line feed and a trailing backslash in its name, failed
// Invoice 503 holds that one line, with a total of -5, so the kettle has no line of a positive
// amount.
constexpr int kKettle = 5;      // not tested; its only invoice line is negative
// Ids and visible numbers differ throughout: contact id 2 has number 41, batch id 2 has number 7,
// invoice id 2 has number 500. A lookup that mixes the two finds another record or none.
constexpr int kDonor = 2;       // contact 41, a Gift Aid donor
constexpr int kMember = 3;      // contact 42, a member
// The service has number 14 and price 30, with VAT code 1.
constexpr int kService = 2;
// The type id equals the WeightId of the row inserted below; its code is TRO and its weight 12.
constexpr int kTrolleyType = 12;

// Run by exec, so every statement, the last one too, must end in a semicolon followed directly by
// a line feed, and no quoted value may contain that pair. A line feed alone inside a value is
// fine, as in the oak table's notes and the lamp's name. The raw string keeps the lamp's trailing
// backslash as one character. Rows come before the rows that refer to them: batches before items,
// items and invoices before invoice lines, drops before their links. Invoice 504 names operator 9,
// whom these rows do not add.
inline const char* const kRows = R"SQL(
INSERT INTO ContactTypes (ContactTypeId, ContactTypeName) VALUES (2, 'Member');
INSERT INTO contacts (ContactId, ContactNumber, fkContactTypeId, fkGiftAidDonorTypeId, IsMember, MemberNum, ValidFrom, ValidTo, ContactAddedDate)
  VALUES (2, 41, 1, 3, 0, '', '1980-01-01', '1980-01-01', '2023-11-05 09:30:00');
INSERT INTO contacts (ContactId, ContactNumber, fkContactTypeId, fkGiftAidDonorTypeId, IsMember, MemberNum, ValidFrom, ValidTo, ContactAddedDate)
  VALUES (3, 42, 2, 1, 1, 'M-0042', '2024-01-01', '2025-01-01', '2023-12-31 10:00:00');
INSERT INTO addresses (AddressId, fkContactId, SortOrder, title, FirstName, surname, address, PostCode, calc_FullName)
  VALUES (2, 2, 1, 'Mrs', 'Ann', 'Hollis', '3 Mill Lane', 'QX1 1AA', 'Mrs Ann Hollis');
INSERT INTO addresses (AddressId, fkContactId, SortOrder, title, FirstName, surname, address, PostCode, calc_FullName)
  VALUES (3, 3, 1, 'Mr', 'Tom', 'Ashby', '7 Mill Lane', 'QX1 2BD', 'Mr Tom Ashby');
INSERT INTO operators (OperatorId, OperatorName, OperatorPassword, LoginBarcode) VALUES (1, 'Alex Morgan', '1234', 'OP-KQWZRT-1');
INSERT INTO operators (OperatorId, OperatorName, OperatorPassword, LoginBarcode) VALUES (2, 'Sam Patel', '2222', 'OP-HBNMXE-2');
INSERT INTO ItemLocations (LocationId, LocationName, localSoldLabels) VALUES (2, 'Station "Road" Shop', 0);
INSERT INTO ItemLocations (LocationId, LocationName, localSoldLabels) VALUES (3, 'Thornby Warehouse', 1);
INSERT INTO weights (WeightId, WeightDescription, fkCategoryId, TypeCode, weight) VALUES (2, 'Table', 1, 'TAB "L"', 25.5);
INSERT INTO weights (WeightId, WeightDescription, fkCategoryId, TypeCode, weight) VALUES (12, 'Service trolley', 1, 'TRO', 12);
INSERT INTO batches (BatchId, BatchNumber) VALUES (2, 7);
INSERT INTO items (ItemId, ItemNumber, ItemName, fkItemTypeId, fkItemStatusId, fkLocationId, fkBatchId, fkSupplierAddressId,
    PartsCount, SerialNumber, ModelNumber, ItemNotes, QualityChecked, TransferPrice, TransferCode,
    ItemPrice, fkItemPriceVatCodeId, ItemPriceVatCalcMethod, ItemPrice2, ItemPrice2VatCalcMethod,
    DateAdded, DateCollected, PATNumber, ElecTestedBy, ElecTestDate, ElecRetestDate, ElecTestResult, fkGiftAidStatusId)
  VALUES (2, 1001, 'Large oak table', 2, 1, 1, 2, 2, 3, 'SN-1', '0', 'Two leaves
scratched top', 'QC "ok"', 3.5, 'T1', 12.50, 1, 1, 10.00, 0,
    '2024-03-01 11:20:00', '2024-03-02', 'PAT-77', 'Jo "Sparks" Lee', '2024-03-03', '2025-03-03', 2, 2);
INSERT INTO items (ItemId, ItemNumber, ItemName, fkItemTypeId, fkItemStatusId, fkLocationId, fkBatchId, fkSupplierAddressId,
    PartsCount, SerialNumber, ModelNumber, ItemPrice, fkItemPriceVatCodeId, ItemPrice2, ItemPrice2VatCalcMethod,
    DateAdded, ElecTestResult)
  VALUES (3, 1002, 'Childrens "Rocket" bike', 1, 2, 2, 1, 1, 0, '', 'M-5', 0, 2, 0.01, 1, '2024-03-04', 0);
INSERT INTO items (ItemId, ItemNumber, ItemName, fkItemTypeId, fkItemStatusId, fkLocationId, fkBatchId, fkSupplierAddressId,
    PartsCount, ItemPrice, fkItemPriceVatCodeId, ItemPriceVatCalcMethod, DateAdded, PATNumber, ElecTestResult)
  VALUES (4, 1003, 'Lamp
with shade\', 1, 2, 1, 1, 3, 1, 0.01, -1, 0, '2024-03-05', '0', 3);
INSERT INTO items (ItemId, ItemNumber, ItemName, fkItemTypeId, fkItemStatusId, fkLocationId, PartsCount, ItemPrice, fkItemPriceVatCodeId, DateAdded, ElecTestResult)
  VALUES (5, 1004, 'Kettle', 1, 3, 1, 1, 5, 1, '2024-03-06', 1);
INSERT INTO invoices (InvoiceId, InvoiceNumber, InvoiceDate, fkInvoiceAddressId, fkCustomerAddressId, fkLocationId, fkInvoiceStatusId, InvoiceAddedByOperatorId)
  VALUES (2, 500, '2024-04-01 10:00:00', 3, 3, 1, 1, 1);
INSERT INTO invoices (InvoiceId, InvoiceNumber, InvoiceDate, fkInvoiceAddressId, fkCustomerAddressId, fkLocationId, fkInvoiceStatusId, InvoiceAddedByOperatorId)
  VALUES (3, 501, '2024-05-01 15:30:00', 2, 2, 2, 1, 2);
INSERT INTO invoices (InvoiceId, InvoiceNumber, InvoiceDate, fkInvoiceAddressId, fkCustomerAddressId, fkLocationId, fkInvoiceStatusId, InvoiceAddedByOperatorId)
  VALUES (4, 502, '2024-06-01 09:00:00', 3, 3, 1, 1, 1);
INSERT INTO invoices (InvoiceId, InvoiceNumber, InvoiceDate, fkInvoiceAddressId, fkCustomerAddressId, fkLocationId, fkInvoiceStatusId, InvoiceAddedByOperatorId)
  VALUES (5, 503, '2024-06-02 09:00:00', 3, 3, 1, 1, 1);
INSERT INTO invoices (InvoiceId, InvoiceNumber, InvoiceDate, fkInvoiceAddressId, fkCustomerAddressId, fkLocationId, fkInvoiceStatusId, InvoiceAddedByOperatorId)
  VALUES (6, 504, '2024-06-03 09:00:00', 3, 3, 1, 1, 9);
INSERT INTO invoices (InvoiceId, InvoiceNumber, InvoiceDate, fkInvoiceAddressId, fkCustomerAddressId, fkLocationId, fkInvoiceStatusId, InvoiceAddedByOperatorId)
  VALUES (7, 505, '2024-07-01 12:00:00', 2, 2, 1, 1, 1);
INSERT INTO InvoiceLines (fkInvoiceId, LineDescription, fkItemId, cLineTotal) VALUES (7, 'Table', 2, 40);
INSERT INTO InvoiceLines (fkInvoiceId, LineDescription, fkItemId, cLineTotal) VALUES (2, 'Bike', 3, 20);
INSERT INTO InvoiceLines (fkInvoiceId, LineDescription, fkItemId, cLineTotal) VALUES (3, 'Bike', 3, 18);
INSERT INTO InvoiceLines (fkInvoiceId, LineDescription, fkItemId, cLineTotal) VALUES (4, 'Bike refund', 3, -18);
INSERT INTO InvoiceLines (fkInvoiceId, LineDescription, fkItemId, cLineTotal) VALUES (5, 'Kettle refund', 5, -5);
INSERT INTO InvoiceLines (fkInvoiceId, LineDescription, fkItemId, cLineTotal) VALUES (6, 'Lamp', 4, 0);
INSERT INTO vans (VanId, VanName) VALUES (2, 'Blue van');
INSERT INTO DropSlots (DropSlotId, DropSlotName) VALUES (2, 'Morning');
INSERT INTO drops (DropId, DropDate, fkVanId, fkDropSlotId, fkDropAddressId) VALUES (2, '2024-05-03', 2, 2, 2);
INSERT INTO drops (DropId, DropDate, fkVanId, fkDropSlotId, fkDropAddressId) VALUES (3, '2024-05-10', 1, 1, 2);
INSERT INTO drops (DropId, DropDate, fkVanId, fkDropSlotId, fkDropAddressId) VALUES (4, '2024-04-20', 1, 1, 2);
INSERT INTO ItemDropLinks (fkDropId, fkItemId, delivery) VALUES (2, 3, 1);
INSERT INTO ItemDropLinks (fkDropId, fkItemId, delivery) VALUES (3, 3, 0);
INSERT INTO ItemDropLinks (fkDropId, fkItemId, delivery) VALUES (4, 3, 1);
INSERT INTO ServiceCategories (ServiceCategoryId, ServiceCategoryName) VALUES (1, 'Cleaning');
INSERT INTO services (ServiceId, ServiceNumber, ServiceName, ServicePrice, fkPriceVatCodeId, PriceVatCalcMethod, fkServiceCategoryId)
  VALUES (2, 14, 'Sofa "deep" clean', 30, 1, 1, 1);
)SQL";

// Each condition appears as a pair of blocks, is_ and not_, so a label shows which side was
// chosen. The last text line mixes in tags that belong to the sold label and an upper-case
// spelling of item_number. SetUp stores this one text under both template ids, so a difference
// between them comes from PrintOneLabelPerPart alone. The literal ends at the first closing
// bracket followed by a double quote, so the text must not contain that pair.
inline const char* const kItemTemplate = R"(N
number=[item_number] batch=[item_batch_number] type=[item_type_code] weight=[item_weight]
A10,10,0,3,1,1,N,"[item_name]"
A10,40,0,3,1,1,N,"[item_name_line1_10]"
A10,70,0,3,1,1,N,"[item_name_line2_10]"
A10,100,0,3,1,1,N,"[item_name_line3_10]"
notes=[item_notes_line1_12]|[item_notes_line2_12]
price=[item_price] net=[item_price_net] tax=[item_price_tax] gross=[item_price_gross]
price2=[item_price2] net=[item_price2_net] tax=[item_price2_tax] gross=[item_price2_gross]
location="[item_location]" added=[item_date_added] collected=[item_date_collected]
serial="[item_serial_number]" model="[item_model_number]" pat="[item_pat_number]"
donor=[item_donor_number] parts=[item_parts_count] label=[label_number]/[label_count]
test=[item_elec_test_date] by=[item_elec_tested_by] result=[item_elec_test_result] retest=[item_elec_retest_date]
transfer=[item_transfer_price] "[item_transfer_code]" qc="[item_quality_checked]"
[is_item_in_collection_drop]collected[/is_item_in_collection_drop][not_item_in_collection_drop]not collected[/not_item_in_collection_drop]
[is_item_in_batch]batch[/is_item_in_batch][not_item_in_batch]no batch[/not_item_in_batch]
[is_gift_aid_item]gift aid[/is_gift_aid_item][not_gift_aid_item]no gift aid[/not_gift_aid_item]
[is_item_priced]priced[/is_item_priced][not_item_priced]not priced[/not_item_priced]
[is_item_priced2]priced2[/is_item_priced2][not_item_priced2]not priced2[/not_item_priced2]
[is_pat_numbered_item]pat[/is_pat_numbered_item][not_pat_numbered_item]no pat[/not_pat_numbered_item]
[is_multiple_part_item]parts[/is_multiple_part_item][not_multiple_part_item]one part[/not_multiple_part_item]
[is_serial_numbered_item]serial[/is_serial_numbered_item][not_serial_numbered_item]no serial[/not_serial_numbered_item]
[is_model_numbered_item]model[/is_model_numbered_item][not_model_numbered_item]no model[/not_model_numbered_item]
[item_elec_not_tested]not tested[/item_elec_not_tested][item_elec_passed]passed[/item_elec_passed][item_elec_failed]failed[/item_elec_failed]
[company_name] [part_number] [sold_date] [ITEM_NUMBER]
P1)";

// Also stored under both sold template ids. The part_number tag stands directly against the word
// label, with no space between, so whatever replaces it has to bring its own separator. The
// item_price tag at the end is one from the item label.
inline const char* const kSoldTemplate = R"(N
number=[item_number] parts=[item_parts_count] [part_number]label=[label_number]/[label_count]
A10,10,0,3,1,1,N,"[item_name]"
A10,40,0,3,1,1,N,"[item_name_line1_10]"
notes=[item_notes_line1_12]
location="[item_location]"
sold=[sold_date] by=[sold_operator]
customer=[customer_surname]|[customer_name]|[customer_postcode]
drop=[drop_date]|[drop_slot]|[drop_van]
[is_multiple_part_item]parts[/is_multiple_part_item][not_multiple_part_item]one part[/not_multiple_part_item]
[is_delivery_item]delivery[/is_delivery_item][not_delivery_item]no delivery[/not_delivery_item]
[company_name] [item_price]
P1)";

// The barcode data is a fixed prefix joined to the number, which for the fixture's service 14
// reads S-14.
inline const char* const kServiceTemplate = R"(N
A10,10,0,3,1,1,N,"[service_name]"
B10,40,0,1,2,4,50,B,"S-[service_number]"
number=[service_number] price=[service_price]
net=[service_price_net] tax=[service_price_tax] gross=[service_price_gross]
Service label of [company_name]
P1)";

// The two contacts fall on opposite sides of both conditions: 41 is a donor with an empty member
// number and 1980-01-01 for both dates, while 42 is member M-0042 from 2024-01-01 to 2025-01-01.
inline const char* const kContactTemplate = R"(N
A10,10,0,3,1,1,N,"[contact_name]"
B10,40,0,1,2,4,50,B,"C-[contact_number]"
member=[contact_member_number] [contact_member_start_date]-[contact_member_end_date]
created=[contact_date_created] type=[contact_type_name]
[is_contact_member]member[/is_contact_member][not_contact_member]not a member[/not_contact_member]
[is_contact_gift_aid_donor]donor[/is_contact_gift_aid_donor][not_contact_gift_aid_donor]not a donor[/not_contact_gift_aid_donor]
P1)";

// The login barcode goes in without a prefix in the template, unlike the service and contact
// numbers; the OP- at its start is part of the stored value.
inline const char* const kOperatorTemplate = R"(N
A10,10,0,3,1,1,N,"[operator_name]"
B10,40,0,1,2,4,50,N,"[operator_login_barcode]"
[company_name]
P1)";

// The items cover the stored results 0 to 3: the bike has 0, the kettle 1 (not tested), the oak
// table 2 (passed) and the lamp 3 (failed).
inline const char* const kPatTemplate = R"(N
PAT [item_number] [item_elec_test_result] "[item_name]"
[item_elec_not_tested]not tested[/item_elec_not_tested][item_elec_passed]passed[/item_elec_passed][item_elec_failed]failed[/item_elec_failed]
P1)";

// The label printers of the tests, one queue each.
inline const char* const kItemPrinter = "Item Printer";
// The names must stay different from one another, since the queue a label lands in is what tells
// which printer setting was used.
inline const char* const kSoldPrinter = "Sold Printer";
inline const char* const kRemotePrinter = "Remote Printer";
inline const char* const kTestPrinter = "Electrical Test Printer";
inline const char* const kServicePrinter = "Service Printer";
inline const char* const kContactPrinter = "Contact Printer";
inline const char* const kOperatorPrinter = "Operator Printer";

// The fixture's rows and templates in a fresh database, with the organisation options (and the
// VAT codes) loaded, one connection profile at location 1 naming template 1 (one label per
// item) and template 2 (one per part) for the tests that switch to it.
class LabelDatabase : public ::testing::Test {
 protected:
  // The database is filled first and the options are loaded from it afterwards; the global
  // settings come last. A derived fixture that overrides this must call it before using the rows
  // or the options.
  void SetUp() override {
    exec(kRows);
    // Template 1 is updated, not inserted, so this relies on the fresh database already holding
    // that row. The text is bound as a parameter, so its quotes and line feeds need no escaping
    // and it does not pass through exec's splitting.
    DataModule_SQLServer->RunExecQuery(
        "update ItemLabelTemplates set ItemLabelTemplateCode=?, PrintOneLabelPerPart=0 where ItemLabelTemplateId=1",
        {db::Value(kItemTemplate)});
    // With this template the oak table, which has 3 parts, takes three labels where template 1
    // takes one.
    DataModule_SQLServer->RunExecQuery(
        "insert into ItemLabelTemplates (ItemLabelTemplateId, ItemLabelTemplateName, ItemLabelTemplateCode, "
        "PrintOneLabelPerPart) values (2, 'One per part', ?, 1)",
        {db::Value(kItemTemplate)});
    DataModule_SQLServer->RunExecQuery("update SoldLabelTemplates set SoldLabelTemplateCode=? where SoldLabelTemplateId=1",
                                       {db::Value(kSoldTemplate)});
    DataModule_SQLServer->RunExecQuery(
        "insert into SoldLabelTemplates (SoldLabelTemplateId, SoldLabelTemplateName, SoldLabelTemplateCode, "
        "PrintOneLabelPerPart) values (2, 'One per part', ?, 1)",
        {db::Value(kSoldTemplate)});
    // These four templates are columns of the options table and not rows of their own, so there is
    // no id to choose by. The update has no condition and reaches every options row.
    DataModule_SQLServer->RunExecQuery(
        "update options set InvoiceCompanyName='Riverside Service Point', PATLabelTemplate=?, ServiceLabelTemplate=?, "
        "ContactLabelTemplate=?, OperatorLabelTemplate=?",
        {db::Value(kPatTemplate), db::Value(kServiceTemplate), db::Value(kContactTemplate),
         db::Value(kOperatorTemplate)});
    // Must follow the update above, or the loaded options would hold the old company name and
    // templates. A failure returns from this function at once, leaving the profile and printers
    // below unset, and gtest then does not run the test body.
    ASSERT_TRUE(loadServerOptions());

    databaseConnection_t profile;
    profile.locationId = 1;
    profile.itemLabelTemplateId = 1;
    profile.soldLabelTemplateId = 1;
    // Replaces the whole list, so the profile is element 0. The current index and the two template
    // setters below depend on that position.
    localOptions.databaseConnections = {profile};
    localOptions.currentConnectionIndex = 0;
    // Starts from a default-constructed value, so a printer setting not named below cannot carry
    // over from what the global held before.
    localBarcodePrinters = localBarcodePrinters_t();
    // Item labels have no setting of their own here: they are expected on the default printer.
    localBarcodePrinters.defaultBarcodePrinterName = kItemPrinter;
    localBarcodePrinters.soldLabelPrinterName = kSoldPrinter;
    localBarcodePrinters.remoteSoldLabelPrinterName = kRemotePrinter;
    localBarcodePrinters.electricalTestLabelPrinterName = kTestPrinter;
    localBarcodePrinters.serviceLabelPrinterName = kServicePrinter;
    localBarcodePrinters.contactLabelPrinterName = kContactPrinter;
    localBarcodePrinters.operatorLabelPrinterName = kOperatorPrinter;
  }

  // Text after the last semicolon and line feed is dropped without being run, so a single
  // statement needs that ending too. For "a;\nb;\n" the first pass finds the separator at 1, runs
  // "a" and moves to 3; the second finds it at 4, runs "b" and moves to 6, where the search finds
  // nothing and the loop ends.
  void exec(const std::string& statements) {
    // One statement per line group: split at the semicolons that end a line.
    size_t start = 0;
    for (size_t end = statements.find(";\n"); end != std::string::npos; end = statements.find(";\n", start)) {
      DataModule_SQLServer->RunExecQuery(statements.substr(start, end - start));
      // Steps over both separator characters; the semicolon is not passed on with the statement.
      start = end + 2;
    }
  }
  // Takes effect for labels printed afterwards. Ids 1 and 2 are the ones SetUp prepares, and it
  // must have run, because element 0 does not exist before.
  void useItemTemplate(int id) { localOptions.databaseConnections[0].itemLabelTemplateId = id; }
  void useSoldTemplate(int id) { localOptions.databaseConnections[0].soldLabelTemplateId = id; }

  // Members are built in this order and destroyed in reverse, so the program state is in place
  // before the database is made and is still there when the database goes. gtest builds a new
  // fixture object for each test, so no test sees another's rows.
  testsupport::ProgramState state;
  testsupport::TestDatabase db;
};

// The expected bytes of a golden label, kept in tests/printing/labels; with QUENLOW_WRITE_GOLDEN
// set, the bytes printed are written there instead (review them before committing).
inline std::string goldenPath(const std::string& name) {
  // The name is given without its extension: "oak" leads to tests/printing/labels/oak.txt under
  // the source directory, which the build passes in as a macro.
  return (std::filesystem::path(QUENLOW_SOURCE_DIR) / "tests" / "printing" / "labels" / (name + ".txt")).string();
}
// A file that cannot be opened gives a text with its path instead of an empty string, so a
// comparison fails and shows which file was wanted.
inline std::string readGolden(const std::string& name) {
  // Opened without text mode here and in the writer, so line endings are compared and stored as
  // the exact bytes printed.
  QFile f(QString::fromStdString(goldenPath(name)));
  if (!f.open(QIODevice::ReadOnly)) return "(missing " + goldenPath(name) + ")";
  return f.readAll().toStdString();
}
// Unset and empty both count as not asked; any other value, even 0, turns writing on. An existing
// file is replaced whole. The labels directory must already exist, because opening a file does not
// create it.
inline void writeGoldenIfAsked(const std::string& name, const std::string& bytes) {
  if (qEnvironmentVariableIsEmpty("QUENLOW_WRITE_GOLDEN")) return;
  QFile f(QString::fromStdString(goldenPath(name)));
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

}  // namespace labelfixture
