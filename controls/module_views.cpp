#include "platform/module_loader.h"
#include "controls/pdf_view.h"
#include "controls/web_view.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QOpenGLContext>
#include <QtGui/QSurfaceFormat>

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
} // namespace

std::unique_ptr<IWebView> CreateWebView(QWidget* parent, QString* error) {
    EnsureSharedOpenGLContext();
    return CreateFromModule<IWebView>(kWebViewModule, kCreateWebViewSymbol, error, parent);
}

std::unique_ptr<IPdfView> CreatePdfView(QWidget* parent, QString* error) {
    return CreateFromModule<IPdfView>(kPdfViewModule, kCreatePdfViewSymbol, error, parent);
}
