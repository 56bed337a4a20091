// The contact barcode scan dialog on the demo database, with a contact planted at number 10234
// (id 900, "Pat Donor"): cards typed as keyboard-wedge bursts, the prefix removed, misreads on the
// Not Found page, the three modes with the membership pages, and the dialog as the Quick Find
// dialog, the basket and the contact editor reach it.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <string>
#include <vector>

#include "contacts/addresspicker.h"
#include "contacts/addresspickerframe.h"
#include "contacts/contactedit.h"
#include "contacts/contactscan.h"
#include "core/localoptions.h"
#include "support/modaldriver.h"
#include "till/basket.h"
#include "till/tillfixture.h"

namespace {

using testsupport::click;
using tillTest::number;

// This is the row id, not the number on the card. Tests type 10234 and expect 900 back, so a
// dialog that handed on the scanned number itself would fail.
constexpr int kContact = 900;

// Plants the contact and shortens the scan delay before each test, then restores what outlives a
// test: the local options and the static opener hooks. A test that replaces a hook relies on
// TearDown to put the program's own back.
class ContactScanTest : public tillTest::TillTest {
 protected:
  void SetUp() override {
    TillTest::SetUp();
    // Saved before it is overwritten, for TearDown. The 50 set next is also the interval that one
    // test expects on the end timer.
    delay_ = localOptions.scanIntervalDelay;
    localOptions.scanIntervalDelay = 50;
    // IsMember is 0, so in mode 3 this card ends on the Not Member page unless a test updates the
    // row first.
    exec("insert into contacts (ContactId, ContactNumber, IsMember) values (900, 10234, 0)");
    exec(
        "insert into addresses (AddressId, fkContactId, SortOrder, FirstName, surname, address, calc_FullName) values "
        "(900, 900, 1, 'Pat', 'Donor', '1 Test Street', 'Pat Donor')");
  }
  void TearDown() override {
    // The openers are registered again after every test, because one test leaves a hook whose
    // lambda refers to a local vector and others clear hooks altogether.
    localOptions.scanIntervalDelay = delay_;
    // Put back what the program registers at start, for the tests that follow.
    registerContactEditorOpeners();
    TForm_ContactScan::registerWithAddressPicker();
    TFrame_Basket::setContactScanOpener([](QWidget* owner) { return TForm_ContactScan::scan(owner, 3); });
    TillTest::TearDown();
  }
  void exec(const std::string& sql) { mainDatabase().RunExecQuery(sql); }
  // A card read: the burst typed, then the end timer's timeout.
  static void scanCard(TForm_ContactScan& d, const std::string& keys) {
    QTest::keyClicks(&d, QString::fromStdString(keys));
    QTest::keyClick(&d, Qt::Key_Return);
    // The timeout handler is called directly, so no test has to wait out the 50 ms in an event
    // loop.
    d.Timer_BarcodeEndTimer();
  }
  static QWidget* page(const TForm_ContactScan& d) { return d.JvPageControl1->currentWidget(); }
  int delay_ = 0;
};

TEST_F(ContactScanTest, ACardFindsItsContactHoweverThePrefixIsTyped) {
  struct Case {
    const char* keys;
    bool found;
  };
  // The prefix is matched in either case and removed even when doubled: "C-C-10234" still gives
  // 10234. Without the dash it is no prefix, "C-" leaves no number, 99999999999 is beyond a 32-bit
  // int (2147483647 at most), and 777 is well formed but belongs to no contact.
  const Case cases[] = {{"C-10234", true}, {"c-10234", true}, {"C-C-10234", true},
                        {"C10234", false}, {"C-", false},     {"C-99999999999", false},
                        {"C-777", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    // Each case needs a new dialog, since one that has had its result captures no further card.
    TForm_ContactScan d;
    d.setMode(1);
    d.show();
    EXPECT_EQ(page(d), d.TabSheet_Scan);
    scanCard(d, c.keys);
    EXPECT_EQ(d.getContactId(), c.found ? kContact : -1);
    if (c.found) {
      EXPECT_FALSE(d.isVisible()) << "mode 1 closes on a contact found";
    } else {
      EXPECT_TRUE(d.isVisible());
      EXPECT_EQ(page(d), d.TabSheet_NotFound);
    }
  }
  // A misread is told on the Not Found page only, so no message box may have been recorded over
  // all the cases.
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ContactScanTest, KeysWithoutTheMarkOrAfterAResultStartNothing) {
  TForm_ContactScan d;
  d.setMode(3);
  EXPECT_EQ(d.windowTitle(), "Check Membership By Barcode");
  d.show();
  // Bare digits do not start a capture: the end timer stays idle, and even a forced timeout leaves
  // the scan page and the id of -1 alone.
  QTest::keyClicks(&d, "10234");
  EXPECT_FALSE(d.Timer_BarcodeEnd->isActive());
  d.Timer_BarcodeEndTimer();
  EXPECT_EQ(page(d), d.TabSheet_Scan);
  EXPECT_EQ(d.getContactId(), -1);

  // The burst is typed in two pieces, "C-1" and "0234", so the timer can be seen running part-way
  // through. The timeout must then join them to 10234.
  QTest::keyClicks(&d, "C-1");
  EXPECT_TRUE(d.Timer_BarcodeEnd->isActive());
  EXPECT_EQ(d.Timer_BarcodeEnd->interval(), 50);
  QTest::keyClicks(&d, "0234");
  d.Timer_BarcodeEndTimer();
  EXPECT_EQ(page(d), d.TabSheet_NotMember);
  EXPECT_EQ(d.getContactId(), kContact);

  // One card per dialog: a second burst is not captured.
  QTest::keyClicks(&d, "C-777");
  // With the result already shown, the mark no longer starts the timer, and a forced timeout must
  // not replace contact 900 with a failed search for 777.
  EXPECT_FALSE(d.Timer_BarcodeEnd->isActive());
  d.Timer_BarcodeEndTimer();
  EXPECT_EQ(page(d), d.TabSheet_NotMember);
  EXPECT_EQ(d.getContactId(), kContact);
}

TEST_F(ContactScanTest, TheScanTextFlashesRedAndBlack) {
  TForm_ContactScan d;
  EXPECT_EQ(d.Timer_ScanTextFlash->interval(), 500);
  EXPECT_TRUE(d.Timer_ScanTextFlash->isActive());
  std::vector<QColor> seen;
  // No event loop runs between these calls, so the live 500 ms timer cannot add a step, and the
  // colours come out as black, red, black.
  for (int i = 0; i < 3; ++i) {
    d.Timer_ScanTextFlashTimer();
    seen.push_back(d.Panel_Scan->palette().color(QPalette::WindowText));
  }
  EXPECT_EQ(seen, (std::vector<QColor>{Qt::black, Qt::red, Qt::black}));
  EXPECT_EQ(fromQ(d.Panel_Scan->text()), "SCAN CONTACT BARCODE NOW");
}

TEST_F(ContactScanTest, MembershipIsCheckedAgainstTheCurrentDateAndTime) {
  const QDate today = QDate::currentDate();
  auto sqlDate = [](const QDate& d) { return "'" + fromQ(d.toString("yyyy-MM-dd")) + "'"; };
  auto shown = [](const QDate& d) { return fromQ(d.toString("dd/MM/yyyy")); };
  struct Case {
    const char* what;
    bool member;
    QDate from, to;
    const char* page;
    const char* memberText;
  };
  // 1 January 1980 stands for "no date" in both columns. A member with it is valid without limit,
  // and the date labels stay hidden.
  const QDate empty(1980, 1, 1);
  // The last case is the boundary: ValidTo holds only a date, which means midnight at the start of
  // today. That moment has passed, so the membership counts as expired although its last date is
  // today.
  const Case cases[] = {
      {"not a member", false, empty, empty, "TabSheet_NotMember", "Not a Member"},
      {"deferred", true, today.addDays(3), today.addDays(300), "TabSheet_MembershipDeferred", "Membership Held"},
      {"valid without dates", true, empty, empty, "TabSheet_MembershipValid", "Membership Held"},
      {"valid", true, today.addDays(-30), today.addDays(30), "TabSheet_MembershipValid", "Membership Held"},
      {"expired", true, today.addDays(-400), today.addDays(-35), "TabSheet_MembershipExpired", "Membership Held"},
      {"ending today at midnight", true, today.addDays(-365), today, "TabSheet_MembershipExpired", "Membership Held"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    exec("update contacts set IsMember=" + std::string(c.member ? "1" : "0") + ", ValidFrom=" + sqlDate(c.from) +
         ", ValidTo=" + sqlDate(c.to) + " where ContactId=900");
    TForm_ContactScan d;
    d.setMode(3);
    d.show();
    scanCard(d, "C-10234");
    EXPECT_EQ(page(d)->objectName().toStdString(), c.page);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(fromQ(d.Label_ContactName->text()), "Pat Donor");
    // Qt reports a child as visible only while its window is shown, so these checks need the
    // show() above and a dialog that mode 3 leaves open.
    EXPECT_TRUE(d.Label_ContactName->isVisible());
    EXPECT_TRUE(d.Button_ViewContact->isVisible());
    EXPECT_EQ(fromQ(d.Label_Member->text()), c.memberText);
    const bool dates = c.member && c.from != empty;
    EXPECT_EQ(d.Label_ValidFrom->isVisible(), dates);
    EXPECT_EQ(d.Label_ValidTo->isVisible(), dates);
    if (dates) {
      EXPECT_EQ(fromQ(d.Label_ValidFrom->text()), "Valid from " + shown(c.from));
      EXPECT_EQ(fromQ(d.Label_ValidTo->text()), "Valid to " + shown(c.to));
    }
  }
}

TEST_F(ContactScanTest, ModeTwoOpensTheContactAndViewContactTheRealEditor) {
  TForm_ContactScan::setContactEditorOpener({});  // the program registers the editor at start
  // The button's state is checked on a dialog built after the opener was cleared, so the hook must
  // be set before a dialog is made.
  TForm_ContactScan closed;
  EXPECT_FALSE(closed.Button_ViewContact->isEnabled()) << "no editor registered";

  std::vector<int> opened;
  TForm_ContactScan::setContactEditorOpener([&opened](QWidget*, int contactId) { opened.push_back(contactId); });
  {
    TForm_ContactScan d;
    d.setMode(2);
    EXPECT_EQ(d.windowTitle(), "Goto Contact By Barcode");
    d.show();
    scanCard(d, "C-10234");
    EXPECT_EQ(opened, std::vector<int>{kContact});
    EXPECT_FALSE(d.isVisible());
  }

  registerContactEditorOpeners();
  TForm_ContactScan d;
  d.setMode(3);
  d.show();
  scanCard(d, "C-10234");
  ASSERT_TRUE(d.Button_ViewContact->isEnabled());
  // The expectation comes before the click, because the editor is modal and the click does not
  // return until the handler has closed it.
  driver.expect("TForm_ContactEdit", [](QDialog& e) {
    EXPECT_EQ(static_cast<TForm_ContactEdit&>(e).getContactId(), kContact);
    e.reject();
  });
  click(d, "Button_ViewContact");
  // Nothing pending proves that the editor did open; otherwise the check inside the handler would
  // have been skipped unnoticed.
  EXPECT_EQ(driver.pending(), 0u);
  // The other openers registered with it are not this test's.
  TForm_AddressPicker::setContactEditorOpener({});
  TFrame_AddressPicker::setContactEditorOpener({});
  TForm_TransactionEdit::setContactEditorOpener({});
}

TEST_F(ContactScanTest, ClosingWithoutAScanFindsNothing) {
  driver.expect("Form_ContactScan", [](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Find Contact By Barcode");
    click(d, "Button_Close");
  });
  // The call blocks until the handler presses Close, and then gives -1, the same value as for a
  // contact not found.
  EXPECT_EQ(TForm_ContactScan::scan(nullptr, 1), -1);
}

TEST_F(ContactScanTest, QuickFindsScanContactAndTheBasketsMemberCheckReadACard) {
  TForm_ContactScan::registerWithAddressPicker();
  TForm_AddressPicker picker;
  picker.initialise("Drop Address");
  ASSERT_TRUE(picker.SpeedButton_ScanContact->isEnabled());
  // The handler only types the card: this dialog closes itself on a contact found. The basket's
  // dialog below is in mode 3 and stays open, so its handler must press Close.
  driver.expect("Form_ContactScan", [](QDialog& d) { scanCard(static_cast<TForm_ContactScan&>(d), "C-10234"); });
  picker.ScanContactClick();
  // Quick Find receives the contact number to search by, not the id 900.
  EXPECT_EQ(fromQ(picker.Edit_SearchText->text()), "10234");

  TFrame_Basket::setContactScanOpener([](QWidget* owner) { return TForm_ContactScan::scan(owner, 3); });
  TFrame_Basket basket;
  basket.initialise(true);
  basket.clearBasket();
  ASSERT_TRUE(basket.SpeedButton_CheckMemberBarcode->isEnabled());
  driver.expect("Form_ContactScan", [](QDialog& d) {
    auto& scan = static_cast<TForm_ContactScan&>(d);
    scanCard(scan, "C-10234");
    EXPECT_EQ(scan.JvPageControl1->currentWidget(), scan.TabSheet_NotMember);
    click(d, "Button_Close");
  });
  click(basket, "SpeedButton_CheckMemberBarcode");
  // Closing the membership dialog still hands the contact over, and the basket picks that
  // contact's address, planted with id 900 as well.
  EXPECT_EQ(basket.Frame_AddressPicker1->getAddressId(), 900);
  EXPECT_EQ(number("select count(*) from contacts where ContactId=900"), 1);
}

}  // namespace
