/*
 * Builds the contacts search screen and loads its results: a caption bar that reports progress, a
 * tool bar, tabbed search pages and a list with one line per address. The constructor only creates
 * and connects the controls; initialise then sizes the page area, fills the drop-downs through
 * resetList and prepares the columns. loadContactsList runs the statement held in query and fills
 * rows and the list view together. Each list line carries the position of its record in rows, so
 * getRowAt and the selection getters still find the right record after the user sorts the list.
 * The names selected by buildBaseSelect, the names looked up by SelectColumns and the column ids
 * of setUpColumns must stay in step with the loader.
 */
#include "contacts/contactsmanager.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateTimeEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "contacts/contactsdata.h"
#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "operators/operator.h"
#include "platform/messagebox.h"
#include "platform/outputsink.h"
#include "platform/qtext.h"
#include "ui/controls.h"
#include "ui/listviewutils.h"
#include "ui/recordlist.h"
#include "ui/topbar.h"
#include "ui/validate.h"
#include "values/currencytext.h"
#include "values/datetimetext.h"
#include "values/texthelpers.h"

namespace {

// The search pages' page control; it tells how much taller it is than its pages (the tab row
// and the pane's frame), from the style, whether or not it has been laid out yet.
class ContactsPageControl : public QTabWidget {
 public:
  using QTabWidget::QTabWidget;
  // Asks the style where the page area would lie inside an imaginary tab widget 400 high, and
  // returns what is left over. If the style gives the page 370 of the 400, the answer is 30. The
  // width is taken as at least 200, so that a widget which has not been laid out yet still gives a
  // usable rectangle.
  int headerExtra() const {
    QStyleOptionTabWidgetFrame option;
    initStyleOption(&option);
    constexpr int kHeight = 400;
    option.rect = QRect(0, 0, std::max(width(), 200), kHeight);
    const QRect contents = style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, this);
    return kHeight - contents.height();
  }
};

// Image 0 of the list: the mark of a flagged contact.
QIcon flaggedImage() {
  // Drawn in code on a transparent 16 by 16 pixmap, a black pole with a red triangle, so no image
  // file is needed. The painter is declared after the pixmap and works on it until the function
  // ends; the icon is made from the finished drawing.
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setPen(QPen(Qt::black, 1));
  painter.drawLine(3, 1, 3, 15);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(255, 0, 0));
  painter.drawPolygon(QPolygon({QPoint(4, 2), QPoint(14, 5), QPoint(4, 9)}));
  return QIcon(pixmap);
}

// The display format fixes day, month and year whatever the system's regional settings are, and
// leaves the time of day out of sight. The range is not limited here, and the starting values come
// from resetList.
QDateTimeEdit* makeDatePicker(QWidget* parent, const char* name) {
  auto* picker = makeControl<QDateTimeEdit>(parent, name);
  picker->setDisplayFormat("dd/MM/yyyy");
  picker->setCalendarPopup(true);
  return picker;
}

// With editing off the user can only choose one of the entries. Lists that depend on the database
// are created without entries and filled later by fillLookupLists or resetList.
QComboBox* makeFixedList(QWidget* parent, const char* name, const QStringList& entries = {}) {
  auto* box = makeControl<QComboBox>(parent, name);
  box->setEditable(false);
  box->addItems(entries);
  return box;
}

void errorBox(const std::string& caption, const std::string& text) {
  showMessageBox(caption, text, MsgIcon::Error);
}

}  // namespace

// ---- construction ---------------------------------------------------------------------------

TFrame_ContactsManager::TFrame_ContactsManager(QWidget* parent) : QWidget(parent) {
  setObjectName("Frame_ContactsManager1");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);

  Frame_TopBar1 = makeControl<TFrame_TopBar>(this, "Frame_TopBar1");
  Frame_TopBar1->setColours(kTopBarHostColour, Qt::white);
  Frame_TopBar1->setCaption("Contacts Manager");
  layout->addWidget(Frame_TopBar1);

  ToolBar_Contacts = makeControl<QToolBar>(this, "ToolBar_Contacts");
  ToolBar_Contacts->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // An empty hint falls back to the caption, and after the last action is added the loop below
  // gives actions without a caption their tool tip as text. Each call therefore needs at least one
  // of the two, or the button would show nothing.
  auto add = [this](const char* name, const char* caption, const char* hint) {
    QAction* a = ToolBar_Contacts->addAction(caption);
    a->setObjectName(name);
    a->setToolTip(hint[0] ? hint : caption);
    return a;
  };
  ToolButton_NewContact = add("ToolButton_NewContact", "New Contact", "");
  ToolButton_EditContact = add("ToolButton_EditContact", "Edit Contact", "");
  ToolButton_ViewLastCreatedContact =
      add("ToolButton_ViewLastCreatedContact", "", "View The Last Contact Added From This Workstation");
  ToolButton_DeleteContact = add("ToolButton_DeleteContact", "Delete Contact", "");
  ToolBar_Contacts->addSeparator()->setObjectName("ToolButton_Separator1");
  ToolButton_PrintBarcodeLabel = add("ToolButton_PrintBarcodeLabel", "", "Print Barcode Label");
  ToolButton_FindContactByBarcode = add("ToolButton_FindContactByBarcode", "", "Find Contact By Barcode");
  ToolButton_CheckMemberBarcode = add("ToolButton_CheckMemberBarcode", "", "Check Member Barcode");
  ToolBar_Contacts->addSeparator()->setObjectName("ToolButton_Separator2");
  ToolButton_SelectAll = add("ToolButton_SelectAll", "", "Select All");
  ToolButton_UpdateLastInteractionDates =
      add("ToolButton_UpdateLastInteractionDates", "", "Update last interacted dates for all contacts.");
  ToolButton_AnonymiseContact =
      add("ToolButton_AnonymiseContact", "",
          "Anonymise the selected contacts (filtering by last interaction date first is recommended).");
  ToolButton_Merge = add("ToolButton_Merge", "Merge", "");
  ToolButton_DuplicateContact = add("ToolButton_DuplicateContact", "Duplicate Contact", "");
  ToolBar_Contacts->addSeparator()->setObjectName("ToolButton_Separator3");
  ToolButton_CreateDrop = add("ToolButton_CreateDrop", "Create Drop", "");
  ToolButton_ViewAddress = add("ToolButton_ViewAddress", "", "View Address on Map");
  ToolButton_ViewDirections = add("ToolButton_ViewDirections", "", "View Directions to Address");
  ToolBar_Contacts->addSeparator()->setObjectName("ToolButton_Separator4");
  ToolButton_Refresh = add("ToolButton_Refresh", "Refresh List", "");
  ToolButton_ResetList = add("ToolButton_ResetList", "Reset List", "");
  ToolButton_ExportCSV = add("ToolButton_ExportCSV", "Export Contacts to Excel CSV File", "");
  // Icon-less actions show their hint as their text.
  for (QAction* a : ToolBar_Contacts->actions())
    if (!a->isSeparator() && a->text().isEmpty()) a->setText(a->toolTip());
  layout->addWidget(ToolBar_Contacts);

  // Must be created as a ContactsPageControl although the member is used as a plain QTabWidget
  // elsewhere: RzPageControl1Change casts it back with static_cast, which checks nothing at run
  // time.
  RzPageControl1 = new ContactsPageControl(this);
  RzPageControl1->setObjectName("RzPageControl1");
  RzPageControl1->addTab(buildBasicPage(), "Basic Search");
  RzPageControl1->addTab(buildAdvancedPage(), "Advanced");
  RzPageControl1->addTab(buildMembersPage(), "Members");
  buildFixedListPages();
  RzPageControl1->addTab(buildSettingsPage(), "Settings");
  TabSheet_Custom = makeControl<QWidget>(RzPageControl1, "TabSheet_Custom");
  RzPageControl1->addTab(TabSheet_Custom, "Custom");
  // Connected after the last page is added, because adding the first tab to a QTabWidget already
  // makes it current and emits currentChanged. Connected earlier, the handler would run while
  // later pages and the list did not exist yet. initialise calls the handler itself for the first
  // page.
  connect(RzPageControl1, &QTabWidget::currentChanged, this, [this] { RzPageControl1Change(); });
  // The search pages never widen the manager beyond its window: on a narrow window the widest
  // page's far end is cut, while the tool bar folds its last buttons into its overflow menu.
  RzPageControl1->setMinimumWidth(1);
  layout->addWidget(RzPageControl1);

  RzListView_Contacts = makeControl<RecordListView>(this, "RzListView_Contacts");
  RzListView_Contacts->setSelectionMode(QAbstractItemView::ExtendedSelection);
  RzListView_Contacts->setSortByHeadingClicks(true);
  RzListView_Contacts->setUniformRowHeights(true);
  // The position in this list is the image index: loadContactsList gives flagged lines image 0, so
  // another image has to be added after this one.
  RzListView_Contacts->setImages({flaggedImage()});
  // The stretch factor gives the list all the height left over, since RzPageControl1Change fixes
  // the height of the search pages above it.
  layout->addWidget(RzListView_Contacts, 1);
  connectActions();
}

TFrame_ContactsManager::~TFrame_ContactsManager() = default;

// Creates the page and its controls but does not add the tab; the constructor does that, and so
// decides the order of the tabs. The text edits here run their search through returnPressed, apart
// from the contact number edit, whose keys go through eventFilter.
QWidget* TFrame_ContactsManager::buildBasicPage() {
  TabSheet_Basic = makeControl<QWidget>(RzPageControl1, "TabSheet_Basic");
  QWidget* page = TabSheet_Basic;
  auto* grid = new QGridLayout(page);
  grid->addWidget(makeControl<QLabel>(page, "Label_Basic_Search", "Search"), 0, 0);
  ComboBox_Basic_SearchWithin = makeFixedList(
      page, "ComboBox_Basic_SearchWithin", {"Name/Address/Post code", "Name", "Company Name", "Address", "Post Code"});
  grid->addWidget(ComboBox_Basic_SearchWithin, 0, 1);
  grid->addWidget(makeControl<QLabel>(page, "Label_Basic_For", "for"), 0, 2);
  Edit_Basic_SearchText = makeControl<QLineEdit>(page, "Edit_Basic_SearchText");
  Edit_Basic_SearchText->setMinimumWidth(200);
  connect(Edit_Basic_SearchText, &QLineEdit::returnPressed, this, [this] { Button_Basic_SearchClick(); });
  grid->addWidget(Edit_Basic_SearchText, 0, 3);
  Button_Basic_Search = makeControl<QPushButton>(page, "Button_Basic_Search", "Search");
  connect(Button_Basic_Search, &QPushButton::clicked, this, [this] { Button_Basic_SearchClick(); });
  grid->addWidget(Button_Basic_Search, 0, 4);
  grid->addWidget(makeControl<QLabel>(page, "Label_Basic_SortBy", "Sort By"), 0, 5);
  // The order of these two entries is part of the saved settings: saveSortSettings stores the
  // chosen index and resetList selects it again. Inserting or swapping entries would change the
  // meaning of an index already stored.
  ComboBox_Basic_SortBy = makeFixedList(page, "ComboBox_Basic_SortBy", {"Surname", "Contact Number"});
  grid->addWidget(ComboBox_Basic_SortBy, 0, 6);

  grid->addWidget(makeControl<QLabel>(page, "Label_Basic_ContactNumber", "Contact/Donor Number"), 1, 0);
  Edit_Basic_ContactNumber = makeControl<QLineEdit>(page, "Edit_Basic_ContactNumber");
  // The filter handles Enter and drops unsuitable keys for this edit, which is why returnPressed
  // is not connected as it is for its neighbours. Connecting both would give Enter two handlers.
  Edit_Basic_ContactNumber->installEventFilter(this);
  grid->addWidget(Edit_Basic_ContactNumber, 1, 1);
  Button_Basic_FindContactNumber = makeControl<QPushButton>(page, "Button_Basic_FindContactNumber", "Find");
  connect(Button_Basic_FindContactNumber, &QPushButton::clicked, this,
          [this] { Button_Basic_FindContactNumberClick(); });
  grid->addWidget(Button_Basic_FindContactNumber, 1, 2);

  grid->addWidget(makeControl<QLabel>(page, "Label_Basic_DefaultInvoiceRef", "Default Invoice Ref"), 2, 0);
  Edit_Basic_DefaultInvoiceRef = makeControl<QLineEdit>(page, "Edit_Basic_DefaultInvoiceRef");
  connect(Edit_Basic_DefaultInvoiceRef, &QLineEdit::returnPressed, this,
          [this] { Button_Basic_FindInvoiceRefClick(); });
  grid->addWidget(Edit_Basic_DefaultInvoiceRef, 2, 1);
  Button_Basic_FindInvoiceRef = makeControl<QPushButton>(page, "Button_Basic_FindInvoiceRef", "Find");
  connect(Button_Basic_FindInvoiceRef, &QPushButton::clicked, this, [this] { Button_Basic_FindInvoiceRefClick(); });
  grid->addWidget(Button_Basic_FindInvoiceRef, 2, 2);
  // Column 7 and row 3 hold no controls. They take up the spare room, so the controls stay
  // together at the top left instead of spreading over a wide page.
  grid->setColumnStretch(7, 1);
  grid->setRowStretch(3, 1);
  return page;
}

// Lays out a grid whose first column holds the two inner pages, with the filters in the two
// columns beside them. The drop-downs for type, status, source, region, gift aid and GDPR status
// are still empty when this returns; resetList fills them, directly or through fillLookupLists.
QWidget* TFrame_ContactsManager::buildAdvancedPage() {
  TabSheet_Advanced = makeControl<QWidget>(RzPageControl1, "TabSheet_Advanced");
  QWidget* page = TabSheet_Advanced;
  auto* grid = new QGridLayout(page);

  // The two inner pages: a text search, and the list by letter.
  RzPageControl_AdvancedMode = makeControl<QTabWidget>(page, "RzPageControl_AdvancedMode");
  TabSheet_Search = makeControl<QWidget>(RzPageControl_AdvancedMode, "TabSheet_Search");
  {
    auto* g = new QGridLayout(TabSheet_Search);
    g->addWidget(makeControl<QLabel>(TabSheet_Search, "Label_Search_SearchFor", "Search For"), 0, 0);
    Edit_Search_SearchFor = makeControl<QLineEdit>(TabSheet_Search, "Edit_Search_SearchFor");
    Edit_Search_SearchFor->setMinimumWidth(200);
    connect(Edit_Search_SearchFor, &QLineEdit::returnPressed, this, [this] { runAdvancedSearch(); });
    g->addWidget(Edit_Search_SearchFor, 0, 1);
    g->addWidget(makeControl<QLabel>(TabSheet_Search, "Label_Search_SearchWithin", "Search Within"), 1, 0);
    ComboBox_Search_SearchWithin =
        makeFixedList(TabSheet_Search, "ComboBox_Search_SearchWithin",
                      {"Name, Address, Post Code", "Contact Number", "Name", "Company Name", "Address", "Post Code",
                       "Phone/Mobile/Alt Phone", "Email", "NI Number", "Invoice Reference", "Notes", "All Fields"});
    g->addWidget(ComboBox_Search_SearchWithin, 1, 1);
    Button_Search_DoSearch = makeControl<QPushButton>(TabSheet_Search, "Button_Search_DoSearch", "Search");
    connect(Button_Search_DoSearch, &QPushButton::clicked, this, [this] { runAdvancedSearch(); });
    g->addWidget(Button_Search_DoSearch, 2, 1, Qt::AlignRight);
    g->setRowStretch(3, 1);
  }
  TabSheet_ListByLetter = makeControl<QWidget>(RzPageControl_AdvancedMode, "TabSheet_ListByLetter");
  {
    auto* g = new QGridLayout(TabSheet_ListByLetter);
    g->setHorizontalSpacing(1);
    g->addWidget(makeControl<QLabel>(TabSheet_ListByLetter, "Label_List_ListBy", "List by"), 0, 0, 1, 3);
    ComboBox_List_ListLetterType = makeFixedList(TabSheet_ListByLetter, "ComboBox_List_ListLetterType",
                                                 {"Surname", "First Name", "First Name or Surname", "Company Name"});
    g->addWidget(ComboBox_List_ListLetterType, 0, 3, 1, 8);
    ButtonGroup_Letters = new QButtonGroup(this);
    ButtonGroup_Letters->setExclusive(true);
    // With toggle set the button becomes checkable and joins the exclusive group, so clicking one
    // letter releases the one before. The "*" button is made without it: it stays outside the
    // group and never remains pressed itself.
    auto letterButton = [this](const QString& name, const QString& caption, const QString& hint, bool toggle) {
      auto* b = new QToolButton(TabSheet_ListByLetter);
      b->setObjectName(name);
      b->setText(caption);
      b->setToolTip(hint);
      b->setMinimumWidth(24);
      if (toggle) {
        // The letters stay down once clicked, the last clicked only.
        b->setCheckable(true);
        ButtonGroup_Letters->addButton(b);
      }
      return b;
    };
    ToolButton_0to9 = letterButton("ToolButton_0to9", "0", "0-9/other", true);
    connect(ToolButton_0to9, &QToolButton::clicked, this, [this] { listByLetter("0"); });
    g->addWidget(ToolButton_0to9, 1, 0);
    for (char c = 'A'; c <= 'Z'; ++c) {
      const QString letter(QChar::fromLatin1(c));
      QToolButton* b = letterButton("ToolButton_" + letter, letter, QString(), true);
      // The letter is captured by value. The loop variable changes on each round and is gone after
      // the loop, so a reference to it would be invalid by the time a button is clicked.
      connect(b, &QToolButton::clicked, this, [this, c] { listByLetter(std::string(1, c)); });
      letterButtons.push_back(b);
      // Counts the letters from 1, because "0" already takes column 0 of the first button row, and
      // wraps after 14 columns. A gives 1, so row 1, column 1; M gives 13, the end of row 1; N
      // gives 14, so row 2, column 0; Z gives 26, so row 2, column 12. That leaves row 2, column
      // 13 for the "*" button.
      const int at = c - 'A' + 1;
      g->addWidget(b, 1 + at / 14, at % 14);
    }
    ToolButton_All = letterButton("ToolButton_All", "*", "All", false);
    connect(ToolButton_All, &QToolButton::clicked, this, [this] {
      // "*" lists every letter: no letter stays down.
      ButtonGroup_Letters->setExclusive(false);
      // An exclusive QButtonGroup does not let its checked button be unchecked, so exclusivity is
      // off while this loop runs and is restored straight after. setChecked does not emit clicked,
      // so releasing the letters starts no search of its own.
      for (QAbstractButton* b : ButtonGroup_Letters->buttons()) b->setChecked(false);
      ButtonGroup_Letters->setExclusive(true);
      listByLetter("");
    });
    g->addWidget(ToolButton_All, 2, 13);
    g->setRowStretch(3, 1);
    g->setColumnStretch(14, 1);
  }
  RzPageControl_AdvancedMode->addTab(TabSheet_Search, "Search");
  RzPageControl_AdvancedMode->addTab(TabSheet_ListByLetter, "List by Letter");
  connect(RzPageControl_AdvancedMode, &QTabWidget::currentChanged, this, [this] {
    // Both conditions are needed: the inner control can change page while another outer page is in
    // front, and the search text should take the keyboard focus only when it can be seen.
    // RzPageControl1Change handles the other case, where the outer page comes to the front.
    if (RzPageControl_AdvancedMode->currentWidget() == TabSheet_Search && RzPageControl1->currentWidget() == TabSheet_Advanced)
      Edit_Search_SearchFor->setFocus();
  });
  grid->addWidget(RzPageControl_AdvancedMode, 0, 0, 4, 1, Qt::AlignTop);

  // The filters, beside the inner pages.
  auto* filters = new QGridLayout;
  // Puts a label in the given column and its box in the next one, so the calls use columns 0 and 2
  // for two label and box pairs side by side. A call with column 1 would put its label into a cell
  // the first pair's box already uses.
  auto addList = [&](int row, int column, const char* labelName, const char* caption, QComboBox* box) {
    filters->addWidget(makeControl<QLabel>(page, labelName, caption), row, column);
    filters->addWidget(box, row, column + 1);
  };
  ComboBox_Search_ContactType = makeFixedList(page, "ComboBox_Search_ContactType");
  addList(0, 0, "Label_Search_ContactType", "Show Type", ComboBox_Search_ContactType);
  ComboBox_Search_Status = makeFixedList(page, "ComboBox_Search_Status");
  addList(1, 0, "Label_Search_Status", "Status", ComboBox_Search_Status);
  ComboBox_Search_HearSource = makeFixedList(page, "ComboBox_Search_HearSource");
  addList(2, 0, "Label_Search_HearSource", "Hear Source", ComboBox_Search_HearSource);
  ComboBox_Search_Region = makeFixedList(page, "ComboBox_Search_Region");
  addList(3, 0, "Label_Search_Region", "Region", ComboBox_Search_Region);
  ComboBox_Search_GiftAidType = makeFixedList(page, "ComboBox_Search_GiftAidType");
  addList(0, 2, "Label_Search_GiftAidType", "Gift Aid", ComboBox_Search_GiftAidType);
  // Unlike its neighbours this list allows several entries to be ticked at once. fillLookupLists
  // loads it and then ticks them all.
  JvCheckedComboBox_Search_GDPRStatus = makeControl<TCheckedComboBox>(page, "JvCheckedComboBox_Search_GDPRStatus");
  addList(1, 2, "Label_Search_GDPRStatus", "GDPR Statuses", JvCheckedComboBox_Search_GDPRStatus);
  // As on the basic page, the index of the chosen entry is what saveSortSettings stores, so the
  // order of the entries must not change.
  ComboBox_Search_SortBy = makeFixedList(page, "ComboBox_Search_SortBy", {"Surname", "Contact Number"});
  addList(2, 2, "Label_Search_SortBy", "Sort By", ComboBox_Search_SortBy);
  grid->addLayout(filters, 0, 1, 1, 2);

  // The panels keep their room while hidden, so that ticking a filter does not change the page's
  // height.
  CheckBox_Search_DateAdded = makeControl<QCheckBox>(page, "CheckBox_Search_DateAdded", "Filter by Date Added");
  // The clicked signal comes only from the user, not from setChecked. When resetList unticks this
  // box in code the handler does not run, so resetList has to hide the panel itself. The data age
  // box below works the same way.
  connect(CheckBox_Search_DateAdded, &QCheckBox::clicked, this, [this] { CheckBox_Search_DateAddedClick(); });
  grid->addWidget(CheckBox_Search_DateAdded, 1, 1);
  Panel_Search_DateAdded = makeControl<QWidget>(page, "Panel_Search_DateAdded");
  {
    auto* row = new QHBoxLayout(Panel_Search_DateAdded);
    row->setContentsMargins(0, 0, 0, 0);
    DateTimePicker_Search_DateAddedStart = makeDatePicker(Panel_Search_DateAdded, "DateTimePicker_Search_DateAddedStart");
    DateTimePicker_Search_DateAddedEnd = makeDatePicker(Panel_Search_DateAdded, "DateTimePicker_Search_DateAddedEnd");
    row->addWidget(DateTimePicker_Search_DateAddedStart);
    row->addWidget(makeControl<QLabel>(Panel_Search_DateAdded, "Label_Search_DateAddedTo", "to"));
    row->addWidget(DateTimePicker_Search_DateAddedEnd);
    row->addStretch(1);
  }
  grid->addWidget(Panel_Search_DateAdded, 1, 2);

  auto* checks = new QVBoxLayout;
  CheckBox_Search_UsingCredit =
      makeControl<QCheckBox>(page, "CheckBox_Search_UsingCredit", "Only show contacts using credit");
  CheckBox_Search_Flagged = makeControl<QCheckBox>(page, "CheckBox_Search_Flagged", "Only show flagged contacts");
  CheckBox_Search_HasCompanyName = makeControl<QCheckBox>(page, "CheckBox_Search_HasCompanyName",
                                                          "Only show addresses containing a company name");
  checks->addWidget(CheckBox_Search_UsingCredit);
  checks->addWidget(CheckBox_Search_Flagged);
  checks->addWidget(CheckBox_Search_HasCompanyName);
  grid->addLayout(checks, 2, 1, 1, 2);

  CheckBox_Search_FilterByDataAge = makeControl<QCheckBox>(page, "CheckBox_Search_FilterByDataAge",
                                                           "Filter by last interaction date (data age)");
  connect(CheckBox_Search_FilterByDataAge, &QCheckBox::clicked, this,
          [this] { CheckBox_Search_FilterByDataAgeClick(); });
  grid->addWidget(CheckBox_Search_FilterByDataAge, 3, 1, Qt::AlignTop);
  Panel_Search_DataAge = makeControl<QWidget>(page, "Panel_Search_DataAge");
  {
    auto* g = new QGridLayout(Panel_Search_DataAge);
    g->setContentsMargins(0, 0, 0, 0);
    g->addWidget(makeControl<QLabel>(Panel_Search_DataAge, "Label_Search_LastInteraction", "Last interaction on or before"),
                 0, 0);
    DateTimePicker_Search_LastInteractionDate =
        makeDatePicker(Panel_Search_DataAge, "DateTimePicker_Search_LastInteractionDate");
    g->addWidget(DateTimePicker_Search_LastInteractionDate, 0, 1);
    Button_UpdateInteractionDates =
        makeControl<QPushButton>(Panel_Search_DataAge, "Button_UpdateInteractionDates", "Update Last Interaction Dates");
    g->addWidget(Button_UpdateInteractionDates, 0, 2);
    auto* note = makeControl<QLabel>(Panel_Search_DataAge, "Label_Search_DataAgeNote",
                                     "The last interaction dates are cached: update them before filtering by them.");
    note->setWordWrap(true);
    g->addWidget(note, 1, 0, 1, 3);
  }
  grid->addWidget(Panel_Search_DataAge, 3, 2);
  // RzPageControl1Change measures the page only when the tab changes, not when a filter is ticked.
  // A panel without reserved room could therefore open below the fixed height and be cut off.
  for (QWidget* panel : {Panel_Search_DateAdded, Panel_Search_DataAge}) {
    QSizePolicy policy = panel->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    panel->setSizePolicy(policy);
  }
  grid->setColumnStretch(3, 1);
  grid->setRowStretch(4, 1);
  return page;
}

// The four buttons run fixed lists, while the member number is typed in. That edit gets the same
// event filter as the contact number on the basic page, so Enter searches and keys that do not fit
// a number are dropped.
QWidget* TFrame_ContactsManager::buildMembersPage() {
  TabSheet_Members = makeControl<QWidget>(RzPageControl1, "TabSheet_Members");
  QWidget* page = TabSheet_Members;
  auto* grid = new QGridLayout(page);
  Button_Members_ListAll = makeControl<QPushButton>(page, "Button_Members_ListAll", "All Members");
  Button_Members_ListActive = makeControl<QPushButton>(page, "Button_Members_ListActive", "Active Members");
  Button_Members_ListExpired = makeControl<QPushButton>(page, "Button_Members_ListExpired", "Expired Members");
  Button_Members_ListExpiring =
      makeControl<QPushButton>(page, "Button_Members_ListExpiring", "Expiring Within 30 Days");
  connect(Button_Members_ListAll, &QPushButton::clicked, this, [this] { listAllMembers(); });
  connect(Button_Members_ListActive, &QPushButton::clicked, this, [this] { listActiveMembers(); });
  connect(Button_Members_ListExpired, &QPushButton::clicked, this, [this] { listExpiredMembers(); });
  connect(Button_Members_ListExpiring, &QPushButton::clicked, this, [this] { listExpiringMembers(); });
  grid->addWidget(Button_Members_ListAll, 0, 0);
  grid->addWidget(Button_Members_ListActive, 0, 1);
  grid->addWidget(Button_Members_ListExpired, 0, 2);
  grid->addWidget(Button_Members_ListExpiring, 0, 3);
  grid->addWidget(makeControl<QLabel>(page, "Label_Members_MemberNum", "Member Number"), 1, 0);
  Edit_Members_MemberNum = makeControl<QLineEdit>(page, "Edit_Members_MemberNum");
  Edit_Members_MemberNum->installEventFilter(this);
  grid->addWidget(Edit_Members_MemberNum, 1, 1);
  Button_Members_FindMemberNum = makeControl<QPushButton>(page, "Button_Members_FindMemberNum", "Search");
  connect(Button_Members_FindMemberNum, &QPushButton::clicked, this, [this] { findByMemberNumber(); });
  grid->addWidget(Button_Members_FindMemberNum, 1, 2);
  grid->setColumnStretch(4, 1);
  grid->setRowStretch(2, 1);
  return page;
}

// Makes the pages that consist of nothing but buttons for ready-made lists. Unlike the other build
// methods it adds its tabs itself, so the place of the call in the constructor decides where they
// stand. The return value is merely the last page made, and the constructor does not use it.
QWidget* TFrame_ContactsManager::buildFixedListPages() {
  auto page = [this](const char* name, const char* caption, std::initializer_list<QPushButton*> buttons) {
    auto* sheet = makeControl<QWidget>(RzPageControl1, name);
    auto* row = new QHBoxLayout(sheet);
    for (QPushButton* b : buttons) {
      // The buttons are created without a parent, because they are arguments of the call that
      // creates the sheet and so exist before it does. Giving them the sheet here makes it their
      // owner, which deletes them with it.
      b->setParent(sheet);
      row->addWidget(b, 0, Qt::AlignTop);
    }
    row->addStretch(1);
    RzPageControl1->addTab(sheet, caption);
    return sheet;
  };
  // Stores the new button in the member passed by reference and connects it to the given method.
  // The click handler keeps only this and the method pointer, both by value; it must not capture
  // the member reference, which belongs to this one call.
  auto button = [this](QPushButton*& member, const char* name, const char* caption, void (TFrame_ContactsManager::*run)()) {
    member = makeControl<QPushButton>(nullptr, name, caption);
    connect(member, &QPushButton::clicked, this, [this, run] { (this->*run)(); });
    return member;
  };
  TabSheet_GiftAid = page("TabSheet_GiftAid", "Gift Aid Call Backs",
                          {button(Button_GiftAid_ListContacts, "Button_GiftAid_ListContacts", "List Call Back Contacts",
                                  &TFrame_ContactsManager::listGiftAidCallBacks)});
  TabSheet_Standing =
      page("TabSheet_Standing", "Standing",
           {button(Button_Standing_OutstandingInvoices, "Button_Standing_OutstandingInvoices", "Outstanding Invoices",
                   &TFrame_ContactsManager::listOutstandingInvoices),
            button(Button_Standing_InvoicesInCredit, "Button_Standing_InvoicesInCredit", "Invoices in Credit",
                   &TFrame_ContactsManager::listInvoicesInCredit)});
  TabSheet_Credit = page("TabSheet_Credit", "Credit",
                         {button(Button_Credit_PositiveBalance, "Button_Credit_PositiveBalance", "Positive Balance",
                                 &TFrame_ContactsManager::listPositiveBalances),
                          button(Button_Credit_NegativeBalance, "Button_Credit_NegativeBalance", "Negative Balance",
                                 &TFrame_ContactsManager::listNegativeBalances)});
  TabSheet_MailingList = page("TabSheet_MailingList", "Mailing List",
                              {button(Button_MailingList, "Button_MailingList", "Mailing List",
                                      &TFrame_ContactsManager::listMailingList)});
  return TabSheet_MailingList;
}

// The page has no lists to fill and no fields that resetList touches. The button is aligned left
// so that the column layout does not stretch it over the whole width.
QWidget* TFrame_ContactsManager::buildSettingsPage() {
  TabSheet_Settings = makeControl<QWidget>(RzPageControl1, "TabSheet_Settings");
  QWidget* page = TabSheet_Settings;
  auto* column = new QVBoxLayout(page);
  column->addWidget(makeControl<QLabel>(page, "Label_Settings_Note", "These settings affect this computer only."));
  Button_Settings_FieldChooser = makeControl<QPushButton>(page, "Button_Settings_FieldChooser", "Field Chooser");
  column->addWidget(Button_Settings_FieldChooser, 0, Qt::AlignLeft);
  column->addStretch(1);
  return page;
}

// Returning true swallows the key, so the watched control never sees it; anything not handled here
// goes on to QWidget. Only key presses are examined, so releases and other events pass unchanged.
bool TFrame_ContactsManager::eventFilter(QObject* watched, QEvent* event) {
  // Enter in the list opens the contact, as a double click does.
  if (watched == RzListView_Contacts && event->type() == QEvent::KeyPress &&
      keyEventChar(static_cast<QKeyEvent*>(event)) == 13) {
    editContact();
    return true;
  }
  // The number edits: Enter finds, keys a number cannot hold are dropped.
  if ((watched == Edit_Basic_ContactNumber || watched == Edit_Members_MemberNum) && event->type() == QEvent::KeyPress) {
    // Character 13 is the carriage return that Enter produces. A result of 0 is let through, so
    // that a key without a character of its own still reaches the edit; any other character has to
    // pass isNumericEntryKey.
    const char key = keyEventChar(static_cast<QKeyEvent*>(event));
    if (key == 13) {
      if (watched == Edit_Basic_ContactNumber)
        Button_Basic_FindContactNumberClick();
      else
        findByMemberNumber();
      return true;
    }
    if (key != 0 && !isNumericEntryKey(key)) return true;
  }
  return QWidget::eventFilter(watched, event);
}

// ---- log-in, log-out, closing ------------------------------------------------------------------

void TFrame_ContactsManager::initialise() {
  // The order matters in two places. The page handler is called directly, because no
  // currentChanged signal comes while the first page simply stays current, and the page area would
  // have no computed height. setUpColumns comes before loadFromRegistry, since it sets the
  // registry key and the fields that the stored settings apply to, and applyColumns then passes
  // the result to the list view.
  clearList();
  Frame_TopBar1->setCaption("Contacts Manager");
  RzPageControl1->setTabVisible(RzPageControl1->indexOf(TabSheet_Custom), false);
  RzPageControl1Change();
  resetList();
  setUpColumns();
  columns.loadFromRegistry();
  applyColumns();
}

// Clears the set first, so that running initialise again does not add the fields twice. The last
// argument of each field is the id that the switch in loadContactsList matches. A new column needs
// a case there as well: an unknown id adds no cell, which would leave each line one cell short.
void TFrame_ContactsManager::setUpColumns() {
  columns.clear();
  columns.setDescription(fieldListSets::contactsManager.description);
  columns.setRegistryKey(fieldListKeyPath(fieldListSets::contactsManager));
  columns.addField("Contact/Donor Num", true, 90, kColContactNumber);
  columns.addField("Type", true, 50, kColType);
  columns.addField("Status", true, 80, kColStatus);
  columns.addField("Title", true, 80, kColTitle);
  columns.addField("First Name", true, 80, kColFirstName);
  columns.addField("Surname", true, 80, kColSurname);
  columns.addField("Company Name", true, 132, kColCompanyName);
  columns.addField("Address", true, 80, kColAddress);
  columns.addField("Post Code", true, 80, kColPostCode);
  columns.addField("Phone", true, 80, kColPhone);
  columns.addField("Mobile", true, 80, kColMobile);
  columns.addField("Alt Phone", true, 80, kColAltPhone);
  columns.addField("Email", true, 120, kColEmail);
  columns.addField("Outstanding Balance", true, 120, kColOutstanding);
  columns.addField("Credit Balance", true, 80, kColCredit);
  columns.addField("Date Added", false, 80, kColDateAdded);
  columns.addField("Date Updated", false, 50, kColDateUpdated);
  columns.addField("GA Type", false, 50, kColGiftAidType);
  columns.addField("GA Scanned", false, 90, kColGiftAidScanned);
  columns.addField("GDPR Status", true, 80, kColGdprStatus);
  columns.addField("Last Interacted (cached)", true, 120, kColLastInteracted);
  columns.addField("Last Interaction (cached)", false, 120, kColLastInteraction);
  columns.addField("Member", true, 50, kColMember);
  columns.addField("Valid From", false, 50, kColValidFrom);
  columns.addField("Valid To", false, 90, kColValidTo);
  columns.addField("NI Number", false, 120, kColNiNumber);
  columns.addField("Heard Source", false, 90, kColHearSource);
  columns.addField("Invoice Ref", false, 90, kColInvoiceRef);
  columns.addField("Flagged", true, 90, kColFlagged);
  columns.addField("Add Ident", false, 90, kColAddressId);
  columns.addField("Con Ident", false, 80, kColContactId);
}

// Stores the column settings under the key set in setUpColumns, then drops the loaded lines and
// their records. The sort choices are not included; saveSortSettings takes care of those.
void TFrame_ContactsManager::saveSettingsAndClear() {
  columns.saveToRegistry();
  clearList();
}

// A combo box without a selection reports index -1. Such a value is skipped, so the option keeps
// its earlier valid index, which resetList later selects again. This changes only localOptions in
// memory and writes nothing to storage itself.
void TFrame_ContactsManager::saveSortSettings() {
  if (ComboBox_Basic_SortBy->currentIndex() >= 0) localOptions.contactsBasicSortField = ComboBox_Basic_SortBy->currentIndex();
  if (ComboBox_Search_SortBy->currentIndex() >= 0)
    localOptions.contactsAdvancedSortField = ComboBox_Search_SortBy->currentIndex();
}

void TFrame_ContactsManager::applyColumns() { columns.applyColumns(RzListView_Contacts); }

// Takes over the whole edited set, order and widths included, and applies it to the list view. It
// does not run the query again: cells are created in loadContactsList from the columns shown at
// the time of the load.
void TFrame_ContactsManager::setColumns(const FieldList& edited) {
  columns = edited;
  applyColumns();
}

// Empties the view and the records together, because each line's payload is a position in rows.
// The statement in query stays, so a refresh can still load the list again. The contact count and
// the caption are left to the caller.
void TFrame_ContactsManager::clearList() {
  // Emptied in one update; a caller that turned the list's updates off keeps them off.
  const bool updates = RzListView_Contacts->updatesEnabled();
  RzListView_Contacts->setUpdatesEnabled(false);
  RzListView_Contacts->clear();
  RzListView_Contacts->setUpdatesEnabled(updates);
  rows.clear();
  // clear alone keeps the vector's capacity; this asks for the memory to be given back, which
  // matters after a load of many addresses.
  rows.shrink_to_fit();
}

// ---- the statement and the loader ---------------------------------------------------------------

std::string TFrame_ContactsManager::buildBaseSelect() {
  // Gives one result row per address, so a contact with three addresses appears three times. The
  // left joins keep an address even when its contact, or the contact's type, status or source, has
  // no matching row; those columns are then null. The text ends after the last join, which leaves
  // room for a WHERE or ORDER BY. calc_FullName has no table name in front, so only one of the
  // joined tables may have a column of that name.
  return "SELECT addresses.AddressId, addresses.fkContactId, addresses.title, addresses.FirstName, addresses.surname, "
         "addresses.CompanyName, addresses.address, addresses.PostCode, calc_FullName, contacts.FlagUpContact, "
         "contacts.ContactNumber, contacts.phone, contacts.mobile, contacts.AlternatePhone, contacts.email, "
         "contacts.calc_TotalOutstanding, contacts.calc_CreditBalance, contacts.ContactAddedDate, "
         "contacts.ContactEditedDate, contacts.GiftAidDeclarationScanned, contacts.IsMember, contacts.ValidFrom, "
         "contacts.ValidTo, contacts.DefaultInvoiceRef, contacts.NiNumber, contacts.LastInteractionDate, "
         "contacts.LastInteractionType, contacts.fkGiftAidDonorTypeId, ContactTypes.ContactTypeName, "
         "ContactStatus.StatusDescription, ContactGDPRStatus.ContactGDPRStatusName, "
         "GiftAidDonorTypes.GiftAidDonorTypeName, HearSources.HearSourceName"
         " FROM (((((addresses LEFT JOIN contacts on addresses.fkContactId=contacts.ContactId) LEFT JOIN ContactTypes "
         "on contacts.fkContactTypeId=ContactTypes.ContactTypeId) LEFT JOIN ContactStatus on "
         "contacts.fkContactStatusId=ContactStatus.ContactStatusId) LEFT JOIN ContactGDPRStatus on "
         "contacts.fkContactGDPRStatusId=ContactGDPRStatus.ContactGDPRStatusId) LEFT JOIN GiftAidDonorTypes on "
         "contacts.fkGiftAidDonorTypeId=GiftAidDonorTypes.GiftAidDonorTypeId) LEFT JOIN HearSources on "
         "contacts.fkHearSourceId=HearSources.HearSourceId";
}

namespace {

// The columns of the base SELECT, found once per load.
struct SelectColumns {
  // Looks each name up once, so that the loop over the rows works with column numbers instead of
  // comparing some thirty names again for every row. The names are those of the base SELECT, and a
  // column renamed there has to be renamed here too.
  explicit SelectColumns(const DataSet& ds)
      : addressId(ds.findField("AddressId")),
        contactId(ds.findField("fkContactId")),
        title(ds.findField("title")),
        firstName(ds.findField("FirstName")),
        surname(ds.findField("surname")),
        companyName(ds.findField("CompanyName")),
        address(ds.findField("address")),
        postCode(ds.findField("PostCode")),
        fullName(ds.findField("calc_FullName")),
        flagged(ds.findField("FlagUpContact")),
        contactNumber(ds.findField("ContactNumber")),
        phone(ds.findField("phone")),
        mobile(ds.findField("mobile")),
        altPhone(ds.findField("AlternatePhone")),
        email(ds.findField("email")),
        outstanding(ds.findField("calc_TotalOutstanding")),
        credit(ds.findField("calc_CreditBalance")),
        added(ds.findField("ContactAddedDate")),
        edited(ds.findField("ContactEditedDate")),
        giftAidScanned(ds.findField("GiftAidDeclarationScanned")),
        isMember(ds.findField("IsMember")),
        validFrom(ds.findField("ValidFrom")),
        validTo(ds.findField("ValidTo")),
        invoiceRef(ds.findField("DefaultInvoiceRef")),
        niNumber(ds.findField("NiNumber")),
        lastDate(ds.findField("LastInteractionDate")),
        lastType(ds.findField("LastInteractionType")),
        giftAidTypeId(ds.findField("fkGiftAidDonorTypeId")),
        typeName(ds.findField("ContactTypeName")),
        statusName(ds.findField("StatusDescription")),
        gdprName(ds.findField("ContactGDPRStatusName")),
        giftAidTypeName(ds.findField("GiftAidDonorTypeName")),
        hearSourceName(ds.findField("HearSourceName")) {}
  // A negative number means that the result has no such column. The loader's small read helpers
  // test for it and return an empty value, so a statement that selects fewer columns still loads,
  // with blanks or zeros in their place.
  int addressId, contactId, title, firstName, surname, companyName, address, postCode, fullName, flagged,
      contactNumber, phone, mobile, altPhone, email, outstanding, credit, added, edited, giftAidScanned, isMember,
      validFrom, validTo, invoiceRef, niNumber, lastDate, lastType, giftAidTypeId, typeName, statusName, gdprName,
      giftAidTypeName, hearSourceName;
};

// A member's date: "None" for the empty date; "N/A" for anybody who is not a member.
std::string membershipDateText(bool member, DateTime date) {
  // Membership is tested first, so a date still stored for somebody who is no longer a member is
  // not shown. A member with the empty date gives "None", a member with a real date gives that
  // date, and a non-member gives "N/A" in either case.
  if (!member) return "N/A";
  if (date.date() == DateTime::emptyDate()) return "None";
  return dateToSqlText(date);
}

}  // namespace

void TFrame_ContactsManager::loadContactsList(bool keepState) {
  // The caption's progress texts let events run: a click meanwhile must not start a second load.
  if (loading_) return;
  // Without a statement there is nothing to run, so a refresh before the first search does nothing
  // and leaves the caption alone. The test comes before the flag is set, so this return has
  // nothing to undo.
  if (!query.hasText()) return;
  loading_ = true;
  // Clears the flag when the function is left by any route: the early return after a failed query,
  // the normal end or an exception. If one route left it set, every later load would return at
  // once.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{loading_};

  // The state is saved before the query and the clearing, while the old lines are still there, and
  // restored after the new ones are in place. A new search passes false for keepState and starts
  // without the old state.
  ListViewState state(RzListView_Contacts);
  if (keepState) state.save();

  DataSet ds;
  Frame_TopBar1->setCaptionSuffix("Loading addresses...");
  // The search patterns travel as parameter values beside the statement and are not pasted into
  // its text, so quotes typed by the user cannot break the SQL. They are added in the order
  // getLikeValues gives, which has to match the order of the placeholders in the statement.
  db::Values values;
  for (const std::string& pattern : query.getLikeValues()) values.emplace_back(pattern);
  // This runs before anything is cleared, so a failed or declined query costs the user nothing.
  // The early return is also reached before the list's updates are turned off, so there is nothing
  // to switch back on.
  if (!mainDatabase().RunSelectQuery(ds, query.getText(), values, kConfirmRowCount)) {
    // Failed, or declined at the question: the list stays as it was.
    Frame_TopBar1->restoreBaseCaption();
    return;
  }

  Frame_TopBar1->setCaptionSuffix("Processing " + std::to_string(ds.recordCount()) + " addresses...");
  // Emptied with its updates off until the new lines are sized, so that the caption's next event
  // run does not draw them once before their columns fit.
  RzListView_Contacts->setUpdatesEnabled(false);
  // clearList remembers that updates are already off and leaves them off, so the view stays still
  // until the new lines have been sized.
  clearList();
  int lastContactId = -1;
  contactCount = 0;
  // The shown columns and the operator's right to restricted data are read once, before the loop.
  // All lines of one load therefore have the same cells in the same order and follow the same
  // decision about restricted data.
  const std::vector<showField_t> shown = columns.getShownFields();
  const bool mayReadRestricted = currentOperator.checkAllowAccessRestrictedContactData(false);
  const QColor normalText = palette().color(QPalette::Text);
  const QColor flaggedText(255, 0, 0);

  const SelectColumns c(ds);
  // These helpers read from the row the data set currently stands on, so they give new values
  // after each ds.next(). A negative column gives the empty value of its type: empty text, 0,
  // false, the default date or a zero amount.
  auto text = [&ds](int column) { return column < 0 ? std::string() : ds.field(column).asString(); };
  auto integer = [&ds](int column) { return column < 0 ? 0 : ds.field(column).asInteger(); };
  auto flag = [&ds](int column) { return column >= 0 && ds.field(column).asBoolean(); };
  auto date = [&ds](int column) { return column < 0 ? DateTime() : ds.field(column).asDateTime(); };
  auto money = [&ds](int column) { return column < 0 ? Currency() : ds.field(column).asCurrency(); };

  // Reserving for the known number of records avoids repeated growth, and copying of the records,
  // during a long load.
  rows.reserve(static_cast<size_t>(ds.recordCount()));
  RecordListRows lines;
  lines.reserve(static_cast<size_t>(ds.recordCount()), shown.size());
  for (; !ds.eof(); ds.next()) {
    // The record keeps what is needed after the data set is closed, independently of which columns
    // are shown. Hiding the post code column, for example, does not remove the post code from
    // rows.
    contactsListViewEntryData_t row;
    row.addressId = integer(c.addressId);
    row.contactId = integer(c.contactId);
    const bool flagged = flag(c.flagged);
    row.contactNumber = integer(c.contactNumber);
    row.lastInteractionDate = date(c.lastDate);
    row.lastInteractionType = integer(c.lastType);
    row.fullName = text(c.fullName);
    row.companyName = text(c.companyName);
    row.addressLine = addressToSingleLine(text(c.address));
    row.postCode = text(c.postCode);
    row.contactTypeName = text(c.typeName);
    row.giftAidDonorTypeId = integer(c.giftAidTypeId);
    const bool member = flag(c.isMember);
    row.textColour = flagged ? flaggedText : normalText;

    // The second value is the payload that getRowAt reads back. It is the position this record
    // will take in rows, which is right only because the record is appended at the end of the same
    // round, once per line. The first line gets 0, the second 1. Skipping a row after this call,
    // or appending before it, would shift every later link.
    lines.addRow(row.addressId, static_cast<std::int64_t>(rows.size()));
    if (flagged) {
      lines.setImageIndex(0);
      lines.setTextColour(flaggedText);
    }
    // The first shown column is the line's caption, the others follow in display order.
    for (const showField_t& f : shown) {
      switch (f.fieldId) {
        case kColContactNumber: lines.addCell(std::to_string(row.contactNumber)); break;
        case kColType: lines.addCell(row.contactTypeName); break;
        case kColStatus: lines.addCell(text(c.statusName)); break;
        case kColGdprStatus: lines.addCell(text(c.gdprName)); break;
        case kColTitle: lines.addCell(text(c.title)); break;
        case kColFirstName: lines.addCell(text(c.firstName)); break;
        case kColSurname: lines.addCell(text(c.surname)); break;
        case kColCompanyName: lines.addCell(row.companyName); break;
        case kColAddress: lines.addCell(row.addressLine); break;
        case kColPostCode: lines.addCell(row.postCode); break;
        case kColPhone: lines.addCell(text(c.phone)); break;
        case kColMobile: lines.addCell(text(c.mobile)); break;
        case kColAltPhone: lines.addCell(text(c.altPhone)); break;
        case kColEmail: lines.addCell(text(c.email)); break;
        case kColOutstanding: lines.addCell(formatCurrency(money(c.outstanding), true)); break;
        case kColCredit: lines.addCell(formatCurrency(money(c.credit), true)); break;
        case kColDateAdded: lines.addCell(dateToSqlText(date(c.added))); break;
        case kColDateUpdated: lines.addCell(dateToSqlText(date(c.edited))); break;
        case kColGiftAidType: lines.addCell(text(c.giftAidTypeName)); break;
        case kColGiftAidScanned: lines.addCell(flag(c.giftAidScanned) ? "Yes" : ""); break;
        case kColLastInteracted: lines.addCell(dateToSqlText(row.lastInteractionDate)); break;
        case kColLastInteraction: lines.addCell(interactionTypeName(row.lastInteractionType)); break;
        case kColMember: lines.addCell(member ? "Yes" : ""); break;
        case kColValidFrom: lines.addCell(membershipDateText(member, date(c.validFrom))); break;
        case kColValidTo: lines.addCell(membershipDateText(member, date(c.validTo))); break;
        // Without the right to see it the value is not even read from the data set; the list gets
        // the fixed text instead, so copying or exporting the cell cannot reveal the number.
        case kColNiNumber: lines.addCell(mayReadRestricted ? text(c.niNumber) : std::string("[restricted]")); break;
        case kColHearSource: lines.addCell(text(c.hearSourceName)); break;
        case kColInvoiceRef: lines.addCell(text(c.invoiceRef)); break;
        case kColFlagged: lines.addCell(flagged ? "Yes" : ""); break;
        case kColAddressId: lines.addCell(std::to_string(row.addressId)); break;
        case kColContactId: lines.addCell(std::to_string(row.contactId)); break;
        default: break;  // an id the set does not know adds nothing
      }
    }
    // Contacts are counted where the contact changes from one line to the next.
    if (row.contactId != lastContactId) {
      // This gives the number of different contacts as long as the statement's order keeps a
      // contact's addresses together. Contact ids 5, 5, 8 count as 2, but 5, 8, 5 would count as
      // 3.
      ++contactCount;
      lastContactId = row.contactId;
    }
    // The record is moved, not copied, so row must not be read after this line. That is why the
    // cells and the contact count are finished first.
    rows.push_back(std::move(row));
  }
  ds.close();
  // Hands over all lines in one step. rows is already complete here, so each payload points to an
  // existing record as soon as the view can ask for one.
  RzListView_Contacts->setRows(std::move(lines));
  Frame_TopBar1->setCaptionSuffix("Formatting view...");
  // The sizing needs the new lines in the view, so it follows setRows. Updates are switched on
  // only after it, and the first drawing already has the final column widths.
  autoSizeListViewColumns(RzListView_Contacts, 1.0f, -1);
  RzListView_Contacts->setUpdatesEnabled(true);

  Frame_TopBar1->setCaptionSuffix("Viewing " + std::to_string(RzListView_Contacts->rowCount()) + " Addresses (" +
                                  std::to_string(contactCount) + " unique contacts)");
  // Comes last, since the saved state can only be put back onto lines that are already loaded and
  // sized.
  if (keepState) state.restore();
}

// ---- reset ------------------------------------------------------------------------------------------

void TFrame_ContactsManager::fillLookupLists() {
  // The helper gives a list its field names and statement before loading, as the load depends on
  // them, and then selects the entry with id -1. The index has to be looked up after the load,
  // because the entries and their positions exist only then.
  TDataModule_SQLServer& db = mainDatabase();
  auto load = [&db](ComboBoxData& list, const char* idField, const char* textField, const char* statement,
                    QComboBox& box) {
    list.setIdFieldName(idField);
    list.setTextFieldName(textField);
    list.setQuery(statement);
    list.loadFromQuery(db, true, box, false);
    box.setCurrentIndex(list.indexOfId(-1));
  };
  writeOutput("Populate contact types combo...");
  load(contactTypesList, "ContactTypeId", "ContactTypeName", "EXEC sp_ContactTypes_selectContactTypeNames",
       *ComboBox_Search_ContactType);
  // Shows up to 35 entries without scrolling, but at least one even when the list is empty: 0
  // entries give 1, 20 give 20 and 60 give 35.
  ComboBox_Search_ContactType->setMaxVisibleItems(std::max(1, std::min(contactTypesList.count(), 35)));
  writeOutput("Populate contact statuses combo...");
  load(contactStatusesList, "ContactStatusId", "StatusDescription", "EXEC sp_contactStatus_selectStatuses",
       *ComboBox_Search_Status);
  writeOutput("Populate hear sources combo...");
  load(hearSourcesList, "HearSourceId", "HearSourceName", "EXEC sp_hearSources_selectSources",
       *ComboBox_Search_HearSource);
  writeOutput("Populate regions combo...");
  load(regionsList, "RegionId", "RegionName", "EXEC sp_regions_selectRegions", *ComboBox_Search_Region);

  writeOutput("Populate GDPR status checked combo...");
  gdprStatusesList.setIdFieldName("ContactGDPRStatusId");
  gdprStatusesList.setTextFieldName("ContactGDPRStatusName");
  gdprStatusesList.setQuery("EXEC sp_contactGDPRStatus_selectStatuses");
  gdprStatusesList.loadFromQuery(db, true, *JvCheckedComboBox_Search_GDPRStatus);
  const int gdprCount = std::max(1, gdprStatusesList.count());
  // The option lifts the limit of 35 for this list only. With 50 statuses it shows all 50 at once
  // when the option is on, otherwise 35 with a scroll bar. gdprCount is at least 1 even when
  // nothing was loaded.
  JvCheckedComboBox_Search_GDPRStatus->setMaxVisibleItems(localOptions.fullyExpandDropDowns ? gdprCount
                                                                                            : std::min(gdprCount, 35));
  // Has to follow the load, since only entries that exist can be ticked.
  JvCheckedComboBox_Search_GDPRStatus->setAllChecked(true);
}

// Puts the search fields back to their starting values, reloads the drop-downs from the database
// and empties the list view. It runs from initialise and from the Reset List button, so changes to
// the lookup tables show up after a reset. The statement in query is not touched: a refresh after
// a reset loads the last search again.
void TFrame_ContactsManager::resetList() {
  ComboBox_Basic_SearchWithin->setCurrentIndex(0);
  Edit_Basic_SearchText->clear();
  Edit_Basic_ContactNumber->clear();
  Edit_Basic_DefaultInvoiceRef->clear();
  // The starting order is the user's saved choice rather than the first entry. saveSortSettings
  // stores the index that is selected here.
  ComboBox_Basic_SortBy->setCurrentIndex(localOptions.contactsBasicSortField);

  Edit_Search_SearchFor->clear();
  ComboBox_Search_SearchWithin->setCurrentIndex(0);

  fillLookupLists();

  const DateTime today = DateTime::now().date();
  writeOutput("Populate last ineration date...");
  // setChecked does not emit clicked, so the click handler does not run and the panel has to be
  // hidden separately. The date added filter further down needs the same pair of lines.
  CheckBox_Search_FilterByDataAge->setChecked(false);
  Panel_Search_DataAge->setVisible(false);
  // The number of days used when the query fails or returns no row. A value from the database
  // replaces it.
  int ageDays = 1460;
  {
    DataSet ds;
    // The end of the data is tested only when the query succeeded, because the second half of the
    // condition is skipped after a failure. A successful query without a row also keeps the
    // default.
    if (mainDatabase().RunSelectQuery(ds, "EXEC sp_GDPROptions_selectDefaultContactsInteractionAgeDays") && !ds.eof())
      ageDays = ds.fieldByName("DefaultContactsInteractionAgeDays").asInteger();
  }
  DateTimePicker_Search_LastInteractionDate->setDate(today.addDays(-ageDays).toQDate());

  writeOutput("Populate date added range pickers...");
  CheckBox_Search_DateAdded->setChecked(false);
  Panel_Search_DateAdded->setVisible(false);
  // The range starts as the last 365 days up to today. It is set even though the panel is hidden,
  // so the dates are ready when the user ticks the filter.
  DateTimePicker_Search_DateAddedStart->setDate(today.addDays(-365).toQDate());
  DateTimePicker_Search_DateAddedEnd->setDate(today.toQDate());

  writeOutput("Populate checkboxes...");
  CheckBox_Search_UsingCredit->setChecked(false);
  CheckBox_Search_Flagged->setChecked(false);
  CheckBox_Search_HasCompanyName->setChecked(false);

  writeOutput("Populate gift aid types combo...");
  giftAidDonorTypesList.setIdFieldName("GiftAidDonorTypeId");
  giftAidDonorTypesList.setTextFieldName("GiftAidDonorTypeName");
  giftAidDonorTypesList.setQuery("EXEC sp_giftAidDonorTypes_selectTypeNames");
  giftAidDonorTypesList.loadFromQuery(mainDatabase(), true, *ComboBox_Search_GiftAidType, false);
  ComboBox_Search_GiftAidType->setCurrentIndex(giftAidDonorTypesList.indexOfId(-1));

  ComboBox_Search_SortBy->setCurrentIndex(localOptions.contactsAdvancedSortField);
  Edit_Members_MemberNum->clear();

  writeOutput("Clearing contacts ListView...");
  RzListView_Contacts->setUpdatesEnabled(false);
  RzListView_Contacts->clear();
  RzListView_Contacts->setUpdatesEnabled(true);
  writeOutput("Cleared contacts ListView");
  Frame_TopBar1->setCaptionSuffix("No Addresses Loaded");
}

// Runs on a user's click only and makes the panel follow the box. It starts no search; the dates
// are merely there for the next one.
void TFrame_ContactsManager::CheckBox_Search_DateAddedClick() {
  Panel_Search_DateAdded->setVisible(CheckBox_Search_DateAdded->isChecked());
}

void TFrame_ContactsManager::CheckBox_Search_FilterByDataAgeClick() {
  Panel_Search_DataAge->setVisible(CheckBox_Search_FilterByDataAge->isChecked());
}

// Runs the same statement with the same patterns again and restores the list's saved state
// afterwards. Edits made in the search fields since then have no effect until a new search is run.
void TFrame_ContactsManager::ToolButton_RefreshClick() { loadContactsList(true); }

void TFrame_ContactsManager::ToolButton_ResetListClick() { resetList(); }

// ---- the pages' layout --------------------------------------------------------------------------------

void TFrame_ContactsManager::RzPageControl1Change() {
  // This cast relies on the constructor having created the control as a ContactsPageControl.
  auto* pages = static_cast<ContactsPageControl*>(RzPageControl1);
  // These three values are taken once and reused on later page changes. Taking the spacing from
  // the layout only the first time means that putting it back further down always restores the
  // same gap.
  if (firstLayout) {
    tabHeaderExtra = pages->headerExtra();
    bottomMargin = 6;
    listGap = layout()->spacing();
    firstLayout = false;
  }
  // The page's controls where its layout puts them at the page's natural height; the tallest
  // windowed one (labels do not count) sets the height.
  QWidget* page = RzPageControl1->currentWidget();
  int bottom = 0;
  if (page) {
    if (QLayout* pageLayout = page->layout()) {
      // The page may never have been shown, and its controls would then still have no proper
      // positions. Laying it out by hand at its natural height gives each one its real place
      // before it is measured. The width is at least the natural one, so that controls are not
      // squeezed together on a narrow page.
      const QSize natural = pageLayout->sizeHint();
      pageLayout->setGeometry(QRect(0, 0, std::max(page->width(), natural.width()), natural.height()));
    }
    // Looks only at the page's direct children, so a panel or an inner tab control counts with its
    // whole box and not control by control. Layouts are children too and are skipped by the cast;
    // so are labels and pop-up windows.
    for (QObject* child : page->children()) {
      auto* control = qobject_cast<QWidget*>(child);
      if (!control || qobject_cast<QLabel*>(control) || control->isWindow()) continue;
      // bottom() is the last pixel row inside the control, so 1 is added to get its full extent. A
      // button at y 70 with height 24 has bottom() 93 and gives 94. With 30 for the tab row and a
      // margin of 6, the page control becomes 130 high.
      bottom = std::max(bottom, control->geometry().bottom() + 1);
    }
  }
  // The height is fixed, so the list below gets all the rest. A page with nothing to measure, such
  // as an empty Custom page, shrinks to the tab row, the frame and the margin.
  RzPageControl1->setFixedHeight(bottom + tabHeaderExtra + bottomMargin);
  layout()->setSpacing(listGap);
  // Applies the new height now instead of at the next event run, so the list already has its new
  // place when the focus is set below.
  layout()->activate();

  if (page == TabSheet_Basic || page == TabSheet_Advanced || page == TabSheet_Members || page == TabSheet_GiftAid ||
      page == TabSheet_Credit || page == TabSheet_MailingList)
    enableListButtons();
  // Focus moves only to a search text that is really in front. On the Advanced page the inner List
  // by Letter page may be the visible one, and then the focus stays where it is.
  if (page == TabSheet_Basic) Edit_Basic_SearchText->setFocus();
  if (page == TabSheet_Advanced && RzPageControl_AdvancedMode->currentWidget() == TabSheet_Search)
    Edit_Search_SearchFor->setFocus();
}

// Only switches the three buttons on; nothing in here switches them off, so calling it repeatedly
// does no harm.
void TFrame_ContactsManager::enableListButtons() {
  ToolButton_Merge->setEnabled(true);
  ToolButton_Refresh->setEnabled(true);
  ToolButton_ResetList->setEnabled(true);
}

// ---- the selection ------------------------------------------------------------------------------------

const contactsListViewEntryData_t* TFrame_ContactsManager::getRowAt(int index) const {
  // Takes a line number of the view, not a position in rows. Negative numbers, as from an empty
  // selection, and numbers past the last line give a null pointer, which callers have to check.
  if (index < 0 || index >= RzListView_Contacts->rowCount()) return nullptr;
  // The payload leads back to the record. After a click on a heading the third line on screen may
  // well belong to the first record, so indexing rows with the line number would give another
  // address. The pointer returned below is valid only until rows is cleared or refilled by the
  // next load.
  const std::int64_t at = RzListView_Contacts->payload(index);
  return at >= 0 && at < static_cast<std::int64_t>(rows.size()) ? &rows[static_cast<size_t>(at)] : nullptr;
}

// The number is a line of the view, as in getRowAt, and -1 stands for a line that does not exist.
// Several lines can give the same contact, because the list has one line per address.
int TFrame_ContactsManager::getRowContactId(int index) const {
  const contactsListViewEntryData_t* row = getRowAt(index);
  return row ? row->contactId : -1;
}

// Returns -1 when there is no usable line, so callers have to test for it before using the id in a
// statement or a dialog.
int TFrame_ContactsManager::getSelectedContactId() const {
  const contactsListViewEntryData_t* row = getRowAt(listViewItemIndex(RzListView_Contacts));
  return row ? row->contactId : -1;
}

// The address is the one on the line itself, while getSelectedContactId gives the contact it
// belongs to. Two lines of the same contact differ here and agree there.
int TFrame_ContactsManager::getSelectedAddressId() const {
  const contactsListViewEntryData_t* row = getRowAt(listViewItemIndex(RzListView_Contacts));
  return row ? row->addressId : -1;
}

// The numbers are lines of the view in its present order. They have to go through getRowAt or
// getRowContactId to reach a record, and they lose their meaning once the list is sorted or loaded
// again.
std::vector<int> TFrame_ContactsManager::getSelectedRowIndexes() const { return RzListView_Contacts->selectedRows(); }

// Only tells the user; it does not test the selection. The caller decides when the message applies
// and has to stop its action itself. The same holds for the message about several selected
// addresses.
void TFrame_ContactsManager::showNoAddressSelected() {
  errorBox("No Address Selected", "No address is selected.  Select an address from the list and try again.");
}

void TFrame_ContactsManager::showMultipleAddressesSelected() {
  errorBox("Multiple Addresses Selected",
           "Multiple addresses are selected.  Select exactly one address from the list and try again.");
}
