/*
 * Adds or edits one row of the addresses table in a modal dialog. editAddress builds the dialog,
 * loads a row, shows it and hands back the row's id only when it was saved. Loading opens a
 * RecordEditor in record_ and copies its fields into the controls; saving checks the controls,
 * writes them back through the same record_ and posts it. A set record_ means that a row is open,
 * and editing_ tells a stored row from a new one. The validation rules and the region list must be
 * ready before the row reaches the controls, so loadAddress keeps a fixed order of steps.
 */
#include "contacts/addressedit.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QVBoxLayout>

#include <array>
#include <utility>

#include "contacts/addressfields.h"
#include "contacts/addresspickerframe.h"
#include "contacts/contactsdata.h"
#include "core/audittext.h"
#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "operators/operator.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "ui/controls.h"
#include "ui/topbar.h"
#include "ui/validate.h"
#include "ui/windowplace.h"
#include "values/datetime.h"
#include "values/utilities.h"

namespace {

// Shown only when a new address took its names from an earlier address of the contact; otherwise
// loadAddress leaves the label hidden.
const char* const kPrimaryNameMessage =
    "Name and company name details for this new address have been prefilled from contact's primary name.  If the "
    "name has changed simply alter the fields below.";
const char* const kEditWarning =
    "Do not alter this address if this contact has moved to a new address as previous data will be affected.  If "
    "the contact has moved, please create a new additional address.";
const char* const kEditWarningLink = "Click here to create a new address for this contact";
constexpr int kMinimumLength = 1;  // the indicators' rule

// The opener sits in a function's static, so it exists from the first call whatever the order in
// which other statics are set up. It is empty until setAddressLookupOpener fills it, and the
// lookup button stays disabled while it is.
TForm_AddressEdit::AddressLookupOpener& addressLookupOpener() {
  static TForm_AddressEdit::AddressLookupOpener opener;
  return opener;
}

void showError(QWidget* owner, const std::string& caption, const std::string& text) {
  showMessageBox(owner, caption, text, MsgIcon::Error);
}

}  // namespace

// The button's state is worked out in loadAddress, so a new opener enables or disables it from the
// next load on.
void TForm_AddressEdit::setAddressLookupOpener(AddressLookupOpener opener) {
  addressLookupOpener() = std::move(opener);
}

// The picker gets a plain function, and each call of it builds its own dialog, so no dialog has to
// outlive the registration.
void TForm_AddressEdit::registerWithAddressFrame() { TFrame_AddressPicker::setAddressEditorOpener(&editAddress); }

// An addressId of -1 asks for a new address. The result is empty when the load failed or the user
// cancelled. The id returned can differ from the one passed in: -1 comes back as the inserted
// row's id, and a user who opens address 57 but follows the link to a new address gets the new
// row's id.
std::optional<int> editAddress(QWidget* owner, int addressId, int contactId) {
  TForm_AddressEdit dialog(owner);
  // loadAddress has already told the user what went wrong, so a failed load ends here without a
  // second message.
  if (!dialog.loadAddress(addressId, contactId)) return std::nullopt;
  showModal(dialog);
  if (!dialog.wasSaved()) return std::nullopt;
  return dialog.getAddressId();
}

TForm_AddressEdit::TForm_AddressEdit(QWidget* owner) : QDialog(owner) {
  setObjectName("Form_AddressEdit");
  setWindowTitle("Edit Address");

  Frame_TopBar1 = makeControl<TFrame_TopBar>(this, "Frame_TopBar1");
  Frame_TopBar1->setColours(kTopBarHostColour, Qt::white);

  Panel_EditWarning = makeControl<QFrame>(this, "Panel_EditWarning");
  Label_EditWarningText = makeControl<QLabel>(Panel_EditWarning, "Label_EditWarningText", kEditWarning);
  Label_EditWarningText->setWordWrap(true);
  // The link's target is never followed: linkActivated runs the handler, which ignores it and
  // loads a new address.
  Label_EditWarningLink = makeControl<QLabel>(Panel_EditWarning, "Label_EditWarningLink",
                                              QString("<a href=\"new\">%1</a>").arg(kEditWarningLink));
  Label_EditWarningLink->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  auto* warning = new QVBoxLayout(Panel_EditWarning);
  warning->addWidget(Label_EditWarningText);
  warning->addWidget(Label_EditWarningLink);

  Label_PrimaryNameMessage = makeControl<QLabel>(this, "Label_PrimaryNameMessage", kPrimaryNameMessage);
  Label_PrimaryNameMessage->setWordWrap(true);

  DBEdit_Title = makeControl<QLineEdit>(this, "DBEdit_Title");
  DBEdit_FirstName = makeControl<QLineEdit>(this, "DBEdit_FirstName");
  DBEdit_Surname = makeControl<QLineEdit>(this, "DBEdit_Surname");
  DBEdit_CompanyName = makeControl<QLineEdit>(this, "DBEdit_CompanyName");
  DBMemo_Address = makeControl<QPlainTextEdit>(this, "DBMemo_Address");
  // Tab moves on to the next field instead of putting a tab character into the address.
  DBMemo_Address->setTabChangesFocus(true);
  DBMemo_Address->setFixedHeight(96);
  DBEdit_PostCode = makeControl<QLineEdit>(this, "DBEdit_PostCode");
  DBLookupComboBox_Region = makeControl<QComboBox>(this, "DBLookupComboBox_Region");
  DBLookupComboBox_Region->setMaxVisibleItems(12);
  Button_LookUpAddress = makeControl<QPushButton>(this, "Button_LookUpAddress", "Lookup Address");
  // Push buttons in a QDialog are auto-default, so a focused one would take over the Enter key.
  // Turning this off here and on Cancel leaves Enter with Save.
  Button_LookUpAddress->setAutoDefault(false);
  Button_LookUpAddress->setEnabled(false);

  Frame_Validate_Title = makeControl<TFrame_Validate>(this, "Frame_Validate_Title");
  Frame_Validate_FirstName = makeControl<TFrame_Validate>(this, "Frame_Validate_FirstName");
  Frame_Validate_Surname = makeControl<TFrame_Validate>(this, "Frame_Validate_Surname");
  Frame_Validate_CompanyName = makeControl<TFrame_Validate>(this, "Frame_Validate_CompanyName");
  Frame_Validate_Address = makeControl<TFrame_Validate>(this, "Frame_Validate_Address");
  Frame_Validate_PostCode = makeControl<TFrame_Validate>(this, "Frame_Validate_PostCode");

  Button_Save = makeControl<QPushButton>(this, "Button_Save", "Save");
  Button_Save->setDefault(true);
  Button_Cancel = makeControl<QPushButton>(this, "Button_Cancel", "Cancel");
  Button_Cancel->setAutoDefault(false);
  StatusBar1 = makeControl<QStatusBar>(this, "StatusBar1");
  StatusBar1->setSizeGripEnabled(false);
  StatusBar1_Panel1 = makeControl<QLabel>(StatusBar1, "StatusBar1_Panel1");
  StatusBar1->addWidget(StatusBar1_Panel1, 1);

  auto* fields = new QGridLayout;
  int row = 0;
  // Takes row by reference, so it may only be called while the constructor runs. The lookup button
  // below advances the same counter: Post Code is in row 5, the button in row 6 and Region in row
  // 7. Region has no indicator and passes nullptr.
  auto addRow = [this, fields, &row](const char* caption, QWidget* field, QWidget* indicator) {
    fields->addWidget(new QLabel(caption, this), row, 0, Qt::AlignTop);
    fields->addWidget(field, row, 1);
    if (indicator) fields->addWidget(indicator, row, 2, Qt::AlignTop);
    ++row;
  };
  addRow("Title", DBEdit_Title, Frame_Validate_Title);
  addRow("First Name", DBEdit_FirstName, Frame_Validate_FirstName);
  addRow("Surname", DBEdit_Surname, Frame_Validate_Surname);
  addRow("Company", DBEdit_CompanyName, Frame_Validate_CompanyName);
  addRow("Address", DBMemo_Address, Frame_Validate_Address);
  addRow("Post Code", DBEdit_PostCode, Frame_Validate_PostCode);
  fields->addWidget(Button_LookUpAddress, row++, 1, Qt::AlignLeft);
  addRow("Region", DBLookupComboBox_Region, nullptr);
  fields->setColumnMinimumWidth(1, 320);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Button_Save);
  buttons->addWidget(Button_Cancel);
  auto* body = new QVBoxLayout;
  body->setContentsMargins(8, 4, 8, 4);
  // loadAddress shows or hides these two labels' areas. A hidden widget takes no room in the
  // layout, so the dialog's height follows.
  body->addWidget(Panel_EditWarning);
  body->addWidget(Label_PrimaryNameMessage);
  body->addLayout(fields);
  body->addLayout(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(Frame_TopBar1);
  layout->addLayout(body);
  layout->addWidget(StatusBar1);
  // A fixed-size dialog: as large as its controls ask.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Only the query and its column names are given here; loadAddress fills the combo box, so each
  // load reads the regions afresh.
  regions_.setQuery("select * from regions order by RegionName");
  regions_.setIdFieldName("RegionId");
  regions_.setTextFieldName("RegionName");

  auto* caseModes = new CaseModeKeyFilter(this);
  for (QLineEdit* name : {DBEdit_Title, DBEdit_FirstName, DBEdit_Surname, DBEdit_CompanyName})
    caseModes->watch(name, CaseModeField::Name);
  caseModes->watch(DBMemo_Address, CaseModeField::Address);
  caseModes->watch(DBEdit_PostCode, CaseModeField::PostCode);

  // Every change of text runs the indicator, including the setText calls of showRow and of the
  // address lookup. The memo is connected separately because it is not a QLineEdit.
  const std::pair<QLineEdit*, TFrame_Validate*> validated[] = {{DBEdit_Title, Frame_Validate_Title},
                                                               {DBEdit_FirstName, Frame_Validate_FirstName},
                                                               {DBEdit_Surname, Frame_Validate_Surname},
                                                               {DBEdit_CompanyName, Frame_Validate_CompanyName},
                                                               {DBEdit_PostCode, Frame_Validate_PostCode}};
  for (const auto& [edit, indicator] : validated)
    connect(edit, &QLineEdit::textChanged, indicator, &TFrame_Validate::validate);
  connect(DBMemo_Address, &QPlainTextEdit::textChanged, Frame_Validate_Address, &TFrame_Validate::validate);
  connect(Label_EditWarningLink, &QLabel::linkActivated, this, [this] { Label_EditWarningLinkClick(); });
  connect(Button_LookUpAddress, &QPushButton::clicked, this, [this] { Button_LookUpAddressClick(); });
  connect(Button_Save, &QPushButton::clicked, this, [this] { Button_SaveClick(); });
  connect(Button_Cancel, &QPushButton::clicked, this, [this] { Button_CancelClick(); });
}

TForm_AddressEdit::~TForm_AddressEdit() = default;

// ---- loading ----

void TForm_AddressEdit::setUpValidation() {
  // A missing contact or type asks for nothing.
  const std::optional<int64_t> typeId =
      mainDatabase().selectInteger("select fkContactTypeId from contacts where ContactId=?", {db::Value(contactId_)});
  // The order of the six entries matters: title, first name, surname, company, address, post code,
  // as the setup calls below read them. A contact without a type is looked up as -1.
  const std::array<int, 6> minimum = contactTypeMinimumLengths(typeId ? static_cast<int>(*typeId) : -1);
  Frame_Validate_Title->setup(DBEdit_Title, "Title", kMinimumLength, minimum[0]);
  Frame_Validate_FirstName->setup(DBEdit_FirstName, "First Name", kMinimumLength, minimum[1]);
  Frame_Validate_Surname->setup(DBEdit_Surname, "Surname", kMinimumLength, minimum[2]);
  Frame_Validate_CompanyName->setup(DBEdit_CompanyName, "Company Name", kMinimumLength, minimum[3]);
  Frame_Validate_Address->setup(DBMemo_Address, "Address", kMinimumLength, minimum[4]);
  Frame_Validate_PostCode->setup(DBEdit_PostCode, "Post Code", kMinimumLength, minimum[5]);
}

// Fills a new row's names and region from the contact's first address. The lowest SortOrder wins
// and AddressId settles ties: of ids 40 and 12, both with SortOrder 1, row 12 is taken. The
// address text and post code are not copied. It writes to record_, so the row must have been
// appended before.
void TForm_AddressEdit::prefillFromPrimaryAddress() {
  DataSet ds;
  if (mainDatabase().selectRow(ds,
                               "select top 1 title, FirstName, surname, CompanyName, fkRegionId from addresses "
                               "where fkContactId=? order by SortOrder, AddressId",
                               {db::Value(contactId_)})) {
    for (const char* field : {"title", "FirstName", "surname", "CompanyName"})
      record_->setValue(field, db::Value(ds.fieldByName(field).asString()));
    record_->setValue("fkRegionId", db::Value(ds.fieldByName("fkRegionId").asInteger()));
    Label_PrimaryNameMessage->show();
    return;
  }
  // A contact with no address yet starts with empty names, and the message about prefilled names
  // stays hidden.
  for (const char* field : {"title", "FirstName", "surname", "CompanyName"}) record_->setValue(field, db::Value(""));
  // A default region that is not in the list leaves the column's own default.
  if (regions_.indexOfId(remoteOptions.DefaultRegionId) >= 0)
    record_->setValue("fkRegionId", db::Value(remoteOptions.DefaultRegionId));
}

// Copies the open row into the controls; record_ must be set.
void TForm_AddressEdit::showRow() {
  DBEdit_Title->setText(toQ(record_->asString("title")));
  DBEdit_FirstName->setText(toQ(record_->asString("FirstName")));
  DBEdit_Surname->setText(toQ(record_->asString("surname")));
  DBEdit_CompanyName->setText(toQ(record_->asString("CompanyName")));
  setMemoText(DBMemo_Address, record_->asString("address"));
  DBEdit_PostCode->setText(toQ(record_->asString("PostCode")));
  // A null region selects nothing, which Save later reads as no choice.
  DBLookupComboBox_Region->setCurrentIndex(
      record_->isNull("fkRegionId") ? -1 : regions_.indexOfId(static_cast<int>(record_->asLargeInt("fkRegionId"))));
  // setText leaves the cursor at the end, which would scroll a long value so that its beginning is
  // out of sight.
  for (QLineEdit* edit : {DBEdit_Title, DBEdit_FirstName, DBEdit_Surname, DBEdit_CompanyName, DBEdit_PostCode})
    edit->setCursorPosition(0);
  // Run by hand because setText emits no textChanged when the text stays the same, as when an
  // empty field is loaded into an empty control, though the minimum lengths may have just changed.
  for (TFrame_Validate* v : {Frame_Validate_Title, Frame_Validate_FirstName, Frame_Validate_Surname,
                             Frame_Validate_CompanyName, Frame_Validate_Address, Frame_Validate_PostCode})
    v->validate();
}

// Opens address addressId, or a new row for contactId when it is -1. Returns false after showing
// the reason, with no row open. It can run twice in one dialog, first from editAddress and then
// from the warning's link, so it resets the id, the flags, the captions and the panels each time.
bool TForm_AddressEdit::loadAddress(int addressId, int contactId) {
  closeRow();
  addressId_ = addressId;
  contactId_ = contactId;
  saved_ = false;
  found_ = false;
  // Both are needed: the PAF feature switched on and an opener to call.
  Button_LookUpAddress->setEnabled(isPAFEnabled() && static_cast<bool>(addressLookupOpener()));
  try {
    setUpValidation();
    Label_PrimaryNameMessage->hide();
    // Filled before the row is read, since prefillFromPrimaryAddress checks the default region
    // against this list and showRow finds the row's region in it.
    regions_.loadFromQuery(mainDatabase(), false, *DBLookupComboBox_Region, false);
    record_ = std::make_unique<RecordEditor>(mainDatabase().openSession(), "addresses", "AddressId");
    std::string caption;
    if (addressId == -1) {
      caption = "New Address";
      editing_ = false;
      record_->append();
      record_->setValue("address", db::Value(""));
      record_->setValue("PostCode", db::Value(""));
      // Only a new row is tied to the contact here. For a stored one contactId serves the minimum
      // lengths, the activity log and the link to a new address.
      record_->setValue("fkContactId", db::Value(contactId));
      record_->setValue("system", db::Value(false));
      prefillFromPrimaryAddress();
      StatusBar1_Panel1->setText("New Address");
    } else {
      caption = "Edit Address";
      editing_ = true;
      if (!record_->open(addressId)) {
        record_.reset();
        showError(this, "Address Not Found", "The address was not found in the database.");
        return false;
      }
      StatusBar1_Panel1->setText(toQ(makeAuditText(
          static_cast<int>(record_->asLargeInt("AddressAddedByOperatorId")), record_->asDateTime("AddressAddedDate"),
          static_cast<int>(record_->asLargeInt("AddressEditedByOperatorId")),
          record_->asDateTime("AddressEditedDate"))));
    }
    setWindowTitle(toQ(caption));
    Frame_TopBar1->setCaption(caption);
    Panel_EditWarning->setVisible(editing_);
    showRow();
  } catch (const DatabaseError& e) {
    // Without a record, Save returns at its first check and nothing can be written from a
    // half-loaded form.
    record_.reset();
    showError(this, "Cannot Load Address", std::string("The address could not be loaded.\n\n") + e.what());
    return false;
  }
  // Set only after every step has succeeded; showEvent closes a dialog where it is still false.
  found_ = true;
  return true;
}

void TForm_AddressEdit::closeRow() { record_.reset(); }

// ---- handlers ----

void TForm_AddressEdit::Label_EditWarningLinkClick() {
  // The edits of the present address are dropped with its row.
  loadAddress(-1, contactId_);
}

void TForm_AddressEdit::Button_LookUpAddressClick() {
  // Tested again although the button is disabled without an opener, since the handler would
  // otherwise call an empty one.
  const AddressLookupOpener& opener = addressLookupOpener();
  if (!opener) return;
  const std::optional<paf::PAFRecord_t> chosen = opener(this, fromQ(DBEdit_PostCode->text()));
  if (!chosen) return;
  // Nothing is stored until Save.
  const LookedUpAddress found = lookedUpAddress(*chosen);
  // Overwrites company, address and post code in the controls; title, names and region keep what
  // the user had.
  DBEdit_CompanyName->setText(toQ(found.companyName));
  setMemoText(DBMemo_Address, found.address);
  DBEdit_PostCode->setText(toQ(found.postCode));
}

// Checks the trimmed texts, then stamps, fills and posts the row, and closes the dialog only on
// success. After a failed check or a database error the dialog stays open with the typed text.
void TForm_AddressEdit::Button_SaveClick() {
  if (!record_) return;
  const std::string title = trimEdit(DBEdit_Title);
  const std::string firstName = trimEdit(DBEdit_FirstName);
  const std::string surname = trimEdit(DBEdit_Surname);
  const std::string companyName = trimEdit(DBEdit_CompanyName);
  const std::string address = trimMemo(DBMemo_Address);
  const std::string postCode = trimEdit(DBEdit_PostCode);

  // The failures are gathered, one per line, so that the user sees them all in one message.
  std::string failures;
  for (TFrame_Validate* v : {Frame_Validate_Title, Frame_Validate_FirstName, Frame_Validate_Surname,
                             Frame_Validate_CompanyName, Frame_Validate_Address, Frame_Validate_PostCode}) {
    v->validate();
    if (!v->isValid()) failures += v->getValidationMessage() + "\r\n";
  }
  if (!failures.empty()) return showError(this, "Validation Failed", failures);

  // Both are built from the same trimmed values that are stored below, so the calc_ columns agree
  // with the fields written in the same post. An empty result stops the save even for a contact
  // type that demands no field.
  const std::string fullName = composeFullName(title, firstName, surname);
  const std::string nameAndAddress = composeNameAndAddress(fullName, companyName, address, postCode);
  if (nameAndAddress.empty())
    return showError(this, "No Name or Address",
                     "No names or addresses entered, please enter either a name or address.");

  try {
    const DateTime now = DateTime::now();
    const int operatorId = currentOperator.getOperatorId();
    // The added stamp belongs to new rows alone. The edited stamp is written on every save and
    // shares the same moment, so a new row has equal added and edited dates.
    if (!editing_) {
      record_->setValue("AddressAddedByOperatorId", db::Value(operatorId));
      record_->setDateTime("AddressAddedDate", now);
    }
    record_->setValue("AddressEditedByOperatorId", db::Value(operatorId));
    record_->setDateTime("AddressEditedDate", now);
    // A field written only when its text changed: a stored address with bare line feeds keeps them.
    auto setText = [this](const char* field, const std::string& text) {
      // Line ends are levelled before comparing: a stored "1 High St\nLeeds" equals "1 High
      // St\r\nLeeds" from the memo and is left alone. New rows and null columns skip the
      // comparison, so an empty control turns a null into an empty string.
      if (!record_->isNew() && !record_->isNull(field) &&
          replaceAll(record_->asString(field), "\r\n", "\n") == replaceAll(text, "\r\n", "\n"))
        return;
      record_->setValue(field, db::Value(text));
    };
    setText("title", title);
    setText("FirstName", firstName);
    setText("surname", surname);
    setText("CompanyName", companyName);
    setText("address", address);
    setText("PostCode", postCode);
    // With no region chosen the column is left as it is, not cleared.
    const int regionId = regions_.getSelectedId(*DBLookupComboBox_Region);
    if (regionId != -1) record_->setValue("fkRegionId", db::Value(regionId));
    record_->setValue("calc_FullName", db::Value(fullName));
    record_->setValue("calc_NameAndAddress", db::Value(nameAndAddress));
    // The new row is known by the identity its insert made, never by its text.
    addressId_ = static_cast<int>(record_->post());
  } catch (const DatabaseError& e) {
    if (!editing_) addressId_ = -1;
    return showError(this, "Cannot Save Address", std::string("The address could not be saved.\n\n") + e.what());
  }
  // Reached only when post returned without an error; the activity log likewise records only
  // addresses that were stored.
  saved_ = true;
  if (remoteOptions.LogActivity)
    currentOperator.logActivity(std::string(editing_ ? "Edited address for contact " : "Added address for contact ") +
                                std::to_string(readContactNumber(contactId_)));
  accept();
}

// Escape and the window's close button also go through reject, so they end the same way.
void TForm_AddressEdit::Button_CancelClick() { reject(); }

// ---- life cycle ----

void TForm_AddressEdit::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A spontaneous show comes from the window system, such as restoring a minimised window; it must
  // not move the dialog or take the focus from the field in use.
  if (event->spontaneous()) return;
  // The close is queued because done would hide the dialog while it is still being shown.
  // editAddress does not get this far after a failed load.
  if (!found_) {
    // Nothing to edit: the dialog closes once it has appeared, writing nothing.
    QMetaObject::invokeMethod(this, [this] { done(Rejected); }, Qt::QueuedConnection);
    return;
  }
  centreOverOwner(this, parentWidget());
  DBEdit_Title->setFocus();
}

// accept and reject both end here, so the row is released however the dialog closes. After Save
// the row has already been posted, and addressId_ outlives the record for editAddress to read.
void TForm_AddressEdit::done(int result) {
  // A row that was not posted is dropped with it.
  closeRow();
  QDialog::done(result);
}
