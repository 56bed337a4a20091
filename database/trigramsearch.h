#pragma once
// The trigram index of the address columns searched by part of their text (Quick Find, the
// contacts manager) and of the item columns of the stock manager's description search: it narrows a LIKE '%text%' to the rows holding the pattern's literal runs,
// among which the LIKE itself, unchanged, keeps the rows.
//
// The index holds a folded copy of each column: every character mapped to lower(upper(c)),
// coarser than LIKE's own letter case rule, so that it can only add candidates, never lose a
// row. On SQLite it is an FTS5 table with the trigram tokenizer (case sensitive, on the folded
// texts) kept in step with the addresses and the items by triggers; on PostgreSQL a GIN pg_trgm index on the
// folded expression of each column. The schema code makes it with every new main database; an
// older database gets it by `quenlow-db add-trigram-index`. Without it the searches scan.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace db {

class Engine;
class Session;

// The address columns the index holds, as the searches name them (addresses.<column>).
const std::vector<std::string>& trigramColumns();

// The item columns the index holds: those the stock manager's description search matches.
const std::vector<std::string>& itemTrigramColumns();

// Makes the index (of the addresses and of the items) on a main database through a session that may change the schema, and fills
// it from the addresses there are; nothing when it is there already. Throws DatabaseError.
void addTrigramIndex(Engine& engine);
// Whether the database has the index.
bool hasTrigramIndex(Engine& engine);

// The folded text the index holds: each character as lower(upper(c)).
std::string trigramFold(const std::string& text);

// The literal runs of a LIKE pattern of at least three characters, in order: the text between
// wildcards (% and _) and character classes ([...]); a '[' that opens no class is a literal.
std::vector<std::string> likeLiteralRuns(const std::string& pattern);

// A condition on the addresses row (in T-SQL as the client sends it) that every row whose
// column matches LIKE pattern meets, with its values in the order of its placeholders; none
// when the column is not indexed or the pattern has no literal run of three characters.
// postgres: the engine of the session.
struct TrigramCondition {
  std::string sql;
  std::vector<std::string> values;
};
std::optional<TrigramCondition> trigramCondition(bool postgres, const std::string& column, const std::string& pattern);
// The condition a search of the column by the pattern narrows its LIKE with, through a session
// on a database that has the index, or none when its candidates are more than `most` (counted
// no further): a text that many addresses hold is found sooner by reading them in the list's
// order. Rather than every literal run, the condition holds the runs' rarest pieces: on SQLite
// their rarest trigrams, weighed in the index; on PostgreSQL their rare words by the statistics
// of the table's column. It stays a condition on the index, so that running it again later
// finds the rows of then.
std::optional<TrigramCondition> trigramNarrowing(Session& session, const std::string& column, const std::string& pattern,
                                                 int64_t most);
// The index's spelling of an indexed column named addresses.<column>; empty for others.
std::string trigramColumn(const std::string& column);

// The LIKE pattern the stock manager's description search matches each item column with: the
// text contained anywhere, its '[', '%' and '_' matching themselves.
std::string itemSearchPattern(const std::string& text);
// The items that may match the description search for text, through a session on a database
// that has the index: a superset of the rows whose item columns match itemSearchPattern(text),
// in no order; none when the pattern has no literal run of three characters or the candidates
// are more than `most`, where reading the items in the list's order is sooner.
std::optional<std::vector<int64_t>> itemSearchCandidates(Session& session, const std::string& text, int64_t most);

}  // namespace db
