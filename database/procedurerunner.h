#pragma once
// The procedure body interpreter: binds a call's arguments to a catalogue procedure's
// parameters and runs its statement tree in the session (variables, IF/WHILE, SELECT
// assignments, nested EXEC, RETURN). Session::call runs it inside a transaction, a read
// transaction when the body only reads, or none when it reads a table in one statement alone.
// A condition or value that needs no engine to be known exactly (a variable tested for NULL,
// a comparison with a NULL operand, a lone literal) is evaluated here; every other goes to the
// engine as a select of its own.
#include <string>
#include <unordered_map>

#include "database/catalogue.h"
#include "database/engine.h"

namespace db {

class Session;

class ProcedureRunner {
 public:
  ProcedureRunner(Session& s, const Procedure& p) : s_(s), p_(p) {}

  void bind(const ProcedureCall& call);
  ResultPtr run();

  // How many statements reading a table one call of the procedure runs at most (on its
  // longest path); -1 when the body may write, make a table, call another procedure or loop
  // over reads.
  static int tableReads(const Procedure& p);

  struct Variable {
    SqlType type;
    Value value;
  };

 private:
  void exec(const BodyStatement& st);
  Value evaluate(const Tokens& expr, bool condition);
  ResultPtr runTokens(const void* key, const Tokens& tokens);
  ResultPtr runStatement(const TranslatedStatement& st);
  static Value firstValue(const ResultPtr& r);
  void assign(const std::string& name, const Value& v);

  Session& s_;
  const Procedure& p_;
  std::unordered_map<std::string, Variable> vars_;  // parameters and declared variables
  ResultPtr first_;
  int64_t affected_ = 0;
  bool returned_ = false;
};

}  // namespace db
