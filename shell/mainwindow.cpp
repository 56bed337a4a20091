/*
 * Builds the main window in code and routes its events. The outer tab widget, whose tab bar is
 * hidden, holds the working, Login and Locked pages, and its current page decides which commands
 * are enabled and where key presses go. The inner one holds the section tabs; registered Section
 * objects are attached to these tabs, menu items and buttons by object name. An event filter on
 * the application sees keys first, so barcode scans are caught before the controls get them.
 * Construction order matters: timers, pages and menu come before captures and sections.
 */
#include "shell/mainwindow.h"

#include "shell/about.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "values/identity.h"
#include "platform/qtext.h"
#include "core/localoptions.h"
#include "operators/operator.h"
#include "core/remoteoptions.h"
#include "platform/crashhandler.h"
#include "platform/messagebox.h"
#include "platform/settingsstore.h"
#include "ui/controls.h"
#include "ui/entrydialogs.h"
#include "ui/eposwidgets.h"
#include "ui/output.h"
#include "shell/clientoptions.h"
#include "shell/scanrouter.h"
#include "ui/scripthost.h"
#include "ui/sections.h"
#include "ui/themepicker.h"
#include "ui/themes.h"
#include "ui/topbar.h"
#include "platform/modal.h"
#include "ui/windowplace.h"

#include "core/datamodule_sqlserver.h"

// Set to the first TForm_Main made and back to null when that one is destroyed.
TForm_Main* Form_Main = nullptr;

namespace {

bool mainDatabaseOpen() {
  return DataModule_SQLServer && DataModule_SQLServer->isOpen();
}

QWidget* makeTab(QTabWidget* tabs, const char* name, const char* caption) {
  auto* page = new QWidget;
  // makeSections matches this name with a section's tabName(), so renaming a tab here means
  // renaming it in its section too.
  page->setObjectName(name);
  tabs->addTab(page, caption);
  return page;
}

}  // namespace

std::string getWebSiteAddress() { return readInstallationSetting("webSiteAddress"); }
std::string getWebRedirectAddress() { return readInstallationSetting("webRedirectAddress"); }

// Joins the query with the right separator: "base" gives "base?goto=a", "base?k=1" gives
// "base?k=1&goto=a", and "base?" or "base?k=1&" get the query appended directly. An empty address
// gives an empty result, on which openWebRedirect does nothing.
std::string webRedirectUrl(const std::string& redirectAddress, const std::string& query) {
  if (redirectAddress.empty()) return {};
  const char last = redirectAddress.back();
  if (last == '?' || last == '&') return redirectAddress + query;
  return redirectAddress + (redirectAddress.find('?') == std::string::npos ? "?" : "&") + query;
}

// ---- status bar ----------------------------------------------------------------------------

TStatusBar::TStatusBar(QWidget* parent) : QWidget(parent) {
  setFixedHeight(fontMetrics().height() + 8);
}

void TStatusBar::addPanel(int width, bool ownerDrawn) { panels_.push_back({width, {}, ownerDrawn}); }

std::string TStatusBar::panelText(int index) const {
  // An index out of range reads as empty text here and is ignored by setPanelText, so callers need
  // not check it.
  if (index < 0 || index >= panelCount()) return {};
  return panels_[static_cast<std::size_t>(index)].text;
}

void TStatusBar::setPanelText(int index, const std::string& text) {
  if (index < 0 || index >= panelCount()) return;
  panels_[static_cast<std::size_t>(index)].text = text;
  update();
}

QRect TStatusBar::panelRect(int index) const {
  int x = 0;
  // Sums the widths to the left. With widths 150, 280, 100 and 50, panel 3 starts at 530; on a bar
  // 1000 wide it takes the remaining 470, and the one pixel margin leaves 531 and 468. It never
  // gets narrower than its own 50.
  for (int i = 0; i < index && i < panelCount(); ++i) x += panels_[static_cast<std::size_t>(i)].width;
  if (index < 0 || index >= panelCount()) return {};
  // The last panel takes the rest of the bar.
  const int w = index == panelCount() - 1 ? std::max(width() - x, panels_.back().width)
                                          : panels_[static_cast<std::size_t>(index)].width;
  return QRect(x, 0, w, height()).adjusted(1, 1, -1, -1);
}

void TStatusBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  for (int i = 0; i < panelCount(); ++i) {
    const QRect r = panelRect(i);
    const Panel& p = panels_[static_cast<std::size_t>(i)];
    if (p.ownerDrawn && onDrawPanel) {
      // The handler may change font and pen; save and restore keep that from reaching the frame
      // and the next panels.
      painter.save();
      onDrawPanel(painter, i, r);
      painter.restore();
    } else {
      painter.setPen(palette().color(QPalette::WindowText));
      painter.drawText(r.adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, toQ(p.text));
    }
    painter.setPen(palette().color(QPalette::Mid));
    // A rectangle drawn with a one pixel pen reaches one pixel beyond its width and height, so it
    // is shrunk to stay inside the panel.
    painter.drawRect(r.adjusted(0, 0, -1, -1));
  }
}

// ---- construction --------------------------------------------------------------------------

TForm_Main::TForm_Main(QWidget* parent) : QMainWindow(parent) {
  setObjectName("Form_Main");
  if (!Form_Main) Form_Main = this;
  resize(1024, 740);
  // Comes first because the barcode captures below are given two of these timers, and a page built
  // next refers to none that is still null.
  buildTimers();
  buildPages();
  buildMenu();

  loginCapture = new BarcodeCapture(BarcodeCapture::Start::OperatorCard, Timer_LoginBarcodeEnd, this);
  loginCapture->onCaptured = [this](const std::string& code) { loginWithCard(code); };
  scanCapture = new BarcodeCapture(BarcodeCapture::Start::AnyKey, Timer_ScanTabBarcodeEnd, this);
  scanCapture->onCaptured = [this](const std::string& code) { routeScannedCode(code, scanTargets); };
  // These two callbacks are filled in before makeSections passes scanTargets on to the sections.
  scanTargets.showStatus = [this](const std::string& text) { showStatusMessage(text); };
  scanTargets.showScanPanel = [this](bool visible) { Panel_Scan->setVisible(visible); };
  makeSections();
  // The window sees every key before its controls do.
  qApp->installEventFilter(this);
  // Connected only now, so that the page switches made while building do not reach
  // updateSessionCommands before the menu exists. The direct call after it sets the first state.
  connect(JvPageControl_Login, &QTabWidget::currentChanged, this, [this] { updateSessionCommands(); });
  updateSessionCommands();

  // Every crash report carries the script host's state.
  crashFieldsId_ = crashHandler::registerReportFields([] {
    return crashHandler::ReportFields{{"lua initialised", isScriptingInitialised() ? "True" : "False"},
                                      {"lua stack size", std::to_string(getScriptStackSize())},
                                      {"lua stack", getScriptStackDump(true)}};
  });

  Timer_LogoutTimer->stop();
  QCoreApplication::setApplicationName(toQ(appTitle));
  setWindowTitle(QCoreApplication::applicationName());
  minuteTicks = 0;
  FormCreate();
}

TForm_Main::~TForm_Main() {
  crashHandler::unregisterReportFields(crashFieldsId_);
  // The opener is shared by the item number dialogs and may refer to this window or its sections,
  // so the window that installed it also removes it.
  if (ownsItemEditorOpener_) TForm_EnterItemNumber::setItemEditorOpener({});
  if (Form_Main == this) Form_Main = nullptr;
}

// Creates the timers with their intervals in milliseconds. Two run from the start; the others are
// started where they are needed. The two barcode timers get no handler here because they are
// handed to the BarcodeCapture objects. As the timers repeat, a handler meant to run once has to
// stop its own timer.
void TForm_Main::buildTimers() {
  auto make = [this](QTimer*& t, const char* name, int interval, bool single = false) {
    t = new QTimer(this);
    t->setObjectName(name);
    t->setInterval(interval);
    t->setSingleShot(single);
  };
  make(Timer_Message, "Timer_Message", 8000);
  make(Timer_LogoutTimer, "Timer_LogoutTimer", 200);
  make(Timer_OncePerMin, "Timer_OncePerMin", 60000);
  make(Timer_LuaStatus, "Timer_LuaStatus", 250);
  make(Timer_ScanTextFlash, "Timer_ScanTextFlash", 500);
  make(Timer_LoginBarcodeEnd, "Timer_LoginBarcodeEnd", 300);
  make(Timer_ScanTabBarcodeEnd, "Timer_ScanTabBarcodeEnd", 300);
  connect(Timer_Message, &QTimer::timeout, this, [this] { Timer_MessageTimer(); });
  connect(Timer_LogoutTimer, &QTimer::timeout, this, [this] { Timer_LogoutTimerTimer(); });
  connect(Timer_OncePerMin, &QTimer::timeout, this, [this] { Timer_OncePerMinTimer(); });
  connect(Timer_LuaStatus, &QTimer::timeout, this, [this] { Timer_LuaStatusTimer(); });
  connect(Timer_ScanTextFlash, &QTimer::timeout, this, [this] { Timer_ScanTextFlashTimer(); });
  Timer_OncePerMin->start();
  Timer_LuaStatus->start();
}

void TForm_Main::buildPages() {
  JvPageControl_Login = new QTabWidget(this);
  JvPageControl_Login->setObjectName("JvPageControl_Login");
  // With the bar hidden a user cannot switch between working, Login and Locked page; only code
  // does. The lock depends on this.
  JvPageControl_Login->tabBar()->hide();
  JvPageControl_Login->setDocumentMode(true);
  setCentralWidget(JvPageControl_Login);

  TabSheet_QVX = makeTab(JvPageControl_Login, "TabSheet_QVX", "QVX");
  TabSheet_Login = makeTab(JvPageControl_Login, "TabSheet_Login", "Login");
  TabSheet_Locked = makeTab(JvPageControl_Login, "TabSheet_Locked", "Locked");

  auto* working = new QVBoxLayout(TabSheet_QVX);
  working->setContentsMargins(0, 0, 0, 0);
  working->setSpacing(0);
  JvPageControl_Main = new QTabWidget(TabSheet_QVX);
  JvPageControl_Main->setObjectName("JvPageControl_Main");
  JvPageControl_Main->setIconSize(QSize(32, 32));
  JvPageControl_Main->setStyleSheet("QTabBar::tab { min-height: 38px; }");
  working->addWidget(JvPageControl_Main, 1);
  StatusBar1 = new TStatusBar(TabSheet_QVX);
  StatusBar1->setObjectName("StatusBar1");
  // The panels are addressed by index elsewhere: 0 shows the operator, 1 the profile and log-in
  // time, 2 the Lua stack and 3 passing messages. Keep the order when adding one.
  StatusBar1->addPanel(150, false);
  StatusBar1->addPanel(280, true);
  StatusBar1->addPanel(100, true);
  StatusBar1->addPanel(50, false);
  StatusBar1->onDrawPanel = [this](QPainter& p, int i, const QRect& r) { StatusBar1DrawPanel(p, i, r); };
  working->addWidget(StatusBar1);

  buildSections();
  buildLoginPage();
  buildLockedPage();
  // Adding the first tab made the working page current, so the Login page has to be chosen
  // explicitly.
  JvPageControl_Login->setCurrentWidget(TabSheet_Login);
}

void TForm_Main::buildSections() {
  TabSheet_Drops = makeTab(JvPageControl_Main, "TabSheet_Drops", "Drops");
  TabSheet_Items = makeTab(JvPageControl_Main, "TabSheet_Items", "Stock Items");
  TabSheet_StockLevels = makeTab(JvPageControl_Main, "TabSheet_StockLevels", "Stock Levels");
  TabSheet_Checkout = makeTab(JvPageControl_Main, "TabSheet_Checkout", "Checkout");
  TabSheet_Invoices = makeTab(JvPageControl_Main, "TabSheet_Invoices", "Invoices");
  TabSheet_Contacts = makeTab(JvPageControl_Main, "TabSheet_Contacts", "Contacts");
  TabSheet_Data = makeTab(JvPageControl_Main, "TabSheet_Data", "Data");
  TabSheet_ScanBarcode = makeTab(JvPageControl_Main, "TabSheet_ScanBarcode", "Scan Barcode");
  // Lock and Logout are empty pages that serve as buttons: JvPageControl_MainChange goes back to
  // the former tab and then acts.
  TabSheet_Lock = makeTab(JvPageControl_Main, "TabSheet_Lock", "Lock");
  TabSheet_Logout = makeTab(JvPageControl_Main, "TabSheet_Logout", "Logout");
  buildDataSection();
  buildScanSection();
  // Qt reports the change after it has happened, so currentTabIndex_ remembers the tab being left.
  // Going from Stock Items (1) to Lock (8) sets previousTabIndex to 1 and then currentTabIndex_ to
  // 8. Connected after the tabs are added, so filling the widget does not count as a change.
  connect(JvPageControl_Main, &QTabWidget::currentChanged, this, [this](int index) {
    JvPageControl_MainChanging(currentTabIndex_);
    currentTabIndex_ = index;
    JvPageControl_MainChange();
  });
}

// Creates the registered sections, which sections_ then holds, and ties them to the window. Tabs,
// menu items and Data buttons must already exist, as they are looked up by object name. A section
// without a tab name is built with a null tab.
void TForm_Main::makeSections() {
  sections_ = makeRegisteredSections();
  SectionOpeners openers{scanTargets, {}, this};
  for (const auto& section : sections_) {
    QWidget* tab = nullptr;
    const std::string name = section->tabName();
    if (!name.empty()) {
      for (int i = 0; i < JvPageControl_Main->count() && !tab; ++i)
        if (JvPageControl_Main->widget(i)->objectName() == toQ(name)) tab = JvPageControl_Main->widget(i);
      // A name that matches nothing is a mistake between section and window, so construction stops
      // here instead of leaving a section that cannot be reached.
      if (!tab) throw std::logic_error("The main window has no section tab " + name);
    }
    section->build(tab);
    for (const SectionCommand& c : section->menuCommands()) {
      QAction* item = findChild<QAction*>(toQ(c.name));
      if (!item) throw std::logic_error("The main menu has no item " + c.name);
      // The function is copied into the handler, because the list returned by menuCommands() is
      // gone after the loop.
      connect(item, &QAction::triggered, this, [run = c.run] { run(); });
      item->setEnabled(true);
      // The commands that open windows of a session stay behind the Login and Locked pages.
      if (item == MenuItem_ScriptConsole || item == MenuItem_LogViewer) sectionSessionCommands_.push_back(item);
    }
    for (const SectionCommand& c : section->dataButtons()) {
      // The search covers the Data page only, and it also finds hidden buttons.
      QPushButton* button = TabSheet_Data->findChild<QPushButton*>(toQ(c.name));
      if (!button) throw std::logic_error("The Data section has no button " + c.name);
      connect(button, &QPushButton::clicked, this, [run = c.run] { run(); });
      button->setEnabled(true);
    }
    section->addOpeners(openers);
  }
  if (openers.itemEditor) {
    // Installed for the item number dialogs as a whole; the flag tells the destructor to take it
    // away again.
    TForm_EnterItemNumber::setItemEditorOpener(openers.itemEditor);
    ownsItemEditorOpener_ = true;
  }
}

// Returns borrowed pointers, sorted by the position of the section's tab in tabOrder. An unlisted
// tab gets the length of the list as its rank: with six names listed, the fifth ranks 4 and an
// unknown one 6, so it follows. The sort is stable, so equal ranks keep the order of registration,
// and an empty tabOrder gives that order for the whole list.
std::vector<Section*> TForm_Main::sectionsInOrder(const std::vector<std::string>& tabOrder) const {
  std::vector<Section*> out;
  for (const auto& section : sections_) out.push_back(section.get());
  auto rank = [&tabOrder](const Section* section) {
    const auto at = std::find(tabOrder.begin(), tabOrder.end(), section->tabName());
    return at - tabOrder.begin();
  };
  std::stable_sort(out.begin(), out.end(), [&rank](const Section* a, const Section* b) { return rank(a) < rank(b); });
  return out;
}

void TForm_Main::buildDataSection() {
  auto* layout = new QVBoxLayout(TabSheet_Data);
  Frame_TopBar_Data = new TFrame_TopBar(TabSheet_Data);
  Frame_TopBar_Data->setObjectName("Frame_TopBar_Data");
  Frame_TopBar_Data->setColours(kTopBarHostColour, Qt::white);
  Frame_TopBar_Data->setCaption("Data");
  layout->addWidget(Frame_TopBar_Data);

  auto button = [](QWidget* parent, QPushButton*& b, const char* name, const char* caption) {
    b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setMinimumHeight(40);
    // Each opens a window of a section's subsystem: enabled by the section that carries it out.
    b->setEnabled(false);
  };

  auto* reports = new QGroupBox("Reports", TabSheet_Data);
  reports->setObjectName("GroupBox_Reports");
  auto* rl = new QVBoxLayout(reports);
  button(reports, BitBtn_CollectionsStatistics, "BitBtn_CollectionsStatistics", "Collections Statistics");
  button(reports, BitBtn_SalesByItemType, "BitBtn_SalesByItemType", "Sales by Item Type");
  button(reports, BitBtn_HistoricalStockLevels, "BitBtn_HistoricalStockLevels", "Historical Stock Levels");
  button(reports, BitBtn_ActivityByOperator, "BitBtn_ActivityByOperator", "Activity By Operator");
  for (QPushButton* b : {BitBtn_CollectionsStatistics, BitBtn_SalesByItemType, BitBtn_HistoricalStockLevels,
                         BitBtn_ActivityByOperator})
    rl->addWidget(b);
  // These three stay out of sight but exist, so a section that names one of them among its buttons
  // does not make makeSections throw.
  BitBtn_SalesByItemType->hide();
  BitBtn_HistoricalStockLevels->hide();
  BitBtn_ActivityByOperator->hide();
  rl->addStretch(1);

  auto* tools = new QGroupBox("Tools", TabSheet_Data);
  tools->setObjectName("GroupBox_Tools");
  auto* tl = new QGridLayout(tools);
  button(tools, BitBtn_Data_GiftaidTracker, "BitBtn_Data_GiftaidTracker", "Gift Aid Tracker");
  button(tools, BitBtn_Data_ItemDataExporter, "BitBtn_Data_ItemDataExporter", "Item Data Exporter");
  button(tools, BitBtn_ReuseCredits, "BitBtn_ReuseCredits", "Reuse Credits Calculator");
  button(tools, BitBtn_LogViewer, "BitBtn_LogViewer", "Log Viewer");
  const std::pair<QPushButton*, const char*> rows[] = {
      {BitBtn_Data_ItemDataExporter,
       "Use the Item Data Exporter to query, view and export historic item data which can be exported "
       "to Excel/CSV in a flat file format ."},
      {BitBtn_Data_GiftaidTracker, "Use Gift Aid Tracker to process Gift Aid claims."},
      {BitBtn_ReuseCredits, "Access weights data for reused items (based on category)."},
      {BitBtn_LogViewer, "View operator log entries."},
  };
  int row = 0;
  for (const auto& [b, text] : rows) {
    tl->addWidget(b, row, 0);
    auto* label = new QLabel(text, tools);
    label->setWordWrap(true);
    tl->addWidget(label, row, 1);
    ++row;
  }
  tl->setColumnStretch(1, 1);
  // After the loop row is 4, one past the last button. This empty row takes the spare height and
  // keeps the others together at the top.
  tl->setRowStretch(row, 1);

  auto* groups = new QHBoxLayout;
  groups->addWidget(reports, 1);
  groups->addWidget(tools, 2);
  layout->addLayout(groups, 1);
}

void TForm_Main::buildScanSection() {
  auto* layout = new QVBoxLayout(TabSheet_ScanBarcode);
  Frame_TopBar_ScanBarcode = new TFrame_TopBar(TabSheet_ScanBarcode);
  Frame_TopBar_ScanBarcode->setObjectName("Frame_TopBar_ScanBarcode");
  Frame_TopBar_ScanBarcode->setColours(kTopBarHostColour, Qt::white);
  Frame_TopBar_ScanBarcode->setCaption("Scan Barcode");
  layout->addWidget(Frame_TopBar_ScanBarcode);
  Label3 = new QLabel("Scan any Quenlow printed barcode now to go directly to its related data.",
                      TabSheet_ScanBarcode);
  Label3->setObjectName("Label3");
  layout->addWidget(Label3);
  Panel_Scan = new QLabel("SCAN BARCODE NOW", TabSheet_ScanBarcode);
  Panel_Scan->setObjectName("Panel_Scan");
  Panel_Scan->setAlignment(Qt::AlignCenter);
  QFont big = Panel_Scan->font();
  big.setPointSize(36);
  big.setBold(true);
  Panel_Scan->setFont(big);
  // Black is one of the two text colours the flash timer switches between.
  setPanelColours(Panel_Scan, QColor(255, 251, 240), Qt::black);
  Panel_Scan->setMinimumHeight(160);
  layout->addWidget(Panel_Scan);
  Label_ScanBarcodeStatus = new QLabel(TabSheet_ScanBarcode);
  Label_ScanBarcodeStatus->setObjectName("Label_ScanBarcodeStatus");
  QFont sf = Label_ScanBarcodeStatus->font();
  sf.setPointSize(18);
  Label_ScanBarcodeStatus->setFont(sf);
  Label_ScanBarcodeStatus->setWordWrap(true);
  layout->addWidget(Label_ScanBarcodeStatus);
  layout->addStretch(1);
}

void TForm_Main::buildLoginPage() {
  // The logo and the control panel are placed by FormResize.
  auto* centre = new QWidget(TabSheet_Login);
  centre->setObjectName("Panel_LoginCentre");
  // The Login page has no layout, so this panel and the logo stay where FormResize puts them.
  Panel_LoginCentre = centre;
  auto* box = new QVBoxLayout(centre);

  Image_Logo = new QLabel(toQ(appTitle), TabSheet_Login);
  Image_Logo->setObjectName("Image_Logo");
  QFont lf = Image_Logo->font();
  lf.setPointSize(28);
  lf.setBold(true);
  Image_Logo->setFont(lf);
  Image_Logo->setAlignment(Qt::AlignCenter);
  // A label has no click signal; eventFilter watches for the mouse release on it and calls
  // Image_LogoClick.
  Image_Logo->setCursor(Qt::PointingHandCursor);
  Image_Logo->adjustSize();
  // The height of 24 stays, while FormResize replaces the horizontal position as soon as the page
  // gets its size.
  Image_Logo->move(0, 24);

  auto* serverRow = new QHBoxLayout;
  Label_DatabaseConnection = new QLabel("Server", centre);
  Label_DatabaseConnection->setObjectName("Label_DatabaseConnection");
  ComboBox_Database = new QComboBox(centre);
  ComboBox_Database->setObjectName("ComboBox_Database");
  SpeedButton_DatabaseAdmin = new QToolButton(centre);
  SpeedButton_DatabaseAdmin->setObjectName("SpeedButton_DatabaseAdmin");
  SpeedButton_DatabaseAdmin->setText("Admin");
  SpeedButton_DatabaseAdmin->setAutoRaise(true);
  serverRow->addWidget(Label_DatabaseConnection);
  serverRow->addWidget(ComboBox_Database, 1);
  serverRow->addWidget(SpeedButton_DatabaseAdmin);
  box->addLayout(serverRow);

  Label_Login_Version = new QLabel(centre);
  Label_Login_Version->setObjectName("Label_Login_Version");
  Label_Login_DatabaseVersion = new QLabel(centre);
  Label_Login_DatabaseVersion->setObjectName("Label_Login_DatabaseVersion");
  box->addWidget(Label_Login_Version);
  box->addWidget(Label_Login_DatabaseVersion);

  Panel_LoginStatus = new QFrame(centre);
  Panel_LoginStatus->setObjectName("Panel_LoginStatus");
  setPanelColours(Panel_LoginStatus, Qt::black, Qt::white);
  auto* statusLayout = new QVBoxLayout(Panel_LoginStatus);
  Label_LoginStatus = new QLabel(Panel_LoginStatus);
  Label_LoginStatus->setObjectName("Label_LoginStatus");
  Label_LoginStatus->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Label_LoginStatus->setWordWrap(true);
  JvGIFAnimator_Login = new QLabel(Panel_LoginStatus);
  JvGIFAnimator_Login->setObjectName("JvGIFAnimator_Login");
  JvGIFAnimator_Login->hide();
  Label_LoginSubText = new QLabel(Panel_LoginStatus);
  Label_LoginSubText->setObjectName("Label_LoginSubText");
  statusLayout->addWidget(Label_LoginStatus);
  statusLayout->addWidget(JvGIFAnimator_Login);
  statusLayout->addWidget(Label_LoginSubText);
  box->addWidget(Panel_LoginStatus);

  EPOS_Frame_NumberEdit_Login = new TEPOS_Frame_NumberEdit(centre);
  EPOS_Frame_NumberEdit_Login->setObjectName("EPOS_Frame_NumberEdit_Login");
  box->addWidget(EPOS_Frame_NumberEdit_Login);

  auto* buttons = new QHBoxLayout;
  Button_Login = new QPushButton("Login", centre);
  Button_Login->setObjectName("Button_Login");
  // In a window that is not a dialog this does not make Enter press the button; FormKeyPress does
  // that.
  Button_Login->setDefault(true);
  Button_Settings = new QPushButton("Settings", centre);
  Button_Settings->setObjectName("Button_Settings");
  Button_Exit = new QPushButton("Exit", centre);
  Button_Exit->setObjectName("Button_Exit");
  buttons->addWidget(Button_Login);
  buttons->addWidget(Button_Settings);
  buttons->addWidget(Button_Exit);
  box->addLayout(buttons);
  connect(Button_Settings, &QPushButton::clicked, this, [this] { Button_SettingsClick(); });
  connect(Button_Login, &QPushButton::clicked, this, [this] { Button_LoginClick(); });
  connect(SpeedButton_DatabaseAdmin, &QToolButton::clicked, this, [this] { SpeedButton_DatabaseAdminClick(); });
  connect(Button_Exit, &QPushButton::clicked, this, [this] { Button_ExitClick(); });

  // Computed after the last control is added. FormResize uses this size, and the fixed width keeps
  // longer status texts wrapping instead of widening the panel.
  centre->setFixedSize(std::max(centre->sizeHint().width(), 460), centre->sizeHint().height());
}

// Centres logo and panel and leaves a quarter of the free height above the panel. On a page of
// 1000 by 700 with a logo of 200 by 40 at 24, the logo goes to 400 and ends at 64; a panel of 460
// by 300 goes to 270 and 64 + 336 / 4 = 148.
void TForm_Main::FormResize() {
  const int width = TabSheet_Login->width();
  const int height = TabSheet_Login->height();
  Image_Logo->move((width - Image_Logo->width()) / 2, Image_Logo->y());
  const int logoBottom = Image_Logo->y() + Image_Logo->height();
  Panel_LoginCentre->move((width - Panel_LoginCentre->width()) / 2,
                          logoBottom + (height - logoBottom - Panel_LoginCentre->height()) / 4);
}

void TForm_Main::buildLockedPage() {
  auto* layout = new QVBoxLayout(TabSheet_Locked);
  Frame_TopBar1 = new TFrame_TopBar(TabSheet_Locked);
  Frame_TopBar1->setObjectName("Frame_TopBar1");
  Frame_TopBar1->setColours(kTopBarHostColour, Qt::white);
  Frame_TopBar1->setCaption("Session Locked");
  // Its script reload would reach past the lock.
  Frame_TopBar1->setContextMenuPolicy(Qt::NoContextMenu);
  layout->addWidget(Frame_TopBar1);
  Label_Locked_Summary = new QLabel(TabSheet_Locked);
  Label_Locked_Summary->setObjectName("Label_Locked_Summary");
  Label_Locked_Instructions = new QLabel(TabSheet_Locked);
  Label_Locked_Instructions->setObjectName("Label_Locked_Instructions");
  Label_Locked_Instructions->setWordWrap(true);
  Panel4 = new QLabel("Enter correct operator code or scan current operator's card to resume", TabSheet_Locked);
  Panel4->setObjectName("Panel4");
  // Key presses in this entry go through eventFilter to
  // EPOS_Frame_NumberEdit_LockedLoginEdit_ValueKeyPress. Password mode and length are set by
  // lockSession.
  EPOS_Frame_NumberEdit_LockedLogin = new TEPOS_Frame_NumberEdit(TabSheet_Locked);
  EPOS_Frame_NumberEdit_LockedLogin->setObjectName("EPOS_Frame_NumberEdit_LockedLogin");
  SpeedButton_Locked_Resume = new QToolButton(TabSheet_Locked);
  SpeedButton_Locked_Resume->setObjectName("SpeedButton_Locked_Resume");
  SpeedButton_Locked_Resume->setText("Resume Session");
  SpeedButton_Locked_Logout = new QToolButton(TabSheet_Locked);
  SpeedButton_Locked_Logout->setObjectName("SpeedButton_Locked_Logout");
  SpeedButton_Locked_Logout->setText("Abandon Session and Logout");
  connect(SpeedButton_Locked_Resume, &QToolButton::clicked, this, [this] { SpeedButton_Locked_ResumeClick(); });
  connect(SpeedButton_Locked_Logout, &QToolButton::clicked, this, [this] { SpeedButton_Locked_LogoutClick(); });
  layout->addWidget(Label_Locked_Summary);
  layout->addWidget(Label_Locked_Instructions);
  layout->addWidget(Panel4);
  layout->addWidget(EPOS_Frame_NumberEdit_LockedLogin);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(SpeedButton_Locked_Resume);
  buttons->addWidget(SpeedButton_Locked_Logout);
  buttons->addStretch(1);
  layout->addLayout(buttons);
  layout->addStretch(1);
}

void TForm_Main::buildMenu() {
  // Creates one item and stores it in the given member. The object name is what makeSections
  // searches for when a section brings the command for an item.
  auto action = [this](QMenu* menu, QAction*& a, const char* name, const char* caption,
                       const QKeySequence& shortcut = {}) {
    a = menu->addAction(caption);
    a->setObjectName(name);
    if (!shortcut.isEmpty()) a->setShortcut(shortcut);
  };
  QMenuBar* bar = menuBar();
  bar->setObjectName("MainMenu1");

  MenuItem_File = bar->addMenu("&File");
  MenuItem_File->setObjectName("MenuItem_File");
  action(MenuItem_File, MenuItem_Logout, "MenuItem_Logout", "&Logout", QKeySequence(Qt::ALT | Qt::Key_L));
  action(MenuItem_File, MenuItem_Exit, "MenuItem_Exit", "E&xit");
  connect(MenuItem_Logout, &QAction::triggered, this, [this] { logout(); });
  connect(MenuItem_Exit, &QAction::triggered, this, [this] { close(); });

  MenuItem_View = bar->addMenu("&View");
  MenuItem_View->setObjectName("MenuItem_View");
  action(MenuItem_View, MenuItem_ThemePicker, "MenuItem_ThemePicker", "Theme Picker");
  action(MenuItem_View, MenuItem_LogViewer, "MenuItem_LogViewer", "Log &Viewer");
  action(MenuItem_View, MenuItem_OutputWindow, "MenuItem_OutputWindow", "&Output Window", QKeySequence(Qt::Key_F12));
  MenuItem_OutputWindow->setCheckable(true);
  // The output window can be shown or hidden by other means, so its check mark is brought up to
  // date whenever the menu opens.
  connect(MenuItem_View, &QMenu::aboutToShow, this, [this] { MenuItem_ViewClick(); });
  connect(MenuItem_ThemePicker, &QAction::triggered, this, [this] { MenuItem_ThemePickerClick(); });
  connect(MenuItem_OutputWindow, &QAction::triggered, this, [this] { MenuItem_OutputWindowClick(); });

  MenuItem_Scripting = bar->addMenu("&Scripting");
  MenuItem_Scripting->setObjectName("MenuItem_Scripting");
  action(MenuItem_Scripting, MenuItem_ScriptConsole, "MenuItem_ScriptConsole", "&Script Console",
         QKeySequence(Qt::Key_F11));
  action(MenuItem_Scripting, MenuItem_ReloadScripts, "MenuItem_ReloadScripts", "Reload Scripts from Server",
         QKeySequence(Qt::CTRL | Qt::Key_F5));
  action(MenuItem_Scripting, MenuItem_ViewLuaStack, "MenuItem_ViewLuaStack", "View Lua Stack");
  connect(MenuItem_ReloadScripts, &QAction::triggered, this, [] { loadServerScripts(); });
  connect(MenuItem_ViewLuaStack, &QAction::triggered, this,
          [] { showMessageBox("Lua Stack", getScriptStackDump(false), MsgIcon::None); });

  MenuItem_Purchasing = bar->addMenu("&Purchasing && Supplies");
  MenuItem_Purchasing->setObjectName("MenuItem_Purchasing");
  action(MenuItem_Purchasing, MenuItem_PurchaseSoftware, "MenuItem_PurchaseSoftware", "Purchase &Software");
  action(MenuItem_Purchasing, MenuItem_PurchaseHardware, "MenuItem_PurchaseHardware",
         "Purchase &Hardware and Consumables");
  connect(MenuItem_PurchaseSoftware, &QAction::triggered, this,
          [this] { openWebRedirect("goto=qvx4_purchase_software"); });
  connect(MenuItem_PurchaseHardware, &QAction::triggered, this,
          [this] { openWebRedirect("goto=qvx4_purchase_hardware"); });

  MenuItem_Help = bar->addMenu("&Help");
  MenuItem_Help->setObjectName("MenuItem_Help");
  action(MenuItem_Help, MenuItem_HelpContents, "MenuItem_HelpContents", "&Help", QKeySequence(Qt::Key_F1));
  action(MenuItem_Help, MenuItem_ScriptingReference, "MenuItem_ScriptingReference", "Scripting Reference");
  action(MenuItem_Help, MenuItem_CheckForUpdates, "MenuItem_CheckForUpdates", "Check for &Updates");
  action(MenuItem_Help, MenuItem_ViewChangelog, "MenuItem_ViewChangelog", "View &Changelog");
  action(MenuItem_Help, MenuItem_About, "MenuItem_About", "&About");
  connect(MenuItem_HelpContents, &QAction::triggered, this, [this] { openWebRedirect("goto=qvx5_help"); });
  connect(MenuItem_ScriptingReference, &QAction::triggered, this,
          [this] { openWebRedirect("goto=qvx5_scripting"); });
  connect(MenuItem_CheckForUpdates, &QAction::triggered, this,
          [this] { openWebRedirect("goto=qvx5_updates&version=" + appVersion); });
  connect(MenuItem_ViewChangelog, &QAction::triggered, this, [this] { MenuItem_ViewChangelogClick(); });
  connect(MenuItem_About, &QAction::triggered, this, [this] { MenuItem_AboutClick(); });

  // These two sit on the bar itself as indicators. updateStockStatusMenu shows at most one of
  // them.
  MenuItem_LowStock = bar->addAction("LOW STOCK");
  MenuItem_LowStock->setObjectName("MenuItem_LowStock");
  MenuItem_StockOK = bar->addAction("STOCK OK");
  MenuItem_StockOK->setObjectName("MenuItem_StockOK");
  MenuItem_LowStock->setVisible(false);
  MenuItem_StockOK->setVisible(false);

  // Items whose windows or services belong to the sections: enabled by the one that carries
  // each out (makeSections).
  for (QAction* a : {MenuItem_LogViewer, MenuItem_ScriptConsole, MenuItem_LowStock, MenuItem_StockOK})
    a->setEnabled(false);
  // The web links work only once the installation names the maker's redirect address.
  const bool haveRedirect = !getWebRedirectAddress().empty();
  for (QAction* a : {MenuItem_PurchaseSoftware, MenuItem_PurchaseHardware, MenuItem_HelpContents,
                     MenuItem_ScriptingReference, MenuItem_CheckForUpdates})
    a->setEnabled(haveRedirect);
}

void TForm_Main::FormCreate() {
  resetSystemPlaceholderIds();
  themes::initialiseThemes();
  // Lets the next showEvent run FormShow, which does the work that needs the stored options.
  firstShowDone = false;
  Timer_LoginBarcodeEnd->stop();
  Timer_ScanTabBarcodeEnd->stop();
  Label_ScanBarcodeStatus->clear();
  previousTabIndex = 0;
  showLoginReady();
  // A failure is reported but does not stop the window; code that needs the script host asks
  // isScriptingInitialised().
  if (!initialiseScripting()) showMessageBox("Error", getScriptingLastError(), MsgIcon::Error);
}

// ---- showing and closing -------------------------------------------------------------------

void TForm_Main::showEvent(QShowEvent* event) {
  // A window gets a show event again after being hidden or minimised; the flag keeps the options
  // from being reloaded and the Login page from coming up over a running session.
  if (!firstShowDone) FormShow();
  QMainWindow::showEvent(event);
}

void TForm_Main::FormShow() {
  firstShowDone = true;
  // Has to precede the rest: the database list and the window places below are taken from
  // localOptions.
  loadLocalOptions();
  MenuItem_LowStock->setVisible(false);

  Label_Login_Version->setText(
      toQ("Client version " + appVersion + " (build: " + getBuildTimestamp() + ")"));
  Label_Login_DatabaseVersion->setText(
      toQ("Database version " + std::to_string(TDataModule_SQLServer::getRequiredDatabaseVersion())));

  for (Section* section : sectionsInOrder()) section->firstShow();

  JvPageControl_Login->setCurrentWidget(TabSheet_Login);
  EPOS_Frame_NumberEdit_Login->setPasswordMode();
  EPOS_Frame_NumberEdit_Login->setMaxLength(16);

  fillDatabaseList();

  placeOnScreen(this, localOptions.mainForm);
  if (Form_Output) {
    // Visibility and place both come from the stored options; FormClose writes them back.
    Form_Output->setVisible(localOptions.outputForm.visible);
    applyWindowPosition(Form_Output, localOptions.outputForm);
  }

  updateCaption();
  EPOS_Frame_NumberEdit_Login->Edit_Value->setFocus();
}

void TForm_Main::closeEvent(QCloseEvent* event) {
  // The closing cannot be refused here: the log-out and the saving are done before the base class
  // handles the event, and formClosed tells listeners once that is over.
  FormClose();
  QMainWindow::closeEvent(event);
  emit formClosed();
}

void TForm_Main::FormClose() {
  try {
    logout();
  } catch (...) {
    // The places and options below are saved whatever the log-out did.
  }
  // Places are read while the windows still exist, and before saveLocalOptions writes them out.
  storeWindowPosition(this, localOptions.mainForm);
  if (Form_Output) {
    storeWindowPosition(Form_Output, localOptions.outputForm);
    localOptions.outputForm.visible = Form_Output->isVisible();
  }
  // Called before the options are saved, so what a section puts into localOptions here is stored
  // as well.
  for (Section* section : sectionsInOrder()) section->windowClosing();
  try {
    saveLocalOptions();
  } catch (const RegistryError& e) {
    showMessageBox("Error", std::string("The settings of this computer could not be saved: ") + e.what(),
                   MsgIcon::Error);
  }
  // Last, because logout() above still raises a script event and deletes the script controls.
  closeScripting();
}

// ---- services ------------------------------------------------------------------------------

void TForm_Main::showStatusMessage(const std::string& text) {
  // The text goes to the status bar and the output window, and to the scan page's label when that
  // tab is in front. Timer_Message runs 8 seconds from the first message: one shown at second 6
  // disappears at second 8 together with the first.
  StatusBar1->setPanelText(3, text);
  writeOutputBold(text);
  if (JvPageControl_Main->currentWidget() == TabSheet_ScanBarcode) Label_ScanBarcodeStatus->setText(toQ(text));
  // A message shown while the timer runs is cleared with the first one.
  if (!Timer_Message->isActive()) Timer_Message->start();
}

void TForm_Main::copyToClipboard(const std::string& text) {
  QGuiApplication::clipboard()->setText(toQ(text));
  showStatusMessage("\"" + text + "\" copied to clipboard");
}

void TForm_Main::setLogoutTimerEnabled(bool enabled) {
  if (enabled) {
    // Starting a running QTimer begins its interval anew, so repeated calls would keep pushing the
    // log-out back.
    if (!Timer_LogoutTimer->isActive()) Timer_LogoutTimer->start();
  } else {
    Timer_LogoutTimer->stop();
  }
}

// Derives the title from the state of the connection, so it has to be called after each connect
// and disconnect. It refreshes the stock items too, as they depend on the same state.
void TForm_Main::updateCaption() {
  std::string caption = appTitle + " ";
  if (!mainDatabaseOpen()) caption += "| Not logged in |";
  if (supportModeEnabled) caption += " [Support mode enabled]";
  setWindowTitle(toQ(caption));
  updateStockStatusMenu();
}

void TForm_Main::updateStockStatusMenu() {
  // The section that knows the stock levels answers; without an open database, or without such
  // a section, both items stay hidden.
  std::optional<bool> low;
  // Sections that give no answer do not count. Answers of none, false and true make low true, so
  // one section reporting low stock is enough; without any answer low stays empty.
  if (mainDatabaseOpen())
    for (Section* section : sectionsInOrder())
      if (const std::optional<bool> answer = section->stockIsLow()) low = low.value_or(false) || *answer;
  MenuItem_LowStock->setVisible(low.value_or(false));
  // Three outcomes: low shows the first item, not low shows the second, and an empty value shows
  // neither.
  MenuItem_StockOK->setVisible(low.has_value() && !*low);
}

// ---- Login and Locked pages ----------------------------------------------------------------

void TForm_Main::showLoginReady() {
  // Undoes what showLoginStatus did, so each call of that needs this one afterwards, also when the
  // work in between failed.
  Button_Login->setEnabled(true);
  SpeedButton_DatabaseAdmin->setEnabled(true);
  setPanelColours(Panel_LoginStatus, QColor(0, 128, 0), Qt::white);
  Label_LoginStatus->setText(" Ready.  Enter operator code or scan operator card to login.");
  Label_LoginSubText->clear();
  Label_LoginSubText->hide();
  JvGIFAnimator_Login->hide();
}

void TForm_Main::showLoginStatus(const std::string& text, const std::string& subText, const QColor& colour,
                                 bool animate) {
  // The disabled buttons also stop Enter and card log-ins from starting while work is going on, as
  // FormKeyPress tests the Login button.
  Button_Login->setEnabled(false);
  SpeedButton_DatabaseAdmin->setEnabled(false);
  setPanelColours(Panel_LoginStatus, colour, Qt::white);
  Label_LoginStatus->setText(toQ(" " + text));
  if (!subText.empty()) {
    Label_LoginSubText->setText(toQ(" " + subText));
    Label_LoginSubText->show();
  } else {
    Label_LoginSubText->clear();
    Label_LoginSubText->hide();
  }
  // The caller goes on with blocking work such as connecting and does not return to the event
  // loop, so the panel is painted at once.
  Panel_LoginStatus->repaint();
  if (animate) JvGIFAnimator_Login->show();
}

void TForm_Main::Button_SettingsClick() {
  {
    // The block destroys the dialog before the list is filled again from the connections it may
    // have changed.
    TForm_ClientOptions options(this);
    options.loadOptions();
    showModal(options);
  }
  fillDatabaseList();
}

void TForm_Main::fillDatabaseList() {
  // Shows the stored profile again: a choice made in the box but not yet taken over by
  // selectCurrentProfile() is lost. With an index that fits no entry nothing is selected, and
  // selectCurrentProfile() then keeps the stored value.
  ComboBox_Database->clear();
  for (const databaseConnection_t& p : localOptions.databaseConnections) ComboBox_Database->addItem(toQ(p.friendlyName));
  ComboBox_Database->setCurrentIndex(localOptions.currentConnectionIndex);
}

// ---- tabs ----------------------------------------------------------------------------------

void TForm_Main::JvPageControl_MainChanging(int leavingIndex) { previousTabIndex = leavingIndex; }

void TForm_Main::JvPageControl_MainChange() {
  // Stopped for any change of tab and started again only for the scan page.
  Timer_ScanTextFlash->stop();
  QWidget* tab = JvPageControl_Main->currentWidget();
  if (tab == TabSheet_Invoices) {
    // The tab is already in front when the right is checked, so a refusal goes back to the former
    // one and returns before any section is told.
    if (!currentOperator.checkAllowInvoices(true)) {
      returnToPreviousTab();
      return;
    }
  } else if (tab == TabSheet_Data) {
    if (!currentOperator.checkAllowReports(true)) {
      returnToPreviousTab();
      return;
    }
  } else if (tab == TabSheet_ScanBarcode) {
    Timer_ScanTextFlash->start();
  } else if (tab == TabSheet_Lock) {
    // Done before locking, so that the tab in front after resuming is the one the operator came
    // from. Staying on Lock would also mean that a second click on it is no change and does
    // nothing.
    returnToPreviousTab();
    lockSession();
    return;
  } else if (tab == TabSheet_Logout) {
    returnToPreviousTab();
    logout();
    return;
  }
  // The section of the tab refreshes what it shows.
  for (Section* section : sectionsInOrder())
    if (tab && toQ(section->tabName()) == tab->objectName()) section->tabShown();
}

void TForm_Main::returnToPreviousTab() {
  // Set in code: no change event.
  const QSignalBlocker block(JvPageControl_Main);
  JvPageControl_Main->setCurrentIndex(previousTabIndex);
  // The blocked signal would have updated this, so it is set by hand; otherwise the next change
  // would report the wrong tab as the one left. For the same reason tabShown() is not called for
  // the tab returned to.
  currentTabIndex_ = JvPageControl_Main->currentIndex();
}

// ---- status bar painting -------------------------------------------------------------------


void TForm_Main::StatusBar1DrawPanel(QPainter& painter, int panel, const QRect& rect) {
  // Called for panels 1 and 2, the ones added as owner drawn. Panel 1 takes the colours of the
  // current profile, so the operator can tell the databases apart; with an index that fits no
  // profile the default colours are used.
  const std::string text = StatusBar1->panelText(panel);
  if (panel == 1) {
    databaseConnection_t profile;
    const int i = localOptions.currentConnectionIndex;
    if (i >= 0 && i < static_cast<int>(localOptions.databaseConnections.size()))
      profile = localOptions.databaseConnections[static_cast<std::size_t>(i)];
    painter.fillRect(rect, toolkitColour(profile.backColour, palette()));
    painter.setPen(toolkitColour(profile.textColour, palette()));
    painter.drawText(rect.adjusted(1, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop, toQ(text));
  } else if (panel == 2) {
    // Without text the panel looks like plain background, and the red warning appears only while
    // the Lua stack holds something.
    if (text.empty()) {
      painter.fillRect(rect, palette().color(QPalette::Button));
      return;
    }
    painter.fillRect(rect, Qt::red);
    QFont f = painter.font();
    f.setBold(true);
    painter.setFont(f);
    painter.setPen(Qt::white);
    painter.drawText(rect.adjusted(1, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop, toQ(text));
  }
}

// ---- timers --------------------------------------------------------------------------------

void TForm_Main::Timer_MessageTimer() {
  Timer_Message->stop();
  StatusBar1->setPanelText(3, "");
  Label_ScanBarcodeStatus->clear();
}

void TForm_Main::Timer_LogoutTimerTimer() {
  // The timer repeats every 200 milliseconds, so while another window is active the log-out simply
  // waits for a later tick.
  if (!isActiveWindow()) return;
  // Stopped before logging out, so that it cannot fire again if events are handled during
  // logout().
  Timer_LogoutTimer->stop();
  logout();
}

void TForm_Main::Timer_OncePerMinTimer() {
  // The first 31 ticks only count. From the next one on, the stock items are refreshed at each
  // tick.
  if (minuteTicks < 31) {
    ++minuteTicks;
    return;
  }
  updateStockStatusMenu();
}

void TForm_Main::Timer_LuaStatusTimer() {
  const int size = isScriptingInitialised() ? getScriptStackSize() : 0;
  // Shows "Lua Stack: 3" for a size of 3. Zero or a script host that is not running gives an empty
  // text, which StatusBar1DrawPanel paints without the warning.
  StatusBar1->setPanelText(2, size > 0 ? "Lua Stack: " + std::to_string(size) : std::string());
}

void TForm_Main::Timer_ScanTextFlashTimer() {
  QPalette pal = Panel_Scan->palette();
  // The present text colour serves as the state, so no flag is kept: black turns red, and any
  // other colour turns black.
  const bool black = pal.color(QPalette::WindowText) == QColor(Qt::black);
  pal.setColor(QPalette::WindowText, black ? QColor(Qt::red) : QColor(Qt::black));
  Panel_Scan->setPalette(pal);
}

void TForm_Main::Timer_LoginBarcodeEndTimer() { loginCapture->timerFired(); }

void TForm_Main::Timer_ScanTabBarcodeEndTimer() { scanCapture->timerFired(); }

// ---- menu ----------------------------------------------------------------------------------

void TForm_Main::MenuItem_ViewClick() { MenuItem_OutputWindow->setChecked(Form_Output && Form_Output->isVisible()); }

void TForm_Main::MenuItem_ThemePickerClick() {
  // The menu item is disabled outside a session as well; this check covers calls that do not come
  // through the menu.
  if (JvPageControl_Login->currentWidget() != TabSheet_QVX) {
    showMessageBox("Not Logged In", "Please login before selecting a colour theme.", MsgIcon::Error);
    return;
  }
  TForm_ThemePicker picker(this);
  picker.fillThemes();
  showModal(picker);
}

void TForm_Main::MenuItem_OutputWindowClick() {
  if (!Form_Output) return;
  Form_Output->setVisible(!Form_Output->isVisible());
  // The click has already toggled the check mark of a checkable item, so it is set to what the
  // window really shows.
  MenuItem_OutputWindow->setChecked(Form_Output->isVisible());
}

void TForm_Main::MenuItem_ViewChangelogClick() {
  const QString name = QStringLiteral("QVX5_Client_ChangeLog.htm");
  // A bare name is looked up in the current working directory, which need not be the program's own
  // folder.
  const QFileInfo file(name);
  if (file.exists()) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
  } else {
    showMessageBox("File Not Found", "Cannot open " + fromQ(name), MsgIcon::Error);
  }
}

void TForm_Main::openWebRedirect(const std::string& query) {
  const std::string url = webRedirectUrl(getWebRedirectAddress(), query);
  // No address is configured, so there is nothing to open; the menu items that lead here are
  // disabled in that case.
  if (url.empty()) return;
  QDesktopServices::openUrl(QUrl(toQ(url)));
}

void TForm_Main::MenuItem_AboutClick() {
  TForm_About about(this);
  about.initialise();
  showModal(about);
}

void TForm_Main::Image_LogoClick() {
  const std::string home = getWebSiteAddress();
  if (!home.empty()) QDesktopServices::openUrl(QUrl(toQ(home)));
}

namespace {

// The one character a key press types, '\r' for Enter; none for keys that type nothing and for
// Alt or Meta combinations (menu keys).
QChar typedCharacter(const QKeyEvent& key) {
  // A null character tells eventFilter to pass the key on untouched, so menu shortcuts such as
  // Alt+L never enter a barcode or an operator number.
  if (key.modifiers() & (Qt::AltModifier | Qt::MetaModifier)) return {};
  if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) return QLatin1Char('\r');
  const QString text = key.text();
  return text.size() == 1 ? text.front() : QChar();
}

}  // namespace

// Returning true ends the event here; anything else goes on to the base class and then to its
// receiver. Mouse clicks on the logo and key presses taken by a capture are ended this way, while
// a resize is only looked at.
bool TForm_Main::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Image_Logo && event->type() == QEvent::MouseButtonRelease) {
    Image_LogoClick();
    return true;
  }
  // The Login page follows the window's size (the page is resized with it).
  if (watched == TabSheet_Login && event->type() == QEvent::Resize) FormResize();
  // Qt delivers a key to the native window object first and then to the widget. Leaving out
  // objects that are not widgets keeps a key from being counted twice.
  if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return QMainWindow::eventFilter(watched, event);
  // Installed on the application: every key press of every window passes here first.
  auto* widget = static_cast<QWidget*>(watched);
  // Dialogs and other top-level windows keep their keys, so typing there is never taken for a
  // scan.
  if (widget->window() != this) return QMainWindow::eventFilter(watched, event);
  // A key ignored by a control is offered to its parents: look at it on its first receiver only.
  auto* key = static_cast<QKeyEvent*>(event);
  // If an entry ignores a key, the same event comes again for the frame around it, then for the
  // page. Event, timestamp and an ancestor of the first receiver together identify such a repeat.
  // The address alone would not do, since a later event can be created at the same place.
  if (event == lastKeyEvent_ && key->timestamp() == lastKeyTimestamp_ && lastKeyReceiver_ &&
      widget != lastKeyReceiver_ && widget->isAncestorOf(lastKeyReceiver_))
    return QMainWindow::eventFilter(watched, event);
  lastKeyEvent_ = event;
  lastKeyTimestamp_ = key->timestamp();
  lastKeyReceiver_ = widget;
  const QChar c = typedCharacter(*key);
  if (c.isNull()) return QMainWindow::eventFilter(watched, event);
  // The capture comes first, as it must see the characters of a scan in order, before an entry or
  // the keypad takes any of them.
  if (FormKeyPress(c)) return true;
  // Then the Locked page's entry, before the keypad's own key filter.
  if (widget == EPOS_Frame_NumberEdit_LockedLogin->Edit_Value && EPOS_Frame_NumberEdit_LockedLoginEdit_ValueKeyPress(c))
    return true;
  return QMainWindow::eventFilter(watched, event);
}

bool TForm_Main::FormKeyPress(QChar key) {
  QWidget* page = JvPageControl_Login->currentWidget();
  if (page == TabSheet_Login || page == TabSheet_Locked) {
    // A key that belongs to a card scan ends here, including an Enter that the capture takes,
    // which then does not press Login.
    if (loginCapture->keyPress(key)) return true;
    // Enter presses the Login page's default button wherever the focus is on the page.
    if (page == TabSheet_Login && key == QLatin1Char('\r')) {
      // Enter is used up even while the button is disabled, so it does not reach another control
      // during a log-in.
      if (Button_Login->isEnabled()) Button_LoginClick();
      return true;
    }
    return false;
  }
  // Scans are caught on the scan page alone; on the other tabs keys go straight to the controls.
  if (page == TabSheet_QVX && JvPageControl_Main->currentWidget() == TabSheet_ScanBarcode)
    return scanCapture->keyPress(key);
  return false;
}

bool TForm_Main::EPOS_Frame_NumberEdit_LockedLoginEdit_ValueKeyPress(QChar key) {
  // S is a shortcut for resuming, so that letter cannot be part of what is typed here.
  if (key == QLatin1Char('\r') || key == QLatin1Char('S') || key == QLatin1Char('s')) {
    resumeSession();
    return true;
  }
  // Other printable keys go into the entry as typed, past the keypad's digits-only filter.
  if (key.isPrint()) {
    // Inserted at the cursor, and still bound by the length of 16 set in lockSession. Returning
    // true keeps the keypad's filter from seeing the key a second time.
    EPOS_Frame_NumberEdit_LockedLogin->Edit_Value->insert(QString(key));
    return true;
  }
  // Keys such as Backspace are not printable and are left to the entry itself.
  return false;
}

bool TForm_Main::isSessionLocked() const { return JvPageControl_Login->currentWidget() == TabSheet_Locked; }

void TForm_Main::updateSessionCommands() {
  // Without a session on the working page these would reach past the lock.
  const bool working = JvPageControl_Login->currentWidget() == TabSheet_QVX;
  for (QAction* a : {MenuItem_ThemePicker, MenuItem_ReloadScripts, MenuItem_ViewLuaStack}) a->setEnabled(working);
  // The script console and the log viewer stay disabled until a section carries them out.
  for (QAction* a : sectionSessionCommands_) a->setEnabled(working);
}
