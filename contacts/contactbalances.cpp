/*
 * Recomputes a contact's stored money totals from invoices and credit transactions, reads the
 * outstanding total back, and runs the bulk clean-up of contact and address texts. The sums are
 * added up here row by row in Currency and then written back with an update of the contacts row.
 * The clean-up makes two passes under a single TransactionGuard; its contact pass calls
 * updateCreditBalance for each row, so those balance updates run inside the same transaction.
 * Failed reads are turned into DatabaseError, which leaves the clean-up before its commit.
 */
#include "contacts/contactbalances.h"

#include <QApplication>
#include <QElapsedTimer>

#include <string>

#include "contacts/contactsdata.h"
#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "ui/progress.h"
#include "values/currency.h"
#include "values/currencytext.h"

namespace {

// A pass of the clean-up in its progress window over the active window. The window counts every
// row but is redrawn at most every 50 ms, so that a pass over many rows is not spent painting.
class CleanUpPass {
 public:
  CleanUpPass(const std::string& status, int rows) : window_(QApplication::activeWindow(), rows, status) {
    window_.show();
    sinceDrawn_.start();
  }
  ~CleanUpPass() { window_.hide(); }
  CleanUpPass(const CleanUpPass&) = delete;
  CleanUpPass& operator=(const CleanUpPass&) = delete;

  // Call this once per row, after the row's update. If rows take 20 ms each, the first two calls
  // only count; the third sees about 60 ms elapsed, draws position 3 and restarts the clock.
  void step() {
    ++done_;
    if (sinceDrawn_.elapsed() < 50) return;
    window_.setPosition(done_);
    sinceDrawn_.restart();
  }

 private:
  TForm_Progress window_;
  QElapsedTimer sinceDrawn_;
  int done_ = 0;
};

// Turns a false result into an exception, so that a failed read cannot pass for an empty table and
// let the clean-up commit without having done its work.
void selectAll(DataSet& ds, const std::string& sql) {
  TDataModule_SQLServer& dm = mainDatabase();
  if (!dm.RunSelectQuery(ds, sql)) throw DatabaseError(oneLineError(dm.getLastError()) + ": " + sql);
}

}  // namespace

void updateTotalOutstanding(int contactId) {
  if (contactId == -1 || contactId == remoteOptions.NoContactId) return;
  TDataModule_SQLServer& dm = mainDatabase();
  const std::string id = std::to_string(contactId);
  // A read that fails throws, so that no total of 0 is stored in its place.
  DataSet ds;
  // Stays 0 when no invoice matches, and that 0 is stored, which clears an old total. Negative
  // balances pass the <>0 filter and reduce the sum: 50.00 and -20.00 store 30.00.
  Currency total;
  if (dm.selectRow(ds, "select OutstandingBalance from invoices where fkInvoiceAddressId in "
                       "(select AddressId from addresses where fkContactId=" + id + ") and OutstandingBalance<>0"))
    for (; !ds.eof(); ds.next()) total += ds.fieldByName("OutstandingBalance").asCurrency();
  dm.RunExecQuery("update contacts set calc_TotalOutstanding=" + formatCurrencyPlain(total) + " where ContactId=" + id);
}

Currency calcCreditBalance(int contactId) {
  TDataModule_SQLServer& dm = mainDatabase();
  const std::string sql = "select InAmount, OutAmount from CreditTransactions where fkContactId=?";
  DataSet ds;
  if (!dm.RunSelectQuery(ds, sql, {db::Value(contactId)}))
    throw DatabaseError(oneLineError(dm.getLastError()) + ": " + sql);
  Currency in;
  Currency out;
  for (; !ds.eof(); ds.next()) {
    in += ds.fieldByName("InAmount").asCurrency();
    out += ds.fieldByName("OutAmount").asCurrency();
  }
  // With 100.00 paid in and 30.00 taken out the balance is 70.00; more out than in gives a
  // negative balance.
  return in - out;
}

void updateCreditBalance(int contactId) {
  const Currency balance = calcCreditBalance(contactId);
  mainDatabase().RunExecQuery("update contacts set calc_CreditBalance=? where ContactId=?",
                              {db::Value(formatCurrencyPlain(balance)), db::Value(contactId)});
}

Currency readContactTotalOutstanding(int contactId) {
  DataSet ds;
  if (!mainDatabase().selectRow(ds, "select calc_TotalOutstanding from contacts where ContactId=?", {contactId}))
    return Currency();
  return ds.field(0).asCurrency();
}

void cleanUpContacts() {
  TDataModule_SQLServer& dm = mainDatabase();
  TransactionGuard transaction(dm);
  {
    DataSet contacts;
    selectAll(contacts, "select ContactId, phone, mobile, email from contacts where system=0 order by ContactId");
    // The window lives as long as this block, so it is hidden before the address pass opens its
    // own with a new row count.
    CleanUpPass pass("Cleaning up Contacts", contacts.recordCount());
    for (; !contacts.eof(); contacts.next()) {
      const int contactId = contacts.fieldByName("ContactId").asInteger();
      dm.RunExecQuery("update contacts set phone=?, mobile=?, email=? where ContactId=?",
                      {db::Value(trimBlanks(contacts.fieldByName("phone").asString())),
                       db::Value(trimBlanks(contacts.fieldByName("mobile").asString())),
                       db::Value(trimBlanks(contacts.fieldByName("email").asString())), db::Value(contactId)});
      updateCreditBalance(contactId);
      pass.step();
    }
  }
  {
    DataSet addresses;
    selectAll(addresses,
              "select AddressId, title, FirstName, surname, CompanyName, address, PostCode from addresses "
              "where system=0 order by AddressId");
    CleanUpPass pass("Cleaning up Addresses", addresses.recordCount());
    for (; !addresses.eof(); addresses.next()) {
      const std::string title = trimBlanks(addresses.fieldByName("title").asString());
      const std::string firstName = trimBlanks(addresses.fieldByName("FirstName").asString());
      const std::string surname = trimBlanks(addresses.fieldByName("surname").asString());
      const std::string companyName = trimBlanks(addresses.fieldByName("CompanyName").asString());
      const std::string address = trimBlanks(addresses.fieldByName("address").asString());
      const std::string postCode = trimBlanks(addresses.fieldByName("PostCode").asString());
      // Composed from the trimmed parts, so that calc_FullName and calc_NameAndAddress agree with
      // the columns stored by the same statement.
      const std::string fullName = composeFullName(title, firstName, surname);
      // The post code is composed trimmed but its column is left as it is.
      dm.RunExecQuery(
          "update addresses set title=?, FirstName=?, surname=?, CompanyName=?, address=?, calc_FullName=?, "
          "calc_NameAndAddress=? where AddressId=?",
          {db::Value(title), db::Value(firstName), db::Value(surname), db::Value(companyName), db::Value(address),
           db::Value(fullName), db::Value(composeNameAndAddress(fullName, companyName, address, postCode)),
           db::Value(addresses.fieldByName("AddressId").asInteger())});
      pass.step();
    }
  }
  // Reached after both passes have finished; an exception from either one skips it.
  transaction.commit();
}
