#pragma once
// Choosing VAT codes where prices are edited: a read-only VAT code with a "Change" button that
// may ask for the right to change VAT codes, a VAT code drop-down list (optionally headed by
// the follow-default entry, id -1), and the dialog around that list which "Change" opens. The
// codes come from the VAT code cache; the host form reads the chosen id when it saves.
#include <QDialog>
#include <QFrame>

#include <string>

#include "ui/comboboxdata.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TFrame_VatCode : public QFrame {
  Q_OBJECT
 public:
  explicit TFrame_VatCode(QWidget* parent = nullptr);

  // Keeps and shows the id (-1 follows the default code); requireRight makes "Change" ask for
  // the right to change VAT codes.
  void setVatCodeId(int vatCodeId, bool requireRight);
  int getVatCodeId() const { return vatCodeId; }

  // "Change": the right (with the one-action override) when required, then the picker. A host
  // that follows the change connects its own slot to Button1 after making the frame; that slot
  // runs after this one and reads getVatCodeId.
  void Button1Click();

  QLabel* Label_VatCode = nullptr;
  QLineEdit* Edit_VatCode = nullptr;
  QPushButton* Button1 = nullptr;

 private:
  void showVatCode();

  int vatCodeId = -1;
  bool requireRight = true;
};

class TFrame_VatCodePicker : public QFrame {
  Q_OBJECT
 public:
  explicit TFrame_VatCodePicker(QWidget* parent = nullptr);

  // Lists the cached codes by their descriptions in id order, headed by the follow-default
  // entry when asked, and selects vatCodeId; an id without an entry leaves the first selected.
  void loadVatCodes(int vatCodeId, bool withFollowDefault);
  // The selected entry's id; -1 for none and for the follow-default entry.
  int getVatCodeId() const;

  QLabel* Label_VatCode = nullptr;
  QComboBox* ComboBox_VatCode = nullptr;

 private:
  ComboBoxData vatCodes;
};

class TForm_VatCodePicker : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_VatCodePicker(QWidget* owner = nullptr);

  // Captions the dialog, lists the codes without the follow-default entry with vatCodeId
  // selected, and clears the picked mark.
  void setup(const std::string& caption, int vatCodeId);
  bool wasPicked() const { return picked; }
  int getVatCodeId() const;

  void Button_OKClick();
  void Button_CancelClick();

  TFrame_VatCodePicker* Frame_VatCodePicker1 = nullptr;
  QPushButton* Button_OK = nullptr;
  QPushButton* Button_Cancel = nullptr;

 private:
  bool picked = false;
};
