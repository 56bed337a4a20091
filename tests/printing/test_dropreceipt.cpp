// Drop receipts printed on a test receipt printer into PDF and read back with pdftotext: the
// tags, the blocks, the invoice numbers, the width, and the refusals.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "labelfixture.h"
#include "platform/printerchoice.h"
#include "platform/qtext.h"
#include "printing/dropreceipt.h"
#include "support/messageboxrecorder.h"

namespace {

using namespace labelfixture;

// Drop 10 delivers the oak table and the wardrobe, both on invoice 505, and collects the
// kettle; drop 11 has no items and no instructions; drop 12 has instructions of blanks only.
const char* const kDrops = R"SQL(
INSERT INTO items (ItemId, ItemNumber, ItemName, fkItemTypeId, fkItemStatusId, fkLocationId, PartsCount, ItemPrice, fkItemPriceVatCodeId, DateAdded, ElecTestResult)
  VALUES (6, 1005, 'Pine wardrobe', 1, 3, 3, 1, 40, 1, '2024-03-07', 1);
INSERT INTO InvoiceLines (fkInvoiceId, LineDescription, fkItemId, cLineTotal) VALUES (7, 'Wardrobe', 6, 40);
INSERT INTO drops (DropId, DropDate, fkVanId, fkDropSlotId, fkDropAddressId, DropInstructions)
  VALUES (10, '2024-08-15', 2, 2, 2, 'Ring twice [drop_van_name] [invoice_numbers]');
INSERT INTO drops (DropId, DropDate, fkVanId, fkDropSlotId, fkDropAddressId, DropInstructions) VALUES (11, '2024-08-16', 2, 2, 3, '');
INSERT INTO drops (DropId, DropDate, fkVanId, fkDropSlotId, fkDropAddressId, DropInstructions) VALUES (12, '2024-08-17', 2, 2, 3, '   ');
INSERT INTO ItemDropLinks (fkDropId, fkItemId, delivery) VALUES (10, 2, 1);
INSERT INTO ItemDropLinks (fkDropId, fkItemId, delivery) VALUES (10, 5, 0);
INSERT INTO ItemDropLinks (fkDropId, fkItemId, delivery) VALUES (10, 6, 1);
)SQL";

// Nine lines, of which the last carries the current time and is checked and removed by lines().
// Every block comes with its not_ counterpart, so each drop prints one side of each condition.
const char* const kTemplate = R"(Date [drop_date] Slot [drop_slot_name] Van [drop_van_name]
[drop_instructions_entered]Notes: [drop_instructions][/drop_instructions_entered][not_drop_instructions_entered]No notes[/not_drop_instructions_entered]
[drop_has_deliveries]Deliveries:[/drop_has_deliveries][not_drop_has_deliveries]Nothing to deliver[/not_drop_has_deliveries]
[drop_has_collections]Collections:[/drop_has_collections][not_drop_has_collections]Nothing to collect[/not_drop_has_collections]
[drop_items_list]
With invoices:
[drop_items_list_invoices]
Invoices [invoice_numbers]
Printed [date_today] [time_now])";

// Serves as the printer's name, the configured receipt printer and the start of the PDF file
// names.
const char* const kPrinter = "Receipt Printer";

// Adds drops and a receipt printer that writes PDF files into a temporary directory. A test sets
// the template, calls print, and reads the n-th receipt back with lines(n).
class DropReceipts : public LabelDatabase {
 protected:
  void SetUp() override {
    // The rows added next refer to the base fixture's van, slot, addresses, items and invoice 7,
    // so they can only go in after it.
    LabelDatabase::SetUp();
    exec(kDrops);
    printerchoice::setTestPrinters({kPrinter}, fromQ(dir.path()));
    localOptions.EPOS.receiptPrinterName = kPrinter;
    // Zero is the setting under which the long text of the width test stays on one line.
    localOptions.EPOS.receiptWidth = 0;
    remoteOptions.PrintedDropSummaryText = kTemplate;
  }
  void TearDown() override {
    // The test printers are set through a namespace function and outlive the fixture object, so
    // they are cleared here, while the directory they write to still exists.
    printerchoice::setTestPrinters({}, "");
    LabelDatabase::TearDown();
  }
  int pdfCount() const { return static_cast<int>(QDir(dir.path()).entryList({"*.pdf"}, QDir::Files).size()); }
  // The non-empty lines of the n-th receipt, trimmed; the time stamp line checked and dropped.
  std::vector<std::string> lines(int n = 1) {
    // Receipts are numbered from 1 in the order they were printed in the test.
    const QString pdf = dir.filePath(QString(kPrinter) + "-" + QString::number(n) + ".pdf");
    // These checks are EXPECT because ASSERT can only be used in a function that returns void.
    EXPECT_TRUE(QFile::exists(pdf));
    QProcess p;
    // The dash sends the text to standard output. The tool has to be on the path; if it cannot
    // start, the wait below fails.
    p.start("pdftotext", {pdf, "-"});
    EXPECT_TRUE(p.waitForFinished(30000));
    std::vector<std::string> out;
    static const QRegularExpression stamp(R"(^Printed \d\d/\d\d/\d{4} \d\d:\d\d$)");
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
      // pdftotext ends a page with a form feed, which would otherwise count as a line of its own.
      const QString t = line.trimmed().remove(QChar('\f'));
      if (t.isEmpty()) continue;
      // A line starting with this word never reaches the result, so a template using it for other
      // text would fail the stamp check.
      if (t.startsWith("Printed ")) {
        EXPECT_TRUE(stamp.match(t).hasMatch()) << fromQ(t);
        continue;
      }
      out.push_back(fromQ(t));
    }
    return out;
  }
  // Each call uses its own PrintClass, and the error text is copied out before that object is
  // gone.
  bool print(int dropId) {
    PrintClass print;
    const bool ok = print.printDropReceipt(dropId);
    lastError = print.getLastError();
    return ok;
  }

  QTemporaryDir dir;
  std::string lastError;
  // Tests expect this to stay empty: a refusal is reported through the return value and the error
  // text, not in a message box.
  testsupport::MessageBoxRecorder boxes;
};

// Takes a copy, so a braced list can be passed and the caller's lines keep their order. Duplicates
// still count in the comparison.
std::vector<std::string> sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

TEST_F(DropReceipts, DeliveriesAndCollectionsWithTheirInvoice) {
  ASSERT_TRUE(print(10)) << lastError;
  const auto got = lines();
  // Four heading lines, three items, "With invoices:", the three items again and the invoice line
  // make 12. It is an ASSERT because the indexes below would otherwise run past the end.
  ASSERT_EQ(got.size(), 12u) << ::testing::PrintToString(got);
  // The fixed lines in their places, the item lines in the order the links came.
  EXPECT_EQ(got[0], "Date 15/08/2024 Slot Morning Van Blue van");
  // The stored instructions contain two tags. The van's tag has already been replaced by then, so
  // its copy stays as text, while invoice_numbers is replaced later and turns into 505.
  EXPECT_EQ(got[1], "Notes: Ring twice [drop_van_name] 505") << "the instructions go in after the van's tag";
  EXPECT_EQ(got[2], "Deliveries:");
  EXPECT_EQ(got[3], "Collections:");
  EXPECT_EQ(sorted({got[4], got[5], got[6]}),
            sorted({"Deliver Large oak table", "Deliver Pine wardrobe", "Collect Kettle"}));
  EXPECT_EQ(got[7], "With invoices:");
  // The oak table and the wardrobe are both on invoice id 7, number 505. The kettle's only line is
  // a refund, and it prints without a number.
  EXPECT_EQ(sorted({got[8], got[9], got[10]}),
            sorted({"Deliver Large oak table (Inv 505)", "Deliver Pine wardrobe (Inv 505)", "Collect Kettle"}));
  EXPECT_EQ(got[11], "Invoices 505") << "once for both items";
  EXPECT_EQ(pdfCount(), 1);
  EXPECT_TRUE(boxes.empty());
  QProcess info;
  info.start("pdfinfo", {dir.filePath(QString(kPrinter) + "-1.pdf")});
  ASSERT_TRUE(info.waitForFinished(30000));
  EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression("Title:\\s+Receipt")));
}

TEST_F(DropReceipts, TheBlocksOfEachCondition) {
  // Without links: the not_ blocks stay, without their markers.
  ASSERT_TRUE(print(11)) << lastError;
  // The two item lists are empty and leave no line, and the empty invoice list leaves the bare
  // word, so six lines remain.
  EXPECT_EQ(lines(1), (std::vector<std::string>{"Date 16/08/2024 Slot Morning Van Blue van", "No notes",
                                                "Nothing to deliver", "Nothing to collect", "With invoices:",
                                                "Invoices"}));
  // Blanks are entered instructions.
  ASSERT_TRUE(print(12)) << lastError;
  // Drop 12's instructions are three spaces; the condition counts them as text, and trimming the
  // line removes them again.
  EXPECT_EQ(lines(2)[1], "Notes:");
}

TEST_F(DropReceipts, TemplatesOfTheirOwn) {
  struct Case {
    const char* what;
    const char* templateText;
    std::vector<std::string> expected;
  };
  // All cases print drop 11, which has no items. In the first, the collections block would be cut
  // if it were closed; the stray closing marker goes as well, and the empty list leaves just "B".
  const Case cases[] = {
      {"a block without its closing marker stays, its opening marker goes",
       "A [drop_has_collections]kept\nB [/not_drop_has_collections] [drop_items_list_invoices]", {"A kept", "B"}},
      {"no tags", "Thank you\nfor your donation (Inv)", {"Thank you", "for your donation (Inv)"}},
      {"the markers of other names stay", "[drop_notes] [/x]", {"[drop_notes] [/x]"}},
  };
  int n = 0;
  for (const Case& c : cases) {
    remoteOptions.PrintedDropSummaryText = c.templateText;
    ASSERT_TRUE(print(11)) << c.what << ": " << lastError;
    // The counter moves once per case, in step with the one PDF each print adds.
    EXPECT_EQ(lines(++n), c.expected) << c.what;
  }
}

TEST_F(DropReceipts, AnEmptyTemplateStillStartsAndEndsAJob) {
  remoteOptions.PrintedDropSummaryText.clear();
  ASSERT_TRUE(print(10)) << lastError;
  EXPECT_EQ(pdfCount(), 1);
  EXPECT_TRUE(lines().empty());
}

TEST_F(DropReceipts, Refusals) {
  // No row has this id, and the printer is still set, so only the drop can be the reason. Below it
  // is the reverse: drop 10 exists and the printer name is empty.
  EXPECT_FALSE(print(999));
  EXPECT_EQ(lastError, "The specified drop could not be found in the database");
  localOptions.EPOS.receiptPrinterName.clear();
  EXPECT_FALSE(print(10));
  EXPECT_EQ(lastError, "No printer specified.");
  // Neither refusal may start a job, as even an empty one would leave a file.
  EXPECT_EQ(pdfCount(), 0);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(DropReceipts, TheReceiptWidthNarrowsTheWrapping) {
  exec("update drops set DropInstructions='Leave the parcel with the neighbour at number twelve if nobody answers "
       "the door, and ring the office before you leave' where DropId=11;\n");
  // With nothing but the instructions in the template, the number of lines is the number of wraps.
  remoteOptions.PrintedDropSummaryText = "[drop_instructions]";
  ASSERT_TRUE(print(11)) << lastError;
  localOptions.EPOS.receiptWidth = 2400;  // two inches at the test printer's 1200 dots per inch
  ASSERT_TRUE(print(11)) << lastError;
  // The first receipt was printed with the width of 0 from SetUp, the second with 2400.
  const size_t wide = lines(1).size(), narrow = lines(2).size();
  EXPECT_EQ(wide, 1u);
  EXPECT_GT(narrow, 2u);
}

}  // namespace
