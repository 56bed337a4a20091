#pragma once
// Administrator passwords as salted PBKDF2-HMAC-SHA256 hashes in the text form
// "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>". The client's log-in and the database tool
// that makes administrator accounts both make them.
#include <string>

namespace adminPassword {

constexpr int defaultIterations = 600000;

// A new hash text for the password with a fresh random salt (16 bytes).
std::string hashPassword(const std::string& password, int iterations = defaultIterations);
// The hash text of the password for the given settings ("pbkdf2-sha256$<iterations>$<salt hex>",
// the stored text without its last part); empty when the settings are not of that form.
std::string hashWithSettings(const std::string& password, const std::string& settings);

}  // namespace adminPassword
