#pragma once
// The one way every message box of the program is shown. Tests replace the presenter
// with a recorder that answers each box without a modal loop.
#include <QRect>
#include <functional>
#include <string>

class QWidget;

enum class MsgIcon { None, Information, Warning, Error, Question };

// Buttons as flags; the answer is one of them.
enum MsgButton : unsigned {
  MsgNone = 0,
  MsgOk = 1u << 0,
  MsgCancel = 1u << 1,
  MsgYes = 1u << 2,
  MsgNo = 1u << 3,
  MsgAbort = 1u << 4,
  MsgRetry = 1u << 5,
  MsgIgnore = 1u << 6,
  MsgYesToAll = 1u << 7,
  MsgNoToAll = 1u << 8,
  MsgClose = 1u << 9,
};

struct MessageBoxRequest {
  std::string caption;
  std::string text;
  MsgIcon icon = MsgIcon::None;
  unsigned buttons = MsgOk;
  MsgButton defaultButton = MsgNone;  // MsgNone: the first of the buttons
  QWidget* parent = nullptr;
};

using MessageBoxPresenter = std::function<MsgButton(const MessageBoxRequest&)>;

// Shows the box and returns the button pressed (MsgCancel, or MsgNo, or MsgOk when the box was
// closed without a choice, whichever of them the box has).
MsgButton showMessageBox(const MessageBoxRequest& request);
MsgButton showMessageBox(const std::string& caption, const std::string& text, MsgIcon icon,
                         unsigned buttons = MsgOk, MsgButton defaultButton = MsgNone);
// The same, owned by parent: the box stands over that window.
MsgButton showMessageBox(QWidget* parent, const std::string& caption, const std::string& text, MsgIcon icon,
                         unsigned buttons = MsgOk);

// Installs a presenter in place of the real boxes; an empty function restores them.
// Returns the presenter that was installed before.
MessageBoxPresenter setMessageBoxPresenter(MessageBoxPresenter presenter);

// The window a box stands over: the requested owner's window when it is on show, else the
// active modal dialog, else the active window, else the top visible window (a box never opens
// at the screen's corner for want of an owner).
QWidget* messageBoxOwner(QWidget* requested);
// Where a box of the given outer size stands: centred over its owner's outer rectangle and moved
// within area (the owner screen's available area) by as little as it takes.
QRect placeOverOwner(const QSize& box, const QRect& owner, const QRect& area);
