/*
 * Shows a local PDF in a Qt PDF view and reports failures in a panel above it. A path is first
 * turned into a file address, and navigate loads that address into the one document the view is
 * attached to. Success hides the panel; failure empties the document, records the reason and shows
 * the panel.
 */
#include "attachments/edgebrowser.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfView>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/qtext.h"
#include "ui/controls.h"

namespace {

// What each of the PDF document's errors means, as the error text gives it.
std::string reasonOf(QPdfDocument::Error error) {
  // There is no default case, so a compiler can warn when Qt adds an error; the return after the
  // switch covers such a value at run time.
  switch (error) {
    case QPdfDocument::Error::None: return "No error";
    case QPdfDocument::Error::Unknown: return "The document could not be read";
    case QPdfDocument::Error::DataNotYetAvailable: return "The document's data is not yet available";
    case QPdfDocument::Error::FileNotFound: return "The file was not found";
    case QPdfDocument::Error::InvalidFileFormat: return "The file is not a PDF document, or it is damaged";
    case QPdfDocument::Error::IncorrectPassword: return "The document is protected by a password";
    case QPdfDocument::Error::UnsupportedSecurityScheme: return "The document's security scheme is not supported";
  }
  return "Unknown error";
}

}  // namespace

TFrame_EdgeBrowser::TFrame_EdgeBrowser(QWidget* parent) : QFrame(parent) {
  setObjectName("Frame_EdgeBrowser");
  Panel_EdgeBrowser = makeControl<QFrame>(this, "Panel_EdgeBrowser");
  Panel_WebView2Error = makeControl<QFrame>(Panel_EdgeBrowser, "Panel_WebView2Error");
  Panel_WebView2Error->setFixedHeight(48);
  Panel_WebView2Error->setFrameShape(QFrame::StyledPanel);
  Label1 = makeControl<QLabel>(Panel_WebView2Error, "Label1", "There was a problem displaying the content.");
  Label1->setWordWrap(true);
  auto* errorLayout = new QVBoxLayout(Panel_WebView2Error);
  errorLayout->addWidget(Label1);
  Panel_WebView2Error->hide();

  document_ = new QPdfDocument(this);
  EdgeBrowser1 = makeControl<QPdfView>(Panel_EdgeBrowser, "EdgeBrowser1");
  EdgeBrowser1->setPageMode(QPdfView::PageMode::MultiPage);
  EdgeBrowser1->setZoomMode(QPdfView::ZoomMode::FitToWidth);
  EdgeBrowser1->setDocument(document_);

  auto* panelLayout = new QVBoxLayout(Panel_EdgeBrowser);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  panelLayout->setSpacing(0);
  panelLayout->addWidget(Panel_WebView2Error);
  panelLayout->addWidget(EdgeBrowser1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Panel_EdgeBrowser);
}

TFrame_EdgeBrowser::~TFrame_EdgeBrowser() = default;

std::string TFrame_EdgeBrowser::makeFileUrl(const std::string& path) {
  QString file = toQ(path);
  // Outside Windows a backslash is an ordinary file name character, so it is replaced before
  // QFileInfo splits the path.
  file.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return fromQ(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()).toString());
}

bool TFrame_EdgeBrowser::showFile(const std::string& path) { return navigate(makeFileUrl(path)); }

bool TFrame_EdgeBrowser::navigate(const std::string& url) {
  lastError_.clear();
  const QUrl address(toQ(url));
  // Only files on this computer are shown; any other address is a file that is not there.
  const QPdfDocument::Error error = address.isLocalFile() ? document_->load(address.toLocalFile())
                                                          : QPdfDocument::Error::FileNotFound;
  if (error == QPdfDocument::Error::None) {
    // isHidden tells whether the panel itself was hidden, whereas isVisible would also be false
    // while the frame around it is not yet on screen.
    if (!Panel_WebView2Error->isHidden()) Panel_WebView2Error->hide();
    return true;
  }
  // Drops whatever was loaded before, so an earlier document's pages don't stay under the error
  // message.
  document_->close();
  lastError_ = "Error loading " + url + ".  " + std::to_string(static_cast<int>(error)) + ": " + reasonOf(error);
  Panel_WebView2Error->show();
  return false;
}
