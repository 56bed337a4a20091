#pragma once
// The stock manager of a real main window, logged in as the demo manager (every right) against a
// real quenlow-server, listing every demo item (no date filter, every status). The message boxes
// are recorded, the modal dialogs worked by a driver, and the status line's messages kept.
#include <QCheckBox>
#include <QListView>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/datamodule_sqlserver.h"
#include "drops/dropsdata.h"
#include "items/stockmanager.h"
#include "platform/statusline.h"
#include "shell/mainwindow.h"
#include "support/loggedinwindow.h"
#include "support/messageboxrecorder.h"
#include "support/modaldriver.h"
#include "ui/checkedcombobox.h"
#include "ui/recordlist.h"
#include "ui/topbar.h"

namespace stockTest {

inline void exec(const std::string& sql) { DataModule_SQLServer->RunExecQuery(sql); }

// The first column of the first row; -1 when there is none.
inline int number(const std::string& sql) {
  DataSet ds;
  if (!DataModule_SQLServer->RunSelectQuery(ds, sql) || ds.eof()) return -1;
  return ds.field(0).asInteger();
}

inline int itemIdOf(int itemNumber) {
  return number("select ItemId from items where ItemNumber=" + std::to_string(itemNumber));
}

class StockManagerWindow : public testsupport::LoggedInMainWindow {
 protected:
  void SetUp() override {
    // As the program entry connects it (a test before may have taken it away).
    installDropTotalsHook();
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
  void TearDown() override {
    // The sink the program entry connects.
    setStatusLineSink([](const std::string& text) {
      if (!Form_Main) return false;
      Form_Main->showStatusMessage(text);
      return true;
    });
    LoggedInMainWindow::TearDown();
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

  testsupport::MessageBoxRecorder boxes;
  testsupport::ModalDriver driver;
  std::vector<std::string> statusLines;
  TFrame_StockManager* frame = nullptr;
  RecordListView* list = nullptr;
};

}  // namespace stockTest
