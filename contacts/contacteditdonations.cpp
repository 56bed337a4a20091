// The contact editor's Donations tab: the items the contact donated or supplied, with their sales
// and Gift Aid state; a selection of them gets a new Gift Aid status, another donor address of
// the contact or a drop that delivers them, and one opens in the item editor or its claim in the
// Gift Aid tracker. The two changes write all the selected items in one transaction.
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <functional>
#include <string>
#include <vector>

#include "contacts/contactedit.h"
#include "contacts/contacteditlisthelpers.h"
#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "drops/newdropflow.h"
#include "giftaid/giftaiddeclarations.h"
#include "giftaid/giftaidtracker.h"
#include "items/itemeditor.h"
#include "operators/operator.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "ui/listviewutils.h"
#include "ui/recordlist.h"
#include "values/currencytext.h"
#include "values/datetimetext.h"

namespace {

// Positions in the column list of buildDonationsTab, which loadDonationsList fills in the same
// order. The ident is the last of twelve columns, hence 11; a column inserted before it moves both
// the heading and this number.
constexpr int kItemNumberColumn = 0;
constexpr int kDonationIdentColumn = 11;

// "-" for no sale; a price of 0 counts as none.
std::string salePrice(const Field& price) {
  const Currency amount = price.asCurrency();
  return amount.isZero() ? "-" : formatCurrency(amount, true);
}

// A null date and any date up to and including 1 January 1980 count as no sale and show "-"; 2
// January 1980 is the first date shown as text.
std::string saleDate(const Field& date) {
  if (date.isNull()) return "-";
  const DateTime when = date.asDateTime();
  return when.toQDate() <= QDate(1980, 1, 1) ? "-" : dateToSqlText(when);
}

// The item ids of the selected rows, in list order; rows without one are skipped.
std::vector<int> selectedItemIds(const RecordListView* list) {
  // The ids are copied out before anything is written, so the later reload of the list cannot
  // disturb them.
  std::vector<int> ids;
  for (int row : list->selectedRows()) {
    const int id = contactedit::identAt(list, row, kDonationIdentColumn);
    if (id != -1) ids.push_back(id);
  }
  return ids;
}

// Runs the statement of each item in one transaction; a refusal keeps none of them and says why.
void writeEachItem(QWidget* owner, const std::vector<int>& itemIds, const char* failureCaption,
                   const std::function<std::string(int)>& statement) {
  // The statement text is built per item just before it runs. If the third of five is refused, the
  // exception skips the commit and the first two are undone as well. An empty selection runs no
  // statement and shows no message.
  try {
    TDataModule_SQLServer& dm = mainDatabase();
    TransactionGuard transaction(dm);
    for (int itemId : itemIds) dm.RunExecQuery(statement(itemId));
    transaction.commit();
  } catch (const DatabaseError& e) {
    showMessageBox(owner, failureCaption, e.what(), MsgIcon::Error);
  }
}

}  // namespace

// Fills the list first, then the donor address box below it. The saved scroll and selection state
// goes back last, once the new rows are in place.
void TForm_ContactEdit::loadDonationsList(bool keepState) {
  ListViewState state(RzListView_Donations);
  if (keepState) state.save();
  RecordListRows rows;
  try {
    DataSet ds;
    if (mainDatabase().selectRow(ds,
                                 "EXEC sp_contactEditor_selectAllDonations @contactId=" + std::to_string(contactId_))) {
      // Room for twelve cells a row, the number of addCell calls made for each item below.
      rows.reserve(static_cast<size_t>(ds.recordCount()), 12);
      for (; !ds.eof(); ds.next()) {
        const Field batch = ds.fieldByName("GiftAidBatchNumber");
        // The batch number travels with the row as its payload, -1 for an unclaimed item.
        // ViewBatch1Click reads it there and need not take the "Batch Info" text apart.
        const int batchNumber = batch.isNull() ? -1 : batch.asInteger();
        rows.addRow(ds.fieldByName("ItemId").asInteger(), batchNumber);
        rows.addCell(ds.fieldByName("ItemNumber").asString());
        rows.addCell(ds.fieldByName("ItemName").asString());
        rows.addCell(dateToSqlText(ds.fieldByName("DateAdded").asDateTime()));
        rows.addCell(ds.fieldByName("ItemStatusName").asString());
        rows.addCell(salePrice(ds.fieldByName("FirstInvoiceSalePrice")));
        rows.addCell(saleDate(ds.fieldByName("FirstInvoiceDate")));
        rows.addCell(salePrice(ds.fieldByName("LastInvoiceSalePrice")));
        rows.addCell(saleDate(ds.fieldByName("LastInvoiceDate")));
        // A claimed item reads like "Batch 12 (start - end)" with the batch's two dates; an
        // unclaimed one shows "-".
        if (batch.isNull())
          rows.addCell("-");
        else
          rows.addCell("Batch " + std::to_string(batchNumber) + " (" +
                       dateToSqlText(ds.fieldByName("GiftAidBatchStart").asDateTime()) + " - " +
                       dateToSqlText(ds.fieldByName("GiftAidBatchEnd").asDateTime()) + ")");
        rows.addCell(ds.fieldByName("GiftAidStatusDescription").asString());
        rows.addCell(ds.fieldByName("calc_NameAndAddress").asString());
        rows.addCell(ds.fieldByName("ItemId").asString());
      }
    }
  } catch (const DatabaseError& e) {
    showMessageBox(this, "Cannot Load Donations", e.what(), MsgIcon::Error);
    // A failed load leaves the previous rows, the count label and the donor address box untouched.
    return;
  }
  RzListView_Donations->setRows(std::move(rows));
  autoSizeListViewColumns(RzListView_Donations, 1.0f, -1);
  Label_DonationsCount->setText(toQ(std::to_string(RzListView_Donations->rowCount()) + " donated/supplied item(s)"));
  // The contact's addresses, the id passed by position.
  donorAddresses_.setIdFieldName("AddressId");
  donorAddresses_.setTextFieldName("calc_NameAndAddress");
  donorAddresses_.setQuery("EXEC sp_contactEditor_selectContactAddressesList " + std::to_string(contactId_));
  try {
    donorAddresses_.loadFromQuery(mainDatabase(), false, *ComboBox_Dontations_SwitchDonorAddress, true);
  } catch (const DatabaseError&) {
    // No message for this failure: the donations are already shown. Emptying both the lookup and
    // the box makes the count below 0, which disables switching.
    donorAddresses_.clear();
    ComboBox_Dontations_SwitchDonorAddress->clear();
  }
  // Switching needs a second address to switch to, so one address or none disables both controls.
  const bool several = donorAddresses_.count() > 1;
  ComboBox_Dontations_SwitchDonorAddress->setEnabled(several);
  Button_Dontations_SwitchDonorAddress->setEnabled(several);
  if (keepState) state.restore();
}

// A date up to and including 1 January 1980 is taken as no declaration and empties the label, so
// that the text of an earlier contact does not stay.
void TForm_ContactEdit::updateGiftAidDeclarationLabel() {
  const DateTime declared = giftaid::getDeclarationDate(contactId_);
  if (declared.toQDate() > QDate(1980, 1, 1))
    Label_GADeclarationDate->setText("Gift Aid Declaration Date: " + declared.toQDate().toString("dd/MM/yyyy"));
  else
    Label_GADeclarationDate->clear();
}

void TForm_ContactEdit::Button_Donations_SelectAllClick() { RzListView_Donations->selectAll(); }

// The right is checked first, then that a status is chosen; without a choice nothing is written
// and the list is not reloaded. The reload afterwards runs whether or not the write succeeded, so
// the list shows what the database holds.
void TForm_ContactEdit::Button_Donations_SetGiftAidStatusClick() {
  if (!currentOperator.checkAllowChangeItemsGiftAidStatus(true)) return;
  const int statusId = giftAidStatuses_.getSelectedId(*ComboBox_Donations_NewGiftAidStatus);
  if (statusId == -1) return;
  writeEachItem(this, selectedItemIds(RzListView_Donations), "Cannot Change Gift Aid Status", [statusId](int itemId) {
    return "update items set fkGiftAidStatusId=" + std::to_string(statusId) + " where ItemId=" + std::to_string(itemId);
  });
  loadDonationsList(true);
}

// Works like the status change, but through a stored procedure called once per item. The id comes
// from donorAddresses_, which loadDonationsList filled for this contact.
void TForm_ContactEdit::Button_Dontations_SwitchDonorAddressClick() {
  const int addressId = donorAddresses_.getSelectedId(*ComboBox_Dontations_SwitchDonorAddress);
  if (addressId == -1) return;
  writeEachItem(this, selectedItemIds(RzListView_Donations), "Cannot Switch Donor Address", [addressId](int itemId) {
    return "EXEC sp_items_updateSupplierAddress @itemId=" + std::to_string(itemId) +
           ", @supplierAddressId=" + std::to_string(addressId);
  });
  loadDonationsList(true);
}

void TForm_ContactEdit::Button_Donations_CreateDropClick() {
  // With no selected row the drop dialog flow is not started at all.
  if (RzListView_Donations->selectedCount() == 0) return;
  // The ids are taken from the list here and passed on as a copy, in list order; the drop's date
  // starts from now plus the configured number of days.
  const std::vector<int> itemIds = selectedItemIds(RzListView_Donations);
  // The address is asked for first; the items are delivered on the drop.
  createDropFromItems(remoteOptions.NoAddressId, DateTime::now().addDays(remoteOptions.DefaultDeliveryGap),
                      remoteOptions.DefaultDeliveryDropSlotId, remoteOptions.DefaultDeliveryVanId, true, itemIds, true);
  loadDonationsList(true);
}

void TForm_ContactEdit::openSelectedDonationItem() {
  const int itemId = contactedit::selectedIdent(RzListView_Donations, kDonationIdentColumn);
  if (itemId == -1) return;
  {
    // The inner block destroys the item editor before the list is reloaded. The reload follows
    // even when the item could not be loaded.
    TForm_EditItem editor(this);
    if (editor.loadItem(itemId, false)) showModal(editor);
  }
  loadDonationsList(true);
}

// Only the first selected row counts when several are selected. Its payload gives the batch, and
// -1 there means the item has not been claimed.
void TForm_ContactEdit::ViewBatch1Click() {
  const std::vector<int> rows = RzListView_Donations->selectedRows();
  if (rows.empty()) {
    showMessageBox(this, "No Item Selected", "No item is selected.", MsgIcon::Error);
    return;
  }
  const int row = rows.front();
  const int batchNumber = static_cast<int>(RzListView_Donations->payload(row));
  if (batchNumber < 0) {
    showMessageBox(this, "Not Claimed", "The selected item has not been claimed.", MsgIcon::Error);
    return;
  }
  TForm_GiftAid tracker(this);
  // The item number is read from its cell as a number, so a cell that is not a plain integer
  // passes -1. The tracker is shown only if it could open the batch.
  if (tracker.open(batchNumber, contactedit::identAt(RzListView_Donations, row, kItemNumberColumn))) showModal(tracker);
}
