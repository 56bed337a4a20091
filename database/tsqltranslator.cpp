/*
 * Turns T-SQL statements into the SQL of the engine that a SqlDialect describes. translate() trims
 * the tail of the token range, rewrites some whole-statement shapes at token level (OUTPUT,
 * DEFAULT in a VALUES row, joined UPDATE and DELETE) and hands the tokens to an Emitter. The
 * Emitter's seq() reads a token range into Items, calling itself for parentheses, CASE and
 * function arguments, and join() spells the items while working out what kind of value they give.
 * Kinds come from SchemaTypes, literals and function names, and decide how +, -, comparisons and
 * money totals are written. Nested calls report kinds through members of the Emitter, so a caller
 * must read them before the next seq() overwrites them.
 */
#include "database/tsqltranslator.h"

#include <algorithm>
#include <cctype>
#include <unordered_set>

#include "database/databaseerror.h"
#include "database/sqldialect.h"
#include "database/value.h"

namespace db {

// Doubles quotes inside the text: O'Brien becomes 'O''Brien'. Other characters, backslashes
// included, are copied as they are. The reserve covers the two outer quotes; doubled ones may make
// the string grow.
std::string quoteLiteral(std::string_view text) {
  std::string r;
  r.reserve(text.size() + 2);
  r += '\'';
  for (char c : text) {
    if (c == '\'') r += '\'';
    r += c;
  }
  r += '\'';
  return r;
}

namespace {

// False when the range runs past the end, so callers may probe a position without checking the
// length first.
bool digits(std::string_view s, size_t at, size_t count) {
  if (at + count > s.size()) return false;
  for (size_t i = at; i < at + count; ++i)
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  return true;
}

}  // namespace

// The string form of the check below; stored keeps its old value when the text is not a date.
bool normaliseDateText(std::string_view t, std::string& stored) {
  char out[kStoredDateSize];
  if (!normaliseDateText(t, out)) return false;
  stored.assign(out, sizeof out);
  return true;
}

// Accepts a date alone or with a time and writes exactly 19 characters, without a terminating
// zero: 2024-03-05T14:30 gives 2024-03-05 14:30:00. The buffer is written only after every check
// has passed, so a false return leaves it untouched.
bool normaliseDateText(std::string_view t, char (&stored)[kStoredDateSize]) {
  // yyyy-mm-dd, then optionally [ T]hh:nn[:ss[.fff]]
  if (t.size() < 10 || !digits(t, 0, 4) || t[4] != '-' || !digits(t, 5, 2) || t[7] != '-' || !digits(t, 8, 2))
    return false;
  const int m = (t[5] - '0') * 10 + (t[6] - '0');
  const int d = (t[8] - '0') * 10 + (t[9] - '0');
  if (m < 1 || m > 12 || d < 1 || d > 31) return false;
  // Midnight is the default, so a bare date still gets a full time part. Parts given later
  // overwrite it from the left.
  char time[8] = {'0', '0', ':', '0', '0', ':', '0', '0'};
  if (t.size() > 10) {
    if ((t[10] != ' ' && t[10] != 'T') || !digits(t, 11, 2) || t.size() < 16 || t[13] != ':' || !digits(t, 14, 2))
      return false;
    // Copies hh:nn over the first five characters and leaves the :00 seconds in place for texts
    // that stop at the minutes.
    t.copy(time, 5, 11);
    if (t.size() > 16) {
      if (t[16] != ':' || !digits(t, 17, 2)) return false;
      t.copy(time, 8, 11);
      if (t.size() > 19) {
        if (t[19] != '.') return false;
        // A fraction must be made of digits but is not kept: 14:30:15.123 is stored as 14:30:15.
        for (size_t i = 20; i < t.size(); ++i)
          if (!std::isdigit(static_cast<unsigned char>(t[i]))) return false;
      }
    }
    const int h = (time[0] - '0') * 10 + (time[1] - '0');
    const int mi = (time[3] - '0') * 10 + (time[4] - '0');
    const int s = (time[6] - '0') * 10 + (time[7] - '0');
    if (h > 23 || mi > 59 || s > 59) return false;
  }
  t.copy(stored, 10);
  stored[10] = ' ';
  std::copy(time, time + sizeof time, stored + 11);
  return true;
}

// Maps the spellings of a date part to one lower-case name, so the dialect has a single word to
// handle for each. Near neighbours differ: m and mm are month, mi and n are minute, y is
// dayofyear, w is weekday. An unknown word gives an empty string, which Emitter::function() turns
// into an error.
std::string canonicalDatePart(std::string_view word) {
  const std::string w = asciiLower(word);
  struct P { const char* a; const char* c; };
  static const P parts[] = {
      {"year", "year"},       {"yy", "year"},          {"yyyy", "year"},   {"quarter", "quarter"}, {"qq", "quarter"},
      {"q", "quarter"},       {"month", "month"},      {"mm", "month"},    {"m", "month"},         {"dayofyear", "dayofyear"},
      {"dy", "dayofyear"},    {"y", "dayofyear"},      {"day", "day"},     {"dd", "day"},          {"d", "day"},
      {"week", "week"},       {"wk", "week"},          {"ww", "week"},     {"weekday", "weekday"}, {"dw", "weekday"},
      {"w", "weekday"},       {"hour", "hour"},        {"hh", "hour"},     {"minute", "minute"},   {"mi", "minute"},
      {"n", "minute"},        {"second", "second"},    {"ss", "second"},   {"s", "second"},        {"millisecond", "millisecond"},
      {"ms", "millisecond"},
  };
  for (const P& p : parts)
    if (w == p.a) return p.c;
  return {};
}

// Both names are lower-cased here and in the lookups, which makes them case-insensitive for ASCII
// letters. Adding the same column again replaces its kind.
void SchemaTypes::add(std::string_view table, std::string_view column, SqlKind kind) {
  tables_[asciiLower(table)][asciiLower(column)] = kind;
}

// An unknown table and an unknown column both give Unknown. It uses find() because operator[]
// would insert entries, and a const lookup must not change the map.
SqlKind SchemaTypes::column(std::string_view table, std::string_view column) const {
  const auto t = tables_.find(asciiLower(table));
  if (t == tables_.end()) return SqlKind::Unknown;
  const auto c = t->second.find(asciiLower(column));
  return c == t->second.end() ? SqlKind::Unknown : c->second;
}

bool SchemaTypes::hasTable(std::string_view table) const { return tables_.count(asciiLower(table)) > 0; }

// Works on the first word of a declaration, in any case: varchar(50) is cut to VARCHAR and int
// identity to INT. DECIMAL and NUMERIC count as Money here; kindOfType() tells them apart for CAST
// and CONVERT.
SqlKind SchemaTypes::ofDeclared(std::string_view declared) {
  std::string d = asciiUpper(declared);
  if (const size_t p = d.find_first_of("( "); p != std::string::npos) d.resize(p);
  if (d == "INT" || d == "INTEGER" || d == "BIGINT" || d == "SMALLINT" || d == "TINYINT") return SqlKind::Integer;
  if (d == "BIT") return SqlKind::Bit;
  if (d == "MONEY" || d == "SMALLMONEY" || d == "DECIMAL" || d == "NUMERIC") return SqlKind::Money;
  if (d == "FLOAT" || d == "REAL") return SqlKind::Float;
  if (d == "DATETIME" || d == "DATE" || d == "SMALLDATETIME" || d == "DATETIME2") return SqlKind::DateTime;
  if (d == "VARCHAR" || d == "NVARCHAR" || d == "CHAR" || d == "NCHAR" || d == "TEXT" || d == "NTEXT" ||
      d == "UNIQUEIDENTIFIER")
    return SqlKind::Text;
  return SqlKind::Unknown;
}

namespace {

// The kind of a T-SQL type name in capitals ("VARCHAR(50)", "MONEY").
SqlKind kindOfType(const std::string& upperType) {
  // ofDeclared() answers Money for DECIMAL(10,2) as well, so the prefix test that follows turns
  // whatever is not spelt MONEY or SMALLMONEY into Decimal. rfind(x, 0) compares at position 0
  // only.
  const SqlKind k = SchemaTypes::ofDeclared(upperType);
  if (k == SqlKind::Money && upperType.rfind("MONEY", 0) != 0 && upperType.rfind("SMALLMONEY", 0) != 0)
    return SqlKind::Decimal;
  return k;
}

bool numeric(SqlKind k) {
  return k == SqlKind::Bit || k == SqlKind::Integer || k == SqlKind::Money || k == SqlKind::Decimal || k == SqlKind::Float;
}

// T-SQL's type precedence among numbers: float above decimal above money above int above bit.
SqlKind higherNumber(SqlKind a, SqlKind b) {
  // Kinds that are not numbers rank 0; callers check numeric() first, so that rank is not meant to
  // win.
  auto rank = [](SqlKind k) {
    switch (k) {
      case SqlKind::Float: return 5;
      case SqlKind::Decimal: return 4;
      case SqlKind::Money: return 3;
      case SqlKind::Integer: return 2;
      case SqlKind::Bit: return 1;
      default: return 0;
    }
  };
  const SqlKind r = rank(a) >= rank(b) ? a : b;
  // Arithmetic on two bits gives an integer. joinRun() uses this by passing Bit as the second
  // kind: Bit becomes Integer and the other numbers come back unchanged.
  return r == SqlKind::Bit ? SqlKind::Integer : r;
}

// The type a text is converted to when it meets a number of this kind.
const char* conversionType(SqlKind number) {
  // Decimal shares FLOAT with Float, while Bit and Integer fall to INT. joinRun() puts this name
  // into the cast of the text operand.
  switch (number) {
    case SqlKind::Money: return "MONEY";
    case SqlKind::Decimal:
    case SqlKind::Float: return "FLOAT";
    default: return "INT";
  }
}

// Words that end an operand run. A word in this list becomes a Boundary item in capitals, and the
// table scans refuse it as a table name or alias; a word left out is read as an identifier. LEFT
// and RIGHT are listed as join words and let through by word() when a parenthesis follows. OUTPUT
// and NULL are not listed and are tested by name where they matter.
const std::unordered_set<std::string>& keywords() {
  static const std::unordered_set<std::string> k = {
      "SELECT", "FROM",   "WHERE",  "AND",       "OR",     "NOT",     "ON",     "JOIN",   "INNER",   "LEFT",
      "RIGHT",  "OUTER",  "FULL",   "CROSS",     "AS",     "BY",      "GROUP",  "ORDER",  "HAVING",  "ASC",
      "DESC",   "UNION",  "ALL",    "DISTINCT",  "INTO",   "VALUES",  "INSERT", "UPDATE", "DELETE",  "SET",
      "IN",     "IS",     "LIKE",   "ESCAPE",    "BETWEEN", "EXISTS", "CASE",   "WHEN",   "THEN",    "ELSE",
      "END",    "TOP",    "WITH",   "EXCEPT",    "INTERSECT", "ANY",  "SOME",   "COLLATE", "DEFAULT", "OVER",
      "PARTITION", "USING", "OFFSET", "FETCH",   "NEXT",   "ROWS",    "ONLY",   "PERCENT", "TIES",   "APPLY",
      "CREATE", "TABLE",  "INDEX",  "VIEW",      "DROP",   "ALTER",   "PRIMARY", "KEY",   "REFERENCES", "UNIQUE",
      "CHECK",  "CONSTRAINT", "FOREIGN", "IF",   "BEGIN",  "DECLARE", "RETURN", "EXEC",   "EXECUTE", "WHILE",
      "ADD",    "COLUMN", "TRIGGER",
  };
  return k;
}

bool isComparison(const std::string& s) {
  return s == "=" || s == "<" || s == ">" || s == "<=" || s == ">=" || s == "<>" || s == "!=" || s == "!<" || s == "!>";
}

// One piece of output on its way from the reading functions to join(). Names, literals, calls and
// parenthesised groups are Operands, and so are symbols such as * and %, which keep the default
// role and are recognised later by their text. word stays empty for everything but keywords,
// commas and semicolons, so comparing it with a keyword is enough to recognise one.
struct Item {
  enum Role { Operand, Boundary, Plus, Minus, Dot, Comparison };
  std::string text;
  Role role = Operand;
  bool stringLiteral = false;
  bool numberLiteral = false;
  std::string word;  // Boundary words in capitals
  SqlKind kind = SqlKind::Unknown;  // operands whose type is known
  bool name = false;       // an identifier: bare holds it as written
  bool hasColumn = false;  // a name, or an expression with a name inside
  std::string bare;
};

// A table of the statement and the name it is known by (itself or its alias).
struct ScopeEntry {
  // What the statement calls the table: for FROM items i it is i, with items in the table field.
  // Without an alias both hold the table's name.
  std::string known;
  std::string table;
};

// The kind of a function's result from its name and its arguments' kinds.
SqlKind resultKind(const std::string& name, const std::vector<SqlKind>& args) {
  static const std::unordered_set<std::string> integers = {"LEN", "CHARINDEX", "DATEDIFF", "DATEDIFF_BIG", "DATEPART",
                                                           "YEAR", "MONTH", "DAY", "COUNT", "COUNT_BIG", "DATALENGTH",
                                                           "PATINDEX", "ISNUMERIC", "ASCII", "UNICODE"};
  static const std::unordered_set<std::string> texts = {"UPPER", "LOWER", "LTRIM", "RTRIM", "TRIM", "SUBSTRING", "LEFT",
                                                        "RIGHT", "REPLACE", "CONCAT", "DATENAME", "SPACE", "REPLICATE",
                                                        "STR", "CHAR", "NCHAR", "REVERSE", "STUFF", "FORMAT", "NEWID"};
  static const std::unordered_set<std::string> likeFirst = {"SUM", "MIN", "MAX", "ISNULL", "COALESCE", "ABS", "ROUND",
                                                            "CEILING", "FLOOR"};
  if (integers.count(name)) return SqlKind::Integer;
  if (texts.count(name)) return SqlKind::Text;
  if (name == "GETDATE" || name == "SYSDATETIME" || name == "GETUTCDATE" || name == "DATEADD") return SqlKind::DateTime;
  if (args.empty()) return SqlKind::Unknown;
  // These take the kind of their first argument: ISNULL(price, 0) is Money when price is. A SUM
  // over bits has no kind, so nothing later relies on one.
  if (likeFirst.count(name)) return args[0] == SqlKind::Bit && name == "SUM" ? SqlKind::Unknown : args[0];
  // AVG keeps Integer and Money, as T-SQL does for those two; other kinds are left unknown.
  if (name == "AVG") return args[0] == SqlKind::Integer || args[0] == SqlKind::Money ? args[0] : SqlKind::Unknown;
  return SqlKind::Unknown;
}

// Writes one statement. Parameter numbers, the name counter, the nesting depth and the last kinds
// run through the whole object, so a new statement needs a new Emitter. The dialect, the schema
// types, the tokens and the output are borrowed and must outlive it.
class Emitter {
 public:
  Emitter(const SqlDialect& d, const SchemaTypes* types, std::vector<ScopeEntry> scope, const Token* toks, size_t count,
          TranslatedStatement& out)
      : d_(d), types_(types), scope_(std::move(scope)), t_(toks), n_(count), out_(out) {}

  std::string seq(size_t b, size_t e);

 private:
  size_t matchParen(size_t open, size_t e) const;
  size_t matchEnd(size_t caseAt, size_t e) const;
  std::vector<std::pair<size_t, size_t>> splitArgs(size_t b, size_t e) const;
  std::string function(size_t nameAt, size_t open, size_t close);
  std::string typeText(size_t b, size_t e) const;
  std::string param(const Token& t, bool compared = false);
  std::string join(std::vector<Item>& items);
  // Tells whether the value at token i stands on either side of a comparison or is a bound of
  // BETWEEN: true for @d in x = @d, in @d = x and in x BETWEEN @a AND @d. The left side is judged
  // from the items already read, the right side from the next token.
  bool compared(const std::vector<Item>& items, size_t i, size_t e, bool between) const {
    const bool after = !items.empty() && (items.back().role == Item::Comparison || items.back().word == "BETWEEN" ||
                                          (between && items.back().word == "AND"));
    const bool before = i + 1 < e && t_[i + 1].kind == Token::Symbol && isComparison(t_[i + 1].upper);
    return after || before;
  }
  std::string joinRun(std::vector<Item>& items, size_t b, size_t e, SqlKind& kind, bool& hasColumn) const;
  SqlKind termKind(const std::vector<Item>& items, size_t b, size_t e) const;
  SqlKind columnKind(const std::string& qualifier, const std::string& column) const;

  // The items of one run being read, with what the constructs before tell the next one.
  struct Seq {
    std::vector<Item> items;
    // Kept apart from the items because TOP stands before the select list, while seq() adds the
    // limit behind the finished run.
    std::string limit;       // TOP's count
    bool between = false;    // inside BETWEEN ... AND
    bool assigning = false;  // in the SET list of an UPDATE: "=" assigns, it compares nothing
    const std::string& prevWord() const;
    bool afterAssignment() const;
  };
  size_t rawText(Seq& s, size_t i);
  size_t word(Seq& s, size_t i, size_t e);
  size_t selectHead(Seq& s, size_t i, size_t e);
  size_t caseExpression(Seq& s, size_t i, size_t e);
  size_t catalogueName(Seq& s, size_t i, size_t e);
  size_t quotedName(Seq& s, size_t i, size_t e);
  size_t stringLiteral(Seq& s, size_t i, size_t e);
  size_t numberLiteral(Seq& s, size_t i);
  size_t parameterOrVariable(Seq& s, size_t i, size_t e);
  size_t symbol(Seq& s, size_t i, size_t e);

  const SqlDialect& d_;
  // May be null: columnKind() then answers Unknown, and literals, function names and casts remain
  // as sources of kinds.
  const SchemaTypes* types_;
  std::vector<ScopeEntry> scope_;
  const Token* t_;
  size_t n_;
  TranslatedStatement& out_;
  // Position of the next ? in reading order, counted from 0 over the whole statement, sub-queries
  // included.
  int positional_ = 0;
  int depth_ = 0;                         // nesting of seq(): 1 is the statement itself
  // seq() compares this before and after a construct to learn whether a name was read inside it,
  // however deeply nested.
  int names_ = 0;                         // identifiers read so far
  // Overwritten by every join(), nested ones included, so it must be picked up directly after the
  // seq() it belongs to.
  SqlKind lastKind_ = SqlKind::Unknown;   // of the latest seq() that was one expression
  SqlKind caseKind_ = SqlKind::Unknown;   // of the latest CASE's results
  // Set by function() once its arguments are done, since calls among the arguments set it too.
  SqlKind functionKind_ = SqlKind::Unknown;
};

// Expects open to be the index of a "(" and returns the index of its partner, not the one after
// it. In ( a ( b ) ) the inner pair takes the depth from 2 back to 1, and only the last ")" brings
// it to 0. Running into e without a match throws.
size_t Emitter::matchParen(size_t open, size_t e) const {
  int depth = 0;
  for (size_t i = open; i < e; ++i) {
    if (t_[i].sym("(")) ++depth;
    else if (t_[i].sym(")") && --depth == 0) return i;
  }
  throw DatabaseError("Incorrect syntax: missing ')'");
}

// The same count for CASE and END, so that a CASE nested in a THEN or ELSE closes with its own END
// and not with the outer one.
size_t Emitter::matchEnd(size_t caseAt, size_t e) const {
  int depth = 0;
  for (size_t i = caseAt; i < e; ++i) {
    if (t_[i].is("CASE")) ++depth;
    else if (t_[i].is("END") && --depth == 0) return i;
  }
  throw DatabaseError("Incorrect syntax: CASE without END");
}

// Splits at commas outside parentheses: a, f(b, c) gives two ranges. An empty range gives no
// arguments, which is how GETDATE() differs from a call with one; an empty place between two
// commas still counts as an argument with an empty range.
std::vector<std::pair<size_t, size_t>> Emitter::splitArgs(size_t b, size_t e) const {
  std::vector<std::pair<size_t, size_t>> args;
  if (b == e) return args;
  int depth = 0;
  size_t start = b;
  for (size_t i = b; i < e; ++i) {
    if (t_[i].sym("(")) ++depth;
    else if (t_[i].sym(")")) --depth;
    else if (depth == 0 && t_[i].sym(",")) {
      args.emplace_back(start, i);
      start = i + 1;
    }
  }
  args.emplace_back(start, e);
  return args;
}

// Joins the tokens without blanks, so varchar ( 50 ) becomes VARCHAR(50). The type tests in
// function() and kindOfType() compare against that form.
std::string Emitter::typeText(size_t b, size_t e) const {
  std::string r;
  for (size_t i = b; i < e; ++i) r += t_[i].kind == Token::Word || t_[i].kind == Token::Name ? asciiUpper(t_[i].text) : t_[i].text;
  return r;
}

// Records a parameter and returns the engine's spelling for it. Entry i of out_.params is engine
// parameter i + 1, so the list must keep its order. Each ? gets an entry of its own, while a named
// variable is reused regardless of case: @id twice in the same role yields one entry.
std::string Emitter::param(const Token& t, bool compared) {
  ParamRef p;
  // Kept with the entry because bindValue() normalises date texts for compared parameters only. A
  // variable that is both assigned and compared needs both forms, hence two entries.
  p.compared = compared;
  if (t.kind == Token::Param) {
    p.position = positional_++;
  } else {
    p.named = true;
    p.name = t.upper;
    // The same variable once compared and once not gets two engine parameters.
    for (size_t i = 0; i < out_.params.size(); ++i)
      if (out_.params[i].named && out_.params[i].name == p.name && out_.params[i].compared == compared)
        return d_.parameter(static_cast<int>(i + 1));
  }
  out_.params.push_back(p);
  return d_.parameter(static_cast<int>(out_.params.size()));
}

// Translates the call whose name is at nameAt and whose parentheses are at open and close. CAST,
// CONVERT and the date functions are taken first, because they hold a type name or a date part
// that must not be read as an expression. The result's kind is left in functionKind_.
std::string Emitter::function(size_t nameAt, size_t open, size_t close) {
  const std::string name = t_[nameAt].upper;
  auto args = splitArgs(open + 1, close);
  std::vector<SqlKind> kinds(args.size(), SqlKind::Unknown);
  // Translates argument k and notes its kind at once, before the next argument's seq() replaces
  // lastKind_.
  auto argText = [&](size_t k) {
    std::string r = seq(args[k].first, args[k].second);
    kinds[k] = lastKind_;
    return r;
  };
  functionKind_ = SqlKind::Unknown;
  if (name == "CAST") {
    int depth = 0;
    // close marks "no AS found". The search looks at depth 0, so the AS of a CAST nested in the
    // operand is passed over.
    size_t as = close;
    for (size_t i = open + 1; i < close; ++i) {
      if (t_[i].sym("(")) ++depth;
      else if (t_[i].sym(")")) --depth;
      else if (depth == 0 && t_[i].is("AS")) as = i;
    }
    if (as == close) throw DatabaseError("Incorrect syntax near CAST: AS expected");
    const std::string type = typeText(as + 1, close);
    // The operand is translated before functionKind_ is set, since a call inside it would
    // overwrite the kind.
    std::string r = d_.cast(seq(open + 1, as), type);
    functionKind_ = kindOfType(type);
    return r;
  }
  if (name == "CONVERT" || name == "TRY_CONVERT") {
    if (args.size() < 2 || args.size() > 3) throw DatabaseError("CONVERT takes two or three arguments");
    const std::string type = typeText(args[0].first, args[0].second);
    const bool dateType = type == "DATETIME" || type == "DATE" || type == "SMALLDATETIME" || type.rfind("DATETIME2", 0) == 0;
    // A lone literal is converted here and not by the engine, so a text that is not a date fails
    // during translation. Expressions, columns and parameters go on to the dialect's convert().
    if (dateType && args[1].second == args[1].first + 1 && t_[args[1].first].kind == Token::String) {
      std::string stored;
      if (!normaliseDateText(t_[args[1].first].text, stored))
        throw DatabaseError("Conversion failed when converting date and/or time from character string.");
      // DATE keeps the stored layout but loses its time: 2024-03-05 14:30:00 becomes 2024-03-05
      // 00:00:00.
      if (type == "DATE") stored = stored.substr(0, 10) + " 00:00:00";
      functionKind_ = SqlKind::DateTime;
      return d_.dateLiteral(stored);
    }
    std::string r = d_.convert(type, argText(1), args.size() == 3 ? argText(2) : std::string());
    functionKind_ = kindOfType(type);
    return r;
  }
  std::vector<std::string> a;
  // The first argument of these is a bare word such as dd. It is not passed through seq(), which
  // would write it as a column name and count it as one; it goes to the dialect as a quoted
  // canonical name, here 'day'.
  const bool datePartFirst = name == "DATEADD" || name == "DATEDIFF" || name == "DATEPART" || name == "DATENAME" ||
                             name == "DATEDIFF_BIG";
  for (size_t k = 0; k < args.size(); ++k) {
    if (k == 0 && datePartFirst) {
      const auto [b, e] = args[0];
      std::string part;
      if (e == b + 1 && (t_[b].kind == Token::Word || t_[b].kind == Token::Name)) part = canonicalDatePart(t_[b].text);
      else if (e == b + 1 && t_[b].kind == Token::String) part = canonicalDatePart(t_[b].text);
      if (part.empty()) throw DatabaseError("Invalid date part in " + name);
      a.push_back(quoteLiteral(part));
      continue;
    }
    a.push_back(argText(k));
  }
  functionKind_ = resultKind(name, kinds);
  if (name == "YEAR" || name == "MONTH" || name == "DAY") {
    if (a.size() != 1) throw DatabaseError(name + " takes one argument");
    // YEAR(d) is passed on as DATEPART with 'year', so the dialect needs one form for the three
    // functions.
    return d_.function("DATEPART", {quoteLiteral(asciiLower(name)), a[0]});
  }
  // Totals of money are exact to the ten-thousandth, as SQL Server keeps money.
  if ((name == "SUM" || name == "AVG" || name == "MIN" || name == "MAX") && a.size() == 1 && kinds[0] == SqlKind::Money)
    return d_.moneyAggregate(name, a[0]);
  // An empty answer means the dialect has no special form; the call is then written with the name
  // as typed and the translated arguments.
  std::string r = d_.function(name, a);
  if (!r.empty()) return r;
  r = t_[nameAt].text + "(";
  for (size_t k = 0; k < a.size(); ++k) r += (k ? ", " : "") + a[k];
  return r + ")";
}

// One run of tokens [b, e) in the engine's SQL: each construct is read by its own function,
// which appends its items and returns the position after it; join() spells the items.
std::string Emitter::seq(size_t b, size_t e) {
  // State of this run alone. A nested seq() has its own, so a BETWEEN or TOP in a sub-query does
  // not reach the outer run.
  Seq s;
  s.items.reserve(e - b);
  ++depth_;
  size_t i = b;
  while (i < e) {
    const Token& t = t_[i];
    const size_t itemsBefore = s.items.size();
    const int namesBefore = names_;
    switch (t.kind) {
      case Token::End:
        i = e;
        break;
      case Token::Raw:
        i = rawText(s, i);
        break;
      case Token::Word:
        i = word(s, i, e);
        break;
      case Token::Name:
        i = quotedName(s, i, e);
        break;
      case Token::String:
        i = stringLiteral(s, i, e);
        break;
      case Token::Number:
        i = numberLiteral(s, i);
        break;
      case Token::Variable:
      case Token::Param:
        i = parameterOrVariable(s, i, e);
        break;
      case Token::Symbol:
        i = symbol(s, i, e);
        break;
    }
    // A construct that read a name marks the items it added. A group such as ('a' + code) is one
    // item without a name of its own, yet it must count as holding a column for the collation and
    // LIKE choices in join().
    if (names_ != namesBefore)
      for (size_t k = itemsBefore; k < s.items.size(); ++k) s.items[k].hasColumn = true;
  }
  std::string r = join(s.items);
  --depth_;
  // Added to the run's own text, so a sub-query's limit lands inside its parentheses. SELECT TOP 5
  // a FROM t is joined as SELECT a FROM t and then followed by limit("5").
  if (!s.limit.empty()) r += d_.limit(s.limit);
  return r;
}

// Gives a static empty string before the first item, so callers can compare without a check.
// Otherwise the reference points into items; use it before another item is pushed.
const std::string& Emitter::Seq::prevWord() const {
  static const std::string none;
  return items.empty() ? none : items.back().word;
}

// After "=" in the SET list of an UPDATE a value is assigned, not compared.
bool Emitter::Seq::afterAssignment() const { return assigning && !items.empty() && items.back().text == "="; }

// Text from a rewrite goes out unchanged. As a Boundary it ends the operand run before it, and its
// empty word keeps it from being matched as a keyword.
size_t Emitter::rawText(Seq& s, size_t i) {
  Item it;
  it.text = t_[i].text;
  it.role = Item::Boundary;
  s.items.push_back(std::move(it));
  return i + 1;
}

// Reads one construct that starts with a word and returns the index after it. The order of the
// tests matters: SELECT, CASE, catalogue names, dbo and table hints come before the function test,
// and the function test before the keyword test, because LEFT and RIGHT are both.
size_t Emitter::word(Seq& s, size_t i, size_t e) {
  const Token& t = t_[i];
  if (t.upper == "SELECT") return selectHead(s, i, e);
  if (t.upper == "CASE") return caseExpression(s, i, e);
  if ((t.upper == "SYS" || t.upper == "INFORMATION_SCHEMA") && i + 2 < e && t_[i + 1].sym(".") &&
      (t_[i + 2].kind == Token::Word || t_[i + 2].kind == Token::Name))
    return catalogueName(s, i, e);
  if (t.upper == "DBO" && i + 2 < e && t_[i + 1].sym(".") && t_[i + 2].kind != Token::Symbol)
    return i + 2;  // the default schema: dbo.items is items
  Item it;
  if (t.upper == "CURRENT_TIMESTAMP") {
    it.text = d_.function("GETDATE", {});
    s.items.push_back(std::move(it));
    return i + 1;
  }
  if (t.upper == "WITH" && i + 1 < e && t_[i + 1].sym("(")) {
    // Table hints (NOLOCK and the like) mean nothing here.
    const size_t c = matchParen(i + 1, e);
    bool hints = c > i + 2;
    for (size_t k = i + 2; k < c; ++k)
      if (!(t_[k].kind == Token::Word || t_[k].sym(","))) hints = false;
    if (hints) return c + 1;
  }
  const std::string& prev = s.prevWord();
  // A word before "(" is a call unless its place says that it names a table: in INSERT INTO t (a,
  // b) and CREATE TABLE t (...) the parenthesis opens a column list. STRING_SPLIT is let through
  // after FROM and JOIN since it yields rows.
  const bool callable = i + 1 < e && t_[i + 1].sym("(") &&
                        (!keywords().count(t.upper) || t.upper == "LEFT" || t.upper == "RIGHT") &&
                        (t.upper == "STRING_SPLIT" ||  // a table function
                         (prev != "INTO" && prev != "TABLE" && prev != "UPDATE" && prev != "JOIN" && prev != "FROM" &&
                          prev != "REFERENCES"));
  if (callable) {
    const size_t c = matchParen(i + 1, e);
    it.text = function(i, i + 1, c);
    it.kind = functionKind_;
    s.items.push_back(std::move(it));
    return c + 1;
  }
  if (keywords().count(t.upper)) {
    it.role = Item::Boundary;
    it.word = it.text = t.upper;
    // CREATE TABLE #name: a temporary table.
    if (t.upper == "TABLE" && prev == "CREATE" && i + 1 < e &&
        (t_[i + 1].kind == Token::Word || t_[i + 1].kind == Token::Name) && t_[i + 1].text.rfind('#', 0) == 0)
      it.text = d_.temporaryTable();
    if (t.upper == "BETWEEN") s.between = true;
    // From here until WHERE or FROM an "=" assigns, so a date text after it is stored as typed and
    // not brought to the comparison form.
    if (t.upper == "SET") s.assigning = true;
    else if (t.upper == "WHERE" || t.upper == "FROM") s.assigning = false;
    s.items.push_back(std::move(it));
    return i + 1;
  }
  // NULL is written as a plain operand and not counted as a name, so NULL alone does not make an
  // expression look like one with a column.
  if (t.upper == "NULL") {
    it.text = "NULL";
  } else {
    it.text = d_.identifier(t.text);
    it.name = true;
    it.bare = t.text;
    ++names_;
  }
  s.items.push_back(std::move(it));
  return i + 1;
}

// SELECT [DISTINCT | ALL] [TOP n | TOP (expr)]: the count becomes the engine's limit.
size_t Emitter::selectHead(Seq& s, size_t i, size_t e) {
  // SELECT, and DISTINCT or ALL after it, become separate Boundary items; join() relies on that to
  // find where the select list starts.
  Item sel;
  sel.role = Item::Boundary;
  sel.word = sel.text = "SELECT";
  s.items.push_back(std::move(sel));
  ++i;
  if (i < e && (t_[i].is("DISTINCT") || t_[i].is("ALL"))) {
    Item w;
    w.role = Item::Boundary;
    w.word = w.text = t_[i].upper;
    s.items.push_back(std::move(w));
    ++i;
  }
  if (i >= e || !t_[i].is("TOP")) return i;
  ++i;
  if (i < e && t_[i].sym("(")) {
    const size_t c = matchParen(i, e);
    s.limit = seq(i + 1, c);
    i = c + 1;
  } else if (i < e && t_[i].kind == Token::Number) {
    s.limit = t_[i++].text;
  } else if (i < e && (t_[i].kind == Token::Variable || t_[i].kind == Token::Param)) {
    // The parameter is numbered here, where it is read, although the limit is written last. In
    // SELECT TOP (?) a FROM t WHERE b = ? the count therefore stays parameter 1 and b's value
    // parameter 2; the parenthesised form above keeps the same order through seq().
    s.limit = param(t_[i++]);
  } else {
    throw DatabaseError("Incorrect syntax near TOP");
  }
  if (i < e && (t_[i].is("PERCENT") || t_[i].is("WITH")))
    throw DatabaseError("TOP ... PERCENT and WITH TIES are not supported");
  return i;
}

size_t Emitter::caseExpression(Seq& s, size_t i, size_t e) {
  const size_t end = matchEnd(i, e);
  Item it;
  // The tokens between CASE and END are read as a run of their own, whose join() leaves the common
  // kind of the results in caseKind_. It is read on the next line, before another run can change
  // it. The whole CASE then counts as one operand.
  it.text = "CASE " + seq(i + 1, end) + " END";
  it.kind = caseKind_;
  s.items.push_back(std::move(it));
  return end + 1;
}

// sys.tables, INFORMATION_SCHEMA.COLUMNS and the like: the dialect's table expression.
size_t Emitter::catalogueName(Seq& s, size_t i, size_t e) {
  const Token& t = t_[i];
  Item it;
  if (i + 3 < e && t_[i + 3].sym(".")) {  // sys.tables.name: a column of the view
    // Returns at the dot after the view's name, so the dot and the column are read next as
    // ordinary items: sys.tables.name comes out as the quoted tables followed by .name.
    it.text = d_.quoteIdentifier(t_[i + 2].text);
    s.items.push_back(std::move(it));
    return i + 3;
  }
  // The dialect is asked with both parts in capitals, SYS.TABLES for sys.tables. An empty answer
  // means that the view is not offered, and the error quotes the name as typed.
  const std::string view = d_.catalogueView(t.upper + "." + asciiUpper(t_[i + 2].text));
  if (view.empty()) throw DatabaseError("Invalid object name '" + t.text + "." + t_[i + 2].text + "'.");
  it.text = view;
  // Without an alias of its own the view is known by its last name (tables.name).
  const bool aliased = i + 3 < e && (t_[i + 3].is("AS") || t_[i + 3].kind == Token::Name ||
                                     (t_[i + 3].kind == Token::Word && !keywords().count(t_[i + 3].upper)));
  if (!aliased) it.text += " AS " + d_.quoteIdentifier(t_[i + 2].text);
  s.items.push_back(std::move(it));
  return i + 3;
}

// A bracketed or double-quoted name is not tested against the keywords, so [order] stays an
// identifier.
size_t Emitter::quotedName(Seq& s, size_t i, size_t e) {
  const Token& t = t_[i];
  if (t.upper == "DBO" && i + 2 < e && t_[i + 1].sym(".") && t_[i + 2].kind != Token::Symbol) return i + 2;
  Item it;
  it.text = d_.quoteIdentifier(t.text);
  it.name = true;
  it.bare = t.text;
  ++names_;
  s.items.push_back(std::move(it));
  return i + 1;
}

// A text literal; a date text compared with something takes the dialect's date form.
size_t Emitter::stringLiteral(Seq& s, size_t i, size_t e) {
  const Token& t = t_[i];
  const auto& items = s.items;
  Item it;
  std::string stored;
  // Unlike a WHERE, a SET list must not turn '2024-03-05' after "=" into a date: the column may
  // hold text. BETWEEN, and the AND that belongs to it, count as comparisons.
  const bool afterComparison = !items.empty() && !(s.assigning && items.back().text == "=") &&
                               (items.back().role == Item::Comparison || items.back().word == "BETWEEN" ||
                                (s.between && items.back().word == "AND"));
  const bool beforeComparison = i + 1 < e && t_[i + 1].kind == Token::Symbol && isComparison(t_[i + 1].upper);
  // In d >= '2024-03-05' the literal goes to the dialect as 2024-03-05 00:00:00. A text that is
  // not a date, or that is not compared, is just quoted again.
  if ((afterComparison || beforeComparison) && normaliseDateText(t.text, stored)) it.text = d_.dateLiteral(stored);
  else it.text = quoteLiteral(t.text);
  // The literal after AND was the upper bound, so a later AND joins conditions and no longer
  // belongs to this BETWEEN.
  if (!items.empty() && items.back().word == "AND") s.between = false;
  it.stringLiteral = true;
  it.kind = SqlKind::Text;
  s.items.push_back(std::move(it));
  return i + 1;
}

size_t Emitter::numberLiteral(Seq& s, size_t i) {
  Item it;
  it.text = t_[i].text;
  it.numberLiteral = true;
  // The exponent is tested before the point, as T-SQL reads 1.5e3 as a float: 1e3 is Float, 12.50
  // Decimal, 12 Integer.
  it.kind = it.text.find_first_of("eE") != std::string::npos ? SqlKind::Float
            : it.text.find('.') != std::string::npos       ? SqlKind::Decimal
                                                             : SqlKind::Integer;
  s.items.push_back(std::move(it));
  return i + 1;
}

// @name, ? and the system variables.
size_t Emitter::parameterOrVariable(Seq& s, size_t i, size_t e) {
  const Token& t = t_[i];
  Item it;
  // System variables are settled before param(), which would otherwise record them as values the
  // caller has to bind. Those without a translation raise an error.
  if (t.kind == Token::Variable && t.upper == "@@IDENTITY") it.text = d_.lastIdentity();
  else if (t.kind == Token::Variable && t.upper == "@@ROWCOUNT") it.text = d_.function("@@ROWCOUNT", {});
  else if (t.kind == Token::Variable && t.upper.rfind("@@", 0) == 0) throw DatabaseError("Unsupported system variable " + t.text);
  else it.text = param(t, compared(s.items, i, e, s.between) && !s.afterAssignment());
  s.items.push_back(std::move(it));
  return i + 1;
}

size_t Emitter::symbol(Seq& s, size_t i, size_t e) {
  const std::string& sym = t_[i].upper;
  Item it;
  if (sym == "(") {
    const size_t c = matchParen(i, e);
    // IN () has no element to translate, so the dialect supplies what goes between the
    // parentheses.
    if (c == i + 1 && s.prevWord() == "IN") it.text = "(" + d_.emptyList() + ")";
    else it.text = "(" + seq(i + 1, c) + ")", it.kind = lastKind_;
    // The group is a single operand for the run around it. Its kind is that of the expression
    // inside; a list or a sub-query leaves Unknown.
    s.items.push_back(std::move(it));
    return c + 1;
  }
  // Opening parentheses consume their partner above, so a ")" that arrives here has none.
  if (sym == ")") throw DatabaseError("Incorrect syntax near ')'");
  if (sym == "+") it.role = Item::Plus;
  else if (sym == "-") it.role = Item::Minus;
  else if (sym == ".") it.role = Item::Dot;
  else if (isComparison(sym)) {
    it.role = Item::Comparison;
    // Brings T-SQL's own spellings to standard ones: != to <>, !< to >= and !> to <=. join() looks
    // for the standard forms only.
    it.text = sym == "!=" ? "<>" : sym == "!<" ? ">=" : sym == "!>" ? "<=" : sym;
    s.items.push_back(std::move(it));
    return i + 1;
  } else if (sym == "," || sym == ";") {
    // The symbol doubles as the boundary word, which lets join() find the commas of a select list
    // the way it finds keywords.
    it.role = Item::Boundary;
    it.word = sym;
  }
  it.text = sym;
  s.items.push_back(std::move(it));
  return i + 1;
}

// Looks up a column's kind. A qualifier is tried as a name or alias from the statement first and
// then as a table name in the schema: with FROM items i, i.price is looked up as price in items.
SqlKind Emitter::columnKind(const std::string& qualifier, const std::string& column) const {
  if (!types_) return SqlKind::Unknown;
  if (!qualifier.empty()) {
    for (const ScopeEntry& s : scope_)
      if (iequals(s.known, qualifier)) return types_->column(s.table, column);
    return types_->column(qualifier, column);
  }
  // A bare name: the one kind it has in the statement's tables.
  SqlKind found = SqlKind::Unknown;
  // Tables that do not know the column are passed over. If two tables give it different kinds the
  // answer is Unknown, because the bare name does not tell which is meant; if they agree, that
  // kind is used.
  for (const ScopeEntry& s : scope_) {
    const SqlKind k = types_->column(s.table, column);
    if (k == SqlKind::Unknown) continue;
    if (found != SqlKind::Unknown && k != found) return SqlKind::Unknown;
    found = k;
  }
  return found;
}

// The kind of one term: operands joined by * / %, after an optional sign; what follows the
// expression (an alias) does not count.
SqlKind Emitter::termKind(const std::vector<Item>& items, size_t b, size_t e) const {
  // k moves through the items and is shared by the two lambdas below, so each call goes on where
  // the last one stopped.
  size_t k = b;
  auto skipSigns = [&] {
    while (k < e && (items[k].role == Item::Plus || items[k].role == Item::Minus)) ++k;
  };
  // Reads one operand, possibly a qualified name, and moves k past it. Names of three parts and
  // items that cannot be operands give Unknown and set k to e, which ends the loop below.
  auto operand = [&]() -> SqlKind {
    if (k >= e) return SqlKind::Unknown;
    const Item& it = items[k];
    if (it.name) {
      if (k + 2 < e && items[k + 1].role == Item::Dot && items[k + 2].name) {
        if (k + 3 < e && items[k + 3].role == Item::Dot) {
          k = e;
          return SqlKind::Unknown;
        }
        const SqlKind r = columnKind(it.bare, items[k + 2].bare);
        k += 3;
        return r;
      }
      ++k;
      return columnKind(std::string(), it.bare);
    }
    if (it.role != Item::Operand) {
      k = e;
      return SqlKind::Unknown;
    }
    ++k;
    return it.kind;
  };
  skipSigns();
  SqlKind kind = operand();
  while (k < e) {
    const Item& op = items[k];
    // A literal is excluded by its flags, so only a real operator symbol matches. Whatever else
    // follows the operand, such as an alias, ends the term with the kind found so far.
    const bool multiplying = op.role == Item::Operand && !op.stringLiteral && !op.numberLiteral &&
                             (op.text == "*" || op.text == "/" || op.text == "%");
    if (!multiplying) break;
    ++k;
    skipSigns();
    const SqlKind r = operand();
    // Multiplication gives a known kind only between numbers: price * 2 with a Money price is
    // Money, and 2 * 1.5 is Decimal.
    if (!numeric(kind) || !numeric(r)) return SqlKind::Unknown;
    if (op.text == "%") kind = higherNumber(kind, r) == SqlKind::Integer ? SqlKind::Integer : SqlKind::Unknown;
    else kind = higherNumber(kind, r);
  }
  return kind;
}

// Spells one run of operands and reports its kind and whether it holds a column. First the items
// are cut into terms at binary + and -, then the terms are combined from left to right, because
// what + does depends on the kinds of both sides.
std::string Emitter::joinRun(std::vector<Item>& items, size_t b, size_t e, SqlKind& kind, bool& hasColumn) const {
  // Terms between binary + and - ; a + or - with no operand before it is a sign.
  struct Term {
    std::string text;
    bool str = false, num = false;
    size_t first = 0, last = 0;  // its items
  };
  std::vector<Term> terms;
  std::vector<Item::Role> ops;
  Term cur;
  cur.first = b;
  size_t operands = 0;  // operand items in the current term
  bool glue = false;    // no blank before the next item (after a dot or a sign)
  bool afterOperator = false;  // after * / % & | ^ ~ a + or - is a sign
  hasColumn = false;
  for (size_t k = b; k < e; ++k) {
    const Item& it = items[k];
    hasColumn |= it.hasColumn;
    const bool pm = it.role == Item::Plus || it.role == Item::Minus;
    // Remembers whether the item before was an operator, as the next line replaces the flag. In a
    // + b * -2 the minus follows *, so it is a sign and the terms are a and b * -2.
    const bool wasAfterOperator = afterOperator;
    afterOperator = it.role == Item::Operand && it.text.size() == 1 && std::string_view("*/%&|^~").find(it.text[0]) != std::string_view::npos &&
                    !it.stringLiteral && !it.numberLiteral;
    if (pm && operands > 0 && !wasAfterOperator) {
      cur.last = k;
      terms.push_back(cur);
      ops.push_back(it.role);
      cur = Term();
      cur.first = k + 1;
      operands = 0;
      glue = false;
      continue;
    }
    if (!cur.text.empty() && !glue && it.role != Item::Dot) cur.text += ' ';
    cur.text += it.text;
    glue = pm || it.role == Item::Dot;
    if (pm) continue;
    if (it.role == Item::Dot) {
      // A dot counts as an operand so that the name after it is not the first of its term; the
      // literal flags hold only for a term that is a single literal.
      ++operands;
      cur.str = cur.num = false;
      continue;
    }
    ++operands;
    const bool signedStart = cur.text.size() > it.text.size();
    cur.str = operands == 1 && it.stringLiteral && !signedStart;
    cur.num = operands == 1 && it.numberLiteral;
  }
  cur.last = e;
  terms.push_back(cur);
  // The left side's kind. It follows acc through the loop, and once it is Unknown it stays so,
  // because a known result needs two known sides.
  SqlKind accKind = termKind(items, terms[0].first, terms[0].last);
  if (ops.empty()) {
    kind = accKind;
    return terms[0].text;
  }
  std::string acc = terms[0].text;
  bool accStr = terms[0].str, accNum = terms[0].num;
  for (size_t k = 0; k < ops.size(); ++k) {
    const Term& t = terms[k + 1];
    const SqlKind tk = termKind(items, t.first, t.last);
    const bool known = accKind != SqlKind::Unknown && tk != SqlKind::Unknown;
    if (ops[k] == Item::Plus && known) {
      // + by T-SQL's type precedence: a text meeting a number is converted to the number's type.
      if (accKind == SqlKind::Text && tk == SqlKind::Text) {
        acc = d_.concat(acc, t.text);
      } else if (numeric(accKind) && tk == SqlKind::Text) {
        // A text meeting a number is cast to the number's type: qty + '5' with an Integer qty adds
        // '5' cast to INT, and the result is Integer. The next line also raises a lone Bit to
        // Integer.
        acc = acc + " + " + d_.cast(t.text, conversionType(accKind));
        accKind = higherNumber(accKind, SqlKind::Bit);
      } else if (accKind == SqlKind::Text && numeric(tk)) {
        acc = d_.cast(acc, conversionType(tk)) + " + " + t.text;
        accKind = higherNumber(tk, SqlKind::Bit);
      } else if (numeric(accKind) && numeric(tk)) {
        acc = acc + " + " + t.text;
        accKind = higherNumber(accKind, tk);
      } else {
        // What is left involves a date, and the dialect decides how to add it. A date and a number
        // give a date; a date with a text, or two dates, leave the kind unknown.
        acc = d_.add(acc, t.text);
        accKind = (accKind == SqlKind::DateTime && numeric(tk)) || (numeric(accKind) && tk == SqlKind::DateTime)
                      ? SqlKind::DateTime
                      : SqlKind::Unknown;
      }
      accStr = accNum = false;
      continue;
    }
    if (ops[k] == Item::Minus && known && (numeric(accKind) || accKind == SqlKind::DateTime) && numeric(tk)) {
      // Numbers are subtracted with a plain minus. Taking a number from a date goes through the
      // dialect and gives a date again.
      acc = numeric(accKind) ? acc + " - " + t.text : d_.subtract(acc, t.text);
      accKind = numeric(accKind) ? higherNumber(accKind, tk) : SqlKind::DateTime;
      accStr = accNum = false;
      continue;
    }
    // Here the kinds do not settle the operation, so the literals do. One string literal makes + a
    // concatenation, and the chain stays one: name + '-' + code becomes concat(concat(name, '-'),
    // code). Without literals to go by, the dialect's add() and subtract() decide.
    accKind = SqlKind::Unknown;
    if (ops[k] == Item::Plus) {
      if (accStr || t.str) {
        acc = d_.concat(acc, t.text);
        accStr = true;
        accNum = false;
      } else if (accNum && t.num) {
        acc = acc + " + " + t.text;
      } else {
        acc = d_.add(acc, t.text);
        accNum = false;
      }
    } else {
      if (accNum && t.num) acc = acc + " - " + t.text;
      else acc = d_.subtract(acc, t.text), accNum = false;
      accStr = false;
    }
  }
  kind = accKind;
  return acc;
}

// Turns the items of a run into text in passes: cut into pieces, respell LIKE, add a collation to
// comparisons of bare texts, record the kinds, and write. The text is moved out of the items, so
// they cannot be joined twice.
std::string Emitter::join(std::vector<Item>& items) {
  // Pieces: boundary words and symbols, and the operand runs between them.
  static const std::string none;
  struct Piece {
    std::string text;
    // Points into the items or at the static empty string, so it is not null. The items must not
    // be resized while pieces exist.
    const std::string* word;  // boundary words in capitals; empty for a run
    bool run = false;
    bool dropped = false;
    SqlKind kind = SqlKind::Unknown;
    bool hasColumn = false;
  };
  std::vector<Piece> pieces;
  pieces.reserve(items.size());
  bool anyLike = false, anyComparison = false;
  size_t k = 0;
  while (k < items.size()) {
    if (items[k].role == Item::Boundary || items[k].role == Item::Comparison) {
      anyLike |= items[k].word == "LIKE";
      anyComparison |= items[k].role == Item::Comparison;
      // A comparison also becomes a piece that is not a run, but its word is empty; the pass for
      // collations therefore tests its text.
      pieces.push_back({std::move(items[k].text), &items[k].word, false});
      ++k;
      continue;
    }
    size_t j = k;
    while (j < items.size() && items[j].role != Item::Boundary && items[j].role != Item::Comparison) ++j;
    Piece run{std::string(), &none, true};
    run.text = joinRun(items, k, j, run.kind, run.hasColumn);
    pieces.push_back(std::move(run));
    k = j;
  }
  // text [NOT] LIKE pattern [ESCAPE escape] is spelt by the dialect, into the text's piece.
  for (size_t i = 1; anyLike && i + 1 < pieces.size(); ++i) {
    if (*pieces[i].word != "LIKE" || !pieces[i + 1].run) continue;
    // Finds the text before LIKE, one piece back or two with NOT. For name NOT LIKE 'a%' the
    // pieces are name, NOT, LIKE and the pattern: i is 2, the text is piece 0, and pieces 1 to 3
    // are dropped once it holds the new spelling.
    const bool negated = *pieces[i - 1].word == "NOT" && i >= 2 && pieces[i - 2].run;
    if (!negated && !pieces[i - 1].run) continue;
    std::string escape;
    // True when neither the pattern nor the escape reads a name, so neither takes its value from a
    // column of the row.
    bool fixed = !pieces[i + 1].hasColumn;
    size_t last = i + 1;
    if (i + 3 < pieces.size() && *pieces[i + 2].word == "ESCAPE" && pieces[i + 3].run) {
      escape = pieces[i + 3].text;
      fixed = fixed && !pieces[i + 3].hasColumn;
      last = i + 3;
    }
    Piece& text = pieces[negated ? i - 2 : i - 1];
    text.text = d_.like(text.text, pieces[i + 1].text, escape, negated, fixed);
    for (size_t d = negated ? i - 1 : i; d <= last; ++d) pieces[d].dropped = true;
    // Goes on behind the pattern or the escape, so consumed pieces are not looked at again.
    i = last;
  }
  // Two texts compared where no column gives the collation (two literals, expressions of
  // them): the text collation still holds, as it does for columns.
  for (size_t i = 1; anyComparison && i + 1 < pieces.size(); ++i) {
    Piece &l = pieces[i - 1], &r = pieces[i + 1];
    if (!l.run || !r.run || pieces[i].run || l.dropped || r.dropped) continue;
    if (pieces[i].text != "=" && pieces[i].text != "<>" && pieces[i].text != "<" && pieces[i].text != ">" &&
        pieces[i].text != "<=" && pieces[i].text != ">=")
      continue;
    // Left alone when a side holds a column, since the column brings its collation, or when
    // neither side is known to be text. For 'a' = 'A' the left side alone is wrapped.
    if (l.hasColumn || r.hasColumn || (l.kind != SqlKind::Text && r.kind != SqlKind::Text)) continue;
    l.text = d_.textCollation(l.text);
  }
  // What the statement tells of its result: the kinds of a select's columns, and of one
  // expression or a CASE's results for the construct around this run.
  lastKind_ = pieces.size() == 1 && pieces[0].run ? pieces[0].kind : SqlKind::Unknown;
  // Collects the common kind of what follows THEN and ELSE. A nested CASE is already one item
  // inside a run, so its branches are not mixed in.
  caseKind_ = SqlKind::Unknown;
  bool firstResult = true;
  for (size_t i = 0; i + 1 < pieces.size(); ++i) {
    if (*pieces[i].word != "THEN" && *pieces[i].word != "ELSE") continue;
    const Piece& r = pieces[i + 1];
    if (!r.run) {
      caseKind_ = SqlKind::Unknown;
      firstResult = false;
      break;
    }
    // NULL fits any type and is passed over: THEN 1 ELSE NULL stays Integer. Two numbers take the
    // higher kind, so THEN 1 ELSE 2.5 is Decimal; other differences give Unknown.
    if (r.text == "NULL") continue;
    if (firstResult) caseKind_ = r.kind;
    else if (numeric(caseKind_) && numeric(r.kind)) caseKind_ = higherNumber(caseKind_, r.kind);
    else if (caseKind_ != r.kind) caseKind_ = SqlKind::Unknown;
    firstResult = false;
    if (caseKind_ == SqlKind::Unknown) break;
  }
  // Done for the outermost run only, and once, so sub-queries do not add to the columns.
  if (depth_ == 1 && !pieces.empty() && *pieces[0].word == "SELECT" && out_.columns.empty()) {
    static const std::unordered_set<std::string> clauses = {"FROM", "INTO", "WHERE", "GROUP", "ORDER", "HAVING",
                                                            "UNION", "EXCEPT", "INTERSECT", ";"};
    size_t i = 1;
    if (i < pieces.size() && (*pieces[i].word == "DISTINCT" || *pieces[i].word == "ALL")) ++i;
    while (i < pieces.size() && pieces[i].run) {
      const std::string& t = pieces[i].text;
      // How many columns a star stands for cannot be told from the text, so the list ends here and
      // may be shorter than the result has columns.
      if (t == "*" || (t.size() > 2 && t.compare(t.size() - 2, 2, ".*") == 0)) break;
      out_.columns.push_back(pieces[i].kind);
      ++i;
      while (i < pieces.size() && *pieces[i].word != "," && !clauses.count(*pieces[i].word)) ++i;
      if (i >= pieces.size() || *pieces[i].word != ",") break;
      ++i;
    }
  }
  std::string r;
  for (const Piece& p : pieces) {
    if (p.dropped) continue;
    // Pieces are separated by one blank, except before a comma; an empty piece adds none.
    if (!r.empty() && !p.text.empty() && p.text != ",") r += ' ';
    r += p.text;
  }
  return r;
}

// Finds a word outside parentheses, so the FROM of a sub-query is not taken for the statement's
// own. Returns e when there is none, which callers test for.
size_t topLevel(const Token* t, size_t b, size_t e, std::string_view word) {
  int depth = 0;
  for (size_t i = b; i < e; ++i) {
    if (t[i].sym("(")) ++depth;
    else if (t[i].sym(")")) --depth;
    else if (depth == 0 && t[i].is(word)) return i;
  }
  return e;
}

// Wraps ready engine text as a token, so that the Emitter copies it and does not translate it a
// second time.
Token raw(std::string text) {
  Token t;
  t.kind = Token::Raw;
  t.text = std::move(text);
  return t;
}

Token rawToken(const char* text) { return raw(text); }

// UPDATE t SET ... FROM t INNER JOIN u ON c [, v] [WHERE w]  ->
//   UPDATE T [AS t] SET ... FROM u, v WHERE (c) AND (w)
// The target leaves the FROM list and inner joins' conditions join the WHERE, so SET and
// WHERE read the joined tables' columns and only joined rows change. False (nothing
// written) when the FROM list has an outer join or does not hold the target.
bool rewriteUpdateFrom(const SqlDialect& d, const Token* t, size_t setAt, size_t from, size_t where, size_t e,
                       const std::string& target, const std::string& table, Tokens& out) {
  struct Part {
    // b to e is the table with its alias, onB to onE its join condition. Both condition bounds
    // stay 0 when there is no ON.
    size_t b, e, onB = 0, onE = 0;
  };
  std::vector<Part> parts;
  auto joinWord = [&](size_t i) {
    return t[i].is("INNER") || t[i].is("JOIN") || t[i].is("CROSS") || t[i].is("LEFT") || t[i].is("RIGHT") ||
           t[i].is("FULL") || t[i].sym(",");
  };
  size_t i = from + 1;
  while (i < where) {
    Part p{i, i};
    int depth = 0;
    size_t k = i;
    for (; k < where; ++k) {
      // Commas, joins and ON inside parentheses belong to a sub-query and do not end the part.
      if (t[k].sym("(")) ++depth;
      else if (t[k].sym(")")) --depth;
      else if (depth == 0 && (joinWord(k) || t[k].is("ON"))) break;
    }
    p.e = k;
    if (k < where && t[k].is("ON")) {
      p.onB = k + 1;
      depth = 0;
      for (++k; k < where; ++k) {
        if (t[k].sym("(")) ++depth;
        else if (t[k].sym(")")) --depth;
        else if (depth == 0 && joinWord(k)) break;
      }
      p.onE = k;
    }
    if (p.e == p.b) return false;
    parts.push_back(p);
    if (k >= where) break;
    // With an outer join, rows without a match must survive, which a condition moved into WHERE
    // would not allow. The caller then takes the route over row identities.
    if (t[k].is("LEFT") || t[k].is("RIGHT") || t[k].is("FULL")) return false;
    if (t[k].sym(",")) {
      i = k + 1;
      continue;
    }
    if (t[k].is("INNER") || t[k].is("CROSS")) ++k;
    if (!t[k].is("JOIN")) return false;
    i = k + 1;
  }
  // The target's part: the table itself or the table under the target's alias.
  size_t targetPart = parts.size();
  for (size_t k = 0; k < parts.size() && targetPart == parts.size(); ++k) {
    size_t b = parts[k].b;
    if (t[b].upper == "DBO" && t[b + 1].sym(".")) b += 2;
    const size_t n = parts[k].e - b;
    // The forms that can be the target: a name, a name with an alias, or a name, AS and an alias.
    // A sub-query does not qualify.
    const bool plain = n == 1 || n == 2 || (n == 3 && t[b + 1].is("AS"));
    if (!plain || !iequals(t[b].text, table)) continue;
    const std::string known = n == 1 ? t[b].text : t[parts[k].e - 1].text;
    if (iequals(known, target)) targetPart = k;
  }
  if (targetPart == parts.size()) return false;
  out.clear();
  out.push_back(t[0]);
  out.push_back(raw(d.quoteIdentifier(table) + (iequals(target, table) ? "" : " AS " + d.quoteIdentifier(target))));
  out.push_back(t[setAt]);
  // SET lists name bare columns: qualifiers before a column being assigned are dropped.
  int depth = 0;
  for (size_t k = setAt + 1; k < from; ++k) {
    if (t[k].sym("(")) ++depth;
    else if (t[k].sym(")")) --depth;
    const bool start = t[k - 1].is("SET") || (depth == 0 && t[k - 1].sym(","));
    // Tokens k to k + 3 are qualifier, dot, column and "=". Moving k by one here and one in the
    // loop skips qualifier and dot: SET a.x = b.y becomes SET x = b.y. Qualifiers on the value
    // side stay, as they are needed there.
    if (start && k + 3 < from && t[k + 1].sym(".") && t[k + 3].sym("=")) {
      k += 1;
      continue;
    }
    out.push_back(t[k]);
  }
  bool first = true;
  for (size_t k = 0; k < parts.size(); ++k) {
    if (k == targetPart) continue;
    out.push_back(rawToken(first ? "FROM" : ","));
    first = false;
    out.insert(out.end(), t + parts[k].b, t + parts[k].e);
  }
  first = true;
  auto condition = [&](size_t b, size_t en) {
    // Parentheses keep an OR inside one condition from reaching across the AND. UPDATE a SET a.x =
    // b.y FROM t a INNER JOIN u b ON a.id = b.id WHERE b.z = 1 becomes UPDATE t AS a SET x = b.y
    // FROM u b WHERE (a.id = b.id) AND (b.z = 1), apart from the quoting of t and a.
    out.push_back(rawToken(first ? "WHERE (" : "AND ("));
    first = false;
    out.insert(out.end(), t + b, t + en);
    out.push_back(rawToken(")"));
  };
  for (const Part& p : parts)
    if (p.onE > p.onB) condition(p.onB, p.onE);
  if (where < e) condition(where + 1, e);
  Token end;
  end.kind = Token::End;
  out.push_back(end);
  return true;
}

// UPDATE t SET ... FROM <joins> [WHERE ...]: see rewriteUpdateFrom; with an outer join,
//   UPDATE T SET ... WHERE rowid IN (SELECT t.rowid FROM ...)
// DELETE [FROM] t FROM <joins> [WHERE ...]  ->  DELETE FROM T WHERE rowid IN (SELECT t.rowid FROM ...)
bool rewriteJoinedWrite(const SqlDialect& d, const Token* t, size_t b, size_t e, Tokens& out) {
  // Returns false for a statement without a FROM list of its own, which then goes to the Emitter
  // as it stands. In DELETE FROM t FROM ... the first FROM belongs to the target and the second
  // opens the joins.
  const bool update = t[b].is("UPDATE");
  const bool del = t[b].is("DELETE");
  if (!update && !del) return false;
  size_t targetAt = b + 1;
  if (del && t[targetAt].is("FROM")) ++targetAt;
  if (targetAt >= e) return false;
  if ((t[targetAt].is("DBO") || t[targetAt].upper == "DBO") && targetAt + 2 < e && t[targetAt + 1].sym(".")) targetAt += 2;
  if (t[targetAt].kind != Token::Word && t[targetAt].kind != Token::Name) return false;
  size_t from;
  size_t setAt = 0;
  if (update) {
    setAt = topLevel(t, targetAt + 1, e, "SET");
    if (setAt != targetAt + 1) return false;
    from = topLevel(t, setAt + 1, e, "FROM");
  } else {
    from = topLevel(t, targetAt + 1, e, "FROM");
  }
  // topLevel() gave e: the statement has no joins to rewrite. A FROM inside a sub-query of the
  // WHERE does not count.
  if (from >= e) return false;
  const std::string target = t[targetAt].text;
  // The table: the target itself, or the table the target is an alias of.
  std::string table = target;
  const size_t where = topLevel(t, from + 1, e, "WHERE");
  // Looks for a name followed by the target, with or without AS: in DELETE i FROM items i the
  // table is items. Keywords are refused as the name, or JOIN i would make JOIN the table. Without
  // a match the target is the table itself.
  for (size_t i = from + 1; i + 1 < where; ++i) {
    if (t[i].kind != Token::Word && t[i].kind != Token::Name) continue;
    size_t a = i + 1;
    if (t[a].is("AS")) ++a;
    if (a < where && (t[a].kind == Token::Word || t[a].kind == Token::Name) && iequals(t[a].text, target) &&
        !keywords().count(t[i].upper)) {
      table = t[i].text;
      break;
    }
  }
  if (update && b == 0 && rewriteUpdateFrom(d, t, setAt, from, where, e, target, table, out)) return true;
  out.clear();
  if (update) {
    out.push_back(t[b]);
    out.push_back(raw(d.quoteIdentifier(table)));
    out.push_back(t[setAt]);
    // SET lists name bare columns: qualifiers before a column being assigned are dropped.
    int depth = 0;
    for (size_t i = setAt + 1; i < from; ++i) {
      if (t[i].sym("(")) ++depth;
      else if (t[i].sym(")")) --depth;
      const bool start = t[i - 1].is("SET") || (depth == 0 && t[i - 1].sym(","));
      if (start && i + 3 < from && t[i + 1].sym(".") && t[i + 3].sym("=")) {
        i += 1;
        continue;
      }
      out.push_back(t[i]);
    }
  } else {
    out.push_back(t[b]);
    Token f;
    f.kind = Token::Word;
    f.text = f.upper = "FROM";
    out.push_back(f);
    out.push_back(raw(d.quoteIdentifier(table)));
  }
  // The joins move into a sub-query that picks the rows by identity. The outer side names the
  // table, the inner side the target's alias, because that is the name known in the copied FROM
  // list.
  out.push_back(raw("WHERE " + d.rowIdentity(d.quoteIdentifier(table)) + " IN (SELECT " +
                    d.rowIdentity(d.quoteIdentifier(target)) + " FROM"));
  for (size_t i = from + 1; i < e; ++i) out.push_back(t[i]);
  out.push_back(raw(")"));
  Token end;
  end.kind = Token::End;
  out.push_back(end);
  return true;
}

}  // namespace

namespace {

// INSERT ... OUTPUT INSERTED.a, INSERTED.b VALUES (...)  ->  INSERT ... VALUES (...) RETURNING a, b
// (likewise DELETE ... OUTPUT DELETED.a and UPDATE ... OUTPUT INSERTED.a).
bool rewriteOutput(const SqlDialect& d, const Token* t, size_t n, Tokens& out) {
  const bool insert = t[0].is("INSERT"), update = t[0].is("UPDATE"), del = t[0].is("DELETE");
  if (!insert && !update && !del) return false;
  // Only an OUTPUT outside parentheses counts. The clause reaches to the next top-level word that
  // can follow it, or to the end of the statement.
  const size_t at = topLevel(t, 1, n, "OUTPUT");
  if (at >= n) return false;
  size_t stop = at + 1;
  int depth = 0;
  for (; stop < n; ++stop) {
    if (t[stop].sym("(")) ++depth;
    else if (t[stop].sym(")")) --depth;
    else if (depth == 0 && (t[stop].is("VALUES") || t[stop].is("SELECT") || t[stop].is("DEFAULT") || t[stop].is("FROM") ||
                            t[stop].is("WHERE") || t[stop].is("INTO")))
      break;
  }
  if (stop < n && t[stop].is("INTO")) throw DatabaseError("OUTPUT ... INTO is not supported");
  Tokens list;
  for (size_t i = at + 1; i < stop; ++i) {
    const bool inserted = t[i].is("INSERTED"), deleted = t[i].is("DELETED");
    if ((inserted || deleted) && i + 1 < stop && t[i + 1].sym(".")) {
      // INSERT and UPDATE may return new rows only and DELETE old rows only, because the list is
      // moved behind a single returning clause.
      if ((update && deleted) || (insert && deleted) || (del && inserted))
        throw DatabaseError("OUTPUT " + t[i].text + " is not available in this statement");
      // Skips the prefix here and the dot by the loop's own step, so INSERTED.id leaves id.
      ++i;
      continue;
    }
    list.push_back(t[i]);
  }
  if (list.empty()) throw DatabaseError("Incorrect syntax near OUTPUT");
  // The statement is put together again without the clause, with the list behind the dialect's
  // returning word at the end.
  out.assign(t, t + at);
  out.insert(out.end(), t + stop, t + n);
  out.push_back(raw(d.returning()));
  out.insert(out.end(), list.begin(), list.end());
  Token end;
  end.kind = Token::End;
  // Four End tokens, as tokenize() leaves, because later readers look a few tokens ahead without
  // testing the length.
  for (int k = 0; k < 4; ++k) out.push_back(end);
  return true;
}

// INSERT INTO t (a, b) VALUES (DEFAULT, 1)  ->  INSERT INTO t (b) VALUES (1): the engine
// fills a column left out with its default, as T-SQL's DEFAULT asks.
bool rewriteDefaultValues(const Token* t, size_t n, Tokens& out) {
  if (!t[0].is("INSERT")) return false;
  size_t i = 1;
  if (t[i].is("INTO")) ++i;
  if (t[i].kind != Token::Word && t[i].kind != Token::Name) return false;
  ++i;
  if (t[i - 1].upper == "DBO" && t[i].sym(".")) i += 2;
  if (!t[i].sym("(")) return false;
  const size_t colOpen = i;
  size_t colClose = colOpen;
  int depth = 0;
  for (size_t k = colOpen; k < n; ++k) {
    if (t[k].sym("(")) ++depth;
    else if (t[k].sym(")") && --depth == 0) {
      colClose = k;
      break;
    }
  }
  // A missing column list, several words before VALUES or a SELECT as the source returns false and
  // leaves the statement as it is; without column names a value cannot be matched to its column.
  if (colClose == colOpen || !t[colClose + 1].is("VALUES") || !t[colClose + 2].sym("(")) return false;
  const size_t valOpen = colClose + 2;
  size_t valClose = valOpen;
  depth = 0;
  for (size_t k = valOpen; k < n; ++k) {
    if (t[k].sym("(")) ++depth;
    else if (t[k].sym(")") && --depth == 0) {
      valClose = k;
      break;
    }
  }
  if (valClose == valOpen || valClose + 1 != n) return false;  // one row, nothing after it
  auto split = [&](size_t open, size_t close) {
    std::vector<std::pair<size_t, size_t>> parts;
    size_t start = open + 1;
    int d = 0;
    for (size_t k = open + 1; k < close; ++k) {
      if (t[k].sym("(")) ++d;
      else if (t[k].sym(")")) --d;
      else if (d == 0 && t[k].sym(",")) {
        parts.emplace_back(start, k);
        start = k + 1;
      }
    }
    parts.emplace_back(start, close);
    return parts;
  };
  const auto cols = split(colOpen, colClose), vals = split(valOpen, valClose);
  // Columns and values are paired by position, so lists of different length are not touched.
  if (cols.size() != vals.size()) return false;
  bool any = false;
  for (const auto& [b, e] : vals) any |= e == b + 1 && t[b].is("DEFAULT");
  if (!any) return false;
  Token comma;
  comma.kind = Token::Symbol;
  comma.text = comma.upper = ",";
  Tokens keptCols, keptVals;
  for (size_t k = 0; k < cols.size(); ++k) {
    // Column and value go together, and the commas are added to both lists in step. (a, b, c) with
    // (DEFAULT, 1, DEFAULT) leaves (b) and (1).
    if (vals[k].second == vals[k].first + 1 && t[vals[k].first].is("DEFAULT")) continue;
    if (!keptCols.empty()) {
      keptCols.push_back(comma);
      keptVals.push_back(comma);
    }
    keptCols.insert(keptCols.end(), t + cols[k].first, t + cols[k].second);
    keptVals.insert(keptVals.end(), t + vals[k].first, t + vals[k].second);
  }
  out.assign(t, t + colOpen);
  // With nothing left to name, an empty pair of lists would not be valid SQL; INSERT INTO t
  // DEFAULT VALUES asks for the same row.
  if (keptCols.empty()) {
    out.push_back(raw("DEFAULT VALUES"));
  } else {
    out.push_back(t[colOpen]);
    out.insert(out.end(), keptCols.begin(), keptCols.end());
    out.push_back(t[colClose]);
    out.push_back(t[colClose + 1]);
    out.push_back(t[valOpen]);
    out.insert(out.end(), keptVals.begin(), keptVals.end());
    out.push_back(t[valClose]);
  }
  Token end;
  end.kind = Token::End;
  for (int k = 0; k < 4; ++k) out.push_back(end);
  return true;
}

}  // namespace

namespace {

// The tables a statement names (after FROM, JOIN, UPDATE, INTO, and in FROM lists), each with
// the name it is known by: its alias, else itself. Sub-queries' tables count too.
std::vector<ScopeEntry> statementTables(const Token* t, size_t n) {
  std::vector<ScopeEntry> scope;
  bool fromList = false;
  for (size_t i = 0; i < n; ++i) {
    const bool opens = t[i].is("FROM") || t[i].is("JOIN") || t[i].is("UPDATE") || t[i].is("INTO") ||
                       (fromList && t[i].sym(","));
    if (!opens) {
      if (t[i].kind == Token::Word && keywords().count(t[i].upper)) fromList = false;
      continue;
    }
    // A comma opens another table only inside a FROM list: FROM items i, orders o gives i for
    // items and o for orders. After UPDATE or INTO a comma separates something else.
    fromList = t[i].is("FROM") || t[i].sym(",") || t[i].is("JOIN");
    size_t k = i + 1;
    if (t[k].upper == "DBO" && t[k + 1].sym(".")) k += 2;
    if (!(t[k].kind == Token::Name || (t[k].kind == Token::Word && !keywords().count(t[k].upper)))) continue;
    if (t[k + 1].sym("(")) continue;  // a function
    ScopeEntry e{t[k].text, t[k].text};
    size_t a = k + 1;
    if (t[a].is("AS")) ++a;
    // OUTPUT is not among the keywords, so it is excluded by name; otherwise INSERT INTO t OUTPUT
    // would make it the alias of t.
    if (t[a].kind == Token::Name || (t[a].kind == Token::Word && !keywords().count(t[a].upper) && !t[a].is("OUTPUT")))
      e.known = t[a].text;
    scope.push_back(std::move(e));
    i = k;
  }
  return scope;
}

}  // namespace

TranslatedStatement TsqlTranslator::translate(const Token* begin, const Token* end) const {
  // Trailing semicolons and End tokens are left out of the count, but they stay in the buffer
  // behind it, where the look-ahead of the rewrites can read them.
  size_t n = static_cast<size_t>(end - begin);
  while (n > 0 && (begin[n - 1].kind == Token::End || begin[n - 1].sym(";"))) --n;
  TranslatedStatement out;
  if (n == 0) throw DatabaseError("Empty SQL statement");
  Tokens withoutOutput;
  if (rewriteOutput(dialect_, begin, n, withoutOutput) || rewriteDefaultValues(begin, n, withoutOutput)) {
    size_t m = withoutOutput.size();
    while (m > 0 && withoutOutput[m - 1].kind == Token::End) --m;
    // The rewritten statement starts over, so that it gets its own table scan and the join
    // rewrite. The recursion ends because the clause that caused it is gone from the tokens.
    // withoutOutput owns them and lives until the call returns.
    return translate(withoutOutput.data(), withoutOutput.data() + m);
  }
  // Scanned before the join rewrite, which puts the target into a Raw token where the scan would
  // not see its name.
  std::vector<ScopeEntry> scope = statementTables(begin, n);
  Tokens rewritten;
  if (rewriteJoinedWrite(dialect_, begin, 0, n, rewritten)) {
    Emitter em(dialect_, types_, std::move(scope), rewritten.data(), rewritten.size(), out);
    // The last token is the End that the rewrite added, so it is left out of the run.
    out.sql = em.seq(0, rewritten.size() - 1);
    return out;
  }
  Emitter em(dialect_, types_, std::move(scope), begin, n, out);
  out.sql = em.seq(0, n);
  return out;
}

TranslatedStatement TsqlTranslator::translate(std::string_view sql) const {
  const Tokens t = tokenize(sql);
  return translate(t.data(), t.data() + t.size());
}

// Cuts the text at semicolons outside parentheses and translates the statements in order. An error
// in one is thrown at once, and nothing is returned for those before it.
std::vector<TranslatedStatement> TsqlTranslator::translateBatch(std::string_view sql) const {
  const Tokens t = tokenize(sql);
  std::vector<TranslatedStatement> r;
  size_t start = 0;
  int depth = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i].sym("(")) ++depth;
    else if (t[i].sym(")")) --depth;
    // The first End closes a last statement that has no semicolon. The End tokens behind it, like
    // empty statements, give an empty range that the next test passes over; translate() would
    // throw for one.
    if ((depth == 0 && t[i].sym(";")) || t[i].kind == Token::End) {
      if (i > start) r.push_back(translate(t.data() + start, t.data() + i));
      start = i + 1;
    }
  }
  return r;
}

}  // namespace db

namespace db {

// Gives a compared date text the same form as a compared date literal: 2024-03-05 is bound as
// 2024-03-05 00:00:00. Assigned parameters, values that are not text and texts that are not dates
// are returned as they came.
Value bindValue(const ParamRef& p, const Value& v) {
  std::string stored;
  if (p.compared && v.isText() && normaliseDateText(v.text(), stored)) return Value(std::move(stored));
  return v;
}

}  // namespace db
