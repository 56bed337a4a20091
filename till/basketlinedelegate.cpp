/*
 * Turns one invoice line into a set of texts and paints them as a fixed-height row. basketRowTexts
 * reads the line and formats the texts, so paint has only fonts, colours and rectangles to choose.
 * The delegate holds no lines of its own: each paint asks the lineAt_ callback for the line by its
 * row number. The right-hand texts are measured before anything is written, because their widths
 * decide how much room the left-hand ones get.
 */
#include "till/basketlinedelegate.h"

#include <QPainter>

#include <algorithm>
#include <QStyleOptionViewItem>

#include "core/localoptions.h"
#include "invoices/invoiceline.h"
#include "platform/qtext.h"
#include "values/currencytext.h"

BasketRowTexts basketRowTexts(InvoiceLine& line, bool showDualPricingSuffix) {
  BasketRowTexts t;
  t.description = line.getDescription();
  if (showDualPricingSuffix && line.itemHasDualPrices()) t.description += " [DP]";
  t.itemNumber = "Item " + line.getItemNumberText();
  t.status = line.getItemStatusText(t.statusDiscarded);
  t.total = formatCurrency(line.getLineTotal(), true);
  t.totalNegative = line.getLineTotal() < Currency();
  const Currency percentage = line.effectiveDiscountPercentage();
  // priceNote starts empty, so the += below works with or without this prefix.
  if (!percentage.isZero()) t.priceNote = fromQ(QString::number(percentage.toDouble(), 'f', 2)) + "% discount/";
  t.priceNote += formatCurrency(line.getSubTotal(), true) + " excl";
  return t;
}

BasketLineDelegate::BasketLineDelegate(std::function<InvoiceLine*(int row)> lineAt, QObject* parent)
    : QStyledItemDelegate(parent), lineAt_(std::move(lineAt)) {}

// The height must hold the lowest texts of paint, which start at 46 and are 18 high: 46 + 18 = 64.
QSize BasketLineDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
  return {option.rect.width(), kRowHeight};
}

void BasketLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // Calling an empty std::function throws, so lineAt_ is tested first. A row without a line stays
  // unpainted.
  InvoiceLine* line = lineAt_ ? lineAt_(index.row()) : nullptr;
  if (!line) return;
  const BasketRowTexts t = basketRowTexts(*line, localOptions.showItemNamesDualPricingSuffix);
  const QRect r = option.rect;
  painter->save();

  // The cell, selected or not.
  painter->setPen(Qt::white);
  painter->setBrush(option.palette.color(QPalette::Base));
  // The pen strokes one pixel beyond the right and bottom of the rectangle, so it is shrunk by one
  // to keep the outline in the cell.
  painter->drawRect(r.adjusted(0, 0, -1, -1));

  QFont font = option.font;
  // fontMetrics() answers for the font set last, so each text must be measured after its own
  // setFont.
  auto setFont = [&](int pixels, bool bold) {
    font.setPixelSize(pixels);
    font.setBold(bold);
    painter->setFont(font);
  };
  const QColor grey(128, 128, 128);
  const QColor green(0, 128, 0);
  const QColor red(255, 0, 0);

  // The texts on the left stop short of those on the right (the total and the price note), and a
  // name too long for what is left ends in an ellipsis, so that nothing runs under the price.
  const int gap = 8;
  setFont(32, true);
  const int totalWidth = painter->fontMetrics().horizontalAdvance(toQ(t.total));
  setFont(16, false);
  const int noteWidth = painter->fontMetrics().horizontalAdvance(toQ(t.priceNote));

  setFont(24, false);
  painter->setPen(option.palette.color(QPalette::Text));
  // In a row 400 wide with a total of 90, this leaves 400 - 16 - 90 - 8 - 3 = 283: the description
  // ends at 286 and the total begins at 294. A very narrow row gives 0, not a negative width.
  const QRect description(r.left() + 3, r.top() + 3, std::max(0, r.width() - 16 - totalWidth - gap - 3), 24);
  painter->drawText(description, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                    painter->fontMetrics().elidedText(toQ(t.description), Qt::ElideRight, description.width()));

  setFont(16, false);
  painter->setPen(grey);
  painter->drawText(QRect(r.left() + 3, r.top() + 28, r.width() - 3, 18), Qt::AlignLeft | Qt::AlignTop,
                    toQ(t.itemNumber));

  setFont(16, t.statusDiscarded);
  painter->setPen(t.statusDiscarded ? red : green);
  const int statusWidth = std::max(0, r.width() - 16 - noteWidth - gap - 3);
  painter->drawText(QRect(r.left() + 3, r.top() + 46, statusWidth, 18), Qt::AlignLeft | Qt::AlignTop,
                    painter->fontMetrics().elidedText(toQ(t.status), Qt::ElideRight, statusWidth));

  const QRect rightColumn(r.left(), r.top() + 1, r.width() - 16, 34);
  setFont(32, true);
  painter->setPen(t.totalNegative ? red : green);
  painter->drawText(rightColumn, Qt::AlignRight | Qt::AlignTop, toQ(t.total));

  setFont(16, false);
  painter->setPen(grey);
  painter->drawText(QRect(r.left(), r.top() + 46, r.width() - 16, 18), Qt::AlignRight | Qt::AlignTop,
                    toQ(t.priceNote));

  painter->setPen(QColor(238, 238, 238));
  // r.bottom() is the last pixel row inside the cell, so the separator replaces the white outline
  // there.
  painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
  painter->restore();
}
