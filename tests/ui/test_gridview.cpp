// The grid viewer's list: one column per cell of the first row, the header row as captions.
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/qtext.h"
#include "ui/gridview.h"
#include "values/csvfile.h"

namespace {

// Fills the rows through the reference from getData, so no file is needed.
CSVFile gridOf(const std::vector<std::vector<std::string>>& rows) {
  CSVFile grid;
  grid.getData() = rows;
  return grid;
}

// "caption|caption" (or "(no columns)"), then "cell|cell" for each list row.
std::vector<std::string> shown(const TForm_GridView& view) {
  const QTreeWidget* list = view.ListView_Data;
  if (list->columnCount() == 0) return {"(no columns)"};
  std::vector<std::string> out(1);
  // The separator goes before each cell but the first, so empty cells stay visible: three empty
  // captions read "||".
  for (int c = 0; c < list->columnCount(); ++c) out[0] += (c ? "|" : "") + fromQ(list->headerItem()->text(c));
  for (int r = 0; r < list->topLevelItemCount(); ++r) {
    std::string row;
    for (int c = 0; c < list->columnCount(); ++c) row += (c ? "|" : "") + fromQ(list->topLevelItem(r)->text(c));
    out.push_back(row);
  }
  return out;
}

// The first row alone sets the column count. After "a", "b", "c" a row of five loses its last two
// cells and a single "x" becomes "x||". An empty first row gives no columns, even with cells in
// the second.
TEST(GridView, ColumnsFollowTheFirstRow) {
  struct Case {
    std::vector<std::vector<std::string>> rows;
    bool header;
    std::vector<std::string> shown;
  } cases[] = {
      {{{"a", "b", "c"}, {"1", "2", "3", "4", "5"}, {"x"}}, false, {"||", "a|b|c", "1|2|3", "x||"}},
      {{{"A", "B"}}, true, {"A|B"}},
      {{{"A", "B"}, {"1"}}, true, {"A|B", "1|"}},
      {{}, false, {"(no columns)"}},
      {{{}, {"a", "b"}}, false, {"(no columns)"}},
  };
  TForm_GridView view;
  EXPECT_EQ(view.windowTitle(), "Data Grid Viewer");
  for (const Case& c : cases) {
    // One view serves all the cases, so setGrid has to replace the columns and lines left by the
    // case before.
    view.setGrid(gridOf(c.rows), c.header);
    EXPECT_EQ(shown(view), c.shown);
  }
  // Columns sized to their texts.
  view.setGrid(gridOf({{"short", "a much longer cell text than the other"}}), false);
  EXPECT_GT(view.ListView_Data->columnWidth(1), view.ListView_Data->columnWidth(0));
}

TEST(GridView, AFileThatCannotBeReadLeavesTheList) {
  TForm_GridView view;
  view.setGrid(gridOf({{"kept"}}), false);
  EXPECT_FALSE(view.loadCsvFile("/nonexistent/file.csv", true));
  // The failed load asked for a header row, yet the caption stays empty and the line stays.
  EXPECT_EQ(shown(view), (std::vector<std::string>{"", "kept"}));
}

}  // namespace
