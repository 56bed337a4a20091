#pragma once
// The seventeen kinds of operator-log event. A position in the table is the event type number
// that the log query takes; -1 stands for every kind. The application server uses the same
// rows (header only, no link dependency) to sort incoming activity lines and colour them.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct operatorLogEventType_t {
  std::string name;           // shown in the log viewer's filter list
  std::string pastTenseText;  // the event as a past action, lower case
  bool flag = false;          // set only for "Status change"
  std::uint32_t colour = 0;   // toolkit colour: red in the low byte, then green, then blue
};

namespace operatorlogeventtypes {

constexpr std::uint32_t rgb(unsigned r, unsigned g, unsigned b) { return r | (g << 8) | (b << 16); }

struct Row {
  const char* name;
  const char* pastTenseText;
  bool flag;
  std::uint32_t colour;
};

inline constexpr std::array<Row, 17> kRows{{
    {"Print", "printed", false, rgb(170, 240, 240)},
    {"Create item", "created item", false, rgb(173, 255, 173)},
    {"Duplicate item", "duplicated item", false, rgb(173, 255, 173)},
    {"Create drop", "added drop", false, rgb(224, 255, 224)},
    {"Edit drop", "edited drop", false, rgb(255, 255, 176)},
    {"Edit item", "edited item", false, rgb(255, 255, 176)},
    {"Edit invoice", "edited invoice", false, rgb(255, 102, 102)},
    {"Create invoice", "created invoice", false, rgb(0, 198, 0)},
    {"Edit contact", "edited contact", false, rgb(255, 160, 160)},
    {"Open cash drawer", "cash drawer opened", false, rgb(240, 162, 92)},
    {"Login", "operator logged in", false, rgb(197, 198, 255)},
    {"Logout", "operator logged out", false, rgb(116, 119, 250)},
    {"Status change", "status set to", true, rgb(253, 254, 146)},
    {"Add day note", "added day note", false, rgb(255, 255, 176)},
    {"Edit day note", "edited day note", false, rgb(255, 255, 176)},
    {"Delete day note", "deleted day note", false, rgb(255, 49, 49)},
    {"Delete", "deleted ", false, rgb(255, 49, 49)},
}};

}  // namespace operatorlogeventtypes

// Empty until buildOperatorLogEventTypes fills it; then fixed until the program ends.
extern std::vector<operatorLogEventType_t> operatorLogEventTypes;

// Fills operatorLogEventTypes with the seventeen kinds in index order the first time it is
// called; later calls change nothing.
void buildOperatorLogEventTypes();
