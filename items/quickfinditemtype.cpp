#include "items/quickfinditemtype.h"

#include <QApplication>
#include <QLocale>

#include <memory>

#include "core/datamodule_sqlserver.h"
#include "operators/operator.h"
#include "platform/qtext.h"
#include "ui/progress.h"
#include "values/currencytext.h"

ItemTypeDataEntry makeItemTypeDataEntry(const std::string& description, const std::string& categoryName,
                                        const std::string& typeCode, Currency weight, int typeId,
                                        Currency defaultPrice) {
  ItemTypeDataEntry e;
  e.description = description;
  e.categoryName = categoryName;
  e.typeCode = typeCode;
  e.weightText = formatCurrency(weight, false);
  e.typeIdText = std::to_string(typeId);
  e.defaultPrice = defaultPrice;
  return e;
}

QuickFindItemTypeClass::~QuickFindItemTypeClass() { clear(); }

void QuickFindItemTypeClass::clearEntries() {
  results.clear();
  cursor = 0;
  entries.clear();
  upperDescriptions.clear();
  upperTypeCodes.clear();
}

void QuickFindItemTypeClass::clear() {
  if (loaded) clearEntries();
}

void QuickFindItemTypeClass::loadEntries(std::vector<ItemTypeDataEntry> given) {
  clearEntries();
  entries = std::move(given);
  const QLocale locale = QLocale::system();
  upperDescriptions.reserve(entries.size());
  upperTypeCodes.reserve(entries.size());
  for (const ItemTypeDataEntry& e : entries) {
    upperDescriptions.push_back(locale.toUpper(toQ(e.description)));
    upperTypeCodes.push_back(locale.toUpper(toQ(e.typeCode)));
  }
  loaded = true;
}

void QuickFindItemTypeClass::load(bool limitToOperatorLevel) {
  clear();
  std::string sql =
      "select * from weights inner join ItemCategories on weights.fkCategoryId=ItemCategories.CategoryId "
      "where weights.system=0";
  if (limitToOperatorLevel) sql += " and weights.VisibleUserLevel<=" + std::to_string(currentOperator.getUserLevel());
  sql += " order by weights.WeightDescription";

  std::vector<ItemTypeDataEntry> read;
  DataSet ds;
  if (DataModule_SQLServer != nullptr && DataModule_SQLServer->RunSelectQuery(ds, sql)) {
    auto progress = std::make_unique<TForm_Progress>(QApplication::activeWindow(), ds.recordCount(),
                                                     "Loading item types quick find data");
    progress->show();
    read.reserve(static_cast<size_t>(ds.recordCount()));
    while (!ds.eof()) {
      read.push_back(makeItemTypeDataEntry(
          ds.fieldByName("WeightDescription").asString(), ds.fieldByName("CategoryName").asString(),
          ds.fieldByName("TypeCode").asString(), ds.fieldByName("weight").asCurrency(),
          ds.fieldByName("WeightId").asInteger(), ds.fieldByName("DefaultPrice").asCurrency()));
      progress->step();
      ds.next();
    }
    ds.close();
    progress->hide();
  }
  loadEntries(std::move(read));
}

const ItemTypeDataEntry* QuickFindItemTypeClass::findFirst(const std::string& text) {
  if (text.empty()) return nullptr;
  if (!loaded) load(true);
  resetResults();
  const QString wanted = QLocale::system().toUpper(toQ(text));
  for (size_t i = 0; i < entries.size(); ++i) {
    if (upperDescriptions[i].contains(wanted) || upperTypeCodes[i].contains(wanted))
      results.push_back(static_cast<int>(i));
  }
  if (results.empty()) return nullptr;
  cursor = 1;
  return &entries[static_cast<size_t>(results.front())];
}

const ItemTypeDataEntry* QuickFindItemTypeClass::findNext() {
  if (cursor >= static_cast<int>(results.size())) return nullptr;
  return &entries[static_cast<size_t>(results[static_cast<size_t>(cursor++)])];
}

void QuickFindItemTypeClass::resetResults() {
  results.clear();
  cursor = 0;
}
