#pragma once
// The one way every modal dialog of the program is shown. Tests install a driver that
// receives the dialog, works it by its control names and closes it, without a modal loop.
//
// Every dialog shown here is first fitted to the available area of its screen
// (fitToAvailableScreen), and a file dialog that no caller pointed at a folder starts in the
// folder last used by a file dialog, else in the user's documents folder.
#include <QMargins>
#include <QRect>
#include <QString>
#include <functional>

class QDialog;
class QFileDialog;
class QWidget;

using ModalPresenter = std::function<int(QDialog&)>;

// Shows the dialog modally and returns its result (QDialog::Accepted or Rejected, or the
// value given to done()).
int showModal(QDialog& dialog);

// Installs a presenter in place of QDialog::exec; an empty function restores it.
// Returns the presenter installed before.
ModalPresenter setModalPresenter(ModalPresenter presenter);

// The available area (the screen less its panels) of the screen the window is on, or will open
// on: its own once shown, else its owner's, else the primary screen's.
QRect availableScreenArea(const QWidget& window);
// The window frame's margins: the real ones once the window is shown, else an allowance for a
// title bar and borders.
QMargins windowFrameAllowance(const QWidget& window);
// Where a window's outer rectangle (frame included) goes so that it lies within area: the place
// asked for, moved in by as little as it takes (one larger than the area keeps its top-left
// corner on the area). Returns the new top-left corner.
QPoint placeWithinArea(const QRect& outer, const QRect& area);
// Shrinks the window, frame included, to the available area of its screen (never below its
// minimum size) and, when it has been given a place, moves it within that area. The window's
// layout is settled first, so that its minimum size is known.
void fitToAvailableScreen(QWidget& window);

// The folder a file dialog starts in: the one last used, else the user's documents folder
// (the home folder when there is none).
QString fileDialogStartFolder();
// Starts the dialog in fileDialogStartFolder() unless its directory was set to another folder
// than the program's working folder.
void startFileDialogInUsersFolder(QFileDialog& dialog);
// Remembers the folder of the dialog's first chosen file as the one last used.
void rememberFileDialogFolder(const QFileDialog& dialog);
