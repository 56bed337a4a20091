/*
 * Sends print data to a CUPS queue, either as raw bytes written piece by piece through a job
 * object or as a whole PDF file in one call. Both ways open their own connection, resolve the
 * queue with lookUpQueue, create a job and start its single document before any data goes out. A
 * job given up before its document is finished is cancelled. libcups keeps its last error as
 * shared state, so that is read before another request can replace it.
 */
#include "platform/cupsspool.h"

#include <cups/cups.h>

#include <cstdio>
#include <memory>

#include "platform/printerchoice.h"

namespace rawspool {

std::string lookUpQueue(http_t* http, const std::string& queue, OpenFailure& failure);

namespace {

bool isAccessRefusal(ipp_status_t status) {
  return status == IPP_STATUS_ERROR_FORBIDDEN || status == IPP_STATUS_ERROR_NOT_AUTHORIZED ||
         status == IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED;
}

}  // namespace

// The queue's own name, or empty with the failure set.
std::string lookUpQueue(http_t* http, const std::string& queue, OpenFailure& failure) {
  // An empty name would make the URI point at no particular printer, so it fails here without a
  // request.
  if (queue.empty()) {
    failure = {OpenFailure::NoSuchQueue, static_cast<int>(IPP_STATUS_ERROR_NOT_FOUND)};
    return {};
  }
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                   "/printers/%s", queue.c_str());
  ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
               "printer-name");
  // cupsDoRequest frees the request itself, so only the response is left to delete.
  ipp_t* response = cupsDoRequest(http, request, "/");
  std::string name;
  const ipp_status_t status = cupsLastError();
  // The IPP success codes run from 0 up to this one, so a success with ignored or conflicting
  // attributes still counts.
  if (status <= IPP_STATUS_OK_CONFLICTING) {
    ipp_attribute_t* attr = ippFindAttribute(response, "printer-name", IPP_TAG_NAME);
    // The string belongs to the response and is copied into name before ippDelete. A reply without
    // the attribute still proves the queue exists, so the requested name serves.
    name = attr ? ippGetString(attr, 0, nullptr) : queue.c_str();
  } else {
    failure = {isAccessRefusal(status) ? OpenFailure::AccessDenied : OpenFailure::NoSuchQueue,
               static_cast<int>(status)};
  }
  ippDelete(response);
  return name;
}

namespace {

// Owns the connection from construction on: the destructor closes it, and first cancels the job if
// finish was never called.
class CupsJob : public Job {
 public:
  CupsJob(http_t* http, std::string queue, int jobId)
      : http_(http), queue_(std::move(queue)), jobId_(jobId) {}
  ~CupsJob() override {
    if (!finished_) cupsCancelJob2(http_, queue_.c_str(), jobId_, 0);
    httpClose(http_);
  }

  bool write(const char* data, size_t size, int& errorCode) override {
    const http_status_t status = cupsWriteRequestData(http_, data, size);
    // CONTINUE means the server is ready for more data; any other status ends the write.
    if (status == HTTP_STATUS_CONTINUE) return true;
    const ipp_status_t last = cupsLastError();
    // The IPP error is preferred; when libcups recorded none, the HTTP status is passed on
    // instead.
    errorCode = last != IPP_STATUS_OK ? static_cast<int>(last) : static_cast<int>(status);
    return false;
  }

  bool finish(std::string& error) override {
    if (finished_) return true;
    // Set before the outcome is known, so the destructor does not cancel a job whose document was
    // already closed, even if the server refused it.
    finished_ = true;
    const ipp_status_t status = cupsFinishDocument(http_, queue_.c_str());
    if (status <= IPP_STATUS_OK_CONFLICTING) return true;
    const char* reason = cupsLastErrorString();
    error = reason && *reason ? reason : ippErrorString(status);
    return false;
  }

 private:
  http_t* http_;
  std::string queue_;
  int jobId_;
  bool finished_ = false;
};

}  // namespace

std::unique_ptr<Job> CupsSpool::open(const std::string& queue, const std::string& documentName,
                                     OpenFailure& failure) {
  failure = OpenFailure{};
  // The save-as-PDF choice is no queue of the server, so it is turned down before a connection is
  // made.
  if (printerchoice::isSaveAsPdf(queue)) {
    failure = {OpenFailure::NoSuchQueue, static_cast<int>(IPP_STATUS_ERROR_NOT_FOUND)};
    return nullptr;
  }
  // Blocking connection, given up after 30000 ms.
  http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                              30000, nullptr);
  if (!http) {
    failure = {OpenFailure::NoSuchQueue, static_cast<int>(IPP_STATUS_ERROR_SERVICE_UNAVAILABLE)};
    return nullptr;
  }
  // The queue must be one the server holds (asked directly: a listing of all destinations
  // would also browse the network).
  const std::string name = lookUpQueue(http, queue, failure);
  if (name.empty()) {
    httpClose(http);
    return nullptr;
  }

  const int jobId = cupsCreateJob(http, name.c_str(), documentName.c_str(), 0, nullptr);
  if (jobId <= 0) {
    const ipp_status_t last = cupsLastError();
    failure = {isAccessRefusal(last) ? OpenFailure::AccessDenied : OpenFailure::CannotStart,
               static_cast<int>(last)};
    httpClose(http);
    return nullptr;
  }
  // From here the job object owns the connection, so the failure path below must not close it
  // again.
  auto job = std::make_unique<CupsJob>(http, name, jobId);
  if (cupsStartDocument(http, name.c_str(), jobId, documentName.c_str(), CUPS_FORMAT_RAW, 1) !=
      HTTP_STATUS_CONTINUE) {
    // The error is read before the return destroys the job, because the cancel request would
    // overwrite it.
    failure = {OpenFailure::CannotStart, static_cast<int>(cupsLastError())};
    return nullptr;  // the job's destructor cancels the job that was created
  }
  return job;
}

}  // namespace rawspool

namespace pagespool {

bool printPdfFile(const std::string& queue, const std::string& path, const std::string& title,
                  std::string& error) {
  // The deleter closes the file on every return path and is not run for a null pointer.
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) {
    error = "the print file " + path + " cannot be read";
    return false;
  }
  http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                              30000, nullptr);
  if (!http) {
    error = "the print server cannot be reached";
    return false;
  }
  rawspool::OpenFailure failure;
  const std::string name = rawspool::lookUpQueue(http, queue, failure);
  if (name.empty()) {
    httpClose(http);
    error = failure.kind == rawspool::OpenFailure::AccessDenied
                ? "access to the printer " + queue + " is denied"
                : "the printer " + queue + " was not found";
    return false;
  }
  auto reason = [](ipp_status_t status) {
    const char* text = cupsLastErrorString();
    return std::string(text && *text ? text : ippErrorString(status));
  };
  const int jobId = cupsCreateJob(http, name.c_str(), title.c_str(), 0, nullptr);
  if (jobId <= 0) {
    error = "the printer " + queue + " did not accept the job: " + reason(cupsLastError());
    httpClose(http);
    return false;
  }
  bool ok = cupsStartDocument(http, name.c_str(), jobId, title.c_str(), CUPS_FORMAT_PDF, 1) ==
            HTTP_STATUS_CONTINUE;
  char buffer[65536];
  // A short read marks the end: 150000 bytes go out as 65536, 65536 and 18928. A file of exactly
  // 131072 bytes needs a third read, which returns 0 and writes nothing.
  while (ok) {
    const size_t n = std::fread(buffer, 1, sizeof buffer, file.get());
    if (n > 0 && cupsWriteRequestData(http, buffer, n) != HTTP_STATUS_CONTINUE) ok = false;
    if (n < sizeof buffer) {
      if (std::ferror(file.get())) ok = false;
      break;
    }
  }
  if (ok) {
    const ipp_status_t status = cupsFinishDocument(http, name.c_str());
    ok = status <= IPP_STATUS_OK_CONFLICTING;
    if (!ok) error = "the printer " + queue + " refused the job: " + reason(status);
  } else {
    // The reason is taken before the cancel, whose own result would replace it.
    error = "the job could not be sent to the printer " + queue + ": " + reason(cupsLastError());
    cupsCancelJob2(http, name.c_str(), jobId, 0);
  }
  httpClose(http);
  return ok;
}

}  // namespace pagespool
