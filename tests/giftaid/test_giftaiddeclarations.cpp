// Declaration dates, the items a declaration covers, the earlier-items dialog and the next
// claim number.
#include <gtest/gtest.h>

#include <QSpinBox>

#include "giftaid/giftaiddeclarations.h"
#include "giftaid/giftaidpreviousitems.h"
#include "giftaidfixture.h"
#include "platform/modal.h"
#include "support/modaldriver.h"
#include "values/datetimetext.h"

namespace {

using namespace giftAidTest;

// Gives the stored date with its time of day, so a test can see whether the time was cut off.
// EXPECT is used because ASSERT returns without a value and does not compile in a function that
// returns a string.
std::string storedDate(int contactId) {
  DataSet ds;
  EXPECT_TRUE(DataModule_SQLServer->selectRow(ds, "select GiftAidDeclarationDate from contacts where ContactId=?",
                                              {contactId}));
  return dateTimeToSqlText(ds.field(0).asDateTime());
}

int giftAidStatus(int itemId) { return number("select fkGiftAidStatusId from items where ItemId=" + std::to_string(itemId)); }

class Declarations : public GiftAidTest {
 protected:
  void SetUp() override {
    GiftAidTest::SetUp();
    addInvoice(2, "'2024-05-01'");
    // The organisation's count for these tests; the distances in days between items and
    // declarations are chosen around it.
    exec("update options set GiftAidItemsBeforeDeclarationDays=28");
  }
  void addDocument(int contactId, const std::string& description, const std::string& date) {
    exec("insert into attachments (ContactId, AttachmentDescription, DocDate) values (" + std::to_string(contactId) +
         ", '" + description + "', '" + date + "')");
  }
  // A status 1 item of the address, added on that day (and time).
  void addPlainItem(int id, int addressId, const std::string& added, int itemStatus = 1, int firstInvoiceId = 1) {
    // The item number is the id plus 1000, so item 110 has number 1110 and the two cannot be
    // mistaken for each other.
    PlantedItem item(id, id + 1000);
    item.at(addressId).status(1);
    item.itemStatus = itemStatus;
    item.first.invoiceId = firstInvoiceId;
    addItem(item);
    // The time of adding is set by a second statement, once the row exists.
    exec("update items set DateAdded='" + added + "' where ItemId=" + std::to_string(id));
  }
};

TEST_F(Declarations, TheEarliestDocumentGivesTheDateAndOnlyDonorsGetItemsMarked) {
  addContact(10, 101, 10);
  addContact(20, 202, 20, 1, 1);  // not a Gift Aid donor
  addContact(30, 303, 30);
  addDocument(10, "Gift Aid Donor Declaration", "2021-03-10 14:30:00");
  addDocument(10, "gift aid donor declaration", "2020-06-01 00:00:00");  // the database ignores letter case
  addDocument(10, "Letter", "2019-01-01 00:00:00");
  addDocument(20, "Gift Aid Donor Declaration", "2022-01-05 09:00:00");
  addPlainItem(110, 10, "2020-05-20 10:00:00");
  addPlainItem(120, 20, "2022-01-01 10:00:00");
  addPlainItem(130, 30, "2024-01-01 10:00:00");

  giftaid::updateDeclarationDate(10);
  // Of contact 10's three documents the Letter of 2019 is the oldest, but it has another
  // description, so the lower-case declaration of 1 June 2020 gives the date.
  EXPECT_EQ(storedDate(10), "2020-06-01 00:00:00");
  // Item 110 was added on 20 May, twelve days before the declaration of 1 June.
  giftaid::applyDeclarationToPreviousItems(10);
  EXPECT_EQ(giftAidStatus(110), 2) << "added within the organisation's 28 days";

  giftaid::updateDeclarationDate(20);
  // The document was dated 09:00; only its day is stored.
  EXPECT_EQ(storedDate(20), "2022-01-05 00:00:00") << "the date is kept for any contact";
  // Item 120 was added four days before this declaration, so the day count alone would cover it;
  // the donor type is what keeps it at 1.
  giftaid::applyDeclarationToPreviousItems(20);
  EXPECT_EQ(giftAidStatus(120), 1) << "another donor type gets nothing marked";

  // The only declaration of a donor deleted: no declaration, nothing marked.
  addDocument(30, "Gift Aid Donor Declaration", "2024-01-10 00:00:00");
  giftaid::updateDeclarationDate(30);
  EXPECT_EQ(storedDate(30), "2024-01-10 00:00:00");
  exec("delete from attachments where ContactId=30");
  giftaid::updateDeclarationDate(30);
  // A stored 1980-01-01 stands for no declaration. Item 130 was added nine days before the deleted
  // one, so it would have been marked had the old date remained.
  EXPECT_EQ(storedDate(30), "1980-01-01 00:00:00");
  giftaid::applyDeclarationToPreviousItems(30);
  EXPECT_EQ(giftAidStatus(130), 1);
  EXPECT_EQ(giftaid::getDeclarationDate(999), DateTime()) << "an unknown contact reads as the zero date";
}

// One item as planted and the Gift Aid status it should have after marking with a count of 30.
struct MarkCase {
  const char* name;
  const char* added;
  int giftAidStatus;
  int itemStatus;      // 2 is discarded
  int firstInvoiceId;  // 1 is the placeholder
  int expected;
};

class MarkItems : public Declarations, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(MarkItems, MovesTheItemsTheDeclarationCovers) {
  const MarkCase& c = GetParam();
  addContact(10, 101, 10);
  addContact(20, 202, 20);
  addPlainItem(110, 10, c.added, c.itemStatus, c.firstInvoiceId);
  // addPlainItem plants status 1 whatever the case asks for, so the case's own status is written
  // afterwards.
  exec("update items set fkGiftAidStatusId=" + std::to_string(c.giftAidStatus) + " where ItemId=110");
  addPlainItem(120, 20, "2024-05-01 10:00:00");  // another donor's
  const DateTime declared = parseIsoDate("2024-05-10").addDays(0);
  // The negative count has to be tried first; after the call with 30 a covered item would already
  // have moved.
  giftaid::markItemsBeforeDeclaration(10, declared, -1);
  EXPECT_EQ(giftAidStatus(110), c.giftAidStatus) << "a negative count changes nothing";
  // Thirty days before 10 May is 10 April, and that whole day counts: 00:00 and 23:59 are in, 9
  // April at 23:59 is out. There is no upper end, so an item added on 20 June is marked too.
  giftaid::markItemsBeforeDeclaration(10, declared, 30);
  EXPECT_EQ(giftAidStatus(110), c.expected);
  EXPECT_EQ(giftAidStatus(120), 1);
}

// Only status 1 moves to 2. A discarded item moves only when its first invoice is a real sale (2),
// not when it is -1 or the placeholder 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, MarkItems,
    ::testing::Values(MarkCase{"FirstDayAtMidnight", "2024-04-10 00:00:00", 1, 1, 1, 2},
                      MarkCase{"FirstDayLate", "2024-04-10 23:59:00", 1, 1, 1, 2},
                      MarkCase{"DayBefore", "2024-04-09 23:59:00", 1, 1, 1, 1},
                      MarkCase{"AfterTheDeclaration", "2024-06-20 08:00:00", 1, 1, 1, 2},
                      MarkCase{"LetterSentKept", "2024-05-01 08:00:00", 3, 1, 1, 3},
                      MarkCase{"CancelledKept", "2024-05-01 08:00:00", 4, 1, 1, 4},
                      MarkCase{"DiscardedWithoutAnInvoice", "2024-05-01 08:00:00", 1, 2, -1, 1},
                      MarkCase{"DiscardedOnThePlaceholderInvoice", "2024-05-01 08:00:00", 1, 2, 1, 1},
                      MarkCase{"DiscardedAfterASale", "2024-05-01 08:00:00", 1, 2, 2, 2}),
    [](const ::testing::TestParamInfo<MarkCase>& info) { return std::string(info.param.name); });

TEST_F(Declarations, TheDialogUsesTheTypedCountOnceForDonorsWithADeclaration) {
  addContact(10, 101, 10);
  addContact(20, 202, 20);
  exec("update contacts set GiftAidDeclarationDate='2024-05-10' where ContactId=10");
  addPlainItem(110, 10, "2024-04-05 10:00:00");  // 35 days before: within 40, not within 28
  addPlainItem(111, 10, "2024-03-01 10:00:00");  // beyond 40 days
  addPlainItem(120, 20, "2024-05-09 10:00:00");  // a donor at 1980-01-01

  {
    TForm_GiftAidPreviousItems dialog;
    // The donor without a declaration and the unknown id stand before contact 10, so passing over
    // them must not end the run.
    dialog.initialise({20, 999, 10});
    testsupport::ModalDriver dialogs;
    // The answer is registered before showModal, which does not return until the dialog has
    // closed.
    dialogs.expect("Form_GiftAidPreviousItems", [](QDialog& d) {
      auto& previous = static_cast<TForm_GiftAidPreviousItems&>(d);
      EXPECT_EQ(previous.JvSpinEdit_PreviousDays->value(), 28) << "the organisation's count";
      testsupport::click(d, "Button_Cancel");
    });
    showModal(dialog);
    EXPECT_FALSE(dialog.wasConfirmed());
    EXPECT_EQ(giftAidStatus(110), 1) << "Cancel changes nothing";
  }
  TForm_GiftAidPreviousItems dialog;
  dialog.initialise({20, 999, 10});
  testsupport::ModalDriver dialogs;
  dialogs.expect("Form_GiftAidPreviousItems", [](QDialog& d) {
    // Forty days before 10 May is 31 March, so the item of 5 April is covered and the one of 1
    // March is not.
    static_cast<TForm_GiftAidPreviousItems&>(d).JvSpinEdit_PreviousDays->setValue(40);
    testsupport::click(d, "Button_OK");
  });
  showModal(dialog);
  EXPECT_TRUE(dialog.wasConfirmed());
  EXPECT_EQ(giftAidStatus(110), 2);
  EXPECT_EQ(giftAidStatus(111), 1);
  // With no upper end to the range, an item of 2024 would be marked if 1980-01-01 were taken for a
  // real declaration.
  EXPECT_EQ(giftAidStatus(120), 1) << "no declaration: passed over";
  EXPECT_EQ(number("select GiftAidItemsBeforeDeclarationDays from options"), 28) << "the typed count is not kept";
}

TEST_F(Declarations, TheNextClaimNumber) {
  EXPECT_EQ(giftaid::getNextBatchNumber(), 1) << "only the placeholder, number 0";
  exec("insert into GiftAidBatches (GiftAidBatchNumber, GiftAidBatchDate) values (18, '2024-05-01')");
  exec("insert into GiftAidBatches (GiftAidBatchNumber, GiftAidBatchDate) values (7, '2024-06-01')");
  // The next number follows the highest one, 18, and not the latest dated claim, 7, or the count
  // of rows.
  EXPECT_EQ(giftaid::getNextBatchNumber(), 19);
  // A read that fails is an error, never a guessed 1.
  db.renameTable("GiftAidBatches", "GiftAidBatchesGone");
  EXPECT_THROW(giftaid::getNextBatchNumber(), DatabaseError);
  db.renameTable("GiftAidBatchesGone", "GiftAidBatches");
  // With the table back under its name the same call works again, so the failed read left nothing
  // behind that spoils the next.
  EXPECT_EQ(giftaid::getNextBatchNumber(), 19);
}

}  // namespace
