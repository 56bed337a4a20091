// The log viewer against a real quenlow-server on loopback whose activity log holds dated entries:
// the day's rows in their colours and the status texts, the advanced filters and their range
// rules, the limit of 2500, a stopped server, follow tail, the auto refresh and its guard, the
// place kept, the key filter and the export; a small responder of our own for replies the real
// server never sends; then the real main window's Data section and View menu after a log-in.
#include <gtest/gtest.h>

#include <httplib.h>

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <string>
#include <thread>
#include <vector>

#include "core/datamodule_datasnap.h"
#include "core/localoptions.h"
#include "core/remoteoptions.h"
#include "operators/operator.h"
#include "platform/messagebox.h"
#include "platform/qtext.h"
#include "reports/logviewer.h"
#include "server/activitylog.h"
#include "server/qvxserver.h"
#include "shell/mainwindow.h"
#include "support/listlines.h"
#include "support/loggedinwindow.h"
#include "support/messageboxrecorder.h"
#include "support/modaldriver.h"
#include "support/programstate.h"
#include "support/testdatabase.h"
#include "support/testserver.h"
#include "support/waits.h"
#include "ui/colourcombo.h"
#include "ui/eposwidgets.h"
#include "values/operatorlogeventtypes.h"
#include "ui/recordlist.h"

namespace {

using testsupport::columnTexts;
using Texts = std::vector<std::string>;

// Each test gets its own demo database, server and client connection, and a viewer that has not
// yet been initialised. Tests write entries straight into the server's log, drive the viewer's
// widgets as a user would, then read back the list, the status text and the recorded message
// boxes.
class LogViewer : public ::testing::Test {
 protected:
  // The order matters: the options are reset and the global data module is pointed at the
  // fixture's own before the viewer is built, and the database is named before the server starts.
  void SetUp() override {
    // localOptions is global and the tests below change its follow tail, refresh time and window
    // place, so it starts from defaults here and nothing carries over from one test to the next.
    localOptions = localOptions_t{};
    previousSnap_ = DataModule_DataSnap;
    DataModule_DataSnap = &dataSnap;
    server.setMainDatabase(db.location().server, db.location().instance, db.location().database);
    server.start();
    ASSERT_TRUE(dataSnap.connectToServer(server.host(), server.port())) << dataSnap.getLastError();
    viewer = std::make_unique<TForm_LogViewer>();
  }
  // The viewer goes first, while the connection and the global pointer still stand. The pointer is
  // put back last, because dataSnap is a member and the global would otherwise dangle once the
  // fixture is destroyed.
  void TearDown() override {
    viewer.reset();
    dataSnap.disconnectFromServer();
    DataModule_DataSnap = previousSnap_;
  }
  // Adding here bypasses the client, so a test can choose the date, computer and operator of an
  // entry, which a log-in through the program would set itself.
  qvxserver::ActivityLog& activity() { return server.server().activityLog(); }
  // QCalendarWidget sends clicked only for a real mouse click, not for setSelectedDate, so the
  // signal is emitted by hand after the selection has moved.
  void showDay(QDate day) {
    viewer->JvMonthCalendar_Date->setSelectedDate(day);
    emit viewer->JvMonthCalendar_Date->clicked(day);
  }
  // The advanced page with a range of so many days ending today.
  void advanced(int days, int eventIndex = 0) {
    // The range counts the difference between the two dates: advanced(30) runs from today less 30
    // to today and is taken as 30 days. The event type is set on each call, but the name, item and
    // invoice boxes are left as they are, so a test must clear those itself.
    viewer->RzPageControl_Filters->setCurrentWidget(viewer->TabSheet_Advanced);
    viewer->DateTimePicker_Advanced_StartDate->setDate(today.addDays(-days));
    viewer->DateTimePicker_Advanced_EndDate->setDate(today);
    viewer->ComboBox_Advanced_EventType->setCurrentIndex(eventIndex);
    viewer->Button_Advanced_Search->click();
  }

  // Members are destroyed in reverse order, so the saved program state outlives the rest and the
  // database outlives the server using it.
  testsupport::ProgramState state;
  testsupport::TestDatabase db{testsupport::TestDatabase::WithDemo};
  testsupport::TestServer server;
  TDataModule_DataSnap dataSnap;
  testsupport::MessageBoxRecorder boxes;
  std::unique_ptr<TForm_LogViewer> viewer;
  // Read once per test, so that the dates of the entries and of the filters are worked out from
  // the same day.
  const QDate today = QDate::currentDate();

 private:
  TDataModule_DataSnap* previousSnap_ = nullptr;
};

// Three days hold different numbers of entries (two today, three yesterday, one the day before),
// so a count alone tells which day was fetched and that its neighbours stayed out.
TEST_F(LogViewer, TheDaysEntriesInTheirColours) {
  const QDate yesterday = today.addDays(-1);
  activity().add(QDateTime(yesterday, QTime(9, 0, 5)), "TILL1", "Ann Smith", 1, "Operator logged in");
  activity().add(QDateTime(yesterday, QTime(9, 30)), "PC2", "Bob Jones", 2, "Edited item 1234 \"Sofa\" at \u00a312.50");
  activity().add(QDateTime(yesterday, QTime(10, 0)), "PC2", "Bob Jones", 2, "Something of no kind");
  activity().add(QDateTime(today.addDays(-2), QTime(16, 0)), "PC2", "Bob Jones", 2, "Deleted day note 4");
  // Today: the fixture's operator logs in and prints, through the program's own log.
  remoteOptions.LogActivity = true;
  // Logging must be switched on before the log-in, since the log-in itself is expected as row 0
  // and the printed labels as row 1.
  ASSERT_TRUE(currentOperator.login("1234"));
  currentOperator.logActivity("Printed 3 labels");

  // Opening fetches at once, so today's entries have to be in the log by now. It starts on the day
  // page with today selected.
  viewer->initialise();
  EXPECT_EQ(viewer->RzPageControl_Filters->currentWidget(), viewer->TabSheet_LogsByDay);
  EXPECT_EQ(viewer->JvMonthCalendar_Date->selectedDate(), today);
  RecordListView* list = viewer->ListView_Entries;
  ASSERT_EQ(list->rowCount(), 2) << viewer->statusText();
  EXPECT_EQ(viewer->statusText(), "2 entries");
  EXPECT_EQ(fromQ(list->text(0, 2)), currentOperator.getOperatorName());
  // Only the first 18 characters, the length of "Operator logged in", are compared, so the logged
  // text may carry more after them.
  EXPECT_EQ(list->text(0, 4).left(18), "Operator logged in");
  EXPECT_EQ(list->text(1, 4), "Printed 3 labels");
  EXPECT_EQ(list->text(1, 3), toQ(Operator::getComputerName()));
  EXPECT_EQ(list->selectedRows(), std::vector<int>{1}) << "follow tail selects the last";

  showDay(yesterday);
  ASSERT_EQ(list->rowCount(), 3);
  EXPECT_EQ(viewer->statusText(), "3 entries");
  EXPECT_EQ(list->text(0, 0), yesterday.toString("dd/MM/yyyy"));
  EXPECT_EQ(list->text(0, 1), "09:00:05");
  EXPECT_EQ(list->text(0, 2), "Ann Smith");
  EXPECT_EQ(list->text(0, 3), "TILL1");
  // The text decoded: the pound sign and the escaped quotes as typed.
  EXPECT_EQ(fromQ(list->text(1, 4)), "Edited item 1234 \"Sofa\" at \u00a312.50");
  using operatorlogeventtypes::kRows;
  // The payload is the row's colour as one number with red in the low byte. Row 0 is a log-in,
  // kind 10 of the table; its background of red 197, green 198, blue 255 is therefore 0xFFC6C5.
  EXPECT_EQ(list->payload(0), kRows[10].colour) << "Login";
  EXPECT_EQ(list->payload(1), kRows[5].colour) << "Edit item";
  EXPECT_EQ(list->payload(2), 0xFFFFFF) << "no kind: white";
  // The view's own background role is read as well, to prove that the number in the payload
  // becomes the right colour on screen and that red and blue are not swapped.
  EXPECT_EQ(list->model()->index(0, 2).data(Qt::BackgroundRole).value<QColor>(), QColor(197, 198, 255));
  showDay(today.addDays(-2));
  EXPECT_EQ(viewer->statusText(), "1 entry");
  EXPECT_EQ(columnTexts(list, 4), Texts{"Deleted day note 4"});
  showDay(today.addDays(-5));
  EXPECT_EQ(viewer->statusText(), "0 entries");
  EXPECT_EQ(list->rowCount(), 0);

  // Follow tail off: no row chosen after the fetch, and the choice is kept.
  viewer->CheckBox_FollowTail->click();
  // The click alone changes the option; no close of the window is needed for it to be kept.
  EXPECT_FALSE(localOptions.logViewerForm.followTail);
  showDay(yesterday);
  EXPECT_TRUE(list->selectedRows().empty());

  // A double click opens nothing and says so.
  emit list->doubleClicked(list->model()->index(0, 0));
  // A count of one also shows that none of the fetches above, the empty day included, raised a
  // box.
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Cannot View Data Here");
  EXPECT_EQ(boxes.last().icon, MsgIcon::Information);
  // rfind with position 0 can match only at the start, so this is a test of the prefix; the
  // wording after the blank line is left unchecked.
  EXPECT_EQ(boxes.last().text.rfind("You cannot double-click items in this list.\n\n", 0), 0u);
}

// The entry 40 days old is the marker: ranges of 30 and 31 days miss it and 730 days includes it,
// so three rows against four tell which range was really fetched.
TEST_F(LogViewer, TheAdvancedRangeRulesAndFilters) {
  activity().add(QDateTime(today.addDays(-40), QTime(9, 0)), "PC2", "Bob Jones", 2, "Operator logged in");
  activity().add(QDateTime(today, QTime(9, 0)), "PC2", "Bob Jones", 2, "Operator logged in");
  activity().add(QDateTime(today, QTime(9, 5)), "PC2", "Bob Jones", 2, "Edited item 1234");
  activity().add(QDateTime(today, QTime(9, 6)), "TILL1", "Ann Smith", 1, "Created invoice 5678 for item 99");
  viewer->initialise();
  EXPECT_EQ(viewer->ComboBox_Advanced_EventType->count(), 18);
  EXPECT_EQ(viewer->ComboBox_Advanced_EventType->itemText(0), "(all)");
  EXPECT_EQ(viewer->ComboBox_Advanced_EventType->itemText(11), "Login");
  // The default start gives the longest range that is searched without a question.
  EXPECT_EQ(viewer->DateTimePicker_Advanced_StartDate->date(), today.addDays(-30));
  // isVisibleTo is used because the window has not been shown yet; isVisible would be false for
  // all of its children whatever the page.
  EXPECT_TRUE(viewer->GroupBox_AutoRefresh->isVisibleTo(viewer.get()));

  advanced(30);
  EXPECT_TRUE(boxes.empty()) << "thirty days need no question";
  EXPECT_FALSE(viewer->GroupBox_AutoRefresh->isVisibleTo(viewer.get()));
  EXPECT_EQ(viewer->statusText(), "3 entries");
  // The event type sent is the line's index less one: "Login" is kind 10.
  advanced(30, 11);
  // Two log-ins are in the log, but the older one is 40 days back and out of range, which leaves
  // one row.
  EXPECT_EQ(columnTexts(viewer->ListView_Entries, 4), Texts{"Operator logged in"});
  // Puts the event type back to "(all)", so that the name filter that follows is tested by itself.
  advanced(30, 0);
  viewer->Edit_Advanced_OperatorName->setText("Ann");
  viewer->Button_Advanced_Search->click();
  // Part of a name is enough: "Ann" finds "Ann Smith".
  EXPECT_EQ(columnTexts(viewer->ListView_Entries, 2), Texts{"Ann Smith"});
  viewer->Edit_Advanced_OperatorName->clear();
  viewer->Edit_Advanced_ItemNumber->setText("1234");
  viewer->Button_Advanced_Search->click();
  EXPECT_EQ(columnTexts(viewer->ListView_Entries, 4), Texts{"Edited item 1234"});
  viewer->Edit_Advanced_ItemNumber->clear();

  // 31 days ask; No fetches nothing and keeps the rows; Yes fetches.
  boxes.answerNext(MsgNo);
  advanced(31);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Large Date Range");
  EXPECT_EQ(boxes.last().text,
            "Using a large date range (31 days) can take a long time and affect server performance for all "
            "users.\n\nDo you want to continue?");
  EXPECT_EQ(boxes.last().icon, MsgIcon::None);
  EXPECT_EQ(boxes.last().buttons, static_cast<unsigned>(MsgYes | MsgNo));
  // The item box was cleared above, so a fetch would have brought three rows. The single row of
  // the previous search shows that No stopped before the server was asked.
  EXPECT_EQ(columnTexts(viewer->ListView_Entries, 4), Texts{"Edited item 1234"}) << "the rows stay";
  boxes.answerNext(MsgYes);
  // 730 is the last length allowed. It still asks first, and after Yes the 40-day-old entry joins
  // today's three.
  advanced(730);
  EXPECT_EQ(boxes.count(), 2u);
  EXPECT_EQ(viewer->statusText(), "4 entries");
  // One day more is refused outright: an error box instead of a question, no fetch, and the four
  // rows stay.
  advanced(731);
  ASSERT_EQ(boxes.count(), 3u);
  EXPECT_EQ(boxes.last().caption, "Huge Date Range");
  EXPECT_EQ(boxes.last().text, "Date range is too large (731).\n\nThe maximum range allowed is 730 days.");
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  EXPECT_EQ(viewer->ListView_Entries->rowCount(), 4);
  // The refusal leaves the refresh early, and the flag must be down again on that path too, or
  // later refreshes would be held off.
  EXPECT_FALSE(viewer->isRefreshing());
  // An end before the start is the start: one day.
  viewer->DateTimePicker_Advanced_StartDate->setDate(today);
  // The end lies 400 days before the start, yet the box count stays at three: the range is brought
  // to one day before its length is judged, and today's three entries come back.
  viewer->DateTimePicker_Advanced_EndDate->setDate(today.addDays(-400));
  viewer->Button_Advanced_Search->click();
  EXPECT_EQ(boxes.count(), 3u);
  EXPECT_EQ(viewer->statusText(), "3 entries");

  // The number boxes take digits and the editing keys only; a paste goes through.
  viewer->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer.get()));
  viewer->Edit_Advanced_ItemNumber->setFocus();
  // Of the seven keys the letters a and b are dropped, while the point and the minus pass along
  // with the digits, leaving five characters.
  QTest::keyClicks(viewer->Edit_Advanced_ItemNumber, "12ab.-3");
  EXPECT_EQ(viewer->Edit_Advanced_ItemNumber->text(), "12.-3");
  QTest::keyClicks(viewer->Edit_Advanced_InvoiceNumber, "x9");
  EXPECT_EQ(viewer->Edit_Advanced_InvoiceNumber->text(), "9");
  // insert puts text in without key events, as a paste does, so the key filter never sees it and
  // the letters stay.
  viewer->Edit_Advanced_InvoiceNumber->insert("IN-5");
  EXPECT_EQ(viewer->Edit_Advanced_InvoiceNumber->text(), "9IN-5");
}

// One day holds one entry fewer than the limit and the other exactly the limit, so both sides of
// the boundary are tried.
TEST_F(LogViewer, TheLimitOfTwoThousandFiveHundred) {
  for (int count : {2499, 2500}) {
    const QDate day = today.addDays(count == 2499 ? -2 : -3);
    // Entries are one second apart from 08:00, so the last of 2500 falls at 08:41:39 and the whole
    // set stays within its day.
    for (int i = 0; i < count; ++i)
      activity().add(QDateTime(day, QTime(8, 0).addSecs(i)), "PC2", "Bob Jones", 2, "Edited item " + std::to_string(i));
  }
  viewer->initialise();
  // Opening has already fetched today, so the recorder is emptied to count only the boxes of the
  // two days shown next.
  boxes.clear();
  showDay(today.addDays(-2));
  EXPECT_EQ(viewer->statusText(), "2499 entries");
  EXPECT_TRUE(boxes.empty());
  showDay(today.addDays(-3));
  // Exactly 2500 entries exist and none is cut off, yet the notice appears: reaching the limit is
  // what triggers it, not passing it.
  EXPECT_EQ(viewer->statusText(), "2500 entries");
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Entries Limit Reached");
  EXPECT_EQ(boxes.last().text,
            "Results have been limited to the first 2500 entries in chronological order.  Please refine your criteria.");
  EXPECT_EQ(boxes.last().icon, MsgIcon::Information);
}

// Two failures end in the same status text: a server that stops behind an open connection, then a
// client that has been disconnected. The box text is compared only for the second.
TEST_F(LogViewer, AStoppedServerIsAConnectionError) {
  viewer->initialise();
  // Stopped after the opening fetch, so that the box counted below can come only from the refresh.
  server.stop();
  viewer->ToolButton_RefreshList->click();
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Connection Error");
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  EXPECT_EQ(viewer->statusText(), "Not connected to server");
  EXPECT_EQ(viewer->ListView_Entries->rowCount(), 0);
  // Not connected at all: the box and the status say so.
  dataSnap.disconnectFromServer();
  viewer->ToolButton_RefreshList->click();
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.last().caption, "Connection Error");
  EXPECT_EQ(boxes.last().text, "Not connected to server");
  EXPECT_EQ(viewer->statusText(), "Not connected to server");
  // A failed fetch must lower the flag as well, otherwise the viewer would count as refreshing for
  // good.
  EXPECT_FALSE(viewer->isRefreshing());
}

TEST_F(LogViewer, TheAutoRefreshLabelTimerAndGuard) {
  viewer->initialise();
  // The cases sit on the edges of the wording: 29 is just under the minimum, 60 drops the seconds,
  // 61 needs both singulars, and 3600 stays in minutes instead of turning into an hour.
  const struct {
    int seconds;
    const char* label;
    bool on;
  } cases[] = {{29, "Auto refresh disabled (min value 30 secs)", false},
               {30, "Auto refresh every 30 seconds", true},
               {60, "Auto refresh every 1 minute", true},
               {61, "Auto refresh every 1 minute 1 second", true},
               {90, "Auto refresh every 1 minute 30 seconds", true},
               {3600, "Auto refresh every 60 minutes", true}};
  for (const auto& c : cases) {
    // Setting the value is enough to update the option, the label and the timer. The 29 is stored
    // as typed even though it leaves the timer off.
    viewer->SpinEdit_AutoRefreshTime->setValue(c.seconds);
    EXPECT_EQ(localOptions.logViewerForm.autoRefreshTime, c.seconds);
    EXPECT_EQ(fromQ(viewer->Label_AutoRefreshInfo->text()), c.label) << c.seconds;
    EXPECT_EQ(viewer->Timer_AutoRefresh->isActive(), c.on) << c.seconds;
    if (c.on) {
      // The timer counts in milliseconds, so 90 seconds must give 90000.
      EXPECT_EQ(viewer->Timer_AutoRefresh->interval(), c.seconds * 1000);
    }
  }
  // No preset repeats the value before it (the loop above ended on 3600), so each click has to
  // change the box. Off comes last, which leaves the timer stopped while the ticks below are
  // called by hand.
  const std::pair<QPushButton*, int> presets[] = {
      {viewer->Button_AutoRefresh2Min, 120}, {viewer->Button_AutoRefresh5Min, 300},
      {viewer->Button_AutoRefresh15Min, 900}, {viewer->Button_AutoRefresh1Min, 60},
      {viewer->Button_AutoRefresh30Sec, 30},  {viewer->Button_AutoRefreshOff, 0}};
  for (const auto& [button, seconds] : presets) {
    button->click();
    EXPECT_EQ(viewer->SpinEdit_AutoRefreshTime->value(), seconds);
    EXPECT_EQ(localOptions.logViewerForm.autoRefreshTime, seconds);
  }
  EXPECT_FALSE(viewer->Timer_AutoRefresh->isActive());

  // A tick refreshes only while the window shows "Logs by Day" and no refresh is under way.
  activity().add(QDateTime(today, QTime(9, 0)), "PC2", "Bob Jones", 2, "Operator logged in");
  // The entry is already on the server and the list is emptied, so a row count of 0 after a tick
  // means no fetch and 1 means a fetch.
  viewer->ListView_Entries->clear();
  // The timer's handler is called directly, which avoids waiting at least 30 seconds for a real
  // tick.
  viewer->Timer_AutoRefreshTimer();
  EXPECT_EQ(viewer->ListView_Entries->rowCount(), 0) << "hidden";
  viewer->show();
  viewer->RzPageControl_Filters->setCurrentWidget(viewer->TabSheet_Advanced);
  viewer->Timer_AutoRefreshTimer();
  EXPECT_EQ(viewer->ListView_Entries->rowCount(), 0) << "on Advanced";
  viewer->RzPageControl_Filters->setCurrentWidget(viewer->TabSheet_LogsByDay);
  viewer->Timer_AutoRefreshTimer();
  EXPECT_EQ(viewer->ListView_Entries->rowCount(), 1);

  // A tick inside the question of a refresh starts no second one.
  int ticksInside = 0;
  bool refreshingInside = false;
  // This presenter stands in for the message box and runs while the search waits for its answer,
  // which is the moment a tick could cut in. It empties the list, ticks, and counts one if the
  // list is still empty; answering No then ends the search without a fetch.
  const MessageBoxPresenter previous = setMessageBoxPresenter([&](const MessageBoxRequest&) {
    refreshingInside = viewer->isRefreshing();
    viewer->ListView_Entries->clear();
    viewer->Timer_AutoRefreshTimer();
    ticksInside += viewer->ListView_Entries->rowCount() == 0 ? 1 : 0;
    return MsgNo;
  });
  viewer->RzPageControl_Filters->setCurrentWidget(viewer->TabSheet_Advanced);
  viewer->DateTimePicker_Advanced_StartDate->setDate(today.addDays(-40));
  // The 40-day range raises the question, and the click returns only after the presenter has
  // answered, so the results can be read straight away.
  viewer->Button_Advanced_Search->click();
  // The presenter refers to local variables of this test, so the former one must be back before
  // they go out of scope.
  setMessageBoxPresenter(previous);
  EXPECT_TRUE(refreshingInside);
  EXPECT_EQ(ticksInside, 1) << "the tick fetched nothing";
  EXPECT_FALSE(viewer->isRefreshing());
  viewer->hide();
}

TEST_F(LogViewer, ThePlaceIsStoredOnCloseAndAppliedAtEachOpening) {
  // Set before initialise, which reads the options into the check box, the spin box and the timer.
  localOptions.logViewerForm.followTail = false;
  localOptions.logViewerForm.autoRefreshTime = 60;
  viewer->initialise();
  EXPECT_FALSE(viewer->CheckBox_FollowTail->isChecked());
  EXPECT_EQ(viewer->SpinEdit_AutoRefreshTime->value(), 60);
  EXPECT_TRUE(viewer->Timer_AutoRefresh->isActive());
  viewer->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer.get()));
  viewer->setGeometry(40, 50, 640, 420);
  viewer->ToolButton_Exit->click();
  EXPECT_FALSE(viewer->isVisible());
  // Compared with the window's actual size and not with 640 by 420, since the window system may
  // not grant the size asked for.
  EXPECT_EQ(localOptions.logViewerForm.width, viewer->width());
  EXPECT_EQ(localOptions.logViewerForm.height, viewer->height());
  EXPECT_TRUE(localOptions.logViewerForm.isStored());
  // A different size is forced on the closed window, so the match below can come only from
  // initialise applying the stored place.
  viewer->resize(300, 200);
  viewer->initialise();
  EXPECT_EQ(viewer->width(), localOptions.logViewerForm.width);
  EXPECT_EQ(viewer->height(), localOptions.logViewerForm.height);
}

TEST_F(LogViewer, TheExportAsksTheRightAndWritesTheRowsAsShown) {
  activity().add(QDateTime(today, QTime(9, 0, 5)), "TILL1", "Ann Smith", 1, "Operator logged in");
  // The right is held while the viewer opens and taken away afterwards, so the refusal below
  // proves that it is checked at the click and not at opening.
  currentOperator.setRight(OperatorRight::AllowExportData, true);
  testsupport::ModalDriver driver;
  QTemporaryDir dir;
  viewer->initialise();
  currentOperator.setRight(OperatorRight::AllowExportData, false);
  // Both dialogs are expected in advance because they come up while the click is still running:
  // first the override is cancelled, then the message that follows is closed. None pending
  // afterwards means both really appeared.
  driver.expect("TForm_OperatorDenied", [](QDialog& d) { testsupport::click(d, "SpeedButton_Cancel"); });
  driver.expect("TEPOS_Form_Message", [](QDialog& d) { testsupport::click(d, "SpeedButton_OK"); });
  viewer->ToolButton_ExportCSV->click();
  EXPECT_EQ(driver.pending(), 0u);
  currentOperator.setRight(OperatorRight::AllowExportData, true);
  const QString path = dir.filePath("log.csv");
  // "fileNameEdit" is the object name of the line edit inside Qt's own file dialog, so this step
  // depends on the dialog not being the platform's native one.
  driver.expect("SaveDialog_ExportCSV", [&path](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Export List to CSV");
    d.findChild<QLineEdit*>("fileNameEdit")->setText(path);
    d.accept();
  });
  viewer->ToolButton_ExportCSV->click();
  EXPECT_EQ(driver.pending(), 0u);
  QFile written(path);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  // The whole file is compared: a heading line, quotes round each field, CRLF after each line the
  // last included, and the date and time in the form the list shows.
  EXPECT_EQ(QString::fromUtf8(written.readAll()),
            "\"Date\",\"Time\",\"Operator\",\"Computer\",\"Action\"\r\n\"" + today.toString("dd/MM/yyyy") +
                "\",\"09:00:05\",\"Ann Smith\",\"TILL1\",\"Operator logged in\"\r\n");
  EXPECT_TRUE(boxes.empty());
  // A day without entries gives an empty list. No save dialog is expected here, as the click must
  // end at the notice.
  showDay(today.addDays(-9));
  viewer->ToolButton_ExportCSV->click();
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "No Data to Export");
  EXPECT_EQ(boxes.last().text, "There is no data to export");
}

// ---- replies the real server never sends ----

class LogViewerResponder : public LogViewer {
 protected:
  void SetUp() override {
    // The base connects to the real server and builds the viewer; the same client is connected to
    // the responder at the end of this method, so the viewer's fetches go there.
    LogViewer::SetUp();
    peer.Get("/datasnap/rest/", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"result":["x"]})", "application/json");
    });
    // The pattern accepts any method name of that class, so whichever one the viewer calls gets
    // the same answer.
    peer.Post(R"(/datasnap/rest/TServerModule_QVX/(\w+))", [this](const httplib::Request&, httplib::Response& res) {
      // The log text travels as the fourth element of the result. It is read from the member at
      // each request, on the responder's thread, so a test may change it between two fetches but
      // not during one.
      const QJsonArray result{"", "", "", QString::fromStdString(reply)};
      QJsonObject body;
      body.insert("result", result);
      res.set_content(QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString(), "application/json");
    });
    // Binding before the thread starts makes the port known here, and letting the system choose it
    // avoids a clash with one in use.
    const int port = peer.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { peer.listen_after_bind(); });
    // The listening starts on another thread, so the connect must wait until the responder reports
    // that it is running.
    ASSERT_TRUE(testsupport::waitUntil([this] { return peer.is_running(); }))
        << "the responder did not start listening within " << testsupport::kOutsideWaitText;
    ASSERT_TRUE(dataSnap.connectToServer("127.0.0.1", port));
  }
  // stop makes the listening call return, and only then can the join finish. A std::thread
  // destroyed while joinable ends the whole program, and the check covers a set-up that failed
  // before the thread began.
  void TearDown() override {
    dataSnap.disconnectFromServer();
    peer.stop();
    if (thread.joinable()) thread.join();
    LogViewer::TearDown();
  }
  httplib::Server peer;
  std::thread thread;
  std::string reply;
};

TEST_F(LogViewerResponder, RepliesNotUnderstoodLeaveTheListEmpty) {
  // An empty reply has a status of its own. The last two cases are valid JSON but not an object
  // with "records", and they count as invalid just like plain text.
  const struct {
    const char* reply;
    const char* status;
  } cases[] = {{"", "No entries matching specified criteria"},
               {"not json at all", "Invalid reply from server"},
               {R"({"entries":[]})", "Invalid reply from server"},
               {R"([1,2,3])", "Invalid reply from server"}};
  for (const auto& c : cases) {
    // A good reply first puts one row in the list, so the empty list afterwards shows that the bad
    // reply cleared it.
    reply = R"({"records":[{"entryDateTime":"2026-03-01T10:00:00","colour":"#00FF00"}]})";
    viewer->initialise();
    ASSERT_EQ(viewer->ListView_Entries->rowCount(), 1);
    reply = c.reply;
    viewer->ToolButton_RefreshList->click();
    EXPECT_EQ(viewer->statusText(), c.status) << c.reply;
    EXPECT_EQ(viewer->ListView_Entries->rowCount(), 0) << c.reply;
  }
  // Unlike a lost connection, a reply that cannot be understood is reported in the status text
  // alone.
  EXPECT_TRUE(boxes.empty());
}

// A missing colour is not the white of an entry of no kind: it becomes 0, which paints the row
// black.
TEST_F(LogViewerResponder, AnEntryWithoutAColourIsColourZeroAndRedIsRed) {
  // The second record spells its keys in another letter case, and its colour must still be found.
  reply = R"({"records":[{"entryDateTime":"2026-03-01T10:00:00","operatorName":"Ann","eventDescription":"x"},)"
          R"({"ENTRYDATETIME":"2026-03-01T10:00:01","Colour":"#FF0000","eventDescription":"y"}]})";
  viewer->initialise();
  RecordListView* list = viewer->ListView_Entries;
  ASSERT_EQ(list->rowCount(), 2);
  EXPECT_EQ(list->payload(0), 0);
  EXPECT_EQ(list->model()->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(0, 0, 0));
  // The text "#FF0000" has red in its first pair, while the stored number has red in its last,
  // giving 0x0000FF. Read back for the background, it must be pure red again and not blue.
  EXPECT_EQ(list->payload(1), 0x0000FF) << "red in the low byte";
  EXPECT_EQ(list->model()->index(1, 4).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 0, 0));
  EXPECT_EQ(list->text(1, 4), "y");
}

// ---- through the real main window ----

class LogViewerWindow : public testsupport::LoggedInMainWindow {
 protected:
  testsupport::MessageBoxRecorder boxes;
  testsupport::ModalDriver modals;
  // Nothing in this fixture hands the viewer to the main window; the window reaches it through the
  // global Form_LogViewer, which the test checks before anything else.
  TForm_LogViewer viewer;
};

TEST_F(LogViewerWindow, TheButtonShowsTheMenuTogglesAndLogOutAndLockHideIt) {
  ASSERT_EQ(Form_LogViewer, &viewer);
  ASSERT_TRUE(form->BitBtn_LogViewer->isEnabled());
  ASSERT_TRUE(form->MenuItem_LogViewer->isEnabled());
  form->BitBtn_LogViewer->click();
  ASSERT_TRUE(viewer.isVisible());
  // The text after << is evaluated only if the check fails, so last() is not called on an empty
  // recorder.
  EXPECT_TRUE(boxes.empty()) << boxes.last().text;
  // Today's log-in of the demo operator is among the rows.
  const Texts actions = columnTexts(viewer.ListView_Entries, 4);
  const Texts operators = columnTexts(viewer.ListView_Entries, 2);
  // The row is searched for and not expected at a fixed place, as other entries may stand around
  // it. Name and action must match in the same row.
  bool loggedIn = false;
  for (size_t i = 0; i < actions.size(); ++i)
    loggedIn |= operators[i] == currentOperator.getOperatorName() && actions[i].find("logged in") != std::string::npos;
  EXPECT_TRUE(loggedIn) << viewer.statusText();
  // The button only shows; the menu item hides it again and shows it.
  form->BitBtn_LogViewer->click();
  // A second press of the button leaves the window open, whereas the menu item below switches
  // between hidden and shown.
  EXPECT_TRUE(viewer.isVisible());
  form->MenuItem_LogViewer->trigger();
  EXPECT_FALSE(viewer.isVisible());
  form->MenuItem_LogViewer->trigger();
  EXPECT_TRUE(viewer.isVisible());

  // The lock hides it, and the Locked page keeps the menu item off.
  form->JvPageControl_Main->setCurrentWidget(form->TabSheet_Lock);
  ASSERT_EQ(form->JvPageControl_Login->currentWidget(), form->TabSheet_Locked);
  EXPECT_FALSE(viewer.isVisible());
  EXPECT_FALSE(form->MenuItem_LogViewer->isEnabled());
  // The operator's code resumes the session; the page is checked before the button is pressed,
  // since the viewer can be opened again only from there.
  QTest::keyClicks(form->EPOS_Frame_NumberEdit_LockedLogin->Edit_Value, "1234");
  form->SpeedButton_Locked_Resume->click();
  ASSERT_EQ(form->JvPageControl_Login->currentWidget(), form->TabSheet_QVX);
  form->BitBtn_LogViewer->click();
  EXPECT_TRUE(viewer.isVisible());

  // The right refused, the override declined: nothing opens.
  viewer.hide();
  currentOperator.setRight(OperatorRight::AllowViewOperatorLogs, false);
  // Cancelling the override is followed by a message to close, the same pair of dialogs as for a
  // refused export.
  modals.expect("TForm_OperatorDenied", [](QDialog& d) { testsupport::click(d, "SpeedButton_Cancel"); });
  modals.expect("TEPOS_Form_Message", [](QDialog& d) { testsupport::click(d, "SpeedButton_OK"); });
  form->BitBtn_LogViewer->click();
  EXPECT_EQ(modals.pending(), 0u);
  EXPECT_FALSE(viewer.isVisible());
  currentOperator.setRight(OperatorRight::AllowViewOperatorLogs, true);
  form->MenuItem_LogViewer->trigger();
  EXPECT_TRUE(viewer.isVisible());

  // Log-out hides it, keeping its place; nobody logged in is told so.
  localOptions.logViewerForm = logViewerFormPosition_t{};
  // The stored place was wiped just before, because the earlier hides may already have saved one.
  // What is found stored below must come from the log-out.
  form->logout();
  EXPECT_FALSE(viewer.isVisible());
  EXPECT_TRUE(localOptions.logViewerForm.isStored());
  form->BitBtn_LogViewer->click();
  // Asserted, not merely expected, because last() is read next and needs a recorded box. With
  // nobody logged in the button gives this error and no override dialog, for which no answer is
  // queued.
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.last().caption, "Not Logged In");
  EXPECT_EQ(boxes.last().text, "You must be logged in to open the Log Viewer.");
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  EXPECT_FALSE(viewer.isVisible());
}

}  // namespace
