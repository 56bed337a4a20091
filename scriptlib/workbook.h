#pragma once
// One script workbook: the workbook engine (platform/spreadsheet) stands where a spreadsheet
// application would, started for this object alone and hidden until a script shows it. The
// object creates a blank workbook or one copied from a template file, loads an .xlsx file (or a
// .csv through CSVFile), reads and writes cells by worksheet number, column and row, looks a
// worksheet up by name and saves as .xlsx or .csv by the file name's extension. Showing it
// writes the workbook to a temporary file and opens that in the desktop's spreadsheet program.
//
// Worksheet numbers, columns and rows count from 1; the column comes before the row. Values
// cross as text (see platform/spreadsheet.h). A failing operation keeps its reason in
// getLastError() for the caller.
#include <memory>
#include <string>

namespace spreadsheet {
class Book;
}

namespace excel {

class Workbook {
 public:
  Workbook();
  ~Workbook();
  Workbook(const Workbook&) = delete;
  Workbook& operator=(const Workbook&) = delete;

  // Starts the engine (closing what this object held) and, when asked, adds a workbook: a blank
  // one of one sheet, or an unsaved copy of the template file. False when the engine cannot
  // start or the template cannot be read; the object is then empty.
  bool create(bool addWorkbook, const std::string& templateFile);
  // Starts the engine and opens the file (.csv by its extension, .xlsx otherwise).
  bool load(const std::string& fileName);
  // Drops the workbook, unsaved changes included, and stops the engine.
  void close();
  // Writes the workbook to the file it came from or was last saved as; a workbook with no
  // file yet fails.
  bool save();
  // Writes the workbook in the format of the name's extension, .xlsx or .csv (the first sheet
  // only); any other extension is refused. The workbook then belongs to that file.
  bool saveAs(const std::string& fileName);
  // Shown: the workbook is written to a temporary file that the desktop's spreadsheet program
  // opens. Hidden: only the flag changes.
  bool setExcelVisible(bool visible);
  bool getExcelVisible();
  // The full name of the workbook's file; the empty text for a workbook not saved yet.
  std::string getFilename();
  // The worksheet's number by its name (letter case ignored), 0 for none.
  int getWorksheetIndex(const std::string& name);
  std::string getCell(int worksheet, int column, int row);
  bool setCell(int worksheet, int column, int row, const std::string& value);

  const std::string& getLastError() const { return lastError; }
  bool isOpen() const { return workbook != nullptr; }

 private:
  struct Application;
  // Whether the worksheet exists and the cell's place is inside a sheet; else the last error.
  bool checkCell(int worksheet, int column, int row);
  bool writeFile(const std::string& name);

  std::string lastError;
  std::unique_ptr<Application> application;  // the engine, while it runs
  std::unique_ptr<spreadsheet::Book> workbook;
  std::string fileName;  // absolute; empty until the workbook has a file
};

}  // namespace excel
