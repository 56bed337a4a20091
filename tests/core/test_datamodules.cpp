// The main data module on a database made by the creation code: opening and its checks, the
// select and exec calls, the trace, transactions and the record editor.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTextDocument>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>
#include <vector>

#include "values/identity.h"
#include "core/credentials.h"
#include "core/datamodule_paf.h"
#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "database/engine.h"
#include "database/session.h"
#include "ui/output.h"
#include "support/messageboxrecorder.h"
#include "support/testdatabase.h"

namespace {

// An unreadable file comes back as "<missing>", so it can't be taken for an empty one and a failed
// comparison shows the cause. A search for text that must be absent also passes on "<missing>".
std::string readFile(const std::string& path) {
  QFile f(QString::fromStdString(path));
  if (!f.open(QIODevice::ReadOnly)) return "<missing>";
  return f.readAll().toStdString();
}

TEST(DataModule, OpensADatabaseMadeByTheCreationCode) {
  testsupport::TestDatabase db(true);
  // ASSERT ends the test here, since the select below needs an open module; the module's last
  // error is printed as the reason.
  ASSERT_TRUE(DataModule_SQLServer->isOpen()) << DataModule_SQLServer->getLastError();
  DataSet ds;
  ASSERT_TRUE(DataModule_SQLServer->RunSelectQuery(ds, "EXEC sp_info_selectDatabaseInfo"));
  EXPECT_EQ(ds.fieldByName("ID").asString(), "Quenlow Database");
  EXPECT_EQ(ds.fieldByName("version").asInteger(), 506);
}

// The checks run while a database is being opened, so each case changes a new database, closes it
// and opens it again. Of the three versions tried only 506 opens: 505 gives the text for an old
// database, 507 the one for a database too new.
TEST(DataModule, IdentityAndVersionChecks) {
  const std::string tooOld = "The specified database is too old for this client.\n\nPlease ensure that the database is "
                             "converted using the Ardmere Migration Tool available from .";
  const std::string tooNew = "The specified database is too advanced for this client.\n\nPlease update the version of this "
                             "software on this computer to open this database.";
  const std::string invalid = "The specified database is not a valid Quenlow database.";
  struct Case {
    const char* change;
    std::string error;  // empty: opens
  };
  // The id case differs from the stored "Quenlow Database" only in its letter case and is still
  // refused, so the identity is compared exactly. An empty _info table and a dropped one give
  // different texts.
  const Case cases[] = {
      {"update _info set version=505", tooOld},
      {"update _info set version=507", tooNew},
      {"update _info set version=506", ""},
      {"update _info set id='quenlow database'", invalid},
      {"delete from _info", invalid},  // no identity row
      {"drop table _info", "The specified database is not a valid Quenlow database or the file is damaged."},
  };
  for (const Case& c : cases) {
    testsupport::TestDatabase db;
    auto& m = db.module();
    // rfind with position 0 can match only at the start, so this is a test for the prefix "drop".
    // The dropped table goes through changeSchema, the row changes through the module itself.
    if (std::string_view(c.change).rfind("drop", 0) == 0) db.changeSchema(c.change);
    else m.RunExecQuery(c.change);
    m.closeDatabase();
    // An empty error text stands for success in all three checks: reopen returns true, the module
    // is open and its last error is empty.
    EXPECT_EQ(db.reopen(), c.error.empty()) << c.change;
    EXPECT_EQ(m.isOpen(), c.error.empty()) << c.change;
    EXPECT_EQ(m.getLastError(), c.error) << c.change;
  }
}

TEST(DataModule, NamesAreCheckedBeforeAnyConnection) {
  // This module stands alone, with no test database behind it. The names are checked in the order
  // server, instance, database: with all three empty the server is reported, and with only the
  // server and a database given, the instance.
  TDataModule_SQLServer m;
  EXPECT_FALSE(m.openDatabase("", "", ""));
  EXPECT_EQ(m.getLastError(), "No server specified");
  EXPECT_FALSE(m.openDatabase("host", "", "x"));
  EXPECT_EQ(m.getLastError(), "No instance specified");
  EXPECT_FALSE(m.openDatabase("host", "SQLITE", ""));
  EXPECT_EQ(m.getLastError(), "No database specified");
  QTemporaryDir dir;
  const std::string missing = dir.filePath("none.db").toStdString();
  EXPECT_FALSE(m.openDatabase("host", "SQLITE", missing));
  EXPECT_EQ(m.getLastError(), "Could not connect to host\\SQLITE\\" + missing);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(missing)));  // opening never creates a file
  // Another instance name with the same path fails with the same form of text, which repeats
  // server, instance and database as they were given.
  EXPECT_FALSE(m.openDatabase("host", "SQLEXPRESS", missing));
  EXPECT_EQ(m.getLastError(), "Could not connect to host\\SQLEXPRESS\\" + missing);
  EXPECT_FALSE(m.openDatabase("host", "SQLITE", "relative.db"));
  QFile junk(dir.filePath("junk.db"));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  // The file exists and is 4096 bytes long but doesn't begin with SQLite's header, so being there
  // is not enough to open. It is closed first so that the bytes are on disk when the module reads
  // them.
  junk.write(QByteArray(4096, 'x'));
  junk.close();
  EXPECT_FALSE(m.openDatabase("host", "SQLITE", dir.filePath("junk.db").toStdString()));
  // Only the start of the text is compared here.
  EXPECT_EQ(m.getLastError().rfind("Could not connect to", 0), 0u);
  EXPECT_FALSE(m.isOpen());
}

// The console lines of the test, where the provider's own errors go.
std::vector<std::string>* consoleLines = nullptr;
// Qt takes a plain function as its message handler, which can't capture a local vector; the lines
// therefore travel through the consoleLines pointer. While that is null they are dropped.
void keepConsoleLine(QtMsgType, const QMessageLogContext&, const QString& text) {
  if (consoleLines) consoleLines->push_back(text.toStdString());
}

// A loopback port where no server listens (as when the server is stopped).
int closedPort() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  // The zeroed address leaves the port at 0, which makes bind choose a free one; getsockname then
  // reads back which. The socket never listens and is closed before the return, so a connection to
  // that port finds no server.
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t n = sizeof a;
  ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
  ::close(s);
  // The port is held in network byte order and must be turned round before it is written as a
  // number in an instance name.
  return ntohs(a.sin_port);
}

// On a server, as with files: a database that is not there, a wrong password and a stopped
// server each give the text of a failed connection; the password is in none of what is shown
// or written.
TEST(DataModule, AServerThatCannotBeReachedGivesTheConnectText) {
  if (testsupport::testEngine() != testsupport::TestEngine::Postgres)
    GTEST_SKIP() << "a server database: runs on the test run's PostgreSQL cluster";
  // The test database lives until the end of the test although its module is closed below, so the
  // last open still finds it.
  testsupport::TestDatabase db;
  const testsupport::DatabaseLocation at = db.location();
  db.module().closeDatabase();
  const DatabaseLogin good = loadDatabaseLogin(DatabaseLoginKind::Main);
  // The wrong password contains the good one, so a line that showed it would fail both searches at
  // the end. The good password must not be empty, as find returns 0 for an empty string and the
  // check would then fail on the first line.
  const DatabaseLogin wrong{good.login, "Wrong%" + good.password};
  std::vector<std::string> console;
  // The pointer is set before the handler is installed and cleared after the old handler is back,
  // so the handler never runs with a pointer to a vector that has gone.
  consoleLines = &console;
  const QtMessageHandler previous = qInstallMessageHandler(keepConsoleLine);
  TDataModule_SQLServer m;
  // EXPECT lets the test go on after a failure, so the good login and the old message handler are
  // put back in any case.
  auto failsWith = [&](const std::string& instance, const std::string& database) {
    EXPECT_FALSE(m.openDatabase(at.server, instance, database)) << instance << " " << database;
    EXPECT_FALSE(m.isOpen());
    EXPECT_EQ(m.getLastError(), "Could not connect to " + at.server + "\\" + instance + "\\" + database);
  };
  failsWith(at.instance, "no_such_database");
  // The same module is used throughout and only the stored login changes, so the login has to be
  // read anew at each open. The good one is stored again before the next case, which leaves the
  // closed port as the only cause of that failure.
  saveDatabaseLogin(DatabaseLoginKind::Main, wrong);
  failsWith(at.instance, at.database);
  saveDatabaseLogin(DatabaseLoginKind::Main, good);
  failsWith("POSTGRES:" + std::to_string(closedPort()), at.database);
  // Three failed opens must not spoil the module: with the right names and login it opens.
  EXPECT_TRUE(m.openDatabase(at.server, at.instance, at.database)) << m.getLastError();
  m.closeDatabase();
  qInstallMessageHandler(previous);
  consoleLines = nullptr;
  // At least as many lines as there were failed opens; without this the loop below would pass on
  // an empty console and prove nothing.
  ASSERT_GE(console.size(), 3u);
  for (const std::string& line : console) {
    EXPECT_EQ(line.find(good.password), std::string::npos) << line;
    EXPECT_EQ(line.find(wrong.password), std::string::npos) << line;
  }
}

TEST(DataModule, ClosedDatabaseShowsItsBoxes) {
  // The recorder has to exist before the calls, as each of them shows a box and then returns its
  // neutral value: false, 0 rows, false.
  testsupport::MessageBoxRecorder boxes;
  TDataModule_SQLServer m;
  DataSet ds;
  EXPECT_FALSE(m.RunSelectQuery(ds, "select 1"));
  EXPECT_EQ(m.RunExecQuery("delete from vans"), 0);
  EXPECT_FALSE(m.tableExists("vans"));
  // ASSERT, because the lines below index the first three boxes.
  ASSERT_EQ(boxes.count(), 3u);
  EXPECT_EQ(boxes.boxes()[0].text, "RunSelectQuery: Database is not open");
  EXPECT_EQ(boxes.boxes()[1].text, "RunExecQuery: Database is not open");
  EXPECT_EQ(boxes.boxes()[2].text, "tableExists: Database is not open: vans");
  for (const auto& b : boxes.boxes()) {
    EXPECT_EQ(b.caption, "");
    EXPECT_EQ(b.icon, MsgIcon::Error);
  }
}

TEST(DataModule, SelectAndExecFailures) {
  testsupport::TestDatabase db;
  auto& m = db.module();
  DataSet ds;
  // A failed select returns false and leaves its reason in getLastError, while a failed exec
  // throws. Callers of the two must handle errors differently.
  EXPECT_FALSE(m.RunSelectQuery(ds, "select nothing from nowhere"));
  // The text of the select that failed, then the database's reason on a line of its own.
  EXPECT_EQ(m.getLastError(), "Failed to execute query\nInvalid object name 'nowhere'.");
  EXPECT_FALSE(ds.active());
  EXPECT_THROW(m.RunExecQuery("delete from nowhere"), DatabaseError);
  EXPECT_THROW(m.RunExecQuery("delete from ItemLocations where LocationId=1"), DatabaseError);  // still in use
  // The result is the number of rows changed: a new database holds one van. The call also shows
  // that the module still works after the failures above.
  EXPECT_EQ(m.RunExecQuery("update vans set MaxItems = 3"), 1);
}

TEST(DataModule, AnErrorOfSeveralLinesIsPutOnOneLineForLogsAndLists) {
  // Each run of line breaks becomes one ": " and the blanks around a part are cut, so "First", "
  // Second ", an empty line and "Third" give "First: Second: Third". A break at the end adds no
  // colon.
  const std::pair<const char*, const char*> cases[] = {
      {"Failed to execute query\nInvalid object name 'vans'.", "Failed to execute query: Invalid object name 'vans'."},
      {"First\r\n  Second \n\nThird", "First: Second: Third"},
      {"Failed to execute query\n", "Failed to execute query"},
      {"One line only", "One line only"},
      {"", ""},
  };
  for (const auto& [text, line] : cases) EXPECT_EQ(oneLineError(text), line) << text;
}

TEST(DataModule, TypedReadsBindTheirValuesAndReadNothingAsNothing) {
  testsupport::TestDatabase db;
  auto& m = db.module();
  // Clears all vans but the first, so that MaxItems 7 marks just the three rows inserted next.
  m.RunExecQuery("delete from vans where VanId > 1");
  for (const char* name : {"O'Brien's van", "Blue", "Green"})
    m.RunExecQuery("insert into vans (VanName, MaxItems) values (?, 7)", {db::Value(std::string(name))});
  const std::string quoted = "O'Brien's van";
  const std::optional<int64_t> id = m.selectInteger("select VanId from vans where VanName=?", {db::Value(quoted)});
  ASSERT_TRUE(id.has_value()) << "a bound value is never spliced into the text";
  // Put into the text of the statement, this value would match every van. Bound, it is only a name
  // that no van has, and a select without rows gives nullopt.
  EXPECT_EQ(m.selectInteger("select VanId from vans where VanName=?", {db::Value(std::string("' or 1=1 --"))}),
            std::nullopt);
  // A row holding NULL reads as 0, unlike no row at all. A caller can therefore tell a missing row
  // from a value, but not NULL from 0.
  EXPECT_EQ(m.selectInteger("select NULL"), std::optional<int64_t>(0));

  DataSet ds;
  ASSERT_TRUE(m.selectRow(ds, "select VanName, MaxItems from vans where VanId=?", {db::Value(*id)}));
  EXPECT_EQ(ds.fieldByName("VanName").asString(), quoted);
  EXPECT_EQ(ds.fieldByName("MaxItems").asInteger(), 7);
  // With no matching row selectRow returns false and doesn't throw; an exception is kept for a
  // select that fails.
  EXPECT_FALSE(m.selectRow(ds, "select VanName from vans where VanId=?", {db::Value(int64_t{-5})}));

  // In descending order the names are "O'Brien's van", "Green", "Blue", so the first id must be
  // the one read above.
  const std::vector<int> ids = m.selectIds("select VanId from vans where MaxItems=? order by VanName desc",
                                           {db::Value(int64_t{7})});
  ASSERT_EQ(ids.size(), 3u);
  EXPECT_EQ(ids[0], static_cast<int>(*id));  // "O'Brien's van" sorts last ascending
  EXPECT_TRUE(m.selectIds("select VanId from vans where VanId < 0").empty());
}

TEST(DataModule, TypedReadsAndTheAccessorRaiseWithNoDatabaseOpen) {
  testsupport::MessageBoxRecorder boxes;
  {
    testsupport::TestDatabase db;
    EXPECT_TRUE(mainDatabaseIsOpen());
    EXPECT_EQ(&mainDatabase(), DataModule_SQLServer);
    EXPECT_THROW(mainDatabase().selectInteger("select nothing from nowhere"), DatabaseError);
    // Written out instead of EXPECT_THROW because the text is checked as well; ADD_FAILURE is
    // reached only if nothing was thrown.
    try {
      mainDatabase().selectIds("select nothing from nowhere");
      ADD_FAILURE() << "a failed read must throw";
    } catch (const DatabaseError& e) {
      EXPECT_STREQ(e.what(), "Failed to execute query\nInvalid object name 'nowhere'.");
    }
    // Closing leaves the global pointer set, so mainDatabaseIsOpen must look at the state of the
    // module and not only at the pointer.
    DataModule_SQLServer->closeDatabase();
    EXPECT_FALSE(mainDatabaseIsOpen());
    EXPECT_THROW(mainDatabase(), DatabaseError);
    // Counted just before the call, so boxes from earlier steps don't matter. A typed read on a
    // closed database does both: it shows one box and throws.
    const std::size_t before = boxes.count();
    try {
      DataModule_SQLServer->selectInteger("select 1");
      ADD_FAILURE() << "a read of a closed database must throw";
    } catch (const DatabaseError& e) {
      EXPECT_STREQ(e.what(), "Database is not open");
    }
    EXPECT_EQ(boxes.count(), before + 1) << "the select's own box is shown as before";
    DataSet ds;
    EXPECT_THROW(DataModule_SQLServer->selectRow(ds, "select 1"), DatabaseError);
  }
  TDataModule_SQLServer* const kept = DataModule_SQLServer;
  // With no module at all the accessor must throw and not hand out a reference through a null
  // pointer. The pointer is put back below for the tests that follow; the EXPECT checks between
  // don't leave the test early.
  DataModule_SQLServer = nullptr;
  EXPECT_FALSE(mainDatabaseIsOpen());
  EXPECT_THROW(mainDatabase(), DatabaseError);
  DataModule_SQLServer = kept;
}

TEST(DataModule, TableAndRowExistence) {
  testsupport::TestDatabase db;
  testsupport::MessageBoxRecorder boxes;
  auto& m = db.module();
  EXPECT_TRUE(m.tableExists("_info"));
  // Table names are found whatever their letter case.
  EXPECT_TRUE(m.tableExists("VANS"));
  // The quotes in the name must stay part of the name; read as SQL, the condition would be true
  // and the table would seem to exist.
  EXPECT_FALSE(m.tableExists("vans' or '1'='1"));
  // A table whose real name has a quote is found by that name alone. The doubled form is only how
  // a quote is written inside an SQL string, so it must not match.
  db.changeSchema("create table [it's] (a int)");
  EXPECT_TRUE(m.tableExists("it's"));
  EXPECT_FALSE(m.tableExists("it''s"));
  EXPECT_TRUE(m.itemExists(1));  // the placeholder rows
  EXPECT_TRUE(m.contactExists(1));
  EXPECT_TRUE(m.invoiceExists(1));
  EXPECT_FALSE(m.dropExists(99));
  EXPECT_FALSE(m.transactionExists(99));
  EXPECT_FALSE(m.itemExists(-5));
  // A lookup that finds nothing is an ordinary answer and shows no box, unlike one on a closed
  // database.
  EXPECT_TRUE(boxes.empty());
}

TEST(DataModule, RowCountQuestion) {
  testsupport::TestDatabase db;
  testsupport::MessageBoxRecorder boxes;
  auto& m = db.module();
  // These 100 rows and the van already there make 101, one more than the limit used below.
  for (int i = 0; i < 100; ++i) m.RunExecQuery("insert into vans (VanName) values ('v" + std::to_string(i) + "')");
  DataSet ds;
  // Exactly 100 rows with a limit of 100 ask nothing; the question comes only above the limit.
  EXPECT_TRUE(m.RunSelectQuery(ds, "select top 100 VanId from vans", 100));
  EXPECT_TRUE(boxes.empty());
  // The answer is queued before the call because the box is shown and answered inside it.
  boxes.answerNext(MsgNo);
  EXPECT_FALSE(m.RunSelectQuery(ds, "select VanId from vans", 100));
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().text, "This will return 101 records which may take some time.  Are you sure that you want to continue?");
  EXPECT_EQ(boxes.last().caption, "Confirm");
  EXPECT_EQ(boxes.last().icon, MsgIcon::None);
  // The data set was active from the first select, so answering No must also close the old result
  // and not leave it to be read as the new one.
  EXPECT_FALSE(ds.active());
  boxes.answerNext(MsgYes);
  EXPECT_TRUE(m.RunSelectQuery(ds, "select VanId from vans", 100));
  EXPECT_EQ(ds.recordCount(), 101);
}

// Each test gets its own log file and output window. The options and the support switch are
// globals, so they are put back afterwards, even when an ASSERT ends a test early.
class TraceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The whole structure is copied, so a test may change any option without restoring it itself.
    saved = localOptions;
    localOptions.lastQueryLogFilename = dir.filePath("LastQuery.log").toStdString();
  }
  void TearDown() override {
    localOptions = saved;
    supportModeEnabled = false;
  }
  std::string window() const { return output.RichEdit1->document()->toPlainText().toStdString(); }
  QTemporaryDir dir;
  localOptions_t saved;
  TForm_Output output;
};

TEST_F(TraceTest, FileHoldsTheLastStatementAndTheWindowShowsEvery) {
  testsupport::TestDatabase db;
  auto& m = db.module();
  // The two traces have separate switches: this one writes the file, supportModeEnabled fills the
  // window.
  localOptions.logLastQuery = true;
  supportModeEnabled = true;
  DataSet ds;
  m.RunSelectQuery(ds, "select VanId from vans where VanName like '50%'");
  EXPECT_EQ(readFile(localOptions.lastQueryLogFilename), "select VanId from vans where VanName like '50%'");
  // The window shows the percent sign doubled, while the file has the statement exactly as it was
  // run.
  EXPECT_NE(window().find("select VanId from vans where VanName like '50%%'"), std::string::npos);
  m.RunExecQuery("update vans set MaxItems = 2");
  // The file is written anew for each statement, so only the update is left in it.
  EXPECT_EQ(readFile(localOptions.lastQueryLogFilename), "update vans set MaxItems = 2");
  // A skipped statement reaches neither trace; the next one is traced again.
  m.setSkipNextQueryLog(true);
  // This statement compares a password, which is why it must stay out of the traces. The file
  // still holds the update before it.
  m.RunSelectQuery(ds, "select OperatorId from operators where OperatorPassword = '1234'");
  EXPECT_EQ(readFile(localOptions.lastQueryLogFilename), "update vans set MaxItems = 2");
  EXPECT_EQ(window().find("1234"), std::string::npos);
  m.RunSelectQuery(ds, "select 2");
  EXPECT_EQ(readFile(localOptions.lastQueryLogFilename), "select 2");
}

TEST_F(TraceTest, SkipIsSpentByTheNextStatementEvenWithNoTraceOn) {
  testsupport::TestDatabase db;
  auto& m = db.module();
  DataSet ds;
  // The skip belongs to "select 1", though nothing is being traced then. If it outlived that
  // statement, "select 3" would go untraced and readFile would give "<missing>".
  m.setSkipNextQueryLog(true);
  m.RunSelectQuery(ds, "select 1");
  localOptions.logLastQuery = true;
  m.RunSelectQuery(ds, "select 3");
  EXPECT_EQ(readFile(localOptions.lastQueryLogFilename), "select 3");
  localOptions.lastQueryLogFilename = "";  // a file that cannot be opened: nothing happens
  EXPECT_TRUE(m.RunSelectQuery(ds, "select 4"));
}

TEST(DataModule, AWriteThatFailsHalfWayInATransactionLeavesNothing) {
  testsupport::TestDatabase db;
  auto& m = db.module();
  auto count = [&] {
    DataSet ds;
    m.RunSelectQuery(ds, "select count(*) as n from vans");
    return ds.fieldByName("n").asInteger();
  };
  try {
    // The second insert names a column that vans lacks and throws before commit is reached. The
    // guard is then destroyed uncommitted and takes the first insert back with it, leaving the one
    // van there was.
    TransactionGuard guard(m);
    m.RunExecQuery("insert into vans (VanName) values ('first')");
    m.RunExecQuery("insert into vans (VanName, fkNothing) values ('second', 1)");
    guard.commit();
  } catch (const DatabaseError&) {
  }
  EXPECT_EQ(count(), 1);
  // Nested: the inner part rolls back alone, the outer commits.
  {
    TransactionGuard outer(m);
    m.RunExecQuery("insert into vans (VanName) values ('kept')");
    {
      // The inner guard ends without a commit, which undoes "dropped" but not "kept". The count
      // goes from 1 to 2, and the depth is back at 0 once both guards are done.
      TransactionGuard inner(m);
      m.RunExecQuery("insert into vans (VanName) values ('dropped')");
    }
    outer.commit();
  }
  EXPECT_EQ(count(), 2);
  EXPECT_EQ(m.transactionDepth(), 0);
}

TEST(DataModule, AStepAfterTheCommitWaitsForTheOutermostAndGoesWithARollback) {
  testsupport::TestDatabase db;
  auto& m = db.module();
  std::vector<std::string> ran;
  m.runAfterCommit([&] { ran.push_back("outside"); });
  EXPECT_EQ(ran, std::vector<std::string>{"outside"}) << "no transaction: at once";
  ran.clear();

  // The second begin makes a savepoint inside the first. A step given there passes to the outer
  // transaction when the savepoint commits and waits for that one's end.
  m.beginTransaction();
  m.beginTransaction();
  m.runAfterCommit([&] { ran.push_back("kept"); });
  m.commitTransaction();
  EXPECT_TRUE(ran.empty()) << "the savepoint's commit is not the end";
  // Rolling back this second savepoint drops only the step given inside it; "kept" still waits and
  // runs at the outer commit.
  m.beginTransaction();
  m.runAfterCommit([&] { ran.push_back("rolled back savepoint"); });
  m.rollbackTransaction();
  m.commitTransaction();
  EXPECT_EQ(ran, std::vector<std::string>{"kept"});
  // An empty transaction would run again any step left in the list, so the unchanged result shows
  // that the list was emptied.
  m.beginTransaction();
  m.commitTransaction();
  EXPECT_EQ(ran, std::vector<std::string>{"kept"}) << "a step runs once";
}

TEST(DataModule, AStepGivenInARolledBackTransactionNeverRuns) {
  testsupport::TestDatabase db;
  auto& m = db.module();
  int runs = 0;
  {
    TransactionGuard outer(m);
    // Guards are destroyed in reverse order: the inner one, already committed, goes first, and
    // then the outer one rolls back with the step it took over.
    TransactionGuard inner(m);
    m.runAfterCommit([&] { ++runs; });
    inner.commit();
  }  // the outer one rolls back
  // A further commit would bring out a step that the rollback had left behind.
  m.beginTransaction();
  m.commitTransaction();
  EXPECT_EQ(runs, 0);
}

// A commit the database refuses keeps nothing: the steps waiting for it never run, not even at
// the next commit, and the next transaction begins as usual.
TEST(DataModule, AStepOfACommitThatFailedNeverRuns) {
  if (testsupport::testEngine() == testsupport::TestEngine::Postgres)
    GTEST_SKIP() << "a commit refused at its end by a key check put off until then: SQLite's defer_foreign_keys";
  testsupport::TestDatabase db;
  auto& m = db.module();
  int runs = 0;
  m.beginTransaction();
  // SQLite then checks foreign keys only at the commit, so the insert for contact 999, which
  // doesn't exist, succeeds and the commit is refused. The setting ends with each transaction, so
  // it must be made after the begin.
  m.openSession().engine().runScript("PRAGMA defer_foreign_keys = ON");
  m.RunExecQuery("insert into addresses (fkContactId, SortOrder) values (999, 1)");
  m.runAfterCommit([&] { ++runs; });
  EXPECT_THROW(m.commitTransaction(), DatabaseError);
  // A refused commit must not leave the transaction open: at depth 1 the next begin would only
  // make a savepoint, and its commit would save nothing.
  EXPECT_EQ(m.transactionDepth(), 0);
  ASSERT_NO_THROW(m.beginTransaction());
  m.RunExecQuery("insert into vans (VanName) values ('next')");
  ASSERT_NO_THROW(m.commitTransaction());
  EXPECT_EQ(runs, 0) << "the refused commit's step";
  // The refused row is gone and the later one is kept, so the second commit carried nothing over
  // from the first.
  EXPECT_EQ(m.selectInteger("select count(*) from addresses where fkContactId=999"), 0);
  EXPECT_EQ(m.selectInteger("select count(*) from vans where VanName='next'"), 1);
}

TEST(DataModule, RecordEditorEditsAndAppends) {
  testsupport::TestDatabase db;
  auto& m = db.module();
  RecordEditor ed(m.openSession(), "vans", "VanId");
  ed.append();
  ed.setValue("VanName", std::string("Red's van"));
  // The column is called MaxItems in the other statements; the editor finds it whatever the letter
  // case.
  ed.setValue("maxitems", 4);
  const int64_t id = ed.post();
  EXPECT_EQ(id, m.lastInsertId());
  EXPECT_EQ(ed.asString("disabled"), "0");  // defaults read back after the insert
  ASSERT_TRUE(ed.open(id));
  EXPECT_EQ(ed.asString("VanName"), "Red's van");
  // After open, post updates the record and returns the id it already had; after append it inserts
  // a row and returns the new id.
  ed.setValue("MaxItems", 8);
  EXPECT_EQ(ed.post(), id);
  DataSet ds;
  ASSERT_TRUE(m.RunSelectQuery(ds, "select MaxItems from vans where VanId=" + std::to_string(id)));
  EXPECT_EQ(ds.fieldByName("MaxItems").asInteger(), 8);
  EXPECT_FALSE(ed.open(9999));
  // An unknown column throws at once, before any post, so a misspelt name can't be lost silently.
  EXPECT_THROW(ed.setValue("NoSuchColumn", 1), DatabaseError);
  // An empty result with columns appends.
  EXPECT_FALSE(ed.openQuery("select * from vans where VanId=-1"));
  EXPECT_TRUE(ed.isNew());
}

TEST(Credentials, LoginsAreKeptOwnerOnlyAndNeverTraced) {
  // None stored to begin with; the logins found (on PostgreSQL those of the test cluster) are put
  // back however the test ends.
  const DatabaseLogin foundMain = loadDatabaseLogin(DatabaseLoginKind::Main);
  const DatabaseLogin foundPostcode = loadDatabaseLogin(DatabaseLoginKind::Postcode);
  // Runs at every way out of the test, an ASSERT included. It must stand after both logins are
  // read and before the file is removed.
  const auto putBack = qScopeGuard([&] {
    saveDatabaseLogin(DatabaseLoginKind::Main, foundMain);
    saveDatabaseLogin(DatabaseLoginKind::Postcode, foundPostcode);
  });
  // Without the file each kind of login falls back to its own default name, and the main one has
  // an empty password.
  QFile::remove(QString::fromStdString(credentialsFilePath()));
  EXPECT_EQ(loadDatabaseLogin(DatabaseLoginKind::Main).login, "QVX");
  EXPECT_EQ(loadDatabaseLogin(DatabaseLoginKind::Postcode).login, "PAF");
  EXPECT_EQ(loadDatabaseLogin(DatabaseLoginKind::Main).password, "");
  ASSERT_TRUE(saveDatabaseLogin(DatabaseLoginKind::Main, {"clerk", "s3cret%"}));
  const QFileInfo file(QString::fromStdString(credentialsFilePath()));
  // The mask picks out the read and write bits of group and others, and none of them may be set.
  // The folder is checked too, so that others can neither list nor enter it.
  EXPECT_EQ(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
            QFileDevice::Permissions());
  EXPECT_EQ(QFileInfo(file.absolutePath()).permissions() & (QFileDevice::ExeOther | QFileDevice::ReadOther), QFileDevice::Permissions());
  EXPECT_EQ(loadDatabaseLogin(DatabaseLoginKind::Main).password, "s3cret%");
  // Saving the main login leaves the postcode login at its default, though both are kept in one
  // file.
  EXPECT_EQ(loadDatabaseLogin(DatabaseLoginKind::Postcode).login, "PAF");
  // Opening with the login set traces nothing of it.
  localOptions_t saved = localOptions;
  QTemporaryDir dir;
  // Both traces are on before the database is made, because it is the opening, where the login is
  // used, that must leave no mark in them.
  localOptions.logLastQuery = true;
  localOptions.lastQueryLogFilename = dir.filePath("trace.log").toStdString();
  supportModeEnabled = true;
  {
    TForm_Output output;
    testsupport::TestDatabase db;
    EXPECT_TRUE(db.module().isOpen());
    EXPECT_EQ(output.RichEdit1->document()->toPlainText().toStdString().find("s3cret"), std::string::npos);
    EXPECT_EQ(readFile(localOptions.lastQueryLogFilename).find("s3cret"), std::string::npos);
  }
  supportModeEnabled = false;
  localOptions = saved;
}

TEST(PafModule, AnswersItsProcedureWithABoundPostcode) {
  testsupport::TestPafDatabase paf;
  DataSet ds;
  // The value is bound to the procedure's named parameter and is in lower case, yet must find
  // rows.
  ASSERT_TRUE(DataModule_PAF->RunSelectQuery(ds, "EXEC sp_paf_selectByPostcode @postCode=?", {db::Value("qx1 1aa")}));
  EXPECT_GT(ds.recordCount(), 0);
  // The place of the first column and the count of 11 are part of what the procedure promises, so
  // a change to its column list shows up here.
  EXPECT_EQ(ds.fieldName(0), "PostCode");
  EXPECT_EQ(ds.fieldCount(), 11);
}

}  // namespace
