/*
 * Replaces the program's message box presenter while it lives, recording each request and
 * answering at once. The previous presenter is put back at the end, so nested recorders must end
 * in reverse order.
 */
#include "support/messageboxrecorder.h"

#include <gtest/gtest.h>

namespace testsupport {

MessageBoxRecorder::MessageBoxRecorder() {
  previous_ = setMessageBoxPresenter([this](const MessageBoxRequest& r) { return answer(r); });
}

MessageBoxRecorder::~MessageBoxRecorder() { setMessageBoxPresenter(std::move(previous_)); }

bool MessageBoxRecorder::sawText(const std::string& text) const {
  for (const auto& b : boxes_)
    if (b.text == text) return true;
  return false;
}

MsgButton MessageBoxRecorder::answer(const MessageBoxRequest& r) {
  boxes_.push_back(r);
  // Queued answers come first, then the default if offered, then the lowest button bit offered.
  if (!answers_.empty()) {
    const MsgButton a = answers_.front();
    answers_.pop_front();
    return a;
  }
  if (r.buttons & defaultAnswer) return defaultAnswer;
  for (unsigned bit = 1; bit != 0 && bit <= MsgClose; bit <<= 1)
    if (r.buttons & bit) return static_cast<MsgButton>(bit);
  return MsgOk;
}

}  // namespace testsupport
