#pragma once
// The connect sequence: the application server first, then the main database it names and its
// organisation options, then the postcode database when the server has it enabled. A failure closes what was opened and
// keeps the failing module's text as the connection error.
#include <string>

bool connectToDatabases(const std::string& host, int port);
// Closes the main database, then the postcode database, then the application server.
void disconnectFromDatabases();
// The text of the last failed connectToDatabases (never cleared by a success).
std::string getConnectionError();
// The application server's answer, at the last connectToDatabases that succeeded, to whether
// its postcode database is enabled; false after a failed connect and after the disconnect.
bool connectedPostcodeDatabaseEnabled();
