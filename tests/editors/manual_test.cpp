// The manual beside the executable: its reference pages are the catalogue's
// and the command table's own lists, as this build made them.

#include "tests/support/test_paths.h"
#include "catalogue/catalogue.h"
#include "catalogue/method_kinds.h"
#include "editors/script/command_table.h"
#include "editors/script/method_reference.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtGui/QImage>
#include <gtest/gtest.h>

namespace {
QString ManualPage(const QString& name) {
    QFile file(QFileInfo(QuellExePath()).absolutePath() + QStringLiteral("/manual/") + name);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}
} // namespace

TEST(Manual, TheMethodReferenceListsEveryMethodOfEveryKind) {
    const QString page = ManualPage(QStringLiteral("methods.html"));
    ASSERT_FALSE(page.isEmpty()) << "the build puts the manual beside the executable";
    EXPECT_EQ(page, MethodReferenceHtml()) << "made from this build's catalogue";
    int methods = 0;
    for (int32_t kind = kFirstMethodKind; kind <= kLastMethodKind; ++kind) {
        QStringList names;
        GetMethodNames(kind, names, false, false);
        GetMethodNames(kind, names, false, true);
        for (const QString& name : names) {
            ++methods;
            const QString anchor = QStringLiteral("id=\"%1-%2\"").arg(kind).arg(name.toHtmlEscaped());
            EXPECT_TRUE(page.contains(anchor)) << kind << " " << name.toStdString();
        }
    }
    EXPECT_GT(methods, 100);
    // a method with its arguments, as its signature rows give them
    const qsizetype at = page.indexOf(QStringLiteral("id=\"%1-MessageDialog\"").arg(int(mkDialogs)));
    ASSERT_GE(at, 0);
    const QString entry = page.mid(at, page.indexOf(QStringLiteral("</table>"), at) - at);
    for (const char* argument : {"Text", "Caption", "Flags", "Result"})
        EXPECT_TRUE(entry.contains(QStringLiteral("<td>%1</td>").arg(QLatin1String(argument)))) << argument;
    EXPECT_TRUE(entry.contains(QStringLiteral("may be omitted")));
}

TEST(Manual, TheCommandReferenceListsEveryCommandAndTheIndexLinksBoth) {
    const QString page = ManualPage(QStringLiteral("commands.html"));
    ASSERT_FALSE(page.isEmpty());
    EXPECT_EQ(page, CommandReferenceHtml());
    int commands = 0;
    for (; FindCommandInfo(static_cast<TCommandType>(commands)); ++commands)
        EXPECT_TRUE(page.contains(QStringLiteral("<td>") + GetCommandName(static_cast<TCommandType>(commands)).toHtmlEscaped() +
                                  QStringLiteral("</td>")))
            << commands;
    EXPECT_EQ(commands, 82);
    const QString index = ManualPage(QStringLiteral("index.html"));
    EXPECT_TRUE(index.contains(QStringLiteral("href=\"methods.html\"")));
    EXPECT_TRUE(index.contains(QStringLiteral("href=\"commands.html\"")));
    EXPECT_FALSE(ManualPage(QStringLiteral("manual.css")).isEmpty());
}

// Every picture the first page shows ships beside it as a picture.
TEST(Manual, ThePicturesOfTheIndexShipWithIt) {
    const QString index = ManualPage(QStringLiteral("index.html"));
    ASSERT_FALSE(index.isEmpty());
    const QString folder = QFileInfo(QuellExePath()).absolutePath() + QStringLiteral("/manual/");
    int pictures = 0;
    for (auto it = QRegularExpression(QStringLiteral("<img src=\"([^\"]+)\"")).globalMatch(index); it.hasNext(); ++pictures) {
        const QString name = it.next().captured(1);
        EXPECT_FALSE(QImage(folder + name).isNull()) << name.toStdString();
    }
    EXPECT_GE(pictures, 3);
}
