#pragma once
// Services: priced entries that are not stock items, kept in categories and picked into invoice
// and basket lines (a line made from a service keeps no link to it). "Manage Services" lists the
// categories in a chooser and the chosen category's services, with adding, editing, deleting,
// moving and their barcode labels; the two dialogs edit one category's name and one service.
//
//   TForm_ServiceCategoryList list(owner);
//   list.loadCategories(false, true);
//   showModal(list);
//
// A category's services are always numbered 1..n in list order (SortOrder): the list renumbers
// them before every load and every move, each renumbering and each move in one transaction, so
// that a failure leaves the order as it was. A new service (SortOrder 60000) lands last.
#include <QDialog>

#include <memory>

#include "ui/comboboxdata.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class RecordBinder;
class RecordEditor;
class TFrame_PriceBox;
class TFrame_VatCodePicker;

class TForm_ServiceCategoryEdit : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_ServiceCategoryEdit(QWidget* owner = nullptr);
  ~TForm_ServiceCategoryEdit() override;

  // -1: a new category named "New service category"; otherwise that category (false, shown,
  // when there is none).
  bool loadCategory(int categoryId);
  bool wasSaved() const { return saved_; }

  void Button_SaveClick();
  void Button_CancelClick();

  QLineEdit* DBEdit_ServiceCategoryName = nullptr;
  QPushButton* Button_Save = nullptr;
  QPushButton* Button_Cancel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  // Closing in any way drops what was not posted.
  void done(int result) override;

 private:
  std::unique_ptr<RecordEditor> record_;
  RecordBinder* binder_ = nullptr;
  bool saved_ = false;
};

class TForm_ServiceEdit : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_ServiceEdit(QWidget* owner = nullptr);
  ~TForm_ServiceEdit() override;

  // -1: a new service "New service" in the category (-1: none chosen yet); otherwise that
  // service (false, shown, when there is none). Its caption then names its number.
  bool loadService(int serviceId, int categoryId);
  bool wasSaved() const { return saved_; }
  // The saved service's id; -1 before a save of a new one.
  int getServiceId() const { return serviceId_; }

  // Refuses a price that does not read as a number and a service without a category; a new
  // service takes the next service number in the transaction that inserts it.
  void Button_SaveClick();
  void Button_CancelClick();

  QLineEdit* DBEdit_ServiceName = nullptr;
  QComboBox* DBLookupComboBox_ServiceCategory = nullptr;
  QCheckBox* DBCheckBox_Disabled = nullptr;
  QPlainTextEdit* DBMemo_ServiceNotes = nullptr;
  TFrame_PriceBox* Frame_PriceBox_ServicePrice = nullptr;
  TFrame_VatCodePicker* Frame_VatCodePicker_ServicePrice = nullptr;
  QPushButton* Button_PrintBarcodeLabel = nullptr;  // stays hidden
  QPushButton* Button_Save = nullptr;
  QPushButton* Button_Cancel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  std::unique_ptr<RecordEditor> record_;
  RecordBinder* binder_ = nullptr;
  ComboBoxData categories_;
  int serviceId_ = -1;
  bool saved_ = false;
};

class TForm_ServiceCategoryList : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_ServiceCategoryList(QWidget* owner = nullptr);

  // Refills the chooser; keepSelection chooses the category chosen before wherever it now
  // stands (otherwise, or when it is gone, the first); reloadServices then lists its services.
  void loadCategories(bool keepSelection, bool reloadServices);
  // Renumbers the chosen category's services and lists them; keepSelection keeps the highlight
  // and the scroll position. Without a category the "Services" group is hidden.
  void loadServices(bool keepSelection);
  // Numbers the category's services 1..n in their present order, in one transaction. Throws
  // DatabaseError with the order unchanged.
  static void renumberServices(int categoryId);
  int getSelectedCategoryId() const;
  // -1 when no service is highlighted.
  int getSelectedServiceId() const;

  void Button_AddCategoryClick();
  void Button_EditCategoryClick();
  void Button_DeleteCategoryClick();
  void Button_AddServiceClick();
  void Button_EditServiceClick();
  void Button_DeleteServiceClick();
  void Button_MoveUpClick();
  void Button_MoveDownClick();
  void Button_PrintBarcodeLabelClick();

  QLabel* Image_Tip = nullptr;
  QLabel* Label_Tip = nullptr;
  QGroupBox* GroupBox_Categories = nullptr;
  QComboBox* ComboBox_Categories = nullptr;
  QPushButton* Button_AddCategory = nullptr;
  QPushButton* Button_EditCategory = nullptr;
  QPushButton* Button_DeleteCategory = nullptr;
  QGroupBox* GroupBox_Services = nullptr;
  QTreeWidget* ListView_Services = nullptr;
  QPushButton* Button_AddService = nullptr;
  QPushButton* Button_EditService = nullptr;
  QPushButton* Button_DeleteService = nullptr;
  QPushButton* Button_MoveUp = nullptr;
  QPushButton* Button_MoveDown = nullptr;
  QPushButton* Button_PrintBarcodeLabel = nullptr;
  QPushButton* Button_Close = nullptr;

 private:
  void editCategory(int categoryId);
  void editService(int serviceId, int categoryId);
  // Moves the highlighted service one place up (-1) or down (+1).
  void moveService(int step);

  ComboBoxData categories_;
};

// Prints the service's barcode label; without a service (-1), or when the label cannot be
// printed, says so in a "Cannot Print Label" box.
void printServiceBarcodeLabel(QWidget* owner, int serviceId);

// The service editor as other screens open it (the label template editor): the service (-1: a
// new one in no category yet), shown modally; true when it was saved.
bool openServiceEditor(QWidget* owner, int serviceId);
