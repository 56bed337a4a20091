#pragma once
// quenlow-server: the methods of TServerModule_QVX over JSON and HTTP.
//
//   POST /datasnap/rest/TServerModule_QVX/<method>   body {"params":[...]}
//   200 {"result":[in-out values..., result]}   or   4xx/5xx {"error":"..."}
//   GET  /datasnap/rest/                        the connection check a client makes first
//
// Streams travel as Base64 text (null for none), date-times as ISO text. With a client key
// configured, every request must carry it in the X-Quenlow-Client-Key header.
//
// Requests are taken by the event-driven HTTP layer (httpserver.h); a stream in a request is
// decoded into a spool file while it arrives (requestbody.h), and a downloaded file is encoded
// while it is sent, so neither is ever held in memory whole.
#include <QJsonArray>

#include <memory>
#include <stdexcept>
#include <string>

#include "server/activitylog.h"
#include "server/filestorage.h"
#include "server/httpserver.h"
#include "server/serverconfig.h"

namespace qvxserver {

inline constexpr const char* kClientKeyHeader = "X-Quenlow-Client-Key";
inline constexpr const char* kMethodPathPrefix = "/datasnap/rest/TServerModule_QVX/";

// A call that cannot be answered; status is the HTTP status sent with {"error": text}.
class MethodError : public std::runtime_error {
 public:
  MethodError(int status, const std::string& text) : std::runtime_error(text), status_(status) {}
  int status() const { return status_; }

 private:
  int status_;
};

class RequestBody;

class QvxServer : private HttpHandler {
 public:
  // Opens the storage folders and the activity log; throws std::runtime_error.
  explicit QvxServer(ServerConfig config);
  ~QvxServer();
  QvxServer(const QvxServer&) = delete;
  QvxServer& operator=(const QvxServer&) = delete;

  // Binds the listen address and starts answering on threads of its own. Returns the port
  // bound (a free one when the configured port is 0); throws std::runtime_error.
  int start();
  // Stops answering and waits for the server's threads.
  void stop();
  int port() const { return port_; }
  bool usesTls() const;

  // One method call: params as sent (streams among them spooled in body, when given), the
  // answer as sent back; throws MethodError.
  HttpAnswer call(const std::string& method, const QJsonArray& params, RequestBody* body);

  const ServerConfig& config() const { return config_; }
  ActivityLog& activityLog() { return log_; }
  FileStorage& storage() { return storage_; }

 private:
  class Exchange;
  std::unique_ptr<HttpExchange> begin(const HttpRequestHead& head, HttpAnswer& refusal) override;
  HttpAnswer tooLarge() override;
  HttpAnswer busy() override;
  HttpAnswer download(const std::string& name);
  bool clientKeyAccepted(const std::string& presented) const;

  ServerConfig config_;
  FileStorage storage_;
  ActivityLog log_;
  std::unique_ptr<HttpServer> http_;
  int port_ = 0;
};

}  // namespace qvxserver
