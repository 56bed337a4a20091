// The barcode capture (a burst of keys ended by its one-shot timer, or by Enter with a delay of
// 0) and the router of the Scan Barcode section, fed through recording targets.
#include <gtest/gtest.h>

#include <QTimer>

#include <set>
#include <string>
#include <vector>

#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "shell/scanrouter.h"
#include "support/messageboxrecorder.h"
#include "support/testdatabase.h"
#include "support/programstate.h"

namespace {

// ---- capture ----

class Capture : public ::testing::Test {
 protected:
  // Captures read the delay from the options when they start, so tests may change it between two
  // bursts.
  void SetUp() override { localOptions.scanIntervalDelay = 300; }
  testsupport::ProgramState state;

  // Types the characters; returns which of them were swallowed ("y"/"n" per character).
  static std::string type(BarcodeCapture& c, const std::string& keys) {
    std::string swallowed;
    // keyPress returns true when the capture has taken the key, which must then go no further;
    // false leaves it to the widget.
    for (char k : keys) swallowed += c.keyPress(QChar::fromLatin1(k)) ? 'y' : 'n';
    return swallowed;
  }
  // The list is held by reference, so it must stay alive for as long as keys or timer endings can
  // still arrive.
  static void record(BarcodeCapture& c, std::vector<std::string>& codes) {
    c.onCaptured = [&codes](const std::string& code) { codes.push_back(code); };
  }
};

// Nothing here waits for the timer: timerFired() is called by hand and does what the real firing
// would set off.
TEST_F(Capture, ABurstEndsWhenTheTimerFires) {
  BarcodeCapture scan(BarcodeCapture::Start::AnyKey);
  std::vector<std::string> codes;
  record(scan, codes);

  EXPECT_EQ(type(scan, "c-12\r"), "yyyyy");
  EXPECT_TRUE(scan.capturing());
  EXPECT_TRUE(scan.timer()->isActive());
  EXPECT_TRUE(scan.timer()->isSingleShot());
  EXPECT_EQ(scan.timer()->interval(), 300);
  EXPECT_EQ(scan.buffer(), "c-12");  // the scanner's Enter is not part of the code
  EXPECT_TRUE(codes.empty());

  // Ending a capture hands on the code, empties the buffer and stops the timer, leaving it ready
  // for the next key.
  scan.timerFired();
  EXPECT_EQ(codes, std::vector<std::string>{"c-12"});
  EXPECT_FALSE(scan.capturing());
  EXPECT_EQ(scan.buffer(), "");
  EXPECT_FALSE(scan.timer()->isActive());

  // A slow scan is cut in two: what arrives after the timer starts a new capture, with the
  // delay read again.
  localOptions.scanIntervalDelay = 50;
  type(scan, "34");
  EXPECT_EQ(scan.timer()->interval(), 50);
  scan.timerFired();
  scan.timerFired();  // a second firing while idle does nothing
  EXPECT_EQ(codes, (std::vector<std::string>{"c-12", "34"}));

  // A lone Enter starts a capture too, but never enters the code.
  type(scan, "\r");
  EXPECT_TRUE(scan.capturing());
  scan.timerFired();
  // The empty code is still handed on; the router answers it with "Error reading barcode".
  EXPECT_EQ(codes.back(), "");

  // A cancelled capture hands nothing on and leaves the next key to start afresh.
  codes.clear();
  type(scan, "C-9");
  scan.cancel();
  EXPECT_FALSE(scan.capturing());
  EXPECT_FALSE(scan.timer()->isActive());
  // A firing that comes after the cancel must hand on nothing.
  scan.timerFired();
  type(scan, "7");
  EXPECT_EQ(scan.buffer(), "7");
  EXPECT_TRUE(codes.empty());
}

// This capture ignores keys until an O of either case arrives, then takes everything. It runs the
// timer it is given, which is declared first and so outlives it.
TEST_F(Capture, OperatorCardsStartWithTheLetterO) {
  QTimer external;
  BarcodeCapture login(BarcodeCapture::Start::OperatorCard, &external);
  std::vector<std::string> codes;
  record(login, codes);

  EXPECT_EQ(type(login, "12\r"), "nnn");  // the number entry still gets its keys
  EXPECT_FALSE(login.capturing());
  // All twelve keys are taken, Enter included, and the code keeps the letter case it was typed in.
  EXPECT_EQ(type(login, "oP-ABCDEF-1\r"), "yyyyyyyyyyyy");
  EXPECT_TRUE(external.isActive());
  login.timerFired();
  EXPECT_EQ(type(login, "O9"), "yy");
  login.timerFired();
  EXPECT_EQ(codes, (std::vector<std::string>{"oP-ABCDEF-1", "O9"}));
}

// With no delay the timer never runs, and the Enter that closes the burst hands the code on within
// keyPress itself.
TEST_F(Capture, ADelayOfZeroEndsAtEnter) {
  localOptions.scanIntervalDelay = 0;
  BarcodeCapture scan(BarcodeCapture::Start::AnyKey);
  BarcodeCapture login(BarcodeCapture::Start::OperatorCard);
  std::vector<std::string> scanned, cards;
  record(scan, scanned);
  record(login, cards);

  EXPECT_EQ(type(scan, "\r"), "y");  // nothing to end: swallowed, no capture
  EXPECT_FALSE(scan.capturing());
  EXPECT_EQ(type(scan, "IN-7"), "yyyy");
  EXPECT_FALSE(scan.timer()->isActive());
  EXPECT_TRUE(scanned.empty());
  EXPECT_EQ(type(scan, "\r"), "y");
  EXPECT_EQ(scanned, std::vector<std::string>{"IN-7"});
  EXPECT_FALSE(scan.capturing());

  // The 5 comes before any O and passes through; the capture then starts at "o", so the code is
  // "o12" and not "5o12".
  EXPECT_EQ(type(login, "5o12\r"), "nyyyy");
  EXPECT_EQ(cards, std::vector<std::string>{"o12"});
}

// ---- router ----

struct Recorder {
  // Kept in order and in full, so a test can prove that one status was shown and no other.
  std::vector<std::string> statuses;
  std::vector<std::string> actions;
  // The values given to showScanPanel, in order: false hides the panel, true shows it again.
  std::vector<bool> panel;

  // The functions hold a pointer to this recorder, so it must outlive the targets and not be
  // moved. Without openers, the functions that open a screen stay unset, as when those screens are
  // missing.
  ScanTargets targets(bool withOpeners = true) {
    ScanTargets t;
    t.showStatus = [this](const std::string& s) { statuses.push_back(s); };
    t.showScanPanel = [this](bool v) { panel.push_back(v); };
    // Numbers n look up as ids: items 100 + n, contacts 200 + n, invoices 300 + n,
    // transactions 400 + n. Existing ids: items 112, drop 5, contact 203, invoice 307,
    // transaction 409.
    t.itemIdForNumber = [](int n) { return 100 + n; };
    t.contactIdForNumber = [](int n) { return 200 + n; };
    t.invoiceIdForNumber = [](int n) { return 300 + n; };
    t.transactionIdForNumber = [](int n) { return 400 + n; };
    // Builds an existence check with its own copy of the ids. Number 12 becomes id 112, which
    // exists; 13 becomes 113, which does not.
    auto in = [](std::set<int> ids) { return [ids](int id) { return ids.count(id) > 0; }; };
    t.itemExists = in({112});
    // Drops have no number look-up: the figure in the code is the id itself.
    t.dropExists = in({5});
    t.contactExists = in({203});
    t.invoiceExists = in({307});
    t.transactionExists = in({409});
    if (!withOpeners) return t;
    // The label is copied into the returned function, which lives on after this call has ended.
    auto act = [this](const std::string& what) {
      return [this, what](int id) { actions.push_back(what + " " + std::to_string(id)); };
    };
    t.openItem = act("item");
    t.openDrop = act("drop");
    t.openContact = act("contact");
    t.openInvoice = act("invoice");
    t.openTransaction = act("transaction");
    t.showTransactionsForDay = [this](const QDate& d, int loc) {
      actions.push_back("transactions " + d.toString("yyyy-MM-dd").toStdString() + " " + std::to_string(loc));
    };
    t.showDropsDay = [this](const QDate& d, int van, int slot) {
      actions.push_back("drops " + d.toString("yyyy-MM-dd").toStdString() + " " + std::to_string(van) + " " +
                        std::to_string(slot));
    };
    return t;
  }
};

const std::string rescan = "Barcode was not recognised, please rescan.";

// An empty status or action in the table means that none may be recorded. A plain item number
// opens its item without a status, unlike the prefixed codes.
TEST(ScanRouter, EveryFormInBothLetterCases) {
  struct Case {
    std::string code, status, action;
  };
  // DS- takes eight digits of date and then the location: 202507167 is 16 July 2025 at location 7,
  // while 202502307 fails because February has no 30th. DL- takes date/van/slot: a wrong number of
  // parts gets the drop list message, but three parts with a bad value, such as month 13, get the
  // general one. 99999999999 is too large for a 32-bit int.
  const Case cases[] = {
      {"", "Error reading barcode", ""},
      {"12", "", "item 112"},
      {"13", "Item not found", ""},
      {"1.5", rescan, ""},
      {"-", rescan, ""},
      {"99999999999", rescan, ""},
      {"x", "Barcode not recognised", ""},
      {"ab", "Barcode not recognised", ""},
      {"C-", "Barcode not recognised", ""},
      {"abcd", rescan, ""},
      {"OP-ABCDEF-1", "Cannot scan operator login barcodes here.  Press Logout and scan at Login screen.", ""},
      {"DR-5", "Opening drop ID 5...", "drop 5"},
      {"DR-6", "Drop not found", ""},
      {"DR-5x", rescan, ""},
      {"DS-202507167", "Opening transactions from 16/07/2025...", "transactions 2025-07-16 7"},
      {"DS-20250716", rescan, ""},
      {"DS-202502307", rescan, ""},
      {"DS-2025x7167", rescan, ""},
      {"C-3", "Opening contact ID 203...", "contact 203"},
      {"C-4", "Contact not found", ""},
      {"C-1A", rescan, ""},
      {"DL-20250716/2/3", "Opening drop list...", "drops 2025-07-16 2 3"},
      {"DL-20250716/2", "Drop list barcode was not recognised, please rescan.", ""},
      {"DL-20250716/2/3/4", "Drop list barcode was not recognised, please rescan.", ""},
      {"DL-20250716/X/3", rescan, ""},
      {"DL-20251340/2/3", rescan, ""},
      {"IN-7", "Opening invoice ID 307...", "invoice 307"},
      {"IN-8", "Invoice not found", ""},
      {"IN-", rescan, ""},
      {"TR-9", "Opening transaction ID 409...", "transaction 409"},
      {"TR-10", "Transaction not found", ""},
      {"TR-1.0", rescan, ""},
  };
  for (const Case& c : cases) {
    // Lower-casing must change nothing, neither the status nor the action.
    for (const std::string& code : {c.code, QString::fromStdString(c.code).toLower().toStdString()}) {
      SCOPED_TRACE(code);
      // A new recorder for each code, so nothing carries over from the one before.
      Recorder r;
      routeScannedCode(code, r.targets());
      if (c.status.empty())
        EXPECT_TRUE(r.statuses.empty());
      else
        EXPECT_EQ(r.statuses, std::vector<std::string>{c.status});
      if (c.action.empty())
        EXPECT_TRUE(r.actions.empty());
      else
        EXPECT_EQ(r.actions, std::vector<std::string>{c.action});
      // The panel comes back after failures too, even for the empty code.
      EXPECT_EQ(r.panel, (std::vector<bool>{false, true}));  // hidden while routing
    }
  }
}

// These codes all succeed in the table above, so here the missing opener and not a missing record
// is what turns them away.
TEST(ScanRouter, CodesWhoseScreensAreMissingAreNotRecognised) {
  for (const char* code : {"12", "DR-5", "DS-202507167", "C-3", "DL-20250716/2/3", "IN-7", "TR-9"}) {
    SCOPED_TRACE(code);
    Recorder r;
    routeScannedCode(code, r.targets(false));
    EXPECT_EQ(r.statuses, std::vector<std::string>{rescan});
  }
  // A drops-list code of the wrong shape says so whether or not the drops section is there.
  Recorder r;
  // The number of parts is judged before the opener is looked for, so the more exact message wins.
  routeScannedCode("DL-20250716/2", r.targets(false));
  EXPECT_EQ(r.statuses, std::vector<std::string>{"Drop list barcode was not recognised, please rescan."});
}

// Only the status and two openers are set. With the look-up and existence functions left empty,
// the router asks the open database, and it must also manage without showScanPanel.
TEST(ScanRouter, ItemsAndDropsAreCheckedInTheDatabaseByDefault) {
  testsupport::TestDatabase db;  // holds the placeholder item, number 0, id 1, and no drops
  Recorder r;
  ScanTargets t;
  t.showStatus = [&r](const std::string& s) { r.statuses.push_back(s); };
  t.openItem = [&r](int id) { r.actions.push_back("item " + std::to_string(id)); };
  t.openDrop = [&r](int id) { r.actions.push_back("drop " + std::to_string(id)); };
  // Number 0 must come out as id 1, which shows that the number was looked up and not passed on as
  // an id.
  routeScannedCode("0", t);
  routeScannedCode("4711", t);
  // Id 1 belongs to an item but to no drop, so the two kinds must be checked separately.
  routeScannedCode("dr-1", t);
  EXPECT_EQ(r.actions, std::vector<std::string>{"item 1"});
  EXPECT_EQ(r.statuses, (std::vector<std::string>{"Item not found", "Drop not found"}));
}

// The whole path: keys fill the capture, its end calls onCaptured, and the router opens the
// screen. "c-3" is contact number 3, which looks up as id 203.
TEST(ScanRouter, ACapturedBurstIsRouted) {
  localOptions.scanIntervalDelay = 300;
  Recorder r;
  // Declared before the capture, whose callback holds it by reference.
  const ScanTargets t = r.targets();
  BarcodeCapture scan(BarcodeCapture::Start::AnyKey);
  scan.onCaptured = [&t](const std::string& code) { routeScannedCode(code, t); };
  for (char k : std::string("c-3\r")) scan.keyPress(QChar::fromLatin1(k));
  scan.timerFired();
  EXPECT_EQ(r.actions, std::vector<std::string>{"contact 203"});
}

}  // namespace
