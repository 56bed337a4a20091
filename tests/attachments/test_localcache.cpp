// The local file cache against a real quenlow-server: downloads skipped by MD5 or replacing the
// copy with the server's date, the empty and short streams (the older copy kept whole), the
// message pump's second operation, uploads, deletions, clearing the root, and the cache's
// permissions.
#include <gtest/gtest.h>

#include <httplib.h>

#include <QDirIterator>
#include <QTimer>

#include <thread>

#include "attachmentsfixture.h"
#include "values/utilities.h"

namespace attachmentsTest {
namespace {

// QFile::setFileTime needs an open file, hence the ReadWrite open. A failed ASSERT here returns
// from this helper only: the failure is recorded, but the calling test runs on.
void setModified(const QString& path, const QDateTime& when) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
}

QDateTime modified(const QString& path) { return QFileInfo(path).lastModified(); }

using LocalCacheTest = AttachmentsTest;

// One relative name, written with backslashes, serves both sides: stored() gives its place in the
// server's storage and cached() its place in the cache.
const std::string photo = "Attachments\\Items\\Item_3_PHOTO.jpg";

TEST_F(LocalCacheTest, AnEqualCopyIsNotFetchedAgain) {
  store(photo, "the photograph");
  ASSERT_TRUE(downloadFileToCache(photo));
  // The bytes would be the same after a second fetch, so the copy is given an old date: a rewrite
  // would show as a changed modification time.
  const QDateTime old(QDate(2019, 4, 1), QTime(8, 0, 0));
  setModified(cached(photo), old);
  // Discards what the first download logged, so that the exact comparison below sees the second
  // call alone.
  lines();

  EXPECT_TRUE(downloadFileToCache(photo));
  const std::string md5 = calculateFileMD5(fromQ(cached(photo)));
  EXPECT_EQ(lines(), (std::vector<std::string>{
                         "Getting local hash for " + photo, "Getting remote hash for " + photo,
                         "Got remote hash for " + photo,
                         "Skipping download of " + photo +
                             " because the file has already been downloaded (file hash: " + md5 + ")."}));
  EXPECT_EQ(modified(cached(photo)), old);
  EXPECT_EQ(readBytes(cached(photo)), "the photograph");
}

TEST_F(LocalCacheTest, ADifferentCopyIsReplacedAndTakesTheServersDate) {
  store(photo, "the new photograph");
  // An odd second on purpose. DOS date-times hold the seconds halved, so 31 is kept as 15 and
  // comes back as 30.
  const QDateTime serverDate(QDate(2021, 6, 15), QTime(10, 20, 31));
  // Set after store(), because writing the file would renew its time.
  setModified(stored(photo), serverDate);
  cache(photo, "an old photograph");
  EXPECT_TRUE(downloadFileToCache(photo));
  EXPECT_EQ(readBytes(cached(photo)), "the new photograph");
  EXPECT_EQ(modified(cached(photo)), QDateTime(QDate(2021, 6, 15), QTime(10, 20, 30))) << "two-second steps";
  EXPECT_TRUE(has(lines(), "Downloading " + photo + " from server..."));

  // A date the server cannot give as a DOS date-time: the copy keeps the time of the download.
  store(photo, "the newest photograph");
  // DOS dates count their years from 1980, so 1975 has no representation.
  setModified(stored(photo), QDateTime(QDate(1975, 1, 1), QTime(12, 0)));
  // Taken before the download, with two seconds' slack for file times that are rounded down or lag
  // behind the clock. A copy given the 1975 date, or left with the 2021 one, would still fall far
  // below it.
  const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
  EXPECT_TRUE(downloadFileToCache(photo));
  EXPECT_EQ(readBytes(cached(photo)), "the newest photograph");
  EXPECT_GE(modified(cached(photo)), before);
}

TEST_F(LocalCacheTest, AMissingFolderIsMadeAndSizesAroundOneChunk) {
  const std::string form = "GiftAid\\Declaration Form.docx";
  store(form, "form");
  EXPECT_TRUE(downloadFileToCache(form));
  EXPECT_EQ(readBytes(cached(form)), "form");

  // One byte less than a chunk of 1024, exactly one, one byte more, exactly two, and four chunks
  // with a remainder of 904.
  for (int size : {1023, 1024, 1025, 2048, 5000}) {
    const std::string name = "Attachments\\Contacts\\size" + std::to_string(size) + ".bin";
    QByteArray bytes(size, 0);
    // As 7 is odd, the values run through all 256 bytes before repeating, zero and those above 127
    // among them, so treating the content as text would show.
    for (int i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7);
    store(name, bytes);
    EXPECT_TRUE(downloadFileToCache(name)) << size;
    EXPECT_EQ(readBytes(cached(name)), bytes) << size;
  }
}

TEST_F(LocalCacheTest, AnEmptyStoredFileKeepsTheOlderCopy) {
  store(photo, "");
  cache(photo, "an old photograph");
  EXPECT_FALSE(downloadFileToCache(photo));
  EXPECT_EQ(lines().back(), "Cannot download file (stream is empty).");
  EXPECT_EQ(readBytes(cached(photo)), "an old photograph");
}

TEST_F(LocalCacheTest, AStreamShorterThanItsSizeIsAMismatch) {
  // A peer that declares ten bytes and sends three.
  httplib::Server peer;
  peer.Get("/datasnap/rest/", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"result":["x"]})", "application/json");
  });
  // The group in the pattern captures the method's name as matches[1], which picks the reply;
  // matches[0] would be the whole path.
  peer.Post(R"(/datasnap/rest/TServerModule_QVX/(\w+))", [](const httplib::Request& req, httplib::Response& res) {
    // Four base64 characters without padding carry three bytes, against the 10 declared beside
    // them. The hash given for getFileMD5 differs from the cached copy's, so the download is not
    // skipped as already done.
    if (req.matches[1] == "downloadFileFromStorage")
      res.set_content(R"({"result":["YWJj",10]})", "application/json");
    else if (req.matches[1] == "getFileMD5")
      res.set_content(R"({"result":["0123456789abcdef0123456789abcdef"]})", "application/json");
    else
      res.set_content(R"({"result":[-1]})", "application/json");
  });
  // Binding comes first and on this thread, so the port is known before anyone connects;
  // listen_after_bind() blocks until the server is stopped and therefore gets a thread of its own.
  const int port = peer.bind_to_any_port("127.0.0.1");
  std::thread t([&] { peer.listen_after_bind(); });
  while (!peer.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  snap.disconnectFromServer();
  ASSERT_TRUE(snap.connectToServer("127.0.0.1", port));

  cache(photo, "an old photograph");
  EXPECT_FALSE(downloadFileToCache(photo));
  EXPECT_EQ(lines().back(), "File size mismatch downloading " + photo + ".  Expected stream size 10, got 3");
  EXPECT_EQ(readBytes(cached(photo)), "an old photograph") << "a download that broke off leaves the older copy whole";
  EXPECT_EQ(QDir(QFileInfo(cached(photo)).path()).entryList(QDir::Files), QStringList{"Item_3_PHOTO.jpg"})
      << "and nothing beside it";
  // stop() makes listen_after_bind() return; joining before it would wait for ever.
  snap.disconnectFromServer();
  peer.stop();
  t.join();
}

TEST_F(LocalCacheTest, AHandlerThePumpRunsCannotUseTheSameFile) {
  store(photo, QByteArray(4000, 'p'));
  bool second = true;
  bool ran = false;
  // The test runs no event loop itself, so this timer can fire only while downloadFileToCache
  // pumps messages. That is why ran is asserted, and why second starts as true: the refusal must
  // come from the nested call.
  QTimer::singleShot(0, [&] {
    ran = true;
    second = downloadFileToCache(photo);
  });
  EXPECT_TRUE(downloadFileToCache(photo));
  ASSERT_TRUE(ran);
  EXPECT_FALSE(second);
  EXPECT_TRUE(has(lines(), "Cannot use " + photo + " while another operation on it is running."));
  EXPECT_EQ(readBytes(cached(photo)), QByteArray(4000, 'p'));
  EXPECT_TRUE(downloadFileToCache(photo)) << "free again once the first is over";
}

TEST_F(LocalCacheTest, Uploads) {
  const std::string missing = "Attachments\\Items\\missing.jpg";
  EXPECT_FALSE(uploadFileFromCache(missing));
  EXPECT_EQ(lines(), std::vector<std::string>{"Cannot upload " + fromQ(cached(missing)) +
                                              " because the file does not exist."});

  const std::string empty = "Attachments\\Items\\empty.txt";
  cache(empty, "");
  // The result is left unchecked because either answer from the server is accepted; the log shows
  // that the upload was attempted.
  uploadFileFromCache(empty);
  const std::vector<std::string> emptyLines = lines();
  ASSERT_GE(emptyLines.size(), 3u);
  EXPECT_EQ(emptyLines[0], "0");
  EXPECT_EQ(emptyLines[1], "File stream is empty");
  EXPECT_TRUE(emptyLines[2] == "Uploaded " + empty + " to server" ||
              emptyLines[2] == "Unable to upload " + empty + " to server")
      << "the server is asked all the same: " << emptyLines[2];

  cache(photo, "a photograph");
  EXPECT_TRUE(uploadFileFromCache(photo));
  // The first line is the size in bytes: "a photograph" has 12.
  EXPECT_EQ(lines(), (std::vector<std::string>{"12", "Uploaded " + photo + " to server"}));
  EXPECT_EQ(readBytes(stored(photo)), "a photograph");
  // The local file is no longer open anywhere in this program.
  const QString target = QFileInfo(cached(photo)).canonicalFilePath();
  // On Linux this folder holds one link per open descriptor, with its path resolved, hence the
  // canonical path above. QDir::System also lists links whose target is no file, such as sockets.
  // Removing the file would not prove it closed, since Linux allows that for open files.
  QDirIterator fds(QStringLiteral("/proc/self/fd"), QDir::System | QDir::Files);
  while (fds.hasNext()) EXPECT_NE(QFileInfo(fds.next()).symLinkTarget(), target);
  EXPECT_TRUE(QFile::remove(cached(photo)));
}

TEST_F(LocalCacheTest, DeletingAndClearing) {
  cache(photo, "a photograph");
  setFileReadOnly(fromQ(cached(photo)), true);
  EXPECT_TRUE(deleteCachedFile(photo, false));
  EXPECT_FALSE(QFileInfo::exists(cached(photo)));

  // The cached copy went with the call above, so this deletion finds the stored file alone.
  store(photo, "a photograph");
  EXPECT_TRUE(deleteCachedFile(photo, true)) << "no copy, the stored file all the same";
  EXPECT_FALSE(QFileInfo::exists(stored(photo)));

  const QString root = toQ(getLocalCacheFolder());
  writeBytes(root + "banner.bmp", "banner");
  writeBytes(root + "banner_bottom.bmp", "bottom");
  setFileReadOnly(fromQ(root + "banner_bottom.bmp"), true);
  // This copy lies in a subfolder: clearing takes the files directly in the root, so the count
  // stays at 2 and the photo survives.
  cache(photo, "a photograph");
  lines();
  clearLocalCache();
  EXPECT_EQ(lines(), (std::vector<std::string>{"Clearing local cache...", "Cleared 2 file(s) from local cache..."}));
  EXPECT_FALSE(QFileInfo::exists(root + "banner.bmp"));
  EXPECT_FALSE(QFileInfo::exists(root + "banner_bottom.bmp"));
  EXPECT_EQ(readBytes(cached(photo)), "a photograph");
}

TEST_F(LocalCacheTest, TheCacheIsThisUsersOnlyAndNothingInItRuns) {
  // Starts from nothing, so that the permissions checked are those the folders are created with.
  QDir(toQ(getLocalCacheFolder())).removeRecursively();
  createLocalCacheFolders();
  // Qt reports the owner's rights and the current user's separately, so both sets are named. The
  // comparison is exact: a right for group or others would fail it.
  const QFileDevice::Permissions folder = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                          QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
  for (const char* sub : {"", "Attachments", "Attachments/Items", "Attachments/Contacts", "Attachments/DropSheets"})
    EXPECT_EQ(QFileInfo(toQ(getLocalCacheFolder()) + QLatin1String(sub)).permissions(), folder) << sub;
  EXPECT_EQ(getItemAttachmentsCacheFolder(), getLocalCacheFolder() + "Attachments/Items/");
  EXPECT_EQ(getContactAttachmentsCacheFolder(), getLocalCacheFolder() + "Attachments/Contacts/");
  EXPECT_EQ(getDropSheetAttachmentsCacheFolder(), getLocalCacheFolder() + "Attachments/DropSheets/");

  // A stored file that is executable, fetched into a new folder and over a copy that was.
  const std::string script = "Letters\\run.sh";
  store(script, "#!/bin/sh\n");
  QFile::setPermissions(stored(script), folder);
  ASSERT_TRUE(downloadFileToCache(script));
  const QFileDevice::Permissions file =
      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;
  EXPECT_EQ(QFileInfo(cached(script)).permissions(), file);
  EXPECT_EQ(QFileInfo(QFileInfo(cached(script)).path()).permissions(), folder);
  // The content must change too: with equal hashes the download would be skipped and the copy
  // would keep the executable permission set next.
  store(script, "#!/bin/sh\necho\n");
  QFile::setPermissions(cached(script), folder);
  ASSERT_TRUE(downloadFileToCache(script));
  EXPECT_EQ(QFileInfo(cached(script)).permissions(), file);
}

TEST_F(LocalCacheTest, NamesThatLeaveTheCacheAreRefused) {
  const QString outside = QFileInfo(toQ(getLocalCacheFolder()) + "../outside.txt").absoluteFilePath();
  // The file does exist in the server's storage, so the refusals cannot come from its absence, and
  // a deletion that got through would show at the end.
  store("outside.txt", "x");
  // The second name goes down one folder and up two, ending one above the root, although it begins
  // with a folder of the cache.
  for (const std::string name : {"..\\outside.txt", "Attachments\\..\\..\\outside.txt", "/tmp/outside.txt"}) {
    EXPECT_FALSE(downloadFileToCache(name)) << name;
    EXPECT_FALSE(uploadFileFromCache(name)) << name;
    EXPECT_FALSE(deleteCachedFile(name, true)) << name;
    EXPECT_EQ(lines().back(), "Cannot use " + name + " because it names a place outside the local cache.");
  }
  EXPECT_FALSE(QFileInfo::exists(outside));
  EXPECT_TRUE(QFileInfo::exists(stored("outside.txt")));
}

TEST_F(LocalCacheTest, WithoutTheServer) {
  // With a copy present, the upload below fails for want of the server and not of the file.
  cache(photo, "a photograph");
  snap.disconnectFromServer();
  EXPECT_FALSE(downloadFileToCache(photo));
  EXPECT_EQ(lines(), std::vector<std::string>{"Not connected to the application server"});
  EXPECT_FALSE(uploadFileFromCache(photo));
  // False because the stored file could not be deleted.
  EXPECT_FALSE(deleteCachedFile(photo, true));
  EXPECT_FALSE(QFileInfo::exists(cached(photo))) << "the cached copy goes all the same";
}

}  // namespace
}  // namespace attachmentsTest
