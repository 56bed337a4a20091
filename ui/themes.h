#pragma once
// The colour themes an operator may choose: the fixed table of styles offered, applying one by
// name, whether the applied one is dark, and the logged-in operator's stored choice.
#include <string>
#include <vector>

namespace themes {

struct themeData_t {
  std::string name;  // the style's name; row 0 holds the default's display text
  bool dark = false;
  bool hd = false;
};

// The styles in the order the picker lists them; filled by initialiseThemes.
extern std::vector<themeData_t> themeTable;
// The row of the applied style; 0, the default, at program start.
extern int currentThemeIndex;

// The style name of the default look.
inline constexpr const char* defaultThemeName = "Windows";

void initialiseThemes();
void addTheme(const std::string& name, bool dark, bool hd);
// 0 for an empty name and "Windows"; else the first row of that name (letter case ignored); -1.
int findTheme(const std::string& name);
// Applies the style (the empty name: the default); false, with nothing changed, for a name not
// in the table or a style that cannot be set.
bool applyTheme(const std::string& name);
bool isCurrentThemeDark();

std::string loadOperatorTheme();
void saveOperatorTheme(const std::string& name);

}  // namespace themes
