/*
 * Builds a window whose filter pages feed one fetch, refreshEntries, which the buttons, the
 * calendar, Return in the text boxes, the timer and initialise all go through. A fetch reads the
 * current page's filters, asks the server proxy for the entries as text, parses the reply and
 * replaces the list's rows. The refresh interval and the follow-tail choice live in
 * localOptions.logViewerForm: the controls write them there and initialise reads them back. The
 * constructor only lays out and connects; initialise must run to fill the event types, set the
 * dates and fetch for the first time.
 */
#include "reports/logviewer.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>
#include <vector>

#include "core/datamodule_datasnap.h"
#include "core/jsonhelpers.h"
#include "core/localoptions.h"
#include "core/serverdatatypes.h"
#include "platform/messagebox.h"
#include "platform/qtext.h"
#include "ui/colourcombo.h"
#include "ui/controls.h"
#include "ui/listexport.h"
#include "ui/listviewutils.h"
#include "ui/progress.h"
#include "ui/recordlist.h"
#include "ui/validate.h"
#include "ui/windowplace.h"
#include "values/operatorlogeventtypes.h"

TForm_LogViewer* Form_LogViewer = nullptr;

namespace {

// "1 minute", "2 minutes"; empty for none.
std::string countText(int count, const char* one, const char* many) {
  // A part that is zero gives an empty text, which lets updateAutoRefresh leave it out together
  // with its blank.
  if (count <= 0) return {};
  return count == 1 ? std::string("1 ") + one : std::to_string(count) + " " + many;
}

// Dark backgrounds get light text, so that every entry stays readable.
QColor textColourOn(const QColor& background) {
  // Lightness runs from 0 to 255, so the halfway mark decides: a dark blue of (0, 0, 128) has
  // about 64 and gets white, a grey of 200 gets black.
  return background.lightness() < 128 ? QColor(Qt::white) : QColor(Qt::black);
}

}  // namespace

// The controls get Qt parents inside this window and go with it, so the destructor deletes none of
// them. No fetch happens here, and the dates and event types stay unset until initialise.
TForm_LogViewer::TForm_LogViewer(QWidget* owner) : QMainWindow(owner, Qt::Window) {
  setObjectName("Form_LogViewer");
  setWindowTitle("Operator Log Viewer");
  resize(900, 600);
  auto* bar = makeControl<QToolBar>(this, "ToolBar1");
  bar->setMovable(false);
  ToolButton_RefreshList = makeToolButton(bar, this, "ToolButton_RefreshList", "Refresh List", {}, QStyle::SP_BrowserReload);
  ToolButton_ResetSearch =
      makeToolButton(bar, this, "ToolButton_ResetSearch", "Reset Search", {}, QStyle::SP_DialogResetButton);
  bar->addSeparator();
  ToolButton_ExportCSV = makeToolButton(bar, this, "ToolButton_ExportCSV", "Export CSV", {}, QStyle::SP_DialogSaveButton);
  bar->addSeparator();
  ToolButton_Exit = makeToolButton(bar, this, "ToolButton_Exit", "Exit", {}, QStyle::SP_DialogCloseButton);
  addToolBar(bar);

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  auto* top = new QHBoxLayout;
  RzPageControl_Filters = makeControl<QTabWidget>(central, "RzPageControl_Filters");
  TabSheet_LogsByDay = makeControl<QWidget>(RzPageControl_Filters, "TabSheet_LogsByDay");
  TabSheet_Advanced = makeControl<QWidget>(RzPageControl_Filters, "TabSheet_Advanced");
  RzPageControl_Filters->addTab(TabSheet_LogsByDay, "Logs by Day");
  RzPageControl_Filters->addTab(TabSheet_Advanced, "Advanced");
  {
    auto* column = new QVBoxLayout(TabSheet_LogsByDay);
    JvMonthCalendar_Date = makeControl<QCalendarWidget>(TabSheet_LogsByDay, "JvMonthCalendar_Date");
    column->addWidget(JvMonthCalendar_Date);
  }
  {
    auto* grid = new QGridLayout(TabSheet_Advanced);
    DateTimePicker_Advanced_StartDate = makeControl<QDateEdit>(TabSheet_Advanced, "DateTimePicker_Advanced_StartDate");
    DateTimePicker_Advanced_EndDate = makeControl<QDateEdit>(TabSheet_Advanced, "DateTimePicker_Advanced_EndDate");
    for (QDateEdit* d : {DateTimePicker_Advanced_StartDate, DateTimePicker_Advanced_EndDate}) {
      d->setCalendarPopup(true);
      d->setDisplayFormat("dd/MM/yyyy");
    }
    ComboBox_Advanced_EventType = makeControl<QComboBox>(TabSheet_Advanced, "ComboBox_Advanced_EventType");
    Edit_Advanced_OperatorName = makeControl<QLineEdit>(TabSheet_Advanced, "Edit_Advanced_OperatorName");
    Edit_Advanced_ItemNumber = makeControl<QLineEdit>(TabSheet_Advanced, "Edit_Advanced_ItemNumber");
    Edit_Advanced_InvoiceNumber = makeControl<QLineEdit>(TabSheet_Advanced, "Edit_Advanced_InvoiceNumber");
    Button_Advanced_Search = makeControl<QPushButton>(TabSheet_Advanced, "Button_Advanced_Search", "Search");
    // The order here is the order on the page. The label and its control share row r, which moves
    // on only after the control is placed, so the Search button lands in row 6 below the six
    // pairs.
    const std::pair<const char*, QWidget*> rows[] = {{"Start Date", DateTimePicker_Advanced_StartDate},
                                                     {"End Date", DateTimePicker_Advanced_EndDate},
                                                     {"Event Type", ComboBox_Advanced_EventType},
                                                     {"Operator Name", Edit_Advanced_OperatorName},
                                                     {"Item Number", Edit_Advanced_ItemNumber},
                                                     {"Invoice Number", Edit_Advanced_InvoiceNumber}};
    int r = 0;
    for (const auto& [caption, control] : rows) {
      grid->addWidget(new QLabel(caption, TabSheet_Advanced), r, 0);
      grid->addWidget(control, r++, 1);
    }
    grid->addWidget(Button_Advanced_Search, r, 1);
    // Return in one of the text boxes searches just as the Search button does.
    for (QLineEdit* edit : {Edit_Advanced_OperatorName, Edit_Advanced_ItemNumber, Edit_Advanced_InvoiceNumber})
      connect(edit, &QLineEdit::returnPressed, this, [this] { refreshEntries(); });
    // Only the two number boxes go through eventFilter; the operator name takes any text.
    Edit_Advanced_ItemNumber->installEventFilter(this);
    Edit_Advanced_InvoiceNumber->installEventFilter(this);
  }
  top->addWidget(RzPageControl_Filters);

  auto* settings = new QVBoxLayout;
  GroupBox_AutoRefresh = makeControl<QGroupBox>(central, "GroupBox_AutoRefresh", "Auto Refresh Settings");
  {
    auto* grid = new QGridLayout(GroupBox_AutoRefresh);
    Label_AutoRefreshInfo = makeControl<QLabel>(GroupBox_AutoRefresh, "Label_AutoRefreshInfo");
    SpinEdit_AutoRefreshTime = makeControl<QSpinBox>(GroupBox_AutoRefresh, "SpinEdit_AutoRefreshTime");
    // Values from 1 to 29 can be entered too, but updateAutoRefresh treats them as off, like 0.
    SpinEdit_AutoRefreshTime->setRange(0, 3600);
    grid->addWidget(Label_AutoRefreshInfo, 0, 0, 1, 3);
    grid->addWidget(new QLabel("Auto refresh (seconds)", GroupBox_AutoRefresh), 1, 0, 1, 2);
    grid->addWidget(SpinEdit_AutoRefreshTime, 1, 2);
    // The button field is a reference to the window's own member, so the loop below sets
    // Button_AutoRefreshOff and the others while it walks the table.
    const struct {
      QPushButton*& button;
      const char* name;
      const char* caption;
      int seconds;
    } presets[] = {{Button_AutoRefreshOff, "Button_AutoRefreshOff", "Off", 0},
                   {Button_AutoRefresh30Sec, "Button_AutoRefresh30Sec", "30 sec", 30},
                   {Button_AutoRefresh1Min, "Button_AutoRefresh1Min", "1 min", 60},
                   {Button_AutoRefresh2Min, "Button_AutoRefresh2Min", "2 min", 120},
                   {Button_AutoRefresh5Min, "Button_AutoRefresh5Min", "5 min", 300},
                   {Button_AutoRefresh15Min, "Button_AutoRefresh15Min", "15 min", 900}};
    int i = 0;
    for (const auto& preset : presets) {
      preset.button = makeControl<QPushButton>(GroupBox_AutoRefresh, preset.name, preset.caption);
      preset.button->setAutoDefault(false);
      // Three buttons to a row under the label and the spin box: the fifth preset (i = 4, "5 min")
      // goes to row 2 + 4 / 3 = 3, column 4 % 3 = 1.
      grid->addWidget(preset.button, 2 + i / 3, i % 3);
      // Copied for the lambda, which runs long after this local table is gone.
      const int seconds = preset.seconds;
      // The preset only sets the box; the box's valueChanged handler stores the number and
      // restarts the timer. A preset equal to the present value changes nothing, and a running
      // countdown goes on.
      connect(preset.button, &QPushButton::clicked, this, [this, seconds] { SpinEdit_AutoRefreshTime->setValue(seconds); });
      ++i;
    }
  }
  GroupBox_AutoScroll = makeControl<QGroupBox>(central, "GroupBox_AutoScroll", "Auto Scroll Settings");
  {
    auto* column = new QVBoxLayout(GroupBox_AutoScroll);
    CheckBox_FollowTail = makeControl<QCheckBox>(GroupBox_AutoScroll, "CheckBox_FollowTail", "Follow tail");
    CheckBox_FollowTail->setToolTip("Scroll to bottom on refresh");
    column->addWidget(CheckBox_FollowTail);
  }
  settings->addWidget(GroupBox_AutoRefresh);
  settings->addWidget(GroupBox_AutoScroll);
  settings->addStretch(1);
  top->addLayout(settings);
  top->addStretch(1);
  layout->addLayout(top);

  ListView_Entries = makeControl<RecordListView>(central, "ListView_Entries");
  setReportListStyle(ListView_Entries);  // the selection stays as visible without the focus
  ListView_Entries->setMouseTracking(true);
  ListView_Entries->setColumns({"Date", "Time", "Operator", "Computer", "Action"});
  for (int c = 0; c < 5; ++c) ListView_Entries->setColumnWidth(c, 100);
  layout->addWidget(ListView_Entries, 1);
  setCentralWidget(central);

  StatusBar1 = makeControl<QStatusBar>(this, "StatusBar1");
  StatusBar1_Panel = makeControl<QLabel>(StatusBar1, "StatusBar1_Panel");
  StatusBar1->addWidget(StatusBar1_Panel, 1);
  setStatusBar(StatusBar1);

  // A repeating timer, started and stopped in updateAutoRefresh alone.
  Timer_AutoRefresh = new QTimer(this);
  Timer_AutoRefresh->setObjectName("Timer_AutoRefresh");

  connect(ToolButton_RefreshList, &QToolButton::clicked, this, [this] { refreshEntries(); });
  // A reset is a full initialise: besides clearing the filters it goes back to the by-day page,
  // applies the stored window place again and fetches today.
  connect(ToolButton_ResetSearch, &QToolButton::clicked, this, [this] { initialise(); });
  connect(ToolButton_ExportCSV, &QToolButton::clicked, this, [this] { ToolButton_ExportCSVClick(); });
  connect(ToolButton_Exit, &QToolButton::clicked, this, [this] { close(); });
  // Only a user's click fetches here. The date that initialise sets in code does not emit clicked,
  // so it causes no second fetch.
  connect(JvMonthCalendar_Date, &QCalendarWidget::clicked, this, [this] { refreshEntries(); });
  connect(Button_Advanced_Search, &QPushButton::clicked, this, [this] { refreshEntries(); });
  connect(ListView_Entries, &QAbstractItemView::doubleClicked, this, [this] {
    showMessageBox(this, "Cannot View Data Here",
                   "You cannot double-click items in this list.\n\nQuenlow can continue to be used normally underneath "
                   "while the Log Viewer is open.\n\nResize or move the Log Viewer window to one side to access "
                   "Quenlow while the Log Viewer is open.",
                   MsgIcon::Information);
  });
  // Every change is stored first, because updateAutoRefresh reads the option and not the box.
  // Typing 120 may pass through 1 and 12, which switch the timer off until the full number is
  // there.
  connect(SpinEdit_AutoRefreshTime, &QSpinBox::valueChanged, this, [this](int seconds) {
    localOptions.logViewerForm.autoRefreshTime = seconds;
    updateAutoRefresh();
  });
  // Connected to clicked, not toggled, so that setChecked in initialise does not write the option
  // back.
  connect(CheckBox_FollowTail, &QCheckBox::clicked, this,
          [](bool on) { localOptions.logViewerForm.followTail = on; });
  // The box shows only on the page where a timer tick may fetch, matching the test in
  // Timer_AutoRefreshTimer.
  connect(RzPageControl_Filters, &QTabWidget::currentChanged, this,
          [this] { GroupBox_AutoRefresh->setVisible(RzPageControl_Filters->currentWidget() == TabSheet_LogsByDay); });
  connect(Timer_AutoRefresh, &QTimer::timeout, this, [this] { Timer_AutoRefreshTimer(); });
  centreOverOwner(this, owner);
  // Sets the label and the timer from the stored option at once; ticks before the window is shown
  // do nothing.
  updateAutoRefresh();
  // The first viewer made takes the global pointer; a further one leaves it alone, and the
  // destructor clears it only for the viewer that holds it.
  if (!Form_LogViewer) Form_LogViewer = this;
}

TForm_LogViewer::~TForm_LogViewer() {
  if (Form_LogViewer == this) Form_LogViewer = nullptr;
}

bool TForm_LogViewer::eventFilter(QObject* watched, QEvent* event) {
  // The number boxes take digits, ".", "-" and the editing keys; pasted text goes through.
  if ((watched == Edit_Advanced_ItemNumber || watched == Edit_Advanced_InvoiceNumber) &&
      event->type() == QEvent::KeyPress) {
    // A key without a character (0), Tab (9) and Escape (27) pass, so moving between the boxes
    // still works. Returning true swallows the key before the box sees it.
    const char c = keyEventChar(static_cast<QKeyEvent*>(event));
    if (c != 0 && c != 9 && c != 27 && !isNumericEntryKey(c)) return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

// The place is stored on closing only; hiding the window by hide() sends no close event and stores
// nothing.
void TForm_LogViewer::closeEvent(QCloseEvent* event) {
  storeWindowPosition(this, localOptions.logViewerForm);
  QMainWindow::closeEvent(event);
}

void TForm_LogViewer::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  ListView_Entries->viewport()->update();
}

std::string TForm_LogViewer::statusText() const { return fromQ(StatusBar1_Panel->text()); }

// Repaints at once, since the text is often set just before the server call, when control does not
// return to the event loop to paint it.
void TForm_LogViewer::setStatusText(const std::string& text) {
  StatusBar1_Panel->setText(toQ(text));
  StatusBar1->repaint();
}

// Sets everything refreshEntries reads before calling it as the last step, so the first fetch is
// for today on the by-day page.
void TForm_LogViewer::initialise() {
  RzPageControl_Filters->setCurrentWidget(TabSheet_LogsByDay);
  refreshing = false;
  applyWindowPosition(this, localOptions.logViewerForm);
  CheckBox_FollowTail->setChecked(localOptions.logViewerForm.followTail);
  {
    // The box's change would store the value it is given; the timer follows below.
    const QSignalBlocker quiet(SpinEdit_AutoRefreshTime);
    SpinEdit_AutoRefreshTime->setValue(localOptions.logViewerForm.autoRefreshTime);
  }
  // Needed because the blocked signal above did not start or stop the timer for the value just
  // loaded.
  updateAutoRefresh();
  setStatusText("");
  // Builds the type list before the loop below reads it. The "(all)" line put in front shifts each
  // type by one place, which refreshEntries takes off again.
  buildOperatorLogEventTypes();
  ComboBox_Advanced_EventType->clear();
  ComboBox_Advanced_EventType->addItem("(all)");
  for (const operatorLogEventType_t& type : operatorLogEventTypes) ComboBox_Advanced_EventType->addItem(toQ(type.name));
  // Lets the drop-down show the whole list without scrolling.
  ComboBox_Advanced_EventType->setMaxVisibleItems(ComboBox_Advanced_EventType->count());
  ListView_Entries->clear();
  const QDate today = QDate::currentDate();
  JvMonthCalendar_Date->setSelectedDate(today);
  // Thirty days back is the longest range that refreshEntries accepts without asking first.
  DateTimePicker_Advanced_StartDate->setDate(today.addDays(-30));
  DateTimePicker_Advanced_EndDate->setDate(today);
  ComboBox_Advanced_EventType->setCurrentIndex(0);
  for (QLineEdit* edit : {Edit_Advanced_OperatorName, Edit_Advanced_ItemNumber, Edit_Advanced_InvoiceNumber})
    edit->clear();
  refreshEntries();
}

// Works from the stored option alone, so a caller that changes the interval must store it before
// calling.
void TForm_LogViewer::updateAutoRefresh() {
  const int s = localOptions.logViewerForm.autoRefreshTime;
  if (s < 30) {
    Label_AutoRefreshInfo->setText("Auto refresh disabled (min value 30 secs)");
    Timer_AutoRefresh->stop();
    return;
  }
  // 90 gives "1 minute 30 seconds"; 120 gives "2 minutes", with no seconds and no trailing blank.
  const std::string minutes = countText(s / 60, "minute", "minutes");
  const std::string seconds = countText(s % 60, "second", "seconds");
  const std::string gap = !minutes.empty() && !seconds.empty() ? " " : "";
  Label_AutoRefreshInfo->setText(toQ("Auto refresh every " + minutes + gap + seconds));
  // The timer counts in milliseconds. Starting one that already runs begins its countdown afresh.
  Timer_AutoRefresh->start(s * 1000);
}

// A message box or progress window of a running fetch can let the timer tick, and the flag keeps
// such a tick from starting a second fetch inside the first.
void TForm_LogViewer::Timer_AutoRefreshTimer() {
  if (isVisible() && RzPageControl_Filters->currentWidget() == TabSheet_LogsByDay && !refreshing) refreshEntries();
}

// Checks the range before touching the list: a refused or declined range leaves the old entries
// and status text in place, while from the progress window on, a failure leaves the list empty.
void TForm_LogViewer::refreshEntries() {
  refreshing = true;
  // However the fetch ends, the next one may start.
  struct Done {
    // A reference to the member, so the destructor lowers the flag on each early return and on an
    // exception as well.
    bool& flag;
    ~Done() { flag = false; }
  } done{refreshing};

  QDate start, end;
  // With -1 and empty texts the by-day page asks for all entries of the day, whatever stands on
  // the Advanced page.
  int eventType = -1;
  std::string operatorName, itemNumber, invoiceNumber;
  if (RzPageControl_Filters->currentWidget() == TabSheet_LogsByDay) {
    start = end = JvMonthCalendar_Date->selectedDate();
  } else {
    start = DateTimePicker_Advanced_StartDate->date();
    end = DateTimePicker_Advanced_EndDate->date();
    // An end before the start becomes a search of the start day alone; the pickers keep what they
    // show.
    if (end < start) end = start;
    // "(all)" at index 0 becomes -1, and the first real type at index 1 becomes 0, its place in
    // operatorLogEventTypes.
    eventType = ComboBox_Advanced_EventType->currentIndex() - 1;
    operatorName = fromQ(Edit_Advanced_OperatorName->text());
    itemNumber = fromQ(Edit_Advanced_ItemNumber->text());
    invoiceNumber = fromQ(Edit_Advanced_InvoiceNumber->text());
    // Counts the steps between the dates, not the days covered: 1 to 31 January gives 30 and runs
    // without a question. 730 still gets the question, 731 is refused.
    const qint64 days = start.daysTo(end);
    if (days > 730) {
      showMessageBox(this, "Huge Date Range",
                     "Date range is too large (" + std::to_string(days) + ").\n\nThe maximum range allowed is " +
                         std::to_string(730) + " days.",
                     MsgIcon::Error);
      return;
    }
    if (days > 30 &&
        showMessageBox(this, "Large Date Range",
                       "Using a large date range (" + std::to_string(days) +
                           " days) can take a long time and affect server performance for all users.\n\nDo you want "
                           "to continue?",
                       MsgIcon::None, MsgYes | MsgNo) != MsgYes)
      return;
  }

  const std::string host = DataModule_DataSnap ? DataModule_DataSnap->getHostName() : std::string();
  const std::string progressText = "Getting entries from " + host + "...";
  auto progress = std::make_unique<TForm_Progress>(this, 0, progressText);
  progress->show();
  ListView_Entries->setUpdatesEnabled(false);
  ListView_Entries->clear();
  // Turns list painting back on and removes the progress window. Every return below calls it
  // first, or the list would stay frozen; it also runs before the message boxes, so that the
  // progress window does not stand beside them.
  auto finish = [&] {
    ListView_Entries->setUpdatesEnabled(true);
    progress.reset();
  };

  // Null without a data module or a connection; both cases end in the same message.
  TServerModule_QVXClient* proxy =
      DataModule_DataSnap && DataModule_DataSnap->isConnected() ? DataModule_DataSnap->getServerProxy() : nullptr;
  if (!proxy) {
    finish();
    showMessageBox(this, "Connection Error", "Not connected to server", MsgIcon::Error);
    setStatusText("Not connected to server");
    return;
  }
  setStatusText(progressText);
  std::string reply;
  try {
    reply = proxy->GetOperatorLogEventsJSON(DateTime::fromQDate(start), DateTime::fromQDate(end), eventType,
                                            operatorName, itemNumber, invoiceNumber, kMaxEntries);
  } catch (const dbx::TransportError& e) {
    // A server that has gone away is a connection error too, with the link's own words.
    finish();
    showMessageBox(this, "Connection Error", e.what(), MsgIcon::Error);
    setStatusText("Not connected to server");
    return;
  }
  // An empty reply counts as no matches, so it is sorted out before parsing, where it could not be
  // told from a broken reply.
  if (reply.empty()) {
    finish();
    setStatusText("No entries matching specified criteria");
    return;
  }
  std::vector<serverDataTypes::operatorLogReturnEntry_t> entries;
  std::string error;
  if (!readOperatorLogEntries(reply, entries, error)) {
    finish();
    setStatusText("Invalid reply from server");
    return;
  }

  progress->setStatusText("Displaying entries...");
  RecordListRows lines;
  // Room for five cells a row, one for each column set in the constructor.
  lines.reserve(entries.size(), 5);
  const QPalette& colours = palette();
  for (const serverDataTypes::operatorLogReturnEntry_t& entry : entries) {
    const QDateTime when = entry.entryDateTime.toQDateTime();
    // The entry's raw colour is kept as the row's payload, while the colour drawn is worked out
    // below with the window's palette. The cells that follow must keep the order of the columns.
    lines.addRow(-1, static_cast<std::int64_t>(entry.colour));
    lines.addCell(when.date().toString("dd/MM/yyyy"));
    lines.addCell(when.time().toString("HH:mm:ss"));
    lines.addCell(entry.operatorName);
    lines.addCell(entry.computerName);
    lines.addCell(entry.eventDescription);
    const QColor background = toolkitColour(entry.colour, colours);
    lines.setBackgroundColour(background);
    lines.setTextColour(textColourOn(background));
  }
  ListView_Entries->setRows(std::move(lines));
  // Comes after setRows, as the widths depend on the texts now in the list.
  autoSizeListViewColumns(ListView_Entries, 1.5f, -1);
  finish();
  // Counted from entries, because lines has been moved into the list.
  const size_t count = entries.size();
  setStatusText(count == 1 ? "1 entry" : std::to_string(count) + " entries");
  // Selects the last line only after finish has turned the list's painting back on.
  if (CheckBox_FollowTail->isChecked()) selectLastListItem(ListView_Entries);
  // A full count of 2500 already brings the notice, since the reply does not show whether further
  // entries were cut off.
  if (count >= static_cast<size_t>(kMaxEntries))
    showMessageBox(this, "Entries Limit Reached",
                   "Results have been limited to the first " + std::to_string(kMaxEntries) +
                       " entries in chronological order.  Please refine your criteria.",
                   MsgIcon::Information);
}

// Exports the list as it stands, without a new fetch.
void TForm_LogViewer::ToolButton_ExportCSVClick() { exportListAsCSV(this, SaveDialog_ExportCSV, ListView_Entries); }
