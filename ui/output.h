#pragma once
// The output window: the program-wide log console. Making one registers the output sink, which
// writes to the window Form_Output names, so the free functions of platform/outputsink.h reach
// it; they do nothing while Form_Output is null.
#include <QColor>
#include <QWidget>
#include <string>

#include "platform/outputsink.h"

class QPlainTextEdit;
class QPushButton;
class QCheckBox;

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

