#pragma once
// The Stock Levels section of the main window: the stock levels frame on its tab (set up at
// every log-in, emptied at every log-out), the answer to the main menu's low-stock
// indicator (a StockStatusInfo loaded and asked hasLowStock), and the indicator's two menu
// items "LOW STOCK" and "STOCK OK", which select the Stock Levels tab and list the levels.
#include "ui/sections.h"

SectionRegistration registerStockLevelsSection();
