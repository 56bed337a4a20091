// The transactionEditor table on the real payment transaction editor: the invoices it pays, in
// column order, and its "Print Receipt" choice, read and set in "onTransactionEditorLoaded".
#include <gtest/gtest.h>

#include <string>

#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "loggedinscripts.h"
#include "till/transactionedit.h"
#include "ui/eposwidgets.h"

namespace {

using scriptTest::Line;

class TransactionEditorTable : public scriptTest::LoggedInScripts {
 protected:
  void SetUp() override {
    server.addScript("till.lua", R"(
function onTransactionEditorLoaded(h)
  local ids = transactionEditor.getInvoiceIDs(h)
  local parts = {}
  for i, id in ipairs(ids) do parts[i] = math.type(id) .. ":" .. tostring(id) end
  invoicesAtLoad = #ids .. " " .. table.concat(parts, ",")
  receiptAtLoad = transactionEditor.getPrintReceipt(h)
end
)");
    LoggedInScripts::SetUp();
  }
};

TEST_F(TransactionEditorTable, TheInvoicesInColumnOrderAndTheReceiptChoice) {
  // A second invoice that address 3 owes, newer than its 504.
  mainDatabase().RunExecQuery(
      "insert into invoices (InvoiceNumber, InvoiceDate, fkInvoiceAddressId, fkCustomerAddressId, fkLocationId, "
      "fkInvoiceStatusId, InvoiceTotal, OutstandingBalance) values (510, '2025-04-01 10:00:00', 3, 3, 1, 1, 40, 30)");
  const auto id = [](int number) {
    return mainDatabase().selectInteger("select InvoiceId from invoices where InvoiceNumber=?", {db::Value(number)}).value_or(-1);
  };
  localOptions.EPOS.printReceiptsByDefault = true;
  TForm_TransactionEdit till(form.get());
  till.newForAddress(3);
  till.show();
  ASSERT_EQ(till.getInvoices().size(), 3u);  // the two invoices and the non-invoiced funds
  const std::string expected = "2 float:" + std::to_string(id(510)) + ".0,float:" + std::to_string(id(504)) + ".0";
  EXPECT_EQ(eval("invoicesAtLoad"), "string:" + expected);
  EXPECT_EQ(eval("receiptAtLoad"), "boolean:true");
  EXPECT_EQ(till.getInvoices().size(), 3u);

  const std::string h = std::to_string(getScriptWindowHandle(&till));
  ASSERT_TRUE(runScriptText("transactionEditor.setPrintReceipt(" + h + ", false)"));
  EXPECT_EQ(eval("transactionEditor.getPrintReceipt(" + h + ")"), "boolean:false");
  EXPECT_FALSE(till.EPOS_Frame_Checkbox_PrintTillReceipt->isChecked());
  ASSERT_TRUE(runScriptText("transactionEditor.setPrintReceipt(" + h + ", 1)"));
  EXPECT_TRUE(till.getPrintReceipt());
  EXPECT_TRUE(redLines().empty());

  // A wrong handle: an empty table and the red line.
  EXPECT_EQ(eval("next(transactionEditor.getInvoiceIDs(0)) == nil"), "boolean:true");
  EXPECT_EQ(lines().back(), (Line{"Could not find transaction editor form with handle 0", true}));
}

}  // namespace
