#pragma once
// A private CUPS scheduler for tests: `cupsd -f` with its own configuration, spool, cache,
// state and logs in a temporary folder, listening on a free loopback port; libcups in this
// process, and the CUPS tools it runs, are pointed at it through CUPS_SERVER. It is stopped
// when the object goes, and dies with the test process in any case.
//
//   testsupport::RawListener printer;                 // the "printer": a loopback listener
//   testsupport::CupsServer cups;                     // throws std::runtime_error on failure
//   cups.addRawQueue("Labels", printer.port());
//   ... print to "Labels" ...
//   printer.waitForJobs(1)                            // the bytes of each connection
#include <QProcess>
#include <QTemporaryDir>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/waits.h"

namespace testsupport {

// A loopback listener that stands for a network printer: it reads each connection to its end,
// then closes it (the socket backend waits for that before it ends the job).
class RawListener {
 public:
  RawListener();
  ~RawListener();
  RawListener(const RawListener&) = delete;
  RawListener& operator=(const RawListener&) = delete;

  int port() const { return port_; }
  // Waits, at most timeoutMs, until count connections have been read to their end; returns the
  // bytes of every connection so far, in order of arrival (fewer than count when the time ran out).
  std::vector<std::string> waitForJobs(size_t count, int timeoutMs = kOutsideWaitMs);
  std::vector<std::string> received() const;

 private:
  void run();
  int listenFd_ = -1;
  int port_ = 0;
  bool stop_ = false;
  mutable std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<std::string> received_;
  std::thread thread_;
};

class CupsServer {
 public:
  CupsServer();
  ~CupsServer();
  CupsServer(const CupsServer&) = delete;
  CupsServer& operator=(const CupsServer&) = delete;

  int port() const { return port_; }
  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

  // Adds an enabled raw queue whose device is socket://127.0.0.1:devicePort.
  void addRawQueue(const std::string& name, int devicePort);
  // The queue stays but refuses new jobs.
  void rejectJobs(const std::string& name);
  // Removes the queue, with the jobs it holds (a job still being sent is then refused at its end).
  void deleteQueue(const std::string& name);
  struct JobInfo {
    int id;
    std::string title;
  };
  // Every job of the queue the scheduler knows, finished ones included.
  std::vector<JobInfo> jobs(const std::string& queue) const;

 private:
  void runTool(const std::string& program, const QStringList& args);
  bool start();
  QTemporaryDir dir_;
  QProcess cupsd_;
  int port_ = 0;
};

}  // namespace testsupport
