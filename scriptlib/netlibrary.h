#pragma once
// The net table's SMTP settings: held in memory only, emptied by the script host before every
// reload of the server's scripts (the program entry connects this to setScriptReloadStep).
void clearSmtpServerSettings();
