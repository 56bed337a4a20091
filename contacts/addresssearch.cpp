#include "contacts/addresssearch.h"

#include "core/datamodule_sqlserver.h"
#include "database/databaseerror.h"
#include "database/trigramsearch.h"

namespace {

// Past this many candidates the index is left alone: a text that many addresses hold is found
// sooner by reading them in the list's order than by reading all its candidates.
constexpr int64_t kMostCandidates = 2000;

}  // namespace

std::optional<LikeCandidates> addressSearchCandidates(const std::string& column, const std::string& pattern) {
  TDataModule_SQLServer& dm = mainDatabase();
  if (!dm.hasTrigramIndex() || !dm.session()) return std::nullopt;
  std::optional<db::TrigramCondition> c;
  try {
    c = db::trigramNarrowing(*dm.session(), column, pattern, kMostCandidates);
  } catch (const DatabaseError&) {
    return std::nullopt;  // the search itself still runs, by the scan
  }
  if (!c) return std::nullopt;
  return LikeCandidates{c->sql, c->values};
}
