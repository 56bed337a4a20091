#pragma once
// What the attachments subsystem does for the main window and for item deletion: the local
// cache is made and its loose files cleared at the window's first showing, and cleared again
// after every disconnect; the scanner support is loaded at the first showing and unloaded when
// the window closes (openScanner, closeScanner); an item's documents go with it through
// deleteAttachment.
#include "items/itemhooks.h"
#include "ui/sections.h"

SectionRegistration registerAttachmentsSection();
// The documents step of item deletion: each document goes inside the item's transaction, its
// stored files after the commit.
ItemDocumentsHook attachmentsItemDocumentsHook();
