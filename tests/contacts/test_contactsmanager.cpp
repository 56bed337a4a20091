// The contacts manager on a database of its own contacts: the statement every search page builds
// with its bound values, the rows each statement returns, the list it fills (cells, colours, the
// contact count), the confirmation above 3000 rows, the refusals, the pages' layout, and the
// column and sort choices kept across log-out, log-in and closing of the real main window.
#include <QAbstractItemModel>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QIcon>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "contacts/contactsdata.h"
#include "contacts/contactsmanager.h"
#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "operators/operator.h"
#include "platform/qtext.h"
#include "platform/settingsstore.h"
#include "shell/mainwindow.h"
#include "support/loggedinwindow.h"
#include "support/messageboxrecorder.h"
#include "support/programstate.h"
#include "support/testdatabase.h"
#include "support/tracecounter.h"
#include "ui/checkedcombobox.h"
#include "ui/eposwidgets.h"
#include "ui/output.h"
#include "ui/recordlist.h"
#include "ui/topbar.h"
#include "values/datetimetext.h"
#include "values/identity.h"

namespace {

using Frame = TFrame_ContactsManager;

// "yyyy-mm-dd" of today plus the days.
std::string day(int plusDays) { return fromQ(QDate::currentDate().addDays(plusDays).toString("yyyy-MM-dd")); }

// Each test row names just the fields that differ from these defaults. Designated initialisers
// must follow the declaration order, so moving a field here breaks the rows that name it. The
// default added date lies outside the ranges of the date test, and the default last date is later
// than the day of the data age test.
struct ContactRow {
  int id = 0;
  int number = 0;
  int type = 1, status = 1, gdpr = 2, giftAid = 1, hear = 1;
  std::string phone{}, mobile{}, alt{}, email{}, notes{}, restricted{}, ni{}, invoiceRef{};
  bool flagged = false, mailing = false;
  std::string added = "2024-01-10 10:00:00";
  std::string credit = "0", outstanding = "0";
  bool member = false;
  // 1980-01-01 stands for an empty date: the member statements compare with it, and the list shows
  // it as "None" for a member.
  std::string memberNum{}, validFrom = "1980-01-01", validTo = "1980-01-01";
  std::string lastDate = "2024-05-01";
};

// Region 1 is the one the page offers as "(not specified)", so a row that names no region belongs
// to it.
struct AddressRow {
  int id = 0;
  int contactId = 0;
  int sortOrder = 1;
  std::string title{}, first{}, surname{}, company{}, address{}, postCode{};
  int region = 1;
};

void exec(const std::string& sql, const db::Values& values = {}) { DataModule_SQLServer->RunExecQuery(sql, values); }

// Added and edited date get the same value. The fixed 3 at the end is the last interaction type,
// which the list shows as "Invoice".
void addContact(const ContactRow& c) {
  exec("insert into contacts (ContactId, ContactNumber, fkContactTypeId, fkContactStatusId, fkContactGDPRStatusId, "
       "fkGiftAidDonorTypeId, fkHearSourceId, phone, mobile, AlternatePhone, email, notes, RestrictedNotes, NiNumber, "
       "DefaultInvoiceRef, FlagUpContact, MailingList, ContactAddedDate, ContactEditedDate, calc_CreditBalance, "
       "calc_TotalOutstanding, IsMember, MemberNum, ValidFrom, ValidTo, LastInteractionDate, LastInteractionType) "
       "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 3)",
       {c.id, c.number, c.type, c.status, c.gdpr, c.giftAid, c.hear, c.phone, c.mobile, c.alt, c.email, c.notes,
        c.restricted, c.ni, c.invoiceRef, c.flagged, c.mailing, c.added, c.added, c.credit, c.outstanding, c.member,
        c.memberNum, c.validFrom, c.validTo, c.lastDate});
}

// The searches read calc_FullName and calc_NameAndAddress, so the row must hold the composed texts
// as well as their parts; without them a name search would find nothing.
void addAddress(const AddressRow& a) {
  const std::string fullName = composeFullName(a.title, a.first, a.surname);
  exec("insert into addresses (AddressId, fkContactId, SortOrder, title, FirstName, surname, CompanyName, address, "
       "PostCode, fkRegionId, calc_FullName, calc_NameAndAddress) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
       {a.id, a.contactId, a.sortOrder, a.title, a.first, a.surname, a.company, a.address, a.postCode, a.region,
        fullName, composeNameAndAddress(fullName, a.company, a.address, a.postCode)});
}

// Used where a statement has no order by, or orders by something other than the contact number.
// The argument is a copy, so the caller's list keeps its order.
std::vector<int> sorted(std::vector<int> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// Gives every test the same ten contacts with eleven addresses, built so that each boundary in the
// statements has a row on either side. The frame is declared last and so destroyed first, while
// the database and the box recorder still exist.
class ContactsManager : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every test starts without a stored column choice.
    RegistryKey key;
    if (key.openKey(fieldListKeyPath(fieldListSets::contactsManager), false)) {
      for (const std::string& name : key.valueNames()) key.deleteValue(name);
      key.flush();
    }
    // The lookup rows must be there before the frame is initialised, because the tests choose them
    // by name from the filled boxes. They start at id 2 since id 1 of each lookup is already used
    // by the defaults of the contact rows.
    exec("insert into ContactTypes (ContactTypeId, ContactTypeName) values (2, 'Organisation')");
    exec("insert into ContactStatus (ContactStatusId, StatusDescription, UserLevel) values (2, 'Do not deliver', 1)");
    exec("insert into ContactGDPRStatus (ContactGDPRStatusId, ContactGDPRStatusName) values (2, 'Consent given')");
    exec("insert into ContactGDPRStatus (ContactGDPRStatusId, ContactGDPRStatusName) values (3, 'Anonymised')");
    exec("insert into HearSources (HearSourceId, HearSourceName) values (2, 'Leaflet')");
    exec("insert into regions (RegionId, RegionName, system) values (2, 'Kestlebury', 0)");
    exec("insert into regions (RegionId, RegionName, system) values (3, 'Thornby', 0)");

    // Contact number 12 has two addresses and therefore appears twice in most results. It was
    // added at 17:45, which tells a whole end day from one cut off at midnight, and its invoice
    // reference holds a blank.
    addContact({.id = 2, .number = 12, .giftAid = 3, .hear = 2, .phone = "01632 960012",
                .email = "ann.hollis@example.com", .notes = "Likes oak furniture", .restricted = "Pays in cash only",
                .ni = "AB123456C", .invoiceRef = "AH 0107", .mailing = true, .added = "2024-03-01 17:45:00",
                .outstanding = "18.00"});
    addAddress({.id = 2, .contactId = 2, .title = "Mrs", .first = "Ann", .surname = "Hollis",
                .address = "1 High Street\nKestlebury", .postCode = "QX1 1AA", .region = 2});
    addAddress({.id = 3, .contactId = 2, .sortOrder = 2, .title = "Mrs", .first = "Ann", .surname = "Hollis",
                .address = "Flat 2\nMill Lane\nThornby", .postCode = "QX2 2BB", .region = 3});
    // Number 112 carries the awkward characters: an apostrophe in name and company and a percent
    // sign in the address. It was added at midnight, the first moment after 1 March, and its last
    // interaction falls exactly on the day used in the data age test.
    addContact({.id = 3, .number = 112, .type = 2, .status = 2, .gdpr = 1, .giftAid = 2, .mobile = "07700 900112",
                .invoiceRef = "ON2024", .flagged = true, .added = "2024-03-02 00:00:00", .credit = "5.00",
                .outstanding = "-3.00", .lastDate = "2020-01-15"});
    addAddress({.id = 4, .contactId = 3, .title = "Mr", .first = "Bob", .surname = "O'Neill", .company = "O'Neill & Sons",
                .address = "50% Off Warehouse\nDock Road", .postCode = "QX3 9ZZ", .region = 2});
    // Number 1200 has a company but no first name or surname, so it stands for empty names. It was
    // added one second before 1 March, its note holds real brackets, and its membership has
    // neither start nor end.
    addContact({.id = 4, .number = 1200, .type = 2, .notes = "Ask for the [Ops] desk", .added = "2024-02-29 23:59:59",
                .credit = "-2.50", .member = true, .memberNum = "5001", .lastDate = "1980-01-01"});
    addAddress({.id = 5, .contactId = 4, .company = "24/7 Removals", .address = "Unit B2\nTrading Estate",
                .postCode = "QX4 4DD"});
    // The lower-case surname checks that letter lists ignore case. This is the one contact with
    // the status "Anonymised", and it was added in the first second of 1 March.
    addContact({.id = 5, .number = 7, .gdpr = 3, .alt = "01632 960777", .added = "2024-03-01 00:00:00", .member = true,
                .memberNum = "5012", .validFrom = day(-100), .validTo = day(100)});
    addAddress({.id = 6, .contactId = 5, .title = "Ms", .first = "Zoe", .surname = "abbott", .address = "7 Elm Road",
                .postCode = "QX1 7EE", .region = 3});
    // The membership ended ten days ago, which makes this the one expired member.
    addContact({.id = 6, .number = 8, .mailing = true, .member = true, .memberNum = "6012", .validFrom = day(-400),
                .validTo = day(-10), .lastDate = "2019-05-01"});
    addAddress({.id = 7, .contactId = 6, .title = "Mr", .first = "Carl", .surname = "Yates", .address = "8 Ash Road",
                .postCode = "QX5 8AA", .region = 3});
    // Ending today is the boundary case: still active, not expired, and not expiring.
    addContact({.id = 7, .number = 9, .member = true, .memberNum = "7001", .validFrom = day(-300), .validTo = day(0)});
    addAddress({.id = 8, .contactId = 7, .title = "Mrs", .first = "Dora", .surname = "Young", .address = "9 Ash Road",
                .postCode = "QX5 8AB", .region = 3});
    // An end exactly 30 days ahead lies just outside the expiring list, whose upper bound is
    // exclusive.
    addContact({.id = 8, .number = 10, .member = true, .memberNum = "7002", .validFrom = day(-300), .validTo = day(30)});
    addAddress({.id = 9, .contactId = 8, .title = "Mr", .first = "Ed", .surname = "Vance", .address = "10 Ash Road",
                .postCode = "QX5 8AC", .region = 3});
    // An end in ten days makes this the one expiring member. The surname starts with a bracket, so
    // the letter lists put it under "0".
    addContact({.id = 9, .number = 11, .member = true, .memberNum = "7003", .validFrom = day(-300), .validTo = day(10)});
    addAddress({.id = 10, .contactId = 9, .first = "Iris", .surname = "(Estate of) Hart", .address = "11 Ash Road",
                .postCode = "QX5 8AD", .region = 3});
    // A start five days ahead: the row is in the list of all members but not in the active one.
    addContact({.id = 10, .number = 13, .member = true, .memberNum = "8001", .validFrom = day(5), .validTo = day(300)});
    addAddress({.id = 11, .contactId = 10, .title = "Mr", .first = "Gus", .surname = "Xu", .address = "13 Ash Road",
                .postCode = "QX5 8AE", .region = 3});
    // A past start with an empty end: active, and not to be mistaken for expired although
    // 1980-01-01 is before today.
    addContact({.id = 11, .number = 14, .member = true, .memberNum = "8002", .validFrom = day(-50)});
    addAddress({.id = 12, .contactId = 11, .title = "Ms", .first = "Hana", .surname = "Webb", .address = "14 Ash Road",
                .postCode = "QX5 8AF", .region = 3});
    exec("insert into CreditTransactions (CreditTransactionId, fkContactId, TransactionDate, InAmount, OutAmount) "
         "values (1, 3, '2024-04-01', 5.00, 0)");

    // Created after all rows are in place, so that the lookups and the statements see the complete
    // data.
    frame = std::make_unique<Frame>();
    frame->initialise();
  }

  // The contact numbers of the listed rows, in the statement's order.
  std::vector<int> listed() const {
    // There is one entry for each address, so a contact with two addresses gives its number twice.
    std::vector<int> out;
    for (const contactsListViewEntryData_t& r : frame->getRows()) out.push_back(r.contactNumber);
    return out;
  }
  // What the statement adds to the base SELECT.
  // The statement's tail and values as the scan reads them: the trigram index's narrowing of a
  // like condition, (column like ? and <candidates>), is tested in test_addresssearch.
  std::string tail() const { return withoutNarrowing().first; }
  std::vector<std::string> values() const { return withoutNarrowing().second; }
  // Cuts off the base SELECT and then turns each "(column like ? and candidates)" back into
  // "column like ?", dropping the value bound for the candidates. What is left is the condition a
  // test can spell out, with one value for each remaining placeholder.
  std::pair<std::string, std::vector<std::string>> withoutNarrowing() const {
    std::string text = frame->getQuery().getText();
    std::vector<std::string> v = frame->getQuery().getLikeValues();
    const std::string base = Frame::buildBaseSelect();
    EXPECT_EQ(text.substr(0, base.size()), base);
    if (text.size() >= base.size()) text = text.substr(base.size());
    // The candidates come in two forms, a subquery on the trigram table and a call of
    // tsql_trigram_match. Group 1 is the plain like condition, which is kept.
    static const std::regex narrowed(
        "\\(([A-Za-z_.]+ like \\?) and (addresses\\.AddressId IN \\(SELECT rowid FROM addresses_trigram WHERE "
        "addresses_trigram MATCH \\?\\)|tsql_trigram_match\\(addresses\\.[A-Za-z_]+, \\?\\))\\)");
    std::smatch m;
    while (std::regex_search(text, m, narrowed)) {
      const size_t at = static_cast<size_t>(m.position(0));
      // The placeholders before the match count the values that precede it; the next one is the
      // pattern and the one after it the candidates' value. With no placeholder before the match
      // this gives index 1, so value 0, the pattern, stays. It is counted before the text is
      // replaced, because the position belongs to the old text.
      const auto value = std::count(text.begin(), text.begin() + static_cast<long>(at), '?') + 1;
      text = text.substr(0, at) + m[1].str() + text.substr(at + static_cast<size_t>(m.length(0)));
      v.erase(v.begin() + value);
    }
    return {text, v};
  }

  // A failed ASSERT leaves this helper and not the calling test, which then goes on with the box
  // as it was; the printed text tells which choice was not found.
  static void choose(QComboBox* box, const std::string& text) {
    const int at = box->findText(toQ(text));
    ASSERT_GE(at, 0) << text;
    box->setCurrentIndex(at);
  }
  // The Advanced page's "Search" inner page with a text in one of its choices.
  void advanced(const std::string& within, const std::string& text) {
    // The outer page is chosen before the inner one, so the click happens on the page a user would
    // have in front of them.
    frame->RzPageControl1->setCurrentWidget(frame->TabSheet_Advanced);
    frame->RzPageControl_AdvancedMode->setCurrentWidget(frame->TabSheet_Search);
    choose(frame->ComboBox_Search_SearchWithin, within);
    frame->Edit_Search_SearchFor->setText(toQ(text));
    frame->Button_Search_DoSearch->click();
  }
  // The filters of the "Search" inner page apply to letter lists too, so tests of those filters
  // use this with the "All" button to list without a text.
  void byLetter(const std::string& listBy, QToolButton* button) {
    frame->RzPageControl1->setCurrentWidget(frame->TabSheet_Advanced);
    frame->RzPageControl_AdvancedMode->setCurrentWidget(frame->TabSheet_ListByLetter);
    choose(frame->ComboBox_List_ListLetterType, listBy);
    button->click();
  }
  // Takes capital letters A to Z alone: 'H' gives index 7, and any other character would fall
  // outside the buttons.
  QToolButton* letter(char c) const { return frame->letterButtons[static_cast<size_t>(c - 'A')]; }
  // Everything is cleared first, so the group in the statement depends on the given names and not
  // on what an earlier case left checked.
  void checkOnlyGdpr(const std::vector<std::string>& names) {
    TCheckedComboBox* box = frame->JvCheckedComboBox_Search_GDPRStatus;
    box->setAllChecked(false);
    for (const std::string& n : names) box->setChecked(box->findText(toQ(n)), true);
  }
  // The position of a field depends on which columns are shown and in what order, so cells are
  // asked for by field id. The field has to be shown for its cell to be read.
  int column(int id) const { return frame->getColumns().indexOfShownField(id); }
  std::string cell(int row, int id) const { return fromQ(frame->RzListView_Contacts->text(row, column(id))); }
  int rowOfAddress(int addressId) const { return frame->RzListView_Contacts->rowOfKey(addressId); }
  // Changes a copy of the column list and hands it back through setColumns, which is what makes
  // the list view take the new columns.
  void showAllColumns() {
    FieldList all = frame->getColumns();
    all.showAllFields();
    frame->setColumns(all);
  }

  testsupport::ProgramState state;
  testsupport::TestDatabase db;
  testsupport::MessageBoxRecorder boxes;
  std::unique_ptr<Frame> frame;
};

// These belong to the sort boxes' choices 0 and 1; with -1, nothing chosen, the statement has no
// order by. The address id in the number sort fixes the order among several addresses of one
// contact.
const std::string kSurnameSort = " order by addresses.surname, addresses.CompanyName";
const std::string kNumberSort = " order by contacts.ContactNumber, addresses.AddressId";
// Every GDPR status checked, in list order: "(all)", "Anonymised", "Consent given", "Not yet asked".
const std::string kEveryGdpr =
    " and (contacts.fkContactGDPRStatusId=-1 or contacts.fkContactGDPRStatusId=3 or contacts.fkContactGDPRStatusId=2 "
    "or contacts.fkContactGDPRStatusId=1 ) and addresses.system=0";

// ---- the statements and their rows ------------------------------------------------------------

TEST_F(ContactsManager, BasicSearchChoicesAndSorts) {
  // The rows are compared in the statement's order. The case with sort -1 expects a single row, so
  // its missing order by leaves no doubt about the result.
  const struct {
    std::string within;
    std::string text;
    int sort;
    std::string tail;
    std::vector<int> rows;
  } cases[] = {
      {"Name/Address/Post code", "hollis", 0, " where addresses.calc_NameAndAddress like ? and addresses.system=0" + kSurnameSort,
       {12, 12}},
      {"Name/Address/Post code", "removals", 0, " where addresses.calc_NameAndAddress like ? and addresses.system=0" + kSurnameSort,
       {1200}},
      {"Name", "o'neill", 1, " where addresses.calc_FullName like ? and addresses.system=0" + kNumberSort, {112}},
      {"Name", "removals", 1, " where addresses.calc_FullName like ? and addresses.system=0" + kNumberSort, {}},
      {"Company Name", "removals", -1, " where addresses.CompanyName like ? and addresses.system=0", {1200}},
      {"Address", "mill lane", 0, " where addresses.address like ? and addresses.system=0" + kSurnameSort, {12}},
      {"Post Code", "qx1", 1, " where addresses.PostCode like ? and addresses.system=0" + kNumberSort, {7, 12}},
      // Blanks are searched as typed.
      {"Post Code", "  ", 1, " where addresses.PostCode like ? and addresses.system=0" + kNumberSort, {}},
  };
  for (const auto& c : cases) {
    choose(frame->ComboBox_Basic_SearchWithin, c.within);
    frame->ComboBox_Basic_SortBy->setCurrentIndex(c.sort);
    frame->Edit_Basic_SearchText->setText(toQ(c.text));
    frame->Button_Basic_Search->click();
    EXPECT_EQ(tail(), c.tail) << c.within << " " << c.text;
    EXPECT_EQ(values(), std::vector<std::string>{"%" + c.text + "%"});
    EXPECT_EQ(listed(), c.rows) << c.within << " " << c.text;
    // The button has to be usable again after each search, also after one that found nothing.
    EXPECT_TRUE(frame->Button_Basic_Search->isEnabled());
  }
  EXPECT_TRUE(boxes.empty()) << boxes.last().text;
}

TEST_F(ContactsManager, AdvancedSearchWithinEachChoiceWithAndWithoutTheRestrictedRights) {
  // The columns of a case produce both the expected group and the expected number of bound values,
  // one copy of the pattern for each column.
  const struct {
    std::string within;
    std::string text;
    bool dataRight;
    bool notesRight;
    std::vector<std::string> columns;
    std::vector<int> rows;
  } cases[] = {
      {"Name, Address, Post Code", "o'neill", false, false,
       {"addresses.calc_FullName", "addresses.address", "addresses.PostCode"}, {112}},
      // The company name is not searched here.
      {"Name, Address, Post Code", "removals", false, false,
       {"addresses.calc_FullName", "addresses.address", "addresses.PostCode"}, {}},
      {"Contact Number", "12", false, false, {"contacts.ContactNumber"}, {12, 12, 112, 1200}},
      {"Name", "hart", false, false, {"addresses.calc_FullName"}, {11}},
      {"Company Name", "o'neill", false, false, {"addresses.CompanyName"}, {112}},
      // "Address" finds a post code too.
      {"Address", "qx3", false, false, {"addresses.address", "addresses.PostCode"}, {112}},
      {"Post Code", "qx4", false, false, {"addresses.PostCode"}, {1200}},
      {"Phone/Mobile/Alt Phone", "960777", false, false,
       {"contacts.phone", "contacts.mobile", "contacts.AlternatePhone"}, {7}},
      {"Phone/Mobile/Alt Phone", "900112", false, false,
       {"contacts.phone", "contacts.mobile", "contacts.AlternatePhone"}, {112}},
      {"Email", "hollis@", false, false, {"contacts.email"}, {12, 12}},
      {"NI Number", "ab123", true, false, {"contacts.NINumber"}, {12, 12}},
      {"Invoice Reference", "on20", false, false, {"contacts.DefaultInvoiceRef"}, {112}},
      {"Notes", "cash", false, false, {"contacts.notes"}, {}},
      {"Notes", "cash", false, true, {"contacts.notes", "contacts.RestrictedNotes"}, {12, 12}},
      {"Notes", "oak", false, false, {"contacts.notes"}, {12, 12}},
      {"All Fields", "ab123", false, true,
       {"addresses.calc_FullName", "addresses.CompanyName", "addresses.address", "addresses.PostCode",
        "contacts.phone", "contacts.mobile", "contacts.AlternatePhone", "contacts.email", "contacts.DefaultInvoiceRef",
        "contacts.notes", "contacts.RestrictedNotes"},
       {}},
      {"All Fields", "ab123", true, false,
       {"addresses.calc_FullName", "addresses.CompanyName", "addresses.address", "addresses.PostCode",
        "contacts.phone", "contacts.mobile", "contacts.AlternatePhone", "contacts.email", "contacts.DefaultInvoiceRef",
        "contacts.NINumber", "contacts.notes"},
       {12, 12}},
      {"All Fields", "removals", false, false,
       {"addresses.calc_FullName", "addresses.CompanyName", "addresses.address", "addresses.PostCode",
        "contacts.phone", "contacts.mobile", "contacts.AlternatePhone", "contacts.email", "contacts.DefaultInvoiceRef",
        "contacts.notes"},
       {1200}},
  };
  // Sorting by number gives each case a fixed row order, for example 12, 12, 112, 1200 for the
  // number search on "12".
  frame->ComboBox_Search_SortBy->setCurrentIndex(1);
  for (const auto& c : cases) {
    // The rights are set anew for each case because they decide the columns: the NI number joins
    // "All Fields" with the data right and the restricted notes join with the notes right. So
    // "ab123" finds contact 12 with the first right and nothing without it.
    currentOperator.setRight(OperatorRight::AllowAccessRestrictedContactData, c.dataRight);
    currentOperator.setRight(OperatorRight::AllowAccessRestrictedContactNotes, c.notesRight);
    advanced(c.within, c.text);
    std::string group = " where (";
    // For "Address" this builds " where (addresses.address like ? or addresses.PostCode like ?";
    // the closing bracket is added in the comparison below. The brackets keep the or terms
    // together before the status group is joined with and.
    for (size_t i = 0; i < c.columns.size(); ++i) group += (i ? " or " : "") + c.columns[i] + " like ?";
    EXPECT_EQ(tail(), group + " )" + kEveryGdpr + kNumberSort) << c.within << " " << c.text;
    EXPECT_EQ(values(), std::vector<std::string>(c.columns.size(), "%" + c.text + "%")) << c.within;
    EXPECT_EQ(listed(), c.rows) << c.within << " " << c.text;
  }
  EXPECT_TRUE(boxes.empty()) << boxes.last().text;
}

TEST_F(ContactsManager, TheGdprGroupTakesTheCheckedStatusesWithAllAsMinusOne) {
  frame->ComboBox_Search_SortBy->setCurrentIndex(1);
  // "(all)" is an entry like the others with the id -1, which no contact has, so checking it alone
  // lists nothing. It does not stand for the other statuses.
  const struct {
    std::vector<std::string> checked;
    std::string group;
    std::vector<int> rows;
  } cases[] = {
      {{"(all)"}, "(contacts.fkContactGDPRStatusId=-1 )", {}},
      {{"Anonymised"}, "(contacts.fkContactGDPRStatusId=3 )", {7}},
      {{"Anonymised", "Not yet asked"}, "(contacts.fkContactGDPRStatusId=3 or contacts.fkContactGDPRStatusId=1 )",
       {7, 112}},
  };
  for (const auto& c : cases) {
    checkOnlyGdpr(c.checked);
    byLetter("Surname", frame->ToolButton_All);
    EXPECT_EQ(tail(), " where " + c.group + " and addresses.system=0" + kNumberSort);
    // Number 7 has status 3 and number 112 status 1; the other contacts have status 2 and stay out
    // of all three cases.
    EXPECT_EQ(listed(), c.rows);
  }
  EXPECT_TRUE(boxes.empty()) << boxes.last().text;
}

TEST_F(ContactsManager, DateAddedIncludesTheWholeEndDay) {
  frame->ComboBox_Search_SortBy->setCurrentIndex(1);
  frame->CheckBox_Search_DateAdded->click();
  EXPECT_FALSE(frame->Panel_Search_DateAdded->isHidden());
  // Start and end on the same day still span 24 hours, since the statement adds one day to the end
  // and compares with less than: from 1 March 00:00 up to, but not including, 2 March 00:00.
  frame->DateTimePicker_Search_DateAddedStart->setDate(QDate(2024, 3, 1));
  frame->DateTimePicker_Search_DateAddedEnd->setDate(QDate(2024, 3, 1));
  byLetter("Surname", frame->ToolButton_All);
  EXPECT_EQ(tail(),
            " where contacts.ContactAddedDate>=CONVERT(datetime, '2024-03-01') and "
            "contacts.ContactAddedDate<CONVERT(datetime, '2024-03-01')+1" +
                kEveryGdpr + kNumberSort);
  // Added at 00:00 and at 17:45 on the day; not a second before it, nor at midnight after it.
  EXPECT_EQ(listed(), (std::vector<int>{7, 12, 12}));

  frame->DateTimePicker_Search_DateAddedEnd->setDate(QDate(2024, 3, 2));
  byLetter("Surname", frame->ToolButton_All);
  // Moving the end one day on brings in number 112, added at 2 March 00:00, while number 1200 from
  // 29 February stays out.
  EXPECT_EQ(listed(), (std::vector<int>{7, 12, 12, 112}));
  frame->CheckBox_Search_DateAdded->click();
  EXPECT_TRUE(frame->Panel_Search_DateAdded->isHidden());
}

TEST_F(ContactsManager, DataAgeListsContactsLastInteractedOnOrBeforeTheDay) {
  frame->ComboBox_Search_SortBy->setCurrentIndex(1);
  // Reset List offers the GDPR options' days (1460) back from today.
  EXPECT_EQ(frame->DateTimePicker_Search_LastInteractionDate->date(), QDate::currentDate().addDays(-1460));
  EXPECT_TRUE(frame->Panel_Search_DataAge->isHidden());
  frame->CheckBox_Search_FilterByDataAge->click();
  EXPECT_FALSE(frame->Panel_Search_DataAge->isHidden());
  // This is exactly the last interaction date of number 112, so the result shows whether the day
  // itself is included.
  frame->DateTimePicker_Search_LastInteractionDate->setDate(QDate(2020, 1, 15));
  byLetter("Surname", frame->ToolButton_All);
  EXPECT_EQ(tail(), " where (contacts.fkContactGDPRStatusId=-1 or contacts.fkContactGDPRStatusId=3 or "
                    "contacts.fkContactGDPRStatusId=2 or contacts.fkContactGDPRStatusId=1 ) and "
                    "contacts.LastInteractionDate<=CONVERT(datetime, '2020-01-15') and addresses.system=0" +
                        kNumberSort);
  // Number 8 was last dealt with in 2019 and 112 on the day itself. Number 1200 has the empty date
  // 1980-01-01, which compares as a very old one and is therefore listed.
  EXPECT_EQ(listed(), (std::vector<int>{8, 112, 1200}));

  // The days come from the GDPR options.
  exec("update GDPROptions set DefaultContactsInteractionAgeDays = 30");
  // Reset List reads the option again, so the new 30 days show without a new frame. It also
  // switches the filter off and hides its panel.
  frame->ToolButton_ResetList->trigger();
  EXPECT_EQ(frame->DateTimePicker_Search_LastInteractionDate->date(), QDate::currentDate().addDays(-30));
  EXPECT_FALSE(frame->CheckBox_Search_FilterByDataAge->isChecked());
  EXPECT_TRUE(frame->Panel_Search_DataAge->isHidden());
}

TEST_F(ContactsManager, LettersZeroAndAll) {
  frame->ComboBox_Search_SortBy->setCurrentIndex(1);
  // All eleven addresses by contact number, with 12 twice for its two addresses.
  const std::vector<int> every = {7, 8, 9, 10, 11, 12, 12, 13, 14, 112, 1200};
  const struct {
    std::string listBy;
    char letter;  // '0', '*' or A to Z
    std::string condition;
    std::vector<int> rows;
  } cases[] = {
      // Letters ignore letter case.
      {"Surname", 'A', "surname like 'A%'", {7}},
      {"Surname", 'H', "surname like 'H%'", {12, 12}},
      // "0": empty names and names beginning with anything but a letter.
      {"Surname", '0', "(surname not like '[a-z]%')", {11, 1200}},
      {"First Name", 'Z', "FirstName like 'Z%'", {7}},
      {"First Name", '0', "(FirstName not like '[a-z]%')", {1200}},
      {"First Name or Surname", 'H', "(FirstName like 'H%' or surname like 'H%')", {12, 12, 14}},
      {"First Name or Surname", '0', "(FirstName not like '[a-z]%' or surname not like '[a-z]%')", {11, 1200}},
      {"Company Name", 'O', "CompanyName like 'O%'", {112}},
      {"Company Name", '0', "(CompanyName not like '[a-z]%')", {7, 8, 9, 10, 11, 12, 12, 13, 14, 1200}},
      {"Surname", '*', "", every},
  };
  for (const auto& c : cases) {
    // '0' and '*' stand for the two extra buttons; anything else must be a capital letter for the
    // lookup of the button to be valid.
    QToolButton* button = c.letter == '0' ? frame->ToolButton_0to9 : c.letter == '*' ? frame->ToolButton_All : letter(c.letter);
    byLetter(c.listBy, button);
    EXPECT_EQ(frame->getCurrentLetter(), c.letter == '*' ? "" : std::string(1, c.letter));
    // Without a letter condition the status group comes first. substr(6) takes off the leading "
    // and (" and " where (" is put in its place, so the rest of the text is shared by both forms.
    const std::string expected =
        c.condition.empty() ? " where (" + kEveryGdpr.substr(6) : " where " + c.condition + kEveryGdpr;
    EXPECT_EQ(tail(), expected + kNumberSort) << c.listBy << " " << c.letter;
    EXPECT_EQ(listed(), c.rows) << c.listBy << " " << c.letter;
    // The last letter clicked stays down; "*" leaves none down.
    if (c.letter != '*') {
      EXPECT_TRUE(button->isChecked());
    }
  }
  // This depends on the "*" case being the last in the table; after a letter or "0" that button
  // would still be down.
  EXPECT_EQ(frame->ButtonGroup_Letters->checkedButton(), nullptr);

  // "0" is one term: the filters after it apply to all of it.
  choose(frame->ComboBox_Search_Region, "(not specified)");
  byLetter("Surname", frame->ToolButton_0to9);
  // Of the two rows found under "0", the one with number 11 is in Thornby and number 1200 has no
  // region given, so the region filter must leave just the second.
  EXPECT_EQ(listed(), std::vector<int>{1200});
  EXPECT_TRUE(boxes.empty()) << boxes.last().text;
}

TEST_F(ContactsManager, MemberListsByTheirDates) {
  const std::string members = " where addresses.system=0 and contacts.IsMember=1";
  const std::string emptyDate = "CONVERT(datetime, '1980-01-01')";
  // Built with the same function as the dates of the fixture's members, so statement and rows
  // agree on which day is today.
  const std::string today = "CONVERT(datetime, '" + day(0) + "')";
  // A pointer to member lets the table name a button of the frame; it is joined with the test's
  // frame at the click.
  const struct {
    QPushButton* Frame::*button;
    std::string tail;
    std::vector<int> rows;  // sorted
  } cases[] = {
      {&Frame::Button_Members_ListAll, members, {7, 8, 9, 10, 11, 13, 14, 1200}},
      // Open starts and ends; ending today is still active; the deferred one is not yet.
      {&Frame::Button_Members_ListActive,
       members + " and ((contacts.ValidFrom=" + emptyDate + " or contacts.ValidFrom<=" + today +
           ") and (contacts.ValidTo=" + emptyDate + " or contacts.ValidTo>=" + today + ")) order by addresses.surname",
       {7, 9, 10, 11, 14, 1200}},
      // A membership without an end has not expired; ending today has not either.
      {&Frame::Button_Members_ListExpired,
       members + " and contacts.ValidTo<" + today + " and contacts.ValidTo<>" + emptyDate + " order by contacts.ValidTo",
       {8}},
      // Ending today and ending in exactly 30 days are not expiring.
      {&Frame::Button_Members_ListExpiring,
       members + " and (contacts.ValidTo>" + today + " and contacts.ValidTo<CONVERT(datetime, '" + day(30) +
           "')) order by contacts.ValidTo",
       {11}},
  };
  for (const auto& c : cases) {
    (frame.get()->*c.button)->click();
    EXPECT_EQ(tail(), c.tail);
    EXPECT_TRUE(values().empty());
    // The statements order by surname, by end date or not at all, so the numbers are sorted before
    // they are compared with the table.
    EXPECT_EQ(sorted(listed()), c.rows) << c.tail;
  }

  // The pattern matches anywhere in the number: 5012 and 6012 contain "012". Ordered by member
  // number they are contacts 7 and 8.
  frame->Edit_Members_MemberNum->setText("012");
  frame->Button_Members_FindMemberNum->click();
  EXPECT_EQ(tail(), members + " and contacts.MemberNum like ? order by contacts.MemberNum");
  EXPECT_EQ(values(), std::vector<std::string>{"%012%"});
  EXPECT_EQ(listed(), (std::vector<int>{7, 8}));
  EXPECT_TRUE(boxes.empty()) << boxes.last().text;
}

TEST_F(ContactsManager, FixedListsIgnoreEveryAdvancedFilter) {
  // Filters that would leave nothing.
  choose(frame->ComboBox_Search_ContactType, "Individual");
  choose(frame->ComboBox_Search_Region, "Thornby");
  frame->CheckBox_Search_Flagged->setChecked(true);
  frame->CheckBox_Search_HasCompanyName->setChecked(true);
  frame->CheckBox_Search_DateAdded->setChecked(true);
  // With no status checked a letter list is refused, so this also shows that the fixed lists do
  // not ask for a status at all.
  frame->JvCheckedComboBox_Search_GDPRStatus->setAllChecked(false);
  const struct {
    QPushButton* Frame::*button;
    std::string condition;
    std::vector<int> rows;
  } cases[] = {
      {&Frame::Button_GiftAid_ListContacts, "contacts.fkGiftAidDonorTypeId=2", {112}},
      {&Frame::Button_Standing_OutstandingInvoices, "contacts.calc_TotalOutstanding>0", {12, 12}},
      {&Frame::Button_Standing_InvoicesInCredit, "contacts.calc_TotalOutstanding<0", {112}},
      {&Frame::Button_Credit_PositiveBalance, "contacts.calc_CreditBalance>0", {112}},
      {&Frame::Button_Credit_NegativeBalance, "contacts.calc_CreditBalance<0", {1200}},
      {&Frame::Button_MailingList, "contacts.MailingList=1", {8, 12, 12}},
      {&Frame::Button_Members_ListAll, "contacts.IsMember=1", {7, 8, 9, 10, 11, 13, 14, 1200}},
  };
  for (const auto& c : cases) {
    (frame.get()->*c.button)->click();
    // The whole tail is compared, so a single condition left over from the filters set above would
    // fail the case.
    EXPECT_EQ(tail(), " where addresses.system=0 and " + c.condition);
    EXPECT_EQ(sorted(listed()), c.rows) << c.condition;
  }
  EXPECT_TRUE(boxes.empty()) << boxes.last().text;
}

TEST_F(ContactsManager, InvoiceReferenceWithAndWithoutBlanks) {
  // The typed text is compared with the reference as stored and with the stored blanks taken out,
  // but is itself left unchanged. "AH0107" matches "AH 0107" through the second comparison, while
  // "ON 2024" matches "ON2024" through neither.
  const struct {
    std::string typed;
    std::vector<int> rows;
  } cases[] = {
      {"AH0107", {12, 12}},  // stored "AH 0107"
      {"ah 0107", {12, 12}},
      {"ON 2024", {}},  // stored "ON2024": a typed blank is searched
      {"on20", {112}},
  };
  for (const auto& c : cases) {
    frame->Edit_Basic_DefaultInvoiceRef->setText(toQ(c.typed));
    QTest::keyClick(frame->Edit_Basic_DefaultInvoiceRef, Qt::Key_Return);
    EXPECT_EQ(tail(), " where addresses.system=0 and (contacts.DefaultInvoiceRef like ? or "
                      "replace(contacts.DefaultInvoiceRef, ' ', '') like ? )");
    // The same pattern is bound twice, once for each of the two comparisons.
    EXPECT_EQ(values(), std::vector<std::string>(2, "%" + c.typed + "%"));
    EXPECT_EQ(sorted(listed()), c.rows) << c.typed;
    EXPECT_TRUE(frame->Button_Basic_FindInvoiceRef->isEnabled());
  }
  EXPECT_TRUE(boxes.empty()) << boxes.last().text;
}

// ---- typed text -----------------------------------------------------------------------------------

TEST_F(ContactsManager, TypedTextIsABoundPatternAndKeepsItsWildcards) {
  // Created before the first search, so that it sees the traces of all statements that follow.
  testsupport::TraceCounter trace;
  const struct {
    std::string within;
    std::string typed;
    std::vector<int> rows;
  } cases[] = {
      {"Name", "o'n", {112}},
      {"Name", "'; delete from contacts; --", {}},
      // "%" and "_" are wildcards; a class in brackets matches one of its letters.
      {"Address", "unit%estate", {1200}},
      {"Address", "50%off", {112}},
      {"Address", "unit b_", {1200}},
      {"Address", "unit [ab]2", {1200}},
      {"Address", "unit [cd]2", {}},
      {"Address", "[", {}},
  };
  for (const auto& c : cases) {
    choose(frame->ComboBox_Basic_SearchWithin, c.within);
    frame->Edit_Basic_SearchText->setText(toQ(c.typed));
    QTest::keyClick(frame->Edit_Basic_SearchText, Qt::Key_Return);
    // The typed text must reach the database as a bound value and not as part of the statement, so
    // it may not be found in the statement's text.
    EXPECT_EQ(frame->getQuery().getText().find(c.typed), std::string::npos) << c.typed;
    EXPECT_EQ(values(), std::vector<std::string>{"%" + c.typed + "%"});
    EXPECT_EQ(sorted(listed()), c.rows) << c.typed;
    EXPECT_EQ(trace.count(c.typed), 0) << c.typed;
  }
  // The fixture's ten contacts and the one the database starts with: the typed delete was searched
  // for as a text and not carried out.
  EXPECT_EQ(DataModule_SQLServer->selectInteger("select count(*) from contacts"), 11);
  // "[ops]" is a class: any note holding an o, a p or an s; "[[]" is the bracket itself.
  advanced("Notes", "[ops]");
  // Both notes hold letters of the class: "Likes oak furniture" belongs to number 12 with its two
  // addresses, and the other to number 1200.
  EXPECT_EQ(sorted(listed()), (std::vector<int>{12, 12, 1200}));
  advanced("Notes", "[[]ops]");
  // With the first bracket escaped the pattern asks for the text "[ops]" itself, which stands in
  // the note of number 1200 as "[Ops]"; letter case makes no difference.
  EXPECT_EQ(listed(), std::vector<int>{1200});
  frame->Edit_Members_MemberNum->setText("0'1");
  frame->Button_Members_FindMemberNum->click();
  // The support mode traced every statement, with the placeholders in place of the texts.
  EXPECT_GT(trace.count("like ?"), 8);
  for (const char* typed : {"[ops]", "[[]ops]", "0'1"}) EXPECT_EQ(trace.count(typed), 0) << typed;
  EXPECT_TRUE(boxes.empty()) << boxes.last().text;
}

// ---- the list ----------------------------------------------------------------------------------------

TEST_F(ContactsManager, TheContactCountCountsChangesOfContactFromLineToLine) {
  // The surnames are chosen so that Baker, of contact 31, sorts between Adams and Cole, both of
  // contact 30.
  addContact({.id = 20, .number = 30});
  addAddress({.id = 20, .contactId = 20, .surname = "Aaa-Adams", .address = "1 Lane"});
  addAddress({.id = 21, .contactId = 20, .sortOrder = 2, .surname = "Aaa-Cole", .address = "2 Lane"});
  addContact({.id = 21, .number = 31});
  addAddress({.id = 22, .contactId = 21, .surname = "Aaa-Baker", .address = "3 Lane"});
  choose(frame->ComboBox_Basic_SearchWithin, "Name");
  frame->Edit_Basic_SearchText->setText("aaa-");
  frame->ComboBox_Basic_SortBy->setCurrentIndex(0);
  frame->Button_Basic_Search->click();
  EXPECT_EQ(listed(), (std::vector<int>{30, 31, 30}));
  // By surname the lines read 30, 31, 30: the contact changes at each line and the count is 3.
  EXPECT_EQ(frame->getContactCount(), 3);
  EXPECT_EQ(frame->Frame_TopBar1->getCaption(), "Contacts Manager - Viewing 3 Addresses (3 unique contacts)");
  frame->ComboBox_Basic_SortBy->setCurrentIndex(1);
  frame->Button_Basic_Search->click();
  EXPECT_EQ(listed(), (std::vector<int>{30, 30, 31}));
  // By number the two lines of contact 30 are neighbours, so the same three addresses now count 2.
  EXPECT_EQ(frame->getContactCount(), 2);
  EXPECT_EQ(frame->Frame_TopBar1->getCaption(), "Contacts Manager - Viewing 3 Addresses (2 unique contacts)");
}

TEST_F(ContactsManager, CellsColoursAndRecords) {
  // The cells checked below belong to many different fields, and each of them must be shown to
  // have a position.
  showAllColumns();
  frame->ComboBox_Search_SortBy->setCurrentIndex(1);
  byLetter("Surname", frame->ToolButton_All);
  RecordListView* list = frame->RzListView_Contacts;
  ASSERT_EQ(list->rowCount(), 11);
  QAbstractItemModel* model = list->model();

  // A flagged contact is red with image 0; the others keep the list's colour and no image.
  const int flagged = rowOfAddress(4), plain = rowOfAddress(2);
  EXPECT_EQ(model->data(model->index(flagged, 0), Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
  EXPECT_FALSE(model->data(model->index(flagged, 0), Qt::DecorationRole).value<QIcon>().isNull());
  // The model gives no colour of its own for a plain line, which leaves the choice to the view,
  // whereas the record behind the line holds the palette's text colour.
  EXPECT_FALSE(model->data(model->index(plain, 0), Qt::ForegroundRole).isValid());
  EXPECT_TRUE(model->data(model->index(plain, 0), Qt::DecorationRole).value<QIcon>().isNull());
  EXPECT_EQ(frame->getRowAt(flagged)->textColour, QColor(255, 0, 0));
  EXPECT_EQ(frame->getRowAt(plain)->textColour, frame->palette().color(QPalette::Text));
  EXPECT_EQ(cell(flagged, Frame::kColFlagged), "Yes");
  EXPECT_EQ(cell(plain, Frame::kColFlagged), "");

  // The records behind the lines.
  const contactsListViewEntryData_t& hollis = *frame->getRowAt(rowOfAddress(3));
  EXPECT_EQ(hollis.addressId, 3);
  EXPECT_EQ(hollis.contactId, 2);
  EXPECT_EQ(hollis.contactNumber, 12);
  EXPECT_EQ(hollis.fullName, "Mrs Ann Hollis");
  // The address is stored on several lines; in the record and in the list the line breaks become
  // ", ".
  EXPECT_EQ(hollis.addressLine, "Flat 2, Mill Lane, Thornby");
  EXPECT_EQ(hollis.postCode, "QX2 2BB");
  EXPECT_EQ(hollis.contactTypeName, "Individual");
  EXPECT_EQ(hollis.giftAidDonorTypeId, 3);
  EXPECT_EQ(hollis.lastInteractionType, 3);
  EXPECT_EQ(dateToSqlText(hollis.lastInteractionDate), "2024-05-01");

  // Address 5 is the member with empty start and end dates, needed for the "None" cells; address 2
  // belongs to a contact that is not a member.
  const int removals = rowOfAddress(5);
  const struct {
    int row;
    int column;
    std::string text;
  } cells[] = {
      {plain, Frame::kColContactNumber, "12"},
      {plain, Frame::kColType, "Individual"},
      {flagged, Frame::kColStatus, "Do not deliver"},
      {plain, Frame::kColGdprStatus, "Consent given"},
      {plain, Frame::kColAddress, "1 High Street, Kestlebury"},
      {plain, Frame::kColOutstanding, "£18.00"},
      {flagged, Frame::kColOutstanding, "-£3.00"},
      {flagged, Frame::kColCredit, "£5.00"},
      {plain, Frame::kColDateAdded, "2024-03-01"},
      {plain, Frame::kColGiftAidType, "Gift Aid donor"},
      {plain, Frame::kColHearSource, "Leaflet"},
      {plain, Frame::kColInvoiceRef, "AH 0107"},
      {plain, Frame::kColLastInteraction, "Invoice"},
      {plain, Frame::kColAddressId, "2"},
      {plain, Frame::kColContactId, "2"},
      // A non-member's dates are "N/A"; a member's empty dates "None"; an empty interaction date
      // is shown as it is.
      {plain, Frame::kColMember, ""},
      {plain, Frame::kColValidFrom, "N/A"},
      {plain, Frame::kColValidTo, "N/A"},
      {removals, Frame::kColMember, "Yes"},
      {removals, Frame::kColValidFrom, "None"},
      {removals, Frame::kColValidTo, "None"},
      {removals, Frame::kColLastInteracted, "1980-01-01"},
      {rowOfAddress(6), Frame::kColValidTo, day(100)},
      {plain, Frame::kColNiNumber, "[restricted]"},
  };
  for (const auto& c : cells) EXPECT_EQ(cell(c.row, c.column), c.text) << c.column;

  // The cells were filled while the right was off. Refresh List repeats the statement and fills
  // them again, now with the number in place of "[restricted]".
  currentOperator.setRight(OperatorRight::AllowAccessRestrictedContactData, true);
  frame->ToolButton_Refresh->trigger();
  EXPECT_EQ(cell(rowOfAddress(2), Frame::kColNiNumber), "AB123456C");

  // A click on a heading sorts the lines; the records follow them.
  const int surnames = column(Frame::kColSurname);
  list->header()->sectionClicked(surnames);
  EXPECT_EQ(fromQ(list->text(0, surnames)), "");
  EXPECT_EQ(frame->getRowContactId(0), 4);
  // One past the last line gives a null record, and an impossible row number gives the contact id
  // -1, so callers can test for both.
  EXPECT_EQ(frame->getRowAt(list->rowCount()), nullptr);
  EXPECT_EQ(frame->getRowContactId(-1), -1);
}

TEST_F(ContactsManager, ThreeThousandRowsLoadWithoutAQuestionAndMoreAskFirst) {
  // With the 11 addresses of the fixture, 3000 in all.
  DataModule_SQLServer->beginTransaction();
  // 11 + 2989 makes exactly 3000, the largest number that loads without a question. The sort
  // orders go on from 3 because contact 2 already uses 1 and 2.
  for (int i = 0; i < 2989; ++i)
    exec("insert into addresses (AddressId, fkContactId, SortOrder, surname, address) values (?, 2, ?, 'Many', 'Row')",
         {100 + i, 3 + i});
  DataModule_SQLServer->commitTransaction();
  byLetter("Surname", frame->ToolButton_All);
  EXPECT_TRUE(boxes.empty()) << boxes.last().text;
  ASSERT_EQ(frame->RzListView_Contacts->rowCount(), 3000);
  // A line is selected and its address remembered, to show later that a refused reload leaves the
  // selection alone.
  frame->RzListView_Contacts->setCurrentRow(5);
  const int selectedAddress = frame->getSelectedAddressId();

  // The 3001st row takes the list over the limit; its id 5000 is clear of the inserted ones, which
  // end at 3088.
  exec("insert into addresses (AddressId, fkContactId, SortOrder, surname, address) values (5000, 2, 5000, 'Many', 'Row')");
  // The answer is queued before the refresh, because the question is asked while the refresh is
  // still running.
  boxes.answerNext(MsgNo);
  frame->ToolButton_Refresh->trigger();
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Confirm");
  EXPECT_EQ(boxes.last().text,
            "This will return 3001 records which may take some time.  Are you sure that you want to continue?");
  // After No the old 3000 lines, their records and the selection all remain; just the caption goes
  // back to the bare title.
  EXPECT_EQ(frame->RzListView_Contacts->rowCount(), 3000);
  EXPECT_EQ(frame->getRows().size(), 3000u);
  EXPECT_EQ(frame->getSelectedAddressId(), selectedAddress);
  EXPECT_EQ(frame->Frame_TopBar1->getCaption(), "Contacts Manager");

  boxes.answerNext(MsgYes);
  frame->ToolButton_Refresh->trigger();
  // After Yes the same refresh loads all rows, and the loading state must be over when it returns.
  EXPECT_EQ(frame->RzListView_Contacts->rowCount(), 3001);
  EXPECT_EQ(frame->getSelectedRowIndexes(), std::vector<int>{5}) << "Refresh List keeps the selected position";
  EXPECT_FALSE(frame->isLoading());
}

TEST_F(ContactsManager, RefreshListRepeatsTheLastSearchWithItsValues) {
  testsupport::TraceCounter trace;
  // Before the first search there is no statement to repeat, so the list stays empty and the
  // database is not asked.
  frame->ToolButton_Refresh->trigger();
  EXPECT_EQ(frame->RzListView_Contacts->rowCount(), 0);
  EXPECT_EQ(trace.count("SELECT"), 0) << "no search yet: nothing runs";

  choose(frame->ComboBox_Basic_SearchWithin, "Name");
  frame->Edit_Basic_SearchText->setText("o'neill");
  frame->Button_Basic_Search->click();
  ASSERT_EQ(listed(), std::vector<int>{112});
  frame->ToolButton_ResetList->trigger();
  EXPECT_EQ(frame->RzListView_Contacts->rowCount(), 0);
  EXPECT_EQ(frame->Frame_TopBar1->getCaption(), "Contacts Manager - No Addresses Loaded");
  EXPECT_EQ(frame->Edit_Basic_SearchText->text(), "");
  // Reset List emptied the list and the edit but kept the last statement with its bound value. The
  // refresh therefore finds O'Neill again although the edit is now blank.
  frame->ToolButton_Refresh->trigger();
  EXPECT_EQ(listed(), std::vector<int>{112});
  EXPECT_EQ(frame->RzListView_Contacts->rowCount(), 1);
  EXPECT_TRUE(boxes.empty()) << boxes.last().text;
}

TEST_F(ContactsManager, ResetListWritesItsStepsAndFillsTheLookups) {
  // The steps are written to this window, so it has to exist before Reset List is triggered.
  TForm_Output output;
  frame->ToolButton_ResetList->trigger();
  std::vector<std::string> lines;
  for (const QString& line : output.RichEdit1->toPlainText().split('\n', Qt::SkipEmptyParts)) lines.push_back(fromQ(line));
  EXPECT_EQ(lines, (std::vector<std::string>{
                              "Populate contact types combo...", "Populate contact statuses combo...",
                              "Populate hear sources combo...", "Populate regions combo...",
                              "Populate GDPR status checked combo...", "Populate last ineration date...",
                              "Populate date added range pickers...", "Populate checkboxes...",
                              "Populate gift aid types combo...", "Clearing contacts ListView...",
                              "Cleared contacts ListView"}));
  EXPECT_EQ(fromQ(frame->ComboBox_Search_ContactType->currentText()), "(all)");
  // "(all)", the type the database starts with and the "Organisation" added by the fixture.
  EXPECT_EQ(frame->ComboBox_Search_ContactType->count(), 3);
  EXPECT_EQ(fromQ(frame->ComboBox_Search_Region->itemText(1)), "(not specified)");
  EXPECT_EQ(fromQ(frame->ComboBox_Search_GiftAidType->currentText()), "(all)");
  TCheckedComboBox* gdpr = frame->JvCheckedComboBox_Search_GDPRStatus;
  ASSERT_EQ(gdpr->count(), 4);
  // All four entries start checked, "(all)" included, which is why the usual status group begins
  // with -1.
  for (int i = 0; i < gdpr->count(); ++i) EXPECT_TRUE(gdpr->isChecked(i));
  EXPECT_EQ(frame->DateTimePicker_Search_DateAddedStart->date(), QDate::currentDate().addDays(-365));
  EXPECT_EQ(frame->DateTimePicker_Search_DateAddedEnd->date(), QDate::currentDate());
  EXPECT_EQ(frame->ComboBox_Basic_SortBy->currentIndex(), localOptions.contactsBasicSortField);
}

// ---- refusals --------------------------------------------------------------------------------------

TEST_F(ContactsManager, RefusalsLeaveTheLastSearch) {
  // A successful search comes first, so each refusal can be measured against a known statement and
  // a known list.
  choose(frame->ComboBox_Basic_SearchWithin, "Name");
  frame->Edit_Basic_SearchText->setText("hollis");
  frame->Button_Basic_Search->click();
  const std::string last = frame->getQuery().getText();
  ASSERT_EQ(listed(), (std::vector<int>{12, 12}));

  const struct {
    std::function<void()> act;
    std::string caption;
    std::string text;
  } cases[] = {
      {[&] {
         // The statuses are checked again at the end of the step; otherwise the advanced search of
         // the next cases would start from an empty choice.
         frame->JvCheckedComboBox_Search_GDPRStatus->setAllChecked(false);
         byLetter("Surname", letter('H'));
         frame->JvCheckedComboBox_Search_GDPRStatus->setAllChecked(true);
       },
       "No GDPR Statuses Selected", "Please select at least one GDPR Status."},
      {[&] { advanced("NI Number", "AB"); }, "Permission Not Set",
       "You cannot search on the NI Number field because it is restricted data.  You need the \"Allow Access Contact "
       "Restricted Data\" permission set."},
      // The Gift Aid type does not count as a choice.
      {[&] {
         // The type is set back to "(all)" afterwards, so that it does not filter the region
         // search at the end of the test.
         choose(frame->ComboBox_Search_GiftAidType, "Gift Aid donor");
         advanced("Name", "");
         frame->ComboBox_Search_GiftAidType->setCurrentIndex(0);
       },
       "",
       "Please enter some text to search for or select a contact type/region.\n\nTo list contacts without searching "
       "use the \"List by Letter\" tab."},
      {[&] {
         frame->Edit_Basic_SearchText->clear();
         frame->Button_Basic_Search->click();
       },
       "No Search Text", "Please enter some text to search for."},
      {[&] {
         // Text set from code is not filtered the way typed keys are, so "12.5" reaches the
         // button's own check, which has to refuse it.
         frame->Edit_Basic_ContactNumber->setText("12.5");
         frame->Button_Basic_FindContactNumber->click();
       },
       "Invalid Contact Number", "'12.5' is not a valid contact/donor number."},
      {[&] {
         // This is a well-formed number that no contact has, so the refusal comes from the lookup
         // and not from the check of the text.
         frame->Edit_Basic_ContactNumber->setText("999");
         frame->Button_Basic_FindContactNumber->click();
       },
       "Not Found", "Contact number not found"},
      {[&] {
         frame->Edit_Basic_ContactNumber->clear();
         frame->Button_Basic_FindContactNumber->click();
       },
       "", "Please enter a contact/donor number to lookup"},
      {[&] {
         frame->Edit_Basic_DefaultInvoiceRef->clear();
         frame->Button_Basic_FindInvoiceRef->click();
       },
       "", "Please enter a full or partial default invoice reference"},
      {[&] {
         frame->Edit_Members_MemberNum->clear();
         frame->Button_Members_FindMemberNum->click();
       },
       "", "Please enter a whole or partial member number to search for."},
  };
  for (const auto& c : cases) {
    // Cleared for each case, so that the count of one below belongs to this step alone.
    boxes.clear();
    c.act();
    ASSERT_EQ(boxes.count(), 1u) << c.text;
    EXPECT_EQ(boxes.last().caption, c.caption);
    EXPECT_EQ(boxes.last().text, c.text);
    EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
    // Both the statement and the listed rows must be those of the first search; a refusal may not
    // leave a half-built statement for Refresh List to run.
    EXPECT_EQ(frame->getQuery().getText(), last) << c.text;
    EXPECT_EQ(listed(), (std::vector<int>{12, 12})) << c.text;
  }
  boxes.clear();
  frame->ToolButton_Refresh->trigger();
  EXPECT_EQ(listed(), (std::vector<int>{12, 12}));

  // Find works again after the refused number; Enter finds, letters never reach the edit.
  EXPECT_TRUE(frame->Button_Basic_FindContactNumber->isEnabled());
  frame->Edit_Basic_ContactNumber->clear();
  QTest::keyClicks(frame->Edit_Basic_ContactNumber, "1x2");
  EXPECT_EQ(frame->Edit_Basic_ContactNumber->text(), "12");
  QTest::keyClick(frame->Edit_Basic_ContactNumber, Qt::Key_Return);
  // The typed 12 is a contact number and is first turned into the contact's id, here 2. Searching
  // by that id brings up both addresses.
  EXPECT_EQ(tail(), " where addresses.system=0 and addresses.fkContactId=2");
  EXPECT_EQ(listed(), (std::vector<int>{12, 12}));

  // An empty text with a region chosen lists that region.
  choose(frame->ComboBox_Search_Region, "Kestlebury");
  advanced("Name", "");
  // With no text there is no like group and the region opens the condition. Contact 12 appears
  // once, since just its first address is in Kestlebury, next to 112.
  EXPECT_EQ(tail(), " where addresses.fkRegionId=2" + kEveryGdpr + kSurnameSort);
  EXPECT_EQ(sorted(listed()), (std::vector<int>{12, 112}));
  EXPECT_TRUE(boxes.empty()) << boxes.last().text;
}

// ---- layout -------------------------------------------------------------------------------------------

TEST_F(ContactsManager, ThePageControlIsAsTallAsItsPageAndTheListTakesTheRest) {
  // The size is fixed and the window really shown, because the positions compared below are not
  // settled until the layout has run.
  frame->resize(1400, 900);
  frame->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
  QTabWidget* pages = frame->RzPageControl1;
  // The Credit page is the short one: its height and the top of the list serve as the measure for
  // the taller Advanced page.
  pages->setCurrentWidget(frame->TabSheet_Credit);
  const int shortHeight = pages->height();
  const int shortListTop = frame->RzListView_Contacts->y();
  EXPECT_GT(shortListTop, pages->y() + shortHeight - 1);

  pages->setCurrentWidget(frame->TabSheet_Advanced);
  EXPECT_GT(pages->height(), shortHeight + 40);
  // The gap between the pages and the list must be the same for both, so the list moves down by
  // just as much as the page control grows.
  EXPECT_EQ(frame->RzListView_Contacts->y() - (pages->y() + pages->height()), shortListTop - (pages->y() + shortHeight));
  EXPECT_GT(frame->RzListView_Contacts->y(), shortListTop + 40);
  // A Qt rectangle's bottom is its top plus height minus 1, so this equals the last pixel row of
  // the frame and the list fills the rest.
  EXPECT_EQ(frame->RzListView_Contacts->geometry().bottom(), frame->height() - 1);
  // Every control of the page is inside it.
  for (QWidget* w : {static_cast<QWidget*>(frame->Panel_Search_DataAge), static_cast<QWidget*>(frame->RzPageControl_AdvancedMode)})
    EXPECT_LE(w->geometry().bottom(), frame->TabSheet_Advanced->height()) << fromQ(w->objectName());
  // Switching to the Advanced page puts the cursor into its search edit, ready for typing.
  EXPECT_EQ(frame->Edit_Search_SearchFor, QApplication::focusWidget());

  // The custom page never shows.
  EXPECT_FALSE(pages->isTabVisible(pages->indexOf(frame->TabSheet_Custom)));
  EXPECT_TRUE(frame->ToolButton_Refresh->isEnabled());
  EXPECT_TRUE(frame->ToolButton_ResetList->isEnabled());
}

// ---- through the main window -----------------------------------------------------------------------

class ContactsManagerWindow : public testsupport::LoggedInMainWindow {
 protected:
  // The frame is found by its object name and belongs to the window, so the pointer must be asked
  // for again once the window has been replaced.
  Frame* manager() const { return form->findChild<Frame*>("Frame_ContactsManager1"); }
  // The trailing return character confirms the typed login; the page that follows shows that it
  // was accepted.
  void logIn() {
    QTest::keyClicks(form->EPOS_Frame_NumberEdit_Login->Edit_Value, "1234\r");
    ASSERT_EQ(form->JvPageControl_Login->currentWidget(), form->TabSheet_QVX);
  }

  // The program's sections, the contacts section among them, are registered at the test's start.
  testsupport::MessageBoxRecorder boxes;
  TForm_Output output;
};

TEST_F(ContactsManagerWindow, ColumnsAndSortChoicesSurviveLogOutLogInAndClosing) {
  Frame* frame = manager();
  ASSERT_NE(frame, nullptr);
  EXPECT_NE(fromQ(output.RichEdit1->toPlainText()).find("Initalising Contacts section..."), std::string::npos);
  EXPECT_EQ(frame->Frame_TopBar1->getCaption(), "Contacts Manager - No Addresses Loaded");
  EXPECT_EQ(frame->RzListView_Contacts->columnCount(), 19);
  // The demo's contacts are listed from the tab.
  form->JvPageControl_Main->setCurrentWidget(form->TabSheet_Contacts);
  frame->Edit_Basic_SearchText->setText("kestlebury");
  frame->Button_Basic_Search->click();
  EXPECT_GT(frame->RzListView_Contacts->rowCount(), 5);

  // The pages list the demo's contacts (none of them has its invoices in credit).
  for (QPushButton* button : {frame->Button_Members_ListAll, frame->Button_Members_ListActive,
                              frame->Button_Members_ListExpired, frame->Button_Members_ListExpiring,
                              frame->Button_GiftAid_ListContacts, frame->Button_Standing_OutstandingInvoices,
                              frame->Button_Credit_PositiveBalance, frame->Button_Credit_NegativeBalance,
                              frame->Button_MailingList}) {
    button->click();
    EXPECT_GT(frame->RzListView_Contacts->rowCount(), 0) << fromQ(button->objectName());
  }
  frame->RzPageControl_AdvancedMode->setCurrentWidget(frame->TabSheet_ListByLetter);
  frame->ToolButton_0to9->click();
  EXPECT_GE(frame->RzListView_Contacts->rowCount(), 3) << "the names beginning with digits and brackets";
  frame->Edit_Basic_ContactNumber->setText("12");
  frame->Button_Basic_FindContactNumber->click();
  EXPECT_EQ(frame->RzListView_Contacts->rowCount(), 1);

  // All fields are hidden and three shown again one by one. The order of the calls is the order of
  // the columns, which the log-in below must restore.
  FieldList chosen = frame->getColumns();
  chosen.hideAllFields();
  chosen.showField(Frame::kColSurname);
  chosen.showField(Frame::kColNiNumber);
  chosen.showField(Frame::kColContactNumber);
  frame->setColumns(chosen);

  form->logout();
  EXPECT_EQ(frame->RzListView_Contacts->rowCount(), 0);
  logIn();
  // Three columns instead of the 19 at the start show that the choice was read back and not reset
  // to the default.
  ASSERT_EQ(frame->RzListView_Contacts->columnCount(), 3);
  EXPECT_EQ(fromQ(frame->RzListView_Contacts->columnCaption(0)), "Surname");
  EXPECT_EQ(fromQ(frame->RzListView_Contacts->columnCaption(1)), "NI Number");
  EXPECT_EQ(fromQ(frame->RzListView_Contacts->columnCaption(2)), "Contact/Donor Num");

  // A stored column id the set does not know is skipped.
  form->logout();
  {
    // The values are changed between log-out and log-in, so the next log-in is the first to read
    // them.
    RegistryKey key;
    ASSERT_TRUE(key.openKey(fieldListKeyPath(fieldListSets::contactsManager), false));
    key.writeInteger("showFieldsCount", 3);
    // The stored positions count from 0, so this replaces the second column, the NI number, with
    // an unknown id. Surname and contact number then remain, in their order.
    key.writeInteger("showFieldId_1", 99);
    key.flush();
  }
  logIn();
  ASSERT_EQ(frame->RzListView_Contacts->columnCount(), 2);
  EXPECT_EQ(fromQ(frame->RzListView_Contacts->columnCaption(0)), "Surname");
  EXPECT_EQ(fromQ(frame->RzListView_Contacts->columnCaption(1)), "Contact/Donor Num");

  // The sort choices are kept when the window closes and offered at every later log-in.
  frame->ComboBox_Basic_SortBy->setCurrentIndex(1);
  frame->ComboBox_Search_SortBy->setCurrentIndex(1);
  form->close();
  // Closing alone leaves the window object alive; it has to be destroyed before a second main
  // window is made below.
  form.reset();
  EXPECT_EQ(localOptions.contactsBasicSortField, 1);
  EXPECT_EQ(localOptions.contactsAdvancedSortField, 1);
  // The options in memory are wiped, so a sort choice of 1 after the next log-in can come only
  // from what was stored.
  localOptions = localOptions_t{};
  form = std::make_unique<TForm_Main>();
  form->show();
  logIn();
  // The earlier frame went with the old window, so its pointer may no longer be used and the new
  // one is fetched.
  frame = manager();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->ComboBox_Basic_SortBy->currentIndex(), 1);
  EXPECT_EQ(frame->ComboBox_Search_SortBy->currentIndex(), 1);
  // The two columns left after the unknown id was skipped come back in the new window as well.
  EXPECT_EQ(frame->RzListView_Contacts->columnCount(), 2);
  EXPECT_TRUE(boxes.empty()) << boxes.last().text;
}

}  // namespace
