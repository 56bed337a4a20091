/*
 * Runs the item selects on the shared data module and turns a closed database, a failed statement
 * or an empty result into a plain fallback. The typed readers go through select and use the first
 * row only, so a caller that must tell these cases apart has to call select itself.
 */
#include "items/itemsdb.h"

#include "core/datamodule_sqlserver.h"
#include "database/dataset.h"
#include "invoices/vathelpers.h"

namespace itemsDb {

bool select(DataSet& ds, const std::string& sql, const db::Values& params) {
  if (DataModule_SQLServer == nullptr) return false;
  return DataModule_SQLServer->RunSelectQuery(ds, sql, params);
}

std::string lastError() {
  if (DataModule_SQLServer == nullptr || !DataModule_SQLServer->isOpen()) return "The database is not open.";
  return DataModule_SQLServer->getLastError();
}

int readInteger(const std::string& sql, const char* column, int fallback, const db::Values& params) {
  DataSet ds;
  if (!select(ds, sql, params) || ds.eof()) return fallback;
  return ds.fieldByName(column).asInteger();
}

std::string readText(const std::string& sql, const char* column, const db::Values& params) {
  DataSet ds;
  if (!select(ds, sql, params) || ds.eof()) return {};
  return ds.fieldByName(column).asString();
}

bool readBoolean(const std::string& sql, const char* column, const db::Values& params) {
  DataSet ds;
  if (!select(ds, sql, params) || ds.eof()) return false;
  return ds.fieldByName(column).asBoolean();
}

int resolveVatCodeId(int templateVatCodeId) {
  const int index = vatHelpers::findVatCodeIndex(templateVatCodeId, true);
  // A negative index must not reach the list below, so an unknown code leaves here with the
  // default id.
  if (index < 0) return vatHelpers::defaultVatCodeId;
  return vatHelpers::vatCodes[static_cast<size_t>(index)].VatCodeId;
}

}  // namespace itemsDb
