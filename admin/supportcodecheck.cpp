#include "admin/supportcodecheck.h"

#include <openssl/crypto.h>

#include <charconv>
#include <iostream>

#include "admin/adminlogin.h"
#include "core/supportcodes.h"

namespace {

// The hash settings: the stored text without its last "$" part.
std::string settingsOf(const std::string& storedHash) {
  const size_t last = storedHash.rfind('$');
  return last == std::string::npos ? std::string() : storedHash.substr(0, last);
}

bool sameHash(const std::string& a, const std::string& b) {
  return !a.empty() && a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

char flippedCase(char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  return c;
}

}  // namespace

bool masterSupportCodeMatches(const std::string& code) {
  const std::string stored = loadSupportCodeSettings().masterCodeHash;
  const std::string settings = settingsOf(stored);
  if (settings.empty() || code.empty()) return false;
  std::string flipped = code;
  flipped[0] = flippedCase(flipped[0]);
  std::string asTyped = adminPassword::hashWithSettings(code, settings);
  std::string other = adminPassword::hashWithSettings(flipped, settings);
  // Both are always hashed and compared, so the time does not tell which one matched.
  const bool first = sameHash(asTyped, stored);
  const bool second = sameHash(other, stored);
  OPENSSL_cleanse(asTyped.data(), asTyped.size());
  OPENSSL_cleanse(other.data(), other.size());
  OPENSSL_cleanse(flipped.data(), flipped.size());
  return first || second;
}

int setSupportCodesCommand(const SecretLineReader& read, std::ostream& out, std::ostream& err, int iterations) {
  std::string master, constantText;
  if (!read("Master support code (seven characters; empty: none): ", master) ||
      !read("Daily code constant (a whole number; empty: none): ", constantText)) {
    err << "quenlow: the master support code and the daily code constant are needed, one line each; "
           "nothing was written\n";
    return 1;
  }
  if (!master.empty() && master.size() != 7) {
    OPENSSL_cleanse(master.data(), master.size());
    err << "quenlow: the master support code must be seven characters; nothing was written\n";
    return 1;
  }
  SupportCodeSettings settings;
  if (!constantText.empty()) {
    long long value = 0;
    const auto [end, ec] = std::from_chars(constantText.data(), constantText.data() + constantText.size(), value);
    if (ec != std::errc() || end != constantText.data() + constantText.size()) {
      OPENSSL_cleanse(master.data(), master.size());
      err << "quenlow: the daily code constant must be a whole number; nothing was written\n";
      return 1;
    }
    settings.dailyConstant = value;
  }
  if (!master.empty()) settings.masterCodeHash = adminPassword::hashPassword(master, iterations);
  OPENSSL_cleanse(master.data(), master.size());
  OPENSSL_cleanse(constantText.data(), constantText.size());
  if (!saveSupportCodeSettings(settings)) {
    err << "quenlow: cannot write " << supportCodesFilePath() << "\n";
    return 1;
  }
  out << "Support codes written to " << supportCodesFilePath() << " (master code "
      << (settings.masterCodeHash.empty() ? "not set" : "set") << ", daily code constant "
      << (settings.dailyConstant ? "set" : "not set") << ")\n";
  return 0;
}
