// The contactEditor table: the contact an open contact editor shows, its contact type as
// edited, and whether the notes and phone numbers were changed since it loaded them.
#include <QLineEdit>
#include <QPlainTextEdit>

#include <string>

#include "contacts/contactedit.h"
#include "core/remoteoptions.h"
#include "database/recordeditor.h"
#include "platform/qtext.h"
#include "scriptlib/editorlookup.h"
#include "scriptlib/librarytables.h"
#include "scriptlib/scriptconventions.h"

namespace {

using namespace scriptlib;

TForm_ContactEdit* lookupContactEditForm(int handle) {
  return lookupEditorWindow<TForm_ContactEdit>(handle, "contact edit form");
}

// The editor's row, while one is loaded.
const RecordEditor* editedRow(const TForm_ContactEdit& form) {
  const RecordEditor* row = form.getContactRecord();
  return row && row->isOpen() ? row : nullptr;
}

int getContactID(lua_State* L) {
  const TForm_ContactEdit* form = lookupContactEditForm(checkInteger(L, 1));
  return pushInteger(L, form ? form->getContactId() : -1);
}

int getContactTypeID(lua_State* L) {
  const TForm_ContactEdit* form = lookupContactEditForm(checkInteger(L, 1));
  if (!form) return pushInteger(L, remoteOptions.DefaultContactTypeId);
  const RecordEditor* row = editedRow(*form);
  return pushInteger(L, row ? static_cast<int>(row->asLargeInt("fkContactTypeId")) : -1);
}

// Whether a field's text as edited differs, byte for byte, from its text at load. Both are read
// as the field's control shows them: the editor keeps the loaded texts in that form, and a
// stored text with CR LF line ends shows with line feeds alone, which is no change.
using ShownText = std::string (*)(const TForm_ContactEdit&);
using OriginalText = const std::string& (TForm_ContactEdit::*)() const;
int fieldChanged(lua_State* L, ShownText shown, OriginalText original) {
  const TForm_ContactEdit* form = lookupContactEditForm(checkInteger(L, 1));
  return pushBoolean(L, form && editedRow(*form) && shown(*form) != (form->*original)());
}

std::string shownNotes(const TForm_ContactEdit& form) { return fromQ(form.DBMemo_Notes->toPlainText()); }
std::string shownPhone(const TForm_ContactEdit& form) { return fromQ(form.DBEdit_Phone->text()); }
std::string shownMobile(const TForm_ContactEdit& form) { return fromQ(form.DBEdit_Mobile->text()); }
std::string shownAlternatePhone(const TForm_ContactEdit& form) { return fromQ(form.DBEdit_AlternatePhone->text()); }

int getContactNotesChanged(lua_State* L) { return fieldChanged(L, shownNotes, &TForm_ContactEdit::getOriginalNotes); }

int getContactPhoneChanged(lua_State* L) { return fieldChanged(L, shownPhone, &TForm_ContactEdit::getOriginalPhone); }

int getContactMobileChanged(lua_State* L) { return fieldChanged(L, shownMobile, &TForm_ContactEdit::getOriginalMobile); }

int getContactAlternatePhoneChanged(lua_State* L) {
  return fieldChanged(L, shownAlternatePhone, &TForm_ContactEdit::getOriginalAlternatePhone);
}

}  // namespace

const luaL_Reg contactEditorFunctions[] = {
    {"getContactID", scriptFunction<getContactID>},
    {"getContactTypeID", scriptFunction<getContactTypeID>},
    {"getContactNotesChanged", scriptFunction<getContactNotesChanged>},
    {"getContactPhoneChanged", scriptFunction<getContactPhoneChanged>},
    {"getContactMobileChanged", scriptFunction<getContactMobileChanged>},
    {"getContactAlternatePhoneChanged", scriptFunction<getContactAlternatePhoneChanged>},
    {nullptr, nullptr},
};
