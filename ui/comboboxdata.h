#pragma once
// The (id, text) entries behind a drop-down list: filled from one query or by the caller,
// copied into a combo box line by line, so that the combo box's item index is an index into
// the entries. An optional first entry of id -1 stands for "no restriction" or "the default".
//
//   ComboBoxData vans;                       // a member of the form
//   vans.setIdFieldName("VanId");
//   vans.setTextFieldName("VanName");
//   vans.setQuery("select * from vans order by VanName");
//   vans.loadFromQuery(*DataModule_SQLServer, true, *ComboBox_Van, false);
//   ComboBox_Van->setCurrentIndex(vans.indexOfId(storedVanId));
//   int chosen = vans.getSelectedId(*ComboBox_Van);
#include <string>
#include <vector>

class QComboBox;
class TDataModule_SQLServer;

struct ComboEntry {
  int id = -1;
  std::string text;
};

class ComboBoxData {
 public:
  ComboBoxData() = default;

  void setAllEntryText(const std::string& text) { allEntryText = text; }
  void setQuery(const std::string& sql) { query = sql; }
  void setIdFieldName(const std::string& name) { idFieldName = name; }
  void setTextFieldName(const std::string& name) { textFieldName = name; }

  void clear() { entries.clear(); }
  void add(int id, const std::string& text) { entries.push_back({id, text}); }
  int count() const { return static_cast<int>(entries.size()); }
  // -1 for index -1; otherwise the index must be valid.
  int getId(int index) const;
  const std::string& getText(int index) const;
  // First entry with the id, -1 when none has it.
  int indexOfId(int id) const;
  // The id of the combo box's selected line, -1 when nothing is selected.
  int getSelectedId(const QComboBox& comboBox) const;
  const std::vector<ComboEntry>& getEntries() const { return entries; }

  // Replaces the combo box's lines with the entries' texts. keepSelection keeps the selected
  // position (not the id); otherwise, or when that position is gone, the first line is selected.
  void fillComboBox(QComboBox& comboBox, bool keepSelection) const;
  // Reads the entries again from the query (after the -1 entry when addAllEntry) and fills the
  // combo box. A failing query, a missing column or an id that is not a whole number throws
  // DatabaseError; the entries read so far stay and the combo box is left as it was.
  void loadFromQuery(TDataModule_SQLServer& connection, bool addAllEntry, QComboBox& comboBox,
                     bool keepSelection);

 protected:
  // Reads the entries only.
  void readEntries(TDataModule_SQLServer& connection, bool addAllEntry);

 private:
  std::vector<ComboEntry> entries;
  std::string allEntryText = "(all)";
  std::string query;
  std::string idFieldName;
  std::string textFieldName;
};

// A drop-down list whose lines carry tick boxes, for lists where several rows may be chosen.
// The caller reads the ticks line by line (isChecked) and maps lines to ids with getId.
class TCheckedComboBox;

class JvCheckedComboBoxData : public ComboBoxData {
 public:
  void loadFromQuery(TDataModule_SQLServer& connection, bool addAllEntry, TCheckedComboBox& comboBox);
  void loadFromQueryWithoutAllEntry(TDataModule_SQLServer& connection, TCheckedComboBox& comboBox) {
    loadFromQuery(connection, false, comboBox);
  }
  // Replaces the lines, at most 30 shown when dropped down, every line unticked.
  void fillCheckedComboBox(TCheckedComboBox& comboBox) const;
};
