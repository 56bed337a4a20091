/*
 * Converts values between integer, real and text, and fills the in-memory result. A conversion
 * that has no answer gives 0 or an empty string. Columns must all be added before the first cell,
 * because a cell's row follows from its position and the column count.
 */
#include "database/resultdata.h"

#include <cmath>
#include <cstdio>

#include "database/tsqltokenizer.h"

namespace db {

// A real rounds half away from zero, so 2.5 gives 3, while text is read as far as it forms a whole
// number: "2.9" gives 2. Text with no number, or one out of range, gives 0.
int64_t Value::toInteger() const {
  if (isInteger()) return integer();
  if (isReal()) return static_cast<int64_t>(std::llround(real()));
  if (isText()) {
    try {
      return std::stoll(text());
    } catch (...) {
      return 0;
    }
  }
  return 0;
}

double Value::toReal() const {
  if (isInteger()) return static_cast<double>(integer());
  if (isReal()) return real();
  if (isText()) {
    try {
      return std::stod(text());
    } catch (...) {
      return 0;
    }
  }
  return 0;
}

std::string Value::toText() const {
  if (isInteger()) return std::to_string(integer());
  if (isReal()) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", real());
    return buf;
  }
  if (isText()) return text();
  if (isBlob()) return std::string(blob().bytes.begin(), blob().bytes.end());
  return {};
}

Value ResultData::valueOf(const Cell& c) const {
  switch (c.type) {
    case Cell::Integer:
      return Value(c.i);
    case Cell::Real:
      return Value(c.d);
    case Cell::Text:
      return Value(std::string(textOf(c)));
    case Cell::Blob: {
      const auto t = textOf(c);
      return Value(Blob{std::vector<unsigned char>(t.begin(), t.end())});
    }
    case Cell::Null:
      break;
  }
  return Value();
}

void ResultData::addColumn(std::string name, ColumnKind kind) {
  auto taken = [this](const std::string& n) {
    for (const auto& x : names)
      if (iequals(x, n)) return true;
    return false;
  };
  // Names compare without letter case: after Id and Id_1, a column ID becomes ID_2.
  if (taken(name)) {
    for (int k = 1;; ++k) {
      std::string candidate = name + "_" + std::to_string(k);
      if (!taken(candidate)) {
        name = std::move(candidate);
        break;
      }
    }
  }
  names.push_back(std::move(name));
  kinds.push_back(kind);
}

void ResultData::appendValue(const Value& v) {
  if (v.isNull()) appendNull();
  else if (v.isInteger()) appendInteger(v.integer());
  else if (v.isReal()) appendReal(v.real());
  else if (v.isText()) appendText(v.text().data(), v.text().size());
  else appendText(reinterpret_cast<const char*>(v.blob().bytes.data()), v.blob().bytes.size(), Cell::Blob);
}

}  // namespace db
