/*
 * Runs an embedded libmicrohttpd server that feeds each request to an HttpHandler and sends back
 * the answer it gives. start() opens the listener and then a watchdog thread; from there on the
 * library's threads call onConnection, onRequest and onCompleted, which turn its callbacks into
 * begin(), body(), answer() and failed(). A Connection lives as long as its socket, a Request as
 * long as one exchange, so several Requests can follow one another on a Connection. The watchdog
 * works on the Connections alone: mutex_ guards the set, and the fields it times by are atomic.
 * Bytes reserved in inFlight_ are given back in onCompleted.
 */
#include "server/httpserver.h"

#include <microhttpd.h>

#include <malloc.h>
#include <netdb.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace qvxserver {
namespace {

// A steady clock, so that a change of the wall clock cannot shorten or stretch a deadline. The
// values mean something only against each other.
std::int64_t nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Requests that moved this much are followed by handing freed memory back to the system.
constexpr std::int64_t kLargeRequest = 1 << 20;

// A connection goes to Body when its headers are in, to Answer once a response is being queued,
// and back to Head when the request completes. The watchdog sets deadlines for Head and Body only.
enum class Phase { Head, Body, Answer };

}  // namespace

struct HttpServer::Connection {
  int fd = -1;
  std::atomic<Phase> phase{Phase::Head};
  std::atomic<std::int64_t> since{0};     // when the phase began, in ms
  std::atomic<std::int64_t> bodyBytes{0}; // received of the body so far
  bool ended = false;                     // the watchdog has ended it (under mutex_)
};

struct HttpServer::Request {
  std::unique_ptr<HttpExchange> exchange;
  bool chunked = false;
  // What this request has added to inFlight_: the stated length up front, or growing steps for a
  // chunked body. onCompleted subtracts exactly this much.
  std::int64_t reserved = 0;
  std::int64_t received = 0;
  std::int64_t answered = 0;
  // Set when body() threw; failure then holds the answer until the rest of the body has come in.
  bool failedBody = false;
  HttpAnswer failure;
};

// The library's callbacks, with the library's own types.
struct HttpCallbacks {
  static MHD_Result onRequest(void* cls, MHD_Connection* c, const char* url, const char* method, const char* version,
                              const char* upload, std::size_t* uploadSize, void** requestState);
  static void onCompleted(void* cls, MHD_Connection* c, void** requestState, MHD_RequestTerminationCode why);
  static void onConnection(void* cls, MHD_Connection* c, void** socketContext, MHD_ConnectionNotificationCode what);
  static void onLog(void* cls, const char* format, va_list ap);
  static MHD_Result queue(MHD_Connection* c, HttpAnswer answer, HttpServer::Request* r, HttpServer::Connection* conn);
};

HttpServer::HttpServer(HttpSettings settings, HttpHandler& handler) : settings_(std::move(settings)), handler_(handler) {}

HttpServer::~HttpServer() { stop(); }

int HttpServer::start() {
  // A second call while running only reports the port. The library is asked for it, since with
  // port 0 the system picks one.
  if (daemon_) return MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_BIND_PORT)->port;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  const std::string port = std::to_string(settings_.port);
  // Only the first address found is bound, even if the name has several.
  if (getaddrinfo(settings_.listenAddress.c_str(), port.c_str(), &hints, &found) != 0 || !found)
    throw std::runtime_error("Cannot listen on " + settings_.listenAddress + ": no such address");
  // The options below point into this list, so it must live until MHD_start_daemon has returned.
  // The guard also frees it when an exception leaves the function.
  std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> guard(found, freeaddrinfo);

  unsigned flags = MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_USE_ITC | MHD_USE_ERROR_LOG;
  if (found->ai_family == AF_INET6) flags |= MHD_USE_IPv6;
  const bool tls = !settings_.tlsCertificatePem.empty();
  if (tls) flags |= MHD_USE_TLS;
  std::vector<MHD_OptionItem> options = {
      {MHD_OPTION_SOCK_ADDR, 0, found->ai_addr},
      {MHD_OPTION_LISTENING_ADDRESS_REUSE, 1, nullptr},
      {MHD_OPTION_THREAD_POOL_SIZE, settings_.threads, nullptr},
      {MHD_OPTION_CONNECTION_LIMIT, settings_.maxConnections, nullptr},
      {MHD_OPTION_PER_IP_CONNECTION_LIMIT, settings_.maxConnectionsPerAddress, nullptr},
      // Idle sockets (a client that stops reading its answer) are let go as well.
      {MHD_OPTION_CONNECTION_TIMEOUT, std::max(settings_.headerTimeoutSeconds, settings_.bodyTimeoutSeconds), nullptr},
      {MHD_OPTION_NOTIFY_COMPLETED, reinterpret_cast<intptr_t>(&HttpCallbacks::onCompleted), this},
      {MHD_OPTION_NOTIFY_CONNECTION, reinterpret_cast<intptr_t>(&HttpCallbacks::onConnection), this},
      {MHD_OPTION_EXTERNAL_LOGGER, reinterpret_cast<intptr_t>(&HttpCallbacks::onLog), this},
  };
  if (tls) {
    options.push_back({MHD_OPTION_HTTPS_MEM_KEY, 0, const_cast<char*>(settings_.tlsKeyPem.c_str())});
    options.push_back({MHD_OPTION_HTTPS_MEM_CERT, 0, const_cast<char*>(settings_.tlsCertificatePem.c_str())});
  }
  options.push_back({MHD_OPTION_END, 0, nullptr});
  {
    // The lock is dropped again before MHD_start_daemon: the library may log on this very thread,
    // and onLog takes the same mutex.
    std::lock_guard<std::mutex> lock(logMutex_);
    logging_ = true;
    startError_.clear();
  }
  // The port argument is 0 because the address in MHD_OPTION_SOCK_ADDR already carries the port.
  daemon_ = MHD_start_daemon(flags, 0, nullptr, nullptr, &HttpCallbacks::onRequest,
                             this, MHD_OPTION_ARRAY, options.data(), MHD_OPTION_END);
  std::string error;
  {
    std::lock_guard<std::mutex> lock(logMutex_);
    logging_ = false;
    error = startError_;
  }
  if (!daemon_) {
    throw std::runtime_error("Cannot listen on " + settings_.listenAddress + ":" + port +
                             (tls ? " with the TLS certificate and key" : "") + (error.empty() ? "" : ": " + error));
  }
  // Reset so that a stopped server can be started again. The watchdog comes last, so a failed
  // start leaves no thread to join.
  stopping_ = false;
  watchdog_ = std::thread([this] { watch(); });
  return MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_BIND_PORT)->port;
}

void HttpServer::stop() {
  if (!daemon_) return;
  {
    // Changed under the mutex, so that the watchdog cannot test the flag, miss the notification
    // and then begin to wait.
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  // Joined without holding mutex_, which watch() needs to come back from its wait. Connections
  // closed by MHD_stop_daemon still pass through onConnection, so mutex_ and connections_ must
  // exist until it returns; that is why the destructor calls stop().
  if (watchdog_.joinable()) watchdog_.join();
  MHD_stop_daemon(daemon_);
  daemon_ = nullptr;
}

void HttpCallbacks::onLog(void* cls, const char* format, va_list ap) {
  auto* self = static_cast<HttpServer*>(cls);
  std::lock_guard<std::mutex> lock(self->logMutex_);
  // Only what goes wrong while starting is of use; later messages are about clients.
  if (!self->logging_) return;
  char text[512];
  std::vsnprintf(text, sizeof text, format, ap);
  std::string line(text);
  while (!line.empty() && (line.back() == '\n' || line.back() == ' ')) line.pop_back();
  if (!self->startError_.empty()) self->startError_ += "; ";
  self->startError_ += line;
}

// Ties a Connection to its socket: made on STARTED, kept as the socket context where onRequest and
// onCompleted find it, deleted on CLOSED.
void HttpCallbacks::onConnection(void* cls, MHD_Connection* c, void** socketContext, MHD_ConnectionNotificationCode what) {
  auto* self = static_cast<HttpServer*>(cls);
  if (what == MHD_CONNECTION_NOTIFY_STARTED) {
    auto* conn = new HttpServer::Connection;
    conn->fd = MHD_get_connection_info(c, MHD_CONNECTION_INFO_CONNECTION_FD)->connect_fd;
    // The phase is still Head, so the header deadline runs from the moment of connecting.
    conn->since = nowMs();
    *socketContext = conn;
    std::lock_guard<std::mutex> lock(self->mutex_);
    self->connections_.insert(conn);
  } else if (what == MHD_CONNECTION_NOTIFY_CLOSED) {
    auto* conn = static_cast<HttpServer::Connection*>(*socketContext);
    if (!conn) return;
    {
      // Erased before it is deleted, under the lock that watch() holds while it walks the set, so
      // the watchdog never touches a deleted Connection.
      std::lock_guard<std::mutex> lock(self->mutex_);
      self->connections_.erase(conn);
    }
    delete conn;
    *socketContext = nullptr;
  }
}

// Every few tenths of a second: a connection still sending its headers, or its body, past the
// deadline is shut down; the event loop then sees it end and lets it go.
void HttpServer::watch() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stopping_) {
    // Gives up the mutex while waiting. There is no predicate: an early wake merely brings a pass
    // forward, and the loop tests stopping_ again.
    wake_.wait_for(lock, std::chrono::milliseconds(100));
    const std::int64_t now = nowMs();
    for (Connection* c : connections_) {
      // An ended connection stays in the set until its CLOSED notice; without this mark it would
      // be shut down again on every pass.
      if (c->ended) continue;
      std::int64_t deadline = 0;
      switch (c->phase.load()) {
        case Phase::Head:
          deadline = c->since + settings_.headerTimeoutSeconds * 1000ll;
          break;
        case Phase::Body:
          // Each byte received buys time at the minimum rate. With 10 s and 32768 bytes per
          // second, a body that has brought 1048576 bytes may take 10000 + 32000 = 42000 ms from
          // its start. A rate of 0 counts as 1, which avoids a division by zero.
          deadline = c->since + settings_.bodyTimeoutSeconds * 1000ll +
                     c->bodyBytes * 1000 / std::max<std::int64_t>(1, settings_.bodyMinBytesPerSecond);
          break;
        case Phase::Answer:
          continue;
      }
      if (now > deadline) {
        c->ended = true;
        ::shutdown(c->fd, SHUT_RDWR);
      }
    }
  }
}

// Adds first and takes back on refusal, so that two threads cannot both be granted the same last
// bytes, as they could if the check came before the addition. A total equal to the limit still
// passes.
bool HttpServer::reserve(Request& r, std::int64_t bytes) {
  const std::int64_t total = inFlight_.fetch_add(bytes) + bytes;
  if (total > settings_.maxBodiesInFlightBytes) {
    inFlight_.fetch_sub(bytes);
    return false;
  }
  r.reserved += bytes;
  return true;
}

// Called several times for one request: first with the headers, while requestState is null, then
// for each piece of the body, and last with an upload size of 0. Exceptions from begin(), body()
// and answer() are caught here because the caller is a C library. Returning MHD_NO drops the
// connection.
MHD_Result HttpCallbacks::onRequest(void* cls, MHD_Connection* c, const char* url, const char* method, const char*,
                          const char* upload, std::size_t* uploadSize, void** requestState) {
  auto* self = static_cast<HttpServer*>(cls);
  auto* conn = static_cast<HttpServer::Connection*>(MHD_get_connection_info(c, MHD_CONNECTION_INFO_SOCKET_CONTEXT)->socket_context);
  auto* r = static_cast<HttpServer::Request*>(*requestState);
  if (!r) {
    // The headers are in.
    r = new HttpServer::Request;
    *requestState = r;
    if (conn) {
      conn->bodyBytes = 0;
      conn->since = nowMs();
      // Stored after since and bodyBytes, so that the watchdog cannot see Body together with the
      // start time of the header phase.
      conn->phase = Phase::Body;
    }
    HttpRequestHead head;
    head.method = method;
    head.path = url;
    if (const char* length = MHD_lookup_connection_value(c, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH))
      head.contentLength = std::strtoll(length, nullptr, 10);  // its form was checked on arrival
    if (const char* te = MHD_lookup_connection_value(c, MHD_HEADER_KIND, MHD_HTTP_HEADER_TRANSFER_ENCODING))
      r->chunked = head.contentLength < 0 && std::strstr(te, "chunked") != nullptr;
    // Looks the header up in the live connection, so a handler must not keep this function beyond
    // the request. A missing header reads as an empty string.
    head.header = [c](const char* name) {
      const char* v = MHD_lookup_connection_value(c, MHD_HEADER_KIND, name);
      return std::string(v ? v : "");
    };
    if (head.contentLength > self->settings_.maxRequestBytes) return queue(c, self->handler_.tooLarge(), r, conn);
    // A stated length is reserved whole before any of the body is taken. Without one,
    // contentLength is -1 and both checks let the request through.
    if (head.contentLength > 0 && !self->reserve(*r, head.contentLength)) return queue(c, self->handler_.busy(), r, conn);
    HttpAnswer refusal;
    try {
      r->exchange = self->handler_.begin(head, refusal);
    } catch (const std::exception&) {
      // begin() may have filled part of the refusal before it threw, so it is built afresh. The
      // exchange is still null, which sends the 500 down the same path as any refusal.
      refusal = HttpAnswer();
      refusal.status = 500;
      refusal.body = R"({"error":"Internal error"})";
    }
    if (!r->exchange) return queue(c, std::move(refusal), r, conn);
    return MHD_YES;
  }
  if (*uploadSize > 0) {
    // Setting the size to 0 tells the library that the whole piece was taken.
    const std::size_t n = *uploadSize;
    *uploadSize = 0;
    r->received += static_cast<std::int64_t>(n);
    if (conn) conn->bodyBytes = r->received;
    if (r->chunked) {
      // Without a length given, the limits are kept as the body comes; past them the
      // connection is dropped, since no answer can be sent before the body ends.
      if (r->received > self->settings_.maxRequestBytes) return MHD_NO;
      // Reserves at least 65536 bytes at a time, so that small pieces do not each touch the shared
      // counter. A first piece of 1000 bytes reserves 65536, and the next step comes only when
      // more than that has arrived.
      if (r->received > r->reserved && !self->reserve(*r, std::max<std::int64_t>(r->received - r->reserved, 1 << 16)))
        return MHD_NO;
    }
    if (r->failedBody) return MHD_YES;  // the rest of a refused body is let pass
    try {
      r->exchange->body(upload, n);
    } catch (const std::exception& e) {
      // The answer is made while the exception is at hand and kept for the last call.
      r->failedBody = true;
      r->failure = r->exchange->failed(e);
    }
    return MHD_YES;
  }
  // The whole body is in.
  HttpAnswer answer;
  if (r->failedBody) {
    answer = std::move(r->failure);
  } else {
    try {
      answer = r->exchange->answer();
    } catch (const std::exception& e) {
      answer = r->exchange->failed(e);
    }
  }
  return queue(c, std::move(answer), r, conn);
}

MHD_Result HttpCallbacks::queue(MHD_Connection* c, HttpAnswer answer, HttpServer::Request* r,
                                 HttpServer::Connection* conn) {
  // From here the watchdog leaves the connection alone, until onCompleted sets it back to Head.
  if (conn) conn->phase = Phase::Answer;
  MHD_Response* response = nullptr;
  if (answer.stream) {
    r->answered = answer.streamSize;
    // The library takes a plain function and a pointer, so the reader moves to the heap and
    // travels as that pointer. It is deleted when the response is destroyed.
    auto* reader = new std::function<std::int64_t(std::uint64_t, char*, std::size_t)>(std::move(answer.stream));
    response = MHD_create_response_from_callback(
        static_cast<std::uint64_t>(answer.streamSize), 64 * 1024,
        [](void* cls, std::uint64_t pos, char* buf, std::size_t max) -> ssize_t {
          const std::int64_t n = (*static_cast<std::function<std::int64_t(std::uint64_t, char*, std::size_t)>*>(cls))(
              pos, buf, max);
          return n < 0 ? MHD_CONTENT_READER_END_WITH_ERROR : static_cast<ssize_t>(n);
        },
        reader,
        [](void* cls) { delete static_cast<std::function<std::int64_t(std::uint64_t, char*, std::size_t)>*>(cls); });
    // No response means no free callback will run, so the reader is deleted here.
    if (!response) delete reader;
  } else {
    // The size is taken before the move below empties the body.
    r->answered = static_cast<std::int64_t>(answer.body.size());
    auto* text = new std::string(std::move(answer.body));
    response = MHD_create_response_from_buffer_with_free_callback_cls(
        text->size(), text->data(), [](void* cls) { delete static_cast<std::string*>(cls); }, text);
    if (!response) delete text;
  }
  if (!response) return MHD_NO;
  MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, "application/json");
  const MHD_Result ok = MHD_queue_response(c, static_cast<unsigned>(answer.status), response);
  // Drops this function's own reference; a queued response holds another until it is sent. If
  // queueing failed, this one was the last, and the reader or text goes with it.
  MHD_destroy_response(response);
  return ok;
}

// The one place where a Request, its exchange and its reservation are let go, however the request
// ended.
void HttpCallbacks::onCompleted(void* cls, MHD_Connection* c, void** requestState, MHD_RequestTerminationCode) {
  auto* self = static_cast<HttpServer*>(cls);
  auto* r = static_cast<HttpServer::Request*>(*requestState);
  if (const MHD_ConnectionInfo* info = MHD_get_connection_info(c, MHD_CONNECTION_INFO_SOCKET_CONTEXT)) {
    if (auto* conn = static_cast<HttpServer::Connection*>(info->socket_context)) {
      // Waiting for the next request on the same connection counts towards its headers.
      conn->since = nowMs();
      // Stored after since, so that the watchdog never measures the new wait from an old start
      // time.
      conn->phase = Phase::Head;
    }
  }
  // Null when onRequest was never called for this request.
  if (!r) return;
  // Worked out before the delete, since both counts live in the Request.
  const bool large = r->received > kLargeRequest || r->answered > kLargeRequest;
  self->inFlight_.fetch_sub(r->reserved);
  delete r;
  *requestState = nullptr;
  // A large body or answer leaves freed memory with the allocator; give it back, so that the
  // server returns to its resting size.
  if (large) malloc_trim(0);
}

}  // namespace qvxserver
