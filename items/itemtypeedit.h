#pragma once
// The item type editor: every column of one item type (a row of weights), the template new
// items are made from, with its barcode label. Openers:
//
//   TForm_ItemTypeEdit editor(owner);
//   if (editor.loadItemType(itemTypeId, categoryId)) showModal(editor);   // -1: a new type
//   if (editor.wasSaved()) refresh();
//
// The row is edited in memory; Save checks that every number and price reads as one and posts
// it, Cancel drops it.
#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class RecordBinder;
class RecordEditor;
class TFrame_PriceBox;
class TFrame_VatCodePicker;

class TForm_ItemTypeEdit : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_ItemTypeEdit(QWidget* owner = nullptr);
  ~TForm_ItemTypeEdit() override;

  // -1: a new type in categoryId with the defaults; otherwise the type with that id (categoryId
  // ignored). False, after a box, for a type that does not exist or is built in.
  bool loadItemType(int itemTypeId, int categoryId);
  bool wasSaved() const { return saved_; }
  int getItemTypeId() const { return itemTypeId_; }

  void Button_SaveClick();
  void Button_CancelClick();
  void Button_PrintBarcodeLabelClick();

  QGroupBox* GroupBox_BasicInformation = nullptr;
  QLineEdit* DBEdit_WeightDescription = nullptr;
  QComboBox* DBLookupComboBox_Category = nullptr;
  QLineEdit* DBEdit_TypeCode = nullptr;
  QLineEdit* DBEdit_weight = nullptr;
  QLineEdit* DBEdit_DefaultPartsCount = nullptr;
  QLineEdit* DBEdit_DefaultBatchNumber = nullptr;
  QCheckBox* DBCheckBox_IncludeInReuseCredits = nullptr;

  QGroupBox* GroupBox_Selling = nullptr;
  QCheckBox* DBCheckBox_PATEmptyWarning = nullptr;
  TFrame_PriceBox* Frame_PriceBox_DefaultPrice = nullptr;
  TFrame_PriceBox* Frame_PriceBox_DefaultPrice2 = nullptr;
  TFrame_VatCodePicker* Frame_VatCodePicker_DefaultPrice = nullptr;

  QGroupBox* GroupBox_Supplier = nullptr;
  QCheckBox* DBCheckBox_MonitorStockLevel = nullptr;
  QWidget* Panel_StockLevels = nullptr;
  QLineEdit* DBEdit_LowStockTrigger = nullptr;
  QLineEdit* DBEdit_StockTarget = nullptr;
  TFrame_PriceBox* Frame_PriceBox_CostPrice = nullptr;
  TFrame_VatCodePicker* Frame_VatCodePicker_CostPrice = nullptr;

  QGroupBox* GroupBox_Security = nullptr;
  QLineEdit* DBEdit_VisibleUserLevel = nullptr;

  QGroupBox* GroupBox_Tags = nullptr;
  QLineEdit* DBEdit_WeightGL1 = nullptr;
  QLineEdit* DBEdit_WeightGL2 = nullptr;
  QLineEdit* DBEdit_WeightGL3 = nullptr;
  QLineEdit* DBEdit_WeightGL4 = nullptr;

  QPushButton* Button_PrintBarcodeLabel = nullptr;
  QPushButton* Button_Save = nullptr;
  QPushButton* Button_Cancel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  // Closing in any way drops what was not posted.
  void done(int result) override;

 private:
  void buildBasic();
  void buildSelling();
  void buildSupplier();
  void buildSecurityAndTags();
  void applyStockPanelVisibility();
  // The first number field or price box that does not read as one, with its box; false then.
  bool numbersRead();

  std::unique_ptr<RecordEditor> record_;
  RecordBinder* binder_ = nullptr;
  int itemTypeId_ = -1;
  bool saved_ = false;
};
