#pragma once
// Turns the support mode on for its lifetime and keeps the statements it traces, so that a test
// can count how often the program ran a statement holding a text. The previous output sink and
// the support mode off come back when it goes.
#include <string>
#include <vector>

#include "platform/outputsink.h"

namespace testsupport {

class TraceCounter : public OutputSink {
 public:
  TraceCounter();
  ~TraceCounter() override;
  TraceCounter(const TraceCounter&) = delete;
  TraceCounter& operator=(const TraceCounter&) = delete;

  void addStyledLine(const std::string& text, const QColor&, bool) override { lines.push_back(text); }
  void clearLines() override {}
  // How many traced lines hold part.
  int count(const std::string& part) const;

  std::vector<std::string> lines;

 private:
  OutputSink* previous_;
};

}  // namespace testsupport
