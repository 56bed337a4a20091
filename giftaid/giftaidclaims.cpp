// The tracker's claims: claiming the selected Ready items into a new numbered batch, the claims
// list, and the items of a claim with their donor line and CSV export.
#include <QFileDialog>
#include <QLabel>
#include <QTabWidget>
#include <QTreeWidget>

#include <algorithm>

#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "core/remoteoptions.h"
#include "database/databaseerror.h"
#include "giftaid/giftaiddeclarations.h"
#include "giftaid/giftaidtracker.h"
#include "items/items.h"
#include "items/itemstatus.h"
#include "operators/operator.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "ui/listviewutils.h"
#include "ui/messageslist.h"
#include "ui/recordlist.h"
#include "values/csvfile.h"
#include "values/currencytext.h"
#include "values/datetimetext.h"
#include "values/sqlbuilders.h"

namespace {

// The batch row that stands for "not claimed": an item is open to a claim while its
// fkGiftAidBatchId is 1, and claiming it means replacing that value. The claims list shows this
// row as "(no claim)".
constexpr int kPlaceholderBatchId = 1;

void errorBox(QWidget* owner, const std::string& caption, const std::string& text) {
  showMessageBox(owner, caption, text, MsgIcon::Error);
}

// False both when there is no data module and when the query is refused; the test on the left
// keeps the call from going through a null pointer.
bool runSelect(DataSet& ds, const std::string& sql) {
  return DataModule_SQLServer && DataModule_SQLServer->RunSelectQuery(ds, sql);
}

std::string itemLine(int itemNumber, const std::string& text) {
  return "Item " + std::to_string(itemNumber) + ": " + text;
}

// What the checks read of an item.
struct ClaimCheck {
  // Stays false when the query fails as well as when the item has no row. The other fields then
  // hold defaults, so claimRefusal has to test this one first: a batchId of 0 would otherwise read
  // as an item already claimed.
  bool found = false;
  int itemNumber = 0;
  int batchId = 0;
  bool letterSent = false;
  Currency letterSalePrice;
  int letterInvoiceId = 0;
  int lastInvoiceId = 0;
  Currency lastSalePrice;
};

ClaimCheck readClaimCheck(int itemId) {
  ClaimCheck c;
  DataSet ds;
  if (!runSelect(ds,
                 "select ItemNumber, fkGiftAidBatchId, GiftAidPostSaleLetterSent, GiftAidLetterSalePrice, "
                 "GiftAidLetterSaleInvoiceID, LastInvoiceId, LastInvoiceSalePrice from items where ItemId=" +
                     std::to_string(itemId)) ||
      ds.eof())
    return c;
  c.found = true;
  c.itemNumber = ds.fieldByName("ItemNumber").asInteger();
  c.batchId = ds.fieldByName("fkGiftAidBatchId").asInteger();
  c.letterSent = ds.fieldByName("GiftAidPostSaleLetterSent").asBoolean();
  c.letterSalePrice = ds.fieldByName("GiftAidLetterSalePrice").asCurrency();
  c.letterInvoiceId = ds.fieldByName("GiftAidLetterSaleInvoiceID").asInteger();
  c.lastInvoiceId = ds.fieldByName("LastInvoiceId").asInteger();
  c.lastSalePrice = ds.fieldByName("LastInvoiceSalePrice").asCurrency();
  return c;
}

// The first failing check's text; empty when the item may be claimed. The checks use the last
// invoice whatever the organisation's choice of sale.
std::string claimRefusal(int itemId) {
  // The order decides which text the user sees, as only the first failure is returned. The prices
  // are tested for being above zero before they are compared, so an item with 0.00 in both is
  // refused although the two are equal. With a last price of 25.00 and a letter price of 20.00
  // both pass those tests and the comparison refuses the item.
  const ClaimCheck c = readClaimCheck(itemId);
  // The number is looked up separately here, because without a row c.itemNumber is still 0.
  if (!c.found) return itemLine(getItemNumber(itemId), "Item not found");
  if (c.batchId != kPlaceholderBatchId) return itemLine(c.itemNumber, "Has already been claimed");
  if (c.lastSalePrice <= Currency()) return itemLine(c.itemNumber, "Sale price is negative or zero");
  if (c.letterSalePrice <= Currency()) return itemLine(c.itemNumber, "Letter sale price is negative or zero");
  if (!c.letterSent) return itemLine(c.itemNumber, "No post-sale letter sent");
  // An item invoiced again after its letter is caught here: with a letter for invoice 10 and a
  // last invoice 12, the letter no longer describes the latest sale.
  if (c.letterInvoiceId != c.lastInvoiceId) return itemLine(c.itemNumber, "Last invoice does not match letter invoice");
  if (c.lastSalePrice != c.letterSalePrice)
    return itemLine(c.itemNumber, "Last sale price does not match letter sale price");
  if (!isItemDiscarded(itemId)) return itemLine(c.itemNumber, "Item is not sold or discarded");
  return {};
}

// Claims one item into the batch: its frozen donor and sale figures, and the item moved into
// the batch while it is still unclaimed. Empty when claimed, else the line for the messages.
std::string claimItem(TDataModule_SQLServer& module, int itemId, int batchId) {
  // Two kinds of failure leave this function differently. Missing data is returned as a line of
  // text, so the item drops out and the caller goes on with the others; a query that cannot run
  // throws DatabaseError, which abandons the whole batch.
  const std::string id = std::to_string(itemId);
  int itemNumber = 0, addressId = 0;
  std::string itemName, donorName, donorNameAndAddress;
  DateTime dateAdded;
  {
    DataSet ds;
    if (!module.RunSelectQuery(ds,
                               "select items.ItemNumber, items.ItemName, items.DateAdded, items.fkSupplierAddressId, "
                               "addresses.calc_FullName, addresses.calc_NameAndAddress from items inner join addresses "
                               "on items.fkSupplierAddressId=addresses.AddressId where items.ItemId=" + id))
      throw DatabaseError(module.getLastError());
    // The inner join gives no row when the item's supplier address id matches no address, so an
    // empty result means a missing donor rather than a failed read.
    if (ds.eof()) return itemLine(getItemNumber(itemId), "Supplier address not found");
    itemNumber = ds.fieldByName("ItemNumber").asInteger();
    itemName = ds.fieldByName("ItemName").asString();
    dateAdded = ds.fieldByName("DateAdded").asDateTime();
    addressId = ds.fieldByName("fkSupplierAddressId").asInteger();
    donorName = ds.fieldByName("calc_FullName").asString();
    donorNameAndAddress = ds.fieldByName("calc_NameAndAddress").asString();
  }
  Currency subTotal, taxTotal, lineTotal;
  DateTime dateSold;
  {
    DataSet ds;
    // The invoice id stands for the order of sale. For an item on invoices 10 and 25 the ascending
    // order takes the figures of 10 and the descending order those of 25; top 1 leaves out the
    // other lines.
    if (!module.RunSelectQuery(
            ds, std::string("select top 1 InvoiceLines.cSubTotal, InvoiceLines.cTaxTotal, InvoiceLines.cLineTotal, "
                            "invoices.InvoiceDate from InvoiceLines inner join invoices on "
                            "invoices.InvoiceId=InvoiceLines.fkInvoiceId where InvoiceLines.fkItemId=") +
                    id + " order by InvoiceLines.fkInvoiceId " + (remoteOptions.GiftAidUseFirstInvoice ? "asc" : "desc")))
      throw DatabaseError(module.getLastError());
    // Returning before the update leaves the item in the placeholder batch, so it can be claimed
    // later, once it has an invoice.
    if (ds.eof()) return itemLine(itemNumber, "Item has no invoice (sale price and date cannot be determined)");
    subTotal = ds.fieldByName("cSubTotal").asCurrency();
    taxTotal = ds.fieldByName("cTaxTotal").asCurrency();
    lineTotal = ds.fieldByName("cLineTotal").asCurrency();
    dateSold = ds.fieldByName("InvoiceDate").asDateTime();
  }
  // Another workstation may have claimed it since the checks: only an item still in the
  // placeholder batch moves, and one that did not move gets no frozen row.
  if (module.RunExecQuery("update items set fkGiftAidBatchId=" + std::to_string(batchId) +
                          ", fkGiftAidStatusId=6 where ItemId=" + id +
                          " and fkGiftAidBatchId=" + std::to_string(kPlaceholderBatchId)) != 1)
    return itemLine(itemNumber, "Has already been claimed");
  // The donor's names and the item's name are frozen exactly as they are stored.
  module.RunExecQuery(
      "insert into GiftAidBatchedItems (fkDonorAddressId, DonorName, DonorNameAndAddress, ItemNumber, ItemName, "
      "SaleSubTotal, SaleTaxTotal, SaleTotal, DateDonated, DateSold, fkBatchId) values (" +
          std::to_string(addressId) + ", ?, ?, " + std::to_string(itemNumber) + ", ?, " +
          formatCurrencyPlain4dp(subTotal) + ", " + formatCurrencyPlain4dp(taxTotal) + ", " +
          formatCurrencyPlain4dp(lineTotal) + ", '" + dateToSqlText(dateAdded) + "', '" + dateToSqlText(dateSold) +
          "', " + std::to_string(batchId) + ")",
      {db::Value(donorName), db::Value(donorNameAndAddress), db::Value(itemName)});
  // Reached only after the item has moved and its frozen row was written. Neither is lasting yet:
  // both belong to the caller's transaction and wait for its commit.
  return {};
}

}  // namespace

bool TForm_GiftAid::containsId(const std::vector<int>& ids, int id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Works in two passes. The first checks the selected rows and writes nothing; the second, entered
// only when no row was refused, makes the batch and moves the items. claimItem tests the batch
// again because time passes between the two.
void TForm_GiftAid::claimSelectedItems(int listIndex) {
  RecordListView* list = getStageListView(listIndex);
  if (!list) return;
  if (list->rowCount() == 0) {
    errorBox(this, "", "There are no items in the list");
    return;
  }
  TForm_MessagesList messages(this);
  messages.reset("List contains invalid items");
  std::vector<int> ids;
  int invalid = 0;
  int claimed = 0;
  try {
    // The loop doesn't stop at a refusal, so the user sees the problems of the whole selection in
    // one window.
    for (int row : list->selectedRows()) {
      const int itemId = getRowItemId(list, row);
      const std::string refusal = claimRefusal(itemId);
      if (refusal.empty()) {
        ids.push_back(itemId);
      } else {
        messages.addMessage(refusal);
        ++invalid;
      }
    }
    // Both conditions are needed. When three selected rows are all refused, ids is empty too, but
    // invalid is 3 and the user must get the reasons below instead of being told that nothing is
    // selected.
    if (invalid == 0 && ids.empty()) {
      errorBox(this, "", "No items are selected in the list");
      return;
    }
    if (invalid > 0) {
      showModal(messages);  // nothing written: the valid items wait too
      return;
    }

    // The batch, its number, the items and their frozen rows are one transaction: its writes are
    // serialised with every other workstation's, so no number and no item is claimed twice, and
    // a refused statement leaves no batch and no claimed item. A batch that would claim nothing
    // (every item taken meanwhile, or dropping out here) is rolled back with the rest.
    messages.reset("Some items could not be batched");
    TDataModule_SQLServer& module = mainDatabase();
    TransactionGuard transaction(module);
    // Has to come after the guard, so that reading the highest number and inserting the batch fall
    // in one transaction. A failed read throws and ends in the handler below with no batch made.
    const int number = giftaid::getNextBatchNumber();
    module.RunExecQuery(
        "insert into GiftAidBatches (GiftAidBatchNumber, GiftAidBatchDate, GiftAidBatchNotes, system) values (" +
        std::to_string(number) + ", '" + dateToSqlText(DateTime::now()) + "', '', 0)");
    // Must be read before claimItem runs: its inserts into GiftAidBatchedItems would replace the
    // last inserted id with that of an item row.
    const int batchId = static_cast<int>(module.lastInsertId());
    for (int itemId : ids) {
      // An item that drops out doesn't stop the others. Of five items with one taken meanwhile,
      // claimed ends at 4, the batch is committed with four rows and the fifth gets a message.
      const std::string problem = claimItem(module, itemId, batchId);
      if (problem.empty())
        ++claimed;
      else
        messages.addMessage(problem);
    }
    // With nothing claimed the guard goes out of scope without a commit, which is what removes the
    // batch row inserted above.
    if (claimed > 0) transaction.commit();
  } catch (const std::exception& e) {
    // Whatever failed, nothing of the claim was kept and the window stays as it was.
    errorBox(this, "", e.what());
    refreshStageList(listIndex, true);
    return;
  }
  // The guard lives inside the try block, so the transaction has ended before the list is read
  // again and before a message window waits for the user. Moving these windows into the block
  // would hold the transaction open for as long as they stay on screen.
  refreshStageList(listIndex, true);
  if (claimed == 0)
    errorBox(this, "Nothing to Claim",
             "There was nothing left to claim: every selected item was claimed meanwhile or could not be batched, "
             "so no claim batch was made.");
  if (messages.getMessageCount() > 0) showModal(messages);
}

// ---- the claims list --------------------------------------------------------------------------

void TForm_GiftAid::refreshClaims(bool keepState) {
  // With no open database the list is emptied and the summary is still refreshed, so no details of
  // an earlier claim stay on screen.
  if (!mainDatabaseIsOpen()) {
    RzListView_Claims_ClaimList->clear();
    showClaimSummary();
    return;
  }
  ListViewState state(RzListView_Claims_ClaimList);
  // The state has to be taken before clear() drops the lines and put back after the new ones are
  // added. showClaimSummary comes last because it works from the selected line.
  if (keepState) state.save();
  DataSet ds;
  const bool read = runSelect(ds, "EXEC sp_giftAId_selectGiftAidBatches");
  RzListView_Claims_ClaimList->clear();
  if (read) {
    QList<QTreeWidgetItem*> lines;
    for (; !ds.eof(); ds.next()) {
      const int id = ds.fieldByName("GiftAidBatchId").asInteger();
      auto* line = new QTreeWidgetItem;
      if (id == kPlaceholderBatchId) {
        line->setText(0, "(no claim)");
      } else {
        line->setText(0, QString::number(ds.fieldByName("GiftAidBatchNumber").asInteger()));
        line->setText(1, ds.fieldByName("GiftAidBatchDate").asDateTime().toQDate().toString("dd/MM/yyyy"));
      }
      // Column 2 carries the batch id as plain digits. getSelectedBatchId parses it back from
      // there, so a change of column or format here needs the same change there.
      line->setText(2, QString::number(id));
      lines.append(line);
    }
    ds.close();
    RzListView_Claims_ClaimList->addTopLevelItems(lines);
  }
  if (keepState) state.restore();
  autoSizeListViewColumns(RzListView_Claims_ClaimList, 1.0f, -1);
  showClaimSummary();
}

// Gives -1 when no claim is selected. The current line can be one that is not selected, so both
// are tested; isNumber tells a text without a number from a real 0, since toInt returns 0 for
// either.
int TForm_GiftAid::getSelectedBatchId() const {
  const QTreeWidgetItem* line = RzListView_Claims_ClaimList->currentItem();
  if (!line || !line->isSelected()) return -1;
  bool isNumber = false;
  const int id = line->text(2).toInt(&isNumber);
  return isNumber ? id : -1;
}

void TForm_GiftAid::deleteSelectedBatch() {
  const int id = getSelectedBatchId();
  if (id == -1 || id == kPlaceholderBatchId) return;
  errorBox(this, "", "This batch cannot be deleted");
}

// A click reaches the items as well, because showClaimSummary ends by calling showClaimItems.
void TForm_GiftAid::RzListView_Claims_ClaimListClick() { showClaimSummary(); }

// ---- the claim items --------------------------------------------------------------------------

void TForm_GiftAid::clearClaimItems() {
  // Each list line stores an index into batchItems, so the two are emptied together, the list
  // first: at no moment does a line point past the end of the vector.
  RzListView_ClaimItems->clear();
  batchItems.clear();
}

// Shows the items of the selected claim and, for an itemNumber of 0 or more, puts the cursor on
// that item. A caller that wants no item picked passes -1, as showClaimSummary does.
void TForm_GiftAid::showClaimItems(int itemNumber) {
  Label_ClaimItemsSummary->clear();
  const int batchId = getSelectedBatchId();
  if (batchId == -1) {
    Panel_ClaimItemsTitle->setText("No claim selected");
    clearClaimItems();
    Label_ClaimItemInfo->clear();
    return;
  }
  Label_ClaimItemInfo->clear();
  Panel_ClaimItemsTitle->setText("Claim Items");
  clearClaimItems();
  // Repainting is off while the list fills. No path returns between here and the call that turns
  // it on again; an early return added in between would leave the list frozen.
  RzListView_ClaimItems->setUpdatesEnabled(false);
  Currency donations;
  QTreeWidgetItem* remembered = nullptr;
  DataSet ds;
  if (runSelect(ds, "select * from GiftAidBatchedItems where fkBatchId=" + std::to_string(batchId) +
                        " order by ItemNumber")) {
    QList<QTreeWidgetItem*> lines;
    for (; !ds.eof(); ds.next()) {
      batchItemsListViewEntry_t entry;
      entry.itemNumber = ds.fieldByName("ItemNumber").asInteger();
      entry.donorAddressId = ds.fieldByName("fkDonorAddressId").asInteger();
      entry.donorName = ds.fieldByName("DonorName").asString();
      entry.saleTotal = ds.fieldByName("SaleTotal").asCurrency();
      const Currency subTotal = ds.fieldByName("SaleSubTotal").asCurrency();
      auto* line = new QTreeWidgetItem;
      // Taken before the push_back below, so the size is the index at which this entry will land:
      // 0 for the first line, 1 for the second. Looking entries up by this index rather than by
      // row keeps them right if the lines change order.
      line->setData(0, Qt::UserRole, static_cast<int>(batchItems.size()));
      line->setText(0, QString::number(entry.itemNumber));
      line->setText(1, toQ(ds.fieldByName("ItemName").asString()));
      line->setText(2, toQ(ds.fieldByName("DonorNameAndAddress").asString()));
      line->setText(3, toQ(formatCurrency(subTotal, true)));
      line->setText(4, toQ(formatCurrency(ds.fieldByName("SaleTaxTotal").asCurrency(), true)));
      line->setText(5, toQ(formatCurrency(entry.saleTotal, true)));
      line->setText(6, toQ(dateToSqlText(ds.fieldByName("DateDonated").asDateTime())));
      line->setText(7, toQ(dateToSqlText(ds.fieldByName("DateSold").asDateTime())));
      line->setText(8, QString::number(ds.fieldByName("BatchedItemId").asInteger()));
      // The summary adds the sub-totals, while entry.saleTotal is kept for the donor line. A row
      // with a sub-total of 10.00 and a total of 12.00 adds 10.00 here and 12.00 in
      // showClaimItemInfo.
      donations += subTotal;
      if (itemNumber >= 0 && entry.itemNumber == itemNumber) remembered = line;
      lines.append(line);
      // The entry is moved from here, so the code that reads its fields has to stay above this
      // line.
      batchItems.push_back(std::move(entry));
    }
    ds.close();
    RzListView_ClaimItems->addTopLevelItems(lines);
  }
  autoSizeListViewColumns(RzListView_ClaimItems, 1.0f, -1);
  RzListView_ClaimItems->setUpdatesEnabled(true);
  Label_ClaimItemsSummary->setText(toQ("Items: " + std::to_string(batchItems.size()) +
                                       " | Donations: " + formatCurrency(donations, true)));
  if (remembered) {
    RzListView_ClaimItems->scrollToItem(remembered);
    RzListView_ClaimItems->setCurrentItem(remembered);
  }
}

// Totals the selected item's donor within the claim shown. Donors are matched by address id, not
// by name: three items from one address sold for 10.00, 15.00 and 20.00 give three items and
// 45.00.
void TForm_GiftAid::showClaimItemInfo() {
  const QTreeWidgetItem* current = RzListView_ClaimItems->currentItem();
  if (!current || !current->isSelected()) {
    Label_ClaimItemInfo->clear();
    return;
  }
  const batchItemsListViewEntry_t& entry = batchItems[static_cast<size_t>(current->data(0, Qt::UserRole).toInt())];
  int count = 0;
  Currency sales;
  for (int row = 0; row < RzListView_ClaimItems->topLevelItemCount(); ++row) {
    const batchItemsListViewEntry_t& other =
        batchItems[static_cast<size_t>(RzListView_ClaimItems->topLevelItem(row)->data(0, Qt::UserRole).toInt())];
    if (other.donorAddressId != entry.donorAddressId) continue;
    ++count;
    sales += other.saleTotal;
  }
  Label_ClaimItemInfo->setText(toQ(entry.donorName + " | Items: " + std::to_string(count) +
                                   " | Sales total: " + formatCurrency(sales, true)));
}

void TForm_GiftAid::BitBtn_ExportBatchItemsClick() { exportClaimList(RzListView_ClaimItems); }

void TForm_GiftAid::exportClaimList(const QTreeView* list) {
  // The permission is asked first, so an operator without it gets neither the empty-list message
  // nor the file dialog.
  if (!currentOperator.checkAllowExportData(true)) return;
  if (listViewRowCount(list) == 0) {
    errorBox(this, "No Data to Export", "There is no data to export");
    return;
  }
  // An accepted dialog can still hold no file, and front() on an empty list is undefined, hence
  // the second test.
  if (showModal(*SaveDialog_ExportCSV) != QDialog::Accepted || SaveDialog_ExportCSV->selectedFiles().isEmpty())
    return;
  CSVFile csv;
  if (!csv.exportListView(fromQ(SaveDialog_ExportCSV->selectedFiles().front()), list, localOptions.openCSV))
    errorBox(this, "", csv.getLastError());
}
