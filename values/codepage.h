#pragma once
// The 8-bit code page of devices that take single-byte text (label printers).
#include <string>

// The UTF-8 text as Windows-1252 bytes. A character that Windows-1252 cannot hold becomes "?",
// and so does every byte of a sequence that is not valid UTF-8 (an overlong form, a surrogate,
// a cut-off sequence). The C1 control characters U+0080 to U+009F have no place in it either.
std::string utf8ToWindows1252(const std::string& text);
