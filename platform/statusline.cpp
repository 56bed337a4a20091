#include "platform/statusline.h"

#include <utility>

namespace {
StatusLineSink& sink() {
  static StatusLineSink s;
  return s;
}
}  // namespace

void setStatusLineSink(StatusLineSink newSink) { sink() = std::move(newSink); }

const StatusLineSink& statusLineSink() { return sink(); }

bool showStatusLine(const std::string& text) { return sink() && sink()(text); }
