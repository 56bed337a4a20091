// The payment methods list and dialog on a created database: the draw rule of the lines, the
// colour drop-downs' entries and their round trip through the table (named, system and custom
// colours, and a stored colour outside the list), the deletion guards and the name's length.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QColorDialog>
#include <QLineEdit>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTreeWidget>

#include "admin/paymentmethods.h"
#include "core/datamodule_sqlserver.h"
#include "support/listlines.h"
#include "support/messageboxrecorder.h"
#include "support/modaldriver.h"
#include "support/testdatabase.h"

namespace {

// The value stored for the "Window text" entry. It does not fit a positive int: in the integer
// columns it becomes -16777208, hence the casts to int and back in these tests.
constexpr std::uint32_t kWindowText = 0xFF000008u;

// Also used to read a single integer such as an id or a flag. When there is no value it gives -1,
// which none of the tests expects.
int count(const std::string& sql) { return static_cast<int>(DataModule_SQLServer->selectInteger(sql).value_or(-1)); }

// Background first, text second. A missing name gives -1 for both, which differs from 0 and 0, the
// pair of a method without colours.
std::pair<int, int> storedColours(const std::string& name) {
  DataSet ds;
  if (!DataModule_SQLServer->selectRow(ds, "select * from PaymentMethods where PaymentMethodName=?", {db::Value(name)}))
    return {-1, -1};
  return {ds.fieldByName("PaymentMethodBackColour").asInteger(), ds.fieldByName("PaymentMethodTextColour").asInteger()};
}

// The name is put between quotes in the SQL, so it must not contain an apostrophe. An unknown name
// gives -1, the same value that load takes for a new method.
int idOf(const std::string& name) {
  return count("select PaymentMethodId from PaymentMethods where PaymentMethodName='" + name + "'");
}

TEST(PaymentMethodDraw, TheRuleOfTheLinesColours) {
  // Unusual colours are set for the palette, so a result can be traced to it and does not depend
  // on the desktop's style.
  QPalette palette;
  palette.setColor(QPalette::Active, QPalette::Base, QColor(250, 250, 240));
  palette.setColor(QPalette::Active, QPalette::Text, QColor(10, 20, 30));
  const std::uint32_t styleText = toolkitColourOf(QColor(10, 20, 30));
  const QColor base(250, 250, 240);
  const QColor red(255, 0, 0);
  const QColor lime(0, 255, 0);
  // The stored numbers have red in the lowest byte: 0x0000FF is red, 0x00FF00 is lime. A text
  // colour of the method's own wins and keeps the list's base as background. The background colour
  // shows just when the text is 0, the window-text colour or the style's text colour, all of which
  // count as no colour of its own.
  struct Case {
    const char* title;
    std::uint32_t back, text;
    QColor background;
    bool ownText;
    QColor textColour;
  } cases[] = {
      {"no colours", 0, 0, base, false, {}},
      {"a background only", 0x0000FF, 0, red, false, {}},
      {"a text colour", 0, 0x00FF00, base, true, lime},
      {"a text colour and a background", 0x0000FF, 0x00FF00, base, true, lime},
      {"the window-text colour", 0, kWindowText, base, false, {}},
      {"the window-text colour and a background", 0x0000FF, kWindowText, red, false, {}},
      {"the style's text colour", 0, styleText, base, false, {}},
      {"the style's text colour and a background", 0x0000FF, styleText, red, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    paymentMethodListViewEntry_t e;
    e.PaymentMethodBackColour = static_cast<int>(c.back);
    e.PaymentMethodTextColour = static_cast<int>(c.text);
    const PaymentMethodDrawColours d = paymentMethodDrawColours(e, palette);
    EXPECT_EQ(d.background, c.background);
    EXPECT_EQ(d.ownText, c.ownText);
    // The text colour is compared in these cases alone; without ownText the rule promises nothing
    // about it.
    if (c.ownText) {
      EXPECT_EQ(d.text, c.textColour);
    }
  }
}

class PaymentMethods : public ::testing::Test {
 protected:
  testsupport::TestDatabase db{testsupport::TestDatabase::WithDemo};
  testsupport::MessageBoxRecorder boxes;
  testsupport::ModalDriver modals;
};

TEST_F(PaymentMethods, TheListShowsEveryMethodInItsColours) {
  TForm_PaymentMethod_List list;
  list.fillList(false);
  QTreeWidget* view = list.ListView_PaymentMethods;
  QStringList names, drawers;
  for (int i = 0; i < view->topLevelItemCount(); ++i) {
    names << view->topLevelItem(i)->text(0);
    drawers << view->topLevelItem(i)->text(1);
  }
  // Hidden and built-in methods are listed too.
  EXPECT_EQ(names.join(","), "Cash,Card,Cheque,Gift voucher,Contact credit");
  EXPECT_EQ(drawers.join(","), "True,False,True,False,False");
  EXPECT_EQ(view->columnWidth(0), 120);
  EXPECT_EQ(view->columnWidth(1), 100);
  ASSERT_EQ(list.entries().size(), 5u);
  testsupport::selectLineNamed(view, "Cheque");
  // The id comes from the table and is not the row's position: Cheque is at index 2 and has id 3.
  EXPECT_EQ(list.getSelectedId(), 3);

  // Card: white text on the list's background; Cash: the normal colours.
  QStyleOptionViewItem option;
  option.palette = view->palette();
  // The first argument is the row, so 1 is Card and 0 is Cash. The colours are written into the
  // option passed in. Card also has a stored background, but its own text colour wins, so the
  // list's base is expected.
  list.ListView_PaymentMethodsCustomDrawItem(1, option);
  EXPECT_EQ(option.palette.color(QPalette::Text), QColor(255, 255, 255));
  EXPECT_EQ(option.backgroundBrush.color(), view->palette().color(QPalette::Active, QPalette::Base));
  // A second option, filled from the view again, so that nothing set for Card carries over to
  // Cash.
  QStyleOptionViewItem plain;
  plain.palette = view->palette();
  list.ListView_PaymentMethodsCustomDrawItem(0, plain);
  EXPECT_EQ(plain.palette.color(QPalette::Text), view->palette().color(QPalette::Text));
}

TEST_F(PaymentMethods, ANewMethodStartsWithoutColoursAndItsNameStopsAt24) {
  TForm_PaymentMethod_List list;
  list.fillList(false);
  modals.expect("TForm_PaymentMethod_Edit", [&](QDialog& d) {
    auto& edit = static_cast<TForm_PaymentMethod_Edit&>(d);
    EXPECT_EQ(d.windowTitle(), "New Payment Method");
    EXPECT_EQ(edit.DBEdit_PaymentMethodName->text(), "New payment method");
    EXPECT_EQ(edit.JvColorComboBox_PaymentMethodBackColour->currentText(), "Automatic/Random");
    EXPECT_EQ(edit.JvColorComboBox_PaymentMethodTextColour->currentText(), "Automatic/Random");
    EXPECT_FALSE(edit.DBCheckBox1->isChecked());
    // The field holds the default name, and typed keys would be added to it.
    edit.DBEdit_PaymentMethodName->clear();
    // The limit cuts the last two characters, the space and the X, which leaves exactly 24.
    QTest::keyClicks(edit.DBEdit_PaymentMethodName, "Voucher from the council X");  // 26 characters
    EXPECT_EQ(edit.DBEdit_PaymentMethodName->text(), "Voucher from the council");
    edit.DBCheckBox1->setChecked(true);
    testsupport::click(d, "Button_Save");
  });
  testsupport::click(list, "ToolButton_NewPaymentMethod");
  // "Automatic/Random" is stored as 0, so a method saved without touching the drop-downs has 0 in
  // both columns.
  EXPECT_EQ(storedColours("Voucher from the council"), std::make_pair(0, 0));
  EXPECT_EQ(count("select OpenCashDrawer from PaymentMethods where PaymentMethodName='Voucher from the council'"), 1);
  EXPECT_EQ(list.ListView_PaymentMethods->topLevelItemCount(), 6);
}

TEST_F(PaymentMethods, ColoursGoRoundTheTableOntoTheSameEntry) {
  // The entries, as the drop-downs show them, with "Custom..." last.
  {
    TForm_PaymentMethod_Edit edit;
    ColourCombo* combo = edit.JvColorComboBox_PaymentMethodBackColour;
    const auto& entries = paymentMethodColourEntries();
    // Entry 0 is "Automatic/Random", 1 to 19 are the named colours and 20 to 49 the system ones,
    // 50 in all. "Custom..." belongs to the drop-down and not to this list, which makes 51 there.
    ASSERT_EQ(entries.size(), 50u);
    ASSERT_EQ(combo->count(), 51);
    EXPECT_EQ(combo->itemText(0), "Automatic/Random");
    EXPECT_EQ(combo->itemText(19), "Medium gray");
    EXPECT_EQ(combo->itemText(20), "Scrollbar");
    EXPECT_EQ(combo->itemText(49), "Menu Highlight");
    EXPECT_EQ(combo->itemText(50), "Custom...");
  }
  // Red is in the lowest byte here too: the custom colour 12, 34, 56 (hex) is stored as 0x563412,
  // and Cream, 0xF0FBFF, has red FF and blue F0. A colour picked by hand comes back as "Custom",
  // without the dots of the entry that opens the dialog.
  struct Case {
    const char* name;
    const char* backEntry;         // chosen in the background drop-down
    QColor custom;                 // chosen with "Custom..." in the text drop-down when valid
    const char* textEntry;         // else chosen in the text drop-down
    int storedBack, storedText;
    const char* shownText;
  } cases[] = {
      {"Named", "Navy blue", {}, "Cream", 0x800000, 0xF0FBFF, "Cream"},
      {"System", "Selection background", {}, "Window text", static_cast<int>(0xFF00000Du),
       static_cast<int>(kWindowText), "Window text"},
      {"Custom", "Automatic/Random", QColor(0x12, 0x34, 0x56), nullptr, 0, 0x563412, "Custom"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      TForm_PaymentMethod_Edit edit;
      // -1 stands for a new method; any other value passed in these tests is the id of a stored
      // row.
      edit.load(-1);
      testsupport::typeText(edit, "DBEdit_PaymentMethodName", c.name);
      ColourCombo* back = edit.JvColorComboBox_PaymentMethodBackColour;
      ColourCombo* text = edit.JvColorComboBox_PaymentMethodTextColour;
      back->setCurrentIndex(back->findText(c.backEntry));
      // A default QColor is invalid, so the empty braces in the table above lead to the named
      // entry instead of the colour dialog.
      if (c.custom.isValid()) {
        modals.expect("ColorDialog", [&](QDialog& d) {
          static_cast<QColorDialog&>(d).setCurrentColor(c.custom);
          d.accept();
        });
        text->setFocus();
        // End moves to the last entry as a keyboard choice, which Qt reports as activated. Setting
        // the index in code would not, and would be no test of what a user does.
        QTest::keyClick(text, Qt::Key_End);  // "Custom...", chosen as a user would
        EXPECT_EQ(text->currentText(), "Custom");
      } else {
        text->setCurrentIndex(text->findText(c.textEntry));
      }
      testsupport::click(edit, "Button_Save");
      ASSERT_TRUE(edit.wasSaved());
    }
    EXPECT_EQ(storedColours(c.name), std::make_pair(c.storedBack, c.storedText));
    // A second dialog loads the row by its id, so the entries shown come from the table and not
    // from the state of the first one.
    TForm_PaymentMethod_Edit again;
    again.load(idOf(c.name));
    EXPECT_EQ(again.windowTitle(), "Edit Payment Method");
    EXPECT_EQ(again.JvColorComboBox_PaymentMethodBackColour->currentText().toStdString(), c.backEntry);
    EXPECT_EQ(again.JvColorComboBox_PaymentMethodTextColour->currentText().toStdString(), c.shownText);
    // The cast back to unsigned undoes the one in the table: for "Window text" the negative
    // integer becomes 0xFF000008 again.
    EXPECT_EQ(again.JvColorComboBox_PaymentMethodTextColour->colour(), static_cast<std::uint32_t>(c.storedText));
  }

  // A colour dialog cancelled leaves the entry chosen before.
  TForm_PaymentMethod_Edit edit;
  edit.load(-1);
  ColourCombo* back = edit.JvColorComboBox_PaymentMethodBackColour;
  back->setCurrentIndex(back->findText("Teal"));
  // End lands on "Custom..." here as well, but the dialog is rejected. The entry must go back to
  // Teal together with its colour, 0x808000, and not stay on the last line.
  modals.expect("ColorDialog", [](QDialog& d) { d.reject(); });
  back->setFocus();
  QTest::keyClick(back, Qt::Key_End);
  EXPECT_EQ(back->currentText(), "Teal");
  EXPECT_EQ(back->colour(), 0x808000u);
}

TEST_F(PaymentMethods, AStoredColourOutsideTheListIsWrittenBackUnchanged) {
  // Card: a background outside the list, white text.
  const auto before = storedColours("Card");
  // 16744448 is 0xFF8000: blue FF, green 80, no red. No entry has this colour, so the drop-down
  // can show it just as "Custom" and has to keep the number itself.
  ASSERT_EQ(before.first, 16744448);
  TForm_PaymentMethod_Edit edit;
  edit.load(2);
  EXPECT_EQ(edit.JvColorComboBox_PaymentMethodBackColour->currentText(), "Custom");
  EXPECT_EQ(edit.JvColorComboBox_PaymentMethodTextColour->currentText(), "White");
  testsupport::typeText(edit, "DBEdit_PaymentMethodName", "Card payment");
  testsupport::click(edit, "Button_Save");
  // Only the name was changed. If saving took the colour from the list of entries, the background
  // would be lost on an edit that never touched it.
  EXPECT_EQ(storedColours("Card payment"), before);
}

TEST_F(PaymentMethods, DeletionGuards) {
  TForm_PaymentMethod_List list;
  list.fillList(false);
  QTreeWidget* view = list.ListView_PaymentMethods;
  // Used by payments: refused.
  testsupport::selectLineNamed(view, "Cash");
  // The single box shows that a method in use is refused at once, without the question that an
  // unused one gets.
  list.deleteSelected();
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Cannot Delete");
  EXPECT_EQ(boxes.last().text, "This payment method cannot be deleted because it is being used by 1 or more invoices");
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  EXPECT_EQ(count("select count(*) from PaymentMethods"), 5);

  // Unused and hidden: asked, and No keeps it.
  DataModule_SQLServer->RunExecQuery("insert into PaymentMethods (PaymentMethodName, disabled) values ('Old tokens', 1)");
  // The row was inserted behind the form, so the list has to be filled again before the method can
  // be selected.
  list.fillList(true);
  testsupport::selectLineNamed(view, "Old tokens");
  boxes.clear();
  boxes.answerNext(MsgNo);
  list.deleteSelected();
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Confirm");
  EXPECT_EQ(boxes.last().text, "If a payment method is in use, deletion will fail.\n\nAttempt to delete now?");
  EXPECT_EQ(boxes.last().icon, MsgIcon::None);
  EXPECT_EQ(boxes.last().buttons, MsgYes | MsgNo);
  EXPECT_EQ(count("select count(*) from PaymentMethods"), 6);
  boxes.answerNext(MsgYes);
  // The selection made before the No still holds, so the same method is asked about again and now
  // deleted.
  list.deleteSelected();
  EXPECT_EQ(count("select count(*) from PaymentMethods"), 5);
  // Back to 5 lines without a call of fillList: the deletion refreshes the list itself.
  EXPECT_EQ(view->topLevelItemCount(), 5);
}

TEST(PaymentMethodsAlone, TheOnlyListedMethodIsRefusedAndHiddenOnesCount) {
  testsupport::TestDatabase db;  // the reference rows: Cash only, unused
  testsupport::MessageBoxRecorder boxes;
  TForm_PaymentMethod_List list;
  list.fillList(false);
  // The refusal below depends on there being exactly one method, so the test stops here if the
  // reference rows differ.
  ASSERT_EQ(list.ListView_PaymentMethods->topLevelItemCount(), 1);
  testsupport::selectLineNamed(list.ListView_PaymentMethods, "Cash");
  list.deleteSelected();
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Cannot Delete");
  EXPECT_EQ(boxes.last().text, "At least one payment method must exist");
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  EXPECT_EQ(count("select count(*) from PaymentMethods"), 1);

  // A hidden method beside it counts: Cash passes the guard and reaches the question.
  DataModule_SQLServer->RunExecQuery("insert into PaymentMethods (PaymentMethodName, disabled) values ('Old tokens', 1)");
  // Two methods now exist, one of them hidden. Cash is unused, so neither guard applies, and the
  // single box expected below is the question and not a refusal.
  list.fillList(true);
  ASSERT_EQ(list.ListView_PaymentMethods->topLevelItemCount(), 2);
  testsupport::selectLineNamed(list.ListView_PaymentMethods, "Cash");
  boxes.clear();
  boxes.answerNext(MsgNo);
  list.deleteSelected();
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Confirm");
}

}  // namespace
