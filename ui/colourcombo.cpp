#include "ui/colourcombo.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>

#include <cstdio>

#include "platform/modal.h"

namespace {

constexpr std::uint32_t kSystem = 0xFF000000u;

struct SystemRole {
  unsigned index;
  QPalette::ColorGroup group;
  QPalette::ColorRole role;
};

// The palette role that stands for each system colour the list offers.
constexpr SystemRole kSystemRoles[] = {
    {0, QPalette::Active, QPalette::Mid},                   // scroll bar
    {1, QPalette::Active, QPalette::Dark},                  // desktop background
    {2, QPalette::Active, QPalette::Highlight},             // active caption
    {3, QPalette::Inactive, QPalette::Highlight},           // inactive caption
    {4, QPalette::Active, QPalette::Window},                // menu
    {5, QPalette::Active, QPalette::Base},                  // window
    {6, QPalette::Active, QPalette::Shadow},                // window frame
    {7, QPalette::Active, QPalette::WindowText},            // menu text
    {8, QPalette::Active, QPalette::Text},                  // window text
    {9, QPalette::Active, QPalette::HighlightedText},       // caption text
    {10, QPalette::Active, QPalette::Button},               // active border
    {11, QPalette::Inactive, QPalette::Button},             // inactive border
    {12, QPalette::Active, QPalette::Dark},                 // application work space
    {13, QPalette::Active, QPalette::Highlight},            // highlight
    {14, QPalette::Active, QPalette::HighlightedText},      // highlighted text
    {15, QPalette::Active, QPalette::Button},               // button face
    {16, QPalette::Active, QPalette::Dark},                 // button shadow
    {17, QPalette::Disabled, QPalette::Text},               // grey text
    {18, QPalette::Active, QPalette::ButtonText},           // button text
    {19, QPalette::Inactive, QPalette::HighlightedText},    // inactive caption text
    {20, QPalette::Active, QPalette::Light},                // button highlight
    {21, QPalette::Active, QPalette::Shadow},               // 3D dark shadow
    {22, QPalette::Active, QPalette::Midlight},             // 3D light
    {23, QPalette::Active, QPalette::ToolTipText},          // info text
    {24, QPalette::Active, QPalette::ToolTipBase},          // info background
    {26, QPalette::Active, QPalette::Link},                 // hot light
    {27, QPalette::Active, QPalette::Highlight},            // gradient active caption
    {28, QPalette::Inactive, QPalette::Highlight},          // gradient inactive caption
    {29, QPalette::Active, QPalette::Highlight},            // menu highlight
    {30, QPalette::Active, QPalette::Window},               // menu bar
};

QString customName(std::uint32_t colour) {
  char text[16];
  std::snprintf(text, sizeof text, "$%08X", static_cast<unsigned>(colour));
  return QString::fromLatin1(text);
}

}  // namespace

QColor toolkitColour(std::uint32_t colour, const QPalette& palette) {
  if ((colour & kSystem) == kSystem) {
    const unsigned index = colour & 0xFFu;
    for (const SystemRole& r : kSystemRoles)
      if (r.index == index) return palette.color(r.group, r.role);
    return palette.color(QPalette::Active, QPalette::Button);
  }
  return QColor(static_cast<int>(colour & 0xFFu), static_cast<int>((colour >> 8) & 0xFFu),
                static_cast<int>((colour >> 16) & 0xFFu));
}

std::uint32_t toolkitColourOf(const QColor& colour) {
  return static_cast<std::uint32_t>(colour.red()) | (static_cast<std::uint32_t>(colour.green()) << 8) |
         (static_cast<std::uint32_t>(colour.blue()) << 16);
}

const std::vector<ColourComboEntry>& colourComboEntries() {
  static const std::vector<ColourComboEntry> entries = {
      {0x000000, "Black"},
      {0x000080, "Maroon"},
      {0x008000, "Green"},
      {0x008080, "Olive"},
      {0x800000, "Navy"},
      {0x800080, "Purple"},
      {0x808000, "Teal"},
      {0x808080, "Grey"},
      {0xC0C0C0, "Silver"},
      {0x0000FF, "Red"},
      {0x00FF00, "Lime"},
      {0x00FFFF, "Yellow"},
      {0xFF0000, "Blue"},
      {0xFF00FF, "Fuchsia"},
      {0xFFFF00, "Aqua"},
      {0xFFFFFF, "White"},
      {kSystem | 0, "Scroll Bar"},
      {kSystem | 1, "Desktop Background"},
      {kSystem | 2, "Active Caption"},
      {kSystem | 3, "Inactive Caption"},
      {kSystem | 4, "Menu"},
      {kSystem | 5, "Window"},
      {kSystem | 6, "Window Frame"},
      {kSystem | 7, "Menu Text"},
      {kSystem | 8, "Window Text"},
      {kSystem | 9, "Caption Text"},
      {kSystem | 10, "Active Border"},
      {kSystem | 11, "Inactive Border"},
      {kSystem | 12, "Application Work Space"},
      {kSystem | 13, "Highlight"},
      {kSystem | 14, "Highlight Text"},
      {kSystem | 15, "Button Face"},
      {kSystem | 16, "Button Shadow"},
      {kSystem | 17, "Grey Text"},
      {kSystem | 18, "Button Text"},
      {kSystem | 19, "Inactive Caption Text"},
      {kSystem | 20, "Button Highlight"},
      {kSystem | 21, "3D Dark Shadow"},
      {kSystem | 22, "3D Light"},
      {kSystem | 23, "Info Text"},
      {kSystem | 24, "Info Background"},
      {kSystem | 26, "Hot Light"},
      {kSystem | 27, "Gradient Active Caption"},
      {kSystem | 28, "Gradient Inactive Caption"},
      {kSystem | 29, "Menu Highlight"},
      {kSystem | 30, "Menu Bar"},
  };
  return entries;
}

ColourCombo::ColourCombo(QWidget* parent) : ColourCombo(colourComboEntries(), false, parent) {}

ColourCombo::ColourCombo(const std::vector<ColourComboEntry>& entries, bool customEntry, QWidget* parent)
    : QComboBox(parent) {
  setEditable(false);
  for (const ColourComboEntry& e : entries) addEntry(e.colour, QString::fromLatin1(e.name));
  if (customEntry) {
    addItem("Custom...");
    pickerIndex_ = count() - 1;
    // activated: a choice by the user; code selecting entries never opens the dialog.
    connect(this, &QComboBox::activated, this, [this](int index) {
      if (index == pickerIndex_) pickCustomColour();
    });
  }
  lastIndex_ = currentIndex();
  connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index == pickerIndex_) return;  // passing; the dialog decides
    lastIndex_ = index;
    emit colourChanged(colour());
  });
}

void ColourCombo::pickCustomColour() {
  QColorDialog dialog(toolkitColour(lastIndex_ >= 0 ? static_cast<std::uint32_t>(itemData(lastIndex_).toULongLong()) : 0,
                                    palette()),
                      this);
  dialog.setObjectName("ColorDialog");
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  const bool accepted = showModal(dialog) == QDialog::Accepted;
  {
    // Back on the entry chosen before, which still holds the colour: nothing changed yet.
    const QSignalBlocker quiet(this);
    setCurrentIndex(lastIndex_);
  }
  if (!accepted) return;
  const QColor picked = dialog.selectedColor().isValid() ? dialog.selectedColor() : dialog.currentColor();
  setColour(toolkitColourOf(picked));
}

void ColourCombo::addEntry(std::uint32_t colour, const QString& name, int at) {
  QPixmap swatch(16, 12);
  swatch.fill(toolkitColour(colour, palette()));
  {
    QPainter painter(&swatch);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, swatch.width() - 1, swatch.height() - 1);
  }
  const QVariant data = QVariant::fromValue(static_cast<qulonglong>(colour));
  if (at < 0)
    addItem(QIcon(swatch), name, data);
  else
    insertItem(at, QIcon(swatch), name, data);
}

void ColourCombo::setColour(std::uint32_t colour) {
  int index = -1;
  for (int i = 0; i < count(); ++i)
    if (i != customIndex_ && i != pickerIndex_ && itemData(i).toULongLong() == colour) {
      index = i;
      break;
    }
  if (index < 0) {
    const QSignalBlocker quiet(this);
    if (customIndex_ >= 0) {
      removeItem(customIndex_);
      if (pickerIndex_ > customIndex_) --pickerIndex_;
    }
    if (pickerIndex_ >= 0) {
      // Before "Custom...", under the name the colour dialog gives its colours.
      customIndex_ = pickerIndex_;
      addEntry(colour, "Custom", customIndex_);
      ++pickerIndex_;
    } else {
      customIndex_ = 0;
      addEntry(colour, customName(colour), 0);
    }
    index = customIndex_;
  }
  setCurrentIndex(index);
}

std::uint32_t ColourCombo::colour() const {
  int i = currentIndex();
  if (i == pickerIndex_) i = lastIndex_;
  return i < 0 ? 0u : static_cast<std::uint32_t>(itemData(i).toULongLong());
}
