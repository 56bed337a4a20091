#include "app/programentry.h"

#include <QCoreApplication>

#include <exception>
#include <iostream>
#include <string>

#include "admin/adminlogin.h"
#include "admin/adminpanel.h"
#include "admin/operatorlist.h"
#include "admin/supportcodecheck.h"
#include "attachments/attachmentdialogs.h"
#include "attachments/attachmentssection.h"
#include "contacts/addressedit.h"
#include "contacts/addresspicker.h"
#include "contacts/contactbalances.h"
#include "contacts/contactedit.h"
#include "contacts/contactprints.h"
#include "contacts/contactscan.h"
#include "contacts/credittransactionedit.h"
#include "contacts/lookupaddress.h"
#include "contacts/contactssection.h"
#include "drops/dropeditorsection.h"
#include "drops/dropsdata.h"
#include "giftaid/giftaidsection.h"
#include "giftaid/giftaidtracker.h"
#include "items/appenditemname.h"
#include "items/bulkcreateitems.h"
#include "drops/dropssection.h"
#include "items/itemssection.h"
#include "items/stocklevelssection.h"
#include "values/identity.h"
#include "core/datamodule_datasnap.h"
#include "core/datamodule_paf.h"
#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "invoices/invoicessection.h"
#include "invoices/invoiceeditor.h"
#include "invoices/lineeditor.h"
#include "invoices/servicepicker.h"
#include "invoices/vathelpers.h"
#include "till/basket.h"
#include "till/dailysummary.h"
#include "till/tillsection.h"
#include "till/transactionedit.h"
#include "platform/qtext.h"
#include "platform/crashhandler.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/printerchoice.h"
#include "platform/secretline.h"
#include "printing/labeltemplateedit.h"
#include "printing/selectprinter.h"
#include "ui/appnotification.h"
#include "shell/about.h"
#include "shell/mainwindow.h"
#include "reports/logviewer.h"
#include "reports/reportssection.h"
#include "shell/scriptconsole.h"
#include "ui/gridview.h"
#include "ui/output.h"
#include "ui/rtfgenerator.h"
#include "ui/themepicker.h"
#include "core/localoptions.h"
#include "operators/operator.h"
#include "platform/statusline.h"
#include "scriptlib/netlibrary.h"
#include "scriptlib/scriptlibrary.h"
#include "ui/listviewutils.h"
#include "ui/operatordenied.h"
#include "ui/scripthost.h"

namespace {

// Every section of the main window, registered by its subsystem; held for the life of the
// program, so that every main window made finds them.
void registerProgramSections() {
  static std::vector<SectionRegistration> sections;
  if (!sections.empty()) return;
  sections.push_back(registerAttachmentsSection());
  sections.push_back(registerDropsSection());
  sections.push_back(registerItemsSection());
  sections.push_back(registerStockLevelsSection());
  sections.push_back(registerContactsSection());
  sections.push_back(registerTillSection());
  sections.push_back(registerGiftAidSection());
  sections.push_back(registerDropEditorSection());
  sections.push_back(registerInvoicesSection());
  sections.push_back(registerReportsSection());
  sections.push_back(registerScriptConsoleSection());
}

void openAdministrationPanel(QWidget* owner, const std::string& profileName) {
  TForm_AdminPanel panel(owner);
  panel.initialise(profileName);
  showModal(panel);
}

}  // namespace

ProgramObjects::~ProgramObjects() {
  while (!objects_.empty()) objects_.pop_back();
  for (auto& clear : clearGlobals_) clear();
}

template <typename T>
void ProgramObjects::add(T*& global) {
  T* object = new T;
  objects_.emplace_back(object);
  global = object;
  clearGlobals_.push_back([&global, object] {
    if (global == object) global = nullptr;
  });
}

template <typename T>
void ProgramObjects::add() {
  objects_.emplace_back(new T);
}

void ProgramObjects::create() {
  // The main window comes first: its construction touches no database, and its first showing,
  // which uses the windows after it, happens only once the message loop runs.
  add(Form_Main);
  add(DataModule_SQLServer);
  add(DataModule_DataSnap);
  add(Form_RTFGenerator);
  add(Form_Output);
  add<TForm_AppendItemName>();  // exists only; the item editor makes its own
  add<TForm_ThemePicker>();  // exists only; pickers are made by their callers
  add(Form_LogViewer);
  add<TForm_BulkItemNameEdit>();  // exists only; the bulk create dialog makes its own
  add<TForm_AttachmentSettings>();  // exists only; the attachments manager makes its own
  add(DataModule_PAF);
  add<TForm_LookupAddress>();  // exists only; the address dialogs make their own
  add<TForm_AttachmentDocTemplateEdit>();  // exists only; the attachments manager makes its own
  add(Form_SupportCode);  // exists only; the About window makes its own for each use
  add(Form_AppNotification);
  add(Form_ScriptConsole);
  add(Form_GridView);  // exists only; the script library makes a viewer for each grid
}

std::vector<QObject*> ProgramObjects::objects() const {
  std::vector<QObject*> out;
  for (const auto& o : objects_) out.push_back(o.get());
  return out;
}

void connectSeams() {
  setStatusLineSink([](const std::string& text) {
    if (!Form_Main) return false;
    Form_Main->showStatusMessage(text);
    return true;
  });
  setOperatorPrompts(touchScreenOperatorPrompts());
  setLogoutPromptAction([] {
    if (Form_Main) Form_Main->setLogoutTimerEnabled(true);
  });
  setListPaddingReceiver(setListViewColumnPadding);
  setScriptLibraryRegistration(registerScriptLibrary);
  setScriptReloadStep(clearSmtpServerSettings);
  setServerOptionsLoadedStep(&vatHelpers::getDefaultVatCodeId);
  installDropTotalsHook();
  registerProgramSections();
  setItemDocumentsHook(attachmentsItemDocumentsHook());
  TForm_Main::setAdministrationOpener(openAdministrationPanel);
  TForm_AddressPicker::registerWithAddressFrame();
  TForm_AddressEdit::registerWithAddressFrame();
  TForm_LookupAddress::registerWithAddressDialogs();
  registerContactEditorOpeners();
  TForm_CreditTransactionEdit::registerWithContactEditor();
  TForm_GiftAid::setContactEditorOpener(&openContactEditor);
  TFrame_Basket::setLineEditorOpener(&TForm_EditLine::editLine);
  TFrame_Basket::setNewTransactionOpener(&TFrame_Basket::newPaymentTransaction);
  TFrame_Basket::setDailySummaryOpener(&TForm_PrintDailySummary::openForDay);
  TForm_ContactScan::registerWithAddressPicker();
  TFrame_Basket::setContactScanOpener([](QWidget* owner) { return TForm_ContactScan::scan(owner, 3); });
  TFrame_Basket::setServicePickerOpener(&pickService);
  TForm_EditInvoice::setServicePickerOpener(&pickService);
  setPrinterChooser(&TForm_SelectPrinter::choose);
  TForm_About::setSupportCodeChecks({&masterSupportCodeMatches, &isAdministratorPassword});
  transactions::registerSaleTransactionEditor();
  TForm_AdminPanel::setContactsCleanUp(&cleanUpContacts);
  TForm_LabelTemplateEdit::setOperatorEditorOpener([](QWidget* owner, int operatorId) {
    TForm_Operator_Edit editor(owner);
    editor.loadOperator(operatorId, -1);
    showModal(editor);
  });
  TForm_TransactionEdit::setStatementPrinter([](int contactId) { printOutstandingInvoicesStatement(contactId); });
}

int runProgram(int argc, char** argv) {
  // The support staff's command: the codes come from the terminal or standard input only.
  if (argc == 2 && std::string(argv[1]) == "--set-support-codes") {
    QCoreApplication app(argc, argv);
    return setSupportCodesCommand(&readSecretLine, std::cout, std::cerr);
  }
  TApplication app(argc, argv);
  crashHandler::installCrashHandlers({appTitle, appVersion, getBuildTimestamp()});
  QCoreApplication::setApplicationName(toQ(appTitle));
  connectSeams();
  ProgramObjects objects;
  try {
    objects.create();
    // Tool windows left open do not keep the program running once the main window closed.
    QObject::connect(Form_Main, &TForm_Main::formClosed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    Form_Main->show();
    TApplication::exec();
  } catch (const std::exception& e) {
    showMessageBox(appTitle, e.what(), MsgIcon::Error);
  } catch (...) {
    showMessageBox(appTitle, "", MsgIcon::Error);
  }
  return 0;
}
