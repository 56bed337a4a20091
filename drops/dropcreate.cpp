/*
 * Finds planned drops that a new job could join and lets the operator pick one. setup loads the
 * address and the van filter, and findMatchingDrops then runs two searches, one for the same
 * address and one for the post-code district. Each result becomes a list row plus an entry in a
 * parallel vector, linked by an index stored in the row. Highlighting a row refreshes the hint,
 * the OK button and the job panel, and OK reads the drop again before copying it into the result
 * members. Those members outlive the list, so the caller can read them after the dialog has
 * closed.
 */
#include "drops/dropcreate.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <string>

#include "contacts/addresspickerframe.h"
#include "contacts/contactsdata.h"
#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "core/remoteoptions.h"
#include "drops/jobinfo.h"
#include "drops/vansdayinfo.h"
#include "platform/messagebox.h"
#include "platform/qtext.h"
#include "ui/controls.h"
#include "ui/listviewutils.h"
#include "ui/topbar.h"
#include "ui/windowplace.h"
#include "values/currency.h"
#include "values/datetimetext.h"
#include "values/sqlbuilders.h"
#include "values/texthelpers.h"

namespace {

const QColor kGreen{0, 128, 0};
const QColor kRed{255, 0, 0};
const QColor kBlack{0, 0, 0};

const char* const kCaption = "Existing Drops Were Found Nearby or To This Address";

// The columns both searches read; the caller adds the condition and the order.
std::string matchSelect(int top) {
  // The inner joins leave out a drop whose van, slot, address, contact or contact type has no
  // matching row. The text ends in a blank because the callers append their WHERE directly.
  return "SELECT TOP " + std::to_string(top) +
         " drops.DropId, drops.DropDate, drops.calc_deliveryCount, drops.calc_collectionCount, vans.VanName, "
         "DropSlots.DropSlotName, addresses.calc_FullName, addresses.CompanyName, addresses.address, "
         "addresses.PostCode, ContactTypes.ContactTypeName FROM (((((drops INNER JOIN vans on vans.VanId=drops.fkVanId) "
         "INNER JOIN DropSlots ON DropSlots.DropSlotId=drops.fkDropSlotId) INNER JOIN addresses ON "
         "addresses.AddressId=drops.fkDropAddressId) INNER JOIN contacts ON contacts.ContactId=addresses.fkContactId) "
         "INNER JOIN ContactTypes ON ContactTypes.ContactTypeId=contacts.fkContactTypeId) ";
}

// For van 5 this gives "AND fkVanId=5 ", for -1 nothing at all. The closing blank keeps the
// condition apart from the ORDER BY that follows it.
std::string vanCondition(int vanId) { return vanId == -1 ? "" : "AND fkVanId=" + std::to_string(vanId) + " "; }

void setLabel(QLabel* label, const std::string& text, const QColor& colour) {
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, colour);
  label->setPalette(p);
  label->setText(toQ(text));
}

// A stored money or weight read as a whole number: rounded to the nearest, a half to the even
// neighbour.
Currency wholeNumber(Currency value) {
  const int64_t scale = 10000;
  int64_t whole = value.raw() / scale;
  const int64_t rest = value.raw() % scale;
  const int64_t twice = 2 * (rest < 0 ? -rest : rest);
  const int64_t away = rest < 0 ? -1 : 1;
  // Raw values count ten-thousandths. 25000 gives whole 2 and rest 5000, an exact half, and 2 is
  // even, so it stays 2; 35000 gives 3 with the same rest and goes to 4. For -35000 the division
  // leaves -3 and -5000, and away is -1, so the result is -4.
  if (twice > scale || (twice == scale && whole % 2 != 0)) whole += away;
  return Currency::fromRaw(whole * scale);
}

// The case of no work at all has to be tested first, since the final return would otherwise call
// such a visit a delivery. Example: 2 collections and 0 deliveries give "Collecting from".
std::string kindText(int collectionCount, int deliveryCount) {
  if (collectionCount == 0 && deliveryCount == 0) return "Travelling to";
  if (collectionCount > 0 && deliveryCount > 0) return "Collecting from, and delivering to";
  if (collectionCount > 0) return "Collecting from";
  return "Delivering to";
}

}  // namespace

// Sorting by date also decides what the row limit keeps: with more than 50 matches the earliest
// ones are returned.
std::string TForm_DropCreate::sameAddressQuery(int addressId, int vanId, DateTime today) {
  return matchSelect(50) + "WHERE fkDropAddressId=" + std::to_string(addressId) + " AND DropDate>=" +
         dateToSqlConvert(today) + " " + vanCondition(vanId) + "ORDER BY DropDate";
}

// The district keeps its closing blank, so "AB1 " matches "AB1 2CD" but not "AB10 2CD". It is
// escaped because it goes inside a quoted literal. Leaving out the address itself keeps a drop
// found by sameAddressQuery from being listed a second time.
std::string TForm_DropCreate::nearbyQuery(const std::string& district, int addressId, int vanId, DateTime today) {
  return matchSelect(150) + "WHERE addresses.PostCode like '" + escapeSqlText(district) + "%' AND DropDate>=" +
         dateToSqlConvert(today) + " AND AddressId<>" + std::to_string(addressId) + " " + vanCondition(vanId) +
         "ORDER BY DropDate";
}

std::string TForm_DropCreate::postCodeDistrict(const std::string& postCode) {
  const size_t blank = postCode.find(' ');
  // "AB1 2CD" has its blank at index 3 and gives "AB1 ", while "M1 1AA" just reaches the minimum
  // with "M1 ". "M 1AA" yields only two characters and is refused, as is a text that starts with a
  // blank. An empty result makes findMatchingDrops skip the nearby search, where a very short
  // prefix would match far too much.
  if (blank == std::string::npos || blank + 1 < 3) return {};
  return postCode.substr(0, blank + 1);
}

TForm_DropCreate::TForm_DropCreate(QWidget* owner) : QDialog(owner) {
  setObjectName("Form_DropCreate");
  setWindowTitle(kCaption);
  setMinimumSize(800, 450);
  resize(960, 560);
  // A window with a stored place has only the system menu among its border icons. The form is
  // made for one showing, so the flags are fixed here rather than while it is being shown.
  if (localOptions.dropCreateForm.windowState != -1)
    setWindowFlags((windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)) |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

  Frame_TopBar1 = new TFrame_TopBar(this);
  Frame_TopBar1->setObjectName("Frame_TopBar1");
  Frame_TopBar1->setColours(kTopBarHostColour, Qt::white);
  Frame_TopBar1->setCaption(kCaption);

  Frame_AddressPicker1 = new TFrame_AddressPicker(this);
  Frame_AddressPicker1->setObjectName("Frame_AddressPicker1");
  Label_ShowMatchesForVan = makeControl<QLabel>(this, "Label_ShowMatchesForVan", "Show Matches for Van");
  ComboBox_Van = makeControl<QComboBox>(this, "ComboBox_Van");
  Frame_JobInfo1 = new TFrame_JobInfo(this);
  Frame_JobInfo1->setObjectName("Frame_JobInfo1");

  Label_ExactMatches = makeControl<QLabel>(this, "Label_ExactMatches");
  Label_NearbyMatches = makeControl<QLabel>(this, "Label_NearbyMatches");
  for (QLabel* l : {Label_ExactMatches, Label_NearbyMatches}) {
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setTextFormat(Qt::PlainText);
  }

  RzListView_ExistingDrops = makeControl<QTreeWidget>(this, "RzListView_ExistingDrops");
  RzListView_ExistingDrops->setHeaderLabels({"Match", "Date", "Name", "Address", "Post Code", "Time Slot", "Van",
                                             "Col Count", "Del Count", "Contact Type", "Ident"});
  RzListView_ExistingDrops->setRootIsDecorated(false);
  RzListView_ExistingDrops->setUniformRowHeights(true);
  RzListView_ExistingDrops->setSelectionMode(QAbstractItemView::SingleSelection);
  RzListView_ExistingDrops->setSelectionBehavior(QAbstractItemView::SelectRows);
  RzListView_ExistingDrops->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Rows stay in the order of the searches until a header is clicked; each keeps its index
  // into the row vector, so sorting keeps the link.
  RzListView_ExistingDrops->setSortingEnabled(false);
  RzListView_ExistingDrops->header()->setSectionsClickable(true);
  RzListView_ExistingDrops->header()->setSortIndicatorShown(true);
  connect(RzListView_ExistingDrops->header(), &QHeaderView::sectionClicked, this, [this](int section) {
    // The header turns its sort indicator over before it emits sectionClicked, so the order read
    // here is already the new one and repeated clicks alternate the direction.
    const Qt::SortOrder order = RzListView_ExistingDrops->header()->sortIndicatorOrder();
    RzListView_ExistingDrops->sortItems(section, order);
  });

  Label_OK = makeControl<QLabel>(this, "Label_OK");
  Label_OK->setTextFormat(Qt::PlainText);
  Button_OK = makeControl<QPushButton>(this, "Button_OK", "OK");
  Button_OK->setDefault(true);
  Button_SkipMatching = makeControl<QPushButton>(this, "Button_SkipMatching", "Skip Matching");
  // Without this the button would become the default when it gets the focus, and Enter would then
  // skip the matching instead of pressing OK.
  Button_SkipMatching->setAutoDefault(false);

  auto* vanRow = new QVBoxLayout;
  vanRow->addWidget(Label_ShowMatchesForVan);
  vanRow->addWidget(ComboBox_Van);
  vanRow->addStretch(1);
  auto* top = new QHBoxLayout;
  top->addWidget(Frame_AddressPicker1, 2);
  top->addLayout(vanRow, 1);
  top->addWidget(Frame_JobInfo1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Label_OK, 1);
  buttons->addWidget(Button_OK);
  buttons->addWidget(Button_SkipMatching);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Frame_TopBar1);
  layout->addLayout(top);
  layout->addWidget(Label_ExactMatches);
  layout->addWidget(Label_NearbyMatches);
  layout->addWidget(RzListView_ExistingDrops, 1);
  layout->addLayout(buttons);

  // A change of van repeats both searches. setup blocks this signal while it fills the box and
  // then starts the first search itself.
  connect(ComboBox_Van, &QComboBox::currentIndexChanged, this, [this] { findMatchingDrops(); });
  connect(RzListView_ExistingDrops, &QTreeWidget::itemSelectionChanged, this,
          [this] { RzListView_ExistingDropsClick(); });
  connect(RzListView_ExistingDrops, &QTreeWidget::itemDoubleClicked, this, [this] { Button_OKClick(); });
  connect(Button_OK, &QPushButton::clicked, this, [this] { Button_OKClick(); });
  // Rejecting leaves the chosen flag false, which is how the caller tells a skipped match from a
  // chosen drop.
  connect(Button_SkipMatching, &QPushButton::clicked, this, &QDialog::reject);
  // The frame's own action runs first (it connected first), then the search follows the address.
  for (QToolButton* b : {Frame_AddressPicker1->ToolButton_ChangeAddress, Frame_AddressPicker1->ToolButton_EditAddress,
                         Frame_AddressPicker1->ToolButton_ClearAddress, Frame_AddressPicker1->ToolButton_ViewContact,
                         Frame_AddressPicker1->ToolButton_RefreshAddress})
    if (b) connect(b, &QToolButton::clicked, this, [this] { findMatchingDrops(); });
}

bool TForm_DropCreate::setup(int addressId) {
  Frame_TopBar1->setCaption(kCaption);
  Frame_AddressPicker1->initialise(addressId, "Drop Address");
  Frame_AddressPicker1->setReadOnly(true);
  vans.setIdFieldName("VanId");
  vans.setTextFieldName("VanName");
  vans.setQuery("EXEC sp_vans_selectVans @excludeDisabled=1");
  {
    // Filling the box and setting its index would emit currentIndexChanged and start searches
    // against a half-loaded van list. The blocker lives only to the end of this block, so later
    // changes by the operator are heard.
    const QSignalBlocker block(ComboBox_Van);
    try {
      vans.loadFromQuery(mainDatabase(), true, *ComboBox_Van, false);
    } catch (const DatabaseError& e) {
      showMessageBox("Cannot Read Vans", e.what(), MsgIcon::Error);
    }
    // Starts on the entry with id -1, which vanCondition turns into no restriction.
    ComboBox_Van->setCurrentIndex(vans.indexOfId(-1));
  }
  findMatchingDrops();
  // The result goes back to "nothing chosen", so the getters cannot return the choice of an
  // earlier showing if setup is called again.
  chosen = false;
  chosenDropId = -1;
  chosenDropDate = DateTime::now();
  chosenVanId = -1;
  chosenDropSlotId = -1;
  chosenAddressId = -1;
  // The count covers the rows of both searches. It is also zero when there was no address to
  // search for, because findMatchingDrops then returns with an empty list.
  if (RzListView_ExistingDrops->topLevelItemCount() == 0) {
    MessageBoxRequest r;
    r.caption = "No Matches";
    r.text = "No matching or nearby drops were found, a new blank drop will be created.";
    r.icon = MsgIcon::Information;
    r.parent = QApplication::activeWindow();
    showMessageBox(r);
    return false;
  }
  return true;
}

// Rows and entries must be emptied together: each row stores an index into the vector, and an
// index left from an earlier search would point at a different drop.
void TForm_DropCreate::clearList() {
  RzListView_ExistingDrops->clear();
  entries.clear();
}

void TForm_DropCreate::findMatchingDrops() {
  clearList();
  Frame_JobInfo1->clear();
  // Both labels are blanked up front because the early return and a failed query do not set them
  // all, and old counts would otherwise stay on show.
  setLabel(Label_ExactMatches, "", kBlack);
  setLabel(Label_NearbyMatches, "", kBlack);

  const int addressId = Frame_AddressPicker1->getAddressId();
  // Both ids mean that no address is set. The list is hidden, so highlightedEntry reports -1 and
  // the click handler called below takes the OK button away.
  if (addressId == remoteOptions.NoAddressId || addressId == -1) {
    setLabel(Label_ExactMatches, "Select a drop address or press \"Skip Matching\" to continue", kBlack);
    RzListView_ExistingDrops->hide();
    RzListView_ExistingDropsClick();
    return;
  }
  // Must be undone here after a search without an address, because highlightedEntry treats a
  // hidden list as having no selection.
  RzListView_ExistingDrops->show();
  const int vanId = vans.getSelectedId(*ComboBox_Van);
  const DateTime today = DateTime::now();

  // A failed query returns -1 and matches none of the branches below. Its label stays blank, since
  // addMatches has already shown the error and "no future drops" would be untrue.
  const int exact = addMatches(sameAddressQuery(addressId, vanId, today), true);
  if (exact == 0)
    setLabel(Label_ExactMatches, "There are no future drops to this address", kBlack);
  else if (exact == 1)
    setLabel(Label_ExactMatches, "Found 1 future drop to the same address", kGreen);
  else if (exact > 1)
    setLabel(Label_ExactMatches, "Found " + std::to_string(exact) + " future drops to the same address", kGreen);

  const std::string district = postCodeDistrict(Frame_AddressPicker1->getPostCode());
  if (district.empty()) {
    setLabel(Label_NearbyMatches,
             "Did not search for similar post codes because a valid post code was not supplied", kRed);
  } else {
    const int nearby = addMatches(nearbyQuery(district, addressId, vanId, today), false);
    if (nearby == 0)
      setLabel(Label_NearbyMatches, "There are no future drops to similar post codes", kBlack);
    else if (nearby == 1)
      setLabel(Label_NearbyMatches, "Found 1 future drop a nearby address", kGreen);
    else if (nearby > 1)
      setLabel(Label_NearbyMatches, "Found " + std::to_string(nearby) + " future drops to similar post codes",
               kGreen);
  }
  autoSizeListViewColumns(RzListView_ExistingDrops, 1.0f, -1);
  // The new rows are not highlighted yet, so this resets the hint, hides OK and clears nothing
  // that a later highlight needs.
  RzListView_ExistingDropsClick();
}

int TForm_DropCreate::addMatches(const std::string& sql, bool sameAddress) {
  DataSet ds;
  if (!mainDatabase().RunSelectQuery(ds, sql)) {
    showMessageBox("Cannot Find Drops", mainDatabase().getLastError(), MsgIcon::Error);
    return -1;
  }
  int rows = 0;
  for (; !ds.eof(); ds.next(), ++rows) addMatchRow(ds, sameAddress);
  return rows;
}

void TForm_DropCreate::addMatchRow(const DataSet& ds, bool sameAddress) {
  exitingDropsListViewEntryData_t entry;
  entry.dropId = ds.fieldByName("DropId").asInteger();
  entry.sameAddress = sameAddress;
  // Rows for the same address stand out in green; nearby ones take the list's own text colour and
  // so follow the desktop palette.
  entry.textColour = sameAddress ? kGreen : RzListView_ExistingDrops->palette().color(QPalette::WindowText);

  const int collections = ds.fieldByName("calc_collectionCount").asInteger();
  const int deliveries = ds.fieldByName("calc_deliveryCount").asInteger();
  // The order must follow the header labels set in the constructor, as the texts go into the
  // columns by position.
  const QStringList texts{
      toQ(kindText(collections, deliveries) + (sameAddress ? " same address" : " nearby address")),
      ds.fieldByName("DropDate").asDateTime().toQDate().toString("dd/MM/yyyy"),
      toQ(composeNameWithCompany(ds.fieldByName("calc_FullName").asString(),
                                 ds.fieldByName("CompanyName").asString())),
      toQ(addressToSingleLine(ds.fieldByName("address").asString())),
      toQ(ds.fieldByName("PostCode").asString()),
      toQ(ds.fieldByName("DropSlotName").asString()),
      toQ(ds.fieldByName("VanName").asString()),
      QString::number(collections),
      QString::number(deliveries),
      toQ(ds.fieldByName("ContactTypeName").asString()),
      QString::number(entry.dropId)};
  auto* row = new QTreeWidgetItem(texts);
  // The size is read before the entry is appended, so the first row stores 0 and each row names
  // the entry pushed just below. The index lives in column 0 under UserRole and moves with the row
  // when the list is sorted.
  row->setData(0, Qt::UserRole, static_cast<int>(entries.size()));
  for (int c = 0; c < texts.size(); ++c) row->setForeground(c, entry.textColour);
  entries.push_back(entry);
  RzListView_ExistingDrops->addTopLevelItem(row);
}

int TForm_DropCreate::highlightedEntry() const {
  const QList<QTreeWidgetItem*> selected = RzListView_ExistingDrops->selectedItems();
  if (selected.isEmpty() || RzListView_ExistingDrops->isHidden()) return -1;
  const int index = selected.front()->data(0, Qt::UserRole).toInt();
  // A missing or stale index becomes -1, so callers can use the result as a subscript after a
  // single sign test.
  return index >= 0 && index < static_cast<int>(entries.size()) ? index : -1;
}

void TForm_DropCreate::RzListView_ExistingDropsClick() {
  const int index = highlightedEntry();
  if (index < 0) {
    Label_OK->setText(RzListView_ExistingDrops->topLevelItemCount() > 0 ? "Highlight a drop from the list to continue..."
                                                                        : "");
    Button_OK->hide();
    return;
  }
  Button_OK->show();
  const exitingDropsListViewEntryData_t& entry = entries[static_cast<size_t>(index)];
  Label_OK->setText(entry.sameAddress ? "Double click this entry (or press OK) to ammend the existing drop"
                                      : "Double click this entry (or press OK) to add another drop to this job");
  // An entry keeps only the drop id, so the figures are read now, at the moment of highlighting.
  // If the drop has gone since the search, the panel is cleared; OK stays visible, as
  // Button_OKClick does its own check.
  DataSet ds;
  if (!mainDatabase().RunSelectQuery(
          ds, "SELECT DropDate, fkDropSlotId, fkVanId, drops.calc_dropRevenue, drops.calc_deliveryCount, "
              "drops.calc_deliveryWeight, drops.calc_collectionCount, drops.calc_collectionWeight FROM drops WHERE DropId=" +
                  std::to_string(entry.dropId)) ||
      ds.eof()) {
    Frame_JobInfo1->clear();
    return;
  }
  const DateTime date = ds.fieldByName("DropDate").asDateTime();
  const int vanId = ds.fieldByName("fkVanId").asInteger();
  VansDayInfo day;
  // Availability depends on the day, so the van information is loaded for the date of the
  // highlighted drop and not for today.
  day.load(date);
  Frame_JobInfo1->update(date, ds.fieldByName("fkDropSlotId").asInteger(), vanId, day.isVanAvailable(vanId), 1,
                         ds.fieldByName("calc_collectionCount").asInteger(),
                         ds.fieldByName("calc_deliveryCount").asInteger(),
                         wholeNumber(ds.fieldByName("calc_collectionWeight").asCurrency()),
                         wholeNumber(ds.fieldByName("calc_deliveryWeight").asCurrency()),
                         wholeNumber(ds.fieldByName("calc_dropRevenue").asCurrency()));
}

void TForm_DropCreate::Button_OKClick() {
  const int index = highlightedEntry();
  // A double click and the default button both come here, so the selection is tested again even
  // though OK is hidden while nothing is highlighted.
  if (index < 0) {
    showMessageBox("No Drop Selected", "Please highlight a drop in the list or press \"Skip Matching\"",
                   MsgIcon::Error);
    return;
  }
  const int dropId = entries[static_cast<size_t>(index)].dropId;
  DataSet ds;
  if (!mainDatabase().RunSelectQuery(ds, "select * from drops where DropId=" + std::to_string(dropId)) || ds.eof()) {
    showMessageBox("Cannot Read Drop",
                   "Unable to get details from the selected drop, the drop may have been deleted or is locked by "
                   "another user.",
                   MsgIcon::Error);
    return;
  }
  // The result is taken from the row just read and not from the list, so the caller gets the date,
  // van, slot and address as they are stored now. It is complete before accept, because done
  // empties the list.
  chosenDropId = dropId;
  chosenDropDate = ds.fieldByName("DropDate").asDateTime();
  chosenVanId = ds.fieldByName("fkVanId").asInteger();
  chosenDropSlotId = ds.fieldByName("fkDropSlotId").asInteger();
  chosenAddressId = ds.fieldByName("fkDropAddressId").asInteger();
  chosen = true;
  accept();
}

void TForm_DropCreate::showEvent(QShowEvent* event) {
  // A windowState of -1 means that no place has been stored, and the dialog keeps the size from
  // its constructor. Otherwise the place is applied and the state forced back to normal, so it
  // does not open maximised or minimised.
  if (localOptions.dropCreateForm.windowState != -1) {
    applyWindowPosition(this, localOptions.dropCreateForm);
    setWindowState(Qt::WindowNoState);
  }
  QDialog::showEvent(event);
}

// Accepting and rejecting both pass through here, so the window place is kept either way. Clearing
// the list does not touch the chosen values.
void TForm_DropCreate::done(int result) {
  storeWindowPosition(this, localOptions.dropCreateForm);
  clearList();
  QDialog::done(result);
}
