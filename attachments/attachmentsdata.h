#pragma once
// Documents and their files: a row of attachments belongs to one item, one contact (the other
// id -1) or one drop-sheet date, and owns rows of AttachmentFiles kept in the order 1..n, with
// their count stored in FilesCount. A file's content is named by the document's storage folder
// followed by its FileName, in the application server's storage and in the local cache.
//
// Each operation that writes runs in one transaction (a savepoint inside the caller's). The
// stored and cached copies of deleted files, and the activity lines, go only after the
// outermost transaction has committed, so that a row never points at a file already gone.
// A statement the database refuses throws DatabaseError, with nothing of the operation kept.
#include <string>

#include "values/datetime.h"

// The text of the last failure of deleteAttachmentFile, deleteAttachment or mergeAttachments.
std::string getAttachmentsError();

// "Attachments\Items\", "Attachments\Contacts\" or "Attachments\DropSheets\"; empty for a
// document that does not exist.
std::string getAttachmentFolder(int attachmentId);
// A new storage file name: "Item_12_", "Contact_57_" or "DropSheet_2024-03-05_", a new GUID
// without braces, and the suffix when it is "." and 1 to 10 ASCII letters or digits (else no
// suffix). Empty for a document that does not exist.
std::string makeAttachmentFileName(int attachmentId, const std::string& suffix);

// The documents of a drop-sheet date, of a contact (item id -1) or of an item.
int countAttachments(int itemId, int contactId, bool isDropSheet, DateTime dropSheetDate);
// The new document's id, dated today; -1 when it could not be made.
int createAttachment(const std::string& description, int itemId, int contactId, bool isDropSheet,
                     DateTime dropSheetDate);
// A new file row behind the document's last one; its id, -1 when no row was made (an empty
// storage name makes none).
int createAttachmentFile(int attachmentId, const std::string& fileName, const std::string& fileTitle,
                         const std::string& sourceFilename);
int countAttachmentFiles(int attachmentId);
// The highest FileSortOrder of the document's files, 0 without files.
int getHighestFileSortOrder(int attachmentId);
// Numbers the document's files 1..n in their present order.
void renumberAttachmentFiles(int attachmentId);
// Stores the number of the document's files; nothing for -1.
void updateAttachmentFilesCount(int attachmentId);
// Deletes the file row, renumbers the rest and stores the count; then, after the commit, the
// cached and stored copies and the activity line. False with the last error when the row is gone.
bool deleteAttachmentFile(int fileId);
// Deletes every file of the document and its row; false with the last error, and nothing
// deleted, when a file row or the document row could not be deleted.
bool deleteAttachment(int attachmentId);
// Moves the source's files behind the target's and deletes the source; true when merged.
// Nothing happens, false with the last error, when both are one document, they keep their files
// in different folders or the source could not be deleted (another user removed it, say).
bool mergeAttachments(int targetAttachmentId, int sourceAttachmentId);
// Titles each file "Page n", or the name of the file it was attached from.
void fixAttachmentFileTitles(int attachmentId);
