// The main data module on a database made by the creation code.
#include <gtest/gtest.h>

#include "core/datamodule_sqlserver.h"
#include "support/messageboxrecorder.h"
#include "support/testdatabase.h"

namespace {

TEST(DataModule, OpensADatabaseMadeByTheCreationCode) {
  testsupport::TestDatabase db(true);
  ASSERT_TRUE(DataModule_SQLServer->isOpen()) << DataModule_SQLServer->getLastError();
  DataSet ds;
  ASSERT_TRUE(DataModule_SQLServer->RunSelectQuery(ds, "EXEC sp_info_selectDatabaseInfo"));
  EXPECT_EQ(ds.fieldByName("ID").asString(), "Quenlow Database");
  EXPECT_EQ(ds.fieldByName("version").asInteger(), 506);
}

}  // namespace
