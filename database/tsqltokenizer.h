#pragma once
// The T-SQL tokenizer: literals, bracketed names, variables and symbols are taken apart before
// anything is rewritten, so user text inside quotes is never touched.
#include <string>
#include <string_view>
#include <vector>

namespace db {

struct Token {
  enum Kind : unsigned char {
    Word,      // identifier or keyword; upper holds it in capitals
    Name,      // [bracketed] or "double-quoted" identifier; text holds the bare name
    String,    // 'literal' (text holds the value, quotes undone); national marks N'...'
    Number,    // 12, 12.50, 1e3, .5
    Variable,  // @name or @@name (text holds the name with its at signs)
    Param,     // ? placeholder
    Symbol,    // ( ) , . ; = < > <= >= <> != !< !> + - * / % & | ^ ~
    Raw,       // engine text put in by a rewrite, written out as it is
    End
  };
  Kind kind = End;
  std::string text;
  std::string upper;      // Word, Variable: upper case; Symbol: the symbol
  bool national = false;  // N'...'
  bool spaceBefore = false;
  size_t pos = 0;

  bool is(std::string_view word) const { return kind == Word && upper == word; }
  bool sym(std::string_view s) const { return kind == Symbol && upper == s; }
};

using Tokens = std::vector<Token>;

// Splits T-SQL text into tokens (comments dropped) and ends the list with End tokens (four,
// so that a reader may look three tokens past the last one).
// Throws DatabaseError for an unterminated literal, name or comment.
Tokens tokenize(std::string_view sql);
// The same for PostgreSQL's own text (a translated statement, or one written for the engine), as
// that engine reads it: $1 placeholders are Params, dollar-quoted texts ($$...$$, $tag$...$tag$)
// and E'...' texts (with backslash escapes) Strings, "::" and every other operator character
// Symbols ("#", "@", "[" and "]" included), block comments nest and a line comment ends at a CR
// or an LF.
Tokens tokenizePostgres(std::string_view sql);

// Upper case of ASCII letters.
std::string asciiUpper(std::string_view s);
std::string asciiLower(std::string_view s);
inline bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x == y) continue;
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

}  // namespace db
