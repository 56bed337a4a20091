#pragma once
// Post-sale letters: after goods of a Gift Aid donor are sold, the donor is told in writing
// what they fetched, one letter per tax year. Each letter is checked (donor, items, address),
// laid out in the shared rich-text window from the organisation's wording with its tags,
// printed, then marked on its items and kept as a document of the donor; an item may be
// claimed only once its letter was sent.
#include <string>
#include <vector>

#include "values/currency.h"
#include "values/datetime.h"

class TaxYearBreakdown;
class TForm_MessagesList;

namespace giftaid {

struct giftAidLetterItem_t {
  int itemNumber = 0;
  std::string itemName;
  Currency salePrice;  // the line total of the item's chosen invoice line
};

struct giftAidLetterData_t {
  int contactNumber = 0;  // printed as the donor reference
  DateTime taxYearEndDate;
  std::string donorName;
  std::string donorAddress;  // CR LF lines, the name first
  std::vector<giftAidLetterItem_t> items;
  Currency totalProceeds;
  Currency totalClaimed;
};

// Makes, prints, marks and keeps one letter per tax year of the breakdown (this donor's items
// only), oldest first. False at the first failure, with the reason in getLastError: the years
// before it keep their letters. A letter that was not printed (a printer not found, the print
// or its PDF file's name cancelled) leaves that year's items as they were and keeps no copy; it
// is listed in messages, when given, and the later years are still tried. Warnings (a copy
// that failed) go to messages too and do not stop the letter.
bool createPostSaleLetter(const TaxYearBreakdown& breakdown, int donorContactId, TForm_MessagesList* messages);
// Replaces the content of the shared rich-text window with the laid-out letter.
void mergeLetter(const giftAidLetterData_t& letter, const std::string& letterText);
// Prints a letter of made-up data in the given wording; a failure is shown to the operator.
void printTestLetter(const std::string& letterText);
// The letter printTestLetter prints.
giftAidLetterData_t makeTestLetter();

}  // namespace giftaid
