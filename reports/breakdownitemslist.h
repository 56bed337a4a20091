#pragma once
// "Breakdown Items": the modal window listing the collected items behind one item type row of
// the collections statistics, with each item's number, name, weight and the post code it was
// collected from, the number of items and their exact total weight. A double click opens the
// item in the item editor; "Export CSV" writes the list.
//
//   TForm_BreakdownItemsList window(owner);
//   window.clear();
//   window.addItem(itemId, itemNumber, itemName, itemWeight, postCode);   // once per item
//   window.showItems();
//   showModal(window);
#include <QDialog>

#include <string>
#include <vector>

#include "values/currency.h"

class QFileDialog;
class QLabel;
class QPushButton;
class RecordListView;

struct breakdownItemListEntry_t {
  int itemId = -1;
  int itemNumber = 0;
  std::string itemName;
  Currency itemWeight;  // kilograms
  std::string postCode;
};

class TForm_BreakdownItemsList : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_BreakdownItemsList(QWidget* owner = nullptr);
  ~TForm_BreakdownItemsList() override;

  void clear();
  void addItem(int itemId, int itemNumber, const std::string& itemName, Currency itemWeight,
               const std::string& postCode);
  // Fills the list from the entries, in the order added.
  void showItems();
  // The selected line's item id; -1 when no line is selected.
  int getSelectedItemId() const;

  const std::vector<breakdownItemListEntry_t>& getEntries() const { return itemEntries; }

  void RzListView_ItemsDblClick();
  void Button_ExportCSVClick();

  // Each line's key is its item id.
  RecordListView* RzListView_Items = nullptr;
  QLabel* Label_ItemsCount = nullptr;
  QLabel* Label_InvoicesTotalText = nullptr;
  QLabel* Label_TotalWeight = nullptr;
  QPushButton* Button_Close = nullptr;
  QPushButton* Button_ExportCSV = nullptr;
  QFileDialog* SaveDialog_ExportCSV = nullptr;  // made at the first export

 private:
  void fillList();

  std::vector<breakdownItemListEntry_t> itemEntries;
};
