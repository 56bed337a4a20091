/*
 * Checks the sentence that tells who created and last saved a record, and the lookup of operator
 * names, first with ids that name no operator and then with two operators inserted into a
 * TestDatabase.
 */
#include <gtest/gtest.h>

#include "core/audittext.h"
#include "core/datamodule_sqlserver.h"
#include "support/testdatabase.h"

namespace {

TEST(Application, AuditTextWithoutKnownOperators) {
  EXPECT_EQ(makeAuditText(0, DateTime::emptyDate(), 0, DateTime(1980, 1, 1, 9, 30)),
            "Created by (unknown) on (unknown), last saved by (unknown) on (unknown)");
  // An id of -1 gives "(unknown)" while its date is still printed: name and date fall back
  // separately.
  EXPECT_EQ(makeAuditText(-1, DateTime(2025, 7, 16, 14, 54, 59), 0, DateTime(2026, 1, 2, 8, 5)),
            "Created by (unknown) on 16/07/2025 14:54, last saved by (unknown) on 02/01/2026 08:05");
  EXPECT_EQ(getOperatorName(0), "(unknown)");
}

TEST(Application, OperatorNamesAndAuditTextFromTheDatabase) {
  testsupport::TestDatabase db;
  // The doubled quote is SQL's way of writing one, so the stored name is Sam O'Neill.
  DataModule_SQLServer->RunExecQuery("insert into operators (OperatorName) values ('Sam O''Neill')");
  const int sam = static_cast<int>(DataModule_SQLServer->lastInsertId());
  DataModule_SQLServer->RunExecQuery("insert into operators (OperatorName) values ('Kim')");
  const int kim = static_cast<int>(DataModule_SQLServer->lastInsertId());
  EXPECT_EQ(getOperatorName(sam), "Sam O'Neill");
  // 100 above the last id inserted, where no row is expected.
  EXPECT_EQ(getOperatorName(kim + 100), "(unknown)");
  EXPECT_EQ(makeAuditText(sam, DateTime(2025, 7, 16, 14, 54), kim, DateTime::emptyDate()),
            "Created by Sam O'Neill on 16/07/2025 14:54, last saved by Kim on (unknown)");
  EXPECT_EQ(makeAuditText(kim, DateTime(2025, 7, 16, 9, 0), kim, DateTime(2025, 7, 17, 10, 1)),
            "Created by Kim on 16/07/2025 09:00, last saved by Kim on 17/07/2025 10:01");
}

}  // namespace
