#include "ui/themepicker.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/controls.h"
#include "platform/qtext.h"
#include "ui/themes.h"
#include "ui/windowplace.h"

TForm_ThemePicker::TForm_ThemePicker(QWidget* owner) : QDialog(owner) {
  setObjectName("Form_ThemePicker");
  setWindowTitle("Theme Picker");
  setFixedSize(340, 460);

  ListBox_Themes = makeControl<QListWidget>(this, "ListBox_Themes");
  Button_Apply = makeControl<QPushButton>(this, "Button_Apply", "Apply");
  Button_Apply->setDefault(true);
  Button_Close = makeControl<QPushButton>(this, "Button_Close", "Close");

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Button_Apply);
  buttons->addWidget(Button_Close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ListBox_Themes, 1);
  layout->addLayout(buttons);

  connect(Button_Apply, &QPushButton::clicked, this, [this] { Button_ApplyClick(); });
  connect(Button_Close, &QPushButton::clicked, this, [this] { Button_CloseClick(); });
  connect(ListBox_Themes, &QListWidget::itemDoubleClicked, this, [this] { ListBox_ThemesDblClick(); });

  centreOverOwner(this, owner);
}

void TForm_ThemePicker::fillThemes() {
  ListBox_Themes->clear();
  for (const themes::themeData_t& row : themes::themeTable) {
    std::string line = row.name;
    if (row.dark) line += " (dark)";
    if (row.hd) line += " (HD)";
    ListBox_Themes->addItem(toQ(line));
  }
  ListBox_Themes->setCurrentRow(themes::currentThemeIndex);
}

void TForm_ThemePicker::Button_ApplyClick() {
  const int row = ListBox_Themes->currentRow();
  if (row < 0 || row >= static_cast<int>(themes::themeTable.size())) return;
  const std::string name = row == 0 ? std::string(themes::defaultThemeName) : themes::themeTable[row].name;
  themes::applyTheme(name);
  // Stored even when the style could not be set, so the choice follows the operator.
  themes::saveOperatorTheme(name);
}

void TForm_ThemePicker::ListBox_ThemesDblClick() { Button_ApplyClick(); }

void TForm_ThemePicker::Button_CloseClick() { reject(); }
