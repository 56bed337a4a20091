/*
 * Runs a modal dialog that finds an address by text or contact number, or adds a contact, and
 * leaves the chosen address number for the caller, with -1 for none. Typing starts a timer, while
 * Enter and the buttons search at once; both routes meet in one query routine, which fills the
 * list and a result line. Each list item holds an index into a parallel array of row data, so the
 * two are filled and cleared together. A search counter lets an overtaken search give up. The
 * dialog has to be initialised after construction and before it is shown, since that loads the
 * saved settings and resets the result.
 */
#include "contacts/addresspicker.h"
#include "contacts/addresssearch.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <charconv>
#include <utility>

#include "contacts/addresspickerframe.h"
#include "contacts/contactadd.h"
#include "contacts/contactsdata.h"
#include "contacts/paf.h"
#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "core/remoteoptions.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "ui/controls.h"
#include "ui/eposwidgets.h"
#include "ui/topbar.h"
#include "ui/validate.h"
#include "values/utilities.h"

namespace {

// The same figure as the TOP 200 in kSearchSelect. findAddresses compares the row count with it to
// choose the result line, so the two have to change together.
constexpr int kMaxRows = 200;
// Lower and upper bound of the spin edit for the minimum search length; initialise sets them as
// its range and quotes them in the label beside it.
constexpr int kMinTyped = 2;
constexpr int kMaxTyped = 7;
const QColor kGreen{0, 128, 0};

// The opener lives in a function-local static, created on first use, so it can be set before any
// picker exists and whatever the order of static initialisation. All pickers share it, and it is
// empty until setContactScanOpener is called.
TForm_AddressPicker::ContactScanOpener& contactScanOpener() {
  static TForm_AddressPicker::ContactScanOpener opener;
  return opener;
}
TForm_AddressPicker::ContactEditorOpener& contactEditorOpener() {
  static TForm_AddressPicker::ContactEditorOpener opener;
  return opener;
}

void showError(QWidget* owner, const std::string& caption, const std::string& text) {
  showMessageBox(owner, caption, text, MsgIcon::Error);
}

// Runs a handler; a statement the database refuses is shown and the dialog stays as it is.
template <typename F>
void guarded(QWidget* owner, F&& handler) {
  // Only DatabaseError stops here; another exception goes on to the caller. The steps after the
  // failing statement are skipped, so a pick whose check fails neither sets selectedAddressId nor
  // closes the dialog.
  try {
    handler();
  } catch (const DatabaseError& e) {
    showError(owner, "", e.what());
  }
}

// A whole number, optionally negative, that fits a contact number.
bool parseWholeNumber(const std::string& text, int& number) {
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (first == last) return false;
  const auto [end, error] = std::from_chars(first, last, number);
  // Both tests are needed: "12a" converts to 12 but stops before the end, and "99999999999" is
  // read to the end but does not fit an int. "0042" passes and gives 42.
  return error == std::errc() && end == last;
}

// The column each "Search Within" choice compares.
const char* const kMatchColumns[] = {"addresses.calc_NameAndAddress", "addresses.calc_FullName",
                                     "addresses.CompanyName", "addresses.address", "addresses.PostCode"};

// The LEFT JOINs keep an address that has no contact or no contact type, with nulls in those
// columns. The text ends in AND, so the caller has to append a condition before running it.
const char* const kSearchSelect =
    "SELECT TOP 200 addresses.AddressId, addresses.fkContactId, addresses.calc_NameAndAddress, "
    "contacts.ContactNumber, contacts.FlagUpContact, ContactTypes.ContactTypeName "
    "FROM addresses "
    "LEFT JOIN contacts ON contacts.ContactId = addresses.fkContactId "
    "LEFT JOIN ContactTypes ON ContactTypes.ContactTypeId = contacts.fkContactTypeId "
    "WHERE addresses.system = 0 AND ";

// Without a caption the button shows its icon alone; without a hint the caption serves as the tool
// tip. A caller therefore passes at least one of the two.
QToolButton* makeSpeedButton(QWidget* parent, const char* name, const char* caption, const char* hint,
                             QStyle::StandardPixmap icon) {
  auto* b = makeControl<QToolButton>(parent, name);
  b->setIcon(parent->style()->standardIcon(icon));
  if (caption) {
    b->setText(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  }
  b->setToolTip(hint ? hint : caption);
  return b;
}

void setLabelColour(QLabel* label, const QColor& colour) {
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, colour);
  label->setPalette(p);
}

}  // namespace

// Has to be called before a picker is constructed for that picker to offer scanning, because the
// constructor decides once whether the scan button is visible.
void TForm_AddressPicker::setContactScanOpener(ContactScanOpener opener) {
  contactScanOpener() = std::move(opener);
}
// Unlike the scan opener, this one is looked up each time the row buttons are switched and again
// on the click, so it also reaches a picker that is already open.
void TForm_AddressPicker::setContactEditorOpener(ContactEditorOpener opener) {
  contactEditorOpener() = std::move(opener);
}

// Gives the address frame a function that runs a picker from start to finish. The picker lives on
// the stack, showModal blocks until it closes, and only then is the number read: the picked or
// newly added address, or -1 after a cancel.
void TForm_AddressPicker::registerWithAddressFrame() {
  TFrame_AddressPicker::setAddressPickerOpener([](QWidget* owner, const std::string& purpose) {
    TForm_AddressPicker picker(owner);
    picker.initialise(purpose);
    showModal(picker);
    return picker.getSelectedAddressId();
  });
}

// Builds both tabs first and makes the connections last, so that filling a combo box, which
// selects its first entry, does not start a search. The settings and the result get their values
// in initialise, not here.
TForm_AddressPicker::TForm_AddressPicker(QWidget* owner) : QDialog(owner) {
  setObjectName("Form_AddressPicker");
  setWindowTitle("Quick Find or Add Address");
  resize(820, 600);

  Frame_TopBar1 = new TFrame_TopBar(this);
  Frame_TopBar1->setObjectName("Frame_TopBar1");
  Frame_TopBar1->setColours(kTopBarHostColour, Qt::white);
  Frame_TopBar1->setCaption("Quick Find or Add Address");

  RzPageControl1 = makeControl<QTabWidget>(this, "RzPageControl1");
  TabSheet_Search = makeControl<QWidget>(RzPageControl1, "TabSheet_Search");
  TabSheet_Settings = makeControl<QWidget>(RzPageControl1, "TabSheet_Settings");
  RzPageControl1->addTab(TabSheet_Search, "Search");
  RzPageControl1->addTab(TabSheet_Settings, "Search Settings");

  // The Search tab.
  QWidget* s = TabSheet_Search;
  ComboBox_MatchField = makeControl<QComboBox>(s, "ComboBox_MatchField");
  ComboBox_MatchField->addItems({"Name/Address/Post code", "Name", "Company Name", "Address", "Post Code"});
  Edit_SearchText = makeControl<QLineEdit>(s, "Edit_SearchText");
  Button_Search = makeControl<QPushButton>(s, "Button_Search", "Search");
  Label_PressSearch = makeControl<QLabel>(s, "Label_PressSearch");
  ComboBox_SortBy = makeControl<QComboBox>(s, "ComboBox_SortBy");
  ComboBox_SortBy->addItems({"Surname", "Contact Number"});
  Edit_ContactNumber = makeControl<QLineEdit>(s, "Edit_ContactNumber");
  Button_FindContactNumber = makeControl<QPushButton>(s, "Button_FindContactNumber", "Find");
  // Push buttons in a QDialog are auto-default, so Enter pressed in some other control could click
  // one of them. Enter is handled in eventFilter and keyPressEvent instead.
  for (QPushButton* b : {Button_Search, Button_FindContactNumber}) b->setAutoDefault(false);

  ListView_Addresses = makeControl<QTreeWidget>(s, "ListView_Addresses");
  ListView_Addresses->setColumnCount(4);
  ListView_Addresses->setHeaderLabels({"Name and Address", "Contact Type", "Number", "Ident"});
  ListView_Addresses->setColumnWidth(0, 435);
  ListView_Addresses->setColumnWidth(1, 140);
  ListView_Addresses->setColumnWidth(2, 64);
  ListView_Addresses->setRootIsDecorated(false);
  ListView_Addresses->setUniformRowHeights(true);
  ListView_Addresses->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ListView_Addresses->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListView_Addresses->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The rows stay in the order of the query's ORDER BY, which follows ComboBox_SortBy.
  ListView_Addresses->setSortingEnabled(false);

  Label_ResultsInfo = makeControl<QLabel>(s, "Label_ResultsInfo");
  Label_ResultsInfo->setWordWrap(true);
  // The line quotes the typed search text. With the label's automatic format, text containing
  // something like "<b>" could be taken for markup and not be shown as typed.
  Label_ResultsInfo->setTextFormat(Qt::PlainText);
  Label_ContactNotes = makeControl<QLabel>(s, "Label_ContactNotes", "Contact Notes");
  Memo_ContactNotes = makeControl<QPlainTextEdit>(s, "Memo_ContactNotes");
  Memo_ContactNotes->setReadOnly(true);
  Memo_ContactNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

  SpeedButton_ScanContact =
      makeSpeedButton(s, "SpeedButton_ScanContact", nullptr, "Scan Contact", QStyle::SP_FileDialogContentsView);
  SpeedButton_ViewContact =
      makeSpeedButton(s, "SpeedButton_ViewContact", nullptr, "View Contact", QStyle::SP_FileDialogInfoView);
  SpeedButton_AddContact =
      makeSpeedButton(s, "SpeedButton_AddContact", "Add Contact", nullptr, QStyle::SP_FileDialogNewFolder);
  SpeedButton_AddContact_SelectedAddress = makeSpeedButton(
      s, "SpeedButton_AddContact_SelectedAddress", nullptr,
      "Add at Same Address (use this to add an address similar to the seleced address.  Update the house number "
      "and add a the new name to save time).",
      QStyle::SP_FileDialogDetailedView);
  SpeedButton_DuplicateContact =
      makeSpeedButton(s, "SpeedButton_DuplicateContact", nullptr, "Duplicate Contact", QStyle::SP_FileLinkIcon);
  SpeedButton_PickAddress =
      makeSpeedButton(s, "SpeedButton_PickAddress", "Pick Address", nullptr, QStyle::SP_DialogApplyButton);
  SpeedButton_Cancel = makeSpeedButton(s, "SpeedButton_Cancel", "Cancel", nullptr, QStyle::SP_DialogCancelButton);
  SpeedButton_ScanContact->setVisible(static_cast<bool>(contactScanOpener()));
  SpeedButton_ScanContact->setEnabled(static_cast<bool>(contactScanOpener()));

  auto* search = new QGridLayout;
  search->addWidget(new QLabel("Search Within", s), 0, 0);
  search->addWidget(ComboBox_MatchField, 0, 1);
  search->addWidget(new QLabel("Search Text", s), 0, 2);
  search->addWidget(Edit_SearchText, 0, 3);
  search->addWidget(Button_Search, 0, 4);
  search->addWidget(Label_PressSearch, 1, 0, 1, 5);
  search->addWidget(new QLabel("Sort By", s), 2, 0);
  search->addWidget(ComboBox_SortBy, 2, 1);
  search->addWidget(new QLabel("Contact Number", s), 2, 2);
  search->addWidget(Edit_ContactNumber, 2, 3);
  search->addWidget(Button_FindContactNumber, 2, 4);
  search->setColumnStretch(3, 1);
  auto* tools = new QHBoxLayout;
  for (QToolButton* b : {SpeedButton_ScanContact, SpeedButton_ViewContact, SpeedButton_AddContact,
                         SpeedButton_AddContact_SelectedAddress, SpeedButton_DuplicateContact})
    tools->addWidget(b);
  tools->addStretch(1);
  tools->addWidget(SpeedButton_PickAddress);
  tools->addWidget(SpeedButton_Cancel);
  auto* searchTab = new QVBoxLayout(s);
  searchTab->addLayout(search);
  searchTab->addWidget(ListView_Addresses, 1);
  searchTab->addWidget(Label_ResultsInfo);
  searchTab->addWidget(Label_ContactNotes);
  searchTab->addWidget(Memo_ContactNotes);
  searchTab->addLayout(tools);

  // The Search Settings tab.
  QWidget* t = TabSheet_Settings;
  SpinEdit_searchMinTypedCharacters = makeControl<QSpinBox>(t, "SpinEdit_searchMinTypedCharacters");
  Label_searchMinTypedCharacters =
      makeControl<QLabel>(t, "Label_searchMinTypedCharacters", "Minimum number of characters permitted.");
  CheckBox_SearchAsYouType = makeControl<QCheckBox>(
      t, "CheckBox_SearchAsYouType", "Search as you type (untick to use \"Search\" button).");
  auto* settings = new QVBoxLayout(t);
  auto* minimum = new QHBoxLayout;
  minimum->addWidget(SpinEdit_searchMinTypedCharacters);
  minimum->addWidget(Label_searchMinTypedCharacters, 1);
  settings->addLayout(minimum);
  settings->addWidget(CheckBox_SearchAsYouType);
  settings->addWidget(new QLabel("These settings affect this computer only.", t));
  settings->addStretch(1);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Frame_TopBar1);
  layout->addWidget(RzPageControl1, 1);

  typingTimer = new QTimer(this);
  typingTimer->setSingleShot(true);
  typingTimer->setInterval(kTypingQuietMs);
  // The search can throw DatabaseError, and an exception must not leave a slot that Qt calls,
  // hence guarded around it.
  connect(typingTimer, &QTimer::timeout, this, [this] { guarded(this, [this] { findAddresses(false); }); });

  connect(Edit_SearchText, &QLineEdit::textChanged, this, [this] { searchTextChanged(); });
  connect(ComboBox_MatchField, &QComboBox::currentIndexChanged, this, [this] { searchTextChanged(); });
  connect(Edit_ContactNumber, &QLineEdit::textChanged, this, [this] { updateSearchPrompt(); });
  connect(Button_Search, &QPushButton::clicked, this, [this] { SearchButtonClick(); });
  connect(Button_FindContactNumber, &QPushButton::clicked, this, [this] { FindContactNumberClick(); });
  // Both signals are needed: moving with the arrow keys raises only currentItemChanged, and
  // clicking the row that is already current raises only itemClicked.
  connect(ListView_Addresses, &QTreeWidget::itemClicked, this, [this] { ListClick(); });
  connect(ListView_Addresses, &QTreeWidget::currentItemChanged, this, [this] { ListClick(); });
  connect(ListView_Addresses, &QTreeWidget::itemDoubleClicked, this, [this] { pickHighlightedAddress(); });
  connect(SpeedButton_PickAddress, &QToolButton::clicked, this, [this] { pickHighlightedAddress(); });
  connect(SpeedButton_AddContact, &QToolButton::clicked, this, [this] { AddContactClick(); });
  connect(SpeedButton_AddContact_SelectedAddress, &QToolButton::clicked, this, [this] { AddAtSameAddressClick(); });
  connect(SpeedButton_DuplicateContact, &QToolButton::clicked, this, [this] { DuplicateContactClick(); });
  connect(SpeedButton_ScanContact, &QToolButton::clicked, this, [this] { ScanContactClick(); });
  connect(SpeedButton_ViewContact, &QToolButton::clicked, this, [this] { ViewContactClick(); });
  connect(SpeedButton_Cancel, &QToolButton::clicked, this, [this] { CancelClick(); });
  connect(CheckBox_SearchAsYouType, &QCheckBox::clicked, this, [this] { applySearchSettings(); });
  connect(SpinEdit_searchMinTypedCharacters, &QSpinBox::valueChanged, this, [this] { applySearchSettings(); });

  // Only these two fields are filtered. Their focus changes drive the prompt under the search
  // text, and their key presses carry the Enter handling and the digit check.
  for (QLineEdit* e : {Edit_SearchText, Edit_ContactNumber}) e->installEventFilter(this);
}

TForm_AddressPicker::~TForm_AddressPicker() = default;

// Resets the dialog for one use and has to run before it is shown. Fields are changed with their
// signals blocked, so that the handlers do not run on a half-reset form; the ones that are needed
// are called explicitly.
void TForm_AddressPicker::initialise(const std::string& purpose) {
  RzPageControl1->setCurrentWidget(TabSheet_Search);
  // Any saved value other than 0 selects the contact number order, so an out-of-range option still
  // gives a valid entry.
  ComboBox_SortBy->setCurrentIndex(localOptions.addressPickerSortField == 0 ? 0 : 1);
  Label_ResultsInfo->hide();
  searchCounter = 0;
  typingTimer->stop();
  const std::string caption = "Search for " + purpose;
  setWindowTitle(toQ(caption));
  Frame_TopBar1->setCaption(caption);
  setContactButtonsEnabled(false);
  Memo_ContactNotes->clear();
  {
    const QSignalBlocker quiet(ComboBox_MatchField);
    ComboBox_MatchField->setCurrentIndex(0);
  }
  {
    const QSignalBlocker quiet(Edit_SearchText);
    Edit_SearchText->clear();
  }
  clearResults();
  // Stands in for the change signals that were blocked for the search text and the match field, so
  // their common handler runs once and not twice.
  searchTextChanged();
  selectedAddressId = -1;

  {
    // Setting the range can move the value, from 0 up to 2 for instance. Unblocked, that would run
    // applySearchSettings and write the 2, with the tick box not yet loaded, over the saved
    // options read further down.
    const QSignalBlocker quiet(SpinEdit_searchMinTypedCharacters);
    SpinEdit_searchMinTypedCharacters->setRange(kMinTyped, kMaxTyped);
  }
  Label_searchMinTypedCharacters->setText("Minimum number of characters permitted. Valid range is from " +
                                          QString::number(kMinTyped) + " to " + QString::number(kMaxTyped) + ".");
  // Both controls take the saved values before either is copied back into the options.
  {
    const QSignalBlocker quietBox(CheckBox_SearchAsYouType);
    const QSignalBlocker quietSpin(SpinEdit_searchMinTypedCharacters);
    CheckBox_SearchAsYouType->setChecked(localOptions.contactSearch.searchAsYouType);
    SpinEdit_searchMinTypedCharacters->setValue(localOptions.contactSearch.minTypedCharacters);
  }
  // The signals were blocked, so the button is shown or hidden from here. It also writes the
  // clamped minimum back: a saved 9 becomes 7 in the spin edit and then in localOptions.
  applySearchSettings();
}

// Copies the two controls into localOptions.contactSearch, from where findAddresses and
// updateSearchPrompt read the minimum. A change therefore counts from the next search on and does
// not repeat the current one.
void TForm_AddressPicker::applySearchSettings() {
  // The spin edit's range holds the minimum within 2..7.
  localOptions.contactSearch.searchAsYouType = CheckBox_SearchAsYouType->isChecked();
  localOptions.contactSearch.minTypedCharacters = SpinEdit_searchMinTypedCharacters->value();
  if (localOptions.contactSearch.searchAsYouType) {
    Button_Search->hide();
    Label_PressSearch->hide();
  } else {
    // The prompt label is not shown here; updateSearchPrompt brings it back at the next change of
    // text or focus.
    Button_Search->show();
  }
}

// The prompt is used only when searches are started by hand, and it follows the focus: it speaks
// of the search text or the contact number, whichever field is being typed in, and disappears when
// neither is. It runs on text changes and, through eventFilter, on focus changes.
void TForm_AddressPicker::updateSearchPrompt() {
  if (localOptions.contactSearch.searchAsYouType) {
    Label_PressSearch->hide();
    return;
  }
  const int minimum = localOptions.contactSearch.minTypedCharacters;
  if (Edit_SearchText->hasFocus()) {
    const QString text = Edit_SearchText->text();
    // With a minimum of 3, "ab" asks for more characters and "abc" invites the user to press
    // Enter. The length is measured as in findAddresses, so the prompt and the search agree.
    if (text.size() < minimum)
      Label_PressSearch->setText("Enter at least " + QString::number(minimum) + " characters to search for.");
    else
      Label_PressSearch->setText("Press ENTER key or Search button to search for \"" + text + "\"...");
    Label_PressSearch->show();
  } else if (Edit_ContactNumber->hasFocus()) {
    const QString number = Edit_ContactNumber->text();
    if (number.isEmpty())
      Label_PressSearch->setText("Enter at least 1 digit of the contact number to find.");
    else
      Label_PressSearch->setText("Press ENTER key or Find button to look up contact " + number + "...");
    Label_PressSearch->show();
  } else {
    Label_PressSearch->hide();
  }
}

// Runs for a change of the text and of the field to search within. With search as you type off,
// only the result line is hidden, because it describes an earlier search; the rows found then stay
// in the list.
void TForm_AddressPicker::searchTextChanged() {
  updateSearchPrompt();
  if (!CheckBox_SearchAsYouType->isChecked()) {
    Label_ResultsInfo->hide();
    return;
  }
  // Every change starts the wait again; the search runs once the typing has paused.
  typingTimer->start();
}

void TForm_AddressPicker::showResult(const std::string& text, const QColor& colour) {
  Label_ResultsInfo->setText(toQ(text));
  setLabelColour(Label_ResultsInfo, colour);
  Label_ResultsInfo->show();
}

// Performs one search, by contact number or by text, from checking the input to filling the list.
// A missing or malformed number is reported and leaves the old rows in place, whereas a text below
// the minimum length empties and hides the list. A refused statement leaves as DatabaseError, so
// callers wrap this in guarded.
void TForm_AddressPicker::findAddresses(bool byContactNumber) {
  // When Enter or the Search button comes before the typing pause is over, the pending timer would
  // otherwise run the same search a second time.
  typingTimer->stop();
  std::string text;
  // The configured minimum is for text only; a contact number may be a single digit, so "7" can be
  // looked up even when text needs 3 characters.
  int minimum = 1;
  int matchField = 0;
  int contactNumber = 0;
  if (byContactNumber) {
    text = fromQ(Edit_ContactNumber->text());
    if (text.empty())
      return showResult("Cannot search contact number because no number has been entered.", Qt::red);
    // Only a whole number can be a contact number ("1.5" or "-" would pass as a number text).
    if (!isNumberText(text) || !parseWholeNumber(text, contactNumber))
      return showResult("Cannot search contact number because the number entered is not numeric.", Qt::red);
  } else {
    text = fromQ(Edit_SearchText->text());
    matchField = ComboBox_MatchField->currentIndex();
    // The index selects from the five entries of kMatchColumns, which stand in the order of the
    // combo box items. A combo box without a selection gives -1, which would read before the
    // array.
    if (matchField < 0 || matchField > 4) return showError(this, "", "Invalid search field");
    minimum = localOptions.contactSearch.minTypedCharacters;
  }
  Label_ResultsInfo->hide();
  // The number this search goes by. If another search starts before this one has its rows, the
  // counter moves on, say from 4 to 5, and this one, still holding 4, leaves the list alone.
  const int search = ++searchCounter;

  // Counted in the QString's characters and not in the bytes of the std::string, where one
  // accented letter can take more than one.
  if (static_cast<int>(toQ(text).size()) < minimum) {
    clearResults();
    ListView_Addresses->hide();
    showResult("Enter at least " + std::to_string(minimum) +
                   " character(s) to search (you can configure this setting in the \"Search Settings\" tab).",
               Qt::black);
    return;
  }

  std::string sql = kSearchSelect;
  db::Values params;
  if (byContactNumber) {
    sql += "contacts.ContactNumber = ?";
    params.emplace_back(contactNumber);
  } else {
    // The text may stand anywhere in the column: "smi" becomes "%smi%" and finds both "Smith" and
    // "Goldsmith" if the column's collation ignores case.
    const std::string pattern = "%" + text + "%";
    // Only a column name from the fixed table goes into the statement's text. What was typed is
    // bound as a value, so a quote in "O'Brien" needs no treatment.
    sql += std::string(kMatchColumns[matchField]) + " LIKE ?";
    params.emplace_back(pattern);
    // The trigram index, when the database has one, narrows the rows the LIKE reads.
    if (const std::optional<LikeCandidates> candidates = addressSearchCandidates(kMatchColumns[matchField], pattern)) {
      // Joined with AND, so the LIKE still decides what matches. The values follow the pattern in
      // params because the question marks are filled in order of position.
      sql += " AND " + candidates->condition;
      for (const std::string& v : candidates->values) params.emplace_back(v);
    }
    // Under TOP 200 the order also decides which rows come back when more than 200 match, so
    // changing the sort can bring up other addresses and not merely rearrange the same ones.
    if (ComboBox_SortBy->currentIndex() == 0)
      sql += " ORDER BY addresses.surname, addresses.CompanyName";
    else if (ComboBox_SortBy->currentIndex() == 1)
      sql += " ORDER BY contacts.ContactNumber, addresses.AddressId";
  }

  TDataModule_SQLServer& dm = mainDatabase();
  DataSet ds;
  // RunSelectQuery reports failure by its return value; it is turned into the exception that
  // guarded shows.
  if (!dm.RunSelectQuery(ds, sql, params)) throw DatabaseError(dm.getLastError());
  std::vector<addressListViewEntry_t> rows;
  rows.reserve(static_cast<size_t>(ds.recordCount()));
  // The fields are looked up by name once, before the loop, and then give the values of whichever
  // row the data set stands on as next() advances it.
  const Field addressId = ds.fieldByName("AddressId");
  const Field nameAndAddress = ds.fieldByName("calc_NameAndAddress");
  const Field typeName = ds.fieldByName("ContactTypeName");
  const Field number = ds.fieldByName("ContactNumber");
  const Field flagged = ds.fieldByName("FlagUpContact");
  for (; !ds.eof(); ds.next()) {
    addressListViewEntry_t row;
    row.addressId = addressId.asInteger();
    row.addressIdText = std::to_string(row.addressId);
    row.nameAndAddress = nameAndAddress.asString();
    row.contactTypeName = typeName.asString();
    // An address without a contact has a null number from the LEFT JOIN and gets an empty cell;
    // converted directly, it could look like a real number.
    row.contactNumberText = number.isNull() ? std::string() : std::to_string(number.asInteger());
    row.flagged = !flagged.isNull() && flagged.asBoolean();
    rows.push_back(std::move(row));
  }
  ds.close();
  // A newer search started meanwhile owns the list and the result line.
  if (search != searchCounter) return;
  fillList(rows, search);

  const int count = static_cast<int>(rows.size());
  if (count == 0) {
    if (byContactNumber)
      showResult("No such Contact Number " + text, Qt::black);
    else
      showResult("No results for \"" + text + "\"", Qt::black);
    return;
  }
  // An earlier text that was too short may have hidden the list.
  ListView_Addresses->show();
  if (count == 1)
    showResult("Showing 1 result for \"" + text + "\"", kGreen);
  else if (count < kMaxRows)
    showResult("Showing all " + std::to_string(count) + " results for \"" + text + "\"", kGreen);
  else
    showResult("More than " + std::to_string(kMaxRows) + " addresses were found.  Showing the first found " +
                   std::to_string(kMaxRows) + " results.",
               Qt::red);
}

// Replaces the list's contents and builds rowData alongside, one entry for each item. The items
// are collected first and added in a single call, with painting switched off, so the list is not
// redrawn for each of up to 200 rows.
void TForm_AddressPicker::fillList(const std::vector<addressListViewEntry_t>& rows, int search) {
  clearResults();
  const QColor normal = QApplication::palette("QLineEdit").color(QPalette::Text);
  QList<QTreeWidgetItem*> items;
  items.reserve(static_cast<qsizetype>(rows.size()));
  rowData.reserve(rows.size());
  for (const addressListViewEntry_t& row : rows) {
    auto* item = new QTreeWidgetItem(QStringList{toQ(row.nameAndAddress), toQ(row.contactTypeName),
                                                 toQ(row.contactNumberText), toQ(row.addressIdText)});
    const QColor colour = row.flagged ? QColor(Qt::red) : normal;
    // Taken before the push_back below, the size is the index this row is about to get: 0 for the
    // first row, 1 for the second. getHighlightedAddressId uses it to find the address number.
    item->setData(0, Qt::UserRole, static_cast<int>(rowData.size()));
    for (int c = 0; c < 4; ++c) item->setForeground(c, colour);
    rowData.push_back({row.addressId, colour});
    items.push_back(item);
  }
  // One update for the whole list.
  if (search != searchCounter) return;
  ListView_Addresses->setUpdatesEnabled(false);
  ListView_Addresses->addTopLevelItems(items);
  ListView_Addresses->setUpdatesEnabled(true);
}

// The items hold indexes into rowData, so both are emptied together. Signals are blocked so that
// losing the current row cannot run ListClick while the two are out of step.
void TForm_AddressPicker::clearResults() {
  const QSignalBlocker quiet(ListView_Addresses);
  ListView_Addresses->clear();
  rowData.clear();
}

// Goes by the current item, not the selection: the list allows several rows to be selected, but
// only the one with the keyboard position counts. The result is -1 when there is none or its index
// lies outside rowData.
int TForm_AddressPicker::getHighlightedAddressId() const {
  const QTreeWidgetItem* item = ListView_Addresses->currentItem();
  if (!item) return -1;
  const int index = item->data(0, Qt::UserRole).toInt();
  if (index < 0 || index >= static_cast<int>(rowData.size())) return -1;
  return rowData[static_cast<size_t>(index)].addressId;
}

// Switches everything that depends on a highlighted address with a contact, including whether the
// notes are visible. Viewing also needs a registered editor, so that button can stay disabled
// while the others are on.
void TForm_AddressPicker::setContactButtonsEnabled(bool enabled) {
  Label_ContactNotes->setVisible(enabled);
  Memo_ContactNotes->setVisible(enabled);
  SpeedButton_ViewContact->setEnabled(enabled && static_cast<bool>(contactEditorOpener()));
  SpeedButton_AddContact_SelectedAddress->setEnabled(enabled);
  SpeedButton_DuplicateContact->setEnabled(enabled);
}

void TForm_AddressPicker::SearchButtonClick() {
  Label_PressSearch->hide();
  // Disabled for the length of the search so that it cannot be clicked again meanwhile. guarded
  // absorbs a DatabaseError, so the button is enabled again after a failed search too.
  Button_Search->setEnabled(false);
  guarded(this, [this] { findAddresses(false); });
  Button_Search->setEnabled(true);
}

void TForm_AddressPicker::FindContactNumberClick() {
  Label_PressSearch->hide();
  Button_FindContactNumber->setEnabled(false);
  guarded(this, [this] { findAddresses(true); });
  Button_FindContactNumber->setEnabled(true);
}

// Loads the notes for the current row and switches the contact buttons to match. The INNER JOIN
// returns nothing for an address without a contact, which turns the buttons off; such an address
// can still be picked.
void TForm_AddressPicker::ListClick() {
  guarded(this, [this] {
    const int addressId = getHighlightedAddressId();
    if (addressId == -1) return setContactButtonsEnabled(false);
    DataSet ds;
    if (!mainDatabase().selectRow(ds,
                                  "SELECT TOP 1 contacts.notes FROM addresses "
                                  "INNER JOIN contacts ON contacts.ContactId = addresses.fkContactId "
                                  "WHERE addresses.AddressId = ?",
                                  {db::Value(addressId)}))
      return setContactButtonsEnabled(false);
    setContactButtonsEnabled(true);
    Memo_ContactNotes->setPlainText(toQ(replaceAll(ds.fieldByName("notes").asString(), "\r\n", "\n")));
  });
}

void TForm_AddressPicker::pickHighlightedAddress() {
  guarded(this, [this] {
    const int addressId = getHighlightedAddressId();
    if (addressId == -1)
      return showError(this, "No Address Selected",
                       "Please highlight an address from the list or add a new contact.");
    // The list may be older than the database, so the row is looked up again before it is handed
    // to the caller. A result of 0 is taken as the address being gone.
    if (!mainDatabase().selectInteger("select AddressId from addresses where AddressId=?", {db::Value(addressId)}))
      return showError(this, "Address No Longer Exists",
                       "The selected address no longer exists in the database (this may have been removed by "
                       "another user).  Please refresh the quick find data and try again or add another address.");
    // Set before accept(), because the caller reads it once the dialog has closed. accept() ends
    // in done, which empties rowData, so the number has been copied out beforehand.
    selectedAddressId = addressId;
    accept();
  });
}

// Shared by the three ways of adding a contact, which differ only in how prepare fills the form
// before it is shown. If the form is closed without saving, the picker stays open with its list;
// if it is saved, the new address becomes the result and the picker closes as though it had been
// picked.
void TForm_AddressPicker::runContactAdd(const std::function<void(TForm_ContactAdd&)>& prepare) {
  TForm_ContactAdd add(this);
  prepare(add);
  showModal(add);
  if (!add.wasSaved()) return;
  selectedAddressId = add.getAddressId();
  accept();
}

// Passing -1 to initialise means there is no contact to copy, where DuplicateContactClick passes
// one. Empty arguments leave their fields alone, and the lookup runs only when there is a post
// code to look up.
void TForm_AddressPicker::addContactWithAddress(const std::string& address, const std::string& postCode) {
  runContactAdd([&](TForm_ContactAdd& add) {
    add.initialise(-1);
    if (!address.empty()) add.setAddress(address);
    if (!postCode.empty()) {
      add.setPostCode(postCode);
      add.lookupAddress();
    }
  });
}

void TForm_AddressPicker::AddContactClick() {
  guarded(this, [this] {
    const std::string text = fromQ(Edit_SearchText->text());
    // A search text that is itself a valid post code is carried into the new contact and looked
    // up, which saves typing it again. Any other text, a surname for instance, opens the form
    // without an address.
    if (isPAFEnabled() && isValidPostcode(text))
      addContactWithAddress("", text);
    else
      addContactWithAddress("", "");
  });
}

void TForm_AddressPicker::AddAtSameAddressClick() {
  guarded(this, [this] {
    const int addressId = getHighlightedAddressId();
    if (addressId == -1)
      return showError(this, "No Address Selected",
                       "Please highlight an address from the list to create a new contact at using the selected "
                       "address.");
    DataSet ds;
    if (!mainDatabase().selectRow(ds, "select address, PostCode from addresses where AddressId=?",
                                  {db::Value(addressId)}))
      return showError(this, "Address No Longer Exists", "The selected address no longer exists in the database.");
    const std::string address = ds.fieldByName("address").asString();
    const std::string postCode = ds.fieldByName("PostCode").asString();
    // Closed before the add form opens, so the query is not held for as long as the user is typing
    // there. The address and post code have already been copied.
    ds.close();
    addContactWithAddress(address, postCode);
  });
}

// Starts a new contact from the one behind the highlighted address. Where AddAtSameAddressClick
// carries over only the address and post code, this hands the whole contact number to the form.
void TForm_AddressPicker::DuplicateContactClick() {
  guarded(this, [this] {
    const int addressId = getHighlightedAddressId();
    if (addressId == -1)
      return showError(this, "No Address Selected",
                       "Please highlight an address from the list to create a new contact at using the selected "
                       "address.");
    const int contactId = readAddressContactId(addressId);
    if (contactId == -1)
      return showError(this, "Contact Not Found",
                       "Unable to obtain contact record for the selected address.  The contact may have already "
                       "been removed from the database.");
    runContactAdd([contactId](TForm_ContactAdd& add) {
      add.initialise(contactId);
      // Has to follow initialise, which is given the existing contact; cleared earlier, the notes
      // could be filled in again from it.
      add.setNotes("");
    });
  });
}

void TForm_AddressPicker::ScanContactClick() {
  if (!contactScanOpener()) return;
  guarded(this, [this] {
    const int contactId = contactScanOpener()(this, 1);
    // A result of -1 leaves the search text as it was. Otherwise the new text raises textChanged,
    // so with search as you type on the search follows by itself after the usual pause; with it
    // off, the user still has to start it.
    if (contactId != -1) Edit_SearchText->setText(QString::number(readContactNumber(contactId)));
  });
}

void TForm_AddressPicker::ViewContactClick() {
  if (!contactEditorOpener()) return;
  guarded(this, [this] {
    const int addressId = getHighlightedAddressId();
    if (addressId == -1) return;
    const int contactId = readAddressContactId(addressId);
    // The placeholder contact for "no contact" is treated like a missing one and is not opened in
    // the editor.
    if (contactId == -1 || contactId == remoteOptions.NoContactId)
      return showEposMessage("The contact was not found in the database", "Contact Not Found", MB_ICONERROR);
    contactEditorOpener()(this, contactId);
  });
}

// The result is cleared before closing, so the caller gets -1. Closing the window by its frame
// does not pass through here and relies on the -1 set in initialise.
void TForm_AddressPicker::CancelClick() {
  selectedAddressId = -1;
  reject();
}

// Returning true swallows the key, and whatever is not handled goes on to QDialog. Focus events
// only refresh the prompt and are passed on, since the edits need them to show their caret.
bool TForm_AddressPicker::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
    updateSearchPrompt();
    return QDialog::eventFilter(watched, event);
  }
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  const char key = keyEventChar(static_cast<QKeyEvent*>(event));
  if (key == 27) return QDialog::eventFilter(watched, event);  // the form's Escape
  if (watched == Edit_SearchText && key == 13) {
    SearchButtonClick();
    return true;
  }
  if (watched == Edit_ContactNumber) {
    if (key == 13) {
      FindContactNumberClick();
      return true;
    }
    // Keys for which keyEventChar gives 0 pass through. Text pasted with the mouse does not come
    // this way, which is one reason why findAddresses checks the number again.
    if (key != 0 && !isNumericEntryKey(key)) return true;  // dropped
  }
  return QDialog::eventFilter(watched, event);
}

// QDialog would answer Escape with a plain reject() and Enter with a click on a default button.
// Here Escape takes the same path as the Cancel button, and an Enter that no control has used does
// nothing.
void TForm_AddressPicker::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    CancelClick();
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;  // no default button
  QDialog::keyPressEvent(event);
}

void TForm_AddressPicker::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Edit_SearchText->setFocus();
}

// Both accept() and reject() end here, so the sort choice is remembered after a cancel as well as
// after a pick. The timer is stopped first, so that a search still waiting for the typing pause
// cannot run on a closed dialog.
void TForm_AddressPicker::done(int result) {
  typingTimer->stop();
  const int sort = ComboBox_SortBy->currentIndex();
  // An index of -1, for no selection, is not stored and the previous choice stays.
  if (sort == 0 || sort == 1) localOptions.addressPickerSortField = sort;
  clearResults();
  QDialog::done(result);
}
