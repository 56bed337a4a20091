#pragma once
// What item creation and deletion call in the subsystems that build the rest: the item type
// picker and the item editor (both shown through the modal seam), the deletion of an item's
// documents and the recalculation of a drop's stored totals. Each is installed by its
// subsystem; while one is missing, the code here says what it does instead.
#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The dialog that asks for an item type, with a quantity and a status when asked.
class ItemTypePickerDialog : public QDialog {
 public:
  using QDialog::QDialog;
  // preselectedTypeId -1 preselects none; limitToUserLevel lists only the types the operator
  // may use.
  virtual void setup(int preselectedTypeId, bool showStatus, bool showQuantity, bool limitToUserLevel) = 0;
  virtual int getItemTypeId() const = 0;  // -1 when cancelled
  virtual int getQuantity() const = 0;
  virtual int getStatusId() const = 0;
};

// The item editor, as creation opens it on the new item; loadItem is false when the item
// cannot be edited (the dialog has then said why).
class ItemEditorDialog : public QDialog {
 public:
  using QDialog::QDialog;
  virtual bool loadItem(int itemId, bool isNewItem) = 0;
  virtual bool wasSaved() const = 0;
};

using ItemTypePickerMaker = std::function<std::unique_ptr<ItemTypePickerDialog>(QWidget* owner)>;
using ItemEditorMaker = std::function<std::unique_ptr<ItemEditorDialog>(QWidget* owner)>;
// The picker is this folder's TForm_ItemTypePicker and the editor its TForm_EditItem; a test
// may put a stand-in in the place of either, and an empty maker puts the real one back.
void setItemTypePickerMaker(ItemTypePickerMaker maker);
void setItemEditorMaker(ItemEditorMaker maker);
const ItemTypePickerMaker& itemTypePickerMaker();
const ItemEditorMaker& itemEditorMaker();

// Deleting one document of an item, in two halves. deleteRows runs inside the item's deletion
// transaction: it deletes the document's rows and adds the names of its stored files to
// storedFiles; false with a reason refuses the whole deletion. deleteFiles runs after the
// commit and removes those stored files. While no hook is installed, an item that still has
// documents is refused and nothing is deleted.
struct ItemDocumentsHook {
  std::function<bool(int attachmentId, std::vector<std::string>& storedFiles, std::string& reason)> deleteRows;
  std::function<void(const std::vector<std::string>& storedFiles)> deleteFiles;
};
void setItemDocumentsHook(ItemDocumentsHook hook);
const ItemDocumentsHook& itemDocumentsHook();

// Recomputes and stores a drop's totals from its linked items; deleteItem calls it, inside its
// transaction, for each drop it removed the item from. A failure throws DatabaseError, which
// rolls the deletion back. While none is installed the totals are left as they are.
using DropTotalsRecalculator = std::function<void(int dropId)>;
void setDropTotalsRecalculator(DropTotalsRecalculator recalculator);
const DropTotalsRecalculator& dropTotalsRecalculator();
