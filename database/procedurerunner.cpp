/*
 * Interprets a stored procedure body by walking its statement tree and handing the SQL in it to
 * the session's engine. Arguments are bound first, then the tree runs; both work on one map of
 * typed variables, and each value written to an existing variable is converted to that variable's
 * type. Conditions and values go to a small local evaluator first and become a SELECT for the
 * engine when it gives up. The first result with columns is kept for the caller, together with the
 * row count of the last statement without columns. A separate static walk of the same tree counts
 * table reads without running anything.
 */
#include "database/procedurerunner.h"

#include <algorithm>

#include "database/databaseerror.h"
#include "database/session.h"
#include "database/sqldialect.h"

namespace db {

namespace {

using Variables = std::unordered_map<std::string, ProcedureRunner::Variable>;

Token word(const char* w) {
  Token t;
  t.kind = Token::Word;
  t.text = t.upper = w;
  return t;
}

// Closes a rebuilt token list with four End tokens. Pieces spliced in through appendWithoutEnd
// lose their own End tokens, so none is left in the middle of the statement, where it would read
// as its end.
void appendEnd(Tokens& out) {
  Token end;
  end.kind = Token::End;
  for (int k = 0; k < 4; ++k) out.push_back(end);
}

void appendWithoutEnd(Tokens& out, const Tokens& in) {
  for (const Token& t : in)
    if (t.kind != Token::End) out.push_back(t);
}

// A value written back into a statement as a literal token (nested EXEC arguments).
Token literalToken(const Value& v) {
  Token t;
  if (v.isNull()) return word("NULL");
  if (v.isInteger() || v.isReal()) {
    t.kind = Token::Number;
    t.text = t.upper = v.toText();
    if (t.text[0] == '-') {
      // literalValue reads a sign as its own token: keep the text positive there.
      t.kind = Token::String;
      t.text = v.toText();
    }
    return t;
  }
  t.kind = Token::String;
  t.text = v.toText();
  return t;
}

// SELECT @a = x, @b = y FROM ...: the select of the values alone.
Tokens selectAssignTokens(const BodyStatement& st) {
  Tokens t;
  t.push_back(word("SELECT"));
  for (size_t k = 0; k < st.assignments.size(); ++k) {
    if (k) {
      Token comma;
      comma.kind = Token::Symbol;
      comma.text = comma.upper = ",";
      t.push_back(comma);
    }
    appendWithoutEnd(t, st.assignments[k].expression);
  }
  appendWithoutEnd(t, st.rest);
  appendEnd(t);
  return t;
}

// Truth of a condition in SQL's three values.
enum class Truth { False, True, Unknown };

// The conditions and values of a body that need no engine to be known exactly: a variable
// tested for NULL, a comparison with a NULL operand (unknown), AND, OR, NOT and parentheses
// over those; a lone literal as a value. Anything else (a comparison of two values, a function
// of a value, a subquery) is the engine's to evaluate, so that its types, collations and
// functions decide; `ok` turns false and the caller asks the engine.
class LocalEvaluator {
 public:
  LocalEvaluator(const Tokens& t, const Variables& vars) : t_(t), vars_(vars) {}

  // Succeeds when the whole token list was understood and used up. The value in out means
  // something only when this returns true, because a failed parse also leaves Unknown there.
  bool condition(Truth& out) {
    out = disjunction();
    return ok_ && atEnd();
  }

  // Accepts one token and nothing after it. A number must be plain digits, nine at most, so stoll
  // cannot overflow: 42 is taken here, while 1.5 or a ten-digit number goes to the engine, which
  // then decides its type.
  bool value(Value& out) {
    const Token& a = at(0);
    if (a.is("NULL")) out = Value();
    else if (a.kind == Token::String) out = Value(a.text);
    else if (a.kind == Token::Number && a.text.size() <= 9 && a.text.find_first_not_of("0123456789") == std::string::npos)
      out = Value(static_cast<int64_t>(std::stoll(a.text)));
    else return false;
    ++i_;
    return atEnd();
  }

 private:
  // Looks k tokens ahead of the current position. Past the end it returns a default token, so the
  // lookahead in operand and predicate cannot index outside the list.
  const Token& at(size_t k) const {
    static const Token end;
    return i_ + k < t_.size() ? t_[i_ + k] : end;
  }
  bool atEnd() const { return at(0).kind == Token::End; }

  // Recursive descent: OR binds loosest, then AND, then NOT, then a parenthesis or predicate.
  // There is no short cut on a known side. In @a IS NULL OR @b = 5 with both variables set, or
  // even with @a NULL, the second part fails locally and the whole condition goes to the engine.
  Truth disjunction() {
    Truth r = conjunction();
    while (ok_ && at(0).is("OR")) {
      ++i_;
      const Truth b = conjunction();
      r = r == Truth::True || b == Truth::True         ? Truth::True
          : r == Truth::Unknown || b == Truth::Unknown ? Truth::Unknown
                                                       : Truth::False;
    }
    return r;
  }

  Truth conjunction() {
    Truth r = factor();
    while (ok_ && at(0).is("AND")) {
      ++i_;
      const Truth b = factor();
      // False wins over Unknown: NULL = 1 AND @a IS NULL is False when @a has a value and Unknown
      // when @a is NULL.
      r = r == Truth::False || b == Truth::False         ? Truth::False
          : r == Truth::Unknown || b == Truth::Unknown ? Truth::Unknown
                                                       : Truth::True;
    }
    return r;
  }

  Truth factor() {
    if (at(0).is("NOT")) {
      ++i_;
      const Truth r = factor();
      // NOT leaves Unknown as it is, as SQL does; turning it into True would run branches the
      // engine would skip.
      return r == Truth::Unknown ? r : r == Truth::True ? Truth::False : Truth::True;
    }
    if (at(0).sym("(")) {
      ++i_;
      const Truth r = disjunction();
      if (!at(0).sym(")")) return fail();
      ++i_;
      return r;
    }
    return predicate();
  }

  // Whether an operand is NULL; only operands whose NULL-ness is known without evaluating them.
  bool operand(bool& isNull) {
    // On success the operand's tokens have been consumed and isNull is set. On failure the caller
    // must call fail(), since this method leaves ok_ alone.
    const Token& a = at(0);
    if (a.kind == Token::Variable) return variable(a, isNull) && (++i_, true);
    if (a.is("NULL")) return isNull = true, ++i_, true;
    if (a.kind == Token::String || a.kind == Token::Number) return isNull = false, ++i_, true;
    // Functions that give NULL exactly when their argument is NULL.
    if ((a.is("UPPER") || a.is("LOWER") || a.is("LEN")) && at(1).sym("(") && at(2).kind == Token::Variable &&
        at(3).sym(")")) {
      if (!variable(at(2), isNull)) return false;
      i_ += 4;
      return true;
    }
    return false;
  }

  bool variable(const Token& a, bool& isNull) const {
    // Names starting with @@ are system values rather than entries of the variable map, so the
    // engine has to answer them.
    if (a.upper.rfind("@@", 0) == 0) return false;
    auto it = vars_.find(a.upper);
    if (it == vars_.end()) return false;  // the engine's path reports it
    isNull = it->second.value.isNull();
    return true;
  }

  Truth predicate() {
    bool left = false;
    if (!operand(left)) return fail();
    if (at(0).is("IS")) {
      ++i_;
      const bool negated = at(0).is("NOT");
      if (negated) ++i_;
      if (!at(0).is("NULL")) return fail();
      ++i_;
      // IS NULL and IS NOT NULL give True or False, not Unknown. With a NULL variable, left is
      // true: IS NULL compares true != false and gives True, IS NOT NULL compares true != true and
      // gives False.
      return left != negated ? Truth::True : Truth::False;
    }
    // The NOT can be skipped without being remembered: the one answer given below for LIKE and
    // BETWEEN is Unknown, and its negation is Unknown too.
    if (at(0).is("NOT") && (at(1).is("LIKE") || at(1).is("BETWEEN"))) ++i_;
    bool right = false;
    if (at(0).is("LIKE")) {
      ++i_;
      if (!operand(right) || at(0).is("ESCAPE")) return fail();
      return left || right ? Truth::Unknown : fail();
    }
    if (at(0).is("BETWEEN")) {
      ++i_;
      bool low = false, high = false;
      if (!operand(low) || !at(0).is("AND")) return fail();
      ++i_;
      if (!operand(high)) return fail();
      // A NULL bound is not enough to decide. 5 BETWEEN 10 AND NULL is False, because 5 >= 10
      // already fails, so only a NULL left operand is answered here.
      return left ? Truth::Unknown : fail();
    }
    static const char* const comparisons[] = {"=", "<>", "!=", "<", ">", "<=", ">="};
    for (const char* c : comparisons) {
      if (!at(0).sym(c)) continue;
      ++i_;
      if (!operand(right)) return fail();
      // One NULL side makes any of these comparisons Unknown. With two known values the result
      // depends on types and collation, so the engine is asked.
      return left || right ? Truth::Unknown : fail();
    }
    return fail();
  }

  // Marks the whole evaluation as undecided. The Unknown returned is a filler that condition()
  // rejects through ok_; the AND and OR loops stop on the same flag.
  Truth fail() {
    ok_ = false;
    return Truth::Unknown;
  }

  const Tokens& t_;
  const Variables& vars_;
  size_t i_ = 0;
  bool ok_ = true;
};

// A statement's tokens: whether they read a table (a FROM anywhere, subqueries included), and
// whether they could write, make a table or call out.
bool readsTable(const Tokens& t) {
  for (const Token& k : t)
    if (k.is("FROM")) return true;
  return false;
}

// Looks at words alone, not at grammar, so it errs towards calling a statement a writer. A match
// anywhere counts, including INTO for SELECT ... INTO and NEXT for NEXT VALUE FOR.
bool mayWrite(const Tokens& t) {
  static const char* const words[] = {"INSERT", "UPDATE", "DELETE", "MERGE", "INTO", "CREATE", "DROP", "ALTER",
                                      "TRUNCATE", "EXEC", "EXECUTE", "NEXT", "GRANT", "REVOKE"};
  for (const Token& k : t) {
    if (k.kind != Token::Word) continue;
    for (const char* w : words)
      if (k.upper == w) return true;
  }
  return false;
}

// The most statements reading a table that one run of st makes; -1 when st may write or loops
// over reads.
int readsOnPath(const BodyStatement& st) {
  auto reads = [](const Tokens& t) { return mayWrite(t) ? -1 : readsTable(t) ? 1 : 0; };
  switch (st.kind) {
    case BodyStatement::NoOp:
    case BodyStatement::Return:
      // exec does not evaluate the tokens of a RETURN, so a read in them counts as none.
      return mayWrite(st.tokens) ? -1 : 0;
    // Statements of a block all lie on one path, so their counts add up; a single -1 makes the
    // whole block -1.
    case BodyStatement::Block: {
      int n = 0;
      for (const BodyStatement& c : st.children) {
        const int k = readsOnPath(c);
        if (k < 0) return -1;
        n += k;
      }
      return n;
    }
    // The condition runs whichever way it goes, then one branch at most. A condition that reads a
    // table, with branches of 2 and 0 reads, gives 1 + 2 = 3.
    case BodyStatement::If: {
      const int c = reads(st.tokens);
      int branch = 0;
      for (const BodyStatement& b : st.children) {
        const int k = readsOnPath(b);
        if (k < 0) return -1;
        branch = std::max(branch, k);
      }
      return c < 0 ? -1 : c + branch;
    }
    case BodyStatement::While:
      // The number of rounds is not known beforehand, so one read in the condition or the body
      // already gives -1.
      return reads(st.tokens) == 0 && readsOnPath(st.children[0]) == 0 ? 0 : -1;
    case BodyStatement::Declare:
    case BodyStatement::Set:
    case BodyStatement::SelectAssign: {
      int n = 0;
      for (const auto& a : st.assignments) {
        const int k = reads(a.expression);
        if (k < 0) return -1;
        n += k;
      }
      const int r = reads(st.rest);
      if (r < 0) return -1;
      // All the expressions of a SELECT assignment run as one statement, so several subqueries
      // still count as 1. The expressions of DECLARE and SET are evaluated one by one, and each
      // counts.
      return st.kind == BodyStatement::SelectAssign ? std::min(1, n + r) : n;
    }
    case BodyStatement::Sql:
      return st.tokens.empty() || !st.tokens[0].is("SELECT") || mayWrite(st.tokens) ? -1 : readsTable(st.tokens) ? 1 : 0;
    case BodyStatement::Exec:
      return -1;
  }
  return -1;
}

}  // namespace

int ProcedureRunner::tableReads(const Procedure& p) { return readsOnPath(p.body); }

// Fills the variable map before run(). Positional arguments come first and named ones after them;
// given records which parameters have had an argument, which catches duplicates and tells the last
// loop which ones to fill. Values passed in are converted to the parameter's type, while defaults
// are stored as the catalogue holds them.
void ProcedureRunner::bind(const ProcedureCall& call) {
  std::vector<bool> given(p_.params.size(), false);
  vars_.reserve(p_.params.size() + 8);
  size_t position = 0;
  bool named = false;
  for (const CallArgument& a : call.args) {
    size_t index;
    if (a.name.empty()) {
      if (named)
        throw DatabaseError("Must pass parameter number " + std::to_string(position + 1) +
                            " and subsequent parameters as '@name = value'.");
      if (position >= p_.params.size())
        throw DatabaseError("Procedure or function " + p_.name + " has too many arguments specified.");
      index = position++;
    } else {
      named = true;
      index = p_.params.size();
      for (size_t k = 0; k < p_.params.size(); ++k)
        if (p_.params[k].name == a.name) index = k;
      if (index == p_.params.size())
        throw DatabaseError(a.name + " is not a parameter for procedure " + p_.name + ".");
      if (given[index]) throw DatabaseError("Procedure or function " + p_.name + " has " + a.name + " specified more than once.");
    }
    const ProcedureParam& pp = p_.params[index];
    given[index] = true;
    // An explicit DEFAULT needs a declared default, even for an output parameter; leaving an
    // output parameter out altogether is allowed below.
    if (a.isDefault) {
      if (!pp.hasDefault)
        throw DatabaseError("Procedure or function '" + p_.name + "' expects parameter '" + pp.spelled + "', which was not supplied.");
      vars_[pp.name] = {pp.type, pp.defaultValue};
    } else {
      vars_[pp.name] = {pp.type, convertToType(a.value, pp.type)};
    }
  }
  for (size_t k = 0; k < p_.params.size(); ++k) {
    const ProcedureParam& pp = p_.params[k];
    if (given[k]) continue;
    if (!pp.hasDefault && !pp.output)
      throw DatabaseError("Procedure or function '" + p_.name + "' expects parameter '" + pp.spelled + "', which was not supplied.");
    vars_[pp.name] = {pp.type, pp.defaultValue};
  }
}

ResultPtr ProcedureRunner::run() {
  exec(p_.body);
  if (first_) {
    // A count of zero leaves the first result's own count in place. Otherwise the count goes into
    // a copy, because the result is held through a shared pointer and others may hold it too.
    if (affected_ && first_->rowsAffected != affected_) {
      auto copy = std::make_shared<ResultData>(*first_);
      copy->rowsAffected = affected_;
      return copy;
    }
    return first_;
  }
  auto r = std::make_shared<ResultData>();
  r->rowsAffected = affected_;
  return r;
}

// The variable must exist already. Its type stays as declared and the value is converted to it,
// whatever type the engine returned.
void ProcedureRunner::assign(const std::string& name, const Value& v) {
  auto t = vars_.find(name);
  if (t == vars_.end()) throw DatabaseError("Must declare the scalar variable \"" + name + "\".");
  t->second.value = convertToType(v, t->second.type);
}

ResultPtr ProcedureRunner::runTokens(const void* key, const Tokens& tokens) {
  return runStatement(*s_.bodyStatement(key, tokens));
}

// Gathers the values in the order in which the translated statement lists its parameters, reading
// the variables as they stand now. That lets a cached statement run again in a loop with new
// values.
ResultPtr ProcedureRunner::runStatement(const TranslatedStatement& st) {
  Values values;
  values.reserve(st.params.size());
  for (const ParamRef& p : st.params) {
    if (!p.named) throw DatabaseError("A ? placeholder cannot be used in a procedure body");
    auto it = vars_.find(p.name);
    if (it == vars_.end()) throw DatabaseError("Must declare the scalar variable \"" + p.name + "\".");
    values.push_back(bindValue(p, it->second.value));
  }
  return s_.engine().run(st.sql, values);
}

Value ProcedureRunner::evaluate(const Tokens& expr, bool condition) {
  LocalEvaluator local(expr, vars_);
  if (condition) {
    Truth truth;
    // Unknown becomes 0, just as the CASE built below falls to its ELSE, so both routes agree.
    if (local.condition(truth)) return Value(truth == Truth::True ? 1 : 0);
  } else {
    Value v;
    if (local.value(v)) return v;
  }
  // The key is the address of the expression in the procedure's tree, moved by one byte for a
  // condition. The same tokens thus get separate cache entries for their two forms, SELECT x and
  // SELECT CASE WHEN x THEN 1 ELSE 0 END.
  const void* key = reinterpret_cast<const char*>(&expr) + (condition ? 1 : 0);
  if (auto st = s_.cachedBodyStatement(key)) return firstValue(runStatement(*st));
  Tokens t;
  t.push_back(word("SELECT"));
  if (condition) {
    t.push_back(word("CASE"));
    t.push_back(word("WHEN"));
  }
  appendWithoutEnd(t, expr);
  if (condition) {
    Token one;
    one.kind = Token::Number;
    one.text = one.upper = "1";
    Token zero = one;
    zero.text = zero.upper = "0";
    t.push_back(word("THEN"));
    t.push_back(one);
    t.push_back(word("ELSE"));
    t.push_back(zero);
    t.push_back(word("END"));
  }
  appendEnd(t);
  return firstValue(runTokens(key, t));
}

Value ProcedureRunner::firstValue(const ResultPtr& r) {
  // No row gives NULL, as a scalar subquery does.
  if (r->rowCount() == 0 || r->columnCount() == 0) return Value();
  return r->valueOf(r->cell(0, 0));
}

void ProcedureRunner::exec(const BodyStatement& st) {
  if (returned_) return;
  switch (st.kind) {
    case BodyStatement::NoOp:
      return;
    case BodyStatement::Block:
      for (const BodyStatement& c : st.children) {
        exec(c);
        if (returned_) return;
      }
      return;
    case BodyStatement::If:
      // False and Unknown both take the ELSE branch when there is one.
      if (evaluate(st.tokens, true).toInteger() == 1) exec(st.children[0]);
      else if (st.children.size() > 1) exec(st.children[1]);
      return;
    case BodyStatement::While: {
      int guard = 0;
      while (!returned_ && evaluate(st.tokens, true).toInteger() == 1) {
        // Allows a million rounds; the next one throws, so a loop whose condition stays true ends
        // in an error rather than hanging the session.
        if (++guard > 1000000) throw DatabaseError("A WHILE loop in " + p_.name + " did not end");
        exec(st.children[0]);
      }
      return;
    }
    case BodyStatement::Declare:
      for (const auto& a : st.assignments) {
        vars_[a.variable] = {a.type, Value()};
        // A list of one token or none holds no initial value, and the variable stays NULL.
        // Declarations run in order, so an initial value can use a variable declared before it in
        // the same statement.
        if (a.expression.size() > 1) assign(a.variable, evaluate(a.expression, false));
      }
      return;
    case BodyStatement::Set:
      assign(st.assignments[0].variable, evaluate(st.assignments[0].expression, false));
      return;
    case BodyStatement::SelectAssign: {
      // Asks the cache first so that the token list is not rebuilt on every run; the statement's
      // address serves as the key in both calls.
      auto cached = s_.cachedBodyStatement(&st);
      ResultPtr r = cached ? runStatement(*cached) : runTokens(&st, selectAssignTokens(st));
      // As T-SQL does: the last row's values; no row leaves the variables as they were.
      if (r->rowCount() > 0) {
        const int last = r->rowCount() - 1;
        for (size_t k = 0; k < st.assignments.size(); ++k)
          assign(st.assignments[k].variable, r->valueOf(r->cell(last, static_cast<int>(k))));
      }
      return;
    }
    case BodyStatement::Return:
      // Enclosing blocks and loops test this flag after each child, so the return unwinds the
      // whole tree.
      returned_ = true;
      return;
    case BodyStatement::Sql: {
      ResultPtr r = runTokens(&st, st.tokens);
      if (r->columnCount() > 0) {
        // Later results with columns are dropped, though their statements still run. Row counts
        // overwrite each other instead of adding up.
        if (!first_) first_ = r;
      } else {
        affected_ = r->rowsAffected;
      }
      return;
    }
    case BodyStatement::Exec: {
      Tokens t;
      for (size_t k = 0; k < st.tokens.size(); ++k) {
        const Token& tok = st.tokens[k];
        // A variable followed by = is the callee's parameter name and must stay; any other is
        // replaced by its current value. With @y holding 5, EXEC p @x = @y becomes EXEC p @x = 5.
        if (tok.kind == Token::Variable && !(k + 1 < st.tokens.size() && st.tokens[k + 1].sym("="))) {
          auto it = vars_.find(tok.upper);
          if (it == vars_.end()) throw DatabaseError("Must declare the scalar variable \"" + tok.text + "\".");
          t.push_back(literalToken(it->second.value));
        } else if (tok.kind != Token::End) {
          t.push_back(tok);
        }
      }
      appendEnd(t);
      ProcedureCall call;
      parseProcedureCall(t, call, &s_.catalogue());
      // The nested call goes back through the session, and its result is treated like that of a
      // plain statement: columns compete for first_, otherwise the row count is taken.
      ResultPtr r = s_.call(call);
      if (r->columnCount() > 0) {
        if (!first_) first_ = r;
      } else {
        affected_ = r->rowsAffected;
      }
      return;
    }
  }
}

}  // namespace db
