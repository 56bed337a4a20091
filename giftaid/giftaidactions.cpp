// The tracker's item and donor actions: the toolbar buttons of the pages, the Active Donors
// pop-up, the double clicks and Enter in the lists, and the Welcome page's declaration form and
// options.
#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "attachments/localcache.h"
#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "core/remoteoptions.h"
#include "database/databaseerror.h"
#include "giftaid/giftaidcancel.h"
#include "giftaid/giftaidoptions.h"
#include "giftaid/giftaidpreviousitems.h"
#include "giftaid/giftaidtracker.h"
#include "items/itemeditor.h"
#include "items/items.h"
#include "items/itemsstatuschange.h"
#include "operators/operator.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "platform/shellopen.h"
#include "printing/printjob.h"
#include "ui/listviewutils.h"
#include "ui/recordlist.h"
#include "ui/validate.h"
#include "values/sqlbuilders.h"

namespace {

// The declaration form under the two names the storage may hold it by, the newer first.
const char* const kDeclarationFormDocx = "GiftAid\\Declaration Form.docx";
// This older name is also the one quoted in the message when neither file is found.
const char* const kDeclarationFormDoc = "GiftAid\\Declaration Form.doc";

// The local path of a cached file: the cache root and the relative name with its "\" as "/".
std::string cachedPath(const std::string& relativeName) {
  // The two parts are joined without a separator, so the cache folder must already end in one.
  // "GiftAid\Declaration Form.doc" becomes that folder followed by "GiftAid/Declaration Form.doc";
  // a "\" in the folder's own path is changed too.
  std::string path = getLocalCacheFolder() + relativeName;
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

void errorMessage(QWidget* owner, const std::string& caption, const std::string& text) {
  showMessageBox(owner, caption, text, MsgIcon::Error);
}

void noContactBox(QWidget* owner) { errorMessage(owner, "No Contact Selected", "No contact is selected"); }

// The bulk change and the cancellation need items in the list and one of them chosen.
bool haveSelectedItems(QWidget* owner, const RecordListView* list) {
  // An empty list is tested first, so the operator is not told to highlight items where there are
  // none.
  if (list->rowCount() == 0) {
    errorMessage(owner, "No Items in List", "There are no items in the list");
    return false;
  }
  if (listViewItemIndex(list) == -1) {
    errorMessage(owner, "Nothing Selected",
                 "No items in the list have been selected, highlight one or more items and try again.");
    return false;
  }
  return true;
}

// The stage of a page's toolbar name ("ToolButton_Ready_EditItem"), -1 for the Active Donors
// page, -2 for none.
int stageOfButton(const std::string& name) {
  // Each prefix ends in "_" and none is the beginning of another, so the order of the table does
  // not matter. The two negative results cannot be mistaken for a list index, as those count from
  // 0.
  const struct {
    const char* prefix;
    int stage;
  } pages[] = {{"ToolButton_Unsold_", TForm_GiftAid::kUnsold},     {"ToolButton_NoLetter_", TForm_GiftAid::kNoLetter},
               {"ToolButton_Waiting_", TForm_GiftAid::kWaiting},   {"ToolButton_Ready_", TForm_GiftAid::kReady},
               {"ToolButton_Cancelled_", TForm_GiftAid::kCancelled}, {"ToolButton_ActiveDonors_", -1}};
  for (const auto& page : pages)
    if (name.starts_with(page.prefix)) return page.stage;
  return -2;
}

}  // namespace

// ---- wiring -----------------------------------------------------------------------------------

bool TForm_GiftAid::connectPageAction(QAction* action, const std::string& name) {
  // Wires one toolbar action by its name: the prefix gives the page and the suffix the deed.
  // "ToolButton_Ready_EditItem" gives kReady and then editSelectedItem(kReady). False means that
  // the name was not recognised and the action was left unconnected.
  const int stage = stageOfButton(name);
  if (stage == -2) return false;
  // The lists are looked up when the action runs: the Active Donors list is made after its
  // toolbar.
  auto listOf = [this, stage]() -> RecordListView* {
    return stage == -1 ? RzListView_ActiveDonors : getStageListView(stage);
  };
  // Connects the action and returns true, so that each match below can be a single return. The
  // form is the context object, so the connection ends with it.
  auto on = [this, action](std::function<void()> run) {
    connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
    return true;
  };
  // These three suffixes are tested before the pages part ways, because they apply to the Active
  // Donors list as well as to the stage lists.
  if (name.ends_with("_SelectAll")) return on([this, listOf] { selectAll(listOf()); });
  if (name.ends_with("_PrintList")) return on([this, listOf] { printList(listOf()); });
  if (name.ends_with("_ExportList")) return on([this, listOf] { exportList(listOf()); });
  // The Active Donors page leaves inside this branch, recognised or not, so that its -1 never
  // reaches the item actions below, which take the stage as a list index.
  if (stage == -1) {
    if (name == "ToolButton_ActiveDonors_ViewDonorContact") {
      // Whether a contact editor exists is asked once, while wiring; the action is not enabled or
      // disabled again here.
      action->setEnabled(hasContactEditor());
      return on([this] { viewDonorContact(); });
    }
    if (name == "ToolButton_ActiveDonors_GiftAidDonorItemsBeforeDeclarationDate")
      return on([this] { ToolButton_ActiveDonors_GiftAidDonorItemsBeforeDeclarationDateClick(); });
    return false;
  }
  if (name.ends_with("_EditItem")) return on([this, stage] { editSelectedItem(stage); });
  if (name.ends_with("_ChangeItemsProperties")) return on([this, stage] { changeSelectedItemsProperties(stage); });
  if (name.ends_with("_EditContact")) {
    action->setEnabled(hasContactEditor());
    return on([this, stage] { editSelectedDonor(stage); });
  }
  if (name.ends_with("_CancelGiftAid"))
    return on([this, stage] { cancelGiftAid(stage, defaultCancelStatus(stage)); });
  return false;
}

// Connects the controls that are not toolbar actions. The stage lists, the Active Donors list and
// both buttons must exist by now, since they are used without a null test.
void TForm_GiftAid::connectActions() {
  connect(BitBtn_GiftAid_OpenDeclarationForm, &QPushButton::clicked, this,
          [this] { BitBtn_GiftAid_OpenDeclarationFormClick(); });
  connect(BitBtn_GiftAidOptions, &QPushButton::clicked, this, [this] { BitBtn_GiftAidOptionsClick(); });

  for (int stage = 0; stage < kStageCount; ++stage) {
    RecordListView* list = getStageListView(stage);
    connect(list, &QAbstractItemView::doubleClicked, this, [this, stage] { editSelectedItem(stage); });
    // The double click has a signal of its own; Enter is caught by the form's eventFilter, which
    // needs this registration for each list.
    list->installEventFilter(this);
  }
  RzListView_ActiveDonors->installEventFilter(this);

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName("PopupMenu1");
  auto add = [this](const char* name, const char* caption, std::function<void()> run) {
    QAction* a = PopupMenu1->addAction(caption);
    a->setObjectName(name);
    // An empty function leaves the entry unconnected, so choosing it does nothing beyond closing
    // the menu.
    if (run) connect(a, &QAction::triggered, this, [run = std::move(run)] { run(); });
    return a;
  };
  ViewDonorClaimDetails1 = add("ViewDonorClaimDetails1", "View Donor Claim Details", [this] { viewDonorClaimDetails(); });
  ViewDonorContact1 = add("ViewDonorContact1", "View Donor Contact", [this] { viewDonorContact(); });
  ViewDonorContact1->setEnabled(hasContactEditor());
  ViewDonorAttachments1 = add("ViewDonorAttachments1", "View Donor Attachments", [this] { viewDonorAttachments(); });
  PopupMenu1->addSeparator();
  MarkDeclarationScanned1 =
      add("MarkDeclarationScanned1", "Mark Declaration Scanned", [this] { setDonorDeclarationScanned(true); });
  ClearDeclarationScanned1 =
      add("ClearDeclarationScanned1", "Clear Declaration Scanned", [this] { setDonorDeclarationScanned(false); });
  PopupMenu1->addSeparator();
  add("Cancel1", "Cancel", nullptr);  // only closes the menu
  // With this policy the list emits customContextMenuRequested and leaves showing the menu to the
  // handler below.
  RzListView_ActiveDonors->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(RzListView_ActiveDonors, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // A scrolling view reports the position relative to its viewport. Mapping it from the list
    // itself would shift the menu by the height of the header.
    PopupMenu1->popup(RzListView_ActiveDonors->viewport()->mapToGlobal(at));
  });
}

bool TForm_GiftAid::eventFilter(QObject* watched, QEvent* event) {
  // The type is tested before the cast, which is valid only for a key event. 13 is the carriage
  // return that Enter yields.
  if (event->type() == QEvent::KeyPress && keyEventChar(static_cast<QKeyEvent*>(event)) == 13) {
    if (watched == RzListView_ActiveDonors) {
      viewDonorClaimDetails();
      // True stops the event here, so that Enter does not travel on to the dialog and press a
      // default button.
      return true;
    }
    for (int stage = 0; stage < kStageCount; ++stage)
      if (watched == getStageListView(stage)) {
        editSelectedItem(stage);
        return true;
      }
  }
  return QDialog::eventFilter(watched, event);
}

// ---- items ------------------------------------------------------------------------------------

void TForm_GiftAid::editSelectedItem(int listIndex) {
  RecordListView* list = getStageListView(listIndex);
  if (!list) return;
  // With no item to edit the method ends without a message, as a double click or Enter can arrive
  // when nothing is selected.
  const int itemId = getSelectedItemId(list);
  if (itemId == -1) return;
  TForm_EditItem editor(this);
  if (editor.loadItem(itemId, false)) showModal(editor);
  // The list is read again only after a save, so looking at an item and closing the editor costs
  // no query.
  if (editor.wasSaved()) refreshStageList(listIndex, true);
}

void TForm_GiftAid::editSelectedDonor(int listIndex) {
  RecordListView* list = getStageListView(listIndex);
  if (!list) return;
  const int contactId = getSelectedContactId(list);
  if (contactId == -1) return;
  // openDonorContact reports whether a refresh is worthwhile; on false the list stays as it is.
  if (openDonorContact(contactId)) refreshStageList(listIndex, true);
}

void TForm_GiftAid::changeSelectedItemsProperties(int listIndex) {
  // The operator's right is checked before the selection, so someone without it is not first asked
  // to select items.
  if (!currentOperator.checkAllowBulkEditItemProperties(true)) return;
  RecordListView* list = getStageListView(listIndex);
  if (!list || !haveSelectedItems(this, list)) return;
  TForm_ItemsStatusChange dialog(this);
  dialog.reset();
  // All selected rows go into one dialog, after reset, so that the change covers them together.
  for (int row : list->selectedRows()) dialog.addItem(getRowItemId(list, row));
  showModal(dialog);
  if (dialog.wasApplied()) refreshStageList(listIndex, true);
}

// The status proposed for each list, taken from the three the cancel dialog offers (4, 5 and 7).
// Waiting and Ready share 5. Any other list gets -1, which matches none of them, so the operator
// has to choose.
int TForm_GiftAid::defaultCancelStatus(int listIndex) {
  switch (listIndex) {
    case kUnsold: return 4;
    case kNoLetter: return 7;
    case kWaiting:
    case kReady: return 5;
    default: return -1;
  }
}

// Asks for a reason, collects the item ids, writes them in one transaction, then logs and
// refreshes. The default status is only a proposal; what gets written is the dialog's answer.
void TForm_GiftAid::cancelGiftAid(int listIndex, int defaultStatusId) {
  RecordListView* list = getStageListView(listIndex);
  if (!list || !haveSelectedItems(this, list)) return;
  int statusId = -1;
  {
    // The dialog lives in its own block, so it is gone before the database work begins; only the
    // chosen id outlives it.
    TForm_GiftAidCancel dialog(this);
    dialog.initialise(defaultStatusId);
    showModal(dialog);
    if (!dialog.wasConfirmed()) return;
    statusId = dialog.getSelectedStatusId();
  }
  if (statusId == -1) return;  // no reason chosen: nothing to write

  std::vector<int> itemIds;
  // The ids are gathered before anything is written, so the updates do not depend on the list any
  // more. A row without an item is passed over: rows giving 12, -1 and 15 leave 12 and 15.
  for (int row : list->selectedRows()) {
    const int itemId = getRowItemId(list, row);
    if (itemId != -1) itemIds.push_back(itemId);
  }
  // Every selected item or none: a refused update leaves the items before it as they were.
  std::vector<std::string> activity;
  try {
    TDataModule_SQLServer& module = mainDatabase();
    // The guard is declared inside the try, so after an exception it has been destroyed before the
    // catch opens its message box. The transaction is not held open while the operator reads.
    TransactionGuard transaction(module);
    for (int itemId : itemIds) {
      module.RunExecQuery("update items set fkGiftAidStatusId=" + std::to_string(statusId) +
                          " where ItemId=" + std::to_string(itemId));
      // The line is only collected here, as the update may still be undone. An exception from
      // getItemNumber also skips the commit.
      if (remoteOptions.LogActivity)
        activity.push_back("Cancelled Gift Aid for item number " + std::to_string(getItemNumber(itemId)));
    }
    transaction.commit();
  } catch (const std::exception& e) {
    // The collected lines describe updates that did not last. If the third of three items is
    // refused, the two lines gathered so far are dropped and nothing is logged.
    activity.clear();
    errorMessage(this, "", e.what());
  }
  for (const std::string& line : activity) currentOperator.logActivity(line);
  // Runs after a failure as well, so that the list shows what the database holds.
  refreshStageList(listIndex, false);
}

// ---- any list ---------------------------------------------------------------------------------

void TForm_GiftAid::selectAll(RecordListView* listView) {
  if (listView) listView->selectAll();
}

void TForm_GiftAid::printList(const RecordListView* listView) {
  if (!listView) return;
  if (listView->rowCount() == 0) {
    errorMessage(this, "Nothing to Print", "There is no data to print");
    return;
  }
  PrintJobClass job;
  // The title is the caption of the tab now showing and is not taken from listView, so the list
  // passed in should be the one on that page.
  const std::string title = fromQ(RzPageControl_GiftAid->tabText(RzPageControl_GiftAid->currentIndex()));
  if (!job.beginJob(localOptions.regularPrinterName, localOptions.regularPrinterAsk, title, true, true,
                    localOptions.regularPrinterLandscape)) {
    // A job that did not begin is not ended; the method leaves before any column or cell is sent.
    errorMessage(this, "Cannot Print", job.getLastError());
    return;
  }
  // Every column, the two ident columns too, each the same whole share of the width.
  job.clearColumns();
  const int columns = listView->columnCount();
  // Whole-number division rounds down, so the shares never add up to more than 100: 8 columns get
  // 12 each, 96 in all. The test avoids dividing by zero when there are no columns.
  const int share = columns > 0 ? 100 / columns : 0;
  for (int c = 0; c < columns; ++c) job.addColumn(fromQ(listView->columnCaption(c)), static_cast<float>(share));
  job.printColumnHeadings();
  // Cells go out row by row, and c is the same index that addColumn followed above, so each text
  // lands under its own heading.
  for (int row = 0; row < listView->rowCount(); ++row)
    for (int c = 0; c < columns; ++c) job.printCell(c, fromQ(listView->text(row, c)));
  job.endJob();
}

void TForm_GiftAid::exportList(const RecordListView* listView) {
  if (listView) exportClaimList(listView);
}

// ---- donors -----------------------------------------------------------------------------------

void TForm_GiftAid::viewDonorContact() {
  // Serves both the toolbar button and the pop-up entry, and refreshes the donors only when
  // openDonorContact returns true.
  const int contactId = getSelectedDonorContactId();
  if (contactId == -1) {
    noContactBox(this);
    return;
  }
  if (openDonorContact(contactId)) refreshActiveDonors(true);
}

void TForm_GiftAid::setDonorDeclarationScanned(bool scanned) {
  const int contactId = getSelectedDonorContactId();
  if (contactId == -1) {
    noContactBox(this);
    return;
  }
  try {
    // A single statement, so no transaction is opened around it. After an error the method still
    // goes on to the refresh, and the list shows the stored flag again.
    mainDatabase().RunExecQuery("update contacts set GiftAidDeclarationScanned=" + boolToSqlText(scanned) +
                                " where ContactId=" + std::to_string(contactId));
  } catch (const std::exception& e) {
    errorMessage(this, "", e.what());
  }
  refreshActiveDonors(true);
}

void TForm_GiftAid::ToolButton_ActiveDonors_GiftAidDonorItemsBeforeDeclarationDateClick() {
  // Unlike the other donor actions, this one takes every selected row and not just one donor.
  std::vector<int> contactIds;
  for (int row : RzListView_ActiveDonors->selectedRows()) {
    // The list row is translated into an index of donorRows_, with the size passed as the bound. A
    // negative result means no donor stands behind the row, and it is skipped.
    const int at = rowIndexOf(RzListView_ActiveDonors, row, donorRows_.size());
    if (at >= 0) contactIds.push_back(donorRows_[static_cast<size_t>(at)].contactId);
  }
  if (contactIds.empty()) {
    noContactBox(this);
    return;
  }
  TForm_GiftAidPreviousItems dialog(this);
  dialog.initialise(contactIds);
  showModal(dialog);
  if (dialog.wasConfirmed()) refreshActiveDonors(false);
}

// ---- the Welcome page -------------------------------------------------------------------------

void TForm_GiftAid::BitBtn_GiftAid_OpenDeclarationFormClick() {
  // The form is fetched under one of its two fixed names and handed to the desktop as a
  // document, never run. A fetch that throws (the server out of reach) has failed as one that
  // finds no file has.
  auto fetch = [](const char* name) {
    try {
      // Either kind of failure becomes false, so an exception on the first name does not keep the
      // second from being tried.
      return downloadFileToCache(name);
    } catch (const std::exception&) {
      return false;
    }
  };
  std::string fetched;
  // The .doc is asked for only when the .docx could not be had, so at most one file is fetched and
  // opened.
  if (fetch(kDeclarationFormDocx))
    fetched = kDeclarationFormDocx;
  else if (fetch(kDeclarationFormDoc))
    fetched = kDeclarationFormDoc;
  if (fetched.empty()) {
    errorMessage(this, "Declaration Form Document Not Found",
                 "Could not find document file: \"" + cachedPath(kDeclarationFormDoc) +
                     "\".\n\nNote that both .docx and .doc extensions are supported.");
    return;
  }
  shellOpen::openDocument(cachedPath(fetched));
}

void TForm_GiftAid::BitBtn_GiftAidOptionsClick() {
  // The right is checked before the dialog is made, so an operator without it does not get to see
  // the options.
  if (!currentOperator.checkAllowGiftAid(true)) return;
  TForm_GiftAidOptions options(this);
  options.initialise();
  showModal(options);
}
