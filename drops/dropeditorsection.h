#pragma once
// The drop editor's place in the main window: a section without a tab of its own that opens a
// scanned drop code in the drop editor.
#include "ui/sections.h"

SectionRegistration registerDropEditorSection();
