#include "platform/module_loader.h"
#include "controls/pdf_view.h"
#include "controls/web_view.h"

#include <QtCore/QFileInfo>
#include <QtCore/QLibraryInfo>
#include <QtGui/QGuiApplication>
#include <QtGui/QOpenGLContext>
#include <QtGui/QSurfaceFormat>

#include <cstdio>
#include <unistd.h>

// The application's shared OpenGL context, which Qt makes at start-up only
// when asked to before the application exists. Qt exports these two for the
// libraries that need the context made later, the web engine among them.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();
QT_END_NAMESPACE

namespace {
// The web engine composes its pages through the application's shared OpenGL
// context, looked for when the engine is loaded and used by every page; it
// fails without one. Making the context at start-up would load the OpenGL
// driver in every program (half a second with a software driver), so it is
// made here, before the engine's module is loaded. As Qt does at start-up,
// the context is shared even where it cannot be created (no OpenGL, as on
// the offscreen platform): the engine then composes without OpenGL.
void EnsureSharedOpenGLContext() {
    if (!qGuiApp || qt_gl_global_share_context()) return;
    auto* context = new QOpenGLContext(qGuiApp);  // goes with the application, after the engine
    context->setFormat(QSurfaceFormat::defaultFormat());
    context->create();
    qt_gl_set_global_share_context(context);
    QObject::connect(context, &QObject::destroyed, [] { qt_gl_set_global_share_context(nullptr); });
}

// The engine's sandbox cannot start for root, and the engine then ends the
// whole program. Containers commonly run programs as root: there the engine
// starts with its sandbox off, as it allows, and the log says why.
void AllowEngineAsRoot() {
    if (::geteuid() != 0 || qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) return;
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    std::fputs("The web engine runs without its sandbox: the program runs as root, where the sandbox cannot start.\n",
               stderr);
}

// The engine's helper program, which the engine needs for every page: without
// it the engine ends the program. '' when it is there.
QString MissingEngineHelper() {
    QString helper = qEnvironmentVariable("QTWEBENGINE_PROCESS_PATH");
    if (helper.isEmpty())
        helper = QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + QStringLiteral("/QtWebEngineProcess");
    if (QFileInfo(helper).isExecutable()) return {};
    return QStringLiteral("The web engine cannot start: its helper program \"%1\" was not found.").arg(helper);
}
} // namespace

std::unique_ptr<IWebView> CreateWebView(QWidget* parent, QString* error) {
    if (const QString missing = MissingEngineHelper(); !missing.isEmpty()) {
        if (error) *error = missing;
        return nullptr;
    }
    AllowEngineAsRoot();
    EnsureSharedOpenGLContext();
    return CreateFromModule<IWebView>(kWebViewModule, kCreateWebViewSymbol, error, parent);
}

std::unique_ptr<IPdfView> CreatePdfView(QWidget* parent, QString* error) {
    return CreateFromModule<IPdfView>(kPdfViewModule, kCreatePdfViewSymbol, error, parent);
}
