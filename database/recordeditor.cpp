/*
 * Edits one table row in memory and writes it back with an INSERT or UPDATE built from the columns
 * that were set. A row is first opened by key, by query or as a new one; each way reloads the
 * column names and resets the values and changed flags, three lists that share one index. Setters
 * change a value and raise its flag, and post() turns the flagged columns into parameters. A new
 * row is read back after its insert, so it then behaves like an opened one.
 */
#include "database/recordeditor.h"

#include "database/databaseerror.h"
#include "database/datemath.h"
#include "database/session.h"
#include "database/tsqltokenizer.h"

#include "values/currency.h"
#include "values/datetime.h"

namespace {

// Names come from code, never from users; bracketed all the same.
std::string bracket(const std::string& name) {
  // Doubles a closing bracket so that it cannot end the name early: a]b becomes [a]]b].
  std::string r = "[";
  for (char c : name) {
    if (c == ']') r += ']';
    r += c;
  }
  return r + "]";
}

}  // namespace

RecordEditor::RecordEditor(db::Session& session, std::string table, std::string keyColumn)
    : session_(session), table_(std::move(table)), keyColumn_(std::move(keyColumn)) {}

// Compares without regard to case and returns the first match, or -1. Callers must test for -1
// before casting the result to an index.
int RecordEditor::find(std::string_view name) const {
  for (size_t i = 0; i < names_.size(); ++i)
    if (db::iequals(names_[i], name)) return static_cast<int>(i);
  return -1;
}

// Resets all values to NULL and all flags to false, so unsaved edits are lost. The three lists
// must keep the same length, since the rest of the class uses one index for all of them.
void RecordEditor::loadColumns() {
  names_ = session_.engine().columnNames(table_);
  if (names_.empty()) throw DatabaseError("RecordEditor: no table " + table_);
  values_.assign(names_.size(), db::Value());
  changed_.assign(names_.size(), false);
}

// A key that is not found returns false and leaves the editor closed: setValue and post then
// throw, while reads give NULL for the columns.
bool RecordEditor::open(int64_t key) {
  loadColumns();
  auto r = session_.run("SELECT * FROM " + bracket(table_) + " WHERE " + bracket(keyColumn_) + " = ?",
                                  {db::Value(key)});
  open_ = r->rowCount() > 0;
  isNew_ = false;
  if (!open_) return false;
  for (int c = 0; c < r->columnCount(); ++c) {
    // Matches by name rather than position, so the order of the result's columns need not be that
    // of columnNames.
    const int i = find(r->names[static_cast<size_t>(c)]);
    if (i >= 0) values_[static_cast<size_t>(i)] = r->valueOf(r->cell(0, c));
  }
  key_ = key;
  return true;
}

// An empty result turns into a new row ready to be filled, and false tells the caller so. Result
// columns the table lacks are ignored. Table columns the query leaves out read as NULL but stay
// unflagged, so post() does not overwrite them.
bool RecordEditor::openQuery(const std::string& sql) {
  loadColumns();
  auto r = session_.run(sql);
  if (r->rowCount() == 0) {
    append();
    return false;
  }
  for (int c = 0; c < r->columnCount(); ++c) {
    const int i = find(r->names[static_cast<size_t>(c)]);
    if (i >= 0) values_[static_cast<size_t>(i)] = r->valueOf(r->cell(0, c));
  }
  const int k = find(keyColumn_);
  // Without the key post() could not tell which row to update, so the query must select the key
  // column.
  if (k < 0 || values_[static_cast<size_t>(k)].isNull()) throw DatabaseError("RecordEditor: the row has no " + keyColumn_);
  key_ = values_[static_cast<size_t>(k)].toInteger();
  open_ = true;
  isNew_ = false;
  return true;
}

void RecordEditor::append() {
  loadColumns();
  open_ = true;
  isNew_ = true;
  // A placeholder until post() stores the real key.
  key_ = -1;
}

db::Value RecordEditor::value(std::string_view name) const {
  const int i = find(name);
  if (i < 0) throw DatabaseError("Field '" + std::string(name) + "' not found");
  return values_[static_cast<size_t>(i)];
}

std::string RecordEditor::asString(std::string_view name) const { return value(name).toText(); }
int64_t RecordEditor::asLargeInt(std::string_view name) const { return value(name).toInteger(); }
bool RecordEditor::isNull(std::string_view name) const { return value(name).isNull(); }

DateTime RecordEditor::asDateTime(std::string_view name) const {
  const db::Value v = value(name);
  // NULL reads as the date with value zero, so callers who must tell the two apart need isNull
  // first.
  if (v.isNull()) return DateTime::fromValue(0.0);
  if (v.isInteger() || v.isReal()) return DateTime::fromValue(v.toReal());
  const std::string text = v.toText();
  const auto t = db::parseDateTime(text);
  if (!t) throw DatabaseError("'" + text + "' is not a valid date and time for field '" + std::string(name) + "'");
  return DateTime(t->year, t->month, t->day, t->hour, t->minute, t->second);
}

void RecordEditor::setValue(std::string_view name, db::Value v) {
  if (!open_) throw DatabaseError("RecordEditor: no row is open");
  const int i = find(name);
  if (i < 0) throw DatabaseError("Field '" + std::string(name) + "' not found");
  values_[static_cast<size_t>(i)] = std::move(v);
  // Flagged even when the new value equals the old one; the column is then written by post() all
  // the same.
  changed_[static_cast<size_t>(i)] = true;
}

void RecordEditor::setCurrency(std::string_view name, const Currency& c) { setValue(name, db::Value(c.toDouble())); }

void RecordEditor::setDateTime(std::string_view name, const DateTime& d) {
  char buf[32];
  // Text in year-first order down to whole seconds, such as 2024-03-05 09:07:00.
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d.year(), d.month(), d.day(), d.hour(), d.minute(),
                d.second());
  setValue(name, db::Value(std::string(buf)));
}

bool RecordEditor::modified() const {
  for (bool c : changed_)
    if (c) return true;
  return false;
}

int64_t RecordEditor::post() {
  if (!open_) throw DatabaseError("RecordEditor: no row is open");
  db::Session& s = session_;
  db::Values params;
  std::string sql;
  if (isNew_) {
    std::string cols, marks;
    for (size_t i = 0; i < names_.size(); ++i) {
      if (!changed_[i]) continue;
      if (!cols.empty()) {
        cols += ", ";
        marks += ", ";
      }
      cols += bracket(names_[i]);
      marks += "?";
      params.push_back(values_[i]);
    }
    // With no column set, an empty column list would be invalid SQL, so DEFAULT VALUES makes the
    // row.
    sql = cols.empty() ? "INSERT INTO " + bracket(table_) + " DEFAULT VALUES"
                       : "INSERT INTO " + bracket(table_) + " (" + cols + ") VALUES (" + marks + ")";
    s.run(sql, params);
    const int k = find(keyColumn_);
    // A key the caller set is used as it is; otherwise the key is the one the database generated
    // for this insert, so no other insert may come between.
    key_ = k >= 0 && changed_[static_cast<size_t>(k)] ? values_[static_cast<size_t>(k)].toInteger() : s.lastInsertId();
    // Read the row back: defaults and triggers give the columns their stored values.
    open(key_);
    return key_;
  }
  std::string sets;
  for (size_t i = 0; i < names_.size(); ++i) {
    if (!changed_[i]) continue;
    if (!sets.empty()) sets += ", ";
    sets += bracket(names_[i]) + " = ?";
    params.push_back(values_[i]);
  }
  // Nothing was changed, so no statement is sent.
  if (sets.empty()) return key_;
  // Added last because the WHERE placeholder comes after those of the SET list.
  params.emplace_back(key_);
  s.run("UPDATE " + bracket(table_) + " SET " + sets + " WHERE " + bracket(keyColumn_) + " = ?", params);
  // A second post() without further changes therefore does nothing.
  changed_.assign(names_.size(), false);
  return key_;
}

void RecordEditor::cancel() {
  // A new row starts again blank; an existing one is read afresh from the database, which drops
  // the edits and picks up changes made there meanwhile.
  if (isNew_) append();
  else if (open_) open(key_);
}
