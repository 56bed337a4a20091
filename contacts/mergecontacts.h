#pragma once
// Merging contacts ("Merge Contacts - Select Destination Contact"): the contacts chosen in the
// contacts manager are listed, the operator highlights the one that stays (the destination) and
// merges the others into it. "Merge Contacts Only" gives the destination the others' addresses as
// they are; "Merge Contacts and Addresses" folds every address of the others into the
// destination's primary address (mergeAddressInto) and is refused when the destination has no
// address. Either way the others' documents and credit transactions move to the destination,
// its credit balance and outstanding total are stored again, its addresses are renumbered and
// the others are deleted (only the destination's notes survive).
//
//   TForm_MergeContacts merge(owner);
//   merge.initialise(contactIds);      // one id per selected row, in list order, no repeats
//   showModal(merge);
//   if (merge.wasMerged()) reload();
//
// The whole merge is one transaction: a statement the database refuses undoes all of it, the
// reason is shown and wasMerged() stays false. The activity lines go once it has committed.
#include <QDialog>

#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class RecordListView;
class TFrame_TopBar;

class TForm_MergeContacts : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_MergeContacts(QWidget* owner = nullptr);
  ~TForm_MergeContacts() override;

  // Lists the contacts in the order given (a row's key is its contact id) and shows the
  // different-types warning when a contact's type differs from the one before it.
  void initialise(const std::vector<int>& contactIds);
  // True once a merge was carried out.
  bool wasMerged() const { return merged; }
  bool hasDifferentTypes() const { return differentTypes; }
  const std::vector<int>& getContactIds() const { return contactIds; }

  // Memo_Notes shows the highlighted contact's notes; empty when no row is highlighted.
  void showSelectedNotes();
  // The merge into the highlighted contact; true when it was carried out.
  bool mergeContacts(bool withAddresses);

  // ---- Handlers of the form ----
  void RzListView_ContactsChange();
  void Button_MergeContactsOnlyClick();
  void Button_MergeContactsAndAddressesClick();
  void Button_CancelClick();
  void FormClose();
  void Timer1Timer();

  TFrame_TopBar* Frame_TopBar1 = nullptr;
  QLabel* Label_Contacts = nullptr;
  QLabel* Label1 = nullptr;
  RecordListView* RzListView_Contacts = nullptr;
  QLabel* Label_Notes = nullptr;
  QPlainTextEdit* Memo_Notes = nullptr;
  QLabel* Label_NotesWarning = nullptr;
  QLabel* Label_DifferentTypesWarning = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QPushButton* Button_MergeContactsOnly = nullptr;
  QPushButton* Button_MergeContactsAndAddresses = nullptr;
  QPushButton* Button_Cancel = nullptr;
  QTimer* Timer1 = nullptr;

 protected:
  void done(int result) override;

 private:
  // The contact of the highlighted row; -1 when none.
  int highlightedContactId() const;

  std::vector<int> contactIds;
  bool differentTypes = false;
  bool merged = false;
};
