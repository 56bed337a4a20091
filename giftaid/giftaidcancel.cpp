/*
 * Offers the cancellation reasons in a combo box and keeps the operator's choice for the caller,
 * without changing any item itself. The constructor builds the window with an empty box;
 * initialise fills it and must run before showing. The confirmed flag is set solely by the OK
 * path, so the caller asks for it before using the status.
 */
#include "giftaid/giftaidcancel.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "core/datamodule_sqlserver.h"
#include "database/databaseerror.h"
#include "platform/messagebox.h"
#include "ui/controls.h"

TForm_GiftAidCancel::TForm_GiftAidCancel(QWidget* owner) : QDialog(owner) {
  setObjectName("Form_GiftAidCancel");
  setWindowTitle("Cancel Gift Aid Items");
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 8);

  // The red panel along the top, the icon on its left.
  Panel1 = makeControl<QLabel>(this, "Panel1", "       Cancel Gift Aid Items");
  // A QLabel does not paint its own background; without this the red of the palette would not
  // show.
  Panel1->setAutoFillBackground(true);
  QPalette red = Panel1->palette();
  red.setColor(QPalette::Window, QColor(255, 0, 0));
  red.setColor(QPalette::WindowText, Qt::white);
  Panel1->setPalette(red);
  QFont bold = Panel1->font();
  bold.setBold(true);
  bold.setPointSizeF(bold.pointSizeF() * 1.4);
  Panel1->setFont(bold);
  Panel1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  Panel1->setMinimumHeight(40);
  Image1 = makeControl<QLabel>(Panel1, "Image1");
  Image1->setPixmap(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(24, 24));
  // Placed by hand, as the label has no layout. The icon covers 6 to 30 across, over the caption's
  // leading spaces, and 8 to 32 down, centred in the minimum height of 40.
  Image1->move(6, 8);
  layout->addWidget(Panel1);

  auto* body = new QVBoxLayout;
  body->setContentsMargins(10, 6, 10, 0);
  Label1 = makeControl<QLabel>(this, "Label1",
                               "Select a reason for cancellation and press 'Cancel Items' to cancel the Gift Aid on "
                               "the selected item(s).");
  Label1->setWordWrap(true);
  body->addWidget(Label1);
  ComboBox1 = makeControl<QComboBox>(this, "ComboBox1");
  ComboBox1->setEditable(false);
  body->addWidget(ComboBox1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  Button_OK = makeControl<QPushButton>(this, "Button_OK", "Cancel Items");
  Button_OK->setDefault(true);
  Button2 = makeControl<QPushButton>(this, "Button2", "Don't Cancel Items");
  Button2->setAutoDefault(false);
  buttons->addWidget(Button_OK);
  buttons->addWidget(Button2);
  body->addLayout(buttons);
  layout->addLayout(body);
  resize(420, sizeHint().height());

  connect(Button_OK, &QPushButton::clicked, this, [this] { Button_OKClick(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { updateButtons(); });
  updateButtons();
}

void TForm_GiftAidCancel::initialise(int statusId) {
  confirmed = false;
  // Holds the proposal until OK replaces it, so after a refusal it still differs from -1.
  selectedStatusId = statusId;
  comboData.setIdFieldName("GiftAidStatusId");
  comboData.setTextFieldName("GiftAidStatusDescription");
  comboData.setQuery("select * from GiftAidStatus where (GiftAidStatusId=4 or GiftAidStatusId=5 or GiftAidStatusId=7)");
  if (DataModule_SQLServer) {
    try {
      comboData.loadFromQuery(*DataModule_SQLServer, false, *ComboBox1, false);
    } catch (const DatabaseError& e) {
      showMessageBox(this, "", e.what(), MsgIcon::Error);
    }
  }
  // An id that is not in the box, such as -1, clears the choice.
  ComboBox1->setCurrentIndex(comboData.indexOfId(statusId));
  // Called directly because setCurrentIndex emits no signal when the index stays the same.
  updateButtons();
}

void TForm_GiftAidCancel::updateButtons() { Button_OK->setEnabled(ComboBox1->currentIndex() >= 0); }

void TForm_GiftAidCancel::Button_OKClick() {
  // Keeps confirmed from being set without a reason, even if the slot is called while the button
  // is disabled.
  if (ComboBox1->currentIndex() < 0) return;
  selectedStatusId = comboData.getSelectedId(*ComboBox1);
  confirmed = true;
  accept();
}

void TForm_GiftAidCancel::Button2Click() { reject(); }
