/*
 * Checks three text helpers through tables of input and expected output: cutting bracket-tagged
 * blocks, joining address lines with commas, and capitalising a typed key by mode and caret
 * position.
 */
#include <gtest/gtest.h>

#include <string>

#include "values/texthelpers.h"

namespace {

// Builds numbered blocks, so the one that survives the limit can be told apart: of 33 blocks,
// number 33 is left.
std::string blocks(int count) {
  std::string s;
  for (int i = 1; i <= count; ++i) s += "[x]" + std::to_string(i) + "[/x]";
  return s;
}

TEST(Application, RemoveTaggedSections) {
  struct Case {
    std::string text, tag, expected;
  };
  const Case cases[] = {
      {"a[x]b[/x]c[x]d[/x]e", "x", "ace"},
      {"a[x]b[/x]c", "", "a[x]b[/x]c"},
      {"a[X]b[/X]c", "x", "a[X]b[/X]c"},          // markers are case-sensitive
      {"a[x]b c", "x", "a[x]b c"},                  // no closing marker
      {"[x]a[/x][y]b[/y]", "y", "[x]a[/x]"},        // other tags stay
      {"[x]a[x]b[/x]c[/x]", "x", "c[/x]"},          // first opening to first closing
      {blocks(33), "x", "[x]33[/x]"},               // at most 32 blocks
      // A stray closing marker before a block does not keep the block.
      {"[/x]a[x]b[/x]c", "x", "[/x]ac"},
  };
  for (const Case& c : cases) EXPECT_EQ(removeTaggedSections(c.text, c.tag), c.expected) << c.text;
}

TEST(Application, AddressToSingleLine) {
  // A CR LF pair counts as one break, and two breaks in a row make one separator. Three are a pair
  // and a single, hence two separators; four are two pairs, also two. Breaks at the end leave
  // nothing.
  const std::pair<std::string, std::string> cases[] = {
      {"1 High St\r\nTown\r\n", "1 High St, Town"},
      {"1 High St\n\nTown", "1 High St, Town"},
      {"a\n\n\nb", "a, , b"},  // three breaks leave two separators
      {"a\n\n\n\nb", "a, , b"},
      {"a\r\nb\nc", "a, b, c"},
      {"a\n\n", "a"},
      {"", ""},
      {",", ","},
      {"Town", "Town"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(addressToSingleLine(in), out) << in;
}

TEST(Application, AutoCapitaliseKey) {
  struct Case {
    int mode;
    char key;
    std::string text;
    int caret;
    char expected;
  };
  // Mode 1 leaves the key alone, mode 2 capitalises at the start of the text or after a space or
  // line break, and mode 3 capitalises letters anywhere. A caret outside the text changes nothing.
  // In "josé m" caret 6 follows the m; counted in bytes it would follow the space and wrongly give
  // a capital.
  const Case cases[] = {
      {2, 'a', "", 0, 'A'},          {2, 'b', "john", 0, 'B'},     {2, 's', "john ", 5, 'S'},
      {2, 's', "line\n", 5, 'S'},    {2, 'o', "j", 1, 'o'},        {2, 'o', "John", 2, 'o'},
      {3, 'o', "John", 2, 'O'},      {1, 'a', "", 0, 'a'},         {2, '5', "", 0, '5'},
      {3, '5', "x", 1, '5'},         {3, '_', "x", 1, '_'},        {2, 'a', "", -1, 'a'},
      {0, 'a', "x ", 2, 'A'},        {2, 'a', "ab", 7, 'a'},       {2, 'A', "", 0, 'A'},
      // The caret counts characters: "é" is two bytes but one position.
      {2, 'm', "jos\u00e9 ", 5, 'M'}, {2, 'a', "jos\u00e9 m", 6, 'a'}, {2, 'a', "\u00e9 ", 2, 'A'},
      {2, 'a', "\u00e9", 1, 'a'},     {2, 'b', "\u03b6\u03c9 ", 3, 'B'}, {2, 'a', "\u00e9", 2, 'a'},
  };
  for (const Case& c : cases) {
    // The helper changes the key in place, so it works on a copy and the table stays constant.
    char key = c.key;
    autoCapitaliseKey(key, c.text, c.caret, c.mode);
    EXPECT_EQ(key, c.expected) << "mode " << c.mode << " key " << c.key << " text '" << c.text << "' caret "
                               << c.caret;
  }
}

}  // namespace
