#pragma once
// The database logins of this user: the login name and password of the main and the postcode
// database, kept in a per-user file readable by its owner only (mode 0600). The passwords are
// handed to the database driver when a database opens and never written to a trace or shown.
#include <string>

enum class DatabaseLoginKind { Main, Postcode };

struct DatabaseLogin {
  std::string login;     // defaults: "QVX" (main), "PAF" (postcode)
  std::string password;  // no built-in value
};

// Makes the folder of a secrets file owner-only (mode 0700) and the file itself, created empty
// when missing, mode 0600 before anything is written into it; false when it cannot.
bool preparePrivateFile(const std::string& path);

// The file: "<settings folder>/Ardmere IT/private/Quenlow 5 credentials.ini" (folder mode 0700).
std::string credentialsFilePath();
DatabaseLogin loadDatabaseLogin(DatabaseLoginKind kind);
// Writes the file with mode 0600 (created so, never readable by others); false when it cannot.
bool saveDatabaseLogin(DatabaseLoginKind kind, const DatabaseLogin& login);
