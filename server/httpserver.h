#pragma once
// The HTTP side of the server: a few event-driven threads (libmicrohttpd with epoll) that
// hold any number of connections without a thread each, so clients that send slowly or not at
// all cost a socket, never a worker. A watchdog ends every request whose headers or body
// miss their deadline; connections are capped in total and per client address; the bodies
// being received at once are capped in bytes. Bodies reach the handler piece by piece as they
// arrive, never gathered in memory by this layer.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>

struct MHD_Daemon;
struct MHD_Connection;

namespace qvxserver {

struct HttpAnswer {
  int status = 200;
  std::string body;  // JSON text
  // A long answer made while it is sent instead of body: size bytes in all; the reader fills
  // buf with up to max bytes from pos on and returns how many, or -1 on failure.
  std::int64_t streamSize = -1;
  std::function<std::int64_t(std::uint64_t pos, char* buf, std::size_t max)> stream;
};

// What the handler sees of a request once its headers are in.
struct HttpRequestHead {
  std::string method;  // "GET", "POST", ...
  std::string path;
  std::int64_t contentLength = -1;  // -1: not given (chunked or none)
  std::function<std::string(const char* name)> header;
};

// One request's body and answer; made by the handler when the headers are in.
class HttpExchange {
 public:
  virtual ~HttpExchange() = default;
  // The next piece of the body; may throw, then the rest of the body is dropped and answer()
  // is not asked: failed() gives the answer instead.
  virtual void body(const char* data, std::size_t size) = 0;
  // The whole body is in.
  virtual HttpAnswer answer() = 0;
  // The answer after body() threw.
  virtual HttpAnswer failed(const std::exception& e) = 0;
};

class HttpHandler {
 public:
  virtual ~HttpHandler() = default;
  // Returns the exchange that takes the body, or null with refusal set to answer at once.
  virtual std::unique_ptr<HttpExchange> begin(const HttpRequestHead& head, HttpAnswer& refusal) = 0;
  // The answers this layer gives by itself.
  virtual HttpAnswer tooLarge() = 0;
  virtual HttpAnswer busy() = 0;
};

struct HttpSettings {
  std::string listenAddress = "127.0.0.1";
  int port = 0;
  std::string tlsCertificatePem;  // both set: TLS only
  std::string tlsKeyPem;
  int headerTimeoutSeconds = 5;
  int bodyTimeoutSeconds = 10;
  std::int64_t bodyMinBytesPerSecond = 32 * 1024;
  int maxConnections = 256;
  int maxConnectionsPerAddress = 32;
  std::int64_t maxRequestBytes = 256ll << 20;
  std::int64_t maxBodiesInFlightBytes = 1024ll << 20;
  int threads = 4;
};

class HttpServer {
 public:
  HttpServer(HttpSettings settings, HttpHandler& handler);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds and starts; returns the port bound. Throws std::runtime_error.
  int start();
  void stop();

  struct Connection;  // the state of one connection the watchdog looks after
  struct Request;     // the state of one request

 private:
  friend struct HttpCallbacks;
  bool reserve(Request& r, std::int64_t bytes);
  void watch();

  HttpSettings settings_;
  HttpHandler& handler_;
  MHD_Daemon* daemon_ = nullptr;
  std::atomic<std::int64_t> inFlight_{0};

  std::mutex mutex_;  // guards connections_ and lets no socket close while the watchdog ends one
  std::unordered_set<Connection*> connections_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread watchdog_;

  std::mutex logMutex_;
  bool logging_ = false;
  std::string startError_;
};

}  // namespace qvxserver
