#pragma once
// The Contacts section's frame: a tool bar, a page control of search pages and one long list of
// addresses (one line per address, so a contact with three addresses is listed three times).
// Every search builds one SELECT in the frame's query (with the typed texts as bound values beside
// it) and loads it; Refresh List and the reloads after an action run the same search again.
//
//   frame.initialise();             // every log-in: lookups, controls reset, columns, empty list
//   frame.runBasicSearch();         // or any other search (contactssearches.cpp)
//   frame.loadContactsList(true);   // again, keeping the selection and scroll position
//   frame.saveSettingsAndClear();   // every log-out: the column choice kept, the list emptied
//   frame.saveSortSettings();       // the main window closing: the sort choices kept
//
// The actions on the listed contacts (new, edit, delete, merge, anonymise, labels, scans, drops,
// maps, export and the field chooser) are the tool bar's other buttons, the list's double click
// and Enter, and two buttons of the pages (contactsmanageractions.cpp). Those that change
// contacts reload the list with the last search, keeping the selection and scroll position.
#include <QColor>
#include <QWidget>

#include <string>
#include <vector>

#include "ui/checkedcombobox.h"
#include "ui/comboboxdata.h"
#include "ui/fieldlist.h"
#include "values/datetime.h"
#include "values/sqlbuilders.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QFileDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolBar;
class QToolButton;
class RecordListView;
class TFrame_TopBar;

// One listed address.
struct contactsListViewEntryData_t {
  int addressId = -1;
  int contactId = -1;
  int contactNumber = 0;
  DateTime lastInteractionDate;
  int lastInteractionType = 0;
  std::string fullName;
  std::string companyName;
  std::string addressLine;  // the address made one line
  std::string postCode;
  std::string contactTypeName;
  int giftAidDonorTypeId = 1;
  QColor textColour;  // pure red for a flagged contact, else the style's text colour
};

class TFrame_ContactsManager : public QWidget {
  Q_OBJECT
 public:
  explicit TFrame_ContactsManager(QWidget* parent = nullptr);
  ~TFrame_ContactsManager() override;

  // The column ids, kept in the per-computer settings: never renumber them.
  enum ColumnId {
    kColContactNumber = 1,
    kColType = 2,
    kColStatus = 3,
    kColGdprStatus = 4,
    kColTitle = 5,
    kColFirstName = 6,
    kColSurname = 7,
    kColCompanyName = 8,
    kColAddress = 9,
    kColPostCode = 10,
    kColPhone = 11,
    kColMobile = 12,
    kColEmail = 13,
    kColOutstanding = 14,
    kColCredit = 15,
    kColDateAdded = 16,
    kColDateUpdated = 17,
    kColGiftAidType = 18,
    kColGiftAidScanned = 19,
    kColMember = 20,
    kColValidFrom = 21,
    kColValidTo = 22,
    kColNiNumber = 23,
    kColHearSource = 24,
    kColInvoiceRef = 25,
    kColFlagged = 26,
    kColAddressId = 27,
    kColContactId = 28,
    kColLastInteracted = 29,
    kColLastInteraction = 30,
    kColAltPhone = 31,
  };
  // The rows above which a load asks first.
  static constexpr int kConfirmRowCount = 3000;

  // ---- the list, its columns and its loading ----
  void initialise();
  void saveSettingsAndClear();
  void saveSortSettings();
  void loadContactsList(bool keepState);
  static std::string buildBaseSelect();
  void clearList();
  void applyColumns();
  void resetList();

  int getSelectedContactId() const;
  int getSelectedAddressId() const;
  // The contact id of the record behind the list line at that index (in the list's order).
  int getRowContactId(int index) const;
  // The record behind a list line, null outside the list.
  const contactsListViewEntryData_t* getRowAt(int index) const;
  // The selected list lines, top to bottom.
  std::vector<int> getSelectedRowIndexes() const;
  void showNoAddressSelected();
  void showMultipleAddressesSelected();

  // The page control's change, and its first layout: its height follows the active page.
  void RzPageControl1Change();
  void enableListButtons();

  // The column set the list shows; the field chooser hands its edited set back here.
  const FieldList& getColumns() const { return columns; }
  void setColumns(const FieldList& edited);

  const Query& getQuery() const { return query; }
  const std::vector<contactsListViewEntryData_t>& getRows() const { return rows; }
  int getContactCount() const { return contactCount; }
  const std::string& getCurrentLetter() const { return currentLetter; }
  bool isLoading() const { return loading_; }

  // ---- the actions (contactsmanageractions.cpp) ----
  void newContact();
  void editContact();
  void viewLastCreatedContact();
  void deleteSelectedContact();
  void printContactLabel();
  // The scan dialog in mode 2 (open the contact found) or 3 (check the membership).
  void scanContactBarcode(int mode);
  void selectAll();
  void updateInteractionDates();
  void anonymiseSelectedContacts();
  void mergeSelectedContacts();
  void duplicateContact();
  void createDrop();
  void viewAddressOnMap();
  void viewDirectionsToAddress();
  void exportCsv();
  void chooseFields();

  // ---- the searches (contactssearches.cpp) ----
  void runBasicSearch();
  void findByContactNumber(int contactNumber);
  void findByInvoiceRef(const std::string& text);
  void runAdvancedSearch();
  void listByLetter(const std::string& letter);
  void listAllMembers();
  void listActiveMembers();
  void listExpiredMembers();
  void listExpiringMembers();
  void findByMemberNumber();
  void listGiftAidCallBacks();
  void listOutstandingInvoices();
  void listInvoicesInCredit();
  void listPositiveBalances();
  void listNegativeBalances();
  void listMailingList();

  // Event handlers.
  void Button_Basic_SearchClick();
  void Button_Basic_FindContactNumberClick();
  void Button_Basic_FindInvoiceRefClick();
  void Button_SearchClick();
  void ToolButton_RefreshClick();
  void ToolButton_ResetListClick();
  void CheckBox_Search_DateAddedClick();
  void CheckBox_Search_FilterByDataAgeClick();

  TFrame_TopBar* Frame_TopBar1 = nullptr;
  QToolBar* ToolBar_Contacts = nullptr;
  QAction* ToolButton_NewContact = nullptr;
  QAction* ToolButton_EditContact = nullptr;
  QAction* ToolButton_ViewLastCreatedContact = nullptr;
  QAction* ToolButton_DeleteContact = nullptr;
  QAction* ToolButton_PrintBarcodeLabel = nullptr;
  QAction* ToolButton_FindContactByBarcode = nullptr;
  QAction* ToolButton_CheckMemberBarcode = nullptr;
  QAction* ToolButton_SelectAll = nullptr;
  QAction* ToolButton_UpdateLastInteractionDates = nullptr;
  QAction* ToolButton_AnonymiseContact = nullptr;
  QAction* ToolButton_Merge = nullptr;
  QAction* ToolButton_DuplicateContact = nullptr;
  QAction* ToolButton_CreateDrop = nullptr;
  QAction* ToolButton_ViewAddress = nullptr;
  QAction* ToolButton_ViewDirections = nullptr;
  QAction* ToolButton_Refresh = nullptr;
  QAction* ToolButton_ResetList = nullptr;
  QAction* ToolButton_ExportCSV = nullptr;

  QTabWidget* RzPageControl1 = nullptr;
  QWidget* TabSheet_Basic = nullptr;
  QWidget* TabSheet_Advanced = nullptr;
  QWidget* TabSheet_Members = nullptr;
  QWidget* TabSheet_GiftAid = nullptr;
  QWidget* TabSheet_Standing = nullptr;
  QWidget* TabSheet_Credit = nullptr;
  QWidget* TabSheet_MailingList = nullptr;
  QWidget* TabSheet_Settings = nullptr;
  QWidget* TabSheet_Custom = nullptr;

  // "Basic Search" page.
  QComboBox* ComboBox_Basic_SearchWithin = nullptr;
  QLineEdit* Edit_Basic_SearchText = nullptr;
  QPushButton* Button_Basic_Search = nullptr;
  QComboBox* ComboBox_Basic_SortBy = nullptr;
  QLineEdit* Edit_Basic_ContactNumber = nullptr;
  QPushButton* Button_Basic_FindContactNumber = nullptr;
  QLineEdit* Edit_Basic_DefaultInvoiceRef = nullptr;
  QPushButton* Button_Basic_FindInvoiceRef = nullptr;

  // "Advanced" page: the inner pages, then the filters both of them use.
  QTabWidget* RzPageControl_AdvancedMode = nullptr;
  QWidget* TabSheet_Search = nullptr;
  QWidget* TabSheet_ListByLetter = nullptr;
  QLineEdit* Edit_Search_SearchFor = nullptr;
  QComboBox* ComboBox_Search_SearchWithin = nullptr;
  QPushButton* Button_Search_DoSearch = nullptr;
  QComboBox* ComboBox_List_ListLetterType = nullptr;
  QButtonGroup* ButtonGroup_Letters = nullptr;
  QToolButton* ToolButton_0to9 = nullptr;
  QToolButton* ToolButton_All = nullptr;
  std::vector<QToolButton*> letterButtons;  // "A" to "Z"
  QComboBox* ComboBox_Search_ContactType = nullptr;
  QComboBox* ComboBox_Search_Status = nullptr;
  QComboBox* ComboBox_Search_HearSource = nullptr;
  QComboBox* ComboBox_Search_Region = nullptr;
  QComboBox* ComboBox_Search_GiftAidType = nullptr;
  TCheckedComboBox* JvCheckedComboBox_Search_GDPRStatus = nullptr;
  QComboBox* ComboBox_Search_SortBy = nullptr;
  QCheckBox* CheckBox_Search_DateAdded = nullptr;
  QWidget* Panel_Search_DateAdded = nullptr;
  QDateTimeEdit* DateTimePicker_Search_DateAddedStart = nullptr;
  QDateTimeEdit* DateTimePicker_Search_DateAddedEnd = nullptr;
  QCheckBox* CheckBox_Search_UsingCredit = nullptr;
  QCheckBox* CheckBox_Search_Flagged = nullptr;
  QCheckBox* CheckBox_Search_HasCompanyName = nullptr;
  QCheckBox* CheckBox_Search_FilterByDataAge = nullptr;
  QWidget* Panel_Search_DataAge = nullptr;
  QDateTimeEdit* DateTimePicker_Search_LastInteractionDate = nullptr;
  QPushButton* Button_UpdateInteractionDates = nullptr;

  // "Members" page.
  QPushButton* Button_Members_ListAll = nullptr;
  QPushButton* Button_Members_ListActive = nullptr;
  QPushButton* Button_Members_ListExpired = nullptr;
  QPushButton* Button_Members_ListExpiring = nullptr;
  QLineEdit* Edit_Members_MemberNum = nullptr;
  QPushButton* Button_Members_FindMemberNum = nullptr;

  // The fixed lists' pages.
  QPushButton* Button_GiftAid_ListContacts = nullptr;
  QPushButton* Button_Standing_OutstandingInvoices = nullptr;
  QPushButton* Button_Standing_InvoicesInCredit = nullptr;
  QPushButton* Button_Credit_PositiveBalance = nullptr;
  QPushButton* Button_Credit_NegativeBalance = nullptr;
  QPushButton* Button_MailingList = nullptr;

  // "Settings" page.
  QPushButton* Button_Settings_FieldChooser = nullptr;

  // Each line's key is its address id and its payload its record's index in rows.
  RecordListView* RzListView_Contacts = nullptr;
  // Made at the first export, kept for the next.
  QFileDialog* SaveDialog_ExportCSV = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* buildBasicPage();
  QWidget* buildAdvancedPage();
  QWidget* buildMembersPage();
  QWidget* buildFixedListPages();
  QWidget* buildSettingsPage();
  void setUpColumns();
  void addSort(const QComboBox* sortChoice);
  // The advanced page's contains-matches of the "Search Within" choice, inside its group.
  void addSearchWithinMatches(const std::string& choice, const std::string& text);
  std::string letterCondition() const;
  // query cleared, the base SELECT and "addresses.system=0" (and more, joined by and).
  void startListQuery();
  // A list of the addresses that pass one condition, afresh.
  void listFixed(const std::string& condition);
  void fillLookupLists();
  // The buttons, the list's double click and the pages' two buttons to their actions.
  void connectActions();
  // The selection rules of the one-row actions: the selected line's record, or null after
  // the several-lines or (with showNone) the no-line message.
  const contactsListViewEntryData_t* singleSelectedRow(bool showNone = true);

  Query query;
  ComboBoxData contactTypesList;
  ComboBoxData contactStatusesList;
  ComboBoxData hearSourcesList;
  ComboBoxData regionsList;
  ComboBoxData giftAidDonorTypesList;
  JvCheckedComboBoxData gdprStatusesList;
  std::string currentLetter;
  FieldList columns;
  std::vector<contactsListViewEntryData_t> rows;

  bool firstLayout = true;
  int tabHeaderExtra = 0;
  int bottomMargin = 6;
  int listGap = 0;

  int contactCount = 0;
  bool loading_ = false;
};
