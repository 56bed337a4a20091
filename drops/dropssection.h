#pragma once
// The Drops section of the main window: the drops diary on its tab, set up at every log-in on
// today's date for this computer's collection van, and the opener of the Scan Barcode page's
// "DL-" codes.
#include "ui/sections.h"

SectionRegistration registerDropsSection();
