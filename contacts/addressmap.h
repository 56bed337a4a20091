#pragma once
// The organisation's map and directions links for an address or a post code.
#include <string>

// Opens the map link of the organisation options (MapURL) for the address's post code. Does
// nothing for -1 and the "no address" placeholder. The post code is percent-encoded where it
// replaces "<POST_CODE>", and only an http or https link is opened, through the desktop's URL
// handling (never a shell or a command line). A missing address, an empty post code or a link
// that is not a web address is reported in an error box captioned "Cannot Display Map".
void openAddressMap(int addressId);

// Opens directions from the site's post code to the address's post code, as
// openPostCodeDirections does (an address without a post code gives its refusals). Does nothing
// for -1 and the "no address" placeholder; a missing address is reported in an error box
// captioned "Cannot Display Directions".
void openAddressDirections(int addressId);

// Opens the organisation's directions link (MapDirectionsURL) from the site's post code to the
// given one. Both post codes are percent-encoded where they replace "<SOURCE_POST_CODE>" and
// "<DEST_POST_CODE>", and only an http or https link is opened, as for the map. An empty site or
// destination post code, or a link that is not a web address, is reported in an error box
// captioned "Cannot Display Directions".
void openPostCodeDirections(const std::string& postCode);
