// The io table, which takes the standard io library's global name: special folders, the parts
// of a path, making folders, showing a file in the file manager and testing for a file. Paths
// are the script's to choose.
#include <QDir>
#include <QFileInfo>

#include <string>

#include "platform/qtext.h"
#include "scriptlib/librarytables.h"
#include "scriptlib/scriptconventions.h"
#include "values/utilities.h"

namespace {

using namespace scriptlib;

// The folder with "/" at its end; empty for a number that has no folder here.
int getSpecialFolderPathOf(lua_State* L) { return pushText(L, getSpecialFolderPath(checkInteger(L, 1))); }

int extractFilename(lua_State* L) { return pushText(L, getFileName(checkText(L, 1))); }

// The folder part with forward slashes, ending in "/", whichever separators the path used.
int extractPath(lua_State* L) { return pushText(L, getFileFolder(checkText(L, 1), true)); }

// The folder and every missing one above it; a path that cannot be made ends the chunk.
int createDirectory(lua_State* L) {
  const std::string path = checkText(L, 1);
  if (path.empty() || !QDir().mkpath(toQ(path)))
    raiseError(L, "Unable to create directory \"" + path + "\"");
  return noResult();
}

int showFileInExplorerOf(lua_State* L) {
  showFileInExplorer(checkText(L, 1));
  return noResult();
}

// A file at the path, a link followed to its target: a dangling link or a folder is false.
int fileExists(lua_State* L) {
  const std::string path = checkText(L, 1);
  if (path.empty()) return pushBoolean(L, false);
  const QFileInfo info(toQ(path));
  return pushBoolean(L, info.exists() && !info.isDir());
}

}  // namespace

const luaL_Reg ioFunctions[] = {
    {"getSpecialFolderPath", scriptFunction<getSpecialFolderPathOf>},
    {"extractFilename", scriptFunction<extractFilename>},
    {"extractPath", scriptFunction<extractPath>},
    {"createDirectory", scriptFunction<createDirectory>},
    {"showFileInExplorer", scriptFunction<showFileInExplorerOf>},
    {"fileExists", scriptFunction<fileExists>},
    {nullptr, nullptr},
};
