// The drop editor's save: the drops row, its item and option links with the items' collection
// and delivery dates, the options text, the stored totals and the history, written in one
// transaction; then the activity line, the sold-label reprint offer, the script event of a
// moved drop and, from its button, the drop receipt.
#include <QApplication>
#include <QDate>
#include <QListWidget>
#include <QPushButton>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "contacts/addresspickerframe.h"
#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "core/remoteoptions.h"
#include "database/recordeditor.h"
#include "drops/dropeditor.h"
#include "drops/dropsdata.h"
#include "items/itembookkeeping.h"
#include "items/items.h"
#include "operators/operator.h"
#include "platform/messagebox.h"
#include "platform/qtext.h"
#include "printing/dropreceipt.h"
#include "printing/soldlabels.h"
#include "ui/recordbinder.h"
#include "ui/scripthost.h"
#include "values/datetimetext.h"
#include "values/sqlbuilders.h"
#include "values/texthelpers.h"
#include "values/utilities.h"

namespace {

constexpr int kOptionsTextLength = 95;

// The name the select gives, or "Error" when it gives no row.
std::string nameOr(const std::string& sql, const char* field) {
  // A failed query throws, and inside saveDrop that ends the whole save. A query that succeeds
  // without a row merely puts the word "Error" into the history text.
  DataSet ds;
  if (!mainDatabase().RunSelectQuery(ds, sql)) throw DatabaseError(mainDatabase().getLastError());
  return ds.eof() ? "Error" : ds.fieldByName(field).asString();
}

std::string shortDate(DateTime date) { return fromQ(date.toQDate().toString("dd/MM/yyyy")); }

// The ticked options' names joined by " | ", cut to 95 characters (not bytes).
std::string optionsText(const std::vector<std::string>& names) {
  // Two ticked names "Fragile" and "Stairs" first give "Fragile | Stairs | ", and the last three
  // characters are then taken off. The size test comes first because with no names the start
  // position, size minus 3, would wrap round.
  std::string text;
  for (const std::string& name : names) text += name + " | ";
  if (text.size() >= 3 && text.compare(text.size() - 3, 3, " | ") == 0) text.resize(text.size() - 3);
  // Measured and cut as a QString, because resizing the std::string could split a character that
  // takes several bytes.
  const QString q = toQ(text);
  return q.size() > kOptionsTextLength ? fromQ(q.left(kOptionsTextLength)) : text;
}

}  // namespace

// The statements run in a fixed order: row, links with the items' dates, options text, totals,
// history. Each later step needs the drop id that posting the row settles, and afterSave runs once
// the commit has succeeded.
bool TForm_EditDrop::saveDrop() {
  const int address = Frame_AddressPicker_DropAddress->getAddressId();
  // Checked before the bound row is touched, so a refusal has nothing to put back.
  if (address == remoteOptions.NoAddressId || address == -1) {
    showMessageBox("No Drop Address", "Cannot save drop without an address", MsgIcon::Error);
    return false;
  }
  // Starts the history texts: a changed day reads "Changed drop date" on an existing drop and "Set
  // drop date" on a new one.
  const std::string prefix = isExistingDrop ? "Changed " : "Set ";
  // The row as it stands, put back when the save fails: a rolled-back insert or update must
  // not leave the editor believing its edits are stored.
  const RecordEditor unsaved(*record_);
  int newDropId = -1;
  try {
    // The guard lives inside the try block, so it is destroyed before the catch block runs and no
    // transaction is held open while the error message waits for the user.
    TransactionGuard guard(*DataModule_SQLServer);
    // Taken once, so a new drop's added and edited times are identical.
    const DateTime now = DateTime::now();
    const int operatorId = currentOperator.getOperatorId();
    record_->setValue("fkDropAddressId", address);
    if (!isExistingDrop) {
      record_->setValue("DropAddedByOperatorId", operatorId);
      record_->setDateTime("DropAddedDate", now);
    }
    record_->setValue("DropEditedByOperatorId", operatorId);
    record_->setDateTime("DropEditedDate", now);

    // Items leaving the drop take their dates from their other drops, before the links change.
    if (isExistingDrop) {
      // Read from the stored links, which still show the drop as it was. With links to 4, 7 and 9
      // and a list of 4 and 9, just 7 is handled here; the listed ones are updated after their
      // links are rewritten. Passing dropId leaves this drop out of the items' new dates.
      const std::vector<int> linked =
          mainDatabase().selectIds("EXEC sp_drops_selectDropItemIds @dropId=" + std::to_string(dropId));
      for (int itemId : linked) {
        if (isItemListed(itemId)) continue;
        updateItemCollectedDate(itemId, dropId);
        updateItemDeliveryDrop(itemId, dropId);
      }
    } else {
      record_->setValue("DropGUID", newGuidString());
    }

    // A new drop's id is the identity of its own insert.
    const int64_t key = record_->post();
    newDropId = isExistingDrop ? dropId : static_cast<int>(key);
    const std::string id = std::to_string(newDropId);
    // The links are cleared and written afresh from the list and the ticks, not compared one by
    // one. This has to follow the reading of the old links above.
    if (isExistingDrop) mainDatabase().RunExecQuery("EXEC sp_drops_deleteDropLinks @dropId=" + id);

    // One link per item and kind: two rows of one item and kind (a toggle can leave them) give one.
    std::set<std::pair<int, bool>> linkedOnce;
    for (const dropEditorItemEntry_t& e : items) {
      // Rows (5, collection), (5, delivery), (5, delivery) give two links: the third insert finds
      // its pair in the set and is skipped.
      if (!linkedOnce.insert({e.itemId, e.delivery}).second) continue;
      StoredProc sp;
      sp.setProcedure("sp_drops_addItemToDrop");
      sp.addInteger("itemId", e.itemId);
      sp.addInteger("dropId", newDropId);
      sp.addBoolean("delivery", e.delivery);
      mainDatabase().RunExecQuery(sp.getText());
      // Called after the link is written, and with -1 in place of dropId, because this drop now
      // counts towards the item's dates.
      updateItemCollectedDate(e.itemId, -1);
      updateItemDeliveryDrop(e.itemId, -1);
    }

    std::vector<std::string> ticked;
    const int options = CheckListBox_DropOptions->count();
    // Entry i of the check list belongs to optionIds[i], so the loop stops at the shorter of the
    // two.
    for (int i = 0; i < options && i < static_cast<int>(optionIds.size()); ++i) {
      if (CheckListBox_DropOptions->item(i)->checkState() != Qt::Checked) continue;
      StoredProc sp;
      sp.setProcedure("sp_drops_addDropOptionLink");
      sp.addString("dropOptionId", std::to_string(optionIds[static_cast<size_t>(i)]));
      sp.addInteger("dropId", newDropId);
      mainDatabase().RunExecQuery(sp.getText());
      ticked.push_back(fromQ(CheckListBox_DropOptions->item(i)->text()));
    }
    StoredProc text;
    text.setProcedure("sp_drops_updateDropOptionsText");
    text.addInteger("dropId", newDropId);
    text.addString("dropOptionsText", optionsText(ticked));
    mainDatabase().RunExecQuery(text.getText());

    // Gets nothing but the id, so it has to follow the writing of the links.
    recalculateDropTotals(newDropId);

    // The history, in the order of its events.
    const DateTime date = rowDate("DropDate");
    const int vanId = rowInteger("fkVanId");
    const int slotId = rowInteger("fkDropSlotId");
    if (address != initialAddressId)
      addDropHistory(newDropId, prefix + "drop address",
                     prefix + "drop address to " + Frame_AddressPicker_DropAddress->getNameAndAddress() +
                         " (contact " + std::to_string(Frame_AddressPicker_DropAddress->getContactNumber()) + ")");
    // Days are compared without their time: moving from 09:00 to 14:00 on one day adds no entry.
    if (date.date() != initialDropDate.date())
      addDropHistory(newDropId, prefix + "drop date", prefix + "drop date to " + shortDate(date));
    // Disabled vans are included in the lookup, so a drop on one still gets the van's name in its
    // history.
    if (vanId != initialVanId)
      addDropHistory(newDropId, prefix + "drop van",
                     prefix + "drop van to " +
                         nameOr("EXEC sp_vans_selectVans @excludeDisabled=0, @vanId=" + std::to_string(vanId),
                                "VanName"));
    if (slotId != initialSlotId)
      addDropHistory(newDropId, prefix + "drop slot",
                     prefix + "drop slot to " +
                         nameOr("EXEC sp_DropSlots_selectDropSlotName @dropSlotId=" + std::to_string(slotId),
                                "DropSlotName"));
    // Membership goes by item id alone, so switching a listed item between collection and delivery
    // records neither an addition nor a removal.
    for (const dropEditorItemEntry_t& e : items)
      if (!vectorContains(initialItemIds, e.itemId))
        addDropHistory(newDropId, "Added item to drop",
                       "Added item " + std::to_string(e.itemNumber) + " " + e.itemName + " to drop");
    // A removed item has no row left in the list, so its number and name are looked up by id.
    for (int itemId : initialItemIds)
      if (!isItemListed(itemId))
        addDropHistory(newDropId, "Removed item from drop",
                       "Removed item " + std::to_string(getItemNumber(itemId)) + " " + getItemName(itemId) +
                           " from drop");
    const std::string instructions = record_->asString("DropInstructions");
    if (instructions != initialInstructions) addDropHistory(newDropId, prefix + "drop instructions", instructions);
    for (int i = 0; i < options; ++i) {
      const bool tick = CheckListBox_DropOptions->item(i)->checkState() == Qt::Checked;
      // An option beyond the end of the initial ticks counts as unticked before: with 3 initial
      // ticks, ticking a fourth option records "Checked".
      const bool wasTicked = i < static_cast<int>(initialOptionTicks.size()) && initialOptionTicks[static_cast<size_t>(i)];
      if (tick != wasTicked)
        addDropHistory(newDropId, prefix + "drop option",
                       std::string(tick ? "Checked " : "Unchecked ") + fromQ(CheckListBox_DropOptions->item(i)->text()));
    }
    // Written on each save, even when none of the comparisons above found a change.
    addDropHistory(newDropId, isExistingDrop ? "Edited drop" : "Created drop", "");
    guard.commit();
  } catch (const DatabaseError& e) {
    // Replacing the record frees the one the binder points to, so the binder must be given the new
    // pointer straight away.
    record_ = std::make_unique<RecordEditor>(unsaved);
    binder_->setRecord(record_.get());
    showMessageBox("Cannot Save Drop", std::string("The drop was not saved, nothing was written.\n\n") + e.what(),
                   MsgIcon::Error);
    return false;
  }
  // Set after the commit, since wasSaved and getDropId tell the opener about a stored drop, and
  // afterSave reads savedDropId.
  savedDropId = newDropId;
  saved = true;
  afterSave();
  return true;
}

// Works outside the transaction: the drop is already stored, and nothing here can undo it.
void TForm_EditDrop::afterSave() {
  const DateTime date = rowDate("DropDate");
  const int vanId = rowInteger("fkVanId");
  const int slotId = rowInteger("fkDropSlotId");
  currentOperator.logActivity(std::string(isExistingDrop ? "Edited drop ident " : "Added drop ident ") +
                              std::to_string(savedDropId) + "(" + shortDate(date) + ")");

  if (offerSoldLabelReprint && localOptions.promptToPrintSoldLabelInDropEditor &&
      localOptions.EPOS.printSoldLabelsByDefault) {
    std::string text = "The following item(s) sold label information has changed:\n\n";
    std::vector<int> reprint;
    for (const dropEditorItemEntry_t& e : items) {
      // A label is offered for an item that is delivered, marked as changed and invoiced; missing
      // one of the three leaves it out.
      if (!e.delivery || !e.soldLabelChanged || !isItemInvoiced(e.itemId)) continue;
      text += std::to_string(e.itemNumber) + ": " + e.itemName + "\n";
      reprint.push_back(e.itemId);
    }
    if (!reprint.empty()) {
      text += "\n\nWould you like to reprint sold labels for these items?";
      MessageBoxRequest r;
      r.caption = "Print Sold Labels";
      r.text = text;
      r.icon = MsgIcon::None;
      r.buttons = MsgYes | MsgNo;
      r.parent = QApplication::activeWindow();
      if (showMessageBox(r) == MsgYes) printSoldLabels(reprint, nullptr);
    }
  }

  // A new drop has no earlier place, so it raises no event. The arguments are the drop id, then
  // the old day, slot and van, then the new day, slot and van.
  if (isExistingDrop && (date.date() != loadedDropDate.date() || vanId != loadedVanId || slotId != loadedSlotId))
    callScriptEvent("onDropMoved", {dropId, dateToSqlText(loadedDropDate), loadedSlotId, loadedVanId,
                                    dateToSqlText(date), slotId, vanId});
}

void TForm_EditDrop::Button_SaveClick() {
  // A refused save leaves the editor open with its edits.
  if (saveDrop()) accept();
}

void TForm_EditDrop::Button_SavePrintSummaryClick() {
  if (!saveDrop()) return;
  PrintClass print;
  // A failed print is reported, but the editor still closes because the drop itself is saved.
  if (!print.printDropReceipt(savedDropId)) showMessageBox("Cannot Print", print.getLastError(), MsgIcon::Error);
  accept();
}
