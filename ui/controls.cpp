#include "ui/controls.h"

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QToolBar>
#include <QVBoxLayout>
#include <QToolButton>

void setPanelFont(QWidget* panel, const PanelFont& look) {
  QFont font = panel->font();
  if (look.family) font.setFamilies({QString::fromLatin1(look.family)});
  if (look.pixelSize > 0) font.setPixelSize(look.pixelSize);
  if (look.bold) font.setBold(true);
  if (font != panel->font()) panel->setFont(font);
  if (look.padding > 0) panel->setContentsMargins(look.padding, look.padding, look.padding, look.padding);
}

void setPanelColours(QWidget* panel, const QColor& back, const QColor& text) {
  QPalette palette = panel->palette();
  palette.setColor(QPalette::Window, back);
  palette.setColor(QPalette::WindowText, text);
  panel->setPalette(palette);
  panel->setAutoFillBackground(true);
}

void setPanelColours(QWidget* panel, const QColor& back, const QColor& text, const PanelFont& look) {
  setPanelColours(panel, back, text);
  setPanelFont(panel, look);
}

void setLinkLook(QPushButton* button) {
  button->setFlat(true);
  button->setCursor(Qt::PointingHandCursor);
  QPalette palette = button->palette();
  palette.setColor(QPalette::ButtonText, Qt::blue);
  button->setPalette(palette);
  QFont font = button->font();
  font.setUnderline(true);
  button->setFont(font);
}

QIcon standardStyleIcon(const QWidget* widget, QStyle::StandardPixmap icon) {
  QStyle* style = widget->style();
  // Per style, since each draws its own; a style's icons go with it.
  static QHash<const QStyle*, QHash<int, QIcon>> icons;
  auto found = icons.find(style);
  if (found == icons.end()) {
    found = icons.insert(style, {});
    QObject::connect(style, &QObject::destroyed, [style] { icons.remove(style); });
  }
  auto cached = found->find(int(icon));
  if (cached == found->end()) cached = found->insert(int(icon), style->standardIcon(icon));
  return *cached;
}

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

NameDialogControls makeNameDialogControls(QDialog* dialog, const char* editName, const char* labelName,
                                          const QString& caption) {
  NameDialogControls c;
  c.edit = makeControl<QLineEdit>(dialog, editName);
  auto* label = makeControl<QLabel>(dialog, labelName, caption);
  label->setBuddy(c.edit);
  c.save = makeControl<QPushButton>(dialog, "Button_Save", "Save");
  c.save->setDefault(true);
  c.cancel = makeControl<QPushButton>(dialog, "Button_Cancel", "Cancel");
  c.cancel->setAutoDefault(false);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(c.save);
  buttons->addWidget(c.cancel);
  auto* layout = new QVBoxLayout(dialog);
  layout->addWidget(label);
  layout->addWidget(c.edit);
  layout->addStretch(1);
  layout->addLayout(buttons);
  dialog->resize(468, 120);
  return c;
}

QToolButton* makeToolButton(QToolBar* bar, QWidget* owner, const char* name, const QString& caption,
                            const QString& hint, QStyle::StandardPixmap icon) {
  auto* b = makeControl<QToolButton>(owner, name);
  b->setIcon(standardStyleIcon(owner, icon));
  b->setText(caption);
  b->setToolButtonStyle(caption.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
  b->setToolTip(hint.isEmpty() ? caption : hint);
  bar->addWidget(b);
  return b;
}
