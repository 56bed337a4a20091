#pragma once
// The Stock Levels section of the main window: the answer to the main menu's low-stock
// indicator (a StockStatusInfo loaded and asked hasLowStock), and the indicator's two menu
// items "LOW STOCK" and "STOCK OK", which select the Stock Levels tab.
#include "ui/sections.h"

SectionRegistration registerStockLevelsSection();
