/*
 * Reads and writes .xlsx workbooks and converts cell values to and from text. Reading follows the
 * package's relationships from the workbook part to its worksheets, loads date styles and shared
 * strings first because cells refer to both by index, then streams each sheet's XML into
 * Sheet::set(). Dates are held as serial numbers of the 1900 system; those of 1904 workbooks are
 * shifted on reading. Writing sends the sheets row by row to a temporary file that replaces the
 * target once it is complete. Both directions report failure through a false result and an error
 * text.
 */
#include "platform/spreadsheet.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QString>
#include <QTemporaryFile>
#include <QXmlStreamReader>

#include <minizip/unzip.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

#include "platform/qtext.h"

namespace spreadsheet {

namespace {

// --- Value texts ---------------------------------------------------------------------------

// Day 0 of the serial day numbers. The 1900 date system counts a 29 February 1900 that never
// was, so the days before 1 March 1900 (serial 61) start one day later.
const QDate kEpoch(1899, 12, 30);
const QDate kEarlyEpoch(1899, 12, 31);
constexpr double kLastSerial = 2958466;  // 10000-01-01
constexpr int kDate1904Offset = 1462;     // serial of 1904-01-01 in the 1900 system

// Whole numbers below 1e15 print as plain integers, a limit that also keeps the cast within long
// long; the rest get 15 significant digits, so 0.1 + 0.2 prints as "0.3". The zero test turns -0
// into "0".
std::string numberText(double value) {
  if (value == 0) return "0";
  char buffer[64];
  std::to_chars_result result;
  if (std::fabs(value) < 1e15 && value == std::floor(value))
    result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(value));
  else
    result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  return std::string(buffer, result.ptr);
}

std::string dateText(double serial) {
  if (!std::isfinite(serial) || serial < 0 || serial >= kLastSerial) return numberText(serial);
  // Rounding to whole seconds before the split lets a time carry into the next day: 1.999999 gives
  // 172800 seconds, so day 2 and no time, rather than "24:00:00".
  const long long seconds = std::llround(serial * 86400.0);
  const long long days = seconds / 86400;
  const int time = static_cast<int>(seconds % 86400);
  std::string out;
  // A serial below 1 is a time alone: 0.5 gives "12:00:00", while 45000.5 gives "2023-03-15
  // 12:00:00". A serial of 0 has no time either, so its date is written.
  if (days > 0 || time == 0) {
    // Serial 60 needs a literal because QDate has no such day; 59 gives 1900-02-28 from the early
    // epoch and 61 gives 1900-03-01 from the other.
    if (days == 60) out = "1900-02-29";
    else out = fromQ((days < 60 ? kEarlyEpoch : kEpoch).addDays(days).toString(QStringLiteral("yyyy-MM-dd")));
  }
  if (time != 0) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", time / 3600, time / 60 % 60, time % 60);
    if (!out.empty()) out += ' ';
    out += buffer;
  }
  return out;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Digits at s[pos..pos+count) as a number; false when any is not a digit.
bool readDigits(const std::string& s, size_t pos, size_t count, int& value) {
  // The caller must have checked that s is long enough; there is no bounds test here.
  value = 0;
  for (size_t i = pos; i < pos + count; ++i) {
    if (!isDigit(s[i])) return false;
    value = value * 10 + (s[i] - '0');
  }
  return true;
}

double serialOf(const QDate& date) {
  const long long days = kEpoch.daysTo(date);
  // Reverses the two epochs of dateText(): 1900-02-28 is 60 days after kEpoch and becomes 59,
  // while 1900-03-01 stays 61.
  return static_cast<double>(days <= 60 ? days - 1 : days);
}

// "yyyy-mm-dd" or "yyyy-mm-dd hh:mm:ss" (a "T" between them too) as a serial day number.
bool parseDateText(const std::string& s, double& serial) {
  if (s.size() != 10 && s.size() != 19) return false;
  int y, m, d;
  if (!readDigits(s, 0, 4, y) || s[4] != '-' || !readDigits(s, 5, 2, m) || s[7] != '-' || !readDigits(s, 8, 2, d))
    return false;
  const QDate date(y, m, d);
  if (!date.isValid() || y < 1900) return false;
  int hh = 0, mm = 0, ss = 0;
  if (s.size() == 19) {
    if ((s[10] != ' ' && s[10] != 'T') || !readDigits(s, 11, 2, hh) || s[13] != ':' || !readDigits(s, 14, 2, mm) ||
        s[16] != ':' || !readDigits(s, 17, 2, ss) || hh > 23 || mm > 59 || ss > 59)
      return false;
  }
  // The time becomes a fraction of the day: 18:00:00 is 64800 seconds, or 0.75.
  serial = serialOf(date) + (hh * 3600 + mm * 60 + ss) / 86400.0;
  return true;
}

// A plain decimal number: an optional minus, digits with no leading zero (but "0" and "0.5"),
// an optional fraction, at most 15 significant digits.
bool parsePlainNumber(const std::string& s, double& value) {
  size_t i = s.empty() || s[0] != '-' ? 0 : 1;
  const size_t intStart = i;
  while (i < s.size() && isDigit(s[i])) ++i;
  const size_t intDigits = i - intStart;
  size_t fracDigits = 0;
  if (i < s.size() && s[i] == '.') {
    ++i;
    const size_t fracStart = i;
    while (i < s.size() && isDigit(s[i])) ++i;
    fracDigits = i - fracStart;
  }
  // Refuses text with trailing characters and a lone "-" or "."; exponents fail here too, so "1e5"
  // is no plain number.
  if (i != s.size() || intDigits + fracDigits == 0) return false;
  // A code such as "007" must stay text, since a number would lose its zeros.
  if (intDigits > 1 && s[intStart] == '0') return false;
  size_t significant = 0;
  bool leading = true;
  // Leading zeros do not count, before or after the point: "0.00120" has three significant digits.
  // More than 15 could not come back unchanged from numberText().
  for (size_t k = intStart; k < s.size(); ++k) {
    if (!isDigit(s[k])) continue;
    if (leading && s[k] == '0') continue;
    leading = false;
    ++significant;
  }
  if (significant > 15) return false;
  const auto result = std::from_chars(s.data(), s.data() + s.size(), value);
  return result.ec == std::errc() && result.ptr == s.data() + s.size() && std::isfinite(value);
}

bool equalsNoCase(const std::string& a, const char* b) {
  const size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// A formula without a stored result still counts as content, so Sheet keeps such a cell.
bool isEmpty(const Cell& cell) { return cell.kind == CellKind::Empty && !cell.hasFormula; }

// --- Reading .xlsx -------------------------------------------------------------------------

// The entry of the zip file that is open, as a device that QXmlStreamReader pulls from.
class ZipEntryDevice : public QIODevice {
 public:
  ZipEntryDevice(unzFile zip, qint64 size) : zip_(zip), size_(size) {}
  qint64 size() const override { return size_; }
  bool failed() const { return failed_; }

 protected:
  qint64 readData(char* data, qint64 maxSize) override {
    // Capping each read at 1 MiB keeps the count within what the unsigned argument and int result
    // can hold. A short read is fine, and 0 marks the end of the entry.
    const int n = unzReadCurrentFile(zip_, data, static_cast<unsigned>(std::min<qint64>(maxSize, 1 << 20)));
    if (n < 0) failed_ = true;
    return n < 0 ? -1 : n;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  unzFile zip_;
  qint64 size_;
  bool failed_ = false;
};

// Owns the archive handle. minizip has one current entry per handle, which has() and parse() both
// move, so a handler must not call either while its own part is being read.
class ZipReader {
 public:
  explicit ZipReader(const std::string& path) : zip_(unzOpen64(path.c_str())) {}
  ~ZipReader() {
    if (zip_) unzClose(zip_);
  }
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;

  bool isOpen() const { return zip_ != nullptr; }
  // Part names compare without regard to letter case.
  bool has(const std::string& part) { return unzLocateFile(zip_, part.c_str(), 2) == UNZ_OK; }

  // Runs the handler over the part's XML; false with the reason when the part is missing or
  // cannot be read to its end.
  template <typename Handler>
  bool parse(const std::string& part, Handler&& handler, std::string& error) {
    unz_file_info64 info{};
    if (unzLocateFile(zip_, part.c_str(), 2) != UNZ_OK ||
        unzGetCurrentFileInfo64(zip_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
      error = part + " is missing";
      return false;
    }
    if (unzOpenCurrentFile(zip_) != UNZ_OK) {
      error = part + " cannot be opened";
      return false;
    }
    ZipEntryDevice device(zip_, static_cast<qint64>(info.uncompressed_size));
    device.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    QXmlStreamReader xml(&device);
    handler(xml);
    const bool xmlOk = !xml.hasError();
    if (!xmlOk) error = part + ": " + fromQ(xml.errorString());
    // minizip reports a checksum mismatch on closing, and only if the entry was read to its end;
    // the handlers therefore loop until atEnd() instead of stopping at the data they need. An XML
    // error takes precedence in the message.
    const int closed = unzCloseCurrentFile(zip_);
    if (xmlOk && (device.failed() || closed != UNZ_OK)) error = part + " is damaged";
    return xmlOk && !device.failed() && closed == UNZ_OK;
  }

 private:
  unzFile zip_;
};

// Texts of the file carry characters that XML cannot hold as "_xHHHH_".
std::string decodeEscapes(std::string s) {
  if (s.find("_x") == std::string::npos) return s;
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    // "_x000A_" is seven characters: the four hex digits are decoded, i moves on by 6 and the loop
    // adds the last step. "_x005F_x000A_" gives "_x000A_", since the decoded underscore is not
    // examined again. Anything malformed is copied as it stands.
    if (s[i] == '_' && i + 6 < s.size() && s[i + 1] == 'x' && s[i + 6] == '_') {
      unsigned code = 0;
      const auto r = std::from_chars(s.data() + i + 2, s.data() + i + 6, code, 16);
      if (r.ec == std::errc() && r.ptr == s.data() + i + 6) {
        out += fromQ(QString(QChar(static_cast<char16_t>(code))));
        i += 6;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

// The attribute by its local name, whatever its namespace.
QStringView attribute(const QXmlStreamReader& xml, QStringView name) {
  for (const QXmlStreamAttribute& a : xml.attributes())
    if (a.name() == name) return a.value();
  // An absent attribute reads as an empty view, which toInt() turns into 0; callers count on that
  // for a missing style or row number.
  return {};
}

// The text of a string item (<si> or <is>): its <t> texts, those of its runs included, without
// the phonetic runs.
std::string readStringItem(QXmlStreamReader& xml) {
  QString text;
  // Starts at 1 for the item element already entered. readElementText() and skipCurrentElement()
  // consume their own end tags, so neither changes depth, and the loop stops on the item's end
  // tag, where readCell() can go on with the next child.
  int depth = 1;
  while (depth > 0 && !xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      if (xml.name() == u"rPh") xml.skipCurrentElement();
      else if (xml.name() == u"t") text += xml.readElementText();
      else ++depth;
    } else if (xml.isEndElement()) {
      --depth;
    }
  }
  return decodeEscapes(fromQ(text));
}

// A part named by a relationship's target, relative to the folder of the part that names it.
std::string resolvePart(const std::string& fromFolder, const std::string& target) {
  // A leading slash means the package root; otherwise the folder, which ends in a slash, goes in
  // front. From "xl/", "../xl/styles.xml" becomes "xl/styles.xml", and a ".." above the root is
  // ignored.
  std::string path = !target.empty() && target[0] == '/' ? target.substr(1) : fromFolder + target;
  std::vector<std::string> pieces;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t slash = path.find('/', start);
    const std::string piece = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (piece == "..") {
      if (!pieces.empty()) pieces.pop_back();
    } else if (!piece.empty() && piece != ".") {
      pieces.push_back(piece);
    }
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  std::string out;
  for (const std::string& p : pieces) out += (out.empty() ? "" : "/") + p;
  return out;
}

// Keeps the trailing slash that resolvePart() needs: "xl/workbook.xml" gives "xl/", and a part at
// the root gives an empty text.
std::string folderOf(const std::string& part) {
  const size_t slash = part.rfind('/');
  return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// "xl/workbook.xml" has its relationships in "xl/_rels/workbook.xml.rels".
std::string relationshipsOf(const std::string& part) {
  const size_t slash = part.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
  return folder + "_rels/" + part.substr(slash == std::string::npos ? 0 : slash + 1) + ".rels";
}

struct Relationship {
  std::string type;
  std::string target;
};

// The relationships of a part by their ids; none when it has no relationships part.
std::map<std::string, Relationship> readRelationships(ZipReader& zip, const std::string& relsPart, bool& ok,
                                                      std::string& error) {
  std::map<std::string, Relationship> out;
  // ok tells an absent part from an unreadable one: both can return an empty map, but only the
  // second clears ok and fills error.
  ok = true;
  if (!zip.has(relsPart)) return out;
  ok = zip.parse(
      relsPart,
      [&](QXmlStreamReader& xml) {
        while (!xml.atEnd()) {
          xml.readNext();
          // External targets are addresses outside the package, so they do not become parts to
          // look up.
          if (xml.isStartElement() && xml.name() == u"Relationship" &&
              attribute(xml, u"TargetMode") != u"External")
            out[fromQ(attribute(xml, u"Id").toString())] = {fromQ(attribute(xml, u"Type").toString()),
                                                            fromQ(attribute(xml, u"Target").toString())};
        }
      },
      error);
  return out;
}

// Relationship types are long addresses whose beginning differs between the transitional and
// strict forms of the format, so they are compared by their ending.
bool endsWith(const std::string& s, const char* tail) {
  const size_t n = std::strlen(tail);
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// Whether a number format shows a date or a time: the built-in ones by number, the others by a
// day, month, year, hour or second code outside quoted text, escapes and [..] sections.
bool isDateFormatCode(const std::string& code) {
  for (size_t i = 0; i < code.size(); ++i) {
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(code[i])));
    if (c == '"') {
      const size_t end = code.find('"', i + 1);
      if (end == std::string::npos) break;
      i = end;
    } else if (c == '\\' || c == '_' || c == '*') {
      // Each of these takes the next character as a literal, a width or a fill, so that character
      // is no date code.
      ++i;
    } else if (c == '[') {
      // Skips colours and conditions: the "d" of "[Red]0" must not count. An elapsed time such as
      // "[h]:mm" is still recognised by the minutes that follow.
      const size_t end = code.find(']', i + 1);
      if (end == std::string::npos) break;
      i = end;
    } else if (c == ';') {
      // The first section alone decides; those after it serve negative numbers, zero and text.
      break;
    } else if (c == 'd' || c == 'm' || c == 'y' || c == 'h' || c == 's') {
      return true;
    }
  }
  return false;
}

bool isBuiltInDateFormat(int id) {
  return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

// Which cell styles show dates, by style number.
std::vector<bool> readDateStyles(ZipReader& zip, const std::string& part, bool& ok, std::string& error) {
  std::vector<bool> dateStyles;
  ok = true;
  if (part.empty() || !zip.has(part)) return dateStyles;
  std::map<int, std::string> codes;
  std::vector<int> formatIds;
  ok = zip.parse(
      part,
      [&](QXmlStreamReader& xml) {
        // Cells index the xf entries of cellXfs alone. Other lists in the part, such as
        // cellStyleXfs, hold xf elements too, and counting them would shift the style numbers.
        bool inCellXfs = false;
        while (!xml.atEnd()) {
          xml.readNext();
          if (xml.isStartElement()) {
            if (xml.name() == u"numFmt")
              codes[attribute(xml, u"numFmtId").toInt()] = fromQ(attribute(xml, u"formatCode").toString());
            else if (xml.name() == u"cellXfs")
              inCellXfs = true;
            else if (inCellXfs && xml.name() == u"xf")
              formatIds.push_back(attribute(xml, u"numFmtId").toInt());
          } else if (xml.isEndElement() && xml.name() == u"cellXfs") {
            inCellXfs = false;
          }
        }
      },
      error);
  for (int id : formatIds) {
    const auto code = codes.find(id);
    // A code declared in the workbook wins over the built-in meaning of its id. Resolving after
    // the parse makes the order of numFmt and cellXfs irrelevant.
    dateStyles.push_back(code != codes.end() ? isDateFormatCode(code->second) : isBuiltInDateFormat(id));
  }
  return dateStyles;
}

std::vector<std::string> readSharedStrings(ZipReader& zip, const std::string& part, bool& ok, std::string& error) {
  std::vector<std::string> strings;
  ok = true;
  if (part.empty() || !zip.has(part)) return strings;
  ok = zip.parse(
      part,
      [&](QXmlStreamReader& xml) {
        while (!xml.atEnd()) {
          xml.readNext();
          // Empty items are added too, because cells refer to these strings by position.
          if (xml.isStartElement() && xml.name() == u"si") strings.push_back(readStringItem(xml));
        }
      },
      error);
  return strings;
}

// "B3" as column 2, row 3; false for anything else.
bool parseReference(QStringView ref, int& column, int& row) {
  column = 0;
  row = 0;
  qsizetype i = 0;
  while (i < ref.size() && ref[i].isLetter() && ref[i].unicode() < 128) {
    // Base 26 with A as 1: "AB" is 1 * 26 + 2 = 28. Testing the limit after each letter, as after
    // each digit below, keeps the product from overflowing.
    column = column * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
    if (column > maxColumns) return false;
    ++i;
  }
  if (i == 0 || i == ref.size()) return false;
  for (; i < ref.size(); ++i) {
    const char16_t c = ref[i].unicode();
    if (c < '0' || c > '9') return false;
    row = row * 10 + (c - '0');
    if (row > maxRows) return false;
  }
  return row > 0;
}

bool toNumber(QStringView text, double& value) {
  char buffer[64];
  if (text.size() >= static_cast<qsizetype>(sizeof buffer)) return false;
  qsizetype n = 0;
  for (const QChar c : text) {
    if (c.unicode() > 127) return false;
    // std::from_chars accepts no leading plus sign, so it is dropped.
    if (n == 0 && c == u'+') continue;
    buffer[n++] = static_cast<char>(c.unicode());
  }
  const auto r = std::from_chars(buffer, buffer + n, value);
  return r.ec == std::errc() && r.ptr == buffer + n;
}

// A shared formula's text for a cell at (dc, dr) from the cell that holds it: the references
// without "$" move with the cell; one moved off the sheet becomes #REF!.
std::string shiftFormula(const std::string& formula, int dc, int dr) {
  // With dc = 1 and dr = 2, "A1+$A$1*SUM(C$3)" becomes "B3+$A$1*SUM(D$3)". The scan cuts the
  // formula into names, quoted stretches and single other characters, and rewrites only whole
  // names that have the form of a reference.
  if (dc == 0 && dr == 0) return formula;
  std::string out;
  out.reserve(formula.size() + 8);
  auto isNameChar = [](char c) {
    // Dots, underscores and bytes beyond ASCII belong to names, so "Rate_A1" is one token and its
    // tail is not taken for a cell.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '$' ||
           static_cast<unsigned char>(c) >= 0x80;
  };
  size_t i = 0;
  while (i < formula.size()) {
    const char c = formula[i];
    if (c == '"' || c == '\'') {  // a text, or a quoted sheet name: copied as it stands
      size_t end = i + 1;
      while (end < formula.size()) {
        if (formula[end] == c) {
          // A doubled quote stands for one quote inside the text and does not end it.
          if (end + 1 < formula.size() && formula[end + 1] == c) {
            end += 2;
            continue;
          }
          break;
        }
        ++end;
      }
      out.append(formula, i, end + 1 - i);
      i = end + 1;
      continue;
    }
    if (!isNameChar(c)) {
      out += c;
      ++i;
      continue;
    }
    size_t end = i;
    while (end < formula.size() && isNameChar(formula[end])) ++end;
    const std::string token = formula.substr(i, end - i);
    i = end;
    // $?letters$?digits, not a function name (followed by "(")
    size_t k = 0;
    const bool colFixed = k < token.size() && token[k] == '$';
    if (colFixed) ++k;
    const size_t lettersStart = k;
    while (k < token.size() && std::isalpha(static_cast<unsigned char>(token[k]))) ++k;
    const size_t letters = k - lettersStart;
    const bool rowFixed = k < token.size() && token[k] == '$';
    if (rowFixed) ++k;
    const size_t digitsStart = k;
    while (k < token.size() && isDigit(token[k])) ++k;
    // The test for "(" keeps functions such as LOG10( from being moved.
    const bool isReference = letters >= 1 && letters <= 3 && k == token.size() && k > digitsStart &&
                             (end >= formula.size() || formula[end] != '(');
    int column = 0, row = 0;
    if (isReference) {
      for (size_t m = lettersStart; m < lettersStart + letters; ++m)
        column = column * 26 + (std::toupper(static_cast<unsigned char>(token[m])) - 'A' + 1);
      for (size_t m = digitsStart; m < token.size() && row <= maxRows; ++m) row = row * 10 + (token[m] - '0');
    }
    // Tokens like "A0" look like references but name no cell, so they are copied. The digit loop
    // above stops once row passes maxRows, which prevents overflow.
    if (!isReference || column > maxColumns || row < 1 || row > maxRows) {
      out += token;
      continue;
    }
    if (!colFixed) column += dc;
    if (!rowFixed) row += dr;
    if (column < 1 || column > maxColumns || row < 1 || row > maxRows) {
      out += "#REF!";
      continue;
    }
    out += (colFixed ? "$" : "") + columnName(column) + (rowFixed ? "$" : "") + std::to_string(row);
  }
  return out;
}

// The cell that holds a shared formula's text, and its position, from which shiftFormula()
// measures the offset.
struct SharedFormula {
  int column;
  int row;
  std::string text;
};

void readCell(QXmlStreamReader& xml, Sheet& sheet, int column, int row, const std::vector<std::string>& strings,
              const std::vector<bool>& dateStyles, bool date1904, std::map<int, SharedFormula>& shared) {
  const QString type = attribute(xml, u"t").toString();
  const int style = attribute(xml, u"s").toInt();
  QString value;
  bool hasValue = false;
  std::string inlineText;
  std::string formula;
  while (xml.readNextStartElement()) {
    if (xml.name() == u"v") {
      value = xml.readElementText();
      hasValue = true;
    } else if (xml.name() == u"is") {
      inlineText = readStringItem(xml);
      hasValue = true;
    } else if (xml.name() == u"f") {
      const QString formulaType = attribute(xml, u"t").toString();
      const int si = attribute(xml, u"si").toInt();
      const std::string text = fromQ(xml.readElementText());
      if (formulaType == u"shared") {
        if (!text.empty()) {
          // The cell with the text registers it under its index; the ones that follow carry just
          // the index and get a shifted copy. A follower whose index is not yet registered keeps
          // its value but no formula.
          shared[si] = {column, row, text};
          formula = text;
        } else if (const auto master = shared.find(si); master != shared.end()) {
          formula = shiftFormula(master->second.text, column - master->second.column, row - master->second.row);
        }
      } else if (formulaType != u"dataTable") {
        formula = text;
      }
    } else {
      xml.skipCurrentElement();
    }
  }
  Cell cell;
  if (type == u"s") {
    const long long index = value.toLongLong();
    if (hasValue && index >= 0 && index < static_cast<long long>(strings.size())) {
      cell.kind = CellKind::Text;
      cell.text = strings[static_cast<size_t>(index)];
    }
  } else if (type == u"inlineStr") {
    if (hasValue) {
      cell.kind = CellKind::Text;
      cell.text = inlineText;
    }
  } else if (type == u"str") {
    if (hasValue) {
      cell.kind = CellKind::Text;
      cell.text = decodeEscapes(fromQ(value));
    }
  } else if (type == u"b") {
    if (hasValue) {
      cell.kind = CellKind::Boolean;
      cell.number = value.trimmed() == u"1" || value.trimmed().compare(u"true", Qt::CaseInsensitive) == 0;
    }
  } else if (type == u"e") {
    if (hasValue) {
      cell.kind = CellKind::Error;
      cell.text = fromQ(value);
    }
  } else if (type == u"d") {
    double serial = 0;
    // Nineteen characters cut off fractions of a second and a zone: "2024-03-01T08:30:00.000Z"
    // keeps "2024-03-01T08:30:00". A length other than 10 or 19 falls back to the date. ISO dates
    // name the day outright, so no 1904 offset applies.
    const std::string iso = fromQ(value.left(19));
    if (hasValue && parseDateText(iso.size() == 10 || iso.size() == 19 ? iso : iso.substr(0, 10), serial)) {
      cell.kind = CellKind::Date;
      cell.number = serial;
    }
  } else if (hasValue && !value.isEmpty()) {
    double number = 0;
    if (toNumber(value, number)) {
      const bool isDate = style >= 0 && style < static_cast<int>(dateStyles.size()) && dateStyles[static_cast<size_t>(style)];
      cell.kind = isDate ? CellKind::Date : CellKind::Number;
      // Only dates are shifted, so serial 0 of a 1904 workbook becomes 1462 and plain numbers stay
      // as they are.
      cell.number = isDate && date1904 ? number + kDate1904Offset : number;
    }
  }
  // Cells that carry just a style are not stored, so formatting alone does not enlarge the sheet.
  if (!isEmpty(cell) || !formula.empty()) sheet.set(column, row, std::move(cell), std::move(formula));
}

void readSheet(QXmlStreamReader& xml, Sheet& sheet, const std::vector<std::string>& strings,
               const std::vector<bool>& dateStyles, bool date1904) {
  // Shared formula indexes are local to a worksheet, so the table starts empty for each one.
  std::map<int, SharedFormula> shared;
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement() || xml.name() != u"sheetData") continue;
    int row = 0;
    while (xml.readNextStartElement()) {
      if (xml.name() != u"row") {
        xml.skipCurrentElement();
        continue;
      }
      const int number = attribute(xml, u"r").toInt();
      // The r attribute is optional: a row without it follows the previous row, and likewise a
      // cell without a reference takes the next column.
      row = number > 0 ? number : row + 1;
      int column = 0;
      while (xml.readNextStartElement()) {
        if (xml.name() != u"c") {
          xml.skipCurrentElement();
          continue;
        }
        int c = 0, r = 0;
        const QStringView ref = attribute(xml, u"r");
        if (ref.isEmpty()) {
          c = column + 1;
          r = row;
        } else if (!parseReference(ref, c, r)) {
          xml.skipCurrentElement();
          continue;
        }
        column = c;
        if (c < 1 || c > maxColumns || r < 1 || r > maxRows) {
          xml.skipCurrentElement();
          continue;
        }
        readCell(xml, sheet, c, r, strings, dateStyles, date1904, shared);
      }
    }
  }
}

// --- Writing .xlsx -------------------------------------------------------------------------

struct WorkbookCloser {
  // Covers early exits: workbook_close() both writes the file and frees the workbook, so it must
  // run exactly once.
  void operator()(lxw_workbook* workbook) const {
    if (workbook) workbook_close(workbook);
  }
};

}  // namespace

// --- Cells and sheets ----------------------------------------------------------------------

std::string cellText(const Cell& cell) {
  switch (cell.kind) {
    case CellKind::Empty: return {};
    case CellKind::Text:
    case CellKind::Error: return cell.text;
    case CellKind::Number: return numberText(cell.number);
    case CellKind::Boolean: return cell.number != 0 ? "True" : "False";
    case CellKind::Date: return dateText(cell.number);
  }
  return {};
}

Cell typedCell(const std::string& text) {
  Cell cell;
  if (text.empty()) return cell;
  double value = 0;
  // The order decides the type: "12" is a number, "true" a boolean, "2024-03-01" a date, and what
  // fits none, such as "007", stays text.
  if (parsePlainNumber(text, value)) {
    cell.kind = CellKind::Number;
    cell.number = value;
  } else if (equalsNoCase(text, "TRUE") || equalsNoCase(text, "FALSE")) {
    cell.kind = CellKind::Boolean;
    cell.number = equalsNoCase(text, "TRUE") ? 1 : 0;
  } else if (parseDateText(text, value)) {
    cell.kind = CellKind::Date;
    cell.number = value;
  } else {
    cell.kind = CellKind::Text;
    cell.text = text;
  }
  return cell;
}

std::string columnName(int column) {
  std::string name;
  while (column > 0) {
    // Subtracting 1 first accounts for there being no zero digit: 28 gives "B" and leaves 1, which
    // gives "A", so "AB". Zero or less yields an empty name.
    const int digit = (column - 1) % 26;
    name.insert(name.begin(), static_cast<char>('A' + digit));
    column = (column - 1) / 26;
  }
  return name;
}

std::string cellReference(int column, int row) { return columnName(column) + std::to_string(row); }

const Cell* Sheet::cell(int column, int row) const {
  // Out of range and blank give the same nullptr. The pointer refers into rows_, so a later set()
  // may invalidate it.
  if (row < 1 || row > lastRow() || column < 1) return nullptr;
  const std::vector<Cell>& cells = rows_[static_cast<size_t>(row - 1)];
  if (column > static_cast<int>(cells.size())) return nullptr;
  const Cell& c = cells[static_cast<size_t>(column - 1)];
  return isEmpty(c) ? nullptr : &c;
}

std::string Sheet::text(int column, int row) const {
  const Cell* c = cell(column, row);
  return c ? cellText(*c) : std::string();
}

std::string Sheet::formula(int column, int row) const {
  const Cell* c = cell(column, row);
  if (!c || !c->hasFormula) return {};
  const auto found = formulas_.find(key(column, row));
  return found == formulas_.end() ? std::string() : found->second;
}

void Sheet::set(int column, int row, Cell cell, std::string formula) {
  // The flag is set from the formula whatever the caller passed, and the formula map is updated
  // with it; formula() depends on the two agreeing. Column and row must be at least 1, as they are
  // not checked here.
  cell.hasFormula = !formula.empty();
  if (cell.hasFormula) formulas_[key(column, row)] = std::move(formula);
  else if (!formulas_.empty()) formulas_.erase(key(column, row));
  if (!isEmpty(cell)) {
    if (row > lastRow()) rows_.resize(static_cast<size_t>(row));
    std::vector<Cell>& cells = rows_[static_cast<size_t>(row - 1)];
    if (column > static_cast<int>(cells.size())) cells.resize(static_cast<size_t>(column));
    cells[static_cast<size_t>(column - 1)] = std::move(cell);
    return;
  }
  if (row > lastRow()) return;
  std::vector<Cell>& cells = rows_[static_cast<size_t>(row - 1)];
  if (column > static_cast<int>(cells.size())) return;
  // Clearing a cell trims blank cells from the row's end and blank rows from the sheet's end, so
  // that rows_ ends at the last row with content and lastColumn() does not count cleared cells.
  cells[static_cast<size_t>(column - 1)] = Cell{};
  while (!cells.empty() && isEmpty(cells.back())) cells.pop_back();
  while (!rows_.empty() && rows_.back().empty()) rows_.pop_back();
}

int Sheet::lastColumn() const {
  size_t last = 0;
  for (const std::vector<Cell>& cells : rows_) last = std::max(last, cells.size());
  return static_cast<int>(last);
}

// Positions count from 1, and 0 means that no sheet has the name.
int Book::sheetIndex(const std::string& name) const {
  const QString wanted = toQ(name);
  for (size_t i = 0; i < sheets.size(); ++i)
    if (QString::compare(toQ(sheets[i].name()), wanted, Qt::CaseInsensitive) == 0) return static_cast<int>(i) + 1;
  return 0;
}

bool Book::readXlsx(const std::string& path, std::string& error) {
  if (!QFileInfo(toQ(path)).isFile()) {
    error = "Cannot find the file " + path;
    return false;
  }
  ZipReader zip(path);
  if (!zip.isOpen()) {
    error = path + " is not an .xlsx workbook";
    return false;
  }
  auto fail = [&](const std::string& reason) {
    error = path + " cannot be read: " + reason;
    return false;
  };
  bool ok = true;
  std::string reason;

  // The package's relationships name the workbook part; the workbook's name its sheets.
  std::string workbookPart = "xl/workbook.xml";
  for (const auto& [id, rel] : readRelationships(zip, "_rels/.rels", ok, reason))
    if (endsWith(rel.type, "/officeDocument")) workbookPart = resolvePart("", rel.target);
  if (!ok) return fail(reason);
  if (!zip.has(workbookPart)) {
    error = path + " is not an .xlsx workbook";
    return false;
  }
  const std::string folder = folderOf(workbookPart);
  const std::map<std::string, Relationship> rels = readRelationships(zip, relationshipsOf(workbookPart), ok, reason);
  if (!ok) return fail(reason);

  struct SheetEntry {
    std::string name;
    std::string part;
  };
  std::vector<SheetEntry> entries;
  bool date1904 = false;
  if (!zip.parse(
          workbookPart,
          [&](QXmlStreamReader& xml) {
            while (!xml.atEnd()) {
              xml.readNext();
              if (!xml.isStartElement()) continue;
              if (xml.name() == u"workbookPr") {
                const QStringView flag = attribute(xml, u"date1904");
                date1904 = flag == u"1" || flag.compare(u"true", Qt::CaseInsensitive) == 0;
              } else if (xml.name() == u"sheet") {
                QStringView id;
                // The sheet element's relationship id is the id attribute with a namespace; a
                // plain id without one is ignored.
                for (const QXmlStreamAttribute& a : xml.attributes())
                  if (a.name() == u"id" && !a.namespaceUri().isEmpty()) id = a.value();
                const auto rel = rels.find(fromQ(id.toString()));
                // Only worksheets hold cells; chart sheets and the like are left out.
                if (rel != rels.end() && endsWith(rel->second.type, "/worksheet"))
                  entries.push_back({fromQ(attribute(xml, u"name").toString()), resolvePart(folder, rel->second.target)});
              }
            }
          },
          reason))
    return fail(reason);
  if (entries.empty()) return fail("it holds no worksheets");

  std::string stylesPart, stringsPart;
  for (const auto& [id, rel] : rels) {
    if (endsWith(rel.type, "/styles")) stylesPart = resolvePart(folder, rel.target);
    if (endsWith(rel.type, "/sharedStrings")) stringsPart = resolvePart(folder, rel.target);
  }
  // Both parts are optional; without them the vectors stay empty and no cell is a date by style or
  // finds a shared string.
  const std::vector<bool> dateStyles = readDateStyles(zip, stylesPart, ok, reason);
  if (!ok) return fail(reason);
  const std::vector<std::string> strings = readSharedStrings(zip, stringsPart, ok, reason);
  if (!ok) return fail(reason);

  std::vector<Sheet> read;
  read.reserve(entries.size());
  for (const SheetEntry& entry : entries) {
    read.emplace_back(entry.name);
    if (!zip.parse(entry.part, [&](QXmlStreamReader& xml) { readSheet(xml, read.back(), strings, dateStyles, date1904); },
                   reason))
      return fail(reason);
  }
  // Replaced only after each sheet was read, so a failed read leaves the book as it was.
  sheets = std::move(read);
  return true;
}

bool Book::writeXlsx(const std::string& path, std::string& error) const {
  const QFileInfo target(toQ(path));
  // A temporary file in the target's own folder lets the final rename stay on one file system, and
  // the target keeps its old content until then. QTemporaryFile removes the file when a failure
  // returns early.
  QTemporaryFile temp(target.absolutePath() + "/." + target.fileName() + ".XXXXXX");
  if (!temp.open()) {
    error = "Cannot create a file in " + fromQ(target.absolutePath()) + ": " + fromQ(temp.errorString());
    return false;
  }
  temp.close();  // libxlsxwriter writes it by its name
  const std::string tempName = fromQ(temp.fileName());

  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;  // each row goes to disk once it is written
  options.use_zip64 = LXW_TRUE;
  std::unique_ptr<lxw_workbook, WorkbookCloser> workbook(workbook_new_opt(tempName.c_str(), &options));
  if (!workbook) {
    error = "Cannot write " + path;
    return false;
  }
  lxw_format* dateFormat = workbook_add_format(workbook.get());
  format_set_num_format(dateFormat, "yyyy-mm-dd");
  lxw_format* dateTimeFormat = workbook_add_format(workbook.get());
  format_set_num_format(dateTimeFormat, "yyyy-mm-dd hh:mm:ss");
  lxw_format* timeFormat = workbook_add_format(workbook.get());
  format_set_num_format(timeFormat, "hh:mm:ss");
  // 0.75 gets the time format, 45000 the date format and 45000.5 both. Without a date format the
  // number would read back as CellKind::Number, since the file marks these dates by style alone.
  auto formatOf = [&](const Cell& cell) -> lxw_format* {
    if (cell.kind != CellKind::Date) return nullptr;
    if (cell.number < 1) return timeFormat;
    return cell.number == std::floor(cell.number) ? dateFormat : dateTimeFormat;
  };

  std::string failure;
  for (const Sheet& sheet : sheets) {
    lxw_worksheet* worksheet = workbook_add_worksheet(workbook.get(), sheet.name().c_str());
    if (!worksheet) {
      failure = "the worksheet name \"" + sheet.name() + "\" cannot be written";
      break;
    }
    // constant_memory mode requires ascending rows, because an earlier row can no longer be
    // changed once a later one has begun.
    for (int row = 1; row <= sheet.lastRow() && failure.empty(); ++row) {
      const std::vector<Cell>& cells = sheet.rowCells(row);
      for (int column = 1; column <= static_cast<int>(cells.size()); ++column) {
        const Cell& cell = cells[static_cast<size_t>(column - 1)];
        if (isEmpty(cell)) continue;
        const auto r = static_cast<lxw_row_t>(row - 1);
        const auto c = static_cast<lxw_col_t>(column - 1);
        lxw_error e = LXW_NO_ERROR;
        if (cell.hasFormula) {
          const std::string formula = sheet.formula(column, row);
          // The stored result goes along with the formula, so a reader that does not calculate
          // still finds a value.
          if (cell.kind == CellKind::Number || cell.kind == CellKind::Date)
            e = worksheet_write_formula_num(worksheet, r, c, formula.c_str(), formatOf(cell), cell.number);
          else
            e = worksheet_write_formula_str(worksheet, r, c, formula.c_str(), nullptr,
                                            cell.kind == CellKind::Boolean ? (cell.number != 0 ? "TRUE" : "FALSE")
                                                                           : cell.text.c_str());
        } else {
          switch (cell.kind) {
            case CellKind::Text:
            case CellKind::Error: e = worksheet_write_string(worksheet, r, c, cell.text.c_str(), nullptr); break;
            case CellKind::Number: e = worksheet_write_number(worksheet, r, c, cell.number, nullptr); break;
            case CellKind::Boolean: e = worksheet_write_boolean(worksheet, r, c, cell.number != 0, nullptr); break;
            case CellKind::Date: e = worksheet_write_number(worksheet, r, c, cell.number, formatOf(cell)); break;
            case CellKind::Empty: break;
          }
        }
        if (e != LXW_NO_ERROR) {
          failure = sheet.name() + "!" + cellReference(column, row) + ": " + lxw_strerror(e);
          break;
        }
      }
    }
    if (!failure.empty()) break;
  }
  // Closing is what assembles the file, so its result must be checked. release() keeps the deleter
  // from closing a second time, and the call is made after a failure too, to free the workbook.
  // The earlier failure keeps its message.
  const lxw_error closed = workbook_close(workbook.release());
  if (failure.empty() && closed != LXW_NO_ERROR) failure = lxw_strerror(closed);
  if (!failure.empty()) {
    error = "Cannot write " + path + ": " + failure;
    return false;
  }
  // The new file takes the old one's permissions, or the usual ones of a new document.
  QFile::setPermissions(temp.fileName(), target.exists() ? QFile::permissions(target.absoluteFilePath())
                                                         : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                               QFile::ReadOther);
  // std::rename() replaces an existing file in one step on POSIX, whereas QFile::rename() refuses
  // when the target exists.
  if (std::rename(tempName.c_str(), fromQ(target.absoluteFilePath()).c_str()) != 0) {
    error = "Cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace spreadsheet
