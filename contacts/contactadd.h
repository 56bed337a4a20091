#pragma once
// The Add Address/Contact dialog: a new contact with its first address in one step, empty or
// copied from a template contact. The fields are checked against the chosen contact type's
// minimum lengths, scripts may veto the save or follow it, and the contact is made by
// createContact.
//
//   TForm_ContactAdd add(owner);
//   add.initialise(-1);               // or a template contact's id
//   add.setPostCode("AB1 2CD");       // optional prefills
//   showModal(add);
//   if (add.wasSaved()) use(add.getAddressId());
#include <QDialog>

#include <functional>
#include <optional>
#include <string>

#include "contacts/paf.h"
#include "ui/comboboxdata.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TFrame_TopBar;
class TFrame_Validate;

class TForm_ContactAdd : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_ContactAdd(QWidget* owner = nullptr);

  // Fills the dialog for a new contact (-1) or from the template contact, then raises
  // "onContactAddLoaded" with the dialog's window handle.
  void initialise(int templateContactId);
  void setAddress(const std::string& text);
  void setPostCode(const std::string& text);
  void setNotes(const std::string& text);
  // The postcode lookup on the post code typed: the chosen address fills company, address and
  // post code. Finds nothing while the lookup dialog is not registered.
  void lookupAddress();

  bool wasSaved() const { return saved; }
  int getContactId() const { return newContactId; }
  int getAddressId() const { return newAddressId; }

  ComboBoxData& getContactTypesComboData() { return contactTypes; }
  ComboBoxData& getHearSourcesComboData() { return hearSources; }
  // Reads the chosen contact type's minimum lengths into the indicators; nothing before
  // initialise has filled the dialog.
  void applyContactTypeValidation();

  // The Save handler: trims, validates, checks the status's user level, asks the scripts and
  // creates the contact; closes the dialog once it is created.
  void save();

  // The postcode lookup dialog, shown modally on a post code: the address chosen, or nothing.
  using AddressLookupOpener =
      std::function<std::optional<paf::PAFRecord_t>(QWidget* owner, const std::string& postCode)>;
  // Registered by the lookup dialog's code; dialogs made afterwards enable Lookup Address while
  // the postcode database is enabled.
  static void setAddressLookupOpener(AddressLookupOpener opener);

  TFrame_TopBar* Frame_TopBar1 = nullptr;
  QLineEdit* Edit_Contact_Phone = nullptr;
  QLineEdit* Edit_Contact_Mobile = nullptr;
  QLineEdit* Edit_Contact_AlternatePhone = nullptr;
  QLineEdit* Edit_Contact_Email = nullptr;
  QPlainTextEdit* Memo_Contact_Notes = nullptr;
  QComboBox* ComboBox_GiftAidDonorType = nullptr;
  QLineEdit* Edit_DefaultInvoiceRef = nullptr;
  QComboBox* ComboBox_ContactType = nullptr;
  QComboBox* ComboBox_ContactStatus = nullptr;
  QComboBox* ComboBox_HearSource = nullptr;
  QComboBox* ComboBox_GDPRStatus = nullptr;
  QLineEdit* Edit_Title = nullptr;
  QLineEdit* Edit_FirstName = nullptr;
  QLineEdit* Edit_Surname = nullptr;
  QLineEdit* Edit_CompanyName = nullptr;
  QPlainTextEdit* Memo_Address = nullptr;
  QLineEdit* Edit_PostCode = nullptr;
  QComboBox* ComboBox_Region = nullptr;
  QPushButton* Button_LookUpAddress = nullptr;
  TFrame_Validate* Frame_Validate_Title = nullptr;
  TFrame_Validate* Frame_Validate_FirstName = nullptr;
  TFrame_Validate* Frame_Validate_Surname = nullptr;
  TFrame_Validate* Frame_Validate_CompanyName = nullptr;
  TFrame_Validate* Frame_Validate_Address = nullptr;
  TFrame_Validate* Frame_Validate_PostCode = nullptr;
  TFrame_Validate* Frame_Validate_Phone = nullptr;
  TFrame_Validate* Frame_Validate_Mobile = nullptr;
  TFrame_Validate* Frame_Validate_AlternatePhone = nullptr;
  QLabel* Label_TemplateWarning = nullptr;
  QLabel* Label_GiftAidNote = nullptr;
  QPushButton* Button_Save = nullptr;
  QPushButton* Button_Cancel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void loadLists();
  void loadTemplate(int contactId);
  void validateAll();

  bool loaded = false;
  bool saved = false;
  int newContactId = -1;
  int newAddressId = -1;
  ComboBoxData regions;
  ComboBoxData contactTypes;
  ComboBoxData contactStatuses;
  ComboBoxData gdprStatuses;
  ComboBoxData hearSources;
  ComboBoxData giftAidDonorTypes;
};
