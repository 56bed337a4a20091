#pragma once
// "Export List" of a list screen: the export right asked interactively, "There is no data to
// export" for an empty list, the save dialog "Export List to CSV" for the file, the list's
// columns and rows written by CSVFile::exportListView and opened afterwards when the per-computer
// option openCSV is on; a failure shows the writer's last error with an empty caption.
//
//   QFileDialog* SaveDialog_ExportCSV = nullptr;   // made at the first export
//   exportListAsCSV(this, SaveDialog_ExportCSV, RzListView_Lines);
class QFileDialog;
class QTreeView;
class QWidget;

// The save dialog, owned by owner and named SaveDialog_ExportCSV: default extension "csv", the
// filters "CSV Files" and "All Files", a file of the same name written over without asking.
QFileDialog* makeExportCSVDialog(QWidget* owner);
// Returns true when a file was written. The save dialog is made (owned by owner) when dialog is
// still null, and kept there for the next export.
bool exportListAsCSV(QWidget* owner, QFileDialog*& dialog, const QTreeView* listView);
