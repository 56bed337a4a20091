/*
 * Carries a window's place between the stored options and the widget, with fitting to the screen
 * as the fallback. The stored sizes are always the normal ones, so a window kept as maximised
 * still has a place to return to. Applying a place and storing it use the same state numbers, so
 * both must change together.
 */
#include "ui/windowplace.h"

#include <QRect>
#include <QWidget>

#include "platform/modal.h"

void applyWindowPosition(QWidget* window, const windowPosition_t& place) {
  if (!window || !place.isStored()) return;
  // The normal place is set before the state, so that a maximised window can be restored to it.
  window->move(place.left, place.top);
  if (place.width > 0 && place.height > 0) window->resize(place.width, place.height);
  Qt::WindowStates state = window->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
  if (place.windowState == 1) state |= Qt::WindowMinimized;
  if (place.windowState == 2) state |= Qt::WindowMaximized;
  window->setWindowState(state);
  if (place.windowState == 0) fitToAvailableScreen(*window);
}

void placeOnScreen(QWidget* window, const windowPosition_t& place) {
  if (!window) return;
  if (place.isStored())
    applyWindowPosition(window, place);
  else
    fitToAvailableScreen(*window);
}

void showFitted(QWidget* window) {
  if (!window) return;
  fitToAvailableScreen(*window);
  window->show();
}

void storeWindowPosition(const QWidget* window, windowPosition_t& place) {
  if (!window) return;
  const Qt::WindowStates state = window->windowState();
  // Minimised is tested first: a window with both flags is stored as 1.
  place.windowState = (state & Qt::WindowMinimized) ? 1 : (state & Qt::WindowMaximized) ? 2 : 0;
  // A maximised or minimised window keeps its normal place for the next start.
  const QRect normal = place.windowState == 0 ? QRect(window->pos(), window->size())
                                              : window->normalGeometry();
  place.top = normal.y();
  place.left = normal.x();
  place.width = normal.width();
  place.height = normal.height();
}

// The window itself must not be null; only the owner is tested.
void centreOverOwner(QWidget* window, QWidget* owner) {
  if (!owner) return;
  const QRect area = owner->window()->frameGeometry();
  const QRect outer(area.center() - window->rect().center(), window->size().grownBy(windowFrameAllowance(*window)));
  window->move(placeWithinArea(outer, availableScreenArea(*owner->window())));
}
