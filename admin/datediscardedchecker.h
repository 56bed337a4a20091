#pragma once
// The items date discarded checker: every item in a discarded status (such as sold) whose
// stored discarded date falls on another calendar day than the date of its last invoice (the
// highest number in its InvoiceNumbers), listed, and on request set to that invoice's date.
// Every report by date sold depends on the discarded date.
//
//   TForm_DateDiscardedChecker checker(panel);
//   checker.initialise();
//   showModal(checker);
//
// Fixing several rows runs their updates in one transaction: the fixed rows leave the list only
// once it has committed, and a refused update keeps every date and every row. A refresh that
// stops on an error (a select that fails, an invoice number that is no number) empties the list,
// hides the results and enables "Refresh List" again before the error reaches the application's
// handler.
#include <QDialog>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "values/datetime.h"

class QFileDialog;
class QLabel;
class QToolButton;
class RecordListView;

struct invoiceEntry_t {
  int32_t invoiceNumber = 0;
  DateTime invoiceDate;
};

struct badItemEntry_t {
  int32_t itemId = 0;
  int32_t itemNumber = 0;
  std::string itemName;
  std::string itemStatusName;
  DateTime dateDiscarded;
  int32_t invoiceNumber = 0;  // the highest number of invoiceNumbers
  DateTime invoiceDate;       // the date of that invoice
  std::string invoiceNumbers;
};

class TForm_DateDiscardedChecker : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_DateDiscardedChecker(QWidget* owner = nullptr);
  ~TForm_DateDiscardedChecker() override;

  // Empties and hides the list and hides the results label.
  void initialise();

  void ToolButton_CheckAndRefreshItemsListClick();
  void ToolButton_EditItemClick() { editSelectedItem(); }
  void ToolButton_FixSelectedItemDiscardedDatesClick() { fixSelectedDates(); }
  void ToolButton_ExportCSVClick();
  void ToolButton_SelectAllItemsClick();
  void ToolButton_ExitClick();
  void editSelectedItem();
  void fixSelectedDates();

  // The ItemId of the first selected row, -1 when none.
  int getSelectedItemId() const;
  // The largest number of a text of numbers separated by single blanks; -1 for an empty text.
  // A piece that is no whole number throws ConvertError.
  static int highestInvoiceNumber(const std::string& text);
  // The position of the invoice in the invoice vector (the first with that number), -1 when absent.
  int findInvoiceIndex(int invoiceNumber) const;
  // The position of the item's mismatch (the first), -1 when absent.
  int findMismatchIndex(int itemId) const;

  const std::vector<invoiceEntry_t>& getInvoices() const { return invoices; }
  const std::vector<badItemEntry_t>& getMismatches() const { return mismatches; }

  QToolButton* ToolButton_CheckAndRefreshItemsList = nullptr;
  QToolButton* ToolButton_EditItem = nullptr;
  QToolButton* ToolButton_ExportCSV = nullptr;
  QToolButton* ToolButton_SelectAllItems = nullptr;
  QToolButton* ToolButton_FixSelectedItemDiscardedDates = nullptr;
  QToolButton* ToolButton_Exit = nullptr;
  QLabel* Label_Help1 = nullptr;
  QLabel* Label_Help2 = nullptr;
  QLabel* Label_PressRefresh = nullptr;
  RecordListView* RzListView_Items = nullptr;
  QLabel* Label_Results = nullptr;
  QFileDialog* SaveDialog_ExportCSV = nullptr;  // made at the first export

 private:
  void check();
  // The list without the rows of these ids, in the list's order, the other selected rows kept
  // selected and the scroll position kept.
  void removeRows(const std::vector<int>& ids);

  std::vector<invoiceEntry_t> invoices;
  std::vector<badItemEntry_t> mismatches;
  std::unordered_map<int32_t, size_t> mismatchOfItem_;  // ItemId -> its first mismatch
};
