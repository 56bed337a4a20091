#pragma once
// Opens a window of the administration panel as an administrator does: the panel made and
// shown, an administrator logged in, the support page opened by the installation's support
// keys when the button stands there, the button clicked, and the window handed to the test
// while it is shown modally. The database and the message-box recorder are the test's own.
//
//   testsupport::PanelWindows panel;
//   panel.open<TForm_MissingAddresses>("Button_MissingAddresses", [&](TForm_MissingAddresses& w) { ... });
#include <QDialog>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "admin/adminpanel.h"
#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "database/passwordhash.h"
#include "platform/settingsstore.h"
#include "support/modaldriver.h"

namespace testsupport {

class PanelWindows {
 public:
  static constexpr const char* supportKeys = "q7z!";

  PanelWindows() {
    DataModule_SQLServer->RunExecQuery("INSERT INTO users (username, [password], admin) VALUES (?, ?, 1)",
                                       {db::Value("boss"), db::Value(adminPassword::hashPassword("Secret1", 1000))});
    RegistryKey key;
    EXPECT_TRUE(key.openKey(localOptionsKeyPath, true));
    key.writeString(TForm_AdminPanel::supportKeysSetting, supportKeys);
  }
  ~PanelWindows() {
    RegistryKey key;
    if (key.openKey(localOptionsKeyPath, true)) key.deleteValue(TForm_AdminPanel::supportKeysSetting);
  }
  PanelWindows(const PanelWindows&) = delete;
  PanelWindows& operator=(const PanelWindows&) = delete;

  // Clicks the panel's button and works the window it opens; fails the test when the button
  // opens no window of that class.
  template <typename Window>
  void open(const std::string& button, const std::function<void(Window&)>& work) {
    TForm_AdminPanel panel;
    panel.initialise("Shop");
    panel.show();
    typeText(panel, "Edit_Admin_Username", "boss");
    typeText(panel, "Edit_Admin_Password", "Secret1");
    click(panel, "Button_Admin_Login");
    ASSERT_EQ(panel.PageControl_AdminPanel->currentWidget(), panel.TabSheet_Administration);
    if (panel.TabSheet_SupportPanel->findChild<QWidget*>(QString::fromStdString(button))) {
      QTest::keyClicks(panel.PageControl_AdminCategories, supportKeys);
      ASSERT_EQ(panel.PageControl_AdminPanel->currentWidget(), panel.TabSheet_SupportPanel);
    }
    bool opened = false;
    modals_.expect(Window::staticMetaObject.className(), [&](QDialog& d) {
      auto* window = qobject_cast<Window*>(&d);
      ASSERT_NE(window, nullptr);
      EXPECT_EQ(d.parentWidget(), &panel) << "owned by the panel";
      opened = true;
      work(*window);
    });
    click(panel, button);
    EXPECT_TRUE(opened) << button << " opened no " << Window::staticMetaObject.className();
    panel.hide();
  }

 private:
  ModalDriver modals_;
};

}  // namespace testsupport
