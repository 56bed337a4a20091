#pragma once
// An in-memory copy of every item type an operator may pick, with its category name, so that
// the item type picker's Quick Find page answers each keystroke without asking the database.
// The picker loads it each time it is shown and clears it when it closes.
//
//   QuickFindItemTypeClass cache;
//   cache.load(true);
//   for (const ItemTypeDataEntry* e = cache.findFirst("cha"); e; e = cache.findNext()) show(*e);
//   cache.resetResults();
#include <string>
#include <vector>

#include <QString>

#include "values/currency.h"

struct ItemTypeDataEntry {
  std::string description;
  std::string categoryName;
  std::string typeCode;
  std::string weightText;  // the weight as money without the sign: "1,234.50"
  std::string typeIdText;  // the WeightId in decimal
  Currency defaultPrice;
};

// An entry as the load builds it from one row.
ItemTypeDataEntry makeItemTypeDataEntry(const std::string& description, const std::string& categoryName,
                                        const std::string& typeCode, Currency weight, int typeId,
                                        Currency defaultPrice);

class QuickFindItemTypeClass {
 public:
  QuickFindItemTypeClass() = default;
  ~QuickFindItemTypeClass();
  QuickFindItemTypeClass(const QuickFindItemTypeClass&) = delete;
  QuickFindItemTypeClass& operator=(const QuickFindItemTypeClass&) = delete;

  // Replaces the entries with the selectable item types (not system ones, only those with a
  // category row) by description; limitToOperatorLevel leaves out the types above the current
  // operator's user level. Shows its progress. A failing select leaves the cache empty and
  // still marks it loaded.
  void load(bool limitToOperatorLevel);
  // The same with entries given by the caller, in the order given.
  void loadEntries(std::vector<ItemTypeDataEntry> entries);
  // Empties entries and results once the cache has been loaded; the loaded mark stays.
  void clear();

  // Builds the results for text and returns the first; null for an empty text (the previous
  // results stay) and when nothing matches. An entry matches when its description, or else its
  // type code, holds the text, letter case ignored. Loads with the user-level limit first when
  // never loaded.
  const ItemTypeDataEntry* findFirst(const std::string& text);
  // The next result of the last findFirst; null after the last.
  const ItemTypeDataEntry* findNext();
  void resetResults();

  bool isLoaded() const { return loaded_; }
  int entryCount() const { return static_cast<int>(entries_.size()); }

 private:
  void clearEntries();

  bool loaded_ = false;
  std::vector<ItemTypeDataEntry> entries_;
  std::vector<int> results_;
  int cursor_ = 0;
  // The description and type code of each entry, upper-cased once at load.
  std::vector<QString> upperDescriptions_;
  std::vector<QString> upperTypeCodes_;
};
