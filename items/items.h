#pragma once
// Items: creating an item from its item type, deleting it with everything hanging from it, and
// the single facts other screens read about an item or an item type. createItemFromType is the
// only code that creates item rows and deleteItem the only code that deletes them.
//
// Lookups read the first row of their select and give their empty value (-1, empty text,
// false) when the row is missing.
#include <string>

class InvoiceLine;

// Creates one item row from the item type's template and returns its ItemId, or -1 when
// nothing was created. itemTypeId below 1 and quantity below 1 ask the item type picker for
// them; an empty name takes the type's description; quantity above 1 makes one row for the
// group named "3x Chair"; supplierAddressId below 1 is no supplier; statusId -1 is the
// organisation's default status. With openEditor and quantity 1 the new item opens in the item
// editor and is deleted again when the editor is not saved. The number is allocated, written
// and repaired in one write transaction; "Created item N" is logged after it has committed.
int createItemFromType(bool openEditor, int itemTypeId, const std::string& name, int quantity, int supplierAddressId,
                       int statusId, bool collected);
// createItemFromType(openEditor, -1, "", 1, -1, -1, false).
int createNewItem(bool openEditor);

// The id of the last item createItemFromType made at this workstation; -1 at start and after
// every log-in.
void setLastCreatedItemId(int itemId);
int getLastCreatedItemId();

// Deletes the item with its drop links, status history and documents, in one transaction.
// checkRight asks the delete right (with the one-action override); confirm asks first. A step
// the database refuses deletes nothing: the reason is shown and false returned. The documents'
// stored files are deleted after the commit, then "Deleted item number N" is logged.
bool deleteItem(int itemId, bool confirm, bool checkRight);

bool itemIdExists(int itemId);
int getItemNumber(int itemId);
std::string getItemName(int itemId);
std::string getItemLocationName(int itemId);
int getItemSupplierContactId(int itemId);
bool isItemInvoiced(int itemId);
// True when the item's second price or its calculation method differs from the first.
bool isItemPrice2Different(int itemId);
// The item's two prices as lines of quantity 1 without a discount or an item: line1 at
// ItemPrice with its method, line2 at ItemPrice2 with its own method, both with the first
// price's VAT code. For an item that does not exist both are price 0, method 0 and the default
// VAT code. A failed read throws DatabaseError.
void loadItemPriceLines(int itemId, InvoiceLine& line1, InvoiceLine& line2);
// True when the organisation's MaxItemNameLength is above 0 and the name has more characters
// (not bytes) than that.
bool isItemNameTooLong(const std::string& name);
int getItemTypeCategoryId(int itemTypeId);
std::string getItemTypeName(int itemTypeId);
