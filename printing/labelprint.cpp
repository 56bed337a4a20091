/*
 * Turns a label template into printer text and hands it to the spooler. The text functions replace
 * tags, escape values and format dates; the wrapping class cuts a long value into lines for the
 * numbered line tags; the label class finds the printer and the template, fills the tags and sends
 * the result as a raw job. Steps that can fail give false and leave the reason in lastError_, so a
 * caller stops at the first false. Text stays in UTF-8 until it is sent.
 */
#include "printing/labelprint.h"

#include <charconv>
#include <cstdio>

#include "core/barcodeprinters.h"
#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "printing/labeltext.h"
#include "printing/printraw.h"
#include "values/codepage.h"

namespace labelText {

// The search resumes behind the inserted value, so a value that contains its own tag is put in
// once and cannot loop. An empty tag is turned away first, because it would match at every
// position without end.
std::string replaceAll(std::string text, const std::string& tag, const std::string& value) {
  if (tag.empty()) return text;
  size_t at = text.find(tag);
  while (at != std::string::npos) {
    text.replace(at, tag.size(), value);
    at = text.find(tag, at + value.size());
  }
  return text;
}

std::string replaceValue(const std::string& text, const std::string& tag, const std::string& value) {
  std::string oneLine = value;
  for (char& c : oneLine)
    if (c == '\r' || c == '\n') c = ' ';
  return replaceAll(text, tag, oneLine);
}

std::string escape(const std::string& value) {
  std::string result;
  result.reserve(value.size());
  for (char c : value) {
    if (c == '\\' || c == '"') result += '\\';
    result += c;
  }
  return result;
}

std::string formatDate(DateTime date) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d", date.day(), date.month(), date.year());
  return buffer;
}

}  // namespace labelText

namespace {

bool isBreakCharacter(char c) { return c == ' ' || c == '\t' || c == '-' || c == '.'; }
bool isQuote(char c) { return c == '"' || c == '\''; }

// A whole decimal integer, with an optional sign.
bool parseInteger(const std::string& text, int& value) {
  const char* first = text.data();
  const char* last = first + text.size();
  // from_chars reads a minus sign but not a plus, so the plus is stepped over here.
  if (first != last && *first == '+') ++first;
  if (first == last) return false;
  const auto [end, error] = std::from_chars(first, last, value);
  // Both tests are needed: the error code catches text without digits and values outside int, the
  // end pointer catches trailing characters, as in "3x".
  return error == std::errc() && end == last;
}

}  // namespace

// ---- WrappedText ----

void WrappedText::wrap(const std::string& text, int divisor, int width) {
  clear();
  if (divisor <= 0 || width <= 0) return;
  const int limit = width / divisor;
  const size_t n = text.size();

  // The text with a line feed at the end of every line.
  std::string broken;
  size_t lineStart = 0;
  size_t breakPoint = 0;  // the latest break point; none while it is lineStart
  size_t pos = 0;
  int count = 0;
  char quote = 0;
  while (pos < n) {
    const char c = text[pos];
    bool textLineFeed = false;
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '\n') {
      breakPoint = pos;
      textLineFeed = true;
    } else if (isBreakCharacter(c)) {
      breakPoint = pos;
    } else if (isQuote(c)) {
      quote = c;
    }
    ++pos;
    ++count;
    // Outside a quoted run, a line ends at once at a line feed, otherwise when the count has
    // reached the limit and a break point lies behind. With 6 columns, "red green blue" reaches 6
    // on the r of "green"; the latest break point is the blank after "red", so the line is "red "
    // and reading restarts at the g. The lines are "red ", "green " and "blue".
    if (quote != 0 || !(textLineFeed || (count >= limit && breakPoint > lineStart))) continue;

    // The line ends just after the break point.
    broken.append(text, lineStart, breakPoint - lineStart + 1);
    bool endsAtLineFeed = textLineFeed;
    if (!isQuote(c)) {
      while (pos < n) {
        if (isBreakCharacter(text[pos])) {
          ++pos;
          endsAtLineFeed = false;
        } else if (text[pos] == '\r' && pos + 1 < n && text[pos + 1] == '\n') {
          pos += 2;
          endsAtLineFeed = true;
        } else {
          break;
        }
      }
    }
    if (pos < n && !endsAtLineFeed) broken += '\n';
    // The passed-over characters begin the next line.
    lineStart = breakPoint + 1;
    // Equal to lineStart means that no break point is known yet. The start has moved on by at
    // least one character, which keeps the loop going forward.
    breakPoint = lineStart;
    pos = lineStart;
    count = 0;
  }
  broken.append(text, lineStart, std::string::npos);

  std::string line;
  for (char c : broken) {
    // Carriage returns are dropped and line feeds only divide, so no stored line holds either, and
    // replaceLineTags() can insert a line with plain replaceAll().
    if (c == '\r') continue;
    if (c == '\n') {
      lines_.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines_.push_back(line);
}

std::string WrappedText::getLine(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= lines_.size()) return std::string();
  return lines_[static_cast<size_t>(index)];
}

// ---- LabelClass: printer, templates, tags, sending ----

bool LabelClass::checkPrinter(int labelKind, bool force) {
  if (printerName_.empty() || force) printerName_ = getLabelPrinterName(labelKind);
  if (printerName_.empty()) {
    lastError_ =
        "No barcode printer is configured for this type of label.  Please select a label printer in the Client "
        "Options.";
    return false;
  }
  return true;
}

bool LabelClass::select(DataSet& ds, const std::string& sql, const std::string& kindName) {
  if (DataModule_SQLServer && DataModule_SQLServer->RunSelectQuery(ds, sql)) return true;
  lastError_ = "Cannot print " + kindName + " label because its data could not be read from the database.";
  return false;
}

bool LabelClass::loadItemTemplate(int templateId) {
  // A held template skips the query, so the one-label-per-part flag stays as it was, false in a
  // new object. The code read below is held in turn and serves later prints of this object too,
  // whatever their kind.
  if (!templateCode_.empty()) return true;
  DataSet ds;
  if (!select(ds, "select * from ItemLabelTemplates where ItemLabelTemplateId=" + std::to_string(templateId), "item"))
    return false;
  if (ds.eof()) {
    lastError_ =
        "Cannot print label because the item label template setup for this connection does not exist in the "
        "database.  Set a valid item label template in the Client Options, if this workstation is set to use the "
        "server default template ensure that a valid default template is set in the Admin area for this database.";
    return false;
  }
  templateCode_ = ds.fieldByName("ItemLabelTemplateCode").asString();
  itemOneLabelPerPart_ = ds.fieldByName("PrintOneLabelPerPart").asBoolean();
  return true;
}

bool LabelClass::loadSoldTemplate(int templateId) {
  if (!templateCode_.empty()) return true;
  DataSet ds;
  if (!select(ds, "select * from SoldLabelTemplates where SoldLabelTemplateId=" + std::to_string(templateId), "sold"))
    return false;
  if (ds.eof()) {
    lastError_ =
        "Cannot print label because the sold label template setup for this connection does not exist in the "
        "database.  Set a valid sold label template in the Client Options, if this workstation is set to use the "
        "server default template ensure that a valid default template is set in the Admin area for this database.";
    return false;
  }
  templateCode_ = ds.fieldByName("SoldLabelTemplateCode").asString();
  soldOneLabelPerPart_ = ds.fieldByName("PrintOneLabelPerPart").asBoolean();
  return true;
}

std::string LabelClass::optionTemplate(const std::string& optionText) const {
  return templateCode_.empty() ? optionText : templateCode_;
}

std::string LabelClass::replaceCommonTags(const std::string& text) const {
  // The clock is read once, so that the date and the time on a label belong to the same moment.
  const DateTime now = DateTime::now();
  const std::string today = labelText::formatDate(now);
  char time[8];
  std::snprintf(time, sizeof time, "%02d:%02d", now.hour(), now.minute());
  std::string result = labelText::replaceValue(text, "[company_name]", remoteOptions.InvoiceCompanyName);
  result = labelText::replaceValue(result, "[date_today]", today);
  result = labelText::replaceValue(result, "[date_now]", today);
  return labelText::replaceValue(result, "[time_now]", time);
}

// Takes the field's line tags from left to right. For the field "notes" with the value "red green
// blue", the tag "[notes_line2_6]" gives number 2 and width 6; the value is wrapped to 6 columns
// and its second line, "green ", replaces every copy of that tag.
std::string LabelClass::replaceLineTags(const std::string& text, const std::string& fieldName,
                                        const std::string& value) const {
  std::string result = text;
  const std::string prefix = "[" + fieldName + "_";
  WrappedText wrapped;
  int currentWidth = 0;
  size_t searchFrom = 0;
  for (;;) {
    const size_t found = result.find(prefix, searchFrom);
    if (found == std::string::npos) break;
    const size_t afterPrefix = found + prefix.size();
    // A tag whose "line" is written otherwise (in capitals, misspelt) is not this field's tag:
    // the search goes on after the prefix, so that it cannot come back to the same place.
    if (result.compare(afterPrefix, 4, "line") != 0) {
      searchFrom = afterPrefix;
      continue;
    }
    const size_t numberStart = afterPrefix + 4;
    const size_t numberEnd = result.find('_', numberStart);
    if (numberEnd == std::string::npos) break;
    const std::string numberText = result.substr(numberStart, numberEnd - numberStart);
    int lineNumber = 0;
    if (!parseInteger(numberText, lineNumber)) break;
    const size_t widthEnd = result.find(']', numberEnd + 1);
    if (widthEnd == std::string::npos) break;
    const std::string widthText = result.substr(numberEnd + 1, widthEnd - numberEnd - 1);
    int width = 0;
    if (!parseInteger(widthText, width)) break;
    // Wrapping is repeated only when the width changes. A first width of 0 equals the starting
    // value, so nothing is wrapped and the line comes out empty, just as wrap() would leave it.
    if (width != currentWidth) {
      wrapped.wrap(value, 1, width);
      currentWidth = width;
    }
    const std::string tag = "[" + fieldName + "_line" + numberText + "_" + widthText + "]";
    // Tags count lines from 1, getLine() from 0; 0, negative numbers and lines past the end give
    // empty text.
    const std::string line = lineNumber >= 1 ? wrapped.getLine(lineNumber - 1) : std::string();
    result = labelText::replaceAll(result, tag, line);
    searchFrom = found + line.size();
  }
  return result;
}

bool LabelClass::sendLabel(const std::string& printerName, const std::string& documentName, const std::string& text) {
  PrintRawClass job;
  if (!job.Open(printerName, documentName)) {
    lastError_ = job.GetLastError();
    return false;
  }
  // A negative result is the failure. Its error is copied before Close() runs, so that closing the
  // job cannot replace it.
  if (job.WriteLine(utf8ToWindows1252(text)) < 0) {
    lastError_ = job.GetLastError();
    job.Close();
    return false;
  }
  // A job the spooler refuses at its end never printed.
  if (!job.Close()) {
    lastError_ = job.GetLastError();
    return false;
  }
  return true;
}

// Only 2 and 3 have a text of their own; every other code, 0 and negative ones included, reads as
// untested.
std::string LabelClass::electricalTestResultText(int result) {
  if (result == 2) return "PASS";
  if (result == 3) return "FAIL";
  return "UNTESTED";
}
