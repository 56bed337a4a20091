#include "database/tsqltokenizer.h"

#include <cctype>

#include "database/databaseerror.h"

namespace db {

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

bool isWordStart(unsigned char c) { return std::isalpha(c) || c == '_' || c == '#' || c >= 0x80; }
bool isWordChar(unsigned char c) { return std::isalnum(c) || c == '_' || c == '#' || c == '$' || c >= 0x80; }

}  // namespace

namespace {

// Reads the tokens of one text, one construct per function; each function starts at the
// construct's first character and leaves pos_ after it.
class Lexer {
 public:
  explicit Lexer(std::string_view sql) : sql_(sql), n_(sql.size()) {}

  Tokens run() {
    out_.reserve(n_ / 4 + 4);
    while (pos_ < n_) {
      if (skipBlankOrComment()) continue;
      Token t;
      t.pos = pos_;
      const unsigned char c = at(pos_);
      if (c == '\'' || ((c == 'N' || c == 'n') && pos_ + 1 < n_ && sql_[pos_ + 1] == '\'')) readString(t);
      else if (c == '[' || c == '"') readQuotedName(t);
      else if (std::isdigit(c) || (c == '.' && pos_ + 1 < n_ && std::isdigit(at(pos_ + 1)))) readNumber(t);
      else if (c == '@') readVariable(t);
      else if (isWordStart(c)) readWord(t);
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
    if (c == '-' && pos_ + 1 < n_ && sql_[pos_ + 1] == '-') {
      while (pos_ < n_ && sql_[pos_] != '\n') ++pos_;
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
    while (j < n_ && isWordChar(at(j))) ++j;
    t.kind = Token::Word;
    t.text = std::string(sql_.substr(pos_, j - pos_));
    t.upper = asciiUpper(t.text);
    pos_ = j;
  }

  void readParam(Token& t) {
    t.kind = Token::Param;
    t.upper = "?";
    ++pos_;
  }

  // Operators and punctuation, two-character ones first.
  void readSymbol(Token& t) {
    t.kind = Token::Symbol;
    static const char* const two[] = {"<=", ">=", "<>", "!=", "!<", "!>"};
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
    if (one.find(c) == std::string_view::npos) throw DatabaseError("Incorrect syntax near '" + std::string(1, c) + "'");
    t.upper = t.text = std::string(1, c);
    ++pos_;
  }

  std::string_view sql_;
  size_t n_;
  size_t pos_ = 0;
  bool space_ = false;
  Tokens out_;
};

}  // namespace

Tokens tokenize(std::string_view sql) { return Lexer(sql).run(); }

}  // namespace db
