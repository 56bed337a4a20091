#pragma once
// Catches the addresses that the program hands to the desktop: install it for a scheme with
// QDesktopServices::setUrlHandler(scheme, &catcher, "open") and unset it after.
#include <QObject>
#include <QUrl>

#include <vector>

namespace testsupport {

class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  std::vector<QUrl> urls;
 public slots:
  void open(const QUrl& url) { urls.push_back(url); }
};

}  // namespace testsupport
