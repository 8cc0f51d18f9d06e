// The manual beside the executable: its reference pages are the catalogue's
// and the command table's own lists with their texts, as this build made
// them, and every page and picture the contents name ships with it.

#include "tests/support/test_paths.h"
#include "catalogue/catalogue.h"
#include "catalogue/method_kinds.h"
#include "editors/script/command_table.h"
#include "editors/script/method_reference.h"
#include "editors/script/reference_text.h"
#include "editors/script/signature_row.h"
#include "model/types.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtGui/QImage>
#include <gtest/gtest.h>
#include <optional>

namespace {
// The folder named "manual" beside the directory of the path QuellExePath returns.
QString ManualFolder() { return QFileInfo(QuellExePath()).absolutePath() + QStringLiteral("/manual/"); }

QString ManualPage(const QString& name) {
    QFile file(ManualFolder() + name);
    // A page that cannot be opened reads as empty, which the tests' ASSERT_FALSE(isEmpty) turns
    // into a failure.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

// Every method name of a kind, desktop and web projects together.
QStringList MethodsOf(int32_t kind) {
    // Desktop names come first, then web names not already present, in their own order, so each
    // pair counts once.
    QStringList names, web;
    GetMethodNames(kind, names, false, false);
    GetMethodNames(kind, web, false, true);
    for (const QString& name : web)
        if (!names.contains(name)) names << name;
    return names;
}

// The role of the argument named argument of a method, as the reference gives it.
std::optional<TArgumentRole> RoleOf(int32_t kind, const char* method, const char* argument, bool isWeb = false) {
    const std::vector<TSignatureRow> rows = MethodSignatureRows(kind, QLatin1String(method), isWeb);
    // Uses the first row with that name and passes its index with the row to ArgumentRole. The
    // nullopt return for a missing name cannot equal any expected role.
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].Name == QLatin1String(argument)) return ArgumentRole(kind, QLatin1String(method), int(i), rows[i]);
    return std::nullopt;
}
} // namespace

TEST(Manual, TheMethodReferenceDescribesEveryMethodOfEveryKindAndEachArgumentsRole) {
    const QString page = ManualPage(QStringLiteral("methods.html"));
    ASSERT_FALSE(page.isEmpty()) << "the build puts the manual beside the executable";
    // The shipped page must equal what MethodReferenceHtml produces now, so a manual left from an
    // older catalogue fails here.
    EXPECT_EQ(page, MethodReferenceHtml()) << "made from this build's catalogue";
    int methods = 0;
    for (int32_t kind = kFirstMethodKind; kind <= kLastMethodKind; ++kind) {
        for (const QString& name : MethodsOf(kind)) {
            ++methods;
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(kind).arg(name).toStdString());
            // Anchors are "kind-name" with the name HTML-escaped; each argument's role text is
            // checked in both desktop and web signatures.
            const QString anchor = QStringLiteral("id=\"%1-%2\"").arg(kind).arg(name.toHtmlEscaped());
            EXPECT_TRUE(page.contains(anchor));
            EXPECT_FALSE(MethodDescription(kind, name).isEmpty());
            for (const bool isWeb : {false, true}) {
                const std::vector<TSignatureRow> rows = MethodSignatureRows(kind, name, isWeb);
                for (size_t i = 0; i < rows.size(); ++i)
                    EXPECT_FALSE(ArgumentRoleText(ArgumentRole(kind, name, int(i), rows[i])).isEmpty()) << i;
            }
        }
    }
    // The count pins the catalogue's size, so adding or removing a method must be matched here.
    EXPECT_EQ(methods, 596) << "the catalogue's kind-method pairs";

    // roles follow what the method does with the argument, not only whether it must be a variable
    const struct {
        int32_t kind;
        const char* method;
        const char* argument;
        TArgumentRole role;
        bool isWeb = false;
    } cases[] = {
        {otDBChart, "AddValue", "DBChart", TArgumentRole::Receiver},
        {otDBChart, "AddValue", "SeriesTitle", TArgumentRole::Reads},
        {otDBChart, "AddValue", "XValue", TArgumentRole::Reads},
        {otDBChart, "AddValue", "YValue", TArgumentRole::Reads},
        {otDBChart, "AddValue", "ResultValueIndex", TArgumentRole::Receives},
        {otDBChart, "SetValue", "XValue", TArgumentRole::Reads},
        {mkDialogs, "MessageDialog", "Text", TArgumentRole::Reads},
        {mkDialogs, "MessageDialog", "Result", TArgumentRole::Receives},
        {mkDialogs, "OpenDialog", "FileName", TArgumentRole::ReadsAndReceives},
        {mkString, "Trim", "Arg1(String)", TArgumentRole::ReadsAndReceives},
        {mkString, "Length", "Arg1(ResultInteger)", TArgumentRole::Receives},
        {mkApp, "GetMainForm", "MainFormInstance", TArgumentRole::Receives},
        {mkApp, "ShowForm", "Instance", TArgumentRole::Receives},
        {otDBTable, "SetValue", "Value", TArgumentRole::Reads},
        {otDBTable, "GetValue", "ResultValue", TArgumentRole::Receives},
        {otVariableList, "Read", "ResultVariable", TArgumentRole::Receives},
        {otVariableList, "Write", "Variable", TArgumentRole::Reads},
        {otSimpleText, "SetProperties", "Font", TArgumentRole::Reads},
        {otSimpleText, "GetProperties", "Font", TArgumentRole::Receives},
        {otSimpleText, "SetProperties", "Layout", TArgumentRole::Unused, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.argument);
        EXPECT_EQ(RoleOf(c.kind, c.method, c.argument, c.isWeb), c.role);
    }
    // the chart's entry as the page shows it
    const qsizetype at = page.indexOf(QStringLiteral("id=\"%1-AddValue\"").arg(int(otDBChart)));
    ASSERT_GE(at, 0);
    const QString entry = page.mid(at, page.indexOf(QStringLiteral("</table>"), at) - at);
    EXPECT_TRUE(entry.contains(QStringLiteral("<td>XValue</td><td>a value it reads</td>")));
    EXPECT_TRUE(entry.contains(QStringLiteral("<td>ResultValueIndex</td><td>a variable that receives a result</td>")));
}

// Each exception to the roles the flags give names an argument that a method of that name has.
TEST(Manual, EveryRoleExceptionNamesAnArgumentOfTheCatalogue) {
    for (const TRoleException& e : ArgumentRoleExceptions()) {
        bool found = false;
        // Only kinds that list the method are searched, only in desktop signatures, and the search
        // stops at the first kind with a match.
        for (int32_t kind = kFirstMethodKind; kind <= kLastMethodKind && !found; ++kind) {
            if (!MethodsOf(kind).contains(QLatin1String(e.Method))) continue;
            for (const TSignatureRow& row : MethodSignatureRows(kind, QLatin1String(e.Method), false))
                found = found || row.Name == QLatin1String(e.Argument);
        }
        EXPECT_TRUE(found) << e.Method << " " << e.Argument;
    }
}

TEST(Manual, TheCommandReferenceDescribesEveryCommand) {
    const QString page = ManualPage(QStringLiteral("commands.html"));
    ASSERT_FALSE(page.isEmpty());
    EXPECT_EQ(page, CommandReferenceHtml());
    int commands = 0;
    // Counts from command 0 upward until FindCommandInfo fails, so it relies on contiguous
    // numbering. Each command needs a text longer than 20 bytes, and the page must show the
    // escaped name's heading directly followed by the escaped text as a paragraph.
    for (; FindCommandInfo(static_cast<TCommandType>(commands)); ++commands) {
        const auto command = static_cast<TCommandType>(commands);
        SCOPED_TRACE(GetCommandName(command).toStdString());
        const TCommandText* text = FindCommandText(command);
        ASSERT_NE(text, nullptr);
        EXPECT_GT(qstrlen(text->Text), 20u);
        EXPECT_TRUE(page.contains(QStringLiteral(">") + GetCommandName(command).toHtmlEscaped() + QStringLiteral("</h3>\n<p>") +
                                  QString::fromUtf8(text->Text).toHtmlEscaped()));
    }
    EXPECT_EQ(commands, 82);
    // The first number past the counted commands must have no text, so texts and commands end
    // together.
    EXPECT_EQ(FindCommandText(static_cast<TCommandType>(82)), nullptr);
    // the commands the chooser does not offer say so instead of leaving blanks
    const qsizetype at = page.indexOf(QStringLiteral(">WhileDoLoop</h3>"));
    ASSERT_GE(at, 0);
    // Looks only in the 900 characters after the WhileDoLoop heading, so the wording must sit in
    // that command's own entry.
    EXPECT_TRUE(page.mid(at, 900).contains(QStringLiteral("not offered by the command list")));
    EXPECT_TRUE(page.mid(at, 900).contains(QStringLiteral("<b>Settings:</b> While")));
}

// Every page the contents name is there, and every picture a page shows ships beside it.
TEST(Manual, EveryPageTheContentsNameAndEveryPictureTheyShowShipWithIt) {
    const QString index = ManualPage(QStringLiteral("index.html"));
    ASSERT_FALSE(index.isEmpty());
    EXPECT_FALSE(ManualPage(QStringLiteral("manual.css")).isEmpty());
    QStringList pages{QStringLiteral("index.html")};
    // Collects each distinct page the contents link to, with any #fragment dropped; index.html is
    // always included.
    for (auto it = QRegularExpression(QStringLiteral("href=\"([a-z0-9-]+\\.html)(#[^\"]*)?\"")).globalMatch(index); it.hasNext();) {
        const QString name = it.next().captured(1);
        if (!pages.contains(name)) pages << name;
    }
    for (const char* expected : {"commands.html", "methods.html", "first-program.html", "databases.html",
                                 "reports.html", "pages.html", "web.html", "building.html"})
        EXPECT_TRUE(pages.contains(QLatin1String(expected))) << expected;
    int pictures = 0;
    for (const QString& name : pages) {
        SCOPED_TRACE(name.toStdString());
        const QString page = ManualPage(name);
        ASSERT_FALSE(page.isEmpty());
        EXPECT_TRUE(page.contains(QStringLiteral("</html>")));
        // pictures counts every image match across all pages, each of which must load as an image
        // from the manual folder; at least ten are required.
        for (auto it = QRegularExpression(QStringLiteral("<img src=\"([^\"]+)\"")).globalMatch(page); it.hasNext(); ++pictures) {
            const QString picture = it.next().captured(1);
            EXPECT_FALSE(QImage(ManualFolder() + picture).isNull()) << picture.toStdString();
        }
        // links between the pages lead to pages that ship
        for (auto it = QRegularExpression(QStringLiteral("href=\"([a-z0-9-]+\\.html)")).globalMatch(page); it.hasNext();) {
            const QString target = it.next().captured(1);
            // Only links of the form name.html are checked, and each must exist as a file in the
            // manual folder.
            EXPECT_TRUE(QFileInfo::exists(ManualFolder() + target)) << target.toStdString();
        }
    }
    EXPECT_GE(pictures, 10);
}
