#pragma once
// The Quick Find or Add Address dialog: the one place where other screens find an address, and
// with it a contact, by typing a part of the name, address or post code or a contact number,
// or add a new contact on the spot.
//
//   TForm_AddressPicker picker(owner);
//   picker.initialise("Drop Address");
//   showModal(picker);
//   const int addressId = picker.getSelectedAddressId();  // -1 when cancelled
#include <QColor>
#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTimer;
class QToolButton;
class QTreeWidget;
class QWidget;
class TFrame_TopBar;

// One row of the result list: the address it stands for and the colour it is drawn in.
struct addressesListViewEntryData_t {
  int addressId = -1;
  QColor textColour;
};

// One row of a search's result, read before the list is filled.
struct addressListViewEntry_t {
  int addressId = -1;
  std::string addressIdText;
  std::string nameAndAddress;
  std::string contactTypeName;
  std::string contactNumberText;
  bool flagged = false;
};

class TForm_AddressPicker : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_AddressPicker(QWidget* owner = nullptr);
  ~TForm_AddressPicker() override;

  // Prepares the dialog for one use; the purpose heads it ("Search for " and the purpose).
  void initialise(const std::string& purpose);
  // The picked or newly added address; -1 when cancelled or closed without a choice.
  int getSelectedAddressId() const { return selectedAddressId; }

  // The handlers of the buttons and the list; tests and hosts may call them directly.
  void findAddresses(bool byContactNumber);
  void SearchButtonClick();
  void FindContactNumberClick();
  void ListClick();
  void pickHighlightedAddress();
  void AddContactClick();
  void AddAtSameAddressClick();
  void DuplicateContactClick();
  void ScanContactClick();
  void ViewContactClick();
  void CancelClick();

  // The wait after a change of the search text before a search as you type starts.
  static constexpr int kTypingQuietMs = 250;

  // The contact scan dialog in a mode (1 finds a contact): the contact found, -1 when none.
  using ContactScanOpener = std::function<int(QWidget* owner, int mode)>;
  // The contact editor on a contact, shown modally.
  using ContactEditorOpener = std::function<void(QWidget* owner, int contactId)>;
  // Registered by those dialogs' code; pickers made afterwards show Scan Contact and enable
  // View Contact.
  static void setContactScanOpener(ContactScanOpener opener);
  static void setContactEditorOpener(ContactEditorOpener opener);
  // Makes Change Address of the address reference frame open this dialog.
  static void registerWithAddressFrame();

  TFrame_TopBar* Frame_TopBar1 = nullptr;
  QTabWidget* RzPageControl1 = nullptr;
  QWidget* TabSheet_Search = nullptr;
  QWidget* TabSheet_Settings = nullptr;
  QComboBox* ComboBox_MatchField = nullptr;
  QLineEdit* Edit_SearchText = nullptr;
  QPushButton* Button_Search = nullptr;
  QLabel* Label_PressSearch = nullptr;
  QComboBox* ComboBox_SortBy = nullptr;
  QLineEdit* Edit_ContactNumber = nullptr;
  QPushButton* Button_FindContactNumber = nullptr;
  QTreeWidget* ListView_Addresses = nullptr;
  QLabel* Label_ResultsInfo = nullptr;
  QLabel* Label_ContactNotes = nullptr;
  QPlainTextEdit* Memo_ContactNotes = nullptr;
  QToolButton* SpeedButton_ScanContact = nullptr;
  QToolButton* SpeedButton_ViewContact = nullptr;
  QToolButton* SpeedButton_AddContact = nullptr;
  QToolButton* SpeedButton_AddContact_SelectedAddress = nullptr;
  QToolButton* SpeedButton_DuplicateContact = nullptr;
  QToolButton* SpeedButton_PickAddress = nullptr;
  QToolButton* SpeedButton_Cancel = nullptr;
  QSpinBox* SpinEdit_searchMinTypedCharacters = nullptr;
  QLabel* Label_searchMinTypedCharacters = nullptr;
  QCheckBox* CheckBox_SearchAsYouType = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  void applySearchSettings();
  void updateSearchPrompt();
  void searchTextChanged();
  void clearResults();
  int getHighlightedAddressId() const;
  void setContactButtonsEnabled(bool enabled);
  void addContactWithAddress(const std::string& address, const std::string& postCode);
  // Shows the Add Contact dialog made and prepared by prepare; a saved contact closes the picker
  // with its first address.
  void runContactAdd(const std::function<void(class TForm_ContactAdd&)>& prepare);
  void showResult(const std::string& text, const QColor& colour);
  void fillList(const std::vector<addressListViewEntry_t>& rows, int search);

  int selectedAddressId = -1;
  int searchCounter = 0;
  std::vector<addressesListViewEntryData_t> rowData;
  QTimer* typingTimer = nullptr;
};
