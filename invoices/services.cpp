/*
 * Three modal dialogs that maintain services and their categories in the database. The list dialog
 * opens an editor on the stack, calls its load method, shows it modally and reloads itself when
 * wasSaved() is true. Each editor holds its row in record_ and shares a raw pointer to it with
 * binder_, so the binder has to be detached before record_ is reset or destroyed. List order lives
 * in the SortOrder column: loadServices and moveService renumber the category first, and the
 * arithmetic of a move relies on that.
 */
#include "invoices/services.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <string>
#include <utility>

#include "core/databasenumbers.h"
#include "core/datamodule_sqlserver.h"
#include "database/recordeditor.h"
#include "invoices/pricebox.h"
#include "invoices/vatcodeframes.h"
#include "invoices/vathelpers.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "printing/labelprint.h"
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

// Only a Yes answer counts as consent; whatever else the box returns is treated as No.
bool confirm(QWidget* owner, const std::string& question) {
  return showMessageBox(owner, "Confirm", question, MsgIcon::None, MsgYes | MsgNo) == MsgYes;
}

// The cast narrows a large integer, so it suits only ids and small codes that fit an int.
int rowInteger(const RecordEditor& record, const char* field) { return static_cast<int>(record.asLargeInt(field)); }

// The SortOrder the service holds; -1 when it is gone.
int sortOrderOf(int serviceId) {
  // A missing row yields -1, which cannot be mistaken for a position because renumberServices
  // hands out numbers from 1 upwards.
  return static_cast<int>(
      mainDatabase().selectInteger("select SortOrder from services where ServiceId=?", {serviceId}).value_or(-1));
}

}  // namespace

// ---- the category dialog ----

TForm_ServiceCategoryEdit::TForm_ServiceCategoryEdit(QWidget* owner) : QDialog(owner) {
  setObjectName("TForm_ServiceCategoryEdit");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  binder_ = new RecordBinder(this);
  const auto controls = makeNameDialogControls(this, "DBEdit_ServiceCategoryName", "Label_ServiceCategoryName", "Category Name");
  DBEdit_ServiceCategoryName = controls.edit;
  Button_Save = controls.save;
  Button_Cancel = controls.cancel;
  binder_->bindText(DBEdit_ServiceCategoryName, "ServiceCategoryName");

  connect(Button_Save, &QPushButton::clicked, this, [this] { Button_SaveClick(); });
  connect(Button_Cancel, &QPushButton::clicked, this, [this] { Button_CancelClick(); });
  centreOverOwner(this, owner);
}

// record_ is destroyed as soon as this body ends, before the QDialog base and the objects it owns,
// so the binder must let go of its raw pointer here.
TForm_ServiceCategoryEdit::~TForm_ServiceCategoryEdit() { binder_->setRecord(nullptr); }

// Drops the row of an earlier load first, then builds the new one in a local. record_ is filled
// only when the read succeeded, so after a false return it is null and Button_SaveClick does
// nothing.
bool TForm_ServiceCategoryEdit::loadCategory(int categoryId) {
  saved_ = false;
  binder_->setRecord(nullptr);
  record_.reset();
  try {
    auto record = std::make_unique<RecordEditor>(mainDatabase().openSession(), "ServiceCategories", "ServiceCategoryId");
    if (categoryId == -1) {
      setWindowTitle("New Service Category");
      // No row: the editor appends one to the columns the select gives.
      record->openQuery("select * from ServiceCategories where ServiceCategoryId=-1");
      // Set before the binder gets the record, so that the edit box starts out with this text.
      record->setValue("ServiceCategoryName", std::string("New service category"));
    } else {
      setWindowTitle("Edit Service Category");
      if (!record->open(categoryId)) {
        errorBox(this, "Invalid Service Category", "The service category could not be found.");
        return false;
      }
    }
    record_ = std::move(record);
  } catch (const DatabaseError& e) {
    errorBox(this, "Invalid Service Category", std::string("The service category could not be read.\n\n") + e.what());
    return false;
  }
  // Attached last, once the row is open and its starting values are in place. The binder gets a
  // plain pointer; record_ keeps the ownership.
  binder_->setRecord(record_.get());
  return true;
}

void TForm_ServiceCategoryEdit::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  DBEdit_ServiceCategoryName->setFocus();
}

// A failed post leaves the dialog open with the record still in place, so the user can correct the
// entry and save again or cancel.
void TForm_ServiceCategoryEdit::Button_SaveClick() {
  if (!record_ || !record_->isOpen()) return;
  try {
    record_->post();
  } catch (const DatabaseError& e) {
    errorBox(this, "Cannot Save Service Category", std::string("The service category could not be saved.\n\n") + e.what());
    return;
  }
  saved_ = true;
  accept();
}

void TForm_ServiceCategoryEdit::Button_CancelClick() { reject(); }

// Both accept() and reject() end here. The binder is detached before the record is destroyed;
// saved_ is left alone because the caller reads it through wasSaved() after the dialog has closed.
void TForm_ServiceCategoryEdit::done(int result) {
  binder_->setRecord(nullptr);
  record_.reset();
  QDialog::done(result);
}

// ---- the service dialog ----

TForm_ServiceEdit::TForm_ServiceEdit(QWidget* owner) : QDialog(owner) {
  setObjectName("TForm_ServiceEdit");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  binder_ = new RecordBinder(this);
  categories_.setQuery("select * from ServiceCategories order by ServiceCategoryName");
  categories_.setIdFieldName("ServiceCategoryId");
  categories_.setTextFieldName("ServiceCategoryName");

  DBEdit_ServiceName = makeControl<QLineEdit>(this, "DBEdit_ServiceName");
  DBLookupComboBox_ServiceCategory = makeControl<QComboBox>(this, "DBLookupComboBox_ServiceCategory");
  DBCheckBox_Disabled = makeControl<QCheckBox>(this, "DBCheckBox_Disabled", "Disabled");
  DBMemo_ServiceNotes = makeControl<QPlainTextEdit>(this, "DBMemo_ServiceNotes");
  DBMemo_ServiceNotes->setMinimumHeight(60);
  Frame_PriceBox_ServicePrice = makeControl<TFrame_PriceBox>(this, "Frame_PriceBox_ServicePrice");
  Frame_VatCodePicker_ServicePrice = makeControl<TFrame_VatCodePicker>(this, "Frame_VatCodePicker_ServicePrice");
  // Present as the form has always had it; it prints nothing.
  Button_PrintBarcodeLabel = makeControl<QPushButton>(this, "Button_PrintBarcodeLabel", "Print Barcode Label");
  Button_PrintBarcodeLabel->setAutoDefault(false);
  Button_PrintBarcodeLabel->hide();
  Button_Save = makeControl<QPushButton>(this, "Button_Save", "Save");
  Button_Save->setDefault(true);
  Button_Cancel = makeControl<QPushButton>(this, "Button_Cancel", "Cancel");
  // A button without autoDefault does not become the default one when it gets the focus, so Enter
  // stays with Save.
  Button_Cancel->setAutoDefault(false);

  // These four columns are the ones the binder carries. The price, the VAT code and the
  // calculation method are not bound: loadService puts them into the two frames and
  // Button_SaveClick copies them back, so a change to one of those places needs the same change in
  // the other.
  binder_->bindText(DBEdit_ServiceName, "ServiceName");
  binder_->bindList(DBLookupComboBox_ServiceCategory, "fkServiceCategoryId");
  binder_->bindCheck(DBCheckBox_Disabled, "disabled");
  binder_->bindText(DBMemo_ServiceNotes, "ServiceNotes");

  auto* form = new QFormLayout;
  form->addRow("Name", DBEdit_ServiceName);
  form->addRow("Category", DBLookupComboBox_ServiceCategory);
  form->addRow(QString(), DBCheckBox_Disabled);
  form->addRow("Notes", DBMemo_ServiceNotes);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Button_PrintBarcodeLabel);
  buttons->addStretch(1);
  buttons->addWidget(Button_Save);
  buttons->addWidget(Button_Cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(Frame_PriceBox_ServicePrice);
  layout->addWidget(Frame_VatCodePicker_ServicePrice);
  layout->addStretch(1);
  layout->addLayout(buttons);
  resize(480, 460);

  // The price box shows the split of the code chosen here.
  connect(Frame_VatCodePicker_ServicePrice->ComboBox_VatCode, &QComboBox::currentIndexChanged, this,
          [this] { Frame_PriceBox_ServicePrice->setVatCodeId(Frame_VatCodePicker_ServicePrice->getVatCodeId()); });
  connect(Button_Save, &QPushButton::clicked, this, [this] { Button_SaveClick(); });
  connect(Button_Cancel, &QPushButton::clicked, this, [this] { Button_CancelClick(); });
  centreOverOwner(this, owner);
}

// Needed for the same reason as in the category dialog: record_ goes before the base class does.
TForm_ServiceEdit::~TForm_ServiceEdit() { binder_->setRecord(nullptr); }

// Works in three stages: fill the category chooser, open or prepare the row, then attach the
// binder and set the two frames by hand. A failure in the first two returns false with record_
// null and no binder attached. categoryId is used only for a new service; an existing one keeps
// the category in its row.
bool TForm_ServiceEdit::loadService(int serviceId, int categoryId) {
  serviceId_ = serviceId;
  saved_ = false;
  binder_->setRecord(nullptr);
  record_.reset();
  try {
    vatHelpers::getDefaultVatCodeId();
    // The chooser is filled before the binder gets the record, so that the category id of the row
    // has entries to be matched against.
    categories_.loadFromQuery(mainDatabase(), false, *DBLookupComboBox_ServiceCategory, false);
    fillLookupList(*DBLookupComboBox_ServiceCategory, categories_);

    auto record = std::make_unique<RecordEditor>(mainDatabase().openSession(), "services", "ServiceId");
    if (serviceId == -1) {
      setWindowTitle("New Service");
      // No row has this id, so the query supplies the columns only and the record starts as a new
      // one.
      record->openQuery("select * from services where ServiceId=-1");
      // The VAT code -1 is the extra entry that loadVatCodes adds below when its second argument
      // is true. categoryId may itself be -1, when the editor is opened from outside the list;
      // Button_SaveClick then insists on a choice. The high SortOrder is provisional: in a
      // category numbered 1, 2, 3 the new service sorts after them at 60000 and becomes 4 at the
      // next renumbering.
      const std::pair<const char*, db::Value> defaults[] = {{"ServiceName", std::string("New service")},
                                                            {"ServiceNotes", std::string()},
                                                            {"fkServiceCategoryId", categoryId},
                                                            {"fkPriceVatCodeId", -1},
                                                            {"PriceVatCalcMethod", 0},
                                                            {"SortOrder", 60000},
                                                            {"disabled", false}};
      for (const auto& [field, value] : defaults) record->setValue(field, value);
      record->setCurrency("ServicePrice", Currency());
    } else {
      if (!record->open(serviceId)) {
        errorBox(this, "Invalid Service", "The service could not be found.");
        return false;
      }
      setWindowTitle(toQ("Edit Service " + record->asString("ServiceNumber")));
    }
    // Reached only when the row was opened or prepared without an error.
    record_ = std::move(record);
  } catch (const DatabaseError& e) {
    errorBox(this, "Invalid Service", std::string("The service could not be read.\n\n") + e.what());
    return false;
  }
  binder_->setRecord(record_.get());

  // Read once and given to both the picker and the price box, so that the two start with the same
  // code.
  const int vatCodeId = rowInteger(*record_, "fkPriceVatCodeId");
  {
    // The price box is set below with the same code.
    const QSignalBlocker quiet(Frame_VatCodePicker_ServicePrice->ComboBox_VatCode);
    // The true argument adds the -1 entry, without which a service stored with that code would
    // find no matching line in the list.
    Frame_VatCodePicker_ServicePrice->loadVatCodes(vatCodeId, true);
  }
  Frame_PriceBox_ServicePrice->setCaption("Service Price");
  // Set after the picker, with its signal blocked, so the price, the code and the calculation
  // method arrive together in one call.
  Frame_PriceBox_ServicePrice->setPrice(Currency::fromDouble(record_->value("ServicePrice").toReal()), vatCodeId,
                                        rowInteger(*record_, "PriceVatCalcMethod"));
  return true;
}

void TForm_ServiceEdit::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  DBEdit_ServiceName->setFocus();
}

// Both checks come before the record is touched. Then the unbound values are copied from the
// frames into the record, and the post writes them along with the bound ones. After a database
// error the dialog stays open and saved_ stays false.
void TForm_ServiceEdit::Button_SaveClick() {
  if (!record_) return;
  // A price that does not read as a number would be stored as nothing.
  if (!Frame_PriceBox_ServicePrice->hasValidPrice()) {
    errorBox(this, "", "Please enter a valid price");
    return;
  }
  // No category can appear in two ways: as null in the row, or as the -1 a new service gets when
  // the editor was opened without one.
  if (record_->isNull("fkServiceCategoryId") || record_->asLargeInt("fkServiceCategoryId") == -1) {
    errorBox(this, "", "Please select a service category");
    return;
  }
  record_->setValue("fkPriceVatCodeId", Frame_VatCodePicker_ServicePrice->getVatCodeId());
  record_->setCurrency("ServicePrice", Frame_PriceBox_ServicePrice->getPrice());
  record_->setValue("PriceVatCalcMethod", Frame_PriceBox_ServicePrice->getVatCalcMethod());
  try {
    if (record_->isNew()) {
      // Posted from a copy: when the transaction rolls back the window's row is still new.
      RecordEditor row(*record_);
      // The call gives the inserted row's id, which getServiceId() reports from then on instead of
      // -1.
      serviceId_ = postWithNextNumber(recordNumberKind_t::Service, row).id;
    } else {
      // An existing service is posted directly; no new number is drawn for it, and serviceId_
      // already holds its id from loadService.
      record_->post();
    }
  } catch (const DatabaseError& e) {
    errorBox(this, "Cannot Save Service", std::string("The service could not be saved.\n\n") + e.what());
    return;
  }
  saved_ = true;
  accept();
}

void TForm_ServiceEdit::Button_CancelClick() { reject(); }

// Detaches the binder before destroying the record, as in the category dialog. serviceId_ and
// saved_ survive, so the caller can still read the outcome.
void TForm_ServiceEdit::done(int result) {
  binder_->setRecord(nullptr);
  record_.reset();
  QDialog::done(result);
}

// ---- the list ----

TForm_ServiceCategoryList::TForm_ServiceCategoryList(QWidget* owner) : QDialog(owner) {
  setObjectName("TForm_ServiceCategoryList");
  setWindowTitle("Manage Services");
  setSizeGripEnabled(true);
  categories_.setQuery("select * from ServiceCategories order by ServiceCategoryName");
  categories_.setIdFieldName("ServiceCategoryId");
  categories_.setTextFieldName("ServiceCategoryName");

  Image_Tip = makeControl<QLabel>(this, "Image_Tip");
  Image_Tip->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
  Label_Tip = makeControl<QLabel>(this, "Label_Tip", "Services can be added to invoices without affecting reporting data.");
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

  GroupBox_Services = makeControl<QGroupBox>(this, "GroupBox_Services", "Services");
  ListView_Services = makeControl<QTreeWidget>(GroupBox_Services, "ListView_Services");
  ListView_Services->setHeaderLabels({"Name", "VAT Code", "Price", "Disabled"});
  ListView_Services->setRootIsDecorated(false);
  ListView_Services->setUniformRowHeights(true);
  ListView_Services->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListView_Services->setSelectionMode(QAbstractItemView::SingleSelection);
  ListView_Services->setEditTriggers(QAbstractItemView::NoEditTriggers);
  QHeaderView* header = ListView_Services->header();
  // With the stretch taken off the last column, the Name column absorbs the spare width and the
  // other three start from the fixed widths below.
  header->setStretchLastSection(false);
  header->setSectionResizeMode(0, QHeaderView::Stretch);
  const std::pair<int, int> widths[] = {{1, 140}, {2, 90}, {3, 90}};
  for (const auto& [column, width] : widths) ListView_Services->setColumnWidth(column, width);
  // Matches the right alignment that loadServices gives the price cells.
  ListView_Services->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
  Button_AddService = makeControl<QPushButton>(GroupBox_Services, "Button_AddService", "Add");
  Button_EditService = makeControl<QPushButton>(GroupBox_Services, "Button_EditService", "Edit");
  Button_DeleteService = makeControl<QPushButton>(GroupBox_Services, "Button_DeleteService", "Delete");
  Button_MoveUp = makeControl<QPushButton>(GroupBox_Services, "Button_MoveUp", "Move Up");
  Button_MoveDown = makeControl<QPushButton>(GroupBox_Services, "Button_MoveDown", "Move Down");
  Button_PrintBarcodeLabel = makeControl<QPushButton>(GroupBox_Services, "Button_PrintBarcodeLabel", "Print Barcode Label");
  auto* serviceButtons = new QVBoxLayout;
  for (QPushButton* b : {Button_AddService, Button_EditService, Button_DeleteService, Button_MoveUp, Button_MoveDown})
    serviceButtons->addWidget(b);
  serviceButtons->addStretch(1);
  serviceButtons->addWidget(Button_PrintBarcodeLabel);
  auto* serviceRow = new QHBoxLayout(GroupBox_Services);
  serviceRow->addWidget(ListView_Services, 1);
  serviceRow->addLayout(serviceButtons);

  Button_Close = makeControl<QPushButton>(this, "Button_Close", "Close");
  // When a dialog is shown without a default button, Qt promotes an autoDefault one. Turning the
  // property off for these buttons keeps Enter in the chooser or the list from pressing one of
  // them, such as Add or Delete.
  for (QPushButton* b : {Button_AddCategory, Button_EditCategory, Button_DeleteCategory, Button_AddService,
                         Button_EditService, Button_DeleteService, Button_MoveUp, Button_MoveDown,
                         Button_PrintBarcodeLabel, Button_Close})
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
  layout->addWidget(GroupBox_Services, 1);
  layout->addLayout(closeRow);
  resize(760, 520);

  // Another category brings other rows, so the old highlight and scroll position are not carried
  // over.
  connect(ComboBox_Categories, &QComboBox::currentIndexChanged, this, [this] { loadServices(false); });
  connect(Button_AddCategory, &QPushButton::clicked, this, [this] { Button_AddCategoryClick(); });
  connect(Button_EditCategory, &QPushButton::clicked, this, [this] { Button_EditCategoryClick(); });
  connect(Button_DeleteCategory, &QPushButton::clicked, this, [this] { Button_DeleteCategoryClick(); });
  connect(Button_AddService, &QPushButton::clicked, this, [this] { Button_AddServiceClick(); });
  connect(Button_EditService, &QPushButton::clicked, this, [this] { Button_EditServiceClick(); });
  connect(ListView_Services, &QTreeWidget::itemDoubleClicked, this, [this] { Button_EditServiceClick(); });
  connect(Button_DeleteService, &QPushButton::clicked, this, [this] { Button_DeleteServiceClick(); });
  connect(Button_MoveUp, &QPushButton::clicked, this, [this] { Button_MoveUpClick(); });
  connect(Button_MoveDown, &QPushButton::clicked, this, [this] { Button_MoveDownClick(); });
  connect(Button_PrintBarcodeLabel, &QPushButton::clicked, this, [this] { Button_PrintBarcodeLabelClick(); });
  // Escape closes the window as Close does.
  connect(Button_Close, &QPushButton::clicked, this, [this] { reject(); });
  centreOverOwner(this, owner);
}

// The chosen id is read first, because refilling the chooser loses the selection. The signal is
// blocked during the refill, so with reloadServices false the service list is not refreshed at
// all, even if another category ends up chosen.
void TForm_ServiceCategoryList::loadCategories(bool keepSelection, bool reloadServices) {
  const int remembered = keepSelection ? getSelectedCategoryId() : -1;
  {
    // The choice below would list the services a second time.
    const QSignalBlocker quiet(ComboBox_Categories);
    try {
      categories_.loadFromQuery(mainDatabase(), false, *ComboBox_Categories, false);
    } catch (const DatabaseError&) {
      // A read that fails leaves the chooser empty.
      categories_.clear();
      // Cleared together with categories_, since getSelectedCategoryId translates the chooser's
      // index through that list. With both empty the index becomes -1, and loadServices then hides
      // the services group.
      ComboBox_Categories->clear();
    }
    // Searched by id and not by position, because the chooser is sorted by name: a category
    // renamed from "Alpha" to "Zeta" moves down the list but stays chosen. A deleted category is
    // not found, and the first one is taken.
    const int index = categories_.indexOfId(remembered);
    if (remembered != -1 && index >= 0) ComboBox_Categories->setCurrentIndex(index);
    else ComboBox_Categories->setCurrentIndex(categories_.count() > 0 ? 0 : -1);
  }
  if (reloadServices) loadServices(keepSelection);
}

// Reads the ids in their present order and then writes 1, 2, 3 and so on over them. SortOrder
// values 1, 3, 60000 become 1, 2, 3, which closes the gap of a deleted service and gives a new one
// its real place. Services with equal values come in whatever order the server returns them.
// moveService calls this inside a transaction of its own, so the guards have to nest.
void TForm_ServiceCategoryList::renumberServices(int categoryId) {
  TDataModule_SQLServer& database = mainDatabase();
  TransactionGuard transaction(database);
  int n = 0;
  for (int serviceId :
       database.selectIds("select ServiceId from services where fkServiceCategoryId=? order by SortOrder", {categoryId}))
    database.RunExecQuery("update services set SortOrder=? where ServiceId=?", {++n, serviceId});
  // An exception in the loop skips this line, so a partly renumbered category is not committed.
  transaction.commit();
}

// Saves the view state before clearing and restores it after the rows are back. Renumbering comes
// before the select, so the listed positions match the stored numbers: row 0 has SortOrder 1, row
// 1 has 2. A failed renumbering is reported and the listing goes on.
void TForm_ServiceCategoryList::loadServices(bool keepSelection) {
  ListViewState state(ListView_Services);
  if (keepSelection) state.save();
  ListView_Services->clear();
  const int categoryId = getSelectedCategoryId();
  if (categoryId == -1) {
    GroupBox_Services->hide();
    return;
  }
  try {
    renumberServices(categoryId);
  } catch (const DatabaseError& e) {
    // The services are listed in their stored order all the same.
    errorBox(this, "Cannot Renumber Services",
             std::string("The services of this category could not be renumbered.\n\n") + e.what());
  }
  GroupBox_Services->show();
  DataSet ds;
  // When the query reports failure the list simply stays empty, as it was cleared above.
  if (DataModule_SQLServer->RunSelectQuery(ds, "select * from services  where fkServiceCategoryId=? order by SortOrder",
                                           db::Values{db::Value(categoryId)})) {
    QList<QTreeWidgetItem*> rows;
    for (; !ds.eof(); ds.next()) {
      auto* row = new QTreeWidgetItem;
      row->setText(0, toQ(ds.fieldByName("ServiceName").asString()));
      // The id travels with the row in the first column's user data, which is where
      // getSelectedServiceId looks for it.
      row->setData(0, Qt::UserRole, ds.fieldByName("ServiceId").asInteger());
      row->setText(1, toQ(vatHelpers::getVatCodeDescription(ds.fieldByName("fkPriceVatCodeId").asInteger())));
      row->setText(2, toQ(formatCurrency(ds.fieldByName("ServicePrice").asCurrency(), true)));
      row->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
      row->setText(3, ds.fieldByName("disabled").asBoolean() ? "True" : "False");
      rows.push_back(row);
    }
    // Added in one call, which also hands ownership of the items to the tree; the next clear()
    // deletes them.
    ListView_Services->addTopLevelItems(rows);
  }
  if (keepSelection) state.restore();
}

// The chooser knows only an index; categories_ maps it to the id. The two must therefore be filled
// and cleared together. Callers take -1 to mean that no category is chosen.
int TForm_ServiceCategoryList::getSelectedCategoryId() const {
  return categories_.getSelectedId(*ComboBox_Categories);
}

int TForm_ServiceCategoryList::getSelectedServiceId() const {
  const int index = listViewItemIndex(ListView_Services);
  if (index < 0) return -1;
  return ListView_Services->topLevelItem(index)->data(0, Qt::UserRole).toInt();
}

// A failed load refreshes everything, since the category may have been deleted elsewhere in the
// meantime. After adding a category the one chosen before stays chosen; the new one is merely in
// the list.
void TForm_ServiceCategoryList::editCategory(int categoryId) {
  TForm_ServiceCategoryEdit editor(this);
  if (!editor.loadCategory(categoryId)) {
    loadCategories(true, true);
    return;
  }
  showModal(editor);
  if (editor.wasSaved()) loadCategories(true, true);
}

void TForm_ServiceCategoryList::Button_AddCategoryClick() { editCategory(-1); }

void TForm_ServiceCategoryList::Button_EditCategoryClick() {
  const int id = getSelectedCategoryId();
  if (id != -1) editCategory(id);
}

// Looks for services before asking for confirmation, so the user is not asked about a deletion
// that would be refused. Disabled services count too, because the query does not filter them out.
// After the deletion the remembered id is gone and loadCategories falls back to the first
// category.
void TForm_ServiceCategoryList::Button_DeleteCategoryClick() {
  const int id = getSelectedCategoryId();
  if (id == -1) return;
  try {
    if (!mainDatabase().selectIds("select ServiceId from services where fkServiceCategoryId=?", {id}).empty()) {
      showMessageBox(this, "",
                     "This category cannot be deleted because it contains services.  Remove each service from this "
                     "category first.",
                     MsgIcon::None, MsgOk);
      return;
    }
    if (!confirm(this, "Are you sure that you want to delete this service category?")) return;
    mainDatabase().RunExecQuery("delete from ServiceCategories where ServiceCategoryId=?", {id});
  } catch (const DatabaseError& e) {
    errorBox(this, "Cannot Delete Service Category",
             std::string("The service category could not be deleted.\n\n") + e.what());
    return;
  }
  loadCategories(true, true);
}

// Reloads after a failed load as well, because the service may no longer exist. If the user gave
// the service another category, it drops out of this list; it keeps its SortOrder until its new
// category is next renumbered.
void TForm_ServiceCategoryList::editService(int serviceId, int categoryId) {
  TForm_ServiceEdit editor(this);
  if (!editor.loadService(serviceId, categoryId)) {
    loadServices(true);
    return;
  }
  showModal(editor);
  if (editor.wasSaved()) loadServices(true);
}

void TForm_ServiceCategoryList::Button_AddServiceClick() {
  const int categoryId = getSelectedCategoryId();
  if (categoryId != -1) editService(-1, categoryId);
}

void TForm_ServiceCategoryList::Button_EditServiceClick() {
  const int id = getSelectedServiceId();
  // The category is passed along only to complete the call; loadService ignores it for an existing
  // service.
  if (id != -1) editService(id, getSelectedCategoryId());
}

void TForm_ServiceCategoryList::Button_DeleteServiceClick() {
  const int id = getSelectedServiceId();
  if (id == -1) return;
  if (!confirm(this, "Are you sure that you want to delete this service?")) return;
  try {
    mainDatabase().RunExecQuery("delete from services where ServiceId=?", {id});
  } catch (const DatabaseError& e) {
    errorBox(this, "Cannot Delete Service", std::string("The service could not be deleted.\n\n") + e.what());
    return;
  }
  // The reload also closes the gap: after deleting the second of three services, 1 and 3 become 1
  // and 2.
  loadServices(true);
}

// Swaps the service with its neighbour by exchanging their SortOrder values. The highlighted row
// only identifies the service; the position used is read from the database after a renumbering,
// because the stored order may have changed since the list was filled.
void TForm_ServiceCategoryList::moveService(int step) {
  const int categoryId = getSelectedCategoryId();
  const int row = listViewItemIndex(ListView_Services);
  if (categoryId == -1 || row < 0) return;
  const int rows = ListView_Services->topLevelItemCount();
  if (step < 0 && row == 0) return;
  const int serviceId = getSelectedServiceId();
  bool moved = false;
  try {
    // The renumbering and both updates together, so that a failure leaves the order as it was.
    TDataModule_SQLServer& database = mainDatabase();
    TransactionGuard transaction(database);
    // Makes the numbers consecutive, so that s + step is exactly the neighbour's number. With gaps
    // the second update could find no row to swap with.
    renumberServices(categoryId);
    const int s = sortOrderOf(serviceId);
    // Stops at both ends. With three rows listed, a service at 3 cannot go down and one at 1
    // cannot go up; a service that has vanished gives -1 and is left out.
    if (s != -1 && (step < 0 ? s != 1 : s < rows)) {
      database.RunExecQuery("update services set SortOrder=? where ServiceId=?", {s + step, serviceId});
      // Gives the neighbour the place just vacated. With A 1, B 2, C 3 and B moving down, B is set
      // to 3 first, so for a moment B and C share that number; excluding B's own id makes this
      // update change C alone, to 2. The category condition keeps equal numbers in other
      // categories untouched.
      database.RunExecQuery(
          "update services set SortOrder=? where SortOrder=? and ServiceId<>? and fkServiceCategoryId=?",
          {s, s + step, serviceId, categoryId});
      moved = true;
    }
    // Committed even when nothing moved, which keeps the renumbering.
    transaction.commit();
  } catch (const DatabaseError& e) {
    errorBox(this, "Cannot Move Service", std::string("The service could not be moved.\n\n") + e.what());
    loadServices(true);
    return;
  }
  if (!moved) return;
  // The highlight follows the service to its new place.
  ListView_Services->setCurrentItem(ListView_Services->topLevelItem(row + step));
  // The rows still stand in their old order here. The highlight was put on the target position
  // first because loadServices saves it before clearing and restores it over the new order.
  loadServices(true);
}

void TForm_ServiceCategoryList::Button_MoveUpClick() { moveService(-1); }

void TForm_ServiceCategoryList::Button_MoveDownClick() { moveService(1); }

void TForm_ServiceCategoryList::Button_PrintBarcodeLabelClick() { printServiceBarcodeLabel(this, getSelectedServiceId()); }

// ---- shared ----

void printServiceBarcodeLabel(QWidget* owner, int serviceId) {
  // The list passes its selection on unchecked, so having no highlighted service is handled here.
  if (serviceId == -1) {
    errorBox(owner, "Cannot Print Label",
             "Cannot print label because no service is selected.  Select a service from the list and try again.");
    return;
  }
  LabelClass label;
  // The label object keeps the reason for its failure, so it has to outlive the print call until
  // the message is shown.
  if (!label.printServiceLabel(serviceId)) errorBox(owner, "Cannot Print Label", label.getLastError());
}

// Passes -1 as the category, so a new service cannot be saved until one is chosen. False covers
// both a failed load, which loadService has already reported, and a cancelled dialog. Nothing is
// renumbered here: a new service keeps its provisional SortOrder until its category is next
// listed.
bool openServiceEditor(QWidget* owner, int serviceId) {
  TForm_ServiceEdit editor(owner);
  if (!editor.loadService(serviceId, -1)) return false;
  showModal(editor);
  return editor.wasSaved();
}
