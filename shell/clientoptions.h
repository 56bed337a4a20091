/*
 * Declares a tabbed dialog whose controls are public raw pointers, so code outside the class can
 * read a control or call a click handler directly. Six private build methods stand behind the
 * groups of controls, one for each group heading below. Beyond the controls the dialog keeps
 * little state of its own: the list of invoice copy names and a flag for the scan delay. The scan
 * delay has two controls, a spin box and a slider, with one change handler each.
 */
#pragma once
// This computer's settings: the connection profiles, the printers, the scanner timing, the
// till's receipt printer and printing defaults, list and export behaviour and the SQL trace.
// It writes to memory only (the main window stores the options when it closes). OK applies the
// controls; the connection profiles and the advanced barcode printers change at once, and
// Cancel does not undo them.
//
//   TForm_ClientOptions options(mainWindow);
//   options.loadOptions();
//   showModal(options);
#include <QDialog>

#include <string>
#include <vector>

// Forward declarations are enough because the class holds only pointers to controls; code that
// uses a control through one of them must include its Qt header itself.
class QCheckBox;
class QFileDialog;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QTreeWidget;

class TForm_ClientOptions : public QDialog {
  Q_OBJECT
 public:
  // With an owner, Qt deletes the dialog together with it, so a dialog made on the stack must go
  // out of scope before its owner does.
  explicit TForm_ClientOptions(QWidget* owner = nullptr);

  void loadOptions();
  // An index passed on to TForm_ConnectionProperties::setup must name an existing profile: that
  // dialog casts it to size_t, so -1 would turn into a huge index.
  int getSelectedConnectionIndex() const;
  void fillConnectionsList(bool keepView);
  void addConnection();
  void removeConnection();
  void fillAdvancedBarcodePrintersList(bool keepView);
  void fillInvoiceCopyNamesList();
  void addInvoiceCopyName();
  void editInvoiceCopyName();
  void removeInvoiceCopyName();
  void setScanIntervalDelay(int milliseconds);
  // Returns a reference, not a copy: it follows later changes to the list and is valid only while
  // the dialog lives.
  const std::vector<std::string>& getCopyNames() const { return copyNames; }

  // Ordinary methods, not declared slots, so each needs an explicit connect to its button.
  void Button_OKClick();
  void Button_CancelClick();
  void Button_ConnectionPropertiesClick();
  void Button_SetRegularPrinterClick();
  void Button_ChangeDefaultBarcodePrinterClick();
  void Button_ChangeReceiptPrinterClick();
  void Button_AdvancedBarcodePrinterChangeClick();
  void Button_AdvancedBarcodePrinterDefaultClick();
  void Button_TestScannerClick();
  void Button_BrowseQueryLogFilenameClick();
  void Button_ViewQueryLogClick();
  void CheckBox_PrintSoldLabelsByDefaultClick();

  // The class declares no destructor to delete the controls, so each one needs a Qt parent to be
  // freed.
  QPushButton* Button_OK = nullptr;
  QPushButton* Button_Cancel = nullptr;
  QTabWidget* RzPageControl1 = nullptr;
  // Data
  QPlainTextEdit* Memo_ConnectionsInfo = nullptr;
  QTreeWidget* RzListView_Connections = nullptr;
  QPushButton* Button_AddConnection = nullptr;
  QPushButton* Button_RemoveConnection = nullptr;
  QPushButton* Button_ConnectionProperties = nullptr;
  // Printing
  QLineEdit* Edit_RegularPrinterName = nullptr;
  QPushButton* Button_SetRegularPrinter = nullptr;
  QPushButton* Button_ClearRegularPrinter = nullptr;
  QCheckBox* CheckBox_RegularPrinterAsk = nullptr;
  QCheckBox* CheckBox_RegularPrinterLandscape = nullptr;
  QLineEdit* Edit_DefaultBarcodePrinterName = nullptr;
  QPushButton* Button_ChangeDefaultBarcodePrinter = nullptr;
  QPushButton* Button_ClearDefaultBarcodePrinter = nullptr;
  QTreeWidget* RzListView_AdvancedBarcodePrinters = nullptr;
  QPushButton* Button_AdvancedBarcodePrinterChange = nullptr;
  QPushButton* Button_AdvancedBarcodePrinterDefault = nullptr;
  QLineEdit* Edit_BarcodeThinWidthMultiplier = nullptr;
  QLineEdit* Edit_BarcodeThickWidthMultiplier = nullptr;
  QSpinBox* JvSpinEdit_PrintedInvoiceAddressOffY = nullptr;
  QSpinBox* JvSpinEdit_PrintedInvoiceAddressOffX = nullptr;
  QTreeWidget* RzListView_InvoiceCopyNames = nullptr;
  QPushButton* Button_InvoiceCopy_Add = nullptr;
  QPushButton* Button_InvoiceCopy_Edit = nullptr;
  QPushButton* Button_InvoiceCopy_Remove = nullptr;
  // Barcode Scanner
  QPlainTextEdit* Memo_BarcodeScannerInfo = nullptr;
  QSpinBox* CSpinEdit_ScanIntervalDelay = nullptr;
  QSlider* TrackBar_ScanIntervalDelay = nullptr;
  QPushButton* Button_SetDelay_Symbol = nullptr;
  QPushButton* Button_SetDelay_Acan = nullptr;
  QPushButton* Button_SetDelayMetrologic = nullptr;
  QPushButton* Button_TestScanner = nullptr;
  // Selling and Receipt Printing
  QLineEdit* Edit_EPOSReceiptPrinterName = nullptr;
  QPushButton* Button_ChangeReceiptPrinter = nullptr;
  QPushButton* Button_ClearReceiptPrinter = nullptr;
  QSpinBox* CSpinEdit_ReceiptWidth = nullptr;
  QPushButton* Button_ReceiptWidthPreset_Auto = nullptr;
  QPushButton* Button_ReceiptWidth_Preset1 = nullptr;
  QPushButton* Button_ReceiptWidth_Preset2 = nullptr;
  QCheckBox* CheckBox_CashDrawerConnected = nullptr;
  QCheckBox* CheckBox_PrintEPOSReciptsByDefault = nullptr;
  QCheckBox* CheckBox_PrintEPOSInvoicesByDefault = nullptr;
  QCheckBox* CheckBox_PrintSoldLabelsByDefault = nullptr;
  QCheckBox* CheckBox_promptToPrintSoldLabelInDropEditor = nullptr;
  QCheckBox* CheckBox_confirmPrintingRemoteLabels = nullptr;
  QCheckBox* CheckBox_ShowItemNamesDualPricingSuffix = nullptr;
  // Other Options
  QSpinBox* SpinEdit_ListPadding = nullptr;
  QPushButton* Button_SetDefaultListPadding = nullptr;
  QCheckBox* CheckBox_OpenCSV = nullptr;
  QCheckBox* CheckBox_FullyExpandDropDowns = nullptr;
  // Debugging and Development
  QLineEdit* Edit_QueryLogFilename = nullptr;
  QPushButton* Button_BrowseQueryLogFilename = nullptr;
  QPushButton* Button_SetDefaultQueryLogFilename = nullptr;
  QPushButton* Button_ViewQueryLog = nullptr;
  QCheckBox* CheckBox_LogLastQuery = nullptr;
  QCheckBox* CheckBox_EnableDevFeatures = nullptr;

 protected:
  // Called only for objects on which this dialog was installed as event filter; returning true
  // keeps the event from its target.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildDataTab();
  void buildPrintingTab();
  void buildScannerTab();
  void buildSellingTab();
  void buildOtherTab();
  void buildDebuggingTab();
  // labels: a label printer, which cannot be "Save as PDF".
  void choosePrinter(QLineEdit* edit, const std::string& caption, bool labels = false);
  void scanDelaySpinChanged(int value);
  void scanDelaySliderChanged(int value);

  // The dialog's own list, so edits to the names are not among the changes that take effect at
  // once.
  std::vector<std::string> copyNames;
  // Qt emits valueChanged for values set by code too, so a handler that moves the other control
  // would be answered by that control's handler; this flag marks such a copy as under way.
  bool syncingScanDelay = false;
};

// The shortest decimal text that reads back as the same value ("1", "1.25", "0.1").
std::string shortestDecimalText(double value);
