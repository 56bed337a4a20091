// The invoice editor's sale: "Arrange Delivery", "Don't Deliver" and the print entries of the
// save button.
#include <QPushButton>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "contacts/addresspickerframe.h"
#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "database/databaseerror.h"
#include "drops/dropeditor.h"
#include "drops/newdropflow.h"
#include "invoices/invoiceeditor.h"
#include "invoices/invoiceprint.h"
#include "invoices/saletransactioneditor.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "printing/labelprint.h"
#include "printing/printjob.h"
#include "printing/soldlabels.h"
#include "ui/eposwidgets.h"
#include "ui/operatordenied.h"
#include "ui/scripthost.h"

namespace {

bool hasItem(const InvoiceLine& line) {
  return line.getItemId() != -1 && line.getItemId() != remoteOptions.NoItemId;
}

// Hides a window for as long as it lives, and shows it again, without ending the modal loop
// the window may be shown in (QDialog's own hide would end it).
class HiddenWhile {
 public:
  explicit HiddenWhile(QWidget* window) : window_(window), wasVisible_(window->isVisible()) {
    if (wasVisible_) window_->QWidget::setVisible(false);
  }
  ~HiddenWhile() {
    if (wasVisible_) window_->QWidget::setVisible(true);
  }
  HiddenWhile(const HiddenWhile&) = delete;
  HiddenWhile& operator=(const HiddenWhile&) = delete;

 private:
  QWidget* window_;
  bool wasVisible_;
};

}  // namespace

void TForm_EditInvoice::connectSaleButtons() {
  connect(Button_ArrangeDelivery, &QPushButton::clicked, this, &TForm_EditInvoice::SpeedButton_PayNowWithDeliveryClick);
  connect(Button_DontDeliver, &QPushButton::clicked, this, &TForm_EditInvoice::SpeedButton_PayNowNoDeliveryClick);
  // A sale is paid in the payment's editor; without one it cannot be completed.
  const bool payable = invoices::hasSaleTransactionEditorFactory();
  Button_ArrangeDelivery->setEnabled(payable);
  Button_DontDeliver->setEnabled(payable);
}

void TForm_EditInvoice::SpeedButton_PayNowWithDeliveryClick() { completeSale(true); }

void TForm_EditInvoice::SpeedButton_PayNowNoDeliveryClick() { completeSale(false); }

void TForm_EditInvoice::completeSale(bool withDelivery) {
  if (lines_.empty()) {
    showMessageBox("No Invoice Lines", "Cannot continue because the invoice does not contain any lines", MsgIcon::Error);
    return;
  }
  if (!validateInvoice()) return;
  int dropId = -1;
  if (withDelivery && !bookSaleDelivery(dropId)) return;

  std::unique_ptr<invoices::SaleTransactionEditor> payment = invoices::makeSaleTransactionEditor(this);
  if (!payment) return;
  payment->editForInvoiceEditor(this);
  {
    HiddenWhile hidden(this);
    payment->showModal();
  }
  // Not paid: the invoice stays open with its lines, unsaved; a drop booked stays booked.
  if (!payment->wasSaved()) return;

  // Paid, and so saved by the payment's editor: the sale is complete, whatever happens to its
  // prints and its script event now. The window closes first (a dialog hidden in any other way
  // would keep its modal loop running, and the basket would never hear of the sale); the prints
  // and the end of the sale follow while it is gone.
  accept();
  const int invoiceId = savedInvoiceId_;
  const auto afterSale = [this](const char* step, const std::function<void()>& run) {
    try {
      run();
    } catch (const std::exception& e) {
      showMessageBox(parentWidget(), "Sale Completed",
                     std::string("The sale was saved, but ") + step + " failed.\n\n" + e.what(), MsgIcon::Error);
    }
  };
  if (payment->getPrintInvoice())
    afterSale("printing the invoice", [invoiceId] {
      PrintJobClass job;
      invoices::printInvoice(invoiceId, job, "");
    });
  if (payment->getPrintSoldLabels()) afterSale("printing the sold labels", [this] { printSaleSoldLabels(); });
  const int transId = payment->getTransactionId();
  afterSale("the script event after the sale",
            [transId, invoiceId, dropId] { callScriptEvent("onSaleCompleted", {transId, invoiceId, dropId}); });
  afterSale("ending the sale", [this] { endSale(); });
}

bool TForm_EditInvoice::bookSaleDelivery(int& dropId) {
  loadServerOptions();
  int addressId = Frame_AddressPicker_CustomerAddress->getAddressId();
  if (addressId == remoteOptions.NoAddressId) addressId = Frame_AddressPicker_InvoiceAddress->getAddressId();
  std::vector<int> itemIds;
  for (const InvoiceLine& line : lines_)
    if (hasItem(line)) itemIds.push_back(line.getItemId());

  // One sale books one drop: the drop booked before in this window (for a payment that was then
  // not saved) opens again with the items it does not list yet, unless it was deleted since.
  if (saleDropId_ != -1 &&
      mainDatabase().selectInteger("select count(*) from drops where DropId=?", {saleDropId_}).value_or(0) > 0) {
    TForm_EditDrop editor(this);
    editor.loadDrop(saleDropId_, addressId, false);
    std::vector<int> missing;
    for (const int itemId : itemIds)
      if (!editor.isItemListed(itemId) && std::find(missing.begin(), missing.end(), itemId) == missing.end())
        missing.push_back(itemId);
    for (size_t i = 0; i < missing.size(); ++i) editor.addItem(missing[i], true, false, i + 1 == missing.size());
    showModal(editor);
    if (!editor.wasSaved()) return false;
    dropId = saleDropId_;
    return true;
  }

  int booked = -1;
  if (!createDropFromItems(addressId, DateTime::now().date().addDays(remoteOptions.DefaultDeliveryGap),
                           remoteOptions.DefaultDeliveryDropSlotId, remoteOptions.DefaultDeliveryVanId, true, itemIds,
                           false, &booked))
    return false;
  saleDropId_ = booked;
  dropId = booked;
  return true;
}

void TForm_EditInvoice::printSaleSoldLabels() {
  // Sold labels only for the items the sale took out of stock for good (sold, say), not for
  // those that stay in stock or went for scrap.
  std::vector<int> itemIds;
  for (const InvoiceLine& line : lines_) {
    if (!hasItem(line)) continue;
    DataSet ds;
    if (mainDatabase().selectRow(ds, "select discarded, IsScrap from ItemStatus where ItemStatusId in (select "
                                     "fkItemStatusId from items where ItemId=" +
                                         std::to_string(line.getItemId()) + ")") &&
        ds.fieldByName("discarded").asBoolean() && !ds.fieldByName("IsScrap").asBoolean())
      itemIds.push_back(line.getItemId());
  }
  LabelClass label;
  printSoldLabels(itemIds, &label);
}

void TForm_EditInvoice::endSale() {
  const std::string done = "Sale completed successfully";
  if (!remoteOptions.ShowLogoutAfterSale) {
    showEposMessage(done, "", MB_ICONINFORMATION);
  } else if (remoteOptions.AutomaticLogoutAfterSale) {
    armLogoutTimer();
  } else {
    TForm_Logout prompt(parentWidget());
    prompt.setMessage(done);
    showModal(prompt);
  }
}

void TForm_EditInvoice::SaveandPrintInvoice1Click() {
  int invoiceId = invoiceId_;
  if (!readOnly_) {
    if (!validateAndSave()) return;
    invoiceId = savedInvoiceId_;
  }
  PrintJobClass job;
  invoices::printInvoice(invoiceId, job, "");
  accept();
}
