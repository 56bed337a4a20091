// Merging contacts against the demo database and a real quenlow-server, on contacts of its own
// whose addresses items, drops, invoices (both addresses) and payment transactions refer to, with
// documents and credit transactions: the list and its warnings, both merges with every reference,
// document and credit row moved and the balances stored again, the activity line, the refusal
// without a destination address and a statement refused part-way.
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <string>
#include <vector>

#include "attachments/attachmentsdata.h"
#include "attachments/attachmentsfixture.h"
#include "contacts/contactbalances.h"
#include "contacts/mergecontacts.h"
#include "support/modaldriver.h"
#include "ui/recordlist.h"

namespace {

using attachmentsTest::count;
using attachmentsTest::exec;
using attachmentsTest::number;
using testsupport::click;

// Contacts 9100, 9101 and 9102 (numbers 100, 101, 102) with two, two and one address; contact
// 9103 (number 103) has none. Each address of 9101 and 9102 has an item, a drop, an invoice as
// invoice address, an invoice as customer address and a payment transaction of its own; 9100's
// primary address 91001 has one of each too.
const char* const kContacts = R"SQL(
INSERT INTO contacts (ContactId, ContactNumber, fkContactTypeId, notes) VALUES (9100, 100, 1, 'Keep these notes');
INSERT INTO contacts (ContactId, ContactNumber, fkContactTypeId, notes) VALUES (9101, 101, 1, 'Lose these');
INSERT INTO contacts (ContactId, ContactNumber, fkContactTypeId, notes) VALUES (9102, 102, 1, '');
INSERT INTO contacts (ContactId, ContactNumber, fkContactTypeId, notes) VALUES (9103, 103, 1, 'No address');
INSERT INTO addresses (AddressId, fkContactId, SortOrder, surname, calc_NameAndAddress) VALUES (91001, 9100, 1, 'Able', 'Able, 1 First Street');
INSERT INTO addresses (AddressId, fkContactId, SortOrder, surname, calc_NameAndAddress) VALUES (91002, 9100, 2, 'Able', 'Able, 2 Second Street');
INSERT INTO addresses (AddressId, fkContactId, SortOrder, surname, calc_NameAndAddress) VALUES (91011, 9101, 1, 'Baker', 'Baker, 11 Mill Lane');
INSERT INTO addresses (AddressId, fkContactId, SortOrder, surname, calc_NameAndAddress) VALUES (91012, 9101, 2, 'Baker', 'Baker, 12 Mill Lane');
INSERT INTO addresses (AddressId, fkContactId, SortOrder, surname, calc_NameAndAddress) VALUES (91021, 9102, 1, 'Cole', 'Cole, 21 Quay Road');
INSERT INTO CreditTransactions (fkContactId, TransactionDate, TransactionDescription, InAmount, OutAmount) VALUES (9100, '2025-01-01', 'Own', 10, 0);
INSERT INTO CreditTransactions (fkContactId, TransactionDate, TransactionDescription, InAmount, OutAmount) VALUES (9101, '2025-01-02', 'Paid in', 5, 0);
INSERT INTO CreditTransactions (fkContactId, TransactionDate, TransactionDescription, InAmount, OutAmount) VALUES (9101, '2025-01-03', 'Spent', 0, 2);
INSERT INTO CreditTransactions (fkContactId, TransactionDate, TransactionDescription, InAmount, OutAmount) VALUES (9102, '2025-01-04', 'Spent', 0, 1.5);
)SQL";

// The addresses of 9101 and 9102, the contacts that are merged away in the full merges. Those of
// the destination 9100, 91001 and 91002, are left out because they survive both kinds of merge.
const int kSourceAddresses[] = {91011, 91012, 91021};

struct Column {
  const char* table;
  const char* column;
};
// The columns that refer to an address. The invoices table is listed twice because an invoice
// names two addresses, and a merge has to handle both. A further column that refers to addresses
// would need a row here, and a matching insert in referToEverywhere(), to be covered.
const Column kReferences[] = {{"items", "fkSupplierAddressId"},
                              {"drops", "fkDropAddressId"},
                              {"invoices", "fkInvoiceAddressId"},
                              {"invoices", "fkCustomerAddressId"},
                              {"transactions", "fkAddressId"}};

class MergeContactsTest : public attachmentsTest::AttachmentsTest {
 protected:
  void SetUp() override {
    // The base fixture comes first, since the inserts that follow need its database.
    AttachmentsTest::SetUp();
    exec(kContacts);
    int n = 0;
    // n runs from 1 to 4 and becomes the outstanding balance of the address's invoice: 1 for
    // 91001, 2 for 91011, 3 for 91012 and 4 for 91021, 10 in all. 91002 is left out, so anything
    // found on it after a merge was put there by the merge.
    for (const int addressId : {91001, 91011, 91012, 91021}) referToEverywhere(addressId, ++n);
    // One document for each of three contacts, the destination 9100 included, so the later check
    // covers documents that move and one that must stay.
    documents = {addDocument(9101), addDocument(9102), addDocument(9100)};
    // Activity logging is switched on because a test also looks for the merge among the server's
    // activity lines.
    remoteOptions.LogActivity = true;
    lines();
  }
  void TearDown() override {
    // The form is destroyed before the base fixture takes down what the form was working with.
    form.reset();
    AttachmentsTest::TearDown();
  }

  // An item, a drop, an invoice to the address (OutstandingBalance n), an invoice whose customer
  // address it is, and a payment transaction.
  void referToEverywhere(int addressId, int n) {
    const std::string id = std::to_string(addressId);
    // Two numbers are set aside for each n, so the invoices do not share one: n = 1 gives 9202 and
    // 9203, n = 4 gives 9208 and 9209.
    const std::string k = std::to_string(9200 + n * 2);
    const std::string k2 = std::to_string(9201 + n * 2);
    exec("INSERT INTO items (ItemNumber, ItemName, fkItemTypeId, fkItemStatusId, fkLocationId, fkSupplierAddressId) "
         "VALUES (" + k + ", 'Lamp', 1, 1, 1, " + id + ")");
    exec("INSERT INTO drops (DropDate, fkVanId, fkDropSlotId, fkDropAddressId) VALUES ('2025-06-01', 2, 2, " + id + ")");
    // Address 1 fills the customer column here and the invoice column in the next insert. Each
    // invoice thus refers to the tested address through one column only, and a merge that forgot
    // either column would leave a reference behind.
    exec("INSERT INTO invoices (InvoiceNumber, fkInvoiceAddressId, fkCustomerAddressId, fkLocationId, "
         "fkInvoiceStatusId, OutstandingBalance) VALUES (" + k + ", " + id + ", 1, 1, 1, " + std::to_string(n) + ")");
    // No outstanding balance is given, and the invoice is addressed to address 1, so it adds
    // nothing to the totals expected for contact 9100.
    exec("INSERT INTO invoices (InvoiceNumber, fkInvoiceAddressId, fkCustomerAddressId, fkLocationId, "
         "fkInvoiceStatusId) VALUES (" + k2 + ", 1, " + id + ", 1, 1)");
    exec("INSERT INTO transactions (TransNumber, fkLocationId, fkAddressId) VALUES (" + k + ", 1, " + id + ")");
  }

  // Builds a document with one page: the attachment row comes first because its id goes into the
  // file name and the folder, then the file is stored and its row added. The id of the attachment
  // is returned, not that of the file row.
  int addDocument(int contactId) {
    const int document = createAttachment("Letter", -1, contactId, false, DateTime::emptyDate());
    const std::string name = makeAttachmentFileName(document, ".jpg");
    const std::string relative = getAttachmentFolder(document) + name;
    store(relative, "letter");
    EXPECT_GT(createAttachmentFile(document, name, "Page 1", ""), 0);
    return document;
  }

  // Adds up the rows over the five columns, so an address prepared by referToEverywhere() gives 5
  // and one with nothing attached gives 0. An invoice naming the address in both columns would
  // count twice.
  int references(int addressId) {
    int n = 0;
    for (const Column& c : kReferences) n += count(c.table, std::string(c.column) + "=" + std::to_string(addressId));
    return n;
  }

  // The dialog on the contacts, the row of the destination highlighted.
  TForm_MergeContacts& open(const std::vector<int>& ids, int destination) {
    // Replaces the form of an earlier call, so a reference returned before is no longer valid once
    // this has run again.
    form = std::make_unique<TForm_MergeContacts>();
    form->initialise(ids);
    const int row = form->RzListView_Contacts->rowOfKey(destination);
    EXPECT_GE(row, 0);
    // The current row is what marks the destination. Its place among the ids does not matter,
    // which is why tests also pass it in the middle.
    form->RzListView_Contacts->setCurrentRow(row);
    return *form;
  }

  // Every row the merge may touch, as text.
  std::vector<std::string> snapshot() {
    std::vector<std::string> out;
    // Each query is ordered by its key, so two snapshots of the same data are equal whatever order
    // the database keeps its rows in. The notes and both stored balances are included, so a merge
    // undone only in part would show.
    const char* const selects[] = {
        "select ContactId, ContactNumber, notes, calc_CreditBalance, calc_TotalOutstanding from contacts order by ContactId",
        "select AddressId, fkContactId, SortOrder from addresses order by AddressId",
        "select ItemId, fkSupplierAddressId from items order by ItemId",
        "select DropId, fkDropAddressId from drops order by DropId",
        "select InvoiceId, fkInvoiceAddressId, fkCustomerAddressId from invoices order by InvoiceId",
        "select TransId, fkAddressId from transactions order by TransId",
        "select AttachmentId, ContactId from attachments order by AttachmentId",
        "select CreditTransactionId, fkContactId from CreditTransactions order by CreditTransactionId",
    };
    for (const char* sql : selects) {
      DataSet ds;
      EXPECT_TRUE(DataModule_SQLServer->RunSelectQuery(ds, sql)) << sql;
      for (; !ds.eof(); ds.next()) {
        std::string row;
        // The separator keeps neighbouring fields apart: without it the values 1 and 23 would give
        // the same text as 12 and 3.
        for (int i = 0; i < ds.fieldCount(); ++i) row += ds.field(i).asString() + "|";
        out.push_back(row);
      }
    }
    return out;
  }

  // Gives pairs of address id and SortOrder. Ordering by the id as well keeps the result steady if
  // two addresses should share a SortOrder.
  std::vector<std::pair<int, int>> addressesOf(int contactId) {
    std::vector<std::pair<int, int>> out;
    DataSet ds;
    EXPECT_TRUE(DataModule_SQLServer->RunSelectQuery(
        ds, "select AddressId, SortOrder from addresses where fkContactId=" + std::to_string(contactId) +
                " order by SortOrder, AddressId"));
    for (; !ds.eof(); ds.next()) out.emplace_back(ds.field(0).asInteger(), ds.field(1).asInteger());
    return out;
  }

  // The documents and credit rows now all the destination's, its balances the recomputed sums.
  void expectMovedToDestination() {
    for (const int document : documents)
      EXPECT_EQ(number("select ContactId from attachments where AttachmentId=" + std::to_string(document)), 9100);
    EXPECT_EQ(count("CreditTransactions", "fkContactId in (9101, 9102)"), 0);
    // One row of its own, two from 9101 and one from 9102.
    EXPECT_EQ(count("CreditTransactions", "fkContactId=9100"), 4);
    // 10 of its own, plus 5 less 2 from 9101, less 1.5 from 9102, gives 11.5.
    EXPECT_EQ(calcCreditBalance(9100), Currency::fromDouble(11.5));
    DataSet ds;
    // calcCreditBalance() works the sum out, so the column is read separately to show that the
    // merge also wrote the new balance to the contact.
    ASSERT_TRUE(DataModule_SQLServer->RunSelectQuery(ds, "select calc_CreditBalance from contacts where ContactId=9100"));
    EXPECT_EQ(ds.field(0).asCurrency(), Currency::fromDouble(11.5)) << "stored";
    // Invoices to 91001 (1), 91011 (2), 91012 (3) and 91021 (4), all the destination's now.
    EXPECT_EQ(readContactTotalOutstanding(9100), Currency::fromDouble(10));
    EXPECT_EQ(count("contacts", "ContactId in (9101, 9102)"), 0);
    // The destination's notes stay exactly as they were; those of the merged contacts are not
    // appended to them.
    EXPECT_EQ(number("select count(*) from contacts where ContactId=9100 and notes='Keep these notes'"), 1);
  }

  std::vector<int> documents;
  std::unique_ptr<TForm_MergeContacts> form;
};

TEST_F(MergeContactsTest, TheListShowsEachContactWithItsPrimaryAddressAndType) {
  // Makes 9102 the one contact of another type, which is what the warning checked below depends
  // on.
  exec("update contacts set fkContactTypeId=2 where ContactId=9102");
  TForm_MergeContacts& f = open({9101, 9100, 9102}, 9100);
  RecordListView* list = f.RzListView_Contacts;
  ASSERT_EQ(list->rowCount(), 3);
  // The rows follow the order of the ids passed in, not that of the contact numbers. The address
  // shown is the one with SortOrder 1, so Baker appears at 11 Mill Lane and not at 12, and the
  // last column holds the contact id.
  const std::vector<std::vector<std::string>> expected = {
      {"101", "Baker, 11 Mill Lane", "Individual", "9101"},
      {"100", "Able, 1 First Street", "Individual", "9100"},
      {"102", "Cole, 21 Quay Road", "Organisation", "9102"}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(fromQ(list->text(r, c)), expected[r][c]) << r << ", " << c;
  EXPECT_EQ(fromQ(list->columnCaption(1)), "Primary Address");
  EXPECT_TRUE(f.hasDifferentTypes());
  // isHidden() tells whether the label itself was hidden. Unlike isVisible() it does not depend on
  // the window being on the screen.
  EXPECT_FALSE(f.Label_DifferentTypesWarning->isHidden());
  EXPECT_EQ(fromQ(f.Memo_Notes->toPlainText()), "Keep these notes");
  list->setCurrentRow(0);
  // The notes follow the highlighted row, so the user sees which ones would be kept with that
  // contact as destination.
  EXPECT_EQ(fromQ(f.Memo_Notes->toPlainText()), "Lose these");

  // The two warnings flash in turn.
  const auto red = [](QLabel* l) { return l->palette().color(QPalette::WindowText) == QColor(Qt::red); };
  // The starting colour is read and not assumed. If the notes label starts red, the first tick
  // must turn it off and the types label red, and the second must swap them back.
  const bool notesRed = red(f.Label_NotesWarning);
  f.Timer1Timer();
  EXPECT_NE(red(f.Label_NotesWarning), notesRed);
  EXPECT_EQ(red(f.Label_DifferentTypesWarning), notesRed);
  f.Timer1Timer();
  EXPECT_EQ(red(f.Label_NotesWarning), notesRed);
  EXPECT_NE(red(f.Label_DifferentTypesWarning), notesRed);

  // Contacts of one type: no warning.
  f.initialise({9100, 9101});
  EXPECT_FALSE(f.hasDifferentTypes());
  EXPECT_TRUE(f.Label_DifferentTypesWarning->isHidden());
  EXPECT_TRUE(f.Memo_Notes->toPlainText().isEmpty()) << "no row highlighted";
}

TEST_F(MergeContactsTest, MergeContactsOnlyGivesTheDestinationEveryAddressRenumbered) {
  TForm_MergeContacts& f = open({9100, 9101, 9102}, 9100);
  click(f, "Button_MergeContactsOnly");
  // No answer was queued for the confirmation, and the merge went through, so the recorder's own
  // reply counts as consent.
  EXPECT_TRUE(f.wasMerged());
  ASSERT_EQ(boxes->count(), 1u);
  EXPECT_EQ(boxes->last().caption, "Confirm Merge");
  // Former SortOrders 1, 1, 1, 2, 2: equal ones in the order of their ids.
  EXPECT_EQ(addressesOf(9100),
            (std::vector<std::pair<int, int>>{{91001, 1}, {91011, 2}, {91021, 3}, {91002, 4}, {91012, 5}}));
  // The addresses keep their ids and only change owner, so items, drops, invoices and transactions
  // need no update in this kind of merge.
  for (const int addressId : kSourceAddresses) EXPECT_EQ(references(addressId), 5) << "the references stay";
  expectMovedToDestination();
  const auto shown = lines();
  // The line names contact numbers, not ids: 101 and 102 went into 100.
  EXPECT_TRUE(has(shown, "Merged contacts 101 102 with 100"));
}

TEST_F(MergeContactsTest, MergeContactsAndAddressesPointsEverythingAtThePrimaryAddress) {
  TForm_MergeContacts& f = open({9101, 9100, 9102}, 9100);
  click(f, "Button_MergeContactsAndAddresses");
  EXPECT_TRUE(f.wasMerged());
  // The destination keeps its own second address; only the addresses of the merged contacts are
  // removed.
  EXPECT_EQ(addressesOf(9100), (std::vector<std::pair<int, int>>{{91001, 1}, {91002, 2}}));
  for (const int addressId : kSourceAddresses) {
    EXPECT_EQ(count("addresses", "AddressId=" + std::to_string(addressId)), 0);
    EXPECT_EQ(references(addressId), 0);
  }
  // Five references of its own and five from each of the three removed addresses make 20.
  EXPECT_EQ(references(91001), 5 * 4);
  // Everything goes to the primary address, and nothing to the destination's other one.
  EXPECT_EQ(references(91002), 0);
  expectMovedToDestination();
  const auto shown = lines();
  EXPECT_TRUE(has(shown, "Merged contacts 101 102 with 100"));
  for (const int addressId : kSourceAddresses)
    EXPECT_TRUE(has(shown, "Merged address ID " + std::to_string(addressId) + " into address ID 91001"));
  // The server's activity is read separately from the lines checked above, as a line could reach
  // one and not the other.
  const auto activity = activityLines();
  EXPECT_NE(std::find(activity.begin(), activity.end(), "Merged contacts 101 102 with 100"), activity.end())
      << "and on the server";
}

TEST_F(MergeContactsTest, DifferentTypesAskFirstAndNoChangesNothing) {
  exec("update contacts set fkContactTypeId=2 where ContactId=9101");
  const auto before = snapshot();
  TForm_MergeContacts& f = open({9100, 9101}, 9100);
  // Answers are queued before the click because the boxes are put up, and answered, while the
  // click is being handled.
  boxes->answerNext(MsgNo);
  click(f, "Button_MergeContactsOnly");
  // A No to the first question ends the matter: the confirmation is not reached.
  ASSERT_EQ(boxes->count(), 1u);
  EXPECT_EQ(boxes->last().caption, "Different Contact Types");
  EXPECT_FALSE(f.wasMerged());
  EXPECT_EQ(snapshot(), before);

  // Yes, then No at the confirmation.
  boxes->clear();
  // Answers are used in the order queued: Yes to the differing types, No to the confirmation. The
  // other button is pressed here, so both kinds of merge are shown to ask.
  boxes->answerNext(MsgYes);
  boxes->answerNext(MsgNo);
  click(f, "Button_MergeContactsAndAddresses");
  ASSERT_EQ(boxes->count(), 2u);
  EXPECT_EQ(boxes->boxes()[1].caption, "Confirm Merge");
  EXPECT_EQ(snapshot(), before);

  boxes->clear();
  boxes->answerNext(MsgYes);
  boxes->answerNext(MsgYes);
  click(f, "Button_MergeContactsOnly");
  EXPECT_TRUE(f.wasMerged());
  EXPECT_EQ(count("contacts", "ContactId=9101"), 0);
}

TEST_F(MergeContactsTest, NoDestinationOrNoDestinationAddressIsRefused) {
  const auto before = snapshot();
  form = std::make_unique<TForm_MergeContacts>();
  // The form is filled directly and not through open(), which would highlight a row and so choose
  // a destination.
  form->initialise({9100, 9101});
  click(*form, "Button_MergeContactsOnly");
  ASSERT_EQ(boxes->count(), 1u);
  EXPECT_EQ(boxes->last().text, "Please select a destination contact.");
  EXPECT_FALSE(form->wasMerged());

  boxes->clear();
  // 9103 has no address, so there is no primary address that the references of 9101 could be moved
  // to.
  TForm_MergeContacts& f = open({9101, 9103}, 9103);
  click(f, "Button_MergeContactsAndAddresses");
  ASSERT_EQ(boxes->count(), 1u) << "refused before any question";
  EXPECT_EQ(boxes->last().caption, "Cannot Merge");
  EXPECT_EQ(boxes->last().icon, MsgIcon::Error);
  EXPECT_FALSE(f.wasMerged());
  // Compared with the state at the start of the test, so this covers both refusals.
  EXPECT_EQ(snapshot(), before);

  // Merge Contacts Only still gives 9103 the other's addresses.
  boxes->clear();
  click(f, "Button_MergeContactsOnly");
  EXPECT_TRUE(f.wasMerged());
  // The destination had no address of its own, so the numbering starts at 1 with the ones it
  // receives, in their former order.
  EXPECT_EQ(addressesOf(9103), (std::vector<std::pair<int, int>>{{91011, 1}, {91012, 2}}));
}

TEST_F(MergeContactsTest, AStatementRefusedPartWayLeavesEverythingAsItWas) {
  // The condition is SQL over the OLD and NEW row of a trigger, and picks the single statement to
  // be refused. The table and kind are also needed to name the trigger when it is dropped.
  struct Case {
    const char* what;
    const char* table;
    const char* kind;
    const char* condition;
    const char* button;
  } cases[] = {
      {"the last contact's deletion", "contacts", "DELETE", "OLD.\"ContactId\" = 9102", "Button_MergeContactsAndAddresses"},
      {"the renumbering", "addresses", "UPDATE", "NEW.\"AddressId\" = 91021 AND NEW.\"SortOrder\" <> OLD.\"SortOrder\"",
       "Button_MergeContactsOnly"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    db->refuseStatementsWhen(c.table, c.kind, c.condition);
    // Taken inside the loop, after the trigger is in place, so each case is measured against its
    // own starting point.
    const auto before = snapshot();
    boxes->clear();
    lines();
    TForm_MergeContacts& f = open({9100, 9101, 9102}, 9100);
    click(f, c.button);
    EXPECT_FALSE(f.wasMerged());
    // First the confirmation, then the error. The "Cannot Merge" caption is also used when the
    // destination has no address, so the text is checked for the trigger's own message.
    ASSERT_EQ(boxes->count(), 2u);
    EXPECT_EQ(boxes->last().caption, "Cannot Merge");
    EXPECT_NE(boxes->last().text.find("refused by the test"), std::string::npos) << boxes->last().text;
    // By the refused statement, earlier steps of the merge have already run: 9102 is the last
    // contact listed, and renumbering 91021 from 1 to 3 follows its change of owner. Equal
    // snapshots show that those steps were undone too.
    EXPECT_EQ(snapshot(), before);
    // rfind() from position 0 finds only a match at the very start of the line, so this says that
    // no line begins with "Merged ". A merge that was undone must not be reported as done.
    for (const std::string& line : lines()) EXPECT_EQ(line.rfind("Merged ", 0), std::string::npos) << line;
    // Without this the first trigger would still refuse the deletion of 9102 in the second case,
    // and the renumbering would not be what is tested.
    db->dropTrigger(c.table, std::string("test_refuse_when_") + c.table + "_" + c.kind);
  }
}

}  // namespace
