// The stock manager's batch mode: while the Batch page is the active filter page the list shows
// the items of one batch, which the page's buttons choose, create, edit and delete, and to which
// they add items, remove them or send them all to the till basket. On entry the toolbar's state
// is saved; while no batch is chosen the list is hidden and the whole toolbar disabled; leaving
// enables the toolbar again. The batch chosen is kept for the next visit until the next log-in.
#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/remoteoptions.h"
#include "items/batches.h"
#include "items/stockmanager.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "ui/controls.h"
#include "ui/entrydialogs.h"
#include "ui/recordlist.h"

QWidget* TFrame_StockManager::buildBatchPage() {
  auto* page = makeControl<QWidget>(RzPageControl_StockFilterMode, "TabSheet_Batch");
  auto* row = new QHBoxLayout(page);
  auto add = [page, row](const char* name, const char* caption) {
    auto* b = makeControl<QPushButton>(page, name, caption);
    b->setAutoDefault(false);
    row->addWidget(b);
    return b;
  };
  BitBtn_Batch_SelectBatch = add("BitBtn_Batch_SelectBatch", "Select Batch");
  BitBtn_Batch_NewBatch = add("BitBtn_Batch_NewBatch", "New Batch");
  BitBtn_Batch_EditBatch = add("BitBtn_Batch_EditBatch", "Edit Batch");
  BitBtn_Batch_AddExistingItem = add("BitBtn_Batch_AddExistingItem", "Add Existing Item");
  BitBtn_Batch_AddToCheckout = add("BitBtn_Batch_AddToCheckout", "Add to Checkout");
  BitBtn_Batch_DeleteBatch = add("BitBtn_Batch_DeleteBatch", "Delete Batch");
  BitBtn_Batch_RemoveItem = add("BitBtn_Batch_RemoveItem", "Remove Item");
  row->addStretch(1);
  return page;
}

void TFrame_StockManager::setToolbarActionEnabled(QAction* action, bool enabled) { action->setEnabled(enabled); }

void TFrame_StockManager::setItemsShown(bool shown) {
  RzListView_StockItems->setVisible(shown);
  ListBox_ItemTiles->setVisible(shown);
}

bool TFrame_StockManager::hasCurrentBatch() const { return batchId != -1 && batchId != remoteOptions.NoBatchId; }

void TFrame_StockManager::RzPageControl_StockFilterModeChange() {
  const bool batchPage = RzPageControl_StockFilterMode->currentWidget() == TabSheet_Batch;
  if (batchPage && !batchMode)
    enterBatchMode();
  else if (!batchPage && batchMode)
    leaveBatchMode();
}

void TFrame_StockManager::enterBatchMode() {
  batchMode = true;
  ToolButton_ResetList->setEnabled(false);
  ToolButton_ViewItemsBatch->setEnabled(false);
  const QList<QAction*> actions = ToolBar_Stock->actions();
  savedToolbarStates.assign(static_cast<size_t>(actions.size()), false);
  for (qsizetype i = 0; i < actions.size(); ++i) savedToolbarStates[static_cast<size_t>(i)] = actions[i]->isEnabled();
  updateBatchView(false);
  // A batch kept from an earlier visit is listed at once.
  if (batchId != -1) loadItems(false);
}

void TFrame_StockManager::leaveBatchMode() {
  batchMode = false;
  for (QAction* action : ToolBar_Stock->actions()) setToolbarActionEnabled(action, true);
  setItemsShown(true);
}

void TFrame_StockManager::updateBatchView(bool reload) {
  if (!batchMode) return;
  // A batch deleted elsewhere is found missing here.
  if (getBatchNumber(batchId) == -1) batchId = -1;
  const bool current = batchId != -1;
  for (QPushButton* b : {BitBtn_Batch_EditBatch, BitBtn_Batch_AddExistingItem, BitBtn_Batch_AddToCheckout,
                         BitBtn_Batch_DeleteBatch, BitBtn_Batch_RemoveItem})
    b->setEnabled(current);
  const QList<QAction*> actions = ToolBar_Stock->actions();
  for (qsizetype i = 0; i < actions.size(); ++i) {
    const size_t at = static_cast<size_t>(i);
    setToolbarActionEnabled(actions[i], current && at < savedToolbarStates.size() && savedToolbarStates[at]);
  }
  setItemsShown(current);
  if (reload) loadItems(false);
}

void TFrame_StockManager::showBatch(int id) {
  batchId = id;
  if (batchMode)
    updateBatchView(true);
  else
    RzPageControl_StockFilterMode->setCurrentWidget(TabSheet_Batch);  // enters batch mode and lists it
}

void TFrame_StockManager::viewSelectedItemsBatch() {
  if (!checkOneRowSelected()) return;
  const int id = getSelectedBatchId();
  if (id == -1 || id == remoteOptions.NoBatchId) return;
  showBatch(id);
}

void TFrame_StockManager::addListedItemsToBasket() {
  if (!batchMode) return;
  addItemsToBasket(getListedItemIds());
}

// ---- the Batch page's buttons -----------------------------------------------------------------

void TFrame_StockManager::BitBtn_Batch_SelectBatchClick() {
  TForm_EnterBatchNumber dialog(window());
  dialog.reset();
  showModal(dialog);
  if (!dialog.wasConfirmed()) return;
  batchId = dialog.getBatchId();
  updateBatchView(true);
}

void TFrame_StockManager::BitBtn_Batch_NewBatchClick() {
  const int id = createBatch(true);
  if (id == -1) return;
  batchId = id;
  updateBatchView(true);
}

void TFrame_StockManager::BitBtn_Batch_EditBatchClick() {
  if (!batchMode || !hasCurrentBatch()) return;
  bool saved = false;
  {
    TForm_BatchEdit editor(window());
    editor.loadBatch(batchId);
    showModal(editor);
    saved = editor.wasSaved();
  }
  if (saved) loadItems(true);
}

void TFrame_StockManager::BitBtn_Batch_AddExistingItemClick() {
  if (batchId == -1) return;
  {
    TForm_EnterItemNumber dialog(window());
    dialog.setup();
    showModal(dialog);
    if (dialog.wasConfirmed() && dialog.getItemId() != -1) addItemToBatch(batchId, dialog.getItemId());
  }
  loadItems(true);
}

void TFrame_StockManager::BitBtn_Batch_DeleteBatchClick() {
  if (!hasCurrentBatch()) return;
  if (!deleteBatch(batchId, true, true)) return;
  batchId = -1;
  updateBatchView(true);
}

void TFrame_StockManager::BitBtn_Batch_RemoveItemClick() {
  if (RzListView_StockItems->selectedCount() == 0) return;
  if (showMessageBox("Confirm",
                     "Are you sure that you want to remove the selected items from this batch (the items will not be "
                     "deleted)?",
                     MsgIcon::Question, MsgYes | MsgNo) != MsgYes)
    return;
  for (int itemId : getSelectedItemIds()) removeItemFromBatch(itemId);
  loadItems(true);
}

// ---- the toolbar's batch actions ----------------------------------------------------------------

void TFrame_StockManager::ToolButton_CreateNewBatchFromItemsClick() {
  if (RzListView_StockItems->selectedCount() == 0) {
    showNoItemSelected();
    return;
  }
  const int id = createBatch(true);
  if (id == -1 || id == remoteOptions.NoBatchId) return;
  for (int itemId : getSelectedItemIds()) addItemToBatch(id, itemId);
  loadItems(true);
}

void TFrame_StockManager::ToolButton_AddItemsToExistingBatchClick() {
  if (RzListView_StockItems->selectedCount() == 0) {
    showNoItemSelected();
    return;
  }
  int id = -1;
  {
    TForm_EnterBatchNumber dialog(window());
    dialog.reset();
    showModal(dialog);
    if (!dialog.wasConfirmed()) return;
    id = dialog.getBatchId();
  }
  if (id == -1) return;
  for (int itemId : getSelectedItemIds()) addItemToBatch(id, itemId);
  // Outside batch mode this reloads nothing: the Batch column shows the old numbers until the
  // next load.
  updateBatchView(true);
}
