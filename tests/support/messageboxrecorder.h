#pragma once
// Records every message box the program shows and answers it without a modal loop.
#include <deque>
#include <string>
#include <vector>

#include "platform/messagebox.h"

namespace testsupport {

class MessageBoxRecorder {
 public:
  // Installs itself as the presenter for its lifetime; restores the previous one after.
  MessageBoxRecorder();
  ~MessageBoxRecorder();
  MessageBoxRecorder(const MessageBoxRecorder&) = delete;
  MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

  // Queues the answer to the next box; without queued answers a box gets `defaultAnswer`
  // when it offers it, else its first button.
  void answerNext(MsgButton answer) { answers_.push_back(answer); }
  MsgButton defaultAnswer = MsgOk;

  const std::vector<MessageBoxRequest>& boxes() const { return boxes_; }
  size_t count() const { return boxes_.size(); }
  bool empty() const { return boxes_.empty(); }
  const MessageBoxRequest& last() const { return boxes_.back(); }
  void clear() { boxes_.clear(); }
  // True when a box with exactly this text was shown.
  bool sawText(const std::string& text) const;

 private:
  MsgButton answer(const MessageBoxRequest& r);
  std::vector<MessageBoxRequest> boxes_;
  std::deque<MsgButton> answers_;
  MessageBoxPresenter previous_;
};

// Installed by the test main: a box or modal dialog that no test expects fails the test.
void installDefaultSeams();

}  // namespace testsupport
