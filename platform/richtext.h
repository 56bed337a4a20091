#pragma once
// The rich-text editor: a QTextEdit holding a QTextDocument, with the page rectangle used when
// printing it, and RTF files written and read by our own small writer and reader.
#include <QRect>
#include <QTextEdit>
#include <string>

class QPrinter;
class QTextDocument;

// What the page rectangle is computed from: resolution in dots per inch, the physical offsets
// of the printable area and the paper size, all in printer dots.
struct PrinterMetrics {
  int dpiX = 0;
  int dpiY = 0;
  int offsetX = 0;
  int offsetY = 0;
  int pageWidth = 0;
  int pageHeight = 0;
};

// The printer's metrics, with its margins at the printable area's edges.
PrinterMetrics printerMetrics(const QPrinter& printer);

// The rectangle, relative to the printable area, that leaves the given margins (whole inches)
// measured from the paper's edges.
QRect computePageRect(const PrinterMetrics& m, int left, int right, int top, int bottom);

namespace richText {
// The document as RTF text (ANSI code page 1252; other characters as \u escapes).
std::string toRtf(const QTextDocument& document);
// Replaces the document with the RTF text's paragraphs (alignment, font, size, bold, italic,
// underline, strike-out, colour) and its embedded PNG and JPEG pictures (\pict with \pngblip or
// \jpegblip, hex or \bin data), each shown at its \picwgoal by \pichgoal; pictures of other
// kinds are left out. False with a reason for text that is not RTF.
bool fromRtf(const std::string& rtf, QTextDocument& document, std::string* error = nullptr);
}  // namespace richText

class TRichTextEdit : public QTextEdit {
  Q_OBJECT
 public:
  explicit TRichTextEdit(QWidget* parent = nullptr);

  // In printer dots relative to the printable area; empty: the printer's whole printable area.
  QRect pageRect() const { return pageRect_; }
  void setPageRect(const QRect& rect) { pageRect_ = rect; }

  // Writes the document as an RTF file; false when the file cannot be written.
  bool saveToFile(const std::string& path) const;
  // Reads an RTF file into the editor; false with a reason when it cannot be read.
  bool loadFromFile(const std::string& path, std::string* error = nullptr);

  // Prints the whole document inside the page rectangle; the printer must be set up (name, job
  // name). False when the printer cannot be started.
  bool print(QPrinter& printer) const;

 private:
  QRect pageRect_;
};
