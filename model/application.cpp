#include "model/application.h"

#include <QtGui/QGuiApplication>

void SetApplicationTitle(const QString& title) { QGuiApplication::setApplicationDisplayName(title); }

void SkipInDesigner() {}
