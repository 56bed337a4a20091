#pragma once
// The contact barcode scan dialog: reads one contact card ("C-" and the contact number) from a
// scanner that types into the window, and finds the contact, opens it, or shows whether its
// membership is valid.
//
//   TForm_ContactScan scan(owner);
//   scan.setMode(1);                      // 1 find, 2 open the contact, 3 check membership
//   showModal(scan);
//   const int contactId = scan.getContactId();   // -1: none found
#include <QDialog>

#include <functional>
#include <string>

class BarcodeCapture;
class QLabel;
class QPushButton;
class QTabWidget;
class QTimer;
class QWidget;

class TForm_ContactScan : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_ContactScan(QWidget* owner = nullptr);

  // Stores the mode, forgets the contact found and hides the result labels and View Contact.
  void setMode(int mode);
  int getContactId() const { return contactId_; }

  // The contact editor on a contact, shown modally; registered by its code. Until then View
  // Contact stays disabled and mode 2 only finds the contact.
  using ContactEditorOpener = std::function<void(QWidget* owner, int contactId)>;
  static void setContactEditorOpener(ContactEditorOpener opener);
  // Shown modally over owner in a mode: the contact found, -1 when none.
  static int scan(QWidget* owner, int mode);
  // Makes the Quick Find dialog's "Scan Contact" open this dialog in mode 1.
  static void registerWithAddressPicker();

  void Timer_BarcodeEndTimer();
  void Timer_ScanTextFlashTimer();
  void Button_ViewContactClick();
  void Button_CloseClick();
  // The code read, as the end of a capture hands it over.
  void lookupCode(const std::string& code);

  QTabWidget* JvPageControl1 = nullptr;
  QWidget* TabSheet_Scan = nullptr;
  QWidget* TabSheet_MembershipValid = nullptr;
  QWidget* TabSheet_MembershipExpired = nullptr;
  QWidget* TabSheet_NotMember = nullptr;
  QWidget* TabSheet_NotFound = nullptr;
  QWidget* TabSheet_MembershipDeferred = nullptr;
  QLabel* Panel_Scan = nullptr;
  QLabel* Label_ContactName = nullptr;
  QLabel* Label_Member = nullptr;
  QLabel* Label_ValidFrom = nullptr;
  QLabel* Label_ValidTo = nullptr;
  QPushButton* Button_ViewContact = nullptr;
  QPushButton* Button_Close = nullptr;
  QTimer* Timer_ScanTextFlash = nullptr;
  QTimer* Timer_BarcodeEnd = nullptr;

 protected:
  // The key preview: on the Scan page the card's keys are captured before any control sees them.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* addPage(const char* name, const char* caption, const char* text, const char* panel,
                   const char* panelName = "");
  void showMembership(bool isMember, const QDateTime& validFrom, const QDateTime& validTo);

  BarcodeCapture* capture_ = nullptr;
  int mode_ = 0;
  int contactId_ = -1;
};
