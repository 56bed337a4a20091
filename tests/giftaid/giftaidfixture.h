#pragma once
// A new database (reference rows only) with the organisation options loaded, an operator with
// the Gift Aid right, and helpers that plant Gift Aid donors, their addresses, invoices and
// items. Dates are given in days before today.
#include <QDate>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "operators/operator.h"
#include "platform/outputsink.h"
#include "platform/qtext.h"
#include "support/messageboxrecorder.h"
#include "support/programstate.h"
#include "support/testdatabase.h"
#include "support/tracecounter.h"
#include "ui/messageslist.h"
#include "values/identity.h"

namespace giftAidTest {

inline void exec(const std::string& sql) { DataModule_SQLServer->RunExecQuery(sql); }

inline int number(const std::string& sql) {
  return static_cast<int>(DataModule_SQLServer->selectInteger(sql).value_or(-1));
}

// The day that many days before today, as 'yyyy-mm-dd' with an optional time.
inline std::string daysAgo(int days, const std::string& time = "") {
  std::string text = QDate::currentDate().addDays(-days).toString("yyyy-MM-dd").toStdString();
  return "'" + (time.empty() ? text : text + " " + time) + "'";
}

using SqlTrace = testsupport::TraceCounter;

// The title and then each line of a messages window, as a modal driver's handler receives it.
inline std::vector<std::string> messagesWindowLines(QDialog& dialog) {
  auto& list = static_cast<TForm_MessagesList&>(dialog);
  std::vector<std::string> lines{fromQ(list.windowTitle())};
  for (const QString& line : list.Memo_Messages->toPlainText().split('\n', Qt::SkipEmptyParts))
    lines.push_back(fromQ(line.trimmed()));
  return lines;
}

struct Sale {
  int invoiceId = 1;  // the placeholder: not sold
  std::string date = "'1980-01-01'";
  std::string price = "0";
};

// An item of supplier address 10, Gift Aid status 2, unclaimed, unsold and without a letter,
// unless told otherwise.
struct PlantedItem {
  PlantedItem(int id, int number) : id(id), number(number) {}
  PlantedItem& at(int address) { addressId = address; return *this; }
  PlantedItem& status(int giftAid) { giftAidStatus = giftAid; return *this; }
  PlantedItem& inBatch(int claim) { batch = claim; return *this; }
  PlantedItem& firstSale(const Sale& s) { first = s; return *this; }
  PlantedItem& lastSale(const Sale& s) { last = s; return *this; }
  PlantedItem& letter(const std::string& date) { letterSent = true; letterDate = date; return *this; }

  int id;
  int number;
  int addressId = 10;
  int giftAidStatus = 2;
  int batch = 1;
  Sale first;
  Sale last;
  bool letterSent = false;
  std::string letterDate = "'1980-01-01'";
  int itemStatus = 1;
};

class GiftAidTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(loadServerOptions()) << getServerOptionsError();
    currentOperator.setRight(OperatorRight::AllowGiftAid, true);
  }

  // A contact (donor type 3 unless told) with one address per sort order given, ids from
  // addressId upwards.
  void addContact(int contactId, int contactNumber, int addressId, int addressCount = 1, int donorType = 3,
                  const std::string& notes = "") {
    exec("insert into contacts (ContactId, ContactNumber, fkGiftAidDonorTypeId, email, notes) values (" +
         std::to_string(contactId) + ", " + std::to_string(contactNumber) + ", " + std::to_string(donorType) +
         ", 'donor" + std::to_string(contactNumber) + "@example.com', '" + notes + "')");
    for (int i = 0; i < addressCount; ++i) {
      const std::string id = std::to_string(addressId + i);
      exec("insert into addresses (AddressId, fkContactId, SortOrder, title, FirstName, surname, address, PostCode, "
           "calc_FullName, calc_NameAndAddress) values (" + id + ", " + std::to_string(contactId) + ", " +
           std::to_string(i + 1) + ", 'Ms', 'Donor', 'Number " + std::to_string(contactNumber) +
           "', 'Line one\nLine two', 'QX1 1AA', 'Ms Donor', 'Ms Donor " + std::to_string(contactNumber) + ", address " +
           id + "')");
    }
  }

  void addInvoice(int invoiceId, const std::string& date) {
    exec("insert into invoices (InvoiceId, InvoiceNumber, InvoiceDate, fkInvoiceAddressId, fkCustomerAddressId, "
         "fkLocationId, fkInvoiceStatusId) values (" + std::to_string(invoiceId) + ", " +
         std::to_string(invoiceId + 900) + ", " + date + ", 1, 1, 1, 1)");
  }

  void addItem(const PlantedItem& it) {
    exec("insert into items (ItemId, ItemNumber, ItemName, fkItemTypeId, fkItemStatusId, fkLocationId, "
         "fkSupplierAddressId, ItemPrice, DateAdded, fkGiftAidStatusId, fkGiftAidBatchId, FirstInvoiceId, "
         "FirstInvoiceDate, FirstInvoiceSalePrice, LastInvoiceId, LastInvoiceDate, LastInvoiceSalePrice, "
         "GiftAidPostSaleLetterSent, GiftAidPostLetterDate) values (" +
         std::to_string(it.id) + ", " + std::to_string(it.number) + ", 'Item " + std::to_string(it.number) + "', 1, " +
         std::to_string(it.itemStatus) + ", 1, " + std::to_string(it.addressId) + ", 9.99, '2024-01-02', " +
         std::to_string(it.giftAidStatus) + ", " + std::to_string(it.batch) + ", " + std::to_string(it.first.invoiceId) +
         ", " + it.first.date + ", " + it.first.price + ", " + std::to_string(it.last.invoiceId) + ", " + it.last.date +
         ", " + it.last.price + ", " + (it.letterSent ? "1" : "0") + ", " + it.letterDate + ")");
  }

  // The item numbers a statement returns, in order.
  std::vector<int> itemNumbers(const std::string& sql) {
    std::vector<int> out;
    DataSet ds;
    EXPECT_TRUE(DataModule_SQLServer->RunSelectQuery(ds, sql)) << DataModule_SQLServer->getLastError();
    for (; !ds.eof(); ds.next()) out.push_back(ds.fieldByName("ItemNumber").asInteger());
    return out;
  }

  testsupport::ProgramState state;
  testsupport::TestDatabase db;
  testsupport::MessageBoxRecorder boxes;
};

}  // namespace giftAidTest
