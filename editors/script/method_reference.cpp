#include "editors/script/method_reference.h"

#include "catalogue/catalogue.h"
#include "catalogue/method_kinds.h"
#include "editors/script/command_table.h"
#include "editors/script/signature_row.h"

namespace {
QString Page(const QString& title, const QString& body) {
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>") + title +
           QStringLiteral("</title>\n<link rel=\"stylesheet\" href=\"manual.css\">\n</head>\n<body>\n"
                          "<p class=\"nav\"><a href=\"index.html\">Contents</a></p>\n<h1>") +
           title + QStringLiteral("</h1>\n") + body + QStringLiteral("</body>\n</html>\n");
}

QString KindTitle(int32_t kind) {
    if (kind < 0) return u'[' + GetMethodKindName(kind) + u']';
    return GetObjectTypeName(kind);
}

// What a row accepts, in words.
QString RowText(const TSignatureRow& row) {
    QStringList types;
    const std::pair<char16_t, const char*> kinds[] = {{u's', "String"}, {u'i', "Int"},      {u'f', "Float"},
                                                       {u'c', "Color"},  {u'd', "DateTime"}, {u'b', "Bool"}};
    for (const auto& [flag, name] : kinds)
        if (row.Has(flag)) types << QString::fromLatin1(name);
    // "o" alone means an object; beside a value kind it only lets object variables through
    if (row.IsObject() && types.isEmpty()) types << QStringLiteral("Object");
    if (row.IsArray()) types << QStringLiteral("Array");
    QStringList notes;
    notes << (row.IsRequest() ? QStringLiteral("required") : QStringLiteral("may be omitted (~)"));
    if (row.IsVariable()) notes << QStringLiteral("a variable, which receives a result");
    if (!row.Choices.isEmpty()) notes << QStringLiteral("one of: ") + row.Choices.join(QStringLiteral(", "));
    return types.join(QStringLiteral(", ")) + QStringLiteral("; ") + notes.join(QStringLiteral("; "));
}

QString MethodsOf(int32_t kind, const QStringList& names, const QStringList& webNames) {
    QString html;
    for (const QString& method : names) {
        html += QStringLiteral("<h3 id=\"") + QString::number(kind) + u'-' + method.toHtmlEscaped() +
                QStringLiteral("\">") + method.toHtmlEscaped();
        if (!webNames.contains(method)) html += QStringLiteral(" <span class=\"note\">(desktop only)</span>");
        html += QStringLiteral("</h3>\n");
        const std::vector<TSignatureRow> rows = MethodSignatureRows(kind, method, false);
        if (rows.empty()) {
            html += QStringLiteral("<p>No arguments.</p>\n");
            continue;
        }
        html += QStringLiteral("<table>\n<tr><th>Argument</th><th>Accepts</th></tr>\n");
        for (const TSignatureRow& row : rows)
            html += QStringLiteral("<tr><td>") + row.Name.toHtmlEscaped() + QStringLiteral("</td><td>") +
                    RowText(row).toHtmlEscaped() + QStringLiteral("</td></tr>\n");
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
    for (int32_t k = -1; k >= kFirstMethodKind; --k) kinds.push_back(k);
    for (int32_t k = 0; k <= kLastMethodKind; ++k) kinds.push_back(k);
    for (const int32_t kind : kinds) {
        QStringList names, webNames;
        GetMethodNames(kind, names, false, false);
        GetMethodNames(kind, webNames, false, true);
        for (const QString& web : webNames)
            if (!names.contains(web)) names << web;
        if (names.isEmpty()) continue;
        const QString title = KindTitle(kind).toHtmlEscaped();
        toc += QStringLiteral("<li><a href=\"#kind") + QString::number(kind) + QStringLiteral("\">") + title +
               QStringLiteral("</a></li>\n");
        body += QStringLiteral("<h2 id=\"kind") + QString::number(kind) + QStringLiteral("\">") + title +
                QStringLiteral("</h2>\n");
        body += MethodsOf(kind, names, webNames);
    }
    toc += QStringLiteral("</ul>\n");
    const QString intro = QStringLiteral(
        "<p>Every method an action can call, by kind. In script syntax a method of a built-in kind is called as "
        "<code>[Kind].Method(arguments);</code>, a method of an object as <code>Object.Method(arguments);</code> "
        "(the first argument row, the object itself, is then written before the dot). An argument that may be "
        "omitted is written <code>~</code>.</p>\n");
    return Page(QStringLiteral("Method reference"), intro + toc + body);
}

QString CommandReferenceHtml() {
    QString body = QStringLiteral(
        "<p>Every command of the action list editor. The last columns tell where the command chooser offers it: "
        "in lists that run without a page (the project's events and methods), on pages of web projects and on "
        "pages of desktop projects. Commands marked \"list syntax\" are offered only in projects with list "
        "syntax.</p>\n<table>\n<tr><th>Command</th><th>Project</th><th>Web page</th><th>Desktop page</th>"
        "<th>Note</th></tr>\n");
    for (int c = 0;; ++c) {
        const TCommandInfo* info = FindCommandInfo(static_cast<TCommandType>(c));
        if (!info) break;
        const auto mark = [info](uint8_t bit) { return info->Offers & bit ? QStringLiteral("yes") : QString(); };
        body += QStringLiteral("<tr><td>") + QString::fromLatin1(info->Name).toHtmlEscaped() + QStringLiteral("</td><td>") +
                mark(coProject) + QStringLiteral("</td><td>") + mark(coWeb) + QStringLiteral("</td><td>") +
                mark(coDesktop) + QStringLiteral("</td><td>") +
                (info->Offers & coListOnly ? QStringLiteral("list syntax") : QString()) + QStringLiteral("</td></tr>\n");
    }
    body += QStringLiteral("</table>\n");
    return Page(QStringLiteral("Command reference"), body);
}
