/*
 * Reads postcode address records from the postcode database and turns a record into separated
 * address text. lookupPostcode fills plain records and reports any failure merely as fewer or no
 * results. formatPAFAddress works on a copy of one record: it marks line breaks, picks the parts
 * in order, joins them with line feeds, then splits and rejoins with the caller's separator.
 * isValidPostcode checks shape alone, and lookupPostcode does not call it.
 */
#include "contacts/paf.h"

#include <algorithm>
#include <vector>

#include "core/connectsequence.h"
#include "core/datamodule_paf.h"

namespace {

// Plain ASCII ranges, so accented letters and other bytes outside them do not pass, whatever the
// locale.
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigitOrDot(char c) { return (c >= '0' && c <= '9') || c == '.'; }

// A building name that reads as a number ("27", "12-14", "1.5"): the street follows it on its line.
bool numericBuildingName(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if ((c < '0' || c > '9') && c != '.' && c != '-') return false;
  return true;
}

void addPart(std::vector<std::string>& parts, const std::string& part) {
  if (!part.empty()) parts.push_back(part);
}

// Skipping empty parts keeps separators from doubling or standing at either end: "Flat 2", "" and
// "Mill Lane" with ", " give "Flat 2, Mill Lane".
std::string joinNonEmpty(const std::vector<std::string>& parts, const std::string& separator) {
  std::string out;
  for (const std::string& p : parts) {
    if (p.empty()) continue;
    if (!out.empty()) out += separator;
    out += p;
  }
  return out;
}

// The field with each line break in it (CR, LF, CR LF, with the blanks around it) made one LF,
// which parts the address as a separator does.
std::string withLineBreaksMarked(const std::string& field) {
  // A field without a break comes back unchanged, blanks included; only blanks beside a break are
  // dropped.
  if (field.find_first_of("\r\n") == std::string::npos) return field;
  std::string out;
  for (size_t i = 0; i < field.size();) {
    if (field[i] != '\r' && field[i] != '\n') {
      out += field[i++];
      continue;
    }
    while (!out.empty() && (out.back() == ' ' || out.back() == '\t')) out.pop_back();
    while (i < field.size() && (field[i] == '\r' || field[i] == '\n' || field[i] == ' ' || field[i] == '\t')) ++i;
    // One LF for the whole run just skipped: "Unit 1 \r\n\r\n Mill Lane" becomes "Unit 1\nMill
    // Lane".
    out += '\n';
  }
  return out;
}

}  // namespace

bool isPAFEnabled() { return connectedPostcodeDatabaseEnabled(); }

bool isValidPostcode(const std::string& text) {
  if (text.find(' ') == std::string::npos || text.find('-') != std::string::npos) return false;
  const size_t n = text.size();
  // The length is settled before any character is indexed.
  if (n != 7 && n != 8) return false;
  if (!isLetter(text[0]) || !isLetter(text[1]) || !isDigitOrDot(text[2])) return false;
  // Index 3 is not tested, yet it must be the blank: one was found above, and no tested position
  // accepts one. At 8 characters the same holds for index 4.
  if (n == 7) return isDigitOrDot(text[4]) && isLetter(text[5]) && isLetter(text[6]);
  return isDigitOrDot(text[3]) && isDigitOrDot(text[5]) && isLetter(text[6]) && isLetter(text[7]);
}

std::string formatPAFAddress(const paf::PAFRecord_t& source, const std::string& separator, bool withOrganisation,
                             bool withPostCode) {
  paf::PAFRecord_t record = source;
  for (std::string* field : {&record.DepartmentName, &record.OrganisationName, &record.SubBuildingName,
                             &record.BuildingNumber, &record.BuildingName, &record.ThoroughfareDescriptor,
                             &record.DependantLocality, &record.DoubleDependentLocality, &record.PostTown,
                             &record.PostCode})
    *field = withLineBreaksMarked(*field);
  std::vector<std::string> parts;
  addPart(parts, record.DepartmentName);
  if (withOrganisation) addPart(parts, record.OrganisationName);
  std::string premises = joinNonEmpty({record.SubBuildingName, record.BuildingNumber, record.BuildingName}, " ");
  // With "Flat 2", name "12-14" and "High Street" the part is "Flat 2 12-14 High Street"; with the
  // name "Rose Cottage" there are two parts, "Flat 2 Rose Cottage" and "High Street".
  if (record.BuildingName.empty() || numericBuildingName(record.BuildingName)) {
    premises = joinNonEmpty({premises, record.ThoroughfareDescriptor}, " ");
    addPart(parts, premises);
  } else {
    addPart(parts, premises);
    addPart(parts, record.ThoroughfareDescriptor);
  }
  addPart(parts, record.DependantLocality);
  addPart(parts, record.DoubleDependentLocality);
  addPart(parts, record.PostTown);
  if (withPostCode) addPart(parts, record.PostCode);
  // Joined with line feeds first, so that a line break inside a field parts the address too.
  const std::string joined = joinNonEmpty(parts, "\n");
  std::vector<std::string> lines;
  // For "Unit 1\nHigh Street" (18 characters) the lines are 0 to 6 and 7 to 18; start then becomes
  // 19 and the loop ends. An empty text or a trailing break gives an empty line, which the final
  // join drops.
  for (size_t start = 0; start <= joined.size();) {
    const size_t end = std::min(joined.find('\n', start), joined.size());
    size_t from = start, to = end;  // the blanks next to a break go with it
    if (start > 0)
      while (from < to && (joined[from] == ' ' || joined[from] == '\t')) ++from;
    if (end < joined.size())
      while (to > from && (joined[to - 1] == ' ' || joined[to - 1] == '\t')) --to;
    lines.push_back(joined.substr(from, to - from));
    start = end + 1;
  }
  return joinNonEmpty(lines, separator);
}

std::vector<paf::PAFRecord_t> lookupPostcode(const std::string& postCode) {
  std::vector<paf::PAFRecord_t> records;
  // The null test has to stand before isOpen(), which is called through the pointer.
  if (postCode.empty() || !isPAFEnabled() || !DataModule_PAF || !DataModule_PAF->isOpen()) return records;
  try {
    DataSet ds;
    if (!DataModule_PAF->RunSelectQuery(ds, "EXEC sp_paf_selectByPostcode @postCode=?", {db::Value(postCode)}))
      return records;
    for (; !ds.eof(); ds.next()) {
      paf::PAFRecord_t r;
      r.PostCode = ds.fieldByName("PostCode").asString();
      r.PostTown = ds.fieldByName("PostTown").asString();
      r.DependantLocality = ds.fieldByName("DependantLocality").asString();
      r.DoubleDependentLocality = ds.fieldByName("DoubleDependentLocality").asString();
      r.ThoroughfareDescriptor = ds.fieldByName("ThoroughfareDescriptor").asString();
      r.BuildingNumber = ds.fieldByName("BuildingNumber").asString();
      r.BuildingName = ds.fieldByName("BuildingName").asString();
      r.SubBuildingName = ds.fieldByName("SubBuildingName").asString();
      r.POBox = ds.fieldByName("POBox").asString();
      r.DepartmentName = ds.fieldByName("DepartmentName").asString();
      r.OrganisationName = ds.fieldByName("OrganisationName").asString();
      // Added only once all its fields are read, so a failure partway through a row leaves no
      // half-filled record in the result.
      records.push_back(std::move(r));
    }
  } catch (const std::exception&) {
    // A failing read gives the records read so far.
  }
  return records;
}
