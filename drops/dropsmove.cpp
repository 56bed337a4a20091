// The drops diary's "Move Selected Drops": every selected drop moved to one day, van and time
// slot chosen in the job picker, with the items' dates and the drops' history following, in one
// transaction; then the activity lines, the list filled again with the moved drops selected,
// and the offer to reprint the sold labels of invoiced deliveries whose day changed.
#include <QApplication>
#include <QDate>

#include <algorithm>
#include <string>
#include <vector>

#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "drops/dropsdata.h"
#include "drops/dropselect.h"
#include "drops/dropslist.h"
#include "items/itembookkeeping.h"
#include "items/items.h"
#include "operators/operator.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "printing/labelprint.h"
#include "printing/soldlabels.h"
#include "ui/recordlist.h"
#include "values/datetimetext.h"

namespace {

// The job a drop has now; false when the drop is gone.
struct Job {
  DateTime date;
  int vanId = -1;
  int slotId = -1;
};
bool readJob(int dropId, Job& job) {
  DataSet ds;
  if (!mainDatabase().selectRow(ds, "select DropDate, fkVanId, fkDropSlotId from drops where DropId=?",
                                {db::Value(dropId)}))
    return false;
  job.date = ds.field(0).asDateTime();
  job.vanId = ds.field(1).asInteger();
  job.slotId = ds.field(2).asInteger();
  return true;
}

}  // namespace

void TFrame_DropsList::moveSelectedDrops() {
  // Each drop once, in list order (the items view lists a drop on every line of its items).
  std::vector<int> dropIds;
  for (int row : RzListView_Drops->selectedRows()) {
    const int dropId = getDropIdAt(row);
    if (dropId != -1 && std::find(dropIds.begin(), dropIds.end(), dropId) == dropIds.end()) dropIds.push_back(dropId);
  }
  if (dropIds.empty()) return;

  TForm_DropSelect picker(this);
  try {
    Job first;
    if (!readJob(dropIds.front(), first)) return;
    // The empty date and no van: the van check applies to every choice.
    picker.initialise(first.date, first.vanId, first.slotId, DateTime::emptyDate(), -1);
  } catch (const DatabaseError& e) {
    showMessageBox(this, "Error", e.what(), MsgIcon::Error);
    return;
  }
  showModal(picker);
  if (!picker.wasConfirmed()) return;

  const int vanId = picker.getVanId();
  const int slotId = picker.getDropSlotId();
  const DateTime date = picker.getDropDate().date();
  const std::string vanText = picker.getVanName();
  const std::string slotText = picker.getDropSlotName();
  const bool offerLabels = localOptions.promptToPrintSoldLabelInDropEditor && localOptions.EPOS.printSoldLabelsByDefault;
  const std::string dateText = fromQ(date.toQDate().toString("dd/MM/yyyy"));
  std::string message = "The following item(s) sold label information has changed:\n\n";
  std::vector<int> moved;
  std::vector<int> reprint;

  if (vanId != -1 && slotId != -1) {
    try {
      TDataModule_SQLServer& data = mainDatabase();
      // Every drop or none: a failure part-way leaves all of them, their items and their
      // history as they were.
      TransactionGuard transaction(data);
      for (int dropId : dropIds) {
        Job old;
        if (!readJob(dropId, old)) continue;  // deleted meanwhile
        const int changed =
            data.RunExecQuery("UPDATE drops SET DropDate=?, fkVanId=?, fkDropSlotId=? WHERE DropId=?",
                              {db::Value(dateToSqlText(date)), db::Value(vanId), db::Value(slotId), db::Value(dropId)});
        if (changed == 0) continue;
        // The items' copies of their drops' days follow the drop.
        for (int itemId : data.selectIds("select fkItemId from ItemDropLinks where fkDropId=?", {db::Value(dropId)})) {
          updateItemCollectedDate(itemId, -1);
          updateItemDeliveryDrop(itemId, -1);
        }
        const bool dayChanged = old.date.date() != date;
        if (dayChanged) addDropHistory(dropId, "Changed drop date", "Changed drop date to " + dateText);
        if (old.vanId != vanId) addDropHistory(dropId, "Changed drop van", "Changed drop van to " + vanText);
        if (old.slotId != slotId) addDropHistory(dropId, "Changed drop slot", "Changed drop slot to " + slotText);
        if (offerLabels && dayChanged) {
          DataSet ds;
          if (!data.RunSelectQuery(ds,
                                   "SELECT ItemId, ItemNumber, ItemName FROM items WHERE itemId IN (SELECT fkItemId "
                                   "from ItemDropLinks WHERE fkDropId=? AND delivery=1) ORDER BY ItemNumber",
                                   {db::Value(dropId)}))
            throw DatabaseError(data.getLastError());
          for (; !ds.eof(); ds.next()) {
            const int itemId = ds.fieldByName("ItemId").asInteger();
            if (!isItemInvoiced(itemId)) continue;
            message += ds.fieldByName("ItemNumber").asString() + ": " + ds.fieldByName("ItemName").asString() + "\n";
            reprint.push_back(itemId);
          }
        }
        moved.push_back(dropId);
      }
      transaction.commit();
    } catch (const DatabaseError& e) {
      showMessageBox(this, "Cannot Move Drops", std::string("The drops were not moved, nothing was written.\n\n") + e.what(),
                     MsgIcon::Error);
      return;
    }
    for (int dropId : moved)
      currentOperator.logActivity("Moved drop ident " + std::to_string(dropId) + " to " + dateText + " - " + vanText +
                                  " - " + slotText);
  }

  refreshList(false);
  std::vector<int> again;
  for (int row = 0; row < RzListView_Drops->rowCount(); ++row)
    if (containsDropId(moved, getDropIdAt(row))) again.push_back(row);
  if (!again.empty()) selectRows(again, again.front());

  if (offerLabels && !reprint.empty()) {
    message += "\n\nWould you like to reprint sold labels for these items?";
    MessageBoxRequest question;
    question.caption = "Print Sold Labels";
    question.text = message;
    question.icon = MsgIcon::None;
    question.buttons = MsgYes | MsgNo;
    question.parent = QApplication::activeWindow();
    if (showMessageBox(question) == MsgYes) {
      LabelClass label;
      printSoldLabels(reprint, &label);
    }
  }
}
