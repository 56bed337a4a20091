#include "admin/adminlogin.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <charconv>
#include <stdexcept>
#include <vector>

#include "core/datamodule_sqlserver.h"
#include "database/databaseerror.h"

namespace adminPassword {
namespace {

constexpr std::string_view scheme = "pbkdf2-sha256";
constexpr size_t saltBytes = 16;
constexpr size_t hashBytes = 32;
// A stored count beyond this is treated as damaged rather than run for minutes.
constexpr int maxIterations = 10'000'000;

std::string toHex(const unsigned char* data, size_t size) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  for (size_t i = 0; i < size; ++i) {
    out += digits[data[i] >> 4];
    out += digits[data[i] & 0x0f];
  }
  return out;
}

bool fromHex(std::string_view text, std::vector<unsigned char>& out) {
  if (text.size() % 2 != 0) return false;
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  out.clear();
  for (size_t i = 0; i < text.size(); i += 2) {
    const int hi = nibble(text[i]), lo = nibble(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out.push_back(static_cast<unsigned char>(hi * 16 + lo));
  }
  return true;
}

std::string derive(const std::string& password, const std::vector<unsigned char>& salt, int iterations) {
  std::array<unsigned char, hashBytes> key{};
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                        static_cast<int>(salt.size()), iterations, EVP_sha256(), static_cast<int>(key.size()),
                        key.data()) != 1)
    throw std::runtime_error("Unable to hash the password");
  std::string text = std::string(scheme) + "$" + std::to_string(iterations) + "$" +
                     toHex(salt.data(), salt.size()) + "$" + toHex(key.data(), key.size());
  OPENSSL_cleanse(key.data(), key.size());
  return text;
}

}  // namespace

std::string hashPassword(const std::string& password, int iterations) {
  if (iterations < 1 || iterations > maxIterations) throw std::invalid_argument("iterations out of range");
  std::vector<unsigned char> salt(saltBytes);
  if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1)
    throw std::runtime_error("Unable to make a password salt");
  return derive(password, salt, iterations);
}

std::string hashWithSettings(const std::string& password, const std::string& settings) {
  // "<scheme>$<iterations>$<salt hex>"
  const std::string_view s(settings);
  const size_t first = s.find('$');
  const size_t second = first == std::string_view::npos ? first : s.find('$', first + 1);
  if (second == std::string_view::npos || s.substr(0, first) != scheme) return {};
  const std::string_view count = s.substr(first + 1, second - first - 1);
  int iterations = 0;
  const auto [end, ec] = std::from_chars(count.data(), count.data() + count.size(), iterations);
  if (ec != std::errc() || end != count.data() + count.size() || iterations < 1 || iterations > maxIterations)
    return {};
  std::vector<unsigned char> salt;
  if (!fromHex(s.substr(second + 1), salt) || salt.empty()) return {};
  return derive(password, salt, iterations);
}

}  // namespace adminPassword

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
  std::string settings;
  {
    DataSet ds;
    database.selectRow(ds, "EXEC sp_admin_selectUser @username=?", {db::Value(name)});
    if (ds.isEmpty()) return refuse(1, "User does not exist");
    settings = ds.fieldByName("passwordSettings").asString();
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
