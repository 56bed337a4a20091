/*
 * Turns the filters of the stock items frame into a stored procedure call, runs it and shows the
 * records as list lines or tiles with nine running totals. A filter page's button checks its input
 * and builds listQuery, and loadItems runs that statement, or a batch's own one while batchMode is
 * on. The fields rows and rowTexts_ hold the loaded items; each list line carries an index into
 * rows, and the tiles read rows directly, so the three must change together. Call setup before
 * listing, since it defines the columns and loads the filter choices; close saves the columns.
 */
#include "items/stockmanager.h"

#include <QAbstractListModel>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>

#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "core/remoteoptions.h"
#include "database/databaseerror.h"
#include "database/session.h"
#include "database/trigramsearch.h"
#include "invoices/invoiceline.h"
#include "items/batches.h"
#include "items/itemstatuspicker.h"
#include "items/itemtypepicker.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "ui/checkedcombobox.h"
#include "ui/clipboard.h"
#include "ui/controls.h"
#include "ui/fieldchooser.h"
#include "ui/listviewutils.h"
#include "ui/recordlist.h"
#include "ui/topbar.h"
#include "ui/validate.h"
#include "values/currencytext.h"
#include "values/datetimetext.h"
#include "values/sqlbuilders.h"
#include "values/utilities.h"

// ---- the tiles ------------------------------------------------------------------------------

// The tile list stands on the frame's rows, one tile per row at the same position.
class StockItemTilesModel : public QAbstractListModel {
 public:
  // Keeps a reference to the frame's vector, not a copy, so the model has no data of its own to
  // update; whoever changes the vector must call reset afterwards.
  StockItemTilesModel(const std::vector<itemData_t>& rows, QObject* parent)
      : QAbstractListModel(parent), rows_(rows) {}
  int rowCount(const QModelIndex& parent) const override {
    // Only the invisible root has rows. Answering 0 for a valid parent keeps the model a flat
    // list, as Qt expects of one.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    // A view may still ask for an index it got before the vector shrank, so the row is checked
    // against the present size.
    if (!index.isValid() || index.row() >= static_cast<int>(rows_.size())) return {};
    if (role == Qt::DisplayRole) return toQ(rows_[static_cast<size_t>(index.row())].ItemName);
    return {};
  }
  // Tells the view that everything may have changed. The vector has already been altered by the
  // time this runs, so the view drops its old indexes and selection and reads the new count from
  // rowCount.
  void reset() {
    beginResetModel();
    endResetModel();
  }

  const std::vector<itemData_t>& rows_;
};

namespace {

// The size of every tile. The text offsets in ItemTileDelegate::paint are fixed pixels chosen
// within this height, so the two have to be changed together.
constexpr int kTileWidth = 220;
constexpr int kTileHeight = 90;

// Each tile: outlined in white on the list's colour, the item name large, its number in grey
// below, then its status in green.
class ItemTileDelegate : public QStyledItemDelegate {
 public:
  ItemTileDelegate(const std::vector<itemData_t>& rows, QObject* parent) : QStyledItemDelegate(parent), rows_(rows) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // The delegate reads the vector directly instead of asking the model, so it needs its own
    // bounds check for an index that has outlived its row.
    if (index.row() >= static_cast<int>(rows_.size())) return;
    const itemData_t& row = rows_[static_cast<size_t>(index.row())];
    // One pixel is left free on each side, so that neighbouring outlines do not touch. A 220 by 90
    // tile leaves 218 by 88, in which the three texts take the bands 4 to 34, 36 to 58 and 60 to
    // 82 from the top.
    const QRect r = option.rect.adjusted(1, 1, -1, -1);
    // The view uses one painter for all its tiles, so the pen and font set here are put back by
    // the restore at the end. A return added between the two would leak them into the next tile.
    painter->save();
    painter->fillRect(r, option.palette.color(QPalette::Base));
    // Painted over the base colour and before the outline and texts, which would otherwise be
    // covered on a selected tile.
    if (option.state & QStyle::State_Selected) painter->fillRect(r, option.palette.color(QPalette::Highlight));
    painter->setPen(Qt::white);
    painter->drawRect(r);
    QFont font = option.font;
    font.setPixelSize(24);
    painter->setFont(font);
    painter->setPen(option.palette.color(QPalette::Text));
    // Six pixels of margin on both sides; the same width is given to elidedText, so a long name
    // ends in an ellipsis instead of being cut at the edge. The font must already be set, as the
    // metrics come from the painter.
    const QRect nameRect(r.left() + 6, r.top() + 4, r.width() - 12, 30);
    painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
                      painter->fontMetrics().elidedText(toQ(row.ItemName), Qt::ElideRight, nameRect.width()));
    font.setPixelSize(16);
    painter->setFont(font);
    painter->setPen(Qt::gray);
    painter->drawText(QRect(r.left() + 6, r.top() + 36, r.width() - 12, 22), Qt::AlignLeft | Qt::AlignVCenter,
                      QString::number(row.ItemNumber));
    painter->setPen(Qt::darkGreen);
    painter->drawText(QRect(r.left() + 6, r.top() + 60, r.width() - 12, 22), Qt::AlignLeft | Qt::AlignVCenter,
                      toQ(row.ItemStatusName));
    painter->restore();
  }
  // The same answer for every index, which is what setUniformItemSizes on the tile list relies on:
  // the view may measure one tile and use that size for all.
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
    return {kTileWidth, kTileHeight};
  }

 private:
  const std::vector<itemData_t>& rows_;
};

// The splits of one load: a split depends only on the price, its VAT code and its method, and
// stock holds many items of one price, so a split once made is kept for the lines after it (in
// slots chosen by the triple, a newer triple taking an older one's slot).
class PriceSplits {
 public:
  // Gives the net, tax and gross of one price, from the cache while that pays and from
  // splitPriceAsLine otherwise. Both ways give the same amounts, since a slot is used only when
  // price, VAT code and method all match.
  void split(Currency price, int vatCodeId, int vatCalcMethod, Currency& net, Currency& tax, Currency& gross) {
    if (!caching_) {
      splitPriceAsLine(price, vatCodeId, vatCalcMethod, net, tax, gross);
      return;
    }
    // Mixes the three inputs into one number. The casts through uint32_t keep a negative code or
    // method from spreading its sign over the upper half. A poor mix would cost time only, because
    // the slot's own triple is compared afterwards.
    const uint64_t mixed = (static_cast<uint64_t>(price.raw()) * 0x9E3779B97F4A7C15ull) ^
                           (static_cast<uint64_t>(static_cast<uint32_t>(vatCodeId)) << 8) ^
                           static_cast<uint64_t>(static_cast<uint32_t>(vatCalcMethod));
    Slot& slot = slots_[(mixed ^ (mixed >> 29)) % kSlots];
    // The used flag is needed because a fresh slot holds zeros: without it a price of 0 with VAT
    // code 0 and method 0 would match a slot that was never filled.
    if (!slot.used || slot.raw != price.raw() || slot.vatCodeId != vatCodeId || slot.method != vatCalcMethod) {
      splitPriceAsLine(price, vatCodeId, vatCalcMethod, slot.net, slot.tax, slot.gross);
      slot.used = true;
      slot.raw = price.raw();
      slot.vatCodeId = vatCodeId;
      slot.method = vatCalcMethod;
      ++misses_;
    }
    // Prices that hardly ever repeat (every item priced apart) are split as they come.
    if (++lookups_ == kTrial && misses_ * 4 > kTrial * 3) caching_ = false;
    // Copied out rather than returned by reference, because a later price may take over this slot.
    net = slot.net;
    tax = slot.tax;
    gross = slot.gross;
  }

 private:
  // The trial ends at lookup 4096 and turns the cache off when more than three quarters missed,
  // that is, more than 3072. A load makes three lookups per item, so the decision falls on the
  // first price of item 1366. It is made once and not taken back for that object.
  static constexpr size_t kSlots = 4093;
  static constexpr unsigned kTrial = 4096;
  bool caching_ = true;
  unsigned lookups_ = 0, misses_ = 0;
  struct Slot {
    int64_t raw = 0;
    int vatCodeId = 0;
    int method = 0;
    bool used = false;
    Currency net, tax, gross;
  };
  std::vector<Slot> slots_ = std::vector<Slot>(kSlots);
};

// The texts of one kind of value (money, dates, weights), made once per value: a list has many
// lines of one date, one weight or one price. Each value keeps a slot chosen by its bits, a newer value taking an
// older one's slot; a text is the formatter's own, so a cached one reads exactly as a new one.
class CellTexts {
 public:
  // Returns the text for a value, calling format only when the slot holds another value. The view
  // points into the slot, or into scratch_, so it is good only until the next call on the same
  // object; use it before asking for another text.
  template <typename Format>
  std::string_view text(uint64_t bits, Format&& format) {
    // Values that hardly ever repeat (every item priced apart) are formatted as they come.
    if (!caching_) {
      scratch_ = format();
      return scratch_;
    }
    const uint64_t mixed = bits * 0x9E3779B97F4A7C15ull;
    // The top ten bits of the product choose one of the 1024 slots. A multiplication carries its
    // mixing upwards, so the high bits depend on more of the input than the low ones.
    Slot& slot = slots_[mixed >> (64 - kBits)];
    // The used flag separates an empty slot from one holding the value whose bits are all zero,
    // such as an amount of 0; without it that amount would read as an empty text.
    if (!slot.used || slot.bits != bits) {
      slot.text = format();
      slot.bits = bits;
      slot.used = true;
      ++misses_;
    }
    if (++lookups_ == kTrial && misses_ * 4 > kTrial * 3) caching_ = false;
    // Still the slot's text even when this very call ended the trial; only the following calls
    // take the scratch_ path.
    return slot.text;
  }

 private:
  // The number of slots is two to this power, and the shift in text uses the same constant, so the
  // index cannot run past the vector when it is changed.
  static constexpr int kBits = 10;
  static constexpr unsigned kTrial = 4096;
  bool caching_ = true;
  unsigned lookups_ = 0, misses_ = 0;
  std::string scratch_;
  struct Slot {
    uint64_t bits = 0;
    bool used = false;
    std::string text;
  };
  std::vector<Slot> slots_ = std::vector<Slot>(size_t{1} << kBits);
};

// The exact raw amount is the key, so two amounts share a text only when they are equal.
uint64_t moneyBits(Currency amount) { return static_cast<uint64_t>(amount.raw()); }

// Copies the bit pattern, since a conversion to an integer would drop the fraction. Two moments of
// one day have different bits and so are formatted separately, even though the column shows the
// date.
uint64_t dateBits(DateTime date) {
  const double value = date.value();
  uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// The pattern of the float fills the lower half of the key. Comparing bits instead of values also
// lets a NaN find its slot again, which a comparison of floats never would.
uint64_t weightBits(float weight) {
  uint32_t bits = 0;
  std::memcpy(&bits, &weight, sizeof bits);
  return bits;
}

// Entry i of the box stands for entry i of the list, so both must come from the same load. The
// result is in list order and is empty when nothing is ticked, which the callers have to handle.
std::vector<int32_t> checkedIds(const TCheckedComboBox& box, const ComboBoxData& list) {
  std::vector<int32_t> ids;
  for (int i = 0; i < list.count(); ++i)
    if (box.isChecked(i)) ids.push_back(list.getId(i));
  return ids;
}

// Only the day is displayed, but the control keeps the time of day it was given. Code that
// compares two of these pickers must therefore compare the days alone.
QDateTimeEdit* makeDatePicker(QWidget* parent, const char* name) {
  auto* picker = makeControl<QDateTimeEdit>(parent, name);
  picker->setDisplayFormat("dd/MM/yyyy");
  picker->setCalendarPopup(true);
  return picker;
}

// A weight as "#,##0.00", written as the English locale writes a number with two decimals (an
// exact half rounded away from zero, -0.004 as "-0.00"), without a locale call per line.
std::string weightText(float weight) {
  // The comparison is also true for negative zero, which becomes plain zero here, so that an empty
  // weight never reads "-0.00".
  double v = weight == 0.0f ? 0.0 : static_cast<double>(weight);
  // Infinities, NaN and very large numbers go through the locale. The limit also bounds the text
  // written below to a few characters over a dozen, well within the 48 of the buffer.
  if (!std::isfinite(v) || std::fabs(v) >= 1e12) {
    static const QLocale english(QLocale::English, QLocale::UnitedKingdom);
    return fromQ(english.toString(v, 'f', 2));
  }
  // Only odd multiples of an eighth lie exactly half way between two hundredths.
  const double eighths = v * 8;
  // to_chars rounds the exact value and sends a tie to the even digit: 0.125 would give "0.12".
  // Here 0.125 * 8 is 1, an odd whole number, so it is first rounded to 0.13 and prints "0.13". A
  // value such as 1234.5 gives 9876, which is even, and is left alone.
  if (eighths == std::trunc(eighths) && std::fmod(std::fabs(eighths), 2.0) == 1.0) v = std::round(v * 100) / 100;
  char buf[48];
  const char* const end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2).ptr;
  const char* digits = buf;
  std::string out;
  if (*digits == '-') out += *digits++;
  // With two decimals the point is always the third character from the end, so it needs no search.
  const char* const point = end - 3;
  const int count = static_cast<int>(point - digits);
  // A comma follows a digit when the number of whole digits still to come is a multiple of three
  // and not zero. In "1234.50" three digits follow the 1, giving "1,234.50"; "999.00" gets no
  // comma.
  for (int i = 0; i < count; ++i) {
    out += digits[i];
    const int left = count - 1 - i;
    if (left > 0 && left % 3 == 0) out += ',';
  }
  out.append(point, static_cast<size_t>(end - point));
  return out;
}

// Carries the picker's time of day along with its day.
DateTime pickerDate(const QDateTimeEdit* picker) { return DateTime::fromQDateTime(picker->dateTime()); }

void errorBox(const std::string& caption, const std::string& text) {
  showMessageBox(caption, text, MsgIcon::Error);
}

}  // namespace

// ---- construction -----------------------------------------------------------------------------

TFrame_StockManager::TFrame_StockManager(QWidget* parent) : QWidget(parent) {
  setObjectName("Frame_StockManager1");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);

  Frame_TopBar_Stock = makeControl<TFrame_TopBar>(this, "Frame_TopBar_Stock");
  Frame_TopBar_Stock->setColours(kTopBarHostColour, Qt::white);
  Frame_TopBar_Stock->setCaption("Stock Items");
  layout->addWidget(Frame_TopBar_Stock);

  ToolBar_Stock = makeControl<QToolBar>(this, "ToolBar_Stock");
  ToolBar_Stock->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // Makes one toolbar action. An empty hint means that the caption serves as the tooltip; an empty
  // caption is filled from the hint after all actions are in, so at least one of the two must be
  // given.
  auto add = [this](const char* name, const char* caption, const char* hint) {
    QAction* a = ToolBar_Stock->addAction(caption);
    a->setObjectName(name);
    a->setToolTip(hint[0] ? hint : caption);
    return a;
  };
  ToolButton_NewItem = add("ToolButton_NewItem", "New Item", "");
  ToolButton_EditItem = add("ToolButton_EditItem", "", "Edit Item");
  ToolButton_ViewLastAddedItem = add("ToolButton_ViewLastAddedItem", "", "View The Last Item Added From This Workstation");
  ToolButton_SelectAll = add("ToolButton_SelectAll", "Select All", "");
  ToolBar_Stock->addSeparator()->setObjectName("ToolButton6");
  ToolButton_CreateDropFromItems = add("ToolButton_CreateDropFromItems", "", "Create Drop from Item(s)");
  ToolButton_ChangeStatus = add("ToolButton_ChangeStatus", "Change Status and/or Location of Selected Item(s)",
                                "Change Properties of Selected Item(s)");
  ToolButton_DuplicateItem = add("ToolButton_DuplicateItem", "Duplicate Item", "");
  ToolButton_ItemFileAttachments = add("ToolButton_ItemFileAttachments", "Item File Attachments", "Item Images");
  ToolButton_PrintBarcodeLabels = add("ToolButton_PrintBarcodeLabels", "Print Barcode Labels for Selected Item(s)", "");
  ToolButton_DeleteItem = add("ToolButton_DeleteItem", "Delete Selected Item(s)", "");
  ToolBar_Stock->addSeparator()->setObjectName("ToolButton9");
  ToolButton_RefreshList = add("ToolButton_RefreshList", "Refresh List", "");
  ToolButton_ResetList = add("ToolButton_ResetList", "", "Reset List");
  ToolButton_ResetList->setText("Reset List");
  ToolButton_PrintList = add("ToolButton_PrintList", "Print List", "");
  ToolButton_ExportCSV = add("ToolButton_ExportCSV", "Export List to Excel CSV", "");
  ToolBar_Stock->addSeparator()->setObjectName("ToolButton2");
  ToolButton_ViewItemsBatch = add("ToolButton_ViewItemsBatch", "", "View Item's Batch");
  ToolButton_CreateNewBatchFromItems = add("ToolButton_CreateNewBatchFromItems", "", "Create New Batch from Selected Items");
  ToolButton_AddItemsToExistingBatch = add("ToolButton_AddItemsToExistingBatch", "", "Add Items to Existing Batch");
  ToolButton_AddToSellList = add("ToolButton_AddToSellList", "Add Selected Items to Sell List", "");
  // Icon-less actions show their hint as their text.
  for (QAction* a : ToolBar_Stock->actions())
    if (!a->isSeparator() && a->text().isEmpty()) a->setText(a->toolTip());
  layout->addWidget(ToolBar_Stock);

  // Made before the pages, because each build method uses it as the parent of its page.
  RzPageControl_StockFilterMode = makeControl<QTabWidget>(this, "RzPageControl_StockFilterMode");
  TabSheet_List = buildListPage();
  TabSheet_Number = buildNumberPage();
  TabSheet_Batch = buildBatchPage();
  TabSheet_Snapshot = buildSnapshotPage();
  TabSheet_Settings = buildSettingsPage();
  RzPageControl_StockFilterMode->addTab(TabSheet_List, "List");
  RzPageControl_StockFilterMode->addTab(TabSheet_Number, "Number");
  RzPageControl_StockFilterMode->addTab(TabSheet_Batch, "Batch");
  RzPageControl_StockFilterMode->addTab(TabSheet_Snapshot, "Snapshot");
  RzPageControl_StockFilterMode->addTab(TabSheet_Settings, "Settings");
  layout->addWidget(RzPageControl_StockFilterMode);
  // Connected once the pages are in: adding the first page raises a change too.
  connect(RzPageControl_StockFilterMode, &QTabWidget::currentChanged, this,
          [this] { RzPageControl_StockFilterModeChange(); });

  RzPageControl_Items = makeControl<QTabWidget>(this, "RzPageControl_Items");
  TabSheet_ItemsList = makeControl<QWidget>(RzPageControl_Items, "TabSheet_ItemsList");
  auto* listLayout = new QVBoxLayout(TabSheet_ItemsList);
  listLayout->setContentsMargins(0, 0, 0, 0);
  RzListView_StockItems = makeControl<RecordListView>(TabSheet_ItemsList, "RzListView_StockItems");
  RzListView_StockItems->setSelectionMode(QAbstractItemView::ExtendedSelection);
  listLayout->addWidget(RzListView_StockItems);

  TabSheet_Images = makeControl<QWidget>(RzPageControl_Items, "TabSheet_Images");
  auto* tilesLayout = new QVBoxLayout(TabSheet_Images);
  tilesLayout->setContentsMargins(0, 0, 0, 0);
  ListBox_ItemTiles = makeControl<QListView>(TabSheet_Images, "ListBox_ItemTiles");
  ListBox_ItemTiles->setViewMode(QListView::IconMode);
  ListBox_ItemTiles->setResizeMode(QListView::Adjust);
  ListBox_ItemTiles->setMovement(QListView::Static);
  ListBox_ItemTiles->setUniformItemSizes(true);
  ListBox_ItemTiles->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The model and the delegate both refer to the frame's rows, so that a load stores each item
  // once for list and tiles alike.
  tiles_ = new StockItemTilesModel(rows, this);
  ListBox_ItemTiles->setModel(tiles_);
  ListBox_ItemTiles->setItemDelegate(new ItemTileDelegate(rows, ListBox_ItemTiles));
  tilesLayout->addWidget(ListBox_ItemTiles);

  RzPageControl_Items->addTab(TabSheet_ItemsList, "Items List");
  RzPageControl_Items->addTab(TabSheet_Images, "Images");
  // Connected after both pages are in, since adding the first page would otherwise already raise a
  // change.
  connect(RzPageControl_Items, &QTabWidget::currentChanged, this, [this] { RzPageControl_ItemsChange(); });
  layout->addWidget(RzPageControl_Items, 1);

  layout->addWidget(buildTotals());

  buildPopupMenu();
  connectActions();
}

TFrame_StockManager::~TFrame_StockManager() = default;

// Use this instead of SaveDialog_ExportCSV, which stays null until the first call. Later calls
// return the same dialog, so settings made on it last as long as the frame.
QFileDialog* TFrame_StockManager::exportDialog() {
  // Made at the first export, not with the frame: a file dialog watches its folder from the
  // moment it is made, and a busy working folder would keep waking it during every load.
  if (SaveDialog_ExportCSV) return SaveDialog_ExportCSV;
  SaveDialog_ExportCSV = makeControl<QFileDialog>(this, "SaveDialog_ExportCSV");
  SaveDialog_ExportCSV->setWindowTitle("Export List to CSV");
  SaveDialog_ExportCSV->setAcceptMode(QFileDialog::AcceptSave);
  SaveDialog_ExportCSV->setNameFilters({"CSV Files (*.csv)", "All Files (*.*)"});
  SaveDialog_ExportCSV->setDefaultSuffix("csv");
  // The export writes over a file of the same name without asking.
  SaveDialog_ExportCSV->setOption(QFileDialog::DontConfirmOverwrite, true);
  SaveDialog_ExportCSV->setOption(QFileDialog::DontUseNativeDialog, true);
  return SaveDialog_ExportCSV;
}

QWidget* TFrame_StockManager::buildListPage() {
  auto* page = makeControl<QWidget>(RzPageControl_StockFilterMode, "TabSheet_List");
  auto* grid = new QGridLayout(page);

  grid->addWidget(makeControl<QLabel>(page, "Label_Locations", "Locations"), 0, 0);
  JvCheckedComboBox_Locations = makeControl<TCheckedComboBox>(page, "JvCheckedComboBox_Locations");
  grid->addWidget(JvCheckedComboBox_Locations, 0, 1);

  grid->addWidget(makeControl<QLabel>(page, "Label_Statuses", "Statuses"), 1, 0);
  JvCheckedComboBox_Statuses = makeControl<TCheckedComboBox>(page, "JvCheckedComboBox_Statuses");
  grid->addWidget(JvCheckedComboBox_Statuses, 1, 1);
  Button_QuickPickItemStatus = makeControl<QPushButton>(page, "Button_QuickPickItemStatus", "...");
  Button_QuickPickItemStatus->setToolTip("Quick Pick an item status.");
  grid->addWidget(Button_QuickPickItemStatus, 1, 2);
  connect(Button_QuickPickItemStatus, &QPushButton::clicked, this, [this] { Button_QuickPickItemStatusClick(); });

  grid->addWidget(makeControl<QLabel>(page, "Label_Category", "Category"), 2, 0);
  ComboBox_Categories = makeControl<QComboBox>(page, "ComboBox_Categories");
  grid->addWidget(ComboBox_Categories, 2, 1);
  // The activated signal comes only from the user's choice. Code that sets the index, as
  // Button_FindCategoryAndTypeClick does, has to reload the item types itself.
  connect(ComboBox_Categories, &QComboBox::activated, this, [this] { ComboBox_CategoriesChange(); });
  Button_FindCategoryAndType = makeControl<QPushButton>(page, "Button_FindCategoryAndType", "...");
  Button_FindCategoryAndType->setToolTip("Search for item category and type");
  grid->addWidget(Button_FindCategoryAndType, 2, 2);
  connect(Button_FindCategoryAndType, &QPushButton::clicked, this, [this] { Button_FindCategoryAndTypeClick(); });

  Label_ItemTypes = makeControl<QLabel>(page, "Label_ItemTypes", "Item Types");
  grid->addWidget(Label_ItemTypes, 3, 0);
  JvCheckedComboBox_ItemTypes = makeControl<TCheckedComboBox>(page, "JvCheckedComboBox_ItemTypes");
  grid->addWidget(JvCheckedComboBox_ItemTypes, 3, 1);

  grid->addWidget(makeControl<QLabel>(page, "Label_GiftAidStatus", "Gift Aid Status"), 4, 0);
  ComboBox_GiftAidStatus = makeControl<QComboBox>(page, "ComboBox_GiftAidStatus");
  grid->addWidget(ComboBox_GiftAidStatus, 4, 1);

  grid->addWidget(makeControl<QLabel>(page, "Label_Search", "Search"), 5, 0);
  Edit_TextSearch = makeControl<QLineEdit>(page, "Edit_TextSearch");
  Edit_TextSearch->setToolTip("Search item name/notes/model/serial");
  grid->addWidget(Edit_TextSearch, 5, 1);
  connect(Edit_TextSearch, &QLineEdit::returnPressed, this, [this] { Button_ListItemsClick(); });

  auto* dates = new QGridLayout;
  CheckBox_DateAdded = makeControl<QCheckBox>(page, "CheckBox_DateAdded", "Filter by Date Created");
  DateTimePicker_DateAdded_Start = makeDatePicker(page, "DateTimePicker_DateAdded_Start");
  Label_DateAddedTo = makeControl<QLabel>(page, "Label_DateAddedTo", "to");
  DateTimePicker_DateAdded_End = makeDatePicker(page, "DateTimePicker_DateAdded_End");
  dates->addWidget(CheckBox_DateAdded, 0, 0);
  dates->addWidget(DateTimePicker_DateAdded_Start, 0, 1);
  dates->addWidget(Label_DateAddedTo, 0, 2);
  dates->addWidget(DateTimePicker_DateAdded_End, 0, 3);
  // The clicked signal is not raised by setChecked, so resetFilters calls the click handlers
  // itself to bring the pickers into line with the boxes.
  connect(CheckBox_DateAdded, &QCheckBox::clicked, this, [this] { CheckBox_DateAddedClick(); });
  CheckBox_DateDiscarded = makeControl<QCheckBox>(page, "CheckBox_DateDiscarded", "Filter by Date Discarded");
  DateTimePicker_DateDiscarded_Start = makeDatePicker(page, "DateTimePicker_DateDiscarded_Start");
  Label_DateDiscardedTo = makeControl<QLabel>(page, "Label_DateDiscardedTo", "to");
  DateTimePicker_DateDiscarded_End = makeDatePicker(page, "DateTimePicker_DateDiscarded_End");
  Label_DiscardedNote = makeControl<QLabel>(page, "Label_DiscardedNote", "Only discarded items will be displayed");
  dates->addWidget(CheckBox_DateDiscarded, 1, 0);
  dates->addWidget(DateTimePicker_DateDiscarded_Start, 1, 1);
  dates->addWidget(Label_DateDiscardedTo, 1, 2);
  dates->addWidget(DateTimePicker_DateDiscarded_End, 1, 3);
  dates->addWidget(Label_DiscardedNote, 1, 4);
  connect(CheckBox_DateDiscarded, &QCheckBox::clicked, this, [this] { CheckBox_DateDiscardedClick(); });
  // The dates have a grid of their own beside the first four filter rows, so that their column
  // widths do not depend on those of the combo boxes.
  grid->addLayout(dates, 0, 3, 4, 1);

  Button_ListItems = makeControl<QPushButton>(page, "Button_ListItems", "List Items");
  grid->addWidget(Button_ListItems, 5, 3, Qt::AlignRight);
  connect(Button_ListItems, &QPushButton::clicked, this, [this] { Button_ListItemsClick(); });
  return page;
}

QWidget* TFrame_StockManager::buildNumberPage() {
  auto* page = makeControl<QWidget>(RzPageControl_StockFilterMode, "TabSheet_Number");
  auto* row = new QHBoxLayout(page);
  row->addWidget(makeControl<QLabel>(page, "Label_ItemNumber", "Item Number"));
  Edit_NumberSearch = makeControl<QLineEdit>(page, "Edit_NumberSearch");
  // Sends the edit's key presses to eventFilter first, where Enter starts the search and
  // unsuitable characters are held back.
  Edit_NumberSearch->installEventFilter(this);
  row->addWidget(Edit_NumberSearch);
  Button_Items_NumberSearch = makeControl<QPushButton>(page, "Button_Items_NumberSearch", "Find");
  connect(Button_Items_NumberSearch, &QPushButton::clicked, this, [this] { Button_Items_NumberSearchClick(); });
  row->addWidget(Button_Items_NumberSearch);
  Button_Items_QuickScan = makeControl<QPushButton>(page, "Button_Items_QuickScan", "Scan Item Barcode");
  connect(Button_Items_QuickScan, &QPushButton::clicked, this, [this] { Button_Items_QuickScanClick(); });
  row->addWidget(Button_Items_QuickScan);
  row->addStretch(1);
  return page;
}

QWidget* TFrame_StockManager::buildSnapshotPage() {
  auto* page = makeControl<QWidget>(RzPageControl_StockFilterMode, "TabSheet_Snapshot");
  auto* grid = new QGridLayout(page);
  grid->addWidget(makeControl<QLabel>(page, "Label_Snapshot_Date", "Historic Date"), 0, 0);
  DateTimePicker_Snapshot_Date = makeDatePicker(page, "DateTimePicker_Snapshot_Date");
  grid->addWidget(DateTimePicker_Snapshot_Date, 0, 1);
  grid->addWidget(makeControl<QLabel>(page, "Label_Snapshot_Locations", "Locations (current)"), 1, 0);
  JvCheckedComboBox_Snapshot_Locations = makeControl<TCheckedComboBox>(page, "JvCheckedComboBox_Snapshot_Locations");
  grid->addWidget(JvCheckedComboBox_Snapshot_Locations, 1, 1);
  grid->addWidget(makeControl<QLabel>(page, "Label_Snapshot_Statuses", "Statuses (at point in history)"), 2, 0);
  JvCheckedComboBox_Snapshot_Statuses = makeControl<TCheckedComboBox>(page, "JvCheckedComboBox_Snapshot_Statuses");
  grid->addWidget(JvCheckedComboBox_Snapshot_Statuses, 2, 1);
  grid->addWidget(makeControl<QLabel>(page, "Label_Snapshot_Category", "Category (current)"), 0, 2);
  ComboBox_Snapshot_Category = makeControl<QComboBox>(page, "ComboBox_Snapshot_Category");
  grid->addWidget(ComboBox_Snapshot_Category, 0, 3);
  connect(ComboBox_Snapshot_Category, &QComboBox::activated, this, [this] { ComboBox_Snapshot_CategoryChange(); });
  Label_Snapshot_ItemTypes = makeControl<QLabel>(page, "Label_Snapshot_ItemTypes", "Item Types (current)");
  grid->addWidget(Label_Snapshot_ItemTypes, 1, 2);
  JvCheckedComboBox_Snapshot_ItemTypes = makeControl<TCheckedComboBox>(page, "JvCheckedComboBox_Snapshot_ItemTypes");
  grid->addWidget(JvCheckedComboBox_Snapshot_ItemTypes, 1, 3);
  Button_Snapshot_ListItems = makeControl<QPushButton>(page, "Button_Snapshot_ListItems", "List Items");
  grid->addWidget(Button_Snapshot_ListItems, 2, 3, Qt::AlignRight);
  connect(Button_Snapshot_ListItems, &QPushButton::clicked, this, [this] { Button_Snapshot_ListItemsClick(); });
  return page;
}

QWidget* TFrame_StockManager::buildSettingsPage() {
  auto* page = makeControl<QWidget>(RzPageControl_StockFilterMode, "TabSheet_Settings");
  auto* column = new QVBoxLayout(page);
  column->addWidget(makeControl<QLabel>(page, "Label_SettingsNote", "These settings affect this computer only."));
  Button_Settings_FieldChooser = makeControl<QPushButton>(page, "Button_Settings_FieldChooser", "Field Chooser");
  connect(Button_Settings_FieldChooser, &QPushButton::clicked, this, [this] { Button_Settings_FieldChooserClick(); });
  column->addWidget(Button_Settings_FieldChooser, 0, Qt::AlignLeft);
  column->addStretch(1);
  return page;
}

// Builds the nine totals from one table. The order of the entries, net, tax and gross of price,
// price 2 and cost price, is the order of the sums in loadItems and of the array given to
// setTotals; change all of them together.
QWidget* TFrame_StockManager::buildTotals() {
  auto* panel = makeControl<QWidget>(this, "Panel_Totals");
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(4, 0, 4, 2);
  grid->addWidget(makeControl<QLabel>(panel, "Label_Totals", "<b>Totals</b>"), 0, 0, 2, 1);
  const struct {
    const char* name;
    const char* captionName;
    const char* caption;
  } totals[9] = {
      {"Label_Price1NetTotal", "Label_Price1NetCaption", "Price Net"},
      {"Label_Price1TaxTotal", "Label_Price1TaxCaption", "Price Tax"},
      {"Label_Price1GrossTotal", "Label_Price1GrossCaption", "Price Gross"},
      {"Label_Price2NetTotal", "Label_Price2NetCaption", "Price 2 Net"},
      {"Label_Price2TaxTotal", "Label_Price2TaxCaption", "Price 2 Tax"},
      {"Label_Price2GrossTotal", "Label_Price2GrossCaption", "Price 2 Gross"},
      {"Label_CostPriceNetTotal", "Label_CostPriceNetCaption", "Cost Price Net"},
      {"Label_CostPriceTaxTotal", "Label_CostPriceTaxCaption", "Cost Price Tax"},
      {"Label_CostPriceGrossTotal", "Label_CostPriceGrossCaption", "Cost Price Gross"},
  };
  QLabel* captions[9] = {};
  for (int i = 0; i < 9; ++i) {
    captions[i] = makeControl<QLabel>(panel, totals[i].captionName, totals[i].caption);
    // Starts with the text of a zero amount, so the panel reads properly before the first load.
    totalLabels_[i] = makeControl<QLabel>(panel, totals[i].name, toQ(formatCurrency(Currency(), true)));
    totalLabels_[i]->setToolTip("Click to copy value to clipboard");
    totalLabels_[i]->setCursor(Qt::PointingHandCursor);
    // A label has no click signal, so the click that copies its text is caught in eventFilter.
    totalLabels_[i]->installEventFilter(this);
    // Column 0 holds the heading, which spans both rows, so total i stands in column i + 1 under
    // its caption.
    grid->addWidget(captions[i], 0, i + 1);
    grid->addWidget(totalLabels_[i], 1, i + 1);
  }
  // The named fields point to the same labels as the array: the array serves loops, the names
  // serve code that wants one certain total.
  Label_Price1NetTotal = totalLabels_[0];
  Label_Price1TaxTotal = totalLabels_[1];
  Label_Price1GrossTotal = totalLabels_[2];
  Label_Price2NetTotal = totalLabels_[3];
  Label_Price2TaxTotal = totalLabels_[4];
  Label_Price2GrossTotal = totalLabels_[5];
  Label_CostPriceNetTotal = totalLabels_[6];
  Label_CostPriceTaxTotal = totalLabels_[7];
  Label_CostPriceGrossTotal = totalLabels_[8];
  // Only the captions of the second price are kept, because resetFilters hides them with their
  // totals when dual pricing is off.
  Label_Price2NetCaption = captions[3];
  Label_Price2TaxCaption = captions[4];
  Label_Price2GrossCaption = captions[5];
  return panel;
}

// Handles events of several watched controls. Returning true ends the event there, so the control
// never sees it; whatever is not handled must reach the base class at the end.
bool TFrame_StockManager::eventFilter(QObject* watched, QEvent* event) {
  // A click on a total copies its text.
  if (event->type() == QEvent::MouseButtonRelease) {
    for (QLabel* label : totalLabels_)
      if (watched == label && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        copyToClipboard(fromQ(label->text()));
        return true;
      }
  }
  // Enter in the list edits the item, as a double click does.
  if (watched == RzListView_StockItems && event->type() == QEvent::KeyPress &&
      keyEventChar(static_cast<QKeyEvent*>(event)) == 13) {
    RzListView_StockItemsKeyPress(13);
    return true;
  }
  // The number edit: Enter finds, keys a number cannot hold are dropped.
  if (watched == Edit_NumberSearch && event->type() == QEvent::KeyPress) {
    // The character of the key, or 0 for a key without one. It is compared with 13 for Enter, as
    // the list does above.
    const char key = keyEventChar(static_cast<QKeyEvent*>(event));
    if (key == 13) {
      Button_Items_NumberSearchClick();
      return true;
    }
    // A key that gives 0 is let through, since dropping it would take away keys such as the
    // arrows. Text pasted with the mouse does not pass here, so the search checks the whole text
    // again.
    if (key != 0 && !isNumericEntryKey(key)) return true;
  }
  return QWidget::eventFilter(watched, event);
}

// ---- the frame ----------------------------------------------------------------------------------

void TFrame_StockManager::setup() {
  // Puts the frame in its starting state: list page in front, no batch, columns defined and then
  // adjusted from the registry, filters at their defaults. The work ends in resetFilters, which
  // reads the filter choices from the database, so a connection is needed by then.
  RzPageControl_Items->setCurrentWidget(TabSheet_ItemsList);
  imagesPageShown = false;
  // The page and its tiles exist in any case; only its tab is hidden without the developer option,
  // so code may use the tile list without asking.
  RzPageControl_Items->setTabVisible(RzPageControl_Items->indexOf(TabSheet_Images), localOptions.enableDevFeatures);
  batchId = -1;
  Frame_TopBar_Stock->setCaption("Stock Items");
  RzPageControl_StockFilterMode->setCurrentWidget(TabSheet_List);
  batchMode = false;

  // Emptied first, because setup may run more than once and the fields are added from the start
  // each time.
  columns.clear();
  columns.setDescription(fieldListSets::stockManagerItems.description);
  columns.setRegistryKey(fieldListKeyPath(fieldListSets::stockManagerItems));
  // The last argument is the id that StockCells::add switches on. A new field also needs a case
  // there, or its cells stay empty.
  columns.addField("Item", true, 90, kColItem);
  columns.addField("Batch", true, 90, kColBatch);
  columns.addField("Type Code", true, 130, kColTypeCode);
  columns.addField("Category", true, 90, kColCategory);
  columns.addField("Name", true, 200, kColName);
  columns.addField("Price", true, 70, kColPrice);
  columns.addField("Price 2", true, 70, kColPrice2);
  columns.addField("Status", true, 120, kColStatus);
  columns.addField("Date Added", true, 70, kColDateAdded);
  columns.addField("Supplier", true, 100, kColSupplier);
  columns.addField("Location", true, 120, kColLocation);
  columns.addField("Cost Price Net", true, 70, kColCostPriceNet);
  columns.addField("Cost Price Tax", true, 70, kColCostPriceTax);
  columns.addField("Cost Price Gross", true, 70, kColCostPriceGross);
  columns.addField("Weight", true, 70, kColWeight);
  // Must come after the fields are defined and before applyColumns, so that the list gets the
  // stored choice of columns rather than the defaults.
  columns.loadFromRegistry();
  applyColumns();
  resetFilters();
}

void TFrame_StockManager::adjustLayout() {
  // The items area stretches over what the frame leaves below the filters: lay it out now that
  // the window has its size.
  layout()->activate();
}

// Saves the columns and drops the loaded items, while filters, batch and statement stay as they
// are. The list goes before the rows, because its lines hold indexes into them.
void TFrame_StockManager::close() {
  columns.saveToRegistry();
  clearItemsList();
  emptyRows();
}

// Empties only the list control. The rows and tiles stay until emptyRows is called.
void TFrame_StockManager::clearItemsList() {
  RzListView_StockItems->setUpdatesEnabled(false);
  RzListView_StockItems->clear();
  RzListView_StockItems->setUpdatesEnabled(true);
}

// The rows' texts live in rowTexts_, so both are cleared at the same point and no row is left with
// a text that has gone. The tiles are told last, when the vector is already empty.
void TFrame_StockManager::emptyRows() {
  rows.clear();
  rowTexts_.clear();
  tiles_->reset();
}

void TFrame_StockManager::applyColumns() { columns.applyColumns(RzListView_StockItems); }

namespace {

// A line's text in each column, as the column table gives it; money, dates and weights are
// formatted once per value of the load where their values repeat.
class StockCells {
 public:
  // Adds exactly one cell for the given column on every path. The cells of a line are matched to
  // columns by their order alone, so a path that added none would shift the rest of the line to
  // the left.
  void add(RecordListRows& lines, const itemData_t& row, int columnId) {
    using Frame = TFrame_StockManager;
    switch (columnId) {
      case Frame::kColItem: {
        // Sixteen characters hold any 32-bit integer with its sign, which needs eleven at most, so
        // the conversion cannot run out of room.
        char digits[16];
        const char* const end = std::to_chars(digits, digits + sizeof digits, row.ItemNumber).ptr;
        lines.addCell(std::string_view(digits, static_cast<size_t>(end - digits)));
        return;
      }
      case Frame::kColBatch:
        lines.addCell(row.BatchNumberText);
        return;
      case Frame::kColTypeCode:
        lines.addCell(row.TypeCode);
        return;
      case Frame::kColCategory:
        lines.addCell(row.CategoryName);
        return;
      case Frame::kColName:
        lines.addCell(row.ItemName);
        return;
      case Frame::kColPrice:
        lines.addCell(money(row.priceGross));
        return;
      case Frame::kColPrice2:
        lines.addCell(money(row.price2Gross));
        return;
      case Frame::kColStatus:
        lines.addCell(row.ItemStatusName);
        return;
      case Frame::kColDateAdded:
        lines.addCell(dates_.text(dateBits(row.DateAdded), [&row] { return dateToIsoText(row.DateAdded); }));
        return;
      case Frame::kColSupplier:
        lines.addCell(row.calc_NameAndAddress);
        return;
      case Frame::kColLocation:
        lines.addCell(row.LocationName);
        return;
      case Frame::kColCostPriceNet:
        lines.addCell(money(row.costPriceNet));
        return;
      case Frame::kColCostPriceTax:
        lines.addCell(money(row.costPriceTax));
        return;
      case Frame::kColCostPriceGross:
        lines.addCell(money(row.costPriceGross));
        return;
      case Frame::kColWeight:
        lines.addCell(weights_.text(weightBits(row.ItemWeight), [&row] { return weightText(row.ItemWeight); }));
        return;
      default:
        // An unknown id still gets its empty cell, which keeps the following columns in place.
        lines.addCell(std::string_view());
    }
  }

 private:
  std::string_view money(Currency amount) {
    return money_.text(moneyBits(amount), [amount] { return formatCurrency(amount, true); });
  }

  // One cache for each kind of value, because their keys are bare bits: an amount and a date can
  // have the same bits but need different texts.
  CellTexts money_, dates_, weights_;
};

}  // namespace

// Expects the sums in the order of the table in buildTotals; each is shown as a formatted amount.
void TFrame_StockManager::setTotals(const Currency sums[9]) {
  for (int i = 0; i < 9; ++i) totalLabels_[i]->setText(toQ(formatCurrency(sums[i], true)));
}

// Runs the current statement and rebuilds rows, list, tiles and totals from its result. With
// keepState the selection and scroll position are carried over, as for a refresh; without it the
// list starts at the top. A failed read shows one box and leaves everything empty.
void TFrame_StockManager::loadItems(bool keepState) {
  // The caption suffix lets events run: a click meanwhile must not start a second load.
  if (loading_) return;
  std::string statement;
  if (batchMode) {
    // With no batch chosen, or the one that stands for having no batch, no statement is sent.
    if (batchId == -1 || batchId == remoteOptions.NoBatchId) {
      clearItemsList();
      return;
    }
    statement = "EXEC sp_stockman_selectItemsList @batchId=" + std::to_string(batchId);
  } else {
    // Nothing has been listed since the last reset, so there is nothing to run, and Refresh List
    // has no effect yet.
    if (listQuery.empty()) return;
    // The candidates are looked up at every load, so that a refresh finds an item edited since.
    statement = withSearchCandidates(listQuery);
  }
  loading_ = true;
  // Puts the flag back on every way out, the failed read and an exception included. If it stayed
  // set, no later load would start.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{loading_};

  // Saved now, since the lines it describes are gone once the list is cleared; it is restored
  // after the new lines are in.
  ListViewState state(RzListView_StockItems);
  if (keepState) state.save();
  // All nine start at zero, which is also what the failure path shows.
  Currency sums[9];

  Frame_TopBar_Stock->setCaptionSuffix("Loading stock items...");
  DataSet ds;
  if (!mainDatabase().RunSelectQuery(ds, statement)) {
    // The list ends empty and the frame usable: Refresh List may try again.
    clearItemsList();
    emptyRows();
    setTotals(sums);
    Frame_TopBar_Stock->restoreBaseCaption();
    errorBox("Error", mainDatabase().getLastError());
    return;
  }

  // Painting stays off until the end, so the user does not see the list empty and refill. The
  // matching call that turns it on again has to be reached on every path from here.
  RzListView_StockItems->setUpdatesEnabled(false);
  // Read once, so that all lines of this load get the same cells in the same order.
  const std::vector<showField_t> shown = columns.getShownFields();
  Frame_TopBar_Stock->setCaptionSuffix("Processing " + std::to_string(ds.recordCount()) + " stock items...");
  // Emptied after the caption's event run, so that the empty list is never laid out between
  // its former lines and the new ones.
  RzListView_StockItems->clear();
  // Follows the clearing of the list, so no line is left pointing at a row that has gone.
  emptyRows();

  // Column positions are looked up once instead of once per record. A field that the result lacks
  // gives a negative position, and the readers below turn that into an empty or zero value, so
  // results with fewer fields can be shown as well.
  const int cItemId = ds.findField("ItemId"), cItemNumber = ds.findField("ItemNumber"),
            cTypeCode = ds.findField("TypeCode"), cCategoryName = ds.findField("CategoryName"),
            cItemName = ds.findField("ItemName"), cStatusName = ds.findField("ItemStatusName"),
            cDateAdded = ds.findField("DateAdded"), cSupplier = ds.findField("calc_NameAndAddress"),
            cLocation = ds.findField("LocationName"), cWeight = ds.findField("ItemWeight"),
            cBatchId = ds.findField("BatchId"), cBatchNumber = ds.findField("BatchNumber"),
            cPrice = ds.findField("ItemPrice"), cPriceVat = ds.findField("fkItemPriceVatCodeId"),
            cPriceMethod = ds.findField("ItemPriceVatCalcMethod"), cPrice2 = ds.findField("ItemPrice2"),
            cPrice2Method = ds.findField("ItemPrice2VatCalcMethod"), cCost = ds.findField("CostPrice"),
            cCostVat = ds.findField("fkCostPriceVatCodeId"), cCostMethod = ds.findField("CostPriceVatCalcMethod");
  // Texts go straight from the result into the row texts; any other cell through its text.
  auto text = [this, &ds](int column) -> std::string_view {
    if (column < 0) return {};
    const Field field = ds.field(column);
    std::string_view plain;
    // The data set is closed before the list is used, so the text is handed to rowTexts_ and the
    // row keeps what that returns.
    if (field.plainText(plain)) return rowTexts_.keep(plain);
    return rowTexts_.keep(field.asString());
  };
  auto integer = [&ds](int column) { return column < 0 ? 0 : ds.field(column).asInteger(); };
  auto money = [&ds](int column) { return column < 0 ? Currency() : ds.field(column).asCurrency(); };

  const size_t records = static_cast<size_t>(ds.recordCount());
  rows.reserve(records);
  // Both caches last for this load only, so a change of VAT rates or formats between loads cannot
  // leave old amounts or texts behind.
  PriceSplits splits;
  StockCells cells;
  RecordListRows lines;
  // Room for the texts too: about a dozen bytes a cell, so that they seldom move as they grow.
  lines.reserve(records, shown.size(), records * shown.size() * 12);
  for (; !ds.eof(); ds.next()) {
    itemData_t& row = rows.emplace_back();
    row.ItemId = integer(cItemId);
    row.ItemNumber = integer(cItemNumber);
    row.TypeCode = text(cTypeCode);
    row.CategoryName = text(cCategoryName);
    row.ItemName = text(cItemName);
    row.ItemStatusName = text(cStatusName);
    row.DateAdded = cDateAdded < 0 ? DateTime() : ds.field(cDateAdded).asDateTime();
    row.calc_NameAndAddress = text(cSupplier);
    row.LocationName = text(cLocation);
    row.ItemWeight = cWeight < 0 ? 0.0f : static_cast<float>(ds.field(cWeight).asFloat());
    row.BatchId = integer(cBatchId);
    // A batch number of 0, which is also what a missing field gives, is shown as a dash.
    const int batchNumber = integer(cBatchNumber);
    row.BatchNumberText = batchNumber == 0 ? "-" : std::to_string(batchNumber);
    const int priceVatCodeId = integer(cPriceVat);
    splits.split(money(cPrice), priceVatCodeId, integer(cPriceMethod), row.priceNet, row.priceTax, row.priceGross);
    // Items have one VAT code for both prices; the second price keeps its own method.
    splits.split(money(cPrice2), priceVatCodeId, integer(cPrice2Method), row.price2Net, row.price2Tax,
               row.price2Gross);
    splits.split(money(cCost), integer(cCostVat), integer(cCostMethod), row.costPriceNet, row.costPriceTax,
               row.costPriceGross);

    // The first shown column is the line's caption, the others follow in display order.
    lines.addRow(row.ItemId, static_cast<std::int64_t>(rows.size() - 1));
    // Uses the gross prices split just above, so the splits must stay before this line.
    for (const showField_t& f : shown) cells.add(lines, row, f.fieldId);

    // The same order as the table in buildTotals; the index alone ties an amount to its label.
    const Currency amounts[9] = {row.priceNet,   row.priceTax,     row.priceGross,   row.price2Net,     row.price2Tax,
                                 row.price2Gross, row.costPriceNet, row.costPriceTax, row.costPriceGross};
    for (int i = 0; i < 9; ++i) sums[i] += amounts[i];
  }
  ds.close();
  // The lines are handed over in one step and moved from, so they must not be used after this.
  RzListView_StockItems->setRows(std::move(lines));
  // A new list shows its first lines.
  if (!keepState) RzListView_StockItems->verticalScrollBar()->setValue(0);
  // The tile model reads rows directly, so it is reset only now, when the vector is complete.
  tiles_->reset();
  setTotals(sums);

  if (keepState) state.restore();
  // Fitting the columns is skipped while the tiles are in front, where the list cannot be seen.
  if (!imagesPageShown) {
    Frame_TopBar_Stock->setCaptionSuffix("Formatting view...");
    autoSizeListViewColumns(RzListView_StockItems, 1.0f, -1);
  }
  RzListView_StockItems->setUpdatesEnabled(true);

  const int count = static_cast<int>(rows.size());
  // Gives "1 item" or "12 items"; in batch mode it follows the batch's number, as in "Batch 7 - 12
  // items".
  const std::string items = std::to_string(count) + (count == 1 ? " item" : " items");
  if (batchMode)
    Frame_TopBar_Stock->setCaptionSuffix("Batch " + std::to_string(getBatchNumber(batchId)) + " - " + items);
  else
    Frame_TopBar_Stock->setCaptionSuffix(items);
}

// Translates a position on the page now in front into an item id, with -1 for a position outside
// it. The two pages need different ways, because only the tiles stand at the same position as
// their row.
int TFrame_StockManager::getItemIdAt(int index) const {
  if (index < 0) return -1;
  if (RzPageControl_Items->currentWidget() == TabSheet_Images)
    return index < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(index)].ItemId : -1;
  if (index >= RzListView_StockItems->rowCount()) return -1;
  // The payload is the row's index at the time of the load, so the line finds its item whatever
  // its place in the list. A payload outside rows counts as no item.
  const std::int64_t at = RzListView_StockItems->payload(index);
  return at >= 0 && at < static_cast<std::int64_t>(rows.size()) ? rows[static_cast<size_t>(at)].ItemId : -1;
}

namespace {

// The row of rows that the current line or tile of the active items page stands for; -1 none.
int currentRowIndex(const QTabWidget* pages, const QWidget* imagesPage, const RecordListView* list,
                    const QListView* tiles, int rowCount) {
  // Kept in 64 bits, like the payload, until the range check has shown that it fits an int and
  // names an existing row.
  std::int64_t at = -1;
  if (pages->currentWidget() == imagesPage) {
    // An invalid index means that no tile is current; its row must not be used.
    at = tiles->currentIndex().isValid() ? tiles->currentIndex().row() : -1;
  } else {
    const int line = listViewItemIndex(list);
    if (line >= 0) at = list->payload(line);
  }
  return at >= 0 && at < rowCount ? static_cast<int>(at) : -1;
}

}  // namespace

// Uses the current line or tile, which is one item even when several are selected. The answer is
// -1 when there is none.
int TFrame_StockManager::getSelectedItemId() const {
  const int at = currentRowIndex(RzPageControl_Items, TabSheet_Images, RzListView_StockItems, ListBox_ItemTiles,
                                 static_cast<int>(rows.size()));
  return at < 0 ? -1 : rows[static_cast<size_t>(at)].ItemId;
}

int TFrame_StockManager::getSelectedBatchId() const {
  const int at = currentRowIndex(RzPageControl_Items, TabSheet_Images, RzListView_StockItems, ListBox_ItemTiles,
                                 static_cast<int>(rows.size()));
  return at < 0 ? -1 : rows[static_cast<size_t>(at)].BatchId;
}

void TFrame_StockManager::showNoItemSelected() {
  errorBox("No Item Selected", "No item is selected.  Select an item from the list and try again.");
}

void TFrame_StockManager::showMultipleItemsSelected() {
  errorBox("Multiple Items Selected", "Multiple items are selected.  Select exactly one item from the list and try again.");
}

// Runs the statement of the last listing again, not the filters as they stand now: a changed
// filter takes effect only through its page's list button.
void TFrame_StockManager::ToolButton_RefreshListClick() { loadItems(true); }

void TFrame_StockManager::ToolButton_ResetListClick() { resetFilters(); }

void TFrame_StockManager::Button_Settings_FieldChooserClick() {
  TForm_FieldChooser chooser(window());
  chooser.setFieldList(columns);
  showModal(chooser);
  // Without confirmation the frame's columns are not replaced and nothing is loaded.
  if (!chooser.wasConfirmed()) return;
  columns = chooser.getFieldList();
  applyColumns();
  // The lines hold cells only for the columns shown when they were loaded, so new columns need a
  // new load and not just new headings.
  loadItems(true);
}

// Remembered for loadItems, which leaves out the fitting of the columns while the tiles are shown.
void TFrame_StockManager::RzPageControl_ItemsChange() {
  imagesPageShown = RzPageControl_Items->currentWidget() == TabSheet_Images;
}

void TFrame_StockManager::focusNumberSearchIfShown() {
  if (RzPageControl_StockFilterMode->currentWidget() == TabSheet_Number) Edit_NumberSearch->setFocus();
}

// ---- the filters --------------------------------------------------------------------------------

void TFrame_StockManager::loadFilterLists() {
  // Fills the choices of the list and snapshot pages. Each list gets its field names and query
  // before it is loaded, and its box is filled by the same call, so that entry i means the same in
  // both. Everything is ticked afterwards; resetFilters then narrows the statuses.
  TDataModule_SQLServer& db = mainDatabase();
  locationsList.setIdFieldName("LocationId");
  locationsList.setTextFieldName("LocationName");
  locationsList.setQuery("EXEC sp_itemLocations_selectLocationNames");
  locationsList.loadFromQueryWithoutAllEntry(db, *JvCheckedComboBox_Locations);
  JvCheckedComboBox_Locations->setAllChecked(true);

  categoriesList.setIdFieldName("CategoryId");
  categoriesList.setTextFieldName("CategoryName");
  categoriesList.setQuery("EXEC sp_ItemCategories_selectCategories");
  // Loaded with an entry for all categories, whose id reads as -1. That is why the code below
  // takes a category of -1 to mean no restriction.
  categoriesList.loadFromQuery(db, true, *ComboBox_Categories, false);
  // An empty list would ask for zero visible entries, so at least one is set.
  if (localOptions.fullyExpandDropDowns) ComboBox_Categories->setMaxVisibleItems(std::max(1, categoriesList.count()));

  statusesList.setIdFieldName("ItemStatusId");
  statusesList.setTextFieldName("ItemStatusName");
  statusesList.setQuery("EXEC sp_itemStatus_selectStatusNames");
  statusesList.loadFromQueryWithoutAllEntry(db, *JvCheckedComboBox_Statuses);
  JvCheckedComboBox_Statuses->setAllChecked(true);
  if (localOptions.fullyExpandDropDowns)
    JvCheckedComboBox_Statuses->setMaxVisibleItems(std::max(1, statusesList.count()));

  // Must follow the categories, since it reads the category selected in their box.
  loadItemTypes();

  giftAidStatusesList.setIdFieldName("GiftAidStatusId");
  giftAidStatusesList.setTextFieldName("GiftAidStatusDescription");
  giftAidStatusesList.setQuery("EXEC sp_giftAidStatus_selectStatuses");
  giftAidStatusesList.loadFromQuery(db, true, *ComboBox_GiftAidStatus, false);

  // The snapshot page runs the same queries again into lists of its own, so its choices are
  // independent of those on the list page.
  snapshotLocationsList.setIdFieldName("LocationId");
  snapshotLocationsList.setTextFieldName("LocationName");
  snapshotLocationsList.setQuery("EXEC sp_itemLocations_selectLocationNames");
  snapshotLocationsList.loadFromQueryWithoutAllEntry(db, *JvCheckedComboBox_Snapshot_Locations);
  JvCheckedComboBox_Snapshot_Locations->setAllChecked(true);
  snapshotCategoriesList.setIdFieldName("CategoryId");
  snapshotCategoriesList.setTextFieldName("CategoryName");
  snapshotCategoriesList.setQuery("EXEC sp_ItemCategories_selectCategories");
  snapshotCategoriesList.loadFromQuery(db, true, *ComboBox_Snapshot_Category, false);
  snapshotStatusesList.setIdFieldName("ItemStatusId");
  snapshotStatusesList.setTextFieldName("ItemStatusName");
  snapshotStatusesList.setQuery("EXEC sp_itemStatus_selectStatusNames");
  snapshotStatusesList.loadFromQueryWithoutAllEntry(db, *JvCheckedComboBox_Snapshot_Statuses);
  JvCheckedComboBox_Snapshot_Statuses->setAllChecked(true);

  loadSnapshotItemTypes();
}

// Loads the types of one category into a box and ticks them all. For -1 the box is emptied and
// hidden with its caption, since types are offered only within a category; callers then send no
// type ids.
void TFrame_StockManager::fillItemTypes(JvCheckedComboBoxData& list, TCheckedComboBox& box, QLabel& caption,
                                        int categoryId) {
  if (categoryId == -1) {
    list.clear();
    box.clear();
    box.setVisible(false);
    caption.setVisible(false);
    return;
  }
  list.setIdFieldName("WeightId");
  list.setTextFieldName("WeightDescription");
  StoredProc call;
  call.setProcedure("sp_weights_selectWeightDescriptions");
  call.addInteger("categoryId", categoryId);
  // The call's text is stored as the list's query, so the category is fixed at this point and a
  // new one needs this method again.
  list.setQuery(call.getText());
  list.loadFromQueryWithoutAllEntry(mainDatabase(), box);
  box.setAllChecked(true);
  box.setVisible(true);
  caption.setVisible(true);
}

void TFrame_StockManager::loadItemTypes() {
  fillItemTypes(itemTypesList, *JvCheckedComboBox_ItemTypes, *Label_ItemTypes,
                categoriesList.getSelectedId(*ComboBox_Categories));
  // isVisibleTo asks whether the box would show if the frame did, so the answer does not depend on
  // the frame itself being on screen.
  if (localOptions.fullyExpandDropDowns && JvCheckedComboBox_ItemTypes->isVisibleTo(this))
    JvCheckedComboBox_ItemTypes->setMaxVisibleItems(35);
}

void TFrame_StockManager::loadSnapshotItemTypes() {
  fillItemTypes(snapshotItemTypesList, *JvCheckedComboBox_Snapshot_ItemTypes, *Label_Snapshot_ItemTypes,
                snapshotCategoriesList.getSelectedId(*ComboBox_Snapshot_Category));
}

void TFrame_StockManager::ComboBox_CategoriesChange() { loadItemTypes(); }

void TFrame_StockManager::ComboBox_Snapshot_CategoryChange() { loadSnapshotItemTypes(); }

// Shows the two pickers only while the filter is on. A hidden picker keeps its date, and
// buildListQuery ignores it as long as the box is not ticked.
void TFrame_StockManager::CheckBox_DateAddedClick() {
  const bool on = CheckBox_DateAdded->isChecked();
  DateTimePicker_DateAdded_Start->setVisible(on);
  Label_DateAddedTo->setVisible(on);
  DateTimePicker_DateAdded_End->setVisible(on);
}

// Works like the date added filter, and also shows the note about discarded items.
void TFrame_StockManager::CheckBox_DateDiscardedClick() {
  const bool on = CheckBox_DateDiscarded->isChecked();
  DateTimePicker_DateDiscarded_Start->setVisible(on);
  Label_DateDiscardedTo->setVisible(on);
  DateTimePicker_DateDiscarded_End->setVisible(on);
  Label_DiscardedNote->setVisible(on);
}

// Insists on a choice in each list before building the statement. buildListQuery leaves an empty
// list out of the call altogether, so without these checks an empty choice would put no
// restriction on that value.
void TFrame_StockManager::Button_ListItemsClick() {
  if (checkedIds(*JvCheckedComboBox_Locations, locationsList).empty()) {
    errorBox("No Locations Selected",
             "No locations are selected, please select one or more locations from the Locations options.");
    return;
  }
  if (checkedIds(*JvCheckedComboBox_Statuses, statusesList).empty()) {
    errorBox("No Statuses Selected",
             "No statuses are selected, please select one or more statuses from the Statuses options.");
    return;
  }
  // Item types are asked for only within a category; for all categories their box is hidden and
  // empty, and that is a proper choice.
  if (categoriesList.getSelectedId(*ComboBox_Categories) != -1 &&
      checkedIds(*JvCheckedComboBox_ItemTypes, itemTypesList).empty()) {
    errorBox("No Item Types Selected",
             "No item types are selected, please select one or more item types from the Item Types options or pick "
             "All from the Category options.");
    return;
  }
  // A false result means that the user has already been told why, and the present list stays.
  if (buildListQuery()) loadItems(false);
}

// Builds the statement from the list page and stores it in listQuery. On wrong dates it returns
// false before storing anything, so Refresh List goes on with the former statement. A filter that
// is off is left out of the call.
bool TFrame_StockManager::buildListQuery() {
  const bool byAdded = CheckBox_DateAdded->isChecked();
  const bool byDiscarded = CheckBox_DateDiscarded->isChecked();
  // The time of day is not sent, so only the days are compared.
  if (byAdded && pickerDate(DateTimePicker_DateAdded_Start).date() > pickerDate(DateTimePicker_DateAdded_End).date()) {
    errorBox("Invalid Date Added Dates", "Start Date Added must be less than end Date Added");
    return false;
  }
  // The start may be the same day as the end, which covers a single day; only a later start is
  // refused.
  if (byDiscarded &&
      pickerDate(DateTimePicker_DateDiscarded_Start).date() > pickerDate(DateTimePicker_DateDiscarded_End).date()) {
    errorBox("Invalid Date Discarded Dates", "Start Date Discarded must be less than end Date Discarded");
    return false;
  }
  StoredProc call;
  call.setProcedure("sp_stockman_selectItemsList");
  const std::vector<int32_t> locations = checkedIds(*JvCheckedComboBox_Locations, locationsList);
  if (!locations.empty()) call.addIntegerList("locationIds", locations);
  if (categoriesList.getSelectedId(*ComboBox_Categories) != -1) {
    const std::vector<int32_t> types = checkedIds(*JvCheckedComboBox_ItemTypes, itemTypesList);
    if (!types.empty()) call.addIntegerList("itemTypeIds", types);
  }
  const std::vector<int32_t> statuses = checkedIds(*JvCheckedComboBox_Statuses, statusesList);
  if (!statuses.empty()) call.addIntegerList("itemStatusIds", statuses);
  const int giftAidStatusId = giftAidStatusesList.getSelectedId(*ComboBox_GiftAidStatus);
  // An id of -1 is the entry for all statuses and sends no parameter.
  if (giftAidStatusId != -1) call.addInteger("giftAidStatusId", giftAidStatusId);
  if (byAdded) {
    call.addDate("dateAddedStart", pickerDate(DateTimePicker_DateAdded_Start));
    call.addDate("dateAddedEnd", pickerDate(DateTimePicker_DateAdded_End));
  }
  if (byDiscarded) {
    call.addDate("dateDiscardedStart", pickerDate(DateTimePicker_DateDiscarded_Start));
    call.addDate("dateDiscardedEnd", pickerDate(DateTimePicker_DateDiscarded_End));
  }
  const std::string search = fromQ(Edit_TextSearch->text());
  if (!search.empty()) {
    call.addString("searchText", search);
    // A short number is sent both as text and as an item number: "1042" can match a name holding
    // it as well as item 1042. A search of nine or more characters goes as text only.
    if (search.size() <= 8 && isNumberText(search)) call.addString("itemNumber", search);
  }
  listQuery = call.getText();
  // The text and the statement it belongs to are kept as a pair. withSearchCandidates compares the
  // statement to see whether the text still applies to what is about to run.
  listSearch_ = search;
  listSearchQuery_ = listQuery;
  return true;
}

// Adds the ids found by the trigram index to a text search, so that the procedure gets a short
// list of candidates. Whenever that is not possible the statement comes back unchanged. The caller
// does not store the result, so each refresh starts from the plain statement.
std::string TFrame_StockManager::withSearchCandidates(const std::string& statement) const {
  // Past this many candidates the index is left alone: the items are read in the list's order.
  constexpr int64_t kMostCandidates = 2000;
  TDataModule_SQLServer& dm = mainDatabase();
  // The comparison fails once a number or snapshot search has replaced the list's statement.
  // listSearch_ then still holds the older text, which must not be applied to them.
  if (listSearch_.empty() || statement != listSearchQuery_ || !dm.hasTrigramIndex() || !dm.session()) return statement;
  // No value and an empty list mean different things below: without a value the statement runs
  // unchanged, while an empty list says that nothing was found.
  std::optional<std::vector<int64_t>> ids;
  try {
    ids = db::itemSearchCandidates(*dm.session(), listSearch_, kMostCandidates);
    // The item of a number typed as the text matches too (the procedure reads digits alone as one).
    const bool digits = listSearch_.size() <= 8 && std::all_of(listSearch_.begin(), listSearch_.end(),
                                                               [](char ch) { return ch >= '0' && ch <= '9'; });
    // Only plain digits, eight at most, get here, so stoll can neither fail nor overflow.
    if (ids && digits) {
      auto r = dm.session()->run("SELECT ItemId FROM items WHERE ItemNumber = ?",
                                 {db::Value(static_cast<int64_t>(std::stoll(listSearch_)))});
      // Added to the text matches without a check for duplicates, so an item found both ways
      // stands in the list twice.
      for (int i = 0; i < r->rowCount(); ++i) ids->push_back(r->valueOf(r->cell(i, 0)).toInteger());
    }
  } catch (const DatabaseError&) {
    return statement;  // the search itself still runs, by the scan
  }
  if (!ids) return statement;
  // 0 is no item's id: an empty list stays a list.
  std::string list = "0";
  // For ids 5 and 9 the list becomes "0,5,9"; with none it stays "0".
  for (int64_t id : *ids) list += "," + std::to_string(id);
  // Can start with a comma because the statement already has a parameter: this point is reached
  // only with a search text, which buildListQuery always sends.
  return statement + ",  @searchItemIds='" + list + "'";
}

// Finds items by number from the Find button or Enter, with the filters of the list page left
// aside.
void TFrame_StockManager::Button_Items_NumberSearchClick() {
  const std::string number = fromQ(Edit_NumberSearch->text());
  if (number.empty()) {
    errorBox("No Item Number", "No item number entered");
    return;
  }
  // The key filter in eventFilter sees only typed characters, so the whole text is checked here.
  if (!isNumberText(number)) {
    errorBox("Invalid Item Number", "Item number is invalid");
    return;
  }
  if (buildNumberQuery()) loadItems(false);
}

// Replaces listQuery but leaves listSearch_ and its statement alone; as the two statements differ,
// no candidates are added to a number search. The empty text is refused here too, for callers that
// do not come through the button.
bool TFrame_StockManager::buildNumberQuery() {
  const std::string number = fromQ(Edit_NumberSearch->text());
  if (number.empty()) {
    errorBox("No Item Number", "No item number entered");
    return false;
  }
  StoredProc call;
  call.setProcedure("sp_stockman_selectItemsList");
  call.addString("itemNumber", number);
  listQuery = call.getText();
  return true;
}

// Requires locations and statuses, as both lists are sent in every snapshot call. Item types are
// not required, because buildSnapshotQuery can fall back on the category.
void TFrame_StockManager::Button_Snapshot_ListItemsClick() {
  if (checkedIds(*JvCheckedComboBox_Snapshot_Locations, snapshotLocationsList).empty()) {
    errorBox("No Locations Selected",
             "No locations are selected, please select one or more locations from the Locations drop down.");
    return;
  }
  if (checkedIds(*JvCheckedComboBox_Snapshot_Statuses, snapshotStatusesList).empty()) {
    errorBox("No Statuses Selected",
             "No statuses are selected, please select one or more statuses from the Statuses drop down.");
    return;
  }
  if (buildSnapshotQuery()) loadItems(false);
}

bool TFrame_StockManager::buildSnapshotQuery() {
  StoredProc call;
  call.setProcedure("sp_stockman_selectItemsSnapshotData");
  call.addDate("snapShotDate", pickerDate(DateTimePicker_Snapshot_Date));
  call.addIntegerList("itemStatusIds", checkedIds(*JvCheckedComboBox_Snapshot_Statuses, snapshotStatusesList));
  call.addIntegerList("itemLocationIds", checkedIds(*JvCheckedComboBox_Snapshot_Locations, snapshotLocationsList));
  const int categoryId = snapshotCategoriesList.getSelectedId(*ComboBox_Snapshot_Category);
  const std::vector<int32_t> types = checkedIds(*JvCheckedComboBox_Snapshot_ItemTypes, snapshotItemTypesList);
  // Sends either the ticked types or the category, never both. A category with no type ticked is
  // sent as a whole, and the entry for all categories sends -1.
  if (categoryId != -1 && !types.empty())
    call.addIntegerList("itemTypeIds", types);
  else
    call.addInteger("itemCategoryId", categoryId);
  listQuery = call.getText();
  return true;
}

void TFrame_StockManager::Button_QuickPickItemStatusClick() {
  TForm_ItemStatusPicker picker(window());
  picker.setup(-1);
  showModal(picker);
  // Closing the picker without a choice leaves the ticks as they were.
  if (!picker.wasPicked()) return;
  const int index = statusesList.indexOfId(picker.getStatusId());
  // The picked status replaces all former ticks. If it is not in the list nothing stays ticked,
  // and List Items then asks for a status.
  JvCheckedComboBox_Statuses->setAllChecked(false);
  if (index >= 0) JvCheckedComboBox_Statuses->setChecked(index, true);
}

void TFrame_StockManager::Button_FindCategoryAndTypeClick() {
  TForm_ItemTypePicker picker(window());
  picker.setup(-1, false, false, false);
  showModal(picker);
  // Both a category and a type are needed, since the type can only be ticked once its category's
  // types are loaded.
  if (!picker.wasPicked() || picker.getCategoryId() == -1 || picker.getItemTypeId() == -1) return;
  const int categoryIndex = categoriesList.indexOfId(picker.getCategoryId());
  if (categoryIndex < 0) return;
  ComboBox_Categories->setCurrentIndex(categoryIndex);
  // Setting the index raises no activated signal, so the types are loaded by hand. This has to
  // come before the type is looked up, and it ticks every type, which is why they are unticked
  // next.
  loadItemTypes();
  JvCheckedComboBox_ItemTypes->setAllChecked(false);
  const int typeIndex = itemTypesList.indexOfId(picker.getItemTypeId());
  if (typeIndex >= 0) JvCheckedComboBox_ItemTypes->setChecked(typeIndex, true);
}

// Ticks only the default status or, if the list does not hold it, every status, so that a reset
// does not leave the filter empty while there are statuses to choose.
void TFrame_StockManager::tickDefaultStatus(TCheckedComboBox& box, const ComboBoxData& list) {
  box.setAllChecked(false);
  const int index = list.indexOfId(remoteOptions.DefaultItemStatusId);
  if (index >= 0)
    box.setChecked(index, true);
  else
    box.setAllChecked(true);
}

// Brings all filters back to their defaults and forgets the last statement, the rows and the
// totals. It does not list anything: the frame stays empty until a list button is used.
void TFrame_StockManager::resetFilters() {
  RzPageControl_StockFilterMode->setCurrentWidget(TabSheet_List);
  // Set after the page change, which may run the page's change handler, so the frame ends outside
  // batch mode in any case.
  batchMode = false;
  // The choices are read again from the database, so entries edited since then appear. Loading
  // ticks every status, so the default status has to be ticked afterwards.
  loadFilterLists();
  tickDefaultStatus(*JvCheckedComboBox_Statuses, statusesList);
  Edit_TextSearch->clear();

  // One moment serves all the pickers, so a reset around midnight cannot give them different days.
  // The ranges reach 30 days back: a reset on 31 March starts them at 1 March.
  const QDateTime now = QDateTime::currentDateTime();
  CheckBox_DateAdded->setChecked(true);
  DateTimePicker_DateAdded_Start->setDateTime(now.addDays(-30));
  DateTimePicker_DateAdded_End->setDateTime(now);
  CheckBox_DateDiscarded->setChecked(false);
  DateTimePicker_DateDiscarded_Start->setDateTime(now.addDays(-30));
  DateTimePicker_DateDiscarded_End->setDateTime(now);
  // Setting the boxes from code raises no clicked signal, so the handlers are called here to show
  // or hide the pickers.
  CheckBox_DateAddedClick();
  CheckBox_DateDiscardedClick();

  // With no statement loadItems returns at once, so Refresh List cannot bring the old list back.
  listQuery.clear();
  clearItemsList();
  emptyRows();
  Edit_NumberSearch->clear();
  DateTimePicker_Snapshot_Date->setDateTime(now);
  tickDefaultStatus(*JvCheckedComboBox_Snapshot_Statuses, snapshotStatusesList);

  const Currency zero[9];
  setTotals(zero);
  // Read at each reset, so a changed option shows from the next one on. Only the labels are
  // hidden; loadItems goes on summing the second price.
  const bool dual = remoteOptions.UseDualPricing;
  for (QLabel* label : {Label_Price2NetTotal, Label_Price2TaxTotal, Label_Price2GrossTotal, Label_Price2NetCaption,
                        Label_Price2TaxCaption, Label_Price2GrossCaption})
    label->setVisible(dual);
}
