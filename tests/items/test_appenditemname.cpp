// The append-name dialog driven by its control names: the new name, the length shown against the
// organisation's longest item name, and the two refusals.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include <string>

#include "core/remoteoptions.h"
#include "items/appenditemname.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "support/messageboxrecorder.h"
#include "support/modaldriver.h"
#include "support/programstate.h"

namespace {

// Drives one dialog object per table row through set-up, the tick box, typing and the Append
// button. The new name is checked both as returned and as previewed, then the length label, and
// last either a confirmation or a single recorded message box. The limit in
// remoteOptions.MaxItemNameLength is set before the dialog is made. The second test closes a
// dialog without appending and then sets it up again to see that nothing carries over.
struct AppendCase {
  const char* what;
  const char* name;
  int limit;
  const char* text;
  bool leadingSpace;
  const char* newName;
  const char* length;  // "" when the label is hidden
  bool red;
  const char* refusal;  // the caption of the refusal, "" when appended
};

TEST(AppendItemName, TheNewNameItsLengthAndTheRefusals) {
  testsupport::ProgramState state;
  // The limit counts the whole new name, space included: "Sofa tables" is 4 + 1 + 6 = 11 against
  // 10. An empty text is refused even though "Sofa " fits at 5/10, while three blanks count as
  // text and are kept untrimmed.
  const AppendCase cases[] = {
      {"with the leading space", "Sofa", 0, "red", true, "Sofa red", "", false, ""},
      {"without it", "Sofa", 0, "red", false, "Sofared", "", false, ""},
      {"exactly at the limit", "Sofa", 10, "table", true, "Sofa table", "10/10", false, ""},
      {"one over the limit", "Sofa", 10, "tables", true, "Sofa tables", "11/10", true, "Item Name Too Long"},
      {"no limit, any length", "Sofa", 0, "", true, nullptr, "", false, ""},
      {"blanks only", "Sofa", 0, "   ", false, "Sofa   ", "", false, ""},
      {"nothing typed", "Sofa", 10, "", true, "Sofa ", "5/10", false, "No Text Entered"},
      {"an accented letter is one character", "Caf", 4, "\xC3\xA9", false, "Caf\xC3\xA9", "4/4", false, ""},
  };
  for (const AppendCase& c : cases) {
    SCOPED_TRACE(c.what);
    remoteOptions.MaxItemNameLength = c.limit;
    // A recorder for each row, so that a count of 1 below means this row's refusal and not an
    // earlier one.
    testsupport::MessageBoxRecorder boxes;
    TForm_AppendItemName dialog;
    dialog.setup(c.name);
    EXPECT_TRUE(dialog.CheckBox_AddLeadingSpace->isChecked()) << "ticked at set-up";
    // setup() leaves the box ticked, so one click is what unticks it.
    if (!c.leadingSpace) dialog.CheckBox_AddLeadingSpace->click();
    // A null newName marks the row that types 300 letters; its expected name is then built here,
    // 305 characters with no limit to refuse them.
    const std::string typed = c.newName ? c.text : std::string(300, 'x');
    testsupport::typeText(dialog, "Edit_AppendText", typed);
    const std::string expected = c.newName ? c.newName : "Sofa " + typed;
    EXPECT_EQ(dialog.getNewItemName(), expected);
    EXPECT_EQ(fromQ(dialog.Label_PreviewText->text()), expected);
    // isHidden() is used because the dialog is never shown here, and isVisible() would be false
    // for the label in every row.
    EXPECT_EQ(!dialog.Label_ItemNameLength->isHidden(), *c.length != 0);
    if (*c.length) {
      EXPECT_EQ(fromQ(dialog.Label_ItemNameLength->text()), c.length);
      const QColor colour = dialog.Label_ItemNameLength->palette().color(QPalette::WindowText);
      EXPECT_EQ(colour, c.red ? QColor(Qt::red) : QColor(Qt::darkGreen));
    }
    testsupport::click(dialog, "Button_Append");
    EXPECT_EQ(dialog.wasConfirmed(), *c.refusal == 0);
    if (*c.refusal) {
      ASSERT_EQ(boxes.count(), 1u);
      EXPECT_EQ(boxes.last().caption, c.refusal);
      EXPECT_EQ(boxes.last().text, std::string(c.refusal) == "No Text Entered"
                                       ? "No text has been entered to append."
                                       : "Cannot append text because the item name is too long.");
      EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
    } else {
      EXPECT_TRUE(boxes.empty());
    }
  }
}

TEST(AppendItemName, TheBarTheTickAndClosingWithTheCloseBox) {
  testsupport::ProgramState state;
  remoteOptions.MaxItemNameLength = 20;
  TForm_AppendItemName dialog;
  EXPECT_EQ(fromQ(dialog.windowTitle()), "Append Item Name");
  EXPECT_EQ(fromQ(dialog.Panel_ItemNameTooLong->text()),
            "If you enter text incorretly you will need to ask a supervisor to change it");
  dialog.setup("Sofa");
  testsupport::ModalDriver driver;
  // Queued before showModal(), which does not return until the handler has closed the dialog.
  driver.expect("Form_AppendItemName", [](QDialog& d) {
    testsupport::typeText(d, "Edit_AppendText", "red");
    d.close();
  });
  showModal(dialog);
  EXPECT_FALSE(dialog.wasConfirmed());

  // A second set-up starts afresh: nothing typed, the box ticked again.
  dialog.CheckBox_AddLeadingSpace->click();
  dialog.setup("Chair");
  EXPECT_TRUE(dialog.Edit_AppendText->text().isEmpty());
  // The click before setup() had unticked the box, so a tick here can only come from the second
  // set-up. "Chair " is then 5 + 1 = 6 characters of 20.
  EXPECT_TRUE(dialog.CheckBox_AddLeadingSpace->isChecked());
  EXPECT_EQ(fromQ(dialog.Label_PreviewText->text()), "Chair ");
  EXPECT_EQ(fromQ(dialog.Label_ItemNameLength->text()), "6/20");
}

}  // namespace
