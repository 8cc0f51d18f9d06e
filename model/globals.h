#pragma once
// The globals through which every subsystem reaches the open project, the
// program's role and the designer's settings. They belong to the user-
// interface thread; a web application's worker threads only read Project,
// IsDesigner, ProjectFileName and the two body positions, all written before
// its server starts.

#include "model/records.h"
#include "platform/colors.h"

#include <QtCore/QString>
#include <cstdint>
#include <vector>

// The running system's version, filled at start-up from the kernel.
struct TOSVersionInfo {
    uint32_t dwOSVersionInfoSize = 276;
    uint32_t dwMajorVersion = 0;
    uint32_t dwMinorVersion = 0;
    uint32_t dwBuildNumber = 0;
    uint32_t dwPlatformId = 2;
    QString szCSDVersion;
};

extern TZentrixProject Project;
extern bool IsDesigner;
extern QString ProjectFileName;
extern QString ExeFileName;
extern QString ExeDir;
extern bool TerminateFlag;
extern bool ProjectChanged;
extern bool IsFreshProject;
extern bool IsTestRun;
extern bool OpenedFromCommandLine;
extern intptr_t CallerWindowHandle;
extern TOSVersionInfo OSVersionInfo;
extern bool ComObjectsUsed;
extern std::vector<TSpecialFolderInfo> SpecialFolders;
extern QString MyDocumentsDir;
extern QString IniFileName;
extern QString ExeIniFileName;
extern QString ProgramVersion;
extern bool DisplayGrid;
extern bool SnapToGrid;
extern int32_t GridSizeX;
extern int32_t GridSizeY;
extern TColor DesignBackgroundColor;
extern bool UseCachedGrid;
extern int32_t ReportCreateDepth;
extern int64_t BodyVariablesPosition;
extern int64_t BodyDBConnectionsPosition;
extern int32_t WebFormDataPos;
extern int32_t WebFormObjectsPos;
// The registered private clipboard formats; here MIME type names.
extern QString ObjectClipboardFormat;
extern QString ActionsClipboardFormat;
