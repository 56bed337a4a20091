#pragma once
// A session on one database: the engine, the T-SQL translator and the procedure catalogue.
// Everything the client sends goes through run(): a procedure call ("EXEC sp_x @a=1",
// or a text starting with a known procedure's name) runs the procedure's body; any other text
// is translated statement by statement.
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

#include "database/catalogue.h"
#include "database/engine.h"
#include "database/tsqltranslator.h"

namespace db {

class Session {
 public:
  Session(std::unique_ptr<Engine> engine, std::shared_ptr<const ProcedureCatalogue> catalogue);
  ~Session();

  Engine& engine() { return *engine_; }
  const ProcedureCatalogue& catalogue() const { return *catalogue_; }
  const TsqlTranslator& translator() const { return translator_; }

  // Runs one client text; ? placeholders take params in order. The result is the first result
  // with columns (a select), else the last statement's; rowsAffected is that of the last
  // INSERT, UPDATE or DELETE. A text of several statements or a procedure call runs as one
  // transaction (a savepoint inside an open one). Throws DatabaseError.
  ResultPtr run(const std::string& tsql, const Values& params = {});
  // Runs one client text as run() does and hands its first result's rows over in blocks of at
  // most blockRows rows (see Engine::runInBlocks): a single statement streams from the engine,
  // a procedure call or a text of several statements is read whole first. The sink must not
  // use the session. Throws DatabaseError, also after blocks were handed over.
  void runInBlocks(const std::string& tsql, const Values& params, int blockRows, const BlockSink& sink);
  // Runs a procedure with arguments already parsed.
  ResultPtr call(const ProcedureCall& call);

  int64_t lastInsertId() const { return engine_->lastInsertId(); }

  // Transactions that nest: the outermost is a transaction, inner ones savepoints.
  // readOnly: the outermost only reads (a read transaction, without the writers' lock).
  void begin(bool readOnly = false);
  void commit();
  void rollback();
  int transactionDepth() const { return depth_; }

  // Reads the schema's column types again (after the creation code changed the schema) and
  // forgets the translations made before.
  void schemaChanged();

  // The translation of a statement of a procedure body, made once per session; key names the
  // statement (the catalogue's procedures outlive the session).
  std::shared_ptr<const TranslatedStatement> bodyStatement(const void* key, const Tokens& tokens);
  // The translation made before for key, or none.
  std::shared_ptr<const TranslatedStatement> cachedBodyStatement(const void* key) const {
    auto it = bodyCache_.find(key);
    return it == bodyCache_.end() ? nullptr : it->second;
  }

 private:
  struct Cached;
  ResultPtr runText(const std::string& tsql, const Values& params);
  std::shared_ptr<const Cached> prepare(const std::string& tsql);
  void learnTemporaryTable(const Token* begin, const Token* end);
  Values bindParameters(const TranslatedStatement& st, const Values& positional, size_t offset,
                        const std::unordered_map<std::string, Value>* variables) const;
  ResultPtr runTranslated(const TranslatedStatement& st, const Values& positional, size_t offset,
                          const std::unordered_map<std::string, Value>* variables);

  std::unique_ptr<Engine> engine_;
  std::shared_ptr<const ProcedureCatalogue> catalogue_;
  SchemaTypes types_;
  TsqlTranslator translator_;
  int depth_ = 0;
  int procedureDepth_ = 0;
  std::unordered_map<std::string, std::shared_ptr<const Cached>> cache_;
  std::unordered_map<const void*, std::shared_ptr<const TranslatedStatement>> bodyCache_;
  // Per procedure: ProcedureRunner::tableReads, which decides its calls' transaction.
  std::unordered_map<const Procedure*, int> tableReads_;
};

}  // namespace db
