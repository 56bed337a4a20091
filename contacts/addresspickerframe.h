#pragma once
// The address reference frame: the embedded control through which a screen refers to one
// address of a contact. It shows the name and address with a one-line contact status beneath
// (type, number, Gift Aid donor mark, credit) and warns in red of money owed and of a flagged
// contact. Its tool bar changes, edits, clears, views, maps and refreshes the reference.
//
// Hosts call initialise before showing and read getAddressId when they save. The dialogs the
// tool bar opens are reached through openers their own code registers; a button whose opener
// is not registered is disabled.
#include <QColor>
#include <QFrame>

#include <functional>
#include <optional>
#include <string>

class QLabel;
class QPlainTextEdit;
class QToolButton;
class QWidget;

class TFrame_AddressPicker : public QFrame {
  Q_OBJECT
 public:
  explicit TFrame_AddressPicker(QWidget* owner = nullptr);

  // Stores the id (-1 becomes the "no address" placeholder), sets the title to the caption,
  // refreshes, enables the tool bar and allows changes, in that order.
  void initialise(int addressId, const std::string& caption);
  // Shows the address and its contact's status line again from the database.
  void refresh();

  int getAddressId() const { return addressId; }
  // Stores the id as given (-1 is not mapped) and refreshes.
  void setAddressId(int addressId);
  // -1 for -1, for the placeholder and for an address that no longer exists.
  int getContactId();
  // -1 for -1, the placeholder and an address without a contact.
  int getContactNumber();
  // Empty for -1, the placeholder and an address that no longer exists.
  std::string getPostCode();
  // The stored one-line name and address (the placeholder's too); empty when there is no row.
  std::string getNameAndAddress();

  // The tool bar is enabled exactly when the flag is false; nothing else changes.
  void setReadOnly(bool readOnly);
  // Whether Change Address, Clear Address and the memo's double click may replace the reference.
  void setChangeAllowed(bool allowed) { changeAllowed = allowed; }
  bool getChangeAllowed() const { return changeAllowed; }

  // The handlers of the tool bar and the memo; hosts may call them from their own.
  void ToolButton_ChangeAddressClick();
  void ToolButton_EditAddressClick();
  void ToolButton_ClearAddressClick();
  void ToolButton_ViewContactClick();
  void ToolButton_ViewMapClick();
  void ToolButton_RefreshAddressClick();
  void Memo_AddressDblClick();
  void Panel_ContactStatusMouseEnter();

  // The Quick Find or Add Address dialog, shown modally with its purpose: the chosen or added
  // address, -1 when cancelled.
  using AddressPickerOpener = std::function<int(QWidget* owner, const std::string& purpose)>;
  // The address editor on an address of a contact, shown modally: the saved address's id, or
  // nothing when it was not saved.
  using AddressEditorOpener = std::function<std::optional<int>(QWidget* owner, int addressId, int contactId)>;
  // The contact editor on a contact, shown modally: true when it saved the contact.
  using ContactEditorOpener = std::function<bool(QWidget* owner, int contactId)>;
  // Each dialog's code registers its opener; frames made afterwards enable the button.
  static void setAddressPickerOpener(AddressPickerOpener opener);
  static void setAddressEditorOpener(AddressEditorOpener opener);
  static void setContactEditorOpener(ContactEditorOpener opener);

  QLabel* Panel_Top = nullptr;
  QPlainTextEdit* Memo_Address = nullptr;
  QWidget* ToolBar1 = nullptr;
  QToolButton* ToolButton_ChangeAddress = nullptr;
  QToolButton* ToolButton_EditAddress = nullptr;
  QToolButton* ToolButton_ClearAddress = nullptr;
  QToolButton* ToolButton_ViewContact = nullptr;
  QToolButton* ToolButton_ViewMap = nullptr;
  QToolButton* ToolButton_RefreshAddress = nullptr;
  QLabel* Panel_ContactStatus = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The steps of refresh that read the database; a failed read stops them.
  void refreshFromDatabase();
  bool isNoAddress() const;
  // Enables the buttons whose dialogs are registered.
  void enableOpenerButtons();

  int addressId = 0;
  bool changeAllowed = false;
  // The colours the frame is designed with, captured when it is made; refresh puts them back
  // before it warns.
  QColor statusColor;
  QColor statusFontColor;
  QColor memoColor;
};
