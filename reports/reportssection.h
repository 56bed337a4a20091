#pragma once
// The reports of the Data section, registered with the main window: the operator activity
// report behind "Activity By Operator", the Item Data Exporter, the reuse credits calculator
// behind "Reuse Credits Calculator" and the Sales by Item Type form.
#include "ui/sections.h"

SectionRegistration registerReportsSection();
