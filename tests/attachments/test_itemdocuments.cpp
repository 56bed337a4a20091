// Item deletion with the documents step filled: an item's documents, their files' rows and,
// after the commit, their stored and cached copies go with it; a refused item keeps them all.
#include <gtest/gtest.h>

#include "attachments/attachmentsdata.h"
#include "attachments/attachmentssection.h"
#include "attachmentsfixture.h"

namespace attachmentsTest {
namespace {

class ItemDocumentsTest : public AttachmentsTest {
 protected:
  void SetUp() override {
    AttachmentsTest::SetUp();
    setItemDocumentsHook(attachmentsItemDocumentsHook());
  }
  // Two documents of two files each on the item; the files' relative names.
  std::vector<std::string> addDocuments(int itemId) {
    std::vector<std::string> names;
    for (int d = 0; d < 2; ++d) {
      const int document = createAttachment("Photo", itemId, -1, false, DateTime::emptyDate());
      for (int f = 0; f < 2; ++f) {
        const std::string name = makeAttachmentFileName(document, ".jpg");
        const std::string relative = getAttachmentFolder(document) + name;
        store(relative, "photo");
        cache(relative, "photo");
        EXPECT_GT(createAttachmentFile(document, name, "Page " + std::to_string(f + 1), ""), 0);
        names.push_back(relative);
      }
    }
    return names;
  }
  int documentRows(int itemId) { return count("attachments", "ItemId=" + std::to_string(itemId)); }
  int fileRows(int itemId) {
    return number("select count(*) from AttachmentFiles f join attachments a on a.AttachmentId = f.fkAttachmentId "
                  "where a.ItemId=" + std::to_string(itemId));
  }
};

TEST_F(ItemDocumentsTest, AnItemTakesItsDocumentsAndTheirFilesWithIt) {
  const std::vector<std::string> names = addDocuments(2);
  EXPECT_TRUE(deleteItem(2, false, false));
  EXPECT_EQ(count("items", "ItemId=2"), 0);
  EXPECT_EQ(documentRows(2), 0);
  EXPECT_EQ(count("AttachmentFiles", "fkAttachmentId not in (select AttachmentId from attachments)"), 0);
  for (const std::string& name : names) {
    EXPECT_FALSE(QFileInfo::exists(stored(name))) << name;
    EXPECT_FALSE(QFileInfo::exists(cached(name))) << name;
  }
  EXPECT_TRUE(boxes->empty());
}

TEST_F(ItemDocumentsTest, ARefusedItemKeepsItsDocumentsAndFiles) {
  // Item 1001 (id 3) is on an invoice line, which its keys keep.
  exec("insert into InvoiceLines (fkInvoiceId, LineDescription, fkItemId) values (1, 'Armchair', 3)");
  const std::vector<std::string> names = addDocuments(3);
  lines();
  EXPECT_FALSE(deleteItem(3, false, false));
  EXPECT_EQ(count("items", "ItemId=3"), 1);
  EXPECT_EQ(documentRows(3), 2);
  EXPECT_EQ(fileRows(3), 4);
  for (const std::string& name : names) {
    EXPECT_TRUE(QFileInfo::exists(stored(name))) << name;
    EXPECT_TRUE(QFileInfo::exists(cached(name))) << name;
  }
  for (const std::string& line : lines()) EXPECT_NE(line.rfind("Deleted ", 0), 0u) << line;
  ASSERT_EQ(boxes->count(), 1u);
  EXPECT_EQ(boxes->last().caption, "Cannot Delete Item");
}

}  // namespace
}  // namespace attachmentsTest
