/*
 * Manages item categories and the item types inside them, with a small dialog to add or rename a
 * category. The list dialog shows the types of the category chosen in the combo box; after a saved
 * edit or a delete it reloads from the database and does not patch its rows. The category dialog
 * edits a RecordEditor through a RecordBinder, and the binder has to be detached before the record
 * is destroyed. Deletes first count the items that use the types, then ask for confirmation, and
 * leave the remaining references for the database to refuse.
 */
#include "items/itemcategorylist.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <string>

#include "core/datamodule_sqlserver.h"
#include "database/recordeditor.h"
#include "items/itemtypeedit.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "ui/controls.h"
#include "ui/listviewutils.h"
#include "ui/recordbinder.h"
#include "ui/windowplace.h"
#include "values/currency.h"
#include "values/currencytext.h"

namespace {

void errorBox(QWidget* owner, const std::string& caption, const std::string& text) {
  showMessageBox(owner, caption, text, MsgIcon::Error, MsgOk);
}

// Only Yes counts as consent; any other result is taken as no.
bool confirm(QWidget* owner, const std::string& question) {
  return showMessageBox(owner, "Confirm", question, MsgIcon::None, MsgYes | MsgNo) == MsgYes;
}

// How many items the statement lists.
int countRows(const std::string& sql, int id) {
  DataSet ds;
  mainDatabase().selectRow(ds, sql, {id});
  // Counts the rows the select returned, so the statement has to list one row for each item and
  // not a count(*).
  return ds.recordCount();
}

// The last of the nine columns, showing the type's id as text. Code that needs the id reads it
// from the data of column 0 and not from here.
constexpr int kIdentColumn = 8;

}  // namespace

// ---- the category dialog ----

TForm_ItemCategoryEdit::TForm_ItemCategoryEdit(QWidget* owner) : QDialog(owner) {
  setObjectName("TForm_ItemCategoryEdit");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  binder_ = new RecordBinder(this);
  const auto controls = makeNameDialogControls(this, "DBEdit_CategoryName", "Label_CategoryName", "Category Name");
  DBEdit_CategoryName = controls.edit;
  Button_Save = controls.save;
  Button_Cancel = controls.cancel;
  binder_->bindText(DBEdit_CategoryName, "CategoryName");

  connect(Button_Save, &QPushButton::clicked, this, [this] { Button_SaveClick(); });
  connect(Button_Cancel, &QPushButton::clicked, this, [this] { Button_CancelClick(); });
  centreOverOwner(this, owner);
}

// record_ is a member and is destroyed before the QObject base deletes child objects. Detaching
// first keeps the binder from holding a pointer to a destroyed record.
TForm_ItemCategoryEdit::~TForm_ItemCategoryEdit() { binder_->setRecord(nullptr); }

// Prepares the dialog for a new category (-1) or an existing one. On false there is no record to
// edit, and the dialog should not be shown.
bool TForm_ItemCategoryEdit::loadCategory(int categoryId) {
  saved_ = false;
  // The assignment below destroys any earlier record, so the binder has to let go of it first.
  binder_->setRecord(nullptr);
  record_ = std::make_unique<RecordEditor>(mainDatabase().openSession(), "ItemCategories", "CategoryId");
  if (categoryId == -1) {
    setWindowTitle("New Item Category");
    // No row: the editor appends one to the columns the select gives.
    record_->openQuery("select * from ItemCategories where CategoryId=-1");
    // Set before the binder is attached, so the record already holds the starting name when the
    // edit box is bound to it.
    record_->setValue("CategoryName", std::string("New item category"));
  } else {
    setWindowTitle("Edit Item Category");
    if (!record_->open(categoryId)) {
      // Dropping the editor leaves record_ null, the state in which Button_SaveClick does nothing.
      record_.reset();
      return false;
    }
  }
  binder_->setRecord(record_.get());
  return true;
}

void TForm_ItemCategoryEdit::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  DBEdit_CategoryName->setFocus();
}

void TForm_ItemCategoryEdit::Button_SaveClick() {
  if (!record_ || !record_->isOpen()) return;
  try {
    // If this throws, the message is shown and the dialog stays open with saved_ still false, so
    // the operator can change the name and try again or cancel.
    record_->post();
  } catch (const DatabaseError& e) {
    errorBox(this, "Cannot Save Category", std::string("The category could not be saved.\n\n") + e.what());
    return;
  }
  // Read by editCategory through wasSaved() after the dialog has closed, to decide whether the
  // chooser must be reloaded.
  saved_ = true;
  accept();
}

void TForm_ItemCategoryEdit::Button_CancelClick() { reject(); }

// accept() and reject() both end here, so the record is released as soon as the dialog closes, in
// the same order as in the destructor: detach, then destroy. saved_ is kept for the caller.
void TForm_ItemCategoryEdit::done(int result) {
  binder_->setRecord(nullptr);
  record_.reset();
  QDialog::done(result);
}

// ---- the list ----

TForm_ItemCategoryList::TForm_ItemCategoryList(QWidget* owner) : QDialog(owner) {
  setObjectName("TForm_ItemCategoryList");
  setWindowTitle("Manage Item Types");
  setSizeGripEnabled(true);
  // The query and the two field names are what loadCategories works with. The constructor does not
  // load anything, so loadCategories has to be called before the chooser has entries.
  categories_.setQuery("select * from ItemCategories where system=0 order by CategoryName");
  categories_.setIdFieldName("CategoryId");
  categories_.setTextFieldName("CategoryName");

  Image_Tip = makeControl<QLabel>(this, "Image_Tip");
  Image_Tip->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
  Label_Tip = makeControl<QLabel>(this, "Label_Tip",
                                  "Item categories contain a number of item types and associated weights.  The "
                                  "categories and types can be customised and expanded here.");
  Label_Tip->setWordWrap(true);

  GroupBox_Categories = makeControl<QGroupBox>(this, "GroupBox_Categories", "Categories");
  ComboBox_Categories = makeControl<QComboBox>(GroupBox_Categories, "ComboBox_Categories");
  Button_AddCategory = makeControl<QPushButton>(GroupBox_Categories, "Button_AddCategory", "Add");
  Button_EditCategory = makeControl<QPushButton>(GroupBox_Categories, "Button_EditCategory", "Edit");
  Button_DeleteCategory = makeControl<QPushButton>(GroupBox_Categories, "Button_DeleteCategory", "Delete");
  auto* categoryRow = new QHBoxLayout(GroupBox_Categories);
  categoryRow->addWidget(ComboBox_Categories, 1);
  categoryRow->addWidget(Button_AddCategory);
  categoryRow->addWidget(Button_EditCategory);
  categoryRow->addWidget(Button_DeleteCategory);

  GroupBox_ItemTypes = makeControl<QGroupBox>(this, "GroupBox_ItemTypes", "Item Types");
  ListView_ItemTypes = makeControl<QTreeWidget>(GroupBox_ItemTypes, "ListView_ItemTypes");
  ListView_ItemTypes->setHeaderLabels({"Name", "Type Code", "Weight", "Default Price", "Default Price 2", "Low Trigger",
                                       "User Level", "Reuse Credits", "Ident"});
  ListView_ItemTypes->setRootIsDecorated(false);
  ListView_ItemTypes->setUniformRowHeights(true);
  ListView_ItemTypes->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListView_ItemTypes->setSelectionMode(QAbstractItemView::SingleSelection);
  ListView_ItemTypes->setEditTriggers(QAbstractItemView::NoEditTriggers);
  QHeaderView* header = ListView_ItemTypes->header();
  // With the last section held back, the spare width goes to the Name column alone.
  header->setStretchLastSection(false);
  header->setSectionResizeMode(0, QHeaderView::Stretch);
  const std::pair<int, int> widths[] = {{1, 120}, {2, 96}, {3, 96}, {4, 96}, {5, 65}, {6, 65}, {7, 80}};
  for (const auto& [column, width] : widths) ListView_ItemTypes->setColumnWidth(column, width);
  // Type Code and Low Trigger keep the widths set above; the user cannot drag them.
  header->setSectionResizeMode(1, QHeaderView::Fixed);
  header->setSectionResizeMode(5, QHeaderView::Fixed);
  Button_AddItemType = makeControl<QPushButton>(GroupBox_ItemTypes, "Button_AddItemType", "Add");
  Button_EditItemType = makeControl<QPushButton>(GroupBox_ItemTypes, "Button_EditItemType", "Edit");
  Button_DeleteItemType = makeControl<QPushButton>(GroupBox_ItemTypes, "Button_DeleteItemType", "Delete");
  auto* typeButtons = new QVBoxLayout;
  typeButtons->addWidget(Button_AddItemType);
  typeButtons->addWidget(Button_EditItemType);
  typeButtons->addWidget(Button_DeleteItemType);
  typeButtons->addStretch(1);
  auto* typeRow = new QHBoxLayout(GroupBox_ItemTypes);
  typeRow->addWidget(ListView_ItemTypes, 1);
  typeRow->addLayout(typeButtons);

  Button_Close = makeControl<QPushButton>(this, "Button_Close", "Close");
  // Without this, Enter could press one of these buttons, such as Add or Delete, because push
  // buttons in a QDialog are auto-default.
  for (QPushButton* b : {Button_AddCategory, Button_EditCategory, Button_DeleteCategory, Button_AddItemType,
                         Button_EditItemType, Button_DeleteItemType, Button_Close})
    b->setAutoDefault(false);

  auto* tipRow = new QHBoxLayout;
  tipRow->addWidget(Image_Tip, 0, Qt::AlignTop);
  tipRow->addWidget(Label_Tip, 1);
  auto* closeRow = new QHBoxLayout;
  closeRow->addStretch(1);
  closeRow->addWidget(Button_Close);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(tipRow);
  layout->addWidget(GroupBox_Categories);
  layout->addWidget(GroupBox_ItemTypes, 1);
  layout->addLayout(closeRow);
  resize(981, 595);

  // A new category shows other types, so the old selection is not carried over.
  connect(ComboBox_Categories, &QComboBox::currentIndexChanged, this, [this] { loadItemTypes(false); });
  connect(Button_AddCategory, &QPushButton::clicked, this, [this] { Button_AddCategoryClick(); });
  connect(Button_EditCategory, &QPushButton::clicked, this, [this] { Button_EditCategoryClick(); });
  connect(Button_DeleteCategory, &QPushButton::clicked, this, [this] { Button_DeleteCategoryClick(); });
  connect(Button_AddItemType, &QPushButton::clicked, this, [this] { Button_AddItemTypeClick(); });
  connect(Button_EditItemType, &QPushButton::clicked, this, [this] { Button_EditItemTypeClick(); });
  // A double click edits the type, through the same handler as the Edit button.
  connect(ListView_ItemTypes, &QTreeWidget::itemDoubleClicked, this, [this] { Button_EditItemTypeClick(); });
  connect(Button_DeleteItemType, &QPushButton::clicked, this, [this] { Button_DeleteItemTypeClick(); });
  // Escape closes the window as Close does.
  connect(Button_Close, &QPushButton::clicked, this, [this] { reject(); });
  centreOverOwner(this, owner);
}

// Keeps the choice by id and not by position, since an added or renamed category can shift the
// others in the name order.
void TForm_ItemCategoryList::loadCategories(bool keepSelection, bool refillItemTypes) {
  // Has to be read before the refill replaces the entries it is looked up in.
  const int remembered = keepSelection ? getSelectedCategoryId() : -1;
  {
    // The refill below chooses; the chooser's own change would list the types twice.
    const QSignalBlocker quiet(ComboBox_Categories);
    try {
      categories_.loadFromQuery(mainDatabase(), false, *ComboBox_Categories, false);
    } catch (const DatabaseError&) {
      // A read that fails leaves the chooser empty.
      categories_.clear();
      ComboBox_Categories->clear();
    }
    // If the remembered category is gone, as after a delete, the first one is chosen; with no
    // categories the index becomes -1. For example, removing id 5 from 3, 5 and 8 selects
    // whichever of 3 and 8 sorts first by name.
    const int index = categories_.indexOfId(remembered);
    if (remembered != -1 && index >= 0) ComboBox_Categories->setCurrentIndex(index);
    else ComboBox_Categories->setCurrentIndex(categories_.count() > 0 ? 0 : -1);
  }
  // The blocked signal did not refill the types. A caller that passes false has to call
  // loadItemTypes itself, or the rows may belong to another category.
  if (refillItemTypes) loadItemTypes(false);
}

void TForm_ItemCategoryList::loadItemTypes(bool keepSelection) {
  ListViewState state(ListView_ItemTypes);
  // The selection has to be saved before clear() removes the rows and restored once the new ones
  // are in place.
  if (keepSelection) state.save();
  ListView_ItemTypes->clear();
  const int categoryId = getSelectedCategoryId();
  // Without a category the list simply stays empty.
  if (categoryId == -1) return;
  DataSet ds;
  if (DataModule_SQLServer->RunSelectQuery(
          ds,
          "SELECT WeightId, WeightDescription, TypeCode, weight, DefaultPrice, DefaultPrice2, MonitorStockLevel, "
          "LowStockTrigger, VisibleUserLevel, IncludeInReuseCredits FROM weights WHERE fkCategoryId=? AND system=0 "
          "ORDER BY WeightDescription",
          db::Values{db::Value(categoryId)})) {
    // The rows are created without a parent and handed over in one call, after which the tree owns
    // them. That avoids a separate insertion for each row.
    QList<QTreeWidgetItem*> rows;
    for (; !ds.eof(); ds.next()) {
      auto* row = new QTreeWidgetItem;
      const int id = ds.fieldByName("WeightId").asInteger();
      row->setText(0, toQ(ds.fieldByName("WeightDescription").asString()));
      // The id that Edit and Delete work with; getSelectedItemTypeId reads it back from this role.
      row->setData(0, Qt::UserRole, id);
      row->setText(1, toQ(ds.fieldByName("TypeCode").asString()));
      row->setText(2, toQ(boundNumberText(ds.fieldByName("weight").asFloat())));
      row->setText(3, toQ(formatCurrency(ds.fieldByName("DefaultPrice").asCurrency(), true)));
      row->setText(4, toQ(formatCurrency(ds.fieldByName("DefaultPrice2").asCurrency(), true)));
      // A type whose stock is not monitored shows a dash even if a trigger value is stored for it.
      row->setText(5, ds.fieldByName("MonitorStockLevel").asBoolean()
                          ? QString::number(ds.fieldByName("LowStockTrigger").asLargeInt())
                          : QString("-"));
      row->setText(6, QString::number(ds.fieldByName("VisibleUserLevel").asInteger()));
      row->setText(7, ds.fieldByName("IncludeInReuseCredits").asBoolean() ? "Yes" : "");
      row->setText(kIdentColumn, QString::number(id));
      rows.push_back(row);
    }
    ListView_ItemTypes->addTopLevelItems(rows);
  }
  if (keepSelection) state.restore();
}

int TForm_ItemCategoryList::getSelectedCategoryId() const { return categories_.getSelectedId(*ComboBox_Categories); }

// Returns -1 when no row is selected, a value the edit and delete handlers test for before they
// act.
int TForm_ItemCategoryList::getSelectedItemTypeId() const {
  const int index = listViewItemIndex(ListView_ItemTypes);
  if (index < 0) return -1;
  return ListView_ItemTypes->topLevelItem(index)->data(0, Qt::UserRole).toInt();
}

// Serves Add with -1 and Edit with an existing id. After an Add the earlier category stays chosen,
// and the new one is just listed in the chooser.
void TForm_ItemCategoryList::editCategory(int categoryId) {
  TForm_ItemCategoryEdit editor(this);
  if (!editor.loadCategory(categoryId)) {
    // The category could not be opened, so the chooser is read again in case it shows a row that
    // no longer exists.
    loadCategories(true, true);
    return;
  }
  showModal(editor);
  if (editor.wasSaved()) loadCategories(true, true);
}

void TForm_ItemCategoryList::Button_AddCategoryClick() { editCategory(-1); }

void TForm_ItemCategoryList::Button_EditCategoryClick() {
  const int id = getSelectedCategoryId();
  if (id != -1) editCategory(id);
}

// The count, the question and both deletes share one try block, so a DatabaseError at any of these
// steps ends in the same message and leaves the lists as they are.
void TForm_ItemCategoryList::Button_DeleteCategoryClick() {
  const int id = getSelectedCategoryId();
  if (id == -1) return;
  try {
    TDataModule_SQLServer& database = mainDatabase();
    // Built-in types count too: they go with the category.
    const int items =
        countRows("select ItemId from items where fkItemTypeId in (select WeightId from weights where fkCategoryId=?)", id);
    // Checked before the question, so the operator is not asked to confirm a delete that would
    // then be refused. Three items using types of this category stop it here with a message naming
    // 3.
    if (items > 0) {
      showMessageBox(this, "",
                     "This category cannot be deleted because its contains item types are used by " +
                         std::to_string(items) +
                         " existing items.\n\nThese items will need to be assigned to another category first.",
                     MsgIcon::None, MsgOk);
      return;
    }
    if (!confirm(this, "Are you sure that you want to delete this category and all item types within it?")) return;
    // Covers both deletes: an exception from either leaves this scope without commit(). Opened
    // only after the confirmation, so no transaction waits on the operator's answer.
    TransactionGuard transaction(database);
    // The types go first because they refer to the category through fkCategoryId.
    database.RunExecQuery("delete from weights where fkCategoryId=?", {id});
    database.RunExecQuery("delete from ItemCategories where CategoryId=?", {id});
    transaction.commit();
  } catch (const DatabaseError& e) {
    // A row the database still holds (a type named as the organisation's default, say): both
    // statements are undone.
    errorBox(this, "Cannot Delete Category",
             std::string("This category cannot be deleted because it or one of its item types is still in use.\n\n") +
                 e.what());
    return;
  }
  // The deleted id is no longer found, so the reload falls back to the first category and lists
  // its types.
  loadCategories(true, true);
}

// A new type comes as id -1 with its category; an existing one comes as its id with category -1.
void TForm_ItemCategoryList::editItemType(int itemTypeId, int categoryId) {
  TForm_ItemTypeEdit editor(this);
  if (!editor.loadItemType(itemTypeId, categoryId)) {
    // A type that cannot be loaded may be gone, so the list is refreshed in place of opening the
    // editor.
    loadItemTypes(true);
    return;
  }
  showModal(editor);
  // Cancelling changes nothing in the list, so the reload is left out.
  if (editor.wasSaved()) loadItemTypes(true);
}

void TForm_ItemCategoryList::Button_AddItemTypeClick() {
  const int categoryId = getSelectedCategoryId();
  // Without a chosen category there is nowhere to put a new type, and the button does nothing.
  if (categoryId != -1) editItemType(-1, categoryId);
}

void TForm_ItemCategoryList::Button_EditItemTypeClick() {
  const int id = getSelectedItemTypeId();
  if (getSelectedCategoryId() != -1 && id != -1) editItemType(id, -1);
}

// Follows the steps of the category delete for a single type: count the items that use it, ask,
// then delete.
void TForm_ItemCategoryList::Button_DeleteItemTypeClick() {
  const int id = getSelectedItemTypeId();
  if (id == -1) return;
  try {
    const int items = countRows("select ItemId from items where fkItemTypeId=?", id);
    if (items > 0) {
      showMessageBox(this, "",
                     "This item type cannot be deleted because it is used by " + std::to_string(items) +
                         " existing items.\n\nThese items will need to reassgined first.",
                     MsgIcon::Error, MsgOk);
      return;
    }
    if (!confirm(this, "Are you sure that you want to delete this item type?")) return;
    // A single statement, so no transaction guard is needed. If the database refuses it because
    // another row still refers to the type, the exception leads to the message below and the list
    // is not reloaded.
    mainDatabase().RunExecQuery("delete from weights where WeightId=?", {id});
  } catch (const DatabaseError& e) {
    errorBox(this, "Cannot Delete Item Type",
             std::string("This item type cannot be deleted because it is still in use.\n\n") + e.what());
    return;
  }
  loadItemTypes(true);
}
