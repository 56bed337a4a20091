#pragma once
// Appending styled lines to the read-only rich text areas of the log windows.
#include <QColor>
#include <string>

class QPlainTextEdit;

// Appends one paragraph in the given colour (an invalid colour: the window text colour) and
// weight; with scrollToEnd the caret moves to the end so the new line is in view.
void addRichEditLine(QPlainTextEdit* edit, const std::string& text, const QColor& colour, bool bold,
                     bool scrollToEnd);
void scrollRichEditToEnd(QPlainTextEdit* edit);
