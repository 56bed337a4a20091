/*
 * Turns T-SQL script text into procedures that can be looked up by name, and reads the calls made
 * to them. Loading runs from loadFolder through load to loadSections, which has splitScript cut
 * the text at GO lines, reads each procedure's header itself and hands the body to parseBody.
 * BodyParser then builds a tree of statements that hold copies of their tokens. The parsers walk a
 * token list with an index passed by reference, and rely on the list ending in an End token to
 * stop. convertToType stands apart from the parsing, but loadSections uses it to give parameter
 * defaults their declared type.
 */
#include "database/catalogue.h"

#include <QDir>
#include <QFile>

#include <cmath>

#include "database/databaseerror.h"
#include "database/datemath.h"

namespace db {

// Gives "DECIMAL(10,2)" for length 10 and scale 2. A MAX length is stored as -1, so VARCHAR(MAX)
// comes out as plain "VARCHAR".
std::string SqlType::text() const {
  std::string r = base;
  if (length >= 0) r += "(" + std::to_string(length) + (scale >= 0 ? "," + std::to_string(scale) : "") + ")";
  return r;
}

namespace {

bool isIntType(const std::string& b) { return b == "INT" || b == "INTEGER" || b == "BIGINT" || b == "SMALLINT" || b == "TINYINT"; }
bool isTextType(const std::string& b) {
  return b == "VARCHAR" || b == "NVARCHAR" || b == "CHAR" || b == "NCHAR" || b == "TEXT" || b == "NTEXT" ||
         b == "UNIQUEIDENTIFIER" || b == "SYSNAME";
}
bool isDateType(const std::string& b) { return b == "DATETIME" || b == "DATE" || b == "SMALLDATETIME" || b == "DATETIME2"; }
bool isRealType(const std::string& b) {
  return b == "MONEY" || b == "SMALLMONEY" || b == "DECIMAL" || b == "NUMERIC" || b == "FLOAT" || b == "REAL";
}

[[noreturn]] void conversionFailed(const Value& v, const SqlType& t) {
  throw DatabaseError("Error converting data type varchar to " + asciiLower(t.base) + " (value '" + v.toText() + "').");
}

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  return s.substr(i);
}

}  // namespace

// The base word picks one of four families (whole numbers with BIT, reals, dates, text), and each
// family accepts integer, real and text input in its own way. Null passes through for any type, so
// a caller that forbids null must test for it itself.
Value convertToType(const Value& v, const SqlType& t) {
  if (v.isNull()) return v;
  const std::string& b = t.base;
  if (isIntType(b) || b == "BIT") {
    int64_t n;
    // A real loses its fraction instead of being rounded: 2.9 gives 2 and -2.9 gives -2.
    if (v.isInteger()) n = v.integer();
    else if (v.isReal()) n = static_cast<int64_t>(std::trunc(v.real()));
    else {
      const std::string s = trimmed(v.toText());
      // BIT also takes the words true and false in any letter case; other text must be a whole
      // number.
      if (b == "BIT" && iequals(s, "true")) return Value(int64_t{1});
      if (b == "BIT" && iequals(s, "false")) return Value(int64_t{0});
      size_t used = 0;
      try {
        n = std::stoll(s, &used);
      } catch (...) {
        conversionFailed(v, t);
      }
      // stoll stops at the first character it cannot use, so the count it consumed must cover the
      // whole text: "12abc" uses 2 of 5 characters and is refused, and so is "12.5".
      if (used != s.size() || s.empty()) conversionFailed(v, t);
    }
    // Any non-zero number becomes 1, so 5 is stored as 1.
    if (b == "BIT") return Value(int64_t{n != 0});
    return Value(n);
  }
  if (isRealType(b)) {
    double d;
    if (v.isInteger()) d = static_cast<double>(v.integer());
    else if (v.isReal()) d = v.real();
    else {
      const std::string s = trimmed(v.toText());
      size_t used = 0;
      try {
        d = std::stod(s, &used);
      } catch (...) {
        conversionFailed(v, t);
      }
      if (used != s.size()) conversionFailed(v, t);
    }
    // Money keeps four decimal places: 1.23456 is scaled to 12345.6, rounded to 12346 and returned
    // as 1.2346.
    if (b == "MONEY" || b == "SMALLMONEY") d = std::round(d * 10000.0) / 10000.0;
    else if ((b == "DECIMAL" || b == "NUMERIC") && t.scale >= 0) {
      // With scale 2 the factor is 100, so 2.346 becomes 234.6, then 235, then 2.35. A DECIMAL
      // declared without a scale skips this and keeps its fraction.
      const double f = std::pow(10.0, t.scale);
      d = std::round(d * f) / f;
    }
    return Value(d);
  }
  if (isDateType(b)) {
    if (v.isText()) {
      auto p = parseDateTime(v.text());
      if (!p) throw DatabaseError("Conversion failed when converting date and/or time from character string.");
      if (b == "DATE") p->hour = p->minute = p->second = 0;
      return Value(formatStored(*p));
    }
    if (v.isInteger() || v.isReal()) {
      // Written as a negated "less than" so that NaN, which fails every comparison, is refused
      // too. The check has to come before llround, whose result is unspecified for a value out of
      // range.
      if (!(std::fabs(v.toReal()) < 3.7e6)) throw DatabaseError("Arithmetic overflow error converting expression to data type datetime.");
      // A number counts days from 1 January 1900, with the time of day as its fraction: 1.5 adds
      // 129600 seconds and gives noon on 2 January 1900.
      const int64_t secs = daysFromCivil(1900, 1, 1) * 86400 + std::llround(v.toReal() * 86400.0);
      return Value(formatStored(fromSeconds(secs)));
    }
    conversionFailed(v, t);
  }
  if (isTextType(b)) {
    std::string s = v.toText();
    // The length is compared with the number of bytes, not characters, so text with accented
    // letters reaches the limit sooner. The loop below steps back while the first byte to be
    // dropped is a UTF-8 continuation byte: "aé" takes three bytes, and a limit of 2 leaves "a",
    // not half of the é.
    if (t.length >= 0 && static_cast<int>(s.size()) > t.length) {
      // Cut at a character boundary.
      size_t cut = static_cast<size_t>(t.length);
      while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
      s.resize(cut);
    }
    return Value(std::move(s));
  }
  return v;  // varbinary and the rest: as given
}

// ---------------------------------------------------------------------------------------------
// Scripts

std::vector<ScriptSection> splitScript(std::string_view text) {
  // Chunks between lines that hold only GO.
  std::vector<std::string> chunks;
  // Collects the current chunk from untrimmed lines, so that indentation and line ends inside
  // procedure bodies and string literals stay as written.
  std::string cur;
  size_t i = 0;
  // The bound is inclusive so that a last line without a line break is still read; e then equals
  // the text size, and i moves one past it and ends the loop.
  while (i <= text.size()) {
    size_t e = text.find('\n', i);
    if (e == std::string_view::npos) e = text.size();
    std::string_view line = text.substr(i, e - i);
    // A trimmed copy serves for the GO test alone, so "  go ;" with a carriage return also counts.
    // The test sees raw lines, so a line holding just GO ends the chunk even within a comment or a
    // string.
    std::string t(line);
    while (!t.empty() && (t.back() == '\r' || t.back() == ' ' || t.back() == '\t' || t.back() == ';')) t.pop_back();
    size_t s = 0;
    while (s < t.size() && (t[s] == ' ' || t[s] == '\t')) ++s;
    if (iequals(t.substr(s), "GO")) {
      chunks.push_back(cur);
      cur.clear();
    } else {
      cur.append(line);
      cur += '\n';
    }
    i = e + 1;
  }
  // The text after the last GO is a chunk too, so a script need not end with GO.
  chunks.push_back(cur);
  std::vector<ScriptSection> out;
  for (const std::string& chunk : chunks) {
    const Tokens t = tokenize(chunk);
    // A chunk with nothing but blank space produces just the End token and no section.
    if (t[0].kind == Token::End) continue;
    size_t k = 0;
    // k becomes the index where PROCEDURE should stand: 3 after CREATE OR ALTER, 1 after CREATE or
    // ALTER alone, and 0 when the chunk cannot define a procedure.
    if (t[0].is("CREATE") && t.size() > 3 && t[1].is("OR") && t[2].is("ALTER")) k = 3;
    else if (t[0].is("CREATE") || t[0].is("ALTER")) k = 1;
    if (k > 0 && (t[k].is("PROCEDURE") || t[k].is("PROC"))) {
      // The chunk stays whole, since the semicolons in a procedure body separate its own
      // statements and must not split it.
      out.push_back({true, chunk});
      continue;
    }
    size_t start = 0;
    int depth = 0;
    for (size_t j = 0; j < t.size(); ++j) {
      if (t[j].sym("(")) ++depth;
      else if (t[j].sym(")")) --depth;
      // A semicolon inside parentheses does not cut. The End token cuts as well, which picks up a
      // last statement that has no semicolon.
      const bool cut = t[j].kind == Token::End || (depth == 0 && t[j].sym(";"));
      if (!cut) continue;
      const size_t from = t[start].pos, to = t[j].pos;
      // When no token stands between two cuts, as in ";;", the empty statement is dropped.
      if (j > start) out.push_back({false, chunk.substr(from, to - from)});
      start = j + 1;
    }
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// Bodies

namespace {

// Tells whether a token can begin a statement, which is how simpleEnd and the IF condition find
// their end when no semicolon is written. Just Word tokens count, so a Name token spelled like a
// keyword does not end a statement. A new kind of statement needs its word here as well as a
// branch in statement().
bool startsStatement(const Token& t) {
  static const char* const words[] = {"SELECT", "INSERT", "UPDATE", "DELETE", "SET",   "DECLARE", "IF",
                                      "BEGIN",  "RETURN", "EXEC",   "EXECUTE", "WHILE", "PRINT", "WITH"};
  if (t.kind != Token::Word) return false;
  for (const char* w : words)
    if (t.upper == w) return true;
  return false;
}

// A recursive-descent parser over one token list. statement() and block() call each other for
// nested code, and both move the caller's index past what they consumed. The token list is held by
// reference and must outlive the parser; the resulting statements own copies.
class BodyParser {
 public:
  BodyParser(const Tokens& t, size_t end) : t_(t), end_(end) {}

  BodyStatement statement(size_t& i);
  BodyStatement block(size_t& i, bool untilEnd);

 private:
  size_t simpleEnd(size_t i, const std::string& kind) const;
  // Copies tokens b up to but not including e, then adds four End tokens, so that a reader of the
  // slice who looks a few tokens ahead finds End instead of running past the list.
  Tokens slice(size_t b, size_t e) const {
    Tokens r(t_.begin() + static_cast<std::ptrdiff_t>(b), t_.begin() + static_cast<std::ptrdiff_t>(e));
    Token end;
    end.kind = Token::End;
    for (int k = 0; k < 4; ++k) r.push_back(end);
    return r;
  }
  SqlType type(size_t& i) const;
  [[noreturn]] void fail(size_t i, const std::string& what) const {
    // The index is held to the last token, because an error at the end of the body can be raised
    // with i already past it.
    const Token& t = t_[std::min(i, t_.size() - 1)];
    throw DatabaseError("Incorrect syntax near '" + (t.kind == Token::End ? std::string("end of procedure") : t.text) +
                        "'" + (what.empty() ? "" : ": " + what));
  }

  const Tokens& t_;
  size_t end_;
};

// Where a statement that starts at i ends: the next token at the top level that starts another
// statement, a ";", END or ELSE (outside CASE), or the end.
size_t BodyParser::simpleEnd(size_t i, const std::string& kind) const {
  int depth = 0, caseDepth = 0;
  // The first SELECT after INSERT and the first SET after UPDATE belong to the statement itself.
  // In "UPDATE t SET a = 1 SET @x = 2" the first SET is passed over and the second ends the
  // update.
  bool firstSelectAllowed = kind == "INSERT";
  bool firstSetAllowed = kind == "UPDATE";
  for (size_t k = i + 1; k < end_; ++k) {
    const Token& t = t_[k];
    if (t.kind == Token::End) return k;
    if (t.sym("(")) {
      ++depth;
      continue;
    }
    if (t.sym(")")) {
      --depth;
      continue;
    }
    // Subqueries stand in parentheses, so their SELECT is skipped here and cannot end the outer
    // statement.
    if (depth > 0) continue;
    if (t.sym(";")) return k;
    if (t.is("CASE")) {
      ++caseDepth;
      continue;
    }
    if (t.is("END")) {
      // An END that matches an open CASE closes that CASE; an END with none open belongs to the
      // surrounding BEGIN block and ends the statement, without being consumed.
      if (caseDepth > 0) {
        --caseDepth;
        continue;
      }
      return k;
    }
    // Inside a CASE an ELSE is part of the expression, so this test must come before the one for
    // ELSE.
    if (caseDepth > 0) continue;
    if (t.is("ELSE")) return k;
    if (!startsStatement(t)) continue;
    const Token& prev = t_[k - 1];
    if (t.is("SELECT")) {
      // The SELECT after a set operator continues the same query; ALL covers UNION ALL, where the
      // token just before is not UNION.
      if (prev.is("UNION") || prev.is("ALL") || prev.is("EXCEPT") || prev.is("INTERSECT")) continue;
      if (firstSelectAllowed) {
        firstSelectAllowed = false;
        continue;
      }
    }
    if (t.is("SET") && firstSetAllowed) {
      firstSetAllowed = false;
      continue;
    }
    if (t.is("WITH") && (k + 1 < end_ && t_[k + 1].sym("("))) continue;  // table hints
    return k;
  }
  return end_;
}

// Reads a type such as VARCHAR(50), DECIMAL(10,2) or DOUBLE PRECISION and leaves i on the token
// after it. For DOUBLE PRECISION the base stays "DOUBLE". The base word is not checked against a
// list of known types.
SqlType BodyParser::type(size_t& i) const {
  if (t_[i].kind != Token::Word && t_[i].kind != Token::Name) fail(i, "type expected");
  SqlType ty;
  ty.base = asciiUpper(t_[i].text);
  ++i;
  if (ty.base == "DOUBLE" && t_[i].is("PRECISION")) ++i;
  if (t_[i].sym("(")) {
    ++i;
    if (t_[i].is("MAX")) ty.length = -1;
    else if (t_[i].kind == Token::Number) ty.length = std::stoi(t_[i].text);
    else fail(i, "length expected");
    ++i;
    if (t_[i].sym(",")) {
      ++i;
      if (t_[i].kind != Token::Number) fail(i, "scale expected");
      ty.scale = std::stoi(t_[i].text);
      ++i;
    }
    if (!t_[i].sym(")")) fail(i, "')' expected");
    ++i;
  }
  return ty;
}

// Reads statements until its closing END when untilEnd is set, or else until the tokens run out. A
// nested BEGIN block therefore fails if its END is missing, while the procedure body itself needs
// none.
BodyStatement BodyParser::block(size_t& i, bool untilEnd) {
  BodyStatement b;
  b.kind = BodyStatement::Block;
  // Semicolons are skipped before the end is tested; otherwise one trailing the last statement
  // would send statement() on to the End token, where it fails.
  for (;;) {
    while (i < end_ && t_[i].sym(";")) ++i;
    if (i >= end_ || t_[i].kind == Token::End) {
      if (untilEnd) fail(i, "END expected");
      return b;
    }
    if (untilEnd && t_[i].is("END")) {
      ++i;
      return b;
    }
    b.children.push_back(statement(i));
  }
}

// Reads one statement, chosen by its first word, and leaves i on the first token after it. The
// order of the branches matters for SELECT: the assigning form must be tried before the general
// SQL branch, which would accept it as a query.
BodyStatement BodyParser::statement(size_t& i) {
  while (i < end_ && t_[i].sym(";")) ++i;
  const Token& t = t_[i];
  BodyStatement s;
  if (t.is("BEGIN")) {
    if (t_[i + 1].is("TRAN") || t_[i + 1].is("TRANSACTION") || t_[i + 1].is("TRY"))
      fail(i + 1, "transactions and TRY blocks are not supported in procedure bodies (each call runs as one transaction)");
    ++i;
    return block(i, true);
  }
  if (t.is("IF") || t.is("WHILE")) {
    s.kind = t.is("IF") ? BodyStatement::If : BodyStatement::While;
    // No word marks the end of the condition, so it runs to the first statement word outside
    // parentheses. In "IF EXISTS (SELECT 1 FROM t) RETURN" the SELECT is nested, and RETURN ends
    // the condition.
    const size_t condStart = i + 1;
    int depth = 0;
    size_t k = condStart;
    for (; k < end_; ++k) {
      if (t_[k].sym("(")) ++depth;
      else if (t_[k].sym(")")) --depth;
      else if (depth == 0 && startsStatement(t_[k]) && k > condStart) break;
      if (t_[k].kind == Token::End) break;
    }
    if (k == condStart || k >= end_ || t_[k].kind == Token::End) fail(k, "statement expected after the condition");
    s.tokens = slice(condStart, k);
    i = k;
    s.children.push_back(statement(i));
    while (i < end_ && t_[i].sym(";")) ++i;
    // An ELSE goes to the nearest IF, because the recursive call for the inner statement sees it
    // first. A semicolon before ELSE is accepted.
    if (s.kind == BodyStatement::If && i < end_ && t_[i].is("ELSE")) {
      ++i;
      s.children.push_back(statement(i));
    }
    return s;
  }
  if (t.is("DECLARE")) {
    s.kind = BodyStatement::Declare;
    ++i;
    for (;;) {
      if (t_[i].kind != Token::Variable) fail(i, "variable expected");
      BodyStatement::Assignment a;
      a.variable = t_[i].upper;
      ++i;
      if (t_[i].is("AS")) ++i;
      a.type = type(i);
      if (t_[i].sym("=")) {
        const size_t b = i + 1;
        int depth = 0;
        size_t k = b;
        // The value ends at the next comma outside parentheses or at the end of the statement. In
        // "DECLARE @a int = f(1, 2), @b int" the comma inside f is passed over, and the next one
        // starts @b.
        const size_t stop = simpleEnd(i, "DECLARE");
        for (; k < stop; ++k) {
          if (t_[k].sym("(")) ++depth;
          else if (t_[k].sym(")")) --depth;
          else if (depth == 0 && t_[k].sym(",")) break;
        }
        a.expression = slice(b, k);
        i = k;
      }
      s.assignments.push_back(std::move(a));
      if (t_[i].sym(",")) {
        ++i;
        continue;
      }
      break;
    }
    return s;
  }
  if (t.is("SET")) {
    if (t_[i + 1].kind == Token::Word) {  // SET NOCOUNT ON and other session options
      s.kind = BodyStatement::NoOp;
      i += 2;
      if (t_[i].is("ON") || t_[i].is("OFF")) ++i;
      return s;
    }
    if (t_[i + 1].kind != Token::Variable || !t_[i + 2].sym("=")) fail(i + 1, "SET @variable = expression expected");
    s.kind = BodyStatement::Set;
    BodyStatement::Assignment a;
    a.variable = t_[i + 1].upper;
    // The scan starts at the equals sign and the expression just after it, so the slice holds
    // neither the variable nor the sign.
    const size_t e = simpleEnd(i + 2, "SET");
    a.expression = slice(i + 3, e);
    s.assignments.push_back(std::move(a));
    i = e;
    return s;
  }
  // A SELECT whose first item is "@variable =" assigns and returns no rows. After that first item
  // the others must be assignments too, so "SELECT @a = 1, b" is refused.
  if (t.is("SELECT") && t_[i + 1].kind == Token::Variable && t_[i + 2].sym("=")) {
    s.kind = BodyStatement::SelectAssign;
    const size_t e = simpleEnd(i, "SELECT");
    size_t k = i + 1;
    for (;;) {
      if (t_[k].kind != Token::Variable || !t_[k + 1].sym("=")) fail(k, "@variable = expression expected");
      BodyStatement::Assignment a;
      a.variable = t_[k].upper;
      const size_t b = k + 2;
      // Commas and clause words count just outside parentheses and CASE. "SELECT @a = MAX(id), @b
      // = 2 FROM t" gives two assignments, MAX(id) and 2, and leaves "FROM t" for rest.
      int depth = 0, caseDepth = 0;
      size_t j = b;
      for (; j < e; ++j) {
        if (t_[j].sym("(")) ++depth;
        else if (t_[j].sym(")")) --depth;
        else if (t_[j].is("CASE")) ++caseDepth;
        else if (t_[j].is("END")) --caseDepth;
        else if (depth == 0 && caseDepth == 0 && (t_[j].sym(",") || t_[j].is("FROM") || t_[j].is("WHERE") ||
                                                  t_[j].is("ORDER") || t_[j].is("GROUP")))
          break;
      }
      a.expression = slice(b, j);
      s.assignments.push_back(std::move(a));
      k = j;
      if (k < e && t_[k].sym(",")) {
        ++k;
        continue;
      }
      break;
    }
    // Without a FROM or other clause this slice holds nothing but End tokens.
    s.rest = slice(k, e);
    i = e;
    return s;
  }
  if (t.is("RETURN")) {
    s.kind = BodyStatement::Return;
    const size_t next = i + 1;
    // The value is optional. A RETURN followed by a semicolon, END, ELSE or the start of another
    // statement is bare, and its tokens stay empty.
    if (next < end_ && t_[next].kind != Token::End && !t_[next].sym(";") && !t_[next].is("END") &&
        !t_[next].is("ELSE") && !startsStatement(t_[next])) {
      const size_t e = simpleEnd(i, "RETURN");
      s.tokens = slice(next, e);
      i = e;
    } else {
      i = next;
    }
    return s;
  }
  if (t.is("PRINT")) {
    // The message is parsed past and dropped, so PRINT does nothing when the procedure runs.
    s.kind = BodyStatement::NoOp;
    i = simpleEnd(i, "PRINT");
    return s;
  }
  if (t.is("SELECT") || t.is("INSERT") || t.is("UPDATE") || t.is("DELETE") || t.is("WITH")) {
    s.kind = BodyStatement::Sql;
    // The statement's own first word is passed on, since simpleEnd treats INSERT and UPDATE
    // specially.
    const size_t e = simpleEnd(i, t.upper);
    s.tokens = slice(i, e);
    i = e;
    return s;
  }
  if (t.is("EXEC") || t.is("EXECUTE")) {
    s.kind = BodyStatement::Exec;
    const size_t e = simpleEnd(i, "EXEC");
    // The slice keeps the word EXEC, a form that parseProcedureCall accepts.
    s.tokens = slice(i, e);
    i = e;
    return s;
  }
  fail(i, "statement expected");
}

// Reads one literal and moves i past it. On false i has not moved, because a minus sign is
// consumed just when a number follows; callers can therefore name the offending token in their
// error. For DEFAULT it sets isDefault and leaves v as it was.
bool literalValue(const Tokens& t, size_t& i, Value& v, bool& isDefault) {
  isDefault = false;
  bool negative = false;
  if (t[i].sym("-") && t[i + 1].kind == Token::Number) {
    negative = true;
    ++i;
  }
  const Token& tok = t[i];
  if (tok.kind == Token::String) {
    v = Value(tok.text);
  } else if (tok.kind == Token::Number) {
    // The sign is joined on before parsing, so that -9223372036854775808 fits as an integer
    // although its digits alone would not.
    const std::string text = (negative ? "-" : "") + tok.text;
    // A number without a point or exponent becomes an integer; one too large for 64 bits falls
    // back to a double.
    if (text.find_first_of(".eE") == std::string::npos) {
      try {
        v = Value(static_cast<int64_t>(std::stoll(text)));
      } catch (...) {
        v = Value(std::stod(text));
      }
    } else {
      v = Value(std::stod(text));
    }
  } else if (tok.is("NULL")) {
    v = Value();
  } else if (tok.is("DEFAULT")) {
    isDefault = true;
  } else {
    return false;
  }
  ++i;
  return true;
}

}  // namespace

BodyStatement parseBody(const Tokens& tokens, size_t begin, size_t end) {
  BodyParser p(tokens, end);
  size_t i = begin;
  return p.block(i, false);
}

// Without EXEC, false means "not a call", leaves the call untouched and lets the caller treat the
// text as a plain statement. Once the text is taken for a call, mistakes throw instead. After EXEC
// a missing name throws as well.
bool parseProcedureCall(const Tokens& t, ProcedureCall& call, const ProcedureCatalogue* catalogue) {
  size_t i = 0;
  const bool exec = t[0].is("EXEC") || t[0].is("EXECUTE");
  if (exec) ++i;
  if (t[i].kind != Token::Word && t[i].kind != Token::Name) {
    if (exec) throw DatabaseError("Incorrect syntax near EXEC: procedure name expected");
    return false;
  }
  if ((t[i].upper == "DBO") && t[i + 1].sym(".")) i += 2;
  if (t[i].kind != Token::Word && t[i].kind != Token::Name) return false;
  const std::string name = t[i].text;
  if (!exec) {
    // A text that starts with the name of a procedure is a call of it (an unknown sp_ name
    // too, so that it fails as an unknown procedure).
    if (t[i + 1].sym("(") || t[i + 1].sym(".")) return false;
    // The catalogue may be null; then a name without EXEC is recognised by its sp_ form alone.
    const bool known = catalogue && catalogue->find(name);
    const bool looksLikeCall = asciiLower(name).rfind("sp_", 0) == 0 &&
                               (t[i + 1].kind == Token::End || t[i + 1].sym(";") ||
                                (t[i + 1].kind == Token::Variable && t[i + 2].sym("=")));
    if (!known && !looksLikeCall) return false;
  }
  ++i;
  call.name = name;
  call.args.clear();
  bool first = true;
  int placeholders = 0;
  while (t[i].kind != Token::End && !t[i].sym(";")) {
    if (!first) {
      if (!t[i].sym(",")) throw DatabaseError("Incorrect syntax near '" + t[i].text + "' in the call of " + name);
      ++i;
    }
    first = false;
    CallArgument a;
    if (t[i].kind == Token::Variable && t[i + 1].sym("=")) {
      a.name = t[i].upper;
      i += 2;
    }
    if (t[i].kind == Token::Param) {
      // Placeholders are numbered in the order they appear, whether named or not: in "sp_x ?, @b =
      // ?" they get 0 and 1.
      a.placeholder = placeholders++;
      ++i;
    } else if (!literalValue(t, i, a.value, a.isDefault))
      throw DatabaseError("Incorrect syntax near '" + t[i].text + "': the arguments of " + name + " must be literal values");
    // The word is accepted but not recorded in the call.
    if (t[i].is("OUTPUT") || t[i].is("OUT")) ++i;
    call.args.push_back(std::move(a));
  }
  if (t[i].sym(";")) ++i;
  if (t[i].kind != Token::End) throw DatabaseError("Only one procedure call can be run at a time");
  return true;
}

// ---------------------------------------------------------------------------------------------
// Catalogue

void ProcedureCatalogue::load(std::string_view text, const std::string& source) {
  try {
    loadSections(text, source);
  } catch (const DatabaseError&) {
    // loadSections already puts the source into the errors it raises, so they pass unchanged.
    // Others, such as stoi's out_of_range for a huge length, get the source added below.
    throw;
  } catch (const std::exception& e) {
    throw DatabaseError(source + ": " + e.what());
  }
}

void ProcedureCatalogue::loadSections(std::string_view text, const std::string& source) {
  for (const ScriptSection& sec : splitScript(text)) {
    if (!sec.procedure) continue;
    const Tokens t = tokenize(sec.text);
    size_t i = 0;
    // Index of the word PROCEDURE: 3 after CREATE OR ALTER, 1 after a single CREATE or ALTER, as
    // splitScript accepted it.
    if (t[0].is("CREATE") && t[1].is("OR")) i = 3;
    else i = 1;
    ++i;  // PROCEDURE
    if ((t[i].upper == "DBO") && t[i + 1].sym(".")) i += 2;
    if (t[i].kind != Token::Word && t[i].kind != Token::Name)
      throw DatabaseError(source + ": procedure name expected");
    auto p = std::make_unique<Procedure>();
    p->name = t[i].text;
    p->source = source;
    ++i;
    const bool paren = t[i].sym("(");
    if (paren) ++i;
    try {
      while (t[i].kind == Token::Variable) {
        ProcedureParam pp;
        pp.name = t[i].upper;
        pp.spelled = t[i].text;
        ++i;
        if (t[i].is("AS")) ++i;
        if (t[i].kind != Token::Word) throw DatabaseError("type expected for " + pp.spelled);
        pp.type.base = asciiUpper(t[i].text);
        ++i;
        if (t[i].sym("(")) {
          ++i;
          if (t[i].is("MAX")) pp.type.length = -1;
          else if (t[i].kind == Token::Number) pp.type.length = std::stoi(t[i].text);
          ++i;
          if (t[i].sym(",")) {
            pp.type.scale = std::stoi(t[i + 1].text);
            i += 2;
          }
          if (!t[i].sym(")")) throw DatabaseError("')' expected in the type of " + pp.spelled);
          ++i;
        }
        if (t[i].sym("=")) {
          ++i;
          bool isDefault = false;
          // The word DEFAULT reads as a valid literal elsewhere, so it is refused here explicitly.
          if (!literalValue(t, i, pp.defaultValue, isDefault) || isDefault)
            throw DatabaseError("the default of " + pp.spelled + " must be a literal");
          pp.hasDefault = true;
          // Converted once while loading, so an unsuitable default stops the load instead of a
          // later call. A default of '12' for an INT parameter is kept as the integer 12.
          if (!pp.defaultValue.isNull()) pp.defaultValue = convertToType(pp.defaultValue, pp.type);
        }
        if (t[i].is("OUTPUT") || t[i].is("OUT")) {
          pp.output = true;
          ++i;
        }
        // READONLY is accepted and has no effect.
        if (t[i].is("READONLY")) ++i;
        p->params.push_back(std::move(pp));
        if (t[i].sym(",")) ++i;
      }
      if (paren) {
        if (!t[i].sym(")")) throw DatabaseError("')' expected after the parameters");
        ++i;
      }
      if (t[i].is("WITH")) {  // WITH RECOMPILE and the like
        i += 2;
      }
      if (!t[i].is("AS")) throw DatabaseError("AS expected before the body");
      ++i;
      p->body = parseBody(t, i, t.size());
    } catch (const DatabaseError& e) {
      throw DatabaseError(source + ": procedure " + p->name + ": " + e.what());
    }
    const std::string key = asciiLower(p->name);
    // The lower-case key makes sp_Load and SP_LOAD the same procedure. The map spans all files
    // loaded into this catalogue, so a clash between two files is caught too.
    if (procs_.count(key)) throw DatabaseError(source + ": procedure " + p->name + " is defined twice");
    procs_[key] = std::move(p);
  }
}

// A folder that does not exist lists no files, so it loads nothing and raises no error.
void ProcedureCatalogue::loadFolder(const std::string& folder) {
  QDir dir(QString::fromStdString(folder));
  const QStringList files = dir.entryList({"*.sql"}, QDir::Files, QDir::Name);
  for (const QString& f : files) {
    QFile file(dir.filePath(f));
    if (!file.open(QIODevice::ReadOnly)) throw DatabaseError("Cannot read " + dir.filePath(f).toStdString());
    const QByteArray text = file.readAll();
    load(std::string_view(text.constData(), static_cast<size_t>(text.size())), dir.filePath(f).toStdString());
  }
}

// Returns null for an unknown name. The procedure belongs to the catalogue, so the pointer is
// valid no longer than the catalogue itself.
const Procedure* ProcedureCatalogue::find(std::string_view name) const {
  auto it = procs_.find(asciiLower(name));
  return it == procs_.end() ? nullptr : it->second.get();
}

std::shared_ptr<const ProcedureCatalogue> ProcedureCatalogue::mainCatalogue() {
  static std::mutex m;
  static std::shared_ptr<const ProcedureCatalogue> cat;
  std::lock_guard lock(m);
  if (!cat) {
    auto c = std::make_shared<ProcedureCatalogue>();
    c->loadFolder(":/database/procedures");
    // Kept after the whole folder has loaded, so that a failed load leaves nothing cached and the
    // next call tries again. The lock makes concurrent first callers wait for one load.
    cat = c;
  }
  return cat;
}

// Works as mainCatalogue does, with a lock and cache of its own, so loading one catalogue does not
// hold up the other.
std::shared_ptr<const ProcedureCatalogue> ProcedureCatalogue::pafCatalogue() {
  static std::mutex m;
  static std::shared_ptr<const ProcedureCatalogue> cat;
  std::lock_guard lock(m);
  if (!cat) {
    auto c = std::make_shared<ProcedureCatalogue>();
    c->loadFolder(":/database/paf");
    cat = c;
  }
  return cat;
}

}  // namespace db
