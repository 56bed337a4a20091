// The stock manager's description search on the trigram index: the procedure given the index's
// candidates lists the rows of the scan for any item texts and search text; adding, editing and
// deleting an item keeps the index in step; a database without the index scans until quenlow-db
// adds it.
#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/datamodule_sqlserver.h"
#include "database/databasecreation.h"
#include "database/engine.h"
#include "database/session.h"
#include "database/trigramsearch.h"
#include "support/randomtexts.h"
#include "support/trigramindex.h"
#include "support/testdatabase.h"

namespace {

using testsupport::TestEngine;

std::string quoted(const std::string& text) {
  std::string r = "'";
  for (char ch : text) r += ch == '\'' ? std::string("''") : std::string(1, ch);
  return r + "'";
}

class ItemSearchTest : public ::testing::Test {
 protected:
  TDataModule_SQLServer& dm() { return db.module(); }

  // The item ids the procedure lists, in its order.
  std::string listed(const std::string& parameters) {
    DataSet ds;
    if (!dm().RunSelectQuery(ds, "EXEC sp_stockman_selectItemsList " + parameters))
      return "<failed: " + dm().getLastError() + ">";
    std::string r;
    for (; !ds.eof(); ds.next()) r += std::to_string(ds.fieldByName("ItemId").asInteger()) + " ";
    return r;
  }
  // The candidates of the index for a search text, comma-joined; none when it does not narrow.
  std::optional<std::string> candidates(const std::string& text) {
    const auto ids = db::itemSearchCandidates(*dm().session(), text, 2000);
    if (!ids) return std::nullopt;
    std::vector<int64_t> sorted = *ids;
    std::sort(sorted.begin(), sorted.end());
    std::string r = "0";
    for (int64_t id : sorted) r += "," + std::to_string(id);
    return r;
  }
  std::string scanned(const std::string& text) { return listed("@searchText=" + quoted(text)); }
  std::string narrowed(const std::string& text, bool* used = nullptr) {
    const auto c = candidates(text);
    if (used) *used = c.has_value();
    if (!c) return scanned(text);
    return listed("@searchText=" + quoted(text) + ", @searchItemIds='" + *c + "'");
  }
  void setTexts(int itemId, const std::string& name, const std::string& notes, const std::string& model,
                const std::string& serial) {
    ASSERT_TRUE(dm().RunExecQuery(
        "update items set ItemName = ?, ItemNotes = ?, ModelNumber = ?, SerialNumber = ? where ItemId = ?",
        {db::Value(name), db::Value(notes), db::Value(model), db::Value(serial), db::Value(itemId)}))
        << dm().getLastError();
  }
  std::vector<int> itemIds() {
    DataSet ds;
    std::vector<int> r;
    if (!dm().RunSelectQuery(ds, "select ItemId from items where system = 0 order by ItemId")) return r;
    for (; !ds.eof(); ds.next()) r.push_back(static_cast<int>(ds.field(0).asInteger()));
    return r;
  }
  db::DatabaseTarget target() { return testsupport::testTarget(db.path()); }

  testsupport::TestDatabase db{testsupport::TestDatabase::WithDemo};
};

// Random texts of letters in several alphabets and cases, digits, blanks and the pattern
// characters themselves in the four columns; search texts cut from them (so that they match
// some), their letters in other cases, with stray pattern characters put in.
TEST_F(ItemSearchTest, RowsAreThoseOfTheScanForRandomTextsAndSearches) {
  ASSERT_TRUE(dm().hasTrigramIndex());
  testsupport::RandomTexts random(20261229);
  auto pick = [&](size_t n) { return random.pick(n); };
  auto text = [&](size_t length) { return random.text(length); };
  const auto joined = [](const std::vector<std::string>& t) { return testsupport::RandomTexts::joined(t); };
  const auto otherCase = &testsupport::RandomTexts::otherCase;
  const std::vector<int> ids = itemIds();
  ASSERT_GE(ids.size(), 10u);
  int used = 0;
  // Each round writes new texts into every item (the index follows the updates) and searches.
  for (int round = 0; round < 6; ++round) {
    std::vector<std::vector<std::string>> texts;
    for (int id : ids) {
      std::vector<std::string> four[4];
      for (auto& t : four) t = text(pick(3) == 0 ? pick(4) : 3 + pick(20));
      setTexts(id, joined(four[0]), joined(four[1]), joined(four[2]), joined(four[3]));
      for (auto& t : four) texts.push_back(t);
    }
    // PostgreSQL's statistics of the index, by which the search narrows with rare words alone.
    if (testsupport::testEngine() == TestEngine::Postgres) db::openCreationSession(target())->engine().runScript("ANALYZE items");
    for (int search = 0; search < 60; ++search) {
      const std::vector<std::string>& from = texts[pick(texts.size())];
      std::vector<std::string> piece;
      if (!from.empty()) {
        const size_t start = pick(from.size()), length = 1 + pick(std::min<size_t>(from.size() - start, 10));
        piece.assign(from.begin() + static_cast<long>(start), from.begin() + static_cast<long>(start + length));
      }
      if (pick(5) == 0) piece = text(1 + pick(8));
      std::string searched;
      for (const std::string& c : piece) {
        const size_t change = pick(10);
        if (change == 0) searched += "%";
        else if (change == 1) searched += "[a-c]";
        else if (change == 2) searched += otherCase(c);
        else searched += c;
      }
      if (searched.empty()) continue;
      bool byIndex = false;
      const std::string expected = scanned(searched);
      EXPECT_EQ(narrowed(searched, &byIndex), expected) << searched;
      used += byIndex;
    }
  }
  EXPECT_GT(used, 100);
}

// Many items of one name, one of them with a word of its own: the search narrows by the rare
// pieces of the text (the rarest trigrams, or on PostgreSQL its rare words) and lists the rows
// of the scan.
TEST_F(ItemSearchTest, ManyItemsOfOneNameNarrowByTheirRarestPieces) {
  ASSERT_TRUE(dm().hasTrigramIndex());
  const int id = itemIds().front();
  for (int n = 0; n < 300; ++n)
    ASSERT_TRUE(dm().RunExecQuery("insert into items (ItemNumber, fkItemTypeId, fkItemStatusId, fkLocationId, fkBatchId, "
                                  "fkSupplierAddressId, ItemName, ItemNotes, DateAdded, system) select ?, fkItemTypeId, "
                                  "fkItemStatusId, fkLocationId, fkBatchId, fkSupplierAddressId, ?, 'Donated oak table', "
                                  "DateAdded, 0 from items where ItemId = ?",
                                  {db::Value(900000 + n), db::Value(n == 150 ? "Oak table Wickenden" : "Oak table " + std::to_string(n)),
                                   db::Value(id)}))
        << dm().getLastError();
  if (testsupport::testEngine() == TestEngine::Postgres) db::openCreationSession(target())->engine().runScript("ANALYZE items");
  for (const char* text : {"Oak table Wickenden", "wickenden", "oak table", "Oak table 15", "table 2%9", "zzqqxx", "aaaa"})
    EXPECT_EQ(narrowed(text), scanned(text)) << text;
  const auto c = candidates("Oak table Wickenden");
  ASSERT_TRUE(c.has_value());
  EXPECT_EQ(std::count(c->begin(), c->end(), ','), 1) << *c;
}

TEST_F(ItemSearchTest, AddingEditingAndDeletingAnItemKeepsTheIndexInStep) {
  ASSERT_TRUE(dm().hasTrigramIndex());
  const int id = itemIds().front();
  // A new item: a copy of one there is, under a text of its own.
  ASSERT_TRUE(dm().RunExecQuery("insert into items (ItemNumber, fkItemTypeId, fkItemStatusId, fkLocationId, fkBatchId, "
                                "fkSupplierAddressId, ItemName, ItemNotes, DateAdded, system) select 987654, fkItemTypeId, "
                                "fkItemStatusId, fkLocationId, fkBatchId, fkSupplierAddressId, 'Walnut Bureau', "
                                "'Zebrawood inlay', DateAdded, 0 from items where ItemId = ?",
                                {db::Value(id)}))
      << dm().getLastError();
  const int added = [&] {
    DataSet ds;
    return dm().RunSelectQuery(ds, "select ItemId from items where ItemNumber = 987654") && !ds.eof()
               ? static_cast<int>(ds.field(0).asInteger())
               : -1;
  }();
  ASSERT_GT(added, 0);
  const std::string one = std::to_string(added) + " ";
  EXPECT_EQ(candidates("zebrawood"), "0," + std::to_string(added));
  EXPECT_EQ(narrowed("ZEBRAWOOD INLAY"), one);
  ASSERT_TRUE(dm().RunExecQuery("update items set ItemNotes = NULL, SerialNumber = 'KF-2291-X' where ItemId = ?",
                                {db::Value(added)}));
  EXPECT_EQ(candidates("zebrawood"), "0");
  EXPECT_EQ(narrowed("zebrawood"), "");
  EXPECT_EQ(narrowed("kf-2291"), one);
  EXPECT_EQ(narrowed("walnut bur"), one);
  ASSERT_TRUE(dm().RunExecQuery("delete from items where ItemId = ?", {db::Value(added)}));
  EXPECT_EQ(candidates("kf-2291"), "0");
  EXPECT_EQ(narrowed("kf-2291"), "");
}

TEST_F(ItemSearchTest, SearchesWithoutARunOfThreeScan) {
  for (const char* text : {"ab", "5%", "a%b_c", "[x]", "ß"}) EXPECT_FALSE(candidates(text).has_value()) << text;
  EXPECT_FALSE(candidates("50%").has_value());  // "50" and "%" make no run of three
  EXPECT_TRUE(candidates("lamp").has_value());
  EXPECT_EQ(db::itemSearchPattern("a[b%c_d"), "%a[[]b[%]c[_]d%");
}

TEST_F(ItemSearchTest, AnOlderDatabaseScansUntilQuenlowDbAddsTheIndex) {
  const std::vector<int> ids = itemIds();
  setTexts(ids[0], "Halloran chair", "", "", "");
  testsupport::dropTrigramIndex(db.path(), "items", db::itemTrigramColumns());
  ASSERT_TRUE(db.reopen());
  EXPECT_FALSE(dm().hasTrigramIndex());
  EXPECT_EQ(scanned("halloran"), std::to_string(ids[0]) + " ");
  setTexts(ids[1], "", "Halloran table", "", "");

  dm().closeDatabase();
  ASSERT_EQ(testsupport::addTrigramIndexByTool(db.path()), 0);
  ASSERT_TRUE(db.reopen());
  EXPECT_TRUE(dm().hasTrigramIndex());
  EXPECT_EQ(candidates("halloran"), "0," + std::to_string(ids[0]) + "," + std::to_string(ids[1]));
  EXPECT_EQ(narrowed("halloran"), scanned("halloran"));
  setTexts(ids[2], "", "", "HALLORAN-3", "");
  EXPECT_EQ(candidates("halloran"),
            "0," + std::to_string(ids[0]) + "," + std::to_string(ids[1]) + "," + std::to_string(ids[2]));
}

}  // namespace
