// Progress window counter and captions; messages list entries with inner line breaks.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTextBlock>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/qtext.h"
#include "core/localoptions.h"
#include "ui/messageslist.h"
#include "ui/progress.h"
#include "ui/topbar.h"

namespace {

// Sets the global flag for one scope and puts the old value back in the destructor, which also
// runs when a failed ASSERT leaves the test early.
struct DevFeatures {
  explicit DevFeatures(bool on) : saved(localOptions.enableDevFeatures) { localOptions.enableDevFeatures = on; }
  ~DevFeatures() { localOptions.enableDevFeatures = saved; }
  bool saved;
};

TEST(ProgressWindow, WithoutMaximumShowsNoBarAndStepDoesNothing) {
  TForm_Progress progress(nullptr, 0, "Reading contacts");
  // Asks isHidden and not isVisible, because in a window that has not been shown no child is
  // visible, whatever its own setting.
  EXPECT_TRUE(progress.ProgressBar1->isHidden());
  EXPECT_TRUE(progress.Label_ProgressPos->isHidden());
  EXPECT_EQ(fromQ(progress.Label_CurrentStatus->text()), "Reading contacts");
  progress.step();
  progress.setPosition(5);
  EXPECT_EQ(progress.Label_ProgressPos->text(), "");
  EXPECT_FALSE(progress.isModal());
  EXPECT_TRUE(progress.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(progress.windowFlags() & Qt::WindowCloseButtonHint);
  // Escape does not close it either; only its caller hides it.
  progress.show();
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // sendEvent delivers the key at once and without need of focus, so the next line already sees
  // its effect.
  QApplication::sendEvent(&progress, &escape);
  EXPECT_TRUE(progress.isVisible());
  progress.hide();
  EXPECT_FALSE(progress.isVisible());
}

TEST(ProgressWindow, CounterFollowsStepsAndPosition) {
  TForm_Progress progress(nullptr, 120, "Copying items");
  EXPECT_FALSE(progress.ProgressBar1->isHidden());
  EXPECT_EQ(progress.Label_ProgressPos->text(), "0/120");
  for (int i = 0; i < 3; ++i) progress.step();
  EXPECT_EQ(progress.Label_ProgressPos->text(), "3/120");
  // From 119 the first step gives 120 and the second changes nothing, as the counter stops at the
  // maximum.
  progress.setPosition(119);
  progress.step();
  progress.step();  // past the end the bar stays full
  EXPECT_EQ(progress.Label_ProgressPos->text(), "120/120");
  // A maximum can be taken away and given again on the same window: 0 hides the bar, and with 7
  // the counter works once more.
  progress.setMaximum(0);
  EXPECT_TRUE(progress.ProgressBar1->isHidden());
  progress.setMaximum(7);
  progress.setPosition(2);
  EXPECT_EQ(progress.Label_ProgressPos->text(), "2/7");
}

TEST(ProgressWindow, CaptionsComeFromTheFirstSixUnlessDevFeaturesAreOn) {
  const std::vector<std::string> all(TForm_Progress::captions.begin(), TForm_Progress::captions.end());
  for (const bool dev : {false, true}) {
    DevFeatures flag(dev);
    const std::string prefix = dev ? "[dev features enabled] " : "";
    // Without the flag only positions 0 to 5 of the caption array may appear; with it, positions 0
    // to 17.
    const size_t allowed = dev ? 18 : 6;
    std::set<std::string> seen;
    // The caption varies from window to window, so many are built to see them all. If 18 captions
    // are equally likely, the chance that 400 windows miss one of them is about two in a billion.
    for (int i = 0; i < 400; ++i) {
      TForm_Progress progress(nullptr, 0, "");
      const std::string caption = fromQ(progress.windowTitle());
      // rfind with position 0 looks only at the start, so this tests for a leading prefix. An
      // empty prefix matches every caption.
      ASSERT_EQ(caption.rfind(prefix, 0), 0u) << caption;
      const std::string text = caption.substr(prefix.size());
      const auto at = std::find(all.begin(), all.end(), text);
      ASSERT_NE(at, all.end()) << caption;
      ASSERT_LT(static_cast<size_t>(at - all.begin()), allowed) << caption;
      seen.insert(text);
    }
    EXPECT_EQ(seen.size(), allowed);
  }
}

// One string for each text block, so a break inside an entry shows up as a further line. An empty
// memo still gives one empty string.
std::vector<std::string> memoLines(const TForm_MessagesList& list) {
  std::vector<std::string> lines;
  for (QTextBlock b = list.Memo_Messages->document()->begin(); b.isValid(); b = b.next())
    lines.push_back(fromQ(b.text()));
  return lines;
}

TEST(MessagesList, EntriesWithInnerLineBreaks) {
  // A line feed breaks the line, while a carriage return is dropped wherever it stands: "Item
  // 1\r2" becomes "Item 12".
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"Item 12 not found\r\nskipped", {"Item 12 not found", "skipped"}},
      {"Item 12 not found\nskipped", {"Item 12 not found", "skipped"}},
      {"Item 1\r2 not found\nskipped", {"Item 12 not found", "skipped"}},
      {"one line", {"one line"}},
  };
  TForm_MessagesList list;
  for (const Case& c : cases) {
    // The list is shared by the cases, so without this reset the lines and the count of earlier
    // cases would remain.
    list.reset("Import items");
    list.addMessage(c.text);
    EXPECT_EQ(memoLines(list), c.lines) << c.text;
    EXPECT_EQ(list.getMessageCount(), 1);
  }
}

TEST(MessagesList, ResetEmptiesCountsAndCaptions) {
  TForm_MessagesList list;
  EXPECT_EQ(fromQ(list.windowTitle()), "Messages");
  EXPECT_EQ(list.Frame_TopBar1->getCaption(), "Messages");
  list.reset("Delete drops");
  list.addMessage("Drop 4 has items");
  list.addMessage("Drop 9 is locked\nby another computer");
  // Counts entries and not lines: the second message fills two lines, so the memo holds three.
  EXPECT_EQ(list.getMessageCount(), 2);
  EXPECT_EQ(memoLines(list),
            (std::vector<std::string>{"Drop 4 has items", "Drop 9 is locked", "by another computer"}));
  list.reset("Print labels");
  EXPECT_EQ(list.getMessageCount(), 0);
  // Compares the plain text, because memoLines would report one empty line here.
  EXPECT_EQ(list.Memo_Messages->toPlainText(), "");
  EXPECT_EQ(fromQ(list.windowTitle()), "Print labels");
  EXPECT_EQ(list.Frame_TopBar1->getCaption(), "Print labels");
  EXPECT_TRUE(list.Memo_Messages->isReadOnly());
  EXPECT_EQ(list.Memo_Messages->lineWrapMode(), QPlainTextEdit::NoWrap);
}

}  // namespace
