#pragma once
// What every list screen shares: keeping a list view's selection and scroll position across a
// refill, sizing its columns to their texts, and a few small cell helpers. A list view is a
// report list of top-level lines with columns, of either kind: a RecordListView (ui/recordlist.h:
// lists that may hold many lines) or a QTreeWidget (short lists in dialogs). Every helper takes
// both, as the QTreeView that each of them is, and behaves alike on both. A list whose lines are
// single lines of text declares uniform row heights (setUniformRowHeights(true)): the view then
// places a line without measuring every line above it.
//
//   auto* state = new ListViewState(ListView_Vans);
//   state->save();
//   ListView_Vans->clear();  ... add the lines ...
//   state->restore();
//   delete state;
//   autoSizeListViewColumns(ListView_Vans, 1.0f, -1);
#include <QStringList>

#include <string>
#include <vector>

class QTreeView;
class QTreeWidgetItem;

// What the helpers read and set on either kind of list.
int listViewRowCount(const QTreeView* listView);
int listViewColumnCount(const QTreeView* listView);
QString listViewCaption(const QTreeView* listView, int column);
QString listViewText(const QTreeView* listView, int row, int column);
// Replaces the columns with these captions; the lines stay.
void setListViewColumns(QTreeView* listView, const QStringList& captions);

class ListViewState {
 public:
  explicit ListViewState(QTreeView* listView) : listView(listView) {}

  // Records the item index, the selected flags (multi-select lists) and the scroll offset.
  // A list without lines records nothing.
  void save();
  // Puts the recorded state back once; a second restore, or one without a save, does nothing.
  void restore();

  bool getHasSavedState() const { return hasSavedState; }
  int getSavedItemIndex() const { return savedItemIndex; }
  int getSavedScrollOffset() const { return savedScrollOffset; }

 private:
  void layOutFromTop();
  int topLineFor(int offset) const;
  void scrollTo(int offset);
  // The current line, leaving the selection to the caller.
  void setCurrent(int line);

  QTreeView* listView;
  bool hasSavedState = false;
  std::vector<bool> savedSelection;
  int savedItemIndex = -1;
  int savedScrollOffset = 0;
  bool busy = false;
};

// The item index of a list view: the first selected line, -1 when none.
int listViewItemIndex(const QTreeView* listView);

// Sizes every column to its longest text (caption included), counted in characters: width =
// round(factor x width of "d" x (characters + 3) + column padding), at most limit when limit >= 0.
// The lines are not laid out for it.
void autoSizeListViewColumns(QTreeView* listView, float factor, int limit);
// Bounds, in characters, that autoSizeListViewColumns keeps a column's length within; 0 = none.
// They last until the columns are replaced.
void setListColumnWidthLimits(QTreeView* listView, int column, int minChars, int maxChars);
// The pixels autoSizeListViewColumns adds to every column: 20 until the per-computer options
// are loaded, which set it to their list padding.
int getListViewColumnPadding();
void setListViewColumnPadding(int pixels);

// Grid lines between the cells of a list, drawn by a delegate that the list is given once;
// setListGridLines switches them (the screens do so by the colour theme: none with a dark one).
// The list's "gridLines" property tells whether they are on.
void installGridLineDelegate(QTreeView* listView);
void setListGridLines(QTreeView* listView, bool on);

// A read-only report list: whole lines, one selected at a time, no tree decoration, and the
// selection drawn as clearly without the focus as with it.
void setReportListStyle(QTreeView* listView);
// Selects the last line and scrolls it fully into view; nothing for an empty list.
void selectLastListItem(QTreeView* listView);
// A QTreeWidget's line: asSubItem false sets its caption (first column); true sets the text in
// its next column.
void addListItemText(QTreeWidgetItem* item, const std::string& text, bool asSubItem);
// "Yes" or "-".
std::string yesOrDash(bool flag);
