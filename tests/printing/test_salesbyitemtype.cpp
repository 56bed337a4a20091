// The Sales by Item Type form on a created database: the categories it offers, the locations
// list that nothing fills, Run Report and Enter that change nothing, and the hidden Data button
// of the main window that opens it.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

#include "core/datamodule_sqlserver.h"
#include "platform/qtext.h"
#include "printing/salesbyitemtype.h"
#include "shell/mainwindow.h"
#include "support/messageboxrecorder.h"
#include "support/modaldriver.h"
#include "support/programstate.h"
#include "support/testdatabase.h"
#include "support/tracecounter.h"
#include "ui/checkedcombobox.h"

namespace {

std::vector<std::string> lines(const QComboBox& combo) {
  std::vector<std::string> out;
  for (int i = 0; i < combo.count(); ++i) out.push_back(fromQ(combo.itemText(i)));
  return out;
}

class SalesByItemType : public ::testing::Test {
 protected:
  // Goes through the program's own global data module, so the rows land in the database the form
  // reads.
  void exec(const std::string& sql) { DataModule_SQLServer->RunExecQuery(sql); }

  testsupport::ProgramState state;
  testsupport::TestDatabase db;
  testsupport::MessageBoxRecorder boxes;
};

// The rows are inserted out of order to show the sorting by name. "General" is not inserted here
// but comes with the created database, and "Built in" is left out because its system flag is 1.
TEST_F(SalesByItemType, OffersTheOrganisationsOwnCategoriesByName) {
  exec("insert into ItemCategories (CategoryName, system) values ('Toys', 0)");
  exec("insert into ItemCategories (CategoryName, system) values ('Built in', 1)");
  exec("insert into ItemCategories (CategoryName, system) values ('Books', 0)");
  TForm_SalesByItemType form;
  EXPECT_EQ(form.ComboBox_Category->count(), 0);
  form.loadCategories();
  EXPECT_EQ(lines(*form.ComboBox_Category), (std::vector<std::string>{"(all)", "Books", "General", "Toys"}));
  EXPECT_EQ(form.ComboBox_Category->currentIndex(), 0);
  // The "(all)" line carries the id -1 instead of a category's id.
  EXPECT_EQ(form.categories().getSelectedId(*form.ComboBox_Category), -1);
  EXPECT_EQ(form.JvCheckedComboBox1->count(), 0);
  EXPECT_EQ(fromQ(form.JvCheckedComboBox1->toolTip()), "Right click drop down list for options.");
  EXPECT_EQ(fromQ(form.windowTitle()), "Sales by Item Type");

  // With none of the organisation's own, "(all)" alone.
  exec("update ItemCategories set system=1");
  // Loading again on the same form must replace the earlier lines, not add to them.
  form.loadCategories();
  EXPECT_EQ(lines(*form.ComboBox_Category), std::vector<std::string>{"(all)"});
}

TEST_F(SalesByItemType, RunReportAndEnterLeaveTheFormOpenAndChangeNothing) {
  TForm_SalesByItemType form;
  form.loadCategories();
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  // Created after loadCategories, so that nothing traced while loading is counted against the
  // button and the keys.
  testsupport::TraceCounter trace;
  form.BitBtn_RunReport->click();
  QTest::keyClick(form.ComboBox_Category, Qt::Key_Return);
  QTest::keyClick(&form, Qt::Key_Enter);
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.result(), 0);
  // The streamed front() is evaluated only when the check fails, and then there is at least one
  // line to show.
  EXPECT_TRUE(trace.lines.empty()) << trace.lines.front();
  EXPECT_TRUE(boxes.empty());
  // Escape and Close close it.
  QTest::keyClick(&form, Qt::Key_Escape);
  EXPECT_FALSE(form.isVisible());
  // Escape has hidden the form, so the same object is shown again to try the Close button.
  form.show();
  form.Button_Close->click();
  EXPECT_FALSE(form.isVisible());
}

TEST_F(SalesByItemType, TheHiddenDataButtonOpensIt) {
  TForm_Main main;
  EXPECT_TRUE(main.BitBtn_SalesByItemType->isHidden());
  // click() does nothing on a disabled button but does work on a hidden one, so the click below
  // depends on this.
  EXPECT_TRUE(main.BitBtn_SalesByItemType->isEnabled());
  testsupport::ModalDriver modals;
  std::vector<std::string> categories;
  // The handler has to be registered before the click, which does not return while the modal form
  // is open. It copies the lines out, since the form may be gone afterwards, and then closes it.
  modals.expect("Form_SalesByItemType", [&categories](QDialog& d) {
    categories = lines(*static_cast<TForm_SalesByItemType&>(d).ComboBox_Category);
    testsupport::click(d, "Button_Close");
  });
  main.BitBtn_SalesByItemType->click();
  // Nothing pending means the form really appeared and the handler ran.
  EXPECT_EQ(modals.pending(), 0u);
  // The test never calls loadCategories itself, so a filled list shows that opening through the
  // button loads it.
  EXPECT_EQ(categories, (std::vector<std::string>{"(all)", "General"}));
}

}  // namespace
