#pragma once
// The stored-procedure catalogue: procedures written once in T-SQL form
//   CREATE PROCEDURE sp_x @a int, @b varchar(50) = NULL AS <body>
//   GO
// parsed into their parameters and a statement tree that ProcedureRunner (procedurerunner.h)
// executes.
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/tsqltokenizer.h"
#include "database/tsqltranslator.h"
#include "database/value.h"

namespace db {

// A declared type: base word in capitals ("INT", "VARCHAR", "DATETIME") and its length.
struct SqlType {
  std::string base;
  int length = -1;  // -1: none or MAX
  int scale = -1;
  std::string text() const;
};

// Converts a value to a declared type as T-SQL's assignment does; throws DatabaseError.
Value convertToType(const Value& v, const SqlType& type);

struct ProcedureParam {
  std::string name;  // with its at sign, in capitals
  std::string spelled;
  SqlType type;
  bool hasDefault = false;
  Value defaultValue;
  bool output = false;
};

struct BodyStatement {
  enum Kind { Sql, Block, If, While, Declare, Set, SelectAssign, Return, Exec, NoOp } kind = NoOp;
  Tokens tokens;  // Sql, Exec: the statement; If/While: the condition; Set/Return: the expression
  std::vector<BodyStatement> children;  // Block: statements; If: then [, else]; While: body
  struct Assignment {
    std::string variable;  // capitals
    SqlType type;          // Declare
    Tokens expression;     // may be empty (Declare without a value)
  };
  std::vector<Assignment> assignments;  // Declare, SelectAssign
  Tokens rest;                          // SelectAssign: FROM ... of the select
  // Translations made on first use, per dialect.
  mutable std::mutex cacheLock;
  mutable const void* cacheDialect = nullptr;
  mutable std::shared_ptr<const TranslatedStatement> cached;

  BodyStatement() = default;
  BodyStatement(BodyStatement&& o) noexcept
      : kind(o.kind), tokens(std::move(o.tokens)), children(std::move(o.children)),
        assignments(std::move(o.assignments)), rest(std::move(o.rest)) {}
  BodyStatement& operator=(BodyStatement&& o) noexcept {
    kind = o.kind;
    tokens = std::move(o.tokens);
    children = std::move(o.children);
    assignments = std::move(o.assignments);
    rest = std::move(o.rest);
    return *this;
  }
};

struct Procedure {
  std::string name;  // as written in its file
  std::vector<ProcedureParam> params;
  BodyStatement body;  // a Block
  std::string source;  // file it came from
};

// One argument of a call: named (@p=value) or by position.
struct CallArgument {
  std::string name;  // capitals with at sign; empty for a positional argument
  Value value;
  bool isDefault = false;  // the word DEFAULT
  int placeholder = -1;    // ? : the index of the caller's bound value
};

struct ProcedureCall {
  std::string name;  // as the caller spelled it
  std::vector<CallArgument> args;
};

class ProcedureCatalogue {
 public:
  // Adds the procedures of one file; throws DatabaseError naming the file and the problem.
  void load(std::string_view text, const std::string& source);
  // Loads every .sql file of a folder (a resource folder such as ":/database/procedures"),
  // in file-name order; only CREATE PROCEDURE sections are taken.
  void loadFolder(const std::string& folder);
  // Letter case is ignored, as the server's catalogue ignores it; spelling is not.
  const Procedure* find(std::string_view name) const;
  size_t size() const { return procs_.size(); }

  // The procedures of the main database, and of the postcode database (built in, loaded once).
  static std::shared_ptr<const ProcedureCatalogue> mainCatalogue();
  static std::shared_ptr<const ProcedureCatalogue> pafCatalogue();

 private:
  void loadSections(std::string_view text, const std::string& source);
  std::map<std::string, std::unique_ptr<Procedure>> procs_;  // key: lower-case name
};

// Parses "EXEC name @a=1,  @b='x'", "EXEC name 123" or "name @a=1" (tokens of the whole text).
// Returns false when the text is not a call of that form (a plain statement).
bool parseProcedureCall(const Tokens& tokens, ProcedureCall& call, const ProcedureCatalogue* catalogue);

// Parses a procedure body (tokens up to End) into a Block.
BodyStatement parseBody(const Tokens& tokens, size_t begin, size_t end);

// Splits a script into sections: procedure definitions (ended by a line GO) and the plain
// statements between them (ended by ";" at the top level or GO).
struct ScriptSection {
  bool procedure = false;
  std::string text;
};
std::vector<ScriptSection> splitScript(std::string_view text);

}  // namespace db
