/*
 * Edits one entry of localOptions.databaseConnections through two pages. setup() picks the entry
 * by index and must run before the dialog is shown or saved. Moving to the second page first opens
 * a trial connection with the typed host and port, because that page's lists are read from the
 * database. Each list that fills sets its own flag, and Save copies back only the flagged ones,
 * along with the fields of the first page. Every close passes through done(), which drops the
 * connection.
 */
#include "shell/connectionproperties.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>


#include "core/connectsequence.h"
#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "platform/messagebox.h"
#include "platform/qtext.h"
#include "ui/colourcombo.h"
#include "ui/controls.h"

// toInt returns 0 both for "0" and on failure, so only ok tells them apart. " 80 " gives 80 and
// "010" gives 10, while "", "12a", "0x10" and "99999999999", which does not fit an int, give
// nothing.
std::optional<int> parseWholeNumber(const std::string& text) {
  const QString trimmed = toQ(text).trimmed();
  bool ok = false;
  const int value = trimmed.toInt(&ok, 10);
  if (!ok) return std::nullopt;
  return value;
}

namespace {

// Joins an edit and its button into one widget, since a form row takes a single field. addWidget
// moves both under row, which then owns them; the edit gets all spare width, and a null button is
// allowed.
QWidget* withButton(QWidget* parent, QLineEdit* edit, QPushButton* button) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(edit, 1);
  if (button) layout->addWidget(button);
  return row;
}

}  // namespace

// Builds the pages, describes the lists and connects the signals, but reads no profile: setup()
// does that, and the lists are filled in TabSheet_LocalSettingsShow.
TForm_ConnectionProperties::TForm_ConnectionProperties(QWidget* owner) : QDialog(owner) {
  setObjectName("TForm_ConnectionProperties");
  setWindowTitle("Connection Properties");
  auto* layout = new QVBoxLayout(this);
  // A bare tab bar with a separate stack, not a QTabWidget, so that the old page can stay in view
  // while tabChanged decides whether the move is allowed.
  PageControl1 = makeControl<QTabBar>(this, "PageControl1");
  PageControl1->addTab("Database Connection");
  PageControl1->addTab("Local Settings");
  layout->addWidget(PageControl1);
  PageControl1Pages = makeControl<QStackedWidget>(this, "PageControl1Pages");
  layout->addWidget(PageControl1Pages, 1);

  TabSheet_DatabaseConnection = makeControl<QWidget>(PageControl1Pages, "TabSheet_DatabaseConnection");
  auto* first = new QFormLayout(TabSheet_DatabaseConnection);
  Edit_ConnectionName = makeControl<QLineEdit>(TabSheet_DatabaseConnection, "Edit_ConnectionName");
  Edit_ConnectionName->setToolTip("Frendly/descriptive name for this connection");
  Edit_ServerName = makeControl<QLineEdit>(TabSheet_DatabaseConnection, "Edit_ServerName");
  Edit_ServerName->setToolTip("The NETBIOS name or IP address of the server hosting the database");
  Button_ResetToDefaultServerName =
      makeControl<QPushButton>(TabSheet_DatabaseConnection, "Button_ResetToDefaultServerName", "Default");
  Button_ResetToDefaultServerName->setToolTip("Revert to default");
  Edit_ServerPort = makeControl<QLineEdit>(TabSheet_DatabaseConnection, "Edit_ServerPort");
  Button_SetDefaultServerPort =
      makeControl<QPushButton>(TabSheet_DatabaseConnection, "Button_SetDefaultServerPort", "Default");
  Button_SetDefaultServerPort->setToolTip("Revert to default");
  first->addRow("Connection Name", Edit_ConnectionName);
  first->addRow("Server Name or IP",
                withButton(TabSheet_DatabaseConnection, Edit_ServerName, Button_ResetToDefaultServerName));
  first->addRow("Server Port", withButton(TabSheet_DatabaseConnection, Edit_ServerPort, Button_SetDefaultServerPort));
  PageControl1Pages->addWidget(TabSheet_DatabaseConnection);

  TabSheet_LocalSettings = makeControl<QWidget>(PageControl1Pages, "TabSheet_LocalSettings");
  auto* second = new QFormLayout(TabSheet_LocalSettings);
  ComboBox_Location = makeControl<QComboBox>(TabSheet_LocalSettings, "ComboBox_Location");
  ComboBox_ItemLabelTemplate = makeControl<QComboBox>(TabSheet_LocalSettings, "ComboBox_ItemLabelTemplate");
  ComboBox_SoldLabelTemplate = makeControl<QComboBox>(TabSheet_LocalSettings, "ComboBox_SoldLabelTemplate");
  ComboBox_DefaultCollectionVan = makeControl<QComboBox>(TabSheet_LocalSettings, "ComboBox_DefaultCollectionVan");
  ComboBox_DefaultDeliveryVan = makeControl<QComboBox>(TabSheet_LocalSettings, "ComboBox_DefaultDeliveryVan");
  ColorBox_BackgroundColour = makeControl<ColourCombo>(TabSheet_LocalSettings, "ColorBox_BackgroundColour");
  ColorBox_TextColour = makeControl<ColourCombo>(TabSheet_LocalSettings, "ColorBox_TextColour");
  // Hidden but still in use: it carries the profile's text colour to the preview and back to the
  // profile on Save.
  ColorBox_TextColour->setVisible(false);
  Panel_ColourPreview = makeControl<QLabel>(TabSheet_LocalSettings, "Panel_ColourPreview", "Colour Preview");
  Panel_ColourPreview->setAlignment(Qt::AlignCenter);
  // Without this the label would not paint its own background, and the Window colour set in
  // updateColourPreview would not show.
  Panel_ColourPreview->setAutoFillBackground(true);
  Panel_ColourPreview->setMinimumHeight(28);
  second->addRow("Local PC Location", ComboBox_Location);
  second->addRow("Local PC Item Label", ComboBox_ItemLabelTemplate);
  second->addRow("Local PC Sold Label", ComboBox_SoldLabelTemplate);
  second->addRow("Default Collection Van", ComboBox_DefaultCollectionVan);
  second->addRow("Default Delivery Van", ComboBox_DefaultDeliveryVan);
  second->addRow("Background Colour", ColorBox_BackgroundColour);
  second->addRow(ColorBox_TextColour);
  second->addRow(Panel_ColourPreview);
  PageControl1Pages->addWidget(TabSheet_LocalSettings);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  Button_Save = makeControl<QPushButton>(this, "Button_Save", "Save");
  Button_Save->setDefault(true);
  Button_Cancel = makeControl<QPushButton>(this, "Button_Cancel", "Cancel");
  // With auto-default off, Cancel does not become the default button when it gets the focus, so
  // Enter still means Save there.
  Button_Cancel->setAutoDefault(false);
  buttons->addWidget(Button_Save);
  buttons->addWidget(Button_Cancel);
  layout->addLayout(buttons);

  // The text for the extra entry in the lists loaded with withAllEntry true. locations is not
  // among them because it is loaded without that entry.
  for (ComboBoxData* list : {&itemLabelTemplates, &soldLabelTemplates, &vans})
    list->setAllEntryText("(follow server default)");
  locations.setIdFieldName("LocationId");
  locations.setTextFieldName("LocationName");
  // Only the sites a log-in accepts: enabled, not the system's own.
  locations.setQuery("select * from ItemLocations where system=0 and disabled=0 order by LocationName");
  itemLabelTemplates.setIdFieldName("ItemLabelTemplateId");
  itemLabelTemplates.setTextFieldName("ItemLabelTemplateName");
  itemLabelTemplates.setQuery("select * from ItemLabelTemplates order by ItemLabelTemplateName");
  soldLabelTemplates.setIdFieldName("SoldLabelTemplateId");
  soldLabelTemplates.setTextFieldName("SoldLabelTemplateName");
  soldLabelTemplates.setQuery("select * from SoldLabelTemplates order by SoldLabelTemplateName");
  vans.setIdFieldName("VanId");
  vans.setTextFieldName("VanName");
  vans.setQuery("EXEC sp_vans_selectVans @excludeDisabled=1");

  // Connected only now, because a tab bar emits currentChanged when its first tab is added;
  // tabChanged would then have run while PageControl1Pages was still null.
  connect(PageControl1, &QTabBar::currentChanged, this, &TForm_ConnectionProperties::tabChanged);
  connect(ColorBox_BackgroundColour, &ColourCombo::colourChanged, this, [this] { updateColourPreview(); });
  connect(ColorBox_TextColour, &ColourCombo::colourChanged, this, [this] { updateColourPreview(); });
  connect(Button_Save, &QPushButton::clicked, this, [this] { Button_SaveClick(); });
  connect(Button_Cancel, &QPushButton::clicked, this, [this] { Button_CancelClick(); });
  connect(Button_ResetToDefaultServerName, &QPushButton::clicked, this,
          [this] { Button_ResetToDefaultServerNameClick(); });
  connect(Button_SetDefaultServerPort, &QPushButton::clicked, this, [this] { Button_SetDefaultServerPortClick(); });
  // Measured last, when both pages have their controls; the stack's size hint covers its largest
  // page, so changing tabs does not resize the dialog. A hint of 400 by 350 becomes 440 by 350.
  setFixedSize(sizeHint().expandedTo(QSize(440, 300)));
}

// Clears all flags first, so that Save cannot write list choices left from a profile edited
// earlier with the same dialog. An index past the end makes at() throw.
void TForm_ConnectionProperties::setup(int index) {
  localSettingsLoaded = false;
  locationsFilled = itemLabelTemplatesFilled = soldLabelTemplatesFilled = false;
  collectionVansFilled = deliveryVansFilled = coloursShown = false;
  saved = false;
  // The index is kept, not a reference, and each method looks the profile up again. The order of
  // the profiles must therefore not change while the dialog is open.
  profileIndex = index;
  {
    // Blocking the signal keeps tabChanged from running during the reset, which is why the page
    // has to be set by hand afterwards.
    const QSignalBlocker quiet(PageControl1);
    PageControl1->setCurrentIndex(0);
  }
  PageControl1Pages->setCurrentWidget(TabSheet_DatabaseConnection);
  const databaseConnection_t& profile = localOptions.databaseConnections.at(static_cast<size_t>(index));
  Edit_ConnectionName->setText(toQ(profile.friendlyName));
  Edit_ServerName->setText(toQ(profile.serverName));
  Edit_ServerPort->setText(QString::number(profile.serverPort));
}

// Shared by the trial connection and Save, so both refuse the same text. The message quotes the
// text untrimmed, so an empty edit shows as ''.
std::optional<int> TForm_ConnectionProperties::portFromEdit() {
  const std::string text = fromQ(Edit_ServerPort->text());
  const std::optional<int> port = parseWholeNumber(text);
  if (!port) showMessageBox("", "'" + text + "' is not a valid integer value", MsgIcon::Error);
  return port;
}

// Tries what stands in the edits, not what is stored, so a server can be tested before it is
// saved. On success the connection stays open, because TabSheet_LocalSettingsShow reads through
// mainDatabase().
bool TForm_ConnectionProperties::PageControl1Changing() {
  const std::optional<int> port = portFromEdit();
  if (!port) return false;
  if (!connectToDatabases(fromQ(Edit_ServerName->text()), *port)) {
    showMessageBox("", getConnectionError(), MsgIcon::Error);
    return false;
  }
  return true;
}

void TForm_ConnectionProperties::tabChanged(int index) {
  QWidget* leaving = PageControl1Pages->currentWidget();
  QWidget* target = index == 1 ? TabSheet_LocalSettings : TabSheet_DatabaseConnection;
  // The stack tells which page is being left, since the bar no longer knows. If the page already
  // matches the bar, no new trial connection is made.
  if (leaving == target) return;
  // The tab bar has moved already; the page follows only once the change is allowed.
  if (leaving == TabSheet_DatabaseConnection && !PageControl1Changing()) {
    // The bar returns to the page still in view; with its signals blocked, this does not call
    // tabChanged again from within itself.
    const QSignalBlocker quiet(PageControl1);
    PageControl1->setCurrentIndex(0);
    return;
  }
  PageControl1Pages->setCurrentWidget(target);
  if (target == TabSheet_LocalSettings) TabSheet_LocalSettingsShow();
}

// Runs at each move to the second page and starts from the stored ids and colours, so choices made
// at an earlier showing and not saved are replaced.
void TForm_ConnectionProperties::TabSheet_LocalSettingsShow() {
  const databaseConnection_t& profile = localOptions.databaseConnections.at(static_cast<size_t>(profileIndex));
  // Each list is filled on its own: one whose query fails is left out of Save (the profile keeps
  // its stored id) and the lists after it are still filled. The first failure is shown.
  std::string firstError;
  // Gives true only when both the load and the selection of the stored id went through. Only
  // DatabaseError is caught; any other exception leaves the method.
  auto fill = [this, &firstError](ComboBoxData& list, bool withAllEntry, QComboBox& box, int storedId) {
    try {
      list.loadFromQuery(mainDatabase(), withAllEntry, box, false);
      box.setCurrentIndex(list.indexOfId(storedId));
      return true;
    } catch (const DatabaseError& e) {
      if (firstError.empty()) firstError = e.what();
      box.clear();  // no stale lines that Save would not take
      return false;
    }
  };
  locationsFilled = fill(locations, false, *ComboBox_Location, profile.locationId);
  itemLabelTemplatesFilled =
      fill(itemLabelTemplates, true, *ComboBox_ItemLabelTemplate, profile.itemLabelTemplateId);
  soldLabelTemplatesFilled =
      fill(soldLabelTemplates, true, *ComboBox_SoldLabelTemplate, profile.soldLabelTemplateId);
  // Both van boxes are filled through the one vans object, but each load has its own stored id and
  // flag, so one box can be saved when the other failed.
  collectionVansFilled = fill(vans, true, *ComboBox_DefaultCollectionVan, profile.defaultCollectionVanId);
  deliveryVansFilled = fill(vans, true, *ComboBox_DefaultDeliveryVan, profile.defaultDeliveryVanId);
  // Shown after all five attempts, so a lost connection brings one message instead of five.
  if (!firstError.empty()) showMessageBox("", firstError, MsgIcon::Error);
  // The colours come from the profile and need no query, so they are shown even when every list
  // failed; that is why they have a flag of their own.
  ColorBox_BackgroundColour->setColour(profile.backColour);
  ColorBox_TextColour->setColour(profile.textColour);
  // Called directly, so the preview is right whether or not setColour raised colourChanged.
  updateColourPreview();
  coloursShown = true;
  // A list that could not be filled is tried again at the tab's next showing.
  localSettingsLoaded = locationsFilled && itemLabelTemplatesFilled && soldLabelTemplatesFilled &&
                        collectionVansFilled && deliveryVansFilled;
}

// Starts from the label's palette to keep its other colours. toolkitColour gets the dialog's
// palette instead, because earlier previews have overwritten the label's; this-> is needed since
// the local variable hides palette().
void TForm_ConnectionProperties::updateColourPreview() {
  QPalette palette = Panel_ColourPreview->palette();
  palette.setColor(QPalette::Window, toolkitColour(ColorBox_BackgroundColour->colour(), this->palette()));
  palette.setColor(QPalette::WindowText, toolkitColour(ColorBox_TextColour->colour(), this->palette()));
  Panel_ColourPreview->setPalette(palette);
}

// Makes no trial connection, so a server that cannot be reached now can still be saved. If the
// second page was never shown, only the name, host and port change.
void TForm_ConnectionProperties::Button_SaveClick() {
  // The port is checked before anything is written, so a refused save changes nothing.
  const std::optional<int> port = portFromEdit();
  if (!port) return;
  databaseConnection_t& profile = localOptions.databaseConnections.at(static_cast<size_t>(profileIndex));
  profile.friendlyName = fromQ(Edit_ConnectionName->text());
  profile.serverName = fromQ(Edit_ServerName->text());
  profile.serverPort = *port;
  // Only what the Local Settings tab showed filled is written; the rest keeps its stored value.
  if (locationsFilled) profile.locationId = locations.getSelectedId(*ComboBox_Location);
  if (itemLabelTemplatesFilled)
    profile.itemLabelTemplateId = itemLabelTemplates.getSelectedId(*ComboBox_ItemLabelTemplate);
  if (soldLabelTemplatesFilled)
    profile.soldLabelTemplateId = soldLabelTemplates.getSelectedId(*ComboBox_SoldLabelTemplate);
  if (collectionVansFilled) profile.defaultCollectionVanId = vans.getSelectedId(*ComboBox_DefaultCollectionVan);
  if (deliveryVansFilled) profile.defaultDeliveryVanId = vans.getSelectedId(*ComboBox_DefaultDeliveryVan);
  // Until the tab has been shown, the colour boxes do not hold the profile's colours, and copying
  // them would overwrite the stored ones.
  if (coloursShown) {
    profile.backColour = ColorBox_BackgroundColour->colour();
    profile.textColour = ColorBox_TextColour->colour();
  }
  // Set before accept(), which closes the dialog and emits its signals, so whoever reacts to them
  // already gets true from wasSaved().
  saved = true;
  accept();
}

// Nothing needs undoing, since the edits live only in the controls until Save.
void TForm_ConnectionProperties::Button_CancelClick() { reject(); }

// Changes the edit alone; the profile gets the default name only on Save, and the next trial
// connection uses it.
void TForm_ConnectionProperties::Button_ResetToDefaultServerNameClick() {
  Edit_ServerName->setText(toQ(getDefaultServerName()));
}

void TForm_ConnectionProperties::Button_SetDefaultServerPortClick() {
  Edit_ServerPort->setText(QString::number(getDefaultServerPort()));
}

// Sets the focus at each showing, so a dialog used again does not keep it where the last use
// ended.
void TForm_ConnectionProperties::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Edit_ConnectionName->setFocus();
}

// accept(), reject(), Escape and the window's close button all end here. The connection is dropped
// before the base class closes the dialog and emits finished, so the caller never resumes with it
// open.
void TForm_ConnectionProperties::done(int result) {
  // Whether or not a trial connection was made, closing leaves nothing connected.
  disconnectFromDatabases();
  QDialog::done(result);
}
