// The contact editor's addresses on its Contact tab: the list in the contact's order (the top one
// the primary address) and the buttons that add, edit, delete, move and merge them and show one
// on a map. Every action writes at once, in one transaction, and none waits for the editor's Save.
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <string>
#include <vector>

#include "contacts/addressedit.h"
#include "contacts/addresses.h"
#include "contacts/addressmap.h"
#include "contacts/contactedit.h"
#include "core/datamodule_sqlserver.h"
#include "operators/operator.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "ui/controls.h"
#include "ui/listviewutils.h"

namespace {

const char* const kMergeTopWithItself =
    "Cannot merge the primary (top) address with itsself.\n\nSelect another address to be 'absorbed' by the top "
    "address or change the order in the addresses list so the desired primary address is at the top.";
const char* const kConfirmMerge =
    "All references to this address (including items, invoices and drops) will be replaced with the primary address "
    "and this address will be deleted.\n\nAre you sure that you want to merge this address with the primary (top) "
    "address?";
const char* const kConfirmMergeAll =
    "All address references for this contact (including items, invoices and drops) will be replaced with the "
    "primary address and all other addresses for this contact will be deleted.\n\nAre you sure that you want to "
    "merge all of this contact's addresses with the primary (top) address?";

bool askYesNo(QWidget* owner, const std::string& caption, const std::string& text) {
  return showMessageBox(owner, caption, text, MsgIcon::Question, MsgYes | MsgNo) == MsgYes;
}

// A statement the database refused: the action wrote nothing (its transaction rolled back).
void showDatabaseError(QWidget* owner, const DatabaseError& e) {
  showMessageBox(owner, "Database Error", std::string("The addresses were not changed.\n\n") + e.what(),
                 MsgIcon::Error);
}

// Makes the row current and selected; nothing for a row that is not there.
void selectRow(QTreeWidget* list, int row) {
  if (QTreeWidgetItem* item = list->topLevelItem(row)) list->setCurrentItem(item);
}

// After an address was added: the new one (SortOrder 0) becomes the first when the addresses are
// renumbered, and is shown selected at the top.
void showAddedAddress(TForm_ContactEdit& editor) {
  try {
    renumberAddresses(editor.getContactId());
  } catch (const DatabaseError& e) {
    showDatabaseError(&editor, e);
  }
  editor.loadAddressesList(false);
  selectRow(editor.RzListView_Addresses, 0);
}

// Swaps the selected address with its neighbour above (-1) or below (1) once the contact's
// addresses are renumbered 1..n, in one transaction, and keeps it selected. The top row does not
// go up, nor does the last listed row go down: the rows of the list count, not the contact's
// addresses, since one whose region is missing is not listed.
void moveSelectedAddress(TForm_ContactEdit& editor, int step) {
  QTreeWidget* list = editor.RzListView_Addresses;
  const int row = listViewItemIndex(list);
  if (row < 0 || (step < 0 && row < 1)) return;
  const int addressId = editor.getAddressIdAt(row);
  const int contactId = editor.getContactId();
  const int rows = list->topLevelItemCount();
  bool moves = false;
  try {
    TDataModule_SQLServer& dm = mainDatabase();
    TransactionGuard transaction(dm);
    renumberAddresses(contactId);
    const int s = static_cast<int>(
        dm.selectInteger("select SortOrder from addresses where AddressId=?", {db::Value(addressId)}).value_or(0));
    moves = step < 0 ? s > 1 : s >= 1 && s < rows;
    if (moves) {
      dm.RunExecQuery("update addresses set SortOrder=? where AddressId=?", {db::Value(s + step), db::Value(addressId)});
      dm.RunExecQuery("update addresses set SortOrder=? where fkContactId=? and SortOrder=? and AddressId<>?",
                      {db::Value(s), db::Value(contactId), db::Value(s + step), db::Value(addressId)});
    }
    transaction.commit();
  } catch (const DatabaseError& e) {
    showDatabaseError(&editor, e);
    return;
  }
  if (!moves) return;
  selectRow(list, row + step);
  editor.loadAddressesList(true);
}

}  // namespace

void TForm_ContactEdit::buildAddressesGroup(QWidget* parent) {
  GroupBox_Addresses = makeControl<QGroupBox>(parent, "GroupBox_Addresses");
  GroupBox_Addresses->setTitle("Addresses (Top name and address is primary)");
  RzListView_Addresses = makeControl<QTreeWidget>(GroupBox_Addresses, "RzListView_Addresses");
  setReportListStyle(RzListView_Addresses);
  RzListView_Addresses->setUniformRowHeights(true);
  RzListView_Addresses->setHeaderLabels({"Address", "Region"});
  RzListView_Addresses->header()->resizeSection(0, 370);
  RzListView_Addresses->header()->resizeSection(1, 245);
  BitBtn_MoveAddressUp = makeControl<QPushButton>(GroupBox_Addresses, "BitBtn_MoveAddressUp");
  BitBtn_MoveAddressUp->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
  BitBtn_MoveAddressUp->setToolTip("Move Address Up");
  BitBtn_MoveAddressUp->setAutoDefault(false);
  BitBtn_MoveAddressDown = makeControl<QPushButton>(GroupBox_Addresses, "BitBtn_MoveAddressDown");
  BitBtn_MoveAddressDown->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
  BitBtn_MoveAddressDown->setToolTip("Move Address Down");
  BitBtn_MoveAddressDown->setAutoDefault(false);
  auto* moves = new QVBoxLayout;
  moves->addWidget(BitBtn_MoveAddressUp);
  moves->addWidget(BitBtn_MoveAddressDown);
  moves->addStretch(1);
  auto* layout = new QHBoxLayout(GroupBox_Addresses);
  layout->addWidget(RzListView_Addresses, 1);
  layout->addLayout(moves);
}

// ---- the list ----

void TForm_ContactEdit::loadAddressesList(bool keepState) {
  ListViewState state(RzListView_Addresses);
  if (keepState) state.save();
  RzListView_Addresses->clear();
  // Only addresses whose region exists are listed.
  DataSet ds;
  if (mainDatabase().RunSelectQuery(ds,
                                    "select addresses.AddressId, addresses.calc_NameAndAddress, regions.RegionName "
                                    "from addresses inner join regions on regions.RegionId=addresses.fkRegionId "
                                    "where addresses.fkContactId=? order by addresses.SortOrder, addresses.AddressId",
                                    {db::Value(contactId_)})) {
    QList<QTreeWidgetItem*> rows;
    for (; !ds.eof(); ds.next()) {
      auto* item = new QTreeWidgetItem;
      item->setText(0, toQ("  " + ds.fieldByName("calc_NameAndAddress").asString()));
      item->setText(1, toQ(ds.fieldByName("RegionName").asString()));
      item->setData(0, Qt::UserRole, ds.fieldByName("AddressId").asInteger());
      rows.append(item);
    }
    RzListView_Addresses->addTopLevelItems(rows);
  }
  if (keepState) state.restore();
}

int TForm_ContactEdit::getSelectedAddressId() const {
  return getAddressIdAt(listViewItemIndex(RzListView_Addresses));
}

int TForm_ContactEdit::getAddressIdAt(int row) const {
  const QTreeWidgetItem* item = row >= 0 ? RzListView_Addresses->topLevelItem(row) : nullptr;
  return item ? item->data(0, Qt::UserRole).toInt() : -1;
}

// ---- adding and editing ----

void TForm_ContactEdit::addAddress() {
  TForm_AddressEdit dialog(this);
  if (!dialog.loadAddress(-1, contactId_)) return;
  showModal(dialog);
  if (dialog.wasSaved()) showAddedAddress(*this);
}

void TForm_ContactEdit::editSelectedAddress() {
  if (!currentOperator.checkAllowEditAddresses(true)) return;
  const int addressId = getSelectedAddressId();
  if (addressId == -1) return;
  TForm_AddressEdit dialog(this);
  if (!dialog.loadAddress(addressId, contactId_)) return;
  showModal(dialog);
  if (!dialog.wasSaved()) return;
  if (dialog.isEditing()) {
    loadAddressesList(true);
    return;
  }
  // Its link turned the dialog into a new address: that is listed as one that was added.
  showAddedAddress(*this);
}

void TForm_ContactEdit::deleteSelectedAddress() {
  if (!currentOperator.checkAllowDeleteAddresses(true)) return;
  const int addressId = getSelectedAddressId();
  if (addressId == -1) return;
  try {
    std::string reason;
    if (!checkAddressCanBeDeleted(addressId, true, reason)) {
      showMessageBox(this, "Cannot Delete Address", reason, MsgIcon::Error);
      return;
    }
    if (!askYesNo(this, "Confirm", "Are you sure that you want to delete this address?")) return;
    deleteAddress(addressId);
  } catch (const DatabaseError& e) {
    showDatabaseError(this, e);
  }
  loadAddressesList(true);
}

// ---- the order ----

void TForm_ContactEdit::moveSelectedAddressUp() { moveSelectedAddress(*this, -1); }

void TForm_ContactEdit::moveSelectedAddressDown() { moveSelectedAddress(*this, 1); }

// ---- merging ----

void TForm_ContactEdit::mergeSelectedAddressWithPrimary() {
  // A merge deletes the absorbed address: it needs the right to delete addresses.
  if (!currentOperator.checkAllowDeleteAddresses(true)) return;
  const int row = listViewItemIndex(RzListView_Addresses);
  if (row < 0) return;
  if (row == 0) {
    showMessageBox(this, "", kMergeTopWithItself, MsgIcon::Error);
    return;
  }
  if (!askYesNo(this, "Confirm Address Merge", kConfirmMerge)) return;
  try {
    mergeAddressInto(getAddressIdAt(0), getAddressIdAt(row));
  } catch (const DatabaseError& e) {
    showDatabaseError(this, e);
  }
  loadAddressesList(false);
}

void TForm_ContactEdit::mergeAllAddressesWithPrimary() {
  if (!currentOperator.checkAllowDeleteAddresses(true)) return;
  const int rows = RzListView_Addresses->topLevelItemCount();
  if (rows < 2) {
    showMessageBox(this, "Cannot Merge", "Cannot merge addresses because the contact only has 1 address.",
                   MsgIcon::Error);
    return;
  }
  if (!askYesNo(this, "Confirm Addresses Merge", kConfirmMergeAll)) return;
  // The rows as the list showed them before the first merge.
  const int primary = getAddressIdAt(0);
  std::vector<int> absorbed;
  for (int row = 1; row < rows; ++row) absorbed.push_back(getAddressIdAt(row));
  try {
    TransactionGuard transaction(mainDatabase());
    for (int addressId : absorbed) mergeAddressInto(primary, addressId);
    transaction.commit();
  } catch (const DatabaseError& e) {
    showDatabaseError(this, e);
  }
  loadAddressesList(false);
}

// ---- map and directions ----

void TForm_ContactEdit::ToolButton_ViewAddressClick() {
  if (RzListView_Addresses->topLevelItemCount() == 0) return;
  const int selected = getSelectedAddressId();
  openAddressMap(selected != -1 ? selected : getAddressIdAt(0));
}

void TForm_ContactEdit::ToolButton_ViewDirectionsClick() {
  if (RzListView_Addresses->topLevelItemCount() == 0) return;
  const int selected = getSelectedAddressId();
  openAddressDirections(selected != -1 ? selected : getAddressIdAt(0));
}
