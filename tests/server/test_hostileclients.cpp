// The application server against clients that do not play fair: links planted in the storage
// folder, connections that trickle or stall, bodies too large, and requests of every wrong shape.
#include <gtest/gtest.h>

#include <httplib.h>

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/datamodule_datasnap.h"
#include "support/testserver.h"
#include "support/waits.h"

namespace {

std::string md5Of(const QByteArray& bytes) {
  return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toStdString();
}

QBuffer* bufferOf(const QByteArray& bytes) {
  auto* b = new QBuffer;
  b->setData(bytes);
  b->open(QIODevice::ReadOnly);
  return b;
}

// Every file below a folder with its content, links not followed.
std::map<QString, QByteArray> contentsBelow(const QString& root) {
  std::map<QString, QByteArray> out;
  QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile f(path);
    out[QDir(root).relativeFilePath(path)] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<link>");
  }
  return out;
}

// ---- raw connections ----

// A TCP connection to the server from a loopback address of its own (127.0.0.0/8 is all
// loopback), so that many can be held without meeting the cap per address.
class RawConnection {
 public:
  RawConnection(int port, const std::string& from = "127.0.0.1") {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, from.c_str(), &local.sin_addr);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(static_cast<uint16_t>(port));
    ::inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&server), sizeof server) == 0;
  }
  ~RawConnection() { ::close(fd_); }
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  bool connected() const { return connected_; }
  bool send(const std::string& text) { return ::send(fd_, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size()); }
  // What the server sends until it closes or the time is up.
  std::string receive(int milliseconds) {
    std::string got;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      if (left.count() <= 0) return got;
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return got;
      char buf[4096];
      const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
      if (n <= 0) {
        closed_ = true;
        return got;
      }
      got.append(buf, static_cast<std::size_t>(n));
    }
  }
  // True once the server has closed the connection (within the time given).
  bool closedWithin(int milliseconds) {
    receive(milliseconds);
    return closed_;
  }

 private:
  int fd_ = -1;
  bool connected_ = false;
  bool closed_ = false;
};

std::string loopback(int i) { return "127.0." + std::to_string(1 + i / 250) + "." + std::to_string(1 + i % 250); }

std::string postHead(const std::string& method, std::int64_t length) {
  return "POST /datasnap/rest/TServerModule_QVX/" + method + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
         "Content-Type: application/json\r\nContent-Length: " + std::to_string(length) + "\r\n\r\n";
}

// ---- links ----

class LinksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The scripts folder inside the storage folder, where it is by default.
    server.config().scriptsFolder = server.storagePath() + "/Scripts";
    QDir().mkpath(storage() + "/Scripts");
    QDir().mkpath(storage() + "/archive");
    QDir().mkpath(outside());
    write(storage() + "/Scripts/start.lua", "print('start')\n");
    write(storage() + "/archive/a.txt", "archived");
    write(outside() + "/secret.txt", "secret");
    server.start();
    ASSERT_TRUE(module.connectToServer(server.host(), server.port())) << module.getLastError();
    proxy = module.getServerProxy();
  }
  QString storage() const { return QString::fromStdString(server.storagePath()); }
  QString outside() const { return QString::fromStdString(server.rootPath()) + "/outside"; }
  static void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }

  testsupport::TestServer server;
  TDataModule_DataSnap module;
  TServerModule_QVXClient* proxy = nullptr;
};

TEST_F(LinksTest, NoLayoutOfLinksLetsANameOutOrWritesAScript) {
  enum Read { Refused, Missing, Found };
  const struct {
    const char* what;
    const char* link;    // below the storage folder
    const char* target;  // "@" stands for the temporary root folder
    const char* name;    // the name the client sends
    Read read;           // download, digest and age
    bool stored;         // the upload is answered true; else it is refused
    bool deleted;        // the delete is carried out; else it is refused
  } cases[] = {
      {"dangling, relative", "report.txt", "../outside/a.txt", "report.txt", Refused, true, false},
      {"dangling, absolute", "report.txt", "@/outside/a.txt", "report.txt", Refused, true, false},
      {"to a file outside", "leak.txt", "../outside/secret.txt", "leak.txt", Refused, true, false},
      {"into the scripts folder", "notes.lua", "Scripts/planted.lua", "notes.lua", Missing, true, false},
      {"onto a script", "start.lua", "Scripts/start.lua", "start.lua", Found, true, false},
      {"a folder that is the scripts folder", "sub", "Scripts", "sub/planted.lua", Missing, false, false},
      {"a folder outside, relative", "escape", "../outside", "escape/secret.txt", Refused, false, false},
      {"a folder outside, absolute", "escape", "@/outside", "escape/new.txt", Refused, false, false},
      {"a folder through a link that climbs out", "deep", "archive/../../outside", "deep/secret.txt", Refused, false, false},
      {"a folder inside, pointing inside", "docs", "archive", "docs/a.txt", Found, true, true},
      {"a folder inside, absolute", "docs", "@/storage/archive", "docs/a.txt", Found, true, true},
      {"a file inside, pointing inside", "latest.txt", "archive/a.txt", "latest.txt", Found, true, true},
      {"a link to itself", "loop", "loop", "loop/x.txt", Refused, false, false},
  };
  const QString root = QFileInfo(QString::fromStdString(server.rootPath())).canonicalFilePath();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString link = storage() + "/" + c.link;
    QFile::remove(link);
    QString target = QString::fromUtf8(c.target);
    target.replace("@", root);
    ASSERT_TRUE(QFile::link(target, link));
    const auto outsideBefore = contentsBelow(outside());
    const auto scriptsBefore = contentsBelow(storage() + "/Scripts");
    const std::string scriptList = proxy->GetScriptFilenamesCommaSeparated();
    const std::string name = c.name;

    QIODevice* stream = nullptr;
    if (c.read == Refused) {
      EXPECT_THROW(proxy->downloadFileFromStorage(name, stream), dbx::TransportError);
      EXPECT_THROW(proxy->getFileMD5(name), dbx::TransportError);
      EXPECT_THROW(proxy->getFileAge(name), dbx::TransportError);
    } else {
      const int size = proxy->downloadFileFromStorage(name, stream);
      EXPECT_EQ(size > 0, c.read == Found);
      EXPECT_EQ(proxy->getFileMD5(name).empty(), c.read == Missing);
      EXPECT_EQ(proxy->getFileAge(name) == -1, c.read == Missing);
    }
    EXPECT_THROW(proxy->GetScriptFileContents(name), dbx::TransportError);  // not of the scripts' form

    if (c.deleted) {
      proxy->deleteFileFromStorage(name);
    } else {
      EXPECT_THROW(proxy->deleteFileFromStorage(name), dbx::TransportError);
    }
    if (c.stored) {
      EXPECT_TRUE(proxy->uploadFileToStorage(name, bufferOf("planted"), md5Of("planted")));
      stream = nullptr;
      EXPECT_EQ(proxy->downloadFileFromStorage(name, stream), 7);
      // A link in the last part was replaced itself: a regular file inside the storage folder.
      EXPECT_FALSE(QFileInfo(storage() + "/" + QString::fromUtf8(c.name)).isSymLink());
    } else {
      EXPECT_THROW(proxy->uploadFileToStorage(name, bufferOf("planted"), md5Of("planted")), dbx::TransportError);
    }
    EXPECT_EQ(contentsBelow(outside()), outsideBefore);
    EXPECT_EQ(contentsBelow(storage() + "/Scripts"), scriptsBefore);
    EXPECT_EQ(proxy->GetScriptFilenamesCommaSeparated(), scriptList);
    QFile::remove(link);
    write(storage() + "/archive/a.txt", "archived");
  }
  EXPECT_EQ(proxy->GetScriptFileContents("Scripts\\start.lua"), "print('start')\n");
}

TEST_F(LinksTest, ScriptsAreNeverWrittenHoweverTheNameIsSpelt) {
  const auto before = contentsBelow(storage() + "/Scripts");
  for (const char* name : {"Scripts\\start.lua", "scripts/start.lua", "SCRIPTS\\new.lua", "Scripts/sub/new.lua"}) {
    EXPECT_THROW(proxy->uploadFileToStorage(name, bufferOf("x"), md5Of("x")), dbx::TransportError) << name;
    EXPECT_THROW(proxy->deleteFileFromStorage(name), dbx::TransportError) << name;
  }
  EXPECT_EQ(contentsBelow(storage() + "/Scripts"), before);
  // A link inside the scripts folder that leads out of it is not handed out as a script.
  ASSERT_TRUE(QFile::link(outside() + "/secret.txt", storage() + "/Scripts/secret.lua"));
  EXPECT_EQ(proxy->GetScriptFilenamesCommaSeparated(), "start.lua");
  EXPECT_THROW(proxy->GetScriptFileContents("Scripts\\secret.lua"), dbx::TransportError);
}

// ---- slow clients ----

TEST(SlowClients, TricklingConnectionsDoNotStopService) {
  testsupport::TestServer server;
  server.config().headerTimeoutSeconds = 2;
  server.config().bodyTimeoutSeconds = 1;
  server.config().bodyMinBytesPerSecond = 1 << 20;
  server.start();

  // Many connections, each from its own address, send part of their headers and stop there.
  std::vector<std::unique_ptr<RawConnection>> held;
  for (int i = 0; i < 150; ++i) {
    held.push_back(std::make_unique<RawConnection>(server.port(), loopback(100 + i)));
    ASSERT_TRUE(held.back()->connected());
    ASSERT_TRUE(held.back()->send("POST /datasnap/rest/TServerModule_QVX/getSQLServerName HTTP/1.1\r\nHost: x\r\n"));
  }
  TDataModule_DataSnap module;
  ASSERT_TRUE(module.connectToServer(server.host(), server.port())) << module.getLastError();
  EXPECT_EQ(module.getServerProxy()->getSQLServerInstanceName(), "SQLITE");

  // One that keeps sending a header line now and then is still ended at its deadline.
  RawConnection trickler(server.port(), "127.0.3.1");
  ASSERT_TRUE(trickler.send("POST /datasnap/rest/TServerModule_QVX/getSQLServerName HTTP/1.1\r\n"));
  bool closed = false;
  for (int i = 0; i < 40 && !closed; ++i) {
    trickler.send("X-Slow: " + std::to_string(i) + "\r\n");
    closed = trickler.closedWithin(250);
  }
  EXPECT_TRUE(closed);
  // So are the held ones, and a body that stops half way.
  EXPECT_TRUE(held.front()->closedWithin(4000));
  RawConnection halfBody(server.port(), "127.0.3.2");
  ASSERT_TRUE(halfBody.send(postHead("getSQLServerName", 1000) + R"({"params":)"));
  EXPECT_TRUE(halfBody.closedWithin(5000));
  EXPECT_EQ(module.getServerProxy()->getSQLServerName(), "localhost");
}

TEST(SlowClients, ConnectionsAreCappedPerAddress) {
  testsupport::TestServer server;
  server.config().maxConnectionsPerAddress = 3;
  server.start();
  std::vector<std::unique_ptr<RawConnection>> held;
  for (int i = 0; i < 3; ++i) {
    held.push_back(std::make_unique<RawConnection>(server.port(), "127.0.4.1"));
    ASSERT_TRUE(held.back()->send("GET /datasnap/rest/ HTTP/1.1\r\n"));
  }
  RawConnection fourth(server.port(), "127.0.4.1");
  fourth.send("GET /datasnap/rest/ HTTP/1.1\r\nHost: x\r\n\r\n");
  EXPECT_TRUE(fourth.closedWithin(2000));
  RawConnection other(server.port(), "127.0.4.2");
  other.send("GET /datasnap/rest/ HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
  EXPECT_NE(other.receive(2000).find(R"({"result":["quenlow-server"],"MaxRequestMB":256})"), std::string::npos);
}

// ---- large bodies ----

TEST(LargeBodies, SeveralMegabytesRoundTripWithTheirDigest) {
  testsupport::TestServer server;
  server.start();
  TDataModule_DataSnap module;
  ASSERT_TRUE(module.connectToServer(server.host(), server.port()));
  TServerModule_QVXClient* proxy = module.getServerProxy();
  QByteArray bytes(6 * 1024 * 1024 + 1, Qt::Uninitialized);
  QRandomGenerator gen(15);
  for (char& c : bytes) c = static_cast<char>(gen.bounded(256));
  EXPECT_TRUE(proxy->uploadFileToStorage("big\\file.bin", bufferOf(bytes), md5Of(bytes)));
  EXPECT_EQ(proxy->getFileMD5("big\\file.bin"), md5Of(bytes));
  QIODevice* stream = nullptr;
  ASSERT_EQ(proxy->downloadFileFromStorage("big\\file.bin", stream), bytes.size());
  stream->seek(0);
  EXPECT_EQ(md5Of(stream->readAll()), md5Of(bytes));

  // A wrong digest stores nothing and keeps the file there whole; no spooled bytes stay behind.
  QByteArray other = bytes;
  other[7] = static_cast<char>(other[7] ^ 1);
  EXPECT_FALSE(proxy->uploadFileToStorage("big\\file.bin", bufferOf(other), md5Of(bytes)));
  EXPECT_EQ(proxy->getFileMD5("big\\file.bin"), md5Of(bytes));
  const QStringList left = QDir(QString::fromStdString(server.storagePath())).entryList(QDir::Files | QDir::Hidden);
  EXPECT_TRUE(left.isEmpty()) << left.join(",").toStdString();
}

TEST(LargeBodies, TheHandshakeStatesTheLimitAndARequestOverItGetsTheServersReason) {
  std::signal(SIGPIPE, SIG_IGN);  // as the program does at its start
  testsupport::TestServer server;
  server.config().maxRequestBytes = 1 << 20;
  server.start();
  TDataModule_DataSnap module;
  ASSERT_TRUE(module.connectToServer(server.host(), server.port()));
  TServerModule_QVXClient* proxy = module.getServerProxy();
  EXPECT_EQ(proxy->maxRequestBytes(), 1 << 20);
  // The request's length as sent: the file's Base64 text in the body.
  const QByteArray fits(700 * 1024, 'a');
  EXPECT_LE(proxy->uploadRequestBytes("f.bin", fits.size()), 1 << 20);
  EXPECT_GT(proxy->uploadRequestBytes("f.bin", 800 * 1024), 1 << 20);
  EXPECT_TRUE(proxy->uploadFileToStorage("f.bin", bufferOf(fits), md5Of(fits)));

  // Sent all the same (as to a server that states no limit): refused with the server's reason,
  // and the next call goes through.
  const QByteArray over(3 << 20, 'b');
  try {
    proxy->uploadFileToStorage("g.bin", bufferOf(over), md5Of(over));
    ADD_FAILURE() << "a request over the limit was taken";
  } catch (const dbx::TransportError& e) {
    EXPECT_STREQ(e.what(), "Request too large");
  }
  EXPECT_EQ(proxy->getFileMD5("f.bin"), md5Of(fits));
  EXPECT_EQ(proxy->getFileMD5("g.bin"), "");
}

TEST(LargeBodies, TooLargeAndMalformedLengthsAreAnsweredAtOnce) {
  testsupport::TestServer server;
  server.config().maxRequestBytes = 1 << 20;
  server.config().maxBodiesInFlightBytes = 3 << 20;
  server.start();
  {
    RawConnection c(server.port());
    ASSERT_TRUE(c.send(postHead("uploadFileToStorage", 300 << 20)));
    const std::string answer = c.receive(3000);
    EXPECT_EQ(answer.rfind("HTTP/1.1 413", 0), 0u) << answer;
    EXPECT_NE(answer.find(R"({"error":"Request too large"})"), std::string::npos) << answer;
  }
  for (const char* length : {"-5", "12abc", "", "0x10", "1 2"}) {
    RawConnection c(server.port());
    ASSERT_TRUE(c.send(std::string("POST /datasnap/rest/TServerModule_QVX/getSQLServerName HTTP/1.1\r\nHost: x\r\n") +
                       "Content-Length: " + length + "\r\n\r\n"));
    const std::string answer = c.receive(3000);
    EXPECT_EQ(answer.rfind("HTTP/1.1 400", 0), 0u) << length << ": " << answer;
  }
  // Bodies being received are capped in all: while three are under way a fourth is turned away.
  std::vector<std::unique_ptr<RawConnection>> under;
  for (int i = 0; i < 3; ++i) {
    under.push_back(std::make_unique<RawConnection>(server.port()));
    ASSERT_TRUE(under.back()->send(postHead("uploadFileToStorage", 1000 * 1000) + "{"));
  }
  under.back()->receive(200);
  RawConnection fourth(server.port());
  ASSERT_TRUE(fourth.send(postHead("uploadFileToStorage", 1000 * 1000)));
  const std::string answer = fourth.receive(3000);
  EXPECT_EQ(answer.rfind("HTTP/1.1 503", 0), 0u) << answer;
  under.clear();
  // Once they are gone there is room again.
  httplib::Client client(server.host(), server.port());
  int status = 0;
  testsupport::waitUntil([&] {
    auto res = client.Post("/datasnap/rest/TServerModule_QVX/getSQLServerName", R"({"params":[]})", "application/json");
    status = res ? res->status : 0;
    return status == 200;
  });
  EXPECT_EQ(status, 200) << "no room again within " << testsupport::kOutsideWaitText;
}

// ---- malformed requests ----

// A request of a wrong shape, made from the seed: broken JSON, wrong types, deep nesting,
// invalid UTF-8, unknown methods or wrong verbs.
struct BadRequest {
  std::string verb = "POST";
  std::string method;
  std::string body;
};

BadRequest makeBadRequest(std::mt19937& rng) {
  static const char* methods[] = {"getSQLServerName", "logOperatorAction", "downloadFileFromStorage",
                                  "uploadFileToStorage", "deleteFileFromStorage", "getFileMD5", "getFileAge",
                                  "GetOperatorLogEventsJSON", "GetScriptFilenamesCommaSeparated",
                                  "GetScriptFileContents", "echoString", "noSuchMethod", "getfilemd5"};
  static const char* values[] = {"null", "true", "1", "-1", "1e400", "2147483648", "0.5", "\"\"", "\"x.txt\"",
                                 "\"../x\"", "\"Scripts\\\\start.lua\"", "\"\\u0000\"", "\"\\u00000\"", "[]", "{}",
                                 "\"QUJD\"", "\"**\"", "\"2024-05-10T00:00:00\"", "\"\xff\xfe\"", "\"\xc3\x28\""};
  auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
  BadRequest r;
  r.method = methods[pick(std::size(methods))];
  switch (pick(8)) {
    case 0: {  // random bytes
      const std::size_t n = pick(200);
      for (std::size_t i = 0; i < n; ++i) r.body += static_cast<char>(rng() % 256);
      break;
    }
    case 1: {  // deep nesting
      const std::size_t depth = 1 + pick(5000);
      r.body = R"({"params":)" + std::string(depth, '[') + std::string(pick(2) ? depth : depth / 2, ']') + "}";
      break;
    }
    case 2: {  // wrong verb
      static const char* verbs[] = {"GET", "PUT", "DELETE", "PATCH", "OPTIONS"};
      r.verb = verbs[pick(std::size(verbs))];
      r.body = R"({"params":[]})";
      break;
    }
    case 3:  // not an object with params
      r.body = values[pick(std::size(values))];
      break;
    default: {  // params of wrong number and types, now and then cut short
      r.body = R"({"params":[)";
      const std::size_t n = pick(8);
      for (std::size_t i = 0; i < n; ++i) r.body += std::string(i ? "," : "") + values[pick(std::size(values))];
      r.body += "]}";
      if (pick(4) == 0) r.body.resize(pick(r.body.size()));
      break;
    }
  }
  return r;
}

TEST(MalformedRequests, TenThousandAreAnsweredAndTheServerGoesOn) {
  testsupport::TestServer server;
  server.addScript("start.lua", "print('start')\n");
  server.start();
  const QString root = QString::fromStdString(server.rootPath());
  const auto scriptsBefore = contentsBelow(QString::fromStdString(server.scriptsPath()));

  httplib::Client client(server.host(), server.port());
  client.set_keep_alive(true);
  client.set_tcp_nodelay(true);  // as the client transport does
  std::mt19937 rng(15);
  int answered = 0;
  std::map<int, int> statuses;
  for (int i = 0; i < 10000; ++i) {
    const BadRequest r = makeBadRequest(rng);
    const std::string path = "/datasnap/rest/TServerModule_QVX/" + r.method;
    httplib::Result res = r.verb == "POST"     ? client.Post(path, r.body, "application/json")
                          : r.verb == "PUT"    ? client.Put(path, r.body, "application/json")
                          : r.verb == "DELETE" ? client.Delete(path, r.body, "application/json")
                          : r.verb == "PATCH"  ? client.Patch(path, r.body, "application/json")
                          : r.verb == "GET"    ? client.Get(path)
                                               : client.Options(path);
    ASSERT_TRUE(res) << i << " " << r.verb << " " << r.method << " " << r.body;
    ++statuses[res->status];
    if (r.verb == "OPTIONS") continue;
    const QJsonObject answer = QJsonDocument::fromJson(QByteArray::fromStdString(res->body)).object();
    if (res->status == 200) {
      EXPECT_TRUE(answer.value("result").isArray()) << r.method << " " << r.body;
    } else {
      EXPECT_TRUE(res->status >= 400 && res->status < 500) << res->status << " " << r.method << " " << r.body;
      EXPECT_TRUE(answer.value("error").isString()) << res->status << " " << r.method << " " << r.body;
    }
    ++answered;
  }
  EXPECT_GT(answered, 9000);
  EXPECT_GT(statuses[400], 5000);
  EXPECT_EQ(contentsBelow(QString::fromStdString(server.scriptsPath())), scriptsBefore);

  TDataModule_DataSnap module;
  ASSERT_TRUE(module.connectToServer(server.host(), server.port()));
  EXPECT_EQ(module.getServerProxy()->GetScriptFileContents("Scripts\\start.lua"), "print('start')\n");
}

}  // namespace
