#pragma once

#include "core/settings_file.h"

#include <QString>

class QWidget;

// The start-up and shutdown procedures of the program and the settings file.

// The start-up, run once by the main window's first timer tick: the INI file,
// the CFG row, the first-run offer of the settings, the due stock changes;
// the stage becomes 5. `mainWindow` (may be null) takes the stored geometry.
void runStartup(QWidget *mainWindow);
// The shutdown, run when the main window closes after a finished start-up:
// the backup at close, BKUPCNT, the whole INI file, the datasets closed; the
// stage becomes 999. `mainWindow` (may be null) gives the geometry to store.
void runShutdown(const QWidget *mainWindow);
// Advances cfg_bkupcnt and gives the folder of that backup generation (with
// a trailing separator; a BKUPDIR stored without one gets one here).
QString nextBackupFolder();

// Loads the cfg_ globals from the CFG row; false when there is no row.
bool loadCfgSettings();
