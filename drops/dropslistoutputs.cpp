// The drops diary's small outputs beside the drop sheets: the list exported to a CSV file, the
// map of and directions to the selected drop's address, the collection item labels of the
// selected drops, and the selected drop's history.
#include <algorithm>
#include <string>
#include <vector>

#include "contacts/addressmap.h"
#include "core/datamodule_sqlserver.h"
#include "database/databaseerror.h"
#include "drops/drophistory.h"
#include "drops/dropslist.h"
#include "drops/listexport.h"
#include "platform/messagebox.h"
#include "printing/labelprint.h"
#include "ui/recordlist.h"

// Turns the list's rows and selection into output. The history, map and directions methods take
// the single selected drop and do nothing when its id is -1, while label printing walks the rows
// and handles one drop at a time. Labels go through printDropCollectionLabels, whose result tells
// the row loops whether to go on. connectOutputActions ties the buttons and menu entries to these
// methods and to printDropsLists.
void TFrame_DropsList::showSelectedDropHistory() {
  const int dropId = getSelectedDropId();
  if (dropId == -1) return;
  showDropHistory(dropId);
}

void TFrame_DropsList::exportListToCsv() { exportListViewToCsv(this, SaveDialog_ExportCSV, RzListView_Drops); }

void TFrame_DropsList::viewSelectedDropMap() {
  // Without a selected drop there is no address to look up, so nothing is opened.
  if (getSelectedDropId() == -1) return;
  openAddressMap(getSelectedDropAddressId());
}

void TFrame_DropsList::viewSelectedDropDirections() {
  if (getSelectedDropId() == -1) return;
  openAddressDirections(getSelectedDropAddressId());
}

// A linear search. moveSelectedDrops uses it to find the moved drops' rows after a refresh; its
// list holds no -1, so rows without a drop never match.
bool TFrame_DropsList::containsDropId(const std::vector<int>& dropIds, int id) {
  return std::find(dropIds.begin(), dropIds.end(), id) != dropIds.end();
}

bool TFrame_DropsList::printDropCollectionLabels(int dropId) {
  LabelClass label;
  std::vector<int> itemIds;
  try {
    // delivery=0 limits the labels to the items being collected on the drop; delivered ones get
    // none.
    itemIds = mainDatabase().selectIds("select fkItemId from ItemDropLinks where fkDropId=" + std::to_string(dropId) +
                                       " and delivery=0");
  } catch (const DatabaseError& e) {
    showMessageBox(this, "", e.what(), MsgIcon::Error);
    return false;
  }
  bool allPrinted = true;
  for (int itemId : itemIds) {
    // A failed label is reported and the loop goes on with the drop's other items. With three
    // items and the second failing, the third is still tried, but the result is false and the
    // callers stop before the next drop.
    if (label.printItemLabel(itemId)) continue;
    showMessageBox(this, "", label.getLastError(), MsgIcon::Error);
    allPrinted = false;
  }
  return allPrinted;
}

void TFrame_DropsList::printSelectedDropsLabels() {
  for (int row = 0; row < RzListView_Drops->rowCount(); ++row) {
    if (!RzListView_Drops->isRowSelected(row)) continue;
    const int dropId = getDropIdAt(row);
    // A row without a drop is skipped; a drop with a failure ends the run.
    if (dropId != -1 && !printDropCollectionLabels(dropId)) return;
  }
}

void TFrame_DropsList::printAllDropsLabels() {
  for (int row = 0; row < RzListView_Drops->rowCount(); ++row) {
    const int dropId = getDropIdAt(row);
    if (dropId != -1 && !printDropCollectionLabels(dropId)) return;
  }
}

void TFrame_DropsList::connectOutputActions() {
  // A button and its menu twin run the same method, so a change to one belongs in the other too.
  connectAction(ToolButton_DropHistory, [this] { showSelectedDropHistory(); });
  connectAction(ViewDropHistory1, [this] { showSelectedDropHistory(); });
  connectAction(ToolButton_ExportListToCsv, [this] { exportListToCsv(); });
  connectAction(ToolButton_ViewMap, [this] { viewSelectedDropMap(); });
  connectAction(ToolButton_ViewDirections, [this] { viewSelectedDropDirections(); });
  connectAction(ToolButton_PrintItemLabels, [this] { printSelectedDropsLabels(); });
  connectAction(PrintCollectionItemLabelsforSelectedDrops1, [this] { printSelectedDropsLabels(); });
  connectAction(PrintCollectionItemLabelsforAllDropsinList1, [this] { printAllDropsLabels(); });
  connectAction(ToolButton_PrintAllDrops, [this] { printDropsLists(true, false); });
  connectAction(PrintSeperateListsforEachVan1, [this] { printDropsLists(true, false); });
  connectAction(PrintOneListforallVans1, [this] { printDropsLists(false, false); });
  connectAction(ToolButton_PrintSelectedDrops, [this] { printDropsLists(true, true); });
}
