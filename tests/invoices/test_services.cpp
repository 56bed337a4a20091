// The services on the demo database (category Delivery: 1 "Local delivery" £15.00 and 2 "Delivery
// outside town" £25.00; category Repairs: 3 "Appliance safety test" £7.50): "Manage Services"
// with its categories, renumbering, moves, deletes and the two edit dialogs, new service numbers,
// barcode labels through a private CUPS and a refusing spool, and the administration panel's
// "Services Templates" after the demo administrator logs in.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeWidget>

#include <string>
#include <vector>

#include "admin/adminpanel.h"
#include "core/barcodeprinters.h"
#include "invoices/pricebox.h"
#include "invoices/services.h"
#include "invoices/vatcodeframes.h"
#include "invoices/vathelpers.h"
#include "platform/memoryspool.h"
#include "platform/qtext.h"
#include "printing/labelprint.h"
#include "support/cupsserver.h"
#include "tests/till/tillfixture.h"
#include "values/currencytext.h"

using namespace tillTest;
using testsupport::click;
using testsupport::ModalDriver;
using testsupport::typeText;

namespace {

// Writes to the main database without telling the form, so the list has to be loaded after a
// change made here before it can show it.
void exec(const std::string& sql) { mainDatabase().RunExecQuery(sql); }
// Asks the stored rows and not the widgets, so a check made with it holds even if the form shows
// something else. The condition is pasted into the SQL as written.
int count(const std::string& table, const std::string& where) {
  return number("select count(*) from " + table + " where " + where);
}
// Uses the program's own formatter, so an expected price follows the same currency format as the
// list.
std::string sign(const char* amount) { return formatCurrency(Currency::fromDouble(std::stod(amount)), true); }

// Each service's ServiceId in the category's stored order.
std::vector<int> storedOrder(int categoryId) {
  // The query has no second sort key, so services with equal SortOrder may come in either order.
  // The result is definite only once the numbers differ.
  return mainDatabase().selectIds("select ServiceId from services where fkServiceCategoryId=? order by SortOrder",
                                  {categoryId});
}
std::vector<int> sortOrders(int categoryId) {
  // Shows which numbers are in use but not which service has which, so the tests pair it with
  // storedOrder.
  return mainDatabase().selectIds("select SortOrder from services where fkServiceCategoryId=? order by SortOrder",
                                  {categoryId});
}

// Drives the list form directly, with the message boxes, dialog driver and database inherited from
// the till fixture. The helpers read the widgets while the free functions above read the tables,
// so a test can check that the screen and the stored rows agree.
class ServicesTest : public TillTest {
 protected:
  std::vector<std::string> chooser() const {
    std::vector<std::string> names;
    for (int i = 0; i < list.ComboBox_Categories->count(); ++i) names.push_back(fromQ(list.ComboBox_Categories->itemText(i)));
    return names;
  }
  std::string chosen() const { return fromQ(list.ComboBox_Categories->currentText()); }
  // An unknown name gives index -1 and an empty selection, which the assertion reports. An ASSERT
  // in a helper leaves only the helper, so the test itself carries on after a failure.
  void choose(const std::string& category) {
    list.ComboBox_Categories->setCurrentIndex(list.ComboBox_Categories->findText(toQ(category)));
    ASSERT_EQ(chosen(), category);
  }
  std::vector<std::string> services() const {
    std::vector<std::string> names;
    for (int i = 0; i < list.ListView_Services->topLevelItemCount(); ++i)
      names.push_back(fromQ(list.ListView_Services->topLevelItem(i)->text(0)));
    return names;
  }
  // Joins the four columns: name, VAT code description, price and the disabled flag as "True" or
  // "False". The row must exist, so check the row count before calling this.
  std::string row(int index) const {
    QStringList cells;
    for (int c = 0; c < 4; ++c) cells << list.ListView_Services->topLevelItem(index)->text(c);
    return fromQ(cells.join("|"));
  }
  // Sets the current row, which is what the edit, delete, move and print buttons act on.
  void highlight(int index) { list.ListView_Services->setCurrentItem(list.ListView_Services->topLevelItem(index)); }
  int highlighted() const { return list.ListView_Services->indexOfTopLevelItem(list.ListView_Services->currentItem()); }
  // Price, VAT code and disabled flag are left to the table. The name goes into the SQL unescaped,
  // so it must not contain a single quote, and the id must not clash with the demo ids 1 to 3.
  void addService(int id, int number, int categoryId, const std::string& name, int sortOrder) {
    exec("insert into services (ServiceId, ServiceNumber, ServiceName, fkServiceCategoryId, SortOrder) values (" +
         std::to_string(id) + ", " + std::to_string(number) + ", '" + name + "', " + std::to_string(categoryId) + ", " +
         std::to_string(sortOrder) + ")");
  }

  TForm_ServiceCategoryList list;
};

TEST_F(ServicesTest, TheCategoriesAndTheirServices) {
  exec("update services set disabled=1 where ServiceId=2");
  list.loadCategories(false, true);
  EXPECT_EQ(fromQ(list.windowTitle()), "Manage Services");
  EXPECT_EQ(fromQ(list.Label_Tip->text()), "Services can be added to invoices without affecting reporting data.");
  EXPECT_EQ(chooser(), (std::vector<std::string>{"Delivery", "Repairs"}));
  EXPECT_EQ(chosen(), "Delivery");
  ASSERT_EQ(list.ListView_Services->topLevelItemCount(), 2);
  // Both Delivery services use VAT code -1, which stands for the default code. Asking the helper
  // for its description keeps the test independent of which code that is.
  EXPECT_EQ(row(0), "Local delivery|" + vatHelpers::getVatCodeDescription(-1) + "|" + sign("15.00") + "|False");
  EXPECT_EQ(row(1), "Delivery outside town|" + vatHelpers::getVatCodeDescription(-1) + "|" + sign("25.00") + "|True")
      << "a disabled service is listed";
  // Loading highlights no row, and the form reports that as -1.
  EXPECT_EQ(list.getSelectedServiceId(), -1);
  EXPECT_EQ(list.ListView_Services->columnWidth(1), 140);
  EXPECT_EQ(list.ListView_Services->columnWidth(3), 90);
  EXPECT_EQ(list.ListView_Services->header()->sectionResizeMode(0), QHeaderView::Stretch);

  choose("Repairs");
  EXPECT_EQ(services(), std::vector<std::string>{"Appliance safety test"});
  EXPECT_EQ(row(0), "Appliance safety test|" + vatHelpers::getVatCodeDescription(1) + "|" + sign("7.50") + "|False");
  highlight(0);
  EXPECT_EQ(list.getSelectedServiceId(), 3);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ServicesTest, ServicesAreNumberedOneToNAndANewOneLandsLast) {
  // Two of one SortOrder (and a gap) are numbered 1..n on the next load, in the order they come.
  addService(10, 10, 2, "Fitting", 5);
  addService(11, 11, 2, "Collection and fitting", 5);
  // The three services now have 5, 5 and 9, which the load must turn into 1, 2 and 3.
  exec("update services set SortOrder=9 where ServiceId=3");
  list.loadCategories(false, true);
  choose("Repairs");
  EXPECT_EQ(sortOrders(2), (std::vector<int>{1, 2, 3}));
  const std::vector<int> order = storedOrder(2);
  // Only service 3 has a definite place, because 9 is the highest number. The two that share 5 may
  // come either way round.
  EXPECT_EQ(order.back(), 3);
  ASSERT_EQ(list.ListView_Services->topLevelItemCount(), 3);
  // Each row keeps its ServiceId as user data in column 0. Comparing with the stored order avoids
  // assuming how the tie was settled.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(list.ListView_Services->topLevelItem(i)->data(0, Qt::UserRole).toInt(), order[static_cast<size_t>(i)]);

  // A new service takes the next number and goes to the end of its category.
  driver.expect("TForm_ServiceEdit", [](QDialog& d) {
    auto& editor = static_cast<TForm_ServiceEdit&>(d);
    EXPECT_EQ(fromQ(d.windowTitle()), "New Service");
    EXPECT_EQ(fromQ(editor.DBEdit_ServiceName->text()), "New service");
    // The new service starts in the category chosen in the list, so the operator need not select
    // it again.
    EXPECT_EQ(fromQ(editor.DBLookupComboBox_ServiceCategory->currentText()), "Repairs");
    EXPECT_EQ(fromQ(editor.Frame_PriceBox_ServicePrice->Edit_Price->text()), "0.00");
    EXPECT_EQ(editor.Frame_VatCodePicker_ServicePrice->getVatCodeId(), -1) << "follows the default VAT code";
    EXPECT_TRUE(editor.Button_PrintBarcodeLabel->isHidden());
    typeText(d, "DBEdit_ServiceName", "Cooker hood fitting");
    typeText(d, "Edit_Price", "12.00");
    click(d, "Button_Save");
  });
  click(list, "Button_AddService");
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_EQ(services().back(), "Cooker hood fitting");
  // SortOrder counts within the category: Repairs held 1 to 3, so the new service gets 4.
  EXPECT_EQ(number("select SortOrder from services where ServiceName='Cooker hood fitting'"), 4);
  // ServiceNumber runs across all categories. The highest in use is 11, so the next is 12, and the
  // gap from 4 to 9 is not filled.
  EXPECT_EQ(number("select ServiceNumber from services where ServiceName='Cooker hood fitting'"), 12);
  EXPECT_EQ(number("select count(*) from services where ServicePrice=12"), 1);

  // Its caption names the number once it is opened again.
  highlight(3);
  // Opened from row 3, the last one, where the new service landed.
  driver.expect("TForm_ServiceEdit", [](QDialog& d) {
    EXPECT_EQ(fromQ(d.windowTitle()), "Edit Service 12");
    click(d, "Button_Cancel");
  });
  click(list, "Button_EditService");
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ServicesTest, MovesChangeTheOrderInOneStepOrNotAtAll) {
  // A position far beyond the others must not survive the load, so the stored numbers checked
  // further down are 1, 2 and 3.
  addService(10, 10, 1, "Collection", 60000);
  list.loadCategories(false, true);
  const std::vector<std::string> start{"Local delivery", "Delivery outside town", "Collection"};
  ASSERT_EQ(services(), start);

  // Nothing to move: no service, the first up, the last down.
  click(list, "Button_MoveUp");
  // At either end there is no neighbour to change places with, so the click must leave the list,
  // the stored order and the highlight as they were.
  highlight(0);
  click(list, "Button_MoveUp");
  highlight(2);
  click(list, "Button_MoveDown");
  EXPECT_EQ(services(), start);
  EXPECT_EQ(storedOrder(1), (std::vector<int>{1, 2, 10}));
  EXPECT_EQ(highlighted(), 2);

  highlight(0);
  click(list, "Button_MoveDown");
  EXPECT_EQ(services(), (std::vector<std::string>{"Delivery outside town", "Local delivery", "Collection"}));
  EXPECT_EQ(highlighted(), 1) << "the highlight follows the service";
  EXPECT_EQ(storedOrder(1), (std::vector<int>{2, 1, 10}));
  // Each click moves the same service because the highlight travels with it: "Local delivery" goes
  // from row 1 to 2, back to 1 and then to 0, which restores the starting order.
  click(list, "Button_MoveDown");
  click(list, "Button_MoveUp");
  click(list, "Button_MoveUp");
  EXPECT_EQ(services(), (std::vector<std::string>{"Local delivery", "Delivery outside town", "Collection"}));
  EXPECT_EQ(highlighted(), 0);
  EXPECT_EQ(sortOrders(1), (std::vector<int>{1, 2, 3}));

  // The second of a move's two updates refused: the first is undone with it.
  db.refuseStatementsWhen("services", "UPDATE", "NEW.\"ServiceId\" = 1 AND NEW.\"SortOrder\" = 2");
  highlight(1);
  click(list, "Button_MoveUp");
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Cannot Move Service");
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  // Had the other update been kept, services 1 and 2 would both hold SortOrder 1. The unchanged
  // order and numbers show that the two updates stand or fall together.
  EXPECT_EQ(storedOrder(1), (std::vector<int>{1, 2, 10}));
  EXPECT_EQ(sortOrders(1), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(services(), (std::vector<std::string>{"Local delivery", "Delivery outside town", "Collection"}));
}

TEST_F(ServicesTest, DeletingServicesAndCategories) {
  list.loadCategories(false, true);
  // Delivery is chosen and still has two services, so the form refuses with a plain OK box and
  // never reaches the question.
  click(list, "Button_DeleteCategory");
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().text,
            "This category cannot be deleted because it contains services.  Remove each service from this category "
            "first.");
  EXPECT_EQ(boxes.last().caption, "");
  EXPECT_EQ(boxes.last().icon, MsgIcon::None);
  EXPECT_EQ(boxes.last().buttons, MsgOk);
  EXPECT_EQ(count("ServiceCategories", "ServiceCategoryId=1"), 1);

  // Empties the record so that the next check sees only boxes raised by the service button.
  boxes.clear();
  click(list, "Button_DeleteService");
  EXPECT_TRUE(boxes.empty()) << "no service highlighted: nothing";
  highlight(0);
  // The answer applies to the next box alone. The later click queues none and the service goes, so
  // the recorder confirms by default.
  boxes.answerNext(MsgNo);
  click(list, "Button_DeleteService");
  EXPECT_EQ(boxes.last().text, "Are you sure that you want to delete this service?");
  EXPECT_EQ(boxes.last().caption, "Confirm");
  EXPECT_EQ(count("services", "ServiceId=1"), 1);
  click(list, "Button_DeleteService");
  EXPECT_EQ(count("services", "ServiceId=1"), 0);
  EXPECT_EQ(services(), std::vector<std::string>{"Delivery outside town"});
  // The remaining service moves up from 2 to 1, so a delete leaves no gap in the numbers.
  EXPECT_EQ(sortOrders(1), std::vector<int>{1});

  // An empty category asks, then goes; the first category is chosen then.
  exec("insert into ServiceCategories (ServiceCategoryName) values ('Assembly')");
  // "Assembly" now sorts ahead of "Delivery", yet "Delivery" stays chosen: this load keeps the
  // category and not the row index.
  list.loadCategories(true, true);
  EXPECT_EQ(chosen(), "Delivery");
  choose("Assembly");
  EXPECT_TRUE(services().empty());
  // A category without services still shows the group, or nobody could add its first service. Only
  // a missing category hides it.
  EXPECT_FALSE(list.GroupBox_Services->isHidden());
  boxes.clear();
  boxes.answerNext(MsgNo);
  click(list, "Button_DeleteCategory");
  EXPECT_EQ(boxes.last().text, "Are you sure that you want to delete this service category?");
  EXPECT_EQ(count("ServiceCategories", "ServiceCategoryName='Assembly'"), 1);
  click(list, "Button_DeleteCategory");
  EXPECT_EQ(count("ServiceCategories", "ServiceCategoryName='Assembly'"), 0);
  EXPECT_EQ(chooser(), (std::vector<std::string>{"Delivery", "Repairs"}));
  // The chosen category no longer exists, so the choice falls back to the first in the list.
  EXPECT_EQ(chosen(), "Delivery");

  // No category at all: the services group goes.
  exec("delete from services");
  exec("delete from ServiceCategories");
  list.loadCategories(true, true);
  EXPECT_TRUE(chooser().empty());
  EXPECT_TRUE(list.GroupBox_Services->isHidden());
  boxes.clear();
  // These buttons work on a chosen category or service. With neither, each must return without a
  // box or a dialog.
  for (const char* button : {"Button_EditCategory", "Button_DeleteCategory", "Button_AddService", "Button_MoveUp"})
    click(list, button);
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(driver.shown().empty());
}

TEST_F(ServicesTest, ACategoryRenamedToSortFirstStaysChosen) {
  list.loadCategories(false, true);
  choose("Repairs");
  // The new name moves the category from row 1 to row 0. Neither its old position nor its old name
  // finds it again, so the form has to remember which category it was.
  driver.expect("TForm_ServiceCategoryEdit", [](QDialog& d) {
    EXPECT_EQ(fromQ(d.windowTitle()), "Edit Service Category");
    EXPECT_EQ(fromQ(static_cast<TForm_ServiceCategoryEdit&>(d).DBEdit_ServiceCategoryName->text()), "Repairs");
    typeText(d, "DBEdit_ServiceCategoryName", "Appliance repairs");
    click(d, "Button_Save");
  });
  click(list, "Button_EditCategory");
  EXPECT_EQ(chooser(), (std::vector<std::string>{"Appliance repairs", "Delivery"}));
  EXPECT_EQ(chosen(), "Appliance repairs");
  EXPECT_EQ(services(), std::vector<std::string>{"Appliance safety test"});

  // The first of two queued dialogs types a name and cancels, and the check on "Never kept" shows
  // that no row stays behind.
  driver.expect("TForm_ServiceCategoryEdit", [](QDialog& d) {
    EXPECT_EQ(fromQ(d.windowTitle()), "New Service Category");
    typeText(d, "DBEdit_ServiceCategoryName", "Never kept");
    click(d, "Button_Cancel");
  });
  driver.expect("TForm_ServiceCategoryEdit", [](QDialog& d) {
    EXPECT_EQ(fromQ(static_cast<TForm_ServiceCategoryEdit&>(d).DBEdit_ServiceCategoryName->text()),
              "New service category");
    click(d, "Button_Save");
  });
  click(list, "Button_AddCategory");
  click(list, "Button_AddCategory");
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_EQ(chooser(), (std::vector<std::string>{"Appliance repairs", "Delivery", "New service category"}));
  // Adding a category does not switch to it, so the operator stays where they were.
  EXPECT_EQ(chosen(), "Appliance repairs");
  EXPECT_EQ(count("ServiceCategories", "ServiceCategoryName='Never kept'"), 0);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ServicesTest, TheServiceEditorStoresWhatItShows) {
  TForm_ServiceEdit editor;
  // The second argument is the category for a new service. For an existing one -1 is enough, as
  // the category comes from the stored row.
  ASSERT_TRUE(editor.loadService(1, -1));
  EXPECT_EQ(fromQ(editor.windowTitle()), "Edit Service 1");
  EXPECT_EQ(fromQ(editor.DBEdit_ServiceName->text()), "Local delivery");
  EXPECT_EQ(fromQ(editor.DBLookupComboBox_ServiceCategory->currentText()), "Delivery");
  // Method 1 treats the price as including VAT, so the gross amount equals the stored price of
  // 15.00.
  EXPECT_EQ(editor.Frame_PriceBox_ServicePrice->getVatCalcMethod(), 1);
  EXPECT_EQ(fromQ(editor.Frame_PriceBox_ServicePrice->Label_PriceGross->text()), sign("15.00"));
  EXPECT_TRUE(editor.Button_PrintBarcodeLabel->isHidden());

  // A price that reads as no number is refused, and nothing is stored.
  for (const char* price : {"1.2.3", "."}) {
    // Both texts use only characters the price field accepts, so Save is what has to refuse them.
    SCOPED_TRACE(price);
    typeText(editor, "Edit_Price", price);
    click(editor, "Button_Save");
    EXPECT_EQ(boxes.last().text, "Please enter a valid price");
    EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
    EXPECT_FALSE(editor.wasSaved());
  }
  // Read from the table after both attempts, so it also covers a save that stored a zero price in
  // spite of the message.
  EXPECT_EQ(count("services", "ServiceId=1 and ServicePrice=15"), 1);

  // The VAT code chosen here is the price box's, and Save stores every field.
  QComboBox* codes = editor.Frame_VatCodePicker_ServicePrice->ComboBox_VatCode;
  // Looks the code up by its description, since a row position in the combo need not equal a VAT
  // code id. The next line catches a lookup that found nothing.
  codes->setCurrentIndex(codes->findText(toQ(vatHelpers::getVatCodeDescription(2))));
  ASSERT_EQ(editor.Frame_VatCodePicker_ServicePrice->getVatCodeId(), 2);
  typeText(editor, "Edit_Price", "18.50");
  editor.DBCheckBox_Disabled->click();
  typeText(editor, "DBEdit_ServiceName", "Local delivery, two people");
  // The refused prices above left boxes in the record, so the test compares counts instead of
  // expecting none.
  const int boxesBefore = static_cast<int>(boxes.count());
  click(editor, "Button_Save");
  EXPECT_TRUE(editor.wasSaved());
  EXPECT_EQ(static_cast<int>(boxes.count()), boxesBefore);
  DataSet ds;
  // Reads the row back from the database, because the editor's own fields would show the new
  // values even if they were not stored.
  ASSERT_TRUE(mainDatabase().selectRow(ds, "select * from services where ServiceId=1"));
  EXPECT_EQ(ds.fieldByName("ServiceName").asString(), "Local delivery, two people");
  EXPECT_EQ(ds.fieldByName("ServicePrice").asCurrency(), Currency::fromDouble(18.50));
  EXPECT_EQ(ds.fieldByName("fkPriceVatCodeId").asInteger(), 2);
  EXPECT_TRUE(ds.fieldByName("disabled").asBoolean());
  EXPECT_EQ(ds.fieldByName("ServiceNumber").asInteger(), 1) << "an existing service keeps its number";

  // Opened for a service of no category (the label template editor's new service): a category
  // must be chosen.
  TForm_ServiceEdit orphan;
  // The first -1 asks for a new service and the second gives it no category.
  ASSERT_TRUE(orphan.loadService(-1, -1));
  click(orphan, "Button_Save");
  EXPECT_EQ(boxes.last().text, "Please select a service category");
  // The refused save must not leave a half-finished service in the table.
  EXPECT_EQ(count("services", "ServiceName='New service'"), 0);
  QComboBox* category = orphan.DBLookupComboBox_ServiceCategory;
  category->setCurrentIndex(category->findText("Repairs"));
  // Qt emits activated only for a choice made by the user and not after setCurrentIndex, so
  // without this line an editor listening for it would miss the change.
  emit category->activated(category->currentIndex());  // as the operator's choice raises it
  click(orphan, "Button_Save");
  // The demo numbers end at 3, so the new service gets 4, even though Repairs holds only one
  // service.
  EXPECT_EQ(count("services", "ServiceName='New service' and fkServiceCategoryId=2 and ServiceNumber=4"), 1);
  // After saving, the editor must report the id of the new row in place of the -1 it was opened
  // with.
  EXPECT_EQ(orphan.getServiceId(), number("select ServiceId from services where ServiceNumber=4"));

  TForm_ServiceEdit gone;
  // An id with no row gives a message and false, so a caller can tell that there is nothing to
  // edit.
  EXPECT_FALSE(gone.loadService(999, -1));
  EXPECT_EQ(boxes.last().caption, "Invalid Service");
}

TEST_F(ServicesTest, TheEditorOpenerOfOtherScreens) {
  // Both handlers are queued before the opener is called, because the dialog runs inside that
  // call.
  driver.expect("TForm_ServiceEdit", [](QDialog& d) {
    EXPECT_EQ(fromQ(d.windowTitle()), "Edit Service 3");
    typeText(d, "DBEdit_ServiceName", "PAT test");
    click(d, "Button_Save");
  });
  driver.expect("TForm_ServiceEdit", [](QDialog& d) {
    EXPECT_EQ(fromQ(d.windowTitle()), "New Service");
    // No category is passed by this route, so the combo starts with nothing selected.
    EXPECT_EQ(static_cast<TForm_ServiceEdit&>(d).DBLookupComboBox_ServiceCategory->currentIndex(), -1);
    click(d, "Button_Cancel");
  });
  // The result tells the caller whether something was saved: true after Save and false after
  // Cancel.
  EXPECT_TRUE(openServiceEditor(nullptr, 3));
  EXPECT_FALSE(openServiceEditor(nullptr, -1));
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_EQ(count("services", "ServiceName='PAT test'"), 1);
  EXPECT_EQ(count("services", "ServiceName='New service'"), 0);
}

// ---- barcode labels ----

class ServiceLabelsTest : public ServicesTest {
 protected:
  // Runs once for the whole suite, so the tests share one print server. The listener has to exist
  // first because the queue is created with its port.
  static void SetUpTestSuite() {
    printer = new testsupport::RawListener;
    cups = new testsupport::CupsServer;
    cups->addRawQueue("ServiceLabels", printer->port());
  }
  static void TearDownTestSuite() {
    // Stops the server before the listener its queue sends to, the reverse of the order they were
    // started in.
    delete cups;
    delete printer;
  }
  void SetUp() override {
    // The base set-up goes first, so nothing it does to the printer settings can replace the
    // values below.
    ServicesTest::SetUp();
    // These settings are a global of the program, so they are emptied before one printer is named.
    // Otherwise a value from an earlier test could remain.
    localBarcodePrinters = localBarcodePrinters_t();
    localBarcodePrinters.serviceLabelPrinterName = "ServiceLabels";
  }
  static inline testsupport::RawListener* printer = nullptr;
  static inline testsupport::CupsServer* cups = nullptr;
};

TEST_F(ServiceLabelsTest, PrintBarcodeLabelPrintsTheHighlightedService) {
  list.loadCategories(false, true);
  click(list, "Button_PrintBarcodeLabel");
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Cannot Print Label");
  EXPECT_EQ(boxes.last().text,
            "Cannot print label because no service is selected.  Select a service from the list and try again.");
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);

  // The listener outlives the single test and keeps earlier jobs, so the new job is found by its
  // position after this count.
  const size_t before = printer->received().size();
  highlight(1);
  click(list, "Button_PrintBarcodeLabel");
  // The job passes through a print server and a socket, so it arrives some time after the click
  // and must be waited for.
  const auto jobs = printer->waitForJobs(before + 1);
  ASSERT_EQ(jobs.size(), before + 1);
  EXPECT_NE(jobs[before].find("\"Delivery outside town\""), std::string::npos) << jobs[before];
  EXPECT_NE(jobs[before].find("\"S-2\""), std::string::npos) << jobs[before];
  EXPECT_NE(jobs[before].find("25.00"), std::string::npos) << jobs[before];
  // With a start position of 0, rfind matches only at the very beginning, so the job has to open
  // with this command and not merely contain it.
  EXPECT_EQ(jobs[before].rfind("I8,A,044", 0), 0u) << "an EPL2 job";
  // Still the one box from the click without a selection, so a successful print shows no message.
  EXPECT_EQ(boxes.count(), 1u);
}

TEST_F(ServiceLabelsTest, ALabelThatCannotBePrintedSaysWhy) {
  rawspool::MemorySpool spool({"ServiceLabels"});
  // The queue exists but turns jobs away, so this covers a failing print and not a missing printer
  // setting.
  spool.rejectJobs("ServiceLabels");
  LabelClass reference;
  // Prints the same label directly to learn the reason it fails. The list must then show exactly
  // that text, so the test need not repeat the wording.
  ASSERT_FALSE(reference.printServiceLabel(1));
  ASSERT_FALSE(reference.getLastError().empty());
  // Loaded only after the direct attempt. Row 0 is service 1, the one tried above, so both
  // attempts should fail for the same reason.
  list.loadCategories(false, true);
  highlight(0);
  click(list, "Button_PrintBarcodeLabel");
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Cannot Print Label");
  EXPECT_EQ(boxes.last().text, reference.getLastError());
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  EXPECT_TRUE(spool.jobs().empty());
}

// ---- the administration panel ----

TEST_F(ServicesTest, ServicesTemplatesOpensManageServicesForTheDemoAdministrator) {
  TForm_AdminPanel panel;
  panel.initialise("Shop");
  panel.show();
  typeText(panel, "Edit_Admin_Username", "admin");
  typeText(panel, "Edit_Admin_Password", "quenlow-demo-admin");
  click(panel, "Button_Admin_Login");
  // Stops here if the login did not open the administration page, since the click on the services
  // button would then prove nothing.
  ASSERT_EQ(panel.PageControl_AdminPanel->currentWidget(), panel.TabSheet_Administration);
  // Capturing the panel by reference is fine because the handler runs during the click below,
  // while the panel still exists.
  driver.expect("TForm_ServiceCategoryList", [&panel](QDialog& d) {
    auto& manage = static_cast<TForm_ServiceCategoryList&>(d);
    // The dialog must belong to the panel that opened it, so that it stays in front of that
    // window.
    EXPECT_EQ(d.parentWidget(), &panel);
    EXPECT_EQ(fromQ(d.windowTitle()), "Manage Services");
    EXPECT_EQ(fromQ(manage.ComboBox_Categories->currentText()), "Delivery");
    EXPECT_EQ(manage.ListView_Services->topLevelItemCount(), 2);
    EXPECT_EQ(manage.getSelectedServiceId(), -1) << "no selection kept";
    // The click that opened the dialog does not return until it is closed, so the handler must end
    // by closing it.
    click(d, "Button_Close");
  });
  click(panel, "Button_ServicesTemplates");
  EXPECT_EQ(driver.pending(), 0u);
}

}  // namespace
