// The support SQL console, opened from the administration panel's hidden support page on a
// database with the demo rows: queries and commands and their counts, the two refusals, double
// quotes, the SQL trace, and statements the database refuses reaching the application's handler.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include "admin/supportsqlconsole.h"
#include "core/datamodule_sqlserver.h"
#include "platform/crashhandler.h"
#include "support/messageboxrecorder.h"
#include "support/testdatabase.h"
#include "support/tracecounter.h"
#include "panelwindows.h"

namespace {

int64_t count(const std::string& sql) { return DataModule_SQLServer->selectInteger(sql).value_or(-1); }

class SupportSQLConsole : public ::testing::Test {
 protected:
  // Types the text into the console and presses Execute with the mouse, so that what the
  // handler throws passes through the application's notify; returns the output box's text.
  static std::string run(TForm_SupportSQLConsole& c, const std::string& sql) {
    c.RichEdit_SQL->setPlainText(QString::fromStdString(sql));
    QTest::mouseClick(c.Button_ExecSQL, Qt::LeftButton);
    QApplication::processEvents();
    return c.Memo_Output->toPlainText().toStdString();
  }
  void open(const std::function<void(TForm_SupportSQLConsole&)>& work) {
    panel.open<TForm_SupportSQLConsole>("Button_SQLConsole", work);
  }

  testsupport::TestDatabase db{testsupport::TestDatabase::WithDemo};
  testsupport::MessageBoxRecorder boxes;
  testsupport::PanelWindows panel;
};

TEST_F(SupportSQLConsole, QueriesAndCommandsReportTheirCounts) {
  const int64_t vans = count("select count(*) from vans");
  ASSERT_GT(vans, 1);
  open([&](TForm_SupportSQLConsole& c) {
    EXPECT_EQ(c.windowTitle(), "SQL Console");
    EXPECT_TRUE(c.RichEdit_SQL->toPlainText().isEmpty());
    EXPECT_TRUE(c.Memo_Output->toPlainText().isEmpty());
    EXPECT_TRUE(c.RichEdit_SQL->hasFocus());
    EXPECT_EQ(run(c, "select count(*) from items"), "Select query returned 1 record(s)");
    EXPECT_EQ(run(c, "SELECT * FROM vans"), "Select query returned " + std::to_string(vans) + " record(s)");
    // A text value between double quotes matches as between apostrophes.
    EXPECT_EQ(run(c, "select VanId from vans where VanName = \"White van\""), "Select query returned 1 record(s)");
    // An update over several lines is one command.
    EXPECT_EQ(run(c, "UPDATE vans\nSET VanNotes = \"checked\"\nWHERE VanId > 0"),
              "Exec query affected " + std::to_string(vans) + " record(s)");
    EXPECT_EQ(count("select count(*) from vans where VanNotes = 'checked'"), vans);
    // A leading line break makes a command, whose count is the database's.
    EXPECT_EQ(run(c, "\nselect count(*) from items").rfind("Exec query affected ", 0), 0u);
  });
  EXPECT_TRUE(boxes.empty());
}

TEST_F(SupportSQLConsole, EmptyAndShortTextsAreRefusedAndSixCharactersRun) {
  testsupport::TraceCounter trace;
  open([&](TForm_SupportSQLConsole& c) {
    EXPECT_EQ(run(c, "select count(*) from vans where VanId = 1"), "Select query returned 1 record(s)");
    trace.lines.clear();
    struct Case {
      const char* sql;
      const char* refusal;
    } refused[] = {{"", "No SQL entered, enter some SQL and try again"},
                   {"selec", "SQL string too short"},
                   {"\n\n\n\n\n", "SQL string too short"}};
    for (const Case& r : refused) {
      SCOPED_TRACE(r.sql);
      boxes.clear();
      EXPECT_EQ(run(c, r.sql), "Select query returned 1 record(s)") << "the output keeps its text";
      ASSERT_EQ(boxes.count(), 1u);
      EXPECT_EQ(boxes.last().caption, "No SQL Entered");
      EXPECT_EQ(boxes.last().text, r.refusal);
      EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
    }
    EXPECT_TRUE(trace.lines.empty()) << "nothing ran";

    // Six characters that are no query run as a command: the database sees them, and refuses.
    boxes.clear();
    run(c, "delete");
    EXPECT_EQ(trace.count("delete"), 1);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_NE(boxes.last().text.find(crashHandler::bugReportPath()), std::string::npos) << boxes.last().text;
  });
}

TEST_F(SupportSQLConsole, TheStatementIsTracedWithApostrophesForDoubleQuotes) {
  testsupport::TraceCounter trace;
  open([&](TForm_SupportSQLConsole& c) {
    trace.lines.clear();
    run(c, "select VanId from vans where VanName = \"Hire van\"");
    EXPECT_EQ(trace.count("select VanId from vans where VanName = 'Hire van'"), 1);
    EXPECT_EQ(trace.count("\""), 0) << "no double quote reaches the database";
  });
}

TEST_F(SupportSQLConsole, ARefusedStatementReachesTheApplicationsHandler) {
  open([&](TForm_SupportSQLConsole& c) {
    EXPECT_EQ(run(c, "update vans set VanNotes = 'kept' where VanId = 1"), "Exec query affected 1 record(s)");
    for (const char* sql : {"select * from no_such_table", "update no_such_table set a = 1"}) {
      SCOPED_TRACE(sql);
      boxes.clear();
      EXPECT_EQ(run(c, sql), "Exec query affected 1 record(s)") << "the output keeps its text";
      ASSERT_EQ(boxes.count(), 1u);
      EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
      EXPECT_NE(boxes.last().text.find(crashHandler::bugReportPath()), std::string::npos) << boxes.last().text;
      EXPECT_TRUE(c.isVisible());
    }
  });
}

}  // namespace
