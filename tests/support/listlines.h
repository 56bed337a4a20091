#pragma once
// Reading and choosing the lines of a list view in tests: either kind of list, a QTreeWidget of
// top-level lines or a RecordListView, read through its model.
#include <QString>

#include <string>
#include <vector>

class QTreeView;

namespace testsupport {

// The texts of one column, line by line.
std::vector<std::string> columnTexts(const QTreeView* list, int column = 0);
// Selects the line whose caption is that text, as a click would; fails the test when none is.
void selectLineNamed(QTreeView* list, const QString& caption);

}  // namespace testsupport
