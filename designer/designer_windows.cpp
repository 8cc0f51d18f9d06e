#include "designer/cd_menu_project.h"
#include "designer/designer_windows.h"

#include "designer/about_window.h"
#include "designer/designer_globals.h"
#include "designer/new_project_kind.h"
#include "designer/pickers/color_picker.h"
#include "designer/pickers/grid_size_dialog.h"
#include "designer/progress_window.h"
#include "designer/splash_window.h"
#include "designer/start_dialog.h"
#include "designer/whats_new_window.h"
#include "platform/dialogs.h"

// The splash, about, what's-new, progress, new-project, start and picker
// windows are joined here: this is the one place that creates them for the
// main window.
namespace {
class TDesignerWindows final : public IDesignerWindows {
public:
    // the one progress window, hidden until a save or build shows it
    TDesignerWindows() { CreateProgressForm(); }
    ~TDesignerWindows() override {
        ::CloseProgress();
        ::CloseSplash();
    }

    void ShowSplash() override { ::ShowSplash(); }
    void CloseSplash() override { ::CloseSplash(); }
    void ShowTips(bool checkNewVersion) override { ::ShowTips(checkNewVersion); }
    void ShowAbout() override { ::ShowAbout(); }
    void ShowProgress(const QString& caption, int maxPosition) override { ::ShowProgress(caption, maxPosition); }
    void DoProgressPosition(int position) override { ::DoProgressPosition(position); }
    // Hidden, not released: the next save or build shows the same window.
    void CloseProgress() override {
        if (ProgressForm) ProgressForm->hide();
    }
    bool SelectAppType(TApplicationType& appType, TAppScriptType& scriptType, int32_t& typeDetail) override {
        return ::SelectAppType(appType, scriptType, typeDetail);
    }
    bool GetCDMenuProjectSettings(QString& folder, QString& fileName, bool& mainPage, bool& splash,
                                  bool& background) override {
        return ::GetCDMenuProjectSettings(folder, fileName, mainPage, splash, background);
    }
    QString GetRecentProjectFile() override {
        QString file;
        ::GetRecentProjectFile(file, RecentProjects, DemoProjects);
        return file;
    }
    bool EditGridSize(int32_t& x, int32_t& y) override { return ::EditGridSize(x, y); }
    bool SelectColor(TColor& color) override { return ::SelectColor(color); }
};
} // namespace

std::unique_ptr<IDesignerWindows> MakeDesignerWindows() { return std::make_unique<TDesignerWindows>(); }
