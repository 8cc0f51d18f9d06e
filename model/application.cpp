#include "model/application.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QVariant>

namespace {
// The title lives with the application object, as long as it does.
constexpr const char* kTitleProperty = "quellApplicationTitle";
} // namespace

void SetApplicationTitle(const QString& title) {
    // not the display name: Qt would append that to every window title
    if (QCoreApplication* app = QCoreApplication::instance()) app->setProperty(kTitleProperty, title);
}

QString ApplicationTitle() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app ? app->property(kTitleProperty).toString() : QString();
}

void SkipInDesigner() {}
