#pragma once
// The attachments manager: the modal window in which an operator sees, creates, edits, merges
// and deletes the documents of one item, one contact or one drop-sheet date, sees the files of
// the selected document in the document viewer, and keeps this computer's QuickPick document
// templates (ready-made descriptions from which a document is made with one click).
//
//   TForm_AttachmentsManager manager(this);
//   manager.openForItemOrContact(itemId, -1);        // or (-1, contactId), or
//   manager.open(-1, -1, true, dropDate);            // the drop sheets of a day
//   showModal(manager);
//
// openAttachmentsManager and openDropSheetAttachments below do exactly that for a caller.
//
// Showing the window checks the "Allow File Attachments" right (with the one-action override);
// when refused the window closes as soon as it has appeared. Closing stores its placement and
// writes the per-computer options with the template lists.
//
// The files (pages) of the selected document are listed on tabs; the one on show is fetched into
// the local cache and shown by the document viewer. A new file (attached from disk, dropped on
// the window or scanned as a JPEG) goes into the cache, then to the server's storage, then into
// a file row; each step that fails stops with a box that names it, keeping what the steps before
// did.
#include <QDialog>
#include <QImage>
#include <QList>
#include <QUrl>

#include <string>
#include <vector>

#include "values/datetime.h"

class QCalendarWidget;
class QFileDialog;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabBar;
class QToolBar;
class QToolButton;
class RecordListView;
class TFrame_EdgeBrowser;
class TImageDisplay;
class TRichTextEdit;

class TForm_AttachmentsManager : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_AttachmentsManager(QWidget* owner = nullptr);
  ~TForm_AttachmentsManager() override;

  // open with the drop-sheet flag off and the date 1980-01-01; the id not meant is -1.
  bool openForItemOrContact(int itemId, int contactId);
  // Prepares the window: drop-sheet mode with the flag, else contact mode when itemId is -1,
  // else item mode. False, with the lists empty and nothing to act on, when item mode finds no
  // item.
  bool open(int itemId, int contactId, bool isDropSheet, DateTime dropSheetDate);

  // Fills the documents list of the mode, keeping the selection and scroll position when asked
  // (else the first row becomes current and selected), then shows the files when asked.
  void refreshDocuments(bool keepSelection, bool loadFiles);
  // Shows the selected document's files, the one at that tab on show.
  void loadFiles(int tabIndex);
  // Makes the document's row current and selected (no row current when it is not listed).
  void selectDocument(int documentId, bool loadFiles);
  // The first selected document (top to bottom); -1 when none.
  int getSelectedDocumentId() const;
  std::string getSelectedDocumentName() const;
  // The "Ident" of the row; -1 for row -1.
  int getDocumentIdAt(int row) const;
  int getCurrentFileId() const { return currentFileId; }
  void fillTemplateList(bool keepIndex);
  // The per-computer template list of the mode becomes the window's; then every per-computer
  // option is written.
  void saveTemplates();
  void showDropSheetCaption();

  // The document viewer: shows the cached file (or, when its download failed, says so) and sets
  // whether printFile may print it.
  void renderAttachmentFile(const std::string& localPath, const std::string& dateAdded, bool downloadFailed);
  bool isPrintable() const { return printable; }

  void mergeSelectedDocuments();

  // The file operations on the selected document and the file on show.
  // Copies the file (asked for in "Attach File" when the path is empty) into the document.
  void attachExistingFile(const std::string& path);
  // Files dropped on the window: exactly one local file is attached; several attach nothing.
  // Nothing is taken unless the window accepts drops (shown to an operator with the right).
  void onDropFiles(const QList<QUrl>& files);
  // Scans a page and adds it as a JPEG at the per-computer save quality.
  void scanToDocument();
  // Copies the cached file to a place the operator chooses.
  void exportFile();
  // Prints the picture or rich text on show on the regular printer.
  void printFile();
  // Opens the cached file in the desktop's program for its type; both verbs ("Open" and "open")
  // open it. A file that can run code is not opened.
  void openFileWithShell(const std::string& verb);
  void editFileTitle();
  void deleteFile();
  void moveFileLeft();
  void moveFileRight();
  // "Fix Titles": every file titled "Page n", or the name it was attached from.
  void fixFileTitles();

  // The form's handlers.
  void FormShow();
  void FormClose();
  // Escape closes the window; true when the key was taken.
  bool FormKeyPress(const QKeyEvent& key);
  void ToolButton_NewAttachmentClick();
  void ToolButton_EditDocumentPropertiesClick();
  void ToolButton_DeleteSelectedDocumentsClick();
  void ToolButton_SettingsClick();
  void ToolButton_RefreshClick();
  void RzListView_DocsSelectItem();
  void TabControl_FileChange(int index);
  void MonthCalendar_DropSheetDateClick();
  void ToolButton_CreateDocumentFromQuickPickTemplateClick();
  void ToolButton_AddQuickPickTemplateClick();
  void ToolButton_EditQuickPickTemplateClick();
  void ToolButton11Click();
  void ToolButton_MoveQuickPickTemplateUpClick();
  void ToolButton_MoveQuickPickTemplateDownClick();
  void Panel_ViewerDblClick() { openFileWithShell("Open"); }
  void Image_DisplayDblClick() { openFileWithShell("Open"); }
  void Label_UnsupportedFileTypeClick() { openFileWithShell("open"); }

  QToolBar* ToolBar1 = nullptr;
  QToolButton* ToolButton_NewAttachment = nullptr;
  QToolButton* ToolButton_EditDocumentProperties = nullptr;
  QToolButton* ToolButton_DeleteSelectedDocuments = nullptr;
  QToolButton* ToolButton_MergeDocuments = nullptr;
  QToolButton* ToolButton_Settings = nullptr;
  QToolButton* ToolButton_Refresh = nullptr;
  QToolButton* ToolButton_Exit = nullptr;

  QCalendarWidget* MonthCalendar_DropSheetDate = nullptr;
  QGroupBox* GroupBox_Documents = nullptr;
  RecordListView* RzListView_Docs = nullptr;

  QGroupBox* GroupBox_QuickPickTemplates = nullptr;
  QListWidget* ListBox_QuickPickTemplates = nullptr;
  QToolBar* ToolBar_QuickPickTemplates = nullptr;
  QToolButton* ToolButton_AddQuickPickTemplate = nullptr;
  QToolButton* ToolButton_EditQuickPickTemplate = nullptr;
  QToolButton* ToolButton11 = nullptr;
  QToolButton* ToolButton_MoveQuickPickTemplateUp = nullptr;
  QToolButton* ToolButton_MoveQuickPickTemplateDown = nullptr;
  QToolButton* ToolButton_CreateDocumentFromQuickPickTemplate = nullptr;

  QGroupBox* GroupBox_Files = nullptr;
  // The file tool bar: attach, scan, reload, open, export, print, retitle and delete a file.
  QToolBar* ToolBar_Files = nullptr;
  QToolButton* ToolButton_AttachFile = nullptr;
  QToolButton* ToolButton_ScanFile = nullptr;
  QToolButton* ToolButton_RefreshFile = nullptr;
  QToolButton* ToolButton_ViewFile = nullptr;
  QToolButton* ToolButton_DownloadFile = nullptr;
  QToolButton* ToolButton_PrintFile = nullptr;
  QToolButton* ToolButton_EditFile = nullptr;
  QToolButton* ToolButton_DeleteFile = nullptr;
  QLabel* Panel_DocName = nullptr;
  QTabBar* TabControl_File = nullptr;
  QWidget* Panel_Viewer = nullptr;
  TImageDisplay* Image_Display = nullptr;
  TRichTextEdit* JvRichEdit_Display = nullptr;
  TFrame_EdgeBrowser* Frame_EdgeBrowser1 = nullptr;
  QLabel* Label_UnsupportedFileType = nullptr;
  QLabel* Label_CannotDownloadFile = nullptr;
  QLabel* Label_FileType = nullptr;
  QPlainTextEdit* Memo_FileProperties = nullptr;
  QPushButton* Button_MoveFileUp = nullptr;
  QPushButton* Button_MoveFileDown = nullptr;
  QPushButton* Button_FixFileTitles = nullptr;
  QLabel* Label_NoFiles = nullptr;
  QLabel* Label_NoDocSelected = nullptr;
  // "Attach File" and "Export Attachment File", made at their first use.
  QFileDialog* OpenDialog_AddFile = nullptr;
  QFileDialog* SaveDialog_ExportFile = nullptr;
  // Receives the scanned page.
  QImage Image_Scan;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void buildToolBar();
  QWidget* buildDocumentsColumn();
  QWidget* buildFilesColumn();
  // A document made with the document dialog, described by the template text when one is given.
  void createDocument(const std::string* templateText);
  // The selected template's index; -1 when none.
  int selectedTemplate() const;
  // The documents list, its tools and the templates; off while item mode has no item.
  void setDocumentToolsEnabled(bool enabled);
  // Shows one of the viewer's controls filling the viewer, the others hidden.
  void fillViewer(QWidget* viewer);
  // The tabs with the viewer and the file's details, or in their place "No files...".
  void showFileTabs(bool shown);
  // The steps of a new file after the cache, shared by attaching and scanning: the cached copy
  // sent to the server's storage, then the file row; each false after the box that says so.
  bool uploadNewFile(const std::string& storedName);
  bool addFileRow(int document, const std::string& storedName, const std::string& title,
                  const std::string& sourceFilename);
  // The document's files listed again with the last one on show.
  void showLastFile(int document);
  // The local path of a stored file's cached copy; false when the stored name would lead out of
  // the document's cache folder.
  bool cachedFilePath(const std::string& storedName, std::string& path) const;
  // Moves the file on show one place left (-1) or right (+1), in one transaction.
  void moveFile(int step);

  int itemId = -1;
  int contactId = -1;
  bool isDropSheet = false;
  DateTime dropSheetDate;  // 0 until opened
  std::string serverSubfolder;
  std::string cacheFolder;
  int currentFileId = -1;
  bool printable = false;
  std::vector<std::string> templates;
  bool tabChangeGuard = false;
  bool listUpdateGuard = false;
  bool itemMissing = false;  // item mode found no item: nothing to act on
  bool closed_ = false;
};

// Opens the manager modally on an item's (contactId -1) or a contact's (itemId -1) documents,
// owned by owner, and frees it.
void openAttachmentsManager(QWidget* owner, int itemId, int contactId);
// Opens the manager modally on the drop-sheet documents of the day, owned by owner, and frees it.
void openDropSheetAttachments(QWidget* owner, DateTime dropSheetDate);
