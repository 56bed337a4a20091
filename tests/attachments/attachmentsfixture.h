#pragma once
// The items fixture (demo database, operator 1234, a real quenlow-server on loopback) with an
// output window whose lines the tests read, an empty local cache and helpers for the files in
// the cache and in the server's storage.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBlock>

#include <string>
#include <vector>

#include "attachments/attachmentsmanager.h"
#include "attachments/edgebrowser.h"
#include "attachments/imagedisplay.h"
#include "attachments/localcache.h"
#include "items/itemsfixture.h"
#include "platform/qtext.h"
#include "platform/richtext.h"
#include "ui/output.h"

namespace attachmentsTest {

using itemsTest::count;
using itemsTest::exec;
using itemsTest::number;

// "\" made "/", as a relative name lies on this platform's disk.
inline QString onDisk(const std::string& relativeName) {
  QString path = toQ(relativeName);
  path.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return path;
}

inline void writeBytes(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  file.write(bytes);
}

inline QByteArray readBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The names of the viewer's controls on show; the panel's others are hidden.
inline std::vector<std::string> shownViewers(const TForm_AttachmentsManager& m) {
  std::vector<std::string> out;
  for (QWidget* w : std::initializer_list<QWidget*>{m.Image_Display, m.JvRichEdit_Display, m.Frame_EdgeBrowser1,
                                                    m.Label_UnsupportedFileType, m.Label_CannotDownloadFile})
    if (!w->isHidden()) out.push_back(fromQ(w->objectName()));
  return out;
}

class AttachmentsTest : public itemsTest::ItemsTest {
 protected:
  void SetUp() override {
    ItemsTest::SetUp();
    QDir(toQ(getLocalCacheFolder())).removeRecursively();
    createLocalCacheFolders();
    output.clearLines();
  }
  void TearDown() override {
    QDir(toQ(getLocalCacheFolder())).removeRecursively();
    ItemsTest::TearDown();
  }

  // The output lines since the last look.
  std::vector<std::string> lines() {
    std::vector<std::string> out;
    for (QTextBlock b = output.RichEdit1->document()->begin(); b.isValid(); b = b.next())
      if (!b.text().isEmpty()) out.push_back(fromQ(b.text()));
    output.clearLines();
    return out;
  }
  static bool has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  QString cached(const std::string& relativeName) const { return toQ(getLocalCacheFolder()) + onDisk(relativeName); }
  QString stored(const std::string& relativeName) const {
    return toQ(server->storagePath()) + QLatin1Char('/') + onDisk(relativeName);
  }
  void store(const std::string& relativeName, const QByteArray& bytes) { writeBytes(stored(relativeName), bytes); }
  void cache(const std::string& relativeName, const QByteArray& bytes) { writeBytes(cached(relativeName), bytes); }

  TForm_Output output;
};

}  // namespace attachmentsTest
