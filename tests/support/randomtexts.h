#pragma once
// Random texts for the search tests: characters of several alphabets in both cases (with letters
// whose other case is longer, and a ligature), digits, blanks and LIKE's own pattern characters.
// A text is a list of characters, so that a piece can be cut from it at character bounds.
#include <QString>

#include <cstddef>
#include <random>
#include <string>
#include <vector>

namespace testsupport {

class RandomTexts {
 public:
  explicit RandomTexts(unsigned seed) : random_(seed) {}

  // A number from 0 to n - 1.
  size_t pick(size_t n) { return static_cast<size_t>(random_() % n); }

  std::vector<std::string> text(size_t length) {
    static const std::vector<std::string> alphabet = {
        "a", "b", "c", "A", "B", "C", "e", "é", "É", "è", "ö", "Ö", "ß", "σ", "Σ", "ς", "ο", "Ο", "ά", "Ά",
        "λ", "Λ", "1", "2", " ", "%", "_", "[", "]", "-", "'", "\"", "ı", "İ", "ﬁ", "k", "K", "n", "N"};
    std::vector<std::string> chars;
    for (size_t i = 0; i < length; ++i) chars.push_back(alphabet[pick(alphabet.size())]);
    return chars;
  }

  // The characters from..to of a text as one string.
  static std::string joined(const std::vector<std::string>& chars, size_t from, size_t to) {
    std::string s;
    for (size_t i = from; i < to; ++i) s += chars[i];
    return s;
  }
  static std::string joined(const std::vector<std::string>& chars) { return joined(chars, 0, chars.size()); }

  // The character in its other case (upper if it has no upper case of its own).
  static std::string otherCase(const std::string& c) {
    const QString q = QString::fromStdString(c);
    return (q.toUpper() == q ? q.toLower() : q.toUpper()).toStdString();
  }

 private:
  std::mt19937 random_;
};

}  // namespace testsupport
