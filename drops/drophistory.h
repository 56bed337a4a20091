#pragma once
// The history events recorded for one drop (who changed it, when and how), in the order the
// database returns them, with an export of the list to a CSV file.
//
//   showDropHistory(dropId);   // the drop editor's "Drop History", the diary's "Drop History"
#include <QDialog>

class QFileDialog;
class QLabel;
class QPushButton;
class QTreeWidget;

class TForm_DropHistory : public QDialog {
  Q_OBJECT
 public:
  // Made without an owner; centred on the program's main window when one is shown.
  explicit TForm_DropHistory(QWidget* owner = nullptr);

  // Keeps the drop, sets the caption to "History for drop ident " and the id, fills the list.
  void loadHistory(int dropId);
  // With keepListState the selection and scroll position stay across the refill.
  void fillList(bool keepListState);
  int getDropId() const { return dropId; }

  void Button_ExportCSVClick();
  void Button_CloseClick();

  QLabel* Label_NoHistory = nullptr;
  QTreeWidget* ListView_History = nullptr;
  QPushButton* Button_Close = nullptr;
  QPushButton* Button_ExportCSV = nullptr;
  QFileDialog* SaveDialog_ExportCSV = nullptr;  // made at the first export

 private:
  int dropId = -1;
};

// Shows the drop's history modally in a dialog of its own.
void showDropHistory(int dropId);
