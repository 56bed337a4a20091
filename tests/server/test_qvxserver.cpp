// The application server and the client proxy, end to end over a loopback port.
#include <gtest/gtest.h>

#include <httplib.h>

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <sys/stat.h>

#include <memory>

#include "core/datamodule_datasnap.h"
#include "core/jsonhelpers.h"
#include "core/serverkey.h"
#include "core/streamwrapper.h"
#include "platform/settingsstore.h"
#include "support/testserver.h"

namespace {

// The digest is 32 lower-case hex digits. The same text goes to uploadFileToStorage as the
// expected digest and is compared with the answer of getFileMD5, so an answer in upper case would
// fail the tests.
std::string md5Of(const QByteArray& bytes) {
  return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toStdString();
}

// The data is set before the buffer is opened, because QBuffer ignores setData on an open buffer.
// The result is a raw heap pointer that the tests hand on to the proxy and do not delete
// themselves.
QBuffer* bufferOf(const QByteArray& bytes) {
  auto* b = new QBuffer;
  b->setData(bytes);
  b->open(QIODevice::ReadOnly);
  return b;
}

// Every file below a folder, as relative paths.
QStringList filesBelow(const QString& root) {
  QStringList out;
  // Hidden and System bring in dot files and dangling links, which a plain listing leaves out.
  // FollowSymlinks is not given, so a link to a folder is not entered and its files are listed
  // once, under their real folder.
  QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) out << QDir(root).relativeFilePath(it.next());
  // A directory iterator promises no order. Sorting lets two listings taken at different times be
  // compared as they are.
  out.sort();
  return out;
}

// Gives the permission bits together with the set-id and sticky bits. A path that cannot be
// examined gives -1, which equals no real mode, so a missing file fails a comparison with 0600.
int modeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

// The function returns void because ASSERT_TRUE needs that. A failure leaves only this helper and
// the calling test goes on. An empty key is a valid argument and removes the key file.
void setServerSettings(const std::string& clientKey) { ASSERT_TRUE(saveServerClientKey(clientKey)); }

// Each test gets its own running server and a module already connected to it. The proxy pointer is
// borrowed from the module and belongs to one connection: after a reconnect it has to be fetched
// again, and after a disconnect getServerProxy gives null.
class QvxServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server.setMainDatabase("dbhost", "SQLITE", "/data/main.sqlite");
    server.setPostcodeDatabase(true, "pafhost", "PAFINST", "/data/paf.sqlite");
    server.addScript("start.lua", "print('hello')\n");
    server.addScript("b.lua", "-- two\n");
    server.start();
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a null proxy.
    // TearDown still runs after it.
    ASSERT_TRUE(module.connectToServer(server.host(), server.port())) << module.getLastError();
    proxy = module.getServerProxy();
    ASSERT_NE(proxy, nullptr);
  }
  // The key is kept in a file that outlives the fixture. Emptying it here keeps one test's key out
  // of the connect in the next test's SetUp.
  void TearDown() override { setServerSettings(""); }

  // Members are destroyed in reverse order, so the module goes while the server object still
  // exists. Keep the server declared first.
  testsupport::TestServer server;
  TDataModule_DataSnap module;
  TServerModule_QVXClient* proxy = nullptr;
};

// The two databases differ in server, instance and path, so a getter that answered from the other
// database's settings would fail here.
TEST_F(QvxServerTest, DatabaseLocationsAndPostcodeSwitch) {
  EXPECT_EQ(proxy->getSQLServerName(), "dbhost");
  EXPECT_EQ(proxy->getSQLServerInstanceName(), "SQLITE");
  EXPECT_EQ(proxy->getSQLServerDatabaseName(), "/data/main.sqlite");
  EXPECT_TRUE(proxy->getPAFEnabled());
  EXPECT_EQ(proxy->getPAFSQLServerName(), "pafhost");
  EXPECT_EQ(proxy->getPAFSQLServerInstanceName(), "PAFINST");
  EXPECT_EQ(proxy->getPAFSQLServerDatabaseName(), "/data/paf.sqlite");
}

// One file is taken through its whole life, and each step relies on the one before: the digest,
// the age and the download need the upload, and the second delete needs the first.
TEST_F(QvxServerTest, UploadMd5AgeDownloadDeleteOfOneFile) {
  // The upload goes through a StreamWrapper over the local file, closed early after the call.
  QTemporaryDir local;
  const QString localPath = local.path() + "/doc.pdf";
  static const char kBinary[] = "%PDF-1.4 \x00\x01\x02 binary";
  // The array has 20 bytes with its closing NUL, so 19 are kept: 9 before the first inner NUL, 3
  // control bytes and 7 of text. Without the length, QByteArray would stop after the first 9 and
  // the test would no longer cover binary content.
  const QByteArray content(kBinary, sizeof kBinary - 1);  // the NUL bytes inside included, the last one not
  {
    // The inner block ends the life of this QFile, which flushes and closes it. The bytes are
    // therefore on disk before the same path is opened for reading below.
    QFile f(localPath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
  }
  auto* file = new QFile(localPath);
  ASSERT_TRUE(file->open(QIODevice::ReadOnly));
  auto* wrapper = new streamWrapper::StreamWrapper(file);
  // Taken two seconds early, so that a file time rounded down by the file system still counts as
  // later. The check at the end then shows that the stored file carries a time from this upload.
  const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
  EXPECT_TRUE(proxy->uploadFileToStorage("Contacts\\12\\doc.pdf", wrapper, md5Of(content)));
  wrapper->freeInnerStream();
  // The local file is closed now, while the transport still holds the wrapper.
  EXPECT_TRUE(QFile::remove(localPath));

  // The backslashes in the name have become folder levels. Nothing in this test makes Contacts or
  // 12, so the upload has to create them.
  const QString stored = QString::fromStdString(server.storagePath()) + "/Contacts/12/doc.pdf";
  ASSERT_TRUE(QFileInfo::exists(stored));
  EXPECT_EQ(proxy->getFileMD5("Contacts\\12\\doc.pdf"), md5Of(content));
  EXPECT_EQ(proxy->getFileMD5("Contacts/12/doc.pdf"), md5Of(content));

  // The age is a packed DOS date and time: year since 1980 from bit 25, month from 21, day from
  // 16, hour from 11, minute from 5, then half seconds. 10 May 2024 09:06 gives 44, 5, 10, 9 and
  // 6. The cast to unsigned keeps the shifts free of the sign bit, which is set from 2044 on, when
  // the year field reaches 64.
  const auto age = static_cast<std::uint32_t>(proxy->getFileAge("Contacts\\12\\doc.pdf"));
  const QDateTime modified = QFileInfo(stored).lastModified();
  const QDate d = modified.date();
  const QTime t = modified.time();
  EXPECT_EQ(age >> 25, static_cast<std::uint32_t>(d.year() - 1980));
  EXPECT_EQ((age >> 21) & 0xF, static_cast<std::uint32_t>(d.month()));
  EXPECT_EQ((age >> 16) & 0x1F, static_cast<std::uint32_t>(d.day()));
  EXPECT_EQ((age >> 11) & 0x1F, static_cast<std::uint32_t>(t.hour()));
  EXPECT_EQ((age >> 5) & 0x3F, static_cast<std::uint32_t>(t.minute()));
  // Five bits hold only half the seconds, so an odd second is lost. 31 is stored as 15 and comes
  // back as 30, and the expected side is rounded down in the same way.
  EXPECT_EQ((age & 0x1F) * 2, static_cast<std::uint32_t>(t.second() / 2 * 2));
  EXPECT_GE(modified, before);

  // The call takes the pointer by reference and can change it. Starting with a buffer that already
  // has text shows that none of it ends up in the downloaded content.
  QIODevice* stream = bufferOf("ignored");
  EXPECT_EQ(proxy->downloadFileFromStorage("Contacts\\12\\doc.pdf", stream), content.size());
  ASSERT_NE(stream, nullptr);
  stream->seek(0);
  EXPECT_EQ(stream->readAll(), content);
  // The stream handed back is the transport's; passing it in again is allowed.
  EXPECT_EQ(proxy->downloadFileFromStorage("Contacts\\12\\doc.pdf", stream), content.size());

  proxy->deleteFileFromStorage("Contacts\\12\\doc.pdf");
  EXPECT_FALSE(QFileInfo::exists(stored));
  proxy->deleteFileFromStorage("Contacts\\12\\doc.pdf");  // deleting again is no error
}

// A well-formed name with no file behind it is an ordinary answer, not an exception: a length of
// zero or less with the stream left null, an empty digest, and an age of -1. Callers can tell this
// apart from a refused name, which throws.
TEST_F(QvxServerTest, MissingFile) {
  QIODevice* stream = nullptr;
  EXPECT_LE(proxy->downloadFileFromStorage("nothing\\here.txt", stream), 0);
  EXPECT_EQ(stream, nullptr);
  EXPECT_EQ(proxy->getFileMD5("nothing\\here.txt"), "");
  EXPECT_EQ(proxy->getFileAge("nothing\\here.txt"), -1);
}

TEST_F(QvxServerTest, UploadWithWrongDigestStoresNothing) {
  // The digest belongs to a text that differs in one letter. A mismatch is reported by the return
  // value false, not by a TransportError.
  EXPECT_FALSE(proxy->uploadFileToStorage("a.txt", bufferOf("abc"), md5Of("abd")));
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(server.storagePath()) + "/a.txt"));
  // An existing file is kept whole when a replacement fails its digest.
  EXPECT_TRUE(proxy->uploadFileToStorage("a.txt", bufferOf("first"), md5Of("first")));
  // The refused text has 6 bytes and the kept one 5, so the length of the download below already
  // tells which of them is in storage.
  EXPECT_FALSE(proxy->uploadFileToStorage("a.txt", bufferOf("second"), md5Of("other")));
  QIODevice* stream = nullptr;
  ASSERT_EQ(proxy->downloadFileFromStorage("a.txt", stream), 5);
  EXPECT_EQ(stream->readAll(), QByteArray("first"));
}

TEST_F(QvxServerTest, TraversalNamesAreRefusedAndNothingIsWrittenOutside) {
  const QString root = QString::fromStdString(server.rootPath());
  // A link inside storage that points outside it.
  ASSERT_TRUE(QDir().mkpath(root + "/outside"));
  // The names that go through this link have no parent steps and no odd characters. A check of the
  // text alone would accept them; they can be refused only by finding out where the path really
  // leads.
  ASSERT_TRUE(QFile::link(root + "/outside", QString::fromStdString(server.storagePath()) + "/escape"));
  QFile secret(root + "/outside/secret.txt");
  ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
  secret.write("secret");
  secret.close();
  // Taken after the folder, the link and the secret file exist, so the comparison after the loop
  // shows only what the calls themselves added or removed.
  const QStringList outsideBefore = filesBelow(root);

  // The rows cover parent steps with either separator, absolute, share and drive paths, empty and
  // dot segments, a trailing separator, a colon, a control character, the link, and the scripts
  // folder. In a/../../x.txt the first step up only undoes a, and the second leaves the storage
  // folder. The escape in the control character row ends at the dot, which is no hex digit.
  const char* names[] = {
      "../x.txt",         "..\\x.txt",           "a/../../x.txt",      "a\\..\\..\\x.txt",
      "/etc/passwd",      "\\\\server\\share\\x", "C:\\x.txt",          "c:x.txt",
      "a/./b.txt",        "a//b.txt",            "a\\",                "",
      "..",               ".",                   "x.txt:stream",       "escape/secret.txt",
      "escape\\new.txt",  "a/\x01.txt",          "Scripts\\",          "Scripts\\..\\..\\x.txt",
      "Scripts\\start.lua" /* reading is fine, writing is not: see below */,
  };
  for (const char* name : names) {
    const std::string n = name;
    // This name is valid for reading, so only the upload and the delete are expected to throw. The
    // loop then skips the read calls, which would succeed and fail the test.
    const bool scriptRead = n == "Scripts\\start.lua";
    EXPECT_THROW(proxy->uploadFileToStorage(n, bufferOf("x"), md5Of("x")), dbx::TransportError) << n;
    EXPECT_THROW(proxy->deleteFileFromStorage(n), dbx::TransportError) << n;
    if (scriptRead) continue;
    QIODevice* stream = nullptr;
    EXPECT_THROW(proxy->downloadFileFromStorage(n, stream), dbx::TransportError) << n;
    EXPECT_THROW(proxy->getFileMD5(n), dbx::TransportError) << n;
    EXPECT_THROW(proxy->getFileAge(n), dbx::TransportError) << n;
    EXPECT_THROW(proxy->GetScriptFileContents(n), dbx::TransportError) << n;
  }
  EXPECT_EQ(filesBelow(root), outsideBefore);
  // The server keeps answering after every refusal.
  EXPECT_EQ(proxy->GetScriptFileContents("Scripts\\start.lua"), "print('hello')\n");
}

TEST_F(QvxServerTest, Scripts) {
  // start.lua was added first, yet b.lua is expected first: the list is in name order, joined by
  // commas without blanks.
  EXPECT_EQ(proxy->GetScriptFilenamesCommaSeparated(), "b.lua,start.lua");
  EXPECT_EQ(proxy->GetScriptFileContents("Scripts\\start.lua"), "print('hello')\n");
  // The folder prefix is accepted in lower case and with a forward slash too. The prefix itself is
  // required, as the bare name below shows.
  EXPECT_EQ(proxy->GetScriptFileContents("scripts/b.lua"), "-- two\n");
  EXPECT_THROW(proxy->GetScriptFileContents("Scripts\\missing.lua"), dbx::TransportError);
  EXPECT_THROW(proxy->GetScriptFileContents("start.lua"), dbx::TransportError);  // not a script name
  // The scripts can be fetched like stored files, never written.
  QIODevice* stream = nullptr;
  EXPECT_EQ(proxy->downloadFileFromStorage("Scripts\\b.lua", stream), 7);
  // A refused name throws, whereas a wrong digest returns false. The empty digest plays no part
  // here, since the name is refused in any case.
  EXPECT_THROW(proxy->uploadFileToStorage("Scripts\\new.lua", bufferOf("x"), ""), dbx::TransportError);
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(server.scriptsPath()) + "/new.lua"));
}

TEST_F(QvxServerTest, EmptyScriptsFolderGivesEmptyList) {
  // The folder is removed with the fixture's two scripts and made again, so the case is an empty
  // folder and not a missing one. The server is already running, so the list has to come from the
  // folder at the time of the call.
  QDir(QString::fromStdString(server.scriptsPath())).removeRecursively();
  QDir().mkpath(QString::fromStdString(server.scriptsPath()));
  EXPECT_EQ(proxy->GetScriptFilenamesCommaSeparated(), "");
}

TEST_F(QvxServerTest, UnknownMethodsAndBadRequestsAreAnsweredWithErrors) {
  // A method the server class has but does not answer, and one it does not have.
  for (const char* text : {"TServerModule_QVX.echoString", "TServerModule_QVX.noSuchMethod"}) {
    // The command is made directly on the connection, which lets the test send any method name as
    // text. A try block is used instead of EXPECT_THROW because the message is checked as well.
    auto cmd = proxy->connection()->createCommand();
    cmd->setCommandType("DataSnap.ServerMethod");
    cmd->setText(text);
    cmd->prepare();
    try {
      cmd->executeUpdate();
      ADD_FAILURE() << text << " was answered";
    } catch (const dbx::TransportError& e) {
      EXPECT_NE(std::string(e.what()).find("Unknown method"), std::string::npos) << e.what();
    }
  }
  // A plain HTTP client goes round the proxy, so that bodies can be sent which the proxy would not
  // build.
  httplib::Client raw(server.host(), server.port());
  const std::string path = "/datasnap/rest/TServerModule_QVX/getFileMD5";
  // getFileMD5 takes exactly one text parameter. The rows break that step by step: no JSON, an
  // array as the body, no params, an empty list, a number instead of text, and one parameter too
  // many. Each has to give 400 and a JSON object with an error member.
  const struct {
    const char* body;
    int status;
  } bad[] = {
      {"not json", 400},          {"[]", 400},
      {R"({"params":{}})", 400},  {R"({"params":[]})", 400},
      {R"({"params":[1]})", 400}, {R"({"params":["a","b"]})", 400},
  };
  for (const auto& b : bad) {
    auto res = raw.Post(path, b.body, "application/json");
    // The result is empty when no reply came at all. The assertion has to stand before the result
    // is dereferenced.
    ASSERT_TRUE(res) << b.body;
    EXPECT_EQ(res->status, b.status) << b.body;
    EXPECT_TRUE(QJsonDocument::fromJson(QByteArray::fromStdString(res->body)).object().contains("error")) << b.body;
  }
  auto res = raw.Post("/datasnap/rest/TServerModule_QVX/uploadFileToStorage",
                      R"({"params":["x.txt","**not base64**",""]})", "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 400);
  EXPECT_EQ(raw.Get("/elsewhere")->status, 404);
  // Still answering.
  EXPECT_EQ(proxy->getSQLServerName(), "dbhost");
}

TEST_F(QvxServerTest, EachCommandIsMadeOncePerProxyAndAgainAfterReconnect) {
  dbx::TDBXConnection* connection = proxy->connection();
  const int start = connection->commandsCreated();
  proxy->getSQLServerName();
  proxy->getSQLServerName();
  proxy->getFileMD5("a");
  proxy->getFileMD5("b");
  proxy->getSQLServerName();
  // Five calls named two methods, so two commands were made: repeated calls use the first command
  // again, even with another argument, as with getFileMD5 for a and b.
  EXPECT_EQ(connection->commandsCreated(), start + 2);

  ASSERT_TRUE(module.connectToServer(server.host(), server.port()));
  TServerModule_QVXClient* again = module.getServerProxy();
  const int fresh = again->connection()->commandsCreated();
  // The count belongs to the connection and starts again at zero, so connecting makes no counted
  // command. The commands of the old connection are not carried over, and the first call has to
  // make its own.
  EXPECT_EQ(fresh, 0);
  again->getSQLServerName();
  again->getSQLServerName();
  EXPECT_EQ(again->connection()->commandsCreated(), 1);
}

TEST_F(QvxServerTest, ConnectStatesAndTexts) {
  // A second server: connecting to it closes the first connection.
  testsupport::TestServer other;
  other.setMainDatabase("otherhost", "SQLITE", "/other.sqlite");
  other.start();
  ASSERT_TRUE(module.connectToServer("localhost", other.port()));
  EXPECT_EQ(module.getHostName(), "localhost");
  EXPECT_EQ(module.getServerProxy()->getSQLServerName(), "otherhost");

  module.disconnectFromServer();
  EXPECT_FALSE(module.isConnected());
  EXPECT_EQ(module.getServerProxy(), nullptr);

  // The port is read before the server stops, which gives a port number that was in use a moment
  // ago and now has no listener.
  const int closedPort = other.port();
  other.stop();
  EXPECT_FALSE(module.connectToServer("127.0.0.1", closedPort));
  // This text stands for a server that could not be reached. A server that answers but refuses the
  // key gives "Failed to connect" instead, as the client key test shows, so the two wordings must
  // stay apart.
  EXPECT_EQ(module.getLastError(),
            "connectToServer: Unable to connect to Quenlow server 127.0.0.1:" + std::to_string(closedPort));
  EXPECT_FALSE(module.isConnected());

  TDataModule_DataSnap fresh;
  EXPECT_EQ(fresh.getServerProxy(), nullptr);
  EXPECT_EQ(fresh.getLastError(), "");
}

// A getter on a lost server throws. An empty text in its place could be taken for a real setting.
TEST_F(QvxServerTest, LostServerRaisesToTheCaller) {
  server.stop();
  EXPECT_THROW(proxy->getSQLServerName(), dbx::TransportError);
}

// The fixture is not used because its SetUp connects without a key, which this server refuses. The
// test tries no key, a wrong key and the right key in turn against one running server.
TEST(QvxServerClientKey, KeyIsCheckedWhenSet) {
  testsupport::TestServer server;
  server.setClientKey("s3cret-key");
  server.start();
  TDataModule_DataSnap module;

  setServerSettings("");
  EXPECT_FALSE(module.connectToServer(server.host(), server.port()));
  EXPECT_EQ(module.getLastError(),
            "connectToServer: Failed to connect to Quenlow server 127.0.0.1:" + std::to_string(server.port()));
  // Differs from the right key only in the case of its last letter, so a comparison that ignores
  // case or stops early would let it through.
  setServerSettings("s3cret-keY");
  EXPECT_FALSE(module.connectToServer(server.host(), server.port()));
  // The raw request carries no key and shows the status behind the refusal, 401, which the module
  // turns into its own text.
  httplib::Client raw(server.host(), server.port());
  auto res = raw.Post("/datasnap/rest/TServerModule_QVX/getSQLServerName", R"({"params":[]})", "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 401);

  setServerSettings("s3cret-key");
  ASSERT_TRUE(module.connectToServer(server.host(), server.port())) << module.getLastError();
  EXPECT_EQ(module.getServerProxy()->getSQLServerInstanceName(), "SQLITE");
  setServerSettings("");
}

TEST(QvxServerClientKey, KeyLivesOnlyInTheOwnerOnlyFile) {
  testsupport::TestServer server;
  server.setClientKey("from-the-file");
  server.start();
  TDataModule_DataSnap module;

  ASSERT_TRUE(saveServerClientKey("from-the-file"));
  const QString path = QString::fromStdString(serverKeyFilePath());
  // Both levels are checked: the file is readable and writable by its owner only, and so is the
  // folder around it, with 0700.
  EXPECT_EQ(QFileInfo(path).absolutePath(), QString::fromStdString(RegistryKey::storeRoot()) + "/Ardmere IT/private");
  EXPECT_EQ(modeOf(path.toStdString()), 0600);
  EXPECT_EQ(modeOf(QFileInfo(path).absolutePath().toStdString()), 0700);
  EXPECT_EQ(loadServerClientKey(), "from-the-file");
  // A save that a power cut stopped left its half-written replacement beside the key: the next
  // save writes its own and renames it over the key, leaving nothing beside it.
  {
    // The leftover is created with the ordinary default permissions. The 0600 check after the next
    // save shows that they do not pass on to the key file.
    QFile half(path + ".new");
    ASSERT_TRUE(half.open(QIODevice::WriteOnly));
    half.write("from-the");
  }
  ASSERT_TRUE(saveServerClientKey("from-the-file"));
  EXPECT_FALSE(QFileInfo::exists(path + ".new"));
  EXPECT_EQ(modeOf(path.toStdString()), 0600);
  EXPECT_EQ(loadServerClientKey(), "from-the-file");
  ASSERT_TRUE(module.connectToServer(server.host(), server.port())) << module.getLastError();
  // The key travels in an HTTP header, which a line end would cut. The save returns false and
  // leaves the stored key as it was, which the next line checks.
  EXPECT_FALSE(saveServerClientKey("two\nlines")) << "a key cannot carry a line end into the header";
  EXPECT_EQ(loadServerClientKey(), "from-the-file");

  // A key left in the per-computer settings is moved into the key file at the next connect and
  // leaves no trace in the settings file.
  ASSERT_TRUE(saveServerClientKey(""));
  EXPECT_FALSE(QFileInfo::exists(path));
  {
    // The old place of the key is filled by hand. The flush and the end of the block put the value
    // into the settings before the module connects and looks for it.
    RegistryKey key;
    ASSERT_TRUE(key.openKey(dbx::kServerSettingsKey, true));
    key.writeString("clientKey", "from-the-file");
    key.flush();
  }
  ASSERT_TRUE(module.connectToServer(server.host(), server.port())) << module.getLastError();
  EXPECT_EQ(loadServerClientKey(), "from-the-file");
  RegistryKey key;
  ASSERT_TRUE(key.openKey(dbx::kServerSettingsKey, false));
  EXPECT_FALSE(key.valueExists("clientKey"));
  // The raw file is searched as well, because a missing value only shows that this one name is
  // gone, while the key's text could still stand elsewhere in the file.
  QFile ini(QString::fromStdString(RegistryKey::storeRoot()) + "/Ardmere IT/Quenlow 5.ini");
  ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
  EXPECT_FALSE(ini.readAll().contains("from-the-file"));
  setServerSettings("");
}

// ---- the activity log ----

class ActivityLogTest : public QvxServerTest {
 protected:
  // The entries go straight into the server's log with fixed times, since an entry logged through
  // the proxy gets the present time. Two of them sit one second apart on either side of midnight,
  // at 23:59:59 and 0:00, to test the end of a day range.
  void SetUp() override {
    QvxServerTest::SetUp();
    auto& log = server.server().activityLog();
    const QDate d(2024, 5, 10);
    log.add(QDateTime(d, QTime(9, 0)), "TILL1", "Ann Smith", 1, "Operator logged in");
    log.add(QDateTime(d, QTime(9, 5)), "TILL1", "Ann Smith", 1, "Edited item 1234");
    log.add(QDateTime(d, QTime(9, 6)), "PC2", "Bob Jones", 2, "Created invoice 5678 for item 1234");
    log.add(QDateTime(d.addDays(1), QTime(10, 0)), "PC2", "Bob Jones", 2, "Item 99 status set to Sold");
    log.add(QDateTime(d.addDays(1), QTime(23, 59, 59)), "PC2", "Bob Jones", 2, "Deleted day note 4");
    log.add(QDateTime(d.addDays(2), QTime(0, 0)), "PC2", "Bob Jones", 2, "Printed 100% label");
  }

  std::vector<serverDataTypes::operatorLogReturnEntry_t> query(QDate start, QDate end, int eventType,
                                                               std::string op, std::string item,
                                                               std::string invoice, int max) {
    // The filters are passed as named copies and compared after the call, so a call that gave back
    // changed filters would fail here.
    std::string opBack = op, itemBack = item, invoiceBack = invoice;
    const std::string json =
        proxy->GetOperatorLogEventsJSON(DateTime::fromQDate(start), DateTime::fromQDate(end), eventType, opBack,
                                        itemBack, invoiceBack, max);
    EXPECT_EQ(opBack, op);
    EXPECT_EQ(itemBack, item);
    EXPECT_EQ(invoiceBack, invoice);
    std::vector<serverDataTypes::operatorLogReturnEntry_t> entries;
    std::string error;
    // A function that returns a value cannot use ASSERT, so a reading error is recorded and
    // whatever was read is returned. The raw JSON is printed with the error.
    EXPECT_TRUE(readOperatorLogEntries(json, entries, error)) << error << json;
    return entries;
  }
  // The six descriptions in the log all differ, so the text alone tells which entries came back
  // and in which order.
  static std::vector<std::string> descriptions(const std::vector<serverDataTypes::operatorLogReturnEntry_t>& e) {
    std::vector<std::string> out;
    for (const auto& x : e) out.push_back(x.eventDescription);
    return out;
  }
};

TEST_F(ActivityLogTest, FiltersAndCut) {
  const QDate d(2024, 5, 10);
  using V = std::vector<std::string>;
  // An event type of -1 and empty texts leave their filters off, and 2500 is far above the six
  // entries, so nothing is cut. No event type is given when an entry is added, so the type filter
  // depends on the wording: 15 finds "Deleted day note 4". The operator filter matches a part of
  // the name in any case, as "ann" finds Ann Smith. Filters combine, so an entry has to meet all
  // of them.
  const struct {
    const char* what;
    QDate start, end;
    int type;
    const char *op, *item, *invoice;
    int max;
    V expected;
  } cases[] = {
      {"one day", d, d, -1, "", "", "", 2500,
       V{"Operator logged in", "Edited item 1234", "Created invoice 5678 for item 1234"}},
      {"end day included to its last second", d.addDays(1), d.addDays(1), -1, "", "", "", 2500,
       V{"Item 99 status set to Sold", "Deleted day note 4"}},
      {"range", d, d.addDays(2), -1, "", "", "", 2500,
       V{"Operator logged in", "Edited item 1234", "Created invoice 5678 for item 1234",
         "Item 99 status set to Sold", "Deleted day note 4", "Printed 100% label"}},
      {"event type", d, d.addDays(2), 5, "", "", "", 2500, V{"Edited item 1234"}},
      {"status change", d, d.addDays(2), 12, "", "", "", 2500, V{"Item 99 status set to Sold"}},
      {"delete day note, not delete", d, d.addDays(2), 15, "", "", "", 2500, V{"Deleted day note 4"}},
      {"operator", d, d.addDays(2), -1, "ann", "", "", 2500, V{"Operator logged in", "Edited item 1234"}},
      {"item number", d, d.addDays(2), -1, "", "1234", "", 2500,
       V{"Edited item 1234", "Created invoice 5678 for item 1234"}},
      {"invoice number", d, d.addDays(2), -1, "", "", "5678", 2500, V{"Created invoice 5678 for item 1234"}},
      {"wildcards are literal", d, d.addDays(2), -1, "", "0%", "", 2500, V{"Printed 100% label"}},
      {"all filters", d, d.addDays(2), 7, "Bob", "1234", "5678", 2500, V{"Created invoice 5678 for item 1234"}},
      {"cut at the most entries, oldest first", d, d.addDays(2), -1, "", "", "", 2,
       V{"Operator logged in", "Edited item 1234"}},
      {"no match", d.addDays(5), d.addDays(6), -1, "", "", "", 2500, V{}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(descriptions(query(c.start, c.end, c.type, c.op, c.item, c.invoice, c.max)), c.expected) << c.what;
}

TEST_F(ActivityLogTest, EntryFieldsAndColours) {
  const auto entries = query(QDate(2024, 5, 10), QDate(2024, 5, 10), -1, "", "", "", 2500);
  // Three entries fall on 10 May. The assertion guards the indexes 0 to 2 below, which also rely
  // on the order by time.
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].entryDateTime, DateTime(2024, 5, 10, 9, 0, 0));
  EXPECT_EQ(entries[0].computerName, "TILL1");
  EXPECT_EQ(entries[0].operatorName, "Ann Smith");
  EXPECT_EQ(colorToHexString(entries[0].colour), "#C5C6FF");  // Login
  EXPECT_EQ(colorToHexString(entries[1].colour), "#FFFFB0");  // Edit item
  EXPECT_EQ(colorToHexString(entries[2].colour), "#00C600");  // Create invoice
}

TEST_F(ActivityLogTest, LoggedActionsArriveWithTodaysDate) {
  proxy->logOperatorAction("TILL9", "Cy \xC3\xA9", 7, "Cash drawer opened on demand.");
  const QDate today = QDate::currentDate();
  // The fixture's entries are from May 2024, so a range of today alone leaves just the one logged
  // here. Its type, 9, follows from the description, and the two-byte letter in the name has to
  // survive the way there and back.
  const auto entries = query(today, today, 9, "", "", "", 2500);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].operatorName, "Cy \xC3\xA9");
  EXPECT_EQ(entries[0].computerName, "TILL9");
  EXPECT_EQ(colorToHexString(entries[0].colour), "#F0A25C");
}

}  // namespace
