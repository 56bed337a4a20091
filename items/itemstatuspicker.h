#pragma once
// The dialog in which an operator picks an item status from five views of the status list; a
// status is accepted only when the current operator may move an item from the status the
// caller gave (-1 for none) to it. Create, setup, show modally, read the getters, free.
#include <QDialog>

#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QTabBar;
class QTreeWidget;
class TFrame_TopBar;

struct statusPickerEntry_t {
  int ItemStatusId = -1;
  bool discarded = false;
  bool CountAsStock = false;
  bool AvailableStock = false;
  bool NotStockAfterDelivery = false;
  std::string ItemStatusName;
};

// A status entry marked for quick picking.
struct QuickPickStatusPickerEntry_t {
  int index = -1;
};

// A status that items have, with how many; index -1 when the status is not among the entries.
struct mostCommonStatusPickerEntry_t {
  int index = -1;
  int count = 0;
};

class TForm_ItemStatusPicker : public QDialog {
  Q_OBJECT
 public:
  enum Tab { QuickPickTab = 0, ShowAllTab, InStockTab, DiscardedTab, MostCommonTab };

  explicit TForm_ItemStatusPicker(QWidget* owner = nullptr);

  // Reads the statuses and shows the Quick Pick List.
  void setup(int currentStatusId);
  bool wasPicked() const { return picked_; }
  int getStatusId() const { return acceptedStatusId_; }  // -1 when none was accepted
  // The status of the highlighted row; -1 when none is highlighted.
  int getHighlightedStatusId() const;

  void selectTab(int index);
  void Button_SelectClick();
  void Button_CancelClick();

  TFrame_TopBar* Frame_TopBar1 = nullptr;
  QTabBar* TabBar_Statuses = nullptr;
  QLabel* Label_Hint = nullptr;
  QTreeWidget* ListView_Statuses = nullptr;
  QPushButton* Button_Select = nullptr;
  QPushButton* Button_Cancel = nullptr;

 private:
  void fillList();
  void readMostCommon();
  void addRow(int entryIndex, const std::string& text);

  int currentStatusId_ = -1;
  int selectedTab_ = QuickPickTab;
  int acceptedStatusId_ = -1;
  bool picked_ = false;
  bool mostCommonRead_ = false;
  std::vector<statusPickerEntry_t> entries_;
  std::vector<QuickPickStatusPickerEntry_t> quickPick_;
  std::vector<mostCommonStatusPickerEntry_t> mostCommon_;
};
