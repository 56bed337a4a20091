#pragma once
// Postcode address file records as the postcode lookup hands them over, the check of a typed
// post code's shape, and the record put together as address lines.
#include <string>
#include <vector>

namespace paf {

// One address of the postcode address file.
struct PAFRecord_t {
  std::string PostCode;
  std::string PostTown;
  std::string DependantLocality;
  std::string DoubleDependentLocality;
  std::string ThoroughfareDescriptor;
  std::string BuildingNumber;
  std::string BuildingName;
  std::string SubBuildingName;
  std::string POBox;
  std::string DepartmentName;
  std::string OrganisationName;
};

}  // namespace paf

// Whether the application server reported the postcode database enabled when the databases
// were last connected; false while nothing is connected.
bool isPAFEnabled();

// A post code of the form "AB1 2CD" (7 characters) or "AB12 3CD" (8): a blank somewhere, no
// "-", letters first and second, a digit third; at 7 characters a digit fifth and letters
// sixth and seventh; at 8 digits fourth and sixth and letters seventh and eighth. A "." passes
// where a digit is asked for.
bool isValidPostcode(const std::string& text);

// The non-empty parts of the record joined by the separator: department, organisation (when
// asked), the premises (sub-building, building number and building name joined by blanks) with
// the thoroughfare after a blank when the building name is empty or only digits, full stops and
// hyphens ("12-14", "1.5"), else as a part
// of its own, dependent locality, double dependent locality, post town, post code (when asked).
// A line break inside a field (with the blanks around it) is a separator too, so that a one-line
// address stays on one line.
std::string formatPAFAddress(const paf::PAFRecord_t& record, const std::string& separator, bool withOrganisation,
                             bool withPostCode);

// The addresses of the post code in the postcode database, in its order; however it is typed
// ("qx1 1aa", "QX11AA"). None for an empty text (no database is asked), while the postcode
// database is off or not open, and none past a failing read.
std::vector<paf::PAFRecord_t> lookupPostcode(const std::string& postCode);
