// The contacts table: contacts and their addresses looked up and changed through the contacts
// data, a contact added with its first address, a typed name split into its parts, the map
// links, and the contacts section's "Custom" page.
#include <QApplication>
#include <QTabWidget>
#include <QWidget>

#include <cctype>
#include <string>
#include <vector>

#include "contacts/addressmap.h"
#include "contacts/contactsdata.h"
#include "contacts/contactsmanager.h"
#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "database/databaseerror.h"
#include "database/dataset.h"
#include "platform/qtext.h"
#include "scriptlib/librarytables.h"
#include "scriptlib/scriptconventions.h"
#include "ui/eposwidgets.h"

namespace {

using namespace scriptlib;

// ---- forwarders to the contacts data ----

int getNoAddressID(lua_State* L) { return pushInteger(L, remoteOptions.NoAddressId); }

// Like the other one-line getters below that take an id, this reads the script's first argument,
// hands it to a contacts data function and pushes the answer. It adds no test of its own, so what
// an unknown id gives is decided by that function alone.
int addressIDToContactID(lua_State* L) { return pushInteger(L, readAddressContactId(checkInteger(L, 1))); }

int addressIDToContactTypeID(lua_State* L) { return pushInteger(L, readAddressContactTypeId(checkInteger(L, 1))); }

int contactNumberToContactID(lua_State* L) { return pushInteger(L, findContactIdByNumber(checkInteger(L, 1))); }

int contactIDToContactNumber(lua_State* L) { return pushInteger(L, readContactNumber(checkInteger(L, 1))); }

int getContactName(lua_State* L) { return pushText(L, readContactName(checkInteger(L, 1))); }

int getContactTypeID(lua_State* L) { return pushInteger(L, readContactTypeId(checkInteger(L, 1))); }

int getContactStatusID(lua_State* L) { return pushInteger(L, readContactStatusId(checkInteger(L, 1))); }

// Only a status that exists is set.
int setContactStatusID(lua_State* L) {
  // Each argument is read in its own statement because C++ does not fix the order in which the
  // arguments of one call are evaluated. This way the first script argument is always checked
  // before the second.
  const int contactId = checkInteger(L, 1);
  const int statusId = checkInteger(L, 2);
  writeContactStatusId(contactId, statusId, true);
  return noResult();
}

// The description of the contact's status; empty when it has none. A read that fails ends the
// chunk with the data layer's error.
int getContactStatus(lua_State* L) {
  const int contactId = checkInteger(L, 1);
  DataSet ds;
  // The null test must come first: the || then skips the query when there is no data module, and
  // the throw repeats the test to pick its message. The id is an int, so to_string can add only
  // digits and a minus sign to the SQL text.
  if (!DataModule_SQLServer ||
      !DataModule_SQLServer->RunSelectQuery(
          ds,
          "SELECT [StatusDescription]FROM [contacts] INNER JOIN [ContactStatus] ON "
          "[ContactStatus].[ContactStatusId] = [contacts].[fkContactStatusId] WHERE [contacts].[ContactId] = " +
              std::to_string(contactId)))
    throw DatabaseError(DataModule_SQLServer ? DataModule_SQLServer->getLastError() : "Database is not open");
  // The inner join gives no row both for a contact without a status and for an id no contact has,
  // so a script gets the same empty text in either case.
  return pushText(L, ds.recordCount() > 0 ? ds.fieldByName("StatusDescription").asString() : std::string());
}

// Sets the status that has this description; a description no status has changes nothing.
int setContactStatus(lua_State* L) {
  const int contactId = checkInteger(L, 1);
  const std::string description = checkText(L, 2);
  const int statusId = findContactStatusId(description);
  // An id of zero or less counts as "not found" and skips the write. The last argument is false
  // here, unlike in setContactStatusID, where the id comes straight from the script and not from a
  // lookup by description.
  if (statusId > 0) writeContactStatusId(contactId, statusId, false);
  return noResult();
}

int getContactDefaultInvoiceRef(lua_State* L) { return pushText(L, readContactDefaultInvoiceRef(checkInteger(L, 1))); }

int setContactDefaultInvoiceRef(lua_State* L) {
  const int contactId = checkInteger(L, 1);
  writeContactDefaultInvoiceRef(contactId, checkText(L, 2));
  return noResult();
}

int contactInvoiceRefToContactID(lua_State* L) { return pushInteger(L, findContactIdByInvoiceRef(checkText(L, 1))); }

int getContactFlagged(lua_State* L) { return pushBoolean(L, readContactFlagged(checkInteger(L, 1))); }

int setContactFlagged(lua_State* L) {
  const int contactId = checkInteger(L, 1);
  writeContactFlagged(contactId, toBoolean(L, 2));
  return noResult();
}

int getContactNotes(lua_State* L) { return pushText(L, readContactNotes(checkInteger(L, 1))); }

int appendContactNotes(lua_State* L) {
  const int contactId = checkInteger(L, 1);
  const std::string text = checkText(L, 2);
  // The script's third argument is passed on as a boolean; its effect is decided in
  // appendToContactNotes.
  appendToContactNotes(contactId, text, toBoolean(L, 3));
  return noResult();
}

int clearContactNotes(lua_State* L) {
  // Clearing replaces the notes with an empty text, so nothing of the earlier notes is kept by
  // this call.
  writeContactNotes(checkInteger(L, 1), "");
  return noResult();
}

int getLastCreatedContactId(lua_State* L) { return pushInteger(L, getLastAddedContactId()); }

int getAddressName(lua_State* L) { return pushText(L, readAddressName(checkInteger(L, 1))); }

int getAddressSurname(lua_State* L) { return pushText(L, readAddressSurname(checkInteger(L, 1))); }

int getAddressPostCode(lua_State* L) { return pushText(L, readAddressPostCode(checkInteger(L, 1))); }

int showAddressOnMap(lua_State* L) {
  openAddressMap(checkInteger(L, 1));
  return noResult();
}

int showAddressDirectionsOnMap(lua_State* L) {
  openAddressDirections(checkInteger(L, 1));
  return noResult();
}

// Takes the post code as text, where the two map functions above take an address id, so a script
// can use it for a place that has no stored address.
int showPostCodeDirectionsOnMap(lua_State* L) {
  openPostCodeDirections(checkText(L, 1));
  return noResult();
}

int getContactTypeFromContactTypeID(lua_State* L) { return pushText(L, readContactTypeName(checkInteger(L, 1))); }

// ---- the contacts section's custom page ----

// The contacts manager on the program's windows (the main window holds it by this name); null
// while there is none.
TFrame_ContactsManager* contactsManager() {
  const QString name = QStringLiteral("Frame_ContactsManager1");
  // The window itself is tested before its children because findChild looks only at descendants.
  // The search is made afresh on each call and no pointer is kept, so a frame that has since been
  // destroyed is not reached through a stale pointer.
  for (QWidget* top : QApplication::topLevelWidgets()) {
    auto* frame = qobject_cast<TFrame_ContactsManager*>(top);
    if (frame && frame->objectName() == name) return frame;
    if ((frame = top->findChild<TFrame_ContactsManager*>(name))) return frame;
  }
  return nullptr;
}

// The custom page's position in the manager's tab row.
int customTabIndex(const TFrame_ContactsManager& frame) { return frame.RzPageControl1->indexOf(frame.TabSheet_Custom); }

// Shows or hides the tab; it does not grey it out, as setTabVisible is used and not setTabEnabled.
// Without a contacts manager the call does nothing.
int setCustomTabEnabled(lua_State* L) {
  const bool shown = toBoolean(L, 1);
  if (TFrame_ContactsManager* frame = contactsManager()) frame->RzPageControl1->setTabVisible(customTabIndex(*frame), shown);
  return noResult();
}

// Reports the tab's own visible flag, not whether its page is the one on screen, so it can be true
// while another page is in front. False also stands for "no contacts manager".
int getCustomTabEnabled(lua_State* L) {
  const TFrame_ContactsManager* frame = contactsManager();
  return pushBoolean(L, frame && frame->RzPageControl1->isTabVisible(customTabIndex(*frame)));
}

int setCustomTabCaption(lua_State* L) {
  // Read outside the test below, so the argument is checked even when there is no manager. Qt
  // treats an ampersand in a tab's text as marking a shortcut letter; a script that wants to show
  // one has to double it.
  const std::string caption = checkText(L, 1);
  if (TFrame_ContactsManager* frame = contactsManager()) frame->RzPageControl1->setTabText(customTabIndex(*frame), toQ(caption));
  return noResult();
}

int getCustomTabCaption(lua_State* L) {
  const TFrame_ContactsManager* frame = contactsManager();
  return pushText(L, frame ? fromQ(frame->RzPageControl1->tabText(customTabIndex(*frame))) : std::string());
}

// ---- adding a contact ----

// A contact with its first address, given the organisation's defaults; the new id, or -1 when
// nothing was created.
int addContact(lua_State* L) {
  // All eleven arguments are read, in order, before the check and the write, so nothing has been
  // stored while they are still being examined.
  const std::string title = checkText(L, 1);
  const std::string firstName = checkText(L, 2);
  const std::string surname = checkText(L, 3);
  const std::string companyName = checkText(L, 4);
  const std::string address = checkText(L, 5);
  const std::string postCode = checkText(L, 6);
  const std::string phone = checkText(L, 7);
  const std::string mobile = checkText(L, 8);
  const std::string email = checkText(L, 9);
  const std::string notes = checkText(L, 10);
  const int contactTypeId = checkInteger(L, 11);

  // An address without a name or any address part is refused before anything is written.
  if (composeNameAndAddress(composeFullName(title, firstName, surname), companyName, address, postCode).empty()) {
    // Phone, mobile, email and notes take no part in the test, so a contact with only a phone
    // number is refused too. The operator sees the message and the script gets -1.
    showEposMessage("No names or addresses entered", "No Name or Address", MB_ICONERROR);
    return pushInteger(L, -1);
  }
  int contactId = -1;
  int addressId = -1;
  // Only the contact type comes from the script; status, GDPR status, hear source and region come
  // from remoteOptions.
  const bool created = createContact(phone, mobile, "", email, notes, contactTypeId, remoteOptions.DefaultContactStatusId,
                                     remoteOptions.DefaultContactGDPRStatusId, remoteOptions.DefaultHearSourceId, 1,
                                     "", title, firstName, surname, companyName, address, postCode,
                                     remoteOptions.DefaultRegionId, contactId, addressId);
  // The flag decides the result, so -1 is returned on failure whatever contactId holds by then.
  // The address id is not passed back to the script.
  return pushInteger(L, created ? contactId : -1);
}

// ---- splitting a typed name ----

std::string lowerAscii(std::string text) {
  // The cast to unsigned char is needed because char may be signed, and std::tolower is undefined
  // for negative values, which bytes of accented letters would give.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool isConjunction(const std::string& word) {
  const std::string w = lowerAscii(trimBlanks(word));
  // The whole word has to match, so "AND" is a conjunction but "Anderson" is not.
  return w == "and" || w == "&" || w == "/" || w == "+";
}

bool isTitle(const std::string& word) {
  // Dots and commas are dropped before comparing, so "Mr." becomes "mr" and "Mr. & Mrs." becomes
  // "mr & mrs". Entries in the list must therefore be lower case and free of both characters, or
  // they could never match.
  std::string w;
  for (const char c : lowerAscii(trimBlanks(word)))
    if (c != '.' && c != ',') w += c;
  // The entries with blanks match words already merged by joinConjunctions, which puts one blank
  // on each side of the conjunction. A pair not listed here, such as "dr & mrs", is not taken as a
  // title.
  static const char* const titles[] = {"mr",         "mrs",       "ms",        "mr/mrs", "mr / mrs",
                                       "mr+mrs",     "mr + mrs",  "mr and mrs", "mr & mrs", "rv",
                                       "rev",        "sir",       "lady",      "dr",     "prof"};
  for (const char* t : titles)
    if (w == t) return true;
  return false;
}

// The words between blanks: two blanks in a row give an empty word, a trailing blank none.
std::vector<std::string> splitAtBlanks(const std::string& text) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t blank = text.find(' ', start);
    if (blank == std::string::npos) {
      words.push_back(text.substr(start));
      break;
    }
    words.push_back(text.substr(start, blank - start));
    // Moving past the blank makes every pass advance. With "Ann " the start reaches the text's
    // size after the first word and the loop ends, which is why a trailing blank adds nothing.
    start = blank + 1;
  }
  return words;
}

// "Mr and Mrs" and "John & Jane": a conjunction joins the words on either side into one,
// walking from the second-to-last word back to the second.
void joinConjunctions(std::vector<std::string>& words) {
  // The index is signed so that no words or one word gives a negative start and skips the loop.
  // The bounds 1 and size - 2 guarantee a neighbour on both sides, so a conjunction that is the
  // first or last word stays as it is.
  for (int i = static_cast<int>(words.size()) - 2; i >= 1;) {
    const auto at = static_cast<std::size_t>(i);
    if (isConjunction(words[at])) {
      // The text must be merged before the erase, which removes the conjunction and the word after
      // it. "Mr and Mrs John Smith" becomes "Mr and Mrs", "John", "Smith".
      words[at - 1] += " " + words[at] + " " + words[at + 1];
      words.erase(words.begin() + i, words.begin() + i + 2);
      // Steps over the word just merged. In "A & B & C" the first join leaves "A", "&", "B & C"
      // and the index goes from 3 to 1, where the second join gives a single word.
      i -= 2;
    } else {
      --i;
    }
  }
}

int splitContactName(lua_State* L) {
  std::vector<std::string> words = splitAtBlanks(checkText(L, 1));
  // Only a wholly empty text returns nothing, so a script should test the result before reading
  // its fields. A text of one blank still gives a table, with empty fields.
  if (words.empty()) return noResult();
  // Must run before the title test and the word counts below: "Mr and Mrs Smith" has to be two
  // words by then, a title and a surname, and not four.
  joinConjunctions(words);

  std::string title, firstName, surname;
  const bool titled = isTitle(words.front());
  // A lone word is the title if it is a known one, else the surname: "Mr" fills title, "Smith"
  // fills surname. With two words the last is always the surname, and the first is the title or
  // the first name.
  if (words.size() == 1) {
    (titled ? title : surname) = words.front();
  } else if (words.size() == 2) {
    (titled ? title : firstName) = words.front();
    surname = words.back();
  } else {
    if (titled) title = words.front();
    std::string middle;
    // Collects everything between the title, if there is one, and the last word: "Dr John Paul
    // Smith" gives the first name "John Paul".
    for (std::size_t i = titled ? 1 : 0; i + 1 < words.size(); ++i) middle += (middle.empty() ? "" : " ") + words[i];
    // Doubled blanks leave empty words in the middle: "John  Smith" collects "John" plus a blank,
    // which the trim removes.
    firstName = trimBlanks(middle);
    surname = words.back();
  }
  // All three fields are set in every case, a missing part as empty text. Each lua_setfield pops
  // the value pushed before it, so the table is back on top for the next field and for the return.
  lua_createtable(L, 0, 3);
  pushText(L, title);
  lua_setfield(L, -2, "title");
  pushText(L, firstName);
  lua_setfield(L, -2, "firstName");
  pushText(L, surname);
  lua_setfield(L, -2, "surname");
  return 1;
}

}  // namespace

// The quoted names are what scripts call, so renaming one breaks the scripts that use it. A new
// function can be reached only once it has a row here, placed before the closing null pair that
// marks the end of the array.
const luaL_Reg contactsFunctions[] = {
    {"getNoAddressID", scriptFunction<getNoAddressID>},
    {"addressIDToContactID", scriptFunction<addressIDToContactID>},
    {"addressIDToContactTypeID", scriptFunction<addressIDToContactTypeID>},
    {"contactNumberToContactID", scriptFunction<contactNumberToContactID>},
    {"contactIDToContactNumber", scriptFunction<contactIDToContactNumber>},
    {"getContactName", scriptFunction<getContactName>},
    {"getContactTypeID", scriptFunction<getContactTypeID>},
    {"getContactStatusID", scriptFunction<getContactStatusID>},
    {"setContactStatusID", scriptFunction<setContactStatusID>},
    {"getContactStatus", scriptFunction<getContactStatus>},
    {"setContactStatus", scriptFunction<setContactStatus>},
    {"getContactDefaultInvoiceRef", scriptFunction<getContactDefaultInvoiceRef>},
    {"setContactDefaultInvoiceRef", scriptFunction<setContactDefaultInvoiceRef>},
    {"contactInvoiceRefToContactID", scriptFunction<contactInvoiceRefToContactID>},
    {"getContactFlagged", scriptFunction<getContactFlagged>},
    {"setContactFlagged", scriptFunction<setContactFlagged>},
    {"getContactNotes", scriptFunction<getContactNotes>},
    {"appendContactNotes", scriptFunction<appendContactNotes>},
    {"clearContactNotes", scriptFunction<clearContactNotes>},
    {"getLastCreatedContactId", scriptFunction<getLastCreatedContactId>},
    {"getAddressName", scriptFunction<getAddressName>},
    {"getAddressSurname", scriptFunction<getAddressSurname>},
    {"getAddressPostCode", scriptFunction<getAddressPostCode>},
    {"showAddressOnMap", scriptFunction<showAddressOnMap>},
    {"showAddressDirectionsOnMap", scriptFunction<showAddressDirectionsOnMap>},
    {"showPostCodeDirectionsOnMap", scriptFunction<showPostCodeDirectionsOnMap>},
    {"setCustomTabEnabled", scriptFunction<setCustomTabEnabled>},
    {"getCustomTabEnabled", scriptFunction<getCustomTabEnabled>},
    {"setCustomTabCaption", scriptFunction<setCustomTabCaption>},
    {"getCustomTabCaption", scriptFunction<getCustomTabCaption>},
    {"addContact", scriptFunction<addContact>},
    {"splitContactName", scriptFunction<splitContactName>},
    {"getContactTypeFromContactTypeID", scriptFunction<getContactTypeFromContactTypeID>},
    {nullptr, nullptr},
};
