#pragma once
// The view every chart window of the subsystems shows its chart in. A box dragged with the left
// button from left to right zooms into it; one dragged from right to left shows the whole chart
// again; the right button drags the chart along. The chart can be copied to the clipboard as an
// image and saved as a .bmp file, and carries marks: texts over chosen points (a bar's value or
// percentage) that stay with their points when the chart is zoomed, moved or resized.
//
//   auto* view = new ChartView(new QChart, parent);
//   view->chart()->addSeries(series);
//   view->setMarks(series, {QPointF(0, 12.5)}, {"12.5%"});
//   view->showBars("Items Count", {"Books", "Toys"}, {12, 5}, {Qt::red, Qt::blue}, {"12", "5"});
//   view->copyToClipboard();
//   view->saveBitmap("/path/chart.bmp");
#include <QChartView>
#include <QColor>
#include <QPointF>
#include <QStringList>
#include <string>
#include <vector>

class QAbstractSeries;
class QFileDialog;
class QStackedBarSeries;
class QGraphicsSimpleTextItem;
class QRubberBand;

class ChartView : public QChartView {
  Q_OBJECT
 public:
  explicit ChartView(QChart* chart, QWidget* parent = nullptr);
  ~ChartView() override;

  // The chart as it is drawn now, at the view's size.
  QImage chartImage();
  void copyToClipboard();
  // False when the file cannot be written.
  bool saveBitmap(const std::string& fileName);

  // Removes every series and axis (the axes go with their series) and the marks.
  void emptyChart();
  // Replaces the chart's series with one bar series of that name holding one bar per name, in
  // order, each of its own colour (an invalid colour is the chart's own) and with its mark:
  // set i of the stacked series carries bar i's value alone, so that each bar has its colour
  // and its name in the legend. The series is returned.
  QStackedBarSeries* showBars(const QString& seriesName, const QStringList& names, const std::vector<double>& values,
                              const std::vector<QColor>& colours, const QStringList& marks);

  // Replaces the marks: one text per point, in the value space of the series' axes.
  void setMarks(QAbstractSeries* series, const std::vector<QPointF>& points, const QStringList& texts);
  void clearMarks();
  void setMarksVisible(bool visible);
  bool marksVisible() const { return marksVisible_; }
  QStringList markTexts() const;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void placeMarks();

  QRubberBand* band_ = nullptr;
  QPoint boxStart_;
  bool boxing_ = false;
  QPoint panLast_;
  bool panning_ = false;
  QAbstractSeries* markSeries_ = nullptr;
  std::vector<QPointF> markPoints_;
  std::vector<QGraphicsSimpleTextItem*> marks_;
  bool marksVisible_ = true;
};

// "Save" of a chart: the dialog "Save Bitmap Image" (made, owned by owner and named
// SaveDialog_SaveBitmap, at the first save and kept in dialog), then the chart as a .bmp under the
// chosen name; a file that cannot be written says so in an error box with an empty caption.
void saveChartAsBitmap(QWidget* owner, QFileDialog*& dialog, ChartView* chart);
