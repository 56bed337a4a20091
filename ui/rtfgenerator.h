#pragma once
// The RTF print window: never shown; callers build a document in its editor paragraph by
// paragraph, save it as an RTF file and print it on a printer chosen once for the whole run.
#include <QDialog>
#include <string>

#include "platform/richtext.h"

class TForm_RTFGenerator : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_RTFGenerator(QWidget* owner = nullptr);
  ~TForm_RTFGenerator() override;

  void clear();
  void addLine(const std::string& text);
  void alignLeft();
  void alignCentre();
  void setPlainStyle();
  void setFontSize(int pointSize);

  // Page margins of any editor of this kind: 1 inch left, right and bottom, none at the top.
  static void setDefaultPageMargins(TRichTextEdit* editor);
  // Margins in whole inches from the paper's edges, on the process's current printer.
  static void setPageMargins(TRichTextEdit* editor, int left, int right, int top, int bottom);

  bool saveToFile(const std::string& path);
  bool printRTF(const std::string& preselectedPrinterName, const std::string& title);
  const std::string& getLastError() const { return lastError; }

  bool isPrinterChosen() const { return printerChosen; }
  const std::string& getPrinterName() const { return printerName; }

  TRichTextEdit* JvRichEdit1 = nullptr;

 private:
  void setAlignment(Qt::Alignment alignment);
  QTextCharFormat currentAttributes() const;
  void setCurrentAttributes(const QTextCharFormat& format);

  std::string lastError;
  bool printerChosen = false;
  std::string printerName;
};

// The one instance, made by the program entry.
extern TForm_RTFGenerator* Form_RTFGenerator;
