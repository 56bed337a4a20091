#pragma once
// The VAT side of the organisation's data: the VAT codes list and its edit dialog (table
// `VatCodes`: name, short code, rate from 0 to 100, one default code), and the VAT rounding
// pivot date dialog that the organisation options open (table `VatRoundingPivotDates`).
//
//   TForm_VatCodeList list(panel);
//   list.initialise();
//   showModal(list);
//   vatHelpers::getDefaultVatCodeId();        // the cache follows the changes
//
//   TForm_VatRoundingPivotEdit edit(options);
//   edit.loadPivotDate(-1);                   // or the row's VatRoundingPivotDateId
//   showModal(edit);
//   if (edit.wasSaved()) options.loadVatRoundingPivotDates();
#include <QDialog>

#include <string>

#include "admin/tableforms.h"
#include "values/datetime.h"

class QDateEdit;
class QLineEdit;
class QRadioButton;
class QToolButton;

class TForm_VatCode_Edit : public TableEditForm {
  Q_OBJECT
 public:
  explicit TForm_VatCode_Edit(QWidget* owner = nullptr);

  // -1 prepares a new code (named "New code"), any other id loads that row.
  void load(int id);
  // True when another row than id has that code; the code travels as a bound value.
  static bool vatCodeUsedByOtherRow(const std::string& code, int id);

  QLineEdit* DBEdit_VatCodeName = nullptr;
  QLineEdit* DBEdit_VatCode = nullptr;
  QLineEdit* DBEdit_VatRate = nullptr;

  bool eventFilter(QObject* watched, QEvent* event) override;

 protected:
  // Every problem of the typed values in the "Validation Errors" window; none: the rate is set.
  bool beforePost() override;
};

class TForm_VatCodeList : public TableListForm {
  Q_OBJECT
 public:
  explicit TForm_VatCodeList(QWidget* owner = nullptr);

  // The administration panel's first call: fillList(false).
  void initialise() { fillList(false); }
  void newRecord();
  void editSelected();
  // Removes nothing (the codes are referred to by prices, services and invoice lines): with a
  // line selected it refills the list keeping the selection.
  void deleteSelected();
  void ToolButton_SetAsDefaultClick();

  QTreeWidget* ListView_VatCodes = nullptr;
  QToolButton* ToolButton_NewVatCode = nullptr;
  QToolButton* ToolButton_EditVatCode = nullptr;
  QToolButton* ToolButton_DeleteVatCode = nullptr;
  QToolButton* ToolButton_SetAsDefault = nullptr;
  QToolButton* ToolButton_Refresh = nullptr;
  QToolButton* ToolButton_Exit = nullptr;

 protected:
  void fillRows() override;
  void sizeColumns() override;
};

class TForm_VatRoundingPivotEdit : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_VatRoundingPivotEdit(QWidget* owner = nullptr);

  // -1 prepares a new pivot date (today, rounding down); any other id loads that row.
  void loadPivotDate(int id);
  bool wasSaved() const { return saved_; }
  // True when a row other than id starts on the same calendar day; reads the table afresh.
  static bool isStartDateTaken(DateTime date, int id);

  void Button_OKClick();
  void Button_CancelClick();

  QDateEdit* DateTimePicker_StartDate = nullptr;
  QRadioButton* RadioButton_RoundUp = nullptr;
  QRadioButton* RadioButton_RoundDown = nullptr;
  QPushButton* Button_OK = nullptr;
  QPushButton* Button_Cancel = nullptr;

 private:
  int id_ = -1;
  bool saved_ = false;
};
