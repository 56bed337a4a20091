/*
 * Works out the net, VAT and gross of an invoice line and answers whether its item may still be
 * sold or refunded. A change to quantity, price, VAT code or method ends in recalculate, which
 * sizes the discount on the gross and passes it to lineTotals, the arithmetic that
 * splitPriceAsLine shares. The item side is separate: loadFromItem records the item's newest
 * invoice line and status, and the two refusal methods compare those marks with the database
 * later. Item facts for display are looked up on first use and held in the cached fields until
 * setItemId resets them.
 */
#include "invoices/invoiceline.h"

#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "invoices/vathelpers.h"
#include "items/items.h"
#include "ui/eposwidgets.h"

// ---- Discount ----

Discount::Discount() : reasonId_(remoteOptions.NoDiscountReasonId) {}

void Discount::clear() { set(kNone, Currency(), Currency(), remoteOptions.NoDiscountReasonId); }

// Stores the four values as given and touches no totals, so a line whose discount is changed this
// way shows its old totals until recalculate runs.
void Discount::set(int type, Currency percentage, Currency amount, int reasonId) {
  type_ = type;
  percentage_ = percentage;
  amount_ = amount;
  reasonId_ = reasonId;
}

Currency Discount::getDiscountValue(Currency base) const {
  Currency value;
  // A percentage is taken as the base less the reduced base: 25% of 80.00 is 80.00 - 60.00 =
  // 20.00. A negative base therefore gives a negative discount, while a fixed amount keeps its own
  // sign whatever the base. A type that is neither leaves the value at 0.
  if (type_ == kPercentage)
    value = base - reduceByPercentage(base, percentage_);
  else if (type_ == kAmount)
    value = amount_;
  return roundToPence(value);
}

// ---- InvoiceLine ----

InvoiceLine::InvoiceLine()
    : itemId_(remoteOptions.NoItemId), newItemStatusId_(remoteOptions.DefaultSoldItemStatusId) {}

void InvoiceLine::assign(const std::string& description, float quantity, Currency price, int vatCodeId,
                         int vatCalcMethod, int discountType, Currency discountPercentage, Currency discountAmount,
                         int discountReasonId, int itemId, int cachedItemNumber,
                         const std::string& cachedItemLocationName, const std::string& cachedItemStatusName,
                         bool cachedItemDiscarded, int cachedDualPrices) {
  description_ = description;
  quantity_ = quantity;
  price_ = price;
  vatCodeId_ = vatCodeId;
  vatCalcMethod_ = vatCalcMethod;
  discount_.set(discountType, discountPercentage, discountAmount, discountReasonId);
  // Callers may pass -1 for no item; storing NoItemId instead keeps one form of it in the line.
  itemId_ = itemId == -1 ? remoteOptions.NoItemId : itemId;
  cachedItemNumber_ = cachedItemNumber;
  cachedItemLocationName_ = cachedItemLocationName;
  cachedItemStatusName_ = cachedItemStatusName;
  cachedItemDiscarded_ = cachedItemDiscarded;
  cachedDualPrices_ = cachedDualPrices;
  changeItemStatus_ = false;
  newItemStatusId_ = remoteOptions.DefaultSoldItemStatusId;
  quickCreated_ = false;
  // A reused line must not keep the marks of its former item or stored row. With -1 here both
  // refusal methods return at once, until loadFromItem or setRefundedLineId sets a mark again.
  soldCheckLineId_ = -1;
  soldCheckStatusId_ = -1;
  storedLineId_ = -1;
  refundedLineId_ = -1;
  // Comes last because it reads the quantity, price, VAT and discount fields set above.
  recalculate();
}

bool InvoiceLine::loadFromItem(int itemId) {
  DataSet ds;
  if (!mainDatabase().selectRow(ds, "select * from items where ItemId=?", {itemId})) {
    showEposMessage("Item does not exist", "Item Not Found", MB_ICONERROR);
    return false;
  }
  std::string text = ds.fieldByName("ItemName").asString() + " (" +
                     std::to_string(ds.fieldByName("ItemNumber").asInteger()) + ")";
  const std::string pat = ds.fieldByName("PATNumber").asString();
  if (remoteOptions.ShowPATNumberOnInvoices && !pat.empty()) text += " PAT No: " + pat;
  const Currency price = ds.fieldByName("ItemPrice").asCurrency();
  const int vatCodeId = ds.fieldByName("fkItemPriceVatCodeId").asInteger();
  const int method = ds.fieldByName("ItemPriceVatCalcMethod").asInteger();
  const int statusId = ds.fieldByName("fkItemStatusId").asInteger();
  ds.close();
  // An item never invoiced gives 0, not -1, so the sale check stays switched on and any later line
  // of the item counts as newer.
  const int lastLineId = static_cast<int>(
      mainDatabase().selectInteger("select max(InvoiceLineId) from InvoiceLines where fkItemId=?", {itemId}).value_or(0));
  // Filled apart and moved in at the end, so a price that makes assign throw leaves this line as
  // it was. The two marks are set after assign, which resets them to -1.
  InvoiceLine line;
  line.assign(text, 1.0f, price, vatCodeId, method, Discount::kNone, Currency(), Currency(),
              remoteOptions.NoDiscountReasonId, itemId, -2, "", "", false, 0);
  line.soldCheckLineId_ = lastLineId;
  line.soldCheckStatusId_ = statusId;
  *this = std::move(line);
  return true;
}

std::string InvoiceLine::soldSinceAddedRefusal(int invoiceId) const {
  // A negative mark means the line was not filled from an item, or was since turned into a refund
  // by setRefundedLineId.
  if (soldCheckLineId_ < 0 || !hasItem()) return {};
  TDataModule_SQLServer& database = mainDatabase();
  DataSet item;
  // The left join still returns the item when its status has no row in ItemStatus; no row at all
  // means the item itself is gone.
  if (!database.selectRow(item,
                          "select items.ItemNumber, items.fkItemStatusId, items.LastInvoiceId, ItemStatus.discarded from "
                          "items left join ItemStatus on ItemStatus.ItemStatusId=items.fkItemStatusId where "
                          "items.ItemId=?",
                          {itemId_}))
    return "Item " + std::to_string(cachedItemNumber_ > 0 ? cachedItemNumber_ : ::getItemNumber(itemId_)) +
           " no longer exists";
  const std::string itemText = "Item " + std::to_string(item.fieldByName("ItemNumber").asInteger());
  const int statusId = item.fieldByName("fkItemStatusId").asInteger();
  const bool discarded = item.fieldByName("discarded").asBoolean();
  const int lastInvoiceId = item.fieldByName("LastInvoiceId").asInteger();
  item.close();
  // Sold on another invoice since: a line of that invoice newer than the newest line then.
  DataSet sale;
  if (database.selectRow(sale,
                         "select top 1 invoices.InvoiceNumber from InvoiceLines inner join invoices on "
                         "invoices.InvoiceId=InvoiceLines.fkInvoiceId where InvoiceLines.fkItemId=? and "
                         "InvoiceLines.InvoiceLineId>? and InvoiceLines.fkInvoiceId<>? order by InvoiceLines.InvoiceLineId desc",
                         {itemId_, soldCheckLineId_, invoiceId}))
    return itemText + " has already been sold on invoice " + std::to_string(sale.fieldByName("InvoiceNumber").asInteger());
  // Taken out of stock since (unless the organisation sells sold items).
  if (remoteOptions.SellSoldItems || statusId == soldCheckStatusId_) return {};
  // Other status changes, such as a move between two statuses that are neither the default sold
  // one nor discarded, do not stop the sale.
  if (statusId != remoteOptions.DefaultSoldItemStatusId && !discarded) return {};
  std::string text = itemText + (statusId == remoteOptions.DefaultSoldItemStatusId ? " has already been sold"
                                                                                : " has already been discarded");
  // The invoice is named only when the item points to a real one other than this; otherwise the
  // text ends after the reason.
  if (lastInvoiceId >= 0 && lastInvoiceId != remoteOptions.NoInvoiceId && lastInvoiceId != invoiceId) {
    DataSet number;
    if (database.selectRow(number, "select InvoiceNumber from invoices where InvoiceId=?", {lastInvoiceId}))
      text += " on invoice " + std::to_string(number.fieldByName("InvoiceNumber").asInteger());
  }
  return text;
}

namespace {

// The rate a line takes for its VAT code: -1 follows the default code, a code that is not cached
// takes the first cached code's rate, and with no code cached the rate is 0 (as the VAT code
// label of the price box shows them).
Currency lineVatRate(int vatCodeId) {
  const int index = vatHelpers::findVatCodeIndex(vatCodeId, true);
  if (index >= 0) return vatHelpers::vatCodes[static_cast<size_t>(index)].VatRate;
  return vatHelpers::vatCodes.empty() ? Currency() : vatHelpers::vatCodes.front().VatRate;
}

// The net and VAT leave lineTotals in whole pence. The net part of the discount is not rounded
// there, and the gross part is handed back as it came in.
struct LineTotals {
  Currency net, vat, discountNet, discountGross;
};

// The totals of a line of that quantity and price with that discount gross: one arithmetic for
// invoice lines and for prices split as a line of one.
LineTotals lineTotals(Currency undiscounted, Currency rate, bool addVat, Currency discountGross) {
  LineTotals t;
  t.discountGross = discountGross;
  // With a rate of 0 the whole discount is net and the VAT keeps its initial 0.
  if (rate.isZero()) {
    t.discountNet = discountGross;
    t.net = undiscounted - discountGross;
  } else {
    // No discount holds no VAT (the split of a price, most lines): nothing to take out of it.
    if (!discountGross.isZero()) t.discountNet = discountGross - percentageInGross(discountGross, rate);
    // Here the price already holds the VAT, so it is taken out after the discount: 120.00 at 20%
    // without a discount gives VAT 20.00 and net 100.00.
    if (!addVat) {
      const Currency gross = undiscounted - discountGross;
      t.vat = percentageInGross(gross, rate);
      t.net = gross - t.vat;
    } else {
      // Here VAT goes on top of the price. For 100.00 at 20% with 12.00 gross off, VAT starts at
      // 20.00 and the discount's net part is 10.00. The gross is then 100.00 + 20.00 - 12.00 =
      // 108.00, the net 90.00 and the VAT 18.00.
      t.net = undiscounted;
      t.vat = percentageOfAmount(undiscounted, rate, remoteOptions.useLegacyVATCalculation);
      if (!t.discountNet.isZero()) {
        // The VAT of the undiscounted net less the VAT contained in the discount.
        const Currency gross = undiscounted + t.vat - discountGross;
        t.net = undiscounted - t.discountNet;
        t.vat = gross - t.net;
      }
    }
  }
  // Net and VAT are rounded before callers add them, so the gross they form equals the sum of the
  // two printed figures.
  t.net = roundToPence(t.net);
  t.vat = roundToPence(t.vat);
  return t;
}

}  // namespace

void splitPriceAsLine(Currency price, int vatCodeId, int vatCalcMethod, Currency& net, Currency& vat,
                      Currency& gross) {
  // A line of quantity 1 without a discount: its undiscounted amount is the price itself.
  const LineTotals t = lineTotals(price, lineVatRate(vatCodeId), vatCalcMethod == 0, Currency());
  net = t.net;
  vat = t.vat;
  gross = t.net + t.vat;
}

std::string InvoiceLine::refundedSinceRefusal(int invoiceId) const {
  if (refundedLineId_ < 0 || !hasItem()) return {};
  DataSet refund;
  // A negative line total marks a refund. Ascending order names the first refund made after the
  // refunded line, and excluding this invoice lets it be saved again without refusing itself.
  if (!mainDatabase().selectRow(refund,
                                "select top 1 invoices.InvoiceNumber, items.ItemNumber from InvoiceLines inner join "
                                "invoices on invoices.InvoiceId=InvoiceLines.fkInvoiceId left join items on "
                                "items.ItemId=InvoiceLines.fkItemId where InvoiceLines.fkItemId=? and "
                                "InvoiceLines.InvoiceLineId>? and InvoiceLines.cLineTotal<0 and "
                                "InvoiceLines.fkInvoiceId<>? order by InvoiceLines.InvoiceLineId",
                                {itemId_, refundedLineId_, invoiceId}))
    return {};
  // The left join keeps the refund in the result even when the item's row is gone; the number then
  // comes from the line.
  const int itemNumber = refund.fieldByName("ItemNumber").isNull() ? cachedItemNumber_
                                                                   : refund.fieldByName("ItemNumber").asInteger();
  return "Item " + std::to_string(itemNumber) + " has already been refunded on invoice " +
         std::to_string(refund.fieldByName("InvoiceNumber").asInteger());
}

void InvoiceLine::recalculate() {
  const Currency rate = lineVatRate(vatCodeId_);
  const bool addVat = vatCalcMethod_ == 0;  // every other method: VAT already in the price
  const Currency undiscounted = Currency::fromDouble(static_cast<double>(quantity_)) * price_;
  // The discount is measured on the gross, so VAT is added first when the price lacks it: 2 at
  // 50.00 and 20% gives 120.00, and a 10% discount is 12.00.
  const Currency undiscountedGross =
      addVat && !rate.isZero() ? addPercentage(undiscounted, rate) : undiscounted;

  // On a refund a percentage is already negative and shrinks it unaided. A fixed amount is not:
  // 10.00 off -100.00 at a zero rate gives -110.00, or -90.00 once the sign is turned.
  Currency discountGross = discount_.getDiscountValue(undiscountedGross);
  // A fixed discount on a refund line shrinks the refund when the organisation says so.
  if (discount_.getType() == Discount::kAmount && undiscounted < Currency() &&
      remoteOptions.InvertNegativeInvoiceLineDiscounts)
    discountGross = -discountGross;

  const LineTotals t = lineTotals(undiscounted, rate, addVat, discountGross);
  cSubTotal_ = t.net;
  cTaxTotal_ = t.vat;
  cLineTotal_ = t.net + t.vat;
  cDiscountNetTotal_ = t.discountNet;
  cDiscountGrossTotal_ = t.discountGross;
}

// Changes a field and recalculates; when the totals cannot be held the line stays as it was.
template <typename T>
void InvoiceLine::change(T& field, T value) {
  // The whole line is copied because recalculate writes several totals. The field must be a member
  // of this line, since restoring the line is what restores it.
  const InvoiceLine before = *this;
  field = value;
  try {
    recalculate();
  } catch (...) {
    *this = before;
    // The same exception goes on to the caller, who learns that the value was refused.
    throw;
  }
}

void InvoiceLine::setQuantity(float quantity) { change(quantity_, quantity); }

void InvoiceLine::setPrice(Currency price) { change(price_, price); }

void InvoiceLine::setVatCodeId(int vatCodeId) { change(vatCodeId_, vatCodeId); }

void InvoiceLine::setVatCalcMethod(int vatCalcMethod) { change(vatCalcMethod_, vatCalcMethod); }

void InvoiceLine::setItemId(int itemId) {
  const int previous = itemId_;
  itemId_ = itemId == -1 ? remoteOptions.NoItemId : itemId;
  // A refund line given another item no longer refunds the stored line it was copied from.
  if (itemId_ != previous) refundedLineId_ = -1;
  // Cleared even when the id is unchanged, so setting the same item again forces fresh lookups.
  // The totals do not depend on the item and need no recalculation.
  cachedItemNumber_ = -2;
  cachedItemLocationName_.clear();
  cachedItemStatusName_.clear();
  cachedItemDiscarded_ = false;
  cachedDualPrices_ = 0;
}

// A fixed discount of 20.00 net that leaves 80.00 shows as 25%, not 20%. When nothing is left
// after the discount the answer is 100, which also avoids a division by zero.
Currency InvoiceLine::effectiveDiscountPercentage() const {
  if (discount_.getType() == Discount::kNone) return Currency();
  if (discount_.getType() == Discount::kPercentage) return discount_.getPercentage();
  if (cDiscountNetTotal_.isZero()) return Currency();
  if (cSubTotal_.isZero()) return Currency(100);
  return Currency::fromDouble(cDiscountNetTotal_.toDouble() / cSubTotal_.toDouble() * 100.0);
}

// Both forms of "no item" are tested, the raw -1 and the organisation's NoItemId.
bool InvoiceLine::hasItem() const { return itemId_ != -1 && itemId_ != remoteOptions.NoItemId; }

std::string InvoiceLine::getItemNumberText() const {
  if (!hasItem()) return "-";
  const int number = ::getItemNumber(itemId_);
  return number == -1 ? "-" : std::to_string(number);
}

int InvoiceLine::getItemNumber() {
  // Only -2 means not looked up yet. A lookup that answers -1 is kept as well and not repeated.
  if (cachedItemNumber_ == -2) cachedItemNumber_ = ::getItemNumber(itemId_);
  return cachedItemNumber_;
}

std::string InvoiceLine::getItemLocationName() {
  // Empty text is the mark for not read yet, so an item whose location name is empty is asked for
  // again on each call.
  if (cachedItemLocationName_.empty()) cachedItemLocationName_ = ::getItemLocationName(itemId_);
  return cachedItemLocationName_;
}

// Where "-" is returned, discarded is left untouched, so the caller sets it beforehand as
// getItemStatusName does.
std::string InvoiceLine::getItemStatusText(bool& discarded) {
  if (!hasItem()) return "-";
  if (quickCreated_) {
    discarded = false;
    return "(create new item)";
  }
  if (cachedItemStatusName_.empty()) {
    DataSet ds;
    if (!mainDatabase().selectRow(ds,
                                  "select ItemStatusName, discarded from ItemStatus where ItemStatusId in (select "
                                  "fkItemStatusId from items where ItemId=?)",
                                  {itemId_}))
      return "-";
    cachedItemStatusName_ = ds.fieldByName("ItemStatusName").asString();
    cachedItemDiscarded_ = ds.fieldByName("discarded").asBoolean();
  }
  discarded = cachedItemDiscarded_;
  return cachedItemStatusName_;
}

std::string InvoiceLine::getItemStatusName() {
  bool discarded = false;
  return getItemStatusText(discarded);
}

bool InvoiceLine::itemHasDualPrices() {
  // 0 is unknown, 1 the same price, 2 a different second price; setItemId puts it back to 0.
  if (cachedDualPrices_ == 0) cachedDualPrices_ = isItemPrice2Different(itemId_) ? 2 : 1;
  return cachedDualPrices_ == 2;
}
