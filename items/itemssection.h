#pragma once
// The Stock Items section of the main window. Its stock manager lands with the items subsystem's
// later screens; what the log-in asks of it is here: forgetting the item last created.
#include "ui/sections.h"

SectionRegistration registerItemsSection();
