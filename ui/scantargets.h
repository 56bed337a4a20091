#pragma once
// What the Scan Barcode section can open. The sections fill in the openers of their own
// barcodes (ui/sections.h); the router of the main window reads them. Look-ups give -1 when
// there is no such record; existence checks default to the main data module's; a missing opener
// makes its barcodes "not recognised".
#include <QDate>

#include <functional>
#include <string>

struct ScanTargets {
  std::function<void(const std::string& text)> showStatus;  // the main window's status message
  std::function<void(bool visible)> showScanPanel;          // "SCAN BARCODE NOW", hidden while routing

  std::function<int(int itemNumber)> itemIdForNumber;  // default getItemIdForNumber
  std::function<int(int contactNumber)> contactIdForNumber;
  std::function<int(int invoiceNumber)> invoiceIdForNumber;
  std::function<int(int transNumber)> transactionIdForNumber;

  std::function<bool(int id)> itemExists;
  std::function<bool(int id)> dropExists;
  std::function<bool(int id)> contactExists;
  std::function<bool(int id)> invoiceExists;
  std::function<bool(int id)> transactionExists;

  std::function<void(int itemId)> openItem;            // item editor, modal
  std::function<void(int dropId)> openDrop;            // drop editor, modal
  std::function<void(int contactId)> openContact;      // contact editor, modal
  std::function<void(int invoiceId)> openInvoice;      // invoice editor, modal
  std::function<void(int transId)> openTransaction;    // transaction editor, modal
  // Selects the Checkout section and lists the day's transactions at the location.
  std::function<void(const QDate& day, int locationId)> showTransactionsForDay;
  // Selects the Drops section on the day for the van and time slot.
  std::function<void(const QDate& day, int vanId, int slotId)> showDropsDay;
};
