/*
 * Turns an item data query into a SQL statement, turns the result rows into list cells, and stores
 * the query as a sectioned text file. A query should pass checkItemDataQuery before
 * buildItemDataStatement sees it, since the builder tests neither the kind nor an empty list of
 * item types. The result set then goes to ItemDataRowReader, which finds each output column by the
 * field name held in the itemDataColumns table, so the select list and that table have to change
 * together. Files go through QueryFileText, with itemDataQueryFileText and parseItemDataQueryFile
 * as mirror images that must agree on section and key names.
 */
#include "reports/itemdataquery.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QSaveFile>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <memory>
#include <unordered_map>

#include "core/remoteoptions.h"
#include "database/dataset.h"
#include "invoices/invoiceline.h"
#include "platform/qtext.h"
#include "ui/recordlist.h"
#include "values/currencytext.h"
#include "values/datetimetext.h"
#include "values/texthelpers.h"

// ---- the settings ----------------------------------------------------------------------------

ItemDataQuery newItemDataQuery(DateTime now, int snapshotStatusId) {
  // Settings not assigned here keep the defaults ItemDataQuery gives them.
  ItemDataQuery q;
  const DateTime today = now.date();
  // The time of day is dropped first, so both ranges run from the day 30 days back up to today,
  // whatever the hour.
  q.newItemsStartDate = q.discardedStartDate = today.addDays(-30);
  q.newItemsEndDate = q.discardedEndDate = today;
  q.snapshotDate = today;
  q.snapshotStatusId = snapshotStatusId;
  return q;
}

// These words are stored in query files and read back by queryTypeFromText, so a change to one has
// to be made in both. A kind outside the three is written as "unknown", which reads back as -1.
std::string queryTypeToText(int kind) {
  switch (kind) {
    case kNewItemsQuery:
      return "New Items";
    case kDiscardedItemsQuery:
      return "Discarded Items";
    case kSnapshotQuery:
      return "Snapshot";
    default:
      return "unknown";
  }
}

// The comparison is exact in case, except that the snapshot word is accepted in two spellings.
// Callers get -1 for other text and have to deal with it themselves.
int queryTypeFromText(const std::string& text) {
  if (text == "New Items") return kNewItemsQuery;
  if (text == "Discarded Items") return kDiscardedItemsQuery;
  if (text == "Snapshot" || text == "snapshot") return kSnapshotQuery;
  return -1;
}

// The tests run in order of precedence: a snapshot is reported as such even when its category has
// no item types.
ItemDataQueryCheck checkItemDataQuery(const ItemDataQuery& query) {
  if (query.kind == kSnapshotQuery) return ItemDataQueryCheck::Snapshot;
  if (query.kind != kNewItemsQuery && query.kind != kDiscardedItemsQuery) return ItemDataQueryCheck::UnknownKind;
  // A category of -1 means no restriction, so an empty type list is fine there. With a category
  // chosen, an empty list would make buildItemDataStatement write "and ()", which is not valid
  // SQL.
  if (query.categoryId != -1 && query.itemTypeIds.empty()) return ItemDataQueryCheck::NoItemTypes;
  return ItemDataQueryCheck::Runnable;
}

// ---- the statement ---------------------------------------------------------------------------

namespace {

// The select list and the thirteen nested joins, as every query starts.
std::string selectText() {
  // Several names occur twice, once for the supplier and once for the invoice. The output column
  // table reads the later one under the suffix _1 (ContactNumber, then ContactNumber_1), so the
  // supplier columns must stay ahead of the invoice columns.
  static const char* const columns[] = {
      "items.FirstInvoiceId", "items.ItemPrice", "items.fkItemPriceVatCodeId", "items.ItemPriceVatCalcMethod",
      "items.ItemPrice2", "items.fkItemPriceVatCodeId", "items.ItemPrice2VatCalcMethod", "items.CostPrice",
      "items.fkCostPriceVatCodeId", "items.CostPriceVatCalcMethod", "items.ItemNumber", "items.ItemName",
      "items.ItemWeight", "items.SerialNumber", "items.DateAdded", "items.DateDiscarded", "items.GiftAidPostLetterDate",
      "items.PartsCount", "items.ModelNumber", "items.FirstInvoiceSalePrice", "items.PATNumber", "items.ElecTestDate",
      "items.ElecTestResult", "items.ElecTestedBy", "items.ElecRetestDate", "items.DateCollected",
      "items.deliveryDropDate", "items.InvoiceNumbers", "items.FirstInvoiceSalePrice",
      "ItemCategories.CategoryName", "ItemLocations.LocationName", "ItemStatus.ItemStatusName", "weights.TypeCode",
      "SupplierAddresses.title", "SupplierAddresses.FirstName", "SupplierAddresses.surname",
      "SupplierAddresses.CompanyName", "SupplierAddresses.address", "SupplierAddresses.PostCode",
      "SupplierContacts.ContactNumber", "SupplierContacts.phone", "SupplierContacts.mobile", "SupplierContacts.email",
      "SupplierContacts.MemberNum", "SupplierContacts.ValidFrom", "SupplierContacts.ValidTo",
      "SupplierContactTypes.ContactTypeName", "SupplierRegions.RegionName",
      "InvoiceContacts.ContactNumber", "InvoiceContacts.phone", "InvoiceContacts.mobile", "InvoiceContacts.email",
      "InvoiceContacts.MemberNum", "InvoiceContacts.ValidFrom", "InvoiceContacts.ValidTo",
      "InvoiceContactTypes.ContactTypeName",
      "InvoiceAddresses.address", "InvoiceAddresses.title", "InvoiceAddresses.FirstName", "InvoiceAddresses.surname",
      "InvoiceAddresses.CompanyName", "InvoiceAddresses.PostCode", "InvoiceRegions.RegionName",
      "invoices.InvoiceId", "invoices.InvoiceNumber", "invoices.InvoiceReference", "invoices.InvoiceDate",
      "invoices.SubTotal", "invoices.TaxTotal", "invoices.InvoiceTotal", "invoices.OutstandingBalance",
      "invoices.DiscountNetTotal", "invoices.DiscountGrossTotal", "weights.IncludeInReuseCredits"};
  struct Join {
    const char* words;
    const char* table;
    const char* on;
  };
  // The order matters: a join may refer only to tables already joined, so ItemCategories follows
  // weights, and each contacts alias follows its addresses alias. The inner joins drop an item
  // whose row is missing in one of those tables; the invoice side uses left joins, so an item
  // without an invoice is still listed with nulls there.
  static const Join joins[] = {
      {"INNER JOIN", "weights", "weights.WeightId=items.fkItemTypeId"},
      {"INNER JOIN", "ItemStatus", "ItemStatus.ItemStatusId=items.fkItemStatusId"},
      {"INNER JOIN", "ItemLocations", "ItemLocations.LocationId=items.fkLocationId"},
      {"INNER JOIN", "ItemCategories", "ItemCategories.CategoryId=weights.fkCategoryId"},
      {"INNER JOIN", "addresses AS SupplierAddresses", "SupplierAddresses.AddressId=items.fkSupplierAddressId"},
      {"INNER JOIN", "contacts AS SupplierContacts", "SupplierContacts.ContactId=SupplierAddresses.fkContactId"},
      {"INNER JOIN", "ContactTypes AS SupplierContactTypes",
       "SupplierContactTypes.ContactTypeId=SupplierContacts.fkContactTypeId"},
      {"INNER JOIN", "regions AS SupplierRegions", "SupplierRegions.RegionId=SupplierAddresses.fkRegionId"},
      {"LEFT JOIN", "invoices", "invoices.InvoiceId=items.FirstInvoiceId"},
      {"LEFT JOIN", "addresses AS InvoiceAddresses", "InvoiceAddresses.AddressId=invoices.fkInvoiceAddressId"},
      {"LEFT JOIN", "contacts AS InvoiceContacts", "InvoiceContacts.ContactId=InvoiceAddresses.fkContactId"},
      {"LEFT JOIN", "ContactTypes AS InvoiceContactTypes",
       "InvoiceContactTypes.ContactTypeId=InvoiceContacts.fkContactTypeId"},
      {"LEFT JOIN", "regions AS InvoiceRegions", "InvoiceRegions.RegionId=InvoiceAddresses.fkRegionId"},
  };
  std::string text = "SELECT ";
  bool first = true;
  for (const char* c : columns) {
    if (!first) text += ", ";
    text += c;
    first = false;
  }
  text += " FROM ";
  // One bracket is opened per join and each join closes one after its ON clause. With two joins
  // the text would be "((items INNER JOIN weights ON ...) INNER JOIN ItemStatus ON ...)". Taking
  // the number from the array keeps the brackets balanced when a join is added.
  text.append(std::size(joins), '(');
  text += "items";
  for (const Join& j : joins) {
    text += ' ';
    text += j.words;
    text += ' ';
    text += j.table;
    text += " ON ";
    text += j.on;
    text += ')';
  }
  return text;
}

// The status condition of either kind: the current status, or any status of the item's history.
std::string statusCondition(int statusId, int behaviour) {
  // Behaviour 1 searches the status log, so an item that once held the status is found even if it
  // has since moved on; another value compares the present status. For status 7 the second form is
  // "items.fkItemStatusId=7".
  if (behaviour == 1)
    return "items.ItemId in (select fkItemId from LOG_ItemStatusHistory where fkItemStatusId=" +
           std::to_string(statusId) + ")";
  return "items.fkItemStatusId=" + std::to_string(statusId);
}

// A percent sign on both sides lets LIKE find the text anywhere in the column: "oak" becomes
// "%oak%".
std::string pattern(const std::string& text) { return "%" + text + "%"; }

}  // namespace

// Builds the New Items statement for that kind and the Discarded Items statement for every other
// kind, so the kind has to be checked beforehand. Ids are numbers and go straight into the SQL;
// text typed by the user goes into s.values, one entry per question mark and in the same order as
// the marks.
ItemDataStatement buildItemDataStatement(const ItemDataQuery& q) {
  ItemDataStatement s;
  Query& query = s.query;
  query.append(selectText());
  query.addCondition("items.system=0", true);

  if (q.categoryId != -1) {
    // The brackets keep the alternatives together, because AND binds tighter than OR and the other
    // conditions would otherwise apply to one type alone. Types 4 and 9 give "and (
    // items.fkItemTypeId=4 or items.fkItemTypeId=9)".
    std::string types = "and (";
    for (size_t i = 0; i < q.itemTypeIds.size(); ++i) {
      if (i > 0) types += " or";
      types += " items.fkItemTypeId=" + std::to_string(q.itemTypeIds[i]);
    }
    query.append(types + ")");
  }

  if (q.kind == kNewItemsQuery) {
    // Value 1 selects the date added; other values, including the 0 a query file falls back to,
    // select the date collected.
    const std::string column = q.newItemsUseDate == 1 ? "items.DateAdded" : "items.DateCollected";
    query.addCondition(column + ">=" + dateToSqlConvert(q.newItemsStartDate), true);
    query.addCondition(column + "<=" + dateToSqlConvert(q.newItemsEndDate), true);
    if (q.newItemsStatusId != -1) query.addCondition(statusCondition(q.newItemsStatusId, q.newItemsStatusBehaviour), true);
    if (q.newItemsContactTypeId != -1)
      query.append(" and SupplierContactTypes.ContactTypeId=" + std::to_string(q.newItemsContactTypeId));
    if (!q.newItemsSupplierText.empty()) {
      query.append(" and SupplierAddresses.calc_NameAndAddress like ?");
      s.values.emplace_back(pattern(q.newItemsSupplierText));
    }
    if (q.newItemsRegionId != -1) query.append(" and SupplierAddresses.fkRegionId=" + std::to_string(q.newItemsRegionId));
    return s;
  }

  query.addCondition("items.DateDiscarded>=" + dateToSqlConvert(q.discardedStartDate), true);
  query.addCondition("items.DateDiscarded<=" + dateToSqlConvert(q.discardedEndDate), true);
  query.addCondition("ItemStatus.discarded=1", true);
  if (q.discardedStatusId != -1) query.addCondition(statusCondition(q.discardedStatusId, q.discardedStatusBehaviour), true);
  // The joined invoice tables cover just the item's first invoice. This condition and the text and
  // region conditions below go through InvoiceLines instead, so an item matches through whichever
  // invoice has a line for it, and the invoice shown in the row need not be the one that matched.
  if (q.discardedContactTypeId != -1)
    query.append(
        "and items.ItemId in (select fkItemId from InvoiceLines where fkInvoiceId in (select InvoiceId from invoices "
        "where fkInvoiceAddressId in (select AddressId from addresses where fkContactId in (select ContactId from "
        "contacts where fkContactTypeId=" +
        std::to_string(q.discardedContactTypeId) + "))))");
  if (!q.discardedText.empty()) {
    query.append(
        "and ((items.ItemId in (select fkItemId from InvoiceLines where fkInvoiceId in (select InvoiceId from "
        "invoices where fkInvoiceAddressId in (select AddressId from addresses where calc_NameAndAddress like "
        "?))))or (items.ItemId in (select fkItemId from InvoiceLines where fkInvoiceId in (select InvoiceId from "
        "invoices where InvoiceNotes like ?))))");
    // The text is looked for in the invoice address and in the invoice notes, each with its own
    // question mark, so the same pattern is added twice.
    s.values.emplace_back(pattern(q.discardedText));
    s.values.emplace_back(pattern(q.discardedText));
  }
  if (q.discardedRegionId != -1)
    query.append(
        "and items.ItemId in (select fkItemId from InvoiceLines where fkInvoiceId in (select InvoiceId from invoices "
        "where fkInvoiceAddressId in (select AddressId from addresses where fkRegionId=" +
        std::to_string(q.discardedRegionId) + ")))");
  return s;
}

// ---- the output columns ----------------------------------------------------------------------

PriceTotals computePriceTotals(Currency price, int vatCodeId, int vatCalcMethod) {
  // The split is left to an InvoiceLine holding this one price without discount, so net, tax and
  // gross in the export follow the same VAT calculation as an invoice line.
  InvoiceLine line;
  line.assign("", 1.0f, price, vatCodeId, vatCalcMethod, Discount::kNone, Currency(), Currency(),
              remoteOptions.NoDiscountReasonId, remoteOptions.NoItemId, -2, "", "", false, 0);
  return {line.getSubTotal(), line.getTaxTotal(), line.getLineTotal()};
}

std::string formatExportDate(DateTime date) {
  // The empty date stands for "not set" and becomes an empty cell; the time of day is ignored in
  // the comparison.
  if (date.date() == DateTime::emptyDate()) return {};
  return dateToIsoText(date);
}

// ItemDataRowReader uses a column's id as an index into this table, so ids must run from 0 without
// gaps and equal the row's position. The table is built on first use and lives until the program
// ends, which lets the reader keep pointers into it.
const std::vector<itemDataColumn_t>& itemDataColumns() {
  using F = ItemDataForm;
  // The last number is -1 for a column read from a result field. From 0 to 8 it names a computed
  // amount: divided by 3 it gives the price (item price, second price, cost price), and the
  // remainder gives net, tax or gross. So 5 is price 1, remainder 2: the gross of the second
  // price. The flag before it marks columns that show "-" for an item without an invoice.
  static const std::vector<itemDataColumn_t> columns = {
      {0, "Item Number", "ItemNumber", F::Text, false, -1},
      {1, "Item Name", "ItemName", F::Text, false, -1},
      {2, "Item Weight", "ItemWeight", F::Text, false, -1},
      {3, "Serial Number", "SerialNumber", F::Text, false, -1},
      {4, "Date Added", "DateAdded", F::Date, false, -1},
      {5, "Date Discarded", "DateDiscarded", F::Date, false, -1},
      {6, "GA Post Sale Letter Date", "GiftAidPostLetterDate", F::Date, false, -1},
      {7, "Parts Count", "PartsCount", F::Text, false, -1},
      {8, "Model Number", "ModelNumber", F::Text, false, -1},
      {9, "Item Sale Price", "FirstInvoiceSalePrice", F::Text, false, -1},
      {10, "PAT Number", "PATNumber", F::Text, false, -1},
      {11, "Elec Test Date", "ElecTestDate", F::Date, false, -1},
      {12, "Elec Test Result", "ElecTestResult", F::Text, false, -1},
      {13, "Elec Tested By", "ElecTestedBy", F::Text, false, -1},
      {14, "Elec Retest Date", "ElecRetestDate", F::Date, false, -1},
      {15, "Date Collected", "DateCollected", F::Date, false, -1},
      {16, "Item Price Net", "", F::Money, false, 0},
      {17, "Item Price Tax", "", F::Money, false, 1},
      {18, "Item Price Gross", "", F::Money, false, 2},
      {19, "Item Price 2 Net", "", F::Money, false, 3},
      {20, "Item Price 2 Tax", "", F::Money, false, 4},
      {21, "Item Price 2 Gross", "", F::Money, false, 5},
      {22, "Cost Price Net", "", F::Money, false, 6},
      {23, "Cost Price Tax", "", F::Money, false, 7},
      {24, "Cost Price Gross", "", F::Money, false, 8},
      {25, "Delivery Date", "deliveryDropDate", F::Date, false, -1},
      {26, "Invoices", "InvoiceNumbers", F::Text, false, -1},
      {27, "Type Code", "TypeCode", F::Text, false, -1},
      {28, "Status", "ItemStatusName", F::Text, false, -1},
      {29, "Location", "LocationName", F::Text, false, -1},
      {30, "Category", "CategoryName", F::Text, false, -1},
      {31, "Sup Contact", "ContactNumber", F::Text, false, -1},
      {32, "Sup Type", "ContactTypeName", F::Text, false, -1},
      {33, "Sup Title", "title", F::Text, false, -1},
      {34, "Sup First Name", "FirstName", F::Text, false, -1},
      {35, "Sup Surname", "surname", F::Text, false, -1},
      {36, "Sup Company", "CompanyName", F::Text, false, -1},
      {37, "Sup Address", "address", F::OneLine, false, -1},
      {38, "Sup Post Code", "PostCode", F::Text, false, -1},
      {39, "Sup Region", "RegionName", F::Text, false, -1},
      {40, "Sup Phone", "phone", F::Text, false, -1},
      {41, "Sup Mobile", "mobile", F::Text, false, -1},
      {42, "Sup Email", "email", F::Text, false, -1},
      {43, "Sup Member Num", "MemberNum", F::Text, false, -1},
      {44, "Sup Member Start", "ValidFrom", F::Date, false, -1},
      {45, "Sup Member End", "ValidTo", F::Date, false, -1},
      {46, "Inv Number", "InvoiceNumber", F::Text, true, -1},
      {47, "Inv Ref", "InvoiceReference", F::Text, true, -1},
      {48, "Inv Date", "InvoiceDate", F::Date, true, -1},
      {49, "Inv Net", "SubTotal", F::Text, true, -1},
      {50, "Inv Tax", "TaxTotal", F::Text, true, -1},
      {51, "Inv Gross", "InvoiceTotal", F::Text, true, -1},
      {52, "Inv Sale Price", "FirstInvoiceSalePrice", F::Text, true, -1},
      {53, "Inv Outstanding", "OutstandingBalance", F::Text, true, -1},
      {54, "Inv Discount Net", "DiscountNetTotal", F::Text, true, -1},
      {55, "Inv Discount Gross", "DiscountGrossTotal", F::Text, true, -1},
      {56, "Inv Contact", "ContactNumber_1", F::Text, true, -1},
      {57, "Inv Type", "ContactTypeName_1", F::Text, true, -1},
      {58, "Inv Title", "title_1", F::Text, true, -1},
      {59, "Inv First Name", "FirstName_1", F::Text, true, -1},
      {60, "Inv Surname", "surname_1", F::Text, true, -1},
      {61, "Inv Company", "CompanyName_1", F::Text, true, -1},
      {62, "Inv Address", "address_1", F::OneLine, true, -1},
      {63, "Inv Post Code", "PostCode_1", F::Text, true, -1},
      {64, "Inv Region", "RegionName_1", F::Text, true, -1},
      {65, "Inv Phone", "phone_1", F::Text, true, -1},
      {66, "Inv Mobile", "mobile_1", F::Text, true, -1},
      {67, "Inv Email", "email_1", F::Text, true, -1},
      {68, "Inv Member Num", "MemberNum_1", F::Text, true, -1},
      {69, "Inv Member Start", "ValidFrom_1", F::Date, true, -1},
      {70, "Inv Member End", "ValidTo_1", F::Date, true, -1},
      {71, "Inv Ident", "InvoiceId", F::Text, true, -1},
      {72, "Include In Reuse Credits", "IncludeInReuseCredits", F::YesOrEmpty, false, -1},
  };
  return columns;
}

namespace {

// The price splits of one read: stock holds many items at one price, so each split of a price,
// VAT code and method is made once.
class PriceSplitCache {
 public:
  // The reference stays valid while more splits are added, since an unordered_map does not move
  // its elements when it grows. The row reader relies on this: it holds three results at once, and
  // obtaining the second or third may enlarge the map.
  const PriceTotals& split(Currency price, int vatCodeId, int vatCalcMethod) {
    // The raw integer of the price is used, so equal amounts compare exactly.
    const Key key{price.raw(), vatCodeId, vatCalcMethod};
    auto found = splits_.find(key);
    if (found == splits_.end()) found = splits_.emplace(key, computePriceTotals(price, vatCodeId, vatCalcMethod)).first;
    return found->second;
  }

 private:
  struct Key {
    int64_t raw;
    int vatCodeId;
    int method;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      // The VAT code is shifted by 20 bits to keep it clear of the small method number: with a
      // price of 0, code 3 and method 1 give 3145728 ^ 1 = 3145729. Going through uint32_t first
      // stops a negative code or method from filling the upper half with ones.
      const uint64_t h = static_cast<uint64_t>(k.raw) * 0x9E3779B97F4A7C15ull ^
                         (static_cast<uint64_t>(static_cast<uint32_t>(k.vatCodeId)) << 20) ^
                         static_cast<uint64_t>(static_cast<uint32_t>(k.method));
      // Folds the high bits into the low ones, which matter most when a bucket is picked.
      return static_cast<size_t>(h ^ (h >> 31));
    }
  };
  std::unordered_map<Key, PriceTotals, KeyHash> splits_;
};

}  // namespace

struct ItemDataRowReader::Splits {
  // The cache belongs to the reader, so a reader whose read is called several times reuses the
  // splits made earlier.
  PriceSplitCache cache;
};

ItemDataRowReader::ItemDataRowReader(std::vector<int> shownColumnIds)
    : shownIds_(std::move(shownColumnIds)), splits_(std::make_unique<Splits>()) {}

// Defined here, after Splits is complete, because unique_ptr needs the full type to delete it.
ItemDataRowReader::~ItemDataRowReader() = default;

// Works in two steps: the shown columns are matched to result fields once, then each remaining row
// of the data set is turned into one line with a cell per shown id, in the order of the ids.
// Reading starts at the current row and leaves the data set at its end.
void ItemDataRowReader::read(DataSet& ds, RecordListRows& lines) {
  const std::vector<itemDataColumn_t>& table = itemDataColumns();
  struct Shown {
    const itemDataColumn_t* column;
    int field;  // -1: no such result column, an empty cell
  };
  std::vector<Shown> shown;
  shown.reserve(shownIds_.size());
  bool anyPrice = false;
  for (int id : shownIds_) {
    // An id outside the table still takes a place and gives an empty cell; skipping it would shift
    // the later cells under the wrong headings. kItemDataColumnCount must not exceed the 73 rows
    // of the table, or the index below would run past its end.
    if (id < 0 || id >= kItemDataColumnCount) {
      shown.push_back({nullptr, -1});
      continue;
    }
    const itemDataColumn_t& c = table[static_cast<size_t>(id)];
    // Price columns have no source field and are computed from several, so no lookup is made for
    // them.
    shown.push_back({&c, c.price >= 0 ? -1 : ds.findField(c.source)});
    anyPrice |= c.price >= 0;
  }
  // These fields are needed whatever columns are shown: the number is the line's key, the invoice
  // id decides the "-" cells, and the rest feed the price splits.
  const int cInvoiceId = ds.findField("FirstInvoiceId"), cNumber = ds.findField("ItemNumber"),
            cPrice = ds.findField("ItemPrice"), cPriceVat = ds.findField("fkItemPriceVatCodeId"),
            cPriceMethod = ds.findField("ItemPriceVatCalcMethod"), cPrice2 = ds.findField("ItemPrice2"),
            cPrice2Method = ds.findField("ItemPrice2VatCalcMethod"), cCost = ds.findField("CostPrice"),
            cCostVat = ds.findField("fkCostPriceVatCodeId"), cCostMethod = ds.findField("CostPriceVatCalcMethod");
  // A field absent from the result reads as 0, or as a zero amount in the next helper.
  auto integer = [&ds](int column) { return column < 0 ? 0 : ds.field(column).asInteger(); };
  auto money = [&ds](int column) { return column < 0 ? Currency() : ds.field(column).asCurrency(); };

  PriceSplitCache& splits = splits_->cache;
  const PriceTotals none{};
  for (; !ds.eof(); ds.next()) {
    // The pointers start at a zero split, so they are valid even when no price column is shown and
    // the splits are skipped.
    const PriceTotals* prices[3] = {&none, &none, &none};
    if (anyPrice) {
      const int vatCodeId = integer(cPriceVat);
      prices[0] = &splits.split(money(cPrice), vatCodeId, integer(cPriceMethod));
      // The second price has no VAT code of its own: it is priced with the first price's.
      prices[1] = &splits.split(money(cPrice2), vatCodeId, integer(cPrice2Method));
      prices[2] = &splits.split(money(cCost), integer(cCostVat), integer(cCostMethod));
    }
    // An item without an invoice carries a special id from the options, so this is a comparison
    // with that id and not a test for null.
    const bool noInvoice = integer(cInvoiceId) == remoteOptions.NoInvoiceId;
    lines.addRow(integer(cNumber));
    for (const Shown& s : shown) {
      if (!s.column) {
        lines.addCell(std::string_view());
        continue;
      }
      const itemDataColumn_t& c = *s.column;
      // Tested before the field is read, so such an item shows "-" in place of an empty cell, and
      // in "Inv Sale Price" in place of the amount on the item itself.
      if (c.invoiceSide && noInvoice) {
        lines.addCell("-");
        continue;
      }
      // Has to come before the test for a missing field, because price columns also carry field -1
      // and would otherwise come out empty.
      if (c.price >= 0) {
        const PriceTotals& p = *prices[c.price / 3];
        const Currency amounts[3] = {p.net, p.tax, p.gross};
        lines.addCell(formatCurrency(amounts[c.price % 3], false));
        continue;
      }
      if (s.field < 0) {
        lines.addCell(std::string_view());
        continue;
      }
      const Field f = ds.field(s.field);
      switch (c.form) {
        case ItemDataForm::Date:
          // A missing invoice-side row has no date at all: an empty cell, as for the empty date.
          lines.addCell(f.isNull() ? std::string() : formatExportDate(f.asDateTime()));
          break;
        case ItemDataForm::OneLine:
          lines.addCell(addressToSingleLine(f.asString()));
          break;
        case ItemDataForm::YesOrEmpty:
          lines.addCell(f.asBoolean() ? "Yes" : "");
          break;
        default:
          lines.addCell(f.asString());
      }
    }
  }
}

// Makes a new reader for the call, so price splits are not carried over to the next one. Rows read
// in several portions are better served by one ItemDataRowReader.
void readItemDataRows(DataSet& ds, const std::vector<int>& shownColumnIds, RecordListRows& lines) {
  ItemDataRowReader(shownColumnIds).read(ds, lines);
}

// ---- query files -----------------------------------------------------------------------------

namespace {

// Sizes are compared first, so the second text is never read past its end. The cast to unsigned
// char is needed because tolower is undefined for negative char values, which bytes above 127 can
// be.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Returns a view into the text it was given, so that text has to outlive the result.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// A value on one line: the format has no escape for a line break.
std::string oneLine(const std::string& value) {
  std::string out = value;
  for (size_t i = 0; i < out.size(); ++i) {
    // A CR LF pair is reduced to its CR first and so becomes one space, not two: "a\r\nb" gives "a
    // b". Left in place, the break would make parse read the rest of the value as a separate line.
    if (out[i] == '\r' && i + 1 < out.size() && out[i + 1] == '\n') out.erase(i + 1, 1);
    if (out[i] == '\r' || out[i] == '\n') out[i] = ' ';
  }
  return out;
}

}  // namespace

// Replaces what the object held. Blank lines, lines starting with a semicolon, lines without "="
// and entries ahead of the first section are skipped without an error, so damaged text yields
// fewer entries and not a failure.
void QueryFileText::parse(std::string_view text) {
  sections_.clear();
  Section* current = nullptr;
  size_t at = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;  // a byte order mark, as some editors save
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    // Steps over the line break; after a last line without one it lands beyond the size, which
    // ends the loop.
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string_view bare = trimmed(line);
    if (bare.empty() || bare.front() == ';') continue;
    if (bare.front() == '[') {
      const size_t close = bare.find(']');
      // Without a closing bracket the name runs to the end of the line.
      sections_.push_back({std::string(trimmed(bare.substr(1, close == std::string_view::npos ? std::string_view::npos
                                                                                                : close - 1))),
                           {}});
      // The pointer is good only until the next section is added, since the vector may move its
      // elements; it is set anew after each push_back for that reason.
      current = &sections_.back();
      continue;
    }
    const size_t equals = line.find('=');
    if (!current || equals == std::string_view::npos) continue;
    // The first "=" divides the line, so a value may contain more of them. The key is trimmed but
    // the value keeps its spaces: "title = Old chairs" gives the key "title" and the value " Old
    // chairs". Readers of numbers and dates trim for themselves.
    current->entries.push_back({std::string(trimmed(line.substr(0, equals))), std::string(line.substr(equals + 1))});
  }
}

// The first matching entry wins, and sections that share a name are searched one after another. A
// key present with nothing after "=" gives an empty string, which differs from nullopt for a key
// that is absent.
std::optional<std::string> QueryFileText::value(std::string_view section, std::string_view key) const {
  for (const Section& s : sections_) {
    if (!equalsIgnoringCase(s.name, section)) continue;
    for (const Entry& e : s.entries)
      if (equalsIgnoringCase(e.key, key)) return e.value;
  }
  return std::nullopt;
}

// Keys come in file order, with repeats kept and from all sections of that name; the caller sorts
// out duplicates.
std::vector<std::string> QueryFileText::keys(std::string_view section) const {
  std::vector<std::string> out;
  for (const Section& s : sections_)
    if (equalsIgnoringCase(s.name, section))
      for (const Entry& e : s.entries) out.push_back(e.key);
  return out;
}

void QueryFileText::addSection(const std::string& name) { sections_.push_back({name, {}}); }

// The value goes into the section added last, so addSection has to be called before the values
// that belong to it.
void QueryFileText::addValue(const std::string& key, const std::string& value) {
  if (sections_.empty()) addSection("");
  sections_.back().entries.push_back({key, oneLine(value)});
}

std::string QueryFileText::text() const {
  std::string out;
  for (const Section& s : sections_) {
    out += "[" + s.name + "]\r\n";
    for (const Entry& e : s.entries) out += e.key + "=" + e.value + "\r\n";
    out += "\r\n";
  }
  return out;
}

namespace {

// The computer's short date form with the year in four digits: a two-digit year would come back
// in another century.
QString fourDigitYearFormat() {
  // Rewrites each run of y as exactly four, so "dd/MM/yy" becomes "dd/MM/yyyy", and a format
  // already using four stays as it is.
  const QString format = QLocale::system().dateFormat(QLocale::ShortFormat);
  QString out;
  bool quoted = false;
  for (qsizetype i = 0; i < format.size();) {
    const QChar c = format[i];
    // Text in single quotes is literal, so a y inside it must be copied and not taken for a year.
    // A doubled quote flips the flag twice and leaves it unchanged.
    if (c == '\'') quoted = !quoted;
    if (!quoted && c == 'y') {
      qsizetype n = 0;
      while (i + n < format.size() && format[i + n] == 'y') ++n;
      out += "yyyy";
      i += n;
      continue;
    }
    out += c;
    ++i;
  }
  return out;
}

const char* const kTimeFormat = "HH:mm:ss";

}  // namespace

// The time is added only when it is not midnight, so a plain day is stored without one.
// parseQueryFileDate tries both forms.
std::string queryFileDateText(DateTime date) {
  const QDateTime dt = date.toQDateTime();
  QString text = QLocale::system().toString(dt.date(), fourDigitYearFormat());
  if (dt.time() != QTime(0, 0)) text += " " + dt.time().toString(kTimeFormat);
  return fromQ(text);
}

std::optional<DateTime> parseQueryFileDate(const std::string& text) {
  // Trimmed because the file parser keeps the spaces around a value.
  const QString t = toQ(std::string(trimmed(text)));
  if (t.isEmpty()) return std::nullopt;
  const QLocale locale = QLocale::system();
  const QString format = fourDigitYearFormat();
  // The computer's own form comes first, since that is what queryFileDateText writes. Each attempt
  // has to match the whole text, so a value with a time fails here and is picked up by the next
  // one.
  QDate date = locale.toDate(t, format);
  if (date.isValid()) return DateTime::fromQDate(date);
  QDateTime withTime = locale.toDateTime(t, format + " " + kTimeFormat);
  if (withTime.isValid()) return DateTime::fromQDateTime(withTime);
  // The form that no computer reads differently.
  date = QDate::fromString(t, "yyyy-MM-dd");
  if (date.isValid()) return DateTime::fromQDate(date);
  withTime = QDateTime::fromString(t, QString("yyyy-MM-dd ") + kTimeFormat);
  if (withTime.isValid()) return DateTime::fromQDateTime(withTime);
  return std::nullopt;
}

namespace {

const char* const kFileId = "Quenlow Data Query";

// Reading accepts three ids, while writing uses just the first. The comparison is exact in case,
// unlike that of section and key names.
bool knownFileId(const std::string& id) {
  return id == kFileId || id == "Quenlow Report" || id == "Ardmere KX Report";
}

// Gives typed access to a parsed file with a fallback for each value, so a missing or unreadable
// setting does not stop the rest from loading. It holds a reference, so the QueryFileText must
// outlive it.
class QueryFileReader {
 public:
  explicit QueryFileReader(const QueryFileText& file) : file_(file) {}
  std::string text(const char* section, const char* key) const { return file_.value(section, key).value_or(""); }
  int integer(const char* section, const char* key, int fallback) const {
    const std::optional<std::string> v = file_.value(section, key);
    if (!v) return fallback;
    const std::string_view t = trimmed(*v);
    int out = 0;
    const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), out);
    // from_chars stops at the first character that is not part of the number, so the end is
    // checked as well: "12" gives 12, while "12a", an empty value or a number too large for an int
    // gives the fallback.
    return error == std::errc() && end == t.data() + t.size() && !t.empty() ? out : fallback;
  }
  DateTime date(const char* section, const char* key, DateTime fallback) const {
    const std::optional<std::string> v = file_.value(section, key);
    if (!v) return fallback;
    // An unreadable date is treated like a missing one.
    return parseQueryFileDate(*v).value_or(fallback);
  }

 private:
  const QueryFileText& file_;
};

}  // namespace

// Every setting is written, including those of the query pages not in use, so the file restores
// all pages. A name changed here must also change in parseItemDataQueryFile, or the setting
// quietly falls back to its default on loading.
std::string itemDataQueryFileText(const ItemDataQuery& q) {
  QueryFileText f;
  auto number = [&f](const std::string& key, int value) { f.addValue(key, std::to_string(value)); };
  auto date = [&f](const std::string& key, DateTime value) { f.addValue(key, queryFileDateText(value)); };
  f.addSection("file");
  f.addValue("ID", kFileId);
  f.addValue("version", "1");
  f.addSection("query");
  f.addValue("title", q.title);
  f.addValue("type", queryTypeToText(q.kind));
  f.addSection("category");
  number("CategoryId", q.categoryId);
  f.addSection("SelectedItemTypes");
  // The reader ignores numbered keys at or above this count, so it has to equal the number of
  // entries written below it.
  number("SelectedItemTypesCount", static_cast<int>(q.itemTypeIds.size()));
  for (size_t i = 0; i < q.itemTypeIds.size(); ++i) number("SelectedItemType" + std::to_string(i), q.itemTypeIds[i]);
  f.addSection("NewItems");
  number("UseDate", q.newItemsUseDate);
  date("StartDate", q.newItemsStartDate);
  date("EndDate", q.newItemsEndDate);
  number("StatusId", q.newItemsStatusId);
  number("StatusBehaviour", q.newItemsStatusBehaviour);
  number("ContactTypeId", q.newItemsContactTypeId);
  f.addValue("SupplierAddress", q.newItemsSupplierText);
  number("RegionId", q.newItemsRegionId);
  f.addSection("DiscardedItems");
  date("StartDate", q.discardedStartDate);
  date("EndDate", q.discardedEndDate);
  number("StatusId", q.discardedStatusId);
  number("StatusBehaviour", q.discardedStatusBehaviour);
  number("ContactTypeId", q.discardedContactTypeId);
  f.addValue("DeliveryAddress", q.discardedText);
  number("RegionId", q.discardedRegionId);
  f.addSection("Snapshot");
  date("Date", q.snapshotDate);
  number("StatusId", q.snapshotStatusId);
  return f.text();
}

// The result is gathered in a local query and moved out at the end, so the caller's query is
// untouched when false is returned. False means the file id is not a known one; other missing or
// unreadable values take defaults.
bool parseItemDataQueryFile(std::string_view text, DateTime now, ItemDataQuery& query) {
  QueryFileText f;
  f.parse(text);
  if (!knownFileId(std::string(trimmed(f.value("file", "ID").value_or(""))))) return false;
  const QueryFileReader r(f);
  // The same 30-day range that newItemDataQuery gives, used where a file holds no readable date.
  const DateTime today = now.date(), monthAgo = today.addDays(-30);
  ItemDataQuery q;
  q.title = r.text("query", "title");
  // An unknown or missing type gives -1, which max raises to 0, so a loaded query never carries -1
  // as its kind.
  q.kind = std::max(queryTypeFromText(std::string(trimmed(r.text("query", "type")))), 0);
  q.categoryId = r.integer("category", "CategoryId", -1);
  if (q.categoryId != -1) {
    // Only the numbered keys the file holds are read, in number order, those below the count:
    // the count alone is no reason to look for keys that are not there.
    const int count = r.integer("SelectedItemTypes", "SelectedItemTypesCount", 0);
    std::vector<int> numbers;
    for (const std::string& key : f.keys("SelectedItemTypes")) {
      constexpr std::string_view prefix = "SelectedItemType";
      // The name must be longer than the prefix. "SelectedItemTypesCount" passes this test too,
      // but its remainder "sCount" is no number and is rejected below.
      if (key.size() <= prefix.size() || !equalsIgnoringCase(std::string_view(key).substr(0, prefix.size()), prefix))
        continue;
      const std::string_view digits = std::string_view(key).substr(prefix.size());
      if (digits.size() > 1 && digits.front() == '0') continue;  // not a name the writer makes
      int n = 0;
      const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
      // The whole remainder must be a number below the count. With a count of 3, the keys numbered
      // 2, 0 and 7 leave 2 and 0, which the sort turns into 0, 2.
      if (error == std::errc() && end == digits.data() + digits.size() && n >= 0 && n < count) numbers.push_back(n);
    }
    std::sort(numbers.begin(), numbers.end());
    // A repeated key would otherwise add its id twice, because value() returns the first entry for
    // both.
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    for (const int n : numbers) {
      const std::string key = "SelectedItemType" + std::to_string(n);
      const int id = r.integer("SelectedItemTypes", key.c_str(), -1);
      // An entry that is missing its number, or holds -1, is left out, so the list can end up
      // shorter than the count and even empty; checkItemDataQuery then reports NoItemTypes.
      if (id != -1) q.itemTypeIds.push_back(id);
    }
  }
  q.newItemsUseDate = r.integer("NewItems", "UseDate", 0);
  q.newItemsStartDate = r.date("NewItems", "StartDate", monthAgo);
  q.newItemsEndDate = r.date("NewItems", "EndDate", today);
  q.newItemsStatusId = r.integer("NewItems", "StatusId", -1);
  // The fallback 0 means the item's present status, not its history.
  q.newItemsStatusBehaviour = r.integer("NewItems", "StatusBehaviour", 0);
  q.newItemsContactTypeId = r.integer("NewItems", "ContactTypeId", -1);
  q.newItemsSupplierText = r.text("NewItems", "SupplierAddress");
  q.newItemsRegionId = r.integer("NewItems", "RegionId", -1);
  q.discardedStartDate = r.date("DiscardedItems", "StartDate", monthAgo);
  q.discardedEndDate = r.date("DiscardedItems", "EndDate", today);
  q.discardedStatusId = r.integer("DiscardedItems", "StatusId", -1);
  q.discardedStatusBehaviour = r.integer("DiscardedItems", "StatusBehaviour", 0);
  q.discardedContactTypeId = r.integer("DiscardedItems", "ContactTypeId", -1);
  q.discardedText = r.text("DiscardedItems", "DeliveryAddress");
  q.discardedRegionId = r.integer("DiscardedItems", "RegionId", -1);
  q.snapshotDate = r.date("Snapshot", "Date", today);
  q.snapshotStatusId = r.integer("Snapshot", "StatusId", -1);
  query = std::move(q);
  return true;
}

// QSaveFile writes to a temporary file and puts it in place on commit, so a failed save leaves an
// existing query file as it was.
bool writeItemDataQueryFile(const std::string& path, const ItemDataQuery& query) {
  QSaveFile file(toQ(path));
  // Opened without text mode, because the text already has CR LF line ends.
  if (!file.open(QIODevice::WriteOnly)) return false;
  const std::string text = itemDataQueryFileText(query);
  if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) {
    file.cancelWriting();
    return false;
  }
  // Only commit makes the new file appear under its name, so its result decides whether the save
  // succeeded.
  return file.commit();
}

// Returns false both when the file can't be opened and when it is not a query file; in either case
// the query passed in keeps its settings.
bool readItemDataQueryFile(const std::string& path, DateTime now, ItemDataQuery& query) {
  QFile file(toQ(path));
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = file.readAll();
  // The view points into the byte array, which lives until parsing is over; the parser copies what
  // it keeps.
  return parseItemDataQueryFile(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), now, query);
}
