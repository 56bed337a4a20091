/*
 * Builds and runs the dialog that edits one contact: its header lists, its tabs, its toolbar and
 * its save. The constructor creates the controls and binds most of them to column names;
 * loadContact then opens the row as a RecordEditor and hands it to three binders, which carry
 * values between the controls and the row. The date pickers are not bound and are copied by hand
 * at load and at save. saveContact checks, asks the scripts and posts the row in a transaction.
 * loadContact must succeed before the form is shown, otherwise FormShow closes it. All ways out
 * pass through done, which releases the row.
 */
#include "contacts/contactedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "attachments/attachmentsdata.h"
#include "attachments/attachmentsmanager.h"
#include "contacts/addresses.h"
#include "contacts/addresspicker.h"
#include "contacts/addresspickerframe.h"
#include "contacts/contactbalances.h"
#include "contacts/contactprints.h"
#include "contacts/contactscan.h"
#include "contacts/contactsdata.h"
#include "core/audittext.h"
#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "core/remoteoptions.h"
#include "giftaid/giftaiddeclarations.h"
#include "operators/operator.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "printing/labelprint.h"
#include "till/transactionedit.h"
#include "ui/controls.h"
#include "ui/eposwidgets.h"
#include "ui/listexport.h"
#include "ui/nulldatepicker.h"
#include "ui/recordbinder.h"
#include "ui/recordlist.h"
#include "ui/scripthost.h"
#include "ui/sections.h"
#include "ui/themes.h"
#include "ui/topbar.h"
#include "ui/validate.h"
#include "ui/windowplace.h"
#include "values/currencytext.h"
#include "values/datetime.h"

namespace {

// The donor type id that matters at the save: a contact changed to it has its declaration applied
// to previous items, see saveContact.
constexpr int kGiftAidDonorType = 3;
// The rule of the phone edits' validation frames: digits and spaces only.
constexpr int kDigitsAndSpaces = 2;

const char* const kStatusDenied =
    "Permission to set the requested contact status is denied.  This status' user level exceeds that of the "
    "current operator.";
const char* const kDiscardQuestion =
    "Are you sure that you want to cancel and discard any changes made to this contact?";
const char* const kApplyQuestion =
    "Are you sure that you want to apply/update this reference to all of this contact's existing invoices?";

const QColor kBlack(0, 0, 0);
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 128, 0);

// One date source shared by all editors, created at first use. While it is empty, today() falls
// back to the system date, so passing an empty function to setToday restores the normal behaviour.
std::function<QDate()>& todaySource() {
  static std::function<QDate()> source;
  return source;
}

QDate today() { return todaySource() ? todaySource()() : QDate::currentDate(); }

// Works on a copy of the label's palette and changes one role in it, so that the label's other
// colours stay as they are.
void setTextColour(QLabel* label, const QColor& colour) {
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, colour);
  label->setPalette(p);
}

// Trims the edit's text and puts it back.
void trimEdit(QLineEdit* edit) {
  const QString text = edit->text();
  const QString trimmed = toQ(trimBlanks(fromQ(text)));
  // Setting even an equal text would move the cursor to the end and clear the undo history, so an
  // edit that is already trimmed is left alone.
  if (trimmed != text) edit->setText(trimmed);
}

// The stored date of a date column; a text that is no date reads as the null date.
QDate storedDate(const RecordEditor& row, const char* field) {
  try {
    // An unreadable date is settled here, because the exception would otherwise reach
    // loadContact's handler and one bad column would keep the whole contact from opening.
    const QDate d = row.asDateTime(field).toQDate();
    return d.isValid() ? d : NullDatePicker::nullDate();
  } catch (const DatabaseError&) {
    return NullDatePicker::nullDate();
  }
}

DateTime pickerDate(const NullDatePicker* picker) { return DateTime::fromQDate(picker->date()); }

QLabel* caption(QWidget* parent, const char* text) { return new QLabel(text, parent); }

// Push buttons in a QDialog are auto-default, so one that has the focus would take the Enter key
// from Save. Turning that off keeps Save as the button Enter presses.
QPushButton* makeButton(QWidget* parent, const char* name, const char* text) {
  auto* b = makeControl<QPushButton>(parent, name, text);
  b->setAutoDefault(false);
  return b;
}

// Loads the rows into data and then fills the visible list from them. The rows stay in data, so
// further lists can be filled from it without another query, as loadLookups does with the
// benefits.
void fillLookup(ComboBoxData& data, QComboBox& list) {
  data.loadFromQuery(mainDatabase(), false, list, false);
  fillLookupList(list, data);
}

// Sets up the source of a list without running the query; the reading happens when the contact is
// loaded.
void prepare(ComboBoxData& data, const char* query, const char* idField, const char* textField) {
  data.setQuery(query);
  data.setIdFieldName(idField);
  data.setTextFieldName(textField);
}

// The number of rows to show in a drop-down, at least 1: 7 rows give 7, an empty table gives 1
// rather than a height of no rows.
int rowsOf(const ComboBoxData& data) { return std::max(1, data.count()); }

}  // namespace

void TForm_ContactEdit::setToday(std::function<QDate()> source) { todaySource() = std::move(source); }

// The order matters: the binders come first because the build methods bind to them, and the header
// and the tabs are built before the layouts at the end, which place controls those methods create.
TForm_ContactEdit::TForm_ContactEdit(QWidget* owner) : QDialog(owner) {
  setObjectName("TForm_ContactEdit");
  setWindowTitle("Edit Contact");
  // There are three binders so that the restricted data and the restricted notes can each be cut
  // off from the row while the rest stays bound; bindControls decides which of them get it.
  binder_ = new RecordBinder(this);
  restrictedBinder_ = new RecordBinder(this);
  notesBinder_ = new RecordBinder(this);

  // loadLookups runs these queries at each load, so a reused form picks up list entries that were
  // added in the meantime.
  prepare(contactTypes_, "EXEC sp_ContactTypes_selectContactTypeNames", "ContactTypeId", "ContactTypeName");
  prepare(giftAidDonorTypes_, "select * from GiftAidDonorTypes order by SortOrder", "GiftAidDonorTypeId",
          "GiftAidDonorTypeName");
  prepare(countries_, "select * from countries where disabled=0 order by CountryName", "CountryId", "CountryName");
  prepare(ethnicities_, "select * from ethnicities where disabled=0 order by EthnicityName", "EthnicityId",
          "EthnicityName");
  prepare(benefits_, "select * from benefits where disabled=0 order by BenefitName", "BenefitId", "BenefitName");
  prepare(agencies_, "EXEC sp_agencies_selectAgencies", "AgencyId", "AgencyName");
  prepare(contactStatuses_, "select * from ContactStatus order by StatusDescription", "ContactStatusId",
          "StatusDescription");
  prepare(gdprStatuses_, "select * from ContactGDPRStatus order by ContactGDPRStatusName", "ContactGDPRStatusId",
          "ContactGDPRStatusName");
  prepare(hearSources_, "select * from HearSources order by HearSourceName", "HearSourceId", "HearSourceName");
  prepare(giftAidStatuses_, "select * from GiftAidStatus order by SortOrder", "GiftAidStatusId",
          "GiftAidStatusDescription");

  // Also creates the contact type, status and GDPR lists and the flag check box, which the layout
  // below places above the tabs.
  buildHeader();
  PageControl1 = makeControl<QTabWidget>(this, "PageControl1");
  TabSheet_Contact = makeControl<QWidget>(PageControl1, "TabSheet_Contact");
  TabSheet_RestrictedData = makeControl<QWidget>(PageControl1, "TabSheet_RestrictedData");
  TabSheet_Membership = makeControl<QWidget>(PageControl1, "TabSheet_Membership");
  TabSheet_Credit = makeControl<QWidget>(PageControl1, "TabSheet_Credit");
  TabSheet_Donations = makeControl<QWidget>(PageControl1, "TabSheet_Donations");
  TabSheet_Invoices = makeControl<QWidget>(PageControl1, "TabSheet_Invoices");
  TabSheet_PaymentTransactions = makeControl<QWidget>(PageControl1, "TabSheet_PaymentTransactions");
  TabSheet_Drops = makeControl<QWidget>(PageControl1, "TabSheet_Drops");
  PageControl1->addTab(TabSheet_Contact, "Contact");
  PageControl1->addTab(TabSheet_RestrictedData, "Restricted Data");
  PageControl1->addTab(TabSheet_Membership, "Membership");
  PageControl1->addTab(TabSheet_Credit, "Credit");
  PageControl1->addTab(TabSheet_Donations, "Donations");
  PageControl1->addTab(TabSheet_Invoices, "Invoices");
  PageControl1->addTab(TabSheet_PaymentTransactions, "Payments");
  PageControl1->addTab(TabSheet_Drops, "Drops");
  buildContactTab();
  buildRestrictedDataTab();
  buildMembershipTab();
  buildCreditTab();
  buildDonationsTab();
  buildInvoicesTab();
  buildPaymentsTab();
  buildDropsTab();

  Button_Save = makeControl<QPushButton>(this, "Button_Save", "Save");
  // Enter presses this button unless the focused control uses the key itself.
  Button_Save->setDefault(true);
  Button_Cancel = makeButton(this, "Button_Cancel", "Cancel");
  Button_MakeInvoicesPayment = makeButton(this, "Button_MakeInvoicesPayment", "Make Payment");
  // Stays hidden until updateSummaryPanels finds a positive outstanding total.
  Button_MakeInvoicesPayment->hide();
  Panel_CreditSummary = makeControl<QLabel>(this, "Panel_CreditSummary");
  Panel_StandingSummary = makeControl<QLabel>(this, "Panel_StandingSummary");
  for (QLabel* panel : {Panel_CreditSummary, Panel_StandingSummary}) {
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setAlignment(Qt::AlignCenter);
    panel->setMinimumWidth(220);
    QFont bold = panel->font();
    bold.setBold(true);
    panel->setFont(bold);
  }
  StatusBar1 = makeControl<QStatusBar>(this, "StatusBar1");
  StatusBar1->setSizeGripEnabled(false);
  StatusBar1_Panel1 = makeControl<QLabel>(StatusBar1, "StatusBar1_Panel1");
  StatusBar1_Panel1->setMinimumWidth(500);
  StatusBar1_Panel2 = makeControl<QLabel>(StatusBar1, "StatusBar1_Panel2");
  StatusBar1_Panel2->setMinimumWidth(200);
  StatusBar1->addWidget(StatusBar1_Panel1);
  StatusBar1->addWidget(StatusBar1_Panel2);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Panel_CreditSummary);
  buttons->addWidget(Panel_StandingSummary);
  buttons->addWidget(Button_MakeInvoicesPayment);
  buttons->addStretch(1);
  buttons->addWidget(Button_Save);
  buttons->addWidget(Button_Cancel);
  auto* lists = new QHBoxLayout;
  lists->addWidget(caption(this, "Contact Type"));
  lists->addWidget(DBLookupComboBox_ContactType, 1);
  lists->addWidget(caption(this, "Status"));
  lists->addWidget(DBLookupComboBox_ContactStatus, 1);
  lists->addWidget(caption(this, "GDPR"));
  lists->addWidget(DBLookupComboBox_GDPRStatus, 1);
  lists->addWidget(DBCheckBox_FlagUpContact);
  auto* body = new QVBoxLayout;
  body->setContentsMargins(8, 2, 8, 4);
  body->addLayout(lists);
  body->addWidget(PageControl1, 1);
  body->addLayout(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(Frame_TopBar1);
  layout->addWidget(ToolBar1);
  layout->addLayout(body, 1);
  layout->addWidget(StatusBar1);
  resize(980, 640);

  connect(Button_Save, &QPushButton::clicked, this, &TForm_ContactEdit::Button_SaveClick);
  connect(Button_Cancel, &QPushButton::clicked, this, &TForm_ContactEdit::Button_CancelClick);
  connect(Button_MakeInvoicesPayment, &QPushButton::clicked, this, &TForm_ContactEdit::Button_MakeInvoicesPaymentClick);
  // Connected after the pages are added and built. Adding the first page to a QTabWidget already
  // emits currentChanged, which would otherwise run the page handlers while controls were still
  // missing.
  connect(PageControl1, &QTabWidget::currentChanged, this, &TForm_ContactEdit::pageChanged);
  connectListControls();

  // The Contact page is current from the start, so no page change announces it; its show handler
  // is called by hand to put the address buttons into their starting state.
  TabSheet_ContactShow();
}

TForm_ContactEdit::~TForm_ContactEdit() = default;

// Fills the part of the form that stays visible whichever tab is open: the top bar, the toolbar
// and the lists that classify the contact. The lists are children of the dialog itself and are
// laid out later by the constructor.
void TForm_ContactEdit::buildHeader() {
  Frame_TopBar1 = makeControl<TFrame_TopBar>(this, "Frame_TopBar1");
  Frame_TopBar1->setColours(kTopBarHostColour, Qt::white);
  Frame_TopBar1->setCaption("Edit Contact");

  ToolBar1 = makeControl<QToolBar>(this, "ToolBar1");
  ToolBar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  QToolBar* bar = ToolBar1;
  ToolButton_AddAddress =
      makeToolButton(bar, this, "ToolButton_AddAddress", "Add Address", "", QStyle::SP_FileDialogNewFolder);
  ToolButton_EditAddress =
      makeToolButton(bar, this, "ToolButton_EditAddress", "Edit Address", "", QStyle::SP_FileDialogDetailedView);
  ToolButton_DeleteAddress =
      makeToolButton(bar, this, "ToolButton_DeleteAddress", "", "Delete Address", QStyle::SP_TrashIcon);
  ToolButton_RefreshAddressesList = makeToolButton(bar, this, "ToolButton_RefreshAddressesList", "",
                                                   "Refresh Addresses List", QStyle::SP_BrowserReload);
  ToolButton_MergeSelectedAddress = makeToolButton(bar, this, "ToolButton_MergeSelectedAddress", "",
                                                   "Merge with Primary (top) Address", QStyle::SP_ArrowUp);
  ToolButton_MergeAllAddresses =
      makeToolButton(bar, this, "ToolButton_MergeAllAddresses", "", "Merge all addresses with Primary (top) Address",
                     QStyle::SP_ToolBarVerticalExtensionButton);
  bar->addSeparator();
  ToolButton_ViewAddress =
      makeToolButton(bar, this, "ToolButton_ViewAddress", "", "View Address on Map", QStyle::SP_DirHomeIcon);
  ToolButton_ViewDirections = makeToolButton(bar, this, "ToolButton_ViewDirections", "", "View Directions to Address",
                                             QStyle::SP_CommandLink);
  bar->addSeparator();
  ToolButton_FileAttachments =
      makeToolButton(bar, this, "ToolButton_FileAttachments", "File Attachments", "", QStyle::SP_DirOpenIcon);
  ToolButton_SendEmail =
      makeToolButton(bar, this, "ToolButton_SendEmail", "Send Email", "", QStyle::SP_MessageBoxInformation);
  bar->addSeparator();
  ToolButton_PrintContactSummary =
      makeToolButton(bar, this, "ToolButton_PrintContactSummary", "Print Summary", "", QStyle::SP_FileIcon);
  ToolButton_PrintBarcodeLabel =
      makeToolButton(bar, this, "ToolButton_PrintBarcodeLabel", "", "Print Barcode Label", QStyle::SP_FileLinkIcon);
  ToolButton_PrintOutstandingInvoicesSummary =
      makeToolButton(bar, this, "ToolButton_PrintOutstandingInvoicesSummary", "", "Print Outstanding Invoices Summary",
                     QStyle::SP_FileDialogContentsView);

  DBLookupComboBox_ContactType = makeControl<QComboBox>(this, "DBLookupComboBox_ContactType");
  DBLookupComboBox_ContactStatus = makeControl<QComboBox>(this, "DBLookupComboBox_ContactStatus");
  DBLookupComboBox_GDPRStatus = makeControl<QComboBox>(this, "DBLookupComboBox_GDPRStatus");
  DBCheckBox_FlagUpContact = makeControl<QCheckBox>(this, "DBCheckBox_FlagUpContact", "Flag Contact");
  // These four use the general binder, so they are bound whatever restricted rights the operator
  // has.
  binder_->bindList(DBLookupComboBox_ContactType, "fkContactTypeId");
  binder_->bindList(DBLookupComboBox_ContactStatus, "fkContactStatusId");
  binder_->bindList(DBLookupComboBox_GDPRStatus, "fkContactGDPRStatusId");
  binder_->bindCheck(DBCheckBox_FlagUpContact, "FlagUpContact");
  // A click on either status list asks for the status test at the save.
  DBLookupComboBox_ContactStatus->installEventFilter(this);
  // The filter sees mouse presses before the list does. A status changed from the keyboard does
  // not pass this way and is found at the save by comparing ids.
  DBLookupComboBox_GDPRStatus->installEventFilter(this);

  // These buttons work from the contact as a whole. Unlike the address buttons, they are not
  // switched off when another tab is shown.
  connect(ToolButton_FileAttachments, &QToolButton::clicked, this, &TForm_ContactEdit::ToolButton_FileAttachmentsClick);
  connect(ToolButton_SendEmail, &QToolButton::clicked, this, &TForm_ContactEdit::ToolButton_SendEmailClick);
  connect(ToolButton_PrintContactSummary, &QToolButton::clicked, this,
          &TForm_ContactEdit::ToolButton_PrintContactSummaryClick);
  connect(ToolButton_PrintBarcodeLabel, &QToolButton::clicked, this,
          &TForm_ContactEdit::ToolButton_PrintBarcodeLabelClick);
  connect(ToolButton_PrintOutstandingInvoicesSummary, &QToolButton::clicked, this,
          &TForm_ContactEdit::ToolButton_PrintOutstandingInvoicesSummaryClick);
}

// The addresses group is built first because the layout further down places GroupBox_Addresses
// beside the detail fields.
void TForm_ContactEdit::buildContactTab() {
  QWidget* t = TabSheet_Contact;
  buildAddressesGroup(t);

  DBEdit_Phone = makeControl<QLineEdit>(t, "DBEdit_Phone");
  DBEdit_Mobile = makeControl<QLineEdit>(t, "DBEdit_Mobile");
  DBEdit_AlternatePhone = makeControl<QLineEdit>(t, "DBEdit_AlternatePhone");
  Frame_Validate_Phone = makeControl<TFrame_Validate>(t, "Frame_Validate_Phone");
  Frame_Validate_Mobile = makeControl<TFrame_Validate>(t, "Frame_Validate_Mobile");
  Frame_Validate_AlternatePhone = makeControl<TFrame_Validate>(t, "Frame_Validate_AlternatePhone");
  DBEdit_Email = makeControl<QLineEdit>(t, "DBEdit_Email");
  DBCheckBox_MailingList = makeControl<QCheckBox>(t, "DBCheckBox_MailingList", "Mailing List");
  DBLookupComboBox_HearSourceId = makeControl<QComboBox>(t, "DBLookupComboBox_HearSourceId");
  DBCheckBox_GiftAidDeclarationScanned =
      makeControl<QCheckBox>(t, "DBCheckBox_GiftAidDeclarationScanned", "Gift Aid Declaration Scanned");
  DBLookupComboBox_GiftAidDonorType = makeControl<QComboBox>(t, "DBLookupComboBox_GiftAidDonorType");
  DBEdit_DefaultInvoiceRef = makeControl<QLineEdit>(t, "DBEdit_DefaultInvoiceRef");
  // The limit also reaches the invoices, because applyDefaultInvoiceReference copies this edit's
  // text to them.
  DBEdit_DefaultInvoiceRef->setMaxLength(24);
  Button_ApplyDefaultInvoiceReference = makeButton(t, "Button_ApplyDefaultInvoiceReference", "Apply");
  Button_ApplyDefaultInvoiceReference->setToolTip("Apply this reference to all of this contact's existing invoices");

  PageControl_Notes = makeControl<QTabWidget>(t, "PageControl_Notes");
  TabSheet_ContactNotes = makeControl<QWidget>(PageControl_Notes, "TabSheet_ContactNotes");
  TabSheet_RestrictedNotes = makeControl<QWidget>(PageControl_Notes, "TabSheet_RestrictedNotes");
  PageControl_Notes->addTab(TabSheet_ContactNotes, "Contact Notes");
  PageControl_Notes->addTab(TabSheet_RestrictedNotes, "Restricted Notes");
  DBMemo_Notes = makeControl<QPlainTextEdit>(TabSheet_ContactNotes, "DBMemo_Notes");
  (new QVBoxLayout(TabSheet_ContactNotes))->addWidget(DBMemo_Notes);
  DBMemo_RestrictedNotes = makeControl<QPlainTextEdit>(TabSheet_RestrictedNotes, "DBMemo_RestrictedNotes");
  Label_RestrictedNotesNotice = makeControl<QLabel>(
      TabSheet_RestrictedNotes, "Label_RestrictedNotesNotice",
      "These notes are shown only to operators with the permission \"Allow Access to Restricted Contact Notes\".");
  Label_RestrictedNotesNotice->setWordWrap(true);
  auto* restricted = new QVBoxLayout(TabSheet_RestrictedNotes);
  restricted->addWidget(Label_RestrictedNotesNotice);
  restricted->addWidget(DBMemo_RestrictedNotes, 1);

  auto* details = new QGridLayout;
  int row = 0;
  // Appends one row of caption, field and optional neighbour, and moves row on. The check boxes
  // have no caption and advance row themselves, so the numbering continues: Email is in row 3,
  // Mailing List in 4 and Heard in 5.
  auto add = [&](const char* text, QWidget* field, QWidget* beside = nullptr) {
    details->addWidget(caption(t, text), row, 0);
    details->addWidget(field, row, 1);
    if (beside) details->addWidget(beside, row, 2);
    ++row;
  };
  add("Phone", DBEdit_Phone, Frame_Validate_Phone);
  add("Mobile", DBEdit_Mobile, Frame_Validate_Mobile);
  add("Alternate Phone", DBEdit_AlternatePhone, Frame_Validate_AlternatePhone);
  add("Email", DBEdit_Email);
  details->addWidget(DBCheckBox_MailingList, row++, 1);
  add("Heard", DBLookupComboBox_HearSourceId);
  details->addWidget(DBCheckBox_GiftAidDeclarationScanned, row++, 1);
  add("Gift Aid Donor", DBLookupComboBox_GiftAidDonorType);
  add("Default Invoice Ref", DBEdit_DefaultInvoiceRef, Button_ApplyDefaultInvoiceReference);
  details->setColumnStretch(1, 1);
  // By now row is 9, one past the last field, so this empty row takes the spare height and the
  // fields stay together at the top.
  details->setRowStretch(row, 1);

  auto* top = new QHBoxLayout;
  top->addWidget(GroupBox_Addresses, 3);
  top->addLayout(details, 2);
  auto* layout = new QVBoxLayout(t);
  layout->addLayout(top, 3);
  layout->addWidget(PageControl_Notes, 2);

  binder_->bindText(DBEdit_Phone, "phone");
  binder_->bindText(DBEdit_Mobile, "mobile");
  binder_->bindText(DBEdit_AlternatePhone, "AlternatePhone");
  binder_->bindText(DBEdit_Email, "email");
  binder_->bindCheck(DBCheckBox_MailingList, "MailingList");
  binder_->bindList(DBLookupComboBox_HearSourceId, "fkHearSourceId");
  binder_->bindCheck(DBCheckBox_GiftAidDeclarationScanned, "GiftAidDeclarationScanned");
  binder_->bindList(DBLookupComboBox_GiftAidDonorType, "fkGiftAidDonorTypeId");
  binder_->bindText(DBEdit_DefaultInvoiceRef, "DefaultInvoiceRef");
  binder_->bindText(DBMemo_Notes, "notes");
  // Bound through its own binder, which gets no row when the operator lacks the right to the
  // restricted notes. Binding it to binder_ would load them regardless.
  notesBinder_->bindText(DBMemo_RestrictedNotes, "RestrictedNotes");

  // textChanged also fires for text set by code. When saveContact trims a phone number, the
  // indicator is therefore brought up to date before its result is read.
  connect(DBEdit_Phone, &QLineEdit::textChanged, this, &TForm_ContactEdit::DBEdit_PhoneChange);
  connect(DBEdit_Mobile, &QLineEdit::textChanged, this, &TForm_ContactEdit::DBEdit_MobileChange);
  connect(DBEdit_AlternatePhone, &QLineEdit::textChanged, this, &TForm_ContactEdit::DBEdit_AlternatePhoneChange);
  // The activated signal comes from a choice by the user and not from a selection set by code, so
  // showing the stored donor type during a load does not run the handler.
  connect(DBLookupComboBox_GiftAidDonorType, &QComboBox::activated, this,
          &TForm_ContactEdit::DBLookupComboBox_GiftAidDonorTypeClick);
  connect(Button_ApplyDefaultInvoiceReference, &QPushButton::clicked, this,
          &TForm_ContactEdit::Button_ApplyDefaultInvoiceReferenceClick);
}

// The tab is built whatever the rights are; loadContact asks for them and hides the page if need
// be. New fields of this kind belong on restrictedBinder_, or their values would be shown and
// stored without the right.
void TForm_ContactEdit::buildRestrictedDataTab() {
  QWidget* t = TabSheet_RestrictedData;
  Label_RestrictedDataNotice = makeControl<QLabel>(
      t, "Label_RestrictedDataNotice",
      "This data is shown only to operators with the permission \"Allow Access to Restricted Contact Data\".");
  Label_RestrictedDataNotice->setWordWrap(true);
  DBEdit_NiNumber = makeControl<QLineEdit>(t, "DBEdit_NiNumber");
  DBComboBox_Gender = makeControl<QComboBox>(t, "DBComboBox_Gender");
  DBComboBox_Gender->addItems({"(not specified)", "Male", "Female"});
  DBComboBox_MaritalStatus = makeControl<QComboBox>(t, "DBComboBox_MaritalStatus");
  DBComboBox_MaritalStatus->addItems(
      {"(not specified)", "Single", "Married", "Parner", "Divorced", "Seperated", "Widowed"});
  DBEdit_NoOfDependants = makeControl<QLineEdit>(t, "DBEdit_NoOfDependants");
  // Typing is limited to whole numbers from 0 to 999, but the validator still lets the edit be
  // emptied; saveContact stores 0 for that.
  DBEdit_NoOfDependants->setValidator(new QIntValidator(0, 999, DBEdit_NoOfDependants));
  DBLookupComboBox_CountryOfOriginId = makeControl<QComboBox>(t, "DBLookupComboBox_CountryOfOriginId");
  DBLookupComboBox_EthnicityId = makeControl<QComboBox>(t, "DBLookupComboBox_EthnicityId");
  DBCheckBox_AsylumSeeker = makeControl<QCheckBox>(t, "DBCheckBox_AsylumSeeker", "Asylum Seeker");
  DBCheckBox_Refugee = makeControl<QCheckBox>(t, "DBCheckBox_Refugee", "Refugee");
  DBLookupComboBox_BenefitId = makeControl<QComboBox>(t, "DBLookupComboBox_BenefitId");
  DBLookupComboBox_Benefit2Id = makeControl<QComboBox>(t, "DBLookupComboBox_Benefit2Id");
  DBLookupComboBox_Benefit3Id = makeControl<QComboBox>(t, "DBLookupComboBox_Benefit3Id");
  DBEdit_ReferredByContactName = makeControl<QLineEdit>(t, "DBEdit_ReferredByContactName");
  DBLookupComboBox_ReferredByAgencyId = makeControl<QComboBox>(t, "DBLookupComboBox_ReferredByAgencyId");
  DBEdit_ReferredByPhone = makeControl<QLineEdit>(t, "DBEdit_ReferredByPhone");
  // The two pickers of this tab have no binder. loadContact fills them and saveContact writes them
  // back, each under the restricted data right, so a new picker needs a line in both places.
  JvDateTimePicker_DOB = makeControl<NullDatePicker>(t, "JvDateTimePicker_DOB");
  JvDateTimePicker_DateReferred = makeControl<NullDatePicker>(t, "JvDateTimePicker_DateReferred");
  Button_ClearDOB = makeButton(t, "Button_ClearDOB", "Clear");
  Button_ClearDateReferred = makeButton(t, "Button_ClearDateReferred", "Clear");

  auto* person = new QGroupBox("Personal", t);
  auto* p = new QFormLayout(person);
  auto* dob = new QHBoxLayout;
  dob->addWidget(JvDateTimePicker_DOB, 1);
  dob->addWidget(Button_ClearDOB);
  p->addRow("Date of Birth", dob);
  p->addRow("NI Number", DBEdit_NiNumber);
  p->addRow("Gender", DBComboBox_Gender);
  p->addRow("Marital Status", DBComboBox_MaritalStatus);
  p->addRow("No. of Dependants", DBEdit_NoOfDependants);
  p->addRow("Country of Origin", DBLookupComboBox_CountryOfOriginId);
  p->addRow("Ethnicity", DBLookupComboBox_EthnicityId);
  p->addRow(DBCheckBox_AsylumSeeker);
  p->addRow(DBCheckBox_Refugee);
  auto* support = new QGroupBox("Benefits and Referral", t);
  auto* s = new QFormLayout(support);
  s->addRow("Benefit", DBLookupComboBox_BenefitId);
  s->addRow("Benefit 2", DBLookupComboBox_Benefit2Id);
  s->addRow("Benefit 3", DBLookupComboBox_Benefit3Id);
  auto* referred = new QHBoxLayout;
  referred->addWidget(JvDateTimePicker_DateReferred, 1);
  referred->addWidget(Button_ClearDateReferred);
  s->addRow("Date Referred", referred);
  s->addRow("Referred by Agency", DBLookupComboBox_ReferredByAgencyId);
  s->addRow("Referred by (name)", DBEdit_ReferredByContactName);
  s->addRow("Referrer's Phone", DBEdit_ReferredByPhone);
  auto* groups = new QHBoxLayout;
  groups->addWidget(person, 1);
  groups->addWidget(support, 1);
  auto* layout = new QVBoxLayout(t);
  layout->addWidget(Label_RestrictedDataNotice);
  layout->addLayout(groups);
  layout->addStretch(1);

  // These bindings have no effect on a contact until bindControls passes the row to this binder,
  // which it does when restrictedData_ is set.
  restrictedBinder_->bindText(DBEdit_NiNumber, "NiNumber");
  restrictedBinder_->bindChoice(DBComboBox_Gender, "gender");
  restrictedBinder_->bindChoice(DBComboBox_MaritalStatus, "MaritalStatus");
  // Bound as an integer because the edit holds text while the column holds a number.
  restrictedBinder_->bindText(DBEdit_NoOfDependants, "NoOfDependants", RecordBinder::Kind::Integer);
  restrictedBinder_->bindList(DBLookupComboBox_CountryOfOriginId, "fkCountryOfOriginId");
  restrictedBinder_->bindList(DBLookupComboBox_EthnicityId, "fkEthnicityId");
  restrictedBinder_->bindCheck(DBCheckBox_AsylumSeeker, "AsylumSeeker");
  restrictedBinder_->bindCheck(DBCheckBox_Refugee, "refugee");
  restrictedBinder_->bindList(DBLookupComboBox_BenefitId, "fkBenefitId");
  restrictedBinder_->bindList(DBLookupComboBox_Benefit2Id, "fkBenefit2Id");
  restrictedBinder_->bindList(DBLookupComboBox_Benefit3Id, "fkBenefit3Id");
  restrictedBinder_->bindText(DBEdit_ReferredByContactName, "ReferredByContactName");
  restrictedBinder_->bindList(DBLookupComboBox_ReferredByAgencyId, "fkReferredByAgencyId");
  restrictedBinder_->bindText(DBEdit_ReferredByPhone, "ReferredByPhone");

  connect(Button_ClearDOB, &QPushButton::clicked, this, &TForm_ContactEdit::Button_ClearDOBClick);
  connect(Button_ClearDateReferred, &QPushButton::clicked, this, &TForm_ContactEdit::Button_ClearDateReferredClick);
}

// The number and the dates sit in a panel of their own, so that the whole group can be shown or
// hidden with one call as the Member box is ticked or cleared.
void TForm_ContactEdit::buildMembershipTab() {
  QWidget* t = TabSheet_Membership;
  DBCheckBox_IsMember = makeControl<QCheckBox>(t, "DBCheckBox_IsMember", "Member");
  Panel_Membership = makeControl<QWidget>(t, "Panel_Membership");
  DBEdit_MemberNum = makeControl<QLineEdit>(Panel_Membership, "DBEdit_MemberNum");
  JvDateTimePicker_ValidFromDate = makeControl<NullDatePicker>(Panel_Membership, "JvDateTimePicker_ValidFromDate");
  JvDateTimePicker_ValidToDate = makeControl<NullDatePicker>(Panel_Membership, "JvDateTimePicker_ValidToDate");
  Button_ClearValidFromDate = makeButton(Panel_Membership, "Button_ClearValidFromDate", "Clear");
  Button_ClearValidToDate = makeButton(Panel_Membership, "Button_ClearValidToDate", "Clear");
  Label_FileAttachmentsLink = makeControl<QLabel>(
      t, "Label_FileAttachmentsLink",
      "<a href=\"attachments\">Photographs may be attached or captured directly under File Attachments</a>");
  // A QLabel does not open links by itself unless told to. The href is just a marker, and a click
  // or the keyboard raises linkActivated, which leads to openDocuments.
  Label_FileAttachmentsLink->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);

  auto* form = new QFormLayout(Panel_Membership);
  form->addRow("Member Number", DBEdit_MemberNum);
  auto* from = new QHBoxLayout;
  from->addWidget(JvDateTimePicker_ValidFromDate, 1);
  from->addWidget(Button_ClearValidFromDate);
  form->addRow("Valid From", from);
  auto* to = new QHBoxLayout;
  to->addWidget(JvDateTimePicker_ValidToDate, 1);
  to->addWidget(Button_ClearValidToDate);
  form->addRow("Valid To", to);
  auto* layout = new QVBoxLayout(t);
  layout->addWidget(DBCheckBox_IsMember);
  layout->addWidget(Panel_Membership);
  layout->addWidget(Label_FileAttachmentsLink);
  layout->addStretch(1);

  // The tick and the number are bound here, while the two validity dates are copied by hand at
  // load and save.
  binder_->bindCheck(DBCheckBox_IsMember, "IsMember");
  binder_->bindText(DBEdit_MemberNum, "MemberNum");

  // Connected after the binder's own: the row holds the new tick when the defaults run.
  connect(DBCheckBox_IsMember, &QCheckBox::clicked, this, &TForm_ContactEdit::DBCheckBox_IsMemberClick);
  connect(Button_ClearValidFromDate, &QPushButton::clicked, this, &TForm_ContactEdit::Button_ClearValidFromDateClick);
  connect(Button_ClearValidToDate, &QPushButton::clicked, this, &TForm_ContactEdit::Button_ClearValidToDateClick);
  connect(Label_FileAttachmentsLink, &QLabel::linkActivated, this, &TForm_ContactEdit::Label_FileAttachmentsLinkClick);
}

// ---- controls still to be built ----

void TForm_ContactEdit::markNotBuilt(std::initializer_list<QWidget*> controls) {
  for (QWidget* c : controls) {
    // Remembering the control is what keeps it disabled: setControlEnabled looks in this set and
    // ignores later requests to enable it.
    notBuilt_.insert(c);
    c->setEnabled(false);
  }
}

void TForm_ContactEdit::setControlEnabled(QWidget* control, bool enabled) {
  // Enabling succeeds for controls outside notBuilt_; disabling works for both kinds. Code that
  // switches controls should come through here, since a direct setEnabled(true) would wake a
  // control marked as not built.
  control->setEnabled(enabled && notBuilt_.count(control) == 0);
}

// Switches the six address buttons together. They act on the list in the Contact tab, so the show
// and hide handlers of that tab call this.
void TForm_ContactEdit::setAddressButtonsEnabled(bool enabled) {
  for (QWidget* b : std::initializer_list<QWidget*>{ToolButton_AddAddress, ToolButton_EditAddress,
                                                    ToolButton_DeleteAddress, ToolButton_RefreshAddressesList,
                                                    ToolButton_MergeSelectedAddress, ToolButton_MergeAllAddresses})
    setControlEnabled(b, enabled);
}

// ---- loading ----

int TForm_ContactEdit::rowInteger(const char* field) const {
  // Reads the row as it stands, edits included, which is what lets saveContact compare a value
  // with the one kept at load. Without a row the answer is -1, the value also used here for no
  // contact.
  return record_ ? static_cast<int>(record_->asLargeInt(field)) : -1;
}

void TForm_ContactEdit::loadLookups() {
  // The option lets the longer lists open to more rows. With it, 55 contact types show 40 at a
  // time and 12 show all 12; without it the limit is 20 either way.
  const bool expand = localOptions.fullyExpandDropDowns;
  fillLookup(contactTypes_, *DBLookupComboBox_ContactType);
  DBLookupComboBox_ContactType->setMaxVisibleItems(expand ? std::min(40, rowsOf(contactTypes_)) : 20);
  fillLookup(giftAidDonorTypes_, *DBLookupComboBox_GiftAidDonorType);
  DBLookupComboBox_GiftAidDonorType->setMaxVisibleItems(rowsOf(giftAidDonorTypes_));
  fillLookup(countries_, *DBLookupComboBox_CountryOfOriginId);
  DBLookupComboBox_CountryOfOriginId->setMaxVisibleItems(20);
  fillLookup(ethnicities_, *DBLookupComboBox_EthnicityId);
  DBLookupComboBox_EthnicityId->setMaxVisibleItems(rowsOf(ethnicities_));
  fillLookup(benefits_, *DBLookupComboBox_BenefitId);
  // The second and third benefit lists reuse the rows loaded for the first, so the three offer the
  // same entries from one query.
  fillLookupList(*DBLookupComboBox_Benefit2Id, benefits_);
  fillLookupList(*DBLookupComboBox_Benefit3Id, benefits_);
  DBLookupComboBox_BenefitId->setMaxVisibleItems(rowsOf(benefits_));
  fillLookup(agencies_, *DBLookupComboBox_ReferredByAgencyId);
  fillLookup(contactStatuses_, *DBLookupComboBox_ContactStatus);
  DBLookupComboBox_ContactStatus->setMaxVisibleItems(expand ? rowsOf(contactStatuses_) : 20);
  fillLookup(gdprStatuses_, *DBLookupComboBox_GDPRStatus);
  DBLookupComboBox_GDPRStatus->setMaxVisibleItems(rowsOf(gdprStatuses_));
  fillLookup(hearSources_, *DBLookupComboBox_HearSourceId);
  DBLookupComboBox_HearSourceId->setMaxVisibleItems(expand ? rowsOf(hearSources_) : 20);
}

// Gives the row to the binders, or takes it away from all three when record is null. The binders
// receive a plain pointer while record_ owns the row, so call this whenever record_ is replaced,
// and with null before it is released. The two rights must have been read beforehand, as they
// decide which binders get the row.
void TForm_ContactEdit::bindControls(RecordEditor* record) {
  binder_->setRecord(record);
  restrictedBinder_->setRecord(record && restrictedData_ ? record : nullptr);
  notesBinder_->setRecord(record && restrictedNotes_ ? record : nullptr);
}

// Without the rights the controls show nothing; they are bound to no field, so nothing they do
// reaches the row.
void TForm_ContactEdit::showRestrictedControls() {
  // The form may be loaded more than once. Clearing removes whatever an earlier load, made with
  // the right, may have left in these controls.
  if (!restrictedData_) {
    for (QLineEdit* e : {DBEdit_NiNumber, DBEdit_NoOfDependants, DBEdit_ReferredByContactName, DBEdit_ReferredByPhone})
      e->clear();
    // Index -1 leaves a list with nothing selected, which differs from the entry \"(not
    // specified)\" that stands for a value.
    for (QComboBox* c : {DBComboBox_Gender, DBComboBox_MaritalStatus, DBLookupComboBox_CountryOfOriginId,
                         DBLookupComboBox_EthnicityId, DBLookupComboBox_BenefitId, DBLookupComboBox_Benefit2Id,
                         DBLookupComboBox_Benefit3Id, DBLookupComboBox_ReferredByAgencyId})
      c->setCurrentIndex(-1);
    DBCheckBox_AsylumSeeker->setChecked(false);
    DBCheckBox_Refugee->setChecked(false);
  }
  if (!restrictedNotes_) DBMemo_RestrictedNotes->clear();
}

// Returns true once the row is open, bound and shown. On a missing contact or a database error it
// tells the user, leaves found_ false and drops the row, so that saving and the toolbar's document
// and reference actions do nothing.
bool TForm_ContactEdit::loadContact(int contactId) {
  found_ = false;
  saved_ = false;
  finished_ = false;
  statusClicked_ = false;
  contactId_ = contactId;
  contactNumber_ = -1;
  // The binders let go of the previous row before it is destroyed on the next line; the other way
  // round they would hold a pointer to a deleted object.
  bindControls(nullptr);
  record_.reset();
  try {
    // 1 and 2: the rights decide what is shown and bound.
    restrictedData_ = currentOperator.checkAllowAccessRestrictedContactData(false);
    restrictedNotes_ = currentOperator.checkAllowAccessRestrictedContactNotes(false);
    // The tabs are hidden rather than removed, so page indexes stay the same and the next load can
    // show them again for an operator with the right.
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheet_RestrictedData), restrictedData_);
    PageControl_Notes->setTabVisible(PageControl_Notes->indexOf(TabSheet_RestrictedNotes), restrictedNotes_);
    DBMemo_RestrictedNotes->setVisible(restrictedNotes_);
    // 3 and 4.
    PageControl_Notes->setCurrentWidget(TabSheet_ContactNotes);
    // Takes out what an earlier contact left in the lists before anything of the new one is shown.
    emptyLists();
    PageControl1->setCurrentWidget(TabSheet_Contact);
    Frame_TopBar1->setCaption("Edit Contact");
    // 5 and 6.
    loadServerOptions();
    // The entries are loaded before the row is bound, so that a list has something to select when
    // it is given a stored id.
    loadLookups();
    // 7: the row.
    record_ = std::make_unique<RecordEditor>(mainDatabase().openSession(), "contacts", "ContactId");
    // An id of -1 is turned away without a read. The row object is dropped in both cases, because
    // an unopened one would make record_ look like a loaded contact.
    if (contactId == -1 || !record_->open(contactId)) {
      record_.reset();
      showMessageBox(this, "Contact Not Found", "The contact was not found in the database", MsgIcon::Error);
      return false;
    }
    // Binding comes first and the clearing of the restricted controls second. By then those
    // controls are cut off from the row, so emptying them cannot blank stored values.
    bindControls(record_.get());
    showRestrictedControls();
    contactNumber_ = rowInteger("ContactNumber");
    // The donor type and the status as stored. saveContact compares against them to tell whether
    // the user changed either one.
    donorTypeAtLoad_ = rowInteger("fkGiftAidDonorTypeId");
    statusAtLoad_ = rowInteger("fkContactStatusId");
    // 8 to 10.
    renumberAddresses(contactId);
    // Read after the renumbering above, so that the list can show its result.
    loadAddressesList(false);
    Frame_TopBar1->setCaption("Contact/Donor Number " + std::to_string(contactNumber_));
    loadCreditTransactionsList(false);
    // 11 and 12: the dates, the restricted two only with the right.
    JvDateTimePicker_DOB->setDate(restrictedData_ ? storedDate(*record_, "DOB") : NullDatePicker::nullDate());
    // Without the right the picker shows the null date in place of the stored one. The save tests
    // the same flag and leaves the column alone in that case.
    JvDateTimePicker_DateReferred->setDate(restrictedData_ ? storedDate(*record_, "DateReferred")
                                                           : NullDatePicker::nullDate());
    // The box already shows the stored tick, as the row is bound. A tick set by code does not emit
    // clicked, so the membership defaults are not filled in just by opening a contact.
    Panel_Membership->setVisible(DBCheckBox_IsMember->isChecked());
    JvDateTimePicker_ValidFromDate->setDate(storedDate(*record_, "ValidFrom"));
    JvDateTimePicker_ValidToDate->setDate(storedDate(*record_, "ValidTo"));
    // 13.
    giftAidStatuses_.loadFromQuery(mainDatabase(), false, *ComboBox_Donations_NewGiftAidStatus, true);
    // 14.
    StatusBar1_Panel1->setText(toQ(makeAuditText(rowInteger("ContactAddedByOperatorId"),
                                                 record_->asDateTime("ContactAddedDate"),
                                                 rowInteger("ContactEditedByOperatorId"),
                                                 record_->asDateTime("ContactEditedDate"))));
    // 15.
    updateCreditBalance(contactId);
    // The panels read the stored totals from the contacts table, so the credit balance has to be
    // stored again before this call.
    updateSummaryPanels();
    // 16 and 17.
    Frame_Validate_Phone->setup(DBEdit_Phone, "Phone", kDigitsAndSpaces, 0);
    Frame_Validate_Mobile->setup(DBEdit_Mobile, "Mobile", kDigitsAndSpaces, 0);
    Frame_Validate_AlternatePhone->setup(DBEdit_AlternatePhone, "Alternate Phone", kDigitsAndSpaces, 0);
    StatusBar1_Panel2->setText(toQ("Contact Number: " + std::to_string(contactNumber_) +
                                   " | Contact ID: " + std::to_string(contactId)));
    // 18 and 19.
    originalNotes_ = fromQ(DBMemo_Notes->toPlainText());
    // The phone texts and the notes are kept as the controls first show them, taken after binding
    // and before the user can edit.
    originalPhone_ = fromQ(DBEdit_Phone->text());
    originalMobile_ = fromQ(DBEdit_Mobile->text());
    originalAlternatePhone_ = fromQ(DBEdit_AlternatePhone->text());
    updateGiftAidDeclarationLabel();
  } catch (const DatabaseError& e) {
    // The failure may come after the row was bound, so the binders are released before it is
    // dropped.
    bindControls(nullptr);
    record_.reset();
    showMessageBox(this, "Cannot Load Contact", std::string("The contact could not be loaded.\n\n") + e.what(),
                   MsgIcon::Error);
    return false;
  }
  // Set at the very end, so that each earlier way out leaves the form marked as having no contact.
  found_ = true;
  saved_ = false;
  return true;
}

// Selecting the page goes through pageChanged, which runs the tab's show handler just as a click
// on the tab would. If the page is already current nothing is emitted.
void TForm_ContactEdit::showInvoicesTab() { PageControl1->setCurrentWidget(TabSheet_Invoices); }

void TForm_ContactEdit::showDropsTab() { PageControl1->setCurrentWidget(TabSheet_Drops); }

// The signal brings the new index alone, so currentPage_ remembers the page being left. Going from
// Contact (0) to Donations (4) first disables the address buttons and then calls the Donations
// handler.
void TForm_ContactEdit::pageChanged(int index) {
  QWidget* left = PageControl1->widget(currentPage_);
  QWidget* shown = PageControl1->widget(index);
  currentPage_ = index;
  if (left == TabSheet_Contact && shown != TabSheet_Contact) TabSheet_ContactHide();
  // The Restricted Data, Membership and Credit pages have no branch because nothing needs to run
  // when they appear; loadContact has already filled them.
  if (shown == TabSheet_Contact) TabSheet_ContactShow();
  else if (shown == TabSheet_Donations) TabSheet_DonationsShow();
  else if (shown == TabSheet_Invoices) TabSheet_InvoicesShow();
  else if (shown == TabSheet_PaymentTransactions) TabSheet_PaymentTransactionsShow();
  else if (shown == TabSheet_Drops) TabSheet_DropsShow();
}

void TForm_ContactEdit::TabSheet_ContactShow() { setAddressButtonsEnabled(true); }

void TForm_ContactEdit::TabSheet_ContactHide() { setAddressButtonsEnabled(false); }

// ---- the panels under the tabs ----

void TForm_ContactEdit::updateSummaryPanels() {
  DataSet ds;
  // Both amounts start at 0 and stay so if the contact row is not found; the panels then show a
  // black zero balance and \"No invoices due\".
  Currency credit;
  Currency outstanding;
  if (mainDatabase().selectRow(ds, "select calc_CreditBalance, calc_TotalOutstanding from contacts where ContactId=?",
                               {db::Value(contactId_)})) {
    credit = ds.fieldByName("calc_CreditBalance").asCurrency();
    outstanding = ds.fieldByName("calc_TotalOutstanding").asCurrency();
  }
  Panel_CreditSummary->setText(toQ("Credit Balance: " + formatCurrency(credit, true)));
  // Zero is black, a negative balance such as -5.00 is red and a positive one is green. Zero is
  // tested first, so the later comparison decides between red and green.
  setTextColour(Panel_CreditSummary, credit.isZero() ? kBlack : credit < Currency() ? kRed : kGreen);
  if (outstanding.isZero()) {
    Panel_StandingSummary->setText("No invoices due");
    setTextColour(Panel_StandingSummary, kGreen);
  } else if (outstanding < Currency()) {
    // Reached for a total below zero, for example -12.50. It counts as good news: the text is
    // green and the payment button stays hidden.
    Panel_StandingSummary->setText(toQ("Invoices in credit: " + formatCurrency(outstanding, true)));
    setTextColour(Panel_StandingSummary, kGreen);
  } else {
    Panel_StandingSummary->setText(toQ("Invoices Outstanding: " + formatCurrency(outstanding, true)));
    setTextColour(Panel_StandingSummary, kRed);
  }
  // Offered when something is owed, so both a zero and a negative total hide it.
  Button_MakeInvoicesPayment->setVisible(outstanding > Currency());
}

// ---- the handlers of the Contact and Membership tabs ----

bool TForm_ContactEdit::eventFilter(QObject* watched, QEvent* event) {
  // Notes the press and then lets the base class go on, so the list still opens as usual. A press
  // counts even if the same entry is chosen again, and a press on the GDPR list has the contact
  // status tested too.
  if ((watched == DBLookupComboBox_ContactStatus || watched == DBLookupComboBox_GDPRStatus) &&
      event->type() == QEvent::MouseButtonPress)
    DBLookupComboBox_ContactStatusClick();
  return QDialog::eventFilter(watched, event);
}

void TForm_ContactEdit::DBLookupComboBox_ContactStatusClick() { statusClicked_ = true; }

void TForm_ContactEdit::DBEdit_PhoneChange() { Frame_Validate_Phone->validate(); }
void TForm_ContactEdit::DBEdit_MobileChange() { Frame_Validate_Mobile->validate(); }
void TForm_ContactEdit::DBEdit_AlternatePhoneChange() { Frame_Validate_AlternatePhone->validate(); }

// Clearing the tick hides the panel but keeps the number and the dates, so ticking it again brings
// them back. Ticking fills in what is still empty: with MembersMonths at 12 and no dates, the
// membership runs from today to the same day a year later.
void TForm_ContactEdit::DBCheckBox_IsMemberClick() {
  const bool member = DBCheckBox_IsMember->isChecked();
  Panel_Membership->setVisible(member);
  if (!member) return;
  const QDate now = today();
  // A date that is already set is kept, so ticking the box again does not renew or shorten a
  // membership.
  if (JvDateTimePicker_ValidFromDate->isNull()) JvDateTimePicker_ValidFromDate->setDate(now);
  // QDate::addMonths gives a day missing in the target month that month's last day.
  if (JvDateTimePicker_ValidToDate->isNull())
    JvDateTimePicker_ValidToDate->setDate(now.addMonths(remoteOptions.MembersMonths));
  // The contact number serves as the default member number; a number typed earlier is not
  // replaced.
  if (DBEdit_MemberNum->text().isEmpty()) DBEdit_MemberNum->setText(QString::number(contactNumber_));
}

void TForm_ContactEdit::Button_ClearValidFromDateClick() { JvDateTimePicker_ValidFromDate->setNull(); }
void TForm_ContactEdit::Button_ClearValidToDateClick() { JvDateTimePicker_ValidToDate->setNull(); }
void TForm_ContactEdit::Button_ClearDOBClick() { JvDateTimePicker_DOB->setNull(); }
void TForm_ContactEdit::Button_ClearDateReferredClick() { JvDateTimePicker_DateReferred->setNull(); }

// ---- the toolbar ----

void TForm_ContactEdit::openDocuments() {
  // Without a loaded contact there is nothing the attachments could belong to.
  if (contactId_ == -1 || !found_) return;
  openAttachmentsManager(this, -1, contactId_);
  // Attachments may have been added or removed in the manager, so what depends on them is brought
  // up to date. The donations list is reloaded here when its tab is on show; otherwise opening
  // that tab runs its own handler.
  updateGiftAidDeclarationLabel();
  if (PageControl1->currentWidget() == TabSheet_Donations) loadDonationsList(true);
}

void TForm_ContactEdit::ToolButton_FileAttachmentsClick() { openDocuments(); }
void TForm_ContactEdit::Label_FileAttachmentsLinkClick() { openDocuments(); }

void TForm_ContactEdit::sendEmail() {
  // Takes the address from the edit as it stands, so one that was typed but not yet saved can
  // already be used.
  const QString email = DBEdit_Email->text().trimmed();
  if (email.isEmpty()) {
    showMessageBox(this, "No Email Address Entered", "No email address has been entered for this contact",
                   MsgIcon::Error);
    return;
  }
  // The address is the path of a mailto link, percent-encoded: nothing in it can add headers or
  // reach a command line.
  QUrl link;
  link.setScheme("mailto");
  // In DecodedMode the text is taken literally: a typed percent sign is a character and not the
  // start of an escape, and a question mark is encoded instead of starting the query part of the
  // link.
  link.setPath(email, QUrl::DecodedMode);
  QDesktopServices::openUrl(link);
}

void TForm_ContactEdit::ToolButton_SendEmailClick() { sendEmail(); }

void TForm_ContactEdit::ToolButton_PrintContactSummaryClick() {
  // The print gets just the contact's id, so edits that are still in the form are not passed on to
  // it.
  if (!printContactSummary(contactId_)) showMessageBox(this, "Cannot Print", getContactsError(), MsgIcon::Error);
}

void TForm_ContactEdit::ToolButton_PrintBarcodeLabelClick() {
  LabelClass label;
  // The label object keeps its own error text, so the message has to be taken from the same object
  // that failed.
  if (!label.printContactLabel(contactId_))
    showMessageBox(this, "Cannot Print Contact Label", label.getLastError(), MsgIcon::Error);
}

void TForm_ContactEdit::ToolButton_PrintOutstandingInvoicesSummaryClick() {
  printOutstandingInvoicesStatement(contactId_);
}

// ---- the default invoice reference ----

void TForm_ContactEdit::applyDefaultInvoiceReference() {
  if (!found_) return;
  // Taken as typed, without trimming. An empty reference is accepted as well and, once confirmed,
  // blanks the reference on the invoices.
  const std::string reference = fromQ(DBEdit_DefaultInvoiceRef->text());
  // A script can stop the action before the user is asked, so nobody confirms a change that is
  // then refused.
  if (!callScriptEventBool("onContactEditorApplyDefaultInvoiceReference", {std::to_string(contactId_), reference}))
    return;
  if (showMessageBox(this, "Confirm", kApplyQuestion, MsgIcon::None, MsgYes | MsgNo) != MsgYes) return;
  int updated = 0;
  try {
    // Writes directly to the invoices, apart from the contact's row: cancelling the form
    // afterwards does not undo it. The subselect covers invoices addressed to any of the contact's
    // addresses, and the number of rows changed goes into the closing message.
    updated = mainDatabase().RunExecQuery(
        "update invoices set InvoiceReference=? where fkInvoiceAddressId in (select AddressId from addresses where "
        "fkContactId=?)",
        {db::Value(reference), db::Value(contactId_)});
  } catch (const DatabaseError& e) {
    showMessageBox(this, "Cannot Update Invoices", e.what(), MsgIcon::Error);
    return;
  }
  showEposMessage(std::to_string(updated) + " invoice(s) have been updated", "Completed", MB_ICONINFORMATION);
}

void TForm_ContactEdit::Button_ApplyDefaultInvoiceReferenceClick() { applyDefaultInvoiceReference(); }

// ---- the export of a list ----

void TForm_ContactEdit::exportListToCsv(QTreeView* listView) {
  // The file dialog is created at the first export and reused for later ones from this form,
  // whichever list is exported.
  if (!SaveDialog_ExportCSV) {
    SaveDialog_ExportCSV = makeExportCSVDialog(this);
    SaveDialog_ExportCSV->setWindowTitle("Export to CSV");
  }
  exportListAsCSV(this, SaveDialog_ExportCSV, listView);
}

// ---- saving ----

bool TForm_ContactEdit::saveContact() {
  // The method goes from checks to the write to the follow-up. A false result leaves the form open
  // with the edits in place, and nothing of the row is written before all checks have passed.
  if (!record_) return false;
  // 1: the alternate phone keeps its blanks.
  for (QLineEdit* e : {DBEdit_Phone, DBEdit_Mobile, DBEdit_Email, DBEdit_DefaultInvoiceRef}) trimEdit(e);
  // 2.
  std::string failures;
  // The failures are collected before reporting, so that one message names all the invalid phone
  // fields and the user does not meet them one save at a time.
  for (const TFrame_Validate* v : {Frame_Validate_Phone, Frame_Validate_Mobile, Frame_Validate_AlternatePhone})
    if (!v->isValid()) failures += v->getValidationMessage() + "\r\n";
  if (!failures.empty()) {
    showMessageBox(this, "Data validation failed", failures, MsgIcon::Error);
    return false;
  }
  // 3.
  if (!callScriptEventBool("onContactEditorSave", {getScriptWindowHandle(this)})) return false;
  try {
    // 4: a status clicked, or changed any other way, must not exceed the operator's level.
    const int statusId = rowInteger("fkContactStatusId");
    // Either sign is enough. A contact loaded with status 4 that still has 4 and was not clicked
    // skips the test, so an operator may edit the other details of a contact whose status is above
    // their own level.
    if (statusClicked_ || statusId != statusAtLoad_) {
      // A status that is not found counts as level 0.
      const int level = static_cast<int>(
          mainDatabase()
              .selectInteger("select UserLevel from ContactStatus where ContactStatusId=?", {db::Value(statusId)})
              .value_or(0));
      // An equal level passes: an operator of level 5 may set a status of level 5, while one of
      // level 4 is refused.
      if (currentOperator.getUserLevel() < level) {
        showMessageBox(this, "Cannot Set Status", kStatusDenied, MsgIcon::Error);
        return false;
      }
    }
    // 5.
    if (rowInteger("GiftAidDeclarationScanned") != 0 &&
        countAttachments(-1, contactId_, false, DateTime::emptyDate()) < 1) {
      showMessageBox(this, "",
                     "'Gift Aid Declaration Scanned' may not be ticked because no attachments exist for this contact.",
                     MsgIcon::Error);
      return false;
    }
  } catch (const DatabaseError& e) {
    // A check that cannot be carried out refuses the save; the row has not been touched yet and
    // can be saved again later.
    showMessageBox(this, "Cannot Save Contact", std::string("The contact could not be saved.\n\n") + e.what(),
                   MsgIcon::Error);
    return false;
  }

  // A refused write leaves the row as edited, so that the next Save writes all of it again.
  const RecordEditor asEdited = *record_;
  // The copy above was taken before the changes below, so it holds the user's edits without the
  // editor stamp and the picker dates. Those are set again at each attempt.
  try {
    // 6 to 8.
    record_->setValue("ContactEditedByOperatorId", currentOperator.getOperatorId());
    // The stamp is set in the row itself and so is stored, or refused, together with the edits.
    record_->setDateTime("ContactEditedDate", DateTime::now());
    // The right is asked again; pickers that were loaded without it hold no stored date.
    if (restrictedData_ && currentOperator.checkAllowAccessRestrictedContactData(false)) {
      record_->setDateTime("DOB", pickerDate(JvDateTimePicker_DOB));
      record_->setDateTime("DateReferred", pickerDate(JvDateTimePicker_DateReferred));
      // An emptied number of dependants is stored as 0. It stays inside the test of the right,
      // because without it the edit is blank for a different reason and would overwrite the stored
      // number.
      if (DBEdit_NoOfDependants->text().trimmed().isEmpty()) record_->setValue("NoOfDependants", 0);
    }
    // The membership dates need no special right. They are written even when the Member box is
    // cleared, in keeping with the hidden panel holding on to its values.
    record_->setDateTime("ValidFrom", pickerDate(JvDateTimePicker_ValidFromDate));
    record_->setDateTime("ValidTo", pickerDate(JvDateTimePicker_ValidToDate));
    // 9 and 10 in one transaction.
    TransactionGuard transaction(mainDatabase());
    // The row and the gift aid update that may follow share a transaction, so a donor type cannot
    // be stored while its effect on earlier items fails.
    record_->post();
    const int donorType = rowInteger("fkGiftAidDonorTypeId");
    // Runs on a change to type 3 and on nothing else: from 1 to 3 it does, while a contact that
    // was already 3 or goes from 3 to 1 is left alone.
    if (donorType != donorTypeAtLoad_ && donorType == kGiftAidDonorType)
      giftaid::applyDeclarationToPreviousItems(contactId_);
    // Until this line succeeds nothing is final; an exception before it leaves the guard
    // uncommitted.
    transaction.commit();
  } catch (const DatabaseError& e) {
    // The failure can also come after post has gone through, for instance in the gift aid update.
    // The copy replaces the row so that edits which were not committed are not taken for stored
    // ones.
    record_ = std::make_unique<RecordEditor>(asEdited);
    // The previous row object is gone, so the binders need the address of the new one. Without
    // this, further typing would not reach the row that the next save posts.
    bindControls(record_.get());
    showMessageBox(this, "Cannot Save Contact", std::string("The contact could not be saved.\n\n") + e.what(),
                   MsgIcon::Error);
    return false;
  }
  // 11 to 13.
  callScriptEvent("onContactEditorSaved", {contactId_});
  // Tells closeEvent not to ask about discarding changes, and gives wasSaved its answer after the
  // form has closed.
  saved_ = true;
  currentOperator.logActivity("Edited contact " + std::to_string(contactNumber_));
  return true;
}

void TForm_ContactEdit::Button_SaveClick() {
  // A refused save keeps the dialog open so that the user can correct it.
  if (saveContact()) accept();
}

// close() sends a close event, which is where the discard question is asked. Calling reject()
// directly would end the dialog without asking.
void TForm_ContactEdit::Button_CancelClick() { close(); }

// ---- life cycle ----

void TForm_ContactEdit::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from the window system, for example when a minimised window is
  // restored. They are skipped so that the form is not centred again and the focus does not jump.
  if (!event->spontaneous()) FormShow();
}

void TForm_ContactEdit::FormShow() {
  // Happens when the form is shown without a successful loadContact. openContactEditor avoids it
  // by not showing the form at all after a failed load.
  if (!found_) {
    // Nothing to edit: the form closes once it has appeared, writing nothing.
    QMetaObject::invokeMethod(this, [this] { done(Rejected); }, Qt::QueuedConnection);
    return;
  }
  centreOverOwner(this, parentWidget());
  // Light themes get thin lines between the cells. For a dark theme the style is empty, which also
  // removes lines set while a light theme was in use.
  const QString gridStyle = themes::isCurrentThemeDark()
                                ? QString()
                                : "QTreeView::item { border-right: 1px solid palette(midlight); border-bottom: 1px "
                                  "solid palette(midlight); }";
  // The five lists share one style, and it is set where it differs from the present one, which
  // spares needless restyling when the form is shown again.
  for (QTreeView* list : std::initializer_list<QTreeView*>{RzListView_CreditTransactions, RzListView_Donations,
                                                          RzListView_Invoices, RzListView_PaymentTransactions,
                                                          RzListView_Drops})
    if (list->styleSheet() != gridStyle) list->setStyleSheet(gridStyle);
  DBLookupComboBox_ContactType->setFocus();
}

void TForm_ContactEdit::keyPressEvent(QKeyEvent* event) {
  // QDialog answers Escape with reject(), which would skip the discard question. Sending it
  // through Cancel makes the key behave like the button.
  if (event->key() == Qt::Key_Escape) {
    Button_CancelClick();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TForm_ContactEdit::closeEvent(QCloseEvent* event) {
  // The question is asked for a loaded contact that was not saved, whether or not something was
  // edited. An answer other than Yes keeps the form open with its row intact.
  if (found_ && !saved_ && showMessageBox(this, "Confirm", kDiscardQuestion, MsgIcon::None, MsgYes | MsgNo) != MsgYes) {
    event->ignore();
    return;
  }
  // For a visible dialog the base class goes on to reject(), which arrives in done below and
  // releases the row.
  QDialog::closeEvent(event);
}

// Accept, reject and the queued close of an empty form all end here, so the row is released in one
// place before the dialog finishes.
void TForm_ContactEdit::done(int result) {
  FormClose();
  QDialog::done(result);
}

void TForm_ContactEdit::FormClose() {
  // Guards against a second run when done is reached more than once. loadContact clears the flag,
  // so a form loaded again is cleaned up again.
  if (finished_) return;
  finished_ = true;
  // The edits not posted are dropped with the row.
  bindControls(nullptr);
  // Comes after the unbinding, for the binders still point to the row until then.
  record_.reset();
}

// ---- openers ----

bool openContactEditor(QWidget* owner, int contactId) {
  TForm_ContactEdit editor(owner);
  // The failed load has already shown its message, so the form is not opened and the caller gets
  // false, the same answer as for a cancelled edit.
  if (!editor.loadContact(contactId)) return false;
  showModal(editor);
  // True means the contact was saved, so a caller can tell whether its own display of the contact
  // needs reading again.
  return editor.wasSaved();
}

void addContactEditorOpeners(SectionOpeners& openers) {
  // Captures the main window's pointer by value, so the opener does not depend on the openers
  // structure staying alive, though the window itself must. The editor's result is dropped.
  openers.scan.openContact = [owner = openers.mainWindow](int contactId) { openContactEditor(owner, contactId); };
}

void registerContactEditorOpeners() {
  // Hands each of these dialogs a function that opens the editor, so they can offer it without
  // including its header. Run this before they are used. The wrapping lambdas discard the saved
  // result.
  TForm_AddressPicker::setContactEditorOpener(
      [](QWidget* owner, int contactId) { openContactEditor(owner, contactId); });
  // The frame gets the function itself, which also returns whether the contact was saved.
  TFrame_AddressPicker::setContactEditorOpener(&openContactEditor);
  TForm_TransactionEdit::setContactEditorOpener(
      [](QWidget* owner, int contactId) { openContactEditor(owner, contactId); });
  TForm_ContactScan::setContactEditorOpener([](QWidget* owner, int contactId) { openContactEditor(owner, contactId); });
}
