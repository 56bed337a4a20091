// The document viewer of the attachments manager: one cached file shown in the viewer panel, a
// JPEG picture decoded at the scale the panel needs, rich text read-only, a PDF in the PDF
// frame, any other kind only described, with the file's name, size and date in the memo.
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>

#include <stdexcept>

#include "attachments/attachmentsmanager.h"
#include "attachments/edgebrowser.h"
#include "attachments/imagedisplay.h"
#include "core/localoptions.h"
#include "platform/outputsink.h"
#include "platform/qtext.h"
#include "platform/richtext.h"
#include "ui/rtfgenerator.h"

namespace {

struct FileKind {
  std::initializer_list<const char*> extensions;
  const char* description;
};

// The types described only, checked in this order; the first match wins.
const FileKind kDescribedKinds[] = {
    {{".txt"}, "Text Document"},
    {{".url"}, "Web Shortcut - THIS IS JUST A LINK, NOT A FILE!"},
    {{".lnk"}, "Windows Shortcut - THIS IS JUST A SHORTCUT, NOT A FILE!"},
    {{".log"}, "Log File"},
    {{".xml"}, "XML Config File"},
    {{".doc", ".docx"}, "Word Document"},
    {{".xls", ".xlsx"}, "Excel Workbook/Spreadsheet"},
    {{".mai"}, "Email"},
    {{".pst"}, "Outlook Personal Folders File"},
    {{".exe"}, "Executable Program File - OPEN WITH CARE!"},
    {{".bmp"}, "Windows or OS2 Bitmap Image File"},
    {{".tga"}, "TrueVision Targa Image File"},
    {{".gif"}, "Graphics Interchange Format Image/Animation File"},
    {{".pcx"}, "Zsoft Image File"},
    {{".dll"}, "Dynamic Link Library"},
    {{".ocx"}, "ActiveX Object File"},
    {{".htm", ".html"}, "HTML Web Page"},
    {{".asp"}, "Active Server Page (Classic ASP) script"},
    {{".aspx"}, "Active Server Page .Net (ASP.Net) script"},
    {{".c", ".cpp", ".h", ".hpp"}, "C/C++ Source or Header File"},
    {{".pas"}, "Pascal Source Code or Delphi Unit"},
    {{".obj"}, "C/C++ Object Linker or Wavefront 3D Model Mesh File"},
    {{".mp3"}, "MP3 Music File"},
    {{".wmv"}, "Windows Media Video File"},
};

std::string describedKind(const std::string& extension) {
  for (const FileKind& kind : kDescribedKinds)
    for (const char* e : kind.extensions)
      if (extension == e) return kind.description;
  return "Unknown file type, use 'Open' to view.";
}

// The extension with its dot, lower-cased; empty when the name has none.
std::string extensionOf(const std::string& path) {
  const QString suffix = QFileInfo(toQ(path)).suffix();
  return suffix.isEmpty() ? std::string() : "." + fromQ(suffix.toLower());
}

}  // namespace

void TForm_AttachmentsManager::renderAttachmentFile(const std::string& localPath, const std::string& dateAdded,
                                                    bool downloadFailed) {
  writeOutput("Rendering local file: " + localPath + "...");
  printable = false;
  JvRichEdit_Display->hide();
  Label_UnsupportedFileType->hide();
  Frame_EdgeBrowser1->hide();
  std::string memo = "File Name: " + localPath + "\n";
  if (downloadFailed) {
    // Nothing of the file shown before stays on show.
    Image_Display->hide();
    Image_Display->clearPicture();
    Label_CannotDownloadFile->show();
    Label_FileType->clear();
    Memo_FileProperties->setPlainText(toQ(memo + "File Size: (not downloaded)\nDate Added: " + dateAdded));
    return;
  }
  memo += "File Size: " + std::to_string(QFileInfo(toQ(localPath)).size() / 1024) + " KB\nDate Added: " + dateAdded;
  Label_CannotDownloadFile->hide();

  const std::string extension = extensionOf(localPath);
  std::string description;
  bool pictureShown = false;
  if (extension == ".jpg" || extension == ".jpeg") {
    printable = true;
    description = "JPEG Image";
    writeOutput("Loading image from file: " + localPath + "...");
    bool tooLarge = false;
    bool reduced = false;
    try {
      pictureShown = loadImageFile(Image_Display, localPath, localOptions.jpegDecodeSize, &reduced);
    } catch (const ImageTooLargeError&) {
      pictureShown = false;
      tooLarge = true;
    } catch (const std::exception&) {
      pictureShown = false;
    }
    if (pictureShown) {
      writeOutput("Image loaded");
      memo += "\nImage Dimensions: " + std::to_string(Image_Display->picture().width()) + " by " +
              std::to_string(Image_Display->picture().height()) + " pixels";
      // Also at full size asked for, a picture too large for it is shown at a smaller scale.
      if (localOptions.jpegDecodeSize != 1 || reduced) memo += " (scaled)";
    } else {
      // No picture of another file may stand in for this one.
      Image_Display->clearPicture();
      if (tooLarge) {
        writeOutputColoured(std::string(kImageTooLarge) + ": " + localPath, clRed);
        description += std::string(" - ERROR: ") + kImageTooLarge;
      } else {
        description += " - ERROR: Unable to load image file from " + localPath;
      }
    }
  } else if (extension == ".rtf") {
    printable = true;
    description = "Rich Text Document";
    fillViewer(JvRichEdit_Display);
    TForm_RTFGenerator::setDefaultPageMargins(JvRichEdit_Display);
    std::string error;
    if (!JvRichEdit_Display->loadFromFile(localPath, &error)) {
      JvRichEdit_Display->clear();
      writeOutputColoured("Unable to load rich text from " + localPath + ": " + error, clRed);
    }
  } else if (extension == ".pdf") {
    description = "PDF (Portable Document Format) Document";
    fillViewer(Frame_EdgeBrowser1);
    if (!Frame_EdgeBrowser1->showFile(localPath)) writeOutputColoured(Frame_EdgeBrowser1->getLastError(), clRed);
  } else {
    fillViewer(Label_UnsupportedFileType);
    description = describedKind(extension);
  }
  Image_Display->setVisible(pictureShown);
  Label_FileType->setText(toQ(description));
  Memo_FileProperties->setPlainText(toQ(memo));
}
