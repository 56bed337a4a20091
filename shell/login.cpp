/*
 * Runs a session of the main window from log-in to log-out. login() opens a connection, checks the
 * workstation's location and the operator, and then hands the connection to the session, whose
 * logout() closes it. A card scan is turned into an operator number and goes through the same
 * paths as a typed one, both for logging in and for resuming. The Sections are told of the stages
 * in a fixed order, and the current page of JvPageControl_Login is what tells the rest of the
 * window whether a session is working or locked.
 */
#include "shell/login.h"

#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include "values/identity.h"
#include "core/connectsequence.h"
#include "core/datamodule_sqlserver.h"
#include "platform/qtext.h"
#include "database/dataset.h"
#include "database/value.h"
#include "core/localoptions.h"
#include "operators/operator.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "ui/eposwidgets.h"
#include "shell/mainwindow.h"
#include "shell/scriptconsole.h"
#include "ui/output.h"
#include "ui/pickers.h"
#include "ui/scripthost.h"
#include "ui/sections.h"
#include "ui/themes.h"

namespace {

const QColor clBlue(0, 0, 255);

const char* const incorrectOperatorNumber =
    "Incorrect operator number.\r\n\r\nOnly the operator who locked this session can resume.  If you are not "
    "that operator you must logout instead.";

// The index comes from stored options and may not fit the list, so it is checked; otherwise the
// name of a default connection is used.
std::string currentProfileName() {
  const int i = localOptions.currentConnectionIndex;
  if (i >= 0 && i < static_cast<int>(localOptions.databaseConnections.size()))
    return localOptions.databaseConnections[static_cast<std::size_t>(i)].friendlyName;
  return databaseConnection_t{}.friendlyName;
}

// The connection of a log-in, a card look-up or the Admin panel: closed again when the scope
// ends, also by an exception, unless a session keeps it. The caption follows every disconnect.
class ScopedConnection {
 public:
  explicit ScopedConnection(TForm_Main& form) : form_(form) {}
  ~ScopedConnection() {
    if (open_) close();
  }
  ScopedConnection(const ScopedConnection&) = delete;
  ScopedConnection& operator=(const ScopedConnection&) = delete;

  bool open() {
    // Uses the server of the current profile, so selectCurrentProfile() runs before open() in each
    // of the three callers. After a failure open_ stays false and the destructor does nothing.
    open_ = connectToDatabases(getCurrentServerName(), getCurrentServerPort());
    return open_;
  }
  void close() {
    // Cleared before disconnecting, so that the destructor does not close a second time after an
    // explicit close().
    open_ = false;
    disconnectFromDatabases();
    form_.updateCaption();
  }
  // The session owns the connection from here on; the log-out closes it.
  void keep() { open_ = false; }

 private:
  TForm_Main& form_;
  bool open_ = false;
};

ScriptArguments sessionEventArguments() {
  return {currentOperator.getOperatorId(), currentOperator.getOperatorName(), Operator::getComputerName()};
}

}  // namespace

int findOperatorIdByNumber(const std::string& operatorNumber) {
  // -1 also stands for a missing data module or a failed query, so the caller cannot tell these
  // from an unknown number.
  if (operatorNumber.empty() || !DataModule_SQLServer) return -1;
  DataSet ds;
  if (!DataModule_SQLServer->RunSelectQuery(ds, "select OperatorId from operators where OperatorPassword=?",
                                            db::Values{db::Value(operatorNumber)}))
    return -1;
  return ds.eof() ? -1 : ds.fieldByName("OperatorId").asInteger();
}

// ---- log-in ----------------------------------------------------------------------------------

void TForm_Main::selectCurrentProfile() {
  const int index = ComboBox_Database->currentIndex();
  // An empty list has index -1; the stored choice is then left as it was.
  if (index >= 0) localOptions.currentConnectionIndex = index;
}

void TForm_Main::Button_LoginClick() {
  // Also disables the Login and Admin buttons, and FormKeyPress looks at that state, so Enter
  // cannot start a second log-in while this one runs. The status must be reset on an exception
  // too, or the buttons would stay disabled.
  showLoginStatus("Connecting to " + fromQ(ComboBox_Database->currentText()) + "...", "", clBlue, true);
  try {
    login();
  } catch (...) {
    showLoginReady();
    throw;
  }
  // After a log-in the working page shows: only the hidden Login page is reset.
  showLoginReady();
}

void TForm_Main::login() {
  const std::string number = EPOS_Frame_NumberEdit_Login->getText();
  if (number.empty()) {
    showEposMessage("No login number entered", "No Login Number", MB_ICONERROR);
    return;
  }
  // The entry is emptied as soon as the number is copied, so it has to be entered again after a
  // failure at any later stage.
  EPOS_Frame_NumberEdit_Login->clear();
  writeOutput("Connecting to database...");
  selectCurrentProfile();

  // From here to keep(), leaving the method by a return or an exception closes the connection.
  ScopedConnection connection(*this);
  if (!connection.open()) {
    showMessageBox("Unable to Connect", getConnectionError(), MsgIcon::Error);
    return;
  }
  writeOutput("Connected");
  writeOutput("Checking client location info...");
  // The picker is offered once for an unknown location. The check is repeated below because the
  // picker may have been cancelled, or the stored choice may still not be valid.
  if (!ValidateCurrentLocationId()) {
    TForm_LocationPicker picker(this);
    picker.setup("Select Workstation Location", -1);
    showModal(picker);
    if (picker.wasConfirmed()) SetLocationId(picker.getSelectedLocationId());
  }
  if (!ValidateCurrentLocationId()) {
    showEposMessage("Cannot connect to the database because the site location specified for this workstation "
                    "could not be found in the database.\r\n\r\nOpen the Client Options and change the site "
                    "location for the \"" +
                        currentProfileName() +
                        "\" database connection or contact your system administrator.",
                    "Invalid Site Location", MB_ICONERROR);
    return;  // the connection closes with its scope
  }
  writeOutput("Location info OK");
  writeOutput("Validating item label template...");
  ValidateCurrentItemLabelTemplateId();  // caches the template's name; its answer does not stop the log-in
  writeOutput("Item label validated");
  updateCaption();

  writeOutput("Attempting operator login...");
  if (!currentOperator.login(number)) {
    showEposMessage(currentOperator.getLastError(), "Login Failed", MB_ICONERROR);
    // Closed by hand so that the disconnect happens before the failure line is written; the end of
    // the scope then finds nothing left to close.
    connection.close();
    writeOutput("Operator login failed");
    return;
  }
  // Only a successful operator log-in reaches this point. From here on login() no longer closes
  // the connection.
  connection.keep();
  StatusBar1->setPanelText(0, "Operator: " + currentOperator.getOperatorName());
  writeOutput("Operator login OK");
  // In English the time reads like "Tue 04 Mar 09:05".
  StatusBar1->setPanelText(1, "Logged into " + currentProfileName() + " since: " +
                                  fromQ(QLocale().toString(QDateTime::currentDateTime(), "ddd dd MMM hh:mm")));

  // The scripts are loaded before the sections are set up and before onOperatorLogin is raised
  // further down, so a handler defined in them is there to be called.
  loadServerScripts();
  setUpSections();

  writeOutput("Switching to Drops section...");
  JvPageControl_Main->setCurrentWidget(TabSheet_Drops);
  writeOutput("Clearing last created item and contact IDs...");
  for (Section* section : sectionsInOrder()) section->clearLastCreated();

  writeOutput("Applying current operators theme...");
  themes::applyTheme(themes::loadOperatorTheme());
  writeOutput("Opening Quenlow...");
  // Switching the page is what starts the working state: the session commands of the menu are
  // enabled by the page change. It comes after set-up and theme, so the page appears finished.
  JvPageControl_Login->setCurrentWidget(TabSheet_QVX);
  writeOutput("Login complete");

  callScriptEvent("onOperatorLogin", sessionEventArguments());
  for (Section* section : sectionsInOrder()) section->afterLogin();
}

namespace {

// The sections are set up at log-in and closed at log-out in the orders of their tabs; sections
// without one of these tabs follow, in the order of their registration.
const std::vector<std::string> setUpOrder = {"TabSheet_Drops",       "TabSheet_Checkout", "TabSheet_Items",
                                             "TabSheet_StockLevels", "TabSheet_Contacts", "TabSheet_Invoices"};
// Not the reverse of the set-up order: Contacts, for example, is set up fifth but closed second.
const std::vector<std::string> closeOrder = {"TabSheet_Drops",    "TabSheet_Contacts", "TabSheet_Items",
                                             "TabSheet_Invoices", "TabSheet_Checkout", "TabSheet_StockLevels"};

}  // namespace

void TForm_Main::setUpSections() {
  // Each logs its own line before its step ("Initialising Drops section...").
  for (Section* section : sectionsInOrder(setUpOrder)) section->setUp();
}

void TForm_Main::closeSections() {
  for (Section* section : sectionsInOrder(closeOrder)) section->close();
}

// ---- the Admin button -------------------------------------------------------------------------

namespace {
TForm_Main::AdministrationOpener& administrationOpener() {
  // Local to the function, so it exists whenever it is first asked for, even if the opener is set
  // before main() runs.
  static TForm_Main::AdministrationOpener opener;
  return opener;
}
}  // namespace

void TForm_Main::setAdministrationOpener(AdministrationOpener opener) { administrationOpener() = std::move(opener); }

void TForm_Main::SpeedButton_DatabaseAdminClick() {
  showLoginStatus("Opening Administration area...", "Please log in.", clBlue, false);
  selectCurrentProfile();
  {
    // The connection lives exactly as long as the panel.
    ScopedConnection connection(*this);
    if (connection.open()) {
      // The opener is called inside the connection's scope and has to return only when the panel
      // is done. With no opener set, the connection is just closed again.
      if (administrationOpener()) administrationOpener()(this, currentProfileName());
    } else {
      showMessageBox("Unable to Connect", getConnectionError(), MsgIcon::Error);
    }
  }
  showLoginReady();
}

// ---- card log-in --------------------------------------------------------------------------------

void TForm_Main::loginWithCard(const std::string& code) {
  if (code.empty()) {
    showMessageBox("Cannot Read Login Barcode", "No barcode was supplied", MsgIcon::Error);
    return;
  }
  // A separate Operator does the look-up, so currentOperator, which holds the locked session's
  // operator, is not the object searched with.
  Operator card;
  int operatorId = -1;
  std::string number;
  if (JvPageControl_Login->currentWidget() == TabSheet_Locked) {
    // The session's own connection answers.
    if (!card.findOperatorByBarcode(code, operatorId, number)) {
      showMessageBox("Barcode Login Rejected", card.getLastError(), MsgIcon::Error);
      return;
    }
    // The card's number goes through the same comparison as a typed one, so a valid card of
    // another operator does not resume the session.
    EPOS_Frame_NumberEdit_LockedLogin->Edit_Value->setText(toQ(number));
    resumeSession();
    return;
  }
  if (JvPageControl_Login->currentWidget() != TabSheet_Login) return;  // the session began meanwhile
  selectCurrentProfile();
  bool found = false;
  {
    // The look-up has its own short connection. The block ends before the result is used, because
    // login() opens a connection of its own.
    ScopedConnection connection(*this);
    if (!connection.open()) {
      showMessageBox("Unable to Connect", getConnectionError(), MsgIcon::Error);
      return;
    }
    found = card.findOperatorByBarcode(code, operatorId, number);
  }
  if (!found) {
    showMessageBox("Barcode Login Rejected", card.getLastError(), MsgIcon::Error);
    return;
  }
  EPOS_Frame_NumberEdit_Login->Edit_Value->setText(toQ(number));
  Button_LoginClick();
}

// ---- lock, resume, log-out ----------------------------------------------------------------------

void TForm_Main::lockSession() {
  // The page is switched first: this disables the session commands and sends key presses to the
  // card capture before the sections are told.
  JvPageControl_Login->setCurrentWidget(TabSheet_Locked);
  // A console left open would run typed scripts with the locked operator's rights.
  if (Form_ScriptConsole) Form_ScriptConsole->hide();
  for (Section* section : sectionsInOrder()) section->locked();
  const std::string name = currentOperator.getOperatorName();
  Label_Locked_Summary->setText(
      toQ("The active " + appTitle + " session on this workstation has been locked by " + name));
  Label_Locked_Instructions->setText(toQ("If you are " + name +
                                         ", enter your operator number to resume your session.  If you are not " +
                                         name +
                                         " press the Abandon Session and Logout button to end the session and "
                                         "return to the main login screen."));
  EPOS_Frame_NumberEdit_LockedLogin->clear();
  EPOS_Frame_NumberEdit_LockedLogin->setPasswordMode();
  EPOS_Frame_NumberEdit_LockedLogin->setMaxLength(16);
  EPOS_Frame_NumberEdit_LockedLogin->Edit_Value->setFocus();
}

void TForm_Main::SpeedButton_Locked_ResumeClick() { resumeSession(); }

void TForm_Main::SpeedButton_Locked_LogoutClick() { logout(); }

// The window's closing logs out and keeps its places.
void TForm_Main::Button_ExitClick() { close(); }

void TForm_Main::resumeSession() {
  const int id = findOperatorIdByNumber(EPOS_Frame_NumberEdit_LockedLogin->getText());
  // The -1 test keeps a failed look-up from counting as a match, whatever id currentOperator
  // holds. The entry is cleared in either case.
  if (id == -1 || id != currentOperator.getOperatorId())
    showEposMessage(incorrectOperatorNumber, "", MB_ICONERROR);
  else
    JvPageControl_Login->setCurrentWidget(TabSheet_QVX);
  EPOS_Frame_NumberEdit_LockedLogin->clear();
}

void TForm_Main::logout() {
  // Raised first, while currentOperator still holds the name and id passed to the scripts.
  // FormClose calls logout() even when the Login page is showing, so the steps here must also work
  // without a session.
  callScriptEvent("onOperatorLogout", sessionEventArguments());
  // Still to join as their subsystems land: hiding the log viewer (here) and hiding the script
  // console (after the output window is cleared).
  closeSections();
  JvPageControl_Login->setCurrentWidget(TabSheet_Login);
  // Keeps the Login and Admin buttons disabled until showLoginReady(), so no new connection is
  // started while the old one is closing.
  showLoginStatus("Disconnecting from database...", "This can take up to 90 seconds if the server is unavailable.",
                  Qt::black, true);
  EPOS_Frame_NumberEdit_Login->Edit_Value->setFocus();
  fillDatabaseList();
  // The operator is logged out, and the sections are told, while the connection is still open;
  // afterDisconnect() below is the call for work that must wait until it is closed.
  currentOperator.logout();
  for (Section* section : sectionsInOrder()) section->afterOperatorLogout();
  disconnectFromDatabases();
  // Has to follow the disconnect, since the caption and the stock items are derived from whether
  // the database is open.
  updateCaption();
  showLoginReady();
  for (Section* section : sectionsInOrder()) section->afterDisconnect();
  deleteScriptControls();
  clearOutput();
  themes::applyTheme("");
}
