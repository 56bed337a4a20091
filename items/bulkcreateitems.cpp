/*
 * Lets an operator build a list of new items by type and quantity, then hands the caller the
 * lines, a status and the delivery choice. The vector `lines` is the model: handlers change it and
 * call refreshLines, which rebuilds the tree, the totals and the too-long warning. Tree rows carry
 * only an index into `lines` or `itemTypes`, so a tree must be refilled whenever its vector
 * changes. The constructor builds the controls but loads no data, so reset() has to run before
 * showing. Button_CreateItemsClick validates the list and stores the result, which the caller
 * reads after the dialog has closed.
 */
#include "items/bulkcreateitems.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "core/remoteoptions.h"
#include "database/databaseerror.h"
#include "items/items.h"
#include "items/itemstatus.h"
#include "operators/operator.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "ui/controls.h"
#include "ui/listviewutils.h"
#include "values/currencytext.h"

namespace {

// The role under which column 0 of a row in either tree holds its index into `itemTypes` or
// `lines`. entryOf reads the same role, so a fill that forgets it leaves the handlers with index
// 0, the value an unset role converts to.
constexpr int kEntryRole = Qt::UserRole;

// Returns void, which lets the void handlers report and leave in one statement, as `return
// showError(...)`.
void showError(QWidget* owner, const std::string& caption, const std::string& text) {
  showMessageBox(owner, caption, text, MsgIcon::Error);
}

// Cuts toward zero and does not round: 12.9 gives 12 and 0.5 gives 0, so a type lighter than one
// kilogram adds nothing to the list's total.
int wholeKilograms(double weight) { return static_cast<int>(std::trunc(weight)); }

// "#,##0.00"
std::string weightText(Currency kilograms) { return formatCurrency(kilograms, false); }

// Shared by both lists so that they get the same report style; the object name is what makeControl
// receives as `name`.
QTreeWidget* makeReportList(QWidget* parent, const char* name, const QStringList& columns) {
  auto* list = makeControl<QTreeWidget>(parent, name);
  list->setHeaderLabels(columns);
  setReportListStyle(list);
  return list;
}

// A red panel of white bold text.
void makeRed(QWidget* panel, QLabel* text) {
  // A child widget normally leaves its background to its parent, so without this the red Window
  // colour would not be painted behind the text.
  panel->setAutoFillBackground(true);
  QPalette p = panel->palette();
  p.setColor(QPalette::Window, Qt::red);
  p.setColor(QPalette::WindowText, Qt::white);
  panel->setPalette(p);
  // The name dialog passes one label as both panel and text, while the main dialog passes a frame
  // and the label inside it. Setting the palette on both arguments covers the two cases.
  text->setPalette(p);
  QFont bold = text->font();
  bold.setBold(true);
  text->setFont(bold);
}

// The entry index a list row carries; -1 for no row.
int entryOf(const QTreeWidget* list) {
  // Takes the index from the row's data and not from its position, so the result does not depend
  // on the order in which the tree shows its rows.
  const int row = listViewItemIndex(list);
  if (row < 0) return -1;
  return list->topLevelItem(row)->data(0, kEntryRole).toInt();
}

}  // namespace

// ---- TForm_BulkItemNameEdit ----------------------------------------------------------------

TForm_BulkItemNameEdit::TForm_BulkItemNameEdit(QWidget* owner) : QDialog(owner) {
  setObjectName("Form_BulkItemNameEdit");
  setWindowTitle("Item Name and Quantity");
  Edit_ItemName = makeControl<QLineEdit>(this, "Edit_ItemName");
  SpinEdit_Qty = makeControl<QSpinBox>(this, "SpinEdit_Qty");
  SpinEdit_Qty->setRange(minQuantity, maxQuantity);
  Panel_ItemNameTooLong = makeControl<QLabel>(this, "Panel_ItemNameTooLong", "Name is too long.");
  Panel_ItemNameTooLong->setAlignment(Qt::AlignCenter);
  Panel_ItemNameTooLong->setMargin(3);
  makeRed(Panel_ItemNameTooLong, Panel_ItemNameTooLong);
  Panel_ItemNameTooLong->hide();
  const OkCancelRow row = makeOkCancelRow(this);
  Button_OK = row.ok;
  Button_Cancel = row.cancel;

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel("Item Name", this), 0, 0);
  grid->addWidget(Edit_ItemName, 0, 1);
  grid->addWidget(new QLabel("Qty", this), 1, 0);
  grid->addWidget(SpinEdit_Qty, 1, 1, Qt::AlignLeft);
  grid->setColumnStretch(1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(Panel_ItemNameTooLong);
  layout->addStretch(1);
  layout->addLayout(row.layout);
  resize(420, 150);

  connect(Edit_ItemName, &QLineEdit::textChanged, this, [this] { Edit_ItemNameChange(); });
  connect(Button_OK, &QPushButton::clicked, this, [this] { Button_OKClick(); });
  connect(Button_Cancel, &QPushButton::clicked, this, [this] { Button_CancelClick(); });
}

void TForm_BulkItemNameEdit::setup(const std::string& name, int quantity) {
  confirmed = false;
  Panel_ItemNameTooLong->hide();
  Edit_ItemName->setText(toQ(name));
  SpinEdit_Qty->setValue(quantity);
  Edit_ItemNameChange();  // also when the text was already the same
}

std::string TForm_BulkItemNameEdit::getItemName() const { return fromQ(Edit_ItemName->text()); }

// Reads the box's text and not value(), so a number still being typed is taken as it stands. An
// empty box fails the conversion and gives 1; a number outside the range is clamped, so 0 gives 1.
int TForm_BulkItemNameEdit::getQuantity() const {
  bool ok = false;
  const int quantity = SpinEdit_Qty->cleanText().trimmed().toInt(&ok);
  if (!ok) return minQuantity;
  return std::clamp(quantity, minQuantity, maxQuantity);
}

// Runs on every change of the text and once from setup. It only shows or hides the warning and
// leaves OK enabled.
void TForm_BulkItemNameEdit::Edit_ItemNameChange() {
  Panel_ItemNameTooLong->setVisible(isItemNameTooLong(getItemName()));
}

void TForm_BulkItemNameEdit::Button_OKClick() {
  // A name that is too long is accepted here; Create Items refuses it.
  if (Edit_ItemName->text().isEmpty()) return showError(this, "No Item Name", "Item name cannot be empty");
  // The one place that sets the flag. Cancel, Escape and closing the window leave the false that
  // setup stored, and the caller then ignores the edited values.
  confirmed = true;
  accept();
}

void TForm_BulkItemNameEdit::Button_CancelClick() { reject(); }

void TForm_BulkItemNameEdit::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Edit_ItemName->setFocus();
}

// ---- TForm_BulkCreateItems -----------------------------------------------------------------

TForm_BulkCreateItems::TForm_BulkCreateItems(QWidget* owner) : QDialog(owner) {
  setObjectName("Form_BulkCreateItems");
  setWindowTitle("Bulk Create Items");

  ComboBox_Categories = makeControl<QComboBox>(this, "ComboBox_Categories");
  ListView_ItemTypes = makeReportList(this, "ListView_ItemTypes", {"Item Name", "Type Code", "Weight"});
  ListView_AddItems = makeReportList(this, "ListView_AddItems", {"Item Name", "Qty", "Weight"});
  Label_ListSummary = makeControl<QLabel>(this, "Label_ListSummary");
  Button_AddItemToList = makeControl<QPushButton>(this, "Button_AddItemToList", "Add >");
  Button_RemoveItemFromList = makeControl<QPushButton>(this, "Button_RemoveItemFromList", "Remove Item");
  Button_RemoveItemsLine = makeControl<QPushButton>(this, "Button_RemoveItemsLine", "Remove Line");
  Button_RemoveAll = makeControl<QPushButton>(this, "Button_RemoveAll", "Remove All");
  Button_CreateItems = makeControl<QPushButton>(this, "Button_CreateItems", "Create Items");
  Button_Cancel = makeControl<QPushButton>(this, "Button_Cancel", "Cancel");
  // In a QDialog an auto-default button takes over the Enter key while it has the focus. Turning
  // that off here, and below for the Default button, leaves Create Items as the button that Enter
  // presses.
  for (QPushButton* b : {Button_AddItemToList, Button_RemoveItemFromList, Button_RemoveItemsLine, Button_RemoveAll,
                         Button_Cancel})
    b->setAutoDefault(false);
  Button_CreateItems->setDefault(true);

  Panel_Status = makeControl<QFrame>(this, "Panel_Status");
  Panel_Status->setFrameShape(QFrame::StyledPanel);
  Label_Status = makeControl<QLabel>(Panel_Status, "Label_Status", "New Item's Status");
  ComboBox_Status = makeControl<QComboBox>(Panel_Status, "ComboBox_Status");
  Button_SetDefaultStatus = makeControl<QPushButton>(Panel_Status, "Button_SetDefaultStatus", "Default");
  Button_SetDefaultStatus->setAutoDefault(false);
  CheckBox_RememberStatus = makeControl<QCheckBox>(Panel_Status, "CheckBox_RememberStatus", "Remember");
  Label2 = makeControl<QLabel>(Panel_Status, "Label2", "Create items for");
  ComboBox_DeliveryCollections = makeControl<QComboBox>(Panel_Status, "ComboBox_DeliveryCollections");
  // The order carries meaning: isForDelivery() tests for an index above 0 and reset() selects
  // index 0, so Collection has to stay first.
  ComboBox_DeliveryCollections->addItems({"Collection", "Delivery"});
  auto* statusLayout = new QGridLayout(Panel_Status);
  statusLayout->addWidget(Label_Status, 0, 0);
  statusLayout->addWidget(ComboBox_Status, 0, 1);
  statusLayout->addWidget(Button_SetDefaultStatus, 0, 2);
  statusLayout->addWidget(CheckBox_RememberStatus, 0, 3);
  statusLayout->addWidget(Label2, 1, 0);
  statusLayout->addWidget(ComboBox_DeliveryCollections, 1, 1);
  statusLayout->setColumnStretch(1, 1);

  Panel_ItemNameTooLong = makeControl<QFrame>(this, "Panel_ItemNameTooLong");
  Label1 = makeControl<QLabel>(Panel_ItemNameTooLong, "Label1",
                               "One or more item names are too long.  Double-click the red item names in the list to "
                               "customise the names for the newly items.");
  Label1->setWordWrap(true);
  makeRed(Panel_ItemNameTooLong, Label1);
  auto* tooLongLayout = new QVBoxLayout(Panel_ItemNameTooLong);
  tooLongLayout->addWidget(Label1);
  // Hidden until refreshLines finds a name that is too long; that method alone shows it.
  Panel_ItemNameTooLong->hide();

  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel("Item Category", this));
  left->addWidget(ComboBox_Categories);
  left->addWidget(new QLabel("Item Types (double-click to add)", this));
  left->addWidget(ListView_ItemTypes, 1);
  auto* middle = new QVBoxLayout;
  middle->addStretch(1);
  for (QPushButton* b : {Button_AddItemToList, Button_RemoveItemFromList, Button_RemoveItemsLine, Button_RemoveAll})
    middle->addWidget(b);
  middle->addStretch(1);
  auto* right = new QVBoxLayout;
  right->addWidget(new QLabel("Items to Create (double-click to edit)", this));
  right->addWidget(ListView_AddItems, 1);
  right->addWidget(Label_ListSummary);
  auto* lists = new QHBoxLayout;
  lists->addLayout(left, 1);
  lists->addLayout(middle);
  lists->addLayout(right, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Button_CreateItems);
  buttons->addWidget(Button_Cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(lists, 1);
  layout->addWidget(Panel_ItemNameTooLong);
  layout->addWidget(Panel_Status);
  layout->addLayout(buttons);
  resize(820, 560);

  connect(ComboBox_Categories, &QComboBox::currentIndexChanged, this, [this] { loadItemTypes(); });
  // A double click runs the same handler as the Add button. The handler asks the list for its row
  // and does not use the item the signal delivers.
  connect(ListView_ItemTypes, &QTreeWidget::itemDoubleClicked, this, [this] { Button_AddItemToListClick(); });
  connect(ListView_AddItems, &QTreeWidget::itemDoubleClicked, this, [this] { ListView_AddItemsDblClick(); });
  connect(Button_AddItemToList, &QPushButton::clicked, this, [this] { Button_AddItemToListClick(); });
  connect(Button_RemoveItemFromList, &QPushButton::clicked, this, [this] { Button_RemoveItemFromListClick(); });
  connect(Button_RemoveItemsLine, &QPushButton::clicked, this, [this] { Button_RemoveItemsLineClick(); });
  connect(Button_RemoveAll, &QPushButton::clicked, this, [this] { Button_RemoveAllClick(); });
  connect(Button_SetDefaultStatus, &QPushButton::clicked, this, [this] { Button_SetDefaultStatusClick(); });
  connect(Button_CreateItems, &QPushButton::clicked, this, [this] { Button_CreateItemsClick(); });
  connect(Button_Cancel, &QPushButton::clicked, this, [this] { Button_CancelClick(); });
  // Closed in whatever way, the lists are emptied; the lines stay for the caller.
  connect(this, &QDialog::finished, this, [this] { clearListsOnClose(); });
}

// Leaves `lines` alone: a new dialog starts with none, and refreshLines draws whatever the vector
// holds and works out the warning from it.
void TForm_BulkCreateItems::reset() {
  Panel_ItemNameTooLong->hide();
  namesTooLong = false;
  confirmed = false;
  loadLists();
  refreshLines(false);
  ComboBox_DeliveryCollections->setCurrentIndex(0);
  // Stays -1 until Create Items stores the operator's choice; the status shown in the box is not
  // copied here before that.
  statusId = -1;
}

// Index 0 is Collection and 1 is Delivery. A box with no selection has index -1 and so counts as a
// collection.
bool TForm_BulkCreateItems::isForDelivery() const { return ComboBox_DeliveryCollections->currentIndex() > 0; }

// A DatabaseError skips the rest of the try block and is shown to the operator. The choice of
// status after the block still runs, with whatever statuses were loaded by then.
void TForm_BulkCreateItems::loadLists() {
  try {
    categories.setIdFieldName("CategoryId");
    categories.setTextFieldName("CategoryName");
    // Rows with `system` set are left out of the chooser, just as loadItemTypes leaves out system
    // types.
    categories.setQuery("SELECT * from [ItemCategories] WHERE [system]=0 ORDER BY [CategoryName]");
    {
      // The item types are loaded once, below, not for each line the fill adds.
      const QSignalBlocker blocker(ComboBox_Categories);
      categories.loadFromQuery(mainDatabase(), false, *ComboBox_Categories, false);
    }
    // Has to follow the fill, because it reads the number of entries. The max keeps the limit at 1
    // when there are no categories.
    if (localOptions.fullyExpandDropDowns)
      ComboBox_Categories->setMaxVisibleItems(std::max(1, ComboBox_Categories->count()));
    // The blocked signal did not run this during the fill. Without the call the type list would
    // stay empty until the operator picked another category.
    loadItemTypes();

    statuses.setIdFieldName("ItemStatusId");
    statuses.setTextFieldName("ItemStatusName");
    statuses.setQuery("SELECT [ItemStatusId],[ItemStatusName] FROM [ItemStatus] ORDER BY [SortOrder]");
    statuses.loadFromQuery(mainDatabase(), true, *ComboBox_Status, false);
  } catch (const DatabaseError& e) {
    showError(this, "Cannot Load Lists", e.what());
  }
  // -1 means that no status is remembered. Say status 7 was used with Remember ticked: Create
  // Items stored 7, and a reset() that finds 7 selects it and ticks the box again. With the box
  // unticked it stored -1, and the default status is selected here.
  if (localOptions.itemTypePickerStatusId == -1) {
    Button_SetDefaultStatusClick();
    CheckBox_RememberStatus->setChecked(false);
  } else {
    ComboBox_Status->setCurrentIndex(statuses.indexOfId(localOptions.itemTypePickerStatusId));
    CheckBox_RememberStatus->setChecked(true);
  }
}

// Runs from loadLists and on each change of category. The tree and the vector are both emptied
// before any early return, so a missing category or a failed read never leaves types of the
// previous category on offer.
void TForm_BulkCreateItems::loadItemTypes() {
  ListView_ItemTypes->clear();
  itemTypes.clear();
  const int categoryId = categories.getSelectedId(*ComboBox_Categories);
  if (ComboBox_Categories->currentIndex() < 0) return;
  DataSet ds;
  // Besides the system types, this leaves out types above the operator's level: at level 3, a type
  // with VisibleUserLevel 3 is listed and one with 4 is not. A result of false ends the load with
  // an empty list and no message.
  if (!mainDatabase().RunSelectQuery(
          ds, "SELECT [WeightId], [WeightDescription], [TypeCode], [weight], [VisibleUserLevel]  FROM [weights] WHERE "
              "[fkCategoryId]=" +
                  std::to_string(categoryId) +
                  " AND [system]=0 AND [VisibleUserLevel]<=" + std::to_string(currentOperator.getUserLevel()) +
                  " ORDER BY [WeightDescription]"))
    return;
  // Holds back painting while the rows are added. Updates are switched on again after the loop, so
  // a return added in between would leave the list frozen.
  ListView_ItemTypes->setUpdatesEnabled(false);
  for (; !ds.eof(); ds.next()) {
    const double weight = ds.fieldByName("weight").asFloat();
    // The entry keeps whole kilograms while the row shows the weight as read: a type of 12.5 is
    // listed as 12.50 but counts as 12 in each line created from it.
    itemTypes.push_back({ds.fieldByName("WeightId").asInteger(), ds.fieldByName("WeightDescription").asString(),
                         wholeKilograms(weight)});
    auto* row = new QTreeWidgetItem(ListView_ItemTypes);
    // Taken after push_back, so size() - 1 is the entry just added and the first type gets 0.
    row->setData(0, kEntryRole, static_cast<int>(itemTypes.size() - 1));
    addListItemText(row, itemTypes.back().WeightDescription, false);
    addListItemText(row, ds.fieldByName("TypeCode").asString(), true);
    addListItemText(row, weightText(Currency::fromDouble(weight)), true);
  }
  ListView_ItemTypes->setUpdatesEnabled(true);
}

// Rebuilds every row from `lines` and patches none, so the indexes in the rows are right again
// after an erase has moved the later lines down. Each handler that changes `lines` has to end
// here.
void TForm_BulkCreateItems::refreshLines(bool keepView) {
  ListViewState state(ListView_AddItems);
  // Has to happen before clear() destroys the rows that hold the selection; the matching restore
  // waits until the new rows exist.
  if (keepView) state.save();
  ListView_AddItems->setUpdatesEnabled(false);
  ListView_AddItems->clear();
  lineColours.clear();
  // Worked out afresh on each refill, so renaming or removing the last line with a long name lifts
  // the block in Create Items.
  namesTooLong = false;
  const QPalette palette = QApplication::palette();
  const QColor normal = palette.color(QPalette::Active, QPalette::Text);
  const QBrush background = palette.brush(QPalette::Active, QPalette::Base);
  int units = 0;
  long long kilograms = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const additemListEntry_t& line = lines[i];
    QColor colour = normal;
    if (isItemNameTooLong(line.name)) {
      colour = Qt::red;
      namesTooLong = true;
    }
    lineColours.push_back({colour});
    // Widened before the multiplication, so the product is not formed in int. Three items of 12 kg
    // give 36, shown as 36.00.
    const long long lineWeight = static_cast<long long>(line.quantity) * line.weight;
    auto* row = new QTreeWidgetItem(ListView_AddItems);
    row->setData(0, kEntryRole, static_cast<int>(i));
    addListItemText(row, line.name, false);
    addListItemText(row, std::to_string(line.quantity), true);
    addListItemText(row, weightText(Currency(lineWeight)), true);
    for (int c = 0; c < ListView_AddItems->columnCount(); ++c) {
      row->setForeground(c, colour);
      row->setBackground(c, background);
    }
    units += line.quantity;
    kilograms += lineWeight;
  }
  ListView_AddItems->setUpdatesEnabled(true);
  Panel_ItemNameTooLong->setVisible(namesTooLong);
  const std::string weight = weightText(Currency(kilograms));
  // Two lines, 3 items of 12 kg and 1 item of 5 kg, give 4 units and 41 kg: "4 items (41.00 KG)".
  // Only a total of exactly one uses the singular, so an empty list reads "0 items (0.00 KG)".
  Label_ListSummary->setText(toQ(units == 1 ? "1 item (" + weight + " KG)"
                                            : std::to_string(units) + " items (" + weight + " KG)"));
  if (keepView) state.restore();
}

// Add looks here before it appends, which keeps `lines` at one line for each type; the first match
// is therefore the only one.
int TForm_BulkCreateItems::findLineForItemType(int weightId) const {
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].WeightId == weightId) return static_cast<int>(i);
  return -1;
}

// An index beyond the end of `lines` also reads as no selection, so a caller may index `lines`
// with any result that is not negative.
int TForm_BulkCreateItems::selectedLine() const {
  const int line = entryOf(ListView_AddItems);
  return line >= 0 && line < static_cast<int>(lines.size()) ? line : -1;
}

void TForm_BulkCreateItems::Button_AddItemToListClick() {
  const int entry = entryOf(ListView_ItemTypes);
  // With no type selected Add does nothing and stays silent, whereas the remove and edit handlers
  // show a message.
  if (entry < 0 || entry >= static_cast<int>(itemTypes.size())) return;
  const itemTypesListViewEntry_t& type = itemTypes[static_cast<size_t>(entry)];
  const int line = findLineForItemType(type.WeightId);
  // The first Add of a type appends a line with quantity 1 and the type's description as its name;
  // the second raises that line to 2. The braces fill the struct by position, so they must follow
  // the order of its fields.
  if (line >= 0)
    ++lines[static_cast<size_t>(line)].quantity;
  else
    lines.push_back({type.WeightDescription, type.WeightId, 1, type.weight});
  refreshLines(true);
}

void TForm_BulkCreateItems::Button_RemoveItemFromListClick() {
  const int line = selectedLine();
  if (line < 0) return showError(this, "Cannot Remove Item", "No item is selected in the list.");
  additemListEntry_t& entry = lines[static_cast<size_t>(line)];
  // A line never stays at quantity 0: taking one from a line of 1 erases it. The erase invalidates
  // `entry`, so nothing after this may use that reference.
  if (--entry.quantity <= 0) lines.erase(lines.begin() + line);
  refreshLines(true);
}

void TForm_BulkCreateItems::Button_RemoveItemsLineClick() {
  const int line = selectedLine();
  if (line < 0) return showError(this, "Cannot Remove Items Line", "No line is selected in the list.");
  lines.erase(lines.begin() + line);
  refreshLines(true);
}

void TForm_BulkCreateItems::Button_RemoveAllClick() {
  if (lines.empty()) return showError(this, "Cannot Clear Empty List", "There are no items in the list.");
  // Any answer other than Yes keeps the list.
  if (showMessageBox(this, "Confirm Clear List", "Clear items list?", MsgIcon::None, MsgYes | MsgNo) != MsgYes) return;
  lines.clear();
  // No rows are left to select or scroll to, so the view is not kept.
  refreshLines(false);
}

void TForm_BulkCreateItems::ListView_AddItemsDblClick() {
  const int line = selectedLine();
  if (line < 0) return showError(this, "Cannot Edit Item", "Cannot edit because no item is selected in the list.");
  TForm_BulkItemNameEdit edit(this);
  // This reference is used again after the modal run, so nothing may add or remove lines while the
  // editor is open.
  additemListEntry_t& entry = lines[static_cast<size_t>(line)];
  edit.setup(entry.name, entry.quantity);
  showModal(edit);
  // A cancelled edit returns before the line is touched, so its name and quantity stay as they
  // were.
  if (!edit.wasConfirmed()) return;
  // The line keeps its item type, so a later Add of that type still raises this line.
  entry.name = edit.getItemName();
  entry.quantity = edit.getQuantity();
  refreshLines(true);
}

// Calls loadServerOptions() before reading the default's id, so the id is taken from remoteOptions
// after that call. Also run by loadLists when no status is remembered.
void TForm_BulkCreateItems::Button_SetDefaultStatusClick() {
  loadServerOptions();
  ComboBox_Status->setCurrentIndex(statuses.indexOfId(remoteOptions.DefaultItemStatusId));
}

// Checks first and stores last: each refusal returns with the dialog open and leaves the
// remembered status, statusId and confirmed unchanged.
void TForm_BulkCreateItems::Button_CreateItemsClick() {
  if (lines.empty()) return showError(this, "Cannot Create Items", "There are no items in the list.");
  // Relies on the flag from the last refreshLines and does not test the names again, so it is
  // right only if every change of a name is followed by a refill.
  if (namesTooLong) return showError(this, "Cannot Create Items", "One or more item names are too long.");
  const int chosen = statuses.getSelectedId(*ComboBox_Status);
  // "(all)" or no choice gives the new items the default status: that is the move vetted.
  const int target = chosen == -1 ? remoteOptions.DefaultItemStatusId : chosen;
  if (!canChangeItemStatus(remoteOptions.DefaultItemStatusId, target)) return;
  localOptions.itemTypePickerStatusId = CheckBox_RememberStatus->isChecked() ? chosen : -1;
  // Stores the choice and not the resolved target. With default status 3 and no choice, the check
  // above is made for a move from 3 to 3, but the caller gets -1.
  statusId = chosen;
  confirmed = true;
  accept();
}

void TForm_BulkCreateItems::Button_CancelClick() { reject(); }

// Runs on the finished signal, after accept() as well as reject(). The type list is emptied too,
// so showing the dialog again needs another reset() first.
void TForm_BulkCreateItems::clearListsOnClose() {
  ListView_ItemTypes->clear();
  itemTypes.clear();
  ListView_AddItems->clear();
  lineColours.clear();
}
