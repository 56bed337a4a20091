/*
 * Lists the given contacts, lets one be highlighted as the destination and moves the others' rows
 * onto it before deleting them. initialise fills the list and contactIds side by side, and
 * mergeContacts later walks contactIds, taking the destination from the highlighted row's key. The
 * checks and questions come first, then a single transaction does all the writing. The two merge
 * buttons differ only in the flag they pass; they set merged and accept only when mergeContacts
 * returns true. Closing in any way empties contactIds, so initialise has to run before each
 * showing.
 */
#include "contacts/mergecontacts.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>
#include <string>

#include "contacts/addresses.h"
#include "contacts/contactbalances.h"
#include "contacts/contactsdata.h"
#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "database/databaseerror.h"
#include "operators/operator.h"
#include "platform/messagebox.h"
#include "platform/qtext.h"
#include "ui/controls.h"
#include "ui/listviewutils.h"
#include "ui/recordlist.h"
#include "ui/topbar.h"
#include "ui/windowplace.h"
#include "values/sqlbuilders.h"

namespace {

const char* const kCaption = "Merge Contacts - Select Destination Contact";

void setTextColour(QLabel* label, const QColor& colour) {
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, colour);
  label->setPalette(p);
}

// The label's own colour serves as the blink state, so no separate flag is kept. It works because
// setTextColour stores exactly Qt::red.
bool isRed(const QLabel* label) { return label->palette().color(QPalette::WindowText) == QColor(Qt::red); }

QLabel* wrappedLabel(QWidget* parent, const char* name, const char* text) {
  auto* label = makeControl<QLabel>(parent, name, text);
  label->setWordWrap(true);
  return label;
}

QLabel* warningLabel(QWidget* parent, const char* name, const char* text) {
  auto* label = wrappedLabel(parent, name, text);
  QFont f = label->font();
  f.setBold(true);
  label->setFont(f);
  return label;
}

// The address every reference of the others is pointed at: the destination's first by SortOrder.
std::optional<int64_t> primaryAddressOf(int contactId) {
  // AddressId settles equal SortOrders: of addresses 40 and 12, both at SortOrder 1, 12 is taken.
  // initialise orders its address query the same way, so the address shown in the destination's
  // row is the one the others are folded into, as long as the addresses do not change meanwhile.
  return mainDatabase().selectInteger("select AddressId from addresses where fkContactId=? order by SortOrder, AddressId",
                                      {db::Value(contactId)});
}

}  // namespace

TForm_MergeContacts::TForm_MergeContacts(QWidget* owner) : QDialog(owner) {
  setObjectName("Form_MergeContacts");
  setWindowTitle(kCaption);
  setSizeGripEnabled(true);
  Frame_TopBar1 = makeControl<TFrame_TopBar>(this, "Frame_TopBar1");
  Frame_TopBar1->setCaption(kCaption);
  Label_Contacts = makeControl<QLabel>(this, "Label_Contacts", "Contacts");
  Label1 = wrappedLabel(this, "Label1",
                        "The following contacts will be merged, highlight the details for the newly merged contact in "
                        "the list below and click Merge to proceed.");
  Label_DifferentTypesWarning =
      warningLabel(this, "Label_DifferentTypesWarning", "CONTACTS BELOW ARE NOT ALL THE SAME CONTACT TYPE");
  Label_DifferentTypesWarning->hide();
  RzListView_Contacts = makeControl<RecordListView>(this, "RzListView_Contacts");
  RzListView_Contacts->setColumns({"Contact Number", "Primary Address", "Contact Type", "Ident"});
  installGridLineDelegate(RzListView_Contacts);
  setListGridLines(RzListView_Contacts, true);
  Label_Notes = makeControl<QLabel>(this, "Label_Notes", "Contact Notes");
  Memo_Notes = makeControl<QPlainTextEdit>(this, "Memo_Notes");
  Memo_Notes->setReadOnly(true);
  Label_NotesWarning = warningLabel(
      this, "Label_NotesWarning",
      "ONLY THE SELECTED DESTINATION CONTACT NOTES WILL BE PRESERVED - MERGED CONTACTS NOTES WILL BE DELETED!");
  // One label starts red and the other black; Timer1Timer keeps them opposite from here on.
  setTextColour(Label_NotesWarning, Qt::red);
  setTextColour(Label_DifferentTypesWarning, Qt::black);
  Label2 = wrappedLabel(this, "Label2",
                        "Use \"Merge Contacts Only\" to merge all of the above contacts to a single contact and keep "
                        "all addresses (these can be merged within the contact later)");
  Label3 = wrappedLabel(this, "Label3",
                        "Use \"Merge Contacts and Addresses\" to keep the existing destination contact's addresses "
                        "only.");
  Button_MergeContactsOnly = makeControl<QPushButton>(this, "Button_MergeContactsOnly", "Merge Contacts Only");
  // Enter runs the merge that keeps all addresses; the other two buttons have autoDefault off and
  // so do not become the default by having the focus.
  Button_MergeContactsOnly->setDefault(true);
  Button_MergeContactsAndAddresses =
      makeControl<QPushButton>(this, "Button_MergeContactsAndAddresses", "Merge Contacts and Addresses");
  Button_MergeContactsAndAddresses->setAutoDefault(false);
  Button_Cancel = makeControl<QPushButton>(this, "Button_Cancel", "Cancel");
  Button_Cancel->setAutoDefault(false);
  Timer1 = makeControl<QTimer>(this, "Timer1");
  // Half a second per colour, so each warning completes a full blink in one second.
  Timer1->setInterval(500);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Button_MergeContactsOnly);
  buttons->addWidget(Button_MergeContactsAndAddresses);
  buttons->addWidget(Button_Cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Frame_TopBar1);
  layout->addWidget(Label_Contacts);
  layout->addWidget(Label1);
  layout->addWidget(Label_DifferentTypesWarning);
  layout->addWidget(RzListView_Contacts, 2);
  layout->addWidget(Label_Notes);
  layout->addWidget(Memo_Notes, 1);
  layout->addWidget(Label_NotesWarning);
  layout->addWidget(Label2);
  layout->addWidget(Label3);
  layout->addLayout(buttons);
  resize(760, 520);

  connect(RzListView_Contacts->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { RzListView_ContactsChange(); });
  connect(Button_MergeContactsOnly, &QPushButton::clicked, this, [this] { Button_MergeContactsOnlyClick(); });
  connect(Button_MergeContactsAndAddresses, &QPushButton::clicked, this,
          [this] { Button_MergeContactsAndAddressesClick(); });
  connect(Button_Cancel, &QPushButton::clicked, this, [this] { Button_CancelClick(); });
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
  Timer1->start();
  centreOverOwner(this, owner);
}

TForm_MergeContacts::~TForm_MergeContacts() = default;

// The ids must not be this dialog's own getContactIds(), because contactIds is emptied before they
// are read. merged goes back to false at the end, so a dialog used again does not report its
// former merge.
void TForm_MergeContacts::initialise(const std::vector<int>& ids) {
  contactIds.clear();
  RzListView_Contacts->clear();
  differentTypes = false;
  RecordListRows rows;
  rows.reserve(ids.size(), 4);
  int previousType = 0;
  try {
    TDataModule_SQLServer& database = mainDatabase();
    for (const int contactId : ids) {
      int number = 0;
      int typeId = 0;
      DataSet ds;
      // A contact with no row is still listed, with number 0 and type 0. Both fields are copied
      // out at once because ds is used again for the next queries.
      if (database.selectRow(ds, "select ContactNumber, fkContactTypeId from contacts where ContactId=?",
                             {db::Value(contactId)})) {
        number = ds.field(0).asInteger();
        typeId = ds.field(1).asInteger();
      }
      std::string address;
      if (database.selectRow(ds, "select calc_NameAndAddress from addresses where fkContactId=? order by SortOrder, AddressId",
                             {db::Value(contactId)}))
        address = ds.field(0).asString();
      StoredProc typeName;
      typeName.setProcedure("sp_ContactTypes_selectContactTypeNames");
      typeName.addInteger("contactTypeId", typeId);
      std::string type;
      if (database.selectRow(ds, typeName.getText())) type = ds.fieldByName("ContactTypeName").asString();
      // The row and its contactIds entry are added only after all reads for this contact have
      // succeeded. A failure halfway therefore leaves no partial row, and the list and contactIds
      // hold the same contacts.
      rows.addRow(contactId);
      rows.addCell(std::to_string(number));
      rows.addCell(address);
      rows.addCell(type);
      rows.addCell(std::to_string(contactId));
      // Comparing neighbours is enough: if the types are not all equal, some adjacent pair
      // differs. Types 3, 3, 5 set the flag at the third contact, and it is not cleared by later
      // ones. The first contact has nothing to be compared with, hence the empty test.
      if (!contactIds.empty() && typeId != previousType) differentTypes = true;
      previousType = typeId;
      contactIds.push_back(contactId);
    }
  } catch (const DatabaseError& e) {
    showMessageBox(this, "", std::string("The contacts could not be read.\n\n") + e.what(), MsgIcon::Error);
  }
  // Runs after a failed read too, showing the contacts read before it.
  RzListView_Contacts->setRows(std::move(rows));
  Label_DifferentTypesWarning->setVisible(differentTypes);
  autoSizeListViewColumns(RzListView_Contacts, 1.0f, -1);
  // Called directly so that the notes match the new list even if filling it changed no selection.
  showSelectedNotes();
  merged = false;
}

// A row's key is its contact id, so no lookup by row position is needed; with several keys the
// first counts.
int TForm_MergeContacts::highlightedContactId() const {
  const std::vector<int> keys = RzListView_Contacts->selectedKeys();
  return keys.empty() ? -1 : keys.front();
}

void TForm_MergeContacts::showSelectedNotes() {
  const int contactId = highlightedContactId();
  if (contactId == -1) {
    Memo_Notes->clear();
    return;
  }
  try {
    Memo_Notes->setPlainText(toQ(readContactNotes(contactId)));
  } catch (const DatabaseError&) {
    // Clears the box without a message, so that the notes of the contact highlighted before do not
    // stay beside the new one.
    Memo_Notes->clear();
  }
}

// Returns false for a refusal, a "No" or a database error, and in each case leaves contactIds as
// it was, so the operator can pick again and retry in the open dialog.
bool TForm_MergeContacts::mergeContacts(bool withAddresses) {
  const int destination = highlightedContactId();
  if (destination == -1) {
    showMessageBox(this, "", "Please select a destination contact.", MsgIcon::Error);
    return false;
  }
  // Returns false itself, so that a caller can show the reason and leave in one statement.
  const auto refuse = [this](const std::string& text) {
    showMessageBox(this, "Cannot Merge", text, MsgIcon::Error);
    return false;
  };
  // Without an address of the destination the others' references would point at nothing.
  const char* const noAddress =
      "The destination contact has no address to merge the other contacts' addresses into.\n\nNothing was merged. "
      "Use \"Merge Contacts Only\" to keep their addresses, or add an address to the destination contact first.";
  try {
    // Asked ahead of the questions, so the operator does not confirm a merge that cannot be done.
    // The answer may be out of date by the time the writing starts, which is why it is read again
    // inside the transaction.
    if (withAddresses && !primaryAddressOf(destination)) return refuse(noAddress);
  } catch (const DatabaseError& e) {
    return refuse(std::string("The contacts could not be merged.\n\n") + e.what());
  }
  if (differentTypes &&
      showMessageBox(this, "Different Contact Types",
                     "The contacts in the list are not all the same contact type.  It is possible that the same person "
                     "may intentionally have more than one contact record under different contact types.\n\nContinue "
                     "merge?",
                     MsgIcon::Question, MsgYes | MsgNo) != MsgYes)
    return false;
  // The last question comes before the transaction opens, so no transaction is held while the
  // operator decides.
  if (showMessageBox(this, "Confirm Merge",
                     "Existing data may be lost as all existing referenes will be changed to point to the selected "
                     "contact and all other contacts in the list will be deleted.\n\nProceed with merge?",
                     MsgIcon::Question, MsgYes | MsgNo) != MsgYes)
    return false;

  try {
    TDataModule_SQLServer& database = mainDatabase();
    // Declared inside the try block, so an error destroys the guard, uncommitted, before the catch
    // block shows its message; the transaction does not stay open behind the box.
    TransactionGuard transaction(database);
    // The numbers as they are before anything is deleted.
    std::string activity;
    if (remoteOptions.LogActivity) {
      // With contacts numbered 101, 102 and 103 and 102 as the destination, the text becomes
      // "Merged contacts 101 103 with 102". It stays empty when activity logging is off, and that
      // is what is tested further down.
      activity = "Merged contacts ";
      for (const int contactId : contactIds)
        if (contactId != destination) activity += std::to_string(readContactNumber(contactId)) + " ";
      activity += "with " + std::to_string(readContactNumber(destination));
    }
    int primaryAddressId = -1;
    if (withAddresses) {
      const auto primary = primaryAddressOf(destination);
      if (!primary) throw DatabaseError(noAddress);  // another workstation took it since
      primaryAddressId = static_cast<int>(*primary);
    }
    const db::Value to(destination);
    for (const int contactId : contactIds) {
      // The destination is in contactIds as well; without this skip its own row would be deleted
      // at the end of its turn.
      if (contactId == destination) continue;
      const db::Value from(contactId);
      if (withAddresses) {
        // The ids are queried once per contact, before the first of its addresses is folded. Each
        // address goes into the same primary address, in SortOrder.
        for (const int addressId :
             database.selectIds("select AddressId from addresses where fkContactId=? order by SortOrder, AddressId", {from}))
          mergeAddressInto(primaryAddressId, addressId);
      } else {
        // The address rows only change owner and keep their AddressId, so whatever refers to them
        // by that id still fits.
        database.RunExecQuery("update addresses set fkContactId=? where fkContactId=?", {to, from});
      }
      // Attachments and credit transactions are moved in both kinds of merge, and before the
      // delete below, while the old contact still exists. Anything else that comes to refer to a
      // contact by id needs its own update here, ahead of that delete.
      database.RunExecQuery("update attachments set ContactId=? where ContactId=?", {to, from});
      database.RunExecQuery("update CreditTransactions set fkContactId=? where fkContactId=?", {to, from});
      database.RunExecQuery("delete from contacts where ContactId=?", {from});
    }
    // These come after the loop so that they take in the rows just moved, and before the commit so
    // that the stored figures and the moved rows take effect together.
    updateCreditBalance(destination);
    updateTotalOutstanding(destination);
    renumberAddresses(destination);
    // Queued before the commit but run only after it, so a merge that is undone logs nothing. The
    // text is captured by value because the local string may be gone by then.
    if (!activity.empty()) database.runAfterCommit([activity] { currentOperator.logActivity(activity); });
    transaction.commit();
  } catch (const DatabaseError& e) {
    const std::string reason = e.what();
    // The missing address thrown inside the transaction already has a complete message, so it is
    // recognised by its text and shown as it is; other errors get the introduction in front.
    return refuse(reason == noAddress ? reason
                                      : "The contacts could not be merged: nothing was changed.\n\n" + reason);
  }
  contactIds.clear();
  return true;
}

void TForm_MergeContacts::RzListView_ContactsChange() { showSelectedNotes(); }

void TForm_MergeContacts::Button_MergeContactsOnlyClick() {
  if (!mergeContacts(false)) return;
  // Set before accept, which closes the dialog, so that wasMerged() is already true when the
  // caller regains control.
  merged = true;
  accept();
}

void TForm_MergeContacts::Button_MergeContactsAndAddressesClick() {
  if (!mergeContacts(true)) return;
  merged = true;
  accept();
}

void TForm_MergeContacts::Button_CancelClick() { reject(); }

void TForm_MergeContacts::FormClose() { contactIds.clear(); }

// accept, reject and the close box all end in done, which makes this the one place to clear up.
// contactIds is therefore empty once the dialog has closed, and a caller needing the ids has to
// keep its own copy.
void TForm_MergeContacts::done(int result) {
  FormClose();
  QDialog::done(result);
}

// Both new colours follow from the one state read before either label changes. Notes red and types
// black becomes notes black and types red, and the next tick swaps them back. The hidden types
// label is coloured too, so it is in step when it appears.
void TForm_MergeContacts::Timer1Timer() {
  const bool notesRed = isRed(Label_NotesWarning);
  setTextColour(Label_NotesWarning, notesRed ? Qt::black : Qt::red);
  setTextColour(Label_DifferentTypesWarning, notesRed ? Qt::red : Qt::black);
}
