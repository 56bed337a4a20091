#pragma once
// The application's identity and the support-mode switch.
#include <string>

extern const std::string appTitle;        // "Quenlow 5"
extern const std::string appVersion;      // "1.02"
extern const std::string appLegalNotice;  // shown in the About box
// While true every SQL text the main data module runs is also written to the output window,
// and the main window's caption says so. Off at start, never stored.
extern bool supportModeEnabled;

// The compile date and time as the compiler's __DATE__ and __TIME__ give them, joined by a
// blank: "Jul 16 2025 14:54:01".
std::string getBuildTimestamp();
