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
  results_.clear();
  cursor_ = 0;
  entries_.clear();
  upperDescriptions_.clear();
  upperTypeCodes_.clear();
}

void QuickFindItemTypeClass::clear() {
  if (loaded_) clearEntries();
}

void QuickFindItemTypeClass::loadEntries(std::vector<ItemTypeDataEntry> given) {
  clearEntries();
  entries_ = std::move(given);
  const QLocale locale = QLocale::system();
  upperDescriptions_.reserve(entries_.size());
  upperTypeCodes_.reserve(entries_.size());
  for (const ItemTypeDataEntry& e : entries_) {
    upperDescriptions_.push_back(locale.toUpper(toQ(e.description)));
    upperTypeCodes_.push_back(locale.toUpper(toQ(e.typeCode)));
  }
  loaded_ = true;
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
  if (!loaded_) load(true);
  resetResults();
  const QString wanted = QLocale::system().toUpper(toQ(text));
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (upperDescriptions_[i].contains(wanted) || upperTypeCodes_[i].contains(wanted))
      results_.push_back(static_cast<int>(i));
  }
  if (results_.empty()) return nullptr;
  cursor_ = 1;
  return &entries_[static_cast<size_t>(results_.front())];
}

const ItemTypeDataEntry* QuickFindItemTypeClass::findNext() {
  if (cursor_ >= static_cast<int>(results_.size())) return nullptr;
  return &entries_[static_cast<size_t>(results_[static_cast<size_t>(cursor_++)])];
}

void QuickFindItemTypeClass::resetResults() {
  results_.clear();
  cursor_ = 0;
}
