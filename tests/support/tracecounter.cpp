/*
 * Saves the current output sink, takes its place while support mode is on, and counts collected
 * lines by plain substring, one per line.
 */
#include "tracecounter.h"

#include "values/identity.h"

namespace testsupport {

TraceCounter::TraceCounter() : previous_(outputSink()) {
  setOutputSink(this);
  supportModeEnabled = true;
}

TraceCounter::~TraceCounter() {
  supportModeEnabled = false;
  setOutputSink(previous_);
}

int TraceCounter::count(const std::string& part) const {
  int n = 0;
  for (const std::string& line : lines) n += line.find(part) != std::string::npos ? 1 : 0;
  return n;
}

}  // namespace testsupport
