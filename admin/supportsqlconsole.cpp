#include "admin/supportsqlconsole.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include <string>

#include "core/datamodule_sqlserver.h"
#include "platform/messagebox.h"
#include "platform/qtext.h"
#include "ui/controls.h"
#include "ui/windowplace.h"

TForm_SupportSQLConsole::TForm_SupportSQLConsole(QWidget* owner) : QDialog(owner) {
  setObjectName("TForm_SupportSQLConsole");
  setWindowTitle("SQL Console");
  Label_SQL = makeControl<QLabel>(this, "Label_SQL", "SQL");
  RichEdit_SQL = makeControl<QTextEdit>(this, "RichEdit_SQL");
  RichEdit_SQL->setAcceptRichText(false);  // pasted text arrives as plain text
  {
    QFont f = RichEdit_SQL->font();
    f.setPointSizeF(f.pointSizeF() > 0 ? f.pointSizeF() * 1.5 : 14);
    RichEdit_SQL->setFont(f);
  }
  Button_ExecSQL = makeControl<QPushButton>(this, "Button_ExecSQL", "Execute");
  Button_ExecSQL->setDefault(true);
  Label_Output = makeControl<QLabel>(this, "Label_Output", "Output");
  Memo_Output = makeControl<QPlainTextEdit>(this, "Memo_Output");
  Memo_Output->setReadOnly(true);
  Memo_Output->setMaximumHeight(Memo_Output->fontMetrics().lineSpacing() * 4 + 12);
  Button_Close = makeControl<QPushButton>(this, "Button_Close", "Close");
  Button_Close->setAutoDefault(false);

  auto* execute = new QHBoxLayout;
  execute->addWidget(Button_ExecSQL);
  execute->addStretch(1);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bottom->addWidget(Button_Close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label_SQL);
  layout->addWidget(RichEdit_SQL, 1);
  layout->addLayout(execute);
  layout->addWidget(Label_Output);
  layout->addWidget(Memo_Output);
  layout->addLayout(bottom);
  resize(640, 480);

  connect(Button_ExecSQL, &QPushButton::clicked, this, [this] { Button_ExecSQLClick(); });
  connect(Button_Close, &QPushButton::clicked, this, [this] { Button_CloseClick(); });
  centreOverOwner(this, owner);
}

void TForm_SupportSQLConsole::initialise() {
  RichEdit_SQL->clear();
  Memo_Output->clear();
}

void TForm_SupportSQLConsole::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  RichEdit_SQL->setFocus();
}

void TForm_SupportSQLConsole::Button_ExecSQLClick() {
  const QString typed = RichEdit_SQL->toPlainText();
  const qsizetype characters = typed.toUcs4().size();
  if (characters == 0) {
    showMessageBox(this, "No SQL Entered", "No SQL entered, enter some SQL and try again", MsgIcon::Error);
    return;
  }
  if (characters < 6) {
    showMessageBox(this, "No SQL Entered", "SQL string too short", MsgIcon::Error);
    return;
  }
  // The kind from the text as typed: leading blanks or line breaks make a command.
  const bool query = typed.left(6).toLower() == "select";
  QString text = typed;
  text.replace('"', '\'');
  const std::string sql = fromQ(text);
  if (!DataModule_SQLServer) throw DatabaseError("Database is not open");
  TDataModule_SQLServer& database = *DataModule_SQLServer;
  if (query) {
    DataSet ds;
    if (!database.RunSelectQuery(ds, sql))
      throw DatabaseError(database.isOpen() ? database.getLastError() : std::string("Database is not open"));
    const int rows = ds.recordCount();
    ds.close();
    Memo_Output->setPlainText(toQ("Select query returned " + std::to_string(rows) + " record(s)"));
    return;
  }
  const int affected = database.RunExecQuery(sql);
  Memo_Output->setPlainText(toQ("Exec query affected " + std::to_string(affected) + " record(s)"));
}

void TForm_SupportSQLConsole::Button_CloseClick() { reject(); }
