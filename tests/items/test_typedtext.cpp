// Typed text is stored as typed: a contact named with a double quote and an apostrophe, an
// item named with square brackets, and a NUL character typed into a control (removed there),
// each stored as typed and found again by the Quick Find and the stock search.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>

#include <string>
#include <vector>

#include "contacts/addresspicker.h"
#include "contacts/contactadd.h"
#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "core/remoteoptions.h"
#include "items/items.h"
#include "items/itemsfixture.h"
#include "items/stockmanager.h"
#include "platform/qtext.h"
#include "ui/scripthost.h"

namespace {

using itemsTest::number;

// The first column of the row found, or "(none)" if there is none, so that a missing row isn't
// mistaken for an empty text. Values go in as parameters, so quotes in them need no escaping and
// can't change the statement.
std::string text(const std::string& sql, const db::Values& params) {
  DataSet ds;
  if (!mainDatabase().selectRow(ds, sql, params)) return "(none)";
  return ds.field(0).asString();
}

// A text with a NUL in its middle, as a paste may put into a control.
QString withNul(const QString& before, const QString& after) { return before + QChar(u'\0') + after; }

// Adds the server options and the scripting to the items fixture. The base is set up first and
// torn down last, so both exist only while the base's set-up does.
class TypedText : public itemsTest::ItemsTest {
 protected:
  void SetUp() override {
    ItemsTest::SetUp();
    // A failed ASSERT here skips the test body, but TearDown still runs; closeScripting may
    // therefore be called without scripting ever having been initialised.
    ASSERT_TRUE(loadServerOptions());
    ASSERT_TRUE(initialiseScripting()) << getScriptingLastError();
  }
  void TearDown() override {
    closeScripting();
    ItemsTest::TearDown();
  }
};

TEST_F(TypedText, AContactsNameWithQuotesIsStoredAndFoundAsTyped) {
  // Both kinds of quote in one name: the apostrophe would end an SQL string literal, the double
  // quote a quoted identifier.
  const std::string surname = "O\"Neill's";
  TForm_ContactAdd add;
  add.initialise(-1);
  add.Edit_FirstName->setText(withNul("De", "e"));
  add.Edit_Surname->setText(toQ(surname));
  add.Memo_Address->setPlainText("7 Mill Lane\nKestlebury");
  add.Edit_PostCode->setText("QX1 1AA");
  add.save();
  ASSERT_TRUE(add.wasSaved()) << (boxes->empty() ? "" : boxes->last().text);
  const db::Values address{db::Value(add.getAddressId())};
  EXPECT_EQ(text("select surname from addresses where AddressId=?", address), surname);
  EXPECT_EQ(text("select FirstName from addresses where AddressId=?", address), "Dee") << "the NUL removed";
  // Searched for a part and not compared whole, as the calculated name may hold more than first
  // name and surname.
  const std::string fullName = text("select calc_FullName from addresses where AddressId=?", address);
  EXPECT_NE(fullName.find("Dee " + surname), std::string::npos) << "one contact, one spelling: " << fullName;

  localOptions.contactSearch = {false, 3};
  // The whole surname, the surname with a NUL that must drop out to give the same text, and the
  // first name with the start of the surname, which has to match across both.
  for (const QString& typed : {toQ(surname), withNul("O\"Ne", "ill's"), QString("Dee O\"N")}) {
    SCOPED_TRACE(fromQ(typed));
    TForm_AddressPicker picker;
    picker.initialise("Drop Address");
    picker.Edit_SearchText->setText(typed);
    picker.SearchButtonClick();
    std::vector<int> found;
    // Column 3 holds the address id as text. Comparing the whole vector also fails if another
    // contact is found or this one is listed twice.
    for (int i = 0; i < picker.ListView_Addresses->topLevelItemCount(); ++i)
      found.push_back(picker.ListView_Addresses->topLevelItem(i)->text(3).toInt());
    EXPECT_EQ(found, std::vector<int>{add.getAddressId()});
  }
  EXPECT_TRUE(boxes->empty()) << boxes->last().text;
}

TEST_F(TypedText, AnItemNameWithBracketsIsStoredAndFoundAsTyped) {
  // In an SQL Server LIKE pattern, brackets stand for one character out of a set: taken as a
  // pattern, "lamp [brass]" would match "lamp b" but not this name. The search has to treat them
  // as plain text.
  const std::string name = "Lamp [brass] \"as new\" O'Hare";
  // The name is given to the item type, because the item created from it takes its ItemName from
  // the type's description.
  DataModule_SQLServer->RunExecQuery("update weights set WeightDescription=? where WeightId=1", {db::Value(name)});
  const int itemId = createItemFromType(false, 1, "", 1, -1, remoteOptions.DefaultItemStatusId, false);
  ASSERT_GT(itemId, 0);
  EXPECT_EQ(text("select ItemName from items where ItemId=?", {db::Value(itemId)}), name);

  const int itemNumber = number("select ItemNumber from items where ItemId=" + std::to_string(itemId));
  // Two of the texts are typed in lower case and must still find the item, so the search ignores
  // case; the NUL one becomes "Lamp [brass]" once the NUL is gone.
  for (const QString& typed : {QString("lamp [brass]"), withNul("Lamp [br", "ass]"), QString("\"as new\" o'hare")}) {
    SCOPED_TRACE(fromQ(typed));
    TFrame_StockManager stock;
    stock.setup();
    stock.Edit_TextSearch->setText(typed);
    stock.Button_ListItemsClick();
    std::vector<int> found;
    for (const itemData_t& row : stock.getRows()) found.push_back(row.ItemNumber);
    EXPECT_EQ(found, std::vector<int>{itemNumber});
  }
  EXPECT_TRUE(boxes->empty()) << boxes->last().text;
}

}  // namespace
