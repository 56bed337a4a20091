#pragma once
// The till's cash drawer, which hangs on the receipt printer and opens when the printer receives
// the drawer-kick pulse.
namespace transactions {

// Opens the drawer: checks that a drawer is connected (per-computer option) and the operator's
// right to open it during a sale or on demand (with the one-action override), writes the
// activity line, then sends the pulse as one raw job "Open Drawer" to the receipt printer.
// True when the pulse was written; every failure but a refused right shows its reason.
bool openCashDrawer(bool duringSale);

}  // namespace transactions
