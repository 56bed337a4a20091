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

Tokens tokenize(std::string_view sql) {
  Tokens out;
  out.reserve(sql.size() / 4 + 4);
  size_t i = 0;
  const size_t n = sql.size();
  bool space = false;
  auto push = [&](Token t) {
    t.spaceBefore = space;
    space = false;
    out.push_back(std::move(t));
  };
  while (i < n) {
    const unsigned char c = static_cast<unsigned char>(sql[i]);
    if (std::isspace(c)) {
      space = true;
      ++i;
      continue;
    }
    if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
      while (i < n && sql[i] != '\n') ++i;
      space = true;
      continue;
    }
    if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
      const size_t e = sql.find("*/", i + 2);
      if (e == std::string_view::npos) throw DatabaseError("Unterminated comment in SQL text");
      i = e + 2;
      space = true;
      continue;
    }
    Token t;
    t.pos = i;
    const bool nationalString = (c == 'N' || c == 'n') && i + 1 < n && sql[i + 1] == '\'';
    if (c == '\'' || nationalString) {
      t.kind = Token::String;
      t.national = nationalString;
      size_t j = i + (nationalString ? 2 : 1);
      std::string v;
      for (;;) {
        if (j >= n) throw DatabaseError("Unclosed quotation mark in SQL text");
        if (sql[j] == '\'') {
          if (j + 1 < n && sql[j + 1] == '\'') {
            v += '\'';
            j += 2;
            continue;
          }
          ++j;
          break;
        }
        v += sql[j++];
      }
      t.text = std::move(v);
      i = j;
      push(std::move(t));
      continue;
    }
    if (c == '[' || c == '"') {
      const char close = c == '[' ? ']' : '"';
      size_t j = i + 1;
      std::string v;
      for (;;) {
        if (j >= n) throw DatabaseError("Unclosed quoted name in SQL text");
        if (sql[j] == close) {
          if (j + 1 < n && sql[j + 1] == close) {
            v += close;
            j += 2;
            continue;
          }
          ++j;
          break;
        }
        v += sql[j++];
      }
      t.kind = Token::Name;
      t.text = std::move(v);
      t.upper = asciiUpper(t.text);
      i = j;
      push(std::move(t));
      continue;
    }
    if (std::isdigit(c) || (c == '.' && i + 1 < n && std::isdigit(static_cast<unsigned char>(sql[i + 1])))) {
      size_t j = i;
      while (j < n && std::isdigit(static_cast<unsigned char>(sql[j]))) ++j;
      if (j < n && sql[j] == '.') {
        ++j;
        while (j < n && std::isdigit(static_cast<unsigned char>(sql[j]))) ++j;
      }
      if (j < n && (sql[j] == 'e' || sql[j] == 'E')) {
        size_t k = j + 1;
        if (k < n && (sql[k] == '+' || sql[k] == '-')) ++k;
        if (k < n && std::isdigit(static_cast<unsigned char>(sql[k]))) {
          j = k;
          while (j < n && std::isdigit(static_cast<unsigned char>(sql[j]))) ++j;
        }
      }
      t.kind = Token::Number;
      t.text = std::string(sql.substr(i, j - i));
      t.upper = t.text;
      i = j;
      push(std::move(t));
      continue;
    }
    if (c == '@') {
      size_t j = i + 1;
      if (j < n && sql[j] == '@') ++j;
      while (j < n && isWordChar(static_cast<unsigned char>(sql[j]))) ++j;
      t.kind = Token::Variable;
      t.text = std::string(sql.substr(i, j - i));
      t.upper = asciiUpper(t.text);
      i = j;
      push(std::move(t));
      continue;
    }
    if (isWordStart(c)) {
      size_t j = i + 1;
      while (j < n && isWordChar(static_cast<unsigned char>(sql[j]))) ++j;
      t.kind = Token::Word;
      t.text = std::string(sql.substr(i, j - i));
      t.upper = asciiUpper(t.text);
      i = j;
      push(std::move(t));
      continue;
    }
    if (c == '?') {
      t.kind = Token::Param;
      t.upper = "?";
      ++i;
      push(std::move(t));
      continue;
    }
    t.kind = Token::Symbol;
    static const char* const two[] = {"<=", ">=", "<>", "!=", "!<", "!>"};
    bool done = false;
    if (i + 1 < n) {
      for (const char* s : two) {
        if (sql[i] == s[0] && sql[i + 1] == s[1]) {
          t.upper = s;
          i += 2;
          done = true;
          break;
        }
      }
    }
    if (!done) {
      static const std::string_view one = "(),.;=<>+-*/%&|^~";
      if (one.find(static_cast<char>(c)) == std::string_view::npos)
        throw DatabaseError("Incorrect syntax near '" + std::string(1, static_cast<char>(c)) + "'");
      t.upper = std::string(1, static_cast<char>(c));
      ++i;
    }
    t.text = t.upper;
    push(std::move(t));
  }
  // Several End tokens, so that readers may look a few tokens ahead without a bounds check.
  Token end;
  end.kind = Token::End;
  end.pos = n;
  end.spaceBefore = space;
  for (int k = 0; k < 4; ++k) out.push_back(end);
  return out;
}

}  // namespace db
