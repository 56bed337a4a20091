// The app table: the program's version and build, the output window, GUIDs.
#include <QLocale>
#include <QString>

#include <cmath>

#include "core/datamodule_sqlserver.h"
#include "platform/outputsink.h"
#include "platform/qtext.h"
#include "scriptlib/librarytables.h"
#include "scriptlib/scriptconventions.h"
#include "values/converterror.h"
#include "values/identity.h"
#include "values/texthelpers.h"

namespace {

using namespace scriptlib;

// The version text read as a number in the system's number format, then held in single
// precision as scripts have always seen it (1.02 gives 1.0199999809265137).
int getAppVersion(lua_State* L) {
  bool ok = false;
  const double version = QLocale::system().toDouble(toQ(appVersion), &ok);
  if (!ok) throw ConvertError("'" + appVersion + "' is not a valid floating point value");
  return pushNumber(L, static_cast<double>(static_cast<float>(version)));
}

int getAppBuildInfo(lua_State* L) { return pushText(L, getBuildTimestamp()); }

int getAppDatabaseVersion(lua_State* L) {
  return pushNumber(L, static_cast<double>(TDataModule_SQLServer::getRequiredDatabaseVersion()));
}

int log(lua_State* L) {
  writeOutput(checkText(L, 1));
  return noResult();
}

int logBold(lua_State* L) {
  writeOutputBold(checkText(L, 1));
  return noResult();
}

int logError(lua_State* L) {
  writeOutputColoured(checkText(L, 1), clRed);
  return noResult();
}

// Writes only while the script's global scriptDebug holds the boolean true.
int logDebug(lua_State* L) {
  const std::string text = checkText(L, 1);
  lua_getglobal(L, "scriptDebug");
  const bool debugging = lua_isboolean(L, -1) && lua_toboolean(L, -1);
  lua_pop(L, 1);
  if (debugging) writeOutput(text);
  return noResult();
}

int clearOutputWindow(lua_State*) {
  clearOutput();
  return noResult();
}

int generateGUID(lua_State* L) { return pushText(L, newGuidString()); }

int debugThrow(lua_State*) { return noResult(); }

}  // namespace

const luaL_Reg appFunctions[] = {
    {"getAppVersion", scriptFunction<getAppVersion>},
    {"getAppBuildInfo", scriptFunction<getAppBuildInfo>},
    {"getAppDatabaseVersion", scriptFunction<getAppDatabaseVersion>},
    {"log", scriptFunction<log>},
    {"logBold", scriptFunction<logBold>},
    {"logError", scriptFunction<logError>},
    {"logDebug", scriptFunction<logDebug>},
    {"clearOutput", scriptFunction<clearOutputWindow>},
    {"generateGUID", scriptFunction<generateGUID>},
    {"messageBox", scriptFunction<uiMessageBox>},
    {"showNotification", scriptFunction<uiShowNotification>},
    {"getCurrentWindowHandle", scriptFunction<uiGetCurrentWindowHandle>},
    {"debugThrow", scriptFunction<debugThrow>},
    {nullptr, nullptr},
};
