#pragma once
// The postcode lookup: the addresses of a typed post code in the postcode database, one chosen.
//
//   TForm_LookupAddress lookup(owner);
//   lookup.initialise(postCode);            // searches at once when the text is not empty
//   showModal(lookup);
//   if (lookup.wasSelected()) use(lookup.getSelectedRecord());
#include <QDialog>

#include <optional>
#include <string>
#include <vector>

#include "contacts/paf.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

class TForm_LookupAddress : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_LookupAddress(QWidget* owner = nullptr);

  // Clears the choice and the list, puts the text in the post code box and searches when the
  // text is not empty.
  void initialise(const std::string& postCode);
  void setPostcode(const std::string& postCode) { initialise(postCode); }
  bool wasSelected() const { return selected_; }
  bool wasAddressSelected() const { return wasSelected(); }
  paf::PAFRecord_t getSelectedRecord() const { return selectedRecord_; }
  paf::PAFRecord_t getSelectedAddress() const { return getSelectedRecord(); }

  // Shown modally over owner on the post code: the address chosen, or nothing.
  static std::optional<paf::PAFRecord_t> lookup(QWidget* owner, const std::string& postCode);
  // Registers lookup with the address dialogs' "Lookup Address".
  static void registerWithAddressDialogs();

  void Button_SearchClick();
  void Button_OKClick();
  void Button_CancelClick();

  QLabel* Label_Postcode = nullptr;
  QLineEdit* Edit_Postcode = nullptr;
  QPushButton* Button_Search = nullptr;
  QTreeWidget* ListView_Addresses = nullptr;
  QPushButton* Button_OK = nullptr;
  QPushButton* Button_Cancel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::vector<paf::PAFRecord_t> records_;
  paf::PAFRecord_t selectedRecord_;
  bool selected_ = false;
};
