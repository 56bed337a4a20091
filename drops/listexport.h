#pragma once
// The export of a drops list to a CSV file, shared by the drops diary, the drop editor's items
// list and the drop history dialog: the export right asked interactively (with the one-off
// override), "There is no data to export" for an empty list before any dialog, the owner's
// save dialog "Export List to CSV" for the file, the header and the rows as displayed, and the
// file opened afterwards when the per-computer option openCSV is on.
//
//   QFileDialog* SaveDialog_ExportCSV = nullptr;   // the owner's, made at its first export
//   exportListViewToCsv(this, SaveDialog_ExportCSV, ListView_History);
class QFileDialog;
class QTreeView;
class QWidget;

// True when a file was written. The save dialog is made (owned by owner) while saveDialog is
// still null and kept there for the owner's next export.
bool exportListViewToCsv(QWidget* owner, QFileDialog*& saveDialog, const QTreeView* listView);
