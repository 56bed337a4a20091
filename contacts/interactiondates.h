#pragma once
// "Update Contact Interaction Dates": recomputes every contact's last interaction
// (contacts.LastInteractionDate and LastInteractionType) from the dates of its addresses, drops,
// invoices, payment transactions, supplied items, credit transactions and documents, in nine
// steps over a ContactsInteractionData, and records the run in options.LastUpdatedContactInteractionDates.
//
//   TForm_UpdateContactInteractionDates tool(owner);
//   tool.initialise();
//   showModal(tool);
//   if (tool.wasRun()) reload();
//
// A later date replaces the held one only when it is strictly later; a contact is written only
// when the calendar day or the type changed. The writes of step 9 and the run's date are one
// transaction: a statement the database refuses (or a read that fails) ends the run with the
// reason shown and nothing changed, and wasRun() stays false. The activity line goes after the
// commit. While a run lasts both buttons are disabled and neither Escape nor the close box ends
// the dialog; the bar and the window are brought up to date every few dozen milliseconds.
#include <QDialog>

#include <vector>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

class TForm_UpdateContactInteractionDates : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_UpdateContactInteractionDates(QWidget* owner = nullptr);
  ~TForm_UpdateContactInteractionDates() override;

  // Empties the progress line, shows the last run and clears the ran flag.
  void initialise();
  // "Last run: never" for a database that never ran it, else "Last run: dd/mm/yyyy hh:nn".
  void showLastRun();
  // True once a run finished.
  bool wasRun() const { return ran; }
  bool isRunning() const { return running; }
  // The contacts the last finished run wrote.
  int getUpdatedContactCount() const { return updatedContacts; }
  // The milliseconds each of the nine steps of the last run took (for the benchmark).
  const std::vector<double>& getStepMilliseconds() const { return stepMilliseconds; }

  // ---- Handlers of the form ----
  void Button_StartClick();
  void Button_CloseClick();

  QPlainTextEdit* Memo1 = nullptr;
  QLabel* Label_LastRunDateTime = nullptr;
  QLabel* Label_Progress = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QPushButton* Button_Start = nullptr;
  QPushButton* Button_Close = nullptr;

 protected:
  void reject() override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void run();

  bool ran = false;
  bool running = false;
  int updatedContacts = 0;
  std::vector<double> stepMilliseconds;
};
