#pragma once
// The log viewer: the operator activity log that the application server keeps, by day (the
// calendar) or by a range of days with an event type, an operator name, an item number or an
// invoice number, each entry in its colour. One modeless instance lives for the whole run (made
// at start, Form_LogViewer); the main window's Data section and View menu show it for an
// operator who holds the right to view operator logs, and it is hidden at log-out and at the
// lock. An auto refresh of 30 seconds or more fetches the day again while the window shows the
// by-day page.
#include <QMainWindow>

#include <string>

class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFileDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStatusBar;
class QTabWidget;
class QTimer;
class QToolButton;
class RecordListView;

class TForm_LogViewer : public QMainWindow {
  Q_OBJECT
 public:
  explicit TForm_LogViewer(QWidget* owner = nullptr);
  ~TForm_LogViewer() override;

  // The by-day page, the stored place and settings, today's filters, and a fetch.
  void initialise();
  // Fetches the entries of the current filters into the list.
  void refreshEntries();
  // Applies logViewerForm.autoRefreshTime: the timer at that many seconds, off below 30.
  void updateAutoRefresh();

  bool isRefreshing() const { return refreshing; }
  std::string statusText() const;
  // The timer's tick: a refresh only while the window shows, on "Logs by Day", and when no
  // refresh is under way.
  void Timer_AutoRefreshTimer();
  void ToolButton_ExportCSVClick();

  // The largest number of entries one fetch asks the server for.
  static constexpr int kMaxEntries = 2500;

  QToolButton* ToolButton_RefreshList = nullptr;
  QToolButton* ToolButton_ResetSearch = nullptr;
  QToolButton* ToolButton_ExportCSV = nullptr;
  QToolButton* ToolButton_Exit = nullptr;
  QTabWidget* RzPageControl_Filters = nullptr;
  QWidget* TabSheet_LogsByDay = nullptr;
  QWidget* TabSheet_Advanced = nullptr;
  QCalendarWidget* JvMonthCalendar_Date = nullptr;
  QDateEdit* DateTimePicker_Advanced_StartDate = nullptr;
  QDateEdit* DateTimePicker_Advanced_EndDate = nullptr;
  QComboBox* ComboBox_Advanced_EventType = nullptr;
  QLineEdit* Edit_Advanced_OperatorName = nullptr;
  QLineEdit* Edit_Advanced_ItemNumber = nullptr;
  QLineEdit* Edit_Advanced_InvoiceNumber = nullptr;
  QPushButton* Button_Advanced_Search = nullptr;
  // Each line's payload is its entry's colour.
  RecordListView* ListView_Entries = nullptr;
  QStatusBar* StatusBar1 = nullptr;
  QLabel* StatusBar1_Panel = nullptr;
  QGroupBox* GroupBox_AutoRefresh = nullptr;
  QLabel* Label_AutoRefreshInfo = nullptr;
  QSpinBox* SpinEdit_AutoRefreshTime = nullptr;
  QPushButton* Button_AutoRefreshOff = nullptr;
  QPushButton* Button_AutoRefresh30Sec = nullptr;
  QPushButton* Button_AutoRefresh1Min = nullptr;
  QPushButton* Button_AutoRefresh2Min = nullptr;
  QPushButton* Button_AutoRefresh5Min = nullptr;
  QPushButton* Button_AutoRefresh15Min = nullptr;
  QGroupBox* GroupBox_AutoScroll = nullptr;
  QCheckBox* CheckBox_FollowTail = nullptr;
  QTimer* Timer_AutoRefresh = nullptr;
  QFileDialog* SaveDialog_ExportCSV = nullptr;  // made at the first export

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void setStatusText(const std::string& text);

  bool refreshing = false;
};

// The one log viewer of the program (null until it is made).
extern TForm_LogViewer* Form_LogViewer;
