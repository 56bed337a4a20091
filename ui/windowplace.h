#pragma once
// Applying and storing a window's place kept in the per-computer options.
#include "core/localoptions.h"

class QWidget;

// Moves and sizes the window and sets its state (0 normal, 1 minimised, 2 maximised); does
// nothing when no place is stored (windowState -1). A place stored on a larger screen is
// fitted to the available area of this one (fitToAvailableScreen).
void applyWindowPosition(QWidget* window, const windowPosition_t& place);
// The stored place when there is one, else the window's own size fitted to its screen: the step
// every top-level window takes as it is shown.
void placeOnScreen(QWidget* window, const windowPosition_t& place);
// Fits the window to the available area of its screen and shows it (a top-level window that
// is not shown through the modal seam).
void showFitted(QWidget* window);
// Stores the window's state, top, left, width and height.
void storeWindowPosition(const QWidget* window, windowPosition_t& place);
// Centres the window over its owner's top window, within the owner's screen; nothing without an
// owner.
void centreOverOwner(QWidget* window, QWidget* owner);
