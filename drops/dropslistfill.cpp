// The drops diary's list: the fill from the prepared query (one line per drop, or one per
// linked item in the items views), the row colours and the script's say in them, the page
// summaries and the limit warning, the columns of each view, the display-mode strip, the
// Settings page and the two highlight actions.
#include <QDate>
#include <QHeaderView>
#include <QLocale>
#include <QMessageBox>
#include <QPalette>
#include <QTabBar>
#include <QTabWidget>
#include <QCheckBox>
#include <QLabel>

#include "core/datamodule_sqlserver.h"
#include "core/jsonhelpers.h"
#include "core/localoptions.h"
#include "core/remoteoptions.h"
#include "drops/dropslist.h"
#include "drops/jobinfo.h"
#include "items/batches.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "ui/colourcombo.h"
#include "ui/fieldchooser.h"
#include "ui/listviewutils.h"
#include "ui/recordlist.h"
#include "ui/scripthost.h"
#include "ui/topbar.h"
#include "values/currencytext.h"
#include "values/datetimetext.h"

namespace {

// The same name is used to ask whether the script defines the event and to call it, so the check
// made once per fill and the call made per drop cannot drift apart.
const char* const kColourEvent = "onOverrideDropColour";
// The 3D light colour of the desktop's palette, as the toolkit encodes a system colour.
constexpr std::uint32_t kColour3DLight = 0xFF000016u;

// The weight columns: two decimals with thousands separators and no currency sign.
std::string weightText(Currency weight) { return formatCurrency(weight, false); }

// Fixed two decimals, no thousands separator ("1234.50").
std::string summaryWeight(Currency weight) { return formatCurrencyPlain(weight); }

}  // namespace

// Both fills call this when the drop's date changes from one line to the next. The text form has a
// short weekday, a day without a leading zero, a short month and a four-digit year. Its locale is
// fixed to English, so the language set on the machine does not alter it.
std::string TFrame_DropsList::dropDateText(DateTime date) const {
  if (localOptions.dropListOptions.numericDate) return dateToSqlText(date);
  static const QLocale english(QLocale::English, QLocale::UnitedKingdom);
  return fromQ(english.toString(date.toQDate(), "ddd d MMM yyyy"));
}

// Works out a drop's colour in layers: the palette's text colour, then the custom colour if that
// option is on, then the script's answer if askScript is set. Each layer replaces the one before
// it.
QColor TFrame_DropsList::dropColour(const dropRecord_t& drop, bool askScript) const {
  QColor colour = RzListView_Drops->palette().color(QPalette::Text);
  // A drop with no items keeps the palette colour even when custom colours are on. The counts pick
  // the option: 2 collections and 0 deliveries give the collection colour, 0 and 3 the delivery
  // colour, 2 and 3 the mixed one.
  if (remoteOptions.UseCustomDropColours && drop.collectionCount + drop.deliveryCount > 0) {
    const std::uint32_t option = drop.collectionCount == 0   ? remoteOptions.DropDeliveryTextColour
                                 : drop.deliveryCount == 0 ? remoteOptions.DropCollectionTextColour
                                                           : remoteOptions.DropMixedTextColour;
    colour = toolkitColour(option, RzListView_Drops->palette());
  }
  if (askScript) {
    // The script sees the drop id and the colour as two strings and may answer another colour.
    std::string answer;
    // The answer is used only when the call reports success; otherwise the colour worked out above
    // stands.
    if (callScriptEventString(kColourEvent, answer,
                              {std::to_string(drop.dropId), colorToHexString(toolkitColourOf(colour))}))
      colour = toolkitColour(hexStringToColor(answer, 0), RzListView_Drops->palette());
  }
  return colour;
}

// The visible lines and rows are emptied together, because each line carries an index into rows.
// This ends with updates switched on again, so a caller that goes on filling must switch them off
// itself.
void TFrame_DropsList::clearList() {
  RzListView_Drops->setUpdatesEnabled(false);
  RzListView_Drops->clear();
  RzListView_Drops->setUpdatesEnabled(true);
  rows.clear();
}

// Runs the prepared query into dropRecords, then builds the lines from those records according to
// displayMode. With keepState the view's state is saved before the lines go and restored after the
// new ones are in place.
void TFrame_DropsList::refreshList(bool keepState) {
  // A box shown during a fill lets events run: a second request meanwhile is dropped. Before
  // the first set-up there is no query to run.
  if (filling_ || dropsQuery.getText().empty()) return;
  filling_ = true;
  // The destructor lowers the flag on every way out, including the early return after a failed
  // query. A flag left raised would make every later refresh return at once.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{filling_};

  // The old records go first, so after a failed query the totals and ids read from dropRecords are
  // those of an empty set.
  dropRecords = DropRecords();
  const bool dayPage = RzPageControl1->currentWidget() == TabSheet_Slots;
  if (dayPage) loadDayNote();
  Panel_NotAllVansAvailable->setVisible(false);
  // Undoes the colours and caption suffix of an earlier limit warning; showLimitWarning puts them
  // back later if the new result needs them.
  Frame_TopBar1->resetColours();
  Frame_TopBar1->setCaption(queryCaption);

  ListViewState state(RzListView_Drops);
  if (keepState) state.save();

  {
    // The block ends the life of this data set before fillItemsView runs its own query on the same
    // database.
    DataSet ds;
    if (!mainDatabase().RunSelectQuery(ds, dropsQuery.getText())) {
      // The list is emptied before the box appears, so no old lines stand over the emptied
      // dropRecords while the box lets events run.
      clearList();
      showMessageBox(this, "Error", mainDatabase().getLastError(), MsgIcon::Error);
      return;
    }
    for (; !ds.eof(); ds.next()) dropRecords.addFromDataSet(ds);
  }

  clearList();
  // Needed again because clearList has just switched updates on. They stay off until the rows,
  // state and column widths are all in place.
  RzListView_Drops->setUpdatesEnabled(false);
  RecordListRows lines;
  if (displayMode == kShowDrops)
    fillDropsView(lines, isScriptFunctionDefined(kColourEvent));
  else
    fillItemsView(lines);
  // The lines go to the view in one step. By now rows must hold one entry for each of them, in the
  // same order.
  RzListView_Drops->setRows(std::move(lines));

  showSummary();
  showLimitWarning();
  if (keepState) state.restore();
  autoSizeListViewColumns(RzListView_Drops, 1.0f, -1);
  RzListView_Drops->setUpdatesEnabled(true);

  if (dayPage) {
    loadDayOptions();
    updateDayAttachmentsCount();
  }
}

// Adds one line per drop, with one cell for each field the user has chosen, in the chosen order.
// askScript is settled once by the caller, so no script call is made per drop when the event is
// not defined.
void TFrame_DropsList::fillDropsView(RecordListRows& lines, bool askScript) {
  const std::vector<showField_t> shown = columns.getShownFields();
  const int count = dropRecords.count();
  rows.reserve(static_cast<size_t>(count));
  lines.reserve(static_cast<size_t>(count), shown.size());
  // Rows come day by day: the date's text is written once per day.
  double lastDay = -1.0;
  std::string lastDateText;
  for (int i = 0; i < count; ++i) {
    const dropRecord_t& d = dropRecords.getRecord(i);
    const QColor colour = dropColour(d, askScript);
    // The index is taken before the push_back below, so it is the position the new entry will get:
    // 0 for the first line, 1 for the second. Swapping the two steps would make every line point
    // one entry too far.
    lines.addRow(d.dropId, static_cast<std::int64_t>(rows.size()));
    lines.setTextColour(colour);
    if (d.dropFlagged) lines.setImageIndex(0);
    // The -1 stands where the items views store an item id, since a line here is a whole drop.
    rows.push_back({d.dropId, -1, d.postCode, d.collectionCount, d.deliveryCount, colour});
    for (const showField_t& f : shown) {
      switch (f.fieldId) {
        case kColDate:
          // Only a change of date formats a new text. Rows out of date order would still show the
          // right date, just with more formatting.
          if (d.dropDate.value() != lastDay) {
            lastDay = d.dropDate.value();
            lastDateText = dropDateText(d.dropDate);
          }
          lines.addCell(lastDateText);
          break;
        case kColVan: lines.addCell(d.vanName); break;
        case kColTimeSlot: lines.addCell(d.dropSlotName); break;
        case kColName: lines.addCell(d.displayName); break;
        case kColAddress: lines.addCell(d.addressLine); break;
        case kColPostCode: lines.addCell(d.postCode); break;
        case kColContactType: lines.addCell(d.contactTypeName); break;
        case kColDelCount: lines.addCell(std::to_string(d.deliveryCount)); break;
        case kColDelWeight: lines.addCell(weightText(d.deliveryWeight)); break;
        case kColColCount: lines.addCell(std::to_string(d.collectionCount)); break;
        case kColColWeight: lines.addCell(weightText(d.collectionWeight)); break;
        case kColRevenue:
          // With revenue hidden the cell holds a dash instead of being left out, so the cells
          // after it stay under their own headings.
          lines.addCell(remoteOptions.ShowDropRevenue ? formatCurrency(d.dropRevenue, true) : std::string("-"));
          break;
        case kColDropIdent: lines.addCell(std::to_string(d.dropId)); break;
        case kColOptions: lines.addCell(d.dropOptionsText); break;
        // An unknown field still gets an empty cell, which keeps the rest of the line aligned with
        // the columns.
        default: lines.addCell(std::string_view()); break;
      }
    }
  }
}

// Takes its drop ids from dropRecords, so the drops must be loaded first. Each flag is off only in
// the mode for the opposite kind: the collection view asks for collections alone, the delivery
// view for deliveries alone, and kShowItems for both.
StoredProc TFrame_DropsList::itemsDataQuery() const {
  StoredProc items;
  items.setProcedure("sp_drops_selectDropsItemsData");
  items.addString("dropIds", dropRecords.getIdsText());
  items.addBoolean("showCollectionItems", displayMode != kShowDeliveryItems);
  items.addBoolean("showDeliveryItems", displayMode != kShowCollectionItems);
  return items;
}

// Adds one line per linked item, joining the item's own fields with those of its drop, which is
// looked up in dropRecords rather than queried again.
void TFrame_DropsList::fillItemsView(RecordListRows& lines) {
  DataSet ds;
  if (!mainDatabase().RunSelectQuery(ds, itemsDataQuery().getText())) {
    showMessageBox(this, "Error", mainDatabase().getLastError(), MsgIcon::Error);
    return;
  }
  const QPalette palette = RzListView_Drops->palette();
  const QColor plain = palette.color(QPalette::WindowText);
  const QColor collection = toolkitColour(remoteOptions.DropCollectionTextColour, palette);
  const QColor delivery = toolkitColour(remoteOptions.DropDeliveryTextColour, palette);
  // Field positions are looked up once here, so the loop reads by index and does no name search
  // per row.
  const int cDrop = ds.findField("fkDropId"), cItem = ds.findField("ItemId"), cDelivery = ds.findField("delivery"),
            cScrap = ds.findField("IsScrap"), cView = ds.findField("IsView"), cNumber = ds.findField("ItemNumber"),
            cBatch = ds.findField("BatchNumber"), cType = ds.findField("TypeCode"), cName = ds.findField("ItemName"),
            cStatus = ds.findField("ItemStatusName"), cLocation = ds.findField("LocationName"),
            cModel = ds.findField("ModelNumber"), cSerial = ds.findField("SerialNumber"),
            cPrice = ds.findField("LastInvoiceSalePrice");
  rows.reserve(static_cast<size_t>(ds.recordCount()));
  // The 17 is the number of cells added per line below: 10 about the item, then 7 about its drop.
  // It matches the fixed columns set by buildColumns.
  lines.reserve(static_cast<size_t>(ds.recordCount()), 17);
  // The drop of the last line: an item row usually follows others of its drop.
  int lastDropId = -1, lastIndex = -1;
  double lastDay = -1.0;
  std::string lastDateText;
  for (; !ds.eof(); ds.next()) {
    const int dropId = ds.field(cDrop).asInteger();
    // The search runs only when the drop id changes. For items of drops 5, 5, 5, 8 it runs twice,
    // not four times; a failed search is remembered in the same way.
    if (dropId != lastDropId) {
      lastDropId = dropId;
      lastIndex = dropRecords.findDropIndex(dropId);
    }
    // An item without a loaded drop gets a message and no line. Nothing has been added to lines or
    // rows yet, so skipping it keeps their indexes in step.
    if (lastIndex < 0) {
      showMessageBox(this, "Drop Link Error",
                     "Unable to get drop data for item " + ds.field(cNumber).asString() +
                         ".  The item may have previously been removed from the drop, please refresh the list.",
                     MsgIcon::Error);
      continue;
    }
    const dropRecord_t& d = dropRecords.getRecord(lastIndex);
    const bool isDelivery = ds.field(cDelivery).asBoolean();
    // The colour depends on the delivery flag alone, so scrap and view items take the collection
    // colour.
    const QColor colour = !remoteOptions.UseCustomDropColours ? plain : isDelivery ? delivery : collection;
    lines.addRow(d.dropId, static_cast<std::int64_t>(rows.size()));
    lines.setTextColour(colour);
    // The item id is filled in here and the two counts are 0, because this line stands for a
    // single item.
    rows.push_back({d.dropId, ds.field(cItem).asInteger(), d.postCode, 0, 0, colour});

    // The first match wins: a delivery is labelled as such whatever its other flags say, and scrap
    // comes before view.
    lines.addCell(isDelivery                         ? std::string("Delivery")
                  : ds.field(cScrap).asBoolean()     ? remoteOptions.ScrapText
                  : ds.field(cView).asBoolean()      ? remoteOptions.ViewText
                                                     : std::string("Collection"));
    lines.addCell(ds.field(cNumber).asString());
    lines.addCell(formatBatchNumber(ds.field(cBatch).asInteger()));
    lines.addCell(ds.field(cType).asString());
    lines.addCell(ds.field(cName).asString());
    lines.addCell(ds.field(cStatus).asString());
    lines.addCell(ds.field(cLocation).asString());
    lines.addCell(ds.field(cModel).asString());
    lines.addCell(ds.field(cSerial).asString());
    lines.addCell(formatCurrency(ds.field(cPrice).asCurrency(), true));
    if (d.dropDate.value() != lastDay) {
      lastDay = d.dropDate.value();
      lastDateText = dropDateText(d.dropDate);
    }
    lines.addCell(lastDateText);
    lines.addCell(d.vanName);
    lines.addCell(d.dropSlotName);
    lines.addCell(d.displayName);
    lines.addCell(d.addressLine);
    lines.addCell(d.postCode);
    lines.addCell(d.contactTypeName);
  }
}

// Each page has its own summary, taken from the totals of dropRecords, so this must run after the
// records are loaded. On a page that is none of the three nothing is changed.
void TFrame_DropsList::showSummary() {
  const int n = dropRecords.count();
  QWidget* page = RzPageControl1->currentWidget();
  if (page == TabSheet_Slots) {
    const DateTime date = getDisplayedDate();
    // Loaded before the availability questions below, which are answered for this date.
    vansDayInfo.load(date);
    Panel_NotAllVansAvailable->setVisible(!vansDayInfo.allVansAvailable());
    const int vanId = getSelectedVanId();
    // All vans: the job goes ahead as planned only when every van in use works that day.
    const bool vanAvailable = vanId == -1 ? vansDayInfo.allVansAvailable() : vansDayInfo.isVanAvailable(vanId);
    Frame_JobInfo1->update(date, getSelectedSlotId(), vanId, vanAvailable, n, dropRecords.getCollectionItemsTotal(),
                           dropRecords.getDeliveryItemsTotal(), dropRecords.getCollectionWeightTotal(),
                           dropRecords.getDeliveryWeightTotal(), dropRecords.getRevenueTotal());
  } else if (page == TabSheet_Search) {
    const int c = dropRecords.getCollectionItemsTotal(), d = dropRecords.getDeliveryItemsTotal();
    const Currency cw = dropRecords.getCollectionWeightTotal(), dw = dropRecords.getDeliveryWeightTotal();
    // With 3 drops, 4 collection items of 120.50 and 2 delivery items of 80.00, the text ends in
    // "Total Items: 6 (200.50KG)". The weights are added as Currency, not as rounded text.
    std::string text = "  Drops: " + std::to_string(n) + " | Collection Items: " + std::to_string(c) + " (" +
                       summaryWeight(cw) + "KG) | Delivery Items: " + std::to_string(d) + " (" + summaryWeight(dw) +
                       "KG) | Total Items: " + std::to_string(c + d) + " (" + summaryWeight(cw + dw) + "KG)";
    if (remoteOptions.ShowDropRevenue) text += " | Revenue: " + formatCurrency(dropRecords.getRevenueTotal(), true);
    Panel_DropsSummary->setText(toQ(text));
  } else if (page == TabSheet_ItemsSearch) {
    Panel_Items_DropsSummary->setText(toQ("  Drops: " + std::to_string(n)));
  }
}

void TFrame_DropsList::showLimitWarning() {
  // Reaching the limit is enough: a result of exactly kDropsLimit drops shows the warning as well.
  if (dropRecords.count() < kDropsLimit) return;
  Frame_TopBar1->setColours(Qt::red, Qt::yellow);
  // The caption is the prepared query's own each time, so the suffix stands once.
  Frame_TopBar1->setCaption(queryCaption + " - Results have been limited to " + std::to_string(kDropsLimit) +
                            " drops.");
}

// ---- columns and display modes -------------------------------------------------------------

void TFrame_DropsList::addItemsViewColumn(const std::string& caption, int width) {
  // Columns can only be set here as a whole list, so the present captions are read back and the
  // new one is put at the end. Its index is the new count less one: after two columns, the third
  // is section 2.
  QStringList captions;
  for (int i = 0; i < RzListView_Drops->columnCount(); ++i) captions << RzListView_Drops->columnCaption(i);
  captions << toQ(caption);
  RzListView_Drops->setColumns(captions);
  RzListView_Drops->header()->resizeSection(static_cast<int>(captions.size()) - 1, width);
}

// Must run whenever displayMode or the chosen fields change, and before the refill, because both
// fills add cells by position.
void TFrame_DropsList::buildColumns() {
  RzListView_Drops->header()->setUpdatesEnabled(false);
  RzListView_Drops->setColumns({});
  const bool dropsView = displayMode == kShowDrops;
  // These actions work on drops, so the items views disable them. In the drops view they are
  // enabled only if isActionBuilt agrees.
  for (QAction* a : {ToolButton_DeleteSelectedDrops, ToolButton_PrintAllDrops, ToolButton_PrintSelectedDrops,
                     ToolButton_PrintItemLabels})
    a->setEnabled(dropsView && isActionBuilt(a));
  if (dropsView) {
    columns.applyColumns(RzListView_Drops);
  } else {
    // The order here is the order in which fillItemsView adds its cells. A column added, moved or
    // removed needs the same change there, and in the cell count it reserves.
    static const struct {
      const char* caption;
      int width;
    } kItemColumns[] = {{"Action", 70},     {"Item", 70},           {"Batch", 60},       {"Type Code", 80},
                        {"Item Name", 316}, {"Item Status", 140},   {"Location", 120},   {"Model No", 80},
                        {"Serial No", 100}, {"Last Sale Price", 60}, {"Date", 70},       {"Van", 100},
                        {"Time Slot", 120}, {"Name", 120},          {"Address", 200},    {"Post Code", 75},
                        {"Contact Type", 120}};
    for (const auto& c : kItemColumns) addItemsViewColumn(c.caption, c.width);
  }
  RzListView_Drops->header()->setUpdatesEnabled(true);
}

void TFrame_DropsList::updateDropsColumns() {
  // The items views have fixed columns, so a new choice of fields waits until the drops view is
  // next built.
  if (displayMode == kShowDrops) buildColumns();
}

void TFrame_DropsList::setStripBackground() {
  // The starting value is the drops view's background; an items view either replaces it with its
  // custom colour or returns before it is applied.
  QColor background = toolkitColour(kColour3DLight, palette());
  if (displayMode != kShowDrops && remoteOptions.UseCustomDropColours) {
    const std::uint32_t option = displayMode == kShowItems             ? remoteOptions.DropMixedTextColour
                                 : displayMode == kShowCollectionItems ? remoteOptions.DropCollectionTextColour
                                                                       : remoteOptions.DropDeliveryTextColour;
    background = toolkitColour(option, palette());
  } else if (displayMode != kShowDrops) {
    // Without custom colours the strip keeps the background it has.
    return;
  }
  QPalette p = TabSet_DisplayMode->palette();
  p.setColor(QPalette::Window, background);
  TabSet_DisplayMode->setPalette(p);
}

void TFrame_DropsList::setDisplayModeTab(int index) {
  // When the tab is already current there is no rebuild or refill, and the caller works on the
  // lines now shown.
  if (TabSet_DisplayMode->currentIndex() == index) return;
  TabSet_DisplayMode->setCurrentIndex(index);  // its change runs TabSet_DisplayModeClick
}

// The order matters: the three calls below read displayMode, and the columns must be in place
// before the lines are filled.
void TFrame_DropsList::TabSet_DisplayModeClick() {
  // QTabBar gives -1 when it has no current tab, which becomes 0 here. Tab positions serve
  // directly as display modes.
  displayMode = std::max(0, TabSet_DisplayMode->currentIndex());
  setStripBackground();
  buildColumns();
  // State is not kept, since the lines of one view do not correspond to those of another.
  refreshList(false);
}

// ---- the Settings page ---------------------------------------------------------------------

void TFrame_DropsList::CheckBox_NumericDatesClick() {
  // The list shows the new form at its next fill.
  localOptions.dropListOptions.numericDate = CheckBox_NumericDates->isChecked();
}

void TFrame_DropsList::Button1Click() {
  TForm_FieldChooser chooser(window());
  chooser.setFieldList(columns);
  showModal(chooser);
  // The choice is copied back only after confirmation, so cancelling leaves the columns and list
  // untouched.
  if (!chooser.wasConfirmed()) return;
  columns = chooser.getFieldList();
  updateDropsColumns();
  refreshList(true);
}

// ---- the highlight actions -----------------------------------------------------------------

void TFrame_DropsList::selectRows(const std::vector<int>& rowsToSelect, int shownRow) {
  // Replaces the selection with the given rows, then brings shownRow into view. An empty list
  // leaves nothing selected but still moves to shownRow, which must be an existing row.
  RzListView_Drops->clearSelection();
  for (int r : rowsToSelect) RzListView_Drops->setRowSelected(r, true);
  const QModelIndex at = RzListView_Drops->recordModel()->index(shownRow, 0);
  // NoUpdate moves the current row without touching the selection; otherwise the rows just
  // selected could be lost.
  RzListView_Drops->selectionModel()->setCurrentIndex(at, QItemSelectionModel::NoUpdate);
  RzListView_Drops->scrollTo(at);
}

void TFrame_DropsList::HighlightDropsItemsinItemsView1Click() {
  const dropsListViewEntryData_t* r = rowRecord(selectedRow());
  if (!r) return;
  if (r->collectionCount == 0 && r->deliveryCount == 0) {
    showMessageBox(this, "No Items in Drop", "Cannot view items because there are no items in this drop.",
                   MsgIcon::Information);
    return;
  }
  // The id is copied out because the switch below refills the list and empties rows, after which r
  // must not be used.
  const int dropId = r->dropId;
  if (dropId == -1) {
    showMessageBox(this, "Error", "Cannot resolve drop ID", MsgIcon::Error);
    return;
  }
  // The tab change refills the list before this call returns, so the count and ids read next are
  // those of the items view.
  setDisplayModeTab(kShowItems);
  const int count = RzListView_Drops->rowCount();
  if (count == 0) return;
  // Only the first matching line is selected. If the lines belong to drops 12, 15, 15 and 18 and
  // the drop is 15, row 1 is selected and shown.
  for (int row = 0; row < count; ++row)
    if (getDropIdAt(row) == dropId) {
      selectRows({row}, row);
      return;
    }
  // With no match the selection is cleared and the list goes to its top row.
  selectRows({}, 0);
}

void TFrame_DropsList::HighlightItemsDropinDropView1Click() {
  // Read before the switch, since the selected line is gone once the drops view is filled.
  const int dropId = getSelectedDropId();
  if (dropId == -1) {
    showMessageBox(this, "Error", "Cannot resolve drop ID", MsgIcon::Error);
    return;
  }
  setDisplayModeTab(kShowDrops);
  const int count = RzListView_Drops->rowCount();
  if (count == 0) return;
  std::vector<int> matching;
  for (int row = 0; row < count; ++row)
    if (getDropIdAt(row) == dropId) matching.push_back(row);
  // All matching rows are selected and the last is brought into view: matches at 3 and 7 show row
  // 7. Without a match nothing is selected and row 0 is shown.
  selectRows(matching, matching.empty() ? 0 : matching.back());
}
