/*
 * Lists, describes and runs the methods of the built-in "App" kind, with a smaller set of methods
 * for web projects than for desktop ones. A page argument is a name that FindPageByName turns into
 * an index into Project.Forms. Desktop calls open that page through the catalogue host, and web
 * calls hand it to the web page that made the call. In the designer no page is ever opened.
 * Results go back through the writers of arguments.h, so an omitted or constant result slot
 * receives nothing.
 */
#include "catalogue/app_kind.h"

#include "catalogue/arguments.h"
#include "catalogue/host.h"
#include "model/globals.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>

namespace {

// The splash page closes by itself after this many ms unless told otherwise.
constexpr int kDefaultSplashMs = 3000;

// The mode numbers that the desktop methods below pass to OpenPage.
enum TOpenMode { omWindow = 0, omModal = 1, omBackground = 2 };

// A folder's path without a trailing separator (the root keeps its own).
QString WithoutTrailingSeparator(QString folder) {
    // Both separator kinds are stripped and a one-character path stays as it is, so "C:/dir//"
    // becomes "C:/dir" while "/" stays "/".
    while (folder.size() > 1 && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))))
        folder.chop(1);
    return folder;
}

QString ApplicationDir() {
    // In the designer this is the folder of the project file, otherwise ExeDir when it is set,
    // otherwise the executable's folder. With no application object the result is empty.
    if (IsDesigner) return WithoutTrailingSeparator(QFileInfo(ProjectFileName).absolutePath());
    if (!ExeDir.isEmpty()) return WithoutTrailingSeparator(ExeDir);
    return QCoreApplication::instance() ? WithoutTrailingSeparator(QCoreApplication::applicationDirPath()) : QString();
}

// Command-line parameters: 0 is the program's path.
QStringList ProgramParameters() {
    // With no application object the list is empty, so GetParamCount then reports -1.
    if (!QCoreApplication::instance()) return {};
    QStringList params = QCoreApplication::arguments();
    // Guarantees that index 0 exists before it is overwritten, so slot 0 always holds the full
    // executable path, however the program was started.
    if (params.isEmpty()) params << QString();
    params[0] = QCoreApplication::applicationFilePath();
    return params;
}

// The page named by slot 0; -1 when the slot is missing or names no page.
int PageOfSlot(TMethodArgs& args, int count) {
    QString name;
    // False for an omitted slot and for a slot of the wrong type; the wrong type has already been
    // reported by the reader.
    if (!GetStringArgument(MethodSlot(args, count, 0), name)) return -1;
    return FindPageByName(name);
}

// Null when no page is calling or the caller is not a catalogue page; callers then do nothing.
ICataloguePage* CallingWebPage() { return dynamic_cast<ICataloguePage*>(CatalogueHost().CallingPage()); }

void ExecuteOnWeb(const QString& m, TMethodArgs& args, int count) {
    // Exit is handled before the designer check, so it ends the calling page's session even in the
    // designer.
    if (m == QLatin1String("Exit")) {
        if (ICataloguePage* page = CallingWebPage()) page->EndSession();
        return;
    }
    const bool modal = m == QLatin1String("ShowModal");
    // Any other method name is ignored on the web.
    if (!modal && m != QLatin1String("ShowForm")) return;
    if (IsDesigner) return;
    const int page = PageOfSlot(args, count);
    if (page < 0) return;
    if (ICataloguePage* web = CallingWebPage()) web->ShowPage(page, modal);
}

} // namespace

int FindPageByName(const QString& name) {
    const QString wanted = name.toLower();
    for (size_t i = 0; i < Project.Forms.size(); ++i)
        if (Project.Forms[i] && Project.Forms[i]->FormName.toLower() == wanted) return static_cast<int>(i);
    return -1;
}

void AppGetMethodNames(QStringList& list, bool isWeb) {
    list << QStringLiteral("ShowModal") << QStringLiteral("ShowForm");
    // Web projects are offered only ShowModal, ShowForm and Exit.
    if (!isWeb)
        list << QStringLiteral("ShowSplashScreen") << QStringLiteral("ShowBackground") << QStringLiteral("GetMainForm")
             << QStringLiteral("GetAppDir") << QStringLiteral("GetParamCount") << QStringLiteral("GetParamStr");
    list << QStringLiteral("Exit");
}

void AppGetMethodArguments(QStringList& rows, const QString& m, bool isWeb) {
    if (m == QLatin1String("ShowModal")) {
        rows << QStringLiteral("sor:~~FormName");
    } else if (m == QLatin1String("ShowForm")) {
        rows << QStringLiteral("sor:~~FormName");
        // Only desktop ShowForm has an Instance row, because the web branch writes no result.
        if (!isWeb) rows << QStringLiteral("o:~~Instance");
    } else if (isWeb) {
        return;  // the rest are desktop methods
    } else if (m == QLatin1String("ShowSplashScreen")) {
        rows << QStringLiteral("sor:~~FormName") << QStringLiteral("io:~~CloseAfter(ms)");
    } else if (m == QLatin1String("ShowBackground")) {
        rows << QStringLiteral("sor:~~FormName");
    } else if (m == QLatin1String("GetMainForm")) {
        rows << QStringLiteral("vor:~~MainFormInstance");
    } else if (m == QLatin1String("GetAppDir")) {
        rows << QStringLiteral("vsor:~~ResultDir(String)");
    } else if (m == QLatin1String("GetParamCount")) {
        rows << QStringLiteral("vior:~~ResultCount(Int)");
    } else if (m == QLatin1String("GetParamStr")) {
        rows << QStringLiteral("ior:~~Index(Int)") << QStringLiteral("vsor:~~ResultParam(String)");
    }
}

void AppExecuteMethod(const QString& m, TMethodArgs& args, int count, bool isWeb) {
    if (isWeb) {
        ExecuteOnWeb(m, args, count);
        return;
    }
    ICatalogueHost& host = CatalogueHost();
    if (m == QLatin1String("ShowModal")) {
        if (IsDesigner) return;
        const int page = PageOfSlot(args, count);
        if (page < 0) return;
        // The modal page is released as soon as OpenPage returns it.
        if (QObject* form = host.OpenPage(page, omModal, false, 1)) host.ReleasePage(form);
    } else if (m == QLatin1String("ShowForm")) {
        if (IsDesigner) return;
        const int page = PageOfSlot(args, count);
        if (page < 0) return;
        QObject* form = host.OpenPage(page, omWindow, false, 1);
        // Slot 1 is optional. When OpenPage returns null, the Instance variable receives a null
        // object.
        if (TVariable* instance = MethodSlot(args, count, 1)) SetObjectResult(instance, QPointer<QObject>(form));
    } else if (m == QLatin1String("ShowSplashScreen")) {
        if (IsDesigner) return;
        const int page = PageOfSlot(args, count);
        if (page < 0) return;
        int32_t closeAfter = kDefaultSplashMs;
        // An omitted CloseAfter ("~" or a nil slot) leaves the 3000 ms default.
        if (!GetIntegerArgument(MethodSlot(args, count, 1), closeAfter)) closeAfter = kDefaultSplashMs;
        if (QObject* form = host.OpenPage(page, omModal, true, closeAfter)) host.ReleasePage(form);
    } else if (m == QLatin1String("ShowBackground")) {
        if (IsDesigner) return;
        const int page = PageOfSlot(args, count);
        // Unlike the modal calls, the page returned here is neither stored nor released.
        if (page >= 0) host.OpenPage(page, omBackground, false, 0);
    } else if (m == QLatin1String("GetMainForm")) {
        QObject* main = IsDesigner ? nullptr : host.MainPage();
        SetObjectResult(MethodSlot(args, count, 0), QPointer<QObject>(main));
    } else if (m == QLatin1String("GetAppDir")) {
        SetStringResult(MethodSlot(args, count, 0), ApplicationDir());
    } else if (m == QLatin1String("GetParamCount")) {
        // The program path is not counted: "prog a b" gives 2.
        SetIntegerResult(MethodSlot(args, count, 0), static_cast<int32_t>(ProgramParameters().size() - 1));
    } else if (m == QLatin1String("GetParamStr")) {
        // Both the Index slot and the result slot must be present.
        if (count < 2) return;
        int32_t index = 0;
        if (!GetIntegerArgument(MethodSlot(args, count, 0), index)) return;
        const QStringList params = ProgramParameters();
        // Index 0 gives the program path, and an index outside the list gives an empty text.
        SetStringResult(MethodSlot(args, count, 1), index >= 0 && index < params.size() ? params[index] : QString());
    } else if (m == QLatin1String("Exit")) {
        TerminateFlag = true;
    } else if (m == QLatin1String("Minimize")) {
        host.MinimizeApplication();
    } else if (m == QLatin1String("Restore")) {
        host.RestoreApplication();
    }
}
