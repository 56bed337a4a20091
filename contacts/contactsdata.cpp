/*
 * Creates contacts and their addresses in the main database, reads and writes single columns of
 * those rows, and builds the display texts stored with an address. Both ways of adding an address
 * go through insertFirstAddress, which runs inside the caller's transaction and reports an
 * outcome; the caller then ends the transaction, and only afterwards shows a message or writes
 * activity lines. The field functions are independent single statements built on readText, readInt
 * and exec. State held between calls is the id of the last contact added.
 */
#include "contacts/contactsdata.h"

#include <QDateTime>
#include <QString>

#include <climits>
#include <cstdint>
#include <optional>

#include "core/databasenumbers.h"
#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "database/databaseerror.h"
#include "database/dataset.h"
#include "database/value.h"
#include "operators/operator.h"
#include "platform/modal.h"
#include "ui/eposwidgets.h"
#include "ui/messageslist.h"
#include "values/sqlbuilders.h"
#include "values/texthelpers.h"
#include "values/utilities.h"

namespace {

// Changed in two places: createContact sets it once both rows are stored, and
// setLastAddedContactId overwrites it. A creation that fails leaves the earlier id standing.
int lastAddedContactId = -1;

// The one donor type for which createContact applies the address rules. saveAddress takes no donor
// type and does not run them.
constexpr int giftAidDonorType = 3;

const char* const cannotAddAddressCaption = "Cannot Add Address";
const char* const noContactText = "Cannot add address because no contact is specified";
const char* const notStoredText = "Could not add new address to database";

// The first column of the first row; the not-found value when no row comes back. A read that
// fails raises DatabaseError.
std::string readText(const std::string& sql, const db::Values& params) {
  DataSet ds;
  if (!mainDatabase().selectRow(ds, sql, params)) return "";
  return ds.field(0).asString();
}

// The caller picks a notFound value that suits the column: -1 for ids, 0 for the flag, NoAddressId
// for the primary address. The 64-bit result is narrowed to int, so use this for columns whose
// values fit one.
int readInt(const std::string& sql, const db::Values& params, int notFound) {
  const std::optional<int64_t> value = mainDatabase().selectInteger(sql, params);
  return value ? static_cast<int>(*value) : notFound;
}

// Gives the number of rows the statement changed; writers compare it with 0, and
// insertFirstAddress with exactly 1.
int exec(const std::string& sql, const db::Values& params) { return mainDatabase().RunExecQuery(sql, params); }

// Holds references, not copies, so it must not outlive the strings it was built from. Both users
// build it from their own parameters and finish with it before returning.
struct AddressParts {
  const std::string& title;
  const std::string& firstName;
  const std::string& surname;
  const std::string& companyName;
  const std::string& address;
  const std::string& postCode;
  int regionId;
};

// Only Stored lets a caller keep its transaction. The other two differ in the message the operator
// gets.
enum class AddressOutcome { Stored, NoContact, NotStored };

// Inside the caller's write transaction: moves the contact's addresses one place down, inserts
// the new one first and writes its composed columns. The id is the identity of the insert, and
// the composed columns' update must find that row under the contact, so the id handed back is
// always the row just made. Shows nothing: the caller tells the operator once the transaction
// has ended, so that no message waits for the operator while the database is held.
AddressOutcome insertFirstAddress(int contactId, const AddressParts& p, int& addressId) {
  // Also the path for a contact insert that failed: createContact then still has -1 as the new id
  // and passes it on.
  if (contactId == -1) return AddressOutcome::NoContact;
  try {
    // Must come before the insert, or the new row would be moved down as well. Addresses at 1 and
    // 2 become 2 and 3, which leaves 1 for the new one. The move is already made when a later step
    // fails, so any outcome but Stored obliges the caller to roll back.
    exec("update addresses set SortOrder=SortOrder+1 where fkContactId=?", {db::Value(contactId)});
    StoredProc proc;
    proc.setProcedure("sp_addresses_createAddress");
    proc.addString("title", p.title);
    proc.addString("firstName", p.firstName);
    proc.addString("surname", p.surname);
    proc.addString("companyName", p.companyName);
    proc.addString("address", p.address);
    proc.addString("postCode", p.postCode);
    proc.addInteger("regionId", p.regionId);
    proc.addInteger("addressAddedByOperatorId", currentOperator.getOperatorId());
    proc.addInteger("contactId", contactId);
    if (mainDatabase().RunExecQuery(proc.getText()) == 0) return AddressOutcome::NotStored;
    // Taken straight after the insert, before the update below runs as a further statement.
    const int64_t id = mainDatabase().lastInsertId();
    // The identity is 64-bit but ids are int here: 2147483647 is the last one accepted, and a
    // larger one is refused instead of being cut down by the cast below.
    if (id <= 0 || id > INT_MAX) return AddressOutcome::NotStored;
    const std::string fullName = composeFullName(p.title, p.firstName, p.surname);
    const std::string nameAndAddress = composeNameAndAddress(fullName, p.companyName, p.address, p.postCode);
    if (exec("update addresses set calc_FullName=?, calc_NameAndAddress=? where AddressId=? and fkContactId=?",
             {db::Value(fullName), db::Value(nameAndAddress), db::Value(id), db::Value(contactId)}) != 1)
      return AddressOutcome::NotStored;
    // Assigned only when every step has succeeded, so a failure leaves the caller's variable as it
    // was.
    addressId = static_cast<int>(id);
    return AddressOutcome::Stored;
  } catch (const DatabaseError&) {
    return AddressOutcome::NotStored;
  }
}

// Expects a failed outcome: whatever is not NoContact gets the not-stored text. It waits for the
// operator, so call it after the transaction has ended.
void tellAddressNotStored(AddressOutcome outcome) {
  showEposMessage(outcome == AddressOutcome::NoContact ? noContactText : notStoredText, cannotAddAddressCaption,
                  MB_ICONERROR);
}

void logAddressAdded(int contactNumber) {
  if (remoteOptions.LogActivity)
    currentOperator.logActivity("Added address for contact " + std::to_string(contactNumber));
}

// Leaves the insert step so that insertWithNextNumber rolls everything back.
struct AddressNotStored {};

// Lets readers answer "none" for a placeholder id without a query, so that the contents of the
// placeholder row are not handed out as a real contact's or address's data.
bool isPlaceholderAddress(int addressId) { return addressId == -1 || addressId == remoteOptions.NoAddressId; }
bool isPlaceholderContact(int contactId) { return contactId == -1 || contactId == remoteOptions.NoContactId; }

// One such character anywhere in the word is enough, so "12a" counts as well as "12".
bool containsNumberChar(const std::string& word) {
  for (const char c : word)
    if (isNumberChar(c)) return true;
  return false;
}

std::string firstWord(const std::string& line) {
  StringList words;
  words.split(line, " ");
  return words.get(0);
}

// The LIKE pattern that finds the text anywhere, its wildcard characters taken literally.
std::string containsPattern(const std::string& text) {
  // The backslash is escaped too, because the statement using this pattern names it as the escape
  // character; the two must stay in step. The text 50%_a becomes %50\%\_a%.
  std::string pattern = "%";
  for (const char c : text) {
    if (c == '%' || c == '_' || c == '[' || c == '\\') pattern += '\\';
    pattern += c;
  }
  return pattern + "%";
}

// Compares as Unicode text converted from UTF-8, so letter case is also ignored for letters
// outside ASCII.
bool sameText(const std::string& a, const std::string& b) {
  return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

}  // namespace

// ---- Creating contacts and addresses ----

bool createContact(const std::string& phone, const std::string& mobile, const std::string& alternatePhone,
                   const std::string& email, const std::string& notes, int contactTypeId, int contactStatusId,
                   int contactGDPRStatusId, int hearSourceId, int giftAidDonorTypeId,
                   const std::string& defaultInvoiceRef, const std::string& title, const std::string& firstName,
                   const std::string& surname, const std::string& companyName, const std::string& address,
                   const std::string& postCode, int regionId, int& contactId, int& addressId) {
  // Comes before the outputs are reset and before a number is taken. The rules open a dialog,
  // which must not wait while a transaction is open.
  if (giftAidDonorTypeId == giftAidDonorType &&
      !checkGiftAidDonorAddress(title, firstName, surname, companyName, address, postCode))
    return false;
  contactId = -1;
  addressId = -1;
  const AddressParts parts{title, firstName, surname, companyName, address, postCode, regionId};
  // The insert step fills these locals, and they are copied to the caller's outputs only after
  // success, so the id of a row that was rolled back never gets out.
  int newContactId = -1;
  int newAddressId = -1;
  AddressOutcome outcome = AddressOutcome::Stored;
  int number = -1;
  try {
    number = insertWithNextNumber(recordNumberKind_t::Contact, [&](int n) {
      StoredProc proc;
      proc.setProcedure("sp_contacts_createContact");
      proc.addInteger("contactNumber", n);
      proc.addString("phone", phone);
      proc.addString("alternatePhone", alternatePhone);
      proc.addString("mobile", mobile);
      proc.addString("email", email);
      proc.addString("notes", notes);
      proc.addInteger("contactAddedByOperatorId", currentOperator.getOperatorId());
      proc.addInteger("contactTypeId", contactTypeId);
      proc.addInteger("contactStatusId", contactStatusId);
      proc.addInteger("contactGDPRStatusId", contactGDPRStatusId);
      proc.addInteger("hearSourceId", hearSourceId);
      proc.addInteger("giftAidDonorTypeId", giftAidDonorTypeId);
      proc.addString("defaultInvoiceRef", defaultInvoiceRef);
      // The identity of this insert is the new contact. A contact the database refuses has none,
      // and the address step then refuses as for any contact that is not there.
      try {
        if (mainDatabase().RunExecQuery(proc.getText()) == 1) {
          const int64_t id = mainDatabase().lastInsertId();
          if (id > 0 && id <= INT_MAX) newContactId = static_cast<int>(id);
        }
      } catch (const DatabaseError&) {
        newContactId = -1;
      }
      // outcome is captured by reference and set before the throw, so the reason for the failure
      // is still known once the exception has been caught below.
      outcome = insertFirstAddress(newContactId, parts, newAddressId);
      if (outcome != AddressOutcome::Stored) throw AddressNotStored{};
    });
  } catch (const AddressNotStored&) {
    // Rolled back: neither the contact nor its address is kept.
  } catch (const DatabaseError&) {
    // The number could not be taken or repaired: rolled back, no contact.
    number = -1;
  }
  // outcome starts as Stored, so it still says so when the number could not be taken and the
  // insert step never ran, or when the failure came after that step. The number of -1 gives these
  // cases away, and they are reported as having no contact.
  if (outcome == AddressOutcome::Stored && number < 0) outcome = AddressOutcome::NoContact;
  if (outcome != AddressOutcome::Stored) {
    tellAddressNotStored(outcome);
    return false;
  }
  contactId = newContactId;
  addressId = newAddressId;
  // Written only now that both rows are stored, never for a creation that was undone.
  logAddressAdded(number);
  currentOperator.logActivity("Added contact " + std::to_string(number));
  lastAddedContactId = contactId;
  return true;
}

bool saveAddress(int contactId, int& addressId, const std::string& title, const std::string& firstName,
                 const std::string& surname, const std::string& companyName, const std::string& address,
                 const std::string& postCode, int regionId) {
  const AddressParts parts{title, firstName, surname, companyName, address, postCode, regionId};
  AddressOutcome outcome = AddressOutcome::NoContact;
  int newId = -1;
  // For -1 no transaction is opened, and outcome keeps its initial NoContact.
  if (contactId != -1) {
    try {
      // Lives only inside the try block: leaving it without commit undoes the moved sort orders
      // along with the insert, and the message further down appears after the transaction is over.
      TransactionGuard transaction(mainDatabase());
      outcome = insertFirstAddress(contactId, parts, newId);
      if (outcome == AddressOutcome::Stored) transaction.commit();
    } catch (const DatabaseError&) {
      outcome = AddressOutcome::NotStored;  // rolled back
    }
  }
  if (outcome != AddressOutcome::Stored) {
    tellAddressNotStored(outcome);
    return false;
  }
  addressId = newId;
  // The activity line carries the contact number, not the id, so the number is looked up here,
  // after the commit.
  logAddressAdded(readContactNumber(contactId));
  return true;
}

bool checkGiftAidDonorAddress(const std::string& title, const std::string& firstName, const std::string& surname,
                              const std::string& companyName, const std::string& address,
                              const std::string& postCode) {
  // Every rule is tested, with no early exit, so the operator sees all failures at once. Title
  // "Mr" with no surname, a company name, an address and a post code lists two messages.
  TForm_MessagesList messages;
  messages.reset("Gift Aid donor address requirements not met");
  if (title.empty() && firstName.empty()) messages.addMessage("Gift aid donors require a title OR first name");
  if (surname.empty()) messages.addMessage("Gift aid donors require a surname");
  if (!companyName.empty()) messages.addMessage("Gift aid donors may not have a company name");
  if (address.empty()) messages.addMessage("Gift aid donors must have an address");
  if (postCode.empty()) messages.addMessage("Gift aid donors must have a post code");
  if (messages.getMessageCount() == 0) return true;
  showModal(messages);
  return false;
}

int getLastAddedContactId() { return lastAddedContactId; }
void setLastAddedContactId(int contactId) { lastAddedContactId = contactId; }

// ---- Fields of contacts and addresses ----

std::string readContactName(int contactId) {
  DataSet ds;
  // Uses the same order as getPrimaryAddressId, so both settle on the same address; where
  // SortOrder is equal, the lower AddressId wins.
  if (!mainDatabase().selectRow(
          ds, "select top 1 title, FirstName, surname from addresses where fkContactId=? order by SortOrder, AddressId",
          {db::Value(contactId)}))
    return "";
  return composeFullName(ds.fieldByName("title").asString(), ds.fieldByName("FirstName").asString(),
                         ds.fieldByName("surname").asString());
}

std::string readAddressName(int addressId) {
  DataSet ds;
  if (!mainDatabase().selectRow(ds, "select title, FirstName, surname from addresses where AddressId=?",
                                {db::Value(addressId)}))
    return "";
  return composeFullName(ds.fieldByName("title").asString(), ds.fieldByName("FirstName").asString(),
                         ds.fieldByName("surname").asString());
}

std::string readAddressSurname(int addressId) {
  return readText("select surname from addresses where AddressId=?", {db::Value(addressId)});
}

std::string readAddressPostCode(int addressId) {
  // Wider than isPlaceholderAddress: 0 and every negative id are turned away, not just -1.
  if (addressId <= 0 || addressId == remoteOptions.NoAddressId) return "";
  return readText("select PostCode from addresses where AddressId=?", {db::Value(addressId)});
}

int readAddressContactId(int addressId) {
  if (isPlaceholderAddress(addressId)) return -1;
  return readInt("select fkContactId from addresses where AddressId=?", {db::Value(addressId)}, -1);
}

int readAddressContactTypeId(int addressId) {
  if (isPlaceholderAddress(addressId)) return -1;
  // The inner join means that an address whose contact row does not exist yields no row, and so
  // -1.
  return readInt(
      "select contacts.fkContactTypeId from addresses inner join contacts on contacts.ContactId=addresses.fkContactId "
      "where addresses.AddressId=?",
      {db::Value(addressId)}, -1);
}

int readContactTypeId(int contactId) {
  if (isPlaceholderContact(contactId)) return -1;
  return readInt("select fkContactTypeId from contacts where ContactId=?", {db::Value(contactId)}, -1);
}

std::string readContactTypeName(int contactTypeId) {
  StoredProc proc;
  proc.setProcedure("sp_ContactTypes_selectContactTypeNames");
  proc.addInteger("contactTypeId", contactTypeId);
  DataSet ds;
  if (!mainDatabase().selectRow(ds, proc.getText())) return "";
  return ds.fieldByName("ContactTypeName").asString();
}

int findContactIdByNumber(int contactNumber) {
  // The ordering decides which contact is found if several hold the same number, since only the
  // first row is used.
  return readInt("select ContactId from contacts where ContactNumber=? order by ContactId",
                 {db::Value(contactNumber)}, -1);
}

int readContactNumber(int contactId) {
  return readInt("select ContactNumber from contacts where ContactId=?", {db::Value(contactId)}, -1);
}

int readContactStatusId(int contactId) {
  return readInt("select fkContactStatusId from contacts where ContactId=?", {db::Value(contactId)}, -1);
}

bool writeContactStatusId(int contactId, int statusId, bool checkStatus) {
  // The lookup runs only when checkStatus is set; without it the id is written with no check here
  // that its status exists.
  if (checkStatus && readInt("select ContactStatusId from ContactStatus where ContactStatusId=?",
                             {db::Value(statusId)}, -1) == -1)
    return false;
  return exec("update contacts set fkContactStatusId=? where ContactId=?",
              {db::Value(statusId), db::Value(contactId)}) > 0;
}

int findContactStatusId(const std::string& statusDescription) {
  return readInt("select ContactStatusId from ContactStatus where StatusDescription=? order by ContactStatusId",
                 {db::Value(statusDescription)}, -1);
}

std::string readContactDefaultInvoiceRef(int contactId) {
  if (isPlaceholderContact(contactId)) return "";
  return readText("select DefaultInvoiceRef from contacts where ContactId=?", {db::Value(contactId)});
}

bool writeContactDefaultInvoiceRef(int contactId, const std::string& reference) {
  return exec("update contacts set DefaultInvoiceRef=? where ContactId=?",
              {db::Value(reference), db::Value(contactId)}) > 0;
}

int findContactIdByInvoiceRef(const std::string& reference) {
  const std::string wanted = trimBlanks(reference);
  // An empty text would turn into the pattern "%%", which matches every reference that is not
  // null.
  if (wanted.empty()) return -1;
  // The database narrows the rows down to those holding the text; the trimmed comparison is
  // made here, the same on every engine.
  DataSet ds;
  // The pattern lets through more than is wanted: for "inv-7" it also brings back "inv-70", which
  // the comparison below rejects, and "inv-7 " with a trailing blank, which it accepts.
  if (!mainDatabase().selectRow(
          ds,
          "select ContactId, DefaultInvoiceRef from contacts where DefaultInvoiceRef like ? escape '\\' "
          "order by ContactId",
          {db::Value(containsPattern(wanted))}))
    return -1;
  // selectRow leaves the data set on its first row, so the loop tests that row before moving on.
  // Rows come in ContactId order, which makes the first match the lowest id.
  for (; !ds.eof(); ds.next())
    if (sameText(trimBlanks(ds.fieldByName("DefaultInvoiceRef").asString()), wanted))
      return ds.fieldByName("ContactId").asInteger();
  return -1;
}

bool readContactFlagged(int contactId) {
  // A missing row reads as 0 and so as not flagged; any value other than 0 counts as flagged.
  return readInt("select FlagUpContact from contacts where ContactId=?", {db::Value(contactId)}, 0) != 0;
}

bool writeContactFlagged(int contactId, bool flagged) {
  return exec("update contacts set FlagUpContact=? where ContactId=?",
              {db::Value(flagged ? 1 : 0), db::Value(contactId)}) > 0;
}

std::string readContactNotes(int contactId) {
  if (isPlaceholderContact(contactId)) return "";
  return readText("select notes from contacts where ContactId=?", {db::Value(contactId)});
}

bool writeContactNotes(int contactId, const std::string& notes) {
  return exec("update contacts set notes=? where ContactId=?", {db::Value(notes), db::Value(contactId)}) > 0;
}

void appendToContactNotes(int contactId, const std::string& text, bool stamp) {
  std::string notes = readContactNotes(contactId) + "\n";
  // Letter case matters in this Qt format: MM is the month, mm the minutes.
  if (stamp) notes += QDateTime::currentDateTime().toString("dd/MM/yyyy hh:mm").toStdString() + ": ";
  writeContactNotes(contactId, notes + text);
}

int getPrimaryAddressId(int contactId) {
  // Falls back to NoAddressId rather than -1, the form in which stored rows refer to no address.
  return readInt("select top 1 AddressId from addresses where fkContactId=? order by SortOrder, AddressId",
                 {db::Value(contactId)}, remoteOptions.NoAddressId);
}

// ---- Texts composed from an address's parts ----

std::string trimBlanks(const std::string& text) {
  // The cast matters: where char is signed, bytes of 128 and above are negative and would pass as
  // blanks, cutting UTF-8 letters off the ends.
  auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  size_t first = 0;
  size_t last = text.size();
  while (first < last && blank(text[first])) ++first;
  while (last > first && blank(text[last - 1])) --last;
  // The range runs from first up to but not including last. A text of nothing but blanks ends with
  // both equal and gives an empty result.
  return text.substr(first, last - first);
}

std::string composeFullName(const std::string& title, const std::string& firstName, const std::string& surname) {
  std::string name;
  if (!title.empty()) name += title + " ";
  if (!firstName.empty()) name += firstName + " ";
  if (!surname.empty()) name += surname;
  // Title and first name each bring a trailing blank, so a title alone is "Mr " until this trim
  // makes it "Mr".
  return trimBlanks(name);
}

std::string composeNameAndAddress(const std::string& fullName, const std::string& companyName,
                                  const std::string& address, const std::string& postCode) {
  std::string text;
  for (const std::string& part : {fullName, companyName, addressToSingleLine(address), postCode})
    if (!part.empty()) text += part + ", ";
  // Each part added brings its own ", ", so the last two characters are always a surplus
  // separator. The check is needed because size() - 2 on an empty text would wrap round to a huge
  // position and make erase throw.
  if (!text.empty()) text.erase(text.size() - 2);
  return text;
}

std::string splitAddressIntoLines(const std::string& text) {
  // The order matters: replacing the bare comma first would leave the blank of each ", " at the
  // start of the next line. A comma within a part also starts a new line, so "Flat 2, 1 High
  // Street" becomes two lines.
  return replaceAll(replaceAll(text, ", ", "\r\n"), ",", "\r\n");
}

std::string composeNameWithCompany(const std::string& name, const std::string& company) {
  if (!name.empty() && !company.empty()) return name + " (" + company + ")";
  // At least one of the two is empty here; with both empty the result is empty.
  return company.empty() ? name : company;
}

std::string getHouseNameOrNumber(const std::string& address) {
  StringList lines;
  lines.splitLines(address);
  if (lines.count() == 0) return "";
  // Traced: "12 High Street" gives "12"; "Rose House" above "12 High Street" fails on "Rose" and
  // gives "12"; "Rose House" above "High Street" finds no number in either first word and gives
  // "Rose House". Lines after the second are not looked at.
  const std::string first = firstWord(lines.get(0));
  if (containsNumberChar(first)) return first;
  if (lines.count() > 1) {
    const std::string second = firstWord(lines.get(1));
    if (containsNumberChar(second)) return second;
  }
  return lines.get(0);
}

std::string interactionTypeName(int code) {
  switch (code) {
    case 1: return "F";
    case 2: return "Drop";
    case 3: return "Invoice";
    case 4: return "Financial transaction";
    case 5: return "Supplied item added";
    case 6: return "Credit tab transaction";
    case 7: return "Attachment";
    default: return "Unknown";
  }
}
