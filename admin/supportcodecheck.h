#pragma once
// The master support code of the installation: compared as a salted hash, and set by the
// support staff's command, which reads the codes from the terminal (without echo) or from
// standard input, never from the command line or the environment.
#include <functional>
#include <iosfwd>
#include <string>

// Whether the typed code is the master support code: it, or the same text with its first
// letter's case flipped (A-Z, a-z only), hashes to the stored hash; the hashes are compared in
// constant time. False when no master code is set.
bool masterSupportCodeMatches(const std::string& code);

// Reads one secret line (false at the end of the input); the prompt is shown only where the
// reader asks a terminal.
using SecretLineReader = std::function<bool(const char* prompt, std::string& line)>;
// From standard input it is readSecretLine (platform/secretline.h).

// The settings command: reads the master code (seven characters; an empty line leaves it unset)
// and the daily code's constant (a whole number; an empty line leaves it unset), stores the
// master code's hash and the constant in the support codes file, and says what it did on out.
// Returns the program's exit code (1 with a reason on err, nothing written, for bad input).
int setSupportCodesCommand(const SecretLineReader& read, std::ostream& out, std::ostream& err,
                           int iterations = 600000);
