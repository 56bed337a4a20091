/*
 * Answers calls posted to a method path with a body {"params":[...]} by running one named method
 * on the file storage or the activity log, and returns {"result":[...]}. begin() checks the client
 * key and the path and makes an Exchange, which collects the body and hands the parsed parameters
 * to call(). There Params checks their number and types, and an entry of a method table does the
 * work. Errors travel as exceptions to Exchange::failed(), which picks the HTTP status. This runs
 * on the HTTP server's threads, several requests at once, which share config_, storage_ and log_.
 */
#include "server/qvxserver.h"

#include <openssl/crypto.h>
#include <openssl/sha.h>

#include <QByteArray>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>

#include "server/requestbody.h"

namespace qvxserver {
namespace {

// A stream argument: none, bytes sent inline, or bytes spooled while the body arrived.
struct StreamArg {
  // Tells a null parameter (false) from a stream that is there but empty (true).
  bool present = false;
  QByteArray bytes;
  // Borrowed from the RequestBody, so it may be used only while that lives.
  Spool* spool = nullptr;
};

// The parameters of one call, read by number with their types checked.
class Params {
 public:
  // Throws on a wrong count, so later reads by index stay within the array. The array is kept by
  // reference and must outlive this object.
  Params(const std::string& method, const QJsonArray& a, int expected, RequestBody* body = nullptr)
      : method_(method), a_(a), body_(body) {
    if (a.size() != expected)
      throw MethodError(400, method + ": expected " + std::to_string(expected) + " parameters, got " +
                                 std::to_string(a.size()));
  }
  std::string text(int i) const {
    const QJsonValue v = a_.at(i);
    // A spooled string is far too long for any text.
    if (!v.isString() || v.toString().startsWith(QChar(0))) bad(i, "text");
    return v.toString().toStdString();
  }
  int integer(int i) const {
    const QJsonValue v = a_.at(i);
    const double d = v.toDouble();
    // The range is tested before the cast, because casting a double that does not fit an int is
    // undefined. 2147483647 passes; 2147483648 and 2.5 are refused.
    if (!v.isDouble() || std::floor(d) != d || d < -2147483648.0 || d > 2147483647.0) bad(i, "a 32-bit integer");
    return static_cast<int>(d);
  }
  QDateTime dateTime(int i) const {
    const QJsonValue v = a_.at(i);
    const QDateTime t = QDateTime::fromString(v.toString(), Qt::ISODate);
    if (!v.isString() || !t.isValid()) bad(i, "an ISO date-time");
    return t;
  }
  // Base64 text; null stands for no stream.
  StreamArg stream(int i) const {
    const QJsonValue v = a_.at(i);
    if (v.isNull()) return {};
    if (!v.isString()) bad(i, "a Base64 stream");
    const QString s = v.toString();
    // The string may stand for a stream spooled while the body arrived. Then the result points at
    // the spool and nothing is decoded here; otherwise the string itself is decoded below.
    if (body_) {
      if (const auto spooled = body_->streamOf(s)) {
        if (!*spooled || !(*spooled)->base64) bad(i, "a Base64 stream");
        return StreamArg{true, {}, (*spooled)->spool.get()};
      }
    }
    // Strict decoding: one bad character refuses the parameter instead of being skipped.
    // Characters outside Latin-1 become '?' in toLatin1(), which is no Base64 letter and so is
    // refused too.
    const auto r = QByteArray::fromBase64Encoding(s.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!r || s.startsWith(QChar(0))) bad(i, "a Base64 stream");
    return StreamArg{true, *r, nullptr};
  }

 private:
  // Being noreturn, it lets the readers above go on as if the check had passed. The number in the
  // message counts from 0.
  [[noreturn]] void bad(int i, const char* what) const {
    throw MethodError(400, method_ + ": parameter " + std::to_string(i) + " must be " + what);
  }
  std::string method_;
  const QJsonArray& a_;
  RequestBody* body_;
};

QJsonValue q(const std::string& s) { return QJsonValue(QString::fromStdString(s)); }

// Built through QJsonObject so that quotes and control characters in the text are escaped.
std::string errorBody(const std::string& text) {
  QJsonObject o;
  o.insert(QLatin1String("error"), q(text));
  return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
}

HttpAnswer jsonAnswer(int status, const std::string& body) {
  HttpAnswer a;
  a.status = status;
  a.body = body;
  return a;
}

std::string readWhole(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("Cannot read " + file);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

constexpr char kBase64Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Base64 of n bytes at in, written to out (4 letters for each 3 bytes, padded at the end).
std::size_t toBase64(const unsigned char* in, std::size_t n, char* out) {
  char* o = out;
  std::size_t i = 0;
  for (; i + 3 <= n; i += 3) {
    // Three bytes make 24 bits, cut into four groups of 6. "Man" is 0x4D616E, which gives 19, 22,
    // 5, 46 and so "TWFu".
    const std::uint32_t v = (std::uint32_t(in[i]) << 16) | (std::uint32_t(in[i + 1]) << 8) | in[i + 2];
    *o++ = kBase64Letters[v >> 18];
    *o++ = kBase64Letters[(v >> 12) & 63];
    *o++ = kBase64Letters[(v >> 6) & 63];
    *o++ = kBase64Letters[v & 63];
  }
  // One or two bytes are left; the missing bits count as 0 and '=' fills the group. "Ma" gives
  // "TWE=" and "M" gives "TQ==".
  if (i < n) {
    const std::uint32_t v = (std::uint32_t(in[i]) << 16) | (i + 1 < n ? std::uint32_t(in[i + 1]) << 8 : 0);
    *o++ = kBase64Letters[v >> 18];
    *o++ = kBase64Letters[(v >> 12) & 63];
    *o++ = i + 1 < n ? kBase64Letters[(v >> 6) & 63] : '=';
    *o++ = '=';
  }
  return static_cast<std::size_t>(o - out);
}

std::array<unsigned char, SHA256_DIGEST_LENGTH> sha256(const std::string& s) {
  std::array<unsigned char, SHA256_DIGEST_LENGTH> d{};
  SHA256(reinterpret_cast<const unsigned char*>(s.data()), s.size(), d.data());
  return d;
}

}  // namespace

// storage_ and log_ are built from config_, not from the parameter, which has been moved from.
// config_ must therefore stay declared before them in the class.
QvxServer::QvxServer(ServerConfig config)
    : config_(std::move(config)),
      storage_(config_.storageFolder, config_.scriptsFolder),
      log_(config_.activityLogFile) {}

QvxServer::~QvxServer() { stop(); }

// The certificate alone decides; start() then needs the key file as well.
bool QvxServer::usesTls() const { return !config_.tlsCertificateFile.empty(); }

bool QvxServer::clientKeyAccepted(const std::string& presented) const {
  // Without a configured digest the check is off, and a request with no key passes too.
  if (config_.clientKeyDigest.empty()) return true;
  // Digests of equal length, compared in constant time: neither the key's length nor its
  // content shows in the time a refusal takes.
  const auto a = sha256(presented);
  const QByteArray b = QByteArray::fromHex(QByteArray::fromStdString(config_.clientKeyDigest));
  // The size is compared first, so CRYPTO_memcmp never reads past a shorter digest. A configured
  // digest that is not 32 bytes long matches no key.
  return b.size() == static_cast<qsizetype>(a.size()) && CRYPTO_memcmp(a.data(), b.constData(), a.size()) == 0;
}

// Runs one method and wraps its values in {"result":[...]}. The table is built anew for each call,
// so its entries may capture the arguments and locals by reference. A MethodError passes through
// unchanged; storage errors become 400 and log errors 500.
HttpAnswer QvxServer::call(const std::string& method, const QJsonArray& a, RequestBody* body) {
  using Handler = std::function<QJsonArray(const QJsonArray&)>;
  const DatabaseLocation& m = config_.mainDatabase;
  const DatabaseLocation& p = config_.postcodeDatabase;
  // Makes a handler for a method without parameters that returns a fixed value. The value is
  // captured by copy, since v is gone when the handler runs.
  auto constant = [&](QJsonValue v) {
    return [&method, v](const QJsonArray& args) {
      // A temporary made only for its check that no parameters were sent.
      Params(method, args, 0);
      return QJsonArray{v};
    };
  };
  const std::map<std::string, Handler> methods = {
      {"getSQLServerName", constant(q(m.server))},
      {"getSQLServerInstanceName", constant(q(m.instance))},
      {"getSQLServerDatabaseName", constant(q(m.database))},
      {"getPAFEnabled", constant(QJsonValue(config_.postcodeEnabled))},
      {"getPAFSQLServerName", constant(q(p.server))},
      {"getPAFSQLServerInstanceName", constant(q(p.instance))},
      {"getPAFSQLServerDatabaseName", constant(q(p.database))},
      {"logOperatorAction",
       [&](const QJsonArray& args) {
         Params x(method, args, 4, body);
         log_.add(QDateTime::currentDateTime(), x.text(0), x.text(1), x.integer(2), x.text(3));
         return QJsonArray{};
       }},
      {"uploadFileToStorage",
       [&](const QJsonArray& args) {
         Params x(method, args, 3, body);
         const std::string name = x.text(0);
         const StreamArg s = x.stream(1);
         const std::string md5 = x.text(2);
         // Bytes already spooled while the body arrived go to store(); bytes sent inline go to
         // write().
         if (s.spool) return QJsonArray{storage_.store(name, *s.spool, md5)};
         return QJsonArray{storage_.write(name, s.bytes, md5)};
       }},
      {"deleteFileFromStorage",
       [&](const QJsonArray& args) {
         Params x(method, args, 1, body);
         storage_.remove(x.text(0));
         return QJsonArray{};
       }},
      {"getFileMD5",
       [&](const QJsonArray& args) {
         Params x(method, args, 1, body);
         return QJsonArray{q(storage_.md5(x.text(0)))};
       }},
      {"getFileAge",
       [&](const QJsonArray& args) {
         Params x(method, args, 1, body);
         return QJsonArray{storage_.dosDateTime(x.text(0))};
       }},
      {"GetOperatorLogEventsJSON",
       [&](const QJsonArray& args) {
         Params x(method, args, 7, body);
         ActivityLog::Query query;
         // Only the dates are kept; the time of day the caller sends plays no part in the query.
         query.startDate = x.dateTime(0).date();
         query.endDate = x.dateTime(1).date();
         query.eventType = x.integer(2);
         query.operatorName = x.text(3);
         query.itemNumber = x.text(4);
         query.invoiceNumber = x.text(5);
         query.maxEntries = x.integer(6);
         // The three text filters go back to the caller in front of the events.
         return QJsonArray{q(query.operatorName), q(query.itemNumber), q(query.invoiceNumber),
                           q(log_.queryJson(query))};
       }},
      {"GetScriptFilenamesCommaSeparated",
       [&](const QJsonArray& args) {
         Params(method, args, 0);
         std::string joined;
         // The comma goes before every name but the first, so no names give an empty string.
         for (const std::string& n : storage_.scriptNames()) joined += (joined.empty() ? "" : ",") + n;
         return QJsonArray{q(joined)};
       }},
      {"GetScriptFileContents",
       [&](const QJsonArray& args) {
         Params x(method, args, 1, body);
         const std::string name = x.text(0);
         // Checked before the storage is asked, so a name that is no script gets 400 and a script
         // that does not exist gets 404.
         if (!storage_.isScriptName(name)) throw MethodError(400, "Not a script file name: " + name);
         const auto bytes = storage_.read(name);
         if (!bytes) throw MethodError(404, "No such script: " + name);
         return QJsonArray{QString::fromUtf8(*bytes)};
       }},
  };
  try {
    // Kept out of the table because it returns a streamed HttpAnswer, while the table's handlers
    // return a QJsonArray. Its stream parameter is still checked for type.
    if (method == "downloadFileFromStorage") {
      Params x(method, a, 2, body);
      const std::string name = x.text(0);
      (void)x.stream(1);  // the caller's stream is replaced, never read
      return download(name);
    }
    const auto it = methods.find(method);
    if (it == methods.end()) throw MethodError(404, "Unknown method: " + method);
    QJsonObject out;
    out.insert(QLatin1String("result"), it->second(a));
    return jsonAnswer(200, QJsonDocument(out).toJson(QJsonDocument::Compact).toStdString());
  } catch (const StorageError& e) {
    // Turned into MethodError, the type from which failed() reads a status; other exceptions would
    // mostly end as 500.
    throw MethodError(400, e.what());
  } catch (const ActivityLogError& e) {
    throw MethodError(500, e.what());
  }
}

// {"result":["<Base64 of the file>",<size>]}, encoded from the file while it is sent.
HttpAnswer QvxServer::download(const std::string& name) {
  auto file = storage_.open(name);
  // A missing file is not an error here: the caller gets status 200 with a null stream and size 0.
  if (!file) return jsonAnswer(200, R"({"result":[null,0]})");
  // The limit is 2147483647 bytes, the largest size that a signed 32-bit integer holds.
  if (file->size > 0x7fffffff) throw MethodError(413, "File too large to send: " + name);
  struct Encoder {
    // Kept open until the answer is done with, so the file is read piece by piece while it is
    // sent.
    UniqueFd fd;
    std::int64_t size;
    std::string head = R"({"result":[")";
    std::string tail;
    std::uint64_t letters;
    std::vector<unsigned char> raw;
    std::vector<char> text;     // Base64 letters from textStart on
    std::uint64_t textStart = 0;
  };
  // std::function needs a callable that can be copied. A shared pointer provides that and lets the
  // copies use one descriptor and one buffer, both freed with the last copy.
  auto e = std::make_shared<Encoder>();
  e->size = file->size;
  e->fd = std::move(file->fd);
  e->tail = "\","+ std::to_string(e->size) + "]}";
  // Four letters for each group of three bytes, the last one rounded up. A file of 5 bytes needs
  // (5 + 2) / 3 * 4 = 8 letters; with a head of 12 and a tail of 5 characters, streamSize is 25.
  // It must match what the reader delivers, as it is announced before sending.
  e->letters = static_cast<std::uint64_t>((e->size + 2) / 3 * 4);
  HttpAnswer a;
  a.streamSize = static_cast<std::int64_t>(e->head.size() + e->letters + e->tail.size());
  // Maps pos to the head, the letters or the tail and copies from that part only. It may return
  // less than max; the next call goes on from the new position.
  a.stream = [e](std::uint64_t pos, char* buf, std::size_t max) -> std::int64_t {
    const std::uint64_t headEnd = e->head.size();
    const std::uint64_t lettersEnd = headEnd + e->letters;
    if (pos < headEnd) {
      const std::size_t n = std::min<std::size_t>(max, headEnd - pos);
      std::memcpy(buf, e->head.data() + pos, n);
      return static_cast<std::int64_t>(n);
    }
    if (pos >= lettersEnd) {
      const std::size_t n = std::min<std::size_t>(max, e->tail.size() - (pos - lettersEnd));
      std::memcpy(buf, e->tail.data() + (pos - lettersEnd), n);
      return static_cast<std::int64_t>(n);
    }
    const std::uint64_t at = pos - headEnd;  // offset among the letters
    // Reuses the letters encoded last while pos lies among them. The buffer starts empty, so the
    // first call always reads the file.
    if (at < e->textStart || at >= e->textStart + e->text.size()) {
      // Encode the next piece of the file, whole groups of three bytes at a time.
      constexpr std::size_t kPiece = 48 * 1024;
      // Four letters stand for three bytes, so reading starts at a group. Letter 70000 lies in
      // group 17500, which begins at byte 52500 of the file.
      const std::uint64_t group = at / 4;
      // 49152 is a multiple of 3, so a full piece encodes to 65536 letters without padding; '='
      // can appear only at the end of the file.
      e->raw.resize(kPiece);
      std::size_t got = 0;
      // pread may return less than asked, so it is repeated until the piece is full or the file
      // ends. It takes its own offset and does not depend on a file position.
      while (got < kPiece) {
        const ssize_t r = ::pread(e->fd.get(), e->raw.data() + got, kPiece - got,
                                  static_cast<off_t>(group * 3 + got));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return -1;
        if (r == 0) break;
        got += static_cast<std::size_t>(r);
      }
      // The file must not change length while it is sent.
      if (got == 0 || (got < kPiece && group * 3 + got != static_cast<std::uint64_t>(e->size))) return -1;
      e->text.resize((got + 2) / 3 * 4);
      e->text.resize(toBase64(e->raw.data(), got, e->text.data()));
      e->textStart = group * 4;
    }
    // Not 0 when pos falls inside a group or further into letters already encoded.
    const std::size_t offset = static_cast<std::size_t>(at - e->textStart);
    const std::size_t n = std::min<std::size_t>(max, e->text.size() - offset);
    std::memcpy(buf, e->text.data() + offset, n);
    return static_cast<std::int64_t>(n);
  };
  return a;
}

// One request's body on its way to a method.
class QvxServer::Exchange : public HttpExchange {
 public:
  // The method name is only stored here; call() looks it up after the body is in, so an unknown
  // one gets its 404 then.
  Exchange(QvxServer& server, std::string method) : server_(server), method_(std::move(method)), body_(server.storage_) {}
  // May throw; the HTTP layer then calls failed() and drops the rest of the body.
  void body(const char* data, std::size_t size) override { body_.append(data, size); }
  HttpAnswer answer() override {
    try {
      // Has to come before text() is parsed. It is inside the try, so a body found broken only at
      // its end is answered by failed() as well.
      body_.finish();
      QJsonParseError err{};
      const QJsonDocument doc = QJsonDocument::fromJson(body_.text(), &err);
      if (err.error != QJsonParseError::NoError || !doc.isObject() ||
          !doc.object().value(QLatin1String("params")).isArray())
        throw MethodError(400, method_ + ": the body must be {\"params\":[...]}");
      // body_ goes along because a parameter may stand for a stream it has spooled.
      return server_.call(method_, doc.object().value(QLatin1String("params")).toArray(), &body_);
    } catch (const std::exception& e) {
      return failed(e);
    }
  }
  // MethodError brings its own status, a BodyError is the client's fault and gives 400, and
  // anything else is 500. The same text goes to stderr and to the client.
  HttpAnswer failed(const std::exception& e) override {
    int status = 500;
    std::string text = e.what();
    if (const auto* m = dynamic_cast<const MethodError*>(&e)) {
      status = m->status();
    } else if (dynamic_cast<const BodyError*>(&e)) {
      status = 400;
      text = method_ + ": the body must be {\"params\":[...]}: " + text;
    }
    std::fprintf(stderr, "quenlow-server: %s: %s\n", method_.c_str(), text.c_str());
    return jsonAnswer(status, errorBody(text));
  }

 private:
  QvxServer& server_;
  std::string method_;
  RequestBody body_;
};

std::unique_ptr<HttpExchange> QvxServer::begin(const HttpRequestHead& head, HttpAnswer& refusal) {
  // The key is checked as soon as the headers are in, before any of the body is taken.
  if (!clientKeyAccepted(head.header(kClientKeyHeader))) {
    refusal = jsonAnswer(401, errorBody("Client key refused"));
    return nullptr;
  }
  if (head.method == "GET" && head.path == "/datasnap/rest/") {
    // The answer states the largest request taken, so that a client refuses a file that would
    // pass it before sending any of it.
    refusal = jsonAnswer(200, R"({"result":["quenlow-server"],"MaxRequestMB":)" +
                                  std::to_string(std::max<std::int64_t>(config_.maxRequestBytes >> 20, 1)) + "}");
    return nullptr;
  }
  // Compiled once and shared by the threads. regex_match needs the whole path to fit, so a further
  // slash or any other character after the name ends in 404.
  static const std::regex methodPath(std::string(kMethodPathPrefix) + "([A-Za-z0-9_]+)");
  std::smatch match;
  if (head.method == "POST" && std::regex_match(head.path, match, methodPath))
    return std::make_unique<Exchange>(*this, match[1].str());
  refusal = jsonAnswer(404, errorBody("Not found"));
  return nullptr;
}

HttpAnswer QvxServer::tooLarge() { return jsonAnswer(413, errorBody("Request too large")); }

HttpAnswer QvxServer::busy() { return jsonAnswer(503, errorBody("Server busy: too many requests at once")); }

int QvxServer::start() {
  if (http_) return port_;
  HttpSettings s;
  s.listenAddress = config_.listenAddress;
  s.port = config_.port;
  // The PEM files are read at each start, so a renewed certificate takes effect after stop() and
  // start().
  if (usesTls()) {
    s.tlsCertificatePem = readWhole(config_.tlsCertificateFile);
    s.tlsKeyPem = readWhole(config_.tlsKeyFile);
  }
  s.headerTimeoutSeconds = config_.headerTimeoutSeconds;
  s.bodyTimeoutSeconds = config_.bodyTimeoutSeconds;
  s.bodyMinBytesPerSecond = config_.bodyMinBytesPerSecond;
  s.maxConnections = config_.maxConnections;
  s.maxConnectionsPerAddress = config_.maxConnectionsPerAddress;
  s.maxRequestBytes = config_.maxRequestBytes;
  s.maxBodiesInFlightBytes = config_.maxBodiesInFlightBytes;
  // Held locally until start() has succeeded. If it throws, http_ stays empty, stop() has nothing
  // to do and start() can be tried again.
  auto http = std::make_unique<HttpServer>(s, static_cast<HttpHandler&>(*this));
  port_ = http->start();
  http_ = std::move(http);
  return port_;
}

// Does nothing when not running. It must finish before storage_ and log_ are destroyed, because
// requests use them until the HTTP threads have ended; the destructor therefore calls it first.
void QvxServer::stop() {
  if (!http_) return;
  http_->stop();
  http_.reset();
}

}  // namespace qvxserver
