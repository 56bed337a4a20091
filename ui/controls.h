#pragma once
// Small makers for the controls every window builds: a control with its parent, its control
// name and its text, and a dialog's row of OK and Cancel buttons.
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QString>
#include <QStyle>

class QColor;
class QDialog;
class QLineEdit;
class QToolBar;
class QToolButton;

// A new T owned by parent and named (the name tests and scripts find it by).
template <typename T>
T* makeControl(QWidget* parent, const char* name) {
  auto* control = new T(parent);
  control->setObjectName(name);
  return control;
}

// The same for a control that shows a text (labels, buttons, check boxes).
template <typename T>
T* makeControl(QWidget* parent, const char* name, const QString& text) {
  auto* control = new T(text, parent);
  control->setObjectName(name);
  return control;
}

// The OK and Cancel buttons of a dialog, right-aligned in a row: OK (named Button_OK) is the
// default button, Cancel (Button_Cancel) is never chosen by Enter.
struct OkCancelRow {
  QPushButton* ok = nullptr;
  QPushButton* cancel = nullptr;
  QHBoxLayout* layout = nullptr;
};
OkCancelRow makeOkCancelRow(QWidget* dialog);

// A dialog that edits one name: the caption's label over the line edit, and Save (Button_Save,
// the default button) and Cancel (Button_Cancel) right-aligned below, wired to the dialog's own
// handlers by the caller. The edit is named editName and the label labelName.
struct NameDialogControls {
  QLineEdit* edit = nullptr;
  QPushButton* save = nullptr;
  QPushButton* cancel = nullptr;
};
NameDialogControls makeNameDialogControls(QDialog* dialog, const char* editName, const char* labelName,
                                          const QString& caption);

// A panel's font beside its window's: the family and pixel size where given, bold or not, and
// the room kept round its text.
struct PanelFont {
  const char* family = nullptr;
  int pixelSize = 0;
  bool bold = false;
  int padding = 0;
};
void setPanelFont(QWidget* panel, const PanelFont& look);

// A panel (a label or frame) coloured through its palette: its background filled, its text in
// the colour, and with a font, that font too. A style sheet would give the panel a style of its
// own to build and match at every layout, which makes a window slow to open and to update.
void setPanelColours(QWidget* panel, const QColor& back, const QColor& text);
void setPanelColours(QWidget* panel, const QColor& back, const QColor& text, const PanelFont& look);

// A flat button shown as a link: blue and underlined, with the hand over it. Its palette and font
// give the look, not a style sheet, which would give the button a style of its own to build.
void setLinkLook(QPushButton* button);

// The style's standard icon, made once per style and kind for the whole program: a standard
// icon is read from its image files each time the style makes it, and every window asks for the
// same few again.
QIcon standardStyleIcon(const QWidget* widget, QStyle::StandardPixmap icon);

// A tool button named name on the tool bar, owned by owner, with the style's icon: the caption
// beside the icon when there is one, else the icon alone; the hint (or the caption) as its tip.
QToolButton* makeToolButton(QToolBar* bar, QWidget* owner, const char* name, const QString& caption,
                            const QString& hint, QStyle::StandardPixmap icon);
