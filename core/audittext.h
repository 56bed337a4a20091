#pragma once
// Operator names and the audit line of the editors, read from the main database.
#include <string>

#include "values/datetime.h"

// The operator's OperatorName from the main database; "(unknown)" for an id of 0 or less or an
// operator that does not exist.
std::string getOperatorName(int operatorId);

// The audit line at the foot of the editors: "Created by <name> on <dd/mm/yyyy hh:mm>, last saved
// by <name> on <dd/mm/yyyy hh:mm>"; a date on the empty date (1 January 1980) reads "(unknown)".
std::string makeAuditText(int addedById, DateTime added, int editedById, DateTime edited);
