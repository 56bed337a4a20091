#pragma once
// A line's manual discount: the discount frame (None / Percentage / Fixed Amount, the quick
// percentage buttons and the reason, from the reasons the operator's user level allows) that
// the line editor embeds, and the dialog "Discount Selected Invoice Lines" around it, which asks
// for one discount that the invoice editor gives to several lines.
//
//   TForm_LinesDiscount dialog(owner);
//   dialog.setDiscount(Discount());
//   showModal(dialog);
//   if (dialog.wasConfirmed()) for (InvoiceLine* line : chosen) { line->setDiscount(dialog.getDiscount()); line->recalculate(); }
//
// A host that follows the discount connects its own slots to PageControl_DiscountType's
// currentChanged and the two edits' textChanged after making the frame: the frame's own
// handlers, connected first, have then already run.
#include <QDialog>
#include <QFrame>

#include <string>

#include "invoices/invoiceline.h"
#include "ui/comboboxdata.h"
#include "values/currency.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

class TFrame_LineDiscount : public QFrame {
  Q_OBJECT
 public:
  explicit TFrame_LineDiscount(QWidget* parent = nullptr);

  // Lists the reasons the operator may give (and the discount's own, even when disabled or
  // above the operator's level), shows the discount's type, percentage and amount, selects its
  // reason and shows the reason only for a discount.
  void setDiscount(const Discount& discount);
  // Type = the tab; percentage and amount as typed (0 for empty text and for text that is no
  // number); reason NoDiscountReasonId for type None and when no reason is chosen.
  Discount getDiscount() const;
  int getDiscountType() const;
  int getReasonId() const;
  // False when the edit that the type uses holds text that is no number.
  bool hasValidDiscount() const;
  // Why the discount may not be given, "" when it may: text that is no number ("Please enter
  // a valid discount"), no reason while the organisation asks for one, a percentage above 100,
  // or, with the line's gross before its discount, a fixed amount larger in size than that
  // gross (refund lines are negative).
  std::string getRefusal(const Currency* undiscountedGross) const;
  // The reason combo and its label show exactly when the type is not None.
  void updateReasonVisibility();

  // The percentage edit's key filter on the whole text: backspace always; with 6 characters
  // or more nothing else; the numeric entry keys; after a "." no second one, and one digit
  // only, straight after the point.
  static bool percentageKeyPasses(const std::string& text, char key);

  QTabWidget* PageControl_DiscountType = nullptr;
  QWidget* TabSheet_None = nullptr;
  QWidget* TabSheet_Percentage = nullptr;
  QWidget* TabSheet_Amount = nullptr;
  QLabel* Label_DiscountPercentage = nullptr;
  QLineEdit* Edit_DiscountPercentage = nullptr;
  QPushButton* Button_Discount5 = nullptr;
  QPushButton* Button_Discount10 = nullptr;
  QPushButton* Button_Discount15 = nullptr;
  QPushButton* Button_Discount20 = nullptr;
  QPushButton* Button_Discount25 = nullptr;
  QPushButton* Button_Discount30 = nullptr;
  QPushButton* Button_Discount50 = nullptr;
  QPushButton* Button_ClearDiscount = nullptr;
  QLabel* Label_DiscountAmount = nullptr;
  QLineEdit* Edit_DiscountAmount = nullptr;
  QLabel* Label_DiscountReason = nullptr;
  QComboBox* ComboBox_DiscountReasons = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  ComboBoxData reasons;
};

class TForm_LinesDiscount : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_LinesDiscount(QWidget* owner = nullptr);

  // Fills the frame and clears the confirmed mark.
  void setDiscount(const Discount& discount);
  bool wasConfirmed() const { return confirmed; }
  Discount getDiscount() const { return Frame_LineDiscount1->getDiscount(); }

  // Refuses text that is no number, a percentage above 100 and, when the organisation asks
  // for one, a discount without a reason; otherwise confirms and closes.
  void Button_OKClick();
  void Button_CancelClick();

  TFrame_LineDiscount* Frame_LineDiscount1 = nullptr;
  QPushButton* Button_OK = nullptr;
  QPushButton* Button_Cancel = nullptr;

 private:
  bool confirmed = false;
};
