#pragma once
// "Select Service": the operator picks a category and one of its enabled services; the caller
// turns the service into a line itself. A database without service categories shows the "No
// Services" page instead. Reads only.
//
//   TForm_ServicePicker picker(owner);
//   picker.loadCategories();
//   showModal(picker);
//   if (picker.wasPicked()) addServiceLine(picker.getServiceId());
#include <QDialog>

#include <optional>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTreeWidget;

class TForm_ServicePicker : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_ServicePicker(QWidget* owner = nullptr);

  // Lists the categories by name, or shows the "No Services" page when there are none; no
  // category is chosen yet and nothing is picked.
  void loadCategories();
  // The enabled services of the category at that row of the list, in their order.
  void loadServices(int categoryRow);
  bool wasPicked() const { return picked_; }
  // -1 when nothing was picked.
  int getServiceId() const { return serviceId_; }

  // OK and a double click on a service: "No service selected" without one.
  void Button_OKClick();
  void Button_CancelClick();
  void Button_PrintBarcodeLabelClick();

  QStackedWidget* PageControl1 = nullptr;
  QWidget* TabSheet_PickService = nullptr;
  QWidget* TabSheet_NoServices = nullptr;
  QListWidget* ListBox_ServiceCategories = nullptr;
  QTreeWidget* ListView_Services = nullptr;
  QPushButton* Button_OK = nullptr;
  QPushButton* Button_Cancel = nullptr;
  QPushButton* Button_PrintBarcodeLabel = nullptr;
  QLabel* Label_NoServices = nullptr;
  QPushButton* Button_Close = nullptr;

 private:
  // The id of the highlighted service; -1 when none.
  int selectedServiceId() const;

  std::vector<int> categoryIds_;
  int serviceId_ = -1;
  bool picked_ = false;
};

// The picker as the till basket and the invoice editor open it: the picked service's id,
// nothing when none was picked.
std::optional<int> pickService(QWidget* owner);
