#include "ui/comboboxdata.h"

#include <QComboBox>

#include <algorithm>
#include <charconv>

#include "core/datamodule_sqlserver.h"
#include "platform/qtext.h"
#include "database/databaseerror.h"
#include "ui/checkedcombobox.h"

namespace {

// The whole text must be a decimal integer (surrounding blanks allowed), as the toolkit's
// string-to-integer conversion demands.
int idFromText(const std::string& text, const std::string& column) {
  const auto first = text.find_first_not_of(" \t");
  const auto last = text.find_last_not_of(" \t");
  int value = 0;
  if (first != std::string::npos) {
    const char* b = text.data() + first;
    const char* e = text.data() + last + 1;
    if (*b == '+') ++b;
    const auto [ptr, ec] = std::from_chars(b, e, value);
    if (ec == std::errc() && ptr == e && b != e) return value;
  }
  throw DatabaseError("'" + text + "' is not a valid integer value (column " + column + ")");
}

}  // namespace

int ComboBoxData::getId(int index) const {
  if (index == -1) return -1;
  return entries.at(static_cast<size_t>(index)).id;
}

const std::string& ComboBoxData::getText(int index) const { return entries.at(static_cast<size_t>(index)).text; }

int ComboBoxData::indexOfId(int id) const {
  const auto it = std::find_if(entries.begin(), entries.end(), [id](const ComboEntry& e) { return e.id == id; });
  return it == entries.end() ? -1 : static_cast<int>(it - entries.begin());
}

int ComboBoxData::getSelectedId(const QComboBox& comboBox) const {
  const int index = comboBox.currentIndex();
  // A combo box filled by other means may have more lines than entries.
  if (index < 0 || index >= count()) return -1;
  return getId(index);
}

void ComboBoxData::fillComboBox(QComboBox& comboBox, bool keepSelection) const {
  const int remembered = keepSelection ? comboBox.currentIndex() : -1;
  comboBox.clear();
  for (const ComboEntry& e : entries) comboBox.addItem(toQ(e.text));
  comboBox.setMaxVisibleItems(std::max(1, std::min(count(), 12)));
  int index = keepSelection ? remembered : 0;
  if (index < 0 || index >= comboBox.count()) index = 0;
  comboBox.setCurrentIndex(comboBox.count() > 0 ? index : -1);
}

void ComboBoxData::readEntries(TDataModule_SQLServer& connection, bool addAllEntry) {
  clear();
  if (addAllEntry) add(-1, allEntryText);
  DataSet ds;
  if (!connection.RunSelectQuery(ds, query)) throw DatabaseError(oneLineError(connection.getLastError()) + ": " + query);
  const Field text = ds.fieldByName(textFieldName);
  const Field id = ds.fieldByName(idFieldName);
  while (!ds.eof()) {
    const std::string caption = text.asString();
    add(idFromText(id.asString(), idFieldName), caption);
    ds.next();
  }
  ds.close();
}

void ComboBoxData::loadFromQuery(TDataModule_SQLServer& connection, bool addAllEntry, QComboBox& comboBox,
                                 bool keepSelection) {
  readEntries(connection, addAllEntry);
  fillComboBox(comboBox, keepSelection);
}

void JvCheckedComboBoxData::loadFromQuery(TDataModule_SQLServer& connection, bool addAllEntry,
                                          TCheckedComboBox& comboBox) {
  readEntries(connection, addAllEntry);
  fillCheckedComboBox(comboBox);
}

void JvCheckedComboBoxData::fillCheckedComboBox(TCheckedComboBox& comboBox) const {
  comboBox.clear();
  for (const ComboEntry& e : getEntries()) comboBox.addItem(toQ(e.text));
  comboBox.setMaxVisibleItems(std::max(1, std::min(count(), 30)));
  comboBox.setAllChecked(false);
}
