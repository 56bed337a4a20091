/*
 * Shows one stored address of a contact inside a host screen and lets the operator replace, edit,
 * clear or view it. The shared state is addressId: a handler that changes the reference stores the
 * new id and calls refresh, which rereads the database and repaints the memo and the status line.
 * The three dialogs it can open are held as callbacks in function-local statics, shared by all
 * frames of the process. Database errors raised during a refresh end in a message box and leave
 * addressId alone.
 */
#include "contacts/addresspickerframe.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

#include "contacts/addressmap.h"
#include "contacts/contactbalances.h"
#include "contacts/contactsdata.h"
#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "database/databaseerror.h"
#include "operators/operator.h"
#include "platform/messagebox.h"
#include "platform/qtext.h"
#include "ui/controls.h"
#include "values/currencytext.h"

namespace {

const char* const kAccessDenied =
    "Access denied to current operator, please contact your network administrator or supervisor.";
// Put above the address in the memo by refreshFromDatabase; it is display text only, and
// getNameAndAddress reads the database, so it never returns this line.
const char* const kFlagLine = "* CONTACT FLAGGED SEE NOTES *";
// The one value of fkGiftAidDonorTypeId that adds the donor mark to the status line.
constexpr int kGiftAidDonorType = 3;

// A static inside the function is made on first use, so an opener may be registered from another
// file's static initialiser without depending on the order in which files are initialised. The
// reference returned is what the setter assigns through.
TFrame_AddressPicker::AddressPickerOpener& addressPickerOpener() {
  static TFrame_AddressPicker::AddressPickerOpener opener;
  return opener;
}
TFrame_AddressPicker::AddressEditorOpener& addressEditorOpener() {
  static TFrame_AddressPicker::AddressEditorOpener opener;
  return opener;
}
TFrame_AddressPicker::ContactEditorOpener& contactEditorOpener() {
  static TFrame_AddressPicker::ContactEditorOpener opener;
  return opener;
}

// Returns nothing, so a void handler can report and leave in one statement: return showError(...).
void showError(QWidget* owner, const std::string& caption, const std::string& text) {
  showMessageBox(owner, caption, text, MsgIcon::Error);
}

// The window in front, which owns the boxes that are not the frame's own.
QWidget* foregroundWindow() { return QApplication::activeWindow(); }

// Opens ds on the procedure call with the address id; true when it holds a row. A closed
// database or a failed statement is reported by the data module and gives false.
bool selectForAddress(DataSet& ds, const char* call, int addressId) {
  // Without a data module there is nothing to report through, so this case gives false with no
  // message.
  if (!DataModule_SQLServer) return false;
  // The order of the two tests matters: eof is asked only after the query has run successfully.
  return DataModule_SQLServer->RunSelectQuery(ds, call, {db::Value(addressId)}) && !ds.eof();
}

// Works on a copy of the palette, so roles other than these two keep their colours. The background
// role depends on the widget: the memo paints Base, the status label Window.
void setColours(QWidget* w, QPalette::ColorRole background, QPalette::ColorRole text, const QColor& back,
                const QColor& fore) {
  QPalette p = w->palette();
  p.setColor(background, back);
  p.setColor(text, fore);
  w->setPalette(p);
}

// Adds the button at the end of the bar's layout, so the bar must already have one, and the order
// of the calls is the order on screen.
QToolButton* makeToolButton(QWidget* bar, const char* name, const char* hint, const char* caption,
                            QStyle::StandardPixmap icon) {
  auto* b = makeControl<QToolButton>(bar, name);
  b->setToolTip(hint);
  b->setIcon(standardStyleIcon(bar, icon));
  // A null caption leaves an icon-only button, whose hint is then its only text.
  if (caption) {
    b->setText(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  }
  bar->layout()->addWidget(b);
  return b;
}

}  // namespace

// Passing an empty function unregisters the dialog. Frames that already exist show the change in
// their button when initialise next runs; the handler itself tests the opener at each click.
void TFrame_AddressPicker::setAddressPickerOpener(AddressPickerOpener opener) {
  addressPickerOpener() = std::move(opener);
}
void TFrame_AddressPicker::setAddressEditorOpener(AddressEditorOpener opener) {
  addressEditorOpener() = std::move(opener);
}
void TFrame_AddressPicker::setContactEditorOpener(ContactEditorOpener opener) {
  contactEditorOpener() = std::move(opener);
}

// Reads nothing from the database. Until initialise runs, addressId is 0 and changes are refused.
TFrame_AddressPicker::TFrame_AddressPicker(QWidget* owner) : QFrame(owner) {
  setObjectName("Frame_AddressPicker");
  setFrameShape(QFrame::StyledPanel);

  Panel_Top = makeControl<QLabel>(this, "Panel_Top", "Address");
  Panel_Top->setAutoFillBackground(true);
  QFont bold = Panel_Top->font();
  bold.setBold(true);
  Panel_Top->setFont(bold);

  ToolBar1 = makeControl<QWidget>(this, "ToolBar1");
  // Created before the buttons because makeToolButton adds to this layout.
  auto* bar = new QHBoxLayout(ToolBar1);
  bar->setContentsMargins(0, 0, 0, 0);
  bar->setSpacing(2);
  ToolButton_ChangeAddress = makeToolButton(ToolBar1, "ToolButton_ChangeAddress", "Change Address", nullptr,
                                            QStyle::SP_FileDialogContentsView);
  ToolButton_EditAddress =
      makeToolButton(ToolBar1, "ToolButton_EditAddress", "Edit Address", "Edit Address", QStyle::SP_FileDialogDetailedView);
  ToolButton_ClearAddress = makeToolButton(ToolBar1, "ToolButton_ClearAddress", "Clear Address", "Clear Address",
                                           QStyle::SP_DialogResetButton);
  ToolButton_ViewContact = makeToolButton(ToolBar1, "ToolButton_ViewContact", "View Contact", "View Contact",
                                          QStyle::SP_FileDialogInfoView);
  ToolButton_ViewMap =
      makeToolButton(ToolBar1, "ToolButton_ViewMap", "View Address on Map", nullptr, QStyle::SP_DirLinkIcon);
  ToolButton_RefreshAddress = makeToolButton(ToolBar1, "ToolButton_RefreshAddress", "Refresh Address",
                                             "Refresh Address", QStyle::SP_BrowserReload);
  bar->addStretch(1);

  Memo_Address = makeControl<QPlainTextEdit>(this, "Memo_Address");
  Memo_Address->setReadOnly(true);
  Memo_Address->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Set before memoColor is captured below, so the colour that refresh restores is this white and
  // not the one of the desktop theme.
  setColours(Memo_Address, QPalette::Base, QPalette::Text, QColor(255, 255, 255), Qt::black);

  Panel_ContactStatus = makeControl<QLabel>(this, "Panel_ContactStatus");
  // A label does not fill its own background by default; without this the red warning colour would
  // not be painted.
  Panel_ContactStatus->setAutoFillBackground(true);
  Panel_ContactStatus->setFrameShape(QFrame::Panel);
  Panel_ContactStatus->setFrameShadow(QFrame::Sunken);
  setColours(Panel_ContactStatus, QPalette::Window, QPalette::WindowText, QColor(236, 236, 236), Qt::black);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  layout->addWidget(Panel_Top);
  layout->addWidget(ToolBar1);
  layout->addWidget(Memo_Address, 1);
  layout->addWidget(Panel_ContactStatus);

  // Taken after the colours above are set and before any refresh can turn them red.
  statusColor = Panel_ContactStatus->palette().color(QPalette::Window);
  statusFontColor = Panel_ContactStatus->palette().color(QPalette::WindowText);
  memoColor = Memo_Address->palette().color(QPalette::Base);

  connect(ToolButton_ChangeAddress, &QToolButton::clicked, this, [this] { ToolButton_ChangeAddressClick(); });
  connect(ToolButton_EditAddress, &QToolButton::clicked, this, [this] { ToolButton_EditAddressClick(); });
  connect(ToolButton_ClearAddress, &QToolButton::clicked, this, [this] { ToolButton_ClearAddressClick(); });
  connect(ToolButton_ViewContact, &QToolButton::clicked, this, [this] { ToolButton_ViewContactClick(); });
  connect(ToolButton_ViewMap, &QToolButton::clicked, this, [this] { ToolButton_ViewMapClick(); });
  connect(ToolButton_RefreshAddress, &QToolButton::clicked, this, [this] { ToolButton_RefreshAddressClick(); });
  // In a scrolling text widget the mouse events go to the viewport, so a filter on the memo itself
  // would miss the double click.
  Memo_Address->viewport()->installEventFilter(this);
  Panel_Top->installEventFilter(this);
  Panel_ContactStatus->installEventFilter(this);
  enableOpenerButtons();
}

// Turns a double click in the memo into Change Address and keeps the title's tool tip current when
// the mouse enters the title or the status line.
bool TFrame_AddressPicker::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Memo_Address->viewport() && event->type() == QEvent::MouseButtonDblClick) {
    Memo_AddressDblClick();
    // Consumes the double click, so the memo does not also select the word under the mouse.
    return true;
  }
  // The Enter event is only observed and still goes on to the base class and the label.
  if ((watched == Panel_Top || watched == Panel_ContactStatus) && event->type() == QEvent::Enter)
    Panel_ContactStatusMouseEnter();
  return QFrame::eventFilter(watched, event);
}

// Run by the constructor and again by initialise, so a dialog registered between the two is picked
// up.
void TFrame_AddressPicker::enableOpenerButtons() {
  ToolButton_ChangeAddress->setEnabled(static_cast<bool>(addressPickerOpener()));
  ToolButton_EditAddress->setEnabled(static_cast<bool>(addressEditorOpener()));
  ToolButton_ViewContact->setEnabled(static_cast<bool>(contactEditorOpener()));
}

// The placeholder is an address id taken from the options, not -1. Methods that may hold a -1
// stored through setAddressId therefore test for it separately.
bool TFrame_AddressPicker::isNoAddress() const { return addressId == remoteOptions.NoAddressId; }

// The caption is set before refresh because the message about a vanished address starts with the
// title's text.
void TFrame_AddressPicker::initialise(int id, const std::string& caption) {
  // With a NoAddressId of 7, say, an id of -1 is stored as 7 and an id of 52 stays 52.
  addressId = id == -1 ? remoteOptions.NoAddressId : id;
  Panel_Top->setText(toQ(caption));
  enableOpenerButtons();
  refresh();
  setReadOnly(false);
  setChangeAllowed(true);
}

void TFrame_AddressPicker::setAddressId(int id) {
  addressId = id;
  refresh();
}

// Disabling the bar disables its buttons with it, but each keeps its own setting: a button without
// an opener stays disabled when the bar is enabled again.
void TFrame_AddressPicker::setReadOnly(bool readOnly) { ToolBar1->setEnabled(!readOnly); }

// The memo's colours are reset first, so a flag warning from the previous address does not outlive
// it. With the database closed the method stops there and the old text stays.
void TFrame_AddressPicker::refresh() {
  setColours(Memo_Address, QPalette::Base, QPalette::Text, memoColor, Qt::black);
  if (!mainDatabaseIsOpen()) return;
  try {
    refreshFromDatabase();
  } catch (const DatabaseError& e) {
    // A failed read says nothing about the address: the reference stays as it is.
    showError(window(), "", e.what());
  }
}

// Clears the status, fills the memo, then builds the status line and applies the warnings. An
// early return therefore leaves an empty status in its normal colours.
void TFrame_AddressPicker::refreshFromDatabase() {
  Panel_ContactStatus->clear();
  setColours(Panel_ContactStatus, QPalette::Window, QPalette::WindowText, statusColor, statusFontColor);
  // Read before the memo is touched, so an error here leaves the old address text standing. The id
  // is needed further down for the credit balance.
  const int contactId = readAddressContactId(addressId);

  TDataModule_SQLServer& dm = mainDatabase();
  DataSet ds;
  if (!dm.selectRow(ds, "EXEC sp_address_selectNameAndAddressString @addressId=?", {db::Value(addressId)})) {
    ds.close();
    // This test also ends the recursion: setAddressId calls refresh, which comes back here. If the
    // placeholder's own row were missing too, the second pass would return without another message
    // instead of repeating forever.
    if (!isNoAddress()) {
      showError(window(), "Address Does Not Exist",
                fromQ(Panel_Top->text()) +
                    ": The specified address no longer exists in the database.\n\nThe link to the address will be "
                    "removed, select or add another address.");
      setAddressId(remoteOptions.NoAddressId);
    }
    // The nested refresh has already drawn the placeholder, so nothing is left to do for the old
    // id.
    return;
  }
  QString lines = toQ(splitAddressIntoLines(ds.fieldByName("calc_NameAndAddress").asString()));
  ds.close();
  lines.replace("\r\n", "\n");
  Memo_Address->setPlainText(lines);
  // The placeholder has a text to show but no contact, so its status line stays empty.
  if (isNoAddress()) return;

  // These values stand when the status query gives no row: no donor mark, number 0 and no warning
  // colours.
  int typeId = 0;
  int giftAidDonorType = 0;
  int contactNumber = 0;
  Currency outstanding;
  bool flagged = false;
  if (dm.selectRow(ds, "EXEC sp_addressPicker_selectStatusFields @addressId=?", {db::Value(addressId)})) {
    typeId = ds.fieldByName("fkContactTypeId").asInteger();
    giftAidDonorType = ds.fieldByName("fkGiftAidDonorTypeId").asInteger();
    contactNumber = ds.fieldByName("ContactNumber").asInteger();
    outstanding = ds.fieldByName("calc_TotalOutstanding").asCurrency();
    flagged = ds.fieldByName("FlagUpContact").asBoolean();
  }
  ds.close();

  std::string status;
  if (dm.selectRow(ds, "EXEC sp_ContactTypes_selectContactTypeNames @contactTypeId=?", {db::Value(typeId)}))
    status = ds.fieldByName("ContactTypeName").asString();
  ds.close();
  // A type named Customer with number 1042 and donor type 3 gives "Customer - 1042 - Gift Aid
  // Donor"; a credit follows in brackets.
  status += " - " + std::to_string(contactNumber);
  if (giftAidDonorType == kGiftAidDonorType) status += " - Gift Aid Donor";
  const Currency credit = calcCreditBalance(contactId);
  if (!credit.isZero()) status += " (" + formatCurrency(credit, true) + " credit)";
  Panel_ContactStatus->setText(toQ(status));

  // Only an amount above zero turns the status red. The flag below is separate and colours the
  // memo, so both warnings can show at once.
  if (outstanding > Currency(0))
    setColours(Panel_ContactStatus, QPalette::Window, QPalette::WindowText, Qt::red, Qt::white);
  if (flagged) {
    setColours(Memo_Address, QPalette::Base, QPalette::Text, Qt::red, Qt::white);
    // setPlainText replaces everything, so the address is read back and put under the flag line.
    // The line cannot pile up, because each refresh that gets this far has first set the memo from
    // the database.
    const QString kept = Memo_Address->toPlainText();
    Memo_Address->setPlainText(QString(kFlagLine) + "\n" + kept);
  }
}

// A failed read is reported here and then gives the same -1 as a missing contact, so callers need
// only the one test.
int TFrame_AddressPicker::getContactId() {
  try {
    return readAddressContactId(addressId);
  } catch (const DatabaseError& e) {
    showError(window(), "", e.what());
    return -1;
  }
}

// The ids that stand for no address are answered without a query.
int TFrame_AddressPicker::getContactNumber() {
  if (addressId == -1 || isNoAddress()) return -1;
  DataSet ds;
  if (!selectForAddress(ds, "EXEC sp_addressPicker_selectContactNumber @addressId=?", addressId)) return -1;
  return ds.fieldByName("ContactNumber").asInteger();
}

std::string TFrame_AddressPicker::getPostCode() {
  if (addressId == -1 || isNoAddress()) return "";
  DataSet ds;
  if (!selectForAddress(ds, "EXEC sp_address_selectPostCode @addressId=?", addressId)) return "";
  return ds.fieldByName("PostCode").asString();
}

// The placeholder is not excluded here, since its row has a text of its own.
std::string TFrame_AddressPicker::getNameAndAddress() {
  DataSet ds;
  if (!selectForAddress(ds, "EXEC sp_address_selectNameAndAddressString @addressId=?", addressId)) return "";
  return ds.fieldByName("calc_NameAndAddress").asString();
}

void TFrame_AddressPicker::ToolButton_ChangeAddressClick() {
  if (!changeAllowed) return showError(window(), "", kAccessDenied);
  if (!addressPickerOpener()) return;
  // Disabled while the dialog is open, so a second click cannot open another one from this frame.
  ToolButton_ChangeAddress->setEnabled(false);
  const int chosen = addressPickerOpener()(this, "New Address");
  // On -1 the old reference stays and the memo is not reread.
  if (chosen != -1) {
    addressId = chosen;
    refresh();
  }
  ToolButton_ChangeAddress->setEnabled(true);
}

void TFrame_AddressPicker::Memo_AddressDblClick() { ToolButton_ChangeAddressClick(); }

// Goes from the cheapest refusal to the database read: opener, operator's permission, placeholder,
// then contact. The editor is opened only with both an address and its contact.
void TFrame_AddressPicker::ToolButton_EditAddressClick() {
  if (!addressEditorOpener()) return;
  if (!currentOperator.checkAllowEditAddresses(true)) return;
  if (isNoAddress())
    return showError(foregroundWindow(), "Cannot Edit",
                     "Cannot edit address because no address is specified.\n\nUse the Change button to find or add "
                     "an address first.");
  const int contactId = getContactId();
  if (contactId == -1)
    return showError(foregroundWindow(), "Cannot Edit",
                     "Cannot edit address because no contact was found for this address, this may have been removed "
                     "by another user.");
  const std::optional<int> saved = addressEditorOpener()(this, addressId, contactId);
  if (saved) {
    // The editor's returned id is adopted rather than assumed equal to the one passed in.
    addressId = *saved;
    refresh();
  }
}

void TFrame_AddressPicker::ToolButton_ClearAddressClick() {
  if (!changeAllowed) return showError(window(), "", kAccessDenied);
  MessageBoxRequest r;
  r.caption = "Confirm";
  r.text = "Are you sure you want to clear this contact address reference?";
  r.icon = MsgIcon::Question;
  r.buttons = MsgYes | MsgNo;
  r.parent = window();
  // Any answer other than Yes, closing the box included, keeps the reference.
  if (showMessageBox(r) != MsgYes) return;
  addressId = remoteOptions.NoAddressId;
  refresh();
}

void TFrame_AddressPicker::ToolButton_ViewContactClick() {
  if (!contactEditorOpener()) return;
  if (isNoAddress())
    return showError(foregroundWindow(), "Cannot View Contact",
                     "Cannot view contact because no address is specified.\n\nUse the Change button to find or add "
                     "an address first.");
  const int contactId = getContactId();
  if (contactId == -1)
    return showError(window(), "No Contact Found",
                     "No contact was found for this address, the contact may have been removed by another user");
  // addressId stays the same; the refresh is for a name, status or flag the contact editor may
  // have changed.
  if (contactEditorOpener()(this, contactId)) refresh();
}

void TFrame_AddressPicker::ToolButton_ViewMapClick() { openAddressMap(addressId); }

void TFrame_AddressPicker::ToolButton_RefreshAddressClick() { refresh(); }

// Written when the mouse enters, so it shows the id held at that moment: for id 57, "Address Ident
// 57".
void TFrame_AddressPicker::Panel_ContactStatusMouseEnter() {
  Panel_Top->setToolTip(toQ("Address Ident " + std::to_string(addressId)));
}
