/*
 * Stands in for the modal loop in tests. While a driver lives, a dialog the program shows goes to
 * present, which takes the oldest queued expectation, lets its handler work the dialog and returns
 * the dialog's result. A dialog without an expectation and an expectation without a dialog both
 * fail the test. click and typeText serve the handlers, and installDefaultSeams sets presenters
 * that fail on whatever is shown.
 */
#include "support/modaldriver.h"

#include <QApplication>
#include <QMetaObject>

#include "platform/qtext.h"
#include "support/messageboxrecorder.h"

namespace testsupport {

ModalDriver::ModalDriver() {
  previous_ = setModalPresenter([this](QDialog& d) { return present(d); });
}

ModalDriver::~ModalDriver() {
  setModalPresenter(std::move(previous_));
  EXPECT_TRUE(handlers_.empty()) << handlers_.size() << " expected dialog(s) never shown, first "
                                 << (handlers_.empty() ? "" : handlers_.front().name);
}

void ModalDriver::expect(const std::string& name, Handler handler) {
  handlers_.push_back({name, std::move(handler)});
}

int ModalDriver::present(QDialog& dialog) {
  const std::string name = fromQ(dialog.objectName());
  const std::string cls = dialog.metaObject()->className();
  shown_.push_back(name.empty() ? cls : name);
  if (handlers_.empty()) {
    ADD_FAILURE() << "unexpected modal dialog " << (name.empty() ? cls : name);
    return QDialog::Rejected;
  }
  // Taken off the queue before the handler runs, so a dialog opened from inside the handler meets
  // the next expectation.
  Entry e = std::move(handlers_.front());
  handlers_.pop_front();
  EXPECT_TRUE(e.name == name || e.name == cls)
      << "expected dialog " << e.name << " but " << (name.empty() ? cls : name) << " was shown";
  // Clears a result left by an earlier showing of the same dialog object.
  dialog.setResult(QDialog::Rejected);
  dialog.show();  // as the modal loop would: show events run, the form is laid out
  QApplication::processEvents();
  if (e.handler) e.handler(dialog);
  QApplication::processEvents();
  const int result = dialog.result();
  if (dialog.isVisible()) dialog.hide();
  return result;
}

void click(QWidget& parent, const std::string& buttonName) {
  auto* b = control<QAbstractButton>(parent, buttonName);
  if (!b) return;
  EXPECT_TRUE(b->isEnabled()) << buttonName << " is disabled";
  b->click();
  QApplication::processEvents();
}

void typeText(QWidget& parent, const std::string& editName, const std::string& text) {
  auto* e = control<QLineEdit>(parent, editName);
  if (!e) return;
  e->setText(toQ(text));
  // setText emits textChanged but not textEdited, so slots wired to user edits would not run
  // without this.
  emit e->textEdited(e->text());
  QApplication::processEvents();
}

void installDefaultSeams() {
  setMessageBoxPresenter([](const MessageBoxRequest& r) {
    ADD_FAILURE() << "unexpected message box: [" << r.caption << "] " << r.text;
    return MsgCancel;
  });
  setModalPresenter([](QDialog& d) {
    ADD_FAILURE() << "unexpected modal dialog " << d.objectName().toStdString();
    return static_cast<int>(QDialog::Rejected);
  });
}

}  // namespace testsupport
