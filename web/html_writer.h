#pragma once
// The one way the web runtime writes HTML: every text and attribute value
// goes through the escaping here, so nothing a user typed or a project stored
// can open a tag or end an attribute.

#include "platform/colors.h"
#include "platform/font.h"

#include <QtCore/QString>

#include <vector>

// Text for element content and for quoted attribute values.
QString HtmlEscape(const QString& text);
// Appends a number's decimal digits, as QString::number writes them.
void AppendNumber(QString& out, long long value);
// A CSS colour "#rrggbb" of a stored colour (system colours resolved).
QString CssColor(TColor color);
void AppendCssColor(QString& out, TColor color);
// CSS declarations of a font: family, size in points, colour, weight, style, decoration.
QString CssFont(const TFont& font);
void AppendCssFont(QString& out, const TFont& font);

class THtmlWriter {
public:
    // <name, then attributes follow through Attr; Close() ends the start tag.
    THtmlWriter& Open(const char* name);
    THtmlWriter& Attr(const char* name, const QString& value);
    THtmlWriter& Attr(const char* name, int value) { return Attr(name, static_cast<long long>(value)); }
    THtmlWriter& Attr(const char* name, long long value);
    // A valueless attribute (checked, disabled), written only when on.
    THtmlWriter& Flag(const char* name, bool on);
    // The autofocus attribute, written only when on. It says where the caret
    // starts, not what the page shows, so Shown() leaves it out.
    THtmlWriter& Focus(bool on);
    THtmlWriter& Close();
    // <name ...> ... />: a start tag without content.
    THtmlWriter& CloseEmpty() { return Close(); }
    THtmlWriter& Text(const QString& text);
    THtmlWriter& End(const char* name);
    // Markup the runtime itself composes (its own style sheet and script).
    THtmlWriter& Raw(const QString& markup);
    const QString& Html() const { return html_; }
    void Reserve(qsizetype size) { html_.reserve(size); }
    // What the page shows from position from on: the markup without the
    // autofocus attribute; a view of Html() when no focus was written.
    QStringView Shown(qsizetype from);

private:
    QString html_;
    std::vector<qsizetype> focusAt_;
    QString shown_;
};
