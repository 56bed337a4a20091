#pragma once
// The script state with the script library registered, the output window whose lines a test
// reads (with whether each is red), and a way to read a script expression's value back.
#include <QColor>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/outputsink.h"
#include "platform/qtext.h"
#include "support/programstate.h"
#include "ui/output.h"
#include "ui/scripthost.h"

namespace scriptTest {

struct Line {
  std::string text;
  bool red;
  bool operator==(const Line&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Line& line) {
  return os << (line.red ? "red:" : "") << line.text;
}

// The output window's lines.
inline std::vector<Line> outputLines(const TForm_Output& output) {
  std::vector<Line> out;
  QTextDocument* doc = output.RichEdit1->document();
  if (doc->isEmpty()) return out;
  for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
    const QColor colour = block.begin().fragment().charFormat().foreground().color();
    out.push_back({fromQ(block.text()), colour == clRed});
  }
  return out;
}

// The expression's value as its Lua type and text ("integer:12", "float:1.5", "string:x",
// "nil:nil"), or "error:" and the message when evaluating it raised one. Runs as a chunk of
// its own in the program's script state.
inline std::string evalScript(const std::string& expression) {
  const std::string chunk = "local ok, v = pcall(function() return " + expression +
                            " end)\n"
                            "if not ok then probeResult = 'error:' .. tostring(v)\n"
                            "elseif math.type(v) then probeResult = math.type(v) .. ':' .. tostring(v)\n"
                            "else probeResult = type(v) .. ':' .. tostring(v) end\n"
                            "function probe() return probeResult end";
  if (!runScriptText(chunk)) return "chunk failed";
  std::string result = "no result";
  callScriptEventString("probe", result);
  return result;
}

// True when evaluating the expression raised the interpreter's argument error, such as
// "bad argument #2 to 'addDays'".
inline bool raisesArgumentErrorIn(const std::string& expression, const std::string& argument) {
  const std::string got = evalScript(expression);
  const bool raised = got.rfind("error:", 0) == 0 && got.find("bad argument " + argument) != std::string::npos;
  if (!raised) ADD_FAILURE() << expression << " gave " << got;
  return raised;
}

class ScriptLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(initialiseScripting()) << getScriptingLastError();
    output.clearLines();
  }
  void TearDown() override { closeScripting(); }

  std::vector<Line> lines() const { return outputLines(output); }
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const Line& line : lines()) out.push_back(line.text);
    return out;
  }

  // evalScript: the errors are caught inside the chunk, so they write no lines.
  std::string eval(const std::string& expression) { return evalScript(expression); }

  bool raisesArgumentError(const std::string& expression, const std::string& argument) {
    return raisesArgumentErrorIn(expression, argument);
  }

  testsupport::ProgramState state;
  TForm_Output output;
};

}  // namespace scriptTest
