/*
 * Turns the server's JSON text into values, and colours back into text. The operator-log reader
 * drives most of it: it parses the document, finds the record list, then fills one entry per
 * object, passing dates and colours to the parsers above it. Those differ on bad input: the date
 * parser throws, which costs the log one entry, while the colour parser returns the caller's
 * fallback. No state is kept between calls.
 */
#include "core/jsonhelpers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

#include "platform/outputsink.h"

std::string stripQuotes(const std::string& text) {
  std::size_t start = 0;
  // A length, not an end position, so dropping the leading quote shortens it too: "ab" in quotes
  // goes from 4 to 3 to 2, taken from position 1. A lone quote character counts as both ends, and
  // the guard below stops the unsigned length wrapping under 0.
  std::size_t n = text.size();
  if (n > 0 && text[n - 1] == '"') --n;
  if (!text.empty() && text[0] == '"') {
    start = 1;
    n = n > 0 ? n - 1 : 0;
  }
  return text.substr(start, n);
}

namespace {

int field(const std::string& text, std::size_t at, std::size_t length) {
  int v = 0;
  for (std::size_t i = at; i < at + length; ++i) {
    // Positions past the end read as a non-digit, so text that is too short raises ConvertError.
    const char c = i < text.size() ? text[i] : '\0';
    if (c < '0' || c > '9') throw ConvertError("'" + text + "' is not a valid date and time");
    v = v * 10 + (c - '0');
  }
  return v;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

DateTime parseJsonDateTime(const std::string& text) {
  const int year = field(text, 0, 4);
  const int month = field(text, 5, 2);
  const int day = field(text, 8, 2);
  const int hour = field(text, 11, 2);
  const int minute = field(text, 14, 2);
  const int second = field(text, 17, 2);
  // Only upper bounds need checking for the time, since field() refuses a minus sign.
  if (!DateTime::isValidDate(year, month, day) || hour > 23 || minute > 59 || second > 59)
    throw ConvertError("'" + text + "' is not a valid date and time");
  return DateTime(year, month, day, hour, minute, second, 0);
}

std::string colorToHexString(std::uint32_t colour) {
  // Exactly "#", six digits and the terminating zero; the masks keep each part to two digits.
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", colour & 0xFFu, (colour >> 8) & 0xFFu, (colour >> 16) & 0xFFu);
  return buf;
}

std::uint32_t hexStringToColor(const std::string& text, std::uint32_t fallback) {
  if (text.size() != 6 && text.size() != 7) return fallback;
  const std::size_t at = text.size() == 7 ? 1 : 0;
  std::uint32_t rgb[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    const int hi = hexDigit(text[at + 2 * static_cast<std::size_t>(i)]);
    const int lo = hexDigit(text[at + 2 * static_cast<std::size_t>(i) + 1]);
    if (hi < 0 || lo < 0) return fallback;
    rgb[i] = static_cast<std::uint32_t>(hi * 16 + lo);
  }
  // Red goes to the low byte: "#FF8000" gives 0x0080FF.
  return rgb[0] | (rgb[1] << 8) | (rgb[2] << 16);
}

bool readOperatorLogEntries(const std::string& json, std::vector<serverDataTypes::operatorLogReturnEntry_t>& entries,
                            std::string& error) {
  QJsonParseError err{};
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(json), &err);
  if (err.error != QJsonParseError::NoError) {
    error = "The operator log answer is not valid JSON: " + err.errorString().toStdString();
    return false;
  }
  QJsonValue records;
  const QJsonObject root = doc.object();
  // Looped because value() matches case exactly; if several keys match, the last visited wins.
  // Without a match, records stays null and is refused below.
  for (auto it = root.begin(); it != root.end(); ++it)
    if (it.key().compare(QLatin1String("records"), Qt::CaseInsensitive) == 0) records = it.value();
  if (!doc.isObject() || !records.isArray()) {
    error = "The operator log answer holds no \"records\" list";
    return false;
  }
  for (const QJsonValue& element : records.toArray()) {
    if (!element.isObject()) continue;
    serverDataTypes::operatorLogReturnEntry_t entry;
    bool usable = true;
    const QJsonObject o = element.toObject();
    for (auto it = o.begin(); it != o.end() && usable; ++it) {
      // A non-text value leaves the member at its default, and the entry is still kept.
      if (!it.value().isString()) continue;
      const QString key = it.key();
      const std::string value = it.value().toString().toStdString();
      auto is = [&key](const char* name) { return key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
      if (is("entryDateTime")) {
        try {
          entry.entryDateTime = parseJsonDateTime(value);
        } catch (const ConvertError&) {
          writeOutputColoured("Operator log entry skipped: its date and time \"" + value + "\" cannot be read",
                              clRed);
          usable = false;
        }
      } else if (is("operatorName")) {
        entry.operatorName = value;
      } else if (is("computerName")) {
        entry.computerName = value;
      } else if (is("eventDescription")) {
        entry.eventDescription = value;
      } else if (is("colour")) {
        // An unreadable colour becomes 0 and does not drop the entry.
        entry.colour = hexStringToColor(value, 0);
      }
    }
    if (usable) entries.push_back(std::move(entry));
  }
  return true;
}
