/*
 * Shows the About window, with versions, legal notice and a printable licence, and lets the user
 * switch support mode on or off there. The constructor builds the widgets, and initialise() must
 * then fill them and draw the support ID. Switching on opens the support code dialog with that ID,
 * and codeMatches() tests the typed code; switching off asks nothing. The checks and the date
 * source are shared by all About windows and are replaced through static setters, while
 * supportModeEnabled is a flag outside the window that its label follows.
 */
#include "shell/about.h"

#include <QDesktopServices>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QUrl>
#include <QVBoxLayout>

#include <optional>

#include "core/datamodule_sqlserver.h"
#include "core/supportcodes.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/printerchoice.h"
#include "platform/qtext.h"
#include "platform/richtext.h"
#include "shell/mainwindow.h"
#include "values/identity.h"
#include "values/utilities.h"

// The destructor of the form this points to resets it. The dialog that
// Button_ToggleSupportModeClick() makes on the stack is not recorded here.
TForm_SupportCode* Form_SupportCode = nullptr;

namespace {

// Built on first use, so a setter may run at any point of start-up. A check that was not supplied
// is empty, and codeMatches() passes over it.
SupportCodeChecks& supportCodeChecks() {
  static SupportCodeChecks checks;
  return checks;
}

// Empty means the real clock; codeMatches() tests for that before calling it.
std::function<DateTime()>& dailyCodeToday() {
  static std::function<DateTime()> today;
  return today;
}

// The text is compiled in as a Qt resource. If it cannot be opened the licence box is simply
// blank, with no message.
QString licenceText() {
  QFile f(":/assets/licence.txt");
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll());
}

QLabel* label(QWidget* parent, const char* name, const QString& text = {}) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  return l;
}

QPushButton* button(QWidget* parent, const char* name, const char* text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  // Buttons in a QDialog are auto-default, so Enter would press whichever has the focus. With this
  // off, Enter goes to the one button given setDefault(true).
  b->setAutoDefault(false);
  return b;
}

}  // namespace

// ---- support code dialog -------------------------------------------------------------------

TForm_SupportCode::TForm_SupportCode(QWidget* parent) : QDialog(parent) {
  setObjectName("Form_SupportCode");
  setWindowTitle("Enter Support Code");
  auto* layout = new QVBoxLayout(this);
  Label_Prompt = label(this, "Label_Prompt", "Enter support code provided by Ardmere IT");
  Label_RandomChallenge = label(this, "Label_RandomChallenge");
  Edit_SupportCode = new QLineEdit(this);
  Edit_SupportCode->setObjectName("Edit_SupportCode");
  // The code is a secret: shown as dots, never kept in the edit's undo history.
  Edit_SupportCode->setEchoMode(QLineEdit::Password);
  layout->addWidget(Label_Prompt);
  layout->addWidget(Label_RandomChallenge);
  layout->addWidget(Edit_SupportCode);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  Button1 = button(this, "Button1", "OK");
  Button1->setDefault(true);
  Button_Cancel = button(this, "Button_Cancel", "Cancel");
  row->addWidget(Button1);
  row->addWidget(Button_Cancel);
  layout->addLayout(row);
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button_Cancel, &QPushButton::clicked, this, [this] { Button_CancelClick(); });
  // Whichever way it closes, the typed code does not stay in the dialog.
  connect(this, &QDialog::finished, this, [this] {
    // finished also fires for Esc and the window's close button. An accepted code is kept, because
    // the caller reads it with getCode() after the dialog has closed and clears the edit itself.
    if (!accepted) Edit_SupportCode->clear();
  });
}

TForm_SupportCode::~TForm_SupportCode() {
  // Compared first, so that destroying another instance leaves the pointer alone.
  if (Form_SupportCode == this) Form_SupportCode = nullptr;
}

// Call before each showing. It drops what an earlier use left, and since Esc rejects without going
// through Button_CancelClick(), accepted has to be false from the start.
void TForm_SupportCode::prepare(int supportId) {
  setWindowTitle("Enter Support Code");
  accepted = false;
  Edit_SupportCode->clear();
  Label_RandomChallenge->setText(toQ("Support ID: " + std::to_string(supportId)));
}

std::string TForm_SupportCode::getCode() const { return fromQ(Edit_SupportCode->text()); }

void TForm_SupportCode::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TForm_SupportCode::FormShow() { Edit_SupportCode->setFocus(); }

void TForm_SupportCode::Button1Click() {
  // The dialog stays open after this message, so an accepted code is never empty.
  if (Edit_SupportCode->text().isEmpty()) {
    showMessageBox("Error", "No support code was entered", MsgIcon::Error);
    return;
  }
  // Must be set before accept(), which emits finished: the handler there would otherwise clear the
  // code before the caller could read it.
  accepted = true;
  accept();
}

void TForm_SupportCode::Button_CancelClick() {
  accepted = false;
  reject();
}

// ---- About window --------------------------------------------------------------------------

void TForm_About::setSupportCodeChecks(SupportCodeChecks checks) { supportCodeChecks() = std::move(checks); }

// Passing an empty function goes back to the real clock.
void TForm_About::setTodayForDailyCode(std::function<DateTime()> today) { dailyCodeToday() = std::move(today); }

TForm_About::TForm_About(QWidget* parent) : QDialog(parent) {
  setObjectName("Form_About");
  setWindowTitle("About");
  auto* layout = new QVBoxLayout(this);
  Label_AppTitle = label(this, "Label_AppTitle");
  QFont titleFont = Label_AppTitle->font();
  titleFont.setBold(true);
  titleFont.setPointSize(titleFont.pointSize() + 4);
  Label_AppTitle->setFont(titleFont);
  Label_AppVersion = label(this, "Label_AppVersion");
  Label_DatabaseVersion = label(this, "Label_DatabaseVersion");
  Label_LegalNotice = label(this, "Label_LegalNotice");
  Label_WebLink = label(this, "Label_WebLink");
  // QLabel has no clicked signal, so eventFilter() watches for the mouse release instead.
  Label_WebLink->installEventFilter(this);
  Label1 = label(this, "Label1",
                 "Built with Qt 6 and Qt Charts, Lua 5.4, SQLite, libpq, OpenSSL, cpp-httplib, "
                 "libmicrohttpd and libcups.");
  Label1->setWordWrap(true);
  JvPoweredByJVCL1 = label(this, "JvPoweredByJVCL1",
                           "Their source is obtained from the Debian archive (\"apt-get source\" of each "
                           "package) or from each library's own web site.");
  JvPoweredByJVCL1->setWordWrap(true);
  Label_SupportMode = label(this, "Label_SupportMode", "Support mode is enabled");
  Label_SupportMode->setStyleSheet("color: red; font-weight: bold;");
  RichEdit_Licence = new TRichTextEdit(this);
  RichEdit_Licence->setObjectName("RichEdit_Licence");
  RichEdit_Licence->setReadOnly(true);
  // The order of this list is the order from top to bottom. The casts give the entries one common
  // type, which the braced list needs.
  for (QWidget* w : {static_cast<QWidget*>(Label_AppTitle), static_cast<QWidget*>(Label_AppVersion),
                     static_cast<QWidget*>(Label_DatabaseVersion), static_cast<QWidget*>(Label_LegalNotice),
                     static_cast<QWidget*>(Label_WebLink), static_cast<QWidget*>(Label1),
                     static_cast<QWidget*>(JvPoweredByJVCL1), static_cast<QWidget*>(Label_SupportMode),
                     static_cast<QWidget*>(RichEdit_Licence)})
    layout->addWidget(w);
  auto* row = new QHBoxLayout;
  Button_PrintLicence = button(this, "Button_PrintLicence", "Print Licence");
  Button_ToggleSupportMode = button(this, "Button_ToggleSupportMode", "Toggle support mode");
  Button_Close = button(this, "Button_Close", "Ok");
  Button_Close->setDefault(true);
  row->addWidget(Button_PrintLicence);
  row->addWidget(Button_ToggleSupportMode);
  row->addStretch(1);
  row->addWidget(Button_Close);
  layout->addLayout(row);
  connect(Button_Close, &QPushButton::clicked, this, [this] { Button_CloseClick(); });
  connect(Button_PrintLicence, &QPushButton::clicked, this, [this] { Button_PrintLicenceClick(); });
  connect(Button_ToggleSupportMode, &QPushButton::clicked, this, [this] { Button_ToggleSupportModeClick(); });
  resize(520, 520);
}

TForm_About::~TForm_About() = default;

// Fills in what can change between showings. Each call draws a new support ID, so a daily code
// worked out for the previous ID no longer fits unless the same number comes up.
void TForm_About::initialise() {
  Label_AppTitle->setText(toQ(appTitle));
  Label_AppVersion->setText(toQ("Client version " + appVersion + " (build: " + getBuildTimestamp() + ")"));
  Label_DatabaseVersion->setText(
      toQ("Database version " + std::to_string(TDataModule_SQLServer::getRequiredDatabaseVersion())));
  Label_LegalNotice->setText(toQ(appLegalNotice));
  const std::string web = getWebSiteAddress();
  Label_WebLink->setText(toQ(web));
  // Without an address the label keeps the plain arrow, in line with Label_WebLinkClick(), which
  // then does nothing.
  Label_WebLink->setCursor(web.empty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
  RichEdit_Licence->setPlainText(licenceText());
  // The upper bound is exclusive, so the ID runs from 100 to 999 and has three digits.
  supportId = static_cast<int>(QRandomGenerator::global()->bounded(100, 1000));
  updateSupportModeLabel();
}

void TForm_About::updateSupportModeLabel() { Label_SupportMode->setVisible(supportModeEnabled); }

bool TForm_About::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Label_WebLink && event->type() == QEvent::MouseButtonRelease) {
    Label_WebLinkClick();
    // Returning true ends the handling of the release here; other events go on to QDialog.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TForm_About::Button_CloseClick() { accept(); }

void TForm_About::Label_WebLinkClick() {
  const std::string home = getWebSiteAddress();
  if (!home.empty()) QDesktopServices::openUrl(QUrl(toQ(home)));
}

void TForm_About::Button_PrintLicenceClick() {
  // Looked up before a QPrinter is made, so a machine without printers gets its own message, apart
  // from the one for a print that fails to start.
  const std::string name = printerchoice::currentPrinterName();
  if (name.empty()) {
    showMessageBox("Error", "Cannot print licence because no printer was found", MsgIcon::Error);
    return;
  }
  QPrinter printer(QPrinter::HighResolution);
  printerchoice::usePrinter(printer, name);
  printer.setDocName("Ardmere IT Licence Agreement");
  if (!RichEdit_Licence->print(printer))
    showMessageBox("Error", "Cannot print licence because the printer could not be started", MsgIcon::Error);
}

// Accepts a code on the first of three grounds that holds: the master code check, the
// administrator password, or the code of the day. The password is tried only while the database is
// open, and the order of the tests keeps a null DataModule_SQLServer from being used.
bool TForm_About::codeMatches(const std::string& code) const {
  const SupportCodeChecks& checks = supportCodeChecks();
  if (checks.masterCode && checks.masterCode(code)) return true;
  if (DataModule_SQLServer && DataModule_SQLServer->isOpen() && checks.administratorPassword &&
      checks.administratorPassword(code))
    return true;
  if (!isNumberText(code)) return false;
  // The settings are loaded at each attempt, so a changed constant counts at once. Without one
  // there is no daily code and only the first two checks can succeed.
  const std::optional<long long> constant = loadSupportCodeSettings().dailyConstant;
  if (!constant) return false;
  // A whole number in decimal; anything else reads 0.
  bool whole = false;
  const long long typed = toQ(code).toLongLong(&whole);
  const DateTime today = dailyCodeToday() ? dailyCodeToday()() : DateTime::now();
  // With a day of 15, a constant of 7 and support ID 345, the code is 15 * 7 + 345 = 450.
  return (whole ? typed : 0) == today.day() * *constant + supportId;
}

void TForm_About::Button_ToggleSupportModeClick() {
  if (supportModeEnabled) {
    supportModeEnabled = false;
  } else {
    std::string code;
    bool taken = false;
    {
      // The block destroys the dialog before the code is checked, so only the local copy of the
      // text is left by then.
      TForm_SupportCode dialog(this);
      dialog.prepare(supportId);
      showModal(dialog);
      if (dialog.isAccepted()) {
        code = dialog.getCode();
        taken = true;
      }
      // Needed after OK, when the finished handler leaves the edit filled; after a cancel it is
      // already empty.
      dialog.Edit_SupportCode->clear();
    }
    if (taken) {
      // A wrong code leaves the mode off and does not reopen the dialog. The support ID stays the
      // same for the next try.
      if (codeMatches(code))
        supportModeEnabled = true;
      else
        showMessageBox("Support Code Error", "Invalid support code", MsgIcon::Error);
    }
    // Overwrites the local copy, whether the code was right or wrong, before the string is
    // released.
    std::fill(code.begin(), code.end(), '\0');
  }
  // Runs on each path, including a cancel, once supportModeEnabled has its final value; the
  // caption update below relies on the same order.
  updateSupportModeLabel();
  // The cast gives null when the parent is missing or of another class, and the global main form
  // is used instead if there is one.
  if (auto* main = qobject_cast<TForm_Main*>(parentWidget()))
    main->updateCaption();
  else if (Form_Main)
    Form_Main->updateCaption();
}
