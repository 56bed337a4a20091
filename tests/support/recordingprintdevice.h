#pragma once
// A canvas that records what a page job draws, with fixed font metrics: a text is 4 pixels
// high per point of the font size and 2 pixels wide per point for each byte. It installs
// itself as the print device for its lifetime.
#include <string>
#include <vector>

#include "printing/printdevice.h"

namespace testsupport {

class RecordingPrintDevice : public PrintDevice {
 public:
  struct Op {
    enum Kind { Text, ClippedText, Fill, Frame, Line, Image } kind = Text;
    int page = 0;  // from 1
    int x = 0, y = 0;
    PrintRect rect;  // the clip, fill, frame or image; a line from (left, top) to (right, bottom)
    int imageWidth = 0, imageHeight = 0;  // the image's own size in pixels
    std::string text;
    PrintFont font;
    unsigned rgb = 0;
  };

  RecordingPrintDevice(int pageWidth, int pageHeight);
  ~RecordingPrintDevice() override;
  RecordingPrintDevice(const RecordingPrintDevice&) = delete;
  RecordingPrintDevice& operator=(const RecordingPrintDevice&) = delete;

  // The next beginDocument fails with this reason.
  void failNextBegin(const std::string& reason) { beginFailure_ = reason; }

  const std::vector<Op>& ops() const { return ops_; }
  std::vector<Op> ops(Op::Kind kind) const;
  std::vector<std::string> texts() const;  // drawn and clipped texts, in order
  const Op* findText(const std::string& text) const;
  void clear() { ops_.clear(); }
  const std::string& printer() const { return printer_; }
  const std::string& pdfFile() const { return pdfFile_; }  // set by selectPdfFile, cleared by selectPrinter
  const std::string& documentTitle() const { return title_; }
  bool landscape() const { return landscape_; }
  int pages() const { return page_; }
  bool inDocument() const { return inDocument_; }
  int documents() const { return documents_; }

  void selectPrinter(const std::string& name) override {
    printer_ = name;
    pdfFile_.clear();
  }
  void selectPdfFile(const std::string& path) override {
    pdfFile_ = path;
    printer_.clear();
  }
  void setLandscape(bool on) override { landscape_ = on; }
  void setDocumentTitle(const std::string& title) override { title_ = title; }
  bool beginDocument(std::string& error) override;
  bool newPage(std::string& error) override;
  bool endDocument(std::string& error) override;
  void abortDocument() override {
    inDocument_ = false;
    ++aborted_;
  }
  int abortedDocuments() const { return aborted_; }
  int pageWidth() const override { return width_; }
  int pageHeight() const override { return height_; }
  PrintFont font() const override { return font_; }
  void setFont(const PrintFont& font) override { font_ = font; }
  int textWidth(const std::string& text) override;
  int textHeight(const std::string& text) override;
  void drawText(int x, int y, const std::string& text) override;
  void drawTextClipped(const PrintRect& clip, int x, int y, const std::string& text) override;
  void fillRect(const PrintRect& rect, unsigned rgb) override;
  void frameRect(const PrintRect& rect) override;
  void drawLine(int x1, int y1, int x2, int y2) override;
  void drawImage(const PrintRect& rect, const QImage& image) override;

 private:
  Op op(Op::Kind kind) const;
  int width_, height_;
  PrintFont font_{"Sans", 12, false};
  std::vector<Op> ops_;
  std::string printer_, pdfFile_, title_, beginFailure_;
  bool landscape_ = false, inDocument_ = false;
  int page_ = 0, documents_ = 0, aborted_ = 0;
  PrintDevice* previous_ = nullptr;
};

}  // namespace testsupport
