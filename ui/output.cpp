/*
 * Shows log lines in a tool window that stays on top and keeps its place in the local options.
 * Text comes in by direct calls or through FormOutputSink, which looks up Form_Output for each
 * line. The plain, bold and coloured variants all end in addStyledLine, which may put the time in
 * front before the line is added to the box. Form_Output is set by the constructor and cleared by
 * the destructor, so the sink can outlive the window.
 */
#include "ui/output.h"

#include <QCheckBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/controls.h"
#include "platform/qtext.h"
#include "core/localoptions.h"
#include "ui/richedithelpers.h"
#include "ui/windowplace.h"

TForm_Output* Form_Output = nullptr;

namespace {
// The lines of every layer go to the window Form_Output names at the time of writing.
class FormOutputSink : public OutputSink {
 public:
  void addStyledLine(const std::string& text, const QColor& colour, bool bold) override {
    if (Form_Output) Form_Output->addStyledLine(text, colour, bold);
  }
  void clearLines() override {
    if (Form_Output) Form_Output->clearLines();
  }
};
}  // namespace

TForm_Output::TForm_Output(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName("Form_Output");
  setWindowTitle("Output");
  resize(936, 305);
  QFont font("Tahoma", 8);
  setFont(font);

  RichEdit1 = makeControl<QPlainTextEdit>(this, "RichEdit1");
  RichEdit1->setReadOnly(true);
  RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Without this the document would keep an undo history that grows with the log.
  RichEdit1->setUndoRedoEnabled(false);
  RichEdit1->setFont(font);
  // The selection stays visible when the control loses the focus.
  QPalette pal = RichEdit1->palette();
  pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
  pal.setColor(QPalette::Inactive, QPalette::HighlightedText, pal.color(QPalette::Active, QPalette::HighlightedText));
  RichEdit1->setPalette(pal);

  Button_Clear = makeControl<QPushButton>(this, "Button_Clear", "Clear");
  CheckBox_OutputTimestamp = makeControl<QCheckBox>(this, "CheckBox_OutputTimestamp", "Output timestamp");

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(Button_Clear);
  bottom->addStretch(1);
  bottom->addWidget(CheckBox_OutputTimestamp);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(RichEdit1, 1);
  layout->addLayout(bottom);

  connect(Button_Clear, &QPushButton::clicked, this, [this] { Button_ClearClick(); });
  FormCreate();
  // The first window takes the role; a second one made meanwhile leaves it alone, and the sink
  // goes on writing to the first.
  if (!Form_Output) Form_Output = this;
  // Static, because the registered pointer must stay valid after this constructor returns and
  // after the window is destroyed.
  static FormOutputSink sink;
  setOutputSink(&sink);
}

TForm_Output::~TForm_Output() {
  // Only the window that holds the role gives it up; destroying another one does not cut off the
  // log.
  if (Form_Output == this) Form_Output = nullptr;
}

void TForm_Output::FormCreate() { RichEdit1->clear(); }

void TForm_Output::addLine(const std::string& text) { addStyledLine(text, clWindowText, false); }

void TForm_Output::addBoldLine(const std::string& text, bool bold) {
  addStyledLine(text, clWindowText, bold);
}

void TForm_Output::addColouredLine(const std::string& text, const QColor& colour) {
  addStyledLine(text, colour, false);
}

void TForm_Output::addStyledLine(const std::string& text, const QColor& colour, bool bold) {
  std::string line = text;
  // The box is read for each line, so ticking it affects later lines and leaves those already
  // shown unchanged. "Saved" then appears as the date, the time, a colon and "Saved".
  if (CheckBox_OutputTimestamp->isChecked())
    line = fromQ(QDateTime::currentDateTime().toString("dd/MM/yyyy HH:mm:ss")) + ": " + text;
  addRichEditLine(RichEdit1, line, colour, bold, true);
}

void TForm_Output::clearLines() { RichEdit1->clear(); }

void TForm_Output::Button_ClearClick() { clearLines(); }

void TForm_Output::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FormShow();
}

void TForm_Output::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  FormHide();
}

// The window's place lives in the per-computer options: taken when a place is stored, and
// stored again whenever the window is hidden.
void TForm_Output::FormShow() {
  // With no stored place the window keeps the size set in the constructor.
  if (!localOptions.outputForm.isStored()) return;
  applyWindowPosition(this, localOptions.outputForm);
  localOptions.outputForm.visible = true;
}

void TForm_Output::FormHide() {
  // Writes the current place into the shared options in memory, where the next FormShow reads it.
  storeWindowPosition(this, localOptions.outputForm);
  localOptions.outputForm.visible = false;
}
