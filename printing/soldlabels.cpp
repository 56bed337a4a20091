/*
 * Prints a batch in two passes: the first looks up each item's location and counts the remote
 * labels, the second prints. The question about remote labels comes between them, so answering No
 * leaves the whole batch unprinted, local labels included. locations runs parallel to itemIds,
 * with one entry per item at the same index.
 */
#include "printing/soldlabels.h"

#include <QApplication>

#include <memory>
#include <string>

#include "core/barcodeprinters.h"
#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "printing/labelprint.h"
#include "ui/messageslist.h"

namespace {

// The item's location, and whether its sold label goes to the remote printer; -1 when the
// item is not found (or cannot be read), which printSoldLabel then reports.
int itemLocation(int itemId, int currentLocationId, bool& remote) {
  // Set before the early return, so an item that cannot be read is not counted as remote.
  remote = false;
  DataSet ds;
  if (!DataModule_SQLServer ||
      !DataModule_SQLServer->RunSelectQuery(
          ds, "EXEC sp_items_selectItemLocationIdAndLocalSoldLabels @itemId=" + std::to_string(itemId)) ||
      ds.eof())
    return -1;
  const int locationId = ds.fieldByName("fkLocationId").asInteger();
  // With current location 1, an item at 2 is remote when its localSoldLabels is false; an item at
  // 2 with true, or one at 1, is not.
  remote = locationId != currentLocationId && !ds.fieldByName("localSoldLabels").asBoolean();
  return locationId;
}

std::string remoteQuestion(int remoteCount) {
  return (remoteCount == 1 ? std::string("1 label ") : std::to_string(remoteCount) + " labels ") +
         "will be printed to the remote printer \"" + getRemoteSoldLabelPrinterName() +
         "\".  Do you want to continue printing?";
}

}  // namespace

void printSoldLabels(std::vector<int> itemIds, LabelClass* label) {
  if (itemIds.empty()) return;
  auto messages = std::make_unique<TForm_MessagesList>(QApplication::activeWindow());
  messages->reset("One or more sold labels could not be printed");

  const int currentLocationId = getCurrentLocationId();
  int remoteCount = 0;
  std::vector<int> locations;
  locations.reserve(itemIds.size());
  for (int itemId : itemIds) {
    bool remote = false;
    locations.push_back(itemLocation(itemId, currentLocationId, remote));
    if (remote) ++remoteCount;
  }

  // When both names are the same printer, the labels come out in one place and there is nothing to
  // ask.
  if (getSoldLabelPrinterName() != getRemoteSoldLabelPrinterName() && remoteCount > 0 &&
      localOptions.confirmPrintingRemoteLabels) {
    MessageBoxRequest question;
    question.caption = "Remote Items Found";
    question.text = remoteQuestion(remoteCount);
    question.icon = MsgIcon::None;
    question.buttons = MsgYes | MsgNo;
    question.parent = QApplication::activeWindow();
    if (showMessageBox(question) != MsgYes) return;
  }

  for (size_t i = 0; i < itemIds.size(); ++i) {
    // own lives for one turn of the loop, so without a caller's object each item gets a fresh one.
    // The caller's object is never deleted here.
    std::unique_ptr<LabelClass> own;
    LabelClass* printer = label;
    if (!printer) {
      own = std::make_unique<LabelClass>();
      printer = own.get();
    }
    // The error is read at once, because the next item may go through the same object.
    if (!printer->printSoldLabel(itemIds[i], locations[i])) messages->addMessage(printer->getLastError());
  }

  if (messages->getMessageCount() > 0) showModal(*messages);
}

// The explicit vector selects the batch overload; passing the plain int would call this function
// again.
void printSoldLabels(int itemId, LabelClass* label) { printSoldLabels(std::vector<int>{itemId}, label); }
