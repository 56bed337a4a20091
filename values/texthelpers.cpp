#include "values/texthelpers.h"

#include <QUuid>

#include "platform/qtext.h"
#include "values/utilities.h"

std::string removeTaggedSections(const std::string& text, const std::string& tag) {
  if (tag.empty()) return text;
  const std::string open = "[" + tag + "]";
  const std::string close = "[/" + tag + "]";
  std::string result = text;
  for (int pass = 0; pass < 32; ++pass) {
    const auto start = result.find(open);
    if (start == std::string::npos) break;
    // The closing marker is looked for after the opening one, so that a stray closing marker
    // earlier in the text cannot keep every later block in place.
    const auto end = result.find(close, start + open.size());
    if (end == std::string::npos) break;
    result.erase(start, end + close.size() - start);
  }
  return result;
}

std::string addressToSingleLine(const std::string& text) {
  std::string s = replaceAll(text, "\r\n", ", ");
  s = replaceAll(s, "\n", ", ");
  s = replaceAll(s, ", , ", ", ");
  while (s.size() >= 2 && s[s.size() - 2] == ',') s.erase(s.size() - 2);
  return s;
}

std::string newGuidString() {
  return fromQ(QUuid::createUuid().toString(QUuid::WithBraces).toUpper());
}

void autoCapitaliseKey(char& key, const std::string& text, int caretPos, int caseMode) {
  if (caseMode == 1) return;
  if (key < 'A' || key > 'z' || caretPos < 0) return;
  auto capital = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; };
  if (caseMode == 3) {
    key = capital(key);
    return;
  }
  if (caretPos == 0) {
    key = capital(key);
    return;
  }
  // The caret counts characters as the text widgets count them (UTF-16 units), not the bytes
  // of the UTF-8 text: an accented letter before it is one position.
  const QString characters = toQ(text);
  const auto before = static_cast<qsizetype>(caretPos - 1);
  if (before < characters.size() && (characters.at(before) == u' ' || characters.at(before) == u'\n'))
    key = capital(key);
}
