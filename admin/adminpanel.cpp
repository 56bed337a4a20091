#include "admin/adminpanel.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "ui/controls.h"
#include "platform/qtext.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "ui/topbar.h"

namespace {

constexpr int maxPasswordLength = 20;

QLineEdit* passwordEdit(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setEchoMode(QLineEdit::Password);
  e->setMaxLength(maxPasswordLength);
  return e;
}

QLabel* label(const char* text, QWidget* parent, const char* name) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  return l;
}

QPushButton* button(const char* text, QWidget* parent, const char* name) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  return b;
}

void errorBox(const std::string& caption, const std::string& text) {
  showMessageBox(caption, text, MsgIcon::Error, MsgOk);
}

}  // namespace

// ---- Change Password ----

TForm_ChangePassword::TForm_ChangePassword(QWidget* owner) : QDialog(owner) {
  setObjectName("TForm_ChangePassword");
  setWindowTitle("Change Password");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

  Label_OldPassword = label("Old Password", this, "Label_OldPassword");
  Edit_OldPassword = passwordEdit(this, "Edit_OldPassword");
  Label_NewPassword = label("New Password", this, "Label_NewPassword");
  Edit_NewPassword = passwordEdit(this, "Edit_NewPassword");
  Label_ConfirmNewPassword = label("Confirm New Password", this, "Label_ConfirmNewPassword");
  Edit_ConfirmNewPassword = passwordEdit(this, "Edit_ConfirmNewPassword");
  Button_OK = button("Change", this, "Button_OK");
  Button_OK->setAutoDefault(true);
  Button_OK->setDefault(true);
  Button_Cancel = button("Cancel", this, "Button_Cancel");

  auto* grid = new QGridLayout;
  grid->addWidget(Label_OldPassword, 0, 0);
  grid->addWidget(Edit_OldPassword, 1, 0);
  grid->addWidget(Label_NewPassword, 0, 1);
  grid->addWidget(Edit_NewPassword, 1, 1);
  grid->addWidget(Label_ConfirmNewPassword, 2, 1);
  grid->addWidget(Edit_ConfirmNewPassword, 3, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button_OK);
  buttons->addWidget(Button_Cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);

  connect(Button_OK, &QPushButton::clicked, this, [this] { Button_OKClick(); });
  connect(Button_Cancel, &QPushButton::clicked, this, [this] { Button_CancelClick(); });
}

void TForm_ChangePassword::initialise(AdminUser* user) {
  adminUser_ = user;
  clearEdits();
}

void TForm_ChangePassword::clearEdits() {
  Edit_OldPassword->clear();
  Edit_NewPassword->clear();
  Edit_ConfirmNewPassword->clear();
}

void TForm_ChangePassword::Button_OKClick() {
  if (!adminUser_) return;
  // The old password is checked without the administrator flag and without changing who is
  // logged in.
  if (!adminUser_->login(adminUser_->getUserName(), fromQ(Edit_OldPassword->text()), false, false)) {
    errorBox("", adminUser_->getLastError());
    return;
  }
  const std::string newPassword = fromQ(Edit_NewPassword->text());
  if (newPassword != fromQ(Edit_ConfirmNewPassword->text())) {
    errorBox("", "New passwords do not match");
    return;
  }
  if (newPassword.empty()) {
    errorBox("", "The new password cannot be empty");
    return;
  }
  if (!adminUser_->changePassword(adminUser_->getUserName(), newPassword)) {
    errorBox("", "The password was not changed because the account could not be found");
    return;
  }
  errorBox("", "Your password has been changed");
  clearEdits();
  accept();
}

void TForm_ChangePassword::Button_CancelClick() { reject(); }

// ---- Administration panel ----

TForm_AdminPanel::TForm_AdminPanel(QWidget* owner) : QDialog(owner) {
  setObjectName("TForm_AdminPanel");
  setWindowTitle("Administration Panel");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

  PageControl_AdminPanel = makeControl<QStackedWidget>(this, "PageControl_AdminPanel");

  TabSheet_Login = new QWidget;
  TabSheet_Login->setObjectName("TabSheet_Login");
  Frame_TopBar1 = new TFrame_TopBar(TabSheet_Login);
  Frame_TopBar1->setObjectName("Frame_TopBar1");
  Frame_TopBar1->setFixedHeight(28);
  Frame_TopBar1->setColours(kTopBarAdminColour, Qt::white);
  GroupBox_Login = new QGroupBox("Login", TabSheet_Login);
  GroupBox_Login->setObjectName("GroupBox_Login");
  GroupBox_Login->setStyleSheet("QGroupBox::title { color: white; background-color: navy; }");
  Label_Admin_Username = label("Username", GroupBox_Login, "Label_Admin_Username");
  Edit_Admin_Username = new QLineEdit(GroupBox_Login);
  Edit_Admin_Username->setObjectName("Edit_Admin_Username");
  Label_Admin_Password = label("Password", GroupBox_Login, "Label_Admin_Password");
  Edit_Admin_Password = passwordEdit(GroupBox_Login, "Edit_Admin_Password");
  Button_Admin_Login = button("Login", GroupBox_Login, "Button_Admin_Login");
  auto* loginGrid = new QGridLayout(GroupBox_Login);
  loginGrid->addWidget(Label_Admin_Username, 0, 0);
  loginGrid->addWidget(Edit_Admin_Username, 0, 1);
  loginGrid->addWidget(Label_Admin_Password, 1, 0);
  loginGrid->addWidget(Edit_Admin_Password, 1, 1);
  loginGrid->addWidget(Button_Admin_Login, 2, 1, Qt::AlignRight);
  auto* loginLayout = new QVBoxLayout(TabSheet_Login);
  loginLayout->addWidget(Frame_TopBar1);
  loginLayout->addStretch();
  loginLayout->addWidget(GroupBox_Login, 0, Qt::AlignHCenter);
  loginLayout->addStretch();

  TabSheet_Administration = new QWidget;
  TabSheet_Administration->setObjectName("TabSheet_Administration");
  Frame_TopBar2 = new TFrame_TopBar(TabSheet_Administration);
  Frame_TopBar2->setObjectName("Frame_TopBar2");
  Frame_TopBar2->setFixedHeight(28);
  Frame_TopBar2->setColours(kTopBarAdminColour, Qt::white);
  Button_ChangeAdminPassword =
      button("Change Administration Password", TabSheet_Administration, "Button_ChangeAdminPassword");
  auto* adminLayout = new QVBoxLayout(TabSheet_Administration);
  adminLayout->addWidget(Frame_TopBar2);
  adminLayout->addWidget(Button_ChangeAdminPassword, 0, Qt::AlignLeft);
  adminLayout->addStretch();

  PageControl_AdminPanel->addWidget(TabSheet_Login);
  PageControl_AdminPanel->addWidget(TabSheet_Administration);

  Button_Close = button("Close and Logout", this, "Button_Close");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PageControl_AdminPanel, 1);
  layout->addWidget(Button_Close, 0, Qt::AlignLeft);
  resize(640, 440);

  connect(Button_Admin_Login, &QPushButton::clicked, this, [this] { Button_Admin_LoginClick(); });
  // Enter in either edit logs in; the panel has no default button, so it runs once.
  connect(Edit_Admin_Username, &QLineEdit::returnPressed, this, [this] { Button_Admin_LoginClick(); });
  connect(Edit_Admin_Password, &QLineEdit::returnPressed, this, [this] { Button_Admin_LoginClick(); });
  connect(Button_ChangeAdminPassword, &QPushButton::clicked, this, [this] { Button_ChangeAdminPasswordClick(); });
  connect(Button_Close, &QPushButton::clicked, this, [this] { Button_CloseClick(); });
  showLoginPage();
}

void TForm_AdminPanel::initialise(const std::string& name) {
  Frame_TopBar1->setCaption(name + " Administrator Login");
  Frame_TopBar2->setCaption(name + " Administration");
  Edit_Admin_Username->clear();
  Edit_Admin_Password->clear();
  showLoginPage();
}

void TForm_AdminPanel::showLoginPage() {
  PageControl_AdminPanel->setCurrentWidget(TabSheet_Login);
  Edit_Admin_Username->setFocus();
}

void TForm_AdminPanel::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  showLoginPage();
}

void TForm_AdminPanel::Button_Admin_LoginClick() {
  if (PageControl_AdminPanel->currentWidget() != TabSheet_Login) return;
  if (adminUser_.login(fromQ(Edit_Admin_Username->text()), fromQ(Edit_Admin_Password->text()), true, true)) {
    PageControl_AdminPanel->setCurrentWidget(TabSheet_Administration);
    Edit_Admin_Username->clear();
    Edit_Admin_Password->clear();
    return;
  }
  errorBox("Login Failed", adminUser_.getLastError());
  Edit_Admin_Password->clear();
}

void TForm_AdminPanel::Button_CloseClick() { reject(); }

void TForm_AdminPanel::Button_ChangeAdminPasswordClick() {
  if (!adminUser_.isLoggedIn()) return;
  TForm_ChangePassword dialog(this);
  dialog.initialise(&adminUser_);
  showModal(dialog);
}

void TForm_AdminPanel::done(int result) {
  adminUser_.logout();
  QDialog::done(result);
}
