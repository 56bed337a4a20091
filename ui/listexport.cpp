/*
 * Takes one export from the right check to the written file, and any step can end it. The right
 * and the row count are tested before the dialog is made, so a refused or empty export creates
 * none. A cancelled dialog ends it silently, while a failed write shows a message; both return
 * false.
 */
#include "ui/listexport.h"

#include <QFileDialog>

#include "core/localoptions.h"
#include "operators/operator.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "ui/controls.h"
#include "ui/listviewutils.h"
#include "values/csvfile.h"

QFileDialog* makeExportCSVDialog(QWidget* owner) {
  auto* dialog = makeControl<QFileDialog>(owner, "SaveDialog_ExportCSV");
  dialog->setWindowTitle("Export List to CSV");
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setNameFilters({"CSV Files (*.csv)", "All Files (*.*)"});
  // Completes a name typed without an extension: "stock" becomes "stock.csv".
  dialog->setDefaultSuffix("csv");
  dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
  dialog->setOption(QFileDialog::DontUseNativeDialog, true);
  return dialog;
}

bool exportListAsCSV(QWidget* owner, QFileDialog*& dialog, const QTreeView* listView) {
  if (!currentOperator.checkAllowExportData(true)) return false;
  if (listViewRowCount(listView) == 0) {
    showMessageBox(owner, "No Data to Export", "There is no data to export", MsgIcon::Error, MsgOk);
    return false;
  }
  if (!dialog) dialog = makeExportCSVDialog(owner);
  // The emptiness test keeps front() below from reading an empty list.
  if (showModal(*dialog) != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return false;
  CSVFile csv;
  if (csv.exportListView(fromQ(dialog->selectedFiles().front()), listView, localOptions.openCSV)) return true;
  showMessageBox(owner, "", csv.getLastError(), MsgIcon::Error, MsgOk);
  return false;
}
