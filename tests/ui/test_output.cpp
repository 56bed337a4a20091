/*
 * Writes to the output window through the free functions and reads its document back as text,
 * weight and colour per line. Form_Output is null while no window exists, so the tests build a
 * TForm_Output before they write, except where the missing window is itself the case. The window's
 * place passes through the global localOptions, filled on hiding and used on the next show.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateTime>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QCoreApplication>
#include <QTextBlock>
#include <QTextDocument>

#include <functional>
#include <memory>

#include "core/localoptions.h"
#include "ui/output.h"
#include "support/modaldriver.h"
#include "support/programstate.h"

namespace {

struct Line {
  std::string text;
  bool bold;
  QColor colour;
};

// Weight and colour come from the first fragment of each block, so a line of mixed formats would
// report only how it starts.
std::vector<Line> lines(const TForm_Output& form) {
  std::vector<Line> out;
  const QTextDocument* doc = form.RichEdit1->document();
  // A QTextDocument without text still has one block, so without this return a cleared window
  // would read as one empty line.
  if (doc->isEmpty()) return out;
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
    const QTextCharFormat f = b.begin().fragment().charFormat();
    out.push_back({b.text().toStdString(), f.fontWeight() >= QFont::Bold, f.foreground().color()});
  }
  return out;
}

TEST(OutputWindow, ThreeKindsOfLineKeepTheirLook) {
  TForm_Output form;
  const QColor text = form.RichEdit1->palette().color(QPalette::Text);
  writeOutputBold("Operator: Sam");
  writeOutput("plain after bold");
  writeOutputColoured("script error", clRed);
  writeOutput("plain after red");
  const auto got = lines(form);
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].text, "Operator: Sam");
  EXPECT_TRUE(got[0].bold);
  EXPECT_FALSE(got[1].bold);
  EXPECT_EQ(got[1].colour, text);
  EXPECT_EQ(got[2].colour, QColor(255, 0, 0));
  EXPECT_FALSE(got[2].bold);
  EXPECT_EQ(got[3].colour, text);
  EXPECT_EQ(got[3].text, "plain after red");
}

TEST(OutputWindow, TimestampAppliesToLaterLinesOnly) {
  TForm_Output form;
  writeOutput("Login complete");
  form.CheckBox_OutputTimestamp->setChecked(true);
  writeOutput("Login complete");
  form.CheckBox_OutputTimestamp->setChecked(false);
  writeOutput("after");
  const auto got = lines(form);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].text, "Login complete");
  // Anchored at both ends, so nothing but the stamp may precede the text. Only digits are checked,
  // which leaves the order of day and month open.
  const QRegularExpression stamped("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d: Login complete$");
  EXPECT_TRUE(stamped.match(QString::fromStdString(got[1].text)).hasMatch()) << got[1].text;
  EXPECT_EQ(got[2].text, "after");
  EXPECT_FALSE(form.CheckBox_OutputTimestamp->text().isEmpty());
}

TEST(OutputWindow, ClearLeavesAnEmptyWindowAndFreeFunctionsNeedAWindow) {
  // A window left over from an earlier test would receive the lines meant for nowhere.
  ASSERT_EQ(Form_Output, nullptr);
  writeOutput("nowhere");  // no window: nothing happens
  writeOutputBold("nowhere");
  writeOutputColoured("nowhere", clRed);
  clearOutput();

  auto form = std::make_unique<TForm_Output>();
  EXPECT_TRUE(form->RichEdit1->document()->isEmpty()) << "nothing written before the window existed";
  writeOutput("one");
  writeOutput("two");
  clearOutput();
  EXPECT_TRUE(lines(*form).empty());
  writeOutput("three");
  testsupport::click(*form, "Button_Clear");
  EXPECT_TRUE(lines(*form).empty());
  writeOutput("top");
  ASSERT_EQ(lines(*form).size(), 1u);
  EXPECT_EQ(lines(*form)[0].text, "top");
  form.reset();
  writeOutput("after the window");  // gone again: ignored
  EXPECT_EQ(Form_Output, nullptr);
}

TEST(OutputWindow, AnEmptyFirstLineIsALine) {
  // After start and after each way of clearing.
  TForm_Output form;
  const std::function<void()> clears[] = {[] {}, [] { clearOutput(); },
                                          [&form] { testsupport::click(form, "Button_Clear"); }};
  for (const auto& clear : clears) {
    clear();
    writeOutput("");
    writeOutput("x");
    const QTextDocument* doc = form.RichEdit1->document();
    // Counts blocks because lines() reports a lone empty line as nothing. If an empty first line
    // were taken for no line at all, "x" would land in block 0 and the count would be 1.
    ASSERT_EQ(doc->blockCount(), 2);
    EXPECT_EQ(doc->findBlockByNumber(0).text(), "");
    EXPECT_EQ(doc->findBlockByNumber(1).text(), "x");
  }
}

TEST(OutputWindow, NewestLineStaysInView) {
  TForm_Output form;
  form.show();
  for (int i = 0; i < 300; ++i) writeOutput("line " + std::to_string(i));
  QCoreApplication::processEvents();
  QScrollBar* bar = form.RichEdit1->verticalScrollBar();
  EXPECT_GT(bar->value(), 0) << "scrolled down";
  EXPECT_TRUE(form.RichEdit1->viewport()->rect().contains(form.RichEdit1->cursorRect()))
      << "the caret, on the newest line, is in view";
  // characterCount includes the closing block separator: a document of "ab" counts 3, while its
  // last caret position is 2.
  EXPECT_EQ(form.RichEdit1->textCursor().position(), form.RichEdit1->document()->characterCount() - 1);
  form.hide();
}

TEST(OutputWindow, KeepsItsPlaceInTheComputerOptions) {
  localOptions = localOptions_t{};
  TForm_Output form;
  const QSize designed = form.size();
  form.show();
  EXPECT_EQ(form.size(), designed) << "no stored place: designer place";
  // The first show leaves the flag false; the second one below, with a place stored, sets it.
  EXPECT_FALSE(localOptions.outputForm.visible);
  form.move(40, 50);
  form.resize(700, 250);
  form.hide();
  EXPECT_EQ(localOptions.outputForm.windowState, 0);
  EXPECT_EQ(localOptions.outputForm.width, 700);
  EXPECT_EQ(localOptions.outputForm.height, 250);
  EXPECT_FALSE(localOptions.outputForm.visible);

  // Resized while hidden, so the 700 by 250 seen after the next show can only come from the stored
  // place.
  form.resize(500, 200);
  form.show();
  EXPECT_EQ(form.size(), QSize(700, 250)) << "reopens where it was";
  EXPECT_TRUE(localOptions.outputForm.visible);
  form.hide();
}

}  // namespace
