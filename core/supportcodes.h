#pragma once
// The support codes of this installation: the master support code, kept only as a salted hash,
// and the daily code's constant. Both are secrets; they live in a file of their own that only
// its owner can read (mode 0600, in the private folder of mode 0700), never in the per-computer
// settings, and have no built-in value: a setting that is missing matches no code.
#include <optional>
#include <string>

struct SupportCodeSettings {
  std::string masterCodeHash;                // "pbkdf2-sha256$…"; empty: not set
  std::optional<long long> dailyConstant;    // nothing: not set
};

// "<settings folder>/Ardmere IT/private/Quenlow 5 support codes.ini".
std::string supportCodesFilePath();
SupportCodeSettings loadSupportCodeSettings();
// Writes the file, created owner-only before anything goes into it; false when it cannot.
bool saveSupportCodeSettings(const SupportCodeSettings& settings);
