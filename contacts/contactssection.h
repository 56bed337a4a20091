#pragma once
// The Contacts section of the main window. Its list and editors land with the contacts
// subsystem; what the log-in asks of it is here: forgetting the contact last added
// (setLastAddedContactId, contacts/contactsdata.h), and putting broken address orders right
// once the log-in is complete. It looks up the contacts of "C-" barcodes by their number.
#include "ui/sections.h"

SectionRegistration registerContactsSection();
