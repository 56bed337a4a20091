/*
 * Runs the Gift Aid tracker as a tabbed dialog, with a list of items for each stage, a list of
 * active donors and a page of claims. The constructor builds the pages and connects the signals;
 * open() has to follow, to clear the lists, set the queries and choose the first page. Choosing a
 * tab checks the operator's right and then reloads that page. Each stage or donor line carries an
 * index into a vector of records, and the selection lookups go through it, so list and vector are
 * filled and cleared together. Closing stores the window position and empties the lists.
 */
#include "giftaid/giftaidtracker.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <unordered_set>

#include "attachments/attachmentsmanager.h"
#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "core/remoteoptions.h"
#include "giftaid/giftaiddonorsdata.h"
#include "operators/operator.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "ui/controls.h"
#include "ui/listviewutils.h"
#include "ui/recordlist.h"
#include "ui/themes.h"
#include "ui/topbar.h"
#include "ui/windowplace.h"
#include "values/currencytext.h"
#include "values/datetimetext.h"

namespace {

// Stands in the top bar throughout, and in the window title until open() puts the shorter
// kWindowCaption there.
const char* const kDesignCaption = "Ardmere Gift Aid Tracker (for standard method Retail Gift Aid)";
const char* const kWindowCaption = "Ardmere Gift Aid Tracker";

// Sixteen captions in the order of the cells that refreshStageList adds. The cells are placed by
// position, so a column moved here has to move there as well.
const QStringList kItemColumns = {"Number",      "Type Code",  "Category",           "Item Name",
                                  "Item Price",  "Sale Price", "Sale Date",          "Item Status",
                                  "Date Added",  "Donor",      "Donor #",            "Donor Email Address",
                                  "Declaration Scanned", "Location", "Item Ident",   "Donor Ident"};
// Eleven captions, matched by position to the addCell calls in refreshActiveDonors.
const QStringList kDonorColumns = {"Number",  "Type",  "Title", "First Name", "Surname", "Address",
                                   "Post Code", "Email", "Declaration Scanned", "Attachments", "Unclaimed Sales"};

// The cell texts of the list as report views sort them: by the column's text, ascending first,
// then alternating on further clicks of the same heading.
void sortByHeadingClicks(QTreeWidget* list) {
  QHeaderView* header = list->header();
  header->setSectionsClickable(true);
  header->setSortIndicatorShown(false);
  QObject::connect(header, &QHeaderView::sectionClicked, list, [list, header](int column) {
    const bool again = header->isSortIndicatorShown() && header->sortIndicatorSection() == column &&
                       header->sortIndicatorOrder() == Qt::AscendingOrder;
    const Qt::SortOrder order = again ? Qt::DescendingOrder : Qt::AscendingOrder;
    header->setSortIndicatorShown(true);
    header->setSortIndicator(column, order);
    list->sortItems(column, order);
  });
}

QTreeWidget* makeReportList(QWidget* parent, const char* name, bool multiSelect) {
  auto* list = makeControl<QTreeWidget>(parent, name);
  list->setRootIsDecorated(false);
  list->setUniformRowHeights(true);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setSelectionMode(multiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // With built-in sorting on, a QTreeWidget re-orders its lines while they are being inserted.
  // Here sorting is left to the heading clicks that the next call connects.
  list->setSortingEnabled(false);
  sortByHeadingClicks(list);
  return list;
}

// The stage lists and the Active Donors list, which may hold many lines.
RecordListView* makeRecordList(QWidget* parent, const char* name) {
  auto* list = makeControl<RecordListView>(parent, name);
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list->setSortByHeadingClicks(true);
  return list;
}

void setListedColumns(QTreeWidget* list, const QStringList& captions) {
  list->setColumnCount(static_cast<int>(captions.size()));
  list->setHeaderLabels(captions);
}

void setListedColumns(RecordListView* list, const QStringList& captions) { list->setColumns(captions); }

std::string pluralised(int count, const char* one, const char* many) {
  // The words bring their own leading space: a count of 1 with " item" gives "1 item", while 0 and
  // 2 take the plural, as in "0 items".
  return std::to_string(count) + (count == 1 ? one : many);
}

// A quarter of the amount on its ten-thousandths, cut toward zero.
Currency quarterOf(Currency total) { return Currency::fromRaw(total.raw() / 4); }

// A missing data module and a failed query both come back as false, which refreshStageList treats
// alike: it shows an empty list.
bool runSelect(DataSet& ds, const std::string& sql) {
  return DataModule_SQLServer && DataModule_SQLServer->RunSelectQuery(ds, sql);
}

}  // namespace

// ---- construction -----------------------------------------------------------------------------

TForm_GiftAid::TForm_GiftAid(QWidget* owner) : QDialog(owner) {
  setObjectName("Form_GiftAid");
  setWindowTitle(kDesignCaption);
  setSizeGripEnabled(true);
  resize(1100, 640);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  Frame_TopBar_GiftAid = makeControl<TFrame_TopBar>(this, "Frame_TopBar_GiftAid");
  Frame_TopBar_GiftAid->setColours(kTopBarHostColour, Qt::white);
  Frame_TopBar_GiftAid->setCaption(kDesignCaption);
  layout->addWidget(Frame_TopBar_GiftAid);

  RzPageControl_GiftAid = makeControl<QTabWidget>(this, "RzPageControl_GiftAid");
  layout->addWidget(RzPageControl_GiftAid, 1);
  Label_Summary = makeControl<QLabel>(this, "Label_Summary");
  QFont bold = Label_Summary->font();
  bold.setBold(true);
  Label_Summary->setFont(bold);
  layout->addWidget(Label_Summary, 0, Qt::AlignLeft);

  // The order of the blocks from here on is the order of the tabs, since each one ends by adding
  // its page: Welcome, Unsold, Active Donors, Letter Not Sent, Waiting, Ready, Claims and
  // Cancelled.
  buildWelcomePage();
  // Makes the refresh callback for one stage's toolbar. The stage is captured by value because the
  // inner lambda is kept after the constructor has returned. It calls the named refresh methods
  // and not refreshStageList, because three of them rebuild the query texts first.
  auto refreshOf = [this](int stage) {
    return [this, stage] {
      if (stage == kUnsold) refreshUnsoldList(true);
      else if (stage == kNoLetter) refreshNoLetterList(true);
      else if (stage == kWaiting) refreshWaitingList(true);
      else if (stage == kReady) refreshReadyList(true);
      else refreshCancelledList(true);
    };
  };
  TabSheet_Unsold = makeStagePage("TabSheet_Unsold", "Unsold Items", "Frame_TopBar_Unsold", Frame_TopBar_Unsold,
                                  "ToolBar_Unsold", ToolBar_Unsold, RzListView_Unsold_Items, "RzListView_Unsold_Items");
  addToolButtons(ToolBar_Unsold,
                 {{"ToolButton_Unsold_EditItem", "Edit Item"},
                  {"ToolButton_Unsold_ChangeItemsProperties", "Change Properties of Selected Items"},
                  {"ToolButton_Unsold_EditContact", "Edit Donor Contact"},
                  {"ToolButton_Unsold_CancelGiftAid", "Cancel Gift Aid"},
                  {"ToolButton_Unsold_RefreshList", "Refresh List"},
                  {"ToolButton_Unsold_PrintList", "Print List"},
                  {"ToolButton_Unsold_ExportList", "Export List"},
                  {"ToolButton_Unsold_Exit", "Exit"}},
                 refreshOf(kUnsold));
  // Among the stage lists, this one gets its columns in the constructor. The other four receive a
  // copy of them in open(), through copyItemColumns.
  setListedColumns(RzListView_Unsold_Items, kItemColumns);
  RzPageControl_GiftAid->addTab(TabSheet_Unsold, "Unsold Items");

  buildActiveDonorsPage();

  TabSheet_NoLetter = makeStagePage("TabSheet_NoLetter", "Letter Not Sent", "Frame_TopBar_NoLetter",
                                    Frame_TopBar_NoLetter, "ToolBar_NoLetter", ToolBar_NoLetter,
                                    RzListView_NoLetter_Items, "RzListView_NoLetter_Items");
  addToolButtons(ToolBar_NoLetter,
                 {{"ToolButton_NoLetter_SelectAll", "Select All"},
                  {"ToolButton_NoLetter_GenerateLetters", "Generate Letters for Selected Items"},
                  {"ToolButton_NoLetter_EditItem", "Edit Item"},
                  {"ToolButton_NoLetter_ChangeItemsProperties", "Change Properties of Selected Items"},
                  {"ToolButton_NoLetter_EditContact", "Edit Donor Contact"},
                  {"ToolButton_NoLetter_CancelGiftAid", "Cancel Gift Aid"},
                  {"ToolButton_NoLetter_RefreshList", "Refresh List"},
                  {"ToolButton_NoLetter_PrintList", "Print List"},
                  {"ToolButton_NoLetter_ExportList", "Export List"},
                  {"ToolButton_NoLetter_Exit", "Exit"}},
                 refreshOf(kNoLetter));
  {
    // Sort order and the sale-date filter, between the toolbar and the list.
    auto* row = new QHBoxLayout;
    row->addWidget(makeControl<QLabel>(TabSheet_NoLetter, "Label_NoLetter_SortBy", "Sort By"));
    ComboBox_NoLetter_SortBy = makeControl<QComboBox>(TabSheet_NoLetter, "ComboBox_NoLetter_SortBy");
    ComboBox_NoLetter_SortBy->addItems({"Contact Number -> Item Number", "Sale Date -> Contact Number"});
    row->addWidget(ComboBox_NoLetter_SortBy);
    CheckBox_NoLetter_FilterBySaleDate =
        makeControl<QCheckBox>(TabSheet_NoLetter, "CheckBox_NoLetter_FilterBySaleDate", "Filter by Sale Date");
    row->addWidget(CheckBox_NoLetter_FilterBySaleDate);
    Panel_NoLetter_SaleDateFilter = makeControl<QFrame>(TabSheet_NoLetter, "Panel_NoLetter_SaleDateFilter");
    auto* panel = new QHBoxLayout(Panel_NoLetter_SaleDateFilter);
    panel->setContentsMargins(0, 0, 0, 0);
    DateTimePicker_NoLetter_SaleDateStart =
        makeControl<QDateEdit>(Panel_NoLetter_SaleDateFilter, "DateTimePicker_NoLetter_SaleDateStart");
    DateTimePicker_NoLetter_SaleDateEnd =
        makeControl<QDateEdit>(Panel_NoLetter_SaleDateFilter, "DateTimePicker_NoLetter_SaleDateEnd");
    for (QDateEdit* picker : {DateTimePicker_NoLetter_SaleDateStart, DateTimePicker_NoLetter_SaleDateEnd}) {
      picker->setDisplayFormat("dd/MM/yyyy");
      picker->setCalendarPopup(true);
    }
    Button_NoLetter_SaleDateUpdateResults =
        makeControl<QPushButton>(Panel_NoLetter_SaleDateFilter, "Button_NoLetter_SaleDateUpdateResults", "Update");
    // As an auto-default button it could be pressed by Enter typed in one of the date boxes, and
    // would then reload the list.
    Button_NoLetter_SaleDateUpdateResults->setAutoDefault(false);
    panel->addWidget(DateTimePicker_NoLetter_SaleDateStart);
    panel->addWidget(makeControl<QLabel>(Panel_NoLetter_SaleDateFilter, "Label_NoLetter_To", "to"));
    panel->addWidget(DateTimePicker_NoLetter_SaleDateEnd);
    panel->addWidget(Button_NoLetter_SaleDateUpdateResults);
    row->addWidget(Panel_NoLetter_SaleDateFilter);
    row->addStretch(1);
    auto* pageLayout = static_cast<QVBoxLayout*>(TabSheet_NoLetter->layout());
    // makeStagePage has put the top bar at position 0, the toolbar at 1 and the list at 2, so
    // inserting at 2 moves the list down to 3. Both the number and the cast to QVBoxLayout depend
    // on how that method lays out the page.
    pageLayout->insertLayout(2, row);
    // Connected after addItems on purpose: the first entry added to an empty combo box moves its
    // index from -1 to 0, and that change would otherwise start a refresh inside the constructor.
    connect(ComboBox_NoLetter_SortBy, &QComboBox::currentIndexChanged, this,
            [this] { ComboBox_NoLetter_SortByChange(); });
    connect(CheckBox_NoLetter_FilterBySaleDate, &QCheckBox::toggled, this,
            [this] { CheckBox_NoLetter_FilterBySaleDateClick(); });
    connect(Button_NoLetter_SaleDateUpdateResults, &QPushButton::clicked, this,
            [this] { Button_NoLetter_SaleDateUpdateResultsClick(); });
  }
  RzPageControl_GiftAid->addTab(TabSheet_NoLetter, "Letter Not Sent");

  TabSheet_Waiting = makeStagePage("TabSheet_Waiting", "Letter Sent < 21 Days Ago", "Frame_TopBar_Waiting",
                                   Frame_TopBar_Waiting, "ToolBar_Waiting", ToolBar_Waiting, RzListView_Waiting_Items,
                                   "RzListView_Waiting_Items");
  addToolButtons(ToolBar_Waiting,
                 {{"ToolButton_Waiting_SelectAll", "Select All"},
                  {"ToolButton_Waiting_GenerateReplacementLetters", "Generate Replacement Letters for Selected Items"},
                  {"ToolButton_Waiting_EditItem", "Edit Item"},
                  {"ToolButton_Waiting_ChangeItemsProperties", "Change Properties of Selected Items"},
                  {"ToolButton_Waiting_EditContact", "Edit Donor Contact"},
                  {"ToolButton_Waiting_CancelGiftAid", "Cancel Gift Aid"},
                  {"ToolButton_Waiting_RefreshList", "Refresh List"},
                  {"ToolButton_Waiting_PrintList", "Print List"},
                  {"ToolButton_Waiting_ExportList", "Export List"},
                  {"ToolButton_Waiting_Exit", "Exit"}},
                 refreshOf(kWaiting));
  RzPageControl_GiftAid->addTab(TabSheet_Waiting, "Letter Sent < 21 Days Ago");

  TabSheet_Ready = makeStagePage("TabSheet_Ready", "Ready for Claiming", "Frame_TopBar_Ready", Frame_TopBar_Ready,
                                 "ToolBar_Ready", ToolBar_Ready, RzListView_Ready_Items, "RzListView_Ready_Items");
  addToolButtons(ToolBar_Ready,
                 {{"ToolButton_Ready_SelectAll", "Select All"},
                  {"ToolButton_Ready_BatchItems", "Claim Selected Items"},
                  {"ToolButton_Ready_EditItem", "Edit Item"},
                  {"ToolButton_Ready_ChangeItemsProperties", "Change Properties of Selected Items"},
                  {"ToolButton_Ready_EditContact", "Edit Donor Contact"},
                  {"ToolButton_Ready_CancelGiftAid", "Cancel Gift Aid"},
                  {"ToolButton_Ready_RefreshList", "Refresh List"},
                  {"ToolButton_Ready_PrintList", "Print List"},
                  {"ToolButton_Ready_ExportList", "Export List"},
                  {"ToolButton_Ready_Exit", "Exit"}},
                 refreshOf(kReady));
  RzPageControl_GiftAid->addTab(TabSheet_Ready, "Ready for Claiming");

  buildClaimsPage();

  TabSheet_CancelledItems = makeStagePage("TabSheet_CancelledItems", "Cancelled Items", "Frame_TopBar_CancelledItems",
                                          Frame_TopBar_CancelledItems, "ToolBar_Cancelled", ToolBar_Cancelled,
                                          RzListView_Cancelled_Items, "RzListView_Cancelled_Items");
  addToolButtons(ToolBar_Cancelled,
                 {{"ToolButton_Cancelled_EditItem", "Edit Item"},
                  {"ToolButton_Cancelled_ChangeItemsProperties", "Change Properties of Selected Items"},
                  {"ToolButton_Cancelled_RefreshList", "Refresh List"},
                  {"ToolButton_Cancelled_PrintList", "Print List"},
                  {"ToolButton_Cancelled_ExportList", "Export List"},
                  {"ToolButton_Cancelled_Exit", "Exit"}},
                 refreshOf(kCancelled));
  RzPageControl_GiftAid->addTab(TabSheet_CancelledItems, "Cancelled Items");

  // Connected once the tabs are in place, so adding them does not run the page-change handler on a
  // half-built dialog.
  connect(RzPageControl_GiftAid, &QTabWidget::currentChanged, this, [this] { RzPageControl_GiftAidChange(); });
  connectActions();
}

TForm_GiftAid::~TForm_GiftAid() = default;

void TForm_GiftAid::buildWelcomePage() {
  TabSheet_Welcome = makeControl<QWidget>(this, "TabSheet_Welcome");
  auto* layout = new QVBoxLayout(TabSheet_Welcome);
  Memo1 = makeControl<QPlainTextEdit>(TabSheet_Welcome, "Memo1");
  Memo1->setReadOnly(true);
  Memo1->setPlainText(
      "Welcome to Ardmere Gift Aid Tracker.\n\n"
      "Use this tool to manage items through the Gift Aid process and generate data for completing R68(i) "
      "claim forms.\n\n"
      "Once a Gift Aid item is sold it will appear under the \"Letter Not Sent\" tab.  Once a letter is sent from "
      "within that tab the item(s) will move along to the next tab and so on.\n\n"
      "Use the Gift aid Options button to set options such as your organisation's accounting period (year end) and "
      "the post-sale letter template.\n\n"
      "Press the \"Gift Aid Declaration Form\" button below to open or print copies of the Gift Aid declaration "
      "form (all users can access this).");
  layout->addWidget(Memo1, 1);
  auto* buttons = new QHBoxLayout;
  BitBtn_GiftAid_OpenDeclarationForm =
      makeControl<QPushButton>(TabSheet_Welcome, "BitBtn_GiftAid_OpenDeclarationForm", "Gift Aid Declaration Form");
  BitBtn_GiftAidOptions = makeControl<QPushButton>(TabSheet_Welcome, "BitBtn_GiftAidOptions", "Gift Aid Options");
  BitBtn1 = makeControl<QPushButton>(TabSheet_Welcome, "BitBtn1", "Exit Gift Aid Tracker");
  for (QPushButton* b : {BitBtn_GiftAid_OpenDeclarationForm, BitBtn_GiftAidOptions, BitBtn1}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  buttons->addStretch(1);
  layout->addLayout(buttons);
  connect(BitBtn1, &QPushButton::clicked, this, [this] { close(); });
  RzPageControl_GiftAid->addTab(TabSheet_Welcome, "Welcome");
}

// Builds the common frame of a stage page: top bar, toolbar and list, one below the other. The
// three widgets come back through the reference parameters, so the caller's members are set once
// this returns. The page is neither added to the tabs nor given columns; the caller sees to the
// tab, and to its place in the order.
QWidget* TForm_GiftAid::makeStagePage(const char* name, const char* caption, const char* topBarName,
                                      TFrame_TopBar*& topBar, const char* toolBarName, QToolBar*& toolBar,
                                      RecordListView*& list, const char* listName) {
  auto* page = makeControl<QWidget>(this, name);
  page->setWindowTitle(caption);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(2, 2, 2, 2);
  topBar = makeControl<TFrame_TopBar>(page, topBarName);
  layout->addWidget(topBar);
  toolBar = makeControl<QToolBar>(page, toolBarName);
  toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  layout->addWidget(toolBar);
  list = makeRecordList(page, listName);
  layout->addWidget(list, 1);
  return page;
}

// Chooses what a button does by its object name: first the exact names, then the endings, so that
// "ToolButton_Ready_RefreshList" runs the refresh callback and "ToolButton_Ready_Exit" closes the
// dialog. Any other name is offered to connectPageAction, and the button is disabled when that
// returns false. Renaming a button can therefore change or remove its effect, and a new exact name
// has to be tested before the endings if it could match one of them.
void TForm_GiftAid::addToolButtons(QToolBar* bar, const std::vector<std::pair<const char*, const char*>>& buttons,
                                   const std::function<void()>& refresh) {
  for (const auto& [name, caption] : buttons) {
    QAction* action = bar->addAction(caption);
    action->setObjectName(name);
    action->setToolTip(caption);
    const std::string n = name;
    if (n == "ToolButton_Ready_BatchItems") {
      connect(action, &QAction::triggered, this, [this] { claimSelectedItems(kReady); });
    } else if (n == "ToolButton29") {
      connect(action, &QAction::triggered, this, [this] { viewDonorAttachments(); });
    } else if (n == "ToolButton_NoLetter_GenerateLetters") {
      connect(action, &QAction::triggered, this, [this] { generateLetters(kNoLetter); });
    } else if (n == "ToolButton_Waiting_GenerateReplacementLetters") {
      connect(action, &QAction::triggered, this, [this] { generateLetters(kWaiting); });
    } else if (n == "ToolButton_ActiveDonors_ViewDonorClaimDetails") {
      connect(action, &QAction::triggered, this, [this] { viewDonorClaimDetails(); });
    } else if (n.ends_with("_RefreshList")) {
      // The callback is captured as a copy. The parameter is a reference to an object that the
      // caller made for this call, and it would be gone by the time the button is pressed.
      connect(action, &QAction::triggered, this, [refresh] { refresh(); });
    } else if (n.ends_with("_Exit")) {
      connect(action, &QAction::triggered, this, [this] { close(); });
    } else if (!connectPageAction(action, n)) {
      action->setEnabled(false);
    }
  }
}

void TForm_GiftAid::buildActiveDonorsPage() {
  TabSheet_ActiveDonors = makeControl<QWidget>(this, "TabSheet_ActiveDonors");
  auto* layout = new QVBoxLayout(TabSheet_ActiveDonors);
  layout->setContentsMargins(2, 2, 2, 2);
  ToolBar_ActiveDonors = makeControl<QToolBar>(TabSheet_ActiveDonors, "ToolBar_ActiveDonors");
  ToolBar_ActiveDonors->setToolButtonStyle(Qt::ToolButtonTextOnly);
  layout->addWidget(ToolBar_ActiveDonors);
  addToolButtons(ToolBar_ActiveDonors,
                 {{"ToolButton_ActiveDonors_SelectAll", "Select All"},
                  {"ToolButton_ActiveDonors_ViewDonorClaimDetails", "View Donor Claim Details"},
                  {"ToolButton_ActiveDonors_ViewDonorContact", "View Donor Contact"},
                  {"ToolButton29", "View Donor Attachments"},
                  {"ToolButton_ActiveDonors_GiftAidDonorItemsBeforeDeclarationDate",
                   "Gift Aid Donor Items Before Declaration Date"},
                  {"ToolButton_ActiveDonors_RefreshList", "Refresh List"},
                  {"ToolButton_ActiveDonors_PrintList", "Print List"},
                  {"ToolButton_ActiveDonors_ExportList", "Export List"},
                  {"ToolButton_ActiveDonors_Exit", "Exit"}},
                 [this] { refreshActiveDonors(true); });
  auto* row = new QHBoxLayout;
  row->addWidget(makeControl<QLabel>(TabSheet_ActiveDonors, "Label_Filter", "Filter"));
  ComboBox_Filter = makeControl<QComboBox>(TabSheet_ActiveDonors, "ComboBox_Filter");
  // The position of each entry matters: refreshActiveDonors tests the index, with 0 for all donors
  // and 1 to 5 for the filters in this order. An entry inserted in the middle would shift the
  // meaning of those after it.
  ComboBox_Filter->addItems({"(all)", "Donors with no attachments", "Donors with multiple attachments",
                             "Donors with notes", "Donors with sold non-gift aid items",
                             "Donors with non-primary supplier addresses"});
  ComboBox_Filter->setCurrentIndex(0);
  row->addWidget(ComboBox_Filter);
  row->addStretch(1);
  layout->addLayout(row);
  RzListView_ActiveDonors = makeRecordList(TabSheet_ActiveDonors, "RzListView_ActiveDonors");
  setListedColumns(RzListView_ActiveDonors, kDonorColumns);
  layout->addWidget(RzListView_ActiveDonors, 1);
  connect(ComboBox_Filter, &QComboBox::currentIndexChanged, this, [this] { ComboBox_FilterChange(); });
  // A double click on a line does the same as the toolbar's "View Donor Claim Details".
  connect(RzListView_ActiveDonors, &QAbstractItemView::doubleClicked, this, [this] { viewDonorClaimDetails(); });
  RzPageControl_GiftAid->addTab(TabSheet_ActiveDonors, "Active Donors");
}

// Puts the list of claims on the left of a splitter and the chosen claim's three tabs on the
// right. The tab pages are created here first, since buildClaimSummaryPage and
// buildDonationsSchedulePage fill pages that must already exist.
void TForm_GiftAid::buildClaimsPage() {
  TabSheet_Claims = makeControl<QWidget>(this, "TabSheet_Claims");
  auto* layout = new QHBoxLayout(TabSheet_Claims);
  layout->setContentsMargins(2, 2, 2, 2);
  auto* splitter = new QSplitter(Qt::Horizontal, TabSheet_Claims);
  layout->addWidget(splitter);

  auto* claims = new QWidget(splitter);
  auto* claimsLayout = new QVBoxLayout(claims);
  claimsLayout->setContentsMargins(0, 0, 0, 0);
  RzListView_Claims_ClaimList = makeReportList(claims, "RzListView_Claims_ClaimList", false);
  setListedColumns(RzListView_Claims_ClaimList, {"Claim Number", "Date Created", "Ident"});
  RzListView_Claims_ClaimList->setColumnWidth(0, 100);
  RzListView_Claims_ClaimList->setColumnWidth(1, 120);
  RzListView_Claims_ClaimList->setColumnWidth(2, 117);
  claimsLayout->addWidget(RzListView_Claims_ClaimList, 1);
  auto* claimButtons = new QHBoxLayout;
  BitBtn_RefreshBatchesList = makeControl<QPushButton>(claims, "BitBtn_RefreshBatchesList", "Refresh Batches List");
  BitBtn_DeleteBatch = makeControl<QPushButton>(claims, "BitBtn_DeleteBatch", "Delete Batch");
  for (QPushButton* b : {BitBtn_RefreshBatchesList, BitBtn_DeleteBatch}) {
    b->setAutoDefault(false);
    claimButtons->addWidget(b);
  }
  claimsLayout->addLayout(claimButtons);
  splitter->addWidget(claims);

  RzPageControl_Claim = makeControl<QTabWidget>(splitter, "RzPageControl_Claim");
  TabSheet_ClaimSummary = makeControl<QWidget>(RzPageControl_Claim, "TabSheet_ClaimSummary");
  TabSheet_ClaimSchedule = makeControl<QWidget>(RzPageControl_Claim, "TabSheet_ClaimSchedule");
  TabSheet_ClaimItems = makeControl<QWidget>(RzPageControl_Claim, "TabSheet_ClaimItems");
  RzPageControl_Claim->addTab(TabSheet_ClaimSummary, "Claim Summary");
  RzPageControl_Claim->addTab(TabSheet_ClaimSchedule, "Donations Schedule Table");
  RzPageControl_Claim->addTab(TabSheet_ClaimItems, "Items");
  buildClaimSummaryPage();
  buildDonationsSchedulePage();
  // RzListView_ClaimSchedule is created by buildDonationsSchedulePage, so this line cannot move
  // above that call.
  installGridLineDelegate(RzListView_ClaimSchedule);

  auto* itemsLayout = new QVBoxLayout(TabSheet_ClaimItems);
  Panel_ClaimItemsTitle = makeControl<QLabel>(TabSheet_ClaimItems, "Panel_ClaimItemsTitle", "No claim selected");
  Panel_ClaimItemsTitle->setAutoFillBackground(true);
  QPalette titleColours = Panel_ClaimItemsTitle->palette();
  titleColours.setColor(QPalette::Window, Qt::blue);
  titleColours.setColor(QPalette::WindowText, Qt::white);
  Panel_ClaimItemsTitle->setPalette(titleColours);
  QFont bold = Panel_ClaimItemsTitle->font();
  bold.setBold(true);
  Panel_ClaimItemsTitle->setFont(bold);
  itemsLayout->addWidget(Panel_ClaimItemsTitle);
  RzListView_ClaimItems = makeReportList(TabSheet_ClaimItems, "RzListView_ClaimItems", false);
  setListedColumns(RzListView_ClaimItems, {"Item", "Item Name", "Supplier Address", "Subtotal", "Tax Total",
                                           "Sale Total", "Date Donated", "Date Sold", "Ident"});
  RzListView_ClaimItems->setColumnWidth(8, 258);
  installGridLineDelegate(RzListView_ClaimItems);
  itemsLayout->addWidget(RzListView_ClaimItems, 1);
  Label_ClaimItemInfo = makeControl<QLabel>(TabSheet_ClaimItems, "Label_ClaimItemInfo");
  Label_ClaimItemsSummary = makeControl<QLabel>(TabSheet_ClaimItems, "Label_ClaimItemsSummary");
  for (QLabel* label : {Label_ClaimItemInfo, Label_ClaimItemsSummary}) {
    label->setFont(bold);
    itemsLayout->addWidget(label);
  }
  auto* itemButtons = new QHBoxLayout;
  BitBtn_RefreshBatchItemsList =
      makeControl<QPushButton>(TabSheet_ClaimItems, "BitBtn_RefreshBatchItemsList", "Refresh Batch Items List");
  BitBtn_ExportBatchItems = makeControl<QPushButton>(TabSheet_ClaimItems, "BitBtn_ExportBatchItems", "Export List");
  for (QPushButton* b : {BitBtn_RefreshBatchItemsList, BitBtn_ExportBatchItems}) {
    b->setAutoDefault(false);
    itemButtons->addWidget(b);
  }
  itemButtons->addStretch(1);
  itemsLayout->addLayout(itemButtons);
  splitter->addWidget(RzPageControl_Claim);
  // Gives the right-hand pane the stretch, so widening the window goes to the claim's tabs and the
  // claim list keeps its width.
  splitter->setStretchFactor(1, 1);

  SaveDialog_ExportCSV = makeControl<QFileDialog>(this, "SaveDialog_ExportCSV");
  SaveDialog_ExportCSV->setWindowTitle("Export List to CSV");
  SaveDialog_ExportCSV->setAcceptMode(QFileDialog::AcceptSave);
  SaveDialog_ExportCSV->setNameFilters({"CSV Files (*.csv)", "All Files (*.*)"});
  SaveDialog_ExportCSV->setDefaultSuffix("csv");
  // The export writes over a file of the same name without asking.
  SaveDialog_ExportCSV->setOption(QFileDialog::DontConfirmOverwrite, true);
  SaveDialog_ExportCSV->setOption(QFileDialog::DontUseNativeDialog, true);

  connect(BitBtn_RefreshBatchesList, &QPushButton::clicked, this, [this] { refreshClaims(true); });
  connect(BitBtn_DeleteBatch, &QPushButton::clicked, this, [this] { deleteSelectedBatch(); });
  connect(BitBtn_RefreshBatchItemsList, &QPushButton::clicked, this, [this] { showClaimItems(-1); });
  connect(BitBtn_ExportBatchItems, &QPushButton::clicked, this, [this] { BitBtn_ExportBatchItemsClick(); });
  connect(RzListView_Claims_ClaimList, &QTreeWidget::itemClicked, this, [this] { RzListView_Claims_ClaimListClick(); });
  connect(RzListView_ClaimItems, &QTreeWidget::itemSelectionChanged, this, [this] { showClaimItemInfo(); });
  connect(RzPageControl_Claim, &QTabWidget::currentChanged, this, [this] { RzPageControl_ClaimChange(); });
  RzPageControl_GiftAid->addTab(TabSheet_Claims, "Claims");
}

// ---- opening ----------------------------------------------------------------------------------

void TForm_GiftAid::setupTopBars() {
  Frame_TopBar_Unsold->setCaption(
      "Action: None Required (These items have been donated using Gift Aid but have not yet been sold.)");
  Frame_TopBar_Unsold->setColours(QColor(128, 0, 0), Qt::white);
  Frame_TopBar_NoLetter->setCaption(
      "Action: Generate Letters (These items have been sold but no post-sale letter has been sent to each unique "
      "donor.)");
  Frame_TopBar_NoLetter->setColours(QColor(255, 128, 64), Qt::white);
  Frame_TopBar_Waiting->setCaption(
      "Action: None Required (Letters have been sent to these items' donors in the last 21 days, donors may still "
      "opt out of Gift Aid on these donations).");
  Frame_TopBar_Waiting->setColours(QColor(255, 255, 0), Qt::black);
  Frame_TopBar_Ready->setCaption(
      "Action: Batch Items (These items can now be batched and their Gift Aid claimed provided the donors did not "
      "cancel Gift Aid on these donations.)");
  Frame_TopBar_Ready->setColours(QColor(0, 0, 128), Qt::white);
  Frame_TopBar_CancelledItems->setCaption("Cancelled Gift Aid Items.");
  Frame_TopBar_CancelledItems->setColours(QColor(128, 128, 128), Qt::black);
}

// Reads the captions back from the unsold list, so that list must have its columns already. The
// loop relies on the stages from kNoLetter up to kStageCount being consecutive and each having a
// list, since getStageListView gives null for any other index.
void TForm_GiftAid::copyItemColumns() {
  QStringList captions;
  for (int c = 0; c < RzListView_Unsold_Items->columnCount(); ++c) captions << RzListView_Unsold_Items->columnCaption(c);
  for (int stage = kNoLetter; stage < kStageCount; ++stage) setListedColumns(getStageListView(stage), captions);
}

// Puts the tracker into its starting state and, when a claim number of 0 or more is given, goes to
// that claim and passes the item number on. It returns true on every path, also when the operator
// has no right to the page or the claim is not in the list; the tracker then opens without that
// claim selected.
bool TForm_GiftAid::open(int claimNumber, int itemNumber) {
  RzListView_Claims_ClaimList->clear();
  RzListView_ClaimItems->clear();
  clearDonationsSchedule();
  for (int stage = 0; stage < kStageCount; ++stage) clearStageList(stage);
  clearActiveDonorsList();
  Label_Summary->hide();

  Frame_TopBar_GiftAid->setCaption(kDesignCaption);
  setWindowTitle(kWindowCaption);
  setupTopBars();
  copyItemColumns();

  // The unsold and cancelled texts are set here and their refresh methods use them as they are.
  // The other three come from buildStageQueries, which runs again before each of their refreshes.
  stageQueries_[kUnsold] = "EXEC sp_giftAId_selectUnsoldItems";
  buildStageQueries();
  stageQueries_[kCancelled] = "EXEC sp_giftAId_selectCancelledItems";

  // While the flag is set, RzPageControl_GiftAidChange returns at once, so going to the Welcome
  // page asks for no right and loads nothing.
  changingPage_ = true;
  RzPageControl_GiftAid->setCurrentWidget(TabSheet_Welcome);
  changingPage_ = false;
  Label_ClaimScheduleSummary->clear();
  Label_ClaimItemsSummary->clear();

  {
    // The box is cleared without running its handler, and the panel is hidden by a call of its own
    // below. The handler could not be relied on for that: a box that is already clear emits no
    // toggled signal.
    const QSignalBlocker blockTick(CheckBox_NoLetter_FilterBySaleDate);
    CheckBox_NoLetter_FilterBySaleDate->setChecked(false);
  }
  Panel_NoLetter_SaleDateFilter->hide();
  Panel_NoLetter_SaleDateFilter->setFrameShape(QFrame::NoFrame);
  const QDate today = QDate::currentDate();
  DateTimePicker_NoLetter_SaleDateStart->setDate(today.addYears(-1));
  DateTimePicker_NoLetter_SaleDateEnd->setDate(today);

  if (claimNumber < 0) return true;
  // The switch runs the page change as a choice by the operator: without the right the Welcome
  // page returns, and nothing of the Claims page is loaded behind it.
  RzPageControl_GiftAid->setCurrentWidget(TabSheet_Claims);
  // The page-change handler has run inside setCurrentWidget, so the current page already tells
  // whether the operator was turned back.
  if (RzPageControl_GiftAid->currentWidget() != TabSheet_Claims) return true;
  refreshClaims(false);
  QTreeWidgetItem* claim = nullptr;
  for (int row = 0; row < RzListView_Claims_ClaimList->topLevelItemCount() && !claim; ++row) {
    QTreeWidgetItem* line = RzListView_Claims_ClaimList->topLevelItem(row);
    // toInt gives 0 for text that is not a number. Without the flag such a line would be taken for
    // claim 0.
    bool isNumber = false;
    const int number = line->text(0).trimmed().toInt(&isNumber);
    if (isNumber && number == claimNumber) claim = line;
  }
  if (!claim) return true;
  // Setting the current item from code does not emit itemClicked, so the handler for a click on
  // the claim does not run. The summary, the items and the item information are therefore filled
  // by the direct calls that follow.
  RzListView_Claims_ClaimList->setCurrentItem(claim);
  showClaimSummary();
  RzPageControl_Claim->setCurrentWidget(TabSheet_ClaimItems);
  showClaimItems(itemNumber);
  showClaimItemInfo();
  return true;
}

// Composes the query texts of three stages from the controls as they stand at the moment of the
// call, so it has to run before refreshStageList for a changed order or filter to count. With the
// second sort entry chosen and no filter, the first text becomes EXEC
// sp_giftAId_selectNoLetterItems @sortOrder='invoiceDate'; with the filter ticked, the two sale
// dates are added after it.
void TForm_GiftAid::buildStageQueries() {
  std::string text = "EXEC sp_giftAId_selectNoLetterItems @sortOrder=";
  text += ComboBox_NoLetter_SortBy->currentIndex() == 0 ? "'contactNumber'" : "'invoiceDate'";
  if (CheckBox_NoLetter_FilterBySaleDate->isChecked()) {
    // The dates go through dateToSqlText and not through the picker's own text, which is in the
    // dd/MM/yyyy form meant for the screen.
    text += ", @saleDateStart='" + dateToSqlText(DateTime::fromQDate(DateTimePicker_NoLetter_SaleDateStart->date())) + "'";
    text += ", @saleDateEnd='" + dateToSqlText(DateTime::fromQDate(DateTimePicker_NoLetter_SaleDateEnd->date())) + "'";
  }
  stageQueries_[kNoLetter] = text;
  stageQueries_[kWaiting] = "EXEC sp_giftAid_selectWaitingItems";
  stageQueries_[kReady] = "EXEC sp_giftAId_selectReadyItems";
}

// ---- the lists --------------------------------------------------------------------------------

std::string TForm_GiftAid::stageSummaryText(int items, int donors, Currency total) {
  // The potential income is a quarter of the proceeds. A total of 10.00 is 100000 in raw
  // ten-thousandths and gives 25000, which is 2.50; a raw total of 3 gives 0, because the integer
  // division drops the rest.
  return pluralised(items, " item", " items") + " | " + pluralised(donors, " donor", " donors") +
         " | Total sales proceeds: " + formatCurrency(total, true) +
         " | Potential Gift Aid income (based on sales prices): " + formatCurrency(quarterOf(total), true);
}

std::string TForm_GiftAid::donorsSummaryText(int donors, Currency total) {
  return std::to_string(donors) + " Donors - Total Proceeds: " + formatCurrency(total, true) +
         " - Potential Gift Aid Income Based on Sale Prices: " + formatCurrency(quarterOf(total), true);
}

// Runs the stage's stored query and rebuilds its list, its records and the summary line. The
// columns are looked up by name once, before the loop; then each result row gives one line in the
// list and one record in stageRows_. When the query fails, both stay empty and the summary shows
// zero items and a zero total. An index outside the stages changes nothing. It uses the text in
// stageQueries_ as it finds it, so callers whose text depends on controls rebuild it first.
void TForm_GiftAid::refreshStageList(int listIndex, bool keepState) {
  if (listIndex < 0 || listIndex >= kStageCount) return;
  RecordListView* list = getStageListView(listIndex);
  std::vector<giftAidListViewItemData_t>& rows = stageRows_[listIndex];
  ListViewState state(list);
  // The state has to be saved before clearStageList takes the lines away, and it is restored after
  // setRows, when there are lines again for it to apply to.
  if (keepState) state.save();
  clearStageList(listIndex);
  list->setUpdatesEnabled(false);
  Currency total;

  DataSet ds;
  if (runSelect(ds, stageQueries_[listIndex])) {
    // One option decides between the first and the last invoice for the id, the date and the price
    // together, so a line does not mix values of two invoices.
    const bool useFirst = remoteOptions.GiftAidUseFirstInvoice;
    const int noInvoiceId = remoteOptions.NoInvoiceId;
    const int cItemId = ds.findField("ItemId"), cItemNumber = ds.findField("ItemNumber"),
              cContactId = ds.findField("ContactId"),
              cInvoiceId = ds.findField(useFirst ? "FirstInvoiceId" : "LastInvoiceId"),
              cInvoiceDate = ds.findField(useFirst ? "FirstInvoiceDate" : "LastInvoiceDate"),
              cSalePrice = ds.findField(useFirst ? "FirstInvoiceSalePrice" : "LastInvoiceSalePrice"),
              cTypeCode = ds.findField("TypeCode"), cCategory = ds.findField("CategoryName"),
              cItemName = ds.findField("ItemName"), cItemPrice = ds.findField("ItemPrice"),
              cStatus = ds.findField("ItemStatusName"), cDateAdded = ds.findField("DateAdded"),
              cDonor = ds.findField("calc_NameAndAddress"), cContactNumber = ds.findField("ContactNumber"),
              cEmail = ds.findField("email"), cScanned = ds.findField("GiftAidDeclarationScanned"),
              cLocation = ds.findField("LocationName");
    // Texts go from the result straight into the list's lines.
    RecordListRows lines;
    // A column that the result does not have is below zero here and gives an empty cell. Leaving
    // the cell out would move the rest of the line one column to the left.
    auto text = [&ds, &lines](int c) {
      if (c < 0)
        lines.addCell(std::string_view());
      else
        lines.addCell(ds.field(c).asString());
    };
    // This and the next two lambdas read a missing column as 0, a zero amount or an empty date, so
    // a stage whose query lacks a column can still be listed.
    auto integer = [&ds](int c) { return c < 0 ? 0 : ds.field(c).asInteger(); };
    auto money = [&ds](int c) { return c < 0 ? Currency() : ds.field(c).asCurrency(); };
    auto date = [&ds](int c) { return c < 0 ? DateTime() : ds.field(c).asDateTime(); };

    rows.reserve(static_cast<size_t>(ds.recordCount()));
    lines.reserve(static_cast<size_t>(ds.recordCount()), 16);
    for (; !ds.eof(); ds.next()) {
      giftAidListViewItemData_t row;
      row.itemId = integer(cItemId);
      row.itemNumber = integer(cItemNumber);
      row.invoiceId = integer(cInvoiceId);
      row.invoiceDate = date(cInvoiceDate);
      row.salePrice = money(cSalePrice);
      row.contactId = integer(cContactId);
      // The options name the id that stands for no invoice. For such an item the price and date
      // cells show "No invoice" and "-", while the record keeps the values as they were read.
      const bool noInvoice = row.invoiceId == noInvoiceId;

      // The payload is the size of rows before this record is pushed, which is the index it is
      // about to get: 0 for the first line, 1 for the second. Lookups go by this payload and not
      // by the place in the list, so they still find the right record after the lines have been
      // sorted. The push_back at the end of the loop must stay in step with this call.
      lines.addRow(row.itemId, static_cast<std::int64_t>(rows.size()));
      lines.addCell(std::to_string(row.itemNumber));
      text(cTypeCode);
      text(cCategory);
      text(cItemName);
      lines.addCell(formatCurrency(money(cItemPrice), true));
      lines.addCell(noInvoice ? std::string("No invoice") : formatCurrency(row.salePrice, true));
      lines.addCell(noInvoice ? std::string("-") : dateToSqlText(row.invoiceDate));
      text(cStatus);
      lines.addCell(dateToSqlText(date(cDateAdded)));
      text(cDonor);
      lines.addCell(std::to_string(integer(cContactNumber)));
      text(cEmail);
      lines.addCell(cScanned >= 0 && ds.field(cScanned).asBoolean() ? "Yes" : "");
      text(cLocation);
      lines.addCell(std::to_string(row.itemId));
      lines.addCell(std::to_string(row.contactId));
      total += row.salePrice;
      rows.push_back(row);
    }
    ds.close();
    list->setRows(std::move(lines));
  }
  if (keepState) state.restore();
  autoSizeListViewColumns(list, 1.0f, -1);
  list->setUpdatesEnabled(true);

  // countDonorsInList finds the contacts through the list's lines and their records, so the count
  // is right only after setRows has run and rows is complete.
  Label_Summary->setText(toQ(stageSummaryText(static_cast<int>(rows.size()), countDonorsInList(list), total)));
  Label_Summary->show();
}

// The texts for these two stages depend on no control, so they are not rebuilt before the refresh.
void TForm_GiftAid::refreshUnsoldList(bool keepState) { refreshStageList(kUnsold, keepState); }
void TForm_GiftAid::refreshCancelledList(bool keepState) { refreshStageList(kCancelled, keepState); }

void TForm_GiftAid::refreshNoLetterList(bool keepState) {
  // Without this the list would be read with the sort order and sale dates of the previous build,
  // whatever the controls show now.
  buildStageQueries();
  refreshStageList(kNoLetter, keepState);
}

void TForm_GiftAid::refreshWaitingList(bool keepState) {
  buildStageQueries();
  refreshStageList(kWaiting, keepState);
}

void TForm_GiftAid::refreshReadyList(bool keepState) {
  buildStageQueries();
  refreshStageList(kReady, keepState);
}

// Loads the donors and applies the chosen filter here, row by row, so the summary counts and adds
// up the listed donors alone. The payload is the size of donorRows_ before the push and not the
// place in data.donors. With filter 2 and donors holding 0, 3, 1 and 2 attachments, the second and
// fourth are listed with payloads 0 and 1.
void TForm_GiftAid::refreshActiveDonors(bool keepState) {
  GiftAidDonorsData data;
  data.load();
  ListViewState state(RzListView_ActiveDonors);
  if (keepState) state.save();
  clearActiveDonorsList();
  RzListView_ActiveDonors->setUpdatesEnabled(false);
  Currency total;
  const int filter = ComboBox_Filter->currentIndex();
  RecordListRows lines;
  lines.reserve(data.donors.size(), 11);
  for (const donorData_t& d : data.donors) {
    // A donor with exactly one attachment passes neither this test nor the next, and so appears
    // under neither of the two attachment filters.
    if (filter == 1 && d.attachmentsCount > 0) continue;
    if (filter == 2 && d.attachmentsCount < 2) continue;
    if (filter == 3 && d.notes.empty()) continue;
    if (filter == 4 && !d.hasNonGiftAidItems) continue;
    if (filter == 5 && !d.hasNonPrimarySupplierAddress) continue;
    lines.addRow(d.contactId, static_cast<std::int64_t>(donorRows_.size()));
    donorRows_.push_back({d.contactId, d.addressId});
    lines.addCell(std::to_string(d.contactNumber));
    lines.addCell(d.contactTypeName);
    lines.addCell(d.title);
    lines.addCell(d.firstName);
    lines.addCell(d.surname);
    lines.addCell(d.address);
    lines.addCell(d.postCode);
    lines.addCell(d.email);
    lines.addCell(d.declarationScanned ? "Yes" : "");
    lines.addCell(std::to_string(d.attachmentsCount));
    lines.addCell(formatCurrency(d.unclaimedSales, true));
    total += d.unclaimedSales;
  }
  RzListView_ActiveDonors->setRows(std::move(lines));
  if (keepState) state.restore();
  autoSizeListViewColumns(RzListView_ActiveDonors, 1.0f, -1);
  RzListView_ActiveDonors->setUpdatesEnabled(true);
  Label_Summary->setText(toQ(donorsSummaryText(static_cast<int>(donorRows_.size()), total)));
  Label_Summary->show();
}

// Clears the lines and the records behind them in one go, since a line left over would carry an
// index into an empty vector. An index outside the stages is ignored, which also keeps the null
// list of getStageListView from being used.
void TForm_GiftAid::clearStageList(int listIndex) {
  if (listIndex < 0 || listIndex >= kStageCount) return;
  RecordListView* list = getStageListView(listIndex);
  list->setUpdatesEnabled(false);
  list->clear();
  list->setUpdatesEnabled(true);
  stageRows_[listIndex].clear();
}

// The donors' counterpart of clearStageList: lines and donorRows_ go together, because the
// payloads are indexes into that vector.
void TForm_GiftAid::clearActiveDonorsList() {
  RzListView_ActiveDonors->setUpdatesEnabled(false);
  RzListView_ActiveDonors->clear();
  RzListView_ActiveDonors->setUpdatesEnabled(true);
  donorRows_.clear();
}

// ---- lookups ----------------------------------------------------------------------------------

RecordListView* TForm_GiftAid::getStageListView(int listIndex) const {
  switch (listIndex) {
    case kUnsold: return RzListView_Unsold_Items;
    case kNoLetter: return RzListView_NoLetter_Items;
    case kWaiting: return RzListView_Waiting_Items;
    case kReady: return RzListView_Ready_Items;
    case kCancelled: return RzListView_Cancelled_Items;
    // There is no list for any other index. The callers here either test the index first or loop
    // over the known stages.
    default: return nullptr;
  }
}

// A list that belongs to no stage gives 0, the same answer as the list of stage 0. Callers should
// pass stage lists only; with another list, getRowData would look in the records of stage 0.
int TForm_GiftAid::getStageOfListView(const RecordListView* listView) const {
  for (int stage = 0; stage < kStageCount; ++stage)
    if (getStageListView(stage) == listView) return stage;
  return 0;
}

// Returns a reference, so an index outside the stages needs a string that outlives the call; the
// static empty one serves for that.
const std::string& TForm_GiftAid::getStageQuery(int listIndex) const {
  static const std::string none;
  return listIndex >= 0 && listIndex < kStageCount ? stageQueries_[listIndex] : none;
}

// Turns a row of the list into an index in the records behind it, by way of the line's payload. If
// sorting has brought the third loaded record to the top, row 0 gives 2. A null list, a row
// outside the list and a payload that is negative or not below records all give -1, so a caller
// can index its vector once it has tested for a negative result.
int TForm_GiftAid::rowIndexOf(const RecordListView* listView, int row, size_t records) {
  if (!listView || row < 0 || row >= listView->rowCount()) return -1;
  const std::int64_t at = listView->payload(row);
  return at >= 0 && static_cast<size_t>(at) < records ? static_cast<int>(at) : -1;
}

// When the row has no record, the result is a shared default record and not an error, so the two
// id getters below return that record's defaults. A reference to a real record holds until the
// stage is next refreshed or cleared, because both empty the vector it points into.
const giftAidListViewItemData_t& TForm_GiftAid::getRowData(const RecordListView* listView, int row) const {
  static const giftAidListViewItemData_t none;
  const std::vector<giftAidListViewItemData_t>& rows = stageRows_[getStageOfListView(listView)];
  const int at = rowIndexOf(listView, row, rows.size());
  return at < 0 ? none : rows[static_cast<size_t>(at)];
}

int TForm_GiftAid::getRowItemId(const RecordListView* listView, int row) const {
  return getRowData(listView, row).itemId;
}

int TForm_GiftAid::getRowContactId(const RecordListView* listView, int row) const {
  return getRowData(listView, row).contactId;
}

namespace {

// The list's current row: the focused line when it is selected, else the first selected; -1.
int currentRow(const RecordListView* listView) {
  // With several lines selected, the focused one is taken. A Ctrl-click can also leave the focus
  // on a line that it has just deselected; that line is passed over and the selection itself is
  // asked.
  const int current = listView->currentRow();
  if (current >= 0 && listView->isRowSelected(current)) return current;
  return listViewItemIndex(listView);
}

}  // namespace

// Gives -1 when no line is selected. The row test comes first because getRowData would answer a
// negative row with its default record, whose id is not necessarily -1.
int TForm_GiftAid::getSelectedItemId(const RecordListView* listView) const {
  const int row = currentRow(listView);
  return row < 0 ? -1 : getRowItemId(listView, row);
}

int TForm_GiftAid::getSelectedContactId(const RecordListView* listView) const {
  const int row = currentRow(listView);
  return row < 0 ? -1 : getRowContactId(listView, row);
}

// The donors have records of their own in donorRows_, so this goes straight to rowIndexOf.
// getRowData works on the records of the stages and would look in the wrong vector.
int TForm_GiftAid::getSelectedDonorContactId() const {
  const int at = rowIndexOf(RzListView_ActiveDonors, currentRow(RzListView_ActiveDonors), donorRows_.size());
  return at < 0 ? -1 : donorRows_[static_cast<size_t>(at)].contactId;
}

int TForm_GiftAid::getSelectedDonorAddressId() const {
  const int at = rowIndexOf(RzListView_ActiveDonors, currentRow(RzListView_ActiveDonors), donorRows_.size());
  return at < 0 ? -1 : donorRows_[static_cast<size_t>(at)].addressId;
}

void TForm_GiftAid::viewDonorAttachments() {
  const int contactId = getSelectedDonorContactId();
  if (contactId == -1) {
    showMessageBox(this, "No Contact Selected", "No contact is selected", MsgIcon::Error);
    return;
  }
  openAttachmentsManager(this, -1, contactId);
}

// The set keeps each contact id once, so three lines of the contacts 4, 9 and 4 count as two
// donors.
int TForm_GiftAid::countDonorsInList(const RecordListView* listView) const {
  std::unordered_set<int> donors;
  for (int row = 0; row < listView->rowCount(); ++row) donors.insert(getRowContactId(listView, row));
  return static_cast<int>(donors.size());
}

// ---- events -----------------------------------------------------------------------------------

void TForm_GiftAid::RzPageControl_GiftAidChange() {
  // Set while the code itself switches the page, in open() and in the refusal below, so that those
  // switches are not handled as a choice by the operator.
  if (changingPage_) return;
  QWidget* page = RzPageControl_GiftAid->currentWidget();
  // The right is asked on each change to a page other than Welcome, and before anything is loaded,
  // so a refusal leaves no list filled behind the Welcome page.
  if (page != TabSheet_Welcome && !currentOperator.checkAllowGiftAid(true)) {
    // Going back to the Welcome page emits currentChanged again. The flag makes that nested call
    // return at once, and it has to be cleared afterwards or later tab changes would do nothing.
    changingPage_ = true;
    RzPageControl_GiftAid->setCurrentWidget(TabSheet_Welcome);
    changingPage_ = false;
    return;  // the Welcome page loads nothing
  }
  // Coming back to a tab reads its data again, and true asks for the list's state to be saved and
  // restored around the reload.
  if (page == TabSheet_Unsold) refreshUnsoldList(true);
  else if (page == TabSheet_ActiveDonors) refreshActiveDonors(true);
  else if (page == TabSheet_NoLetter) refreshNoLetterList(true);
  else if (page == TabSheet_Waiting) refreshWaitingList(true);
  else if (page == TabSheet_Ready) refreshReadyList(true);
  else if (page == TabSheet_Claims) refreshClaims(true);
  else if (page == TabSheet_CancelledItems) refreshCancelledList(true);
}

// Another sort order gives a different arrangement of lines, so the old state of the list is not
// carried over.
void TForm_GiftAid::ComboBox_NoLetter_SortByChange() { refreshNoLetterList(false); }

// Ticking the box shows or hides the date panel and leaves the list as it is. The filter takes
// effect at the next refresh, for example through the Update button, when buildStageQueries reads
// the tick and the two dates.
void TForm_GiftAid::CheckBox_NoLetter_FilterBySaleDateClick() {
  Panel_NoLetter_SaleDateFilter->setVisible(CheckBox_NoLetter_FilterBySaleDate->isChecked());
}

void TForm_GiftAid::Button_NoLetter_SaleDateUpdateResultsClick() { refreshNoLetterList(false); }

void TForm_GiftAid::ComboBox_FilterChange() { refreshActiveDonors(false); }

void TForm_GiftAid::FormShow() {
  // Lets FormClose do its work again, so a tracker that is shown a second time is also cleared at
  // its next close.
  closed_ = false;
  if (localOptions.giftAidForm.isStored()) {
    applyWindowPosition(this, localOptions.giftAidForm);
  } else {
    // Used when no position is stored. The fit comes before the move because the centring reads
    // rect() and needs the final size. For an area of 1920 by 1040 at the origin and a window of
    // 1100 by 640, the centres are (959, 519) and (549, 319), so the window moves to (410, 200).
    fitToAvailableScreen(*this);
    const QRect area = availableScreenArea(*this);
    move(area.center() - rect().center());
    fitToAvailableScreen(*this);
  }
  // Without the blocker, a change back to the first entry would reload the Letter Not Sent list
  // while the window is being shown. The query text needs no update here, since
  // refreshNoLetterList builds it anew.
  const QSignalBlocker blockSort(ComboBox_NoLetter_SortBy);
  ComboBox_NoLetter_SortBy->setCurrentIndex(0);
}

// Does its work once per showing: closed_ turns a repeated call into nothing until FormShow clears
// it. Since the lists and records are emptied here, ids of selected lines have to be read before
// the dialog closes.
void TForm_GiftAid::FormClose() {
  if (closed_) return;
  closed_ = true;
  storeWindowPosition(this, localOptions.giftAidForm);
  for (int stage = 0; stage < kStageCount; ++stage) clearStageList(stage);
  clearActiveDonorsList();
  clearClaimItems();
  clearDonationsSchedule();
}

void TForm_GiftAid::FormPaint() {
  // The theme is asked at each paint, so a switch between light and dark while the tracker is open
  // shows in the grid lines at the next paint. Dark themes get no lines.
  const bool lines = !themes::isCurrentThemeDark();
  for (QTreeView* list : std::initializer_list<QTreeView*>{RzListView_ClaimSchedule, RzListView_ClaimItems})
    setListGridLines(list, lines);
}

void TForm_GiftAid::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TForm_GiftAid::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  FormPaint();
}

// Accepting, rejecting and closing the visible dialog all end in done(), and so do the Exit
// buttons, which call close(). Clearing up here covers each of these ways out. FormClose goes
// first so that the position is stored while the window is still showing, before QDialog::done
// hides it.
void TForm_GiftAid::done(int result) {
  FormClose();
  QDialog::done(result);
}
