/*
 * Pushes the X11 requests queued so far out through the XCB connection; without XCB it does
 * nothing.
 */
#include "platform/window_system.h"

#include <QtGui/QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

void FlushWindowSystem() {
#if QT_CONFIG(xcb)
    // Without a QGuiApplication there is no connection to ask for.
    if (!qGuiApp) return;
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        if (xcb_connection_t* connection = x11->connection()) xcb_flush(connection);
#endif
}
