/*
 * Plays the printer for tests: drawing calls append an Op to a list instead of producing output.
 * Document and page calls only move counters and flags, and op stamps each entry with the page and
 * font of the moment. The ops, texts and findText queries read that list, which runs on across
 * documents until clear.
 */
#include "support/recordingprintdevice.h"

#include <QImage>

namespace testsupport {

// previous_ is the last member, so the device is installed only after the others have their
// values.
RecordingPrintDevice::RecordingPrintDevice(int pageWidth, int pageHeight)
    : width_(pageWidth), height_(pageHeight), previous_(printdevice::setDevice(this)) {}

RecordingPrintDevice::~RecordingPrintDevice() { printdevice::setDevice(previous_); }

bool RecordingPrintDevice::beginDocument(std::string& error) {
  // An empty reason means no failure is pending; the reason is used up, so a retry succeeds.
  if (!beginFailure_.empty()) {
    error = beginFailure_;
    beginFailure_.clear();
    return false;
  }
  inDocument_ = true;
  page_ = 1;
  ++documents_;
  return true;
}

bool RecordingPrintDevice::newPage(std::string&) {
  ++page_;
  return true;
}

bool RecordingPrintDevice::endDocument(std::string& error) {
  if (!inDocument_) {
    error = "no document";
    return false;
  }
  inDocument_ = false;
  return true;
}

int RecordingPrintDevice::textWidth(const std::string& text) {
  // Bytes, not characters: at size 12 "abc" is 72 wide, and a single é, two bytes in UTF-8, is 48.
  return static_cast<int>(text.size()) * 2 * font_.size;
}

int RecordingPrintDevice::textHeight(const std::string&) { return 4 * font_.size; }

RecordingPrintDevice::Op RecordingPrintDevice::op(Op::Kind kind) const {
  Op o;
  o.kind = kind;
  o.page = page_;
  o.font = font_;
  return o;
}

void RecordingPrintDevice::drawText(int x, int y, const std::string& text) {
  Op o = op(Op::Text);
  o.x = x;
  o.y = y;
  o.text = text;
  ops_.push_back(o);
}

void RecordingPrintDevice::drawTextClipped(const PrintRect& clip, int x, int y, const std::string& text) {
  Op o = op(Op::ClippedText);
  o.x = x;
  o.y = y;
  o.rect = clip;
  o.text = text;
  ops_.push_back(o);
}

void RecordingPrintDevice::fillRect(const PrintRect& rect, unsigned rgb) {
  Op o = op(Op::Fill);
  o.rect = rect;
  o.rgb = rgb;
  ops_.push_back(o);
}

void RecordingPrintDevice::frameRect(const PrintRect& rect) {
  Op o = op(Op::Frame);
  o.rect = rect;
  ops_.push_back(o);
}

void RecordingPrintDevice::drawImage(const PrintRect& rect, const QImage& image) {
  Op o = op(Op::Image);
  o.rect = rect;
  o.imageWidth = image.width();
  o.imageHeight = image.height();
  ops_.push_back(o);
}

void RecordingPrintDevice::drawLine(int x1, int y1, int x2, int y2) {
  Op o = op(Op::Line);
  o.rect = {x1, y1, x2, y2};
  ops_.push_back(o);
}

std::vector<RecordingPrintDevice::Op> RecordingPrintDevice::ops(Op::Kind kind) const {
  std::vector<Op> out;
  for (const Op& o : ops_)
    if (o.kind == kind) out.push_back(o);
  return out;
}

std::vector<std::string> RecordingPrintDevice::texts() const {
  std::vector<std::string> out;
  for (const Op& o : ops_)
    if (o.kind == Op::Text || o.kind == Op::ClippedText) out.push_back(o.text);
  return out;
}

// The whole text must match, and the first hit wins. The pointer goes into ops_, so it may dangle
// after the next draw or clear.
const RecordingPrintDevice::Op* RecordingPrintDevice::findText(const std::string& text) const {
  for (const Op& o : ops_)
    if ((o.kind == Op::Text || o.kind == Op::ClippedText) && o.text == text) return &o;
  return nullptr;
}

}  // namespace testsupport
