#pragma once
// The local file cache: copies of the files kept in the application server's storage, under a
// folder of this user, and the calls that fetch, store and delete them. A relative name such
// as "Attachments\Items\Item_12_<GUID>.jpg" or "banner.bmp" names a file both in the storage
// and under the cache root; it keeps its "\" on the wire, and becomes a local path only when it
// is joined to the root. Files loose in the root are temporary and go at every clearLocalCache;
// files in the subfolders stay and are checked against the stored file's MD5 when fetched.
//
// Every step writes a trace line to the output window; failures give false and a line, never a
// box. Errors of the server connection (dbx::TransportError) pass to the caller. Without an
// application-server connection every call that needs it writes "Not connected to the
// application server" and gives false.
#include <string>

// The cache root: the local application-data folder + "Quenlow/Local Cache/", ending in "/".
std::string getLocalCacheFolder();
// The relative folders of the three kinds of documents, each ending in "\".
std::string getItemAttachmentsSubfolder();      // "Attachments\Items\"
std::string getContactAttachmentsSubfolder();   // "Attachments\Contacts\"
std::string getDropSheetAttachmentsSubfolder(); // "Attachments\DropSheets\"
// Their local folders: the cache root + the subfolder, ending in "/".
std::string getItemAttachmentsCacheFolder();
std::string getContactAttachmentsCacheFolder();
std::string getDropSheetAttachmentsCacheFolder();

// Makes the cache tree, one level at a time, readable by this user only. Folders that exist or
// cannot be made are passed over.
void createLocalCacheFolders();
// Fetches the stored file into the cache unless the cached copy has the same MD5; true when the
// cached copy then equals the stored file. The copy is readable and writable by this user only.
bool downloadFileToCache(const std::string& relativeName);
// Sends the cached file to the storage with its MD5, read a piece at a time while it is sent;
// true when the server kept it. A file whose request would pass the server's stated limit is not
// read nor sent (false, with uploadTooLargeText's line).
bool uploadFileFromCache(const std::string& relativeName);
// Empty when a file of that many bytes can be sent under relativeName (or the server states no
// limit, or there is no connection); otherwise the text that says the file's size and the
// server's limit, without reading the file.
std::string uploadTooLargeText(const std::string& relativeName, long long fileSize);
// Deletes the cached copy when there is one (read-only or not), then, with alsoFromServer, the
// stored file whether or not there was a copy. False when the name is refused or there is no
// server connection for the stored file.
bool deleteCachedFile(const std::string& relativeName, bool alsoFromServer);
// Deletes the files loose in the cache root and says how many; the subfolders stay.
void clearLocalCache();
