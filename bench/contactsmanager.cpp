// The contacts manager over 100,000 contacts and 120,000 addresses in a database made by the
// creation code: every address listed (List by Letter "*", every GDPR status checked, the
// question above 3000 rows answered Yes) and a basic contains-match search that finds few rows.
// Each is printed beside the same statement read raw through the sqlite3 C API (the translated
// text on the engine's own handle, every column of every row read in its type, texts copied):
// the data module's read (RunSelectQuery with the bound values, every field read as the list
// reads it) and the whole load (the rows, the fill in one update, the columns sized once). Each
// time is the best of the runs' processor time; the ratios are the medians of the runs' own.
// Aims: the data module's read at most 1.5 times the raw read, the whole load at most 10 times.
#include <QLineEdit>
#include <QTabWidget>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "contacts/contactsmanager.h"
#include "bench/support/benchsupport.h"
#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "database/databasecreation.h"
#include "database/session.h"
#include "database/sqliteengine.h"
#include "platform/messagebox.h"
#include "ui/recordlist.h"

namespace {

constexpr int kContacts = 100000;
constexpr int kRuns = 5;

// The translated statement on the engine's handle: prepare, bind, step, read every column.
size_t rawRead(TDataModule_SQLServer& module, const std::string& tsql, const std::vector<std::string>& values) {
  db::Session& session = *module.session();
  const db::TranslatedStatement st = session.translator().translate(tsql);
  sqlite3* handle = static_cast<db::SqliteEngine&>(session.engine()).handle();
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(handle, st.sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "the raw statement did not prepare: %s\n", sqlite3_errmsg(handle));
    std::exit(1);
  }
  for (size_t i = 0; i < st.params.size(); ++i) {
    const std::string& text = values.at(static_cast<size_t>(st.params[i].position));
    sqlite3_bind_text(s, static_cast<int>(i + 1), text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }
  size_t sink = 0, rows = 0;
  const int columns = sqlite3_column_count(s);
  while (sqlite3_step(s) == SQLITE_ROW) {
    ++rows;
    for (int c = 0; c < columns; ++c) {
      switch (sqlite3_column_type(s, c)) {
        case SQLITE_INTEGER:
          sink += static_cast<size_t>(sqlite3_column_int64(s, c));
          break;
        case SQLITE_FLOAT:
          sink += static_cast<size_t>(sqlite3_column_double(s, c));
          break;
        case SQLITE_TEXT: {
          const std::string text(reinterpret_cast<const char*>(sqlite3_column_text(s, c)),
                                 static_cast<size_t>(sqlite3_column_bytes(s, c)));
          sink += text.size();
          break;
        }
        default:
          break;
      }
    }
  }
  sqlite3_finalize(s);
  if (sink == 0) std::exit(1);
  return rows;
}

// The data module's read, each field as the list reads it.
size_t moduleRead(TDataModule_SQLServer& module, const std::string& tsql, const std::vector<std::string>& values) {
  db::Values bound(values.begin(), values.end());
  DataSet ds;
  if (!module.RunSelectQuery(ds, tsql, bound, 0)) std::exit(1);
  size_t sink = 0;
  const int columns = ds.fieldCount();
  for (; !ds.eof(); ds.next())
    for (int c = 0; c < columns; ++c) {
      const Field f = ds.field(c);
      switch (f.kind()) {
        case db::ColumnKind::Integer:
        case db::ColumnKind::Bit:
          sink += static_cast<size_t>(f.asLargeInt());
          break;
        case db::ColumnKind::Money:
          sink += static_cast<size_t>(f.asCurrency().raw());
          break;
        case db::ColumnKind::DateTime:
          sink += static_cast<size_t>(f.asDateTime().value());
          break;
        default:
          sink += f.asString().size();
          break;
      }
    }
  if (sink == 0) std::exit(1);
  return static_cast<size_t>(ds.recordCount());
}

using bench::median;

// One search: the three times, best of the runs, with the ratios to the raw read.
void measure(const char* name, TDataModule_SQLServer& module, TFrame_ContactsManager& frame,
             void (*search)(TFrame_ContactsManager&)) {
  search(frame);  // the statement, and a first load
  const std::string tsql = frame.getQuery().getText();
  const std::vector<std::string> values = frame.getQuery().getLikeValues();
  const size_t rows = frame.getRows().size();
  double raw = 1e300, read = 1e300, whole = 1e300;
  std::vector<double> readRatios, wholeRatios;
  for (int run = 0; run < kRuns; ++run) {
    size_t rawRows = 0, readRows = 0;
    const double r = processorMilliseconds([&] { rawRows = rawRead(module, tsql, values); });
    const double m = processorMilliseconds([&] { readRows = moduleRead(module, tsql, values); });
    const double w = processorMilliseconds([&] { search(frame); });
    if (rawRows != rows || readRows != rows || frame.RzListView_Contacts->rowCount() != static_cast<int>(rows)) {
      std::fprintf(stderr, "%s: %zu raw rows, %zu read, %d listed, not %zu\n", name, rawRows, readRows,
                   frame.RzListView_Contacts->rowCount(), rows);
      std::exit(1);
    }
    raw = std::min(raw, r);
    read = std::min(read, m);
    whole = std::min(whole, w);
    readRatios.push_back(m / r);
    wholeRatios.push_back(w / r);
  }
  std::printf("%s: %zu addresses, a contact count of %d (processor time, best of %d runs)\n", name, rows,
              frame.getContactCount(), kRuns);
  std::printf("  the raw read (sqlite3 C API):   %9.1f ms\n", raw);
  std::printf("  the data module's read:         %9.1f ms   ratio %.2f (aim: at most 1.5)\n", read,
              median(readRatios));
  std::printf("  the whole load into the list:   %9.1f ms   ratio %.2f (aim: at most 10)\n", whole,
              median(wholeRatios));
}

}  // namespace

int main(int argc, char** argv) {
  bench::Application app(argc, argv);
  const auto database = bench::Database::sqlite("contacts.db", false);
  TDataModule_SQLServer& module = database->module();
  // Contacts with numbers, phones and e-mails; one address each and a second for every fifth,
  // names of a usual length, a company for every seventh, two-line addresses.
  const std::string n = std::to_string(kContacts);
  module.session()->engine().runScript(
      "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " + n +
      ") INSERT INTO contacts (ContactId, ContactNumber, phone, email, FlagUpContact, MailingList, IsMember, "
      "calc_CreditBalance, calc_TotalOutstanding, ContactAddedDate, ContactEditedDate, LastInteractionDate, "
      "LastInteractionType) SELECT x + 1, x, '01632 ' || (900000 + x), 'contact' || x || '@example.com', "
      "x % 97 = 0, x % 2, x % 10 = 0, (x % 50) - 10, (x % 30) * 1.5, '2024-05-01 10:00:00', "
      "'2024-06-01 10:00:00', '2024-07-01 00:00:00', 1 + x % 7 FROM n;"
      "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " + n +
      ") INSERT INTO addresses (AddressId, fkContactId, SortOrder, title, FirstName, surname, CompanyName, address, "
      "PostCode, calc_FullName, calc_NameAndAddress) SELECT x + 1, x + 1, 1, 'Mr', 'First' || (x % 500), "
      "'Surname' || (x % 5000), CASE WHEN x % 7 = 0 THEN 'Company ' || x ELSE '' END, x || ' High Street' || "
      "char(13) || char(10) || 'Kestlebury', 'QX' || (x % 9) || ' ' || (x % 10) || 'AB', "
      "'Mr First' || (x % 500) || ' Surname' || (x % 5000), 'Mr First' || (x % 500) || ' Surname' || (x % 5000) || "
      "', ' || x || ' High Street, Kestlebury, QX' || (x % 9) || ' ' || (x % 10) || 'AB' FROM n;"
      "INSERT INTO addresses (AddressId, fkContactId, SortOrder, title, FirstName, surname, address, PostCode, "
      "calc_FullName, calc_NameAndAddress) SELECT 200000 + AddressId, fkContactId, 2, title, FirstName, surname, "
      "'Flat 2' || char(13) || char(10) || address, PostCode, calc_FullName, calc_NameAndAddress FROM addresses "
      "WHERE AddressId > 1 AND (AddressId - 1) % 5 = 0;"
      "PRAGMA wal_checkpoint(TRUNCATE)");
  DataModule_SQLServer = &module;
  if (!loadServerOptions()) {
    std::fprintf(stderr, "the options did not load: %s\n", getServerOptionsError().c_str());
    return 1;
  }
  setMessageBoxPresenter([](const MessageBoxRequest&) { return MsgYes; });

  // Shown: a load includes laying out and drawing the list.
  TFrame_ContactsManager frame;
  frame.resize(1280, 800);
  frame.show();
  frame.initialise();

  measure("List by Letter \"*\"", module, frame, [](TFrame_ContactsManager& f) {
    f.RzPageControl_AdvancedMode->setCurrentWidget(f.TabSheet_ListByLetter);
    f.listByLetter("");
  });
  measure("Basic search of names and addresses for \"surname1234,\"", module, frame, [](TFrame_ContactsManager& f) {
    f.Edit_Basic_SearchText->setText("surname1234,");
    f.runBasicSearch();
  });
  DataModule_SQLServer = nullptr;
  return 0;
}
