// The attachments manager's file operations on the demo database with a real quenlow-server:
// the files of the selected document on tabs, fetched into the cache and shown; attaching from
// disk and by dropping, each step's failure; scanning from SANE's test device (in worker
// processes); exporting; printing into PDF on the tests' printers; opening through the desktop's
// file opener; retitling, deleting, moving and "Fix Titles".
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QDropEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

#include <csignal>
#include <cstdio>
#include <optional>

#include "attachments/attachmentsdata.h"
#include "attachments/attachmentsmanager.h"
#include "attachments/edgebrowser.h"
#include "attachments/imagedisplay.h"
#include "attachments/twainclass.h"
#include "attachmentsfixture.h"
#include "core/localoptions.h"
#include "platform/printerchoice.h"
#include "printing/printjob.h"
#include "platform/richtext.h"
#include "ui/recordlist.h"
#include "values/datetimetext.h"
#include "platform/crashhandler.h"
#include "support/linkrecorder.h"
#include "support/modaldriver.h"
#include "support/waits.h"
#include "support/workers.h"
#include "values/utilities.h"

namespace attachmentsTest {
namespace {

using testsupport::click;
using testsupport::ModalDriver;

// The id the code works with, not the contact number a user sees: it goes into createAttachment
// and openForItemOrContact, and it turns up in stored names, which begin with "Contact_6_".
constexpr int kDonor = 6;  // contact number 5
// Compared for equality with QFile::permissions(), so one extra bit for group, others or execution
// fails a test. Both the Owner and the User flags are listed because Qt on Unix reports the
// owner's bits a second time as the current user's when the two are the same.
constexpr QFileDevice::Permissions kPrivate =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;

// A JPEG of that size in one colour.
QByteArray jpegOf(int width, int height, Qt::GlobalColor colour = Qt::darkBlue) {
  // The size matters to callers: they compare it with the decoded picture or the printed image.
  // The function returns a value, so it can use EXPECT but not ASSERT; a failed save is reported
  // and the test carries on with whatever bytes there are.
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&buffer, "JPG", 90));
  return bytes;
}

// The RTF comes from the program's own writer, richText::toRtf, so a test using it covers writing
// and reading together.
QByteArray rtfOf(const QString& text) {
  QTextDocument document;
  document.setPlainText(text);
  return QByteArray::fromStdString(richText::toRtf(document));
}

// A header and an end marker without any page. That is enough where a test looks at which viewer
// is chosen or whether bytes arrive unchanged, but not for one that needs visible content.
const QByteArray kPdf = "%PDF-1.4\n%%EOF\n";

// Gives back standard output alone. A program that cannot be started also fails the wait, since
// waitForFinished returns false when nothing is running; the exit code is not looked at, so
// callers must check the text they get.
std::string run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  EXPECT_TRUE(p.waitForFinished(testsupport::kOutsideWaitMs)) << program.toStdString();
  return p.readAllStandardOutput().toStdString();
}

// First field of the first row as text. The marker "(no row)" keeps a query that finds nothing
// apart from one that finds an empty value, which matters where a test expects SourceFilename to
// be "".
std::string text(const std::string& sql) {
  DataSet ds;
  EXPECT_TRUE(DataModule_SQLServer->RunSelectQuery(ds, sql)) << sql;
  return ds.eof() ? std::string("(no row)") : ds.field(0).asString();
}

// Titles in the order on show, so one comparison covers the number of files, their order and their
// titles.
std::vector<std::string> tabs(const TForm_AttachmentsManager& m) {
  std::vector<std::string> out;
  for (int i = 0; i < m.TabControl_File->count(); ++i) out.push_back(fromQ(m.TabControl_File->tabText(i)));
  return out;
}

// The members are built before SetUp runs and destroyed after TearDown, in reverse order of
// declaration. The window is declared last and therefore goes first, while the dialog driver it
// may still need is alive.
class FilesTest : public AttachmentsTest {
 protected:
  // The base SetUp must come first: the statements below need the database it prepares. The
  // options are copied before anything changes them, so that TearDown can put them back.
  void SetUp() override {
    AttachmentsTest::SetUp();
    saved = localOptions;
    // Zero decodes pictures at full size, so a 40 x 30 JPEG is shown as 40 x 30. With 2, as one
    // printing test sets it, an 800 x 400 picture becomes 400 x 200.
    localOptions.jpegDecodeSize = 0;
    // The demo's own documents are the viewer's; these tests start without any.
    exec("delete from AttachmentFiles");
    // After the file rows, which refer to these documents through fkAttachmentId.
    exec("delete from attachments");
    ASSERT_TRUE(folder.isValid());
  }
  // localOptions is shared by the whole process, so a changed printer or JPEG quality would leak
  // into later tests if it were not restored here.
  void TearDown() override {
    localOptions = saved;
    AttachmentsTest::TearDown();
  }

  // A document of the donor, dated so that documents list in the order made.
  int addDocument(const std::string& description, const std::string& docDate = "2025-01-01") {
    // The document is created through the program's own function; its date is then set by a direct
    // update, as the caller needs a known one for the list order.
    const int id = createAttachment(description, -1, kDonor, false, DateTime::emptyDate());
    EXPECT_GT(id, 0);
    exec("update attachments set DocDate='" + docDate + "' where AttachmentId=" + std::to_string(id));
    return id;
  }
  // A file of the document kept in the server's storage (not yet in the cache); its id.
  int addFile(int document, const std::string& title, const QByteArray& bytes, const std::string& suffix,
              const std::string& source = "") {
    // The name is made once and used for both the stored file and its row. Calling
    // makeAttachmentFileName a second time for the row would leave it pointing at a name that was
    // not stored. The suffix is passed with its dot.
    const std::string name = makeAttachmentFileName(document, suffix);
    store(getContactAttachmentsSubfolder() + name, bytes);
    return createAttachmentFile(document, name, title, source);
  }
  std::string fileName(int fileId) {
    // Asks the database at each call, so it works only while the row exists; a test that deletes a
    // file must take its path beforehand.
    return text("select FileName from AttachmentFiles where FileId=" + std::to_string(fileId));
  }
  // The cached and the stored copy share one relative path, subfolder plus FileName; the two
  // helpers differ just in the root folder they put before it.
  QString cachedFile(int fileId) { return cached(getContactAttachmentsSubfolder() + fileName(fileId)); }
  QString storedFile(int fileId) { return stored(getContactAttachmentsSubfolder() + fileName(fileId)); }
  // The document's files, first to last, as id:order.
  std::vector<std::string> order(int document) {
    // Gives entries such as "12:1" for file 12 in first place. Sorting by FileId after
    // FileSortOrder keeps the result steady if two files ever hold the same order number.
    std::vector<std::string> out;
    DataSet ds;
    DataModule_SQLServer->RunSelectQuery(ds, "select FileId, FileSortOrder from AttachmentFiles where fkAttachmentId=" +
                                                 std::to_string(document) + " order by FileSortOrder, FileId");
    for (; !ds.eof(); ds.next()) out.push_back(ds.field(0).asString() + ":" + ds.field(1).asString());
    return out;
  }
  // A file of this test's own folder.
  QString source(const QString& name, const QByteArray& bytes) {
    // Writing the same name again replaces the earlier file, so a test can attach "photo.jpg"
    // twice from one path.
    const QString path = folder.filePath(name);
    writeBytes(path, bytes);
    return path;
  }
  // The window opened on the donor's documents, without the box that says scanning is not
  // offered (no scanner library is loaded in the tests' own process).
  void open() {
    // Loads the documents and files without showing the window; tests that need it visible call
    // show or showModal themselves. It may be called again in one test to load documents added
    // since. An ASSERT that fails here leaves this method, not the calling test.
    m.openForItemOrContact(-1, kDonor);
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().text.substr(0, 30), "Adding new scans is not availa");
    // Leaves the record empty, so that a later box() or boxes->empty() speaks only of what the
    // test did after opening.
    boxes->clear();
  }
  std::vector<std::string> shown() const { return shownViewers(m); }
  std::string memo() const { return fromQ(m.Memo_FileProperties->toPlainText()); }
  // The one box shown since the last look, as caption / text; "" for none.
  std::string box() {
    // Two boxes at once are a failure, yet the last one is still returned. Reading also clears the
    // record, so a second call without a new box gives "". Tests that expect two boxes in a row
    // read the recorder directly.
    EXPECT_LE(boxes->count(), 1u);
    const std::string out = boxes->empty() ? std::string() : boxes->last().caption + " / " + boxes->last().text;
    boxes->clear();
    return out;
  }

  // The options as they were before SetUp changed them.
  localOptions_t saved;
  QTemporaryDir folder;
  ModalDriver dialogs;
  TForm_AttachmentsManager m;
};

// ---- showing a document's files ----

TEST_F(FilesTest, TheFirstDocumentsFirstFileIsShownAndEachTabShowsItsFile) {
  // The dates put this document before the one made below, and the window is expected to select
  // the first in the list by itself.
  const int letter = addDocument("Letter", "2025-01-01");
  const int photo = addFile(letter, "Page 1", jpegOf(40, 30), ".jpg");
  const int receipt = addFile(letter, "receipt.pdf", kPdf, ".pdf", "/home/a/receipt.pdf");
  // A second document with a file of its own, to show that its page does not appear among the
  // first one's tabs.
  const int other = addDocument("Other", "2025-02-01");
  addFile(other, "Other page", jpegOf(10, 10), ".jpg");

  open();
  EXPECT_EQ(m.getSelectedDocumentId(), letter);
  EXPECT_EQ(fromQ(m.GroupBox_Files->title()), "Files/Pages (2)");
  EXPECT_EQ(fromQ(m.Panel_DocName->text()), "Letter");
  EXPECT_EQ(tabs(m), (std::vector<std::string>{"Page 1", "receipt.pdf"}));
  EXPECT_EQ(m.TabControl_File->currentIndex(), 0);
  EXPECT_EQ(m.getCurrentFileId(), photo);
  EXPECT_EQ(shown(), std::vector<std::string>{"Image_Display"});
  EXPECT_EQ(m.Image_Display->picture().size(), QSize(40, 30));
  EXPECT_TRUE(m.Label_NoFiles->isHidden());
  // Fetched into the cache, for this user only.
  EXPECT_EQ(readBytes(cachedFile(photo)), readBytes(storedFile(photo)));
  // The equality covers read and write for the user and nothing for anybody else.
  EXPECT_EQ(QFile(cachedFile(photo)).permissions(), kPrivate);
  const std::string added = dateToSqlText(DateTime::now());
  // The first line of the properties names the cached copy, not the title or the stored path.
  EXPECT_EQ(memo().substr(0, memo().find('\n')), "File Name: " + fromQ(cachedFile(photo)));
  EXPECT_NE(memo().find("Date Added: " + added), std::string::npos) << memo();

  // Changing the tab index is what loads the other file; no click or explicit load follows.
  m.TabControl_File->setCurrentIndex(1);
  EXPECT_EQ(m.getCurrentFileId(), receipt);
  EXPECT_EQ(shown(), std::vector<std::string>{"Frame_EdgeBrowser1"});
  EXPECT_EQ(m.TabControl_File->currentIndex(), 1);

  // "Refresh All" shows the current document's first file, whichever tab was on show.
  click(m, "ToolButton_Refresh");
  EXPECT_EQ(m.getSelectedDocumentId(), letter);
  EXPECT_EQ(m.TabControl_File->currentIndex(), 0);
  EXPECT_EQ(m.getCurrentFileId(), photo);
  EXPECT_EQ(shown(), std::vector<std::string>{"Image_Display"});
  EXPECT_TRUE(boxes->empty());
}

TEST_F(FilesTest, NoDocumentSeveralDocumentsAndNoFilesSaySo) {
  // The tables are empty at this point, so the window has nothing to select.
  open();
  EXPECT_TRUE(m.GroupBox_Files->isHidden());
  EXPECT_EQ(fromQ(m.Label_NoDocSelected->text()),
            "No document selected.  Select or create a document to view or attach files.");
  EXPECT_FALSE(m.Label_NoDocSelected->isHidden());
  EXPECT_EQ(m.getCurrentFileId(), -1);

  const int first = addDocument("First", "2025-01-01");
  addFile(first, "Page 1", jpegOf(10, 10), ".jpg");
  addDocument("Empty", "2025-02-01");
  // Opened a second time because the two documents were made after the first opening.
  open();
  // Row 0 becomes current and row 1 is added to the selection, which makes two selected documents.
  // The files area is then hidden and the current file id is -1, just as with no document.
  m.RzListView_Docs->setCurrentRow(0);
  m.RzListView_Docs->setRowSelected(1, true);
  EXPECT_TRUE(m.GroupBox_Files->isHidden());
  EXPECT_EQ(fromQ(m.Label_NoDocSelected->text()), "Multiple documents selected.");
  EXPECT_EQ(m.getCurrentFileId(), -1);

  // Passing through -1 drops the double selection first, so that row 1 ends up as the single
  // selected document.
  m.RzListView_Docs->setCurrentRow(-1);
  m.RzListView_Docs->setCurrentRow(1);
  EXPECT_FALSE(m.GroupBox_Files->isHidden());
  EXPECT_TRUE(m.Label_NoDocSelected->isHidden());
  EXPECT_EQ(fromQ(m.GroupBox_Files->title()), "Files/Pages (0)");
  EXPECT_FALSE(m.Label_NoFiles->isHidden());
  EXPECT_EQ(fromQ(m.Label_NoFiles->text()), "No files have been created for this document..");
  EXPECT_TRUE(m.TabControl_File->isHidden());
  EXPECT_TRUE(m.Panel_Viewer->isHidden());
  EXPECT_EQ(m.getCurrentFileId(), -1);
}

TEST_F(FilesTest, AFileTheServerNoLongerHoldsSaysSoUntilReloaded) {
  const int document = addDocument("Letter");
  const int file = addFile(document, "Page 1", jpegOf(40, 30), ".jpg");
  // Kept in memory before the stored file is removed, to be put back below. addFile does not fill
  // the cache, so with the storage copy gone there is nowhere left to get the file from.
  const QByteArray bytes = readBytes(storedFile(file));
  QFile::remove(storedFile(file));
  open();
  // The row still exists, so the file counts as current although its content cannot be shown.
  EXPECT_EQ(m.getCurrentFileId(), file);
  EXPECT_EQ(shown(), std::vector<std::string>{"Label_CannotDownloadFile"});
  EXPECT_EQ(fromQ(m.Label_CannotDownloadFile->text()), "Unable to download file from server.   Press Refresh to retry.");
  EXPECT_EQ(memo(), "File Name: " + fromQ(cachedFile(file)) + "\nFile Size: (not downloaded)\nDate Added: " +
                        dateToSqlText(DateTime::now()));
  // Back in the storage, "Reload File" shows it.
  writeBytes(storedFile(file), bytes);
  // The first attempt left no cached copy, so a reload has to ask the server again; the picture
  // appearing proves that it does.
  click(m, "ToolButton_RefreshFile");
  EXPECT_EQ(shown(), std::vector<std::string>{"Image_Display"});
  EXPECT_TRUE(boxes->empty());
}

// ---- attaching ----

TEST_F(FilesTest, AReportPdfIsCachedStoredRecordedAndShownLast) {
  // A file already present lets the test see that the new one is added after it and not merely
  // shown alone.
  const int document = addDocument("Letter");
  addFile(document, "Page 1", jpegOf(10, 10), ".jpg");
  // Capitals in the suffix on purpose: the title keeps "Report.PDF" while the stored name ends in
  // ".pdf". The content is 15 + 5000 = 5015 bytes, compared later by MD5.
  const QString path = source("Report.PDF", kPdf + QByteArray(5000, 'x'));
  open();
  // The handler is registered before the click because the click does not return while the dialog
  // is open; the handler runs inside it and has to close the dialog.
  dialogs.expect("OpenDialog_AddFile", [&](QDialog& d) {
    auto& dialog = static_cast<QFileDialog&>(d);
    EXPECT_EQ(fromQ(dialog.windowTitle()), "Attach File");
    EXPECT_EQ(fromQ(dialog.nameFilters().join(";;")), "All Files (*)");
    EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
    // This is the name field of Qt's own file dialog. A native dialog has no such child, and the
    // assertion would then stop the handler before it uses a null pointer.
    auto* name = d.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setText(path);
    d.accept();
  });
  // Browsing to a file in another folder must not change the working directory of the program.
  const QString currentFolder = QDir::currentPath();
  click(m, "ToolButton_AttachFile");
  EXPECT_EQ(QDir::currentPath(), currentFolder);
  EXPECT_EQ(box(), "");

  // Ids grow, so the highest one of this document is the row just made.
  const int file = number("select max(FileId) from AttachmentFiles where fkAttachmentId=" + std::to_string(document));
  const std::string stored = fileName(file);
  // The 36 characters are a GUID in capitals, 32 digits and 4 dashes. It keeps names apart even
  // when the same source is attached twice.
  EXPECT_TRUE(QRegularExpression("^Contact_6_[0-9A-F-]{36}\\.pdf$").match(toQ(stored)).hasMatch()) << stored;
  EXPECT_EQ(text("select FileTitle from AttachmentFiles where FileId=" + std::to_string(file)), "Report.PDF");
  EXPECT_EQ(text("select SourceFilename from AttachmentFiles where FileId=" + std::to_string(file)), fromQ(path));
  // FilesCount is a number kept in the document's own row, so it is checked separately from the
  // file rows.
  EXPECT_EQ(number("select FilesCount from attachments where AttachmentId=" + std::to_string(document)), 2);
  EXPECT_EQ(calculateFileMD5(fromQ(storedFile(file))), calculateFileMD5(fromQ(path)));
  EXPECT_EQ(QFile(cachedFile(file)).permissions(), kPrivate);
  // The new file is shown, last.
  EXPECT_EQ(tabs(m), (std::vector<std::string>{"Page 1", "Report.PDF"}));
  EXPECT_EQ(m.TabControl_File->currentIndex(), 1);
  EXPECT_EQ(m.getCurrentFileId(), file);
  EXPECT_EQ(shown(), std::vector<std::string>{"Frame_EdgeBrowser1"});
  EXPECT_EQ(activityLines(),
            std::vector<std::string>{"Added existing file " + fromQ(path) + " to document ID " + std::to_string(document)});

  // A cancelled dialog attaches nothing.
  dialogs.expect("OpenDialog_AddFile", [](QDialog& d) { d.reject(); });
  click(m, "ToolButton_AttachFile");
  EXPECT_EQ(count("AttachmentFiles", "fkAttachmentId=" + std::to_string(document)), 2);
}

// Covers the button and the direct call to attachExistingFile, since dropping and the file dialog
// are separate ways in and neither may get past the missing document.
TEST_F(FilesTest, WithNoDocumentSelectedNothingIsAttachedOrScanned) {
  open();
  ASSERT_EQ(m.getSelectedDocumentId(), -1);
  click(m, "ToolButton_AttachFile");
  m.attachExistingFile(fromQ(source("a.txt", "a")));
  click(m, "ToolButton_ScanFile");
  for (const char* tool : {"ToolButton_RefreshFile", "ToolButton_ViewFile", "ToolButton_DownloadFile",
                           "ToolButton_EditFile", "ToolButton_DeleteFile", "Button_MoveFileUp", "Button_MoveFileDown",
                           "Button_FixFileTitles"})
    click(m, tool);
  EXPECT_TRUE(dialogs.shown().empty()) << "no dialog opens";
  EXPECT_TRUE(boxes->empty()) << boxes->last().text;
  EXPECT_EQ(count("AttachmentFiles", "1=1"), 0);
}

// Attaching goes in steps: copy into the cache, send to the server, add the row. The test breaks
// them in that order and looks at what is left after each, because earlier steps are not undone.
TEST_F(FilesTest, EachStepThatFailsSaysWhichAndKeepsWhatTheStepsBeforeDid) {
  const int document = addDocument("Letter");
  open();
  const QString copyRaised =
      "Cannot Copy File / The file could not be copied from its original source.  Ensure that you have sufficient "
      "file permissions to read the source file and write to the 'files' folder.  Also check that the source "
      "file is not in use by another user.";
  // A source that is not there, and one that is a folder.
  m.attachExistingFile(fromQ(folder.filePath("missing.jpg")));
  EXPECT_EQ(box(), fromQ(copyRaised));
  m.attachExistingFile(fromQ(folder.path()));
  EXPECT_EQ(box(), fromQ(copyRaised));
  EXPECT_EQ(count("AttachmentFiles", "1=1"), 0);
  // A failed copy leaves no partial file in the cache.
  EXPECT_TRUE(QDir(toQ(getContactAttachmentsCacheFolder())).isEmpty());

  // A storage that refuses the file: the cached copy stays, no row is made.
  const QString blocker = toQ(server->storagePath()) + "/Attachments/Contacts";
  // The folder for contacts is replaced by a plain file of the same name, so the server cannot
  // create anything beneath it.
  QDir(blocker).removeRecursively();
  writeBytes(blocker, "not a folder");
  m.attachExistingFile(fromQ(source("photo.jpg", jpegOf(10, 10))));
  const std::string refused = box();
  // The 67 characters run up to and including the line break; what follows is the reason the
  // server gave, checked on the next line.
  EXPECT_EQ(refused.substr(0, 67), "File Upload Failed / The file could not be uploaded to the server.\n");
  EXPECT_NE(refused.find("A file has the name of a folder"), std::string::npos) << refused;
  EXPECT_EQ(count("AttachmentFiles", "1=1"), 0);
  EXPECT_EQ(QDir(toQ(getContactAttachmentsCacheFolder())).entryList(QDir::Files).size(), 1);
  // With the plain file gone, the server can make the folder again, which the next part needs to
  // get as far as the database step.
  QFile::remove(blocker);

  // A file row the database refuses: the stored file stays.
  db->refuseStatements("AttachmentFiles", "INSERT");
  m.attachExistingFile(fromQ(source("photo.jpg", jpegOf(10, 10))));
  EXPECT_EQ(box(), "Cannot Add File Entry / Error adding file entry to database.");
  EXPECT_EQ(count("AttachmentFiles", "1=1"), 0);
  // The path that was blocked is now a real folder, and the upload that came before the refused
  // row is still in it.
  EXPECT_EQ(QDir(blocker).entryList(QDir::Files).size(), 1);
  EXPECT_EQ(number("select FilesCount from attachments where AttachmentId=" + std::to_string(document)), 0);
  // The activity log is written for a finished attachment, so three kinds of failure leave it
  // empty.
  EXPECT_TRUE(activityLines().empty());
}

// ---- large files ----

class LargeFilesTest : public FilesTest {
 protected:
  // The server started again with these limits, and the client connected to it anew.
  void restartServer(std::int64_t maxRequestBytes, std::int64_t maxBodiesInFlightBytes = 1024ll << 20) {
    // The order matters: the client lets go before the server stops, the limits are set while it
    // is down, and the host and port are read after the start, as the new server may listen on
    // another port.
    snap.disconnectFromServer();
    server->stop();
    server->config().maxRequestBytes = maxRequestBytes;
    server->config().maxBodiesInFlightBytes = maxBodiesInFlightBytes;
    server->start();
    ASSERT_TRUE(snap.connectToServer(server->host(), server->port()));
  }
  // A sparse file of that size, quick to make, with a few marked bytes to compare.
  QString sparseFile(const QString& name, qint64 size) {
    const QString path = folder.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    // For a size of 2 MiB the marks lie at 0, 699050, 1048583 and 2097147. Content that is
    // shifted, cut short or assembled in the wrong order would put at least one of them elsewhere.
    // The last mark ends exactly at the size.
    for (const qint64 at : {qint64(0), size / 3, size / 2 + 7, size - 5}) {
      f.seek(at);
      f.write("marks");
    }
    f.resize(size);
    return path;
  }
  static bool sameBytes(const QString& a, const QString& b) {
    QFile x(a), y(b);
    // Sizes are compared first, so the loop below may read both files in step without one ending
    // early.
    if (!x.open(QIODevice::ReadOnly) || !y.open(QIODevice::ReadOnly) || x.size() != y.size()) return false;
    // Reads blocks of 1 MiB, so that comparing files of 150 MiB does not hold them in memory.
    while (!x.atEnd())
      if (x.read(1 << 20) != y.read(1 << 20)) return false;
    return true;
  }
  std::vector<QString> storedFiles() const {
    // Bare names without the folder. A folder that does not exist yet gives an empty list, which
    // is what tests of refused files expect.
    std::vector<QString> out;
    for (const QString& f : QDir(toQ(server->storagePath()) + "/Attachments/Contacts").entryList(QDir::Files))
      out.push_back(f);
    return out;
  }
};

TEST_F(LargeFilesTest, AFileOverTheServersLimitIsRefusedBeforeItIsRead) {
  restartServer(1 << 20);
  addDocument("Letter");
  open();
  // Unreadable: a file that was read would say it cannot be copied.
  const QString path = sparseFile("big.pdf", 2 << 20);
  // Write permission alone is left. The size can still be read from the folder entry, so a check
  // of the size passes where opening the file for reading would not.
  QFile::setPermissions(path, QFileDevice::WriteOwner);
  m.attachExistingFile(fromQ(path));
  // The usable size quoted is three quarters of the request limit, so 1 MB of request gives 0.75
  // MB of file.
  EXPECT_EQ(box(),
            "File Too Large / The file is 2 MB, too large for the application server: it takes requests of up to 1 MB, "
            "which holds a file of about 0.75 MB at most.");
  EXPECT_TRUE(QDir(toQ(getContactAttachmentsCacheFolder())).isEmpty());
  EXPECT_TRUE(storedFiles().empty());
  EXPECT_EQ(count("AttachmentFiles", "1=1"), 0);

  // A file within the limit still goes.
  m.attachExistingFile(fromQ(source("small.pdf", QByteArray(600 * 1024, 'x'))));
  // 600 KiB is about 0.59 MB and so lies under the 0.75 MB named above.
  EXPECT_EQ(box(), "");
  EXPECT_EQ(count("AttachmentFiles", "1=1"), 1);
}

TEST_F(LargeFilesTest, AFileOf150MiBIsStoredWhole) {
  // The server keeps the limits the fixture started it with; restartServer is not called here.
  addDocument("Scan");
  open();
  const QString path = sparseFile("large.pdf", 150ll << 20);
  m.attachExistingFile(fromQ(path));
  EXPECT_EQ(box(), "");
  ASSERT_EQ(count("AttachmentFiles", "1=1"), 1);
  const std::vector<QString> files = storedFiles();
  ASSERT_EQ(files.size(), 1u);
  // Compared byte by byte with the source, because a matching size alone would not show a block
  // lost or repeated.
  EXPECT_TRUE(sameBytes(path, toQ(server->storagePath()) + "/Attachments/Contacts/" + files[0]));
  QFile::remove(path);
  QFile::remove(toQ(server->storagePath()) + "/Attachments/Contacts/" + files[0]);
}

TEST_F(LargeFilesTest, ASendTheServerCutsOffSaysWhyAndTheProgramGoesOn) {
  // As the program starts: broken pipes do not end it.
  std::signal(SIGPIPE, SIG_DFL);
  // Since the default action for SIGPIPE was just put back, and that action ends the process,
  // surviving the send below depends on what this call sets up.
  crashHandler::installCrashHandlers({"Quenlow 5", "test", "now"});
  // Within the request limit, past what the server takes in at once: answered at its headers,
  // and the connection closed while the client still sends.
  restartServer(256ll << 20, 1ll << 20);
  addDocument("Letter");
  open();
  // 40 MiB is far below the request limit of 256 MiB and far above the 1 MiB allowed in flight, so
  // the second limit is the one that answers. The size also keeps the client sending long enough
  // to meet the closed connection.
  m.attachExistingFile(fromQ(sparseFile("big.pdf", 40ll << 20)));
  EXPECT_EQ(box(),
            "File Upload Failed / The file could not be uploaded to the server.\nServer busy: too many requests at once");
  EXPECT_EQ(count("AttachmentFiles", "1=1"), 0);
  EXPECT_TRUE(storedFiles().empty());
  // The connection is usable again.
  m.attachExistingFile(fromQ(source("small.pdf", QByteArray(1000, 'x'))));
  // Sent without reconnecting in the test, so the client itself must have recovered from the
  // broken connection.
  EXPECT_EQ(box(), "");
  EXPECT_EQ(count("AttachmentFiles", "1=1"), 1);
}

TEST_F(FilesTest, TheCachedCopyOfAnExecutableIsNotExecutable) {
  // The source may be executed by its owner and read by others. A plain file copy would carry
  // these bits into the cache; the cached one has to end with exactly kPrivate.
  const int document = addDocument("Tools");
  const QString path = source("run.sh", "#!/bin/sh\necho hello\n");
  QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                  QFileDevice::ReadOther | QFileDevice::ExeOther);
  open();
  m.attachExistingFile(fromQ(path));
  EXPECT_EQ(box(), "");
  const int file = number("select max(FileId) from AttachmentFiles where fkAttachmentId=" + std::to_string(document));
  ASSERT_GT(file, 0);
  // The suffix is kept, as the type is told from it; what changes is the permission, not the name
  // or the content.
  EXPECT_EQ(fileName(file).substr(fileName(file).size() - 3), ".sh");
  EXPECT_EQ(QFile(cachedFile(file)).permissions(), kPrivate);
  EXPECT_EQ(readBytes(cachedFile(file)), readBytes(path));
}

// ---- dropping ----

void drop(QWidget& window, const std::vector<QString>& paths) {
  // Sends the two events a desktop would send, enter and then drop, straight to the window.
  // Nothing has to be dragged on a real screen.
  QMimeData data;
  QList<QUrl> urls;
  for (const QString& p : paths) urls.push_back(QUrl::fromLocalFile(p));
  data.setUrls(urls);
  QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&window, &enter);
  EXPECT_EQ(enter.isAccepted(), paths.size() == 1 && window.acceptDrops()) << "taken only for one file";
  // Sent even when the enter event was refused, so that the window's drop handling is tested on
  // its own and not protected by the earlier refusal.
  QDropEvent event(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&window, &event);
  QApplication::processEvents();  // the attachment follows the drop
}

TEST_F(FilesTest, OneDroppedFileIsAttachedTwoAttachNothing) {
  const int document = addDocument("Letter");
  const QString one = source("one.jpg", jpegOf(20, 10));
  const QString two = source("two.jpg", jpegOf(20, 10));
  open();
  // This dialog is the attachments window itself. showModal does not return while it is open, so
  // the drops have to happen in the handler, and closing the window there is what lets the test
  // continue.
  dialogs.expect("Form_AttachmentsManager", [&](QDialog& d) {
    drop(d, {one, two});
    // Two files attach nothing at all, rather than the first of them.
    EXPECT_EQ(count("AttachmentFiles", "1=1"), 0);
    drop(d, {one});
    EXPECT_EQ(count("AttachmentFiles", "fkAttachmentId=" + std::to_string(document)), 1);
    EXPECT_EQ(tabs(m), std::vector<std::string>{"one.jpg"});
    EXPECT_EQ(text("select SourceFilename from AttachmentFiles"), fromQ(one));
    d.close();
  });
  showModal(m);
  EXPECT_TRUE(boxes->empty());
}

TEST_F(FilesTest, NoDropIsTakenWhileTheRightIsRefused) {
  addDocument("Letter");
  const QString one = source("one.jpg", jpegOf(20, 10));
  loginAs(1, {OperatorRight::AllowFileAttachments});
  OperatorPrompts prompts;
  // Stands for nobody entering a password to override the refusal; without an answer here the
  // login prompt would have to be driven as well.
  prompts.askOverride = [](const std::string&) { return std::optional<std::string>(); };
  prompts.showError = [](const std::string&, const std::string&) {};
  setOperatorPrompts(prompts);
  open();
  // Looked at as the window appears, before its refusal closes it: a window closed takes no
  // drop anyway, so only this moment shows whether the right was asked before drops were taken.
  m.show();
  EXPECT_FALSE(m.acceptDrops());
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(one)});
  QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&m, &enter);
  EXPECT_FALSE(enter.isAccepted());
  // Called directly as well, so the refusal is seen to hold in the method and not just in the
  // events leading to it.
  m.onDropFiles({QUrl::fromLocalFile(one)});
  QApplication::processEvents();
  EXPECT_FALSE(m.isVisible()) << "the refused right closes the window";
  // The prompts are shared by the process, so they are reset before other tests run.
  setOperatorPrompts({});
  EXPECT_EQ(count("AttachmentFiles", "1=1"), 0);
}

// ---- scanning ----

TEST_F(FilesTest, WithoutAScannerScanningSaysSo) {
  // A precondition: with a scanner loaded in this process the box checked below would not appear.
  ASSERT_TRUE(twainScanner == nullptr || !twainScanner->isLoaded());
  addDocument("Letter");
  open();
  click(m, "ToolButton_ScanFile");
  EXPECT_EQ(box(),
            "No Twain Device / No Twain devices are connected.  Connect a Twain device and restart the software.");
  EXPECT_EQ(count("AttachmentFiles", "1=1"), 0);
}

// In a worker with SANE's test device: two pages scanned into the document that the test gave,
// at the low then the high quality; each new file's id is printed.
TEST(FileScanWorker, ScanTwoPages) {
  // Not a test of its own. In an ordinary run it is skipped; the FilesTest named here starts it in
  // a separate process, with the settings it reads through workerSetting.
  if (!testsupport::isWorker()) GTEST_SKIP() << "run by FilesTest.ScansAreTitledByTheirPlaceAtTheQualitySet";
  QTemporaryDir sane;
  ASSERT_TRUE(sane.isValid());
  writeBytes(sane.filePath("dll.conf"), "test\n");
  writeBytes(sane.filePath("test.conf"),
             "number_of_devices 1\nresolution 100.0\nbr_x 80.0\nbr_y 100.0\nmode Color\ndepth 8\n"
             "test-picture \"Color pattern\"\n");
  // Has to be set before openScanner, because SANE looks for its configuration when it is
  // initialised. The dll.conf written above names just the test backend, so real scanners on the
  // machine are not touched.
  qputenv("SANE_CONFIG_DIR", sane.path().toUtf8());
  openScanner();
  ASSERT_TRUE(twainScanner && twainScanner->isLoaded()) << (twainScanner ? twainScanner->getLastError() : "");

  // A separate process shares no connection with the test that started it, so it opens its own to
  // the same database and the same server, and then logs in as the program would.
  TDataModule_SQLServer module(nullptr);
  DataModule_SQLServer = &module;
  ASSERT_TRUE(testsupport::openLocation(module, testsupport::workerSetting("db").toStdString()))
      << module.getLastError();
  ASSERT_TRUE(loadServerOptions());
  TDataModule_DataSnap snap;
  DataModule_DataSnap = &snap;
  ASSERT_TRUE(snap.connectToServer("127.0.0.1", testsupport::workerSetting("port").toInt()));
  ASSERT_TRUE(currentOperator.login("1234"));
  createLocalCacheFolders();
  testsupport::workerReadyWaitForGo();
  {
    // The inner block makes the window, the driver and the recorder go away before the connections
    // they use are closed below.
    testsupport::MessageBoxRecorder boxes;
    ModalDriver dialogs;
    TForm_AttachmentsManager m;
    m.openForItemOrContact(-1, kDonor);
    // The counterpart of open(), where one box about unavailable scans is expected: here the
    // scanner is loaded, so there must be none.
    EXPECT_TRUE(boxes.empty()) << "the scanner is there: " << (boxes.empty() ? "" : boxes.last().text);
    ASSERT_EQ(m.getSelectedDocumentId(), testsupport::workerSetting("document").toInt());
    // Low quality first. The test that reads the output relies on this order when it compares the
    // first size with the second.
    for (int quality : {5, 95}) {
      localOptions.jpegSaveQuality = quality;
      // The handler presses nothing; it waits until the scan closes its progress dialog by itself.
      // A scan that hangs is thus reported as a failure with the time waited.
      dialogs.expect("Form_ScanProgress", [](QDialog& d) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !d.isVisible(); }, testsupport::kOutsideWaitMs))
            << "the scan did not end within " << testsupport::kOutsideWaitText;
      });
      click(m, "ToolButton_ScanFile");
      EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.last().text);
      EXPECT_EQ(m.TabControl_File->currentIndex(), m.TabControl_File->count() - 1) << "the new page is shown";
      EXPECT_EQ(m.Image_Display->picture().isNull(), false);
      // Read by the parent test, which takes the second word of each "scanned" line as the file
      // id.
      std::printf("scanned %d\n", m.getCurrentFileId());
    }
  }
  // The global pointers refer to local objects of this function, so they are cleared before those
  // objects are destroyed. The client is disconnected before the database is closed.
  snap.disconnectFromServer();
  DataModule_DataSnap = nullptr;
  module.closeDatabase();
  DataModule_SQLServer = nullptr;
  closeScanner();
  // Printed last, so its presence tells the parent that the worker got through to the end.
  std::printf("done\n");
  std::fflush(stdout);
}

TEST_F(FilesTest, ScansAreTitledByTheirPlaceAtTheQualitySet) {
  // Two files with titles of their own come first, so the scans land in places three and four.
  // They must be called "Page 3" and "Page 4" although no "Page 1" exists.
  const int document = addDocument("Letter");
  addFile(document, "Front", jpegOf(10, 10), ".jpg");
  addFile(document, "Back", jpegOf(10, 10), ".jpg");
  // Passes the location of the test's database, the port of its server and the document's id, so
  // that the rows and files made by the worker can be checked here.
  const auto runs = testsupport::runWorkers("FileScanWorker.ScanTwoPages", {"Scan"},
                                            {{"db", toQ(testsupport::locationText(db->location()))},
                                             {"port", QString::number(server->port())},
                                             {"document", QString::number(document)}});
  ASSERT_EQ(runs.size(), 1u);
  ASSERT_EQ(runs[0].exitCode, 0) << runs[0].output.toStdString();
  ASSERT_EQ(testsupport::workerLines(runs[0], "done").size(), 1u) << runs[0].output.toStdString();
  const auto scanned = testsupport::workerLines(runs[0], "scanned");
  ASSERT_EQ(scanned.size(), 2u) << runs[0].output.toStdString();
  std::vector<qint64> sizes;
  int page = 3;
  for (const QStringList& words : scanned) {
    const int file = words.value(1).toInt();
    EXPECT_EQ(text("select FileTitle from AttachmentFiles where FileId=" + std::to_string(file)),
              "Page " + std::to_string(page++));
    // A scan has no file it came from, so the source stays empty.
    EXPECT_EQ(text("select SourceFilename from AttachmentFiles where FileId=" + std::to_string(file)), "");
    const std::string name = fileName(file);
    EXPECT_EQ(name.substr(name.size() - 4), ".jpg");
    QSize size;
    const QByteArray bytes = readBytes(storedFile(file));
    ASSERT_TRUE(jpeg::readSize(bytes, size)) << name;
    // The configured page is 80 x 100 mm: 80 / 25.4 * 100 = 314.96 and 100 / 25.4 * 100 = 393.7,
    // both cut to whole pixels.
    EXPECT_EQ(size, QSize(314, 393)) << "the test device's page at 100 dpi";
    sizes.push_back(bytes.size());
  }
  // Both scans show the same test picture at the same size, so the difference in bytes comes from
  // jpegSaveQuality. A factor of two leaves room for differences between JPEG libraries.
  EXPECT_GT(sizes[1], 2 * sizes[0]) << "quality 5 gives " << sizes[0] << " bytes, quality 95 " << sizes[1];
  EXPECT_EQ(order(document).size(), 4u);
  const std::string line = "Added file from scanner/camera to document ID " + std::to_string(document);
  EXPECT_EQ(activityLines(), (std::vector<std::string>{line, line}));
}

// ---- exporting ----

TEST_F(FilesTest, TheExportProposesTheStoredNameAndItsCopyIsNotReadOnly) {
  const int document = addDocument("Letter");
  // Title, source name and stored name all differ, so the proposed name can be told apart from the
  // other two.
  const int file = addFile(document, "Holiday photo", jpegOf(30, 20), ".jpg", "/home/a/holiday.jpg");
  open();
  // Done after opening, when the cached copy exists. An export that copied the permissions too
  // would leave the user with a file that cannot be changed.
  setFileReadOnly(fromQ(cachedFile(file)), true);
  const QString target = folder.filePath("exported.jpg");
  dialogs.expect("SaveDialog_ExportFile", [&](QDialog& d) {
    auto& dialog = static_cast<QFileDialog&>(d);
    EXPECT_EQ(fromQ(dialog.windowTitle()), "Export Attachment File");
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_FALSE(dialog.testOption(QFileDialog::DontConfirmOverwrite)) << "asks before overwriting";
    auto* name = d.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(fromQ(name->text()), fileName(file)) << "the stored name, not holiday.jpg";
    // Replaces the proposed name with a full path, so the folder the dialog opened in does not
    // matter.
    name->setText(target);
    d.accept();
  });
  click(m, "ToolButton_DownloadFile");
  EXPECT_EQ(box(), "File Exported / File exported successfully");
  EXPECT_EQ(readBytes(target), readBytes(storedFile(file)));
  EXPECT_TRUE(QFile(target).permissions() & QFileDevice::WriteOwner) << "not read-only";

  // A destination that cannot be written.
  writeBytes(folder.filePath("plain"), "a file, not a folder");
  dialogs.expect("SaveDialog_ExportFile", [&](QDialog& d) {
    // "plain" is a file, so no path below it can be created, whichever user runs the test.
    d.findChild<QLineEdit*>("fileNameEdit")->setText(folder.filePath("plain/exported.jpg"));
    d.accept();
  });
  click(m, "ToolButton_DownloadFile");
  EXPECT_EQ(box(),
            "Cannot Export File / The file could not be exported, make sure that you have sufficient file permissions "
            "to write to the destination folder and that the target file does not already exist and is read only");

  // Cancelled: nothing.
  dialogs.expect("SaveDialog_ExportFile", [](QDialog& d) { d.reject(); });
  click(m, "ToolButton_DownloadFile");
  EXPECT_EQ(box(), "");
}

// ---- printing ----

class PrintTest : public FilesTest {
 protected:
  // The base SetUp saves localOptions before the printer settings are changed here, so its
  // TearDown restores them without extra work in this class.
  void SetUp() override {
    FilesTest::SetUp();
    ASSERT_TRUE(pdfs.isValid());
    // Replaces the installed printers by one that writes its jobs as PDF files into this folder,
    // which makes the printed result readable by pdfinfo, pdfimages and pdftotext.
    printerchoice::setTestPrinters({"Office Laser"}, fromQ(pdfs.path()));
    localOptions.regularPrinterName = "Office Laser";
    localOptions.regularPrinterAsk = false;
    localOptions.regularPrinterLandscape = false;
  }
  void TearDown() override {
    // The list of test printers is shared by the process and names a folder that is about to be
    // deleted, so it is emptied here.
    printerchoice::setTestPrinters({}, "");
    FilesTest::TearDown();
  }
  // Jobs are numbered from 1 in the order printed, so a missing "Office Laser-1.pdf" means that
  // nothing was printed.
  QString pdf(int job) const { return QDir(pdfs.path()).filePath(QString("Office Laser-%1.pdf").arg(job)); }
  // A number that pdfinfo or pdfimages gives on the line that matches.
  static double field(const std::string& output, const QString& pattern) {
    // Returns the first group of the pattern. Without a match the failure is recorded and the
    // result is 0, as an empty text converts to that.
    const QRegularExpressionMatch match = QRegularExpression(pattern).match(toQ(output));
    EXPECT_TRUE(match.hasMatch()) << pattern.toStdString() << " in " << output;
    return match.captured(1).toDouble();
  }

  QTemporaryDir pdfs;
};

TEST_F(PrintTest, OnlyPicturesAndRichTextArePrinted) {
  const int document = addDocument("Letter");
  addFile(document, "receipt.pdf", kPdf, ".pdf");
  addFile(document, "letter.docx", "PK", ".docx");
  open();
  const std::string notPrintable =
      "Cannot Print / This file cannot be printed directly, click 'Open' to open the file using it's associated "
      "program and to print.";
  for (int tab : {0, 1}) {
    m.TabControl_File->setCurrentIndex(tab);
    click(m, "ToolButton_PrintFile");
    EXPECT_EQ(box(), notPrintable) << tab;
  }
  addDocument("Empty", "2025-02-01");
  // The document was added behind the open window, so the list has to be read again before the
  // document can be selected.
  m.refreshDocuments(false, false);
  m.selectDocument(number("select max(AttachmentId) from attachments"), true);
  click(m, "ToolButton_PrintFile");
  EXPECT_EQ(box(), "Cannot Print / Nothing to print");
  // Checked once at the end: three refused attempts, and not one job reached the printer.
  EXPECT_FALSE(QFile::exists(pdf(1)));
}

TEST_F(PrintTest, APictureShownAtHalfScalePrintsOnePageFittedWithItsProportions) {
  // Set before open(), as decoding takes place when a file is shown. The value 2 halves each side.
  localOptions.jpegDecodeSize = 2;
  const int document = addDocument("Sheets");
  // One sheet much wider and one much taller than a page, so that the width limits the first and
  // the height the second.
  addFile(document, "Wide sheet", jpegOf(800, 400), ".jpg");
  addFile(document, "Tall sheet", jpegOf(300, 900), ".jpg");
  open();
  for (int tab : {0, 1}) {
    SCOPED_TRACE(tab);
    m.TabControl_File->setCurrentIndex(tab);
    const QSize picture = m.Image_Display->picture().size();
    EXPECT_EQ(picture, tab == 0 ? QSize(400, 200) : QSize(150, 450)) << "decoded at half scale";
    click(m, "ToolButton_PrintFile");
    EXPECT_EQ(box(), "");
    const QString file = pdf(tab + 1);
    ASSERT_TRUE(QFile::exists(file));
    const std::string info = run("pdfinfo", {file});
    EXPECT_EQ(field(info, "Pages:\\s+(\\d+)"), 1);
    EXPECT_NE(info.find(tab == 0 ? "Wide sheet" : "Tall sheet"), std::string::npos) << "titled by its tab: " << info;
    const double pageWidth = field(info, "Page size:\\s+([\\d.]+) x");
    const double pageHeight = field(info, "Page size:\\s+[\\d.]+ x ([\\d.]+)");
    // The image as embedded: the half-scale picture, and the size it is drawn at on the page.
    const std::string images = run("pdfimages", {"-list", file});
    // The groups are pixel width, pixel height and the horizontal and vertical pixels per inch.
    // The pattern asks for page 1 and type "image", so that the heading lines and mask entries do
    // not match.
    const QRegularExpressionMatch row =
        QRegularExpression("\\n\\s*1\\s+\\d+\\s+image\\s+(\\d+)\\s+(\\d+)\\s+\\S+\\s+\\d+\\s+\\d+\\s+\\S+\\s+\\S+\\s+\\d+\\s+"
                           "\\d+\\s+(\\d+)\\s+(\\d+)")
            .match(toQ(images));
    ASSERT_TRUE(row.hasMatch()) << images;
    EXPECT_EQ(QSize(row.captured(1).toInt(), row.captured(2).toInt()), picture);
    // Turns pixels into points on the page, 72 to the inch: 400 pixels at 50 per inch are 576
    // points wide.
    const double width = picture.width() * 72.0 / row.captured(3).toDouble();
    const double height = picture.height() * 72.0 / row.captured(4).toDouble();
    // pdfimages gives whole pixels per inch, so the sizes worked out from them are slightly off;
    // the tolerance here and the one per cent below allow for that.
    EXPECT_NEAR(width / height, static_cast<double>(picture.width()) / picture.height(), 0.02);
    // Inside the margins (a fortieth of the width each side, a sixtieth of the height top and
    // bottom), touching one pair of them.
    const double room = pageWidth * 38 / 40, roomHeight = pageHeight * 58 / 60;
    // On a page of 595 x 842 points the room is about 565 x 814. The wide sheet then fills 565 x
    // 283 and the tall one 271 x 814.
    EXPECT_LE(width, room * 1.01);
    EXPECT_LE(height, roomHeight * 1.01);
    // The sheet must also be enlarged or reduced until it touches; a small picture in the middle
    // would pass the two upper limits above.
    if (tab == 0)
      EXPECT_NEAR(width, room, room * 0.01);
    else
      EXPECT_NEAR(height, roomHeight, roomHeight * 0.01);
  }
}

TEST_F(PrintTest, AnImageJobThatDoesNotStartSaysWhyUnlessThePrinterChoiceWasCancelled) {
  const int document = addDocument("Sheets");
  addFile(document, "Page 1", jpegOf(80, 40), ".jpg");
  open();
  // With regularPrinterAsk off the name is used as it stands, so an unknown one has to be
  // reported.
  localOptions.regularPrinterName = "Not Installed";
  click(m, "ToolButton_PrintFile");
  EXPECT_EQ(box(), "Cannot Print / The specified printer was not found, please check the printer is operational.");
  // The name is still unknown, but now the user is asked first. Cancelling is the user's own
  // choice and therefore brings no error box.
  localOptions.regularPrinterAsk = true;
  dialogs.expect("Form_SelectPrinter", [](QDialog& d) { d.reject(); });
  click(m, "ToolButton_PrintFile");
  EXPECT_EQ(box(), "");
  EXPECT_FALSE(QFile::exists(pdf(1)));
}

TEST_F(PrintTest, RichTextPrintsAsRtfAttachmentOnTheRegularPrinterOnly) {
  const int document = addDocument("Letter");
  addFile(document, "letter.rtf", rtfOf("Dear donor, thank you."), ".rtf");
  open();
  // Printing depends on the viewer on show, so the test stops here if the file was not taken as
  // rich text.
  ASSERT_EQ(shown(), std::vector<std::string>{"JvRichEdit_Display"});
  localOptions.regularPrinterAsk = true;  // not asked: the rich text goes to the regular printer
  click(m, "ToolButton_PrintFile");
  EXPECT_EQ(box(), "");
  ASSERT_TRUE(QFile::exists(pdf(1)));
  // The job carries a fixed title, not the one on the tab as with pictures.
  EXPECT_NE(run("pdfinfo", {pdf(1)}).find("RTF Attachment"), std::string::npos);
  EXPECT_NE(run("pdftotext", {pdf(1), "-"}).find("Dear donor, thank you."), std::string::npos);
  EXPECT_EQ(printerchoice::currentPrinterName(), "Office Laser");

  localOptions.regularPrinterName = "Not Installed";
  click(m, "ToolButton_PrintFile");
  ASSERT_EQ(boxes->count(), 1u);
  // Looked at before box(), which clears the record and with it the parent.
  EXPECT_EQ(boxes->last().parent, nullptr) << "owned by no window";
  EXPECT_EQ(box(), "Cannot Print / Specified printer not found");
  EXPECT_FALSE(QFile::exists(pdf(2)));
}

// ---- opening ----

TEST_F(FilesTest, AFileIsHandedToTheDesktopsOpenerAsAFileAddress) {
  const int document = addDocument("Letter");
  const int receipt = addFile(document, "receipt.pdf", kPdf, ".pdf");
  const int note = addFile(document, "note.docx", "PK", ".docx");
  const int photo = addFile(document, "photo.jpg", jpegOf(30, 20), ".jpg");
  // Catches addresses with the "file" scheme, so that no program of the desktop is started and the
  // test can compare what was handed over.
  testsupport::LinkRecorder links({"file"});
  open();
  // Three ways lead to the same opener: the tool button, a click on the label for unsupported
  // types, and a double click on the picture. One of them is used for each file.
  click(m, "ToolButton_ViewFile");
  m.TabControl_File->setCurrentIndex(1);
  ASSERT_EQ(shown(), std::vector<std::string>{"Label_UnsupportedFileType"});
  QTest::mouseClick(m.Label_UnsupportedFileType, Qt::LeftButton);
  m.TabControl_File->setCurrentIndex(2);
  QTest::mouseDClick(m.Image_Display, Qt::LeftButton);
  std::vector<std::string> expected;
  // In the order of the clicks, as encoded file addresses of the cached copies, not of the
  // server's storage.
  for (int file : {receipt, note, photo})
    expected.push_back(QUrl::fromLocalFile(cachedFile(file)).toEncoded().toStdString());
  EXPECT_EQ(links.links, expected);
  EXPECT_TRUE(boxes->empty());
}

TEST_F(FilesTest, AFileThatCanRunCodeIsNotOpened) {
  const int document = addDocument("Tools");
  addFile(document, "install.sh", "#!/bin/sh\n", ".sh");
  addFile(document, "launcher.desktop", "[Desktop Entry]\nExec=sh\n", ".desktop");
  const int notes = addFile(document, "notes.txt", "plain words", ".txt");
  testsupport::LinkRecorder links({"file"});
  open();
  m.TabControl_File->setCurrentIndex(2);
  QFile::setPermissions(cachedFile(notes), kPrivate | QFileDevice::ExeOwner);
  for (int tab : {0, 1, 2}) {
    SCOPED_TRACE(tab);
    if (tab != 2) m.TabControl_File->setCurrentIndex(tab);
    click(m, "ToolButton_ViewFile");
    EXPECT_EQ(box(),
              "Cannot Open File / This type of file can run programs on this computer, so it is not opened from here.  "
              "Export the file with \"Download file\" and check it before opening it.");
  }
  // No address was handed over at all, so the refusal comes before the desktop's opener is called,
  // not in addition to it.
  EXPECT_TRUE(links.links.empty());
}

// ---- titles, deleting and moving ----

class OrderTest : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    document = addDocument("Letter");
    a = addFile(document, "A", jpegOf(10, 10), ".jpg");
    // The one file of the three with a source name; "Fix Titles" treats it differently from the
    // others.
    b = addFile(document, "B", jpegOf(10, 10), ".jpg", "/home/a/letter.rtf");
    c = addFile(document, "C", jpegOf(10, 10), ".jpg");
    // Orders with gaps, as an older database may hold them.
    exec("update AttachmentFiles set FileSortOrder=FileSortOrder*4-3");
    // The update turned 1, 2, 3 into 1, 5, 9: 1*4-3, 2*4-3 and 3*4-3.
    ASSERT_EQ(order(document), (std::vector<std::string>{id(a) + ":1", id(b) + ":5", id(c) + ":9"}));
    // Opened after the orders were changed, so the window works with the gaps.
    open();
  }
  static std::string id(int file) { return std::to_string(file); }

  int document = -1, a = -1, b = -1, c = -1;
};

TEST_F(OrderTest, TheSecondMovedLeftBecomesFirstAndTheEndsDoNotMove) {
  // B is at order 5 and its neighbour A at 1. The move numbers the files afresh without gaps and
  // then exchanges the two, giving B 1, A 2, C 3.
  m.TabControl_File->setCurrentIndex(1);
  click(m, "Button_MoveFileUp");
  EXPECT_EQ(order(document), (std::vector<std::string>{id(b) + ":1", id(a) + ":2", id(c) + ":3"}));
  EXPECT_EQ(tabs(m), (std::vector<std::string>{"B", "A", "C"}));
  EXPECT_EQ(m.TabControl_File->currentIndex(), 0);
  EXPECT_EQ(m.getCurrentFileId(), b) << "the moved file stays on show";

  // Moving past either end changes nothing and shows no box; the orders checked below are those
  // from before both clicks.
  click(m, "Button_MoveFileUp");  // the first, left
  m.TabControl_File->setCurrentIndex(2);
  click(m, "Button_MoveFileDown");  // the last, right
  EXPECT_EQ(order(document), (std::vector<std::string>{id(b) + ":1", id(a) + ":2", id(c) + ":3"}));
  EXPECT_EQ(m.getCurrentFileId(), c);

  // B is first now and goes one place to the right, which brings back the order A, B, C, this time
  // numbered 1, 2, 3.
  m.TabControl_File->setCurrentIndex(0);
  click(m, "Button_MoveFileDown");
  EXPECT_EQ(order(document), (std::vector<std::string>{id(a) + ":1", id(b) + ":2", id(c) + ":3"}));
  EXPECT_EQ(m.TabControl_File->currentIndex(), 1);
  EXPECT_EQ(m.getCurrentFileId(), b);
  EXPECT_TRUE(boxes->empty());
}

TEST_F(OrderTest, AMoveIsOneTransaction) {
  // The neighbour's update is refused after the renumbering and the file's own update.
  db->refuseStatementsWhen("AttachmentFiles", "UPDATE", "NEW.\"FileId\" = " + id(a) + " AND NEW.\"FileSortOrder\" = 2");
  // Renumbering gives A 1, B 2, C 3 and passes, as A does not get 2 there. The move then sets B to
  // 1 and A to 2, and this last update is refused. The orders 1, 5, 9 must be back afterwards, so
  // the renumbering is undone together with the exchange.
  m.TabControl_File->setCurrentIndex(1);
  click(m, "Button_MoveFileUp");
  EXPECT_EQ(box().substr(0, 18), "Cannot Move File /");
  EXPECT_EQ(order(document), (std::vector<std::string>{id(a) + ":1", id(b) + ":5", id(c) + ":9"}));
}

TEST_F(OrderTest, DeletingTheLastShowsTheOneBeforeAndTheOnlyOneLeavesNone) {
  m.TabControl_File->setCurrentIndex(2);
  // The answer has to be queued before the click, because the question is asked and answered
  // within it.
  boxes->answerNext(MsgNo);
  click(m, "ToolButton_DeleteFile");
  EXPECT_EQ(box(), "Delete File / Are you sure that you want to permanently delete this file?");
  EXPECT_EQ(order(document).size(), 3u);

  // Taken while the row still exists; afterwards the file's name could no longer be looked up.
  const QString storedC = storedFile(c);
  boxes->answerNext(MsgYes);
  click(m, "ToolButton_DeleteFile");
  boxes->clear();
  // The remaining files are numbered again without gaps: 1 and 5 become 1 and 2.
  EXPECT_EQ(order(document), (std::vector<std::string>{id(a) + ":1", id(b) + ":2"}));
  EXPECT_FALSE(QFile::exists(storedC));
  EXPECT_EQ(m.TabControl_File->currentIndex(), 1);
  EXPECT_EQ(m.getCurrentFileId(), b);

  // A middle file: the next one takes its place.
  m.TabControl_File->setCurrentIndex(0);
  boxes->answerNext(MsgYes);
  click(m, "ToolButton_DeleteFile");
  boxes->clear();
  // A was deleted, B moved into index 0 and is shown without another click.
  EXPECT_EQ(m.getCurrentFileId(), b);

  // B is now the only file left; deleting it must bring the same state as a document that had none
  // from the start.
  boxes->answerNext(MsgYes);
  click(m, "ToolButton_DeleteFile");
  boxes->clear();
  EXPECT_EQ(order(document).size(), 0u);
  EXPECT_FALSE(m.Label_NoFiles->isHidden());
  EXPECT_EQ(fromQ(m.Label_NoFiles->text()), "No files have been created for this document..");
  EXPECT_EQ(m.getCurrentFileId(), -1);
  EXPECT_EQ(number("select FilesCount from attachments where AttachmentId=" + std::to_string(document)), 0);
}

TEST_F(OrderTest, ADeleteThatFailsSaysWhy) {
  // Removes the row behind the window, which goes on showing A as the current file.
  exec("delete from AttachmentFiles where FileId=" + id(a));  // another user, meanwhile
  boxes->answerNext(MsgYes);
  click(m, "ToolButton_DeleteFile");
  // The question comes first and the failure second. That is why the recorder is read directly
  // instead of through box(), which accepts one box at most.
  ASSERT_EQ(boxes->count(), 2u);
  EXPECT_EQ(boxes->last().caption, "Cannot Delete");
  EXPECT_EQ(boxes->last().text,
            "File entry does not exist in database, it may have already been removed by another user.");
}

TEST_F(OrderTest, TitlesAreEditedAndFixed) {
  m.TabControl_File->setCurrentIndex(2);
  // The edit dialog is filled and saved inside the click below; the tabs are read again
  // afterwards, and the edited file stays selected.
  dialogs.expect("Form_AttachmentFileEdit", [](QDialog& d) {
    testsupport::typeText(d, "DBEdit_AttachmentDescription", "Back cover");
    click(d, "Button_Save");
  });
  click(m, "ToolButton_EditFile");
  EXPECT_EQ(tabs(m), (std::vector<std::string>{"A", "B", "Back cover"}));
  EXPECT_EQ(m.TabControl_File->currentIndex(), 2);

  // A file with a source takes that file's name, so B becomes "letter.rtf" from
  // "/home/a/letter.rtf". One without gets "Page" and its place, counting all files: C is "Page
  // 3", not "Page 2". A title typed by hand, "Back cover", is replaced too.
  click(m, "Button_FixFileTitles");
  EXPECT_EQ(tabs(m), (std::vector<std::string>{"Page 1", "letter.rtf", "Page 3"}));
  EXPECT_EQ(m.TabControl_File->currentIndex(), 2);
  EXPECT_TRUE(boxes->empty());
}

}  // namespace
}  // namespace attachmentsTest
