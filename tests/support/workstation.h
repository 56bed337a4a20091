#pragma once
// A test run as a new workstation that logs in through the main window: no per-computer options
// stored yet, a server serving the test database, and one connection profile pointing at it.
#include <string>

#include "support/testdatabase.h"
#include "support/testserver.h"

namespace testsupport {

// Removes this user's stored per-computer options (the current file and the one of the previous
// version), so that the program starts as on a new computer.
void removeStoredOptions();

// Stores a setting of the installation (webSiteAddress, webRedirectAddress...) in this computer's
// options key, as an installer would; an empty value removes it.
void setInstallationSetting(const std::string& name, const std::string& value);

// Points server at db's main database, with no postcode database, and starts it (scripts added
// before are served); closes db's own connection, since the log-in opens the database itself.
// Then stores one connection profile, "Riverside" at site locationId, naming that server, and
// leaves localOptions empty, as at program start: the log-in reads the profile back.
void serveAsWorkstation(TestDatabase& db, TestServer& server, int locationId = 2);

}  // namespace testsupport
