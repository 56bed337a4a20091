/*
 * Takes over the desktop's handling of the chosen schemes and keeps each link in encoded form.
 * Unsetting a handler leaves none behind, so the destructor installs the do-nothing file opener
 * again when "file" was among them.
 */
#include "support/linkrecorder.h"

#include <QDesktopServices>

namespace testsupport {

LinkRecorder::LinkRecorder(QStringList schemes) : schemes_(std::move(schemes)) {
  for (const QString& scheme : schemes_) QDesktopServices::setUrlHandler(scheme, this, "open");
}

LinkRecorder::~LinkRecorder() {
  for (const QString& scheme : schemes_) QDesktopServices::unsetUrlHandler(scheme);
  if (schemes_.contains("file")) installDesktopFileOpener();
}

namespace {

class DesktopFileOpener : public QObject {
  Q_OBJECT
 public slots:
  void open(const QUrl&) {}
};

}  // namespace

void installDesktopFileOpener() {
  // Static because QDesktopServices keeps the pointer after this function returns.
  static DesktopFileOpener opener;
  QDesktopServices::setUrlHandler("file", &opener, "open");
}

void LinkRecorder::open(const QUrl& url) { links.push_back(url.toEncoded().toStdString()); }

}  // namespace testsupport

#include "linkrecorder.moc"
