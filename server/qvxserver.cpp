#include "server/qvxserver.h"

#include <httplib.h>
#include <openssl/crypto.h>
#include <openssl/sha.h>

#include <QByteArray>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

namespace qvxserver {
namespace {

// The parameters of one call, read by number with their types checked.
class Params {
 public:
  Params(const std::string& method, const QJsonArray& a, int expected) : method_(method), a_(a) {
    if (a.size() != expected)
      throw MethodError(400, method + ": expected " + std::to_string(expected) + " parameters, got " +
                                 std::to_string(a.size()));
  }
  std::string text(int i) const {
    const QJsonValue v = a_.at(i);
    if (!v.isString()) bad(i, "text");
    return v.toString().toStdString();
  }
  int integer(int i) const {
    const QJsonValue v = a_.at(i);
    const double d = v.toDouble();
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
  QByteArray stream(int i) const {
    const QJsonValue v = a_.at(i);
    if (v.isNull()) return {};
    if (!v.isString()) bad(i, "a Base64 stream");
    const auto r = QByteArray::fromBase64Encoding(v.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!r) bad(i, "a Base64 stream");
    return *r;
  }

 private:
  [[noreturn]] void bad(int i, const char* what) const {
    throw MethodError(400, method_ + ": parameter " + std::to_string(i) + " must be " + what);
  }
  std::string method_;
  const QJsonArray& a_;
};

QJsonValue q(const std::string& s) { return QJsonValue(QString::fromStdString(s)); }

std::string errorBody(const std::string& text) {
  QJsonObject o;
  o.insert(QLatin1String("error"), q(text));
  return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
}

std::array<unsigned char, SHA256_DIGEST_LENGTH> sha256(const std::string& s) {
  std::array<unsigned char, SHA256_DIGEST_LENGTH> d{};
  SHA256(reinterpret_cast<const unsigned char*>(s.data()), s.size(), d.data());
  return d;
}

}  // namespace

QvxServer::QvxServer(ServerConfig config)
    : config_(std::move(config)),
      storage_(config_.storageFolder, config_.scriptsFolder),
      log_(config_.activityLogFile) {}

QvxServer::~QvxServer() { stop(); }

bool QvxServer::usesTls() const { return !config_.tlsCertificateFile.empty(); }

bool QvxServer::clientKeyAccepted(const std::string& presented) const {
  if (config_.clientKeyDigest.empty()) return true;
  // Digests of equal length, compared in constant time: neither the key's length nor its
  // content shows in the time a refusal takes.
  const auto a = sha256(presented);
  const QByteArray b = QByteArray::fromHex(QByteArray::fromStdString(config_.clientKeyDigest));
  return b.size() == static_cast<qsizetype>(a.size()) && CRYPTO_memcmp(a.data(), b.constData(), a.size()) == 0;
}

QJsonArray QvxServer::call(const std::string& method, const QJsonArray& a) {
  using Handler = std::function<QJsonArray(const QJsonArray&)>;
  const DatabaseLocation& m = config_.mainDatabase;
  const DatabaseLocation& p = config_.postcodeDatabase;
  auto constant = [&](QJsonValue v) {
    return [&method, v](const QJsonArray& args) {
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
         Params x(method, args, 4);
         log_.add(QDateTime::currentDateTime(), x.text(0), x.text(1), x.integer(2), x.text(3));
         return QJsonArray{};
       }},
      {"downloadFileFromStorage",
       [&](const QJsonArray& args) {
         Params x(method, args, 2);
         const std::string name = x.text(0);
         (void)x.stream(1);  // the caller's stream is replaced, never read
         const auto bytes = storage_.read(name);
         if (!bytes) return QJsonArray{QJsonValue(QJsonValue::Null), 0};
         if (bytes->size() > 0x7fffffff) throw MethodError(413, "File too large to send: " + name);
         return QJsonArray{QString::fromLatin1(bytes->toBase64()), static_cast<int>(bytes->size())};
       }},
      {"uploadFileToStorage",
       [&](const QJsonArray& args) {
         Params x(method, args, 3);
         return QJsonArray{storage_.write(x.text(0), x.stream(1), x.text(2))};
       }},
      {"deleteFileFromStorage",
       [&](const QJsonArray& args) {
         Params x(method, args, 1);
         storage_.remove(x.text(0));
         return QJsonArray{};
       }},
      {"getFileMD5",
       [&](const QJsonArray& args) {
         Params x(method, args, 1);
         return QJsonArray{q(storage_.md5(x.text(0)))};
       }},
      {"getFileAge",
       [&](const QJsonArray& args) {
         Params x(method, args, 1);
         return QJsonArray{storage_.dosDateTime(x.text(0))};
       }},
      {"GetOperatorLogEventsJSON",
       [&](const QJsonArray& args) {
         Params x(method, args, 7);
         ActivityLog::Query query;
         query.startDate = x.dateTime(0).date();
         query.endDate = x.dateTime(1).date();
         query.eventType = x.integer(2);
         query.operatorName = x.text(3);
         query.itemNumber = x.text(4);
         query.invoiceNumber = x.text(5);
         query.maxEntries = x.integer(6);
         return QJsonArray{q(query.operatorName), q(query.itemNumber), q(query.invoiceNumber),
                           q(log_.queryJson(query))};
       }},
      {"GetScriptFilenamesCommaSeparated",
       [&](const QJsonArray& args) {
         Params(method, args, 0);
         std::string joined;
         for (const std::string& n : storage_.scriptNames()) joined += (joined.empty() ? "" : ",") + n;
         return QJsonArray{q(joined)};
       }},
      {"GetScriptFileContents",
       [&](const QJsonArray& args) {
         Params x(method, args, 1);
         const std::string name = x.text(0);
         if (!storage_.resolve(name).inScripts) throw MethodError(400, "Not a script file name: " + name);
         const auto bytes = storage_.read(name);
         if (!bytes) throw MethodError(404, "No such script: " + name);
         return QJsonArray{QString::fromUtf8(*bytes)};
       }},
  };
  const auto it = methods.find(method);
  if (it == methods.end()) throw MethodError(404, "Unknown method: " + method);
  try {
    return it->second(a);
  } catch (const StorageError& e) {
    throw MethodError(400, e.what());
  } catch (const ActivityLogError& e) {
    throw MethodError(500, e.what());
  }
}

void QvxServer::setUpRoutes() {
  auto& svr = *http_;
  svr.set_payload_max_length(config_.maxRequestBytes);
  svr.set_tcp_nodelay(true);
  // Idle client connections are let go soon, so that a stop never waits long for them.
  svr.set_keep_alive_timeout(2);
  svr.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    if (clientKeyAccepted(req.get_header_value(kClientKeyHeader))) return httplib::Server::HandlerResponse::Unhandled;
    res.status = 401;
    res.set_content(errorBody("Client key refused"), "application/json");
    return httplib::Server::HandlerResponse::Handled;
  });
  svr.Get("/datasnap/rest/", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"result":["quenlow-server"]})", "application/json");
  });
  svr.Post(std::string(kMethodPathPrefix) + "([A-Za-z0-9_]+)", [this](const httplib::Request& req,
                                                                     httplib::Response& res) {
    const std::string method = req.matches[1];
    try {
      QJsonParseError err{};
      const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(req.body), &err);
      if (err.error != QJsonParseError::NoError || !doc.isObject() || !doc.object().value(QLatin1String("params")).isArray())
        throw MethodError(400, method + ": the body must be {\"params\":[...]}");
      QJsonObject out;
      out.insert(QLatin1String("result"), call(method, doc.object().value(QLatin1String("params")).toArray()));
      res.set_content(QJsonDocument(out).toJson(QJsonDocument::Compact).toStdString(), "application/json");
    } catch (const MethodError& e) {
      res.status = e.status();
      res.set_content(errorBody(e.what()), "application/json");
      std::fprintf(stderr, "quenlow-server: %s: %s\n", method.c_str(), e.what());
    } catch (const std::exception& e) {
      res.status = 500;
      res.set_content(errorBody(e.what()), "application/json");
      std::fprintf(stderr, "quenlow-server: %s: %s\n", method.c_str(), e.what());
    }
  });
  svr.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (res.body.empty()) res.set_content(errorBody("Not found"), "application/json");
  });
}

int QvxServer::start() {
  if (http_) return port_;
  if (usesTls()) {
    auto tls = std::make_unique<httplib::SSLServer>(config_.tlsCertificateFile.c_str(), config_.tlsKeyFile.c_str());
    if (!tls->is_valid()) throw std::runtime_error("Cannot use the TLS certificate " + config_.tlsCertificateFile);
    http_ = std::move(tls);
  } else {
    http_ = std::make_unique<httplib::Server>();
  }
  setUpRoutes();
  if (config_.port == 0) {
    port_ = http_->bind_to_any_port(config_.listenAddress);
  } else {
    port_ = http_->bind_to_port(config_.listenAddress, config_.port) ? config_.port : -1;
  }
  if (port_ <= 0) {
    http_.reset();
    throw std::runtime_error("Cannot listen on " + config_.listenAddress + ":" + std::to_string(config_.port));
  }
  thread_ = std::thread([this] { http_->listen_after_bind(); });
  // stop() only takes effect once the loop runs, so wait for it here.
  while (!http_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return port_;
}

void QvxServer::stop() {
  if (!http_) return;
  http_->stop();
  if (thread_.joinable()) thread_.join();
  http_.reset();
}

}  // namespace qvxserver
