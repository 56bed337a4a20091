/*
 * Runs the scan list dialog against a test database, from single lookups to a full modal session.
 * Codes enter in two ways: straight through addScannedCode(), or as key presses that the dialog
 * collects until Enter or its timer ends the code. Either way a lookup decides between item,
 * service and item type, and the tests then read the rows, the labels and the getters. Message
 * boxes are recorded, not shown, and the dialog's results are collected in a list, so most tests
 * never open a window. The fixture calls setup() before each test, and a test calls it again for a
 * fresh list or for single item mode.
 */
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/datamodule_sqlserver.h"
#include "database/engine.h"
#include "database/session.h"
#include "core/localoptions.h"
#include "platform/modal.h"
#include "ui/scanitems.h"
#include "support/messageboxrecorder.h"
#include "support/modaldriver.h"
#include "support/testdatabase.h"
#include "support/waits.h"

using testsupport::click;
using testsupport::MessageBoxRecorder;
using testsupport::ModalDriver;

namespace {

std::string text(const QLabel* label) { return label->text().toStdString(); }

// Services 12 (id 40) and 13 (id 41, disabled), item type 5 and item 12 (id 30); the reference
// rows hold the built-in item of number 0.
class ScanList : public ::testing::Test {
 protected:
  void SetUp() override {
    // The options are shared by the whole program, so the delay is saved here and put back in
    // TearDown. With 300 ms, a code typed by a test is normally ended by its Enter and not by the
    // timer.
    savedDelay = localOptions.scanIntervalDelay;
    localOptions.scanIntervalDelay = 300;
    auto& m = db.module();
    // The category goes in first because the services refer to it.
    m.RunExecQuery("INSERT INTO ServiceCategories (ServiceCategoryId, ServiceCategoryName) VALUES (1, 'Delivery')");
    m.RunExecQuery("INSERT INTO services (ServiceId, ServiceNumber, ServiceName, ServicePrice, fkServiceCategoryId, "
                   "disabled) VALUES (40, 12, 'Delivery', 15.00, 1, 0)");
    m.RunExecQuery("INSERT INTO services (ServiceId, ServiceNumber, ServiceName, ServicePrice, fkServiceCategoryId, "
                   "disabled) VALUES (41, 13, 'Old service', 9.00, 1, 1)");
    m.RunExecQuery("INSERT INTO weights (WeightId, WeightDescription, fkCategoryId, DefaultPrice) "
                   "VALUES (5, 'Bag of books', 1, 2.50)");
    // The item has the same number 12 as the first service, so only the prefix of the code tells
    // them apart. The ids 30 and 40 differ from the number, which shows whether a getter returns
    // the id or the scanned number.
    m.RunExecQuery("INSERT INTO items (ItemId, ItemNumber, ItemName, ItemPrice, fkItemTypeId, fkItemStatusId, "
                   "fkLocationId, fkBatchId, fkSupplierAddressId, system, FirstInvoiceId, LastInvoiceId, "
                   "GiftAidLetterSaleInvoiceID) VALUES (30, 12, 'Oak chair', 25.00, 1, 1, 1, 1, 1, 0, 1, 1, 1)");
    form.setup(false);
    // Records each result, so a test can see that the dialog closed, how, and how often, without
    // showing it.
    QObject::connect(&form, &QDialog::finished, [this](int r) { finished.push_back(r); });
  }
  void TearDown() override { localOptions.scanIntervalDelay = savedDelay; }

  // Keys go to the list, the widget that has the focus when the dialog is shown.
  void type(const char* keys) { QTest::keyClicks(form.ListView_Items, keys); }
  void enter() { QTest::keyClick(form.ListView_Items, Qt::Key_Return); }
  void select(int row) { form.ListView_Items->setCurrentItem(form.ListView_Items->topLevelItem(row)); }
  std::string cell(int row, int column) const {
    return form.ListView_Items->topLevelItem(row)->text(column).toStdString();
  }
  // Waits, bounded, for the capture timer to hand on its code.
  void waitForTimer() {
    EXPECT_TRUE(QTest::qWaitFor([this] { return !form.Timer1->isActive(); }, testsupport::kOutsideWaitMs))
        << "the capture timer did not end within " << testsupport::kOutsideWaitText;
    // One more turn of the event loop, for work still waiting when the timer went inactive.
    QTest::qWait(1);
  }

  // Declared before the form and therefore destroyed after it, so the database is there for the
  // form's whole life.
  testsupport::TestDatabase db;
  MessageBoxRecorder boxes;
  TEPOS_Form_ScanItems form;
  std::vector<int> finished;  // results of the dialog's closes
  int savedDelay = 0;
};

TEST_F(ScanList, SetUpAndLayout) {
  EXPECT_EQ(form.windowTitle().toStdString(), "Scan List");
  EXPECT_EQ(form.size(), QSize(905, 559));
  EXPECT_EQ(form.font().pixelSize(), 19);
  EXPECT_FALSE(form.windowFlags() & Qt::WindowSystemMenuHint);
  EXPECT_EQ(text(form.Label_Status), "Scan first item or service");
  EXPECT_EQ(text(form.Label_TotalPrice), "");
  const std::vector<std::string> headers{"Code", "Name", "Qty", "Price", "Total", "Ident"};
  ASSERT_EQ(form.ListView_Items->columnCount(), 6);
  for (int c = 0; c < 6; ++c)
    EXPECT_EQ(form.ListView_Items->headerItem()->text(c).toStdString(), headers[static_cast<size_t>(c)]);
  EXPECT_EQ(form.ListView_Items->columnWidth(TEPOS_Form_ScanItems::ColCode), 120);
  EXPECT_EQ(form.SpeedButton_OK->height(), 60);
  EXPECT_EQ(form.SpeedButton1->toolTip().toStdString(), "Barcode Scanner Settings");
  // Single item mode drops the word "first" from the prompt, since no second code is to follow.
  form.setup(true);
  EXPECT_EQ(text(form.Label_Status), "Scan item or service");
}

TEST_F(ScanList, LookupsAndAdds) {
  // One expected row. -1 stands for an id that does not apply, so in each line just one of the
  // three ids is set.
  struct Line {
    int itemId, serviceId, itemTypeId, quantity;
    const char* price;
    const char* total;
  };
  // The codes are added in order to an empty list. Services get a row per scan, while a repeated
  // item type raises the quantity of its row: 2 x 2.50 = 5.00. An item exists once, so a second
  // scan is refused, and "012" counts as the same item as "12". 2147483648 is one more than a
  // signed 32-bit number can hold and must be reported as unknown, not wrap round to another
  // number.
  struct Case {
    std::vector<std::string> codes;
    std::string status, totalLabel;
    std::vector<Line> lines;
    std::string reason;  // the last code's lookup description
  } cases[] = {
      {{"s-12", "S-12"},
       "Delivery £15.00",
       "Total £30.00",
       {{-1, 40, -1, 1, "15.00", "15.00"}, {-1, 40, -1, 1, "15.00", "15.00"}},
       "Delivery"},
      {{"itid-5", "ITID-5"}, "Bag of books x2 £5.00", "Total £5.00", {{-1, -1, 5, 2, "2.50", "5.00"}}, "Bag of books"},
      {{"12"}, "Oak chair £25.00", "Total £25.00", {{30, -1, -1, 1, "25.00", "25.00"}}, "Oak chair"},
      {{"12", "12"}, "Item 12 already in list", "Total £25.00", {{30, -1, -1, 1, "25.00", "25.00"}}, "Oak chair"},
      {{"12", "012"}, "Item 012 already in list", "Total £25.00", {{30, -1, -1, 1, "25.00", "25.00"}}, "Oak chair"},
      {{"0"}, "Unknown barcode (0), please rescan", "", {}, "unknown item"},  // the built-in item
      {{"S-13"}, "Unknown barcode (S-13), please rescan", "", {}, "unknown service"},  // disabled
      {{"12a"}, "Unknown barcode (12a), please rescan", "", {}, "unknown item"},
      {{"S-"}, "Unknown barcode (S-), please rescan", "", {}, "unknown service"},
      {{"ITID-x"}, "Unknown barcode (ITID-x), please rescan", "", {}, "unknown item type"},
      {{"ITID-9"}, "Unknown barcode (ITID-9), please rescan", "", {}, "unknown item type"},
      {{"2147483648"}, "Unknown barcode (2147483648), please rescan", "", {}, "unknown item"},
      {{""}, "Unknown barcode (), please rescan", "", {}, "no barcode"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codes.back());
    form.setup(false);
    for (const std::string& code : c.codes) form.addScannedCode(code);
    EXPECT_EQ(text(form.Label_Status), c.status);
    EXPECT_EQ(text(form.Label_TotalPrice), c.totalLabel);
    ASSERT_EQ(form.getLineCount(), static_cast<int>(c.lines.size()));
    for (int row = 0; row < form.getLineCount(); ++row) {
      const Line& l = c.lines[static_cast<size_t>(row)];
      EXPECT_EQ(form.getItemId(row), l.itemId);
      EXPECT_EQ(form.getServiceId(row), l.serviceId);
      EXPECT_EQ(form.getItemTypeId(row), l.itemTypeId);
      EXPECT_EQ(form.getLineQuantity(row), l.quantity);
      // Row and code share an index because the first code of a merged row supplies its text:
      // "itid-5" stays although "ITID-5" came later.
      EXPECT_EQ(cell(row, TEPOS_Form_ScanItems::ColCode), c.codes[static_cast<size_t>(row)]);
      EXPECT_EQ(cell(row, TEPOS_Form_ScanItems::ColPrice), l.price);
      EXPECT_EQ(cell(row, TEPOS_Form_ScanItems::ColTotal), l.total);
    }
    barcodeInfo_t info;
    // The lookup alone does not know the list: a repeated item is still found here as "Oak chair".
    // For a code that is not accepted, the description carries the reason.
    form.lookupBarcode(c.codes.back(), info);
    EXPECT_EQ(info.description, c.reason);
    // A bad code is reported in the status label. A message box would hold up the person scanning.
    EXPECT_TRUE(boxes.empty());
  }
  // The Ident column names the kind.
  form.setup(false);
  for (const char* code : {"12", "S-12", "ITID-5"}) form.addScannedCode(code);
  // Ident is built from the database id, 30, and not from the scanned number 12.
  EXPECT_EQ(cell(0, TEPOS_Form_ScanItems::ColIdent), "I-30");
  EXPECT_EQ(cell(1, TEPOS_Form_ScanItems::ColIdent), "S-40");
  EXPECT_EQ(cell(2, TEPOS_Form_ScanItems::ColIdent), "IT-5");
  barcodeInfo_t info;
  EXPECT_TRUE(form.lookupBarcode("s-12", info));
  EXPECT_EQ(info.kind, BARCODE_SERVICE);
  // The barcode field holds the number without its prefix, and the prefix may be in lower case.
  EXPECT_EQ(info.barcode, "12");
  EXPECT_EQ(info.price, Currency(15));
}

TEST_F(ScanList, WithoutDatabaseTheCodeIsShownAndNothingAdded) {
  // A closed database is an expected state: the code appears in the status label and no error box
  // opens.
  db.module().closeDatabase();
  form.addScannedCode("12");
  EXPECT_EQ(text(form.Label_Status), "Database is not open (12)");
  EXPECT_EQ(form.getLineCount(), 0);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ScanList, AFailedLookupIsAnErrorBoxAndAddsNothing) {
  // Renamed through the creation connection: the client's may not change the schema.
  db.renameTable("services", "services_gone");
  form.addScannedCode("S-12");
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "");
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  EXPECT_EQ(form.getLineCount(), 0);
  // Each kind of code reads its own table, so a failure with the services does not block the
  // items, and the dialog stays usable.
  form.addScannedCode("12");  // the other lookups still work
  EXPECT_EQ(form.getItemId(0), 30);
}

TEST_F(ScanList, CodeEndedByEnterOrByTheTimer) {
  type("12");
  EXPECT_TRUE(form.Timer1->isActive());
  EXPECT_EQ(form.Timer1->interval(), 300);
  enter();
  // Enter also stops the timer. Left running, it would fire later for a code that is already in
  // the list.
  EXPECT_FALSE(form.Timer1->isActive());
  ASSERT_EQ(form.getLineCount(), 1);
  EXPECT_EQ(form.getItemId(0), 30);

  // Takes effect without another setup(), because the delay is read while keys arrive.
  localOptions.scanIntervalDelay = 20;
  type("S-1 2");  // the blank is not part of the code
  EXPECT_EQ(form.getLineCount(), 1);
  waitForTimer();
  ASSERT_EQ(form.getLineCount(), 2);
  EXPECT_EQ(cell(1, TEPOS_Form_ScanItems::ColCode), "S-12");
  // Outside single item mode an accepted code leaves the dialog open for the next one.
  EXPECT_TRUE(finished.empty());
}

TEST_F(ScanList, DelayZeroEndsCodesOnlyAtEnter) {
  localOptions.scanIntervalDelay = 0;
  type("ITID-5");
  EXPECT_FALSE(form.Timer1->isActive());
  // Gives a timer started by mistake the time to fire before the list is checked.
  QTest::qWait(30);
  EXPECT_EQ(form.getLineCount(), 0);
  enter();
  ASSERT_EQ(form.getLineCount(), 1);
  EXPECT_EQ(form.getItemTypeId(0), 5);
  EXPECT_EQ(cell(0, TEPOS_Form_ScanItems::ColCode), "ITID-5");
}

TEST_F(ScanList, EscapeAndEnterOnAnEmptyBuffer) {
  // Enter has two meanings: with characters waiting it ends the code, with none it acts as OK. An
  // empty list is refused with a message and the dialog stays open.
  enter();  // OK on an empty list
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "No Items in List");
  EXPECT_EQ(boxes.last().text, "There are no items in the list.");
  EXPECT_TRUE(finished.empty());

  type("12");
  enter();
  // The first Enter used up the typed code, so this one finds nothing waiting and accepts the
  // list.
  enter();  // OK
  EXPECT_EQ(finished, std::vector<int>{QDialog::Accepted});
  EXPECT_TRUE(form.wasConfirmed());

  form.setup(false);
  finished.clear();
  type("S-12");
  // Escape in the middle of a code drops the characters and closes the dialog. The timer must stop
  // too, or it would add the code after the close.
  QTest::keyClick(form.ListView_Items, Qt::Key_Escape);
  EXPECT_EQ(finished, std::vector<int>{QDialog::Rejected});
  EXPECT_FALSE(form.wasConfirmed());
  EXPECT_FALSE(form.Timer1->isActive());
}

TEST_F(ScanList, RemoveLineThenTheGettersByRow) {
  // The three item type scans share one row of quantity 3, so the total is 3 x 2.50 + 25.00 =
  // 32.50. Removing one leaves 30.00.
  for (const char* code : {"ITID-5", "ITID-5", "ITID-5", "12"}) form.addScannedCode(code);
  select(0);
  click(form, "SpeedButton_RemoveItem");
  EXPECT_EQ(form.getLineQuantity(0), 2);
  EXPECT_EQ(text(form.Label_Status), "Barcode removed");
  EXPECT_EQ(text(form.Label_TotalPrice), "Total £30.00");
  select(1);
  click(form, "SpeedButton_RemoveItem");  // quantity 1: the row goes
  ASSERT_EQ(form.getLineCount(), 1);
  EXPECT_EQ(text(form.Label_TotalPrice), "Total £5.00");
  EXPECT_EQ(form.getItemTypeId(0), 5);
  // Row 1 has just been removed, so it is now one past the end. Rows outside the list give
  // quantity 0 and ids of -1.
  for (int bad : {-1, 1})
    EXPECT_TRUE(form.getLineQuantity(bad) == 0 && form.getItemId(bad) == -1 && form.getServiceId(bad) == -1 &&
                form.getItemTypeId(bad) == -1);
  // A later scan appends a new line; the removed one is still behind the rows.
  form.addScannedCode("S-12");
  // Row 1 must give the new service and not the removed item, so the getters have to count visible
  // rows.
  EXPECT_EQ(form.getServiceId(1), 40);
  EXPECT_TRUE(boxes.empty());

  form.ListView_Items->clearSelection();
  click(form, "SpeedButton_RemoveItem");
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "No Item Selected");
  EXPECT_EQ(boxes.last().text, "No item selected");
  EXPECT_EQ(form.getLineCount(), 2);
}

TEST_F(ScanList, RemoveAll) {
  click(form, "SpeedButton_RemoveAllItems");
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "No Items");
  EXPECT_EQ(boxes.last().text, "List is already empty");

  form.addScannedCode("12");
  form.addScannedCode("S-12");
  // The answer is set before the click, since the question is asked and answered during it.
  boxes.answerNext(MsgNo);
  click(form, "SpeedButton_RemoveAllItems");
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.last().caption, "Confirm");
  EXPECT_EQ(boxes.last().text, "Are you sure that you want to clear the entire list?");
  EXPECT_EQ(boxes.last().buttons, unsigned(MsgYes | MsgNo));
  EXPECT_EQ(form.getLineCount(), 2);

  boxes.answerNext(MsgYes);
  click(form, "SpeedButton_RemoveAllItems");
  EXPECT_EQ(form.getLineCount(), 0);
  EXPECT_EQ(text(form.Label_Status), "List Cleared");
  // A cleared list shows a total of zero, unlike a fresh one, whose total label is empty.
  EXPECT_EQ(text(form.Label_TotalPrice), "Total £0.00");
  // Clearing must also forget which items were scanned, otherwise this would be refused as already
  // in the list.
  form.addScannedCode("12");  // the item may be scanned again
  EXPECT_EQ(form.getLineCount(), 1);
}

TEST_F(ScanList, SingleItemModeClosesOnTheFirstAcceptedCode) {
  form.setup(true);
  // Neither an unknown number nor a disabled service may close the dialog: the person scanning
  // gets another try.
  form.addScannedCode("99");
  form.addScannedCode("S-13");
  EXPECT_TRUE(finished.empty());
  EXPECT_FALSE(form.wasConfirmed());
  form.addScannedCode("S-12");
  // Exactly one close, caused by the accepted code itself without Enter or OK.
  EXPECT_EQ(finished, std::vector<int>{QDialog::Accepted});
  EXPECT_TRUE(form.wasConfirmed());
  EXPECT_EQ(form.getServiceId(0), 40);
}

TEST_F(ScanList, ShownModallyAndScannedThrough) {
  ModalDriver driver;
  driver.expect("EPOS_Form_ScanItems", [this](QDialog& d) {
    EXPECT_EQ(QApplication::focusWidget(), form.ListView_Items);
    // The keys are sent to the dialog this time, not to the list, and have to reach the code
    // capture all the same.
    QTest::keyClicks(&d, "ITID-5");
    QTest::keyClick(&d, Qt::Key_Return);
    QTest::keyClicks(&d, "12");
    QTest::keyClick(&d, Qt::Key_Return);
    click(d, "SpeedButton_OK");
  });
  // Returns after the queued handler has clicked OK, so the rows are read from a dialog that is
  // already closed.
  EXPECT_EQ(showModal(form), QDialog::Accepted);
  EXPECT_TRUE(form.wasConfirmed());
  ASSERT_EQ(form.getLineCount(), 2);
  EXPECT_EQ(form.getItemTypeId(0), 5);
  EXPECT_EQ(form.getItemId(1), 30);
}

}  // namespace
