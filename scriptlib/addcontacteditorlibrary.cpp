// The addContactEditor table: the contact type and hear source chosen in an open Add Contact
// form, read and chosen by the scripts its events run.
#include <QComboBox>
#include <QSignalBlocker>

#include "contacts/contactadd.h"
#include "core/remoteoptions.h"
#include "scriptlib/editorlookup.h"
#include "scriptlib/librarytables.h"
#include "scriptlib/scriptconventions.h"

namespace {

using namespace scriptlib;

TForm_ContactAdd* lookupContactAddForm(int handle) {
  return lookupEditorWindow<TForm_ContactAdd>(handle, "contact add form");
}

// Chooses the entry of that id (none for an id the list lacks) without the combo box's change
// signals.
void chooseEntry(QComboBox& box, const ComboBoxData& entries, int id) {
  const QSignalBlocker quiet(&box);
  box.setCurrentIndex(entries.indexOfId(id));
}

int getContactTypeID(lua_State* L) {
  TForm_ContactAdd* form = lookupContactAddForm(checkInteger(L, 1));
  if (!form) return pushInteger(L, remoteOptions.DefaultContactTypeId);
  return pushInteger(L, form->getContactTypesComboData().getSelectedId(*form->ComboBox_ContactType));
}

// The type's minimum lengths apply at once, as when the operator chooses it.
int setContactTypeID(lua_State* L) {
  const int handle = checkInteger(L, 1);
  const int typeId = checkInteger(L, 2);
  if (TForm_ContactAdd* form = lookupContactAddForm(handle)) {
    chooseEntry(*form->ComboBox_ContactType, form->getContactTypesComboData(), typeId);
    form->applyContactTypeValidation();
  }
  return noResult();
}

int getHearSourceID(lua_State* L) {
  TForm_ContactAdd* form = lookupContactAddForm(checkInteger(L, 1));
  if (!form) return pushInteger(L, remoteOptions.DefaultHearSourceId);
  return pushInteger(L, form->getHearSourcesComboData().getSelectedId(*form->ComboBox_HearSource));
}

int setHearSourceID(lua_State* L) {
  const int handle = checkInteger(L, 1);
  const int sourceId = checkInteger(L, 2);
  if (TForm_ContactAdd* form = lookupContactAddForm(handle))
    chooseEntry(*form->ComboBox_HearSource, form->getHearSourcesComboData(), sourceId);
  return noResult();
}

}  // namespace

const luaL_Reg addContactEditorFunctions[] = {
    {"getContactTypeID", scriptFunction<getContactTypeID>},
    {"setContactTypeID", scriptFunction<setContactTypeID>},
    {"getHearSourceID", scriptFunction<getHearSourceID>},
    {"setHearSourceID", scriptFunction<setHearSourceID>},
    {nullptr, nullptr},
};
