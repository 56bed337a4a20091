#pragma once
// The invoices browser's tests: the demo database with invoices, lines and payments of their own
// planted on chosen days, and the browser frame on its own, set up as at log-in.
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QDate>
#include <QTreeWidget>
#include <memory>
#include <string>
#include <vector>

#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "core/remoteoptions.h"
#include "invoices/invoiceslist.h"
#include "platform/qtext.h"
#include "platform/settingsstore.h"
#include "support/messageboxrecorder.h"
#include "support/programstate.h"
#include "support/testdatabase.h"
#include "ui/fieldlist.h"
#include "ui/recordlist.h"

namespace browsertest {

// A planted invoice: its number and date-time ("yyyy-mm-dd hh:nn:ss"), and what differs from the
// defaults: its addresses, site and status, its five stored totals and its balance ("NULL": no
// stored balance).
struct PlantedInvoice {
  PlantedInvoice(int number, std::string date) : number_(number), date_(std::move(date)) {}
  PlantedInvoice& invoiceAddressId(int v) {
    invoiceAddressId_ = v;
    return *this;
  }
  PlantedInvoice& customerAddressId(int v) {
    customerAddressId_ = v;
    return *this;
  }
  PlantedInvoice& locationId(int v) {
    locationId_ = v;
    return *this;
  }
  PlantedInvoice& statusId(int v) {
    statusId_ = v;
    return *this;
  }
  PlantedInvoice& subTotal(std::string v) {
    subTotal_ = std::move(v);
    return *this;
  }
  PlantedInvoice& taxTotal(std::string v) {
    taxTotal_ = std::move(v);
    return *this;
  }
  PlantedInvoice& discountNet(std::string v) {
    discountNet_ = std::move(v);
    return *this;
  }
  PlantedInvoice& discountGross(std::string v) {
    discountGross_ = std::move(v);
    return *this;
  }
  PlantedInvoice& total(std::string v) {
    total_ = std::move(v);
    return *this;
  }
  PlantedInvoice& outstanding(std::string v) {
    outstanding_ = std::move(v);
    return *this;
  }
  PlantedInvoice& reference(std::string v) {
    reference_ = std::move(v);
    return *this;
  }

  int number_;
  std::string date_;
  int invoiceAddressId_ = 2;
  int customerAddressId_ = 2;
  int locationId_ = 1;
  int statusId_ = 1;
  std::string subTotal_ = "10", taxTotal_ = "2", discountNet_ = "0", discountGross_ = "0", total_ = "12";
  std::string outstanding_ = "0";
  std::string reference_;
};

inline std::string dayText(const QDate& day, const std::string& time = "10:00:00") {
  return fromQ(day.toString("yyyy-MM-dd")) + " " + time;
}

class BrowserDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(loadServerOptions());
    localOptions.invoiceListOptions = invoiceListOptions_t{};
    // Every test starts without a stored column choice.
    RegistryKey key;
    if (key.openKey(fieldListKeyPath(fieldListSets::invoicesList), false)) {
      for (const std::string& name : key.valueNames()) key.deleteValue(name);
      key.flush();
    }
    exec("insert into transactions (TransNumber, TransDate, fkLocationId) values (900, '2030-01-01 09:00:00', 1)");
    transId = static_cast<int>(
        *DataModule_SQLServer->selectInteger("select TransId from transactions where TransNumber=900"));
  }

  void exec(const std::string& sql, const db::Values& values = {}) {
    ASSERT_GE(DataModule_SQLServer->RunExecQuery(sql, values), 0) << sql;
  }

  // The new invoice's id.
  int plant(const PlantedInvoice& v) {
    exec(
        "insert into invoices (InvoiceNumber, InvoiceDate, fkInvoiceAddressId, fkCustomerAddressId, fkLocationId, "
        "fkInvoiceStatusId, SubTotal, TaxTotal, DiscountNetTotal, DiscountGrossTotal, InvoiceTotal, "
        "OutstandingBalance, InvoiceReference) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, " +
            (v.outstanding_ == "NULL" ? std::string("NULL") : "'" + v.outstanding_ + "'") + ", ?)",
        {v.number_, v.date_, v.invoiceAddressId_, v.customerAddressId_, v.locationId_, v.statusId_, v.subTotal_,
         v.taxTotal_, v.discountNet_, v.discountGross_, v.total_, v.reference_});
    return static_cast<int>(
        *DataModule_SQLServer->selectInteger("select InvoiceId from invoices where InvoiceNumber=?", {v.number_}));
  }
  void pay(int invoiceId, int methodId, const std::string& amount) {
    exec("insert into InvoicePayments (fkInvoiceId, fkPaymentMethodId, PaymentAmount, fkTransId) values (?, ?, ?, ?)",
         {invoiceId, methodId, amount, transId});
  }
  // A line of the item (1: the placeholder, a line without an item).
  void line(int invoiceId, const std::string& description, int itemId = 1) {
    exec("insert into InvoiceLines (fkInvoiceId, LineDescription, fkItemId) values (?, ?, ?)",
         {invoiceId, description, itemId});
  }

  // The numbers of the invoices a call of the search lists, in order.
  std::vector<int> numbers(const std::string& statement) {
    DataSet ds;
    EXPECT_TRUE(DataModule_SQLServer->RunSelectQuery(ds, statement)) << statement;
    std::vector<int> out;
    for (; !ds.eof(); ds.next()) out.push_back(ds.fieldByName("InvoiceNumber").asInteger());
    return out;
  }

  testsupport::ProgramState state;
  testsupport::TestDatabase db{testsupport::TestDatabase::WithDemo};
  testsupport::MessageBoxRecorder boxes;
  int transId = -1;
};

// The frame on its own, initialised as at log-in (a search for today).
class BrowserFrame : public BrowserDatabase {
 protected:
  void SetUp() override {
    BrowserDatabase::SetUp();
    if (HasFatalFailure()) return;
    frame = std::make_unique<TFrame_InvoicesList>();
    frame->resize(1600, 900);
    frame->initialise();
  }

  // Searches one day on the By Day page.
  void searchDay(const QDate& day) {
    frame->MonthCalendar_InvoiceDate->setSelectedDate(day);
    frame->MonthCalendar_InvoiceDateClick();
  }
  // The listed invoice numbers in the list's present order.
  std::vector<int> listed() const {
    std::vector<int> out;
    const RecordListView* list = frame->RzListView_Invoices;
    for (int r = 0; r < list->rowCount(); ++r)
      out.push_back(frame->getInvoiceRows()[static_cast<size_t>(list->payload(r))].invoiceNumber);
    return out;
  }
  // The column of the list headed by that caption; -1 when it is not shown.
  int column(const std::string& caption) const {
    for (int c = 0; c < frame->RzListView_Invoices->columnCount(); ++c)
      if (fromQ(frame->RzListView_Invoices->columnCaption(c)) == caption) return c;
    return -1;
  }
  std::string cell(int row, const std::string& caption) const {
    return fromQ(frame->RzListView_Invoices->text(row, column(caption)));
  }
  // The payment-method totals list, as "name amount" lines.
  std::vector<std::string> methodTotals() const {
    std::vector<std::string> out;
    QTreeWidget* list = frame->ListView_PaymentMethodsSummary;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
      out.push_back(fromQ(list->topLevelItem(i)->text(0)) + " " + fromQ(list->topLevelItem(i)->text(1)));
    return out;
  }

  std::unique_ptr<TFrame_InvoicesList> frame;
};

}  // namespace browsertest
