/*
 * Lists contacts handed over by a caller and irreversibly blanks the personal data of those the
 * operator picks. The caller feeds address rows to addContact, which applies the exclusion rules
 * and merges the rows into one record per contact, then calls initialise to show the options and
 * fill the list. A list row leads back to its contact through listEntries, while recordPositions
 * gives a contact's place in records; both rest on positions and must be rebuilt when these shift.
 * Anonymising runs one transaction per contact, then drops the finished contacts from records and
 * refills the list.
 */
#include "contacts/contactsanonymiser.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

#include "attachments/attachmentsdata.h"
#include "contacts/contactedit.h"
#include "contacts/contactsdata.h"
#include "core/datamodule_sqlserver.h"
#include "operators/operator.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "ui/controls.h"
#include "ui/listviewutils.h"
#include "ui/messageslist.h"
#include "ui/operatordenied.h"
#include "ui/recordlist.h"
#include "values/datetimetext.h"
#include "values/sqlbuilders.h"

namespace {

// Holds the replaceable clock as a function-local static, so it is built on first use and shared
// by every instance of the form. While it is empty, presentMoment falls back to the system time.
std::function<DateTime()>& clockSource() {
  static std::function<DateTime()> source;
  return source;
}

DateTime presentMoment() { return clockSource() ? clockSource()() : DateTime::now(); }

// The toolkit's standard green and red.
const QColor kGreen(0, 128, 0);
const QColor kRed(255, 0, 0);

// A label draws its text in the palette's WindowText role. The palette is copied, changed in that
// one role and set back, so the label's other colours stay as they were.
void setTextColour(QLabel* label, const QColor& colour) {
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, colour);
  label->setPalette(p);
}

void setBold(QLabel* label) {
  QFont f = label->font();
  f.setBold(true);
  label->setFont(f);
}

std::string dayText(DateTime date) {
  // The text takes 10 characters and a terminator, as in "05/03/2021" for 5 March 2021, so 16
  // bytes are enough; snprintf would cut a longer one short rather than write past the end.
  char text[16];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d", date.day(), date.month(), date.year());
  return text;
}

}  // namespace

// Must be set before addContact is called to have an effect, as that is where the time is read. An
// empty function brings the system time back.
void TForm_ContactsAnonymiser::setClock(std::function<DateTime()> clock) { clockSource() = std::move(clock); }

TForm_ContactsAnonymiser::TForm_ContactsAnonymiser(QWidget* owner) : QDialog(owner) {
  setObjectName("TForm_ContactsAnonymiser");
  setWindowTitle("Contacts Anonymiser");
  setSizeGripEnabled(true);
  resize(1000, 700);

  Panel_TopWarining = makeControl<QLabel>(
      this, "Panel_TopWarining",
      "This tool is destructive.  Contacts information can destroyed and there is no way of getting it back.  Always "
      "backup first.");
  Panel_TopWarining->setWordWrap(true);
  Panel_TopWarining->setAlignment(Qt::AlignCenter);
  // Without this the label would not paint its Window colour, and the white text set below would
  // have no red behind it.
  Panel_TopWarining->setAutoFillBackground(true);
  {
    QPalette p = Panel_TopWarining->palette();
    p.setColor(QPalette::Window, kRed);
    p.setColor(QPalette::WindowText, Qt::white);
    Panel_TopWarining->setPalette(p);
    QFont f = Panel_TopWarining->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    Panel_TopWarining->setFont(f);
    Panel_TopWarining->setMargin(8);
  }

  Label_OptionsSummary = makeControl<QLabel>(this, "Label_OptionsSummary", "Options Summary (set in Administraion Area)");
  setBold(Label_OptionsSummary);

  auto* options = new QGridLayout;
  int row = 0;
  // Makes one description and value pair, stores both in the members passed by reference and moves
  // to the next grid row, so the order of the calls below is the order on screen. The value labels
  // start empty and are filled by showOptionsSummary.
  auto pair = [&](QLabel*& desc, const char* descName, const char* text, QLabel*& value, const char* valueName) {
    desc = makeControl<QLabel>(this, descName, text);
    value = makeControl<QLabel>(this, valueName);
    options->addWidget(desc, row, 0);
    options->addWidget(value, row, 1);
    ++row;
  };
  pair(Label_RemoveContactNames_Desc, "Label_RemoveContactNames_Desc", "Blank out names/email/phone nos",
       Label_RemoveContactNames, "Label_RemoveContactNames");
  pair(Label_RemoveContactAddresses_Desc, "Label_RemoveContactAddresses_Desc", "Blank out contacts addresses",
       Label_RemoveContactAddresses, "Label_RemoveContactAddresses");
  pair(Label_RemoveContactPostCodes_Desc, "Label_RemoveContactPostCodes_Desc", "Blank out contacts post codes",
       Label_RemoveContactPostCodes, "Label_RemoveContactPostCodes");
  pair(Label_RemoveContactCompanyNames_Desc, "Label_RemoveContactCompanyNames_Desc", "Blank out contacts companies",
       Label_RemoveContactCompanyNames, "Label_RemoveContactCompanyNames");
  pair(Label_RemoveContactRestrictedData_Desc, "Label_RemoveContactRestrictedData_Desc",
       "Remove contacts restricted data", Label_RemoveContactRestrictedData, "Label_RemoveContactRestrictedData");
  pair(Label_RemoveContactNotes_Desc, "Label_RemoveContactNotes_Desc", "Blank out contacts notes",
       Label_RemoveContactNotes, "Label_RemoveContactNotes");
  pair(LabelDeleteContactAttachments_Desc, "LabelDeleteContactAttachments_Desc", "Delete contacts attachments",
       LabelDeleteContactAttachments, "LabelDeleteContactAttachments");
  // The empty third column takes the spare width, which keeps each value close to its description.
  options->setColumnStretch(2, 1);

  Label2 = makeControl<QLabel>(this, "Label2", "Companies (see note below)");
  setBold(Label2);
  Label_SkipCompanies = makeControl<QLabel>(this, "Label_SkipCompanies");
  Label1 = makeControl<QLabel>(this, "Label1", "Gift Aid Donors");
  setBold(Label1);
  Label_SkipGiftAidDonors = makeControl<QLabel>(this, "Label_SkipGiftAidDonors");
  Label_CompaniesDefinitionWarning = makeControl<QLabel>(
      this, "Label_CompaniesDefinitionWarning",
      "Note: Companies are not defined by contact type.  A contact is considered to be a company if the \"Company "
      "Name\" contains text in any of the contact's addresses.");
  Label_CompaniesDefinitionWarning->setWordWrap(true);
  setBold(Label_CompaniesDefinitionWarning);
  setTextColour(Label_CompaniesDefinitionWarning, kRed);
  Label_NewGDPRStatus = makeControl<QLabel>(this, "Label_NewGDPRStatus");
  setBold(Label_NewGDPRStatus);
  Label_OneRowPerContactWarning = makeControl<QLabel>(
      this, "Label_OneRowPerContactWarning",
      "This list contains one contact per row.  When the contacts were selected in the Contacts Manager each row was "
      "an address.  Selecting one address in the Contacts Manager will have added the entire contact to this list.  "
      "The Last Interaction Date displayed here and in the Contacts Manager is for the contact and takes all of each "
      "contact's addresses into account when it is calculated.  Not all contact's addresses may be shown here "
      "because the data is taken from the Contacts Manager selection.");
  Label_OneRowPerContactWarning->setWordWrap(true);
  setBold(Label_OneRowPerContactWarning);

  ListView1 = makeControl<RecordListView>(this, "ListView1");
  ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ListView1->setColumns({"Contact Number", "Last Interacted", "Last Interaction", "Contact Type", "Names",
                         "Company Names", "Addresses", "Post Codes", "Gift Aid Donor"});
  for (int column = 0; column < 7; ++column) ListView1->setColumnWidth(column, 120);
  ListView1->setColumnWidth(8, 60);
  installGridLineDelegate(ListView1);
  setListGridLines(ListView1, true);

  Label_SelectedCount = makeControl<QLabel>(this, "Label_SelectedCount");
  Label_ResultsInfo = makeControl<QLabel>(this, "Label_ResultsInfo");
  Button_SelectAll = makeControl<QPushButton>(this, "Button_SelectAll", "Select All Contacts in List");
  Button_AnonymiseSelectedContacts =
      makeControl<QPushButton>(this, "Button_AnonymiseSelectedContacts", "Anonymise Selected Contacts");
  Label_Progress = makeControl<QLabel>(this, "Label_Progress");
  ProgressBar1 = makeControl<QProgressBar>(this, "ProgressBar1");
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  ProgressBar1->setTextVisible(false);
  Button_Close = makeControl<QPushButton>(this, "Button_Close", "Close");
  // Keeps the dialog from choosing Close as the button that the Enter key presses.
  Button_Close->setAutoDefault(false);

  auto* rules = new QGridLayout;
  rules->addWidget(Label2, 0, 0);
  rules->addWidget(Label_SkipCompanies, 0, 1);
  rules->addWidget(Label1, 1, 0);
  rules->addWidget(Label_SkipGiftAidDonors, 1, 1);
  rules->setColumnStretch(1, 1);

  auto* counts = new QHBoxLayout;
  counts->addWidget(Label_ResultsInfo, 1);
  counts->addWidget(Label_SelectedCount);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Button_SelectAll);
  buttons->addWidget(Button_AnonymiseSelectedContacts);
  buttons->addWidget(Label_Progress);
  buttons->addWidget(ProgressBar1, 1);
  buttons->addWidget(Button_Close);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Panel_TopWarining);
  layout->addWidget(Label_OptionsSummary);
  layout->addLayout(options);
  layout->addLayout(rules);
  layout->addWidget(Label_CompaniesDefinitionWarning);
  layout->addWidget(Label_NewGDPRStatus);
  layout->addWidget(Label_OneRowPerContactWarning);
  layout->addWidget(ListView1, 1);
  layout->addLayout(counts);
  layout->addLayout(buttons);

  connect(Button_Close, &QPushButton::clicked, this, [this] { Button_CloseClick(); });
  connect(Button_SelectAll, &QPushButton::clicked, this, [this] { Button_SelectAllClick(); });
  connect(Button_AnonymiseSelectedContacts, &QPushButton::clicked, this,
          [this] { Button_AnonymiseSelectedContactsClick(); });
  connect(ListView1, &QAbstractItemView::doubleClicked, this, [this] { ListView1DblClick(); });
  // This is tied to the selection model the list has now. If the view were given another model
  // later, Qt would create a new selection model and this connection would no longer follow the
  // selection.
  connect(ListView1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { ListView1SelectItem(); });
}

TForm_ContactsAnonymiser::~TForm_ContactsAnonymiser() = default;

// ---- The GDPR options ----

void TForm_ContactsAnonymiser::loadGDPROptions() {
  // Set before the read, so a failed load is not tried again for each row passed to addContact and
  // its error box appears only once.
  optionsLoaded = true;
  DataSet ds;
  bool haveRow = false;
  try {
    haveRow = mainDatabase().RunSelectQuery(
                  ds,
                  "SELECT TOP 1 RemoveContactAddress,RemoveContactPostCode,RemoveContactCompanyName,"
                  "RemoveContactRestrictedData,RemoveContactNotes,DeleteContactAttachments,DontAnonymiseCompanies,"
                  "DontAnonymiseGiftAidDonors,ChangeContactGDPRStatus,fkNewContactGDPRStatusId, "
                  "DefaultContactsInteractionAgeDays FROM GDPROptions") &&
              !ds.eof();
  } catch (const DatabaseError&) {
    // A failed query and an empty table are treated alike: both lead to the error box and the
    // fallback values below.
    haveRow = false;
  }
  if (haveRow) {
    RemoveContactAddress = ds.fieldByName("RemoveContactAddress").asBoolean();
    RemoveContactPostCode = ds.fieldByName("RemoveContactPostCode").asBoolean();
    RemoveContactCompanyName = ds.fieldByName("RemoveContactCompanyName").asBoolean();
    RemoveContactRestrictedData = ds.fieldByName("RemoveContactRestrictedData").asBoolean();
    RemoveContactNotes = ds.fieldByName("RemoveContactNotes").asBoolean();
    DeleteContactAttachments = ds.fieldByName("DeleteContactAttachments").asBoolean();
    DontAnonymiseCompanies = ds.fieldByName("DontAnonymiseCompanies").asBoolean();
    DontAnonymiseGiftAidDonors = ds.fieldByName("DontAnonymiseGiftAidDonors").asBoolean();
    ChangeContactGDPRStatus = ds.fieldByName("ChangeContactGDPRStatus").asBoolean();
    fkNewContactGDPRStatusId = ds.fieldByName("fkNewContactGDPRStatusId").asInteger();
    DefaultContactsInteractionAgeDays = ds.fieldByName("DefaultContactsInteractionAgeDays").asInteger();
    return;
  }
  showMessageBox("Error", "Could not load GDPR options, please contact Ardmere IT support.", MsgIcon::Error);
  // The fallback is the most cautious setting: nothing optional is blanked or deleted, companies
  // and Gift Aid donors are kept out and the status stays as it is. Names, email and phone numbers
  // are still blanked, since no option governs them.
  RemoveContactAddress = RemoveContactPostCode = RemoveContactCompanyName = false;
  RemoveContactRestrictedData = RemoveContactNotes = DeleteContactAttachments = false;
  DontAnonymiseCompanies = DontAnonymiseGiftAidDonors = true;
  ChangeContactGDPRStatus = false;
  // Has no effect while ChangeContactGDPRStatus is false, but leaves the field with a defined
  // value.
  fkNewContactGDPRStatusId = 1;
  DefaultContactsInteractionAgeDays = 1460;
}

std::string TForm_ContactsAnonymiser::optionText(bool option) { return option ? "Yes" : "Leave alone"; }

void TForm_ContactsAnonymiser::showOptionsSummary() {
  // Fixed text, because anonymiseContact blanks names, email and phone numbers whatever the
  // options say.
  Label_RemoveContactNames->setText("Yes");
  Label_RemoveContactAddresses->setText(toQ(optionText(RemoveContactAddress)));
  Label_RemoveContactPostCodes->setText(toQ(optionText(RemoveContactPostCode)));
  Label_RemoveContactCompanyNames->setText(toQ(optionText(RemoveContactCompanyName)));
  Label_RemoveContactRestrictedData->setText(toQ(optionText(RemoveContactRestrictedData)));
  Label_RemoveContactNotes->setText(toQ(optionText(RemoveContactNotes)));
  LabelDeleteContactAttachments->setText(toQ(optionText(DeleteContactAttachments)));
  if (DontAnonymiseCompanies) {
    Label_SkipCompanies->setText("Companies are not included in the list and won't be affected.");
    setTextColour(Label_SkipCompanies, kGreen);
  } else {
    Label_SkipCompanies->setText("Companies are included and will be anonymised.");
    setTextColour(Label_SkipCompanies, kRed);
  }
  if (DontAnonymiseGiftAidDonors) {
    Label_SkipGiftAidDonors->setText("Gift Aid donors are not included in the list and won't be affected.");
    setTextColour(Label_SkipGiftAidDonors, kGreen);
  } else {
    Label_SkipGiftAidDonors->setText("Gift Aid donors are included and will be anonymised (not recommended).");
    setTextColour(Label_SkipGiftAidDonors, kRed);
  }
  // The status name is looked up only when a change is due, so an unused status id costs no query.
  if (!ChangeContactGDPRStatus) {
    Label_NewGDPRStatus->setText("Each contact's \"GDPR Status\" will remain unchanged.");
    return;
  }
  // Stays in place when the status row is missing or the query fails. The error is swallowed
  // because only this label depends on the name; the update itself uses the id.
  std::string statusName = "(unknown)";
  try {
    DataSet ds;
    if (mainDatabase().RunSelectQuery(ds, "SELECT ContactGDPRStatusName FROM ContactGDPRStatus WHERE "
                                          "ContactGDPRStatusId=" + std::to_string(fkNewContactGDPRStatusId)) &&
        !ds.eof())
      statusName = ds.field(0).asString();
  } catch (const DatabaseError&) {
  }
  Label_NewGDPRStatus->setText(toQ("Each contact's \"GDPR Status\" will be set to \"" + statusName + "\""));
}

// ---- Taking the manager's rows ----

int TForm_ContactsAnonymiser::findRecord(int contactId) const {
  // Returns a position in records, or -1 for a contact that is not listed. The position holds only
  // until records is next changed.
  const auto found = recordPositions.find(contactId);
  return found == recordPositions.end() ? -1 : found->second;
}

// Answers from a set of ids that is read once, on the first call, so a long run of addContact
// calls costs one query. The set is not refreshed afterwards, so company names edited while the
// form is open do not change the answer.
bool TForm_ContactsAnonymiser::isCompanyContact(int contactId) {
  if (!companyContactsLoaded) {
    companyContactsLoaded = true;
    for (const int id : mainDatabase().selectIds("SELECT DISTINCT fkContactId FROM addresses WHERE CompanyName<>''"))
      companyContactIds.insert(id);
  }
  return companyContactIds.count(contactId) > 0;
}

// Called once per address row, so the same contact can arrive several times. The exclusions are
// tested first, then a known contact has the row's texts appended, and a new one gets a record.
// The date, interaction type, contact type and donor flag are taken from a contact's first row
// alone.
void TForm_ContactsAnonymiser::addContact(int contactId, int contactNumber, DateTime lastInteractionDate,
                                          int lastInteractionType, const std::string& fullName,
                                          const std::string& companyName, const std::string& addressLine,
                                          const std::string& postCode, const std::string& contactTypeName,
                                          int giftAidDonorTypeId) {
  // The exclusions below depend on the options, and rows arrive before initialise is called, so
  // the first row triggers the load.
  if (!optionsLoaded) loadGDPROptions();
  const int listed = findRecord(contactId);
  // The row's own company name is tested first, which spares the lookup. The lookup is still
  // needed because the company name may sit on another of the contact's addresses, one that is not
  // in this row.
  if (DontAnonymiseCompanies && (!companyName.empty() || isCompanyContact(contactId))) {
    if (listed < 0) ++skippedCompanyRows;
    return;
  }
  if (DontAnonymiseGiftAidDonors &&
      (giftAidDonorTypeId == 3 || giftAidDonorTypeId == 6 || giftAidDonorTypeId == 7)) {
    if (listed < 0) ++skippedGiftAidDonorRows;
    return;
  }
  // With 1460 days the limit is the present moment less 1460 days. An interaction after that limit
  // counts as recent; one exactly on it does not.
  const bool recent = lastInteractionDate > presentMoment().addDays(-DefaultContactsInteractionAgeDays);
  if (listed >= 0) {
    // The four texts grow together, and an empty value still adds its separator, so entries at the
    // same place belong to the same address. Post codes "AB1" and "AB2" become "AB1, AB2"; an
    // empty company name followed by "Acme" becomes ", Acme".
    contactsAnomyniserRecord& held = records[static_cast<size_t>(listed)];
    held.fullNames += ", " + fullName;
    held.companyNames += ", " + companyName;
    held.addressTexts += ", " + addressLine;
    held.postCodes += ", " + postCode;
    return;
  }
  // Reached only for a new record, so a recent contact counts once however many address rows it
  // has.
  if (recent) ++recentContactCount;
  contactsAnomyniserRecord added;
  added.contactId = contactId;
  added.contactNumber = contactNumber;
  added.lastInteractionDate = lastInteractionDate;
  added.lastInteractionType = lastInteractionType;
  added.fullNames = fullName;
  added.companyNames = companyName;
  added.addressTexts = addressLine;
  added.postCodes = postCode;
  added.contactTypeName = contactTypeName;
  added.giftAidDonor = giftAidDonorTypeId == 3;
  added.recentInteraction = recent;
  // The size before push_back is the index the new record is about to get. Swapping these two
  // steps would store a position one too high.
  recordPositions[contactId] = static_cast<int>(records.size());
  records.push_back(std::move(added));
}

// Call this after the rows have been added and before the form is shown. It keeps the records
// already gathered and resets only the labels and the anonymisedAny flag. The options are loaded
// here if no row has caused it yet.
void TForm_ContactsAnonymiser::initialise() {
  anonymisedAny = false;
  Label_ResultsInfo->clear();
  Label_SelectedCount->clear();
  Label_Progress->clear();
  if (!optionsLoaded) loadGDPROptions();
  showOptionsSummary();
  fillList();
}

// ---- The list ----

void TForm_ContactsAnonymiser::clearList() {
  ListView1->setUpdatesEnabled(false);
  ListView1->clear();
  ListView1->setUpdatesEnabled(true);
  // The rows' payloads are indexes into listEntries, so the two are emptied together.
  listEntries.clear();
}

// Rebuilds the whole list from records, without going back to the database. It runs at the start,
// after a contact has been edited and after anonymising.
void TForm_ContactsAnonymiser::fillList() {
  clearList();
  const QColor normal = ListView1->palette().color(QPalette::Text);
  RecordListRows rows;
  rows.reserve(records.size(), 9);
  listEntries.reserve(records.size());
  for (const contactsAnomyniserRecord& r : records) {
    const contactAnonymiserListViewEntry_t entry{r.contactId, r.recentInteraction ? kRed : normal};
    // The payload is the index that the entry gets when it is pushed at the end of this pass, so
    // it must be taken before that push. The nine cells that follow must keep the order of the
    // headings set in the constructor.
    rows.addRow(r.contactId, static_cast<std::int64_t>(listEntries.size()));
    rows.addCell(std::to_string(r.contactNumber));
    rows.addCell(dayText(r.lastInteractionDate));
    rows.addCell(interactionTypeName(r.lastInteractionType));
    rows.addCell(r.contactTypeName);
    rows.addCell(r.fullNames);
    rows.addCell(r.companyNames);
    rows.addCell(r.addressTexts);
    rows.addCell(r.postCodes);
    rows.addCell(r.giftAidDonor ? "True" : "False");
    // The normal colour is left to the list, so that it follows the colour theme.
    if (r.recentInteraction) rows.setTextColour(entry.fontColour);
    listEntries.push_back(entry);
  }
  ListView1->setUpdatesEnabled(false);
  ListView1->setRows(std::move(rows));
  ListView1->setUpdatesEnabled(true);
  autoSizeListViewColumns(ListView1, 1.0f, -1);
  // Called directly, so that the count is right after a refill whether or not the list reports a
  // change of selection.
  showSelectedCount();
  Label_ResultsInfo->setText(toQ("Showing " + std::to_string(ListView1->rowCount()) +
                                 " contacts.  Double click a contact to edit the contact, use Ctrl + left click to "
                                 "select/deselect individual contacts."));
}

void TForm_ContactsAnonymiser::showSelectedCount() {
  const int n = ListView1->selectedCount();
  if (n == 0)
    Label_SelectedCount->setText("No contacts selected");
  else if (n == 1)
    Label_SelectedCount->setText("1 contact selected");
  else
    Label_SelectedCount->setText(toQ(std::to_string(n) + " contacts selected"));
}

// Goes from each selected row through its payload to the entry, and does not assume that a row's
// number equals its place in listEntries. A payload outside the range is skipped, so the result
// can be shorter than the selection.
std::vector<int> TForm_ContactsAnonymiser::selectedContactIds() const {
  std::vector<int> ids;
  for (const int row : ListView1->selectedRows()) {
    const std::int64_t entry = ListView1->payload(row);
    if (entry >= 0 && entry < static_cast<std::int64_t>(listEntries.size()))
      ids.push_back(listEntries[static_cast<size_t>(entry)].contactId);
  }
  return ids;
}

void TForm_ContactsAnonymiser::ListView1SelectItem() { showSelectedCount(); }

void TForm_ContactsAnonymiser::Button_SelectAllClick() {
  ListView1->selectAll();
  showSelectedCount();
}

// ---- Showing and closing ----

void TForm_ContactsAnonymiser::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The box stands over the form once it is on the screen.
  if (warningsPending) QTimer::singleShot(0, this, [this] { FormShow(); });
}

void TForm_ContactsAnonymiser::FormShow() {
  // Several show events may each queue a call before the first one runs; the flag lets only one
  // through, and later showings of the form do not repeat the warnings.
  if (!warningsPending) return;
  warningsPending = false;
  std::string text;
  if (skippedGiftAidDonorRows != 0)
    text += std::to_string(skippedGiftAidDonorRows) +
            " Gift Aid donor contact(s) where found and excluded from the list.\n\n";
  if (skippedCompanyRows != 0)
    text += std::to_string(skippedCompanyRows) +
            " contact(s) containing company names where found and excluded from the list.\n\n";
  if (recentContactCount != 0)
    text += std::to_string(recentContactCount) + " contact(s) in the list last interacted less than " +
            std::to_string(DefaultContactsInteractionAgeDays) +
            " days ago.  These are shown in red.  You can change the default number of days in the Administration "
            "Area.\n\n";
  // With all three counts at zero the text is empty and no box appears.
  if (!text.empty()) showMessageBox(this, "Warnings", text, MsgIcon::Information);
}

// Closing through reject(), as the Close button does, also passes through here, so the list is
// cleared however the dialog ends. The records stay, and initialise can fill the list from them
// again.
void TForm_ContactsAnonymiser::done(int result) {
  FormClose();
  QDialog::done(result);
}

void TForm_ContactsAnonymiser::FormClose() { clearList(); }

void TForm_ContactsAnonymiser::Button_CloseClick() { reject(); }

// ---- Editing a contact ----

void TForm_ContactsAnonymiser::ListView1DblClick() {
  // Works from the selection and not from the row that was clicked, so a double click with several
  // contacts selected ends in the message below instead of opening the editor.
  const std::vector<int> ids = selectedContactIds();
  if (ids.empty()) {
    showMessageBox(this, "No Contact Selected", "No contact is selected, select an contact and try again.",
                   MsgIcon::Error);
    return;
  }
  if (ids.size() > 1) {
    showMessageBox(this, "Multiple Contact Selected",
                   "Multiple contacts are selected, select extactly one contact and try again.", MsgIcon::Error);
    return;
  }
  openContactEditor(this, ids.front());
  // The list shows what the manager handed over, not what the editor changed.
  fillList();
}

// ---- Anonymising ----

void TForm_ContactsAnonymiser::Button_AnonymiseSelectedContactsClick() {
  // The contacts done are those selected now, when the operator is asked.
  const std::vector<int> chosen = selectedContactIds();
  const int n = static_cast<int>(chosen.size());
  if (n < 1) {
    showMessageBox(this, "No Contacts Selected", "Cannot anonymise because no contacts are selected", MsgIcon::Error);
    return;
  }
  const std::string question =
      n == 1 ? std::string("Anonymise the selected contact (you will be prompted for your login number)?")
             : std::to_string(n) +
                   " contacts are selected, are you sure that you want to anonymise the selected contacts (you will "
                   "be prompted for your login number)?";
  // Any answer but Yes ends here, including closing the box, before the operator number is asked
  // for.
  if (showMessageBox(this, "Confirm Anonymise", question, MsgIcon::None, MsgYes | MsgNo) != MsgYes) return;
  {
    QWidget* active = QApplication::activeWindow();
    TForm_OperatorDenied confirm(active ? active : this);
    confirm.setup("Enter your operator number to confirm contacts anonymisation.");
    showModal(confirm);
    // Cancelling the login ends the run without a message; only a wrong number gets the "Denied"
    // box.
    if (!confirm.wasLoginAccepted()) return;
    // An accepted login is not enough: the number must be that of the operator now signed in, so a
    // colleague's valid number is refused.
    if (confirm.getEnteredCode() != currentOperator.getOperatorCode()) {
      showMessageBox(this, "Denied", "Incorrect operator number", MsgIcon::Error);
      return;
    }
  }

  // One step per contact, so the bar is full when the last one has been tried, whether it
  // succeeded or failed.
  ProgressBar1->setRange(0, n);
  ProgressBar1->setValue(0);
  // The loop below processes events, so without this a second click could start another run inside
  // this one. The list is disabled for the same reason, to hold off editing and selecting.
  Button_AnonymiseSelectedContacts->setEnabled(false);
  ListView1->setEnabled(false);
  Label_Progress->setText("Anonymising contacts...");
  // Set once the operator has confirmed, whatever the outcome for the single contacts.
  anonymisedAny = true;

  TForm_MessagesList failures(this);
  failures.reset("One or more contacts could not be anonymised.");
  // Successes are collected and taken out of records after the loop. Erasing inside it would shift
  // the positions that findRecord returns for the failure messages.
  std::unordered_set<int> anonymised;
  for (const int contactId : chosen) {
    std::string reason;
    if (anonymiseContact(contactId, reason)) {
      anonymised.insert(contactId);
    } else {
      const int position = findRecord(contactId);
      // The record is the usual source of the number; the database is asked only for a contact
      // that is not among the records.
      const int number = position >= 0 ? records[static_cast<size_t>(position)].contactNumber : readContactNumber(contactId);
      failures.addMessage("Contact number " + std::to_string(number) + ": " + reason);
    }
    ProgressBar1->setValue(ProgressBar1->value() + 1);
    // Lets the progress bar repaint while the loop holds the main thread.
    QApplication::processEvents();
  }

  records.erase(std::remove_if(records.begin(), records.end(),
                               [&](const contactsAnomyniserRecord& r) { return anonymised.count(r.contactId) > 0; }),
                records.end());
  // Erasing moves the later records down, so every stored position has to be worked out again:
  // with contacts 7, 8 and 9 at 0, 1 and 2, removing 7 puts 8 at 0 and 9 at 1.
  recordPositions.clear();
  for (size_t i = 0; i < records.size(); ++i) recordPositions[records[i].contactId] = static_cast<int>(i);

  ProgressBar1->setValue(0);
  Label_Progress->setText("Done");
  ListView1->setEnabled(true);
  Button_AnonymiseSelectedContacts->setEnabled(true);
  // Contacts that failed are still in records, so they show up again and can be tried once more.
  fillList();
  if (failures.getMessageCount() > 0) showModal(failures);
}

// Returns true only after the commit. Each handled failure fills reason and returns before it, and
// a failure for one contact does not stop the caller's loop. The ids joined into the SQL are
// integers, so they need no escaping.
bool TForm_ContactsAnonymiser::anonymiseContact(int contactId, std::string& reason) {
  const std::string id = std::to_string(contactId);
  try {
    TDataModule_SQLServer& database = mainDatabase();
    TransactionGuard transaction(database);

    // Each optional part ends with a comma and the name columns always follow, so the list is
    // valid for any mix of options. With only the post code option on, contact 42 gives "UPDATE
    // addresses SET PostCode='',title='',FirstName='',surname='',calc_FullName='' WHERE
    // fkContactId=42".
    std::string addresses = "UPDATE addresses SET ";
    if (RemoveContactAddress) addresses += "address='',";
    if (RemoveContactPostCode) addresses += "PostCode='',";
    if (RemoveContactCompanyName) addresses += "CompanyName='',";
    addresses += "title='',FirstName='',surname='',calc_FullName='' WHERE fkContactId=" + id;
    database.RunExecQuery(addresses);

    // calc_NameAndAddress repeats data from the other columns, so it is built anew from what the
    // update above left. Reading the rows before that update would bring the blanked values back.
    // The texts are gathered first and written after the data set has gone out of scope, so no
    // update runs while the rows are being read.
    std::vector<std::pair<int, std::string>> composed;
    {
      DataSet ds;
      if (!database.RunSelectQuery(ds, "SELECT AddressId, CompanyName, address, PostCode FROM addresses WHERE "
                                       "fkContactId=" + id)) {
        reason = "Its addresses could not be read: " + database.getLastError();
        return false;
      }
      // The fields are looked up by name once, before the loop, and then read for each row in
      // turn.
      const Field addressId = ds.fieldByName("AddressId");
      const Field company = ds.fieldByName("CompanyName");
      const Field address = ds.fieldByName("address");
      const Field postCode = ds.fieldByName("PostCode");
      for (; !ds.eof(); ds.next())
        composed.emplace_back(addressId.asInteger(),
                              composeNameAndAddress("", company.asString(), address.asString(), postCode.asString()));
    }
    // The name part is already empty, but a company or address that was kept may hold an
    // apostrophe, which would end the quoted text early if it were not escaped.
    for (const auto& [addressId, text] : composed)
      database.RunExecQuery("UPDATE addresses SET calc_NameAndAddress='" + escapeSqlText(text) +
                            "' WHERE AddressId=" + std::to_string(addressId));

    std::string contact = "UPDATE contacts SET ";
    if (RemoveContactRestrictedData) {
      // Joined in below without quotes, so it has to be a complete SQL expression by itself. The
      // same value goes into both date columns.
      const std::string longAgo = dateToSqlConvert(DateTime::emptyDate());
      contact += "NiNumber='',DOB=" + longAgo +
                 ",gender='',MaritalStatus='',NoOfDependants=0,AsylumSeeker=0,refugee=0,fkBenefitId=1,"
                 "fkBenefit2Id=1,fkBenefit3Id=1,ReferredByContactName='',ReferredByPhone='',DateReferred=" +
                 longAgo + ",fkCountryOfOriginId=1,fkReferredByAgencyId=1,fkEthnicityId=1,";
    }
    if (RemoveContactNotes) contact += "notes='',RestrictedNotes='',";
    // Follows the same comma rule as the address update: every optional part ends with one, and
    // the phone and email columns close the list.
    if (ChangeContactGDPRStatus) contact += "fkContactGDPRStatusId=" + std::to_string(fkNewContactGDPRStatusId) + ",";
  // Every phone number goes, the alternate one with the others.
  contact += "phone='',mobile='',AlternatePhone='',email='' WHERE ContactId=" + id;
    database.RunExecQuery(contact);

    if (DeleteContactAttachments) {
      // The ids are collected into a list before the first attachment is deleted. One that cannot
      // be deleted ends the whole contact before the commit, so its address and contact changes
      // are not committed either.
      for (const int documentId :
           database.selectIds("SELECT AttachmentId FROM attachments WHERE ContactId=" + id)) {
        if (!deleteAttachment(documentId)) {
          reason = getAttachmentsError();
          return false;
        }
      }
    }
    // The documents' stored files go once this commits.
    transaction.commit();
    return true;
  } catch (const DatabaseError& e) {
    // Receives a DatabaseError from any statement above, so the caller gets the database's own
    // message for its failure list.
    reason = e.what();
    return false;
  }
}
