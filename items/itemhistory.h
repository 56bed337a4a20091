#pragma once
// The status history of one item, newest first, from which an operator with the right may
// remove a wrong entry as long as one entry remains. Removing an entry changes nothing else:
// the item keeps its current status.
//
//   TForm_ItemHistory history(this);
//   history.initialise(itemId);
//   showModal(history);
#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;

class TForm_ItemHistory : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_ItemHistory(QWidget* owner = nullptr);

  // Keeps the item, sets the caption to "History for item " and its number, and fills the list.
  void initialise(int itemId);
  // Refills the list, newest first; with keepState the selection and scroll position stay.
  void loadHistory(bool keepState);
  // The EntryId of the first selected row; -1 when none is selected.
  int getSelectedEntryId() const;

  void Button_RemoveEntryClick();
  void Button_CloseClick();

  QLabel* Label_NoHistory = nullptr;
  QTreeWidget* ListView_History = nullptr;
  QPushButton* Button_RemoveEntry = nullptr;
  QPushButton* Button_Close = nullptr;

 private:
  int itemId = -1;
};
