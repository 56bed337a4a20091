// Creating items from their item type's template on the demo database: every column the
// creation writes, read back whole; the item type picker and the item editor as stand-ins
// worked by the modal driver; and two processes creating at once.
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

#include "database/session.h"
#include "items/batches.h"
#include "itemsfixture.h"
#include "support/modaldriver.h"
#include "support/workers.h"
#include "values/currencytext.h"
#include "values/datetimetext.h"

using namespace itemsTest;
using testsupport::ModalDriver;

namespace {

// The columns creation writes, in its order, with how each is read back: I integer, M money,
// B boolean, D date, T date-time (checked against the clock), S text.
struct Column {
  // Serves twice: as the name in the select list and as the key in the Row that readRow returns.
  const char* name;
  // Picks the branch in readRow's switch. A letter that has no branch there is read as text.
  char kind;
};
// Must stay in step with chairRow(). The two T columns are checked while reading and leave no
// entry, so 44 columns give a row of 42 entries: the 41 of chairRow() plus the ItemNumber that the
// test adds. A column added here without an expected value makes the size comparison fail.
const Column kColumns[] = {
    {"ItemNumber", 'I'}, {"ItemWeight", 'M'}, {"fkBatchId", 'I'}, {"ItemName", 'S'}, {"ItemPrice", 'M'},
    {"fkItemPriceVatCodeId", 'I'}, {"ItemPriceVatCalcMethod", 'I'}, {"ItemPrice2", 'M'},
    {"ItemPrice2VatCalcMethod", 'I'}, {"CostPrice", 'M'}, {"fkCostPriceVatCodeId", 'I'},
    {"CostPriceVatCalcMethod", 'I'}, {"fkLocationId", 'I'}, {"PartsCount", 'I'}, {"NumberMarked", 'B'},
    {"system", 'B'}, {"fkItemTypeId", 'I'}, {"DateAdded", 'D'}, {"DateDiscarded", 'D'}, {"fkItemStatusId", 'I'},
    {"fkGiftAidBatchId", 'I'}, {"GiftAidPostSaleLetterSent", 'B'}, {"GiftAidPostLetterDate", 'D'},
    {"GiftAidLetterSalePrice", 'M'}, {"GiftAidLetterSaleInvoiceID", 'I'}, {"TransferPrice", 'M'},
    {"TransferCode", 'S'}, {"ElecTestDate", 'D'}, {"PATNumber", 'S'}, {"ElecTestedBy", 'S'}, {"ElecTestResult", 'I'},
    {"ElecRetestDate", 'D'}, {"ItemAddedByOperatorId", 'I'}, {"ItemAddedDate", 'T'}, {"ItemEditedByOperatorId", 'I'},
    {"ItemEditedDate", 'T'}, {"DateCollected", 'D'}, {"deliveryDropId", 'I'}, {"deliveryDropDate", 'D'},
    {"fkSupplierAddressId", 'I'}, {"fkGiftAidStatusId", 'I'}, {"FirstInvoiceId", 'I'}, {"LastInvoiceId", 'I'},
    {"InvoiceNumbers", 'S'},
};
// Stops the build when a column is added or dropped, so the expected rows get looked at together
// with the table.
static_assert(sizeof(kColumns) / sizeof(kColumns[0]) == 44);

using Row = std::map<std::string, std::string>;

// The row a Chair (type 20) of quantity 1, status 1, no supplier, not collected (site 2, this
// computer's), gets from operator 1 today; cases change what differs.
Row chairRow() {
  // The same text form that readRow gives a D column, so dates can be compared as strings.
  const std::string today = dateToSqlText(DateTime::now());
  return {{"ItemWeight", "12.50"}, {"fkBatchId", "1"}, {"ItemName", "Chair"}, {"ItemPrice", "10.00"},
          {"fkItemPriceVatCodeId", "1"}, {"ItemPriceVatCalcMethod", "1"}, {"ItemPrice2", "10.00"},
          {"ItemPrice2VatCalcMethod", "0"}, {"CostPrice", "4.00"}, {"fkCostPriceVatCodeId", "1"},
          {"CostPriceVatCalcMethod", "1"}, {"fkLocationId", "2"}, {"PartsCount", "2"}, {"NumberMarked", "1"},
          {"system", "0"}, {"fkItemTypeId", "20"}, {"DateAdded", today}, {"DateDiscarded", today},
          {"fkItemStatusId", "1"}, {"fkGiftAidBatchId", "1"}, {"GiftAidPostSaleLetterSent", "0"},
          {"GiftAidPostLetterDate", "1980-01-01"}, {"GiftAidLetterSalePrice", "0.00"},
          {"GiftAidLetterSaleInvoiceID", "1"}, {"TransferPrice", "0.00"}, {"TransferCode", ""},
          {"ElecTestDate", "1980-01-01"}, {"PATNumber", ""}, {"ElecTestedBy", ""}, {"ElecTestResult", "1"},
          {"ElecRetestDate", "1980-01-01"}, {"ItemAddedByOperatorId", "1"}, {"ItemEditedByOperatorId", "1"},
          {"DateCollected", "1980-01-01"}, {"deliveryDropId", "-1"}, {"deliveryDropDate", "1980-01-01"},
          {"fkSupplierAddressId", "1"}, {"fkGiftAidStatusId", "1"}, {"FirstInvoiceId", "1"},
          {"LastInvoiceId", "1"}, {"InvoiceNumbers", ""}};
}

// Reads the item's 44 columns as text by their kinds; the date-times must lie in [from, to].
Row readRow(int itemId, DateTime from, DateTime to) {
  std::string columns;
  for (const Column& c : kColumns) columns += std::string(columns.empty() ? "" : ", ") + c.name;
  DataSet ds;
  // EXPECT rather than ASSERT, because ASSERT needs a function returning void. After a failed
  // query the function carries on to the check for an empty result.
  EXPECT_TRUE(DataModule_SQLServer->RunSelectQuery(ds, "select " + columns + " from items where ItemId=" +
                                                           std::to_string(itemId)));
  Row row;
  // An item that does not exist gives an empty row, which the caller reports as "(missing)" for
  // each expected column.
  if (ds.eof()) return row;
  for (const Column& c : kColumns) {
    const Field f = ds.fieldByName(c.name);
    switch (c.kind) {
      case 'I': row[c.name] = std::to_string(f.asInteger()); break;
      // Weights go this way too, so 12.5 comes back as "12.50" and has to be written like that in
      // the expected rows.
      case 'M': row[c.name] = formatCurrencyPlain(f.asCurrency()); break;
      case 'B': row[c.name] = f.asBoolean() ? "1" : "0"; break;
      case 'D': row[c.name] = dateToSqlText(f.asDateTime()); break;
      case 'T':
        // 1.0 / 86400 is one second as a fraction of a day. This slack on both sides lets a stored
        // time differ slightly from the clock readings taken around the creation.
        EXPECT_GE(f.asDateTime().value(), from.value() - 1.0 / 86400) << c.name;
        EXPECT_LE(f.asDateTime().value(), to.value() + 1.0 / 86400) << c.name;
        break;
      default: row[c.name] = f.asString();
    }
  }
  return row;
}

// Gives each test four item types of its own and known location options on top of the demo data.
// The ids 20 to 23 and their template values are what chairRow() and the cases are worked out
// from, so a change here changes the expected rows.
class ItemCreationTest : public ItemsTest {
 protected:
  // The base set-up comes first, because the inserts below go into the database it prepares.
  void SetUp() override {
    ItemsTest::SetUp();
    // Chair: 12.5 kg, prices 10, 0 and 4; the others differ from it where their case says.
    addType(20, "Chair", "12.5", "10", "0", "4", 0, -1, -1);
    // Price 1 is 0 and price 2 is 7. Price 1 is expected to stay 0.00: price 2 falls back to price
    // 1, but not the other way round.
    addType(21, "Rug", "3", "0", "7", "0", 0, -1, -1);
    // The 5 is a batch number, not a batch id. Without a batch of that number the item gets batch
    // id 1; with batch 40 numbered 5 it gets 40.
    addType(22, "Lamp", "2", "6", "5", "1", 5, -1, -1);
    // Has VAT codes of its own, 3 for the price and 4 for the cost, so a mix-up of the two would
    // show. The other types pass -1, which leads to the default code.
    addType(23, "Radio", "1.5", "12", "10", "2", 0, 3, 4);
    // The options creation re-reads: collected items go to site 3, others to this computer's site.
    exec("update options set DefaultItemLocation_Collected=3, DefaultItemLocation_Other=-1, LowestItemNumber=1000");
  }

  // The amounts are passed as text because they go straight into the SQL as number literals.
  void addType(int id, const std::string& name, const std::string& weight, const std::string& price,
               const std::string& price2, const std::string& cost, int batchNumber, int priceVat, int costVat) {
    // The fixed values here are the same for all types added: category 2, parts count 2, VAT
    // method 1 for price and cost, and 0 for price 2. chairRow() repeats the parts count and the
    // methods.
    exec("insert into weights (WeightId, WeightDescription, fkCategoryId, weight, DefaultPrice, DefaultPrice2, "
         "DefaultCostPrice, DefaultBatchNumber, DefaultPartsCount, fkDefaultPriceVatCodeId, DefaultPriceVatCalcMethod, "
         "DefaultPrice2VatCalcMethod, fkDefaultCostPriceVatCodeId, DefaultCostPriceVatCalcMethod) values (" +
         std::to_string(id) + ", '" + name + "', 2, " + weight + ", " + price + ", " + price2 + ", " + cost + ", " +
         std::to_string(batchNumber) + ", 2, " + std::to_string(priceVat) + ", 1, 0, " + std::to_string(costVat) +
         ", 1)");
  }
};

// One call of createItemFromType and what its row should hold. The cases are filled in by
// position, so the order of the fields matters.
struct CreationCase {
  const char* what;
  std::vector<std::string> before;  // statements run first
  int type;
  // Empty takes the name of the type.
  const char* name;
  // Multiplies the weight and the amounts, and above 1 goes in front of the type's name, as in "3x
  // Chair".
  int quantity;
  // An address id, not a contact id. The values -1, 0 and 1 all end as address 1, the placeholder.
  int supplier;
  // -1 asks for the default status, which is 1 here.
  int status;
  // Chooses which of the two location options applies; an option of -1 leads on to this computer's
  // site.
  bool collected;
  // Holds just the columns that change; an empty map expects the plain chair row.
  Row differences;  // from chairRow()
};

// Runs all cases on one database, so the items made by earlier cases are still there for later
// ones. What a case changes in options, VAT codes and contacts is put back at the end of each
// pass, but rows it inserts stay.
TEST_F(ItemCreationTest, EveryColumnOfTheNewRow) {
  // The first case traced: weight 12.5 x 3 = 37.50, price 10 x 3 = 30.00, cost 4 x 3 = 12.00, and
  // price 2 of 0 takes price 1 and so also gives 30.00. The order matters for the Lamp: batch 40
  // is not removed again, so the case without a batch numbered 5 has to come before the one that
  // inserts it.
  const CreationCase cases[] = {
      {"quantity 3 of Chair", {}, 20, "", 3, -1, 1, false,
       {{"ItemName", "3x Chair"}, {"ItemWeight", "37.50"}, {"ItemPrice", "30.00"}, {"ItemPrice2", "30.00"},
        {"CostPrice", "12.00"}}},
      {"price 2 of 0 falls back to price 1", {}, 20, "", 1, -1, 1, false, {}},
      {"price 1 of 0", {}, 21, "", 1, -1, 1, false,
       {{"fkItemTypeId", "21"}, {"ItemName", "Rug"}, {"ItemWeight", "3.00"}, {"ItemPrice", "0.00"},
        {"ItemPrice2", "7.00"}, {"CostPrice", "0.00"}}},
      {"the caller's name with quantity 1", {}, 20, "Bentwood chair \"as new\" [x]", 1, -1, 1, false,
       {{"ItemName", "Bentwood chair \"as new\" [x]"}}},
      {"default batch 5 when there is none", {}, 22, "", 1, -1, 1, false,
       {{"fkItemTypeId", "22"}, {"ItemName", "Lamp"}, {"ItemWeight", "2.00"}, {"ItemPrice", "6.00"},
        {"ItemPrice2", "5.00"}, {"CostPrice", "1.00"}}},
      {"default batch 5 when it exists",
       {"insert into batches (BatchId, BatchNumber, system, BatchNotes) values (40, 5, 0, '')"}, 22, "", 1, -1, 1,
       false,
       {{"fkItemTypeId", "22"}, {"ItemName", "Lamp"}, {"ItemWeight", "2.00"}, {"ItemPrice", "6.00"},
        {"ItemPrice2", "5.00"}, {"CostPrice", "1.00"}, {"fkBatchId", "40"}}},
      {"supplier of donor type 3", {}, 20, "", 1, 2, 1, false, {{"fkSupplierAddressId", "2"}, {"fkGiftAidStatusId", "2"}}},
      {"supplier of donor type 2", {"update contacts set fkGiftAidDonorTypeId=2 where ContactId=3"}, 20, "", 1, 4, 1,
       false, {{"fkSupplierAddressId", "4"}}},
      // Only a damaged database has an address whose contact is gone: the keys refuse it.
      {"supplier whose donor type gives no row",
       {"nokeys:INSERT INTO addresses (AddressId, fkContactId, SortOrder) VALUES (60, 999, 1)"},
       20, "", 1, 60, 1, false, {{"fkSupplierAddressId", "60"}}},
      {"no supplier (0)", {}, 20, "", 1, 0, 1, false, {}},
      {"no supplier: the placeholder address", {}, 20, "", 1, 1, 1, false, {}},
      {"collected", {}, 20, "", 1, -1, 1, true, {{"fkLocationId", "3"}}},
      {"other items follow this computer's site", {}, 20, "", 1, -1, 1, false, {}},
      {"collected option -1 follows this computer's site",
       {"update options set DefaultItemLocation_Collected=-1, DefaultItemLocation_Other=4"}, 20, "", 1, -1, 1, true,
       {{"fkLocationId", "2"}}},
      {"other items option", {"update options set DefaultItemLocation_Other=4"}, 20, "", 1, -1, 1, false,
       {{"fkLocationId", "4"}}},
      {"status -1 gives the default status", {}, 20, "", 1, -1, -1, false, {}},
      {"a status of its own", {}, 20, "", 1, -1, 5, false, {{"fkItemStatusId", "5"}}},
      {"template VAT codes of their own", {}, 23, "", 1, -1, 1, false,
       {{"fkItemTypeId", "23"}, {"ItemName", "Radio"}, {"ItemWeight", "1.50"}, {"ItemPrice", "12.00"},
        {"ItemPrice2", "10.00"}, {"CostPrice", "2.00"}, {"fkItemPriceVatCodeId", "3"}, {"fkCostPriceVatCodeId", "4"}}},
      {"template VAT code -1 with another default code", {"update VatCodes set VatCodeDefault=0",
                                                           "update VatCodes set VatCodeDefault=1 where VatCodeId=2"},
       20, "", 1, -1, 1, false, {{"fkItemPriceVatCodeId", "2"}, {"fkCostPriceVatCodeId", "2"}}},
  };
  for (const CreationCase& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& sql : c.before) {
      // Looks for the mark at the very start of the statement. It is 7 characters long, so
      // substr(7) leaves the bare SQL, which then runs with the key checks off.
      if (sql.rfind("nokeys:", 0) == 0)
        db->withoutKeyChecks(sql.substr(7));
      else
        exec(sql);
    }
    // The cached VAT codes follow the table as a load of the options leaves them.
    vatHelpers::getDefaultVatCodeId();
    // Has to be read before the creation, since afterwards the new item would itself be the
    // highest number.
    const int expectedNumber = number("select max(ItemNumber) from items") + 1;
    // The two clock readings enclose the call, and readRow holds both date-time columns against
    // them.
    const DateTime from = DateTime::now();
    // The first argument is false, so no editor opens and the row stays as creation wrote it.
    const int id = createItemFromType(false, c.type, c.name, c.quantity, c.supplier, c.status, c.collected);
    const DateTime to = DateTime::now();
    // Id 1 is the placeholder item, so a real item has a higher one. ASSERT ends the whole test
    // here, because the checks below need a row to read.
    ASSERT_GT(id, 1);
    EXPECT_EQ(getLastCreatedItemId(), id);
    Row expected = chairRow();
    expected["ItemNumber"] = std::to_string(expectedNumber);
    // Assigning through [] replaces the value from chairRow(), so the differences have to be
    // applied last.
    for (const auto& [column, value] : c.differences) expected[column] = value;
    const Row row = readRow(id, from, to);
    // Catches a column that was read but has no expected value, which the loop below, walking over
    // the expected ones, would not notice.
    EXPECT_EQ(row.size(), expected.size());
    for (const auto& [column, value] : expected) {
      // find() because row is const, and because a column that was not read should show as missing
      // and not as an empty text.
      const auto it = row.find(column);
      EXPECT_EQ(it == row.end() ? "(missing)" : it->second, value) << column;
    }
    EXPECT_EQ(count("LOG_ItemStatusHistory", "fkItemId=" + std::to_string(id)), 0) << "creation writes no history";
    // Put back what the case changed for the next.
    exec("update options set DefaultItemLocation_Collected=3, DefaultItemLocation_Other=-1");
    // Clears the mark on all codes before setting it on code 1, so that exactly one default
    // remains after the case that moved it to code 2.
    exec("update VatCodes set VatCodeDefault=0");
    exec("update VatCodes set VatCodeDefault=1 where VatCodeId=1");
    exec("update contacts set fkGiftAidDonorTypeId=1 where ContactId=3");
  }
  // The text after << is evaluated just when the check fails, so last() is not called on an empty
  // recorder.
  EXPECT_TRUE(boxes->empty()) << boxes->last().text;
  const std::vector<std::string> lines = activityLines();
  // One line per case, so a creation that logged twice or not at all shows up here.
  EXPECT_EQ(lines.size(), std::size(cases));
  for (const std::string& line : lines) EXPECT_EQ(line.rfind("Created item ", 0), 0u) << line;
}

TEST_F(ItemCreationTest, AVatCodeMissingFromTheCachedListGivesTheDefaultCode) {
  // A code added after the list was loaded is not in it, as long as no load of the options
  // refreshes the list.
  setServerOptionsLoadedStep({});
  // The row is in the table with no refresh of the cached codes after it, so the creation meets a
  // code it does not know.
  exec("insert into VatCodes (VatCodeId, VatCodeName, VatCode, VatRate, VatCodeDefault) values (9, 'New', 'N', 1, 0)");
  exec("update weights set fkDefaultPriceVatCodeId=9, fkDefaultCostPriceVatCodeId=9 where WeightId=20");
  const int id = createItemFromType(false, 20, "", 1, -1, 1, false);
  ASSERT_GT(id, 1);
  // The template says 9, yet the item gets default code 1: the code is looked up in the cached
  // list, not in the table.
  EXPECT_EQ(number("select fkItemPriceVatCodeId from items where ItemId=" + std::to_string(id)), 1);
  EXPECT_EQ(number("select fkCostPriceVatCodeId from items where ItemId=" + std::to_string(id)), 1);
  // Set back so that a load of the options refreshes the cached codes again.
  setServerOptionsLoadedStep(&vatHelpers::getDefaultVatCodeId);
}

// Type 77 has no row in weights. The creation must report this once, return -1 and leave neither
// an item nor an activity line.
TEST_F(ItemCreationTest, ATypeWithoutATemplateRowWritesNothing) {
  const int items = count("items", "1=1");
  EXPECT_EQ(createItemFromType(false, 77, "", 1, -1, 1, false), -1);
  EXPECT_EQ(count("items", "1=1"), items);
  // ASSERT, because the next checks read the last box and need one to be there.
  ASSERT_EQ(boxes->count(), 1u);
  EXPECT_EQ(boxes->last().caption, "Cannot Create Item");
  EXPECT_NE(boxes->last().text.find("Item type ID 77"), std::string::npos) << boxes->last().text;
  EXPECT_EQ(getLastCreatedItemId(), -1);
  EXPECT_TRUE(activityLines().empty());
}

TEST_F(ItemCreationTest, NamesAreMeasuredInCharacters) {
  exec("update options set MaxItemNameLength=10");
  // The name check works from the loaded options, so changing the table has no effect until they
  // are loaded again.
  ASSERT_TRUE(loadServerOptions());
  // The two escaped bytes are one character in UTF-8. The space after them also ends the escape: a
  // hex digit placed directly there would be taken as part of it.
  const std::string name = "Caf\xc3\xa9 table";  // 10 characters, 11 bytes
  EXPECT_FALSE(isItemNameTooLong(name));
  // The added letter makes 11 characters, one over the limit of 10.
  EXPECT_TRUE(isItemNameTooLong(name + "s"));
  const int id = createItemFromType(false, 20, name, 1, -1, 1, false);
  EXPECT_EQ(getItemName(id), name);
  // A limit of 0 means no limit, so even 300 characters pass.
  exec("update options set MaxItemNameLength=0");
  ASSERT_TRUE(loadServerOptions());
  EXPECT_FALSE(isItemNameTooLong(std::string(300, 'x')));
}

TEST_F(ItemCreationTest, CreationIsRolledBackWhenTheInsertIsRefused) {
  // Makes the database turn down the insert itself, so the failure comes after the template has
  // been found, unlike the test with type 77.
  db->refuseStatements("items", "INSERT");
  const int items = count("items", "1=1");
  EXPECT_EQ(createItemFromType(false, 20, "", 1, -1, 1, false), -1);
  EXPECT_EQ(count("items", "1=1"), items);
  ASSERT_EQ(boxes->count(), 1u);
  EXPECT_EQ(boxes->last().caption, "Cannot Create Item");
  // The "Created item" line must not be written for an item that was not kept.
  EXPECT_TRUE(activityLines().empty());
}

TEST_F(ItemCreationTest, LookupsOfItemsAndTypes) {
  // Demo item 1000 (id 2): Sofa at Thornby Warehouse, supplied by Ann Hollis (contact 2).
  EXPECT_TRUE(itemIdExists(2));
  // Id 999 stands for an item or type that does not exist. Lookups of numbers and ids answer -1
  // for it, lookups of names an empty text, and the yes/no questions false.
  EXPECT_FALSE(itemIdExists(999));
  EXPECT_EQ(getItemNumber(2), 1000);
  EXPECT_EQ(getItemNumber(999), -1);
  EXPECT_EQ(getItemName(2), "Sofa, green velvet");
  EXPECT_EQ(getItemName(999), "");
  EXPECT_EQ(getItemLocationName(2), "Thornby Warehouse");
  EXPECT_EQ(getItemLocationName(999), "");
  EXPECT_EQ(getItemSupplierContactId(2), 2);
  EXPECT_EQ(getItemSupplierContactId(999), -1);
  EXPECT_FALSE(isItemInvoiced(2));
  // A single invoice line that names the item is enough to make it count as invoiced.
  exec("insert into InvoiceLines (fkInvoiceId, LineDescription, fkItemId) values (1, 'Sofa', 2)");
  EXPECT_TRUE(isItemInvoiced(2));
  EXPECT_TRUE(isItemPrice2Different(2));   // 60 and 45
  EXPECT_FALSE(isItemPrice2Different(8));  // 5 and 5, both methods 0
  // The amounts stay 5 and 5 and just the VAT method changes, which shows that the prices also
  // count as different when their methods differ.
  exec("update items set ItemPrice2VatCalcMethod=1 where ItemId=8");
  EXPECT_TRUE(isItemPrice2Different(8));
  EXPECT_FALSE(isItemPrice2Different(1)) << "the placeholder item";
  EXPECT_FALSE(isItemPrice2Different(0));
  EXPECT_FALSE(isItemPrice2Different(999));
  EXPECT_EQ(getItemTypeName(20), "Chair");
  EXPECT_EQ(getItemTypeName(999), "");
  EXPECT_EQ(getItemTypeCategoryId(20), 2);
  EXPECT_EQ(getItemTypeCategoryId(999), -1);
}

// ---- the two dialogs ----

// Stand-in of the item editor: Save or Cancel, and what it was loaded with.
class StandInEditor : public ItemEditorDialog {
 public:
  // The object names matter: the modal driver recognises the dialog by its name, and the tests
  // click the buttons by theirs.
  explicit StandInEditor(QWidget* owner) : ItemEditorDialog(owner) {
    setObjectName("TForm_EditItem");
    auto* save = new QPushButton("Save", this);
    save->setObjectName("Button_Save");
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("Button_Cancel");
    // Save is the one place that sets saved_. Cancel goes straight to reject(), so wasSaved()
    // stays false.
    connect(save, &QPushButton::clicked, this, [this] {
      saved_ = true;
      accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(save);
    layout->addWidget(cancel);
  }
  // Returns true to say the item was loaded, and notes the arguments for the test to check
  // afterwards.
  bool loadItem(int itemId, bool isNewItem) override {
    loadedId = itemId;
    loadedAsNew = isNewItem;
    return true;
  }
  bool wasSaved() const override { return saved_; }
  // Static because the maker hands the dialog over to the code under test. The test never holds
  // the object and reads the values through the class after the dialog has closed.
  static inline int loadedId = -1;
  static inline bool loadedAsNew = false;

 private:
  bool saved_ = false;
};

// Stand-in of the item type picker: OK picks what the test set, Cancel picks nothing.
class StandInPicker : public ItemTypePickerDialog {
 public:
  explicit StandInPicker(QWidget* owner) : ItemTypePickerDialog(owner) {
    setObjectName("TForm_ItemTypePicker");
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("Button_OK");
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("Button_Cancel");
    // The type is taken over at the click, so a cancelled picker still answers -1.
    connect(ok, &QPushButton::clicked, this, [this] {
      typeId_ = pickType;
      accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ok);
    layout->addWidget(cancel);
  }
  // The flags are stored as 1 or 0, so one comparison with a list of four numbers covers the whole
  // call.
  void setup(int preselected, bool status, bool quantity, bool limit) override {
    setupArgs = {preselected, status, quantity, limit};
  }
  int getItemTypeId() const override { return typeId_; }
  // Quantity and status come straight from the test's settings, whichever button was pressed;
  // getItemTypeId() is the one that tells a pick from a cancel.
  int getQuantity() const override { return pickQuantity; }
  int getStatusId() const override { return pickStatus; }
  // Type 20 is the fixture's Chair, and status 5 differs from the default of 1, so a picked status
  // can be told from a defaulted one. Being static, the values outlast a test, so a test that
  // changes one has to put it back.
  static inline int pickType = 20, pickQuantity = 1, pickStatus = 5;
  static inline std::vector<int> setupArgs;

 private:
  int typeId_ = -1;
};

// With the editor asked for, the item's row is there before the user has decided. Cancel must take
// it away again and leave no trace in the log or in the last created id, while Save keeps it.
TEST_F(ItemCreationTest, TheEditorDecidesWhetherTheNewItemStays) {
  setItemEditorMaker([](QWidget* owner) { return std::make_unique<StandInEditor>(owner); });
  const int items = count("items", "1=1");
  {
    // The block limits the driver to this one call; the next step sets up its own with a different
    // answer.
    ModalDriver driver;
    driver.expect("TForm_EditItem", [](QDialog& d) { testsupport::click(d, "Button_Cancel"); });
    EXPECT_EQ(createItemFromType(true, 20, "", 1, -1, 1, false), -1);
    // Nothing left pending proves that the editor did open; a -1 alone could also come from a
    // failed creation.
    EXPECT_EQ(driver.pending(), 0u);
  }
  // The editor was given a real id, and below that same id is no longer found.
  EXPECT_GT(StandInEditor::loadedId, 1);
  EXPECT_TRUE(StandInEditor::loadedAsNew);
  EXPECT_FALSE(itemIdExists(StandInEditor::loadedId));
  EXPECT_EQ(count("items", "1=1"), items);
  EXPECT_EQ(getLastCreatedItemId(), -1);
  EXPECT_TRUE(activityLines().empty()) << activityLines().front();

  // Declared outside the block because the checks after it still need the id.
  int saved = -1;
  {
    ModalDriver driver;
    driver.expect("TForm_EditItem", [](QDialog& d) { testsupport::click(d, "Button_Save"); });
    saved = createItemFromType(true, 20, "", 1, -1, 1, false);
  }
  EXPECT_EQ(saved, StandInEditor::loadedId);
  EXPECT_TRUE(itemIdExists(saved));
  EXPECT_EQ(getLastCreatedItemId(), saved);
  // Comparing the whole list also shows that the cancelled item added no line. The line carries
  // the item number, not the id.
  EXPECT_EQ(activityLines(), std::vector<std::string>{"Created item " + std::to_string(getItemNumber(saved))});

  // A group of two never opens the editor (the driver fails any dialog it does not expect).
  const int group = createItemFromType(true, 20, "", 2, -1, 1, false);
  EXPECT_GT(group, saved);
  EXPECT_EQ(getItemName(group), "2x Chair");
  EXPECT_TRUE(boxes->empty());
}

TEST_F(ItemCreationTest, ThePickerAsksForWhatTheCallerLeftOpen) {
  setItemTypePickerMaker([](QWidget* owner) { return std::make_unique<StandInPicker>(owner); });
  const int items = count("items", "1=1");
  {
    ModalDriver driver;
    driver.expect("TForm_ItemTypePicker", [](QDialog& d) { testsupport::click(d, "Button_Cancel"); });
    EXPECT_EQ(createNewItem(false), -1);
  }
  // The extra parentheses keep the commas inside the braces from being taken as separators of
  // macro arguments. The first value, -1, means that no type was preselected.
  EXPECT_EQ((StandInPicker::setupArgs), (std::vector<int>{-1, 1, 0, 1})) << "status asked, quantity given";
  EXPECT_EQ(count("items", "1=1"), items);
  EXPECT_TRUE(activityLines().empty());

  StandInPicker::pickQuantity = 4;
  int id = -1;
  {
    ModalDriver driver;
    driver.expect("TForm_ItemTypePicker", [](QDialog& d) { testsupport::click(d, "Button_OK"); });
    // Type -1, quantity 0 and status -1 are all left open, so this time the picker has to ask for
    // the quantity too.
    id = createItemFromType(false, -1, "", 0, -1, -1, false);
  }
  EXPECT_EQ((StandInPicker::setupArgs), (std::vector<int>{-1, 1, 1, 1}));
  EXPECT_EQ(getItemName(id), "4x Chair");
  // The status is the picker's 5. Without a picker, a status of -1 ends as the default, 1.
  EXPECT_EQ(number("select fkItemStatusId from items where ItemId=" + std::to_string(id)), 5);
  // Back to the starting value, since the static setting would carry over into later tests.
  StandInPicker::pickQuantity = 1;
}

// ---- two workstations at once ----

constexpr int itemsPerWorker = 200;

// The body of one worker process. It does not use the fixture: it builds its own connections to
// the database and the server of the test that started it, creates its items and prints their ids
// for that test to read.
TEST(ItemCreationWorker, CreateItems) {
  if (!testsupport::isWorker()) GTEST_SKIP() << "run by ItemCreationTest.TwoProcessesCreateAtOnce";
  TDataModule_SQLServer module(nullptr);
  DataModule_SQLServer = &module;
  ASSERT_TRUE(testsupport::openLocation(module, testsupport::workerSetting("db").toStdString()))
      << module.getLastError();
  ASSERT_TRUE(loadServerOptions());
  // The cached VAT codes belong to the process, so each worker has to load its own before the
  // first creation.
  vatHelpers::getDefaultVatCodeId();
  TDataModule_DataSnap snap;
  DataModule_DataSnap = &snap;
  // The port is that of the starting test's server, which is how the activity lines of both
  // workers end up in one list there.
  ASSERT_TRUE(snap.connectToServer("127.0.0.1", testsupport::workerSetting("port").toInt()));
  databaseConnection_t profile;  // this workstation's site
  // Creation needs a site here, because the fixture sets the option for other items to -1, meaning
  // this computer's site.
  profile.locationId = 1;
  localOptions.databaseConnections = {profile};
  localOptions.currentConnectionIndex = 0;
  // Waits until the starting test gives the go, so that the slow set-up is over and the creations
  // of both workers overlap.
  testsupport::workerReadyWaitForGo();
  // Used as the item name, so that each row tells which worker made it.
  const std::string name = testsupport::workerName();
  testsupport::MessageBoxRecorder boxes;
  for (int i = 0; i < itemsPerWorker; ++i) {
    const int id = createItemFromType(false, 7, name, 1, -1, 1, false);
    // On failure the text of the last message box, if there was one, goes into the output that the
    // starting test prints.
    ASSERT_GT(id, 1) << (boxes.empty() ? "" : boxes.last().text);
    // The starting test picks out these lines by their first word and takes the second as the id,
    // so the format has to stay as it is.
    std::printf("created %d\n", id);
    // A short pause after each item gives the other process room to get in between.
    QThread::msleep(1);
  }
  std::fflush(stdout);
  snap.disconnectFromServer();
  // The globals point at local objects of this function, so they are cleared before those go out
  // of scope.
  DataModule_DataSnap = nullptr;
  module.closeDatabase();
  DataModule_SQLServer = nullptr;
}

// Checks that ids and numbers stay right when two processes create items in the same database: no
// id or number is given out twice, and each caller gets the id of its own row.
TEST_F(ItemCreationTest, TwoProcessesCreateAtOnce) {
  // The workers log to this test's server: the demo options have the activity log on.
  const auto runs = testsupport::runWorkers("ItemCreationWorker.CreateItems", {"A", "B"},
                                            {{"db", QString::fromStdString(testsupport::locationText(db->location()))},
                                             {"port", QString::number(server->port())}});
  // An id returned to both workers would take up one entry here, so the size check below would
  // find fewer than 2 x 200 = 400.
  std::map<int, std::string> returned;  // id -> the worker it was returned to
  for (const auto& run : runs) {
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    for (const QStringList& words : testsupport::workerLines(run, "created"))
      if (words.size() == 2) returned[words[1].toInt()] = run.name;
  }
  ASSERT_EQ(returned.size(), static_cast<size_t>(2 * itemsPerWorker));
  // Every id names the row its worker made, and every number is distinct.
  std::set<int> numbers;
  // A worker that was given the other's id would show here, as the row would carry the wrong name.
  for (const auto& [id, worker] : returned) {
    EXPECT_EQ(getItemName(id), worker) << "item id " << id;
    numbers.insert(getItemNumber(id));
  }
  // A set drops duplicates, so two items sharing a number would make it smaller than the map of
  // ids.
  EXPECT_EQ(numbers.size(), returned.size());
  // The two really ran at once: their rows alternate somewhere in the number order.
  DataSet ds;
  ASSERT_TRUE(DataModule_SQLServer->RunSelectQuery(
      ds, "select ItemName from items where ItemName in ('A', 'B') order by ItemNumber"));
  // Counts the switches from one worker to the other in number order: A A B A gives 2. Two workers
  // running one after the other would give just 1, far below the limit checked.
  int changes = 0;
  std::string previous;
  for (; !ds.eof(); ds.next()) {
    const std::string name = ds.field(0).asString();
    // previous is empty for the first row, which therefore does not count as a switch.
    if (!previous.empty() && name != previous) ++changes;
    previous = name;
  }
  EXPECT_GT(changes, 10);
  // Each "Created item N" line names the number its row finally holds.
  std::set<int> logged;
  // "Created item " is 13 characters long, so the number starts at position 13; other activity
  // lines are passed over.
  for (const std::string& line : activityLines())
    if (line.rfind("Created item ", 0) == 0) logged.insert(std::stoi(line.substr(13)));
  // Both sets must match exactly, so a number logged for an item that ended up with another one
  // would fail here.
  EXPECT_EQ(logged, numbers);
}

}  // namespace
