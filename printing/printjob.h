#pragma once
// A page print job: pages composed on a page printer (or a receipt printer driven as one) from
// texts, table rows, wrapped blocks and Code 39 barcodes, placed down the page at a shared
// vertical position. All positions are device pixels; the geometry is single-precision and
// every conversion to a whole pixel truncates toward zero.
#include <string>
#include <vector>

#include "printing/printdevice.h"

class QImage;

struct TPrintColumn {
  std::string heading;
  int left = 0;
  int width = 0;
  int alignment = 0;  // of the heading: 1 left, 2 right, anything else centred
};

struct TBarcodeChar {
  char character = 0;
  char pattern[10] = {};  // nine of b (narrow bar), w (narrow space), B and W (wide), then 0
};

class PrintJobClass {
 public:
  PrintJobClass();
  ~PrintJobClass() = default;  // does not end a job
  PrintJobClass(const PrintJobClass&) = delete;
  PrintJobClass& operator=(const PrintJobClass&) = delete;

  std::string getLastError() const { return lastError; }
  // The index of the first page printer (the installed printers, then "Save as PDF") named
  // exactly so, or -1.
  static int findPrinterIndex(const std::string& name);
  void setPageWidth(int width) { pageWidthOverride = width; }
  void setBarcodeScale(float narrowScale, float wideScale);

  // From now on every job of this object writes its document into this PDF file instead of
  // printing it: beginJob then neither asks for a printer nor looks one up. Empty: a printer.
  void setPdfOutput(const std::string& path) { pdfOutput = path; }
  const std::string& getPdfOutput() const { return pdfOutput; }

  // Chooses the printer (asking in the Select Printer dialog when ask is set and no printer
  // was chosen there before), starts the document and prints the first page head; false with
  // the last error set when no document was started.
  bool beginJob(const std::string& printerName, bool ask, const std::string& title,
                bool titleOnEachPage, bool pageNumbers, bool landscape);
  // Ends the document; false (after the "Printer Error" box) when the printer did not finish it.
  bool endJob();
  // Abandons the document begun: nothing of it is printed or written (the pages go to the
  // printer only when endJob ends the job).
  void abortJob();
  void newPage(bool newSheet, bool pageNumber);

  void setDefaultFontSize();
  void setFontSize(float size);
  void restoreFontSize();
  void setBold(bool on);
  void setCellBorders(int on) { cellBorders = on; }

  void indentNextColumn(float percent);
  void addColumn(const std::string& heading, float widthPercent);
  void addAlignedColumn(const std::string& heading, float widthPercent, int alignment);
  void clearColumns();
  const std::vector<TPrintColumn>& getColumns() const { return columns; }
  void printColumnHeadings();
  void printCell(int column, const std::string& text);
  void printWrappedCell(int column, bool shaded);

  float getTextHeight();
  float getTextWidth(const std::string& text);
  // Draws the text with its top-left corner at (x, y); x of -1 centres it on the page width.
  // Returns y plus the text's height.
  float printText(float x, float y, const std::string& text);
  float printTextRight(float x, float y, const std::string& text);

  void beginWrappedText(int left, int right);
  void addWrappedText(const std::string& text);
  int getWrappedLineCount() const { return static_cast<int>(wrappedLines.size()); }
  std::string getWrappedLine(int index) const;
  void printWrappedText(bool keepTogether, bool centred);

  // The largest rectangle of the proportions ratioWidth:ratioHeight in the printable area,
  // at its top-left corner.
  void fitRectToPage(PrintRect& rect, int ratioWidth, int ratioHeight) const;
  // The image stretched over the rectangle.
  void drawImage(const PrintRect& rect, const QImage& image);
  void drawBarcode(int x, int y, const std::string& text, bool withText);
  void printBarcode(int x, int y, const std::string& text) { drawBarcode(x, y, text, false); }

  const std::vector<TBarcodeChar>& getBarcodeChars() const { return barcodeChars; }
  int getNarrowBarWidth() const { return narrowBarWidth; }
  int getWideBarWidth() const { return wideBarWidth; }
  float getUnitY() const { return unitY; }
  float getCellSpacing() const { return cellSpacing; }
  int getPageNumber() const { return pageNumber; }

  // The geometry callers read, and may move, to place blocks of their own.
  float y = 0;
  float leftMargin = 0;
  float topMargin = 0;
  float rightEdge = 0;
  float bottomEdge = 0;
  float unitX = 0;
  float lineHeight = 0;
  float rowHeight = 0;
  int barHeight = 0;

 private:
  PrintDevice& device() const { return printdevice::current(); }
  bool selectPrinter(const std::string& printerName, bool ask);
  void drawAt(float x, float y, const std::string& text);
  bool validColumn(int column) const;
  void wrapPiece(const std::string& piece);
  void showPrinterError(const std::string& message) const;

  std::string lastError;
  std::string pdfOutput;
  int cellBorders = 1;
  std::vector<TBarcodeChar> barcodeChars;
  int barcodeX = 0;
  int barcodeY = 0;
  float narrowBarScale = 1.0f;
  float wideBarScale = 1.0f;
  int pageWidthOverride = 0;
  std::string title;
  bool titleOnEachPage = false;
  bool printerRemembered = false;
  std::string rememberedPrinterName;
  std::vector<TPrintColumn> columns;
  float unitY = 0;
  float cellSpacing = 0;
  float nextColumnIndent = 0;
  std::vector<std::string> wrappedLines;
  float wrapLeft = 0;
  float wrapWidth = 0;
  int savedFontSize = 9;
  int narrowBarWidth = 1;
  int wideBarWidth = 3;
  int pageWidth = 0;   // W of the job: the override, else the printer's page width
  int pageNumber = 0;  // counted by the job, 1 on the first page
};
