/*
 * Copies the constant rows into a global vector in table order; a flag makes later calls return at
 * once.
 */
#include "values/operatorlogeventtypes.h"

std::vector<operatorLogEventType_t> operatorLogEventTypes;

namespace {
bool operatorLogEventTypesBuilt = false;
}

void buildOperatorLogEventTypes() {
  if (operatorLogEventTypesBuilt) return;
  operatorLogEventTypes.clear();
  for (const auto& row : operatorlogeventtypes::kRows)
    operatorLogEventTypes.push_back({row.name, row.pastTenseText, row.flag, row.colour});
  operatorLogEventTypesBuilt = true;
}
