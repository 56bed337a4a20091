#include "database/session.h"

#include <cstdio>
#include <new>
#include <stdexcept>

#include "database/databaseerror.h"
#include "database/procedurerunner.h"
#include "database/sqldialect.h"

namespace db {

struct Session::Cached {
  bool isCall = false;
  ProcedureCall call;
  std::vector<TranslatedStatement> statements;
};

Session::Session(std::unique_ptr<Engine> engine, std::shared_ptr<const ProcedureCatalogue> catalogue)
    : engine_(std::move(engine)),
      catalogue_(catalogue ? std::move(catalogue) : std::make_shared<ProcedureCatalogue>()),
      translator_(engine_->dialect(), &types_) {
  if (engine_->isOpen()) schemaChanged();
}

Session::~Session() = default;

void Session::schemaChanged() {
  types_ = SchemaTypes();
  for (const SchemaColumnType& c : engine_->schemaColumns()) types_.add(c.table, c.column, SchemaTypes::ofDeclared(c.declared));
  cache_.clear();
  bodyCache_.clear();
  tableReads_.clear();
}

// CREATE TABLE #name (column type, ...): the statements that follow read its columns by their
// types (exact money sums), as they read the schema's tables.
void Session::learnTemporaryTable(const Token* b, const Token* e) {
  if (e - b < 5 || !b[0].is("CREATE") || !b[1].is("TABLE") || b[2].text.empty() || b[2].text[0] != '#' || !b[3].sym("("))
    return;
  bool learnt = false;
  int depth = 1;
  bool atColumn = true;
  for (const Token* t = b + 4; t + 1 < e && depth > 0; ++t) {
    if (t->sym("(")) ++depth;
    else if (t->sym(")")) --depth;
    if (depth == 1 && t->sym(",")) {
      atColumn = true;
    } else if (depth == 1 && atColumn && (t->kind == Token::Word || t->kind == Token::Name) && t[1].kind == Token::Word) {
      const SqlKind k = SchemaTypes::ofDeclared(t[1].upper);
      if (k != SqlKind::Unknown) types_.add(b[2].text, t->text, k), learnt = true;
      atColumn = false;
    } else if (depth == 1) {
      atColumn = false;
    }
  }
  // Translations made before may have read its columns as of no known type.
  if (learnt) cache_.clear(), bodyCache_.clear();
}

std::shared_ptr<const TranslatedStatement> Session::bodyStatement(const void* key, const Tokens& tokens) {
  auto it = bodyCache_.find(key);
  if (it != bodyCache_.end()) return it->second;
  learnTemporaryTable(tokens.data(), tokens.data() + tokens.size());
  auto st = std::make_shared<const TranslatedStatement>(translator_.translate(tokens.data(), tokens.data() + tokens.size()));
  bodyCache_[key] = st;
  return st;
}

std::shared_ptr<const Session::Cached> Session::prepare(const std::string& tsql) {
  auto it = cache_.find(tsql);
  if (it != cache_.end()) return it->second;
  auto c = std::make_shared<Cached>();
  const Tokens t = tokenize(tsql);
  if (parseProcedureCall(t, c->call, catalogue_.get())) {
    c->isCall = true;
    // A call with values written in is parsed, not translated, and would take a place in the
    // cache per value (each number scanned at the till): it is parsed anew each time.
    for (const CallArgument& a : c->call.args)
      if (a.placeholder < 0) return c;
  } else {
    size_t start = 0;
    int depth = 0;
    for (size_t i = 0; i < t.size(); ++i) {
      if (t[i].sym("(")) ++depth;
      else if (t[i].sym(")")) --depth;
      if (!((depth == 0 && t[i].sym(";")) || t[i].kind == Token::End)) continue;
      if (i > start) {
        // Session options (SET NOCOUNT ON, SET IDENTITY_INSERT t ON) have no meaning here.
        const bool option = t[start].is("SET") && t[start + 1].kind == Token::Word &&
                            (t[i - 1].is("ON") || t[i - 1].is("OFF"));
        if (!option) {
          learnTemporaryTable(t.data() + start, t.data() + i);
          c->statements.push_back(translator_.translate(t.data() + start, t.data() + i));
        }
      }
      start = i + 1;
    }
    if (c->statements.empty()) throw DatabaseError("Empty SQL statement");
  }
  if (cache_.size() > 2000) cache_.clear();
  cache_[tsql] = c;
  return c;
}

Values Session::bindParameters(const TranslatedStatement& st, const Values& positional, size_t offset,
                              const std::unordered_map<std::string, Value>* variables) const {
  Values values;
  values.reserve(st.params.size());
  for (const ParamRef& p : st.params) {
    if (p.named) {
      if (!variables || !variables->count(p.name))
        throw DatabaseError("Must declare the scalar variable \"" + p.name + "\".");
      values.push_back(bindValue(p, variables->at(p.name)));
    } else {
      const size_t k = offset + static_cast<size_t>(p.position);
      if (k >= positional.size()) throw DatabaseError("No value given for parameter " + std::to_string(k + 1));
      values.push_back(bindValue(p, positional[k]));
    }
  }
  return values;
}

ResultPtr Session::runTranslated(const TranslatedStatement& st, const Values& positional, size_t offset,
                                 const std::unordered_map<std::string, Value>* variables) {
  ResultPtr r = engine_->run(st.sql, bindParameters(st, positional, offset, variables));
  // A money expression reads back as money, as a money column does.
  for (size_t c = 0; c < st.columns.size() && c < r->kinds.size(); ++c) {
    if (st.columns[c] != SqlKind::Money || r->kinds[c] == ColumnKind::Money) continue;
    auto own = r.use_count() == 1 ? std::const_pointer_cast<ResultData>(r) : std::make_shared<ResultData>(*r);
    for (size_t k = c; k < st.columns.size() && k < own->kinds.size(); ++k)
      if (st.columns[k] == SqlKind::Money) own->kinds[k] = ColumnKind::Money;
    r = own;
    break;
  }
  return r;
}

namespace {

// Every failure reaches the caller as a DatabaseError (a number out of range included).
template <typename Work>
auto asDatabaseErrors(Work&& work) {
  try {
    return work();
  } catch (const DatabaseError&) {
    throw;
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& e) {
    throw DatabaseError(std::string("Invalid statement: ") + e.what());
  }
}

}  // namespace

ResultPtr Session::run(const std::string& tsql, const Values& params) {
  return asDatabaseErrors([&] { return runText(tsql, params); });
}

ResultPtr Session::runText(const std::string& tsql, const Values& params) {
  auto c = prepare(tsql);
  if (c->isCall) {
    bool placeholders = false;
    for (const CallArgument& a : c->call.args) placeholders |= a.placeholder >= 0;
    if (!placeholders) return call(c->call);
    ProcedureCall bound = c->call;
    for (CallArgument& a : bound.args) {
      if (a.placeholder < 0) continue;
      if (static_cast<size_t>(a.placeholder) >= params.size())
        throw DatabaseError("No value given for parameter " + std::to_string(a.placeholder + 1));
      a.value = params[static_cast<size_t>(a.placeholder)];
    }
    return call(bound);
  }
  if (c->statements.size() == 1) return runTranslated(c->statements[0], params, 0, nullptr);
  begin();
  try {
    ResultPtr first, last;
    size_t offset = 0;
    int64_t affected = 0;
    for (const TranslatedStatement& st : c->statements) {
      last = runTranslated(st, params, offset, nullptr);
      for (const ParamRef& p : st.params)
        if (!p.named) ++offset;
      if (last->columnCount() > 0) {
        if (!first) first = last;
      } else {
        affected = last->rowsAffected;
      }
    }
    commit();
    ResultPtr r = first ? first : last;
    if (r->rowsAffected != affected) {
      auto copy = std::make_shared<ResultData>(*r);
      copy->rowsAffected = affected;
      r = copy;
    }
    return r;
  } catch (...) {
    rollback();
    throw;
  }
}

ResultPtr Session::call(const ProcedureCall& c) {
  const Procedure* p = catalogue_->find(c.name);
  if (!p) throw DatabaseError("Could not find stored procedure '" + c.name + "'.");
  if (++procedureDepth_ > 32) {
    --procedureDepth_;
    throw DatabaseError("Maximum stored procedure nesting level exceeded (limit 32).");
  }
  struct DepthGuard {
    int& d;
    ~DepthGuard() { --d; }
  } depthGuard{procedureDepth_};
  ProcedureRunner runner(*this, *p);
  runner.bind(c);
  auto reads = tableReads_.find(p);
  if (reads == tableReads_.end()) reads = tableReads_.emplace(p, ProcedureRunner::tableReads(*p)).first;
  // A body that only reads leaves nothing to undo. Reading in one statement alone, it sees what
  // that statement sees with or without a transaction, and runs without one; reading in more, it
  // runs in a read transaction, which shows its statements one state of the database without
  // waiting for the writers' lock.
  if (reads->second == 0 || reads->second == 1) return runner.run();
  begin(reads->second > 1);
  try {
    ResultPtr r = runner.run();
    commit();
    return r;
  } catch (...) {
    rollback();
    throw;
  }
}

void Session::begin(bool readOnly) {
  if (depth_ == 0) readOnly ? engine_->beginRead() : engine_->begin();
  else engine_->savepoint("sp" + std::to_string(depth_));
  ++depth_;
}

void Session::commit() {
  if (depth_ == 0) throw DatabaseError("No transaction is open");
  --depth_;
  if (depth_ > 0) {
    engine_->releaseSavepoint("sp" + std::to_string(depth_));
    return;
  }
  try {
    engine_->commit();
  } catch (...) {
    // A commit that failed keeps nothing: what the engine may still hold open is rolled back,
    // so that it and the session agree that no transaction is open.
    try {
      engine_->rollback();
    } catch (...) {
    }
    throw;
  }
}

void Session::rollback() {
  if (depth_ == 0) throw DatabaseError("No transaction is open");
  --depth_;
  if (depth_ == 0) {
    engine_->rollback();
  } else {
    engine_->rollbackToSavepoint("sp" + std::to_string(depth_));
    engine_->releaseSavepoint("sp" + std::to_string(depth_));
  }
}

void Session::runInBlocks(const std::string& tsql, const Values& params, int blockRows, const BlockSink& sink) {
  asDatabaseErrors([&] {
    auto c = prepare(tsql);
    if (c->isCall || c->statements.size() != 1) {
      handInBlocks(*run(tsql, params), blockRows, sink);
      return;
    }
    const TranslatedStatement& st = c->statements[0];
    engine_->runInBlocks(st.sql, bindParameters(st, params, 0, nullptr), blockRows, [&st, &sink](ResultData& block) {
      // A money expression reads back as money, as a money column does.
      for (size_t k = 0; k < st.columns.size() && k < block.kinds.size(); ++k)
        if (st.columns[k] == SqlKind::Money) block.kinds[k] = ColumnKind::Money;
      sink(block);
    });
  });
}

}  // namespace db
