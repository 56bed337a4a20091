// Sold-label batches on the label fixture, through a private CUPS with a sold and a remote sold
// queue, each read from its listener: the remote question, the queue of each label, the
// messages list of the labels that fail, and a batch through one label object.
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "labelfixture.h"
#include "platform/outputsink.h"
#include "printing/labelprint.h"
#include "printing/soldlabels.h"
#include "support/cupsserver.h"
#include "support/messageboxrecorder.h"
#include "support/modaldriver.h"
#include "support/tracecounter.h"
#include "ui/messageslist.h"
#include "values/identity.h"

namespace {

using namespace labelfixture;

// Beside the fixture's items: one at a location that prints its own sold labels, and a second
// one stored at the remote location; both sold.
constexpr int kWardrobe = 6;  // item 1005, location 3
constexpr int kArmchair = 7;  // item 1006, location 2

// The ids are written out because kWardrobe and kArmchair repeat them. The invoice lines matter as
// much as the items: an item without an invoice ends in the messages list, as the kettle does
// below.
const char* const kMoreRows = R"SQL(
INSERT INTO items (ItemId, ItemNumber, ItemName, fkItemTypeId, fkItemStatusId, fkLocationId, PartsCount, ItemPrice, fkItemPriceVatCodeId, DateAdded, ElecTestResult)
  VALUES (6, 1005, 'Pine wardrobe', 1, 3, 3, 1, 40, 1, '2024-03-07', 1);
INSERT INTO items (ItemId, ItemNumber, ItemName, fkItemTypeId, fkItemStatusId, fkLocationId, PartsCount, ItemPrice, fkItemPriceVatCodeId, DateAdded, ElecTestResult)
  VALUES (7, 1006, 'Blue armchair', 1, 3, 2, 1, 25, 1, '2024-03-08', 1);
INSERT INTO InvoiceLines (fkInvoiceId, LineDescription, fkItemId, cLineTotal) VALUES (7, 'Wardrobe', 6, 40);
INSERT INTO InvoiceLines (fkInvoiceId, LineDescription, fkItemId, cLineTotal) VALUES (7, 'Armchair', 7, 25);
)SQL";

// CUPS queue names hold no blanks.
const char* const kSoldQueue = "SoldLabels";
// Must differ from kSoldQueue, as equal printer settings suppress the remote question.
const char* const kRemoteQueue = "RemoteSoldLabels";

using testsupport::TraceCounter;

// One print server and two listeners serve the whole suite, so their job lists keep growing from
// test to test. Each test therefore records where they stood at its start and looks at the
// difference.
class SoldLabels : public LabelDatabase {
 protected:
  // The listeners come first, because each queue is created with the port of a listener that
  // already exists.
  static void SetUpTestSuite() {
    soldListener = new testsupport::RawListener;
    remoteListener = new testsupport::RawListener;
    cups = new testsupport::CupsServer;
    cups->addRawQueue(kSoldQueue, soldListener->port());
    cups->addRawQueue(kRemoteQueue, remoteListener->port());
  }
  // Reverse order of creation: the server goes before the listeners its queues point to.
  static void TearDownTestSuite() {
    delete cups;
    delete remoteListener;
    delete soldListener;
  }
  void SetUp() override {
    // The base fixture goes first, since the extra rows are inserted into what it prepares.
    LabelDatabase::SetUp();
    exec(kMoreRows);
    localOptions.confirmPrintingRemoteLabels = true;
    localBarcodePrinters.soldLabelPrinterName = kSoldQueue;
    localBarcodePrinters.remoteSoldLabelPrinterName = kRemoteQueue;
    // Baselines are taken last. The two listener values are numbers of labels received, and serve
    // as the index of this test's first label.
    soldBefore = cups->jobs(kSoldQueue).size();
    remoteBefore = cups->jobs(kRemoteQueue).size();
    soldBytesBefore = soldListener->received().size();
    remoteBytesBefore = remoteListener->received().size();
  }
  size_t soldJobs() const { return cups->jobs(kSoldQueue).size() - soldBefore; }
  size_t remoteJobs() const { return cups->jobs(kRemoteQueue).size() - remoteBefore; }
  // The bytes of the labels the queue's printer received in this test.
  static std::vector<std::string> received(testsupport::RawListener& listener, size_t before, size_t count) {
    // Delivery runs behind the print call, so this waits for the total since the suite began. With
    // 3 labels before and 2 expected it waits for 5 and returns those at index 3 and 4. If fewer
    // than 3 are there, std::min keeps the start inside the vector and the result is empty.
    const auto all = listener.waitForJobs(before + count);
    return {all.begin() + static_cast<long>(std::min(before, all.size())), all.end()};
  }

  // Static because SetUpTestSuite runs without a fixture object; that function creates all three
  // and TearDownTestSuite deletes them.
  static inline testsupport::RawListener* soldListener = nullptr;
  static inline testsupport::RawListener* remoteListener = nullptr;
  static inline testsupport::CupsServer* cups = nullptr;
  size_t soldBefore = 0, remoteBefore = 0, soldBytesBefore = 0, remoteBytesBefore = 0;
  testsupport::MessageBoxRecorder boxes;
  testsupport::ModalDriver modals;
};

bool holds(const std::string& bytes, const std::string& part) { return bytes.find(part) != std::string::npos; }

TEST_F(SoldLabels, AnEmptyListRunsNoStatementAndShowsNothing) {
  TraceCounter trace;
  printSoldLabels(std::vector<int>{});
  // The streamed front() is evaluated only when the expectation fails, that is when there is a
  // line to show.
  EXPECT_TRUE(trace.lines.empty()) << trace.lines.front();
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(modals.shown().empty());
}

TEST_F(SoldLabels, RemoteItemsAreConfirmedThenEachLabelGoesToItsQueue) {
  // Two local and two remote items in turn: the oak table and the wardrobe belong to the sold
  // queue, the bike and the armchair to the remote one. Hence "2 labels" in the question for a
  // batch of four.
  const std::vector<int> items = {kOakTable, kRocketBike, kWardrobe, kArmchair};
  // The answer is queued before the call, because the question is asked inside it.
  boxes.answerNext(MsgNo);
  printSoldLabels(items);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Remote Items Found");
  EXPECT_EQ(boxes.last().text,
            "2 labels will be printed to the remote printer \"RemoteSoldLabels\".  Do you want to continue printing?");
  EXPECT_EQ(boxes.last().icon, MsgIcon::None);
  EXPECT_EQ(boxes.last().buttons, unsigned(MsgYes | MsgNo));
  // No stops the whole batch, the two local labels included.
  EXPECT_EQ(soldJobs() + remoteJobs(), 0u) << "No prints nothing";

  boxes.answerNext(MsgYes);
  printSoldLabels(items);
  EXPECT_EQ(boxes.count(), 2u);
  EXPECT_TRUE(modals.shown().empty());
  // Within each queue the labels keep the order of the batch, so they can be checked by index.
  const auto sold = received(*soldListener, soldBytesBefore, 2);
  const auto remote = received(*remoteListener, remoteBytesBefore, 2);
  ASSERT_EQ(sold.size(), 2u);
  ASSERT_EQ(remote.size(), 2u);
  EXPECT_TRUE(holds(sold[0], "number=1001")) << sold[0];
  EXPECT_TRUE(holds(sold[1], "number=1005")) << sold[1];
  EXPECT_TRUE(holds(remote[0], "number=1002")) << remote[0];
  EXPECT_TRUE(holds(remote[1], "number=1006")) << remote[1];

  // One remote label is "1 label".
  boxes.answerNext(MsgNo);
  // The overload for a single item asks the same question as a batch.
  printSoldLabels(kArmchair);
  EXPECT_EQ(boxes.last().text,
            "1 label will be printed to the remote printer \"RemoteSoldLabels\".  Do you want to continue printing?");
}

TEST_F(SoldLabels, NoQuestion) {
  struct Case {
    const char* what;
    std::vector<int> items;
    bool confirm;
    const char* sold;    // the sold and remote sold label printer settings; "" follows the default
    const char* remote;
    size_t soldJobs, remoteJobs;
  };
  // The question needs a remote item, the option switched on and two different printers; each row
  // takes one of these away. In the first row the table goes to the sold queue and the bike and
  // armchair to the remote one, giving 1 and 2. In the last, both empty settings resolve to the
  // same default queue, so both labels land there.
  const Case cases[] = {
      {"confirmation off", {kOakTable, kRocketBike, kArmchair}, false, kSoldQueue, kRemoteQueue, 1, 2},
      {"no remote item", {kOakTable, kWardrobe}, true, kSoldQueue, kRemoteQueue, 2, 0},
      {"equal printers", {kOakTable, kRocketBike, kArmchair}, true, kRemoteQueue, kRemoteQueue, 0, 3},
      {"both following the default", {kOakTable, kRocketBike}, true, "", "", 2, 0},
  };
  // Matters for the last row alone, as the others name both printers.
  localBarcodePrinters.defaultBarcodePrinterName = kSoldQueue;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The job counts run on through the loop, so each case subtracts what the earlier ones
    // printed.
    const size_t soldAt = soldJobs(), remoteAt = remoteJobs();
    localOptions.confirmPrintingRemoteLabels = c.confirm;
    localBarcodePrinters.soldLabelPrinterName = c.sold;
    localBarcodePrinters.remoteSoldLabelPrinterName = c.remote;
    printSoldLabels(c.items);
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(modals.shown().empty());
    EXPECT_EQ(soldJobs() - soldAt, c.soldJobs);
    EXPECT_EQ(remoteJobs() - remoteAt, c.remoteJobs);
  }
}

TEST_F(SoldLabels, AFailedLabelIsOneLineOfTheMessagesListAndTheOthersPrint) {
  std::string caption, lines;
  // The texts are copied out while the dialog is open, and checked once the batch has returned.
  modals.expect("Form_MessagesList", [&](QDialog& d) {
    caption = d.windowTitle().toStdString();
    lines = testsupport::control<QPlainTextEdit>(d, "Memo_Messages")->toPlainText().toStdString();
    testsupport::click(d, "SpeedButton_OK");
  });
  // The kettle has no invoice and stands in the middle, so the wardrobe's label shows that the
  // batch carries on after a failure.
  printSoldLabels({kOakTable, kKettle, kWardrobe});
  EXPECT_EQ(modals.pending(), 0u);
  EXPECT_EQ(caption, "One or more sold labels could not be printed");
  EXPECT_EQ(lines, "Cannot print sold label because the specified item has no invoice.");
  const auto sold = received(*soldListener, soldBytesBefore, 2);
  ASSERT_EQ(sold.size(), 2u);
  EXPECT_TRUE(holds(sold[0], "number=1001"));
  EXPECT_TRUE(holds(sold[1], "number=1005"));
}

TEST_F(SoldLabels, AnItemNotFound) {
  struct Case {
    const char* remote;
    const char* line;
  };
  const Case cases[] = {
      {kRemoteQueue, "Unable to determine item location from database (item was not found)."},
      {kSoldQueue, "Cannot print sold label because the specified item does not exist."},
  };
  for (const Case& c : cases) {
    // The sold setting stays at kSoldQueue from SetUp. With a different remote printer the error
    // reported is that of the location lookup; with equal printers it is that of the label itself.
    localBarcodePrinters.remoteSoldLabelPrinterName = c.remote;
    std::string lines;
    modals.expect("Form_MessagesList", [&](QDialog& d) {
      lines = testsupport::control<QPlainTextEdit>(d, "Memo_Messages")->toPlainText().toStdString();
    });
    printSoldLabels(999);
    EXPECT_EQ(lines, c.line) << c.remote;
    EXPECT_TRUE(boxes.empty()) << "a missing item is not counted as remote";
  }
  EXPECT_EQ(soldJobs() + remoteJobs(), 0u);
}

TEST_F(SoldLabels, AGivenLabelObjectReadsTheTemplateOnceForTheBatch) {
  const std::vector<int> items = {kOakTable, kWardrobe, kLamp};
  {
    TraceCounter trace;
    // Declared after the trace and in the same block, so the label object is gone before the trace
    // ends.
    LabelClass label;
    printSoldLabels(items, &label);
    EXPECT_EQ(trace.count("SoldLabelTemplates"), 1);
    // Sharing the object saves the template reads alone: the location is still looked up for each
    // of the three items.
    EXPECT_EQ(trace.count("sp_items_selectItemLocationIdAndLocalSoldLabels"), 3);
    for (const std::string& line : trace.lines) EXPECT_FALSE(holds(line, "Pine wardrobe")) << "no label text";
  }
  {
    // A fresh counter in its own block, so the first batch's statements are not counted again.
    TraceCounter trace;
    printSoldLabels(items);
    EXPECT_EQ(trace.count("SoldLabelTemplates"), 3) << "a new object per item";
  }
  // Three labels from each batch. Waiting for all six also keeps late ones from arriving in the
  // next test, after its baseline is taken.
  EXPECT_EQ(received(*soldListener, soldBytesBefore, 6).size(), 6u);
  EXPECT_TRUE(boxes.empty());
}

}  // namespace
