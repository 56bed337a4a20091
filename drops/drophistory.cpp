/*
 * Shows the stored history of one drop in a modal window and can export it as CSV. showDropHistory
 * builds the dialog, has it load the entries for the drop id and then runs it. The list and the
 * "no history" label share one place in the layout, and the result of the query decides which is
 * visible. Nothing here writes to the history.
 */
#include "drops/drophistory.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <string>

#include "core/datamodule_sqlserver.h"
#include "drops/listexport.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "ui/controls.h"
#include "ui/listviewutils.h"
#include "values/datetimetext.h"

namespace {

// The program's main window, when one is shown.
QWidget* shownMainWindow() {
  // Takes the first visible main window; without one the result is null and the dialog is left
  // where the window system puts it.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<QMainWindow*>(w) && w->isVisible()) return w;
  return nullptr;
}

}  // namespace

TForm_DropHistory::TForm_DropHistory(QWidget* owner) : QDialog(owner) {
  setObjectName("Form_DropHistory");
  setSizeGripEnabled(true);
  resize(900, 420);

  Label_NoHistory =
      makeControl<QLabel>(this, "Label_NoHistory", "No history has been recorded for this drop .");
  Label_NoHistory->setAlignment(Qt::AlignCenter);
  Label_NoHistory->hide();

  ListView_History = makeControl<QTreeWidget>(this, "ListView_History");
  ListView_History->setHeaderLabels({"Date/Time", "Operator", "Event Type", "Event Data"});
  for (const auto& [column, width] : {std::pair{0, 130}, {1, 120}, {2, 175}, {3, 430}})
    ListView_History->setColumnWidth(column, width);
  ListView_History->setRootIsDecorated(false);
  ListView_History->setUniformRowHeights(true);
  ListView_History->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListView_History->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ListView_History->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Keeps the entries in the order in which the query returns them.
  ListView_History->setSortingEnabled(false);

  Button_ExportCSV = makeControl<QPushButton>(this, "Button_ExportCSV", "Export CSV");
  // Stops Enter from starting an export, which a dialog would otherwise allow for this button.
  Button_ExportCSV->setAutoDefault(false);
  Button_Close = makeControl<QPushButton>(this, "Button_Close", "Close");

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Button_ExportCSV);
  buttons->addStretch(1);
  buttons->addWidget(Button_Close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label_NoHistory, 1);
  layout->addWidget(ListView_History, 1);
  layout->addLayout(buttons);

  // Esc rejects the dialog, as Close does.
  connect(Button_ExportCSV, &QPushButton::clicked, this, [this] { Button_ExportCSVClick(); });
  connect(Button_Close, &QPushButton::clicked, this, [this] { Button_CloseClick(); });

  // Puts the dialog's middle on the window's middle. At 900 by 420 its own centre is (449, 209),
  // so over a window centred at (960, 540) its top left corner goes to (511, 331).
  if (QWidget* main = owner ? owner->window() : shownMainWindow())
    move(main->frameGeometry().center() - rect().center());
}

void TForm_DropHistory::loadHistory(int id) {
  // Must be set before fillList, which builds its query from it.
  dropId = id;
  setWindowTitle(toQ("History for drop ident " + std::to_string(dropId)));
  fillList(false);
}

void TForm_DropHistory::fillList(bool keepListState) {
  ListViewState state(ListView_History);
  // Saved before the clear below, which throws away the rows and their selection.
  if (keepListState) state.save();
  ListView_History->setUpdatesEnabled(false);
  ListView_History->clear();
  DataSet ds;
  if (!DataModule_SQLServer ||
      !DataModule_SQLServer->RunSelectQuery(ds, "EXEC sp_DropHistory_getDropHistory @dropId=" + std::to_string(dropId))) {
    // Not "no history": the list stays, empty, under the database's error.
    Label_NoHistory->setVisible(false);
    ListView_History->setVisible(true);
    // Drawing is switched on again before the message, because this path returns early and the
    // list would otherwise stay frozen.
    ListView_History->setUpdatesEnabled(true);
    showMessageBox(this, "Error", DataModule_SQLServer ? DataModule_SQLServer->getLastError() : "Database is not open",
                   MsgIcon::Error);
    return;
  }
  // The rows are collected first and added in one call, after which the tree owns them.
  QList<QTreeWidgetItem*> rows;
  for (; !ds.eof(); ds.next()) {
    auto* row = new QTreeWidgetItem;
    row->setText(0, toQ(formatDisplayDateTime(ds.fieldByName("EditedDate").asDateTime())));
    row->setText(1, toQ(ds.fieldByName("OperatorName").asString()));
    row->setText(2, toQ(ds.fieldByName("EventType").asString()));
    row->setText(3, toQ(ds.fieldByName("EventData").asString()));
    rows.push_back(row);
  }
  const bool none = rows.isEmpty();
  Label_NoHistory->setVisible(none);
  ListView_History->setVisible(!none);
  ListView_History->addTopLevelItems(rows);
  // Restoring has to wait until the new rows are in the list.
  if (keepListState) state.restore();
  autoSizeListViewColumns(ListView_History, 1.0f, -1);
  ListView_History->setUpdatesEnabled(true);
}

void TForm_DropHistory::Button_ExportCSVClick() { exportListViewToCsv(this, SaveDialog_ExportCSV, ListView_History); }

void TForm_DropHistory::Button_CloseClick() { reject(); }

void showDropHistory(int dropId) {
  // Without an owner the constructor centres the dialog on the main window. It can live on the
  // stack because showModal returns after it has closed.
  TForm_DropHistory dialog(nullptr);
  dialog.loadHistory(dropId);
  showModal(dialog);
}
