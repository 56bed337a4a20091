#include "database/procedurerunner.h"

#include "database/databaseerror.h"
#include "database/session.h"
#include "database/sqldialect.h"

namespace db {

namespace {

struct Variable {
  SqlType type;
  Value value;
};
using Variables = std::unordered_map<std::string, Value>;

Token word(const char* w) {
  Token t;
  t.kind = Token::Word;
  t.text = t.upper = w;
  return t;
}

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

}  // namespace


void ProcedureRunner::bind(const ProcedureCall& call) {
  std::vector<bool> given(p_.params.size(), false);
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
    if (a.isDefault) {
      if (!pp.hasDefault)
        throw DatabaseError("Procedure or function '" + p_.name + "' expects parameter '" + pp.spelled + "', which was not supplied.");
      vars_[pp.name] = pp.defaultValue;
    } else {
      vars_[pp.name] = convertToType(a.value, pp.type);
    }
  }
  for (size_t k = 0; k < p_.params.size(); ++k) {
    const ProcedureParam& pp = p_.params[k];
    types_[pp.name] = pp.type;
    if (given[k]) continue;
    if (!pp.hasDefault && !pp.output)
      throw DatabaseError("Procedure or function '" + p_.name + "' expects parameter '" + pp.spelled + "', which was not supplied.");
    vars_[pp.name] = pp.defaultValue;
  }
}

ResultPtr ProcedureRunner::run() {
  exec(p_.body);
  if (first_) {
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

void ProcedureRunner::assign(const std::string& name, const Value& v) {
  auto t = types_.find(name);
  if (t == types_.end()) throw DatabaseError("Must declare the scalar variable \"" + name + "\".");
  vars_[name] = convertToType(v, t->second);
}

ResultPtr ProcedureRunner::runTokens(const void* key, const Tokens& tokens) {
  const TranslatedStatement& st = *s_.bodyStatement(key, tokens);
  Values values;
  values.reserve(st.params.size());
  for (const ParamRef& p : st.params) {
    if (!p.named) throw DatabaseError("A ? placeholder cannot be used in a procedure body");
    auto it = vars_.find(p.name);
    if (it == vars_.end()) throw DatabaseError("Must declare the scalar variable \"" + p.name + "\".");
    values.push_back(bindValue(p, it->second));
  }
  return s_.engine().run(st.sql, values);
}

Value ProcedureRunner::evaluate(const Tokens& expr, bool condition) {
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
  ResultPtr r = runTokens(reinterpret_cast<const char*>(&expr) + (condition ? 1 : 0), t);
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
      if (evaluate(st.tokens, true).toInteger() == 1) exec(st.children[0]);
      else if (st.children.size() > 1) exec(st.children[1]);
      return;
    case BodyStatement::While: {
      int guard = 0;
      while (!returned_ && evaluate(st.tokens, true).toInteger() == 1) {
        if (++guard > 1000000) throw DatabaseError("A WHILE loop in " + p_.name + " did not end");
        exec(st.children[0]);
      }
      return;
    }
    case BodyStatement::Declare:
      for (const auto& a : st.assignments) {
        types_[a.variable] = a.type;
        vars_[a.variable] = Value();
        if (a.expression.size() > 1) assign(a.variable, evaluate(a.expression, false));
      }
      return;
    case BodyStatement::Set:
      assign(st.assignments[0].variable, evaluate(st.assignments[0].expression, false));
      return;
    case BodyStatement::SelectAssign: {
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
      ResultPtr r = runTokens(&st, t);
      // As T-SQL does: the last row's values; no row leaves the variables as they were.
      if (r->rowCount() > 0) {
        const int last = r->rowCount() - 1;
        for (size_t k = 0; k < st.assignments.size(); ++k)
          assign(st.assignments[k].variable, r->valueOf(r->cell(last, static_cast<int>(k))));
      }
      return;
    }
    case BodyStatement::Return:
      returned_ = true;
      return;
    case BodyStatement::Sql: {
      ResultPtr r = runTokens(&st, st.tokens);
      if (r->columnCount() > 0) {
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
        if (tok.kind == Token::Variable && !(k + 1 < st.tokens.size() && st.tokens[k + 1].sym("="))) {
          auto it = vars_.find(tok.upper);
          if (it == vars_.end()) throw DatabaseError("Must declare the scalar variable \"" + tok.text + "\".");
          t.push_back(literalToken(it->second));
        } else if (tok.kind != Token::End) {
          t.push_back(tok);
        }
      }
      appendEnd(t);
      ProcedureCall call;
      parseProcedureCall(t, call, &s_.catalogue());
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
