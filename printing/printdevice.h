#pragma once
// The printer object and its canvas as page print jobs use them: the program's one printer
// (QPrinter and QPainter), which tests replace with a recording canvas. Positions and sizes
// are device pixels; rectangles run from left/top up to, not including, right/bottom.
#include <string>

class QImage;

struct PrintRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const PrintRect&) const = default;
};

struct PrintFont {
  std::string family;
  int size = 0;  // points
  bool bold = false;
  bool operator==(const PrintFont&) const = default;
};

class PrintDevice {
 public:
  virtual ~PrintDevice() = default;

  // The printer: one of printerchoice's names.
  virtual void selectPrinter(const std::string& name) = 0;
  // Instead of a printer, the next document is written as a PDF file at that path.
  virtual void selectPdfFile(const std::string& path) = 0;
  virtual void setLandscape(bool landscape) = 0;
  virtual void setDocumentTitle(const std::string& title) = 0;
  // Each false with the printer's reason.
  virtual bool beginDocument(std::string& error) = 0;
  virtual bool newPage(std::string& error) = 0;
  virtual bool endDocument(std::string& error) = 0;
  // Abandons the started document: nothing of it reaches the printer or the file.
  virtual void abortDocument() = 0;
  // The printable area of the started document.
  virtual int pageWidth() const = 0;
  virtual int pageHeight() const = 0;

  // The canvas. The font stays from one job to the next.
  virtual PrintFont font() const = 0;
  virtual void setFont(const PrintFont& font) = 0;
  virtual int textWidth(const std::string& text) = 0;
  virtual int textHeight(const std::string& text) = 0;
  // The text's top-left corner at (x, y), without background.
  virtual void drawText(int x, int y, const std::string& text) = 0;
  virtual void drawTextClipped(const PrintRect& clip, int x, int y, const std::string& text) = 0;
  virtual void fillRect(const PrintRect& rect, unsigned rgb) = 0;
  virtual void frameRect(const PrintRect& rect) = 0;
  // A one-pixel line from (x1, y1) up to, not including, (x2, y2).
  virtual void drawLine(int x1, int y1, int x2, int y2) = 0;
  // The image stretched over the rectangle.
  virtual void drawImage(const PrintRect& rect, const QImage& image) = 0;
};

namespace printdevice {
// The device page jobs print on: the program's printer unless a test installed another.
PrintDevice& current();
// Installs a device (not owned); null puts the program's printer back. Returns the one
// installed before (null for the program's printer).
PrintDevice* setDevice(PrintDevice* device);
}  // namespace printdevice
