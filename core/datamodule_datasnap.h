#pragma once
// The application-server data module: owns the connection to the server and the proxy made on
// it. One instance, DataModule_DataSnap, made at start-up; closed until a connect.
#include <QObject>

#include <memory>
#include <string>

#include "core/dstransport.h"
#include "core/servermodule_qvxclient.h"

class TDataModule_DataSnap : public QObject {
  Q_OBJECT
 public:
  explicit TDataModule_DataSnap(QObject* owner = nullptr);
  ~TDataModule_DataSnap() override;

  // Closes any connection, then connects to host:port and makes a new proxy. On failure the
  // last error says which of the two ways it failed; the error itself is not reported.
  bool connectToServer(const std::string& host, int port);
  // Frees the proxy, then closes the connection.
  void disconnectFromServer();
  bool isConnected() const;
  std::string getHostName() const;
  // The proxy of the last successful connect; nullptr before and after a disconnect.
  TServerModule_QVXClient* getServerProxy() const { return proxy_.get(); }
  std::string getLastError() const { return lastError_; }

  std::unique_ptr<dbx::TSQLConnection> SQLConnection_DataSnap;

 private:
  std::string lastError_;
  std::unique_ptr<TServerModule_QVXClient> proxy_;
};

extern TDataModule_DataSnap* DataModule_DataSnap;
