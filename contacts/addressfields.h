#pragma once
// What the dialogs that type a name and an address share: the organisation's case modes applied
// to every key typed into a name, company, address or post-code field, the address memo's line
// breaks (stored addresses hold CR LF), trimming a field before it is checked, and a record of
// the postcode lookup turned into company, address and post code.
#include <QObject>

#include <array>
#include <map>
#include <string>

#include "contacts/paf.h"

class QLineEdit;
class QPlainTextEdit;

// The minimum lengths a contact type asks of the title, first name, surname, company name, address
// and post code, in that order (sp_ContactTypes_selectContactTypes); all 0 for -1 and for a type
// that is not there. A read that fails raises DatabaseError.
std::array<int, 6> contactTypeMinimumLengths(int contactTypeId);

// Which case mode of the organisation options a field follows.
enum class CaseModeField { Name, Address, PostCode };

// The mode as last loaded: ContactNamesCase, AddressesCase or PostCodesCase.
int caseModeOf(CaseModeField field);

// Passes every key press of the watched fields through autoCapitaliseKey with the field's text,
// caret and case mode; a letter it changes is typed in place of the one pressed.
class CaseModeKeyFilter : public QObject {
  Q_OBJECT
 public:
  explicit CaseModeKeyFilter(QObject* parent);
  void watch(QLineEdit* edit, CaseModeField field);
  void watch(QPlainTextEdit* memo, CaseModeField field);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::map<QObject*, CaseModeField> fields_;
};

// The memo's text with CR LF line breaks, and CR LF text shown in the memo.
std::string memoText(const QPlainTextEdit* memo);
void setMemoText(QPlainTextEdit* memo, const std::string& text);

// Trims the field (trimBlanks: blanks and control characters, line breaks included, at both
// ends), puts the trimmed text back when it changed and returns it.
std::string trimEdit(QLineEdit* edit);
std::string trimMemo(QPlainTextEdit* memo);

// A chosen record of the postcode lookup as the dialogs take it: the organisation name, the
// address lines (CR LF, without organisation and post code) and the post code, each upper-cased
// when its case mode is 3.
struct LookedUpAddress {
  std::string companyName;
  std::string address;
  std::string postCode;
};
LookedUpAddress lookedUpAddress(const paf::PAFRecord_t& record);
