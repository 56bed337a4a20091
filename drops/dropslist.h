#pragma once
// The drops diary: the drops listed by day, van and time slot, by a text search over a date
// range, by drop ident or by the items they carry, one line per drop or one per linked item,
// coloured by kind, with the day's load against the vans' capacity. On the Drops section in
// normal mode; inside the job picker in picker mode, where only a date, van and time slot are
// chosen.
//
//   frame.setup(false, DateTime::now(), getDefaultCollectionVanId(), -1);  // every log-in
//   frame.showDay(date, vanId, slotId);                                    // a scanned "DL-" code
//   frame.close();                                                         // every log-out
//
// The query of the last page used is kept (dropsQuery) and every refresh runs it again; the
// lines of the list are one record each in rows, linked by the line's payload (the record's
// index), which drawing, selection and the actions read.
#include <QColor>
#include <QWidget>

#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "drops/droprecords.h"
#include "drops/vansdayinfo.h"
#include "ui/comboboxdata.h"
#include "ui/fieldlist.h"
#include "values/datetime.h"
#include "values/sqlbuilders.h"

class QAction;
class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFileDialog;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabBar;
class QTabWidget;
class QToolBar;
class QToolButton;
class RecordListRows;
class RecordListView;
class TCheckedComboBox;
class TFrame_JobInfo;
class TFrame_TopBar;

struct dropsListViewEntryData_t {
  int dropId = -1;
  int itemId = -1;  // -1 in the drops view
  std::string postCode;
  int collectionCount = 0;  // 0 on item lines
  int deliveryCount = 0;    // 0 on item lines
  QColor textColour;
};

class TFrame_DropsList : public QWidget {
  Q_OBJECT
 public:
  // The kinds of prepareDropsQuery.
  enum QueryKind { kDropsByDay = 0, kSearchDrops = 1, kDropsByItems = 3, kFindDropIdent = 4 };
  // The display modes of the tab strip.
  enum DisplayMode { kShowDrops = 0, kShowItems = 1, kShowCollectionItems = 2, kShowDeliveryItems = 3 };
  // The drops view's column ids, kept in the per-computer settings: never renumber them.
  enum ColumnId {
    kColDate = 1,
    kColVan,
    kColTimeSlot,
    kColName,
    kColAddress,
    kColPostCode,
    kColContactType,
    kColDelCount,
    kColDelWeight,
    kColColCount,
    kColColWeight,
    kColRevenue,
    kColDropIdent,
    kColOptions
  };
  static constexpr int kDropsLimit = 10000;

  explicit TFrame_DropsList(QWidget* parent = nullptr);
  ~TFrame_DropsList() override;

  void setup(bool pickerMode, DateTime date, int vanId, int slotId);
  void adjustLayout();
  // Log-out: the column choice stored, the list emptied.
  void close();
  // The Drops by Day page on that day, van and slot (an id not listed counts as "(all)").
  void showDay(DateTime date, int vanId, int slotId);
  void resetList();
  void prepareDropsQuery(int kind);
  // Runs the prepared query and fills the list; keepState keeps the selection and scroll place.
  void refreshList(bool keepState);
  void clearList();
  void buildColumns();
  void updateDropsColumns();
  void addItemsViewColumn(const std::string& caption, int width);
  void loadItemTypes();
  void hideToolbar();

  // Row index in the list's current order; -1 for -1 or a row outside the list.
  int getDropIdAt(int row) const;
  int getSelectedDropId() const;
  int getSelectedItemId() const;
  int getSelectedDropAddressId() const;
  int getSelectedDropContactId() const;
  DateTime getDisplayedDate() const;
  int getSelectedVanId() const;
  int getSelectedSlotId() const;
  const VansDayInfo& getVansDayInfo() const { return vansDayInfo; }

  bool getIsPickerMode() const { return isPickerMode; }
  int getDisplayMode() const { return displayMode; }
  const StoredProc& getDropsQuery() const { return dropsQuery; }
  bool getIsDayList() const { return isDayList; }
  const std::string& getDayListCode() const { return dayListCode; }
  const std::vector<dropsListViewEntryData_t>& getRows() const { return rows; }
  // The record of a list row (in the list's current order); null outside the list.
  const dropsListViewEntryData_t* rowRecord(int row) const;
  // The drops the last fill read, in query order.
  const DropRecords& getDropRecords() const { return dropRecords; }
  const FieldList& getColumns() const { return columns; }

  // The day's note, options and scanned drop sheets, always of the calendar's date: each fill
  // reloads them on the Drops by Day page.
  void loadDayNote();
  // Adding, editing and deleting need AllowAddEditDayNotes (asked, with the override); each
  // reads the stored note first and writes the activity log line after a change.
  void addDayNote();
  void editDayNote();
  void deleteDayNote();
  int getDayNoteId() const { return dayNoteId; }
  // With AllowSetDayOptions every enabled option, the day's ticked; without it only the names
  // of the day's options.
  void loadDayOptions();
  int indexOfDayOption(int id) const;
  const std::vector<int>& getDayOptionIds() const { return dayOptionIds; }
  // Writes the day's options from the ticks in one transaction (a failure keeps them as stored).
  void CheckListBox_DayOptionsClickCheck();
  void updateDayAttachmentsCount();
  void viewDayAttachments();

  // The drop actions of the tool bar, the menus and the list's keys (drops/dropsactions.cpp).
  // Each acts on the selected line's drop, item or contact and does nothing without one.
  void newDrop();
  void editSelectedDrop();
  void editSelectedItem();
  // The selected drops with their links and history, in one transaction; the items stay, their
  // collected dates and delivery drops following their remaining drops.
  void deleteSelectedDrops();
  void printSelectedDropSummary();
  // The selected drops to the job chosen in the job picker, with their items' dates and their
  // history, in one transaction (drops/dropsmove.cpp).
  void moveSelectedDrops();
  // tab 0 the contact, 1 its invoices, 2 its drops.
  void viewSelectedDropContact(int tab);
  // The post codes of every drop of the query, for a batch geocoding page, on the clipboard.
  void exportDropsMap();
  std::string dropsMapText() const;
  void massDeleteDropSheets();
  void RzListView_DropsDblClick();
  // The selected drop's history (drops/drophistory.h).
  void showSelectedDropHistory();

  // The list's small outputs (drops/dropslistoutputs.cpp). The list as shown, to a CSV file.
  void exportListToCsv();
  // The map of, or directions to, the selected drop's address; nothing without a selected drop.
  void viewSelectedDropMap();
  void viewSelectedDropDirections();
  // The collection item labels of the selected drops, or of every drop in the list, walked in
  // list order and stopped after the first drop with a failed label.
  void printSelectedDropsLabels();
  void printAllDropsLabels();
  // Every collection item label of the drop tried, each failure in its own box; false when
  // any failed. A drop without collection items gives true.
  bool printDropCollectionLabels(int dropId);
  static bool containsDropId(const std::vector<int>& dropIds, int id);

  // Drop sheets (drops/dropsheets.cpp): one job per van of the list (vans without a drop to
  // print skipped) or one for all vans, of every drop or of the selected ones only.
  void printDropsLists(bool perVan, bool selectedOnly);
  // One job of these drops, in the order the drops query returns them; nothing for none. False
  // when a read of its drops failed (the error shown): nothing of the job printed or logged.
  bool printDropSheets(const std::string& title, const std::vector<int>& dropIds, bool selectedOnly);

  // Handlers, as the controls call them.
  void MonthCalendar_DisplayDateClick();
  void SpeedButton_DayPrevClick();
  void SpeedButton_DayNextClick();
  void SpeedButton1Click();  // previous time slot
  void SpeedButton2Click();  // next time slot
  void Button_SearchClick();
  void Button_FindClick();
  void Button_ListDropsClick();
  void Button_VanAvailabilityClick();
  void ComboBox_Items_CategoriesChange();
  void RzPageControl1Change();
  void TabSet_DisplayModeClick();
  void CheckBox_NumericDatesClick();
  void Button1Click();  // "Drops Fields Chooser"
  void HighlightDropsItemsinItemsView1Click();
  void HighlightItemsDropinDropView1Click();

  // Connects a tool bar or menu action that is built, and enables it (those not yet built stay
  // disabled). The four drops-view actions then follow the display mode.
  void connectAction(QAction* action, std::function<void()> run);
  bool isActionBuilt(const QAction* action) const { return builtActions_.count(action) != 0; }

  // The controls, by the names scripts and tests find them.
  TFrame_TopBar* Frame_TopBar1 = nullptr;
  QLabel* Panel_PickerTop = nullptr;
  QTabWidget* RzPageControl1 = nullptr;

  QWidget* TabSheet_Slots = nullptr;
  QCalendarWidget* MonthCalendar_DisplayDate = nullptr;
  QComboBox* ComboBox_Vans = nullptr;
  QComboBox* ComboBox_DropSlots = nullptr;
  QComboBox* ComboBox_DropOptions = nullptr;
  QToolButton* SpeedButton_DayPrev = nullptr;
  QToolButton* SpeedButton_DayNext = nullptr;
  QToolButton* SpeedButton1 = nullptr;
  QToolButton* SpeedButton2 = nullptr;
  TFrame_JobInfo* Frame_JobInfo1 = nullptr;
  QPushButton* Button_VanAvailability = nullptr;
  QPushButton* Button_Att = nullptr;
  QLabel* Panel_NotAllVansAvailable = nullptr;
  QWidget* Panel_DayNote = nullptr;
  QPlainTextEdit* Memo_DayNoteText = nullptr;
  QPushButton* Button_RefreshDayNote = nullptr;
  QPushButton* Button_EditDayNote = nullptr;
  QPushButton* Button_AddDayNote = nullptr;
  QPushButton* Button_DeleteDayNote = nullptr;
  QLabel* Panel_DayOptions = nullptr;
  QListWidget* CheckListBox_DayOptions = nullptr;
  QListWidget* ListBox_DayOptions = nullptr;
  QPushButton* Button_RefreshDayOptions = nullptr;

  QWidget* TabSheet_DropIdent = nullptr;
  QLineEdit* Edit_DropIdentSearch = nullptr;
  QPushButton* Button_Find = nullptr;

  QWidget* TabSheet_Search = nullptr;
  QLineEdit* Edit_Search_SearchFor = nullptr;
  QComboBox* ComboBox_Search_SearchWithin = nullptr;
  QDateEdit* DateTimePicker_Search_StartDate = nullptr;
  QDateEdit* DateTimePicker_Search_EndDate = nullptr;
  QComboBox* ComboBox_Search_Vans = nullptr;
  QComboBox* ComboBox_Search_DropSlots = nullptr;
  QComboBox* ComboBox_Search_DropOptions = nullptr;
  QPushButton* Button_Search = nullptr;
  QLabel* Panel_DropsSummary = nullptr;

  QWidget* TabSheet_ItemsSearch = nullptr;
  QComboBox* ComboBox_Items_Categories = nullptr;
  QLabel* Label_Items_ItemType = nullptr;
  TCheckedComboBox* JvCheckedComboBox_Items_ItemTypes = nullptr;
  QLineEdit* Edit_Items_ItemName = nullptr;
  QDateEdit* DateTimePicker_Items_StartDate = nullptr;
  QDateEdit* DateTimePicker_Items_EndDate = nullptr;
  QComboBox* ComboBox_Items_Action = nullptr;
  QPushButton* Button_ListDrops = nullptr;
  QLabel* Panel_Items_DropsSummary = nullptr;

  QWidget* TabSheet_Settings = nullptr;
  QCheckBox* CheckBox_NumericDates = nullptr;
  QPushButton* Button1 = nullptr;

  QToolBar* ToolBar_Drops = nullptr;
  QAction* ToolButton_NewDrop = nullptr;
  QAction* ToolButton_EditDrop = nullptr;
  QAction* ToolButton_DeleteSelectedDrops = nullptr;
  QAction* ToolButton_RefreshList = nullptr;
  QAction* ToolButton_DropHistory = nullptr;
  QAction* ToolButton_ResetList = nullptr;
  QAction* ToolButton_PrintAllDrops = nullptr;
  QAction* PrintSeperateListsforEachVan1 = nullptr;
  QAction* PrintOneListforallVans1 = nullptr;
  QAction* ToolButton_PrintSelectedDrops = nullptr;
  QAction* ToolButton_PrintItemLabels = nullptr;
  QAction* PrintCollectionItemLabelsforSelectedDrops1 = nullptr;
  QAction* PrintCollectionItemLabelsforAllDropsinList1 = nullptr;
  QAction* ToolButton_PrintDropSummary = nullptr;
  QAction* ToolButton_ExportListToCsv = nullptr;
  QAction* ToolButton_MoveSelectedDrops = nullptr;
  QAction* ToolButton_ViewMap = nullptr;
  QAction* ToolButton_ViewDirections = nullptr;
  QAction* ToolButton_MassDeleteDropSheets = nullptr;

  RecordListView* RzListView_Drops = nullptr;
  QMenu* PopupMenu_DropsView = nullptr;
  QAction* EditDrop1 = nullptr;
  QAction* HighlightDropsItemsinItemsView1 = nullptr;
  QAction* ViewContact1 = nullptr;
  QAction* ViewInvoices1 = nullptr;
  QAction* ViewallContactsDrops1 = nullptr;
  QAction* ViewDropHistory1 = nullptr;
  QAction* Cancel1 = nullptr;
  QMenu* PopupMenu_ItemsView = nullptr;
  QAction* EditItem1 = nullptr;
  QAction* EditItemsDrop1 = nullptr;
  QAction* HighlightItemsDropinDropView1 = nullptr;
  QAction* Cancel2 = nullptr;

  QTabBar* TabSet_DisplayMode = nullptr;
  QFileDialog* SaveDialog_ExportCSV = nullptr;  // made at the first export

 protected:
  // The call that reads the item lines of the listed drops in an items view.
  virtual StoredProc itemsDataQuery() const;

 private:
  QWidget* buildDayPage();
  QWidget* buildIdentPage();
  QWidget* buildSearchPage();
  QWidget* buildItemsPage();
  QWidget* buildSettingsPage();
  void buildToolBar();
  void buildMenus();
  void connectDropActions();
  void connectOutputActions();  // the exports, links, labels, history and drop sheets

  // The selectors' entries from their queries, each on its first entry.
  void loadSelectors();
  // The shown date as the list's date column writes it.
  std::string dropDateText(DateTime date) const;
  QColor dropColour(const dropRecord_t& drop, bool askScript) const;
  void fillDropsView(RecordListRows& lines, bool askScript);
  void fillItemsView(RecordListRows& lines);
  void showSummary();
  void showLimitWarning();
  // Sets the strip's tab from code; a change runs the strip's handler.
  void setDisplayModeTab(int index);
  void setStripBackground();
  // The time slot selector one entry up (-1) or down (1), then the day listed again.
  void stepTimeSlot(int step);
  // Selects only these rows (list order) and makes one of them current and shown.
  void selectRows(const std::vector<int>& rowsToSelect, int shownRow);
  // The selection's first row, -1 when none.
  int selectedRow() const;

  bool isPickerMode = false;
  int displayMode = kShowDrops;
  DateTime startDate;
  int startVanId = -1;
  int startSlotId = -1;
  StoredProc dropsQuery;
  std::string queryCaption;  // the caption bar text of the prepared query
  ComboBoxData daySlots, dayVans, dayOptions;
  ComboBoxData searchSlots, searchVans, searchOptions;
  ComboBoxData itemCategories;
  JvCheckedComboBoxData itemTypes;
  bool isDayList = false;
  std::string dayListCode;
  int dayNoteId = -1;
  std::vector<int> dayOptionIds;
  VansDayInfo vansDayInfo;
  FieldList columns;
  std::vector<dropsListViewEntryData_t> rows;
  DropRecords dropRecords;

  bool settingUp_ = false;  // selector changes made by set-up and reset list nothing
  bool filling_ = false;    // a fill runs: a second one waits for the next request
  std::unordered_set<const QAction*> builtActions_;
};

// The "DL-" code of a day's list: the date as yyyymmdd, the van id and the time slot id (-1 for
// "(all)").
std::string dropsDayListCode(DateTime date, int vanId, int slotId);
