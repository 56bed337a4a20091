// The seven label kinds: each checks its printer, takes its template, reads its record, puts in
// its tags and blocks in its own order and sends the label.
#include <string>
#include <utility>
#include <vector>

#include "contacts/contactsdata.h"
#include "core/audittext.h"
#include "core/barcodeprinters.h"
#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "core/remoteoptions.h"
#include "invoices/vathelpers.h"
#include "printing/labelprint.h"
#include "printing/labeltext.h"
#include "values/currencytext.h"
#include "values/texthelpers.h"

using labelText::escape;
using labelText::formatDate;
using labelText::replaceAll;
using labelText::replaceValue;

namespace {

// Deletes the blocks of the side that does not apply: "not_" + name when the property holds,
// "is_" + name otherwise.
std::string resolveBlocks(const std::string& text, const std::string& name, bool holds) {
  return removeTaggedSections(text, (holds ? "not_" : "is_") + name);
}

bool isSetText(const std::string& text) { return !text.empty() && text != "0"; }
bool isPriced(const std::string& formatted) { return isSetText(formatted) && formatted != "0.00"; }
std::string amount(Currency value) { return formatCurrency(value, false); }

}  // namespace

bool LabelClass::printElectricalTestLabel(int itemId) {
  if (templateCode_.empty()) templateCode_ = remoteOptions.PATLabelTemplate;
  electricalTest_ = true;
  return printItemLabel(itemId);
}

bool LabelClass::printItemLabel(int itemId) {
  const bool electricalTest = electricalTest_;
  electricalTest_ = false;
  const std::string kindName = electricalTest ? "electrical test" : "item";
  if (!checkPrinter(electricalTest ? LabelKindElectricalTest : LabelKindItem, false)) return false;
  if (!loadItemTemplate(getCurrentItemLabelTemplateId())) return false;

  DataSet item;
  if (!select(item,
              "select * from (((items inner join ItemLocations on items.fkLocationId=ItemLocations.LocationId)"
              "inner join weights on items.fkItemTypeId=weights.WeightId)"
              "inner join batches on items.fkBatchId=batches.BatchId)where items.ItemId=" +
                  std::to_string(itemId),
              kindName))
    return false;
  if (item.eof()) {
    lastError_ = "Cannot print item label because the specified item was not found in the database.";
    return false;
  }
  const auto text = [&item](const char* name) { return item.fieldByName(name).asString(); };
  const auto integer = [&item](const char* name) { return item.fieldByName(name).asInteger(); };
  const auto date = [&item](const char* name) { return item.fieldByName(name).asDateTime(); };
  const auto money = [&item](const char* name) { return item.fieldByName(name).asCurrency(); };

  const int batchId = integer("fkBatchId");
  const int supplierAddressId = integer("fkSupplierAddressId");
  const int itemTypeId = integer("fkItemTypeId");
  const int giftAidStatusId = integer("fkGiftAidStatusId");
  const int partsCount = integer("PartsCount");
  const int electricalResult = integer("ElecTestResult");
  const Currency price = money("ItemPrice");
  const Currency price2 = money("ItemPrice2");
  const int vatCodeId = integer("fkItemPriceVatCodeId");
  Currency net, vat, gross, net2, vat2, gross2;
  vatHelpers::splitPrice(price, vatCodeId, integer("ItemPriceVatCalcMethod"), net, vat, gross);
  vatHelpers::splitPrice(price2, vatCodeId, integer("ItemPrice2VatCalcMethod"), net2, vat2, gross2);
  const DateTime collected = date("DateCollected");
  const bool inCollectionDrop = collected.date() != DateTime::emptyDate();

  int donorNumber = -1;
  if (supplierAddressId != remoteOptions.NoAddressId) {
    DataSet donor;
    if (!select(donor,
                "select ContactId, ContactNumber from contacts where ContactId in (select fkContactId from addresses "
                "where AddressId=" +
                    std::to_string(supplierAddressId) + ")",
                kindName))
      return false;
    if (!donor.eof()) donorNumber = donor.fieldByName("ContactNumber").asInteger();
  }
  std::string typeCode;
  {
    DataSet type;
    if (!select(type, "select TypeCode from weights where WeightId=" + std::to_string(itemTypeId), kindName))
      return false;
    if (!type.eof()) typeCode = type.fieldByName("TypeCode").asString();
  }

  const std::string name = escape(text("ItemName"));
  const std::string notes = escape(text("ItemNotes"));
  const std::string locationName = escape(text("LocationName"));
  const std::string serialNumber = escape(text("SerialNumber"));
  const std::string modelNumber = escape(text("ModelNumber"));
  const std::string patNumber = escape(text("PATNumber"));
  const std::string transferCode = escape(text("TransferCode"));
  const std::string qualityChecked = escape(text("QualityChecked"));
  typeCode = escape(typeCode);

  // One label per part when the template asks for it; a parts count below 1 still prints one.
  int labelCount = 1;
  if (itemOneLabelPerPart_ && partsCount > 1) labelCount = partsCount;
  const std::string labelCountText = std::to_string(labelCount);

  const std::string values[][2] = {
      {"[item_number]", text("ItemNumber")},
      {"[item_batch_number]", text("BatchNumber")},
      {"[item_name]", name},
      {"[item_type_code]", typeCode},
      {"[item_price]", amount(price)},
      {"[item_price_net]", amount(net)},
      {"[item_price_tax]", amount(vat)},
      {"[item_price_gross]", amount(gross)},
      {"[item_price2]", amount(price2)},
      {"[item_price2_net]", amount(net2)},
      {"[item_price2_tax]", amount(vat2)},
      {"[item_price2_gross]", amount(gross2)},
      {"[item_weight]", text("weight")},
      {"[item_location]", locationName},
      {"[item_date_added]", formatDate(date("DateAdded"))},
      {"[item_date_collected]", inCollectionDrop ? formatDate(collected) : std::string()},
      {"[item_serial_number]", serialNumber},
      {"[item_model_number]", modelNumber},
      {"[item_pat_number]", patNumber},
      {"[item_donor_number]", std::to_string(donorNumber)},
      {"[item_parts_count]", std::to_string(partsCount)},
  };
  const std::string testValues[][2] = {
      {"[item_elec_test_date]", formatDate(date("ElecTestDate"))},
      {"[item_elec_tested_by]", text("ElecTestedBy")},
      {"[item_elec_test_result]", electricalTestResultText(electricalResult)},
      {"[item_elec_retest_date]", formatDate(date("ElecRetestDate"))},
      {"[item_transfer_price]", amount(money("TransferPrice"))},
      {"[item_transfer_code]", transferCode},
      {"[item_quality_checked]", qualityChecked},
  };
  const std::pair<const char*, bool> blocks[] = {
      {"item_in_collection_drop", inCollectionDrop},
      {"item_in_batch", batchId != remoteOptions.NoBatchId},
      {"gift_aid_item", giftAidStatusId != 1},
      {"item_priced", isPriced(amount(price))},
      {"item_priced2", isPriced(amount(price2))},
      {"pat_numbered_item", isSetText(patNumber)},
      {"multiple_part_item", partsCount >= 2},
      {"serial_numbered_item", isSetText(serialNumber)},
      {"model_numbered_item", isSetText(modelNumber)},
  };
  std::vector<std::string> deletedTestBlocks;
  if (electricalResult == 1) deletedTestBlocks = {"item_elec_passed", "item_elec_failed"};
  if (electricalResult == 2) deletedTestBlocks = {"item_elec_not_tested", "item_elec_failed"};
  if (electricalResult == 3) deletedTestBlocks = {"item_elec_not_tested", "item_elec_passed"};

  for (int labelNumber = 1; labelNumber <= labelCount; ++labelNumber) {
    std::string label = replaceCommonTags(templateCode_);
    label = replaceLineTags(label, "item_name", name);
    label = replaceLineTags(label, "item_notes", notes);
    for (const auto& [tag, value] : values) label = replaceValue(label, tag, value);
    label = replaceValue(label, "[label_number]", std::to_string(labelNumber));
    label = replaceValue(label, "[label_count]", labelCountText);
    for (const auto& [tag, value] : testValues) label = replaceValue(label, tag, value);
    for (const auto& [blockName, holds] : blocks) label = resolveBlocks(label, blockName, holds);
    for (const std::string& blockName : deletedTestBlocks) label = removeTaggedSections(label, blockName);
    if (!sendLabel(printerName_, electricalTest ? "Electrical Test Label" : "Item Label", label)) return false;
  }
  return true;
}

bool LabelClass::printSoldLabel(int itemId, int itemLocationId) {
  bool localSoldLabels = false;
  {
    DataSet location;
    if (!select(location, "EXEC sp_itemLocations_selectLocalSoldLabels @locationId=" + std::to_string(itemLocationId),
                "sold"))
      return false;
    if (!location.eof()) localSoldLabels = location.fieldByName("localSoldLabels").asBoolean();
  }
  const bool printersDiffer = getRemoteSoldLabelPrinterName() != getSoldLabelPrinterName();
  if (!localSoldLabels && printersDiffer && itemLocationId < 1) {
    lastError_ = "Unable to determine item location from database (item was not found).";
    return false;
  }
  const bool remote = !localSoldLabels && printersDiffer && itemLocationId != getCurrentLocationId();
  if (!checkPrinter(remote ? LabelKindRemoteSold : LabelKindSold, true)) return false;
  if (!loadSoldTemplate(getCurrentSoldLabelTemplateId())) return false;

  std::string label = replaceCommonTags(templateCode_);
  DataSet item;
  if (!select(item,
              "select top 1 * from items inner join ItemLocations on items.fkLocationId=ItemLocations.LocationId "
              "where ItemId=" +
                  std::to_string(itemId),
              "sold"))
    return false;
  if (item.eof()) {
    lastError_ = "Cannot print sold label because the specified item does not exist.";
    return false;
  }
  const int partsCount = item.fieldByName("PartsCount").asInteger();
  const std::string name = item.fieldByName("ItemName").asString();
  label = removeTaggedSections(label, partsCount < 2 ? "is_multiple_part_item" : "not_multiple_part_item");
  label = replaceValue(label, "[item_number]", item.fieldByName("ItemNumber").asString());
  label = replaceValue(label, "[item_name]", name);
  label = replaceValue(label, "[item_location]", item.fieldByName("LocationName").asString());
  label = replaceValue(label, "[item_parts_count]", std::to_string(partsCount));
  label = replaceLineTags(label, "item_name", name);
  label = replaceLineTags(label, "item_notes", item.fieldByName("ItemNotes").asString());

  {
    DataSet invoice;
    if (!select(invoice,
                "select top 1 * from (invoices inner join addresses on "
                "invoices.fkCustomerAddressId=addresses.AddressId)inner join ItemLocations on "
                "ItemLocations.LocationId=invoices.fkLocationId where invoices.InvoiceId in (select fkInvoiceId from "
                "InvoiceLines where fkItemId=" +
                    std::to_string(itemId) + " and cLineTotal >= 0) order by invoices.InvoiceDate desc",
                "sold"))
      return false;
    if (invoice.eof()) {
      lastError_ = "Cannot print sold label because the specified item has no invoice.";
      return false;
    }
    label = replaceValue(label, "[sold_date]", formatDate(invoice.fieldByName("InvoiceDate").asDateTime()));
    label = replaceValue(label, "[sold_operator]",
                         getOperatorName(invoice.fieldByName("InvoiceAddedByOperatorId").asInteger()));
    label = replaceValue(label, "[customer_surname]", invoice.fieldByName("surname").asString());
    label = replaceValue(label, "[customer_name]", invoice.fieldByName("calc_FullName").asString());
    label = replaceValue(label, "[customer_postcode]", invoice.fieldByName("PostCode").asString());
  }
  {
    DataSet drop;
    if (!select(drop,
                "select top 1 * from (drops inner join DropSlots on drops.fkDropSlotId=DropSlots.DropSlotId) inner "
                "join vans on drops.fkVanId=vans.VanId where DropId in (select fkDropId from ItemDropLinks where "
                "fkItemId=" +
                    std::to_string(itemId) + " and delivery=1)order by DropDate desc",
                "sold"))
      return false;
    if (drop.eof()) {
      label = removeTaggedSections(label, "is_delivery_item");
      label = replaceValue(label, "[drop_date]", "No delivery drop.");
      label = replaceValue(label, "[drop_slot]", "");
      label = replaceValue(label, "[drop_van]", "");
    } else {
      label = removeTaggedSections(label, "not_delivery_item");
      label = replaceValue(label, "[drop_date]", formatDate(drop.fieldByName("DropDate").asDateTime()));
      label = replaceValue(label, "[drop_slot]", drop.fieldByName("DropSlotName").asString());
      label = replaceValue(label, "[drop_van]", drop.fieldByName("VanName").asString());
    }
  }

  // As on the item label, a parts count below 1 still prints one label.
  const int labelCount = soldOneLabelPerPart_ && partsCount > 1 ? partsCount : 1;
  for (int labelNumber = 1; labelNumber <= labelCount; ++labelNumber) {
    std::string copy = replaceAll(label, "[part_number]", "");
    copy = replaceValue(copy, "[label_number]", std::to_string(labelNumber));
    copy = replaceValue(copy, "[label_count]", std::to_string(labelCount));
    if (!sendLabel(printerName_, "Sold Label", copy)) return false;
  }
  return true;
}

bool LabelClass::printServiceLabel(int serviceId) {
  if (!checkPrinter(LabelKindService, false)) return false;
  const std::string labelTemplate = optionTemplate(remoteOptions.ServiceLabelTemplate);
  DataSet service;
  if (!select(service, "select * from services where ServiceId=" + std::to_string(serviceId), "service"))
    return false;
  if (service.eof()) {
    lastError_ = "Cannot print service label because the specified service was not found in the database.";
    return false;
  }
  Currency net, vat, gross;
  vatHelpers::splitPrice(service.fieldByName("ServicePrice").asCurrency(),
                         service.fieldByName("fkPriceVatCodeId").asInteger(),
                         service.fieldByName("PriceVatCalcMethod").asInteger(), net, vat, gross);
  std::string label = replaceCommonTags(labelTemplate);
  label = replaceValue(label, "[service_name]", service.fieldByName("ServiceName").asString());
  label = replaceValue(label, "[service_number]", service.fieldByName("ServiceNumber").asString());
  label = replaceValue(label, "[service_price_net]", amount(net));
  label = replaceValue(label, "[service_price_tax]", amount(vat));
  label = replaceValue(label, "[service_price_gross]", amount(gross));
  return sendLabel(printerName_, "Service Label", label);
}

bool LabelClass::printItemTypeLabel(int itemTypeId) {
  if (!checkPrinter(LabelKindService, false)) return false;
  const std::string labelTemplate = optionTemplate(remoteOptions.ServiceLabelTemplate);
  DataSet type;
  if (!select(type, "select * from weights where WeightId=" + std::to_string(itemTypeId), "item type")) return false;
  if (type.eof()) {
    lastError_ = "Cannot print item type label because the specified item type was not found in the database.";
    return false;
  }
  const std::string id = type.fieldByName("WeightId").asString();
  std::string label = replaceCommonTags(labelTemplate);
  label = replaceValue(label, "[service_name]", type.fieldByName("WeightDescription").asString());
  label = replaceValue(label, "S-[service_number]", "ITID-" + id);
  label = replaceValue(label, "[service_number]", id);
  label = replaceValue(label, "Service", "Item Type");
  for (const char* tag : {"[service_price]", "[service_price_net]", "[service_price_tax]", "[service_price_gross]"})
    label = replaceValue(label, tag, "");
  return sendLabel(printerName_, "Item Type Label", label);
}

bool LabelClass::printContactLabel(int contactId) {
  if (!checkPrinter(LabelKindContact, false)) return false;
  const std::string labelTemplate = optionTemplate(remoteOptions.ContactLabelTemplate);
  DataSet contact;
  if (!select(contact,
              "select * from contacts inner join ContactTypes on contacts.fkContactTypeId=ContactTypes.ContactTypeId "
              "where contacts.ContactId=" +
                  std::to_string(contactId),
              "contact"))
    return false;
  if (contact.eof()) {
    lastError_ = "Cannot print contact label because the specified contact was not found in the database.";
    return false;
  }
  const auto date = [&contact](const char* name) { return formatDate(contact.fieldByName(name).asDateTime()); };
  std::string label = replaceCommonTags(labelTemplate);
  label = replaceValue(label, "[contact_name]", readContactName(contactId));
  label = replaceValue(label, "[contact_number]", contact.fieldByName("ContactNumber").asString());
  label = replaceValue(label, "[contact_member_start_date]", date("ValidFrom"));
  label = replaceValue(label, "[contact_member_end_date]", date("ValidTo"));
  label = replaceValue(label, "[contact_member_number]", contact.fieldByName("MemberNum").asString());
  label = replaceValue(label, "[contact_date_created]", date("ContactAddedDate"));
  label = replaceValue(label, "[contact_type_name]", contact.fieldByName("ContactTypeName").asString());
  label = resolveBlocks(label, "contact_member", contact.fieldByName("IsMember").asBoolean());
  label = resolveBlocks(label, "contact_gift_aid_donor", contact.fieldByName("fkGiftAidDonorTypeId").asInteger() == 3);
  return sendLabel(printerName_, "Contact Label", label);
}

bool LabelClass::printOperatorLabel(int operatorId) {
  if (!checkPrinter(LabelKindOperator, false)) return false;
  const std::string labelTemplate = optionTemplate(remoteOptions.OperatorLabelTemplate);
  DataSet op;
  if (!select(op, "select * from operators where OperatorId=" + std::to_string(operatorId), "operator")) return false;
  if (op.eof()) {
    lastError_ = "Cannot print operator label because the specified operator was not found in the database.";
    return false;
  }
  std::string label = replaceCommonTags(labelTemplate);
  label = replaceValue(label, "[operator_name]", op.fieldByName("OperatorName").asString());
  label = replaceValue(label, "[operator_login_barcode]", op.fieldByName("LoginBarcode").asString());
  return sendLabel(printerName_, "Operator Label", label);
}
