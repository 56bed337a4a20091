/*
 * Checks the general helpers: path and file functions, registry reads with defaults, character
 * tests, and string and integer lists. The file tests create their own files in a temporary
 * directory that is removed when the test ends. The registry test writes its values first and then
 * reads them back through the default-giving functions.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/qtext.h"
#include "values/utilities.h"
#include "platform/settingsstore.h"

namespace {

// The function returns void because ASSERT_TRUE needs that; a failed open leaves only this helper,
// and the calling test goes on. The file is flushed and closed when f goes out of scope.
void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

TEST(Utilities, PathTexts) {
  EXPECT_EQ(addTrailingBackslash(""), "");
  EXPECT_EQ(addTrailingBackslash("C:\\Data\\"), "C:\\Data\\");
  EXPECT_EQ(addTrailingBackslash("C:\\Data"), "C:\\Data\\");
  // The separator added follows the kind already in the path, and an empty path stays empty
  // instead of turning into the root.
  EXPECT_EQ(addTrailingBackslash("/home/u/cache"), "/home/u/cache/");
  EXPECT_EQ(addTrailingBackslash("/home/u/"), "/home/u/");

  // The folder keeps its last separator, and the flag decides which slash the whole folder is
  // written with. A drive colon also ends the folder part, so D:report.txt splits into D: and
  // report.txt.
  const struct { const char* path; const char* name; const char* folder; const char* forward; } cases[] = {
      {"C:\\Data\\a.txt", "a.txt", "C:\\Data\\", "C:/Data/"},
      {"C:/Data/sub/b.csv", "b.csv", "C:\\Data\\sub\\", "C:/Data/sub/"},
      {"/home/u/c.pdf", "c.pdf", "\\home\\u\\", "/home/u/"},
      {"C:\\Data\\", "", "C:\\Data\\", "C:/Data/"},
      {"D:report.txt", "report.txt", "D:", "D:"},
      {"plain.txt", "plain.txt", "", ""},
      {"", "", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(getFileName(c.path), c.name) << c.path;
    EXPECT_EQ(getFileFolder(c.path, false), c.folder) << c.path;
    EXPECT_EQ(getFileFolder(c.path, true), c.forward) << c.path;
  }
}

TEST(Utilities, FileSizeDigestAndReadOnly) {
  QTemporaryDir dir;
  const QString abc = dir.filePath("abc.bin");
  const QString empty = dir.filePath("empty.bin");
  writeFile(abc, "abc");
  writeFile(empty, "");
  QByteArray big(10000, 'x');
  const QString bigFile = dir.filePath("big.dat");
  writeFile(bigFile, big);

  EXPECT_EQ(calculateFileMD5(fromQ(abc)), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(calculateFileMD5(fromQ(empty)), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(calculateFileMD5(fromQ(bigFile)), "b567fcb68d8555227123ab87e255872e");  // several blocks
  // A missing file gives an empty digest, which differs from the digest of an empty file.
  EXPECT_EQ(calculateFileMD5(fromQ(dir.filePath("missing"))), "");

  EXPECT_EQ(getFileSize(fromQ(abc)), 3);
  EXPECT_EQ(getFileSize(fromQ(bigFile)), 10000);
  // A wildcard is resolved to a matching file; big.dat is the only .dat file here, so the result
  // is definite.
  EXPECT_EQ(getFileSize(fromQ(dir.filePath("*.dat"))), 10000);
  EXPECT_EQ(getFileSize(fromQ(dir.filePath("missing"))), 0);
  EXPECT_EQ(getFileSize(fromQ(dir.filePath("*.none"))), 0);

  // Sets a known starting state with an execute bit, so the later checks can show that switching
  // read-only on and off touches only the write bits.
  QFile::setPermissions(abc, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                 QFileDevice::ReadGroup | QFileDevice::WriteGroup);
  setFileReadOnly(fromQ(abc), true);
  EXPECT_FALSE(QFile::permissions(abc) & (QFileDevice::WriteOwner | QFileDevice::WriteGroup));
  setFileReadOnly(fromQ(abc), false);
  const QFileDevice::Permissions p = QFile::permissions(abc);
  EXPECT_TRUE(p & QFileDevice::WriteOwner);
  EXPECT_TRUE(p & QFileDevice::ExeOwner) << "other attributes are kept";
  EXPECT_TRUE(p & QFileDevice::ReadGroup);

  EXPECT_FALSE(showFileInExplorer(fromQ(dir.filePath("missing"))));
  EXPECT_EQ(getSpecialFolderPath(CSIDL_PERSONAL).back(), '/');
  // The expected path is built from XDG_DATA_HOME, so the test run must have that variable set;
  // unset, the expected text would be just a slash.
  EXPECT_EQ(getSpecialFolderPath(CSIDL_LOCAL_APPDATA), fromQ(QDir::cleanPath(qEnvironmentVariable("XDG_DATA_HOME"))) + "/");
  EXPECT_EQ(getSpecialFolderPath(0x7fff), "");
}

TEST(Utilities, RegistryReadsWithDefaults) {
  RegistryKey key;
  ASSERT_TRUE(key.openKey("\\software\\Test Maker\\Utilities", true));
  key.writeString("zero", "0");
  key.writeString("empty", "");
  key.writeString("name", "Shop 1");
  key.writeInteger("count", 7);
  key.writeFloat("ratio", 0.1);
  key.writeBool("flag", false);

  // For strings a stored "0" and a stored empty text count as no value, just like a missing name.
  EXPECT_EQ(readRegistryString(key, "zero", "dflt"), "dflt");
  EXPECT_EQ(readRegistryString(key, "empty", "dflt"), "dflt");
  EXPECT_EQ(readRegistryString(key, "missing", "dflt"), "dflt");
  EXPECT_EQ(readRegistryString(key, "name", "dflt"), "Shop 1");
  // Type mismatches differ by reader: a number read as a string throws, while text read as an
  // integer or float falls back to the default.
  EXPECT_THROW(readRegistryString(key, "count", "dflt"), RegistryError);

  EXPECT_EQ(readRegistryInteger(key, "count", -1), 7);
  EXPECT_EQ(readRegistryInteger(key, "name", -1), -1);
  EXPECT_EQ(readRegistryInteger(key, "missing", -1), -1);
  EXPECT_FLOAT_EQ(readRegistryFloat(key, "ratio", 2.0f), 0.1f);
  EXPECT_FLOAT_EQ(readRegistryFloat(key, "name", 2.0f), 2.0f);
  // A stored false must win over a default of true, and any difference from zero, such as the 7 in
  // count, reads as true.
  EXPECT_FALSE(readRegistryBool(key, "flag", true));
  EXPECT_TRUE(readRegistryBool(key, "missing", true));
  EXPECT_TRUE(readRegistryBool(key, "count", false));
}

TEST(Utilities, CharacterTests) {
  // Only the characters are tested, not their order, so an empty text and 0123456789.- pass; a
  // true result does not mean the text can be converted.
  for (const char* yes : {"12.5", "-3", "", "0123456789.-"}) EXPECT_TRUE(isNumberText(yes)) << yes;
  for (const char* no : {"1,000", "1e5", " 1", "\u00a31"}) EXPECT_FALSE(isNumberText(no)) << no;
  EXPECT_TRUE(isDigitsAndSpaces("12 34"));
  EXPECT_TRUE(isDigitsAndSpaces(""));
  EXPECT_FALSE(isDigitsAndSpaces("12-34"));
  EXPECT_TRUE(isLetter('a'));
  EXPECT_TRUE(isLetter('Z'));
  EXPECT_FALSE(isLetter('1'));
  // The accented letter is two bytes in UTF-8, and each is tested on its own.
  for (char c : std::string("\u00e9")) EXPECT_FALSE(isLetter(c)) << "accented letters are not letters";
}

TEST(Utilities, StringListSplits) {
  // A delimiter ends an item, so a trailing one adds no empty item, while two in a row enclose
  // one. A lone comma gives one empty item and an empty text gives none.
  const struct { const char* text; const char* delims; std::vector<std::string> out; } splits[] = {
      {"a,,b", ",", {"a", "", "b"}}, {"a,b,", ",", {"a", "b"}}, {",", ",", {""}},
      {"", ",", {}},                  {"a;b c", "; ", {"a", "b", "c"}},
      {"1\u00a32\u00a3", "\u00a3", {"1", "2"}},  // a two-byte delimiter is one character
      {"\u00e9,\u00e8", "\u00a3,", {"\u00e9", "\u00e8"}},
  };
  for (const auto& c : splits) {
    StringList list;
    list.split(c.text, c.delims);
    std::vector<std::string> got;
    for (int i = 0; i < list.count(); ++i) got.push_back(list.get(i));
    EXPECT_EQ(got, c.out) << c.text;
  }

  StringList lines;
  lines.add("kept");
  // splitLines adds to the list without clearing it, and an empty line becomes an empty item, so
  // the two calls bring the count to six.
  lines.splitLines("one\r\ntwo\r\n\r\nthree\r\n");
  lines.splitLines("\n");
  std::vector<std::string> got;
  for (int i = 0; i < lines.count(); ++i) got.push_back(lines.get(i));
  EXPECT_EQ(got, (std::vector<std::string>{"kept", "one", "two", "", "three", ""}));

  // Indexes out of range are tolerated: get returns an empty text, and set and remove change
  // nothing. remove returns the index it was given in either case.
  EXPECT_EQ(lines.get(-1), "");
  EXPECT_EQ(lines.get(lines.count()), "");
  lines.set(0, "changed");
  lines.set(99, "ignored");
  EXPECT_EQ(lines.get(0), "changed");
  EXPECT_EQ(lines.remove(99), 99);
  EXPECT_EQ(lines.count(), 6);
  EXPECT_EQ(lines.remove(0), 0);
  EXPECT_EQ(lines.get(0), "one");
  EXPECT_TRUE(StringList::isDelimiter(';', ",;"));
  EXPECT_FALSE(StringList::isDelimiter('.', ",;"));
  lines.clear();
  EXPECT_EQ(lines.count(), 0);
}

TEST(Utilities, IntegerLists) {
  IntsList ints;
  EXPECT_EQ(ints.toCommaText(), "");
  // The free function writes 0 for an empty list, where the list's own method gives an empty text.
  EXPECT_EQ(intsToCommaText({}), "0");
  ints.add(3);
  ints.add(-1);
  ints.add(3);
  EXPECT_EQ(ints.toCommaText(), "3,-1,3");
  EXPECT_EQ(intsToCommaText(ints.values), "3,-1,3");
  ints.clear();
  EXPECT_EQ(ints.count(), 0);

  std::vector<int32_t> list{5, 7};
  // A value already present is not added again, and new ones go to the end, so the order of first
  // appearance is kept.
  addUnique(list, 7);
  addUnique(list, 9);
  EXPECT_EQ(list, (std::vector<int32_t>{5, 7, 9}));
  EXPECT_TRUE(vectorContains(list, 9));
  EXPECT_FALSE(vectorContains(list, 6));
}

}  // namespace
