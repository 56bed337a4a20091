/*
 * Runs a modal dialog that joins typed text onto a name held in itemName. Each edit or tick
 * rebuilds the whole name through getNewItemName, shows it and updates tooLong, which
 * Button_AppendClick later relies on. setup must come before showing, as it supplies the name and
 * resets the state of an earlier use. The result is meant to be read after closing, once
 * wasConfirmed is true.
 */
#include "items/appenditemname.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/remoteoptions.h"
#include "platform/messagebox.h"
#include "platform/qtext.h"
#include "ui/controls.h"

namespace {

// Returns void, so Button_AppendClick can show a message and leave in a single return statement.
void showError(QWidget* owner, const std::string& caption, const std::string& text) {
  showMessageBox(owner, caption, text, MsgIcon::Error);
}

void setTextColour(QLabel* label, const QColor& colour) {
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, colour);
  label->setPalette(p);
}

}  // namespace

TForm_AppendItemName::TForm_AppendItemName(QWidget* owner) : QDialog(owner) {
  setObjectName("Form_AppendItemName");
  setWindowTitle("Append Item Name");

  // This warning bar stays visible the whole time; tooLong changes the colour of the length label,
  // not this panel.
  Panel_ItemNameTooLong = makeControl<QLabel>(
      this, "Panel_ItemNameTooLong", "If you enter text incorretly you will need to ask a supervisor to change it");
  Panel_ItemNameTooLong->setAutoFillBackground(true);
  Panel_ItemNameTooLong->setAlignment(Qt::AlignCenter);
  Panel_ItemNameTooLong->setWordWrap(true);
  Panel_ItemNameTooLong->setMargin(6);
  QPalette bar = Panel_ItemNameTooLong->palette();
  bar.setColor(QPalette::Window, Qt::red);
  bar.setColor(QPalette::WindowText, Qt::white);
  Panel_ItemNameTooLong->setPalette(bar);
  QFont bold = Panel_ItemNameTooLong->font();
  bold.setBold(true);
  Panel_ItemNameTooLong->setFont(bold);

  Label_AppendText = makeControl<QLabel>(this, "Label_AppendText", "Append Text");
  Edit_AppendText = makeControl<QLineEdit>(this, "Edit_AppendText");
  CheckBox_AddLeadingSpace = makeControl<QCheckBox>(this, "CheckBox_AddLeadingSpace", "Add leading space");
  Label_Preview = makeControl<QLabel>(this, "Label_Preview", "Preview");
  Label_PreviewText = makeControl<QLabel>(this, "Label_PreviewText");
  Label_PreviewText->setFont(bold);
  // Plain text keeps QLabel from reading a name that contains tags as rich text, so the preview
  // shows the exact characters.
  Label_PreviewText->setTextFormat(Qt::PlainText);
  Label_ItemNameLength = makeControl<QLabel>(this, "Label_ItemNameLength");
  Label_ItemNameLength->setFont(bold);
  Button_Append = makeControl<QPushButton>(this, "Button_Append", "Append");
  Button_Append->setDefault(true);
  Button_Cancel = makeControl<QPushButton>(this, "Button_Cancel", "Cancel");
  // Without autoDefault, Cancel does not take over as the default button when it gets the focus,
  // so Enter keeps meaning Append.
  Button_Cancel->setAutoDefault(false);

  auto* grid = new QGridLayout;
  grid->addWidget(Label_AppendText, 0, 0);
  grid->addWidget(Edit_AppendText, 0, 1, 1, 2);
  grid->addWidget(CheckBox_AddLeadingSpace, 1, 1, 1, 2);
  grid->addWidget(Label_Preview, 2, 0);
  grid->addWidget(Label_PreviewText, 2, 1);
  grid->addWidget(Label_ItemNameLength, 2, 2, Qt::AlignRight);
  grid->setColumnStretch(1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Button_Append);
  buttons->addWidget(Button_Cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Panel_ItemNameTooLong);
  layout->addLayout(grid);
  layout->addStretch(1);
  layout->addLayout(buttons);
  resize(460, 200);

  connect(Edit_AppendText, &QLineEdit::textChanged, this, [this] { refreshPreview(); });
  // clicked fires for the user's clicks but not for setChecked, which is why setup refreshes the
  // preview itself.
  connect(CheckBox_AddLeadingSpace, &QCheckBox::clicked, this, [this] { refreshPreview(); });
  connect(Button_Append, &QPushButton::clicked, this, [this] { Button_AppendClick(); });
  connect(Button_Cancel, &QPushButton::clicked, this, [this] { Button_CancelClick(); });
}

void TForm_AppendItemName::setup(const std::string& name) {
  confirmed = false;
  // Set before the edit is cleared, because clearing a non-empty edit fires textChanged and so
  // already builds a preview from itemName.
  itemName = name;
  Edit_AppendText->clear();
  CheckBox_AddLeadingSpace->setChecked(true);
  // A limit of 0 or less means no limit. refreshPreview then returns before touching the length
  // label, so it has to be hidden here.
  if (remoteOptions.MaxItemNameLength <= 0) Label_ItemNameLength->hide();
  refreshPreview();
}

std::string TForm_AppendItemName::getNewItemName() const {
  // Nothing is trimmed: "Blue mug" with "large" gives "Blue mug large", and with the box ticked
  // but no text typed the name ends in a blank.
  return itemName + (CheckBox_AddLeadingSpace->isChecked() ? " " : "") + fromQ(Edit_AppendText->text());
}

void TForm_AppendItemName::refreshPreview() {
  const QString preview = toQ(getNewItemName());
  Label_PreviewText->setText(preview);
  // Reset ahead of the early returns, so that neither a missing limit nor an empty preview keeps
  // an old refusal alive.
  tooLong = false;
  const int limit = remoteOptions.MaxItemNameLength;
  if (limit <= 0) return;
  if (preview.isEmpty()) {
    Label_ItemNameLength->hide();
    return;
  }
  // Characters, not UTF-16 units or bytes.
  const auto length = preview.toUcs4().size();
  Label_ItemNameLength->setText(QString::number(length) + "/" + QString::number(limit));
  Label_ItemNameLength->show();
  // The blank counts too: "Blue mug large" is 14 characters, so a limit of 14 passes in green and
  // a limit of 13 shows "14/13" in red and blocks Append.
  tooLong = length > limit;
  setTextColour(Label_ItemNameLength, tooLong ? Qt::red : Qt::darkGreen);
}

void TForm_AppendItemName::Button_AppendClick() {
  // Tests the typed text and not the joined name, which is rarely empty; a single typed space
  // counts as text.
  if (Edit_AppendText->text().isEmpty())
    return showError(this, "No Text Entered", "No text has been entered to append.");
  if (tooLong) return showError(this, "Item Name Too Long", "Cannot append text because the item name is too long.");
  // Set before accept, so code that reacts to the closing already sees the confirmation. Cancel
  // leaves the false from setup.
  confirmed = true;
  accept();
}

void TForm_AppendItemName::Button_CancelClick() { reject(); }

void TForm_AppendItemName::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Edit_AppendText->setFocus();
}
