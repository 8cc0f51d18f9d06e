#pragma once
// The designer's settings file: where it lives, and the grid and design-area
// settings of its section SETTINGS. Failures of the file are ignored: missing
// keys give the defaults, a write that fails changes nothing.

#include <QtCore/QString>

inline const QString kDesignerIniName = QStringLiteral("Quellarium.ini");

// The settings file: "Quellarium.ini" in "Brevanto/Quellarium" under the
// user's configuration folder, the folder created when missing; beside the
// executable when that folder cannot be made.
QString LocateDesignerIniFile();
// The read-only ini file of the same name beside the executable.
QString ExeDesignerIniFile();

// Reads DisplayGrid, SnapToGrid, GridSizeX, GridSizeY and
// DesignBackgroundColor from IniFileName.
void LoadSettings();
// Writes the five settings into IniFileName.
void SaveSettings();

// The left sidebar's designed width.
inline constexpr int kSidebarWidth = 213;
// The width the user gave the left sidebar (key SIDEBARWIDTH of section
// SETTINGS), kept between 120 and 1200 pixels; kSidebarWidth when missing.
int LoadSidebarWidth();
// Writes it; a failure is ignored like the other settings'.
void SaveSidebarWidth(int width);
