#pragma once
// The "Script Console": a tool window where an operator who holds the script-console right
// types script text and runs it in the program's one script state, reloads the organisation's
// scripts from the application server and opens the scripting reference. Its output and errors
// appear in the output window. Its place is kept in the per-computer options.
#include <QMainWindow>

#include "ui/sections.h"

class QAction;
class QMenu;
class QPlainTextEdit;
class QPushButton;

class TForm_ScriptConsole : public QMainWindow {
  Q_OBJECT
 public:
  explicit TForm_ScriptConsole(QWidget* parent = nullptr);
  ~TForm_ScriptConsole() override;

  // The console's gate: refused while the main window's Locked page shows; otherwise an operator
  // must be logged in ("Not Logged In" box otherwise) and hold the script-console right, which
  // another operator may grant for one action when interactive.
  bool checkAccess(bool interactive);

  // Handlers.
  void Button_ExecClick();
  void ExecuteScript1Click();
  void ReloadScriptsfromServer1Click();
  void ScriptingReference1Click();
  void Close1Click();

  QPlainTextEdit* RichEdit_Script = nullptr;
  QPushButton* Button_Exec = nullptr;
  QMenu* File1 = nullptr;
  QAction* Close1 = nullptr;
  QMenu* Script1 = nullptr;
  QAction* ExecuteScript1 = nullptr;
  QAction* ReloadScriptsfromServer1 = nullptr;
  QMenu* Help1 = nullptr;
  QAction* ScriptingReference1 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void FormCreate();
  void FormShow();
  void FormHide();
  // Runs the typed text once the gate lets it.
  void runTypedText();
};

extern TForm_ScriptConsole* Form_ScriptConsole;

// The main window's "&Script Console" item: the gate, then the console shown or hidden.
SectionRegistration registerScriptConsoleSection();
