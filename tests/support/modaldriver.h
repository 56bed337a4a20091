#pragma once
// Receives each modal dialog the program shows, works it by control names and closes it,
// without a modal loop. Handlers are queued in the order the dialogs are expected.
#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QWidget>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/modal.h"

namespace testsupport {

class ModalDriver {
 public:
  using Handler = std::function<void(QDialog&)>;

  ModalDriver();
  ~ModalDriver();
  ModalDriver(const ModalDriver&) = delete;
  ModalDriver& operator=(const ModalDriver&) = delete;

  // Expects the next modal dialog to have this objectName (or class name); the handler works
  // it (clicking a button that accepts or rejects it). A dialog the handler leaves open is
  // rejected. The result returned to the program is the dialog's result.
  void expect(const std::string& name, Handler handler);
  size_t pending() const { return handlers_.size(); }
  // objectNames of every dialog shown so far.
  const std::vector<std::string>& shown() const { return shown_; }

 private:
  int present(QDialog& dialog);
  struct Entry {
    std::string name;
    Handler handler;
  };
  std::deque<Entry> handlers_;
  std::vector<std::string> shown_;
  ModalPresenter previous_;
};

// Finds a control by its name; fails the test (and returns nullptr) when it is missing.
template <typename T>
T* control(QWidget& parent, const std::string& name) {
  T* w = parent.findChild<T*>(QString::fromStdString(name));
  EXPECT_NE(w, nullptr) << "no control named " << name << " of that kind";
  return w;
}

// Clicks the named button (it must exist and be enabled).
void click(QWidget& parent, const std::string& buttonName);
// Replaces the text of the named line edit, as typing would (textEdited is emitted).
void typeText(QWidget& parent, const std::string& editName, const std::string& text);

}  // namespace testsupport
