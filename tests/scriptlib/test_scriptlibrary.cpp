// The tables as registered, and the conventions every library function shares: arguments,
// results, and C++ errors turned into script errors.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/datamodule_sqlserver.h"
#include "scriptfixture.h"
#include "support/testdatabase.h"

namespace {

using scriptTest::ScriptLibraryTest;

// The names a global table holds, sorted and joined by commas.
const char* const namesOf = R"(
function namesOf(t)
  local names = {}
  for k in pairs(_G[t]) do names[#names + 1] = k end
  table.sort(names)
  return table.concat(names, ",")
end
)";

// The names come back in byte order, so a capital sorts before a lower-case letter:
// getContactTypeFromContactTypeID stands before getContactTypeID because F comes before I. A newly
// registered function goes into its sorted place in this text. The whole text is compared, so a
// surplus name fails just as a missing one does.
TEST_F(ScriptLibraryTest, TablesHoldExactlyTheirFunctions) {
  ASSERT_TRUE(runScriptText(namesOf));
  const std::map<std::string, std::string> expected = {
      {"app",
       "clearOutput,debugThrow,generateGUID,getAppBuildInfo,getAppDatabaseVersion,getAppVersion,"
       "getCurrentWindowHandle,log,logBold,logDebug,logError,messageBox,showNotification"},
      {"operators", "getCurrentOperatorID,getCurrentOperatorName,getName"},
      {"date", "addDays,formatDate,getCurrentDate,getDayOfWeek,getDaysInMonth,getStartOfMonth"},
      {"ui",
       "createButton,getCurrentWindowHandle,getHandle,getScale,messageBox,messageBoxConfirm,printNotification,"
       "printNotificationError,printNotificationSuccess,showCSVViewerDialog,showGridViewerDialog,"
       "showNotification,showOpenFileDialog,showSaveFileDialog"},
      {"checkout", "addService,getSelectedDayDate"},
      {"excel",
       "close,create,duplicate,getCell,getCells,getExcelVisible,getFilename,getWorksheetIndex,load,save,saveAs,"
       "setCell,setCells,setExcelVisible"},
      {"net", "clearSmtpServerSettings,getServerName,openUrl,sendEmail,setSmtpServerSettings"},
      {"contacts",
       "addContact,addressIDToContactID,addressIDToContactTypeID,appendContactNotes,clearContactNotes,"
       "contactIDToContactNumber,contactInvoiceRefToContactID,contactNumberToContactID,getAddressName,"
       "getAddressPostCode,getAddressSurname,getContactDefaultInvoiceRef,getContactFlagged,getContactName,"
       "getContactNotes,getContactStatus,getContactStatusID,getContactTypeFromContactTypeID,getContactTypeID,"
       "getCustomTabCaption,getCustomTabEnabled,getLastCreatedContactId,getNoAddressID,setContactDefaultInvoiceRef,"
       "setContactFlagged,setContactStatus,setContactStatusID,setCustomTabCaption,setCustomTabEnabled,"
       "showAddressDirectionsOnMap,showAddressOnMap,showPostCodeDirectionsOnMap,splitContactName"},
      {"addContactEditor", "getContactTypeID,getHearSourceID,setContactTypeID,setHearSourceID"},
      {"contactEditor",
       "getContactAlternatePhoneChanged,getContactID,getContactMobileChanged,getContactNotesChanged,"
       "getContactPhoneChanged,getContactTypeID"},
      {"invoiceEditor", "getCustomerAddressID,getInvoiceAddressID,setCustomerAddressID,setInvoiceAddressID"},
      {"transactionEditor", "getInvoiceIDs,getPrintReceipt,setPrintReceipt"},
  };
  // ASSERT ends the test when the helper itself cannot run; a differing list only fails its
  // EXPECT, so one run reports each table that has drifted.
  for (const auto& [table, names] : expected) {
    std::string got;
    ASSERT_TRUE(callScriptEventString("namesOf", got, {table}));
    EXPECT_EQ(got, names) << table;
  }
  // The tables whose functions come later are still empty.
  for (const char* table : {"data", "drops", "invoices", "io", "transactions"}) {
    // Starts as "unset" so that the empty text below has to come from the call. A table that was
    // not registered would fail too, since pairs(nil) raises an error.
    std::string got = "unset";
    ASSERT_TRUE(callScriptEventString("namesOf", got, {table}));
    EXPECT_EQ(got, "") << table;
  }
  // Lua compares functions by identity, so this holds only when both tables carry the same
  // function, not two that merely behave alike.
  EXPECT_EQ(eval("app.messageBox == ui.messageBox and app.showNotification == ui.showNotification and "
                 "app.getCurrentWindowHandle == ui.getCurrentWindowHandle"),
            "boolean:true");
}

TEST_F(ScriptLibraryTest, ConstantsAreDefinedAgainAtEveryRegistration) {
  // Three kinds of damage a script can do: a constant given another number, a constant given
  // another type, and a whole table removed.
  ASSERT_TRUE(runScriptText("HANDLE_CHECKOUT_AREA = 99; CSIDL_PERSONAL = 'x'; ui = nil"));
  // Shows that the script's value really took hold, so the 2 read further down must come from the
  // new registration.
  EXPECT_EQ(eval("HANDLE_CHECKOUT_AREA"), "integer:99");
  ASSERT_TRUE(initialiseScripting());
  EXPECT_EQ(eval("HANDLE_CHECKOUT_AREA"), "integer:2");
  EXPECT_EQ(eval("CSIDL_PERSONAL"), "integer:5");
  EXPECT_EQ(eval("type(ui.getHandle)"), "string:function");
}

TEST_F(ScriptLibraryTest, ArgumentsAreReadAsTheirKinds) {
  // Expected results are written as eval gives them, "type:value", with integers and floats told
  // apart. For the wrapped numbers: 4294967297 is 2^32 + 1, whose low 32 bits are 1, so one day is
  // added; 4294967295 is 2^32 - 1, which reads as -1 and gives the day before.
  struct Case {
    const char* expression;
    const char* result;
  } cases[] = {
      // integers: exact numbers and texts that convert; the low 32 bits kept
      {"date.addDays('2024-01-01', 12)", "string:2024-01-13"},
      {"date.addDays('2024-01-01', '12')", "string:2024-01-13"},
      {"date.addDays('2024-01-01', 12.0)", "string:2024-01-13"},
      {"date.addDays('2024-01-01', 4294967297)", "string:2024-01-02"},
      {"date.addDays('2024-01-01', 4294967295)", "string:2023-12-31"},
      // texts: a number is read as its text
      {"date.formatDate('2024-03-05', 12)", "string:12"},
      {"date.formatDate('2024-03-05', 1.5)", "string:1.5"},
      // a result is exactly one value; a function that returns nothing gives nil
      {"select('#', date.getDayOfWeek('2024-01-01'))", "integer:1"},
      {"select('#', app.log('x'))", "integer:0"},
  };
  // The select('#', ...) cases count results, which a plain eval could not show: a function
  // returning nothing and one returning nil both read as nil.
  for (const Case& c : cases) EXPECT_EQ(eval(c.expression), c.result) << c.expression;

  // A fraction, a text that is no number, a missing argument and a table: each must be blamed on
  // argument 2 under the function's own name.
  const char* refused[] = {"date.addDays('2024-01-01', 12.5)", "date.addDays('2024-01-01', 'abc')",
                           "date.addDays('2024-01-01')", "date.addDays('2024-01-01', {})"};
  for (const char* expression : refused) EXPECT_TRUE(raisesArgumentError(expression, "#2 to 'addDays'"));
  EXPECT_TRUE(raisesArgumentError("date.formatDate('2024-03-05')", "#2 to 'formatDate'"));
  EXPECT_TRUE(raisesArgumentError("date.getDayOfWeek()", "#1 to 'getDayOfWeek'"));
}

// A C++ error inside a library function ends the chunk as a script error carrying its message;
// the state goes on, and only the error value is left on the stack.
TEST_F(ScriptLibraryTest, CppErrorsEndTheChunkWithTheirMessage) {
  testsupport::TestDatabase db;
  // With its table renamed, the query behind operators.getName fails in the database, which gives
  // a real data layer error without a faked one.
  db.renameTable("operators", "operators_gone");
  // Both chunks set globals, not locals, around the failing call, because the checks read them
  // from later chunks: "before" proves the chunk started, "after" that it went no further.
  struct Case {
    const char* chunk;
    const char* kind;
  } cases[] = {
      {"before = 1; local d = date.getDayOfWeek('2024-02-30'); after = 1", "ConvertError"},
      {"before = 1; local n = operators.getName(1); after = 1", "DatabaseError"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(initialiseScripting());
    // Emptied for each case, so that the last line checked below cannot be one left by the case
    // before.
    output.clearLines();
    EXPECT_FALSE(runScriptText(c.chunk)) << c.kind;
    EXPECT_EQ(getScriptStackSize(), 1) << c.kind << ": " << getScriptStackDump(true);
    // rfind with position 0 matches only at the start, so this is a "begins with" test: one value
    // on the stack, and that value a string.
    EXPECT_EQ(getScriptStackDump(true).rfind("Lua Stack (1): 1 (string): ", 0), 0u) << getScriptStackDump(true);
    // The text compared is the dump of an empty message, so a longer dump means that the message
    // has some content.
    EXPECT_GT(getScriptStackDump(true).size(), std::string("Lua Stack (1): 1 (string): , ").size())
        << c.kind << ": the message is kept";
    EXPECT_EQ(lines().back(), (scriptTest::Line{"Script error 2", true})) << c.kind;
    EXPECT_EQ(eval("before"), "integer:1");
    EXPECT_EQ(eval("after"), "nil:nil") << c.kind << ": the chunk ended at the error";
    // A chunk that succeeds after the failure leaves the stack empty, so the error value does not
    // pile up under later runs.
    EXPECT_TRUE(runScriptText("x = 1"));
    EXPECT_EQ(getScriptStackSize(), 0);
  }
  // The messages themselves.
  EXPECT_EQ(eval("date.getDayOfWeek('2024-02-30')"), "error:Invalid argument to date encode");
  // The wording comes from the database, so only the "error:" prefix and some text after it are
  // required.
  const std::string databaseError = eval("operators.getName(1)");
  EXPECT_EQ(databaseError.rfind("error:", 0), 0u);
  EXPECT_NE(databaseError, "error:") << "the data layer's message";
}

}  // namespace
