#include "database/tsqltranslator.h"

#include <cctype>
#include <unordered_set>

#include "database/databaseerror.h"
#include "database/sqldialect.h"
#include "database/value.h"

namespace db {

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

bool digits(std::string_view s, size_t at, size_t count) {
  if (at + count > s.size()) return false;
  for (size_t i = at; i < at + count; ++i)
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  return true;
}

}  // namespace

bool normaliseDateText(std::string_view t, std::string& stored) {
  // yyyy-mm-dd, then optionally [ T]hh:nn[:ss[.fff]]
  if (t.size() < 10 || !digits(t, 0, 4) || t[4] != '-' || !digits(t, 5, 2) || t[7] != '-' || !digits(t, 8, 2))
    return false;
  const int m = (t[5] - '0') * 10 + (t[6] - '0');
  const int d = (t[8] - '0') * 10 + (t[9] - '0');
  if (m < 1 || m > 12 || d < 1 || d > 31) return false;
  std::string time = "00:00:00";
  if (t.size() > 10) {
    if ((t[10] != ' ' && t[10] != 'T') || !digits(t, 11, 2) || t.size() < 16 || t[13] != ':' || !digits(t, 14, 2))
      return false;
    time = std::string(t.substr(11, 5)) + ":00";
    size_t at = 16;
    if (t.size() > 16) {
      if (t[16] != ':' || !digits(t, 17, 2)) return false;
      time = std::string(t.substr(11, 8));
      at = 19;
      if (t.size() > 19) {
        if (t[19] != '.') return false;
        for (size_t i = 20; i < t.size(); ++i)
          if (!std::isdigit(static_cast<unsigned char>(t[i]))) return false;
      }
    }
    (void)at;
    const int h = (time[0] - '0') * 10 + (time[1] - '0');
    const int mi = (time[3] - '0') * 10 + (time[4] - '0');
    const int s = (time[6] - '0') * 10 + (time[7] - '0');
    if (h > 23 || mi > 59 || s > 59) return false;
  }
  stored = std::string(t.substr(0, 10)) + " " + time;
  return true;
}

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

namespace {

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
  };
  return k;
}

bool isComparison(const std::string& s) {
  return s == "=" || s == "<" || s == ">" || s == "<=" || s == ">=" || s == "<>" || s == "!=" || s == "!<" || s == "!>";
}

struct Item {
  enum Role { Operand, Boundary, Plus, Minus, Dot, Comparison };
  std::string text;
  Role role = Operand;
  bool stringLiteral = false;
  bool numberLiteral = false;
  std::string word;  // Boundary words in capitals
};

class Emitter {
 public:
  Emitter(const SqlDialect& d, const Token* toks, size_t count, TranslatedStatement& out)
      : d_(d), t_(toks), n_(count), out_(out) {}

  std::string seq(size_t b, size_t e);

 private:
  size_t matchParen(size_t open, size_t e) const;
  size_t matchEnd(size_t caseAt, size_t e) const;
  std::vector<std::pair<size_t, size_t>> splitArgs(size_t b, size_t e) const;
  std::string function(size_t nameAt, size_t open, size_t close);
  std::string typeText(size_t b, size_t e) const;
  std::string param(const Token& t, bool compared = false);
  std::string join(std::vector<Item>& items) const;
  bool compared(const std::vector<Item>& items, size_t i, size_t e, bool between) const {
    const bool after = !items.empty() && (items.back().role == Item::Comparison || items.back().word == "BETWEEN" ||
                                          (between && items.back().word == "AND"));
    const bool before = i + 1 < e && t_[i + 1].kind == Token::Symbol && isComparison(t_[i + 1].upper);
    return after || before;
  }
  std::string joinRun(std::vector<Item>& items, size_t b, size_t e) const;

  // The items of one run being read, with what the constructs before tell the next one.
  struct Seq {
    std::vector<Item> items;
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
  const Token* t_;
  size_t n_;
  TranslatedStatement& out_;
  int positional_ = 0;
};

size_t Emitter::matchParen(size_t open, size_t e) const {
  int depth = 0;
  for (size_t i = open; i < e; ++i) {
    if (t_[i].sym("(")) ++depth;
    else if (t_[i].sym(")") && --depth == 0) return i;
  }
  throw DatabaseError("Incorrect syntax: missing ')'");
}

size_t Emitter::matchEnd(size_t caseAt, size_t e) const {
  int depth = 0;
  for (size_t i = caseAt; i < e; ++i) {
    if (t_[i].is("CASE")) ++depth;
    else if (t_[i].is("END") && --depth == 0) return i;
  }
  throw DatabaseError("Incorrect syntax: CASE without END");
}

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

std::string Emitter::typeText(size_t b, size_t e) const {
  std::string r;
  for (size_t i = b; i < e; ++i) r += t_[i].kind == Token::Word || t_[i].kind == Token::Name ? asciiUpper(t_[i].text) : t_[i].text;
  return r;
}

std::string Emitter::param(const Token& t, bool compared) {
  ParamRef p;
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

std::string Emitter::function(size_t nameAt, size_t open, size_t close) {
  const std::string name = t_[nameAt].upper;
  auto args = splitArgs(open + 1, close);
  auto argText = [&](size_t k) { return seq(args[k].first, args[k].second); };
  if (name == "CAST") {
    int depth = 0;
    size_t as = close;
    for (size_t i = open + 1; i < close; ++i) {
      if (t_[i].sym("(")) ++depth;
      else if (t_[i].sym(")")) --depth;
      else if (depth == 0 && t_[i].is("AS")) as = i;
    }
    if (as == close) throw DatabaseError("Incorrect syntax near CAST: AS expected");
    return d_.cast(seq(open + 1, as), typeText(as + 1, close));
  }
  if (name == "CONVERT" || name == "TRY_CONVERT") {
    if (args.size() < 2 || args.size() > 3) throw DatabaseError("CONVERT takes two or three arguments");
    const std::string type = typeText(args[0].first, args[0].second);
    const bool dateType = type == "DATETIME" || type == "DATE" || type == "SMALLDATETIME" || type.rfind("DATETIME2", 0) == 0;
    if (dateType && args[1].second == args[1].first + 1 && t_[args[1].first].kind == Token::String) {
      std::string stored;
      if (!normaliseDateText(t_[args[1].first].text, stored))
        throw DatabaseError("Conversion failed when converting date and/or time from character string.");
      if (type == "DATE") stored = stored.substr(0, 10) + " 00:00:00";
      return d_.dateLiteral(stored);
    }
    return d_.convert(type, argText(1), args.size() == 3 ? argText(2) : std::string());
  }
  std::vector<std::string> a;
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
  if (name == "YEAR" || name == "MONTH" || name == "DAY") {
    if (a.size() != 1) throw DatabaseError(name + " takes one argument");
    return d_.function("DATEPART", {quoteLiteral(asciiLower(name)), a[0]});
  }
  std::string r = d_.function(name, a);
  if (!r.empty()) return r;
  r = t_[nameAt].text + "(";
  for (size_t k = 0; k < a.size(); ++k) r += (k ? ", " : "") + a[k];
  return r + ")";
}

// One run of tokens [b, e) in the engine's SQL: each construct is read by its own function,
// which appends its items and returns the position after it; join() spells the items.
std::string Emitter::seq(size_t b, size_t e) {
  Seq s;
  s.items.reserve(e - b);
  size_t i = b;
  while (i < e) {
    const Token& t = t_[i];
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
  }
  std::string r = join(s.items);
  if (!s.limit.empty()) r += d_.limit(s.limit);
  return r;
}

const std::string& Emitter::Seq::prevWord() const {
  static const std::string none;
  return items.empty() ? none : items.back().word;
}

// After "=" in the SET list of an UPDATE a value is assigned, not compared.
bool Emitter::Seq::afterAssignment() const { return assigning && !items.empty() && items.back().text == "="; }

size_t Emitter::rawText(Seq& s, size_t i) {
  Item it;
  it.text = t_[i].text;
  it.role = Item::Boundary;
  s.items.push_back(std::move(it));
  return i + 1;
}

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
  const bool callable = i + 1 < e && t_[i + 1].sym("(") &&
                        (!keywords().count(t.upper) || t.upper == "LEFT" || t.upper == "RIGHT") &&
                        (t.upper == "STRING_SPLIT" ||  // a table function
                         (prev != "INTO" && prev != "TABLE" && prev != "UPDATE" && prev != "JOIN" && prev != "FROM" &&
                          prev != "REFERENCES"));
  if (callable) {
    const size_t c = matchParen(i + 1, e);
    it.text = function(i, i + 1, c);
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
    if (t.upper == "SET") s.assigning = true;
    else if (t.upper == "WHERE" || t.upper == "FROM") s.assigning = false;
    s.items.push_back(std::move(it));
    return i + 1;
  }
  it.text = t.upper == "NULL" ? std::string("NULL") : d_.identifier(t.text);
  s.items.push_back(std::move(it));
  return i + 1;
}

// SELECT [DISTINCT | ALL] [TOP n | TOP (expr)]: the count becomes the engine's limit.
size_t Emitter::selectHead(Seq& s, size_t i, size_t e) {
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
  it.text = "CASE " + seq(i + 1, end) + " END";
  s.items.push_back(std::move(it));
  return end + 1;
}

// sys.tables, INFORMATION_SCHEMA.COLUMNS and the like: the dialect's table expression.
size_t Emitter::catalogueName(Seq& s, size_t i, size_t e) {
  const Token& t = t_[i];
  Item it;
  if (i + 3 < e && t_[i + 3].sym(".")) {  // sys.tables.name: a column of the view
    it.text = d_.quoteIdentifier(t_[i + 2].text);
    s.items.push_back(std::move(it));
    return i + 3;
  }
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

size_t Emitter::quotedName(Seq& s, size_t i, size_t e) {
  const Token& t = t_[i];
  if (t.upper == "DBO" && i + 2 < e && t_[i + 1].sym(".") && t_[i + 2].kind != Token::Symbol) return i + 2;
  Item it;
  it.text = d_.quoteIdentifier(t.text);
  s.items.push_back(std::move(it));
  return i + 1;
}

// A text literal; a date text compared with something takes the dialect's date form.
size_t Emitter::stringLiteral(Seq& s, size_t i, size_t e) {
  const Token& t = t_[i];
  const auto& items = s.items;
  Item it;
  std::string stored;
  const bool afterComparison = !items.empty() && !(s.assigning && items.back().text == "=") &&
                               (items.back().role == Item::Comparison || items.back().word == "BETWEEN" ||
                                (s.between && items.back().word == "AND"));
  const bool beforeComparison = i + 1 < e && t_[i + 1].kind == Token::Symbol && isComparison(t_[i + 1].upper);
  if ((afterComparison || beforeComparison) && normaliseDateText(t.text, stored)) it.text = d_.dateLiteral(stored);
  else it.text = quoteLiteral(t.text);
  if (!items.empty() && items.back().word == "AND") s.between = false;
  it.stringLiteral = true;
  s.items.push_back(std::move(it));
  return i + 1;
}

size_t Emitter::numberLiteral(Seq& s, size_t i) {
  Item it;
  it.text = t_[i].text;
  it.numberLiteral = true;
  s.items.push_back(std::move(it));
  return i + 1;
}

// @name, ? and the system variables.
size_t Emitter::parameterOrVariable(Seq& s, size_t i, size_t e) {
  const Token& t = t_[i];
  Item it;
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
    if (c == i + 1 && s.prevWord() == "IN") it.text = "(" + d_.emptyList() + ")";
    else it.text = "(" + seq(i + 1, c) + ")";
    s.items.push_back(std::move(it));
    return c + 1;
  }
  if (sym == ")") throw DatabaseError("Incorrect syntax near ')'");
  if (sym == "+") it.role = Item::Plus;
  else if (sym == "-") it.role = Item::Minus;
  else if (sym == ".") it.role = Item::Dot;
  else if (isComparison(sym)) {
    it.role = Item::Comparison;
    it.text = sym == "!=" ? "<>" : sym == "!<" ? ">=" : sym == "!>" ? "<=" : sym;
    s.items.push_back(std::move(it));
    return i + 1;
  } else if (sym == "," || sym == ";") {
    it.role = Item::Boundary;
    it.word = sym;
  }
  it.text = sym;
  s.items.push_back(std::move(it));
  return i + 1;
}

std::string Emitter::joinRun(std::vector<Item>& items, size_t b, size_t e) const {
  // Terms between binary + and - ; a + or - with no operand before it is a sign.
  struct Term {
    std::string text;
    bool str = false, num = false;
  };
  std::vector<Term> terms;
  std::vector<Item::Role> ops;
  Term cur;
  size_t operands = 0;  // operand items in the current term
  bool glue = false;    // no blank before the next item (after a dot or a sign)
  bool afterOperator = false;  // after * / % & | ^ ~ a + or - is a sign
  for (size_t k = b; k < e; ++k) {
    const Item& it = items[k];
    const bool pm = it.role == Item::Plus || it.role == Item::Minus;
    const bool wasAfterOperator = afterOperator;
    afterOperator = it.role == Item::Operand && it.text.size() == 1 && std::string_view("*/%&|^~").find(it.text[0]) != std::string_view::npos &&
                    !it.stringLiteral && !it.numberLiteral;
    if (pm && operands > 0 && !wasAfterOperator) {
      terms.push_back(cur);
      ops.push_back(it.role);
      cur = Term();
      operands = 0;
      glue = false;
      continue;
    }
    if (!cur.text.empty() && !glue && it.role != Item::Dot) cur.text += ' ';
    cur.text += it.text;
    glue = pm || it.role == Item::Dot;
    if (pm) continue;
    if (it.role == Item::Dot) {
      ++operands;
      cur.str = cur.num = false;
      continue;
    }
    ++operands;
    const bool signedStart = cur.text.size() > it.text.size();
    cur.str = operands == 1 && it.stringLiteral && !signedStart;
    cur.num = operands == 1 && it.numberLiteral;
  }
  terms.push_back(cur);
  if (ops.empty()) return terms[0].text;
  std::string acc = terms[0].text;
  bool accStr = terms[0].str, accNum = terms[0].num;
  for (size_t k = 0; k < ops.size(); ++k) {
    const Term& t = terms[k + 1];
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
  return acc;
}

std::string Emitter::join(std::vector<Item>& items) const {
  // Pieces: boundary words and symbols, and the operand runs between them.
  static const std::string none;
  struct Piece {
    std::string text;
    const std::string* word;  // boundary words in capitals; empty for a run
    bool run = false;
    bool dropped = false;
  };
  std::vector<Piece> pieces;
  pieces.reserve(items.size());
  bool anyLike = false;
  size_t k = 0;
  while (k < items.size()) {
    if (items[k].role == Item::Boundary || items[k].role == Item::Comparison) {
      anyLike |= items[k].word == "LIKE";
      pieces.push_back({std::move(items[k].text), &items[k].word, false});
      ++k;
      continue;
    }
    size_t j = k;
    while (j < items.size() && items[j].role != Item::Boundary && items[j].role != Item::Comparison) ++j;
    pieces.push_back({joinRun(items, k, j), &none, true});
    k = j;
  }
  // text [NOT] LIKE pattern [ESCAPE escape] is spelt by the dialect, into the text's piece.
  for (size_t i = 1; anyLike && i + 1 < pieces.size(); ++i) {
    if (*pieces[i].word != "LIKE" || !pieces[i + 1].run) continue;
    const bool negated = *pieces[i - 1].word == "NOT" && i >= 2 && pieces[i - 2].run;
    if (!negated && !pieces[i - 1].run) continue;
    std::string escape;
    size_t last = i + 1;
    if (i + 3 < pieces.size() && *pieces[i + 2].word == "ESCAPE" && pieces[i + 3].run) {
      escape = pieces[i + 3].text;
      last = i + 3;
    }
    Piece& text = pieces[negated ? i - 2 : i - 1];
    text.text = d_.like(text.text, pieces[i + 1].text, escape, negated);
    for (size_t d = negated ? i - 1 : i; d <= last; ++d) pieces[d].dropped = true;
    i = last;
  }
  std::string r;
  for (const Piece& p : pieces) {
    if (p.dropped) continue;
    if (!r.empty() && !p.text.empty() && p.text != ",") r += ' ';
    r += p.text;
  }
  return r;
}

size_t topLevel(const Token* t, size_t b, size_t e, std::string_view word) {
  int depth = 0;
  for (size_t i = b; i < e; ++i) {
    if (t[i].sym("(")) ++depth;
    else if (t[i].sym(")")) --depth;
    else if (depth == 0 && t[i].is(word)) return i;
  }
  return e;
}

Token raw(std::string text) {
  Token t;
  t.kind = Token::Raw;
  t.text = std::move(text);
  return t;
}

// UPDATE t SET ... FROM <joins> [WHERE ...]  ->  UPDATE T SET ... WHERE rowid IN (SELECT t.rowid FROM ...)
// DELETE [FROM] t FROM <joins> [WHERE ...]  ->  DELETE FROM T WHERE rowid IN (SELECT t.rowid FROM ...)
bool rewriteJoinedWrite(const SqlDialect& d, const Token* t, size_t b, size_t e, Tokens& out) {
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
  if (from >= e) return false;
  const std::string target = t[targetAt].text;
  // The table: the target itself, or the table the target is an alias of.
  std::string table = target;
  const size_t where = topLevel(t, from + 1, e, "WHERE");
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
      if ((update && deleted) || (insert && deleted) || (del && inserted))
        throw DatabaseError("OUTPUT " + t[i].text + " is not available in this statement");
      ++i;
      continue;
    }
    list.push_back(t[i]);
  }
  if (list.empty()) throw DatabaseError("Incorrect syntax near OUTPUT");
  out.assign(t, t + at);
  out.insert(out.end(), t + stop, t + n);
  out.push_back(raw(d.returning()));
  out.insert(out.end(), list.begin(), list.end());
  Token end;
  end.kind = Token::End;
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
  if (cols.size() != vals.size()) return false;
  bool any = false;
  for (const auto& [b, e] : vals) any |= e == b + 1 && t[b].is("DEFAULT");
  if (!any) return false;
  Token comma;
  comma.kind = Token::Symbol;
  comma.text = comma.upper = ",";
  Tokens keptCols, keptVals;
  for (size_t k = 0; k < cols.size(); ++k) {
    if (vals[k].second == vals[k].first + 1 && t[vals[k].first].is("DEFAULT")) continue;
    if (!keptCols.empty()) {
      keptCols.push_back(comma);
      keptVals.push_back(comma);
    }
    keptCols.insert(keptCols.end(), t + cols[k].first, t + cols[k].second);
    keptVals.insert(keptVals.end(), t + vals[k].first, t + vals[k].second);
  }
  out.assign(t, t + colOpen);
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

TranslatedStatement TsqlTranslator::translate(const Token* begin, const Token* end) const {
  size_t n = static_cast<size_t>(end - begin);
  while (n > 0 && (begin[n - 1].kind == Token::End || begin[n - 1].sym(";"))) --n;
  TranslatedStatement out;
  if (n == 0) throw DatabaseError("Empty SQL statement");
  Tokens withoutOutput;
  if (rewriteOutput(dialect_, begin, n, withoutOutput) || rewriteDefaultValues(begin, n, withoutOutput)) {
    size_t m = withoutOutput.size();
    while (m > 0 && withoutOutput[m - 1].kind == Token::End) --m;
    return translate(withoutOutput.data(), withoutOutput.data() + m);
  }
  Tokens rewritten;
  if (rewriteJoinedWrite(dialect_, begin, 0, n, rewritten)) {
    Emitter em(dialect_, rewritten.data(), rewritten.size(), out);
    out.sql = em.seq(0, rewritten.size() - 1);
    return out;
  }
  Emitter em(dialect_, begin, n, out);
  out.sql = em.seq(0, n);
  return out;
}

TranslatedStatement TsqlTranslator::translate(std::string_view sql) const {
  const Tokens t = tokenize(sql);
  return translate(t.data(), t.data() + t.size());
}

std::vector<TranslatedStatement> TsqlTranslator::translateBatch(std::string_view sql) const {
  const Tokens t = tokenize(sql);
  std::vector<TranslatedStatement> r;
  size_t start = 0;
  int depth = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i].sym("(")) ++depth;
    else if (t[i].sym(")")) --depth;
    if ((depth == 0 && t[i].sym(";")) || t[i].kind == Token::End) {
      if (i > start) r.push_back(translate(t.data() + start, t.data() + i));
      start = i + 1;
    }
  }
  return r;
}

}  // namespace db

namespace db {

Value bindValue(const ParamRef& p, const Value& v) {
  std::string stored;
  if (p.compared && v.isText() && normaliseDateText(v.text(), stored)) return Value(std::move(stored));
  return v;
}

}  // namespace db
