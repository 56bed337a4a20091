#pragma once
// The document viewer's PDF frame: a cached PDF file shown in a Qt PDF view, all pages one under
// the other, fitted to the frame's width. A file that cannot be shown leaves the error panel at
// the top of the frame and the reason in getLastError.
//
//   if (!Frame_EdgeBrowser1->showFile(path))
//     writeOutputColoured(Frame_EdgeBrowser1->getLastError(), clRed);
#include <QFrame>

#include <string>

class QLabel;
class QPdfDocument;
class QPdfView;

class TFrame_EdgeBrowser : public QFrame {
  Q_OBJECT
 public:
  explicit TFrame_EdgeBrowser(QWidget* parent = nullptr);
  ~TFrame_EdgeBrowser() override;

  // makeFileUrl then navigate; true when the document is shown.
  bool showFile(const std::string& path);
  // "file://" and the file's absolute path with every "\" made "/" (the characters a file
  // address cannot hold as they are, such as "#", escaped), e.g. "file:///home/a/B.pdf".
  static std::string makeFileUrl(const std::string& path);
  // Loads the file the address names into the view. On failure the last error is "Error loading "
  // + address + ".  " + the error's number + ": " + its reason, and the error panel shows.
  bool navigate(const std::string& url);
  // The error of the last failed navigation; empty after one that succeeded.
  std::string getLastError() const { return lastError_; }

  QPdfDocument* document() const { return document_; }

  QFrame* Panel_EdgeBrowser = nullptr;
  QPdfView* EdgeBrowser1 = nullptr;
  QFrame* Panel_WebView2Error = nullptr;
  QLabel* Label1 = nullptr;

 private:
  QPdfDocument* document_ = nullptr;
  std::string lastError_;
};
