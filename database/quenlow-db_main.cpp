// quenlow-db: makes databases and runs statements on them as the client does.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <cstdio>
#include <iostream>
#include <string>

#include "database/databasecreation.h"
#include "database/databaseerror.h"
#include "database/dataset.h"
#include "database/passwordhash.h"
#include "database/session.h"
#include "database/postgresengine.h"
#include "database/sqliteengine.h"
#include "database/trigramsearch.h"
#include "platform/secretline.h"
#include "platform/settingsstore.h"

namespace {

// Goes to standard output with status 0 when help was asked for, and to standard error with status
// 2 when the command line was wrong.
const char* const usage =
    "Usage: quenlow-db COMMAND DATABASE [STATEMENT | USERNAME]\n"
    "\n"
    "DATABASE is a database file, or a database on a PostgreSQL server named\n"
    "postgres://HOST[:PORT]/NAME (port 5432 when none is given).\n"
    "\n"
    "Commands:\n"
    "  create DATABASE             make a new main database: its tables, the rows every database needs and\n"
    "                              its identity (the procedures are part of the program); on a server it\n"
    "                              makes the database itself (UTF-8, the text collation, the functions)\n"
    "  demo DATABASE               add the demo organisation (makes the database first when it is missing)\n"
    "  create-paf DATABASE         make a new postcode database with its made-up addresses\n"
    "  query DATABASE \"STATEMENT\"  run one T-SQL statement or procedure call, as the client sends it, and\n"
    "                              print the rows as CSV (a header line, every field in double quotes)\n"
    "  add-admin DATABASE USERNAME make an administrator account that may open the administration panel\n"
    "                              (a new database has none): asks for the password and its repetition on\n"
    "                              the terminal without showing them, or reads them as the first two lines\n"
    "                              of standard input when that is not a terminal; refuses an empty password\n"
    "                              and two that differ. Only a salted hash of the password is stored. For a\n"
    "                              user name that exists it replaces that account's password and makes it an\n"
    "                              administrator (the way back from a forgotten password). The password is\n"
    "                              never taken from the command line or the environment.\n"
    "  add-trigram-index DATABASE  give a main database made before the trigram index of the addresses and\n"
    "                              the items that index (new databases have it), so that searches by part\n"
    "                              of a name, address, post code or item description read it instead of\n"
    "                              every row; it takes a while on a large database. Clients find it at\n"
    "                              their next log-in\n"
    "  --help                      show this text\n"
    "\n"
    "A server database is reached with the database login of this user: the [Main] login (the [Postcode]\n"
    "login for create-paf and for query on a postcode database) of\n"
    "~/.config/Ardmere IT/private/Quenlow 5 credentials.ini (Login=, Password=; the defaults are QVX\n"
    "and PAF). Without a password there, libpq's password file (~/.pgpass) is\n"
    "used. A password is never taken from the command line. create needs a login that may create\n"
    "databases; it refuses a database that exists and removes what it made when it fails.\n";

// The database login of this user, from the file the client reads its logins from.
void readLogin(db::DatabaseTarget& t, bool postcode) {
  const QString path = QString::fromStdString(RegistryKey::storeRoot() + "/Ardmere IT/private/Quenlow 5 credentials.ini");
  // Sets the default login before looking for the file, so a missing file still leaves a usable
  // name; the password in t is then left as it was.
  t.login = postcode ? "PAF" : "QVX";
  if (!QFileInfo::exists(path)) return;
  QSettings s(path, QSettings::IniFormat);
  s.beginGroup(postcode ? "Postcode" : "Main");
  // A missing Login entry keeps the default set above, while a missing Password entry clears the
  // password.
  t.login = s.value("Login", QString::fromStdString(t.login)).toString().toStdString();
  t.password = s.value("Password").toString().toStdString();
}

// Doubles each quote inside the field and wraps the whole in quotes, so commas and line breaks in
// a value need no care of their own: a"b becomes "a""b".
std::string csvField(const std::string& s) {
  std::string r = "\"";
  for (char c : s) {
    if (c == '"') r += '"';
    r += c;
  }
  return r + "\"";
}

// A file target needs just its path; a server target also takes host, port, login and password. A
// failure to open leaves as an exception, so a returned engine has been opened.
std::unique_ptr<db::Engine> openTarget(const db::DatabaseTarget& target) {
  std::unique_ptr<db::Engine> engine;
  db::ConnectionParams p;
  if (target.file()) {
    engine = std::make_unique<db::SqliteEngine>();
    p.database = target.path;
  } else {
    engine = std::make_unique<db::PostgresEngine>(target.port);
    p.server = target.host;
    p.database = target.name;
    p.login = target.login;
    p.password = target.password;
  }
  engine->open(p);
  return engine;
}

bool isPostcodeDatabase(db::Engine& engine) {
  // Tells the two kinds of database apart by their tables, taking an empty column list as a
  // missing table. Both tests are needed: a database that has _info counts as a main one even if
  // it holds postcode addresses.
  return !engine.columnNames("paf_addresses").empty() && engine.columnNames("_info").empty();
}

int query(const db::DatabaseTarget& target, const std::string& sql) {
  // The postcode database answers its own procedures; the main database the rest. On a server
  // the postcode database is reached with the postcode login, as the client reaches it; the main
  // login serves when that one is refused.
  std::unique_ptr<db::Engine> engine;
  if (target.file()) {
    engine = openTarget(target);
  } else {
    // Starts as a copy of the target, so host, port and name stay the same and just the login
    // details differ.
    db::DatabaseTarget postcode = target;
    readLogin(postcode, true);
    try {
      engine = openTarget(target);
    } catch (const DatabaseError&) {
      // With identical login details a second try would fail in the same way, so the first error
      // is passed on.
      if (postcode.login == target.login && postcode.password == target.password) throw;
      engine = openTarget(postcode);
    }
    if (isPostcodeDatabase(*engine) && (postcode.login != target.login || postcode.password != target.password)) {
      try {
        // If this open throws, the assignment does not happen and the engine opened with the main
        // login stays in use. That is why the error can be dropped here.
        engine = openTarget(postcode);
      } catch (const DatabaseError&) {
      }
    }
  }
  // Asked again because the engine may have been replaced above. The answer picks the catalogue of
  // procedures, and it must be taken before the engine is moved into the session.
  const bool paf = isPostcodeDatabase(*engine);
  db::Session s(std::move(engine), paf ? db::ProcedureCatalogue::pafCatalogue() : db::ProcedureCatalogue::mainCatalogue());
  DataSet ds;
  ds.assign(s.run(sql));
  // A result without columns has no CSV to print. The count goes to standard error, which keeps
  // standard output for rows alone.
  if (ds.fieldCount() == 0) {
    std::cerr << ds.rowsAffected() << " row(s) affected\n";
    return 0;
  }
  std::string line;
  // The comma goes before every field but the first, so no line ends with one.
  for (int c = 0; c < ds.fieldCount(); ++c) line += (c ? "," : "") + csvField(ds.fieldName(c));
  std::cout << line << "\n";
  while (!ds.eof()) {
    line.clear();
    for (int c = 0; c < ds.fieldCount(); ++c) line += (c ? "," : "") + csvField(ds.field(c).asString());
    std::cout << line << "\n";
    ds.next();
  }
  return 0;
}

// The password is read, compared and checked for emptiness before the database is opened, so the
// messages that nothing was written hold for each early return. These return 1 directly, while
// database failures are thrown and reported by main.
int addAdmin(const db::DatabaseTarget& target, const std::string& userName) {
  if (userName.empty()) throw DatabaseError("The user name is empty");
  std::string password, repeated;
  if (!readSecretLine("Password: ", password) || !readSecretLine("Repeat the password: ", repeated)) {
    std::cerr << "quenlow-db: the password and its repetition are needed; nothing was written\n";
    return 1;
  }
  if (password.empty()) {
    std::cerr << "quenlow-db: the password is empty; nothing was written\n";
    return 1;
  }
  if (password != repeated) {
    std::cerr << "quenlow-db: the two passwords differ; nothing was written\n";
    return 1;
  }
  std::unique_ptr<db::Engine> engine = openTarget(target);
  // Stops before the transaction when the users table is missing, which also catches a postcode
  // database without one, and gives a clearer message than a failed UPDATE would.
  if (engine->columnNames("users").empty()) throw DatabaseError("The database has no administrator accounts table");
  db::Session s(std::move(engine), db::ProcedureCatalogue::mainCatalogue());
  // Hashed before begin(), so the transaction spans no more than the statements that write the
  // account.
  const std::string hash = adminPassword::hashPassword(password);
  s.begin();
  try {
    // Tries the update first and uses its row count to learn whether the account exists. Zero rows
    // leads to the INSERT, anything above zero means the password and the admin flag were
    // replaced. Name and hash travel as parameters, so quotes in them need no escaping.
    const auto updated = s.run("UPDATE users SET [password] = ?, admin = 1 WHERE username = ?",
                               {db::Value(hash), db::Value(userName)})->rowsAffected;
    if (updated > 0) {
      std::cerr << "The account " << userName << " existed: its password was replaced and it is an administrator\n";
    } else {
      s.run("INSERT INTO users (username, [password], admin) VALUES (?, ?, 1)", {db::Value(userName), db::Value(hash)});
      std::cerr << "Made the administrator account " << userName << "\n";
    }
    s.commit();
  } catch (...) {
    // Undoes the update or insert, then throws on so that main prints the message and returns 1.
    s.rollback();
    throw;
  }
  return 0;
}

// Can be run repeatedly: a database that already has the index is reported and counts as success
// with status 0.
int addTrigramIndex(const db::DatabaseTarget& target) {
  auto s = db::openCreationSession(target);
  // Requires both tables, so a postcode database or an empty file is refused before anything is
  // changed.
  if (s->engine().columnNames("addresses").empty() || s->engine().columnNames("_info").empty())
    throw DatabaseError("The database is not a main database");
  if (db::hasTrigramIndex(s->engine())) {
    std::cerr << "The database has the trigram index already\n";
    return 0;
  }
  // The index is built inside one transaction, so a failure part way rolls back what was made, and
  // hasTrigramIndex does not find a half-built index on the next run.
  s->begin();
  try {
    db::addTrigramIndex(s->engine());
    s->commit();
  } catch (...) {
    s->rollback();
    throw;
  }
  std::cerr << "Made the trigram index of the addresses and the items\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Must exist before arguments() is called, which reads from the application object.
  QCoreApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  if (args.size() >= 2 && (args[1] == "--help" || args[1] == "-h" || args[1] == "help")) {
    std::cout << usage;
    return 0;
  }
  // Program name, command and database make three arguments, the least any command other than help
  // needs.
  if (args.size() < 3) {
    std::cerr << usage;
    return 2;
  }
  const std::string command = args[1].toStdString();
  auto progress = [](const std::string& step) { std::cerr << step << "\n"; };
  try {
    db::DatabaseTarget target = db::parseDatabaseTarget(args[2].toStdString());
    // Runs before the command is checked, so the commands below start with a filled login.
    // create-paf takes the postcode login and everything else the main one; query looks up the
    // postcode login itself.
    if (!target.file()) readLogin(target, command == "create-paf");
    // Each branch also tests the exact number of arguments, so a surplus or missing one falls
    // through to the usage text instead of being ignored.
    if (command == "create" && args.size() == 3) {
      db::createMainDatabase(target, progress);
    } else if (command == "demo" && args.size() == 3) {
      db::loadDemoData(target, progress);
    } else if (command == "create-paf" && args.size() == 3) {
      db::createPafDatabase(target, progress);
    } else if (command == "add-admin" && args.size() == 4) {
      // Commands that work on an existing database check for the file first, so a mistyped path is
      // reported by name. create, demo and create-paf skip this check because they can make the
      // database.
      if (target.file() && !QFileInfo::exists(QString::fromStdString(target.path)))
        throw DatabaseError("No database file " + target.path);
      return addAdmin(target, args[3].toStdString());
    } else if (command == "add-trigram-index" && args.size() == 3) {
      if (target.file() && !QFileInfo::exists(QString::fromStdString(target.path)))
        throw DatabaseError("No database file " + target.path);
      return addTrigramIndex(target);
    } else if (command == "query" && args.size() == 4) {
      if (target.file() && !QFileInfo::exists(QString::fromStdString(target.path)))
        throw DatabaseError("No database file " + target.path);
      return query(target, args[3].toStdString());
    } else {
      std::cerr << usage;
      return 2;
    }
  } catch (const std::exception& e) {
    // Errors thrown by any command end up here and give status 1; status 2 is kept for a wrong
    // command line.
    std::cerr << "quenlow-db: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
