#pragma once
// The invoice line editor: the modal dialog in which one line of an invoice or of the till
// basket is changed, or a new free line made: description, quantity, price with its VAT method
// and code, a manual discount, the linked item (with its two prices and the buttons that charge
// the full or the discounted one) and the status the item is to get when the invoice is saved.
//
//   TForm_EditLine editor(owner);
//   editor.loadLine(line, isNew);   // the caller's line, which must stay where it is
//   showModal(editor);
//   if (editor.wasSaved()) redraw();  // line now holds the edited values
//
// The dialog works on a copy; only a successful Save writes it into the caller's line, so that
// Cancel, Escape and closing leave that line as it was.
#include <QDialog>

#include <string>

#include "invoices/invoiceline.h"
#include "values/currency.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class TFrame_LineDiscount;
class TFrame_PriceBox;
class TFrame_StatusPicker;
class TFrame_VatCode;

class TForm_EditLine : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_EditLine(QWidget* owner = nullptr);

  // Keeps the reference, copies the line and fills the controls; the description is editable
  // for a new line, for an existing one only with the right to edit line descriptions, and
  // the status controls only with the right to change invoice item statuses (neither asked).
  void loadLine(InvoiceLine& line, bool isNew);
  bool wasSaved() const { return saved; }
  // The working copy, as the handlers keep it.
  const InvoiceLine& getWorkingLine() const { return workingLine; }

  // The editor on the line, shown modally: true when it was saved into the line. The till
  // basket's opener and the invoice editor's Add Line and Edit.
  static bool editLine(QWidget* owner, InvoiceLine& line, bool isNew);

  // The frame's discount on the working line, recalculated, and the totals shown.
  void updateTotals();
  // The check box shows with a linked item, the status picker while the box is ticked.
  void updateStatusVisibility();
  // The linked item's two prices and the full / discounted price buttons.
  void updateLinkedItem();

  void Edit_QtyChange();
  void Frame_PriceBox_PriceChange();
  void Frame_PriceBox_VatCalcMethodChange();
  void Frame_VatCode1Change();  // after the frame's own "Change"
  void Button_ChangeItemClick();
  void Button_ViewItemClick();
  void Button_UseFullPriceClick();
  void Button_UseDiscountedPriceClick();
  void Button_SaveClick();
  void Button_CancelClick();

  QLabel* Label_LineDescription = nullptr;
  QPlainTextEdit* Memo_LineDescription = nullptr;
  QLabel* Label_Qty = nullptr;
  QLineEdit* Edit_Qty = nullptr;
  TFrame_PriceBox* Frame_PriceBox_Price = nullptr;
  TFrame_VatCode* Frame_VatCode1 = nullptr;
  QGroupBox* GroupBox_ManualDiscount = nullptr;
  TFrame_LineDiscount* Frame_LineDiscount1 = nullptr;
  QGroupBox* GroupBox_LinkedItem = nullptr;
  QLabel* Label_ItemNumber = nullptr;
  QLineEdit* Edit_ItemNumber = nullptr;
  QPushButton* Button_ChangeItem = nullptr;
  QPushButton* Button_ViewItem = nullptr;
  QLabel* Label_ItemPriceCaption = nullptr;
  QLabel* Label_ItemPrice = nullptr;
  QLabel* Label_ItemPrice2Caption = nullptr;
  QLabel* Label_ItemPrice2 = nullptr;
  QGroupBox* GroupBox_NewItemStatus = nullptr;
  QCheckBox* CheckBox_ChangeItemStatus = nullptr;
  TFrame_StatusPicker* Frame_StatusPicker1 = nullptr;
  QGroupBox* GroupBox_LineTotals = nullptr;
  QLabel* Label_SubTotal = nullptr;
  QLabel* Label_VatTotal = nullptr;
  QLabel* Label_LineTotal = nullptr;
  QWidget* Panel_Discount_Summary = nullptr;
  QLabel* Label_DiscountSummary = nullptr;
  QLabel* Label_FullPriceSummary = nullptr;
  QWidget* Panel_UseFullPrice = nullptr;
  QPushButton* Button_UseFullPrice = nullptr;
  QWidget* Panel_UseDiscountedPrice = nullptr;
  QPushButton* Button_UseDiscountedPrice = nullptr;
  QPushButton* Button_Save = nullptr;
  QPushButton* Button_Cancel = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // The quantity typed; false (and 0) for text that is no number. Empty text is 0.
  bool readQuantity(double& quantity) const;
  // Sets the quantity, price, method, VAT code and discount of the controls on the line and
  // recalculates; false with the reason when its totals cannot be held.
  bool applyControls(InvoiceLine& line, std::string& error) const;
  void showTotals(bool valid);
  void hideLinkedItemPrices();

  InvoiceLine workingLine;
  InvoiceLine* callerLine = nullptr;
  bool loading = false;
  bool saved = false;
  // The dual-price buttons' values at the last refresh.
  Currency fullGross;
  Currency discountedGross;
  Currency difference;
  Currency fullUnitPrice;
};
