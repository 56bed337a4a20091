#pragma once
// The "Data Grid Viewer": a grid of texts shown as a read-only list, one list column per cell
// of the grid's first row, that row optionally the column headings. The script library opens
// one for each grid or CSV file a script shows.
#include <QDialog>

#include <string>

#include "values/csvfile.h"

class QTreeWidget;

class TForm_GridView : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_GridView(QWidget* parent = nullptr);
  ~TForm_GridView() override;

  // Loads the file into the grid and fills the list; false, with the grid's error text written
  // to the output window and the list left as it was, when it cannot be read.
  bool loadCsvFile(const std::string& path, bool firstRowIsHeader);
  // Copies the grid (rows, file name and error text) and fills the list.
  void setGrid(const CSVFile& grid, bool firstRowIsHeader);
  // Refills the list from the grid.
  void fillList();

  QTreeWidget* ListView_Data = nullptr;

 private:
  CSVFile grid;
  bool firstRowIsHeader = false;
};

extern TForm_GridView* Form_GridView;
