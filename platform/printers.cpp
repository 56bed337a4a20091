#include "platform/printers.h"

#include <QPrinterInfo>

#include "platform/qtext.h"

namespace printers {

std::string currentPrinterName() {
  const QString def = QPrinterInfo::defaultPrinterName();
  if (!def.isEmpty()) return fromQ(def);
  const QStringList all = QPrinterInfo::availablePrinterNames();
  return all.isEmpty() ? std::string() : fromQ(all.front());
}

std::vector<std::string> installedPrinterNames() {
  std::vector<std::string> out;
  for (const QString& name : QPrinterInfo::availablePrinterNames()) out.push_back(fromQ(name));
  return out;
}

}  // namespace printers

std::string getCurrentPrinterName() { return printers::currentPrinterName(); }
