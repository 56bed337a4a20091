#pragma once
// DataSet: the read-only, forward-only result of a select, opened by
// TDataModule_SQLServer::RunSelectQuery (or TDataModule_PAF::RunSelectQuery). The row count is
// known from the start; fields are found by name without regard to letter case.
//
//   DataSet ds;
//   if (DataModule_SQLServer->RunSelectQuery(ds, "select ItemId, ItemName from items")) {
//     while (!ds.eof()) { use(ds.fieldByName("ItemName").asString()); ds.next(); }
//     ds.close();
//   }
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "database/resultdata.h"

class Currency;
class DateTime;

class DataSet;

// One column of the current row; stays bound to its data set and follows next().
class Field {
 public:
  Field(const DataSet* ds, int column) : ds_(ds), col_(column) {}

  std::string fieldName() const;
  db::ColumnKind kind() const;
  bool isNull() const;
  // Text as the toolkit gives it: bit columns "True"/"False", money in the short form ("0",
  // "12.5", "-3.25"), date-times "dd/mm/yyyy" with " hh:nn:ss" when the time is not midnight,
  // NULL "".
  std::string asString() const;
  // The text as the result holds it, without a copy, where asString gives it unchanged: a text
  // cell of a column that is no date-time or money, or NULL (""). False for any other cell.
  bool plainText(std::string_view& text) const;
  int asInteger() const;        // NULL 0; text that is not a number raises DatabaseError
  int64_t asLargeInt() const;
  double asFloat() const;
  Currency asCurrency() const;  // rounded to the nearest ten-thousandth
  DateTime asDateTime() const;  // NULL: the zero date-time 1899-12-30
  bool asBoolean() const;       // numbers: not zero; texts "True"/"False"/"1"/"0"
  db::Value value() const;

 private:
  const db::Cell& cell() const;
  [[noreturn]] void noCell() const;
  static bool iequalsTrue(std::string_view t);
  const DataSet* ds_;
  int col_;
};

class DataSet {
 public:
  DataSet() = default;

  bool active() const { return static_cast<bool>(result_); }
  bool eof() const { return row_ >= rows_; }
  bool isEmpty() const { return !result_ || result_->rowCount() == 0; }
  void next();
  int recordCount() const { return result_ ? result_->rowCount() : 0; }
  int recNo() const { return row_; }
  int fieldCount() const { return result_ ? result_->columnCount() : 0; }
  std::string fieldName(int index) const;
  bool hasField(std::string_view name) const { return findField(name) >= 0; }
  // Throws DatabaseError for a name the result does not have.
  Field fieldByName(std::string_view name) const;
  Field field(int index) const;
  int findField(std::string_view name) const;  // -1 when absent
  void close();

  // Used by the data modules and the record editor.
  void assign(db::ResultPtr result);
  const db::ResultPtr& result() const { return result_; }
  int64_t rowsAffected() const { return result_ ? result_->rowsAffected : 0; }

 private:
  friend class Field;
  struct LookupSlot {
    const char* data = nullptr;
    size_t size = 0;
    size_t index = 0;
  };
  db::ResultPtr result_;
  int row_ = 0;
  int rows_ = 0;
  mutable std::array<LookupSlot, 16> lookup_{};
};

inline const db::Cell& Field::cell() const {
  if (!ds_ || ds_->row_ >= ds_->rows_) noCell();
  return ds_->result_->cells[static_cast<size_t>(ds_->row_) * ds_->result_->names.size() + static_cast<size_t>(col_)];
}
