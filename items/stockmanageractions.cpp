// The stock manager's item actions: its toolbar, the list's pop-up menu, a double click or Enter
// on a row or a tile, and "Scan Item Barcode". An action on one item takes the current row of the
// active items page once the list has exactly one selected row; an action on several takes the
// selected rows in list order. Actions that change items reload the list keeping its selection
// and scroll position.
#include <QAction>
#include <QFileDialog>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>

#include <algorithm>

#include "attachments/attachmentsmanager.h"
#include "contacts/addresspicker.h"
#include "core/localoptions.h"
#include "core/remoteoptions.h"
#include "drops/newdropflow.h"
#include "items/batches.h"
#include "items/itemduplicate.h"
#include "items/itemeditor.h"
#include "items/items.h"
#include "items/itemsstatuschange.h"
#include "items/stockmanager.h"
#include "operators/operator.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "platform/statusline.h"
#include "printing/labelprint.h"
#include "printing/printjob.h"
#include "till/basket.h"
#include "ui/messageslist.h"
#include "ui/recordlist.h"
#include "ui/scanitems.h"
#include "values/csvfile.h"
#include "values/currencytext.h"

namespace {

// Carries out the item actions by turning what is selected in the list into item ids, handing
// these to dialogs and helper classes, and reloading the list where the items may have changed.
// connectActions ties buttons, menu entries and double clicks to the handlers, so the widgets and
// buildPopupMenu's actions must exist before it runs. Most handlers first check the selection or
// the operator's rights, then work, then call loadItems(true). An id of -1 stands for "no item"
// throughout. Printing reads the frame's rows through each line's payload, while the CSV export
// takes the list widget itself.
void errorBox(const std::string& caption, const std::string& text) { showMessageBox(caption, text, MsgIcon::Error); }

}  // namespace

// ---- wiring ---------------------------------------------------------------------------------

void TFrame_StockManager::buildPopupMenu() {
  // The frame is the menu's parent and the menu is the parent of its actions, so Qt deletes them
  // all with the frame.
  PopupMenu_Stock = new QMenu(this);
  PopupMenu_Stock->setObjectName("PopupMenu_Stock");
  auto add = [this](const char* name, const char* caption) {
    QAction* a = PopupMenu_Stock->addAction(caption);
    a->setObjectName(name);
    return a;
  };
  Menu_EditItem1 = add("Menu_EditItem1", "Edit Item");
  AddtoSellList1 = add("AddtoSellList1", "Add to Sell List");
  Menu_ItemAttachments1 = add("Menu_ItemAttachments1", "Item Attachments");
  PopupMenu_Stock->addSeparator();
  Menu_DuplicateItem1 = add("Menu_DuplicateItem1", "Duplicate Item");
  PopupMenu_Stock->addSeparator();
  Menu_RefreshList1 = add("Menu_RefreshList1", "Refresh List");
  PopupMenu_Stock->addSeparator();
  Menu_Cancel1 = add("Menu_Cancel1", "Cancel");  // only closes the menu

  // Without this policy Qt does not emit customContextMenuRequested, and the connection below
  // would never fire.
  RzListView_StockItems->setContextMenuPolicy(Qt::CustomContextMenu);
  // For a scrolling view the position comes in viewport coordinates, so it is mapped from the
  // viewport; mapping from the list itself would shift the menu by the height of a header. popup
  // returns at once, and the chosen action arrives through its own triggered signal.
  connect(RzListView_StockItems, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    PopupMenu_Stock->popup(RzListView_StockItems->viewport()->mapToGlobal(at));
  });
}

// Reads the widget pointers as they are at the time of the call, so anything built later stays
// unconnected. Call it once per frame: a second call would add a second set of connections, and
// one click would then run its handler twice.
void TFrame_StockManager::connectActions() {
  // The table takes only handlers without parameters or result, which is why loadItems(true) is
  // reached through Menu_RefreshList1Click.
  const std::pair<QAction*, void (TFrame_StockManager::*)()> actions[] = {
      {ToolButton_NewItem, &TFrame_StockManager::ToolButton_NewItemClick},
      {ToolButton_EditItem, &TFrame_StockManager::ToolButton_EditItemClick},
      {ToolButton_ViewLastAddedItem, &TFrame_StockManager::ToolButton_ViewLastAddedItemClick},
      {ToolButton_SelectAll, &TFrame_StockManager::ToolButton_SelectAllClick},
      {ToolButton_CreateDropFromItems, &TFrame_StockManager::ToolButton_CreateDropFromItemsClick},
      {ToolButton_ChangeStatus, &TFrame_StockManager::ToolButton_ChangeStatusClick},
      {ToolButton_DuplicateItem, &TFrame_StockManager::ToolButton_DuplicateItemClick},
      {ToolButton_ItemFileAttachments, &TFrame_StockManager::openSelectedItemAttachments},
      {ToolButton_PrintBarcodeLabels, &TFrame_StockManager::ToolButton_PrintBarcodeLabelsClick},
      {ToolButton_DeleteItem, &TFrame_StockManager::ToolButton_DeleteItemClick},
      {ToolButton_RefreshList, &TFrame_StockManager::ToolButton_RefreshListClick},
      {ToolButton_ResetList, &TFrame_StockManager::ToolButton_ResetListClick},
      {ToolButton_PrintList, &TFrame_StockManager::ToolButton_PrintListClick},
      {ToolButton_ExportCSV, &TFrame_StockManager::ToolButton_ExportCSVClick},
      {ToolButton_ViewItemsBatch, &TFrame_StockManager::ToolButton_ViewItemsBatchClick},
      {ToolButton_CreateNewBatchFromItems, &TFrame_StockManager::ToolButton_CreateNewBatchFromItemsClick},
      {ToolButton_AddItemsToExistingBatch, &TFrame_StockManager::ToolButton_AddItemsToExistingBatchClick},
      {ToolButton_AddToSellList, &TFrame_StockManager::ToolButton_AddToSellListClick},
      {Menu_EditItem1, &TFrame_StockManager::editSelectedItem},
      {AddtoSellList1, &TFrame_StockManager::addSelectedItemsToBasket},
      {Menu_ItemAttachments1, &TFrame_StockManager::openSelectedItemAttachments},
      {Menu_DuplicateItem1, &TFrame_StockManager::duplicateSelectedItem},
      {Menu_RefreshList1, &TFrame_StockManager::Menu_RefreshList1Click},
  };
  // The init-capture copies the member pointer into the lambda: a structured binding cannot be
  // captured by plain name in C++17, and the local table is gone by the time an action is
  // triggered. The lambda leaves out the signal's checked flag.
  for (const auto& [action, handler] : actions)
    connect(action, &QAction::triggered, this, [this, handler = handler] { (this->*handler)(); });

  // The index only decides whether a row was hit; a double click elsewhere gives a negative row
  // and is ignored. What gets edited is then taken from the selection, not from this index.
  connect(RzListView_StockItems, &QAbstractItemView::doubleClicked, this,
          [this](const QModelIndex& at) {
            if (RzListView_StockItems->rowOf(at) >= 0) RzListView_StockItemsDblClick();
          });
  // Lets the frame's eventFilter see the list's events before the list handles them.
  RzListView_StockItems->installEventFilter(this);
  connect(ListBox_ItemTiles, &QAbstractItemView::doubleClicked, this, [this] { ListBox_ItemTilesDblClick(); });

  connect(BitBtn_Batch_SelectBatch, &QPushButton::clicked, this, [this] { BitBtn_Batch_SelectBatchClick(); });
  connect(BitBtn_Batch_NewBatch, &QPushButton::clicked, this, [this] { BitBtn_Batch_NewBatchClick(); });
  connect(BitBtn_Batch_EditBatch, &QPushButton::clicked, this, [this] { BitBtn_Batch_EditBatchClick(); });
  connect(BitBtn_Batch_AddExistingItem, &QPushButton::clicked, this, [this] { BitBtn_Batch_AddExistingItemClick(); });
  connect(BitBtn_Batch_AddToCheckout, &QPushButton::clicked, this, [this] { BitBtn_Batch_AddToCheckoutClick(); });
  connect(BitBtn_Batch_DeleteBatch, &QPushButton::clicked, this, [this] { BitBtn_Batch_DeleteBatchClick(); });
  connect(BitBtn_Batch_RemoveItem, &QPushButton::clicked, this, [this] { BitBtn_Batch_RemoveItemClick(); });
}

// 13 is the carriage return that Enter gives; other keys do nothing here.
void TFrame_StockManager::RzListView_StockItemsKeyPress(char key) {
  if (key == 13) editSelectedItem();
}

// ---- the selection ----------------------------------------------------------------------------

std::vector<int> TFrame_StockManager::getSelectedItemIds() const {
  // Each line's key is its item id.
  std::vector<int> ids = RzListView_StockItems->selectedKeys();
  // Drops the lines without an item and keeps the order of the rest: keys 12, -1, 40 become 12,
  // 40. The result can thus be shorter than selectedCount, or empty although rows are selected.
  ids.erase(std::remove(ids.begin(), ids.end(), -1), ids.end());
  return ids;
}

std::vector<int> TFrame_StockManager::getListedItemIds() const {
  std::vector<int> ids;
  const int count = RzListView_StockItems->rowCount();
  // The row count is an upper limit, as lines with key -1 are skipped below.
  ids.reserve(static_cast<size_t>(count));
  for (int row = 0; row < count; ++row)
    if (const int id = RzListView_StockItems->key(row); id != -1) ids.push_back(id);
  return ids;
}

void TFrame_StockManager::ToolButton_SelectAllClick() { RzListView_StockItems->selectAll(); }

// ---- one item -----------------------------------------------------------------------------------

bool TFrame_StockManager::editItem(int itemId) {
  // The editor lives only in this call, so whether it saved has to be read before returning. If
  // the item cannot be loaded the window is not shown, and the answer comes from an editor nobody
  // has used.
  TForm_EditItem editor(window());
  if (editor.loadItem(itemId, false)) showModal(editor);
  return editor.wasSaved();
}

void TFrame_StockManager::newItem() {
  // Stays -1 when no address is picked, which selects the creation call without an address further
  // down.
  int addressId = -1;
  {
    // The block destroys the picker before the item type is asked for; only the id outlives it.
    TForm_AddressPicker picker(window());
    picker.initialise("New Item's Supplier/Donor Address (press Cancel if no address)");
    showModal(picker);
    addressId = picker.getSelectedAddressId();
  }
  // Both ask for the item type (and the status) and open the editor on the new item.
  const int itemId = addressId == -1 ? createNewItem(true) : createItemFromType(true, -1, "", 1, addressId, -1, false);
  // Nothing was created, so there is nothing to put in a batch and no reason to reload.
  if (itemId == -1) return;
  // The item joins the batch before the reload, so that the batch's list can already include it.
  // In batch mode with no batch chosen it is created without being added to one.
  if (batchMode && hasCurrentBatch()) addItemToBatch(batchId, itemId);
  loadItems(true);
}

// Counts the list's rows even while the tiles page is showing. A row without an item counts too,
// so callers still have to test the id for -1 after this returns true.
bool TFrame_StockManager::checkOneRowSelected() {
  const int selected = RzListView_StockItems->selectedCount();
  if (selected == 0) {
    showNoItemSelected();
    return false;
  }
  if (selected > 1) {
    showMultipleItemsSelected();
    return false;
  }
  return true;
}

void TFrame_StockManager::editSelectedItem() {
  if (!checkOneRowSelected()) return;
  const int itemId = getSelectedItemId();
  // The one selected row may hold no item; the action then ends without a message.
  if (itemId == -1) return;
  // An editor closed without saving leaves the list as it is and spares a reload.
  if (editItem(itemId)) loadItems(true);
}

// Opens the documents without reloading the list afterwards.
void TFrame_StockManager::openSelectedItemAttachments() {
  if (!checkOneRowSelected()) return;
  const int itemId = getSelectedItemId();
  if (itemId != -1) openAttachmentsManager(window(), itemId, -1);
}

void TFrame_StockManager::ToolButton_ViewLastAddedItemClick() {
  // Independent of the selection: the item need not be in the list at all.
  const int itemId = getLastCreatedItemId();
  if (itemId == -1) {
    errorBox("No Item", "The last created item does not exist or no items have been created during this session");
    return;
  }
  if (editItem(itemId)) loadItems(true);
}

void TFrame_StockManager::Button_Items_QuickScanClick() {
  int itemId = -1;
  {
    // The scan window is destroyed at the end of this block, before the editor opens, so the id is
    // copied out first. Cancelling leaves the whole method, with neither editor nor reload.
    TEPOS_Form_ScanItems scan(window());
    scan.setup(true);
    showModal(scan);
    if (!scan.wasConfirmed()) return;
    // A line that is no item gives -1, which the editor reports as an invalid item.
    itemId = scan.getItemId(0);
  }
  // The result is not used: the list is reloaded whether or not the editor saved.
  editItem(itemId);
  loadItems(true);
}

void TFrame_StockManager::duplicateSelectedItem() {
  const int selected = RzListView_StockItems->selectedCount();
  if (selected == 0) {
    showNoItemSelected();
    return;
  }
  // The missing item is tested before the multiple selection, so with several rows selected and no
  // item on the current row the "No Item Selected" message is the one shown.
  const int itemId = getSelectedItemId();
  if (itemId == -1) {
    errorBox("No Item Selected",
             "Cannot duplicate item as there is no item selected.  Please select an item in the list and try again");
    return;
  }
  // With three rows selected the current row still gives a valid id, so the count has to be tested
  // separately before the dialog opens.
  if (selected > 1) {
    errorBox("Multiple Items Selected",
             "Multiple items are selected, duplicates may only be created from a one source item at a time.  Select "
             "exactly one item and try again.");
    return;
  }
  {
    TForm_Item_Duplicate dialog(window());
    dialog.setup(itemId, true);
    showModal(dialog);
  }
  // The dialog is not asked for its outcome; the list is reloaded even after a cancel.
  loadItems(true);
}

// ---- the selection's items ------------------------------------------------------------------

void TFrame_StockManager::deleteSelectedItems() {
  const int selected = RzListView_StockItems->selectedCount();
  if (selected == 0) {
    showNoItemSelected();
    return;
  }
  // The operator's right is checked before the question, so nobody confirms a delete that would
  // then be refused.
  if (!currentOperator.checkAllowDeleteItems(true)) return;
  // The wording follows the number of selected rows: 1 asks about "this item", 2 or more about
  // "all of the selected items".
  const MsgButton answer =
      selected == 1
          ? showMessageBox("Confirm", "Are you sure that you want to delete this item and all associated attachments?",
                           MsgIcon::Question, MsgYes | MsgNo)
          : showMessageBox("Confirm Multiple Delete",
                           "Are you sure that you want to delete all of the selected items and their associated "
                           "attachments?",
                           MsgIcon::Question, MsgYes | MsgNo);
  if (answer != MsgYes) return;
  // Each item in its own transaction; one that is refused has said why and the others still go.
  for (int itemId : getSelectedItemIds()) deleteItem(itemId, false, false);
  // One reload after the whole run, even if some deletes were refused, since others may have gone
  // through.
  loadItems(true);
}

void TFrame_StockManager::ToolButton_ChangeStatusClick() {
  if (!currentOperator.checkAllowBulkEditItemProperties(true)) return;
  bool applied = false;
  {
    // The block ends the dialog's life before the reload, so its outcome is kept in applied. An
    // empty selection is not stopped here: the dialog then opens with no items added.
    TForm_ItemsStatusChange dialog(window());
    dialog.reset();
    for (int itemId : getSelectedItemIds()) dialog.addItem(itemId);
    showModal(dialog);
    applied = dialog.wasApplied();
  }
  if (applied) loadItems(true);
}

void TFrame_StockManager::printSelectedItemLabels() {
  if (RzListView_StockItems->selectedCount() == 0) {
    showNoItemSelected();
    return;
  }
  // One label object for the run: the template is read once.
  LabelClass label;
  // Failures are collected, so one bad label does not hold up the rest. Each error text is fetched
  // right after its failed call, before the next label is printed, and the window appears once at
  // the end, only if there is something to tell.
  TForm_MessagesList messages(window());
  messages.reset("Label Printing Error");
  for (int itemId : getSelectedItemIds())
    if (!label.printItemLabel(itemId)) messages.addMessage(label.getLastError());
  if (messages.getMessageCount() > 0) showModal(messages);
}

void TFrame_StockManager::addItemsToBasket(const std::vector<int>& itemIds) {
  TForm_MessagesList messages(window());
  messages.reset("One or more items were not added.");
  TFrame_Basket* basket = mainWindowBasket();
  for (int itemId : itemIds) {
    // Tested inside the loop so that each item gets its own line: three items without a basket
    // give three messages in one window, and an empty list gives no window.
    if (!basket) {
      messages.addMessage("Item " + std::to_string(getItemNumber(itemId)) +
                          " was not added: there is no basket on this window.");
      continue;
    }
    if (basket->addItem(itemId))
      showStatusLine("Added item " + std::to_string(getItemNumber(itemId)) + " to basket");
    else
      messages.addMessage(basket->getLastError());
  }
  if (messages.getMessageCount() > 0) showModal(messages);
}

void TFrame_StockManager::addSelectedItemsToBasket() {
  // Counts rows, not items: a selection made up only of rows without an item passes this test, and
  // then nothing is added and nothing is shown.
  if (RzListView_StockItems->selectedCount() == 0) {
    showNoItemSelected();
    return;
  }
  addItemsToBasket(getSelectedItemIds());
}

void TFrame_StockManager::ToolButton_CreateDropFromItemsClick() {
  if (RzListView_StockItems->selectedCount() == 0) {
    showNoItemSelected();
    return;
  }
  // The ids are copied out before the drop dialogs run. The proposed date is today plus the
  // default gap in days, so a gap of 2 on the 10th proposes the 12th.
  const std::vector<int> itemIds = getSelectedItemIds();
  // The address is asked for; the items go on the drop as deliveries.
  createDropFromItems(remoteOptions.NoAddressId, DateTime::now().addDays(remoteOptions.DefaultDeliveryGap),
                      remoteOptions.DefaultDeliveryDropSlotId, remoteOptions.DefaultDeliveryVanId, true, itemIds, true);
  // Reloads without asking whether a drop was created.
  loadItems(true);
}

// ---- the list ---------------------------------------------------------------------------------

void TFrame_StockManager::printList() {
  const int count = RzListView_StockItems->rowCount();
  if (count == 0) {
    errorBox("Nothing to Print", "There are no entries in the list");
    return;
  }
  PrintJobClass job;
  // A job that could not begin is left without endJob, after showing its error.
  if (!job.beginJob(localOptions.regularPrinterName, localOptions.regularPrinterAsk, "Stock List", true, true,
                    localOptions.regularPrinterLandscape)) {
    errorBox("Cannot Print", job.getLastError());
    return;
  }
  // The order of these calls fixes the column numbers used by printCell below, 0 for Number up to
  // 5 for Location, so a column added or moved here needs its cell renumbered there. All columns
  // are declared before the headings are printed.
  job.addColumn("Number", 10);
  job.addColumn("Category", 15);
  job.addColumn("Name", 35);
  job.addColumn("Price", 10);
  job.addColumn("Status", 10);
  job.addColumn("Location", 15);
  job.printColumnHeadings();
  // The cells come from the rows, whatever columns the list shows.
  for (int line = 0; line < count; ++line) {
    const std::int64_t at = RzListView_StockItems->payload(line);
    // The payload is an index into rows, and a line whose index lies outside is skipped: with 20
    // rows, both -1 and 20 are. The test comes before the cast to size_t, which would turn -1 into
    // a huge index.
    if (at < 0 || at >= static_cast<std::int64_t>(rows.size())) continue;
    const itemData_t& row = rows[static_cast<size_t>(at)];
    // The item's visible number is printed, not its id. The text cells below are views into the
    // frame's row texts and are copied into strings for the job.
    job.printCell(0, std::to_string(row.ItemNumber));
    job.printCell(1, std::string(row.CategoryName));
    job.printCell(2, std::string(row.ItemName));
    job.printCell(3, formatCurrency(row.priceGross, true));
    job.printCell(4, std::string(row.ItemStatusName));
    job.printCell(5, std::string(row.LocationName));
  }
  job.endJob();
}

void TFrame_StockManager::ToolButton_ExportCSVClick() {
  // The right to export is checked first, so an operator without it is not told whether the list
  // is empty.
  if (!currentOperator.checkAllowExportData(true)) return;
  if (RzListView_StockItems->rowCount() == 0) {
    errorBox("No Data to Export", "There is no data to export");
    return;
  }
  QFileDialog& dialog = *exportDialog();
  // Cancelling ends the export silently. The test for an empty selection guards the front() call
  // below, which needs at least one file.
  if (showModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  CSVFile csv;
  if (!csv.exportListView(fromQ(dialog.selectedFiles().front()), RzListView_StockItems,
                          localOptions.openCSV))
    errorBox("", csv.getLastError());
}
