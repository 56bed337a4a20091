#include "support/linkrecorder.h"

#include <QDesktopServices>

namespace testsupport {

LinkRecorder::LinkRecorder(const QStringList& schemes) : schemes_(schemes) {
  for (const QString& scheme : schemes_) QDesktopServices::setUrlHandler(scheme, this, "open");
}

LinkRecorder::~LinkRecorder() {
  for (const QString& scheme : schemes_) QDesktopServices::unsetUrlHandler(scheme);
}

void LinkRecorder::open(const QUrl& url) { urls_.push_back(url); }

std::vector<std::string> LinkRecorder::encoded() const {
  std::vector<std::string> out;
  for (const QUrl& url : urls_) out.push_back(url.toEncoded().toStdString());
  return out;
}

std::vector<std::string> LinkRecorder::texts() const {
  std::vector<std::string> out;
  for (const QUrl& url : urls_) out.push_back(url.toString().toStdString());
  return out;
}

std::vector<std::string> LinkRecorder::localFiles() const {
  std::vector<std::string> out;
  for (const QUrl& url : urls_) out.push_back(url.toLocalFile().toStdString());
  return out;
}

}  // namespace testsupport
