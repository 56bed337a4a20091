#include "ui/entrydialogs.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <charconv>
#include <optional>

#include "core/datamodule_sqlserver.h"
#include "platform/qtext.h"
#include "ui/controls.h"
#include "platform/messagebox.h"
#include "ui/eposwidgets.h"
#include "ui/validate.h"

namespace {

// The first column of the first row of a select as an integer, -1 when there is no row or the
// select fails.
int firstId(const std::string& sql) {
  if (!DataModule_SQLServer) return -1;
  try {
    return static_cast<int>(DataModule_SQLServer->selectInteger(sql).value_or(-1));
  } catch (const DatabaseError&) {
    return -1;
  }
}

// The text as a whole number; the key filters let "." and "-" through and pasting bypasses
// them, so anything else is reported and gives nothing.
std::optional<int> enteredNumber(const std::string& text) {
  const char* b = text.data();
  const char* e = b + text.size();
  int value = 0;
  const auto [ptr, ec] = std::from_chars(b, e, value);
  if (ec == std::errc() && ptr == e && b != e) return value;
  showMessageBox("", "'" + text + "' is not a valid integer value", MsgIcon::Error);
  return std::nullopt;
}

TForm_EnterItemNumber::ItemEditorOpener& itemEditorOpener() {
  static TForm_EnterItemNumber::ItemEditorOpener opener;
  return opener;
}

}  // namespace

int getBatchIdForNumber(int batchNumber) {
  return firstId("SELECT BatchId FROM batches WHERE BatchNumber=" + std::to_string(batchNumber));
}

int getItemIdForNumber(int itemNumber) {
  return firstId("EXEC sp_items_selectItemIdForNumber @itemNumber=" + std::to_string(itemNumber));
}

// ---- batch number ----

TForm_EnterBatchNumber::TForm_EnterBatchNumber(QWidget* owner) : QDialog(owner) {
  setObjectName("TForm_EnterBatchNumber");
  setWindowTitle("Enter Batch Number");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

  Label_EnterBatchNumber = makeControl<QLabel>(this, "Label_EnterBatchNumber", "Enter Batch Number");
  Edit_BatchNumber = makeControl<QLineEdit>(this, "Edit_BatchNumber");
  Edit_BatchNumber->installEventFilter(this);
  const OkCancelRow row = makeOkCancelRow(this);
  Button_OK = row.ok;
  Button_Cancel = row.cancel;
  connect(Button_OK, &QPushButton::clicked, this, &TForm_EnterBatchNumber::Button_OKClick);
  connect(Button_Cancel, &QPushButton::clicked, this, &TForm_EnterBatchNumber::Button_CancelClick);
  QHBoxLayout* buttons = row.layout;
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label_EnterBatchNumber);
  layout->addWidget(Edit_BatchNumber);
  layout->addLayout(buttons);
  setFixedSize(260, 120);
}

void TForm_EnterBatchNumber::reset() {
  Edit_BatchNumber->clear();
  confirmed = false;
  batchNumber = -1;
  batchId = -1;
  Edit_BatchNumber->setFocus();
}

void TForm_EnterBatchNumber::Button_OKClick() {
  const std::string text = fromQ(Edit_BatchNumber->text());
  if (text.empty()) {
    showMessageBox("", "Please enter a batch number", MsgIcon::None);
    return;
  }
  const std::optional<int> n = enteredNumber(text);
  if (!n) return;
  const int id = getBatchIdForNumber(*n);
  // Numbers below 1 are never a batch the user may pick, whatever the table holds.
  if (id != -1 && *n >= 1) {
    batchNumber = *n;
    batchId = id;
    confirmed = true;
    accept();
    return;
  }
  showMessageBox("Batch Number Not Found", "Batch " + std::to_string(*n) + " was not found in the database",
                 MsgIcon::None);
}

void TForm_EnterBatchNumber::Button_CancelClick() { reject(); }

bool TForm_EnterBatchNumber::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Edit_BatchNumber && event->type() == QEvent::KeyPress) {
    const char c = keyEventChar(static_cast<QKeyEvent*>(event));
    if (c == 13) {
      Button_OKClick();
      return true;
    }
    if (c != 0 && c != 27 && c != 9 && !isNumericEntryKey(c)) return true;
  }
  return QDialog::eventFilter(watched, event);
}

// ---- item number ----

TForm_EnterItemNumber::TForm_EnterItemNumber(QWidget* owner) : QDialog(owner) {
  setObjectName("TForm_EnterItemNumber");
  setWindowTitle("Enter Item Number");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

  Label_EnterItemNumber = makeControl<QLabel>(this, "Label_EnterItemNumber", " Item Number");
  QFont big = font();
  big.setPixelSize(19);
  big.setBold(true);
  Label_EnterItemNumber->setFont(big);
  EPOS_Frame_NumberEdit1 = makeControl<TEPOS_Frame_NumberEdit>(this, "EPOS_Frame_NumberEdit1");
  // Installed after the keypad's own filter, so this one sees the keys first.
  EPOS_Frame_NumberEdit1->Edit_Value->installEventFilter(this);

  auto makeButton = [this, &big](const char* name, const char* caption) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setFixedSize(150, 90);
    b->setFont(big);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
  };
  SpeedButton_ViewItem = makeButton("SpeedButton_ViewItem", "View Item");
  SpeedButton_ViewItem->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
  SpeedButton_ViewItem->setEnabled(static_cast<bool>(itemEditorOpener()));
  SpeedButton_OK = makeButton("SpeedButton_OK", "OK");
  SpeedButton_Cancel = makeButton("SpeedButton_Cancel", "Cancel");
  connect(SpeedButton_ViewItem, &QPushButton::clicked, this, &TForm_EnterItemNumber::SpeedButton_ViewItemClick);
  connect(SpeedButton_OK, &QPushButton::clicked, this, &TForm_EnterItemNumber::SpeedButton_OKClick);
  connect(SpeedButton_Cancel, &QPushButton::clicked, this, &TForm_EnterItemNumber::SpeedButton_CancelClick);

  auto* right = new QVBoxLayout;
  right->addWidget(SpeedButton_ViewItem);
  right->addWidget(SpeedButton_OK);
  right->addWidget(SpeedButton_Cancel);
  right->addStretch();
  auto* row = new QHBoxLayout;
  row->addWidget(EPOS_Frame_NumberEdit1);
  row->addLayout(right);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label_EnterItemNumber);
  layout->addLayout(row);
  setFixedSize(sizeHint());
}

void TForm_EnterItemNumber::setItemEditorOpener(ItemEditorOpener opener) { itemEditorOpener() = std::move(opener); }

void TForm_EnterItemNumber::setup() {
  EPOS_Frame_NumberEdit1->clear();
  confirmed = false;
  itemNumber = -1;
  itemId = -1;
  EPOS_Frame_NumberEdit1->Edit_Value->setFocus();
}

int TForm_EnterItemNumber::findEnteredItemId() {
  const std::string text = EPOS_Frame_NumberEdit1->getText();
  if (text.empty()) {
    showEposMessage("No item number entered", "No Number", MB_ICONERROR);
    return -1;
  }
  const std::optional<int> n = enteredNumber(text);
  if (!n) return -1;
  const int id = getItemIdForNumber(*n);
  if (id == -1) showEposMessage("Item does no exist", "No Such Item", MB_ICONERROR);
  return id;
}

void TForm_EnterItemNumber::SpeedButton_OKClick() {
  const std::string text = EPOS_Frame_NumberEdit1->getText();
  if (text.empty()) {
    showMessageBox("", "Please enter an item number", MsgIcon::None);
    return;
  }
  const std::optional<int> n = enteredNumber(text);
  if (!n) return;
  const int id = getItemIdForNumber(*n);
  if (id == -1) {
    showEposMessage(std::to_string(*n) + " was not found in the database", "Number Not Found", MB_ICONERROR);
    return;
  }
  itemNumber = *n;
  itemId = id;
  confirmed = true;
  accept();
}

void TForm_EnterItemNumber::SpeedButton_CancelClick() {
  confirmed = false;
  reject();
}

void TForm_EnterItemNumber::SpeedButton_ViewItemClick() {
  const int id = findEnteredItemId();
  if (id != -1 && itemEditorOpener()) itemEditorOpener()(this, id);
}

bool TForm_EnterItemNumber::FormKeyPress(char key) {
  if (key == 13) {
    SpeedButton_OKClick();
    return true;
  }
  if (key == 27) {
    SpeedButton_CancelClick();
    return true;
  }
  return key != 0 && key != 9 && !isNumericEntryKey(key);
}

bool TForm_EnterItemNumber::eventFilter(QObject* watched, QEvent* event) {
  if (watched == EPOS_Frame_NumberEdit1->Edit_Value && event->type() == QEvent::KeyPress)
    if (FormKeyPress(keyEventChar(static_cast<QKeyEvent*>(event)))) return true;
  return QDialog::eventFilter(watched, event);
}

void TForm_EnterItemNumber::keyPressEvent(QKeyEvent* event) {
  if (FormKeyPress(keyEventChar(event))) return;
  QDialog::keyPressEvent(event);
}

void TForm_EnterItemNumber::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  // Typed and scanned digits always land in the keypad's edit.
  EPOS_Frame_NumberEdit1->Edit_Value->setFocus();
}
