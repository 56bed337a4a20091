#pragma once
// The main window: the Login, working and Locked pages, the section tabs, the status bar with
// its owner-drawn panels, the status messages, the caption, the low-stock indicator, the main
// menu, the window timers and the window places kept in the per-computer options.
#include <QColor>
#include <QMainWindow>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/scanrouter.h"
#include "ui/colourcombo.h"  // toolkitColour, for the panel that names the profile

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QPainter;
class QPushButton;
class QTabWidget;
class QTimer;
class QToolButton;
class BarcodeCapture;
class TEPOS_Frame_NumberEdit;
class TFrame_TopBar;
class Section;

// A status bar of fixed-width panels; panels marked owner-drawn are painted by a callback.
class TStatusBar : public QWidget {
  Q_OBJECT
 public:
  struct Panel {
    int width = 50;
    std::string text;
    bool ownerDrawn = false;
  };
  explicit TStatusBar(QWidget* parent = nullptr);

  void addPanel(int width, bool ownerDrawn);
  int panelCount() const { return static_cast<int>(panels_.size()); }
  std::string panelText(int index) const;
  void setPanelText(int index, const std::string& text);
  QRect panelRect(int index) const;

  std::function<void(QPainter&, int, const QRect&)> onDrawPanel;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<Panel> panels_;
};

class TForm_Main : public QMainWindow {
  Q_OBJECT
 public:
  explicit TForm_Main(QWidget* parent = nullptr);
  ~TForm_Main() override;

  // Shows the administration panel modally for the named connection profile, on the connection
  // the Admin button opened; connected by the program entry. Unset, the Admin button connects
  // and closes again.
  using AdministrationOpener = std::function<void(QWidget* owner, const std::string& profileName)>;
  static void setAdministrationOpener(AdministrationOpener opener);

  // Services to other screens.
  void showStatusMessage(const std::string& text);
  void copyToClipboard(const std::string& text);
  void setLogoutTimerEnabled(bool enabled);
  void updateCaption();
  void updateStockStatusMenu();

  // The Login and Locked pages' state.
  void showLoginReady();
  void showLoginStatus(const std::string& text, const std::string& subText, const QColor& colour,
                       bool animate);
  void fillDatabaseList();
  void Button_SettingsClick();
  // Logs in with the number typed on the Login page: connects with the selected profile, checks
  // the site location, logs the operator in and opens the working page.
  void login();
  // Shows the Locked page and hides the script console.
  void lockSession();
  // Whether the Locked page shows.
  bool isSessionLocked() const;
  // Returns to the working page when the number typed on the Locked page is the locking
  // operator's.
  void resumeSession();
  // Ends the session and shows the Login page; runs every step also when nobody is logged in.
  void logout();

  // Handlers of the Login and Locked pages (public so that tests can drive them directly).
  void Button_LoginClick();
  void Button_ExitClick();
  void SpeedButton_DatabaseAdminClick();
  void SpeedButton_Locked_ResumeClick();
  void SpeedButton_Locked_LogoutClick();

  // Pages.
  QTabWidget* JvPageControl_Login = nullptr;
  QWidget* TabSheet_QVX = nullptr;
  QWidget* TabSheet_Login = nullptr;
  QWidget* TabSheet_Locked = nullptr;

  // Sections of the working page.
  QTabWidget* JvPageControl_Main = nullptr;
  QWidget* TabSheet_Drops = nullptr;
  QWidget* TabSheet_Items = nullptr;
  QWidget* TabSheet_StockLevels = nullptr;
  QWidget* TabSheet_Checkout = nullptr;
  QWidget* TabSheet_Invoices = nullptr;
  QWidget* TabSheet_Contacts = nullptr;
  QWidget* TabSheet_Data = nullptr;
  QWidget* TabSheet_ScanBarcode = nullptr;
  QWidget* TabSheet_Lock = nullptr;
  QWidget* TabSheet_Logout = nullptr;
  TStatusBar* StatusBar1 = nullptr;

  // Login page.
  QLabel* Image_Logo = nullptr;
  QWidget* Panel_LoginCentre = nullptr;  // the controls under the logo
  QLabel* Label_DatabaseConnection = nullptr;
  QComboBox* ComboBox_Database = nullptr;
  QLabel* Label_Login_Version = nullptr;
  QLabel* Label_Login_DatabaseVersion = nullptr;
  QToolButton* SpeedButton_DatabaseAdmin = nullptr;
  QFrame* Panel_LoginStatus = nullptr;
  QLabel* Label_LoginStatus = nullptr;  // the status panel's own text
  QLabel* JvGIFAnimator_Login = nullptr;
  QLabel* Label_LoginSubText = nullptr;
  TEPOS_Frame_NumberEdit* EPOS_Frame_NumberEdit_Login = nullptr;
  QPushButton* Button_Login = nullptr;
  QPushButton* Button_Settings = nullptr;
  QPushButton* Button_Exit = nullptr;

  // Locked page.
  TFrame_TopBar* Frame_TopBar1 = nullptr;
  QLabel* Label_Locked_Summary = nullptr;
  QLabel* Label_Locked_Instructions = nullptr;
  QLabel* Panel4 = nullptr;
  TEPOS_Frame_NumberEdit* EPOS_Frame_NumberEdit_LockedLogin = nullptr;
  QToolButton* SpeedButton_Locked_Resume = nullptr;
  QToolButton* SpeedButton_Locked_Logout = nullptr;

  // Data section.
  TFrame_TopBar* Frame_TopBar_Data = nullptr;
  QPushButton* BitBtn_CollectionsStatistics = nullptr;
  QPushButton* BitBtn_SalesByItemType = nullptr;
  QPushButton* BitBtn_HistoricalStockLevels = nullptr;
  QPushButton* BitBtn_ActivityByOperator = nullptr;
  QPushButton* BitBtn_Data_GiftaidTracker = nullptr;
  QPushButton* BitBtn_Data_ItemDataExporter = nullptr;
  QPushButton* BitBtn_ReuseCredits = nullptr;
  QPushButton* BitBtn_LogViewer = nullptr;

  // Scan Barcode section.
  TFrame_TopBar* Frame_TopBar_ScanBarcode = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Panel_Scan = nullptr;
  QLabel* Label_ScanBarcodeStatus = nullptr;

  // Timers.
  QTimer* Timer_Message = nullptr;
  QTimer* Timer_LogoutTimer = nullptr;
  QTimer* Timer_OncePerMin = nullptr;
  QTimer* Timer_LuaStatus = nullptr;
  QTimer* Timer_ScanTextFlash = nullptr;
  QTimer* Timer_LoginBarcodeEnd = nullptr;
  QTimer* Timer_ScanTabBarcodeEnd = nullptr;

  // Main menu.
  QMenu* MenuItem_File = nullptr;
  QAction* MenuItem_Logout = nullptr;
  QAction* MenuItem_Exit = nullptr;
  QMenu* MenuItem_View = nullptr;
  QAction* MenuItem_ThemePicker = nullptr;
  QAction* MenuItem_LogViewer = nullptr;
  QAction* MenuItem_OutputWindow = nullptr;
  QMenu* MenuItem_Scripting = nullptr;
  QAction* MenuItem_ScriptConsole = nullptr;
  QAction* MenuItem_ReloadScripts = nullptr;
  QAction* MenuItem_ViewLuaStack = nullptr;
  QMenu* MenuItem_Purchasing = nullptr;
  QAction* MenuItem_PurchaseSoftware = nullptr;
  QAction* MenuItem_PurchaseHardware = nullptr;
  QMenu* MenuItem_Help = nullptr;
  QAction* MenuItem_HelpContents = nullptr;
  QAction* MenuItem_ScriptingReference = nullptr;
  QAction* MenuItem_CheckForUpdates = nullptr;
  QAction* MenuItem_ViewChangelog = nullptr;
  QAction* MenuItem_About = nullptr;
  QAction* MenuItem_LowStock = nullptr;
  QAction* MenuItem_StockOK = nullptr;

  // Window state.
  bool firstShowDone = false;
  // Keyboard-wedge capture: operator cards on the Login and Locked pages, any printed barcode on
  // the Scan Barcode section. Each ends by its timer (Timer_LoginBarcodeEnd,
  // Timer_ScanTabBarcodeEnd).
  BarcodeCapture* loginCapture = nullptr;
  BarcodeCapture* scanCapture = nullptr;
  // What the Scan Barcode section can open: the registered sections add their openers.
  ScanTargets scanTargets;

  int previousTabIndex = 0;
  int minuteTicks = 0;

  // Timer handlers (public so that the timers can be driven directly).
  void Timer_MessageTimer();
  void Timer_LogoutTimerTimer();
  void Timer_OncePerMinTimer();
  void Timer_LuaStatusTimer();
  void Timer_ScanTextFlashTimer();
  // The end of a card capture on the Login or Locked page: the card log-in or resume.
  void Timer_LoginBarcodeEndTimer();
  // The end of a capture on the Scan Barcode section: the router.
  void Timer_ScanTabBarcodeEndTimer();

 signals:
  // The window has closed; its closing ends the program.
  void formClosed();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildPages();
  void buildLoginPage();
  void buildLockedPage();
  void buildSections();
  void buildDataSection();
  void buildScanSection();
  void buildMenu();
  void buildTimers();

  void FormCreate();
  void FormShow();
  void FormClose();
  void JvPageControl_MainChanging(int leavingIndex);
  void JvPageControl_MainChange();
  void StatusBar1DrawPanel(QPainter& painter, int panel, const QRect& rect);
  void returnToPreviousTab();
  void MenuItem_ViewClick();
  void MenuItem_ThemePickerClick();
  void MenuItem_OutputWindowClick();
  void MenuItem_ViewChangelogClick();
  void MenuItem_AboutClick();
  void openWebRedirect(const std::string& query);
  void Image_LogoClick();
  // Centres the logo and the control panel on the Login page.
  void FormResize();

  // Every typed character of this window passes here before its controls see it; true when it
  // is swallowed.
  bool FormKeyPress(QChar key);
  bool EPOS_Frame_NumberEdit_LockedLoginEdit_ValueKeyPress(QChar key);
  // The card log-in: the code captured on the Login or Locked page.
  void loginWithCard(const std::string& code);
  // The commands that need a session are disabled while the Login or Locked page shows.
  void updateSessionCommands();
  // The registered sections, made once with the window: their tabs, commands and openers.
  void makeSections();
  // The sections' own steps at each log-in and log-out, in the order of their tabs.
  void setUpSections();
  void closeSections();
  // Every registered section, in registration order or by the order of the tabs named.
  std::vector<Section*> sectionsInOrder(const std::vector<std::string>& tabOrder = {}) const;
  // Makes the profile selected on the Login page the current one.
  void selectCurrentProfile();

  std::vector<std::unique_ptr<Section>> sections_;
  // The menu items the sections carry out that need a session.
  std::vector<QAction*> sectionSessionCommands_;
  bool ownsItemEditorOpener_ = false;
  int currentTabIndex_ = 0;
  int crashFieldsId_ = 0;
  // The key event last seen and its first receiver: a key that a control ignores travels on
  // to the control's parents, and must be looked at once only.
  const QEvent* lastKeyEvent_ = nullptr;
  quint64 lastKeyTimestamp_ = 0;
  QPointer<QWidget> lastKeyReceiver_;
};

extern TForm_Main* Form_Main;

// Settings of the installation: the maker's web site and its redirect address (such as
// "https://example.org/redir/" or ".../redir/?"). Empty when not configured.
std::string getWebSiteAddress();
std::string getWebRedirectAddress();
// The redirect address with the query ("goto=...") joined as it needs: straight on after a
// closing "?" or "&", after "&" when it already holds a query, else after "?". Empty when no
// address is configured.
std::string webRedirectUrl(const std::string& redirectAddress, const std::string& query);
