#pragma once
// The client key this user's client presents to the application server. It is a secret: it
// lives in a file of its own that only its owner can read (mode 0600, in a folder of mode
// 0700), never in the per-computer settings, and it is never written to a log or shown.
#include <string>

// "<settings folder>/Ardmere IT/private/Quenlow 5 server key": the key as the file's first line.
std::string serverKeyFilePath();
// The key; empty when there is no key file (no key is then sent).
std::string loadServerClientKey();
// Writes the key into the file, created owner-only before anything goes into it, and put in
// the old file's place only once synced; an empty key removes the file. False when it cannot, or when the key holds a line end or another control
// character (it travels in a request header).
bool saveServerClientKey(const std::string& key);
