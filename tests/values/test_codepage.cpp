// UTF-8 text into Windows-1252 bytes.
#include <gtest/gtest.h>

#include <string>

#include "values/codepage.h"

namespace {

TEST(Codepage, Utf8ToWindows1252) {
  struct Case {
    std::string utf8;
    std::string expected;
  };
  const Case cases[] = {
      {"A10,10,0,3,1,1,N,\"Plain\"\r\n", "A10,10,0,3,1,1,N,\"Plain\"\r\n"},
      {"\xC2\xA3" "5 caf\xC3\xA9 \xC3\xBF", "\xA3" "5 caf\xE9 \xFF"},
      // The characters Windows-1252 keeps at 0x80 to 0x9F.
      {"\xE2\x82\xAC \xE2\x80\x9C" "a" "\xE2\x80\x9D \xE2\x80\x93 \xC5\x93 \xC5\xB8 \xE2\x84\xA2",
       "\x80 \x93" "a" "\x94 \x96 \x9C \x9F \x99"},
      // Characters outside it: Polish, Greek, an emoji, a C1 control.
      {"\xC5\x81\xC3\xB3" "d\xC5\xBA \xCE\xA9 \xF0\x9F\x98\x80 \xC2\x81", "?\xF3" "d? ? ? ?"},
      // Bytes that are no UTF-8: a stray continuation byte, a cut-off sequence, an overlong
      // form, a surrogate, Latin-1 bytes as they are.
      {"a\x80" "b", "a?b"},
      {"\xE2\x82", "??"},
      {"\xC0\xAF", "??"},
      {"\xED\xA0\x80", "???"},
      {"caf\xE9", "caf?"},
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const Case& c : cases) EXPECT_EQ(utf8ToWindows1252(c.utf8), c.expected) << c.utf8;
}

}  // namespace
