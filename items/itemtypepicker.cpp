/*
 * Lets the operator choose an item type, from a category's list or by Quick Find, with an optional
 * status and a quantity. setup comes before each showing: it clears the results and chooses what
 * is visible; the show event then loads the Quick Find data and the hide event frees it. The lists
 * keep database ids in Qt::UserRole of column 0, and Button_OKClick reads id, name and weight back
 * out of the highlighted row. It fills the result fields only after its checks pass. The last mode
 * and a remembered status live in localOptions.
 */
#include "items/itemtypepicker.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <QVBoxLayout>

#include <cstdio>

#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "core/remoteoptions.h"
#include "items/items.h"
#include "items/itemstatus.h"
#include "operators/operator.h"
#include "platform/messagebox.h"
#include "platform/qtext.h"
#include "ui/controls.h"
#include "ui/eposwidgets.h"
#include "ui/listviewutils.h"
#include "ui/topbar.h"
#include "ui/validate.h"
#include "values/currencytext.h"

namespace {

constexpr int kButtonHeight = 48;
// These strings are stored in localOptions.itemTypePickerMode and compared in setup. If the text
// changes, a stored Quick Find choice no longer matches and the dialog opens on Categories.
const char* const kCategoriesMode = "Categories";
const char* const kQuickFindMode = "Quick Find";

// Works on a copy, so the family and other traits of the base font stay. Sizes are in pixels
// because the form has a fixed pixel size.
QFont pixelFont(const QFont& base, int pixels, bool bold = false) {
  QFont f = base;
  f.setPixelSize(pixels);
  f.setBold(bold);
  return f;
}

// With Qt::NoFocus a click leaves the focus where it was, for example in the quantity or Quick
// Find box. Auto-default is off so that no button claims Enter, which the form handles itself.
QPushButton* makeButton(QWidget* parent, const char* name, const QString& text, int width) {
  auto* b = makeControl<QPushButton>(parent, name, text);
  b->setFixedSize(width, kButtonHeight);
  b->setAutoDefault(false);
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

// A page button beside a list, shown by its picture with its name as the hint.
QPushButton* makePageButton(QWidget* parent, const char* name, const char* hint, QStyle::StandardPixmap picture) {
  auto* b = makeButton(parent, name, QString(), 56);
  b->setIcon(parent->style()->standardIcon(picture));
  b->setToolTip(hint);
  return b;
}

QTreeWidget* makeList(QWidget* parent, const char* name, const QStringList& columns, const QList<int>& widths) {
  auto* list = makeControl<QTreeWidget>(parent, name);
  list->setColumnCount(static_cast<int>(columns.size()));
  list->setHeaderLabels(columns);
  for (int i = 0; i < widths.size(); ++i) list->setColumnWidth(i, widths[i]);
  list->setRootIsDecorated(false);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setUniformRowHeights(true);
  return list;
}

// A category list: large text, no column headers.
QTreeWidget* makeLargeList(QWidget* parent, const char* name, const QStringList& columns, const QList<int>& widths) {
  QTreeWidget* list = makeList(parent, name, columns, widths);
  list->setFont(pixelFont(list->font(), 29));
  list->setHeaderHidden(true);
  return list;
}

// Widens a column to hold the sample text in the list's font, taking the width from another
// column, so that a price is never cut.
void widenToHold(QTreeWidget* list, int column, const QString& sample, int takeFrom) {
  // With a 120 pixel column and 150 needed, extra is 30, so a 580 pixel donor column shrinks to
  // 550. The donor never ends below 100; past that point the columns together grow wider.
  const int needed = QFontMetrics(list->font()).horizontalAdvance(sample) + 24;
  const int extra = needed - list->columnWidth(column);
  if (extra <= 0) return;
  list->setColumnWidth(column, needed);
  list->setColumnWidth(takeFrom, std::max(100, list->columnWidth(takeFrom) - extra));
}

TFrame_TopBar* makeTopBar(QWidget* parent, const char* name) {
  auto* bar = makeControl<TFrame_TopBar>(parent, name);
  bar->setColours(kTopBarHostColour, Qt::white);
  return bar;
}

// A sheet of the Categories page: top bar, one button, the list with its page buttons.
QWidget* makeSheet(QWidget* parent, const char* name, TFrame_TopBar* bar, QPushButton* button, QTreeWidget* list,
                   QPushButton* prior, QPushButton* next) {
  auto* sheet = makeControl<QWidget>(parent, name);
  // The parts were created as children of the form. Moving them under the sheet ties their
  // visibility to it, which pageList relies on when it walks up the parents.
  bar->setParent(sheet);
  button->setParent(sheet);
  list->setParent(sheet);
  prior->setParent(sheet);
  next->setParent(sheet);
  auto* head = new QHBoxLayout;
  head->addWidget(bar, 1);
  head->addWidget(button);
  auto* pages = new QVBoxLayout;
  pages->addWidget(prior);
  pages->addWidget(next);
  pages->addStretch();
  auto* body = new QHBoxLayout;
  body->addWidget(list, 1);
  body->addLayout(pages);
  auto* layout = new QVBoxLayout(sheet);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(head);
  layout->addLayout(body, 1);
  return sheet;
}

// A whole number of at most nine digits, with an optional leading minus.
bool wholeNumber(const QString& text, int& value) {
  // Nine digits is the bound that keeps toInt within an int: 999,999,999 fits, while ten digits
  // could pass 2,147,483,647. A text such as 12 with blanks around it gives 12; 1.5, 1- and an
  // empty box are refused and value stays untouched.
  static const QRegularExpression whole("^-?[0-9]{1,9}$");
  const QString trimmed = text.trimmed();
  if (!whole.match(trimmed).hasMatch()) return false;
  value = trimmed.toInt();
  return true;
}

int rowData(const QTreeWidgetItem* row) { return row->data(0, Qt::UserRole).toInt(); }

// The highlighted row of a list, or null.
QTreeWidgetItem* highlightedRow(const QTreeWidget* list) {
  const int index = listViewItemIndex(list);
  return index < 0 ? nullptr : list->topLevelItem(index);
}

}  // namespace

// Builds every control once; setup only shows, hides and fills them. The event filter is installed
// near the end because findChildren returns just the children that exist by then, so a control
// added after that loop would miss the form's Enter and Escape handling.
TForm_ItemTypePicker::TForm_ItemTypePicker(QWidget* owner) : ItemTypePickerDialog(owner) {
  setObjectName("TForm_ItemTypePicker");
  // A border without a close box: the dialog ends through OK or Cancel only.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
  setWindowTitle("Select Item Type");

  // ---- the tab buttons over the pages ----
  TabButton_Categories = makeControl<QToolButton>(this, "TabButton_Categories");
  TabButton_QuickFind = makeControl<QToolButton>(this, "TabButton_QuickFind");
  const std::pair<QToolButton*, QStyle::StandardPixmap> tabs[] = {{TabButton_Categories, QStyle::SP_DirIcon},
                                                                   {TabButton_QuickFind, QStyle::SP_FileDialogContentsView}};
  for (const auto& [tab, picture] : tabs) {
    tab->setCheckable(true);
    // The two buttons share a parent, so checking one unchecks the other; together they act as the
    // tabs of PageControl_Main.
    tab->setAutoExclusive(true);
    tab->setFixedSize(140, kButtonHeight);
    tab->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tab->setIcon(style()->standardIcon(picture));
    tab->setFocusPolicy(Qt::NoFocus);
  }
  TabButton_Categories->setText("Categories");
  TabButton_QuickFind->setText("Quick Find");
  PageControl_Main = makeControl<QStackedWidget>(this, "PageControl_Main");

  // ---- Categories page: two sheets switched in code ----
  auto* categoriesPage = makeControl<QWidget>(PageControl_Main, "TabSheet_Categories");
  PageControl_Categories = makeControl<QStackedWidget>(categoriesPage, "PageControl_Categories");
  Frame_TopBarCategories = makeTopBar(this, "Frame_TopBarCategories");
  Button_Refresh = makeButton(this, "Button_Refresh", "Refresh", 150);
  ListView_Categories = makeLargeList(this, "ListView_Categories", {"Category Name"}, {800});
  SpeedButton_CategoriesPriorPage =
      makePageButton(this, "SpeedButton_CategoriesPriorPage", "Prior Page", QStyle::SP_ArrowUp);
  SpeedButton_CategoriesNextPage =
      makePageButton(this, "SpeedButton_CategoriesNextPage", "Next Page", QStyle::SP_ArrowDown);
  // The order of the addWidget calls decides the index that showSheet uses, so it has to follow
  // the Sheet values.
  PageControl_Categories->addWidget(makeSheet(PageControl_Categories, "TabSheet_TopCategories",
                                              Frame_TopBarCategories, Button_Refresh, ListView_Categories,
                                              SpeedButton_CategoriesPriorPage, SpeedButton_CategoriesNextPage));
  Frame_TopBarItemTypes = makeTopBar(this, "Frame_TopBarItemTypes");
  Button_Back = makeButton(this, "Button_Back", "Back", 150);
  ListView_ItemTypes = makeLargeList(this, "ListView_ItemTypes", {"Description", "Price", "Weight"}, {580, 120, 120});
  widenToHold(ListView_ItemTypes, 1, "£9,999.99", 0);
  SpeedButton_ItemTypesPriorPage =
      makePageButton(this, "SpeedButton_ItemTypesPriorPage", "Prior Page", QStyle::SP_ArrowUp);
  SpeedButton_ItemTypesNextPage =
      makePageButton(this, "SpeedButton_ItemTypesNextPage", "Next Page", QStyle::SP_ArrowDown);
  PageControl_Categories->addWidget(makeSheet(PageControl_Categories, "TabSheet_ItemCategories", Frame_TopBarItemTypes,
                                              Button_Back, ListView_ItemTypes, SpeedButton_ItemTypesPriorPage,
                                              SpeedButton_ItemTypesNextPage));
  auto* categoriesLayout = new QVBoxLayout(categoriesPage);
  categoriesLayout->setContentsMargins(0, 0, 0, 0);
  categoriesLayout->addWidget(PageControl_Categories);
  PageControl_Main->addWidget(categoriesPage);

  // ---- Quick Find page ----
  auto* quickFindPage = makeControl<QWidget>(PageControl_Main, "TabSheet_QuickFind");
  auto* hint = makeControl<QLabel>(quickFindPage, "Label_QuickFindHint",
                                   "Type any part of the item type name or type code below.");
  Edit_QuickFind = makeControl<QLineEdit>(quickFindPage, "Edit_QuickFind");
  auto* resultsLabel = makeControl<QLabel>(quickFindPage, "Label_Results", "Results");
  ListView_QuickFind = makeList(quickFindPage, "ListView_QuickFind",
                                {"Description", "Category", "Type Code", "Price", "Weight"}, {310, 170, 110, 60, 60});
  widenToHold(ListView_QuickFind, 3, "£9,999.99", 0);
  auto* quickFindLayout = new QVBoxLayout(quickFindPage);
  quickFindLayout->addWidget(hint);
  quickFindLayout->addWidget(Edit_QuickFind);
  quickFindLayout->addWidget(resultsLabel);
  quickFindLayout->addWidget(ListView_QuickFind, 1);
  PageControl_Main->addWidget(quickFindPage);

  Label_Preselected = makeControl<QLabel>(this, "Label_Preselected");
  Label_Preselected->setFont(pixelFont(font(), 21));
  Label_Preselected->setAlignment(Qt::AlignCenter);
  Label_Preselected->hide();

  // ---- status panel ----
  Panel_Status = makeControl<QFrame>(this, "Panel_Status");
  auto* statusLabel = makeControl<QLabel>(Panel_Status, "Label_NewItemStatus", "New Item's Status");
  Button_Default = makeControl<QPushButton>(Panel_Status, "Button_Default", "Default");
  Button_Default->setAutoDefault(false);
  ComboBox_Status = makeControl<QComboBox>(Panel_Status, "ComboBox_Status");
  ComboBox_Status->setEditable(false);
  ComboBox_Status->setMinimumWidth(220);
  CheckBox_Remember = makeControl<QCheckBox>(Panel_Status, "CheckBox_Remember", "Remember");
  auto* statusTop = new QHBoxLayout;
  statusTop->addWidget(statusLabel);
  statusTop->addStretch();
  statusTop->addWidget(Button_Default);
  auto* statusBottom = new QHBoxLayout;
  statusBottom->addWidget(ComboBox_Status, 1);
  statusBottom->addWidget(CheckBox_Remember);
  auto* statusLayout = new QVBoxLayout(Panel_Status);
  statusLayout->setContentsMargins(4, 2, 4, 2);
  statusLayout->addLayout(statusTop);
  statusLayout->addLayout(statusBottom);

  // ---- quantity panel ----
  Panel_Quantity = makeControl<QFrame>(this, "Panel_Quantity");
  auto* qtyLabel = makeControl<QLabel>(Panel_Quantity, "Label_Qty", "Qty");
  Edit_Quantity = makeControl<QLineEdit>(Panel_Quantity, "Edit_Quantity");
  Edit_Quantity->setFixedSize(70, kButtonHeight);
  Edit_Quantity->setFont(pixelFont(font(), 21));
  Edit_Quantity->setAlignment(Qt::AlignCenter);
  SpeedButton_QtySubtract = makeButton(Panel_Quantity, "SpeedButton_QtySubtract", "-", 56);
  SpeedButton_QtyAdd = makeButton(Panel_Quantity, "SpeedButton_QtyAdd", "+", 56);
  for (QPushButton* b : {SpeedButton_QtySubtract, SpeedButton_QtyAdd}) b->setFont(pixelFont(font(), 24, true));
  auto* qtyLayout = new QHBoxLayout(Panel_Quantity);
  qtyLayout->setContentsMargins(4, 2, 4, 2);
  qtyLayout->addWidget(qtyLabel);
  qtyLayout->addWidget(Edit_Quantity);
  qtyLayout->addWidget(SpeedButton_QtySubtract);
  qtyLayout->addWidget(SpeedButton_QtyAdd);

  Button_OK = makeButton(this, "Button_OK", "OK", 150);
  Button_Cancel = makeButton(this, "Button_Cancel", "Cancel", 150);
  for (QPushButton* b : {Button_OK, Button_Cancel}) b->setFont(pixelFont(font(), 15, true));

  auto* tabRow = new QHBoxLayout;
  tabRow->addWidget(TabButton_Categories);
  tabRow->addWidget(TabButton_QuickFind);
  tabRow->addStretch();
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(Panel_Status);
  bottom->addWidget(Panel_Quantity);
  bottom->addStretch();
  bottom->addWidget(Button_OK);
  bottom->addWidget(Button_Cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(tabRow);
  layout->addWidget(PageControl_Main, 1);
  // The pages and this label share the same place: setup shows one and hides the other, and a
  // hidden widget takes no room in the layout.
  layout->addWidget(Label_Preselected, 1);
  layout->addLayout(bottom);
  setFixedSize(963, 554);

  // clicked is used rather than toggled, because showPage calls setChecked itself and would
  // otherwise trigger another call.
  connect(TabButton_Categories, &QToolButton::clicked, this, [this] { showPage(CategoriesPage); });
  connect(TabButton_QuickFind, &QToolButton::clicked, this, [this] { showPage(QuickFindPage); });
  connect(Button_Refresh, &QPushButton::clicked, this, &TForm_ItemTypePicker::Button_RefreshClick);
  connect(Button_Back, &QPushButton::clicked, this, &TForm_ItemTypePicker::Button_BackClick);
  connect(ListView_Categories, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* row) { openCategory(row); });
  connect(ListView_Categories, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem* row) { openCategory(row); });
  connect(ListView_ItemTypes, &QTreeWidget::itemDoubleClicked, this, [this] { Button_OKClick(); });
  connect(ListView_QuickFind, &QTreeWidget::itemDoubleClicked, this, [this] { Button_OKClick(); });
  connect(Edit_QuickFind, &QLineEdit::textChanged, this, [this](const QString& text) { fillQuickFind(text); });
  connect(SpeedButton_CategoriesPriorPage, &QPushButton::clicked, this, [this] { pageList(ListView_Categories, true); });
  connect(SpeedButton_CategoriesNextPage, &QPushButton::clicked, this, [this] { pageList(ListView_Categories, false); });
  connect(SpeedButton_ItemTypesPriorPage, &QPushButton::clicked, this, [this] { pageList(ListView_ItemTypes, true); });
  connect(SpeedButton_ItemTypesNextPage, &QPushButton::clicked, this, [this] { pageList(ListView_ItemTypes, false); });
  connect(Button_Default, &QPushButton::clicked, this, &TForm_ItemTypePicker::Button_DefaultClick);
  connect(SpeedButton_QtyAdd, &QPushButton::clicked, this, &TForm_ItemTypePicker::SpeedButton_QtyAddClick);
  connect(SpeedButton_QtySubtract, &QPushButton::clicked, this, &TForm_ItemTypePicker::SpeedButton_QtySubtractClick);
  connect(Button_OK, &QPushButton::clicked, this, &TForm_ItemTypePicker::Button_OKClick);
  connect(Button_Cancel, &QPushButton::clicked, this, &TForm_ItemTypePicker::Button_CancelClick);

  // The form sees every key first: Enter is OK and Escape Cancel wherever the focus is, and the
  // quantity box takes only the keys of a number.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);

  PageControl_Main->setCurrentIndex(CategoriesPage);
  TabButton_Categories->setChecked(true);
  Edit_Quantity->setText("1");
}

TForm_ItemTypePicker::~TForm_ItemTypePicker() = default;

// Has to run before every showing. limit is only stored here and takes effect when the lists are
// filled, in fillItemTypes and in the show event.
void TForm_ItemTypePicker::setup(int preselected, bool withStatus, bool withQuantity, bool limit) {
  showStatus_ = withStatus;
  limitToUserLevel_ = limit;
  if (showStatus_) {
    Panel_Status->show();
    setWindowTitle("Select Item Type and Status");
    statuses_.setIdFieldName("ItemStatusId");
    statuses_.setTextFieldName("ItemStatusName");
    statuses_.setQuery("select * from ItemStatus order by SortOrder");
    statuses_.loadFromQuery(mainDatabase(), true, *ComboBox_Status, false);
    // -1 means that nothing is remembered, so the server's default status is chosen and the
    // Remember box is cleared.
    if (localOptions.itemTypePickerStatusId == -1) {
      Button_DefaultClick();
      CheckBox_Remember->setChecked(false);
    } else {
      ComboBox_Status->setCurrentIndex(statuses_.indexOfId(localOptions.itemTypePickerStatusId));
      CheckBox_Remember->setChecked(true);
    }
  } else {
    Panel_Status->hide();
    setWindowTitle("Select Item Type");
  }

  // Also needed when the panel is hidden: Button_OKClick reads this box in either case, so a
  // caller without a quantity gets 1.
  Edit_Quantity->setText("1");
  Panel_Quantity->setVisible(withQuantity);

  ListView_Categories->setHeaderHidden(true);
  ListView_ItemTypes->setHeaderHidden(true);
  selectedCategoryId_ = -1;
  selectedCategoryName_.clear();
  // Clearing a text runs fillQuickFind through textChanged, so the result list is emptied after it
  // and not before.
  Edit_QuickFind->clear();
  ListView_QuickFind->clear();
  picked_ = false;
  categoryId_ = -1;
  itemTypeId_ = -1;
  itemTypeName_.clear();
  weight_ = 0;
  statusId_ = -1;

  if (preselected == -1) {
    preselectedTypeId_ = -1;
    PageControl_Main->show();
    TabButton_Categories->show();
    TabButton_QuickFind->show();
    Label_Preselected->hide();
    showPage(localOptions.itemTypePickerMode == kQuickFindMode ? QuickFindPage : CategoriesPage);
  } else {
    preselectedTypeId_ = preselected;
    PageControl_Main->hide();
    TabButton_Categories->hide();
    TabButton_QuickFind->hide();
    Label_Preselected->show();
    Label_Preselected->setText(toQ("Item Type: " + ::getItemTypeName(preselected)));
  }
}

// Reads the box each time it is called, so it reports what is typed now and not a stored result.
// Text that is not a whole number gives 0.
int TForm_ItemTypePicker::getQuantity() const {
  int quantity = 0;
  return wholeNumber(Edit_Quantity->text(), quantity) ? quantity : 0;
}

// Shared by OK and the two step buttons. It shows the message itself, so a caller only has to
// return on false.
bool TForm_ItemTypePicker::readQuantity(int& quantity) {
  if (wholeNumber(Edit_Quantity->text(), quantity)) return true;
  // The key filter lets "." and "-" anywhere; such a text is refused, never converted.
  showMessageBox("", "Please enter the quantity as a whole number.", MsgIcon::Error);
  Edit_Quantity->setFocus();
  return false;
}

void TForm_ItemTypePicker::showQuantityLimit() {
  showEposMessage("The maximum allowed quantity is " + std::to_string(maxQuantity), "", MB_ICONERROR);
}

// Categories are queried again on each visit, while Quick Find keeps its text and results. setup
// calls this before the form is shown, which is why showEvent sets the Quick Find focus once more.
void TForm_ItemTypePicker::showPage(Page page) {
  PageControl_Main->setCurrentIndex(page);
  (page == CategoriesPage ? TabButton_Categories : TabButton_QuickFind)->setChecked(true);
  if (page == CategoriesPage) {
    fillCategories();
  } else {
    Edit_QuickFind->setFocus();
  }
}

void TForm_ItemTypePicker::showSheet(Sheet sheet) { PageControl_Categories->setCurrentIndex(sheet); }

// The old rows go first, so a failed query leaves an empty list and not an outdated one; Refresh
// runs the same code.
void TForm_ItemTypePicker::fillCategories() {
  ListView_Categories->clear();
  DataSet ds;
  if (mainDatabase().RunSelectQuery(ds, "select * from ItemCategories where system=0 order by CategoryName")) {
    while (!ds.eof()) {
      auto* row = new QTreeWidgetItem(ListView_Categories, QStringList{toQ(ds.fieldByName("CategoryName").asString())});
      row->setData(0, Qt::UserRole, ds.fieldByName("CategoryId").asInteger());
      ds.next();
    }
  }
  Frame_TopBarCategories->setCaption("Select a category");
}

void TForm_ItemTypePicker::openCategory(QTreeWidgetItem* row) {
  if (row == nullptr) return;
  // Set before fillItemTypes, which takes the category from this field and has no parameter for
  // it. The sheet changes last, when its rows are ready.
  selectedCategoryId_ = rowData(row);
  fillItemTypes();
  showSheet(ItemCategoriesSheet);
}

void TForm_ItemTypePicker::fillItemTypes() {
  ListView_ItemTypes->clear();
  if (selectedCategoryId_ == -1) {
    Frame_TopBarItemTypes->setCaption("(no category selected - press Back)");
    return;
  }
  const std::string id = std::to_string(selectedCategoryId_);
  std::string sql = "select * from weights where fkCategoryId=" + id + " and system=0";
  // An operator of level 3 sees the types whose VisibleUserLevel is 3 or lower.
  if (limitToUserLevel_) sql += " and VisibleUserLevel<=" + std::to_string(currentOperator.getUserLevel());
  sql += " order by WeightDescription";
  DataSet ds;
  if (mainDatabase().RunSelectQuery(ds, sql)) {
    while (!ds.eof()) {
      char weightText[64];
      // Button_OKClick reads the weight back from this text, so the format also fixes the
      // precision of the result: 2.36 is listed, and later returned, as 2.4.
      std::snprintf(weightText, sizeof weightText, "%.1f", ds.fieldByName("weight").asFloat());
      auto* row = new QTreeWidgetItem(
          ListView_ItemTypes, QStringList{toQ(ds.fieldByName("WeightDescription").asString()),
                                          toQ(formatCurrency(ds.fieldByName("DefaultPrice").asCurrency(), true)),
                                          QString::fromLatin1(weightText)});
      row->setData(0, Qt::UserRole, ds.fieldByName("WeightId").asInteger());
      ds.next();
    }
  }
  DataSet name;
  // Cleared first, so a category that cannot be read gives an empty caption and not the name of
  // the one opened before.
  selectedCategoryName_.clear();
  if (mainDatabase().RunSelectQuery(name, "select CategoryName from ItemCategories where CategoryId=" + id) &&
      !name.eof())
    selectedCategoryName_ = name.fieldByName("CategoryName").asString();
  Frame_TopBarItemTypes->setCaption(selectedCategoryName_);
}

// Runs on every change of the text and searches quickFind_, which showEvent loads. The column
// order matters to Button_OKClick, which takes the name from column 0 and the weight from column
// 4.
void TForm_ItemTypePicker::fillQuickFind(const QString& text) {
  ListView_QuickFind->clear();
  for (const ItemTypeDataEntry* e = quickFind_.findFirst(fromQ(text)); e != nullptr; e = quickFind_.findNext()) {
    auto* row = new QTreeWidgetItem(ListView_QuickFind,
                                    QStringList{toQ(e->description), toQ(e->categoryName), toQ(e->typeCode),
                                                toQ(formatCurrency(e->defaultPrice, true)), toQ(e->weightText)});
    row->setData(0, Qt::UserRole, toQ(e->typeIdText).toInt());
  }
  quickFind_.resetResults();
}

void TForm_ItemTypePicker::Button_RefreshClick() { fillCategories(); }

void TForm_ItemTypePicker::Button_BackClick() { showSheet(TopCategoriesSheet); }

void TForm_ItemTypePicker::Button_DefaultClick() {
  // The options are loaded again first, so the choice follows the current server default. The
  // Remember box is left alone; setup clears it separately.
  loadServerOptions();
  ComboBox_Status->setCurrentIndex(statuses_.indexOfId(remoteOptions.DefaultItemStatusId));
}

void TForm_ItemTypePicker::SpeedButton_QtyAddClick() {
  int quantity = 0;
  if (!readQuantity(quantity)) return;
  // At the limit the text is set to maxQuantity as well, which brings a larger typed number back
  // into range.
  if (quantity < maxQuantity) {
    Edit_Quantity->setText(QString::number(quantity + 1));
  } else {
    showQuantityLimit();
    Edit_Quantity->setText(QString::number(maxQuantity));
  }
}

void TForm_ItemTypePicker::SpeedButton_QtySubtractClick() {
  int quantity = 0;
  if (!readQuantity(quantity)) return;
  // Stops at 1: a 2 becomes 1, and a 1 stays.
  if (quantity >= 2) Edit_Quantity->setText(QString::number(quantity - 1));
}

void TForm_ItemTypePicker::pageList(QTreeWidget* list, bool up) {
  // Only a list the operator can see: it and every container up to the form (at most 50).
  int level = 0;
  for (QWidget* w = list; w != nullptr && level <= 50; w = w->parentWidget(), ++level) {
    if (!w->isVisible()) return;
    if (w == this) break;
  }
  list->setFocus();
  const int key = up ? Qt::Key_PageUp : Qt::Key_PageDown;
  // Paging is left to the list's own key handling, which moves the current row along with the
  // view. sendEvent delivers at once, so the two events can live on the stack; the form's event
  // filter sees them first and lets them through.
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(list, &press);
  QApplication::sendEvent(list, &release);
}

// Works in three steps: check the quantity, find the type, check the status. The values are
// gathered in locals, so a refusal at any step keeps the dialog open with the result fields
// unchanged.
void TForm_ItemTypePicker::Button_OKClick() {
  int quantity = 0;
  if (!readQuantity(quantity)) return;
  if (quantity > maxQuantity) {
    showQuantityLimit();
    return;
  }

  int chosenType = -1;
  int chosenCategory = -1;
  std::string chosenName;
  float chosenWeight = 0;
  const bool onQuickFind = PageControl_Main->currentIndex() == QuickFindPage;
  // The row is read again for its name and weight. If that fails the type is still accepted, with
  // an empty name and weight 0; the category stays -1 on this path.
  if (preselectedTypeId_ != -1) {
    DataSet ds;
    if (mainDatabase().RunSelectQuery(ds, "select * from weights where WeightId=" + std::to_string(preselectedTypeId_)) &&
        !ds.eof()) {
      chosenWeight = static_cast<float>(ds.fieldByName("weight").asFloat());
      chosenName = ds.fieldByName("WeightDescription").asString();
    }
    chosenType = preselectedTypeId_;
  } else if (!onQuickFind) {
    const QTreeWidgetItem* row = highlightedRow(ListView_ItemTypes);
    if (row == nullptr) {
      showMessageBox("", "Please highlight an item type and press OK", MsgIcon::Error);
      return;
    }
    chosenType = rowData(row);
    chosenName = fromQ(row->text(0));
    chosenWeight = row->text(2).toFloat();
    chosenCategory = selectedCategoryId_;
  } else {
    const QTreeWidgetItem* row = highlightedRow(ListView_QuickFind);
    if (row == nullptr) {
      showMessageBox("", "Please highlight an item type in the Quick Find list and press OK", MsgIcon::Error);
      return;
    }
    chosenType = rowData(row);
    chosenName = fromQ(row->text(0));
    // toFloat does not accept group separators, so commas are taken out first: 1,250.5 turns into
    // 1250.5.
    chosenWeight = row->text(4).remove(QLatin1Char(',')).toFloat();
    // The Quick Find row has the category's name but not its id, so the id is looked up from the
    // type.
    chosenCategory = chosenType == -1 ? -1 : getItemTypeCategoryId(chosenType);
  }

  int chosenStatus = -1;
  if (showStatus_) {
    chosenStatus = statuses_.getSelectedId(*ComboBox_Status);
    // The new items' status is vetted like every other status choice, from the default status
    // a new item would otherwise get.
    const int target = chosenStatus == -1 ? remoteOptions.DefaultItemStatusId : chosenStatus;
    // With no status chosen, target is the default itself, so the check runs from the default to
    // the default. A refusal returns without a message from this method.
    if (!canChangeItemStatus(remoteOptions.DefaultItemStatusId, target)) return;
    // An unticked box stores -1, which setup reads as nothing remembered; ticking it keeps the
    // chosen status for the next showing.
    localOptions.itemTypePickerStatusId = CheckBox_Remember->isChecked() ? chosenStatus : -1;
  }
  // With a preselected type the pages were hidden, so there is no mode choice to remember.
  if (preselectedTypeId_ == -1) localOptions.itemTypePickerMode = onQuickFind ? kQuickFindMode : kCategoriesMode;

  // From here nothing can refuse any more. The fields are complete before accept(), so whatever
  // runs when the dialog finishes can read them.
  itemTypeId_ = chosenType;
  categoryId_ = chosenCategory;
  itemTypeName_ = chosenName;
  weight_ = chosenWeight;
  statusId_ = chosenStatus;
  picked_ = true;
  accept();
}

void TForm_ItemTypePicker::Button_CancelClick() { reject(); }

void TForm_ItemTypePicker::showEvent(QShowEvent* event) {
  ItemTypePickerDialog::showEvent(event);
  if (event->spontaneous()) return;  // the window system showing it again, not a new showing
  // Needs limitToUserLevel_, so setup must have run by now. The data is loaded for each showing,
  // as hideEvent clears it.
  quickFind_.load(limitToUserLevel_);
  if (PageControl_Main->isVisible() && PageControl_Main->currentIndex() == QuickFindPage) Edit_QuickFind->setFocus();
}

void TForm_ItemTypePicker::hideEvent(QHideEvent* event) {
  // The mirror of showEvent: a spontaneous hide, such as minimising, keeps the data, because the
  // matching show will not load it again.
  if (!event->spontaneous()) quickFind_.clear();
  ItemTypePickerDialog::hideEvent(event);
}

// A close request from the window system, such as Alt+F4, has no effect. accept() and reject() are
// not blocked, as they hide the dialog without sending a close event.
void TForm_ItemTypePicker::closeEvent(QCloseEvent* event) { event->ignore(); }

// Installed on the form's child widgets, so it sees a key before the focused control does.
// Returning true swallows the key: Enter never reaches a list or combo box.
bool TForm_ItemTypePicker::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      Button_OKClick();
      return true;
    }
    if (key->key() == Qt::Key_Escape) {
      Button_CancelClick();
      return true;
    }
    if (watched == Edit_Quantity) {
      const char c = keyEventChar(key);
      // Tab and keys that give no character pass, so the operator can still move about;
      // readQuantity judges the finished text later.
      if (c != 0 && c != '\t' && !isNumericEntryKey(c)) return true;
    }
  }
  return ItemTypePickerDialog::eventFilter(watched, event);
}

// Handles keys that reach the form itself, on which the filter is not installed. Enter and Escape
// must not go on to the base class, where QDialog would apply its own default button and reject
// handling.
void TForm_ItemTypePicker::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    Button_OKClick();
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    Button_CancelClick();
    return;
  }
  ItemTypePickerDialog::keyPressEvent(event);
}
