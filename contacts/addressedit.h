#pragma once
// The address dialog: a further address of an existing contact ("New Address") or one of its
// addresses corrected ("Edit Address"). The fields are checked against the minimum lengths of
// the contact's type; Save writes the row with its composed name and address texts and the
// audit columns. A new address is inserted without a SortOrder (the column's default 0), so it
// comes first until the contact's addresses are renumbered.
//
//   TForm_AddressEdit dialog(owner);
//   if (dialog.loadAddress(addressId, contactId)) showModal(dialog);   // -1: a new address
//   if (dialog.wasSaved()) use(dialog.getAddressId());
#include <QDialog>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "contacts/paf.h"
#include "ui/comboboxdata.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class RecordEditor;
class TFrame_TopBar;
class TFrame_Validate;

class TForm_AddressEdit : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_AddressEdit(QWidget* owner = nullptr);
  ~TForm_AddressEdit() override;

  // Prepares the dialog for the address (-1: a new address of the contact, prefilled from the
  // contact's primary address) and clears the saved flag. False, after "Address Not Found", when
  // the address is not there; the dialog then closes as soon as it is shown, writing nothing.
  bool loadAddress(int addressId, int contactId);
  bool wasSaved() const { return saved_; }
  // The edited address, or the new one's id once it is saved; -1 before.
  int getAddressId() const { return addressId_; }
  int getContactId() const { return contactId_; }
  bool isEditing() const { return editing_; }

  // ---- Handlers ----
  // "Click here to create a new address for this contact": the edits are dropped and the dialog
  // becomes "New Address" for the same contact.
  void Label_EditWarningLinkClick();
  void Button_LookUpAddressClick();
  // Trims, validates, composes and writes the row; closes the dialog once it is stored.
  void Button_SaveClick();
  void Button_CancelClick();

  // The postcode lookup dialog, shown modally on a post code: the address chosen, or nothing.
  using AddressLookupOpener =
      std::function<std::optional<paf::PAFRecord_t>(QWidget* owner, const std::string& postCode)>;
  // Registered by the lookup dialog's code; loadAddress enables Lookup Address while one is
  // registered and the postcode database is enabled.
  static void setAddressLookupOpener(AddressLookupOpener opener);
  // Makes this dialog the address reference frame's address editor; registered once at start.
  static void registerWithAddressFrame();

  TFrame_TopBar* Frame_TopBar1 = nullptr;
  QLabel* Label_PrimaryNameMessage = nullptr;
  QLineEdit* DBEdit_Title = nullptr;
  QLineEdit* DBEdit_FirstName = nullptr;
  QLineEdit* DBEdit_Surname = nullptr;
  QLineEdit* DBEdit_CompanyName = nullptr;
  QPlainTextEdit* DBMemo_Address = nullptr;
  QLineEdit* DBEdit_PostCode = nullptr;
  QComboBox* DBLookupComboBox_Region = nullptr;
  TFrame_Validate* Frame_Validate_Title = nullptr;
  TFrame_Validate* Frame_Validate_FirstName = nullptr;
  TFrame_Validate* Frame_Validate_Surname = nullptr;
  TFrame_Validate* Frame_Validate_CompanyName = nullptr;
  TFrame_Validate* Frame_Validate_Address = nullptr;
  TFrame_Validate* Frame_Validate_PostCode = nullptr;
  QWidget* Panel_EditWarning = nullptr;
  QLabel* Label_EditWarningText = nullptr;
  QLabel* Label_EditWarningLink = nullptr;
  QPushButton* Button_LookUpAddress = nullptr;
  QPushButton* Button_Save = nullptr;
  QPushButton* Button_Cancel = nullptr;
  QStatusBar* StatusBar1 = nullptr;
  QLabel* StatusBar1_Panel1 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  void setUpValidation();
  void prefillFromPrimaryAddress();
  // Shows the row's fields in the controls.
  void showRow();
  void closeRow();

  std::unique_ptr<RecordEditor> record_;
  ComboBoxData regions_;
  int addressId_ = -1;
  int contactId_ = -1;
  bool editing_ = false;
  bool saved_ = false;
  bool found_ = false;
};

// Shows the dialog modally on the address of the contact (-1: a new address), owned by the owner:
// the saved address's id, or nothing when it was not saved.
std::optional<int> editAddress(QWidget* owner, int addressId, int contactId);
