/*
 * Keeps widgets and the fields of a record editor in step, in both directions, through a table of
 * bindings. Each bind call adds an entry and connects the control's signal to store, which writes
 * the control's value to the record and then calls onEdited; show goes the other way, from record
 * to control. While show runs, the showing_ flag makes store return at once, so displaying a value
 * never counts as an edit. Lookup lists need their lines before the record is shown, because a key
 * is displayed by finding its line.
 */
#include "ui/recordbinder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSpinBox>

#include <cmath>
#include <cstdio>

#include "database/recordeditor.h"
#include "ui/comboboxdata.h"
#include "platform/qtext.h"

namespace {

// Returns true with out set to NULL or to the number, and false with out untouched. Blanks around
// the text are ignored, so " 12 " reads as 12; "12.5" fails as Integer but reads as Number.
bool readsAsNumber(const QString& text, RecordBinder::Kind kind, db::Value& out) {
  const QString t = text.trimmed();
  if (t.isEmpty()) {
    out = db::Value();
    return true;
  }
  bool ok = false;
  if (kind == RecordBinder::Kind::Integer) {
    const qlonglong v = t.toLongLong(&ok);
    if (ok) out = db::Value(static_cast<int64_t>(v));
    return ok;
  }
  const double v = t.toDouble(&ok);
  if (ok && std::isfinite(v)) {
    out = db::Value(v);
    return true;
  }
  return false;
}

}  // namespace

// Rounds to four decimals, then drops trailing zeros and a bare point: 2.5 gives "2.5000", then
// "2.5"; 100 gives "100.0000", then "100." and "100". The point ends the loop, so the zeros of the
// whole part stay. -0.00001 ends as "-0" and is returned as "0".
std::string boundNumberText(double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.4f", value);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

void fillLookupList(QComboBox& list, const ComboBoxData& data) {
  const QSignalBlocker quiet(&list);
  list.clear();
  for (const ComboEntry& e : data.getEntries()) list.addItem(toQ(e.text), static_cast<qlonglong>(e.id));
  // Adding a line to an empty combo box selects it, so the selection is removed again. A row that
  // is already on show needs refreshField afterwards to get its line back.
  list.setCurrentIndex(-1);
}

RecordBinder::RecordBinder(QObject* parent) : QObject(parent) {}

void RecordBinder::bindText(QLineEdit* edit, const std::string& field, Kind kind) {
  bindings_.push_back({edit, field, kind, Binding::Line});
  // The lambda takes its own copy of the binding, since a later push_back can move the entries of
  // bindings_ and would leave a reference dangling.
  const Binding b = bindings_.back();
  connect(edit, &QLineEdit::textChanged, this, [this, b] { store(b); });
}

void RecordBinder::bindText(QPlainTextEdit* edit, const std::string& field) {
  bindings_.push_back({edit, field, Kind::Text, Binding::Memo});
  const Binding b = bindings_.back();
  connect(edit, &QPlainTextEdit::textChanged, this, [this, b] { store(b); });
}

void RecordBinder::bindCheck(QCheckBox* box, const std::string& field) {
  bindings_.push_back({box, field, Kind::Integer, Binding::Check});
  const Binding b = bindings_.back();
  connect(box, &QCheckBox::toggled, this, [this, b] { store(b); });
}

void RecordBinder::bindSpin(QSpinBox* spin, const std::string& field) {
  bindings_.push_back({spin, field, Kind::Integer, Binding::Spin});
  const Binding b = bindings_.back();
  connect(spin, &QSpinBox::valueChanged, this, [this, b] { store(b); });
}

void RecordBinder::bindList(QComboBox* list, const std::string& field) {
  bindings_.push_back({list, field, Kind::Integer, Binding::List});
  const Binding b = bindings_.back();
  // activated: a choice by the user, with the mouse or the keyboard; code never raises it.
  connect(list, &QComboBox::activated, this, [this, b] { store(b); });
}

void RecordBinder::bindChoice(QComboBox* list, const std::string& field) {
  bindings_.push_back({list, field, Kind::Text, Binding::Choice});
  const Binding b = bindings_.back();
  connect(list, &QComboBox::activated, this, [this, b] { store(b); });
}

void RecordBinder::setRecord(RecordEditor* record) {
  record_ = record;
  refreshAll();
}

void RecordBinder::refreshAll() {
  for (const Binding& b : bindings_) show(b);
}

void RecordBinder::refreshField(const std::string& field) {
  for (const Binding& b : bindings_)
    if (b.field == field) show(b);
}

// Without an open record the control keeps what it last showed.
void RecordBinder::show(const Binding& b) {
  if (!record_ || !record_->isOpen()) return;
  showing_ = true;
  const db::Value v = record_->value(b.field);
  switch (b.type) {
    case Binding::Line: {
      auto* edit = static_cast<QLineEdit*>(b.control);
      std::string text;
      if (b.kind == Kind::Number && (v.isReal() || v.isInteger())) text = boundNumberText(v.toReal());
      else text = v.toText();
      edit->setText(toQ(text));
      edit->setCursorPosition(0);
      break;
    }
    case Binding::Memo:
      static_cast<QPlainTextEdit*>(b.control)->setPlainText(toQ(v.toText()));
      break;
    case Binding::Check: {
      const std::string t = v.toText();
      static_cast<QCheckBox*>(b.control)->setChecked(v.isText() ? (t == "True" || t == "true" || t == "1")
                                                                 : v.toInteger() != 0);
      break;
    }
    case Binding::Spin: {
      auto* spin = static_cast<QSpinBox*>(b.control);
      // setValue limits the number to the spin box's range; the field keeps its own value, as
      // store is silenced meanwhile.
      spin->setValue(v.isNull() ? spin->minimum() : static_cast<int>(v.toInteger()));
      break;
    }
    case Binding::List: {
      auto* list = static_cast<QComboBox*>(b.control);
      // Looked up as qlonglong, the type in which fillLookupList stores the ids.
      list->setCurrentIndex(v.isNull() ? -1 : list->findData(static_cast<qlonglong>(v.toInteger())));
      break;
    }
    case Binding::Choice: {
      auto* list = static_cast<QComboBox*>(b.control);
      list->setCurrentIndex(v.isNull() ? -1 : list->findText(toQ(v.toText()), Qt::MatchExactly));
      break;
    }
  }
  showing_ = false;
}

void RecordBinder::store(const Binding& b) {
  if (showing_ || !record_ || !record_->isOpen()) return;
  switch (b.type) {
    case Binding::Line: {
      const QString text = static_cast<QLineEdit*>(b.control)->text();
      db::Value v;
      if (b.kind == Kind::Text || !readsAsNumber(text, b.kind, v)) v = db::Value(fromQ(text));
      record_->setValue(b.field, v);
      break;
    }
    case Binding::Memo:
      record_->setValue(b.field, db::Value(fromQ(static_cast<QPlainTextEdit*>(b.control)->toPlainText())));
      break;
    case Binding::Check:
      record_->setValue(b.field, db::Value(static_cast<QCheckBox*>(b.control)->isChecked()));
      break;
    case Binding::Spin:
      record_->setValue(b.field, db::Value(int64_t{static_cast<QSpinBox*>(b.control)->value()}));
      break;
    case Binding::List: {
      const QVariant key = static_cast<QComboBox*>(b.control)->currentData();
      // A line without item data has no key: the field stays as it is and onEdited is not called.
      if (!key.isValid()) return;
      record_->setValue(b.field, db::Value(static_cast<int64_t>(key.toLongLong())));
      break;
    }
    case Binding::Choice: {
      auto* list = static_cast<QComboBox*>(b.control);
      if (list->currentIndex() < 0) return;
      record_->setValue(b.field, db::Value(fromQ(list->currentText())));
      break;
    }
  }
  if (onEdited) onEdited(b.field);
}

// Reads the text now in the controls, not the record, and goes in the order of binding. Empty text
// passes, since it stands for NULL.
QWidget* RecordBinder::firstInvalidControl() const {
  for (const Binding& b : bindings_) {
    if (b.type != Binding::Line || b.kind == Kind::Text) continue;
    db::Value v;
    if (!readsAsNumber(static_cast<QLineEdit*>(b.control)->text(), b.kind, v)) return b.control;
  }
  return nullptr;
}
