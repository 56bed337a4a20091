// The transactions table: a day's transactions as the grid of ten cells, a transaction's
// invoices and operator, the conversions, and the till receipt written into PDF files.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

#include "core/localoptions.h"
#include "salesfixture.h"
#include "support/modaldriver.h"
#include "support/pdftext.h"

namespace {

// The words of a PDF file with their boxes, as pdftotext -bbox gives them: where the receipt's
// texts stand on its pages.
std::string pdfLayout(const QString& file) {
  QProcess p;
  p.start("pdftotext", {"-bbox", file, "-"});
  EXPECT_TRUE(p.waitForFinished(30000));
  const std::string all = p.readAllStandardOutput().toStdString();
  const std::size_t body = all.find("<doc>");
  return body == std::string::npos ? all : all.substr(body);
}

class TransactionsTable : public scriptTest::SalesTablesTest {
 protected:
  QTemporaryDir dir;
  testsupport::ModalDriver dialogs;
};

TEST_F(TransactionsTable, TheDaysTransactionsAsAGridOfTenCells) {
  const std::string id = std::to_string(transId);
  ASSERT_TRUE(runScriptText("day = transactions.getTransactionsDataForDay('2024-05-01')"));
  EXPECT_EQ(eval("#day"), "integer:1");
  EXPECT_EQ(eval("#day[1]"), "integer:10");
  const std::string row = eval("gridText(day)");
  const std::string invoices = std::to_string(invoiceId) + "," + std::to_string(emptyInvoiceId);
  const std::string invoicesOtherOrder = std::to_string(emptyInvoiceId) + "," + std::to_string(invoiceId);
  const std::string head = "string:[" + id + "|9960|1|2024-05-01|14:05:09|100|";
  EXPECT_EQ(row.rfind(head, 0), 0u) << row;
  EXPECT_TRUE(row.find("|Cash,Card,") != std::string::npos || row.find("|Card,Cash,") != std::string::npos) << row;
  EXPECT_TRUE(row.find("|" + invoices + "|5]") != std::string::npos ||
              row.find("|" + invoicesOtherOrder + "|5]") != std::string::npos)
      << row;
  // Other days, and texts without hyphens (1980-01-01), list nothing.
  for (const char* other : {"2024-05-02", "20240501", "2024/05/01"})
    EXPECT_EQ(eval(std::string("#transactions.getTransactionsDataForDay('") + other + "')"), "integer:0") << other;
  EXPECT_EQ(eval("transactions.getTransactionsDataForDay('2024-02-30')").rfind("error:", 0), 0u);
  // A date text is read as a date, never written into the statement: four parts read as 1980-01-01.
  EXPECT_EQ(eval("#transactions.getTransactionsDataForDay(\"2024-05-01' --\")"), "integer:0");
}

TEST_F(TransactionsTable, InvoicesOperatorAndConversions) {
  const std::string id = std::to_string(transId);
  const std::string ids = eval("gridText(transactions.getTransactionInvoiceIDs(" + id + "))");
  EXPECT_TRUE(ids == "string:" + std::to_string(invoiceId) + "," + std::to_string(emptyInvoiceId) ||
              ids == "string:" + std::to_string(emptyInvoiceId) + "," + std::to_string(invoiceId))
      << ids;
  EXPECT_EQ(eval("math.type(transactions.getTransactionInvoiceIDs(" + id + ")[1])"), "string:integer");
  DataSet ds;
  ASSERT_TRUE(db.module().selectRow(ds, "select OperatorName from operators where OperatorId = 2"));
  struct Case {
    std::string call;
    std::string result;
  } cases[] = {
      {"transactions.getTransactionOperatorName(" + id + ")", "string:" + ds.field(0).asString()},
      {"transactions.getTransactionOperatorName(99999)", "string:"},
      {"#transactions.getTransactionInvoiceIDs(99999)", "integer:0"},
      {"transactions.transactionIDToTransactionNumber(" + id + ")", "integer:9960"},
      {"transactions.transactionNumberToTransactionID(9960)", "integer:" + id},
      {"transactions.transactionIDToTransactionNumber(99999)", "integer:-1"},
      {"transactions.transactionNumberToTransactionID(99999)", "integer:-1"},
  };
  for (const Case& c : cases) EXPECT_EQ(eval(c.call), c.result) << c.call;
}

// -1 lays the receipt out at this computer's receipt width; another width lays it out apart.
TEST_F(TransactionsTable, ReceiptToPdfAtTheWorkstationsWidth) {
  localOptions.EPOS.receiptWidth = 576;
  const std::string id = std::to_string(transId);
  auto print = [&](const std::string& name, int width) {
    const QString file = dir.path() + "/" + toQ(name) + ".pdf";
    EXPECT_EQ(eval("transactions.printReceiptToPDF(" + id + ", [[" + fromQ(file) + "]], " + std::to_string(width) + ")"),
              "boolean:true")
        << name;
    return file;
  };
  const QString own = print("own width", -1);
  const QString same = print("576", 576);
  const QString wide = print("2000", 2000);
  EXPECT_TRUE(testsupport::pdfText(own).find("T9960") != std::string::npos) << testsupport::pdfText(own);
  EXPECT_EQ(pdfLayout(own), pdfLayout(same));
  EXPECT_NE(pdfLayout(own), pdfLayout(wide));
  EXPECT_TRUE(boxes.empty());

  // No such transaction: the receipt's own message, and false.
  dialogs.expect("TEPOS_Form_Message", [](QDialog& d) {
    EXPECT_EQ(fromQ(d.windowTitle()), "Cannot Print");
    d.accept();
  });
  EXPECT_EQ(eval("transactions.printReceiptToPDF(99999, [[" + fromQ(dir.path()) + "/none.pdf]], -1)"), "boolean:false");
  EXPECT_FALSE(QFile::exists(dir.path() + "/none.pdf"));
  EXPECT_EQ(dialogs.pending(), 0u);
}

}  // namespace
