#pragma once
// Colours as the window toolkit encodes them (0x00BBGGRR, or a system colour 0xFF0000nn that
// stands for a colour of the desktop's palette), and a drop-down list that chooses one: the
// sixteen standard colours and the system colours by name. A colour that is neither (set by
// setColour) is offered as itself at the top of the list and read back unchanged.
#include <QColor>
#include <QComboBox>
#include <QPalette>

#include <cstdint>
#include <string>
#include <vector>

// The colour that a toolkit colour shows as: a plain colour by its bytes, a system colour by
// the palette's role for it (the button face for a system colour not named in the list).
QColor toolkitColour(std::uint32_t colour, const QPalette& palette);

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

  // Selects the colour's entry; a colour not in the list gets an entry of its own first.
  void setColour(std::uint32_t colour);
  // The selected entry's colour; 0 (black) when none is selected.
  std::uint32_t colour() const;

 signals:
  void colourChanged(std::uint32_t colour);

 private:
  void addEntry(std::uint32_t colour, const QString& name, int at = -1);
  int customIndex_ = -1;  // the entry of a colour outside the list, -1 without one
};
