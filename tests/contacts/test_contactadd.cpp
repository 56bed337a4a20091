// The Add Address/Contact dialog against the demo database: contact type 3 (Referred client)
// asks for a title and first name of 1, a surname of 2, an address and a post code of 5
// characters; contact status 2 (Do not deliver) needs user level 3.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <string>

#include "contacts/contactadd.h"
#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "operators/operator.h"
#include "platform/qtext.h"
#include "support/messageboxrecorder.h"
#include "support/programstate.h"
#include "support/testdatabase.h"
#include "ui/scripthost.h"
#include "ui/validate.h"

namespace {

// A query that gives no value is read as -1, which no real count can be. The tests compare the
// count before and after a save to see whether a row was added.
int contactCount() { return static_cast<int>(mainDatabase().selectInteger("select count(*) from contacts").value_or(-1)); }

// Opens the dialog on the demo database with scripting running. The members are built before SetUp
// runs, so the dialog already exists when scripting starts, and TearDown closes scripting while
// the dialog is still alive.
class ContactAddTest : public ::testing::Test {
 protected:
  // A failed assertion in SetUp skips the test body, so no test goes on without scripts; the
  // script error is shown as the reason.
  void SetUp() override { ASSERT_TRUE(initialiseScripting()) << getScriptingLastError(); }
  void TearDown() override { closeScripting(); }

  // Record ids are not list positions, so the id is translated first. setCurrentIndex signals a
  // changed index but not activated, which is enough for this dialog's validation to follow the
  // type.
  void choose(QComboBox* box, const ComboBoxData& data, int id) { box->setCurrentIndex(data.indexOfId(id)); }
  // Fills what every contact type accepts.
  void fillValid() {
    // Title and first name stay empty, so this passes only for contact types that do not ask for
    // them; type 3 would still refuse it.
    add.Edit_Surname->setText("Ashby");
    add.Memo_Address->setPlainText("7 Mill Lane\nKestlebury");
    add.Edit_PostCode->setText("QX1 1AA");
  }
  // The text a script global holds, through a text request.
  std::string scriptValue(const std::string& expression) {
    // The expression is pasted as source into a fresh readValue on each call. tostring turns an
    // unset global into the text "nil", so a hook that was not called can be tested for without a
    // script error.
    EXPECT_TRUE(runScriptText("function readValue() return tostring(" + expression + ") end"));
    std::string text;
    EXPECT_TRUE(callScriptEventString("readValue", text));
    return text;
  }

  // Members are built from top to bottom and destroyed in reverse: the dialog comes last, so the
  // database and the box recorder are there for its whole life.
  testsupport::ProgramState state;
  testsupport::TestDatabase db{testsupport::TestDatabase::WithDemo};
  testsupport::MessageBoxRecorder boxes;
  TForm_ContactAdd add;
};

TEST_F(ContactAddTest, ANewContactOpensEmptyWithTheOrganisationsDefaults) {
  // The options must be set before initialise, which copies them into the lists; the texts
  // expected below are the demo records with these ids.
  remoteOptions.DefaultContactTypeId = 2;
  remoteOptions.DefaultContactStatusId = 1;
  remoteOptions.DefaultContactGDPRStatusId = 2;
  remoteOptions.DefaultHearSourceId = 3;
  remoteOptions.DefaultRegionId = 2;
  // -1 asks for a new contact, and both ids stay -1 until a save has succeeded.
  add.initialise(-1);
  EXPECT_EQ(add.getContactTypesComboData().getSelectedId(*add.ComboBox_ContactType), 2);
  EXPECT_EQ(add.ComboBox_ContactStatus->currentText().toStdString(), "Active");
  EXPECT_EQ(add.ComboBox_GDPRStatus->currentText().toStdString(), "Consent given");
  EXPECT_EQ(add.getHearSourcesComboData().getSelectedId(*add.ComboBox_HearSource), 3);
  EXPECT_EQ(add.ComboBox_Region->currentText().toStdString(), "Kestlebury town");
  EXPECT_EQ(add.ComboBox_GiftAidDonorType->currentText().toStdString(), "Not a Gift Aid donor");
  for (QLineEdit* e : {add.Edit_Contact_Phone, add.Edit_Contact_Mobile, add.Edit_Contact_AlternatePhone,
                       add.Edit_Contact_Email, add.Edit_DefaultInvoiceRef, add.Edit_Title, add.Edit_FirstName,
                       add.Edit_Surname, add.Edit_CompanyName, add.Edit_PostCode})
    EXPECT_TRUE(e->text().isEmpty()) << fromQ(e->objectName());
  EXPECT_TRUE(add.Memo_Address->toPlainText().isEmpty());
  // The dialog is not shown in this test, so isVisible would be false for every widget; isHidden
  // tells whether the label itself was hidden.
  EXPECT_TRUE(add.Label_TemplateWarning->isHidden());
  EXPECT_FALSE(add.wasSaved());
  EXPECT_EQ(add.getContactId(), -1);
  EXPECT_EQ(add.getAddressId(), -1);
  // Without the lookup dialog there is no lookup.
  EXPECT_FALSE(add.Button_LookUpAddress->isEnabled());

  // A default that is not in its list leaves the list without a choice.
  remoteOptions.DefaultHearSourceId = 99;
  remoteOptions.DefaultContactTypeId = 98;
  // A second dialog, because the changed options take effect when a dialog is initialised.
  TForm_ContactAdd other;
  other.initialise(-1);
  // -1 is Qt's index for no selection. The missing defaults are accepted silently, as the empty
  // box recorder shows.
  EXPECT_EQ(other.ComboBox_HearSource->currentIndex(), -1);
  EXPECT_EQ(other.ComboBox_ContactType->currentIndex(), -1);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ContactAddTest, RefusedFieldsAreListedInTheIndicatorsOrder) {
  add.initialise(-1);
  choose(add.ComboBox_ContactType, add.getContactTypesComboData(), 3);
  // The company name is filled and gives no line in the message, so each line expected below
  // belongs to a field that is really refused.
  add.Edit_CompanyName->setText("Anything");
  // The hyphen makes the mobile invalid, while the blank in the phone number below is allowed.
  add.Edit_Contact_Mobile->setText("12-34");
  add.Edit_Contact_Phone->setText("12 34");
  const int before = contactCount();
  add.save();
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Data validation failed");
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  // Each refused field gives one line and each line ends in CR LF, the last one too. Mobile comes
  // last because the order is that of the indicators, not the order in which the fields were
  // filled.
  EXPECT_EQ(boxes.last().text,
            "Title requires at least 1 character.\r\n"
            "First Name requires at least 1 character.\r\n"
            "Surname requires at least 2 characters.\r\n"
            "Address requires at least 5 characters.\r\n"
            "Post Code requires at least 5 characters.\r\n"
            "Mobile may only contain numbers or spaces.\r\n");
  EXPECT_TRUE(add.Frame_Validate_Phone->isValid());
  EXPECT_FALSE(add.Frame_Validate_Mobile->isValid());
  EXPECT_EQ(contactCount(), before);
  EXPECT_FALSE(add.wasSaved());

  // Another type's minimums apply at once.
  choose(add.ComboBox_ContactType, add.getContactTypesComboData(), 1);
  // The surname is still empty, so it can be valid only because type 1 has no minimum for it and
  // the indicator was worked out again when the type changed.
  EXPECT_TRUE(add.Frame_Validate_Surname->isValid());
}

// Blanks and tabs around names and phones go, and so do the line breaks around the address. The
// e-mail keeps its blanks here, unlike in the contact editor, whose save trims it.
TEST_F(ContactAddTest, NamesAndPhonesAreTrimmedButTheEmailIsKept) {
  add.initialise(-1);
  fillValid();
  add.Edit_FirstName->setText("  Tom \t");
  add.Edit_Surname->setText(" Ashby ");
  add.Edit_Contact_Phone->setText(" 01632 960999 ");
  add.Edit_Contact_Email->setText(" tom@example.com ");
  add.Memo_Address->setPlainText("\n7 Mill Lane\nKestlebury\n\n");
  add.save();
  // The query below looks the row up by the new address id, which means nothing unless the save
  // went through.
  ASSERT_TRUE(add.wasSaved());
  // The trimmed text is also put back into the edit, not just written to the row.
  EXPECT_EQ(fromQ(add.Edit_FirstName->text()), "Tom");
  DataSet ds;
  // The join starts from the address and reaches the contact through fkContactId, so finding a row
  // also proves that the two new records are linked.
  ASSERT_TRUE(mainDatabase().selectRow(ds,
                                       "select c.phone, c.email, a.FirstName, a.surname, a.address from contacts c "
                                       "join addresses a on a.fkContactId = c.ContactId where a.AddressId = ?",
                                       {db::Value(add.getAddressId())}));
  EXPECT_EQ(ds.fieldByName("phone").asString(), "01632 960999");
  EXPECT_EQ(ds.fieldByName("email").asString(), " tom@example.com ");
  EXPECT_EQ(ds.fieldByName("FirstName").asString(), "Tom");
  EXPECT_EQ(ds.fieldByName("surname").asString(), "Ashby");
  // The memo separates lines with a bare line feed, the column with CR LF. The one leading and two
  // trailing line breaks are gone, the inner one is kept.
  EXPECT_EQ(ds.fieldByName("address").asString(), "7 Mill Lane\r\nKestlebury");
}

TEST_F(ContactAddTest, AStatusAboveTheOperatorsLevelIsRefusedBeforeAnyScript) {
  // The script counts its own calls, so a hook that ran and then allowed the save would still be
  // noticed.
  ASSERT_TRUE(runScriptText("asked = 0\nfunction onContactAddSave(h) asked = asked + 1 end"));
  // The refusal depends on the operator's level 1 being below the 3 that this status needs.
  ASSERT_EQ(currentOperator.getUserLevel(), 1);
  add.initialise(-1);
  fillValid();
  add.ComboBox_ContactStatus->setCurrentText("Do not deliver");
  const int before = contactCount();
  add.save();
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Cannot Set Status");
  EXPECT_EQ(boxes.last().text,
            "Permission to set the requested contact status is denied.  This status' user level exceeds that of "
            "the current operator.");
  // Still 0: the status was refused before the save hook was asked.
  EXPECT_EQ(scriptValue("asked"), "0");
  EXPECT_EQ(contactCount(), before);
  EXPECT_FALSE(add.wasSaved());
}

TEST_F(ContactAddTest, TypedNamesFollowTheCaseMode) {
  // Mode 1 keeps the text as typed, mode 2 capitalises the first letter of each word and mode 3
  // makes every letter a capital.
  const struct {
    int mode;
    const char* expected;
  } cases[] = {{1, "mary ann"}, {2, "Mary Ann"}, {3, "MARY ANN"}};
  for (const auto& c : cases) {
    remoteOptions.ContactNamesCase = c.mode;
    // The address mode stays at 1 while the name mode changes, so an address that followed the
    // wrong option would show in modes 2 and 3.
    remoteOptions.AddressesCase = 1;
    TForm_ContactAdd dialog;
    dialog.initialise(-1);
    // The case is applied to keys as they arrive, so the text has to be typed; setText would send
    // no key events.
    QTest::keyClicks(dialog.Edit_FirstName, "mary ann");
    EXPECT_EQ(fromQ(dialog.Edit_FirstName->text()), c.expected) << "mode " << c.mode;
    // The address follows its own mode.
    QTest::keyClicks(dialog.Memo_Address, "mill lane");
    EXPECT_EQ(fromQ(dialog.Memo_Address->toPlainText()), "mill lane");
  }
}

// Types the text key by key into the widget as a keyboard sends it: QTest::keyClicks for the
// ASCII keys (it takes no other), and for any other letter a key event of that letter's key
// with its text.
void typeKeys(QWidget* widget, const QString& text) {
  // Goes through UTF-16 units one at a time, which is one letter each for the texts used here.
  for (const QChar c : text) {
    if (c.unicode() < 128)
      QTest::keyClicks(widget, QString(c));
    else
      QTest::sendKeyEvent(QTest::Click, widget, static_cast<Qt::Key>(c.toUpper().unicode()), QString(c),
                          Qt::NoModifier);
  }
}

// Typed key by key, with accented and other non-ASCII letters before the caret and as the typed
// key itself: the caret counts characters, and a key outside A to z is kept as typed.
TEST_F(ContactAddTest, TypedTextsWithAccentedLettersFollowTheCaseMode) {
  // One typed text and its result in modes 1, 2 and 3. In "anna élise" the é begins a word but
  // stays small in mode 2, and the l after it stays small too, because é counts as a letter before
  // the caret.
  const struct {
    const char* typed;
    const char* none;
    const char* caps;
    const char* upper;
  } cases[] = {
      {"josé maria", "josé maria", "José Maria", "JOSé MARIA"},
      {"rue de l'église saint paul", "rue de l'église saint paul", "Rue De L'église Saint Paul",
       "RUE DE L'éGLISE SAINT PAUL"},
      {"anna élise", "anna élise", "Anna élise", "ANNA éLISE"},
      {"straße nord", "straße nord", "Straße Nord", "STRAßE NORD"},
      {"ζωή anna", "ζωή anna", "ζωή Anna", "ζωή ANNA"},
      {"zoë ørsted ßa", "zoë ørsted ßa", "Zoë ørsted ßa", "ZOë øRSTED ßA"},
  };
  for (const auto& c : cases) {
    for (const auto& [mode, expected] : {std::pair{1, c.none}, std::pair{2, c.caps}, std::pair{3, c.upper}}) {
      remoteOptions.ContactNamesCase = mode;
      remoteOptions.AddressesCase = mode;
      // A fresh dialog for each mode, so no text is left over and the options just set are in
      // force.
      TForm_ContactAdd dialog;
      dialog.initialise(-1);
      typeKeys(dialog.Edit_FirstName, QString::fromUtf8(c.typed));
      EXPECT_EQ(fromQ(dialog.Edit_FirstName->text()), expected) << "name, mode " << mode;
      typeKeys(dialog.Memo_Address, QString::fromUtf8(c.typed));
      EXPECT_EQ(fromQ(dialog.Memo_Address->toPlainText()), expected) << "address, mode " << mode;
    }
  }
  // Typed in the middle: the letter before the caret decides, counted in characters.
  remoteOptions.ContactNamesCase = 2;
  TForm_ContactAdd dialog;
  dialog.initialise(-1);
  // Gives the four characters "éé é", which take seven bytes in UTF-8; a caret position counted in
  // bytes would look at the wrong letter.
  typeKeys(dialog.Edit_FirstName, QString::fromUtf8("éé é"));
  // Position 3 is just after the blank, so x becomes X and the text "éé Xé". Inserting here first
  // leaves position 2 where it was.
  dialog.Edit_FirstName->setCursorPosition(3);
  QTest::keyClicks(dialog.Edit_FirstName, "x");
  // Position 2 is after the second é, a letter, so y stays small and the text ends as "ééy Xé".
  dialog.Edit_FirstName->setCursorPosition(2);
  QTest::keyClicks(dialog.Edit_FirstName, "y");
  EXPECT_EQ(fromQ(dialog.Edit_FirstName->text()), "ééy Xé");
}

TEST_F(ContactAddTest, ScriptsMayVetoTheSaveAndHearOfTheNewIds) {
  // The hooks must be defined before initialise, which calls onContactAddLoaded.
  ASSERT_TRUE(runScriptText(R"(
    answer = false
    function onContactAddLoaded(h) loadedHandle = h end
    function onContactAddSave(h) saveHandle = h; return answer end
    function onContactAddSaved(c, a) savedIds = tostring(c) .. "," .. tostring(a) end
  )"));
  add.initialise(-1);
  fillValid();
  // The handle given to scripts leads back to this very dialog. If the hook had not run, the text
  // would be "nil" and stoi would throw.
  EXPECT_EQ(findControlByHandle(std::stoi(scriptValue("loadedHandle"))), &add);

  const int before = contactCount();
  add.save();
  EXPECT_FALSE(add.wasSaved());
  EXPECT_EQ(contactCount(), before);
  EXPECT_EQ(scriptValue("saveHandle"), scriptValue("loadedHandle"));
  EXPECT_EQ(scriptValue("savedIds"), "nil");

  // A hook that returns nil does not veto. The same dialog is then saved again, so a veto must
  // leave it usable with its fields intact.
  ASSERT_TRUE(runScriptText("answer = nil"));
  add.save();
  ASSERT_TRUE(add.wasSaved());
  EXPECT_EQ(contactCount(), before + 1);
  EXPECT_EQ(add.result(), QDialog::Accepted);
  // The hook gets the contact id first and the address id second.
  EXPECT_EQ(scriptValue("savedIds"), std::to_string(add.getContactId()) + "," + std::to_string(add.getAddressId()));
  EXPECT_EQ(mainDatabase().selectInteger("select fkContactId from addresses where AddressId=?",
                                         {db::Value(add.getAddressId())}),
            add.getContactId());
  EXPECT_TRUE(boxes.empty());
}

}  // namespace
