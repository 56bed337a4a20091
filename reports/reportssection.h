#pragma once
// The reports of the Data section, registered with the main window: the operator activity
// report behind "Activity By Operator" and the Item Data Exporter.
#include "ui/sections.h"

SectionRegistration registerReportsSection();
