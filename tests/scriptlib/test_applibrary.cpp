// The app and operators tables: the program's identity, the output window, the logged-in
// operator and operators' names.
#include <QRegularExpression>
#include <QString>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/datamodule_sqlserver.h"
#include "operators/operator.h"
#include "scriptfixture.h"
#include "support/testdatabase.h"
#include "values/identity.h"

namespace {

using scriptTest::Line;
using scriptTest::ScriptLibraryTest;

TEST_F(ScriptLibraryTest, AppTellsTheProgramsVersionAndBuild) {
  // The version in single precision, as scripts have always compared it.
  EXPECT_EQ(eval("app.getAppVersion()"), "float:1.0199999809265");
  // The single-precision value, about 1.01999998, is widened to a double and so falls just below
  // the literal 1.02. A script comparing for equality with 1.02 would get false.
  EXPECT_EQ(eval("app.getAppVersion() < 1.02"), "boolean:true");
  EXPECT_EQ(eval("app.getAppDatabaseVersion()"), "float:506.0");
  EXPECT_EQ(eval("app.getAppBuildInfo()"), "string:" + getBuildTimestamp());
  const std::string guid = eval("app.generateGUID()");
  EXPECT_TRUE(QString::fromStdString(guid).contains(
      QRegularExpression("^string:\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$")))
      << guid;
  // Both calls run in one expression, so two GUIDs made straight after each other must still
  // differ.
  EXPECT_EQ(eval("app.generateGUID() ~= app.generateGUID()"), "boolean:true");
  // An error raised by the call would show here as "error:" and its message; "nil:nil" means that
  // it came back without one.
  EXPECT_EQ(eval("app.debugThrow()"), "nil:nil");
}

// 1 and 'x' count as true in a Lua condition, yet must write nothing: the switch is the boolean
// true itself, not any truthy value.
TEST_F(ScriptLibraryTest, LogDebugWritesOnlyForScriptDebugTrue) {
  struct Case {
    const char* setting;
    bool writes;
  } cases[] = {{"scriptDebug = nil", false}, {"scriptDebug = 1", false}, {"scriptDebug = 'x'", false},
               {"scriptDebug = false", false}, {"scriptDebug = true", true}};
  for (const Case& c : cases) {
    output.clearLines();
    // Globals outlast a chunk, so each case sets scriptDebug anew in the same chunk as the call.
    ASSERT_TRUE(runScriptText(std::string(c.setting) + "; app.logDebug('debug line')"));
    EXPECT_EQ(texts(), c.writes ? std::vector<std::string>{"debug line"} : std::vector<std::string>{}) << c.setting;
  }
}

// Texts from scripts are written as they stand, never used as a format.
TEST_F(ScriptLibraryTest, OutputFunctionsWriteTextsAsTheyStand) {
  ASSERT_TRUE(runScriptText(R"(
    scriptDebug = true
    for _, f in ipairs{app.log, app.logBold, app.logError, app.logDebug, ui.printNotification,
                       ui.printNotificationError, ui.printNotificationSuccess} do
      f("100% %d %s done")
    end
    app.log(12)
  )"));
  const Line plain{"100% %d %s done", false};
  const Line red{"100% %d %s done", true};
  // The lines follow the order of the list in the script: logError is third and
  // printNotificationError sixth, the two red ones. The number 12 is written as text, without a
  // decimal part.
  EXPECT_EQ(lines(), (std::vector<Line>{plain, plain, red, plain, plain, red, plain, {"12", false}}));
  ASSERT_TRUE(runScriptText("app.clearOutput()"));
  EXPECT_TRUE(lines().empty());

  // A missing text raises the argument error, even where nothing would be written.
  for (const char* call : {"app.log()", "app.logBold()", "app.logError()", "app.logDebug()"}) {
    // The script above left scriptDebug true. With nil, logDebug would write nothing, so its error
    // shows that the argument is checked before the switch.
    ASSERT_TRUE(runScriptText("scriptDebug = nil"));
    EXPECT_TRUE(raisesArgumentError(call, "#1 to "));
  }
}

// The current operator is shared between tests, so it is reset before the test as well as after
// it: the first check needs nobody logged in.
class OperatorsTable : public ScriptLibraryTest {
 protected:
  void SetUp() override {
    ScriptLibraryTest::SetUp();
    currentOperator.reset();
  }
  void TearDown() override {
    currentOperator.reset();
    ScriptLibraryTest::TearDown();
  }
  testsupport::TestDatabase db{testsupport::TestDatabase::WithDemo};
};

TEST_F(OperatorsTable, CurrentOperatorAndNamesById) {
  EXPECT_EQ(eval("operators.getCurrentOperatorID()"), "integer:-1");
  EXPECT_EQ(eval("operators.getCurrentOperatorName()"), "string:");
  ASSERT_TRUE(currentOperator.login("2222"));
  // The expected id and name are taken from the logged-in operator, so the test does not depend on
  // the demo data's numbering.
  EXPECT_EQ(eval("operators.getCurrentOperatorID()"), "integer:" + std::to_string(currentOperator.getOperatorId()));
  EXPECT_EQ(eval("operators.getCurrentOperatorName()"), "string:" + currentOperator.getOperatorName());
  EXPECT_EQ(eval("operators.getName(" + std::to_string(currentOperator.getOperatorId()) + ")"),
            "string:" + currentOperator.getOperatorName());
  // An unknown id gives an empty name and raises no error, which eval would show as "error:".
  EXPECT_EQ(eval("operators.getName(999)"), "string:");
  EXPECT_EQ(eval("operators.getName(-1)"), "string:");
}

}  // namespace
