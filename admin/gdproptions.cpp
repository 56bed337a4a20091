/*
 * Shows the GDPR options row in a fixed-size dialog and writes it back on Save. The constructor
 * builds the controls and binds them to column names while no record exists yet. initialise must
 * follow: it fills the status list, opens the row and hands it to the binder, which from then on
 * carries values between row and controls. Save checks the two ages, posts and accepts; accepting
 * and rejecting both pass through done, which detaches the binder and then destroys the record.
 * When the row could not be opened the record stays null and Save returns at once.
 */
#include "admin/gdproptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

#include "core/datamodule_sqlserver.h"
#include "database/recordeditor.h"
#include "platform/messagebox.h"
#include "platform/qtext.h"
#include "ui/controls.h"
#include "ui/windowplace.h"

namespace {

// The line breaks are placed by hand. Three of them make four lines, and the constructor turns
// wrapping off and fixes the memo's height at four line spacings, so a text with more lines would
// be cut off unless that height changes too.
const char* const explanation =
    "Contacts anonymisation works by blanking out key fields that can identifiy individuals.  The Contacts Manager "
    "has a built in anonymiser tool which  \n"
    "should to be run manually as required.  The tool will anonymise data for contacts who have had no dealings with "
    "your organisation for a specified \n"
    "perioid of time.  These settings determine how the anonymiser behaves.  It is very important that they are set "
    "up correctly to match your \n"
    "organisation's data requirements.";

// The label starts without a parent. It gets one, and with it an owner, when it is added to a
// layout already installed on a group box.
QLabel* note(const char* text) {
  auto* l = new QLabel(text);
  l->setWordWrap(true);
  l->setFrameShape(QFrame::StyledPanel);
  l->setMargin(6);
  return l;
}

// An age edit between its two labels.
QHBoxLayout* ageLine(const char* before, QLineEdit* edit, const char* after) {
  // Neither the line nor its two captions have a parent here; the caller's addLayout gives them
  // one. The edit comes in already owned by its group box and is only placed.
  auto* line = new QHBoxLayout;
  line->addWidget(new QLabel(before));
  edit->setMaximumWidth(80);
  line->addWidget(edit);
  line->addWidget(new QLabel(after));
  // The stretch takes the spare width, so the captions stay close to the narrow edit instead of
  // drifting apart.
  line->addStretch(1);
  return line;
}

}  // namespace

// Nothing is read from the database here. Each bind call only pairs a control with a column name,
// and values arrive when initialise sets a record.
TForm_GDPROptions::TForm_GDPROptions(QWidget* owner) : QDialog(owner) {
  setObjectName("TForm_GDPROptions");
  setWindowTitle("GDPR and Data Anonymisation Options");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

  auto* contacts = makeControl<QGroupBox>(this, "GroupBox_ContactsAnonymisation");
  contacts->setTitle("Contacts Anonymisation");
  Memo_Explanation = makeControl<QPlainTextEdit>(contacts, "Memo_Explanation");
  Memo_Explanation->setPlainText(explanation);
  Memo_Explanation->setReadOnly(true);
  Memo_Explanation->setFrameShape(QFrame::NoFrame);
  Memo_Explanation->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo_Explanation->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo_Explanation->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo_Explanation->setFocusPolicy(Qt::NoFocus);
  {
    // The memo's background takes the window colour, so with no frame, scroll bars or focus it
    // reads as a plain paragraph and not as something to type in.
    QPalette p = Memo_Explanation->palette();
    p.setColor(QPalette::Base, p.color(QPalette::Window));
    Memo_Explanation->setPalette(p);
    // Room for four lines plus 12 pixels for the margins: a line spacing of 16 gives 4 × 16 + 12 =
    // 76.
    Memo_Explanation->setFixedHeight(Memo_Explanation->fontMetrics().lineSpacing() * 4 + 12);
  }

  CheckBox_RemoveNamePhoneEmail =
      makeControl<QCheckBox>(contacts, "CheckBox_RemoveNamePhoneEmail", "Remove name phone numbers and email address");
  CheckBox_RemoveNamePhoneEmail->setChecked(true);
  CheckBox_RemoveNamePhoneEmail->setEnabled(false);

  // One row per bound tick box. The box field points at the member pointer itself, because the
  // control does not exist until the loop creates it and stores it there. A new option needs a
  // member and a row here, and the rows' order is the order on screen.
  struct Bound {
    QCheckBox** box;
    const char* name;
    const char* caption;
    const char* column;
  };
  const Bound left[] = {
      {&DBCheckBox_RemoveName, "DBCheckBox_RemoveName", "Remove address", "RemoveContactAddress"},
      {&DBCheckBox_RemovePostCode, "DBCheckBox_RemovePostCode", "Remove  post code", "RemoveContactPostCode"},
      {&DBCheckBox_RemoveCompanyName, "DBCheckBox_RemoveCompanyName", "Remove company name (where applicable)",
       "RemoveContactCompanyName"},
      {&DBCheckBox_RemoveRestrictedData, "DBCheckBox_RemoveRestrictedData", "Remove restricted data",
       "RemoveContactRestrictedData"},
      {&DBCheckBox_RemoveContactNotes, "DBCheckBox_RemoveContactNotes",
       "Remove contact notes (includes restricted notes)", "RemoveContactNotes"},
      {&DBCheckBox_DeleteContactAttachments, "DBCheckBox_DeleteContactAttachments", "Delete contact attachments",
       "DeleteContactAttachments"},
  };
  const Bound right[] = {
      {&DBCheckBox_DontAnonymiseCompanies, "DBCheckBox_DontAnonymiseCompanies", "Don't anonymise companies",
       "DontAnonymiseCompanies"},
      {&DBCheckBox_DontAnonymiseGiftAidDonors, "DBCheckBox_DontAnonymiseGiftAidDonors",
       "Don't anonymise Gift Aid donor contacts (recommended)", "DontAnonymiseGiftAidDonors"},
      {&DBCheckBox_ChangeContactGDPRStatus, "DBCheckBox_ChangeContactGDPRStatus",
       "Change contact's GDPR Status when anonymising.", "ChangeContactGDPRStatus"},
  };
  auto* leftColumn = new QVBoxLayout;
  leftColumn->addWidget(CheckBox_RemoveNamePhoneEmail);
  for (const Bound& b : left) {
    *b.box = makeControl<QCheckBox>(contacts, b.name, b.caption);
    // The column comes from the table and not from the control's name; the two can differ, as in
    // the first row, where the box named for the name is bound to the address column.
    binder_.bindCheck(*b.box, b.column);
    leftColumn->addWidget(*b.box);
  }
  leftColumn->addStretch(1);
  auto* rightColumn = new QVBoxLayout;
  for (const Bound& b : right) {
    *b.box = makeControl<QCheckBox>(contacts, b.name, b.caption);
    binder_.bindCheck(*b.box, b.column);
    rightColumn->addWidget(*b.box);
  }
  // Bound while still empty. initialise fills the list before it sets the record, so the entries
  // exist by the time the row's status id has to be shown.
  DBLookupComboBox_NewContactGDPRStatusId = makeControl<QComboBox>(contacts, "DBLookupComboBox_NewContactGDPRStatusId");
  binder_.bindList(DBLookupComboBox_NewContactGDPRStatusId, "fkNewContactGDPRStatusId");
  {
    auto* indented = new QHBoxLayout;
    // The indent shows that the drop-down belongs to the tick box just above it, which also
    // decides whether it is visible.
    indented->addSpacing(24);
    indented->addWidget(DBLookupComboBox_NewContactGDPRStatusId, 1);
    rightColumn->addLayout(indented);
  }
  rightColumn->addStretch(1);

  DBEdit_DefaultContactsInteractionAgeDays = makeControl<QLineEdit>(contacts, "DBEdit_DefaultContactsInteractionAgeDays");
  binder_.bindText(DBEdit_DefaultContactsInteractionAgeDays, "DefaultContactsInteractionAgeDays",
                   RecordBinder::Kind::Integer);

  auto* columns = new QHBoxLayout;
  columns->addLayout(leftColumn, 1);
  columns->addLayout(rightColumn, 1);
  // Constructing the layout on the group box installs it there, so the labels and nested lines
  // added afterwards become the group box's children.
  auto* contactsLayout = new QVBoxLayout(contacts);
  contactsLayout->addWidget(Memo_Explanation);
  contactsLayout->addLayout(columns);
  contactsLayout->addLayout(ageLine("Default last interaction date age for contacts",
                                    DBEdit_DefaultContactsInteractionAgeDays,
                                    "days.  (The cut off date can be changed in the anonymiser tool.)"));
  contactsLayout->addWidget(note("Note: Enable the \"Allow Anonymise Contacts\" operator permission to use the contacts "
                                 "anonymiser.  This is disabled by default."));

  auto* sheets = makeControl<QGroupBox>(this, "GroupBox_ScannedDropSheetsDeletion");
  sheets->setTitle("Scanned Drop Sheets Deletion");
  DBEdit_DefaultDropSheetsAgeDays = makeControl<QLineEdit>(sheets, "DBEdit_DefaultDropSheetsAgeDays");
  binder_.bindText(DBEdit_DefaultDropSheetsAgeDays, "DefaultDropSheetsAgeDays", RecordBinder::Kind::Integer);
  auto* sheetsLayout = new QVBoxLayout(sheets);
  sheetsLayout->addLayout(ageLine("Default date age for drop/day attachments", DBEdit_DefaultDropSheetsAgeDays,
                                  "days.  (The cut off date can be changed in the deletion tool.)"));
  sheetsLayout->addWidget(note("Note: Enable the \"Allow Mass Delete Drop Sheets\" operator permission to use the "
                               "scanned drop sheets deletion tool.  This is disabled by default."));

  auto* tipImage = makeControl<QLabel>(this, "Image_Tip");
  tipImage->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(24, 24));
  auto* tip = makeControl<QLabel>(
      this, "Label_Tip", "Tip: The default contact GDPR status for new contacts is set in the Organisation Options.");
  Button_Save = makeControl<QPushButton>(this, "Button_Save", "Save");
  Button_Save->setDefault(true);
  Button_Cancel = makeControl<QPushButton>(this, "Button_Cancel", "Cancel");
  // A push button in a dialog normally takes over as default when it gets the focus. Turning that
  // off keeps Save the default button even while the focus is on Cancel.
  Button_Cancel->setAutoDefault(false);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(tipImage);
  bottom->addWidget(tip);
  bottom->addStretch(1);
  bottom->addWidget(Button_Save);
  bottom->addWidget(Button_Cancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(contacts);
  layout->addWidget(sheets);
  layout->addStretch(1);
  layout->addLayout(bottom);
  resize(739, 469);

  connect(Button_Save, &QPushButton::clicked, this, [this] { Button_SaveClick(); });
  connect(Button_Cancel, &QPushButton::clicked, this, [this] { Button_CancelClick(); });
  // toggled, unlike clicked, also fires when code changes the box, so the drop-down follows when
  // the binder loads the row's value as well as when the user ticks it.
  connect(DBCheckBox_ChangeContactGDPRStatus, &QCheckBox::toggled, this,
          [this] { DBCheckBox_ChangeContactGDPRStatusClick(); });
  // clicked: a change by the administrator (mouse or keyboard), never one made by code.
  connect(DBCheckBox_DontAnonymiseGiftAidDonors, &QCheckBox::clicked, this,
          [this] { DBCheckBox_DontAnonymiseGiftAidDonorsClick(); });
  centreOverOwner(this, owner);
}

// Covers a dialog destroyed without having been closed through done. The controls are still alive
// at this point, since the base class deletes its children only after this class's members are
// gone.
TForm_GDPROptions::~TForm_GDPROptions() { binder_.setRecord(nullptr); }

// May be called again on the same dialog: the error text, the closing flag, the status list, the
// record and Save's enabled state are all set afresh.
void TForm_GDPROptions::initialise() {
  errorText.clear();
  closing_ = false;
  TDataModule_SQLServer& database = mainDatabase();
  // Detached before anything else, because the binder holds a plain pointer and the assignment to
  // record_ further down destroys any earlier editor. It also means the status list is refilled
  // with no record attached.
  binder_.setRecord(nullptr);
  statuses_.setIdFieldName("ContactGDPRStatusId");
  statuses_.setTextFieldName("ContactGDPRStatusName");
  statuses_.setQuery("SELECT * FROM ContactGDPRStatus ORDER BY ContactGDPRStatusName");
  statuses_.loadFromQuery(database, false, *DBLookupComboBox_NewContactGDPRStatusId, false);
  fillLookupList(*DBLookupComboBox_NewContactGDPRStatusId, statuses_);
  // The whole list shows without scrolling.
  DBLookupComboBox_NewContactGDPRStatusId->setMaxVisibleItems(std::max(1, statuses_.count()));

  record_ = std::make_unique<RecordEditor>(database.openSession(), "GDPROptions", "ContactGDPROptionsId");
  if (!record_->openQuery("SELECT * FROM GDPROptions WHERE ContactGDPROptionsId=1")) {
    // Every database holds the row; without it there is nothing to edit, and Save would add one.
    record_.reset();
    Button_Save->setEnabled(false);
    showMessageBox(this, "", "The GDPR options are missing from the database.", MsgIcon::Error);
  } else {
    Button_Save->setEnabled(true);
    // The binder only borrows the record; record_ keeps the ownership. Whatever replaces or resets
    // record_ has to detach the binder first.
    binder_.setRecord(record_.get());
  }
  // Needed besides the toggled connection, which stays silent when the loaded value equals the
  // box's present state. On a first opening with the option off, the box goes from unticked to
  // unticked, and without this call the drop-down would stay visible.
  updateNewStatusVisibility();
}

// Reads the edits and not the record, checks them in table order and stops at the first failure,
// so one message is kept at a time. It shows nothing itself; Button_SaveClick does that.
bool TForm_GDPROptions::validate() {
  struct Age {
    QLineEdit* edit;
    const char* empty;
    const char* invalid;
  };
  const Age ages[] = {
      {DBEdit_DefaultContactsInteractionAgeDays, "Please enter a contact last interaction date age",
       "Contact last interaction date age is invalid"},
      {DBEdit_DefaultDropSheetsAgeDays, "Please enter a drop/day sheet date age", "Drop/day sheet  date age is invalid"},
  };
  for (const Age& a : ages) {
    const QString text = a.edit->text();
    if (text.trimmed().isEmpty()) {
      errorText = a.empty;
      return false;
    }
    bool whole = false;
    // Surrounding spaces are ignored, so " 30 " counts as 30. "3.5", "abc" and a number too large
    // for an int all fail the conversion and are quoted back as typed. "-5" converts and is
    // refused by the next test, while 0 is accepted.
    const int days = text.trimmed().toInt(&whole);
    if (!whole) {
      // The conversion's refusal, as every integer edit of the program words it.
      errorText = "'" + fromQ(text) + "' is not a valid integer value";
      return false;
    }
    if (days < 0) {
      errorText = a.invalid;
      return false;
    }
  }
  // Clears the message of an earlier failed attempt, so that a passed check leaves no error text
  // behind.
  errorText.clear();
  return true;
}

void TForm_GDPROptions::updateNewStatusVisibility() {
  DBLookupComboBox_NewContactGDPRStatusId->setVisible(DBCheckBox_ChangeContactGDPRStatus->isChecked());
}

void TForm_GDPROptions::Button_SaveClick() {
  // The record is null when the options row was not found, and again once the dialog has closed.
  if (!record_ || !record_->isOpen()) return;
  if (!validate()) {
    showMessageBox(this, "", errorText, MsgIcon::Error, MsgOk);
    return;
  }
  record_->post();  // a refusal leaves here, before the dialog closes
  accept();
}

void TForm_GDPROptions::Button_CancelClick() { reject(); }

void TForm_GDPROptions::DBCheckBox_ChangeContactGDPRStatusClick() { updateNewStatusVisibility(); }

void TForm_GDPROptions::DBCheckBox_DontAnonymiseGiftAidDonorsClick() {
  // clicked arrives after the box has changed, so isChecked is the new state: ticking returns here
  // and only unticking goes on to the question. Any answer but Yes puts the tick back, and since
  // setChecked does not emit clicked, the question is not asked a second time.
  if (closing_ || DBCheckBox_DontAnonymiseGiftAidDonors->isChecked()) return;
  if (showMessageBox(this, "Confirm",
                     "Unticking this option will allow the anonymiser tool to destroy Gift Aid records.  Are you sure "
                     "that you want to do this?",
                     MsgIcon::None, MsgYes | MsgNo) != MsgYes)
    DBCheckBox_DontAnonymiseGiftAidDonors->setChecked(true);
}

// The order matters: the flag goes up first so that the Gift Aid question cannot appear during
// closing, then the binder lets go of the record, and only then is the record destroyed. After a
// successful Save the row has been posted by the time this runs.
void TForm_GDPROptions::FormClose() {
  closing_ = true;
  binder_.setRecord(nullptr);
  record_.reset();  // an unposted change is dropped
}

// accept, reject, the Escape key and the window's close button all lead here. The record is
// released before the base class hides the dialog and reports the result to the caller.
void TForm_GDPROptions::done(int result) {
  FormClose();
  QDialog::done(result);
}
