// The small JSON helpers and the operator-log reader.
#include <gtest/gtest.h>

#include <QPlainTextEdit>

#include "core/jsonhelpers.h"
#include "platform/qtext.h"
#include "values/operatorlogeventtypes.h"
#include "ui/output.h"

namespace {

// At most one quote is taken from each end, and each end is looked at by itself. So ""x"" keeps
// its inner pair, a quote in the middle stays, and a lone quote gives an empty text without being
// counted twice.
TEST(Jsonhelpers, StripQuotes) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"\"abc\"", "abc"}, {"abc", "abc"}, {"\"abc", "abc"}, {"abc\"", "abc"},
      {"\"", ""},         {"\"\"", ""},   {"a\"b", "a\"b"}, {"\"\"x\"\"", "\"x\""},
  };
  for (const auto& c : cases) EXPECT_EQ(stripQuotes(c.in), c.out) << c.in;
}

TEST(Jsonhelpers, ParseJsonDateTime) {
  // All three texts give the same time. The separators may vary, and the fraction and zone are
  // ignored: 14:05:59 with +01:00 stays 14:05:59 and is not converted.
  const DateTime expected(2024, 3, 9, 14, 5, 59);
  for (const char* text : {"2024-03-09T14:05:59", "2024-03-09T14:05:59.123+01:00", "2024/03/09 14.05.59Z"})
    EXPECT_EQ(parseJsonDateTime(text), expected) << text;
  // Refused are a text without a time, month 13, 29 February in a year that isn't a leap year,
  // hour 24, and letters among the digits.
  for (const char* bad : {"", "2024-03-09", "2024-13-09T14:05:59", "2023-02-29T00:00:00", "2024-03-09T24:00:00",
                          "2024-0x-09T14:05:59", "abcd-03-09T14:05:59"})
    EXPECT_THROW(parseJsonDateTime(bad), ConvertError) << bad;
}

TEST(Jsonhelpers, Colours) {
  // Red is in the lowest byte, so 255 is #FF0000 and, further down, #0000FF is 0xFF0000. Reading
  // the number as plain RGB would swap red and blue.
  EXPECT_EQ(colorToHexString(255), "#FF0000");
  EXPECT_EQ(colorToHexString(operatorlogeventtypes::rgb(0x12, 0xAB, 0xEF)), "#12ABEF");
  // Differs from every colour expected below, so a fallback can't pass for a colour that was read.
  const std::uint32_t fallback = 0x123456;
  const struct {
    const char* text;
    std::uint32_t colour;
  } cases[] = {
      {"#FF0000", 255},       {"FF0000", 255},          {"xff0000", 255},       {"#00ff00", 0x00FF00},
      {"#0000FF", 0xFF0000},  {"FF000", fallback},      {"#FF00000", fallback}, {"#GG0000", fallback},
      {"", fallback},         {"#12ABEF", operatorlogeventtypes::rgb(0x12, 0xAB, 0xEF)},
  };
  for (const auto& c : cases) EXPECT_EQ(hexStringToColor(c.text, fallback), c.colour) << c.text;
}

TEST(Jsonhelpers, ReadsEntriesInAnyKeyOrderAndLetterCase) {
  // The second record has its keys in another order and letter case, and one unknown key that is
  // passed over. The third leaves out several keys, which stay empty or 0.
  const std::string json =
      R"({"records":[)"
      R"({"entryDateTime":"2024-03-09T14:05:59","operatorName":"Ann","computerName":"TILL1",)"
      R"("eventDescription":"Printed label","colour":"#FF0000"},)"
      R"({"COLOUR":"00FF00","extra":"x","EventDescription":"Edited item 7","ComputerName":"PC",)"
      R"("OPERATORNAME":"Bob","entrydatetime":"2024-03-10T08:00:00.5Z"},)"
      R"({"entryDateTime":"2024-03-11T09:00:00","operatorName":"Cy"}]})";
  std::vector<serverDataTypes::operatorLogReturnEntry_t> entries;
  std::string error;
  ASSERT_TRUE(readOperatorLogEntries(json, entries, error)) << error;
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].entryDateTime, DateTime(2024, 3, 9, 14, 5, 59));
  EXPECT_EQ(entries[0].operatorName, "Ann");
  EXPECT_EQ(entries[0].computerName, "TILL1");
  EXPECT_EQ(entries[0].eventDescription, "Printed label");
  EXPECT_EQ(entries[0].colour, 255u);
  // The half second in the text is dropped, not rounded.
  EXPECT_EQ(entries[1].entryDateTime, DateTime(2024, 3, 10, 8, 0, 0));
  EXPECT_EQ(entries[1].operatorName, "Bob");
  EXPECT_EQ(entries[1].computerName, "PC");
  EXPECT_EQ(entries[1].eventDescription, "Edited item 7");
  EXPECT_EQ(entries[1].colour, 0x00FF00u);
  EXPECT_EQ(entries[2].colour, 0u);  // no colour: black
  EXPECT_EQ(entries[2].eventDescription, "");
}

TEST(Jsonhelpers, DecodesUtf8AndEscapes) {
  const std::string json =
      "{\"records\":[{\"entryDateTime\":\"2024-03-09T14:05:59\",\"operatorName\":\"Zo\xC3\xAB\","
      "\"eventDescription\":\"Sold for \\u00a35 \\\"as new\\\"\\nline\"}]}";
  std::vector<serverDataTypes::operatorLogReturnEntry_t> entries;
  std::string error;
  ASSERT_TRUE(readOperatorLogEntries(json, entries, error)) << error;
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].operatorName, "Zo\xC3\xAB");
  EXPECT_EQ(entries[0].eventDescription, "Sold for \xC2\xA3" "5 \"as new\"\nline");
}

TEST(Jsonhelpers, MalformedDateSkipsOnlyThatEntry) {
  TForm_Output output;
  // The reader writes the date it refuses to this window, which is how the test sees it.
  Form_Output = &output;
  const std::string json =
      R"({"records":[{"entryDateTime":"2024-02-30T00:00:00","operatorName":"Bad"},)"
      R"({"entryDateTime":"2024-03-01T00:00:00","operatorName":"Good"}]})";
  std::vector<serverDataTypes::operatorLogReturnEntry_t> entries;
  std::string error;
  const bool ok = readOperatorLogEntries(json, entries, error);
  const std::string shown = fromQ(output.RichEdit1->document()->toPlainText());
  // The window is a local object, so the pointer is cleared before the ASSERT lines, which could
  // leave the test with it still set. The text shown is read before that.
  Form_Output = nullptr;
  ASSERT_TRUE(ok) << error;
  // The 30 February record is left out without failing the whole read, and the good one after it
  // is kept.
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].operatorName, "Good");
  EXPECT_NE(shown.find("2024-02-30T00:00:00"), std::string::npos) << shown;
}

TEST(Jsonhelpers, AnswerWithoutRecordsIsRefused) {
  // The answer must be an object whose "records" is an array; an object in that place is refused
  // too. An empty array is a valid answer with no entries, as the last check shows.
  for (const char* json : {"", "not json", "[]", R"({"rows":[]})", R"({"records":{}})"}) {
    // New for each text, so an error left by one case can't satisfy the check of the next.
    std::vector<serverDataTypes::operatorLogReturnEntry_t> entries;
    std::string error;
    EXPECT_FALSE(readOperatorLogEntries(json, entries, error)) << json;
    EXPECT_FALSE(error.empty());
  }
  std::vector<serverDataTypes::operatorLogReturnEntry_t> entries;
  std::string error;
  EXPECT_TRUE(readOperatorLogEntries(R"({"records":[]})", entries, error));
  EXPECT_TRUE(entries.empty());
}

TEST(OperatorLogEventTypes, BuiltOnceInIndexOrder) {
  buildOperatorLogEventTypes();
  // The second call must add nothing: the size stays 17 and not 34. Entries are used by index, so
  // their order matters as well.
  buildOperatorLogEventTypes();
  ASSERT_EQ(operatorLogEventTypes.size(), 17u);
  EXPECT_EQ(operatorLogEventTypes[0].name, "Print");
  EXPECT_EQ(operatorLogEventTypes[12].name, "Status change");
  EXPECT_TRUE(operatorLogEventTypes[12].flag);
  // The blank at the end is part of the text.
  EXPECT_EQ(operatorLogEventTypes[16].pastTenseText, "deleted ");
  EXPECT_EQ(colorToHexString(operatorLogEventTypes[9].colour), "#F0A25C");
  for (std::size_t i = 0; i < operatorLogEventTypes.size(); ++i) {
    // Entry 12, "Status change", is the only one with its flag set.
    if (i == 12) continue;
    EXPECT_FALSE(operatorLogEventTypes[i].flag) << i;
  }
}

}  // namespace
