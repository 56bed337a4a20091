// The T-SQL functions SQLite lacks, registered on every handle, and a LIKE with T-SQL's meaning:
// letter case ignored for every alphabet, [abc], [a-z] and [^abc] character classes.
#include <ctime>
#include <QChar>
#include <QString>
#include <QUuid>

#include <sqlite3.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "database/databaseerror.h"
#include "database/datemath.h"
#include "database/sqliteengine.h"
#include "database/trigramsearch.h"
#include "database/tsqltranslator.h"

namespace db {

namespace {

// --- UTF-8 ----------------------------------------------------------------------------------

std::u32string decode(const unsigned char* p, int n) {
  std::u32string r;
  // A code point takes at least one byte, so n is an upper bound and the string never has to grow.
  r.reserve(static_cast<size_t>(n));
  int i = 0;
  while (i < n) {
    // The lead byte decides the length of the sequence, and each test also checks that the whole
    // sequence lies within n. A sequence cut off by the end of the text falls through with len 1
    // and becomes its own byte value, so the loop moves on and never reads past the buffer.
    unsigned c = p[i];
    int len = 1;
    char32_t cp = c;
    if (c >= 0xF0 && i + 3 < n) {
      cp = ((c & 7u) << 18) | ((p[i + 1] & 63u) << 12) | ((p[i + 2] & 63u) << 6) | (p[i + 3] & 63u);
      len = 4;
    } else if (c >= 0xE0 && i + 2 < n) {
      cp = ((c & 15u) << 12) | ((p[i + 1] & 63u) << 6) | (p[i + 2] & 63u);
      len = 3;
    } else if (c >= 0xC0 && i + 1 < n) {
      cp = ((c & 31u) << 6) | (p[i + 1] & 63u);
      len = 2;
    }
    r += cp;
    i += len;
  }
  return r;
}

// Appends one code point as one to four bytes, six bits in each continuation byte. For é, U+00E9,
// 0xC0 | 3 and 0x80 | 0x29 give the bytes C3 A9.
void encode(char32_t c, std::string& out) {
  if (c < 0x80) out += static_cast<char>(c);
  else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 63));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 63));
    out += static_cast<char>(0x80 | (c & 63));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 63));
    out += static_cast<char>(0x80 | ((c >> 6) & 63));
    out += static_cast<char>(0x80 | (c & 63));
  }
}

// Encodes the code points from b up to but not including e. An e beyond the text is cut to its
// end, which leftFunc relies on when it passes a length larger than the text.
std::string encode(const std::u32string& s, size_t b, size_t e) {
  std::string r;
  for (size_t i = b; i < e && i < s.size(); ++i) encode(s[i], r);
  return r;
}

// Maps one code point to one code point, so a folded text keeps its length and a position found in
// it holds for the original too, as charindexFunc needs. The ASCII branch spares the Unicode
// lookup for plain letters.
inline char32_t fold(char32_t c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
  return QChar::toCaseFolded(c);
}

std::u32string textArg(sqlite3_value* v) {
  // sqlite3_value_text comes before sqlite3_value_bytes because it may convert the value, for
  // instance a number, to UTF-8 text, and the byte count has to be that of the converted text.
  // NULL gives an empty text, so callers that must tell the two apart test for NULL first.
  const unsigned char* p = sqlite3_value_text(v);
  return p ? decode(p, sqlite3_value_bytes(v)) : std::u32string();
}

void resultText(sqlite3_context* ctx, const std::string& s) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes before the call returns. It is needed because s
  // is often a temporary that is gone right afterwards.
  sqlite3_result_text(ctx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

// The functions that call this return NULL as soon as one argument is NULL, before they read any
// of them.
bool anyNull(int argc, sqlite3_value** argv) {
  for (int i = 0; i < argc; ++i)
    if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return true;
  return false;
}

// --- LIKE ------------------------------------------------------------------------------------

struct PatternElement {
  // Any stands for %, a run of any length including none; One for _; Literal for a single
  // character; Class for a bracketed set.
  enum Kind { Any, One, Literal, Class } kind;
  // The character of a Literal, already folded, so it must be compared with folded text.
  char32_t c = 0;
  bool negated = false;
  // Inclusive, folded bounds of a Class; a single member is stored as a range whose two ends are
  // the same.
  std::vector<std::pair<char32_t, char32_t>> ranges;
};

using Pattern = std::vector<PatternElement>;

// Turns the pattern into elements once, so that matching a row needs no parsing. Literals and
// class bounds are folded here, and likeFunc folds the text to match.
Pattern compile(const std::u32string& p, char32_t escape, bool hasEscape) {
  Pattern out;
  for (size_t i = 0; i < p.size(); ++i) {
    const char32_t c = p[i];
    // The character after the escape is taken literally, whatever it is: with escape '!', '!%'
    // matches a percent sign. An escape that ends the pattern has nothing to protect and goes
    // through the tests below like any other character.
    if (hasEscape && c == escape && i + 1 < p.size()) {
      out.push_back({PatternElement::Literal, fold(p[++i]), false, {}});
    } else if (c == '%') {
      // A run of % matches the same as one, so the repeats are dropped and the matcher has fewer
      // places to resume from.
      if (out.empty() || out.back().kind != PatternElement::Any) out.push_back({PatternElement::Any, 0, false, {}});
    } else if (c == '_') {
      out.push_back({PatternElement::One, 0, false, {}});
    } else if (c == '[' && i + 2 < p.size() && p.find(U']', i + 2) != std::u32string::npos) {
      // A ']' right after '[' (or '[^') belongs to the class.
      const size_t first = i + 1 + (p[i + 1] == '^' ? 1 : 0);
      // The search starts one past the first member, so in '[]a]' first is 1, the closing bracket
      // is found at 3 and the class holds ']' and 'a'. In '[^]' first is 2 and no bracket follows
      // it, so the '[' becomes a literal and the rest is read as ordinary characters.
      const size_t close = p.find(U']', first + 1);
      if (close == std::u32string::npos) {
        out.push_back({PatternElement::Literal, fold(c), false, {}});
        continue;
      }
      PatternElement el{PatternElement::Class, 0, false, {}};
      size_t k = i + 1;
      if (k < close && p[k] == '^') {
        el.negated = true;
        ++k;
      }
      // Wildcards have no special meaning inside the brackets, so '[%]' matches a percent sign.
      for (; k < close; ++k) {
        // A hyphen makes a range when a member follows it before the closing bracket. '[a-f]'
        // gives the range a to f, while '[a-]' gives the two members 'a' and '-'.
        if (k + 2 < close && p[k + 1] == '-') {
          el.ranges.emplace_back(fold(p[k]), fold(p[k + 2]));
          k += 2;
        } else {
          el.ranges.emplace_back(fold(p[k]), fold(p[k]));
        }
      }
      out.push_back(std::move(el));
      // Leaves i on the closing bracket; the loop's own increment steps past it.
      i = close;
    } else {
      out.push_back({PatternElement::Literal, fold(c), false, {}});
    }
  }
  return out;
}

// Tests one folded character against one element that takes exactly one character. Ranges compare
// code points, so [a-z] does not take é, which lies at U+00E9, beyond z at U+007A.
bool matchOne(const PatternElement& el, char32_t c) {
  switch (el.kind) {
    case PatternElement::One:
      return true;
    case PatternElement::Literal:
      return el.c == c;
    case PatternElement::Class: {
      bool in = false;
      for (auto [lo, hi] : el.ranges)
        if (c >= lo && c <= hi) in = true;
      // A plain class matches when the character is in a range, a negated one when it is in none.
      return in != el.negated;
    }
    // likeMatchWhole deals with % before it calls this, so this case just completes the switch.
    case PatternElement::Any:
      break;
  }
  return false;
}

bool likeMatchWhole(const Pattern& p, std::u32string_view s);

// As SQL Server matches: trailing blanks of the text need not be matched by the pattern (the
// pattern's own blanks still count).
bool likeMatch(const Pattern& p, const std::u32string& s) {
  // The whole text is tried first, so that a pattern ending in blanks can still match them; then
  // one trailing blank is dropped per try. 'abc  ' matches 'abc' on the third try, while 'abc'
  // does not match 'abc ', because blanks are never added to the text.
  std::u32string_view v(s);
  if (likeMatchWhole(p, v)) return true;
  while (!v.empty() && v.back() == U' ') {
    v.remove_suffix(1);
    if (likeMatchWhole(p, v)) return true;
  }
  return false;
}

// Matches the entire text without recursion, remembering the latest % and where its run ends. On a
// mismatch that % takes one more character and matching resumes just after it. Going back to an
// earlier % is not needed, since the elements before the latest one already matched at the
// earliest place. For '%ab' on 'aab', 'b' fails against the second 'a', the % takes the first 'a',
// and 'ab' then matches.
bool likeMatchWhole(const Pattern& p, std::u32string_view s) {
  size_t pi = 0, si = 0, starP = std::string::npos, starS = 0;
  while (si < s.size()) {
    if (pi < p.size() && p[pi].kind == PatternElement::Any) {
      // The % first matches nothing; starS marks the text position from which it grows if the rest
      // fails.
      starP = pi++;
      starS = si;
    } else if (pi < p.size() && matchOne(p[pi], s[si])) {
      ++pi;
      ++si;
    } else if (starP != std::string::npos) {
      pi = starP + 1;
      si = ++starS;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi].kind == PatternElement::Any) ++pi;
  // The text is used up, and a trailing % may match nothing, but any other element left over means
  // no match.
  return pi == p.size();
}

// SQLite calls like(pattern, text) for "text LIKE pattern", so argv[0] is the pattern and argv[1]
// the text. A third argument is the ESCAPE character.
void likeFunc(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) {
    sqlite3_result_null(ctx);
    return;
  }
  char32_t esc = 0;
  bool hasEsc = false;
  if (argc == 3) {
    const std::u32string e = textArg(argv[2]);
    // The length is counted in code points, so an escape character beyond ASCII is accepted
    // although it takes several bytes.
    if (e.size() != 1) {
      sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
      return;
    }
    esc = e[0];
    hasEsc = true;
  }
  // SQLite can keep data attached to an argument that is constant during the statement, so a fixed
  // pattern is compiled for the first row and found here for the later ones.
  auto* pattern = static_cast<Pattern*>(sqlite3_get_auxdata(ctx, 0));
  if (!pattern) {
    pattern = new Pattern(compile(textArg(argv[0]), esc, hasEsc));
    sqlite3_set_auxdata(ctx, 0, pattern, [](void* p) { delete static_cast<Pattern*>(p); });
    // SQLite owns the pattern from the call above on and may already have deleted it there, so the
    // pointer is fetched again rather than reused.
    pattern = static_cast<Pattern*>(sqlite3_get_auxdata(ctx, 0));
    if (!pattern) {  // not kept (the pattern is not a constant): compile for this row
      Pattern local = compile(textArg(argv[0]), esc, hasEsc);
      std::u32string s = textArg(argv[1]);
      for (char32_t& c : s) c = fold(c);
      sqlite3_result_int(ctx, likeMatch(local, s));
      return;
    }
  }
  std::u32string s = textArg(argv[1]);
  for (char32_t& c : s) c = fold(c);
  sqlite3_result_int(ctx, likeMatch(*pattern, s));
}

// --- text comparison -------------------------------------------------------------------------

// One code point of UTF-8 text at p[i], moving i past it (as decode() reads it).
char32_t nextCodePoint(const unsigned char* p, int n, int& i) {
  // Needs i < n on entry. It must split bytes exactly as decode() does, since both kinds of
  // reading are applied to the same texts.
  const unsigned c = p[i];
  if (c >= 0xF0 && i + 3 < n) {
    const char32_t cp = ((c & 7u) << 18) | ((p[i + 1] & 63u) << 12) | ((p[i + 2] & 63u) << 6) | (p[i + 3] & 63u);
    i += 4;
    return cp;
  }
  if (c >= 0xE0 && i + 2 < n) {
    const char32_t cp = ((c & 15u) << 12) | ((p[i + 1] & 63u) << 6) | (p[i + 2] & 63u);
    i += 3;
    return cp;
  }
  if (c >= 0xC0 && i + 1 < n) {
    const char32_t cp = ((c & 31u) << 6) | (p[i + 1] & 63u);
    i += 2;
    return cp;
  }
  // A byte that starts no complete sequence stands for itself, and i still moves by one, so
  // callers' loops come to an end.
  ++i;
  return c;
}

// Each letter's case-folded form, and its base letter: the folded letter without its accents
// (the first letter of its canonical decomposition), so that "É" sorts beside "E". Held in a
// table for the alphabets below U+3000, worked out for the rest.
class LetterTable {
 public:
  static const LetterTable& get() {
    // Built at the first call and shared by all handles; C++ guarantees that a static local is
    // initialised once even when several threads arrive together.
    static const LetterTable t;
    return t;
  }
  char32_t folded(char32_t c) const { return c < kSize ? fold_[c] : fold(c); }
  // Beyond the table a letter counts as its own base, so it has no accent order and its folded
  // code point decides.
  char32_t base(char32_t c) const { return c < kSize ? base_[c] : fold(c); }

 private:
  // 0x3000 is 12288 entries, and two tables of 16-bit entries take 49152 bytes.
  static constexpr char32_t kSize = 0x3000;
  LetterTable() {
    for (char32_t c = 0; c < kSize; ++c) {
      const char32_t f = fold(c);
      // Entries are 16 bits wide; a folded form that does not fit is replaced by the letter
      // itself, which does.
      fold_[c] = static_cast<char16_t>(f < 0x10000 ? f : c);
      char32_t b = f;
      // The first character of a decomposition may decompose again, as ế can go through ê to e, so
      // the step is repeated, at most four times. Compatibility decompositions are left alone: ª
      // keeps its own place and does not become a.
      for (int depth = 0; depth < 4; ++depth) {
        if (QChar::decompositionTag(b) != QChar::Canonical) break;
        const QString d = QChar::decomposition(b);
        if (d.isEmpty()) break;
        b = d.at(0).unicode();
      }
      b = fold(b);
      base_[c] = static_cast<char16_t>(b < 0x10000 ? b : f);
    }
  }
  char16_t fold_[kSize];
  char16_t base_[kSize];
};

// The collation of text columns, as SQL Server's usual collation compares: letter case ignored
// in every alphabet, accents counted, and trailing blanks ignored (the shorter text is padded
// with blanks). Texts order by their base letters first, so accented letters sort beside
// their base letters, then by the accented letters themselves; equal texts are those whose
// folded letters are equal, so the order is a total order an index can keep. With a non-null
// user pointer trailing blanks count.
int compareText(void* keepBlanks, int na, const void* va, int nb, const void* vb) {
  // Indexes on text columns are stored in the order this returns, so a change that alters the
  // order for any pair of texts makes existing indexes wrong until they are rebuilt;
  // kTextOrderVersion marks that order and has to go up with it.
  const auto* a = static_cast<const unsigned char*>(va);
  const auto* b = static_cast<const unsigned char*>(vb);
  if (!keepBlanks) {
    while (na > 0 && a[na - 1] == ' ') --na;
    while (nb > 0 && b[nb - 1] == ' ') --nb;
  }
  // Plain letters: both orders agree, one pass.
  int i = 0, j = 0;
  // The bitwise or is below 0x80 just when both bytes are ASCII, so one test covers the two texts.
  while (i < na && j < nb && (a[i] | b[j]) < 0x80) {
    unsigned ca = a[i], cb = b[j];
    // The subtraction is unsigned, so characters below 'A' wrap to huge values and a single
    // comparison checks both ends of A to Z.
    if (ca - 'A' < 26u) ca += 32;
    if (cb - 'A' < 26u) cb += 32;
    if (ca != cb) return ca < cb ? -1 : 1;
    ++i;
    ++j;
  }
  // From the first letter beyond ASCII: base letters decide, else the first accent that differs.
  const LetterTable& letters = LetterTable::get();
  // Holds the first accent difference, provisionally. In "côte" against "cotf" it becomes 1 at ô,
  // but e against f then differs in base letter and the result is -1.
  int accent = 0;
  while (i < na && j < nb) {
    const char32_t ca = letters.folded(a[i] < 0x80 ? a[i++] : nextCodePoint(a, na, i));
    const char32_t cb = letters.folded(b[j] < 0x80 ? b[j++] : nextCodePoint(b, nb, j));
    if (ca == cb) continue;
    const char32_t ba = letters.base(ca), bb = letters.base(cb);
    if (ba != bb) return ba < bb ? -1 : 1;
    if (!accent) accent = ca < cb ? -1 : 1;
  }
  // When one text ends first, the longer sorts after it, and this outranks the accents: "côt"
  // comes before "cote" although ô sorts after o.
  if (i < na || j < nb) return (i < na) - (j < nb);
  // Stays 0 when no folded letter differed, the one case in which two texts are equal to an index
  // or a comparison.
  return accent;
}

// UPPER and LOWER of every alphabet, letter by letter (a text keeps its length).
void caseFunc(sqlite3_context* ctx, sqlite3_value* v, bool upper) {
  if (sqlite3_value_type(v) == SQLITE_NULL) return sqlite3_result_null(ctx);
  const auto* p = sqlite3_value_text(v);
  const int n = sqlite3_value_bytes(v);
  std::string out;
  // A first estimate; a letter's other case may take a different number of bytes, and the string
  // then grows.
  out.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n;) {
    if (p[i] < 0x80) {
      char c = static_cast<char>(p[i++]);
      if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
      else if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
      out += c;
      continue;
    }
    const char32_t c = nextCodePoint(p, n, i);
    // QChar maps one code point to one code point, so ß stays ß in upper case and does not become
    // SS.
    encode(upper ? QChar::toUpper(c) : QChar::toLower(c), out);
  }
  resultText(ctx, out);
}

void upperFunc(sqlite3_context* ctx, int, sqlite3_value** argv) { caseFunc(ctx, argv[0], true); }
void lowerFunc(sqlite3_context* ctx, int, sqlite3_value** argv) { caseFunc(ctx, argv[0], false); }

// --- conversions of texts, as CAST and CONVERT make them -------------------------------------

std::string_view trimmedText(sqlite3_value* v) {
  // The view points into memory that SQLite owns for the value. It must not outlive the function
  // call, nor be used after a call that converts the same value to another form.
  const char* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
  std::string_view s(p ? p : "", static_cast<size_t>(sqlite3_value_bytes(v)));
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::string varcharValue(sqlite3_value* v) {
  // Copies the text with its blanks, unlike trimmedText, so that an error message quotes the value
  // as it was given.
  const char* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
  return std::string(p ? p : "", static_cast<size_t>(sqlite3_value_bytes(v)));
}

// A whole integer text; false for anything else.
bool integerText(std::string_view s, int64_t& out) {
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  // A sign without digits, or an empty text, is no number. In each failing case out is left as it
  // was.
  if (s.empty()) return false;
  int64_t r = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    // Digits are subtracted for a negative number rather than negating at the end, because the
    // smallest value, -9223372036854775808, has no positive counterpart in 64 bits.
    if (__builtin_mul_overflow(r, 10, &r) || __builtin_add_overflow(r, negative ? -(c - '0') : (c - '0'), &r))
      return false;
  }
  out = r;
  return true;
}

// A whole decimal text in ten-thousandths, rounded at the fifth decimal; false for anything
// else.
bool moneyText(std::string_view s, int64_t& out) {
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  // Whole part and fraction are gathered separately as integers, so no binary rounding enters.
  // "1.23456" gives whole 1 and fraction 2345, the fifth decimal 6 rounds up, and the result is
  // 12346.
  int64_t whole = 0, fraction = 0;
  int decimals = 0, digits = 0;
  bool point = false, roundUp = false;
  for (char c : s) {
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (c < '0' || c > '9') return false;
    ++digits;
    if (!point) {
      if (__builtin_mul_overflow(whole, 10, &whole) || __builtin_add_overflow(whole, c - '0', &whole)) return false;
    } else if (decimals < 4) {
      fraction = fraction * 10 + (c - '0');
      ++decimals;
    } else if (decimals++ == 4) {
      roundUp = c >= '5';
    }
  }
  // ".5" and "5." pass, while an empty text, a lone sign or a lone point has no digit and fails.
  if (digits == 0) return false;
  // Pads a short fraction to four places: "1.5" has fraction 5, which becomes 5000, and the result
  // is 15000.
  for (; decimals < 4; ++decimals) fraction *= 10;
  int64_t r;
  // Adding the rounding here lets it carry into the whole part: "1.99995" gives 10000 + 9999 + 1 =
  // 20000.
  if (__builtin_mul_overflow(whole, 10000, &r) || __builtin_add_overflow(r, fraction + (roundUp ? 1 : 0), &r)) return false;
  // The sign comes last, so a negative amount rounds away from zero as a positive one does:
  // "-0.00005" gives -1.
  out = negative ? -r : r;
  return true;
}

// Units in one whole of money. The money functions below do their sums in these integer units and
// divide by this just once, for the result.
constexpr int64_t kMoneyScale = 10000;

// A number's whole ten-thousandths, rounded half away from zero. A stored REAL holds the ends
// of the money range only to the nearest double, just outside them: those count as the ends.
bool moneyUnits(double d, int64_t& out) {
  // Infinities and NaN are refused before the scaling, since they have no integer value to convert
  // to.
  if (!std::isfinite(d)) return false;
  const long double scaled = std::round(static_cast<long double>(d) * kMoneyScale);
  constexpr long double limit = 9223372036854775808.0L;  // 2^63
  // Doubles near the end of the range are 0.125 apart, or 1250 units. The largest amount,
  // 922337203685477.5807, is stored as 922337203685477.625, which scales to 442 units above 2^63
  // and is therefore taken as the end.
  constexpr long double slack = 1250.0L;                  // the spacing of doubles there
  constexpr int64_t end = std::numeric_limits<int64_t>::max();
  if (scaled >= limit) {
    if (scaled > limit + slack) return false;
    out = end;
  } else if (scaled <= -limit) {
    if (scaled < -limit - slack) return false;
    // The lower end is one above the smallest int64, so a result can be negated without overflow.
    out = -end;
  } else {
    out = static_cast<int64_t>(scaled);
  }
  return true;
}

// A REAL loses its fraction towards zero, 2.9 giving 2 and -2.9 giving -2, whereas the text '2.9'
// is an error, because integerText takes whole numbers alone.
void intFunc(sqlite3_context* ctx, int, sqlite3_value** argv) {
  sqlite3_value* v = argv[0];
  switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
      return sqlite3_result_null(ctx);
    case SQLITE_INTEGER:
      return sqlite3_result_int64(ctx, sqlite3_value_int64(v));
    case SQLITE_FLOAT: {
      const double d = std::trunc(sqlite3_value_double(v));
      // The bound lies just under 2^63, so the cast below stays within int64. Written as a negated
      // "less than", the test also catches NaN, for which every comparison is false.
      if (!(std::fabs(d) < 9.2e18)) return sqlite3_result_error(ctx, "Arithmetic overflow error converting expression to data type int.", -1);
      return sqlite3_result_int64(ctx, static_cast<int64_t>(d));
    }
    default: {
      const std::string_view s = trimmedText(v);
      int64_t r = 0;
      // Empty or blank text converts to 0: r starts at 0, and integerText writes to it on success
      // alone.
      if (s.empty() || integerText(s, r)) return sqlite3_result_int64(ctx, r);
      const std::string msg = "Conversion failed when converting the varchar value '" + varcharValue(v) + "' to data type int.";
      sqlite3_result_error(ctx, msg.c_str(), -1);
    }
  }
}

// Whatever its type, the value passes through whole ten-thousandths, so the REAL returned is the
// nearest to an amount of at most four decimals. The text '12.34567' becomes 123457 units and
// comes out as 12.3457.
void moneyFunc(sqlite3_context* ctx, int, sqlite3_value** argv) {
  sqlite3_value* v = argv[0];
  int64_t units = 0;
  switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
      return sqlite3_result_null(ctx);
    case SQLITE_INTEGER:
      if (__builtin_mul_overflow(sqlite3_value_int64(v), kMoneyScale, &units))
        return sqlite3_result_error(ctx, "Arithmetic overflow error converting expression to data type money.", -1);
      break;
    case SQLITE_FLOAT:
      if (!moneyUnits(sqlite3_value_double(v), units))
        return sqlite3_result_error(ctx, "Arithmetic overflow error converting expression to data type money.", -1);
      break;
    default: {
      const std::string_view s = trimmedText(v);
      // Blank text skips the parsing and leaves units at 0, so it converts to zero money.
      if (!s.empty() && !moneyText(s, units))
        return sqlite3_result_error(ctx, "Cannot convert a char value to money. The char value has incorrect syntax.", -1);
    }
  }
  sqlite3_result_double(ctx, static_cast<double>(units) / kMoneyScale);
}

void floatFunc(sqlite3_context* ctx, int, sqlite3_value** argv) {
  sqlite3_value* v = argv[0];
  const int t = sqlite3_value_type(v);
  if (t == SQLITE_NULL) return sqlite3_result_null(ctx);
  if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) return sqlite3_result_double(ctx, sqlite3_value_double(v));
  const std::string s(trimmedText(v));
  if (s.empty()) return sqlite3_result_double(ctx, 0);
  char* end = nullptr;
  const double d = std::strtod(s.c_str(), &end);
  // strtod must have used the entire text, so '12abc' is refused. It would also accept hexadecimal
  // numbers, "inf" and "nan", and the letters x and n rule those out.
  if (end != s.c_str() + s.size() || s.find_first_of("xXnN") != std::string::npos)
    return sqlite3_result_error(ctx, "Error converting data type varchar to float.", -1);
  sqlite3_result_double(ctx, d);
}

// --- exact money totals ------------------------------------------------------------------------

struct MoneyTotal {
  int64_t units;  // ten-thousandths
  int64_t count;
};

// Called once per row for both the sum and the average. Adding integer units keeps the total free
// of the drift of repeated REAL additions: ten times 0.1 is 10 times 1000 units, exactly 1.
void moneyStep(sqlite3_context* ctx, int, sqlite3_value** argv) {
  sqlite3_value* v = argv[0];
  const int t = sqlite3_value_type(v);
  // NULL is left out of the total and of the count, so an average divides by the number of rows
  // that have a value.
  if (t == SQLITE_NULL) return;
  // SQLite allocates this per group and fills it with zeros at the first call, which is why no
  // code sets units and count to their start, and it frees the memory after the final call.
  auto* total = static_cast<MoneyTotal*>(sqlite3_aggregate_context(ctx, sizeof(MoneyTotal)));
  if (!total) return sqlite3_result_error_nomem(ctx);
  int64_t units = 0;
  bool ok;
  if (t == SQLITE_FLOAT) ok = moneyUnits(sqlite3_value_double(v), units);
  else if (t == SQLITE_INTEGER) ok = !__builtin_mul_overflow(sqlite3_value_int64(v), kMoneyScale, &units);
  else ok = moneyText(trimmedText(v), units);
  if (!ok || __builtin_add_overflow(total->units, units, &total->units))
    return sqlite3_result_error(ctx, "Arithmetic overflow error converting expression to data type money.", -1);
  ++total->count;
}

void moneySumFinal(sqlite3_context* ctx) {
  // Size 0 asks for the existing context without creating one. It is null when no row reached the
  // allocation in moneyStep, and the sum of no values is NULL, not 0.
  auto* total = static_cast<MoneyTotal*>(sqlite3_aggregate_context(ctx, 0));
  if (!total || total->count == 0) return sqlite3_result_null(ctx);
  sqlite3_result_double(ctx, static_cast<double>(total->units) / kMoneyScale);
}

// The mean in ten-thousandths, rounded half away from zero.
void moneyAvgFinal(sqlite3_context* ctx) {
  auto* total = static_cast<MoneyTotal*>(sqlite3_aggregate_context(ctx, 0));
  if (!total || total->count == 0) return sqlite3_result_null(ctx);
  // Integer division cuts towards zero and the remainder keeps the total's sign. For 5 units over
  // 2 rows q is 2 and r is 1; twice 1 reaches the count, so q becomes 3. For -5 it goes from -2 to
  // -3.
  int64_t q = total->units / total->count;
  const int64_t r = total->units % total->count;
  if (2 * (r < 0 ? -r : r) >= total->count) q += total->units < 0 ? -1 : 1;
  sqlite3_result_double(ctx, static_cast<double>(q) / kMoneyScale);
}

// --- dates -----------------------------------------------------------------------------------

// A date argument: stored text, or a number of days since 1900-01-01 as T-SQL reads numbers.
bool dateArg(sqlite3_context* ctx, sqlite3_value* v, CivilTime& t) {
  const int type = sqlite3_value_type(v);
  if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
    const double days = sqlite3_value_double(v);
    // The bound of 3.7 million days, some ten thousand years either way, also keeps the
    // multiplication into seconds far from overflow.
    if (!(std::fabs(days) < 3.7e6)) {
      sqlite3_result_error(ctx, "Arithmetic overflow error converting expression to data type datetime.", -1);
      return false;
    }
    // The fraction of a day becomes the time, rounded to a whole second: 1.5 is 129600 seconds
    // after the start of 1900-01-01, that is 1900-01-02 at noon.
    const int64_t secs = daysFromCivil(1900, 1, 1) * 86400 + static_cast<int64_t>(std::llround(days * 86400.0));
    t = fromSeconds(secs);
    return true;
  }
  const unsigned char* p = sqlite3_value_text(v);
  std::string s = p ? std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(sqlite3_value_bytes(v))) : "";
  while (!s.empty() && s.back() == ' ') s.pop_back();
  while (!s.empty() && s.front() == ' ') s.erase(0, 1);
  auto parsed = parseDateTime(s);
  if (!parsed) {
    const std::string msg = "Conversion failed when converting date and/or time from character string.";
    // The error is set on the context here, so a caller that gets false just returns and must not
    // set a result of its own.
    sqlite3_result_error(ctx, msg.c_str(), -1);
    return false;
  }
  t = *parsed;
  return true;
}

std::string partArg(sqlite3_value* v) {
  const unsigned char* p = sqlite3_value_text(v);
  return p ? std::string(reinterpret_cast<const char*>(p)) : std::string();
}

template <typename F>
void guarded(sqlite3_context* ctx, F f) {
  // SQLite calls these functions from C code, through which a C++ exception must not pass. One
  // thrown by the date functions, or by building the text, becomes an SQL error with its message.
  try {
    f();
  } catch (const std::exception& e) {
    sqlite3_result_error(ctx, e.what(), -1);
  }
}

void getdateFunc(sqlite3_context* ctx, int, sqlite3_value**) { resultText(ctx, formatStored(localNow())); }

void getutcdateFunc(sqlite3_context* ctx, int, sqlite3_value**) {
  // time() counts from 1970, while fromSeconds counts from day zero of daysFromCivil, so the
  // seconds between the two are added first.
  const int64_t s = static_cast<int64_t>(std::time(nullptr)) + daysFromCivil(1970, 1, 1) * 86400;
  resultText(ctx, formatStored(fromSeconds(s)));
}

// The arguments are the date part as text, the amount to add and the date. The date is read
// outside guarded(), because dateArg reports its own errors.
void dateaddFunc(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
  CivilTime t;
  if (!dateArg(ctx, argv[2], t)) return;
  guarded(ctx, [&] { resultText(ctx, formatStored(dateAdd(partArg(argv[0]), sqlite3_value_int64(argv[1]), t))); });
}

void datediffFunc(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
  CivilTime a, b;
  if (!dateArg(ctx, argv[1], a) || !dateArg(ctx, argv[2], b)) return;
  guarded(ctx, [&] { sqlite3_result_int64(ctx, dateDiff(partArg(argv[0]), a, b)); });
}

void datepartFunc(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
  CivilTime t;
  if (!dateArg(ctx, argv[1], t)) return;
  guarded(ctx, [&] { sqlite3_result_int64(ctx, datePart(partArg(argv[0]), t)); });
}

void datenameFunc(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
  CivilTime t;
  if (!dateArg(ctx, argv[1], t)) return;
  static const char* const months[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};
  static const char* const days[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  guarded(ctx, [&] {
    const std::string part = partArg(argv[0]);
    // Part names are compared exactly here, in lower case; a spelling other than "month" or
    // "weekday" goes on to datePart and gives a number as text.
    if (part == "month") resultText(ctx, months[t.month - 1]);
    else if (part == "weekday") resultText(ctx, days[datePart("weekday", t) - 1]);
    else resultText(ctx, std::to_string(datePart(part, t)));
  });
}

void datetimeFunc(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
  CivilTime t;
  if (!dateArg(ctx, argv[0], t)) return;
  resultText(ctx, formatStored(t));
}

void dateFunc(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
  CivilTime t;
  if (!dateArg(ctx, argv[0], t)) return;
  // Clearing the time makes two moments of one day give the same stored text, so they compare
  // equal as dates.
  t.hour = t.minute = t.second = 0;
  resultText(ctx, formatStored(t));
}

// --- text ------------------------------------------------------------------------------------

std::string numberText(double d) {
  char buf[64];
  // Fifteen significant digits hide the noise of binary fractions: 0.1 + 0.2 gives "0.3" and 2.0
  // gives "2". A value of 1e15 or more comes out with an exponent.
  std::snprintf(buf, sizeof buf, "%.15g", d);
  return buf;
}

void textFunc(sqlite3_context* ctx, int, sqlite3_value** argv) {
  switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
      return sqlite3_result_null(ctx);
    case SQLITE_FLOAT:
      return resultText(ctx, numberText(sqlite3_value_double(argv[0])));
    default:
      sqlite3_result_text(ctx, reinterpret_cast<const char*>(sqlite3_value_text(argv[0])), sqlite3_value_bytes(argv[0]),
                          SQLITE_TRANSIENT);
  }
}

void convertTextFunc(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  const int style = sqlite3_value_int(argv[1]);
  const unsigned char* p = sqlite3_value_text(argv[0]);
  const std::string s = p ? reinterpret_cast<const char*>(p) : "";
  auto t = parseDateTime(s);
  // Text that is no date is converted as textFunc would do it, and the style is ignored.
  if (!t) return textFunc(ctx, 1, argv);
  char buf[40];
  // For 5 March 2024, style 103 gives 05/03/2024, style 3 gives 05/03/24, 112 gives 20240305 and
  // 23 gives 2024-03-05. A style without a case of its own gives the stored form.
  switch (style) {
    case 103:
      std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", t->day, t->month, t->year);
      break;
    case 3:
      std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", t->day, t->month, t->year % 100);
      break;
    case 112:
      std::snprintf(buf, sizeof buf, "%04d%02d%02d", t->year, t->month, t->day);
      break;
    case 23:
      std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", t->year, t->month, t->day);
      break;
    case 108:
    case 8:
      std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t->hour, t->minute, t->second);
      break;
    case 120:
    case 20:
      return resultText(ctx, formatStored(*t));
    default:
      return resultText(ctx, formatStored(*t));
  }
  resultText(ctx, buf);
}

void lenFunc(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  // Decoding first makes the length a count of characters, not bytes, and trailing blanks do not
  // count: 'né  ' has length 2.
  std::u32string s = textArg(argv[0]);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  sqlite3_result_int64(ctx, static_cast<int64_t>(s.size()));
}

void charindexFunc(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
  std::u32string needle = textArg(argv[0]), hay = textArg(argv[1]);
  // Both texts are folded, so the search ignores letter case, and positions stay valid because
  // folding keeps the length.
  for (char32_t& c : needle) c = fold(c);
  for (char32_t& c : hay) c = fold(c);
  int64_t start = argc == 3 ? sqlite3_value_int64(argv[2]) : 1;
  // Positions count from 1, and a start below that means the beginning. Searching 'abcb' for 'b'
  // from 3 looks from index 2, finds index 3 and returns 4.
  if (start < 1) start = 1;
  if (needle.empty()) return sqlite3_result_int(ctx, 0);
  // A start beyond the end of the text finds nothing, which gives 0.
  const size_t at = hay.find(needle, static_cast<size_t>(start - 1));
  sqlite3_result_int64(ctx, at == std::u32string::npos ? 0 : static_cast<int64_t>(at) + 1);
}

void leftFunc(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
  const std::u32string s = textArg(argv[0]);
  const int64_t n = sqlite3_value_int64(argv[1]);
  if (n < 0) return sqlite3_result_error(ctx, "Invalid length parameter passed to the left function.", -1);
  resultText(ctx, encode(s, 0, static_cast<size_t>(n)));
}

void rightFunc(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
  const std::u32string s = textArg(argv[0]);
  const int64_t n = sqlite3_value_int64(argv[1]);
  if (n < 0) return sqlite3_result_error(ctx, "Invalid length parameter passed to the right function.", -1);
  // A length beyond the text is cut to its size; otherwise the subtraction below would wrap, as
  // both operands are unsigned.
  const size_t k = std::min<size_t>(static_cast<size_t>(n), s.size());
  resultText(ctx, encode(s, s.size() - k, s.size()));
}

void spaceFunc(sqlite3_context* ctx, int, sqlite3_value** argv) {
  const int64_t n = sqlite3_value_int64(argv[0]);
  if (n < 0 || n > 8000) return sqlite3_result_null(ctx);
  resultText(ctx, std::string(static_cast<size_t>(n), ' '));
}

void replicateFunc(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
  const std::string s = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
  const int64_t n = sqlite3_value_int64(argv[1]);
  if (n < 0) return sqlite3_result_null(ctx);
  // The product is taken in double so that a huge count cannot overflow before it is compared with
  // the limit of ten million bytes.
  if (static_cast<double>(s.size()) * static_cast<double>(n) > 1e7)
    return sqlite3_result_error(ctx, "REPLICATE result too long", -1);
  std::string r;
  for (int64_t i = 0; i < n; ++i) r += s;
  resultText(ctx, r);
}

void schemaNameFunc(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (argc == 0 || sqlite3_value_int64(argv[0]) == 1) return resultText(ctx, "dbo");
  sqlite3_result_null(ctx);
}

// Registered as not deterministic, so that SQLite calls it again for each row instead of reusing
// one identifier.
void newidFunc(sqlite3_context* ctx, int, sqlite3_value**) {
  resultText(ctx, QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toStdString());
}

bool numericText(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  while (end && *end == ' ') ++end;
  // After the number just blanks may follow. Leading white space, which strtod would skip, is
  // refused by looking at the first character; a text without any number fails because end still
  // points at its start.
  return end && *end == '\0' && !std::isspace(static_cast<unsigned char>(s[0]));
}

void isnumericFunc(sqlite3_context* ctx, int, sqlite3_value** argv) {
  const int t = sqlite3_value_type(argv[0]);
  if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) return sqlite3_result_int(ctx, 1);
  // NULL gives 0 here, where most functions of one argument pass it on.
  if (t == SQLITE_NULL) return sqlite3_result_int(ctx, 0);
  double d;
  sqlite3_result_int(ctx, numericText(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])), d));
}

void roundingFunc(sqlite3_context* ctx, sqlite3_value* v, bool up) {
  const int t = sqlite3_value_type(v);
  if (t == SQLITE_NULL) return sqlite3_result_null(ctx);
  // Integers are already whole and are returned untouched, since going through double would lose
  // digits above 2^53.
  if (t == SQLITE_INTEGER) return sqlite3_result_int64(ctx, sqlite3_value_int64(v));
  const double d = sqlite3_value_double(v);
  sqlite3_result_double(ctx, up ? std::ceil(d) : std::floor(d));
}

void ceilingFunc(sqlite3_context* ctx, int, sqlite3_value** argv) { roundingFunc(ctx, argv[0], true); }
void floorFunc(sqlite3_context* ctx, int, sqlite3_value** argv) { roundingFunc(ctx, argv[0], false); }

void bitFunc(sqlite3_context* ctx, int, sqlite3_value** argv) {
  const int t = sqlite3_value_type(argv[0]);
  if (t == SQLITE_NULL) return sqlite3_result_null(ctx);
  if (t == SQLITE_TEXT) {
    const std::string s = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    // The two words are tested before the numeric reading, which would turn both into 0.
    if (iequals(s, "true")) return sqlite3_result_int(ctx, 1);
    if (iequals(s, "false")) return sqlite3_result_int(ctx, 0);
  }
  sqlite3_result_int(ctx, sqlite3_value_double(argv[0]) != 0.0);
}

// --- + and - whose operand types are known only now -------------------------------------------

void arith(sqlite3_context* ctx, sqlite3_value** argv, bool plus) {
  // The order of the cases below sets the meaning: two texts are joined by +, then a date with a
  // number is date arithmetic, and what is left is done as numbers. So '1' + '2' is '12', '5' -
  // '2' is 3, and '5' + 1 is 6.
  sqlite3_value* a = argv[0];
  sqlite3_value* b = argv[1];
  const int ta = sqlite3_value_type(a), tb = sqlite3_value_type(b);
  if (ta == SQLITE_NULL || tb == SQLITE_NULL) return sqlite3_result_null(ctx);
  auto text = [](sqlite3_value* v) {
    return std::string(reinterpret_cast<const char*>(sqlite3_value_text(v)), static_cast<size_t>(sqlite3_value_bytes(v)));
  };
  const bool na = ta == SQLITE_INTEGER || ta == SQLITE_FLOAT, nb = tb == SQLITE_INTEGER || tb == SQLITE_FLOAT;
  if (plus && (ta == SQLITE_TEXT || ta == SQLITE_BLOB) && (tb == SQLITE_TEXT || tb == SQLITE_BLOB))
    return resultText(ctx, text(a) + text(b));
  // A date-time and a number of days.
  if ((ta == SQLITE_TEXT && nb) || (plus && na && tb == SQLITE_TEXT)) {
    sqlite3_value* dv = ta == SQLITE_TEXT ? a : b;
    sqlite3_value* nv = ta == SQLITE_TEXT ? b : a;
    // The length test keeps short texts, which may be meant as numbers, out of the date branch
    // even if parseDateTime accepts them. '2024-01-31' has just the ten characters needed, and
    // adding 1 gives 1 February.
    if (auto t = parseDateTime(text(dv)); t && text(dv).size() >= 10) {
      const double days = sqlite3_value_double(nv) * (plus ? 1 : -1);
      if (!(std::fabs(days) < 3.7e6)) return sqlite3_result_error(ctx, "Arithmetic overflow error converting expression to data type datetime.", -1);
      return resultText(ctx, formatStored(fromSeconds(toSeconds(*t) + std::llround(days * 86400.0))));
    }
  }
  // Numbers, converting a numeric text as T-SQL converts it to the number's type.
  double da = 0, db_ = 0;
  // These say whether each side counts as an integer; a text does when it has neither a point nor
  // an exponent, so '5' + 1 is an integer and '5.0' + 1 a REAL.
  bool ia = ta == SQLITE_INTEGER, ib = tb == SQLITE_INTEGER;
  if (na) da = sqlite3_value_double(a);
  else if (!numericText(text(a), da)) {
    const std::string msg = "Conversion failed when converting the varchar value '" + text(a) + "' to a number.";
    return sqlite3_result_error(ctx, msg.c_str(), -1);
  } else ia = text(a).find_first_of(".eE") == std::string::npos;
  if (nb) db_ = sqlite3_value_double(b);
  else if (!numericText(text(b), db_)) {
    const std::string msg = "Conversion failed when converting the varchar value '" + text(b) + "' to a number.";
    return sqlite3_result_error(ctx, msg.c_str(), -1);
  } else ib = text(b).find_first_of(".eE") == std::string::npos;
  // Two integers are added as int64, so stored integers stay exact above 2^53 and an overflow is
  // reported rather than rounded away.
  if (ia && ib) {
    const int64_t x = ta == SQLITE_INTEGER ? sqlite3_value_int64(a) : static_cast<int64_t>(da);
    const int64_t y = tb == SQLITE_INTEGER ? sqlite3_value_int64(b) : static_cast<int64_t>(db_);
    int64_t r;
    if (plus ? __builtin_add_overflow(x, y, &r) : __builtin_sub_overflow(x, y, &r))
      return sqlite3_result_error(ctx, "Arithmetic overflow error", -1);
    return sqlite3_result_int64(ctx, r);
  }
  sqlite3_result_double(ctx, plus ? da + db_ : da - db_);
}

void addFunc(sqlite3_context* ctx, int, sqlite3_value** argv) { arith(ctx, argv, true); }
void subFunc(sqlite3_context* ctx, int, sqlite3_value** argv) { arith(ctx, argv, false); }

// The folded copy of a text that the trigram index of the addresses holds.
void trigramFoldFunc(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
    sqlite3_result_null(ctx);
    return;
  }
  const unsigned char* p = sqlite3_value_text(argv[0]);
  resultText(ctx, trigramFold(std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(sqlite3_value_bytes(argv[0])))));
}

}  // namespace

void registerTsqlFunctions(sqlite3* db) {
  // The number of arguments is part of a function's registration, so one that takes two forms,
  // such as like, has a row for each. Using the built-in names like, upper and lower replaces
  // SQLite's own versions on this handle.
  struct F {
    const char* name;
    int args;
    void (*fn)(sqlite3_context*, int, sqlite3_value**);
    bool deterministic;
  };
  static const F fs[] = {
      {"like", 2, likeFunc, true},
      {"like", 3, likeFunc, true},
      {"tsql_getdate", 0, getdateFunc, false},
      {"tsql_getutcdate", 0, getutcdateFunc, false},
      {"tsql_dateadd", 3, dateaddFunc, true},
      {"tsql_datediff", 3, datediffFunc, true},
      {"tsql_datepart", 2, datepartFunc, true},
      {"tsql_datename", 2, datenameFunc, true},
      {"tsql_datetime", 1, datetimeFunc, true},
      {"tsql_date", 1, dateFunc, true},
      {"tsql_text", 1, textFunc, true},
      {"tsql_convert_text", 2, convertTextFunc, true},
      {"tsql_len", 1, lenFunc, true},
      {"tsql_charindex", 2, charindexFunc, true},
      {"tsql_charindex", 3, charindexFunc, true},
      {"tsql_left", 2, leftFunc, true},
      {"tsql_right", 2, rightFunc, true},
      {"tsql_space", 1, spaceFunc, true},
      {"tsql_replicate", 2, replicateFunc, true},
      {"tsql_schema_name", 0, schemaNameFunc, true},
      {"tsql_schema_name", 1, schemaNameFunc, true},
      {"tsql_newid", 0, newidFunc, false},
      {"tsql_isnumeric", 1, isnumericFunc, true},
      {"tsql_ceiling", 1, ceilingFunc, true},
      {"tsql_floor", 1, floorFunc, true},
      {"tsql_bit", 1, bitFunc, true},
      {"tsql_add", 2, addFunc, true},
      {"tsql_int", 1, intFunc, true},
      {"tsql_money", 1, moneyFunc, true},
      {"tsql_float", 1, floatFunc, true},
      {"upper", 1, upperFunc, true},
      {"lower", 1, lowerFunc, true},
      {"tsql_sub", 2, subFunc, true},
      {"tsql_trigram_fold", 1, trigramFoldFunc, true},
  };
  for (const F& f : fs) {
    // The deterministic flag lets SQLite reuse a result for equal arguments and accept the
    // function in indexes. The clock functions and tsql_newid must stay without it, since their
    // results change from call to call.
    const int flags = SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
    if (sqlite3_create_function_v2(db, f.name, f.args, flags, nullptr, f.fn, nullptr, nullptr, nullptr) != SQLITE_OK)
      throw DatabaseError(std::string("Cannot register the function ") + f.name);
  }
  // Both aggregates share moneyStep and differ in how the final call turns the total into a
  // result.
  for (const auto& [name, final] : {std::pair{"tsql_money_sum", &moneySumFinal}, std::pair{"tsql_money_avg", &moneyAvgFinal}})
    if (sqlite3_create_function_v2(db, name, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr, moneyStep, final,
                                   nullptr) != SQLITE_OK)
      throw DatabaseError(std::string("Cannot register the function ") + name);
  // Its address is what tells compareText to keep trailing blanks; the value is not read. It is
  // static because SQLite holds the pointer as long as the collation is registered.
  static int keep = 1;
  if (sqlite3_create_collation_v2(db, kTextCollation, SQLITE_UTF8, nullptr, compareText, nullptr) != SQLITE_OK ||
      sqlite3_create_collation_v2(db, kBlankKeepingTextCollation, SQLITE_UTF8, &keep, compareText, nullptr) != SQLITE_OK)
    throw DatabaseError("Cannot register the text collations");
}

}  // namespace db
