#pragma once
// A date picker with a null date: 1 January 1980 stands for "no date" and shows "None" while the
// operator is not in the field (inside it the date shows as digits, so that it can be typed
// over). Earlier dates stay possible and show as themselves, so that a date of birth before 1980
// is kept through a load and a save.
//
//   auto* dob = makeControl<NullDatePicker>(tab, "JvDateTimePicker_DOB");
//   dob->setDate(stored);              // 1980-01-01 shows "None"
//   dob->setNull();                    // the "Clear" button
//   row.setDate(dob->date());          // "None" saves 1980-01-01
#include <QDate>
#include <QDateEdit>

class NullDatePicker : public QDateEdit {
  Q_OBJECT
 public:
  explicit NullDatePicker(QWidget* parent = nullptr);

  static QDate nullDate() { return QDate(1980, 1, 1); }
  // The smallest date the picker takes.
  static QDate earliestDate() { return QDate(1753, 1, 1); }
  bool isNull() const { return date() == nullDate(); }
  void setNull() { setDate(nullDate()); }

 protected:
  QString textFromDateTime(const QDateTime& dateTime) const override;
  QDateTime dateTimeFromText(const QString& text) const override;
  QValidator::State validate(QString& input, int& pos) const override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
};
