/*
 * Builds and runs the dialog in which a label template is edited and tried out on a printer. The
 * constructor lays out the controls once; setup() then takes the kind of label, opens the row that
 * holds the template and binds the controls to it, so it has to succeed before the dialog is
 * shown. Item and sold templates are rows of their own tables, the other kinds single columns of
 * the options row. Saving posts the open record; closing detaches the controls and drops what was
 * not posted. Test prints use the text on screen, saved or not.
 */
#include "printing/labeltemplateedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "contacts/contactedit.h"
#include "contacts/contactsdata.h"
#include "core/barcodeprinters.h"
#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "core/remoteoptions.h"
#include "database/databaseerror.h"
#include "database/recordeditor.h"
#include "invoices/services.h"
#include "items/itemeditor.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "platform/richtext.h"
#include "printing/labelprint.h"
#include "printing/selectprinter.h"
#include "printing/soldlabels.h"
#include "ui/controls.h"
#include "ui/entrydialogs.h"
#include "ui/recordbinder.h"
#include "ui/windowplace.h"

namespace {

const char* const kTagsReference = ":/assets/Label Template Tags.rtf";

// Holds the one opener shared by all dialogs of this class. It is created empty at the first call,
// and the returned reference lets the setter replace it in place.
TForm_LabelTemplateEdit::OperatorEditorOpener& operatorEditorOpener() {
  static TForm_LabelTemplateEdit::OperatorEditorOpener opener;
  return opener;
}

void errorBox(QWidget* owner, const std::string& caption, const std::string& text) {
  showMessageBox(owner, caption, text, MsgIcon::Error, MsgOk);
}

// The option-held kinds: caption and code column.
struct OptionKind {
  const char* caption;
  const char* column;
};
// The array follows the order of the label kinds from electrical test to operator, because the
// kind minus the first one is the index: electrical test gives entry 0, operator entry 3. Other
// kinds give null, which tells setup() that no option column holds the template. The array is
// static, so the pointer stays valid after the return.
const OptionKind* optionKind(int kind) {
  static const OptionKind kinds[] = {{"Edit Electrical Test Label Template", "PATLabelTemplate"},
                                     {"Edit Service Label Template", "ServiceLabelTemplate"},
                                     {"Edit Contact Label Template", "ContactLabelTemplate"},
                                     {"Edit Operator Label Template", "OperatorLabelTemplate"}};
  if (kind < LabelKindElectricalTest || kind > LabelKindOperator) return nullptr;
  return &kinds[kind - LabelKindElectricalTest];
}

// Push buttons in a QDialog are auto-default, so Enter in a text field would press one of them;
// switching that off keeps Enter from saving or printing by accident.
QPushButton* button(QWidget* parent, const char* name, const char* text) {
  auto* b = makeControl<QPushButton>(parent, name, text);
  b->setAutoDefault(false);
  return b;
}

// The guide's address when it is a web address (http or https with a host), else an empty
// link: no other scheme is handed to the desktop.
QUrl guideLink(const std::string& address) {
  const QUrl url(toQ(address));
  const QString scheme = url.scheme().toLower();
  return url.isValid() && (scheme == "http" || scheme == "https") && !url.host().isEmpty() ? url : QUrl();
}

}  // namespace

void TForm_LabelTemplateEdit::setOperatorEditorOpener(OperatorEditorOpener opener) {
  operatorEditorOpener() = std::move(opener);
}

// Creates the controls for every kind of label; what a kind does not use is hidden later by
// setup(). The two choice lists only get their queries here, and setup() loads the one that the
// kind needs.
TForm_LabelTemplateEdit::TForm_LabelTemplateEdit(QWidget* owner) : QDialog(owner) {
  setObjectName("Form_LabelTemplateEdit");
  setWindowTitle("Label Template");
  setSizeGripEnabled(true);

  Label_TemplateName = makeControl<QLabel>(this, "Label_TemplateName", "Template Name");
  DBEdit_ItemLabelTemplateName = makeControl<QLineEdit>(this, "DBEdit_ItemLabelTemplateName");
  DBEdit_ItemLabelTemplateName->setMaxLength(100);
  Label_TemplateName->setBuddy(DBEdit_ItemLabelTemplateName);
  Label_TemplateCode = makeControl<QLabel>(this, "Label_TemplateCode", "Template Code");
  DBMemo_TemplateCode = makeControl<QPlainTextEdit>(this, "DBMemo_TemplateCode");
  DBMemo_TemplateCode->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  DBMemo_TemplateCode->setLineWrapMode(QPlainTextEdit::NoWrap);
  DBMemo_TemplateCode->setFont(QFont("Monospace"));
  Label_TemplateCode->setBuddy(DBMemo_TemplateCode);
  Panel_AdvancedUsers =
      makeControl<QLabel>(this, "Panel_AdvancedUsers", "These EPL2 printer codes should be edited by advanced users only.");
  Panel_AdvancedUsers->setFrameShape(QFrame::StyledPanel);
  Panel_AdvancedUsers->setMargin(4);
  DBCheckBox_PrintOneLabelPerPart =
      makeControl<QCheckBox>(this, "DBCheckBox_PrintOneLabelPerPart", "Print One Label Per Part");
  RichEdit_TagsReference = makeControl<TRichTextEdit>(this, "RichEdit_TagsReference");
  RichEdit_TagsReference->setReadOnly(true);

  Label_TestPrinter = makeControl<QLabel>(this, "Label_TestPrinter", "Test Printer");
  Edit_TestPrinter = makeControl<QLineEdit>(this, "Edit_TestPrinter");
  Edit_TestPrinter->setEnabled(false);
  Button_ChangeTestPrinter = button(this, "Button_ChangeTestPrinter", "Change");
  Button_PrintTestLabel = button(this, "Button_PrintTestLabel", "Print Test Label");
  Label_EPLManualLink = makeControl<QLabel>(this, "Label_EPLManualLink");
  Button_Save = button(this, "Button_Save", "Save");
  Button_Cancel = button(this, "Button_Cancel", "Cancel");

  JvPageControl_Numbers = makeControl<QTabWidget>(this, "JvPageControl_Numbers");
  // Makes one tab page and moves the given controls from the dialog onto it. The index of a page
  // follows the order of these calls, item, service, contact and operator being 0 to 3, and
  // setup() relies on it.
  auto page = [this](const char* name, const char* caption, const char* label, QWidget* subject,
                     std::initializer_list<QPushButton*> buttons) {
    auto* sheet = makeControl<QWidget>(JvPageControl_Numbers, name);
    auto* row = new QHBoxLayout(sheet);
    row->addWidget(new QLabel(label, sheet));
    subject->setParent(sheet);
    row->addWidget(subject, 1);
    for (QPushButton* b : buttons) {
      b->setParent(sheet);
      row->addWidget(b);
    }
    JvPageControl_Numbers->addTab(sheet, caption);
    return sheet;
  };
  Edit_TestItemNumber = makeControl<QLineEdit>(this, "Edit_TestItemNumber");
  Edit_TestItemNumber->setEnabled(false);
  Button_ChangeTestItemNumber = button(this, "Button_ChangeTestItemNumber", "Change");
  Button_EditItem = button(this, "Button_EditItem", "Edit Item");
  TabSheet_ItemNumber = page("TabSheet_ItemNumber", "Item Number", "Test Item No", Edit_TestItemNumber,
                             {Button_ChangeTestItemNumber, Button_EditItem});
  ComboBox_Services = makeControl<QComboBox>(this, "ComboBox_Services");
  Button_EditService = button(this, "Button_EditService", "Edit Service");
  TabSheet_Service = page("TabSheet_Service", "Service", "Test Service", ComboBox_Services, {Button_EditService});
  Edit_TestContactNumber = makeControl<QLineEdit>(this, "Edit_TestContactNumber");
  Button_EditContact = button(this, "Button_EditContact", "Edit Contact");
  TabSheet_ContactNumber = page("TabSheet_ContactNumber", "Contact Number", "Test Contact", Edit_TestContactNumber,
                                {Button_EditContact});
  ComboBox_Operators = makeControl<QComboBox>(this, "ComboBox_Operators");
  Button_EditOperator = button(this, "Button_EditOperator", "Edit Operator");
  TabSheet_Operator = page("TabSheet_Operator", "Operator", "Test Operator", ComboBox_Operators, {Button_EditOperator});

  // The link opens the printer language guide of the installation's setting, a web address
  // only; none or another kind of address, disabled, the tooltip saying why.
  const std::string guide = readInstallationSetting(eplGuideSetting);
  const bool web = !guideLink(guide).isEmpty();
  Label_EPLManualLink->setTextFormat(Qt::RichText);
  // The target "guide" is only there to make the text a link; the click handler ignores it and
  // reads the setting.
  Label_EPLManualLink->setText("<a href=\"guide\">Link to Zebra Printers EPL Programmer's Guide</a>");
  Label_EPLManualLink->setEnabled(web);
  Label_EPLManualLink->setToolTip(guide.empty() ? QString("No guide address is set")
                                  : web         ? toQ(guide)
                                                : toQ("The guide address is not a web address: " + guide));

  // Left: name, code and flag; right: the tags reference.
  auto* left = new QWidget(this);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(Label_TemplateName);
  nameRow->addWidget(DBEdit_ItemLabelTemplateName, 1);
  leftLayout->addLayout(nameRow);
  leftLayout->addWidget(Label_TemplateCode);
  leftLayout->addWidget(DBMemo_TemplateCode, 1);
  leftLayout->addWidget(Panel_AdvancedUsers);
  leftLayout->addWidget(DBCheckBox_PrintOneLabelPerPart);
  auto* splitter = makeControl<QSplitter>(this, "Splitter1");
  splitter->addWidget(left);
  splitter->addWidget(RichEdit_TagsReference);
  splitter->setStretchFactor(0, 1);
  splitter->setStretchFactor(1, 1);

  auto* printerRow = new QHBoxLayout;
  printerRow->addWidget(Label_TestPrinter);
  printerRow->addWidget(Edit_TestPrinter, 1);
  printerRow->addWidget(Button_ChangeTestPrinter);
  printerRow->addWidget(Button_PrintTestLabel);
  auto* test = new QVBoxLayout;
  test->addWidget(JvPageControl_Numbers);
  test->addLayout(printerRow);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(Label_EPLManualLink);
  bottom->addStretch(1);
  bottom->addWidget(Button_Save);
  bottom->addWidget(Button_Cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(splitter, 1);
  layout->addLayout(test);
  layout->addLayout(bottom);
  resize(980, 640);

  connect(Button_Save, &QPushButton::clicked, this, [this] { Button_SaveClick(); });
  connect(Button_Cancel, &QPushButton::clicked, this, [this] { Button_CancelClick(); });
  connect(Button_ChangeTestItemNumber, &QPushButton::clicked, this, [this] { Button_ChangeTestItemNumberClick(); });
  connect(Button_ChangeTestPrinter, &QPushButton::clicked, this, [this] { Button_ChangeTestPrinterClick(); });
  connect(Button_PrintTestLabel, &QPushButton::clicked, this, [this] { Button_PrintTestLabelClick(); });
  connect(Button_EditItem, &QPushButton::clicked, this, [this] { Button_EditItemClick(); });
  connect(Button_EditService, &QPushButton::clicked, this, [this] { Button_EditServiceClick(); });
  connect(Button_EditContact, &QPushButton::clicked, this, [this] { Button_EditContactClick(); });
  connect(Button_EditOperator, &QPushButton::clicked, this, [this] { Button_EditOperatorClick(); });
  connect(Label_EPLManualLink, &QLabel::linkActivated, this, [this] { Label_EPLManualLinkClick(); });

  services_.setIdFieldName("ServiceId");
  services_.setTextFieldName("ServiceName");
  services_.setQuery("select * from services where disabled=0 order by fkServiceCategoryId,ServiceName");
  operators_.setIdFieldName("OperatorId");
  operators_.setTextFieldName("OperatorName");
  operators_.setQuery("select * from operators order by OperatorName");
  centreOverOwner(this, owner);
}

TForm_LabelTemplateEdit::~TForm_LabelTemplateEdit() {
  // record_ is destroyed with the members, so the binder lets go of it first and is not left
  // holding a pointer to a freed record.
  if (binder_) binder_->setRecord(nullptr);
}

// Prepares the dialog for one template and may be called again for another. An id of -1 starts a
// new item or sold template; for the option-held kinds the id does not choose anything. False
// means an unknown kind, a missing row or a database error, the last two already reported to the
// user, and no record is bound then.
bool TForm_LabelTemplateEdit::setup(int templateKind, int id) {
  kind = templateKind;
  templateId = id;
  saved = false;
  closed_ = false;
  if (binder_) {
    // The old binder is detached while its record still exists, and replaced as a whole so that
    // the bindings of the earlier kind do not stay on the controls.
    binder_->setRecord(nullptr);
    delete binder_;
  }
  binder_ = new RecordBinder(this);
  record_.reset();
  TDataModule_SQLServer& database = *DataModule_SQLServer;

  const bool rowTemplate = kind == LabelKindItem || kind == LabelKindSold;
  const OptionKind* option = optionKind(kind);
  if (!rowTemplate && !option) return false;
  const std::string table = kind == LabelKindSold ? "SoldLabelTemplates" : "ItemLabelTemplates";
  const std::string prefix = kind == LabelKindSold ? "SoldLabelTemplate" : "ItemLabelTemplate";
  // For a sold template this gives SoldLabelTemplateCode, for an option-held kind the column of
  // its entry. The entry is not null there, because unknown kinds have just returned.
  const std::string codeColumn = rowTemplate ? prefix + "Code" : option->column;
  if (rowTemplate) {
    binder_->bindText(DBEdit_ItemLabelTemplateName, prefix + "Name");
    binder_->bindCheck(DBCheckBox_PrintOneLabelPerPart, "PrintOneLabelPerPart");
  }
  binder_->bindText(DBMemo_TemplateCode, codeColumn);

  // Only the kind's own test subject is offered.
  const int tabs[] = {0, 0, 0, 0, 1, 2, 3};
  // All pages are hidden first, because an earlier setup() may have shown the page of another
  // kind.
  for (int i = 0; i < JvPageControl_Numbers->count(); ++i) JvPageControl_Numbers->setTabVisible(i, false);
  // The kind is the index, so the table needs an entry at the position of every kind accepted
  // above. Item, sold and electrical test labels share the item number page.
  const int tab = tabs[kind];
  JvPageControl_Numbers->setTabVisible(tab, true);
  JvPageControl_Numbers->setCurrentIndex(tab);

  try {
    if (rowTemplate) {
      const std::string label = kind == LabelKindSold ? "Sold Label Template" : "Item Label Template";
      record_ = std::make_unique<RecordEditor>(database.openSession(), table, prefix + "Id");
      if (templateId == -1) {
        setWindowTitle(toQ("New " + label));
        // An id of -1 stands for a template not stored yet, so the select is meant to find no row
        // and its result is not tested. The values set next are the starting contents of the new
        // record.
        record_->openQuery("select * from " + table + " where " + prefix + "Id=-1");
        record_->setValue(prefix + "Name", "New " + label);
        record_->setValue(prefix + "Code", std::string());
        record_->setValue("PrintOneLabelPerPart", true);
      } else {
        setWindowTitle(toQ("Edit " + label));
        // False means that no row has this id, as when the template was deleted in the meantime.
        // The record is dropped so that nothing is left to bind or save.
        if (!record_->openQuery("select * from " + table + " where " + prefix + "Id=" + std::to_string(templateId))) {
          record_.reset();
          errorBox(this, "Template Not Found", "This label template no longer exists.");
          return false;
        }
      }
    } else {
      setWindowTitle(option->caption);
      record_ = std::make_unique<RecordEditor>(database.openSession(), "options", "OptionsId");
      // The options are taken from a single row. Its OptionsId is read along with the template
      // column because the record editor was given it as the key.
      if (!record_->openQuery(std::string("select top 1 OptionsId,") + option->column + " from options")) {
        record_.reset();
        errorBox(this, "Template Not Found", "The organisation options could not be read.");
        return false;
      }
    }
  } catch (const DatabaseError& e) {
    record_.reset();
    errorBox(this, "Template Not Found", std::string("The label template could not be read.\n\n") + e.what());
    return false;
  }
  // Bound only now, when every binding is in place and the row is open; the error returns above
  // leave the binder without a record.
  binder_->setRecord(record_.get());
  Label_TemplateName->setVisible(rowTemplate);
  DBEdit_ItemLabelTemplateName->setVisible(rowTemplate);
  DBCheckBox_PrintOneLabelPerPart->setVisible(rowTemplate);

  // The highest number in use is offered as the test subject. With no items the field stays empty,
  // and a test print then reports an invalid number.
  if (tab == 0) {
    const auto highest = database.selectInteger("select top 1 ItemNumber from items order by ItemNumber desc");
    Edit_TestItemNumber->setText(highest ? QString::number(*highest) : QString());
  } else if (tab == 1) {
    services_.loadFromQuery(database, false, *ComboBox_Services, false);
  } else if (tab == 2) {
    const auto highest = database.selectInteger("select top 1 ContactNumber from contacts order by ContactNumber desc");
    Edit_TestContactNumber->setText(highest ? QString::number(*highest) : QString());
  } else {
    operators_.loadFromQuery(database, false, *ComboBox_Operators, false);
  }
  Button_EditOperator->setEnabled(static_cast<bool>(operatorEditorOpener()));
  Edit_TestPrinter->setText(toQ(getLabelPrinterName(kind)));

  // The reference is built into the program; a copy that does not read as RTF says why.
  std::string error;
  // A reference that fails to load is reported but does not fail setup(): the template can be
  // edited without it.
  if (!RichEdit_TagsReference->loadFromFile(kTagsReference, &error))
    errorBox(this, "Error", "Cannot load the label template tags reference.\n\n" + error);
  return true;
}

void TForm_LabelTemplateEdit::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TForm_LabelTemplateEdit::FormShow() {
  applyWindowPosition(this, localOptions.labelTemplateEditForm);
  DBMemo_TemplateCode->setFocus();
}

// Qt brings accept(), reject() and the window's close button here, so the clean-up is written
// once. It runs before the base class hides the dialog.
void TForm_LabelTemplateEdit::done(int result) {
  FormClose();
  QDialog::done(result);
}

void TForm_LabelTemplateEdit::FormClose() {
  // setup() clears the flag, so the clean-up runs once for each preparation of the dialog.
  if (closed_) return;
  closed_ = true;
  // What was not saved is dropped with the row.
  if (binder_) binder_->setRecord(nullptr);
  record_.reset();
  storeWindowPosition(this, localOptions.labelTemplateEditForm);
}

// Posts the record first, because accept() leads to FormClose(), which drops it. When the post
// fails, the dialog stays open with its record, so the user can try again or cancel.
void TForm_LabelTemplateEdit::Button_SaveClick() {
  if (!record_ || !record_->isOpen()) return;
  try {
    const int64_t key = record_->post();
    // For a table row the key is the template's id, so a new template exchanges its -1 for the
    // stored id. For the option-held kinds the key belongs to the options row and is not a
    // template id.
    if (kind == LabelKindItem || kind == LabelKindSold) templateId = static_cast<int>(key);
  } catch (const DatabaseError& e) {
    errorBox(this, "Cannot Save Template", std::string("The label template could not be saved.\n\n") + e.what());
    return;
  }
  saved = true;
  // The option-held templates in memory follow the change at once.
  if (kind != LabelKindItem) loadServerOptions();
  accept();
}

void TForm_LabelTemplateEdit::Button_CancelClick() { reject(); }

// Blanks at the ends are ignored: " 1042 " gives 1042. Empty text, "12a" and numbers outside int
// give no value; the error box has then been shown here, so callers just return.
std::optional<int> TForm_LabelTemplateEdit::wholeNumber(const QLineEdit* edit) {
  bool ok = false;
  const int n = edit->text().trimmed().toInt(&ok);
  if (ok) return n;
  errorBox(this, "Invalid Number", "'" + fromQ(edit->text()) + "' is not a valid whole number.");
  return std::nullopt;
}

void TForm_LabelTemplateEdit::Button_ChangeTestItemNumberClick() {
  TForm_EnterItemNumber dialog(this);
  dialog.setup();
  showModal(dialog);
  if (dialog.wasConfirmed()) Edit_TestItemNumber->setText(QString::number(dialog.getItemNumber()));
}

void TForm_LabelTemplateEdit::Button_ChangeTestPrinterClick() {
  // The choice is for the test print only; this computer's label printers stay as they are.
  if (const auto chosen = TForm_SelectPrinter::chooseLabelPrinter(this, "Select Label Printer",
                                                                      fromQ(Edit_TestPrinter->text())))
    Edit_TestPrinter->setText(toQ(*chosen));
}

// Prints with a label object of its own, given the text and the printer on screen, so an unsaved
// template can be tried. A held template code makes the label class skip its lookup of the stored
// one.
void TForm_LabelTemplateEdit::Button_PrintTestLabelClick() {
  LabelClass label;
  label.setTemplateCode(fromQ(DBMemo_TemplateCode->toPlainText()));
  label.setPrinterName(fromQ(Edit_TestPrinter->text()));
  auto failed = [this, &label](const char* caption) { errorBox(this, caption, label.getLastError()); };
  switch (kind) {
    case LabelKindItem:
    case LabelKindSold:
    case LabelKindElectricalTest: {
      const auto number = wholeNumber(Edit_TestItemNumber);
      if (!number) return;
      const int itemId = getItemIdForNumber(*number);
      if (kind == LabelKindSold) {
        printSoldLabels(itemId, &label);  // it reports its own failures
      } else if (kind == LabelKindItem) {
        if (!label.printItemLabel(itemId)) failed("Cannot Print Item Label");
      } else if (!label.printElectricalTestLabel(itemId)) {
        failed("Cannot Print Electrical Test Label");
      }
      return;
    }
    case LabelKindService:
      if (!label.printServiceLabel(services_.getSelectedId(*ComboBox_Services))) failed("Cannot Print Service Label");
      return;
    case LabelKindContact: {
      const auto number = wholeNumber(Edit_TestContactNumber);
      if (!number) return;
      const int contactId = findContactIdByNumber(*number);
      // An id of -1 means that no contact has this number. Testing it here gives the user that
      // reason, and no print is started.
      if (contactId == -1) {
        errorBox(this, "Cannot Print Contact Label", "The specified contact does not exist");
        return;
      }
      if (!label.printContactLabel(contactId)) failed("Cannot Print Contact Label");
      return;
    }
    case LabelKindOperator:
      if (!label.printOperatorLabel(operators_.getSelectedId(*ComboBox_Operators))) failed("Cannot Print Operator Label");
      return;
    default:
      return;
  }
}

void TForm_LabelTemplateEdit::Button_EditItemClick() {
  const auto number = wholeNumber(Edit_TestItemNumber);
  if (!number) return;
  const int itemId = getItemIdForNumber(*number);
  // An id of -1 and the id configured as "no item" open no editor, and no message is shown.
  if (itemId == -1 || itemId == remoteOptions.NoItemId) return;
  TForm_EditItem editor(this);
  if (editor.loadItem(itemId, false)) showModal(editor);
  else showMessageBox(this, "", "Unable to edit item", MsgIcon::Error, MsgOk);
}

void TForm_LabelTemplateEdit::Button_EditServiceClick() {
  openServiceEditor(this, services_.getSelectedId(*ComboBox_Services));
}

void TForm_LabelTemplateEdit::Button_EditContactClick() {
  const auto number = wholeNumber(Edit_TestContactNumber);
  if (!number) return;
  const int contactId = findContactIdByNumber(*number);
  if (contactId == -1) {
    errorBox(this, "Cannot Edit Contact", "The specified contact does not exist");
    return;
  }
  TForm_ContactEdit editor(this);
  if (editor.loadContact(contactId)) showModal(editor);
}

void TForm_LabelTemplateEdit::Button_EditOperatorClick() {
  // Tested again although setup() disables the button without an opener, because the opener can be
  // exchanged after setup(), and an empty one must not be called.
  if (operatorEditorOpener()) operatorEditorOpener()(this, operators_.getSelectedId(*ComboBox_Operators));
}

void TForm_LabelTemplateEdit::Label_EPLManualLinkClick() {
  // The setting is read and checked again at the click, so a change since the dialog was built
  // counts; an address that fails the check opens nothing.
  const QUrl link = guideLink(readInstallationSetting(eplGuideSetting));
  if (!link.isEmpty()) QDesktopServices::openUrl(link);
}
