/*
 * Works through the view's model and looks at top-level rows only, comparing displayed text.
 */
#include "support/listlines.h"

#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QTreeView>

#include <gtest/gtest.h>

namespace testsupport {

std::vector<std::string> columnTexts(const QTreeView* list, int column) {
  std::vector<std::string> out;
  const QAbstractItemModel* model = list->model();
  for (int i = 0; i < model->rowCount(); ++i)
    out.push_back(model->data(model->index(i, column), Qt::DisplayRole).toString().toStdString());
  return out;
}

void selectLineNamed(QTreeView* list, const QString& caption) {
  const QAbstractItemModel* model = list->model();
  for (int i = 0; i < model->rowCount(); ++i) {
    const QModelIndex line = model->index(i, 0);
    // The first match wins when captions repeat, and the comparison is exact, including case.
    if (model->data(line, Qt::DisplayRole).toString() == caption) {
      list->clearSelection();
      // Sets the current line and selects its whole row in one step, so code following either one
      // sees the change.
      list->selectionModel()->setCurrentIndex(line, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
      return;
    }
  }
  ADD_FAILURE() << "no line " << caption.toStdString();
}

}  // namespace testsupport
