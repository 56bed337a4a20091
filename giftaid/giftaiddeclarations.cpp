/*
 * Stores a contact's declaration date, moves the earlier items it covers into Gift Aid, and works
 * out the next claim batch number. updateDeclarationDate derives the date from the contact's
 * documents and applyDeclarationToPreviousItems reads the stored value, so the date must be stored
 * before it is applied. The reads share select, which leaves the reason for a failure in
 * lastError.
 */
#include "giftaid/giftaiddeclarations.h"

#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "database/databaseerror.h"
#include "values/datetimetext.h"

namespace giftaid {

namespace {

std::string lastError;

// Opens ds on the statement; false, with the data module's error kept, when it cannot run.
bool select(DataSet& ds, const std::string& sql) {
  if (DataModule_SQLServer && DataModule_SQLServer->RunSelectQuery(ds, sql)) return true;
  lastError = DataModule_SQLServer ? DataModule_SQLServer->getLastError() : "Database is not open";
  return false;
}

}  // namespace

std::string getLastError() { return lastError; }
void setLastError(const std::string& text) { lastError = text; }

int getNextBatchNumber() {
  DataSet ds;
  // This reserves nothing, so the caller must insert the batch in the same transaction. Gaps are
  // not filled: 1, 2 and 5 give 6.
  if (!select(ds, "select top 1 GiftAidBatchNumber from GiftAidBatches order by GiftAidBatchNumber desc"))
    throw DatabaseError("The next claim batch number cannot be read.\n\n" + lastError);
  if (ds.eof()) return 1;
  return ds.fieldByName("GiftAidBatchNumber").asInteger() + 1;
}

DateTime getDeclarationDate(int contactId) {
  DataSet ds;
  if (!select(ds, "select GiftAidDeclarationDate from contacts where ContactId=" + std::to_string(contactId)) ||
      ds.eof())
    return DateTime();
  return ds.fieldByName("GiftAidDeclarationDate").asDateTime();
}

void updateDeclarationDate(int contactId) {
  const std::string id = std::to_string(contactId);
  // Preset so that a contact whose last declaration document is gone loses its old date; a failed
  // read returns earlier and keeps it.
  DateTime date = DateTime::emptyDate();
  {
    DataSet ds;
    if (!select(ds, "select top 1 DocDate from attachments where ContactId=" + id +
                        " and AttachmentDescription = 'Gift Aid Donor Declaration' order by DocDate ASC"))
      return;
    if (!ds.eof()) date = ds.fieldByName("DocDate").asDateTime();
  }
  mainDatabase().RunExecQuery("update contacts set GiftAidDeclarationDate=" + dateToSqlConvert(date) +
                              "  where ContactId=" + id);
}

void markItemsBeforeDeclaration(int contactId, DateTime declarationDate, int days) {
  // With a declaration on 20 March, 5 days cover items added from 15 March, and 0 days those from
  // 20 March.
  if (days < 0) return;
  // The item status and the contact's addresses as sub-queries, which both engines take in an
  // UPDATE.
  mainDatabase().RunExecQuery(
      "update items set fkGiftAidStatusId=2 where fkSupplierAddressId in (select AddressId from addresses where "
      "fkContactId=" + std::to_string(contactId) +
      ") and (fkItemStatusId in (select ItemStatusId from ItemStatus where discarded=0) or (FirstInvoiceId>=0 and "
      "FirstInvoiceId<>" + std::to_string(remoteOptions.NoInvoiceId) + ")) and DateAdded>=" +
      dateToSqlConvert(declarationDate.addDays(-days)) + " and fkGiftAidStatusId=1");
}

void applyDeclarationToPreviousItems(int contactId) {
  int donorType = -1;
  {
    DataSet ds;
    if (!select(ds, "select fkGiftAidDonorTypeId from contacts where ContactId=" + std::to_string(contactId)))
      return;
    if (!ds.eof()) donorType = ds.fieldByName("fkGiftAidDonorTypeId").asInteger();
  }
  const DateTime date = getDeclarationDate(contactId);
  if (donorType != 3) return;
  if (date > DateTime::emptyDate()) {
    // Reloaded first so that the day count passed on is the current one.
    loadServerOptions();
    markItemsBeforeDeclaration(contactId, date, remoteOptions.GiftAidItemsBeforeDeclarationDays);
  }
}

}  // namespace giftaid
