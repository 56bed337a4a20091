/*
 * Edits one CreditTransactions row held in a RecordEditor. loadTransaction() fills the row and the
 * widgets and notes what they showed; Button_SaveClick() reads them back, posts the row and closes
 * the dialog. The description reaches the row through the binder, while the amounts and the date
 * are copied by hand on saving. The binder works on a bare pointer to the row, so it is detached
 * first wherever the row is dropped.
 */
#include "contacts/credittransactionedit.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include <string>

#include "contacts/contactedit.h"
#include "contacts/contactsdata.h"
#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "database/databaseerror.h"
#include "database/recordeditor.h"
#include "operators/operator.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "ui/controls.h"
#include "ui/recordbinder.h"
#include "ui/topbar.h"
#include "ui/windowplace.h"
#include "values/converterror.h"
#include "values/currencytext.h"
#include "values/datetime.h"

namespace {

void errorBox(QWidget* owner, const std::string& caption, const std::string& text) {
  showMessageBox(owner, caption, text, MsgIcon::Error, MsgOk);
}

// A typed amount as money; false for text that is not one. An empty box holds 0.
bool readAmount(const QLineEdit* edit, Currency& out) {
  const std::string text = fromQ(edit->text().trimmed());
  if (text.empty()) {
    out = Currency();
    return true;
  }
  // parseCurrency() reports bad text by throwing; here that becomes false, so that Save can point
  // at the box concerned.
  try {
    out = parseCurrency(text);
    return true;
  } catch (const ConvertError&) {
    return false;
  }
}

// A NULL column counts as 0; any other value passes through a floating-point number on its way to
// Currency.
Currency storedAmount(const RecordEditor& record, const char* field) {
  return record.isNull(field) ? Currency() : Currency::fromDouble(record.value(field).toReal());
}

// Builds one tab page, with icon, caption and box in a row, and hands the three widgets back
// through the reference parameters so that the form's members point at them. The label is made
// without an object name; the constructor sets it after the call.
QWidget* amountPage(QWidget* parent, const char* name, const char* caption, QLabel*& label, QLineEdit*& edit,
                    const char* editName, QLabel*& icon, const char* iconName, QStyle::StandardPixmap pixmap) {
  auto* page = makeControl<QWidget>(parent, name);
  label = makeControl<QLabel>(page, "", caption);
  edit = makeControl<QLineEdit>(page, editName);
  edit->setMaximumWidth(120);
  icon = makeControl<QLabel>(page, iconName);
  icon->setPixmap(page->style()->standardIcon(pixmap).pixmap(32, 32));
  auto* row = new QHBoxLayout(page);
  row->addWidget(icon);
  row->addWidget(label);
  row->addWidget(edit);
  row->addStretch(1);
  return page;
}

}  // namespace

TForm_CreditTransactionEdit::TForm_CreditTransactionEdit(QWidget* owner) : QDialog(owner) {
  setObjectName("Form_CreditTransactionEdit");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  setWindowTitle("Edit Credit Transaction");
  binder_ = new RecordBinder(this);
  Frame_TopBar1 = makeControl<TFrame_TopBar>(this, "Frame_TopBar1");
  Frame_TopBar1->setCaption("Edit Credit Transaction");
  Label_Date = makeControl<QLabel>(this, "Label_Date", "Date");
  DateTimePicker_Date = makeControl<QDateEdit>(this, "DateTimePicker_Date");
  DateTimePicker_Date->setCalendarPopup(true);
  DateTimePicker_Date->setDisplayFormat("dd/MM/yyyy");
  Label_Description = makeControl<QLabel>(this, "Label_Description", "Description");
  DBEdit_CreditTransactionDescription = makeControl<QLineEdit>(this, "DBEdit_CreditTransactionDescription");
  JvPageControl_Amount = makeControl<QTabWidget>(this, "JvPageControl_Amount");
  TabSheet_InAmount = amountPage(JvPageControl_Amount, "TabSheet_InAmount", "Amount to Add to Balance", Label_Amount,
                                 DBEdit_InAmount, "DBEdit_InAmount", Image_InIcon, "Image_InIcon",
                                 QStyle::SP_ArrowUp);
  Label_Amount->setObjectName("Label_Amount");
  TabSheet_OutAmount = amountPage(JvPageControl_Amount, "TabSheet_OutAmount", "Amount to Deduct", Label1,
                                  DBEdit_OutAmount, "DBEdit_OutAmount", Image_OutIcon, "Image_OutIcon",
                                  QStyle::SP_ArrowDown);
  Label1->setObjectName("Label1");
  JvPageControl_Amount->addTab(TabSheet_InAmount, "Add Funds");
  JvPageControl_Amount->addTab(TabSheet_OutAmount, "Deduct Funds");
  Button_Save = makeControl<QPushButton>(this, "Button_Save", "Save");
  Button_Save->setDefault(true);
  Button_Cancel = makeControl<QPushButton>(this, "Button_Cancel", "Cancel");
  // Keeps Enter on Save: in a dialog, an auto-default button becomes the default one as soon as it
  // has the focus.
  Button_Cancel->setAutoDefault(false);

  auto* form = new QFormLayout;
  form->addRow(Label_Date, DateTimePicker_Date);
  form->addRow(Label_Description, DBEdit_CreditTransactionDescription);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Button_Save);
  buttons->addWidget(Button_Cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Frame_TopBar1);
  layout->addLayout(form);
  layout->addWidget(JvPageControl_Amount);
  layout->addLayout(buttons);
  resize(420, 260);

  // The one bound field. The amounts and the date stay out of the binder, which lets Save compare
  // them with what was loaded before it writes anything to the row.
  binder_->bindText(DBEdit_CreditTransactionDescription, "TransactionDescription");
  connect(Button_Save, &QPushButton::clicked, this, [this] { Button_SaveClick(); });
  connect(Button_Cancel, &QPushButton::clicked, this, [this] { Button_CancelClick(); });
  centreOverOwner(this, owner);
}

// record_ is destroyed after this body, but binder_ is a plain pointer whose object is still there
// at that moment, so it has to let go of the row now.
TForm_CreditTransactionEdit::~TForm_CreditTransactionEdit() { binder_->setRecord(nullptr); }

bool TForm_CreditTransactionEdit::loadTransaction(int creditTransactionId, int contactId) {
  // Whatever an earlier load left is dropped first. A load that fails therefore leaves record_
  // null, and Button_SaveClick() then returns without doing anything.
  transactionId_ = creditTransactionId;
  saved_ = false;
  binder_->setRecord(nullptr);
  record_.reset();
  try {
    // The row stays in this local until it has been read completely; an early return or an
    // exception discards it, and record_ never holds a half-filled row.
    auto record = std::make_unique<RecordEditor>(mainDatabase().openSession(), "CreditTransactions",
                                                 "CreditTransactionId");
    if (creditTransactionId == -1) {
      setWindowTitle("New Transaction");
      editingExisting_ = false;
      // No row: the editor appends one to the columns the select gives.
      record->openQuery("select * from CreditTransactions where CreditTransactionId=-1");
      record->setCurrency("InAmount", Currency());
      record->setCurrency("OutAmount", Currency());
      record->setValue("TransactionDescription", std::string());
      record->setValue("fkContactId", contactId);
      // Today's date goes only into the picker here; the row gets its TransactionDate when it is
      // saved.
      DateTimePicker_Date->setDate(QDate::currentDate());
      JvPageControl_Amount->setCurrentWidget(TabSheet_OutAmount);
    } else {
      setWindowTitle("Edit Transaction");
      editingExisting_ = true;
      if (!record->open(creditTransactionId)) {
        errorBox(this, "Invalid Credit Transaction", "The credit transaction could not be found.");
        return false;
      }
      DateTimePicker_Date->setDate(record->asDateTime("TransactionDate").toQDate());
    }
    record_ = std::move(record);
  } catch (const std::exception& e) {
    errorBox(this, "Invalid Credit Transaction",
             std::string("The credit transaction could not be read.\n\n") + e.what());
    return false;
  }
  // Attached only after the move, when record_ owns the row that the pointer refers to.
  binder_->setRecord(record_.get());
  DBEdit_InAmount->setText(toQ(formatCurrency(storedAmount(*record_, "InAmount"), false)));
  DBEdit_OutAmount->setText(toQ(formatCurrency(storedAmount(*record_, "OutAmount"), false)));
  // Taken from the boxes and not from the row, so that Save compares two texts formatted in the
  // same way.
  loadedInText_ = DBEdit_InAmount->text();
  loadedOutText_ = DBEdit_OutAmount->text();
  loadedDate_ = DateTimePicker_Date->date();
  Frame_TopBar1->setCaption(fromQ(windowTitle()));
  return true;
}

// Qt also sends a show event when a minimised window is restored, so the page and the focus are
// chosen again then, from what the boxes hold by that time.
void TForm_CreditTransactionEdit::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

// Picks the page from the text of the "in" box: an amount other than 0 opens Add Funds, while 0,
// an empty box or unreadable text opens Deduct Funds. A row with 5.00 in and 2.00 out therefore
// opens on Add Funds, and a new row on Deduct Funds.
void TForm_CreditTransactionEdit::FormShow() {
  Currency in;
  const bool adds = readAmount(DBEdit_InAmount, in) && !in.isZero();
  JvPageControl_Amount->setCurrentWidget(adds ? TabSheet_InAmount : TabSheet_OutAmount);
  DBEdit_CreditTransactionDescription->setFocus();
}

void TForm_CreditTransactionEdit::Button_SaveClick() {
  if (!record_) return;
  Currency in;
  Currency out;
  // Both boxes are read before an amount is written to the row, so an unreadable one leaves the
  // stored amounts as they were.
  const std::pair<QLineEdit*, Currency*> amounts[] = {{DBEdit_InAmount, &in}, {DBEdit_OutAmount, &out}};
  for (const auto& [edit, amount] : amounts) {
    if (readAmount(edit, *amount)) continue;
    const std::string caption = edit == DBEdit_InAmount ? "Amount to Add to Balance" : "Amount to Deduct";
    // The bad box may be on the page that is hidden, so its page comes to the front before the box
    // takes the focus.
    JvPageControl_Amount->setCurrentWidget(edit == DBEdit_InAmount ? TabSheet_InAmount : TabSheet_OutAmount);
    edit->setFocus();
    errorBox(this, caption, "Please enter a valid amount for " + caption);
    return;
  }
  // Taken from the row, because an existing transaction keeps its own contact whatever id the
  // caller passed to loadTransaction().
  const int contactId = static_cast<int>(record_->asLargeInt("fkContactId"));
  const std::string description = record_->asString("TransactionDescription");
  try {
    // An existing row keeps what the operator left alone: the boxes show two decimals of what
    // may be stored with four.
    if (!editingExisting_ || DBEdit_InAmount->text() != loadedInText_)
      record_->setCurrency("InAmount", in);
    else
      in = storedAmount(*record_, "InAmount");
    // A stored 1.2345 shows as 1.23. If the text is still 1.23, the row is not written and out
    // takes 1.2345 again for the activity log; if the operator types 1.50, then 1.50 is stored. A
    // new row takes both amounts from the boxes in any case.
    if (!editingExisting_ || DBEdit_OutAmount->text() != loadedOutText_)
      record_->setCurrency("OutAmount", out);
    else
      out = storedAmount(*record_, "OutAmount");
    // An existing row stored as 05/03/2024 14:30 keeps its 14:30 unless another day is picked,
    // because the picker holds only the day.
    if (!editingExisting_ || DateTimePicker_Date->date() != loadedDate_)
      record_->setDateTime("TransactionDate", DateTime::fromQDate(DateTimePicker_Date->date()));
    const int64_t key = record_->post();
    if (transactionId_ == -1) transactionId_ = static_cast<int>(key);
  } catch (const DatabaseError& e) {
    // The dialog stays open with the row still in record_, so the operator can change the entry
    // and press Save again; saved_ stays false.
    errorBox(this, "Cannot Save Credit Transaction",
             std::string("The credit transaction could not be saved.\n\n") + e.what());
    return;
  }
  // Set only once post() has succeeded. done() leaves it alone, so the opener can still ask
  // wasSaved() after the dialog has closed.
  saved_ = true;
  if (remoteOptions.LogActivity) {
    // The row is stored whatever the activity log makes of the line.
    try {
      currentOperator.logActivity(
          std::string(editingExisting_ ? "Edited transaction for contact " : "Added transaction for contact ") +
          std::to_string(readContactNumber(contactId)) + " " + description + " (in " + formatCurrency(in, true) +
          " out " + formatCurrency(out, true) + ")");
    } catch (const std::exception&) {
    }
  }
  accept();
}

void TForm_CreditTransactionEdit::Button_CancelClick() { reject(); }

// accept() and reject() both end here. Afterwards record_ is null, so the dialog needs another
// loadTransaction() before it can save again.
void TForm_CreditTransactionEdit::done(int result) {
  binder_->setRecord(nullptr);
  record_.reset();
  QDialog::done(result);
}

// The opener builds a fresh dialog for each call and returns true only when a row was posted; a
// failed load and a cancelled edit both give false.
void TForm_CreditTransactionEdit::registerWithContactEditor() {
  TForm_ContactEdit::setCreditTransactionEditorOpener([](QWidget* owner, int contactId, int creditTransactionId) {
    TForm_CreditTransactionEdit editor(owner);
    // The opener receives the contact id first, but loadTransaction() takes the transaction id
    // first. Both are int, so the compiler would not notice a swap.
    if (!editor.loadTransaction(creditTransactionId, contactId)) return false;
    showModal(editor);
    return editor.wasSaved();
  });
}
