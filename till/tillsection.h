#pragma once
// The Checkout section of the main window: the till basket on its tab, set up at every log-in
// and emptied at every log-out, and the transaction number of a "TR-" barcode turned into its
// transaction.
#include "ui/sections.h"

SectionRegistration registerTillSection();
