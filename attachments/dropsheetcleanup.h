#pragma once
// The drop-sheet clean-up: the modal window in which an operator lists the drop-sheet documents
// dated before a cut-off day and deletes a selection of them for good, files and stored copies
// included, after confirming with their own operator number. The drops diary opens it for an
// operator who holds the right to mass delete drop sheets:
//
//   TForm_DeleteScannedDropSheetAttachments cleanUp(owner);
//   cleanUp.setup();
//   showModal(cleanUp);
//
// The documents deleted are exactly those selected when the operator answered the question;
// the list takes no clicks while the deletion runs.
#include <QDialog>

#include <vector>

#include "values/datetime.h"

class QDateEdit;
class QLabel;
class QProgressBar;
class QPushButton;
class RecordListView;

class TForm_DeleteScannedDropSheetAttachments : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_DeleteScannedDropSheetAttachments(QWidget* owner = nullptr);

  // The default cut-off (today less the organisation's drop-sheet age in days) and the prompt.
  void setup();
  // Empties the list and the rows kept beside it.
  void clearList();
  void updateSelectedCount();

  void Button_ReviewDropSheetAttachmentsClick();
  void Button_SelectAllClick();
  void Button_DeleteSelectedAttachmentsClick();
  void ListView1DblClick();
  void Button_CloseClick();

  // A document listed: the list line's payload is its index here.
  struct Row {
    int attachmentId = -1;
    DateTime dropSheetDate;
  };
  const std::vector<Row>& rows() const { return rows_; }

  QLabel* Panel_TopWarining = nullptr;
  QLabel* Label_CutOffDate = nullptr;
  QDateEdit* DateTimePicker_DeleteBeforeDate = nullptr;
  QPushButton* Button_ReviewDropSheetAttachments = nullptr;
  QPushButton* Button_SelectAll = nullptr;
  QPushButton* Button_DeleteSelectedAttachments = nullptr;
  QLabel* Label_ResultInfo = nullptr;
  RecordListView* ListView1 = nullptr;
  QLabel* Label_SelectedCount = nullptr;
  QLabel* Label_Progress = nullptr;
  QPushButton* Button_Close = nullptr;
  QProgressBar* ProgressBar1 = nullptr;

 protected:
  void done(int result) override;

 private:
  // The operator confirms with their own number; false (after saying why when it was another
  // operator's) otherwise.
  bool confirmOperator();
  // The list and the buttons that act on it take clicks, or none while a deletion runs.
  void setListEnabled(bool enabled);

  std::vector<Row> rows_;
  bool deleting_ = false;
};
