// The contact editor's account lists: the credit, donations, invoices, payments and drops tabs,
// with their controls and the connections of every list button. Their operations are in
// contacteditcredit.cpp, contacteditdonations.cpp and contacteditaccounts.cpp.
#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "contacts/contactedit.h"
#include "contacts/contacteditlisthelpers.h"
#include "ui/controls.h"
#include "ui/recordlist.h"

namespace {

// A read-only report list of the tab, its columns with their widths (0 keeps the default).
RecordListView* makeList(QWidget* parent, const char* name, const QStringList& columns,
                         std::initializer_list<int> widths = {}) {
  // The columns have to be set before the widths, because resizeSection needs sections that exist.
  auto* list = makeControl<RecordListView>(parent, name);
  list->setColumns(columns);
  int column = 0;
  // A width of 0 is skipped but still counts its column: {0, 0, 0, 350, 455} resizes only columns
  // 3 and 4. Fewer widths than columns leave the rest at their default; there must not be more
  // widths than columns.
  for (int width : widths) {
    if (width > 0) list->header()->resizeSection(column, width);
    ++column;
  }
  return list;
}

// In a dialog, Qt makes push buttons auto-default, so Enter could press one of them. Switching
// that off keeps Enter in a list or box from starting an action such as "Change" or "Create Drop".
QPushButton* makeButton(QWidget* parent, const char* name, const char* text) {
  auto* b = makeControl<QPushButton>(parent, name, text);
  b->setAutoDefault(false);
  return b;
}

}  // namespace

// Creates the controls and lays them out from top to bottom; the clicks are attached later by
// connectListControls. The list has to exist before loadCreditTransactionsList runs, as do the
// three total labels, which that method fills.
void TForm_ContactEdit::buildCreditTab() {
  QWidget* t = TabSheet_Credit;
  ToolBar_Credit = makeControl<QToolBar>(t, "ToolBar_Credit");
  ToolBar_Credit->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  ToolButton_NewCreditTransaction = makeToolButton(ToolBar_Credit, this, "ToolButton_NewCreditTransaction",
                                                   "New Credit Transaction", "", QStyle::SP_FileDialogNewFolder);
  ToolButton_EditCreditTransaction = makeToolButton(ToolBar_Credit, this, "ToolButton_EditCreditTransaction",
                                                    "Edit Credit Transaction", "", QStyle::SP_FileDialogDetailedView);
  ToolButton_DeleteCreditTransaction = makeToolButton(ToolBar_Credit, this, "ToolButton_DeleteCreditTransaction",
                                                      "Delete Credit Transaction", "", QStyle::SP_TrashIcon);
  ToolButton_RefreshCreditTransactionsList = makeToolButton(
      ToolBar_Credit, this, "ToolButton_RefreshCreditTransactionsList", "Refresh List", "", QStyle::SP_BrowserReload);
  ToolButton_PrintCreditTransactionsList =
      makeToolButton(ToolBar_Credit, this, "ToolButton_PrintCreditTransactionsList", "", "Print Transactions List",
                     QStyle::SP_FileIcon);
  ToolButton_ExportCreditTransactionsList = makeToolButton(
      ToolBar_Credit, this, "ToolButton_ExportCreditTransactionsList", "Export CSV", "", QStyle::SP_DialogSaveButton);
  // The credit transaction editor is registered by its own subsystem.
  const bool creditEditor = static_cast<bool>(contactedit::creditTransactionEditorOpener());
  // Decided once, while the tab is built. Delete, refresh, print and export do not use the
  // registered editor and stay enabled.
  ToolButton_NewCreditTransaction->setEnabled(creditEditor);
  ToolButton_EditCreditTransaction->setEnabled(creditEditor);
  // The order of these captions is a contract with loadCreditTransactionsList, which adds its
  // cells in the same order, and with kCreditIdentColumn, which expects "Ident" at index 5.
  RzListView_CreditTransactions = makeList(t, "RzListView_CreditTransactions",
                                           {"Date", "Description", "In", "Out", "Balance", "Ident"},
                                           {80, 340, 70, 70, 70, 325});
  Label_Credit_TotalIn = makeControl<QLabel>(t, "Label_Credit_TotalIn");
  Label_Credit_TotalOut = makeControl<QLabel>(t, "Label_Credit_TotalOut");
  Label_Credit_Balance = makeControl<QLabel>(t, "Label_Credit_Balance");
  auto* totals = new QHBoxLayout;
  totals->addWidget(Label_Credit_TotalIn);
  totals->addWidget(Label_Credit_TotalOut);
  totals->addWidget(Label_Credit_Balance);
  totals->addStretch(1);
  // Constructing the layout with the tab as parent installs it there. The stretch of 1 gives spare
  // height to the list, while the toolbar and totals keep their own height.
  auto* layout = new QVBoxLayout(t);
  layout->addWidget(ToolBar_Credit);
  layout->addWidget(RzListView_CreditTransactions, 1);
  layout->addLayout(totals);
}

// Builds the list with its context menu, then three groups of actions on the selected items, and
// arranges them last. The handlers in the donations code rely on the column order set here.
void TForm_ContactEdit::buildDonationsTab() {
  QWidget* t = TabSheet_Donations;
  // Twelve captions, matched one to one by the cells of loadDonationsList. "Item Number" must stay
  // at 0 and "Ident" at 11, the positions by which the handlers read them back.
  RzListView_Donations =
      makeList(t, "RzListView_Donations",
               {"Item Number", "Item Name", "Date Added", "Item Status", "First Sale Price", "First Sale Date",
                "Last Sale Price", "Last Sale Date", "Batch Info", "Gift Aid Status", "Supplier Address", "Ident"},
               {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 170, 274});
  // Ctrl and Shift select several rows, which the group actions and Select All need. The
  // single-item actions take the first selected row.
  RzListView_Donations->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // With this policy Qt sends customContextMenuRequested instead of opening a menu itself;
  // connectListControls answers it by showing PopupMenu_Donations.
  RzListView_Donations->setContextMenuPolicy(Qt::CustomContextMenu);
  PopupMenu_Donations = new QMenu(this);
  PopupMenu_Donations->setObjectName("PopupMenu_Donations");
  ViewItem1 = PopupMenu_Donations->addAction("&View Item");
  ViewItem1->setObjectName("ViewItem1");
  // The default action is only drawn in bold. That a double-click opens the item comes from a
  // separate connection in connectListControls.
  PopupMenu_Donations->setDefaultAction(ViewItem1);
  ViewBatch1 = PopupMenu_Donations->addAction("View Batch");
  ViewBatch1->setObjectName("ViewBatch1");
  PopupMenu_Donations->addSeparator();
  // Nothing is connected to this entry: choosing it just closes the menu.
  PopupMenu_Donations->addAction("Cancel")->setObjectName("Cancel1");
  Label_DonationsCount = makeControl<QLabel>(t, "Label_DonationsCount");
  Label_GADeclarationDate = makeControl<QLabel>(t, "Label_GADeclarationDate");
  Button_Donations_Refresh = makeButton(t, "Button_Donations_Refresh", "Refresh");
  Button_Donations_SelectAll = makeButton(t, "Button_Donations_SelectAll", "Select All");

  auto* status = new QGroupBox("Change Gift Aid status of selected items", t);
  ComboBox_Donations_NewGiftAidStatus = makeControl<QComboBox>(status, "ComboBox_Donations_NewGiftAidStatus");
  // Together with the minimum of 16 characters this sizes the box by that length and not by its
  // longest status, so the entries loaded later cannot widen the window.
  ComboBox_Donations_NewGiftAidStatus->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  ComboBox_Donations_NewGiftAidStatus->setMinimumContentsLength(16);
  Button_Donations_SetGiftAidStatus = makeButton(status, "Button_Donations_SetGiftAidStatus", "Change");
  auto* s = new QHBoxLayout(status);
  s->addWidget(ComboBox_Donations_NewGiftAidStatus, 1);
  s->addWidget(Button_Donations_SetGiftAidStatus);
  // The long text is a wrapped label, so that it does not set the window's width.
  auto* donor = new QGroupBox(t);
  // The label is not needed after this method, so it is held only by its parent group, which also
  // destroys it.
  auto* donorText = new QLabel(
      "Switch supplier/donor address of selected items (used for all Gift Aid correspondence relating to each item).  "
      "In some cases this may differ from items' collection drop addresses.",
      donor);
  donorText->setWordWrap(true);
  ComboBox_Dontations_SwitchDonorAddress = makeControl<QComboBox>(donor, "ComboBox_Dontations_SwitchDonorAddress");
  // The entries here are whole names and addresses; sizing by 20 characters keeps a long one from
  // setting the width of the tab.
  ComboBox_Dontations_SwitchDonorAddress->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  ComboBox_Dontations_SwitchDonorAddress->setMinimumContentsLength(20);
  Button_Dontations_SwitchDonorAddress = makeButton(donor, "Button_Dontations_SwitchDonorAddress", "Switch");
  auto* d = new QGridLayout(donor);
  // The text spans both columns of the first row; the box and its button share the second, and the
  // column stretch gives the spare width to the box.
  d->addWidget(donorText, 0, 0, 1, 2);
  d->addWidget(ComboBox_Dontations_SwitchDonorAddress, 1, 0);
  d->addWidget(Button_Dontations_SwitchDonorAddress, 1, 1);
  d->setColumnStretch(0, 1);
  auto* actions = new QGroupBox("Actons", t);
  Button_Donations_CreateDrop = makeButton(actions, "Button_Donations_CreateDrop", "Create Drop");
  Button_Donations_Export = makeButton(actions, "Button_Donations_Export", "Export CSV");
  auto* a = new QHBoxLayout(actions);
  a->addWidget(Button_Donations_CreateDrop);
  a->addWidget(Button_Donations_Export);

  auto* top = new QHBoxLayout;
  top->addWidget(Label_DonationsCount);
  top->addStretch(1);
  top->addWidget(Label_GADeclarationDate);
  top->addWidget(Button_Donations_SelectAll);
  top->addWidget(Button_Donations_Refresh);
  auto* groups = new QHBoxLayout;
  // Spare width is shared 1 to 2 between the status and donor groups, the donor group holding the
  // long text. The actions group has no stretch and keeps its natural width.
  groups->addWidget(status, 1);
  groups->addWidget(donor, 2);
  groups->addWidget(actions);
  auto* layout = new QVBoxLayout(t);
  layout->addLayout(top);
  layout->addWidget(RzListView_Donations, 1);
  layout->addLayout(groups);
}

// The same shape as the drops tab: a line with the count on the left and the buttons pushed right
// by the stretch, above a list that takes the remaining height.
void TForm_ContactEdit::buildInvoicesTab() {
  QWidget* t = TabSheet_Invoices;
  // Seven captions and seven widths, the six zeros leaving those columns at their default width;
  // only "Ident" at index 6 is set, to 655.
  RzListView_Invoices = makeList(t, "RzListView_Invoices",
                                 {"Invoice Number", "Date", "Total", "Outstanding", "Location", "Items", "Ident"},
                                 {0, 0, 0, 0, 0, 0, 655});
  Label_InvoicesCount = makeControl<QLabel>(t, "Label_InvoicesCount");
  Button_Invoices_Refresh = makeButton(t, "Button_Invoices_Refresh", "Refresh");
  Button_Invoices_Export = makeButton(t, "Button_Invoices_Export", "Export CSV");
  auto* row = new QHBoxLayout;
  row->addWidget(Label_InvoicesCount);
  row->addStretch(1);
  row->addWidget(Button_Invoices_Export);
  row->addWidget(Button_Invoices_Refresh);
  auto* layout = new QVBoxLayout(t);
  layout->addLayout(row);
  layout->addWidget(RzListView_Invoices, 1);
}

// Arranged like the credit tab, with a toolbar above the list, but with a single count label below
// it in place of the totals.
void TForm_ContactEdit::buildPaymentsTab() {
  QWidget* t = TabSheet_PaymentTransactions;
  ToolBar_PaymentTransactions = makeControl<QToolBar>(t, "ToolBar_PaymentTransactions");
  ToolBar_PaymentTransactions->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  QToolBar* bar = ToolBar_PaymentTransactions;
  ToolButton_NewPaymentTransaction = makeToolButton(bar, this, "ToolButton_NewPaymentTransaction",
                                                    "New Payment Transaction", "", QStyle::SP_FileDialogNewFolder);
  ToolButton_EditPaymentTransaction = makeToolButton(bar, this, "ToolButton_EditPaymentTransaction",
                                                     "Edit Payment Transaction", "", QStyle::SP_FileDialogDetailedView);
  ToolButton_DeletePaymentTransaction = makeToolButton(bar, this, "ToolButton_DeletePaymentTransaction",
                                                       "Delete Payment Transaction", "", QStyle::SP_TrashIcon);
  ToolButton_RefreshPaymentTransactionsList = makeToolButton(bar, this, "ToolButton_RefreshPaymentTransactionsList",
                                                             "Refresh List", "", QStyle::SP_BrowserReload);
  ToolButton_PrintTransactionReceipt = makeToolButton(bar, this, "ToolButton_PrintTransactionReceipt", "",
                                                      "Print Transaction Receipt", QStyle::SP_FileIcon);
  ToolButton_ExportPaymentTransactionsList = makeToolButton(bar, this, "ToolButton_ExportPaymentTransactionsList",
                                                            "Export CSV", "", QStyle::SP_DialogSaveButton);
  // No "Ident" column here, unlike the other four record lists, so selectedIdent has no cell from
  // which to read a payment's id.
  RzListView_PaymentTransactions = makeList(t, "RzListView_PaymentTransactions",
                                            {"Date/Time", "Location", "Amount", "Methods"}, {100, 150, 80, 625});
  Label_TransactionsCount = makeControl<QLabel>(t, "Label_TransactionsCount");
  auto* layout = new QVBoxLayout(t);
  layout->addWidget(ToolBar_PaymentTransactions);
  layout->addWidget(RzListView_PaymentTransactions, 1);
  layout->addWidget(Label_TransactionsCount);
}

// Builds the list of the contact's drops, its count and its two buttons. Only the address and
// ident columns get a width of their own, 350 and 455.
void TForm_ContactEdit::buildDropsTab() {
  QWidget* t = TabSheet_Drops;
  RzListView_Drops = makeList(t, "RzListView_Drops", {"Date", "Van", "Drop Slot", "Drop Address", "Ident"},
                              {0, 0, 0, 350, 455});
  Label_DropsCount = makeControl<QLabel>(t, "Label_DropsCount");
  Button_Drops_Refresh = makeButton(t, "Button_Drops_Refresh", "Refresh");
  Button_Drops_Export = makeButton(t, "Button_Drops_Export", "Export CSV");
  auto* row = new QHBoxLayout;
  row->addWidget(Label_DropsCount);
  row->addStretch(1);
  row->addWidget(Button_Drops_Export);
  row->addWidget(Button_Drops_Refresh);
  auto* layout = new QVBoxLayout(t);
  layout->addLayout(row);
  layout->addWidget(RzListView_Drops, 1);
}

// Call this once, after every build method: it dereferences the controls they create, including
// the address toolbar buttons, and a second call would make each click run its handler twice. The
// handlers hold the checks for rights and selection, so nothing is tested here.
void TForm_ContactEdit::connectListControls() {
  // Takes QAbstractButton so that push buttons and tool buttons go through the same call. With the
  // editor as context object, Qt drops the connections when the editor is destroyed, so no handler
  // runs on a dead one. The handlers take no arguments and the checked flag of clicked is ignored.
  auto on = [this](QAbstractButton* b, auto handler) { connect(b, &QAbstractButton::clicked, this, handler); };
  // Addresses.
  on(ToolButton_AddAddress, [this] { addAddress(); });
  on(ToolButton_EditAddress, [this] { editSelectedAddress(); });
  on(ToolButton_DeleteAddress, [this] { deleteSelectedAddress(); });
  // The argument true, here and in the other refresh buttons, asks the loader to save the list's
  // state before the refill and put it back afterwards.
  on(ToolButton_RefreshAddressesList, [this] { loadAddressesList(true); });
  on(ToolButton_MergeSelectedAddress, [this] { mergeSelectedAddressWithPrimary(); });
  on(ToolButton_MergeAllAddresses, [this] { mergeAllAddressesWithPrimary(); });
  on(ToolButton_ViewAddress, [this] { ToolButton_ViewAddressClick(); });
  on(ToolButton_ViewDirections, [this] { ToolButton_ViewDirectionsClick(); });
  on(BitBtn_MoveAddressUp, [this] { moveSelectedAddressUp(); });
  on(BitBtn_MoveAddressDown, [this] { moveSelectedAddressDown(); });
  // A double-click runs the same method as the Edit button, so it meets the same check of the
  // operator's right to edit addresses.
  connect(RzListView_Addresses, &QTreeWidget::itemDoubleClicked, this, [this] { editSelectedAddress(); });
  // Credit.
  on(ToolButton_NewCreditTransaction, [this] { newCreditTransaction(); });
  on(ToolButton_EditCreditTransaction, [this] { editSelectedCreditTransaction(); });
  on(ToolButton_DeleteCreditTransaction, [this] { deleteSelectedCreditTransaction(); });
  on(ToolButton_RefreshCreditTransactionsList, [this] { loadCreditTransactionsList(true); });
  on(ToolButton_PrintCreditTransactionsList, [this] { printCreditTransactionsList(); });
  on(ToolButton_ExportCreditTransactionsList, [this] { exportCreditTransactionsList(); });
  // This connection does not depend on the Edit button being enabled;
  // editSelectedCreditTransaction itself returns when no editor is registered.
  connect(RzListView_CreditTransactions, &QAbstractItemView::doubleClicked, this,
          [this] { editSelectedCreditTransaction(); });
  // Donations.
  on(Button_Donations_Refresh, [this] { loadDonationsList(true); });
  on(Button_Donations_SelectAll, [this] { Button_Donations_SelectAllClick(); });
  on(Button_Donations_SetGiftAidStatus, [this] { Button_Donations_SetGiftAidStatusClick(); });
  on(Button_Dontations_SwitchDonorAddress, [this] { Button_Dontations_SwitchDonorAddressClick(); });
  on(Button_Donations_CreateDrop, [this] { Button_Donations_CreateDropClick(); });
  // Exported straight from the list, as are invoices, payments and drops, with no handler method
  // in between.
  on(Button_Donations_Export, [this] { exportListToCsv(RzListView_Donations); });
  connect(RzListView_Donations, &QAbstractItemView::doubleClicked, this, [this] { openSelectedDonationItem(); });
  connect(RzListView_Donations, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // For a scrolling view Qt gives the position relative to the viewport, which starts below the
    // header. Mapping it through the list itself would open the menu too high by the header's
    // height. popup returns at once, and the chosen entry arrives through the triggered signals
    // below.
    PopupMenu_Donations->popup(RzListView_Donations->viewport()->mapToGlobal(at));
  });
  connect(ViewItem1, &QAction::triggered, this, [this] { openSelectedDonationItem(); });
  connect(ViewBatch1, &QAction::triggered, this, [this] { ViewBatch1Click(); });
  // Invoices.
  on(Button_Invoices_Refresh, [this] { loadInvoicesList(true); });
  on(Button_Invoices_Export, [this] { exportListToCsv(RzListView_Invoices); });
  connect(RzListView_Invoices, &QAbstractItemView::doubleClicked, this, [this] { openSelectedInvoice(); });
  // Payments.
  on(ToolButton_NewPaymentTransaction, [this] { newPaymentTransaction(); });
  // The button passes false and the double-click on the list passes true; that flag is the only
  // difference between the two ways in.
  on(ToolButton_EditPaymentTransaction, [this] { editSelectedPaymentTransaction(false); });
  on(ToolButton_DeletePaymentTransaction, [this] { deleteSelectedPaymentTransaction(); });
  on(ToolButton_RefreshPaymentTransactionsList, [this] { loadPaymentTransactionsList(true); });
  on(ToolButton_PrintTransactionReceipt, [this] { printSelectedTransactionReceipt(); });
  on(ToolButton_ExportPaymentTransactionsList, [this] { exportListToCsv(RzListView_PaymentTransactions); });
  connect(RzListView_PaymentTransactions, &QAbstractItemView::doubleClicked, this,
          [this] { editSelectedPaymentTransaction(true); });
  // Drops.
  on(Button_Drops_Refresh, [this] { loadDropsList(true); });
  on(Button_Drops_Export, [this] { exportListToCsv(RzListView_Drops); });
  connect(RzListView_Drops, &QAbstractItemView::doubleClicked, this, [this] { openSelectedDrop(); });
}

// Removes the rows of all six lists and nothing more: count labels, credit totals and the donor
// address box keep their content until the next load. The controls must already be built.
void TForm_ContactEdit::emptyLists() {
  RzListView_Addresses->clear();
  for (RecordListView* list : {RzListView_CreditTransactions, RzListView_Donations, RzListView_Drops,
                               RzListView_Invoices, RzListView_PaymentTransactions})
    list->clear();
}

// ---- the tabs shown ----

void TForm_ContactEdit::TabSheet_DonationsShow() { loadDonationsList(true); }

// Like the other tab handlers here, reads the list again each time it is called, so changes made
// elsewhere in the editor show up, and keeps the state of the list across the refill.
void TForm_ContactEdit::TabSheet_InvoicesShow() { loadInvoicesList(true); }

void TForm_ContactEdit::TabSheet_PaymentTransactionsShow() { loadPaymentTransactionsList(true); }

void TForm_ContactEdit::TabSheet_DropsShow() { loadDropsList(true); }

// Starts the same action as the New button of the payments tab, so both follow the same rules.
void TForm_ContactEdit::Button_MakeInvoicesPaymentClick() { newPaymentTransaction(); }
