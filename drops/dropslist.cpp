// The drops diary frame: its controls, set-up and reset, the five pages with their handlers, the
// drops query each page prepares and the getters other screens call. The fill, the columns and
// the display modes are in dropslistfill.cpp.
#include "drops/dropslist.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <optional>

#include "attachments/attachmentsdata.h"
#include "attachments/attachmentsmanager.h"
#include "contacts/contactsdata.h"
#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "drops/daynoteedit.h"
#include "drops/jobinfo.h"
#include "drops/vanavailability.h"
#include "operators/operator.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "ui/checkedcombobox.h"
#include "ui/controls.h"
#include "ui/fieldchooser.h"
#include "ui/listviewutils.h"
#include "ui/recordlist.h"
#include "ui/topbar.h"
#include "ui/validate.h"
#include "values/datetimetext.h"
#include "values/utilities.h"

namespace {

// The colour the job picker gives the Job Details panel (a pale green).
const QColor kMoneyGreen(192, 220, 192);

// Shared by the page handlers that refuse an entry, so their messages carry the same error icon.
void errorBox(QWidget* owner, const std::string& caption, const std::string& text) {
  showMessageBox(owner, caption, text, MsgIcon::Error);
}

// A page whose Enter, pressed in any of its edits and lists, clicks its default button.
class DefaultButtonPage : public QWidget {
 public:
  // The button is assigned after construction, because the button is itself a child of the page.
  // Until then defaultButton is null and Enter is passed on like other keys.
  explicit DefaultButtonPage(QWidget* parent) : QWidget(parent) {}
  QPushButton* defaultButton = nullptr;

 protected:
  // A key press reaches the page only when the focused child has ignored it, which is what a
  // QLineEdit does with Enter after emitting returnPressed. Both Enter keys count, the main one
  // and the one on the keypad. A disabled button lets the key go on to the parent.
  void keyPressEvent(QKeyEvent* event) override {
    if (defaultButton && defaultButton->isEnabled() &&
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
      defaultButton->click();
      return;
    }
    QWidget::keyPressEvent(event);
  }
};

// Drop Ident takes the digits, ".", "-" and the editing keys; Enter finds.
class DropIdentFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  // Returning true swallows the key before the edit sees it. Enter (13) has to pass, because the
  // edit's returnPressed signal is what starts the find. This is a typing aid and not the check:
  // text pasted from the edit's own menu does not come through here, and "." or "-" can be typed,
  // so Button_FindClick tests the whole text again.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const char c = keyEventChar(static_cast<QKeyEvent*>(event));
      // Keys that type nothing, Tab and Escape are left to the edit.
      if (c != 0 && c != 9 && c != 27 && c != 13 && !isNumericEntryKey(c)) return true;
    }
    return QObject::eventFilter(watched, event);
  }
};

// A double click on a widget runs an action (the day note memo edits the note).
class DoubleClickFilter : public QObject {
 public:
  // The parent owns the filter, so the filter and the action it holds go when the parent is
  // destroyed. An action that captures the frame therefore needs a parent that does not outlive
  // the frame.
  DoubleClickFilter(QObject* parent, std::function<void()> run) : QObject(parent), run_(std::move(run)) {}

 protected:
  // The double click is consumed after the action has run, so the widget does not also apply its
  // own double click, which in a text edit selects a word.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonDblClick) {
      run_();
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> run_;
};

// The ident as a drop id: a whole number above 0 that fits an int.
std::optional<int> parseDropIdent(const std::string& text) {
  // The length test comes first because it bounds the sum below: ten digits give at most
  // 9999999999, which a long long holds easily. Without it a long run of digits could overflow
  // before the range test is reached.
  if (text.empty() || text.size() > 10) return std::nullopt;
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  // INT_MAX is 2147483647, also ten digits, so the length test alone is not enough: "2147483648"
  // gets this far and is refused here. "0" is refused too, while "0042" gives 42.
  if (value <= 0 || value > INT_MAX) return std::nullopt;
  return static_cast<int>(value);
}

// The flag drawn beside a flagged drop.
QIcon flagIcon() {
  // The pixmap must be filled with transparency before painting, since a new QPixmap has undefined
  // contents. The pole is drawn at x = 3 and the cloth covers x 4 to 13 and y 2 to 8.
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setPen(QPen(QColor(64, 64, 64), 1));
  p.drawLine(3, 1, 3, 15);
  p.fillRect(QRect(4, 2, 10, 7), QColor(220, 0, 0));
  return QIcon(pixmap);
}

// The width is based on 14 characters and not on the entries, so a long name read from the
// database does not widen the page. Entries that don't fit are cut short in the closed box.
QComboBox* dropDownList(QWidget* parent, const char* name) {
  auto* box = makeControl<QComboBox>(parent, name);
  box->setEditable(false);
  box->setMinimumContentsLength(14);
  box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  return box;
}

QDateEdit* datePicker(QWidget* parent, const char* name) {
  auto* edit = makeControl<QDateEdit>(parent, name);
  edit->setCalendarPopup(true);
  edit->setDisplayFormat("dd/MM/yyyy");
  return edit;
}

QToolButton* speedButton(QWidget* parent, const char* name, const char* text, const char* hint) {
  auto* b = makeControl<QToolButton>(parent, name);
  b->setText(text);
  b->setToolTip(hint);
  b->setAutoRaise(true);
  return b;
}

}  // namespace

// Builds a code that is the same each time the same date, van and slot are chosen. An id of -1 (no
// single van or slot) is written as it stands: 5 March 2024, van 3 and all slots give
// "DL-20240305/3/-1". The month and day have two digits, so the date part has a fixed length for
// four-digit years.
std::string dropsDayListCode(DateTime date, int vanId, int slotId) {
  return "DL-" + fromQ(date.toQDate().toString("yyyyMMdd")) + "/" + std::to_string(vanId) + "/" +
         std::to_string(slotId);
}

// Builds the widgets without reading the database; setup() loads the selectors and fills the list,
// so it has to be called before the frame is of use. The page and strip signals are connected near
// the end, because adding the first tab to an empty tab widget or tab bar already emits
// currentChanged, and the handlers would then run on a half-built frame.
TFrame_DropsList::TFrame_DropsList(QWidget* parent) : QWidget(parent) {
  setObjectName("TFrame_DropsList");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);

  Frame_TopBar1 = makeControl<TFrame_TopBar>(this, "Frame_TopBar1");
  Frame_TopBar1->setCaption("Drops");
  layout->addWidget(Frame_TopBar1);
  Panel_PickerTop = makeControl<QLabel>(this, "Panel_PickerTop", " Select Drop Slot (date/van/time)");
  Panel_PickerTop->setStyleSheet("font-weight: bold; padding: 4px;");
  Panel_PickerTop->setVisible(false);
  layout->addWidget(Panel_PickerTop);

  RzPageControl1 = makeControl<QTabWidget>(this, "RzPageControl1");
  RzPageControl1->addTab(buildDayPage(), "Drops by Day");
  RzPageControl1->addTab(buildIdentPage(), "Find Drop Ident");
  RzPageControl1->addTab(buildSearchPage(), "Search Drops");
  RzPageControl1->addTab(buildItemsPage(), "Drops by Items");
  RzPageControl1->addTab(buildSettingsPage(), "Settings");
  // Maximum keeps the pages from growing taller than their size hint. The list is added with
  // stretch 1, so it takes the spare height.
  RzPageControl1->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  layout->addWidget(RzPageControl1);

  buildToolBar();
  layout->addWidget(ToolBar_Drops);

  RzListView_Drops = makeControl<RecordListView>(this, "RzListView_Drops");
  RzListView_Drops->setSelectionMode(QAbstractItemView::ExtendedSelection);
  RzListView_Drops->setUniformRowHeights(true);
  RzListView_Drops->setImages({flagIcon()});
  // With this policy Qt emits customContextMenuRequested for a right click, and the handler
  // connected further down picks the menu.
  RzListView_Drops->setContextMenuPolicy(Qt::CustomContextMenu);
  layout->addWidget(RzListView_Drops, 1);
  buildMenus();
  connectDropActions();

  TabSet_DisplayMode = makeControl<QTabBar>(this, "TabSet_DisplayMode");
  TabSet_DisplayMode->setShape(QTabBar::RoundedSouth);
  TabSet_DisplayMode->setExpanding(false);
  TabSet_DisplayMode->setDrawBase(false);
  TabSet_DisplayMode->setAutoFillBackground(true);
  for (const char* caption : {"Show Drops", "Show Items", "Show Collection Items Only", "Show Delivery Items Only"})
    TabSet_DisplayMode->addTab(caption);
  layout->addWidget(TabSet_DisplayMode);

  connect(RzPageControl1, &QTabWidget::currentChanged, this, [this] { RzPageControl1Change(); });
  connect(TabSet_DisplayMode, &QTabBar::currentChanged, this, [this] { TabSet_DisplayModeClick(); });
  // The menu is chosen at the moment of the click, because the same list shows drops in one
  // display mode and items in the others. The position arrives in viewport coordinates, as it does
  // for scroll areas, so it is mapped from the viewport; mapping from the list itself would be out
  // by the height of the header.
  connect(RzListView_Drops, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu* menu = displayMode == kShowDrops ? PopupMenu_DropsView : PopupMenu_ItemsView;
    menu->popup(RzListView_Drops->viewport()->mapToGlobal(at));
  });
  setStripBackground();
}

TFrame_DropsList::~TFrame_DropsList() = default;

// Creates the day page with empty selectors, which loadSelectors fills later. A change of date,
// van or slot ends in MonthCalendar_DisplayDateClick, and settingUp_ cuts that path while code is
// setting several of them at once.
QWidget* TFrame_DropsList::buildDayPage() {
  TabSheet_Slots = makeControl<QWidget>(this, "TabSheet_Slots");
  auto* row = new QHBoxLayout(TabSheet_Slots);
  row->setContentsMargins(4, 4, 4, 4);

  MonthCalendar_DisplayDate = makeControl<QCalendarWidget>(TabSheet_Slots, "MonthCalendar_DisplayDate");
  MonthCalendar_DisplayDate->setGridVisible(true);
  MonthCalendar_DisplayDate->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  row->addWidget(MonthCalendar_DisplayDate, 0, Qt::AlignTop);

  auto* grid = new QGridLayout;
  grid->setVerticalSpacing(3);
  SpeedButton_DayPrev = speedButton(TabSheet_Slots, "SpeedButton_DayPrev", "<", "Previous day");
  SpeedButton_DayNext = speedButton(TabSheet_Slots, "SpeedButton_DayNext", ">", "Next day");
  auto* dayPanel = makeControl<QLabel>(TabSheet_Slots, "Panel_Day", "Day");
  dayPanel->setAlignment(Qt::AlignCenter);
  grid->addWidget(SpeedButton_DayPrev, 0, 0);
  grid->addWidget(dayPanel, 0, 1);
  grid->addWidget(SpeedButton_DayNext, 0, 2);
  SpeedButton1 = speedButton(TabSheet_Slots, "SpeedButton1", "<", "Previous time slot");
  SpeedButton2 = speedButton(TabSheet_Slots, "SpeedButton2", ">", "Next time slot");
  auto* timePanel = makeControl<QLabel>(TabSheet_Slots, "Panel_Time", "Time");
  timePanel->setAlignment(Qt::AlignCenter);
  grid->addWidget(SpeedButton1, 1, 0);
  grid->addWidget(timePanel, 1, 1);
  grid->addWidget(SpeedButton2, 1, 2);

  ComboBox_Vans = dropDownList(TabSheet_Slots, "ComboBox_Vans");
  ComboBox_DropSlots = dropDownList(TabSheet_Slots, "ComboBox_DropSlots");
  ComboBox_DropOptions = dropDownList(TabSheet_Slots, "ComboBox_DropOptions");
  auto* selectors = new QGridLayout;
  selectors->addWidget(makeControl<QLabel>(TabSheet_Slots, "Label_Vans", "Van"), 0, 0);
  selectors->addWidget(ComboBox_Vans, 0, 1);
  selectors->addWidget(makeControl<QLabel>(TabSheet_Slots, "Label_DropSlots", "Time Slot"), 1, 0);
  selectors->addWidget(ComboBox_DropSlots, 1, 1);
  selectors->addWidget(makeControl<QLabel>(TabSheet_Slots, "Label_DropOptions", "Option"), 2, 0);
  selectors->addWidget(ComboBox_DropOptions, 2, 1);
  grid->addLayout(selectors, 2, 0, 1, 3);

  Button_VanAvailability = makeControl<QPushButton>(TabSheet_Slots, "Button_VanAvailability", "Van Availability");
  grid->addWidget(Button_VanAvailability, 3, 0, 1, 3);
  Button_Att = makeControl<QPushButton>(TabSheet_Slots, "Button_Att", "Att");
  Button_Att->setToolTip("View Day's Attachments");
  grid->addWidget(Button_Att, 4, 0, 1, 3);
  Panel_NotAllVansAvailable =
      makeControl<QLabel>(TabSheet_Slots, "Panel_NotAllVansAvailable", "NOT ALL VANS ARE AVAILABLE TODAY");
  Panel_NotAllVansAvailable->setAlignment(Qt::AlignCenter);
  Panel_NotAllVansAvailable->setStyleSheet(
      "background-color: rgb(255,0,0); color: white; font-weight: bold; padding: 4px;");
  Panel_NotAllVansAvailable->setVisible(false);
  grid->addWidget(Panel_NotAllVansAvailable, 5, 0, 1, 3);
  grid->setRowStretch(6, 1);
  row->addLayout(grid);

  Frame_JobInfo1 = new TFrame_JobInfo(TabSheet_Slots);
  Frame_JobInfo1->setObjectName("Frame_JobInfo1");
  row->addWidget(Frame_JobInfo1, 1, Qt::AlignTop);

  // The day's note and options.
  auto* day = new QVBoxLayout;
  Panel_DayNote = makeControl<QWidget>(TabSheet_Slots, "Panel_DayNote");
  auto* note = new QVBoxLayout(Panel_DayNote);
  note->setContentsMargins(0, 0, 0, 0);
  Memo_DayNoteText = makeControl<QPlainTextEdit>(Panel_DayNote, "Memo_DayNoteText");
  // The memo only displays the note. Editing goes through the dialog in editDayNote, which checks
  // the operator's permission first.
  Memo_DayNoteText->setReadOnly(true);
  Memo_DayNoteText->setStyleSheet("background-color: rgb(255,255,225);");
  Memo_DayNoteText->setMaximumHeight(70);
  note->addWidget(Memo_DayNoteText);
  auto* noteButtons = new QHBoxLayout;
  Button_RefreshDayNote = makeControl<QPushButton>(Panel_DayNote, "Button_RefreshDayNote", "Refresh Day Note");
  Button_EditDayNote = makeControl<QPushButton>(Panel_DayNote, "Button_EditDayNote", "Edit Day Note");
  noteButtons->addWidget(Button_RefreshDayNote);
  noteButtons->addWidget(Button_EditDayNote);
  note->addLayout(noteButtons);
  // Starts hidden, as does the delete button below; loadDayNote decides which of the note controls
  // fit the day shown.
  Panel_DayNote->setVisible(false);
  day->addWidget(Panel_DayNote);
  auto* noteActions = new QHBoxLayout;
  Button_AddDayNote = makeControl<QPushButton>(TabSheet_Slots, "Button_AddDayNote", "Add Day Note");
  Button_DeleteDayNote = makeControl<QPushButton>(TabSheet_Slots, "Button_DeleteDayNote", "Delete Day Note");
  Button_DeleteDayNote->setVisible(false);
  noteActions->addWidget(Button_AddDayNote);
  noteActions->addWidget(Button_DeleteDayNote);
  day->addLayout(noteActions);
  Panel_DayOptions = makeControl<QLabel>(TabSheet_Slots, "Panel_DayOptions", "Day Options");
  Panel_DayOptions->setAlignment(Qt::AlignCenter);
  day->addWidget(Panel_DayOptions);
  CheckListBox_DayOptions = makeControl<QListWidget>(TabSheet_Slots, "CheckListBox_DayOptions");
  CheckListBox_DayOptions->setMaximumHeight(90);
  CheckListBox_DayOptions->setVisible(false);
  day->addWidget(CheckListBox_DayOptions);
  ListBox_DayOptions = makeControl<QListWidget>(TabSheet_Slots, "ListBox_DayOptions");
  ListBox_DayOptions->setMaximumHeight(90);
  ListBox_DayOptions->setStyleSheet("background-color: rgb(255,255,225);");
  ListBox_DayOptions->setVisible(false);
  day->addWidget(ListBox_DayOptions);
  Button_RefreshDayOptions = makeControl<QPushButton>(TabSheet_Slots, "Button_RefreshDayOptions", "Refresh Day Options");
  day->addWidget(Button_RefreshDayOptions);
  day->addStretch(1);
  row->addLayout(day);
  connect(Button_AddDayNote, &QPushButton::clicked, this, [this] { addDayNote(); });
  connect(Button_EditDayNote, &QPushButton::clicked, this, [this] { editDayNote(); });
  connect(Button_DeleteDayNote, &QPushButton::clicked, this, [this] { deleteDayNote(); });
  connect(Button_RefreshDayNote, &QPushButton::clicked, this, [this] { loadDayNote(); });
  // The filter sits on the viewport because a scroll area receives its mouse events there; on the
  // memo itself it would not see the double click. The memo is the filter's parent, so both go
  // together.
  Memo_DayNoteText->viewport()->installEventFilter(new DoubleClickFilter(Memo_DayNoteText, [this] { editDayNote(); }));
  connect(Button_RefreshDayOptions, &QPushButton::clicked, this, [this] { loadDayOptions(); });
  // itemChanged is emitted for changes made by code as well as for the operator's ticks, and the
  // handler writes to the database. Code that fills or ticks this list has to block its signals
  // first, as loadDayOptions does.
  connect(CheckListBox_DayOptions, &QListWidget::itemChanged, this, [this] { CheckListBox_DayOptionsClickCheck(); });
  connect(Button_Att, &QPushButton::clicked, this, [this] { viewDayAttachments(); });

  // Clicks in the calendar, the previous and next day buttons and setSelectedDate calls arrive
  // here whenever the date really changes. Setting the date that is already selected emits
  // nothing, so code that needs a fresh list regardless must call the handler itself, as showDay
  // does.
  connect(MonthCalendar_DisplayDate, &QCalendarWidget::selectionChanged, this, [this] {
    if (!settingUp_) MonthCalendar_DisplayDateClick();
  });
  connect(SpeedButton_DayPrev, &QToolButton::clicked, this, [this] { SpeedButton_DayPrevClick(); });
  connect(SpeedButton_DayNext, &QToolButton::clicked, this, [this] { SpeedButton_DayNextClick(); });
  connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
  connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
  // A van or time slot chosen lists the day again; an option waits for the next query.
  for (QComboBox* box : {ComboBox_Vans, ComboBox_DropSlots})
    connect(box, &QComboBox::currentIndexChanged, this, [this] {
      // Filling a combo box and choosing its first entry also emit currentIndexChanged. Without
      // the test, loading the selectors would start queries from half-loaded lists.
      if (!settingUp_) MonthCalendar_DisplayDateClick();
    });
  connect(Button_VanAvailability, &QPushButton::clicked, this, [this] { Button_VanAvailabilityClick(); });
  return TabSheet_Slots;
}

QWidget* TFrame_DropsList::buildIdentPage() {
  TabSheet_DropIdent = makeControl<QWidget>(this, "TabSheet_DropIdent");
  auto* row = new QHBoxLayout(TabSheet_DropIdent);
  row->addWidget(makeControl<QLabel>(TabSheet_DropIdent, "Label_DropIdentSearch", "Drop Ident"));
  Edit_DropIdentSearch = makeControl<QLineEdit>(TabSheet_DropIdent, "Edit_DropIdentSearch");
  Edit_DropIdentSearch->setMaximumWidth(160);
  Edit_DropIdentSearch->installEventFilter(new DropIdentFilter(Edit_DropIdentSearch));
  row->addWidget(Edit_DropIdentSearch);
  Button_Find = makeControl<QPushButton>(TabSheet_DropIdent, "Button_Find", "Find");
  row->addWidget(Button_Find);
  row->addStretch(1);
  // Enter in the edit and a click on Find share one handler, so both go through the same checks.
  connect(Edit_DropIdentSearch, &QLineEdit::returnPressed, this, [this] { Button_FindClick(); });
  connect(Button_Find, &QPushButton::clicked, this, [this] { Button_FindClick(); });
  return TabSheet_DropIdent;
}

// Uses DefaultButtonPage and not a plain widget so that Enter in the page's edits starts the
// search. A default button takes Enter by itself only inside a QDialog, and a frame need not be in
// one.
QWidget* TFrame_DropsList::buildSearchPage() {
  auto* page = new DefaultButtonPage(this);
  page->setObjectName("TabSheet_Search");
  TabSheet_Search = page;
  auto* grid = new QGridLayout(page);
  grid->addWidget(makeControl<QLabel>(page, "Label_Search_SearchFor", "Search For"), 0, 0);
  Edit_Search_SearchFor = makeControl<QLineEdit>(page, "Edit_Search_SearchFor");
  grid->addWidget(Edit_Search_SearchFor, 0, 1, 1, 3);
  grid->addWidget(makeControl<QLabel>(page, "Label_Search_SearchWithin", "Search Within"), 1, 0);
  ComboBox_Search_SearchWithin = dropDownList(page, "ComboBox_Search_SearchWithin");
  // prepareDropsQuery compares these captions as text to choose the search mode. If one is
  // reworded here and not there, that choice silently becomes a search in all fields.
  ComboBox_Search_SearchWithin->addItems({"All Fields", "Name and Address", "Phone Numbers", "Instructions"});
  grid->addWidget(ComboBox_Search_SearchWithin, 1, 1);
  grid->addWidget(makeControl<QLabel>(page, "Label_Search_StartDate", "Start Date"), 2, 0);
  DateTimePicker_Search_StartDate = datePicker(page, "DateTimePicker_Search_StartDate");
  grid->addWidget(DateTimePicker_Search_StartDate, 2, 1);
  grid->addWidget(makeControl<QLabel>(page, "Label_Search_EndDate", "End Date"), 3, 0);
  DateTimePicker_Search_EndDate = datePicker(page, "DateTimePicker_Search_EndDate");
  grid->addWidget(DateTimePicker_Search_EndDate, 3, 1);
  grid->addWidget(makeControl<QLabel>(page, "Label_Search_Vans", "Van"), 1, 2);
  ComboBox_Search_Vans = dropDownList(page, "ComboBox_Search_Vans");
  grid->addWidget(ComboBox_Search_Vans, 1, 3);
  grid->addWidget(makeControl<QLabel>(page, "Label_Search_DropSlots", "Drop Slot"), 2, 2);
  ComboBox_Search_DropSlots = dropDownList(page, "ComboBox_Search_DropSlots");
  grid->addWidget(ComboBox_Search_DropSlots, 2, 3);
  grid->addWidget(makeControl<QLabel>(page, "Label_Search_DropOptions", "Option"), 3, 2);
  ComboBox_Search_DropOptions = dropDownList(page, "ComboBox_Search_DropOptions");
  grid->addWidget(ComboBox_Search_DropOptions, 3, 3);
  Button_Search = makeControl<QPushButton>(page, "Button_Search", "Search");
  Button_Search->setDefault(true);
  // The page's key handler clicks this button; without the assignment Enter would do nothing here.
  page->defaultButton = Button_Search;
  grid->addWidget(Button_Search, 3, 4);
  Panel_DropsSummary = makeControl<QLabel>(page, "Panel_DropsSummary");
  grid->addWidget(Panel_DropsSummary, 4, 0, 1, 6);
  grid->setColumnStretch(5, 1);
  connect(Button_Search, &QPushButton::clicked, this, [this] { Button_SearchClick(); });
  return page;
}

QWidget* TFrame_DropsList::buildItemsPage() {
  TabSheet_ItemsSearch = makeControl<QWidget>(this, "TabSheet_ItemsSearch");
  QWidget* page = TabSheet_ItemsSearch;
  auto* grid = new QGridLayout(page);
  grid->addWidget(makeControl<QLabel>(page, "Label_Items_Categories", "Category"), 0, 0);
  // This choice controls the item type box next to it: loadItemTypes shows and fills that box for
  // a single category and hides it when none is picked out.
  ComboBox_Items_Categories = dropDownList(page, "ComboBox_Items_Categories");
  grid->addWidget(ComboBox_Items_Categories, 0, 1);
  Label_Items_ItemType = makeControl<QLabel>(page, "Label_Items_ItemType", "Item Type");
  grid->addWidget(Label_Items_ItemType, 1, 0);
  JvCheckedComboBox_Items_ItemTypes = makeControl<TCheckedComboBox>(page, "JvCheckedComboBox_Items_ItemTypes");
  JvCheckedComboBox_Items_ItemTypes->setToolTip("Right click drop down list for options.");
  JvCheckedComboBox_Items_ItemTypes->setMinimumWidth(180);
  grid->addWidget(JvCheckedComboBox_Items_ItemTypes, 1, 1);
  grid->addWidget(makeControl<QLabel>(page, "Label_Items_ItemName", "Item Name"), 2, 0);
  Edit_Items_ItemName = makeControl<QLineEdit>(page, "Edit_Items_ItemName");
  grid->addWidget(Edit_Items_ItemName, 2, 1);
  grid->addWidget(makeControl<QLabel>(page, "Label_Items_StartDate", "Start Date"), 0, 2);
  DateTimePicker_Items_StartDate = datePicker(page, "DateTimePicker_Items_StartDate");
  grid->addWidget(DateTimePicker_Items_StartDate, 0, 3);
  grid->addWidget(makeControl<QLabel>(page, "Label_Items_EndDate", "End Date"), 1, 2);
  DateTimePicker_Items_EndDate = datePicker(page, "DateTimePicker_Items_EndDate");
  grid->addWidget(DateTimePicker_Items_EndDate, 1, 3);
  grid->addWidget(makeControl<QLabel>(page, "Label_Items_Action", "Action"), 2, 2);
  ComboBox_Items_Action = dropDownList(page, "ComboBox_Items_Action");
  // The order matters: prepareDropsQuery reads the index, with 1 for collecting and 2 for
  // delivering, and takes anything else as both.
  ComboBox_Items_Action->addItems({"Both", "Collecting", "Delivering"});
  grid->addWidget(ComboBox_Items_Action, 2, 3);
  Button_ListDrops = makeControl<QPushButton>(page, "Button_ListDrops", "List Drops");
  grid->addWidget(Button_ListDrops, 2, 4);
  Panel_Items_DropsSummary = makeControl<QLabel>(page, "Panel_Items_DropsSummary");
  grid->addWidget(Panel_Items_DropsSummary, 3, 0, 1, 6);
  grid->setColumnStretch(5, 1);
  // A new category only reloads the item types. The drops are not listed again until List Drops is
  // clicked.
  connect(ComboBox_Items_Categories, &QComboBox::currentIndexChanged, this, [this] {
    if (!settingUp_) ComboBox_Items_CategoriesChange();
  });
  connect(Button_ListDrops, &QPushButton::clicked, this, [this] { Button_ListDropsClick(); });
  return page;
}

QWidget* TFrame_DropsList::buildSettingsPage() {
  TabSheet_Settings = makeControl<QWidget>(this, "TabSheet_Settings");
  auto* column = new QVBoxLayout(TabSheet_Settings);
  column->addWidget(makeControl<QLabel>(TabSheet_Settings, "Label_Settings", "These settings affect this computer only."));
  CheckBox_NumericDates =
      makeControl<QCheckBox>(TabSheet_Settings, "CheckBox_NumericDates", "Show Numeric Drop Dates in List");
  column->addWidget(CheckBox_NumericDates);
  Button1 = makeControl<QPushButton>(TabSheet_Settings, "Button1", "Drops Fields Chooser");
  column->addWidget(Button1, 0, Qt::AlignLeft);
  column->addStretch(1);
  // clicked comes from the operator alone, unlike toggled. setup() can therefore set the box from
  // the stored option without running the handler.
  connect(CheckBox_NumericDates, &QCheckBox::clicked, this, [this] { CheckBox_NumericDatesClick(); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  return TabSheet_Settings;
}

void TFrame_DropsList::buildToolBar() {
  ToolBar_Drops = makeControl<QToolBar>(this, "ToolBar_Drops");
  ToolBar_Drops->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // Actions start disabled and are enabled by connectAction when they get a handler, so a button
  // with nothing behind it stays grey. An action added here needs a connectAction call before it
  // can be used.
  auto add = [this](QAction*& action, const char* name, const char* text) {
    action = ToolBar_Drops->addAction(text);
    action->setObjectName(name);
    action->setToolTip(text);
    action->setEnabled(false);
    return action;
  };
  add(ToolButton_NewDrop, "ToolButton_NewDrop", "New Drop");
  add(ToolButton_EditDrop, "ToolButton_EditDrop", "Edit Drop");
  add(ToolButton_DeleteSelectedDrops, "ToolButton_DeleteSelectedDrops", "Delete Selected Drops");
  ToolBar_Drops->addSeparator();
  add(ToolButton_RefreshList, "ToolButton_RefreshList", "Refresh List");
  ToolBar_Drops->addSeparator();
  add(ToolButton_DropHistory, "ToolButton_DropHistory", "Drop History");
  ToolBar_Drops->addSeparator();
  add(ToolButton_ResetList, "ToolButton_ResetList", "Reset List");
  add(ToolButton_PrintAllDrops, "ToolButton_PrintAllDrops", "Print All Drops in List");
  auto* printMenu = new QMenu(this);
  printMenu->setObjectName("PopupMenu_PrintAllDrops");
  PrintSeperateListsforEachVan1 = printMenu->addAction("Print Seperate Lists for Each Van");
  PrintSeperateListsforEachVan1->setObjectName("PrintSeperateListsforEachVan1");
  printMenu->setDefaultAction(PrintSeperateListsforEachVan1);
  PrintOneListforallVans1 = printMenu->addAction("Print One List for all Vans");
  PrintOneListforallVans1->setObjectName("PrintOneListforallVans1");
  // The menu hangs on the action, and the tool button made for that action takes it over. The
  // popup mode set further down decides how it opens.
  ToolButton_PrintAllDrops->setMenu(printMenu);
  add(ToolButton_PrintSelectedDrops, "ToolButton_PrintSelectedDrops", "Print Selected Drops Only");
  add(ToolButton_PrintItemLabels, "ToolButton_PrintItemLabels", "Print Item Labels for Selected Drops");
  auto* labelsMenu = new QMenu(this);
  labelsMenu->setObjectName("PopupMenu_PrintItemLabels");
  // These two entries have no action of their own.
  PrintCollectionItemLabelsforSelectedDrops1 = labelsMenu->addAction("Print Collection Item Labels for Selected Drops");
  PrintCollectionItemLabelsforSelectedDrops1->setObjectName("PrintCollectionItemLabelsforSelectedDrops1");
  PrintCollectionItemLabelsforAllDropsinList1 =
      labelsMenu->addAction("Print Collection Item Labels for All Drops in List");
  PrintCollectionItemLabelsforAllDropsinList1->setObjectName("PrintCollectionItemLabelsforAllDropsinList1");
  ToolButton_PrintItemLabels->setMenu(labelsMenu);
  add(ToolButton_PrintDropSummary, "ToolButton_PrintDropSummary", "Print Drop Summary");
  add(ToolButton_ExportListToCsv, "ToolButton_ExportListToCsv", "Export List to Excel CSV");
  ToolBar_Drops->addSeparator();
  add(ToolButton_MoveSelectedDrops, "ToolButton_MoveSelectedDrops", "Move Selected Drops");
  add(ToolButton_ViewMap, "ToolButton_ViewMap", "View Map");
  ToolBar_Drops->addSeparator();
  add(ToolButton_ViewDirections, "ToolButton_ViewDirections", "View Directions");
  ToolBar_Drops->addSeparator();
  add(ToolButton_MassDeleteDropSheets, "ToolButton_MassDeleteDropSheets",
      "Delete all drop sheet attachments older than a specified date.");
  // Hidden until setup() has asked whether the current operator may mass delete.
  ToolButton_MassDeleteDropSheets->setVisible(false);
  // MenuButtonPopup splits the button: the main part triggers the action and the arrow opens the
  // menu. The mode belongs to the button and not to the action, so the widget the toolbar made for
  // the action has to be looked up.
  for (QAction* a : {ToolButton_PrintAllDrops, ToolButton_PrintItemLabels})
    if (auto* b = qobject_cast<QToolButton*>(ToolBar_Drops->widgetForAction(a)))
      b->setPopupMode(QToolButton::MenuButtonPopup);

  connectAction(ToolButton_RefreshList, [this] { refreshList(true); });
  connectAction(ToolButton_ResetList, [this] { resetList(); });
}

void TFrame_DropsList::buildMenus() {
  PopupMenu_DropsView = new QMenu(this);
  PopupMenu_DropsView->setObjectName("PopupMenu_DropsView");
  // As on the toolbar, an entry is created grey and becomes usable through connectAction. The two
  // Cancel entries have no handler, so they are enabled by hand; choosing an entry closes a menu
  // in any case.
  auto add = [](QMenu* menu, QAction*& action, const char* name, const char* text) {
    action = menu->addAction(text);
    action->setObjectName(name);
    action->setEnabled(false);
  };
  add(PopupMenu_DropsView, EditDrop1, "EditDrop1", "Edit Drop");
  // A menu's default action is shown in bold; setting it does not by itself make a double click in
  // the list run it.
  PopupMenu_DropsView->setDefaultAction(EditDrop1);
  PopupMenu_DropsView->addSeparator();
  add(PopupMenu_DropsView, HighlightDropsItemsinItemsView1, "HighlightDropsItemsinItemsView1",
      "Highlight Drop's Items in Items View");
  PopupMenu_DropsView->addSeparator();
  add(PopupMenu_DropsView, ViewContact1, "ViewContact1", "View Contact");
  add(PopupMenu_DropsView, ViewInvoices1, "ViewInvoices1", "View Invoices");
  add(PopupMenu_DropsView, ViewallContactsDrops1, "ViewallContactsDrops1", "View all Contact's Drops");
  PopupMenu_DropsView->addSeparator();
  add(PopupMenu_DropsView, ViewDropHistory1, "ViewDropHistory1", "View Drop History");
  PopupMenu_DropsView->addSeparator();
  add(PopupMenu_DropsView, Cancel1, "Cancel1", "Cancel");
  Cancel1->setEnabled(true);  // closes the menu, nothing else

  PopupMenu_ItemsView = new QMenu(this);
  PopupMenu_ItemsView->setObjectName("PopupMenu_ItemsView");
  add(PopupMenu_ItemsView, EditItem1, "EditItem1", "Edit Item");
  PopupMenu_ItemsView->setDefaultAction(EditItem1);
  add(PopupMenu_ItemsView, EditItemsDrop1, "EditItemsDrop1", "Edit Item's Drop");
  PopupMenu_ItemsView->addSeparator();
  add(PopupMenu_ItemsView, HighlightItemsDropinDropView1, "HighlightItemsDropinDropView1",
      "Highlight Item's Drop in Drops View");
  PopupMenu_ItemsView->addSeparator();
  add(PopupMenu_ItemsView, Cancel2, "Cancel2", "Cancel");
  Cancel2->setEnabled(true);

  connectAction(HighlightDropsItemsinItemsView1, [this] { HighlightDropsItemsinItemsView1Click(); });
  connectAction(HighlightItemsDropinDropView1, [this] { HighlightItemsDropinDropView1Click(); });
}

// The one place where an action gets its handler. It records the action in builtActions_, connects
// it and enables it. The lambda owns its copy of the function, so callers may pass temporaries.
// Calling it twice for one action would connect two handlers, and one click would run both.
void TFrame_DropsList::connectAction(QAction* action, std::function<void()> run) {
  builtActions_.insert(action);
  connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
  action->setEnabled(true);
  // The drops-view actions follow the display mode.
  if (action == ToolButton_DeleteSelectedDrops || action == ToolButton_PrintAllDrops ||
      action == ToolButton_PrintSelectedDrops || action == ToolButton_PrintItemLabels)
    action->setEnabled(displayMode == kShowDrops);
}

// ---- set-up and reset ----------------------------------------------------------------------

void TFrame_DropsList::setup(bool pickerMode, DateTime date, int vanId, int slotId) {
  // While this flag is up, the date, van, slot and category signals are ignored, so the many
  // changes below do not each start a query.
  settingUp_ = true;
  // Lowers the flag even if a call below throws. A flag left up would make the day selectors
  // appear dead.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{settingUp_};

  clearList();
  ToolButton_MassDeleteDropSheets->setVisible(currentOperator.checkAllowMassDeleteDropSheets(false));
  displayMode = kShowDrops;
  {
    // displayMode has been set by hand just above, so the strip is moved silently. Its handler
    // would otherwise run before the columns are defined.
    const QSignalBlocker quiet(TabSet_DisplayMode);
    TabSet_DisplayMode->setCurrentIndex(0);
  }
  setStripBackground();

  // The field list is built with its defaults first and loadFromRegistry then reads what this
  // computer has saved, which close() writes back. buildColumns comes after both, so that the list
  // view is built from the loaded layout.
  columns.clear();
  columns.setDescription(fieldListSets::dropsList.description);
  columns.setRegistryKey(fieldListKeyPath(fieldListSets::dropsList));
  columns.addField("Date", true, 70, kColDate);
  columns.addField("Van", true, 100, kColVan);
  columns.addField("Time Slot", true, 120, kColTimeSlot);
  columns.addField("Name", true, 120, kColName);
  columns.addField("Address", true, 200, kColAddress);
  columns.addField("Post Code", true, 75, kColPostCode);
  columns.addField("Contact Type", true, 120, kColContactType);
  columns.addField("Del Count", true, 80, kColDelCount);
  columns.addField("Del Weight", true, 80, kColDelWeight);
  columns.addField("Col Count", true, 80, kColColCount);
  columns.addField("Col Weight", true, 80, kColColWeight);
  columns.addField("Revenue", true, 80, kColRevenue);
  columns.addField("Drop Ident", true, 50, kColDropIdent);
  columns.addField("Options", true, 50, kColOptions);
  columns.loadFromRegistry();
  buildColumns();

  CheckBox_NumericDates->setChecked(localOptions.dropListOptions.numericDate);
  // Must be set before loadSelectors, which reads it to decide whether the van and slot lists
  // offer an "all" entry.
  isPickerMode = pickerMode;
  loadSelectors();

  const int search = RzPageControl1->indexOf(TabSheet_Search);
  const int items = RzPageControl1->indexOf(TabSheet_ItemsSearch);
  // A picker has to end in one date, van and slot, so the pages that list drops across many days
  // are hidden and the picker heading takes the place of the top bar.
  if (isPickerMode) {
    RzPageControl1->setTabVisible(search, false);
    RzPageControl1->setTabVisible(items, false);
    Frame_JobInfo1->setInfoColour(kMoneyGreen);
    Panel_PickerTop->setVisible(true);
    Frame_TopBar1->setVisible(false);
  } else {
    RzPageControl1->setTabVisible(search, true);
    Panel_PickerTop->setVisible(false);
    Frame_TopBar1->setVisible(true);
  }

  // -1 stands for no known note, and an empty code for no day list. Both are cleared so that
  // nothing from an earlier use of the frame is taken for the new day.
  dayNoteId = -1;
  dayListCode.clear();
  // Kept in fields and not just applied, because the Reset List button runs resetList later and
  // must find its way back to the day the frame was opened on.
  startDate = date;
  startVanId = vanId;
  startSlotId = slotId;
  {
    const QSignalBlocker quiet(RzPageControl1);
    RzPageControl1->setCurrentWidget(TabSheet_Slots);
  }
  // Lowered by hand before resetList, which puts back the value it finds. Left up, the flag would
  // stay up during the first query and fill as well.
  settingUp_ = false;
  resetList();
}

// Fills each combo box together with the ComboBoxData that holds its ids; ids are later looked up
// through that pair, so a box must not be filled on its own. Call it with settingUp_ raised, as
// setup() does, because the filling emits change signals.
void TFrame_DropsList::loadSelectors() {
  auto load = [](ComboBoxData& data, const char* id, const char* text, const char* sql, bool allEntry,
                 QComboBox& box) {
    data.setIdFieldName(id);
    data.setTextFieldName(text);
    data.setQuery(sql);
    data.loadFromQuery(mainDatabase(), allEntry, box, false);
    // The first entry is selected, which is the "all" entry where the list has one. An empty list
    // gets -1, no selection.
    box.setCurrentIndex(data.count() > 0 ? 0 : -1);
  };
  const char* slotsQuery = "EXEC sp_DropSlots_selectDropSlots @excludeDisabled=1";
  const char* vans = "EXEC sp_vans_selectVans @excludeDisabled=1";
  const char* options = "EXEC sp_DropOptions_selectDropOptions";
  // In picker mode the day's slot and van lists have no "all" entry, since the choice made there
  // must name a real slot and van. The search page's lists below keep it in both modes.
  load(daySlots, "DropSlotId", "DropSlotName", slotsQuery, !isPickerMode, *ComboBox_DropSlots);
  load(dayVans, "VanId", "VanName", vans, !isPickerMode, *ComboBox_Vans);
  load(dayOptions, "DropOptionId", "DropOptionName", options, true, *ComboBox_DropOptions);
  load(searchSlots, "DropSlotId", "DropSlotName", slotsQuery, true, *ComboBox_Search_DropSlots);
  load(searchVans, "VanId", "VanName", vans, true, *ComboBox_Search_Vans);
  load(searchOptions, "DropOptionId", "DropOptionName", options, true, *ComboBox_Search_DropOptions);
  load(itemCategories, "CategoryId", "CategoryName", "EXEC sp_ItemCategories_selectCategories", true,
       *ComboBox_Items_Categories);
  // Runs after the categories are loaded because it reads the selected category. The category
  // box's own handler is silenced at this point.
  loadItemTypes();
  // Both van lists drop down every van.
  ComboBox_Vans->setMaxVisibleItems(std::max(1, ComboBox_Vans->count()));
  ComboBox_Search_Vans->setMaxVisibleItems(std::max(1, ComboBox_Search_Vans->count()));
}

void TFrame_DropsList::resetList() {
  {
    // The earlier value is kept and put back, not simply set to false, so that a call made while
    // the flag is already up does not lower it too early for its caller.
    const bool wasSettingUp = settingUp_;
    settingUp_ = true;
    struct Restore {
      bool& flag;
      bool value;
      ~Restore() { flag = value; }
    } restore{settingUp_, wasSettingUp};

    // These three put back the day the frame was opened on. A start id of -1 means that none was
    // given, and the box then keeps its present choice.
    MonthCalendar_DisplayDate->setSelectedDate(startDate.toQDate());
    if (startVanId != -1) ComboBox_Vans->setCurrentIndex(dayVans.indexOfId(startVanId));
    if (startSlotId != -1) ComboBox_DropSlots->setCurrentIndex(daySlots.indexOfId(startSlotId));
    ComboBox_DropOptions->setCurrentIndex(dayOptions.count() > 0 ? 0 : -1);
    Frame_JobInfo1->clear();

    Edit_DropIdentSearch->clear();
    Edit_Search_SearchFor->clear();
    ComboBox_Search_SearchWithin->setCurrentIndex(0);
    ComboBox_Search_SearchWithin->setMaxVisibleItems(ComboBox_Search_SearchWithin->count());
    ComboBox_Search_Vans->setCurrentIndex(searchVans.count() > 0 ? 0 : -1);
    ComboBox_Search_DropSlots->setCurrentIndex(searchSlots.count() > 0 ? 0 : -1);
    // The search and items pages both start with a range from today to 30 days ahead: on 1 March
    // the end date becomes 31 March.
    const QDate today = QDate::currentDate();
    DateTimePicker_Search_StartDate->setDate(today);
    DateTimePicker_Search_EndDate->setDate(today.addDays(30));
    Panel_DropsSummary->clear();

    ComboBox_Items_Categories->setCurrentIndex(itemCategories.count() > 0 ? 0 : -1);
    // Called directly because the category box's change handler does nothing while settingUp_ is
    // up. Without it the item types could belong to the category chosen before the reset.
    loadItemTypes();
    Edit_Items_ItemName->clear();
    ComboBox_Items_Action->setCurrentIndex(0);
    DateTimePicker_Items_StartDate->setDate(today);
    DateTimePicker_Items_EndDate->setDate(today.addDays(30));
    Panel_Items_DropsSummary->clear();
  }
  // Back to the drops view: the strip's change rebuilds the columns and fills the list.
  prepareDropsQuery(kDropsByDay);
  // Selecting a tab that is already current emits no change signal, so in that case the list has
  // to be filled directly.
  if (TabSet_DisplayMode->currentIndex() != kShowDrops)
    setDisplayModeTab(kShowDrops);
  else
    refreshList(false);
}

void TFrame_DropsList::adjustLayout() {
  // The layout keeps the strip at the foot and gives the list the height between the pages and
  // the strip; the first showing settles it.
  if (layout()) layout()->activate();
}

// Saves the column layout that the next setup() loads again, then empties the list. Without this
// call, changes to the layout made since the last save would not be kept.
void TFrame_DropsList::close() {
  columns.saveToRegistry();
  clearList();
}

void TFrame_DropsList::hideToolbar() { ToolBar_Drops->setVisible(false); }

// Moves the diary to a given day, van and slot and lists it with one query. The option box is left
// alone, so an option chosen earlier still narrows the result. The start values are not touched
// either: Reset List still returns to the day given to setup().
void TFrame_DropsList::showDay(DateTime date, int vanId, int slotId) {
  {
    // Without the flag, changing the date, van and slot would run up to three queries, the first
    // two for combinations nobody asked for. The block ends before the listing below, so the flag
    // is down again by then.
    settingUp_ = true;
    struct Done {
      bool& flag;
      ~Done() { flag = false; }
    } done{settingUp_};
    RzPageControl1->setCurrentWidget(TabSheet_Slots);
    MonthCalendar_DisplayDate->setSelectedDate(date.toQDate());
    ComboBox_Vans->setCurrentIndex(dayVans.indexOfId(vanId));
    ComboBox_DropSlots->setCurrentIndex(daySlots.indexOfId(slotId));
  }
  // Called outright because the three setters may have changed nothing, and even then the day
  // should be listed afresh.
  MonthCalendar_DisplayDateClick();
}

// ---- the query -----------------------------------------------------------------------------

void TFrame_DropsList::prepareDropsQuery(int kind) {
  // This method only prepares: it sets the procedure, its parameters, the caption and the day list
  // state. The page handlers call refreshList afterwards. The values are read from the controls
  // now, so a later change to a control needs another prepare to count.
  dropsQuery.setProcedure("sp_drops_selectDropsData");
  // A fixed locale keeps the day and month names in the captions English whatever the computer's
  // language is. Being static, it is built once.
  static const QLocale english(QLocale::English, QLocale::UnitedKingdom);
  switch (kind) {
    case kDropsByDay: {
      const DateTime date = getDisplayedDate();
      const int slotId = getSelectedSlotId(), vanId = getSelectedVanId();
      const int optionId = dayOptions.getSelectedId(*ComboBox_DropOptions);
      dropsQuery.addDate("startDate", date);
      // An id of -1 means no filter, so the parameter is left out and not sent as -1. The same
      // holds for the van and the option, and on the other pages.
      if (slotId != -1) dropsQuery.addInteger("dropSlotId", slotId);
      if (vanId != -1) dropsQuery.addInteger("vanId", vanId);
      if (optionId != -1) dropsQuery.addInteger("dropOptionId", optionId);
      const std::string vanText = vanId == -1 ? "All vans" : fromQ(ComboBox_Vans->currentText());
      // For 5 March 2024 this gives "Tuesday 5 March 2024", so with no van or option chosen the
      // caption reads "Drops for Tuesday 5 March 2024 - All vans".
      const std::string dateText = fromQ(english.toString(date.toQDate(), "dddd d MMMM yyyy"));
      if (isPickerMode)
        queryCaption = "Change Date, Van and Time Slot Combination";
      else if (optionId == -1)
        queryCaption = "Drops for " + dateText + " - " + vanText;
      else
        queryCaption = "Drops for " + dateText + " - " + vanText + " with " +
                       fromQ(ComboBox_DropOptions->currentText()) + " option";
      // Of the four kinds of query, only this one makes a day list; the others clear the code. The
      // option is not part of the code, so the same date, van and slot give the same code with or
      // without an option.
      isDayList = true;
      dayListCode = dropsDayListCode(date, vanId, slotId);
      break;
    }
    case kSearchDrops: {
      const std::string text = fromQ(Edit_Search_SearchFor->text());
      // With nothing typed, neither the mode nor the text is sent, and the van, slot, option and
      // dates alone decide what is found.
      if (!text.empty()) {
        const QString within = ComboBox_Search_SearchWithin->currentText();
        const char* mode = within == "Name and Address" ? "nameAndAddress"
                           : within == "Phone Numbers"  ? "phone"
                           : within == "Instructions"   ? "dropInstructions"
                                                        : "all";
        dropsQuery.addString("searchMode", mode);
        dropsQuery.addString("searchText", text);
      }
      const int slotId = searchSlots.getSelectedId(*ComboBox_Search_DropSlots);
      const int vanId = searchVans.getSelectedId(*ComboBox_Search_Vans);
      const int optionId = searchOptions.getSelectedId(*ComboBox_Search_DropOptions);
      if (slotId != -1) dropsQuery.addInteger("dropSlotId", slotId);
      if (vanId != -1) dropsQuery.addInteger("vanId", vanId);
      if (optionId != -1) dropsQuery.addInteger("dropOptionId", optionId);
      // The two dates are sent in every search, with or without text, so a drop outside the range
      // needs the dates widened first.
      dropsQuery.addDate("startDate", DateTime::fromQDate(DateTimePicker_Search_StartDate->date()));
      dropsQuery.addDate("endDate", DateTime::fromQDate(DateTimePicker_Search_EndDate->date()));
      queryCaption = "Search results";
      isDayList = false;
      dayListCode.clear();
      break;
    }
    case kFindDropIdent:
      // Button_FindClick has already refused text that does not parse, so the 0 is a fallback.
      // parseDropIdent gives nothing below 1, so 0 cannot be mistaken for an ident that was
      // entered.
      dropsQuery.addInteger("dropId", parseDropIdent(fromQ(Edit_DropIdentSearch->text())).value_or(0));
      queryCaption = "Find Drop Ident Results";
      isDayList = false;
      dayListCode.clear();
      break;
    case kDropsByItems: {
      // The page's own criteria narrow the list.
      const int categoryId = itemCategories.getSelectedId(*ComboBox_Items_Categories);
      if (categoryId != -1) dropsQuery.addInteger("itemCategoryId", categoryId);
      // isVisibleTo asks whether the box would show if the page did, so the answer does not depend
      // on which tab is in front; isVisible would be false whenever another page is open. A hidden
      // box means no single category is chosen, and then no type list is sent.
      if (JvCheckedComboBox_Items_ItemTypes->isVisibleTo(TabSheet_ItemsSearch)) {
        // Entry i of the box belongs to entry i of itemTypes, because fillCheckedComboBox fills
        // one from the other. Changing either alone would send the wrong ids.
        std::vector<int32_t> ticked;
        for (int i = 0; i < itemTypes.count(); ++i)
          if (JvCheckedComboBox_Items_ItemTypes->isChecked(i)) ticked.push_back(itemTypes.getId(i));
        dropsQuery.addIntegerList("itemTypeIdsList", ticked);
      }
      const std::string name = fromQ(Edit_Items_ItemName->text());
      if (!name.empty()) dropsQuery.addString("itemNameSearchText", name);
      dropsQuery.addDate("startDate", DateTime::fromQDate(DateTimePicker_Items_StartDate->date()));
      dropsQuery.addDate("endDate", DateTime::fromQDate(DateTimePicker_Items_EndDate->date()));
      const int action = ComboBox_Items_Action->currentIndex();
      // Index 1 gives "collecting" and 2 gives "delivering". Index 0 gives "both", and so does -1,
      // a box with no selection.
      dropsQuery.addString("itemAction", action == 1 ? "collecting" : action == 2 ? "delivering" : "both");
      queryCaption = "Drops by items";
      isDayList = false;
      dayListCode.clear();
      break;
    }
    default:
      break;
  }
  // An unknown kind sets no caption of its own, so the bar keeps showing the text of the query
  // before it.
  if (!queryCaption.empty()) Frame_TopBar1->setCaption(queryCaption);
}

// ---- page handlers -------------------------------------------------------------------------

void TFrame_DropsList::MonthCalendar_DisplayDateClick() {
  // The common end of the day page's paths: the calendar, the van and slot boxes, the slot buttons
  // and showDay all come here to prepare and then fill. The order matters, since filling first
  // would show the day chosen before.
  prepareDropsQuery(kDropsByDay);
  refreshList(true);
}

void TFrame_DropsList::SpeedButton_DayPrevClick() {
  // Moving the calendar is enough, because its selectionChanged signal lists the day. A call to
  // the handler here would run the query twice. addDays crosses month ends: one day before 1 March
  // 2024 is 29 February 2024.
  MonthCalendar_DisplayDate->setSelectedDate(MonthCalendar_DisplayDate->selectedDate().addDays(-1));
}

void TFrame_DropsList::SpeedButton_DayNextClick() {
  MonthCalendar_DisplayDate->setSelectedDate(MonthCalendar_DisplayDate->selectedDate().addDays(1));
}

void TFrame_DropsList::stepTimeSlot(int step) {
  const int count = ComboBox_DropSlots->count();
  // Leaves before the remainder is taken below, which would otherwise divide by zero.
  if (count == 0) return;
  // Adding count before taking the remainder keeps the result from going negative. With 5 entries,
  // a step of -1 from entry 0 gives (0 - 1 + 5) % 5 = 4, and a step of 1 from entry 4 gives 10 % 5
  // = 0.
  const int at = ComboBox_DropSlots->currentIndex();
  // Past either end to the other, "(all)" included; from no selection to the first or last.
  int next = at < 0 ? (step > 0 ? 0 : count - 1) : (at + step + count) % count;
  {
    // The box's own change signal would list the day, and so does the call below. Blocking the
    // signal leaves one query, and the explicit call also covers a box with a single entry, where
    // the step changes nothing.
    const QSignalBlocker quiet(ComboBox_DropSlots);
    ComboBox_DropSlots->setCurrentIndex(next);
  }
  MonthCalendar_DisplayDateClick();
}

void TFrame_DropsList::SpeedButton1Click() { stepTimeSlot(-1); }

void TFrame_DropsList::SpeedButton2Click() { stepTimeSlot(1); }

void TFrame_DropsList::Button_SearchClick() {
  prepareDropsQuery(kSearchDrops);
  refreshList(false);
}

void TFrame_DropsList::Button_FindClick() {
  const std::string text = fromQ(Edit_DropIdentSearch->text());
  // Tested apart from the check below so that an empty box gets its own message and not "invalid".
  if (text.empty()) {
    errorBox(this, "No Drop Ident", "No drop ident entered");
    return;
  }
  // Both tests must pass, and parseDropIdent is strict: "-3" and "12.5" can be typed past the key
  // filter but are refused here, as is a number too large for an int. Returning before the prepare
  // leaves the current query and list as they were.
  if (!isNumberText(text) || !parseDropIdent(text)) {
    errorBox(this, "Invalid Drop Ident", "Entered drop ident is invalid");
    return;
  }
  prepareDropsQuery(kFindDropIdent);
  refreshList(false);
}

void TFrame_DropsList::Button_ListDropsClick() {
  // The check applies only when the type box is shown, that is, when one category is chosen.
  // Having no type ticked is refused before the query is prepared; a category without item types
  // ends here too, since its box has nothing to tick.
  if (JvCheckedComboBox_Items_ItemTypes->isVisibleTo(TabSheet_ItemsSearch)) {
    bool anyTicked = false;
    for (int i = 0; i < JvCheckedComboBox_Items_ItemTypes->count() && !anyTicked; ++i)
      anyTicked = JvCheckedComboBox_Items_ItemTypes->isChecked(i);
    if (!anyTicked) {
      errorBox(this, "No Item Types Selected",
               "No item types are selected, please select one or more item types from the Item Types drop down.");
      return;
    }
  }
  prepareDropsQuery(kDropsByItems);
  refreshList(true);
}

void TFrame_DropsList::Button_VanAvailabilityClick() {
  {
    // The inner block destroys the dialog before the list is refilled. The list is refreshed
    // however the dialog was closed, because its result is not looked at.
    TForm_VanAvailability dialog(window());
    dialog.setup(getDisplayedDate());
    showModal(dialog);
  }
  refreshList(true);
}

void TFrame_DropsList::ComboBox_Items_CategoriesChange() { loadItemTypes(); }

// Puts the cursor in the main edit of the page just opened, so the operator can type at once. The
// day and settings pages have no such edit, and the focus is left alone.
void TFrame_DropsList::RzPageControl1Change() {
  QWidget* page = RzPageControl1->currentWidget();
  if (page == TabSheet_DropIdent)
    Edit_DropIdentSearch->setFocus();
  else if (page == TabSheet_Search)
    Edit_Search_SearchFor->setFocus();
  else if (page == TabSheet_ItemsSearch)
    Edit_Items_ItemName->setFocus();
}

// Makes the type box match the selected category. Whether that box is shown doubles as state:
// prepareDropsQuery and Button_ListDropsClick read it to know if a type filter applies, so the box
// must not be shown or hidden for other reasons.
void TFrame_DropsList::loadItemTypes() {
  const int categoryId = itemCategories.getSelectedId(*ComboBox_Items_Categories);
  if (categoryId == -1) {
    // The old types are removed as well as hidden, so nothing of the previous category is left in
    // the box.
    itemTypes.clear();
    itemTypes.fillCheckedComboBox(*JvCheckedComboBox_Items_ItemTypes);
    JvCheckedComboBox_Items_ItemTypes->setVisible(false);
    Label_Items_ItemType->setVisible(false);
    return;
  }
  DataSet ds;
  // Cleared before the read, so a query that fails leaves an empty box and not the types of the
  // category chosen before.
  itemTypes.clear();
  if (mainDatabase().RunSelectQuery(ds, "EXEC sp_weights_selectWeightDescriptions @categoryId=" +
                                            std::to_string(categoryId))) {
    for (; !ds.eof(); ds.next())
      itemTypes.add(ds.fieldByName("WeightId").asInteger(), ds.fieldByName("WeightDescription").asString());
  }
  itemTypes.fillCheckedComboBox(*JvCheckedComboBox_Items_ItemTypes);
  // A new category starts with its types all ticked, so List Drops works at once and the operator
  // unticks what is not wanted.
  JvCheckedComboBox_Items_ItemTypes->setAllChecked(true);
  JvCheckedComboBox_Items_ItemTypes->setVisible(true);
  Label_Items_ItemType->setVisible(true);
}

// ---- getters -------------------------------------------------------------------------------

const dropsListViewEntryData_t* TFrame_DropsList::rowRecord(int row) const {
  // Turns a list row into its record, or null when there is none. The getters below rely on this
  // test and pass on -1, the value for no selection, without checking it themselves.
  if (row < 0 || row >= RzListView_Drops->rowCount()) return nullptr;
  // The row carries an index into rows as its payload, so the order of the list need not match the
  // order of the vector. The index is checked as well, since list and vector are separate
  // containers.
  const std::int64_t index = RzListView_Drops->payload(row);
  if (index < 0 || index >= static_cast<std::int64_t>(rows.size())) return nullptr;
  // The pointer leads into the vector itself. Use it at once and don't keep it: refilling or
  // clearing rows makes it invalid.
  return &rows[static_cast<size_t>(index)];
}

// -1 stands for no such row, and the getters built on this one hand it on to their callers.
int TFrame_DropsList::getDropIdAt(int row) const {
  const dropsListViewEntryData_t* r = rowRecord(row);
  return r ? r->dropId : -1;
}

int TFrame_DropsList::selectedRow() const { return listViewItemIndex(RzListView_Drops); }

int TFrame_DropsList::getSelectedDropId() const { return getDropIdAt(selectedRow()); }

int TFrame_DropsList::getSelectedItemId() const {
  // In the drops view a row stands for a whole drop, so there is no item to name even with a row
  // selected.
  if (displayMode == kShowDrops) return -1;
  const dropsListViewEntryData_t* r = rowRecord(selectedRow());
  return r ? r->itemId : -1;
}

// Reads the address id from the database at each call and not from the row. -1 covers three cases
// alike: no drop selected, a failed read, and a drop that is no longer in the table.
int TFrame_DropsList::getSelectedDropAddressId() const {
  const int dropId = getSelectedDropId();
  if (dropId == -1) return -1;
  DataSet ds;
  if (!mainDatabase().RunSelectQuery(ds, "select fkDropAddressId from drops where DropId=" + std::to_string(dropId)) ||
      ds.eof())
    return -1;
  return ds.field(0).asInteger();
}

// Goes from the selected drop to its address and from there to the contact. A -1 from the first
// step ends the chain, so no address is looked up for it.
int TFrame_DropsList::getSelectedDropContactId() const {
  const int addressId = getSelectedDropAddressId();
  return addressId == -1 ? -1 : readAddressContactId(addressId);
}

DateTime TFrame_DropsList::getDisplayedDate() const {
  return DateTime::fromQDate(MonthCalendar_DisplayDate->selectedDate());
}

// -1 here means that no single van is picked out; prepareDropsQuery then leaves the van filter off
// and writes "All vans" in the caption.
int TFrame_DropsList::getSelectedVanId() const { return dayVans.getSelectedId(*ComboBox_Vans); }

int TFrame_DropsList::getSelectedSlotId() const { return daySlots.getSelectedId(*ComboBox_DropSlots); }

// ---- the day tools' steps ------------------------------------------------------------------



// ---- the day note, the day options and the day's drop sheets ---------------------------------

namespace {

// A note as one log line: carriage returns dropped, each line feed written as "\n".
std::string dayNoteLogText(const std::string& text) {
  // For example, "Van 2 late", a Windows line end and "Call first" come out as "Van 2 late\nCall
  // first", where the \n is two visible characters. A backslash already in the note is copied
  // unchanged, so the result is for reading and not for turning back into the note.
  std::string out;
  for (char c : text) {
    if (c == '\r') continue;
    if (c == '\n')
      out += "\\n";
    else
      out += c;
  }
  return out;
}

std::string dayNoteLogDate(DateTime date) { return date.toQDate().toString("dd/MM/yyyy").toStdString(); }

}  // namespace

// Reads the shown day's note and sets dayNoteId, the memo and the buttons to match. The rule it
// keeps is that Add shows only when the day is known to have no note, and Edit and Delete can be
// used only when one was found. The add, edit and delete methods rely on it to bring the page up
// to date.
void TFrame_DropsList::loadDayNote() {
  StoredProc call;
  call.setProcedure("sp_DayNotes_selectDayNotes");
  call.addDate("dayNoteDate", getDisplayedDate());
  DataSet ds;
  if (!mainDatabase().RunSelectQuery(ds, call.getText())) {
    // Not known whether the day has a note: neither "Add Day Note" (a second note) nor an empty
    // note is offered, only the panel's Refresh.
    dayNoteId = -1;
    Panel_DayNote->setVisible(true);
    Button_EditDayNote->setEnabled(false);
    Button_AddDayNote->setVisible(false);
    Button_DeleteDayNote->setVisible(false);
    Memo_DayNoteText->clear();
    showMessageBox(this, "Error", mainDatabase().getLastError(), MsgIcon::Error);
    return;
  }
  const bool found = !ds.eof();
  // Only the first row is used, so the page handles one note for a day.
  dayNoteId = found ? ds.fieldByName("DayNoteId").asInteger() : -1;
  Panel_DayNote->setVisible(found);
  // Enabled again here because an earlier failed read may have disabled it.
  Button_EditDayNote->setEnabled(true);
  Button_AddDayNote->setVisible(!found);
  Button_DeleteDayNote->setVisible(found);
  Memo_DayNoteText->setPlainText(found ? toQ(ds.fieldByName("DayNoteText").asString()) : QString());
}

void TFrame_DropsList::addDayNote() {
  if (!currentOperator.checkAllowAddEditDayNotes(true)) return;
  TForm_DayNoteEdit dialog(window());
  // An id of -1 asks the dialog for a new note, while editDayNote passes the id of the existing
  // one.
  dialog.setup(-1, getDisplayedDate());
  showModal(dialog);
  if (!dialog.wasSaved()) return;
  // Reloaded before logging, because the log line takes its text from the memo. Logging first
  // would record what the memo held before the save.
  loadDayNote();
  currentOperator.logActivity("Added day note " + dayNoteLogDate(getDisplayedDate()) + " " +
                              dayNoteLogText(fromQ(Memo_DayNoteText->toPlainText())));
}

void TFrame_DropsList::editDayNote() {
  // The note is read again first, as another operator may have changed or deleted it since the day
  // was shown. A double click on the memo also lands here, so the test below has to cope with a
  // day whose note is gone or could not be read; both leave -1.
  loadDayNote();
  if (dayNoteId == -1) return;
  if (!currentOperator.checkAllowAddEditDayNotes(true)) return;
  TForm_DayNoteEdit dialog(window());
  dialog.setup(dayNoteId, getDisplayedDate());
  showModal(dialog);
  if (!dialog.wasSaved()) return;
  loadDayNote();
  currentOperator.logActivity("Edited day note " + dayNoteLogDate(getDisplayedDate()) + " " +
                              dayNoteLogText(fromQ(Memo_DayNoteText->toPlainText())));
}

void TFrame_DropsList::deleteDayNote() {
  if (!currentOperator.checkAllowAddEditDayNotes(true)) return;
  // The fresh read makes sure that the id deleted below belongs to the day now shown and that the
  // operator sees the current note when asked to confirm.
  loadDayNote();
  if (dayNoteId == -1) return;
  if (showMessageBox(this, "Delete Day Note", "Are you sure that you want to delete this day note?", MsgIcon::None,
                     MsgYes | MsgNo) != MsgYes)
    return;
  // RunExecQuery reports failure by throwing DatabaseError, while RunSelectQuery returns false.
  // The early return in the handler keeps a failed delete out of the activity log and leaves the
  // note on the page.
  try {
    mainDatabase().RunExecQuery("EXEC sp_DayNotes_deleteDayNote @dayNoteId=" + std::to_string(dayNoteId));
  } catch (const DatabaseError& e) {
    showMessageBox(this, "Error", e.what(), MsgIcon::Error);
    return;
  }
  // After the delete this finds no note, which hides the panel and brings the Add button back.
  loadDayNote();
  currentOperator.logActivity("Deleted day note " + dayNoteLogDate(getDisplayedDate()));
}

// Gives the position of an option id, or -1. That position is also the option's row in the check
// list and its place in the names read by loadDayOptions, which is what lets an id from the
// database find its entry.
int TFrame_DropsList::indexOfDayOption(int id) const {
  const auto at = std::find(dayOptionIds.begin(), dayOptionIds.end(), id);
  return at == dayOptionIds.end() ? -1 : static_cast<int>(at - dayOptionIds.begin());
}

// Shows the day's options in one of two forms. An operator who may set them gets a check list of
// the enabled options with the day's ones ticked; others get a plain list of just the day's
// options. dayOptionIds is filled in both cases and keeps the same order as the entries.
void TFrame_DropsList::loadDayOptions() {
  dayOptionIds.clear();
  const bool canSet = currentOperator.checkAllowSetDayOptions(false);
  // Filling the check list is no tick.
  const QSignalBlocker quiet(CheckListBox_DayOptions);
  CheckListBox_DayOptions->setVisible(canSet);
  ListBox_DayOptions->setVisible(!canSet);
  CheckListBox_DayOptions->clear();
  ListBox_DayOptions->clear();

  // A read that fails leaves both lists empty, with nothing to tick: a tick would rewrite the
  // day's links from a list that is not the stored one.
  auto failed = [this] {
    dayOptionIds.clear();
    CheckListBox_DayOptions->clear();
    ListBox_DayOptions->clear();
    showMessageBox(this, "Error", mainDatabase().getLastError(), MsgIcon::Error);
  };
  std::vector<std::string> names;
  DataSet ds;
  if (!mainDatabase().RunSelectQuery(
          ds, "select DayOptionId, DayOptionName from DayOptions where disabled=0 order by SortOrder"))
    return failed();
  for (; !ds.eof(); ds.next()) {
    const std::string name = ds.fieldByName("DayOptionName").asString();
    // Giving the list as the parent in the constructor appends the entry, so rows follow the
    // query's SortOrder. The id is pushed in the same pass of the loop; skipping an entry without
    // skipping its id would shift the later ticks to the wrong options.
    if (canSet) {
      auto* entry = new QListWidgetItem(toQ(name), CheckListBox_DayOptions);
      entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
      entry->setCheckState(Qt::Unchecked);
    } else {
      names.push_back(name);
    }
    dayOptionIds.push_back(ds.fieldByName("DayOptionId").asInteger());
  }
  // With no enabled options there is nothing a link could match, so the second query is not
  // needed.
  if (dayOptionIds.empty()) return;
  DataSet links;
  if (!mainDatabase().RunSelectQuery(
          links, "select fkDayOptionId from DayOptionsLinks where DayOptionDate=" + dateToSqlConvert(getDisplayedDate())))
    return failed();
  for (; !links.eof(); links.next()) {
    // With ids 4, 7 and 9 loaded, a link to 7 gives position 1, and that row is ticked or that
    // name is added. The plain list therefore follows the order in which the links are read, not
    // SortOrder.
    const int at = indexOfDayOption(links.field(0).asInteger());
    if (at == -1) continue;  // a disabled or missing option
    if (canSet)
      CheckListBox_DayOptions->item(at)->setCheckState(Qt::Checked);
    else
      ListBox_DayOptions->addItem(toQ(names[static_cast<size_t>(at)]));
  }
}

// Saves the whole set of ticks after each change and not just the one that changed. The day's
// links are deleted and written again from the check list, so the list must hold the stored state
// before a tick is accepted; loadDayOptions sees to that.
void TFrame_DropsList::CheckListBox_DayOptionsClickCheck() {
  // Read once, so the delete and the inserts are sure to use the same day.
  const DateTime date = getDisplayedDate();
  try {
    TDataModule_SQLServer& data = mainDatabase();
    // The delete and the inserts stand or fall together: a refused insert keeps the day's links.
    TransactionGuard transaction(data);
    data.RunExecQuery("delete from DayOptionsLinks where DayOptionDate=" + dateToSqlConvert(date));
    // With ids 4, 7 and 9 and the first and last ticked, two rows are inserted, for 4 and 9. With
    // nothing ticked the delete stands alone and the day ends up without links.
    for (size_t i = 0; i < dayOptionIds.size(); ++i) {
      QListWidgetItem* entry = CheckListBox_DayOptions->item(static_cast<int>(i));
      if (entry == nullptr || entry->checkState() != Qt::Checked) continue;
      data.RunExecQuery("insert into DayOptionsLinks(fkDayOptionId,DayOptionDate) values(" +
                        std::to_string(dayOptionIds[i]) + ",'" + dateToSqlText(date) + "')");
    }
    // Reached only if every statement went through. An exception leaves the block before this
    // line, so the changes are not committed.
    transaction.commit();
  } catch (const DatabaseError& e) {
    showMessageBox(this, "Error", e.what(), MsgIcon::Error);
    loadDayOptions();  // the ticks as stored
  }
}

// The button's caption becomes the bare count of the shown day's attachments, for example "3" in
// place of "Att"; the tooltip still says what the button is for.
void TFrame_DropsList::updateDayAttachmentsCount() {
  Button_Att->setText(QString::number(countAttachments(-1, -1, true, getDisplayedDate())));
}

void TFrame_DropsList::viewDayAttachments() {
  {
    TForm_AttachmentsManager manager(window());
    manager.open(-1, -1, true, getDisplayedDate());
    showModal(manager);
  }
  // Counted again once the manager has closed, since attachments may have been added or removed in
  // it. The block above destroys the window first.
  updateDayAttachmentsCount();
}
