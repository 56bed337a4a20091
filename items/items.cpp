/*
 * Creates item rows from an item type's template, deletes them with everything that hangs from
 * them, and answers single-value lookups. Creation runs from the optional picker through the
 * template and the numbered insert to the optional editor; an editor closed without saving sends
 * the new row to itemsDb::deleteItemRows, where deleteItem ends as well. The picker, the editor,
 * the document deletion and the drop totals are reached through replaceable functions kept in this
 * process, next to the id of the last item created. Lookups go through itemsDb and fold a failed
 * read into their empty value, except loadItemPriceLines, which lets the error through.
 */
#include "items/items.h"

#include <QApplication>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/databasenumbers.h"
#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "core/remoteoptions.h"
#include "invoices/invoiceline.h"
#include "invoices/vathelpers.h"
#include "items/itemeditor.h"
#include "items/itemhooks.h"
#include "items/itemsdb.h"
#include "items/itemtypepicker.h"
#include "operators/operator.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "ui/entrydialogs.h"
#include "values/currency.h"
#include "values/datetime.h"
#include "values/sqlbuilders.h"

namespace {

// Set by createItemFromType once creation has fully succeeded, and by setLastCreatedItemId.
// Deleting the item leaves it as it is, so the id may name a row that is gone.
int lastCreatedItemId = -1;

std::unique_ptr<ItemTypePickerDialog> makeRealPicker(QWidget* owner) {
  return std::make_unique<TForm_ItemTypePicker>(owner);
}
// The static inside the function is built at the first call, so a setter may run at any point of
// start-up. The reference serves both for reading the maker and for replacing it.
ItemTypePickerMaker& pickerMaker() {
  static ItemTypePickerMaker maker = makeRealPicker;
  return maker;
}
std::unique_ptr<ItemEditorDialog> makeRealEditor(QWidget* owner) { return std::make_unique<TForm_EditItem>(owner); }

ItemEditorMaker& editorMaker() {
  static ItemEditorMaker maker = makeRealEditor;
  return maker;
}
// Starts with both functions empty. deleteItemRows tests each half before calling it, because
// calling an empty std::function throws.
ItemDocumentsHook& documentsHook() {
  static ItemDocumentsHook hook;
  return hook;
}
DropTotalsRecalculator& dropTotals() {
  static DropTotalsRecalculator recalculator;
  return recalculator;
}

// The template row of an item type that a new item starts from.
struct itemTemplate_t {
  // The amounts are those of a single piece; createItemFromType multiplies them by the quantity
  // when it writes the row.
  std::string description;
  Currency weight;
  Currency price;
  Currency price2;
  Currency costPrice;
  // Kept as the template gives it. It becomes a usable id in resolveVatCodeId, which turns -1 into
  // the default code's id.
  int priceVatCodeId = -1;
  int priceVatCalcMethod = 0;
  int price2VatCalcMethod = 0;
  int costPriceVatCodeId = -1;
  int costPriceVatCalcMethod = 0;
  // Below 1 means no default batch. This is a batch number, not a batch id, and has to be looked
  // up before it can be stored.
  int defaultBatchNumber = 0;
  int defaultPartsCount = 1;
};

// False with a box when the select fails or the type has no template row.
bool readTemplate(int itemTypeId, itemTemplate_t& t) {
  DataSet ds;
  // A failed statement and an empty result get different boxes: the first can show the database's
  // reason, the second has none and names the type id instead.
  if (!itemsDb::select(ds, "EXEC sp_weights_selectNewItemTemplateData @weightId=" + std::to_string(itemTypeId))) {
    showMessageBox("Cannot Create Item",
                   "The item type could not be read, so no item was created.\n\n" + itemsDb::lastError(),
                   MsgIcon::Error);
    return false;
  }
  if (ds.eof()) {
    showMessageBox("Cannot Create Item",
                   "Item type ID " + std::to_string(itemTypeId) + " was not found, so no item was created.",
                   MsgIcon::Error);
    return false;
  }
  t.description = ds.fieldByName("WeightDescription").asString();
  t.weight = ds.fieldByName("weight").asCurrency();
  t.price = ds.fieldByName("DefaultPrice").asCurrency();
  t.price2 = ds.fieldByName("DefaultPrice2").asCurrency();
  t.costPrice = ds.fieldByName("DefaultCostPrice").asCurrency();
  t.priceVatCodeId = ds.fieldByName("fkDefaultPriceVatCodeId").asInteger();
  t.priceVatCalcMethod = ds.fieldByName("DefaultPriceVatCalcMethod").asInteger();
  // Stays as read even when the second price is filled in from the first below, so the two prices
  // of a new item can be equal in amount and still differ in method.
  t.price2VatCalcMethod = ds.fieldByName("DefaultPrice2VatCalcMethod").asInteger();
  t.costPriceVatCodeId = ds.fieldByName("fkDefaultCostPriceVatCodeId").asInteger();
  t.costPriceVatCalcMethod = ds.fieldByName("DefaultCostPriceVatCalcMethod").asInteger();
  t.defaultBatchNumber = ds.fieldByName("DefaultBatchNumber").asInteger();
  t.defaultPartsCount = ds.fieldByName("DefaultPartsCount").asInteger();
  // A type without a second price sells at its first price on both.
  if (t.price2.isZero()) t.price2 = t.price;
  return true;
}

// The Gift Aid status of a new item: 2 when its supplier is a Gift Aid donor (donor type 3).
int giftAidStatusFor(int supplierAddressId) {
  // Without a supplier there is no donor to look up, so the query is skipped.
  if (supplierAddressId == remoteOptions.NoAddressId) return 1;
  // A failed read or a missing address counts as not a donor: the item is still created, with
  // status 1, and no box is shown.
  DataSet ds;
  if (!itemsDb::select(ds, "EXEC sp_addresses_getGiftAidDonorType @addressId=" + std::to_string(supplierAddressId)) ||
      ds.eof())
    return 1;
  return ds.fieldByName("fkGiftAidDonorTypeId").asInteger() == 3 ? 2 : 1;
}

}  // namespace

void setItemTypePickerMaker(ItemTypePickerMaker maker) {
  // An empty maker is replaced by the real one, so the stored maker can be called at any time.
  pickerMaker() = maker ? std::move(maker) : ItemTypePickerMaker(makeRealPicker);
}
void setItemEditorMaker(ItemEditorMaker maker) {
  editorMaker() = maker ? std::move(maker) : ItemEditorMaker(makeRealEditor);
}
const ItemTypePickerMaker& itemTypePickerMaker() { return pickerMaker(); }
const ItemEditorMaker& itemEditorMaker() { return editorMaker(); }
// Replaces both halves together, so rows and files are handled by the same subsystem. A
// default-constructed hook uninstalls it.
void setItemDocumentsHook(ItemDocumentsHook hook) { documentsHook() = std::move(hook); }
const ItemDocumentsHook& itemDocumentsHook() { return documentsHook(); }
// An empty function uninstalls the recalculator; deletions then skip that step.
void setDropTotalsRecalculator(DropTotalsRecalculator recalculator) { dropTotals() = std::move(recalculator); }
const DropTotalsRecalculator& dropTotalsRecalculator() { return dropTotals(); }

void setLastCreatedItemId(int itemId) { lastCreatedItemId = itemId; }
int getLastCreatedItemId() { return lastCreatedItemId; }

// Type -1 and status -1 make the picker ask for both, while quantity 1 keeps the quantity field
// out of it.
int createNewItem(bool openEditor) { return createItemFromType(openEditor, -1, "", 1, -1, -1, false); }

int createItemFromType(bool openEditor, int itemTypeId, const std::string& name, int quantity, int supplierAddressId,
                       int statusId, bool collected) {
  // Quantity and status are asked only together with the type. A call with type 12 and quantity 0
  // does not open the picker and ends with -1 at the check below.
  if (itemTypeId < 1) {
    const bool askStatus = statusId == -1;
    const bool askQuantity = quantity < 1;
    itemTypeId = -1;
    if (pickerMaker()) {
      std::unique_ptr<ItemTypePickerDialog> picker = pickerMaker()(QApplication::activeWindow());
      picker->setup(-1, askStatus, askQuantity, true);
      showModal(*picker);
      itemTypeId = picker->getItemTypeId();
      // Only what was asked is read back, so a quantity or status given by the caller survives the
      // picker.
      if (askQuantity) quantity = picker->getQuantity();
      if (askStatus) statusId = picker->getStatusId();
    }
  }
  // A cancelled picker leaves the type at -1 and ends here without a box.
  if (quantity <= 0 || itemTypeId < 1) return -1;
  // Reached with -1 when the caller gave a type but no status, or when the picker returned none.
  if (statusId == -1) statusId = remoteOptions.DefaultItemStatusId;

  itemTemplate_t t;
  // readTemplate has already shown the reason, so nothing more is said here.
  if (!readTemplate(itemTypeId, t)) return -1;

  // A default batch number that matches no batch is not an error: the item simply goes in with
  // NoBatchId.
  int batchId = remoteOptions.NoBatchId;
  if (t.defaultBatchNumber >= 1) {
    const int found = getBatchIdForNumber(t.defaultBatchNumber);
    if (found >= 1) batchId = found;
  }
  // Any id below 1 and NoAddressId itself become the same value, so the Gift Aid lookup and the
  // row have one form of "no supplier" to deal with.
  const int supplier =
      supplierAddressId < 1 || supplierAddressId == remoteOptions.NoAddressId ? remoteOptions.NoAddressId
                                                                              : supplierAddressId;
  const int giftAidStatus = giftAidStatusFor(supplier);
  // With the type description "Chair", quantity 3 gives "3x Chair" and quantity 1 gives "Chair". A
  // name passed in gets the same prefix.
  const std::string itemName =
      (quantity != 1 ? std::to_string(quantity) + "x " : std::string()) + (name.empty() ? t.description : name);
  const Currency qty(quantity);

  // Both are filled by the insert below; if either keeps -1, the check after it reports the
  // failure.
  int64_t newId = -1;
  int number = -1;
  try {
    // The next number is taken with the organisation options (and with them the VAT codes) just
    // re-read; the locations and VAT codes follow them.
    number = insertWithNextNumber(recordNumberKind_t::Item, [&](int n) {
      const int operatorId = currentOperator.getOperatorId();
      // Must stay inside this callback: resolveVatCodeId searches the VAT code list, which has
      // only just been re-read. Resolved earlier, the id could come from an outdated list.
      const int priceVatCodeId = itemsDb::resolveVatCodeId(t.priceVatCodeId);
      const int costPriceVatCodeId = itemsDb::resolveVatCodeId(t.costPriceVatCodeId);
      ExecQuery q;
      q.addInteger("ItemNumber", n);
      // One row stands for the whole group, so weight and prices are totals: a type priced at 4.00
      // with quantity 3 is stored at 12.00.
      q.addCurrency("ItemWeight", t.weight * qty);
      q.addInteger("fkBatchId", batchId);
      q.addString("ItemName", itemName);
      q.addCurrency("ItemPrice", t.price * qty);
      q.addInteger("fkItemPriceVatCodeId", priceVatCodeId);
      q.addInteger("ItemPriceVatCalcMethod", t.priceVatCalcMethod);
      q.addCurrency("ItemPrice2", t.price2 * qty);
      q.addInteger("ItemPrice2VatCalcMethod", t.price2VatCalcMethod);
      q.addCurrency("CostPrice", t.costPrice * qty);
      q.addInteger("fkCostPriceVatCodeId", costPriceVatCodeId);
      q.addInteger("CostPriceVatCalcMethod", t.costPriceVatCalcMethod);
      q.addInteger("fkLocationId", collected ? getCollectedItemsLocationId() : getOtherItemsLocationId());
      q.addInteger("PartsCount", t.defaultPartsCount);
      q.addBoolean("NumberMarked", true);
      q.addBoolean("system", false);
      q.addInteger("fkItemTypeId", itemTypeId);
      q.addDate("DateAdded", DateTime::now());
      q.addDate("DateDiscarded", DateTime::now());
      q.addInteger("fkItemStatusId", statusId);
      q.addInteger("fkGiftAidBatchId", 1);
      q.addBoolean("GiftAidPostSaleLetterSent", false);
      q.addDate("GiftAidPostLetterDate", DateTime::emptyDate());
      q.addCurrency("GiftAidLetterSalePrice", Currency(0));
      q.addInteger("GiftAidLetterSaleInvoiceID", remoteOptions.NoInvoiceId);
      q.addCurrency("TransferPrice", Currency(0));
      q.addString("TransferCode", "");
      q.addDate("ElecTestDate", DateTime::emptyDate());
      q.addString("PATNumber", "");
      q.addString("ElecTestedBy", "");
      q.addInteger("ElecTestResult", 1);
      q.addDate("ElecRetestDate", DateTime::emptyDate());
      q.addInteger("ItemAddedByOperatorId", operatorId);
      q.addDateTime("ItemAddedDate", DateTime::now());
      q.addInteger("ItemEditedByOperatorId", operatorId);
      q.addDateTime("ItemEditedDate", DateTime::now());
      q.addDate("DateCollected", DateTime::emptyDate());
      q.addInteger("deliveryDropId", -1);
      q.addDate("deliveryDropDate", DateTime::emptyDate());
      q.addInteger("fkSupplierAddressId", supplier);
      q.addInteger("fkGiftAidStatusId", giftAidStatus);
      q.addInteger("FirstInvoiceId", remoteOptions.NoInvoiceId);
      q.addInteger("LastInvoiceId", remoteOptions.NoInvoiceId);
      q.addString("InvoiceNumbers", "");
      DataModule_SQLServer->RunExecQuery(q.getInsertText("items"));
      // Has to follow the insert directly, since another insert on the same connection would
      // change the id it returns.
      newId = DataModule_SQLServer->lastInsertId();
    });
  } catch (const DatabaseError& e) {
    showMessageBox("Cannot Create Item", std::string("The item could not be created.\n\n") + e.what(), MsgIcon::Error);
    return -1;
  }
  // Covers the failures that come back as values and not as a DatabaseError.
  if (number < 0 || newId < 1) {
    showMessageBox("Cannot Create Item",
                   "The item could not be created: no item number could be allocated.\n\n" + itemsDb::lastError(),
                   MsgIcon::Error);
    return -1;
  }
  const int id = static_cast<int>(newId);

  // A group of several pieces does not open the editor, even when the caller asked for it.
  if (openEditor && quantity == 1 && editorMaker()) {
    std::unique_ptr<ItemEditorDialog> editor = editorMaker()(QApplication::activeWindow());
    // Stays false when loadItem refuses the item, so an item that cannot be edited is removed just
    // like one whose editor was cancelled.
    bool saved = false;
    if (editor->loadItem(id, true)) {
      showModal(*editor);
      saved = editor->wasSaved();
    }
    // Destroys the dialog before the row it was opened on is deleted.
    editor.reset();
    if (!saved) {
      // Not logged, because the creation has not been logged either: that happens further down,
      // for items that are kept.
      itemsDb::deleteItemRows(id, false);
      return -1;
    }
  }

  currentOperator.logActivity("Created item " + std::to_string(number));
  lastCreatedItemId = id;
  return id;
}

bool deleteItem(int itemId, bool confirm, bool checkRight) {
  // The right is checked before the question, so an operator who may not delete is not asked to
  // confirm first.
  if (checkRight && !currentOperator.checkAllowDeleteItems(true)) return false;
  if (confirm &&
      showMessageBox("Confirm",
                     "Warning: This item will be totally deleted from the system this includes all drops, attachments "
                     "and history associated with this item.\n\nThis cannot be undone.\n\nAre you sure that you want "
                     "to delete this item?",
                     MsgIcon::None, MsgYes | MsgNo) != MsgYes)
    return false;
  return itemsDb::deleteItemRows(itemId, true);
}

// False also when the read fails, so it does not prove that the item is missing.
bool itemIdExists(int itemId) {
  DataSet ds;
  return itemsDb::select(ds, "select ItemNumber from items where ItemId=" + std::to_string(itemId)) && !ds.eof();
}

int getItemNumber(int itemId) {
  return itemsDb::readInteger("EXEC sp_items_selectItemNumber @itemId=" + std::to_string(itemId), "ItemNumber", -1);
}

std::string getItemName(int itemId) {
  return itemsDb::readText("EXEC sp_items_selectItemName @itemId=" + std::to_string(itemId), "ItemName");
}

std::string getItemLocationName(int itemId) {
  return itemsDb::readText("select LocationName from ItemLocations where LocationId in (select fkLocationId from "
                           "items where ItemId=?)",
                           "LocationName", {itemId});
}

// An item stores its supplier as an address; the contact is the one that address belongs to.
int getItemSupplierContactId(int itemId) {
  return itemsDb::readInteger("select fkContactId from addresses where AddressId in (select fkSupplierAddressId "
                              "from items where ItemId=" +
                                  std::to_string(itemId) + ")",
                              "fkContactId", -1);
}

bool isItemInvoiced(int itemId) {
  DataSet ds;
  return itemsDb::select(ds, "SELECT fkInvoiceId FROM InvoiceLines WHERE fkItemId=" + std::to_string(itemId)) &&
         !ds.eof();
}

bool isItemPrice2Different(int itemId) {
  // Answers without a query for ids that stand for no item.
  if (itemId <= 0 || itemId == remoteOptions.NoItemId) return false;
  DataSet ds;
  if (!itemsDb::select(ds,
                       "SELECT [ItemPrice], [ItemPriceVatCalcMethod], [ItemPrice2], [ItemPrice2VatCalcMethod] FROM "
                       "[items] where ItemId=?",
                       {itemId}) ||
      ds.eof())
    return false;
  // The VAT code is not compared because both prices share fkItemPriceVatCodeId. Prices of 10.00
  // and 10.00 with methods 0 and 1 count as different.
  return ds.fieldByName("ItemPrice").asCurrency() != ds.fieldByName("ItemPrice2").asCurrency() ||
         ds.fieldByName("ItemPriceVatCalcMethod").asInteger() != ds.fieldByName("ItemPrice2VatCalcMethod").asInteger();
}

void loadItemPriceLines(int itemId, InvoiceLine& line1, InvoiceLine& line2) {
  Currency price1;
  Currency price2;
  // These starting values are what the lines get when the item has no row. The read goes through
  // mainDatabase() so that a failure is thrown and cannot pass for a price of 0.
  int vatCodeId = vatHelpers::defaultVatCodeId;
  int method1 = 0;
  int method2 = 0;
  DataSet ds;
  if (mainDatabase().selectRow(ds,
                               "select ItemPrice, fkItemPriceVatCodeId, ItemPriceVatCalcMethod, ItemPrice2, "
                               "ItemPrice2VatCalcMethod from items where ItemId=?",
                               {itemId})) {
    price1 = ds.fieldByName("ItemPrice").asCurrency();
    price2 = ds.fieldByName("ItemPrice2").asCurrency();
    vatCodeId = ds.fieldByName("fkItemPriceVatCodeId").asInteger();
    method1 = ds.fieldByName("ItemPriceVatCalcMethod").asInteger();
    method2 = ds.fieldByName("ItemPrice2VatCalcMethod").asInteger();
  }
  const int noReason = remoteOptions.NoDiscountReasonId;
  // The two calls differ in price and method alone; keep their remaining arguments the same.
  line1.assign("", 1.0f, price1, vatCodeId, method1, 0, Currency(), Currency(), noReason, -1, -2, "", "", false, 0);
  line2.assign("", 1.0f, price2, vatCodeId, method2, 0, Currency(), Currency(), noReason, -1, -2, "", "", false, 0);
}

bool isItemNameTooLong(const std::string& name) {
  const int limit = remoteOptions.MaxItemNameLength;
  // toUcs4 gives one element for each code point, so an "é" counts once although UTF-8 needs two
  // bytes for it. With a limit of 5, "Chair" fits and "Chairs" is too long.
  return limit > 0 && QString::fromStdString(name).toUcs4().size() > static_cast<qsizetype>(limit);
}

int getItemTypeCategoryId(int itemTypeId) {
  // Item types are the rows of the weights table, and WeightId is the item type id.
  return itemsDb::readInteger("select fkCategoryId from weights where WeightId=" + std::to_string(itemTypeId),
                              "fkCategoryId", -1);
}

std::string getItemTypeName(int itemTypeId) {
  return itemsDb::readText("select WeightDescription from weights where WeightId=" + std::to_string(itemTypeId),
                           "WeightDescription");
}

namespace itemsDb {

namespace {

void refuseDeletion(int itemNumber, const std::string& reason) {
  // The number is still -1 when the deletion stopped before the item's row was read.
  const std::string what = itemNumber >= 0 ? "Item " + std::to_string(itemNumber) : std::string("The item");
  showMessageBox("Cannot Delete Item", what + " cannot be deleted, nothing was deleted.\n\n" + reason, MsgIcon::Error);
}

}  // namespace

bool deleteItemRows(int itemId, bool logIt) {
  // Must come first, because the transaction below dereferences the data module.
  if (!mainDatabaseIsOpen()) {
    refuseDeletion(-1, "The database is not open.");
    return false;
  }
  const std::string id = std::to_string(itemId);
  int number = -1;
  std::vector<std::string> storedFiles;
  // The steps in one transaction; a refusal is the reason, shown once the transaction is over.
  const auto run = [&]() -> std::string {
    // Rolls back unless commit is reached, so each early return with a reason and each exception
    // undoes the steps before it.
    TransactionGuard guard(*DataModule_SQLServer);
    const std::vector<int> numbers = mainDatabase().selectIds("select ItemNumber from items where ItemId=" + id);
    if (numbers.empty()) return "Item ID " + id + " does not exist.";
    // Kept for the box and the log line, since the row can no longer be read after the deletion.
    number = numbers.front();

    // Read before the links go, as they are the only record here of which drops need new totals.
    std::vector<int> drops = mainDatabase().selectIds("select fkDropId from ItemDropLinks where fkItemId=" + id);
    for (int drop : drops)
      DataModule_SQLServer->RunExecQuery("delete from ItemDropLinks where fkDropId=" + std::to_string(drop) +
                                         " and fkItemId=" + id);
    DataModule_SQLServer->RunExecQuery("delete from LOG_ItemStatusHistory where fkItemId=" + id);

    // Takes the attachments that belong to the item alone; one that also names a contact is left
    // in place.
    const std::vector<int> documents =
        mainDatabase().selectIds("select AttachmentId from attachments where ItemId=" + id + " and ContactId=-1");
    const ItemDocumentsHook& hook = documentsHook();
    for (int document : documents) {
      // Tested inside the loop, so an item without documents can be deleted while no hook is
      // installed.
      if (!hook.deleteRows) return "It has documents attached, and documents cannot be deleted yet.";
      std::string reason;
      // An empty string returned from here means success, so a refusal without a reason must be
      // given a text.
      if (!hook.deleteRows(document, storedFiles, reason))
        return reason.empty() ? "Document ID " + std::to_string(document) + " could not be deleted." : reason;
    }

    DataModule_SQLServer->RunExecQuery("delete from items where ItemId=" + id);

    // The drops' stored counts and weights must no longer include the item.
    std::sort(drops.begin(), drops.end());
    // unique drops adjacent duplicates only, hence the sort: 7, 3, 7 becomes 3, 7, 7 and then 3,
    // 7, and each drop is recalculated once.
    drops.erase(std::unique(drops.begin(), drops.end()), drops.end());
    // Runs after the links and the item are deleted, so the totals are computed from what remains,
    // and before the commit, so an error undoes the deletion too.
    if (dropTotals())
      for (int drop : drops) dropTotals()(drop);
    guard.commit();
    return {};
  };
  std::string refusal;
  try {
    refusal = run();
  } catch (const DatabaseError& e) {
    refusal = e.what();
    // Without this text an error with an empty message would look like a successful deletion.
    if (refusal.empty()) refusal = "The database refused the deletion.";
  }
  if (!refusal.empty()) {
    refuseDeletion(number, refusal);
    return false;
  }
  // Only now, with the rows gone for good, may the files go.
  if (!storedFiles.empty() && documentsHook().deleteFiles) documentsHook().deleteFiles(storedFiles);
  if (logIt) currentOperator.logActivity("Deleted item number " + std::to_string(number));
  return true;
}

}  // namespace itemsDb
