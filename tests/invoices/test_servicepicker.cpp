// The service picker on the demo database (Delivery: "Local delivery", "Delivery outside town";
// Repairs: "Appliance safety test"): its two pages, enabled services only, OK without a service,
// its barcode label, and "Add Service" of the till basket and of the invoice editor with the
// picker the program registers at start.
#include <QAbstractButton>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>

#include <string>
#include <vector>

#include "core/barcodeprinters.h"
#include "invoices/invoiceeditor.h"
#include "invoices/servicepicker.h"
#include "platform/memoryspool.h"
#include "platform/qtext.h"
#include "tests/till/tillfixture.h"
#include "till/basket.h"
#include "values/currencytext.h"

using namespace tillTest;
using testsupport::click;
using testsupport::ModalDriver;

namespace {

// Changes rows in the program's main database directly. An open picker is not told, so the tests
// call this before loadCategories.
void exec(const std::string& sql) { mainDatabase().RunExecQuery(sql); }
// Expected prices go through the program's own formatter, so the tests compare amounts without
// fixing how the currency is written.
std::string sign(const char* amount) { return formatCurrency(Currency::fromDouble(std::stod(amount)), true); }

// Names come back in row order, so comparing with a vector checks the sorting as well as the
// content.
std::vector<std::string> categories(const TForm_ServicePicker& p) {
  std::vector<std::string> names;
  for (int i = 0; i < p.ListBox_ServiceCategories->count(); ++i)
    names.push_back(fromQ(p.ListBox_ServiceCategories->item(i)->text()));
  return names;
}
// Joins the name and price columns of each row, as in "Local delivery|" followed by the formatted
// price.
std::vector<std::string> services(const TForm_ServicePicker& p) {
  std::vector<std::string> rows;
  for (int i = 0; i < p.ListView_Services->topLevelItemCount(); ++i)
    rows.push_back(fromQ(p.ListView_Services->topLevelItem(i)->text(0) + "|" + p.ListView_Services->topLevelItem(i)->text(1)));
  return rows;
}

// Works the picker: the category and the service at those rows, then OK.
ModalDriver::Handler pick(int categoryRow, int serviceRow) {
  // The rows are captured by value because the handler runs after pick has returned, once the
  // driver meets the dialog. The cast is unchecked, so this handler must be queued only for
  // "TForm_ServicePicker".
  return [categoryRow, serviceRow](QDialog& d) {
    auto& picker = static_cast<TForm_ServicePicker&>(d);
    // Choosing the category fills the service list, so it has to come before a service row is
    // looked up.
    picker.ListBox_ServiceCategories->setCurrentRow(categoryRow);
    picker.ListView_Services->setCurrentItem(picker.ListView_Services->topLevelItem(serviceRow));
    click(d, "Button_OK");
  };
}

using ServicePickerTest = TillTest;

TEST_F(ServicePickerTest, OffersTheEnabledServicesOfTheChosenCategory) {
  exec("update services set disabled=1 where ServiceId=2");
  // Added last but expected first, which shows that categories are sorted by name and not by id.
  // It also serves as the category without services.
  exec("insert into ServiceCategories (ServiceCategoryName) values ('Collections')");
  TForm_ServicePicker picker;
  picker.loadCategories();
  EXPECT_EQ(fromQ(picker.windowTitle()), "Select Service");
  EXPECT_EQ(picker.PageControl1->currentWidget(), picker.TabSheet_PickService);
  EXPECT_EQ(categories(picker), (std::vector<std::string>{"Collections", "Delivery", "Repairs"}));
  EXPECT_TRUE(services(picker).empty()) << "no category chosen yet";
  EXPECT_FALSE(picker.wasPicked());
  EXPECT_EQ(picker.getServiceId(), -1);

  picker.ListBox_ServiceCategories->setCurrentRow(1);
  EXPECT_EQ(services(picker), std::vector<std::string>{"Local delivery|" + sign("15.00")}) << "the disabled one is absent";
  picker.ListBox_ServiceCategories->setCurrentRow(0);
  EXPECT_TRUE(services(picker).empty()) << "a category without services still shows the pick page";
  EXPECT_EQ(picker.PageControl1->currentWidget(), picker.TabSheet_PickService);

  click(picker, "Button_OK");
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().text, "No service selected");
  EXPECT_EQ(boxes.last().caption, "");
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  EXPECT_FALSE(picker.wasPicked());

  picker.ListBox_ServiceCategories->setCurrentRow(2);
  // With nothing highlighted, a double click must meet the same refusal as OK, hence the second
  // box.
  emit picker.ListView_Services->itemDoubleClicked(nullptr, 0);  // a double click beside the rows
  EXPECT_EQ(boxes.count(), 2u);
  // A real double click highlights the row before the signal arrives, so the test does the same.
  picker.ListView_Services->setCurrentItem(picker.ListView_Services->topLevelItem(0));
  emit picker.ListView_Services->itemDoubleClicked(picker.ListView_Services->topLevelItem(0), 0);
  EXPECT_TRUE(picker.wasPicked());
  EXPECT_EQ(picker.getServiceId(), 3);
  EXPECT_EQ(picker.result(), QDialog::Accepted);

  // Cancel picks nothing, whatever is highlighted.
  picker.loadCategories();
  // The picker still holds service 3 from the accepted pick above. Loading again and cancelling
  // must leave neither that id nor the picked flag behind.
  picker.ListBox_ServiceCategories->setCurrentRow(2);
  picker.ListView_Services->setCurrentItem(picker.ListView_Services->topLevelItem(0));
  click(picker, "Button_Cancel");
  EXPECT_FALSE(picker.wasPicked());
  EXPECT_EQ(picker.getServiceId(), -1);
}

TEST_F(ServicePickerTest, NoServicesOnlyWithoutAnyCategory) {
  // The two deletes are checked separately: with categories but no services the pick page stays,
  // and only losing the categories too switches the page.
  exec("delete from services");
  {
    TForm_ServicePicker picker;
    picker.loadCategories();
    EXPECT_EQ(picker.PageControl1->currentWidget(), picker.TabSheet_PickService);
  }
  exec("delete from ServiceCategories");
  TForm_ServicePicker picker;
  picker.loadCategories();
  EXPECT_EQ(picker.PageControl1->currentWidget(), picker.TabSheet_NoServices);
  EXPECT_EQ(fromQ(picker.Label_NoServices->text()),
            "No services have been configured.  Services can be added using the Database Administration Panel.");
  // Qt reports children of a window that was never shown as not visible, so the button checks need
  // show first.
  picker.show();
  EXPECT_TRUE(picker.Button_Close->isVisible());
  EXPECT_FALSE(picker.Button_OK->isVisible());
  click(picker, "Button_Close");
  EXPECT_FALSE(picker.wasPicked());
  EXPECT_EQ(picker.getServiceId(), -1);
}

TEST_F(ServicePickerTest, PrintBarcodeLabelPrintsTheHighlightedService) {
  // Starts from empty printer settings, so the service label printer is the only one configured.
  localBarcodePrinters = localBarcodePrinters_t();
  localBarcodePrinters.serviceLabelPrinterName = "ServiceLabels";
  // Keeps the print jobs in memory, where their bytes can be searched without a real printer.
  rawspool::MemorySpool spool({"ServiceLabels"});
  TForm_ServicePicker picker;
  picker.loadCategories();
  // Nothing is highlighted yet, so this click must give a message and no job.
  click(picker, "Button_PrintBarcodeLabel");
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Cannot Print Label");
  picker.ListBox_ServiceCategories->setCurrentRow(1);
  picker.ListView_Services->setCurrentItem(picker.ListView_Services->topLevelItem(0));
  click(picker, "Button_PrintBarcodeLabel");
  ASSERT_EQ(spool.jobs().size(), 1u);
  // The quotes are part of the search, so "S-3" must be a complete field and not the start of a
  // longer code such as S-30.
  EXPECT_NE(spool.jobs()[0].bytes.find("\"S-3\""), std::string::npos) << spool.jobs()[0].bytes;
  EXPECT_EQ(boxes.count(), 1u);
  EXPECT_FALSE(picker.wasPicked()) << "a label picks nothing";

  // No label printer on this computer: the label's reason.
  localBarcodePrinters = localBarcodePrinters_t();
  // The service is still highlighted, so this refusal comes from the missing printer. Both
  // refusals share a caption, which is why the text is compared too.
  click(picker, "Button_PrintBarcodeLabel");
  EXPECT_EQ(boxes.last().caption, "Cannot Print Label");
  EXPECT_EQ(boxes.last().text,
            "No barcode printer is configured for this type of label.  Please select a label printer in the Client "
            "Options.");
  EXPECT_EQ(spool.jobs().size(), 1u);
}

// The picker the program entry registers, reached from both "Add Service" buttons.
TEST_F(ServicePickerTest, AddServiceInTheBasketAndTheInvoiceEditorAddsThePickedLine) {
  TFrame_Basket basket;
  basket.initialise(true);
  basket.clearBasket();
  basket.show();
  ASSERT_TRUE(basket.Panel_CheckoutArea->findChild<QAbstractButton*>("SpeedButton_AddService")->isEnabled());
  // Expectations are used in the order they are queued: the first click picks and the second
  // cancels. Row 1 is Repairs here, as no extra category was added, and its row 0 is the safety
  // test.
  driver.expect("TForm_ServicePicker", pick(1, 0));
  driver.expect("TForm_ServicePicker", [](QDialog& d) { click(d, "Button_Cancel"); });
  click(basket, "SpeedButton_AddService");
  click(basket, "SpeedButton_AddService");
  // Zero pending proves that both clicks opened a picker. Without this check, a second click that
  // did nothing would look like a cancel.
  EXPECT_EQ(driver.pending(), 0u);
  ASSERT_EQ(basket.getLineCount(), 1) << "a cancelled picker adds nothing";
  EXPECT_EQ(basket.getLine(0)->getDescription(), "Appliance safety test");
  EXPECT_EQ(basket.getLine(0)->getPrice(), Currency::fromDouble(7.50));
  EXPECT_EQ(basket.getLine(0)->getVatCodeId(), 1);
  // The line carries the NoItemId marker, not the id of the picked service.
  EXPECT_EQ(basket.getLine(0)->getItemId(), remoteOptions.NoItemId);

  TForm_EditInvoice editor;
  editor.loadInvoice(-1);
  ASSERT_TRUE(editor.Button_AddService->isEnabled());
  // Row 0 is Delivery and its row 1 is the £25.00 service.
  driver.expect("TForm_ServicePicker", pick(0, 1));
  driver.expect("TForm_ServicePicker", [](QDialog& d) { click(d, "Button_Cancel"); });
  click(editor, "Button_AddService");
  click(editor, "Button_AddService");
  EXPECT_EQ(driver.pending(), 0u);
  ASSERT_EQ(editor.getLineCount(), 1);
  const InvoiceLine& line = editor.getLines()[0];
  EXPECT_EQ(line.getDescription(), "Delivery outside town");
  // Calculation method 1 means VAT is already in the price, so the total stays at 25 instead of
  // rising by the VAT.
  EXPECT_EQ(line.getLineTotal(), Currency(25));
  EXPECT_EQ(line.getVatCalcMethod(), 1);
  EXPECT_EQ(line.getQuantity(), 1.0f);
  EXPECT_TRUE(boxes.empty());
}

}  // namespace
