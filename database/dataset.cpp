/*
 * Holds the rows of a finished select and converts each cell to the type the caller asks for.
 * assign() takes a result and puts the cursor on row 0, next() moves it forward, and fieldByName()
 * or field() hands out a small Field made of a pointer to the data set and a column number. A
 * Field looks its cell up again at each read, so it follows the cursor. The stored cell type picks
 * the conversion, while the column kind matters only for the text form. Reading a cell with no
 * current row raises DatabaseError.
 */
#include "database/dataset.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "database/databaseerror.h"
#include "database/datemath.h"
#include "database/tsqltokenizer.h"

#include "values/currency.h"
#include "values/datetime.h"

namespace {

// Fifteen significant digits, an exponent as the toolkit writes it ("1E20", "1E-5").
std::string floatText(double d) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.15g", d);
  std::string r = buf;
  const size_t e = r.find('e');
  if (e == std::string::npos) return r;
  std::string exp = r.substr(e + 1);
  const bool negative = !exp.empty() && exp[0] == '-';
  // The sign is taken off first so that the padding zeros come to the front: "1e-05" leaves "-05",
  // then "05", then "5". At least one digit is kept.
  if (!exp.empty() && (exp[0] == '+' || exp[0] == '-')) exp.erase(0, 1);
  while (exp.size() > 1 && exp[0] == '0') exp.erase(0, 1);
  return r.substr(0, e) + "E" + (negative ? "-" : "") + exp;
}

// The short money text: rounded to four decimals, no trailing zeros ("0", "12.5", "-3.25").
// A value money cannot hold (written by another program) shows as the number it is.
std::string moneyText(double d) {
  Currency c;
  if (!Currency::fromStoredDouble(d, c)) return floatText(d);
  const int64_t raw = c.raw();
  // Negating in unsigned arithmetic keeps the lowest int64_t value defined, since it has no
  // positive counterpart as a signed number.
  const uint64_t a = raw < 0 ? 0 - static_cast<uint64_t>(raw) : static_cast<uint64_t>(raw);
  std::string r = (raw < 0 ? "-" : "") + std::to_string(a / 10000);
  uint64_t frac = a % 10000;
  if (frac) {
    char buf[8];
    // The zero padding keeps the place value of small fractions: raw 10050 gives frac 50, printed
    // "0050" and trimmed to "005", so the text is "1.005". Without it the result would read "1.5".
    std::snprintf(buf, sizeof buf, "%04llu", static_cast<unsigned long long>(frac));
    std::string f = buf;
    while (!f.empty() && f.back() == '0') f.pop_back();
    r += "." + f;
  }
  return r;
}

// The toolkit's date-time text: "dd/mm/yyyy", with " hh:nn:ss" unless the time is midnight.
std::string dateText(std::string_view t) {
  // The stored form 'yyyy-mm-dd hh:nn:ss' is rearranged without parsing.
  auto digitsAt = [&t](std::initializer_list<size_t> at) {
    for (size_t i : at)
      if (t[i] < '0' || t[i] > '9') return false;
    return true;
  };
  // The length test must come first, because the later tests and digitsAt index up to position 18
  // without checking. Only the shape is checked here, not whether the month or day exists.
  if (t.size() == 19 && t[4] == '-' && t[7] == '-' && t[10] == ' ' && t[13] == ':' && t[16] == ':' &&
      digitsAt({0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18})) {
    const bool midnight = t.substr(11) == "00:00:00";
    // Filling with spaces supplies the separator at position 10, which no later assignment writes.
    // At midnight the string is just the ten characters of the date.
    std::string r(midnight ? 10 : 19, ' ');
    r[0] = t[8], r[1] = t[9], r[2] = '/', r[3] = t[5], r[4] = t[6], r[5] = '/';
    r[6] = t[0], r[7] = t[1], r[8] = t[2], r[9] = t[3];
    if (!midnight)
      for (size_t i = 11; i < 19; ++i) r[i] = t[i];
    return r;
  }
  // Other spellings go through the parser. Text it refuses is shown as it is stored, whereas
  // asDateTime raises an error for the same text.
  auto p = db::parseDateTime(t);
  if (!p) return std::string(t);
  char buf[32];
  if (p->hour == 0 && p->minute == 0 && p->second == 0)
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", p->day, p->month, p->year);
  else
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", p->day, p->month, p->year, p->hour, p->minute, p->second);
  return buf;
}

// Accepts a whole decimal number with spaces around it and leaves out untouched on failure. Blank
// text, "12.5" and "12a" are refused.
bool parseInteger(std::string_view s, int64_t& out) {
  std::string t(s);
  while (!t.empty() && t.back() == ' ') t.pop_back();
  size_t i = 0;
  while (i < t.size() && t[i] == ' ') ++i;
  if (i == t.size()) return false;
  char* end = nullptr;
  // strtoll reports a value beyond 64 bits only through errno, which it never resets itself, so an
  // older error would otherwise make a good number fail.
  errno = 0;
  const long long v = std::strtoll(t.c_str() + i, &end, 10);
  if (errno || *end) return false;
  out = v;
  return true;
}

// Writes out before the text has been checked to its end, so callers may use the value only when
// this returns true.
bool parseReal(std::string_view s, double& out) {
  std::string t(s);
  if (t.empty()) return false;
  char* end = nullptr;
  out = std::strtod(t.c_str(), &end);
  while (*end == ' ') ++end;
  return *end == '\0';
}

}  // namespace

// ---------------------------------------------------------------------------------------------

void Field::noCell() const {
  // The closed case is tested first because the second message needs the open result for the
  // column's name.
  if (!ds_ || !ds_->result_) throw DatabaseError("Cannot perform this operation on a closed dataset");
  throw DatabaseError("Cannot read field " + fieldName() + ": no current record");
}

std::string Field::fieldName() const {
  return ds_ && ds_->result_ ? ds_->result_->names[static_cast<size_t>(col_)] : std::string();
}

// Other stands for a closed data set, so asking for the kind does not throw, unlike reading the
// value.
db::ColumnKind Field::kind() const {
  return ds_ && ds_->result_ ? ds_->result_->kinds[static_cast<size_t>(col_)] : db::ColumnKind::Other;
}

bool Field::isNull() const { return cell().type == db::Cell::Null; }

db::Value Field::value() const { return ds_->result_->valueOf(cell()); }

// One column kind can arrive in several cell types, so money is handled both as a real and as
// text, and a bit both as an integer and as a real. NULL is an empty string whatever the kind.
std::string Field::asString() const {
  const db::Cell& c = cell();
  const db::ColumnKind k = kind();
  switch (c.type) {
    case db::Cell::Null:
      return {};
    case db::Cell::Integer:
      if (k == db::ColumnKind::Bit) return c.i ? "True" : "False";
      return std::to_string(c.i);
    case db::Cell::Real:
      if (k == db::ColumnKind::Money) return moneyText(c.d);
      if (k == db::ColumnKind::Bit) return c.d != 0 ? "True" : "False";
      return floatText(c.d);
    case db::Cell::Text:
    case db::Cell::Blob: {
      const std::string_view t = ds_->result_->textOf(c);
      if (k == db::ColumnKind::DateTime) return dateText(t);
      if (k == db::ColumnKind::Money) {
        double d;
        // Money text that is not a number falls through and is returned as stored.
        if (parseReal(t, d)) return moneyText(d);
      }
      return std::string(t);
    }
  }
  return {};
}

// On false the caller has to use asString, since the text needs converting. On true the view
// points into the result's own storage, so it must not be used after the data set is closed or
// given another result.
bool Field::plainText(std::string_view& text) const {
  const db::Cell& c = cell();
  if (c.type == db::Cell::Null) {
    text = {};
    return true;
  }
  if (c.type != db::Cell::Text && c.type != db::Cell::Blob) return false;
  const db::ColumnKind k = kind();
  if (k == db::ColumnKind::DateTime || k == db::ColumnKind::Money) return false;
  text = ds_->result_->textOf(c);
  return true;
}

int64_t Field::asLargeInt() const {
  const db::Cell& c = cell();
  switch (c.type) {
    case db::Cell::Null:
      return 0;
    case db::Cell::Integer:
      return c.i;
    case db::Cell::Real:
      // Rounds to the nearest whole number with halves away from zero: 2.5 gives 3 and -2.5 gives
      // -3.
      return std::llround(c.d);
    default: {
      const std::string_view t = ds_->result_->textOf(c);
      int64_t v;
      // Numbers are tried before the words, so "True" and "False" are compared only for text that
      // is not a whole number.
      if (parseInteger(t, v)) return v;
      if (iequalsTrue(t)) return 1;
      if (db::iequals(t, "False")) return 0;
      throw DatabaseError("'" + std::string(t) + "' is not a valid integer value for field '" + fieldName() + "'");
    }
  }
}

bool Field::iequalsTrue(std::string_view t) { return db::iequals(t, "True"); }

// Narrows to int, so a column whose values can exceed that range has to be read with asLargeInt.
int Field::asInteger() const { return static_cast<int>(asLargeInt()); }

double Field::asFloat() const {
  const db::Cell& c = cell();
  switch (c.type) {
    case db::Cell::Null:
      return 0;
    case db::Cell::Integer:
      return static_cast<double>(c.i);
    case db::Cell::Real:
      return c.d;
    default: {
      const std::string_view t = ds_->result_->textOf(c);
      double d;
      if (parseReal(t, d)) return d;
      throw DatabaseError("'" + std::string(t) + "' is not a valid floating point value for field '" + fieldName() + "'");
    }
  }
}

bool Field::asBoolean() const {
  const db::Cell& c = cell();
  switch (c.type) {
    case db::Cell::Null:
      return false;
    case db::Cell::Integer:
      return c.i != 0;
    case db::Cell::Real:
      return c.d != 0;
    default: {
      const std::string_view t = ds_->result_->textOf(c);
      if (iequalsTrue(t)) return true;
      if (db::iequals(t, "False")) return false;
      int64_t v;
      // Any whole number other than zero counts as true, so "2" is true. "0.5" is not a whole
      // number and raises the error below.
      if (parseInteger(t, v)) return v != 0;
      throw DatabaseError("'" + std::string(t) + "' is not a valid boolean value for field '" + fieldName() + "'");
    }
  }
}

Currency Field::asCurrency() const {
  const db::Cell& c = cell();
  if (c.type == db::Cell::Null) return Currency();
  // Integers skip the trip through double, which holds whole numbers exactly only up to 2^53.
  if (c.type == db::Cell::Integer) return Currency(c.i);
  Currency out;
  // asFloat reads both reals and text here, so text that is not a number raises its DatabaseError,
  // while a number outside the money range raises MoneyOverflowError.
  if (!Currency::fromStoredDouble(asFloat(), out)) throw MoneyOverflowError();
  return out;
}

DateTime Field::asDateTime() const {
  const db::Cell& c = cell();
  if (c.type == db::Cell::Null) return DateTime::fromValue(0.0);
  // A numeric cell is taken as the date-time's own number, on the scale where 0.0 is the NULL
  // result above.
  if (c.type == db::Cell::Integer || c.type == db::Cell::Real) return DateTime::fromValue(asFloat());
  const std::string_view t = ds_->result_->textOf(c);
  auto p = db::parseDateTime(t);
  if (!p) throw DatabaseError("'" + std::string(t) + "' is not a valid date and time for field '" + fieldName() + "'");
  return DateTime(p->year, p->month, p->day, p->hour, p->minute, p->second);
}

// ---------------------------------------------------------------------------------------------

void DataSet::assign(db::ResultPtr result) {
  // A null result leaves the data set closed. The row count is copied so that eof() and cell()
  // need not ask the result, which means row_, rows_ and result_ must change together.
  result_ = std::move(result);
  row_ = 0;
  rows_ = result_ ? result_->rowCount() : 0;
  // The remembered column numbers belong to the previous result and would point at other columns
  // in this one.
  lookup_.fill({});
}

void DataSet::close() {
  result_.reset();
  row_ = 0;
  rows_ = 0;
  lookup_.fill({});
}

void DataSet::next() {
  if (!result_) throw DatabaseError("Cannot perform this operation on a closed dataset");
  // The cursor stops one past the last row, so extra calls at the end do no harm and eof() stays
  // true.
  if (row_ < rows_) ++row_;
}

std::string DataSet::fieldName(int index) const {
  if (!result_ || index < 0 || index >= result_->columnCount()) throw DatabaseError("Field index out of range");
  return result_->names[static_cast<size_t>(index)];
}

// Returns -1 for a closed data set too. Although const, it writes the mutable lookup_, so two
// threads must not search one DataSet at the same time.
int DataSet::findField(std::string_view name) const {
  if (!result_) return -1;
  const auto& names = result_->names;
  // Callers ask for the same few names on every row: remember where each text was found.
  LookupSlot& slot = lookup_[(reinterpret_cast<uintptr_t>(name.data()) >> 3) % lookup_.size()];
  // The same address and length do not prove the same text, because a caller may reuse its buffer
  // for another name. The remembered column is therefore compared again before it is trusted.
  if (slot.data == name.data() && slot.size == name.size() && slot.index < names.size() &&
      (names[slot.index] == name || db::iequals(names[slot.index], name)))
    return static_cast<int>(slot.index);
  int found = -1;
  // Stops at the first match, so when two columns share a name the leftmost is found.
  for (size_t i = 0; i < names.size() && found < 0; ++i)
    if (names[i].size() == name.size() && db::iequals(names[i], name)) found = static_cast<int>(i);
  // Names that were not found are not remembered. Two texts that share a slot just replace each
  // other, which costs a new search but never gives a wrong column.
  if (found >= 0) slot = {name.data(), name.size(), static_cast<size_t>(found)};
  return found;
}

Field DataSet::fieldByName(std::string_view name) const {
  // Checked before the search, since findField would answer -1 and the error would blame the name.
  if (!result_) throw DatabaseError("Cannot perform this operation on a closed dataset");
  const int i = findField(name);
  if (i < 0) throw DatabaseError("Field '" + std::string(name) + "' not found");
  return Field(this, i);
}

Field DataSet::field(int index) const {
  if (!result_ || index < 0 || index >= result_->columnCount()) throw DatabaseError("Field index out of range");
  // The Field keeps a pointer to this data set, which must outlive it and stay at the same
  // address.
  return Field(this, index);
}
