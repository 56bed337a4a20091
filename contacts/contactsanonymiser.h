#pragma once
// The contacts anonymiser ("Contacts Anonymiser"): blanks out, for good, the personal data of
// contacts chosen in the contacts manager, as the organisation's GDPR options (GDPROptions) say.
// The manager hands it the address rows selected there; it keeps one row per contact, leaves
// out companies and Gift Aid donors when the options ask it to, draws in red the contacts that
// interacted recently and, after a Yes/No question and the operator's own login number,
// anonymises the contacts selected in its list:
//
//   TForm_ContactsAnonymiser anonymiser(manager);
//   for (each selected address row) anonymiser.addContactRow(contactId, number, ...);
//   anonymiser.prepareList();
//   showModal(anonymiser);
//   if (anonymiser.wasAnonymised()) reload();
//
// Names, phone, mobile, alternate phone and email always go; addresses, post codes, company
// names, the restricted data, the notes and the documents as the options say; the GDPR status
// changes when they ask.
// The contact number, type and Gift Aid donor type stay under every option.
// Each contact is one transaction: its updates and its documents' rows are written together or
// not at all, and the documents' stored files go once it has committed. The contacts anonymised
// are exactly those selected when the operator answered the question; the list is disabled
// while they are done. A contact that could not be done keeps its data and its row, and is named
// with the reason in a messages list at the end.
#include <QColor>
#include <QDialog>

#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "values/datetime.h"

class QLabel;
class QProgressBar;
class QPushButton;
class RecordListView;

// One listed contact.
struct contactsAnomyniserRecord {
  int contactId = -1;
  int contactNumber = 0;
  DateTime lastInteractionDate;
  int lastInteractionType = 0;
  std::string fullNames;     // of the offered address rows, joined by ", "
  std::string companyNames;  // the same for the other three
  std::string addressTexts;
  std::string postCodes;
  std::string contactTypeName;  // of the first offered row
  bool giftAidDonor = false;    // the first offered row's donor type is 3
  bool recentInteraction = false;
};

// One row of the list; the row's payload is the entry's position.
struct contactAnonymiserListViewEntry_t {
  int contactId = -1;
  QColor fontColour;
};

class TForm_ContactsAnonymiser : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_ContactsAnonymiser(QWidget* owner = nullptr);
  ~TForm_ContactsAnonymiser() override;

  // Offers one selected address row of the contacts manager; rows of a contact already taken
  // join its record.
  void addContact(int contactId, int contactNumber, DateTime lastInteractionDate, int lastInteractionType,
                  const std::string& fullName, const std::string& companyName, const std::string& addressLine,
                  const std::string& postCode, const std::string& contactTypeName, int giftAidDonorTypeId);
  void addContactRow(int contactId, int contactNumber, DateTime lastInteractionDate, int lastInteractionType,
                     const std::string& fullName, const std::string& companyName, const std::string& addressLine,
                     const std::string& postCode, const std::string& contactTypeName, int giftAidDonorTypeId) {
    addContact(contactId, contactNumber, lastInteractionDate, lastInteractionType, fullName, companyName, addressLine,
               postCode, contactTypeName, giftAidDonorTypeId);
  }
  // Clears the result, shows the options summary and fills the list.
  void initialise();
  void prepareList() { initialise(); }
  // True once an anonymising run was confirmed.
  bool wasAnonymised() const { return anonymisedAny; }

  const std::vector<contactsAnomyniserRecord>& getRecords() const { return records; }
  int getSkippedCompanyRows() const { return skippedCompanyRows; }
  int getSkippedGiftAidDonorRows() const { return skippedGiftAidDonorRows; }
  int getRecentContactCount() const { return recentContactCount; }

  // Anonymises the contact in one transaction by the options; false with the reason, and
  // nothing of it kept, when a statement failed or one of its documents could not be deleted.
  bool anonymiseContact(int contactId, std::string& reason);

  // The present moment the age limit counts back from; unset, the clock. For tests.
  static void setClock(std::function<DateTime()> clock);

  // ---- Handlers of the form ----
  void FormShow();
  void FormClose();
  void Button_CloseClick();
  void Button_SelectAllClick();
  void Button_AnonymiseSelectedContactsClick();
  void ListView1DblClick();
  void ListView1SelectItem();

  QLabel* Panel_TopWarining = nullptr;
  QLabel* Label_OptionsSummary = nullptr;
  QLabel* Label_RemoveContactNames_Desc = nullptr;
  QLabel* Label_RemoveContactNames = nullptr;
  QLabel* Label_RemoveContactAddresses_Desc = nullptr;
  QLabel* Label_RemoveContactAddresses = nullptr;
  QLabel* Label_RemoveContactPostCodes_Desc = nullptr;
  QLabel* Label_RemoveContactPostCodes = nullptr;
  QLabel* Label_RemoveContactCompanyNames_Desc = nullptr;
  QLabel* Label_RemoveContactCompanyNames = nullptr;
  QLabel* Label_RemoveContactRestrictedData_Desc = nullptr;
  QLabel* Label_RemoveContactRestrictedData = nullptr;
  QLabel* Label_RemoveContactNotes_Desc = nullptr;
  QLabel* Label_RemoveContactNotes = nullptr;
  QLabel* LabelDeleteContactAttachments_Desc = nullptr;
  QLabel* LabelDeleteContactAttachments = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label_SkipCompanies = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label_SkipGiftAidDonors = nullptr;
  QLabel* Label_CompaniesDefinitionWarning = nullptr;
  QLabel* Label_NewGDPRStatus = nullptr;
  QLabel* Label_OneRowPerContactWarning = nullptr;
  RecordListView* ListView1 = nullptr;
  QLabel* Label_SelectedCount = nullptr;
  QLabel* Label_ResultsInfo = nullptr;
  QPushButton* Button_SelectAll = nullptr;
  QPushButton* Button_AnonymiseSelectedContacts = nullptr;
  QLabel* Label_Progress = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QPushButton* Button_Close = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  void loadGDPROptions();
  int findRecord(int contactId) const;
  bool isCompanyContact(int contactId);
  static std::string optionText(bool option);
  void showOptionsSummary();
  void fillList();
  void clearList();
  void showSelectedCount();
  // The contact ids of the selected rows, top to bottom.
  std::vector<int> selectedContactIds() const;

  std::vector<contactsAnomyniserRecord> records;
  std::unordered_map<int, int> recordPositions;  // contact id to its position in records
  std::vector<contactAnonymiserListViewEntry_t> listEntries;
  std::unordered_set<int> companyContactIds;
  bool companyContactsLoaded = false;
  bool optionsLoaded = false;
  bool anonymisedAny = false;
  bool warningsPending = true;
  int skippedCompanyRows = 0;
  int skippedGiftAidDonorRows = 0;
  int recentContactCount = 0;

  // The GDPR options, as GDPROptions names them; until they are read, the values used when the
  // options row is missing.
  bool RemoveContactAddress = false;
  bool RemoveContactPostCode = false;
  bool RemoveContactCompanyName = false;
  bool RemoveContactRestrictedData = false;
  bool RemoveContactNotes = false;
  bool DeleteContactAttachments = false;
  bool DontAnonymiseCompanies = true;
  bool DontAnonymiseGiftAidDonors = true;
  bool ChangeContactGDPRStatus = false;
  int fkNewContactGDPRStatusId = 1;
  int DefaultContactsInteractionAgeDays = 1460;
};
