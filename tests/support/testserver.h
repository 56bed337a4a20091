#pragma once
// An in-process quenlow-server on a free loopback port, with its storage folder, scripts
// folder and activity log in a temporary folder of its own.
//
//   testsupport::TestServer server;                  // folders made, not yet listening
//   server.setMainDatabase("localhost", "SQLITE", db.path());
//   server.start();                                  // throws std::runtime_error on failure
//   DataModule_DataSnap->connectToServer(server.host(), server.port());
//
// The configuration may be changed until start(); stop() (or the destructor) ends it.
#include <QTemporaryDir>

#include <memory>
#include <string>

#include "server/qvxserver.h"
#include "server/serverconfig.h"

namespace testsupport {

class TestServer {
 public:
  TestServer();
  ~TestServer();
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  qvxserver::ServerConfig& config() { return config_; }
  void setMainDatabase(const std::string& server, const std::string& instance, const std::string& database);
  void setPostcodeDatabase(bool enabled, const std::string& server, const std::string& instance,
                           const std::string& database);
  // Requires the key of every request (the configuration keeps only its SHA-256 digest).
  void setClientKey(const std::string& key);
  // Writes a file into the scripts folder.
  void addScript(const std::string& name, const std::string& contents);

  void start();
  void stop();
  bool running() const { return server_ != nullptr; }

  std::string host() const { return "127.0.0.1"; }
  int port() const { return port_; }
  std::string rootPath() const;     // the temporary folder holding the three below
  std::string storagePath() const;  // config().storageFolder
  std::string scriptsPath() const;  // config().scriptsFolder
  // The running server (start() first), e.g. to seed the activity log with dated entries.
  qvxserver::QvxServer& server() { return *server_; }

 private:
  QTemporaryDir dir_;
  qvxserver::ServerConfig config_;
  std::unique_ptr<qvxserver::QvxServer> server_;
  int port_ = 0;
};

}  // namespace testsupport
