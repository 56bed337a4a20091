/*
 * Turns proxy operations into remote calls over the connection. An operation takes its kept
 * command, sets the parameters by position, executes, and then reads the results by position.
 * Parameters and results are numbered separately, each from 0, and values handed back through
 * reference arguments come before the return value. Because a command keeps its place between
 * calls, its parameters are set anew before every execution.
 */
#include "core/servermodule_qvxclient.h"

#include <QJsonArray>

#include <stdexcept>

namespace {

// Indexed by the header's Method enum, so both lists must keep the same order and length:
// mGetFileMD5 has the value 11 and picks the twelfth name here. An entry added to one list alone
// makes later operations call the wrong server method.
const char* const kMethodNames[] = {
    "getSQLServerName",
    "getSQLServerInstanceName",
    "getSQLServerDatabaseName",
    "getPAFEnabled",
    "getPAFSQLServerName",
    "getPAFSQLServerInstanceName",
    "getPAFSQLServerDatabaseName",
    "logOperatorAction",
    "downloadFileFromStorage",
    "uploadFileToStorage",
    "deleteFileFromStorage",
    "getFileMD5",
    "getFileAge",
    "GetOperatorLogEventsJSON",
    "GetScriptFilenamesCommaSeparated",
    "GetScriptFileContents",
};

}  // namespace

TServerModule_QVXClient::TServerModule_QVXClient(dbx::TDBXConnection* connection) : connection_(connection) {
  // Refused here because the other methods use the pointer without checking it.
  if (!connection_) throw std::logic_error("Connection cannot be nil.  Make sure the connection has been opened.");
}

// Frees the kept commands; the connection is a plain pointer and is not freed here.
TServerModule_QVXClient::~TServerModule_QVXClient() = default;

dbx::TDBXCommand& TServerModule_QVXClient::command(Method m) {
  auto& slot = commands_[m];
  if (!slot) {
    auto cmd = connection_->createCommand();
    cmd->setCommandType("DataSnap.ServerMethod");
    cmd->setText(std::string("TServerModule_QVX.") + kMethodNames[m]);
    cmd->prepare();
    // Stored only after prepare has returned: if it throws, the slot stays empty and the next call
    // builds the command again.
    slot = std::move(cmd);
  }
  return *slot;
}

// Serves the operations that take no parameters and return one text, which is therefore result 0.
std::string TServerModule_QVXClient::callText(Method m) {
  auto& c = command(m);
  c.executeUpdate();
  return c.resultText(0);
}

std::string TServerModule_QVXClient::getSQLServerName() { return callText(mGetSQLServerName); }
std::string TServerModule_QVXClient::getSQLServerInstanceName() { return callText(mGetSQLServerInstanceName); }
std::string TServerModule_QVXClient::getSQLServerDatabaseName() { return callText(mGetSQLServerDatabaseName); }
std::string TServerModule_QVXClient::getPAFSQLServerName() { return callText(mGetPAFSQLServerName); }
std::string TServerModule_QVXClient::getPAFSQLServerInstanceName() {
  return callText(mGetPAFSQLServerInstanceName);
}
std::string TServerModule_QVXClient::getPAFSQLServerDatabaseName() {
  return callText(mGetPAFSQLServerDatabaseName);
}
std::string TServerModule_QVXClient::GetScriptFilenamesCommaSeparated() {
  return callText(mGetScriptFilenamesCommaSeparated);
}

bool TServerModule_QVXClient::getPAFEnabled() {
  auto& c = command(mGetPAFEnabled);
  c.executeUpdate();
  return c.resultBool(0);
}

void TServerModule_QVXClient::logOperatorAction(const std::string& computerName, const std::string& operatorName,
                                                int operatorId, const std::string& actionText) {
  auto& c = command(mLogOperatorAction);
  c.setParameterText(0, computerName);
  c.setParameterText(1, operatorName);
  c.setParameterInt(2, operatorId);
  c.setParameterText(3, actionText);
  c.executeUpdate();
}

int TServerModule_QVXClient::downloadFileFromStorage(const std::string& fileName, QIODevice*& stream) {
  auto& c = command(mDownloadFileFromStorage);
  c.setParameterText(0, fileName);
  c.setParameterStream(1, stream, instanceOwner_);
  // Cleared before executing, so that a call that throws leaves the caller with nullptr and not
  // with a stream it no longer owns.
  stream = nullptr;  // handed over: the transport frees it
  c.executeUpdate();
  // The returned stream is result 0 although it was parameter 1; the length follows as result 1.
  stream = c.resultStream(0);
  return c.resultInt(1);
}

bool TServerModule_QVXClient::uploadFileToStorage(const std::string& fileName, QIODevice* stream,
                                                  const std::string& md5) {
  auto& c = command(mUploadFileToStorage);
  c.setParameterText(0, fileName);
  c.setParameterStream(1, stream, instanceOwner_);
  c.setParameterText(2, md5);
  c.executeUpdate();
  return c.resultBool(0);
}

std::int64_t TServerModule_QVXClient::uploadRequestBytes(const std::string& fileName, std::int64_t fileSize) const {
  // Mirrors the three parameters of uploadFileToStorage without sending anything: the name, an
  // empty text in the stream's place, and 32 zeros as long as an MD5 in hex digits. The pair {1,
  // fileSize} gives the size of the stream at position 1; 3,000 bytes there become 4,000 Base64
  // characters.
  const QJsonArray params{QString::fromStdString(fileName), QString(), QString(32, QLatin1Char('0'))};
  return dbx::requestBodyBytes(params, {{1, fileSize}});
}

void TServerModule_QVXClient::deleteFileFromStorage(const std::string& fileName) {
  auto& c = command(mDeleteFileFromStorage);
  c.setParameterText(0, fileName);
  c.executeUpdate();
}

std::string TServerModule_QVXClient::getFileMD5(const std::string& fileName) {
  auto& c = command(mGetFileMD5);
  c.setParameterText(0, fileName);
  c.executeUpdate();
  return c.resultText(0);
}

int TServerModule_QVXClient::getFileAge(const std::string& fileName) {
  auto& c = command(mGetFileAge);
  c.setParameterText(0, fileName);
  c.executeUpdate();
  return c.resultInt(0);
}

std::string TServerModule_QVXClient::GetOperatorLogEventsJSON(const DateTime& startDate, const DateTime& endDate,
                                                              int eventType, std::string& operatorName,
                                                              std::string& itemNumber, std::string& invoiceNumber,
                                                              int maxEntries) {
  auto& c = command(mGetOperatorLogEventsJSON);
  c.setParameterDateTime(0, startDate.toQDateTime());
  c.setParameterDateTime(1, endDate.toQDateTime());
  c.setParameterInt(2, eventType);
  c.setParameterText(3, operatorName);
  c.setParameterText(4, itemNumber);
  c.setParameterText(5, invoiceNumber);
  c.setParameterInt(6, maxEntries);
  c.executeUpdate();
  // The three filters are passed both ways: the caller's strings are overwritten with the server's
  // values, and the log's JSON comes last as result 3. If executing throws, they keep what the
  // caller passed.
  operatorName = c.resultText(0);
  itemNumber = c.resultText(1);
  invoiceNumber = c.resultText(2);
  return c.resultText(3);
}

std::string TServerModule_QVXClient::GetScriptFileContents(const std::string& fileName) {
  auto& c = command(mGetScriptFileContents);
  c.setParameterText(0, fileName);
  c.executeUpdate();
  return c.resultText(0);
}
