#pragma once
// The program's printer: QPrinter at the printer's own resolution, drawn with QPainter into a
// PDF file of the job's own that the job's end hands to the printer (printerchoice::PageOutput).
#include <QFont>
#include <QPainter>
#include <QPrinter>

#include <memory>
#include <string>

#include "platform/printerchoice.h"
#include "printing/printdevice.h"

class QtPrintDevice : public PrintDevice {
 public:
  QtPrintDevice();
  ~QtPrintDevice() override;

  void selectPrinter(const std::string& name) override;
  void selectPdfFile(const std::string& path) override;
  void setLandscape(bool landscape) override;
  void setDocumentTitle(const std::string& title) override;
  bool beginDocument(std::string& error) override;
  bool newPage(std::string& error) override;
  bool endDocument(std::string& error) override;
  void abortDocument() override;
  int pageWidth() const override;
  int pageHeight() const override;

  PrintFont font() const override { return font_; }
  void setFont(const PrintFont& font) override;
  int textWidth(const std::string& text) override;
  int textHeight(const std::string& text) override;
  void drawText(int x, int y, const std::string& text) override;
  void drawTextClipped(const PrintRect& clip, int x, int y, const std::string& text) override;
  void fillRect(const PrintRect& rect, unsigned rgb) override;
  void frameRect(const PrintRect& rect) override;
  void drawLine(int x1, int y1, int x2, int y2) override;
  void drawImage(const PrintRect& rect, const QImage& image) override;

 private:
  QFont qfont() const;
  std::unique_ptr<QPrinter> printer_;
  QPainter painter_;
  std::string printerName_;
  std::string pdfPath_;  // not empty: the document goes into this file
  std::string title_;
  printerchoice::PageOutput output_;
  PrintFont font_;
};
