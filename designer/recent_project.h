#pragma once
// One entry of the designer's recent or demo project list: the name shown,
// the project file and the icon of its project kind.

#include <QtCore/QString>
#include <cstdint>
#include <vector>

struct TRecentProject {
    QString ProjectName;
    QString ProjectFileName;
    // 0 desktop with list syntax, 1 desktop with script syntax, 2 web with
    // list syntax, 3 web with script syntax, 4 CD menu with list syntax, 5 CD
    // menu with script syntax; 6 (a missing key) shows no icon.
    int32_t Icon = 6;
};

using TRecentProjectList = std::vector<TRecentProject>;
