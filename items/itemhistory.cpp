/*
 * Shows the status history of one item, newest entry first, and lets a permitted operator remove
 * entries one at a time. After construction initialise must be called: it sets the item id that
 * loadHistory uses for its query. Each line carries its entry id in the last column, which is how
 * a removal finds the row to delete. Removals are written at once and the list is then read again
 * from the database.
 */
#include "items/itemhistory.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <string>

#include "core/datamodule_sqlserver.h"
#include "database/databaseerror.h"
#include "items/items.h"
#include "operators/operator.h"
#include "platform/messagebox.h"
#include "platform/qtext.h"
#include "ui/controls.h"
#include "ui/listviewutils.h"
#include "ui/windowplace.h"
#include "values/datetimetext.h"

namespace {

// Place of "Ident" in the header labels. loadHistory writes the entry id there and
// getSelectedEntryId reads it back, so it must move with the headings.
constexpr int kIdentColumn = 2;

MsgButton showBox(QWidget* owner, const std::string& caption, const std::string& text, MsgIcon icon,
                  unsigned buttons = MsgOk) { return showMessageBox(owner, caption, text, icon, buttons); }

}  // namespace

// Builds an empty dialog. The notice and the list share the space above the buttons, and
// loadHistory decides which of them is visible.
TForm_ItemHistory::TForm_ItemHistory(QWidget* owner) : QDialog(owner) {
  setObjectName("Form_ItemHistory");
  setSizeGripEnabled(true);
  resize(480, 360);

  Label_NoHistory = makeControl<QLabel>(this, "Label_NoHistory",
                                        "No history has been recorded for this item.  If this is a new item then "
                                        "save the item before viewing the item's history.");
  Label_NoHistory->setWordWrap(true);
  Label_NoHistory->setAlignment(Qt::AlignCenter);
  Label_NoHistory->hide();

  ListView_History = makeControl<QTreeWidget>(this, "ListView_History");
  ListView_History->setHeaderLabels({"Date/Time", "Status Set", "Ident"});
  ListView_History->setRootIsDecorated(false);
  ListView_History->setUniformRowHeights(true);
  ListView_History->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListView_History->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ListView_History->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The order comes from the query; sorting by column would compare the dates as text.
  ListView_History->setSortingEnabled(false);

  Button_RemoveEntry = makeControl<QPushButton>(this, "Button_RemoveEntry", "Remove Entry");
  // Keeps Enter from starting a removal by way of dialog auto-default; Close is left with Qt's
  // default.
  Button_RemoveEntry->setAutoDefault(false);
  Button_Close = makeControl<QPushButton>(this, "Button_Close", "Close");

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Button_RemoveEntry);
  buttons->addStretch(1);
  buttons->addWidget(Button_Close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label_NoHistory, 1);
  layout->addWidget(ListView_History, 1);
  layout->addLayout(buttons);

  connect(Button_RemoveEntry, &QPushButton::clicked, this, [this] { Button_RemoveEntryClick(); });
  connect(Button_Close, &QPushButton::clicked, this, [this] { Button_CloseClick(); });

  centreOverOwner(this, owner);
}

// The title shows the item number, which is looked up from the id. There is no earlier selection
// to keep on the first load.
void TForm_ItemHistory::initialise(int id) {
  itemId = id;
  setWindowTitle(toQ("History for item " + std::to_string(getItemNumber(itemId))));
  loadHistory(false);
}

void TForm_ItemHistory::loadHistory(bool keepState) {
  // Saved before the clear and restored once the new lines are in, so that the scroll position
  // survives a removal.
  ListViewState state(ListView_History);
  if (keepState) state.save();
  ListView_History->clear();
  // Rows of equal time keep the order they were written in, newest first.
  const std::string sql =
      "select HISTORY.EntryId, HISTORY.EntryDateTime, STATUSTYPES.ItemStatusName from LOG_ItemStatusHistory as "
      "HISTORY inner join ItemStatus as STATUSTYPES on HISTORY.fkItemStatusId=STATUSTYPES.ItemStatusId where "
      "HISTORY.fkItemId=? order by HISTORY.EntryDateTime desc, HISTORY.EntryId desc";
  DataSet ds;
  if (DataModule_SQLServer) DataModule_SQLServer->RunSelectQuery(ds, sql, {db::Value(itemId)});
  QList<QTreeWidgetItem*> rows;
  // Rows are built without a parent and handed over in one call below, when the list takes
  // ownership of them.
  for (; !ds.eof(); ds.next()) {
    auto* row = new QTreeWidgetItem;
    row->setText(0, toQ(formatDisplayDateTime(ds.fieldByName("EntryDateTime").asDateTime())));
    row->setText(1, toQ(ds.fieldByName("ItemStatusName").asString()));
    row->setText(kIdentColumn, QString::number(ds.fieldByName("EntryId").asInteger()));
    rows.push_back(row);
  }
  const bool none = rows.isEmpty();
  Label_NoHistory->setVisible(none);
  ListView_History->setVisible(!none);
  ListView_History->addTopLevelItems(rows);
  if (keepState) state.restore();
  autoSizeListViewColumns(ListView_History, 1.0f, -1);
}

// Returns -1 when no line is selected; otherwise the id that loadHistory stored as text.
int TForm_ItemHistory::getSelectedEntryId() const {
  const int line = listViewItemIndex(ListView_History);
  if (line < 0) return -1;
  return ListView_History->topLevelItem(line)->text(kIdentColumn).toInt();
}

void TForm_ItemHistory::Button_RemoveEntryClick() {
  // The permission is checked before anything else, so an operator without it is not asked to
  // select or confirm.
  if (!currentOperator.checkAllowEditItemHistory(true)) return;
  const int entryId = getSelectedEntryId();
  if (entryId == -1) {
    showBox(this, "", "No entry selected", MsgIcon::Error);
    return;
  }
  // With two entries one may go; with a single one the removal stops here, before the question is
  // asked.
  if (ListView_History->topLevelItemCount() < 2) {
    showBox(this, "Cannot Remove",
            "This entry cannot be removed because at least one entry is required for each item.", MsgIcon::Error);
    return;
  }
  if (showBox(this, "Confirm", "Are you sure that you want to remove this status history entry from this item?",
              MsgIcon::Question, MsgYes | MsgNo) != MsgYes)
    return;
  try {
    mainDatabase().RunExecQuery("delete from LOG_ItemStatusHistory where EntryId=?", {db::Value(entryId)});
  } catch (const DatabaseError& e) {
    showBox(this, "", e.what(), MsgIcon::Error);
  }
  // Runs after a failed delete too, so the list shows what the database holds rather than what was
  // attempted.
  loadHistory(true);
}

// Removals are already in the database by now, so the dialog's result has nothing to report.
void TForm_ItemHistory::Button_CloseClick() { reject(); }
