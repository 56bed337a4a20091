#include "platform/messagebox.h"

#include <QApplication>
#include <QMessageBox>

#include "platform/qtext.h"

namespace {

MessageBoxPresenter& presenter() {
  static MessageBoxPresenter p;
  return p;
}

struct ButtonMap {
  MsgButton ours;
  QMessageBox::StandardButton qt;
};

constexpr ButtonMap kButtons[] = {
    {MsgOk, QMessageBox::Ok},         {MsgCancel, QMessageBox::Cancel},
    {MsgYes, QMessageBox::Yes},       {MsgNo, QMessageBox::No},
    {MsgAbort, QMessageBox::Abort},   {MsgRetry, QMessageBox::Retry},
    {MsgIgnore, QMessageBox::Ignore}, {MsgYesToAll, QMessageBox::YesToAll},
    {MsgNoToAll, QMessageBox::NoToAll}, {MsgClose, QMessageBox::Close},
};

MsgButton closedAnswer(unsigned buttons) {
  for (MsgButton b : {MsgCancel, MsgNo, MsgOk, MsgClose})
    if (buttons & b) return b;
  return MsgNone;
}

MsgButton showReal(const MessageBoxRequest& r) {
  QMessageBox box(r.parent ? r.parent : QApplication::activeWindow());
  box.setWindowTitle(toQ(r.caption));
  box.setText(toQ(r.text));
  switch (r.icon) {
    case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
  }
  QMessageBox::StandardButtons qb;
  for (const auto& m : kButtons)
    if (r.buttons & m.ours) qb |= m.qt;
  if (!qb) qb = QMessageBox::Ok;
  box.setStandardButtons(qb);
  for (const auto& m : kButtons)
    if (m.ours == r.defaultButton) box.setDefaultButton(m.qt);
  const int result = box.exec();
  for (const auto& m : kButtons)
    if (result == m.qt) return m.ours;
  return closedAnswer(r.buttons);
}

}  // namespace

MsgButton showMessageBox(const MessageBoxRequest& request) {
  if (presenter()) return presenter()(request);
  return showReal(request);
}

MsgButton showMessageBox(const std::string& caption, const std::string& text, MsgIcon icon,
                         unsigned buttons, MsgButton defaultButton) {
  MessageBoxRequest r;
  r.caption = caption;
  r.text = text;
  r.icon = icon;
  r.buttons = buttons;
  r.defaultButton = defaultButton;
  return showMessageBox(r);
}

MessageBoxPresenter setMessageBoxPresenter(MessageBoxPresenter p) {
  MessageBoxPresenter old = std::move(presenter());
  presenter() = std::move(p);
  return old;
}

MsgButton showMessageBox(QWidget* parent, const std::string& caption, const std::string& text, MsgIcon icon,
                         unsigned buttons) {
  MessageBoxRequest r;
  r.caption = caption;
  r.text = text;
  r.icon = icon;
  r.buttons = buttons;
  r.parent = parent;
  return showMessageBox(r);
}
