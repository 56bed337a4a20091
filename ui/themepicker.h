#pragma once
// The dialog in which the logged-in operator picks a colour theme; each Apply also stores it.
#include <QDialog>

class QListWidget;
class QPushButton;

class TForm_ThemePicker : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_ThemePicker(QWidget* owner = nullptr);

  void fillThemes();

  QListWidget* ListBox_Themes = nullptr;
  QPushButton* Button_Apply = nullptr;
  QPushButton* Button_Close = nullptr;

 private:
  void Button_ApplyClick();
  void ListBox_ThemesDblClick();
  void Button_CloseClick();
};
