// The label engine: the word wrap, the wrapped-line tags, sending through a real CUPS queue, a
// run of labels that fails part way, and label text kept out of the output window.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "labelfixture.h"
#include "platform/memoryspool.h"
#include "platform/outputsink.h"
#include "printing/labelprint.h"
#include "support/cupsserver.h"
#include "values/identity.h"

namespace {

using namespace labelfixture;

// The lines listed, then empty lines only (getLine gives empty text past the last line).
std::vector<std::string> lines(const WrappedText& wrapped, size_t count) {
  std::vector<std::string> result;
  // Reads three lines more than expected, so that a wrap giving too many lines fails instead of
  // passing unnoticed.
  for (size_t i = 0; i < count + 3; ++i) result.push_back(wrapped.getLine(static_cast<int>(i)));
  return result;
}

TEST(WrappedText, Wrap) {
  struct Case {
    std::string text;
    // The limit is width / divisor in whole numbers: 31 / 3 gives 10 characters. A divisor of 0,
    // or a width of 0 or less, gives no lines at all.
    int divisor;
    int width;
    std::vector<std::string> expected;
  };
  // A line ends at its latest break point once its count reaches the limit, unless that character
  // is the last of the text. At 7, "abc def" stays whole, but in "abc defg" the f is the 7th
  // character and more follows, so the line goes back to "abc ". A word longer than the limit runs
  // on to its next break: "Childrens " at 5.
  const Case cases[] = {
      {"Large oak table", 1, 10, {"Large oak ", "table"}},
      {"Childrens bike", 1, 5, {"Childrens ", "bike"}},
      // After the apostrophe no break point is noted, and none came before it.
      {"Kid's red bike with bell", 1, 10, {"Kid's red bike with bell"}},
      {"Oak\nTable with leaves", 1, 10, {"Oak", "Table ", "with ", "leaves"}},
      // The character that brings the count to the limit ends the line at the latest break.
      {"table withs", 1, 10, {"table ", "withs"}},
      {"table wit", 1, 10, {"table wit"}},
      {"Large oak table", 1, 0, {}},
      {"Large oak table", 0, 10, {}},
      {"Large oak table", 1, -3, {}},
      // A last character that completes a line gives no line end there.
      {"abc def", 1, 7, {"abc def"}},
      {"abc defg", 1, 7, {"abc ", "defg"}},
      // A line feed followed by blanks gives one empty line; the blanks begin the next.
      {"ab\n  cd", 1, 10, {"ab", "", "  cd"}},
      {"ab\n\ncd", 1, 10, {"ab", "", "cd"}},
      // CR LF pairs end one line each, also where the width ended the line before them.
      {"ab\r\ncd", 1, 10, {"ab", "cd"}},
      {"abc \r\ndef", 1, 4, {"abc ", "def"}},
      {"abc def\r\nghi", 1, 4, {"abc ", "def", "ghi"}},
      // The divisor divides the width.
      {"Large oak table", 2, 20, {"Large oak ", "table"}},
      {"Large oak table", 3, 31, {"Large oak ", "table"}},
      // Hyphens, full stops and tabs break too; a quoted run is never broken.
      {"well-worn.oak\ttable", 1, 5, {"well-", "worn.", "oak\t", "table"}},
      {"a \"b c d e f\" g h", 1, 4, {"a ", "\"b c d e f\" ", "g h"}},
      {"", 1, 10, {}},
  };
  for (const Case& c : cases) {
    WrappedText wrapped;
    wrapped.wrap(c.text, c.divisor, c.width);
    std::vector<std::string> expected = c.expected;
    // Adds the three empty strings that match the extra lines read by lines().
    expected.resize(expected.size() + 3);
    EXPECT_EQ(lines(wrapped, c.expected.size()), expected) << c.text << " at " << c.width << "/" << c.divisor;
  }
  WrappedText wrapped;
  wrapped.wrap("Large oak table", 1, 10);
  EXPECT_EQ(wrapped.getLine(2), "");
  EXPECT_EQ(wrapped.getLine(-1), "");
  wrapped.clear();
  EXPECT_EQ(wrapped.getLine(0), "");
}

// Each tag carries its own width, so the value is wrapped again whenever the width changes. At 10
// the second line is "table ", because the h of "with" is the 10th character and sends the break
// back. At 20 the same h is the 20th character of the first line, so the second line is "with two
// leaves".
TEST(LabelLineTags, ReplaceLineTags) {
  struct Case {
    const char* what;
    std::string text;
    std::string expected;
  };
  const std::string value = "Large oak table with two leaves";
  const Case cases[] = {
      {"two widths, then the first again",
       "[item_name_line1_10]|[item_name_line2_20]|[item_name_line2_10]|[item_name_line1_10]",
       "Large oak |with two leaves|table |Large oak "},
      {"line 0 and beyond the last", "[item_name_line0_10]|[item_name_line9_10]|[item_name_line-1_10]", "||"},
      {"width 0", "[item_name_line1_0]|[item_name_line1_10]", "|Large oak "},
      {"a line number that is no number stops the field",
       "[item_name_line1_10]|[item_name_linex_10]|[item_name_line2_10]", "Large oak |[item_name_linex_10]|[item_name_line2_10]"},
      {"a width that is no number stops the field", "[item_name_line1_1o]|[item_name_line1_10]",
       "[item_name_line1_1o]|[item_name_line1_10]"},
      {"no closing bracket stops the field", "[item_name_line1_10", "[item_name_line1_10"},
      {"capitals are never replaced", "[ITEM_NAME_LINE1_10]|[item_name_LINE1_10]|[item_name_line1_10]",
       "[ITEM_NAME_LINE1_10]|[item_name_LINE1_10]|Large oak "},
      {"a misspelt line is skipped", "[item_name_lime1_10]|[item_name_lin1_10]|[item_name_line2_10]",
       "[item_name_lime1_10]|[item_name_lin1_10]|table "},
      {"another field's tags stay", "[item_notes_line1_10]|[item_name_line1_10]", "[item_notes_line1_10]|Large oak "},
      {"every occurrence", "[item_name_line1_10][item_name_line1_10]", "Large oak Large oak "},
  };
  LabelClass label;
  for (const Case& c : cases) EXPECT_EQ(label.replaceLineTags(c.text, "item_name", value), c.expected) << c.what;
  // A line that holds the prefix is passed over, not processed again.
  EXPECT_EQ(label.replaceLineTags("[f_line1_40]|[f_line1_3]", "f", "[f_line1_40]"), "[f_line1_40]|[f_line1_40]");
}

// ---- Sending ----

class CupsLabels : public LabelDatabase {
 protected:
  // The listener and the server serve all tests of the suite, so jobs and bytes keep adding up;
  // each test notes the counts first and looks only beyond them. The listener is made first
  // because the queue needs its port.
  static void SetUpTestSuite() {
    printer = new testsupport::RawListener;
    cups = new testsupport::CupsServer;
    cups->addRawQueue("Labels", printer->port());
  }
  static void TearDownTestSuite() {
    // The server goes before the listener, because its queue still points at the listener's port.
    delete cups;
    delete printer;
    cups = nullptr;
    printer = nullptr;
  }
  // The printer settings are replaced after the base set-up, so nothing it chose remains. With
  // only the default filled in, every kind prints to the one CUPS queue.
  void SetUp() override {
    LabelDatabase::SetUp();
    localBarcodePrinters = localBarcodePrinters_t();
    localBarcodePrinters.defaultBarcodePrinterName = "Labels";
  }
  static testsupport::RawListener* printer;
  static testsupport::CupsServer* cups;
};
testsupport::RawListener* CupsLabels::printer = nullptr;
testsupport::CupsServer* CupsLabels::cups = nullptr;

TEST_F(CupsLabels, EveryKindIsOneJobPerLabelWithItsDocumentName) {
  const size_t jobsBefore = cups->jobs("Labels").size();
  const size_t bytesBefore = printer->received().size();
  useItemTemplate(2);
  LabelClass items;
  ASSERT_TRUE(items.printItemLabel(kOakTable)) << items.getLastError();
  ASSERT_TRUE(LabelClass().printElectricalTestLabel(kOakTable));
  LabelClass sold;
  ASSERT_TRUE(sold.printSoldLabel(kRocketBike, 2)) << sold.getLastError();
  ASSERT_TRUE(LabelClass().printServiceLabel(kService));
  ASSERT_TRUE(LabelClass().printItemTypeLabel(kTrolleyType));
  ASSERT_TRUE(LabelClass().printContactLabel(kMember));
  ASSERT_TRUE(LabelClass().printOperatorLabel(1));

  const std::vector<std::string> titles = {"Item Label",      "Item Label",      "Item Label",
                                           "Electrical Test Label", "Sold Label", "Service Label",
                                           "Item Type Label", "Contact Label",   "Operator Label"};
  // CUPS passes jobs on in the background after a print call has returned, so the test waits for
  // the bytes to arrive before it compares anything. Nine labels are due: three parts of the oak
  // table and one each of six other kinds.
  const auto bytes = printer->waitForJobs(bytesBefore + titles.size());
  ASSERT_EQ(bytes.size(), bytesBefore + titles.size());
  const auto jobs = cups->jobs("Labels");
  ASSERT_EQ(jobs.size(), jobsBefore + titles.size());
  for (size_t i = 0; i < titles.size(); ++i) EXPECT_EQ(jobs[jobsBefore + i].title, titles[i]);

  // The bytes that reached the printer are the golden labels'.
  const auto golden = [](const std::string& name) {
    // Undoes describe(): it skips each heading line and takes the bytes up to the next heading.
    // The search includes the line feed before "=== ", so the same characters inside a line don't
    // split a label, and next + 1 leaves that line feed with the label it ends.
    std::string text = readGolden(name);
    std::vector<std::string> labels;
    size_t at = text.find("=== ");
    while (at != std::string::npos) {
      const size_t start = text.find('\n', at) + 1;
      const size_t next = text.find("\n=== ", start);
      labels.push_back(text.substr(start, next == std::string::npos ? std::string::npos : next + 1 - start));
      at = next == std::string::npos ? next : next + 1;
    }
    return labels;
  };
  std::vector<std::string> expected = golden("item_oak_table_per_part");
  for (const char* name : {"electrical_test_oak_table", "sold_rocket_bike", "service_sofa_clean",
                           "item_type_service_trolley", "contact_member", "operator_alex"})
    expected.push_back(golden(name).at(0));
  ASSERT_EQ(expected.size(), titles.size());
  for (size_t i = 0; i < titles.size(); ++i) EXPECT_EQ(bytes[bytesBefore + i], expected[i]) << titles[i];
}

TEST_F(CupsLabels, TheLineLimitAndTheEightBitText) {
  const size_t before = printer->received().size();
  LabelClass label;
  // The longest line that is accepted: 4094 characters, which the added line feed brings to 4095
  // bytes. One character more is refused.
  EXPECT_TRUE(label.sendLabel("Labels", "Long", std::string(4094, 'x')));
  EXPECT_FALSE(label.sendLabel("Labels", "Too long", std::string(4095, 'y')));
  EXPECT_EQ(label.getLastError(), "PrintRawClass::WriteLine failed: Line too long");
  // Characters count once each, whatever their UTF-8 length.
  EXPECT_TRUE(label.sendLabel("Labels", "Price", "\xC2\xA3" "1.50 caf\xC3\xA9 " + std::string(4083, 'z')));
  EXPECT_FALSE(label.sendLabel("No Such Printer", "Price", "x"));
  EXPECT_EQ(label.getLastError(), "Unable to open specified printer");

  // The refused label's job ends empty and the socket back-end sends nothing for it.
  const auto bytes = printer->waitForJobs(before + 2);
  ASSERT_EQ(bytes.size(), before + 2);
  EXPECT_EQ(bytes[before], std::string(4094, 'x') + "\n");
  const std::string priced = bytes[before + 1];
  EXPECT_EQ(priced.substr(0, 11), "\xA3" "1.50 caf\xE9 ");
  // The text before the filler has 11 characters, and 4083 more make 4094, just within the limit.
  // In UTF-8 it would be 4096 bytes, as the pound sign and the accented e take two each. The
  // printer gets one byte per character and the line feed, 4095 in all.
  EXPECT_EQ(priced.size(), 4095u);
}

// The oak table needs three labels here. The spool lets the first through and fails the writes of
// the second, and the open count of 2 proves that the third was never tried. The first label
// remains printed; a failed run doesn't take it back.
TEST_F(LabelDatabase, ARunOfLabelsStopsAtTheFirstFailedSend) {
  class SecondWriteFails : public rawspool::MemorySpool {
   public:
    using MemorySpool::MemorySpool;
    std::unique_ptr<rawspool::Job> open(const std::string& queue, const std::string& documentName,
                                        rawspool::OpenFailure& failure) override {
      // Set before the second job is opened, so that job does exist in the spool but receives no
      // bytes.
      if (++opens == 2) failWrites(28);
      return MemorySpool::open(queue, documentName, failure);
    }
    int opens = 0;
  };
  SecondWriteFails spool({kItemPrinter});
  useItemTemplate(2);
  LabelClass label;
  EXPECT_FALSE(label.printItemLabel(kOakTable));
  EXPECT_EQ(label.getLastError(), "PrintRawClass::WriteLine failed: Code 28");
  EXPECT_EQ(spool.opens, 2);
  ASSERT_EQ(spool.jobs().size(), 2u);
  EXPECT_NE(spool.jobs()[0].bytes.find("label=1/3"), std::string::npos);
  EXPECT_EQ(spool.jobs()[1].bytes, "");
}

// Here the write succeeds and only the end of the job is refused. The print must still return
// false, because a job that isn't ended doesn't count as a label.
TEST_F(LabelDatabase, ALabelRefusedAtItsEndIsNotPrinted) {
  rawspool::MemorySpool spool({kItemPrinter});
  spool.failFinishing("Job #7 does not exist.");
  LabelClass label;
  EXPECT_FALSE(label.printItemLabel(kOakTable));
  EXPECT_EQ(label.getLastError(), "Unable to end print job: Job #7 does not exist.");
  ASSERT_EQ(spool.jobs().size(), 1u);
  EXPECT_FALSE(spool.jobs()[0].finished);
}

TEST_F(LabelDatabase, NoLabelTextReachesTheOutputWindow) {
  struct Recorder : OutputSink {
    void addStyledLine(const std::string& text, const QColor&, bool) override { lines.push_back(text); }
    void clearLines() override {}
    std::vector<std::string> lines;
  } recorder;
  setOutputSink(&recorder);
  supportModeEnabled = true;  // every statement goes to the output window
  rawspool::MemorySpool spool({kItemPrinter, kOperatorPrinter, kSoldPrinter});
  ASSERT_TRUE(LabelClass().printOperatorLabel(1));
  ASSERT_TRUE(LabelClass().printItemLabel(kOakTable));
  ASSERT_TRUE(LabelClass().printSoldLabel(kRocketBike, 1));
  // The sink is a plain pointer to a local object, so it is taken away before the recorder goes
  // out of scope.
  setOutputSink(nullptr);
  ASSERT_EQ(spool.jobs().size(), 3u);
  EXPECT_NE(spool.jobs()[0].bytes.find("OP-KQWZRT-1"), std::string::npos);
  // Without this check the loop below would pass just as well if nothing had been recorded at all.
  EXPECT_FALSE(recorder.lines.empty());
  for (const std::string& line : recorder.lines) {
    EXPECT_EQ(line.find("OP-KQWZRT-1"), std::string::npos) << line;
    EXPECT_EQ(line.find("Large oak"), std::string::npos) << line;
    EXPECT_EQ(line.find("Rocket"), std::string::npos) << line;
  }
}

}  // namespace
