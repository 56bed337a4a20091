#include "ui/richedithelpers.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "platform/qtext.h"

void addRichEditLine(QPlainTextEdit* edit, const std::string& text, const QColor& colour, bool bold,
                     bool scrollToEnd) {
  if (!edit) return;
  QTextDocument* doc = edit->document();
  QTextCursor cursor(doc);
  cursor.movePosition(QTextCursor::End);
  QTextCharFormat format;
  format.setForeground(colour.isValid() ? QBrush(colour) : edit->palette().brush(QPalette::Text));
  format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
  // The first line goes into the document's empty first block; each later one starts its own.
  // Each block written is marked, so that an empty first line is a line too.
  constexpr int holdsLine = 1;
  const bool noLineYet = doc->blockCount() == 1 && doc->isEmpty() && doc->firstBlock().userState() != holdsLine;
  if (!noLineYet) cursor.insertBlock(QTextBlockFormat(), format);
  cursor.setCharFormat(format);
  cursor.insertText(toQ(text), format);
  cursor.block().setUserState(holdsLine);
  if (scrollToEnd) scrollRichEditToEnd(edit);
}

void scrollRichEditToEnd(QPlainTextEdit* edit) {
  if (!edit) return;
  QTextCursor end(edit->document());
  end.movePosition(QTextCursor::End);
  // Moving the caret scrolls the view; with the viewport's updates held, that scroll repaints
  // once instead of copying the visible pixels on every appended line.
  QWidget* viewport = edit->viewport();
  const bool visible = edit->isVisible();
  if (visible) viewport->setUpdatesEnabled(false);
  edit->setTextCursor(end);
  if (visible) {
    edit->ensureCursorVisible();
    viewport->setUpdatesEnabled(true);
    viewport->update();
  }
}
