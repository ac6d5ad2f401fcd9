#pragma once

#include <QString>

// The settings file: the program's base name with ".INI" in the program
// folder. Its keys, their defaults and their order are one table, read at
// start-up, written whole at shutdown and written with their defaults by the
// installation.

// The main window's place and size as the file holds them.
struct MainGeometry {
    int left = 0, top = 0, width = 640, height = 480;
};

// The settings file of the running program.
QString settingsIniFile();

// Reads every key into its global (a missing file or key gives the default);
// the main window's geometry comes back.
MainGeometry loadIniSettings();

// Writes every key from its global, and the geometry given; says so and gives
// false when the file cannot be written.
bool saveIniSettings(const MainGeometry &mainWindow);

// A new installation's settings file in `programDir`, every key with its
// default. An existing file is left as it is.
bool installIniSettings(const QString &programDir, QString *error);
