/*
 * Builds the panel as a stack of three pages (log-in, administration tabs, support) plus the
 * Change Password dialog, and moves between them. The constructor turns the table from
 * commandButtons() into tabs, groups and buttons, and each button opens its window through a
 * stored function. Both dialogs work on the panel's one AdminUser: the log-in fills it, the
 * password dialog borrows it by pointer, and done() clears it. An event filter on the application
 * feeds typed keys to FormKeyPress, which compares them with the support keys read at
 * construction. The contacts clean-up is shared by all panels and must be registered before a
 * panel is constructed for its button to be enabled.
 */
#include "admin/adminpanel.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include <map>
#include <type_traits>

#include "admin/contacttypes.h"
#include "admin/datediscardedchecker.h"
#include "admin/duplicateidfinder.h"
#include "admin/gdproptions.h"
#include "admin/locationsandvans.h"
#include "admin/missingaddresses.h"
#include "admin/operatorlist.h"
#include "admin/paymentmethods.h"
#include "admin/referencetables.h"
#include "admin/serveroptions.h"
#include "admin/sortedreferencetables.h"
#include "admin/supportsqlconsole.h"
#include "admin/vatcodes.h"
#include "core/localoptions.h"
#include "database/databaseerror.h"
#include "invoices/services.h"
#include "invoices/vathelpers.h"
#include "items/itemcategorylist.h"
#include "items/statuslist.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "platform/settingsstore.h"
#include "printing/labeltemplatelist.h"
#include "ui/controls.h"
#include "ui/topbar.h"

namespace {

// Applies to each password edit on the log-in page and in the Change Password dialog. QLineEdit
// cuts longer pasted text to this length, so a password set elsewhere with more characters cannot
// be entered here.
constexpr int maxPasswordLength = 20;

// The parent owns the returned edit through Qt's object tree, so callers keep plain pointers and
// never delete them. The same holds for label() and button().
QLineEdit* passwordEdit(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setEchoMode(QLineEdit::Password);
  e->setMaxLength(maxPasswordLength);
  return e;
}

QLabel* label(const char* text, QWidget* parent, const char* name) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  return l;
}

QPushButton* button(const char* text, QWidget* parent, const char* name) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  // Push buttons inside a QDialog are auto-default unless told otherwise, and Enter in an edit
  // would then click one of them. A dialog that wants an Enter button switches it back on itself.
  b->setAutoDefault(false);
  return b;
}

void errorBox(const std::string& caption, const std::string& text) {
  showMessageBox(caption, text, MsgIcon::Error, MsgOk);
}

// A static inside a function is built on first use, so registration works however early the
// program makes it. It returns a reference, which setContactsCleanUp assigns through; an empty
// function means that nothing is registered.
TForm_AdminPanel::ContactsCleanUp& contactsCleanUp() {
  static TForm_AdminPanel::ContactsCleanUp cleanUp;
  return cleanUp;
}

// The support keys: an installation setting, never a constant of the build.
QString readSupportKeys() {
  RegistryKey key;
  // Both failure paths, a key that does not open and a value that cannot be read, give an empty
  // string. FormKeyPress accepts exactly four keys, so the panel still works but its support page
  // stays closed.
  if (!key.openKey(localOptionsKeyPath, false)) return {};
  try {
    return toQ(key.readString(TForm_AdminPanel::supportKeysSetting));
  } catch (const RegistryError&) {
    return {};
  }
}

// A window's opening: created with the panel as owner, given its first call, shown modally, freed.
template <typename Window>
void openWindow(QWidget* owner) {
  // The window lives on the stack, so it is destroyed on return and leaves its owner's child list
  // before the owner could delete it. Window needs a constructor taking the owner and an
  // initialise() without arguments.
  Window window(owner);
  window.initialise();
  showModal(window);
}

// A list window's opening: created with the panel as owner, filled, shown modally, freed.
template <typename List>
void openList(QWidget* owner) {
  // List needs a constructor taking the owner and a fillList(bool). Windows with another first
  // call have their own lambda in commandButtons().
  List list(owner);
  list.fillList(false);
  showModal(list);
}

// The keys must equal the tab texts in commandButtons() exactly. A tab that is renamed there but
// not here raises no error; it just gets the plain file icon.
QStyle::StandardPixmap tabIcon(const QString& tab) {
  static const std::map<QString, QStyle::StandardPixmap> icons = {
      {"Organisation", QStyle::SP_ComputerIcon}, {"Drops", QStyle::SP_DriveNetIcon},
      {"Stock", QStyle::SP_DirIcon},            {"Contacts", QStyle::SP_DirHomeIcon},
      {"GDPR", QStyle::SP_MessageBoxWarning},   {"Printing", QStyle::SP_FileDialogContentsView},
      {"Tools", QStyle::SP_FileDialogDetailedView}};
  const auto it = icons.find(tab);
  return it == icons.end() ? QStyle::SP_FileIcon : it->second;
}

}  // namespace

// ---- Change Password ----

TForm_ChangePassword::TForm_ChangePassword(QWidget* owner) : QDialog(owner) {
  setObjectName("TForm_ChangePassword");
  setWindowTitle("Change Password");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

  Label_OldPassword = label("Old Password", this, "Label_OldPassword");
  Edit_OldPassword = passwordEdit(this, "Edit_OldPassword");
  Label_NewPassword = label("New Password", this, "Label_NewPassword");
  Edit_NewPassword = passwordEdit(this, "Edit_NewPassword");
  Label_ConfirmNewPassword = label("Confirm New Password", this, "Label_ConfirmNewPassword");
  Edit_ConfirmNewPassword = passwordEdit(this, "Edit_ConfirmNewPassword");
  Button_OK = button("Change", this, "Button_OK");
  // button() switched auto-default off. Only Change gets it back, so Enter in one of the three
  // edits submits the dialog.
  Button_OK->setAutoDefault(true);
  Button_OK->setDefault(true);
  Button_Cancel = button("Cancel", this, "Button_Cancel");

  // The old password stands alone in the left column; the new one and its confirmation are stacked
  // in the right column, rows 0 to 3.
  auto* grid = new QGridLayout;
  grid->addWidget(Label_OldPassword, 0, 0);
  grid->addWidget(Edit_OldPassword, 1, 0);
  grid->addWidget(Label_NewPassword, 0, 1);
  grid->addWidget(Edit_NewPassword, 1, 1);
  grid->addWidget(Label_ConfirmNewPassword, 2, 1);
  grid->addWidget(Edit_ConfirmNewPassword, 3, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button_OK);
  buttons->addWidget(Button_Cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);

  connect(Button_OK, &QPushButton::clicked, this, [this] { Button_OKClick(); });
  connect(Button_Cancel, &QPushButton::clicked, this, [this] { Button_CancelClick(); });
}

// The pointer is kept, not a copy, so the user object must outlive the dialog. Until this is
// called Button_OKClick returns at once.
void TForm_ChangePassword::initialise(AdminUser* user) {
  adminUser_ = user;
  clearEdits();
}

void TForm_ChangePassword::clearEdits() {
  Edit_OldPassword->clear();
  Edit_NewPassword->clear();
  Edit_ConfirmNewPassword->clear();
}

// The checks run in a fixed order: old password, equal new passwords, non-empty new password, then
// the write. Each refusal returns with the dialog open and the typed text still in the edits, so
// the operator can correct it.
void TForm_ChangePassword::Button_OKClick() {
  if (!adminUser_) return;
  // The old password is checked without the administrator flag and without changing who is
  // logged in.
  if (!adminUser_->login(adminUser_->getUserName(), fromQ(Edit_OldPassword->text()), false, false)) {
    errorBox("", adminUser_->getLastError());
    return;
  }
  const std::string newPassword = fromQ(Edit_NewPassword->text());
  if (newPassword != fromQ(Edit_ConfirmNewPassword->text())) {
    errorBox("", "New passwords do not match");
    return;
  }
  // changePassword also refuses an empty password, but with the same false it returns for a
  // missing account. Testing here gives the operator the right message.
  if (newPassword.empty()) {
    errorBox("", "The new password cannot be empty");
    return;
  }
  // The empty password is already ruled out, so false here means that the statement changed no
  // row.
  if (!adminUser_->changePassword(adminUser_->getUserName(), newPassword)) {
    errorBox("", "The password was not changed because the account could not be found");
    return;
  }
  errorBox("", "Your password has been changed");
  clearEdits();
  accept();
}

void TForm_ChangePassword::Button_CancelClick() { reject(); }

// ---- Administration panel ----

TForm_AdminPanel::TForm_AdminPanel(QWidget* owner) : QDialog(owner) {
  setObjectName("TForm_AdminPanel");
  setWindowTitle("Administration Panel");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

  PageControl_AdminPanel = makeControl<QStackedWidget>(this, "PageControl_AdminPanel");

  // Created without a parent; adding the page to the stacked widget further down gives it one.
  TabSheet_Login = new QWidget;
  TabSheet_Login->setObjectName("TabSheet_Login");
  Frame_TopBar1 = new TFrame_TopBar(TabSheet_Login);
  Frame_TopBar1->setObjectName("Frame_TopBar1");
  Frame_TopBar1->setFixedHeight(28);
  Frame_TopBar1->setColours(kTopBarAdminColour, Qt::white);
  GroupBox_Login = new QGroupBox("Login", TabSheet_Login);
  GroupBox_Login->setObjectName("GroupBox_Login");
  GroupBox_Login->setStyleSheet("QGroupBox::title { color: white; background-color: navy; }");
  Label_Admin_Username = label("Username", GroupBox_Login, "Label_Admin_Username");
  Edit_Admin_Username = new QLineEdit(GroupBox_Login);
  Edit_Admin_Username->setObjectName("Edit_Admin_Username");
  Label_Admin_Password = label("Password", GroupBox_Login, "Label_Admin_Password");
  Edit_Admin_Password = passwordEdit(GroupBox_Login, "Edit_Admin_Password");
  Button_Admin_Login = button("Login", GroupBox_Login, "Button_Admin_Login");
  auto* loginGrid = new QGridLayout(GroupBox_Login);
  loginGrid->addWidget(Label_Admin_Username, 0, 0);
  loginGrid->addWidget(Edit_Admin_Username, 0, 1);
  loginGrid->addWidget(Label_Admin_Password, 1, 0);
  loginGrid->addWidget(Edit_Admin_Password, 1, 1);
  loginGrid->addWidget(Button_Admin_Login, 2, 1, Qt::AlignRight);
  auto* loginLayout = new QVBoxLayout(TabSheet_Login);
  loginLayout->addWidget(Frame_TopBar1);
  // This stretch and the one after the group box share the spare height, which keeps the box
  // vertically centred.
  loginLayout->addStretch();
  loginLayout->addWidget(GroupBox_Login, 0, Qt::AlignHCenter);
  loginLayout->addStretch();

  TabSheet_Administration = new QWidget;
  TabSheet_Administration->setObjectName("TabSheet_Administration");
  Frame_TopBar2 = new TFrame_TopBar(TabSheet_Administration);
  Frame_TopBar2->setObjectName("Frame_TopBar2");
  Frame_TopBar2->setFixedHeight(28);
  Frame_TopBar2->setColours(kTopBarAdminColour, Qt::white);
  PageControl_AdminCategories = makeControl<QTabWidget>(TabSheet_Administration, "PageControl_AdminCategories");
  PageControl_AdminCategories->setIconSize(QSize(32, 32));
  PageControl_AdminCategories->setDocumentMode(true);
  {
    // The tabs, their groups and buttons in reading order.
    std::map<std::string, QGridLayout*> groups;
    // Counts the buttons placed so far in each group; operator[] starts a new group at 0.
    std::map<std::string, int> groupCounts;
    std::map<std::string, QVBoxLayout*> tabs;
    // The first row that names a tab or group creates it, so the order of the table is the order
    // on screen. The returned vector lives only until this loop ends.
    for (const CommandButton& c : commandButtons()) {
      if (!tabs.count(c.tab)) {
        auto* page = new QWidget;
        page->setObjectName(toQ(std::string("TabSheet_") + c.tab));
        PageControl_AdminCategories->addTab(page, style()->standardIcon(tabIcon(c.tab)), c.tab);
        auto* pageLayout = new QVBoxLayout(page);
        // The stretch goes in first and must stay last to push the groups to the top. Groups are
        // therefore inserted at count() - 1: the first at 0 (only the stretch is there), the
        // second at 1.
        pageLayout->addStretch(1);
        tabs[c.tab] = pageLayout;
      }
      // The tab is part of the key, so groups with the same title on two tabs would stay separate.
      const std::string groupKey = std::string(c.tab) + "/" + c.group;
      if (!groups.count(groupKey)) {
        auto* group = new QGroupBox(c.group);
        // Spaces are dropped from the object name: "Users and Security" becomes
        // "GroupBox_UsersandSecurity".
        group->setObjectName(toQ(std::string("GroupBox_") + c.group).remove(' '));
        auto* grid = new QGridLayout(group);
        QVBoxLayout* pageLayout = tabs[c.tab];
        pageLayout->insertWidget(pageLayout->count() - 1, group);
        groups[groupKey] = grid;
      }
      // Three buttons to a row, filled from the left. In "Lists Contents" the third button,
      // "Countries List", has n = 2 and lands in row 0, column 2; the fourth, "Agencies List", has
      // n = 3 and starts row 1.
      const int n = groupCounts[groupKey]++;
      // The panel is only the first parent; adding the button to the grid moves it into the group
      // box.
      QPushButton* b = button(c.caption, this, c.name);
      b->setMinimumWidth(200);
      groups[groupKey]->addWidget(b, n / 3, n % 3);
      if (c.open) {
        // The function is copied into the lambda because c belongs to the temporary vector, which
        // is gone by the time anyone clicks.
        auto open = c.open;
        connect(b, &QPushButton::clicked, this, [open] { open(); });
      } else {
        // Decided once, while the panel is built. Registering a clean-up later does not enable the
        // button of a panel that already exists.
        b->setEnabled(false);
      }
      // The names are wrapped in std::string so that text is compared, not pointers. If a name in
      // the table changes without this line, the member stays null.
      if (std::string(c.name) == "Button_ChangeAdminPassword") Button_ChangeAdminPassword = b;
      if (std::string(c.name) == "Button_CleanUpContacts") Button_CleanUpContacts = b;
      if (std::string(c.name) == "Button_AttachmentDescriptions") b->setToolTip("Attachment Descriptions");
    }
  }
  auto* adminLayout = new QVBoxLayout(TabSheet_Administration);
  adminLayout->addWidget(Frame_TopBar2);
  adminLayout->addWidget(PageControl_AdminCategories, 1);

  TabSheet_SupportPanel = new QWidget;
  TabSheet_SupportPanel->setObjectName("TabSheet_SupportPanel");
  TabSheet_SupportPanel->setWindowTitle("Ardmere IT Support Panel");
  {
    auto* supportLayout = new QVBoxLayout(TabSheet_SupportPanel);
    auto* title = label("Ardmere IT Support Panel", TabSheet_SupportPanel, "Label_SupportPanel");
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    supportLayout->addWidget(title);
    // Each pair joins a button to an instance of openWindow, so a further support tool needs only
    // another entry here, provided its window has initialise().
    const std::pair<QPushButton*, void (*)(QWidget*)> tools[] = {
        {button("SQL Console", TabSheet_SupportPanel, "Button_SQLConsole"), &openWindow<TForm_SupportSQLConsole>},
        {button("Duplicate ID Finder", TabSheet_SupportPanel, "Button_DuplicateIdFinder"),
         &openWindow<TForm_DuplicateIdFinder>}};
    for (const auto& [b, open] : tools) {
      // C++17 does not let a lambda capture a structured binding directly, hence the copy open =
      // open.
      connect(b, &QPushButton::clicked, this, [this, open = open] { open(this); });
      supportLayout->addWidget(b, 0, Qt::AlignLeft);
    }
    supportLayout->addStretch(1);
    Button_CloseSupportPanel = button("Close Panel", TabSheet_SupportPanel, "Button_CloseSupportPanel");
    supportLayout->addWidget(Button_CloseSupportPanel, 0, Qt::AlignRight);
  }

  PageControl_AdminPanel->addWidget(TabSheet_Login);
  PageControl_AdminPanel->addWidget(TabSheet_Administration);
  PageControl_AdminPanel->addWidget(TabSheet_SupportPanel);

  Button_Close = button("Close and Logout", this, "Button_Close");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PageControl_AdminPanel, 1);
  layout->addWidget(Button_Close, 0, Qt::AlignLeft);
  resize(760, 520);

  connect(Button_Admin_Login, &QPushButton::clicked, this, [this] { Button_Admin_LoginClick(); });
  // Enter in either edit logs in; the panel has no default button, so it runs once.
  connect(Edit_Admin_Username, &QLineEdit::returnPressed, this, [this] { Button_Admin_LoginClick(); });
  connect(Edit_Admin_Password, &QLineEdit::returnPressed, this, [this] { Button_Admin_LoginClick(); });
  connect(Button_CloseSupportPanel, &QPushButton::clicked, this, [this] { Button_CloseSupportPanelClick(); });
  connect(Button_Close, &QPushButton::clicked, this, [this] { Button_CloseClick(); });
  // Read once per panel; a changed setting counts from the next panel constructed.
  supportKeys_ = readSupportKeys();
  // Every key typed on the panel passes here first.
  qApp->installEventFilter(this);
  showLoginPage();
}

// Ends the filtering while the panel's members still exist; its child widgets are destroyed only
// later, by the QWidget base.
TForm_AdminPanel::~TForm_AdminPanel() { qApp->removeEventFilter(this); }

// Replaces an earlier registration; passing an empty function withdraws it.
void TForm_AdminPanel::setContactsCleanUp(ContactsCleanUp cleanUp) { contactsCleanUp() = std::move(cleanUp); }

std::vector<TForm_AdminPanel::CommandButton> TForm_AdminPanel::commandButtons() {
  QWidget* owner = this;
  // The argument is a typed null pointer used only to name the window class. It is never
  // dereferenced; remove_pointer_t turns its type back into the class for openList.
  auto list = [owner](auto* tag) {
    using List = std::remove_pointer_t<decltype(tag)>;
    return std::function<void()>([owner] { openList<List>(owner); });
  };
  std::function<void()> cleanUp;
  // Left empty when nothing is registered, which is what makes the constructor disable this
  // button.
  if (contactsCleanUp()) cleanUp = [this] { Button_CleanUpContactsClick(); };
  // "Organisation" must stay the first tab here, because a successful log-in selects tab index 0.
  return {
      {"Organisation", "Organisation", "Organisation Options", "Button_OrganisationOptions",
       [owner] {
         TForm_ServerOptions options(owner);
         options.loadOptions();
         showModal(options);
       }},
      {"Organisation", "Organisation", "Site Locations", "Button_SiteLocations",
       list(static_cast<TForm_Locations_List*>(nullptr))},
      {"Organisation", "Users and Security", "Operators and Permissions", "Button_Operators",
       [owner] {
         TForm_OperatorList list(owner);
         list.initialise();
         showModal(list);
       }},
      {"Organisation", "Users and Security", "Change Administration Password", "Button_ChangeAdminPassword",
       [this] { Button_ChangeAdminPasswordClick(); }},
      {"Organisation", "Invoices", "Invoice Statuses", "Button_InvoiceStatuses",
       [owner] {
         TForm_InvoiceStatusList list(owner);
         list.initialise();
         showModal(list);
       }},
      {"Organisation", "Invoices", "Payment Methods", "Button_PaymentMethods",
       list(static_cast<TForm_PaymentMethod_List*>(nullptr))},
      {"Organisation", "Invoices", "VAT Codes", "Button_VatCodes",
       [owner] {
         {
           // The inner block destroys the list window before the call that follows it.
           TForm_VatCodeList list(owner);
           list.initialise();
           showModal(list);
         }
         // Changed codes and a new default take effect at once.
         vatHelpers::getDefaultVatCodeId();
       }},
      {"Organisation", "Invoices", "Discount Reasons", "Button_DiscountReasons",
       list(static_cast<TForm_DiscountReasonList*>(nullptr))},
      {"Drops", "Vehicles", "Vans", "Button_Vans", list(static_cast<TForm_Van_List*>(nullptr))},
      {"Drops", "Collection and Delivery Drops", "Drop Time Slots", "Button_DropTimeSlots",
       list(static_cast<TForm_DropSlot_List*>(nullptr))},
      {"Drops", "Collection and Delivery Drops", "Drop Options", "Button_DropOptions",
       list(static_cast<TForm_DropOptions_List*>(nullptr))},
      {"Drops", "Collection and Delivery Drops", "Day Options", "Button_DayOptions",
       list(static_cast<TForm_DayOptions_List*>(nullptr))},
      {"Stock", "Items", "Item Categories, Types and Templates", "Button_ItemCategories",
       [owner] {
         TForm_ItemCategoryList list(owner);
         list.loadCategories(false, true);
         showModal(list);
       }},
      {"Stock", "Items", "Item Statuses", "Button_ItemStatuses",
       [owner] {
         TForm_StatusList list(owner);
         list.loadStatuses();
         showModal(list);
       }},
      {"Stock", "Items", "Item and Contact Attachments", "Button_AttachmentDescriptions",
       list(static_cast<TForm_AttachmentDescription_List*>(nullptr))},
      {"Stock", "Services", "Services Templates", "Button_ServicesTemplates",
       [owner] {
         TForm_ServiceCategoryList list(owner);
         list.loadCategories(false, true);
         showModal(list);
       }},
      {"Contacts", "Contacts Configuration", "Contact Types", "Button_ContactTypes",
       list(static_cast<TForm_ContactType_List*>(nullptr))},
      {"Contacts", "Contacts Configuration", "Contact Statuses", "Button_ContactStatuses",
       list(static_cast<TForm_ContactStatusList*>(nullptr))},
      {"Contacts", "Lists Contents", "Hear Sources", "Button_HearSources",
       list(static_cast<TForm_HearSourcesList*>(nullptr))},
      {"Contacts", "Lists Contents", "Regions List", "Button_Regions", list(static_cast<TForm_Region_List*>(nullptr))},
      {"Contacts", "Lists Contents", "Countries List", "Button_Countries",
       list(static_cast<TForm_Country_List*>(nullptr))},
      {"Contacts", "Lists Contents", "Agencies List", "Button_Agencies", list(static_cast<TForm_Agency_List*>(nullptr))},
      {"Contacts", "Lists Contents", "Ethnicities List", "Button_Ethnicities",
       list(static_cast<TForm_Ethnicity_List*>(nullptr))},
      {"Contacts", "Lists Contents", "Benefits List", "Button_Benefits",
       list(static_cast<TForm_Benefit_List*>(nullptr))},
      {"GDPR", "General", "Contact GDPR Statuses", "Button_ContactGDPRStatuses",
       list(static_cast<TForm_ContactGDPRStatusList*>(nullptr))},
      {"GDPR", "General", "GDPR and Data Anonymisation Options", "Button_GDPROptions",
       [owner] { openWindow<TForm_GDPROptions>(owner); }},
      {"Printing", "Labels", "Barcode Label Templates", "Button_LabelTemplates",
       [owner] {
         TForm_LabelTemplateList list(owner);
         list.refreshLists();
         showModal(list);
       }},
      {"Tools", "Data Integrity", "Clean up Contacts", "Button_CleanUpContacts", cleanUp},
      {"Tools", "Data Integrity", "Missing Addresses Finder", "Button_MissingAddresses",
       [owner] { openWindow<TForm_MissingAddresses>(owner); }},
      {"Tools", "Data Integrity", "Items Date Discarded Checker", "Button_DateDiscardedChecker",
       [owner] { openWindow<TForm_DateDiscardedChecker>(owner); }},
  };
}

// Call it before showing the panel. A name of "Main" gives "Main Administrator Login" and "Main
// Administration".
void TForm_AdminPanel::initialise(const std::string& name) {
  Frame_TopBar1->setCaption(name + " Administrator Login");
  Frame_TopBar2->setCaption(name + " Administration");
  Edit_Admin_Username->clear();
  Edit_Admin_Password->clear();
  supportKeyProgress.clear();
  showLoginPage();
}

// Only switches the page and the focus; it does not log anyone out, which is left to done().
void TForm_AdminPanel::showLoginPage() {
  PageControl_AdminPanel->setCurrentWidget(TabSheet_Login);
  Edit_Admin_Username->setFocus();
}

// A panel that is shown a second time starts at the log-in again, even if initialise() was not
// called in between.
void TForm_AdminPanel::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  showLoginPage();
}

void TForm_AdminPanel::Button_Admin_LoginClick() {
  // Ignores a log-in request once another page is in front, so a repeated signal after a success
  // does not check the credentials again.
  if (PageControl_AdminPanel->currentWidget() != TabSheet_Login) return;
  // The first true refuses accounts without the administrator flag, the second stores the account
  // in adminUser_. The Change Password dialog passes false for both.
  if (adminUser_.login(fromQ(Edit_Admin_Username->text()), fromQ(Edit_Admin_Password->text()), true, true)) {
    PageControl_AdminPanel->setCurrentWidget(TabSheet_Administration);
    PageControl_AdminCategories->setCurrentIndex(0);  // "Organisation"
    Edit_Admin_Username->clear();
    Edit_Admin_Password->clear();
    return;
  }
  // The user name is kept after a refusal, so only the password has to be typed again.
  errorBox("Login Failed", adminUser_.getLastError());
  Edit_Admin_Password->clear();
}

// reject() ends in done(), which does the logging out. Escape and the window's close button take
// the same route.
void TForm_AdminPanel::Button_CloseClick() { reject(); }

void TForm_AdminPanel::Button_ChangeAdminPasswordClick() {
  // Without a logged-in account there is no user name for the dialog to check the old password
  // against.
  if (!adminUser_.isLoggedIn()) return;
  TForm_ChangePassword dialog(this);
  dialog.initialise(&adminUser_);
  showModal(dialog);
}

void TForm_AdminPanel::Button_CleanUpContactsClick() {
  // The button is disabled in this case, but the method is public, and calling an empty
  // std::function would throw std::bad_function_call.
  if (!contactsCleanUp()) return;
  if (showMessageBox("Confirm",
                     "This will clean up all contacts and address data (remove leading and trailing spaces etc).  "
                     "You should be the only user on the system to perform this task.\n\nClean up contacts now?",
                     MsgIcon::None, MsgYes | MsgNo) != MsgYes)
    return;
  try {
    // The first pair of parentheses fetches the registered function, the second runs it. Only
    // DatabaseError is handled here; other exceptions pass on to the caller.
    contactsCleanUp()();
  } catch (const DatabaseError& e) {
    // The clean-up runs in one transaction: a refused statement leaves every row as it was.
    showMessageBox(this, "Clean up Failed",
                   std::string("The contacts could not be cleaned up; nothing was changed.\n\n") + e.what(),
                   MsgIcon::Error);
    // Leaves before the completion message, which must appear only after a clean-up that ended
    // normally.
    return;
  }
  showMessageBox("Clean up Complete", "Contacts clean up is complete.", MsgIcon::Information, MsgOk);
}

// The administrator is still logged in. The key progress was emptied when the support page opened,
// so opening it again takes all four keys.
void TForm_AdminPanel::Button_CloseSupportPanelClick() {
  PageControl_AdminPanel->setCurrentWidget(TabSheet_Administration);
}

bool TForm_AdminPanel::eventFilter(QObject* watched, QEvent* event) {
  // The filter sits on the application and sees the events of every window. The widget test makes
  // the cast below valid and skips non-widget receivers such as QWindow; the window test leaves
  // out keys typed in dialogs opened from the panel, which are windows of their own.
  if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
      static_cast<QWidget*>(watched)->window() == this) {
    auto* widget = static_cast<QWidget*>(watched);
    const auto* key = static_cast<QKeyEvent*>(event);
    // A key its control leaves alone travels on to the control's parents: count it once.
    const bool passedOn = lastKeyReceiver_ && widget != lastKeyReceiver_ && widget->isAncestorOf(lastKeyReceiver_) &&
                          key->key() == lastKey_ && key->timestamp() == lastKeyTime_;
    // A key that a button ignores is delivered again to its group box, then the page, and so on,
    // with the same code and timestamp; those deliveries are skipped. Pressing the key again on
    // the same button counts, because the receiver is then not an ancestor but the button itself.
    if (!passedOn) {
      // Held in a QPointer, which becomes null when the widget is destroyed, so the ancestor test
      // never follows a stale pointer.
      lastKeyReceiver_ = widget;
      lastKey_ = key->key();
      lastKeyTime_ = key->timestamp();
      // Keys without text, such as Shift or the arrows, are not part of the sequence.
      if (!key->text().isEmpty()) FormKeyPress(key->text());
    }
  }
  return QDialog::eventFilter(watched, event);  // the key still reaches its control
}

void TForm_AdminPanel::FormKeyPress(const QString& key) {
  // Enter is skipped before all else, so it can never be one of the four keys.
  if (key == "\r" || key == "\n") return;
  // Keys typed on the log-in page, user name and password included, never add to the progress.
  if (PageControl_AdminPanel->currentWidget() != TabSheet_Administration) return;
  if (supportKeys_.size() != 4) return;
  // The number of keys matched so far, which is also the index of the one expected next. It is
  // counted on the QString because mid() below uses the same units; the std::string's bytes could
  // differ.
  const qsizetype k = toQ(supportKeyProgress).size();
  // The comparison is case-sensitive. With keys "abcd", typing a, x, b, c, d still succeeds: x is
  // ignored at k = 1 and b is matched next.
  if (k > 3 || key != supportKeys_.mid(k, 1)) return;  // a wrong key leaves the progress as it is
  // Matches at k = 0, 1 and 2 are stored. The fourth, at k = 3, opens the page without being
  // stored, so the progress never holds more than three keys.
  if (k < 3) {
    supportKeyProgress += fromQ(key);
    return;
  }
  supportKeyProgress.clear();
  PageControl_AdminPanel->setCurrentWidget(TabSheet_SupportPanel);
}

// accept() and reject() both end here, so one override covers every way of closing. The log-out
// comes first, so code that reacts to the dialog's finished signal already sees no one logged in.
void TForm_AdminPanel::done(int result) {
  adminUser_.logout();
  QDialog::done(result);
}
