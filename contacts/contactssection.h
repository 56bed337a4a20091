#pragma once
// The Contacts section of the main window. Its list and editors land with the contacts
// subsystem; what the log-in asks of it is here: forgetting the contact last added, and putting
// broken address orders right once the log-in is complete.
#include "ui/sections.h"

// The id the section's view-last-added-contact command opens; -1 for none.
int getLastAddedContactId();
void setLastAddedContactId(int contactId);

SectionRegistration registerContactsSection();
