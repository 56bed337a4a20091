#include "admin/adminlogin.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "core/datamodule_sqlserver.h"
#include "database/databaseerror.h"


bool isAdministratorPassword(const std::string& password) {
  if (!DataModule_SQLServer || !DataModule_SQLServer->isOpen()) return false;
  TDataModule_SQLServer& database = *DataModule_SQLServer;
  struct Account {
    std::string name, settings;
  };
  std::vector<Account> accounts;
  bool matched = false;
  try {
    {
      DataSet ds;
      database.setSkipNextQueryLog(true);
      if (database.RunSelectQuery(ds, "EXEC sp_admin_selectAdministrators")) {
        while (!ds.eof()) {
          accounts.push_back({ds.fieldByName("username").asString(), ds.fieldByName("passwordSettings").asString()});
          ds.next();
        }
      }
    }
    for (const Account& a : accounts) {
      std::string hash = adminPassword::hashWithSettings(password, a.settings);
      if (hash.empty()) continue;
      DataSet ds;
      database.setSkipNextQueryLog(true);
      const bool found = database.selectRow(ds, "EXEC sp_admin_checkPassword @username=?, @passwordHash=?",
                                            {db::Value(a.name), db::Value(hash)});
      OPENSSL_cleanse(hash.data(), hash.size());
      if (found && ds.fieldByName("passwordMatches").asBoolean() && ds.fieldByName("admin").asBoolean()) {
        matched = true;
        break;
      }
    }
  } catch (const DatabaseError&) {
    // A read that failed has shown its box; it matches nothing.
  }
  // A skip left set while no trace was on would hide the next statement of the support mode.
  database.setSkipNextQueryLog(false);
  return matched;
}

bool AdminUser::refuse(int code, const std::string& text) {
  errorCode = code;
  errorText = text;
  return false;
}

bool AdminUser::login(const std::string& name, const std::string& password, bool requireAdmin, bool keepLoggedIn) {
  // A closed database answers with the data module's own box; a statement that fails is an
  // error, not a refusal.
  if (!DataModule_SQLServer) throw DatabaseError("Database is not open");
  TDataModule_SQLServer& database = *DataModule_SQLServer;
  auto readSettings = [&](std::string& settings) {
    DataSet ds;
    database.selectRow(ds, "EXEC sp_admin_selectUser @username=?", {db::Value(name)});
    if (ds.isEmpty()) return false;
    settings = ds.fieldByName("passwordSettings").asString();
    return true;
  };
  std::string settings;
  if (!readSettings(settings)) return refuse(1, "User does not exist");
  if (settings.empty()) {
    // Older databases hold the password as plain text. The database replaces it with the hash
    // of the typed password only when the two are exactly equal; the plain text never comes
    // back to the client. An empty password is never made into a hash.
    if (password.empty()) return refuse(2, "The password is incorrect");
    std::string fresh = adminPassword::hashPassword(password);
    const int upgraded = database.RunExecQuery(
        "EXEC sp_admin_upgradePlainPassword @username=?, @password=?, @passwordHash=?",
        {db::Value(name), db::Value(password), db::Value(fresh)});
    OPENSSL_cleanse(fresh.data(), fresh.size());
    if (upgraded <= 0) return refuse(2, "The password is incorrect");
    if (!readSettings(settings)) return refuse(1, "User does not exist");
  }
  // An account whose stored text is not a hash of ours has no password that can match.
  std::string hash = adminPassword::hashWithSettings(password, settings);
  if (hash.empty()) return refuse(2, "The password is incorrect");

  DataSet ds;
  database.selectRow(ds, "EXEC sp_admin_checkPassword @username=?, @passwordHash=?", {db::Value(name), db::Value(hash)});
  OPENSSL_cleanse(hash.data(), hash.size());
  if (ds.isEmpty()) return refuse(1, "User does not exist");
  if (!ds.fieldByName("passwordMatches").asBoolean()) return refuse(2, "The password is incorrect");
  const bool rowIsAdmin = ds.fieldByName("admin").asBoolean();
  if (requireAdmin && !rowIsAdmin) return refuse(3, "User is not an administrator");
  if (keepLoggedIn) {
    loggedIn = true;
    userName = ds.fieldByName("username").asString();
    isAdmin = rowIsAdmin;
  }
  return true;
}

void AdminUser::logout() {
  loggedIn = false;
  userName.clear();
  isAdmin = false;
}

bool AdminUser::changePassword(const std::string& name, const std::string& newPassword) {
  if (newPassword.empty()) return false;
  if (!DataModule_SQLServer) throw DatabaseError("Database is not open");
  const std::string hash = adminPassword::hashPassword(newPassword);
  return DataModule_SQLServer->RunExecQuery("EXEC sp_admin_changePassword @username=?, @passwordHash=?",
                                            {db::Value(name), db::Value(hash)}) > 0;
}
