// The contact editor on the demo database: loading, the restricted data and notes under their
// rights, the status test, the save's rules and its one transaction, the membership defaults,
// the default invoice reference, the summary panels, the close check, the CSV export, e-mail,
// the prints (labels through a private CUPS, pages on the tests' printers) and the openers in a
// real main window.
// Demo contacts: 3 (number 2, Mr Tom Ashby, address 4, "Active", not a Gift Aid donor), 5
// (number 4, a referred client with restricted data and notes), 12 (number 11, status "Do not
// deliver" of user level 3). Status 3 "On hold" needs level 2, status 4 "Volunteer" level 1.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "attachments/attachmentsmanager.h"
#include "contacts/addresspicker.h"
#include "contacts/addresspickerframe.h"
#include "contacts/contactedit.h"
#include "contacts/contactprints.h"
#include "contacts/contactssection.h"
#include "core/barcodeprinters.h"
#include "platform/printerchoice.h"
#include "support/cupsserver.h"
#include "support/linkrecorder.h"
#include "support/listlines.h"
#include "support/loggedinwindow.h"
#include "support/waits.h"
#include "till/basket.h"
#include "till/tillfixture.h"
#include "ui/nulldatepicker.h"
#include "ui/operatordenied.h"
#include "ui/recordlist.h"
#include "ui/scripthost.h"
#include "ui/topbar.h"
#include "ui/validate.h"
#include "values/datetimetext.h"

namespace {

using testsupport::click;
using testsupport::typeText;
using tillTest::number;

constexpr int kAshby = 3;    // number 2, address 4
constexpr int kOkafor = 5;   // number 4, restricted data
constexpr int kEllery = 12;  // number 11, status 2 of user level 3

// The same text as in the Add Contact dialog, including the two blanks after the first sentence.
const char* const kStatusDenied =
    "Permission to set the requested contact status is denied.  This status' user level exceeds that of the "
    "current operator.";

// Every column of the contact's row as text.
std::map<std::string, std::string> contactRow(int contactId) {
  // Reads all columns, so comparing two results also catches a write to a column that no test
  // names. A missing contact gives an empty map.
  std::map<std::string, std::string> row;
  DataSet ds;
  if (!mainDatabase().selectRow(ds, "select * from contacts where ContactId=?", {db::Value(contactId)})) return row;
  for (int i = 0; i < ds.fieldCount(); ++i) row[ds.fieldName(i)] = ds.field(i).asString();
  return row;
}

// The column name is pasted into the statement; the id is a parameter. "(none)" marks a missing
// row, so it differs from an empty column. Yes/no columns read as "True" and "False".
std::string column(int contactId, const std::string& name) {
  DataSet ds;
  if (!mainDatabase().selectRow(ds, "select " + name + " from contacts where ContactId=?", {db::Value(contactId)}))
    return "(none)";
  return ds.field(0).asString();
}

// The date part of a stored date-time, as yyyy-mm-dd.
std::string dateColumn(int contactId, const std::string& name) {
  DataSet ds;
  if (!mainDatabase().selectRow(ds, "select " + name + " from contacts where ContactId=?", {db::Value(contactId)}))
    return "(none)";
  return dateToSqlText(ds.field(0).asDateTime());
}

// Picks the list line with that key as the mouse does.
void pick(QComboBox* list, int key) {
  // The key is the record id kept as the line's data. setCurrentIndex alone does not emit
  // activated, the signal of a user's choice, so it is emitted by hand. The assertion ends just
  // this helper, not the calling test.
  const int index = list->findData(key);
  ASSERT_GE(index, 0) << key;
  list->setCurrentIndex(index);
  emit list->activated(index);
}

// The panels colour their text through the palette, so the colour can be read without drawing the
// label.
QColor textColour(const QLabel* label) { return label->palette().color(QPalette::WindowText); }

// Adds an editor and scripting to the till fixture, which supplies the database, message boxes,
// dialog driver and recorded output used below.
class ContactEditTest : public tillTest::TillTest {
 protected:
  void SetUp() override {
    TillTest::SetUp();
    ASSERT_TRUE(initialiseScripting()) << getScriptingLastError();
  }
  void TearDown() override {
    // The editor must go while scripting and the fixture's database are still there, so it is
    // destroyed before either is closed.
    editor.reset();
    closeScripting();
    // The replaced clock is static and would otherwise give its fixed date to later tests.
    TForm_ContactEdit::setToday({});
    TillTest::TearDown();
  }
  TForm_ContactEdit& open(int contactId) {
    // The new editor is built before the old one is destroyed. A reference from an earlier call is
    // dead after this line, so a test must not use it again.
    editor = std::make_unique<TForm_ContactEdit>();
    // A check that does not stop the test, because an assertion that returns cannot be used in a
    // function with a result.
    EXPECT_TRUE(editor->loadContact(contactId)) << contactId;
    return *editor;
  }
  void exec(const std::string& sql) { mainDatabase().RunExecQuery(sql); }
  // Logs in as a new operator of that user level holding every right but those named.
  void loginAs(int level, std::initializer_list<OperatorRight> without = {}) {
    // Static, so every call gets a code of its own, beginning with 7301. The code serves as the
    // password, and login finds the operator by it.
    static int next = 7300;
    const std::string code = std::to_string(++next);
    std::string columns = "OperatorName, OperatorPassword, UserLevel";
    std::string marks = "?, ?, ?";
    db::Values values{"Operator " + code, code, level};
    // The columns, the marks and the values grow in step, one right at a time; their order must
    // stay the same or a right would be stored in another's column.
    for (int i = 0; i < kOperatorRightCount; ++i) {
      bool granted = true;
      for (OperatorRight r : without)
        if (static_cast<int>(r) == i) granted = false;
      columns += std::string(", ") + operatorRights()[static_cast<size_t>(i)].column;
      marks += ", ?";
      values.emplace_back(granted);
    }
    exec("insert into operators (" + columns + ") values (" + marks + ")", values);
    // In a helper this ends only the helper. A failed login shows as a failure, but the calling
    // test goes on.
    ASSERT_TRUE(currentOperator.login(code));
  }
  void exec(const std::string& sql, const db::Values& values) { mainDatabase().RunExecQuery(sql, values); }
  // The value of a script expression, as text.
  std::string scriptValue(const std::string& expression) {
    EXPECT_TRUE(runScriptText("function readValue() return tostring(" + expression + ") end"));
    std::string text;
    EXPECT_TRUE(callScriptEventString("readValue", text));
    return text;
  }
  // Compares whole lines, so the text must match exactly.
  bool hasBoldLine(const std::string& line) const {
    return std::find(output.boldLines.begin(), output.boldLines.end(), line) != output.boldLines.end();
  }

  std::unique_ptr<TForm_ContactEdit> editor;
};

// ---- loading ----

TEST_F(ContactEditTest, LoadsTheContactWithItsTabsListsAndPanels) {
  // Checks what a freshly loaded editor shows before anything is touched.
  TForm_ContactEdit& e = open(kAshby);
  EXPECT_EQ(e.size(), QSize(980, 640));
  EXPECT_LE(e.minimumSizeHint().width(), 980) << "every tab fits the window";
  EXPECT_LE(e.minimumSizeHint().height(), 640);
  EXPECT_EQ(fromQ(e.windowTitle()), "Edit Contact");
  // The caption shows the contact number 2, not the id 3; the status bar below shows both.
  EXPECT_EQ(e.Frame_TopBar1->getCaption(), "Contact/Donor Number 2");
  std::vector<std::string> tabs;
  // Hidden tabs still count in the tab widget, so just the visible ones are collected.
  for (int i = 0; i < e.PageControl1->count(); ++i)
    if (e.PageControl1->isTabVisible(i)) tabs.push_back(fromQ(e.PageControl1->tabText(i)));
  EXPECT_EQ(tabs, (std::vector<std::string>{"Contact", "Restricted Data", "Membership", "Credit", "Donations",
                                            "Invoices", "Payments", "Drops"}));
  EXPECT_EQ(e.PageControl1->currentWidget(), e.TabSheet_Contact);
  EXPECT_EQ(e.PageControl_Notes->currentWidget(), e.TabSheet_ContactNotes);
  EXPECT_EQ(e.getContactId(), kAshby);
  EXPECT_EQ(e.getContactNumber(), 2);
  EXPECT_FALSE(e.wasSaved());
  EXPECT_EQ(fromQ(e.DBEdit_Phone->text()), "01632 960202");
  EXPECT_EQ(e.getOriginalPhone(), "01632 960202");
  EXPECT_EQ(e.getOriginalMobile(), "");
  EXPECT_EQ(fromQ(e.DBLookupComboBox_ContactType->currentText()), "Individual");
  EXPECT_EQ(fromQ(e.DBLookupComboBox_ContactStatus->currentText()), "Active");
  EXPECT_EQ(fromQ(e.DBLookupComboBox_GiftAidDonorType->currentText()), "Not a Gift Aid donor");
  EXPECT_EQ(fromQ(e.DBLookupComboBox_HearSourceId->currentText()), "Word of mouth");
  EXPECT_EQ(fromQ(e.StatusBar1_Panel2->text()), "Contact Number: 2 | Contact ID: 3");
  EXPECT_FALSE(e.StatusBar1_Panel1->text().isEmpty());
  EXPECT_EQ(e.StatusBar1_Panel1->minimumWidth(), 500);
  EXPECT_EQ(e.StatusBar1_Panel2->minimumWidth(), 200);
  EXPECT_EQ(fromQ(e.Panel_CreditSummary->text()), "Credit Balance: £0.00");
  EXPECT_EQ(e.ComboBox_Donations_NewGiftAidStatus->count(), number("select count(*) from GiftAidStatus"));
  // The contact has no valid-from date, and the picker shows a null date as "None".
  EXPECT_EQ(e.JvDateTimePicker_ValidFromDate->text(), "None");
  // The editor is not shown in this test, so isHidden is asked: it tells whether the panel itself
  // was hidden.
  EXPECT_TRUE(e.Panel_Membership->isHidden()) << "not a member";
  // The lists of other work stand with their columns.
  EXPECT_EQ(e.RzListView_CreditTransactions->columnCount(), 6);
  EXPECT_EQ(e.RzListView_Donations->columnCount(), 12);
  EXPECT_EQ(e.RzListView_PaymentTransactions->columnCount(), 4);
  EXPECT_TRUE(e.Button_MakeInvoicesPayment->isEnabled());
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ContactEditTest, DropDownRowsFollowFullyExpandDropDowns) {
  // 45 extra types make this list longer than both limits, 40 and 20, so the limit shows and not
  // the number of rows.
  for (int i = 0; i < 45; ++i)
    exec("insert into ContactTypes (ContactTypeName) values ('Extra type " + std::to_string(i) + "')");
  const int statuses = number("select count(*) from ContactStatus");
  const int hearSources = number("select count(*) from HearSources");
  {
    // The option is read when an editor loads, so it is set before each open.
    localOptions.fullyExpandDropDowns = true;
    TForm_ContactEdit& e = open(kAshby);
    // Fully expanded lists show all their rows up to 40: the types are cut at 40, while the
    // shorter lists below show exactly their row count.
    EXPECT_EQ(e.DBLookupComboBox_ContactType->maxVisibleItems(), 40);
    EXPECT_EQ(e.DBLookupComboBox_ContactStatus->maxVisibleItems(), statuses);
    EXPECT_EQ(e.DBLookupComboBox_HearSourceId->maxVisibleItems(), hearSources);
  }
  localOptions.fullyExpandDropDowns = false;
  TForm_ContactEdit& e = open(kAshby);
  // With the option off these four lists show 20 rows, however many they hold.
  EXPECT_EQ(e.DBLookupComboBox_ContactType->maxVisibleItems(), 20);
  EXPECT_EQ(e.DBLookupComboBox_ContactStatus->maxVisibleItems(), 20);
  EXPECT_EQ(e.DBLookupComboBox_HearSourceId->maxVisibleItems(), 20);
  EXPECT_EQ(e.DBLookupComboBox_CountryOfOriginId->maxVisibleItems(), 20);
  // The remaining lists show all their rows even with the option off. Where a table has a disabled
  // flag, disabled rows are not counted.
  EXPECT_EQ(e.DBLookupComboBox_GiftAidDonorType->maxVisibleItems(), number("select count(*) from GiftAidDonorTypes"));
  EXPECT_EQ(e.DBLookupComboBox_GDPRStatus->maxVisibleItems(), number("select count(*) from ContactGDPRStatus"));
  EXPECT_EQ(e.DBLookupComboBox_EthnicityId->maxVisibleItems(),
            number("select count(*) from ethnicities where disabled=0"));
  EXPECT_EQ(e.DBLookupComboBox_BenefitId->maxVisibleItems(), number("select count(*) from benefits where disabled=0"));
}

TEST_F(ContactEditTest, AMissingContactShowsItsBoxClosesAtOnceAndWritesNothing) {
  const int contacts = number("select count(*) from contacts");
  for (int id : {-1, 999}) {
    SCOPED_TRACE(id);
    boxes.clear();
    // Built here and not through open, which expects the load to succeed.
    TForm_ContactEdit e;
    EXPECT_FALSE(e.loadContact(id));
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().caption, "Contact Not Found");
    EXPECT_EQ(boxes.last().text, "The contact was not found in the database");
    EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
    // Shown all the same, it closes by itself without the close question.
    driver.expect("TForm_ContactEdit", [](QDialog& d) {
      EXPECT_TRUE(QTest::qWaitFor([&d] { return !d.isVisible(); }, testsupport::kOutsideWaitMs));
    });
    EXPECT_EQ(showModal(e), QDialog::Rejected);
    // Still just the box from the load: closing an editor without a contact asks nothing.
    EXPECT_EQ(boxes.count(), 1u);
    // Save is pressed although nothing was loaded, and must neither insert nor update a row.
    click(e, "Button_Save");
    EXPECT_FALSE(e.wasSaved());
  }
  EXPECT_EQ(number("select count(*) from contacts"), contacts);
  // The opener shows nothing for it.
  boxes.clear();
  // The opener reports the failure through its result and the one box. No dialog was expected
  // here, so one that opened would be noticed.
  EXPECT_FALSE(openContactEditor(nullptr, 999));
  EXPECT_EQ(boxes.count(), 1u);
  EXPECT_EQ(driver.pending(), 0u);
}

// ---- the restricted data and notes ----

TEST_F(ContactEditTest, WithoutTheirRightsTheRestrictedDataAndNotesStayAsStored) {
  // Gives the restricted columns real values, so that a save which wrote empty controls over them
  // would show.
  exec("update contacts set DOB='1975-03-02', NiNumber='QQ123456C', gender='Female', NoOfDependants=2, "
       "refugee=1 where ContactId=5");
  const char* const restricted[] = {"DOB", "DateReferred", "NiNumber", "gender", "MaritalStatus", "NoOfDependants",
                                    "fkCountryOfOriginId", "fkEthnicityId", "AsylumSeeker", "refugee", "fkBenefitId",
                                    "fkBenefit2Id", "fkBenefit3Id", "ReferredByContactName", "fkReferredByAgencyId",
                                    "ReferredByPhone"};
  const struct {
    const char* what;
    OperatorRight without;
  } cases[] = {{"data", OperatorRight::AllowAccessRestrictedContactData},
               {"notes", OperatorRight::AllowAccessRestrictedContactNotes}};
  // Each round takes away one right and leaves the other, so the two restrictions are shown to
  // work apart from each other.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    loginAs(5, {c.without});
    const auto before = contactRow(kOkafor);
    TForm_ContactEdit& e = open(kOkafor);
    // Exactly one right is missing in each round: when it is not the data right, it is the notes
    // right. One flag therefore decides both tabs below.
    const bool noData = c.without == OperatorRight::AllowAccessRestrictedContactData;
    EXPECT_EQ(e.PageControl1->isTabVisible(e.PageControl1->indexOf(e.TabSheet_RestrictedData)), !noData);
    EXPECT_EQ(e.PageControl_Notes->isTabVisible(e.PageControl_Notes->indexOf(e.TabSheet_RestrictedNotes)), noData);
    EXPECT_EQ(e.DBMemo_RestrictedNotes->isHidden(), !noData);
    if (noData) {
      // The stored date of birth is 2 March 1975, but without the right the picker is not filled
      // from the row.
      EXPECT_EQ(e.JvDateTimePicker_DOB->text(), "None");
      EXPECT_EQ(e.JvDateTimePicker_DateReferred->text(), "None");
      EXPECT_EQ(e.DBEdit_NiNumber->text(), "");
      // Whatever reaches the unbound controls reaches no column.
      typeText(e, "DBEdit_NiNumber", "AB000000A");
      pick(e.DBLookupComboBox_BenefitId, 3);
      e.DBCheckBox_Refugee->click();
      e.JvDateTimePicker_DOB->setDate(QDate(2001, 1, 1));
    } else {
      EXPECT_EQ(e.JvDateTimePicker_DOB->text(), "02/03/1975");
      EXPECT_EQ(e.DBMemo_RestrictedNotes->toPlainText(), "");
      // The memo is empty and hidden without the right. The stored notes must survive both that
      // emptiness and the text set here.
      e.DBMemo_RestrictedNotes->setPlainText("Changed without the right");
    }
    // An ordinary field is changed too, so the save has something to write and the unchanged
    // columns cannot be due to a save that did nothing.
    typeText(e, "DBEdit_Phone", "01632 960444");
    click(e, "Button_Save");
    EXPECT_TRUE(e.wasSaved());
    const auto after = contactRow(kOkafor);
    // at throws for an unknown name, so a misspelt column in the list cannot pass unnoticed.
    for (const char* name : restricted) EXPECT_EQ(after.at(name), before.at(name)) << name;
    EXPECT_EQ(after.at("RestrictedNotes"), "Ground floor only");
    EXPECT_EQ(after.at("phone"), "01632 960444");
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.last().text);
  }
}

// Dates before 1980 matter because the null date is 1980-01-01: only that very date stands for
// none, and an earlier one such as 1975-03-02 is a real date.
TEST_F(ContactEditTest, WithTheRightsTheRestrictedFieldsAreWrittenAndEarlyDatesKept) {
  exec("update contacts set DOB='1975-03-02' where ContactId=5");
  {
    TForm_ContactEdit& e = open(kOkafor);
    EXPECT_EQ(e.JvDateTimePicker_DOB->date(), QDate(1975, 3, 2));
    EXPECT_EQ(e.JvDateTimePicker_DOB->text(), "02/03/1975");
    EXPECT_EQ(e.JvDateTimePicker_DateReferred->date(), QDate(2024, 5, 2));
    EXPECT_EQ(e.DBMemo_RestrictedNotes->toPlainText(), "Ground floor only");
    EXPECT_EQ(fromQ(e.DBLookupComboBox_BenefitId->currentText()), "Income support");
    typeText(e, "DBEdit_NiNumber", "QQ123456C");
    // Setting the index or the text in code does not emit activated, so each choice is completed
    // by hand as a user's would be.
    e.DBComboBox_Gender->setCurrentIndex(2);
    emit e.DBComboBox_Gender->activated(2);
    e.DBComboBox_MaritalStatus->setCurrentText("Parner");
    emit e.DBComboBox_MaritalStatus->activated(e.DBComboBox_MaritalStatus->currentIndex());
    e.DBMemo_RestrictedNotes->setPlainText("Ground floor only; no stairs");
    click(e, "Button_Save");
    ASSERT_TRUE(e.wasSaved());
  }
  EXPECT_EQ(dateColumn(kOkafor, "DOB"), "1975-03-02");
  EXPECT_EQ(dateColumn(kOkafor, "DateReferred"), "2024-05-02");
  EXPECT_EQ(column(kOkafor, "NiNumber"), "QQ123456C");
  EXPECT_EQ(column(kOkafor, "gender"), "Female");
  EXPECT_EQ(column(kOkafor, "MaritalStatus"), "Parner");
  EXPECT_EQ(column(kOkafor, "RestrictedNotes"), "Ground floor only; no stairs");

  // "Clear" shows "None" and saves the null date; a stored null date shows "None".
  {
    TForm_ContactEdit& e = open(kOkafor);
    // Clearing stores 1980-01-01 instead of NULL. Loading the contact again turns that date back
    // into "None".
    click(e, "Button_ClearDOB");
    EXPECT_EQ(e.JvDateTimePicker_DOB->text(), "None");
    click(e, "Button_Save");
    ASSERT_TRUE(e.wasSaved());
  }
  EXPECT_EQ(dateColumn(kOkafor, "DOB"), "1980-01-01");
  EXPECT_EQ(open(kOkafor).JvDateTimePicker_DOB->text(), "None");
}

// ---- the status test ----

TEST_F(ContactEditTest, TheStatusTestRunsAfterAClickOrAChangeOfStatus) {
  // Level 1 is below what statuses 2 and 3 need, and enough for status 4.
  loginAs(1);
  // Each case does one thing to a fresh editor and says whether the save must then be refused.
  // Untouched, contact 12 may be saved although its status is above the operator's level; once a
  // list is clicked, the same status is refused.
  const struct {
    const char* what;
    int contactId;
    std::function<void(TForm_ContactEdit&)> act;
    bool refused;
  } cases[] = {
      {"nothing touched", kEllery, [](TForm_ContactEdit&) {}, false},
      {"a click keeping the status", kEllery,
       [](TForm_ContactEdit& e) {
         // The click opens the list, which is closed again without a choice: the click alone is
         // enough to bring on the test.
         QTest::mouseClick(e.DBLookupComboBox_ContactStatus, Qt::LeftButton);
         e.DBLookupComboBox_ContactStatus->hidePopup();
       },
       true},
      {"a click on the GDPR list", kEllery,
       [](TForm_ContactEdit& e) {
         // A click on this other list also brings on the test of the unchanged contact status.
         QTest::mouseClick(e.DBLookupComboBox_GDPRStatus, Qt::LeftButton);
         e.DBLookupComboBox_GDPRStatus->hidePopup();
       },
       true},
      {"the keyboard alone", kAshby,
       [](TForm_ContactEdit& e) {
         // One step down goes from "Active" to "Do not deliver" without any mouse click, so a
         // changed status has to be enough as well.
         e.DBLookupComboBox_ContactStatus->setFocus();
         QTest::keyClick(e.DBLookupComboBox_ContactStatus, Qt::Key_Down);
         EXPECT_EQ(fromQ(e.DBLookupComboBox_ContactStatus->currentText()), "Do not deliver");
       },
       true},
      {"a level-2 status", kAshby, [](TForm_ContactEdit& e) { pick(e.DBLookupComboBox_ContactStatus, 3); }, true},
      {"a level-1 status", kAshby, [](TForm_ContactEdit& e) { pick(e.DBLookupComboBox_ContactStatus, 4); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    boxes.clear();
    TForm_ContactEdit& e = open(c.contactId);
    // Shown, because the cases send real mouse and key events, set the focus and open lists.
    e.show();
    const auto before = contactRow(c.contactId);
    c.act(e);
    // Gives every case a change to write, so an allowed save can be told from one that did
    // nothing.
    typeText(e, "DBEdit_Mobile", "07700 900999");
    EXPECT_EQ(e.saveContact(), !c.refused);
    if (c.refused) {
      ASSERT_EQ(boxes.count(), 1u);
      EXPECT_EQ(boxes.last().caption, "Cannot Set Status");
      EXPECT_EQ(boxes.last().text, kStatusDenied);
      EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
      // The whole row is compared: neither the status nor the mobile number was written.
      EXPECT_EQ(contactRow(c.contactId), before) << "nothing written";
      EXPECT_FALSE(e.wasSaved());
    } else {
      EXPECT_TRUE(boxes.empty());
      EXPECT_EQ(column(c.contactId, "mobile"), "07700 900999");
    }
    e.hide();
  }
}

// ---- saving ----

TEST_F(ContactEditTest, PhonesAreValidatedAndTrimmedExceptTheAlternatePhone) {
  {
    // The first half checks a refusal, the second a save with blanks around every text.
    const auto before = contactRow(kAshby);
    TForm_ContactEdit& e = open(kAshby);
    typeText(e, "DBEdit_Phone", "12-34");
    // The indicator turns invalid while typing, before any save.
    EXPECT_FALSE(e.Frame_Validate_Phone->isValid());
    click(e, "Button_Save");
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().caption, "Data validation failed");
    EXPECT_EQ(boxes.last().text, "Phone may only contain numbers or spaces.\r\n");
    EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
    EXPECT_EQ(contactRow(kAshby), before);
    EXPECT_FALSE(e.wasSaved());
  }
  boxes.clear();
  TForm_ContactEdit& e = open(kAshby);
  typeText(e, "DBEdit_Phone", " 01632 960999 ");
  typeText(e, "DBEdit_Mobile", "\t07700 900111 ");
  typeText(e, "DBEdit_AlternatePhone", " 01632 960888 ");
  typeText(e, "DBEdit_Email", " tom@example.com ");
  typeText(e, "DBEdit_DefaultInvoiceRef", "  ASHBY-1 ");
  click(e, "Button_Save");
  ASSERT_TRUE(e.wasSaved()) << (boxes.empty() ? "" : boxes.last().text);
  EXPECT_EQ(column(kAshby, "phone"), "01632 960999");
  EXPECT_EQ(column(kAshby, "mobile"), "07700 900111");
  // The alternate phone is stored as typed, and the contacts clean-up leaves that column alone
  // too.
  EXPECT_EQ(column(kAshby, "AlternatePhone"), " 01632 960888 ");
  // The editor trims the e-mail, while the Add Contact dialog stores it with its blanks.
  EXPECT_EQ(column(kAshby, "email"), "tom@example.com");
  EXPECT_EQ(column(kAshby, "DefaultInvoiceRef"), "ASHBY-1");
  // The line names the contact number 2, not the id 3.
  EXPECT_TRUE(hasBoldLine("Edited contact 2"));
  // The save also stamps the row with the operator and the day of the edit.
  EXPECT_EQ(column(kAshby, "ContactEditedByOperatorId"), std::to_string(currentOperator.getOperatorId()));
  EXPECT_EQ(dateColumn(kAshby, "ContactEditedDate"), fromQ(QDate::currentDate().toString("yyyy-MM-dd")));
}

TEST_F(ContactEditTest, AScannedDeclarationNeedsADocument) {
  {
    TForm_ContactEdit& e = open(kAshby);
    // Ticking the box is allowed; the rule is tested when the contact is saved.
    click(e, "DBCheckBox_GiftAidDeclarationScanned");
    click(e, "Button_Save");
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().caption, "");
    EXPECT_EQ(boxes.last().text,
              "'Gift Aid Declaration Scanned' may not be ticked because no attachments exist for this contact.");
    EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
    EXPECT_FALSE(e.wasSaved());
    EXPECT_EQ(column(kAshby, "GiftAidDeclarationScanned"), "False");
  }
  boxes.clear();
  // The document has to belong to this contact, so it is attached to contact id 3.
  exec("insert into attachments (AttachmentDescription, DocDate, ContactId) values ('Gift Aid Donor Declaration', "
       "'2024-06-01', 3)");
  TForm_ContactEdit& e = open(kAshby);
  click(e, "DBCheckBox_GiftAidDeclarationScanned");
  click(e, "Button_Save");
  EXPECT_TRUE(e.wasSaved());
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(column(kAshby, "GiftAidDeclarationScanned"), "True");
}

TEST_F(ContactEditTest, ANewGiftAidDonorsEarlierItemsFollowTheDeclaration) {
  // Tom Ashby declared on 2024-06-01; the washing machine (item 4) came from him ten days later.
  const struct {
    // Donor type 3 is the donor and 2 the call-back. The item starts with status 1 and moves to 2
    // only when the save changes the type to 3, not when the type was 3 already at load.
    const char* what;
    int typeAtLoad;
    int typeSaved;
    int itemStatusAfter;
  } cases[] = {{"becomes a donor", 1, 3, 2}, {"already a donor", 3, 3, 1}, {"becomes a call-back", 1, 2, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each round sets the contact and the item again, because the round before has saved both.
    exec("update contacts set GiftAidDeclarationDate='2024-06-01', fkGiftAidDonorTypeId=" +
         std::to_string(c.typeAtLoad) + " where ContactId=3");
    // Address 4 is the contact's own and makes the item one supplied by them; its date lies after
    // the declaration of 1 June.
    exec("update items set fkSupplierAddressId=4, fkGiftAidStatusId=1, DateAdded='2024-06-11 10:00:00' where ItemId=4");
    TForm_ContactEdit& e = open(kAshby);
    // When the type stays the same, the list is not touched at all.
    if (c.typeSaved != c.typeAtLoad) pick(e.DBLookupComboBox_GiftAidDonorType, c.typeSaved);
    click(e, "Button_Save");
    ASSERT_TRUE(e.wasSaved()) << (boxes.empty() ? "" : boxes.last().text);
    EXPECT_EQ(number("select fkGiftAidStatusId from items where ItemId=4"), c.itemStatusAfter);
    EXPECT_EQ(number("select fkGiftAidDonorTypeId from contacts where ContactId=3"), c.typeSaved);
  }
}

TEST_F(ContactEditTest, ScriptsMayVetoTheSaveAndHearOfIt) {
  // The save hook returns a global, so the test can change the answer later without defining the
  // hook again.
  ASSERT_TRUE(runScriptText("saved = nil\nallow = false\n"
                            "function onContactEditorSave(handle) seenHandle = handle; return allow end\n"
                            "function onContactEditorSaved(id) saved = id end"));
  TForm_ContactEdit& e = open(kAshby);
  typeText(e, "DBEdit_Phone", "01632 960555");
  click(e, "Button_Save");
  EXPECT_FALSE(e.wasSaved());
  EXPECT_TRUE(boxes.empty()) << "a veto is silent";
  EXPECT_EQ(column(kAshby, "phone"), "01632 960202");
  // The handle arrives as a Lua integer and not as a float, so it converts to text without a
  // decimal part.
  EXPECT_EQ(scriptValue("math.type(seenHandle)"), "integer");
  EXPECT_EQ(scriptValue("seenHandle"), std::to_string(getScriptWindowHandle(&e)));
  EXPECT_EQ(scriptValue("saved"), "nil");

  ASSERT_TRUE(runScriptText("allow = true"));
  // The edit typed before the veto is still in the form and is saved now.
  click(e, "Button_Save");
  EXPECT_TRUE(e.wasSaved());
  EXPECT_EQ(column(kAshby, "phone"), "01632 960555");
  // The saved hook gets the contact id 3, not the contact number 2.
  EXPECT_EQ(scriptValue("saved"), "3");
  EXPECT_EQ(scriptValue("math.type(saved)"), "integer");
}

// The row and the Gift Aid change share one transaction. In the second round the row has been
// written when the item update is refused, and the phone must still be back at its old value.
TEST_F(ContactEditTest, ARefusedWriteKeepsTheFormAndItsEditsForTheNextSave) {
  // The row itself, and the Gift Aid rule after the row was written: either undoes all of it.
  const struct {
    const char* what;
    const char* table;
    bool donor;
  } cases[] = {{"the row", "contacts", false}, {"the Gift Aid rule", "items", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    boxes.clear();
    // Puts the values back that the round before has saved, so that both rounds start alike.
    exec("update contacts set phone='01632 960202', fkGiftAidDonorTypeId=1, GiftAidDeclarationDate='2024-06-01' "
         "where ContactId=3");
    exec("update items set fkSupplierAddressId=4, fkGiftAidStatusId=1, DateAdded='2024-06-11 10:00:00' where ItemId=4");
    TForm_ContactEdit& e = open(kAshby);
    e.show();
    typeText(e, "DBEdit_Phone", "01632 960777");
    if (c.donor) pick(e.DBLookupComboBox_GiftAidDonorType, 3);
    // Refused after the editor has loaded, so the failure comes from the save and not from the
    // load.
    db.refuseStatements(c.table, "UPDATE");
    click(e, "Button_Save");
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().caption, "Cannot Save Contact");
    EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
    EXPECT_FALSE(e.wasSaved());
    EXPECT_TRUE(e.isVisible()) << "the form stays open";
    EXPECT_EQ(fromQ(e.DBEdit_Phone->text()), "01632 960777");
    EXPECT_EQ(column(kAshby, "phone"), "01632 960202") << "nothing kept";
    EXPECT_EQ(number("select fkGiftAidStatusId from items where ItemId=4"), 1);
    // The line is written after a successful save, so a refused one must not leave it behind.
    EXPECT_FALSE(hasBoldLine("Edited contact 2"));

    // The trigger's name is made from the table and the operation, as in
    // test_refuse_contacts_UPDATE. It has to go before the second try.
    db.dropTrigger(c.table, std::string("test_refuse_") + c.table + "_UPDATE");
    // Nothing is typed again: the phone and the donor type must still be in the form and complete
    // the save.
    click(e, "Button_Save");
    EXPECT_TRUE(e.wasSaved());
    EXPECT_EQ(column(kAshby, "phone"), "01632 960777");
    EXPECT_EQ(number("select fkGiftAidStatusId from items where ItemId=4"), c.donor ? 2 : 1);
    EXPECT_TRUE(hasBoldLine("Edited contact 2"));
    // Emptied so that the next round does not find this round's line.
    output.boldLines.clear();
  }
}

// ---- membership ----

TEST_F(ContactEditTest, TickingMemberFillsTheEmptyDatesAndNumber) {
  // One month after 31 January is held to the end of February, the 28th in 2025 and the 29th in
  // the leap year 2024.
  const struct {
    QDate today;
    QDate validTo;
  } cases[] = {{QDate(2025, 1, 31), QDate(2025, 2, 28)}, {QDate(2024, 1, 31), QDate(2024, 2, 29)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(fromQ(c.today.toString(Qt::ISODate)));
    const QDate today = c.today;
    // Set before the editor opens. The lambda keeps its own copy of the date.
    TForm_ContactEdit::setToday([today] { return today; });
    TForm_ContactEdit& e = open(kAshby);
    // The option as the load read it again: the demo's 12 months, set to 1 afterwards.
    remoteOptions.MembersMonths = 1;
    click(e, "DBCheckBox_IsMember");
    EXPECT_FALSE(e.Panel_Membership->isHidden());
    EXPECT_EQ(e.JvDateTimePicker_ValidFromDate->date(), c.today);
    EXPECT_EQ(e.JvDateTimePicker_ValidToDate->date(), c.validTo);
    // The member number is taken from the contact number when it is empty.
    EXPECT_EQ(fromQ(e.DBEdit_MemberNum->text()), "2");
    // Unticking hides the panel but leaves its values, so ticking again finds them filled.
    click(e, "DBCheckBox_IsMember");
    EXPECT_TRUE(e.Panel_Membership->isHidden());
    EXPECT_EQ(e.JvDateTimePicker_ValidToDate->date(), c.validTo) << "unticking keeps the values";
    EXPECT_EQ(fromQ(e.DBEdit_MemberNum->text()), "2");
    click(e, "DBCheckBox_IsMember");
    click(e, "Button_Save");
    ASSERT_TRUE(e.wasSaved());
    EXPECT_EQ(column(kAshby, "IsMember"), "True");
    EXPECT_EQ(column(kAshby, "MemberNum"), "2");
    EXPECT_EQ(dateColumn(kAshby, "ValidTo"), fromQ(c.validTo.toString("yyyy-MM-dd")));
    // Ticking fills only empty fields, so the row is emptied for the next round; 1980-01-01 is the
    // null date.
    exec(
        "update contacts set IsMember=0, MemberNum='', ValidFrom='1980-01-01', ValidTo='1980-01-01' where ContactId=3");
  }
}

// ---- the default invoice reference ----

TEST_F(ContactEditTest, ApplyingTheReferenceUpdatesTheContactsInvoicesAtOnce) {
  // Address 4 is contact 3's. This invoice is made out to it; the next one names it just as the
  // customer address and has to stay untouched.
  exec("insert into invoices (InvoiceId, InvoiceNumber, InvoiceDate, fkInvoiceAddressId, fkCustomerAddressId, "
       "fkLocationId, fkInvoiceStatusId, InvoiceAddedByOperatorId, InvoiceReference) values "
       "(9001, 9001, '2024-07-01 12:00:00', 4, 2, 2, 1, 1, 'old')");
  exec("insert into invoices (InvoiceId, InvoiceNumber, InvoiceDate, fkInvoiceAddressId, fkCustomerAddressId, "
       "fkLocationId, fkInvoiceStatusId, InvoiceAddedByOperatorId, InvoiceReference) values "
       "(9002, 9002, '2024-07-02 12:00:00', 2, 4, 2, 1, 1, 'customer only')");
  // The demo may hold invoices of this contact as well, so the number expected in the message is
  // counted and not fixed.
  const int ashbys = number("select count(*) from invoices where fkInvoiceAddressId=4");
  ASSERT_GE(ashbys, 1);
  auto reference = [](int invoiceId) {
    DataSet ds;
    mainDatabase().selectRow(ds, "select InvoiceReference from invoices where InvoiceId=?", {db::Value(invoiceId)});
    return ds.field(0).asString();
  };
  // Quotes, brackets and a backslash would break or change a statement or script put together from
  // text, so they show that the reference is passed on as a value.
  const std::string text = "O'Brien \"Hall\" ]]\\x";
  ASSERT_TRUE(runScriptText("allow = false\nfunction onContactEditorApplyDefaultInvoiceReference(id, ref) "
                            "gotId = id; gotRef = ref; return allow end"));
  TForm_ContactEdit& e = open(kAshby);
  typeText(e, "DBEdit_DefaultInvoiceRef", text);

  // A veto, then No, change nothing.
  click(e, "Button_ApplyDefaultInvoiceReference");
  // A veto ends the action before the question is asked.
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(scriptValue("gotId"), "3");
  // This hook gets the id as a string, unlike onContactEditorSaved, which gets an integer.
  EXPECT_EQ(scriptValue("type(gotId)"), "string");
  EXPECT_EQ(scriptValue("gotRef"), text);
  ASSERT_TRUE(runScriptText("allow = true"));
  boxes.answerNext(MsgNo);
  click(e, "Button_ApplyDefaultInvoiceReference");
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Confirm");
  EXPECT_EQ(boxes.last().text,
            "Are you sure that you want to apply/update this reference to all of this contact's existing invoices?");
  EXPECT_EQ(boxes.last().buttons, MsgYes | MsgNo);
  // The script has allowed it, but the operator's No still leaves the invoice as it was.
  EXPECT_EQ(reference(9001), "old");

  // Yes: only the invoices made out to one of the contact's addresses.
  boxes.answerNext(MsgYes);
  // The message is modal and opens inside the click, so it has to be expected beforehand.
  tillTest::expectEposMessage(driver, "Completed", std::to_string(ashbys) + " invoice(s) have been updated");
  click(e, "Button_ApplyDefaultInvoiceReference");
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_EQ(reference(9001), text);
  EXPECT_EQ(reference(9002), "customer only");
  // Every invoice made out to address 4 has the new text, not just the one inserted here.
  EXPECT_EQ(mainDatabase().selectInteger("select count(*) from invoices where fkInvoiceAddressId=4 and "
                                         "InvoiceReference=?",
                                         {db::Value(text)}),
            ashbys);

  // Cancelling the editor keeps the invoices' change; the contact's own reference is not saved.
  boxes.answerNext(MsgYes);
  // The reference was written to the invoices at once and outside the editor's own save, so
  // cancelling cannot take it back.
  click(e, "Button_Cancel");
  EXPECT_FALSE(e.wasSaved());
  EXPECT_EQ(reference(9001), text);
  EXPECT_EQ(column(kAshby, "DefaultInvoiceRef"), "");
}

// ---- the summary panels ----

TEST_F(ContactEditTest, TheSummaryPanelsShowTheBalancesInTheirColours) {
  // The credit text is black at zero, red below and green above it. The invoice text is red only
  // when something is owed; zero and a credit are both green.
  const QColor black(0, 0, 0), red(255, 0, 0), green(0, 128, 0);
  const struct {
    const char* credit;
    const char* outstanding;
    const char* creditText;
    QColor creditColour;
    const char* standingText;
    QColor standingColour;
    bool makePayment;
  } cases[] = {
      {"0", "0", "Credit Balance: £0.00", black, "No invoices due", green, false},
      {"-12.5", "0", "Credit Balance: -£12.50", red, "No invoices due", green, false},
      {"30", "0", "Credit Balance: £30.00", green, "No invoices due", green, false},
      {"0", "-5", "Credit Balance: £0.00", black, "Invoices in credit: -£5.00", green, false},
      {"0", "42.1", "Credit Balance: £0.00", black, "Invoices Outstanding: £42.10", red, true},
      {"30", "1000", "Credit Balance: £30.00", green, "Invoices Outstanding: £1,000.00", red, true},
  };
  TForm_ContactEdit& e = open(kAshby);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.credit) + " / " + c.outstanding);
    // The amounts are pasted as SQL numbers straight into the stored columns, so the panels are
    // tested without any invoices or credit rows.
    exec(std::string("update contacts set calc_CreditBalance=") + c.credit + ", calc_TotalOutstanding=" +
         c.outstanding + " where ContactId=3");
    // Reads the stored balances again, so one editor serves every case.
    e.updateSummaryPanels();
    EXPECT_EQ(fromQ(e.Panel_CreditSummary->text()), c.creditText);
    EXPECT_EQ(textColour(e.Panel_CreditSummary), c.creditColour);
    EXPECT_EQ(fromQ(e.Panel_StandingSummary->text()), c.standingText);
    EXPECT_EQ(textColour(e.Panel_StandingSummary), c.standingColour);
    // The payment button is offered only while the contact owes something. The window is not
    // shown, so isHidden is asked instead of isVisible.
    EXPECT_EQ(!e.Button_MakeInvoicesPayment->isHidden(), c.makePayment);
  }
  // The load stores the balance from the credit transactions first.
  exec("update contacts set calc_CreditBalance=99 where ContactId=5");
  EXPECT_EQ(fromQ(open(kOkafor).Panel_CreditSummary->text()), "Credit Balance: £50.00");
}

// ---- closing ----

TEST_F(ContactEditTest, ClosingAsksUntilTheContactIsSaved) {
  const auto before = contactRow(kAshby);
  open(kAshby);
  // Runs while showModal waits. The Cancel button, Escape and the close box are tried in turn, and
  // each must ask the same question.
  driver.expect("TForm_ContactEdit", [this](QDialog& d) {
    boxes.answerNext(MsgNo);
    click(d, "Button_Cancel");
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().caption, "Confirm");
    EXPECT_EQ(boxes.last().text, "Are you sure that you want to cancel and discard any changes made to this contact?");
    EXPECT_EQ(boxes.last().buttons, MsgYes | MsgNo);
    EXPECT_TRUE(d.isVisible()) << "No keeps it open";
    // Queued again for each attempt, because every question uses up one answer.
    boxes.answerNext(MsgNo);
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_EQ(boxes.count(), 2u);
    EXPECT_TRUE(d.isVisible());
    boxes.answerNext(MsgYes);
    d.close();  // the close box
    EXPECT_EQ(boxes.count(), 3u);
    EXPECT_FALSE(d.isVisible());
  });
  // Leaving without a save gives Rejected, after a save Accepted; the openers' callers can tell
  // the two apart.
  EXPECT_EQ(showModal(*editor), QDialog::Rejected);
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_EQ(contactRow(kAshby), before);

  boxes.clear();
  // A new editor, since the first one has been closed.
  open(kAshby);
  driver.expect("TForm_ContactEdit", [](QDialog& d) {
    typeText(d, "DBEdit_Phone", "01632 960321");
    click(d, "Button_Save");
    EXPECT_FALSE(d.isVisible());
  });
  EXPECT_EQ(showModal(*editor), QDialog::Accepted);
  EXPECT_TRUE(boxes.empty()) << "no question after a save";
  EXPECT_TRUE(editor->wasSaved());
  EXPECT_EQ(column(kAshby, "phone"), "01632 960321");
}

// ---- export ----

TEST_F(ContactEditTest, ExportingAListAsksTheRightThenWritesItsLines) {
  localOptions.openCSV = false;
  QTemporaryDir dir;
  const QString path = dir.filePath("drops.csv");
  TForm_ContactEdit& e = open(kAshby);

  // An empty list.
  click(e, "Button_Drops_Export");
  // An empty list is reported at once, and no file dialog is opened.
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "No Data to Export");
  EXPECT_EQ(boxes.last().text, "There is no data to export");
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);

  // A list with an empty cell.
  RecordListRows rows;
  rows.addRow(101);
  // One cell for each of the five columns. The third, the drop slot, is empty.
  for (const char* cell : {"2024-07-01", "White van", "", "Mr Tom Ashby, 7 Mill Lane", "101"}) rows.addCell(cell);
  e.RzListView_Drops->setRows(std::move(rows));
  driver.expect("SaveDialog_ExportCSV", [&path](QDialog& d) {
    EXPECT_EQ(fromQ(d.windowTitle()), "Export to CSV");
    EXPECT_EQ(static_cast<QFileDialog&>(d).defaultSuffix(), "csv");
    // fileNameEdit is the name field inside Qt's own file dialog. The full path is put there as if
    // typed, and the dialog accepted.
    d.findChild<QLineEdit*>("fileNameEdit")->setText(path);
    d.accept();
  });
  click(e, "Button_Drops_Export");
  EXPECT_EQ(driver.pending(), 0u);
  QFile written(path);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  // Every cell is in quotes, so the comma in the address does not split it. An empty cell is
  // written as "-", and each line ends in CR LF.
  EXPECT_EQ(written.readAll().toStdString(),
            "\"Date\",\"Van\",\"Drop Slot\",\"Drop Address\",\"Ident\"\r\n"
            "\"2024-07-01\",\"White van\",\"-\",\"Mr Tom Ashby, 7 Mill Lane\",\"101\"\r\n");

  // Without the right: the operator-denied dialog, and nothing written.
  written.close();
  // Removed, so that a file found later could come only from the refused export.
  QFile::remove(path);
  boxes.clear();
  // The open editor stays; the right is asked of the operator logged in at the time of the click.
  loginAs(5, {OperatorRight::AllowExportData});
  // Two dialogs come one after the other: the one that offers another operator the chance to allow
  // it, then, once cancelled, the message.
  driver.expect("TForm_OperatorDenied", [](QDialog& d) { click(d, "SpeedButton_Cancel"); });
  driver.expect("TEPOS_Form_Message", [](QDialog& d) {
    EXPECT_EQ(fromQ(d.windowTitle()), "Access Denied");
    click(d, "SpeedButton_OK");
  });
  click(e, "Button_Drops_Export");
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_TRUE(boxes.empty());
}

// ---- e-mail ----

TEST_F(ContactEditTest, SendEmailOpensAMailtoLinkWithTheAddressEncoded) {
  // Catches mailto links, so no mail program is started by the test.
  testsupport::LinkRecorder links({"mailto"});
  TForm_ContactEdit& e = open(kAshby);
  click(e, "ToolButton_SendEmail");
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "No Email Address Entered");
  EXPECT_EQ(boxes.last().text, "No email address has been entered for this contact");
  // Without an address the box is all that happens.
  EXPECT_TRUE(links.links.empty());

  // The address carries a blank, quotes and what looks like mail headers after a question mark.
  typeText(e, "DBEdit_Email", "tom ashby@example.com?cc=x@example.org&body=\"hi\"");
  click(e, "ToolButton_SendEmail");
  ASSERT_EQ(links.links.size(), 1u);
  // The question mark becomes %3F, so nothing after it is read as a query. The = and & may stay,
  // since they have no special meaning within the path.
  EXPECT_EQ(links.links[0], "mailto:tom%20ashby@example.com%3Fcc=x@example.org&body=%22hi%22");
  const QUrl back(toQ(links.links[0]));
  EXPECT_TRUE(back.query().isEmpty()) << "no header reaches the mail program";
}

// ---- documents ----

TEST_F(ContactEditTest, FileAttachmentsOpensTheContactsDocuments) {
  exec("insert into attachments (AttachmentDescription, DocDate, ContactId) values ('Gift Aid Donor Declaration', "
       "'2024-06-01', 3)");
  // A document of another contact, which must not show in the list.
  exec("insert into attachments (AttachmentDescription, DocDate, ContactId) values ('Other person', '2024-06-01', 5)");
  TForm_ContactEdit& e = open(kAshby);
  // The button and the link must lead to the same window.
  for (const char* opener : {"button", "link"}) {
    SCOPED_TRACE(opener);
    driver.expect("Form_AttachmentsManager", [&e](QDialog& d) {
      EXPECT_EQ(fromQ(d.windowTitle()), "Contact Attachments");
      // The editor owns the window, so it stays in front of it.
      EXPECT_EQ(d.parentWidget(), &e);
      EXPECT_EQ(testsupport::columnTexts(static_cast<TForm_AttachmentsManager&>(d).RzListView_Docs, 0),
                std::vector<std::string>{"Gift Aid Donor Declaration"});
      d.close();
    });
    if (std::string(opener) == "button") click(e, "ToolButton_FileAttachments");
    else emit e.Label_FileAttachmentsLink->linkActivated("attachments");
    EXPECT_EQ(driver.pending(), 0u);
  }
}

// ---- printing ----

class ContactEditPrinting : public ContactEditTest {
 protected:
  // The print server and the listener are started once for the suite and shared by its tests.
  static void SetUpTestSuite() {
    printer = new testsupport::RawListener;
    cups = new testsupport::CupsServer;
    // The queue passes its data unchanged to the listener's port, so the listener has to exist
    // first.
    cups->addRawQueue("Labels", printer->port());
  }
  static void TearDownTestSuite() {
    // The server goes first, while the listener it sends to is still there.
    delete cups;
    delete printer;
  }
  void SetUp() override {
    ContactEditTest::SetUp();
    // Starts from default settings, so only the queue named on the next line is configured.
    localBarcodePrinters = localBarcodePrinters_t();
    localBarcodePrinters.defaultBarcodePrinterName = "Labels";
    // Pages sent to these two printers become PDF files in the temporary folder, named after the
    // printer and a running number.
    printerchoice::setTestPrinters({"Office", "Receipts"}, fromQ(pages.path()));
    localOptions.regularPrinterName = "Office";
    localOptions.regularPrinterAsk = false;
    localOptions.EPOS.receiptPrinterName = "Receipts";
  }
  void TearDown() override {
    // The test printers are global, so they are taken away again for the tests that follow.
    printerchoice::setTestPrinters({}, "");
    ContactEditTest::TearDown();
  }
  static inline testsupport::RawListener* printer = nullptr;
  static inline testsupport::CupsServer* cups = nullptr;
  // A new folder for each test, so no page from another test can be found in it.
  QTemporaryDir pages;
};

TEST_F(ContactEditPrinting, TheBarcodeLabelGoesToTheLabelPrinter) {
  // The listener is shared by the suite and keeps earlier jobs, so the new one is found by
  // counting from here.
  const size_t before = printer->received().size();
  TForm_ContactEdit& e = open(kAshby);
  click(e, "ToolButton_PrintBarcodeLabel");
  EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.last().text);
  // The job travels through the print server and arrives some time after the click, so the test
  // waits for it.
  const auto jobs = printer->waitForJobs(before + 1);
  ASSERT_EQ(jobs.size(), before + 1);
  EXPECT_NE(jobs.back().find("Mr Tom Ashby"), std::string::npos) << jobs.back();

  // Back to default settings, with no label printer named. The same editor must now show the
  // reason.
  localBarcodePrinters = localBarcodePrinters_t();
  click(e, "ToolButton_PrintBarcodeLabel");
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Cannot Print Contact Label");
  EXPECT_NE(boxes.last().text.find("No barcode printer is configured"), std::string::npos) << boxes.last().text;
}

TEST_F(ContactEditPrinting, TheSummaryIsPrintedOrItsFailureShown) {
  TForm_ContactEdit& e = open(kAshby);
  click(e, "ToolButton_PrintContactSummary");
  EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.last().text);
  EXPECT_TRUE(QFile::exists(pages.filePath("Office-1.pdf")));

  // A contact whose hear source has gone cannot be summarised.
  db.withoutKeyChecks("update contacts set fkHearSourceId=99 where ContactId=3");
  click(e, "ToolButton_PrintContactSummary");
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Cannot Print");
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  EXPECT_FALSE(boxes.last().text.empty());
  // The box shows the text kept by the contacts code, not one of its own.
  EXPECT_EQ(boxes.last().text, getContactsError());
  // A failed summary must not leave a page behind; it would have been the second one for this
  // printer.
  EXPECT_FALSE(QFile::exists(pages.filePath("Office-2.pdf")));

  click(e, "ToolButton_PrintOutstandingInvoicesSummary");
  // This summary goes to the receipt printer, and it is still printed although the contact's hear
  // source is gone.
  EXPECT_TRUE(QFile::exists(pages.filePath("Receipts-1.pdf")));
}

// ---- the openers, in a real main window ----

class ContactEditorWindow : public testsupport::LoggedInMainWindow {
 protected:
  void SetUp() override {
    // As the program registers them at start (other tests replace them).
    registerContactEditorOpeners();
    // The openers must be in place before the main window is built by the base SetUp.
    TForm_AddressPicker::registerWithAddressFrame();
    LoggedInMainWindow::SetUp();
  }
  // Expects the editor on the contact, owned by the owner, and cancels it.
  void expectEditor(testsupport::ModalDriver& dialogs, int contactId, QWidget* owner) {
    // The id and the owner are copied into the callback, which runs later, when the editor opens.
    // The callback changes nothing in the contact: it confirms the question and cancels.
    dialogs.expect("TForm_ContactEdit", [this, contactId, owner](QDialog& d) {
      auto& editor = static_cast<TForm_ContactEdit&>(d);
      EXPECT_EQ(editor.getContactId(), contactId);
      // A null owner means that the owner is not checked.
      if (owner) {
        EXPECT_EQ(d.parentWidget(), owner);
      }
      boxes.answerNext(MsgYes);
      click(d, "Button_Cancel");
    });
  }
  testsupport::MessageBoxRecorder boxes;
};

TEST_F(ContactEditorWindow, AContactCodeOnTheScanPageOpensTheEditor) {
  form->JvPageControl_Main->setCurrentWidget(form->TabSheet_ScanBarcode);
  {
    testsupport::ModalDriver dialogs;
    expectEditor(dialogs, kAshby, form.get());
    // The code holds the contact number, so C-2 opens contact id 3. The keys go to the page
    // control, as a scanner would type them.
    QTest::keyClicks(form->JvPageControl_Main, "C-2\r");
    // The end of the scan is reported directly instead of waiting for the timer.
    form->Timer_ScanTabBarcodeEndTimer();
    EXPECT_EQ(dialogs.pending(), 0u);
  }
  // Clears the cancel question of the editor above, so the check below sees just the unknown code.
  boxes.clear();
  QTest::keyClicks(form->JvPageControl_Main, "C-999\r");
  form->Timer_ScanTabBarcodeEndTimer();
  // An unknown number is reported on the page itself. Neither a box nor an editor opens.
  EXPECT_EQ(fromQ(form->Label_ScanBarcodeStatus->text()), "Contact not found");
  EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.last().text);
}

TEST_F(ContactEditorWindow, ViewContactOpensTheEditorFromQuickFindTheBasketAndThePaymentEditor) {
  form->JvPageControl_Main->setCurrentWidget(form->TabSheet_Checkout);
  auto* basket = form->TabSheet_Checkout->findChild<TFrame_Basket*>("Frame_Basket1");
  ASSERT_NE(basket, nullptr);
  TFrame_AddressPicker* frame = basket->Frame_AddressPicker1;

  // Quick Find, from the frame's Change Address.
  {
    testsupport::ModalDriver dialogs;
    // Runs inside the picker. The editor opens on top of it, so its expectation is added here,
    // with the picker as the owner.
    dialogs.expect("Form_AddressPicker", [&](QDialog& d) {
      auto& picker = static_cast<TForm_AddressPicker&>(d);
      picker.Edit_SearchText->setText("Ashby");
      picker.SearchButtonClick();
      ASSERT_GT(picker.ListView_Addresses->topLevelItemCount(), 0);
      picker.ListView_Addresses->setCurrentItem(picker.ListView_Addresses->topLevelItem(0));
      EXPECT_TRUE(picker.SpeedButton_ViewContact->isEnabled());
      expectEditor(dialogs, kAshby, &picker);
      // Returns once the editor has been cancelled. The picker is still open then, and the address
      // can be picked.
      click(picker, "SpeedButton_ViewContact");
      picker.pickHighlightedAddress();
    });
    click(*frame, "ToolButton_ChangeAddress");
    EXPECT_EQ(dialogs.pending(), 0u);
  }
  // The steps below view the contact of this address, so it must have reached the basket's frame.
  ASSERT_EQ(frame->getAddressId(), 4);

  // The basket's address frame.
  {
    testsupport::ModalDriver dialogs;
    EXPECT_TRUE(frame->ToolButton_ViewContact->isEnabled());
    // The frame lies deep inside the main window, so the owner is left unchecked.
    expectEditor(dialogs, kAshby, nullptr);
    click(*frame, "ToolButton_ViewContact");
    EXPECT_EQ(dialogs.pending(), 0u);
  }

  // The payment transaction editor.
  {
    TForm_TransactionEdit payment(form.get());
    // Address 4 belongs to contact 3, so the editor has to find the contact through the address.
    payment.newForAddress(4);
    // Shown without blocking, so the test itself can press the button.
    payment.show();
    EXPECT_TRUE(payment.SpeedButton_ViewContact->isEnabled());
    testsupport::ModalDriver dialogs;
    expectEditor(dialogs, kAshby, &payment);
    payment.SpeedButton_ViewContact->click();
    EXPECT_EQ(dialogs.pending(), 0u);
  }
}

}  // namespace
