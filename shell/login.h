#pragma once
// The daily cycle of the main window: log-in on the Login page, lock and resume, log-out, the
// card log-in and the Admin button's connection. The sequences themselves are members of
// TForm_Main (shell/mainwindow.h); this header holds the look-ups they make.
#include <string>

// The id of the operator whose number this is, -1 when none has it (or the number is empty).
// The number is bound as a value and never reaches the SQL trace.
int findOperatorIdByNumber(const std::string& operatorNumber);
