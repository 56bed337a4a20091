#pragma once
// The reports of the Data section, registered with the main window: the collections statistics
// behind "Collections Statistics" (and the hidden "Historical Stock Levels"), the log viewer
// behind "Log Viewer" and the View menu's "Log Viewer" (hidden at log-out and at the lock), the
// operator activity report behind "Activity By Operator", the Item Data Exporter, the reuse credits calculator
// behind "Reuse Credits Calculator" and the Sales by Item Type form.
#include "ui/sections.h"

SectionRegistration registerReportsSection();
