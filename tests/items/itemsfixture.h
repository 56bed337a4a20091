#pragma once
// The demo database with operator 1234 (every right) logged in, a real application server on
// loopback keeping the activity log, the VAT code cache loaded, this computer's profile at
// site location 2, and the message boxes recorded. Dialogs a test does not expect fail it.
#include <QDate>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/datamodule_datasnap.h"
#include "core/datamodule_sqlserver.h"
#include "core/jsonhelpers.h"
#include "core/localoptions.h"
#include "core/remoteoptions.h"
#include "invoices/vathelpers.h"
#include "items/itemhooks.h"
#include "items/items.h"
#include "operators/operator.h"
#include "support/messageboxrecorder.h"
#include "support/programstate.h"
#include "support/testdatabase.h"
#include "support/testserver.h"

namespace itemsTest {

inline void exec(const std::string& sql) { DataModule_SQLServer->RunExecQuery(sql); }

// The first column of the first row; -1 when there is none.
inline int number(const std::string& sql) {
  DataSet ds;
  if (!DataModule_SQLServer->RunSelectQuery(ds, sql) || ds.eof()) return -1;
  return ds.field(0).asInteger();
}

inline int count(const std::string& table, const std::string& where) {
  return number("select count(*) from " + table + " where " + where);
}

class ItemsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db = std::make_unique<testsupport::TestDatabase>(testsupport::TestDatabase::WithDemo);
    savedConnections = localOptions.databaseConnections;
    savedConnectionIndex = localOptions.currentConnectionIndex;
    databaseConnection_t profile;
    profile.locationId = 2;
    localOptions.databaseConnections = {profile};
    localOptions.currentConnectionIndex = 0;
    vatHelpers::getDefaultVatCodeId();
    server = std::make_unique<testsupport::TestServer>();
    server->start();
    DataModule_DataSnap = &snap;
    ASSERT_TRUE(snap.connectToServer(server->host(), server->port()));
    currentOperator.reset();
    overrideOperator.reset();
    ASSERT_TRUE(currentOperator.login("1234"));
    boxes = std::make_unique<testsupport::MessageBoxRecorder>();
  }

  void TearDown() override {
    boxes.reset();
    currentOperator.reset();
    overrideOperator.reset();
    snap.disconnectFromServer();
    DataModule_DataSnap = nullptr;
    server.reset();
    setLastCreatedItemId(-1);
    remoteOptions.LogActivity = false;
    vatHelpers::vatCodes.clear();
    vatHelpers::defaultVatCodeIndex = -1;
    vatHelpers::defaultVatCodeId = -1;
    localOptions.databaseConnections = savedConnections;
    localOptions.currentConnectionIndex = savedConnectionIndex;
    db.reset();
  }

  // Today's activity lines that the server received, oldest first, without the log-in line.
  std::vector<std::string> activityLines() {
    qvxserver::ActivityLog::Query q;
    q.startDate = q.endDate = QDate::currentDate();
    std::vector<serverDataTypes::operatorLogReturnEntry_t> entries;
    std::string error;
    EXPECT_TRUE(readOperatorLogEntries(server->server().activityLog().queryJson(q), entries, error)) << error;
    std::vector<std::string> lines;
    for (const auto& e : entries)
      if (e.eventDescription != "Operator logged in") lines.push_back(e.eventDescription);
    std::sort(lines.begin(), lines.end());
    return lines;
  }

  // Adds an operator of that user level holding every right but those named; returns its number.
  std::string addOperator(const std::string& number, int level, std::initializer_list<OperatorRight> without = {}) {
    std::string columns = "OperatorName, OperatorPassword, UserLevel";
    std::string marks = "?, ?, ?";
    db::Values values{"Operator " + number, number, level};
    for (int i = 0; i < kOperatorRightCount; ++i) {
      bool granted = true;
      for (OperatorRight r : without)
        if (static_cast<int>(r) == i) granted = false;
      columns += std::string(", ") + operatorRights()[static_cast<size_t>(i)].column;
      marks += ", ?";
      values.emplace_back(granted);
    }
    DataModule_SQLServer->RunExecQuery("insert into operators (" + columns + ") values (" + marks + ")", values);
    return number;
  }

  // Logs in as a new operator of that level without the rights named.
  void loginAs(int level, std::initializer_list<OperatorRight> without) {
    static int next = 7000;
    const std::string number = addOperator(std::to_string(++next), level, without);
    ASSERT_TRUE(currentOperator.login(number));
  }

  testsupport::ProgramState state;  // first: put back after everything below
  std::unique_ptr<testsupport::TestDatabase> db;
  std::unique_ptr<testsupport::TestServer> server;
  TDataModule_DataSnap snap;
  std::unique_ptr<testsupport::MessageBoxRecorder> boxes;
  std::vector<databaseConnection_t> savedConnections;
  int savedConnectionIndex = 0;
};

}  // namespace itemsTest
