#pragma once
// Records that carry the application server's answers.
#include <cstdint>
#include <string>

#include "values/datetime.h"

namespace serverDataTypes {

// One entry of the operator log, filled from the JSON key of the same name.
struct operatorLogReturnEntry_t {
  DateTime entryDateTime;
  std::string computerName;
  std::string operatorName;
  std::string eventDescription;
  std::uint32_t colour = 0;  // toolkit colour: red in the low byte, then green, then blue
};

}  // namespace serverDataTypes
