#include "shell/scriptconsole.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QUrl>
#include <QVBoxLayout>

#include "core/localoptions.h"
#include "operators/operator.h"
#include "platform/messagebox.h"
#include "platform/qtext.h"
#include "shell/mainwindow.h"
#include "ui/controls.h"
#include "ui/scripthost.h"
#include "ui/windowplace.h"

TForm_ScriptConsole* Form_ScriptConsole = nullptr;

TForm_ScriptConsole::TForm_ScriptConsole(QWidget* parent) : QMainWindow(parent, Qt::Window) {
  setObjectName("Form_ScriptConsole");
  setWindowTitle("Script Console");

  auto* client = new QWidget(this);
  RichEdit_Script = makeControl<QPlainTextEdit>(client, "RichEdit_Script");
  RichEdit_Script->setTabChangesFocus(false);  // the Tab key types a tab
  RichEdit_Script->setLineWrapMode(QPlainTextEdit::NoWrap);
  Button_Exec = makeControl<QPushButton>(client, "Button_Exec", "Exec");
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(Button_Exec);
  bottom->addStretch(1);
  auto* layout = new QVBoxLayout(client);
  layout->addWidget(RichEdit_Script, 1);
  layout->addLayout(bottom);
  setCentralWidget(client);

  QMenuBar* bar = menuBar();
  bar->setObjectName("MainMenu1");
  auto item = [this](QMenu* menu, QAction*& a, const char* name, const char* caption, const QKeySequence& keys) {
    a = menu->addAction(caption);
    a->setObjectName(name);
    if (!keys.isEmpty()) a->setShortcut(keys);
  };
  File1 = bar->addMenu("&File");
  File1->setObjectName("File1");
  item(File1, Close1, "Close1", "&Close", {});
  Script1 = bar->addMenu("Script");
  Script1->setObjectName("Script1");
  item(Script1, ExecuteScript1, "ExecuteScript1", "&Execute Script", QKeySequence(Qt::CTRL | Qt::Key_R));
  Script1->addSeparator();
  item(Script1, ReloadScriptsfromServer1, "ReloadScriptsfromServer1", "&Reload Scripts from Server",
       QKeySequence(Qt::CTRL | Qt::Key_F5));
  Help1 = bar->addMenu("&Help");
  Help1->setObjectName("Help1");
  item(Help1, ScriptingReference1, "ScriptingReference1", "Scripting &Reference", QKeySequence(Qt::Key_F1));
  // The reference opens only once the installation names the maker's redirect address.
  ScriptingReference1->setEnabled(!getWebRedirectAddress().empty());

  connect(Button_Exec, &QPushButton::clicked, this, [this] { Button_ExecClick(); });
  connect(ExecuteScript1, &QAction::triggered, this, [this] { ExecuteScript1Click(); });
  connect(ReloadScriptsfromServer1, &QAction::triggered, this, [this] { ReloadScriptsfromServer1Click(); });
  connect(ScriptingReference1, &QAction::triggered, this, [this] { ScriptingReference1Click(); });
  connect(Close1, &QAction::triggered, this, [this] { Close1Click(); });

  // The designed client area, below the menu bar.
  resize(808, 392 + bar->sizeHint().height());
  FormCreate();
  if (!Form_ScriptConsole) Form_ScriptConsole = this;
}

TForm_ScriptConsole::~TForm_ScriptConsole() {
  if (Form_ScriptConsole == this) Form_ScriptConsole = nullptr;
}

bool TForm_ScriptConsole::checkAccess(bool interactive) {
  // The locked operator's session stays behind the Locked page.
  if (Form_Main && Form_Main->isSessionLocked()) return false;
  if (currentOperator.getOperatorId() == -1) {
    showMessageBox("Not Logged In", "Must be logged in to execute scripts via the Script Console.", MsgIcon::Error);
    return false;
  }
  return currentOperator.checkAllowScriptConsole(interactive);
}

void TForm_ScriptConsole::runTypedText() {
  if (!checkAccess(true)) return;
  runScriptText(fromQ(RichEdit_Script->toPlainText()));
}

void TForm_ScriptConsole::Button_ExecClick() { runTypedText(); }

void TForm_ScriptConsole::ExecuteScript1Click() { runTypedText(); }

void TForm_ScriptConsole::ReloadScriptsfromServer1Click() { loadServerScripts(); }

void TForm_ScriptConsole::ScriptingReference1Click() {
  const std::string url = webRedirectUrl(getWebRedirectAddress(), "goto=qvx5_scripting");
  if (url.empty()) return;
  QDesktopServices::openUrl(QUrl(toQ(url)));
}

void TForm_ScriptConsole::Close1Click() { close(); }

void TForm_ScriptConsole::FormCreate() { RichEdit_Script->clear(); }

void TForm_ScriptConsole::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

void TForm_ScriptConsole::hideEvent(QHideEvent* event) {
  QMainWindow::hideEvent(event);
  if (!event->spontaneous()) FormHide();
}

// The place is taken only when one is stored, and stored at every hiding; the per-computer
// options are written when the main window closes.
void TForm_ScriptConsole::FormShow() { placeOnScreen(this, localOptions.scriptConsoleForm); }

void TForm_ScriptConsole::FormHide() { storeWindowPosition(this, localOptions.scriptConsoleForm); }

namespace {

// The Scripting menu's console item, carried out for the main window: the gate (interactive,
// so another operator may grant the right once), then the console shown or hidden.
class ScriptConsoleSection : public Section {
 public:
  std::vector<SectionCommand> menuCommands() override {
    return {{"MenuItem_ScriptConsole", [] {
               if (!Form_ScriptConsole || !Form_ScriptConsole->checkAccess(true)) return;
               if (Form_ScriptConsole->isVisible()) {
                 Form_ScriptConsole->hide();
               } else {
                 Form_ScriptConsole->show();
                 Form_ScriptConsole->raise();
                 Form_ScriptConsole->activateWindow();
               }
             }}};
  }
  // The main window's first showing restores the console's place, and its closing stores it.
  // A console that is hidden stored its place when it was hidden; one never shown has no place
  // of its own yet (the desktop places it at its first showing), so none is stored for it.
  void firstShow() override {
    if (Form_ScriptConsole) applyWindowPosition(Form_ScriptConsole, localOptions.scriptConsoleForm);
  }
  void windowClosing() override {
    if (Form_ScriptConsole && Form_ScriptConsole->isVisible())
      storeWindowPosition(Form_ScriptConsole, localOptions.scriptConsoleForm);
  }
};

}  // namespace

SectionRegistration registerScriptConsoleSection() {
  return SectionRegistration([] { return std::make_unique<ScriptConsoleSection>(); });
}
