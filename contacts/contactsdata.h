#pragma once
// The data of contacts and their addresses: creating a contact with its first address, adding
// an address, the Gift Aid donor address rules, one reader or writer per field, and the texts
// composed from an address's parts (stored with every address as calc_FullName and
// calc_NameAndAddress, and read straight from the table by many statements elsewhere).
//
// In memory -1 means none; stored rows point at the placeholder rows NoContactId and NoAddressId
// of the organisation options instead. Readers give their not-found value (below) when the row
// is missing; writers give false when no row changed; a statement that fails, or a closed
// database, raises DatabaseError (placeholder arguments that need no query never do). Every
// text goes to the database as a bound value.
#include <string>

// ---- Creating contacts and addresses ----

// Creates the contact and its first address in one write transaction: the next contact number,
// the contact row, the address row first in order with its composed columns, and the repair of
// a number another workstation took at the same moment. True with the new ids in contactId and
// addressId. False when a Gift Aid donor (donor type 3) fails the address rules (the failed
// rules are listed; nothing is written and the outputs are untouched), or when the contact or
// its address could not be stored (the operator is told why; nothing is kept and contactId is
// -1). The activity lines are written once the rows are stored.
bool createContact(const std::string& phone, const std::string& mobile, const std::string& alternatePhone,
                   const std::string& email, const std::string& notes, int contactTypeId, int contactStatusId,
                   int contactGDPRStatusId, int hearSourceId, int giftAidDonorTypeId,
                   const std::string& defaultInvoiceRef, const std::string& title, const std::string& firstName,
                   const std::string& surname, const std::string& companyName, const std::string& address,
                   const std::string& postCode, int regionId, int& contactId, int& addressId);

// Adds an address to the contact as its first address (SortOrder 1, the others move one place
// down), in one write transaction. True with the new row's id in addressId. False, with a
// message and nothing written, for contact id -1 ("Cannot add address because no contact is
// specified") or an address the database does not store ("Could not add new address to
// database").
bool saveAddress(int contactId, int& addressId, const std::string& title, const std::string& firstName,
                 const std::string& surname, const std::string& companyName, const std::string& address,
                 const std::string& postCode, int regionId);

// True when the parts meet the rules for a Gift Aid donor's address (a title or first name, a
// surname, an address, a post code, no company name); otherwise shows the failed rules in the
// messages list and gives false. "Empty" is the empty text exactly.
bool checkGiftAidDonorAddress(const std::string& title, const std::string& firstName, const std::string& surname,
                              const std::string& companyName, const std::string& address,
                              const std::string& postCode);

// The contact createContact created last; -1 before any and after every log-in.
int getLastAddedContactId();
void setLastAddedContactId(int contactId);

// ---- Fields of contacts and addresses ----

// composeFullName of the contact's first address by SortOrder; empty when none.
std::string readContactName(int contactId);
// composeFullName of the address's name; empty when none.
std::string readAddressName(int addressId);
std::string readAddressSurname(int addressId);
// Empty; for 0 or less and NoAddressId without a query.
std::string readAddressPostCode(int addressId);
// The owning contact; -1, for -1 and NoAddressId without a query.
int readAddressContactId(int addressId);
// The contact type of the address's owner; -1, for -1 and NoAddressId without a query.
int readAddressContactTypeId(int addressId);
// -1, for -1 and NoContactId without a query.
int readContactTypeId(int contactId);
// Empty when the type does not exist.
std::string readContactTypeName(int contactTypeId);
// The first contact (lowest id) holding the number; -1 when none.
int findContactIdByNumber(int contactNumber);
int readContactNumber(int contactId);    // -1 when none
int readContactStatusId(int contactId);  // -1 when none
// With checkStatus, a status id without its ContactStatus row changes nothing and gives false.
bool writeContactStatusId(int contactId, int statusId, bool checkStatus);
// The status whose description equals the text (letter case ignored); -1 when none.
int findContactStatusId(const std::string& statusDescription);
// Empty; for -1 and NoContactId without a query.
std::string readContactDefaultInvoiceRef(int contactId);
bool writeContactDefaultInvoiceRef(int contactId, const std::string& reference);
// The first contact (lowest id) whose reference equals the text, both trimmed of characters of
// code 32 or less at both ends (letter case ignored, as the database compares); -1 when none,
// for a text empty after trimming without a query.
int findContactIdByInvoiceRef(const std::string& reference);
bool readContactFlagged(int contactId);  // false when none
bool writeContactFlagged(int contactId, bool flagged);
// Empty; for -1 and NoContactId without a query.
std::string readContactNotes(int contactId);
bool writeContactNotes(int contactId, const std::string& notes);
// The notes become the old notes, a line feed (also after empty notes), with stamp the present
// date and time as "dd/mm/yyyy hh:nn: ", then the text.
void appendToContactNotes(int contactId, const std::string& text, bool stamp);
// The address with the lowest SortOrder; NoAddressId when the contact has none.
int getPrimaryAddressId(int contactId);

// ---- Texts composed from an address's parts ----

// The text with the characters of code 32 or less (blanks, tabs, line breaks and other control
// characters) removed at both ends.
std::string trimBlanks(const std::string& text);

// The non-empty parts joined by single blanks, trimmed of characters of code 32 or less.
std::string composeFullName(const std::string& title, const std::string& firstName, const std::string& surname);
// The non-empty parts joined by ", ", the address first made one line (addressToSingleLine);
// parts are not trimmed.
std::string composeNameAndAddress(const std::string& fullName, const std::string& companyName,
                                  const std::string& address, const std::string& postCode);
// A composed name and address back into CR LF lines: at every ", ", then at every other ",".
std::string splitAddressIntoLines(const std::string& text);
// "name (company)" when both are given, else whichever is given.
std::string composeNameWithCompany(const std::string& name, const std::string& company);
// The first word of the first line when it holds a digit, "." or "-"; else the first word of the
// second line when that does; else the whole first line; empty for an empty text.
std::string getHouseNameOrNumber(const std::string& address);
// The text of a LastInteractionType code; "Unknown" for any other code.
std::string interactionTypeName(int code);
