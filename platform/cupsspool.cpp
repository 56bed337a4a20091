#include "platform/cupsspool.h"

#include <cups/cups.h>

namespace rawspool {
namespace {

bool isAccessRefusal(ipp_status_t status) {
  return status == IPP_STATUS_ERROR_FORBIDDEN || status == IPP_STATUS_ERROR_NOT_AUTHORIZED ||
         status == IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED;
}

// The queue's own name, or empty with the failure set.
std::string lookUpQueue(http_t* http, const std::string& queue, OpenFailure& failure) {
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
  ipp_t* response = cupsDoRequest(http, request, "/");
  std::string name;
  const ipp_status_t status = cupsLastError();
  if (status <= IPP_STATUS_OK_CONFLICTING) {
    ipp_attribute_t* attr = ippFindAttribute(response, "printer-name", IPP_TAG_NAME);
    name = attr ? ippGetString(attr, 0, nullptr) : queue.c_str();
  } else {
    failure = {isAccessRefusal(status) ? OpenFailure::AccessDenied : OpenFailure::NoSuchQueue,
               static_cast<int>(status)};
  }
  ippDelete(response);
  return name;
}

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
    if (status == HTTP_STATUS_CONTINUE) return true;
    const ipp_status_t last = cupsLastError();
    errorCode = last != IPP_STATUS_OK ? static_cast<int>(last) : static_cast<int>(status);
    return false;
  }

  bool finish(std::string& error) override {
    if (finished_) return true;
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
  auto job = std::make_unique<CupsJob>(http, name, jobId);
  if (cupsStartDocument(http, name.c_str(), jobId, documentName.c_str(), CUPS_FORMAT_RAW, 1) !=
      HTTP_STATUS_CONTINUE) {
    failure = {OpenFailure::CannotStart, static_cast<int>(cupsLastError())};
    return nullptr;  // the job's destructor cancels the job that was created
  }
  return job;
}

}  // namespace rawspool
