#pragma once
// A font as the stored form and the object properties describe it: name,
// colour, size in points, charset and a style set. Convert to a QFont only
// where something is drawn.

#include "platform/colors.h"

#include <QtCore/QString>
#include <QtGui/QFont>
#include <cstdint>

enum TFontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = uint8_t;  // bit set of TFontStyle
using TFontCharset = uint8_t;
constexpr TFontCharset DEFAULT_CHARSET = 1;

struct TFont {
    QString Name = QStringLiteral("Tahoma");
    TColor Color = clWindowText;
    int32_t Size = 8;
    TFontCharset Charset = DEFAULT_CHARSET;
    TFontStyles Style = 0;

    bool operator==(const TFont&) const = default;
    QFont ToQFont() const;
    QColor QtColor() const { return ColorToQColor(Color); }
};

// The web framework's font: like TFont without the charset.
struct TIWFont {
    QString Name;
    TColor Color = clBlack;
    int32_t Size = 10;
    TFontStyles Style = 0;
    bool operator==(const TIWFont&) const = default;
};
