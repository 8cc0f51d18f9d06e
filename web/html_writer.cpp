#include "web/html_writer.h"

QString HtmlEscape(const QString& text) {
    QString out;
    out.reserve(text.size() + 8);
    for (QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\'': out += QLatin1String("&#39;"); break;
        default: out += c;
        }
    }
    return out;
}

QString CssColor(TColor color) {
    const TColor rgb = ColorToRGB(color);
    // TColor keeps red in the low byte
    return QStringLiteral("#%1%2%3")
        .arg(rgb & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((rgb >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((rgb >> 16) & 0xFF, 2, 16, QLatin1Char('0'));
}

QString CssFont(const TFont& font) {
    QString family = font.Name;
    // a family name is a quoted CSS string: keep only what cannot end it
    family.remove(QLatin1Char('"')).remove(QLatin1Char('\\')).remove(QLatin1Char(';'));
    QString css = QStringLiteral("font-family:\"%1\";font-size:%2pt;color:%3;")
                      .arg(family)
                      .arg(font.Size > 0 ? font.Size : 8)
                      .arg(CssColor(font.Color));
    if (font.Style & fsBold) css += QLatin1String("font-weight:bold;");
    if (font.Style & fsItalic) css += QLatin1String("font-style:italic;");
    if (font.Style & (fsUnderline | fsStrikeOut)) {
        css += QLatin1String("text-decoration:");
        if (font.Style & fsUnderline) css += QLatin1String(" underline");
        if (font.Style & fsStrikeOut) css += QLatin1String(" line-through");
        css += QLatin1Char(';');
    }
    return css;
}

THtmlWriter& THtmlWriter::Open(const char* name) {
    html_ += QLatin1Char('<') + QLatin1String(name);
    return *this;
}

THtmlWriter& THtmlWriter::Attr(const char* name, const QString& value) {
    html_ += QLatin1Char(' ') + QLatin1String(name) + QLatin1String("=\"") + HtmlEscape(value) + QLatin1Char('"');
    return *this;
}

THtmlWriter& THtmlWriter::Flag(const char* name, bool on) {
    if (on) html_ += QLatin1Char(' ') + QLatin1String(name);
    return *this;
}

THtmlWriter& THtmlWriter::Close() {
    html_ += QLatin1Char('>');
    return *this;
}

THtmlWriter& THtmlWriter::Text(const QString& text) {
    html_ += HtmlEscape(text);
    return *this;
}

THtmlWriter& THtmlWriter::End(const char* name) {
    html_ += QLatin1String("</") + QLatin1String(name) + QLatin1Char('>');
    return *this;
}

THtmlWriter& THtmlWriter::Raw(const QString& markup) {
    html_ += markup;
    return *this;
}
