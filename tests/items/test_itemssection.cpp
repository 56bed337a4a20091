// The Stock Items section in a real main window against a real quenlow-server: an item number
// on the Scan Barcode page and View Item of the item number dialog open the item editor.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <string>
#include <vector>

#include "core/connectsequence.h"
#include "core/datamodule_datasnap.h"
#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "items/itemeditor.h"
#include "platform/qtext.h"
#include "platform/settingsstore.h"
#include "shell/mainwindow.h"
#include "support/loggedinwindow.h"
#include "support/messageboxrecorder.h"
#include "support/modaldriver.h"
#include "support/programstate.h"
#include "support/testdatabase.h"
#include "support/testserver.h"
#include "support/workstation.h"
#include "ui/entrydialogs.h"
#include "ui/eposwidgets.h"
#include "ui/output.h"

namespace {

// Drives the window by keystrokes and clicks and answers the modal item editor through a
// ModalDriver. The expectation has to be registered before the step that opens the editor, because
// the handler runs while that step is still in progress. One test cancels the editor, the other
// saves through it and reads the row back.
class ItemsSectionWindow : public testsupport::LoggedInMainWindow {
 protected:
  testsupport::MessageBoxRecorder boxes;
  TForm_Output output;
};

TEST_F(ItemsSectionWindow, AnItemNumberOnTheScanPageOpensTheEditor) {
  form->JvPageControl_Main->setCurrentWidget(form->TabSheet_ScanBarcode);
  {
    testsupport::ModalDriver dialogs;
    dialogs.expect("TForm_EditItem", [this](QDialog& d) {
      EXPECT_EQ(fromQ(d.windowTitle()), "Editing Item 1002");
      EXPECT_EQ(d.parentWidget(), form.get()) << "owned by the main window";
      testsupport::click(d, "Button_Cancel");
    });
    QTest::keyClicks(form->JvPageControl_Main, "1002\r");
    // Calls the timer's slot directly, so the test does not wait for the pause that ends a
    // barcode.
    form->Timer_ScanTabBarcodeEndTimer();
    EXPECT_EQ(dialogs.pending(), 0u);
  }
  // No dialog is expected for an unknown number: the answer goes to the status label, and the
  // recorder shows that no message box came up.
  QTest::keyClicks(form->JvPageControl_Main, "9999\r");
  form->Timer_ScanTabBarcodeEndTimer();
  EXPECT_EQ(fromQ(form->Label_ScanBarcodeStatus->text()), "Item not found");
  EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.last().text);
}

TEST_F(ItemsSectionWindow, ViewItemOpensTheEditorOnTheKeyedItem) {
  TForm_EnterItemNumber dialog(form.get());
  dialog.setup();
  ASSERT_TRUE(dialog.SpeedButton_ViewItem->isEnabled());
  dialog.EPOS_Frame_NumberEdit1->appendText("1000");
  testsupport::ModalDriver dialogs;
  dialogs.expect("TForm_EditItem", [&dialog](QDialog& d) {
    EXPECT_EQ(fromQ(d.windowTitle()), "Editing Item 1000");
    EXPECT_EQ(d.parentWidget(), &dialog);
    auto& editor = static_cast<TForm_EditItem&>(d);
    testsupport::typeText(editor, "DBEdit_ItemName", "Sofa, green velvet, worn");
    testsupport::click(d, "Button_Save");
  });
  testsupport::click(dialog, "SpeedButton_ViewItem");
  EXPECT_EQ(dialogs.pending(), 0u);
  DataSet ds;
  // Item number 1000 is the row with ItemId 2. Reading it from the database shows that Save wrote
  // the name, not just that the editor closed.
  ASSERT_TRUE(DataModule_SQLServer->selectRow(ds, "select ItemName from items where ItemId=2"));
  EXPECT_EQ(ds.field(0).asString(), "Sofa, green velvet, worn");
  EXPECT_FALSE(dialog.wasConfirmed()) << "viewing does not accept the number";
}

}  // namespace
