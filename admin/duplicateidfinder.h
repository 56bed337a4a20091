#pragma once
// The duplicate ID finder: the values of one integer column of one table that more than one
// row holds, such as record numbers that should be unique. It only reads.
//
//   TForm_DuplicateIdFinder finder(panel);
//   finder.initialise();
//   showModal(finder);
//
// The typed names are looked up in the database's own catalogue (letter case ignored, as the
// database ignores it in names); only the names the catalogue gives reach the statement. A value
// held by k rows counts k × (k − 1) entries; the list shows at most maxListedLines lines, the last
// of them saying how many entries were left out when there are more.
#include <QDialog>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QListView;
class QPushButton;

namespace duplicateIds {

// The entries of ascending values: every run of k equal values (k of 2 or more) gives k × (k − 1)
// entries of that value. Their number, and at most `limit` of them from the start.
struct Entries {
  uint64_t count = 0;
  std::vector<int32_t> first;
};
Entries entries(const std::vector<int32_t>& ascending, size_t limit);

}  // namespace duplicateIds

class DuplicateLinesModel;

class TForm_DuplicateIdFinder : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_DuplicateIdFinder(QWidget* owner = nullptr);
  ~TForm_DuplicateIdFinder() override;

  static constexpr size_t maxListedLines = 100000;

  // Empties both edits.
  void initialise();
  void Button_FindDuplicatesClick();

  // The list's lines, top to bottom.
  int lineCount() const;
  std::string line(int index) const;

  QLabel* Label_TableName = nullptr;
  QLineEdit* Edit_TableName = nullptr;
  QLabel* Label_FieldName = nullptr;
  QLineEdit* Edit_FieldName = nullptr;
  QPushButton* Button_FindDuplicates = nullptr;
  QLabel* Label_Duplicates = nullptr;
  QListView* ListBox_Duplicates = nullptr;

 private:
  DuplicateLinesModel* lines_ = nullptr;
};
