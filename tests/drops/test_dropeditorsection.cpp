// The drop editor in a real main window against a real quenlow-server: a scanned drop code on the
// Scan Barcode page opens the editor on that drop.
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
#include "drops/dropeditor.h"
#include "drops/dropeditorsection.h"
#include "platform/qtext.h"
#include "platform/settingsstore.h"
#include "shell/mainwindow.h"
#include "support/loggedinwindow.h"
#include "support/messageboxrecorder.h"
#include "support/modaldriver.h"
#include "support/programstate.h"
#include "support/testdatabase.h"
#include "support/testserver.h"
#include "ui/eposwidgets.h"
#include "ui/output.h"

namespace {

// The drop editor is connected to the main window by the registration, which is held as long as
// the fixture. The recorder is declared first and so destroyed last, after the registration and
// the output window.
class DropEditorSectionWindow : public testsupport::LoggedInMainWindow {
 protected:
  testsupport::MessageBoxRecorder boxes;
  const SectionRegistration registration = registerDropEditorSection();
  TForm_Output output;
};

TEST_F(DropEditorSectionWindow, ADropCodeOnTheScanPageOpensTheEditor) {
  form->JvPageControl_Main->setCurrentWidget(form->TabSheet_ScanBarcode);
  {
    testsupport::ModalDriver dialogs;
    // The editor opens inside the timer handler called below and blocks it, so what to do with the
    // dialog is settled beforehand.
    dialogs.expect("TForm_EditDrop", [this](QDialog& d) {
      auto& editor = static_cast<TForm_EditDrop&>(d);
      EXPECT_EQ(fromQ(d.windowTitle()), "Editing Drop Ident 104");
      EXPECT_EQ(d.parentWidget(), form.get()) << "owned by the main window";
      EXPECT_EQ(editor.items.size(), 2u);
      EXPECT_EQ(fromQ(editor.Label_Van->text()), "White van");
      // Cancel asks for confirmation, so the answer is queued before the click.
      boxes.answerNext(MsgYes);
      testsupport::click(d, "Button_Cancel");
    });
    QTest::keyClicks(form->JvPageControl_Main, "DR-104\r");
    // Ends the scan by calling the timer's handler directly, without waiting for the timer to
    // fire.
    form->Timer_ScanTabBarcodeEndTimer();
    EXPECT_EQ(dialogs.pending(), 0u);
  }
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Confirm");
  // Emptied so that the check at the end concerns the unknown code alone.
  boxes.clear();

  QTest::keyClicks(form->JvPageControl_Main, "DR-999\r");
  form->Timer_ScanTabBarcodeEndTimer();
  // An unknown drop is reported in the page's status label, with no message box.
  EXPECT_EQ(fromQ(form->Label_ScanBarcodeStatus->text()), "Drop not found");
  EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.last().text);
}

}  // namespace
