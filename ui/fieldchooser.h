#pragma once
// The dialog in which the user chooses which columns a list shows and in which order. It works
// on its own copy of the screen's FieldList; the screen takes the copy back only when the
// dialog was confirmed.
#include <QDialog>

#include <vector>

#include "ui/fieldlist.h"

class QListWidget;
class QPushButton;

class TForm_FieldChooser : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_FieldChooser(QWidget* owner = nullptr);

  // Copies the whole set, captions the window with its description and fills both lists.
  void setFieldList(const FieldList& list);
  bool wasConfirmed() const { return confirmed; }
  FieldList getFieldList() const { return fieldList; }

  void Button_AddClick();
  void Button_RemoveClick();
  void Button_AddAllClick();
  void Button_RemoveAllClick();
  void Button_ResetToDefaultClick();
  void Button_MoveUpClick();
  void Button_MoveDownClick();
  void Button_OKClick();
  void Button_CancelClick();

  QListWidget* ListBox_AvailableFields = nullptr;
  QListWidget* ListBox_ShowFields = nullptr;
  QPushButton* Button_Add = nullptr;
  QPushButton* Button_Remove = nullptr;
  QPushButton* Button_AddAll = nullptr;
  QPushButton* Button_RemoveAll = nullptr;
  QPushButton* Button_ResetToDefault = nullptr;
  QPushButton* Button_MoveUp = nullptr;
  QPushButton* Button_MoveDown = nullptr;
  QPushButton* Button_OK = nullptr;
  QPushButton* Button_Cancel = nullptr;

 private:
  // Fills both lists; keepFocus puts each list's focused line back at its position (the last
  // line when the list became shorter) and selects it.
  void refreshLists(bool keepFocus);
  // Moves the focused shown column one place up (-1) or down (+1).
  void moveShownField(int step, QPushButton* button);

  FieldList fieldList;
  std::vector<int> availableFieldIds;
  std::vector<int> shownFieldIds;
  bool confirmed = false;
};
