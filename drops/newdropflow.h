#pragma once
// The one way other screens put a set of items on a drop: it asks for the address when none is
// given, offers the drops already booked at the address and nearby (when the organisation
// matches by post code), opens the drop editor on the chosen or a new drop with the items and
// reports whether it was saved.
#include <vector>

#include "values/datetime.h"

// addressId -1 or NoAddressId asks for one ("Drop Address"). A drop chosen at the same address
// is opened as it is; one chosen at another address gives its date, van and slot to a new
// drop; otherwise the new drop takes dropDate, dropSlotId and vanId (-1 keeps the editor's
// default slot or van). The items are added collected or delivered as delivery says.
// True when the editor saved the drop; its id is then stored in dropIdOut when given.
bool createDropFromItems(int addressId, DateTime dropDate, int dropSlotId, int vanId, bool delivery,
                         std::vector<int> itemIds, bool soldLabelPrompt, int* dropIdOut = nullptr);
