// The contactEditor table on the real contact editor: the contact it shows, its type as edited,
// and the changes to its notes and phone numbers since it loaded them, read in "onContactEditorSave".
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "contacts/contactedit.h"
#include "core/datamodule_sqlserver.h"
#include "loggedinscripts.h"
#include "support/modaldriver.h"

namespace {

using scriptTest::Line;

class ContactEditorTable : public scriptTest::LoggedInScripts {
 protected:
  std::unique_ptr<TForm_ContactEdit> openEditor(int contactId) {
    auto editor = std::make_unique<TForm_ContactEdit>(form.get());
    EXPECT_TRUE(editor->loadContact(contactId));
    editor->show();
    return editor;
  }
  std::string changes(const std::string& h) {
    return eval("tostring(contactEditor.getContactNotesChanged(" + h + ")) .. ' ' .. "
                "tostring(contactEditor.getContactPhoneChanged(" + h + ")) .. ' ' .. "
                "tostring(contactEditor.getContactMobileChanged(" + h + ")) .. ' ' .. "
                "tostring(contactEditor.getContactAlternatePhoneChanged(" + h + "))");
  }
};

TEST_F(ContactEditorTable, TheContactAndItsTypeAsEdited) {
  auto editor = openEditor(2);
  const std::string h = std::to_string(getScriptWindowHandle(editor.get()));
  EXPECT_EQ(eval("contactEditor.getContactID(" + h + ")"), "integer:2");
  EXPECT_EQ(eval("contactEditor.getContactTypeID(" + h + ")"), "integer:1");
  // The operator picks another type: the script sees it before anything is saved.
  QComboBox* types = editor->DBLookupComboBox_ContactType;
  const int organisation = types->findData(2);
  ASSERT_GE(organisation, 0);
  types->setCurrentIndex(organisation);
  emit types->activated(organisation);
  EXPECT_EQ(eval("contactEditor.getContactTypeID(" + h + ")"), "integer:2");
  EXPECT_EQ(mainDatabase().selectInteger("select fkContactTypeId from contacts where ContactId=2"), 1);
  EXPECT_TRUE(redLines().empty());

  // A closed editor's handle names nothing.
  editor.reset();
  EXPECT_EQ(eval("contactEditor.getContactID(" + h + ")"), "integer:-1");
  EXPECT_EQ(lines().back(), (Line{"Could not find contact edit form with handle " + h, true}));
}

TEST_F(ContactEditorTable, ChangesCountByteForByte) {
  // Notes with CR LF line ends, as Add Contact stores them: shown with line feeds, and unchanged.
  mainDatabase().RunExecQuery(
      "update contacts set phone='01632 960201 ext a', AlternatePhone='', notes=? where ContactId=2",
      {db::Value(std::string("Donates regularly\r\nLamps and books"))});
  auto editor = openEditor(2);
  const std::string h = std::to_string(getScriptWindowHandle(editor.get()));
  EXPECT_EQ(changes(h), "string:false false false false");

  testsupport::typeText(*editor, "DBEdit_Phone", "01632 960201 EXT A");
  EXPECT_EQ(changes(h), "string:false true false false");
  testsupport::typeText(*editor, "DBEdit_Phone", "01632 960201 ext a");
  testsupport::typeText(*editor, "DBEdit_Mobile", "07700 900201 ");
  testsupport::typeText(*editor, "DBEdit_AlternatePhone", "0");
  EXPECT_EQ(changes(h), "string:false false true true");
  editor->DBMemo_Notes->setPlainText("Donates regularly\nLamps and books");
  EXPECT_EQ(changes(h), "string:false false true true");
  editor->DBMemo_Notes->setPlainText("Donates regularly\nLamps and Books");
  EXPECT_EQ(changes(h), "string:true false true true");

  // In the save event, as the organisation's scripts read them (a phone of digits, as saving
  // asks).
  testsupport::typeText(*editor, "DBEdit_Phone", "01632 960201");
  ASSERT_TRUE(runScriptText(R"(
function onContactEditorSave(h) notesChangedInSave = contactEditor.getContactNotesChanged(h); return false end)"));
  EXPECT_FALSE(editor->saveContact());
  EXPECT_EQ(eval("notesChangedInSave"), "boolean:true");
  EXPECT_TRUE(redLines().empty());
}

}  // namespace
