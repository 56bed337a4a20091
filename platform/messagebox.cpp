/*
 * Shows a message box described by a request and returns the chosen button in the program's own
 * flags. The overloads fill a request and pass it to one function, which gives it to the installed
 * presenter or, without one, to a real Qt box. The real box finds an owner window, translates
 * buttons through one table in both directions, and centres itself over the owner once its size is
 * known.
 */
#include "platform/messagebox.h"

#include <QApplication>
#include <QMessageBox>
#include <QShowEvent>

#include "platform/modal.h"
#include "platform/qtext.h"

namespace {

// A function-local static is built on first use, so a presenter can be set even during static
// initialisation.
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

// The order sets the answer: a box with Yes and No gives MsgNo, one with Ok and Cancel gives
// MsgCancel, and one with just Abort and Retry gives MsgNone.
MsgButton closedAnswer(unsigned buttons) {
  for (MsgButton b : {MsgCancel, MsgNo, MsgOk, MsgClose})
    if (buttons & b) return b;
  return MsgNone;
}

// A box that, once the toolkit has given it its size, stands centred over its owner's window
// and within that window's screen.
class OwnedBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  void showEvent(QShowEvent* event) override {
    // The base class runs first because it settles the box's size, which the centring below needs.
    QMessageBox::showEvent(event);
    if (QWidget* owner = parentWidget()) {
      const QRect place = placeOverOwner(frameGeometry().size(), owner->window()->frameGeometry(),
                                         availableScreenArea(*owner->window()));
      move(place.topLeft());
    }
  }
};

MsgButton showReal(const MessageBoxRequest& r) {
  OwnedBox box(messageBoxOwner(r.parent));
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
  // A request with no known flag still gets an Ok button, so the box can be answered.
  if (!qb) qb = QMessageBox::Ok;
  box.setStandardButtons(qb);
  // MsgNone matches no entry, which leaves the default button to the toolkit.
  for (const auto& m : kButtons)
    if (m.ours == r.defaultButton) box.setDefaultButton(m.qt);
  const int result = box.exec();
  for (const auto& m : kButtons)
    if (result == m.qt) return m.ours;
  // Reached when the result is none of the table's buttons.
  return closedAnswer(r.buttons);
}

}  // namespace

QWidget* messageBoxOwner(QWidget* requested) {
  // An owner that is hidden would give the box no useful place, so the search goes on to the
  // windows below.
  if (requested && requested->window()->isVisible()) return requested->window();
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  if (QWidget* active = QApplication::activeWindow()) return active;
  // No window has the focus (the program is behind another, or a box comes from a timer): the
  // last of the program's windows on show.
  QWidget* last = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && !w->isMinimized() && w->windowType() != Qt::ToolTip && w->windowType() != Qt::Popup &&
        w->windowType() != Qt::SplashScreen)
      last = w;
  return last ? last : requested;
}

// A box of 400x200 over an owner at (100, 100) of 800x600 starts at (300, 300). A box larger than
// its owner gets a negative offset and overhangs evenly on both sides. An empty area means no
// screen is known, and the centred place is kept.
QRect placeOverOwner(const QSize& box, const QRect& owner, const QRect& area) {
  const QRect centred(
      QPoint(owner.x() + (owner.width() - box.width()) / 2, owner.y() + (owner.height() - box.height()) / 2), box);
  return QRect(area.isEmpty() ? centred.topLeft() : placeWithinArea(centred, area), box);
}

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
  // The old presenter is moved out before the new one is stored, so a caller can hand it back
  // later to restore it.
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
