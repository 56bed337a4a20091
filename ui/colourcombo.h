#pragma once
// Colours as the window toolkit encodes them (0x00BBGGRR, or a system colour 0xFF0000nn that
// stands for a colour of the desktop's palette), and a drop-down list that chooses one: the
// sixteen standard colours and the system colours by name, or a list of its own. A colour that
// is in none of its entries (set by setColour) is offered as itself and read back unchanged: at
// the top of the list, or, in a list with a "Custom..." entry, as "Custom" before that entry.
// "Custom..." opens the colour dialog (through the modal seam); its colour becomes "Custom".
#include <QColor>
#include <QComboBox>
#include <QPalette>

#include <cstdint>
#include <string>
#include <vector>

// The colour that a toolkit colour shows as: a plain colour by its bytes, a system colour by
// the palette's role for it (the button face for a system colour not named in the list).
QColor toolkitColour(std::uint32_t colour, const QPalette& palette);
// The toolkit's encoding of a plain colour: 0x00BBGGRR.
std::uint32_t toolkitColourOf(const QColor& colour);

struct ColourComboEntry {
  std::uint32_t colour;
  const char* name;
};
// The standard colours, then the system colours, in the list's order.
const std::vector<ColourComboEntry>& colourComboEntries();

class ColourCombo : public QComboBox {
  Q_OBJECT
 public:
  explicit ColourCombo(QWidget* parent = nullptr);
  // The entries given, in their order, then "Custom..." when customEntry is true.
  ColourCombo(const std::vector<ColourComboEntry>& entries, bool customEntry, QWidget* parent = nullptr);

  // Selects the colour's entry; a colour not in the list gets an entry of its own first.
  void setColour(std::uint32_t colour);
  // The selected entry's colour; 0 (black) when none is selected.
  std::uint32_t colour() const;

 signals:
  void colourChanged(std::uint32_t colour);

 private:
  void addEntry(std::uint32_t colour, const QString& name, int at = -1);
  void pickCustomColour();
  int customIndex_ = -1;  // the entry of a colour outside the list, -1 without one
  int pickerIndex_ = -1;  // the "Custom..." entry, -1 without one
  int lastIndex_ = -1;    // the entry chosen before "Custom..." was
};
