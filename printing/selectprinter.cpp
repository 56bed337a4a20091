/*
 * Lets the user pick from a list of printer names and returns the name, or nothing. Both static
 * choosers go through chooseOf, which builds a dialog, fills it with setup, shows it and reads the
 * result. That result is held in selected and chosenPrinterName: setup resets them and only OK
 * sets them, so every other way of closing counts as no choice.
 */
#include "printing/selectprinter.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qtext.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/printerchoice.h"

namespace {

// The window the dialog is centred on: its owner's, else the program's main window.
QWidget* centreWindow(QWidget* owner) {
  // The owner may be a control inside a window; window() finds the top-level widget around it.
  if (owner) return owner->window();
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<QMainWindow*>(w) && w->isVisible()) return w;
  // With nothing to centre on, showEvent leaves the dialog where Qt placed it.
  return nullptr;
}

}  // namespace

TForm_SelectPrinter::TForm_SelectPrinter(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setObjectName("Form_SelectPrinter");
  Label_Printer = new QLabel("Printer", this);
  Label_Printer->setObjectName("Label_Printer");
  ComboBox_PrinterNames = new QComboBox(this);
  ComboBox_PrinterNames->setObjectName("ComboBox_PrinterNames");
  ComboBox_PrinterNames->setEditable(false);
  Label_Printer->setBuddy(ComboBox_PrinterNames);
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
  layout->addWidget(Label_Printer);
  layout->addWidget(ComboBox_PrinterNames);
  layout->addStretch(1);
  layout->addLayout(buttons);
  setFixedSize(360, 120);

  connect(Button_OK, &QPushButton::clicked, this, [this] { Button_OKClick(); });
  // Escape and the close box reject the dialog as Cancel does.
  connect(Button_Cancel, &QPushButton::clicked, this, [this] { Button_CancelClick(); });
}

bool TForm_SelectPrinter::setup(const std::string& caption, const std::string& printerName, Kind kind) {
  // A dialog set up a second time must not report the choice from its earlier showing.
  selected = false;
  chosenPrinterName.clear();
  const std::vector<std::string> names =
      kind == Kind::Page ? printerchoice::pagePrinterNames() : printerchoice::printerNames();
  // Names must match exactly, letter case included; -1 means not listed.
  auto indexOf = [&names](const std::string& name) {
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == name) return static_cast<int>(i);
    return -1;
  };
  if (names.empty()) {
    MessageBoxRequest box;
    box.text = "No printers are installed on this computer";
    box.icon = MsgIcon::Error;
    box.parent = this;
    showMessageBox(box);
    return false;
  }
  // Without this, a second setup would list every printer twice.
  ComboBox_PrinterNames->clear();
  for (const std::string& n : names) ComboBox_PrinterNames->addItem(toQ(n));
  // Asks for a drop-down tall enough for the whole list: 14 printers get 14 rows instead of Qt's
  // default 10.
  ComboBox_PrinterNames->setMaxVisibleItems(static_cast<int>(names.size()));
  // The box starts on its first name, then moves to the current printer, then to the requested
  // one, each only if listed. With A, B and C, current B and request C, it ends on C; a request
  // for X leaves it on B.
  const int current = indexOf(printerchoice::currentPrinterName());
  if (current >= 0) ComboBox_PrinterNames->setCurrentIndex(current);
  if (!printerName.empty()) {
    const int wanted = indexOf(printerName);
    if (wanted >= 0) ComboBox_PrinterNames->setCurrentIndex(wanted);
  }
  setWindowTitle(toQ(caption));
  return true;
}

void TForm_SelectPrinter::showEvent(QShowEvent* event) {
  // The base class goes first because it may position the dialog itself; the move below then has
  // the last word.
  QDialog::showEvent(event);
  if (QWidget* over = centreWindow(parentWidget())) {
    // frameGeometry includes the title bar and borders, and move() places the frame's corner, so
    // the whole window is centred and not just its contents.
    QRect r = frameGeometry();
    r.moveCenter(over->frameGeometry().center());
    move(r.topLeft());
  }
}

void TForm_SelectPrinter::Button_OKClick() {
  // Stored before accept, which ends the modal loop; chooseOf reads both values right after it.
  chosenPrinterName = fromQ(ComboBox_PrinterNames->currentText());
  selected = true;
  accept();
}

// selected stays false, as setup left it.
void TForm_SelectPrinter::Button_CancelClick() { reject(); }

std::optional<std::string> TForm_SelectPrinter::choose(QWidget* owner, const std::string& caption,
                                                       const std::string& printerName) {
  return chooseOf(Kind::Page, owner, caption, printerName);
}

std::optional<std::string> TForm_SelectPrinter::chooseLabelPrinter(QWidget* owner, const std::string& caption,
                                                                   const std::string& printerName) {
  return chooseOf(Kind::Label, owner, caption, printerName);
}

std::optional<std::string> TForm_SelectPrinter::chooseOf(Kind kind, QWidget* owner, const std::string& caption,
                                                         const std::string& printerName) {
  TForm_SelectPrinter dialog(owner);
  // An empty printer list has already been reported by setup, so the caller just gets nothing, as
  // after Cancel.
  if (!dialog.setup(caption, printerName, kind)) return std::nullopt;
  showModal(dialog);
  if (!dialog.wasSelected()) return std::nullopt;
  return dialog.getPrinterName();
}
