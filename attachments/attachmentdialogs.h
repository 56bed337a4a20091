#pragma once
// The small dialogs of the attachments manager, each created per use with the manager as owner,
// set up by one call, shown modally and read through its getters:
//
//   TForm_AttachmentEdit           a document's description and date; creates and edits rows of
//                                  attachments and keeps a contact's Gift Aid declaration date
//                                  in step with its "Gift Aid Donor Declaration" documents
//   TForm_AttachmentFileEdit       a file's title
//   TForm_AttachmentDocTemplateEdit  the text of a QuickPick template
//   TForm_AttachmentSettings       the JPEG save quality and display decode size of this computer
//
//   TForm_AttachmentEdit dialog(this);
//   dialog.setup(-1, -1, contactId, false, DateTime::emptyDate());   // a new contact document
//   showModal(dialog);
//   if (dialog.wasSaved()) open(dialog.getAttachmentId());
//
// The description boxes offer the attachment descriptions of the administration and, for drop
// sheets, the vans of the whole day and of each time slot; any typed text is taken.
#include <QDialog>

#include <memory>
#include <string>
#include <vector>

#include "values/datetime.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class RecordBinder;
class RecordEditor;

// The description choices: every attachment description by its sort order; with isDropSheet
// then "-------------- All Day --------------" and every enabled van, and for each enabled time
// slot its heading and one "van - slot" entry per van.
std::vector<std::string> getAttachmentDescriptionChoices(bool isDropSheet);

class TForm_AttachmentEdit : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_AttachmentEdit(QWidget* owner = nullptr);
  ~TForm_AttachmentEdit() override;

  // attachmentId -1: a new document of the item, the contact (the other id -1) or the drop-sheet
  // date (dropSheetDate is used only with isDropSheet; others get today). Otherwise the document
  // of that id, whose other arguments are not used.
  void setup(int attachmentId, int itemId, int contactId, bool isDropSheet, DateTime dropSheetDate);
  // Puts the text into the row's description and the box (a QuickPick document, after setup).
  void setDescription(const std::string& text);
  bool wasSaved() const { return saved; }
  // The saved document's id (a new document's new id); -1 before saving.
  int getAttachmentId() const { return savedAttachmentId; }

  // Writes the row, its files count and, for a contact's declaration document, the contact's
  // declaration date and earlier items, in one transaction; closes when it was kept.
  void Button_SaveClick();

  QLabel* Label_Description = nullptr;
  QComboBox* DBComboBox_AttachmentDescription = nullptr;
  QLabel* Label_Date = nullptr;
  QDateEdit* DateTimePicker_DocDate = nullptr;
  QPushButton* Button_Save = nullptr;
  QPushButton* Button_Cancel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  std::unique_ptr<RecordEditor> record_;
  RecordBinder* binder_ = nullptr;
  int attachmentId = -1;
  int savedAttachmentId = -1;
  bool saved = false;
  bool found_ = false;  // an existing document's row was there
  std::string descriptionBefore_;  // the row's description before the box's text went in
};

class TForm_AttachmentFileEdit : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_AttachmentFileEdit(QWidget* owner = nullptr);
  ~TForm_AttachmentFileEdit() override;

  void setup(int fileId);
  bool wasSaved() const { return saved; }
  void Button_SaveClick();

  QLabel* Label_FileTitle = nullptr;
  QLineEdit* DBEdit_AttachmentDescription = nullptr;
  QPushButton* Button_Save = nullptr;
  QPushButton* Button_Cancel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  std::unique_ptr<RecordEditor> record_;
  RecordBinder* binder_ = nullptr;
  bool saved = false;
  bool found_ = false;
};

class TForm_AttachmentDocTemplateEdit : public QDialog {
  Q_OBJECT
 public:
  // Constructible without a database: the choices are read by setup.
  explicit TForm_AttachmentDocTemplateEdit(QWidget* owner = nullptr);

  void setup(const std::string& templateText, bool isDropSheet);
  // The text in the box, whether or not it is one of the choices.
  std::string getTemplateText() const;
  bool wasSaved() const { return saved; }

  QLabel* Label_Description = nullptr;
  QComboBox* ComboBox_docTempateText = nullptr;
  QPushButton* Button_Save = nullptr;
  QPushButton* Button_Cancel = nullptr;

 private:
  bool saved = false;
};

// "Attachment Settings": the per-computer options jpegSaveQuality and jpegDecodeSize, in memory
// (written with the other per-computer options). "Default" sets the quality to 50 at once; OK
// takes the track bar and the decode size; the close box changes nothing more.
class TForm_AttachmentSettings : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_AttachmentSettings(QWidget* owner = nullptr);

  void loadSettings();

  QLabel* Label_JpegSaveQuality = nullptr;
  QSlider* TrackBar_JpegSaveQuality = nullptr;
  QLabel* Label_Low = nullptr;
  QLabel* Label_High = nullptr;
  QPushButton* Button_DefaultJpegSaveQuality = nullptr;
  QLabel* Label_JpegDecodeSize = nullptr;
  QComboBox* ComboBox_jpegDecodeSize = nullptr;
  QPushButton* Button_OK = nullptr;
};
