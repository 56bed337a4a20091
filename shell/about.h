#pragma once
// The About window: which client is running and which database version it needs, the licence
// agreement with its printing, and the only switch of the support mode. The support code
// dialog asks for the code that switches the mode on.
#include <QDialog>

#include <functional>
#include <string>

#include "values/datetime.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TRichTextEdit;

class TForm_SupportCode : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_SupportCode(QWidget* parent = nullptr);
  ~TForm_SupportCode() override;

  void prepare(int supportId);
  bool isAccepted() const { return accepted; }
  std::string getCode() const;

  QLabel* Label_Prompt = nullptr;
  QLabel* Label_RandomChallenge = nullptr;
  QLineEdit* Edit_SupportCode = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button_Cancel = nullptr;

  void FormShow();
  void Button1Click();
  void Button_CancelClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool accepted = false;
};

extern TForm_SupportCode* Form_SupportCode;

// The checks of a typed code that live above the main window (the administration layer),
// connected by the program entry. Unset, a check matches nothing.
struct SupportCodeChecks {
  std::function<bool(const std::string& code)> masterCode;
  std::function<bool(const std::string& code)> administratorPassword;
};

class TForm_About : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_About(QWidget* parent = nullptr);
  ~TForm_About() override;

  static void setSupportCodeChecks(SupportCodeChecks checks);
  // The day the daily code is made for; unset, today. For tests.
  static void setTodayForDailyCode(std::function<DateTime()> today);

  void initialise();
  void updateSupportModeLabel();
  int getSupportId() const { return supportId; }

  QLabel* Label_AppTitle = nullptr;
  QLabel* Label_AppVersion = nullptr;
  QLabel* Label_DatabaseVersion = nullptr;
  QLabel* Label_LegalNotice = nullptr;
  QLabel* Label_WebLink = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* JvPoweredByJVCL1 = nullptr;
  QLabel* Label_SupportMode = nullptr;
  TRichTextEdit* RichEdit_Licence = nullptr;
  QPushButton* Button_Close = nullptr;
  QPushButton* Button_PrintLicence = nullptr;
  QPushButton* Button_ToggleSupportMode = nullptr;

  void Button_CloseClick();
  void Label_WebLinkClick();
  void Button_PrintLicenceClick();
  void Button_ToggleSupportModeClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Whether the code switches the support mode on: the master code, an administrator's
  // password (only with the database open), or the daily code for today and this Support ID.
  bool codeMatches(const std::string& code) const;

  int supportId = 0;
};
