// The invoice editor's line commands: adding items, services and blank lines, editing,
// deleting and discounting lines, opening a line's item and printing sold labels. They change
// the window's lines only; the lines reach the database when the invoice is saved.
#include <QGroupBox>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>

#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "invoices/invoiceeditor.h"
#include "invoices/linediscount.h"
#include "invoices/lineeditor.h"
#include "invoices/vathelpers.h"
#include "items/itemeditor.h"
#include "items/items.h"
#include "items/itemstatus.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "printing/soldlabels.h"
#include "ui/entrydialogs.h"
#include "ui/listviewutils.h"

namespace {

TForm_EditInvoice::ServicePickerOpener& servicePickerOpener() {
  static TForm_EditInvoice::ServicePickerOpener opener;
  return opener;
}

bool lineHasItem(const InvoiceLine& line) {
  return line.getItemId() > 0 && line.getItemId() != remoteOptions.NoItemId;
}

void showAmountTooLarge(QWidget* owner, const std::string& what, const MoneyOverflowError& e) {
  showMessageBox(owner, "Amount too large", what + "\n\n" + e.what(), MsgIcon::Error);
}

}  // namespace

void TForm_EditInvoice::setServicePickerOpener(ServicePickerOpener opener) { servicePickerOpener() = std::move(opener); }

void TForm_EditInvoice::connectLineCommands() {
  connect(Button_AddItem, &QPushButton::clicked, this, &TForm_EditInvoice::addItem);
  connect(Button_AddService, &QPushButton::clicked, this, &TForm_EditInvoice::addService);
  connect(Button_AddLine, &QPushButton::clicked, this, &TForm_EditInvoice::addBlankLine);
  connect(Button_EditLine, &QPushButton::clicked, this, &TForm_EditInvoice::editSelectedLine);
  connect(ListView_Lines, &QTreeWidget::itemDoubleClicked, this, [this] { editSelectedLine(); });
  connect(Button_DeleteLine, &QPushButton::clicked, this, &TForm_EditInvoice::deleteSelectedLines);
  connect(Button_DiscountSelected, &QPushButton::clicked, this, [this] { discountLines(true); });
  connect(Button_DiscountAll, &QPushButton::clicked, this, [this] { discountLines(false); });
  connect(Button_ViewItem, &QPushButton::clicked, this, &TForm_EditInvoice::Button_ViewItemClick);
  connect(Button_PrintSelectedSoldLabels, &QPushButton::clicked, this, &TForm_EditInvoice::Button_PrintSoldLabelsClick);
}

void TForm_EditInvoice::enableLineCommands() {
  for (QWidget* w : std::initializer_list<QWidget*>{Button_AddLine, Button_AddItem, Button_EditLine, Button_DeleteLine,
                                                    GroupBox_Discount})
    w->setEnabled(!readOnly_);
  Button_AddService->setEnabled(!readOnly_ && static_cast<bool>(servicePickerOpener()));
  // Looking at an item and printing its sold label change nothing.
  Button_ViewItem->setEnabled(true);
  GroupBox_SoldLabels->setEnabled(true);
}

// ---- the lines ----

void TForm_EditInvoice::appendLine(InvoiceLine line, bool refresh) {
  lines_.push_back(std::move(line));
  if (!refresh) return;
  try {
    refreshLinesAndTotals(false);
  } catch (...) {
    // The refresh left the window as it was.
    lines_.pop_back();
    throw;
  }
}

void TForm_EditInvoice::deleteLine(int index) {
  if (index < 0 || index >= getLineCount()) return;
  const InvoiceLine& line = lines_[static_cast<size_t>(index)];
  // An item made for this sale exists for it alone.
  if (line.isQuickCreated()) deleteItem(line.getItemId(), false, false);
  lines_.erase(lines_.begin() + index);
  refreshLinesAndTotals(true);
}

void TForm_EditInvoice::clearLines() {
  lines_.clear();
  refreshLinesAndTotals(false);
}

int TForm_EditInvoice::currentLineIndex() const {
  const int row = listViewItemIndex(ListView_Lines);
  if (row < 0) return -1;
  return ListView_Lines->topLevelItem(row)->data(0, Qt::UserRole).toInt();
}

std::vector<int> TForm_EditInvoice::selectedLineIndices() const {
  std::vector<int> indices;
  for (int row = 0; row < ListView_Lines->topLevelItemCount(); ++row) {
    const QTreeWidgetItem* entry = ListView_Lines->topLevelItem(row);
    if (entry->isSelected()) indices.push_back(entry->data(0, Qt::UserRole).toInt());
  }
  return indices;
}

void TForm_EditInvoice::addCommandLine(const InvoiceLine& line) {
  try {
    addLine(line, true);
  } catch (const MoneyOverflowError& e) {
    showAmountTooLarge(this, "The line cannot be added.", e);
  }
}

// ---- adding ----

void TForm_EditInvoice::addItem() {
  if (readOnly_) return;
  TForm_EnterItemNumber dialog(this);
  dialog.setup();
  showModal(dialog);
  if (!dialog.wasConfirmed()) return;
  const int itemId = dialog.getItemId();
  if (!canSellItem(itemId)) {
    showMessageBox(this, "Cannot Add Item", getCanSellItemError(), MsgIcon::Error);
    return;
  }
  InvoiceLine line;
  try {
    // An item that cannot be read is not added (the line has said so).
    if (!line.loadFromItem(itemId)) return;
  } catch (const MoneyOverflowError& e) {
    showAmountTooLarge(this, "The line cannot be added.", e);
    return;
  }
  line.setChangeItemStatus(true);
  line.setNewItemStatusId(remoteOptions.DefaultSoldItemStatusId);
  addCommandLine(line);
}

void TForm_EditInvoice::addService() {
  if (readOnly_ || !servicePickerOpener()) return;
  const std::optional<int> serviceId = servicePickerOpener()(this);
  if (!serviceId) return;
  if (*serviceId == -1) {
    showMessageBox(this, "", "Error getting ServiceId", MsgIcon::Error);
    return;
  }
  DataSet ds;
  if (!mainDatabase().selectRow(ds, "select * from services where ServiceId=?", {db::Value(*serviceId)})) {
    showMessageBox(this, "", "Unable to get service data from database", MsgIcon::Error);
    return;
  }
  InvoiceLine line;
  try {
    line.assign(ds.fieldByName("ServiceName").asString(), 1.0f, ds.fieldByName("ServicePrice").asCurrency(),
                ds.fieldByName("fkPriceVatCodeId").asInteger(), ds.fieldByName("PriceVatCalcMethod").asInteger(),
                Discount::kNone, Currency(), Currency(), remoteOptions.NoDiscountReasonId, remoteOptions.NoItemId, -2,
                "", "", false, 0);
  } catch (const MoneyOverflowError& e) {
    showAmountTooLarge(this, "The line cannot be added.", e);
    return;
  }
  ds.close();
  addCommandLine(line);
}

void TForm_EditInvoice::addBlankLine() {
  if (readOnly_) return;
  // The default VAT code as the organisation has it now.
  loadServerOptions();
  InvoiceLine line;
  line.assign("", 1.0f, Currency(), vatHelpers::defaultVatCodeId, 0, Discount::kNone, Currency(), Currency(),
              remoteOptions.NoDiscountReasonId, remoteOptions.NoItemId, -2, "", "", false, 0);
  if (TForm_EditLine::editLine(this, line, true)) addCommandLine(line);
}

// ---- changing ----

void TForm_EditInvoice::editSelectedLine() {
  if (readOnly_) return;
  const int index = currentLineIndex();
  if (index < 0) return;
  InvoiceLine& line = lines_[static_cast<size_t>(index)];
  const InvoiceLine before = line;
  if (!TForm_EditLine::editLine(this, line, false)) return;
  try {
    refreshLinesAndTotals(true);
  } catch (const MoneyOverflowError& e) {
    lines_[static_cast<size_t>(index)] = before;
    refreshLinesAndTotals(true);
    showAmountTooLarge(this, "The line cannot be changed.", e);
  }
}

void TForm_EditInvoice::deleteSelectedLines() {
  if (readOnly_ || currentLineIndex() < 0) return;
  if (showMessageBox(this, "Confirm", "Are you sure that you want to delete the selected lines?", MsgIcon::None,
                     MsgYes | MsgNo) != MsgYes)
    return;
  std::vector<int> indices = selectedLineIndices();
  std::sort(indices.begin(), indices.end());
  // From the highest down, so that the indices still to go stay valid.
  for (auto it = indices.rbegin(); it != indices.rend(); ++it) deleteLine(*it);
}

void TForm_EditInvoice::discountLines(bool selectedOnly) {
  if (readOnly_) return;
  if (selectedOnly && currentLineIndex() < 0) {
    showMessageBox(this, "", "No lines selected.  Please highlight one or more lines or use \"Discount All\".",
                   MsgIcon::Error);
    return;
  }
  TForm_LinesDiscount dialog(this);
  dialog.setDiscount(Discount());
  showModal(dialog);
  if (!dialog.wasConfirmed()) return;
  const Discount discount = dialog.getDiscount();
  std::vector<int> indices;
  if (selectedOnly) {
    indices = selectedLineIndices();
  } else {
    for (int i = 0; i < getLineCount(); ++i) indices.push_back(i);
  }
  // One discount for all of them, or for none: a fixed amount may not take more than a line.
  const std::vector<InvoiceLine> before = lines_;
  try {
    for (int index : indices) {
      InvoiceLine& line = lines_[static_cast<size_t>(index)];
      if (discount.getType() == Discount::kAmount) {
        InvoiceLine undiscounted = line;
        undiscounted.setDiscount(Discount());
        undiscounted.recalculate();
        const Currency gross = undiscounted.getLineTotal();
        const Currency amount = discount.getAmount();
        if ((amount < Currency() ? -amount : amount) > (gross < Currency() ? -gross : gross)) {
          lines_ = before;
          showMessageBox(this, "", "The discount cannot be larger than the line", MsgIcon::Error);
          return;
        }
      }
      line.setDiscount(discount);
      line.recalculate();
    }
    refreshLinesAndTotals(true);
  } catch (const MoneyOverflowError& e) {
    lines_ = before;
    refreshLinesAndTotals(true);
    showAmountTooLarge(this, "The discount cannot be given.", e);
  }
}

// ---- the item and its sold label ----

void TForm_EditInvoice::Button_ViewItemClick() {
  const int index = currentLineIndex();
  if (index < 0) return;
  const InvoiceLine& line = lines_[static_cast<size_t>(index)];
  if (line.getItemId() == -1 || line.getItemId() == remoteOptions.NoItemId) return;
  TForm_EditItem editor(this);
  if (editor.loadItem(line.getItemId(), false)) showModal(editor);
}

void TForm_EditInvoice::Button_PrintSoldLabelsClick() {
  if (currentLineIndex() < 0) {
    showMessageBox(this, "Cannot Print", "No lines selected.  Please highlight one or more lines and try again.",
                   MsgIcon::Error);
    return;
  }
  std::vector<int> itemIds;
  for (int index : selectedLineIndices()) {
    const InvoiceLine& line = lines_[static_cast<size_t>(index)];
    if (lineHasItem(line)) itemIds.push_back(line.getItemId());
  }
  if (itemIds.empty()) {
    showMessageBox(this, "Cannot Print",
                   "No items are selected.  Cannot print sold labels for non-item invoice lines.", MsgIcon::Error);
    return;
  }
  printSoldLabels(itemIds);
}
