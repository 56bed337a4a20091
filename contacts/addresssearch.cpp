#include "contacts/addresssearch.h"

#include "core/datamodule_sqlserver.h"
#include "database/trigramsearch.h"

std::optional<LikeCandidates> addressSearchCandidates(const std::string& column, const std::string& pattern) {
  TDataModule_SQLServer& dm = mainDatabase();
  if (!dm.hasTrigramIndex()) return std::nullopt;
  const std::optional<db::TrigramCondition> c = db::trigramCondition(dm.isServerDatabase(), column, pattern);
  if (!c) return std::nullopt;
  return LikeCandidates{c->sql, c->values};
}
