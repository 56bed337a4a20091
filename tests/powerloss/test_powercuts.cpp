// The power cut at every write of the save paths, on a SQLite file made by the creation code
// with the demo rows: a run of sales through the basket, the invoice editor and the payment
// window; item creation with its number; a drop saved with its items; a Gift Aid claim of
// several items; a contact created with its address. After each cut the file is opened again as
// the machine coming back would: its integrity check says ok, every save confirmed to the
// operator is there whole, one not confirmed is whole or absent, and the numbers stay unique.
//
// Each path is first run without a cut, which counts the writes of each of its saves; the cuts
// then fall after every write of the range the table names, spread over a few shards that CTest
// runs in parallel.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTemporaryDir>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "contacts/addresspickerframe.h"
#include "contacts/contactadd.h"
#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "core/remoteoptions.h"
#include "database/engine.h"
#include "database/session.h"
#include "drops/dropeditor.h"
#include "giftaid/giftaidtracker.h"
#include "invoices/vathelpers.h"
#include "items/items.h"
#include "operators/operator.h"
#include "platform/modal.h"
#include "platform/outputsink.h"
#include "platform/qtext.h"
#include "support/messageboxrecorder.h"
#include "support/powerlossdisk.h"
#include "support/programstate.h"
#include "support/testdatabase.h"
#include "till/basket.h"
#include "till/tillfixture.h"
#include "till/transactionedit.h"
#include "ui/eposwidgets.h"
#include "ui/recordlist.h"
#include "values/datetimetext.h"

namespace {

using testsupport::PowerLossDisk;
using testsupport::TestDatabase;

// ---- reading the file after the cut ----------------------------------------------------------

int64_t integer(const std::string& sql, const db::Values& params = {}) {
  return mainDatabase().selectInteger(sql, params).value_or(-1);
}

std::string engineText(const std::string& nativeSql) {
  const db::ResultPtr r = mainDatabase().openSession().engine().run(nativeSql, {});
  std::string out;
  for (int row = 0; row < r->rowCount(); ++row) {
    if (!out.empty()) out += "\n";
    out += std::string(r->textOf(r->cell(row, 0)));
  }
  return out;
}

// What holds after every cut, whatever the path: the file is sound, its keys hold, and no
// number that users see is held twice.
void checkTheFile() {
  EXPECT_EQ(engineText("PRAGMA integrity_check"), "ok");
  EXPECT_EQ(engineText("SELECT \"table\" || ' ' || rowid FROM pragma_foreign_key_check"), "");
  const struct {
    const char* table;
    const char* column;
  } numbers[] = {{"items", "ItemNumber"},           {"invoices", "InvoiceNumber"}, {"transactions", "TransNumber"},
                 {"contacts", "ContactNumber"},     {"GiftAidBatches", "GiftAidBatchNumber"}};
  for (const auto& n : numbers)
    EXPECT_EQ(integer(std::string("select count(*) from (select ") + n.column + " from " + n.table + " group by " +
                      n.column + " having count(*) > 1) as twice"),
              0)
        << n.column << " held twice";
}

// ---- the operator at the machine --------------------------------------------------------------

// Works the dialogs a path shows by their class names and records every one of them, and the
// output window's lines; a dialog it has no handler for is closed unanswered. Message boxes are
// recorded and answered with their first button.
class Staff : public OutputSink {
 public:
  using Handler = std::function<void(QDialog&)>;
  Staff() {
    previous_ = setModalPresenter([this](QDialog& d) { return present(d); });
    setOutputSink(this);
  }
  ~Staff() override {
    setOutputSink(nullptr);
    setModalPresenter(std::move(previous_));
  }
  void on(const std::string& dialog, Handler handler) { handlers_[dialog] = std::move(handler); }
  // Runs one step of the operator's; what it throws is reported as the program's event loop
  // reports it, and the operator goes on with the next.
  void attempt(const std::function<void()>& step) {
    try {
      step();
    } catch (const std::exception& e) {
      thrown.push_back(e.what());
    }
  }
  void addStyledLine(const std::string& text, const QColor&, bool) override { lines.push_back(text); }
  void clearLines() override {}

  std::vector<std::string> dialogs;
  std::vector<std::string> lines;
  std::vector<std::string> thrown;
  testsupport::MessageBoxRecorder boxes;

 private:
  int present(QDialog& d) {
    const std::string name = d.metaObject()->className();
    dialogs.push_back(name);
    d.setResult(QDialog::Rejected);
    d.show();
    QApplication::processEvents();
    if (auto it = handlers_.find(name); it != handlers_.end()) it->second(d);
    QApplication::processEvents();
    const int result = d.result();
    if (d.isVisible()) d.hide();
    return result;
  }
  std::map<std::string, Handler> handlers_;
  ModalPresenter previous_;
};

// Clicks the named button when it is there and enabled; after a cut a window may not be.
void press(QWidget& parent, const std::string& name) {
  auto* b = parent.findChild<QAbstractButton*>(toQ(name));
  if (b && b->isEnabled()) b->click();
  QApplication::processEvents();
}

// ---- the save paths ---------------------------------------------------------------------------

// One run of a path: the saves confirmed to the operator and the writes made before each save.
struct SaveRun {
  explicit SaveRun(size_t saves) : confirmed(saves, false), ids(saves, -1) {}
  std::vector<bool> confirmed;
  std::vector<int64_t> ids;      // what the program reported of save k (its record's id or number)
  std::vector<int64_t> started;  // the disk's writes when save k began
  int64_t finished = 0;
  std::map<std::string, int64_t> before;  // what the path read before its saves
};

struct SavePath {
  const char* name;
  size_t saves;
  // Before the disk: what the path needs of the options and rows.
  std::function<void()> prepare;
  // With the disk in place, before the saves: what the checks compare with.
  std::function<void(SaveRun&)> note;
  // The saves, with the disk in place; begin(k) before save k.
  std::function<void(Staff&, SaveRun&, const std::function<void(size_t)>& begin)> run;
  // After the cut, on the file opened again.
  std::function<void(const SaveRun&)> check;
};

void logOut() {
  currentOperator.reset();
  overrideOperator.reset();
  vatHelpers::vatCodes.clear();
  vatHelpers::defaultVatCodeIndex = -1;
  vatHelpers::defaultVatCodeId = -1;
}

// -- sales

// Three sales through the basket: the crockery for cash, the bookcase to Mrs Hollis (contact 2,
// address 2) with 5.00 of its 20.00 paid, so that her balance grows by 15.00, and the blue and
// white crockery for cash. Confirmed: "Sale completed successfully".
struct SaleCase {
  int itemId;
  int addressId;     // -1: a cash sale
  const char* paid;  // empty: the balance in full
};
const SaleCase kSales[] = {{8, -1, ""}, {9, 2, "5.00"}, {21, -1, ""}};
constexpr int kHollis = 2;

int64_t moneyUnits(const std::string& sql, const db::Values& params = {}) {
  DataSet ds;
  if (!mainDatabase().selectRow(ds, sql, params)) return -1;
  return ds.field(0).asCurrency().raw();
}

std::string statusOf(int itemId) { return "status " + std::to_string(itemId); }

void noteSales(SaveRun& run) {
  run.before["invoice"] = integer("select max(InvoiceId) from invoices");
  run.before["transaction"] = integer("select max(TransId) from transactions");
  run.before["balance"] = moneyUnits("select calc_TotalOutstanding from contacts where ContactId=?", {kHollis});
  for (const SaleCase& sale : kSales)
    run.before[statusOf(sale.itemId)] = integer("select fkItemStatusId from items where ItemId=?", {sale.itemId});
}

void runSales(Staff& staff, SaveRun& run, const std::function<void(size_t)>& begin) {
  transactions::registerSaleTransactionEditor();
  localOptions.EPOS.printInvoicesByDefault = false;
  localOptions.EPOS.printSoldLabelsByDefault = false;
  localOptions.EPOS.printReceiptsByDefault = false;
  size_t current = 0;
  staff.on("TForm_EditInvoice", [](QDialog& d) { press(d, "Button_DontDeliver"); });
  staff.on("TForm_TransactionEdit", [&current](QDialog& d) {
    auto& w = static_cast<TForm_TransactionEdit&>(d);
    w.setPrintReceipt(false);
    if (*kSales[current].paid) {
      w.StringGrid_Payments->item(2, 1)->setText(kSales[current].paid);
      w.StringGrid_Payments->setCurrentCell(2, 1);
      w.StringGrid_PaymentsKeyUp();
    } else {
      w.StringGrid_PaymentsDblClick(2, 1);
    }
    press(d, "SpeedButton_Save");
  });
  staff.on("TEPOS_Form_Message", [&](QDialog& d) {
    if (static_cast<TEPOS_Form_Message&>(d).Memo_Message->toPlainText() == "Sale completed successfully")
      run.confirmed[current] = true;
    d.accept();
  });
  TFrame_Basket basket;
  staff.attempt([&] {
    basket.initialise(true);
    basket.show();
  });
  for (current = 0; current < std::size(kSales); ++current) {
    begin(current);
    staff.attempt([&] {
      basket.clearBasket();
      const int address = kSales[current].addressId;
      basket.Frame_AddressPicker1->setAddressId(address == -1 ? remoteOptions.NoAddressId : address);
      if (basket.addItem(kSales[current].itemId)) press(basket, "SpeedButton_RegisterSale");
    });
  }
  staff.attempt([&] { basket.clearBasket(); });
}

void checkSales(const SaveRun& run) {
  const int64_t newInvoices = run.before.at("invoice");
  for (size_t k = 0; k < std::size(kSales); ++k) {
    const SaleCase& sale = kSales[k];
    SCOPED_TRACE("sale " + std::to_string(k + 1));
    const int64_t lines =
        integer("select count(*) from InvoiceLines where fkItemId=? and fkInvoiceId>?", {sale.itemId, newInvoices});
    if (run.confirmed[k]) {
      EXPECT_EQ(lines, 1) << "a sale confirmed to the operator is there";
    }
    const int64_t status = integer("select fkItemStatusId from items where ItemId=?", {sale.itemId});
    const int64_t balance = moneyUnits("select calc_TotalOutstanding from contacts where ContactId=?", {kHollis});
    if (lines != 1) {
      EXPECT_EQ(lines, 0);
      EXPECT_EQ(status, run.before.at(statusOf(sale.itemId))) << "the item of a sale that is not there keeps its status";
      if (sale.addressId == kHollis) {
        EXPECT_EQ(balance, run.before.at("balance")) << "the balance of a sale that is not there";
      }
      continue;
    }
    // Whole: the invoice with its line, its payment and transaction, the item sold, the balance.
    const int64_t invoiceId =
        integer("select fkInvoiceId from InvoiceLines where fkItemId=? and fkInvoiceId>?", {sale.itemId, newInvoices});
    const int64_t total = moneyUnits("select InvoiceTotal from invoices where InvoiceId=?", {invoiceId});
    EXPECT_GT(total, 0);
    EXPECT_EQ(integer("select count(*) from InvoiceLines where fkInvoiceId=?", {invoiceId}), 1);
    EXPECT_EQ(status, remoteOptions.DefaultSoldItemStatusId);
    EXPECT_EQ(integer("select LastInvoiceId from items where ItemId=?", {sale.itemId}), invoiceId);
    const int64_t paid = moneyUnits("select sum(PaymentAmount) from InvoicePayments where fkInvoiceId=?", {invoiceId});
    EXPECT_EQ(paid, *sale.paid ? 50000 : total);
    EXPECT_EQ(moneyUnits("select OutstandingBalance from invoices where InvoiceId=?", {invoiceId}), total - paid);
    EXPECT_EQ(integer("select count(*) from transactions where TransId in (select fkTransId from InvoicePayments "
                      "where fkInvoiceId=?)",
                      {invoiceId}),
              1);
    if (sale.addressId == kHollis) {
      EXPECT_EQ(balance, run.before.at("balance") + total - paid) << "the balance follows the sale";
    }
  }
  // Nothing of a sale that is not there: no new invoice without its line, no payment without
  // its invoice, no new transaction without its payments.
  EXPECT_EQ(integer("select count(*) from invoices i where InvoiceId>? and not exists (select 1 from InvoiceLines l "
                    "where l.fkInvoiceId = i.InvoiceId)",
                    {newInvoices}),
            0);
  EXPECT_EQ(integer("select count(*) from InvoicePayments p where not exists (select 1 from invoices i where "
                    "i.InvoiceId = p.fkInvoiceId)"),
            0);
  EXPECT_EQ(integer("select count(*) from transactions t where TransId>? and not exists (select 1 from "
                    "InvoicePayments p where p.fkTransId = t.TransId)",
                    {run.before.at("transaction")}),
            0);
}

const SavePath kSalesPath{"Sales", std::size(kSales),
                          [] {
                            mainDatabase().RunExecQuery("update options set ShowLogoutAfterSale=0");
                            mainDatabase().RunExecQuery("update weights set PATEmptyWarning=0");
                          },
                          noteSales, runSales, checkSales};

// -- item creation

// Three items made from their item types, as the basket's quick creation makes them: a general
// item, an armchair given by Mr Ashby (address 4), a sofa. Confirmed: the "Created item N" line.
struct ItemCase {
  int typeId;
  int supplier;
  const char* name;
};
const ItemCase kItems[] = {{1, -1, "General item"}, {3, 4, "Armchair"}, {2, -1, "Sofa"}};

void noteItems(SaveRun& run) { run.before["item"] = integer("select max(ItemId) from items"); }

void runItemCreation(Staff& staff, SaveRun& run, const std::function<void(size_t)>& begin) {
  for (size_t k = 0; k < std::size(kItems); ++k) {
    begin(k);
    const size_t lines = staff.lines.size();
    int id = -1;
    staff.attempt([&] { id = createItemFromType(false, kItems[k].typeId, "", 1, kItems[k].supplier, -1, false); });
    for (size_t i = lines; i < staff.lines.size(); ++i)
      if (staff.lines[i].rfind("Created item ", 0) == 0) {
        run.confirmed[k] = id > 0;
        run.ids[k] = std::stoll(staff.lines[i].substr(13));
      }
  }
}

void checkItemCreation(const SaveRun& run) {
  for (size_t k = 0; k < std::size(kItems); ++k) {
    if (!run.confirmed[k]) continue;
    SCOPED_TRACE("item " + std::to_string(k + 1));
    EXPECT_EQ(integer("select count(*) from items where ItemNumber=? and fkItemTypeId=? and ItemName=?",
                      {run.ids[k], kItems[k].typeId, kItems[k].name}),
              1)
        << "the item confirmed with number " << run.ids[k] << " is there";
  }
  // A creation that was not confirmed left its whole row or none: every new row is one of the
  // three, with its number.
  DataSet ds;
  ASSERT_TRUE(mainDatabase().RunSelectQuery(ds, "select ItemNumber, fkItemTypeId, ItemName from items where ItemId > " +
                                                    std::to_string(run.before.at("item")) + " order by ItemId"));
  size_t k = 0;
  for (; !ds.eof(); ds.next(), ++k) {
    ASSERT_LT(k, std::size(kItems)) << "more items than were made";
    EXPECT_GT(ds.field(0).asInteger(), 0);
    EXPECT_EQ(ds.field(1).asInteger(), kItems[k].typeId);
    EXPECT_EQ(ds.field(2).asString(), kItems[k].name);
  }
}

// -- drops

// Two new drops, each collecting one item and delivering another, six days ahead in the white
// van's morning slot. Confirmed: saveDrop() and its "Added drop ident" line.
struct DropCase {
  int addressId;
  int collected;
  int delivered;
};
const DropCase kDrops[] = {{4, 2, 4}, {6, 5, 20}};

std::string deliveryOf(int itemId) { return "delivery " + std::to_string(itemId); }

void noteDrops(SaveRun& run) {
  run.before["drop"] = integer("select max(DropId) from drops");
  run.before["history"] = integer("select coalesce(max(DropHistoryId), 0) from Log_DropHistory");
  for (const DropCase& drop : kDrops)
    run.before[deliveryOf(drop.delivered)] = integer("select deliveryDropId from items where ItemId=?", {drop.delivered});
}

void runDrops(Staff& staff, SaveRun& run, const std::function<void(size_t)>& begin) {
  for (size_t k = 0; k < std::size(kDrops); ++k) {
    begin(k);
    TForm_EditDrop editor;
    const size_t lines = staff.lines.size();
    bool saved = false;
    staff.attempt([&] {
      editor.loadDrop(-1, kDrops[k].addressId, false);
      editor.setDropDate(DateTime::fromQDate(QDate::currentDate().addDays(6)));
      editor.setDropSlotId(2);
      editor.setVanId(2);
      editor.addItem(kDrops[k].collected, false, false, false);
      editor.addItem(kDrops[k].delivered, true, false, true);
      saved = editor.saveDrop();
    });
    if (!saved) continue;
    run.ids[k] = editor.getDropId();
    const std::string line = "Added drop ident " + std::to_string(editor.getDropId()) + "(";
    for (size_t i = lines; i < staff.lines.size(); ++i)
      if (staff.lines[i].rfind(line, 0) == 0) run.confirmed[k] = true;
  }
}

void checkDrops(const SaveRun& run) {
  const int64_t newDrops = run.before.at("drop");
  for (size_t k = 0; k < std::size(kDrops); ++k) {
    SCOPED_TRACE("drop " + std::to_string(k + 1));
    const DropCase& drop = kDrops[k];
    const int64_t drops =
        integer("select count(*) from drops where DropId>? and fkDropAddressId=?", {newDrops, drop.addressId});
    const int64_t id =
        integer("select max(DropId) from drops where DropId>? and fkDropAddressId=?", {newDrops, drop.addressId});
    if (run.confirmed[k]) {
      EXPECT_EQ(id, run.ids[k]) << "a drop confirmed to the operator is there";
    }
    if (drops == 0) {
      EXPECT_EQ(integer("select deliveryDropId from items where ItemId=?", {drop.delivered}),
                run.before.at(deliveryOf(drop.delivered)))
          << "the item of a drop that is not there keeps its delivery";
      continue;
    }
    // Whole: its two links, the items' dates, its totals and its history to the end.
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(integer("select count(*) from ItemDropLinks where fkDropId=?", {id}), 2);
    EXPECT_EQ(integer("select count(*) from ItemDropLinks where fkDropId=? and fkItemId=? and delivery=0",
                      {id, drop.collected}),
              1);
    const std::string day = dateToSqlText(DateTime::fromQDate(QDate::currentDate().addDays(6)));
    DataSet collected;
    ASSERT_TRUE(mainDatabase().selectRow(collected, "select DateCollected from items where ItemId=?", {drop.collected}));
    EXPECT_EQ(dateToSqlText(collected.field(0).asDateTime()), day);
    EXPECT_EQ(integer("select deliveryDropId from items where ItemId=?", {drop.delivered}), id);
    EXPECT_EQ(integer("select calc_collectionCount * 10 + calc_deliveryCount from drops where DropId=?", {id}), 11);
    EXPECT_EQ(integer("select count(*) from Log_DropHistory where fkDropId=? and EventType='Created drop'", {id}), 1);
  }
  // Nothing of a drop that is not there.
  EXPECT_EQ(integer("select count(*) from ItemDropLinks where fkDropId>? and fkDropId not in (select DropId from drops)",
                    {newDrops}),
            0);
  EXPECT_EQ(integer("select count(*) from Log_DropHistory where DropHistoryId>? and fkDropId not in (select DropId "
                    "from drops)",
                    {run.before.at("history")}),
            0);
}

// -- the Gift Aid claim

// The two Ready items of the demo rows (1105 and 1106) claimed together from the tracker's Ready
// page. Confirmed: the claim ends without a message and the items leave the Ready list.
const int kReadyItems[] = {25, 26};

void runGiftAidClaim(Staff& staff, SaveRun& run, const std::function<void(size_t)>& begin) {
  currentOperator.setRight(OperatorRight::AllowGiftAid, true);
  TForm_GiftAid tracker;
  int listed = 0;
  staff.attempt([&] {
    tracker.open(-1, -1);
    tracker.RzPageControl_GiftAid->setCurrentWidget(tracker.TabSheet_Ready);
    tracker.RzListView_Ready_Items->selectAll();
    listed = tracker.RzListView_Ready_Items->rowCount();
  });
  begin(0);
  const size_t boxes = staff.boxes.count(), dialogs = staff.dialogs.size(), thrown = staff.thrown.size();
  staff.attempt([&] { tracker.claimSelectedItems(TForm_GiftAid::kReady); });
  run.confirmed[0] = listed == static_cast<int>(std::size(kReadyItems)) && staff.thrown.size() == thrown &&
                     staff.boxes.count() == boxes && staff.dialogs.size() == dialogs &&
                     tracker.RzListView_Ready_Items->rowCount() == 0;
}

// Batch 1 is the placeholder and batch 2 the demo's own claim; a new claim is a batch above them.
void checkGiftAidClaim(const SaveRun& run) {
  const int64_t batches = integer("select count(*) from GiftAidBatches where GiftAidBatchId > 2");
  if (run.confirmed[0]) {
    EXPECT_EQ(batches, 1) << "a claim confirmed to the operator is there";
  }
  ASSERT_LE(batches, 1);
  const int64_t batchId = batches ? integer("select GiftAidBatchId from GiftAidBatches where GiftAidBatchId > 2") : 1;
  // Whole, every item in the batch with its frozen row; or absent, every item as it was.
  for (const int itemId : kReadyItems) {
    SCOPED_TRACE("item " + std::to_string(itemId));
    EXPECT_EQ(integer("select fkGiftAidBatchId from items where ItemId=?", {itemId}), batchId);
    EXPECT_EQ(integer("select fkGiftAidStatusId from items where ItemId=?", {itemId}), batches ? 6 : 3);
  }
  EXPECT_EQ(integer("select count(*) from GiftAidBatchedItems where fkBatchId > 2"), batches ? 2 : 0);
  if (batches) {
    EXPECT_EQ(integer("select count(*) from GiftAidBatchedItems where fkBatchId=?", {batchId}), 2);
  }
}

// -- contacts

// Two contacts added with their first address through the Add Address/Contact window.
// Confirmed: the window saved and closed.
const char* const kSurnames[] = {"Ashcombe", "Brightwell"};

void noteContacts(SaveRun& run) { run.before["contact"] = integer("select max(ContactId) from contacts"); }

void runContacts(Staff& staff, SaveRun& run, const std::function<void(size_t)>& begin) {
  for (size_t k = 0; k < std::size(kSurnames); ++k) {
    begin(k);
    TForm_ContactAdd add;
    staff.attempt([&] {
      add.initialise(-1);
      add.Edit_Surname->setText(kSurnames[k]);
      add.Memo_Address->setPlainText("7 Mill Lane\nKestlebury");
      add.Edit_PostCode->setText("QX1 1AA");
      add.save();
    });
    run.confirmed[k] = add.wasSaved();
    run.ids[k] = add.getContactId();
  }
}

void checkContacts(const SaveRun& run) {
  for (size_t k = 0; k < std::size(kSurnames); ++k) {
    SCOPED_TRACE(kSurnames[k]);
    const int64_t contacts = integer(
        "select count(*) from contacts c where ContactId > ? and exists (select 1 from addresses a where "
        "a.fkContactId=c.ContactId and a.surname=?)",
        {run.before.at("contact"), kSurnames[k]});
    if (run.confirmed[k]) {
      EXPECT_EQ(contacts, 1) << "a contact confirmed to the operator is there";
      EXPECT_EQ(integer("select count(*) from addresses where fkContactId=? and surname=? and PostCode='QX1 1AA'",
                        {run.ids[k], kSurnames[k]}),
                1);
      EXPECT_EQ(moneyUnits("select calc_TotalOutstanding + calc_CreditBalance from contacts where ContactId=?",
                           {run.ids[k]}),
                0)
          << "a new contact's balance";
    }
    EXPECT_LE(contacts, 1);
  }
  // No contact without its address.
  EXPECT_EQ(integer("select count(*) from contacts c where ContactId > ? and not exists (select 1 from addresses a "
                    "where a.fkContactId=c.ContactId)",
                    {run.before.at("contact")}),
            0);
}

const SavePath kItemsPath{"ItemCreation", std::size(kItems), [] {}, noteItems, runItemCreation, checkItemCreation};
const SavePath kDropsPath{"Drops", std::size(kDrops), [] {}, noteDrops, runDrops, checkDrops};
const SavePath kGiftAidPath{"GiftAidClaim", 1, [] {}, [](SaveRun&) {}, runGiftAidClaim, checkGiftAidClaim};
const SavePath kContactsPath{"Contacts", std::size(kSurnames), [] {}, noteContacts, runContacts, checkContacts};

// ---- running them -----------------------------------------------------------------------------

// The demo database as the path wants it, made once per test program and copied for each run.
std::string preparedFile(const SavePath& path) {
  static QTemporaryDir folder;
  static std::map<std::string, std::string> made;
  std::string& file = made[path.name];
  if (!file.empty()) return file;
  testsupport::ProgramState state;
  TestDatabase db(TestDatabase::WithDemo);
  path.prepare();
  DataModule_SQLServer->closeDatabase();
  file = folder.filePath(QString(path.name) + ".db").toStdString();
  if (!QFile::copy(toQ(db.path()), toQ(file))) ADD_FAILURE() << "the prepared database was not copied";
  return file;
}

// Runs the path on a fresh copy of its database with the power cut after write cutAfter (0:
// never), then opens the file again as the engine does and checks it.
SaveRun runWithCut(const SavePath& path, int64_t cutAfter, bool checkpointEveryCommit, bool* wasCut = nullptr) {
  const std::string prepared = preparedFile(path);
  testsupport::ProgramState state;
  TestDatabase db(TestDatabase::WithDemo);
  SaveRun run(path.saves);
  DataModule_SQLServer->closeDatabase();
  QFile::remove(toQ(db.path()));
  std::error_code copied;
  std::filesystem::copy_file(prepared, db.path(), copied);
  if (copied) {
    ADD_FAILURE() << "the prepared database was not copied: " << copied.message();
    return run;
  }
  auto disk = std::make_unique<PowerLossDisk>(db.path());
  tillTest::openAsWorkstation(db.module(), testsupport::locationText(db.location()));
  if (::testing::Test::HasFatalFailure()) {
    DataModule_SQLServer->closeDatabase();
    return run;
  }
  // A WAL that has grown to its limit: every commit is followed by a checkpoint into the file.
  if (checkpointEveryCommit) mainDatabase().openSession().engine().runScript("PRAGMA wal_autocheckpoint = 1");
  {
    Staff staff;
    path.note(run);
    disk->cutAfterWrite(cutAfter);
    path.run(staff, run, [&](size_t) { run.started.push_back(disk->writes()); });
    run.finished = disk->writes();
    if (cutAfter == 0) {
      EXPECT_TRUE(staff.thrown.empty()) << staff.thrown.front();
      EXPECT_TRUE(staff.boxes.empty()) << staff.boxes.last().caption << ": " << staff.boxes.last().text;
      for (size_t k = 0; k < path.saves; ++k) {
        EXPECT_TRUE(run.confirmed[k]) << "save " << k + 1 << " without a cut";
      }
    }
    logOut();
  }
  if (wasCut) *wasCut = disk->isCut();
  DataModule_SQLServer->closeDatabase();
  disk.reset();
  if (!db.reopen()) {
    ADD_FAILURE() << "the file did not open after the cut: " << DataModule_SQLServer->getLastError();
    return run;
  }
  checkTheFile();
  path.check(run);
  // Only read from here: the checkpoint at the close need not wait for the disk.
  mainDatabase().openSession().engine().runScript("PRAGMA synchronous = OFF");
  return run;
}

// ---- the table --------------------------------------------------------------------------------

// A path, the saves whose every write the cuts fall after (from the first write of save
// fromSave to the last of save toSave, counted from 1), and the shards CTest runs them in.
struct CutCase {
  const char* name;
  const SavePath* path;
  size_t fromSave, toSave;
  bool checkpointEveryCommit;
  int shards;
};

const CutCase kCuts[] = {
    {"Sales", &kSalesPath, 1, 3, false, 4},
    {"SalesCheckpointedAfterEveryCommit", &kSalesPath, 2, 2, true, 2},
    {"ItemCreation", &kItemsPath, 1, 3, false, 1},
    {"DropWithItems", &kDropsPath, 1, 2, false, 1},
    {"GiftAidClaim", &kGiftAidPath, 1, 1, false, 1},
    {"ContactWithAddress", &kContactsPath, 1, 2, false, 1},
};

struct Shard {
  const CutCase* cut;
  int index;  // from 0
};

std::vector<Shard> shards() {
  std::vector<Shard> out;
  for (const CutCase& c : kCuts)
    for (int i = 0; i < c.shards; ++i) out.push_back({&c, i});
  return out;
}

class PowerCuts : public ::testing::TestWithParam<Shard> {};

TEST_P(PowerCuts, NothingConfirmedIsLostAndNothingIsHalfWritten) {
  if (testsupport::testEngine() == testsupport::TestEngine::Postgres)
    GTEST_SKIP() << "a power cut loses what SQLite did not sync to its file; on PostgreSQL what survives one is "
                    "the server's own fsync and synchronous_commit";
  const CutCase& c = *GetParam().cut;
  const SavePath& path = *c.path;
  // Without a cut: every save confirmed, and the writes of each.
  const SaveRun dry = runWithCut(path, 0, c.checkpointEveryCommit);
  ASSERT_FALSE(::testing::Test::HasFailure()) << "the path does not run without a cut";
  ASSERT_EQ(dry.started.size(), path.saves);
  const int64_t first = dry.started[c.fromSave - 1] + 1;
  const int64_t last = c.toSave < path.saves ? dry.started[c.toSave] : dry.finished;
  ASSERT_LE(first, last);
  for (int64_t n = first + GetParam().index; n <= last; n += c.shards) {
    size_t save = 0;
    while (save + 1 < path.saves && dry.started[save + 1] < n) ++save;
    SCOPED_TRACE("the power cut after write " + std::to_string(n) + ", in save " + std::to_string(save + 1));
    bool cut = false;
    runWithCut(path, n, c.checkpointEveryCommit, &cut);
    EXPECT_TRUE(cut) << "the run made fewer writes than without a cut";
    if (::testing::Test::HasFatalFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, PowerCuts, ::testing::ValuesIn(shards()),
                         [](const ::testing::TestParamInfo<Shard>& info) {
                           const CutCase& c = *info.param.cut;
                           return std::string(c.name) + (c.shards == 1 ? "" : "_" + std::to_string(info.param.index + 1) +
                                                                               "of" + std::to_string(c.shards));
                         });

}  // namespace
