#pragma once
// The day note dialog: the free text the drivers read for one day of the drops diary, written
// new (note id -1) or changed. "Save" posts the row with the day's date; "Cancel" or closing
// writes nothing.
//
//   TForm_DayNoteEdit dialog(this);
//   dialog.setup(-1, date);          // or (dayNoteId, date) to change that note
//   showModal(dialog);
//   if (dialog.wasSaved()) ...
#include <QDialog>

#include <memory>

#include "values/datetime.h"

class QPlainTextEdit;
class QPushButton;
class RecordBinder;
class RecordEditor;
class TFrame_TopBar;

class TForm_DayNoteEdit : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_DayNoteEdit(QWidget* owner = nullptr);
  ~TForm_DayNoteEdit() override;

  void setup(int dayNoteId, DateTime date);
  bool wasSaved() const { return saved; }
  DateTime getDate() const { return noteDate; }

  void Button_SaveClick();

  TFrame_TopBar* Frame_TopBar1 = nullptr;
  QPlainTextEdit* DBMemo_DayNoteText = nullptr;
  QPushButton* Button_Save = nullptr;
  QPushButton* Button_Cancel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  void closeRecord();

  int dayNoteId = -1;
  DateTime noteDate;
  bool saved = false;
  std::unique_ptr<RecordEditor> record;  // null once closed, or when the note has gone
  RecordBinder* binder = nullptr;
};
