#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QWidget>

#include <gtest/gtest.h>

#include <lua.hpp>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/datamodule_datasnap.h"
#include "platform/qtext.h"
#include "ui/output.h"
#include "ui/scripthost.h"
#include "support/testserver.h"

namespace {

struct Line {
  std::string text;
  bool red;
};

// The output window's lines, with whether each is red.
std::vector<Line> outputLines() {
  std::vector<Line> lines;
  QTextDocument* doc = Form_Output->RichEdit1->document();
  if (doc->isEmpty()) return lines;
  for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
    const QColor colour = block.begin().fragment().charFormat().foreground().color();
    lines.push_back({fromQ(block.text()), colour == clRed});
  }
  return lines;
}

std::vector<std::string> outputTexts() {
  std::vector<std::string> texts;
  for (const Line& line : outputLines()) texts.push_back(line.text);
  return texts;
}

class ScriptHost : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(initialiseScripting()) << getScriptingLastError();
    output.clearLines();
  }
  void TearDown() override { closeScripting(); }

  // Runs the text, then clears the output window so that a test sees only what follows.
  void define(const std::string& text) {
    ASSERT_TRUE(runScriptText(text)) << text;
    output.clearLines();
  }

  TForm_Output output;
};

TEST_F(ScriptHost, LibraryTablesReplaceIoAndDefineTheConstants) {
  EXPECT_TRUE(runScriptText(R"(
    for _, name in ipairs{"app", "addContactEditor", "contacts", "contactEditor", "checkout", "data",
                          "date", "drops", "excel", "invoiceEditor", "invoices", "io", "net",
                          "operators", "transactionEditor", "transactions", "ui"} do
      assert(type(_G[name]) == "table", name)
    end
    assert(io.open == nil and io.write == nil)
    for _, name in ipairs{"string", "table", "math", "utf8", "os", "coroutine", "debug", "package"} do
      assert(type(_G[name]) == "table", name)
    end
    local csidl = 0
    for k in pairs(_G) do if k:sub(1, 6) == "CSIDL_" then csidl = csidl + 1 end end
    assert(csidl == 56, csidl)
    assert(CSIDL_DESKTOP == 0 and CSIDL_PERSONAL == 5 and CSIDL_MYDOCUMENTS == 5 and CSIDL_APPDATA == 26)
    assert(CSIDL_LOCAL_APPDATA == 28 and CSIDL_WINDOWS == 36 and CSIDL_COMPUTERSNEARME == 61)
    assert(math.type(CSIDL_PERSONAL) == "integer")
    assert(HANDLE_CURRENT_WINDOW == 0 and HANDLE_CONTACTS_CUSTOM_TAB == 1)
    assert(HANDLE_CHECKOUT_AREA == 2 and HANDLE_INVOICES_CUSTOM_TAB == 3)
  )"));
  EXPECT_EQ(getScriptStackSize(), 0);
  EXPECT_TRUE(outputTexts().empty());
}

// The three kinds of event against each kind of handler.
TEST_F(ScriptHost, EventResultsForMissingFailingAndRunningHandlers) {
  struct Case {
    const char* definition;  // defines (or not) the global ev
    bool notification;
    bool yesNo;
    bool textAnswered;
    const char* text;  // the text after the request ("unchanged" when not answered)
    int stackGrowth;
  } cases[] = {
      {"", false, true, false, "unchanged", 0},
      {"ev = {}", false, true, false, "unchanged", 0},
      {"ev = 5", false, true, false, "unchanged", 0},
      {"function ev() error('boom') end", true, true, false, "unchanged", 3},
      {"function ev() end", true, true, false, "unchanged", 0},
      {"function ev() return nil end", true, true, false, "unchanged", 0},
      {"function ev() return 0 end", true, true, true, "0", 0},
      {"function ev() return 'no' end", true, true, true, "no", 0},
      {"function ev() return true end", true, true, false, "unchanged", 0},
      {"function ev() return false end", true, false, false, "unchanged", 0},
      {"function ev() return false, true end", true, true, false, "unchanged", 0},
      {"function ev() return true, false end", true, false, false, "unchanged", 0},
      {"function ev() return 42 end", true, true, true, "42", 0},
      {"function ev() return 1.5 end", true, true, true, "1.5", 0},
      {"function ev() return 'x', 7 end", true, true, true, "7", 0},
      {"function ev() return {} end", true, true, false, "unchanged", 0},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(initialiseScripting());
    define(c.definition);
    std::string text = "unchanged";
    EXPECT_EQ(callScriptEvent("ev"), c.notification) << c.definition;
    EXPECT_EQ(callScriptEventBool("ev"), c.yesNo) << c.definition;
    EXPECT_EQ(callScriptEventString("ev", text), c.textAnswered) << c.definition;
    EXPECT_EQ(text, c.text) << c.definition;
    EXPECT_EQ(getScriptStackSize(), c.stackGrowth) << c.definition;
    EXPECT_EQ(isScriptFunctionDefined("ev"), std::string(c.definition).rfind("function", 0) == 0) << c.definition;
    if (c.stackGrowth == 0) {
      EXPECT_TRUE(outputTexts().empty()) << c.definition;
    }
  }
}

TEST_F(ScriptHost, FailuresStayOnTheStackUntilARunSucceeds) {
  define("function fails() error('boom') end\nfunction says() return 'said' end\nfunction silent() end");
  EXPECT_TRUE(callScriptEvent("fails"));
  EXPECT_FALSE(runScriptText("error('again')"));
  EXPECT_FALSE(runScriptText("x = = 1"));
  EXPECT_EQ(getScriptStackSize(), 3);
  // A missing handler and a handler that answers nothing leave the earlier failures alone and
  // do not take an earlier error value for an answer.
  std::string text = "kept";
  EXPECT_FALSE(callScriptEventString("absent", text));
  EXPECT_EQ(getScriptStackSize(), 3);
  EXPECT_FALSE(callScriptEventString("silent", text));
  EXPECT_EQ(text, "kept");
  EXPECT_EQ(getScriptStackSize(), 0);
  EXPECT_TRUE(callScriptEventBool("fails"));
  EXPECT_EQ(getScriptStackSize(), 1);
  EXPECT_TRUE(callScriptEventString("says", text));
  EXPECT_EQ(text, "said");
  EXPECT_EQ(getScriptStackSize(), 0);
}

TEST_F(ScriptHost, TextArgumentsArriveUnchangedAndRunNothing) {
  define(R"(
    function onOperatorLogin(id, name, computer)
      seen = {id = id, idType = math.type(id), name = name, computer = computer}
    end
    function seenName() return seen.name end
    function seenComputer() return seen.computer end
    function seenId() return seen.idType .. ":" .. seen.id end
    function onPrintInvoiceFooter(footer, ids)
      return footer .. "|" .. table.concat(ids, ",") .. "|" .. #ids
    end
  )");
  const std::string hostile[] = {
      "O\"Brien",
      "back\\slash\\",
      "]] os.exit(1) --[[",
      "line one\nline two\r\n",
      "\") os.exit(1) print(\"",
      "100% %s %d",
      std::string(5000, 'n') + "end",
      std::string("zero\0byte", 9),
  };
  for (const std::string& name : hostile) {
    EXPECT_TRUE(callScriptEvent("onOperatorLogin", {7, name, "PC \"1\""}));
    std::string text;
    ASSERT_TRUE(callScriptEventString("seenName", text));
    EXPECT_EQ(text, name);
    ASSERT_TRUE(callScriptEventString("seenComputer", text));
    EXPECT_EQ(text, "PC \"1\"");
    ASSERT_TRUE(callScriptEventString("seenId", text));
    EXPECT_EQ(text, "integer:7");
  }
  std::string footer;
  ASSERT_TRUE(callScriptEventString("onPrintInvoiceFooter", footer, {"Thanks", ScriptIdList{{12, 5, 40}}}));
  EXPECT_EQ(footer, "Thanks|12,5,40|3");
  ASSERT_TRUE(callScriptEventString("onPrintInvoiceFooter", footer, {"Thanks", ScriptIdList{}}));
  EXPECT_EQ(footer, "Thanks|0|1");
  EXPECT_TRUE(outputTexts().empty());
}

TEST_F(ScriptHost, PrintWritesEachValueOnALineWithTabLinesBetween) {
  EXPECT_TRUE(runScriptText("print('a', 1, nil, 2.5)\nprint('100% sure %d %s')\nprint()"));
  const std::vector<std::string> expected = {"a", "\t", "1", "\t", "nil", "\t", "2.5", "100% sure %d %s"};
  EXPECT_EQ(outputTexts(), expected);
  for (const Line& line : outputLines()) EXPECT_FALSE(line.red);
}

TEST_F(ScriptHost, ErrorsReportTheInterpreterMessagesAndTheStatus) {
  struct Case {
    const char* script;
    std::vector<Line> lines;
  } cases[] = {
      {"foo()",
       {{" (global 'foo')", false},
        {"[string \"foo()\"]:1: attempt to call a nil value (global 'foo')", false},
        {"Script error 2", true}}},
      {"local t = nil\nx = t.field",
       {{" (local 't')", false},
        {"[string \"local t = nil...\"]:2: attempt to index a nil value (local 't')", false},
        {"Script error 2", true}}},
      {"x = = 1", {{"[string \"x = = 1\"]:1: unexpected symbol near '='", false}, {"Script error 3", true}}},
      // Raised by a library function or by error(): only the status line.
      {"error('mine')", {{"Script error 2", true}}},
      {"string.rep()", {{"Script error 2", true}}},
      // A coroutine that yields writes nothing.
      {"local co = coroutine.wrap(function() coroutine.yield(1) end)\nco()", {}},
  };
  for (const Case& c : cases) {
    output.clearLines();
    const bool ran = runScriptText(c.script);
    EXPECT_EQ(ran, c.lines.empty()) << c.script;
    const std::vector<Line> lines = outputLines();
    ASSERT_EQ(lines.size(), c.lines.size()) << c.script;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].text, c.lines[i].text) << c.script;
      EXPECT_EQ(lines[i].red, c.lines[i].red) << c.script;
    }
  }
  // A precompiled chunk is refused.
  output.clearLines();
  EXPECT_FALSE(runScriptText(std::string("\x1bLua\x54", 5)));
  EXPECT_EQ(outputTexts().back(), "Script error 3");
}

// Errors that the script catches itself, with pcall, xpcall or a coroutine's resume, are
// reported like the others; the script goes on with the usual results, also across yields.
TEST_F(ScriptHost, ErrorsTheScriptCatchesAreReportedToo) {
  EXPECT_TRUE(runScriptText(
      "local ok, message = pcall(error, 'handled')\n"
      "assert(not ok and message == 'handled')\n"
      "local ok2, a, b = pcall(function(x) return x, 2 end, 1)\n"
      "assert(ok2 and a == 1 and b == 2)\n"
      "local ok3, m3 = xpcall(function() local t\n return t.x end, function(m) return 'seen: ' .. m end)\n"
      "assert(not ok3 and m3:find('^seen: '))\n"
      "assert(select('#', xpcall(function(...) return ... end, print, 1, 2, 3)) == 4)\n"
      "local co = coroutine.wrap(function() return pcall(function() coroutine.yield(1) return 2 end) end)\n"
      "assert(co() == 1)\n"
      "local ok4, v = co()\n"
      "assert(ok4 == true and v == 2)\n"
      "local echo = coroutine.create(function(a) local b = coroutine.yield(a + 1) return b * 2 end)\n"
      "local r1, x = coroutine.resume(echo, 1)\n"
      "local r2, y = coroutine.resume(echo, 5)\n"
      "assert(r1 and x == 2 and r2 and y == 10 and coroutine.status(echo) == 'dead')\n"
      "local failing = coroutine.create(function() coroutine.yield() error('in co', 0) end)\n"
      "coroutine.resume(failing)\n"
      "local r3, m = coroutine.resume(failing)\n"
      "assert(not r3 and m == 'in co')"));
  const std::vector<Line> lines = outputLines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0].text, "Script error 2");
  EXPECT_TRUE(lines[0].red);
  EXPECT_EQ(lines[1].text, " (local 't')");
  EXPECT_EQ(lines[2].text,
            "[string \"local ok, message = pcall(error, 'handled')...\"]:6: attempt to index a nil value (local 't')");
  EXPECT_FALSE(lines[2].red);
  EXPECT_EQ(lines[3].text, "Script error 2");
  EXPECT_TRUE(lines[3].red);
  EXPECT_EQ(lines[4].text, "Script error 2");  // the coroutine's error
  EXPECT_TRUE(lines[4].red);
  EXPECT_EQ(getScriptStackSize(), 0);
}

TEST_F(ScriptHost, AnEventHandlerThatFailsIsReportedLikeAScript) {
  define("function onFails() local t\n return t.x end\nfunction deep(n) return deep(n + 1) + 1 end");
  EXPECT_TRUE(callScriptEvent("onFails", {1, "two"}));
  const std::vector<Line> lines = outputLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].text, " (local 't')");
  EXPECT_EQ(lines[1].text, "[string \"function onFails() local t...\"]:2: attempt to index a nil value (local 't')");
  EXPECT_EQ(lines[2].text, "Script error 2");
  EXPECT_TRUE(lines[2].red);
  // Endless recursion ends in an error like any other.
  EXPECT_TRUE(callScriptEvent("deep", {0}));
  EXPECT_EQ(outputTexts().back(), "Script error 2");
  EXPECT_EQ(getScriptStackSize(), 2);
  EXPECT_TRUE(runScriptText(""));
  EXPECT_EQ(getScriptStackSize(), 0);
}

// An event raised while a script runs (here by the output window, while print writes) works
// above the running script's values and leaves them alone, also when it fails.
TEST_F(ScriptHost, EventsRaisedWhileAScriptRunsWorkAboveIt) {
  define(
      "function inner(n) seen = (seen or 0) + n return 'in' end\n"
      "function innerFails() error('x') end\n"
      "function getSeen() return seen end");
  bool raising = false;
  int raised = 0;
  const QMetaObject::Connection hook = QObject::connect(output.RichEdit1, &QPlainTextEdit::textChanged, [&] {
    if (raising) return;
    raising = true;
    TForm_Output* window = Form_Output;
    Form_Output = nullptr;  // the nested runs write nothing into the line being written
    std::string text;
    if (callScriptEventString("inner", text, {1}) && text == "in") ++raised;
    EXPECT_TRUE(callScriptEvent("innerFails"));
    Form_Output = window;
    raising = false;
  });
  EXPECT_TRUE(runScriptText("local a, b = 'first', 'second'\nprint(a, b)\nassert(a == 'first' and b == 'second')"));
  EXPECT_EQ(getScriptStackSize(), 0);
  const std::vector<std::string> expected = {"first", "\t", "second"};
  EXPECT_EQ(outputTexts(), expected);
  QObject::disconnect(hook);
  std::string seen;
  ASSERT_TRUE(callScriptEventString("getSeen", seen));
  EXPECT_GT(raised, 0);
  EXPECT_EQ(seen, std::to_string(raised));
}

// A reload offered by a window that a running script opened leaves the state in place. The
// nested calls write into a second output window: writing into the document whose change is
// being signalled would edit it from inside its own edit.
TEST_F(ScriptHost, NoReloadWhileAScriptRuns) {
  define("function kept() end");
  TForm_Output nested;
  Form_Output = &output;
  std::vector<std::string> nestedLines;
  bool reloading = false;
  const QMetaObject::Connection hook = QObject::connect(output.RichEdit1, &QPlainTextEdit::textChanged, [&] {
    if (reloading) return;
    reloading = true;
    Form_Output = &nested;
    loadServerScripts();
    closeScripting();
    EXPECT_FALSE(initialiseScripting());
    Form_Output = &output;
  });
  EXPECT_TRUE(runScriptText("local before = 'x'\nprint(before)\nassert(before == 'x')"));
  QObject::disconnect(hook);
  EXPECT_TRUE(reloading);
  EXPECT_TRUE(isScriptingInitialised());
  EXPECT_TRUE(isScriptFunctionDefined("kept"));
  EXPECT_EQ(getScriptStackSize(), 0);
  const std::vector<std::string> expected = {"x"};
  EXPECT_EQ(outputTexts(), expected);
  Form_Output = &nested;
  const std::vector<std::string> nestedExpected = {"Loading scripts from server...",
                                                   "Cannot load scripts while a script is running"};
  EXPECT_EQ(outputTexts(), nestedExpected);
  Form_Output = &output;
}

TEST_F(ScriptHost, AFailingScriptKeepsWhatItDefinedAndTheStateStaysUsable) {
  EXPECT_FALSE(runScriptText("function before() return 'b' end\nerror('stop')\nfunction after() end"));
  EXPECT_TRUE(isScriptFunctionDefined("before"));
  EXPECT_FALSE(isScriptFunctionDefined("after"));
  std::string text;
  EXPECT_TRUE(callScriptEventString("before", text));
  EXPECT_EQ(text, "b");
}

TEST_F(ScriptHost, WarningsOnceSwitchedOn) {
  EXPECT_TRUE(runScriptText("warn('hidden')"));
  EXPECT_TRUE(outputTexts().empty());
  EXPECT_TRUE(runScriptText("warn('@on')\nwarn('first ', 'part')"));
  const std::vector<std::string> expected = {"Lua warning: ", "first ", "part"};
  EXPECT_EQ(outputTexts(), expected);
  for (const Line& line : outputLines()) EXPECT_TRUE(line.red);
}

TEST_F(ScriptHost, DebugPromptGoesToTheOutputWindow) {
  ASSERT_NE(std::freopen("/dev/null", "r", stdin), nullptr);  // the prompt reads no command
  EXPECT_TRUE(runScriptText("debug.debug()"));
  const std::vector<Line> lines = outputLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, "lua_debug> ");
  EXPECT_TRUE(lines[0].red);
}

TEST_F(ScriptHost, StackDumpInBothForms) {
  EXPECT_EQ(getScriptStackDump(true), "Lua Stack (0): ");
  EXPECT_EQ(getScriptStackDump(false), "Lua Stack (0):\n");
  EXPECT_FALSE(runScriptText("error('x', 0)"));
  EXPECT_FALSE(runScriptText("error(3)"));
  EXPECT_EQ(getScriptStackSize(), 2);
  EXPECT_EQ(getScriptStackDump(true), "Lua Stack (2): 1 (string): x, 2 (number): 3, ");
  EXPECT_EQ(getScriptStackDump(false), "Lua Stack (2):\n1 (string): x\n2 (number): 3\n");
  EXPECT_FALSE(runScriptText("error(true)"));
  EXPECT_FALSE(runScriptText("error(2.5)"));
  EXPECT_FALSE(runScriptText("error(1/3)"));
  EXPECT_FALSE(runScriptText("error({})"));
  const std::string dump = getScriptStackDump(true);
  EXPECT_NE(dump.find("3 (boolean): True, 4 (number): 2.5, 5 (number): 0.333333333333333, 6 (table): ptr "),
            std::string::npos)
      << dump;
  EXPECT_EQ(dump.rfind("Lua Stack (6): ", 0), 0u);

  closeScripting();
  EXPECT_FALSE(isScriptingInitialised());
  EXPECT_EQ(getScriptStackDump(true), "Lua is not initialised");
  EXPECT_EQ(getScriptStackSize(), 0);
}

TEST_F(ScriptHost, NothingRunsWhileNotInitialised) {
  define("function ev() return false end");
  closeScripting();
  std::string text = "unchanged";
  EXPECT_FALSE(runScriptText("x = 1"));
  EXPECT_FALSE(callScriptEvent("ev"));
  EXPECT_TRUE(callScriptEventBool("ev"));
  EXPECT_FALSE(callScriptEventString("ev", text));
  EXPECT_FALSE(isScriptFunctionDefined("ev"));
  EXPECT_EQ(text, "unchanged");
  // A new state knows nothing of the old one's functions.
  ASSERT_TRUE(initialiseScripting());
  EXPECT_TRUE(isScriptingInitialised());
  EXPECT_FALSE(isScriptFunctionDefined("ev"));
}

TEST_F(ScriptHost, ScriptCreatedButtonsAreNumberedAndFreedAtLogOut) {
  deleteScriptControls();
  EXPECT_EQ(outputTexts().back(), "Deleted 0 script created controls");
  EXPECT_EQ(registerScriptControl(nullptr), -1);

  auto window = std::make_unique<QWidget>();
  auto* first = new QPushButton(window.get());
  const int number = registerScriptControl(first);
  EXPECT_GT(number, 0);
  EXPECT_EQ(first->property("Tag").toInt(), number);
  deleteScriptControls();
  EXPECT_EQ(outputTexts().back(), "Deleted 1 script created control");
  EXPECT_TRUE(window->findChildren<QPushButton*>().isEmpty());

  // The count never restarts; a button destroyed with its window is neither freed nor counted.
  auto dialog = std::make_unique<QWidget>();
  QPushButton* onDialog = new QPushButton(dialog.get());
  EXPECT_EQ(registerScriptControl(onDialog), number + 1);
  EXPECT_EQ(registerScriptControl(new QPushButton(window.get())), number + 2);
  EXPECT_EQ(registerScriptControl(new QPushButton(window.get())), number + 3);
  dialog.reset();
  deleteScriptControls();
  EXPECT_EQ(outputTexts().back(), "Deleted 2 script created controls");
}

TEST_F(ScriptHost, ButtonClickRaisesTheEventWithTheButtonsName) {
  define("function onButtonClick(name) clicked = name end\nfunction getClicked() return clicked end");
  QPushButton button;
  button.setObjectName("Button_Script\"1");
  QObject::connect(&button, &QPushButton::clicked, [&button] { handleScriptButtonClick(&button); });
  button.click();
  std::string name;
  ASSERT_TRUE(callScriptEventString("getClicked", name));
  EXPECT_EQ(name, "Button_Script\"1");
  QObject notAButton;
  handleScriptButtonClick(&notAButton);
  EXPECT_TRUE(outputTexts().empty());
}

TEST_F(ScriptHost, WindowHandlesFindOnlyLiveWidgets) {
  auto window = std::make_unique<QWidget>();
  auto* child = new QWidget(window.get());
  const int handle = getScriptWindowHandle(window.get());
  const int childHandle = getScriptWindowHandle(child);
  EXPECT_NE(handle, childHandle);
  EXPECT_EQ(getScriptWindowHandle(window.get()), handle);
  EXPECT_EQ(findControlByHandle(handle), window.get());
  EXPECT_EQ(findControlByHandle(childHandle), child);
  for (int unknown : {0, 1, 2, 3, -1}) EXPECT_EQ(findControlByHandle(unknown), nullptr) << unknown;
  window.reset();
  EXPECT_EQ(findControlByHandle(handle), nullptr);
  EXPECT_EQ(findControlByHandle(childHandle), nullptr);
}

// Grids cross between the program and a script table.
TEST(ScriptGrids, TablesAndGridsConvertBothWays) {
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  struct Case {
    const char* table;
    CSVData rows;
  } cases[] = {
      {"return {{'a', 'b'}, {'c'}}", {{"a", "b"}, {"c", ""}}},
      {"return {'x', {'y'}}", {{""}, {"y"}}},
      {"return {{'a'}, 'lost'}", {{"a"}}},
      {"return {{1, 2.5, true, {}}}", {{"1", "2.5", "", ""}}},
      {"return {}", {}},
      {"return 'not a table'", {}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(luaL_dostring(L, c.table), LUA_OK) << c.table;
    const int top = lua_gettop(L);
    EXPECT_EQ(luaTableToCSVFile(L, -1).getData(), c.rows) << c.table;
    EXPECT_EQ(lua_gettop(L), top) << c.table;
    lua_settop(L, 0);
  }

  CSVFile grid;
  grid.setCell(0, 0, "a");
  grid.setCell(1, 0, "b\"\n]]");
  grid.setCell(0, 1, "c");
  pushCSVFileToLua(grid, L);
  lua_setglobal(L, "grid");
  ASSERT_EQ(luaL_dostring(L, "return #grid .. ':' .. #grid[1] .. ':' .. grid[1][2] .. ':' .. grid[2][1] .. ':' .. "
                             "type(grid[2][2])"),
            LUA_OK)
      << lua_tostring(L, -1);
  EXPECT_EQ(std::string(lua_tostring(L, -1)), "2:2:b\"\n]]:c:string");
  lua_close(L);
}

TEST(ScriptServerPaths, EachPieceKeptUnchangedBehindTheScriptsFolder) {
  struct Case {
    const char* list;
    std::vector<std::string> paths;
  } cases[] = {
      {"a.lua,b.lua", {"Scripts\\a.lua", "Scripts\\b.lua"}},
      {"a.lua,b.lua,", {"Scripts\\a.lua", "Scripts\\b.lua"}},
      {",a.lua", {"Scripts\\", "Scripts\\a.lua"}},
      {"a.lua,,b.lua", {"Scripts\\a.lua", "Scripts\\", "Scripts\\b.lua"}},
      {" a.lua", {"Scripts\\ a.lua"}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(scriptServerPaths(c.list), c.paths) << c.list;
}

// Scripts served by a real application server from its scripts folder.
class ServerScripts : public ScriptHost {
 protected:
  void SetUp() override {
    ScriptHost::SetUp();
    server.addScript("a.lua", "function onA() return 'a' end\n");
    server.addScript("b.lua", "partial = 'kept'\nfunction broken( return end\n");
    server.addScript("c.lua", "function onC() return 'c' end\nprint('c loaded')\n");
    server.addScript("d.lua", "");
    server.start();
    ASSERT_TRUE(module.connectToServer(server.host(), server.port())) << module.getLastError();
    DataModule_DataSnap = &module;
  }
  void TearDown() override {
    DataModule_DataSnap = nullptr;
    ScriptHost::TearDown();
  }
  void removeScripts() {
    QDir dir(toQ(server.scriptsPath()));
    for (const QString& name : dir.entryList(QDir::Files)) ASSERT_TRUE(dir.remove(name));
  }

  testsupport::TestServer server;
  TDataModule_DataSnap module;
};

TEST_F(ServerScripts, LoadedAtLogInInListOrderAFailingFileReported) {
  define("function fromBefore() end");
  loadServerScripts();
  const std::vector<std::string> lines = outputTexts();
  const std::vector<std::string> expected = {
      "Loading scripts from server...",
      "Loading server script Scripts\\a.lua...",
      "Loading server script Scripts\\b.lua...",
      "[string \"partial = 'kept'...\"]:2: <name> or '...' expected near 'return'",
      "Script error 3",
      // the failing file's whole text
      "partial = 'kept'",
      "function broken( return end",
      "",
      "Loading server script Scripts\\c.lua...",
      "c loaded",
      "Loading server script Scripts\\d.lua...",
      "Skipping empty script file: Scripts\\d.lua",
  };
  EXPECT_EQ(lines, expected);
  EXPECT_TRUE(isScriptFunctionDefined("onA"));
  EXPECT_TRUE(isScriptFunctionDefined("onC"));
  EXPECT_FALSE(isScriptFunctionDefined("fromBefore"));
  std::string text;
  EXPECT_TRUE(callScriptEventString("onC", text));
  EXPECT_EQ(text, "c");
}

TEST_F(ServerScripts, ReloadRebuildsTheStateAndAnEmptyListKeepsIt) {
  loadServerScripts();
  define("function addedByConsole() end");
  server.addScript(" e.lua", "function onE() end\n");
  loadServerScripts();
  EXPECT_FALSE(isScriptFunctionDefined("addedByConsole"));
  EXPECT_TRUE(isScriptFunctionDefined("onE"));
  EXPECT_TRUE(isScriptFunctionDefined("onA"));

  removeScripts();
  define("function addedByConsole() end");
  loadServerScripts();
  const std::vector<std::string> expected = {"Loading scripts from server...", "No scripts on server"};
  EXPECT_EQ(outputTexts(), expected);
  EXPECT_TRUE(isScriptFunctionDefined("addedByConsole"));
  EXPECT_TRUE(isScriptFunctionDefined("onE"));
}

TEST_F(ServerScripts, WithoutAServerConnectionTheStateIsKept) {
  define("function onLocal() end");
  for (bool disconnect : {false, true}) {
    output.clearLines();
    if (disconnect) {
      DataModule_DataSnap = &module;
      module.disconnectFromServer();
    } else {
      DataModule_DataSnap = nullptr;
    }
    loadServerScripts();
    const std::vector<Line> lines = outputLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "Loading scripts from server...");
    EXPECT_EQ(lines[1].text, "Cannot load scripts: not connected to the application server");
    EXPECT_TRUE(lines[1].red);
    EXPECT_TRUE(isScriptFunctionDefined("onLocal"));
  }
  // A server that went away answers with an error: reported, the state kept.
  ASSERT_TRUE(module.connectToServer(server.host(), server.port()));
  server.stop();
  output.clearLines();
  loadServerScripts();
  const std::vector<Line> lines = outputLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].text.rfind("Cannot load scripts: ", 0), 0u) << lines[1].text;
  EXPECT_TRUE(isScriptFunctionDefined("onLocal"));
}

}  // namespace
