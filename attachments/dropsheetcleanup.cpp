/*
 * Builds the clean-up window by hand and runs its cycle: a review lists the documents older than
 * the chosen day, the operator selects some, and a confirmed deletion walks them one at a time and
 * then reviews again. Each list line carries the document's id as its key, which the deletion
 * uses, and an index into rows_ as its payload, which the double click uses. So the list and rows_
 * have to be filled and emptied together. deleting_ marks a running deletion: its loop lets events
 * through, and the flag is what stops a second deletion or a close from starting in the middle.
 */
#include "attachments/dropsheetcleanup.h"

#include <QApplication>
#include <QDate>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <string>

#include "attachments/attachmentsdata.h"
#include "attachments/attachmentsmanager.h"
#include "core/datamodule_sqlserver.h"
#include "database/databaseerror.h"
#include "operators/operator.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "ui/controls.h"
#include "ui/listviewutils.h"
#include "ui/messageslist.h"
#include "ui/operatordenied.h"
#include "ui/recordlist.h"
#include "ui/windowplace.h"
#include "values/datetimetext.h"

namespace {

// Shared by the button and by the prompt that names it in setup, so the two can't drift apart.
const char* const kReviewCaption = "Review Drop Sheet Attachments";

void errorBox(QWidget* owner, const std::string& caption, const std::string& text) {
  showMessageBox(owner, caption, text, MsgIcon::Error, MsgOk);
}

// Same day format as the date field, so a date in the list or the result line reads like the one
// picked.
std::string displayDate(DateTime date) { return fromQ(date.toQDate().toString("dd/MM/yyyy")); }

}  // namespace

TForm_DeleteScannedDropSheetAttachments::TForm_DeleteScannedDropSheetAttachments(QWidget* owner) : QDialog(owner) {
  setObjectName("Form_DeleteScannedDropSheetAttachments");
  setWindowTitle("Mass Delete Scanned Drop Sheet Attachments");
  setSizeGripEnabled(true);

  Panel_TopWarining = makeControl<QLabel>(
      this, "Panel_TopWarining",
      "This tool is destructive.  Drop related/day attachments can be mass deleted and there is no way of getting "
      "them back.  Always backup first.");
  Panel_TopWarining->setWordWrap(true);
  Panel_TopWarining->setAlignment(Qt::AlignCenter);
  Panel_TopWarining->setMargin(10);
  Panel_TopWarining->setStyleSheet("QLabel { background-color: #c00000; color: white; font-weight: bold; }");

  Label_CutOffDate = makeControl<QLabel>(this, "Label_CutOffDate", "Delete drop sheet attachments before:");
  DateTimePicker_DeleteBeforeDate = makeControl<QDateEdit>(this, "DateTimePicker_DeleteBeforeDate");
  DateTimePicker_DeleteBeforeDate->setCalendarPopup(true);
  DateTimePicker_DeleteBeforeDate->setDisplayFormat("dd/MM/yyyy");
  DateTimePicker_DeleteBeforeDate->setDate(QDate::currentDate());
  Label_CutOffDate->setBuddy(DateTimePicker_DeleteBeforeDate);
  Button_ReviewDropSheetAttachments = makeControl<QPushButton>(this, "Button_ReviewDropSheetAttachments", kReviewCaption);
  Button_SelectAll = makeControl<QPushButton>(this, "Button_SelectAll", "Select All Attachments in List");
  Button_DeleteSelectedAttachments =
      makeControl<QPushButton>(this, "Button_DeleteSelectedAttachments", "Delete Selected Attachments");
  Label_ResultInfo = makeControl<QLabel>(this, "Label_ResultInfo");
  Label_ResultInfo->setWordWrap(true);

  ListView1 = makeControl<RecordListView>(this, "ListView1");
  // Several lines can be selected at once, which is why the double click has to check that exactly
  // one is.
  ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ListView1->setColumns({"Attachment Name", "Date", "Files/Pages"});
  ListView1->setColumnWidth(0, 500);
  ListView1->setColumnWidth(1, 90);
  installGridLineDelegate(ListView1);
  setListGridLines(ListView1, true);
  {
    // The selection stays as clear without the focus as with it.
    QPalette p = ListView1->palette();
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
      p.setColor(QPalette::Inactive, role, p.color(QPalette::Active, role));
    ListView1->setPalette(p);
  }

  Label_SelectedCount = makeControl<QLabel>(this, "Label_SelectedCount");
  Label_Progress = makeControl<QLabel>(this, "Label_Progress");
  Button_Close = makeControl<QPushButton>(this, "Button_Close", "Close");
  ProgressBar1 = makeControl<QProgressBar>(this, "ProgressBar1");
  // An empty bar while idle. A range of 0 to 0 would make Qt show a moving busy indicator instead.
  ProgressBar1->setRange(0, 1);
  ProgressBar1->setValue(0);
  ProgressBar1->setTextVisible(false);
  // In a dialog Qt makes push buttons auto-default, so Enter could press one of them, the delete
  // button included. Turning that off leaves them to a click or to their own focus.
  for (QPushButton* b :
       {Button_ReviewDropSheetAttachments, Button_SelectAll, Button_DeleteSelectedAttachments, Button_Close})
    b->setAutoDefault(false);

  auto* cutOff = new QHBoxLayout;
  cutOff->addWidget(Label_CutOffDate);
  cutOff->addWidget(DateTimePicker_DeleteBeforeDate);
  cutOff->addWidget(Button_ReviewDropSheetAttachments);
  cutOff->addStretch(1);
  auto* actions = new QHBoxLayout;
  actions->addWidget(Button_SelectAll);
  actions->addWidget(Button_DeleteSelectedAttachments);
  actions->addStretch(1);
  auto* status = new QHBoxLayout;
  status->addWidget(Label_SelectedCount);
  status->addSpacing(24);
  status->addWidget(Label_Progress, 1);
  status->addWidget(Button_Close);
  auto* body = new QVBoxLayout;
  body->setContentsMargins(8, 8, 8, 8);
  body->addLayout(cutOff);
  body->addWidget(Label_ResultInfo);
  body->addLayout(actions);
  body->addWidget(ListView1, 1);
  body->addLayout(status);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(Panel_TopWarining);
  layout->addLayout(body, 1);
  layout->addWidget(ProgressBar1);
  resize(780, 560);

  connect(Button_ReviewDropSheetAttachments, &QPushButton::clicked, this,
          [this] { Button_ReviewDropSheetAttachmentsClick(); });
  connect(Button_SelectAll, &QPushButton::clicked, this, [this] { Button_SelectAllClick(); });
  connect(Button_DeleteSelectedAttachments, &QPushButton::clicked, this,
          [this] { Button_DeleteSelectedAttachmentsClick(); });
  connect(ListView1, &QAbstractItemView::doubleClicked, this, [this] { ListView1DblClick(); });
  // Tied to the selection model the list has at this moment. Giving the list another model later
  // would create a new selection model, and the count would stop following it.
  connect(ListView1->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { updateSelectedCount(); });
  connect(Button_Close, &QPushButton::clicked, this, [this] { Button_CloseClick(); });
  // Comes after resize, because the position depends on the window's final size.
  centreOverOwner(this, owner);
}

void TForm_DeleteScannedDropSheetAttachments::setup() {
  int ageDays = 0;  // no options row: today
  DataSet ds;
  if (DataModule_SQLServer->RunSelectQuery(ds, "select top 1 DefaultDropSheetsAgeDays from GDPROptions") && !ds.eof())
    ageDays = ds.field(0).asInteger();
  // Replaces the constructor's date. An age of 30 puts the cut-off 30 days before today; a failed
  // query leaves the age at 0, as a missing row does.
  DateTimePicker_DeleteBeforeDate->setDate(QDate::currentDate().addDays(-ageDays));
  Label_ResultInfo->setText(toQ(std::string("Select a date above and press \"") + kReviewCaption + "\""));
  Label_SelectedCount->clear();
  Label_Progress->clear();
}

// Both go together: a line left behind would carry a payload pointing at a row that no longer
// exists, or at another document's.
void TForm_DeleteScannedDropSheetAttachments::clearList() {
  ListView1->clear();
  rows_.clear();
}

void TForm_DeleteScannedDropSheetAttachments::Button_ReviewDropSheetAttachmentsClick() {
  const QDate cutOffDay = DateTimePicker_DeleteBeforeDate->date();
  if (cutOffDay >= QDate::currentDate()) {
    errorBox(this, "Invalid Date Specified", "Cut off date is after today.");
    return;
  }
  // Cleared after the date check, so a refused date leaves the previous list and its selection as
  // they were.
  clearList();
  const DateTime cutOff = DateTime::fromQDate(cutOffDay);
  DataSet ds;
  int count = 0;
  // The comparison is strict: with a cut-off of 10/03, documents dated 09/03 are listed and those
  // dated 10/03 are not. If the query fails the list stays empty and the result line reports 0.
  if (DataModule_SQLServer->RunSelectQuery(
          ds, "select AttachmentId, AttachmentDescription, DropSheetDate, FilesCount from attachments where "
              "IsDropSheet=1 and DropSheetDate < '" +
                  dateToSqlText(cutOff) + "' order by DropSheetDate, AttachmentDescription")) {
    RecordListRows lines;
    lines.reserve(static_cast<size_t>(ds.recordCount()), 3);
    for (; !ds.eof(); ds.next()) {
      const Row row{ds.fieldByName("AttachmentId").asInteger(), ds.fieldByName("DropSheetDate").asDateTime()};
      // The payload is taken before the push_back below, so it equals the index this row is about
      // to get: 0 for the first line, 1 for the second. Moving the push above this line would
      // shift each payload by one.
      lines.addRow(row.attachmentId, static_cast<std::int64_t>(rows_.size()));
      // The three cells follow the order of the columns set in the constructor, and their number
      // matches the 3 given to reserve.
      lines.addCell(ds.fieldByName("AttachmentDescription").asString());
      lines.addCell(displayDate(row.dropSheetDate));
      lines.addCell(std::to_string(ds.fieldByName("FilesCount").asInteger()));
      rows_.push_back(row);
      ++count;
    }
    ListView1->setRows(std::move(lines));
  }
  autoSizeListViewColumns(ListView1, 1.0f, -1);
  // Called directly as well as through the selection signal: setup leaves this label blank, and a
  // first review with nothing selected has no selection change to fill it.
  updateSelectedCount();
  Label_ResultInfo->setText(toQ("Showing " + std::to_string(count) + " attachments dated prior to " +
                                displayDate(cutOff) +
                                ".  Double click an attachment to view attachments for that day, use Ctrl + left "
                                "click to select/deselect individual attachments."));
}

void TForm_DeleteScannedDropSheetAttachments::updateSelectedCount() {
  const int n = ListView1->selectedCount();
  if (n == 0) Label_SelectedCount->setText("No attachments selected");
  else if (n == 1) Label_SelectedCount->setText("1 attachment selected");
  else Label_SelectedCount->setText(toQ(std::to_string(n) + " attachments selected"));
}

void TForm_DeleteScannedDropSheetAttachments::Button_SelectAllClick() {
  ListView1->selectAll();
  updateSelectedCount();
}

// Works from the selection, not from the line clicked, so a double click made with Ctrl held can
// arrive here with no line or several selected.
void TForm_DeleteScannedDropSheetAttachments::ListView1DblClick() {
  const std::vector<int> selected = ListView1->selectedRows();
  if (selected.empty()) {
    errorBox(this, "No Attachment Selected", "No attachment is selected, select an attachment and try again.");
    return;
  }
  if (selected.size() > 1) {
    errorBox(this, "Multiple Attachments Selected",
             "Multiple attachments are selected, select extactly one attachment and try again.");
    return;
  }
  const auto index = static_cast<size_t>(ListView1->payload(selected.front()));
  // Also catches a negative payload, since the cast to size_t turns it into a huge number.
  if (index >= rows_.size()) return;
  openDropSheetAttachments(this, rows_[index].dropSheetDate);
}

bool TForm_DeleteScannedDropSheetAttachments::confirmOperator() {
  // The prompt belongs to whichever window of the application is active, with this one as the
  // fallback when none is.
  QWidget* owner = QApplication::activeWindow() ? QApplication::activeWindow() : this;
  TForm_OperatorDenied dialog(owner);
  dialog.setup("Enter your operator number to confirm attachments deletion.");
  showModal(dialog);
  // A prompt that ends without an accepted login cancels quietly; the message below is kept for a
  // login that was accepted but belongs to somebody else.
  if (!dialog.wasLoginAccepted()) return false;
  if (dialog.getEnteredCode() != currentOperator.getOperatorCode()) {
    errorBox(this, "Denied", "Incorrect operator number");
    return false;
  }
  return true;
}

// The Close button and the date field stay enabled; a close during a deletion is turned away in
// done instead.
void TForm_DeleteScannedDropSheetAttachments::setListEnabled(bool enabled) {
  ListView1->setEnabled(enabled);
  Button_SelectAll->setEnabled(enabled);
  Button_ReviewDropSheetAttachments->setEnabled(enabled);
  Button_DeleteSelectedAttachments->setEnabled(enabled);
}

void TForm_DeleteScannedDropSheetAttachments::Button_DeleteSelectedAttachmentsClick() {
  if (deleting_) return;
  // The documents to delete are fixed here, at the question that names their number.
  const std::vector<int> selected = ListView1->selectedKeys();
  if (selected.empty()) {
    errorBox(this, "No Attachments Selected", "Cannot delete because no attachments are selected");
    return;
  }
  const std::string question =
      selected.size() == 1
          ? std::string("Delete the selected attachment (you will be prompted for your login number)?")
          : std::to_string(selected.size()) +
                " attachments are selected, are you sure that you want to delete the selected attachments (you "
                "will be prompted for your login number)?";
  // Any answer but Yes, closing the box included, ends here before the operator number is asked
  // for.
  if (showMessageBox(this, "Confirm Delete", question, MsgIcon::None, MsgYes | MsgNo) != MsgYes) return;
  if (!confirmOperator()) return;

  // Set before the first event can be processed, and held until the failures have been shown.
  deleting_ = true;
  // One step per document, moved on whether or not it was deleted: with 3 selected the bar runs
  // from 0 to 3 even if one fails.
  ProgressBar1->setRange(0, static_cast<int>(selected.size()));
  ProgressBar1->setValue(0);
  setListEnabled(false);
  Label_Progress->setText("Deleting attachments...");
  TForm_MessagesList messages(this);
  messages.reset("Some attachments could not be removed.");
  for (int attachmentId : selected) {
    try {
      // The reason is fetched straight after the failed call, before the next document's deletion
      // begins.
      if (!deleteAttachment(attachmentId)) messages.addMessage(getAttachmentsError());
    } catch (const DatabaseError& e) {
      // Refused by the database: nothing of that document was deleted, and the walk goes on.
      messages.addMessage("Unable to remove document ID " + std::to_string(attachmentId) +
                          " entry from database: " + e.what());
    }
    ProgressBar1->setValue(ProgressBar1->value() + 1);
    // Lets the bar repaint between documents. Clicks and key presses are delivered here too, which
    // is why the list is disabled and deleting_ is set first.
    QApplication::processEvents();
  }
  if (messages.getMessageCount() > 0) showModal(messages);
  ProgressBar1->setValue(0);
  Label_Progress->setText("Done");
  setListEnabled(true);
  deleting_ = false;
  // Lists again from the database, so deleted documents drop out and those that failed reappear.
  // The cut-off is read afresh from the date field.
  Button_ReviewDropSheetAttachmentsClick();
}

void TForm_DeleteScannedDropSheetAttachments::Button_CloseClick() { reject(); }

// Close, Escape and the title bar's close button all reach this through reject, so one check
// covers them.
void TForm_DeleteScannedDropSheetAttachments::done(int result) {
  // Not while a deletion runs: its walk still uses the window and its rows.
  if (deleting_) return;
  clearList();
  QDialog::done(result);
}
