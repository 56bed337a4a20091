/*
 * Defines the identity globals; the build timestamp moves only when this source is compiled again.
 */
#include "values/identity.h"

const std::string appTitle = "Quenlow 5";
const std::string appVersion = "1.02";
const std::string appLegalNotice = "Copyright (C) Ardmere IT. All rights reserved.";
bool supportModeEnabled = false;

std::string getBuildTimestamp() { return std::string(__DATE__) + " " + __TIME__; }
