#include "shell/clientoptions.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

#include "core/barcodeprinters.h"
#include "core/localoptions.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "printing/selectprinter.h"
#include "shell/connectionproperties.h"
#include "shell/invoicecopynameedit.h"
#include "ui/controls.h"
#include "ui/listviewutils.h"
#include "ui/scanitems.h"
#include "ui/validate.h"

namespace {

constexpr int kMaxCopyNames = 128;

struct AdvancedPrinterRow {
  const char* labelType;
  const char* kindWord;
  std::string (*get)();
  void (*set)(const std::string&);
};

const AdvancedPrinterRow kAdvancedPrinterRows[] = {
    {"Item Labels", "item", getItemLabelPrinterName, setItemLabelPrinterName},
    {"Sold Labels (items at current location)", "sold", getSoldLabelPrinterName, setSoldLabelPrinterName},
    {"Sold Labels (items at remote location)", "sold", getRemoteSoldLabelPrinterName, setRemoteSoldLabelPrinterName},
    {"Electrical Test Labels", "electrical test", getElectricalTestLabelPrinterName,
     setElectricalTestLabelPrinterName},
    {"Service Labels", "service", getServiceLabelPrinterName, setServiceLabelPrinterName},
    {"Contact Labels", "contact", getContactLabelPrinterName, setContactLabelPrinterName},
    {"Operator Labels", "operator", getOperatorLabelPrinterName, setOperatorLabelPrinterName},
};

QTreeWidget* makeList(QWidget* parent, const char* name, const QStringList& columns) {
  auto* list = makeControl<QTreeWidget>(parent, name);
  list->setRootIsDecorated(false);
  list->setUniformRowHeights(true);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setHeaderLabels(columns);
  return list;
}

QPlainTextEdit* makeMemo(QWidget* parent, const char* name, const QString& text) {
  auto* memo = makeControl<QPlainTextEdit>(parent, name);
  memo->setReadOnly(true);
  memo->setPlainText(text);
  memo->setMaximumHeight(110);
  return memo;
}

QLineEdit* readOnlyEdit(QWidget* parent, const char* name) {
  auto* edit = makeControl<QLineEdit>(parent, name);
  edit->setReadOnly(true);
  return edit;
}

QHBoxLayout* row(std::initializer_list<QWidget*> widgets) {
  auto* layout = new QHBoxLayout;
  for (QWidget* w : widgets) layout->addWidget(w);
  return layout;
}

void selectLine(QTreeWidget* list, int index) {
  if (index < 0 || index >= list->topLevelItemCount()) return;
  list->setCurrentItem(list->topLevelItem(index));
  list->topLevelItem(index)->setSelected(true);
}

// A floating-point text as the multiplier edits hold it; nothing for any other text.
std::optional<double> parseDecimal(const std::string& text) {
  bool ok = false;
  const double value = QLocale::c().toDouble(toQ(text).trimmed(), &ok);
  if (!ok) return std::nullopt;
  return value;
}

// A spin edit that takes a typed number beyond its range and reads it as the nearest bound, as
// the scanner delay's edit does (3500 typed reads as 3000).
class ClampingSpinBox : public QSpinBox {
 public:
  using QSpinBox::QSpinBox;
  QValidator::State validate(QString& input, int& pos) const override {
    const QValidator::State state = QSpinBox::validate(input, pos);
    if (state != QValidator::Invalid) return state;
    bool number = false;
    input.trimmed().toLongLong(&number);
    return number ? QValidator::Intermediate : state;
  }
  void fixup(QString& input) const override {
    bool number = false;
    const long long typed = input.trimmed().toLongLong(&number);
    if (number) input = QString::number(std::clamp<long long>(typed, minimum(), maximum()));
  }
};

}  // namespace

std::string shortestDecimalText(double value) {
  return fromQ(QLocale::c().toString(value, 'g', QLocale::FloatingPointShortest));
}

TForm_ClientOptions::TForm_ClientOptions(QWidget* owner) : QDialog(owner) {
  setObjectName("TForm_ClientOptions");
  setWindowTitle("Client Options");
  auto* layout = new QVBoxLayout(this);
  RzPageControl1 = makeControl<QTabWidget>(this, "RzPageControl1");
  layout->addWidget(RzPageControl1, 1);
  buildDataTab();
  buildPrintingTab();
  buildScannerTab();
  buildSellingTab();
  buildOtherTab();
  buildDebuggingTab();

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  Button_OK = makeControl<QPushButton>(this, "Button_OK", "OK");
  Button_OK->setDefault(true);
  Button_Cancel = makeControl<QPushButton>(this, "Button_Cancel", "Cancel");
  Button_Cancel->setAutoDefault(false);
  buttons->addWidget(Button_OK);
  buttons->addWidget(Button_Cancel);
  layout->addLayout(buttons);
  connect(Button_OK, &QPushButton::clicked, this, [this] { Button_OKClick(); });
  connect(Button_Cancel, &QPushButton::clicked, this, [this] { Button_CancelClick(); });
  setFixedSize(sizeHint().expandedTo(QSize(720, 560)));
}

void TForm_ClientOptions::buildDataTab() {
  auto* tab = new QWidget;
  tab->setObjectName("TabSheet_Data");
  RzPageControl1->addTab(tab, "Data");
  auto* layout = new QVBoxLayout(tab);
  auto* group = new QGroupBox("Database Connections", tab);
  auto* box = new QVBoxLayout(group);
  Memo_ConnectionsInfo = makeMemo(
      group, "Memo_ConnectionsInfo",
      "To connect to an existing shared database, highlight a connection below and press \"Change Folder\" (or add a "
      "new connection).\n"
      "To set up a new shared database, copy or move the contents of the connection's folder \"server\" to a shared "
      "drive or server.\n"
      "\n"
      "The Site Location should be set to the physical location of this workstation.");
  box->addWidget(Memo_ConnectionsInfo);
  RzListView_Connections =
      makeList(group, "RzListView_Connections", {"Friendly Name", "Host Name or IP", "Server Port"});
  box->addWidget(RzListView_Connections, 1);
  Button_AddConnection = makeControl<QPushButton>(group, "Button_AddConnection", "Add");
  Button_RemoveConnection = makeControl<QPushButton>(group, "Button_RemoveConnection", "Remove");
  Button_ConnectionProperties = makeControl<QPushButton>(group, "Button_ConnectionProperties", "Connection Properties");
  auto* buttons = row({Button_AddConnection, Button_RemoveConnection, Button_ConnectionProperties});
  buttons->addStretch(1);
  box->addLayout(buttons);
  layout->addWidget(group);
  connect(Button_AddConnection, &QPushButton::clicked, this, [this] { addConnection(); });
  connect(Button_RemoveConnection, &QPushButton::clicked, this, [this] { removeConnection(); });
  connect(Button_ConnectionProperties, &QPushButton::clicked, this, [this] { Button_ConnectionPropertiesClick(); });
  connect(RzListView_Connections, &QTreeWidget::itemDoubleClicked, this,
          [this] { Button_ConnectionPropertiesClick(); });
}

void TForm_ClientOptions::buildPrintingTab() {
  auto* tab = new QWidget;
  tab->setObjectName("TabSheet_Printing");
  RzPageControl1->addTab(tab, "Printing");
  auto* layout = new QVBoxLayout(tab);

  layout->addWidget(new QLabel(
      "Regular Printer - used for printing reports, lists and item labels without barcodes (if no barcode printer is "
      "present)",
      tab));
  Edit_RegularPrinterName = readOnlyEdit(tab, "Edit_RegularPrinterName");
  Button_SetRegularPrinter = makeControl<QPushButton>(tab, "Button_SetRegularPrinter", "Change");
  Button_ClearRegularPrinter = makeControl<QPushButton>(tab, "Button_ClearRegularPrinter", "Clear");
  CheckBox_RegularPrinterAsk = makeControl<QCheckBox>(tab, "CheckBox_RegularPrinterAsk", "Ask every time");
  CheckBox_RegularPrinterLandscape = makeControl<QCheckBox>(tab, "CheckBox_RegularPrinterLandscape", "Landscape");
  layout->addLayout(row({Edit_RegularPrinterName, Button_SetRegularPrinter, Button_ClearRegularPrinter,
                         CheckBox_RegularPrinterAsk, CheckBox_RegularPrinterLandscape}));

  layout->addWidget(new QLabel("Default Barcode Printer", tab));
  Edit_DefaultBarcodePrinterName = readOnlyEdit(tab, "Edit_DefaultBarcodePrinterName");
  Button_ChangeDefaultBarcodePrinter = makeControl<QPushButton>(tab, "Button_ChangeDefaultBarcodePrinter", "Change");
  Button_ClearDefaultBarcodePrinter = makeControl<QPushButton>(tab, "Button_ClearDefaultBarcodePrinter", "Clear");
  layout->addLayout(row({Edit_DefaultBarcodePrinterName, Button_ChangeDefaultBarcodePrinter,
                         Button_ClearDefaultBarcodePrinter}));

  layout->addWidget(new QLabel(
      "Advanced Barcode Printers (for printing different types of labels to different barcode printers)", tab));
  RzListView_AdvancedBarcodePrinters =
      makeList(tab, "RzListView_AdvancedBarcodePrinters", {"Label Type", "Barcode Printer"});
  Button_AdvancedBarcodePrinterChange = makeControl<QPushButton>(tab, "Button_AdvancedBarcodePrinterChange", "Change");
  Button_AdvancedBarcodePrinterDefault =
      makeControl<QPushButton>(tab, "Button_AdvancedBarcodePrinterDefault", "Use Default");
  auto* advanced = new QHBoxLayout;
  advanced->addWidget(RzListView_AdvancedBarcodePrinters, 1);
  auto* advancedButtons = new QVBoxLayout;
  advancedButtons->addWidget(Button_AdvancedBarcodePrinterChange);
  advancedButtons->addWidget(Button_AdvancedBarcodePrinterDefault);
  advancedButtons->addStretch(1);
  advanced->addLayout(advancedButtons);
  layout->addLayout(advanced, 1);

  auto* lower = new QHBoxLayout;
  auto* multipliers = new QFormLayout;
  Edit_BarcodeThinWidthMultiplier = makeControl<QLineEdit>(tab, "Edit_BarcodeThinWidthMultiplier");
  Edit_BarcodeThickWidthMultiplier = makeControl<QLineEdit>(tab, "Edit_BarcodeThickWidthMultiplier");
  Edit_BarcodeThinWidthMultiplier->installEventFilter(this);
  Edit_BarcodeThickWidthMultiplier->installEventFilter(this);
  multipliers->addRow("Barcode Thin Width Multiplier", Edit_BarcodeThinWidthMultiplier);
  multipliers->addRow("Barcode Thick Width Multiplier", Edit_BarcodeThickWidthMultiplier);
  lower->addLayout(multipliers);
  auto* offsets = new QGroupBox("Invoice Address Offsets", tab);
  auto* offsetsForm = new QFormLayout(offsets);
  JvSpinEdit_PrintedInvoiceAddressOffY = makeControl<QSpinBox>(offsets, "JvSpinEdit_PrintedInvoiceAddressOffY");
  JvSpinEdit_PrintedInvoiceAddressOffX = makeControl<QSpinBox>(offsets, "JvSpinEdit_PrintedInvoiceAddressOffX");
  for (QSpinBox* spin : {JvSpinEdit_PrintedInvoiceAddressOffY, JvSpinEdit_PrintedInvoiceAddressOffX})
    spin->setRange(0, 100000);
  offsetsForm->addRow("Top", JvSpinEdit_PrintedInvoiceAddressOffY);
  offsetsForm->addRow("Left", JvSpinEdit_PrintedInvoiceAddressOffX);
  lower->addWidget(offsets);
  auto* copies = new QVBoxLayout;
  copies->addWidget(
      new QLabel("Invoice Copy Names - Add more copy names to print multiple copies of invoices.", tab));
  RzListView_InvoiceCopyNames = makeList(tab, "RzListView_InvoiceCopyNames", {"Copy Name"});
  copies->addWidget(RzListView_InvoiceCopyNames);
  Button_InvoiceCopy_Add = makeControl<QPushButton>(tab, "Button_InvoiceCopy_Add", "Add");
  Button_InvoiceCopy_Edit = makeControl<QPushButton>(tab, "Button_InvoiceCopy_Edit", "Edit");
  Button_InvoiceCopy_Remove = makeControl<QPushButton>(tab, "Button_InvoiceCopy_Remove", "Remove");
  copies->addLayout(row({Button_InvoiceCopy_Add, Button_InvoiceCopy_Edit, Button_InvoiceCopy_Remove}));
  lower->addLayout(copies, 1);
  layout->addLayout(lower);
  layout->addWidget(new QLabel(
      "Barcode labels may be customised within the Database Administration area under \"Label Templates\".", tab));

  connect(Button_SetRegularPrinter, &QPushButton::clicked, this, [this] { Button_SetRegularPrinterClick(); });
  connect(Button_ClearRegularPrinter, &QPushButton::clicked, Edit_RegularPrinterName, &QLineEdit::clear);
  connect(Button_ChangeDefaultBarcodePrinter, &QPushButton::clicked, this,
          [this] { Button_ChangeDefaultBarcodePrinterClick(); });
  connect(Button_ClearDefaultBarcodePrinter, &QPushButton::clicked, Edit_DefaultBarcodePrinterName,
          &QLineEdit::clear);
  connect(Button_AdvancedBarcodePrinterChange, &QPushButton::clicked, this,
          [this] { Button_AdvancedBarcodePrinterChangeClick(); });
  connect(RzListView_AdvancedBarcodePrinters, &QTreeWidget::itemDoubleClicked, this,
          [this] { Button_AdvancedBarcodePrinterChangeClick(); });
  connect(Button_AdvancedBarcodePrinterDefault, &QPushButton::clicked, this,
          [this] { Button_AdvancedBarcodePrinterDefaultClick(); });
  connect(Button_InvoiceCopy_Add, &QPushButton::clicked, this, [this] { addInvoiceCopyName(); });
  connect(Button_InvoiceCopy_Edit, &QPushButton::clicked, this, [this] { editInvoiceCopyName(); });
  connect(RzListView_InvoiceCopyNames, &QTreeWidget::itemDoubleClicked, this, [this] { editInvoiceCopyName(); });
  connect(Button_InvoiceCopy_Remove, &QPushButton::clicked, this, [this] { removeInvoiceCopyName(); });
}

void TForm_ClientOptions::buildScannerTab() {
  auto* tab = new QWidget;
  tab->setObjectName("TabSheet_BarcodeScanner");
  RzPageControl1->addTab(tab, "Barcode Scanner");
  auto* layout = new QVBoxLayout(tab);
  Memo_BarcodeScannerInfo = makeMemo(
      tab, "Memo_BarcodeScannerInfo",
      "Not all barcode scanners use terminators on the end of barcodes. The time to wait after reading a code (to "
      "recognise the code as being \n"
      "completely \n"
      "entered) may be set below.\n"
      "\n"
      "Setting a value which is too small will result in partial barcodes being read, whereas a value which is too "
      "large will result in part of the next \n"
      "code being read \n"
      "while repeat scanning items.");
  layout->addWidget(Memo_BarcodeScannerInfo);
  layout->addWidget(new QLabel("Scan Repeat Delay", tab));
  CSpinEdit_ScanIntervalDelay = makeControl<ClampingSpinBox>(tab, "CSpinEdit_ScanIntervalDelay");
  CSpinEdit_ScanIntervalDelay->setRange(0, 3000);
  CSpinEdit_ScanIntervalDelay->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
  TrackBar_ScanIntervalDelay = makeControl<QSlider>(tab, "TrackBar_ScanIntervalDelay");
  TrackBar_ScanIntervalDelay->setOrientation(Qt::Horizontal);
  TrackBar_ScanIntervalDelay->setTickPosition(QSlider::NoTicks);
  layout->addLayout(row({CSpinEdit_ScanIntervalDelay, TrackBar_ScanIntervalDelay}));
  auto* presets = new QGroupBox("Presets", tab);
  auto* presetRow = new QHBoxLayout(presets);
  Button_SetDelay_Symbol = makeControl<QPushButton>(presets, "Button_SetDelay_Symbol", "Symbol Laser");
  Button_SetDelay_Acan = makeControl<QPushButton>(presets, "Button_SetDelay_Acan", "Acan CCD");
  Button_SetDelayMetrologic =
      makeControl<QPushButton>(presets, "Button_SetDelayMetrologic", "Metrologic Voyager with Range Gate");
  presetRow->addWidget(Button_SetDelay_Symbol);
  presetRow->addWidget(Button_SetDelay_Acan);
  presetRow->addWidget(Button_SetDelayMetrologic);
  layout->addWidget(presets);
  Button_TestScanner = makeControl<QPushButton>(tab, "Button_TestScanner", "Test Now");
  auto* test = row({Button_TestScanner, new QLabel("Test barcode scanner repeat delay now (no stock is affected by "
                                                   "using this test)",
                                                   tab)});
  test->addStretch(1);
  layout->addLayout(test);
  layout->addStretch(1);

  connect(CSpinEdit_ScanIntervalDelay, &QSpinBox::valueChanged, this, &TForm_ClientOptions::scanDelaySpinChanged);
  connect(TrackBar_ScanIntervalDelay, &QSlider::valueChanged, this, &TForm_ClientOptions::scanDelaySliderChanged);
  connect(Button_SetDelay_Symbol, &QPushButton::clicked, this, [this] { setScanIntervalDelay(300); });
  connect(Button_SetDelay_Acan, &QPushButton::clicked, this, [this] { setScanIntervalDelay(450); });
  connect(Button_SetDelayMetrologic, &QPushButton::clicked, this, [this] { setScanIntervalDelay(450); });
  connect(Button_TestScanner, &QPushButton::clicked, this, [this] { Button_TestScannerClick(); });
}

void TForm_ClientOptions::buildSellingTab() {
  auto* tab = new QWidget;
  tab->setObjectName("TabSheet_Selling");
  RzPageControl1->addTab(tab, "Selling and Receipt Printing");
  auto* layout = new QVBoxLayout(tab);
  auto* receipt = new QGroupBox("Receipt Printer", tab);
  auto* receiptBox = new QVBoxLayout(receipt);
  receiptBox->addWidget(new QLabel("Printer", receipt));
  Edit_EPOSReceiptPrinterName = readOnlyEdit(receipt, "Edit_EPOSReceiptPrinterName");
  Button_ChangeReceiptPrinter = makeControl<QPushButton>(receipt, "Button_ChangeReceiptPrinter", "Change");
  Button_ClearReceiptPrinter = makeControl<QPushButton>(receipt, "Button_ClearReceiptPrinter", "Clear");
  receiptBox->addLayout(row({Edit_EPOSReceiptPrinterName, Button_ChangeReceiptPrinter, Button_ClearReceiptPrinter}));
  receiptBox->addWidget(new QLabel("Paper Width in Pixels (0 for autodetect)", receipt));
  CSpinEdit_ReceiptWidth = makeControl<QSpinBox>(receipt, "CSpinEdit_ReceiptWidth");
  CSpinEdit_ReceiptWidth->setRange(0, 100000);
  Button_ReceiptWidthPreset_Auto = makeControl<QPushButton>(receipt, "Button_ReceiptWidthPreset_Auto", "Auto");
  Button_ReceiptWidth_Preset1 = makeControl<QPushButton>(receipt, "Button_ReceiptWidth_Preset1", "Epson TM-T88V");
  Button_ReceiptWidth_Preset2 = makeControl<QPushButton>(receipt, "Button_ReceiptWidth_Preset2", "Epson TM-T20");
  auto* widths = row({CSpinEdit_ReceiptWidth, new QLabel("Preset Widths", receipt), Button_ReceiptWidthPreset_Auto,
                      Button_ReceiptWidth_Preset1, Button_ReceiptWidth_Preset2});
  widths->addStretch(1);
  receiptBox->addLayout(widths);
  auto* note = new QLabel(
      "Note: Receipt headers and footers are setup on a per-location basis.  Open \"Database Administration\" from the "
      "login screen and select \"Site Locations\" to change the headers and footers used for receipts.",
      receipt);
  note->setWordWrap(true);
  receiptBox->addWidget(note);
  CheckBox_CashDrawerConnected = makeControl<QCheckBox>(
      receipt, "CheckBox_CashDrawerConnected",
      "Cash Drawer with \"Drawer Kick\" Connected (tick to enable automatic cash drawer opening)");
  receiptBox->addWidget(CheckBox_CashDrawerConnected);
  layout->addWidget(receipt);

  auto* defaults = new QGroupBox("Post-Sale Printing Defaults", tab);
  auto* defaultsBox = new QVBoxLayout(defaults);
  CheckBox_PrintEPOSReciptsByDefault = makeControl<QCheckBox>(
      defaults, "CheckBox_PrintEPOSReciptsByDefault",
      "Print Till Receipts by Default (sets \"Print Till Receipt\" to \"Yes\" for each new sale)");
  CheckBox_PrintEPOSInvoicesByDefault = makeControl<QCheckBox>(
      defaults, "CheckBox_PrintEPOSInvoicesByDefault",
      "Print Invoices by Default (sets \"Print Invoice\" to \"Yes\" for each new sale)");
  defaultsBox->addWidget(CheckBox_PrintEPOSReciptsByDefault);
  defaultsBox->addWidget(CheckBox_PrintEPOSInvoicesByDefault);
  layout->addWidget(defaults);

  auto* sold = new QGroupBox("Sold Labels", tab);
  auto* soldBox = new QVBoxLayout(sold);
  CheckBox_PrintSoldLabelsByDefault = makeControl<QCheckBox>(
      sold, "CheckBox_PrintSoldLabelsByDefault",
      "Print Sold Labels by Default (sets \"Print Sold Labels\" to \"Yes\" for each new sale)");
  CheckBox_promptToPrintSoldLabelInDropEditor =
      makeControl<QCheckBox>(sold, "CheckBox_promptToPrintSoldLabelInDropEditor",
                             "Automatically prompt to print sold labels for changed items in the Drop Editor");
  CheckBox_confirmPrintingRemoteLabels =
      makeControl<QCheckBox>(sold, "CheckBox_confirmPrintingRemoteLabels", "Confirm printing of remote sold labels");
  soldBox->addWidget(CheckBox_PrintSoldLabelsByDefault);
  soldBox->addWidget(CheckBox_promptToPrintSoldLabelInDropEditor);
  soldBox->addWidget(CheckBox_confirmPrintingRemoteLabels);
  layout->addWidget(sold);

  auto* other = new QGroupBox("Other Options", tab);
  auto* otherBox = new QVBoxLayout(other);
  CheckBox_ShowItemNamesDualPricingSuffix = makeControl<QCheckBox>(
      other, "CheckBox_ShowItemNamesDualPricingSuffix",
      "Show item names dual pricing [DP] suffix in Checkout (indicate items that have more than one default price)");
  otherBox->addWidget(CheckBox_ShowItemNamesDualPricingSuffix);
  layout->addWidget(other);
  layout->addStretch(1);

  connect(Button_ChangeReceiptPrinter, &QPushButton::clicked, this, [this] { Button_ChangeReceiptPrinterClick(); });
  connect(Button_ClearReceiptPrinter, &QPushButton::clicked, Edit_EPOSReceiptPrinterName, &QLineEdit::clear);
  connect(Button_ReceiptWidthPreset_Auto, &QPushButton::clicked, this, [this] { CSpinEdit_ReceiptWidth->setValue(0); });
  connect(Button_ReceiptWidth_Preset1, &QPushButton::clicked, this, [this] { CSpinEdit_ReceiptWidth->setValue(500); });
  connect(Button_ReceiptWidth_Preset2, &QPushButton::clicked, this, [this] { CSpinEdit_ReceiptWidth->setValue(500); });
  connect(CheckBox_PrintSoldLabelsByDefault, &QCheckBox::toggled, this,
          [this] { CheckBox_PrintSoldLabelsByDefaultClick(); });
}

void TForm_ClientOptions::buildOtherTab() {
  auto* tab = new QWidget;
  tab->setObjectName("TabSheet_OtherOptions");
  RzPageControl1->addTab(tab, "Other Options");
  auto* layout = new QVBoxLayout(tab);
  layout->addWidget(new QLabel("List padding (additional padding added between columns in lists)", tab));
  SpinEdit_ListPadding = makeControl<QSpinBox>(tab, "SpinEdit_ListPadding");
  SpinEdit_ListPadding->setRange(0, 600);
  Button_SetDefaultListPadding = makeControl<QPushButton>(tab, "Button_SetDefaultListPadding", "Default");
  auto* padding = row({SpinEdit_ListPadding, Button_SetDefaultListPadding});
  padding->addStretch(1);
  layout->addLayout(padding);
  CheckBox_OpenCSV = makeControl<QCheckBox>(tab, "CheckBox_OpenCSV", "Open CSV files automatically after each export");
  CheckBox_FullyExpandDropDowns =
      makeControl<QCheckBox>(tab, "CheckBox_FullyExpandDropDowns", "Fully expand drop down boxes (for large screens)");
  layout->addWidget(CheckBox_OpenCSV);
  layout->addWidget(CheckBox_FullyExpandDropDowns);
  layout->addStretch(1);
  connect(Button_SetDefaultListPadding, &QPushButton::clicked, this, [this] { SpinEdit_ListPadding->setValue(10); });
}

void TForm_ClientOptions::buildDebuggingTab() {
  auto* tab = new QWidget;
  tab->setObjectName("TabSheet_Debugging");
  RzPageControl1->addTab(tab, "Debugging and Development");
  auto* layout = new QVBoxLayout(tab);
  layout->addWidget(new QLabel("Log Filename", tab));
  Edit_QueryLogFilename = makeControl<QLineEdit>(tab, "Edit_QueryLogFilename");
  Button_BrowseQueryLogFilename = makeControl<QPushButton>(tab, "Button_BrowseQueryLogFilename", "Browse");
  Button_SetDefaultQueryLogFilename = makeControl<QPushButton>(tab, "Button_SetDefaultQueryLogFilename", "Default");
  Button_ViewQueryLog = makeControl<QPushButton>(tab, "Button_ViewQueryLog", "View Log");
  layout->addLayout(
      row({Edit_QueryLogFilename, Button_BrowseQueryLogFilename, Button_SetDefaultQueryLogFilename, Button_ViewQueryLog}));
  CheckBox_LogLastQuery = makeControl<QCheckBox>(tab, "CheckBox_LogLastQuery", "Log Last Database Query");
  CheckBox_EnableDevFeatures = makeControl<QCheckBox>(tab, "CheckBox_EnableDevFeatures", "Enable Development Features");
  layout->addWidget(CheckBox_LogLastQuery);
  layout->addWidget(CheckBox_EnableDevFeatures);
  layout->addWidget(makeMemo(tab, "Memo_QueryLogInfo",
                             "Logging the last query used is used for support purposes to assist tracking down "
                             "database issues."));
  layout->addStretch(1);
  connect(Button_BrowseQueryLogFilename, &QPushButton::clicked, this, [this] { Button_BrowseQueryLogFilenameClick(); });
  connect(Button_SetDefaultQueryLogFilename, &QPushButton::clicked, this,
          [this] { Edit_QueryLogFilename->setText("LastQuery.log"); });
  connect(Button_ViewQueryLog, &QPushButton::clicked, this, [this] { Button_ViewQueryLogClick(); });
}

// ---- loading and accepting ----------------------------------------------------------------------

void TForm_ClientOptions::loadOptions() {
  RzListView_Connections->clear();
  RzListView_InvoiceCopyNames->clear();
  fillConnectionsList(false);

  Edit_RegularPrinterName->setText(toQ(localOptions.regularPrinterName));
  CheckBox_RegularPrinterAsk->setChecked(localOptions.regularPrinterAsk);
  CheckBox_RegularPrinterLandscape->setChecked(localOptions.regularPrinterLandscape);
  Edit_DefaultBarcodePrinterName->setText(toQ(getDefaultBarcodePrinterName()));
  fillAdvancedBarcodePrintersList(false);

  JvSpinEdit_PrintedInvoiceAddressOffY->setValue(localOptions.printedInvoiceAddressOffsets.y);
  JvSpinEdit_PrintedInvoiceAddressOffX->setValue(localOptions.printedInvoiceAddressOffsets.x);
  Edit_BarcodeThinWidthMultiplier->setText(toQ(shortestDecimalText(localOptions.barcodeThinWidthMultiplier)));
  Edit_BarcodeThickWidthMultiplier->setText(toQ(shortestDecimalText(localOptions.barcodeThickWidthMultiplier)));

  {
    const QSignalBlocker quiet(TrackBar_ScanIntervalDelay);
    TrackBar_ScanIntervalDelay->setRange(CSpinEdit_ScanIntervalDelay->minimum(), CSpinEdit_ScanIntervalDelay->maximum());
    TrackBar_ScanIntervalDelay->setValue(CSpinEdit_ScanIntervalDelay->value());
  }
  setScanIntervalDelay(localOptions.scanIntervalDelay);

  Edit_EPOSReceiptPrinterName->setText(toQ(localOptions.EPOS.receiptPrinterName));
  CSpinEdit_ReceiptWidth->setValue(localOptions.EPOS.receiptWidth);
  CheckBox_CashDrawerConnected->setChecked(localOptions.EPOS.cashDrawerConnected);
  CheckBox_PrintEPOSReciptsByDefault->setChecked(localOptions.EPOS.printReceiptsByDefault);
  CheckBox_PrintEPOSInvoicesByDefault->setChecked(localOptions.EPOS.printInvoicesByDefault);
  CheckBox_PrintSoldLabelsByDefault->setChecked(localOptions.EPOS.printSoldLabelsByDefault);
  CheckBox_promptToPrintSoldLabelInDropEditor->setChecked(localOptions.promptToPrintSoldLabelInDropEditor);
  CheckBox_confirmPrintingRemoteLabels->setChecked(localOptions.confirmPrintingRemoteLabels);
  CheckBox_ShowItemNamesDualPricingSuffix->setChecked(localOptions.showItemNamesDualPricingSuffix);
  CheckBox_PrintSoldLabelsByDefaultClick();

  CheckBox_OpenCSV->setChecked(localOptions.openCSV);
  CheckBox_FullyExpandDropDowns->setChecked(localOptions.fullyExpandDropDowns);
  SpinEdit_ListPadding->setValue(localOptions.listPadding);
  CheckBox_LogLastQuery->setChecked(localOptions.logLastQuery);
  Edit_QueryLogFilename->setText(toQ(localOptions.lastQueryLogFilename));
  CheckBox_EnableDevFeatures->setChecked(localOptions.enableDevFeatures);

  copyNames = localOptions.invoiceCopyNames;
  fillInvoiceCopyNamesList();
  RzPageControl1->setCurrentIndex(0);
}

void TForm_ClientOptions::Button_OKClick() {
  // The number texts are checked before anything is applied, so a refused OK changes nothing.
  const std::string thinText = fromQ(Edit_BarcodeThinWidthMultiplier->text());
  const std::string thickText = fromQ(Edit_BarcodeThickWidthMultiplier->text());
  const std::optional<double> thin = parseDecimal(thinText);
  const std::optional<double> thick = parseDecimal(thickText);
  if (!thin || !thick) {
    showMessageBox("", "'" + (thin ? thickText : thinText) + "' is not a valid floating point value", MsgIcon::Error);
    (thin ? Edit_BarcodeThickWidthMultiplier : Edit_BarcodeThinWidthMultiplier)->setFocus();
    return;
  }
  localOptions.regularPrinterName = fromQ(Edit_RegularPrinterName->text());
  localOptions.regularPrinterAsk = CheckBox_RegularPrinterAsk->isChecked();
  localOptions.regularPrinterLandscape = CheckBox_RegularPrinterLandscape->isChecked();
  setDefaultBarcodePrinterName(fromQ(Edit_DefaultBarcodePrinterName->text()));
  localOptions.printedInvoiceAddressOffsets.x = JvSpinEdit_PrintedInvoiceAddressOffX->value();
  localOptions.printedInvoiceAddressOffsets.y = JvSpinEdit_PrintedInvoiceAddressOffY->value();
  localOptions.barcodeThinWidthMultiplier = *thin;
  localOptions.barcodeThickWidthMultiplier = *thick;
  localOptions.scanIntervalDelay = CSpinEdit_ScanIntervalDelay->value();
  localOptions.EPOS.receiptPrinterName = fromQ(Edit_EPOSReceiptPrinterName->text());
  localOptions.EPOS.receiptWidth = CSpinEdit_ReceiptWidth->value();
  localOptions.EPOS.cashDrawerConnected = CheckBox_CashDrawerConnected->isChecked();
  localOptions.EPOS.printReceiptsByDefault = CheckBox_PrintEPOSReciptsByDefault->isChecked();
  localOptions.EPOS.printInvoicesByDefault = CheckBox_PrintEPOSInvoicesByDefault->isChecked();
  localOptions.EPOS.printSoldLabelsByDefault = CheckBox_PrintSoldLabelsByDefault->isChecked();
  localOptions.promptToPrintSoldLabelInDropEditor = CheckBox_promptToPrintSoldLabelInDropEditor->isChecked();
  localOptions.confirmPrintingRemoteLabels = CheckBox_confirmPrintingRemoteLabels->isChecked();
  localOptions.showItemNamesDualPricingSuffix = CheckBox_ShowItemNamesDualPricingSuffix->isChecked();
  localOptions.openCSV = CheckBox_OpenCSV->isChecked();
  localOptions.fullyExpandDropDowns = CheckBox_FullyExpandDropDowns->isChecked();
  localOptions.listPadding = SpinEdit_ListPadding->value();
  setListViewColumnPadding(localOptions.listPadding);
  localOptions.logLastQuery = CheckBox_LogLastQuery->isChecked();
  localOptions.lastQueryLogFilename = fromQ(Edit_QueryLogFilename->text());
  localOptions.enableDevFeatures = CheckBox_EnableDevFeatures->isChecked();
  localOptions.invoiceCopyNames.clear();
  for (const std::string& name : copyNames) localOptions.invoiceCopyNames.push_back(name);
  accept();
}

void TForm_ClientOptions::Button_CancelClick() { reject(); }

// ---- connection profiles ------------------------------------------------------------------------

int TForm_ClientOptions::getSelectedConnectionIndex() const { return listViewItemIndex(RzListView_Connections); }

void TForm_ClientOptions::fillConnectionsList(bool keepView) {
  ListViewState state(RzListView_Connections);
  if (keepView) state.save();
  RzListView_Connections->clear();
  for (const databaseConnection_t& p : localOptions.databaseConnections)
    new QTreeWidgetItem(RzListView_Connections,
                        {toQ(p.friendlyName), toQ(p.serverName), QString::number(p.serverPort)});
  if (keepView) state.restore();
}

void TForm_ClientOptions::addConnection() {
  databaseConnection_t profile;
  profile.friendlyName = "New Connection";
  profile.serverName = "localhost";
  profile.serverPort = 214;
  profile.locationId = -1;
  profile.itemLabelTemplateId = -1;
  profile.soldLabelTemplateId = -1;
  profile.defaultCollectionVanId = -1;
  profile.defaultDeliveryVanId = -1;
  profile.backColour = 0xFF00000Fu;
  profile.textColour = 0;
  localOptions.databaseConnections.push_back(profile);
  fillConnectionsList(true);
}

void TForm_ClientOptions::removeConnection() {
  const int index = getSelectedConnectionIndex();
  if (index < 0) return;
  if (localOptions.databaseConnections.size() < 2) {
    showMessageBox("Cannot Remove", "At least one connection must exist.", MsgIcon::Error);
    return;
  }
  if (showMessageBox("Confirm", "Remove selected connection's details?", MsgIcon::Question, MsgYes | MsgNo) != MsgYes)
    return;
  localOptions.databaseConnections.erase(localOptions.databaseConnections.begin() + index);
  // The current profile stays the same profile where it still exists, and always names one.
  int& current = localOptions.currentConnectionIndex;
  if (index < current) --current;
  if (current < 0 || current >= static_cast<int>(localOptions.databaseConnections.size())) current = 0;
  fillConnectionsList(true);
}

void TForm_ClientOptions::Button_ConnectionPropertiesClick() {
  const int index = getSelectedConnectionIndex();
  if (index < 0) return;
  TForm_ConnectionProperties properties(this);
  properties.setup(index);
  showModal(properties);
  if (properties.wasSaved()) fillConnectionsList(true);
}

// ---- printers -----------------------------------------------------------------------------------

void TForm_ClientOptions::choosePrinter(QLineEdit* edit, const std::string& caption, bool labels) {
  TForm_SelectPrinter dialog(this);
  if (!dialog.setup(caption, fromQ(edit->text()),
                    labels ? TForm_SelectPrinter::Kind::Label : TForm_SelectPrinter::Kind::Page))
    return;
  showModal(dialog);
  if (dialog.wasSelected()) edit->setText(toQ(dialog.getPrinterName()));
}

void TForm_ClientOptions::Button_SetRegularPrinterClick() {
  choosePrinter(Edit_RegularPrinterName, "Select Regular Printer");
}

void TForm_ClientOptions::Button_ChangeDefaultBarcodePrinterClick() {
  choosePrinter(Edit_DefaultBarcodePrinterName, "Select Default Barcode Printer", true);
}

void TForm_ClientOptions::Button_ChangeReceiptPrinterClick() {
  choosePrinter(Edit_EPOSReceiptPrinterName, "Select Till Receipt Printer");
}

void TForm_ClientOptions::fillAdvancedBarcodePrintersList(bool keepView) {
  ListViewState state(RzListView_AdvancedBarcodePrinters);
  if (keepView) state.save();
  RzListView_AdvancedBarcodePrinters->clear();
  for (const AdvancedPrinterRow& r : kAdvancedPrinterRows) {
    const std::string printer = r.get();
    new QTreeWidgetItem(RzListView_AdvancedBarcodePrinters,
                        {r.labelType, printer.empty() ? QString("(use default barcode printer)") : toQ(printer)});
  }
  if (keepView) state.restore();
}

void TForm_ClientOptions::Button_AdvancedBarcodePrinterChangeClick() {
  const int index = listViewItemIndex(RzListView_AdvancedBarcodePrinters);
  if (index < 0) return;
  const AdvancedPrinterRow& r = kAdvancedPrinterRows[index];
  TForm_SelectPrinter dialog(this);
  if (!dialog.setup(std::string("Select ") + r.kindWord + " label printer", r.get(), TForm_SelectPrinter::Kind::Label))
    return;
  showModal(dialog);
  if (!dialog.wasSelected()) return;
  r.set(dialog.getPrinterName());
  fillAdvancedBarcodePrintersList(true);
}

void TForm_ClientOptions::Button_AdvancedBarcodePrinterDefaultClick() {
  const int index = listViewItemIndex(RzListView_AdvancedBarcodePrinters);
  if (index < 0) return;
  kAdvancedPrinterRows[index].set("");
  fillAdvancedBarcodePrintersList(true);
}

bool TForm_ClientOptions::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == Edit_BarcodeThinWidthMultiplier || watched == Edit_BarcodeThickWidthMultiplier) &&
      event->type() == QEvent::KeyPress) {
    const char key = keyEventChar(static_cast<QKeyEvent*>(event));
    if (key != 0 && !isNumericEntryKey(key)) return true;  // dropped
  }
  return QDialog::eventFilter(watched, event);
}

// ---- invoice copy names -------------------------------------------------------------------------

void TForm_ClientOptions::fillInvoiceCopyNamesList() {
  RzListView_InvoiceCopyNames->clear();
  for (const std::string& name : copyNames) new QTreeWidgetItem(RzListView_InvoiceCopyNames, {toQ(name)});
}

void TForm_ClientOptions::addInvoiceCopyName() {
  if (static_cast<int>(copyNames.size()) >= kMaxCopyNames) {
    showMessageBox("", "Too many copy names", MsgIcon::Error);
    return;
  }
  TForm_InvoiceCopyNameEdit dialog(this);
  dialog.setup("", false);
  showModal(dialog);
  if (!dialog.wasConfirmed()) return;
  copyNames.push_back(dialog.getCopyName());
  fillInvoiceCopyNamesList();
  selectLine(RzListView_InvoiceCopyNames, static_cast<int>(copyNames.size()) - 1);
}

void TForm_ClientOptions::editInvoiceCopyName() {
  const int index = listViewItemIndex(RzListView_InvoiceCopyNames);
  if (index < 0) return;
  TForm_InvoiceCopyNameEdit dialog(this);
  dialog.setup(copyNames[static_cast<size_t>(index)], true);
  showModal(dialog);
  if (!dialog.wasConfirmed()) return;
  copyNames[static_cast<size_t>(index)] = dialog.getCopyName();
  fillInvoiceCopyNamesList();
}

void TForm_ClientOptions::removeInvoiceCopyName() {
  const int index = listViewItemIndex(RzListView_InvoiceCopyNames);
  if (index < 0) return;
  if (copyNames.size() < 2) {
    showMessageBox("Cannot Remove", "At least one copy name is required", MsgIcon::Error);
    return;
  }
  copyNames.erase(copyNames.begin() + index);
  fillInvoiceCopyNamesList();
}

// ---- scanner ------------------------------------------------------------------------------------

void TForm_ClientOptions::setScanIntervalDelay(int milliseconds) {
  syncingScanDelay = true;
  CSpinEdit_ScanIntervalDelay->setValue(milliseconds);
  TrackBar_ScanIntervalDelay->setValue(CSpinEdit_ScanIntervalDelay->value());
  syncingScanDelay = false;
}

void TForm_ClientOptions::scanDelaySpinChanged(int value) {
  if (syncingScanDelay) return;
  syncingScanDelay = true;
  TrackBar_ScanIntervalDelay->setValue(value);
  syncingScanDelay = false;
}

void TForm_ClientOptions::scanDelaySliderChanged(int value) {
  if (syncingScanDelay) return;
  syncingScanDelay = true;
  CSpinEdit_ScanIntervalDelay->setValue(value);
  syncingScanDelay = false;
}

void TForm_ClientOptions::Button_TestScannerClick() {
  const int stored = localOptions.scanIntervalDelay;
  localOptions.scanIntervalDelay = CSpinEdit_ScanIntervalDelay->value();
  {
    TEPOS_Form_ScanItems scan(this);
    scan.setup(false);
    showModal(scan);
  }
  localOptions.scanIntervalDelay = stored;
}

void TForm_ClientOptions::CheckBox_PrintSoldLabelsByDefaultClick() {
  CheckBox_promptToPrintSoldLabelInDropEditor->setEnabled(CheckBox_PrintSoldLabelsByDefault->isChecked());
}

// ---- query log ----------------------------------------------------------------------------------

void TForm_ClientOptions::Button_BrowseQueryLogFilenameClick() {
  QFileDialog dialog(this, "Last Query Log Filename");
  dialog.setObjectName("SaveDialog_LastQueryLogFilename");
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix("txt");
  dialog.setNameFilters({"Text Files (*.txt)", "Log Files (*.log)", "All Files (*)"});
  const QFileInfo current(Edit_QueryLogFilename->text());
  if (!Edit_QueryLogFilename->text().isEmpty()) {
    dialog.setDirectory(current.absolutePath());
    dialog.selectFile(current.fileName());
  }
  if (showModal(dialog) != QDialog::Accepted) return;
  const QStringList files = dialog.selectedFiles();
  if (!files.isEmpty()) Edit_QueryLogFilename->setText(QFileInfo(files.first()).absoluteFilePath());
}

void TForm_ClientOptions::Button_ViewQueryLogClick() {
  const QFileInfo file(Edit_QueryLogFilename->text());
  if (Edit_QueryLogFilename->text().isEmpty() || !file.exists() || !file.isFile()) {
    showMessageBox("File Not Found", "Last query log file does not exist", MsgIcon::Error);
    return;
  }
  QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
}
