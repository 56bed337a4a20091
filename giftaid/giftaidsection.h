#pragma once
// The Gift Aid subsystem's part of the main window: the Data section's "Gift Aid Tracker"
// button, which opens the tracker on its Welcome page.
#include "ui/sections.h"

SectionRegistration registerGiftAidSection();
