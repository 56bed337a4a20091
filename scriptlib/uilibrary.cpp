// The ui table: message boxes, the notification window, window handles, buttons that scripts
// place on the program's windows, the file dialogs and the grid viewer.
#include <QApplication>
#include <QFileDialog>
#include <QPushButton>
#include <QWidget>

#include <cctype>
#include <string>
#include <vector>

#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/outputsink.h"
#include "platform/qtext.h"
#include "scriptlib/librarytables.h"
#include "scriptlib/scriptconventions.h"
#include "till/basket.h"
#include "ui/appnotification.h"
#include "ui/gridview.h"
#include "ui/scripthost.h"
#include "values/converterror.h"
#include "values/utilities.h"

namespace {

using namespace scriptlib;

constexpr int notificationSeconds = 8;

// The program's window in front, or null when another program's window is.
QWidget* activeWindow() { return QApplication::activeWindow(); }

void showNotice(const std::string& text, const QColor& colour) {
  if (Form_AppNotification) Form_AppNotification->showNotification(text, colour, notificationSeconds);
}

// The child of that name anywhere below the program's top-level windows.
QWidget* findNamedWidget(const char* frameName, const char* childName) {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    QWidget* frame = top->objectName() == QLatin1String(frameName) ? top : top->findChild<QWidget*>(frameName);
    if (!frame) continue;
    if (QWidget* child = frame->findChild<QWidget*>(childName)) return child;
  }
  return nullptr;
}

int getScale(lua_State* L) {
  // The toolkit scales the whole window itself; scripts place their buttons in its logical
  // pixels, so the factor they apply is 1.
  return pushNumber(L, 1.0);
}

int messageBoxConfirm(lua_State* L) {
  const std::string text = checkText(L, 1);
  MessageBoxRequest request{"Confirmation", text, MsgIcon::None, MsgYes | MsgNo, MsgNone, activeWindow()};
  return pushBoolean(L, showMessageBox(request) == MsgYes);
}

int printNotification(lua_State* L) {
  const std::string text = checkText(L, 1);
  showNotice(text, clNone);
  writeOutput(text);
  return noResult();
}

int printNotificationError(lua_State* L) {
  const std::string text = checkText(L, 1);
  showNotice(text, QColor(255, 64, 64));
  writeOutputColoured(text, clRed);
  return noResult();
}

int printNotificationSuccess(lua_State* L) {
  const std::string text = checkText(L, 1);
  showNotice(text, QColor(0, 255, 0));
  writeOutput(text);
  return noResult();
}

int getHandle(lua_State* L) {
  const int choice = checkInteger(L, 1);
  QWidget* window = nullptr;
  switch (choice) {
    case 0:
      window = activeWindow();
      break;
    case 1:
      window = findNamedWidget("Frame_ContactsManager1", "TabSheet_Custom");
      break;
    case 2:
      if (TFrame_Basket* basket = mainWindowBasket()) window = basket->Panel_CheckoutArea;
      break;
    case 3:
      window = findNamedWidget("Frame_InvoicesList1", "TabSheet_Custom");
      break;
    default:
      break;
  }
  const int handle = getScriptWindowHandle(window);
  if (handle == 0) luaPrintError("ui.getHandle: Invalid control enum: " + std::to_string(choice));
  return pushInteger(L, handle);
}

// The toolkit's rule for a component name: empty, or an identifier.
bool isValidComponentName(const std::string& name) {
  if (name.empty()) return true;
  if (std::isdigit(static_cast<unsigned char>(name[0]))) return false;
  for (const char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  return true;
}

int createButton(lua_State* L) {
  const int parentHandle = checkInteger(L, 1);
  const std::string name = checkText(L, 2);
  const int left = checkInteger(L, 3);
  const int top = checkInteger(L, 4);
  const int width = checkInteger(L, 5);
  const int height = checkInteger(L, 6);
  const std::string caption = checkText(L, 7);

  QWidget* parent = findControlByHandle(parentHandle);
  if (!isValidComponentName(name)) throw ConvertError("'" + name + "' is not a valid component name");
  // Names are unique, letter case aside, among the parent's own children.
  if (parent && !name.empty())
    for (QObject* child : parent->children())
      if (child->objectName().compare(toQ(name), Qt::CaseInsensitive) == 0)
        throw ConvertError("A component named " + name + " already exists");

  auto* button = new QPushButton(parent);
  button->setObjectName(toQ(name));
  button->setGeometry(left, top, width, height);
  button->setText(toQ(caption));
  button->setEnabled(true);
  // Without a parent the button exists but is never shown.
  if (parent) button->show();
  QObject::connect(button, &QPushButton::clicked, button, [button] { handleScriptButtonClick(button); });
  return pushInteger(L, registerScriptControl(button));
}

// "CSV Files|*.csv;*.txt|All Files|*.*" in the toolkit's form: "CSV Files (*.csv *.txt);;All
// Files (*.*)".
QString dialogFilter(const std::string& filter) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= filter.size()) {
    const std::size_t bar = filter.find('|', start);
    parts.push_back(filter.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  QStringList filters;
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = toQ(parts[i + 1]);
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    filters << toQ(parts[i]) + " (" + patterns.trimmed() + ")";
  }
  return filters.join(";;");
}

std::string showFileDialog(lua_State* L, bool save) {
  const std::string title = checkText(L, 1);
  std::string fileName = checkText(L, 2);
  const std::string filter = checkText(L, 3);
  const std::string defaultExtension = checkText(L, 4);
  if (fileName.empty()) fileName = getSpecialFolderPath(CSIDL_PERSONAL);

  QFileDialog dialog(activeWindow(), toQ(title));
  dialog.setObjectName(save ? "SaveDialog1" : "OpenDialog1");
  // The toolkit's own dialog: shown through the modal seam, and it never changes the process's
  // current folder.
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // Scripts have always overwritten without being asked.
  if (save) dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  const std::string folder = getFileFolder(fileName, true);
  if (!folder.empty()) dialog.setDirectory(toQ(folder));
  const std::string namePart = getFileName(fileName);
  if (!namePart.empty()) dialog.selectFile(toQ(namePart));
  const QString filters = dialogFilter(filter);
  if (!filters.isEmpty()) dialog.setNameFilter(filters);
  if (!defaultExtension.empty()) dialog.setDefaultSuffix(toQ(defaultExtension));
  if (showModal(dialog) != QDialog::Accepted) return {};
  const QStringList chosen = dialog.selectedFiles();
  return chosen.isEmpty() ? std::string() : fromQ(chosen.front());
}

int showOpenFileDialog(lua_State* L) { return pushText(L, showFileDialog(L, false)); }

int showSaveFileDialog(lua_State* L) { return pushText(L, showFileDialog(L, true)); }

// Shows the viewer modally and gives the handle its window had; the handle names no window
// once the viewer is freed.
int showViewer(lua_State* L, TForm_GridView& viewer, const std::string& title) {
  viewer.setWindowTitle(toQ(title));
  showModal(viewer);
  return pushInteger(L, getScriptWindowHandle(&viewer));
}

int showGridViewerDialog(lua_State* L) {
  const std::string title = checkText(L, 1);
  const CSVFile grid = checkGrid(L, 2);
  const bool header = toBoolean(L, 3);
  TForm_GridView viewer;
  viewer.setGrid(grid, header);
  return showViewer(L, viewer, title);
}

int showCSVViewerDialog(lua_State* L) {
  const std::string title = checkText(L, 1);
  const std::string fileName = checkText(L, 2);
  const bool header = toBoolean(L, 3);
  TForm_GridView viewer;
  viewer.loadCsvFile(fileName, header);  // shown empty when the file cannot be read
  return showViewer(L, viewer, title);
}

}  // namespace

int uiMessageBox(lua_State* L) {
  const std::string text = checkText(L, 1);
  showMessageBox(MessageBoxRequest{"Message", text, MsgIcon::None, MsgOk, MsgNone, activeWindow()});
  return noResult();
}

int uiShowNotification(lua_State* L) {
  showNotice(checkText(L, 1), clNone);
  return noResult();
}

int uiGetCurrentWindowHandle(lua_State* L) { return pushInteger(L, getScriptWindowHandle(activeWindow())); }

const luaL_Reg uiFunctions[] = {
    {"getScale", scriptFunction<getScale>},
    {"messageBox", scriptFunction<uiMessageBox>},
    {"messageBoxConfirm", scriptFunction<messageBoxConfirm>},
    {"showNotification", scriptFunction<uiShowNotification>},
    {"printNotification", scriptFunction<printNotification>},
    {"printNotificationError", scriptFunction<printNotificationError>},
    {"printNotificationSuccess", scriptFunction<printNotificationSuccess>},
    {"getCurrentWindowHandle", scriptFunction<uiGetCurrentWindowHandle>},
    {"getHandle", scriptFunction<getHandle>},
    {"createButton", scriptFunction<createButton>},
    {"showOpenFileDialog", scriptFunction<showOpenFileDialog>},
    {"showSaveFileDialog", scriptFunction<showSaveFileDialog>},
    {"showGridViewerDialog", scriptFunction<showGridViewerDialog>},
    {"showCSVViewerDialog", scriptFunction<showCSVViewerDialog>},
    {nullptr, nullptr},
};
