#pragma once
// The Stock Items section of the main window: the stock manager on its tab, set up at every
// log-in, laid out at the window's first showing and closed at every log-out; at every log-in it
// also forgets the item last created.
#include "ui/sections.h"

SectionRegistration registerItemsSection();
