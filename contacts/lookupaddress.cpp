/*
 * Fills a list from the postcode lookup and hands the one picked record back to the caller. Each
 * search that runs replaces records_ and the list together and in the same order, so a row's index
 * is also its record's index; sorting or filtering the list alone would return the wrong address.
 * OK copies that record into selectedRecord_, sets selected_ and accepts, while Cancel leaves
 * selected_ as it was. initialise has to come before each showing, because it is what resets
 * selected_.
 */
#include "contacts/lookupaddress.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "contacts/addressedit.h"
#include "contacts/contactadd.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "ui/controls.h"
#include "ui/listviewutils.h"
#include "ui/windowplace.h"

TForm_LookupAddress::TForm_LookupAddress(QWidget* owner) : QDialog(owner) {
  setObjectName("Form_LookupAddress");
  setWindowTitle("Lookup Address");
  Label_Postcode = makeControl<QLabel>(this, "Label_Postcode", "Post code");
  Edit_Postcode = makeControl<QLineEdit>(this, "Edit_Postcode");
  Button_Search = makeControl<QPushButton>(this, "Button_Search", "Search");
  // Enter in the post code box presses the default button, so it searches. OK and Cancel have
  // autoDefault off so that neither takes over that role when it gets the focus.
  Button_Search->setDefault(true);
  ListView_Addresses = makeControl<QTreeWidget>(this, "ListView_Addresses");
  ListView_Addresses->setHeaderLabels({"Address"});
  ListView_Addresses->setRootIsDecorated(false);
  ListView_Addresses->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListView_Addresses->setSelectionMode(QAbstractItemView::SingleSelection);
  Button_OK = makeControl<QPushButton>(this, "Button_OK", "OK");
  Button_OK->setAutoDefault(false);
  Button_Cancel = makeControl<QPushButton>(this, "Button_Cancel", "Cancel");
  Button_Cancel->setAutoDefault(false);

  auto* search = new QHBoxLayout;
  search->addWidget(Label_Postcode);
  search->addWidget(Edit_Postcode, 1);
  search->addWidget(Button_Search);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Button_OK);
  buttons->addWidget(Button_Cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(search);
  layout->addWidget(ListView_Addresses, 1);
  layout->addLayout(buttons);
  resize(560, 380);

  connect(Button_Search, &QPushButton::clicked, this, [this] { Button_SearchClick(); });
  connect(Button_OK, &QPushButton::clicked, this, [this] { Button_OKClick(); });
  connect(Button_Cancel, &QPushButton::clicked, this, [this] { Button_CancelClick(); });
  // The double click has already selected the row, so the OK handler finds it as the selection.
  connect(ListView_Addresses, &QTreeWidget::itemDoubleClicked, this, [this] { Button_OKClick(); });
  centreOverOwner(this, owner);
}

void TForm_LookupAddress::initialise(const std::string& postCode) {
  selected_ = false;
  Edit_Postcode->setText(toQ(postCode));
  ListView_Addresses->clear();
  // Searches before the dialog is shown, so it opens with its list filled; the box saying that
  // nothing was found then comes up ahead of the dialog.
  if (!postCode.empty()) Button_SearchClick();
}

void TForm_LookupAddress::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Edit_Postcode->setFocus();
}

void TForm_LookupAddress::Button_SearchClick() {
  const std::string postCode = fromQ(Edit_Postcode->text());
  // An empty box ends here with the former list and records_ untouched, so they still match each
  // other.
  if (postCode.empty()) {
    showMessageBox(this, "No Postcode", "No postcode entered.", MsgIcon::Error, MsgOk);
    return;
  }
  records_ = lookupPostcode(postCode);
  ListView_Addresses->clear();
  for (const paf::PAFRecord_t& record : records_) {
    auto* line = new QTreeWidgetItem(ListView_Addresses);
    line->setText(0, toQ(formatPAFAddress(record, ", ", true, true)));
  }
  autoSizeListViewColumns(ListView_Addresses, 1.0f, -1);
  // lookupPostcode also returns nothing when the postcode database is off or its first read fails,
  // so the same message covers those cases.
  if (records_.empty())
    showMessageBox(this, "No Addresses Found", "No addresses found with postcode " + postCode, MsgIcon::Information,
                   MsgOk);
}

void TForm_LookupAddress::Button_OKClick() {
  const QList<QTreeWidgetItem*> lines = ListView_Addresses->selectedItems();
  // -1 means no row is selected; the test below turns that and an index past the records into the
  // same refusal.
  const int row = lines.isEmpty() ? -1 : ListView_Addresses->indexOfTopLevelItem(lines.front());
  if (row < 0 || row >= static_cast<int>(records_.size())) {
    showMessageBox(this, "No Address Selected", "No is address selected", MsgIcon::Error, MsgOk);
    return;
  }
  selectedRecord_ = records_[static_cast<size_t>(row)];
  selected_ = true;
  accept();
}

void TForm_LookupAddress::Button_CancelClick() { reject(); }

// The dialog is gone when this returns, so the record goes out by value; nullopt means it was
// closed without a choice.
std::optional<paf::PAFRecord_t> TForm_LookupAddress::lookup(QWidget* owner, const std::string& postCode) {
  TForm_LookupAddress dialog(owner);
  dialog.initialise(postCode);
  showModal(dialog);
  if (!dialog.wasSelected()) return std::nullopt;
  return dialog.getSelectedRecord();
}

void TForm_LookupAddress::registerWithAddressDialogs() {
  TForm_ContactAdd::setAddressLookupOpener(&lookup);
  TForm_AddressEdit::setAddressLookupOpener(&lookup);
}
