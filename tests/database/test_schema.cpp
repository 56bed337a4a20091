// The main database as the creation code makes it: every table, the rows every database
// needs, the single-row tables, declared and soft references; the demo organisation on top;
// and the postcode database's look-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/datamodule_sqlserver.h"
#include "database/databaseerror.h"
#include "database/databasecreation.h"
#include "database/dataset.h"
#include "database/schemacompiler.h"
#include "database/sqliteengine.h"
#include "database/tsqltranslator.h"
#include "tests/support/testdatabase.h"

namespace {

std::string firstValue(const std::string& sql) {
  DataSet ds;
  EXPECT_TRUE(DataModule_SQLServer->RunSelectQuery(ds, sql)) << sql;
  EXPECT_FALSE(ds.eof()) << sql;
  return ds.eof() ? std::string() : ds.field(0).asString();
}

int rowCount(const std::string& sql) {
  DataSet ds;
  EXPECT_TRUE(DataModule_SQLServer->RunSelectQuery(ds, sql)) << sql;
  return ds.recordCount();
}

void expectRefused(const std::string& sql) {
  EXPECT_THROW(DataModule_SQLServer->RunExecQuery(sql), DatabaseError) << sql;
}

struct TableKey {
  const char* table;
  const char* key;
};

// Every table of the main database with its key column.
const std::vector<TableKey> kTables = {
    {"_info", "id"},
    {"addresses", "AddressId"},
    {"agencies", "AgencyId"},
    {"AttachmentDescriptions", "AttachmentDescriptionId"},
    {"AttachmentFiles", "FileId"},
    {"attachments", "AttachmentId"},
    {"AvailableVans", "AvailableVanId"},
    {"batches", "BatchId"},
    {"benefits", "BenefitId"},
    {"ContactGDPRStatus", "ContactGDPRStatusId"},
    {"contacts", "ContactId"},
    {"ContactStatus", "ContactStatusId"},
    {"ContactTypes", "ContactTypeId"},
    {"countries", "CountryId"},
    {"CreditTransactions", "CreditTransactionId"},
    {"DayNotes", "DayNoteId"},
    {"DayOptions", "DayOptionId"},
    {"DayOptionsLinks", "DayOptionsLinkId"},
    {"DiscountReasons", "DiscountReasonId"},
    {"DropOptions", "DropOptionId"},
    {"DropOptionsLinks", "DropOptionsLinkId"},
    {"drops", "DropId"},
    {"DropSlots", "DropSlotId"},
    {"ethnicities", "EthnicityId"},
    {"GDPROptions", "ContactGDPROptionsId"},
    {"GiftAidBatchedItems", "BatchedItemId"},
    {"GiftAidBatches", "GiftAidBatchId"},
    {"GiftAidDonorTypes", "GiftAidDonorTypeId"},
    {"GiftAidStatus", "GiftAidStatusId"},
    {"HearSources", "HearSourceId"},
    {"InvoiceLines", "InvoiceLineId"},
    {"InvoicePayments", "InvoicePaymentId"},
    {"invoices", "InvoiceId"},
    {"InvoiceStatus", "InvoiceStatusId"},
    {"ItemCategories", "CategoryId"},
    {"ItemDropLinks", "ItemDropLinkId"},
    {"ItemLabelTemplates", "ItemLabelTemplateId"},
    {"ItemLocations", "LocationId"},
    {"items", "ItemId"},
    {"ItemStatus", "ItemStatusId"},
    {"Log_DropHistory", "DropHistoryId"},
    {"LOG_ItemStatusHistory", "EntryId"},
    {"operators", "OperatorId"},
    {"options", "OptionsId"},
    {"PaymentMethods", "PaymentMethodId"},
    {"regions", "RegionId"},
    {"ServiceCategories", "ServiceCategoryId"},
    {"services", "ServiceId"},
    {"SoldLabelTemplates", "SoldLabelTemplateId"},
    {"transactions", "TransId"},
    {"users", "UserId"},
    {"vans", "VanId"},
    {"VatCodes", "VatCodeId"},
    {"VatRoundingPivotDates", "VatRoundingPivotDateId"},
    {"weights", "WeightId"},
};

class NewDatabase : public ::testing::Test {
 protected:
  testsupport::TestDatabase db;
};

TEST_F(NewDatabase, EveryTableExistsWithItsKeyColumn) {
  EXPECT_EQ(kTables.size(), 55u);
  for (const auto& t : kTables) {
    EXPECT_TRUE(DataModule_SQLServer->tableExists(t.table)) << t.table;
    // An empty result still carries its columns (editors append to it).
    DataSet ds;
    ASSERT_TRUE(DataModule_SQLServer->RunSelectQuery(
        ds, std::string("select * from ") + t.table + " where " + t.key + "=-1"))
        << t.table;
    EXPECT_TRUE(ds.isEmpty()) << t.table;
    EXPECT_TRUE(ds.hasField(t.key)) << t.table << "." << t.key;
  }
}

TEST_F(NewDatabase, InfoIdentifiesTheDatabase) {
  DataSet ds;
  ASSERT_TRUE(DataModule_SQLServer->RunSelectQuery(ds, "select id, version from _info"));
  ASSERT_EQ(ds.recordCount(), 1);
  EXPECT_EQ(ds.fieldByName("id").asString(), "Quenlow Database");
  EXPECT_EQ(ds.fieldByName("version").asInteger(), 506);
  EXPECT_EQ(DataModule_SQLServer->getRequiredDatabaseVersion(), 506);
}

TEST_F(NewDatabase, PlaceholderAndNeutralRowsExist) {
  // Rows the client names by id before (or instead of) reading the options.
  const std::vector<std::string> checks = {
      "select ItemId from items where ItemId=1 and system=1 and ItemNumber=0",
      "select BatchId from batches where BatchId=1 and system=1 and BatchNumber=0",
      "select ContactId from contacts where ContactId=1 and system=1",
      "select AddressId from addresses where AddressId=1 and system=1 and fkContactId=1",
      "select InvoiceId from invoices where InvoiceId=1 and system=1 and InvoiceNumber=0",
      "select DiscountReasonId from DiscountReasons where DiscountReasonId=1 and system=1",
      "select GiftAidBatchId from GiftAidBatches where GiftAidBatchId=1 and system=1 and "
      "GiftAidBatchNumber=0",
      "select RegionId from regions where RegionId=1 and system=1",
      "select AgencyId from agencies where AgencyId=1",
      "select BenefitId from benefits where BenefitId=1 and system=1",
      "select CountryId from countries where CountryId=1 and system=1",
      "select EthnicityId from ethnicities where EthnicityId=1 and system=1",
      "select GiftAidDonorTypeId from GiftAidDonorTypes where GiftAidDonorTypeId=3",
      "select AttachmentDescriptionId from AttachmentDescriptions where "
      "AttachmentDescription='Gift Aid Donor Declaration'",
      "select AttachmentDescriptionId from AttachmentDescriptions where "
      "AttachmentDescription='Gift Aid Post-sale letter copy'",
      "select VatCodeId from VatCodes where VatCodeDefault=1",
      "select ContactGDPROptionsId from GDPROptions where ContactGDPROptionsId=1 and "
      "DefaultContactsInteractionAgeDays=1460",
      "select OptionsId from options where OptionsId=1 and NoItemId=1 and NoBatchId=1 and "
      "NoContactId=1 and NoAddressId=1 and NoInvoiceId=1",
  };
  for (const auto& sql : checks) EXPECT_EQ(rowCount(sql), 1) << sql;
  EXPECT_EQ(rowCount("select GiftAidStatusId from GiftAidStatus where GiftAidStatusId between 1 and 7"),
            7);
  EXPECT_EQ(rowCount("select VatCodeId from VatCodes where VatCodeDefault=1"), 1);
}

TEST_F(NewDatabase, OptionsRowHasNoNullAndItsDefaultsNameRealRows) {
  DataSet ds;
  ASSERT_TRUE(DataModule_SQLServer->RunSelectQuery(ds, "select * from options"));
  ASSERT_EQ(ds.recordCount(), 1);
  for (int i = 0; i < ds.fieldCount(); ++i)
    EXPECT_FALSE(ds.field(i).isNull()) << ds.fieldName(i);
  EXPECT_EQ(ds.fieldByName("RefundedInvoiceLineText").asString(),
            "Refund for [original_line_text]");
  // Each default names a row of its table (the options loader relies on it).
  EXPECT_EQ(rowCount("select OptionsId from options "
                     "inner join weights on WeightId=DefaultItemTypeId "
                     "inner join ItemStatus s1 on s1.ItemStatusId=DefaultItemStatusId "
                     "inner join ItemStatus s2 on s2.ItemStatusId=DefaultSoldItemStatusId "
                     "inner join ItemStatus s3 on s3.ItemStatusId=RefundedItemStatusId "
                     "inner join ContactTypes on ContactTypeId=DefaultContactTypeId "
                     "inner join ContactStatus on ContactStatusId=DefaultContactStatusId "
                     "inner join ContactGDPRStatus on ContactGDPRStatusId=DefaultContactGDPRStatusId "
                     "inner join HearSources on HearSourceId=DefaultHearSourceId "
                     "inner join InvoiceStatus on InvoiceStatusId=DefaultInvoiceStatusId "
                     "inner join PaymentMethods on PaymentMethodId=DefaultPaymentMethodId "
                     "inner join ItemLabelTemplates on ItemLabelTemplateId=DefaultItemLabelTemplateId "
                     "inner join SoldLabelTemplates on SoldLabelTemplateId=DefaultSoldLabelTemplateId "
                     "inner join vans v1 on v1.VanId=DefaultCollectionVanId "
                     "inner join vans v2 on v2.VanId=DefaultDeliveryVanId "
                     "inner join DropSlots d1 on d1.DropSlotId=DefaultCollectionDropSlotId "
                     "inner join DropSlots d2 on d2.DropSlotId=DefaultDeliveryDropSlotId"),
            1);
  EXPECT_EQ(firstValue("select discarded from ItemStatus inner join options on "
                       "ItemStatusId=DefaultSoldItemStatusId"),
            "True");
}

TEST_F(NewDatabase, SingleRowTablesRefuseASecondRowAndTheirDeletion) {
  expectRefused("insert into options (OptionsId) values (2)");
  expectRefused("insert into options (LowestItemNumber) values (5)");
  expectRefused("delete from options");
  expectRefused("insert into GDPROptions (ContactGDPROptionsId) values (2)");
  expectRefused("delete from GDPROptions where ContactGDPROptionsId=1");
  EXPECT_EQ(rowCount("select OptionsId from options"), 1);
  EXPECT_EQ(rowCount("select ContactGDPROptionsId from GDPROptions"), 1);
  // The one row stays writable without a WHERE, as several screens write it.
  EXPECT_EQ(DataModule_SQLServer->RunExecQuery("update options set LogActivity=1"), 1);
}

TEST_F(NewDatabase, DeclaredReferencesRefuseMissingParentsAndParentsInUse) {
  // A row naming a missing parent.
  expectRefused("insert into addresses (fkContactId) values (999)");
  expectRefused("insert into CreditTransactions (fkContactId, InAmount) values (999, 1)");
  expectRefused("update addresses set fkRegionId=999 where AddressId=1");
  expectRefused("insert into InvoiceLines (fkInvoiceId, fkItemId) values (999, 1)");
  // A parent still in use: the placeholder address's contact, region 1 of the placeholder
  // address, the default item type named by the options and the placeholder item.
  expectRefused("delete from contacts where ContactId=1");
  expectRefused("delete from regions where RegionId=1");
  expectRefused("delete from weights where WeightId=1");
  expectRefused("delete from items where ItemId=1");
  // A parent nobody uses can go.
  DataModule_SQLServer->RunExecQuery("insert into regions (RegionName) values ('Spare')");
  EXPECT_EQ(DataModule_SQLServer->RunExecQuery("delete from regions where RegionName='Spare'"), 1);
}

TEST_F(NewDatabase, SoftReferencesAcceptMinusOneAndRefuseMissingRows) {
  auto& dm = *DataModule_SQLServer;
  // -1 means "follow the default VAT code" / "no owner".
  EXPECT_EQ(dm.RunExecQuery("update items set fkItemPriceVatCodeId=-1 where ItemId=1"), 1);
  EXPECT_EQ(dm.RunExecQuery("update items set fkItemPriceVatCodeId=2 where ItemId=1"), 1);
  expectRefused("update items set fkItemPriceVatCodeId=999 where ItemId=1");
  dm.RunExecQuery("insert into attachments (AttachmentDescription, ItemId, ContactId) "
                  "values ('Photo', -1, -1)");
  expectRefused("insert into attachments (AttachmentDescription, ItemId, ContactId) "
                "values ('Photo', 999, -1)");
  expectRefused("insert into attachments (AttachmentDescription, ItemId, ContactId) "
                "values ('Photo', -1, 999)");
  // A soft-referenced row still in use cannot be deleted (nor its key changed).
  expectRefused("delete from VatCodes where VatCodeId=2");
  expectRefused("update VatCodes set VatCodeId=77 where VatCodeId=2");
  // Once nothing names it any more, it can.
  dm.RunExecQuery("update items set fkItemPriceVatCodeId=-1 where ItemId=1");
  dm.RunExecQuery("insert into VatCodes (VatCodeName, VatCode, VatRate) values ('Spare', 'X', 1)");
  EXPECT_EQ(dm.RunExecQuery("delete from VatCodes where VatCode='X'"), 1);
  // The zero "link" payment row has no payment method; a method it names stays.
  dm.RunExecQuery("insert into transactions (TransNumber, fkLocationId) values (1, 1)");
  const std::string trans = std::to_string(dm.lastInsertId());
  dm.RunExecQuery("insert into InvoicePayments (fkInvoiceId, fkPaymentMethodId, PaymentAmount, "
                  "fkTransId) values (1, -1, 0, " + trans + ")");
  dm.RunExecQuery("insert into InvoicePayments (fkInvoiceId, fkPaymentMethodId, PaymentAmount, "
                  "fkTransId) values (1, 1, 5.00, " + trans + ")");
  expectRefused("delete from PaymentMethods where PaymentMethodId=1");
  expectRefused("delete from transactions where TransId=" + trans);
}

TEST_F(NewDatabase, RowsInsertedWithFewColumnsTakeUsableDefaults) {
  auto& dm = *DataModule_SQLServer;
  // A contact made with only its number points at the neutral rows and has empty dates.
  dm.RunExecQuery("insert into contacts (ContactNumber) values (7)");
  const std::string contact = std::to_string(dm.lastInsertId());
  EXPECT_EQ(rowCount("select ContactId from contacts where ContactId=" + contact +
                     " and fkBenefitId=1 and fkReferredByAgencyId=1 and fkCountryOfOriginId=1"
                     " and fkEthnicityId=1 and fkGiftAidDonorTypeId=1"
                     " and DOB=CONVERT(datetime, '1980-01-01') and calc_CreditBalance=0"),
            1);
  // An address inserted without a sort order comes before the primary address.
  dm.RunExecQuery("insert into addresses (fkContactId, SortOrder, surname) values (" + contact +
                  ", 1, 'First')");
  dm.RunExecQuery("insert into addresses (fkContactId, surname) values (" + contact + ", 'Added')");
  EXPECT_EQ(firstValue("select top 1 surname from addresses where fkContactId=" + contact +
                       " order by SortOrder"),
            "Added");
  // A new item status, saved without a sort order, lists after the others.
  dm.RunExecQuery("insert into ItemStatus (ItemStatusName) values ('New status type')");
  EXPECT_EQ(firstValue("select top 1 ItemStatusName from ItemStatus order by SortOrder desc"),
            "New status type");
  // An unsold item names the placeholder invoice and claim, and follows the default VAT code.
  dm.RunExecQuery("insert into items (ItemNumber, fkItemTypeId, fkItemStatusId, fkLocationId) "
                  "values (5, 1, 1, 1)");
  EXPECT_EQ(rowCount("select ItemId from items where ItemNumber=5 and FirstInvoiceId=1 and "
                     "LastInvoiceId=1 and fkGiftAidBatchId=1 and fkGiftAidStatusId=1 and "
                     "fkItemPriceVatCodeId=-1 and deliveryDropId=-1 and fkSupplierAddressId=1"),
            1);
}

TEST_F(NewDatabase, TextComparesWithoutCaseOrTrailingBlanks) {
  auto& dm = *DataModule_SQLServer;
  dm.RunExecQuery("insert into users (username) values ('Clerk')");
  dm.RunExecQuery("insert into users (username) values (N'Élise  ')");
  struct Case {
    const char* where;
    int rows;
  };
  const Case cases[] = {
      {"username = 'clerk'", 1},       {"username = 'CLERK   '", 1},   {"username = N'éLISE'", 1},
      {"username <> 'clerk '", 1},     {"username = 'Cler'", 0},       {"username = ' clerk'", 0},
      {"username = 'clerk' + char(9)", 0},  {"username in ('élise ', 'x')", 1}, {"username > 'clerk '", 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(rowCount(std::string("select UserId from users where username<>'admin' and ") + c.where), c.rows) << c.where;
  // A bound value compares as its literal does.
  DataSet ds;
  ASSERT_TRUE(dm.RunSelectQuery(ds, "select UserId from users where username = ?", {db::Value("clerk  ")}));
  EXPECT_EQ(ds.recordCount(), 1);
  // Texts that differ only so are one value to uniqueness, grouping and DISTINCT.
  expectRefused("insert into users (username) values ('CLERK ')");
  dm.RunExecQuery("insert into vans (VanName) values ('Blue'), ('blue  '), ('BLUE')");
  EXPECT_EQ(firstValue("select count(distinct VanName) from vans where VanName like 'blue%'"), "1");
  EXPECT_EQ(rowCount("select VanName from vans where VanName like 'blue%' group by VanName"), 1);
  // LIKE need not match a text's trailing blanks, but the blanks of its pattern count.
  EXPECT_EQ(rowCount("select VanName from vans where VanName like 'blue'"), 3);
  EXPECT_EQ(rowCount("select VanName from vans where VanName like 'blue %'"), 1);
  EXPECT_EQ(rowCount("select VanName from vans where VanName like 'blue_'"), 1);
  // Log-in numbers and card codes match only with their own trailing blanks.
  dm.RunExecQuery("insert into operators (OperatorName, OperatorPassword, LoginBarcode) values ('Pat', '5150', 'OP-ABCDEF-9')");
  EXPECT_EQ(rowCount("select OperatorId from operators where OperatorPassword = '5150'"), 1);
  EXPECT_EQ(rowCount("select OperatorId from operators where OperatorPassword = '5150 '"), 0);
  EXPECT_EQ(rowCount("select OperatorId from operators where LoginBarcode = 'op-abcdef-9'"), 1);
  EXPECT_EQ(rowCount("select OperatorId from operators where LoginBarcode = 'OP-ABCDEF-9 '"), 0);
}

TEST(DemoDatabase, LoadsOnTopOfANewDatabase) {
  testsupport::TestDatabase db(testsupport::TestDatabase::WithDemo);
  EXPECT_EQ(firstValue("select InvoiceCompanyName from options"), "Riverside Reuse Project");
  EXPECT_EQ(rowCount("select OptionsId from options"), 1);
  // Operators of different levels; 1234 is the manager the README names.
  DataSet ds;
  ASSERT_TRUE(DataModule_SQLServer->RunSelectQuery(
      ds, "select UserLevel, OperatorDisabled, AllowScriptConsole from operators "
          "where OperatorPassword='1234'"));
  ASSERT_EQ(ds.recordCount(), 1);
  EXPECT_EQ(ds.fieldByName("UserLevel").asInteger(), 5);
  EXPECT_FALSE(ds.fieldByName("OperatorDisabled").asBoolean());
  EXPECT_TRUE(ds.fieldByName("AllowScriptConsole").asBoolean());
  EXPECT_GE(rowCount("select distinct UserLevel from operators"), 3);
  EXPECT_EQ(rowCount("select VatCodeId from VatCodes where VatCodeDefault=1"), 1);
  // Each demo contact owns a primary address.
  EXPECT_EQ(rowCount("select ContactId from contacts where system=0 and ContactId not in "
                     "(select fkContactId from addresses where SortOrder=1)"),
            0);
  EXPECT_GE(rowCount("select ContactId from contacts where system=0"), 3);
  // A second operator with a number already in use is refused.
  expectRefused("insert into operators (OperatorName, OperatorPassword) values ('Copy', '1234')");
}

TEST(PostcodeDatabase, AnswersTheLookUpForAMadeUpPostCode) {
  testsupport::TestPafDatabase paf;
  const std::vector<std::string> columns = {
      "PostCode",       "PostTown",        "DependantLocality", "DoubleDependentLocality",
      "ThoroughfareDescriptor", "BuildingNumber", "BuildingName", "SubBuildingName",
      "POBox",          "DepartmentName",  "OrganisationName"};
  // However the post code is typed, the same addresses come back, in the eleven columns.
  for (const std::string typed : {"QX1 1AA", "qx1 1aa", "QX11AA", " QX1  1AA "}) {
    DataSet ds;
    ASSERT_TRUE(paf.select(ds, "EXEC sp_paf_selectByPostcode @postCode='" + typed + "'"))
        << typed;
    ASSERT_EQ(ds.fieldCount(), 11) << typed;
    for (int i = 0; i < 11; ++i) EXPECT_EQ(ds.fieldName(i), columns[i]);
    EXPECT_EQ(ds.recordCount(), 9) << typed;
    EXPECT_EQ(ds.fieldByName("PostCode").asString(), "QX1 1AA");
    EXPECT_EQ(ds.fieldByName("ThoroughfareDescriptor").asString(), "Mill Lane");
  }
  DataSet none;
  ASSERT_TRUE(paf.select(none, "EXEC sp_paf_selectByPostcode @postCode='QX9 9ZZ'"));
  EXPECT_TRUE(none.isEmpty());
}

}  // namespace

namespace {

// Every table of the schema with an identity key that holds a row (single-row tables aside):
// a copy of its last row, the key left out, must get a new key above every key it holds.
void expectNewRowsGetNewKeys() {
  db::SqliteDialect dialect;
  db::TsqlTranslator tr(dialect);
  db::SchemaCompiler schema(tr);
  for (const db::ScriptFile& f : db::scriptFiles(":/database/schema")) schema.add(f.text, f.name);
  auto& dm = *DataModule_SQLServer;
  int tried = 0;
  for (const db::SchemaTable& t : schema.tables()) {
    if (t.singleRow) continue;
    std::string key, columns;
    for (const db::SchemaColumn& c : t.columns) {
      if (c.identity) key = c.name;
      else columns += (columns.empty() ? "[" : ", [") + c.name + "]";
    }
    if (key.empty()) continue;
    DataSet ds;
    ASSERT_TRUE(dm.RunSelectQuery(ds, "select max([" + key + "]) as k from [" + t.name + "]")) << t.name;
    if (ds.field(0).isNull()) continue;
    const int64_t highest = ds.field(0).asLargeInt();
    ++tried;
    TransactionGuard guard(dm);
    try {
      dm.RunExecQuery("insert into [" + t.name + "] (" + columns + ") select " + columns + " from [" + t.name +
                      "] where [" + key + "] = " + std::to_string(highest));
      EXPECT_GT(dm.lastInsertId(), highest) << t.name;
    } catch (const DatabaseError& e) {
      // A copy may meet a unique key of its own values (a log-in number, a user name), never
      // the table's key.
      const std::string msg = e.what();
      const size_t at = msg.find("with unique index '");
      ASSERT_NE(at, std::string::npos) << t.name << ": " << msg;
      const std::string index = msg.substr(at + 19, msg.find('\'', at + 19) - at - 19);
      EXPECT_EQ(index.find(key), std::string::npos) << t.name << ": " << msg;
      EXPECT_EQ(index.find("pkey"), std::string::npos) << t.name << ": " << msg;
    }
  }  // each copy rolled back by its guard
  EXPECT_GT(tried, 10);
}

TEST_F(NewDatabase, TheFirstNewRowOfATableGetsANewKey) { expectNewRowsGetNewKeys(); }

TEST(DemoDatabase, TheFirstNewRowOfATableGetsANewKey) {
  testsupport::TestDatabase db(testsupport::TestDatabase::WithDemo);
  expectNewRowsGetNewKeys();
}

}  // namespace
