#pragma once
// Records the links the program hands to the desktop (QDesktopServices::openUrl) for the schemes
// given, instead of opening them; the desktop's own handling comes back when it goes.
//
//   testsupport::LinkRecorder links;               // http and https
//   ... click what opens a web page ...
//   EXPECT_EQ(links.links, std::vector<std::string>{"https://example.org/?goto=help"});
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <string>
#include <vector>

namespace testsupport {

// The test desktop's file opener, installed by the test main: a file address handed to the
// desktop counts as opened (a CSV opened after an export), as on a computer with a spreadsheet
// program. A LinkRecorder of "file" stands in for it while it lives; a test that needs a desktop
// with no opener unsets the "file" handler and puts this back afterwards.
void installDesktopFileOpener();

class LinkRecorder : public QObject {
  Q_OBJECT
 public:
  explicit LinkRecorder(QStringList schemes = {"http", "https"});
  ~LinkRecorder() override;
  LinkRecorder(const LinkRecorder&) = delete;
  LinkRecorder& operator=(const LinkRecorder&) = delete;

  std::vector<std::string> links;  // each link as encoded, in the order opened

 public slots:
  void open(const QUrl& url);

 private:
  QStringList schemes_;
};

}  // namespace testsupport
