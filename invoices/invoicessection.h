#pragma once
// The invoices subsystem's part of the main window: for now the "IN-" code of the Scan Barcode
// page, which opens the invoice editor on the invoice of that number.
#include "ui/sections.h"

SectionRegistration registerInvoicesSection();
