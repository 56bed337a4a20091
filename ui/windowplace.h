#pragma once
// Applying and storing a window's place kept in the per-computer options.
#include "core/localoptions.h"

class QWidget;

// Moves and sizes the window and sets its state (0 normal, 1 minimised, 2 maximised); does
// nothing when no place is stored (windowState -1).
void applyWindowPosition(QWidget* window, const windowPosition_t& place);
// Stores the window's state, top, left, width and height.
void storeWindowPosition(const QWidget* window, windowPosition_t& place);
// Centres the window over its owner's top window; nothing without an owner.
void centreOverOwner(QWidget* window, QWidget* owner);
