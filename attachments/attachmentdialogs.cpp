/*
 * Puts up the dialogs for a document's description and date, a file's title, a quick-pick template
 * text and the JPEG settings. The two that write to the database work on a RecordEditor: setup
 * opens or appends the row, a RecordBinder ties the text box to it, Save posts it and done() drops
 * it. So setup has to run before every showing, as a closed dialog has no row left and its Save
 * returns at once. Callers learn the outcome from `saved` afterwards. The template dialog just
 * hands back its text, and the settings dialog works straight on localOptions.
 */
#include "attachments/attachmentdialogs.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

#include "attachments/attachmentsdata.h"
#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "giftaid/giftaiddeclarations.h"
#include "operators/operator.h"
#include "platform/messagebox.h"
#include "platform/qtext.h"
#include "ui/controls.h"
#include "ui/recordbinder.h"
#include "values/texthelpers.h"

namespace {

// The description that makes a contact's document its Gift Aid declaration; compared exactly.
const std::string kDeclaration = "Gift Aid Donor Declaration";

// The first column called field of every row of the select.
std::vector<std::string> names(const std::string& sql, const char* field) {
  std::vector<std::string> out;
  DataSet ds;
  // A select that reports failure gives the same empty list as one without rows, so the caller
  // shows fewer choices and no error.
  if (mainDatabase().RunSelectQuery(ds, sql))
    for (; !ds.eof(); ds.next()) out.push_back(ds.fieldByName(field).asString());
  return out;
}

// Fills an editable description box with the choices; the drop-down shows them all at once.
void fillChoices(QComboBox& box, bool isDropSheet) {
  // The first item added to an empty box also becomes its current text, so callers put in the
  // wanted text after this, not before.
  box.clear();
  for (const std::string& choice : getAttachmentDescriptionChoices(isDropSheet)) box.addItem(toQ(choice));
  // With 25 choices 25 lines show; the floor of 1 covers an empty list, where the count is 0.
  box.setMaxVisibleItems(std::max(1, box.count()));
}

QComboBox* makeDescriptionBox(QWidget* parent, const char* name) {
  auto* box = makeControl<QComboBox>(parent, name);
  box->setEditable(true);
  // Typed text stays in the edit line; under Qt's default policy, pressing Enter would also add it
  // to the drop-down.
  box->setInsertPolicy(QComboBox::NoInsert);
  box->setMinimumWidth(320);
  return box;
}

// Save (the default button) and Cancel (Escape), right-aligned.
QHBoxLayout* makeSaveCancelRow(QDialog* dialog, QPushButton*& save, QPushButton*& cancel) {
  // The click on Save is left for the dialog to connect, while Cancel is wired here to reject(),
  // which ends in the dialog's own done().
  save = makeControl<QPushButton>(dialog, "Button_Save", "Save");
  save->setDefault(true);
  cancel = makeControl<QPushButton>(dialog, "Button_Cancel", "Cancel");
  // A focused auto-default button takes over the Enter key; with this off, Enter still means Save
  // while Cancel has the focus.
  cancel->setAutoDefault(false);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(save);
  row->addWidget(cancel);
  return row;
}

// For use once the write has failed as a whole, since the text promises that nothing was written.
// The word in `what` goes into the sentence: "file title" gives "The file title was not saved,
// nothing was written."
void saveFailed(QWidget* owner, const std::string& caption, const std::string& what, const std::string& reason) {
  showMessageBox(owner, caption, "The " + what + " was not saved, nothing was written.\n\n" + reason, MsgIcon::Error);
}

}  // namespace

// For a drop sheet the stored descriptions are followed by an all-day block and one block per
// slot. With vans A and B and the slot Morning that adds: the All Day heading, A, B, the Morning
// heading, "A - Morning", "B - Morning". The headings are ordinary entries, so they can be picked
// like the rest.
std::vector<std::string> getAttachmentDescriptionChoices(bool isDropSheet) {
  std::vector<std::string> choices =
      names("EXEC sp_AttachmentDescriptions_selectAttachmentDescriptions", "AttachmentDescription");
  if (!isDropSheet) return choices;
  const std::vector<std::string> vans = names("EXEC sp_vans_selectVans @excludeDisabled=1", "VanName");
  choices.push_back("-------------- All Day --------------");
  choices.insert(choices.end(), vans.begin(), vans.end());
  for (const std::string& slot : names("EXEC sp_DropSlots_selectDropSlots @excludeDisabled=1", "DropSlotName")) {
    choices.push_back("-------------- " + slot + " --------------");
    for (const std::string& van : vans) choices.push_back(van + " - " + slot);
  }
  return choices;
}

// ---- TForm_AttachmentEdit ----

TForm_AttachmentEdit::TForm_AttachmentEdit(QWidget* owner) : QDialog(owner) {
  setObjectName("Form_AttachmentEdit");
  setWindowTitle("Document Properties");
  Label_Description = makeControl<QLabel>(this, "Label_Description", "Description");
  DBComboBox_AttachmentDescription = makeDescriptionBox(this, "DBComboBox_AttachmentDescription");
  Label_Description->setBuddy(DBComboBox_AttachmentDescription);
  Label_Date = makeControl<QLabel>(this, "Label_Date", "Date");
  DateTimePicker_DocDate = makeControl<QDateEdit>(this, "DateTimePicker_DocDate");
  DateTimePicker_DocDate->setCalendarPopup(true);
  DateTimePicker_DocDate->setDisplayFormat("dd/MM/yyyy");
  Label_Date->setBuddy(DateTimePicker_DocDate);
  QHBoxLayout* buttons = makeSaveCancelRow(this, Button_Save, Button_Cancel);

  auto* grid = new QGridLayout;
  grid->addWidget(Label_Description, 0, 0);
  grid->addWidget(DBComboBox_AttachmentDescription, 0, 1);
  grid->addWidget(Label_Date, 1, 0);
  grid->addWidget(DateTimePicker_DocDate, 1, 1, Qt::AlignLeft);
  grid->setColumnStretch(1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addStretch(1);
  layout->addLayout(buttons);

  binder_ = new RecordBinder(this);
  // The binding is to the edit line inside the box, where a picked choice lands as well as typed
  // text. The date has no binding: setup fills the picker and Save copies it back into the row.
  binder_->bindText(DBComboBox_AttachmentDescription->lineEdit(), "AttachmentDescription");
  connect(Button_Save, &QPushButton::clicked, this, [this] { Button_SaveClick(); });
}

TForm_AttachmentEdit::~TForm_AttachmentEdit() = default;

// An id of -1 appends a new row; any other id loads that document. The item, contact and drop
// sheet date go into a new row only, while isDropSheet also decides which choices the box offers.
void TForm_AttachmentEdit::setup(int id, int itemId, int contactId, bool isDropSheet, DateTime dropSheetDate) {
  attachmentId = id;
  // The binder lets go first, because the next line destroys the editor it may still point to from
  // an earlier setup.
  binder_->setRecord(nullptr);
  record_ = std::make_unique<RecordEditor>(mainDatabase().openSession(), "attachments", "AttachmentId");
  if (id == -1) {
    // A document that is not a drop sheet gets today's date here, whatever the caller passed.
    if (!isDropSheet) dropSheetDate = DateTime::now().date();
    setWindowTitle("New Document");
    const DateTime now = DateTime::now();
    record_->append();
    record_->setValue("AttachmentDescription", "New document");
    // Both dates are provisional: Save replaces DateAdded with the moment of saving and DocDate
    // with the picker's date.
    record_->setDateTime("DateAdded", now);
    record_->setDateTime("DocDate", now);
    record_->setValue("ItemId", itemId);
    record_->setValue("ContactId", contactId);
    record_->setValue("IsDropSheet", isDropSheet);
    record_->setDateTime("DropSheetDate", dropSheetDate);
    record_->setValue("FilesCount", 0);
    DateTimePicker_DocDate->setDate(now.toQDate());
    found_ = true;
  } else {
    setWindowTitle("Edit Document Properties");
    // When the row is gone the dialog still opens, showing today's date, and found_ makes Save
    // refuse.
    found_ = record_->openQuery("EXEC sp_attachments_selectAttachments @attachmentId=" + std::to_string(id));
    DateTimePicker_DocDate->setDate((found_ ? record_->asDateTime("DocDate") : DateTime::now()).toQDate());
  }
  // The choices go in before the row is shown: filling the box changes its text.
  fillChoices(*DBComboBox_AttachmentDescription, isDropSheet);
  binder_->setRecord(record_.get());
  // Kept for Save, which logs it and needs it to tell whether the document was a declaration
  // before the edit.
  descriptionBefore_ = record_->asString("AttachmentDescription");
  savedAttachmentId = -1;
  saved = false;
}

// Works between setup and closing, and does nothing otherwise. The text counts as the starting
// description, so the log entry of the save names it as the earlier one.
void TForm_AttachmentEdit::setDescription(const std::string& text) {
  if (!record_ || !record_->isOpen()) return;
  record_->setValue("AttachmentDescription", text);
  binder_->refreshField("AttachmentDescription");
  descriptionBefore_ = text;
}

void TForm_AttachmentEdit::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  DBComboBox_AttachmentDescription->setFocus();
  DBComboBox_AttachmentDescription->lineEdit()->selectAll();
}

// Both accept() and reject() pass through here. The binder is detached before the row is
// destroyed; `saved` and savedAttachmentId stay readable for the caller.
void TForm_AttachmentEdit::done(int result) {
  // Closing drops a row that was never posted.
  binder_->setRecord(nullptr);
  record_.reset();
  QDialog::done(result);
}

void TForm_AttachmentEdit::Button_SaveClick() {
  if (!record_ || !record_->isOpen()) return;
  if (!found_) {
    // Posting would make a new row out of a document another user has removed.
    showMessageBox(this, "Cannot Save Document",
                   "Document ID " + std::to_string(attachmentId) +
                       " no longer exists in the database, it may have been removed by another user.",
                   MsgIcon::Error);
    return;
  }
  const bool isNew = attachmentId == -1;
  const std::string before = descriptionBefore_;
  const db::Value contact = record_->value("ContactId");
  // A null contact becomes -1, which skips the Gift Aid step below.
  const int contactId = contact.isNull() ? -1 : static_cast<int>(contact.toInteger());
  // The row as it stands, put back when the save fails: a rolled-back insert or update must
  // not leave the dialog believing its row is stored.
  const RecordEditor unsaved(*record_);
  int id = -1;
  try {
    // The row, its files count and the Gift Aid changes stand or fall together: an exception
    // before commit() undoes them all.
    TransactionGuard guard(mainDatabase());
    const DateTime now = DateTime::now();
    record_->setDateTime("DocDate", DateTime::fromQDate(DateTimePicker_DocDate->date()));
    record_->setDateTime("DateEdited", now);
    if (isNew) {
      // Set after the `unsaved` copy was taken, so a retry after a failed save gets a new GUID.
      record_->setValue("DocGUID", newGuidString());
      record_->setDateTime("DateAdded", now);
    }
    // A new document's id is the identity of its own insert.
    const int64_t key = record_->post();
    id = isNew ? static_cast<int>(key) : attachmentId;
    updateAttachmentFilesCount(id);
    const std::string stored = record_->asString("AttachmentDescription");
    // Either side of the edit counts. Renaming a declaration to "Letter" matches on `before`,
    // renaming "Letter" to a declaration matches on `stored`, and a change of date alone matches
    // on both.
    if (contactId > 0 && (before == kDeclaration || stored == kDeclaration)) {
      giftaid::updateDeclarationDate(contactId);
      giftaid::applyDeclarationToPreviousItems(contactId);
    }
    guard.commit();
  } catch (const DatabaseError& e) {
    // The binder must be given the replacement, as the editor it knew is destroyed by this
    // assignment. The dialog stays open for another try.
    record_ = std::make_unique<RecordEditor>(unsaved);
    binder_->setRecord(record_.get());
    saveFailed(this, "Cannot Save Document", "document", e.what());
    return;
  }
  // Reported only after the commit, so a failed attempt leaves -1 and false from setup in place.
  savedAttachmentId = id;
  saved = true;
  // Logged with the description from before the edit, for example "Edited document ID 12
  // (Letter)".
  currentOperator.logActivity(std::string(isNew ? "Added document ID " : "Edited document ID ") + std::to_string(id) +
                              " (" + before + ")");
  accept();
}

// ---- TForm_AttachmentFileEdit ----

TForm_AttachmentFileEdit::TForm_AttachmentFileEdit(QWidget* owner) : QDialog(owner) {
  setObjectName("Form_AttachmentFileEdit");
  setWindowTitle("Edit File");
  Label_FileTitle = makeControl<QLabel>(this, "Label_FileTitle", "File Title");
  DBEdit_AttachmentDescription = makeControl<QLineEdit>(this, "DBEdit_AttachmentDescription");
  DBEdit_AttachmentDescription->setMinimumWidth(320);
  Label_FileTitle->setBuddy(DBEdit_AttachmentDescription);
  QHBoxLayout* buttons = makeSaveCancelRow(this, Button_Save, Button_Cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label_FileTitle);
  layout->addWidget(DBEdit_AttachmentDescription);
  layout->addStretch(1);
  layout->addLayout(buttons);

  binder_ = new RecordBinder(this);
  // Despite the name of the box, the field edited is the file's own title, not the document's
  // description.
  binder_->bindText(DBEdit_AttachmentDescription, "FileTitle");
  connect(Button_Save, &QPushButton::clicked, this, [this] { Button_SaveClick(); });
}

TForm_AttachmentFileEdit::~TForm_AttachmentFileEdit() = default;

// Loads an existing file row; unlike the document dialog it has no mode for a new one.
void TForm_AttachmentFileEdit::setup(int fileId) {
  setWindowTitle("Edit File");
  binder_->setRecord(nullptr);
  record_ = std::make_unique<RecordEditor>(mainDatabase().openSession(), "AttachmentFiles", "FileId");
  found_ = record_->openQuery("select * from AttachmentFiles where FileId=" + std::to_string(fileId));
  binder_->setRecord(record_.get());
  saved = false;
}

void TForm_AttachmentFileEdit::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  DBEdit_AttachmentDescription->setFocus();
}

void TForm_AttachmentFileEdit::done(int result) {
  binder_->setRecord(nullptr);
  record_.reset();
  QDialog::done(result);
}

void TForm_AttachmentFileEdit::Button_SaveClick() {
  if (!record_ || !record_->isOpen()) return;
  if (!found_) {
    // Posting would make a file row that belongs to no document.
    showMessageBox(this, "Cannot Save File",
                   "File entry does not exist in database, it may have already been removed by another user.",
                   MsgIcon::Error);
    return;
  }
  // Taken before post() so that a failure can put the row back as it was; a single post needs no
  // transaction guard here.
  const RecordEditor unsaved(*record_);
  try {
    record_->post();
  } catch (const DatabaseError& e) {
    record_ = std::make_unique<RecordEditor>(unsaved);
    binder_->setRecord(record_.get());
    saveFailed(this, "Cannot Save File", "file title", e.what());
    return;
  }
  saved = true;
  accept();
}

// ---- TForm_AttachmentDocTemplateEdit ----

TForm_AttachmentDocTemplateEdit::TForm_AttachmentDocTemplateEdit(QWidget* owner) : QDialog(owner) {
  setObjectName("Form_AttachmentDocTemplateEdit");
  setWindowTitle("QuickPick Template");
  Label_Description = makeControl<QLabel>(this, "Label_Description", "Description");
  ComboBox_docTempateText = makeDescriptionBox(this, "ComboBox_docTempateText");
  Label_Description->setBuddy(ComboBox_docTempateText);
  QHBoxLayout* buttons = makeSaveCancelRow(this, Button_Save, Button_Cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label_Description);
  layout->addWidget(ComboBox_docTempateText);
  layout->addStretch(1);
  layout->addLayout(buttons);
  // Nothing is stored here: the caller checks `saved` and fetches the text with getTemplateText.
  connect(Button_Save, &QPushButton::clicked, this, [this] {
    saved = true;
    accept();
  });
}

void TForm_AttachmentDocTemplateEdit::setup(const std::string& templateText, bool isDropSheet) {
  saved = false;
  // Filling comes first because it changes the edit text, which the next line then sets.
  fillChoices(*ComboBox_docTempateText, isDropSheet);
  ComboBox_docTempateText->setEditText(toQ(templateText));
}

std::string TForm_AttachmentDocTemplateEdit::getTemplateText() const {
  // Gives what stands in the edit line, which need not be one of the choices.
  return fromQ(ComboBox_docTempateText->currentText());
}

// ---- TForm_AttachmentSettings ----

TForm_AttachmentSettings::TForm_AttachmentSettings(QWidget* owner) : QDialog(owner) {
  setObjectName("Form_AttachmentSettings");
  setWindowTitle("Attachment Settings");
  Label_JpegSaveQuality = makeControl<QLabel>(this, "Label_JpegSaveQuality", "JPEG Image Save Quality");
  TrackBar_JpegSaveQuality = makeControl<QSlider>(this, "TrackBar_JpegSaveQuality");
  TrackBar_JpegSaveQuality->setOrientation(Qt::Horizontal);
  // The slider clamps what it is given: a stored quality of 100 shows as 99, and OK then stores
  // 99.
  TrackBar_JpegSaveQuality->setRange(1, 99);
  TrackBar_JpegSaveQuality->setTickPosition(QSlider::TicksBelow);
  TrackBar_JpegSaveQuality->setTickInterval(10);
  TrackBar_JpegSaveQuality->setMinimumWidth(320);
  Label_Low = makeControl<QLabel>(this, "Label_Low", "Low (smaller files)");
  Label_High = makeControl<QLabel>(this, "Label_High", "High (larger files)");
  Button_DefaultJpegSaveQuality = makeControl<QPushButton>(this, "Button_DefaultJpegSaveQuality", "Default");
  Button_DefaultJpegSaveQuality->setAutoDefault(false);
  Label_JpegDecodeSize = makeControl<QLabel>(this, "Label_JpegDecodeSize", "JPEG display resolution");
  ComboBox_jpegDecodeSize = makeControl<QComboBox>(this, "ComboBox_jpegDecodeSize");
  // The position in this list is the stored jpegDecodeSize, from 0 for automatic to 4 for an
  // eighth, so reordering the entries would change the meaning of saved options.
  ComboBox_jpegDecodeSize->addItems({"Automatically adjust for canvas size (default)", "Full size (slowest)",
                                     "Half size", "Quarter size", "Eighth size (fastest)"});
  Label_JpegDecodeSize->setBuddy(ComboBox_jpegDecodeSize);
  Button_OK = makeControl<QPushButton>(this, "Button_OK", "OK");
  Button_OK->setDefault(true);

  auto* quality = new QGridLayout;
  quality->addWidget(Label_JpegSaveQuality, 0, 0, 1, 3);
  quality->addWidget(TrackBar_JpegSaveQuality, 1, 0, 1, 2);
  quality->addWidget(Button_DefaultJpegSaveQuality, 1, 2);
  quality->addWidget(Label_Low, 2, 0, Qt::AlignLeft);
  quality->addWidget(Label_High, 2, 1, Qt::AlignRight);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Button_OK);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(quality);
  layout->addSpacing(8);
  layout->addWidget(Label_JpegDecodeSize);
  layout->addWidget(ComboBox_jpegDecodeSize);
  layout->addSpacing(8);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(Button_DefaultJpegSaveQuality, &QPushButton::clicked, this, [this] {
    // Takes effect at once, without waiting for OK.
    localOptions.jpegSaveQuality = 50;
    TrackBar_JpegSaveQuality->setValue(50);
  });
  connect(Button_OK, &QPushButton::clicked, this, [this] {
    localOptions.jpegSaveQuality = TrackBar_JpegSaveQuality->value();
    const int size = ComboBox_jpegDecodeSize->currentIndex();
    // An index of -1 means no entry is selected; the stored size is then kept.
    if (size >= 0) localOptions.jpegDecodeSize = size;
    accept();
  });
}

// Call before showing: the constructor does not read the options, and OK would otherwise store the
// controls' initial positions.
void TForm_AttachmentSettings::loadSettings() {
  TrackBar_JpegSaveQuality->setValue(localOptions.jpegSaveQuality);
  const int size = localOptions.jpegDecodeSize;
  // Sizes 1 to 4 select their entry and anything else falls back to automatic: 3 shows "Quarter
  // size", 7 shows entry 0.
  ComboBox_jpegDecodeSize->setCurrentIndex(size >= 1 && size <= 4 ? size : 0);
}
