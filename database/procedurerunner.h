#pragma once
// The procedure body interpreter: binds a call's arguments to a catalogue procedure's
// parameters and runs its statement tree in the session (variables, IF/WHILE, SELECT
// assignments, nested EXEC, RETURN). Session::call runs it inside a transaction.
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

 private:
  void exec(const BodyStatement& st);
  Value evaluate(const Tokens& expr, bool condition);
  ResultPtr runTokens(const void* key, const Tokens& tokens);
  void assign(const std::string& name, const Value& v);

  Session& s_;
  const Procedure& p_;
  std::unordered_map<std::string, SqlType> types_;
  std::unordered_map<std::string, Value> vars_;
  ResultPtr first_;
  int64_t affected_ = 0;
  bool returned_ = false;
};

}  // namespace db
