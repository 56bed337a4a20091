/*
 * Cuts a SQL text into a flat sequence of tokens, in T-SQL or PostgreSQL spelling, for readers
 * that look ahead by index. The Lexer loop skips blanks and comments, picks a reader by the next
 * characters, and lets that reader fill the token and move the shared position past it. A flag set
 * while skipping is handed to the next token, so readers can tell adjacent tokens from separated
 * ones. Unclosed quotes or comments, and in T-SQL a character that begins no token, throw
 * DatabaseError, so no partial result is returned.
 */
#include "database/tsqltokenizer.h"

#include <cctype>

#include "database/databaseerror.h"

namespace db {

// Changes a to z alone, whatever the locale, so the bytes of UTF-8 characters pass through and the
// length stays the same.
std::string asciiUpper(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

std::string asciiLower(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

namespace {

// Bytes from 0x80 up count as letters, which keeps a multi-byte UTF-8 character inside one word.
// The parameter is unsigned because isalpha is undefined for negative char values.
bool isWordStart(unsigned char c) { return std::isalpha(c) || c == '_' || c == '#' || c >= 0x80; }
bool isWordChar(unsigned char c) { return std::isalnum(c) || c == '_' || c == '#' || c == '$' || c >= 0x80; }

}  // namespace

namespace {

// Reads the tokens of one text, one construct per function; each function starts at the
// construct's first character and leaves pos_ after it.
class Lexer {
 public:
  Lexer(std::string_view sql, bool postgres) : sql_(sql), n_(sql.size()), postgres_(postgres) {}

  Tokens run() {
    // A starting guess only: 40 characters reserve room for 14 tokens, and the vector grows when
    // there are more.
    out_.reserve(n_ / 4 + 4);
    while (pos_ < n_) {
      if (skipBlankOrComment()) continue;
      Token t;
      t.pos = pos_;
      const unsigned char c = at(pos_);
      // The order of these tests matters. $1 is tried before a dollar quote, and a '$' that opens
      // neither falls through to readSymbol.
      if (postgres_ && c == '$' && pos_ + 1 < n_ && std::isdigit(at(pos_ + 1))) readNumberedParam(t);
      else if (postgres_ && c == '$' && readDollarQuoted(t)) {
      } else if (postgres_ && (c == 'E' || c == 'e') && pos_ + 1 < n_ && sql_[pos_ + 1] == '\'') {
        // Tested before readWord, which would otherwise take the E as a word and leave the quote
        // to be read without its backslash rules.
        readEscapeString(t);
      } else if (c == '\'' || ((c == 'N' || c == 'n') && pos_ + 1 < n_ && sql_[pos_ + 1] == '\'')) readString(t);
      else if (c == '"' || (c == '[' && !postgres_)) readQuotedName(t);
      else if (std::isdigit(c) || (c == '.' && pos_ + 1 < n_ && std::isdigit(at(pos_ + 1)))) readNumber(t);
      else if (c == '@' && !postgres_) readVariable(t);
      else if (isWordStart(c) && !(postgres_ && c == '#')) readWord(t);
      else if (c == '?') readParam(t);
      else readSymbol(t);
      push(std::move(t));
    }
    // Several End tokens, so that readers may look a few tokens ahead without a bounds check.
    Token end;
    end.kind = Token::End;
    end.pos = n_;
    end.spaceBefore = space_;
    for (int k = 0; k < 4; ++k) out_.push_back(end);
    // The tokens are moved out, so a Lexer serves for one run.
    return std::move(out_);
  }

 private:
  unsigned char at(size_t i) const { return static_cast<unsigned char>(sql_[i]); }

  void push(Token t) {
    t.spaceBefore = space_;
    space_ = false;
    out_.push_back(std::move(t));
  }

  // Blanks, -- line comments and /* block comments */ separate tokens.
  bool skipBlankOrComment() {
    const unsigned char c = at(pos_);
    if (std::isspace(c)) {
      space_ = true;
      ++pos_;
      return true;
    }
    // The line end itself is not consumed here; the next pass skips it as a blank.
    if (c == '-' && pos_ + 1 < n_ && sql_[pos_ + 1] == '-') {
      while (pos_ < n_ && sql_[pos_] != '\n' && !(postgres_ && sql_[pos_] == '\r')) ++pos_;
      space_ = true;
      return true;
    }
    if (postgres_ && c == '/' && pos_ + 1 < n_ && sql_[pos_ + 1] == '*') {
      // PostgreSQL's block comments nest.
      int depth = 0;
      size_t j = pos_;
      do {
        if (j + 1 >= n_) throw DatabaseError("Unterminated comment in SQL text");
        if (sql_[j] == '/' && sql_[j + 1] == '*') ++depth, j += 2;
        else if (sql_[j] == '*' && sql_[j + 1] == '/') --depth, j += 2;
        else ++j;
      } while (depth > 0);
      pos_ = j;
      space_ = true;
      return true;
    }
    if (c == '/' && pos_ + 1 < n_ && sql_[pos_ + 1] == '*') {
      const size_t e = sql_.find("*/", pos_ + 2);
      if (e == std::string_view::npos) throw DatabaseError("Unterminated comment in SQL text");
      pos_ = e + 2;
      space_ = true;
      return true;
    }
    return false;
  }

  // Text between close characters, a doubled close character standing for itself; j is the
  // first character after the opening one. Returns the position after the closing one.
  size_t readDelimited(size_t j, char close, const char* unclosed, std::string& v) const {
    // For 'it''s' the doubled quote adds one quote and reading goes on, giving it's; the last
    // quote has no twin and ends the text.
    for (;;) {
      if (j >= n_) throw DatabaseError(unclosed);
      if (sql_[j] == close) {
        if (j + 1 < n_ && sql_[j + 1] == close) {
          v += close;
          j += 2;
          continue;
        }
        return j + 1;
      }
      v += sql_[j++];
    }
  }

  // 'literal' and N'literal'.
  void readString(Token& t) {
    t.kind = Token::String;
    t.national = sql_[pos_] != '\'';
    pos_ = readDelimited(pos_ + (t.national ? 2 : 1), '\'', "Unclosed quotation mark in SQL text", t.text);
  }

  // [name] and "name".
  void readQuotedName(Token& t) {
    // Only ']' is doubled inside brackets: [a]]b] gives the name a]b.
    const char close = sql_[pos_] == '[' ? ']' : '"';
    t.kind = Token::Name;
    pos_ = readDelimited(pos_ + 1, close, "Unclosed quoted name in SQL text", t.text);
    t.upper = asciiUpper(t.text);
  }

  // 12, 12.50, .5, 1e3, 1.5E-2.
  void readNumber(Token& t) {
    size_t j = pos_;
    auto digitsFrom = [&](size_t k) {
      while (k < n_ && std::isdigit(at(k))) ++k;
      return k;
    };
    j = digitsFrom(j);
    if (j < n_ && sql_[j] == '.') j = digitsFrom(j + 1);
    if (j < n_ && (sql_[j] == 'e' || sql_[j] == 'E')) {
      // The exponent is tried with a separate index and kept only when a digit follows. 1e3 is one
      // number, while 1ex gives the number 1 and the word ex.
      size_t k = j + 1;
      if (k < n_ && (sql_[k] == '+' || sql_[k] == '-')) ++k;
      if (k < n_ && std::isdigit(at(k))) j = digitsFrom(k);
    }
    t.kind = Token::Number;
    t.text = std::string(sql_.substr(pos_, j - pos_));
    t.upper = t.text;
    pos_ = j;
  }

  // @name and @@name.
  void readVariable(Token& t) {
    size_t j = pos_ + 1;
    if (j < n_ && sql_[j] == '@') ++j;
    while (j < n_ && isWordChar(at(j))) ++j;
    t.kind = Token::Variable;
    t.text = std::string(sql_.substr(pos_, j - pos_));
    t.upper = asciiUpper(t.text);
    pos_ = j;
  }

  // Identifiers and keywords.
  void readWord(Token& t) {
    size_t j = pos_ + 1;
    while (j < n_ && isWordChar(at(j)) && !(postgres_ && sql_[j] == '#')) ++j;  // "#" is an operator there
    t.kind = Token::Word;
    t.text = std::string(sql_.substr(pos_, j - pos_));
    t.upper = asciiUpper(t.text);
    pos_ = j;
  }

  // E'...': the engine's text with backslash escapes (its content is not needed, only its end).
  void readEscapeString(Token& t) {
    t.kind = Token::String;
    size_t j = pos_ + 2;
    for (;; ++j) {
      if (j >= n_) throw DatabaseError("Unclosed quotation mark in SQL text");
      // The character after a backslash is skipped unseen, so \' does not close the literal. A
      // backslash at the very end carries j past n_, which the >= test above still catches.
      if (sql_[j] == '\\') {
        ++j;
        continue;
      }
      if (sql_[j] != '\'') continue;
      if (j + 1 < n_ && sql_[j + 1] == '\'') {
        ++j;
        continue;
      }
      break;
    }
    t.text = std::string(sql_.substr(pos_ + 2, j - pos_ - 2));
    pos_ = j + 1;
  }

  // $1: a numbered placeholder of the engine.
  void readNumberedParam(Token& t) {
    size_t j = pos_ + 1;
    while (j < n_ && std::isdigit(at(j))) ++j;
    t.kind = Token::Param;
    t.text = t.upper = std::string(sql_.substr(pos_, j - pos_));
    pos_ = j;
  }

  // $$text$$ or $tag$text$tag$; false (nothing read) when the dollar opens no quote.
  bool readDollarQuoted(Token& t) {
    size_t j = pos_ + 1;
    while (j < n_ && sql_[j] != '$' && (std::isalnum(at(j)) || sql_[j] == '_' || at(j) >= 0x80)) ++j;
    // Returns before t or pos_ is changed, so the caller can go on to try other readers. A tag may
    // not begin with a digit.
    if (j >= n_ || sql_[j] != '$' || (j > pos_ + 1 && std::isdigit(at(pos_ + 1)))) return false;
    // The tag includes both dollars, so a $$ within $fn$...$fn$ does not end it.
    const std::string_view tag = sql_.substr(pos_, j + 1 - pos_);
    const size_t close = sql_.find(tag, j + 1);
    if (close == std::string_view::npos) throw DatabaseError("Unterminated dollar-quoted string in SQL text");
    t.kind = Token::String;
    t.text = std::string(sql_.substr(j + 1, close - j - 1));
    pos_ = close + tag.size();
    return true;
  }

  void readParam(Token& t) {
    t.kind = Token::Param;
    t.upper = "?";
    ++pos_;
  }

  // Operators and punctuation, two-character ones first.
  void readSymbol(Token& t) {
    t.kind = Token::Symbol;
    // Tried before single characters, or <= would come out as two tokens. Pairs not listed, such
    // as ||, do come out as two, the second without spaceBefore.
    static const char* const two[] = {"<=", ">=", "<>", "!=", "!<", "!>"};
    if (postgres_ && pos_ + 1 < n_ && sql_[pos_] == ':' && sql_[pos_ + 1] == ':') {
      t.upper = t.text = "::";
      pos_ += 2;
      return;
    }
    if (pos_ + 1 < n_) {
      for (const char* s : two) {
        if (sql_[pos_] == s[0] && sql_[pos_ + 1] == s[1]) {
          t.upper = t.text = s;
          pos_ += 2;
          return;
        }
      }
    }
    static const std::string_view one = "(),.;=<>+-*/%&|^~";
    const char c = sql_[pos_];
    // The engine's other operator characters stand for themselves.
    if (one.find(c) == std::string_view::npos && !postgres_)
      throw DatabaseError("Incorrect syntax near '" + std::string(1, c) + "'");
    t.upper = t.text = std::string(1, c);
    ++pos_;
  }

  // A view of the caller's text, which must outlive the Lexer; the tokens hold their own copies.
  std::string_view sql_;
  size_t n_;
  bool postgres_ = false;
  size_t pos_ = 0;
  // Whether a blank or comment was passed since the last token; push() hands it on and clears it.
  bool space_ = false;
  Tokens out_;
};

}  // namespace

Tokens tokenize(std::string_view sql) { return Lexer(sql, false).run(); }
Tokens tokenizePostgres(std::string_view sql) { return Lexer(sql, true).run(); }

}  // namespace db
