// Drop sheets: the jobs chosen per van or for all vans, each job's header, list barcode, drop
// sections, items table and footer, on the recording canvas (texts, fonts, fills, barcodes read
// back from their bars) and into PDF files on a test printer read back with pdftotext.
#include <gtest/gtest.h>

#include <QAction>
#include <QDateEdit>
#include <QDir>
#include <QTabWidget>
#include <QProcess>
#include <QTemporaryDir>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/remoteoptions.h"
#include "drops/dropslistfixture.h"
#include "platform/printerchoice.h"
#include "platform/qtext.h"
#include "printing/printdevice.h"
#include "printing/printjob.h"
#include "support/modaldriver.h"
#include "support/recordingprintdevice.h"
#include "ui/recordlist.h"
#include "shell/mainwindow.h"
#include "support/loggedinwindow.h"
#include "support/messageboxrecorder.h"
#include "ui/scripthost.h"
#include <QTest>

namespace {

using dropsTest::DropsListTest;
using dropsTest::exec;
using dropsTest::number;
using Op = testsupport::RecordingPrintDevice::Op;

// The texts of the Code 39 barcodes drawn, top to bottom: each barcode's bars are read back
// from its lines and matched against the job's own table of characters.
std::vector<std::string> barcodeTexts(const std::vector<Op>& ops) {
  // Lines that share a page and a top edge belong to one barcode. The map's order gives pages
  // first and then tops, and the set drops an x drawn twice, so a repeated line does not widen a
  // bar.
  std::map<std::pair<int, int>, std::set<int>> bars;  // (page, top) -> the x of each line
  for (const Op& o : ops)
    if (o.kind == Op::Line) bars[{o.page, o.rect.top}].insert(o.rect.left);
  // The job object serves only for its character table here; nothing is printed through it.
  PrintJobClass table;
  std::vector<std::string> texts;
  for (const auto& [where, xs] : bars) {
    // Run lengths of bars and gaps; the narrowest bar is one narrow width.
    std::vector<std::pair<bool, int>> runs;  // (bar, length)
    // The walk runs from the first drawn x to the last, so a run list begins and ends with a bar.
    // An entry exists only once an x was inserted, so begin() and rbegin() are valid.
    for (int x = *xs.begin(); x <= *xs.rbegin();) {
      const bool bar = xs.count(x) != 0;
      // One pass of the inner loop takes one run. Lines at x 10, 11, 12 and 15 give a bar of 3, a
      // gap of 2 and a bar of 1. The bound ends the last run, after which no x is found.
      int n = 0;
      while (x <= *xs.rbegin() && (xs.count(x) != 0) == bar) ++x, ++n;
      runs.emplace_back(bar, n);
    }
    // The start value of 1073741824 exceeds the length of a run on these pages, so the first bar
    // replaces it. Gaps are left out because the bars set the unit that the gaps are measured in.
    int narrow = 1 << 30;
    for (const auto& [bar, n] : runs)
      if (bar) narrow = std::min(narrow, n);
    std::string text, pattern;
    // Looks the collected pattern up in the table and starts a new one. A pattern the table does
    // not hold adds no character, so a badly drawn bar shows up as a shorter text in the
    // comparison.
    auto endCharacter = [&] {
      for (const TBarcodeChar& c : table.getBarcodeChars())
        if (pattern == c.pattern) text += c.character;
      pattern.clear();
    };
    for (const auto& [bar, n] : runs) {
      if (bar) {
        // Upper case stands for wide. With a narrow width of 2, a bar of 2 gives b and a longer
        // one B; a gap of 2 ends the character, a gap of 6 gives w and another gap W.
        pattern += n == narrow ? 'b' : 'B';
      } else if (n == narrow) {
        // A gap as thin as the narrowest bar lies between two characters. The gaps inside a
        // character are at least three times that width, so the two kinds cannot be confused.
        endCharacter();
      } else {
        // The comparison is exact, so a gap one pixel off three widths reads as a wide one and the
        // character is not recognised.
        pattern += n == 3 * narrow ? 'w' : 'W';
      }
    }
    // No gap follows the last character. Without this call the closing asterisk would be lost and
    // the text would keep its opening one.
    endCharacter();
    // Code 39 frames its text in asterisks: *DR-5* becomes DR-5. The length test keeps a lone
    // asterisk from counting as both ends. A text without the frame is returned as read, so the
    // comparison exposes it.
    if (text.size() >= 2 && text.front() == '*' && text.back() == '*') text = text.substr(1, text.size() - 2);
    texts.push_back(text);
  }
  // There is one entry per barcode, even when nothing could be read from it, so the tests can rely
  // on the number of entries.
  return texts;
}

// Prints the drops list onto the recording canvas with the printing options fixed. The tests
// change an option and print again without setting up the frame anew, so a job takes its options
// when it is printed.
class DropSheetsTest : public DropsListTest {
 protected:
  // The base set-up runs first, so the options written here replace whatever it leaves in these
  // global settings.
  void SetUp() override {
    DropsListTest::SetUp();
    // The printer registered here and the regular printer's name must be the same text. Its PDF
    // files go to the temporary folder, which is new for each test.
    printerchoice::setTestPrinters({"Office Laser"}, fromQ(pdfDir.path()));
    localOptions.regularPrinterName = "Office Laser";
    localOptions.regularPrinterAsk = false;
    localOptions.regularPrinterLandscape = false;
    // barcodeTexts compares run lengths exactly, so the bar widths are pinned instead of being
    // left to a machine's local settings.
    localOptions.barcodeThinWidthMultiplier = 1.0;
    localOptions.barcodeThickWidthMultiplier = 1.0;
    // printedLines reads the activity log, so logging is switched on for the whole fixture.
    remoteOptions.LogActivity = true;
    remoteOptions.DropSheetsPrintBarcodes = true;
    remoteOptions.DropSheetGiftAidDeclarationReminders = true;
    remoteOptions.PrintItemWeightsOnDropSheets = true;
    remoteOptions.PrintInvoiceNumbersOnDropSheets = true;
    remoteOptions.PrintModelSerialNumbersOnDropSheets = true;
    // These two texts replace Deliver or Collect in an item's row, and the items table test looks
    // for them literally.
    remoteOptions.ScrapText = "SCRAP";
    remoteOptions.ViewText = "ON VIEW";
    // With no footer text, a test that is not about the footer has none among the recorded texts.
    remoteOptions.DropSheetFooter = "";
  }
  void TearDown() override {
    // The registered printers are global and would outlast this test, while their folder is
    // deleted along with the fixture.
    printerchoice::setTestPrinters({}, "");
    DropsListTest::TearDown();
  }

  // Keeps the log lines written for printed drop lists. rfind with position 0 matches only at the
  // start of a line, so a line that merely contains the phrase is left out.
  std::vector<std::string> printedLines() {
    std::vector<std::string> out;
    for (const std::string& l : activityLines())
      if (l.rfind("Printed drops list: ", 0) == 0) out.push_back(l);
    return out;
  }
  // Builds the log line expected for a job: the days are counted from today as in day(), and the
  // title is All vans or a van's name, with a suffix when only the selection was printed.
  static std::string jobTitle(int days, const std::string& title) {
    return "Printed drops list: Drops for " + longDay(day(days)) + " - " + title;
  }
  // Reads the name from the database, so the tests do not depend on how the vans are called. It
  // uses EXPECT because gtest's ASSERT macros cannot stand in a function that returns a value.
  static std::string vanName(int vanId) {
    DataSet ds;
    EXPECT_TRUE(DataModule_SQLServer->RunSelectQuery(ds, "select VanName from vans where VanId=" + std::to_string(vanId)));
    return ds.eof() ? "" : ds.field(0).asString();
  }
  static int contactOf(int addressId) {
    return number("select fkContactId from addresses where AddressId=" + std::to_string(addressId));
  }
  // The texts drawn at that font size, in order.
  std::vector<std::string> textsAt(int size) const {
    // The font size tells the parts of a sheet apart: 16 is the title, 10 the job details, 8 the
    // printing line and 6 the Info cells. One text at 16 therefore means one job.
    std::vector<std::string> out;
    for (const Op& o : canvas.ops())
      if ((o.kind == Op::Text || o.kind == Op::ClippedText) && o.font.size == size) out.push_back(o.text);
    return out;
  }
  // The whole text must match: where "Signed: Check every item" is drawn, asking for "Check every
  // item" gives false.
  bool drawn(const std::string& text) const { return canvas.findText(text) != nullptr; }
  // Clears first, so that exactly the given rows end up selected, whatever the list had selected
  // before.
  void selectRows(const std::vector<int>& rows) {
    frame->RzListView_Drops->clearSelection();
    for (int r : rows) frame->RzListView_Drops->setRowSelected(r, true);
  }

  QTemporaryDir pdfDir;
  // The page size is the base of the positions the tests compute: 100 pixels of margin leave 3800
  // across and a bottom edge at 5900.
  testsupport::RecordingPrintDevice canvas{4000, 6000};
};

// ---- choosing the jobs ----------------------------------------------------------------------

TEST_F(DropSheetsTest, OneJobPerVanWithDropsDisabledVansIncludedOrOneForAllVans) {
  const int address = addAddress("KS1 1AA");
  // Vans 1 and 2 get drops and van 3 gets none. Van 1 has the first and third, so its job must
  // gather drops that do not follow each other in the list.
  const int a = addDrop(address, 50, 1), b = addDrop(address, 50, 2), c = addDrop(address, 50, 1);
  // The van is disabled before the frame is set up, so the frame knows it only as a disabled van.
  exec("update vans set disabled=1 where VanId=2");
  setUpOn(50);
  // The rows chosen further down are positions in this list, so a different order would select the
  // wrong drops.
  ASSERT_EQ(listedDrops(), (std::vector<int>{a, b, c}));

  frame->ToolButton_PrintAllDrops->trigger();
  EXPECT_EQ(canvas.documents(), 2) << "van 3 has no drop in the list";
  EXPECT_EQ(textsAt(16), (std::vector<std::string>{vanName(1), vanName(2)}));

  canvas.clear();
  frame->PrintOneListforallVans1->trigger();
  EXPECT_EQ(textsAt(16), std::vector<std::string>{"All vans"});

  // Selected drops only: the van without a selected drop prints nothing.
  canvas.clear();
  // Rows 0 and 2 are drops a and c, both on van 1.
  selectRows({0, 2});
  frame->ToolButton_PrintSelectedDrops->trigger();
  EXPECT_EQ(textsAt(16), std::vector<std::string>{vanName(1)});
  EXPECT_EQ(canvas.documentTitle(), "Drops for " + longDay(day(50)) + " - " + vanName(1) + " (selected drops only)");

  canvas.clear();
  frame->PrintSeperateListsforEachVan1->trigger();
  // The four commands have printed two, one, one and two jobs by now, which makes the six log
  // lines compared next.
  EXPECT_EQ(textsAt(16), (std::vector<std::string>{vanName(1), vanName(2)})) << "the selection does not count";

  // The activity lines, sorted: one per job printed.
  EXPECT_EQ(printedLines(), (std::vector<std::string>{jobTitle(50, "All vans"), jobTitle(50, vanName(1)),
                                                     jobTitle(50, vanName(1)),
                                                     jobTitle(50, vanName(1) + " (selected drops only)"),
                                                     jobTitle(50, vanName(2)), jobTitle(50, vanName(2))}));
  EXPECT_TRUE(boxes->empty());
}

TEST_F(DropSheetsTest, TheOneListTitleIsTheVanShownAndNothingSelectedIsRefused) {
  const int address = addAddress("KS1 2AA");
  addDrop(address, 51, 2);
  // Normal mode with van 2 preselected; the slot is not limited.
  setUpOn(51, false, 2);
  // If the van were not shown, the title below would be All vans and the failure would point at
  // the wrong place.
  ASSERT_EQ(frame->getSelectedVanId(), 2);
  frame->PrintOneListforallVans1->trigger();
  EXPECT_EQ(textsAt(16), std::vector<std::string>{vanName(2)});

  canvas.clear();
  // The count is taken after the clear, so the comparison holds whether or not clearing resets it.
  const int before = canvas.documents();
  // The refusal depends on an empty selection, so whatever the set-up or the first print left
  // selected is removed.
  frame->RzListView_Drops->clearSelection();
  frame->ToolButton_PrintSelectedDrops->trigger();
  ASSERT_EQ(boxes->count(), 1u);
  EXPECT_EQ(boxes->last().text,
            "No drops selected, select one or more drops from the list or press \"Print All Drops\".");
  EXPECT_EQ(boxes->last().caption, "");
  EXPECT_EQ(boxes->last().icon, MsgIcon::Error);
  EXPECT_EQ(canvas.documents(), before);
  // The single line belongs to the first print; the refused command adds none.
  EXPECT_EQ(printedLines().size(), 1u);
}

// ---- the header and the list barcode --------------------------------------------------------

TEST_F(DropSheetsTest, ADayListHasItsListBarcodeAndNoDateHeadingsASearchListTheReverse) {
  const int address = addAddress("KS1 3AA");
  // The second drop lies a day later. It must stay out of the day list and appear in the search
  // over both days.
  const int a = addDrop(address, 52), b = addDrop(address, 53);
  setUpOn(52);
  frame->PrintOneListforallVans1->trigger();
  // The code holds the day, the van and the slot, and -1 stands for no limit on van or slot.
  const std::string dayCode = "DL-" + fromQ(day(52).toString("yyyyMMdd")) + "/-1/-1";
  EXPECT_EQ(frame->getDayListCode(), dayCode);
  // The list's code comes first because it is in the header, above the first drop section.
  EXPECT_EQ(barcodeTexts(canvas.ops()), (std::vector<std::string>{dayCode, "DR-" + std::to_string(a)}));
  EXPECT_FALSE(drawn(shortDate(day(52))));
  // The header: the title at 16 points and the driver's line at 12, both bold; the job details
  // at 10 and the printing line at 8.
  const Op* title = canvas.findText("All vans");
  const Op* driver = canvas.findText("Driver ......................................");
  ASSERT_TRUE(title && driver);
  EXPECT_TRUE(title->font.bold && driver->font.bold);
  EXPECT_EQ(driver->font.size, 12);
  EXPECT_EQ(driver->y, title->y);
  // The printable width is 4000 less 100 on either side. Six tenths of 3800 is 2280, so the
  // driver's line starts at x 2380.
  EXPECT_EQ(driver->x, 100 + static_cast<int>(0.6f * 3800));
  std::vector<std::string> small = textsAt(8);
  ASSERT_EQ(small.size(), 1u);
  // The English locale is named explicitly, so the expected weekday does not change with the
  // language of the machine running the test.
  EXPECT_EQ(small.front().rfind("Printed " + fromQ(QLocale(QLocale::English).toString(QDate::currentDate(), "dddd")), 0), 0u)
      << small.front();
  EXPECT_NE(small.front().find(" by " + currentOperator.getOperatorName()), std::string::npos);
  EXPECT_EQ(textsAt(10).size(), 1u) << "the job details' title";

  // Without the option neither barcode is drawn.
  remoteOptions.DropSheetsPrintBarcodes = false;
  canvas.clear();
  frame->PrintOneListforallVans1->trigger();
  // This also shows that the sheet draws no lines besides its barcodes, which barcodeTexts relies
  // on when it takes each line for part of a bar.
  EXPECT_TRUE(canvas.ops(Op::Line).empty());

  // A search over both days: a date heading per drop and no list code.
  remoteOptions.DropSheetsPrintBarcodes = true;
  frame->RzPageControl1->setCurrentWidget(frame->TabSheet_Search);
  frame->DateTimePicker_Search_StartDate->setDate(day(52));
  // The end date is included in the search, so day 53 is enough to reach the second drop.
  frame->DateTimePicker_Search_EndDate->setDate(day(53));
  testsupport::click(*frame, "Button_Search");
  ASSERT_EQ(listedDrops(), (std::vector<int>{a, b}));
  canvas.clear();
  frame->PrintOneListforallVans1->trigger();
  EXPECT_EQ(barcodeTexts(canvas.ops()), (std::vector<std::string>{"DR-" + std::to_string(a), "DR-" + std::to_string(b)}));
  const Op* first = canvas.findText(shortDate(day(52)));
  const Op* second = canvas.findText(shortDate(day(53)));
  ASSERT_TRUE(first && second);
  EXPECT_TRUE(first->font.bold);
  // Comparing y alone works because two short sections fit on the first page; across pages the
  // page number would have to be compared too.
  EXPECT_LT(first->y, second->y);
}

// ---- the drop section ------------------------------------------------------------------------

TEST_F(DropSheetsTest, TheSectionsPhonesContactTypeAndGiftAidReminder) {
  struct Case {
    const char* name;
    const char* phone;
    const char* mobile;
    const char* alternate;
    // Type 3 is the Gift Aid donor, the one whose type text carries the addition; type 1 is
    // printed as plain Individual.
    int donorType;
    bool scanned;
    bool reminders;
    // The blanks count: without a phone number one blank stands in its place, so a mobile alone
    // starts with two blanks, and no number at all leaves a single blank.
    std::string phones;  // the heading's first cell
    bool reminded;
  } cases[] = {
      {"only a mobile", "", "07700 900123", "", 1, false, true, "  Mob: 07700 900123", false},
      {"all three", "01632 960001", "07700 900123", "01632 960002", 1, false, true,
       "01632 960001 Mob: 07700 900123 Alt: 01632 960002", false},
      {"none", "", "", "", 1, false, true, " ", false},
      {"a donor not scanned", "01632 960001", "", "", 3, false, true, "01632 960001", true},
      {"a donor scanned", "01632 960001", "", "", 3, true, true, "01632 960001", false},
      {"reminders off", "01632 960001", "", "", 3, false, false, "01632 960001", false},
  };
  // The counter is raised before use, so the six cases take days 55 to 60 and each list holds one
  // drop.
  int days = 54;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int address = addAddress("KS1 4AA");
    const int contactId = contactOf(address);
    // The contact is changed before the frame is set up, so the list loads the new values. The
    // contact type is fixed as well, because its name is part of the text checked.
    DataModule_SQLServer->RunExecQuery(
        "update contacts set phone=?, mobile=?, AlternatePhone=?, fkGiftAidDonorTypeId=?, GiftAidDeclarationScanned=?, "
        "fkContactTypeId=1 where ContactId=?",
        {db::Value(c.phone), db::Value(c.mobile), db::Value(c.alternate), db::Value(c.donorType),
         db::Value(c.scanned), db::Value(contactId)});
    remoteOptions.DropSheetGiftAidDeclarationReminders = c.reminders;
    addDrop(address, ++days);
    setUpOn(days);
    canvas.clear();
    frame->PrintOneListforallVans1->trigger();
    const Op* phones = canvas.findText(c.phones);
    ASSERT_NE(phones, nullptr) << c.phones;
    EXPECT_TRUE(phones->font.bold);
    // The new string hides the helper of the same name already within its own initializer, hence
    // the fully qualified call.
    const std::string number =
        std::to_string(::dropsTest::number("select ContactNumber from contacts where ContactId=" + std::to_string(contactId)));
    const std::string type = c.donorType == 3 ? "Individual (Gift Aid) " + number : "Individual " + number;
    const Op* typeText = canvas.findText(type);
    ASSERT_NE(typeText, nullptr) << type;
    // The heading is one row: the phones on the left, the slot in the middle and the contact type
    // to the right, on the same y.
    EXPECT_EQ(typeText->y, phones->y);
    EXPECT_GT(typeText->x, phones->x);
    EXPECT_TRUE(drawn("All day")) << "the slot between them";
    // The reminder needs three things at once: a Gift Aid donor, no scanned declaration and the
    // option switched on. The last three cases change one of them at a time.
    EXPECT_EQ(drawn("*** Gift Aid Declaration Required ***"), c.reminded);
    EXPECT_TRUE(drawn("Ms Test Person, 1 Test Row, KS1 4AA")) << "the name and address";
  }
}

TEST_F(DropSheetsTest, TheItemsTableOptionsAndInstructions) {
  const int address = addAddress("KS1 5AA");
  const int dropId = addDrop(address, 60);
  // This drop gets no items, to show the text printed in place of a table.
  const int empty = addDrop(address, 60);
  DataModule_SQLServer->RunExecQuery("update drops set DropOptionsText=?, DropInstructions=? where DropId=?",
                                     {db::Value("Two-person lift"), db::Value("Ring twice"), db::Value(dropId)});
  exec("update ItemStatus set IsView=1 where ItemStatusId=7");  // scrapped and on view: scrap wins
  // Item 2 has a serial number and no model, item 3 the reverse, so each label is checked without
  // the other beside it.
  exec("update items set fkItemStatusId=7, ModelNumber='', SerialNumber='SN-77', ItemWeight=40 where ItemId=2");
  exec("update items set fkItemStatusId=6, ModelNumber='M-1', SerialNumber='', ItemWeight=2.5, LastInvoiceId=2 "
       "where ItemId=3");
  // Items 4 and 5 have neither model nor serial number, so the invoice is all that could stand
  // under their names.
  exec("update items set ModelNumber='', SerialNumber='', LastInvoiceId=2 where ItemId=4");
  exec("update items set ModelNumber='', SerialNumber='', LastInvoiceId=1 where ItemId=5");
  // The last argument is true for a delivery and false for a collection.
  link(dropId, 2, false);
  link(dropId, 3, false);  // sold, but collected: no invoice number
  link(dropId, 4, true);
  link(dropId, 5, true);   // unsold: no invoice row
  // The sheet shows the invoice's number, not its key in the database, so the expected text is
  // looked up.
  const std::string invoice = std::to_string(number("select InvoiceNumber from invoices where InvoiceId=2"));
  auto itemNumber = [](int id) {
    return std::to_string(number("select ItemNumber from items where ItemId=" + std::to_string(id)));
  };
  auto itemName = [](int id) {
    DataSet ds;
    EXPECT_TRUE(DataModule_SQLServer->RunSelectQuery(ds, "select ItemName from items where ItemId=" + std::to_string(id)));
    return ds.field(0).asString();
  };
  setUpOn(60);
  frame->PrintOneListforallVans1->trigger();
  EXPECT_TRUE(boxes->empty());

  const Op* options = canvas.findText("Options: Two-person lift");
  const Op* instructions = canvas.findText("Instructions: Ring twice");
  ASSERT_TRUE(options && instructions);
  EXPECT_TRUE(options->font.bold);
  EXPECT_FALSE(instructions->font.bold);

  // One row per item in link order: kind, number, name (and its extra line), info at 6 points.
  std::vector<std::string> kinds;
  // The result follows the order of this loop, not the order on the page. Collect is absent
  // because both collected items print their scrap or view text instead of it.
  for (const char* k : {"SCRAP", "ON VIEW", "Deliver", "Collect"})
    if (const Op* o = canvas.findText(k)) kinds.push_back(std::string(k) + (o->font.bold ? " bold" : ""));
  EXPECT_EQ(kinds, (std::vector<std::string>{"SCRAP bold", "ON VIEW bold", "Deliver"}));
  // Bold marks the whole row of a scrapped item, its name included; an ordinary delivery stays in
  // normal type.
  EXPECT_TRUE(canvas.findText(itemName(2))->font.bold);
  EXPECT_FALSE(canvas.findText(itemName(4))->font.bold);
  EXPECT_TRUE(drawn("S/N: SN-77")) << "no model";
  // The four blanks after the value belong to the drawn text, and findText compares whole texts,
  // so they must be spelled out.
  EXPECT_TRUE(drawn("Model: M-1    ")) << "collected: no invoice";
  EXPECT_TRUE(drawn("Invoice: " + invoice + "    "));
  // A text line is 4 * 9 = 36 pixels high and one pixel separates the lines, so the invoice stands
  // 37 pixels below the row's first line.
  EXPECT_EQ(canvas.findText("Invoice: " + invoice + "    ")->y, canvas.findText(itemNumber(4))->y + 4 * 9 + 1)
      << "the line under the delivered item's name";
  // The Info cell: the status, then the location and the weight.
  const std::vector<std::string> info = textsAt(6);
  EXPECT_NE(std::find(info.begin(), info.end(), "Scrapped"), info.end());
  bool weighed = false;
  // The ending is four blanks, the weight with two decimals and the unit, 12 characters in all.
  // The length is tested first because size() - 12 would wrap round for a shorter text and substr
  // would throw.
  for (const std::string& t : info) weighed = weighed || (t.size() > 11 && t.substr(t.size() - 12) == "    40.00 KG");
  EXPECT_TRUE(weighed);
  // No heading row: the captions are never drawn.
  for (const char* caption : {"Drop Type", "Item Number", "Item Name", "Info"}) EXPECT_FALSE(drawn(caption)) << caption;
  EXPECT_TRUE(drawn(itemNumber(5)));
  EXPECT_TRUE(drawn(itemName(5))) << "the unsold delivery's name alone";
  EXPECT_TRUE(drawn("No items have been added to this drop"));
  // The drop without items still gets its section and its barcode.
  EXPECT_EQ(barcodeTexts(canvas.ops()), (std::vector<std::string>{"DL-" + fromQ(day(60).toString("yyyyMMdd")) + "/-1/-1",
                                                                 "DR-" + std::to_string(dropId),
                                                                 "DR-" + std::to_string(empty)}));

  // Options off: no invoice, model or weight texts.
  remoteOptions.PrintItemWeightsOnDropSheets = false;
  remoteOptions.PrintInvoiceNumbersOnDropSheets = false;
  remoteOptions.PrintModelSerialNumbersOnDropSheets = false;
  canvas.clear();
  frame->PrintOneListforallVans1->trigger();
  // The labels are searched for inside the drawn texts. Asking drawn() for them would prove
  // nothing, as it compares a whole text and a value always follows the label.
  for (const Op& o : canvas.ops())
    if (o.kind == Op::Text || o.kind == Op::ClippedText) {
      EXPECT_EQ(o.text.find("Invoice: "), std::string::npos) << o.text;
      EXPECT_EQ(o.text.find("S/N: "), std::string::npos) << o.text;
      EXPECT_EQ(o.text.find(" KG"), std::string::npos) << o.text;
    }
}

TEST_F(DropSheetsTest, ASectionStartsANewPageWhenFewerThanSevenTextHeightsRemain) {
  std::vector<std::string> names;
  for (int i = 0; i < 40; ++i) {
    // The names differ, so findText leads to one section each although the address is the same.
    names.push_back("Ms Person " + std::to_string(i) + ", 1 Test Row, KS2 1AA");
    addDrop(addAddress("KS2 1AA", "Ms Person " + std::to_string(i)), 61);
  }
  setUpOn(61);
  frame->PrintOneListforallVans1->trigger();
  // Without a second page the checks below would hold without any break having been made.
  ASSERT_GT(canvas.pages(), 1);
  // The bottom is 5900 and seven lines take 252 pixels, so with the 15 pixels of spacing a
  // section's first text may stand at y 5663 at the lowest.
  const int textHeight = 4 * 9, bottom = 6000 - 100;
  int onLaterPages = 0;
  for (const std::string& name : names) {
    const Op* o = canvas.findText(name);
    ASSERT_NE(o, nullptr) << name;
    // The block's top is its text less the cell spacing (0.4 of a 38-pixel unit).
    EXPECT_LE(o->y - 15 + 7 * textHeight, bottom) << name;
    // Pages count from 1. The counter shows that whole sections moved on, not merely that a second
    // page was begun.
    if (o->page > 1) ++onLaterPages;
  }
  EXPECT_GT(onLaterPages, 0);
  // Every later page starts with its number and the job's title.
  EXPECT_TRUE(drawn("Page 2"));
}

// ---- the footer --------------------------------------------------------------------------------

TEST_F(DropSheetsTest, TheFooterIsTheOptionsTextOrTheScriptsAnswer) {
  // The two drops give the script a list of ids, whose order and commas are checked below.
  const int a = addDrop(addAddress("KS3 1AA"), 62), b = addDrop(addAddress("KS3 2AA"), 62);
  setUpOn(62);
  // The handler keeps its arguments in a global of the script, where a later script can read them,
  // and puts a prefix on the text so that its answer can be told from the option's own text.
  ASSERT_TRUE(runScriptText("seen = '' function onPrintDropSheetFooter(text, ids) "
                            "seen = text .. '|' .. table.concat(ids, ',') return 'Signed: ' .. text end"));
  remoteOptions.DropSheetFooter = "";
  frame->PrintOneListforallVans1->trigger();
  // Had the handler been asked about the empty text, its answer would have been exactly this
  // prefix.
  EXPECT_FALSE(drawn("Signed: "));
  std::string seen;

  remoteOptions.DropSheetFooter = "Check every item";
  canvas.clear();
  frame->PrintOneListforallVans1->trigger();
  EXPECT_TRUE(drawn("Signed: Check every item"));
  // The script's answer takes the place of the option's text and is not added to it.
  EXPECT_FALSE(drawn("Check every item"));
  // The handler's global is still there in a later script, so a small function is enough to hand
  // it back.
  ASSERT_TRUE(runScriptText("function readSeen() return seen end"));
  ASSERT_TRUE(callScriptEventString("readSeen", seen));
  EXPECT_EQ(seen, "Check every item|" + std::to_string(a) + "," + std::to_string(b));

  // Without a handler the option's text is printed unchanged.
  ASSERT_TRUE(runScriptText("onPrintDropSheetFooter = nil"));
  canvas.clear();
  frame->PrintOneListforallVans1->trigger();
  EXPECT_TRUE(drawn("Check every item"));
}

// ---- failures and the PDF ----------------------------------------------------------------------

class FailingEndDevice : public testsupport::RecordingPrintDevice {
 public:
  using RecordingPrintDevice::RecordingPrintDevice;
  // The recording is closed first, so the job looks ended on the canvas, and only then is the
  // failure reported with its reason.
  bool endDocument(std::string& error) override {
    RecordingPrintDevice::endDocument(error);
    error = "The printer is out of paper";
    return false;
  }
};

TEST_F(DropSheetsTest, AJobThatCannotBeginOrEndIsNotLogged) {
  addDrop(addAddress("KS4 1AA"), 63);
  setUpOn(63);
  // Only the next job fails to begin; the prints further down start normally.
  canvas.failNextBegin("paper jam");
  frame->PrintOneListforallVans1->trigger();
  ASSERT_EQ(boxes->count(), 1u);
  EXPECT_EQ(boxes->last().caption, "Cannot Print");
  EXPECT_EQ(boxes->last().icon, MsgIcon::Error);
  EXPECT_EQ(boxes->last().text, "Unable to start the print job: paper jam");

  {
    // No call installs this device: it receives the print while it exists, and the block limits it
    // to that one job.
    FailingEndDevice failing(4000, 6000);
    frame->PrintOneListforallVans1->trigger();
    ASSERT_EQ(boxes->count(), 2u);
    EXPECT_EQ(boxes->last().caption, "Printer Error");
  }
  // Neither the job that did not begin nor the one that failed at its end may leave a line in the
  // log.
  EXPECT_TRUE(printedLines().empty());

  // The drops or the vans cannot be read: the database's error, nothing printed or logged.
  db->renameTable("vans", "vans_gone");
  const int documents = canvas.documents();
  // Both ways of choosing the jobs read the vans, so each is tried, with the boxes emptied in
  // between to count one error per command.
  for (QAction* command : {frame->PrintOneListforallVans1, frame->ToolButton_PrintAllDrops}) {
    boxes->clear();
    command->trigger();
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().caption, "Error");
  }
  EXPECT_EQ(canvas.documents(), documents);
  EXPECT_TRUE(printedLines().empty());

  // The log read above is the one a printed job writes to: the same job, printed, is there.
  db->renameTable("vans_gone", "vans");
  boxes->clear();
  frame->PrintOneListforallVans1->trigger();
  EXPECT_TRUE(boxes->empty());
  EXPECT_EQ(printedLines(), std::vector<std::string>{jobTitle(63, "All vans")});
}

// A canvas on which a table is renamed as the job draws a given text: the reads the job makes
// after that point fail, half-way through it. Counts the documents ended; the table gets its
// name back with the canvas.
class RenamingDevice : public testsupport::RecordingPrintDevice {
 public:
  // Holds a reference to the database, which must outlive the device because the destructor still
  // renames a table through it.
  RenamingDevice(testsupport::TestDatabase& db, std::string table, std::string when)
      : RecordingPrintDevice(4000, 6000), db_(db), table_(std::move(table)), when_(std::move(when)) {}
  // Puts the name back only if it was changed. As this is the destructor, it also happens when a
  // failed ASSERT leaves the block early.
  ~RenamingDevice() override {
    if (renamed_) db_.renameTable(table_ + "_gone", table_);
  }
  // The text is recorded before the table goes, so the trigger text itself is on the canvas and
  // the failure falls on the reads after it.
  void drawText(int x, int y, const std::string& text) override {
    RecordingPrintDevice::drawText(x, y, text);
    plant(text);
  }
  // Cells are drawn clipped, so the trigger has to be watched for here too.
  void drawTextClipped(const PrintRect& clip, int x, int y, const std::string& text) override {
    RecordingPrintDevice::drawTextClipped(clip, x, y, text);
    plant(text);
  }
  bool endDocument(std::string& error) override {
    // Counted before the base class acts, so an attempt to end the document shows even if ending
    // it fails.
    ++ended;
    return RecordingPrintDevice::endDocument(error);
  }
  int ended = 0;

 private:
  // Acts once, on an exact match. A second rename would fail, as the table no longer has its old
  // name by then.
  void plant(const std::string& text) {
    if (renamed_ || text != when_) return;
    db_.renameTable(table_, table_ + "_gone");
    renamed_ = true;
  }
  testsupport::TestDatabase& db_;
  std::string table_, when_;
  bool renamed_ = false;
};

TEST_F(DropSheetsTest, AReadThatFailsHalfWayAbandonsTheWholeJob) {
  // The first drop delivers a sold item (its invoice number is read) and the second collects
  // one; the table goes as the first drop's name and address is drawn.
  exec("update items set LastInvoiceId=2 where ItemId=4");
  // The table to take away, and the read that then fails, which names the case in the test's
  // output.
  struct Case {
    const char* table;
    const char* read;
  } cases[] = {
      {"invoices", "the first drop's invoice number"},
      {"contacts", "the second drop's contact"},
      {"ItemLocations", "the second drop's items"},
  };
  int days = 70;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.read);
    ++days;
    // The drops ride on different vans. In the single list they share one job; with a list per
    // van, further down, they make two.
    const int first = addDrop(addAddress("KS7 1AA", "Ms First"), days, 1);
    const int second = addDrop(addAddress("KS7 2AA", "Ms Second"), days, 2);
    // An invoice number is printed only for a delivered item that is sold, so this link is what
    // makes the first drop read the invoices table.
    link(first, 4, true);
    link(second, 2, false);
    setUpOn(days);
    boxes->clear();
    {
      // The trigger is the heading text of the first drop. The document has begun by then and the
      // second drop's data is still to be read.
      RenamingDevice failing(*db, c.table, "Ms First, 1 Test Row, KS7 1AA");
      frame->PrintOneListforallVans1->trigger();
      ASSERT_EQ(boxes->count(), 1u);
      EXPECT_EQ(boxes->last().caption, "Error");
      EXPECT_EQ(boxes->last().icon, MsgIcon::Error);
      EXPECT_EQ(boxes->last().text.rfind("Failed to execute query\n", 0), 0u) << boxes->last().text;
      EXPECT_NE(boxes->last().text.find(c.table), std::string::npos) << "the database's reason";
      EXPECT_EQ(failing.documents(), 1);
      EXPECT_EQ(failing.abortedDocuments(), 1) << "the job begun is abandoned";
      EXPECT_EQ(failing.ended, 0) << "nothing of it reaches the printer";
      EXPECT_FALSE(failing.inDocument());
      // A failed read of the items must not pass for a drop without items.
      EXPECT_FALSE(failing.findText("No items have been added to this drop"));
    }
    EXPECT_TRUE(printedLines().empty());
  }

  // One job per van: the first van's job fails, so the second is not begun either.
  boxes->clear();
  {
    // The table is back under its name since the previous device ended, so it can be taken away
    // again for this run.
    RenamingDevice failing(*db, "invoices", "Ms First, 1 Test Row, KS7 1AA");
    frame->ToolButton_PrintAllDrops->trigger();
    EXPECT_EQ(boxes->count(), 1u);
    // The day has drops on two vans, so a second document here would mean that printing went on
    // after the error.
    EXPECT_EQ(failing.documents(), 1);
    EXPECT_EQ(failing.abortedDocuments(), 1);
    EXPECT_EQ(failing.ended, 0);
  }
  EXPECT_TRUE(printedLines().empty());

  // The same job with every read answering prints and is logged.
  frame->PrintOneListforallVans1->trigger();
  // The one box is still that of the run before; this job adds none.
  EXPECT_EQ(boxes->count(), 1u);
  // The counter still holds the last case's day, 73, which is also the day the frame shows.
  EXPECT_EQ(printedLines(), std::vector<std::string>{jobTitle(days, "All vans")});
}

// Runs the external tool and returns what it writes: -layout keeps the columns in place and the
// lone dash sends the text to standard output. If the tool cannot start, the wait fails the test
// and the text is empty.
std::string pdfText(const QString& file) {
  QProcess p;
  p.start("pdftotext", {"-layout", file, "-"});
  EXPECT_TRUE(p.waitForFinished(30000));
  return p.readAllStandardOutput().toStdString();
}

TEST_F(DropSheetsTest, APrintedSheetReadsBackFromThePdfOfATestPrinter) {
  const int address = addAddress("KS5 1AA", "Mr Pdf Reader");
  const int dropId = addDrop(address, 64);
  link(dropId, 2, false);
  remoteOptions.DropSheetFooter = "Please check every item before signing.";
  setUpOn(64);
  // The program's own page device, printing to the test printer's PDF files.
  PrintDevice* recording = printdevice::setDevice(nullptr);
  frame->PrintOneListforallVans1->trigger();
  // The canvas is put back before the first ASSERT, which could otherwise leave the test with the
  // device still unset.
  printdevice::setDevice(recording);
  EXPECT_TRUE(boxes->empty());
  const QStringList files = QDir(pdfDir.path()).entryList({"*.pdf"});
  // The folder is new for this test, so the only PDF is that of this job.
  ASSERT_EQ(files.size(), 1);
  const std::string text = pdfText(pdfDir.filePath(files.front()));
  // Parts are searched for in the whole text, as the spacing that pdftotext puts between the
  // columns is not fixed.
  for (const std::string& part : {std::string("All vans"), std::string("Driver"),
                                  std::string("Mr Pdf Reader, 1 Test Row, KS5 1AA"), std::string("Page 1"),
                                  std::string("Please check every item before signing.")})
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
  EXPECT_EQ(printedLines(), std::vector<std::string>{jobTitle(64, "All vans")});
}

// ---- the codes scanned back ----------------------------------------------------------------------

class DropSheetsScanned : public testsupport::LoggedInMainWindow {
 protected:
  // The same printer and barcode settings as in the other fixture, but here the whole main window
  // runs, since the scanned codes have to travel through its scan page.
  void SetUp() override {
    LoggedInMainWindow::SetUp();
    printerchoice::setTestPrinters({"Office Laser"}, fromQ(pdfDir.path()));
    localOptions.regularPrinterName = "Office Laser";
    localOptions.regularPrinterAsk = false;
    remoteOptions.DropSheetsPrintBarcodes = true;
  }
  void TearDown() override {
    printerchoice::setTestPrinters({}, "");
    LoggedInMainWindow::TearDown();
  }
  // Looks the frame up by its object name at each call, so the fixture keeps no pointer of its
  // own.
  TFrame_DropsList* frame() const { return form->findChild<TFrame_DropsList*>("Frame_DropsList1"); }
  // Acts as a barcode scanner: the code is typed as keys with a carriage return at its end. The
  // handler that ends a scan is called directly, so the test need not wait for a timer.
  void scan(const std::string& code) {
    form->JvPageControl_Main->setCurrentWidget(form->TabSheet_ScanBarcode);
    QTest::keyClicks(form->JvPageControl_Main, QString::fromStdString(code + "\r"));
    form->Timer_ScanTabBarcodeEndTimer();
  }

  QTemporaryDir pdfDir;
  testsupport::RecordingPrintDevice canvas{4000, 6000};
  testsupport::MessageBoxRecorder boxes;
  testsupport::ModalDriver modals;
};

TEST_F(DropSheetsScanned, TheListAndDropCodesPrintedOpenTheDayAndTheDropAgain) {
  // Today's demo list for the collection van: two drops.
  ASSERT_EQ(frame()->RzListView_Drops->rowCount(), 2);
  const int firstDrop = frame()->getDropIdAt(0);
  // Taken before another day is shown, as the code follows the day, van and slot on display.
  const std::string listCode = frame()->getDayListCode();
  frame()->ToolButton_PrintAllDrops->trigger();
  const std::vector<std::string> codes = barcodeTexts(canvas.ops());
  // One code for the list and one for each of its two drops.
  ASSERT_EQ(codes.size(), 3u);
  EXPECT_EQ(codes[0], listCode);
  EXPECT_EQ(codes[1], "DR-" + std::to_string(firstDrop));

  // Another day shown, then the list code scanned: the printed day, van and slot again.
  frame()->showDay(DateTime::now().date().addDays(5), -1, -1);
  // The display has moved to another day by now, so the checks below can only hold if the scan
  // brought the list back.
  scan(codes[0]);
  EXPECT_EQ(form->JvPageControl_Main->currentWidget(), form->TabSheet_Drops);
  // Equal codes mean the same day, van and slot, since the code is made of these three.
  EXPECT_EQ(frame()->getDayListCode(), listCode);
  EXPECT_EQ(frame()->getDropIdAt(0), firstDrop);

  std::string opened;
  // The answer to the dialog has to be in place before the scan, because scan() does not return
  // while a modal dialog is open. Rejecting it closes the dialog without accepting it.
  modals.expect("TForm_EditDrop", [&opened](QDialog& d) {
    opened = fromQ(d.windowTitle());
    d.reject();
  });
  scan(codes[1]);
  // An answer still pending would mean that no dialog had opened.
  EXPECT_EQ(modals.pending(), 0u);
  EXPECT_NE(opened.find(std::to_string(firstDrop)), std::string::npos) << opened;
}

}  // namespace
