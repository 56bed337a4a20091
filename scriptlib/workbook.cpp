#include "scriptlib/workbook.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QUrl>

#include <cstdio>
#include <new>

#include "platform/qtext.h"
#include "platform/spreadsheet.h"
#include "values/csvfile.h"

namespace excel {

namespace {

const char* const kNotOpen = "Workbook is not open";

enum class FileFormat { Xlsx, Csv, Other };

FileFormat formatOf(const std::string& name) {
  const QString suffix = QFileInfo(toQ(name)).suffix().toLower();
  if (suffix == u"xlsx") return FileFormat::Xlsx;
  if (suffix == u"csv") return FileFormat::Csv;
  return FileFormat::Other;
}

std::string absoluteName(const std::string& name) { return fromQ(QFileInfo(toQ(name)).absoluteFilePath()); }

// A .csv file's one sheet is named after the file, as spreadsheet programs name it: at most 31
// characters, none of those a sheet name cannot hold.
std::string csvSheetName(const std::string& file) {
  QString name = QFileInfo(toQ(file)).completeBaseName();
  for (QChar& c : name)
    if (QStringLiteral("[]:*?/\\").contains(c)) c = u'_';
  while (name.startsWith(u'\'')) name.remove(0, 1);
  while (name.endsWith(u'\'')) name.chop(1);
  name = name.left(31);
  return name.isEmpty() ? "Sheet1" : fromQ(name);
}

bool readCsv(const std::string& file, spreadsheet::Book& book, std::string& error) {
  CSVFile csv;
  if (!QFileInfo(toQ(file)).isFile()) {
    error = "Cannot find the file " + file;
    return false;
  }
  if (!csv.load(file)) {
    error = csv.getLastError();
    return false;
  }
  const CSVData& rows = csv.getData();
  if (rows.size() > static_cast<size_t>(spreadsheet::maxRows)) {
    error = file + " has more rows than a worksheet holds";
    return false;
  }
  spreadsheet::Sheet sheet(csvSheetName(file));
  for (size_t r = 0; r < rows.size(); ++r) {
    if (rows[r].size() > static_cast<size_t>(spreadsheet::maxColumns)) {
      error = file + " has more columns than a worksheet holds";
      return false;
    }
    for (size_t c = 0; c < rows[r].size(); ++c)
      if (!rows[r][c].empty())
        sheet.set(static_cast<int>(c) + 1, static_cast<int>(r) + 1, spreadsheet::typedCell(rows[r][c]));
  }
  book.sheets.clear();
  book.sheets.push_back(std::move(sheet));
  return true;
}

// The first sheet's cells as shown, every row as wide as the widest, written through a
// temporary file beside the target that replaces it only once it is whole.
bool writeCsv(const spreadsheet::Book& book, const std::string& file, std::string& error) {
  CSVFile csv;
  if (!book.sheets.empty()) {
    const spreadsheet::Sheet& sheet = book.sheets.front();
    const int columns = sheet.lastColumn();
    CSVData& rows = csv.getData();
    rows.resize(static_cast<size_t>(sheet.lastRow()));
    for (int r = 1; r <= sheet.lastRow(); ++r) {
      CSVDataRow& row = rows[static_cast<size_t>(r - 1)];
      row.resize(static_cast<size_t>(columns));
      const std::vector<spreadsheet::Cell>& cells = sheet.rowCells(r);
      for (size_t c = 0; c < cells.size(); ++c) row[c] = spreadsheet::cellText(cells[c]);
    }
  }
  const QFileInfo target(toQ(file));
  QTemporaryFile temp(target.absolutePath() + "/." + target.fileName() + ".XXXXXX");
  if (!temp.open()) {
    error = "Unable to create " + file + "\n\n" + fromQ(temp.errorString());
    return false;
  }
  temp.close();
  if (!csv.save(fromQ(temp.fileName()), false, false)) {
    error = csv.getLastError();
    return false;
  }
  QFile::setPermissions(temp.fileName(), target.exists() ? QFile::permissions(target.absoluteFilePath())
                                                         : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                               QFile::ReadOther);
  if (std::rename(fromQ(temp.fileName()).c_str(), fromQ(target.absoluteFilePath()).c_str()) != 0) {
    error = "Unable to create " + file + "\n\nThe file may be in use by another application.";
    return false;
  }
  return true;
}

}  // namespace

// The engine while it runs for this object.
struct Workbook::Application {
  bool visible = false;
};

Workbook::Workbook() = default;

Workbook::~Workbook() { close(); }

bool Workbook::create(bool addWorkbook, const std::string& templateFile) {
  close();
  try {
    application = std::make_unique<Application>();
  } catch (const std::bad_alloc&) {
    lastError = "Failed to create Excel.Application OleObject";
    return false;
  }
  setExcelVisible(false);
  if (!addWorkbook) return true;
  auto book = std::make_unique<spreadsheet::Book>();
  if (templateFile.empty()) {
    book->sheets.emplace_back("Sheet1");
  } else {
    std::string error;
    const bool read = formatOf(templateFile) == FileFormat::Csv ? readCsv(templateFile, *book, error)
                                                                : book->readXlsx(templateFile, error);
    if (!read) {
      close();
      lastError = error;
      return false;
    }
  }
  workbook = std::move(book);
  return true;
}

bool Workbook::load(const std::string& name) {
  if (!create(false, std::string())) return false;
  auto book = std::make_unique<spreadsheet::Book>();
  std::string error;
  const bool read = formatOf(name) == FileFormat::Csv ? readCsv(name, *book, error) : book->readXlsx(name, error);
  if (!read) {
    close();
    lastError = error;
    return false;
  }
  workbook = std::move(book);
  fileName = absoluteName(name);
  return true;
}

void Workbook::close() {
  workbook.reset();
  application.reset();
  fileName.clear();
}

bool Workbook::writeFile(const std::string& name) {
  std::string error;
  bool written = false;
  switch (formatOf(name)) {
    case FileFormat::Xlsx: written = workbook->writeXlsx(name, error); break;
    case FileFormat::Csv: written = writeCsv(*workbook, name, error); break;
    case FileFormat::Other:
      error = "Cannot save " + name + ": a workbook is saved as an .xlsx or a .csv file";
      break;
  }
  if (!written) lastError = error;
  return written;
}

bool Workbook::save() {
  if (!workbook) {
    lastError = kNotOpen;
    return false;
  }
  if (fileName.empty()) {
    lastError = "The workbook has not been saved yet: save it with a file name first";
    return false;
  }
  return writeFile(fileName);
}

bool Workbook::saveAs(const std::string& name) {
  if (!workbook) {
    lastError = kNotOpen;
    return false;
  }
  if (!writeFile(name)) return false;
  fileName = absoluteName(name);
  return true;
}

bool Workbook::setExcelVisible(bool visible) {
  if (!application) {
    lastError = kNotOpen;
    return false;
  }
  if (visible && workbook) {
    // A copy of the workbook as it stands, for the spreadsheet program to open; it stays after
    // this program ends, for as long as the program shows it.
    const QString base = fileName.empty() ? QStringLiteral("Workbook") : QFileInfo(toQ(fileName)).completeBaseName();
    QTemporaryFile temp(QDir::tempPath() + "/" + base + "-XXXXXX.xlsx");
    temp.setAutoRemove(false);
    if (!temp.open()) {
      lastError = "Cannot create a temporary file: " + fromQ(temp.errorString());
      return false;
    }
    temp.close();
    std::string error;
    if (!workbook->writeXlsx(fromQ(temp.fileName()), error)) {
      QFile::remove(temp.fileName());
      lastError = error;
      return false;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(temp.fileName()))) {
      lastError = "No program of the desktop opens " + fromQ(temp.fileName());
      return false;
    }
  }
  application->visible = visible;
  return true;
}

bool Workbook::getExcelVisible() {
  if (!application) {
    lastError = kNotOpen;
    return false;
  }
  return application->visible;
}

std::string Workbook::getFilename() {
  if (!workbook) {
    lastError = kNotOpen;
    return {};
  }
  return fileName;
}

int Workbook::getWorksheetIndex(const std::string& name) {
  if (!application || !workbook) {
    lastError = kNotOpen;
    return 0;
  }
  const int index = workbook->sheetIndex(name);
  if (index == 0) lastError = "No worksheet is named " + name;
  return index;
}

bool Workbook::checkCell(int worksheet, int column, int row) {
  if (worksheet < 1 || worksheet > static_cast<int>(workbook->sheets.size())) {
    lastError = "Worksheet " + std::to_string(worksheet) + " does not exist";
    return false;
  }
  if (column < 1 || column > spreadsheet::maxColumns || row < 1 || row > spreadsheet::maxRows) {
    lastError = "Column " + std::to_string(column) + ", row " + std::to_string(row) + " is outside the worksheet";
    return false;
  }
  return true;
}

std::string Workbook::getCell(int worksheet, int column, int row) {
  if (!workbook) {
    lastError = kNotOpen;
    return {};
  }
  if (!checkCell(worksheet, column, row)) return {};
  return workbook->sheets[static_cast<size_t>(worksheet - 1)].text(column, row);
}

bool Workbook::setCell(int worksheet, int column, int row, const std::string& value) {
  if (!workbook) {
    lastError = kNotOpen;
    return false;
  }
  if (!checkCell(worksheet, column, row)) return false;
  if (value.size() > static_cast<size_t>(spreadsheet::maxCellText) &&
      QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())).size() > spreadsheet::maxCellText) {
    lastError = "A cell holds at most 32767 characters";
    return false;
  }
  workbook->sheets[static_cast<size_t>(worksheet - 1)].set(column, row, spreadsheet::typedCell(value));
  return true;
}

}  // namespace excel
