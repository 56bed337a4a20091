// The Gift Aid options dialog on the options row of a new database and this computer's letter
// settings: saving, cancelling, the test letter from unsaved values, a column written meanwhile
// by another connection, the day count refused; and the cancel dialog's reasons.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/localoptions.h"
#include "giftaid/giftaidcancel.h"
#include "giftaid/giftaidoptions.h"
#include "giftaidfixture.h"
#include "platform/printerchoice.h"
#include "platform/qtext.h"
#include "platform/richtext.h"
#include "support/modaldriver.h"
#include "ui/rtfgenerator.h"

namespace {

using namespace giftAidTest;
using testsupport::click;

// Adds helpers to the shared fixture that read the options row straight from the database, so the
// checks see what was written rather than what a dialog shows.
class GiftAidOptions : public GiftAidTest {
 protected:
  // Reads the column without a where clause, so it relies on the table holding a single row. A
  // missing row gives "(none)", which cannot be mistaken for an empty column.
  std::string stored(const char* column) {
    DataSet ds;
    // A non-fatal check, because the ASSERT macros cannot be used in a function that returns a
    // value. A failed select is recorded and the code goes on.
    EXPECT_TRUE(DataModule_SQLServer->RunSelectQuery(ds, std::string("select ") + column + " from options"));
    return ds.eof() ? "(none)" : ds.field(0).asString();
  }
  int flag(const char* column) { return number(std::string("select ") + column + " from options"); }
  // A choice in a drop-down list as the operator makes it.
  static void choose(QComboBox* list, int index) {
    list->setCurrentIndex(index);
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so a handler
    // bound to it would not run without this line.
    emit list->activated(index);
  }
};

TEST_F(GiftAidOptions, OpensOnTheRowAndTheSettingsWithTheirDefaults) {
  loadLocalOptions();  // nothing stored for this computer
  TForm_GiftAidOptions dialog;
  dialog.initialise();
  EXPECT_EQ(dialog.PageControl1->currentWidget(), dialog.TabSheet1);
  EXPECT_EQ(fromQ(dialog.PageControl1->tabText(0)), "Global Options (all users)");
  EXPECT_EQ(fromQ(dialog.PageControl1->tabText(1)), "Client Options (this computer)");
  const QStringList help = dialog.Memo1->toPlainText().split('\n');
  // Fatal, because the checks below index up to help[16], which needs all 17 lines.
  ASSERT_EQ(help.size(), 17);
  EXPECT_EQ(fromQ(help[0]), "Current tags");
  EXPECT_EQ(fromQ(help[9]), "");
  EXPECT_EQ(fromQ(help[15]),
            "[items_bullets_detailed] = detailed bulleted list of sold items.  For example:  The selling price of each "
            "of your items is listed below... ");
  EXPECT_EQ(fromQ(help[16]), "...[items_bullets_detailed]");
  EXPECT_TRUE(dialog.Memo1->isReadOnly());
  EXPECT_EQ(dialog.DBComboBox_YearEndDay->count(), 31);
  EXPECT_EQ(dialog.DBComboBox_YearEndMonth->count(), 12);
  // The new row's year end, 31/3.
  EXPECT_EQ(fromQ(dialog.DBComboBox_YearEndDay->currentText()), "31");
  EXPECT_EQ(fromQ(dialog.DBComboBox_YearEndMonth->currentText()), "3");
  EXPECT_EQ(fromQ(dialog.DBEdit_GiftAidItemsBeforeDeclarationDays->text()), "0");
  EXPECT_EQ(dialog.ComboBox_UseFirstInvoice->currentIndex(), 0);
  EXPECT_EQ(dialog.JvSpinEdit_PrintedGiftAidLetterAddressOffX->value(), 4);
  EXPECT_EQ(dialog.JvSpinEdit_PrintedGiftAidLetterAddressOffY->value(), 1);
  EXPECT_TRUE(dialog.CheckBox_GiftAidLetterDisplayCharityAddress->isChecked());
  EXPECT_EQ(dialog.JvSpinEdit_PrintedGiftAidLetterAddressOffX->minimum(), 0);
}

TEST_F(GiftAidOptions, SaveWritesTheRowAndThisComputersSettingsAndReloadsTheOptions) {
  {
    // The inner scope destroys the dialog before the row is read, so the checks and the second
    // dialog depend only on what Save left behind.
    TForm_GiftAidOptions dialog;
    dialog.initialise();
    dialog.ComboBox_UseFirstInvoice->setCurrentIndex(1);
    dialog.DBMemo_GiftAidLetterText->setPlainText("Dear [donor_name]");
    // The lists start at 1, so the index is one less than the value: index 4 is day 5 and index 11
    // is month 12.
    choose(dialog.DBComboBox_YearEndDay, 4);
    choose(dialog.DBComboBox_YearEndMonth, 11);
    testsupport::typeText(dialog, "DBEdit_GiftAidItemsBeforeDeclarationDays", "-3");
    dialog.DBCheckBox5->setChecked(true);
    dialog.JvSpinEdit_PrintedGiftAidLetterAddressOffX->setValue(6);
    // Zero is a real value here, different from the default of 1. If it were treated as "not set",
    // the check for 0 below would fail.
    dialog.JvSpinEdit_PrintedGiftAidLetterAddressOffY->setValue(0);
    dialog.CheckBox_GiftAidLetterDisplayCharityAddress->setChecked(false);
    click(dialog, "Button_Save");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
  }
  // The streamed text is evaluated only when the check fails, so last() is not called on an empty
  // list.
  EXPECT_TRUE(boxes.empty()) << boxes.last().text;
  EXPECT_EQ(flag("GiftAidUseFirstInvoice"), 1);
  EXPECT_EQ(stored("GiftAidLetterText"), "Dear [donor_name]");
  EXPECT_EQ(stored("YearEndDay"), "5");
  EXPECT_EQ(stored("YearEndMonth"), "12");
  EXPECT_EQ(stored("GiftAidItemsBeforeDeclarationDays"), "-3") << "a negative count as typed";
  EXPECT_EQ(flag("DropSheetGiftAidDeclarationReminders"), 1);
  // Nothing in the test reloads remoteOptions, so the new values can only have come from Save
  // itself.
  EXPECT_TRUE(remoteOptions.GiftAidUseFirstInvoice) << "the options read again";
  EXPECT_EQ(remoteOptions.GiftAidLetterText, "Dear [donor_name]");
  EXPECT_EQ(localOptions.printedGiftAidLetterAddressOffsets.x, 6);
  EXPECT_EQ(localOptions.printedGiftAidLetterAddressOffsets.y, 0);
  EXPECT_FALSE(localOptions.giftAidLetterDisplayCharityAddress);

  TForm_GiftAidOptions again;
  again.initialise();
  EXPECT_EQ(again.ComboBox_UseFirstInvoice->currentIndex(), 1);
  EXPECT_EQ(fromQ(again.DBComboBox_YearEndDay->currentText()), "5");
  EXPECT_EQ(again.JvSpinEdit_PrintedGiftAidLetterAddressOffX->value(), 6);
}

TEST_F(GiftAidOptions, CancelKeepsTheRowAndTheSettings) {
  exec("update options set GiftAidLetterText='As stored'");
  localOptions.printedGiftAidLetterAddressOffsets = {4, 1};
  // Created after the set-up statement above, which is itself an "update options" and would
  // otherwise spoil the count of 0.
  SqlTrace trace;
  {
    TForm_GiftAidOptions dialog;
    dialog.initialise();
    dialog.DBMemo_GiftAidLetterText->setPlainText("Changed, not saved");
    dialog.ComboBox_UseFirstInvoice->setCurrentIndex(1);
    dialog.JvSpinEdit_PrintedGiftAidLetterAddressOffX->setValue(9);
    dialog.CheckBox_GiftAidLetterDisplayCharityAddress->setChecked(false);
    click(dialog, "Button_Cancel");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
  }
  EXPECT_EQ(trace.count("update options"), 0);
  EXPECT_EQ(stored("GiftAidLetterText"), "As stored");
  EXPECT_EQ(flag("GiftAidUseFirstInvoice"), 0);
  EXPECT_EQ(localOptions.printedGiftAidLetterAddressOffsets.x, 4);
  // The test does not set this value beforehand, so it counts on the address being switched on
  // when it begins.
  EXPECT_TRUE(localOptions.giftAidLetterDisplayCharityAddress);
}

// Another workstation writes while the dialog is open: a column the dialog shows and one it
// does not. Save writes only what was changed here.
TEST_F(GiftAidOptions, AColumnWrittenMeanwhileElsewhereSurvivesSave) {
  TForm_GiftAidOptions dialog;
  dialog.initialise();
  {
    // A second data module with its own connection to the same database stands in for the other
    // workstation. It is gone again before Save is clicked.
    TDataModule_SQLServer other(nullptr);
    ASSERT_TRUE(testsupport::openLocation(other, testsupport::locationText(db.location()))) << other.getLastError();
    other.RunExecQuery("update options set YearEndDay=15, InvoicePhone='01632 000000', GiftAidUseFirstInvoice=1");
  }
  dialog.DBMemo_GiftAidLetterText->setPlainText("Written here");
  click(dialog, "Button_Save");
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(stored("GiftAidLetterText"), "Written here");
  // The dialog was opened on day 31 and still holds it. Writing back every field would replace the
  // 15 with 31; likewise the invoice flag below would fall from 1 to 0.
  EXPECT_EQ(stored("YearEndDay"), "15");
  EXPECT_EQ(stored("InvoicePhone"), "01632 000000");
  EXPECT_EQ(flag("GiftAidUseFirstInvoice"), 1);
}

TEST_F(GiftAidOptions, ADayCountThatIsNoWholeNumberIsRefusedBeforeAnythingIsWritten) {
  TForm_GiftAidOptions dialog;
  dialog.initialise();
  // A valid change waits beside the bad count, so a save that wrote part of the row before
  // checking the count would be noticed.
  dialog.DBMemo_GiftAidLetterText->setPlainText("Not to be written");
  // Starting on the other page makes the jump back to the page with the refused field visible.
  dialog.PageControl1->setCurrentWidget(dialog.TabSheet2);
  // A trailing letter, a fraction, and a space between sign and digits. A sign directly before the
  // digits is accepted, as "-3" in the save test and "+14" below show.
  for (const char* typed : {"12a", "1.5", "- 3"}) {
    SCOPED_TRACE(typed);
    // Messages and trace start afresh for each input, so the counts of 1 and 0 apply to that input
    // alone.
    boxes.clear();
    SqlTrace trace;
    testsupport::typeText(dialog, "DBEdit_GiftAidItemsBeforeDeclarationDays", typed);
    click(dialog, "Button_Save");
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text,
              "'" + std::string(typed) + "' is not a valid integer value for field 'GiftAidItemsBeforeDeclarationDays'");
    EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
    EXPECT_EQ(trace.count("update options"), 0);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.PageControl1->currentWidget(), dialog.TabSheet1);
  }
  EXPECT_EQ(stored("GiftAidLetterText"), "");
  // The same dialog goes on to save, so a refusal must leave it usable. The plus sign is parsed
  // away and 14 is stored.
  testsupport::typeText(dialog, "DBEdit_GiftAidItemsBeforeDeclarationDays", "+14");
  click(dialog, "Button_Save");
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(stored("GiftAidItemsBeforeDeclarationDays"), "14");
}

// The test letter uses the wording and the offsets as the dialog shows them; the settings are
// back afterwards and nothing is saved.
TEST_F(GiftAidOptions, TheTestLetterUsesTheUnsavedWordingAndOffsets) {
  // Declared first and so destroyed last: the printers are reset before the folder they write to
  // is removed.
  QTemporaryDir pdfs;
  printerchoice::setTestPrinters({"Office Laser"}, fromQ(pdfs.path()));
  // Answers at once with the printer offered, so no window waits for an operator. The PDF's name
  // below shows that this was regularPrinterName.
  setPrinterChooser([](QWidget*, const std::string&, const std::string& preselected) -> std::optional<std::string> {
    return preselected;
  });
  // The chooser and the test printers outlive a single test. A destructor puts them back even when
  // an ASSERT leaves the function early.
  struct Restore {
    ~Restore() {
      setPrinterChooser({});
      printerchoice::setTestPrinters({}, "");
    }
  } restore;
  localOptions.regularPrinterName = "Office Laser";
  localOptions.printedGiftAidLetterAddressOffsets = {4, 1};
  localOptions.giftAidLetterDisplayCharityAddress = true;
  // Set only so that its absence from the letter can be checked once the charity address is
  // switched off.
  remoteOptions.InvoiceCompanyName = "Riverside Reuse Project";
  TForm_RTFGenerator window;
  // The letter is read from this window's editor below, so the test stops here unless the global
  // pointer leads to it.
  ASSERT_EQ(Form_RTFGenerator, &window);

  TForm_GiftAidOptions dialog;
  dialog.initialise();
  dialog.DBMemo_GiftAidLetterText->setPlainText("Trial wording for [donor_name]");
  dialog.JvSpinEdit_PrintedGiftAidLetterAddressOffX->setValue(7);
  dialog.JvSpinEdit_PrintedGiftAidLetterAddressOffY->setValue(2);
  dialog.CheckBox_GiftAidLetterDisplayCharityAddress->setChecked(false);
  click(dialog, "Button_GiftAid_PrintTestLetter");
  EXPECT_TRUE(boxes.empty()) << boxes.last().text;
  EXPECT_TRUE(QFile::exists(QDir(pdfs.path()).filePath("Office Laser-1.pdf")));
  std::vector<std::string> paragraphs;
  for (QTextBlock b = window.JvRichEdit1->document()->begin(); b.isValid(); b = b.next())
    paragraphs.push_back(fromQ(b.text()));
  // The line feeds, the two lines of the top offset, then the address indented by seven.
  ASSERT_GE(paragraphs.size(), 6u);
  // Three paragraphs of line feeds plus a top offset of 2 put the name at index 5. The stored
  // offsets of 4 and 1 would give index 4 and four spaces.
  EXPECT_EQ(paragraphs[5], "       Mr John Doe");
  EXPECT_NE(std::find(paragraphs.begin(), paragraphs.end(), "Trial wording for Mr John Doe"), paragraphs.end());
  EXPECT_EQ(std::find(paragraphs.begin(), paragraphs.end(), "Riverside Reuse Project"), paragraphs.end());

  // Checked before Cancel is clicked, so it is the printing itself that must have put the settings
  // back.
  EXPECT_EQ(localOptions.printedGiftAidLetterAddressOffsets.x, 4);
  EXPECT_EQ(localOptions.printedGiftAidLetterAddressOffsets.y, 1);
  EXPECT_TRUE(localOptions.giftAidLetterDisplayCharityAddress);
  click(dialog, "Button_Cancel");
  EXPECT_EQ(stored("GiftAidLetterText"), "");
  EXPECT_EQ(localOptions.printedGiftAidLetterAddressOffsets.x, 4);
}

// ---- the cancel dialog --------------------------------------------------------------------------

TEST_F(GiftAidOptions, TheCancelDialogOffersTheThreeReasonsAndReportsTheChoice) {
  // The expected texts come from the status table in the order the query returns them, and the
  // dialog must list them in that same order.
  std::vector<std::string> expected;
  {
    DataSet ds;
    ASSERT_TRUE(DataModule_SQLServer->RunSelectQuery(
        ds, "select * from GiftAidStatus where (GiftAidStatusId=4 or GiftAidStatusId=5 or GiftAidStatusId=7)"));
    for (; !ds.eof(); ds.next()) expected.push_back(ds.fieldByName("GiftAidStatusDescription").asString());
  }
  ASSERT_EQ(expected.size(), 3u);
  TForm_GiftAidCancel dialog;
  EXPECT_EQ(fromQ(dialog.windowTitle()), "Cancel Gift Aid Items");
  EXPECT_EQ(fromQ(dialog.Panel1->text()), "       Cancel Gift Aid Items");
  EXPECT_EQ(fromQ(dialog.Button_OK->text()), "Cancel Items");
  EXPECT_EQ(fromQ(dialog.Button2->text()), "Don't Cancel Items");
  EXPECT_TRUE(dialog.Button_OK->isDefault());
  dialog.initialise(7);
  std::vector<std::string> reasons;
  for (int i = 0; i < dialog.ComboBox1->count(); ++i) reasons.push_back(fromQ(dialog.ComboBox1->itemText(i)));
  EXPECT_EQ(reasons, expected);
  // The ids 4, 5 and 7 stand at indexes 0, 1 and 2, so preselecting id 7 gives index 2, not a
  // position derived from the id.
  EXPECT_EQ(dialog.ComboBox1->currentIndex(), 2);
  click(dialog, "Button2");
  EXPECT_FALSE(dialog.wasConfirmed());

  dialog.initialise(5);
  EXPECT_EQ(dialog.ComboBox1->currentIndex(), 1);
  // Moves away from the preselected id 5, so the 4 reported below must come from the operator's
  // choice and not from the argument.
  dialog.ComboBox1->setCurrentIndex(0);
  click(dialog, "Button_OK");
  EXPECT_TRUE(dialog.wasConfirmed());
  EXPECT_EQ(dialog.getSelectedStatusId(), 4);

  dialog.initialise(2);  // no such reason: none chosen
  // The previous round ended confirmed, so this shows that initialise clears the answer when a
  // dialog is used again.
  EXPECT_FALSE(dialog.wasConfirmed());
  EXPECT_EQ(dialog.ComboBox1->currentIndex(), -1);
  // With no reason selected there is no status id to report, so confirming stays blocked.
  EXPECT_FALSE(dialog.Button_OK->isEnabled());
}

}  // namespace
