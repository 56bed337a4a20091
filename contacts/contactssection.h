#pragma once
// The Contacts section of the main window: the contacts manager on its tab, set up at every
// log-in, its column choice kept and its list emptied at every log-out, its sort choices kept
// when the window closes. The log-in also forgets the contact last added
// (setLastAddedContactId, contacts/contactsdata.h) and puts broken address orders right once it
// is complete. "C-" barcodes open the contact editor on the contact of that number.
#include "ui/sections.h"

SectionRegistration registerContactsSection();
