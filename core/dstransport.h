#pragma once
// The transport to the application server: remote method calls as JSON over HTTP (TLS when
// the per-computer settings ask for it). TSQLConnection is the connection component a data
// module owns, TDBXConnection the open connection it makes, TDBXCommand one prepared server
// method call. Errors of the transport and of the server are raised as TransportError.
//
// Per-computer settings, read at every open from "\software\Ardmere IT\Quenlow 5\Server":
//   useTLS (integer, 0/1), caCertificateFile (text: PEM file of the authority that signed the
//   server's certificate; empty: the system's authorities). The client key is a secret and
//   comes from this user's owner-only key file (core/serverkey.h); empty: none sent.
#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonValue>
#include <QIODevice>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace httplib {
class ClientImpl;
}

namespace dbx {

class TransportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr const char* kServerSettingsKey = "\\software\\Ardmere IT\\Quenlow 5\\Server";
inline constexpr const char* kClientKeyHeader = "X-Quenlow-Client-Key";

struct ConnectionSettings {
  bool useTls = false;
  std::string caCertificateFile;
  std::string clientKey;
};
// The settings above; missing or unreadable values give the defaults.
ConnectionSettings readConnectionSettings();

class TDBXConnection;

// The length of the body {"params": params} with each given stream parameter's place taken by
// the Base64 text of that many bytes: what a call with those streams sends.
std::int64_t requestBodyBytes(const QJsonArray& params, const std::vector<std::pair<int, std::int64_t>>& streamSizes);

// One server method call. Parameters are set by number; a stream handed over with
// instanceOwner true belongs to the command from then on and is freed when the parameter is
// set again or the command is freed. Streams in the answer belong to the command likewise.
// A stream parameter is read when the call is sent, in pieces, while its Base64 text goes out:
// a stream not handed over must stay open until executeUpdate returns.
class TDBXCommand {
 public:
  explicit TDBXCommand(TDBXConnection* connection) : connection_(connection) {}
  ~TDBXCommand();
  TDBXCommand(const TDBXCommand&) = delete;
  TDBXCommand& operator=(const TDBXCommand&) = delete;

  void setCommandType(const std::string& type) { commandType_ = type; }
  void setText(const std::string& text) { text_ = text; }
  const std::string& text() const { return text_; }
  // Checks the command ("DataSnap.ServerMethod", "Class.method") and fixes its address.
  void prepare();
  bool isPrepared() const { return !path_.empty(); }

  void setParameterText(int number, const std::string& value);
  void setParameterInt(int number, int value);
  void setParameterBool(int number, bool value);
  void setParameterDateTime(int number, const QDateTime& value);
  void setParameterStream(int number, QIODevice* stream, bool instanceOwner);

  // Sends the parameters and waits for the answer; throws TransportError.
  void executeUpdate();

  // The answer's values by position: the in-out parameters in number order, then the result.
  std::string resultText(int index) const;
  int resultInt(int index) const;
  bool resultBool(int index) const;
  // A stream owned by the command (nullptr for none), positioned at its start.
  QIODevice* resultStream(int index);

 private:
  QJsonValue resultAt(int index) const;
  void setParameter(int number, const QJsonValue& value);

  TDBXConnection* connection_;
  std::string commandType_;
  std::string text_;
  std::string path_;
  QJsonArray params_;
  std::vector<std::pair<int, QIODevice*>> streamParams_;  // by parameter number, read when sent
  QJsonArray results_;
  bool executed_ = false;
  std::vector<std::unique_ptr<QIODevice>> ownedStreams_;
  std::vector<std::unique_ptr<QIODevice>> resultStreams_;
  std::vector<std::unique_ptr<QIODevice>> retiredStreams_;  // of the last call, freed at the next execute
};

// An open connection to one server. Not thread-safe: the user-interface thread calls it.
class TDBXConnection {
 public:
  TDBXConnection(const std::string& host, int port, const ConnectionSettings& settings);
  ~TDBXConnection();
  TDBXConnection(const TDBXConnection&) = delete;
  TDBXConnection& operator=(const TDBXConnection&) = delete;

  // Asks the server whether it answers: throws TransportError when it cannot be reached,
  // false when it answers with a refusal (a wrong client key).
  bool handshake();

  std::unique_ptr<TDBXCommand> createCommand();
  // How many commands this connection has made (each proxy makes one per method it uses).
  int commandsCreated() const { return commandsCreated_; }

  // The largest request the server takes, in bytes, as its handshake stated it; -1 when it
  // stated none (a larger request is then answered 413 by the server).
  std::int64_t maxRequestBytes() const { return maxRequestBytes_; }

  // POSTs {"params": params} to path and gives the "result" array; throws TransportError.
  // Each of streams (parameter number, open stream) is sent in that parameter's place as the
  // Base64 text of the stream's bytes, read and encoded a piece at a time while it is sent.
  QJsonArray post(const std::string& path, const QJsonArray& params,
                  const std::vector<std::pair<int, QIODevice*>>& streams = {});

 private:
  std::string where() const;
  QJsonArray resultOf(int status, const std::string& body) const;
  std::string host_;
  int port_;
  ConnectionSettings settings_;
  std::unique_ptr<httplib::ClientImpl> client_;
  // The open socket of client_ (descriptor and TLS session), to read an answer the server
  // gives before the request is sent in full.
  std::function<std::pair<int, void*>()> socketOf_;
  std::int64_t maxRequestBytes_ = -1;
  int commandsCreated_ = 0;
};

// The connection component: driver name and parameters (HostName, Port, BufferKBSize), open
// and close. The open connection object stays until close, also when the server refused it.
class TSQLConnection {
 public:
  TSQLConnection() = default;
  ~TSQLConnection();

  void setDriverName(const std::string& name) { driverName_ = name; }
  const std::string& driverName() const { return driverName_; }
  void setParam(const std::string& name, const std::string& value) { params_[name] = value; }
  std::string param(const std::string& name) const;

  // Opens a connection to HostName:Port; throws TransportError when it cannot.
  void open();
  void close();
  bool connected() const { return connected_; }
  TDBXConnection* dbxConnection() const { return dbx_.get(); }

 private:
  std::string driverName_;
  std::map<std::string, std::string> params_;
  std::unique_ptr<TDBXConnection> dbx_;
  bool connected_ = false;
};

}  // namespace dbx
