#pragma once
// Administrator accounts (table `users`): the log-in of the administration panel and the change
// of an account's password. Passwords are kept as salted PBKDF2-HMAC-SHA256 hashes in the text
// form "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>". The client never reads a stored hash
// back: it fetches the account's salt and iterations, hashes the typed password and lets the
// database compare. Passwords travel only as bound values, so they never reach the SQL trace.
#include <string>

#include "database/passwordhash.h"

// Whether the text is the password of an administrator account: each administrator in turn,
// the text hashed with the account's settings and compared inside the database, the first match
// ending the search. No statement reaches a trace; with no database open none runs and nothing
// matches. An account whose stored text is not a hash yet matches nothing.
bool isAdministratorPassword(const std::string& password);

class AdminUser {
 public:
  AdminUser() = default;

  // Checks the user name and password against `users`. Refusals set the error fields (1 the
  // user does not exist, 2 wrong password, 3 not an administrator) and return false; a
  // database failure throws DatabaseError. With keepLoggedIn the account becomes the
  // logged-in administrator. A row that still holds its password as plain text is given the
  // salted hash of the typed password when the two are exactly equal, then checked as any other.
  bool login(const std::string& userName, const std::string& password, bool requireAdmin, bool keepLoggedIn);
  void logout();
  // Stores a new salted hash for the account; true when a row changed. An empty password is
  // refused (false, nothing written).
  bool changePassword(const std::string& userName, const std::string& newPassword);

  bool isLoggedIn() const { return loggedIn; }
  std::string getUserName() const { return userName; }
  std::string getLastError() const { return errorText; }
  int getErrorCode() const { return errorCode; }
  bool getIsAdmin() const { return isAdmin; }

 private:
  bool refuse(int code, const std::string& text);

  int errorCode = 0;
  std::string errorText;
  bool loggedIn = false;
  std::string userName;
  bool isAdmin = true;
};
