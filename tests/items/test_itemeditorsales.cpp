// The item editor's Drops and Invoices tabs and its collection and delivery panels on the demo
// database: the panels against a fixed today, the two lists and the sale summary, keeping a
// list's place across a refill, and the real drop and invoice editors opened from the lists.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTreeWidget>

#include "contacts/contactsdata.h"
#include "drops/dropeditor.h"
#include "invoices/invoiceeditor.h"
#include "items/itemeditor.h"
#include "platform/qtext.h"
#include "support/listlines.h"
#include "support/modaldriver.h"
#include "tests/items/itemsfixture.h"
#include "ui/listviewutils.h"
#include "ui/scripthost.h"
#include "values/currencytext.h"
#include "values/datetimetext.h"

using namespace itemsTest;
using testsupport::columnTexts;
using testsupport::ModalDriver;

namespace {

// These are ItemId keys, which loadItem takes and which the SQL in the tests spells out again as
// 4, 5 and 7; the four-digit numbers in the notes are the item numbers shown to users. Changing a
// key here means changing those literals too.
constexpr int kWashingMachine = 4;  // item 1002: delivered on drop 104, never sold
constexpr int kOfficeChairs = 5;    // item 1003: sold on invoice 499 (id 12), refunded on 505 (id 7)
constexpr int kKitchenTable = 7;    // item 1005: collected on drop 101, delivered on drop 103

// Panel backgrounds, chosen by day against today: green for the same day, blue for a later one,
// grey for an earlier one. Where the extended panel shows, it has the colour of the delivery
// panel.
const QColor kGreen(0, 128, 0);
const QColor kBlue(0, 0, 255);
const QColor kGrey(128, 128, 128);

// First column of the first row. A failed query and an empty result both give an empty string, so
// a mistake in the SQL shows up only as a mismatch in the comparison that uses it.
std::string text(const std::string& sql) {
  DataSet ds;
  if (!DataModule_SQLServer->RunSelectQuery(ds, sql) || ds.eof()) return "";
  return ds.field(0).asString();
}

// As text(), but for a date; a failed query or no row gives a default DateTime.
DateTime day(const std::string& sql) {
  DataSet ds;
  if (!DataModule_SQLServer->RunSelectQuery(ds, sql) || ds.eof()) return DateTime();
  return ds.field(0).asDateTime();
}

std::string caption(const QLabel* label) { return fromQ(label->text()); }

// The composed name and address of an address row, as the lists show it.
std::string composedAddress(int addressId) {
  // Built from the separate address fields through composeNameAndAddress, which is what the
  // invoices list is compared with; the drops list is compared with the stored calc_NameAndAddress
  // instead. A failed select is recorded as a test failure but does not stop the function.
  DataSet ds;
  EXPECT_TRUE(DataModule_SQLServer->selectRow(
      ds, "select calc_FullName, CompanyName, address, PostCode from addresses where AddressId=?", {db::Value(addressId)}));
  return composeNameAndAddress(ds.field(0).asString(), ds.field(1).asString(), ds.field(2).asString(),
                               ds.field(3).asString());
}

// The old selection is cleared first so that exactly this line ends up both selected and current.
// The line must exist: topLevelItem gives null outside the list and the next call would
// dereference it.
void selectLine(QTreeWidget* list, int line) {
  list->clearSelection();
  list->topLevelItem(line)->setSelected(true);
  list->setCurrentItem(list->topLevelItem(line));
}

// The line's double click, as the mouse gives it.
void doubleClick(QTreeWidget* list, int line) {
  selectLine(list, line);
  // The signal is raised directly, with no mouse event behind it, so the selection that a real
  // click would have made has to be set beforehand. processEvents then delivers whatever was
  // queued.
  emit list->itemDoubleClicked(list->topLevelItem(line), 0);
  QApplication::processEvents();
}

// Runs a real editor on the demo database with a fixed clock. The editor is created by open(), not
// by SetUp, so a test can change rows first and have them read on loading.
class ItemEditorSalesTest : public ItemsTest {
 protected:
  void SetUp() override {
    ItemsTest::SetUp();
    ASSERT_TRUE(loadServerOptions());
    // Reset to its default value so that a position kept from an earlier test does not carry into
    // the drop editor opened here.
    localOptions.dropEditorForm = windowPosition_t{};
    ASSERT_TRUE(initialiseScripting()) << getScriptingLastError();
    // The time of day matters: midnight on 10/05/2025 is already past at 14:30, yet the BothToday
    // case expects "today", so the panels have to compare days and not moments.
    TForm_EditItem::setTodayForPanels([] { return DateTime(2025, 5, 10, 14, 30); });
  }
  // The clock is set on the class and would outlive this test, so an empty function replaces it.
  // The editor is destroyed before scripting closes and the base fixture is torn down, so its
  // destructor still finds both in place.
  void TearDown() override {
    TForm_EditItem::setTodayForPanels({});
    editor.reset();
    closeScripting();
    ItemsTest::TearDown();
  }
  // Each call replaces the previous editor, which destroys its widgets; pointers to them taken
  // before a second open() must not be used after it. A failed load is recorded, but the test
  // carries on.
  TForm_EditItem& open(int itemId) {
    editor = std::make_unique<TForm_EditItem>();
    EXPECT_TRUE(editor->loadItem(itemId, false));
    return *editor;
  }
  // Changing the page is what makes a list fill. QTabWidget signals only a real change, so showing
  // the page that is already current triggers nothing; a test that wants a refill goes to another
  // tab and back.
  void showTab(QWidget* page) {
    editor->PageControl1->setCurrentWidget(page);
    QApplication::processEvents();
  }

  std::unique_ptr<TForm_EditItem> editor;
};

// ---- the panels ----

struct PanelShown {
  // When this is false, the colour and text are not compared.
  bool visible;
  QColor colour;
  std::string text;
};

// One row of dates and the three panels expected for it. The dates go into the SQL as quoted text,
// so they may carry a time as well.
struct PanelCase {
  const char* name;
  const char* collected;  // DateCollected
  // The cases without a delivery use -1 here, together with 1980-01-01 as the date; 1980-01-01
  // likewise marks an item with no collection date.
  int deliveryDropId;
  const char* delivered;  // deliveryDropDate
  // The extended panel shows only when both dates are set and gives delivery less collection:
  // 09/05 to 13/05 is 4 days after, 09/05 to 07/05 is 2 days before, and equal days read as the
  // same day.
  PanelShown collection, delivery, extended;
};

const PanelShown kHidden{false, QColor(), ""};

class ItemEditorPanels : public ItemEditorSalesTest, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(ItemEditorPanels, ShowTheDaysAgainstToday) {
  const PanelCase& c = GetParam();
  // Written before the editor opens, because the panels are checked straight after loading, with
  // no refresh in between.
  exec(std::string("update items set DateCollected='") + c.collected + "', deliveryDropId=" +
       std::to_string(c.deliveryDropId) + ", deliveryDropDate='" + c.delivered + "' where ItemId=4");
  open(kWashingMachine);
  const std::pair<QLabel*, const PanelShown*> panels[] = {{editor->Panel_CollectionStatus, &c.collection},
                                                          {editor->Panel_DeliveryStatus, &c.delivery},
                                                          {editor->Panel_DeliveryStatusExtended, &c.extended}};
  for (const auto& [panel, want] : panels) {
    const std::string name = fromQ(panel->objectName());
    // isHidden rather than isVisible: the editor window is never shown here, and a child of an
    // unshown window is not visible even when nobody has hidden it.
    EXPECT_EQ(!panel->isHidden(), want->visible) << name;
    if (!want->visible) continue;
    EXPECT_EQ(caption(panel), want->text) << name;
    EXPECT_EQ(panel->palette().color(QPalette::Window), want->colour) << name;
    EXPECT_EQ(panel->palette().color(QPalette::WindowText), QColor(Qt::white)) << name;
    EXPECT_TRUE(panel->font().bold()) << name;
  }
}

// Today is 10/05/2025 at 14:30.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemEditorPanels,
    ::testing::Values(
        PanelCase{"Neither", "1980-01-01", -1, "1980-01-01", kHidden, kHidden, kHidden},
        PanelCase{"CollectedYesterdayDeliveredInThreeDays", "2025-05-09", 104, "2025-05-13",
                  {true, kGrey, "Item was collected on 09/05/2025"},
                  {true, kBlue, "Item will be delivered on 13/05/2025"},
                  {true, kBlue, " (4 days after collection)"}},
        PanelCase{"DeliveredOneDayBeforeTheCollection", "2025-05-12", 104, "2025-05-11",
                  {true, kBlue, "Item will be collected on 12/05/2025"},
                  {true, kBlue, "Item will be delivered on 11/05/2025"},
                  {true, kBlue, " (1 day before collection)"}},
        PanelCase{"DeliveredTwoDaysBeforeTheCollection", "2025-05-09", 104, "2025-05-07",
                  {true, kGrey, "Item was collected on 09/05/2025"},
                  {true, kGrey, "Item was delivered on 07/05/2025"},
                  {true, kGrey, " (2 days before collection)"}},
        PanelCase{"BothToday", "2025-05-10", 104, "2025-05-10",
                  {true, kGreen, "Item being collected today"},
                  {true, kGreen, "Item being delivered today"},
                  {true, kGreen, " (same day as collection)"}},
        PanelCase{"DeliveryOnly", "1980-01-01", 104, "2025-05-11", kHidden,
                  {true, kBlue, "Item will be delivered on 11/05/2025"}, kHidden},
        PanelCase{"CollectionOnly", "2025-05-10", -1, "1980-01-01",
                  {true, kGreen, "Item being collected today"}, kHidden, kHidden},
        // Whole days of the difference, cut toward zero: 3 days and 15 hours.
        PanelCase{"TheDayCountIsCutTowardZero", "2025-05-09 18:00:00", 104, "2025-05-13 09:00:00",
                  {true, kGrey, "Item was collected on 09/05/2025"},
                  {true, kBlue, "Item will be delivered on 13/05/2025"},
                  {true, kBlue, " (3 days after collection)"}}),
    [](const ::testing::TestParamInfo<PanelCase>& info) { return std::string(info.param.name); });

// ---- the lists ----

TEST_F(ItemEditorSalesTest, TheListsStartEmptyAndFillWhenTheirTabsAreShown) {
  open(kKitchenTable);
  // Loading an item fills neither list. The dash tells a list that has not been filled from one
  // that was filled and came out empty, which reads "0 invoice(s)".
  EXPECT_EQ(editor->RzListView_Drops->topLevelItemCount(), 0);
  EXPECT_EQ(caption(editor->Label_Drops_Count), "-");
  EXPECT_EQ(caption(editor->Label_Invoices_Count), "-");
  EXPECT_EQ(caption(editor->Label_FirstSaleDate), "");
  const QTreeWidget* drops = editor->RzListView_Drops;
  ASSERT_EQ(drops->columnCount(), 4);
  // The last column of each list holds the row's key, DropId or InvoiceId, and the tests identify
  // lines by it.
  EXPECT_EQ(fromQ(drops->headerItem()->text(3)), "Ident");
  EXPECT_EQ(fromQ(editor->RzListView_Invoices->headerItem()->text(6)), "Ident");
  EXPECT_EQ(drops->selectionBehavior(), QAbstractItemView::SelectRows);
  EXPECT_EQ(drops->editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_EQ(drops->palette().color(QPalette::Inactive, QPalette::Highlight),
            drops->palette().color(QPalette::Active, QPalette::Highlight))
      << "the selection shows without the focus";

  showTab(editor->TabSheet_Drops);
  EXPECT_EQ(columnTexts(drops, 1), (std::vector<std::string>{"Collection", "Delivery"}));
  EXPECT_EQ(columnTexts(drops, 3), (std::vector<std::string>{"101", "103"}));
  EXPECT_EQ(columnTexts(drops, 0)[0], dateToSqlText(day("select DropDate from drops where DropId=101")));
  EXPECT_EQ(columnTexts(drops, 2)[1],
            text("select a.calc_NameAndAddress from drops d join addresses a on a.AddressId=d.fkDropAddressId where "
                 "d.DropId=103"));
  EXPECT_EQ(caption(editor->Label_Drops_Count), "2 drop(s)");

  // Loading the item again empties the lists.
  editor->loadItem(kKitchenTable, false);
  // The pointer taken above is still good, since the same editor loads the item again instead of
  // being replaced through open().
  EXPECT_EQ(drops->topLevelItemCount(), 0);
  EXPECT_EQ(caption(editor->Label_Drops_Count), "-");
}

TEST_F(ItemEditorSalesTest, ADropOnBothSidesIsListedTwice) {
  // The demo data already links item 4 to drop 104 as a delivery; this adds the same drop with
  // delivery 0, a collection. The list has a line for each link, not for each drop, so 104 appears
  // twice with the collection first.
  exec("insert into ItemDropLinks (fkDropId, fkItemId, delivery) values (104, 4, 0)");
  open(kWashingMachine);
  // The refresh button fills the list without its tab being shown.
  editor->Button_Drops_RefreshClick();
  EXPECT_EQ(columnTexts(editor->RzListView_Drops, 1), (std::vector<std::string>{"Collection", "Delivery"}));
  EXPECT_EQ(columnTexts(editor->RzListView_Drops, 3), (std::vector<std::string>{"104", "104"}));
  EXPECT_EQ(caption(editor->Label_Drops_Count), "2 drop(s)");
}

TEST_F(ItemEditorSalesTest, AnUnsoldItemShowsNoInvoicesAndUnsoldEverywhere) {
  // An unsold item points at the placeholder invoice: id NoInvoiceId (1), number 0.
  ASSERT_EQ(remoteOptions.NoInvoiceId, 1);
  // Checked up front, as the first pass below relies on invoice 1 being the placeholder.
  ASSERT_EQ(text("select InvoiceNumber from invoices where InvoiceId=1"), "0");
  for (const char* firstInvoice : {"1", "999"}) {  // the placeholder; an invoice that is gone (a damaged row)
    const std::string sql = std::string("update items set FirstInvoiceId=") + firstInvoice + " where ItemId=4";
    // No invoice 999 exists, so the database would refuse the reference. Postgres runs the update
    // with its key checks off; the other engine needs the trigger on that column dropped first,
    // though not for 1, which is a real row.
    if (testsupport::testEngine() == testsupport::TestEngine::Postgres) {
      db->withoutKeyChecks(sql);
    } else {
      if (std::string(firstInvoice) != "1") db->dropTrigger("items", "items_FirstInvoiceId_ref_bu");
      exec(sql);
    }
    open(kWashingMachine);
    showTab(editor->TabSheet_Invoices);
    EXPECT_EQ(editor->RzListView_Invoices->topLevelItemCount(), 0);
    // A zero and not the dash: the list was filled and found nothing.
    EXPECT_EQ(caption(editor->Label_Invoices_Count), "0 invoice(s)");
    for (const QLabel* label : {editor->Label_FirstSaleDate, editor->Label_FirstSaleInvoice,
                                editor->Label_FirstSalePrice, editor->Label_LastSaleDate, editor->Label_LastSaleInvoice,
                                editor->Label_LastSalePrice})
      EXPECT_EQ(caption(label), "(unsold)") << fromQ(label->objectName()) << ", first invoice " << firstInvoice;
  }
}

TEST_F(ItemEditorSalesTest, ASoldItemShowsItsInvoicesAndItsFirstAndLastSale) {
  open(kOfficeChairs);
  showTab(editor->TabSheet_Invoices);
  const QTreeWidget* list = editor->RzListView_Invoices;
  // Invoice 499 has key 12 and 505 has key 7, so the order expected here follows the number and
  // date, not the key.
  EXPECT_EQ(columnTexts(list, 0), (std::vector<std::string>{"499", "505"}));
  EXPECT_EQ(columnTexts(list, 1), (std::vector<std::string>{"2025-02-27", "2025-03-06"}));
  EXPECT_EQ(columnTexts(list, 2), (std::vector<std::string>{composedAddress(8), composedAddress(7)}));
  EXPECT_EQ(columnTexts(list, 3), (std::vector<std::string>{formatCurrency(Currency(48), true),
                                                            formatCurrency(Currency(-48), true)}));
  EXPECT_EQ(columnTexts(list, 4)[0], text("select LocationName from ItemLocations where LocationId=1"));
  EXPECT_EQ(columnTexts(list, 5), (std::vector<std::string>{"1003", "1003"}));
  EXPECT_EQ(columnTexts(list, 6), (std::vector<std::string>{"12", "7"}));
  EXPECT_EQ(caption(editor->Label_Invoices_Count), "2 invoice(s)");
  // The labels show day/month/year where the list shows year-month-day. The summary matches the
  // ends of the list, and a refund counts: 505 at -48 is the last sale.
  EXPECT_EQ(caption(editor->Label_FirstSaleDate), "27/02/2025");
  EXPECT_EQ(caption(editor->Label_FirstSaleInvoice), "499");
  EXPECT_EQ(caption(editor->Label_FirstSalePrice), formatCurrency(Currency(48), true));
  EXPECT_EQ(caption(editor->Label_LastSaleDate), "06/03/2025");
  EXPECT_EQ(caption(editor->Label_LastSaleInvoice), "505");
  EXPECT_EQ(caption(editor->Label_LastSalePrice), formatCurrency(Currency(-48), true));

  // The customer's address in place of the invoice address; the placeholder invoice never.
  exec("update options set ShowCustomerAddressInInvoicesList=1");
  // Ties item 5 to placeholder invoice 1. If the list did not leave that invoice out, the count
  // below would be 3.
  exec("insert into InvoiceLines (fkInvoiceId, LineDescription, qty, fkItemId) values (1, 'stray', 1, 5)");
  open(kOfficeChairs);
  editor->Button_Invoices_RefreshClick();
  // The first line showed address 8 before and now shows 7, the customer's. The list is fetched
  // from the new editor because the earlier one is gone.
  EXPECT_EQ(columnTexts(editor->RzListView_Invoices, 2), (std::vector<std::string>{composedAddress(7), composedAddress(7)}));
  EXPECT_EQ(caption(editor->Label_Invoices_Count), "2 invoice(s)");

  // loadItem blanks the first sale.
  editor->loadItem(kOfficeChairs, false);
  // Blank, not "(unsold)": after loading, the summary waits for the invoices to be filled again.
  EXPECT_EQ(caption(editor->Label_FirstSaleInvoice), "");
}

TEST_F(ItemEditorSalesTest, ShowingTheDropsTabAgainKeepsTheSelectionAndScrollPosition) {
  // Taken before the inserts, so that the link statement below picks out exactly the 80 new drops.
  const std::string lastDemoDrop = std::to_string(number("select max(DropId) from drops"));
  for (int i = 0; i < 80; ++i)
    exec("insert into drops (DropDate, fkVanId, fkDropSlotId, fkDropAddressId) values ('2025-04-01', 1, 1, 2)");
  exec("insert into ItemDropLinks (fkDropId, fkItemId, delivery) select DropId, 4, 0 from drops where DropId>" +
       lastDemoDrop);
  open(kWashingMachine);
  // The scroll bar gets its range from the layout of a shown list; the check that the scroll
  // position is above 0 depends on it.
  editor->show();
  showTab(editor->TabSheet_Drops);
  QTreeWidget* list = editor->RzListView_Drops;
  // The 80 new collections plus the demo delivery on drop 104.
  ASSERT_EQ(list->topLevelItemCount(), 81);
  selectLine(list, 50);
  // Set after the selection, because making a line current can itself scroll the list.
  list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum() / 2);
  const int scroll = list->verticalScrollBar()->value();
  ASSERT_GT(scroll, 0);
  const int dropId = editor->getSelectedDropId();
  // Leaving the tab and returning refills the list. Position 50, the drop's id and the scroll
  // value are all compared, so landing on the same row number with another drop would still fail.
  showTab(editor->TabSheet_Basic);
  showTab(editor->TabSheet_Drops);
  EXPECT_EQ(listViewItemIndex(list), 50);
  EXPECT_EQ(editor->getSelectedDropId(), dropId);
  EXPECT_EQ(list->verticalScrollBar()->value(), scroll);
  editor->hide();
}

// ---- opening a drop or an invoice ----

TEST_F(ItemEditorSalesTest, ADoubleClickOpensTheDropAndASaveThereRefreshesTheTabAndThePanels) {
  open(kKitchenTable);
  showTab(editor->TabSheet_Drops);
  // Without this, finding the panel hidden at the end would prove nothing.
  ASSERT_FALSE(editor->Panel_DeliveryStatus->isHidden());
  ModalDriver driver;
  // Registered before the double click, because the drop editor is modal and the test cannot act
  // on it from outside while it is open.
  driver.expect("TForm_EditDrop", [](QDialog& d) {
    auto& drop = static_cast<TForm_EditDrop&>(d);
    EXPECT_EQ(drop.dropId, 103);
    drop.items.clear();  // item 1005 no longer delivered on it
    drop.refreshItemsList(false);
    testsupport::click(drop, "Button_Save");
  });
  doubleClick(editor->RzListView_Drops, 1);
  // Zero pending means the editor really opened; otherwise the checks inside the callback would
  // have been skipped silently.
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_EQ(columnTexts(editor->RzListView_Drops, 3), std::vector<std::string>{"101"});
  EXPECT_EQ(caption(editor->Label_Drops_Count), "1 drop(s)");
  // Only the collection on 101 is left, so the panels have to follow the item's changed delivery
  // as well as the list.
  EXPECT_TRUE(editor->Panel_DeliveryStatus->isHidden());
  EXPECT_FALSE(editor->Panel_CollectionStatus->isHidden());
}

TEST_F(ItemEditorSalesTest, CancelInTheDropEditorReloadsNothing) {
  open(kKitchenTable);
  showTab(editor->TabSheet_Drops);
  ModalDriver driver;
  driver.expect("TForm_EditDrop", [](QDialog& d) {
    // Written behind the editor's back: only a reload would show it.
    exec("delete from ItemDropLinks where fkItemId=7 and fkDropId=103");
    exec("update items set deliveryDropId=-1 where ItemId=7");
    testsupport::click(d, "Button_Cancel");
  });
  // Opens drop 101 although the rows changed belong to 103; which drop is cancelled makes no
  // difference to this test.
  doubleClick(editor->RzListView_Drops, 0);
  EXPECT_EQ(driver.pending(), 0u);
  // Still two lines, while the database now holds a single link.
  EXPECT_EQ(editor->RzListView_Drops->topLevelItemCount(), 2);
  EXPECT_FALSE(editor->Panel_DeliveryStatus->isHidden());
}

TEST_F(ItemEditorSalesTest, ADoubleClickOpensTheInvoiceAndASaveThereRefreshesTheTab) {
  open(kOfficeChairs);
  showTab(editor->TabSheet_Invoices);
  // Read before the loop, since each pass overwrites the name.
  const std::string shop = text("select LocationName from ItemLocations where LocationId=1");
  // Cancel has to come first. Its pass leaves "Button_Cancel" in the database while the list still
  // shows the old shop name; the save pass then writes its own name, which appears only if the
  // list was refilled.
  for (const char* button : {"Button_Cancel", "JvArrowButton_Save"}) {
    ModalDriver driver;
    driver.expect("TForm_EditInvoice", [button](QDialog& d) {
      auto& invoice = static_cast<TForm_EditInvoice&>(d);
      EXPECT_EQ(invoice.getInvoiceId(), 7);
      // The location name serves as a marker: it is shown in column 4 but read from another table,
      // so a new value there shows that the list was read again.
      exec(std::string("update ItemLocations set LocationName='") + button + "' where LocationId=1");
      testsupport::click(d, button);
    });
    doubleClick(editor->RzListView_Invoices, 1);
    EXPECT_EQ(driver.pending(), 0u);
    const std::string shown = columnTexts(editor->RzListView_Invoices, 4)[1];
    if (std::string(button) == "Button_Cancel")
      EXPECT_EQ(shown, shop) << "Cancel reloads nothing";
    else
      EXPECT_EQ(shown, "JvArrowButton_Save");
    EXPECT_EQ(listViewItemIndex(editor->RzListView_Invoices), 1) << "the selection is kept";
  }
}

TEST_F(ItemEditorSalesTest, ADoubleClickWithoutASelectionOpensNothing) {
  open(kKitchenTable);
  showTab(editor->TabSheet_Drops);
  showTab(editor->TabSheet_Invoices);
  ModalDriver driver;
  editor->RzListView_Drops->clearSelection();
  // Called directly, as the signal would need a line to carry. Both handlers must check the
  // selection themselves, and -1 is the id for none.
  editor->RzListView_DropsDblClick();
  editor->RzListView_InvoicesDblClick();
  EXPECT_EQ(editor->getSelectedDropId(), -1);
  EXPECT_EQ(editor->getSelectedInvoiceId(), -1);
  EXPECT_TRUE(driver.shown().empty());
}

}  // namespace
