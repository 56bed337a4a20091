#pragma once
// A drop-down list whose lines carry tick boxes. Clicking a line in the open list toggles its
// tick and leaves the list open; the closed box shows the ticked lines' texts joined by ", ".
#include <QComboBox>
#include <QString>

class QStandardItemModel;

class TCheckedComboBox : public QComboBox {
  Q_OBJECT
 public:
  explicit TCheckedComboBox(QWidget* parent = nullptr);

  bool isChecked(int index) const;
  void setChecked(int index, bool checked);
  void setAllChecked(bool checked);
  // The ticked lines' texts joined by ", ".
  QString checkedText() const;

 signals:
  void checkedChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QStandardItemModel* model_;
};
