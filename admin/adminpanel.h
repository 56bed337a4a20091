#pragma once
// The administration panel: the administrator logs in with an account of `users`, then reaches
// the maintenance commands (for now the change of the administration password). The panel logs
// the administrator out when it closes. Also the Change Password dialog it opens.
//
//   TForm_AdminPanel panel(owner);            // on a connection made for the panel
//   panel.initialise(profileName);
//   showModal(panel);
#include <QDialog>

#include <string>

#include "admin/adminlogin.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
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

  // Captions from the connection profile's name; empties the log-in edits; shows the Login page.
  void initialise(const std::string& name);

  void Button_Admin_LoginClick();
  void Button_CloseClick();
  void Button_ChangeAdminPasswordClick();

  const AdminUser& user() const { return adminUser_; }

  QStackedWidget* PageControl_AdminPanel = nullptr;
  QWidget* TabSheet_Login = nullptr;
  QWidget* TabSheet_Administration = nullptr;
  TFrame_TopBar* Frame_TopBar1 = nullptr;
  QGroupBox* GroupBox_Login = nullptr;
  QLabel* Label_Admin_Username = nullptr;
  QLineEdit* Edit_Admin_Username = nullptr;
  QLabel* Label_Admin_Password = nullptr;
  QLineEdit* Edit_Admin_Password = nullptr;
  QPushButton* Button_Admin_Login = nullptr;
  TFrame_TopBar* Frame_TopBar2 = nullptr;
  QPushButton* Button_ChangeAdminPassword = nullptr;
  QPushButton* Button_Close = nullptr;

  // Closing the panel in any way logs the administrator out.
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void showLoginPage();
  AdminUser adminUser_;
};
