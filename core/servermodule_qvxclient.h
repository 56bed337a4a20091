#pragma once
// The client proxy of the application server's method class TServerModule_QVX: one operation
// per server method the client uses. Each operation's command is made and prepared on its
// first call and kept for the proxy's life; a new proxy (after every connect) starts without
// commands. Errors of the transport or the server are raised as dbx::TransportError; nothing
// is caught here. Call only on the proxy of an open connection, from the user-interface thread.
//
// Streams: a stream handed to a call belongs to the transport from then on; a stream a call
// gives back stays the transport's (valid until the same operation is called again or the
// proxy is freed). Callers free neither.
#include <QDateTime>
#include <QIODevice>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "values/datetime.h"
#include "core/dstransport.h"

class TServerModule_QVXClient {
 public:
  // Throws std::logic_error "Connection cannot be nil.  Make sure the connection has been
  // opened." when connection is null.
  explicit TServerModule_QVXClient(dbx::TDBXConnection* connection);
  ~TServerModule_QVXClient();
  TServerModule_QVXClient(const TServerModule_QVXClient&) = delete;
  TServerModule_QVXClient& operator=(const TServerModule_QVXClient&) = delete;

  std::string getSQLServerName();
  std::string getSQLServerInstanceName();
  std::string getSQLServerDatabaseName();
  bool getPAFEnabled();
  std::string getPAFSQLServerName();
  std::string getPAFSQLServerInstanceName();
  std::string getPAFSQLServerDatabaseName();
  void logOperatorAction(const std::string& computerName, const std::string& operatorName, int operatorId,
                         const std::string& actionText);
  // stream is replaced by a stream holding the stored file (or nullptr); the result is its
  // length, 0 or less when there is nothing to fetch.
  int downloadFileFromStorage(const std::string& fileName, QIODevice*& stream);
  // The stream is read while the call is sent, a piece at a time; it is not held in memory.
  bool uploadFileToStorage(const std::string& fileName, QIODevice* stream, const std::string& md5);
  // The length of the request that uploadFileToStorage sends for a file of that many bytes
  // (its Base64 text in JSON: about 4/3 of the file), and the largest request the server takes
  // (-1: it stated none).
  std::int64_t uploadRequestBytes(const std::string& fileName, std::int64_t fileSize) const;
  std::int64_t maxRequestBytes() const { return connection_->maxRequestBytes(); }
  void deleteFileFromStorage(const std::string& fileName);
  std::string getFileMD5(const std::string& fileName);
  int getFileAge(const std::string& fileName);
  std::string GetOperatorLogEventsJSON(const DateTime& startDate, const DateTime& endDate, int eventType,
                                       std::string& operatorName, std::string& itemNumber,
                                       std::string& invoiceNumber, int maxEntries);
  std::string GetScriptFilenamesCommaSeparated();
  std::string GetScriptFileContents(const std::string& fileName);

  dbx::TDBXConnection* connection() const { return connection_; }
  bool instanceOwner() const { return instanceOwner_; }

 private:
  enum Method {
    mGetSQLServerName,
    mGetSQLServerInstanceName,
    mGetSQLServerDatabaseName,
    mGetPAFEnabled,
    mGetPAFSQLServerName,
    mGetPAFSQLServerInstanceName,
    mGetPAFSQLServerDatabaseName,
    mLogOperatorAction,
    mDownloadFileFromStorage,
    mUploadFileToStorage,
    mDeleteFileFromStorage,
    mGetFileMD5,
    mGetFileAge,
    mGetOperatorLogEventsJSON,
    mGetScriptFilenamesCommaSeparated,
    mGetScriptFileContents,
    methodCount
  };
  dbx::TDBXCommand& command(Method m);
  std::string callText(Method m);

  dbx::TDBXConnection* connection_;
  bool instanceOwner_ = true;
  std::array<std::unique_ptr<dbx::TDBXCommand>, methodCount> commands_;
};
