#pragma once
// The missing addresses finder: a report of every payment transaction, invoice (invoice and
// customer address), item (supplier address) and drop whose address id has no row in
// `addresses`, with the distinct missing ids of each check. It only reads; the report stands in
// the text box, from which it can be copied.
//
//   TForm_MissingAddresses finder(panel);
//   finder.initialise();
//   showModal(finder);
//
// A select that fails is reported by a line naming its check and the data module's error; when
// the addresses themselves cannot be read the report stops there, since every reference would
// otherwise read as missing.
#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

class QPlainTextEdit;
class QPushButton;
class TDataModule_SQLServer;

class TForm_MissingAddresses : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_MissingAddresses(QWidget* owner = nullptr);

  // Empties the report.
  void initialise();
  void Button_SearchClick();
  void Button_CloseClick();

  // The report's lines, as Search/Refresh writes them into the text box.
  static std::vector<std::string> report(TDataModule_SQLServer& database);
  // Whether id is in the ascending list, by binary search.
  static bool containsAscending(const std::vector<int32_t>& ascending, int32_t id);

  QPlainTextEdit* Memo1 = nullptr;
  QPushButton* Button_Search = nullptr;
  QPushButton* Button_Close = nullptr;
};
