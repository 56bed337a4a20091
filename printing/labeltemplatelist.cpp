#include "printing/labeltemplatelist.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <string>

#include "core/barcodeprinters.h"
#include "core/datamodule_sqlserver.h"
#include "database/databaseerror.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "printing/labeltemplateedit.h"
#include "ui/controls.h"
#include "ui/listviewutils.h"
#include "ui/windowplace.h"

namespace {

constexpr int kIdentColumn = 1;
constexpr int kIdentWidth = 80;

void errorBox(QWidget* owner, const std::string& caption, const std::string& text) {
  showMessageBox(owner, caption, text, MsgIcon::Error, MsgOk);
}

QTreeWidget* templateList(QWidget* parent, const char* name) {
  auto* list = makeControl<QTreeWidget>(parent, name);
  list->setHeaderLabels({"Name", "Ident"});
  setReportListStyle(list);
  list->header()->setStretchLastSection(false);
  return list;
}

const char* const kInfo =
    "Modify label templates to customise barcode \n"
    "labels using EPL.\n"
    "\n"
    "Item Label Templates\n"
    "Quenlow Alows for multuiple item label  \n"
    "templates.  Different computers can print to  \n"
    "different EPL label printers.\n"
    "\n"
    "Electrical Test Label Template\n"
    "Electrical test label for electrical items.\n"
    "\n"
    "Service Label Template\n"
    "Labels for services can be scanned into the \n"
    "basket from behind the counter.\n"
    "\n"
    "Contact Label Template\n"
    "Print barcodes for members (or just general \n"
    "contacts) so that they can be quickly found \n"
    "within Quenlow.  Such barcode labels \n"
    "can be stuck onto existing membership cards \n"
    "within an organisation.\n"
    "\n"
    "Operator Label Template\n"
    "Print bacodes for each operator allowing for \n"
    "instant login using a barcode scanner.  \n"
    "Ideally, stick each label to an existing ID \n"
    "card.";

}  // namespace

TForm_LabelTemplateList::TForm_LabelTemplateList(QWidget* owner) : QDialog(owner) {
  setObjectName("Form_LabelTemplateList");
  setWindowTitle("Label Templates Manager");
  setSizeGripEnabled(true);

  Image1 = makeControl<QLabel>(this, "Image1");
  Image1->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(48, 48));
  Label_Tip = makeControl<QLabel>(
      this, "Label_Tip",
      "Tip: Different item label templates can be used on different compiters.  Use the Client Options to set the "
      "item label template to use on each computer (applies to item labels only).");
  Label_Tip->setWordWrap(true);

  GroupBox_OtherLabelTemplates = makeControl<QGroupBox>(this, "GroupBox_OtherLabelTemplates");
  GroupBox_OtherLabelTemplates->setTitle("Other Label Templates");
  auto* others = new QVBoxLayout(GroupBox_OtherLabelTemplates);
  auto otherButton = [this, others](const char* name, const char* text) {
    auto* b = makeControl<QPushButton>(GroupBox_OtherLabelTemplates, name, text);
    b->setAutoDefault(false);
    others->addWidget(b);
    return b;
  };
  Button_EditPATLabel = otherButton("Button_EditPATLabel", "Edit Electrical Test Label Template");
  Button_EditServiceLabel = otherButton("Button_EditServiceLabel", "Edit Service Label Template");
  Button_EditContactLabel = otherButton("Button_EditContactLabel", "Edit Contact Label Template");
  Button_EditOperatorLabel = otherButton("Button_EditOperatorLabel", "Edit Operator Label Template");
  others->addStretch(1);

  Memo_Info = makeControl<QPlainTextEdit>(this, "Memo_Info");
  Memo_Info->setReadOnly(true);
  Memo_Info->setPlainText(kInfo);

  PageControl1 = makeControl<QTabWidget>(this, "PageControl1");
  auto tab = [this](const char* name, const char* caption, QToolBar*& bar, QTreeWidget*& list, const char* listName) {
    auto* sheet = makeControl<QWidget>(PageControl1, name);
    bar = makeControl<QToolBar>(sheet, (std::string("ToolBar_") + (caption[0] == 'I' ? "Item" : "Sold")).c_str());
    bar->setIconSize(QSize(24, 24));
    list = templateList(sheet, listName);
    auto* column = new QVBoxLayout(sheet);
    column->addWidget(bar);
    column->addWidget(list, 1);
    PageControl1->addTab(sheet, caption);
    return sheet;
  };
  TabSheet_ItemLabelTemplates =
      tab("TabSheet_ItemLabelTemplates", "Item Label Templates", ToolBar_Item, ListView_ItemLabelTemplates,
          "ListView_ItemLabelTemplates");
  TabSheet_SoldLabelTemplates =
      tab("TabSheet_SoldLabelTemplates", "Sold Label Templates", ToolBar_Sold, ListView_SoldLabelTemplates,
          "ListView_SoldLabelTemplates");
  auto tools = [this](QToolBar* bar, const char* kind, QToolButton*& add, QToolButton*& edit, QToolButton*& remove,
                      QToolButton*& setDefault, QToolButton*& refresh, QToolButton*& exit) {
    const std::string k = kind;
    auto name = [&k](const char* pattern) { return std::string(pattern).replace(std::string(pattern).find('#'), 1, k); };
    add = makeToolButton(bar, this, name("ToolButton_New#LabelTemplate").c_str(), toQ("New " + k + " Label Template"),
                         {}, QStyle::SP_FileIcon);
    edit = makeToolButton(bar, this, name("ToolButton_Edit#LabelTemplate").c_str(), "Edit Template", {},
                          QStyle::SP_FileDialogDetailedView);
    remove = makeToolButton(bar, this, name("ToolButton_Delete#LabelTemplate").c_str(), "Delete Template", {},
                            QStyle::SP_TrashIcon);
    bar->addSeparator();
    setDefault = makeToolButton(bar, this, name("ToolButton_SetDefault#LabelTemplate").c_str(), "Set Default", {},
                                QStyle::SP_DialogApplyButton);
    bar->addSeparator();
    refresh = makeToolButton(bar, this, name("ToolButton_Refresh#LabelTemplates").c_str(), "Refresh List", {},
                             QStyle::SP_BrowserReload);
    bar->addSeparator();
    exit = makeToolButton(bar, this, name("ToolButton_#_Exit").c_str(), {}, "Exit", QStyle::SP_DialogCloseButton);
  };
  tools(ToolBar_Item, "Item", ToolButton_NewItemLabelTemplate, ToolButton_EditItemLabelTemplate,
        ToolButton_DeleteItemLabelTemplate, ToolButton_SetDefaultItemLabelTemplate, ToolButton_RefreshItemLabelTemplates,
        ToolButton_Item_Exit);
  tools(ToolBar_Sold, "Sold", ToolButton_NewSoldLabelTemplate, ToolButton_EditSoldLabelTemplate,
        ToolButton_DeleteSoldLabelTemplate, ToolButton_SetDefaultSoldLabelTemplate, ToolButton_RefreshSoldLabelTemplates,
        ToolButton_Sold_Exit);

  auto* top = new QHBoxLayout;
  top->addWidget(Image1, 0, Qt::AlignTop);
  top->addWidget(Label_Tip, 1);
  auto* side = new QVBoxLayout;
  side->addWidget(GroupBox_OtherLabelTemplates);
  side->addWidget(Memo_Info, 1);
  auto* body = new QHBoxLayout;
  body->addWidget(PageControl1, 1);
  body->addLayout(side);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(body, 1);
  GroupBox_OtherLabelTemplates->setFixedWidth(320);
  Memo_Info->setFixedWidth(320);
  resize(900, 600);

  connect(ToolButton_NewItemLabelTemplate, &QToolButton::clicked, this, [this] { ToolButton_NewItemLabelTemplateClick(); });
  connect(ToolButton_NewSoldLabelTemplate, &QToolButton::clicked, this, [this] { ToolButton_NewSoldLabelTemplateClick(); });
  connect(ToolButton_EditItemLabelTemplate, &QToolButton::clicked, this,
          [this] { ToolButton_EditItemLabelTemplateClick(); });
  connect(ToolButton_EditSoldLabelTemplate, &QToolButton::clicked, this,
          [this] { ToolButton_EditSoldLabelTemplateClick(); });
  connect(ListView_ItemLabelTemplates, &QTreeWidget::itemDoubleClicked, this,
          [this] { ToolButton_EditItemLabelTemplateClick(); });
  connect(ListView_SoldLabelTemplates, &QTreeWidget::itemDoubleClicked, this,
          [this] { ToolButton_EditSoldLabelTemplateClick(); });
  connect(ToolButton_DeleteItemLabelTemplate, &QToolButton::clicked, this,
          [this] { ToolButton_DeleteItemLabelTemplateClick(); });
  connect(ToolButton_DeleteSoldLabelTemplate, &QToolButton::clicked, this,
          [this] { ToolButton_DeleteSoldLabelTemplateClick(); });
  connect(ToolButton_SetDefaultItemLabelTemplate, &QToolButton::clicked, this,
          [this] { ToolButton_SetDefaultItemLabelTemplateClick(); });
  connect(ToolButton_SetDefaultSoldLabelTemplate, &QToolButton::clicked, this,
          [this] { ToolButton_SetDefaultSoldLabelTemplateClick(); });
  connect(ToolButton_RefreshItemLabelTemplates, &QToolButton::clicked, this, [this] { refreshItemTemplates(true); });
  connect(ToolButton_RefreshSoldLabelTemplates, &QToolButton::clicked, this, [this] { refreshSoldTemplates(true); });
  connect(ToolButton_Item_Exit, &QToolButton::clicked, this, [this] { reject(); });
  connect(ToolButton_Sold_Exit, &QToolButton::clicked, this, [this] { reject(); });
  connect(Button_EditPATLabel, &QPushButton::clicked, this, [this] { Button_EditPATLabelClick(); });
  connect(Button_EditServiceLabel, &QPushButton::clicked, this, [this] { Button_EditServiceLabelClick(); });
  connect(Button_EditContactLabel, &QPushButton::clicked, this, [this] { Button_EditContactLabelClick(); });
  connect(Button_EditOperatorLabel, &QPushButton::clicked, this, [this] { Button_EditOperatorLabelClick(); });
  centreOverOwner(this, owner);
}

TForm_LabelTemplateList::Kind TForm_LabelTemplateList::itemKind() const {
  return {LabelKindItem, "ItemLabelTemplates", "ItemLabelTemplate", "DefaultItemLabelTemplateId", "item",
          ListView_ItemLabelTemplates};
}

TForm_LabelTemplateList::Kind TForm_LabelTemplateList::soldKind() const {
  return {LabelKindSold, "SoldLabelTemplates", "SoldLabelTemplate", "DefaultSoldLabelTemplateId", "sold",
          ListView_SoldLabelTemplates};
}

void TForm_LabelTemplateList::refreshLists() {
  refreshItemTemplates(false);
  refreshSoldTemplates(false);
}

void TForm_LabelTemplateList::refreshItemTemplates(bool keepState) { refreshTemplates(itemKind(), keepState); }

void TForm_LabelTemplateList::refreshSoldTemplates(bool keepState) { refreshTemplates(soldKind(), keepState); }

void TForm_LabelTemplateList::refreshTemplates(const Kind& kind, bool keepState) {
  int defaultId = -1;
  DataSet options;
  if (DataModule_SQLServer->RunSelectQuery(options, std::string("select top 1 ") + kind.option + " from options") &&
      !options.eof())
    defaultId = options.field(0).asInteger();
  ListViewState state(kind.list);
  if (keepState) state.save();
  kind.list->clear();
  bool defaultListed = false;
  DataSet ds;
  const std::string prefix = kind.prefix;
  if (DataModule_SQLServer->RunSelectQuery(
          ds, "select * from " + std::string(kind.table) + " order by " + prefix + "Name")) {
    QList<QTreeWidgetItem*> rows;
    for (; !ds.eof(); ds.next()) {
      const int id = ds.fieldByName(prefix + "Id").asInteger();
      std::string caption = ds.fieldByName(prefix + "Name").asString();
      if (id == defaultId) {
        caption += " (default)";
        defaultListed = true;
      }
      auto* row = new QTreeWidgetItem;
      row->setText(0, toQ(caption));
      row->setText(kIdentColumn, QString::number(id));
      rows.push_back(row);
    }
    kind.list->addTopLevelItems(rows);
  }
  if (keepState) state.restore();
  fitColumns();
  if (!defaultListed) {
    const std::string name = kind.name;
    errorBox(this, "No Default Set",
             "No default " + name + " label template is set, this may prevent clients from printing " + name +
                 " labels.\n\nHighlight a template in the list and press the \"Set Default\" toolbar button.");
  }
}

int TForm_LabelTemplateList::selectedId(const QTreeWidget* list) const {
  const int index = listViewItemIndex(list);
  if (index < 0) return -1;
  bool ok = false;
  const int id = list->topLevelItem(index)->text(kIdentColumn).toInt(&ok);
  return ok ? id : -1;
}

int TForm_LabelTemplateList::getSelectedItemTemplateId() const { return selectedId(ListView_ItemLabelTemplates); }

int TForm_LabelTemplateList::getSelectedSoldTemplateId() const { return selectedId(ListView_SoldLabelTemplates); }

void TForm_LabelTemplateList::newTemplate(const Kind& kind) {
  TForm_LabelTemplateEdit editor(this);
  if (!editor.setup(kind.labelKind, -1)) return;
  showModal(editor);
  if (editor.wasSaved()) refreshTemplates(kind, true);
}

void TForm_LabelTemplateList::editTemplate(const Kind& kind) {
  const int id = selectedId(kind.list);
  if (id == -1) return;
  TForm_LabelTemplateEdit editor(this);
  if (!editor.setup(kind.labelKind, id)) {
    refreshTemplates(kind, true);  // another workstation deleted it
    return;
  }
  showModal(editor);
  if (editor.wasSaved()) refreshTemplates(kind, true);
}

void TForm_LabelTemplateList::deleteTemplate(const Kind& kind) {
  const int id = selectedId(kind.list);
  if (id == -1) return;
  if (kind.list->topLevelItemCount() < 2) {
    errorBox(this, "Cannot Delete",
             std::string("This ") + kind.name +
                 " label template cannot be deleted because at least one template must exist.");
    return;
  }
  if (showMessageBox(this, "Confirm", "Are you sure that you want to delete this template?", MsgIcon::None,
                     MsgYes | MsgNo) != MsgYes)
    return;
  try {
    TDataModule_SQLServer& database = *DataModule_SQLServer;
    TransactionGuard transaction(database);
    // The default may go: the option then names no template (-1), and the refill says so.
    database.RunExecQuery(std::string("update options set ") + kind.option + "=-1 where " + kind.option + "=" +
                          std::to_string(id));
    database.RunExecQuery(std::string("delete from ") + kind.table + " where " + kind.prefix + "Id=" +
                          std::to_string(id));
    transaction.commit();
  } catch (const DatabaseError& e) {
    errorBox(this, "Cannot Delete", std::string("The template could not be deleted.\n\n") + e.what());
  }
  refreshTemplates(kind, true);
}

void TForm_LabelTemplateList::setDefault(const Kind& kind) {
  const int id = selectedId(kind.list);
  if (id == -1) return;
  try {
    DataModule_SQLServer->RunExecQuery(std::string("update options set ") + kind.option + "=" + std::to_string(id));
  } catch (const DatabaseError& e) {
    // Another workstation deleted the template meanwhile.
    errorBox(this, "Cannot Set Default", std::string("The default template could not be set.\n\n") + e.what());
  }
  refreshTemplates(kind, true);
}

void TForm_LabelTemplateList::editOptionTemplate(int labelKind) {
  TForm_LabelTemplateEdit editor(this);
  if (editor.setup(labelKind, -1)) showModal(editor);
}

void TForm_LabelTemplateList::ToolButton_NewItemLabelTemplateClick() { newTemplate(itemKind()); }
void TForm_LabelTemplateList::ToolButton_NewSoldLabelTemplateClick() { newTemplate(soldKind()); }
void TForm_LabelTemplateList::ToolButton_EditItemLabelTemplateClick() { editTemplate(itemKind()); }
void TForm_LabelTemplateList::ToolButton_EditSoldLabelTemplateClick() { editTemplate(soldKind()); }
void TForm_LabelTemplateList::ToolButton_DeleteItemLabelTemplateClick() { deleteTemplate(itemKind()); }
void TForm_LabelTemplateList::ToolButton_DeleteSoldLabelTemplateClick() { deleteTemplate(soldKind()); }
void TForm_LabelTemplateList::ToolButton_SetDefaultItemLabelTemplateClick() { setDefault(itemKind()); }
void TForm_LabelTemplateList::ToolButton_SetDefaultSoldLabelTemplateClick() { setDefault(soldKind()); }
void TForm_LabelTemplateList::Button_EditPATLabelClick() { editOptionTemplate(LabelKindElectricalTest); }
void TForm_LabelTemplateList::Button_EditServiceLabelClick() { editOptionTemplate(LabelKindService); }
void TForm_LabelTemplateList::Button_EditContactLabelClick() { editOptionTemplate(LabelKindContact); }
void TForm_LabelTemplateList::Button_EditOperatorLabelClick() { editOptionTemplate(LabelKindOperator); }

void TForm_LabelTemplateList::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  fitColumns();
}

void TForm_LabelTemplateList::fitColumns() {
  for (QTreeWidget* list : {ListView_ItemLabelTemplates, ListView_SoldLabelTemplates}) {
    if (!list) continue;
    list->setColumnWidth(kIdentColumn, kIdentWidth);
    list->setColumnWidth(0, std::max(100, list->viewport()->width() - kIdentWidth));
  }
}
