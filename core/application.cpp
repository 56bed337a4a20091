#include "core/application.h"

#include "core/utilities.h"

#include <QUuid>

#include <cmath>
#include <cstdio>

#include "core/datamodule_sqlserver.h"
#include "core/qtext.h"
#include "database/dataset.h"
#include "platform/printers.h"

const std::string appTitle = "Quenlow 5";
const std::string appVersion = "1.02";
const std::string appLegalNotice = "Copyright (C) Ardmere IT. All rights reserved.";
bool supportModeEnabled = false;

std::string getBuildTimestamp() { return std::string(__DATE__) + " " + __TIME__; }

std::string removeTaggedSections(const std::string& text, const std::string& tag) {
  if (tag.empty()) return text;
  const std::string open = "[" + tag + "]";
  const std::string close = "[/" + tag + "]";
  std::string result = text;
  for (int pass = 0; pass < 32; ++pass) {
    const auto start = result.find(open);
    if (start == std::string::npos) break;
    // The closing marker is looked for after the opening one, so that a stray closing marker
    // earlier in the text cannot keep every later block in place.
    const auto end = result.find(close, start + open.size());
    if (end == std::string::npos) break;
    result.erase(start, end + close.size() - start);
  }
  return result;
}

std::string addressToSingleLine(const std::string& text) {
  std::string s = replaceAll(text, "\r\n", ", ");
  s = replaceAll(s, "\n", ", ");
  s = replaceAll(s, ", , ", ", ");
  while (s.size() >= 2 && s[s.size() - 2] == ',') s.erase(s.size() - 2);
  return s;
}

std::string newGuidString() {
  return fromQ(QUuid::createUuid().toString(QUuid::WithBraces).toUpper());
}

std::string getOperatorName(int operatorId) {
  if (operatorId <= 0 || !DataModule_SQLServer) return "(unknown)";
  DataSet ds;
  if (!DataModule_SQLServer->RunSelectQuery(
          ds, "select OperatorName from operators where OperatorId=" + std::to_string(operatorId)))
    return "(unknown)";
  const std::string name = ds.eof() ? std::string("(unknown)") : ds.fieldByName("OperatorName").asString();
  ds.close();
  return name;
}

namespace {
std::string auditDate(DateTime when) {
  if (when.date() == DateTime::emptyDate()) return "(unknown)";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d", when.day(), when.month(), when.year(), when.hour(),
                when.minute());
  return buf;
}
}  // namespace

std::string makeAuditText(int addedById, DateTime added, int editedById, DateTime edited) {
  const std::string addedBy = getOperatorName(addedById);
  const std::string editedBy = editedById == addedById ? addedBy : getOperatorName(editedById);
  return "Created by " + addedBy + " on " + auditDate(added) + ", last saved by " + editedBy + " on " +
         auditDate(edited);
}

std::string getCurrentPrinterName() { return printers::currentPrinterName(); }

void autoCapitaliseKey(char& key, const std::string& text, int caretPos, int caseMode) {
  if (caseMode == 1) return;
  if (key < 'A' || key > 'z' || caretPos < 0) return;
  auto capital = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; };
  if (caseMode == 3) {
    key = capital(key);
    return;
  }
  if (caretPos == 0) {
    key = capital(key);
    return;
  }
  const auto before = static_cast<std::size_t>(caretPos - 1);
  if (before < text.size() && (text[before] == ' ' || text[before] == '\n')) key = capital(key);
}

Currency reduceByPercentage(Currency amountValue, Currency percentageValue) {
  const std::int64_t amount = amountValue.raw();
  const std::int64_t percentage = percentageValue.raw();
  if (percentage == 0) return amountValue;
  // Cut to two decimals toward zero: ten-thousandths of a percent become hundredths of a
  // percent, which are also the fraction's ten-thousandths (12.34 % = 0.1234).
  const std::int64_t fraction = percentage / 100;
  // reduction = amount * fraction / 10000, to the nearest unit, halves to the even neighbour.
  std::int64_t product = 0;
  std::int64_t reduction = 0;
  if (!__builtin_mul_overflow(amount, fraction, &product)) {
    reduction = product / 10000;
    const std::int64_t rest = product % 10000;  // same sign as product
    const std::int64_t twice = 2 * (rest < 0 ? -rest : rest);
    const std::int64_t away = product < 0 ? -1 : 1;
    if (twice > 10000 || (twice == 10000 && (reduction % 2) != 0)) reduction += away;
  } else {
    const long double exact =
        static_cast<long double>(amount) * static_cast<long double>(fraction) / 10000.0L;
    reduction = static_cast<std::int64_t>(std::nearbyint(exact));  // default mode: half to even
  }
  return Currency::fromRaw(amount - reduction);
}
