/*
 * Connects to the application server and keeps one proxy built on that connection. connectToServer
 * first drops whatever was there, sets the connection's parameters, opens it and only then builds
 * the proxy. Failures come back as false with a text in lastError_, not as exceptions.
 */
#include "core/datamodule_datasnap.h"

TDataModule_DataSnap* DataModule_DataSnap = nullptr;

TDataModule_DataSnap::TDataModule_DataSnap(QObject* owner)
    : QObject(owner), SQLConnection_DataSnap(std::make_unique<dbx::TSQLConnection>()) {
  setObjectName(QStringLiteral("DataModule_DataSnap"));
  SQLConnection_DataSnap->setDriverName("DataSnap");
}

TDataModule_DataSnap::~TDataModule_DataSnap() {
  disconnectFromServer();
  if (DataModule_DataSnap == this) DataModule_DataSnap = nullptr;
}

bool TDataModule_DataSnap::connectToServer(const std::string& host, int port) {
  disconnectFromServer();
  try {
    SQLConnection_DataSnap->setDriverName("DataSnap");
    SQLConnection_DataSnap->setParam("HostName", host);
    SQLConnection_DataSnap->setParam("Port", std::to_string(port));
    // Parameters are passed as text, like the port above.
    SQLConnection_DataSnap->setParam("BufferKBSize", "64");
    SQLConnection_DataSnap->open();
    proxy_.reset();
    proxy_ = std::make_unique<TServerModule_QVXClient>(SQLConnection_DataSnap->dbxConnection());
  } catch (const std::exception&) {
    lastError_ = "connectToServer: Unable to connect to Quenlow server " + host + ":" + std::to_string(port);
    return false;
  }
  // open() may return without throwing and still leave no connection, so the state is asked for
  // again; this case has its own text.
  if (isConnected()) return true;
  lastError_ = "connectToServer: Failed to connect to Quenlow server " + host + ":" + std::to_string(port);
  return false;
}

void TDataModule_DataSnap::disconnectFromServer() {
  // The proxy was built on this connection, so it goes before the connection closes.
  proxy_.reset();
  // Also a connection the server refused still holds its client: close releases it.
  SQLConnection_DataSnap->close();
}

bool TDataModule_DataSnap::isConnected() const {
  return SQLConnection_DataSnap && SQLConnection_DataSnap->connected();
}

std::string TDataModule_DataSnap::getHostName() const { return SQLConnection_DataSnap->param("HostName"); }
