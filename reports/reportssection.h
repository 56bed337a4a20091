#pragma once
// The reports of the Data section, registered with the main window: the operator activity
// report behind "Activity By Operator", the Item Data Exporter and the reuse credits calculator
// behind "Reuse Credits Calculator".
#include "ui/sections.h"

SectionRegistration registerReportsSection();
