#pragma once
// routeScannedCode opens what a code of the Scan Barcode section names, through the targets the
// main window supplies; a code whose target is not supplied is reported as not recognised.
// (The burst itself is gathered by BarcodeCapture, ui/barcodecapture.h.)
#include "ui/barcodecapture.h"
#include "ui/scantargets.h"

#include <QChar>
#include <QDate>
#include <QObject>

#include <functional>
#include <string>

class QTimer;

// Routes one captured code (upper-cased first); every outcome is a status message.
void routeScannedCode(const std::string& code, const ScanTargets& targets);
