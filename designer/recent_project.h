#pragma once
// One entry of the designer's recent or demo project list: the name shown,
// the project file and the icon of its project kind; and the ten-entry lists
// the main window keeps.

#include <QtCore/QString>
#include <array>
#include <cstdint>
#include <span>

struct TRecentProject {
    QString ProjectName;      // the project's title
    QString ProjectFileName;  // the project file
    // 0 desktop with list syntax, 1 desktop with script syntax, 2 web with
    // list syntax, 3 web with script syntax, 4 CD menu with list syntax, 5 CD
    // menu with script syntax; 6 (a missing key) shows no icon.
    int32_t Icon = 6;
};

constexpr int kRecentProjectCount = 10;
using TRecentProjects = std::array<TRecentProject, kRecentProjectCount>;
// Any list of entries, the ten-entry lists among them.
using TRecentProjectList = std::span<const TRecentProject>;
