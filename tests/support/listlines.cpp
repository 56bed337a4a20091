#include "support/listlines.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

namespace testsupport {

std::vector<std::string> columnTexts(const QTreeWidget* list, int column) {
  std::vector<std::string> out;
  for (int i = 0; i < list->topLevelItemCount(); ++i) out.push_back(list->topLevelItem(i)->text(column).toStdString());
  return out;
}

void selectLineNamed(QTreeWidget* list, const QString& caption) {
  for (int i = 0; i < list->topLevelItemCount(); ++i)
    if (list->topLevelItem(i)->text(0) == caption) {
      list->clearSelection();
      list->topLevelItem(i)->setSelected(true);
      list->setCurrentItem(list->topLevelItem(i));
      return;
    }
  ADD_FAILURE() << "no line " << caption.toStdString();
}

}  // namespace testsupport
