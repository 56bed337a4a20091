/*
 * Turns print calls into drawing on the current PrintDevice, measuring text in that device's font.
 * beginJob must succeed first, because it sets the geometry, font, bar widths and first page head
 * the drawing methods rely on; endJob or abortJob then closes the document. Headings, cells and
 * wrapped blocks share y: they draw at it, move it down and call newPage when the next piece would
 * pass bottomEdge. Wrapped lines are collected first, then drawn by printWrappedText or
 * printWrappedCell. Plain text, barcodes and images go where the caller says and leave y alone.
 */
#include "printing/printjob.h"

#include <cassert>
#include <cstring>

#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/printerchoice.h"
#include "platform/qtext.h"
#include "printing/selectprinter.h"
#include "values/utilities.h"

namespace {

constexpr unsigned kSilver = 0xC0C0C0;

int trunc(float v) { return static_cast<int>(v); }

// Code 39: each character's nine elements, bar first, n narrow and w wide.
struct Code39Entry {
  char character;
  const char* widths;
};
// Even positions are bars and odd ones spaces. Three of the nine elements are wide in each entry,
// so all characters come out equally wide. '*' is the start and stop character that drawBarcode
// puts around the text.
constexpr Code39Entry kCode39[] = {
    {'0', "nnnwwnwnn"}, {'1', "wnnwnnnnw"}, {'2', "nnwwnnnnw"}, {'3', "wnwwnnnnn"},
    {'4', "nnnwwnnnw"}, {'5', "wnnwwnnnn"}, {'6', "nnwwwnnnn"}, {'7', "nnnwnnwnw"},
    {'8', "wnnwnnwnn"}, {'9', "nnwwnnwnn"}, {'A', "wnnnnwnnw"}, {'B', "nnwnnwnnw"},
    {'C', "wnwnnwnnn"}, {'D', "nnnnwwnnw"}, {'E', "wnnnwwnnn"}, {'F', "nnwnwwnnn"},
    {'G', "nnnnnwwnw"}, {'H', "wnnnnwwnn"}, {'I', "nnwnnwwnn"}, {'J', "nnnnwwwnn"},
    {'K', "wnnnnnnww"}, {'L', "nnwnnnnww"}, {'M', "wnwnnnnwn"}, {'N', "nnnnwnnww"},
    {'O', "wnnnwnnwn"}, {'P', "nnwnwnnwn"}, {'Q', "nnnnnnwww"}, {'R', "wnnnnnwwn"},
    {'S', "nnwnnnwwn"}, {'T', "nnnnwnwwn"}, {'U', "wwnnnnnnw"}, {'V', "nwwnnnnnw"},
    {'W', "wwwnnnnnn"}, {'X', "nwnnwnnnw"}, {'Y', "wwnnwnnnn"}, {'Z', "nwwnwnnnn"},
    {'-', "nwnnnnwnw"}, {'.', "wwnnnnwnn"}, {' ', "nwwnnnwnn"}, {'$', "nwnwnwnnn"},
    {'/', "nwnwnnnwn"}, {'+', "nwnnnwnwn"}, {'%', "nnnwnwnwn"}, {'*', "nwnnwnwnn"},
};

// Delphi's Trim: blanks and control characters off both ends.
std::string trimmed(const std::string& s) {
  // The casts to unsigned char matter: where char is signed, the bytes of non-ASCII letters would
  // be negative and be cut off as blanks.
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return s.substr(b, e - b);
}

}  // namespace

// Merges width and bar/space role into one letter per element: 'A', "wnnnnwnnw", becomes
// "BwbwbWbwB". The tenth byte stays 0 and ends the string.
PrintJobClass::PrintJobClass() {
  for (const Code39Entry& e : kCode39) {
    TBarcodeChar c;
    c.character = e.character;
    for (int i = 0; i < 9; ++i) {
      const bool wide = e.widths[i] == 'w';
      c.pattern[i] = i % 2 == 0 ? (wide ? 'B' : 'b') : (wide ? 'W' : 'w');
    }
    barcodeChars.push_back(c);
  }
}

int PrintJobClass::findPrinterIndex(const std::string& name) {
  return printerchoice::findPagePrinterIndex(name);
}

// Takes effect at the next beginJob, which works out the bar widths from these factors.
void PrintJobClass::setBarcodeScale(float narrowScale, float wideScale) {
  narrowBarScale = narrowScale;
  wideBarScale = wideScale;
}

void PrintJobClass::showPrinterError(const std::string& message) const {
  showMessageBox("Printer Error", message, MsgIcon::Error);
}

// Settles the name, then checks it against the page printers before the device is touched. Each
// refusal sets lastError and leaves the device's printer as it was.
bool PrintJobClass::selectPrinter(const std::string& printerName, bool ask) {
  if (printerchoice::pagePrinterNames().empty()) {
    lastError = "No printers are installed.";
    return false;
  }
  std::string name;
  // A printer picked in the dialog stands for all later jobs of this object, whatever name they
  // pass and whether or not they ask.
  if (printerRemembered) {
    name = rememberedPrinterName;
  } else {
    name = printerName;
    if (ask) {
      TForm_SelectPrinter dialog;
      const bool ready = dialog.setup("Select Printer", printerName);
      if (ready) showModal(dialog);
      if (!ready || !dialog.wasSelected()) {
        lastError = "No printer was selected";
        return false;
      }
      name = dialog.getPrinterName();
      rememberedPrinterName = name;
      printerRemembered = true;
    }
  }
  if (name.empty()) {
    lastError = "No printer specified.";
    return false;
  }
  if (findPrinterIndex(name) < 0) {
    lastError = "The specified printer was not found, please check the printer is operational.";
    return false;
  }

  device().selectPrinter(name);
  return true;
}

// The order matters: output, orientation and title are set before the document starts, and the
// page size is read only afterwards, since the device reports it for the started document. On
// false no document is open, so there is nothing to end or abort.
bool PrintJobClass::beginJob(const std::string& printerName, bool ask, const std::string& jobTitle,
                             bool onEachPage, bool pageNumbers, bool landscape) {
  PrintDevice& d = device();
  if (!pdfOutput.empty()) {
    d.selectPdfFile(pdfOutput);
  } else if (!selectPrinter(printerName, ask)) {
    return false;
  }
  d.setLandscape(landscape);
  wrappedLines.clear();
  title = jobTitle;
  titleOnEachPage = onEachPage;
  d.setDocumentTitle(title);
  // A document that cannot start is refused here: nothing could be drawn on it.
  std::string reason;
  if (!d.beginDocument(reason)) {
    lastError = "Unable to start the print job: " + reason;
    return false;
  }
  pageNumber = 1;

  // The override replaces the width only; the height still comes from the device.
  pageWidth = pageWidthOverride != 0 ? pageWidthOverride : d.pageWidth();
  const int pageHeight = d.pageHeight();
  // With a page of 4000 by 6000 pixels, the margins are 100 and 100, the edges 3900 and 5900,
  // unitX 38, unitY 58 and cellSpacing 15.2. Column widths are thus percentages of the space
  // between the margins.
  leftMargin = static_cast<float>(pageWidth) / 40.0f;
  rightEdge = static_cast<float>(pageWidth) - leftMargin;
  topMargin = static_cast<float>(pageHeight) / 60.0f;
  bottomEdge = static_cast<float>(pageHeight) - topMargin;
  unitX = (rightEdge - leftMargin) / 100.0f;
  unitY = (bottomEdge - topMargin) / 100.0f;
  cellSpacing = 0.4f * unitX;

  // The line height and the first page head use the job's own font, not whatever an earlier
  // job left on the canvas.
  d.setFont({"Arial", 9, false});
  lineHeight = static_cast<float>(d.textHeight("0")) + 2.0f * cellSpacing;

  // The started document already has its first page, so this prints only the head and leaves the
  // page number at 1. It needs lineHeight, as does clearColumns, which copies it into rowHeight.
  newPage(false, pageNumbers);
  nextColumnIndent = 0;
  clearColumns();

  d.setFont({"Arial", d.font().size, d.font().bold});
  setDefaultFontSize();
  // Makes a restoreFontSize without an earlier size change give 9 points.
  savedFontSize = 9;

  barHeight = trunc(lineHeight - 2.0f * cellSpacing);
  // One pixel of narrow bar for each full thousand of page width, at least one: 4960 gives 4, so
  // at scale 1 narrow bars are 4 pixels and wide ones 12.
  int n = pageWidth / 1000;
  if (n == 0) n = 1;
  narrowBarWidth = trunc(static_cast<float>(n) * narrowBarScale);
  wideBarWidth = trunc(3.0f * static_cast<float>(n) * wideBarScale);
  return true;
}

void PrintJobClass::abortJob() {
  device().abortDocument();
  columns.clear();
}

// The columns are dropped even when the device reports a failure, so the next job starts without
// them.
bool PrintJobClass::endJob() {
  std::string reason;
  const bool ended = device().endDocument(reason);
  if (!ended) showPrinterError(reason);
  columns.clear();
  return ended;
}

// Puts y back to the top for the new page. A refused sheet is reported, but the page number and y
// move on all the same.
void PrintJobClass::newPage(bool newSheet, bool withPageNumber) {
  if (newSheet) {
    std::string reason;
    if (!device().newPage(reason)) showPrinterError(reason);
    ++pageNumber;
  }
  y = topMargin;
  if (withPageNumber) drawAt(leftMargin, y, "Page " + std::to_string(pageNumber));
  if (titleOnEachPage) printText(-1, y, title);
  // Reserves two line heights for the head even when neither number nor title is printed, so the
  // body starts at the same height on each page.
  y += 2.0f * lineHeight;
}

void PrintJobClass::setDefaultFontSize() {
  PrintFont f = device().font();
  savedFontSize = f.size;
  f.size = 9;
  device().setFont(f);
}

// Only one earlier size is kept: after setFontSize(12) and setFontSize(14), restoreFontSize gives
// 12. Fractions are cut off, so 10.7 sets 10.
void PrintJobClass::setFontSize(float size) {
  PrintFont f = device().font();
  savedFontSize = f.size;
  f.size = trunc(size);
  device().setFont(f);
}

void PrintJobClass::restoreFontSize() {
  PrintFont f = device().font();
  f.size = savedFontSize;
  device().setFont(f);
}

void PrintJobClass::setBold(bool on) {
  PrintFont f = device().font();
  f.bold = on;
  device().setFont(f);
}

// Held until the next column is added, which uses it up. It needs unitX, so call it after
// beginJob.
void PrintJobClass::indentNextColumn(float percent) { nextColumnIndent = percent * unitX; }

void PrintJobClass::addColumn(const std::string& heading, float widthPercent) {
  addAlignedColumn(heading, widthPercent, 0);
}

// Each column starts where the one before ends. With leftMargin 100 and unitX 38, widths of 20 and
// 30 percent give 100 to 860 and 860 to 2000; an indent of 5 before the second moves its left to
// 1050.
void PrintJobClass::addAlignedColumn(const std::string& heading, float widthPercent, int alignment) {
  TPrintColumn c;
  c.heading = heading;
  c.left = columns.empty() ? trunc(leftMargin) : columns.back().left + columns.back().width;
  if (nextColumnIndent != 0) {
    c.left = trunc(static_cast<float>(c.left) + nextColumnIndent);
    nextColumnIndent = 0;
  }
  c.width = trunc(unitX * widthPercent);
  c.alignment = alignment;
  columns.push_back(c);
}

void PrintJobClass::clearColumns() {
  columns.clear();
  rowHeight = lineHeight;
}

void PrintJobClass::printColumnHeadings() {
  // The break comes before bold is switched on, so the page head keeps the normal weight.
  if (y + lineHeight > bottomEdge) newPage(true, true);
  const int top = trunc(y);
  const int bottom = trunc(y + lineHeight);
  setBold(true);
  for (const TPrintColumn& c : columns) {
    device().fillRect({c.left, top, c.left + c.width, bottom}, kSilver);
    float offset = 0;
    if (c.alignment != 1) {
      // The room left beside the heading: a column of 760 with spacing 15.2 and a heading of 200
      // leaves 529.6. Right alignment shifts by all of it, centring by half, 264.8.
      offset = static_cast<float>(c.width) - 2.0f * cellSpacing - getTextWidth(c.heading);
      if (c.alignment != 2) offset /= 2.0f;
    }
    drawAt(static_cast<float>(c.left) + cellSpacing + offset, y + cellSpacing, c.heading);
  }
  setBold(false);
  y += lineHeight;
}

// A wrong index stops a build with asserts enabled; with NDEBUG the callers simply skip the cell.
bool PrintJobClass::validColumn(int column) const {
  const bool ok = column >= 0 && column < static_cast<int>(columns.size());
  assert(ok && "a cell placed outside the table's columns");
  return ok;
}

// Cells of a row share y, so the last column must be printed last: only that cell moves y down.
void PrintJobClass::printCell(int column, const std::string& text) {
  if (!validColumn(column)) return;
  if (y + rowHeight > bottomEdge) newPage(true, true);
  const int th = device().textHeight("0");
  StringList lines;
  lines.split(text, "\n");
  const TPrintColumn& c = columns[static_cast<size_t>(column)];
  for (int k = 0; k < lines.count(); ++k) {
    PrintRect r;
    r.left = c.left;
    r.top = trunc(y + static_cast<float>(k * (th + 1)));
    r.right = r.left + c.width;
    // The extra pixel lets the frame overlap the top line of the next row, so both share one
    // border line.
    r.bottom = r.top + trunc(rowHeight + 1.0f);
    device().drawTextClipped(r, r.left + trunc(cellSpacing), r.top + trunc(cellSpacing), lines.get(k));
    if (k == 0 && cellBorders > 0) device().frameRect(r);
  }
  if (column == static_cast<int>(columns.size()) - 1) y += rowHeight;
}

// Draws the lines gathered since beginWrappedText, so collect each cell's text just before its
// call. rowHeight grows to the tallest cell so far: four lines of 50 with spacing 15.2 need 230.4.
// Shaded cells are silver and bold, without a frame.
void PrintJobClass::printWrappedCell(int column, bool shaded) {
  if (!validColumn(column)) return;
  const int th = device().textHeight("0");
  const float h = static_cast<float>(getWrappedLineCount() * th) + 2.0f * cellSpacing;
  if (h > rowHeight) rowHeight = h;
  if (y + rowHeight > bottomEdge) newPage(true, true);
  const TPrintColumn& c = columns[static_cast<size_t>(column)];
  PrintRect r;
  r.left = c.left;
  r.top = trunc(y);
  r.right = r.left + c.width;
  r.bottom = trunc(static_cast<float>(r.top) + rowHeight + 1.0f);
  if (shaded) {
    device().fillRect(r, kSilver);
    setBold(true);
  }
  for (int k = 0; k < getWrappedLineCount(); ++k)
    printText(static_cast<float>(r.left) + cellSpacing,
              y + cellSpacing + static_cast<float>(k * th), wrappedLines[static_cast<size_t>(k)]);
  if (shaded)
    setBold(false);
  else
    device().frameRect(r);
  if (column == static_cast<int>(columns.size()) - 1) {
    y += rowHeight;
    // The next row starts from the normal height again instead of inheriting this one's.
    rowHeight = lineHeight;
  }
}

float PrintJobClass::getTextHeight() { return static_cast<float>(device().textHeight("0")); }

float PrintJobClass::getTextWidth(const std::string& text) {
  return static_cast<float>(device().textWidth(text));
}

void PrintJobClass::drawAt(float x, float atY, const std::string& text) {
  device().drawText(trunc(x), trunc(atY), text);
}

float PrintJobClass::printText(float x, float atY, const std::string& text) {
  // Exactly -1 asks for centring: a text 600 wide on a page of 4000 starts at 1700.
  if (x == -1.0f) x = (static_cast<float>(pageWidth) - getTextWidth(text)) / 2.0f;
  drawAt(x, atY, text);
  return atY + static_cast<float>(device().textHeight(text));
}

float PrintJobClass::printTextRight(float x, float atY, const std::string& text) {
  return printText(x - getTextWidth(text), atY, text);
}

// Starts an empty block. Later addWrappedText calls append to it, and it must come first because
// it sets the width they wrap to.
void PrintJobClass::beginWrappedText(int left, int right) {
  wrappedLines.clear();
  wrapLeft = static_cast<float>(left);
  wrapWidth = static_cast<float>(right - left);
}

// Each line feed ends a line and carriage returns are dropped. "a\n\nb" gives three lines, the
// middle one empty; a final line feed adds none, and empty text adds nothing.
void PrintJobClass::addWrappedText(const std::string& text) {
  size_t start = 0;
  while (start < text.size()) {
    const size_t lf = text.find('\n', start);
    const size_t end = lf == std::string::npos ? text.size() : lf + 1;
    std::string piece;
    for (size_t i = start; i < end; ++i)
      if (text[i] != '\r' && text[i] != '\n') piece += text[i];
    wrapPiece(piece);
    start = end;
  }
}

// Breaks at the last blank that still fits. With room for ten equally wide characters, "red green
// blue" becomes "red green " and "blue"; the blank stays on the first line and is measured with
// it.
void PrintJobClass::wrapPiece(const std::string& piece) {
  std::string s = piece;
  for (;;) {
    if (getTextWidth(s) <= wrapWidth) {
      wrappedLines.push_back(s);
      return;
    }
    size_t at = 0;
    // Stops at index 1: a blank in front would give no progress, and 0 is kept to mean that no
    // break was found.
    for (size_t i = s.empty() ? 0 : s.size() - 1; i >= 1; --i) {
      if (s[i] == ' ' && getTextWidth(s.substr(0, i + 1)) <= wrapWidth) {
        at = i;
        break;
      }
    }
    if (at == 0) {
      wrappedLines.push_back(s);  // no blank fits: the line overflows whole
      return;
    }
    wrappedLines.push_back(s.substr(0, at + 1));
    s = trimmed(s.substr(at));
  }
}

std::string PrintJobClass::getWrappedLine(int index) const {
  if (index < 0 || index >= getWrappedLineCount()) return {};
  return wrappedLines[static_cast<size_t>(index)];
}

// keepTogether moves the block to a new page when it would not fit below y; one taller than a page
// still breaks between lines. The lines are kept, so the block can be printed again.
void PrintJobClass::printWrappedText(bool keepTogether, bool centred) {
  const float lh = getTextHeight();
  if (keepTogether && y + static_cast<float>(getWrappedLineCount()) * lh > bottomEdge)
    newPage(true, true);
  for (const std::string& line : wrappedLines) {
    if (y + lh > bottomEdge) newPage(true, true);
    const float x = centred ? wrapLeft + (wrapWidth - getTextWidth(line)) / 2.0f : wrapLeft;
    printText(x, y, line);
    y += lh;
  }
}

void PrintJobClass::fitRectToPage(PrintRect& rect, int a, int b) const {
  // Ratios below 1 count as 1, which avoids division by zero, and the wider type keeps the
  // products below from overflowing int.
  const long long ra = a < 1 ? 1 : a;
  const long long rb = b < 1 ? 1 : b;
  rect.left = trunc(leftMargin);
  rect.top = trunc(topMargin);
  // Fills the longer side first and falls back to the other if the result sticks out. In an area
  // from 100 to 3900 across and 100 to 5900 down, 2:1 ends at 3900, 2000; 1:1 first reaches 5900
  // across, so it is cut to 3900, 3900.
  if (rb < ra) {
    rect.right = trunc(rightEdge);
    rect.bottom = static_cast<int>(rect.top + rb * (rect.right - rect.left) / ra);
    if (static_cast<float>(rect.bottom) > bottomEdge) {
      rect.bottom = trunc(bottomEdge);
      rect.right = static_cast<int>(rect.left + ra * (rect.bottom - rect.top) / rb);
    }
  } else {
    rect.bottom = trunc(bottomEdge);
    rect.right = static_cast<int>(rect.left + ra * (rect.bottom - rect.top) / rb);
    if (static_cast<float>(rect.right) > rightEdge) {
      rect.right = trunc(rightEdge);
      rect.bottom = static_cast<int>(rect.top + rb * (rect.right - rect.left) / ra);
    }
  }
}

void PrintJobClass::drawImage(const PrintRect& rect, const QImage& image) { device().drawImage(rect, image); }

void PrintJobClass::drawBarcode(int x, int atY, const std::string& text, bool withText) {
  // The table holds capitals only, so small letters would otherwise be skipped.
  const std::string upper = fromQ(toQ(text).toUpper());
  barcodeX = x;
  barcodeY = atY;
  const std::string chars = "*" + upper + "*";
  for (const char ch : chars) {
    const TBarcodeChar* entry = nullptr;
    for (const TBarcodeChar& c : barcodeChars)
      if (c.character == ch) entry = &c;
    // A character without a pattern leaves no mark and no gap.
    if (!entry) continue;
    for (int i = 0; i < 9; ++i) {
      const char e = entry->pattern[i];
      if (e == 'b' || e == 'B') {
        const int lines = e == 'b' ? narrowBarWidth : wideBarWidth;
        // A bar is built from adjacent one-pixel lines, with barcodeX moving on after each.
        for (int l = 0; l < lines; ++l) {
          const int lx = trunc(static_cast<float>(barcodeX) + cellSpacing);
          device().drawLine(lx, trunc(static_cast<float>(barcodeY) + cellSpacing), lx,
                            barcodeY + barHeight - 1);
          ++barcodeX;
        }
      } else {
        barcodeX += e == 'w' ? narrowBarWidth : wideBarWidth;
      }
      // A narrow space separates the characters. With widths 4 and 12 each takes 6*4 + 3*12 + 4 =
      // 64 pixels, so "AB" with its two asterisks takes 256.
      barcodeX += narrowBarWidth;
    }
  }
  // The caption shows the capitals without the asterisks, starting at x just below the bars.
  if (withText) printText(static_cast<float>(x), static_cast<float>(atY + barHeight), upper);
}
