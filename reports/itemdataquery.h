#pragma once
// The item data exporter's queries, without the window: the settings of one query (a plain model
// that the exporter's controls fill and the query files read and write), the one SELECT every
// query runs with the conditions of its kind, the 73 output columns and how a result row becomes
// a line of their texts, and the query files (INI text).
//
//   ItemDataQuery q = newItemDataQuery(DateTime::now(), remoteOptions.DefaultItemStatusId);
//   q.newItemsSupplierText = "Hollis";
//   if (checkItemDataQuery(q) == ItemDataQueryCheck::Runnable) {
//     const ItemDataStatement s = buildItemDataStatement(q);
//     RecordListRows lines;                          // each line's key is its item number
//     ItemDataRowReader reader(shownColumnIds);
//     if (mainDatabase().RunSelectInBlocks(s.query.getText(), s.values,
//                                          [&](DataSet& block) { reader.read(block, lines); }))
//       show(lines);
//   }
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/value.h"
#include "values/currency.h"
#include "values/datetime.h"
#include "values/sqlbuilders.h"

class DataSet;
class RecordListRows;

// The query kinds, numbered as the exporter's query pages.
enum ItemDataQueryKind : int { kNewItemsQuery = 0, kDiscardedItemsQuery = 1, kSnapshotQuery = 2 };

// The settings of one query. Ids of -1 stand for "(all)"; dates are days (midnight).
struct ItemDataQuery {
  int kind = kNewItemsQuery;
  std::string title;
  int categoryId = -1;
  std::vector<int> itemTypeIds;  // WeightIds, in the item-type list's order; empty under "(all)"

  int newItemsUseDate = 0;  // 0 "Date Collected", 1 "Date Added"
  DateTime newItemsStartDate, newItemsEndDate;
  int newItemsStatusId = -1;
  int newItemsStatusBehaviour = 0;  // 0 the current status, 1 the current or a previous one
  int newItemsContactTypeId = -1;
  std::string newItemsSupplierText;
  int newItemsRegionId = -1;

  DateTime discardedStartDate, discardedEndDate;
  int discardedStatusId = -1;
  int discardedStatusBehaviour = 0;
  int discardedContactTypeId = -1;
  std::string discardedText;  // name, address or invoice notes
  int discardedRegionId = -1;

  DateTime snapshotDate;
  int snapshotStatusId = -1;

  bool operator==(const ItemDataQuery&) const = default;
};

// A new query: both date ranges the 30 days up to today, the snapshot today with that status.
ItemDataQuery newItemDataQuery(DateTime now, int snapshotStatusId);

// "New Items", "Discarded Items", "Snapshot"; "unknown" for any other kind.
std::string queryTypeToText(int kind);
// The kind of a type text ("snapshot" too); -1 for a text that is none of them.
int queryTypeFromText(const std::string& text);

enum class ItemDataQueryCheck { Runnable, UnknownKind, Snapshot, NoItemTypes };
// Whether the query runs: a Snapshot runs nothing, a category needs a selected item type.
ItemDataQueryCheck checkItemDataQuery(const ItemDataQuery& query);

// The statement and, beside it, the values of its "?" placeholders (the LIKE patterns), in order.
struct ItemDataStatement {
  Query query;
  db::Values values;
};
// The statement of a runnable query (New Items or Discarded Items).
ItemDataStatement buildItemDataStatement(const ItemDataQuery& query);

// A price split as a one-line invoice of quantity 1 without a discount splits it.
struct PriceTotals {
  Currency net, tax, gross;
  bool operator==(const PriceTotals&) const = default;
};
PriceTotals computePriceTotals(Currency price, int vatCodeId, int vatCalcMethod);
// Empty for the empty date (1980-01-01), else "yyyy-mm-dd".
std::string formatExportDate(DateTime date);

// The output columns: ids 0 to 72, each with its heading, the result column it shows and how.
enum class ItemDataForm : std::uint8_t { Text, Money, Date, OneLine, YesOrEmpty };
struct itemDataColumn_t {
  int id;
  const char* heading;
  const char* source;  // the result column; empty for the price columns
  ItemDataForm form;
  bool invoiceSide;  // "-" for an item without an invoice
  int price;         // the price columns: 0 to 8 (item price, second price, cost price; net, tax, gross); else -1
};
constexpr int kItemDataColumnCount = 73;
const std::vector<itemDataColumn_t>& itemDataColumns();

// Reads the rows of one result into lines, all at once or block after block: each line's key is
// the item's number and its texts those of the shown column ids, in order.
class ItemDataRowReader {
 public:
  explicit ItemDataRowReader(std::vector<int> shownColumnIds);
  ~ItemDataRowReader();
  // Every row of ds, from where it stands, added to lines.
  void read(DataSet& ds, RecordListRows& lines);

 private:
  struct Splits;  // the prices split so far, kept from block to block
  std::vector<int> shownIds_;
  std::unique_ptr<Splits> splits_;
};

// Reads every row of the result, from where it stands, into lines (as ItemDataRowReader does).
void readItemDataRows(DataSet& ds, const std::vector<int>& shownColumnIds, RecordListRows& lines);

// ---- query files ----

// INI text: [section] lines, then key=value lines. Sections and keys are found without regard to
// letter case, only the first "=" of a line splits, values are kept as written; lines may end
// with CR LF or LF. Written with CR LF, each section followed by an empty line.
class QueryFileText {
 public:
  void parse(std::string_view text);
  // The value of the first such key in the first such section; nothing when either is missing.
  std::optional<std::string> value(std::string_view section, std::string_view key) const;
  // The keys of every such section, in file order (repeats included).
  std::vector<std::string> keys(std::string_view section) const;

  // Writing: a section, then its values. A line break inside a value is written as a blank.
  void addSection(const std::string& name);
  void addValue(const std::string& key, const std::string& value);
  std::string text() const;

 private:
  struct Entry {
    std::string key;
    std::string value;
  };
  struct Section {
    std::string name;
    std::vector<Entry> entries;
  };
  std::vector<Section> sections_;
};

// The dates of query files: the computer's short date form (with the year in four digits), the
// time added when it is not midnight; read back by the same form, or as "yyyy-mm-dd".
std::string queryFileDateText(DateTime date);
std::optional<DateTime> parseQueryFileDate(const std::string& text);

// The file's text for the query.
std::string itemDataQueryFileText(const ItemDataQuery& query);
// The query of a file's text, missing and unreadable values taking their defaults (now for the
// dates). False, with the query unchanged, when the file's ID is not one of ours.
bool parseItemDataQueryFile(std::string_view text, DateTime now, ItemDataQuery& query);
// Writes the file whole or not at all (an existing file is replaced); false when it cannot be
// created or written.
bool writeItemDataQueryFile(const std::string& path, const ItemDataQuery& query);
// Reads the file; false, with the query unchanged, when it cannot be read or is not ours.
bool readItemDataQueryFile(const std::string& path, DateTime now, ItemDataQuery& query);
