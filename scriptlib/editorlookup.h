#pragma once
// The window behind a handle that a script passes to an editor table: found only while it is a
// window of exactly that editor's class; otherwise the red "Could not find <what> with handle n"
// line and null, and the function gives its not-found result.
#include <QWidget>

#include <string>

#include "ui/scripthost.h"

namespace scriptlib {

template <class Editor>
Editor* lookupEditorWindow(int handle, const char* what) {
  QWidget* window = findControlByHandle(handle);
  if (window && window->metaObject() == &Editor::staticMetaObject) return static_cast<Editor*>(window);
  luaPrintError(std::string("Could not find ") + what + " with handle " + std::to_string(handle));
  return nullptr;
}

}  // namespace scriptlib
