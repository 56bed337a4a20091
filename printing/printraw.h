#pragma once
// A raw printer job: bytes sent unchanged to a named printer queue as one job (label printers
// take their label text this way, the till its cash-drawer command).
#include <memory>
#include <string>

#include "platform/rawspool.h"

class PrintRawClass {
 public:
  PrintRawClass() = default;
  ~PrintRawClass();
  PrintRawClass(const PrintRawClass&) = delete;
  PrintRawClass& operator=(const PrintRawClass&) = delete;

  std::string GetLastError() const { return lastError; }
  // Opens the printer and starts a raw document; false with the last error set.
  bool Open(const std::string& printerName, const std::string& documentName);
  // Writes the text, up to its first zero byte, and one line feed; the number of bytes
  // written, or -1 with the last error set. Texts over 4094 characters are refused.
  int WriteLine(const std::string& text);
  // Writes bytes of the caller's own, unchanged, on the open job; the number of bytes
  // written, or -1 with the last error set.
  int write(const char* data, size_t size);
  int write(const std::string& bytes) { return write(bytes.data(), bytes.size()); }
  // Ends the document when one is open (true when nothing is open). False, with the last error
  // set, when the spooler refused the job at its end: then nothing was printed.
  bool Close();
  bool opened() const { return isOpen; }

  static constexpr size_t kMaxLineLength = 4094;

 private:
  std::string lastError;
  bool isOpen = false;
  std::unique_ptr<rawspool::Job> job;
};
