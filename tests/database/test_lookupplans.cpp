// The look-ups by a number or code that a user types or scans (a post code too) read their rows
// through an index on both engines, and so do the till's list of a day's payment transactions,
// listed again after every sale, and the count of an address's claimed items before it is
// deleted: the plan of every statement each runs is read on a database of the creation code, and
// a scan of a table fails the test. On PostgreSQL the generic plan of the prepared statement is
// read with sequential scans disabled, so that a scan is only chosen where no index can serve the
// statement.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <regex>
#include <set>

#include "database/catalogue.h"
#include "database/session.h"
#include "support/testdatabase.h"

namespace {

using testsupport::TestEngine;

// An engine that keeps the statements it is given and hands them on.
class RecordingEngine : public db::Engine {
 public:
  struct Run {
    std::string sql;
    db::Values params;
  };
  explicit RecordingEngine(std::unique_ptr<db::Engine> inner) : inner_(std::move(inner)) {}
  void open(const db::ConnectionParams& p) override { inner_->open(p); }
  void close() override { inner_->close(); }
  bool isOpen() const override { return inner_->isOpen(); }
  const db::SqlDialect& dialect() const override { return inner_->dialect(); }
  db::ResultPtr run(const std::string& sql, const db::Values& params) override {
    if (recording) runs.push_back({sql, params});
    return inner_->run(sql, params);
  }
  void runScript(const std::string& sql) override { inner_->runScript(sql); }
  int64_t lastInsertId() const override { return inner_->lastInsertId(); }
  void begin() override { inner_->begin(); }
  void commit() override { inner_->commit(); }
  void rollback() override { inner_->rollback(); }
  void savepoint(const std::string& n) override { inner_->savepoint(n); }
  void releaseSavepoint(const std::string& n) override { inner_->releaseSavepoint(n); }
  void rollbackToSavepoint(const std::string& n) override { inner_->rollbackToSavepoint(n); }
  std::vector<std::string> tableNames() override { return inner_->tableNames(); }
  std::vector<std::string> columnNames(const std::string& t) override { return inner_->columnNames(t); }
  std::vector<db::SchemaColumnType> schemaColumns() override { return inner_->schemaColumns(); }

  db::Engine& inner() { return *inner_; }
  bool recording = false;
  std::vector<Run> runs;

 private:
  std::unique_ptr<db::Engine> inner_;
};

// A value as a literal of an EXECUTE's argument list.
std::string literal(const db::Value& v) {
  if (v.isNull()) return "NULL";
  if (v.isInteger()) return std::to_string(v.integer());
  if (v.isReal()) return std::to_string(v.real());
  std::string r = "'";
  for (char c : v.toText()) r += c == '\'' ? std::string("''") : std::string(1, c);
  return r + "'";
}

// The scans of whole tables in a PostgreSQL plan's lines: a sequential scan, or an index scan
// whose condition does not hold the index's first column (every entry read, or all of them
// tested). leading gives an index's first column.
std::vector<std::string> wholeScans(const std::vector<std::string>& plan,
                                    const std::function<std::string(const std::string&)>& leading) {
  std::vector<std::string> out;
  auto indent = [](const std::string& l) { return l.find_first_not_of(' '); };
  for (size_t i = 0; i < plan.size(); ++i) {
    const std::string& line = plan[i];
    if (line.find("Seq Scan") != std::string::npos) {
      out.push_back(line);
      continue;
    }
    // "Index Scan using i on t", or "Bitmap Index Scan on i" under its table's "Bitmap Heap Scan on t".
    const bool bitmap = line.find("Bitmap Index Scan on ") != std::string::npos;
    const size_t using_ = line.find(" using ");
    if (line.find("Index") == std::string::npos || (using_ == std::string::npos && !bitmap)) continue;
    const size_t from = bitmap ? line.find("Bitmap Index Scan on ") + 21 : using_ + 7;
    const size_t on = line.find(bitmap ? " " : " on ", from);
    std::string index = line.substr(from, on == std::string::npos ? std::string::npos : on - from);
    if (!index.empty() && index.front() == '"') index = index.substr(1, index.size() - 2);
    const std::string column = leading(index);
    const std::regex first("(^|[^A-Za-z0-9_])\"?" + column + "\"? (=|>|<|IS)");
    bool condition = false;
    for (size_t k = i + 1; k < plan.size() && indent(plan[k]) > indent(line) &&
                           plan[k].compare(indent(plan[k]), 2, "->") != 0;
         ++k)
      condition |= plan[k].find("Index Cond:") != std::string::npos && std::regex_search(plan[k], first);
    if (condition) continue;
    std::string heap;
    for (size_t k = i; bitmap && k-- > 0;)
      if (plan[k].find("Bitmap Heap Scan on ") != std::string::npos) {
        heap = plan[k] + " by ";
        break;
      }
    out.push_back(heap + line);
  }
  return out;
}

bool isSelect(const std::string& sql) { return sql.rfind("SELECT", 0) == 0 || sql.rfind("WITH", 0) == 0; }

// The look-ups, as their call sites send them.
struct Lookup {
  const char* name;
  std::string tsql;
  db::Values params;
  const char* table;  // the table whose row the number finds
};

const char* const kContactsManagerSelect =
    "SELECT addresses.AddressId, addresses.fkContactId, calc_FullName, contacts.ContactNumber, "
    "ContactTypes.ContactTypeName, ContactStatus.StatusDescription, ContactGDPRStatus.ContactGDPRStatusName, "
    "GiftAidDonorTypes.GiftAidDonorTypeName, HearSources.HearSourceName"
    " FROM (((((addresses LEFT JOIN contacts on addresses.fkContactId=contacts.ContactId) LEFT JOIN ContactTypes "
    "on contacts.fkContactTypeId=ContactTypes.ContactTypeId) LEFT JOIN ContactStatus on "
    "contacts.fkContactStatusId=ContactStatus.ContactStatusId) LEFT JOIN ContactGDPRStatus on "
    "contacts.fkContactGDPRStatusId=ContactGDPRStatus.ContactGDPRStatusId) LEFT JOIN GiftAidDonorTypes on "
    "contacts.fkGiftAidDonorTypeId=GiftAidDonorTypes.GiftAidDonorTypeId) LEFT JOIN HearSources on "
    "contacts.fkHearSourceId=HearSources.HearSourceId where addresses.fkContactId=7";

std::vector<Lookup> lookups() {
  return {
      {"stock manager's Number page", "EXEC sp_stockman_selectItemsList @itemNumber='1002'", {}, "items"},
      {"stock manager's search by a number", "EXEC sp_stockman_selectItemsList @locationIds='1',  @itemStatusIds='1',  @itemNumber='1002'", {}, "items"},
      {"item number at the till and on a label", "EXEC sp_items_selectItemIdForNumber @itemNumber=1002", {}, "items"},
      {"contact number", "select ContactId from contacts where ContactNumber=? order by ContactId", {db::Value(501)}, "contacts"},
      {"contacts manager's contact number", kContactsManagerSelect, {}, "addresses"},
      {"Quick Find's contact number",
       "SELECT TOP 200 addresses.AddressId, addresses.fkContactId, addresses.calc_NameAndAddress, "
       "contacts.ContactNumber, contacts.FlagUpContact, ContactTypes.ContactTypeName FROM addresses "
       "LEFT JOIN contacts ON contacts.ContactId = addresses.fkContactId "
       "LEFT JOIN ContactTypes ON ContactTypes.ContactTypeId = contacts.fkContactTypeId "
       "WHERE addresses.system = 0 AND contacts.ContactNumber = ?",
       {db::Value(501)}, "contacts"},
      {"drop ident", "select DropId from drops where DropId=3", {}, "drops"},
      {"scanned contact", "select ContactId from contacts where ContactId=7", {}, "contacts"},
      {"scanned item", "select ItemId from items where ItemId=101", {}, "items"},
      {"invoice number", "EXEC sp_invoices_selectInvoiceIdForNumber @invoiceNumber=5", {}, "invoices"},
      {"scanned invoice", "select InvoiceId from invoices where InvoiceId=5", {}, "invoices"},
      {"invoices browser's Number page", "EXEC sp_invoices_selectInvoicesData @invoiceNumber='5'", {}, "invoices"},
      {"transaction number", "select TransId from transactions where TransNumber=?", {db::Value(5)}, "transactions"},
      {"scanned transaction", "select TransId from transactions where TransId=5", {}, "transactions"},
      {"batch number", "SELECT BatchId FROM batches WHERE BatchNumber=5", {}, "batches"},
      {"claim batch", "select * from GiftAidBatches where GiftAidBatchId=2", {}, "GiftAidBatches"},
      {"the till's Number page", "EXEC sp_checkout_transactionsList @transactionNumber='5'", {}, "transactions"},
      {"the till's day, listed again after every sale",
       "EXEC sp_checkout_transactionsList @startDate='2024-05-01',  @locationId=1", {}, "transactions"},
      {"the till's Advanced page",
       "EXEC sp_checkout_transactionsList @startDate='2024-05-01',  @endDate='2024-05-31',  @locationIdsList='1,2',  "
       "@paymentMethodIdsList='1',  @contactTypeIdsList='1,2'",
       {}, "transactions"},
      {"an address's claimed items, counted before it is deleted",
       "select count(*) from GiftAidBatchedItems where fkDonorAddressId=?", {db::Value(7)}, "GiftAidBatchedItems"},
      {"claim batch's items", "select * from GiftAidBatchedItems where fkBatchId=2 order by ItemNumber", {}, "GiftAidBatchedItems"},
  };
}

class LookupPlansTest : public ::testing::Test {
 protected:
  void SetUp() override { open(db.path(), db::ProcedureCatalogue::mainCatalogue()); }

  void open(const std::string& path, std::shared_ptr<const db::ProcedureCatalogue> catalogue) {
    auto engine = std::make_unique<RecordingEngine>(testsupport::makeTestEngine());
    recorder_ = engine.get();
    engine->open(testsupport::testConnection(path));
    session_ = std::make_unique<db::Session>(std::move(engine), std::move(catalogue));
    postgres_ = testsupport::testEngine() == TestEngine::Postgres;
    if (postgres_) {
      recorder_->inner().run("SET enable_seqscan = off", {});
      recorder_->inner().run("SET plan_cache_mode = force_generic_plan", {});
    }
  }

  // PostgreSQL: the plan's lines of the prepared statement of that run, with its values.
  std::vector<std::string> preparedPlan(const RecordingEngine::Run& run) {
    auto named = recorder_->inner().run("SELECT name FROM pg_prepared_statements WHERE statement = $1 ORDER BY prepare_time DESC",
                                        {db::Value(run.sql)});
    if (named->rowCount() == 0) return {"<not prepared>"};
    std::string args;
    for (const db::Value& v : run.params) args += (args.empty() ? "" : ", ") + literal(v);
    const std::string name = named->valueOf(named->cell(0, 0)).toText();
    db::ResultPtr r = recorder_->inner().run("EXPLAIN EXECUTE " + name + (args.empty() ? std::string() : "(" + args + ")"), {});
    std::vector<std::string> lines;
    for (int i = 0; i < r->rowCount(); ++i) lines.push_back(r->valueOf(r->cell(i, 0)).toText());
    return lines;
  }

  // SQLite: the plan's lines of one engine statement; PostgreSQL: its scans of the whole table
  // (the joined tables of a few rows may be read whole where the planner finds that cheaper).
  std::vector<std::string> plan(const RecordingEngine::Run& run, const std::string& table) {
    std::vector<std::string> lines;
    db::ResultPtr r;
    if (!postgres_) {
      r = recorder_->inner().run("EXPLAIN QUERY PLAN " + run.sql, run.params);
      for (int i = 0; i < r->rowCount(); ++i) lines.push_back(r->valueOf(r->cell(i, r->columnCount() - 1)).toText());
      return lines;
    }
    lines = preparedPlan(run);
    std::vector<std::string> scans = wholeScans(lines, [this](const std::string& index) {
      auto c = recorder_->inner().run(
          "SELECT a.attname FROM pg_index i JOIN pg_class c ON c.oid = i.indexrelid JOIN pg_attribute a "
          "ON a.attrelid = i.indrelid AND a.attnum = i.indkey[0] WHERE c.relname = $1",
          {db::Value(index)});
      return c->rowCount() ? c->valueOf(c->cell(0, 0)).toText() : std::string("?");
    });
    std::vector<std::string> onTable;
    for (const std::string& scan : scans)
      if (scan.find(" on " + table + " ") != std::string::npos || scan.find(" on \"" + table + "\" ") != std::string::npos ||
          (scan.size() >= table.size() + 4 && scan.compare(scan.size() - table.size() - 4, std::string::npos, " on " + table) == 0))
        onTable.push_back(scan);
    return onTable;
  }

  // Runs each look-up and fails on a scan of its table in the plan of a statement it runs: SQLite's
  // "SCAN t", also through an index (a virtual table's or a constant row's aside); on PostgreSQL
  // a sequential scan, which with sequential scans disabled remains only where no index serves,
  // or an index read whole.
  void expectEachReadThroughAnIndex(const std::vector<Lookup>& all) {
    const std::regex sqliteScan("^SCAN (?!CONSTANT ROW)\\S+( USING (COVERING )?INDEX \\S+)?$");
    for (const Lookup& l : all) {
      SCOPED_TRACE(l.name);
      recorder_->runs.clear();
      recorder_->recording = true;
      ASSERT_NO_THROW(session_->run(l.tsql, l.params));
      recorder_->recording = false;
      int read = 0;
      for (const RecordingEngine::Run& run : recorder_->runs) {
        if (!isSelect(run.sql) || run.sql.find(" FROM ") == std::string::npos) continue;
        ++read;
        std::string whole;
        const std::vector<std::string> lines = plan(run, l.table);
        for (const std::string& line : lines) whole += line + "\n";
        SCOPED_TRACE(run.sql + "\n" + whole);
        if (postgres_) {
          EXPECT_EQ(whole, "");
        } else {
          // A subquery's own rows, made on the way (a co-routine or a materialised view), are
          // read whole: they are no table.
          std::set<std::string> made;
          for (const std::string& line : lines)
            for (const char* kind : {"CO-ROUTINE ", "MATERIALIZE "})
              if (line.rfind(kind, 0) == 0) made.insert(line.substr(std::strlen(kind)));
          for (const std::string& line : lines) {
            if (line.rfind("SCAN ", 0) == 0 && made.count(line.substr(5))) continue;
            EXPECT_FALSE(std::regex_search(line, sqliteScan)) << line;
          }
        }
      }
      EXPECT_GT(read, 0);
    }
  }

  testsupport::TestDatabase db;
  RecordingEngine* recorder_ = nullptr;
  std::unique_ptr<db::Session> session_;
  bool postgres_ = false;
};

TEST_F(LookupPlansTest, EveryLookupReadsItsRowThroughAnIndex) { expectEachReadThroughAnIndex(lookups()); }

// A search's LIKE pattern, bound or made of bound values, is turned into the engine's pattern
// once per run, also by a plan made for any value (as PostgreSQL may use from a prepared
// statement's sixth run on), not once for every row the search reads; a pattern that holds a
// column still is, and both give the rows of the pattern.
TEST_F(LookupPlansTest, ALikePatternOfBoundValuesIsMadeOncePerRun) {
  if (!postgres_) GTEST_SKIP() << "SQLite compiles a statement's pattern once for every run";
  struct Case {
    const char* tsql;
    db::Values params;
    int rows;
    bool perRow;
  };
  const Case cases[] = {
      {"select AddressId from addresses where surname like ?", {db::Value("%")}, 1, false},
      {"select AddressId from addresses where surname like '%' + ? + '%' escape '!'", {db::Value("")}, 1, false},
      {"select AddressId from addresses where surname not like ?", {db::Value("x%")}, 1, false},
      {"select AddressId from addresses where surname like 'x%'", {}, 0, false},
      {"select a.AddressId from addresses a where a.surname like a.surname + '%'", {}, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tsql);
    recorder_->runs.clear();
    recorder_->recording = true;
    db::ResultPtr r;
    ASSERT_NO_THROW(r = session_->run(c.tsql, c.params));
    recorder_->recording = false;
    ASSERT_EQ(recorder_->runs.size(), 1u);
    EXPECT_EQ(r->rowCount(), c.rows);
    // The filter of the rows read calls the pattern's function only where it differs by row.
    std::string filters;
    for (const std::string& line : preparedPlan(recorder_->runs[0]))
      if (line.find("Filter:") != std::string::npos) filters += line + "\n";
    SCOPED_TRACE(filters);
    ASSERT_FALSE(filters.empty());
    EXPECT_EQ(filters.find("tsql_like_regex") != std::string::npos, c.perRow);
  }
}

// The post code look-up of the address forms, on the postcode database.
TEST_F(LookupPlansTest, APostCodeFindsItsAddressesThroughTheirIndex) {
  testsupport::TestPafDatabase paf;
  open(paf.path(), db::ProcedureCatalogue::pafCatalogue());
  expectEachReadThroughAnIndex({{"post code", "EXEC sp_paf_selectByPostcode @postCode='qx1 1aa'", {}, "paf_addresses"}});
}

}  // namespace
