#pragma once
// Sold labels of a batch of sold items. Each label comes out of the sold label printer, or the
// remote sold label printer for an item stored at another location that does not print its own
// sold labels; before any label goes to the remote printer the operator may be asked. Labels
// that fail are listed in one messages window at the end; the others still print.
//
//   printSoldLabels(soldItemIds);          // a new label object per item
//   printSoldLabels(itemId, &testLabel);   // every item through the caller's object
#include <vector>

class LabelClass;

// Prints the items' sold labels in the order given. With a label object, every item goes
// through it (its template, once read or set, serves them all).
void printSoldLabels(std::vector<int> itemIds, LabelClass* label = nullptr);
void printSoldLabels(int itemId, LabelClass* label = nullptr);
