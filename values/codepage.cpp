/*
 * Turns UTF-8 into single bytes, one character at a time: each sequence is decoded to a code
 * point, which is then mapped to its byte. Neither step fails outright, since whatever cannot be
 * carried over becomes a question mark.
 */
#include "values/codepage.h"

#include <cstdint>

namespace {

// The characters that Windows-1252 puts at 0x80 to 0x9F (0 where it has none).
constexpr char32_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88-8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98-9F
};

// The index in the table gives the byte: U+0152 is entry 12, so it becomes 0x80 + 12 = 0x8C.
char toByte(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (int i = 0; i < 32; ++i)
    if (kHighControls[i] != 0 && kHighControls[i] == c) return static_cast<char>(0x80 + i);
  return '?';
}

// Decodes one character at pos; false (pos unchanged) when the bytes there are no valid UTF-8.
bool decode(const std::string& s, size_t& pos, char32_t& out) {
  const auto byte = [&s](size_t i) { return static_cast<uint8_t>(s[i]); };
  const uint8_t b0 = byte(pos);
  size_t length = 0;
  char32_t c = 0;
  char32_t least = 0;
  if (b0 < 0x80) {
    out = b0;
    ++pos;
    return true;
  } else if ((b0 & 0xE0) == 0xC0) {
    length = 2, c = b0 & 0x1F, least = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    length = 3, c = b0 & 0x0F, least = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    length = 4, c = b0 & 0x07, least = 0x10000;
  } else {
    return false;
  }
  // Tested before the loop, which reads the following bytes unchecked; pos itself must lie inside
  // the text.
  if (pos + length > s.size()) return false;
  for (size_t i = 1; i < length; ++i) {
    const uint8_t b = byte(pos + i);
    if ((b & 0xC0) != 0x80) return false;
    // Six bits per following byte: E2 82 AC goes 0x2, 0x82, 0x20AC.
    c = (c << 6) | (b & 0x3F);
  }
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
  out = c;
  pos += length;
  return true;
}

}  // namespace

std::string utf8ToWindows1252(const std::string& text) {
  std::string result;
  result.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    char32_t c = 0;
    if (decode(text, pos, c)) {
      result += toByte(c);
    } else {
      result += '?';
      // One byte only, so a valid character right after a broken sequence is still found.
      ++pos;
    }
  }
  return result;
}
