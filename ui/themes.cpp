#include "ui/themes.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>


#include "core/datamodule_sqlserver.h"
#include "platform/qtext.h"
#include "values/sqlbuilders.h"
#include "operators/operator.h"
#include "platform/messagebox.h"

namespace themes {

std::vector<themeData_t> themeTable;
int currentThemeIndex = 0;

namespace {

// Each style is the Fusion style with a palette made from a background and an accent colour.
struct styleSpec_t {
  const char* name;
  bool dark;
  bool hd;
  unsigned background;
  unsigned accent;
};

constexpr styleSpec_t kStyles[] = {
    {"Amakrits", true, false, 0x303a46, 0x4a90c0},
    {"Amethyst Kamri", false, false, 0xe8e0f0, 0x8a63a8},
    {"Aqua Graphite", true, false, 0x3a3f44, 0x3fb8c8},
    {"Aqua Light Slate", false, false, 0xdfe6ec, 0x2fa4b8},
    {"Auric", true, false, 0x2e2c28, 0xd4a017},
    {"Carbon", true, false, 0x1f1f1f, 0x3d8ee0},
    {"Charcoal Dark Slate", true, false, 0x2f3437, 0x6c8ea4},
    {"Cobalt XEMedia", true, false, 0x1e2a3e, 0x2f6fd0},
    {"Copper", false, false, 0xf0e4da, 0xb4683a},
    {"CopperDark", true, false, 0x32261e, 0xc87840},
    {"Coral", false, false, 0xf6e6e0, 0xe0684c},
    {"Cyan Dusk", false, false, 0xd8e4ea, 0x1f8fa8},
    {"Cyan Night", false, false, 0xd0dce6, 0x0f7090},
    {"Diamond", false, false, 0xf4f6f8, 0x6a8ab0},
    {"Emerald", false, false, 0xe2f0e6, 0x2e9a58},
    {"Emerald Light Slate", false, false, 0xdfe8e4, 0x2a8a5a},
    {"Glow", true, false, 0x26282c, 0x58b0f0},
    {"Golden Graphite", true, false, 0x363636, 0xd8a830},
    {"Iceberg Classico", false, false, 0xe6eef4, 0x4a7eb0},
    {"Jet", true, false, 0x141414, 0x7a7a7a},
    {"Lavender Classico", false, false, 0xeae6f2, 0x7a68b0},
    {"Light", false, false, 0xf5f5f5, 0x3a78d8},
    {"Luna", false, false, 0xece9d8, 0x316ac5},
    {"Obsidian", true, false, 0x22262a, 0x5a7a9a},
    {"Onyx Blue", true, false, 0x262e3a, 0x3a7ad8},
    {"Radiant", false, false, 0xfaf4e6, 0xe09a20},
    {"Ruby Graphite", true, false, 0x343434, 0xc0283c},
    {"Sapphire Kamri", false, false, 0xe0e6f2, 0x2a52a8},
    {"Silver", false, false, 0xe4e4e4, 0x7890a8},
    {"Sky", false, false, 0xe4f0fa, 0x3a98e0},
    {"Slate Classico", false, false, 0xdcdfe2, 0x5a6a7a},
    {"Smokey Quartz Kamri", false, false, 0xe6e0da, 0x8a7a6a},
    {"Sterling", false, false, 0xeeeeee, 0x5a7890},
    {"Tablet Light", false, false, 0xf8f8f8, 0x2a8ad4},
    {"TabletDark", true, false, 0x2a2a2a, 0x2a8ad4},
    {"Turquoise Gray", false, false, 0xe2e6e6, 0x28a0a0},
    {"Vapor", true, false, 0x2a2438, 0xd060c0},
    {"Windows10", false, false, 0xf0f0f0, 0x0078d7},
    {"Windows10 Blue", true, false, 0x1e3a5a, 0x3a9ae8},
    {"Windows10 Dark", true, false, 0x202020, 0x0078d7},
    {"Windows10 Green", true, false, 0x1e3a2a, 0x3ab870},
    {"Windows10 Purple", true, false, 0x2e2040, 0x9a6ae0},
    {"Windows10 SlateGray", true, false, 0x2e3840, 0x708090},
    {"Windows11 MineShaft", true, false, 0x2c2c2c, 0x4cc2ff},
    {"Windows11 Polar Dark", true, false, 0x1c2028, 0x60a8ff},
    {"Windows11 Polar Light", false, false, 0xf3f6fa, 0x005fb8},
    {"Windows11 White Smoke", false, false, 0xf5f5f5, 0x0067c0},
    {"Calypso", true, true, 0x1f3440, 0x3aa0c8},
    {"Calypso LE", true, true, 0x24404c, 0x48b0d0},
    {"Calypso SE", true, true, 0x1a2c36, 0x2a90b8},
    {"Calypso SLE", true, true, 0x203844, 0x58b8d8},
    {"Flat UI Light", false, true, 0xecf0f1, 0x3498db},
    {"Glossy", true, true, 0x262626, 0x5a9ae0},
    {"Lucky Point", true, true, 0x262a54, 0x6a78d8},
    {"Material Oxford Blue", true, true, 0x232f3e, 0x3f8ad8},
    {"Material Oxford Blue SE", true, true, 0x1c2633, 0x4a9ae8},
    {"Material Pattens Blue", false, true, 0xe0ecf4, 0x2a78c0},
    {"Puerto Rico", false, true, 0xe6f4f2, 0x40b8a8},
    {"Stellar", false, true, 0xeef0f6, 0x4a6ad0},
    {"Stellar Dark", true, true, 0x1e2230, 0x5a7ae0},
    {"Wedgewood Light", false, true, 0xe6ecf2, 0x4e7ca8},
    {"Windows10 BlackPearl", true, true, 0x0e1a24, 0x2a8ad0},
    {"Windows10 Blue Whale", true, true, 0x0a2438, 0x2a9ae0},
    {"Windows10 Blue Whale LE", true, true, 0x123048, 0x40a8e8},
    {"Windows10 Clear Day", false, true, 0xeef6fc, 0x1a8ad8},
    {"Windows10 Malibu", false, true, 0xe6f2fc, 0x58b0f0},
    {"Zircon", false, true, 0xf0f4f8, 0x3a70b8},
    {"Zircon SE", false, true, 0xe8eef4, 0x2a60a8},
};

const styleSpec_t* findStyle(const std::string& name) {
  for (const styleSpec_t& s : kStyles)
    if (name == s.name) return &s;
  return nullptr;
}

QPalette paletteFor(const styleSpec_t& s) {
  const QColor bg = QColor::fromRgb(s.background);
  const QColor accent = QColor::fromRgb(s.accent);
  const QColor ink = s.dark ? QColor(0xe8, 0xe8, 0xe8) : QColor(0x1a, 0x1a, 0x1a);
  const QColor button = s.dark ? bg.lighter(130) : bg;
  QPalette p(button, bg);
  p.setColor(QPalette::Window, bg);
  p.setColor(QPalette::WindowText, ink);
  p.setColor(QPalette::Base, s.dark ? bg.darker(130) : QColor(Qt::white));
  p.setColor(QPalette::AlternateBase, s.dark ? bg : bg.lighter(104));
  p.setColor(QPalette::Text, ink);
  p.setColor(QPalette::Button, button);
  p.setColor(QPalette::ButtonText, ink);
  p.setColor(QPalette::BrightText, Qt::red);
  p.setColor(QPalette::Highlight, accent);
  p.setColor(QPalette::HighlightedText, Qt::white);
  p.setColor(QPalette::Link, s.dark ? accent.lighter(140) : accent);
  p.setColor(QPalette::ToolTipBase, s.dark ? bg.lighter(160) : QColor(0xff, 0xff, 0xe1));
  p.setColor(QPalette::ToolTipText, ink);
  p.setColor(QPalette::PlaceholderText, s.dark ? QColor(0x90, 0x90, 0x90) : QColor(0x80, 0x80, 0x80));
  const QColor disabled = s.dark ? QColor(0x80, 0x80, 0x80) : QColor(0x90, 0x90, 0x90);
  for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(QPalette::Disabled, role, disabled);
  return p;
}

// The program's own look, before any style was applied.
struct originalLook_t {
  QString styleName;
  QPalette palette;
};

const originalLook_t& originalLook() {
  static const originalLook_t look{QApplication::style() ? QApplication::style()->name() : QString(),
                                   QApplication::palette()};
  return look;
}

// Sets the named style on the whole program; tells the user and returns false when it cannot.
bool setStyle(const std::string& styleName) {
  const originalLook_t& original = originalLook();
  QStyle* style = nullptr;
  QPalette palette;
  if (styleName == defaultThemeName) {
    style = QStyleFactory::create(original.styleName);
    // The log-out must always get back to a plain look, even from a style the factory lost.
    if (!style) style = QStyleFactory::create("Fusion");
    palette = original.palette;
  } else if (const styleSpec_t* spec = findStyle(styleName)) {
    style = QStyleFactory::create("Fusion");
    palette = paletteFor(*spec);
  }
  if (!style) {
    showMessageBox("", "Cannot set the style \"" + styleName + "\"", MsgIcon::Error);
    return false;
  }
  QApplication::setStyle(style);
  QApplication::setPalette(palette);
  return true;
}

bool equalsIgnoringCase(const std::string& a, const std::string& b) {
  return QString::compare(toQ(a), toQ(b), Qt::CaseInsensitive) == 0;
}

}  // namespace

void addTheme(const std::string& name, bool dark, bool hd) { themeTable.push_back({name, dark, hd}); }

void initialiseThemes() {
  themeTable.clear();
  addTheme("Windows Standard (default)", false, false);
  for (const styleSpec_t& s : kStyles) addTheme(s.name, s.dark, s.hd);
}

int findTheme(const std::string& name) {
  if (name.empty() || equalsIgnoringCase(name, defaultThemeName)) return 0;
  for (size_t i = 0; i < themeTable.size(); ++i)
    if (equalsIgnoringCase(themeTable[i].name, name)) return static_cast<int>(i);
  return -1;
}

bool applyTheme(const std::string& name) {
  const std::string wanted = name.empty() ? std::string(defaultThemeName) : name;
  const int index = findTheme(wanted);
  if (index < 0) return false;
  // Row 0 stands for the default look, whatever its display text; other rows by their own name.
  const std::string styleName = index == 0 ? std::string(defaultThemeName) : themeTable[index].name;
  if (!setStyle(styleName)) return false;
  currentThemeIndex = index;
  return true;
}

bool isCurrentThemeDark() {
  if (currentThemeIndex < 0 || currentThemeIndex >= static_cast<int>(themeTable.size())) return false;
  return themeTable[currentThemeIndex].dark;
}

}  // namespace themes

namespace themes {

std::string loadOperatorTheme() {
  const int operatorId = currentOperator.getOperatorId();
  if (operatorId == -1) return {};
  if (!mainDatabaseIsOpen()) return {};
  DataSet ds;
  if (!DataModule_SQLServer->RunSelectQuery(
          ds, "EXEC sp_operators_selectOperatorTheme @operatorId=" + std::to_string(operatorId)))
    return {};
  if (ds.isEmpty()) return {};
  return ds.fieldByName("ThemeName").asString();
}

void saveOperatorTheme(const std::string& name) {
  const int operatorId = currentOperator.getOperatorId();
  if (operatorId == -1) return;
  if (!mainDatabaseIsOpen()) return;
  DataModule_SQLServer->RunExecQuery("EXEC sp_operators_updateOperatorTheme @operatorId=" +
                                     std::to_string(operatorId) + ", @themeName='" +
                                     escapeSqlText(name) + "'");
}

}  // namespace themes
