/*
 * Applies one set of changes to a list of items in a single transaction. reset has to run before
 * the dialog is shown, as it loads the options, the pickers and the empty list; addItem then
 * collects items by number or by scanning. Each row carries an index into entries_, and listedIds_
 * keeps an item from being listed twice. OK checks the fields and then the operator's rights
 * before applyChanges writes anything. What it records in soldLabels_ outlives the closing of the
 * dialog, so the caller can ask soldLabelNeedsUpdating afterwards.
 */
#include "items/itemsstatuschange.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "core/remoteoptions.h"
#include "items/itemhistory.h"
#include "items/itemhooks.h"
#include "items/items.h"
#include "items/itemstatus.h"
#include "operators/operator.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "ui/controls.h"
#include "ui/entrydialogs.h"
#include "ui/pickers.h"
#include "ui/scanitems.h"
#include "ui/validate.h"
#include "values/converterror.h"
#include "values/currency.h"
#include "values/currencytext.h"

namespace {

// Column 0 of each row keeps the row's index into entries_ under this role. The index moves with
// the row, so sorting the list does not break the link.
constexpr int kEntryRole = Qt::UserRole;

void refuse(const std::string& caption, const std::string& text) { showMessageBox(caption, text, MsgIcon::Error); }

// Free text is stored with each double quote as two apostrophes.
std::string quoteFree(std::string text) {
  // The search resumes two places on, behind the apostrophes just put in. The name 6" shelf
  // becomes 6'' shelf.
  for (size_t at = text.find('"'); at != std::string::npos; at = text.find('"', at + 2)) text.replace(at, 1, "''");
  return text;
}

// A price as typed, taken at the two decimals it shows; nothing when it is not a number.
std::optional<Currency> readPrice(const QLineEdit* edit) {
  try {
    // Parsed, formatted and parsed again, so that the stored amount is exactly the one shown with
    // two decimals: 12.5 is formatted as 12.50 and read back from that.
    return parseCurrency(formatCurrency(parseCurrency(fromQ(edit->text())), false));
  } catch (const ConvertError&) {
    return std::nullopt;
  }
}

int readInt(const std::string& sql, int itemId) {
  // When the select yields nothing the result is -1, which applyChanges sees as different from the
  // target.
  return static_cast<int>(mainDatabase().selectInteger(sql, {db::Value(itemId)}).value_or(-1));
}

}  // namespace

TForm_ItemsStatusChange::TForm_ItemsStatusChange(QWidget* owner) : QDialog(owner) {
  setObjectName("Form_ItemsStatusChange");
  setWindowTitle("Change Properties for Multiple Items");

  auto* listLabel = new QLabel("Items to Change (double click to view history)", this);
  RzListView_ItemsList = makeControl<QTreeWidget>(this, "RzListView_ItemsList");
  RzListView_ItemsList->setHeaderLabels({"Number", "Name", "Current Status", "Current Location", "Ident"});
  RzListView_ItemsList->setRootIsDecorated(false);
  RzListView_ItemsList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  RzListView_ItemsList->setSortingEnabled(true);
  // Column -1 means no sort column, so rows stay in the order they were added until a header is
  // clicked.
  RzListView_ItemsList->sortByColumn(-1, Qt::AscendingOrder);
  connect(RzListView_ItemsList, &QTreeWidget::itemDoubleClicked, this, [this] { RzListView_ItemsListDblClick(); });
  Label_Message = makeControl<QLabel>(this, "Label_Message");
  Label_Message->hide();
  Timer1 = makeControl<QTimer>(this, "Timer1");
  // The message stays for four seconds. The timer repeats by nature, which is why Timer1Timer
  // stops it.
  Timer1->setInterval(4000);
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
  Button_AddExistingItem = makeControl<QPushButton>(this, "Button_AddExistingItem", "Add Item");
  Button_ScanExistingItems = makeControl<QPushButton>(this, "Button_ScanExistingItems", "Scan Items");
  Button_RemoveItems = makeControl<QPushButton>(this, "Button_RemoveItems", "Remove Selected");
  // Buttons in a QDialog are auto-default unless told otherwise, and Enter in an edit could then
  // press one of these.
  for (QPushButton* b : {Button_AddExistingItem, Button_ScanExistingItems, Button_RemoveItems}) b->setAutoDefault(false);
  connect(Button_AddExistingItem, &QPushButton::clicked, this, [this] { Button_AddExistingItemClick(); });
  connect(Button_ScanExistingItems, &QPushButton::clicked, this, [this] { Button_ScanExistingItemsClick(); });
  connect(Button_RemoveItems, &QPushButton::clicked, this, [this] { Button_RemoveItemsClick(); });

  GroupBox_Status = makeControl<QGroupBox>(this, "GroupBox_Status", "Change Status");
  CheckBox_ChangeStatus = makeControl<QCheckBox>(GroupBox_Status, "CheckBox_ChangeStatus", "Change Status of items below");
  Frame_StatusPicker1 = makeControl<TFrame_StatusPicker>(GroupBox_Status, "Frame_StatusPicker1");
  auto* statusLayout = new QVBoxLayout(GroupBox_Status);
  statusLayout->addWidget(CheckBox_ChangeStatus);
  statusLayout->addWidget(Frame_StatusPicker1);

  GroupBox_Location = makeControl<QGroupBox>(this, "GroupBox_Location", "Change Location");
  CheckBox_ChangeLocation =
      makeControl<QCheckBox>(GroupBox_Location, "CheckBox_ChangeLocation", "Change Location of items below");
  Frame_LocationPicker1 = makeControl<TFrame_LocationPicker>(GroupBox_Location, "Frame_LocationPicker1");
  auto* locationLayout = new QVBoxLayout(GroupBox_Location);
  locationLayout->addWidget(CheckBox_ChangeLocation);
  locationLayout->addWidget(Frame_LocationPicker1);

  GroupBox_ItemType = makeControl<QGroupBox>(this, "GroupBox_ItemType", "Change Item Type, name and weight");
  QWidget* g = GroupBox_ItemType;
  CheckBox_ChangeItemType = makeControl<QCheckBox>(g, "CheckBox_ChangeItemType", "Change Item Type of items below");
  Label_ItemType = makeControl<QLabel>(g, "Label_ItemType", "Item Type");
  Edit_ItemTypeName = makeControl<QLineEdit>(g, "Edit_ItemTypeName");
  // The text comes from loadItemTypeDefaults. The type itself is held in itemTypeId_ and changes
  // through the picker, not by typing.
  Edit_ItemTypeName->setReadOnly(true);
  Button_ChangeItemType = makeControl<QPushButton>(g, "Button_ChangeItemType", "Change");
  Button_ChangeItemType->setAutoDefault(false);
  connect(Button_ChangeItemType, &QPushButton::clicked, this, [this] { Button_ChangeItemTypeClick(); });
  CheckBox_ChangeName = makeControl<QCheckBox>(g, "CheckBox_ChangeName", "Change Name of items below");
  Label_ItemName = makeControl<QLabel>(g, "Label_ItemName", "Item Name");
  Edit_ItemName = makeControl<QLineEdit>(g, "Edit_ItemName");
  // The limit also cuts text set from code, such as the type description that loadItemTypeDefaults
  // puts here.
  Edit_ItemName->setMaxLength(127);
  CheckBox_ChangeWeight = makeControl<QCheckBox>(g, "CheckBox_ChangeWeight", "Weight");
  Label_ItemWeight = makeControl<QLabel>(g, "Label_ItemWeight", "Weight");
  Edit_ItemWeight = makeControl<QLineEdit>(g, "Edit_ItemWeight");
  CheckBox_ChangePrice = makeControl<QCheckBox>(g, "CheckBox_ChangePrice", "Price");
  Label_ItemPrice = makeControl<QLabel>(g, "Label_ItemPrice", "Item Price");
  Edit_ItemPrice = makeControl<QLineEdit>(g, "Edit_ItemPrice");
  CheckBox_ChangePrice2 = makeControl<QCheckBox>(g, "CheckBox_ChangePrice2", "Price 2");
  Label_ItemPrice2 = makeControl<QLabel>(g, "Label_ItemPrice2", "Item Price 2");
  Edit_ItemPrice2 = makeControl<QLineEdit>(g, "Edit_ItemPrice2");
  // Sends the key presses of these three edits through eventFilter, which lets only numeric entry
  // keys in.
  for (QLineEdit* e : {Edit_ItemWeight, Edit_ItemPrice, Edit_ItemPrice2}) e->installEventFilter(this);
  auto* typeGrid = new QGridLayout(GroupBox_ItemType);
  typeGrid->addWidget(CheckBox_ChangeItemType, 0, 0, 1, 3);
  typeGrid->addWidget(Label_ItemType, 1, 0);
  typeGrid->addWidget(Edit_ItemTypeName, 1, 1);
  typeGrid->addWidget(Button_ChangeItemType, 1, 2);
  typeGrid->addWidget(CheckBox_ChangeName, 2, 0, 1, 3);
  typeGrid->addWidget(Label_ItemName, 3, 0);
  typeGrid->addWidget(Edit_ItemName, 3, 1, 1, 2);
  // Each group takes two grid rows, the box above its label and edit, so with row starting at 4
  // the boxes land on rows 4, 6 and 8.
  const std::pair<QCheckBox*, std::pair<QLabel*, QLineEdit*>> small[] = {
      {CheckBox_ChangeWeight, {Label_ItemWeight, Edit_ItemWeight}},
      {CheckBox_ChangePrice, {Label_ItemPrice, Edit_ItemPrice}},
      {CheckBox_ChangePrice2, {Label_ItemPrice2, Edit_ItemPrice2}}};
  int row = 4;
  for (const auto& [box, controls] : small) {
    typeGrid->addWidget(box, row, 0);
    typeGrid->addWidget(controls.first, row + 1, 0);
    typeGrid->addWidget(controls.second, row + 1, 1, 1, 2);
    row += 2;
  }

  GroupBox_AddNote = makeControl<QGroupBox>(this, "GroupBox_AddNote", "Add to Notes");
  Memo_AddNote = makeControl<QPlainTextEdit>(GroupBox_AddNote, "Memo_AddNote");
  Memo_AddNote->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  auto* noteLayout = new QVBoxLayout(GroupBox_AddNote);
  noteLayout->addWidget(Memo_AddNote);

  for (QCheckBox* box : {CheckBox_ChangeStatus, CheckBox_ChangeLocation, CheckBox_ChangeName, CheckBox_ChangeWeight,
                         CheckBox_ChangePrice, CheckBox_ChangePrice2})
    connect(box, &QCheckBox::toggled, this, [this] { showTicked(); });
  // The item type brings its name, weight and price with it; the second price stays as it is.
  connect(CheckBox_ChangeItemType, &QCheckBox::toggled, this, [this](bool on) {
    // Unticking the type clears these three as well, but each can still be changed on its own
    // afterwards. setChecked signals only a real change, so the call to showTicked below is what
    // shows or hides the type's own controls when the three already match.
    CheckBox_ChangeName->setChecked(on);
    CheckBox_ChangeWeight->setChecked(on);
    CheckBox_ChangePrice->setChecked(on);
    showTicked();
  });

  const OkCancelRow buttons = makeOkCancelRow(this);
  Button_OK = buttons.ok;
  Button_Cancel = buttons.cancel;
  connect(Button_OK, &QPushButton::clicked, this, [this] { Button_OKClick(); });
  // reject ends in done, so cancelling empties the list just as accepting does.
  connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* listButtons = new QHBoxLayout;
  listButtons->addWidget(Button_AddExistingItem);
  listButtons->addWidget(Button_ScanExistingItems);
  listButtons->addWidget(Button_RemoveItems);
  listButtons->addStretch(1);
  auto* left = new QVBoxLayout;
  left->addWidget(listLabel);
  left->addWidget(RzListView_ItemsList, 1);
  left->addWidget(Label_Message);
  left->addLayout(listButtons);
  auto* right = new QVBoxLayout;
  right->addWidget(GroupBox_Status);
  right->addWidget(GroupBox_Location);
  right->addWidget(GroupBox_ItemType);
  right->addWidget(GroupBox_AddNote);
  auto* columns = new QHBoxLayout;
  columns->addLayout(left, 1);
  columns->addLayout(right);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns, 1);
  layout->addLayout(buttons.layout);
}

// Only shows and hides. Hidden edits keep their text, so Button_OKClick and applyChanges go by the
// boxes and not by what the edits contain.
void TForm_ItemsStatusChange::showTicked() {
  Frame_StatusPicker1->setVisible(CheckBox_ChangeStatus->isChecked());
  Frame_LocationPicker1->setVisible(CheckBox_ChangeLocation->isChecked());
  const bool type = CheckBox_ChangeItemType->isChecked();
  Label_ItemType->setVisible(type);
  Edit_ItemTypeName->setVisible(type);
  Button_ChangeItemType->setVisible(type);
  Label_ItemName->setVisible(CheckBox_ChangeName->isChecked());
  Edit_ItemName->setVisible(CheckBox_ChangeName->isChecked());
  Label_ItemWeight->setVisible(CheckBox_ChangeWeight->isChecked());
  Edit_ItemWeight->setVisible(CheckBox_ChangeWeight->isChecked());
  Label_ItemPrice->setVisible(CheckBox_ChangePrice->isChecked());
  Edit_ItemPrice->setVisible(CheckBox_ChangePrice->isChecked());
  Label_ItemPrice2->setVisible(CheckBox_ChangePrice2->isChecked());
  Edit_ItemPrice2->setVisible(CheckBox_ChangePrice2->isChecked());
}

void TForm_ItemsStatusChange::reset() {
  // Cleared here and not in done, because the caller reads these records after the dialog has
  // closed.
  soldLabels_.clear();
  Label_Message->hide();
  Timer1->stop();
  RzListView_ItemsList->clear();
  entries_.clear();
  listedIds_.clear();
  // Must come before the default item type and the default status are used below, so that they are
  // the current ones.
  loadServerOptions();
  itemTypeId_ = remoteOptions.DefaultItemTypeId;
  // Set before loadItemTypeDefaults, which leaves a price edit alone when the type's default price
  // is zero. Without this, the price from an earlier showing would remain.
  Edit_ItemPrice->setText("0");
  Edit_ItemPrice2->setText("0");
  loadItemTypeDefaults();
  Frame_StatusPicker1->load(remoteOptions.DefaultItemStatusId);
  Frame_StatusPicker1->setLabel("Change status to");
  Frame_LocationPicker1->load(getCurrentLocationId(), false);
  Frame_LocationPicker1->setLabel("Change location to");
  for (QCheckBox* box : {CheckBox_ChangeStatus, CheckBox_ChangeLocation, CheckBox_ChangeItemType, CheckBox_ChangeName,
                         CheckBox_ChangeWeight, CheckBox_ChangePrice, CheckBox_ChangePrice2})
    box->setChecked(false);
  // Called directly because boxes that were already unticked send no signal.
  showTicked();
  Memo_AddNote->clear();
  applied_ = false;
}

void TForm_ItemsStatusChange::loadItemTypeDefaults() {
  DataSet ds;
  // The inner join gives no row for a type without a category. In that case the edits keep what
  // they had.
  if (!mainDatabase().selectRow(ds,
                                "select * from weights inner join ItemCategories on "
                                "weights.fkCategoryId=ItemCategories.CategoryId where weights.WeightId=?",
                                {db::Value(itemTypeId_)}))
    return;
  const std::string description = ds.fieldByName("WeightDescription").asString();
  // Category "Furniture", description "Chair" and code "CH" are shown as "Furniture - Chair (CH)".
  Edit_ItemTypeName->setText(toQ(ds.fieldByName("CategoryName").asString() + " - " + description + " (" +
                                 ds.fieldByName("TypeCode").asString() + ")"));
  Edit_ItemName->setText(toQ(description));
  // Up to 15 significant digits without trailing zeros: a weight of 2.5 shows as 2.5, not as
  // 2.5000.
  Edit_ItemWeight->setText(QString::number(ds.fieldByName("weight").asCurrency().toDouble(), 'g', 15));
  const Currency price = ds.fieldByName("DefaultPrice").asCurrency();
  if (!price.isZero()) Edit_ItemPrice->setText(toQ(formatCurrency(price, false)));
  const Currency price2 = ds.fieldByName("DefaultPrice2").asCurrency();
  if (!price2.isZero()) Edit_ItemPrice2->setText(toQ(formatCurrency(price2, false)));
}

bool TForm_ItemsStatusChange::rowListed(int itemId) const { return listedIds_.count(itemId) != 0; }

void TForm_ItemsStatusChange::showPassingMessage(const std::string& text) {
  Label_Message->setText(toQ(text));
  Label_Message->show();
  // Starting a running timer begins its interval again, so a second message gets its full four
  // seconds.
  Timer1->start();
}

void TForm_ItemsStatusChange::Timer1Timer() {
  Label_Message->hide();
  Timer1->stop();
}

void TForm_ItemsStatusChange::addItem(int itemId) {
  const int number = getItemNumber(itemId);
  // An id without an item is passed over silently.
  if (number == -1) return;
  // The check keeps an item to one row, so that applyChanges handles it once and, for instance,
  // does not append the note twice.
  if (rowListed(itemId)) {
    showPassingMessage("Item " + std::to_string(number) + " is already in the list");
    return;
  }
  DataSet ds;
  if (!mainDatabase().selectRow(ds, "sp_items_selectItemStatusNameAndSequence @itemId=" + std::to_string(itemId)))
    return;
  itemStatusChangeListViewEntryData_t entry;
  entry.ItemId = itemId;
  entry.ItemStatusId = ds.fieldByName("ItemStatusId").asInteger();
  entry.SequenceValue = ds.fieldByName("SequenceValue").asInteger();
  // Added before the row is made, since the row stores the last index: the third entry gets index
  // 2. Entries are appended or cleared all at once, never erased singly, so the indices held by
  // rows stay valid.
  entries_.push_back(entry);
  auto* row = new QTreeWidgetItem({QString::number(number), toQ(getItemName(itemId)),
                                   toQ(ds.fieldByName("ItemStatusName").asString()), toQ(getItemLocationName(itemId)),
                                   QString::number(itemId)});
  row->setData(0, kEntryRole, static_cast<int>(entries_.size() - 1));
  RzListView_ItemsList->addTopLevelItem(row);
  // Recorded last, so an item whose status could not be read is not taken for a listed one.
  listedIds_.insert(itemId);
}

bool TForm_ItemsStatusChange::soldLabelNeedsUpdating(int itemId) const {
  for (const itemSoldLabelsNeedUpdating_t& r : soldLabels_)
    if (r.ItemId == itemId) return r.needsUpdate;
  // An item without a record, for example one that was removed from the list, needs no update.
  return false;
}

void TForm_ItemsStatusChange::Button_AddExistingItemClick() {
  TForm_EnterItemNumber entry(this);
  entry.setup();
  showModal(entry);
  // Goes through addItem like the scanned items, so duplicates are caught in the same way.
  if (entry.wasConfirmed()) addItem(entry.getItemId());
}

void TForm_ItemsStatusChange::Button_ScanExistingItemsClick() {
  TEPOS_Form_ScanItems scan(this);
  scan.setup(false);
  showModal(scan);
  if (!scan.wasConfirmed()) return;
  for (int i = 0; i < scan.getLineCount(); ++i) {
    const int itemId = scan.getItemId(i);
    // A scanned line may carry no item id; the others still go in.
    if (itemId != -1) addItem(itemId);
  }
}

void TForm_ItemsStatusChange::Button_RemoveItemsClick() {
  // Taken once, before the question, and used for both loops below.
  const QList<QTreeWidgetItem*> selected = RzListView_ItemsList->selectedItems();
  if (selected.isEmpty()) return;
  if (showMessageBox("Confirm", "Are you sure that you want to remove all of the selected items from this list?",
                     MsgIcon::Question, MsgYes | MsgNo) != MsgYes)
    return;
  // The entries stay, unreferenced.
  for (const QTreeWidgetItem* row : selected)
    listedIds_.erase(entries_[static_cast<size_t>(row->data(0, kEntryRole).toInt())].ItemId);
  // Deleting a QTreeWidgetItem also takes it out of the tree. The ids must be erased first, as
  // they are found through these rows. Removing the entries as well would shift the indices:
  // without entry 1, the row holding 2 would point past a list of three.
  qDeleteAll(selected);
}

void TForm_ItemsStatusChange::RzListView_ItemsListDblClick() {
  const QList<QTreeWidgetItem*> selected = RzListView_ItemsList->selectedItems();
  if (selected.isEmpty()) return;
  // Looked up through the stored index and not the row's position, which changes with sorting.
  const int entry = selected.front()->data(0, kEntryRole).toInt();
  TForm_ItemHistory history(this);
  history.initialise(entries_[static_cast<size_t>(entry)].ItemId);
  showModal(history);
}

void TForm_ItemsStatusChange::Button_ChangeItemTypeClick() {
  if (!itemTypePickerMaker()) return;
  std::unique_ptr<ItemTypePickerDialog> picker = itemTypePickerMaker()(this);
  // Asks for the type alone, without status or quantity, among those the operator may use.
  picker->setup(-1, false, false, true);
  showModal(*picker);
  const int picked = picker->getItemTypeId();
  // A cancelled picker leaves the type and the edits untouched.
  if (picked == -1) return;
  itemTypeId_ = picked;
  // Overwrites the name and weight, and each price for which the type has a default, including
  // values the operator has typed.
  loadItemTypeDefaults();
}

bool TForm_ItemsStatusChange::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress &&
      (watched == Edit_ItemWeight || watched == Edit_ItemPrice || watched == Edit_ItemPrice2)) {
    const char key = keyEventChar(static_cast<QKeyEvent*>(event));
    // Returning true swallows the key. Keys without a character give 0 and pass through. Text
    // pasted from the context menu does not come this way, so OK still has to check the numbers.
    if (key != 0 && !isNumericEntryKey(key)) return true;
  }
  return QDialog::eventFilter(watched, event);
}

// Both accept and reject pass through here. entries_ and the rows must be cleared together,
// because a remaining row would index into an empty list.
void TForm_ItemsStatusChange::done(int result) {
  // Closing empties the list; the sold-label records stay for the caller.
  RzListView_ItemsList->clear();
  entries_.clear();
  listedIds_.clear();
  Timer1->stop();
  QDialog::done(result);
}

// Each refusal returns with the dialog open and the input intact. The field checks come first,
// then the rights, and nothing is written before applyChanges.
void TForm_ItemsStatusChange::Button_OKClick() {
  const std::string note = fromQ(Memo_AddNote->toPlainText());
  const bool status = CheckBox_ChangeStatus->isChecked();
  const bool location = CheckBox_ChangeLocation->isChecked();
  // A note needs no box: text in the memo is enough to count as an operation.
  if (!status && !location && !CheckBox_ChangeItemType->isChecked() && !CheckBox_ChangeName->isChecked() &&
      !CheckBox_ChangeWeight->isChecked() && !CheckBox_ChangePrice->isChecked() &&
      !CheckBox_ChangePrice2->isChecked() && note.empty()) {
    refuse("No Operations Selected", "No operations have been selected, tick one or more boxes and try again.");
    return;
  }
  if (RzListView_ItemsList->topLevelItemCount() == 0) {
    refuse("No Items", "There are no items in the list, add one or more items and try again.");
    return;
  }
  if (CheckBox_ChangeName->isChecked() && Edit_ItemName->text().isEmpty()) {
    refuse("No Item Name",
           "No item name has been entered, enter a new name for these items or uncheck the \"Change Name\" box.");
    return;
  }
  // Stays 0 while its box is unticked; applyChanges looks at the box and then ignores the value.
  double weight = 0;
  if (CheckBox_ChangeWeight->isChecked()) {
    if (Edit_ItemWeight->text().isEmpty()) {
      refuse("No Item Weight",
             "No weight has been entered, enter a weight and try again or unckeck the \"Change Weight\" box.");
      return;
    }
    bool isNumber = false;
    weight = Edit_ItemWeight->text().trimmed().toDouble(&isNumber);
    if (!isNumber) {
      refuse("Weight", "The weight is not a number, enter a number such as 2.5 and try again.");
      return;
    }
  }
  Currency price;
  if (CheckBox_ChangePrice->isChecked()) {
    if (Edit_ItemPrice->text().isEmpty()) {
      refuse("No Item Price",
             "No price has been entered, enter a price and try again or unckeck the \"Change Price\" box.");
      return;
    }
    const std::optional<Currency> read = readPrice(Edit_ItemPrice);
    if (!read) {
      refuse("Item Price", "The item price is not an amount, enter an amount such as 12.50 and try again.");
      return;
    }
    // Copied out of the optional only after the check above, since an empty one must not be
    // dereferenced.
    price = *read;
  }
  Currency price2;
  if (CheckBox_ChangePrice2->isChecked()) {
    if (Edit_ItemPrice2->text().isEmpty()) {
      refuse("No Item Price 2",
             "No price 2 has been entered, enter a price 2 and try again or unckeck the \"Change Price 2\" box.");
      return;
    }
    const std::optional<Currency> read = readPrice(Edit_ItemPrice2);
    if (!read) {
      refuse("Item Price 2", "The item price 2 is not an amount, enter an amount such as 12.50 and try again.");
      return;
    }
    price2 = *read;
  }
  // The value -1 tells applyChanges to leave the status or the location as it is.
  const int targetStatus = status ? Frame_StatusPicker1->getSelectedStatusId() : -1;
  const int targetLocation = location ? Frame_LocationPicker1->getSelectedLocationId() : -1;

  if (status) {
    const auto cannot = [] { refuse("Cannot Change Status", "Cannot set the status for items."); };
    try {
      TDataModule_SQLServer& data = mainDatabase();
      const db::Values target{db::Value(targetStatus)};
      // The discard right matters only when the target status is a discarding one, so the right is
      // not asked for other statuses. A status without a value counts as not discarding.
      if (data.selectInteger("select discarded from ItemStatus where ItemStatusId=?", target).value_or(0) != 0 &&
          !currentOperator.checkAllowDiscardItems(true)) {
        cannot();
        return;
      }
      // The call with false decides whether the rows need looking at. The one with true follows
      // only if some item would really move up, so the operator is not bothered for a list that
      // needs no right.
      if (remoteOptions.EnforceStatusSequencing && !currentOperator.checkAllowMoveUpStatusSequence(false)) {
        const int64_t targetSequence =
            data.selectInteger("EXEC sp_itemStatus_selectStatusSequenceValue @itemStatusId=" +
                               std::to_string(targetStatus))
                .value_or(0);
        bool movesUp = false;
        for (int i = 0; i < RzListView_ItemsList->topLevelItemCount(); ++i) {
          const int entry = RzListView_ItemsList->topLevelItem(i)->data(0, kEntryRole).toInt();
          // Moving up means going to a lower sequence value: an item at 5 going to 3 counts, while
          // 3 to 5 or 5 to 5 does not. The item's value is the one read when it was added to the
          // list.
          if (entries_[static_cast<size_t>(entry)].SequenceValue > targetSequence) movesUp = true;
        }
        // Asked once for the whole list, however many items move up.
        if (movesUp && !currentOperator.checkAllowMoveUpStatusSequence(true)) {
          cannot();
          return;
        }
      }
      // A status without a user level counts as level 0.
      const int level = static_cast<int>(
          data.selectInteger("select UserLevel from ItemStatus where ItemStatusId=?", target).value_or(0));
      if (!currentOperator.checkUserLevel(level, true)) {
        cannot();
        return;
      }
    } catch (const DatabaseError& e) {
      // An error while the rights are read refuses the change, so no right is taken as granted
      // when it could not be checked.
      refuse("Cannot Change Status", std::string("Cannot set the status for items.\n\n") + e.what());
      return;
    }
  }

  // On failure applyChanges has already shown the reason, and the dialog stays open with its list
  // for another try. It must run before accept, which clears the rows and entries it works from.
  if (!applyChanges(targetStatus, targetLocation, fromQ(Edit_ItemName->text()), weight, price.toDouble(),
                    price2.toDouble(), note))
    return;
  applied_ = true;
  accept();
}

bool TForm_ItemsStatusChange::applyChanges(int targetStatus, int targetLocation, const std::string& name,
                                           double weight, double price, double price2, const std::string& note) {
  // Marks where this run's records begin, so that a failure can take them off again.
  const size_t labelsBefore = soldLabels_.size();
  std::vector<int> statusChanged;
  try {
    TDataModule_SQLServer& data = mainDatabase();
    // Only the value and the item id are bound. The column name goes into the statement as text,
    // so it must be a fixed name from this code and not input.
    const auto set = [&](const char* column, db::Value value, int itemId) {
      data.RunExecQuery(std::string("update items set ") + column + "=? where ItemId=?", {std::move(value), itemId});
    };
    // One transaction covers all the items: an error at the tenth undoes the nine before it.
    TransactionGuard transaction(data);
    // In the order the list shows.
    for (int i = 0; i < RzListView_ItemsList->topLevelItemCount(); ++i) {
      const int entry = RzListView_ItemsList->topLevelItem(i)->data(0, kEntryRole).toInt();
      const int itemId = entries_[static_cast<size_t>(entry)].ItemId;
      // Set by a change of status, location, type or name. Weight, prices and notes leave it
      // alone.
      bool needsUpdate = false;
      // Compared with the stored status, not with the one shown in the list. An item already at
      // the target gets no new history row and no log line.
      if (targetStatus != -1 && readInt("select fkItemStatusId from items where ItemId=?", itemId) != targetStatus) {
        set("fkItemStatusId", targetStatus, itemId);
        writeItemStatusHistoryRow(DateTime::now(), itemId, targetStatus);
        // Collected now and logged after the commit, so that a rollback leaves no log line for a
        // change that did not last.
        statusChanged.push_back(itemId);
        needsUpdate = true;
      }
      if (targetLocation != -1 && readInt("select fkLocationId from items where ItemId=?", itemId) != targetLocation) {
        set("fkLocationId", targetLocation, itemId);
        needsUpdate = true;
      }
      if (CheckBox_ChangeItemType->isChecked() &&
          readInt("select fkItemTypeId from items where ItemId=?", itemId) != itemTypeId_) {
        set("fkItemTypeId", itemTypeId_, itemId);
        needsUpdate = true;
        // The dialog has no field for the cost price, so it follows the new type together with its
        // VAT code and method. If the type has no row, the old cost values stay.
        DataSet cost;
        if (data.selectRow(cost,
                           "SELECT DefaultCostPrice, fkDefaultCostPriceVatCodeId, DefaultCostPriceVatCalcMethod FROM "
                           "weights WHERE WeightId=?",
                           {db::Value(itemTypeId_)})) {
          set("CostPrice", cost.fieldByName("DefaultCostPrice").asCurrency().toDouble(), itemId);
          set("fkCostPriceVatCodeId", cost.fieldByName("fkDefaultCostPriceVatCodeId").asInteger(), itemId);
          set("CostPriceVatCalcMethod", cost.fieldByName("DefaultCostPriceVatCalcMethod").asInteger(), itemId);
        }
      }
      if (CheckBox_ChangeName->isChecked()) {
        set("ItemName", quoteFree(name), itemId);
        // Set even when the new name equals the old one, as the two are not compared.
        needsUpdate = true;
      }
      if (CheckBox_ChangeWeight->isChecked()) set("ItemWeight", weight, itemId);
      if (CheckBox_ChangePrice->isChecked()) set("ItemPrice", price, itemId);
      if (CheckBox_ChangePrice2->isChecked()) set("ItemPrice2", price2, itemId);
      if (!note.empty()) {
        // The old notes are read first because the update replaces the whole column. With
        // "Scratched" stored and "Repaired" typed, the result is two lines; with nothing stored
        // the note stands alone, without an empty line above it.
        DataSet old;
        std::string notes;
        if (data.selectRow(old, "select ItemNotes from items where ItemId=?", {db::Value(itemId)}))
          notes = old.fieldByName("ItemNotes").asString();
        set("ItemNotes", quoteFree(notes + (notes.empty() ? "" : "\r\n") + note), itemId);
      }
      // Each listed item gets a record, including one that did not change.
      soldLabels_.push_back({itemId, needsUpdate});
    }
    transaction.commit();
  } catch (const DatabaseError& e) {
    // The transaction object is gone by the time this runs, so the rollback comes before the box.
    // Cutting the records back keeps the caller from seeing label updates for changes that were
    // undone.
    soldLabels_.resize(labelsBefore);
    refuse("Cannot Change Items",
           std::string("The items could not be changed, none of them was changed.\n\n") + e.what());
    return false;
  }
  // Reached only after the commit. An item whose status was already the target is not in this
  // list.
  for (int itemId : statusChanged) logItemStatusChange(itemId, targetStatus);
  return true;
}
