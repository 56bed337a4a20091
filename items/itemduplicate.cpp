/*
 * Asks for a number of copies and inserts that many rows into items, each filled from the source
 * row and then stripped of what belongs to the original alone. The caller names the source through
 * setup, the OK button or the Enter key checks the typed count, and duplicateItem does the
 * database work inside one transaction. A hidden list box holds the new ids and is filled after
 * the commit, so a failed run leaves it empty for the getters. A busy flag keeps a second run from
 * starting while the first is under way.
 */
#include "items/itemduplicate.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <string>
#include <vector>

#include "core/databasenumbers.h"
#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "items/itemhooks.h"
#include "items/itemstatus.h"
#include "operators/operator.h"
#include "platform/messagebox.h"
#include "platform/qtext.h"
#include "ui/controls.h"
#include "ui/progress.h"
#include "ui/validate.h"
#include "values/currency.h"
#include "values/datetime.h"

namespace {

void showError(const std::string& caption, const std::string& text) {
  showMessageBox(caption, text, MsgIcon::Error);
}

// The first drop the source is linked to on that side; -1 when none.
int firstDrop(int itemId, bool delivery) {
  // The flag is false for the collection side and true for the delivery side; a result of -1 tells
  // duplicateItem to write no link there.
  const std::vector<int> drops = mainDatabase().selectIds(
      "select fkDropId from ItemDropLinks where fkItemId=? and delivery=?", {db::Value(itemId), db::Value(delivery)});
  return drops.empty() ? -1 : drops.front();
}

// What each copy logs once the transaction has committed.
struct createdCopy_t {
  int itemId;
  int number;
  int statusId;
};

}  // namespace

TForm_Item_Duplicate::TForm_Item_Duplicate(QWidget* owner) : QDialog(owner) {
  setObjectName("Form_Item_Duplicate");
  setWindowTitle("Duplicate Item");

  Label_DuplicateCount = makeControl<QLabel>(this, "Label_DuplicateCount", "Number of Duplicates (100 max)");
  Label_DuplicateInfo = makeControl<QLabel>(
      this, "Label_DuplicateInfo", "Duplicating an item will make an exact copy including any modified item specifics.");
  Label_DuplicateInfo->setWordWrap(true);
  RzSpinEdit_Count = makeControl<QSpinBox>(this, "RzSpinEdit_Count");
  RzSpinEdit_Count->setRange(1, 100);
  RzSpinEdit_Count->setValue(1);
  RzSpinEdit_Count->installEventFilter(this);
  CheckBox_DuplicateDrops = makeControl<QCheckBox>(this, "CheckBox_DuplicateDrops", "Also Duplicate Within Drops");
  ListBox_CreatedDuplicates = makeControl<QListWidget>(this, "ListBox_CreatedDuplicates");
  // Serves as storage: duplicateItem adds one id per row as text, and the getters read them back.
  ListBox_CreatedDuplicates->hide();
  const OkCancelRow row = makeOkCancelRow(this);
  Button_OK = row.ok;
  Button_Cancel = row.cancel;
  connect(Button_OK, &QPushButton::clicked, this, [this] { Button_OKClick(); });
  connect(Button_Cancel, &QPushButton::clicked, this, [this] { Button_CancelClick(); });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label_DuplicateCount);
  layout->addWidget(RzSpinEdit_Count);
  layout->addWidget(Label_DuplicateInfo);
  layout->addWidget(CheckBox_DuplicateDrops);
  layout->addWidget(ListBox_CreatedDuplicates);
  layout->addLayout(row.layout);
  // The window keeps to its layout's size, so it shrinks when setup hides the drops option.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool TForm_Item_Duplicate::setup(int sourceItemId, bool offerDrops) {
  busy_ = false;
  // Links without their drops' totals recalculated would leave those totals wrong, so the
  // option needs the recalculation installed.
  CheckBox_DuplicateDrops->setVisible(offerDrops && static_cast<bool>(dropTotalsRecalculator()));
  CheckBox_DuplicateDrops->setChecked(false);
  RzSpinEdit_Count->setRange(1, 100);
  RzSpinEdit_Count->setValue(1);
  Label_DuplicateCount->setText(toQ("Number of duplicates (" + std::to_string(RzSpinEdit_Count->minimum()) + " to " +
                                    std::to_string(RzSpinEdit_Count->maximum()) + ")"));
  sourceItemId_ = sourceItemId;
  ListBox_CreatedDuplicates->clear();
  Button_OK->setEnabled(true);
  return true;
}

int TForm_Item_Duplicate::getCreatedCount() const { return ListBox_CreatedDuplicates->count(); }

// The list returns null for an index outside it, and that becomes -1. With ids 501 and 502 stored,
// index 1 gives 502 and index 2 gives -1.
int TForm_Item_Duplicate::getCreatedItemId(int index) const {
  const QListWidgetItem* entry = ListBox_CreatedDuplicates->item(index);
  return entry ? entry->text().toInt() : -1;
}

void TForm_Item_Duplicate::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  RzSpinEdit_Count->setFocus();
}

bool TForm_Item_Duplicate::eventFilter(QObject* watched, QEvent* event) {
  if (watched == RzSpinEdit_Count && event->type() == QEvent::KeyPress) {
    if (busy_) return true;
    const char key = keyEventChar(static_cast<QKeyEvent*>(event));
    // Enter starts the run here and goes no further, so the dialog's default button does not act
    // on the same key press.
    if (key == 13) {
      Button_OKClick();
      return true;
    }
    if (key != 0 && !isNumericEntryKey(key)) return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TForm_Item_Duplicate::Button_OKClick() {
  if (busy_) return;
  // The typed text counts, even before the field has brought it into its range.
  bool isNumber = false;
  // Read from the spin box's inner editor, because value() may differ from the text on screen.
  // Empty text fails the conversion, and 0 or 101 fails the range test, so the later cast to int
  // works on a number from 1 to 100.
  const double typed = RzSpinEdit_Count->findChild<QLineEdit*>()->text().trimmed().toDouble(&isNumber);
  if (!isNumber || typed < RzSpinEdit_Count->minimum() || typed > RzSpinEdit_Count->maximum()) {
    showMessageBox("", "Invalid number of duplicates", MsgIcon::Error);
    return;
  }
  busy_ = true;
  Button_OK->setEnabled(false);
  // A hidden option never counts, whatever its tick.
  const bool withinDrops = !CheckBox_DuplicateDrops->isHidden() && CheckBox_DuplicateDrops->isChecked();
  const int created = duplicateItem(sourceItemId_, static_cast<int>(typed), withinDrops);
  Button_OK->setEnabled(true);
  busy_ = false;
  if (created != -1) accept();
}

void TForm_Item_Duplicate::Button_CancelClick() { reject(); }

// Runs in stages: checks that may refuse, the inserts inside the transaction, the commit, then
// logging and the result list. Refusals and database errors alike return -1, which keeps the
// dialog open for another try.
int TForm_Item_Duplicate::duplicateItem(int sourceItemId, int count, bool withinDrops) {
  ListBox_CreatedDuplicates->clear();
  std::vector<createdCopy_t> copies;
  std::string sourceName;
  int sourceNumber = -1;
  try {
    TDataModule_SQLServer& data = mainDatabase();
    RecordEditor source(data.openSession(), "items", "ItemId");
    if (!source.open(sourceItemId)) {
      showError("", "Cannot locate original item record, the item may been removed by a remote user");
      return -1;
    }
    // A missing item type reads as level 0.
    const int requiredLevel = static_cast<int>(
        data.selectInteger("select weights.VisibleUserLevel from items inner join weights on "
                           "items.fkItemTypeId=weights.WeightId where items.ItemId=?",
                           {db::Value(sourceItemId)})
            .value_or(0));
    // Equal levels pass: an operator at level 3 may copy an item that requires 3, but not one that
    // requires 4.
    if (currentOperator.getUserLevel() < requiredLevel) {
      showError("Access Denied",
                "Cannot duplicate item becuase the current operator's user level does not meet the required user "
                "level assigned to this item type.");
      return -1;
    }
    const int statusId = static_cast<int>(source.asLargeInt("fkItemStatusId"));
    // A copy starts with the source's status, so the operator must be allowed to take an item from
    // the default status to that one.
    if (!canChangeItemStatus(remoteOptions.DefaultItemStatusId, statusId)) return -1;
    sourceName = source.asString("ItemName");
    sourceNumber = static_cast<int>(source.asLargeInt("ItemNumber"));

    const int collectionDrop = withinDrops ? firstDrop(sourceItemId, false) : -1;
    const int deliveryDrop = withinDrops ? firstDrop(sourceItemId, true) : -1;

    TForm_Progress progress(this, count, "Duplicating Items");
    progress.show();
    // Declared inside the try, so an exception destroys the guard, uncommitted, before the handler
    // shows its message.
    TransactionGuard transaction(data);
    for (int i = 0; i < count; ++i) {
      int64_t newId = -1;
      const int number = insertWithNextNumber(recordNumberKind_t::Item, [&](int next) {
        RecordEditor copy(data.openSession(), "items", "ItemId");
        copy.append();
        // The whole row is copied first and selected columns are overwritten afterwards; a reset
        // placed before this loop would be undone by the source's value. The id is left out
        // because the new row gets its own.
        for (const std::string& name : source.fieldNames())
          if (name != "ItemId") copy.setValue(name, source.value(name));
        if (!withinDrops) {
          copy.setDateTime("DateCollected", DateTime::emptyDate());
          copy.setValue("deliveryDropId", -1);
          copy.setDateTime("deliveryDropDate", DateTime::emptyDate());
        }
        const DateTime now = DateTime::now();
        const int operatorId = currentOperator.getOperatorId();
        copy.setValue("ItemNumber", next);
        copy.setCurrency("TransferPrice", Currency(0));
        copy.setValue("TransferCode", "");
        copy.setDateTime("ElecTestDate", DateTime::emptyDate());
        copy.setValue("PATNumber", "");
        copy.setValue("ElecTestedBy", "");
        // The value 1 is the one the item editor shows as "No Test Recorded".
        copy.setValue("ElecTestResult", 1);
        copy.setDateTime("ElecRetestDate", DateTime::emptyDate());
        copy.setValue("SerialNumber", "");
        copy.setDateTime("DateAdded", now);
        copy.setValue("ItemAddedByOperatorId", operatorId);
        copy.setValue("ItemEditedByOperatorId", operatorId);
        copy.setDateTime("ItemAddedDate", now);
        copy.setDateTime("ItemEditedDate", now);
        copy.setValue("FirstInvoiceId", remoteOptions.NoInvoiceId);
        copy.setValue("LastInvoiceId", remoteOptions.NoInvoiceId);
        copy.setDateTime("FirstInvoiceDate", DateTime::emptyDate());
        copy.setDateTime("LastInvoiceDate", DateTime::emptyDate());
        copy.setCurrency("FirstInvoiceSalePrice", Currency(0));
        copy.setCurrency("LastInvoiceSalePrice", Currency(0));
        copy.setValue("InvoiceNumbers", "");
        // The identity of the row just posted: another workstation's row may share its number.
        newId = copy.post();
      });
      // Throwing sends this case through the same handler as a database error, so copies already
      // inserted in this run are dropped too.
      if (number < 0 || newId < 1) throw DatabaseError("No item number could be allocated.");
      const int id = static_cast<int>(newId);
      // Written inside the transaction, so a copy and its first history row stand or fall
      // together.
      writeItemStatusHistoryRow(DateTime::now(), id, statusId);
      // May be unset, since duplicateItem can be called without the check made in setup, so it is
      // tested before each call.
      const DropTotalsRecalculator& recalculate = dropTotalsRecalculator();
      if (collectionDrop != -1) {
        data.RunExecQuery("insert into ItemDropLinks(fkDropId,fkItemId,delivery) values(?,?,?)",
                          {db::Value(collectionDrop), db::Value(id), db::Value(false)});
        // When both sides are the same drop, the recalculation waits for the second link below.
        // With drop 7 on both sides it runs once per copy, after both links exist; with 7 and 9 it
        // runs once for each.
        if (collectionDrop != deliveryDrop && recalculate) recalculate(collectionDrop);
      }
      if (deliveryDrop != -1) {
        data.RunExecQuery("insert into ItemDropLinks(fkDropId,fkItemId,delivery) values(?,?,?)",
                          {db::Value(deliveryDrop), db::Value(id), db::Value(true)});
        if (recalculate) recalculate(deliveryDrop);
      }
      copies.push_back({id, number, statusId});
      progress.step();
    }
    transaction.commit();
    progress.hide();
  } catch (const DatabaseError& e) {
    showError("Cannot Duplicate Item",
              std::string("The item could not be duplicated, no duplicates were created.\n\n") + e.what());
    return -1;
  }

  // Logging waits until here because a rollback would otherwise leave log lines about items that
  // do not exist.
  for (const createdCopy_t& c : copies) {
    currentOperator.logActivity("Duplicated item from " + std::to_string(sourceNumber) + " to " +
                                std::to_string(c.number) + " (" + sourceName + ")");
    logItemStatusChange(c.itemId, c.statusId);
    ListBox_CreatedDuplicates->addItem(QString::number(c.itemId));
  }
  showMessageBox("", std::to_string(count) + " duplicate item(s) have been created", MsgIcon::Information);
  // Three copies with ids 501, 502 and 503 return 503.
  return copies.empty() ? -1 : copies.back().itemId;
}
