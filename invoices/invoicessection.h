#pragma once
// The Invoices section of the main window: the invoices browser on its tab, set up last at every
// log-in, closed at every log-out and reloaded whenever an operator with the invoices right
// selects the tab; and the "IN-" code of the Scan Barcode page, which opens the invoice editor on
// the invoice of that number.
#include "ui/sections.h"

SectionRegistration registerInvoicesSection();
