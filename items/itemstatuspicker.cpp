/*
 * Builds the status dialog and serves its views from one in-memory copy of the status table. setup
 * has to run before each showing: it resets the result, reads the statuses by name into entries_
 * and ends in selectTab, which fills the list. Rows carry an index into entries_ rather than a
 * status id, so a change to that vector must be followed by a refill. Select turns the highlighted
 * row back into an id, asks canChangeItemStatus about the move and only then stores the result and
 * closes.
 */
#include "items/itemstatuspicker.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/datamodule_sqlserver.h"
#include "items/itemstatus.h"
#include "platform/messagebox.h"
#include "platform/qtext.h"
#include "ui/controls.h"
#include "ui/listviewutils.h"
#include "ui/topbar.h"

TForm_ItemStatusPicker::TForm_ItemStatusPicker(QWidget* owner) : QDialog(owner) {
  setObjectName("TForm_ItemStatusPicker");
  setWindowTitle("Item Status Picker");
  Frame_TopBar1 = makeControl<TFrame_TopBar>(this, "Frame_TopBar1");
  Frame_TopBar1->setColours(kTopBarHostColour, Qt::white);

  TabBar_Statuses = makeControl<QTabBar>(this, "TabBar_Statuses");
  TabBar_Statuses->setTabsClosable(false);
  TabBar_Statuses->setExpanding(false);
  // The order must match the Tab enum, because the tab bar's index goes into selectedTab_ as it
  // is: the third entry gets index 2, which fillList reads as InStockTab.
  const struct {
    const char* caption;
    const char* hint;
  } tabs[] = {
      {"Quick Pick List", ""},
      {"Show All", "Show all statuses in alphabetical order."},
      {"In Stock Only", "Only show statuses that are perpetually counted towards stock."},
      {"Discarded Only", "Only show statuses that mark an item as being discarded."},
      {"Most Common", "Show all statuses sorted by most common first."},
  };
  for (const auto& tab : tabs) {
    const int index = TabBar_Statuses->addTab(tab.caption);
    TabBar_Statuses->setTabToolTip(index, tab.hint);
  }

  Label_Hint = makeControl<QLabel>(
      this, "Label_Hint",
      "Select a status from the list below by either double clicking or highlighting a status and pressing Select.");
  Label_Hint->setWordWrap(true);
  ListView_Statuses = makeControl<QTreeWidget>(this, "ListView_Statuses");
  ListView_Statuses->setColumnCount(1);
  ListView_Statuses->setHeaderHidden(true);
  ListView_Statuses->setRootIsDecorated(false);
  ListView_Statuses->setSelectionMode(QAbstractItemView::SingleSelection);
  ListView_Statuses->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListView_Statuses->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListView_Statuses->setUniformRowHeights(true);
  // The highlight stays as bright when the list loses the focus.
  QPalette palette = ListView_Statuses->palette();
  palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
  palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                   palette.color(QPalette::Active, QPalette::HighlightedText));
  ListView_Statuses->setPalette(palette);

  Button_Select = makeControl<QPushButton>(this, "Button_Select", "Select");
  Button_Select->setDefault(true);
  Button_Cancel = makeControl<QPushButton>(this, "Button_Cancel", "Cancel");
  // An auto-default button becomes the Enter button while it has the focus; with this off, Cancel
  // never takes that role from Select.
  Button_Cancel->setAutoDefault(false);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button_Select);
  buttons->addWidget(Button_Cancel);
  auto* body = new QVBoxLayout;
  body->setContentsMargins(9, 4, 9, 9);
  body->addWidget(TabBar_Statuses);
  body->addWidget(Label_Hint);
  body->addWidget(ListView_Statuses, 1);
  body->addLayout(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Frame_TopBar1);
  layout->addLayout(body, 1);
  resize(681, 368);

  // Connected only after the tabs are added: the first addTab emits currentChanged, and fillList
  // would then run before ListView_Statuses exists.
  connect(TabBar_Statuses, &QTabBar::currentChanged, this, [this](int index) {
    selectedTab_ = index;
    fillList();
  });
  connect(ListView_Statuses, &QTreeWidget::itemDoubleClicked, this, [this] { Button_SelectClick(); });
  connect(Button_Select, &QPushButton::clicked, this, &TForm_ItemStatusPicker::Button_SelectClick);
  connect(Button_Cancel, &QPushButton::clicked, this, &TForm_ItemStatusPicker::Button_CancelClick);
}

void TForm_ItemStatusPicker::setup(int currentStatus) {
  Frame_TopBar1->setCaption(fromQ(windowTitle()));
  currentStatusId_ = currentStatus;
  picked_ = false;
  acceptedStatusId_ = -1;
  // quickPick_ and mostCommon_ hold indexes into entries_, so all three are dropped together.
  // Clearing mostCommonRead_ below makes the next visit to that tab count again.
  entries_.clear();
  quickPick_.clear();
  mostCommon_.clear();
  mostCommonRead_ = false;

  DataSet ds;
  if (mainDatabase().RunSelectQuery(ds,
                                    "select ItemStatusId, discarded, CountAsStock, AvailableStock, "
                                    "NotStockAfterDelivery, ItemStatusName, QuickPickList from ItemStatus order by "
                                    "ItemStatusName")) {
    while (!ds.eof()) {
      statusPickerEntry_t e;
      e.ItemStatusId = ds.fieldByName("ItemStatusId").asInteger();
      e.discarded = ds.fieldByName("discarded").asBoolean();
      e.CountAsStock = ds.fieldByName("CountAsStock").asBoolean();
      e.AvailableStock = ds.fieldByName("AvailableStock").asBoolean();
      e.NotStockAfterDelivery = ds.fieldByName("NotStockAfterDelivery").asBoolean();
      e.ItemStatusName = ds.fieldByName("ItemStatusName").asString();
      entries_.push_back(e);
      // Taken after the push_back, so size minus one is the entry just added: the third status
      // read gives size 3 and index 2.
      if (ds.fieldByName("QuickPickList").asBoolean())
        quickPick_.push_back({static_cast<int>(entries_.size()) - 1});
      ds.next();
    }
  }
  selectTab(QuickPickTab);
}

// Refills the list even when the tab is already the current one, which setup depends on; a signal
// from the tab bar would come only on a change. The blocker keeps a real change from filling the
// list twice.
void TForm_ItemStatusPicker::selectTab(int index) {
  {
    const QSignalBlocker quiet(TabBar_Statuses);
    TabBar_Statuses->setCurrentIndex(index);
  }
  selectedTab_ = index;
  fillList();
}

void TForm_ItemStatusPicker::addRow(int entryIndex, const std::string& text) {
  auto* row = new QTreeWidgetItem(ListView_Statuses, QStringList{toQ(text)});
  row->setData(0, Qt::UserRole, entryIndex);
}

void TForm_ItemStatusPicker::readMostCommon() {
  // Set before the query, so a failed read is not repeated on each visit to the tab; it is tried
  // again after the next setup.
  mostCommonRead_ = true;
  DataSet ds;
  if (!mainDatabase().RunSelectQuery(
          ds, "SELECT fkItemStatusId, Count(*) AS StatusCount FROM items GROUP BY fkItemStatusId ORDER BY Count(*) desc"))
    return;
  while (!ds.eof()) {
    const int statusId = ds.fieldByName("fkItemStatusId").asInteger();
    mostCommonStatusPickerEntry_t m;
    // A status id with no match keeps the default index -1, and fillList leaves that row out.
    for (size_t i = 0; i < entries_.size(); ++i) {
      if (entries_[i].ItemStatusId == statusId) {
        m.index = static_cast<int>(i);
        break;
      }
    }
    m.count = ds.fieldByName("StatusCount").asInteger();
    mostCommon_.push_back(m);
    ds.next();
  }
}

void TForm_ItemStatusPicker::fillList() {
  ListView_Statuses->clear();
  switch (selectedTab_) {
    case QuickPickTab:
      for (const QuickPickStatusPickerEntry_t& q : quickPick_) addRow(q.index, entries_[static_cast<size_t>(q.index)].ItemStatusName);
      break;
    case ShowAllTab:
    case InStockTab:
    case DiscardedTab:
      for (size_t i = 0; i < entries_.size(); ++i) {
        const statusPickerEntry_t& e = entries_[i];
        // In stock needs both flags: a status with CountAsStock true and AvailableStock false is
        // not shown on that tab.
        const bool shown = selectedTab_ == ShowAllTab    ? true
                           : selectedTab_ == InStockTab ? e.CountAsStock && e.AvailableStock
                                                       : e.discarded;
        if (shown) addRow(static_cast<int>(i), e.ItemStatusName);
      }
      break;
    case MostCommonTab:
      if (!mostCommonRead_) readMostCommon();
      for (const mostCommonStatusPickerEntry_t& m : mostCommon_) {
        if (m.index == -1) continue;
        // A status held by 12 items reads as its name followed by (12); one that no item has gets
        // no row, since the counts are grouped from the items.
        addRow(m.index, entries_[static_cast<size_t>(m.index)].ItemStatusName + " (" + std::to_string(m.count) + ")");
      }
      break;
    default:
      break;
  }
  autoSizeListViewColumns(ListView_Statuses, 1.0f, -1);
}

int TForm_ItemStatusPicker::getHighlightedStatusId() const {
  const int line = listViewItemIndex(ListView_Statuses);
  if (line < 0) return -1;
  const int index = ListView_Statuses->topLevelItem(line)->data(0, Qt::UserRole).toInt();
  if (index < 0 || index >= static_cast<int>(entries_.size())) return -1;
  return entries_[static_cast<size_t>(index)].ItemStatusId;
}

// A refusal leaves the dialog open with the earlier result untouched, so the operator can choose
// another row. Double clicking a row comes here too and passes the same checks.
void TForm_ItemStatusPicker::Button_SelectClick() {
  const int statusId = getHighlightedStatusId();
  if (statusId == -1) {
    showMessageBox("", "Please highlight an status in the list and press Select.", MsgIcon::Error);
    return;
  }
  if (!canChangeItemStatus(currentStatusId_, statusId)) {
    showMessageBox("", "New status not allowed for current operator.", MsgIcon::Error);
    return;
  }
  acceptedStatusId_ = statusId;
  picked_ = true;
  accept();
}

// Leaves the result fields as setup set them, so wasPicked() is false and getStatusId() is -1.
void TForm_ItemStatusPicker::Button_CancelClick() { reject(); }
