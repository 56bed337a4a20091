/*
 * Shows a chart with text marks that stay at their data points, adds mouse zoom and pan, and turns
 * the view into an image for the clipboard or a bitmap file. A bar chart can be built here in one
 * call, which replaces the previous series, axes and marks. The marks are plain graphics items
 * outside the series, so the chart doesn't move them: whatever changes the mapping from values to
 * positions has to be followed by placing them again. One visibility flag, kept across new sets of
 * marks, applies to them all.
 */
#include "invoices/chartview.h"

#include <QAbstractSeries>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <QApplication>
#include <QChart>
#include <QClipboard>
#include <QFileDialog>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QImageWriter>
#include <QMouseEvent>
#include <QPixmap>
#include <QRubberBand>

#include <algorithm>

#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "ui/controls.h"

ChartView::ChartView(QChart* chart, QWidget* parent) : QChartView(chart, parent) {
  setRenderHint(QPainter::Antialiasing);
  // Qt's own rubber band and drag are off because the mouse handlers below do both jobs.
  setRubberBand(QChartView::NoRubberBand);
  setDragMode(QGraphicsView::NoDrag);
  // The chart may lay itself out later than the call that changed it, for instance after new axes;
  // the marks then follow the new plot area.
  connect(chart, &QChart::plotAreaChanged, this, [this] { placeMarks(); });
}

ChartView::~ChartView() = default;

QImage ChartView::chartImage() {
  for (QGraphicsSimpleTextItem* mark : marks_) mark->setVisible(marksVisible_);
  return grab().toImage();
}

void ChartView::copyToClipboard() { QApplication::clipboard()->setImage(chartImage()); }

bool ChartView::saveBitmap(const std::string& fileName) {
  // The format is fixed, so the file is a bitmap whatever the ending of its name.
  QImageWriter writer(toQ(fileName), "bmp");
  return writer.write(chartImage());
}

// ---- bars ------------------------------------------------------------------------------------

void ChartView::emptyChart() {
  // First, because removing the series deletes them and the marks hold a pointer to one.
  clearMarks();
  chart()->removeAllSeries();
  for (QAbstractAxis* axis : chart()->axes()) {
    // Removing an axis hands its ownership back to the caller, hence the delete.
    chart()->removeAxis(axis);
    delete axis;
  }
}

// The values and colours need at least one element per name, as they are read by index without a
// check; marks may be shorter. The chart owns the returned series, which lives until the next
// emptyChart or showBars.
QStackedBarSeries* ChartView::showBars(const QString& seriesName, const QStringList& names,
                                       const std::vector<double>& values, const std::vector<QColor>& colours,
                                       const QStringList& marks) {
  emptyChart();
  auto* series = new QStackedBarSeries;
  series->setName(seriesName);
  const qsizetype count = names.size();
  // One set per bar, zero everywhere but in its own category: 5, 3 and 8 become {5,0,0}, {0,3,0}
  // and {0,0,8}. Stacked, that leaves one full-width bar per category, each with its own colour
  // and legend name.
  for (qsizetype i = 0; i < count; ++i) {
    auto* set = new QBarSet(names[i]);
    QList<qreal> row(count, 0.0);
    row[i] = values[static_cast<size_t>(i)];
    set->append(row);
    series->append(set);
  }
  chart()->addSeries(series);
  const QList<QBarSet*> sets = series->barSets();
  for (qsizetype i = 0; i < count; ++i)
    if (colours[static_cast<size_t>(i)].isValid()) sets[i]->setColor(colours[static_cast<size_t>(i)]);
  // The category axis keeps one of equal names: a name that comes again is told apart by an
  // invisible mark.
  QStringList categories;
  // The loop works on a copy, so the sets keep the plain names. Three equal names get no, one and
  // two marks, and the categories stay as many as the bars.
  for (QString name : names) {
    while (categories.contains(name)) name += QChar(0x200B);
    categories << name;
  }
  auto* x = new QBarCategoryAxis;
  x->append(categories);
  chart()->addAxis(x, Qt::AlignBottom);
  series->attachAxis(x);
  // Both start at zero, so the axis includes the base line of the bars.
  double low = 0, high = 0;
  for (double v : values) {
    low = std::min(low, v);
    high = std::max(high, v);
  }
  auto* y = new QValueAxis;
  // A tenth is left beyond the extremes: -10 and 50 give -11 to 55. With only zeros the range is 0
  // to 1, not empty.
  y->setRange(low < 0 ? low * 1.1 : 0, high > 0 ? high * 1.1 : 1);
  chart()->addAxis(y, Qt::AlignLeft);
  series->attachAxis(y);
  std::vector<QPointF> points;
  // On a category axis bar i is centred at x = i.
  for (qsizetype i = 0; i < count; ++i) points.emplace_back(static_cast<qreal>(i), values[static_cast<size_t>(i)]);
  setMarks(series, points, marks);
  return series;
}

// ---- marks -------------------------------------------------------------------------------------

void ChartView::setMarks(QAbstractSeries* series, const std::vector<QPointF>& points, const QStringList& texts) {
  // Call it once the series is in the chart with its axes, since positions come from them. A point
  // without a text still gets an empty mark, which keeps marks and points matched by index.
  clearMarks();
  markSeries_ = series;
  markPoints_ = points;
  for (size_t i = 0; i < points.size(); ++i) {
    auto* mark = new QGraphicsSimpleTextItem(i < static_cast<size_t>(texts.size()) ? texts[static_cast<qsizetype>(i)]
                                                                                   : QString(),
                                             chart());
    mark->setZValue(10);
    marks_.push_back(mark);
  }
  placeMarks();
}

void ChartView::clearMarks() {
  for (QGraphicsSimpleTextItem* mark : marks_) delete mark;
  marks_.clear();
  markPoints_.clear();
  markSeries_ = nullptr;
}

void ChartView::setMarksVisible(bool visible) {
  marksVisible_ = visible;
  placeMarks();
}

QStringList ChartView::markTexts() const {
  QStringList texts;
  for (const QGraphicsSimpleTextItem* mark : marks_) texts << mark->text();
  return texts;
}

void ChartView::placeMarks() {
  // Only the pointer is compared, so this also holds for a series that has since been removed from
  // the chart.
  if (!markSeries_ || !chart()->series().contains(markSeries_)) {
    for (QGraphicsSimpleTextItem* mark : marks_) mark->setVisible(false);
    return;
  }
  const QRectF plot = chart()->plotArea();
  for (size_t i = 0; i < marks_.size(); ++i) {
    QGraphicsSimpleTextItem* mark = marks_[i];
    const QPointF at = chart()->mapToPosition(markPoints_[i], markSeries_);
    const QRectF box = mark->boundingRect();
    // Centred, with a gap of 2 above the point: a 40 by 12 text for a point at (100, 80) goes to
    // (80, 66).
    mark->setPos(at.x() - box.width() / 2, at.y() - box.height() - 2);
    mark->setVisible(marksVisible_ && plot.contains(at));
  }
}

void ChartView::resizeEvent(QResizeEvent* event) {
  // The base class resizes the chart first; the marks need the new geometry.
  QChartView::resizeEvent(event);
  placeMarks();
}

// ---- zoom and pan ------------------------------------------------------------------------------

void ChartView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    boxStart_ = event->position().toPoint();
    boxing_ = true;
    if (!band_) band_ = new QRubberBand(QRubberBand::Rectangle, viewport());
    band_->setGeometry(QRect(boxStart_, QSize()));
    band_->show();
    event->accept();
    return;
  }
  if (event->button() == Qt::RightButton) {
    panLast_ = event->position().toPoint();
    panning_ = true;
    event->accept();
    return;
  }
  QChartView::mousePressEvent(event);
}

void ChartView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (boxing_) {
    band_->setGeometry(QRect(boxStart_, at).normalized());
    event->accept();
    return;
  }
  if (panning_) {
    const QPoint step = at - panLast_;
    // Dragging right moves the visible range left, so the chart follows the pointer. The vertical
    // sign is not turned, because scroll counts upwards and widget coordinates downwards.
    chart()->scroll(-step.x(), step.y());
    panLast_ = at;
    // A pan need not change the plot area, so its signal can't be relied on here.
    placeMarks();
    event->accept();
    return;
  }
  QChartView::mouseMoveEvent(event);
}

void ChartView::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (boxing_ && event->button() == Qt::LeftButton) {
    boxing_ = false;
    band_->hide();
    // Normalized for its size and area only; the direction is read from the raw points. From x 50
    // to 200 zooms in, from 200 to 50 resets, whatever the vertical movement.
    const QRect box = QRect(boxStart_, at).normalized();
    // A click, or a box too small to read, changes nothing.
    if (box.width() > 4 && box.height() > 4) {
      if (at.x() > boxStart_.x())
        chart()->zoomIn(chart()->mapFromScene(mapToScene(box)).boundingRect());
      else
        chart()->zoomReset();
      placeMarks();
    }
    event->accept();
    return;
  }
  // A release is taken only if its press started the pan here; others go to the base class.
  if (panning_ && event->button() == Qt::RightButton) {
    panning_ = false;
    event->accept();
    return;
  }
  QChartView::mouseReleaseEvent(event);
}

void saveChartAsBitmap(QWidget* owner, QFileDialog*& dialog, ChartView* chart) {
  // Made at the first save and kept in the caller's pointer for later ones.
  if (!dialog) {
    dialog = makeControl<QFileDialog>(owner, "SaveDialog_SaveBitmap");
    dialog->setWindowTitle("Save Bitmap Image");
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setNameFilters({"Bitmap Files (*.bmp)", "All Files (*.*)"});
    dialog->setDefaultSuffix("bmp");
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
  }
  if (showModal(*dialog) != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return;
  const std::string name = fromQ(dialog->selectedFiles().front());
  if (!chart->saveBitmap(name)) showMessageBox("", "Unable to create " + name, MsgIcon::Error);
}
