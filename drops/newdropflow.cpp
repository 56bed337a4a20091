/*
 * Takes a set of items through address choice, optional matching with booked drops, and the drop
 * editor. The steps run as modal dialogs in that order, and each one's result decides how the
 * editor is loaded. The items are added last, once the editor has its drop, and only the editor's
 * own save makes the result true.
 */
#include "drops/newdropflow.h"

#include <QApplication>

#include <utility>

#include "contacts/addresspicker.h"
#include "core/remoteoptions.h"
#include "drops/dropcreate.h"
#include "drops/dropeditor.h"
#include "platform/modal.h"

bool createDropFromItems(int addressId, DateTime dropDate, int dropSlotId, int vanId, bool delivery,
                         std::vector<int> itemIds, bool soldLabelPrompt, int* dropIdOut) {
  const std::vector<int> items = std::move(itemIds);  // released on every path
  QWidget* owner = QApplication::activeWindow();
  // Loaded before the first use of remoteOptions, as NoAddressId and UsePostCodeMatching both
  // steer the flow below.
  loadServerOptions();
  auto noAddress = [](int id) { return id == -1 || id == remoteOptions.NoAddressId; };
  if (noAddress(addressId)) {
    TForm_AddressPicker picker(owner);
    picker.initialise("Drop Address");
    showModal(picker);
    addressId = picker.getSelectedAddressId();
    // Still no address after the picker: the flow ends before an editor is made, and dropIdOut is
    // left untouched.
    if (noAddress(addressId)) return false;
  }

  TForm_EditDrop editor(owner);
  // Stays false when matching is off, setup returns false or no drop is chosen; the caller's date,
  // slot and van then apply.
  bool loaded = false;
  if (remoteOptions.UsePostCodeMatching) {
    TForm_DropCreate matcher(owner);
    if (matcher.setup(addressId)) {
      showModal(matcher);
      if (matcher.wasDropChosen()) {
        if (matcher.getChosenAddressId() == addressId) {
          editor.loadDrop(matcher.getChosenDropId(), addressId, soldLabelPrompt);
        } else {
          editor.loadDrop(-1, addressId, soldLabelPrompt);
          editor.setDropDate(matcher.getChosenDropDate());
          editor.setVanId(matcher.getChosenVanId());
          editor.setDropSlotId(matcher.getChosenDropSlotId());
        }
        loaded = true;
      }
    }
  }
  if (!loaded) {
    editor.loadDrop(-1, addressId, soldLabelPrompt);
    editor.setDropDate(dropDate);
    editor.setDropSlotId(dropSlotId);
    editor.setVanId(vanId);
  }
  // The last argument is true only for the final item: three items pass false, false, true.
  for (size_t i = 0; i < items.size(); ++i) editor.addItem(items[i], delivery, false, i + 1 == items.size());
  showModal(editor);
  const bool saved = editor.wasSaved();
  if (saved && dropIdOut) *dropIdOut = editor.getDropId();
  return saved;
}
