// The file operations of the attachments manager: the selected document's files on tabs, the
// one on show fetched into the local cache and shown; attaching a file from disk or dropped on
// the window, scanning a page as a JPEG, exporting, printing, opening, retitling, deleting and
// moving files, and titling them all at once.
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMetaObject>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QSaveFile>
#include <QSignalBlocker>
#include <QTabBar>
#include <QUrl>

#include <algorithm>
#include <exception>
#include <vector>

#include "attachments/attachmentdialogs.h"
#include "attachments/attachmentsdata.h"
#include "attachments/attachmentsmanager.h"
#include "attachments/imagedisplay.h"
#include "attachments/localcache.h"
#include "attachments/twainclass.h"
#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "database/databaseerror.h"
#include "operators/operator.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/outputsink.h"
#include "platform/printerchoice.h"
#include "platform/qtext.h"
#include "platform/richtext.h"
#include "platform/shellopen.h"
#include "printing/printjob.h"
#include "ui/controls.h"
#include "ui/recordlist.h"
#include "values/datetimetext.h"
#include "values/sqlbuilders.h"
#include "values/utilities.h"

namespace {

const char* const kCannotCopyFile = "Cannot Copy File";
// Shown when copyIntoCache itself reports a failure; kCopyMissing is for a copy that reported
// success but left no file in the cache.
const char* const kCopyRaised =
    "The file could not be copied from its original source.  Ensure that you have sufficient file permissions to "
    "read the source file and write to the 'files' folder.  Also check that the source file is not in use by "
    "another user.";
const char* const kCopyMissing =
    "File copy failed.  Ensure that you have sufficient file permissions to read the source file and write to "
    "the 'files' folder.  Also check that the source file is not in use by another user.";
const char* const kCannotPrint = "Cannot Print";
const char* const kFileTooLarge = "File Too Large";

// The permissions are given to the open call that creates the file, so it doesn't first exist with
// wider ones. Group and others get none.
constexpr QFileDevice::Permissions kPrivateFile =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;

// One row of the document's file list. The rows are gathered before the tabs are touched, so a
// row's position in the vector is also its tab index.
struct FileRow {
  int fileId = -1;
  std::string fileName;
  std::string fileTitle;
  DateTime dateAdded;
};

// The name behind the path's last "/" or "\".
std::string nameOf(const std::string& path) {
  // Both separators are searched whatever the platform, so "C:\scans\Invoice.PDF" and
  // "/home/scans/Invoice.PDF" both give "Invoice.PDF". A path that ends in a separator gives an
  // empty name.
  const size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The name's extension with its dot, lower-cased; empty when it has none.
std::string suffixOf(const std::string& name) {
  // Only the last dot counts: "plan.tar.GZ" gives ".gz", "README" gives nothing and ".profile"
  // gives the whole name. Pass a bare name, not a path, since a dot in a folder name would be
  // taken as the start of the extension.
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : fromQ(toQ(name.substr(dot)).toLower());
}

// Copies the file into a new cache file, readable and writable by this user only. Never over a
// file already there, nor through a link planted in its place; a copy that breaks off is
// removed. False with the reason.
bool copyIntoCache(const QString& source, const QString& target, std::string& reason) {
  // A folder is refused here as well as a missing path, with the same reason text.
  if (!QFileInfo(source).isFile()) {
    reason = "there is no file at " + fromQ(source);
    return false;
  }
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) {
    reason = fromQ(in.errorString());
    return false;
  }
  QFile out(target);
  // NewOnly makes the open fail when the name is already taken. That failure returns without a
  // remove, because the file there is not this call's own.
  if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly, kPrivateFile)) {
    reason = fromQ(out.errorString());
    return false;
  }
  // Copying in blocks of 64 KB keeps memory use flat however large the source is.
  char buffer[64 * 1024];
  for (;;) {
    const qint64 got = in.read(buffer, sizeof buffer);
    if (got == 0) break;
    // A short write counts as a failure, just like a read error. From here on the target was
    // created by this call, so it may be closed and removed.
    if (got < 0 || out.write(buffer, got) != got) {
      reason = fromQ(got < 0 ? in.errorString() : out.errorString());
      out.close();
      out.remove();
      return false;
    }
  }
  // QFile buffers its writes, so a full disk may only show up when the buffer is flushed. Without
  // this check a truncated copy could be reported as good.
  if (!out.flush()) {
    reason = fromQ(out.errorString());
    out.close();
    out.remove();
    return false;
  }
  return true;
}

// Writes the bytes as a new cache file, for this user only. False with the reason.
bool writeNewCacheFile(const QString& target, const QByteArray& bytes, std::string& reason) {
  QFile out(target);
  if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly, kPrivateFile)) {
    reason = fromQ(out.errorString());
    return false;
  }
  // The flush runs only if the whole array was accepted, and either failure removes the partial
  // file, as in copyIntoCache.
  if (out.write(bytes) != bytes.size() || !out.flush()) {
    reason = fromQ(out.errorString());
    out.close();
    out.remove();
    return false;
  }
  return true;
}

// The single local file of a drop; empty for none, several or an address that is no file here.
QString singleLocalFile(const QList<QUrl>& urls) {
  // The size test comes first, so front() is never called on an empty list.
  if (urls.size() != 1 || !urls.front().isLocalFile()) return {};
  return urls.front().toLocalFile();
}

// The file's FileName as the procedure (called with @fileId) gives it; false when the row is gone.
bool readStoredName(const char* procedure, int fileId, std::string& name) {
  // Both procedures used with this helper take the same parameter and return a FileName column,
  // which lets exporting and opening share it. On false, name is left as it was.
  StoredProc sp;
  sp.setProcedure(procedure);
  sp.addInteger("fileId", fileId);
  DataSet ds;
  if (!mainDatabase().selectRow(ds, sp.getText())) return false;
  name = ds.fieldByName("FileName").asString();
  return true;
}

}  // namespace

// ---- the files of the selected document ----

void TForm_AttachmentsManager::showFileTabs(bool shown) {
  // The tab bar, viewer, properties and type label switch together, and the "no files" label is
  // their opposite, so exactly one of the two states is set.
  for (QWidget* w : std::initializer_list<QWidget*>{TabControl_File, Panel_Viewer, Memo_FileProperties, Label_FileType})
    w->setVisible(shown);
  Label_NoFiles->setVisible(!shown);
}

// Rebuilds the whole file area from the current document selection. Other operations end with this
// call after a change, so a caller that refreshes the document list must restore the selection
// first.
void TForm_AttachmentsManager::loadFiles(int tabIndex) {
  // Cleared before anything else, so that each early return below leaves no current file.
  // Exporting, opening, retitling, deleting and moving all stop when it is -1.
  currentFileId = -1;
  Label_NoDocSelected->hide();
  // Two or more selected documents have no single file list to show, so this is settled before
  // asking for the selected document's id.
  if (RzListView_Docs->selectedCount() >= 2) {
    GroupBox_Files->hide();
    Label_NoDocSelected->setText("Multiple documents selected.");
    Label_NoDocSelected->show();
    Panel_DocName->setText("Multiple documents selected.");
    return;
  }
  const int document = getSelectedDocumentId();
  if (document == -1) {
    GroupBox_Files->hide();
    Label_NoDocSelected->setText("No document selected.  Select or create a document to view or attach files.");
    Label_NoDocSelected->show();
    Panel_DocName->setText("No document selected");
    return;
  }
  GroupBox_Files->show();
  Panel_DocName->setText(toQ(getSelectedDocumentName()));

  StoredProc sp;
  sp.setProcedure("sp_AttachmentFiles_selectAttachmentFilesForDoc");
  sp.addInteger("docId", document);
  std::vector<FileRow> files;
  DataSet ds;
  if (mainDatabase().RunSelectQuery(ds, sp.getText())) {
    // The column positions are looked up once, before the loop, rather than by name for each row.
    const int id = ds.findField("FileId"), name = ds.findField("FileName"), title = ds.findField("FileTitle"),
              added = ds.findField("DateAdded");
    for (; !ds.eof(); ds.next())
      files.push_back({ds.field(id).asInteger(), ds.field(name).asString(), ds.field(title).asString(),
                       ds.field(added).asDateTime()});
  }
  GroupBox_Files->setTitle("Files/Pages (" + QString::number(files.size()) + ")");

  // Removing and adding tabs changes the tab bar's current index and would emit its signals.
  // Blocking them, with tabChangeGuard raised as well, keeps the rebuild from being taken for the
  // operator choosing a tab.
  const QSignalBlocker quiet(TabControl_File);
  tabChangeGuard = true;
  while (TabControl_File->count() > 0) TabControl_File->removeTab(0);
  // This return must come before the clamp below: with no files its upper bound would be -1, under
  // the lower bound of 0, which std::clamp does not allow.
  if (files.empty()) {
    tabChangeGuard = false;
    showFileTabs(false);
    return;
  }
  showFileTabs(true);
  for (const FileRow& f : files) TabControl_File->addTab(toQ(f.fileTitle));
  // An index left over from before (another user removed files meanwhile) shows the nearest file.
  const int shown = std::clamp(tabIndex, 0, static_cast<int>(files.size()) - 1);
  // The clamped index picks the file: with 3 files a tabIndex of 4 shows index 2, and -1 shows
  // index 0.
  const FileRow& file = files[static_cast<size_t>(shown)];
  currentFileId = file.fileId;
  // Stays false both when the download returns false and when it throws. The exception is only
  // logged, and the file is still passed to renderAttachmentFile, whose last argument tells it
  // that the fetch did not succeed.
  bool fetched = false;
  try {
    fetched = downloadFileToCache(serverSubfolder + file.fileName);
  } catch (const std::exception& e) {
    writeOutputColoured("Unable to download " + serverSubfolder + file.fileName + ": " + e.what(), clRed);
  }
  renderAttachmentFile(cacheFolder + file.fileName, dateToSqlText(file.dateAdded), !fetched);
  // The first tab added became the current one, so the wanted tab is selected here, while signals
  // are still blocked and the guard is still up.
  TabControl_File->setCurrentIndex(shown);
  tabChangeGuard = false;
}

bool TForm_AttachmentsManager::cachedFilePath(const std::string& storedName, std::string& path) const {
  // A stored name is one name in the document's folder; anything else is not followed.
  if (storedName.empty() || storedName == "." || storedName == ".." || nameOf(storedName) != storedName) {
    // Reached for an empty name, "." or "..", or a name with a separator in it: "../x.pdf" is
    // refused because nameOf gives "x.pdf", which differs. path is not changed then.
    writeOutput("Cannot use " + storedName + " because it names a place outside the local cache.");
    return false;
  }
  path = cacheFolder + storedName;
  return true;
}

// Used after a file was added. The count is read afresh and turned into a zero-based tab index, so
// a document that now has 5 files opens at index 4. The document is selected again before
// loadFiles, which works from the selection.
void TForm_AttachmentsManager::showLastFile(int document) {
  refreshDocuments(false, false);
  selectDocument(document, false);
  loadFiles(countAttachmentFiles(document) - 1);
}

// Expects the file to be in the cache under storedName already, since both the size check and the
// upload work on that copy. For a scanned page this is the only size check; an attached file was
// also checked at its source.
bool TForm_AttachmentsManager::uploadNewFile(const std::string& storedName) {
  const std::string tooLarge =
      uploadTooLargeText(serverSubfolder + storedName, QFileInfo(toQ(cacheFolder + storedName)).size());
  if (!tooLarge.empty()) {
    showMessageBox(this, kFileTooLarge, tooLarge, MsgIcon::Error);
    return false;
  }
  // An upload can fail by returning false or by throwing. Both end in the same box, but only an
  // exception supplies a reason for its second line.
  bool uploaded = false;
  std::string reason;
  try {
    uploaded = uploadFileFromCache(serverSubfolder + storedName);
  } catch (const std::exception& e) {
    reason = e.what();
    writeOutputColoured("Unable to upload " + serverSubfolder + storedName + ": " + reason, clRed);
  }
  if (!uploaded)
    showMessageBox(this, "File Upload Failed",
                   "The file could not be uploaded to the server." + (reason.empty() ? std::string() : "\n" + reason),
                   MsgIcon::Error);
  return uploaded;
}

bool TForm_AttachmentsManager::addFileRow(int document, const std::string& storedName, const std::string& title,
                                          const std::string& sourceFilename) {
  // An empty storedName skips the database and leaves the id at -1, so it falls into the same
  // error box as a failed insert. Callers use this to report that no name could be made for the
  // document.
  int fileId = -1;
  if (!storedName.empty()) {
    try {
      fileId = createAttachmentFile(document, storedName, title, sourceFilename);
    } catch (const DatabaseError& e) {
      writeOutputColoured(std::string("Unable to add the file entry: ") + e.what(), clRed);
    }
  }
  if (fileId == -1)
    showMessageBox(this, "Cannot Add File Entry", "Error adding file entry to database.", MsgIcon::Error);
  return fileId != -1;
}

// ---- attaching, dropping and scanning ----

void TForm_AttachmentsManager::attachExistingFile(const std::string& givenPath) {
  // The id is taken once, before any dialog opens, and used for the name, the row and the log, so
  // all of them refer to the same document. The steps run copy, upload, row: a row is added only
  // after its file has reached the server.
  const int document = getSelectedDocumentId();
  if (document == -1) return;
  std::string path = givenPath;
  if (path.empty()) {
    // The dialog is created on first use and kept, so later attachments reuse the same object.
    if (!OpenDialog_AddFile) {
      OpenDialog_AddFile = makeControl<QFileDialog>(this, "OpenDialog_AddFile");
      OpenDialog_AddFile->setWindowTitle("Attach File");
      OpenDialog_AddFile->setAcceptMode(QFileDialog::AcceptOpen);
      OpenDialog_AddFile->setFileMode(QFileDialog::ExistingFile);
      OpenDialog_AddFile->setNameFilter("All Files (*)");
      OpenDialog_AddFile->setOption(QFileDialog::DontUseNativeDialog, true);
    }
    if (showModal(*OpenDialog_AddFile) != QDialog::Accepted || OpenDialog_AddFile->selectedFiles().isEmpty()) return;
    path = fromQ(OpenDialog_AddFile->selectedFiles().front());
  }
  // The title keeps the original name and its case, while the stored name takes only the
  // lower-cased extension: "Invoice.PDF" is titled "Invoice.PDF" and its stored name is made with
  // ".pdf".
  const std::string title = nameOf(path);
  const std::string storedName = makeAttachmentFileName(document, suffixOf(title));
  // No name: the document is gone (another user deleted it), no file entry can be made for it.
  if (storedName.empty()) {
    addFileRow(document, storedName, title, path);
    return;
  }
  // A file the server would refuse is not read at all.
  const std::string tooLarge = uploadTooLargeText(serverSubfolder + storedName, QFileInfo(toQ(path)).size());
  if (!tooLarge.empty()) {
    showMessageBox(this, kFileTooLarge, tooLarge, MsgIcon::Error);
    return;
  }
  createLocalCacheFolders();
  const std::string cachedPath = cacheFolder + storedName;
  std::string reason;
  if (!copyIntoCache(toQ(path), toQ(cachedPath), reason)) {
    writeOutputColoured("Unable to copy " + path + " to " + cachedPath + ": " + reason, clRed);
    showMessageBox(this, kCannotCopyFile, kCopyRaised, MsgIcon::Error);
    return;
  }
  // The copy reported success, but the upload reads the file from disk, so its presence is
  // confirmed first.
  if (!QFileInfo(toQ(cachedPath)).isFile()) {
    showMessageBox(this, kCannotCopyFile, kCopyMissing, MsgIcon::Error);
    return;
  }
  if (!uploadNewFile(storedName)) return;
  if (!addFileRow(document, storedName, title, path)) return;
  showLastFile(document);
  currentOperator.logActivity("Added existing file " + path + " to document ID " + std::to_string(document));
}

void TForm_AttachmentsManager::onDropFiles(const QList<QUrl>& files) {
  // Taken only while the window is shown to an operator with the right.
  if (!acceptDrops()) return;
  const QString file = singleLocalFile(files);
  // The empty check matters: attachExistingFile takes an empty path as a request to show the file
  // dialog, so a drop of several files would otherwise open it.
  if (!file.isEmpty()) attachExistingFile(fromQ(file));
}

// A drag is accepted only if it carries exactly one local file, so a drag of two files or a web
// address shows as refused before it is dropped.
void TForm_AttachmentsManager::dragEnterEvent(QDragEnterEvent* event) {
  if (acceptDrops() && event->mimeData() && !singleLocalFile(event->mimeData()->urls()).isEmpty())
    event->acceptProposedAction();
  else
    event->ignore();
}

// Repeats the test made on entry, because each move over the window is accepted or ignored by its
// own event.
void TForm_AttachmentsManager::dragMoveEvent(QDragMoveEvent* event) {
  if (acceptDrops() && event->mimeData() && !singleLocalFile(event->mimeData()->urls()).isEmpty())
    event->acceptProposedAction();
  else
    event->ignore();
}

void TForm_AttachmentsManager::dropEvent(QDropEvent* event) {
  // Only the presence of addresses is tested here; onDropFiles decides whether they come down to a
  // single local file.
  if (!acceptDrops() || !event->mimeData() || !event->mimeData()->hasUrls()) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  // Attached once the drop has ended: the boxes of the attachment must not hold the desktop's drag.
  const QList<QUrl> files = event->mimeData()->urls();
  // The list is captured by value, since the event and its data are gone by the time the queued
  // call runs. Passing this as the context drops the call if the window is destroyed first.
  // onDropFiles tests acceptDrops() again, as the state may have changed in between.
  QMetaObject::invokeMethod(this, [this, files] { onDropFiles(files); }, Qt::QueuedConnection);
}

void TForm_AttachmentsManager::scanToDocument() {
  const int document = getSelectedDocumentId();
  if (document == -1) return;
  // The null test must come first, as the scanner object may not exist at all.
  if (!twainScanner || !twainScanner->isLoaded()) {
    showMessageBox(this, "No Twain Device",
                   "No Twain devices are connected.  Connect a Twain device and restart the software.",
                   MsgIcon::Error);
    return;
  }
  // The page lands in Image_Scan, which is encoded below. A stored name is asked for only after
  // the scan succeeded.
  if (!twainScanner->acquireImage(Image_Scan)) {
    showMessageBox(this, "", twainScanner->getLastError(), MsgIcon::Error);
    return;
  }
  const std::string storedName = makeAttachmentFileName(document, ".jpg");
  if (storedName.empty()) {
    addFileRow(document, storedName, "", "");
    return;
  }
  createLocalCacheFolders();
  const std::string cachedPath = cacheFolder + storedName;
  std::string reason;
  // The configured quality is forced into 1 to 99 before use, so a setting of 0 becomes 1 and 100
  // becomes 99.
  const QByteArray jpeg = jpeg::encode(Image_Scan, std::clamp(localOptions.jpegSaveQuality, 1, 99), &reason);
  // An empty array means the encoding failed, and then no file is created. reason is filled by
  // whichever of the two steps failed.
  if (jpeg.isEmpty() || !writeNewCacheFile(toQ(cachedPath), jpeg, reason)) {
    writeOutputColoured("Unable to save the scanned image: " + reason, clRed);
    showMessageBox(this, "", "Unable to save scanned image to " + cachedPath, MsgIcon::Error);
    return;
  }
  if (!uploadNewFile(storedName)) return;
  // Counted before the row is added, hence the + 1: a document with 3 files gets "Page 4". The
  // number follows the count, not the titles already in use.
  const std::string title = "Page " + std::to_string(countAttachmentFiles(document) + 1);
  if (!addFileRow(document, storedName, title, "")) return;
  showLastFile(document);
  currentOperator.logActivity("Added file from scanner/camera to document ID " + std::to_string(document));
}

// ---- exporting, printing and opening ----

void TForm_AttachmentsManager::exportFile() {
  // The id is held in a local so that the file exported is the one on show when the command was
  // given, even if the selection changes while the dialog is open.
  const int file = currentFileId;
  if (file == -1) return;
  std::string storedName;
  if (!readStoredName("sp_AttachmentFiles_selectAttachmentFiles", file, storedName)) return;

  if (!SaveDialog_ExportFile) {
    SaveDialog_ExportFile = makeControl<QFileDialog>(this, "SaveDialog_ExportFile");
    SaveDialog_ExportFile->setWindowTitle("Export Attachment File");
    SaveDialog_ExportFile->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog_ExportFile->setOption(QFileDialog::DontUseNativeDialog, true);
  }
  // The stored name is offered afresh each time, since the dialog is reused and would otherwise
  // still hold the last export's name.
  SaveDialog_ExportFile->selectFile(toQ(nameOf(storedName)));
  if (showModal(*SaveDialog_ExportFile) != QDialog::Accepted || SaveDialog_ExportFile->selectedFiles().isEmpty())
    return;
  const QString target = SaveDialog_ExportFile->selectedFiles().front();

  // Written beside the target and put in its place once whole: a copy that fails leaves the
  // file that was there.
  std::string source;
  // Stays false unless the commit succeeds, so an unusable stored name, a failed open, a broken
  // copy and a failed commit all end in the same box.
  bool copied = false;
  if (cachedFilePath(storedName, source)) {
    QFile in(toQ(source));
    QSaveFile out(target);
    if (in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly)) {
      char buffer[64 * 1024];
      qint64 got = 0;
      while ((got = in.read(buffer, sizeof buffer)) > 0)
        if (out.write(buffer, got) != got) break;
      // got tells how the loop ended: 0 is the end of the file, negative a read error, positive a
      // failed write. Only 0 commits. An empty file gives 0 on the first read and is exported as
      // an empty file. Without a commit QSaveFile discards its temporary file.
      if (got == 0) copied = out.commit();
    }
    if (!copied) writeOutputColoured("Unable to export " + source + " to " + fromQ(target) + ": " +
                                         fromQ(in.error() != QFileDevice::NoError ? in.errorString() : out.errorString()),
                                     clRed);
  }
  if (!copied) {
    showMessageBox(this, "Cannot Export File",
                   "The file could not be exported, make sure that you have sufficient file permissions to write to "
                   "the destination folder and that the target file does not already exist and is read only",
                   MsgIcon::Error);
    return;
  }
  // Clears the read-only mark on the exported file, so the operator can edit or replace it.
  setFileReadOnly(fromQ(target), false);
  showMessageBox(this, "File Exported", "File exported successfully", MsgIcon::Information);
}

void TForm_AttachmentsManager::printFile() {
  // isHidden() reports whether the widget itself was hidden, as showFileTabs does when a document
  // has no files. isVisible() would also be false merely because a parent is not on screen.
  if (TabControl_File->isHidden()) {
    showMessageBox(this, kCannotPrint, "Nothing to print", MsgIcon::Error);
    return;
  }
  if (!printable) {
    showMessageBox(this, kCannotPrint,
                   "This file cannot be printed directly, click 'Open' to open the file using it's associated "
                   "program and to print.",
                   MsgIcon::Error);
    return;
  }
  // The viewer that is not hidden decides how to print: a picture goes through PrintJobClass, rich
  // text through the text control's own print.
  if (!Image_Display->isHidden()) {
    PrintJobClass job;
    // The job is named after the current tab. On failure the error is compared with an exact text
    // to recognise a cancelled choice, so the wording here and in the job class must stay the
    // same.
    if (!job.beginJob(localOptions.regularPrinterName, localOptions.regularPrinterAsk,
                      fromQ(TabControl_File->tabText(TabControl_File->currentIndex())), false, false,
                      localOptions.regularPrinterLandscape)) {
      // A printer choice the operator cancelled needs no box.
      if (job.getLastError() != "No printer was selected")
        showMessageBox(this, kCannotPrint, job.getLastError(), MsgIcon::Error);
      return;
    }
    const QImage& picture = Image_Display->picture();
    PrintRect rect;
    // rect is worked out from the picture's pixel size and the job's page, so this needs a job
    // that has begun and must come before drawImage.
    job.fitRectToPage(rect, picture.width(), picture.height());
    job.drawImage(rect, picture);
    job.endJob();
    return;
  }
  if (!JvRichEdit_Display->isHidden()) {
    const std::string printerName = localOptions.regularPrinterName;
    // The rich text path does not ask for a printer; it uses the configured name and stops if no
    // such printer is found.
    if (PrintJobClass::findPrinterIndex(printerName) == -1) {
      showMessageBox(kCannotPrint, "Specified printer not found", MsgIcon::Error);
      return;
    }
    printerchoice::setCurrentPrinterName(printerName);
    QPrinter printer(QPrinter::HighResolution);
    printerchoice::usePrinter(printer, printerName);
    printer.setDocName("RTF Attachment");
    if (!JvRichEdit_Display->print(printer))
      showMessageBox(this, kCannotPrint, "The print job could not be started on " + printerName + ".", MsgIcon::Error);
    return;
  }
  showMessageBox(this, kCannotPrint, "Nothing to print", MsgIcon::Error);
}

void TForm_AttachmentsManager::openFileWithShell(const std::string&) {
  // The argument is unnamed and ignored. The file opened is the current one, its name read from
  // the database again and resolved inside the cache folder.
  const int file = currentFileId;
  if (file == -1) return;
  std::string storedName, path;
  if (!readStoredName("sp_AttachmentFiles_selectFileName", file, storedName) || !cachedFilePath(storedName, path))
    return;
  // Opened as a document, never run: a file that could run a program is not handed over.
  if (shellOpen::canRunCode(path)) {
    showMessageBox(this, "Cannot Open File",
                   "This type of file can run programs on this computer, so it is not opened from here.  Export "
                   "the file with \"Download file\" and check it before opening it.",
                   MsgIcon::Warning);
    return;
  }
  shellOpen::openDocument(path);
}

// ---- titles, deleting and moving ----

void TForm_AttachmentsManager::editFileTitle() {
  const int file = currentFileId;
  if (file == -1) return;
  TForm_AttachmentFileEdit dialog(this);
  dialog.setup(file);
  showModal(dialog);
  // Reloading with the same index keeps the tab in place and shows its new title. A cancelled
  // dialog causes no reload.
  if (dialog.wasSaved()) loadFiles(TabControl_File->currentIndex());
}

void TForm_AttachmentsManager::deleteFile() {
  // Both ids are taken before the question is asked, so the answer applies to the file that was on
  // show at that moment.
  const int document = getSelectedDocumentId();
  const int file = currentFileId;
  if (document == -1 || file == -1) return;
  if (showMessageBox(this, "Delete File", "Are you sure that you want to permanently delete this file?",
                     MsgIcon::Question, MsgYes | MsgNo) != MsgYes)
    return;
  // A refusal comes back as false with its text in getAttachmentsError(), a database failure as an
  // exception. Both are brought into error for one box.
  std::string error;
  bool deleted = false;
  try {
    deleted = deleteAttachmentFile(file);
    if (!deleted) error = getAttachmentsError();
  } catch (const DatabaseError& e) {
    error = e.what();
  }
  if (!deleted) {
    showMessageBox(this, "Cannot Delete", error, MsgIcon::Error);
    return;
  }
  // The position and the number of tabs are read before the refresh, so they still describe the
  // list that included the deleted file.
  int tab = TabControl_File->currentIndex();
  const int tabs = TabControl_File->count();
  refreshDocuments(false, false);
  selectDocument(document, false);
  // Deleting the last tab steps back one: with 4 tabs, index 3 becomes 2. Deleting index 1 keeps
  // 1, which now shows the file that followed. For an only file the result is -1, which is raised
  // to 0.
  if (tab >= tabs - 1) --tab;
  loadFiles(std::max(tab, 0));
}

// Swaps the current file with its neighbour; step is -1 for left and 1 for right.
void TForm_AttachmentsManager::moveFile(int step) {
  const int document = getSelectedDocumentId();
  const int file = currentFileId;
  const int tab = TabControl_File->currentIndex();
  const int tabs = TabControl_File->count();
  if (document == -1 || file == -1) return;
  // A quick check on the tabs before the database is touched. Moving right from the last tab still
  // passes, since its index is tabs - 1; the check of the stored order further down stops it.
  if (step < 0 ? tab < 1 : (tabs < 2 || tab >= tabs)) return;
  TDataModule_SQLServer& database = mainDatabase();
  try {
    // The renumbering and both updates stand or fall together.
    TransactionGuard guard(database);
    // Must run before the order is read: the comparisons with 1 and with the number of tabs, and
    // the step to the neighbour, need positions that run from 1 without gaps.
    renumberAttachmentFiles(document);
    StoredProc read;
    read.setProcedure("sp_AttachmentFiles_selectSortOrder");
    read.addInteger("fileId", file);
    const std::optional<int64_t> order = database.selectInteger(read.getText());
    if (!order) return;  // removed meanwhile
    const int s = static_cast<int>(*order);
    // The file is already at the end it would move towards, for example order 1 moving left or
    // order 4 of 4 moving right. The commit keeps the renumbering, and no swap is made.
    if (step < 0 ? s <= 1 : s >= tabs) {
      guard.commit();
      return;
    }
    StoredProc move;
    move.setProcedure("sp_AttachmentFiles_updateSortOrder");
    move.addInteger("fileId", file);
    move.addInteger("fileSortOrder", s + step);
    database.RunExecQuery(move.getText());
    // Second half of the swap. When a file moves from 3 to 2, two rows hold 2 after the first
    // update; this one gives 3 to the other. Without the FileId test the moved file would be set
    // back to 3 as well. The document test keeps other documents' files out of it.
    database.RunExecQuery("update AttachmentFiles set FileSortOrder=" + std::to_string(s) +
                          " where fkAttachmentId=" + std::to_string(document) +
                          " and FileSortOrder=" + std::to_string(s + step) + " and FileId<>" + std::to_string(file));
    guard.commit();
  } catch (const DatabaseError& e) {
    showMessageBox(this, "Cannot Move File", std::string("The file was not moved, nothing was changed.\n\n") + e.what(),
                   MsgIcon::Error);
    return;
  }
  // The view follows the moved file to its new tab. loadFiles limits the index if the number of
  // files has changed meanwhile.
  loadFiles(tab + step);
}

void TForm_AttachmentsManager::moveFileLeft() { moveFile(-1); }

void TForm_AttachmentsManager::moveFileRight() { moveFile(1); }

void TForm_AttachmentsManager::fixFileTitles() {
  const int document = getSelectedDocumentId();
  if (document == -1) return;
  fixAttachmentFileTitles(document);
  // The tabs carry the titles, so the list is read again after the retitling, keeping the current
  // position.
  loadFiles(TabControl_File->currentIndex());
}
