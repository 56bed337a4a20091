#include "core/audittext.h"

#include <cstdio>

#include "core/datamodule_sqlserver.h"
#include "database/dataset.h"

std::string getOperatorName(int operatorId) {
  if (operatorId <= 0 || !DataModule_SQLServer) return "(unknown)";
  DataSet ds;
  if (!DataModule_SQLServer->RunSelectQuery(
          ds, "select OperatorName from operators where OperatorId=" + std::to_string(operatorId)))
    return "(unknown)";
  const std::string name = ds.eof() ? std::string("(unknown)") : ds.fieldByName("OperatorName").asString();
  ds.close();
  return name;
}

namespace {
std::string auditDate(DateTime when) {
  if (when.date() == DateTime::emptyDate()) return "(unknown)";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d", when.day(), when.month(), when.year(), when.hour(),
                when.minute());
  return buf;
}
}  // namespace

std::string makeAuditText(int addedById, DateTime added, int editedById, DateTime edited) {
  const std::string addedBy = getOperatorName(addedById);
  const std::string editedBy = editedById == addedById ? addedBy : getOperatorName(editedById);
  return "Created by " + addedBy + " on " + auditDate(added) + ", last saved by " + editedBy + " on " +
         auditDate(edited);
}
