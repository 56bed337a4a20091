#pragma once
// The "Job Details" panel: one day's job (all vans or one, the whole day or one time slot) set
// against what the vans can carry, with a bar each for items, weight and drops. Capacities are
// per time slot, so the whole day multiplies them by the number of slots in use.
#include <QColor>
#include <QFrame>

#include <string>

#include "values/currency.h"
#include "values/datetime.h"

class QLabel;

// Colour of a bar for an amount against its maximum: green below the half, yellow below three
// quarters, orange below the maximum, red at and over it (halves and quarters in whole numbers).
QColor capacityBarColour(int amount, int maximum);

// A bar drawn in one solid colour, full when the amount reaches or passes the maximum.
class TCapacityBar : public QFrame {
  Q_OBJECT
 public:
  explicit TCapacityBar(QWidget* parent = nullptr);
  void setValues(int amount, int maximum);
  int amount() const { return amount_; }
  int maximum() const { return maximum_; }
  QColor colour() const { return colour_; }
  // The share of the bar drawn, 0 to 1.
  double filled() const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int amount_ = 0, maximum_ = 1;
  QColor colour_;
};

class TFrame_JobInfo : public QFrame {
  Q_OBJECT
 public:
  explicit TFrame_JobInfo(QWidget* parent = nullptr);

  void clear();
  void setInfoColour(const QColor& colour);
  // slotId and vanId -1: the whole day and all vans in use.
  void update(DateTime date, int slotId, int vanId, bool vanAvailable, int dropCount, int collectionCount,
              int deliveryCount, Currency collectionWeight, Currency deliveryWeight, Currency revenue);
  std::string getTitle() const;

  QLabel* Panel_Title = nullptr;
  QFrame* Panel_Info = nullptr;
  QLabel* Label_Van = nullptr;
  QLabel* Label_VanNotAvailable = nullptr;
  QLabel* Label_Drops = nullptr;
  QLabel* Label_ColItems = nullptr;
  QLabel* Label_DelItems = nullptr;
  QLabel* Label_Items = nullptr;
  QFrame* Panel_Bars = nullptr;
  QLabel* Label_ItemsBar = nullptr;
  TCapacityBar* Bar_Items = nullptr;
  QLabel* Label_WeightBar = nullptr;
  TCapacityBar* Bar_Weight = nullptr;
  QLabel* Label_DropsBar = nullptr;
  TCapacityBar* Bar_Drops = nullptr;
  QLabel* Label_Revenue = nullptr;

 private:
  static void showBar(TCapacityBar* bar, QLabel* caption, int amount, int capacity, const std::string& unit);
};
