/*
 * Builds a two-tab dialog that edits two separate stores: one row of the options table, held open
 * in record_, and the localOptions structure in memory. The constructor creates the controls and
 * binds most of the first tab to column names, but they hold no stored values until initialise
 * opens the row and hands it to binder_. From then on binder_ stands between the bound controls
 * and the row, while the sale price choice and the second tab are copied by hand. Saving checks
 * the input, posts the row and only then touches localOptions, so a refused row changes neither
 * store. Every way of closing runs through done, which detaches binder_ before the row is
 * destroyed, so initialise must run again before the dialog is reused.
 */
#include "giftaid/giftaidoptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <climits>

#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "core/remoteoptions.h"
#include "database/databaseerror.h"
#include "database/recordeditor.h"
#include "giftaid/giftaidletters.h"
#include "platform/messagebox.h"
#include "platform/qtext.h"
#include "ui/controls.h"

namespace {

// Display text only: adding a line here does not make a new tag work in a letter. Adjacent
// literals without a comma between them form one entry, so a lost comma silently joins two help
// lines. By these texts a total of 80.00 gives 20.00 for [extra_total] and 100.00 for
// [items_plus_extra_total].
const char* const kTagHelp[] = {
    "Current tags",
    "[donor_name] = Donor full name",
    "[total_proceeds] = sales proceeds",
    "[total_claimed] = amount to claim from HHMC (25% of sales proceeds)",
    "[total_claimed_cumulative] = amount to claim from HHMC (total for this tax year)",
    "[tax_year_end_date] = tax period end date",
    "[tax_year_end_year] = tax period end year only",
    "[tax_year_end_month] = tax period end month only",
    "[tax_year_end_day] = tax period end month day",
    "",
    "Legacy tags",
    "[items_total] or [total] = total proceeds without currency symbol.  For example: Your items sold for "
    "[items_total]",
    "[extra_total] = amount of gift aid added to total (25% of total)",
    "[items_plus_extra_total] = total plus extra amount of gift aid (125% of total)",
    "[items_bullets] = list of all sold items (item names only).  For example: The following items have been "
    "sold... ...[item_bullets]",
    "[items_bullets_detailed] = detailed bulleted list of sold items.  For example:  The selling price of each of "
    "your items is listed below... ",
    "...[items_bullets_detailed]",
};

// Shared by the binding and by the message for a bad number, so the message names the column that
// is really bound.
const char* const kDaysColumn = "GiftAidItemsBeforeDeclarationDays";

// A drop-down list of the numbers first to last, each line keeping its number as its key.
QComboBox* numberList(QWidget* parent, const char* name, int first, int last) {
  auto* list = makeControl<QComboBox>(parent, name);
  list->setEditable(false);
  // The key is not the line's index: in a list from 1 to 31, index 0 carries 1 and index 30
  // carries 31.
  for (int n = first; n <= last; ++n) list->addItem(QString::number(n), n);
  list->setMaxVisibleItems(12);
  return list;
}

}  // namespace

TForm_GiftAidOptions::TForm_GiftAidOptions(QWidget* owner) : QDialog(owner) {
  setObjectName("Form_GiftAidOptions");
  setWindowTitle("Gift Aid Options");
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  auto* layout = new QVBoxLayout(this);
  PageControl1 = makeControl<QTabWidget>(this, "PageControl1");
  layout->addWidget(PageControl1, 1);
  buildGlobalTab();
  buildClientTab();

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  Button_Save = makeControl<QPushButton>(this, "Button_Save", "Save");
  Button_Save->setDefault(true);
  Button_Cancel = makeControl<QPushButton>(this, "Button_Cancel", "Cancel");
  // A push button in a dialog is auto-default unless told otherwise and would take over the Enter
  // key when focused. With this off, Enter stays with Save.
  Button_Cancel->setAutoDefault(false);
  buttons->addWidget(Button_Save);
  buttons->addWidget(Button_Cancel);
  layout->addLayout(buttons);
  resize(720, 620);

  connect(Button_Save, &QPushButton::clicked, this, [this] { Button_SaveClick(); });
  connect(Button_Cancel, &QPushButton::clicked, this, [this] { Button_CancelClick(); });
  // This button is created in buildClientTab, so the connection has to come after both tabs are
  // built.
  connect(Button_GiftAid_PrintTestLetter, &QPushButton::clicked, this,
          [this] { Button_GiftAid_PrintTestLetterClick(); });
}

// The child controls are deleted by the base class only after this class's members are gone.
// Detaching here happens while the controls, the binder and the record all still exist, even if
// the dialog is destroyed without having been closed through done.
TForm_GiftAidOptions::~TForm_GiftAidOptions() { binder_.setRecord(nullptr); }

void TForm_GiftAidOptions::buildGlobalTab() {
  TabSheet1 = makeControl<QWidget>(PageControl1, "TabSheet1");
  PageControl1->addTab(TabSheet1, "Global Options (all users)");
  auto* page = new QVBoxLayout(TabSheet1);

  GroupBox1 = makeControl<QGroupBox>(TabSheet1, "GroupBox1", "Post Sale Letter");
  auto* letter = new QVBoxLayout(GroupBox1);
  letter->addWidget(makeControl<QLabel>(GroupBox1, "Label_GiftAidLetterText", "Letter Wording"));
  auto* label6 = makeControl<QLabel>(
      GroupBox1, "Label6",
      "Use any of the tags shown below within your letter text.  These tags will be substituted when printed.");
  label6->setWordWrap(true);
  letter->addWidget(label6);
  // Holds the wording with its tags still in place. Both the bound column and the test letter take
  // their text from this box.
  DBMemo_GiftAidLetterText = makeControl<QPlainTextEdit>(GroupBox1, "DBMemo_GiftAidLetterText");
  DBMemo_GiftAidLetterText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  letter->addWidget(DBMemo_GiftAidLetterText, 3);
  Memo1 = makeControl<QPlainTextEdit>(GroupBox1, "Memo1");
  Memo1->setReadOnly(true);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QPalette grey = Memo1->palette();
  grey.setColor(QPalette::Base, QColor(192, 192, 192));
  grey.setColor(QPalette::Text, Qt::black);
  Memo1->setPalette(grey);
  QStringList help;
  for (const char* line : kTagHelp) help << line;
  Memo1->setPlainText(help.join('\n'));
  letter->addWidget(Memo1, 2);
  page->addWidget(GroupBox1, 1);

  GroupBox2 = makeControl<QGroupBox>(TabSheet1, "GroupBox2", "General Options");
  auto* general = new QFormLayout(GroupBox2);
  auto* yearEnd = new QHBoxLayout;
  DBComboBox_YearEndDay = numberList(GroupBox2, "DBComboBox_YearEndDay", 1, 31);
  DBComboBox_YearEndMonth = numberList(GroupBox2, "DBComboBox_YearEndMonth", 1, 12);
  yearEnd->addWidget(DBComboBox_YearEndDay);
  yearEnd->addWidget(DBComboBox_YearEndMonth);
  yearEnd->addStretch(1);
  general->addRow(makeControl<QLabel>(GroupBox2, "Label1", "Accounting Period Year End (dd/mm)"), yearEnd);
  DBEdit_GiftAidItemsBeforeDeclarationDays = makeControl<QLineEdit>(GroupBox2, "DBEdit_GiftAidItemsBeforeDeclarationDays");
  DBEdit_GiftAidItemsBeforeDeclarationDays->setMaximumWidth(80);
  general->addRow(makeControl<QLabel>(GroupBox2, "Label3", "Gift Aid items before declaration date (days)"),
                  DBEdit_GiftAidItemsBeforeDeclarationDays);
  ComboBox_UseFirstInvoice = makeControl<QComboBox>(GroupBox2, "ComboBox_UseFirstInvoice");
  ComboBox_UseFirstInvoice->setEditable(false);
  // The order of the two lines is fixed by the code: index 1 means the first invoice and is stored
  // as true, index 0 means the most recent one and is stored as false. Both initialise and
  // Button_SaveClick rely on it.
  ComboBox_UseFirstInvoice->addItems({"Use most recent invoice at the time of sending post-sale letter for each item",
                                      "Use first invoice for each item"});
  general->addRow(makeControl<QLabel>(GroupBox2, "Label4", "Items Sale Price Method"), ComboBox_UseFirstInvoice);
  DBCheckBox5 = makeControl<QCheckBox>(GroupBox2, "DBCheckBox5",
                                       "Include \"Gift Aid Declaration Required\" Reminders on Drop Sheets");
  general->addRow(DBCheckBox5);
  page->addWidget(GroupBox2);

  // Binding only pairs a control with a column name; no record is attached yet. The sale price
  // list is left out because its line index has to be turned into a yes/no value, which initialise
  // and Button_SaveClick do themselves.
  binder_.bindText(DBMemo_GiftAidLetterText, "GiftAidLetterText");
  binder_.bindList(DBComboBox_YearEndDay, "YearEndDay");
  binder_.bindList(DBComboBox_YearEndMonth, "YearEndMonth");
  // The only binding of integer kind, and so the control that Button_SaveClick checks for text
  // that is not a number.
  binder_.bindText(DBEdit_GiftAidItemsBeforeDeclarationDays, kDaysColumn, RecordBinder::Kind::Integer);
  binder_.bindCheck(DBCheckBox5, "DropSheetGiftAidDeclarationReminders");
}

void TForm_GiftAidOptions::buildClientTab() {
  TabSheet2 = makeControl<QWidget>(PageControl1, "TabSheet2");
  PageControl1->addTab(TabSheet2, "Client Options (this computer)");
  auto* page = new QVBoxLayout(TabSheet2);
  GroupBox_PrintedGiftAidLetterAddressOffsets =
      makeControl<QGroupBox>(TabSheet2, "GroupBox_PrintedGiftAidLetterAddressOffsets", "Gift Aid Letter Options");
  auto* box = new QVBoxLayout(GroupBox_PrintedGiftAidLetterAddressOffsets);
  auto* offsets = new QFormLayout;
  JvSpinEdit_PrintedGiftAidLetterAddressOffY =
      makeControl<QSpinBox>(GroupBox_PrintedGiftAidLetterAddressOffsets, "JvSpinEdit_PrintedGiftAidLetterAddressOffY");
  JvSpinEdit_PrintedGiftAidLetterAddressOffX =
      makeControl<QSpinBox>(GroupBox_PrintedGiftAidLetterAddressOffsets, "JvSpinEdit_PrintedGiftAidLetterAddressOffX");
  // A spin box stops at 99 by default and setValue clamps silently: a stored offset of 120 would
  // show as 99 and be written back as 99 on Save. A negative stored value is shown as 0.
  for (QSpinBox* spin : {JvSpinEdit_PrintedGiftAidLetterAddressOffY, JvSpinEdit_PrintedGiftAidLetterAddressOffX})
    spin->setRange(0, INT_MAX);
  offsets->addRow(makeControl<QLabel>(GroupBox_PrintedGiftAidLetterAddressOffsets, "Label_PrintedGiftAidLetterAddressOffY",
                                      "Donor Address Top Offset (lines)"),
                  JvSpinEdit_PrintedGiftAidLetterAddressOffY);
  offsets->addRow(makeControl<QLabel>(GroupBox_PrintedGiftAidLetterAddressOffsets, "Label_PrintedGiftAidLetterAddressOffX",
                                      "Donor Address Left Offset (characters)"),
                  JvSpinEdit_PrintedGiftAidLetterAddressOffX);
  box->addLayout(offsets);
  CheckBox_GiftAidLetterDisplayCharityAddress =
      makeControl<QCheckBox>(GroupBox_PrintedGiftAidLetterAddressOffsets, "CheckBox_GiftAidLetterDisplayCharityAddress",
                             "Display charity's address in top right corner");
  box->addWidget(CheckBox_GiftAidLetterDisplayCharityAddress);
  auto* note = makeControl<QLabel>(
      GroupBox_PrintedGiftAidLetterAddressOffsets, "Label2",
      "Note: Unticking the box above allows pre-printed headed paper to be used but will require the Donor Address "
      "Top Offset to be increased depending on the heigt of the heading and the printer used.  Use the Print Test "
      "Letter button below to test offsets on your printer before performing a print run from this computer.");
  note->setWordWrap(true);
  box->addWidget(note);
  Button_GiftAid_PrintTestLetter = makeControl<QPushButton>(GroupBox_PrintedGiftAidLetterAddressOffsets,
                                                            "Button_GiftAid_PrintTestLetter", "Print Test Letter");
  Button_GiftAid_PrintTestLetter->setAutoDefault(false);
  auto* row = new QHBoxLayout;
  row->addWidget(Button_GiftAid_PrintTestLetter);
  row->addStretch(1);
  box->addLayout(row);
  page->addWidget(GroupBox_PrintedGiftAidLetterAddressOffsets);
  page->addStretch(1);
}

void TForm_GiftAidOptions::initialise() {
  // The binder works on a bare pointer to the record, so it is detached before the old record is
  // destroyed. This also lets initialise be called more than once on the same dialog.
  binder_.setRecord(nullptr);
  record_.reset();
  try {
    TDataModule_SQLServer& database = mainDatabase();
    record_ = std::make_unique<RecordEditor>(database.openSession(), "options", "OptionsId");
    // The newest row, the one the organisation options are read from; without one, Save adds
    // a row with the database's defaults for what the dialog leaves alone.
    record_->openQuery("select top 1 * from options order by OptionsId desc");
  } catch (const DatabaseError& e) {
    // A null record marks the failed load: the binder then gets no record and Save does nothing.
    // The dialog can still be opened, and this computer's settings below are loaded all the same.
    record_.reset();
    showMessageBox(this, "", e.what(), MsgIcon::Error);
  }
  binder_.setRecord(record_.get());
  // Reset first so that a failed load or a null column counts as the most recent invoice, and not
  // as the value left by an earlier call.
  loadedUseFirstInvoice_ = false;
  if (record_ && !record_->isNull("GiftAidUseFirstInvoice"))
    loadedUseFirstInvoice_ = record_->value("GiftAidUseFirstInvoice").toInteger() != 0;
  ComboBox_UseFirstInvoice->setCurrentIndex(loadedUseFirstInvoice_ ? 1 : 0);

  JvSpinEdit_PrintedGiftAidLetterAddressOffX->setValue(localOptions.printedGiftAidLetterAddressOffsets.x);
  JvSpinEdit_PrintedGiftAidLetterAddressOffY->setValue(localOptions.printedGiftAidLetterAddressOffsets.y);
  CheckBox_GiftAidLetterDisplayCharityAddress->setChecked(localOptions.giftAidLetterDisplayCharityAddress);
  PageControl1->setCurrentIndex(0);
}

void TForm_GiftAidOptions::storeClientOptions() {
  // Used in two ways: Save lets these values stand, while the test letter puts the former ones
  // back afterwards. Any setting added here must also be kept and restored in
  // Button_GiftAid_PrintTestLetterClick.
  localOptions.printedGiftAidLetterAddressOffsets.x = JvSpinEdit_PrintedGiftAidLetterAddressOffX->value();
  localOptions.printedGiftAidLetterAddressOffsets.y = JvSpinEdit_PrintedGiftAidLetterAddressOffY->value();
  localOptions.giftAidLetterDisplayCharityAddress = CheckBox_GiftAidLetterDisplayCharityAddress->isChecked();
}

void TForm_GiftAidOptions::Button_SaveClick() {
  // Without an open row there is nothing to post, so the click has no effect and the dialog stays
  // open.
  if (!record_ || !record_->isOpen()) return;
  if (binder_.firstInvalidControl() == DBEdit_GiftAidItemsBeforeDeclarationDays) {
    showMessageBox(this, "",
                   "'" + fromQ(DBEdit_GiftAidItemsBeforeDeclarationDays->text()) +
                       "' is not a valid integer value for field '" + kDaysColumn + "'",
                   MsgIcon::Error);
    // Save can be pressed from the second tab, so the page with the field is brought forward
    // before the field takes the focus.
    PageControl1->setCurrentWidget(TabSheet1);
    DBEdit_GiftAidItemsBeforeDeclarationDays->setFocus();
    return;
  }
  // Written only when the choice differs from the row as read, so that a choice made meanwhile
  // elsewhere is not put back.
  const bool useFirst = ComboBox_UseFirstInvoice->currentIndex() == 1;
  // A null column is always written, even when the list was left alone: null loads as false and
  // shows index 0, so comparing alone would find no change and leave the column null.
  if (useFirst != loadedUseFirstInvoice_ || record_->isNull("GiftAidUseFirstInvoice"))
    record_->setValue("GiftAidUseFirstInvoice", db::Value(useFirst));
  try {
    record_->post();
  } catch (const DatabaseError& e) {
    showMessageBox(this, "", e.what(), MsgIcon::Error);
    return;
  }
  // Reached only once the row has been posted. The organisation's options are reloaded after the
  // post so that they are read from the new row.
  storeClientOptions();
  loadServerOptions();
  // Ends in done, which destroys the record, so record_ must not be used after this call.
  accept();
}

void TForm_GiftAidOptions::Button_CancelClick() { reject(); }

void TForm_GiftAidOptions::Button_GiftAid_PrintTestLetterClick() {
  // printTestLetter accepts only the wording, so the layout on screen is lent to it through
  // localOptions and put back when it returns. With 5 in memory and 12 in the left offset box, the
  // letter is printed with 12 and memory holds 5 again, so a later Cancel leaves nothing behind.
  const addressOffsets_t offsets = localOptions.printedGiftAidLetterAddressOffsets;
  const bool heading = localOptions.giftAidLetterDisplayCharityAddress;
  storeClientOptions();
  giftaid::printTestLetter(fromQ(DBMemo_GiftAidLetterText->toPlainText()));
  localOptions.printedGiftAidLetterAddressOffsets = offsets;
  localOptions.giftAidLetterDisplayCharityAddress = heading;
}

void TForm_GiftAidOptions::FormClose() {
  // An edit that was not posted is dropped with the row.
  binder_.setRecord(nullptr);
  // Comes after the detach so that the binder never points at a destroyed record. Running this
  // twice is harmless, since the second pass finds nothing to release.
  record_.reset();
}

void TForm_GiftAidOptions::done(int result) {
  // accept and reject both arrive here, as do the Escape key and the window's close box, so the
  // row is released whichever way the dialog ends.
  FormClose();
  QDialog::done(result);
}
