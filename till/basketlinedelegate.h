#pragma once
// How the basket draws one line: a 64-pixel row with the description, the item number, the
// item's status, the line's gross total and a note of its discount and net price.
#include <QStyledItemDelegate>

#include <functional>
#include <string>

class InvoiceLine;

// The texts of one row, as drawn.
struct BasketRowTexts {
  std::string description;  // with " [DP]" for an item of two prices when the option asks
  std::string itemNumber;   // "Item " and the number, "-" without an item
  std::string status;       // the item's status, "(create new item)", "-"
  bool statusDiscarded = false;  // drawn bold and red
  std::string total;        // the gross total with the currency sign
  bool totalNegative = false;    // drawn red, else green
  std::string priceNote;    // "12.50% discount/" when discounted, the net and " excl"
};

// Reads the line's cached item facts (the first call per line reads the database).
BasketRowTexts basketRowTexts(InvoiceLine& line, bool showDualPricingSuffix);

class BasketLineDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  static constexpr int kRowHeight = 64;
  // lineAt: the line a row draws, null for none.
  BasketLineDelegate(std::function<InvoiceLine*(int row)> lineAt, QObject* parent);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  std::function<InvoiceLine*(int row)> lineAt_;
};
