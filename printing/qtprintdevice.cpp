/*
 * Draws a document through one QPrinter: the select and set calls prepare it, beginDocument opens
 * the output and then the painter, and endDocument or abortDocument ends the painter before
 * dealing with the output. An active painter_ is the sign that a document is in progress; without
 * one the drawing calls do nothing, while text can still be measured. current() hands out this
 * device unless setDevice has installed another.
 */
#include "printing/qtprintdevice.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>

#include "platform/printerchoice.h"
#include "platform/qtext.h"

namespace printdevice {
namespace {

// The slot shared by current() and setDevice(); null stands for the program's own device.
PrintDevice*& installed() {
  static PrintDevice* d = nullptr;
  return d;
}

}  // namespace

PrintDevice& current() {
  // Made on first use and kept to the end of the process: its printer outlives the
  // application object, which static destruction would not allow it to.
  static QtPrintDevice* program = new QtPrintDevice;
  // The first call builds a QPrinter even when another device is installed, so the application
  // object must exist by then.
  return installed() ? *installed() : *program;
}

// The device is not owned here: the caller keeps it alive while it is installed. Passing the
// returned pointer back restores the earlier device, and null brings back the program's own.
PrintDevice* setDevice(PrintDevice* device) {
  PrintDevice* old = installed();
  installed() = device;
  return old;
}

}  // namespace printdevice

QtPrintDevice::QtPrintDevice() : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  // The toolkit's default canvas font until a job sets its own.
  const QFont f;
  // pointSize() is -1 for a font sized in pixels; 9 points are used then.
  font_ = {fromQ(f.family()), f.pointSize() > 0 ? f.pointSize() : 9, false};
}

QtPrintDevice::~QtPrintDevice() {
  // Members are destroyed in reverse order, output_ before painter_, so the painter is ended here
  // while both its output and its printer still exist.
  if (painter_.isActive()) painter_.end();
}

void QtPrintDevice::selectPrinter(const std::string& name) {
  printerName_ = name;
  // A path left from selectPdfFile would make beginDocument write to that file instead of the
  // printer.
  pdfPath_.clear();
  printerchoice::usePrinter(*printer_, name, false);
}

void QtPrintDevice::selectPdfFile(const std::string& path) {
  // The path doubles as the printer name in the error messages.
  printerName_ = path;
  pdfPath_ = path;
  printerchoice::usePrinter(*printer_, printerchoice::kSaveAsPdf, false);
}

void QtPrintDevice::setLandscape(bool landscape) {
  printer_->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void QtPrintDevice::setDocumentTitle(const std::string& title) {
  title_ = title;
  printer_->setDocName(toQ(title));
}

bool QtPrintDevice::beginDocument(std::string& error) {
  if (painter_.isActive()) abortDocument();
  std::string reason;
  // The output is opened before the painter, because QPainter::begin starts the document on
  // whatever target the printer has at that moment.
  const bool opened = pdfPath_.empty() ? output_.open(*printer_, printerName_, title_, reason)
                                       : output_.openFile(*printer_, pdfPath_, reason);
  if (!opened) {
    error = reason;
    return false;
  }
  if (painter_.begin(printer_.get())) {
    // A setFont call made between documents only reaches font_; the new painter gets it here.
    painter_.setFont(qfont());
    return true;
  }
  output_.discard();
  if (!pdfPath_.empty() || printerchoice::isSaveAsPdf(printerName_))
    error = "the file " + (pdfPath_.empty() ? fromQ(printer_->outputFileName()) : pdfPath_) + " cannot be written";
  else
    error = "the printer " + printerName_ + " did not accept the job";
  return false;
}

bool QtPrintDevice::newPage(std::string& error) {
  if (!painter_.isActive() || !printer_->newPage()) {
    error = "the printer " + printerName_ + " could not start a new page";
    return false;
  }
  return true;
}

bool QtPrintDevice::endDocument(std::string& error) {
  if (!painter_.isActive()) {
    error = "no print job is in progress";
    return false;
  }
  // The painter ends first: the document is complete only then, and only a complete one may go on
  // to output_.finish.
  if (!painter_.end() || printer_->printerState() == QPrinter::Error) {
    output_.discard();
    error = "the printer " + printerName_ + " could not finish the job";
    return false;
  }
  std::string reason;
  if (!output_.finish(reason)) {
    error = "the printer " + printerName_ + " could not finish the job: " + reason;
    return false;
  }
  return true;
}

void QtPrintDevice::abortDocument() {
  if (painter_.isActive()) painter_.end();
  // The job's own file is all it drew: deleted, nothing reaches the printer or the chosen file.
  output_.discard();
}

int QtPrintDevice::pageWidth() const { return printer_->width(); }
int QtPrintDevice::pageHeight() const { return printer_->height(); }

QFont QtPrintDevice::qfont() const {
  QFont f(toQ(font_.family));
  // QFont refuses point sizes of zero or less, so 1 is the floor.
  f.setPointSize(font_.size > 0 ? font_.size : 1);
  f.setBold(font_.bold);
  return f;
}

void QtPrintDevice::setFont(const PrintFont& font) {
  font_ = font;
  if (painter_.isActive()) painter_.setFont(qfont());
}

int QtPrintDevice::textWidth(const std::string& text) {
  // Measured against the printer, not the screen, so the width is in the units drawText uses.
  return QFontMetrics(qfont(), printer_.get()).horizontalAdvance(toQ(text));
}

int QtPrintDevice::textHeight(const std::string&) {
  return QFontMetrics(qfont(), printer_.get()).height();
}

void QtPrintDevice::drawText(int x, int y, const std::string& text) {
  if (!painter_.isActive()) return;
  // Callers give the top of the text while QPainter wants the baseline: y 100 with an ascent of 30
  // draws at 130.
  painter_.drawText(x, y + painter_.fontMetrics().ascent(), toQ(text));
}

void QtPrintDevice::drawTextClipped(const PrintRect& clip, int x, int y, const std::string& text) {
  if (!painter_.isActive()) return;
  painter_.save();
  // right and bottom lie just outside the rectangle: left 10 and right 50 give a width of 40,
  // pixels 10 to 49. save and restore keep the clip from affecting later drawing.
  painter_.setClipRect(QRect(clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top));
  painter_.drawText(x, y + painter_.fontMetrics().ascent(), toQ(text));
  painter_.restore();
}

void QtPrintDevice::fillRect(const PrintRect& r, unsigned rgb) {
  if (!painter_.isActive()) return;
  // QColor ignores the alpha byte of a QRgb, so the fill is opaque.
  painter_.fillRect(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top), QColor(QRgb(rgb)));
}

void QtPrintDevice::frameRect(const PrintRect& r) {
  if (!painter_.isActive() || r.right <= r.left || r.bottom <= r.top) return;
  painter_.save();
  painter_.setPen(QPen(Qt::black, 0));
  painter_.setBrush(Qt::NoBrush);
  // drawRect's outline reaches one pixel past the given size, hence the minus one: left 10 and
  // right 50 give a width of 39, with the sides at 10 and 49.
  painter_.drawRect(QRect(r.left, r.top, r.right - r.left - 1, r.bottom - r.top - 1));
  painter_.restore();
}

// The end steps back one pixel towards the start on each axis that changes: (0, 0) to (10, 0)
// stops at (9, 0), and (10, 0) to (0, 0) stops at (1, 0).
void QtPrintDevice::drawLine(int x1, int y1, int x2, int y2) {
  if (!painter_.isActive() || (x1 == x2 && y1 == y2)) return;
  // The end point is not drawn.
  const int ex = x2 == x1 ? x2 : (x2 > x1 ? x2 - 1 : x2 + 1);
  const int ey = y2 == y1 ? y2 : (y2 > y1 ? y2 - 1 : y2 + 1);
  painter_.save();
  painter_.setPen(QPen(Qt::black, 0));
  painter_.drawLine(x1, y1, ex, ey);
  painter_.restore();
}

void QtPrintDevice::drawImage(const PrintRect& r, const QImage& image) {
  // The image is stretched to fill the rectangle, whatever its own proportions; an empty rectangle
  // draws nothing.
  if (!painter_.isActive() || image.isNull() || r.right <= r.left || r.bottom <= r.top) return;
  painter_.drawImage(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top), image);
}
