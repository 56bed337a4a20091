/*
 * Sends one raw job at a time through the spooler: Open starts it, the write calls add bytes to it
 * and Close ends it. job is used only while isOpen is true, and the two change together. Failures
 * come back as false or -1 with the reason in lastError; a successful write does not clear an
 * older reason.
 */
#include "printing/printraw.h"

#include <cstring>

#include "platform/printerchoice.h"

PrintRawClass::~PrintRawClass() { Close(); }

bool PrintRawClass::Open(const std::string& printerName, const std::string& documentName) {
  Close();  // a job still open is ended rather than left behind
  // Cleared after Close, which may just have stored the old job's failure: from here on an error
  // concerns the new job.
  lastError.clear();
  // "Save as PDF" prints pages only: a raw job has no queue there.
  if (printerchoice::isSaveAsPdf(printerName)) {
    lastError = "Unable to open specified printer";
    return false;
  }
  rawspool::OpenFailure failure;
  job = rawspool::spool().open(printerName, documentName, failure);
  if (job) {
    isOpen = true;
    return true;
  }
  switch (failure.kind) {
    case rawspool::OpenFailure::CannotStart:
      lastError = "Unable to start print job, code " + std::to_string(failure.code);
      break;
    case rawspool::OpenFailure::AccessDenied:
      lastError = "Unable to open specified printer, access is denied";
      break;
    default:
      lastError = "Unable to open specified printer";
      break;
  }
  return false;
}

int PrintRawClass::write(const char* data, size_t size) {
  if (!isOpen) {
    lastError = "PrintRawClass::WriteLine failed: Job not open";
    return -1;
  }
  int code = 0;
  if (!job->write(data, size, code)) {
    lastError = "PrintRawClass::WriteLine failed: Code " + std::to_string(code);
    return -1;
  }
  return static_cast<int>(size);
}

int PrintRawClass::WriteLine(const std::string& text) {
  // Counts the whole text, even what follows a zero byte, but not the line feed: 4094 characters
  // still pass and make 4095 bytes.
  if (text.size() > kMaxLineLength) {
    lastError = "PrintRawClass::WriteLine failed: Line too long";
    return -1;
  }
  std::string line(text.c_str(), std::strlen(text.c_str()));
  line += '\n';
  return write(line);
}

bool PrintRawClass::Close() {
  if (!isOpen) return true;
  std::string error;
  const bool ended = job->finish(error);
  // Released even when finish failed, so a second Close finds nothing open and returns true.
  job.reset();
  isOpen = false;
  if (!ended) lastError = "Unable to end print job: " + error;
  return ended;
}
