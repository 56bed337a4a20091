// The contacts table on the demo database: its forwarders, the status by id and by description,
// the notes, adding a contact with the organisation's defaults, splitting a typed name, and the
// contacts section's custom page through the real main window.
#include <QRegularExpression>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <string>

#include "contacts/contactsmanager.h"
#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "loggedinscripts.h"
#include "scriptfixture.h"
#include "support/modaldriver.h"
#include "support/testdatabase.h"
#include "ui/eposwidgets.h"

namespace {

using scriptTest::ScriptLibraryTest;

// ---- splitting a typed name ----

class SplitContactName : public ScriptLibraryTest {
 protected:
  // The parts as "title|firstName|surname", or "nothing" when no value comes back.
  std::string split(const std::string& text) {
    // The long bracket hands the text to Lua unescaped, so quotes and backslashes arrive as typed.
    // A text that itself held ]==] would end the literal early.
    const std::string call = "contacts.splitContactName([==[" + text + "]==])";
    // select('#', ...) counts the returned values, which tells no value at all from a nil. Without
    // this check the next line would index nil and give an error text instead of the parts. The
    // library function therefore runs twice for a text that has parts.
    if (eval("select('#', " + call + ")") == "integer:0") return "nothing";
    return eval("(function(r) return r.title .. '|' .. r.firstName .. '|' .. r.surname end)(" + call + ")");
  }
};

// Titles are matched without regard to case and keep the punctuation typed with them, as in "MR."
// and "Prof,". Joined titles stay whole and leave the first name empty. Otherwise the last word is
// the surname, and runs of spaces count as one. "A and B and C" is not divided and goes into the
// surname whole. A single space still gives three empty parts, while an empty text gives no value.
TEST_F(SplitContactName, TitlesFirstNamesAndSurnames) {
  const struct {
    const char* text;
    const char* parts;
  } cases[] = {
      {"Mr John Smith", "string:Mr|John|Smith"},
      {"Dr. Ann Marie Jones", "string:Dr.|Ann Marie|Jones"},
      {"Mr & Mrs Smith", "string:Mr & Mrs||Smith"},
      {"Mr and Mrs Jones", "string:Mr and Mrs||Jones"},
      {"Mr + Mrs Jones", "string:Mr + Mrs||Jones"},
      {"John and Jane Smith", "string:|John and Jane|Smith"},
      {"A and B and C", "string:||A and B and C"},
      {"Smith", "string:||Smith"},
      {"Mrs", "string:Mrs||"},
      {"MR. Smith", "string:MR.||Smith"},
      {"Prof, Ada  Byron", "string:Prof,|Ada|Byron"},
      {"John  Smith", "string:|John|Smith"},
      {"Mister Smith", "string:|Mister|Smith"},
      {" ", "string:||"},
      {"", "nothing"},
  };
  // The expected texts carry the "string:" that eval puts before a Lua string; "nothing" has no
  // prefix because split makes it itself.
  for (const auto& c : cases) EXPECT_EQ(split(c.text), c.parts) << '"' << c.text << '"';
}

// ---- against the demo database ----

class ContactsTable : public ScriptLibraryTest {
 protected:
  // The db member is built with the fixture, so the demo database is there before this runs. The
  // server options are loaded last, and a failure there is fatal, so gtest does not run the test
  // body with options that were not loaded.
  void SetUp() override {
    ScriptLibraryTest::SetUp();
    resetSystemPlaceholderIds();
    ASSERT_TRUE(loadServerOptions()) << getServerOptionsError();
  }
  static int integer(const std::string& sql) {
    // -99 stands for no value. It differs from the -1 that the script functions return for an
    // unknown id, so the two cannot be mistaken for each other in a failure.
    return static_cast<int>(mainDatabase().selectInteger(sql).value_or(-99));
  }
  // The first row's fields joined by "|".
  static std::string text(const std::string& sql) {
    DataSet ds;
    // A missing row gets a text of its own, so a check for an empty field cannot pass because the
    // row is absent.
    if (!mainDatabase().selectRow(ds, sql)) return "<no row>";
    std::string row;
    for (int i = 0; i < ds.fieldCount(); ++i) row += (i ? "|" : "") + ds.field(i).asString();
    return row;
  }

  // Members are built in this order and destroyed in reverse, so the database outlasts the dialog
  // driver.
  testsupport::TestDatabase db{testsupport::TestDatabase::WithDemo};
  testsupport::ModalDriver dialogs;
};

// The table also fixes the answers for ids that are not there: -1 for an id, an empty text for a
// name or description, and false for a flag. Address 1 is the "no address" entry, so it exists yet
// belongs to no contact and gives -1 like address 999. The invoice reference is found despite the
// spaces around it.
TEST_F(ContactsTable, ForwardersHandBackTheContactsData) {
  const struct {
    const char* call;
    const char* result;
  } cases[] = {
      {"contacts.getNoAddressID()", "integer:1"},
      {"contacts.addressIDToContactID(4)", "integer:3"},
      {"contacts.addressIDToContactID(1)", "integer:-1"},
      {"contacts.addressIDToContactID(999)", "integer:-1"},
      {"contacts.addressIDToContactTypeID(5)", "integer:2"},
      {"contacts.contactNumberToContactID(3)", "integer:4"},
      {"contacts.contactNumberToContactID(999)", "integer:-1"},
      {"contacts.contactIDToContactNumber(4)", "integer:3"},
      {"contacts.getContactName(2)", "string:Mrs Ann Hollis"},
      {"contacts.getContactName(999)", "string:"},
      {"contacts.getContactTypeID(5)", "integer:3"},
      {"contacts.getContactStatusID(2)", "integer:1"},
      {"contacts.getContactStatus(2)", "string:Active"},
      {"contacts.getContactDefaultInvoiceRef(4)", "string:TJ-ORDERS"},
      {"contacts.contactInvoiceRefToContactID(' TJ-ORDERS ')", "integer:4"},
      {"contacts.contactInvoiceRefToContactID('')", "integer:-1"},
      {"contacts.getContactFlagged(5)", "boolean:true"},
      {"contacts.getContactFlagged(999)", "boolean:false"},
      {"contacts.getContactNotes(2)", "string:Donates regularly"},
      {"contacts.getAddressName(4)", "string:Mr Tom Ashby"},
      {"contacts.getAddressSurname(4)", "string:Ashby"},
      {"contacts.getAddressPostCode(4)", "string:QX1 1AA"},
      {"contacts.getAddressPostCode(0)", "string:"},
      {"contacts.getContactTypeFromContactTypeID(3)", "string:Referred client"},
      {"contacts.getContactTypeFromContactTypeID(99)", "string:"},
      {"select('#', contacts.setContactFlagged(3, true))", "integer:0"},
  };
  // The calls run in order on one database. The last one flags contact 3, which the check after
  // the loop reads back, so that check cannot move above the loop.
  for (const auto& c : cases) EXPECT_EQ(eval(c.call), c.result) << c.call;
  EXPECT_EQ(eval("contacts.getContactFlagged(3)"), "boolean:true");
  // The % shows that the reference is taken literally both when it is stored and when it is looked
  // up.
  ASSERT_TRUE(runScriptText("contacts.setContactDefaultInvoiceRef(3, 'ASHBY 50%')"));
  EXPECT_EQ(eval("contacts.contactInvoiceRefToContactID('ASHBY 50%')"), "integer:3");
  EXPECT_TRUE(raisesArgumentError("contacts.getContactName()", "#1 to 'getContactName'"));
}

TEST_F(ContactsTable, StatusesByIdAndByDescription) {
  ASSERT_TRUE(runScriptText("contacts.setContactStatus(2, 'On hold')"));
  // The stored id is read with SQL, so this does not rely on the getter agreeing with the setter.
  EXPECT_EQ(integer("select fkContactStatusId from contacts where ContactId=2"), 3);
  EXPECT_EQ(eval("contacts.getContactStatus(2)"), "string:On hold");
  // A description or an id that no status has leaves the status as it was.
  ASSERT_TRUE(runScriptText("contacts.setContactStatus(2, 'No such status')"));
  ASSERT_TRUE(runScriptText("contacts.setContactStatusID(2, 99)"));
  // One check covers both refused changes: the status is still the 3 set by 'On hold', not 99 and
  // not empty.
  EXPECT_EQ(integer("select fkContactStatusId from contacts where ContactId=2"), 3);
  // Id 4 exists, so this call must take effect. It shows that the 99 above was refused for its
  // value and not because the function never writes.
  ASSERT_TRUE(runScriptText("contacts.setContactStatusID(2, 4)"));
  EXPECT_EQ(eval("contacts.getContactStatusID(2)"), "integer:4");

  // Every stored contact has a status; a contact that is not there has no description.
  EXPECT_EQ(eval("contacts.getContactStatus(999)"), "string:");
  // The unknown description and ids are passed over silently, with nothing written to the script
  // output.
  EXPECT_TRUE(lines().empty());
}

TEST_F(ContactsTable, NotesAreAppendedWithOrWithoutTheStamp) {
  // Starting from empty notes matters for the next check: the line break is put before the new
  // text even when there is nothing to separate it from, so "" becomes "\nCalled 50%".
  ASSERT_EQ(text("select notes from contacts where ContactId=3"), "");
  ASSERT_TRUE(runScriptText("contacts.appendContactNotes(3, 'Called 50%', false)"));
  EXPECT_EQ(text("select notes from contacts where ContactId=3"), "\nCalled 50%");
  ASSERT_TRUE(runScriptText("contacts.appendContactNotes(3, 'Collected', true)"));
  const std::string notes = text("select notes from contacts where ContactId=3");
  // The stamp comes from the clock, so only its shape is tested: day, month, four-digit year,
  // hours and minutes, then a colon and the text. The anchors make sure that the earlier note is
  // kept once and nothing follows the new one.
  EXPECT_TRUE(QRegularExpression(R"(^\nCalled 50%\n\d\d/\d\d/\d{4} \d\d:\d\d: Collected$)")
                  .match(QString::fromStdString(notes))
                  .hasMatch())
      << notes;
  // The getter must return the notes exactly as stored, with the leading line break.
  EXPECT_EQ(eval("contacts.getContactNotes(3)"), "string:" + notes);
  ASSERT_TRUE(runScriptText("contacts.clearContactNotes(3)"));
  EXPECT_EQ(eval("contacts.getContactNotes(3)"), "string:");
}

TEST_F(ContactsTable, AddContactTakesTheOrganisationsDefaults) {
  // The defaults have to be in place before addContact runs. The four values all differ, so a
  // default written to another one's column would show in the rows read below.
  remoteOptions.DefaultContactStatusId = 3;
  remoteOptions.DefaultContactGDPRStatusId = 2;
  remoteOptions.DefaultHearSourceId = 4;
  remoteOptions.DefaultRegionId = 5;
  // The doubled backslash leaves \n for Lua to read, so the address reaches the function as two
  // lines.
  const std::string got = eval(
      "contacts.addContact('Ms', 'Jo', 'Bloggs', '', '1 High Street\\nKestlebury', 'QX1 9ZZ', '01632 960999', "
      "'07700 900999', 'jo@example.org', 'Met at the fair', 2)");
  // This is a starts-with test. It stops the test before an error text could reach std::stoi; the
  // 8 below is the length of "integer:".
  ASSERT_EQ(got.rfind("integer:", 0), 0u) << got;
  const int contactId = std::stoi(got.substr(8));
  // A refused contact gives "integer:-1", which passes the prefix test, so the sign has to be
  // checked as well.
  ASSERT_GT(contactId, 0);
  EXPECT_EQ(eval("contacts.getLastCreatedContactId()"), got);
  const std::string where = " where ContactId=" + std::to_string(contactId);
  // In "2|3|2|4|1" the first 2 is the contact type given as the last argument, and 3, 2 and 4 are
  // the defaults for status, GDPR status and hear source. The final 1 is set neither by the call
  // nor by the options above.
  EXPECT_EQ(text("select fkContactTypeId, fkContactStatusId, fkContactGDPRStatusId, fkHearSourceId, "
                 "fkGiftAidDonorTypeId from contacts" + where),
            "2|3|2|4|1");
  EXPECT_EQ(text("select phone, mobile, AlternatePhone, email, notes, DefaultInvoiceRef from contacts" + where),
            "01632 960999|07700 900999||jo@example.org|Met at the fair|");
  // The name, the postcode and the default region 5 are stored in the address row, not in the
  // contact row.
  EXPECT_EQ(text("select title, FirstName, surname, fkRegionId, PostCode from addresses where fkContactId=" +
                 std::to_string(contactId)),
            "Ms|Jo|Bloggs|5|QX1 9ZZ");
  EXPECT_EQ(eval("contacts.getContactName(" + std::to_string(contactId) + ")"), "string:Ms Jo Bloggs");
}

TEST_F(ContactsTable, AddContactRefusesANameAndAddressAllEmptyAndReadsEveryArgumentFirst) {
  const int before = integer("select count(*) from contacts");
  // The expectation is queued before the call because the dialog is modal: eval does not return
  // until something closes it, and d.accept() does that.
  dialogs.expect("TEPOS_Form_Message", [](QDialog& d) {
    EXPECT_EQ(fromQ(d.windowTitle()), "No Name or Address");
    EXPECT_EQ(fromQ(static_cast<TEPOS_Form_Message&>(d).Memo_Message->toPlainText()), "No names or addresses entered");
    d.accept();
  });
  // The single space as first name counts as empty. The telephone number and the notes are filled
  // in, which shows that they do not make up for a missing name and address.
  EXPECT_EQ(eval("contacts.addContact('', ' ', '', '', '', '', '01632 960999', '', '', 'notes', 1)"), "integer:-1");
  // Nothing pending means that the expected dialog really came up; its inner checks would
  // otherwise be skipped unnoticed.
  EXPECT_EQ(dialogs.pending(), 0u);
  EXPECT_EQ(integer("select count(*) from contacts"), before);

  // Ten arguments: the argument error, before anything is written.
  EXPECT_TRUE(raisesArgumentError("contacts.addContact('Mr', 'Al', 'Bee', '', '2 Low Road', 'QX1 1AB', '', '', '', '')",
                                  "#11 to 'addContact'"));
  EXPECT_EQ(integer("select count(*) from contacts"), before);
  // Still one dialog in all, so the call with a missing argument stopped before the check for an
  // empty name and address.
  EXPECT_EQ(dialogs.shown().size(), 1u);
}

// ---- through the main window ----

// A log-in script that shows and names the custom page while the scripts load.
class ContactsAtLogIn : public scriptTest::LoggedInScripts {
 protected:
  // The script must be on the server before the base set-up, which logs in and runs the scripts.
  // shownWhileLoading is a Lua global, so a test can still read it after the script has ended.
  void SetUp() override {
    server.addScript("customtab.lua", R"(
contacts.setCustomTabEnabled(true)
contacts.setCustomTabCaption("Gift Aid")
shownWhileLoading = contacts.getCustomTabEnabled()
)");
    LoggedInScripts::SetUp();
  }
  // Gives null when the main window has no such frame. tabShown uses the result unchecked, so a
  // test should assert it first.
  TFrame_ContactsManager* manager() const { return form->findChild<TFrame_ContactsManager*>("Frame_ContactsManager1"); }
  bool tabShown() const {
    QTabWidget* pages = manager()->RzPageControl1;
    // A hidden tab keeps its index in a QTabWidget, so the page is found whether shown or not. A
    // page that was not in the widget would have index -1 and also read as not shown.
    return pages->isTabVisible(pages->indexOf(manager()->TabSheet_Custom));
  }
};

// The script sees the tab enabled while it loads, yet the tab is hidden after log-in. Only the
// visibility is reset: the caption set by the same script remains. Scripts run later can show and
// hide the tab again.
TEST_F(ContactsAtLogIn, TheCustomTabShownWhileTheScriptsLoadIsHiddenOnceLoggedIn) {
  ASSERT_NE(manager(), nullptr);
  EXPECT_EQ(eval("shownWhileLoading"), "boolean:true");
  EXPECT_FALSE(tabShown());
  EXPECT_EQ(eval("contacts.getCustomTabEnabled()"), "boolean:false");
  EXPECT_EQ(eval("contacts.getCustomTabCaption()"), "string:Gift Aid");
  // The number 1 is accepted as true. The caption holds & and %, and both must reach the tab
  // unchanged.
  ASSERT_TRUE(runScriptText("contacts.setCustomTabEnabled(1); contacts.setCustomTabCaption('Rounds & 100%')"));
  EXPECT_TRUE(tabShown());
  EXPECT_EQ(eval("contacts.getCustomTabCaption()"), "string:Rounds & 100%");
  QTabWidget* pages = manager()->RzPageControl1;
  EXPECT_EQ(fromQ(pages->tabText(pages->indexOf(manager()->TabSheet_Custom))), "Rounds & 100%");
  ASSERT_TRUE(runScriptText("contacts.setCustomTabEnabled(false)"));
  EXPECT_FALSE(tabShown());
}

// Before a contact is added the id is -1, which is also what a refused addContact returns. The new
// contact has only a surname and a company, so an empty title and first name are accepted.
TEST_F(ContactsAtLogIn, TheLastCreatedContactStartsAgainAtEveryLogIn) {
  EXPECT_EQ(eval("contacts.getLastCreatedContactId()"), "integer:-1");
  const std::string got = eval("contacts.addContact('', '', 'Quill', 'Quill Books', '9 Bridge Street', 'QX1 4EF', "
                               "'', '', '', '', 1)");
  ASSERT_EQ(got.rfind("integer:", 0), 0u) << got;
  // Needed besides the prefix test, since the -1 of a refusal also begins with "integer:".
  EXPECT_NE(got, "integer:-1");
  EXPECT_EQ(eval("contacts.getLastCreatedContactId()"), got);
  EXPECT_TRUE(redLines().empty());
}

}  // namespace
