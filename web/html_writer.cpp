/*
 * Builds HTML markup and CSS declarations as text. One escaping routine serves HtmlEscape,
 * THtmlWriter::Attr and THtmlWriter::Text, copying clean runs whole and replacing only the
 * characters it flags. THtmlWriter appends to a single string in call order: Open, then Attr, Flag
 * or Focus, then Close, then Text or Raw, then End. Focus records where each autofocus attribute
 * starts, so Shown can rebuild the markup without them.
 */
#include "web/html_writer.h"

#include <charconv>

namespace {
// The characters below 64 that AppendEscaped replaces: the five that could
// open a tag or end a quoted value, and the control characters HTML text may
// not hold (all but tab, line feed and carriage return).
constexpr quint64 kEscaped = ~((1ULL << '\t') | (1ULL << '\n') | (1ULL << '\r') | ~0ULL << 0x20) | (1ULL << '&') |
                             (1ULL << '<') | (1ULL << '>') | (1ULL << '"') | (1ULL << '\'');

// Appends text with the five characters that could open a tag or end a
// quoted value replaced; runs without them are copied in one piece.
void AppendEscaped(QString& out, const QString& text) {
    const QChar* begin = text.constData();
    const QChar* run = begin;
    const QChar* end = begin + text.size();
    // Example: for "a<b", the loop copies "a", appends "&lt;" and moves run past '<', and the
    // final append adds "b".
    for (const QChar* p = begin; p != end; ++p) {
        const char16_t c = p->unicode();
        // Characters of 64 and above never need escaping, so a single shift of the mask decides
        // each one below that.
        if (c >= 64 || !((kEscaped >> c) & 1)) continue;  // most of any text
        const char* entity = nullptr;
        switch (c) {
        case '&': entity = "&amp;"; break;
        case '<': entity = "&lt;"; break;
        case '>': entity = "&gt;"; break;
        case '"': entity = "&quot;"; break;
        case '\'': entity = "&#39;"; break;
        // a NUL or another control character shows as U+FFFD
        default: entity = "&#xFFFD;"; break;
        }
        // Flushes the clean run before the entity, which keeps the output in order.
        out.append(run, p - run);
        out.append(QLatin1String(entity));
        run = p + 1;
    }
    // Copies whatever follows the last replaced character; for text that needs no escaping this is
    // the whole string.
    out.append(run, end - run);
}
}  // namespace

void AppendNumber(QString& out, long long value) {
    // The longest long long, its minimum, takes 20 characters with the sign, so to_chars always
    // fits here.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(QLatin1String(digits, end - digits));
}

QString HtmlEscape(const QString& text) {
    QString out;
    // The extra 8 leaves room for a replacement or two before the string has to grow.
    out.reserve(text.size() + 8);
    AppendEscaped(out, text);
    return out;
}

void AppendCssColor(QString& out, TColor color) {
    const TColor rgb = ColorToRGB(color);
    // TColor keeps red in the low byte
    static const char digits[] = "0123456789abcdef";
    // Holds '#' plus six hex digits; only those 7 characters are appended.
    char css[8] = {'#'};
    for (int i = 0; i < 3; ++i) {
        // Byte i is taken from bit 8*i, so the first pair of digits comes from the low byte.
        const unsigned byte = (unsigned(rgb) >> (8 * i)) & 0xFF;
        css[1 + 2 * i] = digits[byte >> 4];
        css[2 + 2 * i] = digits[byte & 0xF];
    }
    out.append(QLatin1String(css, 7));
}

QString CssColor(TColor color) {
    QString css;
    AppendCssColor(css, color);
    return css;
}

void AppendCssFont(QString& css, const TFont& font) {
    css += QLatin1String("font-family:\"");
    // a family name is a quoted CSS string: keep only what cannot end it
    if (font.Name.contains(QLatin1Char('"')) || font.Name.contains(QLatin1Char('\\')) || font.Name.contains(QLatin1Char(';'))) {
        QString family = font.Name;
        // Works on a copy because font.Name is const and remove changes the string in place.
        css += family.remove(QLatin1Char('"')).remove(QLatin1Char('\\')).remove(QLatin1Char(';'));
    } else {
        css += font.Name;
    }
    css += QLatin1String("\";font-size:");
    // A size of zero or less falls back to 8, giving "font-size:8pt".
    AppendNumber(css, font.Size > 0 ? font.Size : 8);
    css += QLatin1String("pt;color:");
    AppendCssColor(css, font.Color);
    css += QLatin1Char(';');
    if (font.Style & fsBold) css += QLatin1String("font-weight:bold;");
    if (font.Style & fsItalic) css += QLatin1String("font-style:italic;");
    // Both flags share one declaration, for example "text-decoration: underline line-through;".
    if (font.Style & (fsUnderline | fsStrikeOut)) {
        css += QLatin1String("text-decoration:");
        if (font.Style & fsUnderline) css += QLatin1String(" underline");
        if (font.Style & fsStrikeOut) css += QLatin1String(" line-through");
        css += QLatin1Char(';');
    }
}

QString CssFont(const TFont& font) {
    QString css;
    css.reserve(96);
    AppendCssFont(css, font);
    return css;
}

THtmlWriter& THtmlWriter::Open(const char* name) {
    html_ += QLatin1Char('<');
    html_ += QLatin1String(name);
    return *this;
}

THtmlWriter& THtmlWriter::Attr(const char* name, const QString& value) {
    html_ += QLatin1Char(' ');
    html_ += QLatin1String(name);
    html_ += QLatin1String("=\"");
    AppendEscaped(html_, value);
    html_ += QLatin1Char('"');
    return *this;
}

THtmlWriter& THtmlWriter::Attr(const char* name, long long value) {
    html_ += QLatin1Char(' ');
    html_ += QLatin1String(name);
    html_ += QLatin1String("=\"");
    AppendNumber(html_, value);
    html_ += QLatin1Char('"');
    return *this;
}

THtmlWriter& THtmlWriter::Flag(const char* name, bool on) {
    if (!on) return *this;
    html_ += QLatin1Char(' ');
    html_ += QLatin1String(name);
    return *this;
}

THtmlWriter& THtmlWriter::Focus(bool on) {
    if (!on) return *this;
    // Records the length before " autofocus" is appended, which is where Shown later cuts it out.
    focusAt_.push_back(html_.size());
    return Flag("autofocus", true);
}

QStringView THtmlWriter::Shown(qsizetype from) {
    const QStringView html(html_);
    // If no autofocus lies at or after from, the stored markup is returned as a view and nothing
    // is copied.
    if (focusAt_.empty() || focusAt_.back() < from) return html.mid(from);
    static constexpr qsizetype kFocusSize = sizeof(" autofocus") - 1;
    shown_.clear();
    // Example: with "<input autofocus>", a recorded position of 6 and from = 0, this yields
    // "<input" followed by ">".
    for (const qsizetype at : focusAt_) {
        if (at < from) continue;
        shown_ += html.mid(from, at - from);
        from = at + kFocusSize;
    }
    shown_ += html.mid(from);
    // The view points into shown_, so the next call to Shown replaces what it shows.
    return shown_;
}

THtmlWriter& THtmlWriter::Close() {
    html_ += QLatin1Char('>');
    return *this;
}

THtmlWriter& THtmlWriter::Text(const QString& text) {
    AppendEscaped(html_, text);
    return *this;
}

THtmlWriter& THtmlWriter::End(const char* name) {
    html_ += QLatin1String("</");
    html_ += QLatin1String(name);
    html_ += QLatin1Char('>');
    return *this;
}

THtmlWriter& THtmlWriter::Raw(const QString& markup) {
    html_ += markup;
    return *this;
}
