#include "admin/tableforms.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/datamodule_sqlserver.h"
#include "database/recordeditor.h"
#include "platform/qtext.h"
#include "ui/controls.h"
#include "ui/listviewutils.h"
#include "ui/windowplace.h"

// ---- grid lines ----

void GridLinesDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyledItemDelegate::paint(painter, option, index);
  painter->save();
  painter->setPen(option.palette.color(QPalette::Midlight));
  const QRect r = option.rect;
  painter->drawLine(r.bottomLeft(), r.bottomRight());
  painter->drawLine(r.topRight(), r.bottomRight());
  painter->restore();
}

// ---- list window ----

TableListForm::TableListForm(QWidget* owner, const char* className, const char* caption, int identColumn)
    : QDialog(owner), identColumn_(identColumn) {
  setObjectName(className);
  setWindowTitle(caption);
  ToolBar1 = makeControl<QToolBar>(this, "ToolBar1");
  ToolBar1->setIconSize(QSize(24, 24));
  layout_ = new QVBoxLayout(this);
  layout_->addWidget(ToolBar1);
}

QToolButton* TableListForm::addToolButton(const char* name, const char* caption, const char* hint,
                                          QStyle::StandardPixmap icon) {
  auto* b = makeControl<QToolButton>(this, name);
  b->setIcon(style()->standardIcon(icon));
  if (caption) {
    b->setText(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  } else {
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
  }
  if (hint) b->setToolTip(hint);
  ToolBar1->addWidget(b);
  return b;
}

void TableListForm::addToolSeparator() { ToolBar1->addSeparator(); }

QTreeWidget* TableListForm::addListView(const char* name, const QStringList& columns) {
  listView_ = makeControl<QTreeWidget>(this, name);
  listView_->setHeaderLabels(columns);
  listView_->setRootIsDecorated(false);
  listView_->setUniformRowHeights(true);
  listView_->setSelectionBehavior(QAbstractItemView::SelectRows);
  listView_->setSelectionMode(QAbstractItemView::SingleSelection);
  listView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  listView_->setSortingEnabled(false);
  layout_->addWidget(listView_, 1);
  return listView_;
}

QLabel* TableListForm::addTip(const char* text) {
  auto* row = new QHBoxLayout;
  auto* image = makeControl<QLabel>(this, "Image_Tip");
  image->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(24, 24));
  auto* label = makeControl<QLabel>(this, "Label_Tip", text);
  label->setWordWrap(true);
  row->addWidget(image, 0, Qt::AlignTop);
  row->addWidget(label, 1);
  layout_->addLayout(row);
  return label;
}

void TableListForm::fillList(bool keepState) {
  std::unique_ptr<ListViewState> state;
  if (keepState) {
    state = std::make_unique<ListViewState>(listView_);
    state->save();
  }
  listView_->clear();
  fillRows();
  if (state) state->restore();
  sizeColumns();
}

void TableListForm::sizeColumns() { autoSizeListViewColumns(listView_, 1.0f, -1); }

int TableListForm::getSelectedId() const {
  const int index = listViewItemIndex(listView_);
  if (index < 0) return -1;
  const QTreeWidgetItem* item = listView_->topLevelItem(index);
  if (!item) return -1;
  if (identColumn_ >= 0) return item->text(identColumn_).toInt();
  return item->data(0, Qt::UserRole).toInt();
}

// ---- edit dialog ----

TableEditForm::TableEditForm(QWidget* owner, const char* className) : QDialog(owner) {
  setObjectName(className);
  Button_Save = makeControl<QPushButton>(this, "Button_Save", "Save");
  Button_Save->setDefault(true);
  Button_Cancel = makeControl<QPushButton>(this, "Button_Cancel", "Cancel");
  Button_Cancel->setAutoDefault(false);
  connect(Button_Save, &QPushButton::clicked, this, [this] { Button_SaveClick(); });
  connect(Button_Cancel, &QPushButton::clicked, this, [this] { Button_CancelClick(); });
}

TableEditForm::~TableEditForm() { binder_.setRecord(nullptr); }

QLayout* TableEditForm::buttonRow() {
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Button_Save);
  buttons->addWidget(Button_Cancel);
  return buttons;
}

void TableEditForm::openRow(int id, const std::string& table, const std::string& keyColumn,
                            const std::string& newRowSelect, const std::string& editSelect, const char* newCaption,
                            const char* editCaption) {
  id_ = id;
  saved_ = false;
  binder_.setRecord(nullptr);
  record_ = std::make_unique<RecordEditor>(mainDatabase().openSession(), table, keyColumn);
  if (id == -1) {
    setWindowTitle(newCaption);
    record_->openQuery(newRowSelect);
  } else {
    setWindowTitle(editCaption);
    // A row deleted meanwhile is not written again as a new one: Save then does nothing.
    if (!record_->openQuery(editSelect + std::to_string(id))) record_.reset();
  }
}

void TableEditForm::showRow() { binder_.setRecord(record_.get()); }

void TableEditForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (firstEdit_) firstEdit_->setFocus();
}

void TableEditForm::Button_SaveClick() {
  if (!record_ || !record_->isOpen()) return;
  if (!beforePost()) return;
  // The bound controls have set their fields as they were changed. A refusal of the database
  // throws before the flag is set and the dialog closes.
  const int64_t key = record_->post();
  if (id_ == -1) id_ = static_cast<int>(key);
  saved_ = true;
  accept();
}

void TableEditForm::Button_CancelClick() { reject(); }

void TableEditForm::done(int result) {
  binder_.setRecord(nullptr);
  record_.reset();
  QDialog::done(result);
}
