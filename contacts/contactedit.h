#pragma once
// The contact editor ("Edit Contact"): one contact row edited in memory through its controls,
// with the contact's addresses, credit, donated items, invoices, payments and drops on further
// tabs. Every opener does the same:
//
//   TForm_ContactEdit editor(owner);
//   if (editor.loadContact(contactId)) showModal(editor);
//   if (editor.wasSaved()) refresh();
//
// openContactEditor below does exactly that. Only Save writes the contact row (in one
// transaction with the Gift Aid rule of a new Gift Aid donor); what the lists' buttons and
// "Apply" do is written at once. The restricted data and the restricted notes are shown, and
// written, only for an operator holding their rights; a save leaves them as stored otherwise.
//
// The list tabs' operations are built by the addresses (contacteditaddresses.cpp) and the
// account lists (contacteditcredit.cpp, contacteditdonations.cpp, contacteditaccounts.cpp); the
// form calls them where it loads, shows a tab or takes a payment. Until an operation is built it does nothing and the controls that only call it are
// disabled (markNotBuilt in the constructor).
#include <QDate>
#include <QDialog>

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "ui/comboboxdata.h"

class NullDatePicker;
class QCheckBox;
class QComboBox;
class QFileDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QToolBar;
class QToolButton;
class QTreeView;
class QTreeWidget;
class RecordBinder;
class RecordEditor;
class RecordListView;
class TFrame_TopBar;
class TFrame_Validate;
struct SectionOpeners;

class TForm_ContactEdit : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_ContactEdit(QWidget* owner = nullptr);
  ~TForm_ContactEdit() override;

  // Loads the contact and everything shown about it; clears the saved flag. False, after "The
  // contact was not found in the database" (or the reason the load failed), for -1 or an id
  // without a row: nothing is written and the form closes as soon as it is shown.
  bool loadContact(int contactId);
  void showInvoicesTab();
  void showDropsTab();

  bool wasSaved() const { return saved_; }
  int getContactId() const { return contactId_; }
  int getContactNumber() const { return contactNumber_; }
  // The texts as the controls showed them right after loading.
  const std::string& getOriginalNotes() const { return originalNotes_; }
  const std::string& getOriginalPhone() const { return originalPhone_; }
  const std::string& getOriginalMobile() const { return originalMobile_; }
  const std::string& getOriginalAlternatePhone() const { return originalAlternatePhone_; }
  // The contact row as edited and not yet saved; null, or not open, until a contact is loaded.
  const RecordEditor* getContactRecord() const { return record_.get(); }

  // The save of Button_SaveClick without the close: trims, validates, asks the scripts, checks
  // the status's user level and the Gift Aid declaration documents, then writes the row. False,
  // with the reason shown (or a script's silent veto), when nothing was written; the edits stay.
  bool saveContact();
  // The credit balance and invoices panels under the tabs, and "Make Payment".
  void updateSummaryPanels();
  // "Export CSV" of a list: the export right, the save dialog, the file.
  void exportListToCsv(QTreeView* listView);
  // "Apply": the default invoice reference onto every invoice made out to one of the addresses.
  void applyDefaultInvoiceReference();
  void openDocuments();
  void sendEmail();

  // The Gift Aid statuses and the donor addresses behind the donations tab's two lists.
  ComboBoxData& getGiftAidStatusesComboData() { return giftAidStatuses_; }
  ComboBoxData& getDonorAddressesComboData() { return donorAddresses_; }

  // The day the membership defaults count from; unset, today. For tests.
  static void setToday(std::function<QDate()> today);
  // The credit transaction editor, registered by its subsystem: shown modally, owned by owner,
  // on the contact's credit transaction (-1: a new one); true when it saved the row. Until one
  // is registered "New Credit Transaction", "Edit Credit Transaction" and the double click do
  // nothing and the two buttons are disabled.
  using CreditTransactionEditorOpener = std::function<bool(QWidget* owner, int contactId, int creditTransactionId)>;
  static void setCreditTransactionEditorOpener(CreditTransactionEditorOpener opener);

  // ---- Handlers of the form ----
  void FormShow();
  void FormClose();
  void Button_SaveClick();
  void Button_CancelClick();
  void DBLookupComboBox_ContactStatusClick();
  void DBLookupComboBox_GiftAidDonorTypeClick() {}
  void DBEdit_PhoneChange();
  void DBEdit_MobileChange();
  void DBEdit_AlternatePhoneChange();
  void TabSheet_ContactShow();
  void TabSheet_ContactHide();
  void ToolButton_FileAttachmentsClick();
  void Label_FileAttachmentsLinkClick();
  void ToolButton_SendEmailClick();
  void ToolButton_PrintContactSummaryClick();
  void ToolButton_PrintBarcodeLabelClick();
  void ToolButton_PrintOutstandingInvoicesSummaryClick();
  void Button_ApplyDefaultInvoiceReferenceClick();
  void DBCheckBox_IsMemberClick();
  void Button_ClearValidFromDateClick();
  void Button_ClearValidToDateClick();
  void Button_ClearDOBClick();
  void Button_ClearDateReferredClick();

  // ---- The addresses of the Contact tab (contacteditaddresses.cpp) ----
  void loadAddressesList(bool keepState);
  int getSelectedAddressId() const;  // -1 when no row is selected
  int getAddressIdAt(int row) const;  // -1 outside the list
  void addAddress();
  void editSelectedAddress();
  void deleteSelectedAddress();
  void moveSelectedAddressUp();
  void moveSelectedAddressDown();
  void mergeSelectedAddressWithPrimary();
  void mergeAllAddressesWithPrimary();
  void ToolButton_ViewAddressClick();
  void ToolButton_ViewDirectionsClick();

  // ---- The credit tab (contacteditlists.cpp) ----
  void loadCreditTransactionsList(bool keepState);
  void newCreditTransaction();
  void editSelectedCreditTransaction();
  void deleteSelectedCreditTransaction();
  void printCreditTransactionsList();
  void exportCreditTransactionsList();

  // ---- The donations tab (contacteditlists.cpp) ----
  void loadDonationsList(bool keepState);
  void updateGiftAidDeclarationLabel();
  void TabSheet_DonationsShow();
  void Button_Donations_SelectAllClick();
  void Button_Donations_SetGiftAidStatusClick();
  void Button_Dontations_SwitchDonorAddressClick();
  void Button_Donations_CreateDropClick();
  void openSelectedDonationItem();
  void ViewBatch1Click();

  // ---- The invoices, payments and drops tabs (contacteditlists.cpp) ----
  void loadInvoicesList(bool keepState);
  void openSelectedInvoice();
  void TabSheet_InvoicesShow();
  void loadPaymentTransactionsList(bool keepState);
  void TabSheet_PaymentTransactionsShow();
  // "New Payment Transaction" and "Make Payment".
  void newPaymentTransaction();
  // keepState: after a double click the list keeps its selection and scroll position.
  void editSelectedPaymentTransaction(bool keepState);
  void deleteSelectedPaymentTransaction();
  void printSelectedTransactionReceipt();
  void loadDropsList(bool keepState);
  void openSelectedDrop();
  void TabSheet_DropsShow();
  void Button_MakeInvoicesPaymentClick();

  // ---- Controls ----
  TFrame_TopBar* Frame_TopBar1 = nullptr;
  QToolBar* ToolBar1 = nullptr;
  QToolButton* ToolButton_AddAddress = nullptr;
  QToolButton* ToolButton_EditAddress = nullptr;
  QToolButton* ToolButton_DeleteAddress = nullptr;
  QToolButton* ToolButton_RefreshAddressesList = nullptr;
  QToolButton* ToolButton_MergeSelectedAddress = nullptr;
  QToolButton* ToolButton_MergeAllAddresses = nullptr;
  QToolButton* ToolButton_ViewAddress = nullptr;
  QToolButton* ToolButton_ViewDirections = nullptr;
  QToolButton* ToolButton_FileAttachments = nullptr;
  QToolButton* ToolButton_SendEmail = nullptr;
  QToolButton* ToolButton_PrintContactSummary = nullptr;
  QToolButton* ToolButton_PrintBarcodeLabel = nullptr;
  QToolButton* ToolButton_PrintOutstandingInvoicesSummary = nullptr;
  QComboBox* DBLookupComboBox_ContactType = nullptr;
  QComboBox* DBLookupComboBox_ContactStatus = nullptr;
  QComboBox* DBLookupComboBox_GDPRStatus = nullptr;
  QCheckBox* DBCheckBox_FlagUpContact = nullptr;

  QTabWidget* PageControl1 = nullptr;
  QWidget* TabSheet_Contact = nullptr;
  QWidget* TabSheet_RestrictedData = nullptr;
  QWidget* TabSheet_Membership = nullptr;
  QWidget* TabSheet_Credit = nullptr;
  QWidget* TabSheet_Donations = nullptr;
  QWidget* TabSheet_Invoices = nullptr;
  QWidget* TabSheet_PaymentTransactions = nullptr;
  QWidget* TabSheet_Drops = nullptr;

  // Contact
  QGroupBox* GroupBox_Addresses = nullptr;
  QTreeWidget* RzListView_Addresses = nullptr;
  QPushButton* BitBtn_MoveAddressUp = nullptr;
  QPushButton* BitBtn_MoveAddressDown = nullptr;
  QLineEdit* DBEdit_Phone = nullptr;
  QLineEdit* DBEdit_Mobile = nullptr;
  QLineEdit* DBEdit_AlternatePhone = nullptr;
  TFrame_Validate* Frame_Validate_Phone = nullptr;
  TFrame_Validate* Frame_Validate_Mobile = nullptr;
  TFrame_Validate* Frame_Validate_AlternatePhone = nullptr;
  QLineEdit* DBEdit_Email = nullptr;
  QCheckBox* DBCheckBox_MailingList = nullptr;
  QComboBox* DBLookupComboBox_HearSourceId = nullptr;
  QCheckBox* DBCheckBox_GiftAidDeclarationScanned = nullptr;
  QComboBox* DBLookupComboBox_GiftAidDonorType = nullptr;
  QLineEdit* DBEdit_DefaultInvoiceRef = nullptr;
  QPushButton* Button_ApplyDefaultInvoiceReference = nullptr;
  QTabWidget* PageControl_Notes = nullptr;
  QWidget* TabSheet_ContactNotes = nullptr;
  QWidget* TabSheet_RestrictedNotes = nullptr;
  QPlainTextEdit* DBMemo_Notes = nullptr;
  QPlainTextEdit* DBMemo_RestrictedNotes = nullptr;
  QLabel* Label_RestrictedNotesNotice = nullptr;

  // Restricted Data
  QLabel* Label_RestrictedDataNotice = nullptr;
  QLineEdit* DBEdit_NiNumber = nullptr;
  QComboBox* DBComboBox_Gender = nullptr;
  QComboBox* DBComboBox_MaritalStatus = nullptr;
  QLineEdit* DBEdit_NoOfDependants = nullptr;
  QComboBox* DBLookupComboBox_CountryOfOriginId = nullptr;
  QComboBox* DBLookupComboBox_EthnicityId = nullptr;
  QCheckBox* DBCheckBox_AsylumSeeker = nullptr;
  QCheckBox* DBCheckBox_Refugee = nullptr;
  QComboBox* DBLookupComboBox_BenefitId = nullptr;
  QComboBox* DBLookupComboBox_Benefit2Id = nullptr;
  QComboBox* DBLookupComboBox_Benefit3Id = nullptr;
  QLineEdit* DBEdit_ReferredByContactName = nullptr;
  QComboBox* DBLookupComboBox_ReferredByAgencyId = nullptr;
  QLineEdit* DBEdit_ReferredByPhone = nullptr;
  NullDatePicker* JvDateTimePicker_DOB = nullptr;
  NullDatePicker* JvDateTimePicker_DateReferred = nullptr;
  QPushButton* Button_ClearDOB = nullptr;
  QPushButton* Button_ClearDateReferred = nullptr;

  // Membership
  QCheckBox* DBCheckBox_IsMember = nullptr;
  QWidget* Panel_Membership = nullptr;
  QLineEdit* DBEdit_MemberNum = nullptr;
  NullDatePicker* JvDateTimePicker_ValidFromDate = nullptr;
  NullDatePicker* JvDateTimePicker_ValidToDate = nullptr;
  QPushButton* Button_ClearValidFromDate = nullptr;
  QPushButton* Button_ClearValidToDate = nullptr;
  QLabel* Label_FileAttachmentsLink = nullptr;

  // Credit
  QToolBar* ToolBar_Credit = nullptr;
  QToolButton* ToolButton_NewCreditTransaction = nullptr;
  QToolButton* ToolButton_EditCreditTransaction = nullptr;
  QToolButton* ToolButton_DeleteCreditTransaction = nullptr;
  QToolButton* ToolButton_RefreshCreditTransactionsList = nullptr;
  QToolButton* ToolButton_PrintCreditTransactionsList = nullptr;
  QToolButton* ToolButton_ExportCreditTransactionsList = nullptr;
  RecordListView* RzListView_CreditTransactions = nullptr;
  QLabel* Label_Credit_TotalIn = nullptr;
  QLabel* Label_Credit_TotalOut = nullptr;
  QLabel* Label_Credit_Balance = nullptr;

  // Donations
  RecordListView* RzListView_Donations = nullptr;
  QLabel* Label_DonationsCount = nullptr;
  QLabel* Label_GADeclarationDate = nullptr;
  QPushButton* Button_Donations_Refresh = nullptr;
  QPushButton* Button_Donations_SelectAll = nullptr;
  QComboBox* ComboBox_Donations_NewGiftAidStatus = nullptr;
  QPushButton* Button_Donations_SetGiftAidStatus = nullptr;
  QComboBox* ComboBox_Dontations_SwitchDonorAddress = nullptr;
  QPushButton* Button_Dontations_SwitchDonorAddress = nullptr;
  QPushButton* Button_Donations_CreateDrop = nullptr;
  QPushButton* Button_Donations_Export = nullptr;
  QMenu* PopupMenu_Donations = nullptr;
  QAction* ViewItem1 = nullptr;
  QAction* ViewBatch1 = nullptr;

  // Invoices
  RecordListView* RzListView_Invoices = nullptr;
  QLabel* Label_InvoicesCount = nullptr;
  QPushButton* Button_Invoices_Refresh = nullptr;
  QPushButton* Button_Invoices_Export = nullptr;

  // Payments
  QToolBar* ToolBar_PaymentTransactions = nullptr;
  QToolButton* ToolButton_NewPaymentTransaction = nullptr;
  QToolButton* ToolButton_EditPaymentTransaction = nullptr;
  QToolButton* ToolButton_DeletePaymentTransaction = nullptr;
  QToolButton* ToolButton_RefreshPaymentTransactionsList = nullptr;
  QToolButton* ToolButton_PrintTransactionReceipt = nullptr;
  QToolButton* ToolButton_ExportPaymentTransactionsList = nullptr;
  RecordListView* RzListView_PaymentTransactions = nullptr;
  QLabel* Label_TransactionsCount = nullptr;

  // Drops
  RecordListView* RzListView_Drops = nullptr;
  QLabel* Label_DropsCount = nullptr;
  QPushButton* Button_Drops_Refresh = nullptr;
  QPushButton* Button_Drops_Export = nullptr;

  // Under the tabs
  QPushButton* Button_Save = nullptr;
  QPushButton* Button_Cancel = nullptr;
  QPushButton* Button_MakeInvoicesPayment = nullptr;
  QLabel* Panel_CreditSummary = nullptr;
  QLabel* Panel_StandingSummary = nullptr;
  QStatusBar* StatusBar1 = nullptr;
  QLabel* StatusBar1_Panel1 = nullptr;  // 500 pixels: the audit text
  QLabel* StatusBar1_Panel2 = nullptr;  // 200 pixels: the contact number and id
  QFileDialog* SaveDialog_ExportCSV = nullptr;  // made at the first export

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildHeader();
  void buildContactTab();
  void buildRestrictedDataTab();
  void buildMembershipTab();
  // The list tabs' controls (contacteditaddresses.cpp, contacteditlists.cpp).
  void buildAddressesGroup(QWidget* parent);
  void buildCreditTab();
  void buildDonationsTab();
  void buildInvoicesTab();
  void buildPaymentsTab();
  void buildDropsTab();
  void connectListControls();
  void emptyLists();

  void loadLookups();
  void showRestrictedControls();
  void pageChanged(int index);
  // The controls whose operations are not built yet: disabled, and kept so.
  void markNotBuilt(std::initializer_list<QWidget*> controls);
  void setControlEnabled(QWidget* control, bool enabled);
  void setAddressButtonsEnabled(bool enabled);
  void bindControls(RecordEditor* record);
  int rowInteger(const char* field) const;

  std::unique_ptr<RecordEditor> record_;
  RecordBinder* binder_ = nullptr;            // the row's ordinary fields
  RecordBinder* restrictedBinder_ = nullptr;  // the fourteen restricted-data controls
  RecordBinder* notesBinder_ = nullptr;       // the restricted notes
  bool restrictedData_ = false;
  bool restrictedNotes_ = false;

  int contactId_ = -1;
  int contactNumber_ = -1;
  bool saved_ = false;
  bool found_ = false;
  bool finished_ = false;
  int donorTypeAtLoad_ = -1;
  int statusAtLoad_ = -1;
  bool statusClicked_ = false;
  int currentPage_ = 0;
  std::string originalNotes_, originalPhone_, originalMobile_, originalAlternatePhone_;
  std::set<QWidget*> notBuilt_;

  ComboBoxData contactTypes_, giftAidDonorTypes_, countries_, ethnicities_, benefits_, agencies_,
      contactStatuses_, gdprStatuses_, hearSources_;
  ComboBoxData giftAidStatuses_;
  ComboBoxData donorAddresses_;
};

// Shows the editor modally on the contact, owned by the owner, and frees it; true when it was
// saved. Nothing is shown for a contact that is not there (after its box).
bool openContactEditor(QWidget* owner, int contactId);
// The "C-" code of the Scan Barcode page.
void addContactEditorOpeners(SectionOpeners& openers);
// "View Contact" of Quick Find, of the address reference frame and of the payment transaction
// editor open the editor; registered once at start.
void registerContactEditorOpeners();
