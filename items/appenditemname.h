#pragma once
// The dialog that adds words to the end of an item's name without retyping or changing what is
// already there, with a live preview and the length checked against the organisation's
// longest item name. It writes nothing: the caller puts the new name into its own row.
//
//   TForm_AppendItemName dialog(this);
//   dialog.setup(name);
//   showModal(dialog);
//   if (dialog.wasConfirmed()) name = dialog.getNewItemName();
#include <QDialog>

#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TForm_AppendItemName : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_AppendItemName(QWidget* owner = nullptr);

  // Keeps the name, empties the text, ticks "Add leading space" and shows the preview.
  void setup(const std::string& itemName);
  bool wasConfirmed() const { return confirmed; }
  // The name, a blank when "Add leading space" is ticked, then the typed text.
  std::string getNewItemName() const;

  void Button_AppendClick();
  void Button_CancelClick();

  QLabel* Panel_ItemNameTooLong = nullptr;
  QLabel* Label_AppendText = nullptr;
  QLineEdit* Edit_AppendText = nullptr;
  QCheckBox* CheckBox_AddLeadingSpace = nullptr;
  QLabel* Label_Preview = nullptr;
  QLabel* Label_PreviewText = nullptr;
  QLabel* Label_ItemNameLength = nullptr;
  QPushButton* Button_Append = nullptr;
  QPushButton* Button_Cancel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void refreshPreview();

  std::string itemName;
  bool confirmed = false;
  bool tooLong = false;
};
