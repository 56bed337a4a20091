#pragma once
// A drop-down list whose lines carry tick boxes. Clicking a line in the open list toggles its
// tick and leaves the list open; the closed box shows the ticked lines' texts joined by ", ".
// A right click on the box or on its open list offers Select all, Deselect all and Invert all.
#include <QComboBox>
#include <QString>

class QAction;
class QMenu;
class QStandardItemModel;

class TCheckedComboBox : public QComboBox {
  Q_OBJECT
 public:
  explicit TCheckedComboBox(QWidget* parent = nullptr);

  bool isChecked(int index) const;
  void setChecked(int index, bool checked);
  void setAllChecked(bool checked);
  void invertAllChecked();
  // The ticked lines' texts joined by ", ".
  QString checkedText() const;

 signals:
  void checkedChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QStandardItemModel* model_;

 public:
  // The right-click menu and its items.
  QMenu* PopupMenu_Checks = nullptr;
  QAction* SelectAll1 = nullptr;
  QAction* DeselectAll1 = nullptr;
  QAction* InvertAll1 = nullptr;
};
