/*
 * Moves files between the application server's storage and a local folder of this user, and clears
 * that folder of loose files. Download, upload and delete begin alike: localPathOf turns the
 * relative name into a path below the cache root, then NameInUse reserves that path until the call
 * returns. The relative name itself goes to the server unchanged. A download compares MD5 hashes
 * before it fetches, and replaces the old copy in one step at the end. The reservation is needed
 * because a download runs the event loop between pieces, so a handler may call in here midway.
 */
#include "attachments/localcache.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <memory>
#include <set>

#include "core/datamodule_datasnap.h"
#include "core/streamwrapper.h"
#include "platform/outputsink.h"
#include "platform/qtext.h"
#include "values/utilities.h"

namespace {

// The execute bits are what lets the user enter a folder and reach the files in it; privateFile
// leaves them out.
constexpr QFileDevice::Permissions privateFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadUser |
    QFileDevice::WriteUser | QFileDevice::ExeUser;
constexpr QFileDevice::Permissions privateFile =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;
// The size of one read and so also the interval at which a download lets events run.
constexpr qint64 chunkSize = 1024;

std::string localAppData() { return getSpecialFolderPath(CSIDL_LOCAL_APPDATA); }

// The local path of a relative name, or nothing (with a trace line) when the name would place
// it outside the cache root.
bool localPathOf(const std::string& relativeName, QString& path) {
  // cleanPath drops the trailing "/", which is why the prefix test below adds one back. Without it
  // a neighbour such as "Local Cache2" would pass as being inside "Local Cache".
  const QString root = QDir::cleanPath(QFileInfo(toQ(getLocalCacheFolder())).absoluteFilePath());
  QString relative = toQ(relativeName);
  relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
  // Cleaning resolves ".." in the text before the test: "Attachments\..\..\x.jpg" becomes a path
  // beside the root, not below it, and is refused. The file need not exist for this.
  const QString joined = QDir::cleanPath(QFileInfo(toQ(getLocalCacheFolder()) + relative).absoluteFilePath());
  if (relative.isEmpty() || relative.startsWith(QLatin1Char('/')) || !joined.startsWith(root + QLatin1Char('/'))) {
    writeOutput("Cannot use " + relativeName + " because it names a place outside the local cache.");
    return false;
  }
  path = joined;
  return true;
}

// The relative names an operation is working on. A handler that the download's message pump
// runs must not start a second operation on the same file.
std::set<QString>& namesInUse() {
  // Holds cleaned local paths, so "a\b.jpg" and "a/b.jpg" count as the same file. The set has no
  // lock: the reservation guards against nested calls on one thread, not against other threads.
  static std::set<QString> names;
  return names;
}

// Reserves a path for the lifetime of the object. The caller must test held() and give up when it
// is false.
class NameInUse {
 public:
  NameInUse(const QString& path, const std::string& relativeName) : path_(path) {
    // insert gives false in second when the path is already there, which means that an outer call
    // owns the reservation.
    held_ = namesInUse().insert(path_).second;
    if (!held_) writeOutput("Cannot use " + relativeName + " while another operation on it is running.");
  }
  ~NameInUse() {
    // A refused object must leave the entry alone, or a nested call would end the reservation of
    // the operation it interrupted.
    if (held_) namesInUse().erase(path_);
  }
  // A copy would erase the entry when it died, while the first object still relied on it.
  NameInUse(const NameInUse&) = delete;
  NameInUse& operator=(const NameInUse&) = delete;
  bool held() const { return held_; }

 private:
  QString path_;
  bool held_ = false;
};

TServerModule_QVXClient* serverProxy() {
  TServerModule_QVXClient* proxy = DataModule_DataSnap ? DataModule_DataSnap->getServerProxy() : nullptr;
  if (!proxy) writeOutput("Not connected to the application server");
  return proxy;
}

// Makes every missing level of the folder, each readable by this user only.
void makeFolderPath(const QString& folder) {
  // Rebuilds the path from the top: "/home/u/data" is tried as "/home", "/home/u", then
  // "/home/u/data". A level that exists keeps its permissions. A level that cannot be made raises
  // no error here; a download then fails when it opens its file.
  const QString absolute = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
  const QStringList parts = absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  QString path;
  for (const QString& part : parts) {
    path += QLatin1Char('/') + part;
    if (!QFileInfo::exists(path)) QDir().mkdir(path, privateFolder);
  }
}

// A DOS date-time (local time, seconds in two-second steps); invalid for a value that is none.
QDateTime fromDosDateTime(int value) {
  // Unsigned, so that the shift brings in no sign bits: dates from 2044 on set the top bit.
  // Example: 1483690954 has 44, 3 and 15 in its upper half and 10, 30 and 10 in its lower, giving
  // 15 March 2024, 10:30:20. Zero gives month 0 and day 0, hence an invalid result.
  const auto v = static_cast<unsigned>(value);
  const QDate date(static_cast<int>(v >> 25) + 1980, static_cast<int>((v >> 21) & 15), static_cast<int>((v >> 16) & 31));
  const QTime time(static_cast<int>((v >> 11) & 31), static_cast<int>((v >> 5) & 63), static_cast<int>(v & 31) * 2);
  if (!date.isValid() || !time.isValid()) return {};
  return QDateTime(date, time);
}

void setFileDate(const QString& path, const QDateTime& when) {
  // setFileTime works on an open file only; opening it for reading leaves the contents as they
  // are.
  QFile file(path);
  if (file.open(QIODevice::ReadOnly)) file.setFileTime(when, QFileDevice::FileModificationTime);
}

}  // namespace

// No separator is put between the two parts, so the application-data folder has to end in one.
std::string getLocalCacheFolder() { return localAppData() + "Quenlow/Local Cache/"; }
std::string getItemAttachmentsSubfolder() { return "Attachments\\Items\\"; }
std::string getContactAttachmentsSubfolder() { return "Attachments\\Contacts\\"; }
std::string getDropSheetAttachmentsSubfolder() { return "Attachments\\DropSheets\\"; }
std::string getItemAttachmentsCacheFolder() { return getLocalCacheFolder() + "Attachments/Items/"; }
std::string getContactAttachmentsCacheFolder() { return getLocalCacheFolder() + "Attachments/Contacts/"; }
std::string getDropSheetAttachmentsCacheFolder() { return getLocalCacheFolder() + "Attachments/DropSheets/"; }

void createLocalCacheFolders() {
  const QString base = toQ(localAppData());
  // A new account may not have its application-data folder yet.
  if (!base.isEmpty()) makeFolderPath(base);
  // Parents stand before their children because mkdir makes a single level; a new subfolder must
  // come after the folder that holds it.
  for (const char* level : {"Quenlow", "Quenlow/Local Cache", "Quenlow/Local Cache/Attachments",
                            "Quenlow/Local Cache/Attachments/Items", "Quenlow/Local Cache/Attachments/Contacts",
                            "Quenlow/Local Cache/Attachments/DropSheets"}) {
    const QString path = base + QLatin1String(level);
    if (!QFileInfo::exists(path)) QDir().mkdir(path, privateFolder);
  }
}

bool downloadFileToCache(const std::string& relativeName) {
  QString path;
  if (!localPathOf(relativeName, path)) return false;
  const NameInUse inUse(path, relativeName);
  if (!inUse.held()) return false;
  TServerModule_QVXClient* proxy = serverProxy();
  if (!proxy) return false;
  const std::string& n = relativeName;

  // A cached copy is kept when its hash equals the server's. An empty local hash skips the
  // comparison, so it cannot match an empty answer from the server, and the file is fetched.
  if (QFileInfo(path).isFile()) {
    writeOutput("Getting local hash for " + n);
    const std::string localMd5 = calculateFileMD5(fromQ(path));
    if (!localMd5.empty()) {
      writeOutput("Getting remote hash for " + n);
      const std::string remoteMd5 = proxy->getFileMD5(n);
      writeOutput("Got remote hash for " + n);
      if (localMd5 == remoteMd5) {
        writeOutput("Skipping download of " + n + " because the file has already been downloaded (file hash: " +
                    localMd5 + ").");
        return true;
      }
    }
  }

  makeFolderPath(QFileInfo(path).path());
  writeOutput("Downloading " + n + " from server...");
  QIODevice* stream = nullptr;
  const int size = proxy->downloadFileFromStorage(n, stream);
  if (!stream) {
    writeOutput("Cannot download file (stream is NULL).");
    return false;
  }
  if (size <= 0) {
    writeOutput("Cannot download file (stream is empty).");
    return false;
  }

  // The stream may be left at any position, and the count below is only right when reading begins
  // at its start.
  stream->seek(0);
  // Made anew, for this user only and never executable, whatever the older copy was, and never
  // through a link planted in its place. It is written beside the older copy and takes its
  // place only once whole and synced: a download that breaks off, or a power cut, leaves the
  // older copy, never part of the new one.
  if (QFileInfo(path).isSymLink()) QFile::remove(path);
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    throw FileOpenError("Cannot create " + fromQ(path) + ": " + fromQ(file.errorString()));
  // Set before the first byte is written, so the contents are not readable by others even while
  // the download runs.
  file.setPermissions(privateFile);
  char buffer[chunkSize];
  qint64 total = 0;
  while (total < size) {
    // With size 2500 the reads give 1024, 1024 and 452. If the stream ends at 2000 they give 1024,
    // 976 and nothing, the loop stops, and the total of 2000 fails the size check.
    const qint64 got = stream->read(buffer, chunkSize);
    if (got <= 0) break;
    file.write(buffer, got);
    // Keeps windows painting during a long download. Keys and clicks wait, but timers and other
    // handlers do run and may call functions of the cache.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    total += got;
  }

  if (total != size) {
    file.cancelWriting();
    writeOutput("File size mismatch downloading " + n + ".  " + "Expected stream size " + std::to_string(size) +
                ", got " + std::to_string(total));
    return false;
  }
  // QSaveFile remembers a failed write, so an error in the loop, such as a full disk, shows up
  // here.
  if (!file.commit()) throw FileOpenError("Cannot write " + fromQ(path) + ": " + fromQ(file.errorString()));
  // The date comes after the commit because only then does the path name the new file. It is an
  // extra: with -1 or a value that is no date, the copy keeps the time of its writing and the
  // download still succeeds.
  const int age = proxy->getFileAge(n);
  if (age != -1) {
    const QDateTime when = fromDosDateTime(age);
    if (when.isValid()) setFileDate(path, when);
  }
  return true;
}

namespace {

std::string megabytes(long long bytes) {
  // Whole megabytes are shown without decimals, others with two: 2097152 gives "2 MB", 1572864
  // gives "1.50 MB".
  return fromQ(QString::number(static_cast<double>(bytes) / (1 << 20), 'f', bytes % (1 << 20) == 0 ? 0 : 2)) + " MB";
}

}  // namespace

std::string uploadTooLargeText(const std::string& relativeName, long long fileSize) {
  // Looked up directly and not through serverProxy, so that a mere question about size writes no
  // "Not connected" line.
  TServerModule_QVXClient* proxy = DataModule_DataSnap ? DataModule_DataSnap->getServerProxy() : nullptr;
  if (!proxy || proxy->maxRequestBytes() < 0) return std::string();
  const std::int64_t limit = proxy->maxRequestBytes();
  // The limit applies to the whole request, so the request's size is compared, not the file's. The
  // text names three quarters of the limit as the largest file: a limit of 8 MB gives about 6 MB.
  if (proxy->uploadRequestBytes(relativeName, fileSize) <= limit) return std::string();
  return "The file is " + megabytes(fileSize) + ", too large for the application server: it takes requests of up to " +
         megabytes(limit) + ", which holds a file of about " + megabytes(limit / 4 * 3) + " at most.";
}

bool uploadFileFromCache(const std::string& relativeName) {
  QString path;
  if (!localPathOf(relativeName, path)) return false;
  const NameInUse inUse(path, relativeName);
  if (!inUse.held()) return false;
  const std::string& n = relativeName;
  if (!QFileInfo(path).isFile()) {
    writeOutput("Cannot upload " + fromQ(path) + " because the file does not exist.");
    return false;
  }
  TServerModule_QVXClient* proxy = serverProxy();
  if (!proxy) return false;
  // Asked before the hash is taken, since hashing would read the whole file just to refuse it.
  const std::string tooLarge = uploadTooLargeText(n, QFileInfo(path).size());
  if (!tooLarge.empty()) {
    writeOutput("Unable to upload " + n + " to server: " + tooLarge);
    return false;
  }

  const std::string md5 = calculateFileMD5(fromQ(path));
  // The unique_ptr frees the file if opening it throws; after release the wrapper has it.
  auto file = std::make_unique<QFile>(path);
  if (!file->open(QIODevice::ReadOnly))
    throw FileOpenError("Cannot open " + fromQ(path) + ": " + fromQ(file->errorString()));
  auto* wrapper = new streamWrapper::StreamWrapper(file.release());
  const qint64 size = wrapper->size();
  writeOutput(std::to_string(size));
  if (size <= 0) writeOutput("File stream is empty");

  bool stored = false;
  try {
    stored = proxy->uploadFileToStorage(n, wrapper, md5);  // the wrapper is the proxy's from here
  } catch (...) {
    wrapper->freeInnerStream();
    writeOutput("Unable to upload " + n + " to server");
    throw;
  }
  wrapper->freeInnerStream();
  writeOutput(stored ? "Uploaded " + n + " to server" : "Unable to upload " + n + " to server");
  return stored;
}

bool deleteCachedFile(const std::string& relativeName, bool alsoFromServer) {
  QString path;
  if (!localPathOf(relativeName, path)) return false;
  const NameInUse inUse(path, relativeName);
  if (!inUse.held()) return false;
  const QFileInfo info(path);
  // Tested before isFile, which follows links and would also be true for a link to a file.
  // Clearing the read-only mark in that branch would then change the target.
  if (info.isSymLink()) {
    QFile::remove(path);  // the link only; its target is not the cache's
  } else if (info.isFile()) {
    setFileReadOnly(fromQ(path), false);
    QFile::remove(path);
  }
  // A missing local copy is no failure, so the stored file can be deleted without having been
  // fetched.
  if (!alsoFromServer) return true;
  TServerModule_QVXClient* proxy = serverProxy();
  if (!proxy) return false;
  proxy->deleteFileFromStorage(relativeName);
  return true;
}

void clearLocalCache() {
  writeOutput("Clearing local cache...");
  int count = 0;
  const QDir root(toQ(getLocalCacheFolder()));
  // Lists the root without descending, which is what spares the subfolders. Hidden and System
  // bring in files that a plain listing omits, among them links whose target is gone.
  const QFileInfoList entries = root.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QFileInfo& entry : entries) {
    if (entry.isDir()) continue;
    // A link is removed itself; the file it points at is not the cache's to touch.
    if (!entry.isSymLink()) setFileReadOnly(fromQ(entry.absoluteFilePath()), false);
    QFile::remove(entry.absoluteFilePath());
    ++count;
  }
  writeOutput("Cleared " + std::to_string(count) + " file(s) from local cache...");
}
