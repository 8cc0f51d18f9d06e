/*
 * Builds the manual's method and command reference pages as HTML text from the program's own
 * tables. MethodReferenceHtml walks the negative built-in kinds, then the object kinds. For each
 * kind it merges the desktop and web method names, and MethodsOf writes a heading and an argument
 * table per method, using RowText and the catalogue's role and description texts.
 * CommandReferenceHtml walks command ordinals from 0 until FindCommandInfo finds none, pairing
 * each command with its text from FindCommandText. Both pass a table of contents and a body to
 * Page, which wraps them in one document linked to manual.css and index.html.
 */
#include "editors/script/method_reference.h"

#include "catalogue/catalogue.h"
#include "catalogue/method_kinds.h"
#include "editors/script/command_table.h"
#include "editors/script/reference_text.h"
#include "editors/script/signature_row.h"

namespace {
// The title goes in as given. Both callers pass fixed literal titles.
QString Page(const QString& title, const QString& body) {
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>") + title +
           QStringLiteral("</title>\n<link rel=\"stylesheet\" href=\"manual.css\">\n</head>\n<body>\n"
                          "<p class=\"nav\"><a href=\"index.html\">Contents</a></p>\n<h1>") +
           title + QStringLiteral("</h1>\n") + body + QStringLiteral("</body>\n</html>\n");
}

QString KindTitle(int32_t kind) {
    // Negative kinds are built-in kinds, shown in brackets as the script writes them, "[Kind]".
    if (kind < 0) return u'[' + GetMethodKindName(kind) + u']';
    return GetObjectTypeName(kind);
}

// What a row accepts, in words.
QString RowText(const TSignatureRow& row) {
    QStringList types;
    // The fixed order of this list sets the order of the words, so a row with 'f' and 'i' reads
    // "Int, Float".
    const std::pair<char16_t, const char*> kinds[] = {{u's', "String"}, {u'i', "Int"},      {u'f', "Float"},
                                                       {u'c', "Color"},  {u'd', "DateTime"}, {u'b', "Bool"}};
    for (const auto& [flag, name] : kinds)
        if (row.Has(flag)) types << QString::fromLatin1(name);
    // "o" alone means an object; beside a value kind it only lets object variables through
    if (row.IsObject() && types.isEmpty()) types << QStringLiteral("Object");
    // Example: a row with only 'o' and an array flag reads "Object, Array".
    if (row.IsArray()) types << QStringLiteral("Array");
    // A disabled row, or one accepting no kind, reads "nothing" with no notes.
    if (row.Disabled || types.isEmpty()) return QStringLiteral("nothing");
    QStringList notes;
    // Example result: "Int, Float; required; must be a variable".
    notes << (row.IsRequest() ? QStringLiteral("required") : QStringLiteral("may be omitted (~)"));
    if (row.IsVariable()) notes << QStringLiteral("must be a variable");
    if (!row.Choices.isEmpty()) notes << QStringLiteral("one of: ") + row.Choices.join(QStringLiteral(", "));
    return types.join(QStringLiteral(", ")) + QStringLiteral("; ") + notes.join(QStringLiteral("; "));
}

QString MethodsOf(int32_t kind, const QStringList& names, const QStringList& desktopNames,
                  const QStringList& webNames) {
    QString html;
    for (const QString& method : names) {
        // The anchor is the kind, a dash and the method, so kind 5 and method Open give the id
        // "5-Open".
        html += QStringLiteral("<h3 id=\"") + QString::number(kind) + u'-' + method.toHtmlEscaped() +
                QStringLiteral("\">") + method.toHtmlEscaped();
        // A method in both lists gets no note. One missing from the web list is desktop only; one
        // missing only from the desktop list is web only.
        if (!webNames.contains(method)) html += QStringLiteral(" <span class=\"note\">(desktop only)</span>");
        else if (!desktopNames.contains(method)) html += QStringLiteral(" <span class=\"note\">(web only)</span>");
        html += QStringLiteral("</h3>\n<p>") + MethodDescription(kind, method).toHtmlEscaped() +
                QStringLiteral("</p>\n");
        // The rows always come from the desktop signatures, web-only methods included.
        const std::vector<TSignatureRow> rows = MethodSignatureRows(kind, method, false);
        if (rows.empty()) {
            html += QStringLiteral("<p>No arguments.</p>\n");
            continue;
        }
        html += QStringLiteral("<table>\n<tr><th>Argument</th><th>Role</th><th>Accepts</th></tr>\n");
        // ArgumentRole receives the row's position, so the same row can read differently at
        // different positions.
        for (size_t i = 0; i < rows.size(); ++i)
            html += QStringLiteral("<tr><td>") + rows[i].Name.toHtmlEscaped() + QStringLiteral("</td><td>") +
                    ArgumentRoleText(ArgumentRole(kind, method, int(i), rows[i])).toHtmlEscaped() +
                    QStringLiteral("</td><td>") + RowText(rows[i]).toHtmlEscaped() + QStringLiteral("</td></tr>\n");
        html += QStringLiteral("</table>\n");
    }
    return html;
}
} // namespace

QString MethodReferenceHtml() {
    QString toc = QStringLiteral("<ul class=\"toc\">\n");
    QString body;
    // the built-in kinds first, then the object kinds
    std::vector<int32_t> kinds;
    // The built-in kinds count downward from -1 to kFirstMethodKind, so they come first, in that
    // order.
    for (int32_t k = -1; k >= kFirstMethodKind; --k) kinds.push_back(k);
    for (int32_t k = 0; k <= kLastMethodKind; ++k) kinds.push_back(k);
    for (const int32_t kind : kinds) {
        QStringList names, webNames;
        // The false third argument asks for names as in a list that has a page, matching the
        // desktop and web lists below.
        GetMethodNames(kind, names, false, false);
        // The desktop names are copied before web-only ones are merged in, so MethodsOf can still
        // tell which list each name came from.
        const QStringList desktopNames = names;
        GetMethodNames(kind, webNames, false, true);
        // Web-only names go after the desktop ones, each in its list's order.
        for (const QString& web : webNames)
            if (!names.contains(web)) names << web;
        // Kinds without methods get neither a contents entry nor a heading.
        if (names.isEmpty()) continue;
        const QString title = KindTitle(kind).toHtmlEscaped();
        // The anchor is "kind" followed by the number, so kind -2 gives "kind-2".
        toc += QStringLiteral("<li><a href=\"#kind") + QString::number(kind) + QStringLiteral("\">") + title +
               QStringLiteral("</a></li>\n");
        body += QStringLiteral("<h2 id=\"kind") + QString::number(kind) + QStringLiteral("\">") + title +
                QStringLiteral("</h2>\n");
        body += MethodsOf(kind, names, desktopNames, webNames);
    }
    toc += QStringLiteral("</ul>\n");
    const QString intro = QStringLiteral(
        "<p>Every method an action can call, by kind. In script syntax a method of a built-in kind is called as "
        "<code>[Kind].Method(arguments);</code>, a method of an object as <code>Object.Method(arguments);</code> "
        "(the first argument row, the object itself, is then written before the dot). An argument that may be "
        "omitted is written <code>~</code>. Each argument's role tells whether the method reads the value given, "
        "or writes its result into the variable named there (which must then be a variable of a fitting type), or "
        "both.</p>\n");
    return Page(QStringLiteral("Method reference"), intro + toc + body);
}

QString CommandReferenceHtml() {
    QString toc = QStringLiteral("<ul class=\"toc\">\n");
    QString body;
    // The loop stops at the first ordinal that FindCommandInfo does not know, so only commands
    // before a gap are listed.
    for (int c = 0;; ++c) {
        const TCommandInfo* info = FindCommandInfo(static_cast<TCommandType>(c));
        if (!info) break;
        const TCommandText* text = FindCommandText(info->Command);
        const QString name = QString::fromLatin1(info->Name).toHtmlEscaped();
        // Example: command ordinal 12 gets the anchor "command12".
        const QString anchor = QStringLiteral("command") + QString::number(c);
        toc += QStringLiteral("<li><a href=\"#") + anchor + QStringLiteral("\">") + name + QStringLiteral("</a></li>\n");
        QStringList offered;
        // Offers is a bit set, so one command can be offered in several places.
        if (info->Offers & coProject) offered << QStringLiteral("lists without a page");
        if (info->Offers & coWeb) offered << QStringLiteral("web pages");
        if (info->Offers & coDesktop) offered << QStringLiteral("desktop pages");
        // Example joins: two places give "web pages and desktop pages", and three give "lists
        // without a page, web pages, and desktop pages".
        if (offered.size() > 1) offered.last().prepend(QStringLiteral("and "));
        QString where = offered.isEmpty() ? QStringLiteral("not offered by the command list")
                                          : QStringLiteral("offered in ") +
                                                offered.join(offered.size() > 2 ? QStringLiteral(", ") : QStringLiteral(" "));
        if (info->Offers & coListOnly) where += QStringLiteral(" (list syntax only)");
        // Every table text is HTML-escaped. An empty Settings text, tested by its first character,
        // is shown as "none".
        body += QStringLiteral("<h3 id=\"") + anchor + QStringLiteral("\">") + name + QStringLiteral("</h3>\n<p>") +
                QString::fromUtf8(text->Text).toHtmlEscaped() + QStringLiteral("</p>\n<p class=\"settings\"><b>Settings:</b> ") +
                (*text->Settings ? QString::fromUtf8(text->Settings).toHtmlEscaped() : QStringLiteral("none")) +
                QStringLiteral(". <b>Where:</b> ") + where.toHtmlEscaped() + QStringLiteral(".</p>\n");
    }
    toc += QStringLiteral("</ul>\n");
    const QString intro = QStringLiteral(
        "<p>Every command of the action list editor: its settings, as the panel below the list names them, what it "
        "does, and where the command chooser offers it: in lists that run without a page (the project's events and "
        "methods), on pages of web projects and on pages of desktop projects. Commands marked \"list syntax only\" "
        "are offered only in projects with list syntax; in script syntax the methods of App, Form, the objects and "
        "the tables and queries do their work (see the <a href=\"methods.html\">method reference</a>).</p>\n");
    return Page(QStringLiteral("Command reference"), intro + toc + body);
}
