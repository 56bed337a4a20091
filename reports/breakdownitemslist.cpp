/*
 * Keeps the items in itemEntries and shows them as a list with their count and total weight below.
 * clear and addItem change the entries alone; showItems then rebuilds rows, total and count
 * together through fillList, so the three agree. Each row carries its item id as key, and that is
 * how a double click gets from the selected row back to the item.
 */
#include "reports/breakdownitemslist.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "invoices/breakdowninvoiceslist.h"
#include "items/itemeditor.h"
#include "platform/qtext.h"
#include "ui/controls.h"
#include "ui/listviewutils.h"
#include "ui/recordlist.h"
#include "ui/windowplace.h"
#include "values/currencytext.h"

TForm_BreakdownItemsList::TForm_BreakdownItemsList(QWidget* owner) : QDialog(owner) {
  setObjectName("TForm_BreakdownItemsList");
  setWindowTitle("Breakdown Items");
  setSizeGripEnabled(true);
  resize(700, 480);
  auto* column = new QVBoxLayout(this);

  RzListView_Items = makeControl<RecordListView>(this, "RzListView_Items");
  setReportListStyle(RzListView_Items);  // the selection stays as visible without the focus
  RzListView_Items->setSortByHeadingClicks(true);
  // fillList adds its cells in this order. A new column needs a matching addCell there, and a
  // change to the 4 passed to reserve.
  RzListView_Items->setColumns({"Number", "Item Name", "Weight", "Collection Post Code"});
  column->addWidget(RzListView_Items, 1);

  auto* bottom = new QHBoxLayout;
  Label_ItemsCount = makeControl<QLabel>(this, "Label_ItemsCount");
  bottom->addWidget(Label_ItemsCount);
  bottom->addStretch(1);
  Label_InvoicesTotalText = makeControl<QLabel>(this, "Label_InvoicesTotalText", "Total Weight");
  Label_TotalWeight = makeControl<QLabel>(this, "Label_TotalWeight", "0.00");
  for (QLabel* label : {Label_InvoicesTotalText, Label_TotalWeight}) {
    // Changing a copy of the label's own font keeps its family and size.
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    bottom->addWidget(label);
  }
  bottom->addStretch(1);
  Button_ExportCSV = makeControl<QPushButton>(this, "Button_ExportCSV", "Export CSV");
  // With auto-default off on both buttons, Enter in the window neither exports nor closes it.
  Button_ExportCSV->setAutoDefault(false);
  Button_Close = makeControl<QPushButton>(this, "Button_Close", "Close");
  Button_Close->setAutoDefault(false);
  bottom->addWidget(Button_ExportCSV);
  bottom->addWidget(Button_Close);
  column->addLayout(bottom);

  // Escape closes the window: QDialog rejects on it.
  connect(Button_Close, &QPushButton::clicked, this, [this] { reject(); });
  connect(Button_ExportCSV, &QPushButton::clicked, this, [this] { Button_ExportCSVClick(); });
  // The clicked index is not passed on: the first press of the double click has already selected
  // the row, and the handler reads the selection.
  connect(RzListView_Items, &QAbstractItemView::doubleClicked, this, [this] { RzListView_ItemsDblClick(); });
  // No entries exist yet, so a new window starts with an empty list and "0 item(s)".
  fillList();
  centreOverOwner(this, owner);
}

TForm_BreakdownItemsList::~TForm_BreakdownItemsList() = default;

void TForm_BreakdownItemsList::clear() { itemEntries.clear(); }

void TForm_BreakdownItemsList::addItem(int itemId, int itemNumber, const std::string& itemName, Currency itemWeight,
                                       const std::string& postCode) {
  // The entry holds its own copies of the texts, so the caller's strings need not outlive the
  // call.
  itemEntries.push_back({itemId, itemNumber, itemName, itemWeight, postCode});
}

void TForm_BreakdownItemsList::showItems() { fillList(); }

void TForm_BreakdownItemsList::fillList() {
  RzListView_Items->clear();
  RecordListRows lines;
  lines.reserve(itemEntries.size(), 4);
  // The exact weights are added, not their two-decimal texts.
  Currency total;
  for (const breakdownItemListEntry_t& entry : itemEntries) {
    lines.addRow(entry.itemId);
    lines.addCell(std::to_string(entry.itemNumber));
    lines.addCell(entry.itemName);
    lines.addCell(formatCurrency(entry.itemWeight, false));
    lines.addCell(entry.postCode);
    // Three weights of 1.004 each show as 1.00 but total 3.012, shown as 3.01; adding the shown
    // texts would give 3.00.
    total += entry.itemWeight;
  }
  // The finished rows are handed over in one go; lines must not be read after the move.
  RzListView_Items->setRows(std::move(lines));
  // Follows setRows, so that the new rows are in place when the columns are sized.
  autoSizeListViewColumns(RzListView_Items, 1.0f, -1);
  Label_TotalWeight->setText(toQ(formatCurrency(total, false)));
  Label_ItemsCount->setText(toQ(std::to_string(itemEntries.size()) + " item(s)"));
}

int TForm_BreakdownItemsList::getSelectedItemId() const {
  const std::vector<int> rows = RzListView_Items->selectedRows();
  // If several rows are selected, the first one in selectedRows() counts.
  return rows.empty() ? -1 : RzListView_Items->key(rows.front());
}

void TForm_BreakdownItemsList::RzListView_ItemsDblClick() {
  const int id = getSelectedItemId();
  // An entry whose id is -1, the default in breakdownItemListEntry_t, looks the same as no
  // selection and opens nothing.
  if (id != -1) openItemEditor(this, id);
}

void TForm_BreakdownItemsList::Button_ExportCSVClick() {
  // The export is given the list widget and not itemEntries, so items added since the last
  // showItems are not in it.
  invoices::exportListToCSV(this, SaveDialog_ExportCSV, RzListView_Items, nullptr);
}
