// The document viewer through renderAttachmentFile on files in the local cache: the JPEG decode
// scale and the dimensions the memo gives, the type descriptions, the sizes, a failed download,
// PDF files in the PDF frame, and rich text with an embedded picture, read-only.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QLabel>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>

#include "attachments/attachmentsdata.h"
#include "attachments/attachmentsmanager.h"
#include "attachments/edgebrowser.h"
#include "attachments/imagedisplay.h"
#include "attachmentsfixture.h"
#include "core/localoptions.h"
#include "giftaid/giftaiddeclarations.h"
#include "values/datetimetext.h"
#include "platform/richtext.h"
#include "ui/recordlist.h"
#include "support/listlines.h"

#include <QTemporaryDir>

#include <map>

namespace attachmentsTest {
namespace {

// A JPEG of that size: the left half red, the right half blue.
QByteArray jpegOf(int width, int height, bool grey = false) {
  // With grey set the picture has one channel, so the file is a single-component JPEG with a white
  // left half and a black right half.
  QImage image(width, height, grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
  image.fill(grey ? Qt::white : Qt::red);
  {
    // The painter has a block of its own so that it has finished with the image before the image
    // is saved.
    QPainter p(&image);
    // Taking the width as what is left after the halving covers odd widths: 299 gives a band from
    // 149 that is 150 wide, with no white or red column at the edge.
    p.fillRect(width / 2, 0, width - width / 2, height, grey ? Qt::black : Qt::blue);
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that returns
  // a value.
  EXPECT_TRUE(image.save(&buffer, "JPG", 90));
  return bytes;
}

// Drives one attachments manager form per test. A test puts a file in the cache with cachedFile,
// calls renderAttachmentFile on its path, and reads the outcome back through memo, fileType and
// shown.
class ViewerTest : public AttachmentsTest {
 protected:
  void SetUp() override {
    AttachmentsTest::SetUp();
    // localOptions outlives a single test, so the decode setting is kept here and put back in
    // TearDown; otherwise one scale case would change the pictures of the tests after it.
    savedDecodeSize = localOptions.jpegDecodeSize;
  }
  void TearDown() override {
    localOptions.jpegDecodeSize = savedDecodeSize;
    AttachmentsTest::TearDown();
  }
  // A file of the item documents' cache folder; its local path.
  std::string cachedFile(const std::string& name, const QByteArray& bytes) {
    // The folder and the name are joined with nothing between them, so the folder text has to end
    // in its own separator.
    const std::string relative = getItemAttachmentsSubfolder() + name;
    cache(relative, bytes);
    return fromQ(cached(relative));
  }
  std::string memo() const { return fromQ(m.Memo_FileProperties->toPlainText()); }
  std::string fileType() const { return fromQ(m.Label_FileType->text()); }
  // The names of the viewer controls on show. Comparing the whole list checks both that the right
  // viewer is visible and that no other one was left visible beside it.
  std::vector<std::string> shown() const { return shownViewers(m); }

  // Built with the fixture object, thus before SetUp runs; a setting changed in a test body has to
  // take effect at render time, not at construction.
  TForm_AttachmentsManager m;
  int savedDecodeSize = 0;
};

// One picture, one control size and one setting, with the dimensions text that must come out of
// them.
struct ScaleCase {
  const char* name;
  int width, height;                // the picture
  int controlWidth, controlHeight;  // the image control
  // In the cases below 0 lets the control's size choose the scale, 1 is full size, 2 a half, 3 a
  // quarter and 4 an eighth. The value is a position in that list, not the denominator.
  int decodeSize;                   // the per-computer setting
  // The end of the memo line. "(scaled)" also appears where the automatic setting keeps every
  // pixel, as in ratio1.jpg, while the full-size setting in fullsetting.jpg gives no such suffix.
  const char* dimensions;
};

class JpegScale : public ViewerTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(JpegScale, DecodedAtTheScaleOfTheRuleWithItsDimensionsInTheMemo) {
  const ScaleCase& c = GetParam();
  // The setting and the control's size both have to be in place before the render call, since the
  // scale is settled while the file is loaded.
  localOptions.jpegDecodeSize = c.decodeSize;
  const std::string path = cachedFile(c.name, jpegOf(c.width, c.height));
  m.Image_Display->resize(c.controlWidth, c.controlHeight);
  m.renderAttachmentFile(path, "2025-06-03", false);
  EXPECT_EQ(fileType(), "JPEG Image");
  EXPECT_EQ(shown(), std::vector<std::string>{"Image_Display"});
  EXPECT_TRUE(m.isPrintable());
  // Integer division drops the part of a kilobyte, as the viewer does: a file of 2,047 bytes
  // counts as 1 KB.
  const std::string size = std::to_string(QFileInfo(toQ(path)).size() / 1024);
  EXPECT_EQ(memo(), "File Name: " + path + "\nFile Size: " + size + " KB\nDate Added: 2025-06-03\nImage Dimensions: " +
                        c.dimensions);
  // The whole list is compared, so an additional message, a missing one or a change of order fails
  // as well.
  const std::vector<std::string> out = lines();
  EXPECT_EQ(out, (std::vector<std::string>{"Rendering local file: " + path + "...",
                                           "Loading image from file: " + path + "...", "Image loaded"}));
}

// With setting 0 the picture's size over the control's picks the scale. 299 over 100 is below 3
// and gives a half, 3 gives a quarter, 5 an eighth. Photo.JPG is 6 times too wide and 4 times too
// high and comes out at an eighth, so the larger ratio decides. Odd sizes round up: 299 halves to
// 150, and 500 over 8 is 62.5, shown as 63.
INSTANTIATE_TEST_SUITE_P(
    Cases, JpegScale,
    ::testing::Values(
        ScaleCase{"ratio1.jpg", 100, 100, 100, 100, 0, "100 by 100 pixels (scaled)"},
        ScaleCase{"below3.jpg", 299, 200, 100, 100, 0, "150 by 100 pixels (scaled)"},
        ScaleCase{"ratio3.jpg", 300, 300, 100, 100, 0, "75 by 75 pixels (scaled)"},
        ScaleCase{"ratio5.jpg", 500, 500, 100, 100, 0, "63 by 63 pixels (scaled)"},
        ScaleCase{"quarter.jpg", 4000, 3000, 1000, 1000, 0, "1000 by 750 pixels (scaled)"},
        ScaleCase{"fits.jpg", 900, 600, 1000, 700, 0, "900 by 600 pixels (scaled)"},
        ScaleCase{"fullsetting.jpg", 4000, 3000, 1000, 1000, 1, "4000 by 3000 pixels"},
        ScaleCase{"halfsetting.jpg", 400, 200, 1000, 1000, 2, "200 by 100 pixels (scaled)"},
        ScaleCase{"eighthsetting.jpg", 400, 200, 1000, 1000, 4, "50 by 25 pixels (scaled)"},
        ScaleCase{"Photo.JPG", 600, 400, 100, 100, 0, "75 by 50 pixels (scaled)"},
        ScaleCase{"Scan.Jpeg", 200, 100, 1000, 1000, 3, "50 by 25 pixels (scaled)"}),
    [](const ::testing::TestParamInfo<ScaleCase>& info) {
      std::string name = info.param.name;
      // GoogleTest accepts only letters, digits and underscores in a parameter name, so the dot
      // has to go: "ratio1.jpg" becomes "ratio1jpg". The names must still differ once stripped.
      name.erase(std::remove_if(name.begin(), name.end(), [](char ch) { return !std::isalnum(ch); }), name.end());
      return name;
    });

TEST_F(ViewerTest, OtherTypesAreDescribedOnlyWithTheirSizeInWholeKilobytes) {
  struct Case {
    std::string name;
    // The length of the file to write. The values sit around the rounding: 1,023 bytes is still 0
    // KB, 2,048 is exactly 2 KB and 3,000 is cut down to 2 KB.
    int bytes;
    std::string description;
    std::string size;
  };
  // PAGE.HTM shows that the case of the extension does not matter, notes has no extension at all,
  // and archive.tar.gz has one that is not known.
  const Case cases[] = {
      {"notes", 500, "Unknown file type, use 'Open' to view.", "0 KB"},
      {"page.html", 2048, "HTML Web Page", "2 KB"},
      {"PAGE.HTM", 10, "HTML Web Page", "0 KB"},
      {"letter.txt", 1023, "Text Document", "0 KB"},
      {"sheet.xlsx", 3000, "Excel Workbook/Spreadsheet", "2 KB"},
      {"logo.gif", 1, "Graphics Interchange Format Image/Animation File", "0 KB"},
      {"source.hpp", 1, "C/C++ Source or Header File", "0 KB"},
      {"setup.exe", 1, "Executable Program File - OPEN WITH CARE!", "0 KB"},
      {"archive.tar.gz", 1, "Unknown file type, use 'Open' to view.", "0 KB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every file holds nothing but the letter x, so the description can come from the name alone
    // and not from the content.
    const std::string path = cachedFile(c.name, QByteArray(c.bytes, 'x'));
    m.renderAttachmentFile(path, "2024-12-24", false);
    EXPECT_EQ(fileType(), c.description);
    EXPECT_EQ(shown(), std::vector<std::string>{"Label_UnsupportedFileType"});
    EXPECT_FALSE(m.isPrintable());
    // The memo is compared whole, which also proves that no line of image dimensions is added for
    // these types.
    EXPECT_EQ(memo(), "File Name: " + path + "\nFile Size: " + c.size + "\nDate Added: 2024-12-24");
  }
}

TEST_F(ViewerTest, AFailedDownloadAfterAJpegLeavesNoPicture) {
  const std::string jpeg = cachedFile("shown.jpg", jpegOf(64, 48));
  m.renderAttachmentFile(jpeg, "2025-01-01", false);
  // Fatal, because the checks after the failed download mean nothing unless a picture was really
  // on show first.
  ASSERT_EQ(shown(), std::vector<std::string>{"Image_Display"});
  ASSERT_FALSE(m.Image_Display->picture().isNull());
  // Only the path is worked out here; no file is written there. The true passed to the render call
  // below sets this apart from the absent PDF further down, which passes false and gets the PDF
  // frame's own error.
  const std::string missing = fromQ(cached(getItemAttachmentsSubfolder() + "missing.jpg"));
  m.renderAttachmentFile(missing, "2025-01-02", true);
  EXPECT_EQ(shown(), std::vector<std::string>{"Label_CannotDownloadFile"});
  // The earlier picture must be dropped and not merely hidden, or it could come back under the
  // name of another file.
  EXPECT_TRUE(m.Image_Display->picture().isNull());
  EXPECT_EQ(fromQ(m.Label_CannotDownloadFile->text()), "Unable to download file from server.   Press Refresh to retry.");
  // The type stays blank even though the name ends in .jpg: without a file there is no
  // description.
  EXPECT_EQ(fileType(), "");
  EXPECT_FALSE(m.isPrintable());
  EXPECT_EQ(memo(), "File Name: " + missing + "\nFile Size: (not downloaded)\nDate Added: 2025-01-02");
}

TEST_F(ViewerTest, AJpegThatDoesNotDecodeIsNamedAndNoOtherPictureStands) {
  // A good picture goes in first, so that one left standing after the failures would be noticed.
  m.renderAttachmentFile(cachedFile("good.jpg", jpegOf(64, 48)), "2025-01-01", false);
  for (const char* name : {"broken.jpg", "truncated-header.jpeg"}) {
    SCOPED_TRACE(name);
    // Two ways to fail: bytes that are no JPEG at all, and a real JPEG cut after 40 bytes, which
    // is before the frame header that holds the picture's size.
    const std::string path = cachedFile(name, std::string(name) == "broken.jpg" ? QByteArray("not a picture")
                                                                                 : jpegOf(64, 48).left(40));
    m.renderAttachmentFile(path, "2025-01-02", false);
    EXPECT_EQ(fileType(), "JPEG Image - ERROR: Unable to load image file from " + path);
    // No viewer at all is shown, not even the label for unsupported types; the message in the type
    // label is the whole answer.
    EXPECT_TRUE(shown().empty());
    EXPECT_TRUE(m.Image_Display->picture().isNull());
    EXPECT_EQ(memo().find("Image Dimensions"), std::string::npos);
  }
}

// ---- PDF ----

TEST_F(ViewerTest, APdfIsShownWithItsPages) {
  // A folder whose name needs escaping in a file address.
  const std::string relative = getItemAttachmentsSubfolder() + "a b#1\\Report.pdf";
  const QString path = cached(relative);
  // The printer writes straight to this path instead of going through cache, so the folder has to
  // be made first.
  QDir().mkpath(QFileInfo(path).path());
  {
    // The PDF is complete only once the painter has ended. Leaving the block destroys the painter
    // first and the printer after it, so the file is whole before the viewer opens it.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    QPainter painter(&printer);
    painter.drawText(100, 100, "First page");
    printer.newPage();
    painter.drawText(100, 100, "Second page");
  }
  m.renderAttachmentFile(fromQ(path), "2025-02-02", false);
  EXPECT_EQ(fileType(), "PDF (Portable Document Format) Document");
  EXPECT_EQ(shown(), std::vector<std::string>{"Frame_EdgeBrowser1"});
  EXPECT_FALSE(m.isPrintable());
  // The page count is read from the loaded document, so it shows that the file was parsed and not
  // just that the frame became visible.
  QPdfDocument* document = m.Frame_EdgeBrowser1->document();
  EXPECT_EQ(document->status(), QPdfDocument::Status::Ready);
  EXPECT_EQ(document->pageCount(), 2);
  // The view must draw the same document object that the frame loads into; with another one the
  // frame would report success over an empty view.
  EXPECT_EQ(m.Frame_EdgeBrowser1->EdgeBrowser1->document(), document);
  EXPECT_TRUE(m.Frame_EdgeBrowser1->Panel_WebView2Error->isHidden());
  EXPECT_EQ(m.Frame_EdgeBrowser1->getLastError(), "");
  // In the expected address the # becomes %23, since a bare # would start a fragment and cut the
  // path short, while the space stays as it is. A folder "a b#1" gives "a b%231".
  EXPECT_EQ(TFrame_EdgeBrowser::makeFileUrl(fromQ(path)),
            "file://" + fromQ(QString(path).replace("#", "%23")));
}

TEST_F(ViewerTest, APdfThatCannotBeShownGivesTheErrorPanelAndARedLine) {
  struct Case {
    std::string name;
    // False leaves the file out of the cache, so the path leads nowhere.
    bool present;
    // The number and the wording that end the message. The numbers agree with QPdfDocument's error
    // values, 3 for a file not found and 4 for an invalid format.
    std::string code;
  };
  for (const Case& c : {Case{"broken.pdf", true, "4: The file is not a PDF document, or it is damaged"},
                        Case{"gone.pdf", false, "3: The file was not found"}}) {
    SCOPED_TRACE(c.name);
    // The broken file starts with a proper PDF signature, so it is the reading of the structure
    // behind it that has to fail.
    const std::string path = c.present ? cachedFile(c.name, "%PDF-1.4 this is not really one")
                                       : fromQ(cached(getItemAttachmentsSubfolder() + c.name));
    lines();
    m.renderAttachmentFile(path, "2025-02-02", false);
    const std::string error = "Error loading " + TFrame_EdgeBrowser::makeFileUrl(path) + ".  " + c.code;
    EXPECT_EQ(m.Frame_EdgeBrowser1->getLastError(), error);
    EXPECT_FALSE(m.Frame_EdgeBrowser1->Panel_WebView2Error->isHidden());
    EXPECT_EQ(fromQ(m.Frame_EdgeBrowser1->Label1->text()), "There was a problem displaying the content.");
    // The last line of the output window, in red.
    const QTextBlock last = output.RichEdit1->document()->lastBlock().text().isEmpty()
                                ? output.RichEdit1->document()->lastBlock().previous()
                                : output.RichEdit1->document()->lastBlock();
    // Text that ends in a line break leaves an empty block at the end of the document; in that
    // case the block before it is the one compared.
    EXPECT_EQ(fromQ(last.text()), error);
    // The colour belongs to a piece of text and not to the block, so it is taken from the first
    // fragment of the line.
    EXPECT_EQ(last.begin().fragment().charFormat().foreground().color(), QColor(255, 0, 0));
  }
  // A good file afterwards hides the panel again.
  const std::string relative = getItemAttachmentsSubfolder() + "good.pdf";
  {
    // This file goes through the same form that has just failed twice, so both the panel and the
    // stored error have to be reset by a successful load.
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(cached(relative));
    QPainter painter(&printer);
    painter.drawText(10, 10, "Good");
  }
  m.renderAttachmentFile(fromQ(cached(relative)), "2025-02-02", false);
  EXPECT_TRUE(m.Frame_EdgeBrowser1->Panel_WebView2Error->isHidden());
  EXPECT_EQ(m.Frame_EdgeBrowser1->getLastError(), "");
}

// ---- rich text ----

TEST_F(ViewerTest, RichTextWithAnEmbeddedPngShowsTheTextAndThePictureReadOnly) {
  // The picture's pixel size differs on purpose from the size the RTF asks for, so the two cannot
  // be confused in the checks below.
  QImage picture(30, 20, QImage::Format_RGB32);
  picture.fill(Qt::green);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "PNG");
  // The picture travels as hexadecimal text. Its goal size is in twips, 1,440 to the inch: 900 by
  // 600 twips is 0.625 by 0.417 inches, which at 96 pixels to the inch is 60 by 40.
  const std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard Dear donor,\\par "
                          "{\\*\\shppict{\\pict\\pngblip\\picw30\\pich20\\picwgoal900\\pichgoal600 " +
                          png.toHex().toStdString() + "}}\\par Thank you\\par}";
  // The extension in capitals checks the type rule once more.
  const std::string path = cachedFile("letter.RTF", QByteArray::fromStdString(rtf));
  m.renderAttachmentFile(path, "2025-03-03", false);
  EXPECT_EQ(fileType(), "Rich Text Document");
  EXPECT_EQ(shown(), std::vector<std::string>{"JvRichEdit_Display"});
  EXPECT_TRUE(m.isPrintable());
  EXPECT_TRUE(m.JvRichEdit_Display->isReadOnly());
  EXPECT_FALSE(m.JvRichEdit_Display->pageRect().isEmpty()) << "the default page margins are set";
  const QTextDocument* doc = m.JvRichEdit_Display->document();
  // The three escaped bytes are U+FFFC in UTF-8, the character that QTextDocument puts where an
  // embedded object stands.
  EXPECT_EQ(fromQ(doc->toPlainText()), "Dear donor,\n\xef\xbf\xbc\nThank you\n") << "a picture between the lines";
  int pictures = 0;
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it)
      if (it.fragment().charFormat().isImageFormat()) {
        ++pictures;
        const QTextImageFormat f = it.fragment().charFormat().toImageFormat();
        EXPECT_EQ(QSizeF(f.width(), f.height()), QSizeF(60, 40));
        // The format carries only a name; the pixels are a resource of the document under it. They
        // keep their 30 by 20 while the format scales them to 60 by 40.
        const QImage shownPicture = doc->resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>();
        EXPECT_EQ(shownPicture.size(), QSize(30, 20));
      }
  // Without this count the loop would pass for a document with no picture in it.
  EXPECT_EQ(pictures, 1);
}

// ---- the demo's documents ----

TEST_F(ViewerTest, TheDemosDocumentsHaveTheirFilesAndShowInTheViewer) {
  // The drop sheets of drop 101's day, and the Gift Aid donor 5 (contact 6).
  DataSet day;
  // The day is read from the database instead of being written here, so the check holds whatever
  // date the demo data gives the drop.
  ASSERT_TRUE(DataModule_SQLServer->selectRow(day, "select DropDate from drops where DropId=101"));
  TForm_AttachmentsManager sheets;
  sheets.open(-1, -1, true, day.field(0).asDateTime());
  EXPECT_EQ(testsupport::columnTexts(sheets.RzListView_Docs, 0),
            (std::vector<std::string>{"Van 1 - Morning", "Goods received"}));
  TForm_AttachmentsManager donor;
  // The item is -1 and the contact 6, so the list is that of the contact alone.
  donor.openForItemOrContact(-1, 6);
  EXPECT_EQ(testsupport::columnTexts(donor.RzListView_Docs, 0),
            (std::vector<std::string>{"Gift Aid Donor Declaration", "Thank-you letter"}));
  EXPECT_EQ(dateToSqlText(giftaid::getDeclarationDate(6)), "2024-06-03") << "the declaration document's day";

  struct Shown {
    std::string viewer;
    std::string description;
  };
  // Keyed by the file's extension in small letters. The lookup uses at, so a demo file of another
  // type throws and fails the test instead of being passed over.
  const std::map<std::string, Shown> expected{{"jpg", {"Image_Display", "JPEG Image"}},
                                              {"pdf", {"Frame_EdgeBrowser1", "PDF (Portable Document Format) Document"}},
                                              {"rtf", {"JvRichEdit_Display", "Rich Text Document"}}};
  DataSet ds;
  ASSERT_TRUE(DataModule_SQLServer->RunSelectQuery(ds, "select fkAttachmentId, FileName from AttachmentFiles order by FileId"));
  int files = 0;
  for (; !ds.eof(); ds.next(), ++files) {
    const std::string relative = getAttachmentFolder(ds.field(0).asInteger()) + ds.field(1).asString();
    SCOPED_TRACE(relative);
    // The demo files lie in the source tree under the same relative names that the database rows
    // give, once onDisk has turned the name into a path.
    const QString demo = QStringLiteral(QUENLOW_SOURCE_DIR "/tools/demo-storage/") + onDisk(relative);
    ASSERT_TRUE(QFileInfo::exists(demo)) << "every demo file row has its file";
    cache(relative, readBytes(demo));
    // A fixed control size keeps the automatic JPEG scale from depending on the form's layout.
    m.Image_Display->resize(400, 560);
    m.renderAttachmentFile(fromQ(cached(relative)), "2024-06-18", false);
    const Shown& want = expected.at(fromQ(QFileInfo(demo).suffix()));
    EXPECT_EQ(fileType(), want.description);
    EXPECT_EQ(shown(), std::vector<std::string>{want.viewer});
  }
  // Guards against a query that returns too few rows, which would leave the loop with little or
  // nothing to check.
  EXPECT_EQ(files, 4);
}

// ---- the JPEG decoder ----

TEST(JpegDecoder, ColoursAndGreyAtEachScale) {
  // Both sides divide evenly by 8, so the expected sizes need no rounding: at an eighth the
  // picture is 20 by 10.
  const QByteArray colour = jpegOf(160, 80);
  QSize size;
  ASSERT_TRUE(jpeg::readSize(colour, size));
  EXPECT_EQ(size, QSize(160, 80));
  for (int denominator : {1, 2, 4, 8}) {
    SCOPED_TRACE(denominator);
    const QImage image = jpeg::decode(colour, denominator);
    ASSERT_EQ(image.size(), QSize(160 / denominator, 80 / denominator));
    // The samples lie in the middle of each half, away from the edge where JPEG blends the
    // colours. At an eighth they are at x 5 and x 15 of 20.
    const QColor left = image.pixelColor(image.width() / 4, image.height() / 2);
    const QColor right = image.pixelColor(image.width() * 3 / 4, image.height() / 2);
    // Limits instead of exact values, because JPEG compression is lossy.
    EXPECT_GT(left.red(), 200);
    EXPECT_LT(left.blue(), 60);
    EXPECT_GT(right.blue(), 200);
    EXPECT_LT(right.red(), 60);
  }
  // 40 by 40 at a half is 20 by 20, so x 2 lies in the white half and x 17 in the black one. The
  // format shows that grey is not widened to colour.
  const QImage grey = jpeg::decode(jpegOf(40, 40, true), 2);
  EXPECT_EQ(grey.format(), QImage::Format_Grayscale8);
  EXPECT_GT(qGray(grey.pixel(2, 10)), 200);
  EXPECT_LT(qGray(grey.pixel(17, 10)), 60);

  std::string error;
  EXPECT_TRUE(jpeg::decode("not a picture", 1, &error).isNull());
  EXPECT_FALSE(error.empty());
  // A file cut off after its header shows what could be read, as a viewer does.
  const QByteArray large = jpegOf(800, 600);
  // Two thirds of the data still gives the full 800 by 600, so the size comes from the header and
  // the rows that are missing do not shrink the picture.
  const QImage cut = jpeg::decode(large.left(large.size() * 2 / 3), 1, &error);
  EXPECT_EQ(cut.size(), QSize(800, 600)) << error;
}

// A JPEG of 654 bytes whose header claims 65,500 by 65,500 pixels: a small picture with its
// frame header's size rewritten, padded with a comment to that length.
QByteArray pictureBomb() {
  QByteArray bytes = jpegOf(16, 16, true);
  // The marker of a baseline frame. Its position is used before the comment is inserted, since the
  // insertion moves everything behind it.
  const qsizetype frame = bytes.indexOf(QByteArray("\xFF\xC0", 2));
  EXPECT_GT(frame, 0);
  for (int i : {5, 7}) {  // height, then width, after the marker, length and precision
    // Sizes are stored high byte first: 65,500 is 0xFFDC, written as 0xFF and then 0xDC.
    bytes[frame + i] = static_cast<char>(65500 >> 8);
    bytes[frame + i + 1] = static_cast<char>(65500 & 0xFF);
  }
  // The 4 is the comment's own marker and length field, two bytes each, so that the total comes to
  // 654.
  const qsizetype padding = 654 - bytes.size() - 4;
  EXPECT_GT(padding, 0);
  QByteArray comment("\xFF\xFE", 2);
  // The length field of a JPEG segment counts its own two bytes but not the marker, hence the 2
  // added to the padding.
  comment.append(static_cast<char>((padding + 2) >> 8)).append(static_cast<char>((padding + 2) & 0xFF));
  comment.append(QByteArray(padding, 'x'));
  // Position 2 is directly after the start-of-image marker, which has to stay first.
  bytes.insert(2, comment);
  return bytes;
}

// The peak resident memory from now on, in kilobytes.
void resetPeakMemory() { QFile clear("/proc/self/clear_refs"); if (clear.open(QIODevice::WriteOnly)) clear.write("5"); }
long peakMemoryKb() {
  QFile status("/proc/self/status");
  // The figure comes from Linux's proc file system; where that cannot be read the answer is -1.
  if (!status.open(QIODevice::ReadOnly)) return -1;
  // A line such as "VmHWM:   51200 kB" loses its six-character label and its unit and gives 51200.
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').front().toLong();
  return -1;
}

TEST(JpegDecoder, APictureBombIsRefusedAtEveryScaleWithNoMemoryTakenForIt) {
  const QByteArray bomb = pictureBomb();
  // Confirms the padding sum, and that the large claim comes from a tiny file.
  ASSERT_EQ(bomb.size(), 654);
  QSize size;
  ASSERT_TRUE(jpeg::readSize(bomb, size));
  EXPECT_EQ(size, QSize(65500, 65500));
  // Taken before the reset. The comparison after the loop counts what lies above this mark and
  // cannot go negative: 200,000 before and 210,000 after is 10,000 KB, within the limit of 32,768.
  const long before = peakMemoryKb();
  resetPeakMemory();
  for (int denominator : {1, 2, 4, 8}) {
    SCOPED_TRACE(denominator);
    std::string error;
    EXPECT_TRUE(jpeg::decode(bomb, denominator, &error).isNull());
    EXPECT_EQ(error, "Image too large to show");
  }
  // Even an eighth of it (268 MB of rows) would show here.
  EXPECT_LT(peakMemoryKb() - std::min(before, peakMemoryKb()), 32 * 1024);

  QTemporaryDir dir;
  const QString path = dir.filePath("bomb.jpg");
  writeBytes(path, bomb);
  TImageDisplay image;
  // These are the values of the setting and not denominators. The refusal reaches callers of
  // loadImageFile as an exception, while a plain decode returns a null image with a message.
  for (int decodeSize : {0, 1, 2, 3, 4}) EXPECT_THROW(loadImageFile(&image, fromQ(path), decodeSize), ImageTooLargeError);
  EXPECT_TRUE(image.picture().isNull());
  // Another kind of picture is bounded alike, by the size its header claims.
  QByteArray png;
  {
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage one(1, 1, QImage::Format_Grayscale8);
    one.fill(Qt::white);
    ASSERT_TRUE(one.save(&buffer, "PNG"));
  }
  // The header chunk's width and height (big-endian, from byte 16), then its CRC again.
  for (int at : {16, 20}) {
    // PNG stores each size in four bytes, and 65,500 needs just the lower two.
    png[at] = png[at + 1] = 0;
    png[at + 2] = static_cast<char>(65500 >> 8);
    png[at + 3] = static_cast<char>(65500 & 0xFF);
  }
  // The checksum has to match the altered header, or a reader could reject the file as damaged
  // before it ever looks at the size. It covers bytes 12 to 28, the chunk's type and its 13 bytes
  // of data.
  quint32 crc = 0xFFFFFFFFu;
  for (int i = 12; i < 29; ++i) {
    crc ^= static_cast<unsigned char>(png[i]);
    // The subtraction gives a mask of all ones when the lowest bit is set and zero otherwise, so
    // the polynomial is applied without a branch.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  crc ^= 0xFFFFFFFFu;
  // The checksum follows the data, from byte 29, high byte first.
  for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
  writeBytes(dir.filePath("bomb.png"), png);
  EXPECT_THROW(loadImageFile(&image, fromQ(dir.filePath("bomb.png")), 0), ImageTooLargeError);
}

TEST_F(ViewerTest, APictureBombSaysSoAndA50MegapixelPhotographShowsAtHalfSize) {
  m.Image_Display->resize(800, 600);
  const std::string bomb = cachedFile("bomb.jpg", pictureBomb());
  // Both the automatic scale and the full-size setting must end in the same refusal.
  for (int decodeSize : {0, 1}) {
    localOptions.jpegDecodeSize = decodeSize;
    m.renderAttachmentFile(bomb, "2025-01-02", false);
    // Unlike a file that does not decode, this message leaves the path out of the label; the path
    // goes to the output window instead.
    EXPECT_EQ(fileType(), "JPEG Image - ERROR: Image too large to show");
    EXPECT_TRUE(shown().empty());
    EXPECT_TRUE(m.Image_Display->picture().isNull());
  }
  EXPECT_TRUE(has(lines(), "Image too large to show: " + bomb));

  // 8,700 by 5,760 (50.1 million pixels) asked for at full size: shown at half.
  localOptions.jpegDecodeSize = 1;
  // Grey keeps the source picture at one byte per pixel, about 50 MB instead of 200 MB for RGB32.
  const std::string photo = cachedFile("photo.jpg", jpegOf(8700, 5760, true));
  m.renderAttachmentFile(photo, "2025-01-02", false);
  EXPECT_EQ(fileType(), "JPEG Image");
  EXPECT_EQ(shown(), std::vector<std::string>{"Image_Display"});
  EXPECT_EQ(m.Image_Display->picture().size(), QSize(4350, 2880));
  // The memo gives the size actually decoded and marks it as scaled, although the setting asks for
  // full size.
  EXPECT_NE(memo().find("Image Dimensions: 4350 by 2880 pixels (scaled)"), std::string::npos) << memo();
}

TEST(JpegDecoder, AMissingFileLeavesTheControlAsItWas) {
  TImageDisplay image;
  // Only the size of this picture is compared, so its pixels are left unset.
  QImage kept(5, 5, QImage::Format_RGB32);
  image.setPicture(kept);
  // An absent file is reported by the return value and the old picture stays, whereas an oversized
  // one throws.
  EXPECT_FALSE(loadImageFile(&image, "/nonexistent/folder/photo.jpg", 0));
  EXPECT_EQ(image.picture().size(), QSize(5, 5));
  // A control of 0 by 0 gives no usable ratio; the smallest scale, an eighth, is the answer then.
  EXPECT_EQ(jpegDecodeDenominator(0, QSize(800, 600), QSize(0, 0)), 8) << "a control of no size";
}

}  // namespace
}  // namespace attachmentsTest
