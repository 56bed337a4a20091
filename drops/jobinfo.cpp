/*
 * Shows a job's counts, weights and revenue next to the capacity of its vans. update reads the
 * capacities from the database, scales them by the number of time slots for a whole day, then
 * fills the labels and passes each amount and capacity to showBar. TCapacityBar keeps the pair and
 * derives its colour and drawn width from it. When the van or slot cannot be read, the panel falls
 * back to the state set by clear.
 */
#include "drops/jobinfo.h"

#include <QDate>
#include <QGridLayout>
#include <algorithm>
#include <climits>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QVBoxLayout>

#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "platform/qtext.h"
#include "ui/controls.h"
#include "values/currencytext.h"

// Whole-number division shifts the limits for small maximums. For 10 they are 5 and (10 / 4) * 3 =
// 6, so 0 to 4 is green, 5 yellow, 6 to 9 orange and 10 upwards red. A maximum of 0 gives red for
// an amount of 0 or more.
QColor capacityBarColour(int amount, int maximum) {
  if (amount < maximum / 2) return {0, 255, 0};
  if (amount < (maximum / 4) * 3) return {255, 255, 0};
  if (amount < maximum) return {255, 128, 0};
  return {255, 0, 0};
}

TCapacityBar::TCapacityBar(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::Box);
  setMinimumHeight(16);
  // Matches the starting amount 0 and maximum 1; nothing of this colour is drawn, as the filled
  // share is 0.
  colour_ = capacityBarColour(0, 1);
}

void TCapacityBar::setValues(int amount, int maximum) {
  amount_ = amount;
  maximum_ = maximum;
  colour_ = capacityBarColour(amount, maximum);
  QFrame::update();
}

double TCapacityBar::filled() const {
  // Testing the maximum first keeps the division below from dividing by zero; a maximum of 0 or
  // less counts as full.
  if (maximum_ <= 0 || amount_ >= maximum_) return 1.0;
  if (amount_ <= 0) return 0.0;
  return static_cast<double>(amount_) / static_cast<double>(maximum_);
}

QSize TCapacityBar::sizeHint() const { return {120, 18}; }

void TCapacityBar::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  const QRect inner = contentsRect();
  QRect bar = inner;
  // The fraction of a pixel is cut off: 5 of 10 on an inner width of 121 draws 60 pixels.
  bar.setWidth(static_cast<int>(inner.width() * filled()));
  painter.fillRect(bar, colour_);
}

TFrame_JobInfo::TFrame_JobInfo(QWidget* parent) : QFrame(parent) {
  setObjectName("TFrame_JobInfo");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Panel_Title = makeControl<QLabel>(this, "Panel_Title");
  Panel_Title->setAlignment(Qt::AlignCenter);
  Panel_Title->setAutoFillBackground(true);
  Panel_Title->setStyleSheet("background-color: rgb(87,118,172); color: white; font-weight: bold; padding: 3px;");
  layout->addWidget(Panel_Title);

  Panel_Info = makeControl<QFrame>(this, "Panel_Info");
  Panel_Info->setAutoFillBackground(true);
  auto* info = new QGridLayout(Panel_Info);
  Label_Van = makeControl<QLabel>(Panel_Info, "Label_Van");
  Label_Van->setStyleSheet("color: rgb(0,128,0); font-weight: bold;");
  Label_VanNotAvailable = makeControl<QLabel>(Panel_Info, "Label_VanNotAvailable", "Van not available");
  Label_VanNotAvailable->setStyleSheet("color: rgb(255,0,0); font-weight: bold;");
  Label_Drops = makeControl<QLabel>(Panel_Info, "Label_Drops");
  Label_ColItems = makeControl<QLabel>(Panel_Info, "Label_ColItems");
  Label_DelItems = makeControl<QLabel>(Panel_Info, "Label_DelItems");
  Label_Items = makeControl<QLabel>(Panel_Info, "Label_Items");
  Label_Revenue = makeControl<QLabel>(Panel_Info, "Label_Revenue");
  info->addWidget(Label_Van, 0, 0);
  info->addWidget(Label_VanNotAvailable, 0, 1);
  info->addWidget(Label_Drops, 1, 0);
  info->addWidget(Label_Items, 1, 1);
  info->addWidget(Label_ColItems, 2, 0);
  info->addWidget(Label_DelItems, 2, 1);
  info->addWidget(Label_Revenue, 3, 0, 1, 2);
  layout->addWidget(Panel_Info);

  Panel_Bars = makeControl<QFrame>(this, "Panel_Bars");
  auto* bars = new QGridLayout(Panel_Bars);
  Label_ItemsBar = makeControl<QLabel>(Panel_Bars, "Label_ItemsBar");
  Bar_Items = makeControl<TCapacityBar>(Panel_Bars, "Bar_Items");
  Label_WeightBar = makeControl<QLabel>(Panel_Bars, "Label_WeightBar");
  Bar_Weight = makeControl<TCapacityBar>(Panel_Bars, "Bar_Weight");
  Label_DropsBar = makeControl<QLabel>(Panel_Bars, "Label_DropsBar");
  Bar_Drops = makeControl<TCapacityBar>(Panel_Bars, "Bar_Drops");
  bars->addWidget(Bar_Items, 0, 0);
  bars->addWidget(Label_ItemsBar, 0, 1);
  bars->addWidget(Bar_Weight, 1, 0);
  bars->addWidget(Label_WeightBar, 1, 1);
  bars->addWidget(Bar_Drops, 2, 0);
  bars->addWidget(Label_DropsBar, 2, 1);
  bars->setColumnStretch(0, 1);
  layout->addWidget(Panel_Bars);
  // A new panel starts without a job, with the info and bars hidden until update succeeds.
  clear();
}

void TFrame_JobInfo::clear() {
  Panel_Title->setText("No Job Information Available");
  Panel_Info->setVisible(false);
  Panel_Bars->setVisible(false);
  Label_Revenue->clear();
}

void TFrame_JobInfo::setInfoColour(const QColor& colour) {
  QPalette palette = Panel_Info->palette();
  // The Window colour shows because the constructor turned on autoFillBackground for this panel.
  palette.setColor(QPalette::Window, colour);
  Panel_Info->setPalette(palette);
}

std::string TFrame_JobInfo::getTitle() const { return fromQ(Panel_Title->text()); }

void TFrame_JobInfo::showBar(TCapacityBar* bar, QLabel* caption, int amount, int capacity, const std::string& unit) {
  // A capacity below 1 means there is nothing to measure against, so the bar and its caption are
  // both hidden. Otherwise 12 of 40 with the unit " Items" reads "12/40 Items".
  const bool shown = capacity >= 1;
  bar->setVisible(shown);
  caption->setVisible(shown);
  if (!shown) return;
  bar->setValues(amount, capacity);
  caption->setText(toQ(std::to_string(amount) + "/" + std::to_string(capacity) + unit));
}

// Both lookups come before the title and labels are written, so a van or slot that is not found
// leads to clear and not to a half-filled panel.
void TFrame_JobInfo::update(DateTime date, int slotId, int vanId, bool vanAvailable, int dropCount,
                            int collectionCount, int deliveryCount, Currency collectionWeight,
                            Currency deliveryWeight, Currency revenue) {
  Label_VanNotAvailable->setVisible(!vanAvailable);

  std::string vanText;
  // 64 bits leave room for the sums over the vans and the multiplication by the slots; clamp
  // brings them back to int for the bars.
  int64_t maxItems = 0, maxWeight = 0, maxDrops = 0;
  DataSet ds;
  if (vanId == -1) {
    vanText = "All Vans";
    // The totals count only vans that are not disabled. If the query fails they stay 0 and showBar
    // hides the bars.
    if (mainDatabase().RunSelectQuery(ds, "EXEC sp_vans_selectVans @excludeDisabled=1"))
      for (; !ds.eof(); ds.next()) {
        maxItems += ds.fieldByName("MaxItems").asInteger();
        maxWeight += ds.fieldByName("MaxWeight").asInteger();
        maxDrops += ds.fieldByName("MaxDrops").asInteger();
      }
  } else {
    // A single van is looked up even when disabled, so its jobs can still be shown with its name
    // and capacity.
    if (!mainDatabase().RunSelectQuery(ds, "EXEC sp_vans_selectVans @excludeDisabled=0, @vanId=" +
                                               std::to_string(vanId)) ||
        ds.eof()) {
      clear();
      return;
    }
    vanText = ds.fieldByName("VanName").asString();
    maxItems = ds.fieldByName("MaxItems").asInteger();
    maxWeight = ds.fieldByName("MaxWeight").asInteger();
    maxDrops = ds.fieldByName("MaxDrops").asInteger();
  }
  ds.close();

  std::string slotText;
  if (slotId == -1) {
    slotText = "All Day";
    // Two vans of 40 and 30 items with three slots give (40 + 30) * 3 = 210 for the day. If the
    // count cannot be read it stays 0, which hides the bars but keeps the labels.
    int64_t slotCount = 0;
    if (mainDatabase().RunSelectQuery(ds, "EXEC sp_DropSlots_selectDropSlotsCount") && !ds.eof())
      slotCount = ds.fieldByName("DropSlotsCount").asInteger();
    maxItems *= slotCount;
    maxWeight *= slotCount;
    maxDrops *= slotCount;
  } else {
    if (!mainDatabase().RunSelectQuery(ds, "EXEC sp_DropSlots_selectDropSlotName @dropSlotId=" +
                                               std::to_string(slotId)) ||
        ds.eof()) {
      clear();
      return;
    }
    slotText = ds.fieldByName("DropSlotName").asString();
  }
  ds.close();

  Panel_Info->setVisible(true);
  Panel_Bars->setVisible(true);
  // A fixed locale keeps the day and month names English whatever the computer's own settings.
  static const QLocale english(QLocale::English, QLocale::UnitedKingdom);
  Panel_Title->setText(english.toString(date.toQDate(), "dddd d MMMM yyyy") + " " + toQ(slotText));

  const int64_t collectionKg = collectionWeight.raw() / Currency::kScale;
  const int64_t deliveryKg = deliveryWeight.raw() / Currency::kScale;
  // The weights are added before the fraction is cut off, so the total can exceed the two parts as
  // shown: 10.6 and 10.6 appear as 10KG each but 21KG together.
  const int64_t totalKg = (collectionWeight + deliveryWeight).raw() / Currency::kScale;
  const int items = collectionCount + deliveryCount;
  Label_Drops->setText(toQ("Drops: " + std::to_string(dropCount)));
  Label_ColItems->setText(
      toQ("Col Items: " + std::to_string(collectionCount) + " (" + std::to_string(collectionKg) + "KG)"));
  Label_DelItems->setText(
      toQ("Del Items: " + std::to_string(deliveryCount) + " (" + std::to_string(deliveryKg) + "KG)"));
  Label_Items->setText(toQ("Items: " + std::to_string(items) + " (" + std::to_string(totalKg) + "KG)"));
  Label_Van->setText(toQ(vanText));

  auto clamp = [](int64_t v) { return static_cast<int>(std::min<int64_t>(v, INT32_MAX)); };
  showBar(Bar_Items, Label_ItemsBar, items, clamp(maxItems), " Items");
  showBar(Bar_Weight, Label_WeightBar, clamp(totalKg), clamp(maxWeight), "KG");
  showBar(Bar_Drops, Label_DropsBar, dropCount, clamp(maxDrops), " Drops");

  if (remoteOptions.ShowDropRevenue)
    Label_Revenue->setText(toQ("Total Revenue: " + formatCurrency(revenue, true)));
  else
    Label_Revenue->clear();
}
