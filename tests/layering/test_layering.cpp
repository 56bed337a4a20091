// The layers of the layer table in docs/architecture.md hold: no source includes a folder of a
// higher layer, and the build takes its layers from the same table.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

struct Layer {
  int number = 0;
  bool beside = false;  // sees the layers up to its number; no other folder may include it
};

// The rows "| n | `folder/` ... |" and "| beside n | `folder/` |" of the layer table,
// and the lines "- `file` climbs to `header`" of the includes that wait for their seams.
struct LayerTable {
  std::map<QString, Layer> folders;
  std::vector<std::pair<QString, QString>> pending;
};

const char* const kTablePath = "docs/architecture.md";  // below the source root

LayerTable readLayerTable(const QString& tablePath) {
  LayerTable table;
  QFile file(tablePath);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return table;
  const QRegularExpression row(R"(^\| *(beside )?([0-9]+) *\|([^|]*)\|)");
  const QRegularExpression folder("`([a-z]+)/`");
  const QRegularExpression pending(R"(^- `([^`]+)` climbs to `([^`]+)`)");
  QTextStream in(&file);
  while (!in.atEnd()) {
    const QString line = in.readLine();
    if (const auto m = row.match(line); m.hasMatch()) {
      const Layer layer{m.captured(2).toInt(), !m.captured(1).isEmpty()};
      auto folders = folder.globalMatch(m.captured(3));
      while (folders.hasNext()) table.folders[folders.next().captured(1)] = layer;
    } else if (const auto p = pending.match(line); p.hasMatch()) {
      table.pending.emplace_back(p.captured(1), p.captured(2));
    }
  }
  return table;
}

// A folder sees its own layer (the subsystems call each other) and the layers below; a folder
// beside the layers is seen by none.
bool mayInclude(const Layer& from, const Layer& to) { return !to.beside && to.number <= from.number; }

QString label(const Layer& layer) { return (layer.beside ? "beside " : "") + QString::number(layer.number); }

// Every include of a higher layer under root, as "file:line: text (layer a includes layer b)".
std::vector<std::string> layeringViolations(const QString& root) {
  const LayerTable table = readLayerTable(root + "/" + kTablePath);
  std::vector<std::string> found;
  const QRegularExpression include(R"(^\s*#\s*include\s*"([a-z]+)/([^"]*)\")");
  for (const auto& [name, layer] : table.folders) {
    QDirIterator it(root + "/" + name, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      const QString relative = QDir(root).relativeFilePath(path);
      QFile file(path);
      if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        found.push_back(relative.toStdString() + ": cannot be read");
        continue;
      }
      QTextStream in(&file);
      for (int number = 1; !in.atEnd(); ++number) {
        const QString line = in.readLine();
        const auto m = include.match(line);
        if (!m.hasMatch() || m.captured(1) == name) continue;
        const auto target = table.folders.find(m.captured(1));
        if (target == table.folders.end() || mayInclude(layer, target->second)) continue;
        const QString header = m.captured(1) + "/" + m.captured(2);
        bool waiting = false;
        for (const auto& [file, climb] : table.pending) waiting = waiting || (file == relative && climb == header);
        if (waiting) continue;
        found.push_back(QString("%1:%2: %3 (layer %4 includes layer %5)")
                            .arg(relative)
                            .arg(number)
                            .arg(line.trimmed())
                            .arg(label(layer))
                            .arg(label(target->second))
                            .toStdString());
      }
    }
  }
  return found;
}

TEST(Layering, NoSourceIncludesAHigherLayer) {
  const std::vector<std::string> found = layeringViolations(QUENLOW_SOURCE_DIR);
  for (const std::string& f : found) ADD_FAILURE() << f;
}

TEST(Layering, EveryFolderWithSourcesIsInTheTable) {
  const LayerTable table = readLayerTable(QString(QUENLOW_SOURCE_DIR) + "/" + kTablePath);
  ASSERT_GE(table.folders.size(), 11u) << "the layout table was not read";
  for (const QString& name : QDir(QUENLOW_SOURCE_DIR).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    if (name == "tests" || name == "bench" || name == "tools" || name.startsWith("build")) continue;
    QDirIterator it(QString(QUENLOW_SOURCE_DIR) + "/" + name, {"*.cpp", "*.h"}, QDir::Files,
                    QDirIterator::Subdirectories);
    if (it.hasNext()) {
      EXPECT_TRUE(table.folders.count(name)) << name.toStdString() << "/ is in no layer";
    }
  }
}

void writeFile(const QString& path, const QString& text) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text));
  file.write(text.toUtf8());
}

TEST(Layering, PlantedIncludesAreNamedByFileAndLine) {
  QTemporaryDir root;
  writeFile(root.filePath(kTablePath),
            "| layer | folders | what it holds |\n|---|---|---|\n"
            "| 1 | `platform/` | x |\n| 2 | `values/` | x |\n| 3 | `core/` | x |\n"
            "| 4 | `printing/` `items/` | x |\n| 5 | `shell/` | x |\n| beside 2 | `server/` | x |\n\n"
            "- `shell/login.cpp` climbs to `server/wait.h` until its seam lands\n");
  writeFile(root.filePath("core/module.cpp"),
            "#include \"core/module.h\"\n"          // own folder
            "#include \"values/currency.h\"\n"      // below
            "  #  include \"shell/mainwindow.h\"\n"  // above: line 3
            "#include <QString>\n"
            "#include \"unlisted/thing.h\"\n");     // not a layer folder: not ours to judge
  writeFile(root.filePath("items/editor.h"), "#include \"printing/labels.h\"\n");  // one layer
  writeFile(root.filePath("values/deep/x.h"), "\n#include \"server/activitylog.h\"\n");  // into beside
  writeFile(root.filePath("server/log.cpp"),
            "#include \"values/a.h\"\n#include \"platform/b.h\"\n#include \"core/c.h\"\n");
  writeFile(root.filePath("shell/login.cpp"), "#include \"server/wait.h\"\n#include \"server/other.h\"\n");

  std::vector<std::string> found = layeringViolations(root.path());
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{
                       "core/module.cpp:3: #  include \"shell/mainwindow.h\" (layer 3 includes layer 5)",
                       "server/log.cpp:3: #include \"core/c.h\" (layer beside 2 includes layer 3)",
                       "shell/login.cpp:2: #include \"server/other.h\" (layer 5 includes layer beside 2)",
                       "values/deep/x.h:2: #include \"server/activitylog.h\" (layer 2 includes layer beside 2)",
                   }));
}

// The folders of a table as the build writes them into layers.txt, one "folder n" or
// "folder beside n" each, sorted.
std::vector<std::string> layerLines(const LayerTable& table) {
  std::vector<std::string> lines;
  for (const auto& [name, layer] : table.folders) lines.push_back((name + " " + label(layer)).toStdString());
  std::sort(lines.begin(), lines.end());
  return lines;
}

std::vector<std::string> sortedLines(const QString& path) {
  std::vector<std::string> lines;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return lines;
  for (const QByteArray& line : file.readAll().split('\n')) {
    if (!line.isEmpty()) lines.push_back(line.toStdString());
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

// What CMake's own reading (cmake/layers.cmake, as the build includes it) takes from a table.
std::vector<std::string> cmakeLayerLines(const QString& tablePath, const QString& outPath) {
  QProcess cmake;
  cmake.start(QUENLOW_CMAKE_COMMAND, {"-DTABLE=" + tablePath, "-DOUT=" + outPath, "-P",
                                      QString(QUENLOW_SOURCE_DIR) + "/cmake/layers.cmake"});
  const bool finished = cmake.waitForFinished(120000);
  EXPECT_TRUE(finished) << "cmake -P cmake/layers.cmake did not finish within two minutes";
  EXPECT_EQ(cmake.exitCode(), 0) << cmake.readAllStandardError().toStdString();
  return sortedLines(outPath);
}

TEST(Layering, TheBuildTakesItsLayersFromTheSameTable) {
  const LayerTable table = readLayerTable(QString(QUENLOW_SOURCE_DIR) + "/" + kTablePath);
  ASSERT_FALSE(table.folders.empty());
  EXPECT_EQ(sortedLines(QString(QUENLOW_BINARY_DIR) + "/layers.txt"), layerLines(table))
      << "layers.txt of the configured build differs from " << kTablePath;
}

// A row moved in docs/architecture.md changes what both readings enforce; a layout table left in
// a README no longer counts.
TEST(Layering, MovingARowChangesWhatIsEnforced) {
  QTemporaryDir root;
  const QString head = "| layer | folders | what it holds |\n|---|---|---|\n| 1 | `platform/` | x; y |\n";
  writeFile(root.filePath("README.md"), head + "| 2 | `values/` | x |\n| 3 | `items/` | x |\n| 4 | `shell/` | x |\n");
  writeFile(root.filePath("items/editor.cpp"), "#include \"items/editor.h\"\n#include \"values/money.h\"\n");
  writeFile(root.filePath("shell/window.cpp"), "#include \"items/editor.h\"\n");

  writeFile(root.filePath(kTablePath), head + "| 2 | `values/` `shell/` | x |\n| 3 | `items/` | x |\n");
  EXPECT_EQ(layeringViolations(root.path()),
            (std::vector<std::string>{"shell/window.cpp:1: #include \"items/editor.h\" (layer 2 includes layer 3)"}));
  EXPECT_EQ(cmakeLayerLines(root.filePath(kTablePath), root.filePath("before.txt")),
            (std::vector<std::string>{"items 3", "platform 1", "shell 2", "values 2"}));

  // shell/ moved above items/.
  writeFile(root.filePath(kTablePath),
            head + "| 2 | `values/` | x |\n| 3 | `items/` | x |\n| 4 | `shell/` | x |\n| beside 2 | `server/` | x |\n");
  EXPECT_EQ(layeringViolations(root.path()), std::vector<std::string>{});
  EXPECT_EQ(cmakeLayerLines(root.filePath(kTablePath), root.filePath("after.txt")),
            (std::vector<std::string>{"items 3", "platform 1", "server beside 2", "shell 4", "values 2"}));
}

}  // namespace
