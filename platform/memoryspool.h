#pragma once
// A raw spool held in memory, for tests: named queues that record every job they receive,
// queues that refuse new jobs, and writes that fail on request.
#include <set>
#include <string>
#include <vector>

#include "platform/rawspool.h"

namespace rawspool {

class MemorySpool : public Spool {
 public:
  struct ReceivedJob {
    std::string queue;
    std::string documentName;
    std::string bytes;
    bool finished = false;
  };

  // Installs itself as the spool for its lifetime, with these queues.
  explicit MemorySpool(std::vector<std::string> queues);
  ~MemorySpool() override;
  MemorySpool(const MemorySpool&) = delete;
  MemorySpool& operator=(const MemorySpool&) = delete;

  // The queue still exists but starts no job (the code a spooler gives for that).
  void rejectJobs(const std::string& queue) { rejecting_.insert(queue); }
  // Opening the queue is refused for lack of rights.
  void denyAccess(const std::string& queue) { denied_.insert(queue); }
  // Every write from now on fails with this code; 0 lets writes succeed again.
  void failWrites(int code) { writeFailure_ = code; }
  // Every job ended from now on is refused at its end with this reason; empty lets them end.
  void failFinishing(const std::string& reason) { finishFailure_ = reason; }

  const std::vector<ReceivedJob>& jobs() const { return jobs_; }

  std::unique_ptr<Job> open(const std::string& queue, const std::string& documentName,
                            OpenFailure& failure) override;

  static constexpr int kNotFound = 1030;      // the printer or class does not exist
  static constexpr int kForbidden = 1025;     // not allowed
  static constexpr int kNotAccepting = 1286;  // not accepting jobs

 private:
  friend class MemoryJob;
  std::vector<std::string> queues_;
  std::set<std::string> rejecting_;
  std::set<std::string> denied_;
  int writeFailure_ = 0;
  std::string finishFailure_;
  std::vector<ReceivedJob> jobs_;
  Spool* previous_ = nullptr;
};

}  // namespace rawspool
