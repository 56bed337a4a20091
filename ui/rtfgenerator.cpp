/*
 * Builds a rich text document in an editor, paragraph by paragraph, then saves it or prints it. A
 * run starts with clear(), then sets alignment and character attributes and adds lines; the
 * editor's cursor and current character format carry those settings from one call to the next.
 * printRTF() asks for a printer until one is chosen and keeps that choice for later documents.
 * Each failure there returns false and leaves its reason in lastError.
 */
#include "ui/rtfgenerator.h"

#include <QApplication>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

#include "ui/controls.h"
#include "platform/qtext.h"
#include "platform/printerchoice.h"

TForm_RTFGenerator* Form_RTFGenerator = nullptr;

TForm_RTFGenerator::TForm_RTFGenerator(QWidget* owner) : QDialog(owner) {
  setObjectName("Form_RTFGenerator");
  setWindowTitle("RTF Generator");
  JvRichEdit1 = makeControl<TRichTextEdit>(this, "JvRichEdit1");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(JvRichEdit1);
  // The first live instance takes the global pointer and a second leaves it alone; the destructor
  // resets it only for the instance that holds it.
  if (!Form_RTFGenerator) Form_RTFGenerator = this;
}

TForm_RTFGenerator::~TForm_RTFGenerator() {
  if (Form_RTFGenerator == this) Form_RTFGenerator = nullptr;
}

void TForm_RTFGenerator::clear() {
  // Nothing else empties this text, so it means something only after printRTF() has returned
  // false. The chosen printer is kept on purpose of the same run: clear() does not touch it.
  lastError.clear();
  setDefaultPageMargins(JvRichEdit1);
  JvRichEdit1->clear();
  alignLeft();
  setPlainStyle();
  setFontSize(10);
}

QTextCharFormat TForm_RTFGenerator::currentAttributes() const {
  return JvRichEdit1->currentCharFormat();
}

void TForm_RTFGenerator::setCurrentAttributes(const QTextCharFormat& format) {
  JvRichEdit1->setCurrentCharFormat(format);
}

void TForm_RTFGenerator::addLine(const std::string& text) {
  // The insertion point stays in the empty paragraph after the last line, so the alignment and
  // attributes set before a line are those it is written with.
  QTextCursor cursor = JvRichEdit1->textCursor();
  const QTextCharFormat format = currentAttributes();
  cursor.movePosition(QTextCursor::End);
  cursor.setBlockCharFormat(format);  // an empty line is as high as its attributes say
  cursor.insertText(toQ(text), format);
  // The new paragraph inherits the alignment, so lines stay centred until alignLeft() is called.
  // Three single-line calls after clear() leave four paragraphs, the last one empty.
  cursor.insertBlock(cursor.blockFormat(), format);
  JvRichEdit1->setTextCursor(cursor);
  setCurrentAttributes(format);
}

void TForm_RTFGenerator::setAlignment(Qt::Alignment alignment) {
  QTextCursor cursor = JvRichEdit1->textCursor();
  QTextBlockFormat format = cursor.blockFormat();
  format.setAlignment(alignment);
  cursor.setBlockFormat(format);
}

void TForm_RTFGenerator::alignLeft() { setAlignment(Qt::AlignLeft); }

void TForm_RTFGenerator::alignCentre() { setAlignment(Qt::AlignHCenter); }

// Starts from the current format, so font family, size and colour stay as they are.
void TForm_RTFGenerator::setPlainStyle() {
  QTextCharFormat format = currentAttributes();
  format.setFontWeight(QFont::Normal);
  format.setFontItalic(false);
  format.setFontUnderline(false);
  format.setFontStrikeOut(false);
  setCurrentAttributes(format);
}

// Replaces the whole character format with one built from the application font, so bold or italic
// set earlier is lost; set the size first and the style after it.
void TForm_RTFGenerator::setFontSize(int pointSize) {
  QFont font = QApplication::font();
  font.setPointSize(pointSize);
  font.setBold(false);
  font.setItalic(false);
  font.setUnderline(false);
  font.setStrikeOut(false);
  QTextCharFormat format;
  format.setFont(font);
  // No colour of its own: the window text colour on screen, black on paper.
  format.clearForeground();
  setCurrentAttributes(format);
}

void TForm_RTFGenerator::setDefaultPageMargins(TRichTextEdit* editor) {
  setPageMargins(editor, 1, 1, 0, 1);
}

void TForm_RTFGenerator::setPageMargins(TRichTextEdit* editor, int left, int right, int top,
                                        int bottom) {
  QPrinter printer(QPrinter::HighResolution);
  const std::string current = printerchoice::currentPrinterName();
  if (!current.empty()) printerchoice::usePrinter(printer, current, false);
  editor->setPageRect(computePageRect(printerMetrics(printer), left, right, top, bottom));
}

bool TForm_RTFGenerator::saveToFile(const std::string& path) { return JvRichEdit1->saveToFile(path); }

bool TForm_RTFGenerator::printRTF(const std::string& preselectedPrinterName, const std::string& title) {
  // The preselected name counts only while no printer is chosen. A cancelled choice leaves
  // printerChosen false, so the next call asks again.
  if (!printerChosen) {
    const auto chosen = choosePrinter(this, "Select Printer", preselectedPrinterName);
    if (!chosen) {
      lastError = "Cannot print RTF file because no printer was selected";
      return false;
    }
    printerName = *chosen;
    printerChosen = true;
  }
  // Looked up on every call, because the name may have been chosen several documents ago.
  if (printerchoice::findPagePrinterIndex(printerName) < 0) {
    lastError = "Cannot print RTF file because the specified printer was not found";
    return false;
  }
  // setPageMargins() reads the current printer, so the next clear() measures its page on this one.
  printerchoice::setCurrentPrinterName(printerName);
  QPrinter printer(QPrinter::HighResolution);
  printerchoice::usePrinter(printer, printerName, false);
  printer.setDocName(toQ(title));
  // The pages go to the printer, or into the PDF file, only once the whole document is drawn.
  printerchoice::PageOutput output;
  std::string reason;
  if (!output.open(printer, printerName, title, reason)) {
    lastError = output.cancelled() ? "Cannot print RTF file because no file name was chosen for the PDF file"
                                   : "Cannot print RTF file because the printer could not be started";
    return false;
  }
  if (!JvRichEdit1->print(printer)) {
    output.discard();
    lastError = "Cannot print RTF file because the printer could not be started";
    return false;
  }
  if (!output.finish(reason)) {
    lastError = "Cannot print RTF file because the printer could not finish the job: " + reason;
    return false;
  }
  return true;
}
