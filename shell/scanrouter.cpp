/*
 * Turns one scanned code into the opening of the record or day it names. routeScannedCode
 * upper-cases the text and hands it to route, which chooses by prefix: plain numbers and the DR-,
 * C-, IN- and TR- codes go through openNumbered, while DS- and DL- carry a date and are parsed in
 * place. The caller's ScanTargets supplies look-ups, openers and the status display; an existence
 * check left unset falls back to the data module. A refused code ends as a status message with
 * nothing opened.
 */
#include "shell/scanrouter.h"

#include <QLocale>
#include <QString>
#include <QTimer>

#include <charconv>
#include <optional>

#include "core/datamodule_sqlserver.h"
#include "platform/qtext.h"
#include "values/utilities.h"
#include "core/localoptions.h"
#include "ui/entrydialogs.h"

// ---- router ----

namespace {

const char* const notRecognised = "Barcode was not recognised, please rescan.";

// A whole number in decimal digits with an optional minus sign, within int's range.
std::optional<int> wholeNumber(const QString& text) {
  const std::string s = fromQ(text);
  if (s.empty()) return std::nullopt;
  int value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // Both tests are needed: "12A" parses as 12 but stops before the A, and a number beyond int's
  // range sets ec although all its digits were read.
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

// The date of characters 4 to 11 (yyyymmdd); invalid when they are not a real day.
QDate codeDate(const QString& code) {
  const QString digits = code.mid(3, 8);
  if (digits.size() != 8) return {};
  // isDigit also accepts the digits of other scripts, so the limit of 127 keeps this to ASCII 0 to
  // 9. A day such as 20240231 passes here and becomes an invalid QDate below.
  for (QChar c : digits)
    if (!c.isDigit() || c.unicode() > 127) return {};
  return QDate(digits.left(4).toInt(), digits.mid(4, 2).toInt(), digits.mid(6, 2).toInt());
}

std::function<bool(int)> orDefault(const std::function<bool(int)>& check, bool (TDataModule_SQLServer::*fn)(int)) {
  if (check) return check;
  // The data module is looked up when the check runs, not when it is made; without one the record
  // counts as not found.
  return [fn](int id) { return DataModule_SQLServer && (DataModule_SQLServer->*fn)(id); };
}

// A record named by its number: looks up its id, checks that it exists, then opens it.
void openNumbered(const ScanTargets& t, const QString& numberText, const std::function<int(int)>& idForNumber,
                  const std::function<bool(int)>& exists, const std::function<void(int)>& open,
                  const std::string& opening, const std::string& notFound) {
  const std::optional<int> number = wholeNumber(numberText);
  // A missing look-up or opener is reported like an unreadable number. exists is not tested here,
  // so callers must pass a callable one, as orDefault returns.
  if (!number || !idForNumber || !open) {
    t.showStatus(notRecognised);
    return;
  }
  const int id = idForNumber(*number);
  if (!exists(id)) {
    t.showStatus(notFound);
    return;
  }
  if (!opening.empty()) t.showStatus(opening + std::to_string(id) + "...");
  open(id);
}

void route(const QString& code, const ScanTargets& t) {
  if (code.isEmpty()) {
    t.showStatus("Error reading barcode");
    return;
  }
  // Stands before the length test so that an item number of one or two digits is still looked up.
  if (isNumberText(fromQ(code))) {
    const std::function<int(int)> lookup =
        t.itemIdForNumber ? t.itemIdForNumber : std::function<int(int)>(&getItemIdForNumber);
    openNumbered(t, code, lookup, orDefault(t.itemExists, &TDataModule_SQLServer::itemExists), t.openItem, "",
                 "Item not found");
    return;
  }
  if (code.size() <= 2) {
    t.showStatus("Barcode not recognised");
    return;
  }
  if (code.startsWith("OP-")) {
    t.showStatus("Cannot scan operator login barcodes here.  Press Logout and scan at Login screen.");
  } else if (code.startsWith("DR-")) {
    // The drop id is printed, not a number to look up.
    openNumbered(t, code.mid(3), [](int id) { return id; },
                 orDefault(t.dropExists, &TDataModule_SQLServer::dropExists), t.openDrop, "Opening drop ID ",
                 "Drop not found");
  } else if (code.startsWith("DS-")) {
    const QDate day = codeDate(code);
    // In DS-2024031512 characters 4 to 11 give 15 March 2024 and the rest, from character 12,
    // gives location 12.
    const std::optional<int> location = wholeNumber(code.mid(11));
    if (!t.showTransactionsForDay || !day.isValid() || !location) {
      t.showStatus(notRecognised);
      return;
    }
    t.showStatus("Opening transactions from " + fromQ(day.toString("dd/MM/yyyy")) + "...");
    t.showTransactionsForDay(day, *location);
  } else if (code.startsWith("C-")) {
    openNumbered(t, code.mid(2), t.contactIdForNumber,
                 orDefault(t.contactExists, &TDataModule_SQLServer::contactExists), t.openContact,
                 "Opening contact ID ", "Contact not found");
  } else if (code.startsWith("DL-")) {
    StringList pieces;
    pieces.split(fromQ(code.mid(3)), "/");
    // DL-20240315/2/1 splits into the date, van 2 and slot 1; codeDate reads the date from the
    // whole code.
    if (pieces.count() != 3) {
      t.showStatus("Drop list barcode was not recognised, please rescan.");
      return;
    }
    const QDate day = codeDate(code);
    const std::optional<int> van = wholeNumber(toQ(pieces.get(1)));
    const std::optional<int> slot = wholeNumber(toQ(pieces.get(2)));
    if (!t.showDropsDay || !day.isValid() || !van || !slot) {
      t.showStatus(notRecognised);
      return;
    }
    t.showStatus("Opening drop list...");
    t.showDropsDay(day, *van, *slot);
  } else if (code.startsWith("IN-")) {
    openNumbered(t, code.mid(3), t.invoiceIdForNumber,
                 orDefault(t.invoiceExists, &TDataModule_SQLServer::invoiceExists), t.openInvoice,
                 "Opening invoice ID ", "Invoice not found");
  } else if (code.startsWith("TR-")) {
    openNumbered(t, code.mid(3), t.transactionIdForNumber,
                 orDefault(t.transactionExists, &TDataModule_SQLServer::transactionExists), t.openTransaction,
                 "Opening transaction ID ", "Transaction not found");
  } else {
    t.showStatus(notRecognised);
  }
}

}  // namespace

void routeScannedCode(const std::string& code, const ScanTargets& targets) {
  if (!targets.showStatus) return;
  // Refusals return from route, not from here, so the panel is shown again after them too.
  if (targets.showScanPanel) targets.showScanPanel(false);
  route(QLocale::system().toUpper(toQ(code)), targets);
  if (targets.showScanPanel) targets.showScanPanel(true);
}
