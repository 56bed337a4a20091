// The T-SQL translator and the engine under it, on a plain SQLite file.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "database/databaseerror.h"
#include "database/dataset.h"
#include "database/session.h"
#include "database/sqliteengine.h"

namespace {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    auto engine = std::make_unique<db::SqliteEngine>();
    db::ConnectionParams p;
    p.database = dir.filePath("t.db").toStdString();
    p.create = true;
    engine->open(p);
    session = std::make_unique<db::Session>(std::move(engine), nullptr);
  }
  std::string one(const std::string& sql, const db::Values& params = {}) {
    DataSet ds;
    ds.assign(session->run(sql, params));
    if (ds.isEmpty()) return "<none>";
    return ds.field(0).asString();
  }
  QTemporaryDir dir;
  std::unique_ptr<db::Session> session;
};

TEST_F(EngineTest, SelectsAndExecutes) {
  session->run("CREATE TABLE [t] ([id] INTEGER PRIMARY KEY, [name] TEXT)");
  EXPECT_EQ(session->run("INSERT INTO t (name) VALUES ('a'), ('b')")->rowsAffected, 2);
  EXPECT_EQ(one("select top 1 name from t order by id desc"), "b");
  EXPECT_EQ(one("select count(*) from t where name = ?", {db::Value("a")}), "1");
}

}  // namespace
