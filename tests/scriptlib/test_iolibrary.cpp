// The io table in place of the standard library's: the parts of paths written either way,
// special folders, folders made, files tested through links, and a file shown in the file
// manager (its folder opened where no session bus answers).
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scriptfixture.h"
#include "support/linkrecorder.h"

namespace {

using scriptTest::ScriptLibraryTest;

class IoTable : public ScriptLibraryTest {
 protected:
  // Lua reads no escapes inside long brackets, so backslashes in a path arrive as written. A path
  // containing "]]" would end the string early.
  std::string quoted(const std::string& path) { return "[[" + path + "]]"; }
  QTemporaryDir folder;
  // Initialised from folder, so it must stay declared after it.
  std::string root = fromQ(folder.path());
};

TEST_F(IoTable, PathPartsFromEitherSeparator) {
  // The name is what follows the last separator of either kind, and the folder is all before it,
  // with its closing slash and every backslash turned into a slash. So /home/shop\mixed/day.csv
  // splits into /home/shop/mixed/ and day.csv. A path ending in a slash has an empty name, and a
  // bare name has an empty folder.
  struct Case {
    const char* path;
    const char* name;
    const char* folder;
  } cases[] = {
      {"C:/data/file.csv", "file.csv", "C:/data/"},
      {"C:\\data\\file.csv", "file.csv", "C:/data/"},
      {"/home/shop/exports/day.csv", "day.csv", "/home/shop/exports/"},
      {"/home/shop\\mixed/day.csv", "day.csv", "/home/shop/mixed/"},
      {"/home/shop/", "", "/home/shop/"},
      {"day.csv", "day.csv", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(eval("io.extractFilename(" + quoted(c.path) + ")"), std::string("string:") + c.name) << c.path;
    EXPECT_EQ(eval("io.extractPath(" + quoted(c.path) + ")"), std::string("string:") + c.folder) << c.path;
  }
  // The standard library's functions are gone, not merely joined by the new ones.
  EXPECT_EQ(eval("io.open"), "nil:nil");
  EXPECT_EQ(eval("io.write"), "nil:nil");
}

TEST_F(IoTable, SpecialFoldersEndWithASlash) {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // Made here because the folder may not exist yet in a fresh home, and its existence is checked
  // below.
  ASSERT_TRUE(QDir().mkpath(documents));
  const std::string shown = eval("io.getSpecialFolderPath(CSIDL_PERSONAL)");
  // cleanPath drops any closing slash, so adding one gives exactly one.
  EXPECT_EQ(shown, "string:" + fromQ(QDir::cleanPath(documents)) + "/");
  // substr(7) cuts off the "string:" prefix.
  EXPECT_TRUE(QDir(toQ(shown.substr(7))).exists());
  EXPECT_EQ(eval("io.getSpecialFolderPath(CSIDL_MYDOCUMENTS) == io.getSpecialFolderPath(CSIDL_PERSONAL)"),
            "boolean:true");
  EXPECT_EQ(eval("io.getSpecialFolderPath(CSIDL_PROFILE)"), "string:" + fromQ(QDir::cleanPath(QDir::homePath())) + "/");
  // A folder without a counterpart, or an unknown number, gives an empty string and no error.
  for (const char* none : {"CSIDL_WINDOWS", "CSIDL_FONTS", "CSIDL_PRINTERS", "999", "-1"})
    EXPECT_EQ(eval(std::string("io.getSpecialFolderPath(") + none + ")"), "string:") << none;
}

TEST_F(IoTable, CreateDirectoryMakesEveryMissingFolder) {
  const std::string nested = root + "/exports/2024/May";
  // r holds the count of returned values; 0 means that success returns nothing.
  ASSERT_TRUE(runScriptText("r = select('#', io.createDirectory(" + quoted(nested) + "))"));
  EXPECT_TRUE(QDir(toQ(nested)).exists());
  EXPECT_EQ(eval("r"), "integer:0");
  EXPECT_TRUE(runScriptText("io.createDirectory(" + quoted(nested) + ")")) << "an existing folder is no error";

  // A plain file in the middle of a path: no folder can be made below it.
  QFile file(toQ(root + "/plain"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  for (const std::string& bad : {std::string(), root + "/plain/below"}) {
    // The assignment stands behind the call in the same chunk, so after staying nil shows that the
    // error stopped the script there.
    EXPECT_FALSE(runScriptText("io.createDirectory(" + quoted(bad) + "); after = 1")) << bad;
    EXPECT_EQ(eval("after"), "nil:nil");
    EXPECT_EQ(eval("io.createDirectory(" + quoted(bad) + ")"), "error:Unable to create directory \"" + bad + "\"");
  }
}

TEST_F(IoTable, FileExistsFollowsLinks) {
  const QString target = toQ(root + "/target.csv");
  QFile file(target);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  ASSERT_TRUE(QFile::link(target, toQ(root + "/link.csv")));
  // The link is made although its target does not exist.
  ASSERT_TRUE(QFile::link(toQ(root + "/gone.csv"), toQ(root + "/dangling.csv")));
  // The target decides, not the link: a dangling link counts as missing. A folder is not a file,
  // so the root gives false too.
  struct Case {
    std::string path;
    const char* exists;
  } cases[] = {{root + "/target.csv", "boolean:true"},  {root + "/link.csv", "boolean:true"},
               {root + "/dangling.csv", "boolean:false"}, {root + "/missing.csv", "boolean:false"},
               {root, "boolean:false"},                   {"", "boolean:false"}};
  for (const Case& c : cases) EXPECT_EQ(eval("io.fileExists(" + quoted(c.path) + ")"), c.exists) << c.path;
}

// Without a file manager on a session bus, the file's folder is opened as a folder.
TEST_F(IoTable, ShowFileInExplorerOpensTheFolderWithoutASessionBus) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  // Where a file manager is registered on the bus, the fallback under test would not be reached,
  // so the test is skipped. The connection is checked before its interface is used.
  if (bus.isConnected() && bus.interface()->isServiceRegistered("org.freedesktop.FileManager1"))
    GTEST_SKIP() << "a file manager answers on this session bus";
  const std::string path = root + "/report.csv";
  QFile file(toQ(path));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  // The recorder has to be in place before the script runs, so that it receives the file link.
  testsupport::LinkRecorder links({"file"});
  ASSERT_TRUE(runScriptText("r = select('#', io.showFileInExplorer(" + quoted(path) + "))"));
  // The link names the folder, not report.csv, and is compared in its encoded form.
  EXPECT_EQ(links.links, std::vector<std::string>{fromQ(QUrl::fromLocalFile(toQ(root)).toString(QUrl::FullyEncoded))});
  EXPECT_EQ(eval("r"), "integer:0");
  // A file that is not there opens nothing and reports nothing.
  ASSERT_TRUE(runScriptText("io.showFileInExplorer(" + quoted(root + "/missing.csv") + ")"));
  // The one link is still that of the first call.
  EXPECT_EQ(links.links.size(), 1u);
}

}  // namespace
