#pragma once
// The output window: the program-wide log console, and the free functions every subsystem
// writes to it with. The free functions do nothing while the window does not exist.
#include <QColor>
#include <QWidget>
#include <string>

class QPlainTextEdit;
class QPushButton;
class QCheckBox;

// Colours passed to writeOutputColoured.
inline const QColor clRed{255, 0, 0};
inline const QColor clWindowText{};  // invalid: the window's own text colour

class TForm_Output : public QWidget {
  Q_OBJECT
 public:
  explicit TForm_Output(QWidget* parent = nullptr);
  ~TForm_Output() override;

  void addLine(const std::string& text);
  void addBoldLine(const std::string& text, bool bold);
  void addColouredLine(const std::string& text, const QColor& colour);
  void addStyledLine(const std::string& text, const QColor& colour, bool bold);
  void clearLines();

  QPlainTextEdit* RichEdit1 = nullptr;
  QPushButton* Button_Clear = nullptr;
  QCheckBox* CheckBox_OutputTimestamp = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void FormCreate();
  void FormShow();
  void FormHide();
  void Button_ClearClick();
};

extern TForm_Output* Form_Output;

void writeOutput(const std::string& text);
void writeOutputBold(const std::string& text);
void writeOutputColoured(const std::string& text, const QColor& colour);
void clearOutput();
