#pragma once
// The designer's small windows that live in files of their own: the splash,
// the what's-new and about windows, the progress window, the new-project
// kind, the start dialog and the pickers the main window opens. The main
// window reaches them only through this interface; the default does nothing
// and reports "cancelled", so the main window runs (and is tested) without
// them. The executable installs the real windows (MakeDesignerWindows).

#include "model/types.h"
#include "platform/colors.h"

#include <QtCore/QString>
#include <cstdint>
#include <memory>

class IDesignerWindows {
public:
    virtual ~IDesignerWindows() = default;
    // The splash window: shown at start, closed once the main window shows.
    virtual void ShowSplash() {}
    virtual void CloseSplash() {}
    // The what's-new window; with checkNewVersion only once per program version.
    virtual void ShowTips(bool checkNewVersion) {}
    virtual void ShowAbout() {}
    // The one modeless progress window of long saves and builds.
    virtual void ShowProgress(const QString& caption, int maxPosition) {}
    virtual void DoProgressPosition(int position) {}
    virtual void CloseProgress() {}
    // The kind of a new project; false when cancelled.
    virtual bool SelectAppType(TApplicationType& appType, TAppScriptType& scriptType, int32_t& typeDetail) {
        return false;
    }
    // The folder, the file name (without extension) and the pages of a new
    // CD-menu project; false when cancelled.
    virtual bool GetCDMenuProjectSettings(QString& folder, QString& fileName, bool& mainPage, bool& splash,
                                          bool& background) {
        return false;
    }
    // The start dialog of recent and demo projects: the chosen file, or ''.
    virtual QString GetRecentProjectFile() { return {}; }
    // The grid size and colour pickers: true when confirmed and changed.
    virtual bool EditGridSize(int32_t& x, int32_t& y) { return false; }
    virtual bool SelectColor(TColor& color) { return false; }
};

// The real windows of the executable: the splash, the what's-new, about and
// progress windows and the modal dialogs, these run through the modal runner
// (designer/modal_runner.h). The progress window is made hidden here and
// reused by every save and build.
std::unique_ptr<IDesignerWindows> MakeDesignerWindows();
