/*
 * Keeps print jobs in memory in place of a real spooler. Opening a known queue appends a record,
 * and the job handed out writes into that record through its index.
 */
#include "platform/memoryspool.h"

#include <algorithm>

namespace rawspool {

class MemoryJob : public Job {
 public:
  // An index stays valid when later jobs make the vector reallocate; a pointer would not. The
  // spool must outlive the job.
  MemoryJob(MemorySpool& spool, size_t index) : spool_(spool), index_(index) {}

  bool write(const char* data, size_t size, int& errorCode) override {
    if (spool_.writeFailure_ != 0) {
      errorCode = spool_.writeFailure_;
      return false;
    }
    spool_.jobs_[index_].bytes.append(data, size);
    return true;
  }
  bool finish(std::string& error) override {
    if (!spool_.finishFailure_.empty()) {
      error = spool_.finishFailure_;
      return false;
    }
    spool_.jobs_[index_].finished = true;
    return true;
  }

 private:
  MemorySpool& spool_;
  size_t index_;
};

// The spool replaced here is put back by the destructor, so nested spools must end in reverse
// order.
MemorySpool::MemorySpool(std::vector<std::string> queues)
    : queues_(std::move(queues)), previous_(setSpool(this)) {}

MemorySpool::~MemorySpool() { setSpool(previous_); }

std::unique_ptr<Job> MemorySpool::open(const std::string& queue, const std::string& documentName,
                                       OpenFailure& failure) {
  failure = OpenFailure{};
  // An unknown name is reported first, then denied access, then a queue that takes no jobs.
  if (std::find(queues_.begin(), queues_.end(), queue) == queues_.end()) {
    failure = {OpenFailure::NoSuchQueue, kNotFound};
    return nullptr;
  }
  if (denied_.count(queue)) {
    failure = {OpenFailure::AccessDenied, kForbidden};
    return nullptr;
  }
  if (rejecting_.count(queue)) {
    failure = {OpenFailure::CannotStart, kNotAccepting};
    return nullptr;
  }
  jobs_.push_back({queue, documentName, {}, false});
  return std::make_unique<MemoryJob>(*this, jobs_.size() - 1);
}

}  // namespace rawspool
