/*
 * Runs the dialog in which an operator lists, creates, edits, merges and deletes the documents of
 * one item, contact or drop-sheet date and looks at their files. The constructor builds and
 * connects the controls; one of the open methods must then set the owner ids, folders and
 * templates before the window is shown, because the list queries and dialogs read those fields.
 * Selecting a document or a file tab leads to loadFiles, and two guard flags keep changes made by
 * the code itself from triggering it. Document changes go through the data functions and are
 * followed by a fresh read of the list. Template edits work on a copy of the stored list, written
 * back by saveTemplates after each change and again on closing.
 */
#include "attachments/attachmentsmanager.h"

#include <QCalendarWidget>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "attachments/attachmentdialogs.h"
#include "attachments/attachmentsdata.h"
#include "attachments/edgebrowser.h"
#include "attachments/imagedisplay.h"
#include "attachments/localcache.h"
#include "attachments/twainclass.h"
#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "database/databaseerror.h"
#include "giftaid/giftaiddeclarations.h"
#include "operators/operator.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "platform/richtext.h"
#include "ui/controls.h"
#include "ui/listviewutils.h"
#include "ui/messageslist.h"
#include "ui/recordlist.h"
#include "ui/windowplace.h"
#include "values/datetimetext.h"
#include "values/sqlbuilders.h"

namespace {

const char* const kNoDocumentSelected = "No document selected.  Select or create a document to view or attach files.";
const char* const kNoTemplateSelected = "No Document Template Selected";

// The viewer panel: each of the viewers it holds fills it, whether shown or hidden, so that a
// viewer about to be shown already has the panel's size (the JPEG decode scale is chosen from it).
class ViewerPanel : public QFrame {
 public:
  using QFrame::QFrame;

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QFrame::resizeEvent(event);
    // children() also returns objects that are not widgets, for which the cast gives null.
    // contentsRect leaves out the frame's border, so a viewer does not paint over it.
    for (QObject* child : children())
      if (auto* w = qobject_cast<QWidget*>(child)) w->setGeometry(contentsRect());
  }
};

// A text-only tool button; without a hint of its own its text is its hint.
QToolButton* addTool(QToolBar* bar, const char* name, const char* text, const char* hint) {
  auto* b = makeControl<QToolButton>(bar, name);
  b->setText(text);
  // An empty hint, not a null one, asks for the text: the first character is read without a null
  // check.
  b->setToolTip(hint[0] ? hint : text);
  bar->addWidget(b);
  return b;
}

}  // namespace

// The order matters: the controls must exist before they are laid out and connected, and the event
// filter reaches only the widgets that exist when it is installed. A control added later would not
// pass its keys or clicks through eventFilter.
TForm_AttachmentsManager::TForm_AttachmentsManager(QWidget* owner) : QDialog(owner) {
  setObjectName("Form_AttachmentsManager");
  setWindowTitle("Attachments Manager");
  setSizeGripEnabled(true);
  resize(1100, 720);

  buildToolBar();
  auto* splitter = makeControl<QSplitter>(this, "Splitter1");
  splitter->setOrientation(Qt::Horizontal);
  splitter->addWidget(buildDocumentsColumn());
  splitter->addWidget(buildFilesColumn());
  // With factors 0 and 1 the documents column keeps its width when the window grows, and the files
  // column takes the extra space.
  splitter->setStretchFactor(0, 0);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({330, 770});

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(ToolBar1);
  layout->addWidget(splitter, 1);

  // The form sees every key first: Escape closes it wherever the focus is.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);

  connect(ToolButton_NewAttachment, &QToolButton::clicked, this, [this] { ToolButton_NewAttachmentClick(); });
  connect(ToolButton_EditDocumentProperties, &QToolButton::clicked, this,
          [this] { ToolButton_EditDocumentPropertiesClick(); });
  connect(ToolButton_DeleteSelectedDocuments, &QToolButton::clicked, this,
          [this] { ToolButton_DeleteSelectedDocumentsClick(); });
  connect(ToolButton_MergeDocuments, &QToolButton::clicked, this, [this] { mergeSelectedDocuments(); });
  connect(ToolButton_Settings, &QToolButton::clicked, this, [this] { ToolButton_SettingsClick(); });
  connect(ToolButton_Refresh, &QToolButton::clicked, this, [this] { ToolButton_RefreshClick(); });
  // Closing a visible QDialog goes through reject to done, so this button, Escape and the title
  // bar all reach FormClose.
  connect(ToolButton_Exit, &QToolButton::clicked, this, &QWidget::close);
  // The signal also reports deselected rows, which are ignored here: only a newly selected row
  // loads files, so shrinking or clearing a selection does not.
  connect(RzListView_Docs->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this](const QItemSelection& selected) {
            if (!selected.isEmpty()) RzListView_DocsSelectItem();
          });
  connect(RzListView_Docs, &QAbstractItemView::doubleClicked, this,
          [this] { ToolButton_EditDocumentPropertiesClick(); });
  // QTabBar emits this when code changes the tabs as well as when the user does;
  // TabControl_FileChange tells the two apart by its guard.
  connect(TabControl_File, &QTabBar::currentChanged, this, [this](int index) { TabControl_FileChange(index); });
  connect(MonthCalendar_DropSheetDate, &QCalendarWidget::selectionChanged, this,
          [this] { MonthCalendar_DropSheetDateClick(); });
  connect(ToolButton_CreateDocumentFromQuickPickTemplate, &QToolButton::clicked, this,
          [this] { ToolButton_CreateDocumentFromQuickPickTemplateClick(); });
  connect(ListBox_QuickPickTemplates, &QListWidget::itemDoubleClicked, this,
          [this] { ToolButton_CreateDocumentFromQuickPickTemplateClick(); });
  connect(ToolButton_AddQuickPickTemplate, &QToolButton::clicked, this, [this] { ToolButton_AddQuickPickTemplateClick(); });
  connect(ToolButton_EditQuickPickTemplate, &QToolButton::clicked, this,
          [this] { ToolButton_EditQuickPickTemplateClick(); });
  connect(ToolButton11, &QToolButton::clicked, this, [this] { ToolButton11Click(); });
  connect(ToolButton_MoveQuickPickTemplateUp, &QToolButton::clicked, this,
          [this] { ToolButton_MoveQuickPickTemplateUpClick(); });
  connect(ToolButton_MoveQuickPickTemplateDown, &QToolButton::clicked, this,
          [this] { ToolButton_MoveQuickPickTemplateDownClick(); });

  connect(ToolButton_AttachFile, &QToolButton::clicked, this, [this] { attachExistingFile(""); });
  connect(ToolButton_ScanFile, &QToolButton::clicked, this, [this] { scanToDocument(); });
  connect(ToolButton_RefreshFile, &QToolButton::clicked, this, [this] { loadFiles(TabControl_File->currentIndex()); });
  connect(ToolButton_ViewFile, &QToolButton::clicked, this, [this] { openFileWithShell("open"); });
  connect(ToolButton_DownloadFile, &QToolButton::clicked, this, [this] { exportFile(); });
  connect(ToolButton_PrintFile, &QToolButton::clicked, this, [this] { printFile(); });
  connect(ToolButton_EditFile, &QToolButton::clicked, this, [this] { editFileTitle(); });
  connect(ToolButton_DeleteFile, &QToolButton::clicked, this, [this] { deleteFile(); });
  connect(Button_MoveFileUp, &QPushButton::clicked, this, [this] { moveFileLeft(); });
  connect(Button_MoveFileDown, &QPushButton::clicked, this, [this] { moveFileRight(); });
  connect(Button_FixFileTitles, &QPushButton::clicked, this, [this] { fixFileTitles(); });
}

TForm_AttachmentsManager::~TForm_AttachmentsManager() = default;

void TForm_AttachmentsManager::buildToolBar() {
  ToolBar1 = makeControl<QToolBar>(this, "ToolBar1");
  ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
  ToolButton_NewAttachment = addTool(ToolBar1, "ToolButton_NewAttachment", "New Document", "");
  ToolButton_EditDocumentProperties =
      addTool(ToolBar1, "ToolButton_EditDocumentProperties", "Edit document properties", "");
  ToolButton_DeleteSelectedDocuments =
      addTool(ToolBar1, "ToolButton_DeleteSelectedDocuments", "Delete selected documents and attachments.", "");
  ToolButton_MergeDocuments = addTool(ToolBar1, "ToolButton_MergeDocuments", "Merge selected documents", "");
  ToolBar1->addSeparator();
  ToolButton_Settings = addTool(ToolBar1, "ToolButton_Settings", "Settings", "");
  ToolButton_Refresh =
      addTool(ToolBar1, "ToolButton_Refresh", "Refresh All", "Refresh documents list and attachments");
  ToolBar1->addSeparator();
  ToolButton_Exit = addTool(ToolBar1, "ToolButton_Exit", "Exit", "Exit");
}

QWidget* TForm_AttachmentsManager::buildDocumentsColumn() {
  auto* column = new QWidget(this);
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);

  MonthCalendar_DropSheetDate = makeControl<QCalendarWidget>(column, "MonthCalendar_DropSheetDate");
  MonthCalendar_DropSheetDate->setLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
  MonthCalendar_DropSheetDate->setFirstDayOfWeek(Qt::Monday);
  MonthCalendar_DropSheetDate->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  // Stays hidden until open finds that the window is for a drop-sheet date; item and contact
  // windows hide it again.
  MonthCalendar_DropSheetDate->hide();
  layout->addWidget(MonthCalendar_DropSheetDate);

  GroupBox_Documents = makeControl<QGroupBox>(column, "GroupBox_Documents");
  GroupBox_Documents->setTitle("Documents");
  RzListView_Docs = makeControl<RecordListView>(GroupBox_Documents, "RzListView_Docs");
  // Several rows must be selectable at once for merging and for deleting more than one document.
  RzListView_Docs->setSelectionMode(QAbstractItemView::ExtendedSelection);
  RzListView_Docs->setSortByHeadingClicks(true);
  // The column order is relied on elsewhere: getSelectedDocumentName reads column 0,
  // getDocumentIdAt reads the id back from column 2, and refreshDocuments adds its cells in this
  // order.
  RzListView_Docs->setColumns({"Description", "Date", "Ident"});
  RzListView_Docs->setColumnWidth(0, 170);
  RzListView_Docs->setColumnWidth(1, 80);
  // The selection stays as visible when the list has no focus.
  QPalette palette = RzListView_Docs->palette();
  palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
  palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                   palette.color(QPalette::Active, QPalette::HighlightedText));
  RzListView_Docs->setPalette(palette);
  auto* docsLayout = new QVBoxLayout(GroupBox_Documents);
  docsLayout->addWidget(RzListView_Docs);
  layout->addWidget(GroupBox_Documents, 1);

  GroupBox_QuickPickTemplates = makeControl<QGroupBox>(column, "GroupBox_QuickPickTemplates");
  GroupBox_QuickPickTemplates->setTitle("Document templates");
  ToolBar_QuickPickTemplates = makeControl<QToolBar>(GroupBox_QuickPickTemplates, "ToolBar_QuickPickTemplates");
  ToolBar_QuickPickTemplates->setToolButtonStyle(Qt::ToolButtonTextOnly);
  ToolButton_AddQuickPickTemplate =
      addTool(ToolBar_QuickPickTemplates, "ToolButton_AddQuickPickTemplate", "New", "New QuickPick document template");
  ToolButton_EditQuickPickTemplate = addTool(ToolBar_QuickPickTemplates, "ToolButton_EditQuickPickTemplate", "Edit",
                                             "Edit selected QuickPick document template");
  ToolButton11 =
      addTool(ToolBar_QuickPickTemplates, "ToolButton11", "Delete", "Delete selected QuickPick document template");
  ToolButton_MoveQuickPickTemplateUp =
      addTool(ToolBar_QuickPickTemplates, "ToolButton_MoveQuickPickTemplateUp", "Up", "Move template up");
  ToolButton_MoveQuickPickTemplateDown =
      addTool(ToolBar_QuickPickTemplates, "ToolButton_MoveQuickPickTemplateDown", "Down", "Move template down");
  // The tool bar's last button on a line of its own: the column is too narrow for all six.
  ToolButton_CreateDocumentFromQuickPickTemplate =
      makeControl<QToolButton>(GroupBox_QuickPickTemplates, "ToolButton_CreateDocumentFromQuickPickTemplate");
  ToolButton_CreateDocumentFromQuickPickTemplate->setText("Create Document");
  ToolButton_CreateDocumentFromQuickPickTemplate->setToolTip("Create Document");
  ToolButton_CreateDocumentFromQuickPickTemplate->setToolButtonStyle(Qt::ToolButtonTextOnly);
  ToolButton_CreateDocumentFromQuickPickTemplate->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  ListBox_QuickPickTemplates = makeControl<QListWidget>(GroupBox_QuickPickTemplates, "ListBox_QuickPickTemplates");
  auto* templatesLayout = new QVBoxLayout(GroupBox_QuickPickTemplates);
  templatesLayout->addWidget(ToolBar_QuickPickTemplates);
  templatesLayout->addWidget(ListBox_QuickPickTemplates);
  templatesLayout->addWidget(ToolButton_CreateDocumentFromQuickPickTemplate);
  // Has no stretch factor, unlike the documents group, which therefore takes the column's spare
  // height.
  layout->addWidget(GroupBox_QuickPickTemplates);
  return column;
}

QWidget* TForm_AttachmentsManager::buildFilesColumn() {
  auto* column = new QWidget(this);
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);

  GroupBox_Files = makeControl<QGroupBox>(column, "GroupBox_Files");
  GroupBox_Files->setTitle("Files/Pages");
  ToolBar_Files = makeControl<QToolBar>(GroupBox_Files, "ToolBar_Files");
  ToolBar_Files->setToolButtonStyle(Qt::ToolButtonTextOnly);
  ToolButton_AttachFile = addTool(ToolBar_Files, "ToolButton_AttachFile", "Attach File", "");
  ToolButton_ScanFile = addTool(ToolBar_Files, "ToolButton_ScanFile", "Scan File", "");
  ToolButton_RefreshFile = addTool(ToolBar_Files, "ToolButton_RefreshFile", "Reload File", "");
  ToolButton_ViewFile = addTool(ToolBar_Files, "ToolButton_ViewFile", "Open", "");
  ToolButton_DownloadFile = addTool(ToolBar_Files, "ToolButton_DownloadFile", "Download file", "");
  ToolButton_PrintFile = addTool(ToolBar_Files, "ToolButton_PrintFile", "Print file", "");
  ToolButton_EditFile = addTool(ToolBar_Files, "ToolButton_EditFile", "Edit file details", "");
  ToolButton_DeleteFile = addTool(ToolBar_Files, "ToolButton_DeleteFile", "Delete file", "");

  Panel_DocName = makeControl<QLabel>(GroupBox_Files, "Panel_DocName");
  QFont heading = Panel_DocName->font();
  heading.setBold(true);
  // A relative size follows the system font: 10 points become 12.
  heading.setPointSizeF(heading.pointSizeF() * 1.2);
  Panel_DocName->setFont(heading);
  TabControl_File = makeControl<QTabBar>(GroupBox_Files, "TabControl_File");
  TabControl_File->setExpanding(false);
  TabControl_File->setDocumentMode(true);

  // The panel has no layout. The viewers are its direct children and its resizeEvent gives them
  // their size, so a new viewer must have this panel as its parent and must be listed in
  // fillViewer as well.
  Panel_Viewer = new ViewerPanel(GroupBox_Files);
  Panel_Viewer->setObjectName("Panel_Viewer");
  static_cast<QFrame*>(Panel_Viewer)->setFrameShape(QFrame::StyledPanel);
  Image_Display = makeControl<TImageDisplay>(Panel_Viewer, "Image_Display");
  JvRichEdit_Display = makeControl<TRichTextEdit>(Panel_Viewer, "JvRichEdit_Display");
  JvRichEdit_Display->setReadOnly(true);
  JvRichEdit_Display->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  JvRichEdit_Display->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  JvRichEdit_Display->hide();
  // Starts hidden like the other viewers; Image_Display is the one left visible, matching the call
  // to fillViewer at the start of open.
  Frame_EdgeBrowser1 = new TFrame_EdgeBrowser(Panel_Viewer);
  Frame_EdgeBrowser1->setObjectName("Frame_EdgeBrowser1");
  Frame_EdgeBrowser1->hide();
  Label_UnsupportedFileType = makeControl<QLabel>(
      Panel_Viewer, "Label_UnsupportedFileType",
      "This file type cannot be viewed directly, click here to open the file using its associated program.");
  Label_UnsupportedFileType->setWordWrap(true);
  Label_UnsupportedFileType->setAlignment(Qt::AlignCenter);
  // The hand cursor marks the label as clickable; QLabel has no clicked signal, so eventFilter
  // turns a mouse release on it into the click.
  Label_UnsupportedFileType->setCursor(Qt::PointingHandCursor);
  Label_UnsupportedFileType->hide();
  Label_CannotDownloadFile = makeControl<QLabel>(Panel_Viewer, "Label_CannotDownloadFile",
                                                 "Unable to download file from server.   Press Refresh to retry.");
  Label_CannotDownloadFile->setWordWrap(true);
  Label_CannotDownloadFile->setAlignment(Qt::AlignCenter);
  Label_CannotDownloadFile->hide();

  Label_FileType = makeControl<QLabel>(GroupBox_Files, "Label_FileType");
  Label_FileType->setWordWrap(true);
  Memo_FileProperties = makeControl<QPlainTextEdit>(GroupBox_Files, "Memo_FileProperties");
  Memo_FileProperties->setReadOnly(true);
  Memo_FileProperties->setMaximumHeight(90);
  Button_MoveFileUp = makeControl<QPushButton>(GroupBox_Files, "Button_MoveFileUp", "<");
  Button_MoveFileUp->setToolTip("Move Left");
  Button_MoveFileDown = makeControl<QPushButton>(GroupBox_Files, "Button_MoveFileDown", ">");
  Button_MoveFileDown->setToolTip("Move Right");
  Button_FixFileTitles = makeControl<QPushButton>(GroupBox_Files, "Button_FixFileTitles", "Fix Titles");
  Button_FixFileTitles->setToolTip("Automatically name all files in this document");
  for (QPushButton* b : {Button_MoveFileUp, Button_MoveFileDown, Button_FixFileTitles}) {
    // Push buttons in a QDialog are auto-default, so without this the Enter key could move a file
    // or rename all titles.
    b->setAutoDefault(false);
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  }
  Label_NoFiles =
      makeControl<QLabel>(GroupBox_Files, "Label_NoFiles", "No files have been created for this document..");
  Label_NoFiles->setAlignment(Qt::AlignCenter);
  Label_NoFiles->hide();

  auto* tabRow = new QHBoxLayout;
  tabRow->addWidget(TabControl_File, 1);
  tabRow->addStretch(0);
  tabRow->addWidget(Button_MoveFileUp);
  tabRow->addWidget(Button_MoveFileDown);
  tabRow->addWidget(Button_FixFileTitles);
  auto* details = new QHBoxLayout;
  details->addWidget(Memo_FileProperties, 1);
  details->addWidget(Label_FileType, 1);
  auto* filesLayout = new QVBoxLayout(GroupBox_Files);
  filesLayout->addWidget(ToolBar_Files);
  filesLayout->addWidget(Panel_DocName);
  filesLayout->addLayout(tabRow);
  filesLayout->addWidget(Label_NoFiles);
  filesLayout->addWidget(Panel_Viewer, 1);
  filesLayout->addLayout(details);
  layout->addWidget(GroupBox_Files, 1);

  // Shares the column with the files group. The group starts hidden, so this text is what the
  // window shows until a document is loaded.
  Label_NoDocSelected = makeControl<QLabel>(column, "Label_NoDocSelected", kNoDocumentSelected);
  Label_NoDocSelected->setAlignment(Qt::AlignCenter);
  Label_NoDocSelected->setWordWrap(true);
  layout->addWidget(Label_NoDocSelected, 1);
  GroupBox_Files->hide();
  return column;
}

// ---- opening ----

bool TForm_AttachmentsManager::openForItemOrContact(int item, int contact) {
  // An item id of -1 makes this a contact's window. The date has no part in the queries here, as
  // the drop-sheet flag is false.
  return open(item, contact, false, DateTime::emptyDate());
}

// Resets the window for a new owner, so one window can be opened again for another. The drop-sheet
// flag outranks both ids, and an item id of -1 selects the contact. False is returned only when
// the item does not exist; a missing scanner is merely reported.
bool TForm_AttachmentsManager::open(int item, int contact, bool dropSheet, DateTime date) {
  // Both guards start lowered, so that selections and tab changes made by the user load files
  // again.
  tabChangeGuard = false;
  listUpdateGuard = false;
  RzListView_Docs->clear();
  fillViewer(Image_Display);
  Label_CannotDownloadFile->hide();
  itemId = item;
  contactId = contact;
  isDropSheet = dropSheet;
  dropSheetDate = date;
  itemMissing = false;
  setWindowTitle("Attachments Manager");
  // Undoes the disabling that an earlier opening for a missing item may have left.
  setDocumentToolsEnabled(true);

  if (isDropSheet) {
    GroupBox_QuickPickTemplates->setTitle("Drop sheet document templates");
    // A working copy: the stored list stays unchanged until saveTemplates writes this one back.
    templates = localOptions.dropSheetAttachmentDocumentTemplates;
    {
      // Setting the date would emit selectionChanged and run MonthCalendar_DropSheetDateClick,
      // which would read the documents before the folders below are set and then a second time at
      // the end.
      const QSignalBlocker quiet(MonthCalendar_DropSheetDate);
      MonthCalendar_DropSheetDate->setSelectedDate(date.toQDate());
    }
    MonthCalendar_DropSheetDate->show();
    // The server and cache folders must be of the same kind, and of the kind getAttachmentFolder
    // derives from the document's own row.
    serverSubfolder = getDropSheetAttachmentsSubfolder();
    cacheFolder = getDropSheetAttachmentsCacheFolder();
    showDropSheetCaption();
  } else {
    GroupBox_QuickPickTemplates->setTitle("Document templates");
    templates = localOptions.contactAttachmentDocumentTemplates;
    MonthCalendar_DropSheetDate->hide();
    if (itemId == -1) {
      serverSubfolder = getContactAttachmentsSubfolder();
      cacheFolder = getContactAttachmentsCacheFolder();
      setWindowTitle("Contact Attachments");
    } else {
      serverSubfolder = getItemAttachmentsSubfolder();
      cacheFolder = getItemAttachmentsCacheFolder();
      StoredProc sp;
      sp.setProcedure("sp_items_selectItemNameAndNumber");
      sp.addInteger("itemId", itemId);
      DataSet ds;
      // The query serves two ends: it supplies the caption and shows whether the item still
      // exists.
      if (!mainDatabase().selectRow(ds, sp.getText())) {
        // Nothing may be made for an item that is not there: only Settings and Exit work.
        itemMissing = true;
        setDocumentToolsEnabled(false);
        // Leaves before the list and the template box are filled. The templates were already
        // copied above, so saving them on closing writes the stored list back unchanged.
        return false;
      }
      setWindowTitle(toQ("Attachments for item " + ds.fieldByName("ItemNumber").asString() + " (" +
                         ds.fieldByName("ItemName").asString() + ")"));
    }
  }
  if (!twainScanner || !twainScanner->isLoaded())
    showMessageBox(this, "",
                   "Adding new scans is not available because a Twain scanner or camera was not found attached to "
                   "this computer",
                   MsgIcon::Error);
  // Selects the first document and loads its first file; it needs the ids, date and folders set
  // above.
  refreshDocuments(false, true);
  fillTemplateList(false);
  return true;
}

void TForm_AttachmentsManager::setDocumentToolsEnabled(bool enabled) {
  // Disabling a group box disables the controls inside it, so the template buttons and the list
  // need no entry. Settings and Exit are left out because they must keep working without an item.
  for (QWidget* w : std::initializer_list<QWidget*>{
           GroupBox_Documents, GroupBox_QuickPickTemplates, ToolButton_NewAttachment, ToolButton_EditDocumentProperties,
           ToolButton_DeleteSelectedDocuments, ToolButton_MergeDocuments, ToolButton_Refresh})
    w->setEnabled(enabled);
}

void TForm_AttachmentsManager::showDropSheetCaption() {
  // The fixed locale keeps day and month names in English whatever the system language: "Tuesday 5
  // March 2024".
  const QLocale english(QLocale::English, QLocale::UnitedKingdom);
  setWindowTitle("Drop Sheet Attachments for " + english.toString(dropSheetDate.toQDate(), "dddd d MMMM yyyy"));
}

// ---- the documents list ----

void TForm_AttachmentsManager::refreshDocuments(bool keepSelection, bool loadFilesAfter) {
  // The state has to be saved before the rows are replaced. Without keepSelection the first row is
  // selected instead, which suits a new owner or date.
  ListViewState state(RzListView_Docs);
  if (keepSelection) state.save();
  // Replacing rows and moving the selection emit selectionChanged, and each signal would load
  // files. The guard holds them back so that a single load at the end is enough.
  listUpdateGuard = true;
  GroupBox_Documents->setTitle("Documents");
  StoredProc sp;
  if (isDropSheet) {
    sp.setProcedure("sp_attachments_selectDropSheetAttachments");
    sp.addDate("dropSheetDate", dropSheetDate);
  } else if (itemId == -1) {
    sp.setProcedure("sp_attachments_selectContactAttachments");
    sp.addInteger("contactId", contactId);
  } else {
    sp.setProcedure("sp_attachments_selectItemAttachments");
    sp.addInteger("itemId", itemId);
  }
  RecordListRows rows;
  DataSet ds;
  // A missing item skips the query, and a query without result does the same as an empty one: the
  // list is emptied and the heading shows 0.
  if (!itemMissing && mainDatabase().RunSelectQuery(ds, sp.getText())) {
    // The field positions are looked up once, as they are the same for each row of the result.
    const int description = ds.findField("AttachmentDescription"), date = ds.findField("DocDate"),
              id = ds.findField("AttachmentId");
    for (; !ds.eof(); ds.next()) {
      const int documentId = ds.field(id).asInteger();
      rows.addRow(documentId);
      rows.addCell(ds.field(description).asString());
      rows.addCell(dateToSqlText(ds.field(date).asDateTime()));
      // The id is also kept as visible text, and getDocumentIdAt reads it from there.
      rows.addCell(std::to_string(documentId));
    }
  }
  // Taken before the rows are moved into the list, after which their size can no longer be relied
  // on.
  const size_t count = rows.size();
  RzListView_Docs->setRows(std::move(rows));
  GroupBox_Documents->setTitle("Documents (" + QString::number(count) + ")");
  if (keepSelection) {
    state.restore();
  } else if (count > 0) {
    RzListView_Docs->selectionModel()->clearSelection();
    RzListView_Docs->setCurrentRow(0);
  }
  // Must be lowered before the load, so that later selections by the user are heard again.
  listUpdateGuard = false;
  if (loadFilesAfter) loadFiles(0);
}

// Returns -1 for a row outside the list and for text that is not a number. Callers treat -1 as no
// document and skip it.
int TForm_AttachmentsManager::getDocumentIdAt(int row) const {
  if (row < 0 || row >= RzListView_Docs->rowCount()) return -1;
  bool ok = false;
  const int id = RzListView_Docs->text(row, 2).toInt(&ok);
  return ok ? id : -1;
}

// With several documents selected this is the first that selectedRows returns; actions that need
// exactly one must check the count themselves.
int TForm_AttachmentsManager::getSelectedDocumentId() const {
  const std::vector<int> rows = RzListView_Docs->selectedRows();
  return rows.empty() ? -1 : getDocumentIdAt(rows.front());
}

std::string TForm_AttachmentsManager::getSelectedDocumentName() const {
  const std::vector<int> rows = RzListView_Docs->selectedRows();
  return rows.empty() ? std::string() : fromQ(RzListView_Docs->text(rows.front(), 0));
}

void TForm_AttachmentsManager::selectDocument(int documentId, bool loadFilesAfter) {
  if (documentId == -1) return;
  listUpdateGuard = true;
  // Clears the selection first, so a document that is not in the list leaves nothing selected
  // rather than the previous row.
  RzListView_Docs->setCurrentRow(-1);
  for (int row = 0; row < RzListView_Docs->rowCount(); ++row) {
    if (getDocumentIdAt(row) != documentId) continue;
    RzListView_Docs->setCurrentRow(row);
    // The guard has suppressed the selection signal, so the files are loaded explicitly, and only
    // if the caller asked for it.
    listUpdateGuard = false;
    if (loadFilesAfter) loadFiles(0);
    return;
  }
  listUpdateGuard = false;
}

void TForm_AttachmentsManager::RzListView_DocsSelectItem() {
  // Silent while refreshDocuments or selectDocument rearranges the list; those load the files
  // themselves when wanted.
  if (!listUpdateGuard) loadFiles(0);
}

void TForm_AttachmentsManager::TabControl_FileChange(int index) {
  if (!tabChangeGuard) loadFiles(index);
}

void TForm_AttachmentsManager::MonthCalendar_DropSheetDateClick() {
  // The field is set first because both the caption and the query read it. The folders stay as
  // they are, being the same for all drop-sheet dates.
  dropSheetDate = DateTime::fromQDate(MonthCalendar_DropSheetDate->selectedDate());
  showDropSheetCaption();
  refreshDocuments(false, true);
}

// ---- document actions ----

void TForm_AttachmentsManager::createDocument(const std::string* templateText) {
  // The id -1 makes the dialog start a new document, while editing passes an existing id. A null
  // templateText means no template, which differs from a template with empty text.
  TForm_AttachmentEdit dialog(this);
  dialog.setup(-1, itemId, contactId, isDropSheet, dropSheetDate);
  if (templateText) dialog.setDescription(*templateText);
  showModal(dialog);
  if (!dialog.wasSaved()) return;
  refreshDocuments(false, true);
  // The refresh has selected the first row, so the new document is looked up by its id, wherever
  // the query has placed it.
  selectDocument(dialog.getAttachmentId(), true);
}

void TForm_AttachmentsManager::ToolButton_NewAttachmentClick() {
  // The template button's handler makes the same test, so no path creates a document for an item
  // that does not exist.
  if (itemMissing) return;
  createDocument(nullptr);
}

void TForm_AttachmentsManager::ToolButton_EditDocumentPropertiesClick() {
  // A double click in the list arrives here too. Two or more selected rows are refused with a
  // message, while no selection simply does nothing.
  if (RzListView_Docs->selectedCount() >= 2) {
    showMessageBox(this, "Multiple Documents Selected",
                   "Multiple documents are selected.\n\nPlease highlight exactly one document to edit that document's "
                   "properties.",
                   MsgIcon::Error);
    return;
  }
  const int document = getSelectedDocumentId();
  if (document == -1) return;
  TForm_AttachmentEdit dialog(this);
  dialog.setup(document, itemId, contactId, isDropSheet, dropSheetDate);
  showModal(dialog);
  if (!dialog.wasSaved()) return;
  refreshDocuments(false, true);
  // The description or date may have changed the document's place in the list, so it is found
  // again by id and not by row.
  selectDocument(document, true);
}

void TForm_AttachmentsManager::ToolButton_DeleteSelectedDocumentsClick() {
  std::vector<int> documents;
  // The ids are collected before anything is deleted, since row numbers lose their meaning once
  // the list is read again.
  for (int row : RzListView_Docs->selectedRows()) documents.push_back(getDocumentIdAt(row));
  if (documents.empty()) return;
  const bool one = documents.size() == 1;
  if (showMessageBox(this, one ? "Delete Document" : "Delete Multiple Documents",
                     one ? "Are you sure that you want to delete this document?"
                         : "Are you sure that you want to delete the selected documents?",
                     MsgIcon::Question, MsgYes | MsgNo) != MsgYes)
    return;
  // Failures are gathered and shown together at the end, so one document that cannot be deleted
  // does not stop the others.
  TForm_MessagesList problems(this);
  problems.reset("One or more documents were not deleted.");
  for (int document : documents) {
    if (document == -1) continue;
    // Two kinds of failure are handled: false, with its text in getAttachmentsError, and an
    // exception for a statement the database refused. Each document has its own transaction, so
    // those already deleted stay deleted.
    try {
      if (!deleteAttachment(document)) problems.addMessage(getAttachmentsError());
    } catch (const DatabaseError& e) {
      problems.addMessage("Unable to remove document ID " + std::to_string(document) + ": " + e.what());
    }
  }
  refreshDocuments(true, true);
  // A deleted declaration document moves the contact's declaration date.
  if (contactId > 0) {
    // The deletions are already committed at this point, so a failure here is added to the list of
    // problems and undoes nothing.
    try {
      giftaid::updateDeclarationDate(contactId);
    } catch (const DatabaseError& e) {
      problems.addMessage(std::string("The contact's Gift Aid declaration date was not updated: ") + e.what());
    }
  }
  if (problems.getMessageCount() > 0) showModal(problems);
}

// The first selected document with a valid id becomes the target, and the others are added behind
// it one at a time. Ids 12, 15, 19 leave document 12 with its own files, then those of 15, then
// those of 19.
void TForm_AttachmentsManager::mergeSelectedDocuments() {
  const std::vector<int> rows = RzListView_Docs->selectedRows();
  if (rows.size() < 2) {
    showMessageBox(this, "No Enough Documents Selected",
                   "Not enough documents are selected.\n\nPlease highlight at least 2 documents and try again.",
                   MsgIcon::Error);
    return;
  }
  if (showMessageBox(this, "Merge Documents", "Are you sure that you want to merge this documents?", MsgIcon::Question,
                     MsgYes | MsgNo) != MsgYes)
    return;
  std::vector<int> documents;
  for (int row : rows) documents.push_back(getDocumentIdAt(row));
  TForm_MessagesList problems(this);
  problems.reset("One or more documents were not merged.");
  int target = -1;
  // Each merge is a transaction of its own: if 15 fails, 19 is still merged, and 15 keeps its
  // files and its place in the list.
  for (int document : documents) {
    if (document == -1) continue;
    if (target == -1) {
      target = document;
      continue;
    }
    try {
      if (!mergeAttachments(target, document))
        problems.addMessage("Document ID " + std::to_string(document) + " was not merged: " + getAttachmentsError());
    } catch (const DatabaseError& e) {
      problems.addMessage("Document ID " + std::to_string(document) + " was not merged: " + e.what());
    }
  }
  // Does not load files, because selectDocument loads the target's right after; loading here would
  // first show those of another document.
  refreshDocuments(false, false);
  selectDocument(target, true);
  if (problems.getMessageCount() > 0) showModal(problems);
}

void TForm_AttachmentsManager::ToolButton_SettingsClick() {
  TForm_AttachmentSettings dialog(this);
  dialog.loadSettings();
  showModal(dialog);
}

// Keeps the selection, unlike opening the window or changing the date, since the owner is still
// the same.
void TForm_AttachmentsManager::ToolButton_RefreshClick() { refreshDocuments(true, true); }

// ---- QuickPick templates ----

int TForm_AttachmentsManager::selectedTemplate() const {
  // Row numbers in the list box are indexes into templates, so the two must be kept in step. The
  // current row of a QListWidget need not be selected, hence the second test; -1 means nothing is
  // chosen.
  const int index = ListBox_QuickPickTemplates->currentRow();
  if (index < 0 || index >= static_cast<int>(templates.size())) return -1;
  return ListBox_QuickPickTemplates->item(index)->isSelected() ? index : -1;
}

void TForm_AttachmentsManager::fillTemplateList(bool keepIndex) {
  // Must be read before the clear, which discards the current row.
  const int index = keepIndex ? ListBox_QuickPickTemplates->currentRow() : -1;
  ListBox_QuickPickTemplates->clear();
  for (const std::string& text : templates) ListBox_QuickPickTemplates->addItem(toQ(text));
  // The kept index may now be past the end. Deleting the last of 4 leaves index 3 against a count
  // of 3, so nothing is selected; deleting index 1 selects the entry that moved up.
  if (keepIndex && index >= 0 && index < ListBox_QuickPickTemplates->count())
    ListBox_QuickPickTemplates->setCurrentRow(index);
}

void TForm_AttachmentsManager::saveTemplates() {
  // A window never opened holds no list of its own: the stored lists stay as they are.
  if (dropSheetDate != DateTime()) {
    // Items and contacts share one list, and drop sheets have their own. The whole list is
    // replaced, so templates must hold all entries and not only the changed one.
    if (isDropSheet)
      localOptions.dropSheetAttachmentDocumentTemplates = templates;
    else
      localOptions.contactAttachmentDocumentTemplates = templates;
  }
  // Runs even when neither list was replaced, because FormClose relies on it to save the window
  // position too.
  saveLocalOptions();
}

void TForm_AttachmentsManager::ToolButton_CreateDocumentFromQuickPickTemplateClick() {
  if (itemMissing) return;
  const int index = selectedTemplate();
  if (index == -1) {
    showMessageBox(this, kNoTemplateSelected, "Cannot create a new document because no document template is selected",
                   MsgIcon::Error);
    return;
  }
  // A copy of its own keeps the pointer passed on valid for as long as the dialog is open.
  const std::string text = templates[static_cast<size_t>(index)];
  createDocument(&text);
}

void TForm_AttachmentsManager::ToolButton_AddQuickPickTemplateClick() {
  TForm_AttachmentDocTemplateEdit dialog(this);
  dialog.setup("", isDropSheet);
  showModal(dialog);
  if (dialog.wasSaved()) {
    // Appended at the end, so existing indexes do not shift and the kept selection still names the
    // same template.
    templates.push_back(dialog.getTemplateText());
    saveTemplates();
  }
  fillTemplateList(true);
}

void TForm_AttachmentsManager::ToolButton_EditQuickPickTemplateClick() {
  const int index = selectedTemplate();
  if (index == -1) {
    showMessageBox(this, kNoTemplateSelected, "Cannot edit because no document template is selected", MsgIcon::Error);
    return;
  }
  TForm_AttachmentDocTemplateEdit dialog(this);
  dialog.setup(templates[static_cast<size_t>(index)], isDropSheet);
  showModal(dialog);
  if (dialog.wasSaved()) {
    // Replaced in place, so the template keeps its position. The index taken before the modal
    // dialog is still the right one here.
    templates[static_cast<size_t>(index)] = dialog.getTemplateText();
    saveTemplates();
  }
  fillTemplateList(true);
}

void TForm_AttachmentsManager::ToolButton11Click() {
  const int index = selectedTemplate();
  if (index == -1) {
    showMessageBox(this, kNoTemplateSelected, "Cannot delete because no document template is selected",
                   MsgIcon::Error);
    return;
  }
  if (showMessageBox(this, "Confirm", "Delete " + templates[static_cast<size_t>(index)] + "?", MsgIcon::Question,
                     MsgYes | MsgNo) != MsgYes)
    return;
  // selectedTemplate has already checked the index against the size, so the iterator is valid.
  templates.erase(templates.begin() + index);
  saveTemplates();
  fillTemplateList(true);
}

void TForm_AttachmentsManager::ToolButton_MoveQuickPickTemplateUpClick() {
  const int index = selectedTemplate();
  // An index of 0 or below covers both the first entry, which cannot go higher, and -1 for no
  // selection.
  if (templates.size() < 2 || index <= 0) return;
  std::swap(templates[static_cast<size_t>(index)], templates[static_cast<size_t>(index - 1)]);
  // The old row is not kept, because the selection has to follow the moved template: moving entry
  // 2 up leaves row 1 selected, ready for another click.
  fillTemplateList(false);
  ListBox_QuickPickTemplates->setCurrentRow(index - 1);
  saveTemplates();
}

void TForm_AttachmentsManager::ToolButton_MoveQuickPickTemplateDownClick() {
  const int index = selectedTemplate();
  // With 3 templates index 2 is the last and stops here; without this test the swap would reach
  // beyond the end.
  if (templates.size() < 2 || index == -1 || index >= static_cast<int>(templates.size()) - 1) return;
  std::swap(templates[static_cast<size_t>(index)], templates[static_cast<size_t>(index + 1)]);
  fillTemplateList(false);
  ListBox_QuickPickTemplates->setCurrentRow(index + 1);
  saveTemplates();
}

// ---- showing and closing ----

bool TForm_AttachmentsManager::eventFilter(QObject* watched, QEvent* event) {
  // Receives the events of the child widgets before they do, and true keeps an event from them.
  // This way Escape also works inside edit controls and viewers that would otherwise take the key.
  if (event->type() == QEvent::KeyPress && FormKeyPress(*static_cast<QKeyEvent*>(event))) return true;
  // Double clicks are taken from the bare panel and the image only; the other viewers keep their
  // own handling of them.
  if (event->type() == QEvent::MouseButtonDblClick && (watched == Panel_Viewer || watched == Image_Display)) {
    if (watched == Panel_Viewer)
      Panel_ViewerDblClick();
    else
      Image_DisplayDblClick();
    return true;
  }
  // Only the left button counts as a click, and it acts on release, as buttons do.
  if (event->type() == QEvent::MouseButtonRelease && watched == Label_UnsupportedFileType &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    Label_UnsupportedFileTypeClick();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TForm_AttachmentsManager::keyPressEvent(QKeyEvent* event) {
  // Covers keys delivered to the dialog itself, on which the event filter is not installed. Keys
  // that FormKeyPress does not take keep QDialog's usual handling.
  if (!FormKeyPress(*event)) QDialog::keyPressEvent(event);
}

bool TForm_AttachmentsManager::FormKeyPress(const QKeyEvent& key) {
  // The result tells both callers whether the key was used, so other keys must return false or
  // typing in the child controls would stop working.
  if (key.key() != Qt::Key_Escape) return false;
  close();
  return true;
}

void TForm_AttachmentsManager::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from the window system, for example when a minimised window is
  // restored; they must not repeat the permission check or move the window back to its stored
  // place.
  if (!event->spontaneous()) FormShow();
}

void TForm_AttachmentsManager::FormShow() {
  // Arms FormClose for this showing; without it a window shown a second time would not save its
  // position or templates.
  closed_ = false;
  if (!currentOperator.checkAllowFileAttachments(true)) {
    // Closed once it has appeared; nothing more is read.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    return;
  }
  if (localOptions.attachmentsForm.isStored()) applyWindowPosition(this, localOptions.attachmentsForm);
  // Files dropped on the window are taken while it is shown to an operator with the right.
  setAcceptDrops(true);
}

void TForm_AttachmentsManager::done(int result) {
  // Comes before the base call, which hides the dialog, so the position is stored while the window
  // is still on screen.
  FormClose();
  QDialog::done(result);
}

void TForm_AttachmentsManager::FormClose() {
  // Makes a repeated call harmless: the position and options are saved once for each showing.
  if (closed_) return;
  closed_ = true;
  setAcceptDrops(false);
  // Has to precede saveTemplates, which writes the local options out; the other way round the new
  // position would miss that save.
  storeWindowPosition(this, localOptions.attachmentsForm);
  saveTemplates();
}

void TForm_AttachmentsManager::fillViewer(QWidget* viewer) {
  // Hides the others before showing the wanted one, so that at most one of the five is visible.
  // Null hides them all. The sizes are left alone, as the panel sets them for hidden viewers too.
  for (QWidget* w : std::initializer_list<QWidget*>{Image_Display, JvRichEdit_Display, Frame_EdgeBrowser1,
                                                    Label_UnsupportedFileType, Label_CannotDownloadFile})
    if (w != viewer) w->hide();
  if (viewer) viewer->show();
}

// ---- openers ----

void openAttachmentsManager(QWidget* owner, int itemId, int contactId) {
  TForm_AttachmentsManager manager(owner);
  // The result is not used: for a missing item the window still appears, with its document tools
  // disabled. Opening comes before showModal because the list and caption must be ready when the
  // window is shown.
  manager.openForItemOrContact(itemId, contactId);
  showModal(manager);
}

void openDropSheetAttachments(QWidget* owner, DateTime dropSheetDate) {
  TForm_AttachmentsManager manager(owner);
  // Both ids are -1 because the date alone identifies the documents; the flag keeps the -1 item id
  // from being read as a contact's window.
  manager.open(-1, -1, true, dropSheetDate);
  showModal(manager);
}
