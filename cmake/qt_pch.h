// Precompiled header shared by the libraries: the Qt and standard headers
// that nearly every translation unit includes.
#pragma once
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>
