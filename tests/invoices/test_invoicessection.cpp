// The Invoices section in a real main window against a real quenlow-server: the browser on its
// tab lists today's invoices after log-in, reloads when the tab is selected by an operator with
// the invoices right and not otherwise, keeps its column choice across log-out and log-in, and
// gives scripts its Custom page.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QChartView>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <string>
#include <vector>

#include "browserfixture.h"
#include "operators/operator.h"
#include "support/loggedinwindow.h"
#include "support/modaldriver.h"
#include "ui/eposwidgets.h"
#include "ui/fieldchooser.h"
#include "ui/output.h"
#include "ui/scripthost.h"

namespace {

using browsertest::dayText;

// SetUp leaves a logged-in main window with its invoice list found, and the tests work on the live
// controls through form and frame. Rows go straight into the database with plant(), so the list
// shows them only once a search has run again.
class InvoicesSectionWindow : public testsupport::LoggedInMainWindow {
 protected:
  // The demo's takings of the day (invoices 610 to 612) and yesterday's invoice of this test.
  void SetUp() override {
    // Planted before the base SetUp, which brings the window up and logs in, so this invoice is
    // already in the table when the first search runs. Number 9603 would then appear in listed()
    // if the date range let yesterday in.
    plant(9603, dayText(QDate::currentDate().addDays(-1), "16:00:00"), "3");
    LoggedInMainWindow::SetUp();
    // A fatal assertion in the base SetUp leaves only that function. Without this check the next
    // line could use a form that was never made.
    if (HasFatalFailure()) return;
    frame = form->findChild<TFrame_InvoicesList*>("Frame_InvoicesList1");
    ASSERT_NE(frame, nullptr);
  }
  // Plants an invoice paid in full: total serves as subtotal, invoice total and, below, the
  // payment, and the outstanding balance is 0. Use a number no other invoice has, as the payment
  // is attached by number.
  void plant(int number, const std::string& date, const std::string& total) {
    DataModule_SQLServer->RunExecQuery(
        "insert into invoices (InvoiceNumber, InvoiceDate, fkInvoiceAddressId, fkCustomerAddressId, fkLocationId, "
        "fkInvoiceStatusId, SubTotal, InvoiceTotal, OutstandingBalance) values (?, ?, 2, 2, 1, 3, ?, ?, 0)",
        {number, date, total, total});
    // The insert above names no InvoiceId, so the payment looks the id up by invoice number and
    // copies the amount from the stored row.
    DataModule_SQLServer->RunExecQuery(
        "insert into InvoicePayments (fkInvoiceId, fkPaymentMethodId, PaymentAmount, fkTransId) "
        "select InvoiceId, 1, InvoiceTotal, 1 from invoices where InvoiceNumber = ?",
        {number});
  }
  // Keeps the frame's row order, so comparing the result checks the sorting as well as the
  // contents.
  std::vector<int> listed() const {
    std::vector<int> out;
    for (const invoicesListViewEntryData_t& row : frame->getInvoiceRows()) out.push_back(row.invoiceNumber);
    return out;
  }
  // The closing \r acts as the Enter key that submits the number. A failed ASSERT here leaves only
  // this helper, and the calling test carries on.
  void logInAgain() {
    form->logout();
    QTest::keyClicks(form->EPOS_Frame_NumberEdit_Login->Edit_Value, "1234\r");
    ASSERT_EQ(form->JvPageControl_Login->currentWidget(), form->TabSheet_QVX);
  }

  // The program's own sections are registered by the test main, the invoices section among them.
  testsupport::MessageBoxRecorder boxes;
  TForm_Output output;
  // Found among the form's children, so it belongs to the form and must not be deleted or used
  // after the window is gone.
  TFrame_InvoicesList* frame = nullptr;
};

TEST_F(InvoicesSectionWindow, AfterLogInTheTabListsTodaysInvoicesAndReloadsWhenSelected) {
  EXPECT_TRUE(form->TabSheet_Invoices->isAncestorOf(frame));
  EXPECT_EQ(mainWindowInvoicesList(), frame);
  // Yesterday's 9603 is missing here, which shows that the date range is applied. The figures
  // below agree with each other: 39.00 paid and 15.00 outstanding make 54.00.
  EXPECT_EQ(listed(), (std::vector<int>{610, 611, 612}));
  EXPECT_EQ(fromQ(frame->Label_TotalInvoiced->text()), "£54.00");
  EXPECT_EQ(fromQ(frame->Label_TotalPaid->text()), "£39.00");
  EXPECT_EQ(fromQ(frame->Label_TotalOutstanding->text()), "£15.00");
  EXPECT_EQ(fromQ(frame->Label_UniqueAddresses->text()), "2 unique addresses");
  EXPECT_TRUE(frame->Chart_PaymentMethodsPie->isVisibleTo(frame));
  EXPECT_EQ(frame->getDateRangeISOString(), fromQ(QDate::currentDate().toString("yyyy-MM-dd")));
  EXPECT_FALSE(frame->RzPageControl_Filter->isTabVisible(frame->RzPageControl_Filter->indexOf(frame->TabSheet_Custom)));

  // Selecting the tab runs the last search again, keeping the selection.
  plant(9604, dayText(QDate::currentDate(), "23:59:00"), "1");
  // Row 1 is invoice 611. The planted 9604 is timed 23:59 and lands at the end, so row 1 still
  // holds 611 after the reload and its id can be compared by index.
  frame->RzListView_Invoices->setRowSelected(1, true);
  form->JvPageControl_Main->setCurrentWidget(form->TabSheet_Invoices);
  EXPECT_EQ(form->JvPageControl_Main->currentWidget(), form->TabSheet_Invoices);
  EXPECT_EQ(listed(), (std::vector<int>{610, 611, 612, 9604}));
  ASSERT_EQ(frame->getSelectedInvoiceIds().size(), 1u);
  EXPECT_EQ(frame->getSelectedInvoiceIds()[0], frame->getInvoiceIds()[1]);
  EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.last().caption + ": " + boxes.last().text);

  // At log-out the list is emptied.
  form->logout();
  EXPECT_TRUE(frame->getInvoiceRows().empty());
  EXPECT_EQ(frame->RzListView_Invoices->rowCount(), 0);
}

TEST_F(InvoicesSectionWindow, WithoutTheInvoicesRightSelectingTheTabLoadsNothing) {
  // Starts from another tab, so that selecting Invoices is a real change and there is a page to
  // fall back to when it is denied.
  form->JvPageControl_Main->setCurrentWidget(form->TabSheet_Contacts);
  // Taken away only after log-in, so the list is already filled with 610 to 612. A search that
  // still ran would add 9604.
  currentOperator.setRight(OperatorRight::AllowInvoices, false);
  plant(9604, dayText(QDate::currentDate(), "23:59:00"), "1");
  testsupport::ModalDriver dialogs;
  // Both answers are queued before the tab is selected, because the modal dialogs open inside that
  // call. A pending count of 0 afterwards proves that both appeared.
  dialogs.expect("TForm_OperatorDenied", [](QDialog& d) { d.reject(); });  // nobody logs in for it
  dialogs.expect("TEPOS_Form_Message", [](QDialog& d) { d.accept(); });    // "Access Denied"
  form->JvPageControl_Main->setCurrentWidget(form->TabSheet_Invoices);
  EXPECT_EQ(dialogs.pending(), 0u);
  EXPECT_EQ(form->JvPageControl_Main->currentWidget(), form->TabSheet_Contacts);
  EXPECT_EQ(listed(), (std::vector<int>{610, 611, 612})) << "not searched again";
}

TEST_F(InvoicesSectionWindow, AColumnChoiceHoldsAcrossLogOutAndLogIn) {
  {
    // The answer must be waiting before the click below, which does not return until the chooser
    // closes. The block ends the driver's life before the rest of the test.
    testsupport::ModalDriver modal;
    modal.expect("Form_FieldChooser", [](QDialog& d) {
      auto& chooser = static_cast<TForm_FieldChooser&>(d);
      chooser.ListBox_ShowFields->setCurrentRow(0);  // "Number"
      chooser.Button_RemoveClick();
      chooser.Button_OKClick();
    });
    frame->Button2->click();
  }
  ASSERT_EQ(frame->RzListView_Invoices->columnCount(), 18);
  // With "Number" gone the next field moves up to column 0, so caption and count together show
  // which column was removed.
  EXPECT_EQ(fromQ(frame->RzListView_Invoices->columnCaption(0)), "Date and Time");
  // One click toggles the box, and the check after the second log-in expects it unticked, so the
  // choice must outlive the log-out like the columns.
  frame->CheckBox_ShowPaymentsPieLegend->click();
  logInAgain();
  EXPECT_EQ(frame->RzListView_Invoices->columnCount(), 18);
  EXPECT_EQ(fromQ(frame->RzListView_Invoices->columnCaption(0)), "Date and Time");
  EXPECT_FALSE(frame->CheckBox_ShowPaymentsPieLegend->isChecked());
  EXPECT_EQ(listed(), (std::vector<int>{610, 611, 612}));
}

TEST_F(InvoicesSectionWindow, AScriptPlacesAButtonOnTheCustomPage) {
  // The script keeps its handle in the global customHandle, so that probe(), called separately
  // afterwards, can still return it. It comes back as decimal text and is compared with
  // std::to_string of the page's handle.
  output.clearLines();
  ASSERT_TRUE(
      runScriptText("customHandle = ui.getHandle(HANDLE_INVOICES_CUSTOM_TAB)\n"
                    "ui.createButton(customHandle, 'btnTakings', 8, 8, 120, 28, 'Takings')\n"
                    "function probe() return tostring(customHandle) end"));
  std::string handle;
  ASSERT_TRUE(callScriptEventString("probe", handle));
  EXPECT_EQ(handle, std::to_string(getScriptWindowHandle(frame->TabSheet_Custom)));
  // The comparison above would also hold if both sides were 0, so this rules that out.
  EXPECT_NE(handle, "0");
  auto* button = frame->TabSheet_Custom->findChild<QPushButton*>("btnTakings");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(fromQ(button->text()), "Takings");
  // Takes the script's button away while the page that holds it still exists.
  deleteScriptControls();
}

}  // namespace
