/*
 * Runs modal dialogs and keeps windows within the available area of their screen. showModal first
 * sets a file dialog's start folder, then fits the dialog to the screen, runs it through the
 * presenter or exec, and remembers the folder of an accepted choice. Fitting works out the room
 * inside the window frame, adds scrolling to a dialog that cannot shrink enough, then corrects
 * size and position. The remembered folder lasts as long as the process.
 */
#include "platform/modal.h"

#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QStandardPaths>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace {

ModalPresenter& presenter() {
  static ModalPresenter p;
  return p;
}

// Moves the dialog's content into a scroll area that fills it, so that a dialog whose least
// size is larger than the room scrolls instead of running off the screen. Done once for a
// dialog.
void scrollContent(QWidget& window, const QSize& room) {
  QLayout* content = window.layout();
  // The named scroll area doubles as the mark that this was already done; without the check a
  // second call would nest another one.
  if (!content || window.findChild<QScrollArea*>("ScrollArea_FitToScreen", Qt::FindDirectChildrenOnly)) return;
  // These are the dialog's own limits, read before its layout is exchanged.
  const QSize least = window.minimumSize();
  const QSize most = window.maximumSize();
  auto* inner = new QWidget;
  inner->setObjectName("Panel_FitToScreen");
  inner->setLayout(content);  // takes the layout and the controls it holds
  auto* scroll = new QScrollArea(&window);
  scroll->setObjectName("ScrollArea_FitToScreen");
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setWidget(inner);
  // A widget can hold just one layout, so this must follow the move of the old one to the inner
  // panel.
  auto* outer = new QVBoxLayout(&window);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(scroll);
  // A least size of 900x1000 in a room of 1000x700 becomes 900x700.
  window.setMinimumSize(least.boundedTo(room));
  // Keeps the maximum from falling below the new minimum.
  window.setMaximumSize(most.expandedTo(window.minimumSize()));
}

QString& lastFolder() {
  static QString folder;
  return folder;
}

}  // namespace

int showModal(QDialog& dialog) {
  if (auto* files = qobject_cast<QFileDialog*>(&dialog)) startFileDialogInUsersFolder(*files);
  fitToAvailableScreen(dialog);
  const int result = presenter() ? presenter()(dialog) : dialog.exec();
  // A cancelled dialog leaves the remembered folder as it was.
  if (auto* files = qobject_cast<QFileDialog*>(&dialog); files && result == QDialog::Accepted)
    rememberFileDialogFolder(*files);
  return result;
}

ModalPresenter setModalPresenter(ModalPresenter p) {
  ModalPresenter old = std::move(presenter());
  presenter() = std::move(p);
  return old;
}

QRect availableScreenArea(const QWidget& window) {
  const QScreen* screen = nullptr;
  // A window's position says something only once it is shown or was moved; until then the owner's
  // screen is used, then the primary one.
  if (window.isVisible() || window.testAttribute(Qt::WA_Moved)) {
    screen = QGuiApplication::screenAt(window.geometry().center());
    if (!screen) screen = window.screen();
  }
  if (!screen && window.parentWidget()) screen = window.parentWidget()->window()->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  // An empty rectangle tells callers that there is no screen to fit to.
  return screen ? screen->availableGeometry() : QRect();
}

QMargins windowFrameAllowance(const QWidget& window) {
  if (window.isVisible()) {
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    const QMargins real(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                        frame.bottom() - inner.bottom());
    // All-zero margins on a visible window are taken as a frame not yet reported, and the estimate
    // below is used.
    if (!real.isNull()) return real;
  }
  // Before the window is shown its frame is not known: allow for a title bar and thin borders.
  const QStyle* style = window.style();
  const int border = 4;
  const int title = std::max(style ? style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window) : 0, 30);
  return QMargins(border, title, border, border);
}

// With an area 1280 wide from 0, a window 400 wide at x 900 ends at 1299, 20 past the last column
// 1279, and moves to 880. The left and top limits are applied last, so a window larger than the
// area keeps its top left corner in view.
QPoint placeWithinArea(const QRect& outer, const QRect& area) {
  int x = outer.left();
  int y = outer.top();
  if (outer.right() > area.right()) x -= outer.right() - area.right();
  if (outer.bottom() > area.bottom()) y -= outer.bottom() - area.bottom();
  return QPoint(std::max(x, area.left()), std::max(y, area.top()));
}

void fitToAvailableScreen(QWidget& window) {
  if (!window.isWindow()) return;
  const QRect area = availableScreenArea(window);
  if (area.isEmpty()) return;
  // Style and layout are brought up to date first, since both affect the minimum size and the size
  // hint read below.
  window.ensurePolished();
  if (QLayout* layout = window.layout()) layout->activate();
  const QMargins frame = windowFrameAllowance(window);
  // An area of 1920x1040 with margins of 4, 30, 4 and 4 leaves 1912x1006 for the content.
  const QSize room = area.size().shrunkBy(frame);
  const QSize least = window.minimumSize();
  if (qobject_cast<QDialog*>(&window) && (least.width() > room.width() || least.height() > room.height()))
    scrollContent(window, room);
  // A window never sized opens at its preferred size: that is the size to fit.
  const bool sized = window.testAttribute(Qt::WA_Resized) || window.isVisible();
  const QSize size = sized ? window.size() : window.sizeHint().expandedTo(window.minimumSize());
  // The minimum is applied last and wins over the room. It is read anew because scrollContent may
  // have lowered it.
  const QSize fitted = size.boundedTo(room).expandedTo(window.minimumSize());
  const QSize now = window.size();
  if (fitted != size || now.width() > room.width() || now.height() > room.height()) window.resize(fitted);
  // A window not yet placed is placed by the toolkit (a dialog over its owner) within the screen.
  if (window.testAttribute(Qt::WA_Moved) || window.isVisible()) {
    // pos() includes the frame while size() does not, so the frame is added to get the outer
    // rectangle.
    const QRect outer(window.pos(), window.size().grownBy(frame));
    const QPoint topLeft = placeWithinArea(outer, area);
    if (topLeft != window.pos()) window.move(topLeft);
  }
}

QString fileDialogStartFolder() {
  // The folder may have been removed since it was remembered, so it is checked on each use.
  if (!lastFolder().isEmpty() && QFileInfo(lastFolder()).isDir()) return lastFolder();
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
  return QDir::homePath();
}

void startFileDialogInUsersFolder(QFileDialog& dialog) {
  const QString folder = QDir::cleanPath(dialog.directory().absolutePath());
  // A dialog still at the working directory counts as having no folder chosen; any other folder is
  // left alone. Cleaning both paths makes "/a/b/../b" equal "/a/b".
  if (folder != QDir::cleanPath(QDir::currentPath())) return;
  dialog.setDirectory(fileDialogStartFolder());
}

void rememberFileDialogFolder(const QFileDialog& dialog) {
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return;
  const QFileInfo info(chosen.front());
  // A chosen folder is remembered itself, a file by its parent: "/data/new.txt" gives "/data",
  // even if the file does not exist yet.
  lastFolder() = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
}
