#pragma once
// Opening a file in the program the desktop associates with its type (QDesktopServices on a
// file address: the file is handed over as a document, never run, and nothing goes through a
// shell command line). A file whose type can run code is refused: programs and scripts, desktop
// entries, shortcuts and links, and any file with an execute permission.
//
//   if (shellOpen::canRunCode(path)) say it must be exported and checked first;
//   else shellOpen::openDocument(path);
#include <string>

namespace shellOpen {

// True for a file whose name says it runs code (".exe", ".sh", ".desktop", ".lnk", ".jar",
// ".appimage" and the like, letter case ignored) or that has an execute permission.
bool canRunCode(const std::string& path);

// Hands the file's local address to the desktop's file opener, unless canRunCode; false when it
// was refused or the desktop has no opener for it.
bool openDocument(const std::string& path);

}  // namespace shellOpen
