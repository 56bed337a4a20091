#include "till/cashdrawer.h"

#include <string>

#include "core/localoptions.h"
#include "operators/operator.h"
#include "printing/printraw.h"
#include "ui/eposwidgets.h"

namespace transactions {

namespace {

// ESC p: drawer pin 0, on for 25 and off for 250 units of 2 ms, then one zero byte.
constexpr char kDrawerKick[] = {0x1B, 0x70, 0x00, 0x19, static_cast<char>(0xFA), 0x00};

void cannotOpenDrawer(const std::string& text) { showEposMessage(text, "Cannot Open Drawer", MB_ICONERROR); }

}  // namespace

bool openCashDrawer(bool duringSale) {
  if (!localOptions.EPOS.cashDrawerConnected) {
    cannotOpenDrawer("Cannot open cash drawer because no cash drawer is connected (refer to Client Options)");
    return false;
  }
  const bool allowed = duringSale ? currentOperator.checkAllowOpenCashDrawerOnSale(true)
                                  : currentOperator.checkAllowOpenCashDrawerOnDemand(true);
  if (!allowed) return false;

  // Every attempt is logged, also when the printer then fails.
  currentOperator.logActivity(duringSale ? "Cash drawer opened during sale." : "Cash drawer opened on demand.");

  PrintRawClass job;
  if (!job.Open(localOptions.EPOS.receiptPrinterName, "Open Drawer")) {
    cannotOpenDrawer(job.GetLastError());
    return false;
  }
  if (job.write(kDrawerKick, sizeof kDrawerKick) != static_cast<int>(sizeof kDrawerKick)) {
    cannotOpenDrawer("Failed to write to printer.");
    return false;  // the job ends when it goes
  }
  // A job the spooler refuses at its end never reaches the printer: the drawer stays shut.
  if (!job.Close()) {
    cannotOpenDrawer(job.GetLastError());
    return false;
  }
  return true;
}

}  // namespace transactions
