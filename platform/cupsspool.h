#pragma once
// The CUPS spooler as a raw spool: one IPP connection per job to the server libcups names
// (CUPS_SERVER, client.conf, else the local scheduler).
#include <string>

#include "platform/rawspool.h"

namespace rawspool {

class CupsSpool : public Spool {
 public:
  std::unique_ptr<Job> open(const std::string& queue, const std::string& documentName,
                            OpenFailure& failure) override;
};

}  // namespace rawspool

namespace pagespool {

// Hands a finished page job's PDF file to the queue as one job titled so; false with the
// spooler's reason. The file is read to its end before the job is closed.
bool printPdfFile(const std::string& queue, const std::string& path, const std::string& title,
                  std::string& error);

}  // namespace pagespool
