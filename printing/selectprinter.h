#pragma once
// The modal dialog in which the user picks a printer: a page printer (the installed printers,
// then "Save as PDF") or a label printer (the installed printers only).
#include <QDialog>

#include <optional>
#include <string>

class QComboBox;
class QLabel;
class QPushButton;

class TForm_SelectPrinter : public QDialog {
  Q_OBJECT
 public:
  enum class Kind { Page, Label };

  explicit TForm_SelectPrinter(QWidget* owner = nullptr);

  // Fills the list, the current printer selected, or printerName when it is listed, and sets
  // the caption; false after telling the user when no printer can be offered (a label printer
  // on a computer without printers).
  bool setup(const std::string& caption, const std::string& printerName, Kind kind = Kind::Page);
  bool wasSelected() const { return selected; }
  std::string getPrinterName() const { return chosenPrinterName; }

  // Creates, sets up and shows the dialog; the chosen printer, or nothing. The program
  // registers it as the printer chooser.
  static std::optional<std::string> choose(QWidget* owner, const std::string& caption,
                                           const std::string& printerName);
  // The same for a label printer.
  static std::optional<std::string> chooseLabelPrinter(QWidget* owner, const std::string& caption,
                                                       const std::string& printerName);

  QLabel* Label_Printer = nullptr;
  QComboBox* ComboBox_PrinterNames = nullptr;
  QPushButton* Button_OK = nullptr;
  QPushButton* Button_Cancel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  static std::optional<std::string> chooseOf(Kind kind, QWidget* owner, const std::string& caption,
                                             const std::string& printerName);
  void Button_OKClick();
  void Button_CancelClick();
  bool selected = false;
  std::string chosenPrinterName;
};
