// Post-sale letters: the tracker's letter buttons, the checks and layout of each letter, its
// print, the marks on its items and its stored copy.
#include "giftaid/giftaidletters.h"

#include <QDate>
#include <QLocale>

#include <algorithm>
#include <array>
#include <exception>
#include <string_view>

#include "attachments/attachmentsdata.h"
#include "attachments/localcache.h"
#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "core/remoteoptions.h"
#include "giftaid/giftaiddeclarations.h"
#include "giftaid/giftaidtracker.h"
#include "giftaid/taxyearbreakdown.h"
#include "items/items.h"
#include "contacts/contactsdata.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "ui/listviewutils.h"
#include "ui/messageslist.h"
#include "ui/recordlist.h"
#include "ui/rtfgenerator.h"
#include "values/currencytext.h"
#include "values/datetimetext.h"
#include "values/utilities.h"

namespace giftaid {

namespace {

// The same donor type that applyDeclarationToPreviousItems requires.
constexpr int kGiftAidDonorType = 3;
// Items in this batch are unclaimed; makeLetters refuses to write about an item in any other.
constexpr int kPlaceholderBatchId = 1;

// Returns false so that a check can record its text and stop in one statement. generateLetters
// picks the text up through getLastError.
bool fail(const std::string& text) {
  setLastError(text);
  return false;
}

// Opens ds on the statement; false, with the data module's error as the last error, when it
// cannot run.
bool select(DataSet& ds, const std::string& sql) {
  if (DataModule_SQLServer && DataModule_SQLServer->RunSelectQuery(ds, sql)) return true;
  setLastError(DataModule_SQLServer ? DataModule_SQLServer->getLastError() : "Database is not open");
  return false;
}

void warn(TForm_MessagesList* messages, const std::string& text) {
  // The messages window may be null; the warning is then dropped.
  if (messages) messages->addMessage(text);
}

std::string yearDayText(DateTime d) { return fromQ(d.toQDate().toString("dd/MM/yyyy")); }

// The wording with every tag replaced, in one pass: a value goes in as it is, and a tag inside
// a value (a donor named "[total]") is not replaced again.
std::string mergeTags(const giftAidLetterData_t& letter, const std::string& letterText) {
  // The bullet lists are built once, before the scan, so wording that uses a list twice gets the
  // same text both times.
  std::string plain, detailed;
  for (const giftAidLetterItem_t& item : letter.items) {
    plain += "  - " + item.itemName + ".\n";
    detailed += "  - " + item.itemName + " (item " + std::to_string(item.itemNumber) + ") sold for " +
                formatCurrency(item.salePrice, true) + ".\n";
  }
  const Currency proceeds = letter.totalProceeds;
  const DateTime end = letter.taxYearEndDate;
  // The 14 must equal the number of entries. A spare slot would hold an empty tag, which matches
  // at any "[" and moves the position by 0, so the scan below would never end. The order of the
  // entries is free: each tag includes its closing bracket, so "[total]" cannot match the start of
  // "[total_proceeds]".
  const std::array<std::pair<std::string_view, std::string>, 14> tags = {{
      {"[donor_name]", letter.donorName},
      {"[total_proceeds]", formatCurrency(proceeds, false)},
      {"[total_claimed]", formatCurrency(giftAidClaimOn(proceeds), false)},
      // The claim on the whole of the letter's tax year, which is what the letter holds.
      {"[total_claimed_cumulative]", formatCurrency(giftAidClaimOn(proceeds), false)},
      {"[tax_year_end_date]", yearDayText(end)},
      {"[tax_year_end_year]", std::to_string(end.year())},
      {"[tax_year_end_month]", std::to_string(end.month())},
      {"[tax_year_end_day]", std::to_string(end.day())},
      {"[total]", formatCurrency(proceeds, false)},
      {"[items_total]", formatCurrency(proceeds, false)},
      {"[extra_total]", formatCurrency(letter.totalClaimed, false)},
      {"[items_plus_extra_total]", formatCurrency(proceeds + letter.totalClaimed, false)},
      {"[items_bullets]", plain},
      {"[items_bullets_detailed]", detailed},
  }};
  std::string out;
  out.reserve(letterText.size());
  size_t at = 0;
  while (at < letterText.size()) {
    bool replaced = false;
    if (letterText[at] == '[') {
      const std::string_view rest = std::string_view(letterText).substr(at);
      for (const auto& [tag, value] : tags) {
        if (!rest.starts_with(tag)) continue;
        out += value;
        at += tag.size();
        replaced = true;
        break;
      }
    }
    // A bracket that starts no known tag is copied like any other character, so "[foo]" appears in
    // the letter as it was typed.
    if (!replaced) out += letterText[at++];
  }
  return out;
}

// Reads the supplier address of the item and appends what it lacks for Gift Aid to problems.
bool readAddress(int itemId, const std::string& contactNumber, giftAidLetterData_t& letter, std::string& problems) {
  DataSet ds;
  // False means only that the query could not run. An address that falls short still returns true,
  // with the shortcomings in problems, and the caller decides.
  if (!select(ds, "EXEC sp_giftAid_getItemSupplierAddress @itemId=" + std::to_string(itemId))) return false;
  const bool found = !ds.eof();
  auto text = [&ds, found](const char* name) { return found ? ds.fieldByName(name).asString() : std::string(); };
  // An item without an address row is treated like one with the "no address" id. The fields then
  // read as empty, so the required ones are listed as missing too.
  const int addressId = found ? ds.fieldByName("AddressId").asInteger() : remoteOptions.NoAddressId;
  if (addressId == remoteOptions.NoAddressId)
    problems += "Contact Number " + contactNumber + ": No address specified for this contact/item.";
  if (text("title").empty()) problems += "TITLE, Title is required.  ";
  if (text("FirstName").empty()) problems += "FIRST NAME, First name (or initial) is required.  ";
  if (text("surname").empty()) problems += "SURNAME, Surname is required.  ";
  if (!text("CompanyName").empty())
    problems += "COMPANY NAME, Company name is NOT allowed (must be tax paying individual's home address).  ";
  if (text("address").empty())
    problems += "ADDRESS, Address is required (a house number + post code is the minimum requirement).  ";
  if (text("PostCode").empty()) problems += "POST CODE, Post code IS required for gift aid donors.  ";
  letter.donorName = text("calc_FullName");
  letter.donorAddress = splitAddressIntoLines(text("calc_NameAndAddress"));
  return true;
}

// The letter's items marked as sent today with the sale the tracker row holds: all of the year
// or, when a statement is refused, none (DatabaseError passes on).
void markItems(const taxYear_t& year) {
  TDataModule_SQLServer& module = mainDatabase();
  // Taken once, so the items of one letter carry the same date even if midnight passes during the
  // loop. The price and invoice stored with it are what claimRefusal later compares with the
  // item's last sale.
  const std::string today = dateToSqlText(DateTime::now());
  TransactionGuard transaction(module);
  for (const taxYearTransactionEntry_t& entry : year.entries)
    module.RunExecQuery("update items set fkGiftAidStatusId=3, GiftAidPostSaleLetterSent=1, GiftAidPostLetterDate='" +
                        today + "', GiftAidLetterSalePrice=" + formatCurrencyPlain(entry.amount) +
                        ", GiftAidLetterSaleInvoiceID=" + std::to_string(entry.invoiceId) +
                        " where ItemId=" + std::to_string(entry.itemId));
  transaction.commit();
}

// The copy of the letter in the rich-text window: a document of the donor with one file, saved
// into the local cache and sent to the server. Every failure is a warning.
void keepCopy(int donorContactId, const std::string& contactNumber, TForm_MessagesList* messages) {
  // Runs after the letter was printed and its items marked, so nothing here may undo that: a
  // problem ends in a warning, not in a failed letter.
  const std::string who = "WARNING: Contact Number " + contactNumber + " - ";
  int documentId = -1;
  try {
    documentId = createAttachment("Gift Aid Post-sale letter copy", -1, donorContactId, false, DateTime::emptyDate());
  } catch (const std::exception&) {
    documentId = -1;
  }
  if (documentId == -1) {
    warn(messages, who + "Unable to save letter copy.");
    return;
  }
  // The file name is made from the document id, which is why the document is created before the
  // file is written.
  const std::string fileName = makeAttachmentFileName(documentId, ".rtf");
  // The two names lead to the same file: the relative one is for the upload, the full one for
  // saving into the cache and for the warnings.
  const std::string relativeName = getContactAttachmentsSubfolder() + fileName;
  const std::string fullName = getContactAttachmentsCacheFolder() + fileName;
  createLocalCacheFolders();
  if (!Form_RTFGenerator->saveToFile(fullName)) {
    warn(messages, who + "Unable to save letter copy image to " + fullName + " COPY NOT SAVED!");
    return;
  }
  bool uploaded = false;
  try {
    uploaded = uploadFileFromCache(relativeName);
  } catch (const std::exception&) {
    uploaded = false;  // the server could not be reached
  }
  // Unlike a failed save, a failed upload doesn't end the routine; the file entry below is still
  // added to the document.
  if (!uploaded) warn(messages, who + "Unable to upload letter copy image to " + fullName + " COPY NOT SAVED!");
  int fileId = -1;
  try {
    fileId = createAttachmentFile(documentId, fileName, "Page 1", "");
  } catch (const std::exception&) {
    fileId = -1;
  }
  if (fileId == -1) warn(messages, who + "Unable to add letter copy attachment to database");
}

// Makes one letter per tax year for one donor. For each year the checks come first, then the
// print, the marks and the copy, so a refused year has printed and changed nothing. A false return
// stops the remaining years, but years finished before it stay printed and marked.
bool makeLetters(const TaxYearBreakdown& breakdown, int donorContactId, TForm_MessagesList* messages) {
  if (!Form_RTFGenerator) return fail("The letter cannot be laid out: the rich-text window is missing.");
  const std::string id = std::to_string(donorContactId);
  int contactNumber = 0;
  {
    DataSet ds;
    // The number is read on its own first, because the messages of the later checks name the donor
    // by it.
    if (!select(ds, "select ContactNumber from contacts where ContactId=" + id)) return false;
    if (ds.eof()) return fail("Donor/Contact id " + id + " not found");
    contactNumber = ds.fieldByName("ContactNumber").asInteger();
  }
  const std::string n = std::to_string(contactNumber);
  {
    DataSet ds;
    if (!select(ds, "select fkGiftAidDonorTypeId, GiftAidDeclarationScanned, ContactNumber from contacts where ContactId=" +
                        id))
      return false;
    if (ds.eof()) return fail("Donor/Contact id " + id + " not found");
    if (ds.fieldByName("fkGiftAidDonorTypeId").asInteger() != kGiftAidDonorType)
      return fail("Donor/Contact: " + n +
                  " - Contact is not a gift aid donor - change 'Gift Aid Type' in contact's properties.");
  }

  const std::string donor = "Donor/Contact: " + n + " - ";
  for (int y = 0; y < breakdown.getTaxYearCount(); ++y) {
    const taxYear_t year = breakdown.getTaxYear(y);
    giftAidLetterData_t letter;
    letter.contactNumber = contactNumber;
    letter.taxYearEndDate = year.endDate;
    std::string problems;
    // The address is read once per letter, from the year's first item, and that address heads the
    // letter for the whole year.
    bool addressRead = false;
    for (const taxYearTransactionEntry_t& entry : year.entries) {
      const std::string e = std::to_string(entry.itemId);
      const std::string m = std::to_string(entry.itemNumber);
      // Each item is checked against the database rather than trusted to the caller, since one
      // wrong row would put another donor's sale into this letter.
      const int supplier = getItemSupplierContactId(entry.itemId);
      if (supplier != donorContactId)
        return fail(donor + "Items are not from the same donor or DonorContactId was passed incorrectly.  Expected "
                            "contact ID " + id + ", actual contact ID " + std::to_string(supplier));
      const std::string name = getItemName(entry.itemId);
      {
        DataSet ds;
        if (!select(ds, "SELECT fkGiftAidBatchId FROM items WHERE ItemId=" + e)) return false;
        // An item whose row is gone is refused with the same text as one already claimed.
        if (ds.eof() || ds.fieldByName("fkGiftAidBatchId").asInteger() != kPlaceholderBatchId)
          return fail(donor + "Item " + m + " has already been claimed.");
      }
      Currency lineTotal;
      {
        DataSet ds;
        // Uses the same option and the same order by invoice id as claimItem, so letter and claim
        // choose between first and last invoice by one rule.
        if (!select(ds, "select top 1 cLineTotal from InvoiceLines where fkItemId=" + e + " order by fkInvoiceId " +
                            (remoteOptions.GiftAidUseFirstInvoice ? "ASC" : "DESC")))
          return false;
        if (ds.eof())
          return fail(donor + "Item " + m +
                      " has been sold without an invoice (sale amount cannot be determined). Either create an invoice "
                      "or cancel gift aid for this item.");
        lineTotal = ds.fieldByName("cLineTotal").asCurrency();
      }
      if (lineTotal <= Currency())
        return fail(donor + "Item " + m +
                    " invoice sale price is less than or equal to 0.  Either correct the invoice or cancel gift aid for "
                    "this item.");
      letter.items.push_back({entry.itemNumber, name, lineTotal});
      letter.totalProceeds += lineTotal;
      if (!addressRead) {
        if (!readAddress(entry.itemId, n, letter, problems)) return false;
        addressRead = true;
      }
    }
    // Worked out after the loop from the year's whole total, not added up item by item.
    letter.totalClaimed = giftAidClaimOn(letter.totalProceeds);
    // Tested after the loop, so the address problems found are reported together in one text.
    if (!problems.empty())
      return fail("Contact Number " + n + " primary address does not meet gift aid requirements: " + problems);

    // Fills the shared rich-text window. The print below and the copy in keepCopy both take their
    // content from that window, so nothing may refill it between here and the end of this round.
    mergeLetter(letter, remoteOptions.GiftAidLetterText);
    // Only a letter that was printed (or written to its PDF file) counts as sent: one that was
    // not leaves the year's items in their stage, with no copy, for another try.
    if (!Form_RTFGenerator->printRTF(localOptions.regularPrinterName, "Gift Aid Post-sale letter for donor " + n)) {
      warn(messages, "Contact Number " + n + ": the letter was not printed (" + Form_RTFGenerator->getLastError() +
                         "); its items were left as they were");
      // Goes on with the donor's next year. The routine can therefore return true with a year
      // unprinted; the message is then the only sign of it.
      continue;
    }
    // Marking comes before the copy: if a statement is refused, the exception skips keepCopy and
    // no copy is stored for unmarked items.
    markItems(year);
    keepCopy(donorContactId, n, messages);
  }
  return true;
}

}  // namespace

bool createPostSaleLetter(const TaxYearBreakdown& breakdown, int donorContactId, TForm_MessagesList* messages) {
  try {
    return makeLetters(breakdown, donorContactId, messages);
  } catch (const std::exception& e) {
    // A refused statement or a total money cannot hold stops this donor with its text.
    return fail(e.what());
  }
}

// Lays the letter out from the top of an emptied window: charity address if wanted, donor address,
// reference, date and wording. Prints nothing itself, so real and test letters share it.
void mergeLetter(const giftAidLetterData_t& letter, const std::string& letterText) {
  if (!Form_RTFGenerator) return;
  TForm_RTFGenerator& window = *Form_RTFGenerator;
  window.clear();
  window.setFontSize(10);
  window.addLine("\n\n");
  if (localOptions.giftAidLetterDisplayCharityAddress) {
    window.alignCentre();
    window.addLine(remoteOptions.InvoiceCompanyName);
    StringList address;
    address.splitLines(remoteOptions.InvoiceAddress);
    for (int i = 0; i < address.count(); ++i) window.addLine(address.get(i));
    window.addLine(remoteOptions.InvoicePostCode);
    window.addLine("Tel: " + remoteOptions.InvoicePhone);
  }
  window.alignLeft();
  // The offsets move the donor's address on the page, y in blank lines above it and x in spaces
  // before each line.
  const addressOffsets_t offsets = localOptions.printedGiftAidLetterAddressOffsets;
  for (int i = 0; i < offsets.y; ++i) window.addLine("");
  StringList lines;
  lines.splitLines(letter.donorAddress);
  // A negative offset has to be cut to 0 before the cast: -2 as a size_t would ask for an enormous
  // string.
  const std::string indent(static_cast<size_t>(std::max(0, offsets.x)), ' ');
  // The block is nine lines high whatever the address, so what follows starts at the same height:
  // an address of five lines is followed by four blank ones. Lines after the ninth are left out.
  for (int i = 0; i < 9; ++i) window.addLine(i < lines.count() ? indent + lines.get(i) : std::string());
  window.addLine("Donor Ref: " + std::to_string(letter.contactNumber));
  window.addLine("");
  // The locale is fixed so that the month is written in English on any workstation, as in "05
  // April 2017".
  window.addLine(fromQ(QLocale(QLocale::English, QLocale::UnitedKingdom).toString(QDate::currentDate(), "dd MMMM yyyy")));
  window.addLine("");
  window.addLine(mergeTags(letter, letterText));
}

giftAidLetterData_t makeTestLetter() {
  giftAidLetterData_t letter;
  letter.contactNumber = 0;
  letter.taxYearEndDate = DateTime(2017, 4, 5);
  letter.donorName = "Mr John Doe";
  letter.donorAddress = "Mr John Doe\r\n10 Some Road\r\nSometown\r\nSomecounty\r\nAB99 1AB";
  letter.items = {{5000, "Dining table and 6 chairs", Currency(160)},
                  {5001, "LCD TV", Currency(90)},
                  {5002, "Leather sofa and armchairs", Currency(250)},
                  {5003, "Double and single wardrobe set", Currency(140)}};
  // Summed from the sample items, 160 + 90 + 250 + 140 = 640, so the totals stay in step if the
  // items are changed.
  for (const giftAidLetterItem_t& item : letter.items) letter.totalProceeds += item.salePrice;
  letter.totalClaimed = giftAidClaimOn(letter.totalProceeds);
  return letter;
}

// Takes the wording as a parameter instead of from the stored options. It prints through the same
// layout as a real letter but marks no items and keeps no copy.
void printTestLetter(const std::string& letterText) {
  if (!Form_RTFGenerator) return;
  mergeLetter(makeTestLetter(), letterText);
  if (!Form_RTFGenerator->printRTF(localOptions.regularPrinterName, "Test Gift Aid Post-sale letter"))
    showMessageBox(nullptr, "Unable to Print Test Letter", Form_RTFGenerator->getLastError(), MsgIcon::Error);
}

}  // namespace giftaid

// ---- the tracker's letter buttons ---------------------------------------------------------------

void TForm_GiftAid::generateLetters(int listIndex) {
  // Groups the selected rows by donor and hands each donor's sales to createPostSaleLetter, which
  // splits them into letters by tax year.
  RecordListView* list = getStageListView(listIndex);
  if (!list) return;
  if (list->rowCount() == 0) {
    showMessageBox(this, "Empty List", "There are no items in the list", MsgIcon::Error);
    return;
  }
  if (listViewItemIndex(list) == -1) {
    showMessageBox(this, "Nothing Selected",
                   "No items in the list have been selected, select some or all of the items in the list and try "
                   "again.",
                   MsgIcon::Error);
    return;
  }
  const std::vector<int> rows = list->selectedRows();
  std::vector<int> donors;
  for (int row : rows) {
    const int contactId = getRowContactId(list, row);
    // Keeps each contact once, in the order of its first selected row: rows of donors 7, 9 and 7
    // give 7, 9.
    if (!containsId(donors, contactId)) donors.push_back(contactId);
  }

  TForm_MessagesList messages(this);
  messages.reset("One or more letters could not be created...");
  for (int donor : donors) {
    // A fresh breakdown per donor is required, because makeLetters refuses the donor when it meets
    // an item of another contact.
    TaxYearBreakdown breakdown;
    for (int row : rows) {
      const giftAidListViewItemData_t& data = getRowData(list, row);
      if (data.contactId != donor) continue;
      breakdown.addTransaction(data.itemId, data.itemNumber, data.invoiceId, data.invoiceDate, data.salePrice);
    }
    // Has to follow the last addTransaction and come before the letter code reads the years.
    breakdown.build(false);
    // The error text is fetched at once, since the next donor's failure would replace it. One
    // donor's failure doesn't stop the others.
    if (!giftaid::createPostSaleLetter(breakdown, donor, &messages)) messages.addMessage(giftaid::getLastError());
  }
  // Waits until the loop is over: rows holds row numbers of the list as it was when they were
  // read, and refilling it earlier could make them point at other items.
  refreshStageList(listIndex, false);
  // The window can hold warnings even when the letters were made, for instance about a copy that
  // could not be stored.
  if (messages.getMessageCount() > 0) showModal(messages);
}
