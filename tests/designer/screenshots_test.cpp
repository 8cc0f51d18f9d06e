// Pictures of the designer's windows as the offscreen platform draws them,
// saved for a person to look at, with a check of the pixels that matter.

#include "tests/support/test_paths.h"
#include "designer/about_window.h"
#include "designer/new_project_kind.h"
#include "designer/object_palette.h"
#include "designer/pickers/color_picker.h"
#include "designer/pickers/date_picker.h"
#include "designer/pickers/date_time_picker.h"
#include "designer/pickers/grid_size_dialog.h"
#include "designer/pickers/list_picker.h"
#include "designer/progress_window.h"
#include "designer/splash_window.h"
#include "designer/start_dialog.h"
#include "designer/whats_new_window.h"
#include "model/globals.h"
#include "tests/designer/modal_script.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QPushButton>

namespace {
// Processes pending events first so the window is fully laid out and painted, then saves the grab
// under its name and returns it for pixel checks.
QImage Shot(QWidget& window, const char* name) {
    QCoreApplication::processEvents();
    const QImage image = window.grab().toImage();
    QDir().mkpath(QuellScreenshotDir());
    image.save((QuellScreenshotDir() + QStringLiteral("/%1.png")).arg(QLatin1String(name)));
    return image;
}

// Compares only the red, green and blue channels, each within the tolerance; alpha is ignored.
bool Near(QRgb pixel, QRgb expected, int tolerance = 6) {
    return std::abs(qRed(pixel) - qRed(expected)) <= tolerance &&
           std::abs(qGreen(pixel) - qGreen(expected)) <= tolerance &&
           std::abs(qBlue(pixel) - qBlue(expected)) <= tolerance;
}

// Queues a script that photographs the next form of this type and then rejects it, so the picker
// call returns as if cancelled.
template <typename Form> void ShotOf(ScriptedModalRunner& modal, const char* name) {
    modal.ThenOn<Form>([name](Form& f) {
        Shot(f, name);
        f.reject();
    });
}
} // namespace

using Screenshots = ModalTest;

// Each picker is called only to show its dialog for a picture, so the return values are not
// checked.
TEST_F(Screenshots, Pickers) {
    ShotOf<TGridSizeForm>(Modal(), "grid_size");
    int32_t x = 8, y = 8;
    EditGridSize(x, y);
    ShotOf<TSelectDateTimeForm>(Modal(), "date_time");
    TDateTime when = 45000.25;
    SelectDateTime(true, when);
    ShotOf<TSelectDateForm>(Modal(), "date");
    TDate day = 45000;
    SelectDate(day);
    ShotOf<TSelectObjectForm>(Modal(), "list");
    const QStringList names = {"Button1", "Edit1", "Memo1"};
    SelectObject(&names, 1);
    ShotOf<TSelectAppTypeForm>(Modal(), "new_project");
    TApplicationType type;
    TAppScriptType syntax;
    int32_t detail;
    SelectAppType(type, syntax, detail);
}

TEST_F(Screenshots, ColourPickerShowsItsPalette) {
    Modal().ThenOn<TSelectColorForm>([](TSelectColorForm& f) {
        const QImage image = Shot(f, "color");
        // The point is the middle of the cell at zero-based column 2 and row 1, with cells taken
        // as 35 by 30 pixels inside Image1 and mapped into the form's coordinates.
        const QPoint cell = f.Image1->mapTo(&f, QPoint(2 * 35 + 17, 1 * 30 + 15));  // row 2: FF9966
        EXPECT_TRUE(Near(image.pixel(cell), qRgb(0xFF, 0x99, 0x66)));
        f.reject();
    });
    TColor color = RGB(166, 202, 240);
    SelectColor(color);
}

TEST_F(Screenshots, StartDialog) {
    QTemporaryDir dir;
    const QString saved = MyDocumentsDir;
    // MyDocumentsDir is pointed at a temporary folder so DemoProjectsDir lies inside it, and it is
    // restored at the end.
    MyDocumentsDir = dir.path();
    QDir().mkpath(DemoProjectsDir());
    for (const QString& path : {dir.filePath("shop.zqm"), dir.filePath("web.zqm"), DemoProjectsDir() + "/cd.zqm"}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ShotOf<TRecentForm>(Modal(), "start");
    QString file;
    const std::vector<TRecentProject> recent = {{"Shop", dir.filePath("shop.zqm"), 1},
                                                {"Web shop", dir.filePath("web.zqm"), 2}};
    // The demo entry names its file relative to the demo projects folder, where cd.zqm was created
    // above.
    const std::vector<TRecentProject> demos = {{"CD menu", "cd.zqm", 5}};
    GetRecentProjectFile(file, recent, demos);
    MyDocumentsDir = saved;
}

TEST_F(Screenshots, StateWindows) {
    ShowSplash();
    // The QPointer turns null once the splash form is destroyed, which QTRY_VERIFY_WITH_TIMEOUT
    // waits up to 2000 ms for after CloseSplash.
    QPointer<TProSplashForm> splash = ProSplashForm;
    const QImage image = Shot(*splash, "splash");
    // the header gradient: light blue at the top, white in the middle
    EXPECT_TRUE(Near(image.pixel(5, 0), qRgb(0xA0, 0xC0, 0xFF)));
    // Row 0 should be the light blue top of the header gradient and row 56 should be white.
    EXPECT_TRUE(Near(image.pixel(5, 56), qRgb(0xFF, 0xFF, 0xFF)));
    CloseSplash();
    QTRY_VERIFY_WITH_TIMEOUT(!splash, 2000);

    ShowProgress("Build", 5);
    DoProgressPosition(3);
    Shot(*ProgressForm, "progress");
    CloseProgress();

    ProgramVersion = "1.0.0.0";
    ShotOf<TAboutForm>(Modal(), "about");
    ShowAbout();

    QTemporaryDir dir;
    // IniFileName and ExeDir are pointed at a temporary folder holding a Tips.rtf file, and the
    // old values are put back after the window has been shown.
    const QStringList saved = {IniFileName, ExeDir};
    IniFileName = dir.filePath("Quellarium.ini");
    ExeDir = dir.path();
    QFile tips(dir.filePath("Tips.rtf"));
    ASSERT_TRUE(tips.open(QIODevice::WriteOnly));
    tips.write("{\\rtf1\\ansi {\\b New:} the start dialog lists demo projects.\\par Pages open faster.\\par}");
    tips.close();
    ShotOf<TTipsForm>(Modal(), "whats_new");
    ShowTips(false);
    IniFileName = saved[0];
    ExeDir = saved[1];
}

TEST(PaletteScreenshot, ShowsTheArrowAndTheKindIcons) {
    TObjectPalette palette;
    palette.resize(760, palette.height());
    palette.show();
    palette.Button(otEdit)->click();
    Shot(palette, "palette");
    // every button, the whole tool bar cut into rows of 24
    const QImage bar = palette.ToolBar2->grab().toImage();
    // Each row holds 24 buttons of 31 pixels, 744 pixels in all; the number of rows is rounded up,
    // so a bar 800 pixels wide gives (800 + 743) / 744 = 2 rows.
    const int rowWidth = 24 * 31, rows = (bar.width() + rowWidth - 1) / rowWidth;
    QImage all(rowWidth, rows * bar.height(), QImage::Format_RGB32);
    all.fill(Qt::white);
    QPainter painter(&all);
    for (int r = 0; r < rows; ++r) painter.drawImage(QPoint(0, r * bar.height()), bar, QRect(r * rowWidth, 0, rowWidth, bar.height()));
    painter.end();
    all.save(QuellScreenshotDir() + QStringLiteral("/palette_all_kinds.png"));
    TObjectPalette web;
    TZentrixProject project;
    project.ApplicationType = atWebStandAlone;
    // DoPalette runs before the palette is shown, so the web picture shows only the kinds offered
    // for a web project.
    web.DoPalette(project);
    web.resize(760, web.height());
    web.show();
    Shot(web, "palette_web");
}
