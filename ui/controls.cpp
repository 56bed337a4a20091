#include "ui/controls.h"

#include <QToolBar>
#include <QToolButton>

OkCancelRow makeOkCancelRow(QWidget* dialog) {
  OkCancelRow row;
  row.ok = makeControl<QPushButton>(dialog, "Button_OK", "OK");
  row.ok->setDefault(true);
  row.cancel = makeControl<QPushButton>(dialog, "Button_Cancel", "Cancel");
  row.cancel->setAutoDefault(false);
  row.layout = new QHBoxLayout;
  row.layout->addStretch();
  row.layout->addWidget(row.ok);
  row.layout->addWidget(row.cancel);
  return row;
}

QToolButton* makeToolButton(QToolBar* bar, QWidget* owner, const char* name, const QString& caption,
                            const QString& hint, QStyle::StandardPixmap icon) {
  auto* b = makeControl<QToolButton>(owner, name);
  b->setIcon(owner->style()->standardIcon(icon));
  b->setText(caption);
  b->setToolButtonStyle(caption.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
  b->setToolTip(hint.isEmpty() ? caption : hint);
  bar->addWidget(b);
  return b;
}
