// The contact editor's addresses against the demo database: the list, adding and editing through
// the address dialog, deleting with its refusals, the moves with their renumbering, both merges,
// each action in one transaction, the rights with the one-action override, and the map links.
// Demo contact 9 (number 8) has addresses 11, 12 and 13 in that order; contact 3 has address 4
// only.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "contacts/addressedit.h"
#include "contacts/addresses.h"
#include "contacts/contactedit.h"
#include "support/linkrecorder.h"
#include "till/tillfixture.h"
#include "ui/eposwidgets.h"
#include "ui/listviewutils.h"
#include "ui/operatordenied.h"

namespace {

using testsupport::click;
using tillTest::number;

// Drives a real TForm_ContactEdit through its named buttons and compares three things after a
// step: the address list widget, the rows in the addresses table and the message boxes collected
// in boxes. Modal dialogs are scripted in advance: driver.expect queues a handler and
// boxes.answerNext queues an answer before the click that needs them, and driver.pending() being 0
// afterwards shows that the handler was used. The fixture holds one editor at a time and its list
// helpers work on that one, so open() comes before them. SQL run before open() shapes what is
// loaded; SQL run after it changes rows behind the form's back.
constexpr int kQureshi = 9;  // addresses 11, 12, 13
constexpr int kAshby = 3;    // address 4 only

class ContactEditAddressesTest : public tillTest::TillTest {
 protected:
  // The editor is destroyed before the base fixture is taken down. Left to the member's own
  // destructor, the form would still be alive while TillTest::TearDown runs.
  void TearDown() override {
    editor.reset();
    TillTest::TearDown();
  }
  // The new form is built before the assignment destroys the previous one, so a reference from an
  // earlier open() dangles from here on. The load is checked with EXPECT because gtest's ASSERT
  // macros can't be used in a function that returns a value.
  TForm_ContactEdit& open(int contactId) {
    editor = std::make_unique<TForm_ContactEdit>();
    EXPECT_TRUE(editor->loadContact(contactId)) << contactId;
    return *editor;
  }
  void exec(const std::string& sql) { mainDatabase().RunExecQuery(sql); }
  QTreeWidget& list() { return *editor->RzListView_Addresses; }
  // topLevelItem gives null for a row that isn't there, and setCurrentItem(nullptr) then leaves no
  // current row, so a wrong row number shows up as a missing selection and not as a crash.
  void select(int row) { list().setCurrentItem(list().topLevelItem(row)); }
  int selectedRow() { return listViewItemIndex(&list()); }
  // The address ids as the list shows them.
  std::vector<int> listed() {
    std::vector<int> ids;
    // The ids come from the editor's own row-to-id lookup, so comparing this vector checks the row
    // order and that lookup together.
    for (int row = 0; row < list().topLevelItemCount(); ++row) ids.push_back(editor->getAddressIdAt(row));
    return ids;
  }
  // (AddressId, SortOrder) of the contact's addresses, by id.
  std::vector<std::pair<int, int>> orders(int contactId) {
    DataSet ds;
    // Sorted by id and not by SortOrder, so a pair keeps its place in the expected vector when an
    // address moves: with 13 above 12 the result reads {12, 3}, {13, 2}.
    EXPECT_TRUE(mainDatabase().RunSelectQuery(
        ds, "select AddressId, SortOrder from addresses where fkContactId=? order by AddressId",
        db::Values{db::Value(contactId)}));
    std::vector<std::pair<int, int>> out;
    for (; !ds.eof(); ds.next())
      out.emplace_back(ds.fieldByName("AddressId").asInteger(), ds.fieldByName("SortOrder").asInteger());
    return out;
  }
  // A further address of contact 9 with that SortOrder; its id.
  int addAddress(int sortOrder, const std::string& text, int regionId = 2) {
    // A raw insert: calc_NameAndAddress is written by hand because it is the text the list shows.
    // The region must exist, since an address whose region is not found is left out of the list.
    mainDatabase().RunExecQuery(
        "insert into addresses (fkContactId, SortOrder, surname, calc_NameAndAddress, PostCode, fkRegionId) "
        "values (?, ?, 'Extra', ?, 'QX1 9ZZ', ?)",
        {db::Value(kQureshi), db::Value(sortOrder), db::Value(text), db::Value(regionId)});
    // Taking the highest id relies on new ids being above the existing ones and on nothing else
    // inserting in between. An empty result becomes -1.
    return static_cast<int>(mainDatabase().selectInteger("select max(AddressId) from addresses").value_or(-1));
  }
  // Counts rows, not columns: an invoice that names the address as both invoice and customer
  // address counts once. An invoice naming two different addresses would count once for each, so
  // the sums in the merge-all test hold only while no invoice mixes two of the contact's
  // addresses.
  int references(int addressId) {
    const std::string id = std::to_string(addressId);
    return number("select (select count(*) from items where fkSupplierAddressId=" + id +
                  ") + (select count(*) from drops where fkDropAddressId=" + id +
                  ") + (select count(*) from invoices where fkInvoiceAddressId=" + id + " or fkCustomerAddressId=" +
                  id + ")");
  }

  // Null until open() is called; the helpers above dereference it without a check.
  std::unique_ptr<TForm_ContactEdit> editor;
};

// ---- the list ----

TEST_F(ContactEditAddressesTest, TheListShowsTheAddressesInTheirOrderWithTheirRegions) {
  // Only the middle address gets another region, so the Region text checked below must come from
  // that row's own address.
  exec("update addresses set fkRegionId=3 where AddressId=12");
  TForm_ContactEdit& e = open(kQureshi);
  EXPECT_EQ(fromQ(e.GroupBox_Addresses->title()), "Addresses (Top name and address is primary)");
  EXPECT_EQ(list().headerItem()->text(0), "Address");
  EXPECT_EQ(list().headerItem()->text(1), "Region");
  EXPECT_EQ(list().header()->sectionSize(0), 370);
  EXPECT_EQ(list().header()->sectionSize(1), 245);
  EXPECT_EQ(listed(), (std::vector<int>{11, 12, 13}));
  DataSet ds;
  ASSERT_TRUE(mainDatabase().selectRow(ds, "select calc_NameAndAddress from addresses where AddressId=12"));
  // The expected text is read from the database, so demo data can change without breaking this.
  // The two leading spaces are added by the list and aren't stored.
  EXPECT_EQ(fromQ(list().topLevelItem(1)->text(0)), "  " + ds.field(0).asString());
  EXPECT_EQ(fromQ(list().topLevelItem(1)->text(1)), "Thornby and villages");
  // Loading selects no row, and -1 stands for no address. The lookup by row answers the same for a
  // row just outside either end: here 0 to 2 exist, so 3 and -1 are tried.
  EXPECT_EQ(e.getSelectedAddressId(), -1);
  EXPECT_EQ(e.getAddressIdAt(3), -1);
  EXPECT_EQ(e.getAddressIdAt(-1), -1);

  // The toolbar's address buttons go with the Contact tab; the map buttons and moves stay.
  for (QWidget* b : std::initializer_list<QWidget*>{e.ToolButton_AddAddress, e.ToolButton_EditAddress,
                                                    e.ToolButton_DeleteAddress, e.ToolButton_RefreshAddressesList,
                                                    e.ToolButton_MergeSelectedAddress, e.ToolButton_MergeAllAddresses,
                                                    e.ToolButton_ViewAddress, e.ToolButton_ViewDirections,
                                                    e.BitBtn_MoveAddressUp, e.BitBtn_MoveAddressDown})
    EXPECT_TRUE(b->isEnabled()) << fromQ(b->objectName());
  // Changing the page is all that happens here; the buttons have to react to the tab change
  // itself, without a reload. Going back to the Contact tab below checks the other direction.
  e.PageControl1->setCurrentWidget(e.TabSheet_Membership);
  for (QWidget* b : std::initializer_list<QWidget*>{e.ToolButton_AddAddress, e.ToolButton_EditAddress,
                                                    e.ToolButton_DeleteAddress, e.ToolButton_RefreshAddressesList,
                                                    e.ToolButton_MergeSelectedAddress, e.ToolButton_MergeAllAddresses})
    EXPECT_FALSE(b->isEnabled()) << fromQ(b->objectName());
  EXPECT_TRUE(e.ToolButton_ViewAddress->isEnabled());
  EXPECT_TRUE(e.ToolButton_ViewDirections->isEnabled());
  e.PageControl1->setCurrentWidget(e.TabSheet_Contact);
  EXPECT_TRUE(e.ToolButton_AddAddress->isEnabled());
}

TEST_F(ContactEditAddressesTest, AnAddressWithoutItsRegionIsNotListedAndMovesCountTheListedRows) {
  // Region 99 has no row, which a foreign key would refuse, hence the update with key checks off.
  // It must run before open(), as the list is read on loading.
  db.withoutKeyChecks("update addresses set fkRegionId=99 where AddressId=13");
  TForm_ContactEdit& e = open(kQureshi);
  EXPECT_EQ(listed(), (std::vector<int>{11, 12}));
  // 12 is the last listed row (SortOrder 2 of 2 rows), though the contact has a third address.
  select(1);
  // Had the limit been taken from the contact's three stored addresses, 12 would swap with the
  // unlisted 13 and the pairs would read {12, 3}, {13, 2}. The user would see nothing move.
  click(e, "BitBtn_MoveAddressDown");
  EXPECT_EQ(orders(kQureshi), (std::vector<std::pair<int, int>>{{11, 1}, {12, 2}, {13, 3}}));
  EXPECT_EQ(listed(), (std::vector<int>{11, 12}));
  EXPECT_TRUE(boxes.empty());
}

// ---- adding and editing ----

TEST_F(ContactEditAddressesTest, AnAddedAddressComesFirstAndIsSelected) {
  TForm_ContactEdit& e = open(kQureshi);
  // A row other than the first is selected beforehand, so that the selection found on row 0 after
  // the save can only come from adding.
  select(2);
  int added = -1;
  driver.expect("Form_AddressEdit", [&](QDialog& d) {
    // The cast is unchecked and rests on the dialog name the driver was told to wait for.
    auto& dialog = static_cast<TForm_AddressEdit&>(d);
    EXPECT_EQ(d.parentWidget(), &e);
    EXPECT_FALSE(dialog.isEditing());
    EXPECT_EQ(dialog.getContactId(), kQureshi);
    dialog.DBMemo_Address->setPlainText("4 Orchard Way");
    click(d, "Button_Save");
    // Read after the save, when the new row has its id, and still inside the handler, where the
    // dialog exists. The lambda writes to the test's local by reference, which works because the
    // modal dialog runs within the click below.
    added = dialog.getAddressId();
  });
  click(e, "ToolButton_AddAddress");
  EXPECT_EQ(driver.pending(), 0u);
  // An ASSERT, because with -1 every expected vector below would be built from an id that doesn't
  // exist.
  ASSERT_NE(added, -1);
  EXPECT_EQ(listed(), (std::vector<int>{added, 11, 12, 13}));
  EXPECT_EQ(selectedRow(), 0);
  EXPECT_EQ(e.getSelectedAddressId(), added);
  // The new address takes SortOrder 1 and the others shift by one: 1, 2, 3 become 2, 3, 4. It
  // stands last in this vector only because its id is the highest.
  EXPECT_EQ(orders(kQureshi), (std::vector<std::pair<int, int>>{{11, 2}, {12, 3}, {13, 4}, {added, 1}}));

  // Cancelled, nothing changes.
  driver.expect("Form_AddressEdit", [](QDialog& d) { click(d, "Button_Cancel"); });
  click(e, "ToolButton_AddAddress");
  EXPECT_EQ(listed(), (std::vector<int>{added, 11, 12, 13}));
}

TEST_F(ContactEditAddressesTest, EditingAndDeletingKeepTheSelectionAndScrollPosition) {
  std::vector<int> extra;
  // SortOrder 10 to 49 puts these after the three demo addresses, so list row r shows extra[r -
  // 3]: row 30 is extra[27] and the last row, 42, is extra[39].
  for (int i = 0; i < 40; ++i) extra.push_back(addAddress(10 + i, "Extra address " + std::to_string(i)));
  TForm_ContactEdit& e = open(kQureshi);
  // The form has to be shown for the list to be laid out and its scroll bar to get a range;
  // without that the scroll checks would have nothing to measure.
  e.show();
  ASSERT_EQ(list().topLevelItemCount(), 43);
  select(30);
  // Row 20 goes to the top while row 30 is selected, so the position is one the test chose and not
  // simply where selecting a row would leave the list.
  list().scrollToItem(list().topLevelItem(20), QAbstractItemView::PositionAtTop);
  const int scroll = list().verticalScrollBar()->value();
  // A value of 0 would prove nothing, because a refill that jumps back to the top would give it
  // too.
  ASSERT_GT(scroll, 0);

  driver.expect("Form_AddressEdit", [&](QDialog& d) {
    auto& dialog = static_cast<TForm_AddressEdit&>(d);
    EXPECT_TRUE(dialog.isEditing());
    EXPECT_EQ(dialog.getAddressId(), extra[27]);
    dialog.DBEdit_Surname->setText("Edited");
    click(d, "Button_Save");
  });
  // The signal is emitted directly in place of mouse events, so the handler runs at once and no
  // pixel position matters.
  emit list().itemDoubleClicked(list().topLevelItem(30), 0);
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_EQ(selectedRow(), 30);
  EXPECT_EQ(list().verticalScrollBar()->value(), scroll);
  // The list shows the stored name-and-address text, so finding the new surname means that the
  // save rebuilt that text and that the list was read again.
  EXPECT_NE(fromQ(list().topLevelItem(30)->text(0)).find("Edited"), std::string::npos);

  // Deleting the last row leaves the new last row selected.
  select(42);
  list().scrollToBottom();
  const int bottom = list().verticalScrollBar()->value();
  boxes.answerNext(MsgYes);
  click(e, "ToolButton_DeleteAddress");
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Confirm");
  EXPECT_EQ(boxes.last().text, "Are you sure that you want to delete this address?");
  EXPECT_EQ(number("select count(*) from addresses where AddressId=" + std::to_string(extra[39])), 0);
  EXPECT_EQ(list().topLevelItemCount(), 42);
  // Row 42 no longer exists once 42 rows are left, so the selection drops to the new end, row 41.
  EXPECT_EQ(selectedRow(), 41);
  EXPECT_LE(list().verticalScrollBar()->value(), bottom);
  // With one row fewer the range can shrink, so the old value may lie past the end. The list must
  // rest at its new maximum, not at the remembered number.
  EXPECT_EQ(list().verticalScrollBar()->value(), list().verticalScrollBar()->maximum());

  // Answered No, nothing is deleted.
  boxes.answerNext(MsgNo);
  click(e, "ToolButton_DeleteAddress");
  EXPECT_EQ(list().topLevelItemCount(), 42);
  e.hide();
}

TEST_F(ContactEditAddressesTest, DeletionsThatAreRefusedSayWhy) {
  {
    // This reference lives in its own block because the open() for the second contact destroys the
    // form behind it.
    TForm_ContactEdit& e = open(kAshby);
    select(0);
    click(e, "ToolButton_DeleteAddress");
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().caption, "Cannot Delete Address");
    EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
    // rfind with position 0 tests whether the text starts with this sentence. What follows the
    // line break isn't compared. No answer is queued, since the refusal comes before any question.
    EXPECT_EQ(boxes.last().text.rfind("The following address cannot be deleted because it is the only address for "
                                      "this contact (contacts require at least 1 address):\n",
                                      0),
              0u)
        << boxes.last().text;
    EXPECT_EQ(number("select count(*) from addresses where AddressId=4"), 1);
  }
  // Two different obstacles, both planted before loading: 12 is in use as an item's supplier
  // address, and 13 is marked as system.
  exec("update items set fkSupplierAddressId=12 where ItemId=2");
  exec("update addresses set system=1 where AddressId=13");
  struct Case {
    int row, addressId;
  } cases[] = {{1, 12}, {2, 13}};
  TForm_ContactEdit& e = open(kQureshi);
  for (const Case& c : cases) {
    boxes.clear();
    std::string reason;
    // The expected reason comes from the same check the application offers, so the loop proves
    // that the box passes it on unchanged. The wording itself is pinned once, after the loop, for
    // the last case, address 13.
    ASSERT_FALSE(checkAddressCanBeDeleted(c.addressId, true, reason));
    select(c.row);
    click(e, "ToolButton_DeleteAddress");
    ASSERT_EQ(boxes.count(), 1u) << c.addressId;
    EXPECT_EQ(boxes.last().caption, "Cannot Delete Address");
    EXPECT_EQ(boxes.last().text, reason);
    EXPECT_EQ(listed(), (std::vector<int>{11, 12, 13}));
  }
  EXPECT_EQ(boxes.last().text, "Address is marked as 'system'");
  // With no row selected nothing is asked.
  boxes.clear();
  list().clearSelection();
  // clearSelection alone leaves the current item in place, and a lookup by current item would
  // still find a row; both are cleared so that no address is chosen either way.
  list().setCurrentItem(nullptr);
  click(e, "ToolButton_DeleteAddress");
  EXPECT_TRUE(boxes.empty());
}

// ---- the order ----

TEST_F(ContactEditAddressesTest, MovesRenumberFirstAndSwapNeighbours) {
  const int fourth = addAddress(9, "Fourth");
  exec("update addresses set SortOrder=2 where AddressId=11");
  exec("update addresses set SortOrder=5 where AddressId in (12, 13)");
  TForm_ContactEdit& e = open(kQureshi);
  // The target state has every irregularity at once: it starts at 2, holds 5 twice and jumps to 9.
  // The list keeps the order it was loaded in, while the table is set back to these numbers behind
  // it.
  const auto stored = std::vector<std::pair<int, int>>{{11, 2}, {12, 5}, {13, 5}, {fourth, 9}};
  // The editor renumbers at load: put the gaps and the repeat back.
  exec("update addresses set SortOrder=2 where AddressId=11");
  exec("update addresses set SortOrder=5 where AddressId in (12, 13)");
  exec("update addresses set SortOrder=9 where AddressId=" + std::to_string(fourth));
  ASSERT_EQ(orders(kQureshi), stored);
  ASSERT_EQ(listed(), (std::vector<int>{11, 12, 13, fourth}));

  // The top address up writes nothing, not even the renumbering.
  select(0);
  click(e, "BitBtn_MoveAddressUp");
  EXPECT_EQ(orders(kQureshi), stored);

  select(2);
  // First 2, 5, 5, 9 become 1, 2, 3, 4, then 13 and 12 exchange 3 and 2. Without the renumbering
  // the swap would exchange 5 for 5 and nothing would move.
  click(e, "BitBtn_MoveAddressUp");
  EXPECT_EQ(orders(kQureshi), (std::vector<std::pair<int, int>>{{11, 1}, {12, 3}, {13, 2}, {fourth, 4}}));
  EXPECT_EQ(listed(), (std::vector<int>{11, 13, 12, fourth}));
  EXPECT_EQ(e.getSelectedAddressId(), 13) << "the moved address stays selected";

  // No select() here: the click acts on 13 because the move before left it selected, and it brings
  // the first order back.
  click(e, "BitBtn_MoveAddressDown");
  EXPECT_EQ(orders(kQureshi), (std::vector<std::pair<int, int>>{{11, 1}, {12, 2}, {13, 3}, {fourth, 4}}));
  EXPECT_EQ(listed(), (std::vector<int>{11, 12, 13, fourth}));
  EXPECT_EQ(e.getSelectedAddressId(), 13);

  // The bottom address down writes only the renumbering.
  exec("update addresses set SortOrder=SortOrder*3 where fkContactId=9");
  // The numbers are now 3, 6, 9 and 12. Unlike the top address moved up, which stops before
  // writing, the bottom one moved down closes these gaps and then finds no neighbour to swap with.
  select(3);
  click(e, "BitBtn_MoveAddressDown");
  EXPECT_EQ(orders(kQureshi), (std::vector<std::pair<int, int>>{{11, 1}, {12, 2}, {13, 3}, {fourth, 4}}));
  EXPECT_EQ(e.getSelectedAddressId(), fourth);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ContactEditAddressesTest, AMoveTheDatabaseRefusesHalfwayChangesNothing) {
  TForm_ContactEdit& e = open(kQureshi);
  // Doubling to 2, 4, 6 makes the undoing visible: had the numbers been 1, 2, 3 already, a
  // renumbering that survived the failure would look the same as one rolled back.
  exec("update addresses set SortOrder=SortOrder*2 where fkContactId=9");
  const auto stored = orders(kQureshi);
  // The second update of moving 13 up (12 to SortOrder 3) is refused.
  db.refuseStatementsWhen("addresses", "UPDATE", "NEW.\"AddressId\" = 12 AND NEW.\"SortOrder\" = 3");
  // The renumbering sets 12 to 2, which the trigger lets through, and 13 then takes 2. Only the
  // last step, 12 to 3, is refused, so there are several earlier writes to undo.
  select(2);
  click(e, "BitBtn_MoveAddressUp");
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  EXPECT_EQ(orders(kQureshi), stored) << "the renumbering and the first update are undone";
  EXPECT_EQ(listed(), (std::vector<int>{11, 12, 13}));
}

// ---- merging ----

TEST_F(ContactEditAddressesTest, MergingTheSelectedAddressIntoTheTopOne) {
  // One item points at 13, so the merge has a reference to carry over to 11 and doesn't merely
  // delete a row.
  exec("update items set fkSupplierAddressId=13 where ItemId=2");
  TForm_ContactEdit& e = open(kQureshi);
  // Row 0 is the address the others are merged into, so selecting it gives an error and no
  // question, which is why no answer is queued.
  select(0);
  click(e, "ToolButton_MergeSelectedAddress");
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "");
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  EXPECT_EQ(boxes.last().text,
            "Cannot merge the primary (top) address with itsself.\n\nSelect another address to be 'absorbed' by the "
            "top address or change the order in the addresses list so the desired primary address is at the top.");

  boxes.clear();
  select(2);
  boxes.answerNext(MsgNo);
  click(e, "ToolButton_MergeSelectedAddress");
  EXPECT_EQ(boxes.last().caption, "Confirm Address Merge");
  EXPECT_EQ(boxes.last().text,
            "All references to this address (including items, invoices and drops) will be replaced with the primary "
            "address and this address will be deleted.\n\nAre you sure that you want to merge this address with the "
            "primary (top) address?");
  EXPECT_EQ(listed(), (std::vector<int>{11, 12, 13}));

  // Row 2 is still selected after the No, so the second click works on the same address, 13.
  boxes.answerNext(MsgYes);
  click(e, "ToolButton_MergeSelectedAddress");
  EXPECT_EQ(listed(), (std::vector<int>{11, 12}));
  EXPECT_EQ(number("select fkSupplierAddressId from items where ItemId=2"), 11);
}

TEST_F(ContactEditAddressesTest, MergeAllLeavesOneAddressThatEveryReferenceNames) {
  exec("update items set fkSupplierAddressId=12 where ItemId=2");
  exec("update items set fkSupplierAddressId=13 where ItemId=5");
  const int dropId = number("select min(DropId) from drops");
  exec("update drops set fkDropAddressId=13 where DropId=" + std::to_string(dropId));
  // Taken after the references were planted and before either merge attempt; both attempts are
  // measured against these two numbers.
  const int before11 = references(11);
  const int moved = references(12) + references(13);
  // The two items and the drop planted above make at least three; demo rows may add to them.
  ASSERT_GE(moved, 3);

  // The whole merge is one transaction: a refusal at the second address undoes the first.
  db.refuseStatementsWhen("addresses", "DELETE", "OLD.\"AddressId\" = 13");
  TForm_ContactEdit& e = open(kQureshi);
  boxes.answerNext(MsgYes);
  click(e, "ToolButton_MergeAllAddresses");
  // Two boxes are expected from one click: the question comes first, the database error last.
  EXPECT_EQ(boxes.boxes().front().caption, "Confirm Addresses Merge");
  EXPECT_EQ(boxes.boxes().front().text,
            "All address references for this contact (including items, invoices and drops) will be replaced with "
            "the primary address and all other addresses for this contact will be deleted.\n\nAre you sure that you "
            "want to merge all of this contact's addresses with the primary (top) address?");
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  EXPECT_EQ(listed(), (std::vector<int>{11, 12, 13}));
  // The merge of 12 gets through before 13 is refused, so an unchanged count for 11 shows that the
  // references already moved were put back.
  EXPECT_EQ(references(11), before11);

  // The trigger has to go before the retry, or the second attempt would fail at the same row. Its
  // name joins the table and the statement it refuses.
  db.dropTrigger("addresses", "test_refuse_when_addresses_DELETE");
  boxes.clear();
  boxes.answerNext(MsgYes);
  click(e, "ToolButton_MergeAllAddresses");
  EXPECT_EQ(boxes.count(), 1u) << boxes.last().text;
  EXPECT_EQ(listed(), std::vector<int>{11});
  EXPECT_EQ(orders(kQureshi), (std::vector<std::pair<int, int>>{{11, 1}}));
  EXPECT_EQ(references(12) + references(13), 0);
  // Nothing may be lost or counted twice: what pointed at 12 and 13 is now found at 11, on top of
  // what was there.
  EXPECT_EQ(references(11), before11 + moved);

  boxes.clear();
  click(e, "ToolButton_MergeAllAddresses");
  // A single box and no queued answer: with one address left the refusal replaces the question.
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Cannot Merge");
  EXPECT_EQ(boxes.last().text, "Cannot merge addresses because the contact only has 1 address.");
}

// ---- rights ----

TEST_F(ContactEditAddressesTest, EditDeleteAndMergesAskForTheirRights) {
  struct Case {
    const char* button;
    OperatorRight right;
    const char* asks;  // the dialog or box the action shows once allowed
  } cases[] = {
      {"ToolButton_EditAddress", OperatorRight::AllowEditAddresses, "Form_AddressEdit"},
      {"ToolButton_DeleteAddress", OperatorRight::AllowDeleteAddresses, "Confirm"},
      {"ToolButton_MergeSelectedAddress", OperatorRight::AllowDeleteAddresses, "Confirm Address Merge"},
      {"ToolButton_MergeAllAddresses", OperatorRight::AllowDeleteAddresses, "Confirm Addresses Merge"},
  };
  // An address nothing uses, so that a deletion gets as far as its question.
  const int spare = addAddress(4, "Spare");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // Each round logs in without just the right under test and builds a new editor, so rounds
    // don't affect each other.
    loginWithout(c.right);
    TForm_ContactEdit& e = open(kQureshi);
    select(3);
    boxes.clear();
    // Refused: the operator-denied dialog, then access denied; nothing else.
    driver.expect("TForm_OperatorDenied", [](QDialog& d) { click(d, "SpeedButton_Cancel"); });
    // The handlers are queued in the order the dialogs appear: cancelling the first one brings up
    // this message.
    driver.expect("TEPOS_Form_Message", [](QDialog& d) { click(d, "SpeedButton_OK"); });
    click(e, c.button);
    EXPECT_EQ(driver.pending(), 0u);
    EXPECT_TRUE(boxes.empty());

    // Accepted by an operator who holds the right: the action goes on to its question.
    driver.expect("TForm_OperatorDenied", [](QDialog& d) {
      static_cast<TForm_OperatorDenied&>(d).EPOS_Frame_NumberEdit1->appendText("1234");
      click(d, "SpeedButton_Login");
    });
    const bool dialog = std::string(c.asks) == "Form_AddressEdit";
    // The edit action opens a real dialog, which the driver handles, while the others ask through
    // a message box, answered from the box queue. Both are turned down, so the list must still
    // hold all four addresses after each round.
    if (dialog) driver.expect(c.asks, [](QDialog& d) { click(d, "Button_Cancel"); });
    else boxes.answerNext(MsgNo);
    click(e, c.button);
    EXPECT_EQ(driver.pending(), 0u);
    if (!dialog) {
      ASSERT_EQ(boxes.count(), 1u);
      EXPECT_EQ(boxes.last().caption, c.asks);
    }
    EXPECT_EQ(listed(), (std::vector<int>{11, 12, 13, spare}));
  }
}

// ---- map and directions ----

TEST_F(ContactEditAddressesTest, MapAndDirectionsOpenTheSelectedOrTheTopAddress) {
  exec("update addresses set PostCode='QX1 1AA' where AddressId=11");
  exec("update addresses set PostCode='QX2 7HT' where AddressId=12");
  testsupport::LinkRecorder links;
  // The editor reads the organisation options as it loads.
  auto setLinks = [] {
    // These values are set after open(), because loading would overwrite them. The same helper
    // runs again after the second open() for the same reason.
    remoteOptions.MapURL = "https://maps.example/?q=<POST_CODE>";
    remoteOptions.MapDirectionsURL = "https://maps.example/dir/<SOURCE_POST_CODE>/<DEST_POST_CODE>";
    sitePostcode = "QX9 9ZZ";
  };
  TForm_ContactEdit& e = open(kQureshi);
  setLinks();
  // Nothing is selected yet, so the first two links must fall back to the top address, 11. After
  // select(1) they follow address 12; the two postcodes differ so that each link shows which
  // address it used.
  click(e, "ToolButton_ViewAddress");
  click(e, "ToolButton_ViewDirections");
  select(1);
  click(e, "ToolButton_ViewAddress");
  click(e, "ToolButton_ViewDirections");
  // The space in a postcode has to arrive as %20, in the start as well as in the destination of a
  // route.
  EXPECT_EQ(links.links, (std::vector<std::string>{"https://maps.example/?q=QX1%201AA",
                                                   "https://maps.example/dir/QX9%209ZZ/QX1%201AA",
                                                   "https://maps.example/?q=QX2%207HT",
                                                   "https://maps.example/dir/QX9%209ZZ/QX2%207HT"}));

  // A contact without addresses: nothing opens and nothing is said.
  exec("insert into contacts (ContactNumber, fkContactTypeId) values (990, 1)");
  links.links.clear();
  // Opening this contact destroys the previous editor, so e must not be used after this line.
  TForm_ContactEdit& bare = open(number("select ContactId from contacts where ContactNumber=990"));
  setLinks();
  EXPECT_EQ(list().topLevelItemCount(), 0);
  click(bare, "ToolButton_ViewAddress");
  click(bare, "ToolButton_ViewDirections");
  EXPECT_TRUE(links.links.empty());
  EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.last().text);
}

}  // namespace
