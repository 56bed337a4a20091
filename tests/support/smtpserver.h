#pragma once
// A real SMTP server for the tests: Debian's aiosmtpd (python3-aiosmtpd) run by
// tests/support/smtpserver.py on a free loopback port. It offers STARTTLS with a certificate
// made for the test (trusted by no system store) and AUTH LOGIN of one user name and password
// only after the upgrade, and stores each message it accepts in a folder of its own. It ends
// when the object goes, and with the test program in any case (its standard input closes).
//
//   testsupport::SmtpServer server("user", "secret");   // throws std::runtime_error on failure
//   setSmtpPort(server.port());
//   setSmtpExtraTrustedCertificates(server.certificateFile());
//   ... send ...
//   server.waitForMessages(1)                           // the messages as received
#include <QProcess>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "support/waits.h"

namespace testsupport {

class SmtpServer {
 public:
  SmtpServer(const std::string& user, const std::string& password);
  ~SmtpServer();
  SmtpServer(const SmtpServer&) = delete;
  SmtpServer& operator=(const SmtpServer&) = delete;

  int port() const { return port_; }
  std::string certificateFile() const;

  // Waits, at most timeoutMs, until count messages have been stored; returns every stored
  // message so far, in order (the bytes after DATA, dot-stuffing undone).
  std::vector<std::string> waitForMessages(size_t count, int timeoutMs = kOutsideWaitMs);
  // The MAIL FROM and RCPT TO addresses of message n (from 1), a line each.
  std::string envelope(size_t n) const;

 private:
  QTemporaryDir dir_;
  QProcess process_;
  int port_ = 0;
  std::vector<std::string> stored_;
};

// The .xlsx file as an independent reader (Debian's openpyxl, run by tests/support/xlsxdump.py)
// reads it: "sheet NAME" for each sheet, then "REF<tab>KIND<tab>VALUE[<tab>FORMULA]" for each
// cell that holds something (KIND is the value's Python type: str, int, float, bool, datetime,
// NoneType). A line "error: ..." when the reader fails.
std::vector<std::string> readXlsxIndependently(const std::string& file);

}  // namespace testsupport
