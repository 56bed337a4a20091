#pragma once
// The Checkout section of the main window: the till basket and the payment transactions browser
// on its tab, set up at every log-in and emptied at every log-out; the transaction number of a
// "TR-" barcode turned into its transaction, and a daily summary's "DS-" barcode shown as that
// day's transactions.
#include "ui/sections.h"

SectionRegistration registerTillSection();
