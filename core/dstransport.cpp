#include "core/dstransport.h"

#include <httplib.h>

#include <QBuffer>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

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
    executed_ = false;
  }
  while (params_.size() <= number) params_.append(QJsonValue(QJsonValue::Null));
  params_[number] = value;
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
  if (!stream->isSequential()) stream->seek(0);
  const QByteArray bytes = stream->readAll();
  setParameter(number, QString::fromLatin1(bytes.toBase64()));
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
  retiredStreams_.clear();
  executed_ = true;
  results_ = connection_->post(path_, params_);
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
    auto tls = std::make_unique<httplib::SSLClient>(host_, port_);
    tls->enable_server_certificate_verification(true);
    if (!settings_.caCertificateFile.empty()) tls->set_ca_cert_path(settings_.caCertificateFile.c_str());
    client_ = std::move(tls);
  } else {
    client_ = std::make_unique<httplib::ClientImpl>(host_, port_);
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
  return res->status == 200;
}

std::unique_ptr<TDBXCommand> TDBXConnection::createCommand() {
  ++commandsCreated_;
  return std::make_unique<TDBXCommand>(this);
}

QJsonArray TDBXConnection::post(const std::string& path, const QJsonArray& params) {
  QJsonObject body;
  body.insert(QLatin1String("params"), params);
  const std::string text = QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString();
  auto res = client_->Post(path, text, "application/json");
  if (!res) throw TransportError("Lost the connection to " + where() + ": " + httplib::to_string(res.error()));
  QJsonParseError err{};
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(res->body), &err);
  const QJsonObject answer = doc.object();
  if (res->status != 200) {
    const QString message = answer.value(QLatin1String("error")).toString();
    throw TransportError(message.isEmpty() ? "The server answered " + std::to_string(res->status)
                                           : message.toStdString());
  }
  if (err.error != QJsonParseError::NoError || !answer.value(QLatin1String("result")).isArray())
    throw TransportError("The server's answer is not understood (" + where() + ")");
  return answer.value(QLatin1String("result")).toArray();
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
