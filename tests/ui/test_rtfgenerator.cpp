// The RTF print window: a letter built, saved and read back by an outside RTF reader and by
// ours; the page rectangle; printing on the printer chosen once per run.
#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextImageFormat>

#include <QLineEdit>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/qtext.h"
#include "platform/printerchoice.h"
#include "platform/richtext.h"
#include "printing/selectprinter.h"
#include "ui/rtfgenerator.h"
#include "support/messageboxrecorder.h"
#include "support/modaldriver.h"

namespace {

// Starts the program directly with an argument list, without a shell, so a path with a blank such
// as "Front Desk-1.pdf" arrives as one argument. A program that cannot be started, or runs longer
// than 30 seconds, is a non-fatal failure here. The caller then gets whatever was printed, often
// nothing, and its own searches fail after it. Standard error and the exit code are not looked at.
std::string run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  EXPECT_TRUE(p.waitForFinished(30000)) << program.toStdString();
  return p.readAllStandardOutput().toStdString();
}

// The letter as the post-sale letter printing builds it.
void buildLetter(TForm_RTFGenerator& g) {
  // The calls are in document order: alignment and font size hold for the lines added after them.
  // The first two lines are therefore centred at 14 points and the rest left-aligned at 10, which
  // the tests below rely on.
  g.clear();
  g.alignCentre();
  g.setFontSize(14);
  g.addLine("Hillside Furniture Project");
  // Braces open and close groups in RTF, so this text comes back intact only if the writer escapes
  // them. The backslash in the last line needs the same.
  g.addLine("Charity no. 1234 {reg}");
  g.alignLeft();
  g.setFontSize(10);
  g.addLine("");
  g.addLine("Dear Mrs Kovács,");
  // The literal is split after \xa3 because a hex escape takes in the hex digits that follow it:
  // without the split, "12" would become part of the character.
  g.addLine("Your goods raised \xc2\xa3" "12.50 \xe2\x80\x93 thank you. C:\\path");
}

// What the tests compare of one paragraph. A paragraph with several formats is judged by the point
// size of its first fragment.
struct Para {
  std::string text;
  Qt::Alignment alignment;
  double pointSize;
};

// Gives one entry per text block, empty blocks included, so an index in the result is the
// paragraph's number in the document.
std::vector<Para> paragraphs(const QTextDocument& doc) {
  std::vector<Para> out;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    // An empty block has no fragment to ask, so its size comes from the block's own character
    // format. This is how the blank line of the letter can still be checked for 10 points.
    const QTextCharFormat f = b.begin().atEnd() ? b.charFormat() : b.begin().fragment().charFormat();
    // The mask drops the vertical alignment bits, so the value can be compared directly with
    // Qt::AlignLeft or Qt::AlignHCenter.
    out.push_back({fromQ(b.text()), b.blockFormat().alignment() & Qt::AlignHorizontal_Mask,
                   f.font().pointSizeF()});
  }
  return out;
}

// Gives a test two named printers whose printouts land as PDF files in a temporary folder, and a
// generator to fill. The members are constructed before SetUp runs, so the generator exists before
// the test printers do.
class RtfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    printerchoice::setTestPrinters({"Office Laser", "Front Desk"}, fromQ(dir.path()));
    // Registers the real selection dialog as the way to ask for a printer. Tests that print have
    // to answer it through a ModalDriver.
    setPrinterChooser(&TForm_SelectPrinter::choose);
  }
  // The printer list outlives the fixture while its folder is deleted with dir, so the list is
  // emptied before the next test.
  void TearDown() override { printerchoice::setTestPrinters({}, ""); }
  std::string path(const std::string& name) const { return fromQ(dir.filePath(toQ(name))); }

  QTemporaryDir dir;
  TForm_RTFGenerator generator;
};

TEST_F(RtfTest, LetterSavedAndReadBackByAnOutsideReader) {
  buildLetter(generator);
  const std::string file = path("letter.rtf");
  ASSERT_TRUE(generator.saveToFile(file));

  const std::string html = run("unrtf", {"--html", toQ(file)});
  // Centred heading at 14 points, left-aligned body at 10 points, characters intact.
  const size_t centre = html.find("<center>Hillside Furniture Project");
  // A fatal check, because the position is the starting point of the searches below.
  ASSERT_NE(centre, std::string::npos) << html;
  EXPECT_NE(html.find("Charity no. 1234 {reg}"), std::string::npos) << html;
  const size_t body = html.find("Dear Mrs Kov&aacute;cs,");
  ASSERT_NE(body, std::string::npos) << html;
  EXPECT_NE(html.find("</center>", centre), std::string::npos);
  // The first closing tag after the heading has to come before the salutation. That proves the
  // centring ends before the body and does not run through the whole letter.
  EXPECT_LT(html.find("</center>", centre), body) << html;
  EXPECT_NE(html.find("<font size=\"4\">"), std::string::npos) << html;  // 14 pt
  // Searches backwards from the salutation, so the small font tag must open at or before the body
  // text, not somewhere after it.
  EXPECT_NE(html.rfind("<font size=\"2\">", body), std::string::npos) << html;  // 10 pt
  EXPECT_NE(html.find("&pound;12.50 &ndash; thank you. C:\\path"), std::string::npos) << html;

  const std::string text = run("unrtf", {"--text", toQ(file)});
  // The two line ends in a row are the empty line added between the heading and the salutation.
  EXPECT_NE(text.find("Hillside Furniture Project\nCharity no. 1234 {reg}\n\nDear Mrs Kov"), std::string::npos)
      << text;
}

TEST_F(RtfTest, OurReaderGivesBackParagraphsAlignmentAndSizes) {
  buildLetter(generator);
  const std::string file = path("letter.rtf");
  ASSERT_TRUE(generator.saveToFile(file));
  TRichTextEdit editor;
  ASSERT_TRUE(editor.loadFromFile(file));
  const std::vector<Para> got = paragraphs(*editor.document());
  const std::vector<Para> want = {
      {"Hillside Furniture Project", Qt::AlignHCenter, 14},
      {"Charity no. 1234 {reg}", Qt::AlignHCenter, 14},
      {"", Qt::AlignLeft, 10},
      {"Dear Mrs Kov\xc3\xa1" "cs,", Qt::AlignLeft, 10},
      {"Your goods raised \xc2\xa3" "12.50 \xe2\x80\x93 thank you. C:\\path", Qt::AlignLeft, 10},
      {"", Qt::AlignLeft, 10},  // the insertion point's empty paragraph after the last line
  };
  // Fatal on a different count, since the loop indexes both lists with the same number.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].text, want[i].text) << i;
    EXPECT_EQ(got[i].alignment, want[i].alignment) << i;
    // Exact comparison of doubles is sound here: RTF stores sizes as whole half points, 14 points
    // as 28, and such values have an exact binary form.
    EXPECT_EQ(got[i].pointSize, want[i].pointSize) << i;
  }
  // The generator's own text is plain.
  const QTextCharFormat f = editor.document()->begin().begin().fragment().charFormat();
  EXPECT_FALSE(f.font().bold());
  EXPECT_FALSE(f.font().italic());
}

TEST_F(RtfTest, ClearStartsANewPlainDocument) {
  buildLetter(generator);
  QTextCharFormat bold;
  bold.setFontWeight(QFont::Bold);
  bold.setFontItalic(true);
  // Sets bold and italic at the insertion point, as a user's formatting would, so that
  // setPlainStyle() has something to take away.
  generator.JvRichEdit1->mergeCurrentCharFormat(bold);
  generator.setPlainStyle();
  EXPECT_FALSE(generator.JvRichEdit1->currentCharFormat().font().bold());
  EXPECT_FALSE(generator.JvRichEdit1->currentCharFormat().font().italic());
  generator.clear();
  generator.addLine("Only line");
  const std::vector<Para> got = paragraphs(*generator.JvRichEdit1->document());
  // The added line and the empty paragraph of the insertion point after it. Any more would mean
  // that clear() had left some of the letter behind.
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].text, "Only line");
  EXPECT_EQ(got[0].alignment, Qt::AlignLeft);
  EXPECT_EQ(got[0].pointSize, 10);
}

TEST(RtfReader, ReadsAWordProcessorsFile) {
  const std::string rtf =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}}\n"
      "{\\colortbl;\\red255\\green0\\blue0;}\n"
      "{\\stylesheet{\\s0 Normal;}}{\\*\\generator Writer;}{\\info{\\title Letter}}\n"
      "\\pard\\qr\\f1\\fs32\\b Right {\\i italic}\\b0  after\\par\n"
      "\\pard\\plain\\fs20\\cf1 red \\u8364\\'3f and \\'a3\\line next\\par\n"
      "\\pard\\qc\\uc2 two\\u337\\'3f\\'3fend}";
  QTextDocument doc;
  ASSERT_TRUE(richText::fromRtf(rtf, doc));
  // Two \par marks make three paragraphs: the last text counts although no \par closes it.
  ASSERT_EQ(doc.blockCount(), 3);
  const QTextBlock first = doc.begin();
  // Two blanks follow \b0 in the source. The first ends the control word and the second is text,
  // hence a single blank before "after".
  EXPECT_EQ(fromQ(first.text()), "Right italic after");
  EXPECT_EQ(first.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  // Qt splits a block into fragments where the format changes: "Right " in bold, "italic" in bold
  // italic, " after" in neither. Italic ends with its closing brace, bold not until \b0.
  auto it = first.begin();
  EXPECT_TRUE(it.fragment().charFormat().font().bold());
  EXPECT_EQ(it.fragment().charFormat().font().family(), "Arial");
  EXPECT_EQ(it.fragment().charFormat().fontPointSize(), 16);
  ++it;
  EXPECT_EQ(fromQ(it.fragment().text()), "italic");
  EXPECT_TRUE(it.fragment().charFormat().font().italic());
  ++it;
  EXPECT_FALSE(it.fragment().charFormat().font().bold());
  const QTextBlock second = first.next();
  // A \line stays within the paragraph as the line separator U+2028, so "next" belongs to this
  // block. The question mark in the source is the substitute for the euro sign and must be gone.
  EXPECT_EQ(second.text(), QString::fromUtf8("red \xe2\x82\xac and \xc2\xa3") + QChar(0x2028) + "next");
  // Colour 1 is red because the entry before the first semicolon of the colour table is number 0,
  // the default colour.
  EXPECT_EQ(second.begin().fragment().charFormat().foreground().color(), QColor(255, 0, 0));
  // The literal is split because the "e" of "end" would be read as another hex digit.
  EXPECT_EQ(fromQ(second.next().text()), "two\xc5\x91" "end");

  // Text that does not begin as RTF is refused with a reason. The error argument is optional, as
  // the call above shows.
  std::string error;
  EXPECT_FALSE(richText::fromRtf("Dear Sir", doc, &error));
  EXPECT_FALSE(error.empty());
}

// A picture of 40 by 20 pixels, left half red and right half blue, in that format.
QByteArray pictureBytes(const char* format) {
  QImage image(40, 20, QImage::Format_RGB32);
  image.fill(Qt::red);
  // Two plainly different halves let the colour checks notice a picture that is blank, mirrored or
  // cut off.
  for (int y = 0; y < 20; ++y)
    for (int x = 20; x < 40; ++x) image.setPixelColor(x, y, Qt::blue);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // Quality 100 keeps the JPEG loss small enough for the colour limits used below.
  EXPECT_TRUE(image.save(&buffer, format, 100));
  return bytes;
}

// The decoded picture and the size at which the document shows it. The two are independent: 40 by
// 20 pixels may be shown at 80 by 40.
struct ShownPicture {
  QImage image;
  QSizeF size;
};

// The pictures of the document in order, with the text around them.
std::vector<ShownPicture> pictures(const QTextDocument& doc, QString& text) {
  std::vector<ShownPicture> out;
  text.clear();
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    if (b != doc.begin()) text += "|";
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      // In the text a picture is just a placeholder character with an image format, so a readable
      // marker is written instead. "|" marks the start of a further paragraph.
      if (f.charFormat().isImageFormat()) {
        const QTextImageFormat image = f.charFormat().toImageFormat();
        // The image format holds a name, and the pixels are a resource of the document under that
        // name. A name without a resource gives a null image, which the size check then reports.
        out.push_back({doc.resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>(),
                       QSizeF(image.width(), image.height())});
        text += "[picture]";
      } else {
        text += f.text();
      }
    }
  }
  return out;
}

TEST(RtfReader, ShowsEmbeddedPngAndJpegPicturesAtTheirGoalSize) {
  const std::string png = pictureBytes("PNG").toHex().toStdString();
  const std::string jpeg = pictureBytes("JPG").toHex().toStdString();
  // Hex data broken over lines as word processors write it.
  std::string wrappedPng;
  // Each line holds 64 hex digits, that is 32 bytes. The last piece may be shorter, because substr
  // stops at the end of the string.
  for (size_t i = 0; i < png.size(); i += 64) wrappedPng += png.substr(i, 64) + "\r\n";
  // Raw bytes for \bin. They may include zeros and braces, so the string keeps its own length and
  // the reader has to go by the byte count, not by the closing brace.
  const std::string binPng = pictureBytes("PNG").toStdString();
  // The first picture comes twice, as PNG and as a \nonshppict metafile for older readers, and
  // must be shown once. Then follow a scaled JPEG, a PNG in binary form, two metafiles, a PNG with
  // invalid hex digits and an unknown destination. The last four must vanish without stopping the
  // text around them.
  const std::string rtf =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\n"
      "\\pard Before {\\*\\shppict{\\pict{\\*\\picprop{\\sp{\\sn x}{\\sv 1}}}\\pngblip\\picw40\\pich20"
      "\\picwgoal1200\\pichgoal600{\\*\\blipuid 0123456789abcdef}\n" + wrappedPng +
      "}}{\\nonshppict{\\pict\\wmetafile8\\picw40\\pich20 0102030405}} after\\par\n"
      "{\\pict\\jpegblip\\picw40\\pich20\\picwgoal600\\pichgoal300\\picscalex200\\picscaley50 " + jpeg +
      "}\\par\n"
      "{\\pict\\pngblip\\bin" + std::to_string(binPng.size()) + " " + binPng + "} own size\\par\n"
      "{\\pict\\wmetafile8\\picw40\\pich20 0102030405}metafile {\\pict\\emfblip 0102} "
      "{\\pict\\pngblip 00ff00zz} broken {\\*\\unknowndest hidden}end}";
  QTextDocument doc;
  ASSERT_TRUE(richText::fromRtf(rtf, doc));
  QString text;
  const std::vector<ShownPicture> got = pictures(doc, text);
  // The three blanks after "metafile" are the one behind the word, the one between the two dropped
  // pictures and the one before "broken". Nothing is shown in place of a dropped picture.
  EXPECT_EQ(fromQ(text), "Before [picture] after|[picture]|[picture] own size|metafile   broken end");
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].size, QSizeF(80, 40)) << "1200 by 600 twips at 15 twips to the pixel";
  // 600 by 300 twips are 40 by 20 pixels. 200 per cent of the width gives 80 and 50 per cent of
  // the height gives 10.
  EXPECT_EQ(got[1].size, QSizeF(80, 10)) << "the goal scaled by 200 and 50 per cent";
  EXPECT_EQ(got[2].size, QSizeF(40, 20)) << "no goal: the picture's own size";
  for (const ShownPicture& p : got) {
    ASSERT_EQ(p.image.size(), QSize(40, 20));
    // Both points lie well away from the colour edge at x = 20, where JPEG blurs, and the limits
    // below leave room for its loss.
    const QColor left = p.image.pixelColor(5, 10), right = p.image.pixelColor(35, 10);
    EXPECT_GT(left.red(), 200);
    EXPECT_LT(left.blue(), 60);
    EXPECT_GT(right.blue(), 200);
    EXPECT_LT(right.red(), 60);
  }
}

TEST(RtfPage, RectangleFromResolutionOffsetsAndPaper) {
  // Letter paper at 300 by 600 dots per inch, printable area 25 and 30 dots in.
  PrinterMetrics m;
  m.dpiX = 300;
  m.dpiY = 600;
  m.offsetX = 25;
  m.offsetY = 30;
  m.pageWidth = 2550;
  m.pageHeight = 6600;
  // The margins are in inches, in the order left, right, top, bottom. The result counts from the
  // corner of the printable area, not of the paper, which is why the offsets are subtracted and
  // the top becomes -30.
  const QRect r = computePageRect(m, 1, 1, 0, 1);
  EXPECT_EQ(r.left(), 300 - 25);
  EXPECT_EQ(r.top(), 0 - 30);
  // QRect::right() is the last column inside, one less than left plus width, so 1 is added to get
  // the edge: 2550 - 300 - 25 = 2225.
  EXPECT_EQ(r.right() + 1, 2550 - 300 - 25);
  EXPECT_EQ(r.bottom() + 1, 6600 - 600 - 30);
  // Other margins, to tell the arguments apart: 2 inches left give 600 - 25 = 575, and 1 inch on
  // top gives 600 - 30 = 570.
  const QRect wide = computePageRect(m, 2, 0, 1, 0);
  EXPECT_EQ(wide.left(), 600 - 25);
  EXPECT_EQ(wide.top(), 600 - 30);
  EXPECT_EQ(wide.right() + 1, 2550 - 25);
}

// The default margins read the current printer: an A4 printer at its high resolution.
TEST_F(RtfTest, DefaultMarginsFromTheCurrentPrintersResolutionAndPaper) {
  QPrinter printer(QPrinter::HighResolution);
  printerchoice::usePrinter(printer, "Front Desk", false);
  const PrinterMetrics m = printerMetrics(printer);
  const int dpi = printer.resolution();
  EXPECT_EQ(m.dpiX, dpi);
  EXPECT_EQ(m.dpiY, dpi);
  // A4 as the toolkit gives it: 595 by 842 points.
  EXPECT_NEAR(m.pageWidth, 595.0 / 72 * dpi, 1.0);
  EXPECT_NEAR(m.pageHeight, 842.0 / 72 * dpi, 1.0);

  // Has to come before clear(), because the rectangle read afterwards must belong to this printer.
  printerchoice::setCurrentPrinterName("Front Desk");
  generator.clear();
  const QRect r = generator.JvRichEdit1->pageRect();
  // One inch left, right and below and none on top, the same margins as computePageRect(m, 1, 1,
  // 0, 1).
  EXPECT_EQ(r.left(), dpi - m.offsetX);
  EXPECT_EQ(r.top(), -m.offsetY);
  EXPECT_EQ(r.right() + 1, m.pageWidth - dpi - m.offsetX);
  EXPECT_EQ(r.bottom() + 1, m.pageHeight - dpi - m.offsetY);
}

TEST_F(RtfTest, CancelledChoiceFailsAndTheNextPrintAsksAgain) {
  testsupport::ModalDriver modal;
  buildLetter(generator);
  // The answer is queued before printRTF(), which does not return until the dialog it opens has
  // been closed.
  modal.expect("TForm_SelectPrinter", [](QDialog& d) {
    EXPECT_EQ(fromQ(d.windowTitle()), "Select Printer");
    // The preselected printer is offered first.
    EXPECT_EQ(fromQ(testsupport::control<QComboBox>(d, "ComboBox_PrinterNames")->currentText()), "Front Desk");
    testsupport::click(d, "Button_Cancel");
  });
  EXPECT_FALSE(generator.printRTF("Front Desk", "Gift Aid Post-sale letter for donor 42"));
  EXPECT_EQ(generator.getLastError(), "Cannot print RTF file because no printer was selected");
  // Cancelling must not count as a choice, otherwise the next call would not ask. The letter is
  // not rebuilt, so the second call also proves that the failed one left the text alone.
  EXPECT_FALSE(generator.isPrinterChosen());

  modal.expect("TForm_SelectPrinter", [](QDialog& d) { testsupport::click(d, "Button_OK"); });
  EXPECT_TRUE(generator.printRTF("Front Desk", "Gift Aid Post-sale letter for donor 42"));
  EXPECT_EQ(modal.pending(), 0u);
  EXPECT_EQ(generator.getPrinterName(), "Front Desk");
  const QString pdf = dir.filePath("Front Desk-1.pdf");
  ASSERT_TRUE(QFile::exists(pdf));
  const std::string text = run("pdftotext", {"-layout", pdf, "-"});
  EXPECT_NE(text.find("Hillside Furniture Project"), std::string::npos) << text;
  EXPECT_NE(text.find("Dear Mrs Kov"), std::string::npos) << text;
  // Printed inside the page rectangle: 1 inch (72 points) from the paper's left edge, no top margin.
  const std::string boxes = run("pdftotext", {"-bbox", pdf, "-"});
  const size_t dear = boxes.find(">Dear<");
  ASSERT_NE(dear, std::string::npos) << boxes;
  // With -bbox each word is written with its box in points. Searching backwards from the word
  // finds the xMin of its own tag, and 6 is the length of xMin=" before the number.
  const size_t x = boxes.rfind("xMin=\"", dear);
  EXPECT_NEAR(std::stod(boxes.substr(x + 6)), 72.0, 3.0) << boxes;
  // The first word on the page is the top line of the heading. With no top margin it starts within
  // 10 points of the paper's edge.
  const size_t first = boxes.find("yMin=\"", boxes.find("<word"));
  EXPECT_LT(std::stod(boxes.substr(first + 6)), 10.0) << boxes;
  const std::string info = run("pdfinfo", {pdf});
  EXPECT_NE(info.find("Gift Aid Post-sale letter for donor 42"), std::string::npos) << info;
}

TEST_F(RtfTest, RemovedPrinterFailsWithoutAskingAgain) {
  testsupport::ModalDriver modal;
  buildLetter(generator);
  modal.expect("TForm_SelectPrinter", [](QDialog& d) { testsupport::click(d, "Button_OK"); });
  ASSERT_TRUE(generator.printRTF("Office Laser", "Letter"));
  ASSERT_TRUE(QFile::exists(dir.filePath("Office Laser-1.pdf")));

  // The printer already chosen disappears from the list, while the one named in the calls below is
  // still there.
  printerchoice::setTestPrinters({"Front Desk"}, fromQ(dir.path()));
  // Twice, because a failure must not forget the choice: the second call has to fail in the same
  // way and not open the dialog or switch to "Front Desk".
  for (int i = 0; i < 2; ++i) {
    generator.clear();
    EXPECT_FALSE(generator.printRTF("Front Desk", "Letter"));
    EXPECT_EQ(generator.getLastError(), "Cannot print RTF file because the specified printer was not found");
  }
  // One dialog in the whole test, the one answered before the printer was removed.
  EXPECT_EQ(modal.shown().size(), 1u);
  EXPECT_EQ(generator.getPrinterName(), "Office Laser");
}

// Without a print queue the window offers "Save as PDF": the letter goes into the file named in
// the save dialog. A choice cancelled is still no printer selected.
TEST(RtfPrinting, NoPrinterInstalledOffersSaveAsPdf) {
  printerchoice::setTestPrinters({}, "");
  // With the test list empty the computer's own printers count, and with one of those the dialog
  // would not offer what is expected here.
  if (!printerchoice::printerNames().empty()) GTEST_SKIP() << "this computer has printers";
  setPrinterChooser(&TForm_SelectPrinter::choose);
  testsupport::MessageBoxRecorder boxes;
  testsupport::ModalDriver driver;
  QTemporaryDir dir;
  TForm_RTFGenerator generator;
  generator.clear();
  generator.addLine("Dear donor, thank you.");
  // Rejecting the first dialog ends the attempt, so no save dialog may follow.
  driver.expect("Form_SelectPrinter", [](QDialog& d) { d.reject(); });
  EXPECT_FALSE(generator.printRTF("", "Letter"));
  EXPECT_EQ(generator.getLastError(), "Cannot print RTF file because no printer was selected");

  const QString path = dir.filePath("letter.pdf");
  driver.expect("Form_SelectPrinter", [](QDialog& d) {
    auto& dialog = static_cast<TForm_SelectPrinter&>(d);
    EXPECT_EQ(dialog.ComboBox_PrinterNames->count(), 1);
    EXPECT_EQ(fromQ(dialog.ComboBox_PrinterNames->currentText()), "Save as PDF");
    testsupport::click(d, "Button_OK");
  });
  // Opened after OK in the printer dialog, hence queued second. The proposed file name is the
  // document title with ".pdf" added. The path is captured by value and replaces it.
  driver.expect("SaveDialog_SaveAsPDF", [path](QDialog& d) {
    auto* edit = d.findChild<QLineEdit*>("fileNameEdit");
    EXPECT_EQ(fromQ(edit->text()), "Letter.pdf");
    edit->setText(path);
    d.accept();
  });
  EXPECT_TRUE(generator.printRTF("", "Letter")) << generator.getLastError();
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_TRUE(boxes.empty());
  QProcess text;
  text.start("pdftotext", {path, "-"});
  ASSERT_TRUE(text.waitForFinished(30000));
  EXPECT_TRUE(QString::fromUtf8(text.readAllStandardOutput()).contains("Dear donor, thank you."));
}

// The generator does not create the missing folder: the save returns false.
TEST_F(RtfTest, SaveToAFolderThatDoesNotExistFails) {
  buildLetter(generator);
  EXPECT_FALSE(generator.saveToFile(path("missing/letter.rtf")));
}

}  // namespace

namespace {

TEST_F(RtfTest, PageRectangleBeyondThePrintableAreaLosesNoText) {
  TRichTextEdit editor;
  editor.setPlainText("First line of the letter");
  // Starts above and to the left of the printable area, so text placed strictly by this rectangle
  // could begin off the paper.
  editor.setPageRect(QRect(-600, -600, 20000, 20000));  // wider and higher than the paper
  QPrinter printer(QPrinter::HighResolution);
  printerchoice::usePrinter(printer, "Office Laser");
  ASSERT_TRUE(editor.print(printer));
  const std::string boxes = run("pdftotext", {"-bbox", dir.filePath("Office Laser-1.pdf"), "-"});
  const size_t word = boxes.find(">First<");
  ASSERT_NE(word, std::string::npos) << boxes;
  // Coordinates count from the paper's corner, so a negative one would mean that the word starts
  // outside the page.
  EXPECT_GE(std::stod(boxes.substr(boxes.rfind("xMin=\"", word) + 6)), 0.0);
  EXPECT_GE(std::stod(boxes.substr(boxes.rfind("yMin=\"", word) + 6)), 0.0);
}

}  // namespace
