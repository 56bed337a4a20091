/*
 * Opens, closes and reads the postcode database through a single session, with the helpers that
 * the main data module uses too. open_ and session_ change together: a successful open sets both,
 * and closeDatabase clears both. Selects are refused with a message box while open_ is false.
 */
#include "core/datamodule_paf.h"

#include <QDir>

#include "core/credentials.h"
#include "core/datamodule_sqlserver.h"
#include "platform/qtext.h"
#include "database/engine.h"
#include "database/session.h"
#include "platform/messagebox.h"

TDataModule_PAF* DataModule_PAF = nullptr;

TDataModule_PAF::TDataModule_PAF(QObject* owner) : QObject(owner) { setObjectName("DataModule_PAF"); }

TDataModule_PAF::~TDataModule_PAF() {
  closeDatabase();
  if (DataModule_PAF == this) DataModule_PAF = nullptr;
}

bool TDataModule_PAF::openDatabase(const std::string& server, const std::string& instance, const std::string& database) {
  if (open_) closeDatabase();
  // Cleared first, so that any text found after a failed open belongs to this attempt.
  lastError_.clear();
  session_ = openDatabaseSession(server, instance, database, DatabaseLoginKind::Postcode, 60000,
                                 db::ProcedureCatalogue::pafCatalogue(), lastError_);
  if (!session_) return false;
  open_ = true;
  return true;
}

void TDataModule_PAF::closeDatabase() {
  // Makes a second close harmless, for instance the destructor's after an explicit one.
  if (!open_) return;
  open_ = false;
  if (session_) session_->engine().close();
  session_.reset();
}

bool TDataModule_PAF::RunSelectQuery(DataSet& ds, const std::string& sql, int warnAbove) {
  return RunSelectQuery(ds, sql, db::Values{}, warnAbove);
}

bool TDataModule_PAF::RunSelectQuery(DataSet& ds, const std::string& sql, const db::Values& params, int warnAbove) {
  if (!open_) {
    showMessageBox("", "RunSelectQuery: Database is not open", MsgIcon::Error, MsgOk);
    return false;
  }
  return selectIntoDataSet(*session_, ds, sql, params, warnAbove, lastError_);
}
