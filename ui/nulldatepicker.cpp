/*
 * Shows one chosen date as "None" by overriding the conversions between date and text and the
 * validation that QDateEdit relies on.
 */
#include "ui/nulldatepicker.h"

#include <QDateTime>

namespace {
const char* const kNoneText = "None";
}

NullDatePicker::NullDatePicker(QWidget* parent) : QDateEdit(parent) {
  setCalendarPopup(true);
  setDisplayFormat("dd/MM/yyyy");
  setMinimumDate(earliestDate());
  // Starts the field at the null date, not at QDateEdit's own default.
  setDate(nullDate());
}

QString NullDatePicker::textFromDateTime(const QDateTime& dateTime) const {
  if (dateTime.date() == nullDate() && !hasFocus()) return kNoneText;
  return QDateEdit::textFromDateTime(dateTime);
}

QDateTime NullDatePicker::dateTimeFromText(const QString& text) const {
  // Reads "None" back as the date it stands for, so the text round-trips.
  if (text == kNoneText) return QDateTime(nullDate(), QTime(0, 0));
  return QDateEdit::dateTimeFromText(text);
}

QValidator::State NullDatePicker::validate(QString& input, int& pos) const {
  if (input == kNoneText) return QValidator::Acceptable;
  return QDateEdit::validate(input, pos);
}

// Entering and leaving the field shows the date again in the form that applies.
void NullDatePicker::focusInEvent(QFocusEvent* event) {
  QDateEdit::focusInEvent(event);
  // Runs after the base handler; setting the unchanged value makes the text be built again.
  setDateTime(dateTime());
}

void NullDatePicker::focusOutEvent(QFocusEvent* event) {
  QDateEdit::focusOutEvent(event);
  setDateTime(dateTime());
}
