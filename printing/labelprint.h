#pragma once
// Label printing: an EPL2 label template, typed by an administrator, filled with the values of
// an item, service, item type, contact or operator and sent to the label printer of its kind as
// one raw job per label.
//
// Tags are names in square brackets, replaced case-sensitively at every occurrence in a fixed
// order per kind; each step works on what the steps before it left. Conditional blocks
// "[name]...[/name]" of the side that does not apply are deleted after the values are in (the
// markers of the blocks that stay go to the printer as they stand). Wrapped-line tags
// "[field_lineN_W]" give line N of the field's value wrapped to W columns.
//
// A value put in by a value tag has its carriage returns and line feeds made blanks, so that no
// value can end the printer command it stands in; escaped values also have "\" made "\\" before
// every double quote becomes "\"". The label goes out in Windows-1252 (a character outside it
// becomes "?"). Label text is never written to a trace or to the output window: an operator
// label holds the operator's log-in code.
//
//   LabelClass label;
//   if (!label.printItemLabel(itemId)) showError(label.getLastError());
#include <string>
#include <vector>

class DataSet;

// A text wrapped into lines at blanks, tabs, "-" and "." and at the line feeds of the text; a
// quoted run (from a double quote or an apostrophe to the same character) is never broken.
class WrappedText {
 public:
  WrappedText() = default;
  ~WrappedText() { clear(); }

  // Replaces the lines with the text wrapped to width / divisor columns; a divisor or a width of
  // 0 or less gives no lines. A word longer than the columns stays whole.
  void wrap(const std::string& text, int divisor, int width);
  // The line at index (from 0); empty outside the lines.
  std::string getLine(int index) const;
  void clear() { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
};

class LabelClass {
 public:
  LabelClass() = default;
  ~LabelClass() = default;

  std::string getLastError() const { return lastError_; }
  // The template of the following prints, in place of the kind's own (no lookup).
  void setTemplateCode(const std::string& templateCode) { templateCode_ = templateCode; }
  // The printer of the following prints of every kind but the sold label.
  void setPrinterName(const std::string& printerName) { printerName_ = printerName; }

  // Each prints its record's label and gives true when every label was sent; false with the
  // reason in the last error.
  // One label, or one per part when the item label template says so; the electrical test
  // label's kind when printElectricalTestLabel called it.
  bool printItemLabel(int itemId);
  bool printElectricalTestLabel(int itemId);
  // On the sold label printer, or the remote one for an item stored at another location that
  // does not print its own sold labels; the printer is looked up again for every label.
  bool printSoldLabel(int itemId, int itemLocationId);
  bool printServiceLabel(int serviceId);
  // The service label template with the item type's values, "ITID-" and its id for the barcode.
  bool printItemTypeLabel(int itemTypeId);
  bool printContactLabel(int contactId);
  bool printOperatorLabel(int operatorId);

  static std::string electricalTestResultText(int result);  // "PASS", "FAIL" or "UNTESTED"

  // The steps the prints are made of.
  // True when a printer is known: the one kept, or (when none is kept or force is set) the
  // per-computer printer of the label kind (labelKind_t).
  bool checkPrinter(int labelKind, bool force);
  // True when a template is held, or was read with its one-label-per-part flag.
  bool loadItemTemplate(int templateId);
  bool loadSoldTemplate(int templateId);
  // The organisation's name, the date and the time.
  std::string replaceCommonTags(const std::string& text) const;
  // The wrapped-line tags of the field, from the first on; a tag whose numbers do not read ends
  // the field's processing.
  std::string replaceLineTags(const std::string& text, const std::string& fieldName, const std::string& value) const;
  // One raw job named documentName holding the text in Windows-1252 and a line feed.
  bool sendLabel(const std::string& printerName, const std::string& documentName, const std::string& text);

 private:
  // Opens ds on the select; false with the last error naming the kind when it cannot run.
  bool select(DataSet& ds, const std::string& sql, const std::string& kindName);
  std::string optionTemplate(const std::string& optionText) const;

  std::string lastError_;
  std::string printerName_;
  std::string templateCode_;
  bool itemOneLabelPerPart_ = false;
  bool soldOneLabelPerPart_ = false;
  bool electricalTest_ = false;
};
