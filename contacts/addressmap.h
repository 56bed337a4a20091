#pragma once
// The organisation's map link for an address.

// Opens the map link of the organisation options (MapURL) for the address's post code. Does
// nothing for -1 and the "no address" placeholder. The post code is percent-encoded where it
// replaces "<POST_CODE>", and only an http or https link is opened, through the desktop's URL
// handling (never a shell or a command line). A missing address, an empty post code or a link
// that is not a web address is reported in an error box captioned "Cannot Display Map".
void openAddressMap(int addressId);
