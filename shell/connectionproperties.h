#pragma once
// Edits one connection profile: its name and the application server's host and port and, after
// a trial connection, this computer's site location, label templates, default vans and the
// colours of the status bar panel that names the profile. Save writes straight into the profile;
// every way of closing disconnects.
//
//   TForm_ConnectionProperties properties(this);
//   properties.setup(index);
//   showModal(properties);
//   if (properties.wasSaved()) ...
#include <QDialog>

#include <optional>
#include <string>

#include "ui/comboboxdata.h"

class ColourCombo;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;

class TForm_ConnectionProperties : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_ConnectionProperties(QWidget* owner = nullptr);

  void setup(int index);
  bool wasSaved() const { return saved; }
  void updateColourPreview();
  // Leaving the first tab: a trial connection with the edited host and port; false refuses.
  bool PageControl1Changing();
  void TabSheet_LocalSettingsShow();
  void Button_SaveClick();
  void Button_CancelClick();
  void Button_ResetToDefaultServerNameClick();
  void Button_SetDefaultServerPortClick();
  bool localSettingsWereLoaded() const { return localSettingsLoaded; }

  QPushButton* Button_Save = nullptr;
  QPushButton* Button_Cancel = nullptr;
  QTabBar* PageControl1 = nullptr;
  QStackedWidget* PageControl1Pages = nullptr;
  QWidget* TabSheet_DatabaseConnection = nullptr;
  QWidget* TabSheet_LocalSettings = nullptr;
  QLineEdit* Edit_ConnectionName = nullptr;
  QLineEdit* Edit_ServerName = nullptr;
  QPushButton* Button_ResetToDefaultServerName = nullptr;
  QLineEdit* Edit_ServerPort = nullptr;
  QPushButton* Button_SetDefaultServerPort = nullptr;
  QComboBox* ComboBox_Location = nullptr;
  QComboBox* ComboBox_ItemLabelTemplate = nullptr;
  QComboBox* ComboBox_SoldLabelTemplate = nullptr;
  QComboBox* ComboBox_DefaultCollectionVan = nullptr;
  QComboBox* ComboBox_DefaultDeliveryVan = nullptr;
  ColourCombo* ColorBox_BackgroundColour = nullptr;
  ColourCombo* ColorBox_TextColour = nullptr;
  QLabel* Panel_ColourPreview = nullptr;

 public:
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void tabChanged(int index);
  // The port edit as a whole number; nothing after telling the user.
  std::optional<int> portFromEdit();

  int profileIndex = -1;
  bool localSettingsLoaded = false;  // every list of the Local Settings tab filled at its last showing
  // Which of the tab's lists were filled at its last showing (Save writes only those), and
  // whether its colours were shown.
  bool locationsFilled = false, itemLabelTemplatesFilled = false, soldLabelTemplatesFilled = false;
  bool collectionVansFilled = false, deliveryVansFilled = false, coloursShown = false;
  bool saved = false;
  ComboBoxData locations, itemLabelTemplates, soldLabelTemplates, vans;
};

// A whole number in decimal, blanks around it allowed; nothing for any other text.
std::optional<int> parseWholeNumber(const std::string& text);
