#pragma once
// Receives the links the program opens through the desktop's URL handling
// (QDesktopServices::openUrl) instead of a browser or file manager: for its lifetime it is the
// handler of the schemes given (http and https unless told otherwise), and puts the previous
// handling back after.
//
//   testsupport::LinkRecorder links;
//   openAddressMap(9);
//   EXPECT_EQ(links.encoded(), std::vector<std::string>{"https://maps.example/?q=QX1%203EF"});
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <string>
#include <vector>

namespace testsupport {

class LinkRecorder : public QObject {
  Q_OBJECT
 public:
  explicit LinkRecorder(const QStringList& schemes = {"http", "https"});
  ~LinkRecorder() override;
  LinkRecorder(const LinkRecorder&) = delete;
  LinkRecorder& operator=(const LinkRecorder&) = delete;

  // Every link opened so far, in order.
  const std::vector<QUrl>& urls() const { return urls_; }
  // The same as encoded texts (percent-encoding kept), as displayed texts, and as local files.
  std::vector<std::string> encoded() const;
  std::vector<std::string> texts() const;
  std::vector<std::string> localFiles() const;
  bool empty() const { return urls_.empty(); }
  size_t count() const { return urls_.size(); }
  void clear() { urls_.clear(); }

 public slots:
  void open(const QUrl& url);

 private:
  QStringList schemes_;
  std::vector<QUrl> urls_;
};

}  // namespace testsupport
