/*
 * Edits the text of one day note through a RecordEditor row that a RecordBinder ties to the memo.
 * setup must run before the dialog is shown: it lets go of an earlier row, opens a blank or stored
 * one and hands it to the binder. Saving refuses empty text, looks whether a stored note is still
 * there, then posts the row and accepts. Both done and the destructor go through closeRecord, so
 * no posting happens on the way out.
 */
#include "drops/daynoteedit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "core/datamodule_sqlserver.h"
#include "database/recordeditor.h"
#include "platform/messagebox.h"
#include "ui/controls.h"
#include "ui/recordbinder.h"
#include "ui/topbar.h"

TForm_DayNoteEdit::TForm_DayNoteEdit(QWidget* owner) : QDialog(owner) {
  setObjectName("TForm_DayNoteEdit");
  resize(420, 260);
  auto* layout = new QVBoxLayout(this);
  Frame_TopBar1 = makeControl<TFrame_TopBar>(this, "Frame_TopBar1");
  layout->addWidget(Frame_TopBar1);
  layout->addWidget(makeControl<QLabel>(this, "Label1", "Day Note"));
  DBMemo_DayNoteText = makeControl<QPlainTextEdit>(this, "DBMemo_DayNoteText");
  layout->addWidget(DBMemo_DayNoteText, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  Button_Save = makeControl<QPushButton>(this, "Button_Save", "Save");
  Button_Save->setDefault(true);
  Button_Cancel = makeControl<QPushButton>(this, "Button_Cancel", "Cancel");
  buttons->addWidget(Button_Save);
  buttons->addWidget(Button_Cancel);
  layout->addLayout(buttons);

  binder = new RecordBinder(this);
  binder->bindText(DBMemo_DayNoteText, "DayNoteText");
  connect(Button_Save, &QPushButton::clicked, this, [this] { Button_SaveClick(); });
  connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

TForm_DayNoteEdit::~TForm_DayNoteEdit() { closeRecord(); }

void TForm_DayNoteEdit::setup(int noteId, DateTime date) {
  closeRecord();
  dayNoteId = noteId;
  saved = false;
  const std::string caption = noteId == -1 ? "New Date Note" : "Edit Day Note";
  setWindowTitle(QString::fromStdString(caption));
  Frame_TopBar1->setCaption(caption);
  try {
    auto row = std::make_unique<RecordEditor>(mainDatabase().openSession(), "DayNotes", "DayNoteId");
    if (noteId == -1) {
      row->openQuery("select * from DayNotes where DayNoteId=-1");
      row->setValue("DayNoteText", std::string());
      row->setDateTime("DayNoteDate", date);
      noteDate = date;
    } else if (row->openQuery("EXEC sp_DayNotes_selectDayNotes @dayNoteId=" + std::to_string(noteId))) {
      noteDate = row->asDateTime("DayNoteDate");
    } else {
      // The note went before the dialog opened: nothing to edit, "Save" says so.
      row.reset();
      noteDate = date;
    }
    // The member takes the row only once it is open and filled. If a call above throws, the local
    // pointer frees the half-prepared row and the dialog is left without a record.
    record = std::move(row);
  } catch (const DatabaseError& e) {
    record.reset();
    showMessageBox(this, "Error", e.what(), MsgIcon::Error);
  }
  // Runs on the failure paths too: the binder then gets null, and a later save stops at the null
  // test in Button_SaveClick.
  binder->setRecord(record.get());
}

void TForm_DayNoteEdit::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  DBMemo_DayNoteText->setFocus();
}

void TForm_DayNoteEdit::Button_SaveClick() {
  if (DBMemo_DayNoteText->toPlainText().isEmpty()) {
    showMessageBox(this, "No Text", "No text has been entered", MsgIcon::Error);
    return;
  }
  try {
    // A note deleted at another workstation is not written again as a new one.
    const bool gone = !record || (!record->isNew() &&
                                  !mainDatabase().selectInteger("select DayNoteId from DayNotes where DayNoteId=?",
                                                                {db::Value(dayNoteId)}));
    if (gone) {
      showMessageBox(this, "Edit Day Note", "This day note no longer exists", MsgIcon::Error);
      return;
    }
    // Written on each save, so the stored date is the one getDate reports to the caller.
    record->setDateTime("DayNoteDate", noteDate);
    record->post();
  } catch (const DatabaseError& e) {
    showMessageBox(this, "Error", e.what(), MsgIcon::Error);
    return;
  }
  // Set only after post has returned without an exception. accept ends in done, which frees the
  // row, but this flag and noteDate stay readable for the caller.
  saved = true;
  accept();
}

void TForm_DayNoteEdit::done(int result) {
  closeRecord();
  QDialog::done(result);
}

// The binder is detached first because it holds a plain pointer to the row that the next statement
// frees. Calling this twice does no harm.
void TForm_DayNoteEdit::closeRecord() {
  if (binder) binder->setRecord(nullptr);
  record.reset();
}
