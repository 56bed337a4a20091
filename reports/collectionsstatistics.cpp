/*
 * Runs one select over the items collected in a date range and folds its rows into two groupings
 * in memory, by category and by item type, which feed two lists, two bar charts and their totals.
 * runQuery is the centre: it builds the statement, passes the rows through addToCategory and
 * addToItemType, and hands the results to showCounts as CountLines. The item type list is a
 * filtered view of its grouping, so choosing another category refills it without the database. The
 * totals are read back from the list cells after a fill or a change of selection. initialise has
 * to follow the constructor, because it loads the category chooser and runs the first search.
 */
#include "reports/collectionsstatistics.h"

#include <QBarSet>
#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLegend>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedBarSeries>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>

#include "core/datamodule_sqlserver.h"
#include "invoices/breakdowninvoiceslist.h"
#include "invoices/chartview.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "reports/breakdownitemslist.h"
#include "ui/controls.h"
#include "ui/listviewutils.h"
#include "ui/recordlist.h"
#include "ui/windowplace.h"
#include "values/currencytext.h"
#include "values/datetime.h"
#include "values/datetimetext.h"
#include "values/utilities.h"

namespace {

// Ends in ">=" so that runQuery can append the start date directly. All the joins are inner, so an
// item without a matching item type, category or drop address gives no row and is not counted. An
// item gives one row for each of its drop links that passes the conditions.
const char* const kSelectHead =
    "select * from ((((items inner join ItemDropLinks on ItemDropLinks.fkItemId=items.ItemId) inner join drops on "
    "drops.DropId=ItemDropLinks.fkDropId) inner join addresses on addresses.AddressId=drops.fkDropAddressId) inner "
    "join weights on weights.WeightId=items.fkItemTypeId) inner join ItemCategories on "
    "ItemCategories.CategoryId=weights.fkCategoryId where drops.DropDate>=";
const char* const kGraphHelp = "Right mouse to move - Draw left->right box to zoom in - Draw right->left box to zoom out";
const char* const kSelectionHelp = "Use CTRL+click or lasso to add up multiple lines.";

// The bars' colours, one after the other, again from the first after the last.
const std::array<QColor, 16> kBarPalette = {
    QColor(0x41, 0x69, 0xE1), QColor(0xDC, 0x14, 0x3C), QColor(0x2E, 0x8B, 0x57), QColor(0xFF, 0x8C, 0x00),
    QColor(0x8A, 0x2B, 0xE2), QColor(0x00, 0xCE, 0xD1), QColor(0xDA, 0xA5, 0x20), QColor(0xFF, 0x69, 0xB4),
    QColor(0x6B, 0x8E, 0x23), QColor(0x1E, 0x90, 0xFF), QColor(0xA0, 0x52, 0x2D), QColor(0x70, 0x80, 0x90),
    QColor(0xBA, 0x55, 0xD3), QColor(0x3C, 0xB3, 0x71), QColor(0xCD, 0x5C, 0x5C), QColor(0x46, 0x82, 0xB4)};

// A widget's font() is read only, so the bold flag is set on a copy, which is then given back to
// the label.
QLabel* boldLabel(QWidget* parent, const char* name) {
  QLabel* label = makeControl<QLabel>(parent, name);
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  return label;
}

// With the head "Totals | Items Count: ", a count of 12 and a weight of 34.5 this gives "Totals |
// Items Count: 12 | Weight (KG): 34.5".
std::string totalsText(const char* head, int count, Currency weight) {
  return std::string(head) + std::to_string(count) + " | Weight (KG): " + formatCurrency1dp(weight);
}

}  // namespace

// The id becomes the row's key, which the double click handlers look up later. The cells have to
// be added in the order of the columns set in makeListTab. names and counts grow together, so the
// same index means the same line in both.
void CountLines::add(int id, const std::string& name, int count, Currency weight) {
  rows.addRow(id);
  rows.addCell(name);
  rows.addCell(std::to_string(count));
  rows.addCell(formatCurrency1dp(weight));
  names << toQ(name);
  counts.push_back(count);
}

// Builds the controls and connects them, but reads nothing from the database. The lists and the
// chooser stay empty until initialise is called.
TForm_CollectionsStatistics::TForm_CollectionsStatistics(QWidget* owner) : QDialog(owner) {
  setObjectName("TForm_CollectionsStatistics");
  setWindowTitle("Collections Statistics");
  setSizeGripEnabled(true);
  resize(1000, 680);
  auto* layout = new QVBoxLayout(this);

  auto* bar = makeControl<QToolBar>(this, "ToolBar1");
  ToolButton_RefreshList = makeToolButton(bar, this, "ToolButton_RefreshList", "Refresh List", {}, QStyle::SP_BrowserReload);
  ToolButton_ResetSearch =
      makeToolButton(bar, this, "ToolButton_ResetSearch", "Reset Search", {}, QStyle::SP_DialogResetButton);
  bar->addSeparator();
  ToolButton_Exit = makeToolButton(bar, this, "ToolButton_Exit", "Exit", {}, QStyle::SP_DialogCloseButton);
  layout->addWidget(bar);

  auto* filters = new QGridLayout;
  DateTimePicker_StartDate = makeControl<QDateEdit>(this, "DateTimePicker_StartDate");
  DateTimePicker_EndDate = makeControl<QDateEdit>(this, "DateTimePicker_EndDate");
  for (QDateEdit* d : {DateTimePicker_StartDate, DateTimePicker_EndDate}) {
    d->setCalendarPopup(true);
    d->setDisplayFormat("dd/MM/yyyy");
  }
  Edit_PostCodeAreas = makeControl<QLineEdit>(this, "Edit_PostCodeAreas");
  Label_PostCodeInfo = makeControl<QLabel>(this, "Label_PostCodeInfo");
  Button_Search = makeControl<QPushButton>(this, "Button_Search", "Search");
  // Enter in the post code box runs the search. The other push buttons turn autoDefault off so
  // that they do not take Enter over when they have the focus.
  Button_Search->setDefault(true);
  filters->addWidget(makeControl<QLabel>(this, "Label_StartDate", "Start Date"), 0, 0);
  filters->addWidget(DateTimePicker_StartDate, 1, 0);
  filters->addWidget(makeControl<QLabel>(this, "Label_EndDate", "End Date"), 0, 1);
  filters->addWidget(DateTimePicker_EndDate, 1, 1);
  filters->addWidget(
      makeControl<QLabel>(this, "Label_PostCodeAreas",
                          "Post Code Areas (use commas for multiple postal areas e.g. NW1,NW2,NW3 or leave blank for all)"),
      0, 2);
  filters->addWidget(Edit_PostCodeAreas, 1, 2);
  filters->addWidget(Label_PostCodeInfo, 2, 2);
  filters->addWidget(Button_Search, 1, 3);
  filters->setColumnStretch(2, 1);
  layout->addLayout(filters);

  RzPageControl_ItemsList = makeControl<QTabWidget>(this, "RzPageControl_ItemsList");
  // The order of the addTab calls matters: index 0 has to be the category list, as resetSearch and
  // runQuery go back to the first tab by number.
  TabSheet_ItemsByCategory = makeControl<QWidget>(RzPageControl_ItemsList, "TabSheet_ItemsByCategory");
  TabSheet_ItemsByCategoryGraph = makeControl<QWidget>(RzPageControl_ItemsList, "TabSheet_ItemsByCategoryGraph");
  TabSheet_ItemsByType = makeControl<QWidget>(RzPageControl_ItemsList, "TabSheet_ItemsByType");
  TabSheet_ItemsByTypeGraph = makeControl<QWidget>(RzPageControl_ItemsList, "TabSheet_ItemsByTypeGraph");
  RzPageControl_ItemsList->addTab(TabSheet_ItemsByCategory, "Items by Category");
  RzPageControl_ItemsList->addTab(TabSheet_ItemsByCategoryGraph, "Items by Category Graph");
  RzPageControl_ItemsList->addTab(TabSheet_ItemsByType, "Items By Type");
  RzPageControl_ItemsList->addTab(TabSheet_ItemsByTypeGraph, "Items by Type Graph");
  layout->addWidget(RzPageControl_ItemsList, 1);

  // Fills the member pointers through its reference parameters. It has to run before the
  // connections below, which use the lists and buttons it makes. The holder it returns is not
  // needed for this tab.
  makeListTab(TabSheet_ItemsByCategory, "RzListView_BreakdownCategories", "Category Name",
              RzListView_BreakdownCategories, Label_AllCategoriesTotals, Label_SelectedCategoriesTotals,
              Button_CategoriesSelectAll, "Button_CategoriesSelectAll", Button_ItemCategoriesExportCSV,
              "Button_ItemCategoriesExportCSV");
  QWidget* typeChooser = makeListTab(TabSheet_ItemsByType, "RzListView_BreakdownTypes", "Item Type Name",
                                     RzListView_BreakdownTypes, Label_AllTypesTotals, Label_SelectedTypesTotals,
                                     Button_TypesSelectAll, "Button_TypesSelectAll", Button_ItemTypesExportCSV,
                                     "Button_ItemTypesExportCSV");
  {
    // The category chooser goes into the empty holder above the list. Without margins it lines up
    // with the list below it.
    auto* row = new QHBoxLayout(typeChooser);
    row->setContentsMargins(0, 0, 0, 0);
    ComboBox_ItemCategories = makeControl<QComboBox>(typeChooser, "ComboBox_ItemCategories");
    row->addWidget(makeControl<QLabel>(typeChooser, "Label_ItemType", "Item Type"));
    row->addWidget(ComboBox_ItemCategories);
    row->addStretch(1);
  }
  Chart_ItemCategories = makeGraphTab(TabSheet_ItemsByCategoryGraph, "Chart_ItemCategories", "Items by Category",
                                      "Categories", categoriesChart);
  Chart_ItemTypes = makeGraphTab(TabSheet_ItemsByTypeGraph, "Chart_ItemTypes", "Items by Type", "Types", typesChart);

  connect(ToolButton_RefreshList, &QToolButton::clicked, this, [this] { runQuery(); });
  connect(Button_Search, &QPushButton::clicked, this, [this] { runQuery(); });
  connect(ToolButton_ResetSearch, &QToolButton::clicked, this, [this] { resetSearch(); });
  connect(ToolButton_Exit, &QToolButton::clicked, this, [this] { reject(); });
  // Connected to the selection model that the list has now. If a list were given another model
  // later, it would get another selection model and this connection would not follow it.
  connect(RzListView_BreakdownCategories->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { updateCategoryTotals(); });
  connect(RzListView_BreakdownTypes->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { updateItemTypeTotals(); });
  connect(RzListView_BreakdownCategories, &QAbstractItemView::doubleClicked, this,
          [this] { RzListView_BreakdownCategoriesDblClick(); });
  connect(RzListView_BreakdownTypes, &QAbstractItemView::doubleClicked, this,
          [this] { RzListView_BreakdownTypesDblClick(); });
  // Runs when the user picks a category. Where the code itself changes the chooser, it blocks this
  // signal and decides itself when the list is filled.
  connect(ComboBox_ItemCategories, &QComboBox::currentIndexChanged, this, [this] { fillItemTypesList(); });
  connect(Button_CategoriesSelectAll, &QPushButton::clicked, this, [this] { RzListView_BreakdownCategories->selectAll(); });
  connect(Button_TypesSelectAll, &QPushButton::clicked, this, [this] { RzListView_BreakdownTypes->selectAll(); });
  // Both lists export through the same SaveDialog_ExportCSV member.
  connect(Button_ItemCategoriesExportCSV, &QPushButton::clicked, this, [this] {
    invoices::exportListToCSV(this, SaveDialog_ExportCSV, RzListView_BreakdownCategories, nullptr);
  });
  connect(Button_ItemTypesExportCSV, &QPushButton::clicked, this,
          [this] { invoices::exportListToCSV(this, SaveDialog_ExportCSV, RzListView_BreakdownTypes, nullptr); });
  // With the lists still empty, this writes zero totals into the labels.
  updateCategoryTotals();
  updateItemTypeTotals();
  centreOverOwner(this, owner);
}

TForm_CollectionsStatistics::~TForm_CollectionsStatistics() = default;

// Builds the contents of one list tab: a holder, the list, two totals lines and a row of buttons.
// The list, labels and buttons come back through the reference parameters, so the same code sets
// up the members of either tab. The return value is the empty holder above the list.
QWidget* TForm_CollectionsStatistics::makeListTab(QWidget* page, const char* listName, const char* firstCaption,
                                                  RecordListView*& list, QLabel*& allTotals, QLabel*& selectedTotals,
                                                  QPushButton*& selectAll, const char* selectAllName,
                                                  QPushButton*& exportCSV, const char* exportName) {
  auto* column = new QVBoxLayout(page);
  // The item type tab's chooser stands above its list; the category tab leaves it empty.
  auto* above = new QWidget(page);
  column->addWidget(above);
  list = makeControl<RecordListView>(page, listName);
  setReportListStyle(list);  // the selection stays as visible without the focus
  // Several lines can be selected with Ctrl+click or by dragging, and updateTotals adds them up
  // for the second totals line.
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list->setSortByHeadingClicks(true);
  // updateTotals reads column 1 back as the count and column 2 as the weight, so a column added or
  // moved here has to be changed there too.
  list->setColumns({firstCaption, "Items Count", "Weight (KG)"});
  column->addWidget(list, 1);
  // The std::string makes this a comparison of characters. Comparing two const char* directly
  // would compare their addresses.
  allTotals = boldLabel(page, listName == std::string("RzListView_BreakdownCategories") ? "Label_AllCategoriesTotals"
                                                                                       : "Label_AllTypesTotals");
  selectedTotals = boldLabel(page, listName == std::string("RzListView_BreakdownCategories")
                                       ? "Label_SelectedCategoriesTotals"
                                       : "Label_SelectedTypesTotals");
  column->addWidget(allTotals);
  column->addWidget(selectedTotals);
  auto* row = new QHBoxLayout;
  row->addWidget(makeControl<QLabel>(page, (std::string(listName) + "Help").c_str(), kSelectionHelp), 1);
  selectAll = makeControl<QPushButton>(page, selectAllName, "Select All");
  exportCSV = makeControl<QPushButton>(page, exportName, "Export CSV");
  for (QPushButton* b : {selectAll, exportCSV}) {
    // Keeps Enter with the Search button, even while one of these has the focus.
    b->setAutoDefault(false);
    row->addWidget(b);
  }
  column->addLayout(row);
  return above;
}

// Builds the contents of one chart tab and stores its controls in the given struct. The prefix
// only goes into the object names: "Categories" gives "CheckBox_CategoriesLegend" and
// "Button_CategoriesChartCopy".
ChartView* TForm_CollectionsStatistics::makeGraphTab(QWidget* page, const char* chartName, const char* title,
                                                     const char* prefix, collectionStatsChartControls_t& controls) {
  auto* column = new QVBoxLayout(page);
  auto* row = new QHBoxLayout;
  row->addWidget(makeControl<QLabel>(page, (std::string(chartName) + "Help").c_str(), kGraphHelp), 1);
  const std::string p = prefix;
  controls.chart3D = makeControl<QCheckBox>(page, ("CheckBox_" + p + "Chart3D").c_str(), "3D");
  controls.valueLabels = makeControl<QCheckBox>(page, ("CheckBox_" + p + "ValueLabels").c_str(), "Value Labels");
  controls.legend = makeControl<QCheckBox>(page, ("CheckBox_" + p + "Legend").c_str(), "Legend");
  // Set before the toggled signal is connected, so nothing is called yet. showBars reads the box
  // when it draws.
  controls.valueLabels->setChecked(true);
  controls.copy = makeControl<QPushButton>(page, ("Button_" + p + "ChartCopy").c_str(), "Copy");
  controls.save = makeControl<QPushButton>(page, ("Button_" + p + "ChartSave").c_str(), "Save");
  for (QCheckBox* box : {controls.chart3D, controls.valueLabels, controls.legend}) row->addWidget(box);
  for (QPushButton* b : {controls.copy, controls.save}) {
    b->setAutoDefault(false);
    row->addWidget(b);
  }
  column->addLayout(row);
  auto* chart = new QChart;
  chart->setTitle(title);
  chart->setBackgroundRoundness(0);
  // Zooming in and out moves the axes smoothly.
  chart->setAnimationOptions(QChart::GridAxisAnimations);
  // Matches the Legend box, which starts unchecked.
  chart->legend()->setVisible(false);
  auto* view = new ChartView(chart, page);
  view->setObjectName(chartName);
  column->addWidget(view, 1);
  controls.chart = view;
  // Qt Charts draws flat: the "3D" box is kept for the choice, as on the invoices' charts.
  connect(controls.valueLabels, &QCheckBox::toggled, this, [view](bool on) { view->setMarksVisible(on); });
  connect(controls.legend, &QCheckBox::toggled, this, [view](bool on) { view->chart()->legend()->setVisible(on); });
  connect(controls.copy, &QPushButton::clicked, this, [view] { view->copyToClipboard(); });
  connect(controls.save, &QPushButton::clicked, this, [this, view] { saveChartAsBitmap(this, SaveDialog_SaveBitmap, view); });
  return view;
}

// Draws one bar for each count, with the count itself as its mark. names has to be as long as
// counts, which CountLines::add ensures. Two empty lists leave the chart without bars, as
// emptyResults needs.
void TForm_CollectionsStatistics::showBars(collectionStatsChartControls_t& controls, const QStringList& names,
                                           const std::vector<int>& counts) {
  std::vector<double> values;
  std::vector<QColor> colours;
  QStringList marks;
  for (size_t i = 0; i < counts.size(); ++i) {
    values.push_back(counts[i]);
    // The colour follows from the position: index 15 takes the last of the 16 colours, and index
    // 16 takes 16 % 16 = 0, the first one again. A category's colour can therefore differ from one
    // search to the next.
    colours.push_back(kBarPalette[i % kBarPalette.size()]);
    marks << QString::number(counts[i]);
  }
  // The zoom the user drew on the previous bars is undone before the new ones go in.
  controls.chart->chart()->zoomReset();
  controls.chart->showBars("Items Count", names, values, colours, marks);
  // The boxes keep their state from one search to the next, so that state is applied again to the
  // new bars.
  controls.chart->setMarksVisible(controls.valueLabels->isChecked());
  controls.chart->chart()->legend()->setVisible(controls.legend->isChecked());
}

// The chooser has to be loaded before resetSearch, because the query run there selects the
// chooser's first entry and lists the item types of that category.
void TForm_CollectionsStatistics::initialise() {
  RzListView_BreakdownCategories->clear();
  RzListView_BreakdownTypes->clear();
  categoriesComboData.setIdFieldName("CategoryId");
  categoriesComboData.setTextFieldName("CategoryName");
  categoriesComboData.setQuery("select * from ItemCategories where system=0 order by CategoryName");
  {
    // Loading entries changes the current index. Without the blocker that would call
    // fillItemTypesList in the middle of the load.
    const QSignalBlocker quiet(ComboBox_ItemCategories);
    categoriesComboData.loadFromQuery(mainDatabase(), false, *ComboBox_ItemCategories, false);
  }
  // Makes the popup tall enough for all the categories without scrolling: 12 categories give 12
  // lines. An empty chooser still gets 1.
  ComboBox_ItemCategories->setMaxVisibleItems(std::max(1, ComboBox_ItemCategories->count()));
  Edit_PostCodeAreas->clear();
  resetSearch();
}

// Both ends of the range are included: on 31 March the start becomes 1 March, and drops of both
// days are counted.
void TForm_CollectionsStatistics::resetSearch() {
  RzPageControl_ItemsList->setCurrentIndex(0);
  const QDate today = DateTime::now().toQDate();
  DateTimePicker_StartDate->setDate(today.addDays(-30));
  DateTimePicker_EndDate->setDate(today);
  Edit_PostCodeAreas->clear();
  // Blanks the texts of the previous search. runQuery writes all five again, whether its select
  // succeeds or fails.
  for (QLabel* label : {Label_PostCodeInfo, Label_AllCategoriesTotals, Label_SelectedCategoriesTotals,
                        Label_AllTypesTotals, Label_SelectedTypesTotals})
    label->clear();
  runQuery();
}

// Each vector is emptied together with its index map. A position left in a map would point past
// the end of its emptied vector, and the next addToCategory or addToItemType with that id would
// use it.
void TForm_CollectionsStatistics::emptyResults() {
  categories.clear();
  itemTypes.clear();
  categoryIndex_.clear();
  itemTypeIndex_.clear();
  RzListView_BreakdownCategories->clear();
  RzListView_BreakdownTypes->clear();
  showBars(categoriesChart, {}, {});
  showBars(typesChart, {}, {});
}

// Returns to the first tab, builds the statement and runs it. The select text and its values stay
// in members, where getSelectText and getSelectValues give them out after the run.
void TForm_CollectionsStatistics::runQuery() {
  RzPageControl_ItemsList->setCurrentIndex(0);
  {
    // Goes back to the first category quietly, because itemTypes still holds the previous run at
    // this point. The fill comes at the end, from the new rows. An empty chooser gets no entry.
    const QSignalBlocker quiet(ComboBox_ItemCategories);
    ComboBox_ItemCategories->setCurrentIndex(ComboBox_ItemCategories->count() > 0 ? 0 : -1);
  }

  // From midnight of the start date up to, not including, midnight after the end date.
  selectText_ = kSelectHead;
  // The dates are written into the text of the statement, while the post code patterns further
  // down are bound as values.
  selectText_ += dateToSqlConvert(DateTime::fromQDate(DateTimePicker_StartDate->date()));
  selectText_ += " and drops.DropDate<";
  selectText_ += dateToSqlConvert(DateTime::fromQDate(DateTimePicker_EndDate->date()));
  // The added day makes the end date count in full. For 1 to 31 March the limits are 1 March 00:00
  // and, not included, 1 April 00:00, so a drop on 31 March at 17:00 is counted. The delivery=0
  // condition keeps collection links and leaves delivery links out.
  selectText_ += "+1 and ItemDropLinks.delivery=0 ";
  // Emptied on each run, because the number of values has to equal the number of question marks in
  // the text.
  selectValues_.clear();
  const std::string areas = fromQ(Edit_PostCodeAreas->text());
  if (areas.empty()) {
    Label_PostCodeInfo->setText("Showing all post code areas");
  } else {
    // The pieces as typed, untrimmed: "NW1" matches "NW1 2AB" and not "NW10 1AA".
    StringList pieces;
    pieces.split(areas, ",");
    std::string condition, info;
    for (int i = 0; i < pieces.count(); ++i) {
      const std::string piece = pieces.get(i);
      // "NW1,NW2" gives "addresses.PostCode like ? or addresses.PostCode like ?" with the values
      // "NW1 %" and "NW2 %". The value is added in the same turn as its question mark, which keeps
      // the two in the same order.
      condition += i ? " or addresses.PostCode like ?" : "addresses.PostCode like ?";
      selectValues_.emplace_back(piece + " %");
      if (i) info += " ";
      // Only the label's text is put in capitals; the bound pattern keeps the letters as typed.
      // The blank before the closing quote shows the one that the pattern requires after the area.
      info += "\"" + fromQ(toQ(piece).toUpper()) + " \"";
    }
    // The brackets hold the alternatives together. Without them "and" would bind tighter than
    // "or", and the second area would match drops of any date.
    if (!condition.empty()) selectText_ += "and (" + condition + ") ";
    Label_PostCodeInfo->setText(toQ("Showing all post code areas starting with: " + info));
  }
  // The row order decides the list order: a category or item type stands where its first row came.
  // The items kept under an item type are in drop date order too.
  selectText_ += "order by DropDate";

  TDataModule_SQLServer& database = mainDatabase();
  DataSet ds;
  if (!database.RunSelectQuery(ds, selectText_, selectValues_)) {
    // Empty lists would read as nothing collected: the database's words say what went wrong.
    emptyResults();
    // Worked out from the lists just emptied, so the labels read zero instead of keeping the
    // totals of the previous run.
    updateCategoryTotals();
    updateItemTypeTotals();
    showMessageBox(this, "Error", database.getLastError(), MsgIcon::Error);
    return;
  }
  // The groupings start from nothing; otherwise the new rows would be added to the counts and
  // weights of the last search.
  categories.clear();
  itemTypes.clear();
  categoryIndex_.clear();
  itemTypeIndex_.clear();
  // The fields are looked up by name once, before the loop, and then read from the current row at
  // each turn.
  const Field weight = ds.fieldByName("ItemWeight");
  const Field categoryId = ds.fieldByName("CategoryId");
  const Field categoryName = ds.fieldByName("CategoryName");
  const Field weightId = ds.fieldByName("WeightId");
  const Field typeName = ds.fieldByName("WeightDescription");
  const Field itemId = ds.fieldByName("ItemId");
  const Field itemNumber = ds.fieldByName("ItemNumber");
  const Field itemName = ds.fieldByName("ItemName");
  const Field postCode = ds.fieldByName("PostCode");
  for (; !ds.eof(); ds.next()) {
    // An item without a weight still counts as one item and adds nothing to the weight.
    const Currency kilograms = weight.isNull() ? Currency() : weight.asCurrency();
    const int category = categoryId.asInteger();
    // Each row goes into both groupings, so the counts and weights of all categories together
    // equal those of all item types together.
    addToCategory(category, categoryName.asString(), kilograms);
    addToItemType(weightId.asInteger(), category, typeName.asString(), itemId.asInteger(), itemNumber.asInteger(),
                  itemName.asString(), kilograms, postCode.asString());
  }

  CountLines lines;
  for (const collectionStatsItemCategory_t& entry : categories)
    lines.add(entry.categoryId, entry.categoryName, entry.itemsCount, entry.totalWeight);
  showCounts(RzListView_BreakdownCategories, categoriesChart, lines);
  updateCategoryTotals();
  // Lists the item types of the first category, selected at the top of this method, and writes
  // their totals.
  fillItemTypesList();
  ds.close();
}

// Finds the category's entry through the index map, or appends a new one. Rows with the categories
// 5, 8, 5 give two entries, 5 with a count of 2 and 8 with a count of 1, and the map holds 5 at 0
// and 8 at 1.
void TForm_CollectionsStatistics::addToCategory(int categoryId, const std::string& categoryName, Currency weight) {
  const auto at = categoryIndex_.find(categoryId);
  if (at != categoryIndex_.end()) {
    collectionStatsItemCategory_t& entry = categories[at->second];
    ++entry.itemsCount;
    entry.totalWeight += weight;
    return;
  }
  // The position is taken before the push_back, when size() is still the index the new entry is
  // about to get.
  categoryIndex_.emplace(categoryId, categories.size());
  categories.push_back({categoryId, categoryName, 1, weight});
}

// Counts as addToCategory does, but also keeps the item itself for the window that a double click
// opens. The category is stored from the type's first row; that is enough, since the select joins
// the category through the item type.
void TForm_CollectionsStatistics::addToItemType(int itemTypeId, int categoryId, const std::string& itemTypeName,
                                                int itemId, int itemNumber, const std::string& itemName,
                                                Currency weight, const std::string& postCode) {
  const auto at = itemTypeIndex_.find(itemTypeId);
  collectionStatsItemType_t* entry = nullptr;
  if (at != itemTypeIndex_.end()) {
    entry = &itemTypes[at->second];
    ++entry->itemsCount;
    entry->totalWeight += weight;
  } else {
    itemTypeIndex_.emplace(itemTypeId, itemTypes.size());
    itemTypes.push_back({itemTypeId, categoryId, itemTypeName, 1, weight, {}});
    // Taken after the push_back, which can move the whole vector. For the same reason the pointer
    // must not be kept beyond this call.
    entry = &itemTypes.back();
  }
  // Reached for a new type and a known one alike, so the number of collected items equals
  // itemsCount.
  entry->collectedItems.push_back({itemId, itemNumber, weight, itemName, postCode});
}

int TForm_CollectionsStatistics::findItemTypeIndex(int itemTypeId) const {
  const auto at = itemTypeIndex_.find(itemTypeId);
  return at == itemTypeIndex_.end() ? -1 : static_cast<int>(at->second);
}

// Works from the rows already in memory and keeps their order of first appearance. Item types of
// other categories stay in itemTypes, ready for another choice in the chooser.
void TForm_CollectionsStatistics::fillItemTypesList() {
  const int category = categoriesComboData.getSelectedId(*ComboBox_ItemCategories);
  CountLines lines;
  for (const collectionStatsItemType_t& entry : itemTypes)
    if (entry.categoryId == category) lines.add(entry.itemTypeId, entry.itemTypeName, entry.itemsCount, entry.totalWeight);
  showCounts(RzListView_BreakdownTypes, typesChart, lines);
  updateItemTypeTotals();
}

// Moves the rows out of lines, so a caller must not use lines.rows afterwards. The names and
// counts are left in place for the chart.
void TForm_CollectionsStatistics::showCounts(RecordListView* list, collectionStatsChartControls_t& chart,
                                             CountLines& lines) {
  list->clear();
  list->setRows(std::move(lines.rows));
  showBars(chart, lines.names, lines.counts);
  // Comes after setRows, so that the columns are sized to the new texts.
  autoSizeListViewColumns(list, 1.0f, -1);
}

// The totals add the cells as shown: the one-decimal weights, not the exact ones.
void TForm_CollectionsStatistics::updateTotals(const RecordListView* list, QLabel* allTotals, QLabel* selectedTotals) {
  // Reading the cells back keeps the totals in step with what is on screen: two weights of 1.04
  // are shown as 1.0 each and add up to 2.0, not 2.08. With nothing selected, the second line
  // shows zeros.
  int allCount = 0, selectedCount = 0;
  Currency allWeight, selectedWeight;
  for (int row = 0; row < list->rowCount(); ++row) {
    const int count = list->text(row, 1).toInt();
    const Currency weight = parseCurrency(fromQ(list->text(row, 2)));
    allCount += count;
    allWeight += weight;
    if (list->isRowSelected(row)) {
      selectedCount += count;
      selectedWeight += weight;
    }
  }
  allTotals->setText(toQ(totalsText("Totals | Items Count: ", allCount, allWeight)));
  selectedTotals->setText(toQ(totalsText("Selected Totals | Items Count: ", selectedCount, selectedWeight)));
}

void TForm_CollectionsStatistics::updateCategoryTotals() {
  updateTotals(RzListView_BreakdownCategories, Label_AllCategoriesTotals, Label_SelectedCategoriesTotals);
}

void TForm_CollectionsStatistics::updateItemTypeTotals() {
  updateTotals(RzListView_BreakdownTypes, Label_AllTypesTotals, Label_SelectedTypesTotals);
}

// Opens the item types of a category on their own tab. With several lines selected, the first of
// the selected rows is used.
void TForm_CollectionsStatistics::RzListView_BreakdownCategoriesDblClick() {
  const std::vector<int> rows = RzListView_BreakdownCategories->selectedRows();
  if (rows.empty()) return;
  const int category = RzListView_BreakdownCategories->key(rows.front());
  {
    // A built-in category is not in the chooser: no entry chosen, and no item types listed.
    const QSignalBlocker quiet(ComboBox_ItemCategories);
    ComboBox_ItemCategories->setCurrentIndex(categoriesComboData.indexOfId(category));
  }
  RzPageControl_ItemsList->setCurrentWidget(TabSheet_ItemsByType);
  // Called directly, because the chooser's signal is blocked above. The signal would not come
  // anyway if this category was already the chosen one.
  fillItemTypesList();
}

void TForm_CollectionsStatistics::RzListView_BreakdownTypesDblClick() {
  const std::vector<int> rows = RzListView_BreakdownTypes->selectedRows();
  if (rows.empty()) return;
  // The row's key is the item type id. The row number would not do as an index, because the list
  // holds one category's types and can be sorted by its headings.
  const int at = findItemTypeIndex(RzListView_BreakdownTypes->key(rows.front()));
  if (at == -1) return;
  // The window lives on the stack for the length of the modal call. It gets its own run of addItem
  // calls and is filled before it is shown.
  TForm_BreakdownItemsList window(this);
  window.clear();
  for (const collectionStatsSingleItem_t& item : itemTypes[static_cast<size_t>(at)].collectedItems)
    window.addItem(item.itemId, item.itemNumber, item.itemName, item.itemWeight, item.postCode);
  window.showItems();
  showModal(window);
}
