#include "platform/printerchoice.h"

#include <QComboBox>
#include <QDir>
#include <QFont>
#include <QHBoxLayout>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

#include <map>

#include "platform/qtext.h"
#include "platform/messagebox.h"
#include "platform/modal.h"

namespace printerchoice {
namespace {

struct TestPrinters {
  std::vector<std::string> names;
  std::string folder;
  std::map<std::string, int> jobs;
};

TestPrinters& testPrinters() {
  static TestPrinters t;
  return t;
}

std::string& currentName() {
  static std::string name;
  return name;
}

bool isTestPrinter(const std::string& name) {
  for (const std::string& n : testPrinters().names)
    if (n == name) return true;
  return false;
}

}  // namespace

std::vector<std::string> printerNames() {
  if (!testPrinters().names.empty()) return testPrinters().names;
  std::vector<std::string> names;
  for (const QString& n : QPrinterInfo::availablePrinterNames()) names.push_back(fromQ(n));
  return names;
}

std::string currentPrinterName() {
  if (!currentName().empty()) return currentName();
  if (!testPrinters().names.empty()) return testPrinters().names.front();
  return fromQ(QPrinterInfo::defaultPrinterName());
}

void setCurrentPrinterName(const std::string& name) { currentName() = name; }

int findPrinterIndex(const std::string& name) {
  const std::vector<std::string> names = printerNames();
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  return -1;
}

void usePrinter(QPrinter& printer, const std::string& name, bool newJob) {
  if (isTestPrinter(name)) {
    TestPrinters& t = testPrinters();
    printer.setOutputFormat(QPrinter::PdfFormat);
    if (newJob) {
      const int job = ++t.jobs[name];
      printer.setOutputFileName(
          QDir(toQ(t.folder)).filePath(toQ(name + "-" + std::to_string(job) + ".pdf")));
    }
    printer.setPageSize(QPageSize(QPageSize::A4));
  } else {
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(toQ(name));
  }
  printer.setFullPage(false);
  printer.setPageMargins(printer.pageLayout().minimumMargins(), printer.pageLayout().units());
}

void setTestPrinters(const std::vector<std::string>& names, const std::string& pdfFolder) {
  testPrinters() = TestPrinters{names, pdfFolder, {}};
  currentName().clear();
}

}  // namespace printerchoice

TForm_PrinterChoice::TForm_PrinterChoice(QWidget* owner) : QDialog(owner) {
  setObjectName("Form_PrinterChoice");
  setWindowTitle("Select Printer");
  setFixedSize(360, 100);

  ComboBox_Printers = new QComboBox(this);
  ComboBox_Printers->setObjectName("ComboBox_Printers");
  Button_OK = new QPushButton("OK", this);
  Button_OK->setObjectName("Button_OK");
  Button_OK->setDefault(true);
  Button_Cancel = new QPushButton("Cancel", this);
  Button_Cancel->setObjectName("Button_Cancel");

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Button_OK);
  buttons->addWidget(Button_Cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ComboBox_Printers);
  layout->addStretch(1);
  layout->addLayout(buttons);

  connect(Button_OK, &QPushButton::clicked, this, [this] { Button_OKClick(); });
  connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TForm_PrinterChoice::setup(const std::string& caption, const std::string& preselectedName) {
  selected = false;
  chosenName_.clear();
  const std::vector<std::string> names = printerchoice::printerNames();
  if (names.empty()) {
    showMessageBox("", "No printers are installed on this computer", MsgIcon::Error);
    return false;
  }
  ComboBox_Printers->clear();
  for (const std::string& n : names) ComboBox_Printers->addItem(toQ(n));
  const int current = printerchoice::findPrinterIndex(printerchoice::currentPrinterName());
  if (current >= 0) ComboBox_Printers->setCurrentIndex(current);
  if (!preselectedName.empty()) {
    const int pre = printerchoice::findPrinterIndex(preselectedName);
    if (pre >= 0) ComboBox_Printers->setCurrentIndex(pre);
  }
  setWindowTitle(toQ(caption));
  return true;
}

void TForm_PrinterChoice::Button_OKClick() {
  chosenName_ = fromQ(ComboBox_Printers->currentText());
  selected = !chosenName_.empty();
  accept();
}

std::optional<std::string> choosePrinter(QWidget* owner, const std::string& caption,
                                         const std::string& preselectedName) {
  TForm_PrinterChoice dialog(owner);
  if (!dialog.setup(caption, preselectedName)) return std::nullopt;
  showModal(dialog);
  if (!dialog.wasSelected()) return std::nullopt;
  return dialog.getPrinterName();
}
