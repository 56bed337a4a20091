/*
 * Keeps the database rows of documents and their attached files consistent with each other, with
 * the stored order numbers and counts, and with the file copies in storage and cache. Most
 * operations build a stored procedure call, run it on the shared main database and, where several
 * statements belong together, hold them under a TransactionGuard that must be committed
 * explicitly; leaving early gives the work up. Operations nest: merging calls the document
 * deletion, which calls the file deletion, so the inner guards depend on the outermost one.
 * Removal of file copies and activity logging are queued with runAfterCommit. Failure texts go
 * into one shared string, to be read straight after a false result.
 */
#include "attachments/attachmentsdata.h"

#include <cctype>
#include <utility>
#include <vector>

#include "attachments/localcache.h"
#include "core/datamodule_sqlserver.h"
#include "operators/operator.h"
#include "platform/outputsink.h"
#include "values/datetimetext.h"
#include "values/sqlbuilders.h"
#include "values/texthelpers.h"
#include "values/utilities.h"

namespace {

// Written only on the paths that return false and not cleared on success, so an old text stays
// here until the next failure replaces it.
std::string lastError;

struct Document {
  int itemId = -1;
  int contactId = -1;
  bool isDropSheet = false;
  DateTime dropSheetDate;
};

// Fills document only when the row is found; on false it keeps its defaults, so callers must test
// the result before choosing a folder or prefix.
bool readDocument(int attachmentId, Document& document) {
  StoredProc sp;
  sp.setProcedure("sp_attachments_selectAttachments");
  sp.addInteger("attachmentId", attachmentId);
  DataSet ds;
  if (!mainDatabase().selectRow(ds, sp.getText())) return false;
  document.itemId = ds.fieldByName("ItemId").asInteger();
  document.contactId = ds.fieldByName("ContactId").asInteger();
  document.isDropSheet = ds.fieldByName("IsDropSheet").asBoolean();
  document.dropSheetDate = ds.fieldByName("DropSheetDate").asDateTime();
  return true;
}

// Gives the ids as a complete list, so callers can change or delete the rows while they loop over
// it. Renumbering and merging take their positions from the order of this list.
std::vector<int> fileIdsOf(int attachmentId) {
  StoredProc sp;
  sp.setProcedure("sp_AttachmentFiles_selectAttachmentFileIdsForDoc");
  sp.addInteger("docId", attachmentId);
  return mainDatabase().selectIds(sp.getText());
}

// A storage name's suffix as it may stand in a file name: "." and 1 to 10 ASCII letters or
// digits. Anything else (a separator, "..", a brace) could take the name out of its folder.
bool isSafeSuffix(const std::string& suffix) {
  // 2 to 11 characters is the dot plus 1 to 10 others: ".jpeg" passes, "." is too short, and
  // ".tar.gz" fails in the loop at its second dot.
  if (suffix.size() < 2 || suffix.size() > 11 || suffix[0] != '.') return false;
  // The cast matters because isalnum is undefined for negative values, which a plain char may hold
  // for non-ASCII bytes.
  for (size_t i = 1; i < suffix.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(suffix[i]))) return false;
  return true;
}

// Removes a deleted file's cached and stored copies; a server failure is reported, not raised:
// the row is gone for good, an unreferenced stored file is the lesser harm.
void deleteFileCopies(const std::string& relativeName) {
  try {
    deleteCachedFile(relativeName, true);
  } catch (const std::exception& e) {
    writeOutputColoured("Could not delete " + relativeName + " from the application server: " + e.what(), clRed);
  }
}

}  // namespace

std::string getAttachmentsError() { return lastError; }

std::string getAttachmentFolder(int attachmentId) {
  Document document;
  if (!readDocument(attachmentId, document)) return {};
  // The drop-sheet flag is tested first, so the ids do not matter for such a document; after that
  // a contact id of -1 means the document belongs to an item.
  if (document.isDropSheet) return getDropSheetAttachmentsSubfolder();
  if (document.contactId == -1) return getItemAttachmentsSubfolder();
  return getContactAttachmentsSubfolder();
}

std::string makeAttachmentFileName(int attachmentId, const std::string& suffix) {
  Document document;
  if (!readDocument(attachmentId, document)) return {};
  std::string prefix;
  if (document.isDropSheet)
    prefix = "DropSheet_" + dateToSqlText(document.dropSheetDate);
  else if (document.itemId == -1)
    prefix = "Contact_" + std::to_string(document.contactId);
  else
    prefix = "Item_" + std::to_string(document.itemId);
  // For contact 57 and ".pdf" this gives "Contact_57_", the GUID and ".pdf". A rejected suffix is
  // dropped without failing the call, and the GUID keeps names for the same owner apart.
  std::string name = prefix + "_" + newGuidString() + (isSafeSuffix(suffix) ? suffix : std::string());
  std::erase_if(name, [](char c) { return c == '{' || c == '}'; });
  return name;
}

int countAttachments(int itemId, int contactId, bool isDropSheet, DateTime dropSheetDate) {
  StoredProc sp;
  if (isDropSheet) {
    sp.setProcedure("sp_attachments_selectDropSheetAttachmentsCount");
    sp.addDate("dropSheetDate", dropSheetDate);
  } else if (itemId == -1) {
    sp.setProcedure("sp_attachments_selectContactAttachmentsCount");
    sp.addInteger("contactId", contactId);
  } else {
    sp.setProcedure("sp_attachments_selectItemAttachmentsCount");
    sp.addInteger("itemId", itemId);
  }
  DataSet ds;
  // A query without a row counts as no documents.
  if (!mainDatabase().selectRow(ds, sp.getText())) return 0;
  return ds.fieldByName("DocsCount").asInteger();
}

int createAttachment(const std::string& description, int itemId, int contactId, bool isDropSheet,
                     DateTime dropSheetDate) {
  TDataModule_SQLServer& database = mainDatabase();
  TransactionGuard guard(database);
  StoredProc sp;
  sp.setProcedure("sp_attachments_createAttachment");
  sp.addString("attachmentDescription", description);
  sp.addDate("docDate", DateTime::now());
  sp.addInteger("itemId", itemId);
  sp.addInteger("contactId", contactId);
  sp.addBoolean("isDropSheet", isDropSheet);
  sp.addDate("dropSheetDate", dropSheetDate);
  sp.addString("docGUID", newGuidString());
  database.RunExecQuery(sp.getText());
  const int64_t id = database.lastInsertId();
  // Returning here skips the commit, so a row without a usable id is not kept.
  if (id <= 0) return -1;
  // Gives the new document a stored count from the start, inside the same transaction as its row.
  updateAttachmentFilesCount(static_cast<int>(id));
  guard.commit();
  return static_cast<int>(id);
}

int createAttachmentFile(int attachmentId, const std::string& fileName, const std::string& fileTitle,
                         const std::string& sourceFilename) {
  if (fileName.empty()) return -1;
  TDataModule_SQLServer& database = mainDatabase();
  TransactionGuard guard(database);
  StoredProc sp;
  sp.setProcedure("sp_AttachmentFiles_createAttachmentFile");
  sp.addInteger("attachmentId", attachmentId);
  sp.addString("fileName", fileName);
  sp.addString("fileTitle", fileTitle);
  sp.addString("sourceFilename", sourceFilename);
  // With files numbered up to 3 the new one gets 4; with none, 0 + 1 gives 1. The number is read
  // inside the transaction that inserts the row.
  sp.addInteger("fileSortOrder", getHighestFileSortOrder(attachmentId) + 1);
  if (database.RunExecQuery(sp.getText()) < 1) return -1;
  const int64_t id = database.lastInsertId();
  if (id <= 0) return -1;
  // Must follow the insert, because the count is taken from the rows that exist at this moment.
  updateAttachmentFilesCount(attachmentId);
  guard.commit();
  return static_cast<int>(id);
}

// Counts the file rows themselves, not the stored number, which is why updateAttachmentFilesCount
// can use it to refresh that number.
int countAttachmentFiles(int attachmentId) { return static_cast<int>(fileIdsOf(attachmentId).size()); }

int getHighestFileSortOrder(int attachmentId) {
  StoredProc sp;
  sp.setProcedure("sp_AttachmentFiles_selectHighestSortOrder");
  sp.addInteger("attachmentId", attachmentId);
  return static_cast<int>(mainDatabase().selectInteger(sp.getText()).value_or(0));
}

void renumberAttachmentFiles(int attachmentId) {
  TDataModule_SQLServer& database = mainDatabase();
  TransactionGuard guard(database);
  int position = 0;
  // The ids are read once, before the first update, so the changing numbers cannot disturb the
  // loop. Orders 1, 3, 7 become 1, 2, 3.
  for (int fileId : fileIdsOf(attachmentId)) {
    StoredProc sp;
    sp.setProcedure("sp_AttachmentFiles_updateSortOrder");
    sp.addInteger("fileId", fileId);
    sp.addInteger("fileSortOrder", ++position);
    database.RunExecQuery(sp.getText());
  }
  guard.commit();
}

void updateAttachmentFilesCount(int attachmentId) {
  if (attachmentId == -1) return;
  StoredProc sp;
  sp.setProcedure("sp_attachments_updateAttachmentFilesCount");
  sp.addInteger("attachmentId", attachmentId);
  sp.addInteger("filesCount", countAttachmentFiles(attachmentId));
  mainDatabase().RunExecQuery(sp.getText());
}

// Everything needed after the commit is read and turned into text first, since neither the file
// row nor, under deleteAttachment, the document row can be read by then.
bool deleteAttachmentFile(int fileId) {
  TDataModule_SQLServer& database = mainDatabase();
  TransactionGuard guard(database);
  StoredProc read;
  read.setProcedure("sp_AttachmentFiles_selectAttachmentFiles");
  read.addInteger("fileId", fileId);
  DataSet ds;
  if (!database.selectRow(ds, read.getText())) {
    lastError = "File entry does not exist in database, it may have already been removed by another user.";
    return false;
  }
  const int attachmentId = ds.fieldByName("fkAttachmentId").asInteger();
  const std::string relativeName = getAttachmentFolder(attachmentId) + ds.fieldByName("FileName").asString();
  const std::string activity =
      "Deleted file under doc ID " + std::to_string(attachmentId) + " (" + ds.fieldByName("FileTitle").asString() + ")";
  ds.close();

  StoredProc del;
  del.setProcedure("sp_AttachmentFiles_deleteAttachmentFile");
  del.addInteger("fileId", fileId);
  database.RunExecQuery(del.getText());
  // Both steps come after the row's deletion, so the gap is closed and the deleted file is no
  // longer counted.
  renumberAttachmentFiles(attachmentId);
  updateAttachmentFilesCount(attachmentId);
  // The strings are captured by value because the action can run long after this function has
  // returned, when a caller holds the outer transaction.
  database.runAfterCommit([relativeName, activity] {
    deleteFileCopies(relativeName);
    currentOperator.logActivity(activity);
  });
  guard.commit();
  return true;
}

bool deleteAttachment(int attachmentId) {
  TDataModule_SQLServer& database = mainDatabase();
  TransactionGuard guard(database);
  // A file that fails ends the whole deletion before the commit, so files already deleted in this
  // loop keep their rows and their stored copies.
  for (int fileId : fileIdsOf(attachmentId))
    if (!deleteAttachmentFile(fileId)) return false;
  StoredProc sp;
  sp.setProcedure("sp_attachments_deleteAttachment");
  sp.addInteger("attachmentId", attachmentId);
  // No affected row means the document was already gone; a document id that never existed also
  // ends here, after an empty file loop.
  if (database.RunExecQuery(sp.getText()) < 1) {
    lastError = "Unable to remove document ID " + std::to_string(attachmentId) + " entry from database";
    return false;
  }
  const std::string activity = "Deleted document ID " + std::to_string(attachmentId);
  database.runAfterCommit([activity] { currentOperator.logActivity(activity); });
  guard.commit();
  return true;
}

// Two missing documents both give an empty folder name and pass the folder check; the deletion of
// the source then fails and nothing is kept.
bool mergeAttachments(int targetAttachmentId, int sourceAttachmentId) {
  if (targetAttachmentId == sourceAttachmentId) {
    lastError = "Cannot merge a document into itself";
    return false;
  }
  // The rows move, the stored files do not: both must be kept in one folder.
  if (getAttachmentFolder(targetAttachmentId) != getAttachmentFolder(sourceAttachmentId)) {
    lastError = "Cannot merge documents kept in different storage folders";
    return false;
  }
  TDataModule_SQLServer& database = mainDatabase();
  TransactionGuard guard(database);
  // Closing gaps first makes the highest number equal the file count. A target numbered 1, 4
  // becomes 1, 2, and two source files then follow as 3 and 4.
  renumberAttachmentFiles(targetAttachmentId);
  int position = getHighestFileSortOrder(targetAttachmentId);
  for (int fileId : fileIdsOf(sourceAttachmentId)) {
    ++position;
    StoredProc move;
    move.setProcedure("sp_AttachmentFiles_updateAttachmentId");
    move.addInteger("fileId", fileId);
    move.addInteger("attachmentId", targetAttachmentId);
    database.RunExecQuery(move.getText());
    StoredProc order;
    order.setProcedure("sp_AttachmentFiles_updateSortOrder");
    order.addInteger("fileId", fileId);
    order.addInteger("fileSortOrder", position);
    database.RunExecQuery(order.getText());
  }
  // Must come after the move: the source has no files left by then, so only its document row goes
  // and the moved files keep their stored copies.
  if (!deleteAttachment(sourceAttachmentId)) return false;
  updateAttachmentFilesCount(targetAttachmentId);
  guard.commit();
  return true;
}

void fixAttachmentFileTitles(int attachmentId) {
  TDataModule_SQLServer& database = mainDatabase();
  StoredProc read;
  read.setProcedure("sp_AttachmentFiles_selectAttachmentFilesForDoc");
  read.addInteger("docId", attachmentId);
  std::vector<std::pair<int, std::string>> files;
  DataSet ds;
  // The rows are copied into a list and the data set is closed before the first title is updated.
  if (database.selectRow(ds, read.getText())) {
    for (; !ds.eof(); ds.next())
      files.emplace_back(ds.fieldByName("FileId").asInteger(), ds.fieldByName("SourceFilename").asString());
    ds.close();
  }
  // The position counts files that have a source name too: sources "", "C:\a.pdf", "" give "Page
  // 1", "a.pdf", "Page 3".
  int position = 0;
  for (const auto& [fileId, source] : files) {
    ++position;
    StoredProc sp;
    sp.setProcedure("sp_AttachmentFiles_updateFileTitle");
    sp.addInteger("fileId", fileId);
    sp.addString("fileTitle", source.empty() ? "Page " + std::to_string(position) : getFileName(source));
    database.RunExecQuery(sp.getText());
  }
}
