/*
 * Plays a scripted server on a background thread: it takes loopback clients one at a time, answers
 * each from the start of the same reply table and records what it sent. The test's thread and the
 * background thread share the connection count, the stop flag and the records under one mutex. A
 * connection's bytes are published when it ends, which wakes a waiting test.
 */
#include "support/scriptedlistener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace testsupport {

ScriptedListener::ScriptedListener(std::vector<Reply> replies) : replies_(std::move(replies)) {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  // Port 0 in the zeroed address lets the kernel pick a free port; getsockname writes the choice
  // back into addr.
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0 || ::listen(listenFd_, 8) != 0)
    throw std::runtime_error("cannot listen on a loopback port");
  port_ = ntohs(addr.sin_port);
  // Started last, because run() uses listenFd_ without the lock.
  thread_ = std::thread([this] { run(); });
}

ScriptedListener::~ScriptedListener() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  // The lock is released by now: run() takes it in stopping(), so a join under it would hang. The
  // socket is closed once no poll can use it.
  thread_.join();
  ::close(listenFd_);
}

bool ScriptedListener::stopping() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return stop_;
}

int ScriptedListener::accepted() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return accepted_;
}

void ScriptedListener::run() {
  while (!stopping()) {
    pollfd p{listenFd_, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ++accepted_;
    }
    serve(fd);
    ::close(fd);
  }
}

void ScriptedListener::serve(int fd) {
  const int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  size_t next = 0;
  bool inData = false;
  auto answer = [&] {
    if (next >= replies_.size()) return;
    const Reply& reply = replies_[next++];
    for (size_t i = 0; i < reply.size(); ++i) {
      // A pause between segments, so that the client receives them apart.
      if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
      ::send(fd, reply[i].data(), reply[i].size(), MSG_NOSIGNAL);
    }
    // Joined first, so that a code split over segments still counts: "3" and "54 go" make "354 go"
    // and switch to data.
    std::string whole;
    for (const std::string& segment : reply) whole += segment;
    inData = whole.rfind("354", 0) == 0;
  };
  answer();  // the greeting
  std::string bytes;
  size_t consumed = 0;
  // Until the client closes, a bounded time at most.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!stopping() && std::chrono::steady_clock::now() < deadline) {
    pollfd c{fd, POLLIN, 0};
    if (::poll(&c, 1, 50) <= 0) continue;
    char buffer[8192];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
    // One read may bring several lines: "A\r\nB\r\n" gives two answers, with consumed going from 0
    // to 3 to 6. An unfinished line waits for the next read. Nothing is erased, as bytes is also
    // the record.
    for (;;) {
      if (inData) {
        const size_t end = bytes.find("\r\n.\r\n", consumed);
        if (end == std::string::npos) break;
        consumed = end + 5;
        inData = false;
      } else {
        const size_t end = bytes.find('\n', consumed);
        if (end == std::string::npos) break;
        consumed = end + 1;
      }
      answer();
    }
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    received_.push_back(std::move(bytes));
  }
  ended_.notify_all();
}

std::vector<std::string> ScriptedListener::waitForConnections(size_t count, int timeoutMs) {
  std::unique_lock<std::mutex> lock(mutex_);
  // On a timeout the list comes back shorter than count, so the caller has to check its size.
  ended_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return received_.size() >= count; });
  return received_;
}

}  // namespace testsupport
