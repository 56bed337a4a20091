// The ui table: message boxes, window handles, script-made buttons, the file dialogs and the
// grid viewers; grids read from script tables as the viewer shows them.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "contacts/contactsmanager.h"
#include "scriptfixture.h"
#include "support/messageboxrecorder.h"
#include "support/modaldriver.h"
#include "ui/appnotification.h"
#include "ui/gridview.h"
#include "values/utilities.h"

namespace {

using scriptTest::Line;
using scriptTest::ScriptLibraryTest;

// A viewer's list: "caption|caption" for the headings, then one "cell|cell" per row.
std::vector<std::string> shownList(QDialog& d) {
  // The list is found by its object name, so renaming that widget in the viewer breaks the tests
  // that read grids.
  auto* list = d.findChild<QTreeWidget*>("ListView_Data");
  std::vector<std::string> out;
  std::string heading;
  for (int c = 0; c < list->columnCount(); ++c) heading += (c ? "|" : "") + fromQ(list->headerItem()->text(c));
  // A grid of one column without a caption also gives an empty heading, so having no columns at
  // all needs a text of its own.
  out.push_back(list->columnCount() == 0 ? "(no columns)" : heading);
  for (int r = 0; r < list->topLevelItemCount(); ++r) {
    std::string row;
    for (int c = 0; c < list->columnCount(); ++c) row += (c ? "|" : "") + fromQ(list->topLevelItem(r)->text(c));
    out.push_back(row);
  }
  return out;
}

// GoogleTest builds a new fixture object for each test, so recorded boxes, prepared answers and
// expected dialogs do not carry over from one test to the next.
class UiTable : public ScriptLibraryTest {
 protected:
  testsupport::MessageBoxRecorder boxes;
  testsupport::ModalDriver dialogs;
};

TEST_F(UiTable, MessageBoxesAreTheProgramsOwn) {
  QWidget window;
  window.show();
  // The box is expected to take the active window as its parent, so one is made active before the
  // script runs.
  QApplication::setActiveWindow(&window);
  // The percent sign shows that the text is displayed as it stands and not used as a format.
  ASSERT_TRUE(runScriptText("ui.messageBox('50% off')"));
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Message");
  EXPECT_EQ(boxes.last().text, "50% off");
  EXPECT_EQ(boxes.last().icon, MsgIcon::None);
  EXPECT_EQ(boxes.last().buttons, unsigned(MsgOk));
  EXPECT_EQ(boxes.last().parent, &window);

  // The answer is laid down before the call, because the script call opens the box and returns
  // what was chosen.
  boxes.answerNext(MsgYes);
  EXPECT_EQ(eval("ui.messageBoxConfirm('Sure?')"), "boolean:true");
  EXPECT_EQ(boxes.last().caption, "Confirmation");
  EXPECT_EQ(boxes.last().buttons, unsigned(MsgYes | MsgNo));
  EXPECT_EQ(boxes.last().icon, MsgIcon::None);
  boxes.answerNext(MsgNo);
  EXPECT_EQ(eval("ui.messageBoxConfirm('Sure?')"), "boolean:false");
  EXPECT_EQ(eval("ui.getScale()"), "float:1.0");
}

TEST_F(UiTable, NotificationsInTheirColours) {
  TForm_AppNotification notice;
  Form_AppNotification = &notice;
  // The first colour is read from the label before any call is made: a plain notification must
  // leave the label in its own colour, while the other two set theirs.
  struct Case {
    const char* call;
    QColor colour;
  } cases[] = {{"ui.showNotification('a')", notice.Label_Message->palette().color(QPalette::WindowText)},
               {"ui.printNotificationError('b')", QColor(255, 64, 64)},
               {"ui.printNotificationSuccess('c')", QColor(0, 255, 0)}};
  for (const Case& c : cases) {
    ASSERT_TRUE(runScriptText(c.call));
    EXPECT_TRUE(notice.isVisible()) << c.call;
    EXPECT_EQ(notice.Label_Message->palette().color(QPalette::WindowText), c.colour) << c.call;
  }
  EXPECT_EQ(fromQ(notice.Label_Message->text()), "c");
  // The flag marks a red line, so the error is written in red and the success as an ordinary line.
  EXPECT_EQ(lines(), (std::vector<Line>{{"b", true}, {"c", false}})) << "showNotification writes no line";
  // The form is a local of this test, so the global pointer must not outlast it.
  Form_AppNotification = nullptr;
}

TEST_F(UiTable, HandlesOfTheActiveWindowAndUnknownChoices) {
  QWidget window;
  window.show();
  QApplication::setActiveWindow(&window);
  // Handles differ from run to run, so the expected text is built from the window itself. The
  // constant and both getCurrentWindowHandle functions must agree on it.
  const std::string handle = "integer:" + std::to_string(getScriptWindowHandle(&window));
  EXPECT_EQ(eval("ui.getHandle(HANDLE_CURRENT_WINDOW)"), handle);
  EXPECT_EQ(eval("ui.getCurrentWindowHandle()"), handle);
  EXPECT_EQ(eval("app.getCurrentWindowHandle()"), handle);
  output.clearLines();
  // The custom pages and the checkout area are not there in this test; 7 names no window.
  for (int choice : {1, 2, 3, 7}) {
    EXPECT_EQ(eval("ui.getHandle(" + std::to_string(choice) + ")"), "integer:0") << choice;
    EXPECT_EQ(lines().back(), (Line{"ui.getHandle: Invalid control enum: " + std::to_string(choice), true}));
  }
  // Another program in front: none of this program's windows is active.
  QApplication::setActiveWindow(nullptr);
  EXPECT_EQ(eval("ui.getCurrentWindowHandle()"), "integer:0");
  // Without an active window getHandle treats choice 0 like a number that names nothing: the
  // result is 0 and the red line repeats the choice.
  EXPECT_EQ(eval("ui.getHandle(0)"), "integer:0");
  EXPECT_EQ(lines().back(), (Line{"ui.getHandle: Invalid control enum: 0", true}));
}

// The contacts manager's hidden "Custom" page is where scripts put their own controls.
TEST_F(UiTable, TheContactsCustomTabIsTheContactsManagersHiddenPage) {
  // The page can be found only while a contacts manager exists; in the test above, without one,
  // the choices for the custom pages give 0.
  TFrame_ContactsManager frame;
  const std::string page = "integer:" + std::to_string(getScriptWindowHandle(frame.TabSheet_Custom));
  EXPECT_EQ(eval("ui.getHandle(HANDLE_CONTACTS_CUSTOM_TAB)"), page);
  ASSERT_TRUE(runScriptText("ui.createButton(ui.getHandle(HANDLE_CONTACTS_CUSTOM_TAB), 'btnCustom', 4, 4, 60, 24, 'Go')"));
  EXPECT_NE(frame.TabSheet_Custom->findChild<QPushButton*>("btnCustom"), nullptr);
  // Frees the button while the page that holds it still exists; the frame goes at the end of the
  // test.
  deleteScriptControls();
}

TEST_F(UiTable, ScriptMadeButtons) {
  auto panel = std::make_unique<QWidget>();
  panel->show();
  const std::string parent = std::to_string(getScriptWindowHandle(panel.get()));
  const std::string first = eval("ui.createButton(" + parent + ", 'btnPrint', 10, 20, 80, 30, 'Print 100%')");
  ASSERT_EQ(first.rfind("integer:", 0), 0u) << first;
  // "integer:" is eight characters long, so the number starts at position 8. Later numbers are
  // checked relative to this one, as the count need not start at a fixed value.
  const int number = std::stoi(first.substr(8));
  EXPECT_EQ(eval("ui.createButton(" + parent + ", 'btnOther', 0, 0, 10, 10, 'O')"),
            "integer:" + std::to_string(number + 1));
  auto* button = panel->findChild<QPushButton*>("btnPrint");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->geometry(), QRect(10, 20, 80, 30));
  EXPECT_EQ(fromQ(button->text()), "Print 100%");
  EXPECT_TRUE(button->isVisible());
  // The number returned to the script is also kept on the button as its "Tag" property.
  EXPECT_EQ(button->property("Tag").toInt(), number);

  // Names the toolkit refuses end the chunk; nothing is made.
  for (const char* name : {"1abc", "btnPrint", "BTNPRINT", "has space"}) {
    EXPECT_FALSE(runScriptText("ui.createButton(" + parent + ", '" + name + "', 0, 0, 1, 1, 'x'); reached = true"))
        << name;
    EXPECT_EQ(eval("reached"), "nil:nil") << name;
  }
  // Six arguments are given, so the missing caption is reported as the seventh.
  EXPECT_TRUE(raisesArgumentError("ui.createButton(" + parent + ", 'btnPrint', 0, 0, 1, 1)", "#7"));
  // Still only btnPrint and btnOther: none of the refused calls left a button behind on the panel.
  EXPECT_EQ(panel->findChildren<QPushButton*>().size(), 2);

  // A click raises onButtonClick with the name; without the handler nothing happens.
  output.clearLines();
  button->click();
  EXPECT_TRUE(lines().empty());
  // The handler is looked up at the click and not when the button is made, so defining it now is
  // enough for the existing button.
  ASSERT_TRUE(runScriptText("function onButtonClick(name) clicked = name end"));
  button->click();
  EXPECT_EQ(eval("clicked"), "string:btnPrint");

  // No such parent: a button made all the same and numbered, but never shown.
  EXPECT_EQ(eval("ui.createButton(123, 'lost', 0, 0, 1, 1, 'x')"), "integer:" + std::to_string(number + 2));

  // A button on a window that closes goes with it and is not freed again or counted.
  auto dialog = std::make_unique<QWidget>();
  const std::string dialogHandle = std::to_string(getScriptWindowHandle(dialog.get()));
  EXPECT_EQ(eval("ui.createButton(" + dialogHandle + ", 'onDialog', 0, 0, 1, 1, 'x')"),
            "integer:" + std::to_string(number + 3));
  // Destroying the window also deletes the button it owns, before deleteScriptControls gets to
  // run.
  dialog.reset();
  output.clearLines();
  deleteScriptControls();
  // Four buttons were made here, but onDialog went with its window, which leaves btnPrint,
  // btnOther and the parentless one: three.
  EXPECT_EQ(texts(), std::vector<std::string>{"Deleted 3 script created controls"});
  EXPECT_TRUE(panel->findChildren<QPushButton*>().empty());
  // The numbers go on after a log-out.
  EXPECT_EQ(eval("ui.createButton(" + parent + ", 'btnPrint', 0, 0, 1, 1, 'x')"),
            "integer:" + std::to_string(number + 4));
  deleteScriptControls();
}

TEST_F(UiTable, FileDialogs) {
  const std::string documents = getSpecialFolderPath(CSIDL_PERSONAL);
  ASSERT_FALSE(documents.empty());
  // The folder is created if need be, since the dialog is expected to open there when the script
  // names no file.
  QDir().mkpath(QString::fromStdString(documents));
  const QString cwd = QDir::currentPath();
  dialogs.expect("OpenDialog1", [&](QDialog& d) {
    auto& dialog = static_cast<QFileDialog&>(d);
    EXPECT_EQ(fromQ(dialog.windowTitle()), "Pick one");
    EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(QDir(dialog.directory()).absolutePath(), QDir(QString::fromStdString(documents)).absolutePath());
    // The script's filter alternates label and patterns, divided by bars. Each pair becomes one Qt
    // filter, with the semicolons turned into spaces: "CSV Files|*.csv;*.txt" gives "CSV Files
    // (*.csv *.txt)".
    EXPECT_EQ(dialog.nameFilters(), (QStringList{"CSV Files (*.csv *.txt)", "All Files (*.*)"}));
    EXPECT_EQ(fromQ(dialog.defaultSuffix()), "csv");
    d.reject();
  });
  // A cancelled dialog gives the script an empty text, neither nil nor an error.
  EXPECT_EQ(eval("ui.showOpenFileDialog('Pick one', '', 'CSV Files|*.csv;*.txt|All Files|*.*', 'csv')"), "string:");
  // Nothing pending means that the dialog really opened; otherwise the checks inside the handler
  // would have been passed over unnoticed.
  EXPECT_EQ(dialogs.pending(), 0u);

  QTemporaryDir folder;
  const std::string target = fromQ(folder.path()) + "/out.csv";
  // The target has to exist already, or the overwrite option checked below would concern a case
  // that does not arise.
  QFile existing(QString::fromStdString(target));
  ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  existing.close();
  dialogs.expect("SaveDialog1", [&](QDialog& d) {
    auto& dialog = static_cast<QFileDialog&>(d);
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontConfirmOverwrite)) << "scripts overwrite without a question";
    // The suggested name is split in two: its folder becomes the dialog's directory and the file
    // itself comes up selected.
    EXPECT_EQ(QDir(dialog.directory()).absolutePath(), folder.path());
    EXPECT_EQ(dialog.selectedFiles(), QStringList{QString::fromStdString(target)});
    d.done(QDialog::Accepted);
  });
  EXPECT_EQ(eval("ui.showSaveFileDialog('Save', '" + target + "', 'CSV Files|*.csv', 'csv')"), "string:" + target);
  EXPECT_EQ(QDir::currentPath(), cwd) << "the current folder is left as it was";
  // The title, name and filter may be empty texts, but the default extension must still be passed
  // as the fourth argument.
  EXPECT_TRUE(raisesArgumentError("ui.showSaveFileDialog('Save', '', '')", "#4"));
}

// Grids from script tables, and the header flag read as a boolean, as the viewer shows them.
TEST_F(UiTable, GridViewerShowsTheGridTheScriptBuilt) {
  // The first text in "shown" is the headings and the rest are rows. The widest row sets the
  // number of columns: {{'a', 'b'}, {'c'}} has two, hence "|" for two empty captions and "c|" for
  // the short row. A cell of an unsupported kind still counts, so the row ending in true has four
  // columns.
  struct Case {
    const char* arguments;
    std::vector<std::string> shown;
  } cases[] = {
      {"{{'a', 'b'}, {'c'}}", {"|", "a|b", "c|"}},           // a missing cell is empty
      {"{'x', {'y'}}", {"", "", "y"}},                      // a text entry still takes its row
      {"{{'a'}, 'z'}", {"", "a"}},                          // a trailing text is lost
      {"{{'n', 1.5, 2, true}}", {"|||", "n|1.5|2|"}},       // numbers as their text, others empty
      {"{{'h1', 'h2'}, {'v'}}, true", {"h1|h2", "v|"}},     // the first row as headings
      {"{{'h1', 'h2'}}, 0", {"h1|h2"}},                     // 0 is true: captions, no rows
      {"{{'h1', 'h2'}}, ''", {"h1|h2"}},                    // so is the empty text
      {"{{'h1', 'h2'}}, nil", {"|", "h1|h2"}},              // nil is false
      {"{{'h1', 'h2'}}", {"|", "h1|h2"}},                   // and so is a missing flag
      {"{}", {"(no columns)"}},
      {"'not a table'", {"(no columns)"}},
  };
  for (const Case& c : cases) {
    // Made new for each case: if no viewer opened it would stay empty, which none of the cases
    // expects.
    std::vector<std::string> shown;
    QString title;
    // The expectation is set before the call, since the viewer is modal and the handler reads it
    // while the script is still waiting.
    dialogs.expect("TForm_GridView", [&](QDialog& d) {
      shown = shownList(d);
      title = d.windowTitle();
    });
    const std::string result = eval(std::string("ui.showGridViewerDialog('Grid', ") + c.arguments + ")");
    EXPECT_EQ(result.rfind("integer:", 0), 0u) << c.arguments << ": " << result;
    EXPECT_EQ(shown, c.shown) << c.arguments;
    EXPECT_EQ(title, "Grid");
  }
}

TEST_F(UiTable, CsvViewerOfAMissingFileWritesTheErrorAndStillShows) {
  // Set inside the handler, as an expectation placed there proves nothing if the dialog never
  // opens.
  bool shown = false;
  dialogs.expect("TForm_GridView", [&](QDialog& d) {
    shown = true;
    EXPECT_EQ(shownList(d), std::vector<std::string>{"(no columns)"});
  });
  const std::string result = eval("ui.showCSVViewerDialog('CSV', '/nonexistent/grid.csv', true)");
  EXPECT_EQ(result.rfind("integer:", 0), 0u) << result;
  EXPECT_TRUE(shown);
  // The whole output is compared: exactly one line, and not a red one although it reports a
  // failure.
  EXPECT_EQ(lines(), (std::vector<Line>{{"Unable to open /nonexistent/grid.csv", false}}));

  QTemporaryDir folder;
  const QString path = folder.path() + "/grid.csv";
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("\"Name\",\"Qty\"\n\"Chair\",\"2\"\n");
  file.close();
  // The quotes around the fields are removed, and the true passed as the last argument turns the
  // first line of the file into headings.
  dialogs.expect("TForm_GridView", [&](QDialog& d) { EXPECT_EQ(shownList(d), (std::vector<std::string>{"Name|Qty", "Chair|2"})); });
  eval("ui.showCSVViewerDialog('CSV', '" + fromQ(path) + "', true)");
  // The result of the call is not looked at, so this is what shows that the second viewer opened.
  EXPECT_EQ(dialogs.pending(), 0u);
}

}  // namespace
