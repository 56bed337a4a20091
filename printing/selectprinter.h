#pragma once
// The modal dialog in which the user picks one of the installed printers.
#include <QDialog>

#include <optional>
#include <string>

class QComboBox;
class QLabel;
class QPushButton;

class TForm_SelectPrinter : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_SelectPrinter(QWidget* owner = nullptr);

  // Fills the list, the current printer selected, or printerName when it is installed, and
  // sets the caption; false after telling the user when no printer is installed.
  bool setup(const std::string& caption, const std::string& printerName);
  bool wasSelected() const { return selected; }
  std::string getPrinterName() const { return chosenPrinterName; }

  // Creates, sets up and shows the dialog; the chosen printer, or nothing. The program
  // registers it as the printer chooser.
  static std::optional<std::string> choose(QWidget* owner, const std::string& caption,
                                           const std::string& printerName);

  QLabel* Label_Printer = nullptr;
  QComboBox* ComboBox_PrinterNames = nullptr;
  QPushButton* Button_OK = nullptr;
  QPushButton* Button_Cancel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Button_OKClick();
  void Button_CancelClick();
  bool selected = false;
  std::string chosenPrinterName;
};
