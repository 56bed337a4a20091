#pragma once
// Secrets typed by support staff at a terminal (passwords, support codes): never taken from the
// command line or the environment.
#include <string>

// Reads one line of standard input: on a terminal without echo, the prompt on standard error;
// else as piped, the prompt not shown. A trailing carriage return is dropped. False at the end of
// the input.
bool readSecretLine(const char* prompt, std::string& line);
