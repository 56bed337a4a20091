/*
 * Counts and lists the values that occur more than once in a column the user names, read as
 * integers. The typed names are first matched against the catalogue, and only the catalogue's
 * spelling goes into the query, in brackets. The column is read whole into a sorted vector, since
 * repeats are found only between neighbours, and the result goes to a list model that holds at
 * most maxListedLines lines.
 */
#include "admin/duplicateidfinder.h"

#include <QAbstractListModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

#include "core/datamodule_sqlserver.h"
#include "database/engine.h"
#include "database/session.h"
#include "database/tsqltokenizer.h"
#include "platform/messagebox.h"
#include "platform/qtext.h"
#include "ui/controls.h"
#include "ui/windowplace.h"

namespace duplicateIds {

// A run of k equal values counts k * (k - 1), one for each ordered pair of rows, and is listed
// that often while there is room. 3, 5, 5, 7, 7, 7 gives 2 + 6 = 8; with a limit of 4 the list is
// 5, 5, 7, 7 and the count is still 8. The input must be ascending.
Entries entries(const std::vector<int32_t>& ascending, size_t limit) {
  Entries out;
  for (size_t i = 0; i < ascending.size();) {
    size_t j = i + 1;
    while (j < ascending.size() && ascending[j] == ascending[i]) ++j;
    // 64 bits, because the product soon outgrows 32: 100000 equal values give 9999900000.
    const uint64_t k = j - i;
    if (k >= 2) {
      const uint64_t n = k * (k - 1);
      out.count += n;
      // Cannot wrap below zero, because each insertion is cut to the room left. At 0 nothing more
      // is listed, but the counting goes on.
      const uint64_t room = limit - out.first.size();
      out.first.insert(out.first.end(), static_cast<size_t>(std::min(n, room)), ascending[i]);
    }
    i = j;
  }
  return out;
}

}  // namespace duplicateIds

// The list box's lines: the listed values, then the closing line when some were left out.
class DuplicateLinesModel : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;

  void clear() { set({}, {}); }
  void set(std::vector<int32_t> values, QString closing) {
    // Both members change inside one reset, so a view never combines new values with the old
    // closing line.
    beginResetModel();
    values_ = std::move(values);
    closing_ = std::move(closing);
    endResetModel();
  }
  int rowCount(const QModelIndex& parent = {}) const override {
    // A flat list: its lines have no children of their own.
    if (parent.isValid()) return 0;
    return static_cast<int>(values_.size()) + (closing_.isEmpty() ? 0 : 1);
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() < 0) return {};
    const auto row = static_cast<size_t>(index.row());
    if (row < values_.size()) return QString::number(values_[row]);
    // The closing line sits directly after the last value: with 3 values it is row 3.
    if (row == values_.size() && !closing_.isEmpty()) return closing_;
    return {};
  }

 private:
  std::vector<int32_t> values_;
  QString closing_;
};

namespace {

// The name as the catalogue holds it, letter case ignored; nothing when it has none.
std::optional<std::string> findName(const std::vector<std::string>& names, const std::string& typed) {
  for (const std::string& n : names)
    if (db::iequals(n, typed)) return n;
  return std::nullopt;
}

// A bracketed identifier: the dialect layer quotes it for the engine.
std::string bracketed(const std::string& name) {
  // A closing bracket within the name is doubled so that it does not end the identifier: a]b
  // becomes [a]]b].
  std::string out = "[";
  for (char c : name) {
    out += c;
    if (c == ']') out += ']';
  }
  return out + "]";
}

}  // namespace

TForm_DuplicateIdFinder::TForm_DuplicateIdFinder(QWidget* owner) : QDialog(owner) {
  setObjectName("TForm_DuplicateIdFinder");
  setWindowTitle("Duplicate ID Finder");
  Label_TableName = makeControl<QLabel>(this, "Label_TableName", "Table Name");
  Edit_TableName = makeControl<QLineEdit>(this, "Edit_TableName");
  Label_FieldName = makeControl<QLabel>(this, "Label_FieldName", "Field Name");
  Edit_FieldName = makeControl<QLineEdit>(this, "Edit_FieldName");
  Button_FindDuplicates = makeControl<QPushButton>(this, "Button_FindDuplicates", "Find Duplicate IDs");
  Button_FindDuplicates->setDefault(true);
  Label_Duplicates = makeControl<QLabel>(this, "Label_Duplicates", "Duplicates");
  ListBox_Duplicates = makeControl<QListView>(this, "ListBox_Duplicates");
  // The view may measure one line for all of them, which matters with a long list.
  ListBox_Duplicates->setUniformItemSizes(true);
  ListBox_Duplicates->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The dialog is the parent and deletes the model; setModel does not take ownership.
  lines_ = new DuplicateLinesModel(this);
  ListBox_Duplicates->setModel(lines_);

  auto* left = new QVBoxLayout;
  left->addWidget(Label_TableName);
  left->addWidget(Edit_TableName);
  left->addWidget(Label_FieldName);
  left->addWidget(Edit_FieldName);
  left->addWidget(Button_FindDuplicates);
  left->addStretch(1);
  auto* right = new QVBoxLayout;
  right->addWidget(Label_Duplicates);
  right->addWidget(ListBox_Duplicates, 1);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left);
  layout->addLayout(right, 1);
  resize(480, 400);

  connect(Button_FindDuplicates, &QPushButton::clicked, this, [this] { Button_FindDuplicatesClick(); });
  centreOverOwner(this, owner);
}

TForm_DuplicateIdFinder::~TForm_DuplicateIdFinder() = default;

void TForm_DuplicateIdFinder::initialise() {
  Edit_TableName->clear();
  Edit_FieldName->clear();
}

int TForm_DuplicateIdFinder::lineCount() const { return lines_->rowCount(); }

// An index outside the list gives an empty text, since the model then returns an invalid index and
// data() an empty value.
std::string TForm_DuplicateIdFinder::line(int index) const {
  return fromQ(lines_->data(lines_->index(index), Qt::DisplayRole).toString());
}

void TForm_DuplicateIdFinder::Button_FindDuplicatesClick() {
  const std::string typedTable = fromQ(Edit_TableName->text());
  const std::string typedField = fromQ(Edit_FieldName->text());
  if (typedTable.empty()) {
    showMessageBox(this, "No Table Name", "Please enter a table name", MsgIcon::Error);
    return;
  }
  if (typedField.empty()) {
    showMessageBox(this, "No Field Name", "Please enter a field name", MsgIcon::Error);
    return;
  }
  TDataModule_SQLServer& database = mainDatabase();
  db::Engine& catalogue = database.openSession().engine();
  const std::optional<std::string> table = findName(catalogue.tableNames(), typedTable);
  if (!table) {
    showMessageBox(this, "Table Not Found", "The table \"" + typedTable + "\" does not exist in the database",
                   MsgIcon::Error);
    return;
  }
  // Searched in the table as the catalogue spells it, not as it was typed.
  const std::optional<std::string> field = findName(catalogue.columnNames(*table), typedField);
  if (!field) {
    showMessageBox(this, "Field Not Found",
                   "The field \"" + typedField + "\" does not exist in the table \"" + *table + "\"", MsgIcon::Error);
    return;
  }

  // Emptied only after both names were found, so a mistyped name leaves the former lines in place,
  // and before the query, so a failed select does not.
  lines_->clear();
  std::vector<int32_t> values;
  {
    DataSet ds;
    const std::string column = bracketed(*field);
    if (!database.RunSelectQuery(ds, "select " + column + " from " + bracketed(*table) + " order by " + column))
      throw DatabaseError(database.getLastError());
    values.reserve(static_cast<size_t>(ds.recordCount()));
    const Field value = ds.field(0);
    for (; !ds.eof(); ds.next()) values.push_back(value.asInteger());  // an empty value reads 0
    ds.close();
  }
  // Empty values, read as 0, do not sort with the zeros on every engine.
  if (!std::is_sorted(values.begin(), values.end())) std::sort(values.begin(), values.end());

  duplicateIds::Entries found = duplicateIds::entries(values, maxListedLines);
  values = {};
  Label_Duplicates->setText(toQ(std::to_string(found.count) + " duplicate(s)"));
  QString closing;
  // Exactly maxListedLines entries fit without a closing line. With a maximum of 4 and 8 found, 3
  // values stay and the last line reads "... and 5 more not listed".
  if (found.count > maxListedLines) {
    // The last line says what was left out, so that the list stays within its lines.
    found.first.resize(maxListedLines - 1);
    closing = toQ("... and " + std::to_string(found.count - found.first.size()) + " more not listed");
  }
  lines_->set(std::move(found.first), closing);
}
