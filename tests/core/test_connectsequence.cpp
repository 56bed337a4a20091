// The connect sequence against a real quenlow-server and real database files.
#include <gtest/gtest.h>

#include <httplib.h>

#include <QFileInfo>

#include <thread>

#include "core/datamodule_datasnap.h"
#include "core/connectsequence.h"
#include "database/databaseerror.h"
#include "platform/settingsstore.h"
#include "support/testdatabase.h"
#include "support/testserver.h"
#include "support/programstate.h"

namespace {

// Each test gets its own databases, server and client module. Members are destroyed in reverse
// order after TearDown, so dataSnap is still there for the disconnect, and state, declared first,
// goes last.
class ConnectSequence : public ::testing::Test {
 protected:
  void SetUp() override {
    DataModule_DataSnap = &dataSnap;
    // The fixtures leave both databases open; the sequence is to open them itself.
    DataModule_SQLServer->closeDatabase();
    DataModule_PAF->closeDatabase();
    server.setMainDatabase(mainDb.location().server, mainDb.location().instance, mainDb.location().database);
    // Without a postcode database by default; a test that wants one sets it before starting the
    // server.
    server.setPostcodeDatabase(false, "", "", "");
  }
  void TearDown() override { disconnectFromDatabases(); }
  // Checks the whole client side at once, the server proxy included, since a failed connect must
  // leave nothing half open.
  void expectAllClosed() {
    EXPECT_FALSE(DataModule_DataSnap->isConnected());
    EXPECT_EQ(DataModule_DataSnap->getServerProxy(), nullptr);
    EXPECT_FALSE(DataModule_SQLServer->isOpen());
    EXPECT_FALSE(DataModule_PAF->isOpen());
  }

  testsupport::ProgramState state;
  testsupport::TestDatabase mainDb;
  testsupport::TestPafDatabase pafDb;
  testsupport::TestServer server;
  TDataModule_DataSnap dataSnap;
};

TEST_F(ConnectSequence, OpensServerAndMainDatabaseThenPostcodeWhenEnabled) {
  server.start();
  ASSERT_TRUE(connectToDatabases(server.host(), server.port())) << getConnectionError();
  EXPECT_TRUE(DataModule_DataSnap->isConnected());
  EXPECT_TRUE(DataModule_SQLServer->isOpen());
  EXPECT_FALSE(DataModule_PAF->isOpen());  // not enabled: not touched
  disconnectFromDatabases();
  expectAllClosed();

  server.stop();
  // The setting is changed while the server is stopped, so the second connect meets a server that
  // has had it from its start.
  server.setPostcodeDatabase(true, pafDb.location().server, pafDb.location().instance, pafDb.location().database);
  server.start();
  ASSERT_TRUE(connectToDatabases(server.host(), server.port())) << getConnectionError();
  EXPECT_TRUE(DataModule_SQLServer->isOpen());
  EXPECT_TRUE(DataModule_PAF->isOpen());
  disconnectFromDatabases();
  expectAllClosed();
}

// Over a connection opened by the sequence, statements that change the schema throw DatabaseError;
// the last check shows that options is still there after the refused drop.
TEST_F(ConnectSequence, TheDatabaseTheServerNamesCannotBeReshapedByItsClients) {
  server.start();
  ASSERT_TRUE(connectToDatabases(server.host(), server.port())) << getConnectionError();
  EXPECT_THROW(DataModule_SQLServer->RunExecQuery("drop table options"), DatabaseError);
  EXPECT_THROW(DataModule_SQLServer->RunExecQuery("create trigger t after insert on vans begin select 1; end"), DatabaseError);
  EXPECT_TRUE(DataModule_SQLServer->tableExists("options"));
}

TEST_F(ConnectSequence, ADatabaseWithNoOptionsRowIsRefused) {
  // Take the row away behind the schema's back, as a damaged database would have it.
  mainDb.dropTrigger("options", "options_single_row_bd");
  mainDb.changeSchema("DELETE FROM options");
  server.start();
  // The options row can be looked for only once the main database is open, so this failure comes
  // with the server and that database already connected, and both have to be closed again.
  EXPECT_FALSE(connectToDatabases(server.host(), server.port()));
  EXPECT_EQ(getConnectionError(), "The specified database has no organisation options row.");
  expectAllClosed();
}

TEST_F(ConnectSequence, ServerUnreachableOrRefusing) {
  server.start();
  // The port just given up by the stopped server, so that nothing is expected to answer there.
  const int port = server.port();
  server.stop();
  EXPECT_FALSE(connectToDatabases("127.0.0.1", port));
  EXPECT_EQ(getConnectionError(), "connectToServer: Unable to connect to Quenlow server 127.0.0.1:" + std::to_string(port));
  expectAllClosed();

  // A server that refuses this computer (no client key presented).
  server.setClientKey("needed");
  server.start();
  EXPECT_FALSE(connectToDatabases(server.host(), server.port()));
  // "Failed to connect" is the text for a server that answers and refuses, "Unable to connect"
  // above the one for no answer at all.
  EXPECT_EQ(getConnectionError(),
            "connectToServer: Failed to connect to Quenlow server 127.0.0.1:" + std::to_string(server.port()));
  EXPECT_FALSE(DataModule_DataSnap->isConnected());
  EXPECT_FALSE(DataModule_SQLServer->isOpen());
}

TEST_F(ConnectSequence, MainDatabaseRefused) {
  // A database that does not exist (a file, or a database of the cluster), and is not made.
  const testsupport::DatabaseLocation& at = mainDb.location();
  const std::string missing = at.database + "_missing";
  server.setMainDatabase(at.server, at.instance, missing);
  // A postcode database that does exist is offered as well, to show it is not left open when the
  // main one fails.
  server.setPostcodeDatabase(true, pafDb.location().server, pafDb.location().instance, pafDb.location().database);
  server.start();
  EXPECT_FALSE(connectToDatabases(server.host(), server.port()));
  EXPECT_EQ(getConnectionError(), "Could not connect to " + at.server + "\\" + at.instance + "\\" + missing);
  expectAllClosed();
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(missing)));

  server.stop();
  server.setMainDatabase(at.server, "", at.database);
  server.start();
  EXPECT_FALSE(connectToDatabases(server.host(), server.port()));
  EXPECT_EQ(getConnectionError(), "No instance specified");
  expectAllClosed();
}

// The postcode database is opened last, so the server and main database are already connected when
// it fails and have to be closed again.
TEST_F(ConnectSequence, PostcodeDatabaseFailingClosesTheOthers) {
  const testsupport::DatabaseLocation& at = pafDb.location();
  const std::string missing = at.database + "_missing";
  server.setPostcodeDatabase(true, at.server, at.instance, missing);
  server.start();
  EXPECT_FALSE(connectToDatabases(server.host(), server.port()));
  EXPECT_EQ(getConnectionError(), "Could not connect to " + at.server + "\\" + at.instance + "\\" + missing);
  expectAllClosed();
}

TEST_F(ConnectSequence, ServerCallFailingMidwayClosesEverything) {
  // A peer that accepts the connection but fails every method call.
  httplib::Server peer;
  peer.Get("/datasnap/rest/", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"result":["x"]})", "application/json");
  });
  // The pattern takes any method name, so whichever call comes first after connecting fails.
  peer.Post(R"(/datasnap/rest/TServerModule_QVX/(\w+))", [](const httplib::Request&, httplib::Response& res) {
    res.status = 500;
    res.set_content(R"({"error":"database names unavailable"})", "application/json");
  });
  // Binding before the thread starts gives the port at once; listening blocks, so it gets a thread
  // of its own.
  const int port = peer.bind_to_any_port("127.0.0.1");
  std::thread t([&] { peer.listen_after_bind(); });
  while (!peer.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  // EXPECT, not ASSERT: returning early would destroy t while it is still joinable, which ends the
  // process.
  EXPECT_FALSE(connectToDatabases("127.0.0.1", port));
  EXPECT_EQ(getConnectionError(), "database names unavailable");
  expectAllClosed();
  // Must come before the join, which waits for the listening to end.
  peer.stop();
  t.join();
}

}  // namespace
