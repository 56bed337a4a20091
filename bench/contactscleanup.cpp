// The contacts clean-up (cleanUpContacts) over 100,000 contacts and 100,000 addresses, with
// 100,000 credit transactions, on a SQLite file and on PostgreSQL, against the same reads and
// writes issued straight to the engine (the sqlite3 C API or libpq, prepared statements, one
// transaction) with the same trimming and composing. Prints each one's time, the time per row
// (contacts and addresses) and their ratio; the aim is at most 2. The two alternate in rounds on
// the same database, so that other load on the machine weighs on both alike; the best round of
// each counts. PostgreSQL is the cluster the tests name (QUENLOW_TEST_PGHOST, QUENLOW_TEST_PGPORT,
// QUENLOW_TEST_PGLOGIN, QUENLOW_TEST_PGPASSWORD); without it only SQLite is measured, and the
// program says so.

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "contacts/contactbalances.h"
#include "contacts/contactsdata.h"
#include "bench/support/benchsupport.h"
#include "core/datamodule_sqlserver.h"
#include "database/engine.h"
#include "database/session.h"
#include "database/sqliteengine.h"
#include "values/currency.h"
#include "values/currencytext.h"

namespace {

constexpr int kContacts = 100000;
constexpr int kRounds = 3;

// ---- The rows, padded as a careless typist leaves them ----

// Contact and address x + 1 belong together (row 1 of each is the placeholder); contact x + 1 has
// one credit transaction in three of four cases.
std::string sqliteRows() {
  return bench::numbers(kContacts) +
         "INSERT INTO contacts (ContactId, ContactNumber, phone, mobile, email) "
         "SELECT x + 1, x, ' 01632 ' || x || ' ', '07700 ' || x || char(9), ' c' || x || '@example.com' FROM n;" +
         bench::numbers(kContacts) +
         "INSERT INTO addresses (AddressId, fkContactId, SortOrder, title, FirstName, surname, CompanyName, address, "
         "PostCode) SELECT x + 1, x + 1, 1, ' Mr ', 'Ann' || char(9), ' Lee' || x, '', x || ' Mill Lane' || char(13) || "
         "char(10) || 'Kestlebury ', 'QX1 1AA ' FROM n;" +
         bench::numbers(kContacts) +
         "INSERT INTO CreditTransactions (fkContactId, TransactionDate, InAmount, OutAmount) "
         "SELECT x + 1, '2024-05-01', 20, 7.5 FROM n WHERE x % 4 <> 0;"
         "PRAGMA wal_checkpoint(TRUNCATE)";
}

std::string postgresRows() {
  const std::string n = std::to_string(kContacts);
  return "INSERT INTO \"contacts\" (\"ContactId\", \"ContactNumber\", \"phone\", \"mobile\", \"email\") "
         "SELECT x + 1, x, ' 01632 ' || x || ' ', '07700 ' || x || chr(9), ' c' || x || '@example.com' "
         "FROM generate_series(1, " + n + ") x;"
         "INSERT INTO \"addresses\" (\"AddressId\", \"fkContactId\", \"SortOrder\", \"title\", \"FirstName\", "
         "\"surname\", \"CompanyName\", \"address\", \"PostCode\") SELECT x + 1, x + 1, 1, ' Mr ', 'Ann' || chr(9), "
         "' Lee' || x, '', x || ' Mill Lane' || chr(13) || chr(10) || 'Kestlebury ', 'QX1 1AA ' "
         "FROM generate_series(1, " + n + ") x;"
         "INSERT INTO \"CreditTransactions\" (\"fkContactId\", \"TransactionDate\", \"InAmount\", \"OutAmount\") "
         "SELECT x + 1, '2024-05-01', 20, 7.5 FROM generate_series(1, " + n + ") x WHERE x % 4 <> 0;"
         "ANALYZE";
}

// ---- The same reads and writes straight to the engine ----

// One engine's prepared statements: a select read into rows of texts, and a statement run.
class Direct {
 public:
  virtual ~Direct() = default;
  virtual void begin() = 0;
  virtual void commit() = 0;
  // Prepares statement i (0 .. 5 below) once.
  virtual void prepare(int i, const std::string& sql) = 0;
  virtual std::vector<std::vector<std::string>> select(int i, const std::vector<std::string>& params) = 0;
  virtual void exec(int i, const std::vector<std::string>& params) = 0;
};

enum { kReadContacts, kWriteContact, kReadCredit, kWriteBalance, kReadAddresses, kWriteAddress };

void runDirectCleanUp(Direct& d) {
  d.begin();
  const auto contacts = d.select(kReadContacts, {});
  for (const auto& c : contacts) {
    d.exec(kWriteContact, {trimBlanks(c[1]), trimBlanks(c[2]), trimBlanks(c[3]), c[0]});
    Currency in, out;
    for (const auto& r : d.select(kReadCredit, {c[0]})) {
      in += parseCurrency(r[0]);
      out += parseCurrency(r[1]);
    }
    d.exec(kWriteBalance, {formatCurrencyPlain(in - out), c[0]});
  }
  const auto addresses = d.select(kReadAddresses, {});
  for (const auto& a : addresses) {
    const std::string title = trimBlanks(a[1]), first = trimBlanks(a[2]), surname = trimBlanks(a[3]);
    const std::string company = trimBlanks(a[4]), address = trimBlanks(a[5]), postCode = trimBlanks(a[6]);
    const std::string fullName = composeFullName(title, first, surname);
    d.exec(kWriteAddress, {title, first, surname, company, address, fullName,
                           composeNameAndAddress(fullName, company, address, postCode), a[0]});
  }
  d.commit();
}

class DirectSqlite : public Direct {
 public:
  explicit DirectSqlite(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
      throw std::runtime_error("sqlite3_open_v2 failed");
    sqlite3_busy_timeout(db_, 60000);
    // The schema's collations and functions, as any connection to such a file needs them.
    db::registerTsqlFunctions(db_);
    prepare(kReadContacts, "SELECT ContactId, phone, mobile, email FROM contacts WHERE system = 0 ORDER BY ContactId");
    prepare(kWriteContact, "UPDATE contacts SET phone = ?, mobile = ?, email = ? WHERE ContactId = ?");
    prepare(kReadCredit, "SELECT InAmount, OutAmount FROM CreditTransactions WHERE fkContactId = ?");
    prepare(kWriteBalance, "UPDATE contacts SET calc_CreditBalance = ? WHERE ContactId = ?");
    prepare(kReadAddresses,
            "SELECT AddressId, title, FirstName, surname, CompanyName, address, PostCode FROM addresses "
            "WHERE system = 0 ORDER BY AddressId");
    prepare(kWriteAddress,
            "UPDATE addresses SET title = ?, FirstName = ?, surname = ?, CompanyName = ?, address = ?, "
            "calc_FullName = ?, calc_NameAndAddress = ? WHERE AddressId = ?");
  }
  ~DirectSqlite() override {
    for (sqlite3_stmt* s : statements_) sqlite3_finalize(s);
    sqlite3_close(db_);
  }
  void begin() override { run("BEGIN IMMEDIATE"); }
  void commit() override { run("COMMIT"); }
  void prepare(int i, const std::string& sql) override {
    statements_.resize(std::max<size_t>(statements_.size(), static_cast<size_t>(i) + 1), nullptr);
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statements_[static_cast<size_t>(i)], nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(db_));
  }
  std::vector<std::vector<std::string>> select(int i, const std::vector<std::string>& params) override {
    sqlite3_stmt* s = bind(i, params);
    std::vector<std::vector<std::string>> rows;
    const int columns = sqlite3_column_count(s);
    while (sqlite3_step(s) == SQLITE_ROW) {
      auto& row = rows.emplace_back();
      for (int c = 0; c < columns; ++c) {
        const unsigned char* t = sqlite3_column_text(s, c);
        row.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
      }
    }
    return rows;
  }
  void exec(int i, const std::vector<std::string>& params) override {
    if (sqlite3_step(bind(i, params)) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
  }

 private:
  sqlite3_stmt* bind(int i, const std::vector<std::string>& params) {
    sqlite3_stmt* s = statements_[static_cast<size_t>(i)];
    sqlite3_reset(s);
    for (size_t p = 0; p < params.size(); ++p)
      sqlite3_bind_text(s, static_cast<int>(p + 1), params[p].data(), static_cast<int>(params[p].size()),
                        SQLITE_TRANSIENT);
    return s;
  }
  void run(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db_));
  }
  sqlite3* db_ = nullptr;
  std::vector<sqlite3_stmt*> statements_;
};

class DirectPostgres : public Direct {
 public:
  explicit DirectPostgres(const db::DatabaseTarget& t) {
    const std::string port = std::to_string(t.port);
    const char* keys[] = {"host", "port", "user", "password", "dbname", nullptr};
    const char* values[] = {t.host.c_str(), port.c_str(), t.login.c_str(), t.password.c_str(), t.name.c_str(), nullptr};
    conn_ = PQconnectdbParams(keys, values, 0);
    if (PQstatus(conn_) != CONNECTION_OK) throw std::runtime_error(PQerrorMessage(conn_));
    prepare(kReadContacts,
            "SELECT \"ContactId\", \"phone\", \"mobile\", \"email\" FROM \"contacts\" WHERE \"system\" = 0 "
            "ORDER BY \"ContactId\"");
    prepare(kWriteContact,
            "UPDATE \"contacts\" SET \"phone\" = $1, \"mobile\" = $2, \"email\" = $3 WHERE \"ContactId\" = $4");
    prepare(kReadCredit, "SELECT \"InAmount\", \"OutAmount\" FROM \"CreditTransactions\" WHERE \"fkContactId\" = $1");
    prepare(kWriteBalance, "UPDATE \"contacts\" SET \"calc_CreditBalance\" = $1 WHERE \"ContactId\" = $2");
    prepare(kReadAddresses,
            "SELECT \"AddressId\", \"title\", \"FirstName\", \"surname\", \"CompanyName\", \"address\", \"PostCode\" "
            "FROM \"addresses\" WHERE \"system\" = 0 ORDER BY \"AddressId\"");
    prepare(kWriteAddress,
            "UPDATE \"addresses\" SET \"title\" = $1, \"FirstName\" = $2, \"surname\" = $3, \"CompanyName\" = $4, "
            "\"address\" = $5, \"calc_FullName\" = $6, \"calc_NameAndAddress\" = $7 WHERE \"AddressId\" = $8");
  }
  ~DirectPostgres() override { PQfinish(conn_); }
  void begin() override { check(PQexec(conn_, "BEGIN")); }
  void commit() override { check(PQexec(conn_, "COMMIT")); }
  void prepare(int i, const std::string& sql) override {
    check(PQprepare(conn_, ("s" + std::to_string(i)).c_str(), sql.c_str(), 0, nullptr));
  }
  std::vector<std::vector<std::string>> select(int i, const std::vector<std::string>& params) override {
    PGresult* r = run(i, params);
    std::vector<std::vector<std::string>> rows;
    const int n = PQntuples(r), columns = PQnfields(r);
    rows.reserve(static_cast<size_t>(n));
    for (int row = 0; row < n; ++row) {
      auto& out = rows.emplace_back();
      for (int c = 0; c < columns; ++c) out.emplace_back(PQgetvalue(r, row, c));
    }
    PQclear(r);
    return rows;
  }
  void exec(int i, const std::vector<std::string>& params) override { PQclear(run(i, params)); }

 private:
  PGresult* run(int i, const std::vector<std::string>& params) {
    std::vector<const char*> values;
    for (const std::string& p : params) values.push_back(p.c_str());
    PGresult* r = PQexecPrepared(conn_, ("s" + std::to_string(i)).c_str(), static_cast<int>(values.size()),
                                 values.data(), nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(r);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
      const std::string error = PQresultErrorMessage(r);
      PQclear(r);
      throw std::runtime_error(error);
    }
    return r;
  }
  void check(PGresult* r) {
    const ExecStatusType status = PQresultStatus(r);
    const std::string error = PQresultErrorMessage(r);
    PQclear(r);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) throw std::runtime_error(error);
  }
  PGconn* conn_ = nullptr;
};

// ---- Measuring ----

double seconds(const std::function<void()>& run) { return bench::milliseconds(false, run) / 1e3; }

// Checks that a run left the rows cleaned (the first and last address), so that neither side is
// measured doing less.
void checkCleaned(TDataModule_SQLServer& module) {
  DataSet ds;
  if (!module.RunSelectQuery(ds, "select count(*) from addresses where system=0 and calc_FullName like 'Mr Ann Lee%'") ||
      ds.field(0).asInteger() != kContacts)
    throw std::runtime_error("the clean-up did not write every address");
}

void measure(const char* engine, TDataModule_SQLServer& module, Direct& direct,
             const std::function<void()>& between) {
  DataModule_SQLServer = &module;
  double ours = 1e30, straight = 1e30;
  // Each run is 400,000 statements (a write and a read of every contact's credit, a write of its
  // balance and of every address), each a round trip on PostgreSQL: minutes on a busy machine,
  // so every run says what it took as it ends.
  for (int round = 0; round < kRounds; ++round) {
    between();
    const double o = seconds([] { cleanUpContacts(); });
    ours = std::min(ours, o);
    checkCleaned(module);
    between();
    const double d = seconds([&] { runDirectCleanUp(direct); });
    straight = std::min(straight, d);
    checkCleaned(module);
    std::printf("  %s round %d of %d: cleanUpContacts %.2f s, straight to the engine %.2f s\n", engine, round + 1,
                kRounds, o, d);
    std::fflush(stdout);
  }
  DataModule_SQLServer = nullptr;
  const double rows = 2.0 * kContacts;
  std::printf("%-10s cleanUpContacts %7.2f s (%5.1f us per row), straight to the engine %7.2f s (%5.1f us per row): "
              "ratio %.2f\n",
              engine, ours, ours * 1e6 / rows, straight, straight * 1e6 / rows, ours / straight);
}

}  // namespace

int main(int argc, char** argv) {
  bench::Application app(argc, argv);
  std::printf("The contacts clean-up over %d contacts and %d addresses, best of %d rounds:\n", kContacts, kContacts,
              kRounds);
  std::fflush(stdout);
  return bench::onEachEngine(
      "bench_cleanup",
      [](bench::Database& database) {
        database.run(database.postgres() ? postgresRows() : sqliteRows());
        if (database.postgres()) {
          std::printf("  PostgreSQL: the database is made and filled; measuring\n");
          DirectPostgres direct(database.target());
          // Each run leaves a version of every row behind; both start from a vacuumed table.
          measure("PostgreSQL", database.module(), direct, [&database] { database.run("VACUUM ANALYZE"); });
        } else {
          DirectSqlite direct(database.path());
          measure("SQLite", database.module(), direct, [] {});
        }
      },
      false);
}
