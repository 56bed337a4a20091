#pragma once
// Binds ordinary widgets to the fields of one RecordEditor row: a control shows its field when
// the row is shown, and every change the user makes sets the field at once. Nothing is posted;
// the editor's host posts the row when it saves.
//
//   RecordBinder binder;
//   binder.bindText(DBEdit_ItemName, "ItemName");
//   binder.bindList(DBLookupComboBox_Location, "fkLocationId");  // item data: the key
//   fillLookupList(*DBLookupComboBox_Location, locations);        // lines from ComboBoxData
//   binder.setRecord(&record);                                    // shows every field
#include <QObject>

#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class ComboBoxData;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QWidget;
class RecordEditor;

class RecordBinder : public QObject {
  Q_OBJECT
 public:
  // How a line edit's text is stored: as typed, or as a whole or decimal number. Empty text
  // stores NULL for the numbers; text that does not read as a number is kept as typed and
  // reported by firstInvalidControl.
  enum class Kind { Text, Integer, Number };

  explicit RecordBinder(QObject* parent = nullptr);

  void bindText(QLineEdit* edit, const std::string& field, Kind kind = Kind::Text);
  void bindText(QPlainTextEdit* edit, const std::string& field);
  void bindCheck(QCheckBox* box, const std::string& field);
  // A whole number within the spin box's range; NULL shows as its lowest value.
  void bindSpin(QSpinBox* spin, const std::string& field);
  // The list's item data are the keys; a key without an entry shows no selection.
  void bindList(QComboBox* list, const std::string& field);
  // A fixed list whose chosen line's text is stored; a stored text that is no line of the list
  // shows no selection and stays as it is until the user chooses a line.
  void bindChoice(QComboBox* list, const std::string& field);

  // The row shown and edited (null binds none); shows every field.
  void setRecord(RecordEditor* record);
  RecordEditor* record() const { return record_; }
  // Shows the field's value again in its controls (after code changed it).
  void refreshField(const std::string& field);
  void refreshAll();

  // A bound number control whose text does not read as a number; null when all read.
  QWidget* firstInvalidControl() const;

  // Called after a change by the user has set the field.
  std::function<void(const std::string& field)> onEdited;

 private:
  struct Binding {
    QWidget* control;
    std::string field;
    Kind kind;
    enum { Line, Memo, Check, List, Spin, Choice } type;
  };
  void show(const Binding& b);
  void store(const Binding& b);

  std::vector<Binding> bindings_;
  RecordEditor* record_ = nullptr;
  bool showing_ = false;  // silences the controls' signals while fields are shown
};

// Fills a lookup drop-down bound by bindList: one line per entry, showing its text and keeping
// its id as the line's key. The binder then shows the row's key as its line and stores the key
// of the line the user chooses.
void fillLookupList(QComboBox& list, const ComboBoxData& data);

// The text of a number as a bound line edit shows it: "2.5", "12", "" for NULL.
std::string boundNumberText(double value);
