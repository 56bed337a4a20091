#include "core/dstransport.h"

#include <httplib.h>

#include <QBuffer>
#include <QJsonDocument>
#include <QJsonObject>

#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/serverkey.h"
#include "platform/settingsstore.h"

namespace dbx {

ConnectionSettings readConnectionSettings() {
  ConnectionSettings s;
  try {
    RegistryKey key;
    if (key.openKey(kServerSettingsKey, false)) {
      if (key.valueExists("useTLS")) s.useTls = key.readBool("useTLS");
      if (key.valueExists("caCertificateFile")) s.caCertificateFile = key.readString("caCertificateFile");
      // A key once written into the per-computer settings is moved to the owner-only key file
      // and taken out of the settings, so that it stays nowhere in the clear.
      if (key.valueExists("clientKey")) {
        const std::string legacy = key.readString("clientKey");
        if (legacy.empty() || !loadServerClientKey().empty() || saveServerClientKey(legacy)) {
          key.deleteValue("clientKey");
          key.flush();
        }
      }
    }
  } catch (const RegistryError&) {
    // An unreadable value keeps its default.
  }
  s.clientKey = loadServerClientKey();
  return s;
}

// ---- request bodies ----

namespace {

// One parameter's JSON text, as QJsonDocument writes it inside an array.
std::string jsonText(const QJsonValue& value) {
  const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
  return array.mid(1, array.size() - 2).toStdString();
}

std::int64_t base64Letters(std::int64_t bytes) { return (bytes + 2) / 3 * 4; }

// The body {"params":[...]} in pieces: texts between the streams, and the streams whose Base64
// text stands in their parameters' places.
struct BodyPieces {
  struct Piece {
    std::string text;            // JSON text, or the quotes around a stream
    QIODevice* stream = nullptr;
    std::int64_t size = 0;       // the stream's bytes
  };
  std::vector<Piece> pieces;
  std::int64_t length = 0;
};

BodyPieces bodyPieces(const QJsonArray& params, const std::vector<std::pair<int, std::int64_t>>& streamSizes,
                      const std::vector<std::pair<int, QIODevice*>>& streams = {}) {
  BodyPieces b;
  std::string text = "{\"params\":[";
  for (int i = 0; i < params.size(); ++i) {
    if (i > 0) text += ',';
    const auto sized = std::find_if(streamSizes.begin(), streamSizes.end(), [i](const auto& s) { return s.first == i; });
    if (sized == streamSizes.end()) {
      text += jsonText(params.at(i));
      continue;
    }
    text += '"';
    b.length += static_cast<std::int64_t>(text.size()) + base64Letters(sized->second);
    const auto device = std::find_if(streams.begin(), streams.end(), [i](const auto& s) { return s.first == i; });
    b.pieces.push_back({std::move(text), device == streams.end() ? nullptr : device->second, sized->second});
    text = "\"";
  }
  text += "]}";
  b.length += static_cast<std::int64_t>(text.size());
  b.pieces.push_back({std::move(text), nullptr, 0});
  return b;
}

// An answer the server sent before the request was sent in full (a refusal at its headers,
// such as 413), read off the connection: waits up to waitMs for it; empty when none came.
std::string readEarlyAnswer(int fd, SSL* ssl, int waitMs) {
  std::string answer;
  if (fd < 0) return answer;
  char buffer[16 * 1024];
  while (answer.size() < 256 * 1024) {
    if (!ssl || SSL_pending(ssl) <= 0) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, waitMs) <= 0 || !(p.revents & (POLLIN | POLLHUP | POLLERR))) break;
    }
    const int n = ssl ? SSL_read(ssl, buffer, sizeof buffer) : static_cast<int>(::recv(fd, buffer, sizeof buffer, 0));
    if (n <= 0) break;
    answer.append(buffer, static_cast<size_t>(n));
    // Whole once the headers and as many bytes as their Content-Length are in.
    const size_t headersEnd = answer.find("\r\n\r\n");
    if (headersEnd == std::string::npos) continue;
    std::string headers = answer.substr(0, headersEnd);
    std::transform(headers.begin(), headers.end(), headers.begin(), [](unsigned char c) { return std::tolower(c); });
    const size_t length = headers.find("\r\ncontent-length:");
    if (length == std::string::npos) break;
    const size_t expected = std::strtoull(headers.c_str() + length + 17, nullptr, 10);
    if (answer.size() >= headersEnd + 4 + expected) break;
  }
  return answer;
}

// Whether the server has sent something (or closed) while the request is still going out.
bool answeredEarly(int fd, SSL* ssl) {
  if (fd < 0) return false;
  if (ssl && SSL_pending(ssl) > 0) return true;
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLIN | POLLHUP | POLLERR));
}

// Clients whose open socket can be looked at.
template <class Base>
class WatchedClient : public Base {
 public:
  using Base::Base;
  std::pair<int, void*> openSocket() const {
    return {this->socket_.is_open() ? static_cast<int>(this->socket_.sock) : -1, this->socket_.ssl};
  }
};

}  // namespace

std::int64_t requestBodyBytes(const QJsonArray& params, const std::vector<std::pair<int, std::int64_t>>& streamSizes) {
  return bodyPieces(params, streamSizes).length;
}

// ---- TDBXCommand ----

TDBXCommand::~TDBXCommand() = default;

void TDBXCommand::prepare() {
  if (commandType_ != "DataSnap.ServerMethod") throw TransportError("Unsupported command type: " + commandType_);
  const auto dot = text_.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == text_.size())
    throw TransportError("Not a server method: " + text_);
  path_ = "/datasnap/rest/" + text_.substr(0, dot) + "/" + text_.substr(dot + 1);
}

void TDBXCommand::setParameter(int number, const QJsonValue& value) {
  if (executed_) {
    // A new call begins: the streams handed to the last one are not needed any more.
    for (auto& s : ownedStreams_) retiredStreams_.push_back(std::move(s));
    for (auto& s : resultStreams_) retiredStreams_.push_back(std::move(s));
    ownedStreams_.clear();
    resultStreams_.clear();
    params_ = QJsonArray();
    streamParams_.clear();
    executed_ = false;
  }
  while (params_.size() <= number) params_.append(QJsonValue(QJsonValue::Null));
  params_[number] = value;
  std::erase_if(streamParams_, [number](const auto& s) { return s.first == number; });
}

void TDBXCommand::setParameterText(int number, const std::string& value) {
  setParameter(number, QString::fromStdString(value));
}
void TDBXCommand::setParameterInt(int number, int value) { setParameter(number, value); }
void TDBXCommand::setParameterBool(int number, bool value) { setParameter(number, value); }
void TDBXCommand::setParameterDateTime(int number, const QDateTime& value) {
  setParameter(number, value.toString(Qt::ISODate));
}

void TDBXCommand::setParameterStream(int number, QIODevice* stream, bool instanceOwner) {
  if (!stream) {
    setParameter(number, QJsonValue(QJsonValue::Null));
    return;
  }
  if (stream->isSequential()) {
    // A stream that cannot be sized or read again is taken as it stands.
    setParameter(number, QString::fromLatin1(stream->readAll().toBase64()));
  } else {
    setParameter(number, QString());
    streamParams_.emplace_back(number, stream);
  }
  // A stream this command owns already (the answer of its last call, handed back) is not
  // taken twice; it is freed with the other streams of the last call.
  bool ownedAlready = false;
  for (const auto& s : retiredStreams_) ownedAlready = ownedAlready || s.get() == stream;
  for (const auto& s : ownedStreams_) ownedAlready = ownedAlready || s.get() == stream;
  for (const auto& s : resultStreams_) ownedAlready = ownedAlready || s.get() == stream;
  if (instanceOwner && !ownedAlready) ownedStreams_.emplace_back(stream);
}

void TDBXCommand::executeUpdate() {
  if (!isPrepared()) prepare();
  resultStreams_.clear();
  executed_ = true;
  results_ = QJsonArray();
  // The streams of the last call are freed once this one is sent: one of them may be a stream
  // parameter of this call.
  try {
    results_ = connection_->post(path_, params_, streamParams_);
  } catch (...) {
    retiredStreams_.clear();
    throw;
  }
  retiredStreams_.clear();
}

QJsonValue TDBXCommand::resultAt(int index) const {
  if (index < 0 || index >= results_.size())
    throw TransportError(text_ + ": the server's answer has no value " + std::to_string(index));
  return results_.at(index);
}

std::string TDBXCommand::resultText(int index) const {
  const QJsonValue v = resultAt(index);
  if (!v.isString()) throw TransportError(text_ + ": value " + std::to_string(index) + " is not text");
  return v.toString().toStdString();
}

int TDBXCommand::resultInt(int index) const {
  const QJsonValue v = resultAt(index);
  const double d = v.toDouble();
  if (!v.isDouble() || std::floor(d) != d || d < -2147483648.0 || d > 2147483647.0)
    throw TransportError(text_ + ": value " + std::to_string(index) + " is not a 32-bit integer");
  return static_cast<int>(d);
}

bool TDBXCommand::resultBool(int index) const {
  const QJsonValue v = resultAt(index);
  if (!v.isBool()) throw TransportError(text_ + ": value " + std::to_string(index) + " is not a bool");
  return v.toBool();
}

QIODevice* TDBXCommand::resultStream(int index) {
  const QJsonValue v = resultAt(index);
  if (v.isNull()) return nullptr;
  const auto bytes =
      QByteArray::fromBase64Encoding(v.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  if (!v.isString() || !bytes) throw TransportError(text_ + ": value " + std::to_string(index) + " is not a stream");
  auto buffer = std::make_unique<QBuffer>();
  buffer->setData(*bytes);
  buffer->open(QIODevice::ReadOnly);
  resultStreams_.push_back(std::move(buffer));
  return resultStreams_.back().get();
}

// ---- TDBXConnection ----

TDBXConnection::TDBXConnection(const std::string& host, int port, const ConnectionSettings& settings)
    : host_(host), port_(port), settings_(settings) {
  if (settings_.useTls) {
    auto tls = std::make_unique<WatchedClient<httplib::SSLClient>>(host_, port_);
    tls->enable_server_certificate_verification(true);
    if (!settings_.caCertificateFile.empty()) tls->set_ca_cert_path(settings_.caCertificateFile.c_str());
    socketOf_ = [c = tls.get()] { return c->openSocket(); };
    client_ = std::move(tls);
  } else {
    auto plain = std::make_unique<WatchedClient<httplib::ClientImpl>>(host_, port_);
    socketOf_ = [c = plain.get()] { return c->openSocket(); };
    client_ = std::move(plain);
  }
  client_->set_connection_timeout(10, 0);
  client_->set_read_timeout(240, 0);
  client_->set_write_timeout(240, 0);
  client_->set_keep_alive(true);
  client_->set_tcp_nodelay(true);
  if (!settings_.clientKey.empty()) client_->set_default_headers({{kClientKeyHeader, settings_.clientKey}});
}

TDBXConnection::~TDBXConnection() = default;

std::string TDBXConnection::where() const { return host_ + ":" + std::to_string(port_); }

bool TDBXConnection::handshake() {
  auto res = client_->Get("/datasnap/rest/");
  if (!res) throw TransportError("Cannot reach " + where() + ": " + httplib::to_string(res.error()));
  // The server states the largest request it takes; an older one states none.
  maxRequestBytes_ = -1;
  const QJsonValue limit =
      QJsonDocument::fromJson(QByteArray::fromStdString(res->body)).object().value(QLatin1String("MaxRequestMB"));
  if (limit.isDouble() && limit.toDouble() >= 1 && limit.toDouble() <= (1 << 20))
    maxRequestBytes_ = static_cast<std::int64_t>(limit.toDouble()) << 20;
  return res->status == 200;
}

std::unique_ptr<TDBXCommand> TDBXConnection::createCommand() {
  ++commandsCreated_;
  return std::make_unique<TDBXCommand>(this);
}

QJsonArray TDBXConnection::resultOf(int status, const std::string& body) const {
  QJsonParseError err{};
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(body), &err);
  const QJsonObject answer = doc.object();
  if (status != 200) {
    const QString message = answer.value(QLatin1String("error")).toString();
    throw TransportError(message.isEmpty() ? "The server answered " + std::to_string(status) : message.toStdString());
  }
  if (err.error != QJsonParseError::NoError || !answer.value(QLatin1String("result")).isArray())
    throw TransportError("The server's answer is not understood (" + where() + ")");
  return answer.value(QLatin1String("result")).toArray();
}

QJsonArray TDBXConnection::post(const std::string& path, const QJsonArray& params,
                                const std::vector<std::pair<int, QIODevice*>>& streams) {
  if (streams.empty()) {
    QJsonObject body;
    body.insert(QLatin1String("params"), params);
    const std::string text = QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString();
    auto res = client_->Post(path, text, "application/json");
    if (!res) throw TransportError("Lost the connection to " + where() + ": " + httplib::to_string(res.error()));
    return resultOf(res->status, res->body);
  }

  std::vector<std::pair<int, std::int64_t>> sizes;
  for (const auto& [number, stream] : streams) {
    stream->seek(0);
    sizes.emplace_back(number, std::max<qint64>(stream->size(), 0));
  }
  const BodyPieces body = bodyPieces(params, sizes, streams);

  // The body is made while it is sent: each stream read a piece at a time and its Base64 text
  // written out, so that a file costs a piece of memory, not its size.
  constexpr qint64 kRawPiece = 48 * 1024;  // whole groups of three bytes: 64 KiB of letters
  size_t piece = 0;
  size_t textAt = 0;       // within the piece's text
  std::int64_t raw = -1;   // bytes of the piece's stream sent; -1 while its text goes out
  std::string failure;     // why the body could not be made
  std::string early;       // the server's answer before the body was sent in full
  QByteArray chunk(kRawPiece, Qt::Uninitialized);
  auto provider = [&](size_t, size_t, httplib::DataSink& sink) -> bool {
    const auto [fd, ssl] = socketOf_();
    if (answeredEarly(fd, static_cast<SSL*>(ssl))) {
      early = readEarlyAnswer(fd, static_cast<SSL*>(ssl), 2000);
      return false;
    }
    const BodyPieces::Piece& p = body.pieces[piece];
    bool sent = true;
    if (raw < 0) {
      const size_t n = std::min<size_t>(p.text.size() - textAt, 64 * 1024);
      sent = sink.write(p.text.data() + textAt, n);
      textAt += n;
      if (textAt == p.text.size()) {
        textAt = 0;
        if (p.stream) raw = 0; else ++piece;
      }
    } else {
      const qint64 want = std::min<qint64>(kRawPiece, p.size - raw);
      qint64 got = 0;
      while (got < want) {
        const qint64 r = p.stream->read(chunk.data() + got, want - got);
        if (r <= 0) break;
        got += r;
      }
      if (got != want) {
        failure = "The file could not be read while it was sent" +
                  (p.stream->errorString().isEmpty() ? std::string() : ": " + p.stream->errorString().toStdString());
        return false;
      }
      const QByteArray letters = QByteArray::fromRawData(chunk.constData(), static_cast<qsizetype>(got)).toBase64();
      sent = sink.write(letters.constData(), static_cast<size_t>(letters.size()));
      raw += got;
      if (raw == p.size) {
        raw = -1;
        ++piece;
      }
    }
    if (!sent) {
      // The server may have refused the request and closed: its answer says why.
      early = readEarlyAnswer(fd, static_cast<SSL*>(ssl), 2000);
      return false;
    }
    return true;
  };
  auto res = client_->Post(path, static_cast<size_t>(body.length), provider, "application/json");
  if (!res) {
    if (!failure.empty()) throw TransportError(failure);
    const size_t statusAt = early.find(' ');
    const size_t bodyAt = early.find("\r\n\r\n");
    if (early.starts_with("HTTP/") && statusAt != std::string::npos && bodyAt != std::string::npos) {
      const int status = std::atoi(early.c_str() + statusAt + 1);
      if (status != 200) resultOf(status, early.substr(bodyAt + 4));  // throws with the server's reason
    }
    throw TransportError("Lost the connection to " + where() + ": " + httplib::to_string(res.error()));
  }
  return resultOf(res->status, res->body);
}

// ---- TSQLConnection ----

TSQLConnection::~TSQLConnection() { close(); }

std::string TSQLConnection::param(const std::string& name) const {
  const auto it = params_.find(name);
  return it == params_.end() ? std::string() : it->second;
}

void TSQLConnection::open() {
  close();
  if (driverName_ != "DataSnap") throw TransportError("Unknown driver: " + driverName_);
  bool ok = false;
  const int port = QString::fromStdString(param("Port")).toInt(&ok);
  if (!ok || port <= 0 || port > 65535) throw TransportError("Invalid port: " + param("Port"));
  const std::string host = param("HostName");
  if (host.empty()) throw TransportError("No host name");
  auto dbx = std::make_unique<TDBXConnection>(host, port, readConnectionSettings());
  connected_ = dbx->handshake();
  dbx_ = std::move(dbx);
}

void TSQLConnection::close() {
  connected_ = false;
  dbx_.reset();
}

}  // namespace dbx
