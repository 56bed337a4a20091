#pragma once
// The support SQL console: one statement typed by support staff, run against the main database,
// and the number of rows it returned or changed. Running the typed text is its purpose; it shows
// no rows. The data module traces the statement like every other.
//
//   TForm_SupportSQLConsole console(panel);
//   console.initialise();
//   showModal(console);
//
// A statement the database refuses is not caught here: it leaves the handler for the
// application's error report, and the output box keeps its text.
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTextEdit;

class TForm_SupportSQLConsole : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_SupportSQLConsole(QWidget* owner = nullptr);

  // Empties the statement and the output.
  void initialise();
  void Button_ExecSQLClick();
  void Button_CloseClick();

  QLabel* Label_SQL = nullptr;
  QTextEdit* RichEdit_SQL = nullptr;
  QPushButton* Button_ExecSQL = nullptr;
  QLabel* Label_Output = nullptr;
  QPlainTextEdit* Memo_Output = nullptr;
  QPushButton* Button_Close = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
};
