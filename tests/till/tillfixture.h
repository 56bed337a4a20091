#pragma once
// The demo database with operator 1234 (every right) logged in, the VAT code cache loaded, this
// computer's profile at site location 2, the message boxes recorded, the modal dialogs driven by
// name, and the output window's lines collected (activity lines arrive there in bold).
// Demo items: 1000 a sofa of two prices (id 2), 1003 office chairs (id 5), 1004 scrapped (id 6),
// 1006 crockery (id 8), 1007 a bookcase (id 9), 1008 sold (id 10); services 1 "Local delivery"
// and 3 "Appliance safety test".
#include <QDialog>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "core/remoteoptions.h"
#include "invoices/vathelpers.h"
#include "operators/operator.h"
#include "platform/outputsink.h"
#include "platform/qtext.h"
#include "till/transactionedit.h"
#include "support/messageboxrecorder.h"
#include "support/modaldriver.h"
#include "support/programstate.h"
#include "support/testdatabase.h"
#include "ui/eposwidgets.h"

namespace tillTest {

inline int number(const std::string& sql) {
  DataSet ds;
  if (!DataModule_SQLServer->RunSelectQuery(ds, sql) || ds.eof()) return -1;
  return ds.field(0).asInteger();
}

class OutputLines : public OutputSink {
 public:
  void addStyledLine(const std::string& text, const QColor&, bool bold) override {
    if (text == "Operator logged in") return;  // the fixture's own log-ins
    lines.push_back(text);
    if (bold) boldLines.push_back(text);
  }
  void clearLines() override { lines.clear(); }
  std::vector<std::string> lines;
  std::vector<std::string> boldLines;
};

// The text of a touch-screen message, line breaks as "\n".
inline std::string eposText(QDialog& d) {
  std::string text = fromQ(static_cast<TEPOS_Form_Message&>(d).Memo_Message->toPlainText());
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  return text;
}

// Expects the touch-screen message with this caption and text, and closes it.
inline void expectEposMessage(testsupport::ModalDriver& driver, const std::string& caption, const std::string& text) {
  driver.expect("TEPOS_Form_Message", [caption, text](QDialog& d) {
    EXPECT_EQ(fromQ(d.windowTitle()), caption);
    EXPECT_EQ(eposText(d), text);
    d.accept();
  });
}

// In a worker process (tests/support/workers.h): the module opened on the run's database as a
// workstation at site location 2 opens it, with the placeholders, the organisation options and
// the VAT codes read and operator 1234 logged in.
inline void openAsWorkstation(TDataModule_SQLServer& module, const std::string& location) {
  DataModule_SQLServer = &module;
  ASSERT_TRUE(testsupport::openLocation(module, location)) << module.getLastError();
  databaseConnection_t profile;
  profile.locationId = 2;
  localOptions.databaseConnections = {profile};
  localOptions.currentConnectionIndex = 0;
  resetSystemPlaceholderIds();
  ASSERT_TRUE(loadServerOptions());
  vatHelpers::getDefaultVatCodeId();
  ASSERT_TRUE(currentOperator.login("1234"));
}

class TillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    databaseConnection_t profile;
    profile.locationId = 2;
    localOptions.databaseConnections = {profile};
    localOptions.currentConnectionIndex = 0;
    setOutputSink(&output);
    // As the main window sets them when it is made.
    resetSystemPlaceholderIds();
    ASSERT_TRUE(loadServerOptions());
    vatHelpers::getDefaultVatCodeId();
    currentOperator.reset();
    overrideOperator.reset();
    ASSERT_TRUE(currentOperator.login("1234"));
  }
  void TearDown() override {
    setOutputSink(nullptr);
    currentOperator.reset();
    overrideOperator.reset();
    vatHelpers::vatCodes.clear();
    vatHelpers::defaultVatCodeIndex = -1;
    vatHelpers::defaultVatCodeId = -1;
  }
  bool itemExists(int itemId) { return number("select count(*) from items where ItemId=" + std::to_string(itemId)) == 1; }

  // Logs in as a new operator holding every right but the one named.
  void loginWithout(OperatorRight missing) {
    static int next = 7100;
    const std::string code = std::to_string(++next);
    std::string columns = "OperatorName, OperatorPassword, UserLevel";
    std::string marks = "?, ?, ?";
    db::Values values{"Operator " + code, code, 5};
    for (int i = 0; i < kOperatorRightCount; ++i) {
      columns += std::string(", ") + operatorRights()[static_cast<size_t>(i)].column;
      marks += ", ?";
      values.emplace_back(i != static_cast<int>(missing));
    }
    DataModule_SQLServer->RunExecQuery("insert into operators (" + columns + ") values (" + marks + ")", values);
    ASSERT_TRUE(currentOperator.login(code));
  }

  testsupport::ProgramState state;
  testsupport::TestDatabase db{testsupport::TestDatabase::WithDemo};
  testsupport::MessageBoxRecorder boxes;
  testsupport::ModalDriver driver;
  OutputLines output;
};

// The payment transaction window, made and shown the ways the tests open it.
class TransactionWindowTest : public TillTest {
 protected:
  std::unique_ptr<TForm_TransactionEdit> openNew(int addressId) {
    auto w = std::make_unique<TForm_TransactionEdit>();
    w->newForAddress(addressId);
    w->show();
    return w;
  }
  std::unique_ptr<TForm_TransactionEdit> openExisting(int transId) {
    auto w = std::make_unique<TForm_TransactionEdit>();
    w->editTransaction(transId);
    w->show();
    return w;
  }
};

}  // namespace tillTest
