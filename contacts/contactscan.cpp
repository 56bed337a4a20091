/*
 * Shows a dialog that waits for a scanned contact barcode, looks up the contact by the number in
 * it, and either closes with that contact's id or shows the state of its membership. Keys pressed
 * while the Scan page is up go through an event filter into the barcode capture, whose callback
 * starts the lookup; the lookup then picks the page to show. The mode, set before the dialog is
 * shown, decides what a found contact leads to. The contact id is the state shared by the lookup,
 * the View Contact button and the caller, with -1 meaning no contact was found.
 */
#include "contacts/contactscan.h"

#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <charconv>
#include <string>

#include "contacts/addresspicker.h"
#include "contacts/contactsdata.h"
#include "core/datamodule_sqlserver.h"
#include "database/databaseerror.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "ui/barcodecapture.h"
#include "ui/controls.h"
#include "ui/windowplace.h"
#include "values/datetime.h"

namespace {

// One opener serves all dialogs. Being a local static, it is built on first use, so it can be set
// however early the registration runs.
TForm_ContactScan::ContactEditorOpener& contactEditorOpener() {
  static TForm_ContactScan::ContactEditorOpener opener;
  return opener;
}

// The part must not be empty: find would match it at the same place for ever. The search goes on
// from the point of the erasure, so text before that point is not looked at again.
void removeAll(std::string& text, const std::string& part) {
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
}

// A whole number that fits an int, nothing else around it.
bool readWholeNumber(const std::string& text, int& out) {
  // from_chars skips no blanks and takes no plus sign, and reports a number too big for an int as
  // an error. "0042" gives 42; "12a" stops at the "a" and is refused, though out already holds 12,
  // so out counts only when the result is true.
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// Changes a copy of the label's palette and sets it back, so its other colours stay as they were.
void setTextColour(QLabel* label, const QColor& colour) {
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, colour);
  label->setPalette(p);
}

}  // namespace

TForm_ContactScan::TForm_ContactScan(QWidget* owner) : QDialog(owner) {
  setObjectName("Form_ContactScan");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  JvPageControl1 = makeControl<QTabWidget>(this, "JvPageControl1");
  JvPageControl1->tabBar()->hide();  // the pages follow the scan, never the operator
  TabSheet_Scan = addPage("TabSheet_Scan", "Scan", "", "SCAN CONTACT BARCODE NOW", "Panel_Scan");
  // Found by the object name passed to addPage just above; the two strings must stay the same, or
  // the pointer is null and the next line fails.
  Panel_Scan = TabSheet_Scan->findChild<QLabel*>("Panel_Scan");
  setTextColour(Panel_Scan, Qt::red);
  TabSheet_MembershipValid = addPage("TabSheet_MembershipValid", "Membership Valid",
                                     "This contact's membership is valid.", "MEMBERSHIP IS VALID");
  TabSheet_MembershipExpired = addPage("TabSheet_MembershipExpired", "Membership Expired",
                                       "This contact's membership has expired.", "MEMBERSHIP HAS EXPIRED");
  TabSheet_NotMember = addPage("TabSheet_NotMember", "Not Member",
                               "The scanned contact is not a member (the \"Member\" box is not ticked within this "
                               "contact).  Use the \"View Contact\" button to view the contact record.",
                               "NOT A MEMBER");
  TabSheet_NotFound = addPage(
      "TabSheet_NotFound", "Not Found",
      "There was a problem reading the barcode.  Either the barcode was read incorrectly or the contact does not "
      "exist in the database.  If this problem persists adjust the barcode scanner timing in the Client Options "
      "and check that the barcodes are being printed correctly with the required \"C-\" prefix.",
      "PROBLEM READING BARCODE");
  TabSheet_MembershipDeferred = addPage("TabSheet_MembershipDeferred", "Membership Deferred",
                                        "This contact's membership has not started yet.", "MEMBERSHIP DEFERRED");
  JvPageControl1->setCurrentWidget(TabSheet_Scan);

  Label_ContactName = makeControl<QLabel>(this, "Label_ContactName");
  QFont bold = Label_ContactName->font();
  bold.setBold(true);
  Label_ContactName->setFont(bold);
  Label_Member = makeControl<QLabel>(this, "Label_Member");
  Label_ValidFrom = makeControl<QLabel>(this, "Label_ValidFrom");
  Label_ValidTo = makeControl<QLabel>(this, "Label_ValidTo");
  Button_ViewContact = makeControl<QPushButton>(this, "Button_ViewContact", "View Contact");
  // Push buttons in a QDialog are auto-default, so Enter would press one on the result pages,
  // where the event filter lets keys through.
  Button_ViewContact->setAutoDefault(false);
  Button_Close = makeControl<QPushButton>(this, "Button_Close", "Close");
  Button_Close->setAutoDefault(false);

  auto* details = new QVBoxLayout;
  details->addWidget(Label_ContactName);
  details->addWidget(Label_Member);
  details->addWidget(Label_ValidFrom);
  details->addWidget(Label_ValidTo);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Button_ViewContact);
  buttons->addStretch(1);
  buttons->addWidget(Button_Close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(JvPageControl1, 1);
  layout->addLayout(details);
  layout->addLayout(buttons);
  resize(480, 300);

  Timer_ScanTextFlash = new QTimer(this);
  Timer_ScanTextFlash->setObjectName("Timer_ScanTextFlash");
  Timer_ScanTextFlash->setInterval(500);
  connect(Timer_ScanTextFlash, &QTimer::timeout, this, [this] { Timer_ScanTextFlashTimer(); });
  Timer_ScanTextFlash->start();
  Timer_BarcodeEnd = new QTimer(this);
  Timer_BarcodeEnd->setObjectName("Timer_BarcodeEnd");
  capture_ = new BarcodeCapture(BarcodeCapture::Start::ContactCard, Timer_BarcodeEnd, this);
  capture_->onCaptured = [this](const std::string& code) { lookupCode(code); };

  connect(Button_ViewContact, &QPushButton::clicked, this, [this] { Button_ViewContactClick(); });
  connect(Button_Close, &QPushButton::clicked, this, [this] { Button_CloseClick(); });
  // Every key of the dialog passes the key preview first, whichever control has the focus.
  installEventFilter(this);
  // Reaches only the widgets that exist by now, at any depth; a control created later needs the
  // filter installed on it as well.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
  // Has to follow the creation of the labels and buttons, because it hides them.
  setMode(1);
  setWindowTitle("Find Contact By Barcode");
  centreOverOwner(this, owner);
}

// An empty text leaves the explanation out, as on the Scan page, and the banner takes the whole
// height.
QWidget* TForm_ContactScan::addPage(const char* name, const char* caption, const char* text, const char* panel,
                                    const char* panelName) {
  auto* page = makeControl<QWidget>(JvPageControl1, name);
  auto* layout = new QVBoxLayout(page);
  if (*text) {
    auto* label = new QLabel(text, page);
    label->setWordWrap(true);
    layout->addWidget(label);
  }
  auto* banner = makeControl<QLabel>(page, panelName, panel);
  banner->setAlignment(Qt::AlignCenter);
  banner->setFrameShape(QFrame::Panel);
  QFont font = banner->font();
  font.setPointSize(16);
  font.setBold(true);
  banner->setFont(font);
  layout->addWidget(banner, 1);
  JvPageControl1->addTab(page, caption);
  return page;
}

void TForm_ContactScan::setContactEditorOpener(ContactEditorOpener opener) {
  contactEditorOpener() = std::move(opener);
}

// Forgets any earlier contact and hides the result controls, which stay hidden when the dialog
// opens until a lookup shows them. It doesn't change the current page.
void TForm_ContactScan::setMode(int mode) {
  mode_ = mode;
  contactId_ = -1;
  if (mode == 1) setWindowTitle("Find Contact By Barcode");
  if (mode == 2) setWindowTitle("Goto Contact By Barcode");
  if (mode == 3) setWindowTitle("Check Membership By Barcode");
  for (QWidget* w : std::initializer_list<QWidget*>{Button_ViewContact, Label_ContactName, Label_Member,
                                                    Label_ValidFrom, Label_ValidTo})
    w->hide();
  // Tested when the mode is set, so the opener must be registered before then for the button to be
  // enabled.
  Button_ViewContact->setEnabled(static_cast<bool>(contactEditorOpener()));
}

bool TForm_ContactScan::eventFilter(QObject* watched, QEvent* event) {
  // Once a result page is up, keys go their normal way and no longer feed the capture.
  if (event->type() != QEvent::KeyPress || JvPageControl1->currentWidget() != TabSheet_Scan)
    return QDialog::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  QChar c;
  if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
    c = QLatin1Char('\r');
  else if (key->text().size() == 1)
    c = key->text().front();
  else
    return QDialog::eventFilter(watched, event);
  // Enter never reaches the buttons on the Scan page: a scanner ends its code with one.
  if (capture_->keyPress(c) || c == QLatin1Char('\r')) return true;
  return QDialog::eventFilter(watched, event);
}

void TForm_ContactScan::Timer_BarcodeEndTimer() { capture_->timerFired(); }

// Takes "C-1024" to 1024, finds the row with that contact number and keeps its ContactId, which is
// a different value from the number on the card. Unreadable codes, unknown numbers and database
// errors all end on the Not Found page.
void TForm_ContactScan::lookupCode(const std::string& captured) {
  std::string code = captured;
  removeAll(code, "C-");
  removeAll(code, "c-");
  int number = 0;
  if (captured.empty() || !readWholeNumber(code, number)) {
    JvPageControl1->setCurrentWidget(TabSheet_NotFound);
    return;
  }
  DataSet ds;
  try {
    if (!mainDatabase().selectRow(ds, "select ContactId, IsMember, ValidFrom, ValidTo from contacts where ContactNumber=?",
                                  {db::Value(number)})) {
      JvPageControl1->setCurrentWidget(TabSheet_NotFound);
      return;
    }
    contactId_ = ds.fieldByName("ContactId").asInteger();
    if (mode_ == 1 || mode_ == 2) {
      // The editor is opened before accept, while this dialog is still up to be its owner. With no
      // opener registered the call does nothing and the dialog still closes with the id.
      if (mode_ == 2) Button_ViewContactClick();
      accept();
      return;
    }
    // Mode 3 goes on and keeps the dialog open, so the operator can read the result.
    if (mode_ != 3) return;
    const bool isMember = ds.fieldByName("IsMember").asBoolean();
    const QDateTime validFrom = ds.fieldByName("ValidFrom").asDateTime().toQDateTime();
    const QDateTime validTo = ds.fieldByName("ValidTo").asDateTime().toQDateTime();
    Label_ContactName->setText(toQ(readContactName(contactId_)));
    Label_ContactName->show();
    Button_ViewContact->show();
    showMembership(isMember, validFrom, validTo);
  } catch (const std::exception& e) {
    showMessageBox(this, "Cannot Read Contact", e.what(), MsgIcon::Error, MsgOk);
    JvPageControl1->setCurrentWidget(TabSheet_NotFound);
  }
}

// A non-member's dates are not shown. For a member, a missing date sets no limit on that side:
// with no start and an end still to come, the membership is valid.
void TForm_ContactScan::showMembership(bool isMember, const QDateTime& validFrom, const QDateTime& validTo) {
  if (!isMember) {
    Label_Member->setText("Not a Member");
    Label_Member->show();
    JvPageControl1->setCurrentWidget(TabSheet_NotMember);
    return;
  }
  Label_Member->setText("Membership Held");
  Label_Member->show();
  // A date that was not filled in is recognised by being equal to this value.
  const QDateTime empty = DateTime::emptyDate().toQDateTime();
  const bool hasFrom = validFrom != empty;
  const bool hasTo = validTo != empty;
  if (hasFrom) {
    Label_ValidFrom->setText("Valid from " + validFrom.toString("dd/MM/yyyy"));
    Label_ValidFrom->show();
  }
  if (hasTo) {
    Label_ValidTo->setText("Valid to " + validTo.toString("dd/MM/yyyy"));
    Label_ValidTo->show();
  }
  const QDateTime now = QDateTime::currentDateTime();
  QWidget* page = TabSheet_MembershipValid;
  // The start is tested first, so a membership that begins next month is deferred whatever its end
  // date.
  if (hasFrom && validFrom > now)
    page = TabSheet_MembershipDeferred;
  else if (hasTo && validTo < now)
    page = TabSheet_MembershipExpired;
  JvPageControl1->setCurrentWidget(page);
}

// The label's own colour is the state: black turns red and anything else turns black, so at 500 ms
// a full cycle takes one second.
void TForm_ContactScan::Timer_ScanTextFlashTimer() {
  const bool black = Panel_Scan->palette().color(QPalette::WindowText) == QColor(Qt::black);
  setTextColour(Panel_Scan, black ? Qt::red : Qt::black);
}

// Also called by the lookup in mode 2, not only by the button, hence the checks for a contact and
// an opener.
void TForm_ContactScan::Button_ViewContactClick() {
  if (contactId_ == -1 || !contactEditorOpener()) return;
  contactEditorOpener()(this, contactId_);
}

void TForm_ContactScan::Button_CloseClick() { reject(); }

// Returns the id however the dialog was closed: in mode 3 a found contact's id comes back even
// though Close rejects. A dialog closed before any contact was found gives -1.
int TForm_ContactScan::scan(QWidget* owner, int mode) {
  TForm_ContactScan dialog(owner);
  dialog.setMode(mode);
  showModal(dialog);
  return dialog.getContactId();
}

void TForm_ContactScan::registerWithAddressPicker() { TForm_AddressPicker::setContactScanOpener(&scan); }
