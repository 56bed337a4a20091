/*
 * Shows a modal choice of category and service and keeps the id of the service picked.
 * loadCategories must run before the dialog is shown: it fills the category list, chooses the page
 * and resets the pick. Selecting a category then runs loadServices through the list's signal, and
 * each service row carries its id as item data. Button_OKClick copies that id into the members,
 * which the caller reads after the modal loop has ended.
 */
#include "invoices/servicepicker.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <string>

#include "core/datamodule_sqlserver.h"
#include "invoices/services.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "ui/controls.h"
#include "ui/listviewutils.h"
#include "ui/windowplace.h"
#include "values/currencytext.h"

TForm_ServicePicker::TForm_ServicePicker(QWidget* owner) : QDialog(owner) {
  setObjectName("TForm_ServicePicker");
  setWindowTitle("Select Service");
  setSizeGripEnabled(true);

  // The pages show without tabs, one at a time.
  PageControl1 = makeControl<QStackedWidget>(this, "PageControl1");
  TabSheet_PickService = makeControl<QWidget>(PageControl1, "TabSheet_PickService");
  TabSheet_NoServices = makeControl<QWidget>(PageControl1, "TabSheet_NoServices");
  PageControl1->addWidget(TabSheet_PickService);
  PageControl1->addWidget(TabSheet_NoServices);

  QWidget* p = TabSheet_PickService;
  auto* categoryLabel = makeControl<QLabel>(p, "Label_ServiceCategories", "Service Category");
  ListBox_ServiceCategories = makeControl<QListWidget>(p, "ListBox_ServiceCategories");
  categoryLabel->setBuddy(ListBox_ServiceCategories);
  auto* servicesLabel = makeControl<QLabel>(p, "Label_Services", "Services");
  ListView_Services = makeControl<QTreeWidget>(p, "ListView_Services");
  servicesLabel->setBuddy(ListView_Services);
  ListView_Services->setHeaderLabels({"Name", "Price"});
  ListView_Services->setRootIsDecorated(false);
  ListView_Services->setUniformRowHeights(true);
  ListView_Services->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListView_Services->setSelectionMode(QAbstractItemView::SingleSelection);
  ListView_Services->setEditTriggers(QAbstractItemView::NoEditTriggers);
  QHeaderView* header = ListView_Services->header();
  // With the last section not stretched, the name column takes the spare width and the price
  // column keeps its own.
  header->setStretchLastSection(false);
  header->setSectionResizeMode(0, QHeaderView::Stretch);
  ListView_Services->setColumnWidth(1, 90);
  ListView_Services->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
  Button_PrintBarcodeLabel = makeControl<QPushButton>(p, "Button_PrintBarcodeLabel", "Print Barcode Label");
  Button_OK = makeControl<QPushButton>(p, "Button_OK", "OK");
  Button_OK->setDefault(true);
  Button_Cancel = makeControl<QPushButton>(p, "Button_Cancel", "Cancel");
  // Push buttons in a QDialog are auto-default, so one with the focus would take Enter from OK.
  // Switching that off here and for the label button keeps Enter on OK.
  Button_Cancel->setAutoDefault(false);
  Button_PrintBarcodeLabel->setAutoDefault(false);
  auto* left = new QVBoxLayout;
  left->addWidget(categoryLabel);
  left->addWidget(ListBox_ServiceCategories, 1);
  auto* right = new QVBoxLayout;
  right->addWidget(servicesLabel);
  right->addWidget(ListView_Services, 1);
  auto* lists = new QHBoxLayout;
  lists->addLayout(left, 1);
  lists->addLayout(right, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Button_PrintBarcodeLabel);
  buttons->addStretch(1);
  buttons->addWidget(Button_OK);
  buttons->addWidget(Button_Cancel);
  auto* pick = new QVBoxLayout(p);
  pick->addLayout(lists, 1);
  pick->addLayout(buttons);

  QWidget* n = TabSheet_NoServices;
  Label_NoServices = makeControl<QLabel>(
      n, "Label_NoServices",
      "No services have been configured.  Services can be added using the Database Administration Panel.");
  Label_NoServices->setWordWrap(true);
  Label_NoServices->setAlignment(Qt::AlignCenter);
  Button_Close = makeControl<QPushButton>(n, "Button_Close", "Close");
  auto* none = new QVBoxLayout(n);
  none->addStretch(1);
  none->addWidget(Label_NoServices);
  none->addStretch(1);
  none->addWidget(Button_Close, 0, Qt::AlignRight);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(PageControl1);
  resize(640, 420);

  // The signal comes for mouse and keyboard alike, and with -1 when no row is current any more,
  // which loadServices accepts.
  connect(ListBox_ServiceCategories, &QListWidget::currentRowChanged, this, [this](int row) { loadServices(row); });
  connect(ListView_Services, &QTreeWidget::itemDoubleClicked, this, [this] { Button_OKClick(); });
  connect(Button_OK, &QPushButton::clicked, this, [this] { Button_OKClick(); });
  connect(Button_Cancel, &QPushButton::clicked, this, [this] { Button_CancelClick(); });
  connect(Button_Close, &QPushButton::clicked, this, [this] { Button_CancelClick(); });
  connect(Button_PrintBarcodeLabel, &QPushButton::clicked, this, [this] { Button_PrintBarcodeLabelClick(); });
  centreOverOwner(this, owner);
}

void TForm_ServicePicker::loadCategories() {
  // Clearing a list that has a current row reports a row change, which would run loadServices in
  // the middle of the reload, while categoryIds_ still has the former ids.
  ListBox_ServiceCategories->blockSignals(true);
  ListBox_ServiceCategories->clear();
  ListBox_ServiceCategories->blockSignals(false);
  categoryIds_.clear();
  ListView_Services->clear();
  DataSet ds;
  if (DataModule_SQLServer &&
      DataModule_SQLServer->RunSelectQuery(
          ds, "SELECT [ServiceCategoryId], [ServiceCategoryName] FROM [ServiceCategories] ORDER BY [ServiceCategoryName]")) {
    for (; !ds.eof(); ds.next()) {
      // Ids and list rows are added in the same pass, so a row number is also the index of its id.
      // Categories with the ids 7 and 3, in name order, give {7, 3}, and choosing row 1 loads the
      // services of category 3.
      categoryIds_.push_back(ds.fieldByName("ServiceCategoryId").asInteger());
      ListBox_ServiceCategories->addItem(toQ(ds.fieldByName("ServiceCategoryName").asString()));
    }
  }
  // A missing data module or a failed query leaves the ids empty too, and so leads to the same
  // page as a database without categories.
  PageControl1->setCurrentWidget(categoryIds_.empty() ? TabSheet_NoServices : TabSheet_PickService);
  // Forgets an earlier pick, so that a dialog loaded again and then cancelled does not report it.
  serviceId_ = -1;
  picked_ = false;
}

void TForm_ServicePicker::loadServices(int categoryRow) {
  // Cleared before anything can return, so that an invalid row or a failed query leaves an empty
  // list and not the services of the previous category.
  ListView_Services->clear();
  if (categoryRow < 0 || categoryRow >= static_cast<int>(categoryIds_.size())) return;
  DataSet ds;
  if (!DataModule_SQLServer->RunSelectQuery(
          ds, "select * from services where fkServiceCategoryId=? and disabled=0 order by SortOrder",
          db::Values{db::Value(categoryIds_[static_cast<size_t>(categoryRow)])}))
    return;
  // The rows are made without a parent and belong to the tree only once addTopLevelItems has taken
  // them; from then on the tree deletes them, for example in clear().
  QList<QTreeWidgetItem*> rows;
  for (; !ds.eof(); ds.next()) {
    auto* row = new QTreeWidgetItem;
    row->setText(0, toQ(ds.fieldByName("ServiceName").asString()));
    // The id travels with the row, in column 0 under UserRole; selectedServiceId must read the
    // same column and role.
    row->setData(0, Qt::UserRole, ds.fieldByName("ServiceId").asInteger());
    row->setText(1, toQ(formatCurrency(ds.fieldByName("ServicePrice").asCurrency(), true)));
    row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    rows.push_back(row);
  }
  ListView_Services->addTopLevelItems(rows);
}

int TForm_ServicePicker::selectedServiceId() const {
  const int index = listViewItemIndex(ListView_Services);
  // The index is used as a top-level row number, which fits because loadServices adds its rows
  // without nesting.
  if (index < 0) return -1;
  return ListView_Services->topLevelItem(index)->data(0, Qt::UserRole).toInt();
}

void TForm_ServicePicker::Button_OKClick() {
  const int id = selectedServiceId();
  if (id == -1) {
    showMessageBox(this, "", "No service selected", MsgIcon::Error);
    // The dialog stays open with nothing recorded, so the operator can still choose a service or
    // cancel.
    return;
  }
  // Both members are set before accept(), which closes the dialog and lets the caller go on to
  // read them.
  serviceId_ = id;
  picked_ = true;
  accept();
}

// Leaves the members as loadCategories set them, so wasPicked stays false and the id -1.
void TForm_ServicePicker::Button_CancelClick() { reject(); }

// Works on the highlighted row without picking it: the dialog stays open, and -1 is passed when no
// row is highlighted.
void TForm_ServicePicker::Button_PrintBarcodeLabelClick() { printServiceBarcodeLabel(this, selectedServiceId()); }

std::optional<int> pickService(QWidget* owner) {
  TForm_ServicePicker picker(owner);
  picker.loadCategories();
  showModal(picker);
  // The pick itself is asked, not the dialog's result code; Escape and closing the window leave it
  // unset and so return nothing, as Cancel does.
  if (!picker.wasPicked()) return std::nullopt;
  return picker.getServiceId();
}
