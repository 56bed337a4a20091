/*
 * Checks the program's small shared helpers and the objects it creates at start. The text, amount
 * and key helpers are run through tables of input and expected result. Operator names and audit
 * texts are read from a database, so that test keeps a TestDatabase alive while it runs. The last
 * two tests touch state that outlasts a call: the printer list, which is emptied again at the end,
 * and the global object pointers, which are checked both while ProgramObjects lives and after it
 * is gone.
 */
#include <gtest/gtest.h>

#include <QObject>
#include <QRegularExpression>

#include <string>

#include "core/application.h"
#include "core/datamodule_datasnap.h"
#include "core/datamodule_paf.h"
#include "core/programentry.h"
#include "core/qtext.h"
#include "platform/printerchoice.h"
#include "shell/appnotification.h"
#include "shell/mainwindow.h"
#include "shell/output.h"
#include "shell/rtfgenerator.h"
#include "support/testdatabase.h"

namespace {

// Numbers the blocks so that a result shows which ones survived: blocks(2) is "[x]1[/x][x]2[/x]".
std::string blocks(int count) {
  std::string s;
  for (int i = 1; i <= count; ++i) s += "[x]" + std::to_string(i) + "[/x]";
  return s;
}

// A block goes with its markers and what lies between. In "[x]a[x]b[/x]c[/x]" the cut runs to the
// first closing marker, so the inner opening goes with it and the last "[/x]" stays as plain text.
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

// Two neighbouring breaks give one separator, so three give two and four also give two. Breaks at
// the end give none, and a comma already in the text is kept.
TEST(Application, AddressToSingleLine) {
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

TEST(Application, ReduceByPercentage) {
  struct Case {
    int64_t amount, percentage, expected;  // ten-thousandths
  };
  // Amount and percentage both carry four decimals, so 125000 is 12.5. With 123450 the cut to
  // 12.34 % takes 123400 from 1000000 and leaves 876600; uncut it would leave 876550.
  const Case cases[] = {
      {100000, 125000, 87500},    // 10.00 less 12.5 % = 8.75
      {100000, 0, 100000},        // 0 % leaves the amount
      {500, 100000, 450},         // 0.05 less 10 % = 0.045
      {1000000, 123450, 876600},  // 12.345 % is cut to 12.34 %
      {5, 100000, 5},             // reduction 0.00005: half to even (0)
      {15, 100000, 13},           // reduction 0.00015: half to even (0.0002)
      {-100000, 125000, -87500},
      {100000, 1000000, 0},       // 100 %
  };
  for (const Case& c : cases)
    EXPECT_EQ(reduceByPercentage(Currency::fromRaw(c.amount), Currency::fromRaw(c.percentage)).raw(), c.expected)
        << c.amount << " by " << c.percentage;
}

// In these cases mode 1 changes nothing, mode 2 raises a letter at the start of the text or after
// a blank or line break, and mode 3 raises one inside a word too. Mode 0 acts like mode 2 after a
// blank. A caret of -1, or of 7 in a text of two characters, leaves the key alone.
TEST(Application, AutoCapitaliseKey) {
  struct Case {
    int mode;
    char key;
    std::string text;
    int caret;
    char expected;
  };
  const Case cases[] = {
      {2, 'a', "", 0, 'A'},          {2, 'b', "john", 0, 'B'},     {2, 's', "john ", 5, 'S'},
      {2, 's', "line\n", 5, 'S'},    {2, 'o', "j", 1, 'o'},        {2, 'o', "John", 2, 'o'},
      {3, 'o', "John", 2, 'O'},      {1, 'a', "", 0, 'a'},         {2, '5', "", 0, '5'},
      {3, '5', "x", 1, '5'},         {3, '_', "x", 1, '_'},        {2, 'a', "", -1, 'a'},
      {0, 'a', "x ", 2, 'A'},        {2, 'a', "ab", 7, 'a'},       {2, 'A', "", 0, 'A'},
  };
  for (const Case& c : cases) {
    char key = c.key;
    autoCapitaliseKey(key, c.text, c.caret, c.mode);
    EXPECT_EQ(key, c.expected) << "mode " << c.mode << " key " << c.key << " text '" << c.text << "' caret "
                               << c.caret;
  }
}

TEST(Application, GuidAndBuildTimestampForms) {
  const QRegularExpression guid("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$");
  const std::string a = newGuidString();
  // 32 hex digits, 4 hyphens and 2 braces make 38.
  EXPECT_EQ(a.size(), 38u);
  EXPECT_TRUE(guid.match(toQ(a)).hasMatch()) << a;
  EXPECT_NE(a, newGuidString());

  // A day below 10 is padded with a blank, not a zero, as in "Jul  4 2025 09:05:00".
  const QRegularExpression stamp(
      "^(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [ 1-3][0-9] [0-9]{4} [0-2][0-9]:[0-5][0-9]:[0-5][0-9]$");
  EXPECT_TRUE(stamp.match(toQ(getBuildTimestamp())).hasMatch()) << getBuildTimestamp();
}

// Ids 0 and -1 name no operator, and 1 January 1980 reads as an unknown date even with a time of
// 09:30. Seconds are dropped, not rounded: 14:54:59 prints as 14:54.
TEST(Application, AuditTextWithoutKnownOperators) {
  EXPECT_EQ(makeAuditText(0, DateTime::emptyDate(), 0, DateTime(1980, 1, 1, 9, 30)),
            "Created by (unknown) on (unknown), last saved by (unknown) on (unknown)");
  EXPECT_EQ(makeAuditText(-1, DateTime(2025, 7, 16, 14, 54, 59), 0, DateTime(2026, 1, 2, 8, 5)),
            "Created by (unknown) on 16/07/2025 14:54, last saved by (unknown) on 02/01/2026 08:05");
  EXPECT_EQ(getOperatorName(0), "(unknown)");
}

TEST(Application, OperatorNamesAndAuditTextFromTheDatabase) {
  testsupport::TestDatabase db;
  DataModule_SQLServer->RunExecQuery("insert into operators (OperatorName) values ('Sam O''Neill')");
  // Read at once, because the next insert replaces the last id.
  const int sam = static_cast<int>(DataModule_SQLServer->lastInsertId());
  DataModule_SQLServer->RunExecQuery("insert into operators (OperatorName) values ('Kim')");
  const int kim = static_cast<int>(DataModule_SQLServer->lastInsertId());
  EXPECT_EQ(getOperatorName(sam), "Sam O'Neill");
  EXPECT_EQ(getOperatorName(kim + 100), "(unknown)");
  EXPECT_EQ(makeAuditText(sam, DateTime(2025, 7, 16, 14, 54), kim, DateTime::emptyDate()),
            "Created by Sam O'Neill on 16/07/2025 14:54, last saved by Kim on (unknown)");
  EXPECT_EQ(makeAuditText(kim, DateTime(2025, 7, 16, 9, 0), kim, DateTime(2025, 7, 17, 10, 1)),
            "Created by Kim on 16/07/2025 09:00, last saved by Kim on 17/07/2025 10:01");
}

TEST(Application, Identity) {
  EXPECT_EQ(appTitle, "Quenlow 5");
  EXPECT_EQ(appVersion, "1.02");
  EXPECT_FALSE(appLegalNotice.empty());
  EXPECT_FALSE(supportModeEnabled);
}

// The current printer comes from the one printer list, tests' printers included.
TEST(Application, CurrentPrinterFromThePrinterList) {
  printerchoice::setTestPrinters({"Office Laser", "Front Desk"}, "/tmp");
  EXPECT_EQ(getCurrentPrinterName(), "Office Laser");
  printerchoice::setCurrentPrinterName("Front Desk");
  EXPECT_EQ(getCurrentPrinterName(), "Front Desk");
  // Clears the test printers so that later tests in the process do not see them. The EXPECTs above
  // do not return on failure, so this line is still reached.
  printerchoice::setTestPrinters({}, "");
}

TEST(ProgramEntry, CreatesTheObjectsInOrderAndNamesThemByTheirGlobals) {
  std::vector<std::string> names;
  {
    ProgramObjects objects;
    objects.create();
    for (QObject* o : objects.objects()) names.push_back(o->objectName().toStdString());
    const std::vector<QObject*> all = objects.objects();
    // Stops the test here on a wrong count, as the checks below index up to 7.
    ASSERT_EQ(all.size(), 8u);
    EXPECT_EQ(all[0], Form_Main);
    EXPECT_EQ(all[1], DataModule_SQLServer);
    EXPECT_EQ(all[2], DataModule_DataSnap);
    EXPECT_EQ(all[3], Form_RTFGenerator);
    EXPECT_EQ(all[4], Form_Output);
    EXPECT_EQ(all[6], DataModule_PAF);
    EXPECT_EQ(all[7], Form_AppNotification);
    EXPECT_FALSE(DataModule_SQLServer->isOpen()) << "no connection before an operator logs in";
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Form_Main", "DataModule_SQLServer", "DataModule_DataSnap",
                                             "Form_RTFGenerator", "Form_Output", "Form_ThemePicker",
                                             "DataModule_PAF", "Form_AppNotification"}));
  // ProgramObjects has gone out of scope by now. The pointers have different types, so they are
  // cast to one the list can hold.
  for (const void* global : {static_cast<const void*>(Form_Main), static_cast<const void*>(DataModule_SQLServer),
                             static_cast<const void*>(DataModule_DataSnap), static_cast<const void*>(Form_Output),
                             static_cast<const void*>(DataModule_PAF)})
    EXPECT_EQ(global, nullptr) << "globals are cleared with their objects";
}

}  // namespace
