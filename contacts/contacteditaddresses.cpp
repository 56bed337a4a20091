// The contact editor's addresses on its Contact tab: the list in the contact's order (the top one
// the primary address) and the buttons that add, edit, delete, move and merge them. Their
// operations are still to be built; until then they do nothing and their buttons stay disabled
// (TForm_ContactEdit's constructor).
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "contacts/contactedit.h"
#include "ui/controls.h"
#include "ui/listviewutils.h"

void TForm_ContactEdit::buildAddressesGroup(QWidget* parent) {
  GroupBox_Addresses = makeControl<QGroupBox>(parent, "GroupBox_Addresses");
  GroupBox_Addresses->setTitle("Addresses (Top name and address is primary)");
  RzListView_Addresses = makeControl<QTreeWidget>(GroupBox_Addresses, "RzListView_Addresses");
  setReportListStyle(RzListView_Addresses);
  RzListView_Addresses->setUniformRowHeights(true);
  RzListView_Addresses->setHeaderLabels({"Address", "Region"});
  RzListView_Addresses->header()->resizeSection(0, 370);
  RzListView_Addresses->header()->resizeSection(1, 245);
  BitBtn_MoveAddressUp = makeControl<QPushButton>(GroupBox_Addresses, "BitBtn_MoveAddressUp");
  BitBtn_MoveAddressUp->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
  BitBtn_MoveAddressUp->setToolTip("Move Address Up");
  BitBtn_MoveAddressUp->setAutoDefault(false);
  BitBtn_MoveAddressDown = makeControl<QPushButton>(GroupBox_Addresses, "BitBtn_MoveAddressDown");
  BitBtn_MoveAddressDown->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
  BitBtn_MoveAddressDown->setToolTip("Move Address Down");
  BitBtn_MoveAddressDown->setAutoDefault(false);
  auto* moves = new QVBoxLayout;
  moves->addWidget(BitBtn_MoveAddressUp);
  moves->addWidget(BitBtn_MoveAddressDown);
  moves->addStretch(1);
  auto* layout = new QHBoxLayout(GroupBox_Addresses);
  layout->addWidget(RzListView_Addresses, 1);
  layout->addLayout(moves);
}

void TForm_ContactEdit::loadAddressesList(bool) {}

int TForm_ContactEdit::getSelectedAddressId() const { return -1; }

int TForm_ContactEdit::getAddressIdAt(int) const { return -1; }

void TForm_ContactEdit::addAddress() {}

void TForm_ContactEdit::editSelectedAddress() {}

void TForm_ContactEdit::deleteSelectedAddress() {}

void TForm_ContactEdit::moveSelectedAddressUp() {}

void TForm_ContactEdit::moveSelectedAddressDown() {}

void TForm_ContactEdit::mergeSelectedAddressWithPrimary() {}

void TForm_ContactEdit::mergeAllAddressesWithPrimary() {}

void TForm_ContactEdit::ToolButton_ViewAddressClick() {}

void TForm_ContactEdit::ToolButton_ViewDirectionsClick() {}
