#pragma once
// The daily summary of a site location: the money the day's payment transactions took per
// payment method, the day's invoice lines broken down by category or description, the invoice
// totals, a "DS-" barcode and the time of printing, on the receipt printer or a page printer.
// The Checkout section's "Print Summary" opens the dialog on its By Day site and day:
//
//   TForm_PrintDailySummary dialog(owner);
//   dialog.initialise(locationId, day);
//   showModal(dialog);
#include <QDialog>

#include <string>

#include "values/datetime.h"

class QCalendarWidget;
class QLabel;
class QLineEdit;
class QPushButton;
class TFrame_LocationPicker;

class TForm_PrintDailySummary : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_PrintDailySummary(QWidget* owner = nullptr);

  // The location selected (or "(use current location)" when it is not listed), the day, and
  // this computer's receipt printer, else its regular printer.
  void initialise(int locationId, DateTime date);
  // Creates the dialog owned by owner, initialises it, shows it modally and frees it; the
  // program registers it with the basket's "Print Summary".
  static void openForDay(QWidget* owner, int locationId, DateTime day);

  void Button_SetRegularPrinterClick();
  void Button_PrintClick();
  void Button_CancelClick();

  TFrame_LocationPicker* Frame_LocationPicker1 = nullptr;
  QCalendarWidget* MonthCalendar1 = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* Edit_PrinterName = nullptr;
  QPushButton* Button_SetRegularPrinter = nullptr;
  QPushButton* Button_Print = nullptr;
  QPushButton* Button_Cancel = nullptr;
};

namespace transactions {

// Prints the summary of that day at that location on the named printer. True once the job has
// ended; false, with the reason in a "Cannot Print" message, when the job does not begin or a
// read of the day's rows fails (the job is then abandoned: nothing of it is printed).
bool printDailySummary(DateTime date, int locationId, const std::string& printerName);

// The summary's barcode: "DS-", the day as yyyymmdd and the location id, nothing between
// ("DS-202405013" for location 3 on 1 May 2024), as the Scan Barcode section reads it back.
std::string dailySummaryBarcodeText(DateTime date, int locationId);

}  // namespace transactions
