/*
 * Supplies what address entry fields share: minimum lengths by contact type, capitals while
 * typing, trimming, and the texts of a looked-up address. Memo text is held with "\n" inside the
 * widget and with "\r\n" outside it, and memoText and setMemoText convert between the two.
 */
#include "contacts/addressfields.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <cctype>

#include "contacts/contactsdata.h"
#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "platform/qtext.h"
#include "ui/validate.h"
#include "values/texthelpers.h"
#include "values/utilities.h"

namespace {

constexpr int kUpperCase = 3;

// Works byte by byte. The cast to unsigned char is needed because toupper is undefined for
// negative values other than EOF.
std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

std::array<int, 6> contactTypeMinimumLengths(int contactTypeId) {
  // The six lengths start at 0 and stay so for type -1 or a type without a row. Callers depend on
  // the positions set by the column list: 0 is the title, 5 the post code.
  std::array<int, 6> minimum{};
  if (contactTypeId == -1) return minimum;
  DataSet ds;
  if (!mainDatabase().selectRow(ds, "EXEC sp_ContactTypes_selectContactTypes @contactTypeId=?",
                                {db::Value(contactTypeId)}))
    return minimum;
  const char* const columns[6] = {"MinTitleLen",       "MinFirstNameLen", "MinSurnameLen",
                                  "MinCompanyNameLen", "MinAddressLen",   "MinPostCodeLen"};
  for (size_t i = 0; i < minimum.size(); ++i) minimum[i] = ds.fieldByName(columns[i]).asInteger();
  return minimum;
}

int caseModeOf(CaseModeField field) {
  switch (field) {
    case CaseModeField::Name:
      return remoteOptions.ContactNamesCase;
    case CaseModeField::Address:
      return remoteOptions.AddressesCase;
    case CaseModeField::PostCode:
      return remoteOptions.PostCodesCase;
  }
  return 1;
}

CaseModeKeyFilter::CaseModeKeyFilter(QObject* parent) : QObject(parent) {}

void CaseModeKeyFilter::watch(QLineEdit* edit, CaseModeField field) {
  // The key is the same object pointer that eventFilter receives as watched; watching a widget
  // again replaces its field.
  fields_[edit] = field;
  edit->installEventFilter(this);
}

void CaseModeKeyFilter::watch(QPlainTextEdit* memo, CaseModeField field) {
  fields_[memo] = field;
  memo->installEventFilter(this);
}

bool CaseModeKeyFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto found = fields_.find(watched);
  if (found == fields_.end()) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  char typed = keyEventChar(key);
  if (typed == 0 || (key->modifiers() & Qt::ControlModifier)) return false;
  const char original = typed;
  std::string text;
  int caret = -1;
  auto* edit = qobject_cast<QLineEdit*>(watched);
  auto* memo = qobject_cast<QPlainTextEdit*>(watched);
  if (edit) {
    text = fromQ(edit->text());
    caret = edit->cursorPosition();
  } else if (memo) {
    text = fromQ(memo->toPlainText());
    caret = memo->textCursor().position();
  }
  autoCapitaliseKey(typed, text, caret, caseModeOf(found->second));
  // An unchanged key goes on to the widget as usual. If "s" became "S", the capital is inserted
  // here, replacing any selection as typing would, and returning true stops the widget from adding
  // the "s" too.
  if (typed == original) return false;
  // The changed letter is typed in place of the one pressed.
  const QString replacement(QChar::fromLatin1(typed));
  if (edit) edit->insert(replacement);
  else if (memo) memo->insertPlainText(replacement);
  return true;
}

std::string memoText(const QPlainTextEdit* memo) { return replaceAll(fromQ(memo->toPlainText()), "\n", "\r\n"); }

void setMemoText(QPlainTextEdit* memo, const std::string& text) {
  memo->setPlainText(toQ(replaceAll(text, "\r\n", "\n")));
}

std::string trimEdit(QLineEdit* edit) {
  const std::string text = fromQ(edit->text());
  const std::string trimmed = trimBlanks(text);
  // Written back only when something was trimmed, since setText moves the cursor to the end and
  // clears the undo history.
  if (trimmed != text) edit->setText(toQ(trimmed));
  return trimmed;
}

std::string trimMemo(QPlainTextEdit* memo) {
  const std::string text = memoText(memo);
  const std::string trimmed = trimBlanks(text);
  if (trimmed != text) setMemoText(memo, trimmed);
  return trimmed;
}

LookedUpAddress lookedUpAddress(const paf::PAFRecord_t& record) {
  LookedUpAddress out{record.OrganisationName, formatPAFAddress(record, "\r\n", false, false), record.PostCode};
  // Text set by code produces no key presses, so the key filter would not capitalise it. Each part
  // follows its own option: with only AddressesCase at 3, "1 High Street" becomes "1 HIGH STREET"
  // and the company name stays as it was.
  if (remoteOptions.ContactNamesCase == kUpperCase) out.companyName = upper(out.companyName);
  if (remoteOptions.AddressesCase == kUpperCase) out.address = upper(out.address);
  if (remoteOptions.PostCodesCase == kUpperCase) out.postCode = upper(out.postCode);
  return out;
}
