// The addContactEditor table on the real Add Contact form, through the events its server scripts
// handle; handles of no editor for every editor table; and a day's server script that reads the
// chosen contact type, notes the new contact and turns the till receipt off.
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "contacts/contactadd.h"
#include "contacts/contactsdata.h"
#include "core/localoptions.h"
#include "core/remoteoptions.h"
#include "loggedinscripts.h"
#include "till/transactionedit.h"
#include "ui/eposwidgets.h"
#include "ui/validate.h"

namespace {

using scriptTest::Line;

// Serves a script whose handlers keep what they saw in Lua globals (loadedHandle, typeInSave,
// sourceInSave), which a test reads back with eval after the event has run.
class AddContactEditor : public scriptTest::LoggedInScripts {
 protected:
  void SetUp() override {
    // The false returned from onContactAddSave refuses the save, so these tests can call save()
    // without a contact being stored.
    server.addScript("contactadd.lua", R"(
function onContactAddLoaded(h) loadedHandle = h end
function onContactAddSave(h)
  typeInSave = addContactEditor.getContactTypeID(h)
  sourceInSave = addContactEditor.getHearSourceID(h)
  return false
end
)");
    // Comes after addScript because the base SetUp logs in, and the scripts are loaded at the
    // log-in.
    LoggedInScripts::SetUp();
  }
  // A new contact's form, opened as the program opens it.
  std::unique_ptr<TForm_ContactAdd> openForm() {
    auto add = std::make_unique<TForm_ContactAdd>(form.get());
    add->initialise(-1);
    add->show();
    return add;
  }
  // setCurrentIndex takes a position in the list, so the id is first looked up in the combo data.
  // Unlike the table's setters, this emits the box's change signal when the position changes.
  static void choose(QComboBox* box, const ComboBoxData& data, int id) { box->setCurrentIndex(data.indexOfId(id)); }
  // The handle as decimal text, ready to be spliced into a script expression or put after
  // "integer:" to compare with eval's result.
  std::string handleOf(QWidget* w) { return std::to_string(getScriptWindowHandle(w)); }
};

// Follows one handle through the form's life: given to the loaded event, used inside the save
// event, then used once more after the form is destroyed.
TEST_F(AddContactEditor, TheSaveEventsHandleGivesTheFormsChoices) {
  auto add = openForm();
  EXPECT_EQ(eval("loadedHandle"), "integer:" + handleOf(add.get()));
  choose(add->ComboBox_ContactType, add->getContactTypesComboData(), 2);
  choose(add->ComboBox_HearSource, add->getHearSourcesComboData(), 3);
  add->Edit_CompanyName->setText("Quill Books");
  add->Memo_Address->setPlainText("9 Bridge Street\nKestlebury");
  add->Edit_PostCode->setText("QX1 4EF");
  add->save();
  EXPECT_FALSE(add->wasSaved());  // the script said no
  EXPECT_EQ(eval("typeInSave"), "integer:2");
  EXPECT_EQ(eval("sourceInSave"), "integer:3");
  EXPECT_TRUE(redLines().empty());

  // Once the form is gone its handle names nothing: the organisation's defaults and a red line.
  const std::string closed = handleOf(add.get());
  add.reset();
  // The defaults differ from the choices made above (type 2, source 3), so an answer left over
  // from the closed form could not pass for a default.
  remoteOptions.DefaultContactTypeId = 3;
  remoteOptions.DefaultHearSourceId = 5;
  EXPECT_EQ(eval("addContactEditor.getContactTypeID(" + closed + ")"), "integer:3");
  EXPECT_EQ(eval("addContactEditor.getHearSourceID(" + closed + ")"), "integer:5");
  // One line for each of the two getter calls.
  EXPECT_EQ(redLines(), (std::vector<Line>{{"Could not find contact add form with handle " + closed, true},
                                          {"Could not find contact add form with handle " + closed, true}}));
}

// The setters have to update the form's validation themselves, since the combo boxes stay silent
// and nothing listening to their signals would do it.
TEST_F(AddContactEditor, ChoicesMadeByAScriptRaiseNoChangeEvent) {
  auto add = openForm();
  const std::string h = handleOf(add.get());
  // The spies start after the form is open, so changes made while it fills its lists are not
  // counted.
  QSignalSpy typeChanges(add->ComboBox_ContactType, &QComboBox::currentIndexChanged);
  QSignalSpy sourceChanges(add->ComboBox_HearSource, &QComboBox::currentIndexChanged);
  // The starting point the test relies on: with type 1 an empty surname is valid, so the later
  // switch to invalid can come only from the new type.
  ASSERT_EQ(add->getContactTypesComboData().getSelectedId(*add->ComboBox_ContactType), 1);
  ASSERT_TRUE(add->Frame_Validate_Surname->isValid());

  // A referred client needs a surname of two characters and a title: at once, by the table itself.
  ASSERT_TRUE(runScriptText("addContactEditor.setContactTypeID(" + h + ", 3)"));
  EXPECT_EQ(eval("addContactEditor.getContactTypeID(" + h + ")"), "integer:3");
  EXPECT_FALSE(add->Frame_Validate_Surname->isValid());
  EXPECT_FALSE(add->Frame_Validate_Title->isValid());
  ASSERT_TRUE(runScriptText("addContactEditor.setContactTypeID(" + h + ", 1)"));
  // The surname is still empty; going back to type 1 is enough to make it valid.
  EXPECT_TRUE(add->Frame_Validate_Surname->isValid());
  // An id the list lacks leaves no type chosen.
  ASSERT_TRUE(runScriptText("addContactEditor.setContactTypeID(" + h + ", 77)"));
  EXPECT_EQ(add->ComboBox_ContactType->currentIndex(), -1);
  // An open form with nothing chosen gives -1, not the organisation's default, which stands in
  // only when the form is not found.
  EXPECT_EQ(eval("addContactEditor.getContactTypeID(" + h + ")"), "integer:-1");

  ASSERT_TRUE(runScriptText("addContactEditor.setHearSourceID(" + h + ", 4)"));
  EXPECT_EQ(add->getHearSourcesComboData().getSelectedId(*add->ComboBox_HearSource), 4);
  EXPECT_EQ(eval("addContactEditor.getHearSourceID(" + h + ")"), "integer:4");
  ASSERT_TRUE(runScriptText("addContactEditor.setHearSourceID(" + h + ", 77)"));
  EXPECT_EQ(eval("addContactEditor.getHearSourceID(" + h + ")"), "integer:-1");

  // Covers all five setter calls above, including the two with the unknown id 77.
  EXPECT_EQ(typeChanges.count(), 0);
  EXPECT_EQ(sourceChanges.count(), 0);
  EXPECT_TRUE(redLines().empty());
  // Leaving out the id raises the interpreter's error, whereas an id that is not in the list is
  // accepted.
  EXPECT_TRUE(raisesArgumentError("addContactEditor.setContactTypeID(" + h + ")", "#2 to 'setContactTypeID'"));
}

// The handle here is valid and its window open, but of the wrong kind: each function must check
// the form's type as well as whether the handle exists. Getters then give a fallback value and
// setters do nothing.
TEST_F(AddContactEditor, TheMainWindowIsNoEditorOfAnyTable) {
  const std::string h = handleOf(form.get());
  const std::string title = fromQ(form->windowTitle());
  QWidget* page = form->JvPageControl_Main->currentWidget();
  remoteOptions.DefaultContactTypeId = 3;
  remoteOptions.DefaultHearSourceId = 5;
  // The setters are wrapped in select('#', ...), which counts returned values: "integer:0" means
  // that the call returned nothing at all, where a plain eval would show "nil:nil" for both
  // nothing and nil. In the getInvoiceIDs case, # is the length of the returned list, so 0 is an
  // empty table and not nil.
  const struct {
    std::string call;
    std::string result;
    const char* form;
  } cases[] = {
      {"addContactEditor.getContactTypeID(" + h + ")", "integer:3", "contact add form"},
      {"addContactEditor.getHearSourceID(" + h + ")", "integer:5", "contact add form"},
      {"select('#', addContactEditor.setContactTypeID(" + h + ", 2))", "integer:0", "contact add form"},
      {"select('#', addContactEditor.setHearSourceID(" + h + ", 2))", "integer:0", "contact add form"},
      {"contactEditor.getContactID(" + h + ")", "integer:-1", "contact edit form"},
      {"contactEditor.getContactTypeID(" + h + ")", "integer:3", "contact edit form"},
      {"contactEditor.getContactNotesChanged(" + h + ")", "boolean:false", "contact edit form"},
      {"contactEditor.getContactPhoneChanged(" + h + ")", "boolean:false", "contact edit form"},
      {"contactEditor.getContactMobileChanged(" + h + ")", "boolean:false", "contact edit form"},
      {"contactEditor.getContactAlternatePhoneChanged(" + h + ")", "boolean:false", "contact edit form"},
      {"invoiceEditor.getCustomerAddressID(" + h + ")", "integer:0", "invoice editor form"},
      {"invoiceEditor.getInvoiceAddressID(" + h + ")", "integer:0", "invoice editor form"},
      {"select('#', invoiceEditor.setCustomerAddressID(" + h + ", 4))", "integer:0", "invoice editor form"},
      {"select('#', invoiceEditor.setInvoiceAddressID(" + h + ", 4))", "integer:0", "invoice editor form"},
      {"#transactionEditor.getInvoiceIDs(" + h + ")", "integer:0", "transaction editor form"},
      {"transactionEditor.getPrintReceipt(" + h + ")", "boolean:false", "transaction editor form"},
      {"select('#', transactionEditor.setPrintReceipt(" + h + ", true))", "integer:0", "transaction editor form"},
  };
  for (const auto& c : cases) {
    // Cleared for each case, so the comparison below proves that a call writes exactly one line,
    // naming the form its own table looks for.
    output.clearLines();
    EXPECT_EQ(eval(c.call), c.result) << c.call;
    EXPECT_EQ(lines(), (std::vector<Line>{{std::string("Could not find ") + c.form + " with handle " + h, true}}))
        << c.call;
  }
  // The setters were given the main window's handle, so its title, page and visibility are checked
  // to be as they were.
  EXPECT_EQ(fromQ(form->windowTitle()), title);
  EXPECT_EQ(form->JvPageControl_Main->currentWidget(), page);
  EXPECT_TRUE(form->isVisible());
  EXPECT_TRUE(boxes.empty());
}

// The organisation's log-in scripts of a day at the shop: the new contact's type noted on it,
// and no paper receipt at the till.
class ShopScripts : public scriptTest::LoggedInScripts {
 protected:
  void SetUp() override {
    // The two handlers share the global chosenType: the type is read while the form's handle is at
    // hand, and the note is written once the contact has an id. This save handler returns nothing,
    // and the save goes ahead.
    server.addScript("contacts.lua", R"(
function onContactAddSave(h)
  chosenType = addContactEditor.getContactTypeID(h)
end
function onContactAddSaved(contactId, addressId)
  contacts.appendContactNotes(contactId, "Added as type " .. tostring(chosenType), true)
end
)");
    server.addScript("till.lua", R"(
function onTransactionEditorLoaded(h)
  transactionEditor.setPrintReceipt(h, false)
end
)");
    LoggedInScripts::SetUp();
  }
};

// Runs both scripts in the order of a working day: the contact is saved first, and the till then
// opens for the address that this save created.
TEST_F(ShopScripts, ANewContactIsNotedAndTheReceiptTurnedOff) {
  TForm_ContactAdd add(form.get());
  add.initialise(-1);
  add.show();
  add.ComboBox_ContactType->setCurrentIndex(add.getContactTypesComboData().indexOfId(2));
  add.Edit_CompanyName->setText("Quill Books");
  add.Memo_Address->setPlainText("9 Bridge Street\nKestlebury");
  add.Edit_PostCode->setText("QX1 4EF");
  add.save();
  ASSERT_TRUE(add.wasSaved());
  const std::string notes = readContactNotes(add.getContactId());
  // The note is appended after a line feed even though the new contact had no notes before it.
  EXPECT_EQ(notes.substr(0, 1), "\n");
  // The time of the note varies, so its length is compared instead: 1 for the line feed, 16 for
  // the date and time and 17 for the rest, 34 in all. The next check reads those last 17
  // characters.
  EXPECT_EQ(notes.size(), std::string("\ndd/mm/yyyy hh:nn: Added as type 2").size()) << notes;
  EXPECT_EQ(notes.substr(notes.size() - 17), ": Added as type 2") << notes;

  // Receipts are on by default here, so the false below must come from the script's
  // onTransactionEditorLoaded.
  localOptions.EPOS.printReceiptsByDefault = true;
  TForm_TransactionEdit till(form.get());
  till.newForAddress(add.getAddressId());
  till.show();
  EXPECT_FALSE(till.getPrintReceipt());
  // The box the operator sees has to agree with the value the form reports.
  EXPECT_FALSE(till.EPOS_Frame_Checkbox_PrintTillReceipt->isChecked());
  EXPECT_TRUE(redLines().empty());
}

}  // namespace
