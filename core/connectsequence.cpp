#include "core/connectsequence.h"

#include <exception>

#include "core/datamodule_datasnap.h"
#include "core/datamodule_paf.h"
#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"

namespace {
std::string connectionError;
bool postcodeDatabaseEnabled = false;

// Everything that may be open, closed in the order disconnectFromDatabases uses.
void closeEverything() {
  postcodeDatabaseEnabled = false;
  if (DataModule_SQLServer) DataModule_SQLServer->closeDatabase();
  if (DataModule_PAF) DataModule_PAF->closeDatabase();
  if (DataModule_DataSnap) DataModule_DataSnap->disconnectFromServer();
}
}  // namespace

bool connectToDatabases(const std::string& host, int port) {
  postcodeDatabaseEnabled = false;
  if (!DataModule_DataSnap->connectToServer(host, port)) {
    connectionError = DataModule_DataSnap->getLastError();
    DataModule_SQLServer->closeDatabase();
    return false;
  }
  // A server call that fails (the connection lost, the server refusing) ends the sequence
  // like any other failure, with the transport's text.
  try {
    TServerModule_QVXClient* proxy = DataModule_DataSnap->getServerProxy();
    const std::string server = proxy->getSQLServerName();
    const std::string instance = proxy->getSQLServerInstanceName();
    const std::string database = proxy->getSQLServerDatabaseName();
    if (!DataModule_SQLServer->openDatabase(server, instance, database)) {
      connectionError = DataModule_SQLServer->getLastError();
      DataModule_DataSnap->disconnectFromServer();
      return false;
    }
    // The organisation options are read as soon as the database is open; one without them is
    // refused.
    if (!loadServerOptions()) {
      connectionError = getServerOptionsError();
      DataModule_SQLServer->closeDatabase();
      DataModule_DataSnap->disconnectFromServer();
      return false;
    }
    const bool pafEnabled = proxy->getPAFEnabled();
    if (pafEnabled) {
      const std::string pafServer = proxy->getPAFSQLServerName();
      const std::string pafInstance = proxy->getPAFSQLServerInstanceName();
      const std::string pafDatabase = proxy->getPAFSQLServerDatabaseName();
      if (!DataModule_PAF->openDatabase(pafServer, pafInstance, pafDatabase)) {
        connectionError = DataModule_PAF->getLastError();
        DataModule_SQLServer->closeDatabase();
        DataModule_DataSnap->disconnectFromServer();
        return false;
      }
    }
    postcodeDatabaseEnabled = pafEnabled;
  } catch (const std::exception& e) {
    connectionError = e.what();
    closeEverything();
    return false;
  }
  return true;
}

void disconnectFromDatabases() { closeEverything(); }

std::string getConnectionError() { return connectionError; }

bool connectedPostcodeDatabaseEnabled() { return postcodeDatabaseEnabled; }
