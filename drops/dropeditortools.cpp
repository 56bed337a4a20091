// The drop editor's job change through the job picker and its item tools: status and property
// change, batches, item and sold labels, select all, the column chooser, bulk creation of items
// for the drop and the drop's history, with their menu entries.
#include <QAction>
#include <QApplication>
#include <QDate>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "contacts/addresspickerframe.h"
#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "database/recordeditor.h"
#include "drops/dropeditor.h"
#include "drops/drophistory.h"
#include "drops/dropselect.h"
#include "drops/listexport.h"
#include "items/batches.h"
#include "items/bulkcreateitems.h"
#include "items/items.h"
#include "items/itemsstatuschange.h"
#include "operators/operator.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "printing/labelprint.h"
#include "printing/soldlabels.h"
#include "ui/entrydialogs.h"
#include "ui/fieldchooser.h"
#include "ui/listviewutils.h"
#include "ui/messageslist.h"
#include "ui/progress.h"

// Needs the buttons and menu actions to exist already, as connect takes their pointers at the time
// of the call. Calling it a second time would make each click run its handler twice.
void TForm_EditDrop::connectItemTools() {
  connect(ToolButton_ChangeJob, &QPushButton::clicked, this, &TForm_EditDrop::ToolButton_ChangeJobClick);
  // The handlers share one signature, so a new tool button needs just another pair in this table.
  const std::pair<QToolButton*, void (TForm_EditDrop::*)()> tools[] = {
      {ToolButton_ChangeStatus, &TForm_EditDrop::ToolButton_ChangeStatusClick},
      {ToolButton_CreateBatchFromItems, &TForm_EditDrop::ToolButton_CreateBatchFromItemsClick},
      {ToolButton_AddItemsToExistingBatch, &TForm_EditDrop::ToolButton_AddItemsToExistingBatchClick},
      {ToolButton_RemoveItemsFromBatch, &TForm_EditDrop::ToolButton_RemoveItemsFromBatchClick},
      {ToolButton_PrintBarcodeLabel, &TForm_EditDrop::ToolButton_PrintBarcodeLabelClick},
      {ToolButton_PrintSoldLabels, &TForm_EditDrop::ToolButton_PrintSoldLabelsClick},
      {ToolButton_SelectAll, &TForm_EditDrop::ToolButton_SelectAllClick},
      {ToolButton_ExportCSV, &TForm_EditDrop::ToolButton_ExportCSVClick},
      {ToolButton_FieldChooser, &TForm_EditDrop::ToolButton_FieldChooserClick},
      {ToolButton_BulkCreateItems, &TForm_EditDrop::ToolButton_BulkCreateItemsClick},
      {ToolButton_DropHistory, &TForm_EditDrop::ToolButton_DropHistoryClick},
  };
  for (const auto& [button, handler] : tools) connect(button, &QToolButton::clicked, this, handler);
  connect(PrintItemLabel1, &QAction::triggered, this, [this] { ToolButton_PrintBarcodeLabelClick(); });
  connect(PrintSoldLabel1, &QAction::triggered, this, [this] { ToolButton_PrintSoldLabelsClick(); });
  connect(SelectAll1, &QAction::triggered, this, [this] { ToolButton_SelectAllClick(); });
}

// ---- the job ----

void TForm_EditDrop::ToolButton_ChangeJobClick() {
  TForm_DropSelect picker(this);
  // Unsaved edits included; the van check does not apply while the loaded day and van stay.
  picker.initialise(rowDate("DropDate"), rowInteger("fkVanId"), rowInteger("fkDropSlotId"), loadedDropDate,
                    loadedVanId);
  showModal(picker);
  if (!picker.wasConfirmed()) return;
  // Read before the row is overwritten, for the comparison of days further down.
  const DateTime noted = rowDate("DropDate");
  // The time of day is cut off, so the row holds a plain day and can be compared with the old one.
  const DateTime date = picker.getDropDate().date();
  record_->setDateTime("DropDate", date);
  // An empty selector (no van or slot in use) leaves the row's own.
  if (picker.getVanId() != -1) record_->setValue("fkVanId", picker.getVanId());
  if (picker.getDropSlotId() != -1) record_->setValue("fkDropSlotId", picker.getDropSlotId());
  currentOperator.logActivity("Moved drop ident " + std::to_string(dropId) + " to " +
                              fromQ(date.toQDate().toString("dd/MM/yyyy")) + " - " + picker.getVanName() + " - " +
                              picker.getDropSlotName());
  // The flag is assigned, not added to, so collections lose an earlier mark; afterSave passes over
  // collections in any case. Picking another van or slot on the same day leaves the flags alone.
  if (noted.date() != date) {
    // Deliveries on another day need new sold labels; collections none.
    for (dropEditorItemEntry_t& e : items) e.soldLabelChanged = e.delivery;
    refreshItemsList(true);
  }
  // The earlier verdict was for the old day and van, so it is worked out again from the row.
  updateVanAvailability();
}

// ---- status, location and the other properties ----

void TForm_EditDrop::ToolButton_ChangeStatusClick() {
  if (!currentOperator.checkAllowBulkEditItemProperties(true)) return;
  // These are positions in items, used again after the dialog closes, so nothing may reorder or
  // shorten the list in between.
  const std::vector<int> rows = selectedRows();
  if (rows.empty()) {
    showMessageBox("No Item Selected",
                   "Cannot change status because no items are selected.  Please select one or more items in the list "
                   "and try again",
                   MsgIcon::Error);
    return;
  }
  TForm_ItemsStatusChange dialog(this);
  dialog.reset();
  for (int row : rows) dialog.addItem(items[static_cast<size_t>(row)].itemId);
  showModal(dialog);
  if (!dialog.wasApplied()) return;
  for (int row : rows) {
    dropEditorItemEntry_t& e = items[static_cast<size_t>(row)];
    // The dialog is given item ids, not the editor's rows, so the four texts it may have changed
    // are read back. If the read fails or finds no item, the row keeps its old texts.
    DataSet ds;
    if (DataModule_SQLServer->RunSelectQuery(ds, "EXEC sp_dropEditor_selectDropItemData @itemId=" +
                                                     std::to_string(e.itemId)) &&
        !ds.eof()) {
      e.typeCode = ds.fieldByName("TypeCode").asString();
      e.itemName = ds.fieldByName("ItemName").asString();
      e.itemStatusName = ds.fieldByName("ItemStatusName").asString();
      e.locationName = ds.fieldByName("LocationName").asString();
    }
    // Sets the mark but does not clear it, so one left by an earlier change of day survives.
    if (dialog.soldLabelNeedsUpdating(e.itemId)) e.soldLabelChanged = true;
  }
  refreshItemsList(true);
}

// ---- batches ----

void TForm_EditDrop::batchSelectedItems(int batchId, int batchNumber, bool removeFromBatch) {
  const std::vector<int> rows = selectedRows();
  try {
    // The rows in memory are changed after the commit, so a refusal part way through leaves them
    // agreeing with the database.
    TransactionGuard transaction(mainDatabase());
    for (int row : rows) {
      const int itemId = items[static_cast<size_t>(row)].itemId;
      if (removeFromBatch)
        removeItemFromBatch(itemId);
      else
        addItemToBatch(batchId, itemId);
    }
    transaction.commit();
  } catch (const DatabaseError& e) {
    showMessageBox("Cannot Change Batch", std::string("No item was changed.\n\n") + e.what(), MsgIcon::Error);
    return;
  }
  // Zero is how a row says that it is in no batch.
  for (int row : rows) items[static_cast<size_t>(row)].batchNumber = removeFromBatch ? 0 : batchNumber;
  refreshItemsList(true);
}

void TForm_EditDrop::ToolButton_CreateBatchFromItemsClick() {
  // Tested before createBatch, so that no batch is made when there is nothing to put in it.
  if (selectedRows().empty()) return;
  const int batchId = createBatch(true);
  if (batchId == -1 || batchId == remoteOptions.NoBatchId) return;
  batchSelectedItems(batchId, getBatchNumber(batchId), false);
}

void TForm_EditDrop::ToolButton_AddItemsToExistingBatchClick() {
  if (selectedRows().empty()) return;
  // Declared outside the block so that the answers outlive the dialog, which is destroyed before
  // the items are changed.
  int batchId = -1, batchNumber = -1;
  {
    TForm_EnterBatchNumber dialog(this);
    dialog.reset();
    showModal(dialog);
    if (!dialog.wasConfirmed()) return;
    batchId = dialog.getBatchId();
    batchNumber = dialog.getBatchNumber();
  }
  if (batchId == -1 || batchId == remoteOptions.NoBatchId) return;
  batchSelectedItems(batchId, batchNumber, false);
}

void TForm_EditDrop::ToolButton_RemoveItemsFromBatchClick() {
  if (selectedRows().empty()) return;
  batchSelectedItems(remoteOptions.NoBatchId, 0, true);
}

// ---- labels ----

void TForm_EditDrop::ToolButton_PrintBarcodeLabelClick() {
  const std::vector<int> rows = selectedRows();
  if (rows.empty()) return;
  LabelClass label;
  TForm_MessagesList messages(this);
  messages.reset("Label Printing Error");
  for (int row : rows) {
    // An index past the end of the list gives -1, and that row is skipped without a message.
    const int itemId = itemIdAt(row);
    if (itemId == -1) continue;
    // A failed label does not stop the others; the failures are listed together.
    if (!label.printItemLabel(itemId)) messages.addMessage(label.getLastError());
  }
  if (messages.getMessageCount() > 0) showModal(messages);
}

void TForm_EditDrop::ToolButton_PrintSoldLabelsClick() {
  std::vector<int> itemIds;
  for (int row : selectedRows()) itemIds.push_back(itemIdAt(row));
  if (itemIds.empty()) return;
  LabelClass label;
  printSoldLabels(itemIds, &label);
}

// ---- the list ----

void TForm_EditDrop::ToolButton_SelectAllClick() { ListView_Items->selectAll(); }

// The file dialog is kept in a member, so later exports from this editor can use it again.
void TForm_EditDrop::ToolButton_ExportCSVClick() { exportListViewToCsv(this, SaveDialog_ExportCSV, ListView_Items); }

void TForm_EditDrop::ToolButton_FieldChooserClick() {
  TForm_FieldChooser chooser(this);
  chooser.setFieldList(itemColumns);
  showModal(chooser);
  if (!chooser.wasConfirmed()) return;
  // Stored with the editor's other settings when it closes.
  itemColumns = chooser.getFieldList();
  // The columns are set before the rows are filled again, so the rows are built for the new
  // layout.
  applyItemColumns();
  refreshItemsList(true);
}

// ---- bulk creation ----

void TForm_EditDrop::ToolButton_BulkCreateItemsClick() {
  const int address = Frame_AddressPicker_DropAddress->getAddressId();
  // The new items are created at the drop's address, so without a real one the tool does nothing,
  // not even open its dialog.
  if (address < 1 || address == remoteOptions.NoAddressId) return;
  std::vector<additemListEntry_t> lines;
  bool delivery = false;
  int statusId = -1;
  {
    TForm_BulkCreateItems dialog(this);
    dialog.reset();
    showModal(dialog);
    if (!dialog.wasConfirmed()) return;
    lines = dialog.getItemsToCreate();
    delivery = dialog.isForDelivery();
    statusId = dialog.getStatusId();
  }
  // Counts units, not lines, to match the one step per item below: lines with quantities 3 and 2
  // give 5 steps.
  int total = 0;
  for (const additemListEntry_t& line : lines) total += line.quantity;
  auto progress = std::make_unique<TForm_Progress>(QApplication::activeWindow(), total, "Bulk Creating Items");
  progress->show();
  // Lets the progress window paint before the loop keeps the event loop busy.
  QApplication::processEvents();
  bool failed = false;
  for (const additemListEntry_t& line : lines) {
    for (int unit = 0; unit < line.quantity && !failed; ++unit) {
      // A quantity of 3 calls this three times and so makes three items with ids of their own.
      const int itemId = createItemFromType(false, line.WeightId, line.name, 1, address, statusId, !delivery);
      // The items made before a failure stay, in the database and in the list.
      if (itemId == -1) {
        failed = true;
        break;
      }
      // The last argument holds back the refresh, so the list is rebuilt once after the loop and
      // not for each item.
      addItem(itemId, delivery, false, false);
      progress->step();
    }
    // The break above leaves just the inner loop; this one stops the remaining lines.
    if (failed) break;
  }
  // Also reached after a failure, so the items made up to then are shown and counted.
  updateSummaryLabels();
  refreshItemsList(false);
  selectLastListItem(ListView_Items);
  progress->hide();
}

// ---- history ----

void TForm_EditDrop::ToolButton_DropHistoryClick() {
  // History is stored under a drop id, and a new drop gets its id when it is saved.
  if (!isExistingDrop) {
    showMessageBox("No History", "Cannot view history for unsaved new drop", MsgIcon::Error);
    return;
  }
  // Shows what is stored: edits still open in this editor appear after saveDrop has written them.
  showDropHistory(dropId);
}
