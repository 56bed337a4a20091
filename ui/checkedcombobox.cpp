/*
 * Turns a combo box into a list of tick boxes whose closed box shows the ticked lines' texts.
 * Clicks in the list and the menu's actions all go through setChecked, which changes only the
 * model. The model's dataChanged signal then repaints the box and emits checkedChanged, so ticks
 * set from code are announced in the same way.
 */
#include "ui/checkedcombobox.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QStylePainter>

TCheckedComboBox::TCheckedComboBox(QWidget* parent) : QComboBox(parent), model_(new QStandardItemModel(this)) {
  setModel(model_);
  // The list's mouse events arrive at its viewport, not at the view itself, so the filter goes
  // there.
  view()->viewport()->installEventFilter(this);
  setToolTip("Right click drop down list for options.");
  PopupMenu_Checks = new QMenu(this);
  PopupMenu_Checks->setObjectName("PopupMenu_Checks");
  SelectAll1 = PopupMenu_Checks->addAction("&Select all", this, [this] { setAllChecked(true); });
  SelectAll1->setObjectName("SelectAll1");
  DeselectAll1 = PopupMenu_Checks->addAction("&Deselect all", this, [this] { setAllChecked(false); });
  DeselectAll1->setObjectName("DeselectAll1");
  InvertAll1 = PopupMenu_Checks->addAction("&Invert all", this, [this] { invertAllChecked(); });
  InvertAll1->setObjectName("InvertAll1");
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu_Checks->popup(mapToGlobal(at)); });
  view()->setContextMenuPolicy(Qt::CustomContextMenu);
  // A scroll area reports this position in viewport coordinates, so the viewport does the mapping.
  connect(view(), &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu_Checks->popup(view()->viewport()->mapToGlobal(at)); });
  // New lines get a tick box, unticked.
  connect(model_, &QStandardItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
    for (int r = first; r <= last; ++r) {
      QStandardItem* item = model_->item(r);
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
      // A tick box is drawn only once the line holds a check state. Setting it also raises
      // dataChanged, so adding a line can emit checkedChanged.
      item->setData(Qt::Unchecked, Qt::CheckStateRole);
    }
  });
  connect(model_, &QStandardItemModel::dataChanged, this, [this](const QModelIndex&, const QModelIndex&,
                                                                 const QList<int>& roles) {
    // An empty role list means that anything may have changed, so it counts as a tick change; a
    // change of other roles alone is ignored.
    if (roles.isEmpty() || roles.contains(Qt::CheckStateRole)) {
      update();
      emit checkedChanged();
    }
  });
}

bool TCheckedComboBox::isChecked(int index) const {
  const QStandardItem* item = model_->item(index);
  return item && item->checkState() == Qt::Checked;
}

void TCheckedComboBox::setChecked(int index, bool checked) {
  // An index outside the list gives no item, and the call does nothing.
  if (QStandardItem* item = model_->item(index)) item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void TCheckedComboBox::setAllChecked(bool checked) {
  // Lines change one by one, and checkedChanged follows each change: with one of three lines
  // ticked, selecting all emits it twice.
  for (int r = 0; r < model_->rowCount(); ++r) setChecked(r, checked);
}

void TCheckedComboBox::invertAllChecked() {
  for (int r = 0; r < model_->rowCount(); ++r) setChecked(r, !isChecked(r));
}

QString TCheckedComboBox::checkedText() const {
  QStringList parts;
  for (int r = 0; r < model_->rowCount(); ++r)
    if (isChecked(r)) parts << model_->item(r)->text();
  return parts.join(", ");
}

bool TCheckedComboBox::eventFilter(QObject* watched, QEvent* event) {
  // Taking the left button's release here keeps it from the combo box's own handling, which would
  // choose the line and close the list. A release below the last line has no valid index and
  // passes on.
  if (watched == view()->viewport() && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    const QModelIndex index = view()->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
    if (index.isValid()) {
      setChecked(index.row(), !isChecked(index.row()));
      return true;  // the list stays open
    }
  }
  return QComboBox::eventFilter(watched, event);
}

void TCheckedComboBox::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  // Replaces the current item's text for drawing only: with A and C ticked of A, B and C, the box
  // reads "A, C", and with none ticked it is blank.
  option.currentText = checkedText();
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
