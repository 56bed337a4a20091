// Every window and dialog of the manual, opened on a 1024×768 screen (Qt's offscreen platform
// with a screen file of that size), lies within the screen's available area: a small screen in
// a charity's shop or warehouse never hides a window's edge or its buttons.
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QLabel>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/modal.h"
#include "support/loggedinwindow.h"
#include "support/messageboxrecorder.h"
#include "ui/windowplace.h"
#include "admin/adminpanel.h"
#include "admin/datediscardedchecker.h"
#include "admin/duplicateidfinder.h"
#include "admin/gdproptions.h"
#include "admin/missingaddresses.h"
#include "admin/operatorlist.h"
#include "admin/serveroptions.h"
#include "admin/supportsqlconsole.h"
#include "admin/vatcodes.h"
#include "attachments/attachmentdialogs.h"
#include "attachments/attachmentsmanager.h"
#include "attachments/dropsheetcleanup.h"
#include "attachments/scandialogs.h"
#include "contacts/addressedit.h"
#include "contacts/addresspicker.h"
#include "contacts/contactadd.h"
#include "contacts/contactedit.h"
#include "contacts/contactsanonymiser.h"
#include "contacts/contactscan.h"
#include "contacts/credittransactionedit.h"
#include "contacts/interactiondates.h"
#include "contacts/lookupaddress.h"
#include "contacts/mergecontacts.h"
#include "drops/daynoteedit.h"
#include "drops/dropcreate.h"
#include "drops/dropeditor.h"
#include "drops/drophistory.h"
#include "drops/dropselect.h"
#include "drops/vanavailability.h"
#include "giftaid/donorclaimdetails.h"
#include "giftaid/giftaidcancel.h"
#include "giftaid/giftaidoptions.h"
#include "giftaid/giftaidpreviousitems.h"
#include "giftaid/giftaidtracker.h"
#include "invoices/breakdowninvoiceslist.h"
#include "invoices/invoicedeductcredit.h"
#include "invoices/invoiceeditor.h"
#include "invoices/linediscount.h"
#include "invoices/lineeditor.h"
#include "invoices/servicepicker.h"
#include "invoices/services.h"
#include "invoices/vatcodeframes.h"
#include "items/appenditemname.h"
#include "items/batches.h"
#include "items/bulkcreateitems.h"
#include "items/itemcategorylist.h"
#include "items/itemduplicate.h"
#include "items/itemhistory.h"
#include "items/itemsstatuschange.h"
#include "items/itemstatuspicker.h"
#include "items/itemtypeedit.h"
#include "items/statuslist.h"
#include "items/stockitems.h"
#include "printing/labeltemplateedit.h"
#include "printing/labeltemplatelist.h"
#include "printing/salesbyitemtype.h"
#include "printing/selectprinter.h"
#include "reports/breakdownitemslist.h"
#include "reports/collectionsstatistics.h"
#include "reports/itemdataexporter.h"
#include "reports/logviewer.h"
#include "reports/operatoractivity.h"
#include "reports/reusecredits.h"
#include "shell/about.h"
#include "shell/clientoptions.h"
#include "shell/connectionproperties.h"
#include "shell/invoicecopynameedit.h"
#include "shell/scriptconsole.h"
#include "till/dailysummary.h"
#include "till/transactionedit.h"
#include "ui/entrydialogs.h"
#include "ui/fieldchooser.h"
#include "ui/gridview.h"
#include "ui/messageslist.h"
#include "ui/operatordenied.h"
#include "ui/output.h"
#include "ui/pickers.h"
#include "ui/rtfgenerator.h"
#include "ui/scannersettings.h"
#include "ui/themepicker.h"
#include "admin/contacttypes.h"
#include "admin/locationsandvans.h"
#include "admin/paymentmethods.h"
#include "admin/referencetables.h"
#include "admin/sortedreferencetables.h"
#include "items/itemeditor.h"
#include "items/itemtypepicker.h"
#include "ui/appnotification.h"

namespace {

// The test program's screen: set before the application object is made (the test main keeps an
// offscreen platform that names its own screen file).
const bool smallScreen = [] {
  // This runs while the program's static objects are initialised, ahead of main, because Qt reads
  // the variable when the application object is constructed; setting it later would have no
  // effect. The path is joined from adjacent string literals, so the source directory macro must
  // expand to a quoted string.
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" QUENLOW_SOURCE_DIR "/tests/windowsizes/screen-1024x768.json");
  return true;
}();

// One row of the table: the class name, used in failure messages and to look up the expected
// scrolling windows, and a factory. The factory creates a new window on the heap with the given
// owner as its parent, and the caller may delete it earlier.
struct WindowCase {
  const char* name;
  std::function<QWidget*(QWidget* owner)> make;
};

// Takes the name and the constructor from the same token, so the two cannot disagree. The class
// must derive from QWidget and be constructible from a single parent pointer. The macro is removed
// again after the table because its name is so short.
#define W(cls) \
  WindowCase { #cls, [](QWidget* owner) -> QWidget* { return new cls(owner); } }

// The windows and dialogs that docs/screens names, each made as its opener makes it (owned by
// the main window).
const std::vector<WindowCase>& windows() {
  // Built on the first call and kept for the rest of the run. It holds only names and factories,
  // so no window exists until a row's make is called. A new dialog is covered only once it has a
  // row here and its header is included above.
  static const std::vector<WindowCase> table = {
    W(TForm_ChangePassword),
    W(TForm_AdminPanel),
    W(TForm_DateDiscardedChecker),
    W(TForm_DuplicateIdFinder),
    W(TForm_GDPROptions),
    W(TForm_MissingAddresses),
    W(TForm_Operator_Edit),
    W(TForm_OperatorList),
    W(TForm_ServerOptions),
    W(TForm_SupportSQLConsole),
    W(TForm_VatRoundingPivotEdit),
    W(TForm_AttachmentEdit),
    W(TForm_AttachmentFileEdit),
    W(TForm_AttachmentDocTemplateEdit),
    W(TForm_AttachmentSettings),
    W(TForm_AttachmentsManager),
    W(TForm_DeleteScannedDropSheetAttachments),
    W(TForm_SelectScanSource),
    W(TForm_AddressEdit),
    W(TForm_AddressPicker),
    W(TForm_ContactAdd),
    W(TForm_ContactEdit),
    W(TForm_ContactsAnonymiser),
    W(TForm_ContactScan),
    W(TForm_CreditTransactionEdit),
    W(TForm_UpdateContactInteractionDates),
    W(TForm_LookupAddress),
    W(TForm_MergeContacts),
    W(TForm_DayNoteEdit),
    W(TForm_DropCreate),
    W(TForm_EditDrop),
    W(TForm_DropHistory),
    W(TForm_DropSelect),
    W(TForm_VanAvailability),
    W(TForm_DonorClaimDetails),
    W(TForm_GiftAidCancel),
    W(TForm_GiftAidOptions),
    W(TForm_GiftAidPreviousItems),
    W(TForm_GiftAid),
    W(TForm_BreakdownInvoicesList),
    W(TForm_InvoiceDeductCredit),
    W(TForm_EditInvoice),
    W(TForm_LinesDiscount),
    W(TForm_EditLine),
    W(TForm_ServicePicker),
    W(TForm_ServiceCategoryEdit),
    W(TForm_ServiceEdit),
    W(TForm_ServiceCategoryList),
    W(TForm_VatCodePicker),
    W(TForm_AppendItemName),
    W(TForm_BatchEdit),
    W(TForm_BulkItemNameEdit),
    W(TForm_BulkCreateItems),
    W(TForm_ItemCategoryEdit),
    W(TForm_ItemCategoryList),
    W(TForm_Item_Duplicate),
    W(TForm_ItemHistory),
    W(TForm_ItemsStatusChange),
    W(TForm_ItemStatusPicker),
    W(TForm_ItemTypeEdit),
    W(TForm_Status_Edit),
    W(TForm_StatusList),
    W(TForm_StockItems),
    W(TForm_LabelTemplateEdit),
    W(TForm_LabelTemplateList),
    W(TForm_SalesByItemType),
    W(TForm_SelectPrinter),
    W(TForm_BreakdownItemsList),
    W(TForm_CollectionsStatistics),
    W(TForm_ItemDataExporter),
    W(TForm_LogViewer),
    W(TForm_OperatorActivity),
    W(TForm_ReuseCredits),
    W(TForm_SupportCode),
    W(TForm_About),
    W(TForm_ClientOptions),
    W(TForm_ConnectionProperties),
    W(TForm_InvoiceCopyNameEdit),
    W(TForm_ScriptConsole),
    W(TForm_PrintDailySummary),
    W(TForm_TransactionEdit),
    W(TForm_EnterBatchNumber),
    W(TForm_EnterItemNumber),
    W(TForm_FieldChooser),
    W(TForm_GridView),
    W(TForm_MessagesList),
    W(TForm_OperatorDenied),
    W(TForm_Logout),
    W(TForm_Output),
    W(TForm_LocationPicker),
    W(TForm_RTFGenerator),
    W(TForm_ScannerSettings),
    W(TForm_ThemePicker),
    W(TForm_ContactType_Edit),
    W(TForm_ContactType_List),
    W(TForm_Location_Edit),
    W(TForm_Locations_List),
    W(TForm_Van_Edit),
    W(TForm_Van_List),
    W(TForm_PaymentMethod_Edit),
    W(TForm_PaymentMethod_List),
    W(TForm_Agency_Edit),
    W(TForm_Agency_List),
    W(TForm_Benefit_Edit),
    W(TForm_Benefit_List),
    W(TForm_ContactGDPRStatusEdit),
    W(TForm_ContactGDPRStatusList),
    W(TForm_ContactStatusEdit),
    W(TForm_ContactStatusList),
    W(TForm_Country_Edit),
    W(TForm_Country_List),
    W(TForm_Ethnicity_Edit),
    W(TForm_Ethnicity_List),
    W(TForm_HearSourceEdit),
    W(TForm_HearSourcesList),
    W(TForm_InvoiceStatusEdit),
    W(TForm_InvoiceStatusList),
    W(TForm_Region_Edit),
    W(TForm_Region_List),
    W(TForm_AttachmentDescription_Edit),
    W(TForm_AttachmentDescription_List),
    W(TForm_DayOption_Edit),
    W(TForm_DayOptions_List),
    W(TForm_DiscountReasonEdit),
    W(TForm_DiscountReasonList),
    W(TForm_DropOption_Edit),
    W(TForm_DropOptions_List),
    W(TForm_DropSlot_Edit),
    W(TForm_DropSlot_List),
    W(TForm_VatCode_Edit),
    W(TForm_VatCodeList),
    W(TForm_EditItem),
    W(TForm_ItemTypePicker),
    W(TForm_AppNotification),
  };
  return table;
}

#undef W

// Writes position and size for failure messages, so a rectangle at 12,30 that is 800 wide and 600
// high reads "12,30 800x600".
QString describe(const QRect& r) {
  return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

class WindowSizes : public testsupport::LoggedInMainWindow {
 protected:
  void SetUp() override {
    // The flag is zero until its initialiser has run, so true means the platform variable was set.
    // A fatal failure here returns before the main window is made, and the test body is then not
    // run.
    ASSERT_TRUE(smallScreen);
    LoggedInMainWindow::SetUp();
    // Read after the base set-up, when the application and its screen exist. The available area
    // leaves out what the platform reserves and need not start at 0,0, so the tests ask whether it
    // contains a frame instead of comparing sizes.
    area = QGuiApplication::primaryScreen()->availableGeometry();
  }

  // Shows the window as the program does: a dialog through the modal seam (fitted there), any
  // other top-level window through the shared helper; returns where its frame stood.
  QRect shownFrame(QWidget& window) {
    // Starts as a null rectangle, which QRect::contains never accepts. A dialog whose presenter
    // was not called therefore fails the fit check instead of passing unnoticed.
    QRect frame;
    if (auto* dialog = qobject_cast<QDialog*>(&window)) {
      // Stands in for the blocking dialog loop: it shows the dialog, lets pending layout and move
      // events run, records the frame including its border, and returns at once as if the dialog
      // had been cancelled. It hides the dialog and does not close it, since closing would delete
      // a window marked to be deleted on close while the caller still owns it.
      const ModalPresenter previous = setModalPresenter([&frame](QDialog& d) {
        d.show();
        QApplication::processEvents();
        frame = d.frameGeometry();
        d.hide();
        return int(QDialog::Rejected);
      });
      showModal(*dialog);
      // The presenter holds a reference to the local frame, so it must be taken out before this
      // function returns; left installed, the next modal dialog would write through a dangling
      // reference.
      setModalPresenter(previous);
    } else {
      showFitted(&window);
      QApplication::processEvents();
      frame = window.frameGeometry();
      window.hide();
    }
    return frame;
  }

  // Constructed with the fixture, before SetUp, and alive until the test body has ended and its
  // windows are gone.
  testsupport::MessageBoxRecorder boxes;
  QRect area;
};

TEST_F(WindowSizes, TheScreenIsTheSmallOne) {
  // The other tests mean little on a larger screen, where nearly any window would fit. This one
  // fails if the screen file was not picked up.
  EXPECT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1024, 768));
}

TEST_F(WindowSizes, TheMainWindowFitsTheAvailableArea) {
  QApplication::processEvents();
  EXPECT_TRUE(area.contains(form->frameGeometry())) << describe(form->frameGeometry()).toStdString();
  // A frame inside the area does not prove that the contents have room, so the least size the
  // layout asks for is compared as well.
  EXPECT_LE(form->minimumSizeHint().width(), area.width());
  EXPECT_LE(form->minimumSizeHint().height(), area.height());
}

TEST_F(WindowSizes, EveryWindowAndDialogFitsTheAvailableArea) {
  // The operator editor's rights run taller than 768 and the workstation settings' pages wider
  // than 1024: those two scroll.
  const std::set<std::string> scrolling = {"TForm_Operator_Edit", "TForm_ClientOptions"};
  for (const WindowCase& c : windows()) {
    SCOPED_TRACE(c.name);
    // The window has two owners, the main window as parent and this pointer. Deleting it at the
    // end of each pass also takes it off the parent's list of children, so it is not deleted twice
    // and windows do not pile up during the loop.
    std::unique_ptr<QWidget> window(c.make(form.get()));
    const QRect frame = shownFrame(*window);
    // Only the windows whose content is taller or wider than such a screen scroll; the others fit
    // by their own layout (a banner wraps, a list narrows).
    const bool scrolls = window->findChild<QWidget*>("ScrollArea_FitToScreen") != nullptr;
    // The comparison works both ways: a window that starts to scroll fails, and so does a listed
    // one that no longer does. Listed names must match the class names in the table exactly.
    EXPECT_EQ(scrolls, scrolling.count(c.name) == 1) << c.name << (scrolls ? " scrolls" : " does not scroll");
    EXPECT_TRUE(area.contains(frame)) << c.name << " stands at " << describe(frame).toStdString()
                                      << " (least " << window->minimumSize().width() << "x"
                                      << window->minimumSize().height() << ")";
  }
}

// Brings the control's pages to the front in every page control it is on.
void bringForward(QWidget* control) {
  // Climbs from the control to its top-level window and, wherever the parent is a stack, makes the
  // current widget its front page. Nested stacks are handled in one walk, and tab pages too, since
  // QTabWidget keeps its pages in a stack of its own.
  for (QWidget* w = control; w && w->parentWidget(); w = w->parentWidget())
    if (auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget())) stack->setCurrentWidget(w);
  QApplication::processEvents();
}

TEST_F(WindowSizes, AtTheMainWindowsDefaultSizeTheContactsToolBarFoldsAndTheInvoicesTotalsShowWhole) {
  form->resize(1024, 740);
  auto* bar = form->findChild<QToolBar*>("ToolBar_Contacts");
  ASSERT_NE(bar, nullptr);
  // Must come before the button check below, because isVisible() is false for everything on a page
  // that is not in front.
  bringForward(bar);
  EXPECT_LE(bar->parentWidget()->width(), form->width());
  bool folded = false;
  // Qt itself creates the overflow button as a direct child of the tool bar, under this internal
  // object name, and shows it only when some actions do not fit. Finding it is not enough, so its
  // visibility is tested too. Should Qt rename it, this check would fail although the bar still
  // folds.
  for (auto* button : bar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
    if (button->objectName() == "qt_toolbar_ext_button" && button->isVisible()) folded = true;
  EXPECT_TRUE(folded) << "the buttons that do not fit are in the tool bar's overflow menu";

  auto* total = form->findChild<QLabel*>("Label_TotalInvoiced");
  ASSERT_NE(total, nullptr);
  bringForward(total);
  // The sample amount is set after the page is in front, and the events are processed so that the
  // layout can react to the new text before the label's width is measured against it.
  total->setText("£1,278.30");
  QApplication::processEvents();
  EXPECT_GE(total->width(), total->fontMetrics().horizontalAdvance(total->text()));
  // Climbs from the label to the page that sits directly in the nearest stack, which is the whole
  // section whose width matters, not just the label's immediate container.
  QWidget* section = total;
  while (section->parentWidget() && !qobject_cast<QStackedWidget*>(section->parentWidget())) section = section->parentWidget();
  EXPECT_LE(section->width(), form->width()) << "the invoices browser is no wider than its window";
}

TEST_F(WindowSizes, TheItemTypePickersPricesShowWhole) {
  // The picker is never shown, so the widths measured are those its constructor set up. As a local
  // object it is destroyed before the main window that is its parent.
  TForm_ItemTypePicker picker(form.get());
  // The price column differs between the two lists: index 1 in the first and 3 in the second.
  for (const auto& [name, column] : {std::pair{"ListView_ItemTypes", 1}, std::pair{"ListView_QuickFind", 3}}) {
    auto* list = picker.findChild<QTreeWidget*>(name);
    ASSERT_NE(list, nullptr) << name;
    // The column must be strictly wider than the sample price in the list's own font, since a cell
    // also needs some space around its text.
    EXPECT_GT(list->columnWidth(column), QFontMetrics(list->font()).horizontalAdvance("£1,250.00")) << name;
  }
}

}  // namespace
