/*
 * Keeps the fields a list can show and, separately, the ordered choice of those shown, and carries
 * that choice to a tree view and to the registry. Each shown entry holds a field's id and its
 * index in fields, so fields may only be appended to until clear empties both vectors. Fields are
 * added first, which also builds the default choice; loadFromRegistry can then replace that
 * choice. In the registry it is a count plus one id value per position.
 */
#include "ui/fieldlist.h"

#include <QStringList>
#include <QTreeView>

#include <algorithm>
#include <charconv>

#include "core/localoptions.h"
#include "platform/qtext.h"
#include "platform/settingsstore.h"
#include "ui/listviewutils.h"
#include "values/utilities.h"

namespace fieldListSets {
// The subkey begins with a backslash because fieldListKeyPath joins it to the base path without
// adding one. With a changed subkey, choices stored earlier would no longer be found.
const fieldListSet_t contactsManager{"Contacts Manager columns", "\\Contacts Manager Columns"};
const fieldListSet_t stockManagerItems{"Stock manager items columns", "\\Stock Manager Items Columns"};
const fieldListSet_t dropsList{"Drops list columns", "\\Drops List Columns"};
const fieldListSet_t dropEditorItems{"Drop Editor items columns", "\\Drop Editor Items Columns"};
const fieldListSet_t invoicesList{"Invoices list columns", "\\Invoices List Columns"};
const fieldListSet_t dataExporter{"Data Exporter columns", "\\Data Exporter Columns"};
}  // namespace fieldListSets

std::string fieldListKeyPath(const fieldListSet_t& set) {
  return std::string(localOptionsKeyPath) + set.registrySubkey;
}

namespace {

const char* const kCountValue = "showFieldsCount";
const std::string kIdValuePrefix = "showFieldId_";

// The positions below count that have a stored "showFieldId_" value, ascending. Reading only
// these gives what reading every position up to count would, without a damaged count making
// the load walk billions of missing values.
std::vector<int> storedPositions(const RegistryKey& key, int count) {
  std::vector<int> positions;
  const QString prefix = toQ(kIdValuePrefix);
  for (const std::string& name : key.valueNames()) {
    const QString n = toQ(name);
    // Windows registry value names ignore case, so the prefix is compared the same way.
    if (!n.startsWith(prefix, Qt::CaseInsensitive)) continue;
    const std::string digits = name.substr(kIdValuePrefix.size());
    int pos = 0;
    const char* end = digits.data() + digits.size();
    const auto [ptr, ec] = std::from_chars(digits.data(), end, pos);
    // Skips "7x", where parsing stops before the end, a number too large for int, and positions
    // outside 0 to count - 1. A negative count therefore yields no positions.
    if (ec != std::errc() || ptr != end || pos < 0 || pos >= count) continue;
    if (std::to_string(pos) != digits) continue;  // "showFieldId_01" is not a position's name
    positions.push_back(pos);
  }
  // Sorted as numbers, so that 10 follows 9 and not 1; the position decides the column order.
  std::sort(positions.begin(), positions.end());
  // Names that differ just in the case of the prefix would give the same position twice.
  positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
  return positions;
}

}  // namespace

void FieldList::clear() {
  fields.clear();
  shownFields.clear();
}

void FieldList::addField(const std::string& caption, bool shownByDefault, int width, int id) {
  fields.push_back({id, caption, width, shownByDefault});
  // The field is already in the vector here, so the third one gets index 2. Ids have to be unique,
  // as indexOfField stops at the first match.
  if (shownByDefault) shownFields.push_back({id, static_cast<int>(fields.size()) - 1});
}

int FieldList::indexOfField(int id) const {
  for (size_t i = 0; i < fields.size(); ++i)
    if (fields[i].id == id) return static_cast<int>(i);
  return -1;
}

bool FieldList::isFieldIndexShown(int fieldIndex) const {
  if (fieldIndex < 0 || fieldIndex >= getFieldCount()) return false;
  return isFieldShown(fields[static_cast<size_t>(fieldIndex)].id);
}

int FieldList::indexOfShownField(int id) const {
  for (size_t i = 0; i < shownFields.size(); ++i)
    if (shownFields[i].fieldId == id) return static_cast<int>(i);
  return -1;
}

// A newly shown field becomes the last column. Unknown ids and fields already shown change
// nothing.
void FieldList::showField(int id) {
  const int index = indexOfField(id);
  if (index < 0 || isFieldShown(id)) return;
  shownFields.push_back({id, index});
}

void FieldList::hideField(int id) {
  // Removes every entry with the id, since a loaded choice can contain repeats.
  std::erase_if(shownFields, [id](const showField_t& s) { return s.fieldId == id; });
}

void FieldList::swapShownFields(int id1, int id2) {
  const int a = indexOfShownField(id1);
  const int b = indexOfShownField(id2);
  if (a < 0 || b < 0) return;
  std::swap(shownFields[static_cast<size_t>(a)], shownFields[static_cast<size_t>(b)]);
}

// Any order the user had made is lost: the columns return in the order the fields were added.
void FieldList::showAllFields() {
  shownFields.clear();
  for (size_t i = 0; i < fields.size(); ++i) shownFields.push_back({fields[i].id, static_cast<int>(i)});
}

void FieldList::hideAllFields() { shownFields.clear(); }

void FieldList::resetToDefault() {
  shownFields.clear();
  for (size_t i = 0; i < fields.size(); ++i)
    if (fields[i].shownByDefault) shownFields.push_back({fields[i].id, static_cast<int>(i)});
}

void FieldList::applyColumns(QTreeView* listView) const {
  listView->setUpdatesEnabled(false);
  QStringList captions;
  for (const showField_t& s : shownFields) captions << toQ(fields[static_cast<size_t>(s.fieldIndex)].caption);
  setListViewColumns(listView, captions);
  // Widths can be set only once the columns exist. Column i of the view belongs to shownFields[i].
  for (size_t i = 0; i < shownFields.size(); ++i)
    listView->setColumnWidth(static_cast<int>(i), fields[static_cast<size_t>(shownFields[i].fieldIndex)].width);
  listView->setUpdatesEnabled(true);
}

void FieldList::loadFromRegistry() {
  if (registryKey.empty()) return;
  // Opened without creating it: a missing key is nothing stored, and creating it here would
  // hide an older product key that the per-computer options still read from.
  RegistryKey key;
  if (!key.openKey(registryKey, false)) return;
  const int count = readRegistryInteger(key, kCountValue, -1);
  if (count == -1) return;
  // Cleared only now, so that the defaults survive a missing key or count. A stored count of 0 is
  // a real choice and leaves no column shown.
  shownFields.clear();
  for (int pos : storedPositions(key, count)) {
    // -1 stands for a missing value, so it cannot serve as a field id.
    const int id = readRegistryInteger(key, kIdValuePrefix + std::to_string(pos), -1);
    if (id == -1) continue;
    // A column that is no longer a field of the set is skipped; repeats are kept as stored.
    const int index = indexOfField(id);
    if (index < 0) continue;
    shownFields.push_back({id, index});
  }
}

void FieldList::saveToRegistry() const {
  if (registryKey.empty()) return;
  RegistryKey key;
  key.openKey(registryKey, true);
  // Saving 3 columns after 5 leaves showFieldId_3 and showFieldId_4 behind; loading ignores them
  // because they are not below the count.
  key.writeInteger(kCountValue, static_cast<int>(shownFields.size()));
  for (size_t i = 0; i < shownFields.size(); ++i)
    key.writeInteger(kIdValuePrefix + std::to_string(i), shownFields[i].fieldId);
  key.flush();
}
