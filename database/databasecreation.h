#pragma once
// Making databases: the main database (schema, reference rows, identity) with or without the
// demo organisation, and the postcode database. quenlow-db and the test fixture use these.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace db {

struct ScriptFile {
  std::string name;  // e.g. ":/database/schema/01_reference.sql"
  std::string text;
};

// The .sql files of a folder (resource or disk) in file-name order; a name filter such as
// "demo*.sql" narrows them.
std::vector<ScriptFile> scriptFiles(const std::string& folder, const std::string& nameFilter = "*.sql");

using Progress = std::function<void(const std::string& step)>;

// Where a database is made: a file (its absolute path), or a PostgreSQL database named as
// postgres://HOST[:PORT]/NAME with the login that makes it.
struct DatabaseTarget {
  std::string path;  // SQLite: the file; empty for a server database
  std::string host;
  int port = 5432;
  std::string name;
  std::string login;
  std::string password;  // handed to libpq only; empty: libpq's password file
  bool file() const { return !path.empty(); }
  // The instance word a server configuration names it by ("POSTGRES:5433").
  std::string instance() const;
};
// postgres://HOST[:PORT]/NAME, or a file name (made absolute). Throws DatabaseError for a
// malformed address.
DatabaseTarget parseDatabaseTarget(const std::string& text);
bool isServerAddress(const std::string& text);
bool databaseExists(const DatabaseTarget& target);
// Removes a server database (the tests' databases); nothing when it is missing.
void dropServerDatabase(const DatabaseTarget& target);

// Creates a new main database file: the schema, then database/seed/reference*.sql. Refuses a
// file that exists. On failure nothing is left behind. Throws DatabaseError.
void createMainDatabase(const std::string& path, const Progress& progress = {});
void createMainDatabase(const DatabaseTarget& target, const Progress& progress = {});
// Adds the demo rows (database/seed/demo*.sql in file-name order) in one transaction; a
// missing file is created first.
void loadDemoData(const std::string& path, const Progress& progress = {});
void loadDemoData(const DatabaseTarget& target, const Progress& progress = {});
class Session;
// A session on an existing main database file that may change its schema, as the tools that
// make databases have (the client's sessions may not). Throws DatabaseError.
std::unique_ptr<Session> openCreationSession(const std::string& path);
std::unique_ptr<Session> openCreationSession(const DatabaseTarget& target);

// Creates a new database whose schema is the given files (a small schema of its own), with no
// procedures. Refuses a database that exists; on failure nothing is left behind.
void createDatabase(const DatabaseTarget& target, const std::vector<ScriptFile>& schema);

// Creates a new postcode database file from database/paf/*.sql.
void createPafDatabase(const std::string& path, const Progress& progress = {});
void createPafDatabase(const DatabaseTarget& target, const Progress& progress = {});

}  // namespace db
