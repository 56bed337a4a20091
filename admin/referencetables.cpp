/*
 * Runs the list windows and edit dialogs of nine small reference tables from one shared pair of
 * classes. Each table is described by a Member record with its captions, control names, SQL and
 * deletion rules, and the shared classes read that record instead of having code for each table. A
 * list is filled from the member's select, the selected line gives a row id, and the editor loads
 * that row into a RecordEditor whose fields are bound to the line edits. Saving posts the row and
 * makes the list fill again. Deleting passes the member's guards, then a question, then the
 * member's statement with the id appended.
 */
#include "admin/referencetables.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/datamodule_sqlserver.h"
#include "database/recordeditor.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "ui/controls.h"
#include "ui/listviewutils.h"
#include "ui/windowplace.h"

namespace referenceTables {

namespace {

// Sets what each member needs for its list window. The parameters are all strings, so two swapped
// arguments still compile: check the order when adding a table. The select must return idColumn
// and nameColumn, because fillList reads both by name.
Member plain(std::string listClass, std::string listCaption, std::string listView, std::string table,
             std::string idColumn, std::string nameColumn, std::string listSelect) {
  Member m;
  m.listClass = std::move(listClass);
  m.listCaption = std::move(listCaption);
  m.listView = std::move(listView);
  m.table = std::move(table);
  m.idColumn = std::move(idColumn);
  m.nameColumn = std::move(nameColumn);
  m.listSelect = std::move(listSelect);
  // These two are starting values. Some members replace them after this call, as
  // contactGDPRStatuses does with the hint and invoiceStatuses with the exit button's name.
  m.refreshHint = "Refresh Current List";
  m.exitButton = "ToolButton_Exit";
  return m;
}

// The arguments come in pairs of object name and text. The text of the New button is shown beside
// its icon, while those of Edit and Delete become tooltips.
void toolBar(Member& m, std::string newButton, std::string newCaption, std::string editButton, std::string editHint,
             std::string deleteButton, std::string deleteHint) {
  m.newButton = std::move(newButton);
  m.newCaption = std::move(newCaption);
  m.editButton = std::move(editButton);
  m.editHint = std::move(editHint);
  m.deleteButton = std::move(deleteButton);
  m.deleteHint = std::move(deleteHint);
}

// The newCaption here becomes the dialog's title for a new row and is stored apart from the
// newCaption that toolBar sets for the button. In hearSources, for example, the button says "New
// Source" and the title "New source".
void editForm(Member& m, std::string editClass, std::string newCaption, std::string editCaption,
              std::string newRowSelect, std::string editSelect, std::vector<EditControl> controls,
              std::vector<Preset> presets) {
  m.editClass = std::move(editClass);
  m.newRowCaption = std::move(newCaption);
  m.editRowCaption = std::move(editCaption);
  m.newRowSelect = std::move(newRowSelect);
  m.editSelect = std::move(editSelect);
  m.controls = std::move(controls);
  m.presets = std::move(presets);
}

// For tables without guards: deleteSelected goes straight to the question and leaves it to the
// database to refuse a row in use. The statement must end where the id belongs, because the id is
// appended as it is: with id 7, "delete from countries where CountryId=" ends in "CountryId=7".
void plainDelete(Member& m, std::string question, std::string statement) {
  m.guards = Guards::None;
  m.question = std::move(question);
  m.questionCaption = "Confirm";
  m.deleteStatement = std::move(statement);
}

}  // namespace

// The lambda builds the record on the first call, and the static keeps it for the program's life,
// so references and the pointers from allMembers stay valid. The other members are built in the
// same way.
const Member& agencies() {
  static const Member m = [] {
    Member m = plain("TForm_Agency_List", "Agencies List", "ListView_Agencies", "agencies", "AgencyId", "AgencyName",
                     "EXEC sp_agencies_selectAgencies @excludeDisabled=0");
    m.identColumn = true;
    toolBar(m, "ToolButton_NewAgency", "New Agency", "ToolButton_EditAgency", "Edit Agency",
            "ToolButton_DeleteAgency", "Delete Agency");
    // The new-row select reads the table itself and matches nothing, which still yields the
    // columns. The edit select is a procedure call that ends in its last parameter, so id 12
    // completes it as "@agencyId=12".
    editForm(m, "TForm_Agency_Edit", "New Agency", "Edit Agency", "SELECT * FROM agencies WHERE AgencyId=-1",
             "EXEC sp_agencies_selectAgencies @excludeDisabled=0, @agencyId=",
             {{"DBEdit_AgencyName", "Agency Name", "AgencyName"}}, {{"AgencyName", db::Value("New agency")}});
    // Deleting works through a procedure call as well as through a delete statement, since both
    // only need the id at the end.
    plainDelete(m, "If an agency is in use, deletion will fail.\n\nAttempt to delete now?",
                "EXEC sp_agencies_deleteAgency @agencyId=");
    return m;
  }();
  return m;
}

const Member& benefits() {
  static const Member m = [] {
    // The filter system=0 keeps the other rows off the list. As editing and deleting start from a
    // selected line, those rows cannot be reached from this window.
    Member m = plain("TForm_Benefit_List", "Benefits List", "ListView_Benefits", "benefits", "BenefitId",
                     "BenefitName", "select * from benefits where system=0 order by BenefitName");
    m.identColumn = true;
    toolBar(m, "ToolButton_NewBenefit", "New Benefit", "ToolButton_EditBenefit", "Edit Benefit",
            "ToolButton_DeleteBenefit", "Delete Benefit");
    editForm(m, "TForm_Benefit_Edit", "New Benefit", "Edit Benefit", "select * from benefits where BenefitId=-1",
             "select * from benefits where BenefitId=", {{"DBEdit_BenefitName", "Benefit Name", "BenefitName"}},
             {{"BenefitName", db::Value("New benefit")}});
    plainDelete(m, "If a benefit is in use, deletion will fail.\n\nAttempt to delete now?",
                "delete from Benefits where BenefitId=");
    return m;
  }();
  return m;
}

// Has neither an Ident nor a User Level column, so the list shows the name alone and the id is
// kept in the item's data.
const Member& contactGDPRStatuses() {
  static const Member m = [] {
    Member m = plain("TForm_ContactGDPRStatusList", "Contact GDPR Statuses", "ListView_List", "ContactGDPRStatus",
                     "ContactGDPRStatusId", "ContactGDPRStatusName",
                     "SELECT * from ContactGDPRStatus ORDER BY ContactGDPRStatusName");
    m.refreshHint = "Refresh List";
    toolBar(m, "ToolButton_NewStatus", "New GDPR Status", "ToolButton_EditStatus", "Edit GDPR Status",
            "ToolButton_DeleteStatus", "Delete GDPR Status");
    editForm(m, "TForm_ContactGDPRStatusEdit", "New Contact GDPR Status", "Edit Contact GDPR Status",
             "select * from ContactGDPRStatus where ContactGDPRStatusId=-1",
             "SELECT * FROM ContactGDPRStatus WHERE ContactGDPRStatusId=",
             {{"DBEdit_ContactGDPRStatusName", "GDPR Status Name", "ContactGDPRStatusName"}},
             {{"ContactGDPRStatusName", db::Value("New Contact GDPR Status")}});
    // Gives the edit dialog a size grip in place of the fixed-size window flag.
    m.sizeableEdit = true;
    // Guards other than None make deleteSelected call guardRefuses, which needs the texts and
    // selects set below. This order reports use by contacts before it looks at the default.
    m.guards = Guards::LastInUseDefault;
    m.refusalIcon = MsgIcon::Error;
    // Has no where clause, because the guard counts all rows of the table and not only the
    // selected one.
    m.lastRowSelect = "select ContactGDPRStatusId from ContactGDPRStatus";
    m.lastRowText = "This GDPR status cannot be deleted because at least one status must exist.";
    m.inUseSelect = "select ContactId from contacts where fkContactGDPRStatusId=";
    // The count goes between stem and tail, so the stem ends with a space and the tail starts with
    // one: "its used by " + "12" + " existing contacts."
    m.inUseStem = "This GDPR status cannot be deleted because its used by ";
    m.inUseTail = " existing contacts.\n\nThese contacts will need to be assigned to another GDPR status first.";
    // The column named in this select and defaultColumn must match, since the guard reads the
    // value from the row by that name.
    m.defaultSelect = "select top 1 DefaultContactGDPRStatusId from options";
    m.defaultColumn = "DefaultContactGDPRStatusId";
    m.defaultText =
        "This GDPR status cannot be deleted because it the default contact GDPR status (the default status is set "
        "in the Organisation Options).";
    m.question = "Are you sure that you want to delete this GDPR status?";
    m.questionCaption = "Delete GDPR Status";
    m.deleteStatement = "DELETE FROM ContactGDPRStatus WHERE ContactGDPRStatusId=";
    return m;
  }();
  return m;
}

const Member& contactStatuses() {
  static const Member m = [] {
    Member m = plain("TForm_ContactStatusList", "Contact Statuses", "ListView_List", "ContactStatus",
                     "ContactStatusId", "StatusDescription", "select * from ContactStatus order by StatusDescription");
    // Makes fillList read a field named UserLevel from the list select, so the select has to
    // return that column.
    m.userLevelColumn = true;
    m.refreshHint = "Refresh List";
    toolBar(m, "ToolButton_NewStatus", "New Status", "ToolButton_EditStatus", "Edit Status", "ToolButton_DeleteStatus",
            "Delete Status");
    // The fourth value of the second control binds it as an integer, where the others are bound as
    // text. Its preset is an integer too, so a new status starts at user level 1.
    editForm(m, "TForm_ContactStatusEdit", "New Contact Status", "Edit Contact Status",
             "select * from ContactStatus where ContactStatusId=-1",
             "select * from ContactStatus where ContactStatusId=",
             {{"DBEdit_StatusDescription", "Contact Status Name", "StatusDescription"},
              {"DBEdit_UserLevel", "User Level", "UserLevel", true}},
             {{"StatusDescription", db::Value("New contact status")}, {"UserLevel", db::Value(int64_t{1})}});
    m.sizeableEdit = true;
    m.guards = Guards::LastInUseDefault;
    // The refusals of this member show no icon, unlike those of the GDPR statuses and hear
    // sources.
    m.refusalIcon = MsgIcon::None;
    m.lastRowSelect = "select ContactStatusId from ContactStatus";
    m.lastRowText = "This contact status cannot be deleted because at least one status must exist.";
    m.inUseSelect = "select ContactId from contacts where fkContactStatusId=";
    m.inUseStem = "This status cannot be deleted because its used by ";
    m.inUseTail = " existing contacts.\n\nThese contacts will need to be assigned to another status first.";
    m.defaultSelect = "select top 1 DefaultContactStatusId from options";
    m.defaultColumn = "DefaultContactStatusId";
    m.defaultText =
        "This contact status cannot be deleted because it the default contact status (the default status is set in "
        "the Organisation Options).";
    m.question = "Are you sure that you want to delete this contact status?";
    m.questionCaption = "Delete Contact Status";
    m.deleteStatement = "delete from ContactStatus where ContactStatusId=";
    return m;
  }();
  return m;
}

const Member& countries() {
  static const Member m = [] {
    Member m = plain("TForm_Country_List", "Countries List", "ListView_Countries", "countries", "CountryId",
                     "CountryName", "select * from countries where system=0 order by CountryName");
    // Shows the id in an Ident column. getSelectedId then reads the id back from that column's
    // text, so the column is not only for display.
    m.identColumn = true;
    toolBar(m, "ToolButton_NewCountry", "New Country", "ToolButton_EditCountry", "Edit Country",
            "ToolButton_DeleteCountry", "Delete Country");
    editForm(m, "TForm_Country_Edit", "New Country", "Edit Country", "select * from countries where CountryId=-1",
             "select * from countries where CountryId=", {{"DBEdit_CountryName", "Country Name", "CountryName"}},
             {{"CountryName", db::Value("New country")}});
    plainDelete(m, "If a country is in use, deletion will fail.\n\nAttempt to delete now?",
                "delete from countries where CountryId=");
    return m;
  }();
  return m;
}

const Member& ethnicities() {
  static const Member m = [] {
    Member m = plain("TForm_Ethnicity_List", "Ethnicities List", "ListView_Ethnicities", "ethnicities",
                     "EthnicityId", "EthnicityName", "select * from ethnicities where system=0 order by EthnicityName");
    // The Ident column holds the only copy of the id in the line, as no item data is set when this
    // flag is on.
    m.identColumn = true;
    toolBar(m, "ToolButton_NewEthnicity", "New Ethnicity", "ToolButton_EditEthnicity", "Edit Ethnicity",
            "ToolButton_DeleteEthnicity", "Delete Ethnicity");
    editForm(m, "TForm_Ethnicity_Edit", "New Ethnicity", "Edit Ethnicity",
             "select * from ethnicities where EthnicityId=-1", "select * from ethnicities where EthnicityId=",
             {{"DBEdit_EthnicityName", "Ethnicity Name", "EthnicityName"}},
             {{"EthnicityName", db::Value("New ethnicity")}});
    plainDelete(m, "If an ethnicity is in use, deletion will fail.\n\nAttempt to delete now?",
                "delete from ethnicities where EthnicityId=");
    return m;
  }();
  return m;
}

const Member& hearSources() {
  static const Member m = [] {
    Member m = plain("TForm_HearSourcesList", "Manage Hear Sources", "ListView_List", "HearSources", "HearSourceId",
                     "HearSourceName", "select * from HearSources order by HearSourceName");
    m.refreshHint = "Refresh List";
    toolBar(m, "ToolButton_NewSource", "New Source", "ToolButton_EditSource", "Edit Source", "ToolButton_DeleteOption",
            "Delete Source");
    editForm(m, "TForm_HearSourceEdit", "New source", "Edit Hear Source",
             "select * from HearSources where HearSourceId=-1", "select * from HearSources where HearSourceId=",
             {{"DBEdit_HearSourceName", "Option Name", "HearSourceName"}},
             {{"HearSourceName", db::Value("New hear source")}});
    // The default is checked before use by contacts. A default source with 12 contacts is
    // therefore refused as the default, while a guard order of LastInUseDefault would report the
    // 12 contacts.
    m.guards = Guards::LastDefaultInUse;
    m.refusalIcon = MsgIcon::Error;
    m.lastRowSelect = "select HearSourceId from HearSources";
    m.lastRowText = "Cannot delete this hear source because at least 1 source must exist";
    m.defaultSelect = "select top 1 DefaultHearSourceId from options";
    m.defaultColumn = "DefaultHearSourceId";
    m.defaultText =
        "Cannot delete this hear source because it is the default source.  The default source is set in the "
        "Organisation Options.";
    // Selects one row for each contact that refers to the source, and the number of rows is what
    // the message shows.
    m.inUseSelect = "select fkHearSourceId from contacts where fkHearSourceId=";
    m.inUseStem = "Cannot delete this source because it is being used by ";
    m.inUseTail =
        " contact(s).  This hear source for these contacts need to be reassigned before this source can be deleted.";
    m.question = "Are you sure that you want to delete this hear source?";
    m.questionCaption = "Confirm";
    m.deleteStatement = "delete from HearSources where HearSourceId=";
    return m;
  }();
  return m;
}

const Member& invoiceStatuses() {
  static const Member m = [] {
    Member m = plain("TForm_InvoiceStatusList", "Invoice Statuses", "ListView_List", "InvoiceStatus",
                     "InvoiceStatusId", "InvoiceStatusName", "select * from InvoiceStatus order by InvoiceStatusName");
    m.userLevelColumn = true;
    // Only the object name differs from the other lists. The button still closes the window like
    // the rest.
    m.exitButton = "ToolButton3";
    toolBar(m, "ToolButton_New", "New Invoice Status", "ToolButton_Edit", "Edit Invoice Status", "ToolButton_Delete",
            "Delete Invoice Status");
    editForm(m, "TForm_InvoiceStatusEdit", "New Invoice Status", "Edit Invoice Status",
             "select * from InvoiceStatus where InvoiceStatusId=-1",
             "select * from InvoiceStatus where InvoiceStatusId=",
             {{"DBEdit_InvoiceStatusName", "Invoice Status Name", "InvoiceStatusName"},
              {"DBEdit_UserLevel", "User Level", "UserLevel", true}},
             {{"InvoiceStatusName", db::Value("New Invoice Status")}, {"UserLevel", db::Value(int64_t{1})}});
    // An invoice status is counted against invoices, not contacts. A default status that invoices
    // use is reported as used, and the default text appears only when none use it.
    m.guards = Guards::LastInUseDefault;
    m.refusalIcon = MsgIcon::None;
    m.lastRowSelect = "select InvoiceStatusId from InvoiceStatus";
    m.lastRowText = "This invoice status cannot be deleted because at least one status must exist.";
    m.inUseSelect = "select InvoiceId from invoices where fkInvoiceStatusId=";
    m.inUseStem = "This status cannot be deleted because its used by ";
    m.inUseTail = " existing invoices.\n\nThese invoices will need to be assigned to another status first.";
    m.defaultSelect = "select top 1 DefaultInvoiceStatusId from options";
    m.defaultColumn = "DefaultInvoiceStatusId";
    m.defaultText =
        "This invoice status cannot be deleted because it the default invoice status (the default status is set in "
        "the Organisation Options).";
    m.question = "Are you sure that you want to delete this invoice status?";
    m.questionCaption = "Delete Invoice Status";
    m.deleteStatement = "delete from InvoiceStatus where InvoiceStatusId=";
    return m;
  }();
  return m;
}

const Member& regions() {
  static const Member m = [] {
    Member m = plain("TForm_Region_List", "Regions List", "ListView_Regions", "regions", "RegionId", "RegionName",
                     "select * from regions where system=0 order by RegionName");
    m.identColumn = true;
    toolBar(m, "ToolButton_NewRegion", "New Region", "ToolButton_EditRegion", "Edit Region", "ToolButton_DeleteRegion",
            "Delete Region");
    editForm(m, "TForm_Region_Edit", "New Region", "Edit Region", "select * from regions where RegionId=-1",
             "select * from regions where RegionId=", {{"DBEdit_RegionName", "Region Name", "RegionName"}},
             {{"RegionName", db::Value("New region")}});
    plainDelete(m, "If a region is in use, deletion will fail.\n\nAttempt to delete now?",
                "delete from regions where RegionId=");
    // Turns on the parts only this list has: the "Toggle Default" button, the tip below the list
    // and the " (default)" mark behind a region's name.
    m.defaultRegion = true;
    return m;
  }();
  return m;
}

// Calling this builds the records that have not been used yet. The pointers refer to the static
// records and must not be deleted. A new table has to be added here by hand.
std::vector<const Member*> allMembers() {
  return {&agencies(),  &benefits(),    &contactGDPRStatuses(), &contactStatuses(), &countries(),
          &ethnicities(), &hearSources(), &invoiceStatuses(),     &regions()};
}

}  // namespace referenceTables

namespace {

using referenceTables::Guards;
using referenceTables::Member;

MsgButton box(QWidget* owner, const std::string& caption, const std::string& text, MsgIcon icon, unsigned buttons) {
  return showMessageBox(owner, caption, text, icon, buttons);
}

// An empty caption makes an icon-only button, and an empty hint sets no tooltip. The name is
// passed on as the object name, which is how the members give the same button different names.
QToolButton* toolButton(QToolBar* bar, QWidget* owner, const std::string& name, const std::string& caption,
                        const std::string& hint, QStyle::StandardPixmap icon) {
  auto* b = makeControl<QToolButton>(owner, name.c_str());
  b->setIcon(owner->style()->standardIcon(icon));
  if (!caption.empty()) {
    b->setText(toQ(caption));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  } else {
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
  }
  if (!hint.empty()) b->setToolTip(toQ(hint));
  bar->addWidget(b);
  return b;
}

}  // namespace

// ---- edit dialog ----

ReferenceTableEdit::ReferenceTableEdit(const Member& member, QWidget* owner) : QDialog(owner), member_(member) {
  // The object name comes from the member, so each table's dialog has a name of its own although
  // the code is shared.
  setObjectName(toQ(member.editClass));
  if (member.sizeableEdit) setSizeGripEnabled(true);
  else setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

  auto* grid = new QGridLayout;
  int row = 0;
  for (const referenceTables::EditControl& c : member.controls) {
    // The label takes the part of the control's name after the first underscore:
    // "DBEdit_AgencyName" gives "Label_AgencyName". In a name without an underscore, find returns
    // npos, npos + 1 wraps to 0, and the whole name is used.
    auto* label = makeControl<QLabel>(this, ("Label_" + c.name.substr(c.name.find('_') + 1)).c_str(), toQ(c.label));
    auto* edit = makeControl<QLineEdit>(this, c.name.c_str());
    label->setBuddy(edit);
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
    ++row;
    // Kept in the order of the member's controls. showEvent relies on this to put the focus in the
    // first one.
    edits.push_back(edit);
    binder_.bindText(edit, c.column, c.integer ? RecordBinder::Kind::Integer : RecordBinder::Kind::Text);
  }
  Button_Save = makeControl<QPushButton>(this, "Button_Save", "Save");
  Button_Save->setDefault(true);
  Button_Cancel = makeControl<QPushButton>(this, "Button_Cancel", "Cancel");
  // Without this, Cancel would become the default button when it gets the focus. With it, Enter
  // keeps meaning Save.
  Button_Cancel->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Button_Save);
  buttons->addWidget(Button_Cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addStretch(1);
  layout->addLayout(buttons);
  // Must come after the layouts are filled, because the height follows from the number of
  // controls. The width is the same for each table.
  resize(360, sizeHint().height());

  connect(Button_Save, &QPushButton::clicked, this, [this] { Button_SaveClick(); });
  connect(Button_Cancel, &QPushButton::clicked, this, [this] { Button_CancelClick(); });
  centreOverOwner(this, owner);
}

// Detaches the controls before the members are destroyed. done has already done so when the dialog
// was closed, so this matters for a dialog destroyed without being closed.
ReferenceTableEdit::~ReferenceTableEdit() { binder_.setRecord(nullptr); }

// Can be called again on the same dialog: each call drops the previous row and starts with saved_
// false. Id -1 prepares a new row, and any other id opens that row.
void ReferenceTableEdit::load(int id) {
  id_ = id;
  // The assignment below destroys the previous RecordEditor, so the binder has to let go of it
  // first.
  binder_.setRecord(nullptr);
  record_ = std::make_unique<RecordEditor>(mainDatabase().openSession(), member_.table, member_.idColumn);
  if (id == -1) {
    setWindowTitle(toQ(member_.newRowCaption));
    // The select finds no row and gives the columns: the editor appends a row to them.
    record_->openQuery(member_.newRowSelect);
    // Sets the starting values in the new row. This must follow openQuery, which provides the
    // columns the presets are written to.
    for (const referenceTables::Preset& p : member_.presets) record_->setValue(p.column, p.value);
  } else {
    setWindowTitle(toQ(member_.editRowCaption));
    record_->openQuery(member_.editSelect + std::to_string(id));
  }
  // Attached only now, when the row is open and holds its presets.
  binder_.setRecord(record_.get());
  saved_ = false;
}

// Selects the whole first field, so typing replaces a preset such as "New country" at once.
void ReferenceTableEdit::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!edits.empty()) {
    edits.front()->setFocus();
    edits.front()->selectAll();
  }
}

void ReferenceTableEdit::Button_SaveClick() {
  // Without an open row there is nothing to post, and the dialog stays open.
  if (!record_ || !record_->isOpen()) return;
  // The edits have set their fields as they were typed; what the database accepts decides. A
  // refusal throws before the flag is set and the dialog closes.
  const int64_t key = record_->post();
  // A new row gets its key from the post. Storing it here replaces the -1, so id_ names the row
  // that now exists.
  if (id_ == -1) id_ = static_cast<int>(key);
  saved_ = true;
  // accept leads to done, which destroys record_. Anything that still needs the row has to come
  // before this line.
  accept();
}

void ReferenceTableEdit::Button_CancelClick() { reject(); }

// accept and reject both end here, so the row is released however the dialog is closed. The binder
// is detached before the reset because it would otherwise point at a destroyed editor. saved_ is
// left alone, so the caller can still ask wasSaved afterwards.
void ReferenceTableEdit::done(int result) {
  // A row that was not posted goes with the editor.
  binder_.setRecord(nullptr);
  // From here until the next load, Button_SaveClick finds no record and returns at once.
  record_.reset();
  QDialog::done(result);
}

// ---- list window ----

ReferenceTableList::ReferenceTableList(const Member& member, QWidget* owner) : QDialog(owner), member_(member) {
  setObjectName(toQ(member.listClass));
  setWindowTitle(toQ(member.listCaption));
  setSizeGripEnabled(true);

  ToolBar1 = makeControl<QToolBar>(this, "ToolBar1");
  ToolBar1->setIconSize(QSize(24, 24));
  ToolButton_New = toolButton(ToolBar1, this, member.newButton, member.newCaption, "", QStyle::SP_FileIcon);
  ToolButton_EditRow =
      toolButton(ToolBar1, this, member.editButton, "", member.editHint, QStyle::SP_FileDialogDetailedView);
  if (member.defaultRegion) ToolBar1->addSeparator();
  ToolButton_DeleteRow = toolButton(ToolBar1, this, member.deleteButton, "", member.deleteHint, QStyle::SP_TrashIcon);
  ToolBar1->addSeparator();
  if (member.defaultRegion) {
    ToolButton_ToggleDefault =
        toolButton(ToolBar1, this, "ToolButton_ToggleDefault", "Toggle Default", "", QStyle::SP_DialogApplyButton);
    ToolBar1->addSeparator();
  }
  ToolButton_Refresh =
      toolButton(ToolBar1, this, "ToolButton_Refresh", "", member.refreshHint, QStyle::SP_BrowserReload);
  ToolBar1->addSeparator();
  ToolButton_Exit = toolButton(ToolBar1, this, member.exitButton, "", "Exit", QStyle::SP_DialogCloseButton);

  ListView = makeControl<QTreeWidget>(this, member.listView.c_str());
  // The order is Name, User Level, Ident, with absent columns leaving no gap. fillList and
  // getSelectedId work out the same positions by themselves, so a new column must be added in all
  // three places.
  QStringList columns{"Name"};
  if (member.userLevelColumn) columns << "User Level";
  if (member.identColumn) columns << "Ident";
  ListView->setHeaderLabels(columns);
  ListView->setRootIsDecorated(false);
  ListView->setUniformRowHeights(true);
  ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListView->setSelectionMode(QAbstractItemView::SingleSelection);
  ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Keeps the lines in the order the member's select returns them.
  ListView->setSortingEnabled(false);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ToolBar1);
  layout->addWidget(ListView, 1);
  // Must test the same flag as the toggle button above, as the tip tells the user to press that
  // button.
  if (member.defaultRegion) {
    auto* tipRow = new QHBoxLayout;
    auto* image = makeControl<QLabel>(this, "Image_Tip");
    image->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(24, 24));
    Label_Tip = makeControl<QLabel>(
        this, "Label_Tip",
        "Tip: If no default region is set new addresses will default to \"(not specified)\".  Use \"Toggle "
        "Default\" to set/unset the default region.");
    Label_Tip->setWordWrap(true);
    tipRow->addWidget(image, 0, Qt::AlignTop);
    tipRow->addWidget(Label_Tip, 1);
    layout->addLayout(tipRow);
  }
  resize(420, 400);

  connect(ToolButton_New, &QToolButton::clicked, this, [this] { newRecord(); });
  connect(ToolButton_EditRow, &QToolButton::clicked, this, [this] { editSelected(); });
  connect(ListView, &QTreeWidget::itemDoubleClicked, this, [this] { editSelected(); });
  connect(ToolButton_DeleteRow, &QToolButton::clicked, this, [this] { deleteSelected(); });
  // The button exists only for the member with defaultRegion, so the pointer is tested before
  // connecting.
  if (ToolButton_ToggleDefault)
    connect(ToolButton_ToggleDefault, &QToolButton::clicked, this, [this] { ToolButton_ToggleDefaultClick(); });
  connect(ToolButton_Refresh, &QToolButton::clicked, this, [this] { fillList(true); });
  connect(ToolButton_Exit, &QToolButton::clicked, this, [this] { reject(); });
  centreOverOwner(this, owner);
}

// Reads the options row again at each call, so the list and the toggle work with the current
// setting. Without a row the result is -1, the value getSelectedId uses for no selection.
int ReferenceTableList::defaultRegionId() {
  DataSet ds;
  if (!mainDatabase().selectRow(ds, "select top 1 DefaultRegionId from options")) return -1;
  return ds.fieldByName("DefaultRegionId").asInteger();
}

// With keepState the view's state is saved before the lines are cleared and restored once the new
// ones are in, which is what the refreshes after saving, deleting and toggling ask for.
void ReferenceTableList::fillList(bool keepState) {
  std::unique_ptr<ListViewState> state;
  if (keepState) {
    state = std::make_unique<ListViewState>(ListView);
    state->save();
  }
  // Read once before the loop, so the options table is not queried for each line, and not at all
  // for tables without a default region.
  const int defaultId = member_.defaultRegion ? defaultRegionId() : -1;
  ListView->clear();
  DataSet ds;
  // A select that fails leaves the list empty.
  if (DataModule_SQLServer && DataModule_SQLServer->RunSelectQuery(ds, member_.listSelect)) {
    QList<QTreeWidgetItem*> items;
    while (!ds.eof()) {
      const int id = ds.fieldByName(member_.idColumn).asInteger();
      std::string caption = ds.fieldByName(member_.nameColumn).asString();
      // The mark is added to the shown text only. The editor loads its name from the database, so
      // " (default)" does not get into the row.
      if (member_.defaultRegion && id == defaultId) caption += " (default)";
      auto* item = new QTreeWidgetItem;
      item->setText(0, toQ(caption));
      // Column 0 is the name. With a user level, that takes column 1 and the ident would move to
      // 2; without one, the ident takes column 1.
      int column = 1;
      if (member_.userLevelColumn) item->setText(column++, toQ(ds.fieldByName("UserLevel").asString()));
      // The id is kept in one place only: in the Ident text when there is such a column, otherwise
      // in the item's data. getSelectedId has to make the same choice.
      if (member_.identColumn) item->setText(column, QString::number(id));
      else item->setData(0, Qt::UserRole, id);
      items.push_back(item);
      ds.next();
    }
    ListView->addTopLevelItems(items);
  }
  ds.close();
  // Has to wait until the new lines are in the list, since there is nothing to restore onto before
  // that.
  if (state) state->restore();
  autoSizeListViewColumns(ListView, 1.0f, -1);
}

// Returns -1 when nothing is selected, and the callers stop on that value. It must not reach
// openEditor from here, where -1 would start a new row.
int ReferenceTableList::getSelectedId() const {
  const int index = listViewItemIndex(ListView);
  if (index < 0) return -1;
  const QTreeWidgetItem* item = ListView->topLevelItem(index);
  if (!item) return -1;
  // The Ident text is what QString::number wrote in fillList, so it converts back to the same id.
  // The column is 2 behind a User Level column and 1 otherwise.
  if (member_.identColumn) return item->text(member_.userLevelColumn ? 2 : 1).toInt();
  return item->data(0, Qt::UserRole).toInt();
}

// createEditForm gives the dialog that belongs to this list's table. The row is loaded before the
// dialog is shown, because showEvent selects the text that is in the first field. After Cancel the
// list is left as it is, without another query.
void ReferenceTableList::openEditor(int id) {
  std::unique_ptr<ReferenceTableEdit> edit = createEditForm();
  edit->load(id);
  showModal(*edit);
  if (edit->wasSaved()) fillList(true);
}

void ReferenceTableList::newRecord() { openEditor(-1); }

void ReferenceTableList::editSelected() {
  const int id = getSelectedId();
  if (id == -1) return;
  openEditor(id);
}

// Returns true after telling the user why the row must stay, and false when no guard objects. At
// most one message appears, because the first guard that applies returns.
bool ReferenceTableList::guardRefuses(int id) {
  TDataModule_SQLServer& database = mainDatabase();
  const std::string idText = std::to_string(id);
  // Returns true in every case, so "return refuse(...)" shows the message and refuses in one step.
  auto refuse = [&](const std::string& text) {
    box(this, "Cannot Delete", text, member_.refusalIcon, MsgOk);
    return true;
  };
  // A guard whose select fails stops the deletion with the database's error.
  auto count = [&](const std::string& sql) {
    DataSet ds;
    // The return value is not needed: a select that finds no rows simply counts 0.
    database.selectRow(ds, sql);
    return ds.recordCount();
  };
  // Refuses at 1, when the selected row is the last one, and also at 0, when the table has been
  // emptied since the list was filled.
  auto lastRow = [&] { return count(member_.lastRowSelect) <= 1; };
  // Hands the count back through n, so the message can name it without running the select a second
  // time.
  auto inUse = [&](int& n) {
    n = count(member_.inUseSelect + idText);
    return n > 0;
  };
  auto isDefault = [&] {
    DataSet ds;
    // Without an options row no default is set, so this guard lets the row go.
    if (!database.selectRow(ds, member_.defaultSelect)) return false;
    return ds.fieldByName(member_.defaultColumn).asInteger() == id;
  };
  if (lastRow()) return refuse(member_.lastRowText);
  int n = 0;
  // The last-row check comes first in both orders. Only the other two guards change places, which
  // decides the message for a row that is both the default and in use.
  if (member_.guards == Guards::LastDefaultInUse) {
    if (isDefault()) return refuse(member_.defaultText);
    if (inUse(n)) return refuse(member_.inUseStem + std::to_string(n) + member_.inUseTail);
  } else {
    if (inUse(n)) return refuse(member_.inUseStem + std::to_string(n) + member_.inUseTail);
    if (isDefault()) return refuse(member_.defaultText);
  }
  return false;
}

// The guards run before the question, so the user is not asked to confirm a deletion that would
// then be refused. An answer other than Yes leaves the table and the list as they were.
void ReferenceTableList::deleteSelected() {
  const int id = getSelectedId();
  if (id == -1) return;
  if (member_.guards != Guards::None && guardRefuses(id)) return;
  if (box(this, member_.questionCaption, member_.question, MsgIcon::None, MsgYes | MsgNo) != MsgYes) return;
  // A row still in use is refused by the database: the error leaves this handler.
  mainDatabase().RunExecQuery(member_.deleteStatement + std::to_string(id));
  // Reached only when the delete did not throw, so after an error the list still shows the row.
  fillList(true);
}

// Compares with the setting in the database, not with the mark in the list. With 5 as the default,
// toggling region 5 writes 1 and toggling region 8 writes 8. The list is filled again to move the
// " (default)" mark.
void ReferenceTableList::ToolButton_ToggleDefaultClick() {
  const int id = getSelectedId();
  if (id == -1) return;
  if (id == defaultRegionId()) mainDatabase().RunExecQuery("update options set DefaultRegionId=1");
  else mainDatabase().RunExecQuery("update options set DefaultRegionId=" + std::to_string(id));
  fillList(true);
}

// ---- the members ----

#define QUENLOW_MEMBER_FORMS(List, Edit, member)                                                         \
  Edit::Edit(QWidget* owner) : ReferenceTableEdit(referenceTables::member(), owner) {}                   \
  List::List(QWidget* owner) : ReferenceTableList(referenceTables::member(), owner) {}                   \
  std::unique_ptr<ReferenceTableEdit> List::createEditForm() { return std::make_unique<Edit>(this); }

// Each line defines the two constructors, which pass the table's record to the shared classes, and
// createEditForm, which ties the list to its own editor. The editor gets the list as its owner,
// while the unique_ptr in openEditor destroys it first, on leaving that function. A new table
// needs its record function above and a line here.
QUENLOW_MEMBER_FORMS(TForm_Agency_List, TForm_Agency_Edit, agencies)
QUENLOW_MEMBER_FORMS(TForm_Benefit_List, TForm_Benefit_Edit, benefits)
QUENLOW_MEMBER_FORMS(TForm_ContactGDPRStatusList, TForm_ContactGDPRStatusEdit, contactGDPRStatuses)
QUENLOW_MEMBER_FORMS(TForm_ContactStatusList, TForm_ContactStatusEdit, contactStatuses)
QUENLOW_MEMBER_FORMS(TForm_Country_List, TForm_Country_Edit, countries)
QUENLOW_MEMBER_FORMS(TForm_Ethnicity_List, TForm_Ethnicity_Edit, ethnicities)
QUENLOW_MEMBER_FORMS(TForm_HearSourcesList, TForm_HearSourceEdit, hearSources)
QUENLOW_MEMBER_FORMS(TForm_InvoiceStatusList, TForm_InvoiceStatusEdit, invoiceStatuses)
QUENLOW_MEMBER_FORMS(TForm_Region_List, TForm_Region_Edit, regions)

#undef QUENLOW_MEMBER_FORMS
