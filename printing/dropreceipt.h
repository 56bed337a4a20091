#pragma once
// The receipt of one drop on the till's receipt printer: the drop's date, van, slot and
// instructions and the items to deliver and to collect, laid out by the organisation's receipt
// template. Value tags ("[drop_date]", "[drop_items_list]", ...) are replaced at every
// occurrence; the blocks "[name]...[/name]" of the conditions that do not hold are removed,
// and the markers of the blocks kept are deleted.
//
//   PrintClass print;
//   if (!print.printDropReceipt(dropId)) showMessageBox("Cannot Print", print.getLastError(), ...);
#include <string>

class PrintClass {
 public:
  PrintClass() = default;
  ~PrintClass() = default;

  std::string getLastError() const { return lastError; }
  // Builds the receipt and prints it, titled "Receipt", at the per-computer receipt width;
  // false with the last error set when the drop is missing or the printer cannot be used.
  bool printDropReceipt(int dropId);

 private:
  // The receipt's text; false with the last error set when the drop is missing.
  bool buildDropReceipt(int dropId, std::string& text);
  std::string lastError;
};
