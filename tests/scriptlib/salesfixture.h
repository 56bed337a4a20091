/*
 * Builds two fixtures on ScriptLibraryTest, the second adding to the first. The first starts the
 * script state, then fills shared globals (local options, server options, VAT codes and the
 * current operator), and its TearDown empties the operator and VAT ones again before the scripts
 * close. The second writes sales rows by SQL, keeps their generated ids in members and defines
 * gridText in the script state. Its tests can then call grid(), which evaluates a script
 * expression and hands back the result as one text.
 */
#pragma once
// The demo database at site location 2 with its options and VAT codes loaded and operator 1234
// logged in, for the checkout, invoices and transactions tables; for the last two, invoice 9540
// of two lines (and 9541 of none) and a transaction of 2024-05-01 14:05 that pays both.
#include <QString>

#include <gtest/gtest.h>

#include <string>

#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "core/remoteoptions.h"
#include "invoices/vathelpers.h"
#include "operators/operator.h"
#include "scriptfixture.h"
#include "scriptgrids.h"
#include "support/messageboxrecorder.h"
#include "support/testdatabase.h"

namespace scriptTest {

// The demo database with this computer's profile at site location 2, the organisation options
// and the VAT codes loaded, and operator 1234 (every right) logged in.
class WorkstationTableTest : public ScriptLibraryTest {
 protected:
  void SetUp() override {
    ScriptLibraryTest::SetUp();
    databaseConnection_t profile;
    profile.locationId = 2;
    localOptions.databaseConnections = {profile};
    localOptions.currentConnectionIndex = 0;
    resetSystemPlaceholderIds();
    ASSERT_TRUE(loadServerOptions());
    // The returned id is dropped: the call is made for the VAT codes it loads, which TearDown
    // clears again.
    vatHelpers::getDefaultVatCodeId();
    currentOperator.reset();
    ASSERT_TRUE(currentOperator.login("1234"));
    // Drops whatever the set-up wrote, so that a test can compare the window's lines from an empty
    // start.
    output.clearLines();
  }
  void TearDown() override {
    currentOperator.reset();
    vatHelpers::vatCodes.clear();
    vatHelpers::defaultVatCodeIndex = -1;
    vatHelpers::defaultVatCodeId = -1;
    ScriptLibraryTest::TearDown();
  }

  testsupport::TestDatabase db{testsupport::TestDatabase::WithDemo};
  testsupport::MessageBoxRecorder boxes;
};

class SalesTablesTest : public WorkstationTableTest {
 protected:
  void SetUp() override {
    WorkstationTableTest::SetUp();
    // A failed ASSERT in the base SetUp returns from that function alone, so without this check
    // the inserts would run on a half-prepared fixture.
    if (HasFatalFailure()) return;
    exec("insert into invoices (InvoiceNumber, InvoiceDate, fkInvoiceAddressId, fkCustomerAddressId, fkLocationId, "
         "fkInvoiceStatusId, SubTotal, TaxTotal, InvoiceTotal, OutstandingBalance) values "
         "(9540, '2024-05-01 14:00:00', 5, 5, 1, 1, 85, 15, 100, 0), (9541, '2024-05-01 14:02:00', 5, 5, 1, 1, 0, 0, 0, 0)");
    invoiceId = number("select InvoiceId from invoices where InvoiceNumber = 9540");
    emptyInvoiceId = number("select InvoiceId from invoices where InvoiceNumber = 9541");
    const std::string lines = "insert into InvoiceLines (fkInvoiceId, LineDescription, price, qty, fkPriceVatCodeId, "
                              "fkItemId, DiscountType, DiscountPercentage, DiscountAmount, fkDiscountReasonId, "
                              "cSubTotal, cTaxTotal, cDiscountNetTotal, cDiscountGrossTotal, cLineTotal) values ";
    // Price 30 times 3 is 90 with tax: 75 net and 15 VAT.
    exec(lines + "(" + std::to_string(invoiceId) + ", 'Oak wardrobe', 30, 3, 1, 2, 0, 0, 0, 1, 75, 15, 0, 0, 90)");
    // 20 percent off 12.50 is 2.50, leaving 10, which is 9.52 net and 0.48 VAT; with the 90 above
    // that makes the invoice's 100.
    exec(lines + "(" + std::to_string(invoiceId) + ", 'Local delivery', 12.5, 1, 3, 1, 1, 20, 2.5, 2, 9.52, 0.48, 2.38, 2.5, 10)");
    exec("insert into transactions (TransNumber, TransDate, fkLocationId, fkAddressId, TransAddedByOperatorId) values "
         "(9960, '2024-05-01 14:05:09', 1, 5, 2)");
    transId = number("select TransId from transactions where TransNumber = 9960");
    // 60 and 40 by two payment methods settle the 100; the zero payment ties the invoice without
    // lines to the same transaction.
    exec("insert into InvoicePayments (fkInvoiceId, fkPaymentMethodId, PaymentAmount, fkTransId) values (" +
         std::to_string(invoiceId) + ", 1, 60, " + std::to_string(transId) + "), (" + std::to_string(invoiceId) +
         ", 2, 40, " + std::to_string(transId) + "), (" + std::to_string(emptyInvoiceId) + ", -1, 0, " +
         std::to_string(transId) + ")");
    // Every test starts a new script state, so gridText has to be defined again before grid() can
    // call it.
    ASSERT_TRUE(runScriptText(gridTextFunction));
    output.clearLines();
  }
  void exec(const std::string& sql) { db.module().RunExecQuery(sql); }
  int number(const std::string& sql) { return static_cast<int>(db.module().selectInteger(sql).value_or(-1)); }
  // The text keeps eval's type prefix, as in "string:[a|b][c]".
  std::string grid(const std::string& expression) { return eval("gridText(" + expression + ")"); }

  int invoiceId = -1, emptyInvoiceId = -1, transId = -1;
};

}  // namespace scriptTest
