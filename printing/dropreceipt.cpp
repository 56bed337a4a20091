#include "printing/dropreceipt.h"

#include <algorithm>
#include <vector>

#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "core/remoteoptions.h"
#include "items/items.h"
#include "printing/labeltext.h"
#include "printing/printjob.h"
#include "values/texthelpers.h"

namespace {

using labelText::replaceAll;

std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }
std::string formatTime(DateTime t) { return twoDigits(t.hour()) + ":" + twoDigits(t.minute()); }

struct ItemLines {
  std::string items;
  std::string itemsWithInvoices;
  std::vector<std::string> invoiceNumbers;  // distinct, in order of first appearance
  bool hasDeliveries = false;
  bool hasCollections = false;
};

ItemLines readItemLines(int dropId) {
  ItemLines lines;
  DataSet links;
  if (!DataModule_SQLServer->RunSelectQuery(links, "select * from ItemDropLinks where fkDropId=" + std::to_string(dropId)))
    return lines;
  bool first = true;
  for (; !links.eof(); links.next()) {
    if (!first) {
      lines.items += '\n';
      lines.itemsWithInvoices += '\n';
    }
    first = false;
    const int itemId = links.fieldByName("fkItemId").asInteger();
    const std::string name = getItemName(itemId);
    if (links.fieldByName("delivery").asBoolean()) {
      lines.hasDeliveries = true;
      lines.items += "Deliver " + name;
      lines.itemsWithInvoices += "Deliver " + name;
      DataSet invoice;
      if (DataModule_SQLServer->RunSelectQuery(
              invoice,
              "select top 1 InvoiceId, InvoiceNumber from invoices where InvoiceId in (select fkInvoiceId from "
              "InvoiceLines where fkItemId=" +
                  std::to_string(itemId) + ") order by InvoiceNumber desc") &&
          !invoice.eof()) {
        const std::string number = invoice.fieldByName("InvoiceNumber").asString();
        lines.itemsWithInvoices += " (Inv " + number + ")";
        if (std::find(lines.invoiceNumbers.begin(), lines.invoiceNumbers.end(), number) == lines.invoiceNumbers.end())
          lines.invoiceNumbers.push_back(number);
      }
    } else {
      lines.hasCollections = true;
      lines.items += "Collect " + name;
      lines.itemsWithInvoices += "Collect " + name;
    }
  }
  return lines;
}

std::string joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& part : parts) out += (out.empty() ? "" : ", ") + part;
  return out;
}

// Removes the blocks of the side that does not hold.
std::string resolve(const std::string& text, bool condition, const std::string& name) {
  return removeTaggedSections(text, condition ? "not_" + name : name);
}

}  // namespace

bool PrintClass::buildDropReceipt(int dropId, std::string& text) {
  if (!DataModule_SQLServer) {
    lastError = "The specified drop could not be found in the database";
    return false;
  }
  const ItemLines lines = readItemLines(dropId);
  DataSet drop;
  if (!DataModule_SQLServer->RunSelectQuery(
          drop,
          "select * from ((((drops inner join vans on vans.VanId=drops.fkVanId) inner join DropSlots on "
          "DropSlots.DropSlotId=drops.fkDropSlotId) inner join addresses on addresses.AddressId=drops.fkDropAddressId) "
          "inner join contacts on contacts.ContactId=addresses.fkContactId) where DropId=" +
              std::to_string(dropId)) ||
      drop.eof()) {
    lastError = "The specified drop could not be found in the database";
    return false;
  }

  const DateTime now = DateTime::now();
  const std::string instructions = drop.fieldByName("DropInstructions").asString();
  text = remoteOptions.PrintedDropSummaryText;
  const std::pair<const char*, std::string> values[] = {
      {"[drop_date]", labelText::formatDate(drop.fieldByName("DropDate").asDateTime())},
      {"[drop_slot_name]", drop.fieldByName("DropSlotName").asString()},
      {"[drop_van_name]", drop.fieldByName("VanName").asString()},
      {"[drop_instructions]", instructions},
      {"[drop_items_list]", lines.items},
      {"[drop_items_list_invoices]", lines.itemsWithInvoices},
      {"[date_today]", labelText::formatDate(now)},
      {"[time_now]", formatTime(now)},
      {"[invoice_numbers]", joined(lines.invoiceNumbers)},
  };
  for (const auto& [tag, value] : values) text = replaceAll(text, tag, value);

  text = resolve(text, !instructions.empty(), "drop_instructions_entered");
  text = resolve(text, lines.hasDeliveries, "drop_has_deliveries");
  text = resolve(text, lines.hasCollections, "drop_has_collections");
  for (const char* name : {"drop_instructions_entered", "drop_has_deliveries", "drop_has_collections"}) {
    for (const std::string& block : {std::string(name), "not_" + std::string(name)}) {
      text = replaceAll(text, "[" + block + "]", "");
      text = replaceAll(text, "[/" + block + "]", "");
    }
  }
  return true;
}

bool PrintClass::printDropReceipt(int dropId) {
  std::string text;
  if (!buildDropReceipt(dropId, text)) return false;
  PrintJobClass job;
  job.setPageWidth(localOptions.EPOS.receiptWidth);
  if (!job.beginJob(localOptions.EPOS.receiptPrinterName, false, "Receipt", false, false, false)) {
    lastError = job.getLastError();
    return false;
  }
  job.beginWrappedText(static_cast<int>(job.leftMargin), static_cast<int>(job.rightEdge));
  job.addWrappedText(text);
  job.printWrappedText(false, false);
  job.endJob();
  return true;
}
