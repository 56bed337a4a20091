#pragma once
// The scan list: a modal touch-screen dialog that gathers codes typed by a keyboard-wedge
// scanner (item numbers, "S-" service numbers, "ITID-" item types), looks each up in the main
// database and keeps one line per item, per item type and per service scan, with a running
// total. Callers read the lines back by row index after the dialog closes.
//
//   TEPOS_Form_ScanItems form(owner);
//   form.setup(false);
//   showModal(form);
//   if (form.wasConfirmed())
//     for (int i = 0; i < form.getLineCount(); ++i) ... form.getItemId(i), form.getLineQuantity(i) ...
#include <QDialog>

#include <string>
#include <vector>

#include "values/currency.h"

class QLabel;
class QPushButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

// Kinds of a looked-up code.
constexpr int BARCODE_UNKNOWN = 0;
constexpr int BARCODE_ITEM = 1;
constexpr int BARCODE_SERVICE = 2;
constexpr int BARCODE_ITEMTYPE = 3;

// The result of one lookup. For unknown codes the description gives the reason ("no barcode",
// "unknown service", "unknown item type", "unknown item").
struct barcodeInfo_t {
  int kind = BARCODE_UNKNOWN;
  std::string description;
  std::string barcode;  // the code as looked up: for services and item types without the prefix
  int id = -1;          // ItemId, ServiceId or WeightId
  Currency price;       // ItemPrice, ServicePrice or DefaultPrice
};

// One scanned line.
struct scannedBarcodeListViewItem_t {
  int kind = BARCODE_UNKNOWN;
  std::string description;
  std::string barcode;
  int id = -1;
  Currency price;
  int quantity = 0;
  Currency total;
};

class TEPOS_Form_ScanItems : public QDialog {
  Q_OBJECT
 public:
  explicit TEPOS_Form_ScanItems(QWidget* owner = nullptr);

  // Empties the list and the capture; in single-item mode the first accepted code closes the
  // dialog.
  void setup(bool singleItemMode);
  bool wasConfirmed() const { return confirmed; }

  // The lines by row index, 0 to getLineCount() - 1 (the rows shown).
  int getLineCount() const;
  int getLineQuantity(int row) const;  // 0 for a bad index
  int getItemId(int row) const;        // the line's id when it is of that kind, else -1
  int getServiceId(int row) const;
  int getItemTypeId(int row) const;

  // The lookup of one code; true when a row was found. Throws DatabaseError when a read fails.
  bool lookupBarcode(const std::string& code, barcodeInfo_t& info);
  // Looks the code up and adds or counts its line, with the outcome in the status line.
  void addScannedCode(const std::string& code);
  // The row whose Code column is the code, -1 when none.
  int findLine(const std::string& code) const;
  void updateTotals();
  Currency getLinePrice(int row) const;  // 0 for a bad index
  bool setLinePrice(int row, Currency price);
  bool setLineQuantity(int row, int quantity);
  bool setLineTotal(int row, Currency total);
  void removeSelectedLine();
  void removeAllLines();
  void clearList();

  void SpeedButton_OKClick();
  void SpeedButton_CancelClick();
  void SpeedButton1Click();  // the scanner settings
  void Timer1Timer();

  QLabel* Label_Status = nullptr;
  QLabel* Label_TotalPrice = nullptr;
  QTreeWidget* ListView_Items = nullptr;
  QPushButton* SpeedButton_OK = nullptr;
  QPushButton* SpeedButton_Cancel = nullptr;
  QPushButton* SpeedButton_RemoveItem = nullptr;
  QPushButton* SpeedButton_RemoveAllItems = nullptr;
  QPushButton* SpeedButton1 = nullptr;
  QTimer* Timer1 = nullptr;

  // The column positions of ListView_Items.
  enum Column { ColCode, ColName, ColQty, ColPrice, ColTotal, ColIdent };

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // The line a row stands for; null for a bad index.
  const scannedBarcodeListViewItem_t* lineOf(int row) const;
  scannedBarcodeListViewItem_t* lineOf(int row);
  // The row of a line of that kind and id, -1 when none.
  int findLineOf(int kind, int id) const;
  int idOfKind(int row, int kind) const;
  // One key of the capture; true when it is consumed.
  bool FormKeyPress(char key);

  bool singleItemMode = false;
  bool confirmed = false;
  std::string captureBuffer;
  std::vector<scannedBarcodeListViewItem_t> lines;
};
