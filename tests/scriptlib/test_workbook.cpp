// One script workbook: its states and last errors, .csv files, and saves that lose nothing.
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/qtext.h"
#include "scriptlib/workbook.h"
#include "support/smtpserver.h"

namespace {

std::string fileText(const std::string& path) {
  QFile f(toQ(path));
  return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string("(missing)");
}

void writeText(const std::string& path, const std::string& text) {
  QFile f(toQ(path));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text.data(), static_cast<qint64>(text.size()));
}

TEST(ExcelWorkbook, EmptyAndUnsavedWorkbooksSayWhy) {
  QTemporaryDir dir;
  const std::string folder = fromQ(dir.path());
  excel::Workbook book;
  EXPECT_FALSE(book.save());
  EXPECT_EQ(book.getLastError(), "Workbook is not open");
  EXPECT_FALSE(book.getExcelVisible());
  EXPECT_EQ(book.getFilename(), "");
  EXPECT_EQ(book.getWorksheetIndex("Sheet1"), 0);
  EXPECT_FALSE(book.setCell(1, 1, 1, "x"));
  EXPECT_EQ(book.getLastError(), "Workbook is not open");

  // Started without a workbook: the engine runs, but there is nothing to save.
  ASSERT_TRUE(book.create(false, ""));
  EXPECT_FALSE(book.getExcelVisible());
  EXPECT_FALSE(book.save());
  EXPECT_EQ(book.getLastError(), "Workbook is not open");

  ASSERT_TRUE(book.create(true, ""));
  EXPECT_EQ(book.getWorksheetIndex("sheet1"), 1);
  EXPECT_FALSE(book.save()) << "a new workbook has no file yet";
  EXPECT_NE(book.getLastError(), "");
  EXPECT_FALSE(book.saveAs(folder + "/returns.ods"));
  EXPECT_NE(book.getLastError().find(".xlsx"), std::string::npos) << book.getLastError();
  EXPECT_FALSE(QFile::exists(dir.path() + "/returns.ods"));
  EXPECT_EQ(book.getCell(2, 1, 1), "");
  EXPECT_EQ(book.getLastError(), "Worksheet 2 does not exist");
  EXPECT_FALSE(book.setCell(1, 0, 1, "x"));
  EXPECT_FALSE(book.setCell(1, 16385, 1, "x"));
  EXPECT_FALSE(book.setCell(1, 1, 1048577, "x"));
  EXPECT_FALSE(book.setCell(1, 1, 1, std::string(32768, 'x')));
  EXPECT_TRUE(book.setCell(1, 1, 1, std::string(32767, 'x')));

  // A load that fails leaves the object empty with the reason.
  EXPECT_FALSE(book.load(folder + "/missing.xlsx"));
  EXPECT_FALSE(book.isOpen());
  EXPECT_NE(book.getLastError().find("missing.xlsx"), std::string::npos) << book.getLastError();
  EXPECT_FALSE(book.getExcelVisible());
  EXPECT_EQ(book.getLastError(), "Workbook is not open");
}

TEST(ExcelWorkbook, CsvFilesHoldTheFirstSheetAsShown) {
  QTemporaryDir dir;
  const std::string folder = fromQ(dir.path());
  writeText(folder + "/stock count.csv", "\"Item\",\"Qty\",\"Code\"\r\n\"Lamp\",\"3\",\"007\"\r\n\"Chair, oak\",\"1.50\",\"\"\r\n");
  excel::Workbook book;
  ASSERT_TRUE(book.load(folder + "/stock count.csv")) << book.getLastError();
  EXPECT_EQ(book.getFilename(), folder + "/stock count.csv");
  EXPECT_EQ(book.getWorksheetIndex("Stock Count"), 1) << "the sheet is named after the file";
  EXPECT_EQ(book.getCell(1, 1, 3), "Chair, oak");
  EXPECT_EQ(book.getCell(1, 2, 3), "1.5");
  EXPECT_EQ(book.getCell(1, 3, 2), "007");
  ASSERT_TRUE(book.setCell(1, 4, 1, "Checked"));
  ASSERT_TRUE(book.setCell(1, 4, 2, "TRUE"));
  ASSERT_TRUE(book.save()) << book.getLastError();
  EXPECT_EQ(fileText(folder + "/stock count.csv"),
            "\"Item\",\"Qty\",\"Code\",\"Checked\"\r\n\"Lamp\",\"3\",\"007\",\"True\"\r\n"
            "\"Chair, oak\",\"1.5\",\"\",\"\"\r\n");

  // Saved as .xlsx, the numbers are numbers and the codes texts; the workbook is now that file.
  ASSERT_TRUE(book.saveAs(folder + "/stock count.xlsx")) << book.getLastError();
  EXPECT_EQ(book.getFilename(), folder + "/stock count.xlsx");
  const std::vector<std::string> read = testsupport::readXlsxIndependently(folder + "/stock count.xlsx");
  for (const char* line : {"sheet stock count", "B2\tint\t3", "C2\tstr\t007", "B3\tfloat\t1.5", "D2\tbool\tTrue"})
    EXPECT_NE(std::find(read.begin(), read.end(), line), read.end()) << line << " in " << ::testing::PrintToString(read);
}

TEST(ExcelWorkbook, ATemplateIsCopiedNotChanged) {
  QTemporaryDir dir;
  const std::string folder = fromQ(dir.path());
  {
    excel::Workbook source;
    ASSERT_TRUE(source.create(true, ""));
    ASSERT_TRUE(source.setCell(1, 1, 1, "template"));
    ASSERT_TRUE(source.saveAs(folder + "/template.xlsx"));
  }
  const std::string before = fileText(folder + "/template.xlsx");
  excel::Workbook copy;
  ASSERT_TRUE(copy.create(true, folder + "/template.xlsx")) << copy.getLastError();
  EXPECT_EQ(copy.getCell(1, 1, 1), "template");
  EXPECT_EQ(copy.getFilename(), "");
  ASSERT_TRUE(copy.setCell(1, 1, 1, "changed"));
  EXPECT_FALSE(copy.save());
  ASSERT_TRUE(copy.saveAs(folder + "/filled.xlsx"));
  EXPECT_EQ(fileText(folder + "/template.xlsx"), before);

  EXPECT_FALSE(copy.create(true, folder + "/no template.xlsx"));
  EXPECT_FALSE(copy.isOpen());
}

}  // namespace
