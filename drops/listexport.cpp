#include "drops/listexport.h"

#include "ui/listexport.h"

// The drops lists use the same steps, dialog and file form as every other list screen.
bool exportListViewToCsv(QWidget* owner, QFileDialog*& saveDialog, const QTreeView* listView) {
  return exportListAsCSV(owner, saveDialog, listView);
}
