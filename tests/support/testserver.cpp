/*
 * Builds a server configuration around a temporary folder and owns the in-process server made from
 * it. The constructor fills config_ with local defaults, the setters overwrite parts of it, and
 * start() makes the server from the result and notes the port it reports. Settings therefore
 * belong before start(), while stop() drops the server object but keeps the folder and the
 * configuration.
 */
#include "support/testserver.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <stdexcept>

namespace testsupport {

TestServer::TestServer() {
  if (!dir_.isValid()) throw std::runtime_error("TestServer: cannot make a temporary folder");
  const QString root = dir_.path();
  QDir().mkpath(root + "/storage");
  QDir().mkpath(root + "/scripts");
  config_.listenAddress = "127.0.0.1";
  // Port 0 asks the system for a free port, so the real number is known once start() has stored it
  // in port_.
  config_.port = 0;
  config_.storageFolder = (root + "/storage").toStdString();
  config_.scriptsFolder = (root + "/scripts").toStdString();
  config_.activityLogFile = (root + "/activity.sqlite").toStdString();
  config_.mainDatabase = {"localhost", "SQLITE", (root + "/main.sqlite").toStdString()};
}

// The body runs before the members are destroyed, so the server stops while its temporary folder
// still exists.
TestServer::~TestServer() { stop(); }

void TestServer::setMainDatabase(const std::string& server, const std::string& instance, const std::string& database) {
  config_.mainDatabase = {server, instance, database};
}

void TestServer::setPostcodeDatabase(bool enabled, const std::string& server, const std::string& instance,
                                     const std::string& database) {
  config_.postcodeEnabled = enabled;
  config_.postcodeDatabase = {server, instance, database};
}

void TestServer::setClientKey(const std::string& key) {
  config_.clientKeyDigest =
      QCryptographicHash::hash(QByteArray::fromStdString(key), QCryptographicHash::Sha256).toHex().toStdString();
}

void TestServer::addScript(const std::string& name, const std::string& contents) {
  QFile f(QString::fromStdString(config_.scriptsFolder + "/" + name));
  // A short or empty text is fine here, since a write of 0 bytes passes; -1 is the failure that
  // throws.
  if (!f.open(QIODevice::WriteOnly) || f.write(contents.data(), static_cast<qint64>(contents.size())) < 0)
    throw std::runtime_error("TestServer: cannot write script " + name);
}

void TestServer::start() {
  if (server_) return;
  server_ = std::make_unique<qvxserver::QvxServer>(config_);
  port_ = server_->start();
}

void TestServer::stop() {
  if (!server_) return;
  server_->stop();
  server_.reset();
}

std::string TestServer::rootPath() const { return dir_.path().toStdString(); }
std::string TestServer::storagePath() const { return config_.storageFolder; }
std::string TestServer::scriptsPath() const { return config_.scriptsFolder; }

}  // namespace testsupport
