// The operators table: who is logged in, and operators' names by id.
#include <string>

#include "core/datamodule_sqlserver.h"
#include "database/databaseerror.h"
#include "database/dataset.h"
#include "operators/operator.h"
#include "scriptlib/librarytables.h"
#include "scriptlib/scriptconventions.h"

namespace {

using namespace scriptlib;

int getCurrentOperatorID(lua_State* L) { return pushInteger(L, currentOperator.getOperatorId()); }

int getCurrentOperatorName(lua_State* L) { return pushText(L, currentOperator.getOperatorName()); }

// The operator's name; the empty text when no operator has that id. A query that fails ends
// the chunk with the data layer's error.
int getName(lua_State* L) {
  const int operatorId = checkInteger(L, 1);
  DataSet ds;
  if (!DataModule_SQLServer ||
      !DataModule_SQLServer->RunSelectQuery(
          ds, "SELECT [OperatorName] FROM [operators] WHERE [OperatorId]=" + std::to_string(operatorId)))
    throw DatabaseError(DataModule_SQLServer ? DataModule_SQLServer->getLastError() : "Database is not open");
  return pushText(L, ds.recordCount() > 0 ? ds.fieldByName("OperatorName").asString() : std::string());
}

}  // namespace

const luaL_Reg operatorsFunctions[] = {
    {"getCurrentOperatorID", scriptFunction<getCurrentOperatorID>},
    {"getCurrentOperatorName", scriptFunction<getCurrentOperatorName>},
    {"getName", scriptFunction<getName>},
    {nullptr, nullptr},
};
