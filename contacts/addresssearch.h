#pragma once
// Searches of the addresses by part of a column's text (Quick Find, the contacts manager): the
// condition of the trigram index that narrows a LIKE on an address column to its candidates,
// when the main database has the index.
#include <optional>
#include <string>

#include "values/sqlbuilders.h"

// column: addresses.<column>; pattern: the LIKE pattern as bound. None when the database has no
// trigram index, the column is not in it or the pattern has no literal run of three characters:
// the LIKE then reads every address.
std::optional<LikeCandidates> addressSearchCandidates(const std::string& column, const std::string& pattern);
