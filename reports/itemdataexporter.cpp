/*
 * Lets the user set up a query over items on tab pages, runs it into one output list, and saves or
 * loads the settings as query files. An ItemDataQuery is the common form: getSettings reads the
 * controls into one, applySettings writes one back, and the statement builder and the query files
 * both work from it. The columns member decides which fields are read into a row and which columns
 * the list shows, so chooseFields applies a new choice and then runs the query again. initialise
 * has to follow the constructor: it loads the columns and the chooser lists and starts a new
 * query. The column choice is stored when the window closes.
 */
#include "reports/itemdataexporter.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <initializer_list>
#include <utility>

#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "core/remoteoptions.h"
#include "items/itemeditor.h"
#include "operators/operator.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "platform/settingsstore.h"
#include "printing/printjob.h"
#include "ui/controls.h"
#include "ui/entrydialogs.h"
#include "ui/fieldchooser.h"
#include "ui/listviewutils.h"
#include "ui/recordlist.h"
#include "ui/themes.h"
#include "values/csvfile.h"

namespace {

// Stands in queryFileName while the query has no file. saveQueryFile compares against it to know
// that a name must be asked for, and the window title shows it as it is.
const char* const kUnsavedFile = "(unsaved file)";

void errorBox(const std::string& caption, const std::string& text) { showMessageBox(caption, text, MsgIcon::Error); }

QToolButton* toolButton(QToolBar* bar, QWidget* owner, const char* name, const char* caption, bool captionAsHint) {
  auto* b = makeControl<QToolButton>(owner, name);
  b->setText(caption);
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  if (captionAsHint) b->setToolTip(caption);
  bar->addWidget(b);
  return b;
}

QComboBox* dropDownList(QWidget* parent, const char* name) {
  auto* combo = makeControl<QComboBox>(parent, name);
  combo->setEditable(false);
  // The box grows with its entries once they are loaded. The minimum of 18 characters keeps it
  // usable while it is empty or its entries are short.
  combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  combo->setMinimumContentsLength(18);
  return combo;
}

QDateEdit* datePicker(QWidget* parent, const char* name) {
  auto* d = makeControl<QDateEdit>(parent, name);
  d->setCalendarPopup(true);
  d->setDisplayFormat("dd/MM/yyyy");
  return d;
}

QPlainTextEdit* pageText(QWidget* parent, const char* name, const QString& text) {
  auto* memo = makeControl<QPlainTextEdit>(parent, name);
  memo->setReadOnly(true);
  memo->setPlainText(text);
  // The limit keeps the explanation small: a longer text scrolls inside its box instead of pushing
  // the filters down.
  memo->setMaximumHeight(72);
  return memo;
}

// A group box of controls, each on a line after its label.
QGroupBox* labelledGroup(QWidget* page, const char* name, const char* title,
                         std::initializer_list<std::pair<const char*, QWidget*>> lines) {
  // The controls arrive as children of the page; adding them to the group's grid makes them
  // children of the group. The lines appear in the order given.
  auto* group = makeControl<QGroupBox>(page, name);
  group->setTitle(title);
  auto* grid = new QGridLayout(group);
  int row = 0;
  for (const auto& [label, control] : lines) {
    grid->addWidget(new QLabel(label, group), row, 0);
    grid->addWidget(control, row, 1);
    ++row;
  }
  return group;
}

// A query page: its text, the dates and the status side by side, then the contact filters.
void layOutQueryPage(QWidget* page, const char* memoName, const char* text, QGroupBox* dates, QGroupBox* status,
                     QGroupBox* contacts) {
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(pageText(page, memoName, text));
  auto* groups = new QHBoxLayout;
  groups->addWidget(dates);
  groups->addWidget(status);
  layout->addLayout(groups);
  layout->addWidget(contacts);
  // Takes up the spare height at the bottom, so that the groups stay together at the top of the
  // page.
  layout->addStretch(1);
}

// The selection drawn as clearly without the focus as with it.
void keepSelectionVisible(QWidget* list) {
  // Copies the two highlight colours of the active state into the inactive one and leaves the rest
  // of the palette alone.
  QPalette pal = list->palette();
  pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
  pal.setColor(QPalette::Inactive, QPalette::HighlightedText, pal.color(QPalette::Active, QPalette::HighlightedText));
  list->setPalette(pal);
}

// The wait cursor while a query runs.
struct BusyCursor {
  // Qt keeps override cursors on a stack, so each set needs exactly one restore. Doing that in the
  // destructor covers a return and an exception as well.
  BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
  // A copy would restore the cursor a second time when it is destroyed, so copying is ruled out.
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

// A combo box index a stored index stands for; one the list does not hold is the first.
int storedIndex(const QComboBox& combo, int index) { return index >= 0 && index < combo.count() ? index : 0; }

}  // namespace

// ---- construction -----------------------------------------------------------------------------

TForm_ItemDataExporter::TForm_ItemDataExporter(QWidget* owner) : QDialog(owner) {
  // Builds and connects the controls only. The choosers that depend on the database, the output
  // columns and the starting dates come with initialise.
  setObjectName("Form_ItemDataExporter");
  setWindowTitle("Item Data Exporter");
  auto* layout = new QVBoxLayout(this);

  auto* bar = makeControl<QToolBar>(this, "ToolBar_Exporter");
  ToolButton_NewQuery = toolButton(bar, this, "ToolButton_NewQuery", "New Query", false);
  ToolButton_LoadQuery = toolButton(bar, this, "ToolButton_LoadQuery", "Load Query", true);
  ToolButton_SaveQuery = toolButton(bar, this, "ToolButton_SaveQuery", "Save Query", true);
  ToolButton_SaveQueryAs = toolButton(bar, this, "ToolButton_SaveQueryAs", "Save Query As...", true);
  bar->addSeparator();
  ToolButton_ExecuteQuery = toolButton(bar, this, "ToolButton_ExecuteQuery", "Execute Query", false);
  ToolButton_FieldChooser = toolButton(bar, this, "ToolButton_FieldChooser", "Field Chooser", false);
  bar->addSeparator();
  ToolButton_ExportCSV = toolButton(bar, this, "ToolButton_ExportCSV", "Export to Excel CSV", false);
  ToolButton_PrintGrid = toolButton(bar, this, "ToolButton_PrintGrid", "Print Grid", true);
  bar->addSeparator();
  ToolButton_Exit = toolButton(bar, this, "ToolButton_Exit", "Exit Data Exporter", false);
  layout->addWidget(bar);

  auto* titleRow = new QHBoxLayout;
  titleRow->addWidget(makeControl<QLabel>(this, "Label_QueryTitle", "Query Title"));
  Edit_QueryTitle = makeControl<QLineEdit>(this, "Edit_QueryTitle");
  titleRow->addWidget(Edit_QueryTitle, 1);
  layout->addLayout(titleRow);

  auto* top = new QHBoxLayout;
  auto* categories = makeControl<QGroupBox>(this, "GroupBox_ShowCategories");
  categories->setTitle("Show Categories");
  auto* cl = new QGridLayout(categories);
  ComboBox_Categories = dropDownList(categories, "ComboBox_Categories");
  cl->addWidget(ComboBox_Categories, 0, 0, 1, 2);
  cl->addWidget(makeControl<QLabel>(categories, "Label_ItemTypes", "Item Types"), 1, 0, 1, 2);
  // The second column is more than display: getItemTypeIdAt reads the item type id back from its
  // text.
  ListView_ItemTypes = makeControl<QTreeWidget>(categories, "ListView_ItemTypes");
  ListView_ItemTypes->setColumnCount(2);
  ListView_ItemTypes->setHeaderLabels({"Item Type", "Ident"});
  ListView_ItemTypes->setRootIsDecorated(false);
  // All rows have the same height, and saying so spares Qt from measuring each of them.
  ListView_ItemTypes->setUniformRowHeights(true);
  ListView_ItemTypes->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListView_ItemTypes->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListView_ItemTypes->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ListView_ItemTypes->setAllColumnsShowFocus(true);
  // Turned off so that the last column keeps its 64 pixels and the name column takes the rest of
  // the width.
  ListView_ItemTypes->header()->setStretchLastSection(false);
  ListView_ItemTypes->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  ListView_ItemTypes->header()->setSectionResizeMode(1, QHeaderView::Fixed);
  ListView_ItemTypes->setColumnWidth(1, 64);
  keepSelectionVisible(ListView_ItemTypes);
  cl->addWidget(ListView_ItemTypes, 2, 0, 1, 2);
  Button_SelectAllItemTypes = makeControl<QPushButton>(categories, "Button_SelectAllItemTypes", "Select All");
  // Leaves Enter to Execute Query, the default button, even when Select All has the focus.
  Button_SelectAllItemTypes->setAutoDefault(false);
  Button_ExecuteQuery = makeControl<QPushButton>(categories, "Button_ExecuteQuery", "Execute Query");
  Button_ExecuteQuery->setDefault(true);
  cl->addWidget(Button_SelectAllItemTypes, 3, 0);
  cl->addWidget(Button_ExecuteQuery, 3, 1);
  Label_ResultsCount = makeControl<QLabel>(categories, "Label_ResultsCount", "0 results found");
  cl->addWidget(Label_ResultsCount, 4, 0, 1, 2);
  top->addWidget(categories, 1);

  RzPageControl_Queries = makeControl<QTabWidget>(this, "RzPageControl_Queries");
  // The tab order is part of the logic: a tab's index serves as the query kind in getQueryType,
  // applySettings and newQuery. A page inserted between these would shift the kinds.
  TabSheet_NewItems = buildNewItemsPage();
  TabSheet_DiscardedItems = buildDiscardedItemsPage();
  TabSheet_Snapshot = buildSnapshotPage();
  RzPageControl_Queries->addTab(TabSheet_NewItems, "New Items Query");
  RzPageControl_Queries->addTab(TabSheet_DiscardedItems, "Discarded Items Query");
  RzPageControl_Queries->addTab(TabSheet_Snapshot, "Snapshot");
  // A hidden tab keeps its index and its controls, so the snapshot settings are still read by
  // getSettings and written by applySettings.
  RzPageControl_Queries->setTabVisible(kSnapshotQuery, false);
  top->addWidget(RzPageControl_Queries, 2);
  layout->addLayout(top);

  RzListView_Output = makeControl<RecordListView>(this, "RzListView_Output");
  RzListView_Output->setSortByHeadingClicks(true);
  installGridLineDelegate(RzListView_Output);
  keepSelectionVisible(RzListView_Output);
  // Lets eventFilter see the list's key presses before the list and the dialog do.
  RzListView_Output->installEventFilter(this);
  layout->addWidget(RzListView_Output, 1);

  SaveDialog_ExportCSV = makeControl<QFileDialog>(this, "SaveDialog_ExportCSV");
  SaveDialog_ExportCSV->setWindowTitle("Export List to CSV");
  SaveDialog_ExportCSV->setAcceptMode(QFileDialog::AcceptSave);
  SaveDialog_ExportCSV->setNameFilters({"CSV Files (*.csv)", "All Files (*.*)"});
  SaveDialog_ExportCSV->setDefaultSuffix("csv");
  // The export writes over a file of the same name without asking.
  SaveDialog_ExportCSV->setOption(QFileDialog::DontConfirmOverwrite, true);
  SaveDialog_ExportCSV->setOption(QFileDialog::DontUseNativeDialog, true);

  const QStringList queryFilters = {"Query Files (*.stq)", "REP Files (*.rep)", "INI Files (*.ini)",
                                    "All Files (*.*)"};
  OpenDialog_LoadQuery = makeControl<QFileDialog>(this, "OpenDialog_LoadQuery");
  OpenDialog_LoadQuery->setWindowTitle("Load Query");
  OpenDialog_LoadQuery->setAcceptMode(QFileDialog::AcceptOpen);
  OpenDialog_LoadQuery->setFileMode(QFileDialog::ExistingFile);
  OpenDialog_LoadQuery->setNameFilters(queryFilters);
  OpenDialog_LoadQuery->setDefaultSuffix("ini");
  OpenDialog_LoadQuery->setOption(QFileDialog::DontUseNativeDialog, true);
  SaveDialog_SaveQuery = makeControl<QFileDialog>(this, "SaveDialog_SaveQuery");
  SaveDialog_SaveQuery->setWindowTitle("Save Query");
  SaveDialog_SaveQuery->setAcceptMode(QFileDialog::AcceptSave);
  SaveDialog_SaveQuery->setNameFilters(queryFilters);
  // A name typed without an extension is given this one.
  SaveDialog_SaveQuery->setDefaultSuffix("ini");
  // "Save Query As..." onto an existing file replaces it.
  SaveDialog_SaveQuery->setOption(QFileDialog::DontConfirmOverwrite, true);
  SaveDialog_SaveQuery->setOption(QFileDialog::DontUseNativeDialog, true);

  connect(ToolButton_NewQuery, &QToolButton::clicked, this, [this] { newQuery(); });
  connect(ToolButton_LoadQuery, &QToolButton::clicked, this, [this] { loadQueryFile(); });
  connect(ToolButton_SaveQuery, &QToolButton::clicked, this, [this] { saveQueryFile(false); });
  connect(ToolButton_SaveQueryAs, &QToolButton::clicked, this, [this] { saveQueryFile(true); });
  connect(ToolButton_ExecuteQuery, &QToolButton::clicked, this, [this] { executeQuery(); });
  // The tool button and the push button start the same query.
  connect(Button_ExecuteQuery, &QPushButton::clicked, this, [this] { executeQuery(); });
  connect(ToolButton_FieldChooser, &QToolButton::clicked, this, [this] { chooseFields(); });
  connect(ToolButton_ExportCSV, &QToolButton::clicked, this, [this] { exportCsv(); });
  connect(ToolButton_PrintGrid, &QToolButton::clicked, this, [this] { printGrid(); });
  // Closing a visible QDialog rejects it, which ends in done. The column choice is therefore
  // stored on this way out too.
  connect(ToolButton_Exit, &QToolButton::clicked, this, [this] { close(); });
  // Follows a choice made by the user. applySettings and resetQuery block this signal and deal
  // with the item type list themselves.
  connect(ComboBox_Categories, &QComboBox::currentIndexChanged, this, [this] { fillItemTypes(); });
  connect(Button_SelectAllItemTypes, &QPushButton::clicked, this, [this] { ListView_ItemTypes->selectAll(); });
  connect(RzListView_Output, &QAbstractItemView::doubleClicked, this, [this] { openSelectedItem(); });
  resize(1000, 700);
}

TForm_ItemDataExporter::~TForm_ItemDataExporter() = default;

// Makes the controls of the first page. The boxes with fixed entries are filled here; the status,
// contact type and region boxes stay empty until initialise loads them.
QWidget* TForm_ItemDataExporter::buildNewItemsPage() {
  auto* page = makeControl<QWidget>(this, "TabSheet_NewItems");
  DateTimePicker_NewItems_StartDate = datePicker(page, "DateTimePicker_NewItems_StartDate");
  DateTimePicker_NewItems_EndDate = datePicker(page, "DateTimePicker_NewItems_EndDate");
  ComboBox_NewItems_UseDate = dropDownList(page, "ComboBox_NewItems_UseDate");
  // The position of an entry is what getSettings stores, 0 for the collected date and 1 for the
  // added date, so changing the order would change the meaning of stored settings.
  ComboBox_NewItems_UseDate->addItems({"Date Collected", "Date Added"});
  ComboBox_NewItems_ItemStatus = dropDownList(page, "ComboBox_NewItems_ItemStatus");
  ComboBox_NewItems_StatusBehaviour = dropDownList(page, "ComboBox_NewItems_StatusBehaviour");
  // Stored by position as well: 0 matches current statuses, 1 current or previous ones.
  ComboBox_NewItems_StatusBehaviour->addItems(
      {"Match with current item statuses", "Match with current or previous item statuses"});
  ComboBox_NewItems_ContactType = dropDownList(page, "ComboBox_NewItems_ContactType");
  Edit_NewItems_SupplierAddress = makeControl<QLineEdit>(page, "Edit_NewItems_SupplierAddress");
  ComboBox_NewItems_Region = dropDownList(page, "ComboBox_NewItems_Region");
  layOutQueryPage(page, "Memo_NewItems",
                  "A New Items query shows items by the date range which they \n"
                  "were first added to the system.",
                  labelledGroup(page, "GroupBox_NewItems_DateRange", "Date Range",
                                {{"Start Date", DateTimePicker_NewItems_StartDate},
                                 {"End Date", DateTimePicker_NewItems_EndDate},
                                 {"Use", ComboBox_NewItems_UseDate}}),
                  labelledGroup(page, "GroupBox_NewItems_ItemsStatus", "Items Status",
                                {{"Status", ComboBox_NewItems_ItemStatus},
                                 {"Behaviour", ComboBox_NewItems_StatusBehaviour}}),
                  labelledGroup(page, "GroupBox_NewItems_SupplierContactType", "Supplier Contact Type",
                                {{"Contact Type", ComboBox_NewItems_ContactType},
                                 {"Search Name/Address", Edit_NewItems_SupplierAddress},
                                 {"Region", ComboBox_NewItems_Region}}));
  return page;
}

// Built like the New Items page, but without a choice of date, since the range here is about the
// discarded date alone. Its choosers have their own lists and selections, independent of the other
// page.
QWidget* TForm_ItemDataExporter::buildDiscardedItemsPage() {
  auto* page = makeControl<QWidget>(this, "TabSheet_DiscardedItems");
  DateTimePicker_DiscardedItems_StartDate = datePicker(page, "DateTimePicker_DiscardedItems_StartDate");
  DateTimePicker_DiscardedItems_EndDate = datePicker(page, "DateTimePicker_DiscardedItems_EndDate");
  ComboBox_DiscardedItems_DiscardedStatus = dropDownList(page, "ComboBox_DiscardedItems_DiscardedStatus");
  ComboBox_DiscardedItems_StatusBehaviour = dropDownList(page, "ComboBox_DiscardedItems_StatusBehaviour");
  // The order counts here too, as the index goes into the settings.
  ComboBox_DiscardedItems_StatusBehaviour->addItems(
      {"Match with current item statuses (discarded only)", "Match with current or previous item statuses"});
  ComboBox_DiscardedItems_ContactType = dropDownList(page, "ComboBox_DiscardedItems_ContactType");
  Edit_DiscardedItems_DeliveryAddress = makeControl<QLineEdit>(page, "Edit_DiscardedItems_DeliveryAddress");
  ComboBox_DiscardedItems_Region = dropDownList(page, "ComboBox_DiscardedItems_Region");
  layOutQueryPage(page, "Memo_DiscardedItems",
                  "A Discarded Items query shows items by the date range which \n"
                  "they were discarded (i.e. sold or scrapped etc).",
                  labelledGroup(page, "GroupBox_DiscardedItems_DateRange", "Date Range",
                                {{"Start Discarded Date", DateTimePicker_DiscardedItems_StartDate},
                                 {"End Discarded Date", DateTimePicker_DiscardedItems_EndDate}}),
                  labelledGroup(page, "GroupBox_DiscardedItems_ItemsStatus", "Items Status",
                                {{"Status", ComboBox_DiscardedItems_DiscardedStatus},
                                 {"Behaviour", ComboBox_DiscardedItems_StatusBehaviour}}),
                  labelledGroup(page, "GroupBox_DiscardedItems_InvoiceAddress", "Invoice Address",
                                {{"Contact Type", ComboBox_DiscardedItems_ContactType},
                                 {"Name/Address/Notes", Edit_DiscardedItems_DeliveryAddress},
                                 {"Region", ComboBox_DiscardedItems_Region}}));
  return page;
}

// executeQuery lists nothing for this page, yet its date and status travel with the rest of the
// settings.
QWidget* TForm_ItemDataExporter::buildSnapshotPage() {
  auto* page = makeControl<QWidget>(this, "TabSheet_Snapshot");
  auto* layout = new QGridLayout(page);
  ComboBox_Snapshot_Status = dropDownList(page, "ComboBox_Snapshot_Status");
  MonthCalendar_Snapshot_Date = makeControl<QCalendarWidget>(page, "MonthCalendar_Snapshot_Date");
  layout->addWidget(new QLabel("Status", page), 0, 0);
  layout->addWidget(ComboBox_Snapshot_Status, 0, 1);
  layout->addWidget(new QLabel("Date", page), 1, 0, Qt::AlignTop);
  layout->addWidget(MonthCalendar_Snapshot_Date, 1, 1);
  layout->addWidget(pageText(page, "Memo_Snapshot",
                             "A snapshot query shows items on a given date.\n\n"
                             "The status shown is from the date (at midnight) of the snapshot \n"
                             "and may not represent each item's current status."),
                    0, 2, 2, 1);
  return page;
}

// ---- initialising ------------------------------------------------------------------------------

void TForm_ItemDataExporter::initialise() {
  // Emptied first, so that a second call does not list the columns twice. All known columns are
  // added before the stored choice is loaded, which then works on a complete list, and the result
  // is applied to the output list last.
  columns.clear();
  columns.setDescription(fieldListSets::dataExporter.description);
  columns.setRegistryKey(fieldListKeyPath(fieldListSets::dataExporter));
  for (const itemDataColumn_t& c : itemDataColumns()) columns.addField(c.heading, true, 100, c.id);
  columns.loadFromRegistry();
  applyOutputColumns();

  // One line of the table below for each chooser, so that a single loop can load them all. The
  // reference and the pointer lead to members of this window, and the texts are the select and the
  // names of its id and text fields.
  struct Lookup {
    ComboBoxData& list;
    QComboBox* combo;
    const char* select;
    const char* id;
    const char* text;
  };
  // Three choosers share this select, but each has its own ComboBoxData and loads the statuses for
  // itself.
  const char* const statuses = "select * from ItemStatus order by SortOrder";
  const char* const contactTypes = "EXEC sp_ContactTypes_selectContactTypeNames";
  const char* const regions = "select * from regions order by RegionName";
  const Lookup lookups[] = {
      {newItemsStatusesList, ComboBox_NewItems_ItemStatus, statuses, "ItemStatusId", "ItemStatusName"},
      {discardedStatusesList, ComboBox_DiscardedItems_DiscardedStatus, statuses, "ItemStatusId", "ItemStatusName"},
      {newItemsContactTypesList, ComboBox_NewItems_ContactType, contactTypes, "ContactTypeId", "ContactTypeName"},
      {discardedContactTypesList, ComboBox_DiscardedItems_ContactType, contactTypes, "ContactTypeId",
       "ContactTypeName"},
      {categoriesList, ComboBox_Categories, "select * from ItemCategories where system=0 order by CategoryName",
       "CategoryId", "CategoryName"},
      {snapshotStatusesList, ComboBox_Snapshot_Status, statuses, "ItemStatusId", "ItemStatusName"},
      {newItemsRegionsList, ComboBox_NewItems_Region, regions, "RegionId", "RegionName"},
      {discardedRegionsList, ComboBox_DiscardedItems_Region, regions, "RegionId", "RegionName"},
  };
  for (const Lookup& l : lookups) {
    l.list.setIdFieldName(l.id);
    l.list.setTextFieldName(l.text);
    l.list.setQuery(l.select);
    // Entries going into a box change its current index. For the category box that would call
    // fillItemTypes during the load.
    const QSignalBlocker quiet(l.combo);
    // The error is caught inside the loop, so one list that cannot be loaded is reported and the
    // remaining ones are still tried.
    try {
      l.list.loadFromQuery(mainDatabase(), true, *l.combo, false);
    } catch (const DatabaseError& e) {
      errorBox("Item Data Exporter", e.what());
    }
  }
  // Comes last, because it selects the first entries of the loaded choosers and looks for the
  // default status among the snapshot statuses.
  newQuery();
}

void TForm_ItemDataExporter::applyOutputColumns() { columns.applyColumns(RzListView_Output); }

// Lists the item types of the chosen category. The old rows go first, so the early returns, for no
// category or for a select that fails, leave the list empty rather than showing the types of
// another category.
void TForm_ItemDataExporter::fillItemTypes() {
  ListView_ItemTypes->clear();
  const int categoryId = categoriesList.getSelectedId(*ComboBox_Categories);
  if (categoryId == -1) return;
  DataSet ds;
  if (!mainDatabase().RunSelectQuery(
          ds, "select WeightId, WeightDescription from weights where system=0 and fkCategoryId=" +
                  std::to_string(categoryId)))
    return;
  // The rows are collected and added in one call, so the tree is updated once and not for each
  // row. The tree then owns the items.
  QList<QTreeWidgetItem*> rows;
  for (; !ds.eof(); ds.next())
    rows.append(new QTreeWidgetItem(
        QStringList{toQ(ds.fieldByName("WeightDescription").asString()), QString::number(ds.fieldByName("WeightId").asInteger())}));
  ListView_ItemTypes->addTopLevelItems(rows);
}

// Gives -1 for a negative row and for one past the end, where topLevelItem returns null. A caller
// can pass on the result of a failed search without checking it.
int TForm_ItemDataExporter::getItemTypeIdAt(int row) const {
  const QTreeWidgetItem* item = row < 0 ? nullptr : ListView_ItemTypes->topLevelItem(row);
  return item ? item->text(1).toInt() : -1;
}

// Looks through the rows from the top. The list holds the types of one category only, so an id of
// another category gives -1.
int TForm_ItemDataExporter::indexOfItemType(int id) const {
  for (int row = 0; row < ListView_ItemTypes->topLevelItemCount(); ++row)
    if (getItemTypeIdAt(row) == id) return row;
  return -1;
}

// ---- the settings ------------------------------------------------------------------------------

ItemDataQuery TForm_ItemDataExporter::getSettings() const {
  // Reads all the pages, not just the one in front, so that settings made on another tab are part
  // of the result. Nothing is checked here; executeQuery and saveQueryFile do that.
  ItemDataQuery q;
  q.kind = getQueryType();
  q.title = fromQ(Edit_QueryTitle->text());
  q.categoryId = categoriesList.getSelectedId(*ComboBox_Categories);
  // Without a category the item type ids stay empty. Otherwise the selected ones are collected
  // from the top row down.
  if (q.categoryId != -1)
    for (int row = 0; row < ListView_ItemTypes->topLevelItemCount(); ++row)
      if (ListView_ItemTypes->topLevelItem(row)->isSelected()) q.itemTypeIds.push_back(getItemTypeIdAt(row));

  // A box without a current entry has the index -1, which is stored as 0, the first entry.
  q.newItemsUseDate = std::max(ComboBox_NewItems_UseDate->currentIndex(), 0);
  q.newItemsStartDate = DateTime::fromQDate(DateTimePicker_NewItems_StartDate->date());
  q.newItemsEndDate = DateTime::fromQDate(DateTimePicker_NewItems_EndDate->date());
  // Choosers loaded from the database are stored by id and not by position, so the setting still
  // finds its entry when entries have been added or their order has changed.
  q.newItemsStatusId = newItemsStatusesList.getSelectedId(*ComboBox_NewItems_ItemStatus);
  q.newItemsStatusBehaviour = std::max(ComboBox_NewItems_StatusBehaviour->currentIndex(), 0);
  q.newItemsContactTypeId = newItemsContactTypesList.getSelectedId(*ComboBox_NewItems_ContactType);
  q.newItemsSupplierText = fromQ(Edit_NewItems_SupplierAddress->text());
  q.newItemsRegionId = newItemsRegionsList.getSelectedId(*ComboBox_NewItems_Region);

  q.discardedStartDate = DateTime::fromQDate(DateTimePicker_DiscardedItems_StartDate->date());
  q.discardedEndDate = DateTime::fromQDate(DateTimePicker_DiscardedItems_EndDate->date());
  q.discardedStatusId = discardedStatusesList.getSelectedId(*ComboBox_DiscardedItems_DiscardedStatus);
  q.discardedStatusBehaviour = std::max(ComboBox_DiscardedItems_StatusBehaviour->currentIndex(), 0);
  q.discardedContactTypeId = discardedContactTypesList.getSelectedId(*ComboBox_DiscardedItems_ContactType);
  q.discardedText = fromQ(Edit_DiscardedItems_DeliveryAddress->text());
  q.discardedRegionId = discardedRegionsList.getSelectedId(*ComboBox_DiscardedItems_Region);

  q.snapshotDate = DateTime::fromQDate(MonthCalendar_Snapshot_Date->selectedDate());
  q.snapshotStatusId = snapshotStatusesList.getSelectedId(*ComboBox_Snapshot_Status);
  return q;
}

// An id that is no longer listed selects the first entry. If a file names status 7 and the chooser
// does not hold it, indexOfId gives a negative index and the box goes to 0.
void TForm_ItemDataExporter::selectById(QComboBox& combo, const ComboBoxData& list, int id) {
  const int index = list.indexOfId(id);
  combo.setCurrentIndex(index < 0 ? 0 : index);
}

// Writes a stored query into the controls of all pages and brings its tab to the front. It does
// not run the query. The category has to be set before the item types, because their rows exist
// only once fillItemTypes has listed them.
void TForm_ItemDataExporter::applySettings(const ItemDataQuery& q) {
  Edit_QueryTitle->setText(toQ(q.title));
  {
    // Another id selects its entry, or none when it is not listed (which counts as "(all)").
    const QSignalBlocker quiet(ComboBox_Categories);
    ComboBox_Categories->setCurrentIndex(categoriesList.indexOfId(q.categoryId));
  }
  // Called directly, since the signal is blocked above and would not come at all if the category
  // had not changed.
  fillItemTypes();
  // An id that is not among the rows gives -1 from indexOfItemType, then null from topLevelItem,
  // and is passed over. With the ids 3, 9 and 4 and no row for 9, the rows of 3 and 4 are
  // selected.
  if (q.categoryId != -1)
    for (int id : q.itemTypeIds)
      if (QTreeWidgetItem* row = ListView_ItemTypes->topLevelItem(indexOfItemType(id))) row->setSelected(true);

  // The stored number comes from outside this window and may not fit the entries, so storedIndex
  // brings it into range.
  ComboBox_NewItems_UseDate->setCurrentIndex(storedIndex(*ComboBox_NewItems_UseDate, q.newItemsUseDate));
  DateTimePicker_NewItems_StartDate->setDate(q.newItemsStartDate.toQDate());
  DateTimePicker_NewItems_EndDate->setDate(q.newItemsEndDate.toQDate());
  selectById(*ComboBox_NewItems_ItemStatus, newItemsStatusesList, q.newItemsStatusId);
  ComboBox_NewItems_StatusBehaviour->setCurrentIndex(
      storedIndex(*ComboBox_NewItems_StatusBehaviour, q.newItemsStatusBehaviour));
  selectById(*ComboBox_NewItems_ContactType, newItemsContactTypesList, q.newItemsContactTypeId);
  Edit_NewItems_SupplierAddress->setText(toQ(q.newItemsSupplierText));
  selectById(*ComboBox_NewItems_Region, newItemsRegionsList, q.newItemsRegionId);

  DateTimePicker_DiscardedItems_StartDate->setDate(q.discardedStartDate.toQDate());
  DateTimePicker_DiscardedItems_EndDate->setDate(q.discardedEndDate.toQDate());
  selectById(*ComboBox_DiscardedItems_DiscardedStatus, discardedStatusesList, q.discardedStatusId);
  ComboBox_DiscardedItems_StatusBehaviour->setCurrentIndex(
      storedIndex(*ComboBox_DiscardedItems_StatusBehaviour, q.discardedStatusBehaviour));
  selectById(*ComboBox_DiscardedItems_ContactType, discardedContactTypesList, q.discardedContactTypeId);
  Edit_DiscardedItems_DeliveryAddress->setText(toQ(q.discardedText));
  selectById(*ComboBox_DiscardedItems_Region, discardedRegionsList, q.discardedRegionId);

  MonthCalendar_Snapshot_Date->setSelectedDate(q.snapshotDate.toQDate());
  selectById(*ComboBox_Snapshot_Status, snapshotStatusesList, q.snapshotStatusId);
  // The kind is the tab index. A kind outside the known range shows the first page.
  RzPageControl_Queries->setCurrentIndex(q.kind >= kNewItemsQuery && q.kind <= kSnapshotQuery ? q.kind : 0);
}

// ---- the query ---------------------------------------------------------------------------------

int TForm_ItemDataExporter::getQueryType() const {
  // Turns the current tab into a query kind, and anything outside the known kinds into -1.
  // executeQuery and saveQueryFile refuse to go on with -1.
  const int page = RzPageControl_Queries->currentIndex();
  return page >= kNewItemsQuery && page <= kSnapshotQuery ? page : -1;
}

void TForm_ItemDataExporter::setResultsCount(int count) {
  // Singular for exactly 1: "1 result found", but "0 results found".
  Label_ResultsCount->setText(QString::number(count) + (count == 1 ? " result found" : " results found"));
}

// Checks the settings, builds the statement and replaces the output rows. The checks come before
// the list is touched, so a query that is refused leaves the earlier results on screen.
void TForm_ItemDataExporter::executeQuery() {
  const int kind = getQueryType();
  if (kind == -1) {
    errorBox("", "Could not execute query, unknown query type");
    return;
  }
  if (kind == kSnapshotQuery) {
    // A snapshot lists nothing: the list stays as it is.
    autoSizeListViewColumns(RzListView_Output, 1.0f, -1);
    return;
  }
  // The settings are read once, and the check and the statement both work on this copy.
  const ItemDataQuery settings = getSettings();
  if (checkItemDataQuery(settings) == ItemDataQueryCheck::NoItemTypes) {
    errorBox("", "Please highlight one or more item types (use Ctrl+Click to highlight multiple types)");
    return;
  }
  // The statement carries its text and its values separately, and both are handed to the database
  // below.
  const ItemDataStatement statement = buildItemDataStatement(settings);

  // Declared outside the block because the messages depend on it. They follow after the block has
  // ended, when the wait cursor is gone again.
  bool ran = false;
  {
    const BusyCursor busy;
    // Stops the list from repainting between being emptied and being filled. It must be turned on
    // again below on success and on failure, or the list would stay frozen.
    RzListView_Output->setUpdatesEnabled(false);
    // The old lines go first: the new ones are read beside nothing else.
    RzListView_Output->clear();
    // The rows come in the server's order: no heading shows a sort.
    RzListView_Output->header()->setSortIndicatorShown(false);
    // The order of the shown fields gives the order of the cells in a row, so it has to agree with
    // the columns that applyOutputColumns gave the list.
    std::vector<int> shownIds;
    for (const showField_t& f : columns.getShownFields()) shownIds.push_back(f.fieldId);
    // The rows go from the engine into the lines a block at a time: the whole result is never
    // held beside them. A read that fails part way shows none of them.
    RecordListRows lines;
    // The ids are moved into the reader and must not be used after this line.
    ItemDataRowReader reader(std::move(shownIds));
    // The lambda refers to the local reader and lines, which outlive the call. Each block adds its
    // rows to the same lines.
    ran = mainDatabase().RunSelectInBlocks(statement.query.getText(), statement.values,
                                           [&](DataSet& block) { reader.read(block, lines); });
    if (!ran) lines.clear();
    // The count is taken before the lines are moved into the list, when their size still holds.
    // After a failed read the lines are empty, so the label shows 0.
    setResultsCount(static_cast<int>(lines.size()));
    if (ran) {
      RzListView_Output->setRows(std::move(lines));
      autoSizeListViewColumns(RzListView_Output, 1.0f, -1);
    }
    RzListView_Output->setUpdatesEnabled(true);
  }
  if (!ran) {
    // No row is listed; the box tells why rather than that nothing was found.
    errorBox("", mainDatabase().getLastError());
    return;
  }
  // Reached after a select that succeeded, so an empty list here means that nothing matched.
  if (RzListView_Output->rowCount() == 0)
    showMessageBox("No Items", "No items where found using the specified criteria.", MsgIcon::Information);
}

// ---- query files -------------------------------------------------------------------------------

void TForm_ItemDataExporter::setQueryFileName(const std::string& name) {
  // Sets the name and the title together, so that the title always shows the file a plain save
  // would write to.
  queryFileName = name;
  setWindowTitle(toQ(name) + " - Item Data Exporter");
}

// Puts the settings back to their starting values and empties the output. The tab and the file
// name are left to newQuery.
void TForm_ItemDataExporter::resetQuery() {
  setResultsCount(0);
  // One fresh query supplies the dates of all pages from the same moment, along with the default
  // status for the snapshot.
  const ItemDataQuery fresh = newItemDataQuery(DateTime::now(), remoteOptions.DefaultItemStatusId);
  ComboBox_NewItems_UseDate->setCurrentIndex(0);
  DateTimePicker_NewItems_StartDate->setDate(fresh.newItemsStartDate.toQDate());
  DateTimePicker_NewItems_EndDate->setDate(fresh.newItemsEndDate.toQDate());
  // A filled box goes to its first entry. An empty one, as after a list that failed to load, gets
  // -1, meaning no entry.
  for (QComboBox* combo : {ComboBox_NewItems_ItemStatus, ComboBox_NewItems_StatusBehaviour,
                           ComboBox_NewItems_ContactType})
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
  Edit_NewItems_SupplierAddress->clear();
  DateTimePicker_DiscardedItems_StartDate->setDate(fresh.discardedStartDate.toQDate());
  DateTimePicker_DiscardedItems_EndDate->setDate(fresh.discardedEndDate.toQDate());
  for (QComboBox* combo : {ComboBox_DiscardedItems_DiscardedStatus, ComboBox_DiscardedItems_StatusBehaviour,
                           ComboBox_DiscardedItems_ContactType})
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
  Edit_DiscardedItems_DeliveryAddress->clear();
  for (QComboBox* combo : {ComboBox_NewItems_Region, ComboBox_DiscardedItems_Region})
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
  MonthCalendar_Snapshot_Date->setSelectedDate(fresh.snapshotDate.toQDate());
  // The organisation's default status; no entry when it is not listed.
  ComboBox_Snapshot_Status->setCurrentIndex(snapshotStatusesList.indexOfId(fresh.snapshotStatusId));
  RzListView_Output->clear();
  Edit_QueryTitle->clear();
  {
    // The category goes back to the first entry without a signal, and the item types are simply
    // emptied below. fillItemTypes, which would ask the database, is not called.
    const QSignalBlocker quiet(ComboBox_Categories);
    ComboBox_Categories->setCurrentIndex(ComboBox_Categories->count() > 0 ? 0 : -1);
  }
  ListView_ItemTypes->clear();
}

// Starts over with an unnamed query on the first page. The next save asks for a file name, because
// the name is set back to the unsaved one.
void TForm_ItemDataExporter::newQuery() {
  resetQuery();
  setQueryFileName(kUnsavedFile);
  RzPageControl_Queries->setCurrentIndex(kNewItemsQuery);
  // While initialise runs the window is not visible yet, and showEvent gives the title box the
  // focus instead.
  if (isVisible()) Edit_QueryTitle->setFocus();
}

// Reads the file into a local query first. A cancelled dialog or a file that cannot be read
// returns before any control, the file name or the title is changed.
void TForm_ItemDataExporter::loadQueryFile() {
  OpenDialog_LoadQuery->selectFile(QString());
  if (showModal(*OpenDialog_LoadQuery) != QDialog::Accepted || OpenDialog_LoadQuery->selectedFiles().isEmpty())
    return;
  const std::string path = fromQ(OpenDialog_LoadQuery->selectedFiles().front());
  ItemDataQuery settings;
  if (!readItemDataQueryFile(path, DateTime::now(), settings)) {
    errorBox("", "Not a valid query file");
    return;
  }
  // The settings are shown but not run, so the output list keeps its rows until the user executes
  // the query.
  applySettings(settings);
  setQueryFileName(path);
}

// Saves to the known file, or asks for one when told to or when the query has none yet.
void TForm_ItemDataExporter::saveQueryFile(bool saveAs) {
  if (!saveAs && queryFileName == kUnsavedFile) saveAs = true;
  // The new name stays local until the file has been written. After a cancelled dialog or a failed
  // write, the window still stands for the former file.
  std::string name = queryFileName;
  if (saveAs) {
    SaveDialog_SaveQuery->selectFile(QString());
    if (showModal(*SaveDialog_SaveQuery) != QDialog::Accepted || SaveDialog_SaveQuery->selectedFiles().isEmpty())
      return;
    name = fromQ(SaveDialog_SaveQuery->selectedFiles().front());
  }
  if (getQueryType() == -1) {
    errorBox("", "Cannot save query, unknown query type");
    return;
  }
  if (!writeItemDataQueryFile(name, getSettings())) {
    errorBox("", "Unable to create " + name);
    return;
  }
  setQueryFileName(name);
}

// ---- the output list ---------------------------------------------------------------------------

void TForm_ItemDataExporter::chooseFields() {
  // The chooser works on the field list given to it, and its result is taken over only when the
  // user confirms. The query is then run again, because the rows in the list hold cells just for
  // the fields that were shown when they were read.
  TForm_FieldChooser chooser(this);
  chooser.setFieldList(columns);
  showModal(chooser);
  if (!chooser.wasConfirmed()) return;
  columns = chooser.getFieldList();
  applyOutputColumns();
  executeQuery();
}

void TForm_ItemDataExporter::exportCsv() {
  // The operator's right to export is checked before anything else, so without it neither the
  // empty list message nor the file dialog appears.
  if (!currentOperator.checkAllowExportData(true)) return;
  if (RzListView_Output->rowCount() == 0) {
    errorBox("No Data to Export", "There is no data to export");
    return;
  }
  if (showModal(*SaveDialog_ExportCSV) != QDialog::Accepted || SaveDialog_ExportCSV->selectedFiles().isEmpty()) return;
  CSVFile csv;
  // The export works from the output list and not from a new query, so it covers the rows already
  // read.
  if (!csv.exportListView(fromQ(SaveDialog_ExportCSV->selectedFiles().front()), RzListView_Output,
                          localOptions.openCSV))
    errorBox("", csv.getLastError());
}

// Prints the rows of the output list under the query's title. An empty list is turned away before
// a print job is begun.
void TForm_ItemDataExporter::printGrid() {
  const int rows = RzListView_Output->rowCount();
  if (rows == 0) {
    errorBox("Nothing to Print", "There is no data to print");
    return;
  }
  PrintJobClass job;
  // When the job cannot begin, the method reports why and returns without printing cells or ending
  // the job.
  if (!job.beginJob(localOptions.regularPrinterName, localOptions.regularPrinterAsk, fromQ(Edit_QueryTitle->text()),
                    true, true, localOptions.regularPrinterLandscape)) {
    errorBox("Cannot Print", job.getLastError());
    return;
  }
  // The column count is used as the divisor only inside the loop below, which does not run for 0
  // columns.
  const int count = RzListView_Output->columnCount();
  job.clearColumns();
  // Whole per cents: eight columns get 12 each and the rest of the width stays empty.
  for (int c = 0; c < count; ++c) job.addColumn(fromQ(RzListView_Output->columnCaption(c)), static_cast<float>(100 / count));
  job.printColumnHeadings();
  // The cells go out row by row. The number c means the same column here as in the addColumn calls
  // above, since both loops run from 0 to count.
  for (int row = 0; row < rows; ++row)
    for (int c = 0; c < count; ++c) job.printCell(c, fromQ(RzListView_Output->text(row, c)));
  job.endJob();
}

// Serves both the double click and the Enter key. The way goes from the row to its key, an item
// number, and from there to the id that the editor needs. With no row to open it does nothing.
void TForm_ItemDataExporter::openSelectedItem() {
  const int row = listViewItemIndex(RzListView_Output);
  if (row < 0) return;
  // The row's own item number, whichever column is shown first.
  const int itemId = getItemIdForNumber(RzListView_Output->key(row));
  if (itemId == -1) {
    showMessageBox("", "Unable to get item ID", MsgIcon::None);
    return;
  }
  openItemEditor(this, itemId);
}

// ---- window events -----------------------------------------------------------------------------

void TForm_ItemDataExporter::updateGridLines() {
  // Grid lines are drawn in a light theme and left out in a dark one.
  setListGridLines(RzListView_Output, !themes::isCurrentThemeDark());
}

void TForm_ItemDataExporter::showEvent(QShowEvent* event) {
  updateGridLines();
  QDialog::showEvent(event);
  // Set after the base class has handled the event, so that the title box has the focus each time
  // the window is shown.
  Edit_QueryTitle->setFocus();
}

void TForm_ItemDataExporter::paintEvent(QPaintEvent* event) {
  // Asking on each repaint picks up a change of theme while the window is open, without a separate
  // notification.
  updateGridLines();
  QDialog::paintEvent(event);
}

bool TForm_ItemDataExporter::eventFilter(QObject* watched, QEvent* event) {
  // Enter in the output list opens the item, as a double click does, and goes no further (it
  // would run the query as the default button).
  if (watched == RzListView_Output && event->type() == QEvent::KeyPress) {
    // Qt has separate codes for the main Return key and the Enter key of the number pad, so both
    // are tested.
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      openSelectedItem();
      // True marks the key press as handled, and it goes no further. Other keys and other widgets
      // fall through to the base class.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Accepting, rejecting and closing a QDialog all end here, which makes it the one place to store
// the column choice.
void TForm_ItemDataExporter::done(int result) {
  // A choice that cannot be stored is reported, and the window closes all the same. Without the
  // catch the exception would skip QDialog::done below and leave the window open.
  try {
    columns.saveToRegistry();
  } catch (const RegistryError& e) {
    errorBox("", std::string("The column choice could not be stored: ") + e.what());
  }
  QDialog::done(result);
}
