// The tracker's donations schedule: one row per donor address of the claim, in the order of the
// donor names frozen in the claim, with the name and address as the address holds them now, the
// earliest sale and the summed net proceeds; its pop-up on the donor and its CSV export.
#include <QAction>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <string>
#include <unordered_map>
#include <utility>

#include "attachments/attachmentsmanager.h"
#include "contacts/contactsdata.h"
#include "core/datamodule_sqlserver.h"
#include "giftaid/donorclaimdetails.h"
#include "giftaid/giftaidtracker.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "ui/controls.h"
#include "ui/listviewutils.h"
#include "ui/recordlist.h"
#include "values/currency.h"
#include "values/currencytext.h"
#include "values/datetimetext.h"

namespace {

// Ten captions in the order of the addCell calls in showDonationsSchedule. Cells are placed by
// position, so the two columns that stay blank still get an empty cell each, and a new column
// needs its cell at the same place in that loop.
const QStringList kScheduleColumns = {"Number",    "Title",    "First name",           "Last name",
                                      "House name or number", "Postcode", "Aggregated donations",
                                      "Sponsored event",      "Donation date", "Amount"};

// Holds the one opener that every tracker shares. As a function-local static it is built on first
// use, so setContactEditorOpener can be called before a tracker exists, whatever the order in
// which other statics are set up.
TForm_GiftAid::ContactEditorOpener& contactEditorOpener() {
  static TForm_GiftAid::ContactEditorOpener opener;
  return opener;
}

// Gives false both without a data module and when the query fails, so a caller has one case to
// handle. The pointer is tested first because the call goes through it.
bool runSelect(DataSet& ds, const std::string& sql) {
  return DataModule_SQLServer && DataModule_SQLServer->RunSelectQuery(ds, sql);
}

void noContactBox(QWidget* owner) {
  showMessageBox(owner, "No Contact Selected", "No contact is selected", MsgIcon::Error);
}

}  // namespace

void TForm_GiftAid::setContactEditorOpener(ContactEditorOpener opener) { contactEditorOpener() = std::move(opener); }

bool TForm_GiftAid::hasContactEditor() { return static_cast<bool>(contactEditorOpener()); }

// Calling an empty std::function throws, so the opener is tested before the call. Without an
// opener the result is false, the same as when the opener itself returns false.
bool TForm_GiftAid::openDonorContact(int contactId) {
  return contactEditorOpener() && contactEditorOpener()(this, contactId);
}

void TForm_GiftAid::buildDonationsSchedulePage() {
  auto* layout = new QVBoxLayout(TabSheet_ClaimSchedule);
  Panel_ClaimScheduleTitle =
      makeControl<QLabel>(TabSheet_ClaimSchedule, "Panel_ClaimScheduleTitle", "No claim selected");
  // A QLabel does not fill its own background by default; without this the green Window colour set
  // below would not show.
  Panel_ClaimScheduleTitle->setAutoFillBackground(true);
  QPalette colours = Panel_ClaimScheduleTitle->palette();
  colours.setColor(QPalette::Window, QColor(0, 128, 0));
  colours.setColor(QPalette::WindowText, Qt::white);
  Panel_ClaimScheduleTitle->setPalette(colours);
  QFont bold = Panel_ClaimScheduleTitle->font();
  bold.setBold(true);
  Panel_ClaimScheduleTitle->setFont(bold);
  layout->addWidget(Panel_ClaimScheduleTitle);

  RzListView_ClaimSchedule = makeControl<RecordListView>(TabSheet_ClaimSchedule, "RzListView_ClaimSchedule");
  // The schedule keeps its order and numbering (they go into the claim): a heading click sorts nothing.
  RzListView_ClaimSchedule->setSortByHeadingClicks(false);
  RzListView_ClaimSchedule->setColumns(kScheduleColumns);
  // Pairs of column index and width, counted from zero: 2 is "First name" and 9 is "Amount".
  // Columns 0 and 1 are not set here.
  const std::pair<int, int> widths[] = {{2, 100}, {3, 100}, {4, 150}, {5, 60}, {6, 120}, {7, 120}, {8, 80}, {9, 80}};
  for (const auto& [column, width] : widths) RzListView_ClaimSchedule->setColumnWidth(column, width);
  layout->addWidget(RzListView_ClaimSchedule, 1);

  Label_ClaimScheduleSummary = makeControl<QLabel>(TabSheet_ClaimSchedule, "Label_ClaimScheduleSummary");
  Label_ClaimScheduleSummary->setFont(bold);
  layout->addWidget(Label_ClaimScheduleSummary);
  auto* buttons = new QHBoxLayout;
  BitBtn_ExportScheduleCSV =
      makeControl<QPushButton>(TabSheet_ClaimSchedule, "BitBtn_ExportScheduleCSV", "Export List to CSV");
  // Push buttons in a QDialog are auto-default, so without this Enter pressed elsewhere in the
  // dialog could start an export.
  BitBtn_ExportScheduleCSV->setAutoDefault(false);
  buttons->addWidget(BitBtn_ExportScheduleCSV);
  buttons->addStretch(1);
  layout->addLayout(buttons);
  connect(BitBtn_ExportScheduleCSV, &QPushButton::clicked, this, [this] { BitBtn_ExportScheduleCSVClick(); });

  PopupMenu_ClaimSchedule = new QMenu(this);
  PopupMenu_ClaimSchedule->setObjectName("PopupMenu_ClaimSchedule");
  // Adds one menu entry and connects it to a member function. A null action leaves the entry
  // unconnected, so choosing it just closes the menu. The action pointer is captured by value
  // because the inner lambda lives on after this call.
  auto add = [this](const char* name, const char* caption, void (TForm_GiftAid::*action)()) {
    QAction* a = PopupMenu_ClaimSchedule->addAction(caption);
    a->setObjectName(name);
    if (action) connect(a, &QAction::triggered, this, [this, action] { (this->*action)(); });
    return a;
  };
  MenuItem1 = add("MenuItem1", "View Donor Claim Details", &TForm_GiftAid::viewScheduleDonorClaimDetails);
  MenuItem2 = add("MenuItem2", "View Donor Contact", &TForm_GiftAid::viewScheduleDonorContact);
  // The opener is looked up here, while the page is built, so it has to be registered before the
  // tracker is constructed for this entry to start enabled.
  MenuItem2->setEnabled(static_cast<bool>(contactEditorOpener()));
  MenuItem3 = add("MenuItem3", "View Donor Attachments", &TForm_GiftAid::viewScheduleDonorAttachments);
  PopupMenu_ClaimSchedule->addSeparator();
  add("MenuItem_Cancel", "Cancel", nullptr);  // only closes the menu
  RzListView_ClaimSchedule->setContextMenuPolicy(Qt::CustomContextMenu);
  // For a scrolling view the signal gives the point in viewport coordinates. Mapping it from the
  // list itself would shift the menu by the height of the headings.
  connect(RzListView_ClaimSchedule, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    PopupMenu_ClaimSchedule->popup(RzListView_ClaimSchedule->viewport()->mapToGlobal(at));
  });
}

// Fills the schedule when its tab comes to the front and scheduleLoaded is not yet set, so moving
// back and forth between the claim's tabs runs the query once.
void TForm_GiftAid::RzPageControl_ClaimChange() {
  if (RzPageControl_Claim->currentWidget() != TabSheet_ClaimSchedule || scheduleLoaded) return;
  showDonationsSchedule();
  scheduleLoaded = true;
}

// Empties the list and its records together. Each line carries an index into scheduleRows, so
// clearing one without the other would leave lines that point at missing or wrong donors.
void TForm_GiftAid::clearDonationsSchedule() {
  RzListView_ClaimSchedule->setUpdatesEnabled(false);
  RzListView_ClaimSchedule->clear();
  RzListView_ClaimSchedule->setUpdatesEnabled(true);
  scheduleRows.clear();
}

namespace {

// One donor address of the schedule: its rows in the claim added up, the earliest sale, and the
// name and address it holds now.
struct ScheduleDonor {
  int addressId = -1;
  int contactId = -1;
  std::string title, firstName, surname, address, postCode;
  Currency amount;
  // Has a meaning once rows is above zero: the first row whose address exists sets it, and later
  // rows can only move it back.
  DateTime earliest;
  int rows = 0;  // the frozen rows read with the address
};

}  // namespace

// Reads the selected claim, folds its rows into donors and writes a line for each donor whose sum
// is not zero. The list and scheduleRows are filled in step, and each line's payload is its index
// in scheduleRows, which the two getSelectedSchedule methods use to find the donor again. No
// claim, a failed query and a claim without rows each leave the list empty.
void TForm_GiftAid::showDonationsSchedule() {
  Label_ClaimScheduleSummary->clear();
  const int batchId = getSelectedBatchId();
  if (batchId == -1) {
    Panel_ClaimScheduleTitle->setText("No claim selected");
    clearDonationsSchedule();
    return;
  }
  Panel_ClaimScheduleTitle->setText("Donations schedule");

  // Every frozen row of the claim with its donor address as it is now, in one read, folded here
  // into one donor per address. The donors stand in the order of the names frozen in the claim
  // (an address frozen under two names at its first place); a row whose address no longer
  // exists names a donor but adds nothing to it.
  std::vector<ScheduleDonor> donors;
  {
    DataSet ds;
    if (!runSelect(ds, "select GiftAidBatchedItems.fkDonorAddressId, GiftAidBatchedItems.DonorName, "
                       "GiftAidBatchedItems.SaleSubTotal, GiftAidBatchedItems.DateSold, addresses.AddressId, "
                       "addresses.title, addresses.FirstName, addresses.surname, addresses.address, "
                       "addresses.PostCode, addresses.fkContactId from GiftAidBatchedItems left join addresses on "
                       "addresses.AddressId=GiftAidBatchedItems.fkDonorAddressId where GiftAidBatchedItems.fkBatchId=" +
                           std::to_string(batchId) +
                           " order by GiftAidBatchedItems.DonorName, GiftAidBatchedItems.fkDonorAddressId")) {
      clearDonationsSchedule();
      return;
    }
    const int cDonor = ds.findField("fkDonorAddressId"), cNet = ds.findField("SaleSubTotal"),
              cSold = ds.findField("DateSold"), cAddressId = ds.findField("AddressId"), cTitle = ds.findField("title"),
              cFirstName = ds.findField("FirstName"), cSurname = ds.findField("surname"),
              cAddress = ds.findField("address"), cPostCode = ds.findField("PostCode"),
              cContact = ds.findField("fkContactId");
    // Maps an address id to its place in donors. It holds an index and not a pointer because the
    // vector may move its elements as it grows. Rows for addresses 7, 9 and 7 give the places 0, 1
    // and 0.
    std::unordered_map<int, size_t> indexOf;
    for (; !ds.eof(); ds.next()) {
      const int addressId = ds.field(cDonor).asInteger();
      // try_emplace leaves an existing entry alone, so the current size is stored for a new
      // address only. It has to run before emplace_back, while the size still equals the index
      // that the new donor will get.
      const auto [at, added] = indexOf.try_emplace(addressId, donors.size());
      if (added) {
        donors.emplace_back();
        donors.back().addressId = addressId;
      }
      ScheduleDonor& donor = donors[at->second];
      // The left join gives a null AddressId when the address is gone. The donor entry was made
      // above, so donors is not empty even if every address is missing, but its amount stays zero
      // and the loop below writes no line for it.
      if (ds.field(cAddressId).isNull()) continue;
      const DateTime sold = ds.field(cSold).asDateTime();
      // The row count, not an empty date, tells the first usable row. That row gives the name,
      // address and contact; later rows add to the sum and may lower the date.
      if (donor.rows == 0) {
        donor.title = ds.field(cTitle).asString();
        donor.firstName = ds.field(cFirstName).asString();
        donor.surname = ds.field(cSurname).asString();
        donor.address = ds.field(cAddress).asString();
        donor.postCode = ds.field(cPostCode).asString();
        donor.contactId = ds.field(cContact).asInteger();
        donor.earliest = sold;
      } else if (sold < donor.earliest) {
        donor.earliest = sold;
      }
      donor.amount += ds.field(cNet).asCurrency();
      ++donor.rows;
    }
  }
  if (donors.empty()) {
    Panel_ClaimScheduleTitle->setText("There are no items or donors in the selected claim");
    clearDonationsSchedule();
    return;
  }

  clearDonationsSchedule();
  RzListView_ClaimSchedule->setUpdatesEnabled(false);
  RecordListRows lines;
  lines.reserve(donors.size(), static_cast<size_t>(kScheduleColumns.size()));
  scheduleRows.reserve(donors.size());
  Currency grandTotal;
  for (const ScheduleDonor& donor : donors) {
    if (donor.amount.isZero()) continue;  // nothing to claim: no row
    // The record goes in before the line so that size() - 1 is its own index. Skipped donors leave
    // no gap: if the second of three donors sums to zero, the third gets index 1.
    scheduleRows.push_back({donor.contactId, donor.addressId});
    lines.addRow(donor.addressId, static_cast<std::int64_t>(scheduleRows.size() - 1));
    // The rows in the list once this one is added, plus one: the first row reads 2.
    lines.addCell(std::to_string(scheduleRows.size() + 1));
    lines.addCell(donor.title);
    lines.addCell(donor.firstName);
    lines.addCell(donor.surname);
    lines.addCell(getHouseNameOrNumber(donor.address));
    lines.addCell(donor.postCode);
    lines.addCell(std::string_view());  // aggregated donations
    lines.addCell(std::string_view());  // sponsored event
    lines.addCell(dateToSqlText(donor.earliest));
    lines.addCell(formatCurrency(donor.amount, false));
    grandTotal += donor.amount;
  }
  RzListView_ClaimSchedule->setRows(std::move(lines));
  autoSizeListViewColumns(RzListView_ClaimSchedule, 1.0f, -1);
  RzListView_ClaimSchedule->setUpdatesEnabled(true);
  Label_ClaimScheduleSummary->setText(toQ("Donors: " + std::to_string(scheduleRows.size()) +
                                          " | Donations: " + formatCurrency(grandTotal, true)));
}

namespace {

// The list's current row when it is selected, else -1.
int currentScheduleRow(const RecordListView* list) {
  const int row = list->currentRow();
  // The current row may be one that is no longer selected. Giving -1 for it keeps the menu from
  // acting on a donor who is not highlighted.
  return row >= 0 && list->isRowSelected(row) ? row : -1;
}

}  // namespace

int TForm_GiftAid::getSelectedScheduleContactId() const {
  // The list row is turned into an index in scheduleRows through the line's payload. A row of -1
  // passes through as -1, so no selection needs no test of its own.
  const int at = rowIndexOf(RzListView_ClaimSchedule, currentScheduleRow(RzListView_ClaimSchedule), scheduleRows.size());
  return at < 0 ? -1 : scheduleRows[static_cast<size_t>(at)].contactId;
}

int TForm_GiftAid::getSelectedScheduleAddressId() const {
  const int at = rowIndexOf(RzListView_ClaimSchedule, currentScheduleRow(RzListView_ClaimSchedule), scheduleRows.size());
  return at < 0 ? -1 : scheduleRows[static_cast<size_t>(at)].donorAddressId;
}

void TForm_GiftAid::viewScheduleDonorClaimDetails() {
  const int addressId = getSelectedScheduleAddressId();
  if (addressId == -1) {
    noContactBox(this);
    return;
  }
  TForm_DonorClaimDetails dialog(this);
  if (dialog.loadDonor(addressId)) showModal(dialog);
}

void TForm_GiftAid::viewScheduleDonorContact() {
  const int contactId = getSelectedScheduleContactId();
  if (contactId == -1) {
    noContactBox(this);
    return;
  }
  // When the opener reports true, the Active Donors list is reloaded, not this schedule, which
  // keeps the names it has read until it is filled again.
  if (openDonorContact(contactId)) refreshActiveDonors(true);
}

void TForm_GiftAid::viewScheduleDonorAttachments() {
  const int contactId = getSelectedScheduleContactId();
  if (contactId == -1) {
    noContactBox(this);
    return;
  }
  openAttachmentsManager(this, -1, contactId);
}

void TForm_GiftAid::BitBtn_ExportScheduleCSVClick() { exportClaimList(RzListView_ClaimSchedule); }
