// The Donor Claim Details dialog on a database of fixture donors: every address's items, system
// items left out, the sale the option chooses, unsold items outside the years, an unknown
// address; and its opening from the Active Donors list.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QTabWidget>
#include <QTreeWidget>

#include "giftaid/donorclaimdetails.h"
#include "giftaid/giftaidtracker.h"
#include "giftaidfixture.h"
#include "platform/qtext.h"
#include "support/modaldriver.h"
#include "ui/recordlist.h"

namespace {

using namespace giftAidTest;
using Lines = std::vector<std::vector<std::string>>;

Lines lines(const QTreeWidget* list) {
  Lines out;
  for (int row = 0; row < list->topLevelItemCount(); ++row) {
    std::vector<std::string> cells;
    for (int c = 0; c < list->columnCount(); ++c) cells.push_back(fromQ(list->topLevelItem(row)->text(c)));
    out.push_back(cells);
  }
  return out;
}

// Donor 101 with two addresses (10 and 11), a second donor at address 20; sales in two tax
// years, each item sold first on one invoice and last on another.
class DonorClaimDetailsTest : public GiftAidTest {
 protected:
  void SetUp() override {
    GiftAidTest::SetUp();
    addContact(10, 101, 10, 2);
    addContact(20, 202, 20);
    addInvoice(2, "'2023-03-10 10:00:00'");
    addInvoice(3, "'2023-04-20 11:00:00'");
    addInvoice(4, "'2024-01-15 09:00:00'");
    addInvoice(5, "'2024-04-06 09:00:00'");
    const Sale firstA{2, "'2023-03-10 10:00:00'", "10.00"}, lastA{3, "'2023-04-20 11:00:00'", "12.00"};
    const Sale firstB{4, "'2024-01-15 09:00:00'", "0.02"}, lastB{5, "'2024-04-06 09:00:00'", "0.01"};
    addItem(PlantedItem(100, 500).firstSale(firstA).lastSale(lastA));
    addItem(PlantedItem(101, 501).at(11).status(3).firstSale(firstB).lastSale(lastB));
    addItem(PlantedItem(102, 502).at(11).status(1));                                  // unsold, not Gift Aid
    addItem(PlantedItem(103, 503).firstSale(Sale{-1, "'1980-01-01'", "0"}).lastSale(Sale{-1, "'1980-01-01'", "0"}));
    addItem(PlantedItem(104, 504).firstSale(firstA).lastSale(lastA));                 // made a system item below
    addItem(PlantedItem(105, 505).at(20).firstSale(firstA).lastSale(lastA));          // the other donor's
    exec("update items set system=1 where ItemId=104");
    exec("update items set DateAdded='2023-12-01' where ItemId=101");  // added first though numbered later
    exec("update items set fkItemStatusId=2 where ItemId in (100, 101)");
  }

  TForm_DonorClaimDetails dialog;
};

TEST_F(DonorClaimDetailsTest, ListsEveryAddressesItemsWithTheLastSaleAndItsTaxYears) {
  ASSERT_TRUE(dialog.loadDonor(11)) << "either address of the donor opens it";
  EXPECT_EQ(fromQ(dialog.Label_Top->text()), "Donations from Donor/Contact 101: Ms Donor");
  EXPECT_EQ(lines(dialog.ListView_Donations),
            (Lines{{"501", "Item 501", "Sold", "06/04/2024", "£0.01", "Post-sale letter sent"},
                   {"500", "Item 500", "Sold", "20/04/2023", "£12.00", "Gift Aid item, no post-sale letter yet"},
                   {"502", "Item 502", "In stock", "No invoice", "-", "Not a Gift Aid item"},
                   {"503", "Item 503", "In stock", "No invoice", "-", "Gift Aid item, no post-sale letter yet"}}));
  EXPECT_EQ(dialog.ListView_Donations->topLevelItem(0)->data(0, Qt::UserRole).toInt(), 101) << "the item id";
  EXPECT_EQ(lines(dialog.ListView_TaxYearBreakdown),
            (Lines{{"06/04/2023 to 05/04/2024 (1)", "£12.00", "£3.00"},
                   {"06/04/2024 to 05/04/2025 (1)", "£0.01", "£0.00"}}));
}

TEST_F(DonorClaimDetailsTest, WithTheFirstSaleChosenTheFirstInvoiceGivesDateAndPrice) {
  remoteOptions.GiftAidUseFirstInvoice = true;
  ASSERT_TRUE(dialog.loadDonor(10));
  const Lines got = lines(dialog.ListView_Donations);
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0][3], "15/01/2024");
  EXPECT_EQ(got[0][4], "£0.02");
  EXPECT_EQ(got[1][3], "10/03/2023");
  EXPECT_EQ(got[1][4], "£10.00");
  EXPECT_EQ(lines(dialog.ListView_TaxYearBreakdown),
            (Lines{{"06/04/2022 to 05/04/2023 (1)", "£10.00", "£2.50"},
                   {"06/04/2023 to 05/04/2024 (1)", "£0.02", "£0.01"}}));
}

TEST_F(DonorClaimDetailsTest, ADonorWithoutSalesShowsNoYear) {
  ASSERT_TRUE(dialog.loadDonor(20));
  exec("update items set FirstInvoiceId=1, LastInvoiceId=1 where ItemId=105");  // the placeholder invoice
  ASSERT_TRUE(dialog.loadDonor(20));
  EXPECT_EQ(lines(dialog.ListView_Donations),
            (Lines{{"505", "Item 505", "In stock", "No invoice", "-", "Gift Aid item, no post-sale letter yet"}}));
  EXPECT_EQ(dialog.ListView_TaxYearBreakdown->topLevelItemCount(), 0);
}

TEST_F(DonorClaimDetailsTest, AnUnknownAddressGivesFalseAndTheDialogIsNotShown) {
  EXPECT_FALSE(dialog.loadDonor(999));
  EXPECT_EQ(dialog.ListView_Donations->topLevelItemCount(), 0);

  // From the Active Donors list: the current row's address; an address gone meanwhile shows
  // nothing, and no row at all says so.
  TForm_GiftAid tracker;
  testsupport::ModalDriver dialogs;
  tracker.open(-1, -1);
  tracker.RzPageControl_GiftAid->setCurrentWidget(tracker.TabSheet_ActiveDonors);
  QAction* view = tracker.findChild<QAction*>("ToolButton_ActiveDonors_ViewDonorClaimDetails");
  ASSERT_TRUE(view);
  EXPECT_TRUE(view->isEnabled());
  view->trigger();
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().text, "No contact is selected");
  EXPECT_EQ(boxes.last().caption, "No Contact Selected");

  const int row = tracker.RzListView_ActiveDonors->rowOfKey(20);
  ASSERT_GE(row, 0);
  tracker.RzListView_ActiveDonors->setCurrentRow(row);
  std::string heading;
  int years = -1;
  dialogs.expect("Form_DonorClaimDetails", [&](QDialog& d) {
    auto& details = static_cast<TForm_DonorClaimDetails&>(d);
    heading = fromQ(details.Label_Top->text());
    years = details.ListView_TaxYearBreakdown->topLevelItemCount();
    testsupport::click(d, "Button_Close");
  });
  view->trigger();
  EXPECT_EQ(dialogs.pending(), 0u);
  EXPECT_EQ(heading, "Donations from Donor/Contact 202: Ms Donor");
  EXPECT_EQ(years, 1);

  exec("update items set fkSupplierAddressId=1 where ItemId=105");
  exec("delete from addresses where AddressId=20");
  view->trigger();  // the row still names address 20
  EXPECT_EQ(dialogs.shown().size(), 1u) << "not shown for an address that no longer exists";
  EXPECT_EQ(boxes.count(), 1u);
}

}  // namespace
