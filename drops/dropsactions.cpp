// The drops diary's actions on the drops it lists: the tool bar, the two list menus and the
// list's keys (new, edit, delete, the item, the contact, the drop summary, the geocoding export
// and the clean-up of old drop sheets).
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLocale>
#include <QUrl>

#include <algorithm>

#include "attachments/dropsheetcleanup.h"
#include "contacts/contactedit.h"
#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "core/remoteoptions.h"
#include "drops/dropeditor.h"
#include "drops/dropslist.h"
#include "drops/newdropflow.h"
#include "items/itembookkeeping.h"
#include "items/itemeditor.h"
#include "operators/operator.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "printing/dropreceipt.h"
#include "ui/recordlist.h"

namespace {

// Enter opens the selected line's drop; Ctrl+M is the diary's own key and never reaches the
// list.
class DropsListKeys : public QObject {
 public:
  // The frame becomes the filter's parent, so Qt deletes the filter along with the frame and
  // frame_ stays valid for as long as the filter lives.
  DropsListKeys(TFrame_DropsList* frame) : QObject(frame), frame_(frame) {}

 protected:
  // Returning true ends the key press here. Other events go to the base class, which returns false
  // and so lets the list handle them.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      // The modifiers must be Ctrl alone, so Ctrl+Shift+M still goes to the list. The key is
      // swallowed even when the developer features are off; only the export depends on them.
      if (key->key() == Qt::Key_M && key->modifiers() == Qt::ControlModifier) {
        if (localOptions.enableDevFeatures) frame_->exportDropsMap();
        return true;
      }
      // The Enter key of the number pad carries KeypadModifier, which is masked out so that both
      // Enter keys work. Enter with Ctrl, Shift or Alt is left to the list.
      if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
          (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        frame_->editSelectedDrop();
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  TFrame_DropsList* frame_;
};

}  // namespace

// Call it once for each frame, after the controls and the list exist: a second call would install
// another key filter and connect the double click again.
void TFrame_DropsList::connectDropActions() {
  connectAction(ToolButton_NewDrop, [this] { newDrop(); });
  connectAction(ToolButton_EditDrop, [this] { editSelectedDrop(); });
  connectAction(ToolButton_DeleteSelectedDrops, [this] { deleteSelectedDrops(); });
  connectAction(ToolButton_PrintDropSummary, [this] { printSelectedDropSummary(); });
  connectAction(ToolButton_MoveSelectedDrops, [this] { moveSelectedDrops(); });
  connectAction(ToolButton_MassDeleteDropSheets, [this] { massDeleteDropSheets(); });
  connectAction(EditDrop1, [this] { editSelectedDrop(); });
  // The three contact entries share one method and differ in the tab asked for: 0 leaves the
  // editor on the tab it opens with, 1 shows the invoices and 2 the drops.
  connectAction(ViewContact1, [this] { viewSelectedDropContact(0); });
  connectAction(ViewInvoices1, [this] { viewSelectedDropContact(1); });
  connectAction(ViewallContactsDrops1, [this] { viewSelectedDropContact(2); });
  connectAction(EditItem1, [this] { editSelectedItem(); });
  connectAction(EditItemsDrop1, [this] { editSelectedDrop(); });
  connectOutputActions();
  RzListView_Drops->installEventFilter(new DropsListKeys(this));
  connect(RzListView_Drops, &QAbstractItemView::doubleClicked, this, [this] { RzListView_DropsDblClick(); });
}

// The display mode is tested before the picker mode, so the picker's refusal concerns only lines
// that stand for drops; in the other displays a double click opens the item.
void TFrame_DropsList::RzListView_DropsDblClick() {
  if (displayMode != kShowDrops) {
    editSelectedItem();
  } else if (isPickerMode) {
    showMessageBox(this, "Cannot Edit",
                   "Drops are displayed in this picker for information purposes only and may not be edited from "
                   "here.  Select a date, van and drop slot combination above and press OK",
                   MsgIcon::Error);
  } else {
    editSelectedDrop();
  }
}

// The new drop starts from the day, slot and van the diary shows. The list is read again only when
// the flow reports that a drop was made.
void TFrame_DropsList::newDrop() {
  if (createDropFromItems(remoteOptions.NoAddressId, getDisplayedDate(), getSelectedSlotId(), getSelectedVanId(),
                          false, {}, true))
    refreshList(true);
}

void TFrame_DropsList::editSelectedDrop() {
  const int dropId = getSelectedDropId();
  if (dropId == -1) return;
  TForm_EditDrop editor(window());
  editor.loadDrop(dropId, -1, true);
  // The dialog is a local object and showModal returns once it has closed, so wasSaved can still
  // be asked. A cancelled edit costs no refresh.
  showModal(editor);
  if (editor.wasSaved()) refreshList(true);
}

void TFrame_DropsList::editSelectedItem() {
  const int itemId = getSelectedItemId();
  if (itemId == -1) return;
  TForm_EditItem editor(window());
  // An item that cannot be loaded ends the action before any dialog appears.
  if (!editor.loadItem(itemId, false)) return;
  showModal(editor);
  if (editor.wasSaved()) refreshList(true);
}

void TFrame_DropsList::deleteSelectedDrops() {
  std::vector<int> dropIds;
  for (int row : RzListView_Drops->selectedRows()) {
    const int dropId = getDropIdAt(row);
    // Lines without a drop (-1) are passed over, and a drop selected on several lines is taken
    // once: lines with drops 5, 5, -1 and 8 give 5 and 8.
    if (dropId != -1 && std::find(dropIds.begin(), dropIds.end(), dropId) == dropIds.end()) dropIds.push_back(dropId);
  }
  if (dropIds.empty()) return;
  const bool one = RzListView_Drops->selectedCount() == 1;
  if (showMessageBox(this, one ? "Confirm" : "Confirm Multiple Delete",
                     one ? "Are you sure that you want to delete this drop (note that items are not deleted)?"
                         : "Are you sure that you want to delete all of the selected drops (note that items are not "
                           "deleted)?",
                     MsgIcon::None, MsgYes | MsgNo) != MsgYes)
    return;
  try {
    TDataModule_SQLServer& data = mainDatabase();
    // All the drops or none: a failure part-way leaves every drop and its items as they were.
    TransactionGuard transaction(data);
    for (int dropId : dropIds) {
      const std::string id = std::to_string(dropId);
      // The item ids must be read before the links are deleted, because the links are what ties
      // the items to this drop and the loop below needs them.
      const std::vector<int> itemIds = data.selectIds("select fkItemId from ItemDropLinks where fkDropId=" + id);
      // The rows that refer to the drop go first and the drop itself last, so no link, option or
      // history row ever points at a missing drop.
      data.RunExecQuery("delete from ItemDropLinks where fkDropId=" + id);
      data.RunExecQuery("delete from DropOptionsLinks where fkDropId=" + id);
      data.RunExecQuery("delete from Log_DropHistory where fkDropId=" + id);
      data.RunExecQuery("delete from drops where DropId=" + id);
      for (int itemId : itemIds) {
        // The items are updated after their links to this drop are gone but still inside the
        // transaction, so these changes are undone together with the deletions if a later drop
        // fails.
        updateItemCollectedDate(itemId, -1);
        updateItemDeliveryDrop(itemId, -1);
      }
    }
    transaction.commit();
  } catch (const DatabaseError& e) {
    showMessageBox(this, "Error", e.what(), MsgIcon::Error);
  }
  // Runs after a failure too, so the list shows what the database really holds.
  refreshList(true);
}

void TFrame_DropsList::printSelectedDropSummary() {
  const int dropId = getSelectedDropId();
  if (dropId == -1) return;
  PrintClass print;
  if (!print.printDropReceipt(dropId)) showMessageBox(this, "Cannot Print", print.getLastError(), MsgIcon::Error);
}

void TFrame_DropsList::viewSelectedDropContact(int tab) {
  const int contactId = getSelectedDropContactId();
  if (contactId == -1) return;
  TForm_ContactEdit editor(window());
  // A contact that fails to load shows no dialog. The tab is chosen after the load and before the
  // dialog is shown.
  if (!editor.loadContact(contactId)) return;
  if (tab == 1) editor.showInvoicesTab();
  if (tab == 2) editor.showDropsTab();
  showModal(editor);
  if (editor.wasSaved()) refreshList(true);
}

// Builds tab-separated text: a heading line, then a line for each drop that has a post code. The
// group column joins day and van, as in "Mon 3 Jun 2024 Van 1", so that the points can be told
// apart by round. A failed read gives the heading line alone.
std::string TFrame_DropsList::dropsMapText() const {
  std::string text = "Zipcode\tGroup\tRegion\n";
  DataSet ds;
  if (!mainDatabase().RunSelectQuery(ds, dropsQuery.getText())) return text;
  // A fixed locale keeps the day and month names English whatever language the desktop uses.
  const QLocale english(QLocale::English, QLocale::UnitedKingdom);
  for (; !ds.eof(); ds.next()) {
    const std::string postCode = ds.fieldByName("PostCode").asString();
    if (postCode.empty()) continue;
    const QDate date = ds.fieldByName("DropDate").asDateTime().toQDate();
    text += postCode + "\t" + fromQ(english.toString(date, "ddd d MMM yyyy")) + " " +
            ds.fieldByName("VanName").asString() + "\tUnited Kingdom\n";
  }
  return text;
}

void TFrame_DropsList::exportDropsMap() {
  if (RzListView_Drops->rowCount() == 0) {
    showMessageBox(this, "", "No Data", MsgIcon::Error);
    return;
  }
  // The clipboard is filled before the page address is examined, so the text can be pasted even
  // when no page opens.
  QApplication::clipboard()->setText(toQ(dropsMapText()));
  // The geocoding service's start page is the installation's setting: none set, nothing opens,
  // and only a web address is handed to the desktop.
  const QUrl page(toQ(readInstallationSetting("batchGeocodingAddress")));
  // An address entered without its scheme parses as a relative one with an empty scheme, so it
  // fails the test below and nothing opens.
  const QString scheme = page.scheme().toLower();
  if (page.isValid() && (scheme == "http" || scheme == "https") && !page.host().isEmpty())
    QDesktopServices::openUrl(page);
}

void TFrame_DropsList::massDeleteDropSheets() {
  // The right is checked before the dialog is made, so a refused operator never gets as far as its
  // setup.
  if (!currentOperator.checkAllowMassDeleteDropSheets(false)) {
    showMessageBox(this, "Denied",
                   "Access denied to current operator, please contact your network administrator or supervisor.",
                   MsgIcon::Error);
    return;
  }
  TForm_DeleteScannedDropSheetAttachments cleanUp(window());
  cleanUp.setup();
  showModal(cleanUp);
}
