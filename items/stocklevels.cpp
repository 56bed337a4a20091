#include "items/stocklevels.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <string>

#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "database/databaseerror.h"
#include "database/dataset.h"
#include "items/itemcategorylist.h"
#include "items/statuslist.h"
#include "items/stockitems.h"
#include "items/stocklevelsdata.h"
#include "items/stockstatusinfo.h"
#include "operators/operator.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/outputsink.h"
#include "ui/controls.h"
#include "ui/listexport.h"
#include "ui/listviewutils.h"
#include "ui/recordlist.h"
#include "ui/topbar.h"
#include "values/sqlbuilders.h"

namespace {

const char* const kCaption = "Stock Levels by Item Type";
const QColor kGreen{0, 128, 0};

double millisecondsOf(const QElapsedTimer& clock) { return static_cast<double>(clock.nsecsElapsed()) / 1e6; }

// Opens ds on the statement; false with the reason when the database refuses it or is closed.
bool selectLevels(DataSet& ds, const std::string& sql, std::string& reason) {
  if (!mainDatabaseIsOpen()) {
    reason = "Database is not open";
    return false;
  }
  if (mainDatabase().RunSelectQuery(ds, sql)) return true;
  reason = mainDatabase().getLastError();
  return false;
}

}  // namespace

TFrame_StockLevels::TFrame_StockLevels(QWidget* parent) : QWidget(parent) {
  setObjectName("Frame_StockLevels1");
  categoriesList.setIdFieldName("CategoryId");
  categoriesList.setTextFieldName("CategoryName");
  categoriesList.setQuery("EXEC sp_ItemCategories_selectCategories");

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);

  Frame_TopBar1 = makeControl<TFrame_TopBar>(this, "Frame_TopBar1");
  Frame_TopBar1->setColours(kTopBarHostColour, Qt::white);
  Frame_TopBar1->setCaption(kCaption);
  layout->addWidget(Frame_TopBar1);

  ToolBar1 = makeControl<QToolBar>(this, "ToolBar1");
  ToolButton_ViewItems =
      makeToolButton(ToolBar1, this, "ToolButton_ViewItems", "View Items", {}, QStyle::SP_FileDialogContentsView);
  ToolButton_Refresh = makeToolButton(ToolBar1, this, "ToolButton_Refresh", "Refresh List", {}, QStyle::SP_BrowserReload);
  ToolButton_ResetList = makeToolButton(ToolBar1, this, "ToolButton_ResetList", {}, "Reset List", QStyle::SP_DialogResetButton);
  ToolButton1 = makeToolButton(ToolBar1, this, "ToolButton1", {}, "Export to Excel CSV", QStyle::SP_DialogSaveButton);
  ToolBar1->addSeparator();
  ToolButton_EditItemTypes = makeToolButton(ToolBar1, this, "ToolButton_EditItemTypes", "Edit Item Categories and Types",
                                            {}, QStyle::SP_FileDialogDetailedView);
  ToolButton_EditStatuses =
      makeToolButton(ToolBar1, this, "ToolButton_EditStatuses", "Edit Item Statuses", {}, QStyle::SP_FileDialogListView);
  layout->addWidget(ToolBar1);

  auto* filters = new QHBoxLayout;
  auto* levelLabel = makeControl<QLabel>(this, "Label_StockLevels", "Stock Level");
  ComboBox_StockLevels = makeControl<QComboBox>(this, "ComboBox_StockLevels");
  ComboBox_StockLevels->addItems(
      {"All Item Types (including unmonitored)", "All Monitored Item Types", "- Reorder Required", "- Low Stock"});
  levelLabel->setBuddy(ComboBox_StockLevels);
  auto* categoryLabel = makeControl<QLabel>(this, "Label_Category", "Category");
  ComboBox_Category = makeControl<QComboBox>(this, "ComboBox_Category");
  ComboBox_Category->setMinimumContentsLength(20);
  categoryLabel->setBuddy(ComboBox_Category);
  CheckBox_HideZeroStock = makeControl<QCheckBox>(this, "CheckBox_HideZeroStock", "Hide zero stock");
  Button_ListLevels = makeControl<QPushButton>(this, "Button_ListLevels", "List Stock Levels");
  Button_ListLevels->setAutoDefault(false);
  for (QWidget* w : std::initializer_list<QWidget*>{levelLabel, ComboBox_StockLevels, categoryLabel, ComboBox_Category,
                                                    CheckBox_HideZeroStock, Button_ListLevels})
    filters->addWidget(w);
  filters->addStretch(1);
  layout->addLayout(filters);

  RzListView_Lines = makeControl<RecordListView>(this, "RzListView_Lines");
  RzListView_Lines->setSelectionMode(QAbstractItemView::ExtendedSelection);
  RzListView_Lines->setSortByHeadingClicks(true);
  RzListView_Lines->setColumns({"Category", "Name", "Stock Level", "Low Trigger", "Target Stock Level", "Required"});
  const int widths[] = {150, 150, 150, 150, 150, 207};
  for (int c = 0; c < 6; ++c) RzListView_Lines->setColumnWidth(c, widths[c]);
  layout->addWidget(RzListView_Lines, 1);

  GroupBox_Summary = makeControl<QGroupBox>(this, "GroupBox_Summary");
  GroupBox_Summary->setTitle("Summary");
  auto* summary = new QGridLayout(GroupBox_Summary);
  const std::pair<const char*, QLabel**> values[] = {{"Item Types:", &Label_Summary_ItemTypes},
                                                     {"Low Item Types:", &Label_Summary_LowItemTypes},
                                                     {"Items in Stock:", &Label_Summary_InStock},
                                                     {"Items Required:", &Label_Summary_Required}};
  const char* const names[] = {"Label_Summary_ItemTypes", "Label_Summary_LowItemTypes", "Label_Summary_InStock",
                               "Label_Summary_Required"};
  for (int i = 0; i < 4; ++i) {
    summary->addWidget(new QLabel(values[i].first, GroupBox_Summary), 0, i * 2);
    *values[i].second = makeControl<QLabel>(GroupBox_Summary, names[i], "0");
    summary->addWidget(*values[i].second, 0, i * 2 + 1);
  }
  summary->setColumnStretch(8, 1);
  layout->addWidget(GroupBox_Summary);

  auto* tip = new QHBoxLayout;
  Image_InvoiceFooter_Tip = makeControl<QLabel>(this, "Image_InvoiceFooter_Tip");
  Image_InvoiceFooter_Tip->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
  Label1 = makeControl<QLabel>(
      this, "Label1",
      "To monitor the stock level of an item type, enable \"Monitor Stock Levels\" for it in the item type editor of "
      "the Administration area.  To make the items of a status count towards stock, tick \"Count as Stock\" for it "
      "in the item status editor.");
  Label1->setWordWrap(true);
  tip->addWidget(Image_InvoiceFooter_Tip, 0, Qt::AlignTop);
  tip->addWidget(Label1, 1);
  layout->addLayout(tip);

  connect(ToolButton_ViewItems, &QToolButton::clicked, this, [this] { ToolButton_ViewItemsClick(); });
  connect(ToolButton_Refresh, &QToolButton::clicked, this, [this] { ToolButton_RefreshClick(); });
  connect(ToolButton_ResetList, &QToolButton::clicked, this, [this] { ToolButton_ResetListClick(); });
  connect(ToolButton1, &QToolButton::clicked, this, [this] { ToolButton1Click(); });
  connect(ToolButton_EditItemTypes, &QToolButton::clicked, this, [this] { ToolButton_EditItemTypesClick(); });
  connect(ToolButton_EditStatuses, &QToolButton::clicked, this, [this] { ToolButton_EditStatusesClick(); });
  connect(Button_ListLevels, &QPushButton::clicked, this, [this] { Button_ListLevelsClick(); });
  connect(RzListView_Lines, &QAbstractItemView::doubleClicked, this, [this] { RzListView_LinesDblClick(); });

  GroupBox_Summary->hide();
}

TFrame_StockLevels::~TFrame_StockLevels() = default;

void TFrame_StockLevels::setup() {
  Frame_TopBar1->setCaption(kCaption);
  GroupBox_Summary->hide();
  try {
    categoriesList.loadFromQuery(mainDatabase(), true, *ComboBox_Category, false);
  } catch (const DatabaseError& e) {
    // The filter keeps "(all)" alone; the list still works for every category.
    categoriesList.clear();
    categoriesList.add(-1, "(all)");
    categoriesList.fillComboBox(*ComboBox_Category, false);
    showMessageBox(this, "Error", e.what(), MsgIcon::Error, MsgOk);
  }
  if (localOptions.fullyExpandDropDowns) ComboBox_Category->setMaxVisibleItems(std::max(1, categoriesList.count()));
  ComboBox_StockLevels->setCurrentIndex(kAllTypes);
  CheckBox_HideZeroStock->setChecked(false);
  clear();
}

void TFrame_StockLevels::clear() {
  RzListView_Lines->clear();
  rowData.clear();
}

int TFrame_StockLevels::getSelectedItemTypeId() const {
  const int line = listViewItemIndex(RzListView_Lines);
  if (line < 0) return -1;
  const std::int64_t at = RzListView_Lines->payload(line);
  return at >= 0 && at < static_cast<std::int64_t>(rowData.size()) ? rowData[static_cast<size_t>(at)].WeightId : -1;
}

void TFrame_StockLevels::refreshFailed(const std::string& reason) {
  clear();
  GroupBox_Summary->hide();
  Frame_TopBar1->setCaption(kCaption);
  showMessageBox(this, "Error", reason, MsgIcon::Error, MsgOk);
}

void TFrame_StockLevels::refreshLevels(bool keepState) {
  // The caption suffix lets events run: a click meanwhile must not start a second refresh.
  if (refreshing_) return;
  refreshing_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{refreshing_};
  times_ = {};
  QElapsedTimer clock;

  StockStatusInfo statuses;
  if (!statuses.load()) {
    refreshFailed("The count-as-stock item statuses could not be read.");
    return;
  }
  const int levelFilter = ComboBox_StockLevels->currentIndex();
  StoredProc itemsCall;
  itemsCall.setProcedure("sp_stocklevels_selectStockLevelsItemsData");
  itemsCall.addString("statusIds", statuses.getStatusIdsText());
  StoredProc typesCall;
  typesCall.setProcedure("sp_stocklevels_selectStockLevelsWeightsData");
  const int categoryId = categoriesList.getSelectedId(*ComboBox_Category);
  if (categoryId != -1) {
    itemsCall.addInteger("categoryId", categoryId);
    typesCall.addInteger("categoryId", categoryId);
  }
  if (levelFilter != kAllTypes) typesCall.addInteger("monitorStockLevel", 1);

  StockLevelsItemsData data;
  Frame_TopBar1->setCaptionSuffix("Loading item types data...");
  std::string reason;
  try {
    clock.start();
    DataSet items;
    if (!selectLevels(items, itemsCall.getText(), reason)) {
      refreshFailed(reason);
      return;
    }
    times_.itemsCall = millisecondsOf(clock);
    clock.restart();
    // The rows come grouped by type: a bucket is looked up only when the type changes.
    const Field weightId = items.fieldByName("weightId");
    const Field dropDate = items.fieldByName("deliveryDropDate");
    const Field dropId = items.fieldByName("deliveryDropId");
    const Field statusId = items.fieldByName("fkItemStatusId");
    const Field itemId = items.fieldByName("ItemId");
    int bucket = -1;
    int bucketWeightId = 0;
    for (; !items.eof(); items.next()) {
      const int id = weightId.asInteger();
      if (bucket == -1 || id != bucketWeightId) {
        bucket = data.getWeightIndex(id, true);
        bucketWeightId = id;
      }
      data.addItem(bucket, itemId.asInteger(), statusId.asInteger(), dropId.asInteger(), dropDate.asDateTime());
    }
    items.close();
    times_.bucketing = millisecondsOf(clock);

    clock.restart();
    DataSet types;
    if (!selectLevels(types, typesCall.getText(), reason)) {
      refreshFailed(reason);
      return;
    }
    times_.typesCall = millisecondsOf(clock);

    clock.restart();
    ListViewState state(RzListView_Lines);
    if (keepState) state.save();
    clear();
    Frame_TopBar1->setCaptionSuffix("Outputting data...");
    int lowTypes = 0;
    int64_t inStock = 0;
    int64_t itemsRequired = 0;
    const Field typeId = types.fieldByName("WeightId");
    const Field categoryName = types.fieldByName("CategoryName");
    const Field description = types.fieldByName("WeightDescription");
    const Field monitorField = types.fieldByName("MonitorStockLevel");
    const Field targetField = types.fieldByName("StockTarget");
    const Field triggerField = types.fieldByName("LowStockTrigger");
    const bool hideZero = CheckBox_HideZeroStock->isChecked();
    const DateTime today = stockCountToday();
    const stockLevelsItemData_t* current = nullptr;
    const std::function<DateTime()> currentDropDate = [&current] { return current->deliveryDropDate; };
    RecordListRows lines;
    std::vector<linesListViewEntryData_t> entries;
    for (; !types.eof(); types.next()) {
      const int weight = typeId.asInteger();
      const bool monitor = monitorField.asBoolean();
      // A type with no candidate items (all sold, say) has nothing in stock: a monitored one is
      // counted as 0, so that it shows as low as the low-stock test finds it; one not monitored
      // is not listed.
      const int index = data.getWeightIndex(weight, false);
      if (index == -1 && !monitor) continue;
      int64_t stock = 0;
      if (index != -1) {
        for (const stockLevelsItemData_t& item : data.getWeight(index).items) {
          current = &item;
          if (isStockItem(statuses, item.fkItemStatusId, item.deliveryDropId, currentDropDate, today)) ++stock;
        }
      }
      if (hideZero && stock < 1) continue;
      int64_t target = 0, required = 0, trigger = 0;
      if (monitor) {
        target = targetField.asLargeInt();
        required = target - stock;
        trigger = triggerField.asLargeInt();
      }
      if (levelFilter == kReorderRequired && required <= 0) continue;
      if (levelFilter == kLowStock && stock > trigger) continue;
      QColor colour;  // the list's own
      if (monitor) {
        if (stock <= trigger)
          colour = clRed;
        else if (stock >= target)
          colour = kGreen;
      }
      lines.addRow(weight, static_cast<std::int64_t>(entries.size()));
      lines.addCell(categoryName.asString());
      lines.addCell(description.asString());
      lines.addCell(std::to_string(stock));
      if (monitor) {
        lines.addCell(std::to_string(trigger));
        lines.addCell(std::to_string(target));
        lines.addCell(required > 0 ? std::to_string(required) : std::string("0"));
      } else {
        for (int c = 0; c < 3; ++c) lines.addCell("-");
      }
      if (colour.isValid()) lines.setTextColour(colour);
      inStock += stock;
      if (monitor) {
        // Types above their target count against the total: it may fall below zero.
        itemsRequired += required;
        if (required > 0) ++lowTypes;
      }
      entries.push_back({weight, colour});
    }
    types.close();

    Frame_TopBar1->setCaptionSuffix("Formatting view...");
    const int rows = static_cast<int>(entries.size());
    rowData = std::move(entries);
    RzListView_Lines->setRows(std::move(lines));
    autoSizeListViewColumns(RzListView_Lines, 1.0f, -1);
    if (rows > 0) {
      Frame_TopBar1->setCaptionSuffix(rows == 1 ? std::string("1 item type found")
                                                : std::to_string(rows) + " item types found");
      Label_Summary_ItemTypes->setText(QString::number(rows));
      Label_Summary_LowItemTypes->setText(QString::number(lowTypes));
      Label_Summary_InStock->setText(QString::number(inStock));
      Label_Summary_Required->setText(QString::number(itemsRequired));
      GroupBox_Summary->show();
    } else {
      Frame_TopBar1->setCaptionSuffix("No item types found");
      GroupBox_Summary->hide();
    }
    if (keepState) state.restore();
    times_.fill = millisecondsOf(clock);
  } catch (const DatabaseError& e) {
    refreshFailed(e.what());
  }
}

void TFrame_StockLevels::ToolButton_ViewItemsClick() {
  const int itemTypeId = getSelectedItemTypeId();
  if (itemTypeId == -1) return;
  {
    TForm_StockItems window(this);
    window.setup(itemTypeId);
    showModal(window);
  }
  refreshLevels(true);
}

void TFrame_StockLevels::RzListView_LinesDblClick() { ToolButton_ViewItemsClick(); }

void TFrame_StockLevels::ToolButton_RefreshClick() { refreshLevels(true); }

void TFrame_StockLevels::Button_ListLevelsClick() { refreshLevels(false); }

void TFrame_StockLevels::ToolButton_ResetListClick() { setup(); }

void TFrame_StockLevels::ToolButton1Click() { exportListAsCSV(this, SaveDialog_ExportCSV, RzListView_Lines); }

void TFrame_StockLevels::ToolButton_EditItemTypesClick() {
  if (!currentOperator.checkAllowEditItemTypes(true)) return;
  TForm_ItemCategoryList list(this);
  list.loadCategories(false, true);
  showModal(list);
}

void TFrame_StockLevels::ToolButton_EditStatusesClick() {
  if (!currentOperator.checkAllowEditItemStatuses(true)) return;
  TForm_StatusList list(this);
  list.loadStatuses();
  showModal(list);
}
