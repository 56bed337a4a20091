#pragma once
// The administration panel: the administrator logs in with an account of `users`, then reaches
// the maintenance windows from the buttons of the category tabs; each is created with the panel
// as owner, given its first call, shown modally and freed. A hidden support page opens after
// the installation's four support keys are typed on the Administration page. The panel logs
// the administrator out when it closes. Also the Change Password dialog it opens.
//
//   TForm_AdminPanel panel(owner);            // on a connection made for the panel
//   panel.initialise(profileName);
//   showModal(panel);
#include <QDialog>
#include <QPointer>

#include <functional>
#include <string>
#include <vector>

#include "admin/adminlogin.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class TFrame_TopBar;

class TForm_ChangePassword : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_ChangePassword(QWidget* owner = nullptr);

  // Keeps the panel's administrator (not owned) and empties the three edits.
  void initialise(AdminUser* user);

  void Button_OKClick();
  void Button_CancelClick();

  QLabel* Label_OldPassword = nullptr;
  QLineEdit* Edit_OldPassword = nullptr;
  QLabel* Label_NewPassword = nullptr;
  QLineEdit* Edit_NewPassword = nullptr;
  QLabel* Label_ConfirmNewPassword = nullptr;
  QLineEdit* Edit_ConfirmNewPassword = nullptr;
  QPushButton* Button_OK = nullptr;
  QPushButton* Button_Cancel = nullptr;

 private:
  void clearEdits();
  AdminUser* adminUser_ = nullptr;
};

class TForm_AdminPanel : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_AdminPanel(QWidget* owner = nullptr);
  ~TForm_AdminPanel() override;

  // Captions from the connection profile's name; empties the log-in edits and the support key
  // progress; shows the Login page.
  void initialise(const std::string& name);

  void Button_Admin_LoginClick();
  void Button_CloseClick();
  void Button_ChangeAdminPasswordClick();
  void Button_CleanUpContactsClick();
  void Button_CloseSupportPanelClick();

  const AdminUser& user() const { return adminUser_; }
  const std::string& getSupportKeyProgress() const { return supportKeyProgress; }

  // The contacts clean-up that "Clean up Contacts" runs after its question (cleanUpContacts of
  // contacts/contactbalances, registered by the program entry); until one is registered the
  // button is disabled. A DatabaseError it raises is shown as "Clean up Failed".
  using ContactsCleanUp = std::function<void()>;
  static void setContactsCleanUp(ContactsCleanUp cleanUp);

  // The installation setting that holds the four keys of the support sequence.
  static constexpr const char* supportKeysSetting = "supportPanelKeys";

  QStackedWidget* PageControl_AdminPanel = nullptr;
  QWidget* TabSheet_Login = nullptr;
  QWidget* TabSheet_Administration = nullptr;
  QWidget* TabSheet_SupportPanel = nullptr;
  TFrame_TopBar* Frame_TopBar1 = nullptr;
  QGroupBox* GroupBox_Login = nullptr;
  QLabel* Label_Admin_Username = nullptr;
  QLineEdit* Edit_Admin_Username = nullptr;
  QLabel* Label_Admin_Password = nullptr;
  QLineEdit* Edit_Admin_Password = nullptr;
  QPushButton* Button_Admin_Login = nullptr;
  TFrame_TopBar* Frame_TopBar2 = nullptr;
  QTabWidget* PageControl_AdminCategories = nullptr;
  QPushButton* Button_ChangeAdminPassword = nullptr;
  QPushButton* Button_CleanUpContacts = nullptr;
  QPushButton* Button_CloseSupportPanel = nullptr;
  QPushButton* Button_Close = nullptr;

  // Closing the panel in any way logs the administrator out.
  void done(int result) override;

  // The support key sequence: sees every key typed on the panel, consumes none.
  bool eventFilter(QObject* watched, QEvent* event) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  struct CommandButton {
    const char* tab;
    const char* group;
    const char* caption;
    const char* name;
    std::function<void()> open;  // empty: the window is not built yet (disabled)
  };
  std::vector<CommandButton> commandButtons();
  void FormKeyPress(const QString& key);
  void showLoginPage();
  AdminUser adminUser_;
  std::string supportKeyProgress;
  QString supportKeys_;
  QPointer<QWidget> lastKeyReceiver_;
  int lastKey_ = 0;
  quint64 lastKeyTime_ = 0;  // the installation's four keys; any other length opens nothing
};
