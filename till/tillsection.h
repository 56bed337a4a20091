#pragma once
// The Checkout section of the main window. Its basket and transactions browser land with the
// till; what other sections need of it already is here: the transaction number of a "TR-"
// barcode turned into its transaction.
#include "ui/sections.h"

SectionRegistration registerTillSection();
