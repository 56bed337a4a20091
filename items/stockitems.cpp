/*
 * Shows the stock of one item type: its items in count-as-stock statuses, a gauge against target
 * and trigger, and the number per status. setup must run before the window is shown, as it sets
 * the type, fills the filter and does the first refresh. refreshItems is the centre: it reloads
 * the statuses, builds the query, counts and lists the accepted rows, then has updateStockInfo
 * draw the side panel from those counts. Adding, editing and duplicating items lead back to it.
 * Read errors pass through readFailed, which limits them to one message box per refresh.
 */
#include "items/stockitems.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "contacts/addresspicker.h"
#include "core/datamodule_sqlserver.h"
#include "database/databaseerror.h"
#include "database/dataset.h"
#include "items/itemduplicate.h"
#include "items/itemeditor.h"
#include "items/items.h"
#include "items/itemsstatuschange.h"
#include "items/itemtypeedit.h"
#include "operators/operator.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/outputsink.h"
#include "platform/qtext.h"
#include "till/basket.h"
#include "ui/controls.h"
#include "ui/listexport.h"
#include "ui/listviewutils.h"
#include "ui/recordlist.h"
#include "ui/topbar.h"
#include "ui/windowplace.h"
#include "values/sqlbuilders.h"

namespace {

const QColor kGreen{0, 128, 0};
const QColor kYellow{255, 255, 0};
const QColor kGray{128, 128, 128};

// Both joins are inner, so an item whose status or location has no row in the joined table is not
// listed. The text ends before the conditions, which itemsSelect appends together with the order.
const char* const kItemsHead =
    "SELECT [items].[ItemNumber], [items].[ItemId], [items].[fkItemStatusId], [items].[ItemName], "
    "[items].[deliveryDropId], [items].[deliveryDropDate], [ItemStatus].[ItemStatusName], "
    "[ItemLocations].[LocationName] FROM [items] INNER JOIN [ItemStatus] ON "
    "[ItemStatus].[ItemStatusId]=[items].[fkItemStatusId]INNER JOIN [ItemLocations] ON "
    "[ItemLocations].[LocationId]=[items].[fkLocationId]";

void errorBox(QWidget* owner, const std::string& caption, const std::string& text) {
  showMessageBox(owner, caption, text, MsgIcon::Error, MsgOk);
}

std::string dayText(DateTime date) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d", date.day(), date.month(), date.year());
  return text;
}

// Styles differ in the palette role they paint an empty bar with, so the background goes into
// three of them; Highlight colours the filled part.
void setBarColours(QProgressBar* bar, const QColor& background, const QColor& fill) {
  QPalette p = bar->palette();
  for (QPalette::ColorRole role : {QPalette::Base, QPalette::Window, QPalette::Button}) p.setColor(role, background);
  p.setColor(QPalette::Highlight, fill);
  bar->setPalette(p);
}

QProgressBar* makeBar(QWidget* parent, const char* name) {
  auto* bar = makeControl<QProgressBar>(parent, name);
  bar->setTextVisible(false);
  bar->setMinimum(0);
  return bar;
}

}  // namespace

TForm_StockItems::TForm_StockItems(QWidget* owner) : QDialog(owner) {
  setObjectName("TForm_StockItems");
  resize(820, 560);
  statusFilterList.setIdFieldName("ItemStatusId");
  statusFilterList.setTextFieldName("ItemStatusName");
  statusFilterList.setQuery("EXEC sp_stocklevels_selectCountAtStockStatusesList");

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  Frame_TopBar1 = makeControl<TFrame_TopBar>(this, "Frame_TopBar1");
  Frame_TopBar1->setColours(kTopBarHostColour, Qt::white);
  layout->addWidget(Frame_TopBar1);

  ToolBar1 = makeControl<QToolBar>(this, "ToolBar1");
  ToolButton_NewItem = makeToolButton(ToolBar1, this, "ToolButton_NewItem", "New Item", {}, QStyle::SP_FileIcon);
  ToolButton_EditItem = makeToolButton(ToolBar1, this, "ToolButton_EditItem", {}, "Edit Item", QStyle::SP_FileDialogDetailedView);
  ToolButton_ChangeStatus = makeToolButton(ToolBar1, this, "ToolButton_ChangeStatus", {},
                                           "Change Properties of Selected Item(s)", QStyle::SP_FileDialogListView);
  ToolButton6 = makeToolButton(ToolBar1, this, "ToolButton6", {}, "Duplicate item", QStyle::SP_FileLinkIcon);
  ToolButton_AddToBasket =
      makeToolButton(ToolBar1, this, "ToolButton_AddToBasket", "Add to Basket", {}, QStyle::SP_DialogApplyButton);
  ToolBar1->addSeparator();
  ToolButton_Refresh = makeToolButton(ToolBar1, this, "ToolButton_Refresh", "Refresh List", {}, QStyle::SP_BrowserReload);
  ToolButton1 = makeToolButton(ToolBar1, this, "ToolButton1", "Export to Excel CSV", {}, QStyle::SP_DialogSaveButton);
  ToolButton_EditItemType =
      makeToolButton(ToolBar1, this, "ToolButton_EditItemType", "Edit Item Type", {}, QStyle::SP_FileDialogInfoView);
  ToolBar1->addSeparator();
  ToolButton2 = makeToolButton(ToolBar1, this, "ToolButton2", {}, "Exit", QStyle::SP_DialogCloseButton);
  layout->addWidget(ToolBar1);

  auto* filter = new QHBoxLayout;
  auto* filterLabel = makeControl<QLabel>(this, "Label_StatusFilter", "Filter by");
  ComboBox_StatusFilter = makeControl<QComboBox>(this, "ComboBox_StatusFilter");
  ComboBox_StatusFilter->setMinimumContentsLength(20);
  filterLabel->setBuddy(ComboBox_StatusFilter);
  filter->addWidget(filterLabel);
  filter->addWidget(ComboBox_StatusFilter);
  filter->addStretch(1);
  layout->addLayout(filter);

  auto* body = new QHBoxLayout;
  RzListView_Lines = makeControl<RecordListView>(this, "RzListView_Lines");
  RzListView_Lines->setSelectionMode(QAbstractItemView::ExtendedSelection);
  RzListView_Lines->setSortByHeadingClicks(true);
  // The column order is fixed in several places: these headings, the widths below and the addCell
  // calls in refreshItems, five each. A new column needs a change in each of them, and in the 5
  // passed to reserve.
  RzListView_Lines->setColumns({"Item", "Item Name", "Status", "Item Location", "Drop"});
  const int widths[] = {100, 150, 120, 120, 128};
  for (int c = 0; c < 5; ++c) RzListView_Lines->setColumnWidth(c, widths[c]);
  body->addWidget(RzListView_Lines, 1);

  auto* side = new QVBoxLayout;
  JvPageControl_Info = makeControl<QTabWidget>(this, "JvPageControl_Info");
  // With its tabs hidden the control serves as a stack of two pages; updateStockInfo chooses the
  // one to show, and the operator has no tab to click.
  JvPageControl_Info->tabBar()->hide();
  TabSheet_Monitored = makeControl<QWidget>(JvPageControl_Info, "TabSheet_Monitored");
  auto* monitoredLayout = new QGridLayout(TabSheet_Monitored);
  JvProgressBar1 = makeBar(TabSheet_Monitored, "JvProgressBar1");
  JvProgressBar_Guide = makeBar(TabSheet_Monitored, "JvProgressBar_Guide");
  JvProgressBar_Guide->setMaximumHeight(6);
  Label_BarCaption = makeControl<QLabel>(TabSheet_Monitored, "Label_BarCaption");
  Label_BarCaption->setAlignment(Qt::AlignCenter);
  monitoredLayout->addWidget(JvProgressBar1, 0, 0, 1, 2);
  monitoredLayout->addWidget(JvProgressBar_Guide, 1, 0, 1, 2);
  monitoredLayout->addWidget(Label_BarCaption, 2, 0, 1, 2);
  // Holds the addresses of the label members, so the loop can store each new label in its member.
  // Rows 0 to 2 of the grid are taken by the bars and the caption, hence 3 + i: Low Trigger, with
  // i = 2, stands in row 5.
  const std::pair<const char*, QLabel**> values[] = {{"Current Stock", &Label_CurrentStockValue},
                                                     {"Target Stock", &Label_TargetStockValue},
                                                     {"Low Trigger", &Label_LowTriggerValue}};
  const char* const names[] = {"Label_CurrentStockValue", "Label_TargetStockValue", "Label_LowTriggerValue"};
  for (int i = 0; i < 3; ++i) {
    monitoredLayout->addWidget(new QLabel(values[i].first, TabSheet_Monitored), 3 + i, 0);
    *values[i].second = makeControl<QLabel>(TabSheet_Monitored, names[i]);
    monitoredLayout->addWidget(*values[i].second, 3 + i, 1);
  }
  TabSheet_NotMonitored = makeControl<QWidget>(JvPageControl_Info, "TabSheet_NotMonitored");
  auto* notMonitoredLayout = new QVBoxLayout(TabSheet_NotMonitored);
  Label_NotMonitored =
      makeControl<QLabel>(TabSheet_NotMonitored, "Label_NotMonitored", "This item type's stock levels are not being monitored");
  Label_NotMonitored->setWordWrap(true);
  notMonitoredLayout->addWidget(Label_NotMonitored);
  notMonitoredLayout->addStretch(1);
  JvPageControl_Info->addTab(TabSheet_Monitored, "Monitored");
  JvPageControl_Info->addTab(TabSheet_NotMonitored, "Not Monitored");
  side->addWidget(JvPageControl_Info);

  ListView_StatusCounts = makeControl<QTreeWidget>(this, "ListView_StatusCounts");
  ListView_StatusCounts->setColumnCount(2);
  ListView_StatusCounts->setHeaderLabels({"Status", "Count"});
  ListView_StatusCounts->setColumnWidth(0, 195);
  ListView_StatusCounts->setColumnWidth(1, 90);
  ListView_StatusCounts->setRootIsDecorated(false);
  ListView_StatusCounts->setUniformRowHeights(true);
  ListView_StatusCounts->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListView_StatusCounts->setSelectionMode(QAbstractItemView::NoSelection);
  {
    QPalette p = ListView_StatusCounts->palette();
    p.setColor(QPalette::Base, p.color(QPalette::Button));
    ListView_StatusCounts->setPalette(p);
  }
  side->addWidget(ListView_StatusCounts, 1);
  Panel_AvailableCount = makeControl<QLabel>(this, "Panel_AvailableCount");
  Panel_AvailableCount->setAlignment(Qt::AlignCenter);
  Panel_AvailableCount->setAutoFillBackground(true);
  Panel_AvailableCount->setMinimumHeight(28);
  side->addWidget(Panel_AvailableCount);
  body->addLayout(side);
  layout->addLayout(body, 1);

  Label_Message = makeControl<QLabel>(this, "Label_Message");
  layout->addWidget(Label_Message);
  Timer_Message = makeControl<QTimer>(this, "Timer_Message");
  Timer_Message->setInterval(5000);

  connect(ToolButton_NewItem, &QToolButton::clicked, this, [this] { ToolButton_NewItemClick(); });
  connect(ToolButton_EditItem, &QToolButton::clicked, this, [this] { ToolButton_EditItemClick(); });
  connect(ToolButton_ChangeStatus, &QToolButton::clicked, this, [this] { ToolButton_ChangeStatusClick(); });
  connect(ToolButton6, &QToolButton::clicked, this, [this] { ToolButton6Click(); });
  connect(ToolButton_AddToBasket, &QToolButton::clicked, this, [this] { ToolButton_AddToBasketClick(); });
  connect(ToolButton_Refresh, &QToolButton::clicked, this, [this] { ToolButton_RefreshClick(); });
  connect(ToolButton1, &QToolButton::clicked, this, [this] { ToolButton1Click(); });
  connect(ToolButton_EditItemType, &QToolButton::clicked, this, [this] { ToolButton_EditItemTypeClick(); });
  connect(ToolButton2, &QToolButton::clicked, this, [this] { ToolButton2Click(); });
  // activated comes from the operator's choice alone, not from filling the box in code, so setup
  // does not start a refresh through it.
  connect(ComboBox_StatusFilter, &QComboBox::activated, this, [this] { ComboBox_StatusFilterClick(); });
  connect(RzListView_Lines, &QAbstractItemView::doubleClicked, this, [this] { RzListView_LinesDblClick(); });
  connect(Timer_Message, &QTimer::timeout, this, [this] { Timer_MessageTimer(); });

  centreOverOwner(this, owner);
}

TForm_StockItems::~TForm_StockItems() = default;

// Prepares the window for one item type and can be called again for another. The filter goes back
// to -1, meaning the count-as-stock statuses together, so a choice made for the former type does
// not stay.
void TForm_StockItems::setup(int typeId) {
  ListView_StatusCounts->clear();
  Panel_AvailableCount->clear();
  ListView_StatusCounts->setFrameShape(QFrame::NoFrame);
  ListView_StatusCounts->setHeaderHidden(true);
  JvPageControl_Info->hide();
  Label_Message->hide();

  itemTypeId = typeId;
  statusFilterId = -1;
  readErrorShown = false;
  // refreshItems clears readErrorShown unless this is set, so failures of the filter, the
  // description and the first refresh share one box. It goes back to false at the end, after which
  // each refresh may report anew.
  settingUp = true;
  try {
    statusFilterList.loadFromQuery(mainDatabase(), true, *ComboBox_StatusFilter, false);
  } catch (const DatabaseError& e) {
    // Without the filter query the box still offers "(all)" under -1, the value statusFilterId
    // already has, so box and filter agree.
    statusFilterList.clear();
    statusFilterList.add(-1, "(all)");
    statusFilterList.fillComboBox(*ComboBox_StatusFilter, false);
    readFailed(e.what());
  }

  description.clear();
  DataSet ds;
  if (select(ds, "EXEC sp_stocklevels_selectWeightDesctiption @weightId=" + std::to_string(itemTypeId))) {
    try {
      if (!ds.eof()) description = ds.fieldByName("WeightDescription").asString();
    } catch (const DatabaseError& e) {
      readFailed(e.what());
    }
  }
  refreshItems(false);
  settingUp = false;
  JvPageControl_Info->show();
}

// The first reason is shown and later ones are dropped until readErrorShown is cleared, since one
// lost connection would make the following queries fail too.
void TForm_StockItems::readFailed(const std::string& reason) {
  if (readErrorShown) return;
  readErrorShown = true;
  errorBox(this, "Error", reason);
}

// Returns true if ds can be read; on false the failure has been passed to readFailed and the
// caller need only skip its part. Reading fields afterwards can still throw DatabaseError, which
// is why callers put a try around that as well.
bool TForm_StockItems::select(DataSet& ds, const std::string& sql) {
  if (!mainDatabaseIsOpen()) {
    readFailed("Database is not open");
    return false;
  }
  if (mainDatabase().RunSelectQuery(ds, sql)) return true;
  readFailed(mainDatabase().getLastError());
  return false;
}

// Needs statuses to be loaded. For type 12 without a filter, and statuses 3 and 5 counted as
// stock, the conditions ask for fkItemTypeId=12 and a status of that pair; with the filter at 5,
// for status 5 alone. An empty result tells refreshItems to send nothing.
std::string TForm_StockItems::itemsSelect() const {
  Query query;
  query.addCondition("fkItemTypeId=" + std::to_string(itemTypeId), true);
  if (statusFilterId == -1) {
    const std::string ids = statuses.getStatusIdsText();
    // No count-as-stock status: nothing to list, and "in ()" is no statement to send.
    if (ids.empty()) return {};
    query.addCondition("fkItemStatusId in (" + ids + ")", true);
  } else {
    query.addCondition("fkItemStatusId=" + std::to_string(statusFilterId), true);
  }
  query.append("ORDER BY [ItemNumber]");
  return kItemsHead + query.getText();
}

void TForm_StockItems::setCaptions(const std::string& caption) {
  setWindowTitle(toQ(caption));
  Frame_TopBar1->setCaption(caption);
}

void TForm_StockItems::emptyList() {
  RzListView_Lines->clear();
  count = 0;
}

// The list is emptied before the query, so whatever fails later leaves an empty list and a count
// of 0, never the rows of the former read. keepState is for reading the same list again; it is
// false when the type or the filter has changed.
void TForm_StockItems::refreshItems(bool keepState) {
  // One box at most for one refresh (or for the whole set-up).
  if (!settingUp) readErrorShown = false;
  ListViewState state(RzListView_Lines);
  // Must come before itemsSelect, which takes its ids from statuses. It also sets the counts per
  // status back to 0 for the loop below.
  const bool read = statuses.load();
  setCaptions(description + " - Working...");
  if (keepState) state.save();
  emptyList();
  std::string sql;
  if (!read)
    readFailed("The count-as-stock item statuses could not be read.");
  else
    sql = itemsSelect();
  DataSet ds;
  if (!sql.empty() && select(ds, sql)) {
    try {
      const Field number = ds.fieldByName("ItemNumber");
      const Field id = ds.fieldByName("ItemId");
      const Field statusId = ds.fieldByName("fkItemStatusId");
      const Field name = ds.fieldByName("ItemName");
      const Field dropId = ds.fieldByName("deliveryDropId");
      const Field dropDate = ds.fieldByName("deliveryDropDate");
      const Field statusName = ds.fieldByName("ItemStatusName");
      const Field location = ds.fieldByName("LocationName");
      // Taken once, so that the rows are judged by the same day even if midnight passes during the
      // loop.
      const DateTime today = stockCountToday();
      // Handed over as a function, so that the date is read only if isStockItem asks for it.
      const std::function<DateTime()> readDropDate = [&dropDate] { return dropDate.asDateTime(); };
      RecordListRows lines;
      lines.reserve(static_cast<size_t>(ds.recordCount()), 5);
      int listed = 0;
      for (; !ds.eof(); ds.next()) {
        const int delivery = dropId.asInteger();
        // entry tells two refusals apart: -1 means that no status entry was found, another value
        // that one was found and its count must be taken back by one. Of four rows in a status
        // with one refused, the count ends at 3, the number listed.
        int entry = -1;
        if (!isStockItem(statuses, statusId.asInteger(), delivery, readDropDate, today, &entry)) {
          // Found but refused by the delivery rule: each status counts only its listed rows.
          if (entry != -1) --statuses.getEntry(entry).count;
          continue;
        }
        ++listed;
        // The ItemId is the row's key, from which getItemIdAt later finds the item; the visible
        // Item cell holds the ItemNumber, which is another value.
        lines.addRow(id.asInteger());
        lines.addCell(number.asString());
        lines.addCell(name.asString());
        lines.addCell(statusName.asString());
        lines.addCell(location.asString());
        // A drop id of -1 means no delivery; the date is then not read.
        lines.addCell(delivery == -1 ? std::string("-") : "Deliver " + dayText(dropDate.asDateTime()));
      }
      RzListView_Lines->setRows(std::move(lines));
      count = listed;
    } catch (const DatabaseError& e) {
      // Every count back to 0 with the list: nothing of the failed read is shown.
      statuses.load();
      emptyList();
      readFailed(e.what());
    }
  }
  setCaptions(description + " - " + std::to_string(count) + " item(s)");
  autoSizeListViewColumns(RzListView_Lines, 1.0f, -1);
  if (keepState) state.restore();
  updateStockInfo();
}

// Runs at the end of refreshItems, when the counts are final. monitored starts false, so a failed
// read or a missing row leads to the "not monitored" page, and trigger and target are used only
// when they have just been read.
void TForm_StockItems::updateStockInfo() {
  DataSet ds;
  monitored = false;
  if (select(ds, "EXEC sp_stocklevels_selectItemTypeInfo @weightId=" + std::to_string(itemTypeId))) {
    try {
      if (!ds.eof()) {
        monitored = ds.fieldByName("MonitorStockLevel").asBoolean();
        if (monitored) {
          trigger = ds.fieldByName("lowStockTrigger").asLargeInt();
          target = ds.fieldByName("stockTarget").asLargeInt();
        }
      }
    } catch (const DatabaseError& e) {
      monitored = false;
      readFailed(e.what());
    }
  }
  if (monitored) {
    JvPageControl_Info->setCurrentWidget(TabSheet_Monitored);
    // With target 10 and trigger 4, a count of 10 or more is green, 4 to 9 yellow and 3 or less
    // red. Reaching a limit counts as meeting it.
    const QColor fill = count >= target ? kGreen : count >= trigger ? kYellow : clRed;
    const int64_t maximum = target > count ? target : count;
    // A bar of range 0 to 0 would show as busy: an empty one of range 0 to 1 instead.
    const int shownMaximum = static_cast<int>(std::clamp<int64_t>(maximum, 1, INT32_MAX));
    setBarColours(JvProgressBar1, kGray, fill);
    // The range is set before the value, because QProgressBar ignores a value outside its range.
    JvProgressBar1->setRange(0, shownMaximum);
    JvProgressBar1->setValue(count);
    JvProgressBar1->setToolTip(
        toQ(std::to_string(count) + " in stock.  Target stock level " + std::to_string(target)));
    setBarColours(JvProgressBar_Guide, palette().color(QPalette::Button), clRed);
    // Same range as the bar above, so the two lengths can be compared: a trigger of 4 in a range
    // of 10 ends at 40 percent, and stock is low while the upper bar is shorter than that.
    JvProgressBar_Guide->setRange(0, shownMaximum);
    // A trigger outside the bar's range stands at its nearer end.
    JvProgressBar_Guide->setValue(static_cast<int>(std::clamp<int64_t>(trigger, 0, shownMaximum)));
    JvProgressBar_Guide->setToolTip(toQ("Low stock trigger " + std::to_string(trigger)));
    Label_CurrentStockValue->setText(QString::number(count));
    Label_TargetStockValue->setText(QString::number(target));
    Label_LowTriggerValue->setText(QString::number(trigger));
    Label_BarCaption->setText(QString::number(count) + "/" + QString::number(maximum));
  } else {
    JvPageControl_Info->setCurrentWidget(TabSheet_NotMonitored);
  }

  ListView_StatusCounts->clear();
  // Adds up the entries marked AvailableStock, so it can be lower than count: 5 items in such a
  // status and 2 in another give 5 available of 7. Statuses without listed items get no line.
  int available = 0;
  for (int i = 0; i < statuses.getEntryCount(); ++i) {
    const stockStatusEntry_t& entry = statuses.getEntry(i);
    if (entry.count == 0) continue;
    auto* line = new QTreeWidgetItem(ListView_StatusCounts);
    line->setText(0, toQ(entry.ItemStatusName));
    line->setText(1, QString::number(entry.count));
    if (entry.AvailableStock) available += entry.count;
  }
  Panel_AvailableCount->setText(QString::number(available) + " available");
  QPalette p = Panel_AvailableCount->palette();
  p.setColor(QPalette::Window, available >= 1 ? kGreen : clRed);
  p.setColor(QPalette::WindowText, Qt::white);
  Panel_AvailableCount->setPalette(p);
  autoSizeListViewColumns(ListView_StatusCounts, 1.0f, -1);
}

int TForm_StockItems::getItemIdAt(int index) const {
  if (index < 0 || index >= RzListView_Lines->rowCount()) return -1;
  return RzListView_Lines->key(index);
}

int TForm_StockItems::getSelectedItemId() const { return getItemIdAt(listViewItemIndex(RzListView_Lines)); }

void TForm_StockItems::showMessage(const QColor& colour, const std::string& text) {
  QPalette p = Label_Message->palette();
  p.setColor(QPalette::WindowText, colour);
  Label_Message->setPalette(p);
  Label_Message->setText(toQ(text));
  Label_Message->show();
  if (!Timer_Message->isActive()) Timer_Message->start();
}

void TForm_StockItems::Timer_MessageTimer() {
  // A QTimer repeats unless told otherwise; stopped here, it is inactive when showMessage next
  // tests it and so can be started afresh.
  Timer_Message->stop();
  Label_Message->hide();
}

void TForm_StockItems::showNoItemSelected() {
  errorBox(this, "No Item Selected", "No item is selected.  Select an item from the list and try again.");
}

void TForm_StockItems::showMultipleItemsSelected() {
  errorBox(this, "Multiple Items Selected",
           "Multiple items are selected.  Select exactly one item from the list and try again.");
}

// Asks first about the number of selected rows, then whether the row yields an id. The failure has
// been reported when false comes back, so callers just return. After true, getSelectedItemId gives
// an id other than -1.
bool TForm_StockItems::checkSingleSelection(const std::string& noCurrentText) {
  const int selected = RzListView_Lines->selectedCount();
  if (selected == 0) {
    showNoItemSelected();
    return false;
  }
  if (selected > 1) {
    showMultipleItemsSelected();
    return false;
  }
  if (getSelectedItemId() == -1) {
    errorBox(this, "No Item Selected", noCurrentText);
    return false;
  }
  return true;
}

void TForm_StockItems::ToolButton_NewItemClick() {
  int addressId = -1;
  {
    TForm_AddressPicker picker(this);
    // The dialog's result is not looked at: Cancel here means an item without an address, not
    // giving up the new item. The block ends the picker before the item is created.
    picker.initialise("New Item's Supplier/Donor Address (press Cancel if no address)");
    showModal(picker);
    addressId = picker.getSelectedAddressId();
  }
  if (createItemFromType(true, itemTypeId, "", 1, addressId, -1, false) != -1) refreshItems(true);
}

void TForm_StockItems::ToolButton_EditItemClick() {
  if (!checkSingleSelection(
          "Cannot edit item because no item is selected.  Please select an item in the list and try again"))
    return;
  {
    TForm_EditItem editor(this);
    if (editor.loadItem(getSelectedItemId(), false)) showModal(editor);
  }
  // Runs even when the item could not be loaded or the editor was cancelled, as the list may then
  // be out of date.
  refreshItems(true);
}

void TForm_StockItems::RzListView_LinesDblClick() { ToolButton_EditItemClick(); }

void TForm_StockItems::ToolButton6Click() {
  if (!checkSingleSelection(
          "Cannot duplicate item because no item is selected.  Please select an item in the list and try again"))
    return;
  {
    TForm_Item_Duplicate dialog(this);
    if (!dialog.setup(getSelectedItemId(), true)) return;
    showModal(dialog);
  }
  refreshItems(true);
}

void TForm_StockItems::ToolButton_ChangeStatusClick() {
  if (!currentOperator.checkAllowBulkEditItemProperties(true)) return;
  // Kept outside the block because the dialog is gone at its end; the list is read again only
  // after a change was applied.
  bool applied = false;
  {
    TForm_ItemsStatusChange dialog(this);
    dialog.reset();
    for (int row : RzListView_Lines->selectedRows()) {
      const int id = getItemIdAt(row);
      if (id != -1) dialog.addItem(id);
    }
    showModal(dialog);
    applied = dialog.wasApplied();
  }
  if (applied) refreshItems(true);
}

void TForm_StockItems::ToolButton_AddToBasketClick() {
  if (RzListView_Lines->selectedCount() > 1) {
    errorBox(this, "Cannot Add Multiple Items",
             "Multiple items are selected, only 1 item can be added to basket at a time from here.  Select a single "
             "item from the list and try again.");
    return;
  }
  const int itemId = getSelectedItemId();
  if (itemId == -1) {
    errorBox(this, "No Item Selected",
             "Cannot add item to basket because no item is selected.  Please select an item in the list and try again");
    return;
  }
  TFrame_Basket* basket = mainWindowBasket();
  if (!basket) {
    showMessage(clRed, "The basket is not available");
    return;
  }
  if (basket->addItem(itemId))
    showMessage(kGreen, "Item " + std::to_string(getItemNumber(itemId)) + " added to checkout");
  else
    showMessage(clRed, basket->getLastError());
}

void TForm_StockItems::ToolButton_EditItemTypeClick() {
  if (!currentOperator.checkAllowEditItemTypes(true)) return;
  TForm_ItemTypeEdit editor(this);
  if (editor.loadItemType(itemTypeId, -1)) showModal(editor);
}

void TForm_StockItems::ComboBox_StatusFilterClick() {
  statusFilterId = statusFilterList.getSelectedId(*ComboBox_StatusFilter);
  // The filter changes which rows are listed, so the former view is not restored.
  refreshItems(false);
}

void TForm_StockItems::ToolButton_RefreshClick() { refreshItems(true); }

void TForm_StockItems::ToolButton1Click() { exportListAsCSV(this, SaveDialog_ExportCSV, RzListView_Lines); }

void TForm_StockItems::ToolButton2Click() { reject(); }
