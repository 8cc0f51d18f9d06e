#pragma once
// The recent and demo project lists: read from and written to the settings
// files, and the recent list's update after each save.

#include "designer/designer_globals.h"

#include <QtCore/QString>
#include <cstdint>

// Reads RecentProjects from IniFileName (section RECENT) and DemoProjects
// from ExeIniFileName (section DEMOPROJECTS): NAMEi, FILENAMEi, ICONi for i =
// 0 to 9; missing names and files read as '', a missing icon as 6.
void LoadRecentProjects();
// Writes all ten RECENT entries into IniFileName, empty ones included.
void SaveRecentProjects();
// Puts (name, fileName, icon) at the top of RecentProjects. An entry of the
// same file moves up from its place; otherwise the oldest entry is lost.
void AddRecentProject(const QString& name, const QString& fileName, int32_t icon);
// True when both paths name the same file: compared as canonical paths, and
// exactly, since file names differ by case on this system.
bool SameProjectFile(const QString& a, const QString& b);
// The recent-list kind number (0 to 5) of the open project.
int32_t ProjectKindIcon();
