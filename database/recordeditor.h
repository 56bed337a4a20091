#pragma once
// RecordEditor: one row of one table by its key, edited or appended and posted with bound
// values, as the editors of the client use it.
//
//   RecordEditor ed(DataModule_SQLServer->openSession(), "vans", "VanId");
//   if (ed.open(vanId)) { ed.setValue("VanName", name); ed.post(); }      // edit
//   ed.append(); ed.setValue("VanName", name); int64_t id = ed.post();     // new row
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "database/value.h"

namespace db {
class Session;
}
class Currency;
class DateTime;

class RecordEditor {
 public:
  // The session must stay open while the editor is used.
  RecordEditor(db::Session& session, std::string table, std::string keyColumn);

  // Selects the row with that key; false (and nothing to edit) when there is none.
  bool open(int64_t key);
  // Opens the first row of a select (a procedure that returns one updatable row, or
  // "select * from t where key=-1"); with no row the editor appends to the columns it returned.
  bool openQuery(const std::string& sql);
  // A new row: every column of the table NULL until set; post() inserts it.
  void append();
  bool isOpen() const { return open_; }
  bool isNew() const { return isNew_; }
  int64_t key() const { return key_; }

  std::vector<std::string> fieldNames() const { return names_; }
  bool hasField(std::string_view name) const { return find(name) >= 0; }
  db::Value value(std::string_view name) const;  // throws DatabaseError for an unknown name
  std::string asString(std::string_view name) const;
  int64_t asLargeInt(std::string_view name) const;
  bool isNull(std::string_view name) const;
  // A stored date-time ('yyyy-mm-dd hh:nn:ss', or the date alone); NULL reads as the value 0.
  // Throws DatabaseError for text that is no date.
  DateTime asDateTime(std::string_view name) const;

  void setValue(std::string_view name, db::Value value);
  void setCurrency(std::string_view name, const Currency& value);
  void setDateTime(std::string_view name, const DateTime& value);
  bool modified() const;

  // Writes the changed columns (UPDATE by key) or the set columns (INSERT) with bound values.
  // Returns the row's key: the new identity after an insert. Throws DatabaseError.
  int64_t post();
  void cancel();

 private:
  int find(std::string_view name) const;
  void loadColumns();

  db::Session& session_;
  std::string table_, keyColumn_;
  std::vector<std::string> names_;
  std::vector<db::Value> values_;
  std::vector<bool> changed_;
  bool open_ = false, isNew_ = false;
  int64_t key_ = -1;
};
