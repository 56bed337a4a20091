#pragma once
// The Gift Aid tracker: one modal window in which staff follow donated items of Gift Aid donors
// from sale to claim. Each of the five stage lists is filled by a procedure of its own, which
// decides which items belong to the stage; the Active Donors list folds the donors' unclaimed
// items into one row per donor. Every visit to a page reloads it.
//
//   TForm_GiftAid tracker(owner);
//   if (tracker.open(-1, -1)) showModal(tracker);
#include <QDialog>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "values/currency.h"
#include "values/datetime.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFileDialog;
class QFrame;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolBar;
class QTreeView;
class QTreeWidget;
class QWidget;
class RecordListView;
class TFrame_TopBar;

// One row of a stage list; a list line's key is the item id and its payload the index of its
// record.
struct giftAidListViewItemData_t {
  int itemId = -1;
  int itemNumber = 0;
  int invoiceId = -1;
  DateTime invoiceDate;
  Currency salePrice;
  int contactId = -1;
};

// One row of the claim items list, the frozen figures of one claimed item.
struct batchItemsListViewEntry_t {
  int itemNumber = 0;
  int donorAddressId = -1;
  std::string donorName;
  Currency saleTotal;
};

// One row of the donations schedule: the donor contact and the donor address the row totals. A
// schedule line's payload is the index of its entry.
struct claimScheduleListViewEntryData_t {
  int contactId = -1;
  int donorAddressId = -1;
};

// One row of the Active Donors list; a list line's key is the contact id and its payload the
// index of its row.
struct giftAidDonorRow_t {
  int contactId = -1;
  int addressId = -1;
};

class TForm_GiftAid : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kStageCount = 5;
  enum Stage { kUnsold = 0, kNoLetter = 1, kWaiting = 2, kReady = 3, kCancelled = 4 };

  explicit TForm_GiftAid(QWidget* owner = nullptr);
  ~TForm_GiftAid() override;

  // Prepares the window; true when the caller is to show it. claimNumber -1: the Welcome page.
  bool open(int claimNumber, int itemNumber);
  void buildStageQueries();

  void refreshStageList(int listIndex, bool keepState);
  void refreshUnsoldList(bool keepState);
  void refreshNoLetterList(bool keepState);
  void refreshWaitingList(bool keepState);
  void refreshReadyList(bool keepState);
  void refreshCancelledList(bool keepState);
  void refreshActiveDonors(bool keepState);
  void clearStageList(int listIndex);
  void clearActiveDonorsList();

  // Lookups of the lists and their rows, by row in the list's current order. A list view that
  // is none of the five gives stage 0; a row outside the list gives an empty record (ids -1).
  RecordListView* getStageListView(int listIndex) const;
  int getStageOfListView(const RecordListView* listView) const;
  const std::string& getStageQuery(int listIndex) const;
  const giftAidListViewItemData_t& getRowData(const RecordListView* listView, int row) const;
  int getRowItemId(const RecordListView* listView, int row) const;
  int getRowContactId(const RecordListView* listView, int row) const;
  // -1 when the list has no current row.
  int getSelectedItemId(const RecordListView* listView) const;
  int getSelectedContactId(const RecordListView* listView) const;
  int getSelectedDonorContactId() const;
  int getSelectedDonorAddressId() const;
  // "View Donor Attachments": the documents of the Active Donors list's current contact.
  void viewDonorAttachments();
  // The number of distinct donors over every row of the list.
  int countDonorsInList(const RecordListView* listView) const;

  // Claims: the selected items of a stage list, checked, then claimed into a new numbered batch
  // in one transaction.
  void claimSelectedItems(int listIndex);
  // The claims list, then the items of its current claim.
  void refreshClaims(bool keepState);
  // The GiftAidBatchId of the claims list's current row; -1 when none.
  int getSelectedBatchId() const;
  void deleteSelectedBatch();
  // The items of the selected claim; the row of itemNumber (0 or more) becomes current.
  void showClaimItems(int itemNumber);
  void clearClaimItems();
  // The donor line of the current claim item: the donor's items and gross sales in the claim.
  void showClaimItemInfo();
  void BitBtn_ExportBatchItemsClick();
  void RzListView_Claims_ClaimListClick();
  static bool containsId(const std::vector<int>& ids, int id);

  // The claim summary of the current claim, then its items; the schedule is marked not loaded.
  void showClaimSummary();
  // The donations schedule of the current claim: one row per donor address, by frozen name.
  void showDonationsSchedule();
  void clearDonationsSchedule();
  // The current schedule row's contact and donor address; -1 when no row is current.
  int getSelectedScheduleContactId() const;
  int getSelectedScheduleAddressId() const;
  void viewScheduleDonorClaimDetails();
  void viewScheduleDonorContact();
  void viewScheduleDonorAttachments();
  void BitBtn_ExportScheduleCSVClick();
  void RzPageControl_ClaimChange();
  const std::vector<claimScheduleListViewEntryData_t>& getScheduleRows() const { return scheduleRows; }
  bool isScheduleLoaded() const { return scheduleLoaded; }
  // The contact editor on a contact, shown modally: true when it saved the contact. Registered
  // by the contacts subsystem; until then "View Donor Contact" is disabled.
  using ContactEditorOpener = std::function<bool(QWidget* owner, int contactId)>;
  static void setContactEditorOpener(ContactEditorOpener opener);

  // The item and donor actions of the pages. Edit Item and Edit Donor Contact act on the
  // list's current row (nothing without one); the bulk change and the cancellation on every
  // selected row; the donor actions on the Active Donors list's current row.
  void editSelectedItem(int listIndex);
  void editSelectedDonor(int listIndex);
  void changeSelectedItemsProperties(int listIndex);
  // The cancel dialog proposes defaultStatusId; the chosen status is written to every selected
  // item in one transaction, and the list is refilled whatever the outcome.
  void cancelGiftAid(int listIndex, int defaultStatusId);
  // The status the cancel dialog proposes on a stage list: 4, 7, 5, 5; -1 on Cancelled.
  static int defaultCancelStatus(int listIndex);
  void selectAll(RecordListView* listView);
  void printList(const RecordListView* listView);
  void exportList(const RecordListView* listView);
  void viewDonorContact();
  void setDonorDeclarationScanned(bool scanned);
  void ToolButton_ActiveDonors_GiftAidDonorItemsBeforeDeclarationDateClick();
  void BitBtn_GiftAid_OpenDeclarationFormClick();
  void BitBtn_GiftAidOptionsClick();

  // Post-sale letters for the selected items of Letter Not Sent (1) or, as replacements, of
  // Letter Sent < 21 Days Ago (2): one run per donor, in the order the donors first appear.
  void generateLetters(int listIndex);
  // The Donor Claim Details dialog for the Active Donors list's current row.
  void viewDonorClaimDetails();
  const std::vector<batchItemsListViewEntry_t>& getBatchItems() const { return batchItems; }

  // The summary line of a stage list: items, donors, proceeds and the potential Gift Aid.
  static std::string stageSummaryText(int items, int donors, Currency total);
  // The summary line of the Active Donors list.
  static std::string donorsSummaryText(int donors, Currency total);

  // Event handlers.
  void RzPageControl_GiftAidChange();
  void ComboBox_NoLetter_SortByChange();
  void CheckBox_NoLetter_FilterBySaleDateClick();
  void Button_NoLetter_SaleDateUpdateResultsClick();
  void ComboBox_FilterChange();
  void FormShow();
  void FormClose();
  void FormPaint();

  TFrame_TopBar* Frame_TopBar_GiftAid = nullptr;
  QTabWidget* RzPageControl_GiftAid = nullptr;
  QWidget* TabSheet_Welcome = nullptr;
  QWidget* TabSheet_Unsold = nullptr;
  QWidget* TabSheet_ActiveDonors = nullptr;
  QWidget* TabSheet_NoLetter = nullptr;
  QWidget* TabSheet_Waiting = nullptr;
  QWidget* TabSheet_Ready = nullptr;
  QWidget* TabSheet_Claims = nullptr;
  QWidget* TabSheet_CancelledItems = nullptr;
  QLabel* Label_Summary = nullptr;

  QPushButton* BitBtn_GiftAid_OpenDeclarationForm = nullptr;
  QPushButton* BitBtn_GiftAidOptions = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QPlainTextEdit* Memo1 = nullptr;

  TFrame_TopBar* Frame_TopBar_Unsold = nullptr;
  TFrame_TopBar* Frame_TopBar_NoLetter = nullptr;
  TFrame_TopBar* Frame_TopBar_Waiting = nullptr;
  TFrame_TopBar* Frame_TopBar_Ready = nullptr;
  TFrame_TopBar* Frame_TopBar_CancelledItems = nullptr;
  QToolBar* ToolBar_Unsold = nullptr;
  QToolBar* ToolBar_NoLetter = nullptr;
  QToolBar* ToolBar_Waiting = nullptr;
  QToolBar* ToolBar_Ready = nullptr;
  QToolBar* ToolBar_Cancelled = nullptr;
  QToolBar* ToolBar_ActiveDonors = nullptr;
  RecordListView* RzListView_Unsold_Items = nullptr;
  RecordListView* RzListView_NoLetter_Items = nullptr;
  RecordListView* RzListView_Waiting_Items = nullptr;
  RecordListView* RzListView_Ready_Items = nullptr;
  RecordListView* RzListView_Cancelled_Items = nullptr;
  RecordListView* RzListView_ActiveDonors = nullptr;

  QComboBox* ComboBox_NoLetter_SortBy = nullptr;
  QCheckBox* CheckBox_NoLetter_FilterBySaleDate = nullptr;
  QFrame* Panel_NoLetter_SaleDateFilter = nullptr;
  QDateEdit* DateTimePicker_NoLetter_SaleDateStart = nullptr;
  QDateEdit* DateTimePicker_NoLetter_SaleDateEnd = nullptr;
  QPushButton* Button_NoLetter_SaleDateUpdateResults = nullptr;
  QComboBox* ComboBox_Filter = nullptr;

  // The Claims page.
  QTabWidget* RzPageControl_Claim = nullptr;
  QTreeWidget* RzListView_Claims_ClaimList = nullptr;
  QTreeWidget* RzListView_ClaimItems = nullptr;
  QWidget* TabSheet_ClaimSummary = nullptr;
  QPlainTextEdit* Memo_ClaimInformation = nullptr;
  QWidget* TabSheet_ClaimSchedule = nullptr;
  QLabel* Panel_ClaimScheduleTitle = nullptr;
  RecordListView* RzListView_ClaimSchedule = nullptr;
  QLabel* Label_ClaimScheduleSummary = nullptr;
  QPushButton* BitBtn_ExportScheduleCSV = nullptr;
  QMenu* PopupMenu_ClaimSchedule = nullptr;
  QAction* MenuItem1 = nullptr;  // "View Donor Claim Details"
  QAction* MenuItem2 = nullptr;  // "View Donor Contact"
  QAction* MenuItem3 = nullptr;  // "View Donor Attachments"
  QLabel* Label_ClaimItemsSummary = nullptr;
  QPushButton* BitBtn_RefreshBatchesList = nullptr;
  QPushButton* BitBtn_DeleteBatch = nullptr;
  QWidget* TabSheet_ClaimItems = nullptr;
  QLabel* Panel_ClaimItemsTitle = nullptr;
  QLabel* Label_ClaimItemInfo = nullptr;
  QPushButton* BitBtn_RefreshBatchItemsList = nullptr;
  QPushButton* BitBtn_ExportBatchItems = nullptr;
  QFileDialog* SaveDialog_ExportCSV = nullptr;

  // The Active Donors list's pop-up.
  QMenu* PopupMenu1 = nullptr;
  QAction* ViewDonorClaimDetails1 = nullptr;
  QAction* ViewDonorContact1 = nullptr;
  QAction* ViewDonorAttachments1 = nullptr;
  QAction* MarkDeclarationScanned1 = nullptr;
  QAction* ClearDeclarationScanned1 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void done(int result) override;
  // Enter in one of the six lists runs its double-click action.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The actions of the Welcome page, the lists' double clicks, Enter and the donors' pop-up.
  void connectActions();
  // Connects a page's toolbar action by its name; false for a name with no action.
  bool connectPageAction(QAction* action, const std::string& name);
  // The contact editor through its opener: true when it saved; false without an opener.
  bool openDonorContact(int contactId);
  static bool hasContactEditor();
  void buildWelcomePage();
  QWidget* makeStagePage(const char* name, const char* caption, const char* topBarName, TFrame_TopBar*& topBar,
                         const char* toolBarName, QToolBar*& toolBar, RecordListView*& list, const char* listName);
  void buildActiveDonorsPage();
  void buildClaimsPage();
  void buildClaimSummaryPage();
  void buildDonationsSchedulePage();
  // The claims page's exports: the list as shown into a CSV file the operator chooses.
  void exportClaimList(const QTreeView* list);
  void addToolButtons(QToolBar* bar, const std::vector<std::pair<const char*, const char*>>& buttons,
                      const std::function<void()>& refresh);
  void setupTopBars();
  void copyItemColumns();
  // The index of the row's record, -1 for a row outside the list.
  static int rowIndexOf(const RecordListView* listView, int row, size_t records);

  std::string stageQueries_[kStageCount];
  std::vector<giftAidListViewItemData_t> stageRows_[kStageCount];
  std::vector<giftAidDonorRow_t> donorRows_;
  std::vector<batchItemsListViewEntry_t> batchItems;
  std::vector<claimScheduleListViewEntryData_t> scheduleRows;
  bool scheduleLoaded = false;
  bool changingPage_ = false;
  bool closed_ = false;
};
