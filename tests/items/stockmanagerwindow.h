#pragma once
// The stock manager of a real main window, logged in as the demo manager (every right) against a
// real quenlow-server, listing every demo item (no date filter, every status). The message boxes
// are recorded, the modal dialogs worked by a driver, and the status line's messages kept.
#include <QCheckBox>
#include <QListView>
#include <QTabWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contacts/addresspicker.h"
#include "core/datamodule_sqlserver.h"
#include "drops/dropsdata.h"
#include "items/itemtypepicker.h"
#include "items/stockmanager.h"
#include "itemsfixture.h"
#include "platform/statusline.h"
#include "shell/mainwindow.h"
#include "support/loggedinwindow.h"
#include "support/messageboxrecorder.h"
#include "support/modaldriver.h"
#include "ui/checkedcombobox.h"
#include "ui/recordlist.h"
#include "ui/topbar.h"

namespace stockTest {

using itemsTest::exec;
using itemsTest::number;

inline int itemIdOf(int itemNumber) {
  return number("select ItemId from items where ItemNumber=" + std::to_string(itemNumber));
}

class StockManagerWindow : public testsupport::LoggedInMainWindow {
 protected:
  void SetUp() override {
    LoggedInMainWindow::SetUp();
    if (HasFatalFailure()) return;
    frame = form->findChild<TFrame_StockManager*>("Frame_StockManager1");
    ASSERT_NE(frame, nullptr);
    list = frame->RzListView_StockItems;
    form->JvPageControl_Main->setCurrentWidget(form->findChild<QWidget*>("TabSheet_Items"));
    setStatusLineSink([this](const std::string& text) {
      statusLines.push_back(text);
      form->showStatusMessage(text);
      return true;
    });
    listAll();
  }

  // Every item, whatever its status or date.
  void listAll() {
    frame->RzPageControl_StockFilterMode->setCurrentWidget(frame->TabSheet_List);
    frame->CheckBox_DateAdded->setChecked(false);
    frame->JvCheckedComboBox_Statuses->setAllChecked(true);
    frame->Button_ListItemsClick();
  }

  // The list's row of the item with that number; -1 when it is not listed.
  int rowOf(int itemNumber) const { return list->rowOfKey(itemIdOf(itemNumber)); }
  // Exactly those items' rows selected.
  void select(const std::vector<int>& itemNumbers) {
    list->clearSelection();
    for (int n : itemNumbers) {
      const int row = rowOf(n);
      ASSERT_GE(row, 0) << "item " << n << " is not listed";
      list->setRowSelected(row, true);
    }
  }
  // The listed item numbers in list order.
  std::vector<int> listedNumbers() const {
    std::vector<int> out;
    for (int row = 0; row < list->rowCount(); ++row) {
      const std::int64_t at = list->payload(row);
      out.push_back(frame->getRows()[static_cast<size_t>(at)].ItemNumber);
    }
    return out;
  }
  std::string caption() const { return frame->Frame_TopBar_Stock->getCaption(); }

  // The item type picker: the type "Bookcase" chosen by Quick Find.
  static void pickBookcase(QDialog& d) {
    auto& p = static_cast<TForm_ItemTypePicker&>(d);
    testsupport::click(p, "TabButton_QuickFind");
    testsupport::typeText(p, "Edit_QuickFind", "Bookcase");
    ASSERT_GT(p.ListView_QuickFind->topLevelItemCount(), 0);
    p.ListView_QuickFind->setCurrentItem(p.ListView_QuickFind->topLevelItem(0));
    testsupport::click(p, "Button_OK");
  }
  // The address picker: the first address found for "Hollis"; its id into chosen when given.
  static testsupport::ModalDriver::Handler pickHollis(int* chosen = nullptr) {
    return [chosen](QDialog& d) {
      auto& p = static_cast<TForm_AddressPicker&>(d);
      testsupport::typeText(p, "Edit_SearchText", "Hollis");
      p.SearchButtonClick();
      ASSERT_GE(p.ListView_Addresses->topLevelItemCount(), 1);
      p.ListView_Addresses->setCurrentItem(p.ListView_Addresses->topLevelItem(0));
      p.pickHighlightedAddress();
      if (chosen) *chosen = p.getSelectedAddressId();
    };
  }

  testsupport::MessageBoxRecorder boxes;
  testsupport::ModalDriver driver;
  std::vector<std::string> statusLines;
  TFrame_StockManager* frame = nullptr;
  RecordListView* list = nullptr;
};

}  // namespace stockTest
