// The item type quick-find cache: matching, the find protocol and the weight texts on entries
// given directly; the load against the demo database with and without the user-level limit.
#include <set>

#include "items/quickfinditemtype.h"
#include "itemsfixture.h"

using namespace itemsTest;

namespace {

// Fixes category, weight and price, so that in these tests only description, code and id differ.
ItemTypeDataEntry entry(const std::string& description, const std::string& code, int id) {
  return makeItemTypeDataEntry(description, "Furniture", code, Currency(1), id, Currency(10));
}

// The position of a search lives in the cache, not in the caller, so only one such loop can run on
// a cache at a time. Descriptions are copied out as the walk goes.
std::vector<std::string> findAll(QuickFindItemTypeClass& cache, const std::string& text) {
  std::vector<std::string> found;
  for (const ItemTypeDataEntry* e = cache.findFirst(text); e != nullptr; e = cache.findNext())
    found.push_back(e->description);
  return found;
}

class QuickFindEntries : public ::testing::Test {
 protected:
  void SetUp() override {
    cache.loadEntries({entry("Armchair", "ARM", 1), entry("Bed", "CHA1", 2), entry("Chair", "CHA", 3),
                       entry("Sofa", "SOF", 4), entry("Étagère", "ETG", 5)});
  }
  QuickFindItemTypeClass cache;
};

// "Armchair" matches inside its description, "Bed" only through its code CHA1, and "Chair" through
// both description and code, yet it is listed once.
TEST_F(QuickFindEntries, MatchesDescriptionThenCodeOnceEachInLoadOrder) {
  EXPECT_EQ(findAll(cache, "cha"), (std::vector<std::string>{"Armchair", "Bed", "Chair"}));
  EXPECT_EQ(findAll(cache, "SOF"), std::vector<std::string>{"Sofa"});
  EXPECT_EQ(findAll(cache, "é"), std::vector<std::string>{"Étagère"}) << "letters beyond ASCII ignore their case";
  EXPECT_EQ(findAll(cache, "r c"), std::vector<std::string>{}) << "a space is an ordinary character";
  EXPECT_EQ(findAll(cache, "xyz"), std::vector<std::string>{});
}

// The text "cha" has three hits, which the test walks as Armchair, Bed, Chair and then null. An
// empty search in the middle returns null but moves nothing, so the next call still gives Bed.
TEST_F(QuickFindEntries, TheFindProtocol) {
  const ItemTypeDataEntry* first = cache.findFirst("cha");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->description, "Armchair");
  EXPECT_EQ(cache.findFirst(""), nullptr) << "an empty text finds nothing";
  const ItemTypeDataEntry* next = cache.findNext();
  ASSERT_NE(next, nullptr) << "and keeps the previous results";
  EXPECT_EQ(next->description, "Bed");
  ASSERT_NE(cache.findNext(), nullptr);
  EXPECT_EQ(cache.findNext(), nullptr);
  EXPECT_EQ(cache.findNext(), nullptr) << "past the last, still none";
  ASSERT_NE(cache.findFirst("cha"), nullptr);
  EXPECT_EQ(cache.findNext()->description, "Bed") << "a second find first restarts";
  cache.resetResults();
  EXPECT_EQ(cache.findNext(), nullptr);
}

TEST_F(QuickFindEntries, ClearingEmptiesButKeepsTheLoadedMark) {
  cache.clear();
  EXPECT_TRUE(cache.isLoaded());
  EXPECT_EQ(cache.entryCount(), 0);
  // Since the cache still counts as loaded, a find does not load it again; the first find on a
  // cache never loaded does.
  EXPECT_EQ(cache.findFirst("cha"), nullptr) << "no load behind the caller's back";
}

TEST(QuickFindEntry, WeightTextsAreMoneyWithoutTheSign) {
  const struct {
    double weight;
    const char* text;
  } cases[] = {{1234.5, "1,234.50"}, {0, "0.00"}, {-2.25, "-2.25"}, {12.34, "12.34"}};
  for (const auto& c : cases) {
    const ItemTypeDataEntry e =
        makeItemTypeDataEntry("T", "C", "X", Currency::fromDouble(c.weight), 42, Currency(3));
    EXPECT_EQ(e.weightText, c.text) << c.weight;
    EXPECT_EQ(e.typeIdText, "42");
  }
}

class QuickFindLoad : public ItemsTest {
 protected:
  // The set removes repeats: "Sofa" turns up for both "a" and "o". The limit follows the logged-in
  // operator, so log in before calling this.
  std::set<std::string> loadedDescriptions(bool limit) {
    QuickFindItemTypeClass cache;
    cache.load(limit);
    EXPECT_TRUE(cache.isLoaded());
    std::set<std::string> found;
    // The entries, gathered through searches for the vowels (every description here has one).
    for (const char* letter : {"a", "e", "i", "o", "u", "y"})
      for (const ItemTypeDataEntry* e = cache.findFirst(letter); e != nullptr; e = cache.findNext())
        found.insert(e->description);
    return found;
  }
};

// Each insert breaks one condition. "Piano" has level 3 against the operator's 1 and appears when
// the limit is off; the system type and the one with category -1 stay out either way.
TEST_F(QuickFindLoad, OnlySelectableTypesWithTheirCategoryAndTheLevelLimit) {
  exec("insert into weights (WeightDescription, fkCategoryId, TypeCode, VisibleUserLevel) values "
       "('Piano', 2, 'PNO', 3)");
  exec("insert into weights (WeightDescription, fkCategoryId, TypeCode, system) values ('Built-in type', 2, 'SYS', 1)");
  exec("insert into weights (WeightDescription, fkCategoryId, TypeCode) values ('Uncategorised', -1, 'UNC')");
  ASSERT_TRUE(currentOperator.login("3333"));  // user level 1

  const std::set<std::string> limited = loadedDescriptions(true);
  EXPECT_TRUE(limited.count("Sofa"));
  EXPECT_FALSE(limited.count("Piano")) << "above the operator's level";
  const std::set<std::string> all = loadedDescriptions(false);
  EXPECT_TRUE(all.count("Piano"));
  for (const auto* found : {&limited, &all}) {
    EXPECT_FALSE(found->count("Built-in type"));
    EXPECT_FALSE(found->count("Uncategorised"));
  }

  QuickFindItemTypeClass cache;
  cache.load(false);
  const ItemTypeDataEntry* sofa = cache.findFirst("sofa");
  ASSERT_NE(sofa, nullptr);
  EXPECT_EQ(sofa->categoryName, "Furniture");
  EXPECT_EQ(sofa->typeCode, "SOF");
  EXPECT_EQ(sofa->weightText, "40.00");
  EXPECT_EQ(sofa->typeIdText, "2");
  EXPECT_EQ(sofa->defaultPrice, Currency(60));
}

TEST_F(QuickFindLoad, AFirstFindLoadsWithTheLevelLimit) {
  exec("insert into weights (WeightDescription, fkCategoryId, TypeCode, VisibleUserLevel) values "
       "('Piano', 2, 'PNO', 3)");
  ASSERT_TRUE(currentOperator.login("3333"));
  QuickFindItemTypeClass cache;
  // load is never called here, so the find has to do it. The null for "piano" comes from the level
  // limit and not from an empty cache, as the sofa found below shows.
  EXPECT_EQ(cache.findFirst("piano"), nullptr);
  EXPECT_TRUE(cache.isLoaded());
  ASSERT_NE(cache.findFirst("sofa"), nullptr);
}

TEST_F(QuickFindLoad, AFailingSelectLeavesItEmptyAndLoaded) {
  // With the database closed the select fails, yet load still finishes and marks the cache as
  // loaded. It holds no entries, so a caller sees an empty cache rather than an error.
  DataModule_SQLServer->closeDatabase();
  QuickFindItemTypeClass cache;
  cache.load(false);
  EXPECT_TRUE(cache.isLoaded());
  EXPECT_EQ(cache.entryCount(), 0);
}

}  // namespace
