#pragma once
// What the contact editor's list tabs share: the id a list shows in a column of its selected
// line, a label's text colour, and the registered credit transaction editor.
#include <QColor>

#include "contacts/contactedit.h"

class QLabel;
class RecordListView;

namespace contactedit {

// The number in that column of the selected (current) line; -1 when no line is selected or
// the text is no number.
int selectedIdent(const RecordListView* list, int column);
// The number in that column of the line; -1 when it is no number.
int identAt(const RecordListView* list, int row, int column);
void setTextColour(QLabel* label, const QColor& colour);
// The opener TForm_ContactEdit::setCreditTransactionEditorOpener registered; empty until then.
TForm_ContactEdit::CreditTransactionEditorOpener& creditTransactionEditorOpener();

}  // namespace contactedit
