#pragma once
// The price box: a price edit with its VAT calculation method and VAT code, and the net, VAT
// and gross that an invoice line of one unit at that price charges. The host form puts the
// values in with setPrice and reads them back when it saves; the box never writes anything.
//
// A host that must follow changes connects its own slots to Edit_Price and
// ComboBox_VatCalcMethod after making the box: the box's own handlers, connected first, have
// then already refreshed the display when the host's run.
#include <QFrame>

#include <string>

#include "values/currency.h"

class QComboBox;
class QLabel;
class QLineEdit;

class TFrame_PriceBox : public QFrame {
  Q_OBJECT
 public:
  explicit TFrame_PriceBox(QWidget* parent = nullptr);

  // Shows the price ("1,234.50"), keeps the VAT code id and selects "VAT already in price" for
  // method 1 and "Add VAT to price" for any other value, then refreshes the display.
  void setPrice(Currency price, int vatCodeId, int vatCalcMethod);
  void setCaption(const std::string& text);
  // Keeps the id (-1 follows the default code) and refreshes the display.
  void setVatCodeId(int vatCodeId);
  // The price typed; 0 for empty text and for text that does not read as a number.
  Currency getPrice() const;
  // False when the text does not read as a price ("." or "1.2.3"); the host's save then
  // refuses with "Please enter a valid price". Empty text and "-" read as 0.
  bool hasValidPrice() const;
  // 1 for "VAT already in price", else 0.
  int getVatCalcMethod() const;
  // Shows the VAT code with its rate and the line's net, VAT and gross. Text that does not
  // read as a number shows zero totals and no message.
  void refreshDisplay();

  void Edit_PriceChange();
  void ComboBox_VatCalcMethodChange();

  QLabel* Panel1 = nullptr;
  QLabel* Label_Price = nullptr;
  QLineEdit* Edit_Price = nullptr;
  QLabel* Label_Calculation = nullptr;
  QComboBox* ComboBox_VatCalcMethod = nullptr;
  QLabel* Label_VatCode = nullptr;
  QLabel* Label_Net = nullptr;
  QLabel* Label_Vat = nullptr;
  QLabel* Label_Gross = nullptr;
  QLabel* Label_PriceNet = nullptr;
  QLabel* Label_PriceVat = nullptr;
  QLabel* Label_PriceGross = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int vatCodeId = -1;
  Currency vatRate;
  bool settingPrice = false;  // silences the method combo's handler while setPrice selects
};
