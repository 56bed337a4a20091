// Documents and their files against a real database and quenlow-server: storage names and
// folders, counts, positions, deleting files and documents with their copies after the commit,
// merging, titles, and the refusals that leave everything as it was.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "attachments/attachmentsdata.h"
#include "attachmentsfixture.h"
#include "values/identity.h"

namespace attachmentsTest {
namespace {

class AttachmentsDataTest : public AttachmentsTest {
 protected:
  void SetUp() override {
    AttachmentsTest::SetUp();
    itemId = number("select min(ItemId) from items");
    contactId = number("select min(ContactId) from contacts where ContactId > 0");
    ASSERT_GT(itemId, 0);
    ASSERT_GT(contactId, 0);
  }

  // A file of the document with its stored and cached copies; its id.
  int addFile(int document, const std::string& title, const std::string& source = "") {
    const std::string name = makeAttachmentFileName(document, ".jpg");
    const std::string relative = getAttachmentFolder(document) + name;
    store(relative, QByteArray::fromStdString(title));
    cache(relative, QByteArray::fromStdString(title));
    return createAttachmentFile(document, name, title, source);
  }
  std::string relativeName(int fileId) {
    const int document = number("select fkAttachmentId from AttachmentFiles where FileId=" + std::to_string(fileId));
    DataSet ds;
    DataModule_SQLServer->RunSelectQuery(ds, "select FileName from AttachmentFiles where FileId=" + std::to_string(fileId));
    return getAttachmentFolder(document) + ds.field(0).asString();
  }
  // The document's files as (id, position), in position order.
  std::vector<std::pair<int, int>> files(int document) {
    std::vector<std::pair<int, int>> out;
    DataSet ds;
    DataModule_SQLServer->RunSelectQuery(ds, "select FileId, FileSortOrder from AttachmentFiles where fkAttachmentId=" +
                                                 std::to_string(document) + " order by FileSortOrder");
    for (; !ds.eof(); ds.next()) out.emplace_back(ds.field(0).asInteger(), ds.field(1).asInteger());
    return out;
  }
  int filesCount(int document) {
    return number("select FilesCount from attachments where AttachmentId=" + std::to_string(document));
  }
  std::vector<std::string> activity(const std::vector<std::string>& all) {
    std::vector<std::string> out;
    for (const std::string& line : all)
      if (line.rfind("Deleted ", 0) == 0) out.push_back(line);
    return out;
  }

  int itemId = -1;
  int contactId = -1;
};

const QString guid = QStringLiteral("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}");

TEST_F(AttachmentsDataTest, StorageNamesAndFoldersPerKindOfDocument) {
  const DateTime day(2024, 3, 5);
  struct Case {
    int document;
    std::string folder;
    std::string prefix;
  };
  const Case cases[] = {
      {createAttachment("Photo", itemId, -1, false, DateTime::emptyDate()), "Attachments\\Items\\",
       "Item_" + std::to_string(itemId)},
      {createAttachment("Letter", -1, contactId, false, DateTime::emptyDate()), "Attachments\\Contacts\\",
       "Contact_" + std::to_string(contactId)},
      {createAttachment("Sheet", itemId, contactId, true, day), "Attachments\\DropSheets\\", "DropSheet_2024-03-05"},
  };
  for (const Case& c : cases) {
    ASSERT_GT(c.document, 0);
    EXPECT_EQ(getAttachmentFolder(c.document), c.folder);
    const std::string name = makeAttachmentFileName(c.document, ".jpg");
    EXPECT_TRUE(QRegularExpression("^" + toQ(c.prefix) + "_" + guid + "\\.jpg$").match(toQ(name)).hasMatch()) << name;
    EXPECT_NE(makeAttachmentFileName(c.document, ".jpg"), name);
    EXPECT_EQ(filesCount(c.document), 0);
  }
  // The row keeps its GUID, its day and the day it was made.
  DataSet ds;
  DataModule_SQLServer->RunSelectQuery(ds, "select DocGUID, DocDate from attachments where AttachmentId=" +
                                               std::to_string(cases[0].document));
  EXPECT_TRUE(QRegularExpression("^\\{" + guid + "\\}$").match(toQ(ds.field(0).asString())).hasMatch());
  EXPECT_EQ(ds.field(1).asDateTime().date().toQDateTime().date(), QDate::currentDate());

  // Suffixes that are no extension are left off; a document that is not there has no names.
  for (const std::string suffix : {".\\..\\..\\x", "./x", ".{x}", ".abcdefghijk", "jpg", "."})
    EXPECT_TRUE(QRegularExpression("^Item_[0-9]+_" + guid + "$")
                    .match(toQ(makeAttachmentFileName(cases[0].document, suffix)))
                    .hasMatch())
        << suffix;
  EXPECT_EQ(makeAttachmentFileName(cases[0].document, ".PDF2").substr(0, 5), "Item_");
  EXPECT_EQ(makeAttachmentFileName(999999, ".jpg"), "");
  EXPECT_EQ(getAttachmentFolder(999999), "");
  EXPECT_EQ(createAttachmentFile(cases[0].document, "", "Page 1", ""), -1);
  EXPECT_EQ(count("AttachmentFiles", "fkAttachmentId=" + std::to_string(cases[0].document)), 0);
}

TEST_F(AttachmentsDataTest, CountsPerKindOfDocument) {
  const int otherItem = number("select max(ItemId) from items");
  createAttachment("a", itemId, -1, false, DateTime::emptyDate());
  createAttachment("b", itemId, -1, false, DateTime::emptyDate());
  createAttachment("c", otherItem, -1, false, DateTime::emptyDate());
  createAttachment("d", -1, contactId, false, DateTime::emptyDate());
  createAttachment("e", -1, -1, true, DateTime(2024, 3, 5));
  createAttachment("f", -1, -1, true, DateTime(2024, 3, 6));
  EXPECT_EQ(countAttachments(itemId, contactId, false, DateTime::emptyDate()), 2) << "the contact is not used";
  EXPECT_EQ(countAttachments(-1, contactId, false, DateTime::emptyDate()), 1);
  EXPECT_EQ(countAttachments(itemId, contactId, true, DateTime(2024, 3, 5)), 1);
  EXPECT_EQ(countAttachments(-1, -1, true, DateTime(2024, 3, 7)), 0);
}

TEST_F(AttachmentsDataTest, NewFilesGoBehindTheHighestPosition) {
  const int document = createAttachment("Photo", itemId, -1, false, DateTime::emptyDate());
  EXPECT_EQ(getHighestFileSortOrder(document), 0);
  const int first = addFile(document, "Page 1");
  ASSERT_GT(first, 0);
  EXPECT_EQ(files(document), (std::vector<std::pair<int, int>>{{first, 1}}));
  exec("update AttachmentFiles set FileSortOrder=3 where FileId=" + std::to_string(first));
  const int second = addFile(document, "Page 2");
  EXPECT_EQ(files(document), (std::vector<std::pair<int, int>>{{first, 3}, {second, 4}}));
  EXPECT_EQ(filesCount(document), 2);
  EXPECT_EQ(countAttachmentFiles(document), 2);
  renumberAttachmentFiles(document);
  EXPECT_EQ(files(document), (std::vector<std::pair<int, int>>{{first, 1}, {second, 2}}));
}

TEST_F(AttachmentsDataTest, DeletingTheSecondOfThreeFiles) {
  const int document = createAttachment("Photo", itemId, -1, false, DateTime::emptyDate());
  const int a = addFile(document, "Page 1");
  const int b = addFile(document, "Page 2");
  const int c = addFile(document, "Page 3");
  const std::string copy = relativeName(b);
  lines();
  EXPECT_TRUE(deleteAttachmentFile(b));
  EXPECT_EQ(files(document), (std::vector<std::pair<int, int>>{{a, 1}, {c, 2}}));
  EXPECT_EQ(filesCount(document), 2);
  EXPECT_EQ(activity(lines()),
            std::vector<std::string>{"Deleted file under doc ID " + std::to_string(document) + " (Page 2)"});
  EXPECT_FALSE(QFileInfo::exists(stored(copy)));
  EXPECT_FALSE(QFileInfo::exists(cached(copy)));
}

TEST_F(AttachmentsDataTest, AFileAnotherWorkstationRemovedChangesNothing) {
  const int document = createAttachment("Photo", itemId, -1, false, DateTime::emptyDate());
  const int a = addFile(document, "Page 1");
  const int b = addFile(document, "Page 2");
  TDataModule_SQLServer other;
  ASSERT_TRUE(testsupport::openLocation(other, testsupport::locationText(db->location())));
  other.RunExecQuery("delete from AttachmentFiles where FileId=" + std::to_string(b));
  other.closeDatabase();
  lines();
  EXPECT_FALSE(deleteAttachmentFile(b));
  EXPECT_EQ(getAttachmentsError(),
            "File entry does not exist in database, it may have already been removed by another user.");
  EXPECT_EQ(files(document), (std::vector<std::pair<int, int>>{{a, 1}}));
  EXPECT_EQ(filesCount(document), 2) << "not recounted";
  EXPECT_TRUE(activity(lines()).empty());
}

TEST_F(AttachmentsDataTest, DeletingADocumentWithThreeFiles) {
  const int document = createAttachment("Photo", itemId, -1, false, DateTime::emptyDate());
  std::vector<std::string> copies;
  for (const char* title : {"Page 1", "Page 2", "Page 3"}) copies.push_back(relativeName(addFile(document, title)));
  lines();
  EXPECT_TRUE(deleteAttachment(document));
  const std::string id = std::to_string(document);
  EXPECT_EQ(activity(lines()), (std::vector<std::string>{"Deleted file under doc ID " + id + " (Page 1)",
                                                         "Deleted file under doc ID " + id + " (Page 2)",
                                                         "Deleted file under doc ID " + id + " (Page 3)",
                                                         "Deleted document ID " + id}));
  EXPECT_EQ(count("attachments", "AttachmentId=" + id), 0);
  EXPECT_EQ(count("AttachmentFiles", "fkAttachmentId=" + id), 0);
  for (const std::string& copy : copies) {
    EXPECT_FALSE(QFileInfo::exists(stored(copy))) << copy;
    EXPECT_FALSE(QFileInfo::exists(cached(copy))) << copy;
  }
  EXPECT_FALSE(deleteAttachment(document));
  EXPECT_EQ(getAttachmentsError(), "Unable to remove document ID " + id + " entry from database");
}

TEST_F(AttachmentsDataTest, ARefusedRowDeleteKeepsTheStoredAndCachedFiles) {
  const int document = createAttachment("Photo", itemId, -1, false, DateTime::emptyDate());
  const int a = addFile(document, "Page 1");
  const int b = addFile(document, "Page 2");
  db->refuseStatements("attachments", "DELETE");
  lines();
  EXPECT_THROW(deleteAttachment(document), DatabaseError);
  EXPECT_EQ(files(document), (std::vector<std::pair<int, int>>{{a, 1}, {b, 2}}));
  for (int file : {a, b}) {
    EXPECT_TRUE(QFileInfo::exists(stored(relativeName(file))));
    EXPECT_TRUE(QFileInfo::exists(cached(relativeName(file))));
  }
  EXPECT_TRUE(activity(lines()).empty());
  EXPECT_EQ(DataModule_SQLServer->transactionDepth(), 0);
}

TEST_F(AttachmentsDataTest, AServerFailureAfterTheCommitIsReportedNotRaised) {
  const int document = createAttachment("Photo", itemId, -1, false, DateTime::emptyDate());
  const int file = addFile(document, "Page 1");
  const std::string copy = relativeName(file);
  server->stop();
  lines();
  EXPECT_TRUE(deleteAttachmentFile(file));
  EXPECT_EQ(count("AttachmentFiles", "FileId=" + std::to_string(file)), 0);
  EXPECT_FALSE(QFileInfo::exists(cached(copy)));
  const std::vector<std::string> shown = lines();
  EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const std::string& line) {
    return line.rfind("Could not delete " + copy + " from the application server: ", 0) == 0;
  })) << shown.size();
  EXPECT_EQ(activity(shown), std::vector<std::string>{"Deleted file under doc ID " + std::to_string(document) + " (Page 1)"});
}

TEST_F(AttachmentsDataTest, MergingMovesTheSourcesFilesBehindTheTargets) {
  const int target = createAttachment("Declaration", -1, contactId, false, DateTime::emptyDate());
  const int source = createAttachment("Declaration page 2", -1, contactId, false, DateTime::emptyDate());
  const int t1 = addFile(target, "Page 1");
  const int t2 = addFile(target, "Page 2");
  exec("update AttachmentFiles set FileSortOrder=3 where FileId=" + std::to_string(t2));
  const int s1 = addFile(source, "Page 1");
  const int s2 = addFile(source, "Page 2");
  lines();
  mergeAttachments(target, source);
  EXPECT_EQ(files(target), (std::vector<std::pair<int, int>>{{t1, 1}, {t2, 2}, {s1, 3}, {s2, 4}}));
  EXPECT_EQ(filesCount(target), 4);
  EXPECT_EQ(count("attachments", "AttachmentId=" + std::to_string(source)), 0);
  EXPECT_EQ(activity(lines()), std::vector<std::string>{"Deleted document ID " + std::to_string(source)});
  EXPECT_TRUE(QFileInfo::exists(stored(relativeName(s1)))) << "only rows move";
}

TEST_F(AttachmentsDataTest, MergesThatWouldLoseFilesChangeNothing) {
  const int contactDoc = createAttachment("Letter", -1, contactId, false, DateTime::emptyDate());
  const int itemDoc = createAttachment("Photo", itemId, -1, false, DateTime::emptyDate());
  const int c1 = addFile(contactDoc, "Page 1");
  const int i1 = addFile(itemDoc, "Page 1");
  struct Case {
    int target, source;
    std::string error;
  };
  for (const Case& c : {Case{contactDoc, contactDoc, "Cannot merge a document into itself"},
                        Case{contactDoc, itemDoc, "Cannot merge documents kept in different storage folders"}}) {
    mergeAttachments(c.target, c.source);
    EXPECT_EQ(getAttachmentsError(), c.error);
    EXPECT_EQ(files(contactDoc), (std::vector<std::pair<int, int>>{{c1, 1}}));
    EXPECT_EQ(files(itemDoc), (std::vector<std::pair<int, int>>{{i1, 1}}));
    EXPECT_EQ(count("attachments", "AttachmentId in (" + std::to_string(contactDoc) + "," + std::to_string(itemDoc) + ")"), 2);
  }
  EXPECT_TRUE(QFileInfo::exists(stored(relativeName(c1))));
}

TEST_F(AttachmentsDataTest, TitlesFromPositionsAndSourceFiles) {
  for (const std::string source : {"C:\\Scans\\Invoice.pdf", "/home/a/Invoice.pdf"}) {
    const int document = createAttachment("Invoice", itemId, -1, false, DateTime::emptyDate());
    addFile(document, "x");
    addFile(document, "y", source);
    addFile(document, "z");
    fixAttachmentFileTitles(document);
    std::vector<std::string> titles;
    DataSet ds;
    DataModule_SQLServer->RunSelectQuery(ds, "select FileTitle from AttachmentFiles where fkAttachmentId=" +
                                                 std::to_string(document) + " order by FileSortOrder");
    for (; !ds.eof(); ds.next()) titles.push_back(ds.field(0).asString());
    EXPECT_EQ(titles, (std::vector<std::string>{"Page 1", "Invoice.pdf", "Page 3"})) << source;
  }
}

TEST_F(AttachmentsDataTest, NoDocumentNoStatement) {
  supportModeEnabled = true;  // every statement is traced to the output window
  lines();
  updateAttachmentFilesCount(-1);
  EXPECT_TRUE(lines().empty());
  updateAttachmentFilesCount(1);
  EXPECT_FALSE(lines().empty()) << "the trace is on";
  supportModeEnabled = false;
}

}  // namespace
}  // namespace attachmentsTest
