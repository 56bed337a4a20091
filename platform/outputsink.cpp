/*
 * Keeps one process-wide pointer to the sink, without owning it, and forwards lines and clearing
 * to it; a line written while it is null is dropped, not queued for later.
 */
#include "platform/outputsink.h"

namespace {
OutputSink* sink = nullptr;
}  // namespace

void setOutputSink(OutputSink* newSink) { sink = newSink; }
OutputSink* outputSink() { return sink; }

void writeOutput(const std::string& text) {
  if (sink) sink->addStyledLine(text, clWindowText, false);
}

void writeOutputBold(const std::string& text) {
  if (sink) sink->addStyledLine(text, clWindowText, true);
}

void writeOutputColoured(const std::string& text, const QColor& colour) {
  if (sink) sink->addStyledLine(text, colour, false);
}

void clearOutput() {
  if (sink) sink->clearLines();
}
