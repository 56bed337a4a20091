#pragma once
// The organisation options dialog: the one row of `options`, edited for every workstation at
// once. Most controls are bound to the row's columns; the two location choices, the six drop
// colours and the three text-case choices are filled and written back by code. The VAT tab also
// lists the VAT rounding pivot dates.
//
//   TForm_ServerOptions options(panel);
//   options.loadOptions();
//   showModal(options);
//
// Save posts only the columns that were changed, so a column written meanwhile by another
// workstation or dialog keeps its value. A value the database refuses is reported and the
// dialog stays open as typed.
#include <QDialog>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/comboboxdata.h"
#include "ui/recordbinder.h"

class ColourCombo;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QWidget;
class RecordEditor;
class TFrame_LocationPicker;

class TForm_ServerOptions : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_ServerOptions(QWidget* owner = nullptr);
  ~TForm_ServerOptions() override;

  void loadOptions();
  // The five required numbers; false with lastError set.
  bool validate();
  std::string getLastError() const { return lastError; }
  void updateDropColourPreviews();
  // Refills the pivot date list from the VAT helpers' cache, read again.
  void loadVatRoundingPivotDates();

  void Button_SaveClick();
  void Button_CancelClick();
  void Button_SetDefaultMapURLClick();
  void Button_SetDefaultMapDirectionsURLClick();
  void Button_SetDefaultRefundedInvoiceLineTextClick();
  void Label_BrowseServerDataFolderClick();
  void DBCheckBox_UseCustomDropColoursClick();
  // The pivot date dialog for a new date, and for the selected one (nothing without one).
  void Button_AddVatRoundingPivotDateClick();
  void Button_EditVatRoundingPivotDateClick();

  // The default addresses of the two map buttons.
  static const char* const defaultMapURL;
  static const char* const defaultMapDirectionsURL;

  QTabWidget* PageControl1 = nullptr;
  TFrame_LocationPicker* Frame_LocationPicker_CollectedItems = nullptr;
  TFrame_LocationPicker* Frame_LocationPicker_OtherItems = nullptr;
  QWidget* Panel_CustomDropColours = nullptr;
  ColourCombo* JvColorComboBox_DropCollectionBack = nullptr;
  ColourCombo* JvColorComboBox_DropCollectionText = nullptr;
  ColourCombo* JvColorComboBox_DropDeliveryBack = nullptr;
  ColourCombo* JvColorComboBox_DropDeliveryText = nullptr;
  ColourCombo* JvColorComboBox_DropMixedBack = nullptr;
  ColourCombo* JvColorComboBox_DropMixedText = nullptr;
  QLineEdit* Edit_CollectionPreview = nullptr;
  QLineEdit* Edit_DeliveryPreview = nullptr;
  QLineEdit* Edit_MixedPreview = nullptr;
  QComboBox* ComboBox_ContactNamesCase = nullptr;
  QComboBox* ComboBox_AddressesCase = nullptr;
  QComboBox* ComboBox_PostCodesCase = nullptr;
  QLabel* Label_BrowseServerDataFolder = nullptr;
  QPlainTextEdit* Memo_PrintedDropSummaryTags = nullptr;
  QTreeWidget* ListView_VatRoundingPivotDates = nullptr;
  QPushButton* Button_AddVatRoundingPivotDate = nullptr;
  QPushButton* Button_EditVatRoundingPivotDate = nullptr;
  QPushButton* Button_Save = nullptr;
  QPushButton* Button_Cancel = nullptr;

  void done(int result) override;

 private:
  struct Lookup {
    const char* control;
    const char* sql;
    const char* idField;
    const char* textField;
    int lines;  // lines the drop-down opens: 0 all its rows, -1 the toolkit's default
    ComboBoxData data;
    QComboBox* combo = nullptr;
  };
  struct Chooser {
    QComboBox* combo;
    const char* column;
  };
  void buildTabs();
  void openPivotDate(int id);
  void setDefaultText(const char* column, const std::string& text);
  int loadedInteger(const char* column) const;

  std::unique_ptr<RecordEditor> record_;
  RecordBinder binder_;
  std::vector<Lookup> lookups_;
  std::vector<Chooser> caseChoosers_;
  std::vector<std::pair<ColourCombo*, const char*>> colours_;
  std::string lastError;
};
