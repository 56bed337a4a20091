#pragma once
// The columns a list screen can show (its fields), the ones shown now in display order, and the
// per-user settings key under which the shown columns survive from one run to the next.
//
// Every list screen follows one order:
//   fieldList.clear();
//   fieldList.setDescription(fieldListSets::dropsList.description);
//   fieldList.setRegistryKey(fieldListKeyPath(fieldListSets::dropsList));
//   fieldList.addField("Drop", true, 60, FIELD_DROPID);   ... every field ...
//   fieldList.loadFromRegistry();
//   fieldList.applyColumns(ListView_Drops);
//   ... fill each line by walking a copy of getShownFields() in display order ...
// "Field Chooser": TForm_FieldChooser::setFieldList, show modally, and when confirmed take
// getFieldList() back, applyColumns and fill the list again. saveToRegistry when the screen
// closes.
#include <string>
#include <vector>

class QTreeView;

struct field_t {
  int id = 0;  // chosen by the screen, unique within the set; the stored value
  std::string caption;
  int width = 0;  // pixels, when the column is made
  bool shownByDefault = false;
};

struct showField_t {
  int fieldId = 0;
  int fieldIndex = 0;  // the position of that field in the set
};

// The column sets of the list screens: the chooser's caption and the key under the product key.
struct fieldListSet_t {
  const char* description;
  const char* registrySubkey;
};
namespace fieldListSets {
extern const fieldListSet_t contactsManager;
extern const fieldListSet_t stockManagerItems;
extern const fieldListSet_t dropsList;
extern const fieldListSet_t dropEditorItems;
extern const fieldListSet_t invoicesList;
extern const fieldListSet_t dataExporter;
}  // namespace fieldListSets
// The product key followed by the set's subkey.
std::string fieldListKeyPath(const fieldListSet_t& set);

class FieldList {
 public:
  FieldList() = default;

  void clear();  // every field and every shown column
  void setDescription(const std::string& text) { description = text; }
  std::string getDescription() const { return description; }
  // An absolute key path; empty: the shown columns are neither loaded nor saved.
  void setRegistryKey(const std::string& keyPath) { registryKey = keyPath; }
  std::string getRegistryKey() const { return registryKey; }

  // Appends a field; one shown by default joins the end of the shown columns.
  void addField(const std::string& caption, bool shownByDefault, int width, int id);
  int getFieldCount() const { return static_cast<int>(fields.size()); }
  // Requires a valid index (std::out_of_range otherwise).
  field_t getField(int index) const { return fields.at(static_cast<size_t>(index)); }
  int indexOfField(int id) const;  // the first field with the id, -1 when none

  const std::vector<showField_t>& getShownFields() const { return shownFields; }
  bool isFieldShown(int id) const { return indexOfShownField(id) >= 0; }
  bool isFieldIndexShown(int fieldIndex) const;
  int indexOfShownField(int id) const;  // display position, -1 when not shown
  // Appends the id to the display order unless it is shown already or is not a field of the set.
  void showField(int id);
  void hideField(int id);
  // Exchanges the display positions of two shown ids; nothing when either is not shown.
  void swapShownFields(int id1, int id2);
  void showAllFields();  // every field, in field order
  void hideAllFields();
  void resetToDefault();  // the fields shown by default, in field order

  // Makes the list view's columns the shown ones, with their captions and widths; either kind
  // of list (a RecordListView or a QTreeWidget).
  void applyColumns(QTreeView* listView) const;
  // Replaces the shown columns with the stored ones; nothing stored keeps them. Never creates
  // the key.
  void loadFromRegistry();
  // Stores the shown columns (the key is created when missing). Throws RegistryError when the
  // store refuses.
  void saveToRegistry() const;

 private:
  std::string description = "Fields";
  std::string registryKey;
  std::vector<field_t> fields;
  std::vector<showField_t> shownFields;
};
