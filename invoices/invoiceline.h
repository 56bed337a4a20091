#pragma once
// One line of an invoice or of the till basket, with its discount. The line computes its net,
// VAT and gross totals and the net and gross parts of its discount whenever its quantity, price,
// VAT code or calculation method change; every total the system stores, shows, prints or
// charges comes from here. A line of quantity 1 without a discount is also how a price is
// split into net, VAT and gross (price boxes, services, statistics).
//
//   InvoiceLine line;
//   line.assign("Delivery", 1.0f, Currency(25), -1, 0, 0, Currency(), Currency(),
//               remoteOptions.NoDiscountReasonId, -1, -2, "", "", false, 0);
//   show(line.getSubTotal(), line.getTaxTotal(), line.getLineTotal());
//
// Plain values: copied freely and held by value.
#include <string>

#include "values/currency.h"

// A price split into net, VAT and gross as a line of quantity 1 without a discount would split
// it (the same arithmetic as InvoiceLine::recalculate), without making a line: for lists that
// split many prices.
void splitPriceAsLine(Currency price, int vatCodeId, int vatCalcMethod, Currency& net, Currency& vat,
                      Currency& gross);

class Discount {
 public:
  // Type 0 none, 1 a percentage of the gross, 2 a fixed gross amount.
  static constexpr int kNone = 0;
  static constexpr int kPercentage = 1;
  static constexpr int kAmount = 2;

  // An empty discount: type none, percentage and amount 0, the organisation's
  // NoDiscountReasonId.
  Discount();
  void clear();
  void set(int type, Currency percentage, Currency amount, int reasonId);
  void setAmount(Currency amount) { amount_ = amount; }

  int getType() const { return type_; }
  Currency getPercentage() const { return percentage_; }
  Currency getAmount() const { return amount_; }
  int getReasonId() const { return reasonId_; }

  // The discount on a gross base, in whole pence: for a percentage the base times the
  // percentage counted to two decimals, for a fixed discount the amount, otherwise 0.
  Currency getDiscountValue(Currency base) const;

 private:
  int type_ = kNone;
  Currency percentage_;
  Currency amount_;
  int reasonId_ = 0;
};

class InvoiceLine {
 public:
  InvoiceLine();

  // Sets every field, the item status change off (to the organisation's default sold status)
  // and the quick-created mark off, turns an item id of -1 into NoItemId and recalculates. A
  // quantity or price whose totals money cannot hold (1e30, NaN) throws MoneyOverflowError.
  // Callers that know nothing of the item pass -2, "", "", false, 0 for the cached values.
  void assign(const std::string& description, float quantity, Currency price, int vatCodeId, int vatCalcMethod,
              int discountType, Currency discountPercentage, Currency discountAmount, int discountReasonId,
              int itemId, int cachedItemNumber, const std::string& cachedItemLocationName,
              const std::string& cachedItemStatusName, bool cachedItemDiscarded, int cachedDualPrices);
  // A line of one unit of the item at its first price, VAT code and method. A missing item
  // shows "Item does not exist" and returns false with the line unchanged. The line remembers
  // the item's sales as they stand, for soldSinceAddedRefusal.
  bool loadFromItem(int itemId);
  // Why the line's item may no longer be sold on the invoice (invoiceId, -1 for a new one): it
  // was sold on another invoice, or given a sold or discarded status, since loadFromItem filled
  // the line. Empty when it may; always empty for a line not filled from an item. Reads the
  // database: inside a save's transaction its answer holds until the commit.
  std::string soldSinceAddedRefusal(int invoiceId) const;
  // Why the line may not refund its item: another saved invoice than invoiceId (-1 for a new
  // one) holds a line of the item with a negative total, newer than the line this one refunds
  // (a refund made after that sale). Empty when it may, and for a line that refunds no stored
  // line or has no item (those cannot be traced). Reads the database, as soldSinceAddedRefusal.
  std::string refundedSinceRefusal(int invoiceId) const;
  // Recomputes the five totals from quantity, price, VAT code, method and discount.
  void recalculate();

  void setDescription(const std::string& text) { description_ = text; }
  // The setters recalculate; a quantity or price whose totals money cannot hold throws
  // MoneyOverflowError and leaves the line as it was.
  void setQuantity(float quantity);
  void setPrice(Currency price);
  void setVatCodeId(int vatCodeId);
  void setVatCalcMethod(int vatCalcMethod);
  // Does not recalculate: the caller runs recalculate when it is done with the discount.
  void setDiscount(Discount discount) { discount_ = discount; }
  // Another item: -1 becomes NoItemId and the cached item facts are looked up afresh.
  void setItemId(int itemId);
  void setChangeItemStatus(bool value) { changeItemStatus_ = value; }
  void setNewItemStatusId(int statusId) { newItemStatusId_ = statusId; }
  void setQuickCreated(bool value) { quickCreated_ = value; }
  // The InvoiceLineId of the stored line this line was loaded from; -1 for a line not stored.
  void setStoredLineId(int lineId) { storedLineId_ = lineId; }
  int getStoredLineId() const { return storedLineId_; }
  // Makes the line a refund of the stored line of that id (-1: of a line not stored): it is no
  // sale of its item, so soldSinceAddedRefusal no longer applies, and refundedSinceRefusal does.
  void setRefundedLineId(int lineId) {
    refundedLineId_ = lineId;
    soldCheckLineId_ = -1;
    storedLineId_ = -1;
  }
  int getRefundedLineId() const { return refundedLineId_; }

  const std::string& getDescription() const { return description_; }
  float getQuantity() const { return quantity_; }
  Currency getPrice() const { return price_; }
  int getVatCodeId() const { return vatCodeId_; }
  int getVatCalcMethod() const { return vatCalcMethod_; }
  int getItemId() const { return itemId_; }
  bool getChangeItemStatus() const { return changeItemStatus_; }
  int getNewItemStatusId() const { return newItemStatusId_; }
  bool isQuickCreated() const { return quickCreated_; }
  // For change in place; the caller recalculates afterwards.
  Discount& getDiscount() { return discount_; }
  const Discount& getDiscount() const { return discount_; }

  Currency getSubTotal() const { return cSubTotal_; }
  Currency getTaxTotal() const { return cTaxTotal_; }
  Currency getLineTotal() const { return cLineTotal_; }
  Currency getDiscountNetTotal() const { return cDiscountNetTotal_; }
  Currency getDiscountGrossTotal() const { return cDiscountGrossTotal_; }

  // The discount as a percentage of the net after it, for display (a percentage discount gives
  // its own percentage).
  Currency effectiveDiscountPercentage() const;

  // The item's facts for lists. Each of the cached ones is read once per line and kept until
  // setItemId; getItemNumberText reads the number every time. "-" where there is no item.
  std::string getItemNumberText() const;
  int getItemNumber();
  std::string getItemLocationName();
  std::string getItemStatusText(bool& discarded);
  std::string getItemStatusName();
  bool itemHasDualPrices();

 private:
  bool hasItem() const;
  template <typename T>
  void change(T& field, T value);

  std::string description_;
  float quantity_ = 0.0f;
  Currency price_;
  Currency cSubTotal_;
  Currency cDiscountNetTotal_;
  Currency cDiscountGrossTotal_;
  Currency cTaxTotal_;
  Currency cLineTotal_;
  int vatCodeId_ = -1;
  int vatCalcMethod_ = 0;
  Discount discount_;
  int itemId_ = 0;
  bool changeItemStatus_ = false;
  int newItemStatusId_ = 0;
  bool quickCreated_ = false;
  int cachedItemNumber_ = -2;
  std::string cachedItemLocationName_;
  std::string cachedItemStatusName_;
  bool cachedItemDiscarded_ = false;
  int cachedDualPrices_ = 0;
  // The item's newest invoice line and its status when loadFromItem filled the line; -1 when
  // the line was not filled from an item.
  int soldCheckLineId_ = -1;
  int soldCheckStatusId_ = -1;
  int storedLineId_ = -1;
  int refundedLineId_ = -1;
};
