#pragma once
// The reads the item and batch functions share, and the deletion of one item's rows that both
// deleteItem and a cancelled creation run.
#include <string>

#include "database/value.h"

class DataSet;

namespace itemsDb {

// Opens ds on the statement; false when the database is closed or the statement fails (the
// reason is then lastError()). The values are bound to the statement's ? placeholders.
bool select(DataSet& ds, const std::string& sql, const db::Values& params = {});
std::string lastError();
// The column of the first row; the fallback when there is no row or the read fails.
int readInteger(const std::string& sql, const char* column, int fallback, const db::Values& params = {});
std::string readText(const std::string& sql, const char* column, const db::Values& params = {});
bool readBoolean(const std::string& sql, const char* column, const db::Values& params = {});

// The VAT code id a template's code gives a new item: -1 and a code that is not in the VAT code
// list both give the default code's id.
int resolveVatCodeId(int templateVatCodeId);

// Deletes the item's drop links (recalculating those drops' totals), its status history, its
// documents and its row in one transaction. A refusal rolls everything back, shows the reason
// and returns false. After the commit the documents' stored files are deleted and, with
// logIt, "Deleted item number N" is logged.
bool deleteItemRows(int itemId, bool logIt);

}  // namespace itemsDb
