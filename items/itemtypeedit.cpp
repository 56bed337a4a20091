/*
 * Builds the item type editor and carries one row of weights between the database and the
 * controls. loadItemType has to succeed before the dialog is shown: it opens or creates the row in
 * a RecordEditor and hands it to the RecordBinder, which serves the fields bound in the build
 * methods. Prices, VAT calculation methods and VAT code ids are not bound; loadItemType puts them
 * into their frames and Button_SaveClick copies them back just before the post. The binder is
 * given a plain pointer to the record, so it is unhooked before the record is freed.
 */
#include "items/itemtypeedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <string>
#include <utility>

#include "core/datamodule_sqlserver.h"
#include "database/recordeditor.h"
#include "invoices/pricebox.h"
#include "invoices/vatcodeframes.h"
#include "invoices/vathelpers.h"
#include "platform/messagebox.h"
#include "platform/qtext.h"
#include "printing/labelprint.h"
#include "ui/comboboxdata.h"
#include "ui/controls.h"
#include "ui/recordbinder.h"
#include "ui/windowplace.h"
#include "values/currency.h"

namespace {

void errorBox(QWidget* owner, const std::string& caption, const std::string& text) {
  showMessageBox(owner, caption, text, MsgIcon::Error, MsgOk);
}

QLineEdit* numberEdit(QWidget* parent, const char* name) {
  auto* edit = makeControl<QLineEdit>(parent, name);
  edit->setMaximumWidth(100);
  return edit;
}

Currency rowCurrency(const RecordEditor& record, const char* field) {
  return Currency::fromDouble(record.value(field).toReal());
}

// Narrows a 64-bit value to int, so it suits only columns whose values fit an int, such as the VAT
// code ids and calculation methods.
int rowInteger(const RecordEditor& record, const char* field) {
  return static_cast<int>(record.asLargeInt(field));
}

}  // namespace

TForm_ItemTypeEdit::TForm_ItemTypeEdit(QWidget* owner) : QDialog(owner) {
  setObjectName("TForm_ItemTypeEdit");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  // Made before the build methods run, because each of them binds controls through binder_.
  binder_ = new RecordBinder(this);
  buildBasic();
  buildSelling();
  buildSupplier();
  buildSecurityAndTags();

  Button_PrintBarcodeLabel = makeControl<QPushButton>(this, "Button_PrintBarcodeLabel", "Print Barcode Label");
  Button_PrintBarcodeLabel->setAutoDefault(false);
  Button_Save = makeControl<QPushButton>(this, "Button_Save", "Save");
  Button_Save->setDefault(true);
  Button_Cancel = makeControl<QPushButton>(this, "Button_Cancel", "Cancel");
  Button_Cancel->setAutoDefault(false);

  auto* left = new QVBoxLayout;
  left->addWidget(GroupBox_BasicInformation);
  left->addWidget(GroupBox_Supplier);
  left->addStretch(1);
  auto* right = new QVBoxLayout;
  right->addWidget(GroupBox_Selling);
  right->addWidget(GroupBox_Security);
  right->addWidget(GroupBox_Tags);
  right->addStretch(1);
  auto* columns = new QHBoxLayout;
  columns->addLayout(left, 1);
  columns->addLayout(right, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Button_PrintBarcodeLabel);
  buttons->addStretch(1);
  buttons->addWidget(Button_Save);
  buttons->addWidget(Button_Cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns, 1);
  layout->addLayout(buttons);
  resize(842, 571);

  connect(Button_Save, &QPushButton::clicked, this, [this] { Button_SaveClick(); });
  connect(Button_Cancel, &QPushButton::clicked, this, [this] { Button_CancelClick(); });
  connect(Button_PrintBarcodeLabel, &QPushButton::clicked, this, [this] { Button_PrintBarcodeLabelClick(); });
  // The default price's code is price 2's too; the cost price has its own.
  connect(Frame_VatCodePicker_DefaultPrice->ComboBox_VatCode, &QComboBox::currentIndexChanged, this, [this] {
    const int id = Frame_VatCodePicker_DefaultPrice->getVatCodeId();
    Frame_PriceBox_DefaultPrice->setVatCodeId(id);
    Frame_PriceBox_DefaultPrice2->setVatCodeId(id);
  });
  connect(Frame_VatCodePicker_CostPrice->ComboBox_VatCode, &QComboBox::currentIndexChanged, this,
          [this] { Frame_PriceBox_CostPrice->setVatCodeId(Frame_VatCodePicker_CostPrice->getVatCodeId()); });
  // Follows the operator's edits. loadItemType also calls applyStockPanelVisibility itself, so the
  // panel is right before the first edit.
  binder_->onEdited = [this](const std::string& field) {
    if (field == "MonitorStockLevel" || field == "IncludeInReuseCredits") applyStockPanelVisibility();
  };
  // Comes after resize, since centring depends on the final size.
  centreOverOwner(this, owner);
}

// record_ is destroyed right after this body, so the binder has to let go of it here. This covers
// a dialog that was loaded but never shown, for which done() did not run.
TForm_ItemTypeEdit::~TForm_ItemTypeEdit() { binder_->setRecord(nullptr); }

void TForm_ItemTypeEdit::buildBasic() {
  GroupBox_BasicInformation = makeControl<QGroupBox>(this, "GroupBox_BasicInformation", "Basic Information");
  QGroupBox* g = GroupBox_BasicInformation;
  DBEdit_WeightDescription = makeControl<QLineEdit>(g, "DBEdit_WeightDescription");
  DBLookupComboBox_Category = makeControl<QComboBox>(g, "DBLookupComboBox_Category");
  DBEdit_TypeCode = makeControl<QLineEdit>(g, "DBEdit_TypeCode");
  DBEdit_weight = numberEdit(g, "DBEdit_weight");
  DBEdit_DefaultPartsCount = numberEdit(g, "DBEdit_DefaultPartsCount");
  DBEdit_DefaultBatchNumber = numberEdit(g, "DBEdit_DefaultBatchNumber");
  DBCheckBox_IncludeInReuseCredits = makeControl<QCheckBox>(g, "DBCheckBox_IncludeInReuseCredits", "Include in Reuse Credits");
  auto* batch = new QHBoxLayout;
  batch->addWidget(DBEdit_DefaultBatchNumber);
  batch->addWidget(new QLabel("(0 for none)", g));
  batch->addStretch(1);
  auto* form = new QFormLayout(g);
  form->addRow("Item Type Name", DBEdit_WeightDescription);
  form->addRow("Category", DBLookupComboBox_Category);
  form->addRow("Item Type Code", DBEdit_TypeCode);
  form->addRow("Weight", DBEdit_weight);
  form->addRow("Default Parts Count", DBEdit_DefaultPartsCount);
  form->addRow("Default Batch No", batch);
  form->addRow(DBCheckBox_IncludeInReuseCredits);

  // The names passed to the binder are columns of weights. They are plain strings, so a misspelt
  // one still compiles; keep them in step with the defaults in loadItemType.
  binder_->bindText(DBEdit_WeightDescription, "WeightDescription");
  binder_->bindList(DBLookupComboBox_Category, "fkCategoryId");
  binder_->bindText(DBEdit_TypeCode, "TypeCode");
  binder_->bindText(DBEdit_weight, "weight", RecordBinder::Kind::Number);
  binder_->bindText(DBEdit_DefaultPartsCount, "DefaultPartsCount", RecordBinder::Kind::Integer);
  binder_->bindText(DBEdit_DefaultBatchNumber, "DefaultBatchNumber", RecordBinder::Kind::Integer);
  binder_->bindCheck(DBCheckBox_IncludeInReuseCredits, "IncludeInReuseCredits");
}

void TForm_ItemTypeEdit::buildSelling() {
  GroupBox_Selling = makeControl<QGroupBox>(this, "GroupBox_Selling", "Selling");
  QGroupBox* g = GroupBox_Selling;
  DBCheckBox_PATEmptyWarning =
      makeControl<QCheckBox>(g, "DBCheckBox_PATEmptyWarning", "Warn if PAT number empty when selling");
  Frame_PriceBox_DefaultPrice = makeControl<TFrame_PriceBox>(g, "Frame_PriceBox_DefaultPrice");
  Frame_PriceBox_DefaultPrice2 = makeControl<TFrame_PriceBox>(g, "Frame_PriceBox_DefaultPrice2");
  // One picker serves both selling prices: they share fkDefaultPriceVatCodeId, while each price
  // keeps a VAT calculation method of its own.
  Frame_VatCodePicker_DefaultPrice = makeControl<TFrame_VatCodePicker>(g, "Frame_VatCodePicker_DefaultPrice");
  auto* layout = new QVBoxLayout(g);
  layout->addWidget(DBCheckBox_PATEmptyWarning);
  layout->addWidget(Frame_PriceBox_DefaultPrice);
  layout->addWidget(Frame_PriceBox_DefaultPrice2);
  layout->addWidget(Frame_VatCodePicker_DefaultPrice);
  binder_->bindCheck(DBCheckBox_PATEmptyWarning, "PATEmptyWarning");
}

void TForm_ItemTypeEdit::buildSupplier() {
  GroupBox_Supplier = makeControl<QGroupBox>(this, "GroupBox_Supplier", "Supplier");
  QGroupBox* g = GroupBox_Supplier;
  DBCheckBox_MonitorStockLevel = makeControl<QCheckBox>(g, "DBCheckBox_MonitorStockLevel", "Monitor Stock Level");
  // A widget of its own lets both stock fields be hidden in one call. Hidden fields stay bound,
  // and numbersRead still checks them.
  Panel_StockLevels = makeControl<QWidget>(g, "Panel_StockLevels");
  DBEdit_LowStockTrigger = numberEdit(Panel_StockLevels, "DBEdit_LowStockTrigger");
  DBEdit_StockTarget = numberEdit(Panel_StockLevels, "DBEdit_StockTarget");
  auto* levels = new QFormLayout(Panel_StockLevels);
  levels->setContentsMargins(24, 0, 0, 0);
  levels->addRow("Low Stock Trigger", DBEdit_LowStockTrigger);
  levels->addRow("Stock Target", DBEdit_StockTarget);
  Frame_PriceBox_CostPrice = makeControl<TFrame_PriceBox>(g, "Frame_PriceBox_CostPrice");
  Frame_VatCodePicker_CostPrice = makeControl<TFrame_VatCodePicker>(g, "Frame_VatCodePicker_CostPrice");
  auto* layout = new QVBoxLayout(g);
  layout->addWidget(DBCheckBox_MonitorStockLevel);
  layout->addWidget(Panel_StockLevels);
  layout->addWidget(Frame_PriceBox_CostPrice);
  layout->addWidget(Frame_VatCodePicker_CostPrice);
  binder_->bindCheck(DBCheckBox_MonitorStockLevel, "MonitorStockLevel");
  binder_->bindText(DBEdit_LowStockTrigger, "LowStockTrigger", RecordBinder::Kind::Integer);
  binder_->bindText(DBEdit_StockTarget, "StockTarget", RecordBinder::Kind::Integer);
}

void TForm_ItemTypeEdit::buildSecurityAndTags() {
  GroupBox_Security = makeControl<QGroupBox>(this, "GroupBox_Security", "Security");
  DBEdit_VisibleUserLevel = numberEdit(GroupBox_Security, "DBEdit_VisibleUserLevel");
  auto* note = new QLabel(
      "Only operators with at least this user level can create or assign existing items to this item type.",
      GroupBox_Security);
  note->setWordWrap(true);
  auto* security = new QFormLayout(GroupBox_Security);
  security->addRow("Visible to User Level", DBEdit_VisibleUserLevel);
  security->addRow(note);
  binder_->bindText(DBEdit_VisibleUserLevel, "VisibleUserLevel", RecordBinder::Kind::Integer);

  GroupBox_Tags = makeControl<QGroupBox>(this, "GroupBox_Tags", "Tags");
  auto* tags = new QFormLayout(GroupBox_Tags);
  // Holds the addresses of the four member pointers so that the loop can fill them in. With i = 0
  // it creates DBEdit_WeightGL1, labels it Analysis Code 1 and binds it to the column WeightGL1.
  QLineEdit** codes[] = {&DBEdit_WeightGL1, &DBEdit_WeightGL2, &DBEdit_WeightGL3, &DBEdit_WeightGL4};
  for (int i = 0; i < 4; ++i) {
    const std::string n = std::to_string(i + 1);
    *codes[i] = makeControl<QLineEdit>(GroupBox_Tags, ("DBEdit_WeightGL" + n).c_str());
    tags->addRow(toQ("Analysis Code " + n), *codes[i]);
    binder_->bindText(*codes[i], "WeightGL" + n);
  }
}

// Works in a fixed order: category list, record, binder, then the unbound frames. On failure
// record_ stays null, which turns Button_SaveClick into a no-op, so the caller should show the
// dialog only on true.
bool TForm_ItemTypeEdit::loadItemType(int itemTypeId, int categoryId) {
  itemTypeId_ = itemTypeId;
  saved_ = false;
  // A dialog may be loaded again, so the binder drops the earlier record before that record is
  // freed.
  binder_->setRecord(nullptr);
  record_.reset();
  try {
    vatHelpers::getDefaultVatCodeId();
    ComboBoxData categories;
    // Built-in categories are left out. The list is filled before the binder gets the record, so
    // the bound fkCategoryId has entries to match.
    categories.setQuery("select * from ItemCategories where system=0 order by CategoryName");
    categories.setIdFieldName("CategoryId");
    categories.setTextFieldName("CategoryName");
    categories.loadFromQuery(mainDatabase(), false, *DBLookupComboBox_Category, false);
    fillLookupList(*DBLookupComboBox_Category, categories);

    auto record = std::make_unique<RecordEditor>(mainDatabase().openSession(), "weights", "WeightId");
    if (itemTypeId == -1) {
      setWindowTitle("New Item Type");
      // No row: the editor appends one to the columns the select gives.
      record->openQuery("select * from weights where WeightId=-1");
      // The C++ type of each value sets the type the record gets, hence 0.0 for the weight and
      // false for the flags. Only the category comes from the caller. system is false because a
      // row with a nonzero value is refused when it is opened for editing below.
      const std::pair<const char*, db::Value> defaults[] = {
          {"WeightDescription", std::string("New item type")},
          {"fkCategoryId", categoryId},
          {"TypeCode", std::string()},
          {"weight", 0.0},
          {"DefaultPartsCount", 1},
          {"DefaultBatchNumber", 0},
          {"VisibleUserLevel", 1},
          {"PATEmptyWarning", false},
          {"fkDefaultPriceVatCodeId", -1},
          {"DefaultPriceVatCalcMethod", 0},
          {"DefaultPrice2VatCalcMethod", 0},
          {"fkDefaultCostPriceVatCodeId", -1},
          {"DefaultCostPriceVatCalcMethod", 0},
          {"MonitorStockLevel", false},
          {"LowStockTrigger", 0},
          {"StockTarget", 1},
          {"IncludeInReuseCredits", true},
          {"system", false}};
      for (const auto& [field, value] : defaults) record->setValue(field, value);
      for (const char* price : {"DefaultPrice", "DefaultPrice2", "DefaultCostPrice"}) record->setCurrency(price, Currency());
    } else {
      setWindowTitle("Edit Item Type");
      // Built-in types are never opened here.
      if (!record->open(itemTypeId) || record->value("system").toInteger() != 0) {
        // A missing row and a built-in one get the same message. The record is still a local here,
        // so returning frees it.
        errorBox(this, "Invalid Item Type", "The item type could not be found.");
        return false;
      }
    }
    // Only a fully prepared record reaches the member; an exception before this point leaves
    // record_ null.
    record_ = std::move(record);
  } catch (const DatabaseError& e) {
    errorBox(this, "Invalid Item Type", std::string("The item type could not be read.\n\n") + e.what());
    return false;
  }
  binder_->setRecord(record_.get());

  const int priceCode = rowInteger(*record_, "fkDefaultPriceVatCodeId");
  const int costCode = rowInteger(*record_, "fkDefaultCostPriceVatCodeId");
  // The pickers are loaded first, because a change of their selection pushes a code into the price
  // boxes; the setPrice calls that follow then have the last word on price, code and method.
  Frame_VatCodePicker_DefaultPrice->loadVatCodes(priceCode, true);
  Frame_VatCodePicker_CostPrice->loadVatCodes(costCode, true);
  Frame_PriceBox_DefaultPrice->setCaption("Default Item Price");
  Frame_PriceBox_DefaultPrice->setPrice(rowCurrency(*record_, "DefaultPrice"), priceCode,
                                        rowInteger(*record_, "DefaultPriceVatCalcMethod"));
  Frame_PriceBox_DefaultPrice2->setCaption("Default Item Price 2 (optional)");
  Frame_PriceBox_DefaultPrice2->setPrice(rowCurrency(*record_, "DefaultPrice2"), priceCode,
                                         rowInteger(*record_, "DefaultPrice2VatCalcMethod"));
  Frame_PriceBox_CostPrice->setCaption("Cost Price");
  Frame_PriceBox_CostPrice->setPrice(rowCurrency(*record_, "DefaultCostPrice"), costCode,
                                     rowInteger(*record_, "DefaultCostPriceVatCalcMethod"));
  applyStockPanelVisibility();
  return true;
}

// Reads the check box and not the record, so after a load it has to run once the binder has filled
// the box.
void TForm_ItemTypeEdit::applyStockPanelVisibility() {
  Panel_StockLevels->setVisible(DBCheckBox_MonitorStockLevel->isChecked());
}

void TForm_ItemTypeEdit::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  DBEdit_WeightDescription->setFocus();
}

// Prices are tested before the other numbers and the first failure ends the check, so the operator
// gets one box at a time.
bool TForm_ItemTypeEdit::numbersRead() {
  const std::pair<TFrame_PriceBox*, const char*> prices[] = {{Frame_PriceBox_DefaultPrice, "Default Item Price"},
                                                             {Frame_PriceBox_DefaultPrice2, "Default Item Price 2"},
                                                             {Frame_PriceBox_CostPrice, "Cost Price"}};
  for (const auto& [box, caption] : prices) {
    if (box->hasValidPrice()) continue;
    errorBox(this, caption, std::string("Please enter a valid price for ") + caption);
    return false;
  }
  // Every number field must read as a number; an empty one holds none.
  const std::pair<QLineEdit*, const char*> numbers[] = {
      {DBEdit_weight, "Weight"},
      {DBEdit_DefaultPartsCount, "Default Parts Count"},
      {DBEdit_DefaultBatchNumber, "Default Batch No"},
      {DBEdit_LowStockTrigger, "Low Stock Trigger"},
      {DBEdit_StockTarget, "Stock Target"},
      {DBEdit_VisibleUserLevel, "Visible to User Level"}};
  QWidget* invalid = binder_->firstInvalidControl();
  for (const auto& [edit, caption] : numbers) {
    // A field fails when the binder names it or when it is blank. With Weight blank and x in Stock
    // Target, the box names Weight, as it comes first in the table.
    if (edit != invalid && !edit->text().trimmed().isEmpty()) continue;
    errorBox(this, caption, std::string("Please enter a valid number for ") + caption);
    return false;
  }
  return true;
}

void TForm_ItemTypeEdit::Button_SaveClick() {
  if (!record_) return;
  // These two fields alone may be left empty: they fall back to 1 and 0, the values a new type
  // starts with. It has to happen before numbersRead, which refuses blank fields.
  if (DBEdit_DefaultPartsCount->text().trimmed().isEmpty()) DBEdit_DefaultPartsCount->setText("1");
  if (DBEdit_DefaultBatchNumber->text().trimmed().isEmpty()) DBEdit_DefaultBatchNumber->setText("0");
  if (!numbersRead()) return;
  // The frames are read only after numbersRead has found every price valid. These columns are not
  // bound, so one left out here would keep its old value.
  record_->setValue("fkDefaultPriceVatCodeId", Frame_VatCodePicker_DefaultPrice->getVatCodeId());
  record_->setValue("fkDefaultCostPriceVatCodeId", Frame_VatCodePicker_CostPrice->getVatCodeId());
  record_->setCurrency("DefaultPrice", Frame_PriceBox_DefaultPrice->getPrice());
  record_->setValue("DefaultPriceVatCalcMethod", Frame_PriceBox_DefaultPrice->getVatCalcMethod());
  record_->setCurrency("DefaultPrice2", Frame_PriceBox_DefaultPrice2->getPrice());
  record_->setValue("DefaultPrice2VatCalcMethod", Frame_PriceBox_DefaultPrice2->getVatCalcMethod());
  record_->setCurrency("DefaultCostPrice", Frame_PriceBox_CostPrice->getPrice());
  record_->setValue("DefaultCostPriceVatCalcMethod", Frame_PriceBox_CostPrice->getVatCalcMethod());
  try {
    const int64_t key = record_->post();
    // A new type takes the key of its inserted row, so getItemTypeId gives the caller a usable id;
    // an existing type keeps the id it was loaded with.
    if (itemTypeId_ == -1) itemTypeId_ = static_cast<int>(key);
  } catch (const DatabaseError& e) {
    errorBox(this, "Cannot Save Item Type", std::string("The item type could not be saved.\n\n") + e.what());
    return;
  }
  // accept() runs done(), which frees the record; saved_ and itemTypeId_ outlive it for the caller
  // to read.
  saved_ = true;
  accept();
}

void TForm_ItemTypeEdit::Button_CancelClick() { reject(); }

void TForm_ItemTypeEdit::Button_PrintBarcodeLabelClick() {
  // The id stays -1 until a post succeeds, and Save then closes the dialog, so a new type can be
  // printed only after it is opened again.
  if (itemTypeId_ == -1) {
    errorBox(this, "Cannot Print",
             "Item type barcode label cannot be printed because the item type has not been saved.  Save and reopen "
             "this item type.");
    return;
  }
  // The label reads the stored row; what it prints is not reported here.
  LabelClass label;
  label.printItemTypeLabel(itemTypeId_);
}

// accept(), reject() and the window's close button all arrive here. The record is gone before the
// base class emits finished, so the dialog needs another loadItemType before it is shown again.
void TForm_ItemTypeEdit::done(int result) {
  binder_->setRecord(nullptr);
  record_.reset();
  QDialog::done(result);
}
