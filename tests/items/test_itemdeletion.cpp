// Deleting items on the demo database: the cascade in one transaction, the refusals that keep
// everything, the documents hook whose files go only after the commit, and the drop totals.
#include "itemsfixture.h"
#include "platform/qtext.h"
#include "support/modaldriver.h"
#include "ui/eposwidgets.h"
#include "ui/operatordenied.h"

using namespace itemsTest;
using testsupport::ModalDriver;

namespace {

class ItemDeletionTest : public ItemsTest {
 protected:
  void SetUp() override {
    ItemsTest::SetUp();
    // Two drops at Ann Hollis's address; demo item 1000 (id 2) is collected on the first and
    // delivered on the second, and has a second history row.
    exec("insert into drops (DropId, fkVanId, fkDropSlotId, fkDropAddressId) values (50, 1, 1, 2)");
    exec("insert into drops (DropId, fkVanId, fkDropSlotId, fkDropAddressId) values (51, 1, 1, 2)");
    exec("insert into ItemDropLinks (fkDropId, fkItemId, delivery) values (50, 2, 0)");
    exec("insert into ItemDropLinks (fkDropId, fkItemId, delivery) values (51, 2, 1)");
    exec("insert into ItemDropLinks (fkDropId, fkItemId, delivery) values (50, 3, 0)");
    exec("insert into LOG_ItemStatusHistory (EntryDateTime, fkItemId, fkItemStatusId) values ('2024-07-01', 2, 5)");
  }

  // What is left of the item: its row, drop links, history rows and documents.
  std::vector<int> remains(int itemId) {
    const std::string id = std::to_string(itemId);
    return {count("items", "ItemId=" + id), count("ItemDropLinks", "fkItemId=" + id),
            count("LOG_ItemStatusHistory", "fkItemId=" + id), count("attachments", "ItemId=" + id)};
  }

  void addDocument(int attachmentId, int itemId) {
    exec("insert into attachments (AttachmentId, AttachmentDescription, ItemId, ContactId, FilesCount) values (" +
         std::to_string(attachmentId) + ", 'Photo', " + std::to_string(itemId) + ", -1, 1)");
    exec("insert into AttachmentFiles (fkAttachmentId, FileName) values (" + std::to_string(attachmentId) +
         ", 'doc" + std::to_string(attachmentId) + ".jpg')");
  }

  // A documents hook that deletes the rows as the attachments subsystem will and records the
  // stored files it is asked to remove, with whether the item was gone by then.
  void installDocumentsHook(int itemId) {
    ItemDocumentsHook hook;
    hook.deleteRows = [](int attachmentId, std::vector<std::string>& files, std::string&) {
      files.push_back("doc" + std::to_string(attachmentId) + ".jpg");
      exec("delete from AttachmentFiles where fkAttachmentId=" + std::to_string(attachmentId));
      exec("delete from attachments where AttachmentId=" + std::to_string(attachmentId));
      return true;
    };
    hook.deleteFiles = [this, itemId](const std::vector<std::string>& files) {
      deletedFiles = files;
      itemGoneWhenFilesWent = !itemIdExists(itemId);
    };
    setItemDocumentsHook(hook);
  }

  std::vector<std::string> deletedFiles;
  bool itemGoneWhenFilesWent = false;
};

TEST_F(ItemDeletionTest, AnItemOnTwoDropsGoesWithItsLinksAndHistory) {
  std::vector<int> recalculated;
  setDropTotalsRecalculator([&recalculated](int dropId) {
    recalculated.push_back(dropId);
    // The totals are worked out with the item's links already gone.
    EXPECT_EQ(count("ItemDropLinks", "fkItemId=2"), 0);
  });
  ASSERT_EQ(remains(2), (std::vector<int>{1, 2, 2, 0}));
  boxes->answerNext(MsgYes);
  EXPECT_TRUE(deleteItem(2, true, true));
  EXPECT_EQ(remains(2), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(recalculated, (std::vector<int>{50, 51}));
  EXPECT_EQ(count("ItemDropLinks", "fkItemId=3"), 1) << "other items stay on the drop";
  ASSERT_EQ(boxes->count(), 1u);
  EXPECT_EQ(boxes->last().caption, "Confirm");
  EXPECT_EQ(boxes->last().icon, MsgIcon::None);
  EXPECT_EQ(boxes->last().buttons, static_cast<unsigned>(MsgYes | MsgNo));
  EXPECT_EQ(activityLines(), std::vector<std::string>{"Deleted item number 1000"});
}

TEST_F(ItemDeletionTest, AStepTheDatabaseRefusesDeletesNothing) {
  // Item 1001 (id 3) is on an invoice line, which its keys keep.
  exec("insert into InvoiceLines (fkInvoiceId, LineDescription, fkItemId) values (1, 'Armchair', 3)");
  addDocument(70, 3);
  installDocumentsHook(3);
  bool recalculated = false;
  setDropTotalsRecalculator([&recalculated](int) { recalculated = true; });
  const std::vector<int> before = remains(3);
  EXPECT_FALSE(deleteItem(3, false, true));
  EXPECT_EQ(remains(3), before);
  EXPECT_EQ(count("AttachmentFiles", "fkAttachmentId=70"), 1);
  EXPECT_TRUE(deletedFiles.empty()) << "no stored file goes while its rows stay";
  ASSERT_EQ(boxes->count(), 1u);
  EXPECT_EQ(boxes->last().caption, "Cannot Delete Item");
  EXPECT_EQ(boxes->last().icon, MsgIcon::Error);
  EXPECT_EQ(boxes->last().text.rfind("Item 1001 cannot be deleted", 0), 0u) << boxes->last().text;
  EXPECT_NE(boxes->last().text.find("REFERENCE constraint"), std::string::npos) << boxes->last().text;
  EXPECT_TRUE(activityLines().empty());
}

TEST_F(ItemDeletionTest, DocumentsGoThroughTheHookAndTheirFilesAfterTheCommit) {
  addDocument(70, 2);
  addDocument(71, 2);
  // Without the hook (a program without the documents subsystem) the item is refused with the reason.
  setItemDocumentsHook({});
  EXPECT_FALSE(deleteItem(2, false, false));
  EXPECT_EQ(remains(2), (std::vector<int>{1, 2, 2, 2}));
  ASSERT_EQ(boxes->count(), 1u);
  EXPECT_NE(boxes->last().text.find("documents"), std::string::npos) << boxes->last().text;
  EXPECT_TRUE(activityLines().empty());

  installDocumentsHook(2);
  EXPECT_TRUE(deleteItem(2, false, false));
  EXPECT_EQ(remains(2), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(deletedFiles, (std::vector<std::string>{"doc70.jpg", "doc71.jpg"}));
  EXPECT_TRUE(itemGoneWhenFilesWent);
  EXPECT_EQ(activityLines(), std::vector<std::string>{"Deleted item number 1000"});
}

TEST_F(ItemDeletionTest, AHookRefusalKeepsEverything) {
  addDocument(70, 2);
  ItemDocumentsHook hook;
  hook.deleteRows = [](int, std::vector<std::string>& files, std::string& reason) {
    files.push_back("doc70.jpg");
    reason = "Unable to remove document ID 70 entry from database";
    return false;
  };
  bool filesDeleted = false;
  hook.deleteFiles = [&filesDeleted](const std::vector<std::string>&) { filesDeleted = true; };
  setItemDocumentsHook(hook);
  EXPECT_FALSE(deleteItem(2, false, false));
  EXPECT_EQ(remains(2), (std::vector<int>{1, 2, 2, 1}));
  EXPECT_FALSE(filesDeleted);
  ASSERT_EQ(boxes->count(), 1u);
  EXPECT_NE(boxes->last().text.find("Unable to remove document ID 70"), std::string::npos) << boxes->last().text;
}

TEST_F(ItemDeletionTest, DeclinedOrRefusedNothingIsDeleted) {
  boxes->answerNext(MsgNo);
  EXPECT_FALSE(deleteItem(2, true, false));
  EXPECT_EQ(remains(2), (std::vector<int>{1, 2, 2, 0}));

  // An operator without the right, with no override.
  loginAs(1, {OperatorRight::AllowDeleteItems});
  {
    ModalDriver driver;
    driver.expect("TForm_OperatorDenied", [](QDialog& d) { testsupport::click(d, "SpeedButton_Cancel"); });
    driver.expect("TEPOS_Form_Message", [](QDialog& d) {
      EXPECT_EQ(fromQ(d.windowTitle()), "Access Denied");
      testsupport::click(d, "SpeedButton_OK");
    });
    EXPECT_FALSE(deleteItem(2, true, true));
    EXPECT_EQ(driver.pending(), 0u);
  }
  EXPECT_EQ(remains(2), (std::vector<int>{1, 2, 2, 0}));
  EXPECT_EQ(boxes->count(), 1u) << "the confirmation is not asked after a refused right";
  EXPECT_TRUE(activityLines().empty());
}

TEST_F(ItemDeletionTest, AnItemThatIsNotThereIsNotReportedDeleted) {
  EXPECT_FALSE(deleteItem(999, false, false));
  ASSERT_EQ(boxes->count(), 1u);
  EXPECT_EQ(boxes->last().caption, "Cannot Delete Item");
  EXPECT_TRUE(activityLines().empty());
}

}  // namespace
