#pragma once
// The CUPS spooler as a raw spool: one IPP connection per job to the server libcups names
// (CUPS_SERVER, client.conf, else the local scheduler).
#include "platform/rawspool.h"

namespace rawspool {

class CupsSpool : public Spool {
 public:
  std::unique_ptr<Job> open(const std::string& queue, const std::string& documentName,
                            OpenFailure& failure) override;
};

}  // namespace rawspool
