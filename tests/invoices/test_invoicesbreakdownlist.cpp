// The invoices breakdown list on the demo database: lines merged by category or description,
// the lines it leaves out, the invoice numbers text and its cut, the sort by total, the sums, and
// a look-up that cannot run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "database/databaseerror.h"
#include "invoices/invoicesbreakdownlist.h"
#include "support/programstate.h"
#include "support/testdatabase.h"

namespace {

// Demo items: 2 a sofa and 3 an armchair (Furniture), 4 a washing machine (Electrical).
constexpr int kSofa = 2, kArmchair = 3, kWasher = 4;

class BreakdownList : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(loadServerOptions()); }
  // A new item of a new type in that category (-1: none); its id.
  int itemInCategory(int categoryId) {
    // SQLite checks a key that may hold -1 by triggers, which the key checks' switch leaves on.
    if (categoryId > 0 && !categoryCheckDropped_ && testsupport::testEngine() == testsupport::TestEngine::Sqlite) {
      db.dropTrigger("weights", "weights_fkCategoryId_ref_bi");
      categoryCheckDropped_ = true;
    }
    db.withoutKeyChecks("INSERT INTO weights (WeightDescription, fkCategoryId) VALUES ('Planted', " +
                        std::to_string(categoryId) + ")");
    const int typeId = static_cast<int>(*DataModule_SQLServer->selectInteger("select max(WeightId) from weights"));
    return itemOfType(typeId);
  }
  int itemOfType(int typeId) {
    db.withoutKeyChecks("INSERT INTO items (ItemNumber, ItemName, fkItemTypeId, fkItemStatusId, fkLocationId) "
                        "VALUES ((SELECT max(ItemNumber) + 1 FROM items), 'Planted', " +
                        std::to_string(typeId) + ", 1, 1)");
    return static_cast<int>(*DataModule_SQLServer->selectInteger("select max(ItemId) from items"));
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (int i = 0; i < list.getCount(); ++i) out.push_back(list.getName(i));
    return out;
  }

  testsupport::ProgramState state;
  testsupport::TestDatabase db{testsupport::TestDatabase::WithDemo};
  InvoicesBreakdownList list;
  bool categoryCheckDropped_ = false;
};

TEST_F(BreakdownList, LinesMergeByCategoryOrByDescriptionAndNeverAcross) {
  list.addLine(100, 500, -1, "Delivery", Currency(10), Currency(2), Currency(12));
  list.addLine(101, 501, remoteOptions.NoItemId, "DELIVERY", Currency(5), Currency(1), Currency(6));
  list.addLine(101, 501, -1, " Delivery", Currency(1), Currency(0), Currency(1));  // blanks count
  list.addLine(102, 502, -1, "[Furniture]", Currency(3), Currency(0), Currency(3));
  list.addLine(103, 503, kSofa, "Sofa", Currency(60), Currency(12), Currency(72));
  list.addLine(103, 503, kArmchair, "Armchair", Currency(25), Currency(5), Currency(30));
  list.addLine(103, 503, kSofa, "Sofa again", Currency(1), Currency(0), Currency(1));
  list.addLine(104, 504, kWasher, "Washer", Currency(80), Currency(16), Currency(96));

  ASSERT_EQ(names(), (std::vector<std::string>{"Delivery", " Delivery", "[Furniture]", "[Furniture]", "[Electrical]"}));
  // The two spellings of one description: the first spelling, both invoices, no items.
  EXPECT_EQ(list.getTotal(0), Currency(18));
  EXPECT_EQ(list.getInvoiceNumbers(0), "500, 501");
  EXPECT_EQ(list.getInvoiceIds(0), (std::vector<int>{100, 101}));
  EXPECT_EQ(list.getItemsCount(0), 0);
  EXPECT_EQ(list.getCategoryId(2), -1) << "the description that reads like a category";
  // Three lines of one invoice in one category.
  EXPECT_EQ(list.getCategoryId(3), 2);
  EXPECT_EQ(list.getItemsCount(3), 3);
  EXPECT_EQ(list.getSubTotal(3), Currency(86));
  EXPECT_EQ(list.getTaxTotal(3), Currency(17));
  EXPECT_EQ(list.getTotal(3), Currency(103));
  EXPECT_EQ(list.getInvoiceNumbers(3), "503");
  EXPECT_EQ(list.getInvoiceIds(3), std::vector<int>{103});
  // The sums, exact.
  EXPECT_EQ(list.getSubTotalSum(), Currency(185));
  EXPECT_EQ(list.getTaxTotalSum(), Currency(36));
  EXPECT_EQ(list.getTotalSum(), Currency(221));
}

TEST_F(BreakdownList, LinesWithoutACategoryAreLeftOutAndAMissingCategoryReadsEmpty) {
  const int noCategory = itemInCategory(-1);
  const int strayCategory = itemInCategory(77);
  const int strayType = itemOfType(999);
  list.addLine(1, 11, 99999, "No such item", Currency(1), Currency(0), Currency(1));
  list.addLine(2, 12, strayType, "No such item type", Currency(2), Currency(0), Currency(2));
  list.addLine(3, 13, noCategory, "Type without a category", Currency(4), Currency(0), Currency(4));
  EXPECT_EQ(list.getCount(), 0);
  EXPECT_EQ(list.getTotalSum(), Currency());
  list.addLine(4, 14, strayCategory, "Category without a row", Currency(8), Currency(0), Currency(8));
  ASSERT_EQ(names(), std::vector<std::string>{"[]"});
  EXPECT_EQ(list.getTotalSum(), Currency(8));
}

// The numbers text: whole numbers while it is at most 220 characters long, the marker once when
// it is 221 to 229, nothing more from 230.
TEST_F(BreakdownList, TheInvoiceNumbersTextStopsPast220Characters) {
  const std::string marker = " (more numbers not shown)";
  struct Case {
    const char* name;
    int firstDigits;   // the first number's digits; 21 or 22 eight-digit numbers follow
    int eightDigitNumbers;
    int next;          // the number of the invoice that comes next
    size_t length;     // the text's length before it
    std::string added; // what it adds
  };
  const Case cases[] = {
      {"at 220 a number is added", 10, 21, 12345678, 220, ", 12345678"},
      {"at 221 the marker", 1, 22, 12345678, 221, marker},
      {"at 229 the marker", 9, 22, 12345678, 229, marker},
      {"at 230 nothing", 10, 22, 12345678, 230, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    list.clear();
    int invoiceId = 1;
    std::string first = "1" + std::string(static_cast<size_t>(c.firstDigits - 1), '0');
    list.addLine(invoiceId++, std::stoi(first), -1, "Service", Currency(1), Currency(0), Currency(1));
    for (int i = 0; i < c.eightDigitNumbers; ++i)
      list.addLine(invoiceId++, 10000000 + i, -1, "Service", Currency(1), Currency(0), Currency(1));
    const std::string before = list.getInvoiceNumbers(0);
    ASSERT_EQ(before.size(), c.length);
    list.addLine(invoiceId++, c.next, -1, "Service", Currency(1), Currency(0), Currency(1));
    EXPECT_EQ(list.getInvoiceNumbers(0), before + c.added);
    // Nothing changes the text afterwards; every id is kept.
    const std::string after = list.getInvoiceNumbers(0);
    list.addLine(invoiceId++, 7, -1, "Service", Currency(1), Currency(0), Currency(1));
    EXPECT_EQ(list.getInvoiceNumbers(0), after);
    EXPECT_EQ(list.getInvoiceIds(0).size(), static_cast<size_t>(invoiceId - 1));
  }
  {
    SCOPED_TRACE("from 220 past 230 in one number: no marker, ever");
    list.clear();
    list.addLine(1, 1000000000, -1, "Service", Currency(1), Currency(0), Currency(1));
    for (int i = 0; i < 21; ++i) list.addLine(2 + i, 10000000 + i, -1, "Service", Currency(1), Currency(0), Currency(1));
    ASSERT_EQ(list.getInvoiceNumbers(0).size(), 220u);
    list.addLine(50, 2000000000, -1, "Service", Currency(1), Currency(0), Currency(1));
    ASSERT_EQ(list.getInvoiceNumbers(0).size(), 232u);
    list.addLine(51, 5, -1, "Service", Currency(1), Currency(0), Currency(1));
    EXPECT_EQ(list.getInvoiceNumbers(0).size(), 232u);
    EXPECT_EQ(list.getInvoiceNumbers(0).find("more numbers"), std::string::npos);
  }
}

TEST_F(BreakdownList, SortingByTotalKeepsEqualTotalsInOrder) {
  list.sortByTotalDescending();
  EXPECT_EQ(list.getCount(), 0);
  EXPECT_EQ(list.getSubTotalSum(), Currency());
  list.addLine(1, 1, -1, "A", Currency(5), Currency(0), Currency(5));
  list.addLine(2, 2, -1, "B", Currency(7), Currency(0), Currency(7));
  list.addLine(3, 3, -1, "C", Currency(5), Currency(0), Currency(5));
  list.sortByTotalDescending();
  EXPECT_EQ(names(), (std::vector<std::string>{"B", "A", "C"}));
  // The entries are found again after the sort.
  list.addLine(4, 4, -1, "a", Currency(1), Currency(0), Currency(1));
  EXPECT_EQ(list.getCount(), 3);
  EXPECT_EQ(list.getTotal(1), Currency(6));
}

TEST_F(BreakdownList, ALookUpThatCannotRunRaisesOutOfAddLine) {
  list.addLine(1, 1, kSofa, "Sofa", Currency(1), Currency(0), Currency(1));
  db.renameTable("ItemCategories", "ItemCategoriesGone");
  // A category already read is remembered until the next clear; a new one must be read.
  list.addLine(2, 2, kArmchair, "Armchair", Currency(1), Currency(0), Currency(1));
  EXPECT_THROW(list.addLine(3, 3, kWasher, "Washer", Currency(1), Currency(0), Currency(1)), DatabaseError);
  EXPECT_EQ(names(), std::vector<std::string>{"[Furniture]"});
  db.renameTable("ItemCategoriesGone", "ItemCategories");
  db.renameTable("weights", "weightsGone");
  list.clear();
  EXPECT_THROW(list.addLine(1, 1, kSofa, "Sofa", Currency(1), Currency(0), Currency(1)), DatabaseError);
  EXPECT_EQ(list.getCount(), 0);
  db.renameTable("weightsGone", "weights");
}

}  // namespace
