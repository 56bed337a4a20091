// The contacts manager's searches: each rebuilds the frame's query from the base SELECT and loads
// it afresh. Typed texts go into contains-matches, whose patterns the query keeps as bound values;
// ids, flags and dates are written into the statement as numbers and CONVERTs.
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <charconv>

#include "contacts/addresssearch.h"
#include "contacts/contactsdata.h"
#include "contacts/contactsmanager.h"
#include "operators/operator.h"
#include "platform/messagebox.h"
#include "platform/qtext.h"
#include "values/datetimetext.h"

namespace {

void errorBox(const std::string& caption, const std::string& text) {
  showMessageBox(caption, text, MsgIcon::Error);
}

// The whole number the text holds, as typed: an optional minus and digits only.
bool parseWholeNumber(const std::string& text, int& number) {
  // from_chars takes no leading blanks and no plus sign, and reports a number too large for an
  // int, such as 3000000000. The end check refuses a text that merely begins with a number: for
  // "12.5" the parse stops at the point.
  const char* const end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, number);
  return error == std::errc() && at == end;
}

DateTime pickerDate(const QDateTimeEdit* picker) { return DateTime::fromQDate(picker->date()); }

// Midnight of the day on this computer's clock, as a SQL expression; plusDays moves it by whole
// days.
std::string todayConvert(int plusDays = 0) { return dateToSqlConvert(DateTime::now().date().addDays(plusDays)); }

}  // namespace

void TFrame_ContactsManager::startListQuery() {
  // The query still holds the last search, so it is emptied before the base SELECT goes in. The
  // condition added here lets callers append raw text that begins with "and".
  query.clear();
  query.append(buildBaseSelect());
  query.addCondition("addresses.system=0", true);
}

void TFrame_ContactsManager::addSort(const QComboBox* sortChoice) {
  // The cases follow the order of the combo box's entries. ORDER BY ends the statement, so this is
  // called after the last condition. The address id in the second order keeps the lines of one
  // contact in a fixed order among themselves.
  switch (sortChoice->currentIndex()) {
    case 0:
      query.addOrderBy("addresses.surname, addresses.CompanyName");
      break;
    case 1:
      query.addOrderBy("contacts.ContactNumber, addresses.AddressId");
      break;
    default:
      break;  // no choice: no order
  }
}

// ---- Basic Search ----------------------------------------------------------------------------------

void TFrame_ContactsManager::Button_Basic_SearchClick() {
  Button_Basic_Search->setEnabled(false);
  runBasicSearch();
  Button_Basic_Search->setEnabled(true);
}

void TFrame_ContactsManager::runBasicSearch() {
  // Indexed by the combo box's position, so the two must be kept in the same order. The column
  // name becomes part of the statement, which is why it comes from a fixed table.
  static const char* const columnsByChoice[] = {"addresses.calc_NameAndAddress", "addresses.calc_FullName",
                                                "addresses.CompanyName", "addresses.address", "addresses.PostCode"};
  const int choice = ComboBox_Basic_SearchWithin->currentIndex();
  if (choice < 0 || choice >= static_cast<int>(std::size(columnsByChoice))) {
    errorBox("", "Invalid search field");
    return;
  }
  // Refused before the query is replaced, so that Refresh List still repeats the last search.
  const std::string text = fromQ(Edit_Basic_SearchText->text());
  if (text.empty()) {
    errorBox("No Search Text", "Please enter some text to search for.");
    return;
  }
  query.clear();
  query.append(buildBaseSelect());
  query.setLikeNarrowing(addressSearchCandidates);
  query.addLikeCondition(columnsByChoice[choice], text, true);
  query.addCondition("addresses.system=0", true);
  addSort(ComboBox_Basic_SortBy);
  loadContactsList(false);
}

void TFrame_ContactsManager::Button_Basic_FindContactNumberClick() {
  const std::string text = fromQ(Edit_Basic_ContactNumber->text());
  if (text.empty()) {
    errorBox("", "Please enter a contact/donor number to lookup");
    return;
  }
  Button_Basic_FindContactNumber->setEnabled(false);
  int number = 0;
  // The key filter lets "." and "-" through: a text that is not a whole number is refused here.
  if (!parseWholeNumber(text, number))
    errorBox("Invalid Contact Number", "'" + text + "' is not a valid contact/donor number.");
  else
    findByContactNumber(number);
  Button_Basic_FindContactNumber->setEnabled(true);
}

void TFrame_ContactsManager::findByContactNumber(int contactNumber) {
  // The lookup comes before the query is touched, so a number that is not found leaves the last
  // search for Refresh List. The filter is then the contact id, which lists the contact's
  // addresses together, the system ones excepted.
  const int contactId = findContactIdByNumber(contactNumber);
  if (contactId == -1) {
    errorBox("Not Found", "Contact number not found");
    return;
  }
  startListQuery();
  query.addCondition("addresses.fkContactId=" + std::to_string(contactId), true);
  loadContactsList(false);
}

void TFrame_ContactsManager::Button_Basic_FindInvoiceRefClick() {
  const std::string text = fromQ(Edit_Basic_DefaultInvoiceRef->text());
  if (text.empty()) {
    errorBox("", "Please enter a full or partial default invoice reference");
    return;
  }
  Button_Basic_FindInvoiceRef->setEnabled(false);
  findByInvoiceRef(text);
  Button_Basic_FindInvoiceRef->setEnabled(true);
}

void TFrame_ContactsManager::findByInvoiceRef(const std::string& text) {
  startListQuery();
  // The stored reference as it is, or without its blanks.
  query.openGroup(true);
  // The two matches are joined by "or" inside a group joined by "and"; without the group, the "or"
  // would let system addresses in. For a stored "AB 12 3", the text "AB 12" is found by the first
  // match and "AB123" by the second.
  query.addLikeCondition("contacts.DefaultInvoiceRef", text, false);
  query.addLikeCondition("replace(contacts.DefaultInvoiceRef, ' ', '')", text, false);
  query.closeGroup();
  loadContactsList(false);
}

// ---- Advanced ------------------------------------------------------------------------------------------

void TFrame_ContactsManager::Button_SearchClick() { runAdvancedSearch(); }

void TFrame_ContactsManager::listByLetter(const std::string& letter) {
  // The letter is stored because the Search button's handler can run the same search later without
  // passing one. It has an effect while List by Letter is the current inner page, as
  // runAdvancedSearch goes by that page.
  currentLetter = letter;
  runAdvancedSearch();
}

void TFrame_ContactsManager::addSearchWithinMatches(const std::string& choice, const std::string& text) {
  // This local list hides the frame's member of the same name. The choices are compared as text,
  // so the combo box's entries must stay letter for letter as written here.
  std::vector<const char*> columns;
  if (choice == "Name, Address, Post Code")
    columns = {"addresses.calc_FullName", "addresses.address", "addresses.PostCode"};
  else if (choice == "Contact Number")
    columns = {"contacts.ContactNumber"};
  else if (choice == "Name")
    columns = {"addresses.calc_FullName"};
  else if (choice == "Company Name")
    columns = {"addresses.CompanyName"};
  else if (choice == "Address")
    columns = {"addresses.address", "addresses.PostCode"};
  else if (choice == "Post Code")
    columns = {"addresses.PostCode"};
  else if (choice == "Phone/Mobile/Alt Phone")
    columns = {"contacts.phone", "contacts.mobile", "contacts.AlternatePhone"};
  else if (choice == "Email")
    columns = {"contacts.email"};
  else if (choice == "NI Number")
    columns = {"contacts.NINumber"};
  else if (choice == "Invoice Reference")
    columns = {"contacts.DefaultInvoiceRef"};
  else if (choice == "Notes") {
    columns = {"contacts.notes"};
    if (currentOperator.checkAllowAccessRestrictedContactNotes(false)) columns.push_back("contacts.RestrictedNotes");
  } else if (choice == "All Fields") {
    columns = {"addresses.calc_FullName", "addresses.CompanyName", "addresses.address", "addresses.PostCode",
               "contacts.phone",          "contacts.mobile",       "contacts.AlternatePhone", "contacts.email",
               "contacts.DefaultInvoiceRef"};
    // A missing permission drops the NI number from this search without a message; as a choice of
    // its own it is refused in runAdvancedSearch.
    if (currentOperator.checkAllowAccessRestrictedContactData(false)) columns.push_back("contacts.NINumber");
    columns.push_back("contacts.notes");
    if (currentOperator.checkAllowAccessRestrictedContactNotes(false)) columns.push_back("contacts.RestrictedNotes");
  }
  query.setLikeNarrowing(addressSearchCandidates);
  // The matches are joined by "or", so a hit in one column is enough; the group the caller has
  // opened keeps them apart from the other filters.
  for (const char* column : columns) query.addLikeCondition(column, text, false);
}

std::string TFrame_ContactsManager::letterCondition() const {
  const std::string choice = fromQ(ComboBox_List_ListLetterType->currentText());
  // "0" lists names that are empty or do not begin with a letter; the letters are fixed texts.
  const bool other = currentLetter == "0";
  // For the letter B and "First Name or Surname" the result is (FirstName like 'B%' or surname
  // like 'B%'). The letter becomes part of the statement, not a bound value, so listByLetter must
  // be given fixed texts and never typed ones.
  auto term = [&](const char* column) {
    return std::string(column) + (other ? " not like '[a-z]%'" : " like '" + currentLetter + "%'");
  };
  if (choice == "First Name") return other ? "(" + term("FirstName") + ")" : term("FirstName");
  if (choice == "First Name or Surname") return "(" + term("FirstName") + " or " + term("surname") + ")";
  if (choice == "Company Name") return other ? "(" + term("CompanyName") + ")" : term("CompanyName");
  return other ? "(" + term("surname") + ")" : term("surname");
}

void TFrame_ContactsManager::runAdvancedSearch() {
  // The refusals in this method come before the query is cleared, so after one of them Refresh
  // List still repeats the last search. At least one status must be checked, or the status group
  // further down would have nothing in it.
  bool anyGdprStatus = false;
  for (int i = 0; i < gdprStatusesList.count(); ++i) anyGdprStatus |= JvCheckedComboBox_Search_GDPRStatus->isChecked(i);
  if (!anyGdprStatus) {
    errorBox("No GDPR Statuses Selected", "Please select at least one GDPR Status.");
    return;
  }
  const QWidget* innerPage = RzPageControl_AdvancedMode->currentWidget();
  const std::string searchWithin = fromQ(ComboBox_Search_SearchWithin->currentText());
  if (innerPage == TabSheet_Search && searchWithin == "NI Number" &&
      !currentOperator.checkAllowAccessRestrictedContactData(false)) {
    errorBox("Permission Not Set",
             "You cannot search on the NI Number field because it is restricted data.  You need the \"Allow Access "
             "Contact Restricted Data\" permission set.");
    return;
  }
  // In these five ids -1 means that no filter is set.
  const int contactTypeId = contactTypesList.getSelectedId(*ComboBox_Search_ContactType);
  const int statusId = contactStatusesList.getSelectedId(*ComboBox_Search_Status);
  const int hearSourceId = hearSourcesList.getSelectedId(*ComboBox_Search_HearSource);
  const int regionId = regionsList.getSelectedId(*ComboBox_Search_Region);
  const int giftAidTypeId = giftAidDonorTypesList.getSelectedId(*ComboBox_Search_GiftAidType);

  if (innerPage == TabSheet_Search) {
    const std::string text = fromQ(Edit_Search_SearchFor->text());
    if (text.empty() && contactTypeId == -1 && statusId == -1 && hearSourceId == -1 && regionId == -1) {
      errorBox("",
               "Please enter some text to search for or select a contact type/region.\n\nTo list contacts without "
               "searching use the \"List by Letter\" tab.");
      return;
    }
    query.clear();
    query.append(buildBaseSelect());
    // Without a text the group is not opened, as it would have nothing in it.
    if (!text.empty()) {
      query.openGroup(true);
      addSearchWithinMatches(searchWithin, text);
      query.closeGroup();
    }
  } else if (innerPage == TabSheet_ListByLetter) {
    query.clear();
    query.append(buildBaseSelect());
    if (!currentLetter.empty()) query.addCondition(letterCondition(), true);
  } else {
    errorBox("Error", "Internal Error");
    return;
  }

  // A range of 1 to 31 March means at or after 1 March 00:00 and before 1 April 00:00, the +1
  // being one day in SQL Server's datetime arithmetic. A contact added at 23:30 on the 31st is
  // thus listed.
  if (CheckBox_Search_DateAdded->isChecked()) {
    query.addCondition("contacts.ContactAddedDate>=" + dateToSqlConvert(pickerDate(DateTimePicker_Search_DateAddedStart)),
                       true);
    // The end day is included.
    query.addCondition(
        "contacts.ContactAddedDate<" + dateToSqlConvert(pickerDate(DateTimePicker_Search_DateAddedEnd)) + "+1", true);
  }
  if (contactTypeId != -1) query.addCondition("contacts.fkContactTypeId=" + std::to_string(contactTypeId), true);
  if (statusId != -1) query.addCondition("contacts.fkContactStatusId=" + std::to_string(statusId), true);
  if (hearSourceId != -1) query.addCondition("contacts.fkHearSourceId=" + std::to_string(hearSourceId), true);
  if (regionId != -1) query.addCondition("addresses.fkRegionId=" + std::to_string(regionId), true);
  // A subquery does not multiply the lines as a join would: an address is listed once however many
  // credit transactions its contact has.
  if (CheckBox_Search_UsingCredit->isChecked())
    query.addCondition("addresses.fkContactId in (select distinct fkContactId from CreditTransactions)", true);
  if (CheckBox_Search_Flagged->isChecked()) query.addCondition("contacts.FlagUpContact=1", true);
  // This also drops a null company name, as a comparison with null is never true in SQL.
  if (CheckBox_Search_HasCompanyName->isChecked()) query.addCondition("addresses.CompanyName<>''", true);
  if (giftAidTypeId != -1)
    query.addCondition("contacts.fkGiftAidDonorTypeId=" + std::to_string(giftAidTypeId), true);
  // The checked GDPR statuses, the "(all)" entry as its id -1.
  query.openGroup(true);
  // With the ids 1 and 3 checked, the group reads "(status=1 or status=3)" in effect, and it is
  // joined to the other filters by "and".
  for (int i = 0; i < gdprStatusesList.count(); ++i)
    if (JvCheckedComboBox_Search_GDPRStatus->isChecked(i))
      query.addCondition("contacts.fkContactGDPRStatusId=" + std::to_string(gdprStatusesList.getId(i)), false);
  query.closeGroup();
  // This keeps the contacts with no interaction after the chosen date, so moving the date back can
  // only shorten the list.
  if (CheckBox_Search_FilterByDataAge->isChecked())
    query.addCondition(
        "contacts.LastInteractionDate<=" + dateToSqlConvert(pickerDate(DateTimePicker_Search_LastInteractionDate)),
        true);
  query.addCondition("addresses.system=0", true);
  addSort(ComboBox_Search_SortBy);
  loadContactsList(false);
}

// ---- Members ----------------------------------------------------------------------------------------------

namespace {
// The value that stands for no date in ValidFrom and ValidTo. It has to be tested for by itself,
// since as a plain date it lies in the past.
const std::string kEmptyDate = "CONVERT(datetime, '1980-01-01')";
}

void TFrame_ContactsManager::listAllMembers() { listFixed("contacts.IsMember=1"); }

void TFrame_ContactsManager::listActiveMembers() {
  // The three dated lists go by the end date. On 10 June, an end on 10 June or later is active if
  // the start allows it, 9 June or earlier is expired, and 11 June to 9 July is listed as expiring
  // too; 10 July, 30 days on, is left out.
  startListQuery();
  query.addCondition("contacts.IsMember=1", true);
  // The empty date is an open start or end.
  const std::string today = todayConvert();
  // Today is worked out once, so both comparisons use the same day. The brackets keep the "or"
  // parts from undoing the conditions before them.
  query.append("and ((contacts.ValidFrom=" + kEmptyDate + " or contacts.ValidFrom<=" + today +
               ") and (contacts.ValidTo=" + kEmptyDate + " or contacts.ValidTo>=" + today + "))");
  query.append("order by addresses.surname");
  loadContactsList(false);
}

void TFrame_ContactsManager::listExpiredMembers() {
  startListQuery();
  query.addCondition("contacts.IsMember=1", true);
  // A membership without an end (the empty date) never expires.
  query.append("and contacts.ValidTo<" + todayConvert() + " and contacts.ValidTo<>" + kEmptyDate);
  query.append("order by contacts.ValidTo");
  loadContactsList(false);
}

void TFrame_ContactsManager::listExpiringMembers() {
  startListQuery();
  query.addCondition("contacts.IsMember=1", true);
  // No test for the empty date is needed: 1980 is not later than today, so memberships without an
  // end drop out.
  query.append("and (contacts.ValidTo>" + todayConvert() + " and contacts.ValidTo<" + todayConvert(30) + ")");
  query.append("order by contacts.ValidTo");
  loadContactsList(false);
}

void TFrame_ContactsManager::findByMemberNumber() {
  const std::string text = fromQ(Edit_Members_MemberNum->text());
  if (text.empty()) {
    errorBox("", "Please enter a whole or partial member number to search for.");
    return;
  }
  startListQuery();
  query.addCondition("contacts.IsMember=1", true);
  // Part of the number is enough: "12" finds "0123". The condition before it keeps out contacts
  // that have a number but are not members.
  query.addLikeCondition("contacts.MemberNum", text, true);
  query.append("order by contacts.MemberNum");
  loadContactsList(false);
}

// ---- the fixed lists --------------------------------------------------------------------------------------

void TFrame_ContactsManager::listFixed(const std::string& condition) {
  // The condition goes into the statement as it stands, so callers pass fixed text. No order is
  // added, so the lines come as the database returns them.
  startListQuery();
  query.addCondition(condition, true);
  loadContactsList(false);
}

void TFrame_ContactsManager::listGiftAidCallBacks() { listFixed("contacts.fkGiftAidDonorTypeId=" + std::to_string(2)); }
// A total above zero counts as outstanding and one below zero as in credit; a contact at exactly
// zero is in neither list.
void TFrame_ContactsManager::listOutstandingInvoices() { listFixed("contacts.calc_TotalOutstanding>0"); }
void TFrame_ContactsManager::listInvoicesInCredit() { listFixed("contacts.calc_TotalOutstanding<0"); }
void TFrame_ContactsManager::listPositiveBalances() { listFixed("contacts.calc_CreditBalance>0"); }
void TFrame_ContactsManager::listNegativeBalances() { listFixed("contacts.calc_CreditBalance<0"); }
void TFrame_ContactsManager::listMailingList() { listFixed("contacts.MailingList=1"); }
