// The contacts manager's actions: the tool bar, the list's double click and Enter, "Update Last
// Interaction Dates" on the Advanced page and "Field Chooser" on the Settings page. A one-line
// action refuses several selected lines first, then none. The actions that change contacts
// reload the list with the last search, keeping the selection and scroll position; after an
// anonymising run the list is reloaded afresh. Scans, labels, maps, directions, drops and
// exports leave the list as it is.
#include <QAction>
#include <QFileDialog>
#include <QPushButton>

#include <set>

#include "contacts/addresses.h"
#include "contacts/addressmap.h"
#include "contacts/contactadd.h"
#include "contacts/contactedit.h"
#include "contacts/contactsanonymiser.h"
#include "contacts/contactsdata.h"
#include "contacts/contactscan.h"
#include "contacts/contactsmanager.h"
#include "contacts/interactiondates.h"
#include "contacts/mergecontacts.h"
#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "core/remoteoptions.h"
#include "drops/newdropflow.h"
#include "operators/operator.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "printing/labelprint.h"
#include "ui/fieldchooser.h"
#include "ui/listexport.h"
#include "ui/recordlist.h"
#include "values/csvfile.h"

namespace {

void errorBox(QWidget* owner, const std::string& caption, const std::string& text) {
  showMessageBox(owner, caption, text, MsgIcon::Error);
}

}  // namespace

// ---- wiring ---------------------------------------------------------------------------------

void TFrame_ContactsManager::connectActions() {
  // The loop below needs one handler type, so the table holds the handlers that take no argument;
  // the two scan buttons pass a mode and are connected one by one after it.
  const std::pair<QAction*, void (TFrame_ContactsManager::*)()> actions[] = {
      {ToolButton_NewContact, &TFrame_ContactsManager::newContact},
      {ToolButton_EditContact, &TFrame_ContactsManager::editContact},
      {ToolButton_ViewLastCreatedContact, &TFrame_ContactsManager::viewLastCreatedContact},
      {ToolButton_DeleteContact, &TFrame_ContactsManager::deleteSelectedContact},
      {ToolButton_PrintBarcodeLabel, &TFrame_ContactsManager::printContactLabel},
      {ToolButton_SelectAll, &TFrame_ContactsManager::selectAll},
      {ToolButton_UpdateLastInteractionDates, &TFrame_ContactsManager::updateInteractionDates},
      {ToolButton_AnonymiseContact, &TFrame_ContactsManager::anonymiseSelectedContacts},
      {ToolButton_Merge, &TFrame_ContactsManager::mergeSelectedContacts},
      {ToolButton_DuplicateContact, &TFrame_ContactsManager::duplicateContact},
      {ToolButton_CreateDrop, &TFrame_ContactsManager::createDrop},
      {ToolButton_ViewAddress, &TFrame_ContactsManager::viewAddressOnMap},
      {ToolButton_ViewDirections, &TFrame_ContactsManager::viewDirectionsToAddress},
      {ToolButton_Refresh, &TFrame_ContactsManager::ToolButton_RefreshClick},
      {ToolButton_ResetList, &TFrame_ContactsManager::ToolButton_ResetListClick},
      {ToolButton_ExportCSV, &TFrame_ContactsManager::exportCsv},
  };
  // The capture copies the member pointer, because the table is gone when this method returns and
  // the buttons fire later. The lambda takes no parameter, so the checked flag that triggered
  // carries is dropped.
  for (const auto& [action, handler] : actions)
    connect(action, &QAction::triggered, this, [this, handler = handler] { (this->*handler)(); });
  connect(ToolButton_FindContactByBarcode, &QAction::triggered, this, [this] { scanContactBarcode(2); });
  connect(ToolButton_CheckMemberBarcode, &QAction::triggered, this, [this] { scanContactBarcode(3); });
  connect(Button_UpdateInteractionDates, &QPushButton::clicked, this, [this] { updateInteractionDates(); });
  connect(Button_Settings_FieldChooser, &QPushButton::clicked, this, [this] { chooseFields(); });

  // The index tells whether a list line was hit; what is edited is the selection, which
  // editContact reads for itself.
  connect(RzListView_Contacts, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& at) {
    if (RzListView_Contacts->rowOf(at) >= 0) editContact();
  });
  RzListView_Contacts->installEventFilter(this);
}

// ---- the selection --------------------------------------------------------------------------

const contactsListViewEntryData_t* TFrame_ContactsManager::singleSelectedRow(bool showNone) {
  // Two or more lines are refused even when they belong to one contact, since the count is of
  // lines. The record returned is the frame's own, and a reload replaces the records, so callers
  // take the ids they need before they load the list again.
  const std::vector<int> selected = getSelectedRowIndexes();
  if (selected.size() >= 2) {
    showMultipleAddressesSelected();
    return nullptr;
  }
  // A line without a record counts as no selection. With showNone false the null comes back
  // without a message, and the caller has to tell none from several.
  const contactsListViewEntryData_t* row = selected.empty() ? nullptr : getRowAt(selected.front());
  if (!row && showNone) showNoAddressSelected();
  return row;
}

void TFrame_ContactsManager::selectAll() { RzListView_Contacts->selectAll(); }

// ---- contacts -------------------------------------------------------------------------------

void TFrame_ContactsManager::newContact() {
  TForm_ContactAdd add(this);
  // -1 opens the form without a contact to copy from; duplicateContact passes a contact's id here.
  add.initialise(-1);
  showModal(add);
  if (add.wasSaved()) loadContactsList(true);
}

void TFrame_ContactsManager::editContact() {
  const contactsListViewEntryData_t* row = singleSelectedRow();
  if (!row) return;
  const int contactId = row->contactId;
  openContactEditor(this, contactId);
  // Saved or not: documents, addresses and payments are written from the editor's tabs at once.
  loadContactsList(true);
}

void TFrame_ContactsManager::viewLastCreatedContact() {
  // The selection plays no part here, and the contact need not be in the current list. The reload
  // runs the last search again, so the contact may stay unlisted afterwards.
  const int contactId = getLastAddedContactId();
  if (contactId == -1) {
    errorBox(this, "No Contact",
             "The last created contact does not exist or no contacts have been created during this session");
    return;
  }
  openContactEditor(this, contactId);
  loadContactsList(true);
}

void TFrame_ContactsManager::duplicateContact() {
  const contactsListViewEntryData_t* row = singleSelectedRow();
  if (!row) return;
  TForm_ContactAdd add(this);
  add.initialise(row->contactId);
  showModal(add);
  if (!add.wasSaved()) return;
  // This is the new contact's id, not the copied one's, so the editor opens on the duplicate. A
  // cancelled form has left above, with no editor and no reload.
  openContactEditor(this, add.getContactId());
  loadContactsList(true);
}

void TFrame_ContactsManager::deleteSelectedContact() {
  if (!currentOperator.checkAllowDeleteContacts(true)) return;
  const contactsListViewEntryData_t* row = singleSelectedRow();
  if (!row) return;
  const int contactId = row->contactId;
  // The question is about the whole contact although one address line is selected: for a contact
  // listed three times, Yes removes all three lines. Any answer but Yes changes nothing.
  if (showMessageBox(this, "Delete Contact",
                     "Any records (including items, invoices and drops) linked to this contact will have their "
                     "addresses references cleared. All addresses and attachments for this contact will be "
                     "deleted.\n\nAre you sure that you want to delete this contact?",
                     MsgIcon::None, MsgYes | MsgNo) != MsgYes)
    return;
  if (deleteContact(contactId, true))
    loadContactsList(true);
  else
    errorBox(this, "Error", "An error occured while deleting the contact.");
}

// ---- merge, interaction dates, anonymising ----------------------------------------------------

void TFrame_ContactsManager::updateInteractionDates() {
  // Called from the tool bar, from the Advanced page and from anonymiseSelectedContacts. A run
  // calls for a reload because the listed records carry the last interaction date and type.
  TForm_UpdateContactInteractionDates tool(this);
  tool.initialise();
  showModal(tool);
  if (tool.wasRun()) loadContactsList(true);
}

void TFrame_ContactsManager::mergeSelectedContacts() {
  if (!currentOperator.checkAllowDeleteContacts(true)) return;
  const std::vector<int> selected = getSelectedRowIndexes();
  std::vector<int> contactIds;
  for (int index : selected)
    if (const contactsListViewEntryData_t* row = getRowAt(index)) contactIds.push_back(row->contactId);
  // This counts lines, not different contacts: two addresses of one contact pass here and are
  // stopped by the next check.
  if (contactIds.size() < 2) {
    errorBox(this, "Cannot Merge", "Please highlight 2 or more contacts");
    return;
  }
  // A set keeps one of each id, so a smaller set means a repeat: lines of contacts 12, 15 and 12
  // give a set of 2 against 3 ids, and the merge is refused.
  if (std::set<int>(contactIds.begin(), contactIds.end()).size() != contactIds.size()) {
    errorBox(this, "Cannot Merge",
             "Duplicate contacts are selected, ensure that the contact numbers to be merged are all unique.\n\nThe "
             "same contact will appear more than once in the contacts list when they have more than one address.  "
             "The addresses can be merged by editing the contact and using the \"Merge Address\" feature.");
    return;
  }
  const int firstSelected = selected.front();
  TForm_MergeContacts merge(this);
  merge.initialise(contactIds);
  showModal(merge);
  if (!merge.wasMerged()) return;
  // The reload keeps the selection by position: the first selected position stays selected.
  RzListView_Contacts->clearSelection();
  RzListView_Contacts->setRowSelected(firstSelected, true);
  loadContactsList(true);
}

void TFrame_ContactsManager::anonymiseSelectedContacts() {
  if (!currentOperator.checkAllowAnonymiseContacts(true)) return;
  const std::vector<int> selected = getSelectedRowIndexes();
  if (selected.empty()) {
    showNoAddressSelected();
    return;
  }
  // The anonymiser trusts the cached last interactions: older than a week, offer the run first.
  DateTime lastUpdated(1980, 1, 1);
  {
    // The inner block ends the data set's life before a message box or form opens. A failed query
    // ends the action; an empty result leaves the 1980 date, which is old enough to bring up the
    // question below.
    DataSet ds;
    if (!mainDatabase().RunSelectQuery(ds, "EXEC sp_GDPROptions_lastUpdatedContactInteractionDates")) return;
    if (!ds.eof()) lastUpdated = ds.fieldByName("LastUpdatedContactInteractionDates").asDateTime();
  }
  // The limit is midnight seven days ago: on 10 March a run on 3 March at any hour is recent
  // enough, while one late on 2 March brings up the question. A No goes on with the dates as they
  // are.
  if (lastUpdated < DateTime::now().date().addDays(-7) &&
      showMessageBox(this, "Confirm",
                     "Contacts last interaction dates where last updated over a week ago.  Would you like to "
                     "update them now?",
                     MsgIcon::Question, MsgYes | MsgNo) == MsgYes) {
    // The run may reload the list, and the positions in selected were read before it. The action
    // therefore ends here and has to be started again.
    updateInteractionDates();
    return;
  }

  TForm_ContactsAnonymiser anonymiser(this);
  for (int index : selected) {
    const contactsListViewEntryData_t* row = getRowAt(index);
    if (!row) continue;
    anonymiser.addContactRow(row->contactId, row->contactNumber, row->lastInteractionDate, row->lastInteractionType,
                             row->fullName, row->companyName, row->addressLine, row->postCode, row->contactTypeName,
                             row->giftAidDonorTypeId);
  }
  anonymiser.prepareList();
  showModal(anonymiser);
  if (anonymiser.wasAnonymised()) loadContactsList(false);
}

// ---- labels, scans, drops, maps ---------------------------------------------------------------

void TFrame_ContactsManager::printContactLabel() {
  // False keeps the general no-line message back, as this action has its own. Null then means none
  // or several lines, and several have been reported already, so the selection is read again to
  // tell the two apart.
  const contactsListViewEntryData_t* row = singleSelectedRow(false);
  if (!row) {
    if (getSelectedRowIndexes().empty())
      errorBox(this, "Cannot Print Barcode Label",
               "Cannot print barcode label because no contact is selected.  Select an address/contact from the list "
               "and try again.");
    return;
  }
  LabelClass label;
  // The label is asked for by contact id, so it makes no difference which of a contact's address
  // lines is selected.
  if (!label.printContactLabel(row->contactId))
    errorBox(this, "Cannot Print Contact Label", label.getLastError());
}

void TFrame_ContactsManager::scanContactBarcode(int mode) { TForm_ContactScan::scan(this, mode); }

void TFrame_ContactsManager::createDrop() {
  const contactsListViewEntryData_t* row = singleSelectedRow();
  if (!row) return;
  // The drop is for the selected line's address, which matters when a contact has several. Its
  // date is now plus the option's gap in days: with a gap of 3, a drop created on 10 March is
  // given 13 March.
  createDropFromItems(row->addressId, DateTime::now().addDays(remoteOptions.DefaultDeliveryGap),
                      remoteOptions.DefaultDeliveryDropSlotId, remoteOptions.DefaultDeliveryVanId, true, {}, true);
}

void TFrame_ContactsManager::viewAddressOnMap() {
  if (const contactsListViewEntryData_t* row = singleSelectedRow()) openAddressMap(row->addressId);
}

void TFrame_ContactsManager::viewDirectionsToAddress() {
  if (const contactsListViewEntryData_t* row = singleSelectedRow()) openAddressDirections(row->addressId);
}

// ---- the list -------------------------------------------------------------------------------

void TFrame_ContactsManager::exportCsv() {
  if (!currentOperator.checkAllowExportData(true)) return;
  if (!SaveDialog_ExportCSV) SaveDialog_ExportCSV = makeExportCSVDialog(this);
  // An accepted dialog without a file counts as a cancel, which also guards the front() below.
  if (showModal(*SaveDialog_ExportCSV) != QDialog::Accepted || SaveDialog_ExportCSV->selectedFiles().isEmpty())
    return;
  CSVFile csv;
  // An empty list is refused by the writer itself ("No data to export"), before any file is made.
  if (!csv.exportListView(fromQ(SaveDialog_ExportCSV->selectedFiles().front()), RzListView_Contacts,
                          localOptions.openCSV))
    errorBox(this, "", csv.getLastError());
}

void TFrame_ContactsManager::chooseFields() {
  TForm_FieldChooser chooser(this);
  // The chooser starts from the columns now shown. Its set is read back after a confirmation, so a
  // cancelled choice leaves both the columns and the loaded list alone.
  chooser.setFieldList(columns);
  showModal(chooser);
  if (!chooser.wasConfirmed()) return;
  // The whole edited set, then the cells of the new columns read from the database.
  setColumns(chooser.getFieldList());
  loadContactsList(true);
}
