/*
 * Turns the text of list cells back into record ids, recolours labels, and keeps the one credit
 * transaction editor opener that all contact editors share.
 */
#include "contacts/contacteditlisthelpers.h"

#include <QLabel>
#include <QPalette>
#include <vector>

#include "ui/recordlist.h"

namespace contactedit {

int identAt(const RecordListView* list, int row, int column) {
  if (row < 0 || row >= list->rowCount()) return -1;
  bool ok = false;
  const int id = list->text(row, column).trimmed().toInt(&ok);
  return ok ? id : -1;
}

int selectedIdent(const RecordListView* list, int column) {
  const std::vector<int> rows = list->selectedRows();
  return rows.empty() ? -1 : identAt(list, rows.front(), column);
}

void setTextColour(QLabel* label, const QColor& colour) {
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, colour);
  label->setPalette(p);
}

TForm_ContactEdit::CreditTransactionEditorOpener& creditTransactionEditorOpener() {
  // Created on the first call, so registration works even from another file's static initialiser.
  static TForm_ContactEdit::CreditTransactionEditorOpener opener;
  return opener;
}

}  // namespace contactedit
