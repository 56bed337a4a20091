#pragma once
// The program's log lines. The output window registers itself as the sink when it is made;
// code in every layer writes lines through the free functions below without knowing the
// window. Lines written while no sink is registered are dropped.
#include <QColor>
#include <string>

// Colours passed to writeOutputColoured.
inline const QColor clRed{255, 0, 0};
inline const QColor clWindowText{};  // invalid: the window's own text colour

class OutputSink {
 public:
  virtual ~OutputSink() = default;
  virtual void addStyledLine(const std::string& text, const QColor& colour, bool bold) = 0;
  virtual void clearLines() = 0;
};

// The sink lines go to; nullptr for none. A sink removes itself before it goes away.
void setOutputSink(OutputSink* sink);
OutputSink* outputSink();

void writeOutput(const std::string& text);
void writeOutputBold(const std::string& text);
void writeOutputColoured(const std::string& text, const QColor& colour);
void clearOutput();
