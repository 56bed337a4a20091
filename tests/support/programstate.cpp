/*
 * Snapshots program-wide variables and hooks in the constructor and writes them back in the
 * destructor. The values live in Saved, whose member initialisers copy from the globals the moment
 * it is created. Nothing is reset for the test itself, which starts with whatever was set before.
 */
#include "support/programstate.h"

#include "core/barcodeprinters.h"
#include "core/datamodule_datasnap.h"
#include "core/datamodule_paf.h"
#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "core/remoteoptions.h"
#include "invoices/saletransactioneditor.h"
#include "items/itemhooks.h"
#include "operators/operator.h"
#include "platform/printerchoice.h"
#include "platform/statusline.h"
#include "ui/operatordenied.h"
#include "values/identity.h"

namespace testsupport {

// Each member needs its counterpart in ~ProgramState: one without it would be saved but never put
// back.
struct ProgramState::Saved {
  localOptions_t local = localOptions;
  localBarcodePrinters_t printers = localBarcodePrinters;
  remoteOptions_t remote = remoteOptions;
  Operator current = currentOperator;
  Operator overriding = overrideOperator;
  bool supportMode = supportModeEnabled;
  // Only the pointers to the three modules are kept, not the objects. A test that swaps in its own
  // module is undone, but changes inside the saved module are not, and that module has to outlive
  // this object.
  TDataModule_SQLServer* sqlServer = DataModule_SQLServer;
  TDataModule_DataSnap* dataSnap = DataModule_DataSnap;
  TDataModule_PAF* paf = DataModule_PAF;
  StatusLineSink statusLine = statusLineSink();
  OperatorPrompts prompts = operatorPrompts();
  std::function<void()> logoutAction = logoutPromptAction();
  std::function<void()> optionsLoadedStep = serverOptionsLoadedStep();
  PrinterChooser chooser = printerChooser();
  invoices::SaleTransactionEditorFactory saleEditor = invoices::saleTransactionEditorFactory();
  ItemTypePickerMaker typePicker = itemTypePickerMaker();
  ItemEditorMaker itemEditor = itemEditorMaker();
  ItemDocumentsHook documents = itemDocumentsHook();
  DropTotalsRecalculator dropTotals = dropTotalsRecalculator();
};

// Defined here, like the destructor, because unique_ptr needs the complete Saved type to create
// and delete it.
ProgramState::ProgramState() : saved_(std::make_unique<Saved>()) {}

ProgramState::~ProgramState() {
  localOptions = saved_->local;
  localBarcodePrinters = saved_->printers;
  remoteOptions = saved_->remote;
  currentOperator = saved_->current;
  overrideOperator = saved_->overriding;
  supportModeEnabled = saved_->supportMode;
  DataModule_SQLServer = saved_->sqlServer;
  DataModule_DataSnap = saved_->dataSnap;
  DataModule_PAF = saved_->paf;
  setStatusLineSink(saved_->statusLine);
  setOperatorPrompts(saved_->prompts);
  setLogoutPromptAction(saved_->logoutAction);
  setServerOptionsLoadedStep(saved_->optionsLoadedStep);
  setPrinterChooser(saved_->chooser);
  invoices::setSaleTransactionEditorFactory(saved_->saleEditor);
  setItemTypePickerMaker(saved_->typePicker);
  setItemEditorMaker(saved_->itemEditor);
  setItemDocumentsHook(saved_->documents);
  setDropTotalsRecalculator(saved_->dropTotals);
}

}  // namespace testsupport
