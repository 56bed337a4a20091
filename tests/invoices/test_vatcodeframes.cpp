// The VAT code frame with its "Change" button, the VAT code list and the picker dialog, on the
// offscreen platform; the rights check answered through the touch-screen dialogs.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <string>
#include <vector>

#include "invoices/vatcodeframes.h"
#include "invoices/vatfixture.h"
#include "operators/operator.h"
#include "platform/qtext.h"
#include "support/modaldriver.h"
#include "ui/eposwidgets.h"
#include "ui/operatordenied.h"

namespace {

using testsupport::ModalDriver;

// Row order matters below: the list shows Standard, Zero, Reduced, Exempt, and the tests match
// rows 0, 1 and 2 to ids 1, 2 and 3. Reduced, not the first row, is the default code here.
const char* const kStandard = "S: Standard rate (20.00%)";
const char* const kZero = "Z: Zero rate (0.00%)";
const char* const kReduced = "R: Reduced rate (5.00%)";
const char* const kExempt = "E: Exempt (0.00%)";

// Both operator globals are reset before and after each test, so a right or an override granted in
// one test cannot decide the next. Each test therefore sets the right it needs itself.
class VatCodeFramesTest : public vattest::VatCodesTest {
 protected:
  void SetUp() override {
    VatCodesTest::SetUp();
    currentOperator.reset();
    overrideOperator.reset();
  }
  void TearDown() override {
    currentOperator.reset();
    overrideOperator.reset();
    VatCodesTest::TearDown();
  }
  std::string shown() const { return fromQ(frame.Edit_VatCode->text()); }

  // Built with the fixture object, before SetUp runs. Each test gets a fresh frame and gives it a
  // code through setVatCodeId before using it.
  TFrame_VatCode frame;
};

std::vector<std::string> lines(const QComboBox& combo) {
  std::vector<std::string> texts;
  for (int i = 0; i < combo.count(); ++i) texts.push_back(fromQ(combo.itemText(i)));
  return texts;
}

// Works the picker: checks its caption and selection, picks the line and presses OK.
ModalDriver::Handler pick(const std::string& expectedSelection, int line) {
  // Captures by value because the handler runs after pick has returned, when the dialog opens. The
  // cast is unchecked, so the handler must be registered under "TForm_VatCodePicker".
  return [expectedSelection, line](QDialog& d) {
    auto& picker = static_cast<TForm_VatCodePicker&>(d);
    EXPECT_EQ(fromQ(picker.windowTitle()), "VAT Code");
    QComboBox* combo = picker.Frame_VatCodePicker1->ComboBox_VatCode;
    // Exactly four rows: the dialog does not offer the "(follow default)" entry, even though the
    // list frame can show one.
    EXPECT_EQ(lines(*combo), (std::vector<std::string>{kStandard, kZero, kReduced, kExempt}));
    EXPECT_EQ(fromQ(combo->currentText()), expectedSelection);
    // Comes after the checks, since changing the row also changes currentText.
    combo->setCurrentIndex(line);
    testsupport::click(picker, "Button_OK");
  };
}

TEST_F(VatCodeFramesTest, TheFrameShowsTheCodesDescription) {
  frame.setVatCodeId(1, true);
  EXPECT_EQ(shown(), kStandard);
  EXPECT_FALSE(frame.Edit_VatCode->isEnabled());
  // -1 is the id for following the default. The text names the code it currently resolves to,
  // Reduced.
  frame.setVatCodeId(-1, true);
  EXPECT_EQ(shown(), std::string("(follow default): ") + kReduced);
  frame.setVatCodeId(99, true);
  EXPECT_EQ(shown(), "Error: VAT code missing!");
  // An id with no matching code is kept as it is: only the text reports the problem, and the
  // stored 99 is not replaced by a default.
  EXPECT_EQ(frame.getVatCodeId(), 99);
}

TEST_F(VatCodeFramesTest, ChangePicksACode) {
  currentOperator.setRight(OperatorRight::AllowChangeInvoiceVatCode, true);
  frame.setVatCodeId(1, true);
  {
    ModalDriver driver;
    // The picker must open on the frame's own code (id 1, row 0). Choosing row 1 then gives id 2,
    // which the frame shows as the Zero rate.
    driver.expect("TForm_VatCodePicker", pick(kStandard, 1));
    testsupport::click(frame, "Button1");
    EXPECT_EQ(driver.pending(), 0u);
  }
  EXPECT_EQ(frame.getVatCodeId(), 2);
  EXPECT_EQ(shown(), kZero);

  // Cancel keeps the code.
  {
    ModalDriver driver;
    driver.expect("TForm_VatCodePicker", [](QDialog& d) { testsupport::click(d, "Button_Cancel"); });
    testsupport::click(frame, "Button1");
  }
  EXPECT_EQ(frame.getVatCodeId(), 2);
}

// The picker has no row for -1, so it opens on row 0, Standard, although the default is Reduced.
// Pressing OK without touching the list thus turns -1 into the fixed id 1.
TEST_F(VatCodeFramesTest, ALineThatFollowsTheDefaultIsOfferedTheFirstCode) {
  currentOperator.setRight(OperatorRight::AllowChangeInvoiceVatCode, true);
  frame.setVatCodeId(-1, true);
  ModalDriver driver;
  driver.expect("TForm_VatCodePicker", [](QDialog& d) {
    auto& picker = static_cast<TForm_VatCodePicker&>(d);
    EXPECT_EQ(fromQ(picker.Frame_VatCodePicker1->ComboBox_VatCode->currentText()), kStandard);
    testsupport::click(picker, "Button_OK");
  });
  testsupport::click(frame, "Button1");
  EXPECT_EQ(frame.getVatCodeId(), 1);
}

TEST_F(VatCodeFramesTest, WithoutTheRight) {
  currentOperator.setRight(OperatorRight::AllowChangeInvoiceVatCode, false);
  frame.setVatCodeId(1, true);
  {
    // The override refused: access denied, and no picker.
    ModalDriver driver;
    // The two dialogs come in this order: the override prompt, then the message once it is
    // cancelled. The list from shown() below also proves that no picker followed.
    driver.expect("TForm_OperatorDenied", [](QDialog& d) { testsupport::click(d, "SpeedButton_Cancel"); });
    driver.expect("TEPOS_Form_Message", [](QDialog& d) {
      auto& box = static_cast<TEPOS_Form_Message&>(d);
      EXPECT_EQ(fromQ(box.windowTitle()), "Access Denied");
      EXPECT_NE(fromQ(box.Memo_Message->toPlainText()).find("Allow Change Invoice VAT Code"), std::string::npos);
      testsupport::click(box, "SpeedButton_OK");
    });
    testsupport::click(frame, "Button1");
    EXPECT_EQ(driver.pending(), 0u);
    EXPECT_EQ(driver.shown(), (std::vector<std::string>{"TForm_OperatorDenied", "TEPOS_Form_Message"}));
  }
  EXPECT_EQ(frame.getVatCodeId(), 1);
  EXPECT_EQ(shown(), kStandard);

  // An operator who holds the right allows this one change (demo operator 1234 holds every right).
  {
    ModalDriver driver;
    // The digits go into the prompt's number edit before Login is pressed. The picker follows at
    // once, still on code 1, and row 2 gives id 3.
    driver.expect("TForm_OperatorDenied", [](QDialog& d) {
      static_cast<TForm_OperatorDenied&>(d).EPOS_Frame_NumberEdit1->appendText("1234");
      testsupport::click(d, "SpeedButton_Login");
    });
    driver.expect("TForm_VatCodePicker", pick(kStandard, 2));
    testsupport::click(frame, "Button1");
    EXPECT_EQ(driver.pending(), 0u);
  }
  EXPECT_EQ(frame.getVatCodeId(), 3);

  // A frame that does not require the right opens the picker at once.
  frame.setVatCodeId(3, false);
  {
    // The current operator still lacks the right, so it is the false passed to setVatCodeId that
    // leads straight to the picker. It opens on Reduced, the code set just above.
    ModalDriver driver;
    driver.expect("TForm_VatCodePicker", pick(kReduced, 0));
    testsupport::click(frame, "Button1");
    EXPECT_EQ(driver.pending(), 0u);
  }
  EXPECT_EQ(frame.getVatCodeId(), 1);
}

TEST_F(VatCodeFramesTest, TheListWithAndWithoutTheFollowDefaultEntry) {
  TFrame_VatCodePicker picker;
  // The extra entry takes row 0 and moves the codes down by one, so id 2 sits on row 2 instead of
  // row 1. Reading back the id shows that the shift is allowed for.
  picker.loadVatCodes(2, true);
  EXPECT_EQ(lines(*picker.ComboBox_VatCode),
            (std::vector<std::string>{std::string("(follow default): ") + kReduced, kStandard, kZero, kReduced, kExempt}));
  EXPECT_EQ(picker.getVatCodeId(), 2);
  picker.loadVatCodes(-1, true);
  EXPECT_EQ(picker.ComboBox_VatCode->currentIndex(), 0);
  EXPECT_EQ(picker.getVatCodeId(), -1);

  picker.loadVatCodes(99, false);  // not listed: the first stays selected
  EXPECT_EQ(picker.ComboBox_VatCode->count(), 4);
  EXPECT_EQ(picker.getVatCodeId(), 1);

  // With nothing cached and no follow-default entry the list has no row to select, and the id read
  // back is -1, the same value that stands for following the default.
  vatHelpers::vatCodes.clear();
  picker.loadVatCodes(1, false);
  EXPECT_EQ(picker.getVatCodeId(), -1);
}

}  // namespace
