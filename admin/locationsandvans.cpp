/*
 * Lets the user list, add, edit and delete stock locations and vans, with one list window and one
 * edit dialog for each. A list fills itself from a select and opens its dialog with the selected
 * id, or with -1 for a new row. The dialog's load opens that row through openRow, sets starting
 * values when it is new, and ends with showRow. Deleting goes straight to the database and then
 * refills the list. The location list shows its ids in a column, while the van list keeps them in
 * the items' data.
 */
#include "admin/locationsandvans.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/datamodule_sqlserver.h"
#include "database/recordeditor.h"
#include "platform/messagebox.h"
#include "platform/qtext.h"
#include "ui/controls.h"
#include "ui/windowplace.h"

namespace {

// Position of "Ident" in the list's headings: Name 0, Hidden 1, Ident 2. The constructor, fillRows
// and sizeColumns all rely on it, so a column put in before it means changing this number as well.
constexpr int locationIdentColumn = 2;

QLabel* note(QWidget* parent, const char* text) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  return label;
}

}  // namespace

// ---- location dialog ----

TForm_Location_Edit::TForm_Location_Edit(QWidget* owner) : TableEditForm(owner, "TForm_Location_Edit") {
  // Builds the controls, lays them out and binds them to columns, in that order. No row is open
  // yet; load supplies it, so the dialog shows no data until load has run.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  DBEdit_LocationName = makeControl<QLineEdit>(this, "DBEdit_LocationName");
  DBEdit_LocationPostCode = makeControl<QLineEdit>(this, "DBEdit_LocationPostCode");
  DBCheckBox_Disabled = makeControl<QCheckBox>(this, "DBCheckBox_Disabled", "Disable this location");
  DBMemo_ReceiptHeader = makeControl<QPlainTextEdit>(this, "DBMemo_ReceiptHeader");
  DBMemo_ReceiptHeader->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  DBCheckBox_CentreReceiptHeader =
      makeControl<QCheckBox>(this, "DBCheckBox_CentreReceiptHeader", "Centre Receipt Header");
  DBMemo_ReceiptFooter = makeControl<QPlainTextEdit>(this, "DBMemo_ReceiptFooter");
  DBMemo_ReceiptFooter->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  DBCheckBox_CentreReceiptFooter =
      makeControl<QCheckBox>(this, "DBCheckBox_CentreReceiptFooter", "Centre Receipt Footer");
  // The control's name says nothing about its use; the binding to localSoldLabels further down
  // does.
  DBCheckBox1 = makeControl<QCheckBox>(this, "DBCheckBox1",
                                       "Always print sold labels locally when sold from this location.");

  // Column 0 holds the edits and column 1 the remarks beside them. Captions span both columns, so
  // a long one does not widen the edits' column.
  auto* grid = new QGridLayout;
  auto* nameLabel = new QLabel("Location Name", this);
  nameLabel->setBuddy(DBEdit_LocationName);
  grid->addWidget(nameLabel, 0, 0, 1, 2);
  grid->addWidget(DBEdit_LocationName, 1, 0);
  auto* postCodeLabel = new QLabel("Location Post Code", this);
  postCodeLabel->setBuddy(DBEdit_LocationPostCode);
  grid->addWidget(postCodeLabel, 2, 0, 1, 2);
  grid->addWidget(DBEdit_LocationPostCode, 3, 0);
  grid->addWidget(new QLabel("(used for map directions)", this), 3, 1);
  grid->addWidget(DBCheckBox_Disabled, 4, 0, 1, 2);
  auto* headerLabel = new QLabel("Till Receipt Header", this);
  headerLabel->setBuddy(DBMemo_ReceiptHeader);
  grid->addWidget(headerLabel, 5, 0, 1, 2);
  grid->addWidget(DBMemo_ReceiptHeader, 6, 0);
  {
    auto* side = new QVBoxLayout;
    side->addWidget(DBCheckBox_CentreReceiptHeader);
    side->addWidget(note(this, "Typically includes organisation name, address, phone, web, VAT number and slogan."));
    // Pushes the tick box and the remark to the top, level with the first lines of the receipt
    // text.
    side->addStretch(1);
    grid->addLayout(side, 6, 1);
  }
  auto* footerLabel = new QLabel("Till Receipt Footer", this);
  footerLabel->setBuddy(DBMemo_ReceiptFooter);
  grid->addWidget(footerLabel, 7, 0, 1, 2);
  grid->addWidget(DBMemo_ReceiptFooter, 8, 0);
  {
    auto* side = new QVBoxLayout;
    side->addWidget(DBCheckBox_CentreReceiptFooter);
    side->addWidget(note(this, "Could include opening hours, operator name and/or special offers."));
    side->addStretch(1);
    grid->addLayout(side, 8, 1);
  }
  // Spare width is shared 3 to 2, so of 500 pixels the edits get about 300 and the remarks about
  // 200.
  grid->setColumnStretch(0, 3);
  grid->setColumnStretch(1, 2);
  auto* tipRow = new QHBoxLayout;
  auto* tipImage = makeControl<QLabel>(this, "Image_Tip");
  tipImage->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(24, 24));
  tipRow->addWidget(tipImage, 0, Qt::AlignTop);
  tipRow->addWidget(note(this,
                         "TIP: To add the operator name to the header or footer of receipts simply add [operator name] "
                         "anywhere within the text.  For example \"You were served by [operator name]\"."),
                    1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid, 1);
  layout->addLayout(tipRow);
  layout->addWidget(DBCheckBox1);
  layout->addLayout(buttonRow());
  resize(479, 529);
  centreOverOwner(this, owner);

  binder_.bindText(DBEdit_LocationName, "LocationName");
  binder_.bindText(DBEdit_LocationPostCode, "LocationPostCode");
  binder_.bindCheck(DBCheckBox_Disabled, "disabled");
  binder_.bindText(DBMemo_ReceiptHeader, "ReceiptHeader");
  binder_.bindCheck(DBCheckBox_CentreReceiptHeader, "CentreReceiptHeader");
  binder_.bindText(DBMemo_ReceiptFooter, "ReceiptFooter");
  binder_.bindCheck(DBCheckBox_CentreReceiptFooter, "CentreReceiptFooter");
  binder_.bindCheck(DBCheckBox1, "localSoldLabels");
  firstEdit_ = DBEdit_LocationName;
}

// An id of -1 asks for a new location. The first select matches no stored row and serves that
// case; the second ends in "=" so that the id can follow, as in LocationId=7 for id 7.
void TForm_Location_Edit::load(int id) {
  openRow(id, "ItemLocations", "LocationId", "select * from ItemLocations where LocationId=-1",
          "select * from ItemLocations where LocationId=", "New Location", "Edit Location");
  // record_ can be null after openRow, so it is tested before use. The starting values must be set
  // before showRow, or the controls would not show them. Both receipt texts start as empty
  // strings; the post code and the sold-label option get no starting value here.
  if (record_ && id == -1) {
    record_->setValue("LocationName", db::Value("New location"));
    // A location added here is marked as an ordinary one and not as built-in.
    record_->setValue("system", db::Value(0));
    record_->setValue("disabled", db::Value(0));
    record_->setValue("ReceiptHeader", db::Value(""));
    record_->setValue("ReceiptFooter", db::Value(""));
    record_->setValue("CentreReceiptHeader", db::Value(1));
    record_->setValue("CentreReceiptFooter", db::Value(0));
  }
  // Called for new and existing rows alike, and also when no record was opened.
  showRow();
}

// ---- locations list ----

TForm_Locations_List::TForm_Locations_List(QWidget* owner)
    : TableListForm(owner, "TForm_Locations_List", "Manage Locations", locationIdentColumn) {
  // The base class has been given the column that holds the id, which fillRows writes there as
  // text. The van list passes -1 instead and stores its ids as item data.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  ToolButton_NewLocation = addToolButton("ToolButton_NewLocation", "New Location", nullptr, QStyle::SP_FileIcon);
  ToolButton_EditLocation =
      addToolButton("ToolButton_EditLocation", nullptr, "Edit Location", QStyle::SP_FileDialogDetailedView);
  ToolButton_DeleteLocation =
      addToolButton("ToolButton_DeleteLocation", nullptr, "Delete Location", QStyle::SP_TrashIcon);
  addToolSeparator();
  ToolButton_Refresh = addToolButton("ToolButton_Refresh", nullptr, "Refresh List", QStyle::SP_BrowserReload);
  addToolSeparator();
  ToolButton_Exit = addToolButton("ToolButton_Exit", nullptr, "Exit", QStyle::SP_DialogCloseButton);
  // The headings' order fixes the column numbers used in fillRows and sizeColumns.
  ListView_Locations = addListView("ListView_Locations", {"Name", "Hidden", "Ident"});
  Label_Tip = addTip(
      "Tip: The default location can be set in the Client Options so each site can view its own stock by default.");
  resize(488, 431);
  centreOverOwner(this, owner);

  connect(ToolButton_NewLocation, &QToolButton::clicked, this, [this] { newRecord(); });
  connect(ToolButton_EditLocation, &QToolButton::clicked, this, [this] { editSelected(); });
  // A double click does the same as the Edit button. The signal's item and column are not needed,
  // because editSelected works from the selection.
  connect(ListView_Locations, &QTreeWidget::itemDoubleClicked, this, [this] { editSelected(); });
  connect(ToolButton_DeleteLocation, &QToolButton::clicked, this, [this] { deleteSelected(); });
  connect(ToolButton_Refresh, &QToolButton::clicked, this, [this] { fillList(true); });
  connect(ToolButton_Exit, &QToolButton::clicked, this, [this] { reject(); });
}

void TForm_Locations_List::fillRows() {
  DataSet ds;
  // A select that fails leaves the list empty. Built-in locations are listed too.
  if (!DataModule_SQLServer ||
      !DataModule_SQLServer->RunSelectQuery(ds, "select * from ItemLocations order by LocationName"))
    return;
  // The items are created without a tree and handed over together at the end, when the tree takes
  // ownership. The early return above comes before the first one is created, so a failed select
  // leaves nothing to free.
  QList<QTreeWidgetItem*> items;
  for (; !ds.eof(); ds.next()) {
    auto* item = new QTreeWidgetItem;
    item->setText(0, toQ(ds.fieldByName("LocationName").asString()));
    // The column is headed "Hidden" but comes from disabled: a disabled location shows "True".
    item->setText(1, ds.fieldByName("disabled").asBoolean() ? "True" : "False");
    item->setText(locationIdentColumn, QString::number(ds.fieldByName("LocationId").asInteger()));
    items.push_back(item);
  }
  ListView_Locations->addTopLevelItems(items);
}

void TForm_Locations_List::sizeColumns() {
  // The base class sizes the columns first and the widths set here then replace its result; called
  // last, it could undo them.
  TableListForm::sizeColumns();
  // "Hidden" keeps its width, neither wider nor narrower.
  ListView_Locations->setColumnWidth(1, 96);
  // Fixed also stops the user from dragging this column's edge.
  ListView_Locations->header()->setSectionResizeMode(1, QHeaderView::Fixed);
  ListView_Locations->setColumnWidth(locationIdentColumn, 80);
}

// The template argument chooses the dialog and -1 tells its load to start a new row.
void TForm_Locations_List::newRecord() { openEditor<TForm_Location_Edit>(-1); }

void TForm_Locations_List::editSelected() { editSelectedIn<TForm_Location_Edit>(); }

// Works in three steps: refuse when ordinary items use the location, ask for confirmation, delete.
// The user is therefore not asked to confirm a deletion already known to be impossible.
void TForm_Locations_List::deleteSelected() {
  const int id = getSelectedId();
  // -1 means that no row is selected.
  if (id == -1) return;
  const std::string idText = std::to_string(id);
  DataSet ds;
  // Only items with system=0 are counted, so the number in the message covers ordinary items
  // alone. With 3 of them the message says 3 and nothing is deleted; a location used by built-in
  // items alone passes this test and is left to the database.
  mainDatabase().selectRow(ds, "select ItemId from items where system=0 and fkLocationId=" + idText);
  const int n = ds.recordCount();
  if (n > 0) {
    showMessageBox(this, "Location in Use",
                   "This location can not be deleted because it is currently assigned to " + std::to_string(n) +
                       " existing items\n\n.The location of these items will need to updated before this location can "
                       "be removed",
                   MsgIcon::Error, MsgOk);
    return;
  }
  if (showMessageBox(this, "Confirm", "Are you sure that you want to delete this location?", MsgIcon::None,
                     MsgYes | MsgNo) != MsgYes)
    return;
  // A location still referred to (built-in items, invoices, options) is refused by the database.
  mainDatabase().RunExecQuery("delete from ItemLocations where LocationId=" + idText);
  // Reads the list again from the database, so the deleted row disappears.
  fillList(true);
}

// ---- van dialog ----

TForm_Van_Edit::TForm_Van_Edit(QWidget* owner) : TableEditForm(owner, "TForm_Van_Edit") {
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  DBEdit_VanName = makeControl<QLineEdit>(this, "DBEdit_VanName");
  DBCheckBox_disabled = makeControl<QCheckBox>(this, "DBCheckBox_disabled",
                                               "Hidden (tick this box to prevent this van from being used)");
  DBEdit_MaxItems = makeControl<QLineEdit>(this, "DBEdit_MaxItems");
  DBEdit_MaxWeight = makeControl<QLineEdit>(this, "DBEdit_MaxWeight");
  DBEdit_MaxDrops = makeControl<QLineEdit>(this, "DBEdit_MaxDrops");
  DBCheckBox_AvailableByDefault =
      makeControl<QCheckBox>(this, "DBCheckBox_AvailableByDefault", "Available by default");
  DBMemo_VanNotes = makeControl<QPlainTextEdit>(this, "DBMemo_VanNotes");

  auto* grid = new QGridLayout;
  // Captions and controls from top to bottom. A null caption marks a tick box, which carries its
  // own text.
  const std::pair<const char*, QWidget*> rows[] = {{"Van Name", DBEdit_VanName},
                                                   {nullptr, DBCheckBox_disabled},
                                                   {"Max Items", DBEdit_MaxItems},
                                                   {"Max Weight (KGs)", DBEdit_MaxWeight},
                                                   {"Max Drops", DBEdit_MaxDrops},
                                                   {nullptr, DBCheckBox_AvailableByDefault}};
  int row = 0;
  for (const auto& [caption, control] : rows) {
    // A tick box leaves column 0 empty but still uses up a grid row: Van Name is row 0, the Hidden
    // box row 1, Max Items row 2. That is why the row number rises outside this test.
    if (caption) {
      auto* label = new QLabel(caption, this);
      label->setBuddy(control);
      grid->addWidget(label, row, 0);
    }
    grid->addWidget(control, row, 1);
    ++row;
  }
  auto* notesLabel = new QLabel("Van Notes", this);
  notesLabel->setBuddy(DBMemo_VanNotes);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(notesLabel);
  // The stretch gives all spare height to the notes when the dialog is taller than its controls
  // need.
  layout->addWidget(DBMemo_VanNotes, 1);
  layout->addLayout(buttonRow());
  resize(537, 397);
  centreOverOwner(this, owner);

  binder_.bindText(DBEdit_VanName, "VanName");
  binder_.bindCheck(DBCheckBox_disabled, "disabled");
  // The three limits are bound as integers, unlike the name and the notes, so a weight is entered
  // in whole kilograms.
  binder_.bindText(DBEdit_MaxItems, "MaxItems", RecordBinder::Kind::Integer);
  binder_.bindText(DBEdit_MaxWeight, "MaxWeight", RecordBinder::Kind::Integer);
  binder_.bindText(DBEdit_MaxDrops, "MaxDrops", RecordBinder::Kind::Integer);
  binder_.bindCheck(DBCheckBox_AvailableByDefault, "AvailableByDefault");
  binder_.bindText(DBMemo_VanNotes, "VanNotes");
  firstEdit_ = DBEdit_VanName;
}

// An existing van is read through the stored procedure with excludeDisabled=0, since a hidden van
// must still open for editing, if only to be unhidden. A new one starts from the select on
// VanId=-1, which matches no stored van.
void TForm_Van_Edit::load(int id) {
  // The van's own row as the procedure returns it; a RecordEditor on `vans` posts it back.
  openRow(id, "vans", "VanId", "select * from vans where VanId=-1",
          "EXEC sp_vans_selectVans @excludeDisabled=0, @vanId=", "New Van", "Edit Van");
  // A new van starts visible and available. The three limits and the notes get no starting value
  // here.
  if (record_ && id == -1) {
    record_->setValue("VanName", db::Value("New van"));
    record_->setValue("disabled", db::Value(0));
    record_->setValue("AvailableByDefault", db::Value(1));
  }
  showRow();
}

// ---- vans list ----

TForm_Van_List::TForm_Van_List(QWidget* owner) : TableListForm(owner, "TForm_Van_List", "Manage Vans", -1) {
  // This window can be resized, unlike the location windows, which ask for a fixed-size frame.
  setSizeGripEnabled(true);
  ToolButton_NewVan = addToolButton("ToolButton_NewVan", "New Van", nullptr, QStyle::SP_FileIcon);
  ToolButton_EditVan = addToolButton("ToolButton_EditVan", nullptr, "Edit Van", QStyle::SP_FileDialogDetailedView);
  ToolButton_DeleteVan = addToolButton("ToolButton_DeleteVan", nullptr, "Delete Van", QStyle::SP_TrashIcon);
  addToolSeparator();
  ToolButton_Refresh = addToolButton("ToolButton_Refresh", nullptr, "Refresh Current List", QStyle::SP_BrowserReload);
  addToolSeparator();
  ToolButton_Exit = addToolButton("ToolButton_Exit", nullptr, "Exit", QStyle::SP_DialogCloseButton);
  // Six headings for the column numbers 0 to 5 written in fillRows; the two must change together.
  ListView_Vans =
      addListView("ListView_Vans", {"Name", "Status", "Max Items", "Max Weight", "Max Drops", "Available"});
  resize(685, 412);
  centreOverOwner(this, owner);

  connect(ToolButton_NewVan, &QToolButton::clicked, this, [this] { newRecord(); });
  connect(ToolButton_EditVan, &QToolButton::clicked, this, [this] { editSelected(); });
  connect(ListView_Vans, &QTreeWidget::itemDoubleClicked, this, [this] { editSelected(); });
  connect(ToolButton_DeleteVan, &QToolButton::clicked, this, [this] { deleteSelected(); });
  connect(ToolButton_Refresh, &QToolButton::clicked, this, [this] { fillList(true); });
  connect(ToolButton_Exit, &QToolButton::clicked, this, [this] { reject(); });
}

// Hidden vans are listed too, because excludeDisabled is 0; the Status column tells them apart.
void TForm_Van_List::fillRows() {
  DataSet ds;
  // A select that fails leaves the list empty.
  if (!DataModule_SQLServer || !DataModule_SQLServer->RunSelectQuery(ds, "EXEC sp_vans_selectVans @excludeDisabled=0"))
    return;
  QList<QTreeWidgetItem*> items;
  for (; !ds.eof(); ds.next()) {
    auto* item = new QTreeWidgetItem;
    // No column shows the van's id, so it travels with the row as data on column 0. Without it the
    // selected row could not be traced back to a van.
    item->setData(0, Qt::UserRole, ds.fieldByName("VanId").asInteger());
    item->setText(0, toQ(ds.fieldByName("VanName").asString()));
    item->setText(1, ds.fieldByName("disabled").asBoolean() ? "Hidden" : "Active");
    item->setText(2, toQ(ds.fieldByName("MaxItems").asString()));
    item->setText(3, toQ(ds.fieldByName("MaxWeight").asString()));
    item->setText(4, toQ(ds.fieldByName("MaxDrops").asString()));
    item->setText(5, ds.fieldByName("AvailableByDefault").asBoolean() ? "True" : "False");
    items.push_back(item);
  }
  // The tree takes ownership of the items here, in one insertion for the whole list.
  ListView_Vans->addTopLevelItems(items);
}

void TForm_Van_List::newRecord() { openEditor<TForm_Van_Edit>(-1); }

void TForm_Van_List::editSelected() { editSelectedIn<TForm_Van_Edit>(); }

// Unlike the location list, this does not look for uses of the van beforehand. The question warns
// that the deletion may fail and suggests hiding the van instead, and the database makes the
// decision.
void TForm_Van_List::deleteSelected() {
  const int id = getSelectedId();
  if (id == -1) return;
  if (showMessageBox(this, "Confirm",
                     "As vans may be associated with existing data they can be hidden by editing then and ticking the "
                     "\"Hidden\" box.\n\nIf a van is associated with existing data it can not be deleted until these "
                     "associations have been removed and the deletion will fail.\n\nAttempt to delete now?",
                     MsgIcon::None, MsgYes | MsgNo) != MsgYes)
    return;
  // A van still referred to (drops, day overrides, options) is refused: the error leaves here.
  mainDatabase().RunExecQuery("EXEC sp_vans_deleteVan @vanId=" + std::to_string(id));
  // Reached only when the deletion went through. After a refusal the list is not read again and
  // keeps its rows and selection.
  fillList(true);
}
