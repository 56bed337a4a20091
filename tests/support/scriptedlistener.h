#pragma once
// A loopback peer that answers from a table of replies, beside RawListener: an SMTP server of
// the test's own making. On each connection it sends the first reply at once (the greeting),
// then the next reply for each line it receives, except that after a reply beginning "354" it
// waits for the end of the data (a line holding "."). A reply may be split into segments, sent
// apart so that they arrive apart. When the table runs out it only listens; with an empty table
// it stays silent. Every byte of each connection is recorded.
//
//   testsupport::ScriptedListener server({{"220 ready\r\n"}, {"25", "0 hello\r\n"}, ...});
//   ... connect to server.port() ...
//   server.waitForConnections(1)                      // the bytes of each ended connection
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/waits.h"

namespace testsupport {

class ScriptedListener {
 public:
  using Reply = std::vector<std::string>;  // its segments
  explicit ScriptedListener(std::vector<Reply> replies);
  ~ScriptedListener();
  ScriptedListener(const ScriptedListener&) = delete;
  ScriptedListener& operator=(const ScriptedListener&) = delete;

  int port() const { return port_; }
  // Connections accepted so far, ended or not.
  int accepted() const;
  // Waits, at most timeoutMs, until count connections have ended; returns the bytes received
  // on every ended connection, in order.
  std::vector<std::string> waitForConnections(size_t count, int timeoutMs = kOutsideWaitMs);

 private:
  void run();
  void serve(int fd);
  bool stopping() const;
  const std::vector<Reply> replies_;
  int listenFd_ = -1;
  int port_ = 0;
  bool stop_ = false;
  int accepted_ = 0;
  mutable std::mutex mutex_;
  std::condition_variable ended_;
  std::vector<std::string> received_;
  std::thread thread_;
};

}  // namespace testsupport
