#pragma once
// Raw print jobs: bytes sent unchanged to a named print queue, one job per open. The program
// uses the CUPS spooler; tests put an in-memory spool in its place.
#include <cstddef>
#include <memory>
#include <string>

namespace rawspool {

// Why a job could not be opened; code is the spooler's own number for the failure.
struct OpenFailure {
  enum Kind { None, NoSuchQueue, AccessDenied, CannotStart };
  Kind kind = None;
  int code = 0;
};

// One open raw job. The destructor of a job that was not finished cancels it.
class Job {
 public:
  virtual ~Job() = default;
  // Sends the bytes as they are; false with the spooler's number for the failure.
  virtual bool write(const char* data, size_t size, int& errorCode) = 0;
  // Ends the document and hands the job to the queue; called once. False, with the spooler's
  // reason, when the spooler refuses the job at its end (nothing then reaches the printer).
  virtual bool finish(std::string& error) = 0;
};

class Spool {
 public:
  virtual ~Spool() = default;
  // Looks the queue up and starts a raw document named documentName on it; null with the
  // failure filled in when that cannot be done.
  virtual std::unique_ptr<Job> open(const std::string& queue, const std::string& documentName,
                                    OpenFailure& failure) = 0;
};

// The spool in use: the CUPS spooler unless a test installed another.
Spool& spool();
// Installs a spool (not owned) in place of the CUPS spooler; null puts CUPS back. Returns the
// spool installed before (null for CUPS).
Spool* setSpool(Spool* spool);

}  // namespace rawspool
