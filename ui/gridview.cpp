/*
 * Rebuilds the list whole from a stored grid. A CSV file and a ready grid take the same path: the
 * rows and the heading flag are kept in the dialog, then fillList makes columns and lines from
 * those two alone. Until one of them has succeeded, the list has no columns.
 */
#include "ui/gridview.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/outputsink.h"
#include "platform/qtext.h"
#include "ui/controls.h"
#include "ui/listviewutils.h"

TForm_GridView* Form_GridView = nullptr;

TForm_GridView::TForm_GridView(QWidget* parent) : QDialog(parent) {
  setObjectName("Form_GridView");
  setWindowTitle("Data Grid Viewer");
  resize(635, 299);

  ListView_Data = makeControl<QTreeWidget>(this, "ListView_Data");
  ListView_Data->setRootIsDecorated(false);
  ListView_Data->setUniformRowHeights(true);
  ListView_Data->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListView_Data->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListView_Data->setSelectionMode(QAbstractItemView::SingleSelection);
  ListView_Data->setAllColumnsShowFocus(true);
  ListView_Data->setColumnCount(0);
  ListView_Data->setHeaderLabels({});
  // Grid lines between the cells.
  ListView_Data->setStyleSheet("QTreeView::item { border-right: 1px solid palette(mid); "
                               "border-bottom: 1px solid palette(mid); }");
  // The selection stays visible when the list loses the focus.
  QPalette pal = ListView_Data->palette();
  pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
  pal.setColor(QPalette::Inactive, QPalette::HighlightedText, pal.color(QPalette::Active, QPalette::HighlightedText));
  ListView_Data->setPalette(pal);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(ListView_Data);
}

TForm_GridView::~TForm_GridView() {
  // The global may point at another viewer, which must stay reachable when this one goes.
  if (Form_GridView == this) Form_GridView = nullptr;
}

bool TForm_GridView::loadCsvFile(const std::string& path, bool header) {
  if (!grid.load(path)) {
    writeOutput(grid.getLastError());
    return false;
  }
  firstRowIsHeader = header;
  fillList();
  return true;
}

void TForm_GridView::setGrid(const CSVFile& source, bool header) {
  grid = source;
  firstRowIsHeader = header;
  fillList();
}

void TForm_GridView::fillList() {
  ListView_Data->clear();
  // clear() removes only the lines; without this, an empty grid would return below with the old
  // headings still showing.
  ListView_Data->setColumnCount(0);
  const int columns = grid.getColumnCount();
  if (grid.getRowCount() == 0 || columns == 0) return;
  QStringList captions;
  for (int c = 0; c < columns; ++c) captions << (firstRowIsHeader ? toQ(grid.getCell(c, 0)) : QString());
  ListView_Data->setColumnCount(columns);
  ListView_Data->setHeaderLabels(captions);
  QList<QTreeWidgetItem*> items;
  // With a heading row, 4 grid rows give 3 lines; a heading row alone gives columns without lines.
  for (int r = firstRowIsHeader ? 1 : 0; r < grid.getRowCount(); ++r) {
    auto* item = new QTreeWidgetItem;
    for (int c = 0; c < columns; ++c) item->setText(c, toQ(grid.getCell(c, r)));
    items << item;
  }
  // One call inserts all lines and hands their ownership to the list.
  ListView_Data->addTopLevelItems(items);
  // Measures the texts, so it must follow the lines; -1 sets no upper limit on a width.
  autoSizeListViewColumns(ListView_Data, 1.0f, -1);
}
