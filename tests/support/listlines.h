#pragma once
// Reading and choosing the lines of a list view (a QTreeWidget of top-level lines) in tests.
#include <QString>

#include <string>
#include <vector>

class QTreeWidget;

namespace testsupport {

// The texts of one column, line by line.
std::vector<std::string> columnTexts(const QTreeWidget* list, int column = 0);
// Selects the line whose caption is that text, as a click would; fails the test when none is.
void selectLineNamed(QTreeWidget* list, const QString& caption);

}  // namespace testsupport
