/*
 * Collects the details of a new contact and its first address and stores both together. initialise
 * has to run before the dialog is shown: it loads the lists, then fills the fields from the
 * configured defaults or from an existing contact, and the address, post code and notes setters
 * come after it. The loaded flag holds back the validation rules until that filling is done. save
 * checks the fields, the operator's level and a script's consent in that order, and only then
 * writes. After success the new ids are kept for the caller and the dialog closes; otherwise it
 * stays open with its entries.
 */
#include "contacts/contactadd.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>
#include <utility>

#include "contacts/addressfields.h"
#include "contacts/contactsdata.h"
#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "operators/operator.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "ui/controls.h"
#include "ui/scripthost.h"
#include "ui/topbar.h"
#include "ui/validate.h"
#include "values/texthelpers.h"
#include "values/utilities.h"

namespace {

const char* const kTemplateWarning =
    "This new contact is based on data from an existing contact but only the basic information above has been "
    "used.  This does not include advanced data such as attachments, credit data and previous addresses.";
const char* const kGiftAidNote = "Gift Aid donor addresses require at least an initial, surname and postal address.";
const char* const kStatusDenied =
    "Permission to set the requested contact status is denied.  This status' user level exceeds that of the "
    "current operator.";

// The static is made on first use, so registration does not depend on the order in which files are
// initialised. One opener serves all dialogs of this class.
TForm_ContactAdd::AddressLookupOpener& addressLookupOpener() {
  static TForm_ContactAdd::AddressLookupOpener opener;
  return opener;
}

void showError(QWidget* owner, const std::string& caption, const std::string& text) {
  showMessageBox(owner, caption, text, MsgIcon::Error);
}

// The text exactly as typed, spaces included; save uses trimEdit instead.
std::string lineText(const QLineEdit* edit) { return fromQ(edit->text()); }

// The position comes from the list's rows, so the list has to be loaded before anything is
// selected in it.
void selectId(QComboBox* box, const ComboBoxData& data, int id) { box->setCurrentIndex(data.indexOfId(id)); }

// Only notes the query and its two fields; loadLists fills the box later. The id field is what
// save stores, the text field what the operator sees.
void prepare(ComboBoxData& data, const char* query, const char* idField, const char* textField) {
  data.setQuery(query);
  data.setIdFieldName(idField);
  data.setTextFieldName(textField);
}

}  // namespace

void TForm_ContactAdd::setAddressLookupOpener(AddressLookupOpener opener) {
  addressLookupOpener() = std::move(opener);
}

// Builds the widgets, layouts and connections without filling any list; that waits for initialise,
// which can then be called afresh for each use.
TForm_ContactAdd::TForm_ContactAdd(QWidget* owner) : QDialog(owner) {
  setObjectName("Form_ContactAdd");
  setWindowTitle("Add Address/Contact");

  Frame_TopBar1 = new TFrame_TopBar(this);
  Frame_TopBar1->setObjectName("Frame_TopBar1");
  Frame_TopBar1->setColours(kTopBarHostColour, Qt::white);
  Frame_TopBar1->setCaption("Add Address/Contact");

  Edit_Contact_Phone = makeControl<QLineEdit>(this, "Edit_Contact_Phone");
  Edit_Contact_Mobile = makeControl<QLineEdit>(this, "Edit_Contact_Mobile");
  Edit_Contact_AlternatePhone = makeControl<QLineEdit>(this, "Edit_Contact_AlternatePhone");
  Edit_Contact_Email = makeControl<QLineEdit>(this, "Edit_Contact_Email");
  Memo_Contact_Notes = makeControl<QPlainTextEdit>(this, "Memo_Contact_Notes");
  ComboBox_GiftAidDonorType = makeControl<QComboBox>(this, "ComboBox_GiftAidDonorType");
  Edit_DefaultInvoiceRef = makeControl<QLineEdit>(this, "Edit_DefaultInvoiceRef");
  // Typed or pasted text beyond 24 characters is cut by the field itself, so save needs no length
  // check for it.
  Edit_DefaultInvoiceRef->setMaxLength(24);
  ComboBox_ContactType = makeControl<QComboBox>(this, "ComboBox_ContactType");
  ComboBox_ContactStatus = makeControl<QComboBox>(this, "ComboBox_ContactStatus");
  ComboBox_HearSource = makeControl<QComboBox>(this, "ComboBox_HearSource");
  ComboBox_GDPRStatus = makeControl<QComboBox>(this, "ComboBox_GDPRStatus");
  Edit_Title = makeControl<QLineEdit>(this, "Edit_Title");
  Edit_FirstName = makeControl<QLineEdit>(this, "Edit_FirstName");
  Edit_Surname = makeControl<QLineEdit>(this, "Edit_Surname");
  Edit_CompanyName = makeControl<QLineEdit>(this, "Edit_CompanyName");
  Memo_Address = makeControl<QPlainTextEdit>(this, "Memo_Address");
  // Tab moves on to the post code instead of putting a tab character into the stored address.
  Memo_Address->setTabChangesFocus(true);
  Edit_PostCode = makeControl<QLineEdit>(this, "Edit_PostCode");
  ComboBox_Region = makeControl<QComboBox>(this, "ComboBox_Region");
  Button_LookUpAddress = makeControl<QPushButton>(this, "Button_LookUpAddress", "Lookup Address");
  // Push buttons in a dialog are auto-default and take Enter when they have the focus; switched
  // off here so that Enter keeps meaning Save.
  Button_LookUpAddress->setAutoDefault(false);
  for (QComboBox* box : {ComboBox_GiftAidDonorType, ComboBox_ContactType, ComboBox_ContactStatus,
                         ComboBox_HearSource, ComboBox_GDPRStatus, ComboBox_Region})
    box->setMaxVisibleItems(12);

  // The indicator gets no field yet: applyContactTypeValidation ties it to its edit and its
  // limits. The dialog owns it as parent.
  auto makeIndicator = [this](const char* name) {
    auto* v = new TFrame_Validate(this);
    v->setObjectName(name);
    return v;
  };
  Frame_Validate_Title = makeIndicator("Frame_Validate_Title");
  Frame_Validate_FirstName = makeIndicator("Frame_Validate_FirstName");
  Frame_Validate_Surname = makeIndicator("Frame_Validate_Surname");
  Frame_Validate_CompanyName = makeIndicator("Frame_Validate_CompanyName");
  Frame_Validate_Address = makeIndicator("Frame_Validate_Address");
  Frame_Validate_PostCode = makeIndicator("Frame_Validate_PostCode");
  Frame_Validate_Phone = makeIndicator("Frame_Validate_Phone");
  Frame_Validate_Mobile = makeIndicator("Frame_Validate_Mobile");
  Frame_Validate_AlternatePhone = makeIndicator("Frame_Validate_AlternatePhone");

  Label_TemplateWarning = makeControl<QLabel>(this, "Label_TemplateWarning", kTemplateWarning);
  Label_TemplateWarning->setWordWrap(true);
  Label_GiftAidNote = makeControl<QLabel>(this, "Label_GiftAidNote", kGiftAidNote);
  Label_GiftAidNote->setWordWrap(true);
  Button_Save = makeControl<QPushButton>(this, "Button_Save", "Save");
  Button_Save->setDefault(true);
  Button_Cancel = makeControl<QPushButton>(this, "Button_Cancel", "Cancel");
  Button_Cancel->setAutoDefault(false);

  // Contact details on the left, the address on the right.
  auto* contact = new QGridLayout;
  int row = 0;
  // Takes the row counter by reference and advances it, so the order of the calls is the order on
  // screen. Fields without a validation indicator leave the third column empty.
  auto addRow = [](QGridLayout* grid, int& r, QWidget* owner, const char* caption, QWidget* field,
                   QWidget* indicator = nullptr) {
    grid->addWidget(new QLabel(caption, owner), r, 0);
    grid->addWidget(field, r, 1);
    if (indicator) grid->addWidget(indicator, r, 2);
    ++r;
  };
  addRow(contact, row, this, "Phone", Edit_Contact_Phone, Frame_Validate_Phone);
  addRow(contact, row, this, "Mobile", Edit_Contact_Mobile, Frame_Validate_Mobile);
  addRow(contact, row, this, "Alt Phone", Edit_Contact_AlternatePhone, Frame_Validate_AlternatePhone);
  addRow(contact, row, this, "E-mail", Edit_Contact_Email);
  addRow(contact, row, this, "Notes", Memo_Contact_Notes);
  addRow(contact, row, this, "Gift Aid Donor", ComboBox_GiftAidDonorType);
  addRow(contact, row, this, "Default Invoice Ref", Edit_DefaultInvoiceRef);
  addRow(contact, row, this, "Contact Type", ComboBox_ContactType);
  addRow(contact, row, this, "Contact Status", ComboBox_ContactStatus);
  addRow(contact, row, this, "Heard About Us", ComboBox_HearSource);
  addRow(contact, row, this, "GDPR Status", ComboBox_GDPRStatus);

  auto* address = new QGridLayout;
  // The counter is shared by both grids and starts again for the second one.
  row = 0;
  addRow(address, row, this, "Title", Edit_Title, Frame_Validate_Title);
  addRow(address, row, this, "First Name", Edit_FirstName, Frame_Validate_FirstName);
  addRow(address, row, this, "Surname", Edit_Surname, Frame_Validate_Surname);
  addRow(address, row, this, "Company", Edit_CompanyName, Frame_Validate_CompanyName);
  addRow(address, row, this, "Address", Memo_Address, Frame_Validate_Address);
  addRow(address, row, this, "Post Code", Edit_PostCode, Frame_Validate_PostCode);
  // Added without addRow, so the counter is advanced by hand. Title to Post Code fill rows 0 to 5,
  // the button takes row 6, Region row 7 and the note row 8; without the increment Region would
  // land on the button.
  address->addWidget(Button_LookUpAddress, row++, 1, Qt::AlignLeft);
  addRow(address, row, this, "Region", ComboBox_Region);
  address->addWidget(Label_GiftAidNote, row++, 0, 1, 3);

  auto* columns = new QHBoxLayout;
  columns->addLayout(contact, 1);
  columns->addLayout(address, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Button_Save);
  buttons->addWidget(Button_Cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Frame_TopBar1);
  layout->addLayout(columns, 1);
  layout->addWidget(Label_TemplateWarning);
  layout->addLayout(buttons);

  prepare(regions, "EXEC sp_regions_selectRegions", "RegionId", "RegionName");
  prepare(contactTypes, "EXEC sp_ContactTypes_selectContactTypeNames", "ContactTypeId", "ContactTypeName");
  prepare(contactStatuses, "EXEC sp_contactStatus_selectStatuses", "ContactStatusId", "StatusDescription");
  prepare(gdprStatuses, "EXEC sp_contactGDPRStatus_selectStatuses", "ContactGDPRStatusId", "ContactGDPRStatusName");
  prepare(hearSources, "EXEC sp_hearSources_selectSources", "HearSourceId", "HearSourceName");
  prepare(giftAidDonorTypes, "EXEC sp_giftAidDonorTypes_selectTypeNames", "GiftAidDonorTypeId",
          "GiftAidDonorTypeName");

  // Names, address and post code are each watched under their own kind of field. Phone numbers,
  // e-mail, notes and invoice reference are left out.
  auto* caseModes = new CaseModeKeyFilter(this);
  for (QLineEdit* name : {Edit_Title, Edit_FirstName, Edit_Surname, Edit_CompanyName})
    caseModes->watch(name, CaseModeField::Name);
  caseModes->watch(Memo_Address, CaseModeField::Address);
  caseModes->watch(Edit_PostCode, CaseModeField::PostCode);

  const std::pair<QLineEdit*, TFrame_Validate*> validated[] = {
      {Edit_Title, Frame_Validate_Title},         {Edit_FirstName, Frame_Validate_FirstName},
      {Edit_Surname, Frame_Validate_Surname},     {Edit_CompanyName, Frame_Validate_CompanyName},
      {Edit_PostCode, Frame_Validate_PostCode},   {Edit_Contact_Phone, Frame_Validate_Phone},
      {Edit_Contact_Mobile, Frame_Validate_Mobile}, {Edit_Contact_AlternatePhone, Frame_Validate_AlternatePhone}};
  // textChanged also fires for setText, so values filled in by a template or the address lookup
  // are checked just like typed ones.
  for (const auto& [edit, indicator] : validated)
    connect(edit, &QLineEdit::textChanged, indicator, &TFrame_Validate::validate);
  // Connected apart from the loop because the memo is another widget class with a signal of its
  // own.
  connect(Memo_Address, &QPlainTextEdit::textChanged, Frame_Validate_Address, &TFrame_Validate::validate);
  // Loading the list changes the index as well; applyContactTypeValidation ignores those calls
  // until loaded is set.
  connect(ComboBox_ContactType, &QComboBox::currentIndexChanged, this, [this] { applyContactTypeValidation(); });
  connect(Button_LookUpAddress, &QPushButton::clicked, this, [this] { lookupAddress(); });
  connect(Button_Save, &QPushButton::clicked, this, [this] { save(); });
  connect(Button_Cancel, &QPushButton::clicked, this, [this] { reject(); });
}

void TForm_ContactAdd::loadLists() {
  TDataModule_SQLServer& dm = mainDatabase();
  regions.loadFromQuery(dm, false, *ComboBox_Region, true);
  contactTypes.loadFromQuery(dm, false, *ComboBox_ContactType, true);
  // Still stands after loadTemplate when the template contact's row is not found; otherwise
  // initialise or the template selects again.
  selectId(ComboBox_ContactType, contactTypes, remoteOptions.DefaultContactTypeId);
  contactStatuses.loadFromQuery(dm, false, *ComboBox_ContactStatus, true);
  gdprStatuses.loadFromQuery(dm, false, *ComboBox_GDPRStatus, true);
  hearSources.loadFromQuery(dm, false, *ComboBox_HearSource, true);
  giftAidDonorTypes.loadFromQuery(dm, false, *ComboBox_GiftAidDonorType, true);
}

// Copies the contact's own fields and then one of its addresses. If either row is missing, that
// half of the form keeps what it had. Lists must be loaded already, as the ids are looked up in
// them.
void TForm_ContactAdd::loadTemplate(int contactId) {
  TDataModule_SQLServer& dm = mainDatabase();
  DataSet ds;
  if (dm.selectRow(ds, "select * from contacts where ContactId=?", {db::Value(contactId)})) {
    Edit_Contact_Phone->setText(toQ(ds.fieldByName("phone").asString()));
    Edit_Contact_Mobile->setText(toQ(ds.fieldByName("mobile").asString()));
    Edit_Contact_AlternatePhone->setText(toQ(ds.fieldByName("AlternatePhone").asString()));
    Edit_Contact_Email->setText(toQ(ds.fieldByName("email").asString()));
    setMemoText(Memo_Contact_Notes, ds.fieldByName("notes").asString());
    selectId(ComboBox_ContactType, contactTypes, ds.fieldByName("fkContactTypeId").asInteger());
    selectId(ComboBox_ContactStatus, contactStatuses, ds.fieldByName("fkContactStatusId").asInteger());
    selectId(ComboBox_GDPRStatus, gdprStatuses, ds.fieldByName("fkContactGDPRStatusId").asInteger());
    selectId(ComboBox_HearSource, hearSources, ds.fieldByName("fkHearSourceId").asInteger());
    selectId(ComboBox_GiftAidDonorType, giftAidDonorTypes, ds.fieldByName("fkGiftAidDonorTypeId").asInteger());
  }
  // The same data set serves the address query next, so the contact's row is released first.
  ds.close();
  // Only the first address by SortOrder is copied: of addresses with orders 3, 1 and 2 the one
  // with 1 is taken.
  if (dm.selectRow(ds, "select top 1 * from addresses where fkContactId=? order by SortOrder",
                   {db::Value(contactId)})) {
    Edit_Title->setText(toQ(ds.fieldByName("title").asString()));
    Edit_FirstName->setText(toQ(ds.fieldByName("FirstName").asString()));
    Edit_Surname->setText(toQ(ds.fieldByName("surname").asString()));
    Edit_CompanyName->setText(toQ(ds.fieldByName("CompanyName").asString()));
    setMemoText(Memo_Address, ds.fieldByName("address").asString());
    Edit_PostCode->setText(toQ(ds.fieldByName("PostCode").asString()));
    selectId(ComboBox_Region, regions, ds.fieldByName("fkRegionId").asInteger());
  }
}

void TForm_ContactAdd::initialise(int templateContactId) {
  // Must come before loadLists: filling the contact type box fires its change signal, and the
  // rules would otherwise be set up from a half-loaded form.
  loaded = false;
  // Reset so that a reused dialog cannot hand out the ids of an earlier contact after a cancel.
  newContactId = -1;
  newAddressId = -1;
  // Needs both the post code lookup to be enabled and a dialog registered for it.
  Button_LookUpAddress->setEnabled(isPAFEnabled() && static_cast<bool>(addressLookupOpener()));
  // Cleared for both ways of filling, since loadTemplate does not copy the reference.
  Edit_DefaultInvoiceRef->clear();
  loadLists();
  if (templateContactId == -1) {
    Label_TemplateWarning->hide();
    for (QLineEdit* e : {Edit_Contact_Phone, Edit_Contact_Mobile, Edit_Contact_AlternatePhone, Edit_Contact_Email,
                         Edit_Title, Edit_FirstName, Edit_Surname, Edit_CompanyName, Edit_PostCode})
      e->clear();
    Memo_Contact_Notes->clear();
    Memo_Address->clear();
    selectId(ComboBox_ContactType, contactTypes, remoteOptions.DefaultContactTypeId);
    selectId(ComboBox_ContactStatus, contactStatuses, remoteOptions.DefaultContactStatusId);
    selectId(ComboBox_GDPRStatus, gdprStatuses, remoteOptions.DefaultContactGDPRStatusId);
    selectId(ComboBox_HearSource, hearSources, remoteOptions.DefaultHearSourceId);
    // The donor type starts at id 1, fixed here, while the other selections take their defaults
    // from the options.
    selectId(ComboBox_GiftAidDonorType, giftAidDonorTypes, 1);
    selectId(ComboBox_Region, regions, remoteOptions.DefaultRegionId);
  } else {
    Label_TemplateWarning->show();
    loadTemplate(templateContactId);
  }
  loaded = true;
  // Has to follow loaded = true, or it would return at once and the indicators would have no
  // limits for this contact type.
  applyContactTypeValidation();
  // Raised after the fields are filled and the rules set, so a script finds the form in its
  // finished state.
  callScriptEvent("onContactAddLoaded", {getScriptWindowHandle(this)});
  saved = false;
}

// These setters replace the whole field. Call them after initialise, which clears or overwrites
// the same fields.
void TForm_ContactAdd::setAddress(const std::string& text) { setMemoText(Memo_Address, text); }
void TForm_ContactAdd::setPostCode(const std::string& text) { Edit_PostCode->setText(toQ(text)); }
void TForm_ContactAdd::setNotes(const std::string& text) { setMemoText(Memo_Contact_Notes, text); }

// Runs once at the end of initialise and again whenever the contact type changes, because the type
// decides which name and address fields are required.
void TForm_ContactAdd::applyContactTypeValidation() {
  if (!loaded) return;
  // The six lengths come in the order title, first name, surname, company, address, post code. A
  // result of 0, 1, 2, 0, 5, 0 would hand the surname a minimum of 2 and the address one of 5.
  const std::array<int, 6> minimum = contactTypeMinimumLengths(contactTypes.getSelectedId(*ComboBox_ContactType));
  Frame_Validate_Title->setup(Edit_Title, "Title", 1, minimum[0]);
  Frame_Validate_FirstName->setup(Edit_FirstName, "First Name", 1, minimum[1]);
  Frame_Validate_Surname->setup(Edit_Surname, "Surname", 1, minimum[2]);
  Frame_Validate_CompanyName->setup(Edit_CompanyName, "Company Name", 1, minimum[3]);
  Frame_Validate_Address->setup(Memo_Address, "Address", 1, minimum[4]);
  Frame_Validate_PostCode->setup(Edit_PostCode, "Post Code", 1, minimum[5]);
  // The three phone numbers have the same limits for every contact type, with 0 as the minimum.
  Frame_Validate_Phone->setup(Edit_Contact_Phone, "Phone", 2, 0);
  Frame_Validate_Mobile->setup(Edit_Contact_Mobile, "Mobile", 2, 0);
  Frame_Validate_AlternatePhone->setup(Edit_Contact_AlternatePhone, "Alternate Phone", 2, 0);
}

// Starts the lookup from the post code as typed. Cancelling leaves the form untouched.
void TForm_ContactAdd::lookupAddress() {
  const AddressLookupOpener& opener = addressLookupOpener();
  if (!opener) return;  // no lookup dialog: nothing is found
  const std::optional<paf::PAFRecord_t> chosen = opener(this, lineText(Edit_PostCode));
  if (!chosen) return;
  const LookedUpAddress found = lookedUpAddress(*chosen);
  // Company, address and post code are all replaced, so a result without a company name empties
  // that field. The person's name and the region are kept.
  Edit_CompanyName->setText(toQ(found.companyName));
  setMemoText(Memo_Address, found.address);
  Edit_PostCode->setText(toQ(found.postCode));
}

void TForm_ContactAdd::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Set after the base class has handled the event, so each time the dialog is shown typing starts
  // at the title.
  Edit_Title->setFocus();
}

// A field nobody has touched fires no textChanged, so its indicator may not reflect the current
// rules; save calls this before it asks any of them.
void TForm_ContactAdd::validateAll() {
  for (TFrame_Validate* v : {Frame_Validate_Title, Frame_Validate_FirstName, Frame_Validate_Surname,
                             Frame_Validate_CompanyName, Frame_Validate_Address, Frame_Validate_PostCode,
                             Frame_Validate_Phone, Frame_Validate_Mobile, Frame_Validate_AlternatePhone})
    v->validate();
}

// Each refusal returns without closing the dialog, so the operator can correct the entry and press
// Save again. Nothing is written before createContact.
void TForm_ContactAdd::save() {
  try {
    const std::string title = trimEdit(Edit_Title);
    const std::string firstName = trimEdit(Edit_FirstName);
    const std::string surname = trimEdit(Edit_Surname);
    const std::string companyName = trimEdit(Edit_CompanyName);
    const std::string address = trimMemo(Memo_Address);
    const std::string postCode = trimEdit(Edit_PostCode);
    const std::string phone = trimEdit(Edit_Contact_Phone);
    const std::string mobile = trimEdit(Edit_Contact_Mobile);
    const std::string alternatePhone = trimEdit(Edit_Contact_AlternatePhone);
    const std::string invoiceRef = trimEdit(Edit_DefaultInvoiceRef);
    validateAll();

    // All failures are gathered into one message, a line for each field, so the operator sees them
    // together and not one per attempt.
    std::string failures;
    for (const TFrame_Validate* v : {Frame_Validate_Title, Frame_Validate_FirstName, Frame_Validate_Surname,
                                     Frame_Validate_CompanyName, Frame_Validate_Address, Frame_Validate_PostCode,
                                     Frame_Validate_Phone, Frame_Validate_Mobile, Frame_Validate_AlternatePhone})
      if (!v->isValid()) failures += v->getValidationMessage() + "\r\n";
    if (!failures.empty()) {
      showError(this, "Data validation failed", failures);
      return;
    }

    // Read once, so the status checked against the operator's level is the very one passed to
    // createContact.
    const int statusId = contactStatuses.getSelectedId(*ComboBox_ContactStatus);
    // A status that is not found, or has no level, counts as level 0.
    const int statusLevel = static_cast<int>(
        mainDatabase().selectInteger("select UserLevel from ContactStatus where ContactStatusId=?", {db::Value(statusId)})
            .value_or(0));
    // An equal level is enough: an operator of level 3 may set a status of level 3 but not one of
    // level 4.
    if (currentOperator.getUserLevel() < statusLevel) {
      showError(this, "Cannot Set Status", kStatusDenied);
      return;
    }

    // A script can stop the save by answering false. It is asked after the built-in checks and
    // before the write, so it sees only entries that passed them.
    if (!callScriptEventBool("onContactAddSave", {getScriptWindowHandle(this)})) return;

    // Local until createContact succeeds, so a failed attempt leaves newContactId and newAddressId
    // at -1.
    int contactId = -1;
    int addressId = -1;
    // E-mail and notes are passed as typed, without trimming. The memo gives line feeds alone, and
    // they are stored as CR LF pairs: "a\nb" becomes "a\r\nb".
    if (!createContact(phone, mobile, alternatePhone, fromQ(Edit_Contact_Email->text()),
                       replaceAll(fromQ(Memo_Contact_Notes->toPlainText()), "\n", "\r\n"),
                       contactTypes.getSelectedId(*ComboBox_ContactType), statusId,
                       gdprStatuses.getSelectedId(*ComboBox_GDPRStatus), hearSources.getSelectedId(*ComboBox_HearSource),
                       giftAidDonorTypes.getSelectedId(*ComboBox_GiftAidDonorType), invoiceRef, title, firstName, surname,
                       companyName, address, postCode, regions.getSelectedId(*ComboBox_Region), contactId, addressId))
      return;  // createContact has said why
    newContactId = contactId;
    newAddressId = addressId;
    // The contact exists by now, so the script gets real ids; it runs while the dialog is still
    // open.
    callScriptEvent("onContactAddSaved", {contactId, addressId});
    saved = true;
    // Comes last, so the ids and the saved flag are in place when the caller's modal call returns.
    accept();
  } catch (const DatabaseError& e) {
    // The dialog stays open with its entries after a database error.
    showError(this, "", e.what());
  }
}
