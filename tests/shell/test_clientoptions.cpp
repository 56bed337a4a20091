// The client options dialog and the invoice copy name dialog on the offscreen platform, worked by
// their control names: the printers are three test printers, every nested dialog is driven by
// the modal driver and every box recorded.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QObject>
#include <QSlider>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>

#include <string>
#include <vector>

#include "core/barcodeprinters.h"
#include "core/localoptions.h"
#include "platform/modal.h"
#include "platform/printerchoice.h"
#include "platform/qtext.h"
#include "printing/selectprinter.h"
#include "shell/clientoptions.h"
#include "shell/invoicecopynameedit.h"
#include "support/linkrecorder.h"
#include "support/messageboxrecorder.h"
#include "support/modaldriver.h"
#include "support/programstate.h"
#include "ui/listviewutils.h"

namespace {

using testsupport::click;
using testsupport::control;

// Names the INI file whose bytes OkWritesOnlyMemoryAndTheSaveBringsTheChangesBack compares before
// and after OK. The comparison proves something as long as this path is the one the options are
// stored under, so the two have to change together.
std::string settingsFile() {
  return fromQ(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)) +
         "/Ardmere IT/Quenlow 5.ini";
}

// A file that cannot be opened reads as "(none)" instead of failing. A store that does not exist
// before and after a step therefore compares equal, while one created in between shows up as a
// difference.
QByteArray fileBytes(const std::string& path) {
  QFile f(toQ(path));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}

// Sets the name, server and port and leaves the other fields at the struct's defaults. The server
// name is derived from the label: "One" gives "host-One".
databaseConnection_t profile(const std::string& name, int port) {
  databaseConnection_t p;
  p.friendlyName = name;
  p.serverName = "host-" + name;
  p.serverPort = port;
  return p;
}

// Reads one column of the top-level rows in the order shown, so a comparison checks row order as
// well as content.
std::vector<std::string> column(QTreeWidget* list, int col) {
  std::vector<std::string> out;
  for (int i = 0; i < list->topLevelItemCount(); ++i) out.push_back(fromQ(list->topLevelItem(i)->text(col)));
  return out;
}

// Makes one row both current and the sole selected one. The line must exist: topLevelItem()
// returns null outside the list, and the result is dereferenced here.
void select(QTreeWidget* list, int line) {
  list->clearSelection();
  list->setCurrentItem(list->topLevelItem(line));
  list->topLevelItem(line)->setSelected(true);
}

// Chooses a printer in the Select Printer dialog the next time it opens, checking its caption.
void choosePrinter(testsupport::ModalDriver& modal, const std::string& caption, const std::string& printer) {
  // Only queues the work, so it has to come before the click that opens the dialog: that click
  // does not return until the nested dialog has closed. The strings are captured by value because
  // the lambda runs after this function has returned. The cast relies on the expected name
  // matching the dialog's real class.
  modal.expect("TForm_SelectPrinter", [caption, printer](QDialog& d) {
    auto& dialog = static_cast<TForm_SelectPrinter&>(d);
    EXPECT_EQ(fromQ(d.windowTitle()), caption);
    dialog.ComboBox_PrinterNames->setCurrentText(toQ(printer));
    click(d, "Button_OK");
  });
}

// Members are destroyed in reverse order, so the dialog goes first, while the recorder, the driver
// and the printer folder still exist, and the program state goes last. The dialog is also
// constructed before SetUp() runs, so it cannot have seen the printers and profiles set there;
// that is why the tests call loadOptions() after arranging the options.
class ClientOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    printerchoice::setTestPrinters({"Printer A", "Printer B", "Printer C"}, fromQ(printers.path()));
    // Three profiles with the middle one current leave room to remove a row before, at or after
    // the current one. The ports differ so that the rows can be told apart by column 2.
    localOptions.databaseConnections = {profile("One", 2101), profile("Two", 2102), profile("Three", 2103)};
    localOptions.currentConnectionIndex = 1;
    localBarcodePrinters = {};
  }
  // Runs before the members are destroyed, so the test printers are dropped while their temporary
  // folder still exists.
  void TearDown() override { printerchoice::setTestPrinters({}, ""); }

  testsupport::ProgramState state;
  testsupport::MessageBoxRecorder boxes;
  testsupport::ModalDriver modal;
  QTemporaryDir printers;
  TForm_ClientOptions dialog;
};

// Round trip through the controls: options are set, loaded into the dialog and written back by OK
// with no edit in between. A control that rounds, clamps or fails to load its value shows up as a
// changed option.
TEST_F(ClientOptionsTest, LoadThenOkWithNothingTouchedKeepsEveryOption) {
  localOptions.regularPrinterName = "Printer C";
  localOptions.regularPrinterAsk = true;
  localOptions.regularPrinterLandscape = true;
  localBarcodePrinters.defaultBarcodePrinterName = "Printer B";
  localOptions.printedInvoiceAddressOffsets = {7, 3};
  localOptions.barcodeThinWidthMultiplier = 1.25;
  localOptions.barcodeThickWidthMultiplier = 0.1;
  localOptions.scanIntervalDelay = 615;
  // Positional initialisation: the single false is printSoldLabelsByDefault and 512 is the receipt
  // width, as the checks after OK confirm. Reordering the struct's fields would shift these values
  // without a compile error where the types still fit.
  localOptions.EPOS = {"Printer A", true, true, false, 512, true};
  // Set although its check box will be disabled, because sold labels are off by default here. The
  // stored true has to survive OK all the same.
  localOptions.promptToPrintSoldLabelInDropEditor = true;
  localOptions.confirmPrintingRemoteLabels = false;
  localOptions.showItemNamesDualPricingSuffix = false;
  localOptions.openCSV = false;
  localOptions.fullyExpandDropDowns = false;
  localOptions.listPadding = 33;
  localOptions.logLastQuery = true;
  localOptions.lastQueryLogFilename = "/tmp/trace.log";
  localOptions.enableDevFeatures = true;
  // The repeated "Customer" is deliberate test data: the copy names are an ordered list, and
  // neither loading nor OK may merge duplicates.
  localOptions.invoiceCopyNames = {"Customer", "Office", "Customer"};
  // Copied before loadOptions(), so the later comparisons are against the values from before the
  // dialog touched anything.
  const localOptions_t before = localOptions;

  dialog.loadOptions();
  EXPECT_EQ(dialog.RzPageControl1->currentIndex(), 0);
  EXPECT_EQ(dialog.RzPageControl1->count(), 6);
  EXPECT_EQ(fromQ(dialog.Edit_BarcodeThinWidthMultiplier->text()), "1.25");
  EXPECT_EQ(fromQ(dialog.Edit_BarcodeThickWidthMultiplier->text()), "0.1");
  EXPECT_EQ(dialog.TrackBar_ScanIntervalDelay->value(), 615);
  EXPECT_FALSE(dialog.CheckBox_promptToPrintSoldLabelInDropEditor->isEnabled());  // sold labels not by default
  EXPECT_EQ(column(dialog.RzListView_Connections, 2), (std::vector<std::string>{"2101", "2102", "2103"}));
  click(dialog, "Button_OK");
  EXPECT_EQ(dialog.result(), QDialog::Accepted);

  EXPECT_EQ(localOptions.regularPrinterName, before.regularPrinterName);
  EXPECT_EQ(localOptions.regularPrinterAsk, before.regularPrinterAsk);
  EXPECT_EQ(localOptions.regularPrinterLandscape, before.regularPrinterLandscape);
  EXPECT_EQ(localBarcodePrinters.defaultBarcodePrinterName, "Printer B");
  EXPECT_EQ(localOptions.printedInvoiceAddressOffsets.x, 7);
  EXPECT_EQ(localOptions.printedInvoiceAddressOffsets.y, 3);
  EXPECT_EQ(localOptions.barcodeThinWidthMultiplier, 1.25);
  // Exact comparison on purpose. Unlike 1.25, 0.1 has no exact binary form, so this holds only if
  // the text "0.1" is parsed back to the same double as the literal.
  EXPECT_EQ(localOptions.barcodeThickWidthMultiplier, 0.1);
  EXPECT_EQ(localOptions.scanIntervalDelay, 615);
  EXPECT_EQ(localOptions.EPOS.receiptPrinterName, "Printer A");
  EXPECT_EQ(localOptions.EPOS.receiptWidth, 512);
  EXPECT_EQ(localOptions.EPOS.cashDrawerConnected, true);
  EXPECT_EQ(localOptions.EPOS.printInvoicesByDefault, true);
  EXPECT_EQ(localOptions.EPOS.printReceiptsByDefault, true);
  EXPECT_EQ(localOptions.EPOS.printSoldLabelsByDefault, false);
  EXPECT_EQ(localOptions.promptToPrintSoldLabelInDropEditor, true);
  EXPECT_EQ(localOptions.confirmPrintingRemoteLabels, false);
  EXPECT_EQ(localOptions.showItemNamesDualPricingSuffix, false);
  EXPECT_EQ(localOptions.openCSV, false);
  EXPECT_EQ(localOptions.fullyExpandDropDowns, false);
  EXPECT_EQ(localOptions.listPadding, 33);
  // OK does more than store the padding: the value used by the list views has to follow it.
  EXPECT_EQ(getListViewColumnPadding(), 33);
  EXPECT_EQ(localOptions.logLastQuery, true);
  EXPECT_EQ(localOptions.lastQueryLogFilename, "/tmp/trace.log");
  EXPECT_EQ(localOptions.enableDevFeatures, true);
  EXPECT_EQ(localOptions.invoiceCopyNames, before.invoiceCopyNames);
  EXPECT_EQ(localOptions.databaseConnections.size(), 3u);
  EXPECT_TRUE(boxes.empty());
}

// Follows changes through three stages: the controls, localOptions after OK, and the settings
// store after saveLocalOptions(). The file has to stay byte for byte the same until that last
// call.
TEST_F(ClientOptionsTest, OkWritesOnlyMemoryAndTheSaveBringsTheChangesBack) {
  const QByteArray stored = fileBytes(settingsFile());
  dialog.loadOptions();
  choosePrinter(modal, "Select Regular Printer", "Printer B");
  click(dialog, "Button_SetRegularPrinter");
  choosePrinter(modal, "Select Till Receipt Printer", "Printer C");
  click(dialog, "Button_ChangeReceiptPrinter");
  click(dialog, "Button_ReceiptWidth_Preset1");
  dialog.CheckBox_CashDrawerConnected->setChecked(true);
  // The spin box clamps the value on entry, so OK stores an x offset of 0 and not -5.
  dialog.JvSpinEdit_PrintedInvoiceAddressOffX->setValue(-5);  // never below 0
  dialog.Edit_BarcodeThinWidthMultiplier->setText("1.5");
  click(dialog, "Button_SetDelay_Acan");
  dialog.SpinEdit_ListPadding->setValue(42);
  dialog.CheckBox_EnableDevFeatures->setChecked(true);
  // Adds a fourth profile to the three from SetUp(); its default fields are checked after the
  // reload.
  click(dialog, "Button_AddConnection");
  click(dialog, "Button_OK");
  EXPECT_EQ(fileBytes(settingsFile()), stored) << "nothing written to the settings store";

  saveLocalOptions();
  // Wipes the options in memory, so the values checked below can only have come back through
  // loadLocalOptions().
  localOptions = localOptions_t();
  loadLocalOptions();
  EXPECT_EQ(localOptions.regularPrinterName, "Printer B");
  EXPECT_EQ(localOptions.EPOS.receiptPrinterName, "Printer C");
  EXPECT_EQ(localOptions.EPOS.receiptWidth, 500);
  EXPECT_TRUE(localOptions.EPOS.cashDrawerConnected);
  EXPECT_EQ(localOptions.printedInvoiceAddressOffsets.x, 0);
  EXPECT_EQ(localOptions.barcodeThinWidthMultiplier, 1.5);
  EXPECT_EQ(localOptions.scanIntervalDelay, 450);
  EXPECT_EQ(localOptions.listPadding, 42);
  EXPECT_TRUE(localOptions.enableDevFeatures);
  // Has to be an ASSERT: element 3 is read next and exists only if the added profile was stored
  // with the other three.
  ASSERT_EQ(localOptions.databaseConnections.size(), 4u);
  const databaseConnection_t& added = localOptions.databaseConnections[3];
  EXPECT_EQ(added.friendlyName, "New Connection");
  EXPECT_EQ(added.serverName, "localhost");
  EXPECT_EQ(added.serverPort, 214);
  EXPECT_EQ(added.locationId, -1);
  EXPECT_EQ(added.itemLabelTemplateId, -1);
  EXPECT_EQ(added.defaultDeliveryVanId, -1);
  EXPECT_EQ(added.backColour, 0xFF00000Fu);
  EXPECT_EQ(added.textColour, 0u);
}

// OK has to check both multipliers before it writes any option. A valid change made alongside the
// bad number, here the cleared printer name, shows whether something was applied too early.
TEST_F(ClientOptionsTest, ABadMultiplierAppliesNothing) {
  localOptions.regularPrinterName = "Printer A";
  dialog.loadOptions();
  click(dialog, "Button_ClearRegularPrinter");
  dialog.CheckBox_OpenCSV->setChecked(!localOptions.openCSV);
  // One box is spoiled per pass. The loadOptions() at the top of the loop puts valid text back in
  // the other, so the single message comes from the field under test.
  for (const char* field : {"Edit_BarcodeThinWidthMultiplier", "Edit_BarcodeThickWidthMultiplier"}) {
    dialog.loadOptions();
    click(dialog, "Button_ClearRegularPrinter");
    control<QLineEdit>(dialog, field)->setText("1,5x");
    click(dialog, "Button_OK");
    ASSERT_EQ(boxes.count(), 1u) << field;
    EXPECT_EQ(boxes.last().text, "'1,5x' is not a valid floating point value");
    EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
    // Emptied so that the second pass can again expect exactly one box.
    boxes.clear();
    EXPECT_EQ(localOptions.regularPrinterName, "Printer A") << field;
    EXPECT_EQ(localOptions.barcodeThinWidthMultiplier, 1.0);
    EXPECT_EQ(dialog.result(), 0) << "the dialog stays open";
  }
  // The key filter drops what a number cannot hold.
  dialog.loadOptions();
  dialog.Edit_BarcodeThinWidthMultiplier->clear();
  // The filter judges single characters as they are typed, not the number as a whole: "2a.-5x"
  // loses the "a" and the "x" and leaves "2.-5", which is still no number. setText() sends no key
  // events, which is how the loop above could put "1,5x" into the box.
  QTest::keyClicks(dialog.Edit_BarcodeThinWidthMultiplier, "2a.-5x");
  EXPECT_EQ(fromQ(dialog.Edit_BarcodeThinWidthMultiplier->text()), "2.-5");
}

// Removal works directly on localOptions, so the profile list and the current index are checked
// right after the click, without OK.
TEST_F(ClientOptionsTest, RemovingProfilesKeepsTheCurrentIndexOnAProfile) {
  dialog.loadOptions();
  // No line selected: nothing happens.
  click(dialog, "Button_RemoveConnection");
  EXPECT_TRUE(boxes.empty());

  // The question answered No keeps it.
  select(dialog.RzListView_Connections, 0);
  // The answer is queued first because the question is asked and answered inside the click.
  boxes.answerNext(MsgNo);
  click(dialog, "Button_RemoveConnection");
  EXPECT_EQ(boxes.last().text, "Remove selected connection's details?");
  EXPECT_EQ(boxes.last().caption, "Confirm");
  EXPECT_EQ(localOptions.databaseConnections.size(), 3u);

  // The removed row and the current index before the click, then the index and the profile names
  // expected after it.
  struct Case {
    int removed, current, currentAfter;
    std::vector<std::string> left;
  };
  const std::vector<Case> cases = {
      {0, 1, 0, {"Two", "Three"}},  // before the current one: the index moves down with it
      {1, 1, 1, {"One", "Three"}},  // the current one: the next takes its place
      {2, 1, 1, {"One", "Two"}},    // after it: unchanged
      {2, 2, 0, {"One", "Two"}},    // the current, last one: no profile there any more
  };
  for (const Case& c : cases) {
    // Each case starts from three fresh profiles, because the click before it has already
    // shortened the shared list.
    localOptions.databaseConnections = {profile("One", 1), profile("Two", 2), profile("Three", 3)};
    localOptions.currentConnectionIndex = c.current;
    // The profiles were replaced behind the dialog's back. Without refilling, the list would still
    // show the rows of the previous case and the selection would refer to them.
    dialog.fillConnectionsList(false);
    select(dialog.RzListView_Connections, c.removed);
    boxes.answerNext(MsgYes);
    click(dialog, "Button_RemoveConnection");
    EXPECT_EQ(column(dialog.RzListView_Connections, 0), c.left) << c.removed << " " << c.current;
    EXPECT_EQ(localOptions.currentConnectionIndex, c.currentAfter) << c.removed << " " << c.current;
  }

  localOptions.databaseConnections = {profile("Only", 1)};
  localOptions.currentConnectionIndex = 0;
  dialog.fillConnectionsList(false);
  select(dialog.RzListView_Connections, 0);
  // Drops the questions recorded so far. A count of 1 after the click then shows that the last
  // profile is refused outright, with no confirmation asked first.
  boxes.clear();
  click(dialog, "Button_RemoveConnection");
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().text, "At least one connection must exist.");
  EXPECT_EQ(boxes.last().caption, "Cannot Remove");
  EXPECT_EQ(localOptions.databaseConnections.size(), 1u);
}

// Adding a profile changes localOptions at the click, unlike the printer fields, which wait for
// OK. Cancel rejects the dialog but does not take the new profile out again.
TEST_F(ClientOptionsTest, AnAddedProfileStaysAfterCancel) {
  dialog.loadOptions();
  click(dialog, "Button_AddConnection");
  click(dialog, "Button_Cancel");
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  ASSERT_EQ(localOptions.databaseConnections.size(), 4u);
  EXPECT_EQ(localOptions.databaseConnections[3].friendlyName, "New Connection");
  EXPECT_EQ(column(dialog.RzListView_Connections, 0).back(), "New Connection");
}

// Covers the printer fields' path from chooser to edit box to options, then which names each
// chooser offers, then the choosers with no printer installed.
TEST_F(ClientOptionsTest, PrintersAndTheirClearButtons) {
  localOptions.regularPrinterName = "Printer A";
  dialog.loadOptions();
  // A cancelled choice changes nothing.
  modal.expect("TForm_SelectPrinter", [](QDialog& d) { click(d, "Button_Cancel"); });
  click(dialog, "Button_SetRegularPrinter");
  EXPECT_EQ(fromQ(dialog.Edit_RegularPrinterName->text()), "Printer A");
  choosePrinter(modal, "Select Default Barcode Printer", "Printer C");
  click(dialog, "Button_ChangeDefaultBarcodePrinter");
  EXPECT_EQ(fromQ(dialog.Edit_DefaultBarcodePrinterName->text()), "Printer C");
  EXPECT_EQ(localBarcodePrinters.defaultBarcodePrinterName, "") << "only OK applies it";
  // Clears the edit box only; the stored name becomes empty with the OK that follows, together
  // with the new barcode printer.
  click(dialog, "Button_ClearRegularPrinter");
  click(dialog, "Button_OK");
  EXPECT_EQ(localOptions.regularPrinterName, "");
  EXPECT_EQ(localBarcodePrinters.defaultBarcodePrinterName, "Printer C");

  // The regular and receipt printers are page printers: "Save as PDF" follows the queues. The
  // barcode printers are label printers: the queues only.
  auto offered = [this](const char* button, QWidget& owner) {
    // Capturing this local by reference is sound because the chooser runs and closes inside the
    // click below, before the function returns.
    std::vector<std::string> names;
    modal.expect("TForm_SelectPrinter", [&names](QDialog& d) {
      const QComboBox* list = static_cast<TForm_SelectPrinter&>(d).ComboBox_PrinterNames;
      for (int i = 0; i < list->count(); ++i) names.push_back(fromQ(list->itemText(i)));
      click(d, "Button_Cancel");
    });
    click(owner, button);
    return names;
  };
  const std::vector<std::string> pages{"Printer A", "Printer B", "Printer C", "Save as PDF"};
  const std::vector<std::string> labels{"Printer A", "Printer B", "Printer C"};
  EXPECT_EQ(offered("Button_SetRegularPrinter", dialog), pages);
  EXPECT_EQ(offered("Button_ChangeReceiptPrinter", dialog), pages);
  EXPECT_EQ(offered("Button_ChangeDefaultBarcodePrinter", dialog), labels);
  // The button acts on the selected row of the advanced list, so a row has to be chosen before its
  // chooser can open.
  select(dialog.RzListView_AdvancedBarcodePrinters, 0);
  EXPECT_EQ(offered("Button_AdvancedBarcodePrinterChange", dialog), labels);

  // No printer installed: "Save as PDF" can still be the receipt printer; a label printer cannot
  // be chosen (the Select Printer dialog says so and nothing opens).
  printerchoice::setTestPrinters({}, fromQ(printers.path()));
  // An empty test list can still leave the computer's own printers on offer. The checks below need
  // none at all, so they are skipped on such a machine.
  if (!printerchoice::printerNames().empty()) GTEST_SKIP() << "this computer has printers";
  TForm_ClientOptions again;
  again.loadOptions();
  choosePrinter(modal, "Select Till Receipt Printer", "Save as PDF");
  click(again, "Button_ChangeReceiptPrinter");
  EXPECT_EQ(fromQ(again.Edit_EPOSReceiptPrinterName->text()), "Save as PDF");
  EXPECT_TRUE(boxes.empty());
  // No dialog is expected from the driver here: the single box is the refusal, and the edit box
  // keeps the name that OK stored earlier.
  click(again, "Button_ChangeDefaultBarcodePrinter");
  EXPECT_EQ(boxes.count(), 1u);
  EXPECT_EQ(fromQ(again.Edit_DefaultBarcodePrinterName->text()), "Printer C") << "kept as it was";
  EXPECT_EQ(modal.pending(), 0u);
}

// The rows of the advanced list write to localBarcodePrinters as soon as a printer is chosen. An
// empty name in a row's field means that it follows the default barcode printer.
TEST_F(ClientOptionsTest, AdvancedBarcodePrintersChangeAtOnce) {
  localBarcodePrinters.defaultBarcodePrinterName = "Printer A";
  dialog.loadOptions();
  QTreeWidget* rows = dialog.RzListView_AdvancedBarcodePrinters;
  EXPECT_EQ(column(rows, 0),
            (std::vector<std::string>{"Item Labels", "Sold Labels (items at current location)",
                                      "Sold Labels (items at remote location)", "Electrical Test Labels",
                                      "Service Labels", "Contact Labels", "Operator Labels"}));
  // Sold labels have no printer of their own yet, so row 1 shows the default's name.
  EXPECT_EQ(column(rows, 1)[1], "Printer A");

  select(rows, 1);
  choosePrinter(modal, "Select sold label printer", "Printer A");
  click(dialog, "Button_AdvancedBarcodePrinterChange");
  // Choosing the printer that is already the default stores an empty name, so the row goes on
  // following the default if that changes later. Only a different printer, such as "Printer B"
  // below, is stored by name.
  EXPECT_EQ(localBarcodePrinters.soldLabelPrinterName, "") << "the default is followed, not copied";
  EXPECT_EQ(column(rows, 1)[1], "Printer A");
  choosePrinter(modal, "Select sold label printer", "Printer B");
  click(dialog, "Button_AdvancedBarcodePrinterChange");
  EXPECT_EQ(localBarcodePrinters.soldLabelPrinterName, "Printer B");
  EXPECT_EQ(column(rows, 1)[1], "Printer B");
  // The row is still selected after its text has changed, so the button can be used again without
  // a new selection.
  EXPECT_EQ(listViewItemIndex(rows), 1) << "the view is kept";

  select(rows, 3);
  choosePrinter(modal, "Select electrical test label printer", "Printer C");
  click(dialog, "Button_AdvancedBarcodePrinterChange");
  click(dialog, "Button_Cancel");
  EXPECT_EQ(localBarcodePrinters.electricalTestLabelPrinterName, "Printer C") << "Cancel does not undo it";

  // "Use Default" on the item row with no default barcode printer.
  localBarcodePrinters = {};
  // With the default empty and the item label printer set, "Use Default" has no printer name to
  // fall back on, and the row has to show the placeholder text instead.
  localBarcodePrinters.itemLabelPrinterName = "Printer B";
  TForm_ClientOptions again;
  again.loadOptions();
  EXPECT_EQ(column(again.RzListView_AdvancedBarcodePrinters, 1)[0], "Printer B");
  select(again.RzListView_AdvancedBarcodePrinters, 0);
  click(again, "Button_AdvancedBarcodePrinterDefault");
  EXPECT_EQ(localBarcodePrinters.itemLabelPrinterName, "");
  EXPECT_EQ(column(again.RzListView_AdvancedBarcodePrinters, 1)[0], "(use default barcode printer)");
  EXPECT_EQ(modal.pending(), 0u);
}

// The copy names live in the dialog's own list while it is open: getCopyNames() reads that list,
// and localOptions keeps the old names until OK. The list must hold from 1 to 128 names.
TEST_F(ClientOptionsTest, InvoiceCopyNames) {
  localOptions.invoiceCopyNames = {"Invoice"};
  dialog.loadOptions();
  modal.expect("TForm_InvoiceCopyNameEdit", [](QDialog& d) {
    EXPECT_EQ(fromQ(d.windowTitle()), "Add Invoice Copy Name");
    testsupport::typeText(d, "Edit_InvoiceCopyName", "Office");
    click(d, "Button1");
  });
  click(dialog, "Button_InvoiceCopy_Add");
  EXPECT_EQ(dialog.getCopyNames(), (std::vector<std::string>{"Invoice", "Office"}));
  // The added name becomes the selected row.
  EXPECT_EQ(listViewItemIndex(dialog.RzListView_InvoiceCopyNames), 1);

  select(dialog.RzListView_InvoiceCopyNames, 0);
  modal.expect("TForm_InvoiceCopyNameEdit", [](QDialog& d) {
    EXPECT_EQ(fromQ(d.windowTitle()), "Edit Invoice Copy Name");
    // The editor opens with the current name in it. The typed text has to replace it, giving
    // "Customer" and not "InvoiceCustomer".
    EXPECT_EQ(fromQ(d.findChild<QLineEdit*>("Edit_InvoiceCopyName")->text()), "Invoice");
    testsupport::typeText(d, "Edit_InvoiceCopyName", "Customer");
    click(d, "Button1");
  });
  click(dialog, "Button_InvoiceCopy_Edit");
  EXPECT_EQ(dialog.getCopyNames(), (std::vector<std::string>{"Customer", "Office"}));
  EXPECT_EQ(localOptions.invoiceCopyNames, (std::vector<std::string>{"Invoice"})) << "only OK copies them";

  select(dialog.RzListView_InvoiceCopyNames, 1);
  click(dialog, "Button_InvoiceCopy_Remove");
  EXPECT_EQ(dialog.getCopyNames(), (std::vector<std::string>{"Customer"}));
  // Removing a row leaves nothing selected, which is why the next step selects row 0 again before
  // pressing Remove.
  EXPECT_EQ(listViewItemIndex(dialog.RzListView_InvoiceCopyNames), -1);
  select(dialog.RzListView_InvoiceCopyNames, 0);
  click(dialog, "Button_InvoiceCopy_Remove");
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().text, "At least one copy name is required");
  EXPECT_EQ(boxes.last().caption, "Cannot Remove");
  EXPECT_EQ(dialog.getCopyNames().size(), 1u);

  // 128 names at most.
  localOptions.invoiceCopyNames.assign(128, "Copy");
  dialog.loadOptions();
  boxes.clear();
  // No editor is expected from the driver, since the limit is checked before one opens. The list
  // stays at 128, and OK accepts it: 128 itself is allowed, one more is not.
  click(dialog, "Button_InvoiceCopy_Add");
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().text, "Too many copy names");
  EXPECT_EQ(boxes.last().caption, "");
  EXPECT_EQ(dialog.getCopyNames().size(), 128u);
  click(dialog, "Button_OK");
  EXPECT_EQ(localOptions.invoiceCopyNames.size(), 128u);
  EXPECT_EQ(modal.pending(), 0u);
}

// The slider and the spin box show one delay and have to follow each other in both directions. The
// scanner test borrows that delay before OK has applied it.
TEST_F(ClientOptionsTest, ScannerDelayAndTheTest) {
  localOptions.scanIntervalDelay = 300;
  dialog.loadOptions();
  dialog.TrackBar_ScanIntervalDelay->setValue(700);
  EXPECT_EQ(dialog.CSpinEdit_ScanIntervalDelay->value(), 700);
  // Emptied first so that the keys are not added to the 700 already there.
  dialog.CSpinEdit_ScanIntervalDelay->clear();
  QTest::keyClicks(dialog.CSpinEdit_ScanIntervalDelay, "3500");
  // Commits the typed text as leaving the box would. "3500" has to end at the upper limit of 3000,
  // not at 350 with the last digit refused, and the slider has to follow.
  dialog.CSpinEdit_ScanIntervalDelay->interpretText();
  EXPECT_EQ(dialog.CSpinEdit_ScanIntervalDelay->value(), 3000);
  EXPECT_EQ(dialog.TrackBar_ScanIntervalDelay->value(), 3000);
  for (auto [button, delay] : {std::pair{"Button_SetDelay_Symbol", 300}, std::pair{"Button_SetDelay_Acan", 450},
                               std::pair{"Button_SetDelayMetrologic", 450}}) {
    // Moves the value off the presets before each click. Two of the buttons give 450, so without
    // this the second of them would pass even if it did nothing.
    dialog.CSpinEdit_ScanIntervalDelay->setValue(1);
    click(dialog, button);
    EXPECT_EQ(dialog.CSpinEdit_ScanIntervalDelay->value(), delay) << button;
    EXPECT_EQ(dialog.TrackBar_ScanIntervalDelay->value(), delay) << button;
  }
  // Starts at a value no delay here can have, so a scan dialog that did not open would fail the
  // check below.
  int delayInTest = -1;
  modal.expect("TEPOS_Form_ScanItems", [&](QDialog& d) {
    delayInTest = localOptions.scanIntervalDelay;
    d.reject();
  });
  click(dialog, "Button_TestScanner");
  // While the scan dialog is open, localOptions holds the delay shown in the dialog, 450. Once it
  // closes, the stored 300 is back, and only OK makes 450 permanent.
  EXPECT_EQ(delayInTest, 450);
  EXPECT_EQ(localOptions.scanIntervalDelay, 300);
  click(dialog, "Button_OK");
  EXPECT_EQ(localOptions.scanIntervalDelay, 450);
}

TEST_F(ClientOptionsTest, SoldLabelsRuleAndOtherPresets) {
  localOptions.EPOS.printSoldLabelsByDefault = true;
  localOptions.promptToPrintSoldLabelInDropEditor = true;
  dialog.loadOptions();
  EXPECT_TRUE(dialog.CheckBox_promptToPrintSoldLabelInDropEditor->isEnabled());
  // Turns the default off, since it was loaded as on. The dependent check box is disabled but
  // keeps its tick, so OK still stores the prompt as true.
  dialog.CheckBox_PrintSoldLabelsByDefault->click();
  EXPECT_FALSE(dialog.CheckBox_promptToPrintSoldLabelInDropEditor->isEnabled());
  EXPECT_TRUE(dialog.CheckBox_promptToPrintSoldLabelInDropEditor->isChecked()) << "the tick stays";
  click(dialog, "Button_ReceiptWidthPreset_Auto");
  EXPECT_EQ(dialog.CSpinEdit_ReceiptWidth->value(), 0);
  click(dialog, "Button_ReceiptWidth_Preset2");
  EXPECT_EQ(dialog.CSpinEdit_ReceiptWidth->value(), 500);
  // Clamped to the upper limit: 700 becomes 600.
  dialog.SpinEdit_ListPadding->setValue(700);
  EXPECT_EQ(dialog.SpinEdit_ListPadding->value(), 600);
  click(dialog, "Button_SetDefaultListPadding");
  EXPECT_EQ(dialog.SpinEdit_ListPadding->value(), 10);
  // Any text other than the default will do, so that the button has something to replace.
  dialog.Edit_QueryLogFilename->setText("x");
  click(dialog, "Button_SetDefaultQueryLogFilename");
  EXPECT_EQ(fromQ(dialog.Edit_QueryLogFilename->text()), "LastQuery.log");
  click(dialog, "Button_OK");
  EXPECT_FALSE(localOptions.EPOS.printSoldLabelsByDefault);
  EXPECT_TRUE(localOptions.promptToPrintSoldLabelInDropEditor);
}

// Browsing fills in the file name and viewing opens that file. The first View comes before the
// file exists, the second after it has been written.
TEST_F(ClientOptionsTest, QueryLogBrowseAndView) {
  QTemporaryDir folder;
  // Kept without a suffix, as the user types it. The dialog's default suffix turns "trace" into
  // "trace.txt", so the checks below add ".txt" themselves.
  const QString chosen = QFileInfo(folder.filePath("trace")).absoluteFilePath();
  const QString cwd = QDir::currentPath();
  dialog.loadOptions();
  modal.expect("SaveDialog_LastQueryLogFilename", [&](QDialog& d) {
    auto& files = static_cast<QFileDialog&>(d);
    EXPECT_EQ(fromQ(d.windowTitle()), "Last Query Log Filename");
    EXPECT_EQ(files.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(fromQ(files.defaultSuffix()), "txt");
    EXPECT_EQ(files.nameFilters(), (QStringList{"Text Files (*.txt)", "Log Files (*.log)", "All Files (*)"}));
    // Needed by the steps below: a native file dialog would have no child widgets, and
    // "fileNameEdit" is the object name Qt gives the box in its own dialog.
    EXPECT_TRUE(files.testOption(QFileDialog::DontUseNativeDialog));
    files.setDirectory(folder.path());
    // The user types the name into the dialog's file name box and saves.
    QLineEdit* name = d.findChild<QLineEdit*>("fileNameEdit");
    // Inside a lambda a failed ASSERT leaves the lambda only, not the whole test.
    ASSERT_NE(name, nullptr);
    name->setText("trace");
    // QFileDialog::accept() is protected, while QDialog declares it public. The call is virtual,
    // so the file dialog's own version still runs and completes the name.
    static_cast<QDialog&>(files).accept();
  });
  click(dialog, "Button_BrowseQueryLogFilename");
  EXPECT_EQ(fromQ(dialog.Edit_QueryLogFilename->text()), fromQ(chosen) + ".txt");
  modal.expect("SaveDialog_LastQueryLogFilename", [](QDialog& d) { d.reject(); });
  click(dialog, "Button_BrowseQueryLogFilename");
  EXPECT_EQ(fromQ(dialog.Edit_QueryLogFilename->text()), fromQ(chosen) + ".txt");
  // Visiting another folder in the file dialog must not move the program's working directory,
  // which relative file names depend on.
  EXPECT_EQ(QDir::currentPath(), cwd);

  // Takes over "file" links from here on, so viewing the log records its URL instead of starting a
  // program.
  testsupport::LinkRecorder recorder({"file"});
  click(dialog, "Button_ViewQueryLog");  // not made yet
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().text, "Last query log file does not exist");
  EXPECT_EQ(boxes.last().caption, "File Not Found");
  QFile log(chosen + ".txt");
  ASSERT_TRUE(log.open(QIODevice::WriteOnly));
  log.write("select 1");
  // Closed before the second View, so the text is written out and the file is complete on disk.
  log.close();
  click(dialog, "Button_ViewQueryLog");
  EXPECT_EQ(recorder.links, (std::vector<std::string>{QUrl::fromLocalFile(chosen + ".txt").toEncoded().toStdString()}));
  // Still the one box from the first attempt, so the second View opened the link without a
  // message.
  EXPECT_EQ(boxes.count(), 1u);
}

// Works the name editor on its own, without the options dialog. The flag given to setup() selects
// the Add caption when false and the Edit caption when true.
TEST(InvoiceCopyNameEdit, EmptyRefusedBlanksAccepted) {
  testsupport::MessageBoxRecorder boxes;
  TForm_InvoiceCopyNameEdit dialog;
  dialog.setup("", false);
  EXPECT_EQ(fromQ(dialog.windowTitle()), "Add Invoice Copy Name");
  click(dialog, "Button1");
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().text, "Please enter a name for this invoice copy");
  EXPECT_EQ(boxes.last().caption, "Name Empty");
  // A refused name leaves the dialog unconfirmed, so the user can correct it and press the button
  // again.
  EXPECT_FALSE(dialog.wasConfirmed());
  EXPECT_EQ(dialog.result(), 0);
  // Three blanks count as a name: the text is tested for being empty without trimming, and
  // getCopyName() returns the blanks unchanged.
  testsupport::typeText(dialog, "Edit_InvoiceCopyName", "   ");
  click(dialog, "Button1");
  EXPECT_TRUE(dialog.wasConfirmed());
  EXPECT_EQ(dialog.getCopyName(), "   ");
  dialog.setup("Office", true);
  EXPECT_EQ(fromQ(dialog.windowTitle()), "Edit Invoice Copy Name");
  // setup() has to clear the confirmation left by the previous use, or a cancelled edit would look
  // like an accepted one.
  EXPECT_FALSE(dialog.wasConfirmed());
  click(dialog, "Button_Cancel");
  EXPECT_FALSE(dialog.wasConfirmed());
  EXPECT_EQ(boxes.count(), 1u);
}

}  // namespace
